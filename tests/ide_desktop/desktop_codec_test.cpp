// The desktop file's bytes: framing, signature, and damage of every kind.
#include "ide/desktop/desktop_codec.h"
#include "fuzz/desktop_round_trip.h"

#include "ide_desktop/example_desktop.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace orvex::ide {
namespace {

using test::exampleDesktop;
namespace offset = test::offset;

// The only toolbar description the decoder is given in these tests is the IDE's own.
const std::array<ToolbarDescription, 1> kIdeToolbars = {ideToolbarDescription()};

// If the encoder refuses the example, a test failure is recorded and an empty vector is returned,
// so the caller's checks fail instead of crashing.
std::vector<std::uint8_t> exampleFile()
{
    auto bytes = encodeDesktop(exampleDesktop());
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or(std::vector<std::uint8_t>{});
}

// Stores a 16-bit value low byte first, the file's word order; for example, 1000 becomes 0xE8 then
// 0x03. bytes must hold at least at + 2 bytes.
void putWord(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

DesktopStatus decode(const std::vector<std::uint8_t>& bytes, Desktop& out)
{
    return decodeDesktop(bytes, kIdeToolbars, out);
}

TEST(DesktopCodec, ExampleLaysOutEditorRecordsAsDocumented)
{
    const auto bytes = exampleFile();
    ASSERT_EQ(bytes.size(), offset::fileSize);
    // The bytes between the two editor offsets are exactly the first editor's record.
    const std::vector<std::uint8_t> firstEditor(bytes.begin() + offset::editor1, bytes.begin() + offset::editor2);
    // clang-format off
    const std::vector<std::uint8_t> expected = {
        0xE8, 0x03,                          // kind 1000 = 0x3E8
        1, 0,                                // creation order 1
        1, 0,                                // one child:
        67, 0, 0, 0, 0, 0,                   // the edit control, no children,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0,        // and a zeroed window part
        10, 0, 20, 0, 0x2C, 0x01, 200, 0,    // x 10, y 20, width 300 = 0x12C, height 200
        0, 0,                                // normal
        1, 0,                                // the edit control is child 1
        9, 0, 'f', 'i', 'r', 's', 't', '.', 'm', '3', 'd',
    };
    // clang-format on
    EXPECT_EQ(firstEditor, expected);
    // The offset skips the editor's three-word header (6 bytes), its edit control's header and
    // zeroed window part (6 + 10 = 16 bytes), and x, y, width and height (8 bytes). It lands on
    // the low byte of the show state.
    EXPECT_EQ(bytes[offset::editor2 + 6 + 16 + 8], 2) << "the second editor is stored maximised";
    // In the example, the toolbar is window 1 and the stored editor count is 2.
    EXPECT_EQ(bytes[offset::toolbarReference], 1);
    EXPECT_EQ(bytes[offset::editorCount], 2);
}

TEST(DesktopCodec, RoundTripKeepsEveryField)
{
    Desktop numbered = exampleDesktop();
    // The second desktop names its toolbar by a number and stores the toolbar third. Its third
    // editor has a negative x, no file name and is minimised.
    numbered.toolbar->name = std::uint16_t{301};
    numbered.toolbar->orientation = ToolbarOrientation::RightVertical;
    numbered.toolbarReference = 3;  // after both editors
    numbered.editors.push_back({{-5, 7, 0, 0, ShowState::Minimised}, 3, ""});
    numbered.editorCount = 3;
    // A description for the numbered toolbar is added so the decoder can accept name 301.
    const std::array<ToolbarDescription, 2> descriptions = {ideToolbarDescription(),
                                                            ToolbarDescription{std::uint16_t{301}, 7}};

    // Both desktops, the example and the numbered one, must come back equal field for field after
    // an encode and a decode.
    for (const Desktop& desktop : {exampleDesktop(), numbered}) {
        const auto bytes = encodeDesktop(desktop);
        ASSERT_TRUE(bytes);
        Desktop read;
        ASSERT_EQ(decodeDesktop(*bytes, descriptions, read), DesktopStatus::Ok);
        EXPECT_EQ(read, desktop);
    }
}

TEST(DesktopCodec, SignatureComparesTheTextAndItsTerminatingZeroOnly)
{
    // Byte 23 (offset 22) is the zero that ends the signature text, so it is
    // compared; byte 24 (offset 23) lies past the text and is not.
    const struct {
        const char* name;
        std::size_t at;
        std::uint8_t value;
        DesktopStatus expected;
    } kCases[] = {
        {"first letter", 0, 'o', DesktopStatus::Invalid},
        {"the blank after the dot", 8, '_', DesktopStatus::Invalid},
        {"end-of-file mark", 21, 0x00, DesktopStatus::Invalid},
        {"byte 23, the terminating zero", 22, 'X', DesktopStatus::Invalid},
        {"byte 24, padding", 23, 'X', DesktopStatus::Ok},
    };
    // Each case changes one byte of a fresh copy. In the Ok case the read must equal the example,
    // so the padding byte is ignored entirely.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto bytes = exampleFile();
        bytes[c.at] = c.value;
        Desktop read;
        EXPECT_EQ(decode(bytes, read), c.expected);
        if (c.expected == DesktopStatus::Ok) {
            EXPECT_EQ(read, exampleDesktop());
        }
    }
}

TEST(DesktopCodec, EveryTruncationIsDamage)
{
    const auto bytes = exampleFile();
    // Every strict prefix of the file is tried, from empty up to one byte short.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        // A sentinel of 99 reveals any partial write into the target.
        Desktop read = exampleDesktop();
        read.editorCount = 99;
        const DesktopStatus status = decode({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)}, read);
        // Prefixes shorter than the 24-byte signature cannot be opened; from 24 bytes on, they are
        // read errors. For example, length 23 gives CannotOpen and length 24 gives ReadError.
        EXPECT_EQ(status, length < 24 ? DesktopStatus::CannotOpen : DesktopStatus::ReadError);
        EXPECT_EQ(read.editorCount, 99) << "a failed read leaves the target alone";
    }
}

