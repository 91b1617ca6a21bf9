// The exit codes of orx, one name for each way a run can end.
#pragma once

namespace orvex::objc {

inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitInputNotOpened = 2;
/// A run that did its work but could not write its messages to standard output.
inline constexpr int kExitConsoleNotWritten = 3;
inline constexpr int kExitOutputNameHasExtension = 40;
/// Structural parse errors: a missing keyword, a repeated clause, an unknown statement.
inline constexpr int kExitParseStructure = 100;
/// Parse errors in a value or in the contents of an object.
inline constexpr int kExitParseValue = 255;
inline constexpr int kExitNoGenerator = 200;
inline constexpr int kExitGenerator = 254;

}  // namespace orvex::objc
