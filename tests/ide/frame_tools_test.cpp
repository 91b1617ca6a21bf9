// The toolbar, status line, palettes, insertion dialogs and generation on
// the real frame, on Qt's offscreen platform with scripted prompts.
#include "ide/command_table.h"
#include "ide/frame_tools.h"
#include "ide/ormi_frame.h"
#include "ide/script_editor.h"
#include "ide/tools/insertion_dialog.h"
#include "ide/tools/status_line.h"
#include "ide/tools/tool_palette.h"
#include "ide/tools/toolbar_widget.h"
#include "support/frame_fixture.h"
#include "support/temp_dir.h"
#include "translator/ork_program.h"

#include <QAction>
#include <QHelpEvent>
#include <QToolTip>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QtTest>

#include <fstream>
#include <set>
#include <sstream>

using namespace orvex;
using namespace orvex::ide;
namespace cm = orvex::owl::cm;
namespace fs = std::filesystem;

namespace {

// A fixed date goes both to the frame's today option and to every ork run, so the program the
// frame generates and the program ork writes can be compared byte for byte whatever day the test
// runs.
const translator::CalendarDate kDate{1993, 12, 15, 3};

// Reads the whole file in binary mode, so line ends and high bytes come back unchanged. If the
// file cannot be opened, for instance because a folder has that name, a marker string is returned,
// so a comparison fails with a visible value instead of an empty string.
std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string("<unreadable>");
}

// Binary mode keeps every byte as given, including CR alone, character 26 and Latin-1 letters,
// which the generation tests depend on.
void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// What ork writes when named the script (it adds ".m3d" to a name without
// an extension), in a folder of its own.
std::string orkProgram(const std::string& scriptName, const std::string& text, translator::Flavour flavour)
{
    // The folder and the working directory are both scoped to this call, so ork's relative file
    // names resolve here and never touch the folder of the frame under test.
    test::TempDir dir;
    test::WorkingDirectory here(dir.path());
    writeBytes(dir.path() / (scriptName + ".m3d"), text);
    // The script name goes without its extension because ork adds ".m3d"; "/W+" is added only for
    // the Windows flavour.
    std::vector<std::string> params = {scriptName, "OrProg.pas"};
    if (flavour == translator::Flavour::Windows) params.push_back("/W+");
    const translator::OrkRun run = translator::runOrk(params, kDate);
    // A failed run returns a marker holding ork's console text, so the comparison in the caller
    // shows why it failed.
    if (run.exitCode != 0) return "<ork failed: " + run.console + ">";
    return readBytes(dir.path() / "OrProg.pas");
}

}  // namespace

// m_frame, m_prompter, settle, editorWith and the other frame helpers used below come from the
// fixture base. Each test slot gets a fresh frame between init and cleanup.
class FrameToolsTest : public QObject, public test::FrameFixture {
    Q_OBJECT
    FrameTools* m_tools = nullptr;
    // How the next insertion dialogs are answered; each entry takes one dialog.
    std::deque<std::function<bool(InsertionDialog&)>> m_dialogAnswers;

    // The palette is looked up again on each use, because closing an editor deletes its palette
    // and a stored pointer would dangle.
    ToolPalette* palette(ScriptEditor* editor) { return m_tools->palette(*editor); }
    QRect expectedPalettePlace(ScriptEditor* editor)
    {
        // The expected palette window is anchored at the editor's top-right corner in global
        // coordinates, which is where the placement tests require it to sit.
        return placePalette(editor->mapToGlobal(QPoint(editor->width(), 0)), 2, 2, false).window;
    }
    QString text(ScriptEditor* editor) { return editor->editControl().toPlainText(); }
    // The click goes to the palette's own button with that id, so the button's signal path is what
    // gets exercised.
    void clickPalette(ScriptEditor* editor, int buttonId)
    {
        QTest::mouseClick(palette(editor)->button(buttonId), Qt::LeftButton);
    }
    // Activating through the MDI client is how the frame learns which editor's palette to show.
    void activate(ScriptEditor* editor) { m_frame->client().setActiveSubWindow(editor->subWindow()); }

private slots:
    // The queue of answers is emptied before each test, so an answer left over by a failing test
    // cannot answer another test's dialog.
    void init()
    {
        beginTest();
        m_dialogAnswers.clear();
        FrameOptions options;
        options.today = [] { return kDate; };
        // Each dialog takes the front answer and removes it; with no answer queued, the dialog
        // counts as cancelled and nothing is inserted.
        options.runDialog = [this](InsertionDialog& dialog) {
            if (m_dialogAnswers.empty()) return false;
            const auto answer = m_dialogAnswers.front();
            m_dialogAnswers.pop_front();
            return answer(dialog);
        };
        QVERIFY(showFrameExposed(std::move(options)));
        m_tools = &m_frame->tools();
    }
    void cleanup() { endTest(); }

