// Save Desktop and Restore Desktop against a frame that logs what it is asked to do.
#include "ide/desktop/desktop_codec.h"
#include "ide/desktop/desktop_file.h"
#include "ide/desktop/desktop_restore.h"

#include "ide_desktop/example_desktop.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace orvex::ide {
namespace {

using orvex::test::readBytes;
using orvex::test::TempDir;
using orvex::test::writeBytes;
using test::exampleDesktop;
namespace offset = test::offset;

// The only toolbar description the restore in these tests can rebuild is the IDE's own.
const std::array<ToolbarDescription, 1> kIdeToolbars = {ideToolbarDescription()};

// An editor with changed set has unsaved edits, so closeAllEditors asks to save it.
struct FakeEditor {
    EditorState state;
    bool changed = false;
};

// identity is 1 for the starting toolbar and 2 for one made by createToolbar. This lets tests tell
// whether the old toolbar survived.
struct FakeToolbar {
    int identity = 0;
    ToolbarState state;
};

/// A frame as the desktop commands see it. Editors are kept in stacking
/// order, bottom first; creating an editor raises the count as a new editor
/// window does, and closing all lowers it to 0.
class FakeFrame : public DesktopHost {
public:
    std::vector<FakeEditor> editors;
    std::optional<FakeToolbar> toolbar = FakeToolbar{1, startingToolbar()};
    // Holds the toolbar between setToolbarAside and either putToolbarBack or destroyKeptToolbar.
    std::optional<FakeToolbar> kept;
    // Kept apart from editors.size() so tests can see the count the restore actually applied.
    int editorCount = 0;
    bool commandsEnabled = false;
    // 810 is the horizontal placement item, matching the starting toolbar.
    int checkedItem = 810;
    bool refuseToSave = false;
    std::vector<std::string> log;

    // Horizontal at -1, -1, 642 by 32, with the first two of seven buttons enabled;
    // SaveWithNoEditor checks exactly these bytes.
    static ToolbarState startingToolbar()
    {
        return {{-1, -1, 642, 32, ShowState::Normal},
                ToolbarOrientation::Horizontal,
                std::string("Toolbar_1"),
                {true, true, false, false, false, false, false}};
    }

    // Test setup only: raises the count through applyEditorCount as a new window does, then clears
    // the log so setup never shows in expected logs.
    void openEditor(const EditorState& state, bool changed = false)
    {
        editors.push_back({state, changed});
        applyEditorCount(editorCount + 1);
        log.clear();
    }

    // Numbers the editors 1, 2, and so on in stacking order and puts the toolbar first. It reads
    // toolbar->state, so it needs a toolbar to be present.
    Desktop captureDesktop() override
    {
        Desktop desktop;
        desktop.toolbar = toolbar->state;
        desktop.toolbarReference = 1;
        for (std::size_t i = 0; i < editors.size(); ++i) {
            desktop.editors.push_back(editors[i].state);
            desktop.editors.back().creationOrder = static_cast<std::uint16_t>(i + 1);
        }
        desktop.editorCount = static_cast<std::int16_t>(editorCount);
        return desktop;
    }
    void showBusy(bool busy) override { log.push_back(busy ? "busy" : "not busy"); }
    // Asks about each changed editor in turn. With refuseToSave set, the first one asked about
    // stops the close, and every editor, the count and the command state stay as they were.
    bool closeAllEditors() override
    {
        log.push_back("close all");
        for (const FakeEditor& editor : editors) {
            if (!editor.changed) continue;
            log.push_back("ask to save " + editor.state.fileName);
            if (refuseToSave) return false;
        }
        editors.clear();
        editorCount = 0;
        commandsEnabled = false;
        return true;
    }
    int openEditorCount() const override { return static_cast<int>(editors.size()); }
    void setToolbarAside() override
    {
        log.push_back("set toolbar aside");
        kept = toolbar;
        toolbar.reset();
    }
    void putToolbarBack() override
    {
        log.push_back("put toolbar back");
        toolbar = kept;
        kept.reset();
    }
    void destroyKeptToolbar() override
    {
        log.push_back("destroy kept toolbar");
        kept.reset();
    }
    void createToolbar(const ToolbarState& state) override
    {
        log.push_back("create toolbar");
        toolbar = FakeToolbar{2, state};
    }
    // Unlike openEditor, this does not enable commands. The restore must finish with
    // applyEditorCount for them to turn on.
    void createEditor(const EditorState& state) override
    {
        log.push_back("create editor " + state.fileName);
        editors.push_back({state, false});
        ++editorCount;
    }
    void layOut() override { log.push_back("lay out"); }
    void checkPlacementItem(int item) override
    {
        log.push_back("check " + std::to_string(item));
        checkedItem = item;
    }
    void applyEditorCount(int count) override
    {
        log.push_back("editor count " + std::to_string(count));
        editorCount = count;
        commandsEnabled = count > 0;
    }
    // Logged as caption, colon, text, which is how the error lines in the expected logs read.
    void reportError(std::string_view caption, std::string_view text) override
    {
        log.push_back(std::string(caption) + ": " + std::string(text));
    }
};

class DesktopCommands : public ::testing::Test {
protected:
    TempDir folder;
    FakeFrame frame;

