// I/O result codes in the numbering DOS programs report to their users.
#pragma once

#include <cstdint>

namespace orvex::dos {

/// 0 for success, otherwise a DOS or run-time error number.
using IoResult = std::int16_t;

inline constexpr IoResult kIoOk = 0;
inline constexpr IoResult kIoFileNotFound = 2;
inline constexpr IoResult kIoPathNotFound = 3;
inline constexpr IoResult kIoTooManyOpenFiles = 4;
inline constexpr IoResult kIoAccessDenied = 5;
inline constexpr IoResult kIoInvalidData = 13;
inline constexpr IoResult kIoWriteFault = 29;
inline constexpr IoResult kIoReadFault = 30;
inline constexpr IoResult kIoReadPastEnd = 100;
inline constexpr IoResult kIoDiskFull = 101;
inline constexpr IoResult kIoFloatOverflow = 205;
inline constexpr IoResult kIoInvalidFloat = 207;

/// Direction of the failed operation, for errors that have no DOS number of their own.
enum class IoDirection { Read, Write };

/// Maps a Linux errno value to the DOS code a program would have seen.
IoResult ioResultFromErrno(int errnoValue, IoDirection direction);

}  // namespace orvex::dos
