// A script larger than the IDE opens at once, on the real frame: it is
// edited in the compact control by keys, Find and the palette's insertion,
// saved with every other byte as it was, and a run reads the edited text
// and marks its error there.
#include "ide/frame_tools.h"
#include "ide/tools/status_line.h"
#include "platform/owl/editor_text.h"
#include "support/frame_fixture.h"

#include <QMdiSubWindow>
#include <QtTest>

#include <fstream>

using namespace orvex;
using namespace orvex::ide;
using orvex::owl::Answer;
using orvex::owl::SearchRecord;

class FrameLargeFileTest : public QObject, public test::FrameFixture {
    Q_OBJECT

private slots:
    void init()
    {
        beginTest();
        QVERIFY(showFrameExposed(workingInFolder(), {900, 700}));
    }
    void cleanup() { endTest(); }

    void largeScriptIsEditedSavedAndRun()
    {
        // CR LF first, then LF, lone CRs and a Latin-1 byte, over 4 MB.
        std::string original = "V1=1\r\nP rY 10\n";
        const std::string block = "P rY 10\nP rX 5\r\nW P\rP\n; \xe9t\xe9\n";
        while (original.size() <= std::size_t(owl::kOpenAtOnceBytes)) original += block;
        original += "E1 lmarker P\n" + block;
        const std::filesystem::path file = m_folder->path() / "large.m3d";
        std::ofstream(file, std::ios::binary) << original;

        m_prompter.answers = {Answer::Yes};
        ScriptEditor* editor = m_frame->openEditor(QString::fromStdString(file.string()));
        QVERIFY(editor);
        QVERIFY(m_prompter.log.first().startsWith("question|Large file|"));
        QVERIFY(editor->isCompact());
        QVERIFY(!editor->isChanged());
        QVERIFY(!editor->subWindow()->isWindowModified());
        QWidget& control = editor->textControl().widget();
        QCOMPARE(control.font().family(), editor->logicalFont().family());

        // Typed at the start of line 2 through the keys.
        editor->moveCaretTo(2, 1);
        QTest::keyClicks(&control, "E2 locat ");
        QVERIFY(editor->isChanged());
        QVERIFY(editor->subWindow()->isWindowModified());
        // Found near the end, and typed over.
        m_prompter.searches = {SearchRecord{QStringLiteral("LMARKER"), {}, false, false, true}};
        m_frame->dispatchCommand(owl::cm::kEditFind);
        QCOMPARE(editor->textControl().caret().line, editor->lineCount() - 6);
        QTest::keyClicks(&control, "lcube");
        // A palette text goes in at the caret.
        editor->insertText(QStringLiteral(" W"));

        std::string edited = original;
        edited.insert(original.find("P rY 10\n"), "E2 locat ");
        edited.replace(edited.find("lmarker"), 7, "lcube W");
        QVERIFY(editor->save());
        QVERIFY(test::readText(file.string()) == edited);
        QVERIFY(!editor->isChanged());
        QVERIFY(!editor->subWindow()->isWindowModified());

        // The run reads the edited text: the error it finds is the one typed,
        // marked on its line.
        AnimationWindow* window = newAnimationWindow(editor);
        QVERIFY(window);
        QVERIFY(QTest::qWaitFor([&] { return !window->running() && window->runCount() > 0; }, 20000));
        QCOMPARE(editor->textControl().markedLine(), 1);
        QCOMPARE(editor->runReportText(), QStringLiteral("line 2, column 5: Can not load ocat.3d2"));
        QCOMPARE(m_frame->tools().statusLine()->state(), editor->runReportText());
        // Lines typed above move the mark and the line the status names.
        editor->moveCaretTo(1, 1);
        QTest::keyClick(&control, Qt::Key_Return);
        QCOMPARE(editor->textControl().markedLine(), 2);
        QCOMPARE(editor->runReportText(), QStringLiteral("line 3, column 5: Can not load ocat.3d2"));
        // Undo through the frame reaches the control, and Text Color colours it.
        m_frame->dispatchCommand(owl::cm::kEditUndo);
        QCOMPARE(editor->textControl().markedLine(), 1);
        editor->setTextColour(Qt::darkBlue);
        QCOMPARE(control.palette().color(QPalette::Text), QColor(Qt::darkBlue));
    }
};

QTEST_MAIN(FrameLargeFileTest)
#include "frame_large_file_test.moc"
