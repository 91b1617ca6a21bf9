// Reading orvdemw's settings and painting without a window.
#include "offscreen_run.h"

#include "pascal/lib/window_settings.h"
#include "platform/raster/png_file.h"
#include "platform/screen/screen_setting.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace orvex::demos {
namespace {

// A decimal number in lowest..highest with nothing around it.
std::optional<std::uint64_t> parseNumber(std::string_view text, std::uint64_t lowest, std::uint64_t highest)
{
    std::uint64_t value = 0;
    // from_chars takes no leading space or sign, so " 42" and "+42" are refused; "42x" stops early
    // and fails the end check.
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value beyond 64 bits already fails in from_chars; 4294967296 passes it but is over highest
    // for the seed.
    if (text.empty() || failure != std::errc() || end != text.data() + text.size() || value < lowest ||
        value > highest) {
        return std::nullopt;
    }
    return value;
}

std::string refusal(const char* variable, const char* value, const std::string& expected)
{
    // E.g. "ORVEX_SEED=abc is not understood; set it to a whole number from 0 to 4294967295".
    return std::string(variable) + "=" + value + " is not understood; set it to " + expected;
}

}  // namespace

RunSettings parseRunSettings(const char* screen, const char* paints, const char* seed)
{
    // The DOS programs' "none" means no graphics hardware; a window program
    // has no use for it, so it is refused with every other unknown value.
    std::string ignored;
    // The message parseScreenSetting writes is dropped; the refusal is built here from the raw
    // value instead.
    const std::optional<screen::ScreenSetting> setting = screen::parseScreenSetting(screen, ignored);
    if (setting && setting->kind == screen::AdapterKind::Window) return WindowRun{};
    if (!setting || setting->kind != screen::AdapterKind::PngFile) {
        return SettingError{refusal(screen::kScreenVariable, screen, "png:FILE, or leave it unset for a window")};
    }
    OffscreenRun run;
    run.pngPath = setting->pngPath;
    std::string error;
    const std::optional<int> count = pascal::parsePaints(paints, error);
    // The paints parser's own message is passed on unchanged.
    if (!count) return SettingError{error};
    run.paints = *count;
    // No seed leaves run.seed empty, which runOffscreen takes as seeding from the clock.
    if (seed != nullptr) {
        const auto value = parseNumber(seed, 0, UINT32_MAX);
        if (!value) return SettingError{refusal(kSeedVariable, seed, "a whole number from 0 to 4294967295")};
        run.seed = static_cast<std::uint32_t>(*value);
    }
    return run;
}

RunSettings readRunSettings()
{
    return parseRunSettings(std::getenv(screen::kScreenVariable), std::getenv(pascal::kPaintsVariable),
                            std::getenv(kSeedVariable));
}

RunOutcome runOffscreen(const OffscreenRun& run, const std::string& folder)
{
    SeededRandom random = run.seed ? SeededRandom(*run.seed) : SeededRandom::fromClock();
    OrvdemwScene scene(random);
    // Any failed object gives one line with the load alert's caption and text; which file failed
    // is not named.
    if (!scene.load(folder).empty()) return {kExitOrvdemwError, pascal::boxAsLine(kLoadErrorCaption, kLoadErrorText)};
    // Default WindowFacts is not maximised, so the projection uses the attribute size, 150 × 150,
    // the same as the picture.
    const gdi::RgbImage picture =
        renderPaints(scene, kOffscreenClientWidth, kOffscreenClientHeight, WindowFacts{}, run.paints);
    std::string error;
    // A write failure passes on replacePng's message.
    if (!raster::replacePng(run.pngPath, picture, error)) return {kExitOrvdemwError, error};
    return {};
}

}  // namespace orvex::demos
