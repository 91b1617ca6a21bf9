// The command table: what the menus and the enabling rule are built from.
#include "ide/command_table.h"

#include "platform/owl/commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace orvex::ide;
namespace cm = orvex::owl::cm;

// The expected list mixes the platform's standard command ids with the IDE's own. Both lists are
// sorted before the comparison, so the order in which editorCommandIds returns them does not
// matter. An id it returned twice would still fail, because each id is expected once.
TEST(CommandTable, EditorCommandsAreExactlyTheOnesTheRuleSwitches)
{
    std::vector<int> expected = {cm::kFileSave,        cm::kFileSaveAs,    cm::kArrangeIcons, cm::kTileChildren,
                                 cm::kCascadeChildren, cm::kCloseChildren, cmd::kGenerateDos, cmd::kGenerateWindows,
                                 cmd::kEditorFont,     cmd::kTextColor,    cmd::kAnimate,     cmd::kCompileObjects,
                                 cmd::kBuildRunDos,    cmd::kBuildRunWindows};
    // Adds the nine consecutive ids 24320 through 24328, inclusive at both ends. That brings the
    // expected total to fourteen named ids plus nine.
    for (int id = 24320; id <= 24328; ++id) expected.push_back(id);
    std::vector<int> actual = editorCommandIds();
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    EXPECT_EQ(actual, expected);
}

TEST(CommandTable, IdsAreUniqueAndEveryPopupHasItsItems)
{
    std::set<int> ids;
    // For each entry, the id must be new to the set, since insert reports false for a duplicate.
    // The text must carry an '&'. findCommand must return the address of this very table entry.
    for (const Command& command : commands()) {
        SCOPED_TRACE(command.id);
        EXPECT_TRUE(ids.insert(command.id).second);
        EXPECT_NE(command.text.find('&'), std::string_view::npos) << "every item has a mnemonic";
        EXPECT_EQ(findCommand(command.id), &command);
    }
    // An id that is absent from the table yields nullptr rather than some fallback entry.
    EXPECT_EQ(findCommand(4242), nullptr);
    // Every popup on the menu bar must be named by at least one command, so no menu opens empty.
    for (const PopupEntry& entry : menuBarEntries()) {
        SCOPED_TRACE(std::string(entry.title));
        EXPECT_TRUE(std::any_of(commands().begin(), commands().end(),
                                [&](const Command& c) { return c.popup == entry.popup; }));
    }
}

TEST(CommandTable, WindowPopupStandsWhereTheEditorListGoes)
{
    // The ASSERT stops the test before the index below could run past the end of the bar.
    ASSERT_GT(menuBarEntries().size(), std::size_t(kWindowPopupPosition));
    EXPECT_EQ(menuBarEntries()[kWindowPopupPosition].popup, Popup::Window);
    // The Animate popup's place is pinned by a literal index, independently of
    // kWindowPopupPosition.
    EXPECT_EQ(menuBarEntries()[5].popup, Popup::Animate);
}

TEST(CommandTable, SeparatorsFollowTheirItems)
{
    // The ids are collected in table order, so the comparison checks both which commands carry a
    // separator after them and the order in which they appear.
    std::vector<int> before;
    for (const Command& command : commands())
        if (command.separatorAfter) before.push_back(command.id);
    EXPECT_EQ(before, (std::vector<int>{cm::kFileSaveAs, cm::kEditUndo, cmd::kLeftVerticalToolbar,
                                        cmd::kGenerateWindows, cmd::kBuildRunWindows, cm::kCloseChildren,
                                        cmd::kUsingHelp}));
}

TEST(CommandTable, GenerationCommandsActOnTheirOwnKindOfDocument)
{
    const struct {
        int id;
        Documents documents;
    } kCases[] = {
        {cmd::kGenerateDos, Documents::Scripts},
        {cmd::kGenerateWindows, Documents::Scripts},
        {cmd::kBuildRunDos, Documents::Scripts},
        {cmd::kBuildRunWindows, Documents::Scripts},
        {cmd::kCompileObjects, Documents::ObjectSources},
        {cmd::kAnimate, Documents::Any},
        {cm::kFileSave, Documents::Any},
    };
    // File Save and Animate are the rows that show commands not bound to one kind of document
    // report Any.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(documentsOf(c.id), c.documents);
    }
    // The Animate label depends on the kind of document: object sources get a label of their own,
    // while scripts get the table's text unchanged.
    EXPECT_EQ(animateText(Documents::ObjectSources), "&Preview object");
    EXPECT_EQ(animateText(Documents::Scripts), findCommand(cmd::kAnimate)->text);
    // The editor passes them all to the frame, which picks by the document's kind.
    for (int id : {cmd::kAnimate, cmd::kGenerateDos, cmd::kGenerateWindows, cmd::kBuildRunDos, cmd::kBuildRunWindows,
                   cmd::kCompileObjects})
        EXPECT_TRUE(isScriptCommand(id)) << id;
}

TEST(CommandTable, EveryAcceleratorNamesAnEditCommandWithItsShortcutText)
{
    const struct {
        const char* shortcut;
        int id;
    } kShown[] = {
        {"Shift+Del", cm::kEditCut}, {"Ctrl+Ins", cm::kEditCopy},  {"Shift+Ins", cm::kEditPaste},
        {"Del", cm::kEditDelete},    {"Ctrl+Del", cm::kEditClear}, {"Alt+BkSp", cm::kEditUndo},
        {"F3", cm::kEditFindNext},
    };
    // There are seven accelerators, and each of the seven distinct ids below is found among them.
    // So each accelerator carries exactly one of these ids.
    EXPECT_EQ(acceleratorTable().size(), std::size(kShown));
    for (const auto& shown : kShown) {
        SCOPED_TRACE(shown.shortcut);
        const Command* command = findCommand(shown.id);
        ASSERT_NE(command, nullptr);
        // The menu's shortcut text must match character for character, for example "Alt+BkSp" for
        // Undo.
        EXPECT_EQ(command->shortcut, shown.shortcut);
        EXPECT_TRUE(std::any_of(acceleratorTable().begin(), acceleratorTable().end(),
                                [&](const Accelerator& a) { return a.id == shown.id; }));
    }
    const auto del = std::find_if(acceleratorTable().begin(), acceleratorTable().end(),
                                  [](const Accelerator& a) { return a.id == cm::kEditDelete; });
    // "Del" is bound to the bare Delete key with no modifier held.
    EXPECT_EQ(del->key, QKeyCombination(Qt::NoModifier, Qt::Key_Delete));
}
