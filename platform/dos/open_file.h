// Opening files when signals may come while an open waits (a pipe without a
// writer waits in its open until one arrives).
#pragma once

#include <cstdio>

namespace orvex::dos {

/// Answers, for a signal that woke a waiting open, whether it asked the run
/// to end. Called outside the signal handler.
using OpenStopCheck = bool (*)();

/// Installs the check the opens of this layer ask; nullptr (the start) has
/// every interrupted open tried again.
void setOpenStopCheck(OpenStopCheck check);

/// std::fopen, tried again when a signal interrupts it, unless the installed
/// check says the signal asked for a stop: then null with errno EINTR.
std::FILE* openFile(const char* path, const char* mode);

}  // namespace orvex::dos
