// ormi: the IDE. Opens an editor on each file named on the command line.
#include "ide/extensions.h"
#include "ide/ormi_frame.h"
#include "ide/welcome.h"
#include "platform/owl/application.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

int main(int argc, char** argv)
{
    orvex::owl::Application app(argc, argv, QStringLiteral("EditApp"));
    std::unique_ptr<QWidget> welcome = orvex::ide::showWelcome();

    orvex::ide::ScriptEditor::startCustomColours();

    orvex::owl::QtPrompter prompter;
    orvex::ide::OrmiFrame frame(prompter);
    orvex::ide::installExtensions(frame);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    frame.resize(screen.width() * 3 / 4, screen.height() * 3 / 4);
    frame.show();
    QTimer::singleShot(0, &frame, [&welcome] { welcome.reset(); });

    for (const QString& name : app.arguments().mid(1)) frame.newEditor(QFileInfo(name).absoluteFilePath());
    return app.run();
}
