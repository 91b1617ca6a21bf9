// The display check, from the environment the window system reads.
#include "display.h"

#include <cstdlib>
#include <initializer_list>

namespace orvex::owl {

bool displayAvailable()
{
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

}  // namespace orvex::owl
