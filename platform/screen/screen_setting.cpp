// Reading the ORVEX_SCREEN setting.
#include "screen_setting.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace orvex::screen {

// Unset gives a window with both paths empty; the other forms are matched case by case, and a
// value matching none falls through to the error message.
std::optional<ScreenSetting> parseScreenSetting(const char* value, std::string& error)
{
    if (value == nullptr) {
        return ScreenSetting{AdapterKind::Window, {}, {}};
    }
    const std::string_view text(value);
    constexpr std::string_view kPngPrefix = "png:";
    constexpr std::string_view kGifPrefix = "gif:";
    // Compared whole and exactly, so "None" or " none" are errors.
    if (text == "none") {
        return ScreenSetting{AdapterKind::NoAdapter, {}, {}};
    }
    // The prefix alone, "png:", fails the size check and ends as an error; everything after the
    // prefix is the path as it stands, so "png:a:b" writes to "a:b".
    if (text.starts_with(kPngPrefix) && text.size() > kPngPrefix.size()) {
        return ScreenSetting{AdapterKind::PngFile, std::string(text.substr(kPngPrefix.size())), {}};
    }
    if (text.starts_with(kGifPrefix) && text.size() > kGifPrefix.size()) {
        // The path goes in the third member, gifPath; pngPath stays empty.
        ScreenSetting setting{AdapterKind::GifFile, {}, std::string(text.substr(kGifPrefix.size()))};
        return setting;
    }
    error = std::string(kScreenVariable) + "=" + std::string(text) +
            " is not understood; leave it unset for a window, or set it to png:FILE, gif:FILE or none";
    return std::nullopt;
}

std::optional<ScreenSetting> readScreenSetting(std::string& error)
{
    return parseScreenSetting(std::getenv(kScreenVariable), error);
}

// Unset plays at speed 1.
std::optional<double> parseSpeedSetting(const char* value, std::string& error)
{
    if (value == nullptr) {
        return 1.0;
    }
    const std::string_view text(value);
    double speed = 0;
    // Plain decimals only: no sign, exponent or hexadecimal, nothing after the number.
    const bool plain = !text.empty() && text.find_first_not_of("0123456789.") == std::string_view::npos;
    // Cases: "0.5" is accepted; "1e3" fails the plain check; "." passes it but does not parse;
    // "2000" parses but is out of range.
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), speed,
                                                std::chars_format::fixed);
    // Zero skips the range, so "0" means no pacing while "0.001" is refused.
    if (plain && failure == std::errc() && end == text.data() + text.size() && std::isfinite(speed) &&
        (speed == 0 || (speed >= kLowestSpeed && speed <= kHighestSpeed))) {
        return speed;
    }
    error = std::string(kSpeedVariable) + "=" + std::string(text) +
            " is not understood; set it to a number of paints per frame from 0.01 to 1000 (4 plays four "
            "times as fast, 0.5 at half speed), or to 0 for no pacing";
    return std::nullopt;
}

std::optional<double> readSpeedSetting(std::string& error)
{
    return parseSpeedSetting(std::getenv(kSpeedVariable), error);
}

}  // namespace orvex::screen
