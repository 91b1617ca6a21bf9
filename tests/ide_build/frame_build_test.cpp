// Build and Run on the real frame, on Qt's offscreen platform: programs of
// both flavours compiled with orfpc and started, told to end at once by
// drawing offscreen; a program that does not compile; orfpc missing; a
// program stopped, and ended with the IDE.
#include "ide/build/messages_pane.h"
#include "ide/command_table.h"
#include "ide/frame_build.h"
#include "ide/ormi_frame.h"
#include "ide/script_editor.h"
#include "support/frame_fixture.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstdlib>

using namespace orvex::ide;

namespace {

constexpr int kBuildMilliseconds = 90000;

// Searches each folder on PATH, split at colons, for an executable file named fpc. An unset or
// empty PATH yields false, and the tests that need the compiler then skip.
bool freePascalInstalled()
{
    for (const QString& folder : qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QFileInfo(QDir(folder).filePath(QStringLiteral("fpc"))).isExecutable()) return true;
    return false;
}

// Signal 0 only checks whether the process exists and sends nothing. The process counts as gone
// only when kill fails with ESRCH, so a failure for any other reason, such as EPERM, reads as
// still present.
bool processGone(qint64 pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

}  // namespace

// Each private slot is one Qt Test case, run between init and cleanup. The frame, the work folder
// and the path helpers come from FrameFixture.
class FrameBuildTest : public QObject, public orvex::test::FrameFixture {
    Q_OBJECT

    FrameBuild& builds() { return m_frame->build(); }
    // Returns the text of every row in the messages pane, top to bottom. The list is empty while
    // no pane exists, which is the case until the first build.
    QStringList paneLines()
    {
        QStringList lines;
        if (build::MessagesPane* pane = builds().pane())
            for (int row = 0; row < pane->list().count(); ++row) lines << pane->list().item(row)->text();
        return lines;
    }
    // Searches all rows joined by newlines, so the text only has to appear somewhere in the pane,
    // not as a whole row.
    bool paneHas(const QString& text) { return paneLines().join(QLatin1Char('\n')).contains(text); }
    // Whatever the caller passed for workFolder and programFolder is overwritten. The frame works
    // in the test's folder and looks for orfpc in the folder that holds the ORVEX_ORFPC binary.
    void makeFrame(FrameOptions options = {})
    {
        options.workFolder = m_folder->path();
        options.programFolder = QFileInfo(QStringLiteral(ORVEX_ORFPC)).absolutePath().toStdString();
        showFrame(std::move(options));
    }
    // Writes the script as Latin-1 to anim/spin.m3d and opens it, returning null if the file
    // cannot be written. Because the script is named spin, the expected messages name spin.pas and
    // spin.
    ScriptEditor* openScript(const QString& text)
    {
        QDir(folderPath()).mkpath(QStringLiteral("anim"));
        QFile file(path(QStringLiteral("anim/spin.m3d")));
        if (!file.open(QIODevice::WriteOnly)) return nullptr;
        file.write(text.toLatin1());
        file.close();
        return m_frame->openEditor(file.fileName());
    }
    // Polls until no build is busy, failing after kBuildMilliseconds, so a hung compile or run
    // fails instead of blocking.
    void waitForTheEnd()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!builds().busy(), kBuildMilliseconds);
    }
    enum class Needs { Compiler, CompilerAndRun };
    // Why this machine cannot build (or build and run) the test's programs,
    // or null. The test skips itself: a skip inside a helper would end only
    // the helper, and the test would go on to fail.
    static const char* missing(Needs needs)
    {
        // Both needs require fpc, so this check comes first.
        if (!freePascalInstalled()) return "Free Pascal (fpc) is not installed";
#ifdef ORVEX_SANITIZED
        // In sanitized builds only running a program is ruled out; compile-only tests still run.
        if (needs == Needs::CompilerAndRun) return "a program of Free Pascal cannot load the sanitized library";
#endif
        (void)needs;
        return nullptr;
    }

