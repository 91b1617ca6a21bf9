// Object sources and object files on the real frame: the enabling rule by
// kind, Animate as Preview object, the preview beside the editor with the
// errors marked, Compile Objects writing beside the source, object files.
#include "ide/command_table.h"
#include "ide/frame_objects.h"
#include "ide/ormi_frame.h"
#include "support/scripted_prompter.h"

#include <QAction>
#include <QFile>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

using namespace orvex::ide;
using orvex::owl::ScriptedPrompter;

class FrameObjectsTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    ScriptedPrompter m_prompter;
    std::unique_ptr<OrmiFrame> m_frame;

    QString copySample(const char* name)
    {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        QFile::remove(path);
        QFile::copy(QStringLiteral(ORVEX_EXAMPLES "/") + QString::fromLatin1(name), path);
        return path;
    }
    bool enabled(int id) const { return m_frame->action(id)->isEnabled(); }
    FrameObjects& objects() { return m_frame->objects(); }
    static void waitForCompile(objects::ObjectPreview& preview, int count)
    {
        QTRY_VERIFY_WITH_TIMEOUT(preview.compileCount() >= count, 5000);
    }

private slots:
    void init()
    {
        m_prompter = ScriptedPrompter();
        FrameOptions options;
        options.workFolder = m_dir.path().toStdString();
        m_frame = std::make_unique<OrmiFrame>(m_prompter, std::move(options));
        m_frame->resize(800, 600);
        m_frame->show();
    }
    void cleanup()
    {
        m_frame.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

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
        QVERIFY(preview->isWindow());
        // It floats above the frame instead of falling behind it.
        QVERIFY(preview->windowHandle());
        QCOMPARE(preview->windowHandle()->transientParent(), m_frame->windowHandle());
        QCOMPARE(preview->windowType(), Qt::Dialog);
        waitForCompile(*preview, 1);
        QCOMPARE(preview->objectNames(), QStringList{QStringLiteral("CUBE")});
        // Animate again raises the same preview.
        m_frame->dispatchCommand(cmd::kAnimate);
        QCOMPARE(objects().previewOf(editor), preview);

        QTextCursor cursor = editor.editControl().document()->find(QStringLiteral("LINE 2 3"));
        cursor.insertText(QStringLiteral("LINE 2 Q"));
        waitForCompile(*preview, 2);
        QVERIFY(preview->isStale());
        QVERIFY(!editor.editControl().extraSelections().isEmpty());
        QTRY_VERIFY(!status.isEmpty());
        QCOMPARE(status.last().at(0).toString().section(QLatin1Char(':'), 0, 0),
                 QStringLiteral("line 15, column 11"));

        // The preview goes with its editor.
        QPointer<objects::ObjectPreview> gone(preview);
        editor.approveClose();
        editor.subWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(gone.isNull());
    }

    void compileObjectsWritesBesideTheSource()
    {
        m_frame->openDocument(copySample("table.3dd"));
        m_frame->dispatchCommand(cmd::kCompileObjects);
        const QString written = m_dir.filePath(QStringLiteral("TABLE.3ds"));
        QVERIFY(QFile::exists(written));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("LEG.3d2"))));  // NOGEN
        QCOMPARE(m_prompter.log.value(0),
                 QStringLiteral("message|Compile Objects|1 object files written:\n") + written);
    }

    void compileObjectsPointsAtTheError()
    {
        const QString path = m_dir.filePath(QStringLiteral("bad.3dd"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("SIMPLEOBJECT BAD +\n  POINT 1 0 0 0 +\n  LINE 1 x\n");
        out.close();
        m_frame->openDocument(path);
        m_frame->dispatchCommand(cmd::kCompileObjects);
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("BAD.3d2"))));
        QVERIFY(m_prompter.log.value(0).contains(QStringLiteral("3D point reference number expected, Aborting")));
        const QTextCursor caret = m_frame->activeEditor()->editControl().textCursor();
        QCOMPARE(caret.blockNumber(), 2);
        QCOMPARE(caret.positionInBlock(), 9);
    }

    void theDesktopKeepsObjectSourcesAsEditors()
    {
        m_frame->openDocument(copySample("spin.m3d"));
        m_frame->openDocument(copySample("cube.3dd"));
        m_frame->dispatchCommand(cmd::kSaveDesktop);
        QVERIFY(m_frame->closeChildren());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_frame->editors().isEmpty());

        m_frame->dispatchCommand(cmd::kRestoreDesktop);
        QVERIFY2(m_prompter.log.isEmpty(), qPrintable(m_prompter.log.join('\n')));
        const QList<ScriptEditor*> editors = m_frame->editors();
        QCOMPARE(editors.size(), 2);
        QVERIFY(!editors[0]->isObjectSource());
        QVERIFY(editors[1]->isObjectSource());
        m_frame->client().setActiveSubWindow(editors[1]->subWindow());
        QVERIFY(enabled(cmd::kCompileObjects) && !enabled(cmd::kGenerateDos));
        QCOMPARE(m_frame->action(cmd::kAnimate)->text(), QStringLiteral("&Preview object"));
    }

    void objectFilesOpenReadOnlyInAViewOfTheirOwn()
    {
        const QString path = m_dir.filePath(QStringLiteral("BAD.3D2"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(6, '\0'));  // a point count of 0
        out.close();
        m_frame->openDocument(path);
        QVERIFY(m_frame->editors().isEmpty());
        auto* view = m_frame->findChild<objects::ObjectPreview*>();
        QVERIFY(view);
        QCOMPARE(view->statusText(),
                 QStringLiteral("BAD.3D2: the library refuses it (code 13): it gives 0 points, and an object has 1 to 255"));
    }
};

QTEST_MAIN(FrameObjectsTest)
#include "frame_objects_test.moc"
