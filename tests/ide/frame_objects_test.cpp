// Object sources and object files on the real frame: the enabling rule by
// kind, Animate as Preview object, the preview beside the editor with the
// errors marked, Compile Objects writing beside the source, object files.
#include "ide/command_table.h"
#include "ide/frame_objects.h"
#include "ide/objects/object_source_highlighter.h"
#include "ide/ormi_frame.h"
#include "ide/script_highlighter.h"
#include "support/frame_fixture.h"

#include <QAction>
#include <QDir>
#include <QSyntaxHighlighter>
#include <QTextDocument>
#include <QFile>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

using namespace orvex::ide;

// Each slot runs on a frame that init shows in the fixture's working folder and cleanup ends, and
// the checks of `m_prompter.log.value(0)` rely on the log starting empty for each test. The
// helpers copy example sources into that folder, reach the frame's object part, and wait for
// compiles, which finish after the dispatched command has already returned.
class FrameObjectsTest : public QObject, public orvex::test::FrameFixture {
    Q_OBJECT

    QString copySample(const char* name)
    {
        const QString copy = path(QString::fromLatin1(name));
        // QFile::copy does not overwrite an existing file, so the old copy is removed first;
        // without this a second copy of the same sample would silently keep the earlier file.
        QFile::remove(copy);
        QFile::copy(QStringLiteral(ORVEX_EXAMPLES "/") + QString::fromLatin1(name), copy);
        return copy;
    }
    // All signal spies and preview lookups go through this one FrameObjects, which belongs to the
    // frame.
    FrameObjects& objects() { return m_frame->objects(); }
    static void waitForCompile(objects::ObjectPreview& preview, int count)
    {
        // The compile count is cumulative over the preview's life, so after an edit the caller
        // passes 2 to wait for the second compile rather than the first one again.
        QTRY_VERIFY_WITH_TIMEOUT(preview.compileCount() >= count, 5000);
    }

    /// Compile Objects runs on a worker: the command returns at once, and
    /// the result comes back to the frame's thread.
    void compileAndWait()
    {
        // The spy is made before the dispatch so that a compileEnded emitted while the command
        // runs is still counted.
        QSignalSpy ended(&objects(), &FrameObjects::compileEnded);
        m_frame->dispatchCommand(cmd::kCompileObjects);
        // Checked right after the dispatch: the work must have been handed off and still be
        // running, not done inside the command.
        QVERIFY(objects().isCompiling());
        // wait spins the event loop for up to 10 seconds, which lets the worker's result be
        // delivered on the frame's thread.
        QVERIFY(ended.wait(10000));
        QVERIFY(!objects().isCompiling());
    }

private slots:
    void init()
    {
        beginTest();
        showFrame(workingInFolder());
    }
    void cleanup() { endTest(); }

    // The Generate commands, Compile Objects and the Animate caption all follow the kind of the
    // active editor: script (.m3d) or object source (.3dd).
    void commandsFollowTheKindOfTheActiveEditor()
    {
        m_frame->openDocument(copySample("spin.m3d"));
        QVERIFY(enabled(cmd::kGenerateDos) && enabled(cmd::kGenerateWindows));
        QVERIFY(!enabled(cmd::kCompileObjects));
        QCOMPARE(m_frame->action(cmd::kAnimate)->text(), QStringLiteral("&Animate"));

        m_frame->openDocument(copySample("cube.3dd"));
        QVERIFY(m_frame->activeEditor()->isObjectSource());
        QVERIFY(!enabled(cmd::kGenerateDos) && !enabled(cmd::kGenerateWindows));
        QVERIFY(enabled(cmd::kCompileObjects));
        QCOMPARE(m_frame->action(cmd::kAnimate)->text(), QStringLiteral("&Preview object"));

        // Going back to spin.m3d by activation, not by opening, shows that the rule tracks the
        // active sub-window rather than the document opened last.
        m_frame->client().activatePreviousSubWindow();
        QVERIFY(!m_frame->activeEditor()->isObjectSource());
        QVERIFY(enabled(cmd::kGenerateDos) && !enabled(cmd::kCompileObjects));
    }

