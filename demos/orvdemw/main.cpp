// orvdemw: the Windows demo program. Offscreen it paints into a picture file;
// otherwise it opens its window and runs until the window closes.
#include "demos/orvdemw/offscreen_run.h"
#include "demos/orvdemw/orvdemw_window.h"
#include "pascal/lib/window_settings.h"
#include "platform/owl/application.h"
#include "platform/owl/display.h"

#include <QTimer>

#include <iostream>
#include <variant>

int main(int argc, char** argv)
{
    using namespace orvex::demos;
    const RunSettings settings = readRunSettings();
    if (const auto* refused = std::get_if<SettingError>(&settings)) {
        std::cerr << refused->message << '\n';
        return kExitOrvdemwError;
    }
    if (const auto* offscreen = std::get_if<OffscreenRun>(&settings)) {
        const RunOutcome outcome = runOffscreen(*offscreen);
        if (!outcome.message.empty()) std::cerr << outcome.message << '\n';
        return outcome.exitCode;
    }
    if (!orvex::owl::displayAvailable()) {
        std::cerr << orvex::pascal::kNoDisplayText << '\n';
        return kExitOrvdemwError;
    }
    orvex::owl::Application application(argc, argv, "z2a2App");
    orvex::owl::QtPrompter prompter;
    SeededRandom random = SeededRandom::fromClock();
    OrvdemwWindow window(prompter, random);
    window.show();
    bool loaded = true;
    // Set-up runs inside the message loop, so that a window it closes ends the loop.
    QTimer::singleShot(0, &window, [&] { loaded = window.setUp(); });
    const int code = application.run();
    return loaded ? code : kExitOrvdemwError;
}
