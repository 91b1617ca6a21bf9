// Toolbar description, tools, placement in the frame, mouse and stored state.
#include "ide/tools/toolbar_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::ide {
namespace {

// Built from the named description resource, "Toolbar_1", as the stored state shows.
ToolbarModel ideToolbar(ToolbarOrientation orientation = ToolbarOrientation::Horizontal)
{
    return ToolbarModel(std::string(kIdeToolbarName), orientation);
}

// Keeps only buttons, in toolbar order, so gaps do not shift the indices the tests compare.
std::vector<ToolRect> buttonRects(const ToolbarModel& model)
{
    std::vector<ToolRect> rects;
    for (const ToolbarTool& tool : model.tools()) {
        if (tool.kind == ToolKind::Button) rects.push_back(tool.rect);
    }
    return rects;
}

// Throws for an unknown command, so the test fails instead of using a dangling reference.
const ToolbarTool& buttonFor(const ToolbarModel& model, int command)
{
    for (const ToolbarTool& tool : model.tools()) {
        if (tool.kind == ToolKind::Button && tool.command == command) return tool;
    }
    throw std::runtime_error("no button for " + std::to_string(command));
}

constexpr int kHelp = 998;
constexpr int kOpen = 24332;
constexpr int kSave = 24333;
constexpr int kCut = 24320;
constexpr int kCopy = 24321;
constexpr int kPaste = 24322;
constexpr int kAnimate = 201;

// Entries are (bitmap, command) pairs. A bitmap of 0 marks a gap, and its second word, 8 here, is
// the gap's length, not a command.
TEST(ToolbarDescription, IdeToolbarEntries)
{
    const auto entries = parseToolbarDescription(toolbarDescriptionResource(std::string("Toolbar_1")));
    ASSERT_TRUE(entries.has_value());
    const std::vector<std::pair<int, int>> expected = {
        {501, kHelp}, {0, 8},       {502, kOpen},  {503, kSave}, {0, 8},
        {504, kCut},  {505, kCopy}, {506, kPaste}, {0, 8},       {510, kAnimate},
    };
    ASSERT_EQ(entries->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ((*entries)[i].bitmap, expected[i].first);
        EXPECT_EQ((*entries)[i].command, expected[i].second);
    }
}

TEST(ToolbarDescription, ResourceNamesIgnoreCaseAndOthersAreMissing)
{
    // Lookup ignores case. The size is a 2-byte count plus ten 4-byte entries.
    EXPECT_EQ(toolbarDescriptionResource(std::string("TOOLBAR_1")).size(), 2u + 10 * 4);
    EXPECT_TRUE(toolbarDescriptionResource(std::string("Toolbar_2")).empty());
    // Only names are known here: looking up by the number 1 finds nothing.
    EXPECT_TRUE(toolbarDescriptionResource(std::uint16_t{1}).empty());
}

// A count word of 1, then bitmap and command each low byte first: F5 01 reads as 0x01F5.
TEST(ToolbarDescription, WordsAreLittleEndian)
{
    const unsigned char bytes[] = {0x01, 0x00, 0xF5, 0x01, 0x0C, 0x5F};
    const auto entries = parseToolbarDescription(bytes);
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ((*entries)[0].bitmap, 0x01F5);
    EXPECT_EQ((*entries)[0].command, 0x5F0C);
}

// Every cut-off prefix is refused, including a zero-length one and one whose count promises
// entries it lacks.
TEST(ToolbarDescription, RefusesEveryTruncation)
{
    const std::span<const unsigned char> whole = toolbarDescriptionResource(std::string(kIdeToolbarName));
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(parseToolbarDescription(whole.first(length)).has_value());
    }
    // A count of zero with no entries after it is a valid, empty description.
    const unsigned char empty[] = {0x00, 0x00};
    EXPECT_TRUE(parseToolbarDescription(empty).has_value());
}

TEST(ToolbarModel, MissingDescriptionLeavesAnInvalidEmptyToolbar)
{
    const ToolbarModel model(std::string("NoSuchToolbar"), ToolbarOrientation::Horizontal);
    EXPECT_FALSE(model.valid());
    EXPECT_TRUE(model.tools().empty());
    // With no tools, the window is a 5 by 5 rect at (-1, -1).
    EXPECT_EQ(model.windowRect(), (ToolRect{-1, -1, -1 + 5, -1 + 5}));
}