    // The desktop file is always OrmiMDI.DSK in the folder passed to save and restore.
    std::string file() const { return folder.file("OrmiMDI.DSK"); }
    DesktopStatus restore() { return restoreDesktop(frame, folder.path(), kIdeToolbars); }

    void writeExample() { ASSERT_EQ(writeDesktopFile(file(), exampleDesktop()), DesktopStatus::Ok); }

    /// The frame left alone by a failed restore: the old toolbar, no editor, commands greyed.
    void expectOldToolbarAndNoEditor()
    {
        // Identity 1 and the starting state prove the kept toolbar itself was put back, not a
        // rebuilt one.
        ASSERT_TRUE(frame.toolbar);
        EXPECT_EQ(frame.toolbar->identity, 1);
        EXPECT_EQ(frame.toolbar->state, FakeFrame::startingToolbar());
        EXPECT_FALSE(frame.kept);
        EXPECT_TRUE(frame.editors.empty());
        EXPECT_EQ(frame.editorCount, 0);
        EXPECT_FALSE(frame.commandsEnabled);
        EXPECT_EQ(frame.checkedItem, 810);
    }
};

TEST_F(DesktopCommands, SaveWithNoEditorWritesTheToolbarAlone)
{
    ASSERT_EQ(saveDesktop(frame, folder.path()), DesktopStatus::Ok);
    // clang-format off
    const std::vector<unsigned char> expected = {
        'O', 'r', 'm', 'i', 'M', 'D', 'I', '.', ' ', 'D', 'e', 's', 'k', 't', 'o', 'p', ' ', 'f', 'i', 'l', 'e',
        0x1A, 0, 0,                  // signature
        1, 0,                        // one stored window
        0x0D, 0x30,                  // kind 12301 = 0x300D
        0, 0,                        // creation order
        0, 0,                        // no children
        0xFF, 0xFF, 0xFF, 0xFF,      // x -1, y -1
        0x82, 0x02, 32, 0,           // width 642 = 0x282, height 32
        0, 0,                        // normal
        1, 0,                        // horizontal
        1, 0,                        // named by a text
        9, 0, 'T', 'o', 'o', 'l', 'b', 'a', 'r', '_', '1',
        1, 1, 0, 0, 0, 0, 0,         // Help and Open enabled, the rest greyed
        1, 0,                        // the toolbar is window 1
        0, 0,                        // editor count
    };
    // clang-format on
    EXPECT_EQ(readBytes(file()), expected);
    // The folder holds only the desktop file, so any temporary used while writing is gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "no temporary left";
}

TEST_F(DesktopCommands, RoundTripBringsBackEditorsAndToolbar)
{
    // The toolbar on the left edge, two editors, the second maximised on top.
    frame.toolbar->state.orientation = ToolbarOrientation::LeftVertical;
    frame.toolbar->state.window = {-1, -1, 33, 400, ShowState::Normal};
    frame.checkedItem = 812;
    // Opened bottom first, so second.m3d is the top editor.
    frame.openEditor({{10, 20, 300, 200, ShowState::Normal}, 0, "first.m3d"});
    frame.openEditor({{40, 50, 320, 240, ShowState::Maximised}, 0, "second.m3d"});
    const std::vector<FakeEditor> before = frame.editors;
    const ToolbarState toolbarBefore = frame.toolbar->state;
    ASSERT_EQ(saveDesktop(frame, folder.path()), DesktopStatus::Ok);

    // Move the toolbar to the top and close the editors.
    frame.toolbar->state.orientation = ToolbarOrientation::Horizontal;
    frame.checkedItem = 810;
    // Neither editor has unsaved changes, so closing succeeds without asking.
    frame.closeAllEditors();
    frame.log.clear();

    ASSERT_EQ(restore(), DesktopStatus::Ok);
    // The old toolbar is set aside before any editor is created. The restored one is created after
    // the editors and laid out, and only then is the old one destroyed; the count and the
    // placement check come last.
    const std::vector<std::string> expectedLog = {
        "busy",           "close all", "set toolbar aside",    "create editor first.m3d", "create editor second.m3d",
        "create toolbar", "lay out",   "destroy kept toolbar", "editor count 2",          "check 812",
        "not busy",
    };
    EXPECT_EQ(frame.log, expectedLog);
    ASSERT_EQ(frame.editors.size(), 2u);
    // Only file names and window placements are compared, since creation numbers are assigned anew
    // on save.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(frame.editors[i].state.fileName, before[i].state.fileName);
        EXPECT_EQ(frame.editors[i].state.window, before[i].state.window);
    }
    EXPECT_EQ(frame.toolbar->state, toolbarBefore);
    EXPECT_EQ(frame.toolbar->state.orientation, ToolbarOrientation::LeftVertical);
    EXPECT_EQ(frame.checkedItem, 812);
    EXPECT_EQ(frame.editorCount, 2);
    EXPECT_TRUE(frame.commandsEnabled);
}