    void animatePreviewsAndMarksTheErrors()
    {
        m_frame->openDocument(copySample("cube.3dd"));
        ScriptEditor& editor = *m_frame->activeEditor();
        QSignalSpy status(&objects(), &FrameObjects::statusText);
        m_frame->dispatchCommand(cmd::kAnimate);
        objects::ObjectPreview* preview = objects().previewOf(editor);
        QVERIFY(preview);
        // The preview is a top-level dialog whose transient parent is the frame's window, which is
        // what keeps it above the frame.
        QVERIFY(preview->isWindow());
        // It floats above the frame instead of falling behind it.
        QVERIFY(preview->windowHandle());
        QCOMPARE(preview->windowHandle()->transientParent(), m_frame->windowHandle());
        QCOMPARE(preview->windowType(), Qt::Dialog);
        // The first compile is started by Animate alone; the object list is read only after it has
        // finished.
        waitForCompile(*preview, 1);
        QCOMPARE(preview->objectNames(), QStringList{QStringLiteral("CUBE")});
        // Animate again raises the same preview.
        m_frame->dispatchCommand(cmd::kAnimate);
        QCOMPARE(objects().previewOf(editor), preview);

        QTextCursor cursor = editor.editControl().document()->find(QStringLiteral("LINE 2 3"));
        cursor.insertText(QStringLiteral("LINE 2 Q"));
        waitForCompile(*preview, 2);
        // After the failed compile the preview reports itself stale, and the error is shown as an
        // extra selection in the editor.
        QVERIFY(preview->isStale());
        QVERIFY(!editor.editControl().extraSelections().isEmpty());
        QTRY_VERIFY(!status.isEmpty());
        // Only the text before the first colon, the location of the error, is compared, so the
        // wording of the message may change.
        QCOMPARE(status.last().at(0).toString().section(QLatin1Char(':'), 0, 0),
                 QStringLiteral("line 15, column 11"));

        // The preview goes with its editor.
        QPointer<objects::ObjectPreview> gone(preview);
        // approveClose comes before close, and settle lets the deferred deletion run; the QPointer
        // becomes null only once the preview has been deleted along with its editor.
        editor.approveClose();
        editor.subWindow()->close();
        settle();
        QVERIFY(gone.isNull());
    }

    void compileObjectsWritesBesideTheSource()
    {
        m_frame->openDocument(copySample("table.3dd"));
        compileAndWait();
        const QString written = path(QStringLiteral("TABLE.3ds"));
        QVERIFY(QFile::exists(written));
        // The source also defines LEG, but no LEG.3d2 is written beside it.
        QVERIFY(!QFile::exists(path(QStringLiteral("LEG.3d2"))));  // NOGEN
        // The exact message shows that a single file, TABLE.3ds, was reported, written beside the
        // source.
        QCOMPARE(m_prompter.log.value(0),
                 QStringLiteral("message|Compile Objects|1 object files written:\n") + written);
    }