TEST(DesktopCodec, DamagedFieldsAreReadErrors)
{
    const struct {
        const char* name;
        std::size_t at;
        std::uint16_t value;
    } kCases[] = {
        {"list count 0", offset::listCount, 0},
        {"list count short by one", offset::listCount, 2},
        {"list count one too many", offset::listCount, 4},
        {"list count beyond the file", offset::listCount, 0xFFFF},
        {"toolbar kind made a plain window", offset::toolbar, 53},
        {"toolbar kind made an edit control", offset::toolbar, 67},
        {"toolbar kind made an editor", offset::toolbar, 1000},
        {"unknown kind", offset::toolbar, 999},
        {"editor kind made a toolbar", offset::editor1, 12301},
        {"editor kind unknown", offset::editor2, 0},
        {"toolbar with a child", offset::toolbarChildCount, 1},
        {"toolbar child count beyond the file", offset::toolbarChildCount, 0xFFFF},
        {"toolbar width negative", offset::toolbarWidth, 0xFFFF},
        {"toolbar show state unknown", offset::toolbarShow, 3},
        {"orientation 3", offset::orientation, 3},
        {"orientation 0", offset::orientation, 0},
        {"name form 2", offset::nameForm, 2},
        {"name one byte longer", offset::nameLength, 10},
        {"name beyond the file", offset::nameLength, 0xFFFF},
        {"button flag 2", offset::buttons, 2},
        {"editor without children", offset::editor1ChildCount, 0},
        {"editor child count beyond the file", offset::editor1ChildCount, 0xFFFF},
        {"edit control made a plain window", offset::editControlKind, 53},
        {"edit control made an editor", offset::editControlKind, 1000},
        {"editor height negative", offset::editor1Height, 0x8000},
        {"editor show state unknown", offset::editor1Show, 7},
        {"edit control position 0", offset::editPosition, 0},
        {"edit control position past the children", offset::editPosition, 2},
        {"file name one byte shorter", offset::fileNameLength, 8},
        {"file name beyond the file", offset::fileNameLength, 0xFFFF},
        {"toolbar reference 0 with a toolbar stored", offset::toolbarReference, 0},
        {"toolbar reference names an editor", offset::toolbarReference, 2},
        {"toolbar reference past the list", offset::toolbarReference, 4},
    };
    // Each case overwrites one whole word of a fresh copy. Every damaged field must be a read
    // error, never Ok or Invalid.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto bytes = exampleFile();
        putWord(bytes, c.at, c.value);
        Desktop read;
        EXPECT_EQ(decode(bytes, read), DesktopStatus::ReadError);
    }
}