TEST_F(DesktopCommands, EditorsAreCreatedByCreationOrderNotListOrder)
{
    Desktop desktop = exampleDesktop();
    // The first two editors swap creation numbers, and a third with number 0 is listed last.
    desktop.editors[0].creationOrder = 2;
    desktop.editors[1].creationOrder = 1;
    desktop.editors.push_back({{}, 0, "unnumbered.m3d"});
    desktop.editorCount = 3;
    ASSERT_EQ(writeDesktopFile(file(), desktop), DesktopStatus::Ok);

    ASSERT_EQ(restore(), DesktopStatus::Ok);
    ASSERT_EQ(frame.editors.size(), 3u);
    // Editors are created in rising creation order; the unnumbered one, listed last, is created
    // last.
    EXPECT_EQ(frame.editors[0].state.fileName, "second.m3d");
    EXPECT_EQ(frame.editors[1].state.fileName, "first.m3d");
    EXPECT_EQ(frame.editors[2].state.fileName, "unnumbered.m3d");
}

// A desktop file may list up to 65,535 editors; a restore opens the first
// ones by creation order and says how many it left out.
TEST_F(DesktopCommands, RestoreOpensAtMostTheMostEditorsAndSaysSo)
{
    Desktop desktop = exampleDesktop();
    desktop.editors.clear();
    // 150 editors are listed, 50 more than a restore opens.
    const std::size_t listed = kMostRestoredEditors + 50;
    for (std::size_t i = 0; i < listed; ++i) {
        // Creation numbers run down from 150 to 1, so list order is the reverse of creation order,
        // and e1 must still be created first.
        const auto order = static_cast<std::uint16_t>(listed - i);
        desktop.editors.push_back({{}, order, "e" + std::to_string(order) + ".m3d"});
    }
    ASSERT_EQ(writeDesktopFile(file(), desktop), DesktopStatus::Ok);

    ASSERT_EQ(restore(), DesktopStatus::Ok);
    ASSERT_EQ(frame.editors.size(), kMostRestoredEditors);
    EXPECT_EQ(frame.editors.front().state.fileName, "e1.m3d");
    EXPECT_EQ(frame.editors.back().state.fileName, "e" + std::to_string(kMostRestoredEditors) + ".m3d");
    EXPECT_EQ(frame.editorCount, int(kMostRestoredEditors));
    // The notice must be the last thing logged and give both the listed and the opened counts.
    EXPECT_EQ(frame.log.back(), "Restore Desktop: The desktop file lists 150 editors; the first 100 were opened.");
}

