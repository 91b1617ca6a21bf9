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
    GifFile,    ///< "gif:FILE": no window, the animation recorded into FILE
    NoAdapter,  ///< "none": start-up finds no graphics hardware
};

struct ScreenSetting {
    AdapterKind kind = AdapterKind::Window;
    std::string pngPath;  ///< the FILE of "png:FILE"
    std::string gifPath{};  ///< the FILE of "gif:FILE"
};

/// The setting for a value of the variable (nullopt = unset). Values that are
/// none of the accepted forms give nullopt and a message in error.
std::optional<ScreenSetting> parseScreenSetting(const char* value, std::string& error);

/// Reads the variable from the environment.
std::optional<ScreenSetting> readScreenSetting(std::string& error);

/// Name of the environment variable that sets the playing speed.
inline constexpr const char* kSpeedVariable = "ORVEX_SPEED";
/// The slowest speed accepted: a paint every 100 frames.
inline constexpr double kLowestSpeed = 0.01;
/// The fastest speed accepted: beyond it a window would show hardly a frame.
inline constexpr double kHighestSpeed = 1000;

/// The speed for a value of ORVEX_SPEED (nullopt = unset gives 1): how many
/// paints go into each frame the window shows 60 times a second, a decimal
/// number from kLowestSpeed to kHighestSpeed (0.5 plays at half speed), or 0 for no
/// pacing at all. Other values give nullopt and a message in error.
std::optional<double> parseSpeedSetting(const char* value, std::string& error);

/// Reads ORVEX_SPEED from the environment.
std::optional<double> readSpeedSetting(std::string& error);

}  // namespace orvex::screen
