// The IDE's frame and script editors on Qt's offscreen platform, with every
// prompt answered by a scripted prompter.
#include "ide/about_box.h"
#include "ide/command_table.h"
#include "ide/help_window.h"
#include "ide/ormi_frame.h"
#include "ide/script_editor.h"
#include "platform/owl/bitmap_button.h"
#include "support/frame_fixture.h"
#include "support/scripted_prompter.h"

#include <QAction>
#include <QColorDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QtTest>

using namespace orvex::ide;
using orvex::owl::Answer;
using orvex::owl::ScriptedPrompter;
using orvex::owl::SearchRecord;
namespace cm = orvex::owl::cm;

// Frame options with only the help folder set and every other option left at its default.
FrameOptions helpIn(const QString& folder)
{
    FrameOptions options;
    options.helpFolder = folder;
    return options;
}

// The frame tests run on a frame that init shows with the test help folder and cleanup ends.
// contents reads a file for comparison, and closeEditor closes an editor's sub-window and settles,
// so deferred deletion has happened before the next check.
class FrameTest : public QObject, public orvex::test::FrameFixture {
    Q_OBJECT

    static QByteArray contents(const QString& path)
    {
        QFile in(path);
        // The marker returned on a failed read compares unequal to any expected text, including an
        // empty file, so a missing file cannot pass as empty.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<unreadable>");
    }
    void closeEditor(ScriptEditor* editor)
    {
        editor->subWindow()->close();
        // settle processes the events from the close, so counts and editor lists read afterwards
        // already leave the editor out.
        settle();
    }

private slots:
    void init()
    {
        beginTest();
        showFrame(helpIn(QStringLiteral(ORMI_TEST_HELP_DIR)));
    }
    void cleanup() { endTest(); }

    void startsWithCaptionChecksAndGreyedEditorCommands()
    {
        QCOMPARE(m_frame->windowTitle(), QStringLiteral("Ormi - M3D Translator"));
        // With no editor open, each command is enabled exactly when its enabling is Always; the
        // command id is printed on failure.
        for (const Command& command : commands()) {
            const QByteArray where = QByteArray::number(command.id);
            QVERIFY2(enabled(command.id) == (command.enabling == Enabling::Always), where.constData());
        }
        QVERIFY(checked(cmd::kHorizontalToolbar));
        QVERIFY(!checked(cmd::kRightVerticalToolbar));
        QVERIFY(!checked(cmd::kLeftVerticalToolbar));
        QVERIFY(checked(cmd::kBackgroundBmp));
        QVERIFY(m_frame->backgroundShown());
        const QList<QAction*> bar = m_frame->menuBar()->actions();
        // The Window menu sits at kWindowPopupPosition and Animate at index 5 of the menu bar.
        QCOMPARE(bar.value(kWindowPopupPosition)->text(), QStringLiteral("&Window"));
        QCOMPARE(bar.value(5)->text(), QStringLiteral("&Animate"));
        // The text after the tab shows the accelerator, Alt+BkSp, which
        // deleteKeyDeletesOnlyTheSelection also uses for Undo.
        QCOMPARE(m_frame->action(cm::kEditUndo)->text(), QStringLiteral("&Undo\tAlt+BkSp"));
    }