TEST_F(DesktopCommands, SignatureDecidesBeforeAnythingChanges)
{
    const struct {
        const char* name;
        std::size_t at;
        DesktopStatus expected;
    } kCases[] = {
        {"byte 23 changed", 22, DesktopStatus::Invalid},
        {"byte 24 changed", 23, DesktopStatus::Ok},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FakeFrame fresh;
        // Each case starts from a fresh frame with one unchanged editor open.
        frame = fresh;
        frame.openEditor({{}, 0, "open.m3d"});
        writeExample();
        auto bytes = readBytes(file());
        bytes[c.at] = 'X';
        writeBytes(file(), bytes);

        ASSERT_EQ(restore(), c.expected);
        // An Invalid signature is reported before anything is closed, so the open editor and the
        // old toolbar remain.
        if (c.expected == DesktopStatus::Invalid) {
            const std::vector<std::string> expectedLog = {"Disk error: Invalid or corrupted desktop file."};
            EXPECT_EQ(frame.log, expectedLog);
            ASSERT_EQ(frame.editors.size(), 1u);
            EXPECT_EQ(frame.toolbar->identity, 1);
        } else {
            // With the padding byte changed, the unchanged editor is closed and the file's two
            // editors open; 812 comes from the restored toolbar.
            EXPECT_EQ(frame.editors.size(), 2u);
            EXPECT_EQ(frame.checkedItem, 812);
        }
    }
}

TEST_F(DesktopCommands, MissingOrShortFileChangesNothing)
{
    // This editor has unsaved changes, so any close would log a question.
    frame.openEditor({{}, 0, "open.m3d"}, true);
    const std::vector<std::string> expectedLog = {"Disk error: Unable to open desktop file."};

    // A missing file fails before anything is closed, so the changed editor is not even asked
    // about.
    EXPECT_EQ(restore(), DesktopStatus::CannotOpen);
    EXPECT_EQ(frame.log, expectedLog) << "not even the changed editor is asked";

    std::filesystem::create_directory(file());
    frame.log.clear();
    EXPECT_EQ(restore(), DesktopStatus::CannotOpen) << "a folder in the file's place";
    EXPECT_EQ(frame.log, expectedLog);
    std::filesystem::remove(file());

    writeExample();
    auto bytes = readBytes(file());
    // 23 bytes is shorter than the signature, so this too is CannotOpen rather than a read error.
    bytes.resize(23);
    writeBytes(file(), bytes);
    frame.log.clear();
    EXPECT_EQ(restore(), DesktopStatus::CannotOpen);
    EXPECT_EQ(frame.log, expectedLog);
    EXPECT_EQ(frame.editors.size(), 1u);
    EXPECT_EQ(frame.toolbar->identity, 1);
}

TEST_F(DesktopCommands, DamagedFilePutsTheOldToolbarBack)
{
    writeExample();
    const auto good = readBytes(file());
    std::vector<std::pair<std::string, std::vector<unsigned char>>> damaged;
    // Every truncation from the full signature up to one byte short is tried.
    for (std::size_t length = 24; length < good.size(); ++length) {
        damaged.emplace_back(
            "cut to " + std::to_string(length),
            std::vector<unsigned char>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)));
    }
    const struct {
        const char* name;
        std::size_t at;
        unsigned char value;
    } kFlips[] = {
        {"list count", offset::listCount, 0x7F},
        {"list count high byte", offset::listCount + 1, 0x01},
        {"toolbar kind", offset::toolbar, 0x0C},
        {"editor kind", offset::editor1 + 1, 0x04},
        {"edit control kind", offset::editControlKind, 66},
        {"editor child count", offset::editor1ChildCount, 9},
        {"file name length", offset::fileNameLength, 200},
        {"toolbar reference", offset::toolbarReference, 3},
    };
    // Each flip changes one byte of an otherwise good file.
    for (const auto& flip : kFlips) {
        auto bytes = good;
        bytes[flip.at] = flip.value;
        damaged.emplace_back(flip.name, bytes);
    }

    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        frame = FakeFrame{};
        writeBytes(file(), bytes);
        EXPECT_EQ(restore(), DesktopStatus::ReadError);
        // The damage is found only after the editors are closed. The old toolbar is put back, the
        // count goes to 0, and the error is reported after the busy state ends.
        const std::vector<std::string> expectedLog = {
            "busy",
            "close all",
            "set toolbar aside",
            "put toolbar back",
            "editor count 0",
            "not busy",
            "Disk error: Error reading desktop file.",
        };
        EXPECT_EQ(frame.log, expectedLog);
        expectOldToolbarAndNoEditor();
    }
}