    // The expected client rectangle is cut 31 pixels on the toolbar's side and 20 at the bottom
    // for the status line. For the left edge in a 600 by 400 area, that gives (31, 0, 569, 380).
    void placementsShareTheClientArea()
    {
        const struct {
            const char* name;
            int item;
            int left, top, rightCut;  // the toolbar's room: 32 pixels less the shared border line
        } kCases[] = {
            {"left edge", cmd::kLeftVerticalToolbar, 31, 0, 0},
            {"right edge", cmd::kRightVerticalToolbar, 0, 0, 31},
            {"top edge", cmd::kHorizontalToolbar, 0, 31, 0},
        };
        for (const auto& c : kCases) {
            m_frame->action(c.item)->trigger();
            const QSize area = m_frame->clientArea().size();
            // The 20 pixels taken from the height are the status line's, the same height that
            // statusLineFollowsTheClientArea checks.
            const QRect expected(c.left, c.top, area.width() - c.left - c.rightCut, area.height() - c.top - 20);
            QVERIFY2(m_frame->client().geometry() == expected, c.name);
            // The three placement items act as a group: after each choice, only the chosen item is
            // checked.
            for (int item : {cmd::kHorizontalToolbar, cmd::kRightVerticalToolbar, cmd::kLeftVerticalToolbar})
                QVERIFY2(checked(item) == (item == c.item), c.name);
        }
        // A resize of the frame lays the client area out again around the toolbar.
        m_frame->resize(700, 500);
        // The top-edge case runs last, so the toolbar is at the top when the resize happens; the
        // layout only follows the resize once events are processed.
        QCoreApplication::processEvents();
        const QSize area = m_frame->clientArea().size();
        QCOMPARE(m_frame->client().geometry(), QRect(0, 31, area.width(), area.height() - 31 - 20));
    }

    void placementInForceChangesNothing()
    {
        // The horizontal placement is expected to be in force here, so triggering it must leave
        // both geometries as they were.
        const QRect before = m_frame->client().geometry();
        const QRect toolbar = m_tools->toolbar()->geometry();
        // Choosing the checked item of a checkable menu clears its mark
        // before the command runs; the placement in force must keep it.
        m_frame->action(cmd::kHorizontalToolbar)->trigger();
        QVERIFY(checked(cmd::kHorizontalToolbar));
        QVERIFY(!checked(cmd::kRightVerticalToolbar));
        QVERIFY(!checked(cmd::kLeftVerticalToolbar));
        QCOMPARE(m_frame->client().geometry(), before);
        QCOMPARE(m_tools->toolbar()->geometry(), toolbar);
    }

    void enablingRuleGreysTheEditorButtons()
    {
        // This collects the commands of the disabled buttons only; separators and other tool kinds
        // are skipped.
        const auto greyed = [this] {
            std::set<int> off;
            for (const ToolbarTool& tool : m_tools->toolbar()->model().tools())
                if (tool.kind == ToolKind::Button && !tool.enabled) off.insert(tool.command);
            return off;
        };
        // With no editor open, exactly these five buttons are greyed. One open editor enables all
        // of them, and closing it greys the same five again.
        const std::set<int> editorButtons = {cm::kFileSave, cm::kEditCut, cm::kEditCopy, cm::kEditPaste, cmd::kAnimate};
        QCOMPARE(greyed(), editorButtons);
        ScriptEditor* editor = m_frame->newEditor({});
        QCOMPARE(greyed(), std::set<int>{});
        editor->subWindow()->close();
        // The close is only checked after the fixture has let the frame settle.
        settle();
        QCOMPARE(greyed(), editorButtons);
    }

