// Joining the separately built parts of the IDE to the frame.
#include "ide/extensions.h"

namespace orvex::ide {

void installExtensions([[maybe_unused]] OrmiFrame& frame)
{
#ifdef ORMI_WITH_TOOLS
    installTools(frame);
#endif
#ifdef ORMI_WITH_DESKTOP
    installDesktop(frame);
#endif
}

}  // namespace orvex::ide