TEST_F(DesktopCommands, UnsavedChangesAreAskedAboutFirst)
{
    writeExample();
    frame.openEditor({{}, 0, "draft.m3d"}, true);

    // A file that can be read still closes the open editors first, asking about unsaved ones.
    ASSERT_EQ(restore(), DesktopStatus::Ok);
    ASSERT_GE(frame.log.size(), 3u);
    // log[0] is "busy", so the question comes right after closing starts.
    EXPECT_EQ(frame.log[1], "close all");
    EXPECT_EQ(frame.log[2], "ask to save draft.m3d");
    EXPECT_EQ(frame.editors.size(), 2u);
    EXPECT_EQ(frame.editorCount, 2);
}

TEST_F(DesktopCommands, RefusedCloseKeepsTheCountEqualToTheOpenEditors)
{
    Desktop desktop = exampleDesktop();
    // The stored count of 7 is ignored; the frame's count must follow the editors actually open.
    desktop.editorCount = 7;  // a count that disagrees with the file's own list
    ASSERT_EQ(writeDesktopFile(file(), desktop), DesktopStatus::Ok);
    frame.refuseToSave = true;
    frame.openEditor({{}, 0, "draft.m3d"}, true);

    // With the save refused, draft.m3d stays open beneath the two restored editors, giving 3.
    ASSERT_EQ(restore(), DesktopStatus::Ok);
    ASSERT_EQ(frame.editors.size(), 3u);
    EXPECT_EQ(frame.editors[0].state.fileName, "draft.m3d");
    EXPECT_EQ(frame.editorCount, 3);
    EXPECT_TRUE(frame.commandsEnabled);

    // A damaged file after a refused close leaves the open editor and its count.
    auto bytes = readBytes(file());
    // Dropping the last byte makes the file a read error.
    bytes.resize(bytes.size() - 1);
    writeBytes(file(), bytes);
    ASSERT_EQ(restore(), DesktopStatus::ReadError);
    // The editor kept by the refused close is counted, and the commands stay enabled.
    EXPECT_EQ(frame.editorCount, static_cast<int>(frame.editors.size()));
    EXPECT_TRUE(frame.commandsEnabled);
}

TEST_F(DesktopCommands, FileWithoutToolbarKeepsTheCurrentOne)
{
    Desktop desktop = exampleDesktop();
    desktop.toolbar.reset();
    desktop.toolbarReference = 0;
    ASSERT_EQ(writeDesktopFile(file(), desktop), DesktopStatus::Ok);

    ASSERT_EQ(restore(), DesktopStatus::Ok);
    // With no toolbar stored, the old one is put back instead of destroyed, and no placement item
    // is checked.
    const std::vector<std::string> expectedLog = {
        "busy",
        "close all",
        "set toolbar aside",
        "create editor first.m3d",
        "create editor second.m3d",
        "put toolbar back",
        "lay out",
        "editor count 2",
        "not busy",
    };
    EXPECT_EQ(frame.log, expectedLog);
    EXPECT_EQ(frame.toolbar->identity, 1);
    EXPECT_EQ(frame.checkedItem, 810);
}

TEST_F(DesktopCommands, FailedSaveLeavesThePreviousFileWhole)
{
    writeExample();
    const auto previous = readBytes(file());
    // A name of 70000 characters does not fit a 16-bit length, so encoding fails.
    frame.openEditor({{}, 0, std::string(70000, 'n')});

    EXPECT_EQ(saveDesktop(frame, folder.path()), DesktopStatus::CannotWrite);
    const std::vector<std::string> expectedLog = {"Disk error: Unable to write desktop file."};
    EXPECT_EQ(frame.log, expectedLog);
    // The failed save leaves the earlier file byte for byte, with no temporary beside it.
    EXPECT_EQ(readBytes(file()), previous);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "no temporary left";

    frame.log.clear();
    // A folder that does not exist is also reported as CannotWrite, with the same message.
    EXPECT_EQ(saveDesktop(frame, folder.path() / "missing"), DesktopStatus::CannotWrite);
    EXPECT_EQ(frame.log, expectedLog);
}

}  // namespace
}  // namespace orvex::ide
