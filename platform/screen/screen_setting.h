// The ORVEX_SCREEN setting: which adapter shows the graphics screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvex::screen {

/// Name of the environment variable that chooses the adapter.
inline constexpr const char* kScreenVariable = "ORVEX_SCREEN";

enum class AdapterKind {
    Window,     ///< unset: a real window when a display is available
    PngFile,    ///< "png:FILE": no window, the last picture written to FILE at close
    NoAdapter,  ///< "none": start-up finds no graphics hardware
};

struct ScreenSetting {
    AdapterKind kind = AdapterKind::Window;
    std::string pngPath;  ///< the FILE of "png:FILE"
};

/// The setting for a value of the variable (nullopt = unset). Values that are
/// none of the accepted forms give nullopt and a message in error.
std::optional<ScreenSetting> parseScreenSetting(const char* value, std::string& error);

/// Reads the variable from the environment.
std::optional<ScreenSetting> readScreenSetting(std::string& error);

}  // namespace orvex::screen