    void enablingRuleFollowsTheEditorCount()
    {
        QString toolbarLog;
        int counted = -1;
        // Animate's changes are logged as "+" or "-". The expected "+-" means it is turned on once
        // at the first editor and off once after the last, with no repeated notice for the second
        // editor or the first close.
        m_frame->enablingRule().addObserver([&](int id, bool on) {
            if (id == cmd::kAnimate) toolbarLog += on ? "+" : "-";
        });
        m_frame->enablingRule().addCountObserver([&](int count) { counted = count; });
        const std::vector<int> editorIds = editorCommandIds();
        // Script editors only: the commands for object sources stay greyed.
        auto allEditorCommands = [&](bool on) {
            return std::all_of(editorIds.begin(), editorIds.end(), [&](int id) {
                // Commands meant only for object sources must stay greyed even while script
                // editors are open.
                return enabled(id) == (on && documentsOf(id) != Documents::ObjectSources);
            });
        };

        ScriptEditor* first = m_frame->newEditor({});
        QVERIFY(allEditorCommands(true));
        ScriptEditor* second = m_frame->newEditor({});
        QVERIFY(allEditorCommands(true));
        QCOMPARE(counted, 2);
        closeEditor(first);
        QVERIFY(allEditorCommands(true));
        closeEditor(second);
        QVERIFY(allEditorCommands(false));
        QCOMPARE(counted, 0);
        QCOMPARE(toolbarLog, QStringLiteral("+-"));
        QVERIFY(enabled(cm::kFileNew));
        // Both observers capture `toolbarLog` and `counted` by reference, and these die when this
        // slot returns.
        m_frame.reset();  // the observers refer to this test's locals
    }

    void placementInForceChangesNoCheckMark()
    {
        // Choosing the placement already in force leaves the check mark where it was instead of
        // toggling it off.
        m_frame->dispatchCommand(cmd::kHorizontalToolbar);
        QVERIFY(checked(cmd::kHorizontalToolbar));
        QVERIFY(!checked(cmd::kRightVerticalToolbar));
        QVERIFY(!checked(cmd::kLeftVerticalToolbar));
        // Placing the toolbar in code moves the check mark to the new placement, clearing the old
        // one.
        m_frame->checkToolbarPlacement(cmd::kLeftVerticalToolbar);
        QVERIFY(!checked(cmd::kHorizontalToolbar));
        QVERIFY(checked(cmd::kLeftVerticalToolbar));
    }

    void backgroundTwiceReturnsToThePicture()
    {
        QPixmap red(8, 8);
        red.fill(Qt::red);
        m_frame->client().setBackgroundPicture(red);
        auto centre = [&] {
            QWidget* viewport = m_frame->client().viewport();
            // The centre pixel of the client's viewport tells the picture (red) from the plain
            // background.
            return viewport->grab().toImage().pixelColor(viewport->width() / 2, viewport->height() / 2);
        };
        QCOMPARE(centre(), QColor(Qt::red));
        m_frame->dispatchCommand(cmd::kBackgroundBmp);
        QVERIFY(!checked(cmd::kBackgroundBmp));
        QVERIFY(centre() != QColor(Qt::red));
        m_frame->dispatchCommand(cmd::kBackgroundBmp);
        QVERIFY(checked(cmd::kBackgroundBmp));
        QCOMPARE(centre(), QColor(Qt::red));
    }

    void deleteKeyDeletesOnlyTheSelection()
    {
        ScriptEditor* editor = m_frame->newEditor(script("del.m3d", "WP BP\n"));
        QPlainTextEdit& edit = editor->editControl();
        edit.moveCursor(QTextCursor::Start);
        // With no selection, Delete at the start of the text removes nothing.
        QTest::keyClick(&edit, Qt::Key_Delete);
        QCOMPARE(edit.toPlainText(), QStringLiteral("WP BP\n"));
        QTextCursor cursor = edit.textCursor();
        // Moving to position 2 while keeping the anchor at 0 selects "WP", so Delete leaves "
        // BP\n".
        cursor.setPosition(2, QTextCursor::KeepAnchor);
        edit.setTextCursor(cursor);
        QTest::keyClick(&edit, Qt::Key_Delete);
        QCOMPARE(edit.toPlainText(), QStringLiteral(" BP\n"));
        // Alt+Backspace is Undo, and it restores the selection that was deleted in one step.
        QTest::keyClick(&edit, Qt::Key_Backspace, Qt::AltModifier);  // Undo
        QCOMPARE(edit.toPlainText(), QStringLiteral("WP BP\n"));
    }

