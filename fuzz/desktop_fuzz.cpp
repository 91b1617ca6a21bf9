// Reads the input as the IDE's desktop file; what decodes must encode and
// decode back equal.
#include "fuzz_support.h"

#include "fuzz/desktop_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    orvex::fuzz::require(orvexDesktopFuzzOne(data, size) == 0, "a desktop read, written and read again came back different");
    return 0;
}
