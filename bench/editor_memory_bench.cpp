// Memory an IDE editor holds for a script, as a ratio to the file's size:
// the heap in use after the editor opened the file and was shown, less the
// heap before. Goal: within 5 times the size for a 5 MB script, which opens
// in the compact control. Printed for scripts of short lines (the samples'
// ~15 characters) and of long ones, since a control's cost per line counts
// most for short lines, and for a 1 MB script, which opens in Qt's editor
// with its colours, for comparison.
#include "ide/ormi_frame.h"
#include "ide/script_editor.h"
#include "tests/support/scripted_prompter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

using namespace orvex;

std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void settle()
{
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void measure(const char* label, const std::string& line, std::size_t bytes, const char* goal)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("bench.m3d"));
    std::size_t size = 0;
    {
        std::ofstream out(path.toStdString(), std::ios::binary);
        for (; size < bytes; size += line.size()) out << line;
    }
    owl::ScriptedPrompter prompter;
    prompter.answers = {owl::Answer::Yes};
    ide::OrmiFrame frame(prompter);
    frame.resize(1000, 750);
    frame.show();
    settle();
    malloc_trim(0);
    const std::size_t before = heapInUse();
    QElapsedTimer took;
    took.start();
    ide::ScriptEditor* editor = frame.openEditor(path);
    settle();
    const double seconds = double(took.nsecsElapsed()) / 1e9;
    const std::size_t after = heapInUse();
    if (!editor || editor->lineCount() < 2) {
        std::printf("%-28s did not open: %s\n", label, qPrintable(prompter.log.join(QStringLiteral("; "))));
        return;
    }
    const double ratio = double(after - before) / double(size);
    std::printf("%-28s %6.1f MB, %8d lines, %-14s %7.1f MB held, %5.1fx the size%s, opened in %.2f s\n", label,
                double(size) / 1048576.0, editor->lineCount(), editor->isCompact() ? "compact:" : "Qt's editor:",
                double(after - before) / 1048576.0, ratio, goal, seconds);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string shortLines = "E1 lpyr\nE1 G -220,120,0\n>35 #14 P B P rY 10 <\n#14 P\n";
    const std::string longLines = "E2 G 200,120,0 >59 V1=V1%15+1 #V1 P B P rX 6 rY 3 < W P E3 G -300,-200,0 W P\n";
    measure("5 MB, short lines", shortLines, 5 * 1024 * 1024, " (goal 5x)");
    measure("5 MB, 80-character lines", longLines, 5 * 1024 * 1024, " (goal 5x)");
    measure("1 MB, short lines, coloured", shortLines, 1000 * 1000, "");
    return 0;
}
