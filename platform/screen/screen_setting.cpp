// Reading the ORVEX_SCREEN setting.
#include "screen_setting.h"

#include <cstdlib>

namespace orvex::screen {

std::optional<ScreenSetting> parseScreenSetting(const char* value, std::string& error)
{
    if (value == nullptr) {
        return ScreenSetting{AdapterKind::Window, {}};
    }
    const std::string_view text(value);
    constexpr std::string_view kPngPrefix = "png:";
    if (text == "none") {
        return ScreenSetting{AdapterKind::NoAdapter, {}};
    }
    if (text.starts_with(kPngPrefix) && text.size() > kPngPrefix.size()) {
        return ScreenSetting{AdapterKind::PngFile, std::string(text.substr(kPngPrefix.size()))};
    }
    error = std::string(kScreenVariable) + "=" + std::string(text) +
            " is not understood; leave it unset for a window, or set it to png:FILE or none";
    return std::nullopt;
}

std::optional<ScreenSetting> readScreenSetting(std::string& error)
{
    return parseScreenSetting(std::getenv(kScreenVariable), error);
}

}  // namespace orvex::screen