private slots:
    // Each test starts with a fresh fixture. The cube object file is copied into the work folder
    // so built programs can draw it.
    void init()
    {
        beginTest();
        QVERIFY(!m_folder->path().empty());
        QFile::copy(QStringLiteral(ORVEX_EXAMPLES_BUILD "/CUBE.3d2"), path(QStringLiteral("CUBE.3d2")));
        // Clearing both variables keeps a value set by an earlier test from reaching this one's
        // programs.
        qunsetenv("ORVEX_SCREEN");
        qunsetenv("ORVEX_PAINTS");
    }
    void cleanup()
    {
        // Both variables are cleared again after each test so they reach no later test.
        endTest();
        qunsetenv("ORVEX_SCREEN");
        qunsetenv("ORVEX_PAINTS");
    }

    // The two build commands follow the active editor: disabled with no editor, enabled for a
    // script, and disabled again after a cube.3dd editor is opened.
    void theBuildsStandInTheGeneratePopupForScriptsOnly()
    {
        makeFrame();
        for (int id : {cmd::kBuildRunDos, cmd::kBuildRunWindows}) QVERIFY(!enabled(id));
        QVERIFY(openScript(QStringLiteral("E1 lcube\n")));
        for (int id : {cmd::kBuildRunDos, cmd::kBuildRunWindows}) QVERIFY(enabled(id));
        m_frame->openEditor(path(QStringLiteral("cube.3dd")));
        for (int id : {cmd::kBuildRunDos, cmd::kBuildRunWindows}) QVERIFY(!enabled(id));
        // The messages pane is created lazily by the first build.
        QVERIFY(!builds().pane());  // no pane before the first build
    }

    void buildsAndRunsAProgram_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("paints");
        // The Dos row leaves ORVEX_PAINTS unset, because an empty string skips the qputenv below.
        QTest::newRow("Dos") << int(cmd::kBuildRunDos) << QString();
        QTest::newRow("Windows") << int(cmd::kBuildRunWindows) << QStringLiteral("2");
    }
    void buildsAndRunsAProgram()
    {
        if (const char* why = missing(Needs::CompilerAndRun)) QSKIP(why);
        QFETCH(int, command);
        QFETCH(QString, paints);
        const QString picture = path(QStringLiteral("shot.png"));
        // ORVEX_SCREEN asks the program to draw into this PNG and end; the file's size is checked
        // after the run.
        qputenv("ORVEX_SCREEN", ("png:" + picture).toLocal8Bit());
        if (!paints.isEmpty()) qputenv("ORVEX_PAINTS", paints.toLatin1());
        makeFrame();
        ScriptEditor* editor = openScript(QStringLiteral("E1 lcube\n>3 WP BP rY10 <\nWP\n"));
        QVERIFY(editor);
        // The pane must already be shown when the command returns, before the build has finished.
        m_frame->dispatchCommand(command);
        QVERIFY(builds().pane() && builds().pane()->isVisible());
        waitForTheEnd();

        const QString source = path(QStringLiteral("anim/spin.pas"));
        const QString program = path(QStringLiteral("anim/spin"));
        // On failure, QVERIFY2 prints every pane line, which shows where the build went wrong.
        QVERIFY2(paneHas(QStringLiteral("spin ended with exit code 0")), qPrintable(paneLines().join('\n')));
        // Every file written is named with its full path.
        QVERIFY(paneHas(QStringLiteral("Wrote ") + source));
        QVERIFY(paneHas(QStringLiteral("Wrote ") + program));
        QVERIFY(paneHas(QStringLiteral("Running ") + program + QStringLiteral(" in ") + folderPath()));
        // The program is written next to the script with no extension, and is started with the
        // IDE's work folder as its working folder.
        QVERIFY(QFileInfo(program).isExecutable());
        QVERIFY(QFileInfo(picture).size() > 0);  // the program drew, with the objects of the IDE's folder
        QCOMPARE(builds().statusText(), QStringLiteral("spin ended with exit code 0"));
        // Once the run has ended there is nothing to stop, so the stop button is greyed.
        QVERIFY(!builds().pane()->stopButton().isEnabled());
    }

    // A run-time error must reach the pane as the program's own output, together with its nonzero
    // exit code, here 200.
    void aProgramThatStopsOnARunTimeErrorShowsItsOutputAndExitCode()
    {
        if (const char* why = missing(Needs::CompilerAndRun)) QSKIP(why);
        qputenv("ORVEX_SCREEN", ("png:" + path(QStringLiteral("shot.png"))).toLocal8Bit());
        makeFrame();
        // V1 is 0: orn takes the remainder as 0, the program divides by zero.
        QVERIFY(openScript(QStringLiteral("E1 lcube\nrX 1%V1\nWP\n")));
        m_frame->dispatchCommand(cmd::kBuildRunDos);
        waitForTheEnd();
        QVERIFY2(paneHas(QStringLiteral("Run-time error: division by zero")), qPrintable(paneLines().join('\n')));
        QVERIFY(paneHas(QStringLiteral("spin ended with exit code 200")));
        QCOMPARE(builds().statusText(), QStringLiteral("spin ended with exit code 200"));
    }

    // When the compiler refuses the source, the error row must map back to the script line.
    // Nothing may be run or left behind, and the editor must be left untouched.
    void aProgramThatDoesNotCompileShowsWhereAndStartsNothing()
    {
        if (const char* why = missing(Needs::Compiler)) QSKIP(why);
        makeFrame();
        // ork writes "trunc( )" for the missing operand, which the compiler refuses.
        ScriptEditor* editor = openScript(QStringLiteral("E1 lcube\nWP\nrX P\n"));
        QVERIFY(editor);
        // The text is recorded so the test can prove a failed build neither edits the script nor
        // moves its cursor.
        const QString textBefore = editor->editControl().toPlainText();
        m_frame->dispatchCommand(cmd::kBuildRunDos);
        waitForTheEnd();

        QListWidget& list = builds().pane()->list();
        QListWidgetItem* error = nullptr;
        // Takes the first row containing "Error:"; the loop stops as soon as one is found.
        for (int row = 0; row < list.count() && !error; ++row) {
            if (list.item(row)->text().contains(QStringLiteral("Error:"))) error = list.item(row);
        }
        QVERIFY2(error, qPrintable(paneLines().join('\n')));
        // Script lines count from 1, so 3 is the rX P line.
        QCOMPARE(build::MessagesPane::scriptLineOf(*error), 3);
        // A refused compile is reported as orfpc ending with exit code 3, and no Running line
        // follows.
        QVERIFY(paneHas(QStringLiteral("orfpc ended with exit code 3")));
        QVERIFY(!paneHas(QStringLiteral("Running ")));
        // No program file may be left from the failed compile.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("anim/spin"))));
        QVERIFY(builds().statusText().startsWith(QStringLiteral("Build failed: script line 3: ")));
        QCOMPARE(editor->editControl().toPlainText(), textBefore);
        QCOMPARE(editor->editControl().textCursor().position(), 0);

        // The link leads to the script line.
        m_frame->newEditor({});  // another editor is the active one
        // The row must be scrolled into view, or its visual rectangle would lie outside the
        // viewport and the click would miss.
        list.scrollToItem(error);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(error).center());
        // The click must bring the script's editor forward, even though the new editor was the
        // active one.
        QCOMPARE(m_frame->activeEditor(), editor);
        QCOMPARE(editor->editControl().textCursor().blockNumber(), 2);
    }

    // The program is written off the GUI thread; what comes back from a build
    // that was stopped or followed by another is dropped.
    void aBuildStoppedOrFollowedBeforeCompilingCompilesNothing()
    {
        if (const char* why = missing(Needs::Compiler)) QSKIP(why);
        makeFrame();
        QVERIFY(openScript(QStringLiteral("E1 lcube\nWP\nrX P\n")));
        m_frame->dispatchCommand(cmd::kBuildRunDos);
        // Writing the program happens off the GUI thread, so the build is still busy when
        // dispatchCommand returns.
        QVERIFY(builds().busy());
        // stop works synchronously: busy is already false on the next line, with no waiting.
        builds().stop();
        QVERIFY(!builds().busy());
        QVERIFY(paneHas(QStringLiteral("Stopped before compiling.")));
        QVERIFY(!builds().pane()->stopButton().isEnabled());

        // Two builds are started back to back, so the second must replace the first.
        m_frame->dispatchCommand(cmd::kBuildRunDos);
        m_frame->dispatchCommand(cmd::kBuildRunDos);
        waitForTheEnd();
        // This gives late results from the dropped builds time to arrive. Then exactly one compile
        // and one exit line must be in the pane.
        QTest::qWait(100);  // anything still on its way would show
        QCOMPARE(paneLines().filter(QStringLiteral("Compiling spin.pas")).size(), 1);
        QCOMPARE(paneLines().filter(QStringLiteral("orfpc ended with exit code 3")).size(), 1);
    }

    void orfpcMissingIsToldWithHowToGetIt()
    {
        // Beside an IDE without it, and no folder to look in next.
        const QString empty = path(QStringLiteral("bin"));
        // The IDE's program folder is an empty folder, so orfpc cannot be found beside it.
        QDir().mkpath(empty);
        FrameOptions options;
        // An empty search path leaves no further folder to look in.
        options.searchPath = std::string();
        options.workFolder = m_folder->path();
        options.programFolder = empty.toStdString();
        showFrame(std::move(options));
        QVERIFY(openScript(QStringLiteral("E1 lcube\nWP\n")));
        m_frame->dispatchCommand(cmd::kBuildRunWindows);
        waitForTheEnd();
        QVERIFY2(paneHas(QStringLiteral("orfpc was not found")), qPrintable(paneLines().join('\n')));
        // The message must name the folder that was searched.
        QVERIFY(paneHas(empty));
        // No spin.pas may exist, so the search for orfpc has to come before the source is written.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("anim/spin.pas"))));
        QCOMPARE(builds().statusText(), QStringLiteral("Build failed: orfpc was not found"));
    }

    // With no offscreen picture asked for, a Windows-flavour program keeps
    // its window open until it is ended.
    void aRunningProgramEndsWithStopAndWithTheIde()
    {
        if (const char* why = missing(Needs::CompilerAndRun)) QSKIP(why);
        makeFrame();
        QVERIFY(openScript(QStringLiteral("E1 lcube\nWP\n")));
        m_frame->dispatchCommand(cmd::kBuildRunWindows);
        // Waits, within the build timeout, for compiling to finish and the program to start.
        QTRY_VERIFY_WITH_TIMEOUT(builds().session().stage() == build::BuildStage::Running, kBuildMilliseconds);
        // A process id above 0 means the process has actually been started.
        QTRY_VERIFY(builds().runner().current() && builds().runner().current()->processId() > 0);
        qint64 pid = builds().runner().current()->processId();
        // Gives the program time to open its window before it is stopped.
        QTest::qWait(300);
        QVERIFY(builds().pane()->stopButton().isEnabled());
        QTest::mouseClick(&builds().pane()->stopButton(), Qt::LeftButton);
        // Stopping is immediate: the session is Idle as soon as the click returns.
        QCOMPARE(builds().session().stage(), build::BuildStage::Idle);
        QVERIFY(paneHas(QStringLiteral("Stopped: spin was ended.")));
        // The process itself may take up to 5 s to disappear after being told to end.
        QTRY_VERIFY_WITH_TIMEOUT(processGone(pid), 5000);

        m_frame->dispatchCommand(cmd::kBuildRunWindows);
        QTRY_VERIFY_WITH_TIMEOUT(builds().session().stage() == build::BuildStage::Running, kBuildMilliseconds);
        QTRY_VERIFY(builds().runner().current() && builds().runner().current()->processId() > 0);
        pid = builds().runner().current()->processId();
        QTest::qWait(300);
        // Before the frame is destroyed, the second program must still be alive.
        QVERIFY(!processGone(pid));
        m_frame.reset();
        // This is checked with no wait at all, so destroying the frame must not return until the
        // program has ended.
        QVERIFY(processGone(pid));
    }
};

QTEST_MAIN(FrameBuildTest)
#include "frame_build_test.moc"
