// Typing into an editor while animation windows run a script that never
// ends: ten keys a second, the time from each key to its echo in the text,
// with no window and with four. The windows' runs go off the GUI thread, so
// the longest echo with four windows should stay within 20 ms of the one
// with none. Also the windows' repaints: a repaint shows the last picture.
#include "ide/animation_window.h"
#include "ide/command_table.h"
#include "ide/ormi_frame.h"
#include "ide/script_editor.h"
#include "tests/support/scripted_prompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace orvex;

const char* const kEndless = "E1 lpyr sX 0.5\n>32000 >32000 >32000 P rY 1 mX 1 < < <\n";
constexpr int kKeys = 40;
constexpr int kKeyIntervalMs = 100;

struct Figures {
    double longestMs = 0;
    double medianMs = 0;
    double repaintMs = 0;
};

Figures typeWith(int windows)
{
    owl::ScriptedPrompter prompter;
    ide::FrameOptions options;
    options.workFolder = ORVEX_EXAMPLES_BUILD;
    ide::OrmiFrame frame(prompter, std::move(options));
    frame.resize(900, 700);
    frame.show();
    ide::ScriptEditor* editor = frame.newEditor({});
    editor->editControl().setPlainText(QString::fromLatin1(kEndless));
    for (int n = 0; n < windows; ++n) frame.dispatchCommand(ide::cmd::kAnimate);
    const QList<ide::AnimationWindow*> shown = editor->findChildren<ide::AnimationWindow*>();
    // Let the windows show and start their runs.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

    std::vector<double> echoes;
    QElapsedTimer sinceKey;
    bool waiting = false;
    QObject::connect(editor->editControl().document(), &QTextDocument::contentsChanged, [&] {
        if (!waiting) return;
        waiting = false;
        echoes.push_back(double(sinceKey.nsecsElapsed()) / 1e6);
    });
    int sent = 0;
    QTimer keys;
    keys.setInterval(kKeyIntervalMs);
    QObject::connect(&keys, &QTimer::timeout, [&] {
        if (sent == kKeys) return;
        ++sent;
        waiting = true;
        sinceKey.start();
        const QChar letter(u'a' + sent % 26);
        QCoreApplication::postEvent(&editor->editControl(),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_A + sent % 26, Qt::NoModifier, letter));
    });
    editor->editControl().moveCursor(QTextCursor::End);
    keys.start();
    QElapsedTimer total;
    total.start();
    while ((sent < kKeys || waiting) && total.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 2);

    Figures figures;
    if (!echoes.empty()) {
        std::sort(echoes.begin(), echoes.end());
        figures.longestMs = echoes.back();
        figures.medianMs = echoes[echoes.size() / 2];
    }
    if (!shown.isEmpty()) {
        QElapsedTimer repaint;
        repaint.start();
        constexpr int kRepaints = 50;
        for (int n = 0; n < kRepaints; ++n) shown.front()->repaint();
        figures.repaintMs = double(repaint.nsecsElapsed()) / 1e6 / kRepaints;
    }
    return figures;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Figures none = typeWith(0);
    const Figures four = typeWith(4);
    std::printf("keys: %d at %d a second, script: never ends\n", kKeys, 1000 / kKeyIntervalMs);
    std::printf("no window:      longest key-to-echo %7.2f ms, median %6.2f ms\n", none.longestMs, none.medianMs);
    std::printf("four windows:   longest key-to-echo %7.2f ms, median %6.2f ms\n", four.longestMs, four.medianMs);
    std::printf("longest with four windows less longest with none: %.2f ms (goal: at most 20 ms)\n",
                four.longestMs - none.longestMs);
    std::printf("an animation window's repaint (the last picture shown): %.3f ms\n", four.repaintMs);
    return 0;
}