TEST(ToolbarModel, ButtonsStackAlongTheOrientation)
{
    // Starts of the seven buttons: 2, then +24 per button, with an 8-pixel gap added after help,
    // save and paste. So help 2, open 34, save 58, cut 90, copy 114, paste 138, animate 170.
    const std::vector<int> along = {2, 34, 58, 90, 114, 138, 170};
    const struct {
        const char* name;
        ToolbarOrientation orientation;
        bool vertical;
    } kCases[] = {
        {"horizontal", ToolbarOrientation::Horizontal, false},
        {"left", ToolbarOrientation::LeftVertical, true},
        {"right", ToolbarOrientation::RightVertical, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Built horizontal and then reoriented, so setOrientation must lay the buttons out again.
        ToolbarModel model = ideToolbar(ToolbarOrientation::Horizontal);
        model.setOrientation(c.orientation);
        const std::vector<ToolRect> rects = buttonRects(model);
        ASSERT_EQ(rects.size(), along.size());
        for (std::size_t i = 0; i < along.size(); ++i) {
            const int x = c.vertical ? 2 : along[i];
            const int y = c.vertical ? along[i] : 2;
            // Each button is 20 pixels plus 4 of border, and it sits 2 pixels in from the near
            // edge across the bar.
            EXPECT_EQ(rects[i], (ToolRect{x, y, x + 20 + 4, y + 20 + 4})) << "button " << i + 1;
        }
        // 24-pixel buttons and a margin of 8 across; along, the layout decides.
        const ToolRect window = model.windowRect();
        EXPECT_EQ(c.vertical ? window.width() : window.height(), 24 + 8);
        EXPECT_EQ(window.left, -1);
        EXPECT_EQ(window.top, -1);
    }
}

// Window rects are one pixel beyond the client on the sides they touch, so the free area starts
// where the 32-pixel bar's inside ends. For example, horizontal gives bottom 31 and free top 31.
TEST(ToolbarModel, LayoutInTheThreePlacements)
{
    const ToolRect client{0, 0, 640, 400};
    const struct {
        const char* name;
        ToolbarOrientation orientation;
        ToolRect window;
        ToolRect freeRect;
    } kCases[] = {
        {"horizontal: over the top, one pixel beyond three sides",
         ToolbarOrientation::Horizontal,
         {-1, -1, 640 + 1, -1 + 32},
         {0, 31, 640, 400}},
        {"left: down the left edge", ToolbarOrientation::LeftVertical, {-1, -1, -1 + 32, 400 + 1}, {31, 0, 640, 400}},
        {"right: down the right edge, client ending where it begins",
         ToolbarOrientation::RightVertical,
         {640 - 32 + 1, -1, 640 + 1, 400 + 1},
         {0, 0, 640 - 32 + 1, 400}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ToolbarModel model = ideToolbar();
        model.setOrientation(c.orientation);
        const ToolRect before = model.windowRect();
        // Compute reports the free rect without moving the window; Place then moves it to the same
        // answer.
        EXPECT_EQ(model.layout(LayoutMode::Compute, client).freeRect, c.freeRect);
        EXPECT_EQ(model.windowRect(), before) << "computing moved the window";
        EXPECT_EQ(model.layout(LayoutMode::Place, client).freeRect, c.freeRect);
        EXPECT_EQ(model.windowRect(), c.window);
        // Laying out again in the same frame changes nothing.
        EXPECT_EQ(model.layout(LayoutMode::Place, client).freeRect, c.freeRect);
        EXPECT_EQ(model.windowRect(), c.window);
        // The MDI area loses the bottom 20 pixels, as high as the strip that statusLineGeometry
        // places there.
        const ToolRect mdi = mdiClientRect(c.freeRect);
        EXPECT_EQ(mdi, (ToolRect{c.freeRect.left, c.freeRect.top, c.freeRect.right, 400 - 20}));
    }
}

// Repaint rects are in the toolbar's own coordinates. Widening from 642 to 702 repaints x 640 to
// 702 over the full 32-pixel height, starting two pixels before the old right edge.
TEST(ToolbarModel, WideningTheFrameRepaintsOnlyTheNewStrip)
{
    ToolbarModel model = ideToolbar();
    model.layout(LayoutMode::Place, {0, 0, 640, 400});
    const ToolbarLayout wider = model.layout(LayoutMode::Place, {0, 0, 700, 400});
    EXPECT_EQ(model.windowRect(), (ToolRect{-1, -1, 701, 31}));
    ASSERT_TRUE(wider.repaint.has_value());
    // From two pixels before the old right edge (window width 642) to the new one.
    EXPECT_EQ(*wider.repaint, (ToolRect{642 - 2, 0, 702, 32}));
    const ToolbarLayout narrower = model.layout(LayoutMode::Place, {0, 0, 600, 400});
    EXPECT_EQ(model.windowRect(), (ToolRect{-1, -1, 601, 31}));
    // Narrowing exposes nothing new, so no repaint is asked for.
    EXPECT_FALSE(narrower.repaint.has_value());
}

// The repaint covers the toolbar's whole old extent in its own coordinates: 32 wide and 402 high,
// as the left bar was at 640 by 400.
TEST(ToolbarModel, MovingToAnotherEdgeRepaintsTheWholeToolbar)
{
    ToolbarModel model = ideToolbar(ToolbarOrientation::LeftVertical);
    model.layout(LayoutMode::Place, {0, 0, 640, 400});
    model.setOrientation(ToolbarOrientation::RightVertical);
    const ToolbarLayout moved = model.layout(LayoutMode::Place, {0, 0, 640, 400});
    ASSERT_TRUE(moved.repaint.has_value());
    EXPECT_EQ(*moved.repaint, (ToolRect{0, 0, 32, 402}));
}

// Rect right and bottom are exclusive: (right - 1, bottom - 1) is still on the button. Pressing
// starts capture, and one release ends it.
TEST(ToolbarModel, ClickSendsTheCommandOnceAfterDraggingOffAndBack)
{
    ToolbarModel model = ideToolbar();
    const ToolRect open = buttonFor(model, kOpen).rect;
    ASSERT_TRUE(model.mousePress(open.left + 5, open.top + 5));
    EXPECT_TRUE(buttonFor(model, kOpen).pressed);
    model.mouseMove(open.left + 5, open.bottom + 10);
    EXPECT_FALSE(buttonFor(model, kOpen).pressed) << "dragged off, it pops up";
    model.mouseMove(open.right - 1, open.bottom - 1);
    EXPECT_TRUE(buttonFor(model, kOpen).pressed) << "back on its last pixel, it goes down";
    // The release sends the command only because the button is pressed at that moment.
    EXPECT_EQ(model.mouseRelease(open.right - 1, open.bottom - 1), std::optional<int>(kOpen));
    EXPECT_FALSE(buttonFor(model, kOpen).pressed);
    EXPECT_FALSE(model.capturing());
    EXPECT_EQ(model.mouseRelease(open.left + 5, open.top + 5), std::nullopt) << "a second release sends nothing";
}

TEST(ToolbarModel, ReleasingOutsideSendsNothingAndLeavesTheButtonUp)
{
    ToolbarModel model = ideToolbar();
    const ToolRect save = buttonFor(model, kSave).rect;
    ASSERT_TRUE(model.mousePress(save.left + 1, save.top + 1));
    // The right edge lies outside the button, and no move came before the release.
    EXPECT_EQ(model.mouseRelease(save.right, save.top + 1), std::nullopt);
    EXPECT_FALSE(buttonFor(model, kSave).pressed);
    EXPECT_FALSE(buttonFor(model, kSave).tracking);
}

// Points outside every button: x 1 and y 1 lie before the 2-pixel margin, x 30 and x 86 fall in
// 8-pixel gaps, y 26 lies below 2 + 24, and x 200 lies past animate's end at 194.
TEST(ToolbarModel, GapsAndMarginsCaptureNothing)
{
    ToolbarModel model = ideToolbar();
    const struct {
        const char* name;
        int x, y;
    } kPoints[] = {
        {"left margin", 1, 10},     {"top margin", 10, 1},         {"gap after help", 30, 10},
        {"gap after save", 86, 10}, {"below the buttons", 40, 26}, {"beyond animate", 200, 10},
    };
    for (const auto& p : kPoints) {
        SCOPED_TRACE(p.name);
        // False means no capture started, so the release that follows has nothing to finish.
        EXPECT_FALSE(model.mousePress(p.x, p.y));
        EXPECT_EQ(model.mouseRelease(p.x, p.y), std::nullopt);
        EXPECT_EQ(model.commandAt(p.x, p.y), std::nullopt);
    }
}

// Every point of a button, greyed or not, names its command: the corners
// too, where a neighbour's or a gap's would be wrong.
TEST(ToolbarModel, EveryButtonNamesItsCommandForItsTooltip)
{
    // Greying save checks that commandAt still answers for disabled buttons.
    ToolbarModel model = ideToolbar();
    ASSERT_TRUE(model.enableTool(kSave, false).has_value());
    int buttons = 0;
    for (const ToolbarTool& tool : model.tools()) {
        if (tool.kind != ToolKind::Button) continue;
        ++buttons;
        const ToolRect& r = tool.rect;
        // Checks the top-left, the last inside pixel and the top middle, the points where
        // off-by-one hits would land on a neighbour or a gap.
        for (const auto& [x, y] : {std::pair{r.left, r.top}, {r.right - 1, r.bottom - 1}, {(r.left + r.right) / 2, r.top}})
            EXPECT_EQ(model.commandAt(x, y), std::optional<int>(tool.command)) << tool.command << " at " << x << "," << y;
    }
    EXPECT_GT(buttons, 0);
}

// A press on a greyed button still returns true, but the button never shows pressed and its
// release sends nothing.
TEST(ToolbarModel, GreyedButtonNeverGoesDownNorSends)
{
    ToolbarModel model = ideToolbar();
    ASSERT_TRUE(model.enableTool(kSave, false).has_value());
    const ToolRect save = buttonFor(model, kSave).rect;
    EXPECT_TRUE(model.mousePress(save.left + 5, save.top + 5));
    EXPECT_FALSE(buttonFor(model, kSave).pressed);
    model.mouseMove(save.left + 6, save.top + 6);
    EXPECT_FALSE(buttonFor(model, kSave).pressed);
    EXPECT_EQ(model.mouseRelease(save.left + 5, save.top + 5), std::nullopt);
}

// Commands without a button are ignored, so only the five that have buttons end up greyed, listed
// in toolbar order.
TEST(ToolbarModel, EnablingRuleGreysExactlyTheEditorButtons)
{
    // The commands the frame greys while no editor is open.
    const std::vector<int> editorCommands = {24333, 24334, 24335, 24336, 24337, 24338, 24320, 24321, 24322, 24323,
                                             24324, 24325, 24326, 24327, 24328, 101,   102,   901,   902,   201};
    ToolbarModel model = ideToolbar();
    for (int command : editorCommands) model.enableTool(command, false);
    std::vector<int> greyed;
    for (const ToolbarTool& tool : model.tools()) {
        if (tool.kind == ToolKind::Button && !tool.enabled) greyed.push_back(tool.command);
    }
    EXPECT_EQ(greyed, (std::vector<int>{kSave, kCut, kCopy, kPaste, kAnimate}));
}

// Returns the button's rect only when its enabled state actually flips, so the caller repaints
// only real changes.
TEST(ToolbarModel, EnableToolReportsOnlyRealChanges)
{
    ToolbarModel model = ideToolbar();
    EXPECT_EQ(model.enableTool(kCut, true), std::nullopt) << "already enabled";
    EXPECT_EQ(model.enableTool(kCut, false), std::optional<ToolRect>(buttonFor(model, kCut).rect));
    EXPECT_EQ(model.enableTool(kCut, false), std::nullopt);
    // 8 appears only as a gap's length in the description, and it is never matched as a command.
    EXPECT_EQ(model.enableTool(8, false), std::nullopt) << "a gap's length is no command";
    EXPECT_EQ(model.enableTool(24331, false), std::nullopt) << "New has no button";
}

// Each field is a little-endian word: orientation 2 for left, then 1 for a text name, then the
// name's length and characters. After that comes one enabled byte per button, so help, open, save,
// cut, copy, paste and animate give 1 1 0 1 1 1 0.
TEST(ToolbarModel, StoredStateBytes)
{
    ToolbarModel model = ideToolbar();
    model.setOrientation(ToolbarOrientation::LeftVertical);
    model.enableTool(kSave, false);
    model.enableTool(kAnimate, false);
    const std::vector<unsigned char> expected = {
        2, 0,                                               // orientation
        1, 0,                                               // named by a text
        9, 0, 'T', 'o', 'o', 'l', 'b', 'a', 'r', '_', '1',  // counted name
        1, 1, 0,   1,   1,   1,   0,                        // help, open, save .. animate
    };
    EXPECT_EQ(model.storeState(), expected);
}

TEST(ToolbarModel, StoredStateRoundTrip)
{
    ToolbarModel model = ideToolbar();
    model.setOrientation(ToolbarOrientation::RightVertical);
    model.enableTool(kCopy, false);
    std::vector<unsigned char> bytes = model.storeState();
    // loadState reads only its own bytes and reports how many through used, so the next reader
    // starts at the 0xEE.
    bytes.push_back(0xEE);  // what follows in the desktop file stays unread
    std::size_t used = 0;
    const std::optional<ToolbarModel> loaded = ToolbarModel::loadState(bytes, used);
    ASSERT_TRUE(loaded.has_value());
    // Everything except the trailing byte was consumed.
    EXPECT_EQ(used, bytes.size() - 1);
    EXPECT_EQ(loaded->orientation(), ToolbarOrientation::RightVertical);
    // Reloading rebuilds the layout for the stored orientation, so the button rects match the
    // original's.
    EXPECT_EQ(buttonRects(*loaded), buttonRects(model));
    EXPECT_FALSE(buttonFor(*loaded, kCopy).enabled);
    EXPECT_TRUE(buttonFor(*loaded, kPaste).enabled);
}

// Every prefix of a valid state is refused, and so is each field value outside what the loader
// accepts.
TEST(ToolbarModel, DamagedStateIsRefused)
{
    const std::vector<unsigned char> good = ideToolbar().storeState();
    std::size_t used = 0;
    for (std::size_t length = 0; length < good.size(); ++length) {
        SCOPED_TRACE(length);
        // Shows the loader checks lengths before every read instead of trusting the counts it
        // finds.
        EXPECT_FALSE(ToolbarModel::loadState(std::span(good).first(length), used).has_value());
    }
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
    } kCases[] = {
        {"orientation 3", {3, 0, 1, 0, 9, 0, 'T', 'o', 'o', 'l', 'b', 'a', 'r', '_', '1', 1, 1, 1, 1, 1, 1, 1}},
        {"name form 2", {1, 0, 2, 0, 9, 0, 'T', 'o', 'o', 'l', 'b', 'a', 'r', '_', '1', 1, 1, 1, 1, 1, 1, 1}},
        {"unknown name", {1, 0, 1, 0, 9, 0, 'T', 'o', 'o', 'l', 'b', 'a', 'r', '_', '9', 1, 1, 1, 1, 1, 1, 1}},
        {"numbered description missing", {1, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1}},
        {"name longer than the bytes", {1, 0, 1, 0, 0xFF, 0xFF, 'T'}},
        {"enabled byte 2", {1, 0, 1, 0, 9, 0, 'T', 'o', 'o', 'l', 'b', 'a', 'r', '_', '1', 1, 1, 2, 1, 1, 1, 1}},
    };
    // Each case differs from a good state in one field: an orientation of 3, a name form of 2, an
    // unknown name, a numbered form whose description is missing, a length past the end, or an
    // enabled byte other than 0 or 1.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ToolbarModel::loadState(c.bytes, used).has_value());
    }
}

}  // namespace
}  // namespace orvex::ide