TEST(DesktopCodec, ToolbarMustBeOneTheIdeCanRebuild)
{
    Desktop desktop = exampleDesktop();
    // Resource names compare without regard to case, so an upper-case name still finds the IDE's
    // toolbar.
    desktop.toolbar->name = std::string("TOOLBAR_1");
    auto bytes = encodeDesktop(desktop);
    Desktop read;
    EXPECT_EQ(decode(*bytes, read), DesktopStatus::Ok) << "resource names match without regard to case";

    desktop.toolbar->name = std::string("Toolbar_2");
    bytes = encodeDesktop(desktop);
    EXPECT_EQ(decode(*bytes, read), DesktopStatus::ReadError) << "no such description";

    desktop.toolbar->name = std::string("Toolbar_1");
    // Dropping one button flag leaves fewer flags than the description has buttons.
    desktop.toolbar->buttonEnabled.pop_back();
    bytes = encodeDesktop(desktop);
    EXPECT_EQ(decode(*bytes, read), DesktopStatus::ReadError) << "fewer flags than the description has buttons";
}

TEST(DesktopCodec, ListShapesTheFrameCannotHoldAreDamage)
{
    const auto good = exampleFile();
    Desktop read;

    auto trailing = good;
    // Even a single byte after the editor count makes the file a read error.
    trailing.push_back(0);
    EXPECT_EQ(decode(trailing, read), DesktopStatus::ReadError) << "a byte after the editor count";

    // The second editor replaced by a copy of the toolbar's record: two toolbars.
    std::vector<std::uint8_t> twoToolbars(good.begin(), good.begin() + offset::editor2);
    // The toolbar's record replaces the second editor's record, while the list count stays the
    // same.
    twoToolbars.insert(twoToolbars.end(), good.begin() + offset::toolbar, good.begin() + offset::editor1);
    // The tail copied here is the toolbar reference word followed by the editor count word.
    twoToolbars.insert(twoToolbars.end(), good.begin() + offset::toolbarReference, good.end());
    for (std::uint16_t reference : {1, 3}) {
        // size - 4 is the toolbar reference word, the second-to-last word. With two toolbars,
        // neither reference may be accepted.
        putWord(twoToolbars, twoToolbars.size() - 4, reference);
        EXPECT_EQ(decode(twoToolbars, read), DesktopStatus::ReadError) << "reference " << reference;
    }
}

TEST(DesktopCodec, FileWithoutToolbarHasReferenceZero)
{
    // A desktop without a toolbar is stored with reference 0 and must round trip exactly.
    Desktop desktop = exampleDesktop();
    desktop.toolbar.reset();
    desktop.toolbarReference = 0;
    const auto bytes = encodeDesktop(desktop);
    ASSERT_TRUE(bytes);
    Desktop read;
    ASSERT_EQ(decode(*bytes, read), DesktopStatus::Ok);
    EXPECT_EQ(read, desktop);
}

TEST(DesktopCodec, DeepNestingIsRefusedNotFollowed)
{
    // An editor whose edit control sits under a long chain of plain windows.
    const auto nested = [](int depth) {
        // The file is built word by word after the signature.
        std::vector<std::uint8_t> bytes(kDesktopSignature.begin(), kDesktopSignature.end());
        const auto word = [&](std::uint16_t v) {
            bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        };
        const auto windowPart = [&] {
            for (int i = 0; i < 5; ++i) word(0);
        };
        // The list holds one window, an editor (kind 1000, creation order 1).
        word(1);
        word(1000);
        word(1);
        word(2);  // two children: the chain and the edit control
        // The chain's headers come first, depth first: each is a plain window with one child, and
        // the deepest has none.
        for (int level = 0; level < depth; ++level) {
            word(53);
            word(0);
            word(level + 1 < depth ? 1 : 0);
        }
        // Next come the window parts of the chain, then the edit control's header and window part,
        // then the editor's own placement.
        for (int level = 0; level < depth; ++level) windowPart();
        word(67);
        word(0);
        word(0);
        windowPart();
        windowPart();
        word(2);  // the edit control is the second child
        // The file name length is 0, an empty name.
        word(0);
        word(0);  // no toolbar
        // The stored editor count is 1.
        word(1);
        return bytes;
    };
    Desktop read;
    // Depth 4 is accepted and depth 5 is refused. The test expects 200000 levels to be refused as
    // well, not followed to the end.
    EXPECT_EQ(decode(nested(4), read), DesktopStatus::Ok) << "nesting the reader accepts";
    EXPECT_EQ(decode(nested(5), read), DesktopStatus::ReadError);
    EXPECT_EQ(decode(nested(200000), read), DesktopStatus::ReadError);
}

