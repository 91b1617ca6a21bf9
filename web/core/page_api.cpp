// The page's entry points over the script run, the object compiler, the
// translator and the player. No exception leaves them: each catches what the
// libraries throw and reports it as a result.
#include "web/core/page_api.h"

#include "objcompiler/orx_program.h"
#include "translator/ork_program.h"
#include "web/core/drawing_log.h"
#include "web/core/script_run.h"

#include <array>
#include <chrono>
#include <cstring>
#include <ctime>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// Hands a piece of the log to the page; the worker posts it on at once.
EM_JS(void, orvexLogPiece, (const std::int16_t* words, int count), {
    Module.onLogPiece(HEAP16.subarray(words >> 1, (words >> 1) + count));
});
// In the browser build this keeps the entry points from being dropped so JavaScript can call them;
// in the native build it is empty.
#define ORVEX_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define ORVEX_EXPORT
// Natively the log pieces go nowhere, and the run still reports its counts.
static void orvexLogPiece(const std::int16_t*, int) {}
#endif

namespace {

using namespace orvex;

// The single string behind every answer. Each entry point overwrites it, so a returned pointer
// holds only until the next call.
std::string& resultText()
{
    static std::string text;
    return text;
}

std::string jsonString(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u >= 0x7f) {
            // Bytes beyond ASCII are passed as the code points of the same
            // number, as the old character set would not decode as UTF-8.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Stores the text and hands out a pointer into the shared string.
const char* answer(std::string text)
{
    resultText() = std::move(text);
    return resultText().c_str();
}

// Reports a caught exception as an object with its message in place of the usual result.
const char* failure(const char* what)
{
    return answer(std::string("{\"exception\":") + jsonString(what) + "}");
}

// The name the page sees for each way a run ends; any other value is reported as "unknown".
const char* runEndName(macro::RunEnd end)
{
    switch (end) {
    case macro::RunEnd::Completed:
        return "completed";
    case macro::RunEnd::Error:
        return "error";
    case macro::RunEnd::Stopped:
        return "stopped";
    }
    return "unknown";
}

// The one frame the player functions share. It lives across calls, so each log piece draws on top
// of the last until a reset.
screen::FrameBuffer& playerFrame()
{
    static screen::FrameBuffer frame(screen::kScreenWidth, screen::kScreenHeight);
    return frame;
}

}  // namespace

extern "C" {

// Look 1 picks Windows and any other value DOS. The log is streamed to the page in pieces of about
// 2^18 words during the run, before this returns its JSON summary.
ORVEX_EXPORT const char* orvex_run(const char* scriptFile, int look)
{
    try {
        const auto started = std::chrono::steady_clock::now();
        web::ScriptRun run(look == 1 ? web::Look::Windows : web::Look::Dos,
                           [](std::span<const std::int16_t> piece) {
                               orvexLogPiece(piece.data(), static_cast<int>(piece.size()));
                           },
                           1u << 18);
        const web::ScriptRunResult result = run.run(scriptFile);
        // Measures the whole run, including reading the file and handing every piece to the page.
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        std::ostringstream json;
        json << "{\"end\":\"" << runEndName(result.outcome.end) << "\",\"scriptLines\":" << result.scriptLines
             << ",\"linesRead\":" << result.linesRead << ",\"paints\":" << result.paints << ",\"ms\":" << ms
             << ",\"limit\":" << jsonString(result.limitMessage);
        // The error object is present only when the outcome carries an error.
        if (const auto& error = result.outcome.error) {
            json << ",\"error\":{\"kind\":" << static_cast<int>(error->kind) << ",\"line\":" << error->lineNumber
                 << ",\"column\":" << error->column << ",\"message\":" << jsonString(error->message) << "}";
        }
        json << "}";
        return answer(json.str());
    } catch (const std::exception& e) {
        return failure(e.what());
    } catch (...) {
        return failure("unknown failure");
    }
}

ORVEX_EXPORT const char* orvex_compile(const char* sourceFile)
{
    try {
        std::ostringstream console;
        std::ostringstream warnings;
        const std::vector<std::string> parameters{sourceFile};
        // Warnings and console output go to separate streams, and the report puts the warnings
        // first.
        const int exitCode = objc::runOrx(parameters, console, warnings);
        return answer("{\"exit\":" + std::to_string(exitCode) + ",\"report\":" +
                      jsonString(warnings.str() + console.str()) + "}");
    } catch (const std::exception& e) {
        return failure(e.what());
    } catch (...) {
        return failure("unknown failure");
    }
}

ORVEX_EXPORT const char* orvex_translate(const char* scriptFile, const char* programFile, int flavour)
{
    try {
        std::vector<std::string> parameters{scriptFile, programFile};
        // Only flavour 1 adds the switch; every other value translates as DOS.
        if (flavour == 1) parameters.emplace_back("/W+");
        const translator::OrkRun run = translator::runOrk(parameters, translator::systemDate());
        return answer("{\"exit\":" + std::to_string(run.exitCode) + ",\"report\":" +
                      jsonString(run.warnings + run.console + run.places) + "}");
    } catch (const std::exception& e) {
        return failure(e.what());
    } catch (...) {
        return failure("unknown failure");
    }
}

ORVEX_EXPORT void orvex_player_reset(int look)
{
    screen::FrameBuffer& frame = playerFrame();
    frame.clear();
    if (look == 1) {
        // For Windows, every row is drawn as a full-width line in colour 15, so the frame starts
        // white.
        for (int y = 0; y < frame.height(); ++y) frame.line(0, y, frame.width() - 1, y, 15);
    }
}

ORVEX_EXPORT int orvex_player_apply(const std::int16_t* words, int count)
{
    // An empty or negative count leaves the frame untouched and reports nothing taken.
    if (count <= 0) return 0;
    return static_cast<int>(web::applyLog(playerFrame(), std::span(words, static_cast<std::size_t>(count))));
}

ORVEX_EXPORT const std::uint8_t* orvex_player_pixels() { return playerFrame().pixels().data(); }

// The page shows each picture so: done here, it costs the page a copy where
// a loop over the pixels in JavaScript cost it the most of its first picture.
ORVEX_EXPORT const std::uint8_t* orvex_player_rgba(const std::uint32_t* palette)
{
    // A static buffer of 640 × 480 × 4 bytes, reused by every call, so each call returns the same
    // pointer.
    static std::vector<std::uint8_t> rgba(static_cast<std::size_t>(screen::kScreenWidth) * screen::kScreenHeight * 4);
    std::array<std::array<std::uint8_t, 4>, 16> colours;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Splits 0xRRGGBB into bytes with full opacity; 0xFF8000 gives 255, 128, 0, 255.
        colours[i] = {static_cast<std::uint8_t>(palette[i] >> 16), static_cast<std::uint8_t>(palette[i] >> 8),
                      static_cast<std::uint8_t>(palette[i]), 255};
    }
    const std::vector<std::uint8_t>& pixels = playerFrame().pixels();
    std::uint8_t* out = rgba.data();
    for (const std::uint8_t pixel : pixels) {
        // The mask keeps any pixel value inside the 16-entry table.
        std::memcpy(out, colours[pixel & 15].data(), 4);
        out += 4;
    }
    return rgba.data();
}
}