    void newEditorIsUntitledInCourierNewBlackOnWhite()
    {
        ScriptEditor* editor = m_frame->newEditor({});
        QCOMPARE(editor->caption(), QStringLiteral("(Untitled)"));
        QCOMPARE(editor->scriptName(), QStringLiteral("Untitled"));
        QCOMPARE(editor->logicalFont().family(), QStringLiteral("Courier New"));
        QCOMPARE(editor->logicalFont().pointSize(), 12);
        QCOMPARE(editor->editControl().font().pointSize(), 12);
        const QPalette palette = editor->editControl().palette();
        QCOMPARE(palette.color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(palette.color(QPalette::Base), QColor(Qt::white));
    }

    void titleMarksUnsavedChangesAndMarginWidensWithTheFont()
    {
        const QString path = script("mark.m3d", "P\n");
        ScriptEditor* editor = m_frame->newEditor(path);
        // The window shows "[*]" as "*" while the text is changed, as nothing otherwise.
        QCOMPARE(editor->subWindow()->windowTitle(), path + "[*]");
        QVERIFY(!editor->subWindow()->isWindowModified());
        editor->insertText("W");
        QVERIFY(editor->subWindow()->isWindowModified());
        m_frame->dispatchCommand(cm::kFileSave);
        QVERIFY(!editor->subWindow()->isWindowModified());

        QPlainTextEdit& edit = editor->editControl();
        const int narrow = edit.viewport()->geometry().left();
        // A left edge above 0 is the room that the line-number margin takes.
        QVERIFY(narrow > 0);  // the margin of line numbers
        // A 30-point font needs wider digits, so the margin, and with it the viewport's left edge,
        // must move right.
        editor->setEditorFont(QFont(QStringLiteral("DejaVu Sans Mono"), 30), Qt::black);
        QVERIFY(edit.viewport()->geometry().left() > narrow);
    }

    void editorsKeepSeparateFontsAndColours()
    {
        ScriptEditor* first = m_frame->newEditor({});
        ScriptEditor* second = m_frame->newEditor({});
        QFont big(QStringLiteral("DejaVu Sans Mono"), 20);
        // The prompter hands out its queued answers in order, one each to the font dialog and the
        // colour dialog dispatched below.
        m_prompter.fonts = {big};
        m_prompter.colours = {QColor(Qt::darkGreen)};
        m_frame->client().setActiveSubWindow(second->subWindow());
        m_frame->dispatchCommand(cmd::kEditorFont);
        m_frame->dispatchCommand(cmd::kTextColor);
        QCOMPARE(second->editControl().font().pointSize(), 20);
        QCOMPARE(second->textColour(), QColor(Qt::darkGreen));
        QCOMPARE(second->editControl().palette().color(QPalette::Text), QColor(Qt::darkGreen));
        QCOMPARE(first->editControl().font().pointSize(), 12);
        QCOMPARE(first->textColour(), QColor(Qt::black));
        QCOMPARE(first->editControl().palette().color(QPalette::Text), QColor(Qt::black));
    }

    void fontDialogStartsOnAnInstalledFace()
    {
        ScriptEditor* editor = m_frame->newEditor({});
        // No font is queued, so the dialog is answered as cancelled, but it still logs the family
        // it started on.
        m_frame->dispatchCommand(cmd::kEditorFont);  // cancelled
        QCOMPARE(m_prompter.log.size(), 1);
        // section('|', 1) keeps everything after the first bar, which is the family the dialog
        // started on.
        const QString family = m_prompter.log.first().section('|', 1);
        QVERIFY2(QFontDatabase::hasFamily(family), qPrintable(family));
        QCOMPARE(family, QFontInfo(editor->editControl().font()).family());
        // The dialog starts on the installed face the control actually uses, while the editor's
        // logical font stays Courier New.
        QCOMPARE(editor->logicalFont().family(), QStringLiteral("Courier New"));
    }

    void colourDialogStartsOnBlackAfterTheTextColourChanged()
    {
        ScriptEditor* editor = m_frame->newEditor({});
        // std::nullopt is the cancelled answer to the second colour dialog.
        m_prompter.colours = {QColor(Qt::red), std::nullopt};
        m_frame->dispatchCommand(cmd::kTextColor);
        QCOMPARE(editor->textColour(), QColor(Qt::red));
        m_frame->dispatchCommand(cmd::kTextColor);  // cancelled
        // Both dialogs started on black, even the second one after red had been chosen.
        QCOMPARE(m_prompter.log, (QStringList{"colour|#000000", "colour|#000000"}));
        QCOMPARE(editor->textColour(), QColor(Qt::red));
    }

    void customColoursStartAsBlues()
    {
        ScriptEditor::startCustomColours();
        // The three entries checked, 0, 1 and 15, have blue 0, 16 and 240, which is 16 times their
        // index.
        QCOMPARE(QColorDialog::customColor(0), QColor(0, 0, 0));
        QCOMPARE(QColorDialog::customColor(1), QColor(0, 0, 16));
        QCOMPARE(QColorDialog::customColor(15), QColor(0, 0, 240));
    }

    void exitAsksEveryChangedEditorAndARefusalKeepsAll()
    {
        const QString a = script("a.m3d", "P\n");
        const QString b = script("b.m3d", "P\n");
        m_frame->newEditor(a)->insertText("W");
        m_frame->newEditor(b)->insertText("B");
        m_frame->newEditor({});
        // Yes saves a.m3d, and Cancel on b.m3d stops the exit. The untitled editor is unchanged,
        // so it is never asked about.
        m_prompter.answers = {Answer::Yes, Answer::Cancel};
        m_frame->dispatchCommand(cm::kExit);
        settle();
        QVERIFY(m_frame->isVisible());
        QCOMPARE(m_frame->editors().size(), 3);
        QCOMPARE(m_prompter.log,
                 (QStringList{QStringLiteral("question|File Changed|File \"%1\" has changed.  Save?").arg(a),
                              QStringLiteral("question|File Changed|File \"%1\" has changed.  Save?").arg(b)}));
        QCOMPARE(contents(a), QByteArray("WP\n"));  // Yes saved before the refusal

        m_prompter.log.clear();
        // a.m3d was saved, so only b.m3d is asked about; No discards its change and lets the exit
        // finish.
        m_prompter.answers = {Answer::No};
        m_frame->dispatchCommand(cm::kExit);
        settle();
        QVERIFY(!m_frame->isVisible());
        QCOMPARE(m_frame->editors().size(), 0);
        QCOMPARE(m_frame->enablingRule().editorCount(), 0);
        QCOMPARE(contents(b), QByteArray("P\n"));
    }

    void saveOfUnchangedTextWritesNothing()
    {
        const QString path = script("same.m3d", "P\n");
        m_frame->newEditor(path);
        // The file is rewritten behind the editor's back, so a save that wrote anything would
        // overwrite "written meanwhile".
        script("same.m3d", "written meanwhile\n");
        m_frame->dispatchCommand(cm::kFileSave);
        QCOMPARE(contents(path), QByteArray("written meanwhile\n"));
        QVERIFY(m_prompter.log.isEmpty());
    }

    void unreadableFileOpensAnEmptyEditorWithItsName()
    {
        const QString missing = path("missing.m3d");
        m_prompter.fileNames = {missing};
        m_frame->dispatchCommand(cm::kFileOpen);
        // The first log entry is the Open dialog with its file patterns; the following lines check
        // the editor made for the missing name.
        QCOMPARE(m_prompter.log.value(0), QStringLiteral("open|*.M3D *.3DD *.3D2 *.3DS"));
        QCOMPARE(m_frame->editors().size(), 1);
        ScriptEditor* editor = m_frame->editors().first();
        QCOMPARE(editor->windowTitle().remove("[*]"), missing);
        QCOMPARE(editor->scriptName(), missing);
        // A missing file gives an editor with a single empty line under its full path.
        QCOMPARE(editor->lineCount(), 1);
        QCOMPARE(editor->line(0), QString());
    }

    void openCancelledChangesNothing()
    {
        // No file name is queued, so the Open dialog is answered as cancelled.
        m_frame->dispatchCommand(cm::kFileOpen);
        QCOMPARE(m_frame->editors().size(), 0);
    }

    void findOfMissingTextSaysNotFound()
    {
        m_frame->newEditor(script("f.m3d", "E1 lcube\n"));
        m_prompter.searches = {SearchRecord{QStringLiteral("rX"), {}}};
        m_frame->dispatchCommand(cm::kEditFind);
        QCOMPARE(m_prompter.log.last(), QStringLiteral("message|Find error|\"rX\" not found."));
    }

    void replaceAllThroughTheMenu()
    {
        ScriptEditor* editor = m_frame->newEditor(script("r.m3d", "rX10 WP\nrX10 BP\n"));
        m_prompter.searches = {SearchRecord{QStringLiteral("rX10"), QStringLiteral("rY5"), false, true, false}};
        m_frame->dispatchCommand(cm::kEditReplace);
        // Both occurrences are replaced in a single command, and the editor is then marked as
        // changed.
        QCOMPARE(editor->editControl().toPlainText(), QStringLiteral("rY5 WP\nrY5 BP\n"));
        QVERIFY(editor->isChanged());
    }

    // The editor that has the command says so; the frame, which wired the
    // signal, carries the command out on that editor.
    void scriptCommandsGoToTheActiveEditor()
    {
        ScriptEditor* first = m_frame->newEditor({});
        ScriptEditor* second = m_frame->newEditor(script("s.m3d", "WP\n"));
        QSignalSpy firstHeard(first, &ScriptEditor::scriptCommand);
        QSignalSpy secondHeard(second, &ScriptEditor::scriptCommand);
        m_frame->client().setActiveSubWindow(first->subWindow());
        // The first editor is sent one Animate and the second two, so each spy shows exactly the
        // commands its own editor received.
        m_frame->dispatchCommand(cmd::kAnimate);
        m_frame->client().setActiveSubWindow(second->subWindow());
        m_frame->dispatchCommand(cmd::kAnimate);
        m_frame->dispatchCommand(cmd::kAnimate);
        QCOMPARE(firstHeard.size(), 1);
        QCOMPARE(secondHeard.size(), 2);
        QCOMPARE(firstHeard.front().front().toInt(), cmd::kAnimate);
        // Each Animate leaves one more window named Ormi_ANIMATE under the editor that received
        // it.
        QCOMPARE(first->findChildren<QWidget*>(QStringLiteral("Ormi_ANIMATE")).size(), 1);
        QCOMPARE(second->findChildren<QWidget*>(QStringLiteral("Ormi_ANIMATE")).size(), 2);
    }

    // What goes with an editor goes while its text is still there.
    void anEditorSaysClosingWithItsTextStillThere()
    {
        ScriptEditor* editor = m_frame->newEditor(script("c.m3d", "E1 lcube\n"));
        m_frame->dispatchCommand(cmd::kAnimate);
        QPointer<QWidget> window = editor->findChild<QWidget*>(QStringLiteral("Ormi_ANIMATE"));
        QVERIFY(window);
        QString seen;
        // The handler reads the text during closing, so it sees "E1 lcube\n" only if the signal
        // comes before the text is torn down.
        connect(editor, &ScriptEditor::closing, this, [&] { seen = editor->editControl().toPlainText(); });
        closeEditor(editor);
        QCOMPARE(seen, QStringLiteral("E1 lcube\n"));
        // The animation window is deleted together with its editor.
        QVERIFY(!window);
        QCOMPARE(m_frame->enablingRule().editorCount(), 0);
    }

    // Cascade leaves every editor a usable size: each a caption's height
    // below and right of the one before, as large as the client less the
    // offsets of its run, the active one on top.
    void cascadeGivesEveryEditorARoom()
    {
        for (int count : {1, 3, 12}) {
            const QByteArray where = QByteArray::number(count) + " editors";
            // Each round starts from no editors, so the counts 1, 3 and 12 are exact.
            QVERIFY(m_frame->closeChildren());
            settle();
            for (int n = 0; n < count; ++n) m_frame->newEditor({});
            ScriptEditor* active = m_frame->activeEditor();
            m_frame->dispatchCommand(cm::kCascadeChildren);
            const QSize client = m_frame->client().viewport()->size();
            const QList<QMdiSubWindow*> stack = m_frame->client().subWindowList(QMdiArea::StackingOrder);
            QCOMPARE(stack.size(), count);
            // In stacking order the last window is on top, and it must be the editor that was
            // active before the cascade.
            QCOMPARE(stack.last(), active->subWindow());
            for (QMdiSubWindow* child : stack) {
                QVERIFY2(child->width() >= client.width() / 2, where.constData());
                QVERIFY2(child->height() >= client.height() / 2, where.constData());
                QVERIFY2(QRect(QPoint(0, 0), client).contains(child->geometry()), where.constData());
                // Every window has the size of the bottom one, so the cascade gives all of them
                // one size.
                QCOMPARE(child->size(), stack.front()->size());
            }
            if (count > 1) {
                const int step = stack[1]->y() - stack[0]->y();
                // The offset between the first two windows lies between 18 and 40 pixels and is
                // the same across as down.
                QVERIFY2(step >= 18 && step <= 40, where.constData());
                QCOMPARE(stack[1]->x() - stack[0]->x(), step);
            } else {
                // A single editor fills the whole client, since it has no offsets to leave room
                // for.
                QCOMPARE(stack.front()->geometry(), QRect(QPoint(0, 0), client));
            }
        }
    }

    void windowMenuListsTheEditors()
    {
        m_frame->newEditor(script("one.m3d", ""));
        m_frame->newEditor({});
        QMenu* window = m_frame->menuBar()->actions().value(kWindowPopupPosition)->menu();
        QVERIFY(window);
        // The menu fills its editor entries on aboutToShow, so the signal is emitted by hand
        // without opening the menu.
        emit window->aboutToShow();
        QStringList texts;
        for (QAction* action : window->actions()) texts << action->text();
        QVERIFY(texts.contains(QStringLiteral("&1 %1").arg(path("one.m3d"))));
        QVERIFY(texts.contains(QStringLiteral("&2 (Untitled)")));
    }

    // Entries past the ninth have no digit to choose them by, and a long
    // name is cut in its middle: two files of one name in two deep folders
    // keep their names and their different starts.
    void windowListNumbersNineAndCutsNamesInTheMiddle()
    {
        // The path is deep enough that both full names must be cut, and the two differ only in
        // "left" and "right" near the start.
        const QString deep = QStringLiteral("/a-rather-long-folder-name/that-goes-on/and-on-and-on/further-down/");
        QVERIFY(QDir(folderPath()).mkpath(QStringLiteral("left") + deep));
        QVERIFY(QDir(folderPath()).mkpath(QStringLiteral("right") + deep));
        const QString left = script(qPrintable(QStringLiteral("left") + deep + "same.m3d"), "");
        const QString right = script(qPrintable(QStringLiteral("right") + deep + "same.m3d"), "");
        m_frame->openEditor(left);
        m_frame->openEditor(right);
        for (int n = 0; n < 10; ++n) m_frame->newEditor({});
        QMenu* window = m_frame->menuBar()->actions().value(kWindowPopupPosition)->menu();
        emit window->aboutToShow();
        QStringList entries;
        for (QAction* action : window->actions()) {
            // Editor entries are the checkable actions; the separators and the menu's other
            // commands are left out.
            if (!action->isSeparator() && action->isCheckable()) entries << action->text();
        }
        QCOMPARE(entries.size(), 12);
        QVERIFY(entries[0].startsWith("&1 ") && entries[0].endsWith("same.m3d"));
        QVERIFY(entries[1].startsWith("&2 ") && entries[1].endsWith("same.m3d"));
        QVERIFY(entries[0] != entries[1]);
        QVERIFY(entries[8].startsWith("&9 "));
        // From the tenth entry on there is no "&" digit, just the number and the name.
        QCOMPARE(entries[9], QStringLiteral("10 (Untitled)"));
        QCOMPARE(entries[11], QStringLiteral("12 (Untitled)"));
    }

    // Open on a file that is open already goes to its editor; a folder is
    // refused; a missing name is a new file of that name.
    void openingFilesFoldersAndNewNames()
    {
        const QString name = script("open.m3d", "WP\n");
        ScriptEditor* first = m_frame->openEditor(name);
        m_frame->newEditor({});
        // The same file reached by another spelling of its path, with "/./", finds the existing
        // editor and activates it.
        QCOMPARE(m_frame->openEditor(folderPath() + "/./open.m3d"), first);
        QCOMPARE(m_frame->editors().size(), 2);
        QCOMPARE(m_frame->activeEditor(), first);

        // The folder is refused with a File error box, and the editor count stays at 2.
        QVERIFY(!m_frame->openEditor(folderPath()));
        QCOMPARE(m_frame->editors().size(), 2);
        QVERIFY(m_prompter.log.last().startsWith("message|File error|"));
        QVERIFY(m_prompter.log.last().contains("is a folder"));

        const QString missing = path("not-yet.m3d");
        ScriptEditor* made = m_frame->openEditor(missing);
        QVERIFY(made);
        QCOMPARE(made->fileName(), missing);
        QVERIFY(made->editControl().toPlainText().isEmpty());
        // The new name opens an empty editor but does not create the file on disk.
        QVERIFY(!QFileInfo::exists(missing));
    }

    void aboutBoxShowsVersionPictureButtonAndOk()
    {
        AboutBox about(m_frame.get());
        QCOMPARE(about.windowTitle(), QStringLiteral("About Ormi"));
        QStringList texts;
        for (QLabel* label : about.findChildren<QLabel*>()) texts << label->text();
        QVERIFY(texts.join(' ').contains("Version 2.5"));
        auto* picture = about.findChild<orvex::owl::BitmapButton*>();
        QVERIFY(picture);
        QCOMPARE(picture->id(), 111);
        QCOMPARE(picture->size(), QSize(67, 77));
        QPushButton* ok = nullptr;
        for (QPushButton* button : about.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("O&k")) ok = button;
        QVERIFY(ok);
        about.show();
        // Centred over the frame, as large as its contents ask and no larger.
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // The box is exactly its size hint, and its centre lies within 2 pixels (Manhattan
        // distance) of the frame's centre.
        QCOMPARE(about.size(), about.sizeHint());
        const QPoint centre = about.frameGeometry().center();
        QVERIFY2((centre - m_frame->frameGeometry().center()).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
        ok->click();
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }

    void missingHelpGivesAMessage()
    {
        ScriptedPrompter prompter;
        // This frame has its own prompter, so the fixture's log is untouched and the counts here
        // start from zero.
        OrmiFrame frame(prompter, helpIn(path("no-help-here")));
        frame.dispatchCommand(cmd::kHelpContents);
        frame.dispatchCommand(cmd::kUsingHelp);
        QCOMPARE(prompter.log.size(), 2);
        QVERIFY(prompter.log.value(0).startsWith("message|Ormi Help|The help file"));
        QVERIFY(prompter.log.value(1).contains("using-help.md"));
        // Without the help files both commands give a box, and no help window is made.
        QVERIFY(!frame.helpWindow());
    }

    void helpContentsLeadsToPagesAndReportsMissingOnes()
    {
        m_frame->dispatchCommand(cmd::kHelpContents);
        HelpWindow* help = m_frame->helpWindow();
        QVERIFY(help);
        QVERIFY(help->browser().toPlainText().contains("Ormi help"));
        help->followLink(QUrl("using-help.md"));
        QVERIFY(help->browser().source().toLocalFile().endsWith("using-help.md"));
        help->followLink(QUrl("no-such-page.md"));
        // A link to a page that is not installed gives a box and leaves the browser on the page it
        // was showing.
        QCOMPARE(m_prompter.log.last(),
                 QStringLiteral("message|Ormi Help|The help page \"no-such-page.md\" is not installed."));
        QVERIFY(help->browser().source().toLocalFile().endsWith("using-help.md"));
    }

    // The help's entry for File Open names every kind of file the dialog
    // lists, so that a kind the frame learns to open is not left unsaid.
    void helpNamesEveryPatternTheOpenDialogOffers()
    {
        m_frame->dispatchCommand(cm::kFileOpen);
        QCOMPARE(m_prompter.log.size(), 1);
        // The log entry is "open|patterns": the text after the bar is split on spaces into the
        // patterns the dialog offers.
        const QStringList offered = m_prompter.log.first().section('|', 1).split(' ', Qt::SkipEmptyParts);
        QVERIFY(offered.size() > 1);
        QFile page(QStringLiteral(ORMI_TEST_HELP_DIR "/contents.md"));
        QVERIFY(page.open(QIODevice::ReadOnly | QIODevice::Text));
        QString row;
        for (const QString& line : QString::fromUtf8(page.readAll()).split('\n'))
            if (line.startsWith(QStringLiteral("| File | Open... |"))) row = line;
        QVERIFY(!row.isEmpty());
        for (const QString& pattern : offered)
            QVERIFY2(row.contains('`' + pattern + '`', Qt::CaseInsensitive), qPrintable(pattern + " is not named"));
    }

    void headingAnchorsAreSpelledAsTheDocumentsLinkThem()
    {
        const struct {
            const char* heading;
            const char* anchor;
        } kCases[] = {
            {"orn", "orn"},
            {"The screen: ORVEX_SCREEN", "the-screen-orvex_screen"},
            {"When a script goes wrong", "when-a-script-goes-wrong"},
            {"The command line of orn, ork and orx", "the-command-line-of-orn-ork-and-orx"},
            {"  Menus  ", "menus"},
        };
        // From these cases the anchor is the lower-cased heading with outer spaces trimmed, a
        // colon or comma dropped, spaces turned into hyphens and underscores kept: "The screen:
        // ORVEX_SCREEN" gives "the-screen-orvex_screen".
        for (const auto& c : kCases) QCOMPARE(headingAnchor(QString::fromUtf8(c.heading)), QString::fromUtf8(c.anchor));
    }

    // A link into the middle of another page opens that page at the heading,
    // and so do Back and Forward; the heading's text is unchanged.
    void linksToHeadingsScrollToThem()
    {
        m_frame->dispatchCommand(cmd::kHelpContents);
        HelpWindow* help = m_frame->helpWindow();
        QVERIFY(help);
        // A fixed size makes sure the page is tall enough to scroll, so the heading can be reached
        // only by scrolling.
        help->resize(600, 400);
        help->show();
        QScrollBar* scroll = help->browser().verticalScrollBar();
        help->followLink(QUrl("programs.md#the-screen-orvex_screen"));
        QVERIFY(help->browser().source().toLocalFile().endsWith("programs.md"));
        const int atHeading = scroll->value();
        QVERIFY(atHeading > 0);
        // The block at the top-left of the view must be the heading itself, not just some text
        // near it.
        const QTextCursor top = help->browser().cursorForPosition(QPoint(4, 4));
        QVERIFY2(top.block().text().startsWith("The screen"), qPrintable(top.block().text()));
        // An anchor on the same page scrolls to a heading above "The screen" that is still below
        // the top of the page.
        help->followLink(QUrl("#orn"));
        QVERIFY(scroll->value() < atHeading);
        QVERIFY(scroll->value() > 0);
        help->followLink(QUrl("contents.md"));
        QCOMPARE(scroll->value(), 0);
        // Going back restores programs.md scrolled down again, not at its top.
        help->browser().backward();
        QVERIFY(help->browser().source().toLocalFile().endsWith("programs.md"));
        QVERIFY(scroll->value() > 0);
    }
};

QTEST_MAIN(FrameTest)
#include "frame_test.moc"
