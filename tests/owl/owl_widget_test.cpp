// The file editor window and the MDI frame on Qt's offscreen platform.
#include "platform/owl/caption_text.h"
#include "platform/owl/file_editor.h"
#include "platform/owl/mdi_frame.h"
#include "platform/owl/resource_dialog.h"
#include "support/file_size_limit.h"
#include "support/scripted_prompter.h"

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPaintEngine>
#include <QTextBlock>
#include <QTemporaryDir>
#include <QTextItem>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvex::owl;

namespace {

// Returns the marker "<unreadable>" when the file cannot be opened, so a failed open shows up as
// that value in a comparison.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A failing QVERIFY here returns only from this helper, not from the test that called it.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A frame child that takes a strip of fixed height from the top.
class TopStrip : public QWidget, public LayoutParticipant {
public:
    using QWidget::QWidget;
    // Takes 30 pixels from the top of free whether or not it places itself. With place false it
    // only reserves the strip.
    void layoutIn(QRect& free, bool place) override
    {
        if (place) setGeometry(free.left(), free.top(), free.width(), 30);
        free.setTop(free.top() + 30);
    }
};

// A paint device that keeps the texts drawn on it and draws nothing.
class TextRecorder : public QPaintDevice {
public:
    QStringList texts;

    // Every painter on this device gets the one engine member, so everything drawn is recorded
    // into texts.
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    // A 2000-pixel square at 96 DPI and a depth of 32 gives the painter room for a whole caption.
    // Every other metric answers 1.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 2000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatioScaled:
            // Qt divides this metric by devicePixelRatioFScale(), so returning the scale itself
            // makes the device pixel ratio 1.
            return int(devicePixelRatioFScale());
        default:
            return 1;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        // Claiming every feature keeps QPainter from emulating anything, so text arrives at
        // drawTextItem as text items.
        explicit Engine(QStringList& texts) : QPaintEngine(AllFeatures), m_texts(texts) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        // The engine's own forms of these two call each other.
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        // Records the text of each item drawn, in drawing order.
        void drawTextItem(const QPointF&, const QTextItem& item) override { m_texts << item.text(); }
        Type type() const override { return User; }

    private:
        QStringList& m_texts;
    };
    // mutable because paintEngine() is const but returns a non-const pointer. texts is declared
    // first, so the reference is taken to a constructed list.
    mutable Engine m_engine{texts};
};

}  // namespace

class FileEditorTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // The prompter answers the editor's questions from its queued answers, file names and
    // searches. Its log records each prompt as kind|title|text.
    ScriptedPrompter m_prompter;

    // Writes the bytes to a file in the temporary folder and returns the file's path.
    QString file(const char* name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        writeAll(path, bytes);
        return path;
    }
    // Every editor here is set up right after construction, before the test uses it.
    std::unique_ptr<FileEditor> open(const QString& path)
    {
        auto editor = std::make_unique<FileEditor>(path, m_prompter);
        editor->setUp();
        return editor;
    }
    // Moves to the end first, so the typed text is always appended.
    static void type(FileEditor& editor, const QString& text)
    {
        editor.editControl().moveCursor(QTextCursor::End);
        editor.editControl().insertPlainText(text);
    }

