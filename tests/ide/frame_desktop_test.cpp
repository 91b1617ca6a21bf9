// Save Desktop and Restore Desktop on the real frame, on Qt's offscreen
// platform with scripted prompts, in a folder of the test's own.
#include "ide/command_table.h"
#include "ide/desktop/desktop_codec.h"
#include "ide/frame_desktop.h"
#include "ide/frame_tools.h"
#include "ide/ormi_frame.h"
#include "ide/script_editor.h"
#include "support/frame_fixture.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QtTest>


using namespace orvex;
using namespace orvex::ide;
using orvex::owl::Answer;
namespace cm = orvex::owl::cm;
namespace fs = std::filesystem;

using test::readBytes;
using test::writeBytes;

// m_frame, m_folder, m_prompter and the helpers script, settle, checked and enabled are not
// defined here and come from test::FrameFixture.
class FrameDesktopTest : public QObject, public test::FrameFixture {
    Q_OBJECT

    FrameTools& tools() { return m_frame->tools(); }
    // The save command writes this file and restore reads it, as the existence check after saving
    // shows.
    fs::path desktopFile() const { return m_folder->path() / "OrmiMDI.DSK"; }
    // The sub-window's geometry is set after creation so that the saved and restored places are
    // known in advance.
    ScriptEditor* editorAt(const QString& file, const QRect& place)
    {
        ScriptEditor* editor = m_frame->newEditor(file);
        editor->subWindow()->setGeometry(place);
        return editor;
    }
    QStringList fileNames() const
    {
        QStringList names;
        // Bare file names are listed in the frame's editor order. An untitled editor gives an
        // empty string, which the unsaved-changes cases expect.
        for (ScriptEditor* editor : m_frame->editors()) names << QFileInfo(editor->fileName()).fileName();
        return names;
    }
    // Saves one unchanged editor's desktop with the toolbar on the left.
    void saveSmallDesktop()
    {
        // The left placement differs from the horizontal one a fresh frame starts with. That lets
        // a restore be told apart from no change.
        m_frame->dispatchCommand(cmd::kLeftVerticalToolbar);
        editorAt(script("first.m3d", "E1 lcube\n"), QRect(10, 20, 300, 200));
        m_frame->dispatchCommand(cmd::kSaveDesktop);
        QVERIFY(fs::exists(desktopFile()));
        // The editor is unchanged, so closing asks nothing. settle lets the close finish before
        // the caller goes on.
        QVERIFY(m_frame->closeChildren());
        settle();
    }

private slots:
    void init()
    {
        beginTest();
        // The frame is shown at 900 by 700, with the test's folder as the working directory.
        QVERIFY(showFrameExposed(workingInFolder(), {900, 700}));
    }
    void cleanup() { endTest(); }

