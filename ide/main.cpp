// ormi: the IDE. Opens an editor on each file named on the command line.
#include "ide/launch_arguments.h"
#include "ide/ormi_frame.h"
#include "ide/script_editor.h"
#include "ide/welcome.h"
#include "platform/dos/temporary_files.h"
#include "platform/owl/application.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstring>

// Answered only when the flag is the single argument; with other arguments "--help" or "--version"
// reaches the loop below as a document name.
int main(int argc, char** argv)
{
    // Answered before the window system starts, so that they work without a display.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::puts("Usage: ormi [FILE...]\n"
                  "The Orvex IDE: opens an editor on each FILE, a path or a file:// URI.\n"
                  "  --help     show this text and exit\n"
                  "  --version  show the version and exit");
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("ormi " ORVEX_VERSION);
        return 0;
    }
    orvex::dos::protectFileWrites();
    orvex::owl::Application app(argc, argv, QStringLiteral("EditApp"));
    std::unique_ptr<QWidget> welcome = orvex::ide::showWelcome();

    orvex::ide::ScriptEditor::startCustomColours();

    orvex::owl::QtPrompter prompter;
    orvex::ide::OrmiFrame frame(prompter);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Three quarters of the available screen area in each direction: a 1920 by 1040 area gives a
    // 1440 by 780 frame.
    frame.resize(screen.width() * 3 / 4, screen.height() * 3 / 4);
    frame.show();
    // A zero-time timer fires only once app.run() has started the event loop, so the welcome
    // window goes only after the frame has been shown. The reference stays valid because welcome
    // lives until main returns.
    QTimer::singleShot(0, &frame, [&welcome] { welcome.reset(); });
    // The handler captures the frame and the prompter by reference; both live until main returns.
    app.setMemoryShortHandler([&frame, &prompter] {
        prompter.message(&frame, QStringLiteral("Out of memory"),
                         QStringLiteral("The IDE ran short of memory, and the last action did not complete. Save "
                                        "your work, and close the windows you do not need."));
    });

    for (const QString& name : app.arguments().mid(1)) frame.openDocument(orvex::ide::documentNameOf(name));
    return app.run();
}
