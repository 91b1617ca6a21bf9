// The exit codes of the ork program.
#pragma once

namespace orvex::translator {

inline constexpr int kOrkExitOk = 0;
inline constexpr int kOrkExitUsage = 1;
inline constexpr int kOrkExitCannotWrite = 7;
inline constexpr int kOrkExitInputOpenError = 8;
/// --strict, and the program would not compile or would play unlike orn.
inline constexpr int kOrkExitStrictWarnings = 9;
inline constexpr int kOrkExitUnrecognizedCommand = 88;
inline constexpr int kOrkExitMissingCharacter = 100;

}  // namespace orvex::translator