    void exampleRoundTrip()
    {
        m_frame->dispatchCommand(cmd::kLeftVerticalToolbar);
        const QRect leftClient = m_frame->client().geometry();
        const QRect leftToolbar = tools().toolbarGeometry();
        editorAt(script("first.m3d", "E1 lcube\n"), QRect(10, 20, 300, 200));
        ScriptEditor* second = editorAt(script("second.m3d", "E1 lpyr\n"), QRect(40, 50, 320, 240));
        // The window is maximised after its geometry was set, so its normal place stays
        // 40,50,320,240.
        second->subWindow()->showMaximized();
        m_frame->dispatchCommand(cmd::kSaveDesktop);
        // Saving while no editor holds changes must not prompt.
        QVERIFY(m_prompter.log.isEmpty());

        // What was written: the toolbar first with every button enabled, then
        // the editors numbered bottom first, the maximised one by its normal place.
        Desktop stored;
        const ToolbarDescription descriptions[] = {ideToolbarDescription()};
        QCOMPARE(decodeDesktop(readBytes(desktopFile()), descriptions, stored), DesktopStatus::Ok);
        QVERIFY(stored.toolbar.has_value());
        QCOMPARE(stored.toolbarReference, 1);
        QCOMPARE(stored.toolbar->orientation, ToolbarOrientation::LeftVertical);
        QVERIFY(stored.toolbar->name == ToolbarName(std::string("Toolbar_1")));
        // All seven buttons are stored as enabled because editors were open at save time.
        QCOMPARE(stored.toolbar->buttonEnabled, std::vector<bool>(7, true));
        QCOMPARE(stored.editors.size(), std::size_t(2));
        // The maximised editor is stored with its normal rectangle plus a Maximised state, not its
        // maximised size.
        QCOMPARE(stored.editors[0].window, (WindowPart{10, 20, 300, 200, ShowState::Normal}));
        QCOMPARE(stored.editors[1].window, (WindowPart{40, 50, 320, 240, ShowState::Maximised}));
        QCOMPARE(stored.editors[0].creationOrder, 1);
        QCOMPARE(stored.editors[1].creationOrder, 2);
        QCOMPARE(stored.editorCount, 2);

        // Both the toolbar and the editors are changed away from the saved state, so the restore
        // has to bring both back.
        m_frame->dispatchCommand(cmd::kHorizontalToolbar);
        QVERIFY(m_frame->closeChildren());
        settle();
        QVERIFY(m_frame->editors().isEmpty());

        m_frame->dispatchCommand(cmd::kRestoreDesktop);
        QVERIFY2(m_prompter.log.isEmpty(), qPrintable(m_prompter.log.join('\n')));
        // The editors reopen from their files in creation order, first.m3d before second.m3d.
        QCOMPARE(fileNames(), (QStringList{"first.m3d", "second.m3d"}));
        const QList<ScriptEditor*> editors = m_frame->editors();
        QCOMPARE(editors[0]->editControl().toPlainText(), QStringLiteral("E1 lcube\n"));
        QCOMPARE(editors[1]->editControl().toPlainText(), QStringLiteral("E1 lpyr\n"));
        QCOMPARE(editors[0]->subWindow()->geometry(), QRect(10, 20, 300, 200));
        QVERIFY(editors[1]->subWindow()->isMaximized());
        // The editor opened last, the maximised one, ends up active.
        QCOMPARE(m_frame->activeEditor(), editors[1]);
        // Leaving maximised state shows that the stored normal rectangle was applied.
        editors[1]->subWindow()->showNormal();
        QCOMPARE(editors[1]->subWindow()->geometry(), QRect(40, 50, 320, 240));
        // Restored editors get their palettes like new ones.
        QVERIFY(tools().palette(*editors[0]) && tools().palette(*editors[1]));

        // The geometries taken before saving must come back exactly.
        QCOMPARE(tools().toolbarGeometry(), leftToolbar);
        QCOMPARE(m_frame->client().geometry(), leftClient);
        QVERIFY(checked(cmd::kLeftVerticalToolbar));
        QVERIFY(!checked(cmd::kHorizontalToolbar));
        QVERIFY(!checked(cmd::kRightVerticalToolbar));
        // The restore sets the rule's count directly to 2, so File Save is enabled without two
        // separate openings.
        QCOMPARE(m_frame->enablingRule().editorCount(), 2);
        QVERIFY(enabled(cm::kFileSave));

        // The rule keeps counting from there: closing both greys again.
        QVERIFY(m_frame->closeChildren());
        settle();
        QCOMPARE(m_frame->enablingRule().editorCount(), 0);
        QVERIFY(!enabled(cm::kFileSave));
    }

    // A vertical toolbar runs down to the bottom of the client area, and
    // the status line lies over its end: so it is after a restore too, whose
    // toolbar is made later than the status line.
    void restoredVerticalToolbarLiesUnderTheStatusLine()
    {
        // children() lists the bottom of the stack first. A status-line index higher than the
        // toolbar's therefore means the status line lies above it. The check is false if no
        // toolbar child exists.
        const auto statusAboveToolbar = [this] {
            const QObjectList siblings = m_frame->clientArea().children();  // bottom of the stack first
            // The toolbar's own type stays out of the desktop's tests.
            const auto toolbar = std::ranges::find_if(
                siblings, [](const QObject* child) { return child->inherits("orvex::ide::ToolbarWidget"); });
            return toolbar != siblings.end() && siblings.indexOf(tools().statusLine()) > toolbar - siblings.begin();
        };
        saveSmallDesktop();
        QVERIFY(statusAboveToolbar());
        const QRect status = tools().statusLine()->geometry();
        // The vertical toolbar overlaps the status line, which is why the stacking order is
        // visible at all.
        QVERIFY(tools().toolbarGeometry().intersects(status));

        m_frame->dispatchCommand(cmd::kRestoreDesktop);
        QVERIFY2(m_prompter.log.isEmpty(), qPrintable(m_prompter.log.join('\n')));
        QVERIFY(checked(cmd::kLeftVerticalToolbar));
        // The restore moves the toolbar but leaves the status line's geometry as it was.
        QCOMPARE(tools().statusLine()->geometry(), status);
        QVERIFY(statusAboveToolbar());
    }

