// Objects drawn from their bytes through the library, and the words for a
// file the library refuses.
#include "ide/objects/object_view.h"

#include "orvex/real6_stream.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace orvex::ide::objects {
namespace {

std::vector<std::byte> reals(std::initializer_list<double> values)
{
    Real6Writer writer;
    for (double value : values) writer.write(value);
    return writer.bytes();
}

TEST(ObjectBytes, TheLibraryReadsThemAsItReadsTheFile)
{
    // A triangle: three points, three lines.
    const ObjectBytes bytes(ObjectKind::Simple, reals({3, 0, 0, 0, 100, 0, 0, 0, 100, 0, 3, 1, 2, 2, 3, 3, 1}));
    dos::IoResult result = dos::kIoReadFault;
    std::unique_ptr<baseObject> object = bytes.load(result);
    ASSERT_EQ(result, dos::kIoOk);
    ASSERT_NE(object, nullptr);
    const ObjectCounts counts = countsOf(*object);
    EXPECT_EQ(counts.points, 3);
    EXPECT_EQ(counts.lines, 3);
    // Read again: each load starts from the first byte.
    EXPECT_NE(bytes.load(result), nullptr);
    EXPECT_EQ(bytes.refusal(), "");
}

TEST(ObjectBytes, SaysWhyTheLibraryRefusesAFile)
{
    const struct {
        const char* name;
        ObjectKind kind;
        std::vector<std::byte> bytes;
        dos::IoResult code;
        const char* why;
    } kCases[] = {
        {"too many points", ObjectKind::Simple, reals({300}), dos::kIoInvalidData,
         "it gives 300 points, and an object has 1 to 255"},
        {"no points", ObjectKind::Simple, reals({0}), dos::kIoInvalidData,
         "it gives 0 points, and an object has 1 to 255"},
        {"a line to a point the object lacks", ObjectKind::Simple, reals({2, 0, 0, 0, 1, 1, 1, 1, 1, 9}),
         dos::kIoInvalidData, "line 1 names point 9, and the object has points 1 to 2"},
        {"too many children", ObjectKind::Complex, reals({16}), dos::kIoInvalidData,
         "it gives 16 children, and a complex object has 1 to 15"},
        {"a bad second child", ObjectKind::Complex, reals({2, 1, 0, 0, 0, 0, 1, 5, 5, 5, 1, 1, 5}), dos::kIoInvalidData,
         "child 2: line 1 names point 5, and the object has points 1 to 1"},
        {"a short file", ObjectKind::Simple, reals({2, 0, 0}), dos::kIoReadPastEnd,
         "the file ends before the object does"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const ObjectBytes bytes(c.kind, c.bytes);
        dos::IoResult result = dos::kIoOk;
        EXPECT_EQ(bytes.load(result), nullptr);
        EXPECT_EQ(result, c.code);
        EXPECT_EQ(bytes.refusal(), c.why);
    }
    EXPECT_EQ(loadFailureText(dos::kIoInvalidData), "the library refuses it (code 13)");
}

TEST(ObjectView, StaleObjectsAreGreyAndTheViewFitsTheObject)
{
    // A long thin bar far from the origin: centred and fitted, it spans most of the view.
    const ObjectBytes bytes(ObjectKind::Simple, reals({2, 1000, 0, 0, 3000, 0, 0, 1, 1, 2}));
    dos::IoResult result = dos::kIoOk;
    std::unique_ptr<baseObject> fitted = bytes.load(result);
    ASSERT_NE(fitted, nullptr);
    ViewTurn turn;
    turn.zoom = fittingZoom(*fitted);
    gdi::RgbImage image(101, 101);
    drawObject(*fitted, turn, Tone::Current, image);
    int leftmost = 101;
    int rightmost = -1;
    for (int y = 0; y < 101; ++y)
        for (int x = 0; x < 101; ++x)
            if (image.pixel(x, y) == gdi::Rgb{0, 0, 0}) {
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
    // Half its length is 280 of the 1000 world units across 100 pixels; the
    // oblique view draws x shortened by cos 45 degrees. Centred on pixel 50.
    EXPECT_NEAR(leftmost, 50 - 20, 1);
    EXPECT_NEAR(rightmost, 50 + 20, 1);

    std::unique_ptr<baseObject> stale = bytes.load(result);
    drawObject(*stale, turn, Tone::Stale, image);
    for (const gdi::Rgb& pixel : image.pixels()) EXPECT_NE(pixel, (gdi::Rgb{0, 0, 0}));
}

}  // namespace
}  // namespace orvex::ide::objects
