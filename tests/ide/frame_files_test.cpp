// Files the IDE must not choke on, on the real frame: folders, pipes,
// devices, files beyond the editor's size, files the desktop names, object
// files a script loads, and running short of memory while opening.
#include "ide/command_table.h"
#include "ide/desktop/desktop_file.h"
#include "ide/ide_script_host.h"
#include "ide/ormi_frame.h"
#include "ide/script_editor.h"
#include "platform/owl/editor_text.h"
#include "support/child_process.h"
#include "support/frame_fixture.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

#include <QSyntaxHighlighter>
#include <QTextDocument>
#include <QtTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <future>
#include <iostream>

using namespace orvex;
using namespace orvex::ide;
using orvex::owl::Answer;
using orvex::owl::ScriptedPrompter;
namespace fs = std::filesystem;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

constexpr const char* kChildArgument = "--open-under-memory-limit";
constexpr rlim_t kAddressSpaceLimit = rlim_t(1) << 30;
constexpr const char* kUnsavedWork = "E1 lcube\nP rX 10 P\n";

/// A script of about `bytes` bytes in lines of the usual length.
void writeScript(const fs::path& path, std::size_t bytes, const std::string& line)
{
    std::ofstream out(path, std::ios::binary);
    for (std::size_t written = 0; written < bytes; written += line.size()) out << line;
}

/// A file of `bytes` bytes that takes no room on the disk.
void writeSparse(const fs::path& path, off_t bytes)
{
    std::ofstream(path, std::ios::binary).close();
    QVERIFY(truncate(path.c_str(), bytes) == 0);
}

// The child: the IDE under a 1 GB address-space limit, with one editor of
// unsaved work, asked to open what would take more than there is. It prints
// every box and the unsaved editor's text, and ends normally if it lives.
int openUnderMemoryLimit(int argc, char** argv, const fs::path& folder)
{
    const rlimit limit{kAddressSpaceLimit, kAddressSpaceLimit};
    if (setrlimit(RLIMIT_AS, &limit) != 0) return 3;
    QApplication app(argc, argv);
    ScriptedPrompter prompter;
    prompter.answers = {Answer::Yes, Answer::Yes, Answer::Yes};
    OrmiFrame frame(prompter);
    frame.resize(900, 700);
    frame.show();
    ScriptEditor* work = frame.newEditor({});
    work->insertText(QString::fromLatin1(kUnsavedWork));
    for (const char* name : {"big.m3d", "lines.m3d", "blank.m3d"}) {
        if (frame.openEditor(QString::fromStdString((folder / name).string())) != nullptr)
            std::cout << "opened " << name << "\n";
    }
    if (frame.openEditor(QStringLiteral("/dev/zero")) != nullptr) std::cout << "opened /dev/zero\n";
    QCoreApplication::processEvents();
    for (const QString& line : prompter.log) std::cout << line.toStdString() << "\n";
    std::cout << "editors " << frame.editors().size() << "\n";
    std::cout << "work " << work->textBytes() << "|\n";
    std::cout.flush();
    return 0;
}

}  // namespace

class FrameFilesTest : public QObject, public test::FrameFixture {
    Q_OBJECT

    QString fifo(const char* name)
    {
        const QString where = path(name);
        if (mkfifo(QFile::encodeName(where).constData(), 0600) != 0) return {};
        return where;
    }

private slots:
    void init()
    {
        beginTest();
        QVERIFY(showFrameExposed(workingInFolder(), {900, 700}));
    }
    void cleanup() { endTest(); }

