// orvdemw without a window: the settings that ask for a picture file, and
// the run that paints the window's client area into it.
#pragma once

#include "orvdemw_scene.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace orvex::demos {

/// Exit codes of orvdemw.
inline constexpr int kExitOrvdemwDone = 0;
inline constexpr int kExitOrvdemwError = 1;

/// The environment variable next to ORVEX_SCREEN and ORVEX_PAINTS.
inline constexpr const char* kSeedVariable = "ORVEX_SEED";

/// The picture's size: the drawing area the creation attributes describe,
/// which is what the projection maps the world onto.
inline constexpr int kOffscreenClientWidth = kOrvdemwWidth;
inline constexpr int kOffscreenClientHeight = kOrvdemwHeight;

/// ORVEX_SCREEN unset: the program wants its window.
struct WindowRun {};

/// ORVEX_SCREEN=png:FILE: paints without a window, the last one to FILE.
struct OffscreenRun {
    std::string pngPath;
    int paints = 1;
    std::optional<std::uint32_t> seed;  ///< none: seeded from the clock
};

/// Refused settings, with the message that says why.
struct SettingError {
    std::string message;
};

using RunSettings = std::variant<WindowRun, OffscreenRun, SettingError>;

/// Reads the values of ORVEX_SCREEN, ORVEX_PAINTS and ORVEX_SEED (null:
/// unset). Paints as Windows-flavour programs read them, the seed
/// 0..4294967295 in decimal.
RunSettings parseRunSettings(const char* screen, const char* paints, const char* seed);
/// The same from the process's environment.
RunSettings readRunSettings();

struct RunOutcome {
    int exitCode = kExitOrvdemwDone;
    std::string message;  ///< for standard error; empty when all went well
};

/// Loads the objects from folder ("" for the current one), paints and writes
/// the picture.
RunOutcome runOffscreen(const OffscreenRun& run, const std::string& folder = "");

}  // namespace orvex::demos