    void restoreAsksAboutUnsavedChangesFirst()
    {
        saveSmallDesktop();
        const struct {
            const char* name;
            Answer answer;
            QStringList editorsAfter;
        } kCases[] = {
            {"cancel keeps the changed editor beside the restored one", Answer::Cancel, {"", "first.m3d"}},
            {"no closes it first", Answer::No, {"first.m3d"}},
        };
        for (const auto& c : kCases) {
            // Each round adds an untitled editor holding typed text, so the restore must ask
            // exactly one question before going on.
            ScriptEditor* changed = m_frame->newEditor({});
            changed->insertText("rX 5 P");
            m_prompter.log.clear();
            m_prompter.answers = {c.answer};
            m_frame->dispatchCommand(cmd::kRestoreDesktop);
            QVERIFY2(!m_prompter.log.isEmpty() && m_prompter.log.front().startsWith("question|"), c.name);
            QVERIFY2(m_prompter.log.size() == 1, qPrintable(m_prompter.log.join('\n')));
            // With Cancel, the changed editor stays and the restored file opens beside it. With
            // No, the changed editor is discarded before restoring.
            QVERIFY2(fileNames() == c.editorsAfter, c.name);
            QVERIFY2(m_frame->enablingRule().editorCount() == c.editorsAfter.size(), c.name);
            // Clearing the modified flags lets closeChildren close without prompting, which leaves
            // the next case a clean frame.
            for (ScriptEditor* editor : m_frame->editors()) editor->editControl().document()->setModified(false);
            QVERIFY(m_frame->closeChildren());
            settle();
        }
    }

    void damagedFilePutsTheOldToolbarBack()
    {
        saveSmallDesktop();
        const std::vector<std::uint8_t> good = readBytes(desktopFile());
        // A size above 30 keeps the byte patches at offsets 24 to 26 inside the file.
        QVERIFY(good.size() > 30);
        // Keeps only the first size bytes of the good file.
        const auto truncated = [&](std::size_t size) { return std::vector<std::uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(size)); };
        std::vector<std::uint8_t> badKind = good;
        badKind[26] = 0x99;  // the first record's kind code
        std::vector<std::uint8_t> hugeCount = good;
        hugeCount[24] = 0xFF;  // the list count
        hugeCount[25] = 0xFF;
        std::vector<std::uint8_t> trailing = good;
        trailing.push_back(0);
        const struct {
            const char* name;
            std::vector<std::uint8_t> bytes;
        } kCases[] = {
            {"signature only", truncated(24)},
            {"cut inside the toolbar", truncated(40)},
            {"cut before the editor count", truncated(good.size() - 1)},
            {"unknown kind code", badKind},
            {"list count beyond the file", hugeCount},
            {"a byte after the end", trailing},
        };
        // The saved desktop put the toolbar on the left. Switching to the right now shows whether
        // a failed restore rolls back to the placement current before the attempt.
        m_frame->dispatchCommand(cmd::kRightVerticalToolbar);
        const QRect client = m_frame->client().geometry();
        const QRect toolbar = tools().toolbarGeometry();
        for (const auto& c : kCases) {
            writeBytes(desktopFile(), c.bytes);
            // Each round opens an editor first. The asserts show it is closed even though the read
            // then fails.
            m_frame->newEditor(script("open.m3d", "E1 lcube\n"));
            m_prompter.log.clear();
            m_frame->dispatchCommand(cmd::kRestoreDesktop);
            // Every kind of damage produces the same single message and no question.
            QVERIFY2(m_prompter.log == QStringList{"message|Disk error|Error reading desktop file."},
                     qPrintable(QString(c.name) + ": " + m_prompter.log.join('\n')));
            QVERIFY2(m_frame->editors().isEmpty(), c.name);
            QVERIFY2(tools().toolbarGeometry() == toolbar, c.name);
            QVERIFY2(m_frame->client().geometry() == client, c.name);
            QVERIFY2(checked(cmd::kRightVerticalToolbar), c.name);
            QVERIFY2(m_frame->enablingRule().editorCount() == 0, c.name);
            // After the failure the rule's count is 0, so File Save is greyed.
            QVERIFY2(!enabled(cm::kFileSave), c.name);
        }
        // The toolbar put back still answers the placements.
        m_frame->dispatchCommand(cmd::kHorizontalToolbar);
        // The toolbar that was put back still moves the client area when its placement changes.
        QCOMPARE(m_frame->client().geometry().top(), 31);
    }

    void missingFileChangesNothing()
    {
        // Nothing was saved in this test's folder, so the file cannot be opened. The log holds
        // only that message, so no question about the changed editor comes before the open fails.
        ScriptEditor* editor = m_frame->newEditor(script("open.m3d", "E1 lcube\n"));
        editor->editControl().setPlainText("changed");
        m_frame->dispatchCommand(cmd::kRestoreDesktop);
        QCOMPARE(m_prompter.log, QStringList{"message|Disk error|Unable to open desktop file."});
        QCOMPARE(m_frame->editors(), QList<ScriptEditor*>{editor});
        QCOMPARE(editor->editControl().toPlainText(), QStringLiteral("changed"));
        // Horizontal is still checked because no other placement was chosen.
        QVERIFY(checked(cmd::kHorizontalToolbar));
    }
};

// Each private slot runs as a test, with init before it and cleanup after it.
QTEST_MAIN(FrameDesktopTest)
#include "frame_desktop_test.moc"
