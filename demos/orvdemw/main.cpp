// orvdemw: the Windows demo program. Offscreen it paints into a picture file;
// otherwise it opens its window and runs until the window closes.
#include "demos/orvdemw/offscreen_run.h"
#include "demos/orvdemw/orvdemw_window.h"
#include "pascal/lib/window_settings.h"
#include "platform/dos/temporary_files.h"
#include "platform/owl/application.h"
#include "platform/owl/display.h"

#include <QTimer>

#include <cstring>
#include <iostream>
#include <variant>

int main(int argc, char** argv)
{
    // Only a lone --help or --version answers here, before any setting is read; any other argument
    // goes on to a normal run.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::cout << "Usage: orvdemw\n"
                     "The Orvex demo in a window: two boxes and two pyramids (box.3D2, pyr.3D2 in the current folder).\n"
                     "ORVEX_SCREEN=png:FILE paints offscreen into FILE; ORVEX_PAINTS and ORVEX_SEED choose the paints.\n"
                     "  --help     show this text and exit\n"
                     "  --version  show the version and exit\n";
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "orvdemw " ORVEX_VERSION "\n";
        return 0;
    }
    orvex::dos::protectFileWrites();
    using namespace orvex::demos;
    const RunSettings settings = readRunSettings();
    // Refused environment settings end the program before any window or picture is made.
    if (const auto* refused = std::get_if<SettingError>(&settings)) {
        std::cerr << refused->message << '\n';
        return kExitOrvdemwError;
    }
    // An offscreen run paints into its picture file and needs no display.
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
    // Each windowed run seeds from the clock, so its colours and steps differ from run to run.
    SeededRandom random = SeededRandom::fromClock();
    OrvdemwWindow window(prompter, random);
    window.show();
    // Stays true unless setUp runs and reports a failure, e.g. when the loop ends before the timer
    // fires.
    bool loaded = true;
    // Set-up runs inside the message loop, so that a window it closes ends the loop.
    QTimer::singleShot(0, &window, [&] { loaded = window.setUp(); });
    const int code = application.run();
    // A failed set-up ends with the error code, whatever the message loop returned.
    return loaded ? code : kExitOrvdemwError;
}