    void compileObjectsPointsAtTheError()
    {
        const QString file = path(QStringLiteral("bad.3dd"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The third line gives "x" where a point number is expected, so the compile must stop
        // there without writing BAD.3d2.
        out.write("SIMPLEOBJECT BAD +\n  POINT 1 0 0 0 +\n  LINE 1 x\n");
        out.close();
        m_frame->openDocument(file);
        compileAndWait();
        QVERIFY(!QFile::exists(path(QStringLiteral("BAD.3d2"))));
        QVERIFY(m_prompter.log.value(0).contains(QStringLiteral("3D point reference number expected, Aborting")));
        const QTextCursor caret = m_frame->activeEditor()->editControl().textCursor();
        QCOMPARE(caret.blockNumber(), 2);
        QCOMPARE(caret.positionInBlock(), 9);
    }

    // A Compile Objects whose editor closes before its check ends writes nothing.
    void closingTheEditorCancelsACompileNotYetWriting()
    {
        QString source;
        // 3000 objects make the check long enough for the editor to be closed while it is still
        // running.
        for (int i = 0; i < 3000; ++i)
            source += QStringLiteral("SIMPLEOBJECT O%1 POINT 1 0 0 0 POINT 2 %1 1 1 LINE 1 2\n").arg(i);
        const QString file = path(QStringLiteral("many.3dd"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(source.toLatin1());
        out.close();
        m_frame->openDocument(file);
        ScriptEditor* editor = m_frame->activeEditor();
        QSignalSpy ended(&objects(), &FrameObjects::compileEnded);
        QSignalSpy status(&objects(), &FrameObjects::statusText);
        m_frame->dispatchCommand(cmd::kCompileObjects);
        // The editor is closed straight after the dispatch, while the worker may still be
        // checking.
        editor->approveClose();
        editor->subWindow()->close();
        settle();
        // compileEnded still arrives after the editor is gone, so this wait ends in either
        // outcome.
        QVERIFY(ended.wait(20000));
        // Either the check was stopped and nothing was written, or it had
        // ended and every file was written: never a part of them.
        const bool cancelled = status.last().at(0).toString().contains(QStringLiteral("cancelled"));
        // The files are counted on disk, so a partly written set (between 1 and 2999 files) fails
        // the comparison.
        const int written = QDir(folderPath()).entryList({QStringLiteral("O*.3d2")}).size();
        QCOMPARE(written, cancelled ? 0 : 3000);
    }

    // Save As to the other kind of file changes the editor's commands,
    // colours, palette and preview at once.
    void saveAsChangesTheKind()
    {
        m_frame->openDocument(copySample("spin.m3d"));
        ScriptEditor* editor = m_frame->activeEditor();
        // Finds the highlighter that is attached to a document; a highlighter object can be left
        // as a child with no document, and such a one must not count as the current colouring.
        const auto colouring = [editor] {
            for (QSyntaxHighlighter* found :
                 editor->editControl().document()->findChildren<QSyntaxHighlighter*>()) {
                if (found->document()) return found;
            }
            return static_cast<QSyntaxHighlighter*>(nullptr);
        };
        // The palette is taken to be any visible top-level child widget of the editor.
        const auto paletteShown = [editor] {
            for (QWidget* child : editor->findChildren<QWidget*>()) {
                if (child->isWindow() && child->isVisible()) return true;
            }
            return false;
        };
        QVERIFY(dynamic_cast<ScriptHighlighter*>(colouring()));
        QVERIFY(paletteShown());

        // The scripted prompter answers the Save As dialog with this name, and the .3dd suffix
        // turns the editor into an object source.
        m_prompter.fileNames = {path(QStringLiteral("spin.3dd"))};
        QVERIFY(editor->saveAs());
        QVERIFY(editor->isObjectSource());
        QCOMPARE(m_frame->action(cmd::kAnimate)->text(), QStringLiteral("&Preview object"));
        QVERIFY(enabled(cmd::kCompileObjects) && !enabled(cmd::kGenerateDos));
        QVERIFY(dynamic_cast<objects::ObjectSourceHighlighter*>(colouring()));
        QVERIFY(!paletteShown());
        m_frame->dispatchCommand(cmd::kAnimate);
        QPointer<objects::ObjectPreview> preview = objects().previewOf(*editor);
        QVERIFY(preview);

        // Saving back under an .m3d name must undo every change made above and also close the
        // preview that was opened for the object source.
        m_prompter.fileNames = {path(QStringLiteral("spin2.m3d"))};
        QVERIFY(editor->saveAs());
        QCOMPARE(m_frame->action(cmd::kAnimate)->text(), QStringLiteral("&Animate"));
        QVERIFY(enabled(cmd::kGenerateDos) && !enabled(cmd::kCompileObjects));
        QVERIFY(dynamic_cast<ScriptHighlighter*>(colouring()));
        QVERIFY(paletteShown());
        QVERIFY(preview.isNull());
    }

    // Picking another object in the preview puts its account in the status line.
    void pickingAnObjectTellsTheStatusLine()
    {
        m_frame->openDocument(copySample("table.3dd"));
        ScriptEditor& editor = *m_frame->activeEditor();
        m_frame->dispatchCommand(cmd::kAnimate);
        objects::ObjectPreview* preview = objects().previewOf(editor);
        QVERIFY(preview);
        waitForCompile(*preview, 1);
        // The spy is made only after the first compile, so the signals it records come from the
        // selections alone.
        QSignalSpy status(&objects(), &FrameObjects::statusText);
        preview->selectObject(QStringLiteral("LEG"));
        QVERIFY(!status.isEmpty());
        QVERIFY2(status.last().at(0).toString().startsWith(QStringLiteral("LEG: ")),
                 qPrintable(status.last().at(0).toString()));
        preview->selectObject(QStringLiteral("TOP"));
        // status.last() must change to the new object's account, not keep the one for LEG.
        QVERIFY(status.last().at(0).toString().startsWith(QStringLiteral("TOP: ")));
    }

    void theDesktopKeepsObjectSourcesAsEditors()
    {
        m_frame->openDocument(copySample("spin.m3d"));
        m_frame->openDocument(copySample("cube.3dd"));
        // The desktop is saved while both kinds of editor are open, then all are closed, so the
        // restore has to rebuild both of them from the file.
        m_frame->dispatchCommand(cmd::kSaveDesktop);
        QVERIFY(m_frame->closeChildren());
        settle();
        QVERIFY(m_frame->editors().isEmpty());

        m_frame->dispatchCommand(cmd::kRestoreDesktop);
        // Any box during the restore is printed in the failure message to show which file it was
        // about.
        QVERIFY2(m_prompter.log.isEmpty(), qPrintable(m_prompter.log.join('\n')));
        const QList<ScriptEditor*> editors = m_frame->editors();
        QCOMPARE(editors.size(), 2);
        QVERIFY(!editors[0]->isObjectSource());
        QVERIFY(editors[1]->isObjectSource());
        // The object source is activated by hand before its commands are checked against the
        // restored editor.
        m_frame->client().setActiveSubWindow(editors[1]->subWindow());
        QVERIFY(enabled(cmd::kCompileObjects) && !enabled(cmd::kGenerateDos));
        QCOMPARE(m_frame->action(cmd::kAnimate)->text(), QStringLiteral("&Preview object"));
    }

    void objectFilesOpenReadOnlyInAViewOfTheirOwn()
    {
        const QString file = path(QStringLiteral("BAD.3D2"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Six zero bytes form a file the library refuses, and the view must say why instead of
        // failing in silence.
        out.write(QByteArray(6, '\0'));  // a point count of 0
        out.close();
        m_frame->openDocument(file);
        // An object file gets no ScriptEditor; it opens in an ObjectPreview, found among the
        // frame's children.
        QVERIFY(m_frame->editors().isEmpty());
        auto* view = m_frame->findChild<objects::ObjectPreview*>();
        QVERIFY(view);
        QCOMPARE(view->statusText(),
                 QStringLiteral("BAD.3D2: the library refuses it (code 13): it gives 0 points, and an object has 1 to 255"));
    }
};

QTEST_MAIN(FrameObjectsTest)
#include "frame_objects_test.moc"