    // Open refuses, with a box saying why and without waiting, what no
    // editor takes; the editors already open stay as they were.
    void openRefusesWhatNoEditorTakes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("why");
        QTest::newRow("a folder") << QString() << "is a folder, not a script.";
        QTest::newRow("a pipe") << "pipe.m3d"
                                << "is not a plain file but a pipe, a device or a socket";
        QTest::newRow("a device") << "/dev/zero"
                                  << "is not a plain file but a pipe, a device or a socket";
        QTest::newRow("beyond the largest size") << "huge.m3d"
                                                 << "is 40.0 MB. The editor opens files of up to 32.0 MB.";
    }
    void openRefusesWhatNoEditorTakes()
    {
        QFETCH(QString, name);
        QFETCH(QString, why);
        ScriptEditor* work = m_frame->newEditor({});
        work->insertText(QString::fromLatin1(kUnsavedWork));
        QString target = name;
        if (name.isEmpty()) target = QString::fromStdString(m_folder->path().string());
        if (name == "pipe.m3d") target = fifo("pipe.m3d");
        if (name == "huge.m3d") {
            target = path("huge.m3d");
            writeSparse(m_folder->path() / "huge.m3d", 40 * 1024 * 1024);
        }
        QVERIFY(!target.isEmpty());
        QVERIFY(!m_frame->openEditor(target));
        QCOMPARE(m_prompter.log.size(), 1);
        QVERIFY2(m_prompter.log[0].startsWith("message|File error|\"" + target + "\" " + why),
                 qPrintable(m_prompter.log[0]));
        QCOMPARE(m_frame->editors(), QList<ScriptEditor*>{work});
        QCOMPARE(work->textBytes(), std::string(kUnsavedWork));
    }

    // A file above the size that opens at once is opened only on Yes, and
    // then without colouring; its text is whole.
    void largeFileAsksFirst()
    {
        const std::string line = "E1 G 10,20,30 >35 #14 P B P rY 10 < W P mX 12 rY -2 rZ 3\n";
        writeScript(m_folder->path() / "large.m3d", 5 * 1024 * 1024, line);
        const QString large = path("large.m3d");
        m_prompter.answers = {Answer::No};
        QVERIFY(!m_frame->openEditor(large));
        QCOMPARE(m_prompter.log.size(), 1);
        QVERIFY2(m_prompter.log[0].startsWith("question|Large file|\"" + large + "\" is 5.0 MB."),
                 qPrintable(m_prompter.log[0]));
        QVERIFY(m_frame->editors().isEmpty());

        m_prompter.answers = {Answer::Yes};
        ScriptEditor* editor = m_frame->openEditor(large);
        QVERIFY(editor);
        QCOMPARE(m_prompter.log.size(), 2);
        QVERIFY(!editor->isChanged());
        std::ifstream in(large.toStdString(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        QVERIFY(editor->textBytes() == bytes);
        // It is in the compact control, which has no colours.
        QVERIFY(editor->isCompact());
        QVERIFY(!editor->colouredDocument());
        // A small script keeps its colours.
        ScriptEditor* small = m_frame->openEditor(script("small.m3d", "E1 lcube\n"));
        bool coloured = false;
        for (QSyntaxHighlighter* colouring : small->editControl().document()->findChildren<QSyntaxHighlighter*>())
            coloured = coloured || colouring->document() != nullptr;
        QVERIFY(coloured);
    }

    // Restore Desktop leaves out, each with a box, the files no editor takes,
    // and opens the others; a missing one becomes a new file.
    void restoreLeavesOutPipesAndFolders()
    {
        Desktop desktop;
        const std::string ok = script("ok.m3d", "E1 lcube\n").toStdString();
        const std::string pipe = fifo("pipe.m3d").toStdString();
        QVERIFY(!pipe.empty());
        for (const std::string& name : {ok, pipe, m_folder->path().string(), path("new.m3d").toStdString()})
            desktop.editors.push_back({{10, 10, 300, 200, ShowState::Normal}, 0, name});
        desktop.editorCount = 4;
        QCOMPARE(writeDesktopFile(desktopFilePath(m_folder->path()), desktop), DesktopStatus::Ok);

        m_frame->dispatchCommand(cmd::kRestoreDesktop);
        QCOMPARE(m_prompter.log.size(), 2);
        QVERIFY(m_prompter.log[0].contains("\"" + QString::fromStdString(pipe) + "\" is not a plain file"));
        QVERIFY(m_prompter.log[1].contains("is a folder"));
        QStringList names;
        for (ScriptEditor* editor : m_frame->editors()) names << QFileInfo(editor->fileName()).fileName();
        QCOMPARE(names, (QStringList{"ok.m3d", "new.m3d"}));
        QCOMPARE(m_frame->enablingRule().editorCount(), 2);
    }

    // A script that loads an object file which is a pipe ends at once, the
    // object not loaded, instead of holding its run in the open.
    void scriptLoadingAPipeIsNotHeld()
    {
        QVERIFY(!fifo("pipe.3d2").isEmpty());
        const ScriptSource source{{"E1 lpipe", "#14 P"}, m_folder->path()};
        gdi::RgbImage image(64, 64);
        auto run =
            std::async(std::launch::async, [&] { return paintScript(source, image, 64, 64, std::chrono::seconds(5)); });
        const bool ended = run.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
        if (!ended) {
            // Let the held run go, so that the test ends with its failure.
            const int writer = ::open(path("pipe.3d2").toLocal8Bit().constData(), O_WRONLY);
            if (writer >= 0) ::close(writer);
        }
        QVERIFY(ended);
        const macro::RunOutcome outcome = run.get();
        QCOMPARE(outcome.end, macro::RunEnd::Error);
        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->lineNumber, 1);
        QCOMPARE(outcome.error->message, std::string("Can not load pipe.3d2"));
    }

    // Under a 1 GB address-space limit the IDE refuses a 50 MB script and
    // /dev/zero with boxes, opens a 30 MB one in the compact control, says so
    // when a file it may open needs more memory than there is, and lives on
    // with the other editor's text whole.
    void openingUnderAMemoryLimitKeepsTheIdeAndTheOtherText()
    {
        if (kAddressSanitizer) QSKIP("the address sanitizer reserves more address space than the limit");
        writeScript(m_folder->path() / "big.m3d", 50 * 1024 * 1024, "E1 lcube\n>35 #14 P B P rY 10 <\n");
        // Below the largest size, in short lines: the compact control holds
        // it in little more than its size.
        writeScript(m_folder->path() / "lines.m3d", 30 * 1024 * 1024, "E1 G 10,20,30 #14 P\n");
        // Opened at once, but Qt's editor would need more for its two
        // million lines than the limit leaves.
        writeScript(m_folder->path() / "blank.m3d", 4 * 1024 * 1024, "P\n");
        test::ChildProcess child(
            {QCoreApplication::applicationFilePath().toStdString(), kChildArgument, m_folder->path().string()},
            m_folder->path().string(), {{"QT_QPA_PLATFORM", "offscreen"}});
        const test::ChildRun run = child.finish();
        QVERIFY2(run.exitCode == 0, (run.output + run.errors + " signal " + std::to_string(run.endingSignal)).c_str());
        const QString output = QString::fromStdString(run.output);
        const QString big = path("big.m3d");
        QVERIFY2(
            output.contains("message|File error|\"" + big + "\" is 50.0 MB. The editor opens files of up to 32.0 MB."),
            qPrintable(output));
        QVERIFY2(output.contains("question|Large file|\"" + path("lines.m3d") + "\" is 30.0 MB."), qPrintable(output));
        QVERIFY2(output.contains("opened lines.m3d"), qPrintable(output));
        QVERIFY2(output.contains("Unable to read file \"" + path("blank.m3d") + "\": there is not enough memory to edit it"),
                 qPrintable(output));
        QVERIFY2(output.contains("message|File error|\"/dev/zero\" is not a plain file"), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("work %1|").arg(QString::fromLatin1(kUnsavedWork))),
                 qPrintable(output));
        QVERIFY(!output.contains("opened big.m3d"));
        QVERIFY(!output.contains("opened /dev/zero"));
    }
};

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], kChildArgument) == 0) {
        int childArgc = 1;
        return openUnderMemoryLimit(childArgc, argv, argv[2]);
    }
    QApplication app(argc, argv);
    FrameFilesTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "frame_files_test.moc"
