// The desktop file's round trip: what decodes must encode and decode back equal.
#pragma once

#include <cstddef>
#include <cstdint>

/// Reads `size` bytes as a whole desktop file with the IDE's toolbar
/// description. When they decode, the desktop is written again and read back
/// and must come back equal. Returns 0, or 1 when that round trip differs;
/// a fuzzing wrapper treats 1 as a finding. Never throws.
int orvexDesktopFuzzOne(const std::uint8_t* data, std::size_t size);