    void toolbarClickReachesTheFrameAfterTheMouse()
    {
        ToolbarWidget* toolbar = m_tools->toolbar();
        const auto& tools = toolbar->model().tools();
        // The File Open button is looked up by its command rather than its position, so the test
        // does not depend on the toolbar's layout.
        const auto open = std::find_if(tools.begin(), tools.end(), [](const ToolbarTool& t) {
            return t.kind == ToolKind::Button && t.command == cm::kFileOpen;
        });
        QVERIFY(open != tools.end());
        // One pixel of window border lies around the toolbar's client area.
        const QPoint centre = toQRect(open->rect).center() + QPoint(1, 1);
        QTest::mousePress(toolbar, Qt::LeftButton, {}, centre);
        QTest::mouseRelease(toolbar, Qt::LeftButton, {}, centre);
        // The command is not run inside the mouse handler: right after the release the prompt log
        // is still empty. The open prompt only appears once the queued events are processed.
        QVERIFY(m_prompter.log.isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(m_prompter.log, QStringList{"open|*.M3D *.3DD *.3D2 *.3DS"});
    }

    void statusLineFollowsTheClientArea()
    {
        QWidget& area = m_frame->clientArea();
        StatusLine* status = m_tools->statusLine();
        // The line starts at x = -1 and is 2 pixels wider than the area, so its side borders fall
        // outside the area. It is 20 pixels high at the bottom.
        QCOMPARE(status->geometry(), QRect(-1, area.height() - 20, area.width() + 2, 20));
        m_frame->resize(640, 420);
        QCoreApplication::processEvents();
        QCOMPARE(status->geometry(), QRect(-1, area.height() - 20, area.width() + 2, 20));
        const QRect placed = status->geometry();
        // Once the area is 20 pixels high or less, the status line stays where it was, even though
        // the width also changed.
        for (int height : {20, 5}) {
            area.resize(area.width() - 10, height);
            QCOMPARE(status->geometry(), placed);
        }
        // At 21 pixels high the line is placed again: y = 21 - 20 = 1 and width = 300 + 2 = 302.
        area.resize(300, 21);
        QCOMPARE(status->geometry(), QRect(-1, 1, 302, 20));
    }

    void paletteFollowsItsEditor()
    {
        ScriptEditor* editor = m_frame->newEditor({});
        QVERIFY(palette(editor));
        QVERIFY(palette(editor)->isVisible());
        QCOMPARE(palette(editor)->geometry(), expectedPalettePlace(editor));
        // Moving and resizing the child window reposition the palette at once. A move of the whole
        // frame only does so after events are processed.
        editor->subWindow()->move(60, 45);
        QCOMPARE(palette(editor)->geometry(), expectedPalettePlace(editor));
        editor->subWindow()->resize(420, 260);
        QCOMPARE(palette(editor)->geometry(), expectedPalettePlace(editor));
        m_frame->move(m_frame->pos() + QPoint(30, 20));
        QCoreApplication::processEvents();
        QCOMPARE(palette(editor)->geometry(), expectedPalettePlace(editor));
    }

    // The whole palette window lies inside its editor's client area, clear
    // of the editor's caption and its buttons, normal or maximised.
    void paletteStaysClearOfTheEditorsCaption()
    {
        ScriptEditor* editor = m_frame->newEditor({});
        QMdiSubWindow* child = editor->subWindow();
        for (bool maximised : {false, true}) {
            // The normal state is checked first, then the maximised one on the same editor.
            if (maximised) child->showMaximized();
            QCoreApplication::processEvents();
            const QRect paletteFrame = palette(editor)->frameGeometry();
            const QRect editorClient(editor->mapToGlobal(QPoint(0, 0)), editor->size());
            QVERIFY2(editorClient.contains(paletteFrame), maximised ? "maximised" : "normal");
            // The palette's outer frame, and not just its client area, shares its top-right corner
            // with the editor's client area.
            QCOMPARE(paletteFrame.topRight(), editorClient.topRight());
            // The caption band runs from the child window's top down to where the editor begins,
            // across the child's full width.
            const QRect childCaption(child->mapToGlobal(QPoint(0, 0)),
                                     QSize(child->width(), editor->mapTo(child, QPoint(0, 0)).y()));
            QVERIFY2(!paletteFrame.intersects(childCaption), maximised ? "maximised" : "normal");
        }
    }

    // An editor shown as an icon has no palette beside it; restored, the
    // palette comes back.
    void paletteHidesWhileItsEditorIsMinimised()
    {
        ScriptEditor* editor = m_frame->newEditor({});
        QVERIFY(palette(editor)->isVisible());
        editor->subWindow()->showMinimized();
        QCoreApplication::processEvents();
        QVERIFY(!palette(editor)->isVisible());
        editor->subWindow()->showNormal();
        // Restoring the window is not enough on its own: the palette shows again only once the
        // editor is activated.
        activate(editor);
        QCoreApplication::processEvents();
        QVERIFY(palette(editor)->isVisible());
        QCOMPARE(palette(editor)->geometry(), expectedPalettePlace(editor));
    }

    void onlyTheActiveEditorsPaletteShows()
    {
        ScriptEditor* first = m_frame->newEditor({});
        ScriptEditor* second = m_frame->newEditor({});
        // The newest editor is the active one, so only its palette shows.
        QVERIFY(!palette(first)->isVisible());
        QVERIFY(palette(second)->isVisible());
        activate(first);
        QVERIFY(palette(first)->isVisible());
        QVERIFY(!palette(second)->isVisible());

        // The close box hides the palette, and activation brings it back.
        QVERIFY(!palette(first)->close());
        QVERIFY(!palette(first)->isVisible());
        activate(second);
        activate(first);
        QVERIFY(palette(first)->isVisible());
        QCOMPARE(palette(first)->geometry(), expectedPalettePlace(first));

        // Closing an editor takes its palette along; the other one stays usable.
        QPointer<ToolPalette> gone = palette(first);
        first->subWindow()->close();
        settle();
        QVERIFY(gone.isNull());
        QVERIFY(palette(second)->isVisible());
    }

    void paletteButtonsInsertThroughTheDialogs()
    {
        ScriptEditor* editor = m_frame->newEditor({});
        const auto accept = [](InsertionDialog& dialog) {
            dialog.accept();
            return true;
        };
        // shownAxes holds the three axis buttons as a string of 0s and 1s in x, y, z order, for
        // example "001" for z.
        QString shownAxes;
        QString shownValue;
        const auto look = [&](InsertionDialog& dialog) {
            shownAxes.clear();
            for (int id : {InsertionDialog::kXAxisId, InsertionDialog::kYAxisId, InsertionDialog::kZAxisId})
                shownAxes += dialog.axisButton(id)->isChecked() ? "1" : "0";
            shownValue = dialog.valueField()->text();
        };
        const auto lookAndAccept = [&](InsertionDialog& dialog) {
            look(dialog);
            return accept(dialog);
        };
        const auto zAndFive = [&](InsertionDialog& dialog) {
            dialog.axisButton(InsertionDialog::kZAxisId)->setChecked(true);
            dialog.valueField()->setText("5");
            return accept(dialog);
        };
        const auto changeThenCancel = [&](InsertionDialog& dialog) {
            dialog.axisButton(InsertionDialog::kYAxisId)->setChecked(true);
            dialog.valueField()->setText("77");
            dialog.reject();
            return false;
        };
        const struct {
            const char* name;
            int button;
            std::function<bool(InsertionDialog&)> answer;
            const char* inserted;
            const char* axes;  // what the dialog showed, when looked at
            // The inserted text is a space, a command letter, an axis letter and the value, then a
            // space. An empty string means nothing was inserted.
            const char* value;
        } kSteps[] = {
            {"paint needs no dialog", 601, nullptr, " p ", nullptr, nullptr},
            {"scale starts on x and 1.0", 602, lookAndAccept, " sx1.0 ", "100", "1.0"},
            {"rotate starts on z and 0.0", 603, lookAndAccept, " rz0.0 ", "001", "0.0"},
            {"move starts on x and 0.0", 604, lookAndAccept, " mx0.0 ", "100", "0.0"},
            {"move on z by 5", 604, zAndFive, " mz5 ", nullptr, nullptr},
            {"move opens on what OK kept", 604, lookAndAccept, " mz5 ", "001", "5"},
            {"cancel inserts nothing", 604, changeThenCancel, "", nullptr, nullptr},
            {"cancel kept the record", 604, lookAndAccept, " mz5 ", "001", "5"},
        };
        for (const auto& step : kSteps) {
            editor->editControl().clear();
            // Only steps with an answer queue one, and paint queues none. The empty check below
            // then proves that each dialog opened exactly as often as an answer was queued.
            if (step.answer) m_dialogAnswers.push_back(step.answer);
            // The value is reset before each click, so a step expected to show a dialog fails if
            // no dialog opens.
            shownAxes = "unseen";
            clickPalette(editor, step.button);
            QVERIFY2(m_dialogAnswers.empty(), step.name);
            QVERIFY2(text(editor) == QString::fromLatin1(step.inserted), step.name);
            if (step.axes) {
                QVERIFY2(shownAxes == QLatin1String(step.axes), step.name);
                QVERIFY2(shownValue == QLatin1String(step.value), step.name);
            }
        }

        // The records are the frame's: another editor's dialog opens on them,
        // and the inserted text replaces the selection.
        ScriptEditor* other = editorWith("E1 lcube XX P");
        // Positions 9 to 11 select "XX" in "E1 lcube XX P". That is what the inserted " mz5 "
        // replaces.
        QTextCursor cursor = other->editControl().textCursor();
        cursor.setPosition(9);
        cursor.setPosition(11, QTextCursor::KeepAnchor);
        other->editControl().setTextCursor(cursor);
        m_dialogAnswers.push_back(lookAndAccept);
        clickPalette(other, 604);
        // The second editor's dialog opens on z and 5, the values accepted in the first editor,
        // because the records belong to the frame.
        QCOMPARE(shownAxes, QStringLiteral("001"));
        QCOMPARE(text(other), QStringLiteral("E1 lcube  mz5  P"));
    }

    void generationMatchesOrkForAnUnnamedEditor()
    {
        test::TempDir folder;
        test::WorkingDirectory here(folder.path());
        // With no file behind the editor, the generated program must carry the name "Untitled",
        // and it must match ork run on a file of that name holding the same text.
        const std::string script = "E1 lcube\nrY 10 P\n";
        editorWith(QString::fromStdString(script));
        const struct {
            int command;
            translator::Flavour flavour;
            const char* box;
        } kCases[] = {
            {cmd::kGenerateDos, translator::Flavour::Dos, "message|Ormi Message|Ork Dos Generation Success"},
            {cmd::kGenerateWindows, translator::Flavour::Windows,
             "message|Ormi Message|Ork Windows Generation Success"},
        };
        for (const auto& c : kCases) {
            m_prompter.log.clear();
            // The result box is checked right after dispatch, so generation and its message run
            // before dispatchCommand returns.
            m_frame->dispatchCommand(c.command);
            QCOMPARE(m_prompter.log, QStringList{c.box});
            const std::string program = readBytes(folder.path() / "OrProg.pas");
            QVERIFY(program.find("Untitled") != std::string::npos);
            QCOMPARE(program, orkProgram("Untitled", script, c.flavour));
        }
    }

    // The program holds the script's bytes as the file has them: an object
    // name with a letter of a Latin-1 file (here 0xE9 and 0xA0) reaches it as
    // those bytes, the same as ork reading the file.
    void generationTakesTheFilesOwnBytes()
    {
        test::TempDir folder;
        test::WorkingDirectory here(folder.path());
        // The escapes are single Latin-1 bytes. The script is written to disk and loaded from
        // there, so the editor reads the file's own encoding.
        const std::string script = "E1 lcaf\xe9\nE2 lma\xa0na\nP\n";
        writeBytes(folder.path() / "latin.m3d", script);
        ScriptEditor* editor = m_frame->newEditor(QString::fromStdString((folder.path() / "latin.m3d").string()));
        QVERIFY(editor);
        m_frame->dispatchCommand(cmd::kGenerateDos);
        QCOMPARE(m_prompter.log, QStringList{"message|Ormi Message|Ork Dos Generation Success"});
        const std::string program = readBytes(folder.path() / "OrProg.pas");
        QVERIFY(program.find("caf\xe9") != std::string::npos);
        QCOMPARE(program, orkProgram("latin", script, translator::Flavour::Dos));
    }

    // Character 26 ends the script for the generation as for ork, whatever
    // follows it; a CR alone ends a line for both.
    void generationReadsTheScriptAsOrkDoes()
    {
        test::TempDir folder;
        test::WorkingDirectory here(folder.path());
        // The text after character 26 holds "G 1 2,3", which fails generation in the tests below.
        // The success box therefore shows that reading stopped at character 26. fromLatin1 maps
        // each byte to one character.
        const std::string script = std::string("E1 lcube\nrY 10 P\rW P\n") + char(26) + "G 1 2,3 (garbage\n";
        editorWith(QString::fromLatin1(script));
        m_frame->dispatchCommand(cmd::kGenerateDos);
        QCOMPARE(m_prompter.log, QStringList{"message|Ormi Message|Ork Dos Generation Success"});
        QCOMPARE(readBytes(folder.path() / "OrProg.pas"), orkProgram("Untitled", script, translator::Flavour::Dos));
    }

    void failedGenerationShowsABoxAndKeepsEverything()
    {
        const struct {
            const char* name;
            const char* script;
            // The folder case makes writing the program fail after the script itself has
            // translated.
            bool programIsFolder;  // a folder where OrProg.pas should go cannot be replaced
            const char* named;     // what the box names
        } kCases[] = {
            {"missing comma", "E1 lcube\n\nG 1 2,3", false, "Line 3"},
            {"unwritable program file", "E1 lcube\nrY 10 P", true, "Can not write OrProg.pas"},
        };
        for (const auto& c : kCases) {
            test::TempDir folder;
            test::WorkingDirectory here(folder.path());
            // The other case leaves an earlier program file, which must come through the failure
            // unchanged.
            if (c.programIsFolder)
                fs::create_directory(folder.path() / "OrProg.pas");
            else
                writeBytes(folder.path() / "OrProg.pas", "program Earlier;\n");
            ScriptEditor* editor = editorWith(QString::fromLatin1(c.script));
            m_prompter.log.clear();
            m_frame->dispatchCommand(cmd::kGenerateDos);
            // Each failure gives exactly one error box, and the text the box names is printed when
            // the check fails.
            QVERIFY2(m_prompter.log.size() == 1, c.name);
            QVERIFY2(m_prompter.log.front().startsWith("message|Ormi Error|"), c.name);
            QVERIFY2(m_prompter.log.front().contains(QLatin1String(c.named)), qPrintable(m_prompter.log.front()));
            QVERIFY2(text(editor) == QString::fromLatin1(c.script), c.name);
            if (!c.programIsFolder) QCOMPARE(readBytes(folder.path() / "OrProg.pas"), std::string("program Earlier;\n"));
            std::vector<std::string> entries;
            // The folder must hold only OrProg.pas afterwards, so a failed generation leaves no
            // other file behind.
            for (const auto& entry : fs::directory_iterator(folder.path())) entries.push_back(entry.path().filename());
            QVERIFY2(entries == std::vector<std::string>{"OrProg.pas"}, c.name);
            // The IDE goes on: the same editor still takes commands.
            clickPalette(editor, 601);
            QVERIFY2(text(editor).contains(" p "), c.name);
        }
    }

    // Resting the pointer on a button shows its menu item's text, greyed
    // buttons too; Animate's follows the active document's kind.
    void toolbarButtonsSayTheirMenuItems()
    {
        ToolbarWidget* toolbar = m_tools->toolbar();
        QVERIFY(toolbar);
        // The help event goes to the button's centre plus one pixel for the border, the same way
        // the toolbar reports tips to the user. If no button has that command, the result is "no
        // button".
        const auto tipAt = [toolbar](int command) {
            for (const ToolbarTool& tool : toolbar->model().tools()) {
                if (tool.kind != ToolKind::Button || tool.command != command) continue;
                const QPoint centre((tool.rect.left + tool.rect.right) / 2 + 1, (tool.rect.top + tool.rect.bottom) / 2 + 1);
                QHelpEvent help(QEvent::ToolTip, centre, toolbar->mapToGlobal(centre));
                QCoreApplication::sendEvent(toolbar, &help);
                return QToolTip::text();
            }
            return QStringLiteral("no button");
        };
        int buttons = 0;
        for (const ToolbarTool& tool : toolbar->model().tools()) {
            if (tool.kind != ToolKind::Button) continue;
            ++buttons;
            QAction* item = m_frame->action(tool.command);
            QVERIFY2(item, qPrintable(QString::number(tool.command)));
            const QString tip = tipAt(tool.command);
            // The tip is the menu item's text passed through toolTipText, so the ampersand that
            // marks the menu shortcut never shows.
            QVERIFY2(!tip.isEmpty() && !tip.contains(u'&'), qPrintable(tip));
            QCOMPARE(tip, toolTipText(item->text()));
        }
        QVERIFY(buttons > 5);
        QCOMPARE(tipAt(cmd::kAnimate), QStringLiteral("Animate"));
        // With a ".3dd" editor active, Animate's menu text changes, and so does its tip; without
        // an editor it reads plain "Animate".
        m_frame->newEditor(QStringLiteral("shape.3dd"));
        QCOMPARE(tipAt(cmd::kAnimate), toolTipText(m_frame->action(cmd::kAnimate)->text()));
        QVERIFY(tipAt(cmd::kAnimate) != QStringLiteral("Animate"));
    }

    // After the box the caret stands at the place the generator stopped,
    // which is marked and stated; a generation of the fixed text takes the
    // marks away.
    void aGenerationErrorPutsTheCaretAtItsPlace()
    {
        test::TempDir folder;
        test::WorkingDirectory here(folder.path());
        ScriptEditor* editor = editorWith(QStringLiteral("E1 lcube\n\nG 1 2,3"));
        // The caret is moved to the start first, so its final place can only come from the error.
        editor->editControl().moveCursor(QTextCursor::Start);
        m_frame->dispatchCommand(cmd::kGenerateDos);
        QCOMPARE(m_prompter.log.size(), 1);
        QVERIFY(m_prompter.log.front().startsWith("message|Ormi Error|"));
        // "G 1 2,3": the comma belonged where the "2" stands, in column 5.
        const QTextCursor caret = editor->editControl().textCursor();
        QCOMPARE(caret.blockNumber(), 2);
        QCOMPARE(caret.positionInBlock(), 4);
        // markedLine counts from zero like the block number, and -1 means no line is marked, as
        // after the successful run below.
        QCOMPARE(editor->editControl().markedLine(), 2);
        QCOMPARE(editor->editControl().extraSelections().size(), 1);
        QCOMPARE(editor->editControl().extraSelections().front().cursor.selectedText(), QStringLiteral("2"));
        QCOMPARE(m_tools->statusLine()->state(), QStringLiteral("line 3, column 5: Error - , expected"));

        // With the comma in place, the same generation succeeds and clears the mark, the
        // highlighted selection and the status text.
        editor->editControl().setPlainText(QStringLiteral("E1 lcube\n\nG 1,2,3"));
        m_frame->dispatchCommand(cmd::kGenerateDos);
        QCOMPARE(m_prompter.log.last(), QStringLiteral("message|Ormi Message|Ork Dos Generation Success"));
        QCOMPARE(editor->editControl().markedLine(), -1);
        QVERIFY(editor->editControl().extraSelections().isEmpty());
        QCOMPARE(m_tools->statusLine()->state(), QString());
    }
};

// QTEST_MAIN builds the application and runs each private slot between init and cleanup. The moc
// file is included here because the class with Q_OBJECT lives in this source file.
QTEST_MAIN(FrameToolsTest)
#include "frame_tools_test.moc"
