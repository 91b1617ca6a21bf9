// orvdemw: the Windows demo program. Offscreen it paints into a picture file;
// its window comes with the window framework.
#include "demos/orvdemw/offscreen_run.h"

#include <iostream>
#include <variant>

int main()
{
    using namespace orvex::demos;
    const RunSettings settings = readRunSettings();
    if (const auto* refused = std::get_if<SettingError>(&settings)) {
        std::cerr << refused->message << '\n';
        return kExitOrvdemwError;
    }
    if (std::holds_alternative<WindowRun>(settings)) {
        std::cerr << "orvdemw: the window is not available yet; set ORVEX_SCREEN=png:FILE to paint into a picture\n";
        return kExitOrvdemwError;
    }
    const RunOutcome outcome = runOffscreen(std::get<OffscreenRun>(settings));
    if (!outcome.message.empty()) std::cerr << outcome.message << '\n';
    return outcome.exitCode;
}