private slots:
    // Runs before each test. A fresh prompter drops the answers and log left by the previous test.
    void init() { m_prompter = ScriptedPrompter(); }

    void readsFileAtSetUpUnchanged()
    {
        auto editor = open(file("spin.m3d", "E1 lcube\r\n>35 WP <\r\n"));
        // The CR LF ends are shown as plain '\n' in the control.
        QCOMPARE(editor->editControl().toPlainText(), QStringLiteral("E1 lcube\n>35 WP <\n"));
        QVERIFY(!editor->isChanged());
        QCOMPARE(editor->caption(), m_dir.filePath("spin.m3d"));
        // Two lines plus the empty one after the final line end make 3. line(7), past the end,
        // gives an empty string.
        QCOMPARE(editor->editControl().lineCount(), 3);
        QCOMPARE(editor->editControl().line(1), QStringLiteral(">35 WP <"));
        QCOMPARE(editor->editControl().line(7), QString());
    }

    void unreadableFileOpensEmptyWithItsName()
    {
        const QString missing = m_dir.filePath("gone.m3d");
        // A missing file opens empty under its own name, and no message is shown.
        auto editor = open(missing);
        QCOMPARE(editor->editControl().toPlainText(), QString());
        QCOMPARE(editor->fileName(), missing);
        QCOMPARE(editor->caption(), missing);
        QVERIFY(!editor->isChanged());
        QVERIFY(m_prompter.log.isEmpty());
    }

    void unnamedWindowIsUntitled()
    {
        FileEditor editor({}, m_prompter);
        editor.setUp();
        QCOMPARE(editor.caption(), QStringLiteral("(Untitled)"));
        QCOMPARE(editor.windowTitle(), QStringLiteral("(Untitled)"));
    }

    void saveOfUnchangedTextWritesNothing()
    {
        const QString path = file("same.m3d", "P\n");
        auto editor = open(path);
        // The file is changed behind the editor. Save still succeeds, but an unchanged text writes
        // nothing, so the other content stays.
        writeAll(path, "changed by someone else\n");
        QVERIFY(editor->save());
        QCOMPARE(readAll(path), QByteArray("changed by someone else\n"));
    }

    void saveWritesChangesInTheFilesLineEnds()
    {
        const QString path = file("crlf.m3d", "E1\r\nP\r\n");
        auto editor = open(path);
        type(*editor, "rX10\n");
        QVERIFY(editor->isChanged());
        QVERIFY(editor->command(cm::kFileSave));
        // The typed line is saved with CR LF, like the rest of the file.
        QCOMPARE(readAll(path), QByteArray("E1\r\nP\r\nrX10\r\n"));
        QVERIFY(!editor->isChanged());
    }

    // Characters the editor's plain text would turn into blanks and line ends
    // (no-break spaces, line separators) are saved as they were read, in
    // either encoding, and reach programs as the file's bytes. Byte 0xA0 is
    // a letter in the code pages DOS scripts were written in.
    void saveKeepsEveryCharacterOfTheFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The literal is split because a hex escape takes every hex digit after it. Written
        // together, the "be" would become part of the escape.
        QTest::newRow("byte 0xA0 of a Latin-1 file") << QByteArray("E1 lc\xa0"
                                                                   "be\r\nP\r\n");
        QTest::newRow("UTF-8 no-break space and line separator") << QByteArray("E1 l\xc2\xa0x \xe2\x80\xa8\nP\n");
        // The explicit length keeps the NUL and the bytes after it. Read as a C string, the array
        // would end at the NUL.
        QTest::newRow("NUL") << QByteArray("E1 l\0x\nP\n", 10);
        QTest::newRow("tab and form feed") << QByteArray("E1\tlx\fP\nP\n");
    }
    void saveKeepsEveryCharacterOfTheFile()
    {
        QFETCH(QByteArray, bytes);
        const QString path = file("kept.m3d", bytes);
        auto editor = open(path);
        // textBytes hands out the file's bytes with the CR of each CR LF removed. These rows hold
        // no lone CR.
        QCOMPARE(editor->textBytes(), QByteArray(bytes).replace("\r", "").toStdString());
        type(*editor, "W");
        QVERIFY(editor->save());
        // Each row ends with a line end, so the W starts a last line without one.
        QCOMPARE(readAll(path), bytes + "W");
    }

    // Shift+Enter starts a new line like Enter, instead of a break inside
    // the line that would be saved as one long line.
    void shiftEnterStartsALine()
    {
        const QString path = file("enter.m3d", "E1\r\n");
        auto editor = open(path);
        type(*editor, "P");
        // Return is sent with Shift held.
        QTest::keyClick(&editor->editControl(), Qt::Key_Return, Qt::ShiftModifier);
        // Key_W without Shift types a lowercase w, which is why the saved file ends in "w".
        QTest::keyClick(&editor->editControl(), Qt::Key_W);
        QCOMPARE(editor->editControl().lineCount(), 3);
        QVERIFY(editor->save());
        QCOMPARE(readAll(path), QByteArray("E1\r\nP\r\nw"));
    }

    // What programs get of each line is what the saved file holds: a Latin-1
    // file stays Latin-1 until it gets a character Latin-1 cannot hold; then
    // the whole file, and every line handed out, is UTF-8, also after the
    // character goes again (the file on disk is UTF-8 by then).
    void textBytesAreTheSavedFilesBytes()
    {
        const QString path = file("latin.m3d", "lcaf\xe9\n");
        auto editor = open(path);
        // Re-reads textBytes on each call, so the checks below see the current text.
        const auto handedOut = [&] { return QByteArray::fromStdString(editor->textBytes()); };
        QCOMPARE(handedOut(), QByteArray("lcaf\xe9\n"));
        type(*editor, QString::fromUtf8("\xe2\x82\xac"));  // the euro sign
        // After the euro sign is added, the whole text is handed out as UTF-8, including the
        // letter that was Latin-1 before.
        QCOMPARE(handedOut(), QByteArray("lcaf\xc3\xa9\n\xe2\x82\xac"));
        QVERIFY(editor->save());
        QCOMPARE(readAll(path), handedOut());
        QTextCursor cursor = editor->editControl().textCursor();
        cursor.movePosition(QTextCursor::End);
        // Deleting the euro sign leaves text that Latin-1 could hold again. The saves around it
        // show the file stays UTF-8.
        cursor.deletePreviousChar();
        editor->editControl().setTextCursor(cursor);
        QVERIFY(editor->save());
        QCOMPARE(readAll(path), QByteArray("lcaf\xc3\xa9\n"));
        QCOMPARE(handedOut(), readAll(path));
    }

    // Each line keeps the end it was read with and a lone CR stays in its
    // line, so a file saved after one edit differs only at the edit; runs
    // get the lines as the programs read the file: CR LF and LF ends gone,
    // lone CRs kept.
    void lineEndsAndLoneCrsSurviveAnEdit_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("lines");
        // Each row gives the file's bytes and the lines that textBytes hands out for them.
        QTest::newRow("LF file with CR LF lines") << QByteArray("E1\nP\r\nW\nB\r\n") << QByteArray("E1\nP\nW\nB\n");
        QTest::newRow("CR LF file with LF lines") << QByteArray("E1\r\nP\nW\r\nB") << QByteArray("E1\nP\nW\nB");
        QTest::newRow("lone CRs") << QByteArray("E1\rx\nP\r\r\nW\r") << QByteArray("E1\rx\nP\r\nW\r");
        QTest::newRow("binary, Latin-1") << QByteArray("\x01\r\xff\r\n\r\r\n\n\x80\rz\n", 13)
                                         << QByteArray("\x01\r\xff\n\r\n\n\x80\rz\n", 11);
        // A line holding the CR symbol character next to a real lone CR. Each must come back as it
        // was.
        QTest::newRow("lone CR beside the CR symbol")
            << QByteArray("a\xe2\x90\x8d\rb\n") << QByteArray("a\xe2\x90\x8d\rb\n");
    }
    void lineEndsAndLoneCrsSurviveAnEdit()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, lines);
        const QString path = file("mixed.m3d", bytes);
        auto editor = open(path);
        QCOMPARE(QByteArray::fromStdString(editor->textBytes()), lines);
        // One character typed at the start of the second line.
        QTextCursor cursor(editor->editControl().document()->findBlockByNumber(1));
        cursor.insertText(QStringLiteral("Q"));
        QVERIFY(editor->save());
        const qsizetype secondLine = bytes.indexOf('\n') + 1;
        QCOMPARE(readAll(path), QByteArray(bytes).insert(secondLine, "Q"));
    }

    // A new line gets the file's usual end (that of its first line); the
    // lines around it keep theirs.
    void newLineTakesTheUsualEnd()
    {
        const QString path = file("grow.m3d", "E1\r\nP\nW\r\n");
        auto editor = open(path);
        // Block 2 is "W". Inserting "B" and then a block split makes "B" a new line before "W".
        QTextCursor cursor(editor->editControl().document()->findBlockByNumber(2));
        cursor.insertText(QStringLiteral("B"));
        cursor.insertBlock();
        QVERIFY(editor->save());
        QCOMPARE(readAll(path), QByteArray("E1\r\nP\nB\r\nW\r\n"));
    }

    // A file that exists but cannot be read (here a pipe, which must not be
    // waited on) opens empty under its name with a box saying why, and Save
    // replaces it only after a Yes.
    void unreadableFileSaysWhyAndSaveAsksFirst()
    {
        const QString path = m_dir.filePath("pipe.m3d");
        // mkfifo returns 0 on success. Opening the pipe for reading with no writer would block.
        QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        auto editor = open(path);
        QCOMPARE(m_prompter.log.size(), 1);
        QVERIFY(m_prompter.log[0].startsWith(
            QStringLiteral("message|File error|Unable to read file \"%1\": it is not a plain file").arg(path)));
        QCOMPARE(editor->caption(), path);
        QVERIFY(editor->editControl().toPlainText().isEmpty());
        type(*editor, "P\n");
        // Answering No keeps the pipe, and save returns false.
        m_prompter.answers = {Answer::No};
        QVERIFY(!editor->save());
        QVERIFY(m_prompter.log.last().startsWith("question|File Changed|File \"" + path + "\" could not be read"));
        // The path is still no plain file after the refused save.
        QVERIFY(!QFileInfo(path).isFile());
        m_prompter.answers = {Answer::Yes};
        // Answering Yes replaces the pipe with a plain file holding the text.
        QVERIFY(editor->save());
        QCOMPARE(readAll(path), QByteArray("P\n"));
        // Once written, the file is the editor's own: no more questions.
        type(*editor, "W\n");
        const qsizetype asked = m_prompter.log.size();
        QVERIFY(editor->save());
        QCOMPARE(m_prompter.log.size(), asked);
    }

    // A write-only file, as an ordinary user meets it (the superuser reads it).
    void writeOnlyFileIsNotReplacedUnasked()
    {
        // Root bypasses file permissions, so the read would succeed and the test would mean
        // nothing.
        if (geteuid() == 0) QSKIP("the superuser can read a write-only file");
        const QString path = file("wo.m3d", "secret\n");
        // Only the owner's write bit is left, so reading fails and the error message is logged
        // first.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        auto editor = open(path);
        QVERIFY(m_prompter.log.value(0).startsWith("message|File error|Unable to read file"));
        type(*editor, "P\n");
        // With no answer queued, save returns false and the file keeps its text.
        QVERIFY(!editor->save());
        // Read permission is given back so that readAll can check the old contents.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(readAll(path), QByteArray("secret\n"));
    }

    void failedSaveKeepsOldFileAndEdits()
    {
        const QString path = file("full.m3d", "P\n");
        auto editor = open(path);
        // 4000 W's go far beyond the 64-byte limit set below.
        type(*editor, QString(4000, QLatin1Char('W')));
        {
            orvex::test::FileSizeLimit limit(64);
            QVERIFY(!editor->save());
        }
        QCOMPARE(readAll(path), QByteArray("P\n"));
        QVERIFY(editor->isChanged());
        // 4002 is "P\n" plus the 4000 W's, all still in the control.
        QCOMPARE(editor->editControl().toPlainText().size(), 4002);
        // The write error message is the only prompt.
        QCOMPARE(m_prompter.log.size(), 1);
        QVERIFY(m_prompter.log.first().startsWith("message|File error|Unable to write file"));
        // The failed write leaves no other file whose name starts with "full".
        QCOMPARE(QDir(m_dir.path()).entryList({"full*"}, QDir::Files), QStringList{"full.m3d"});
    }

    void changedFilePrompt_data()
    {
        // named chooses between a file on disk and an untitled window. answer is the reply to the
        // Save question. mayClose and saved are the expected results.
        QTest::addColumn<bool>("named");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("mayClose");
        QTest::addColumn<bool>("saved");
        QTest::newRow("named, Yes saves and closes") << true << int(Answer::Yes) << true << true;
        QTest::newRow("named, No closes unsaved") << true << int(Answer::No) << true << false;
        QTest::newRow("named, Cancel keeps it open") << true << int(Answer::Cancel) << false << false;
        QTest::newRow("unnamed, No closes") << false << int(Answer::No) << true << false;
        QTest::newRow("unnamed, Cancel keeps it open") << false << int(Answer::Cancel) << false << false;
    }

    void changedFilePrompt()
    {
        QFETCH(bool, named);
        QFETCH(int, answer);
        QFETCH(bool, mayClose);
        QFETCH(bool, saved);
        const QString path = named ? file("changed.m3d", "P\n") : QString();
        auto editor = open(path);
        type(*editor, "B\n");
        // The column holds the Answer value as an int, and it is cast back here.
        m_prompter.answers = {Answer(answer)};
        QCOMPARE(editor->canClose(), mayClose);
        // The two texts differ in the spacing after "changed." and are matched exactly.
        const QString expected = named
                                     ? QStringLiteral("question|File Changed|File \"%1\" has changed.  Save?").arg(path)
                                     : QStringLiteral("question|File Changed|Untitled file has changed. Save?");
        QCOMPARE(m_prompter.log.value(0), expected);
        // Yes appends the typed "B\n" to the file. No and Cancel leave it as it was.
        if (named) QCOMPARE(readAll(path), saved ? QByteArray("P\nB\n") : QByteArray("P\n"));
    }

    void unnamedYesWithCancelledSaveAsStaysOpen()
    {
        // An untitled editor.
        auto editor = open({});
        type(*editor, "P");
        m_prompter.answers = {Answer::Yes};
        QVERIFY(!editor->canClose());
        // No file name is queued, so the Save As prompt, logged second as "save|", gives none. The
        // close is refused and the text stays changed.
        QCOMPARE(m_prompter.log.value(1), QStringLiteral("save|"));
        QVERIFY(editor->isChanged());
    }

    void unchangedTextClosesWithoutAsking()
    {
        auto editor = open(file("quiet.m3d", "P\n"));
        QVERIFY(editor->canClose());
        QVERIFY(m_prompter.log.isEmpty());
    }

    void saveAsTakesTheNewNameAndCaption()
    {
        auto editor = open({});
        type(*editor, "P\n");
        const QString target = m_dir.filePath("new.m3d");
        // The queued file name answers the Save As that an untitled editor's save opens.
        m_prompter.fileNames = {target};
        QVERIFY(editor->save());
        QCOMPARE(editor->caption(), target);
        QCOMPARE(readAll(target), QByteArray("P\n"));
    }

    void findOfMissingTextSaysNotFound()
    {
        auto editor = open(file("find.m3d", "E1 lcube\nP\n"));
        // 70 q's are searched for, but the message shows only the first 60.
        const QString longText(70, QLatin1Char('q'));
        m_prompter.searches = {SearchRecord{longText, {}}};
        editor->command(cm::kEditFind);
        // Entry 0 is the find prompt itself, and the not-found message follows it.
        QCOMPARE(m_prompter.log.value(1),
                 QStringLiteral("message|Find error|\"%1\" not found.").arg(QString(60, QLatin1Char('q'))));
    }

    void findAndNextSelectOccurrencesInTurn()
    {
        auto editor = open(file("next.m3d", "WP BP\nWP\n"));
        SearchRecord record;
        // The lowercase "wp" matches "WP" because the case flag is left false.
        record.findText = "wp";
        m_prompter.searches = {record};
        editor->find();
        QCOMPARE(editor->editControl().textCursor().selectionStart(), 0);
        editor->command(cm::kEditFindNext);
        // The second "WP" starts at 6, just after "WP BP\n".
        QCOMPARE(editor->editControl().textCursor().selectionStart(), 6);
        editor->findNext();
        QCOMPARE(m_prompter.log.last(), QStringLiteral("message|Find error|\"wp\" not found."));
        // The failed third search leaves the selection on the last match.
        QCOMPARE(editor->editControl().textCursor().selectionStart(), 6);
    }

    void findHonoursCaseSensitive()
    {
        auto editor = open(file("case.m3d", "rx10 RX20\n"));
        // The third field set to true makes the search case-sensitive, so the lowercase "rx" at 0
        // is skipped. "RX20" starts at 5, after "rx10 ".
        SearchRecord record{"RX", {}, true};
        m_prompter.searches = {record};
        editor->find();
        QCOMPARE(editor->editControl().textCursor().selectionStart(), 5);
    }

    void replaceAllReplacesEveryOccurrence()
    {
        auto editor = open(file("all.m3d", "rX10 rX10\nrX10\n"));
        // The fourth field set to true replaces every occurrence, and the fifth set to false asks
        // nothing.
        SearchRecord record{"X10", "Y5", false, true, false};
        m_prompter.searches = {record};
        editor->command(cm::kEditReplace);
        QCOMPARE(editor->editControl().toPlainText(), QStringLiteral("rY5 rY5\nrY5\n"));
        // The search dialog is the only prompt. No not-found message follows the last replacement.
        QCOMPARE(m_prompter.log.size(), 1);
    }

    void replaceWhoseTextHoldsTheSearchTextEnds()
    {
        auto editor = open(file("grow.m3d", "P P\n"));
        // Each search resumes after the inserted text, so the new P's are not found again and the
        // loop ends with "PP PP".
        m_prompter.searches = {SearchRecord{"P", "PP", false, true, false}};
        editor->replace();
        QCOMPARE(editor->editControl().toPlainText(), QStringLiteral("PP PP\n"));
    }

    void replaceWithPromptFollowsEachAnswer()
    {
        auto editor = open(file("ask.m3d", "a a a a\n"));
        m_prompter.searches = {SearchRecord{"a", "b", false, true, true}};
        // The first and third occurrences become b and the second is skipped. Cancel at the fourth
        // stops before it is replaced, so four questions are asked.
        m_prompter.answers = {Answer::Yes, Answer::No, Answer::Yes, Answer::Cancel};
        editor->replace();
        QCOMPARE(editor->editControl().toPlainText(), QStringLiteral("b a b a\n"));
        QCOMPARE(m_prompter.log.count("question|Search/Replace|Replace this occurrence?"), 4);
    }

    void replaceOfMissingTextSaysNotFound()
    {
        auto editor = open(file("none.m3d", "P\n"));
        m_prompter.searches = {SearchRecord{"Q", "R", false, true, false}};
        editor->replace();
        QCOMPARE(m_prompter.log.last(), QStringLiteral("message|Find error|\"Q\" not found."));
    }

    // A file above the size opened at once goes in the compact control and
    // keeps every byte but those Replace changed: line ends of both kinds,
    // lone CRs, Latin-1. Undo back to the saved text makes it unchanged.
    void largeFileIsEditedInTheCompactControl()
    {
        // Line groups are added until the size passes kOpenAtOnceBytes. Each group mixes LF, a
        // Latin-1 byte, a lone CR and CR LF.
        QByteArray bytes = "E1 lcube\r\n";
        while (bytes.size() <= kOpenAtOnceBytes) bytes += "WP\n\xe9\rP\r\nBP\n";
        bytes += "E1 LCUBE\n";
        auto editor = open(file("large.m3d", bytes));
        QVERIFY(editor->isCompact());
        QVERIFY(!editor->isChanged());
        QCOMPARE(editor->textControl().line(2), QStringLiteral("\u00e9\u240DP"));
        // textBytes drops the CR only where it stands before an LF.
        QVERIFY(editor->textBytes() == QByteArray(bytes).replace("\r\n", "\n").toStdString());
        m_prompter.searches = {SearchRecord{QStringLiteral("lcube"), QStringLiteral("lpyr"), false, true, false}};
        editor->replace();
        QVERIFY(editor->isChanged());
        QVERIFY(editor->isWindowModified());
        QVERIFY(editor->save());
        // The replace is case-insensitive, so both "lcube" and "LCUBE" become "lpyr". Everything
        // else is byte for byte as read.
        QCOMPARE(readAll(editor->fileName()), QByteArray(bytes).replace("lcube", "lpyr").replace("LCUBE", "lpyr"));
        QVERIFY(!editor->isWindowModified());
        // Undoing the Replace moves the text away from what was saved, so the editor counts as
        // changed again.
        QVERIFY(editor->textControl().command(cm::kEditUndo));
        QVERIFY(editor->isChanged());
        // The last line is the empty one after the final LF, so lineCount() - 2 is the "E1 LCUBE"
        // line.
        QCOMPARE(editor->textControl().line(editor->textControl().lineCount() - 2), QStringLiteral("E1 LCUBE"));
    }

    void editCommands()
    {
        auto editor = open(file("edit.m3d", "WP BP\n"));
        EditControl& edit = editor->editControl();
        edit.moveCursor(QTextCursor::Start);
        // With no selection, Delete removes nothing but still reports that it handled the command.
        QVERIFY(edit.command(cm::kEditDelete));
        QCOMPARE(edit.toPlainText(), QStringLiteral("WP BP\n"));  // no selection: nothing deleted
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(0);
        cursor.setPosition(3, QTextCursor::KeepAnchor);
        edit.setTextCursor(cursor);
        // Inserting over the selection of "WP " replaces it with " p ".
        edit.insertText(QStringLiteral(" p "));
        QCOMPARE(edit.toPlainText(), QStringLiteral(" p BP\n"));
        QVERIFY(edit.command(cm::kEditClear));
        QCOMPARE(edit.toPlainText(), QString());
        QVERIFY(edit.command(cm::kEditUndo));
        QCOMPARE(edit.toPlainText(), QStringLiteral(" p BP\n"));
        // The edit control does not handle File Save.
        QVERIFY(!edit.command(cm::kFileSave));
    }
};

class MdiFrameTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // The files do not exist, so each editor opens empty under its name. A changed editor gets one
    // typed P.
    FileEditor* addEditor(MdiFrame& frame, ScriptedPrompter& prompter, const char* name, bool changed)
    {
        auto* editor = new FileEditor(m_dir.filePath(name), prompter);
        frame.addChild(editor);
        editor->setUp();
        editor->show();
        if (changed) editor->editControl().insertPlainText("P");
        return editor;
    }

private slots:
    void closeAllKeepsEveryChildWhenOneRefuses()
    {
        ScriptedPrompter prompter;
        MdiFrame frame("frame");
        frame.show();
        addEditor(frame, prompter, "a.m3d", true);
        addEditor(frame, prompter, "b.m3d", false);
        addEditor(frame, prompter, "c.m3d", true);
        // In round one, a is asked and answered No, b is unchanged and asked nothing, and c
        // answers Cancel. The refusal keeps all three children, a included.
        prompter.answers = {Answer::No, Answer::Cancel};
        QVERIFY(!frame.closeChildren());
        // Runs the pending deleteLater calls, so childWindows() reflects the children that really
        // closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(frame.childWindows().size(), 3);

        // In round two both changed children answer No, and all three close.
        prompter.answers = {Answer::No, Answer::No};
        QVERIFY(frame.closeChildren());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(frame.childWindows().size(), 0);
        // Each changed child was asked once per round, never twice.
        QCOMPARE(prompter.log.size(), 4);
    }

    void commandsTravelFromTheActiveChildUpToTheFrame()
    {
        ScriptedPrompter prompter;
        MdiFrame frame("frame");
        frame.show();
        int frameRuns = 0;
        // The frame has its own handler for command 777.
        frame.handlers().set(777, [&] { ++frameRuns; });
        FileEditor* editor = addEditor(frame, prompter, "route.m3d", false);
        editor->editControl().setPlainText("WP");
        editor->editControl().selectAll();
        frame.dispatchCommand(cm::kEditCut);  // handled by the edit control
        QCOMPARE(editor->editControl().toPlainText(), QString());
        // No handler below the frame knows 777, so the frame's handler runs.
        frame.dispatchCommand(777);  // nobody below handles it: the frame does
        QCOMPARE(frameRuns, 1);
        frame.dispatchCommand(4242);  // nobody does: ignored
    }

    // Minimised children of one deep folder show their files' names: their
    // captions are cut in front of the name, not at their end.
    void minimisedCaptionsKeepTheFilesName()
    {
        ScriptedPrompter prompter;
        MdiFrame frame("frame");
        frame.resize(800, 600);
        frame.show();
        const QString folder = QStringLiteral("a-rather-long-folder-name/that-goes-on-and-on/");
        const QStringList names = {"spin.m3d", "demo.m3d", "table.m3d"};
        QStringList shown;
        for (const QString& name : names) {
            // The qPrintable pointer lives until the end of this full expression, which covers the
            // call.
            FileEditor* editor = addEditor(frame, prompter, qPrintable(folder + name), false);
            // The newest subwindow is last, and it must wrap the editor just added.
            QMdiSubWindow* child = frame.childWindows().constLast();
            QCOMPARE(child->widget(), editor);
            child->showMinimized();
            TextRecorder recorder;
            // Rendering the minimised child records each caption text that its style draws.
            child->render(&recorder);
            // The style may draw the caption more than once (a shadow).
            QVERIFY(!recorder.texts.isEmpty());
            // Every recorded text equals the first one.
            QCOMPARE(recorder.texts.count(recorder.texts.constFirst()), recorder.texts.size());
            shown << recorder.texts.constFirst();
        }
        for (qsizetype i = 0; i < names.size(); ++i) {
            // The caption ends with the file's name, holds the cut mark, and still starts with the
            // folder path's first two characters, so the cut falls in the middle.
            QVERIFY2(shown[i].endsWith("/" + names[i]), qPrintable(shown[i]));
            QVERIFY2(shown[i].contains(kCutMark), qPrintable(shown[i]));
            QVERIFY2(shown[i].startsWith(m_dir.path().left(2)), qPrintable(shown[i]));
        }
    }

    // A resource dialog opens at its place counted from the owner's client
    // area, below the menu bar, in dialog units.
    void resourceDialogOpensAtItsPlaceOverTheOwnersClient()
    {
        QMainWindow owner;
        owner.setCentralWidget(new QWidget);
        owner.menuBar()->addMenu(QStringLiteral("&Menu"));
        owner.setGeometry(200, 150, 400, 300);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        // One default button at 6, 70, 109 by 12. The resource places the dialog at 59, 60 with a
        // size of 121 by 88, in dialog units.
        static constexpr DialogControl kControls[] = {{ControlKind::DefaultButton, 1, "O&k", 6, 70, 109, 12}};
        const DialogResource resource{"ABOUT", "About", 59, 60, 121, 88, kControls};
        ResourceDialog dialog(resource, {}, &owner);
        // The units as the dialog measured them, from its own size.
        int across = 0;
        int down = 0;
        // Finds the horizontal unit that turns 121 quarter-units into the width and the vertical
        // unit that turns 88 eighth-units into the height.
        for (int unit = 1; unit < 64; ++unit) {
            if (121 * unit / 4 == dialog.width()) across = unit;
            if (88 * unit / 8 == dialog.height()) down = unit;
        }
        QVERIFY(across > 0 && down > 0);
        const QPoint client = owner.centralWidget()->mapToGlobal(QPoint(0, 0));
        QVERIFY(client.y() > owner.mapToGlobal(QPoint(0, 0)).y());  // below the menu bar
        // The place uses the same units: 59 quarters across and 60 eighths down from the client's
        // top left.
        QCOMPARE(dialog.pos(), client + QPoint(59 * across / 4, 60 * down / 8));
        // The dialog offers no minimise or maximise button.
        QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    }

    void layoutGivesTheMdiClientTheRestLessTheStatusStrip()
    {
        MdiFrame frame("frame");
        frame.show();
        auto* strip = new TopStrip(&frame.clientArea());
        auto* status = new QWidget(&frame.clientArea());
        // The strip is both the child and its layout participant.
        frame.addLayoutChild(strip, strip);
        frame.setStatusLine(status);
        frame.clientArea().resize(400, 300);
        frame.layoutClientArea();
        QCOMPARE(strip->geometry(), QRect(0, 0, 400, 30));
        // The client gets what is left: 300 less the 30-pixel strip and the 20-pixel status line,
        // which is 250.
        QCOMPARE(frame.client().geometry(), QRect(0, 30, 400, 300 - 30 - 20));
        // The status line is 20 high at the bottom and reaches one pixel past each side.
        QCOMPARE(status->geometry(), QRect(-1, 280, 402, 20));

        // Too low for the strip: the status line stays where it was.
        frame.clientArea().resize(400, 20);
        // Once the area is only 20 pixels high, the status line keeps its old geometry.
        QCOMPARE(status->geometry(), QRect(-1, 280, 402, 20));
    }
};

// Runs both test classes under one QApplication, since QTEST_MAIN serves only one class. It
// returns 1 if either class had a failure.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int failures = 0;
    {
        FileEditorTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        MdiFrameTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    return failures == 0 ? 0 : 1;
}

#include "owl_widget_test.moc"
