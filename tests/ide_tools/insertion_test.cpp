// The script commands the palette and its dialogs insert.
#include "ide/tools/insertion.h"

#include <gtest/gtest.h>

namespace orvex::ide {
namespace {

// Each case gives the expected text: a space, the kind's letter, one axis letter, the value
// exactly as typed, then a trailing space. The axis is x if its flag is set, else y, else z. So
// Rotate with x and y both set gives " rx9 ", and Scale on y with " 2 " gives " sy 2  ".
TEST(Insertion, TextsForTheRecords)
{
    // Default-built records carry the starting texts that the first three cases check: move on x
    // "0.0", scale on x "1.0", rotate on z "0.0".
    const InsertionRecords initial;
    const struct {
        const char* name;
        InsertionKind kind;
        InsertionRecord record;
        const char* text;
    } kCases[] = {
        {"move starts on x 0.0", InsertionKind::Move, initial.move, " mx0.0 "},
        {"scale starts on x 1.0", InsertionKind::Scale, initial.scale, " sx1.0 "},
        {"rotate starts on z 0.0", InsertionKind::Rotate, initial.rotate, " rz0.0 "},
        {"y axis", InsertionKind::Move, {false, true, false, "12.5"}, " my12.5 "},
        {"z axis and 5", InsertionKind::Move, {false, false, true, "5"}, " mz5 "},
        {"value as typed, blanks kept", InsertionKind::Scale, {false, true, false, " 2 "}, " sy 2  "},
        {"empty value", InsertionKind::Move, {true, false, false, ""}, " mx "},
        {"x wins over y", InsertionKind::Rotate, {true, true, false, "9"}, " rx9 "},
        {"z when neither x nor y, z state unread", InsertionKind::Rotate, {false, false, false, "9"}, " rz9 "},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each expected text is a plain Latin-1 literal, so the comparison is against an exact
        // QString, blanks included.
        EXPECT_EQ(insertionText(c.kind, c.record), QString::fromLatin1(c.text));
    }
    // The paint insertion takes no record and always yields the same fixed text.
    EXPECT_EQ(paintInsertionText(), QStringLiteral(" p "));
}

// of(kind) hands back the kind's own record, so writes through it change the record that reset()
// must later restore.
TEST(Insertion, ResetRestoresEveryRecord)
{
    InsertionRecords records;
    records.of(InsertionKind::Rotate) = {true, false, false, "45"};
    records.of(InsertionKind::Scale).value = "3";
    records.reset();
    EXPECT_EQ(insertionText(InsertionKind::Rotate, records.rotate), QStringLiteral(" rz0.0 "));
    EXPECT_EQ(insertionText(InsertionKind::Scale, records.scale), QStringLiteral(" sx1.0 "));
    // Comparing addresses proves that of() returns the member itself and not a copy.
    EXPECT_EQ(&records.of(InsertionKind::Move), &records.move);
}

}  // namespace
}  // namespace orvex::ide
