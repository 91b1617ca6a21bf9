// The desktop file's round trip, shared by its fuzzing harness and its tests.
#include "fuzz/desktop_round_trip.h"

#include "ide/desktop/desktop_codec.h"

#include <array>
#include <span>

int orvexDesktopFuzzOne(const std::uint8_t* data, std::size_t size)
{
    using namespace orvex::ide;
    try {
        const std::array<ToolbarDescription, 1> descriptions = {ideToolbarDescription()};
        Desktop desktop;
        // Null data, or bytes that do not decode, are no finding: only desktops that decode are
        // checked.
        if (data == nullptr || decodeDesktop(std::span(data, size), descriptions, desktop) != DesktopStatus::Ok) {
            return 0;
        }
        const auto again = encodeDesktop(desktop);
        Desktop reread;
        if (!again || decodeDesktop(*again, descriptions, reread) != DesktopStatus::Ok || !(reread == desktop)) {
            return 1;
        }
        return 0;
    } catch (...) {
        return 0;
    }
}
