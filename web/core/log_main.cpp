// orvex-web-log: runs a script as the page does and prints its drawing log,
// so that the WebAssembly build can be compared with the native one; with
// --speed it prints how fast the run went instead. With --compile it
// compiles an object source into the current folder, as the page does: the
// page's build makes the samples' object files so. With --record it writes
// the log as the page keeps it (16-bit words, least significant byte first)
// and the run's counts beside it as JSON: the page opens playing its first
// sample's run so made, without running it first.
// Usage: orvex-web-log SCRIPT [--windows] [--speed | --record FILE], from the folder of its objects;
//        orvex-web-log --compile SOURCE
#include "objcompiler/orx_program.h"
#include "web/core/script_run.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Writes a file whole, or says why not.
bool writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (file) return true;
    std::fprintf(stderr, "orvex-web-log: %s could not be written\n", path.c_str());
    return false;
}

int writeRecord(const std::string& path, const std::vector<std::int16_t>& log,
                const orvex::web::ScriptRunResult& result)
{
    std::string words;
    words.reserve(log.size() * 2);
    for (const std::int16_t word : log) {
        const auto bits = static_cast<std::uint16_t>(word);
        words += static_cast<char>(bits & 0xff);
        words += static_cast<char>(bits >> 8);
    }
    // Only a run that ended as it should is worth showing without running it.
    if (result.outcome.end != orvex::macro::RunEnd::Completed || !result.limitMessage.empty()) {
        std::fprintf(stderr, "orvex-web-log: the run did not complete; nothing was recorded\n");
        return 1;
    }
    const std::string counts = "{\"end\":\"completed\",\"scriptLines\":" + std::to_string(result.scriptLines) +
                               ",\"linesRead\":" + std::to_string(result.linesRead) +
                               ",\"paints\":" + std::to_string(result.paints) + ",\"limit\":\"\"}";
    return writeFile(path, words) && writeFile(path + ".json", counts) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--compile") {
        // The compiler's report is shown only when something is wrong.
        const std::vector<std::string> parameters{argv[2]};
        std::ostringstream console;
        const int exitCode = orvex::objc::runOrx(parameters, console, std::cerr);
        if (exitCode != 0) std::cout << console.str();
        return exitCode;
    }
    bool windows = false;
    bool speed = false;
    const char* record = nullptr;
    const char* script = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--windows") windows = true;
        else if (argument == "--speed") speed = true;
        else if (argument == "--record" && i + 1 < argc) record = argv[++i];
        else if (!script) script = argv[i];
        else script = nullptr, i = argc;
    }
    if (!script || (speed && record)) {
        std::fputs("usage: orvex-web-log SCRIPT [--windows] [--speed | --record FILE]\n"
                   "       orvex-web-log --compile SOURCE\n", stderr);
        return 2;
    }
    std::vector<std::int16_t> log;
    std::size_t logWords = 0;
    // Timed runs hand their pieces on and keep none, as the page's worker does.
    orvex::web::ScriptRun run(windows ? orvex::web::Look::Windows : orvex::web::Look::Dos,
                              [&](std::span<const std::int16_t> piece) {
                                  logWords += piece.size();
                                  if (!speed) log.insert(log.end(), piece.begin(), piece.end());
                              },
                              1u << 14);
    const auto started = std::chrono::steady_clock::now();
    const orvex::web::ScriptRunResult result = run.run(script);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (speed) {
        // A timed run that stopped on an error measured nothing worth a figure.
        if (result.outcome.error) {
            std::fprintf(stderr, "orvex-web-log: %s: line %d column %d: %s\n", script,
                         static_cast<int>(result.outcome.error->lineNumber),
                         static_cast<int>(result.outcome.error->column), result.outcome.error->message.c_str());
            return 1;
        }
        std::printf("%zu lines read in %.3f s: %.0f lines a second, %zu log words\n", result.linesRead, seconds,
                    static_cast<double>(result.linesRead) / seconds, logWords);
        return 0;
    }
    if (record) return writeRecord(record, log, result);
    std::string text = orvex::web::logText(log);
    text += "end " + std::to_string(static_cast<int>(result.outcome.end));
    if (result.outcome.error) {
        text += " line " + std::to_string(result.outcome.error->lineNumber) + " column " +
                std::to_string(result.outcome.error->column) + ": " + result.outcome.error->message;
    }
    text += "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