TEST(DesktopCodec, EncoderRefusesWhatTheFileCannotHold)
{
    const auto withReference = [](std::uint16_t reference) {
        Desktop desktop = exampleDesktop();
        desktop.toolbarReference = reference;
        return desktop;
    };
    Desktop longName = exampleDesktop();
    // 65536 characters is one more than a 16-bit length can hold.
    longName.editors[1].fileName.assign(65536, 'a');
    Desktop noToolbar = exampleDesktop();
    noToolbar.toolbar.reset();

    // The encoder refuses reference 0 while a toolbar is present, and reference 4 past the three
    // stored windows. Reference 3 puts the toolbar last.
    EXPECT_FALSE(encodeDesktop(withReference(0)));
    EXPECT_FALSE(encodeDesktop(withReference(4)));
    EXPECT_TRUE(encodeDesktop(withReference(3)));
    EXPECT_FALSE(encodeDesktop(longName));
    // The example's reference of 1 names a toolbar that is no longer there.
    EXPECT_FALSE(encodeDesktop(noToolbar)) << "reference 1 names no toolbar";
}

TEST(DesktopCodec, RandomDamageNeverEscapesTheReader)
{
    // Mutations after the signature: every outcome is either a clean read
    // or a read error, and a clean read survives a write and a read.
    const auto original = exampleFile();
    // A fixed seed makes every round the same on every run, so a failing round number can be
    // reproduced.
    std::mt19937 random(20261217);
    for (int round = 0; round < 3000; ++round) {
        auto bytes = original;
        // Each round makes 1 to 4 edits.
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            // Positions start after the 24-byte signature, so the damage always reaches the reader
            // past the signature check. This needs more than 24 bytes, which the break below
            // ensures.
            const std::size_t at = 24 + random() % (bytes.size() - 24);
            // Each edit overwrites a byte, cuts the file at that position, or inserts a random
            // byte.
            switch (random() % 3) {
            case 0:
                bytes[at] = static_cast<std::uint8_t>(random());
                break;
            case 1:
                bytes.resize(at);
                break;
            default:
                bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(random()));
            }
            // Once a cut leaves only the signature, further edits stop, or the modulo above would
            // be by zero.
            if (bytes.size() <= 24) break;
        }
        Desktop read;
        const DesktopStatus status = decode(bytes, read);
        ASSERT_TRUE(status == DesktopStatus::Ok || status == DesktopStatus::ReadError) << "round " << round;
        // The same bytes must also pass the fuzz harness, which returns 0 on success.
        ASSERT_EQ(orvexDesktopFuzzOne(bytes.data(), bytes.size()), 0) << "round " << round;
    }
}

TEST(DesktopModel, ReportTextsAndPlacementItems)
{
    EXPECT_EQ(kDiskErrorCaption, "Disk error");
    EXPECT_EQ(desktopMessage(DesktopStatus::CannotWrite), "Unable to write desktop file.");
    EXPECT_EQ(desktopMessage(DesktopStatus::CannotOpen), "Unable to open desktop file.");
    EXPECT_EQ(desktopMessage(DesktopStatus::Invalid), "Invalid or corrupted desktop file.");
    EXPECT_EQ(desktopMessage(DesktopStatus::ReadError), "Error reading desktop file.");
    EXPECT_EQ(desktopMessage(DesktopStatus::OutOfMemory), "Not enough memory to open file.");
    // Each toolbar orientation maps to its own placement menu item.
    EXPECT_EQ(placementItem(ToolbarOrientation::Horizontal), 810);
    EXPECT_EQ(placementItem(ToolbarOrientation::LeftVertical), 812);
    EXPECT_EQ(placementItem(ToolbarOrientation::RightVertical), 811);
}

}  // namespace
}  // namespace orvex::ide
