// The exit codes of the animator orn.
#pragma once

namespace orvex::animator {

inline constexpr int kExitOk = 0;
/// Usage text shown, also after a parameter error; graphics could not start.
inline constexpr int kExitUsage = 1;
inline constexpr int kExitInputOpen = 8;
/// An error in the script, reported with its line, or a missing comma.
inline constexpr int kExitScriptError = 100;

}  // namespace orvex::animator
