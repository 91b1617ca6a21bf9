// The generator "OBJECT": the bytes of the files, the refusals, and loading
// every written file back with the library.
#include "objcompiler/object_generator.h"
#include "object_bytes.h"
#include "parse_helpers.h"
#include "support/temp_dir.h"

#include "orvex/rt_obj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::objc {
namespace {

using Lines = std::vector<std::string>;

// Result of one generator run: the first refusal message, if there is one, and everything the
// generator printed with echo on.
struct Generated {
    std::optional<std::string> problem;
    std::string console;
};

// Parses the source with the shared helper and expects no parse error, then runs the generator on
// the symbols, writing into dir. generateComplex runs only when generateSimple returned no
// problem, so a refusal among the simple objects means no complex file is attempted at all.
Generated generate(const Lines& source, const orvex::test::TempDir& dir)
{
    const test::Parsed parsed = test::parse(source);
    EXPECT_FALSE(parsed.error.has_value()) << parsed.error->message;
    std::ostringstream console;
    ObjectGenerator generator(parsed.symbols, console, Echo::On, dir.path().string());
    Generated result;
    result.problem = generator.generateSimple();
    if (!result.problem) result.problem = generator.generateComplex();
    result.console = console.str();
    return result;
}

// Sorted, so the comparisons below do not depend on the order in which the directory iteration
// yields the entries.
std::vector<std::string> filesIn(const orvex::test::TempDir& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ObjectGenerator, WorkedExampleByteForByte)
{
    orvex::test::TempDir dir;
    const Generated generated = generate(test::squareSource(), dir);
    ASSERT_FALSE(generated.problem.has_value()) << *generated.problem;
    // With echo on, the generator announces each of its two stages once, whatever the number of
    // objects.
    EXPECT_EQ(generated.console, "Generating simple objects\nGenerating complex objects\n");

    const std::vector<unsigned char> square = orvex::test::readBytes(dir.file("SQUARE.3d2"));
    // A simple block is a six-byte point count, 18 bytes (three reals) per point, a six-byte line
    // count and 12 bytes per line: 6 + 72 + 6 + 48 = 132 for the four-point, four-line square.
    EXPECT_EQ(square.size(), 12u + 18 * 4 + 12 * 4);
    EXPECT_EQ(square, test::squareFile());
    const std::vector<unsigned char> two = orvex::test::readBytes(dir.file("TWO.3ds"));
    // A complex file is a six-byte child count followed by each child's complete simple block: 6 +
    // 2 * 132 = 270.
    EXPECT_EQ(two.size(), 6u + 2 * (12 + 18 * 4 + 12 * 4));
    EXPECT_EQ(two, test::twoFile());
}

TEST(ObjectGenerator, PointsByIndexLinesNewestFirstChildOffsetsAdded)
{
    orvex::test::TempDir dir;
    // A gives its points in the order 3, 2, 1. B is NOGEN but is still used as a child of C.
    const Generated generated = generate(
        {
            "SIMPLEOBJECT A POINT 3 0 0 1 POINT 2 0 1 0 POINT 1 1 0 0 LINE 1 2 LINE 2 3",
            "SIMPLEOBJECT B NOGEN POINT 1 -1 0 0 LINE 1 1",
            "COMPLEXOBJECT C CHILD A AT 10 0 0 CHILD B",
        },
        dir);
    ASSERT_FALSE(generated.problem.has_value()) << *generated.problem;
    EXPECT_EQ(filesIn(dir), (Lines{"A.3d2", "C.3ds"})) << "NOGEN writes no file for B";

    const auto aBlock = [](double dx) {
        return test::bytesOf({3, 1 + dx, 0, 0, 0 + dx, 1, 0, 0 + dx, 0, 1, 2, 2, 3, 1, 2});
    };
    EXPECT_EQ(orvex::test::readBytes(dir.file("A.3d2")), aBlock(0));
    // C lists B, the child named last, before A. B has no AT, so its point keeps x = -1, while A
    // carries its offset of 10 on every x.
    EXPECT_EQ(orvex::test::readBytes(dir.file("C.3ds")),
              test::joined({test::bytesOf({2}), test::bytesOf({1, -1, 0, 0, 1, 1, 1}), aBlock(10)}));
}

TEST(ObjectGenerator, RefusesObjectsTheLibraryCouldNotLoadAndWritesNoFileForThem)
{
    // " POINT 1 0 0 0 POINT 2 0 0 0 ..." and the like.
    const auto clauses = [](const std::string& before, const std::string& after, int count) {
        std::string text;
        for (int i = 1; i <= count; ++i) text += " " + before + std::to_string(i) + after;
        return text;
    };
    // Each case gives the source, the exact refusal and the files left afterwards. The NOGEN case
    // shows that such an object is still checked once a complex object uses it. The offset case
    // adds 1E38 to an x of 1.7E38, giving 2.7E38, which is refused although both numbers parse. In
    // the last case GOOD, defined after BAD, is written before BAD is refused, and its file stays.
    const struct {
        const char* name;
        Lines source;
        const char* message;
        Lines files;  // what stays in the directory
    } kCases[] = {
        {"point index beyond the count",
         {"SIMPLEOBJECT A POINT 1 0 0 0 POINT 3 0 0 0 LINE 1 2"},
         "POINT 3 of A is outside 1..2",
         {}},
        {"point index 0", {"SIMPLEOBJECT A POINT 0 0 0 0 LINE 1 1"}, "POINT 0 of A is outside 1..1", {}},
        {"negative point index", {"SIMPLEOBJECT A POINT -1 0 0 0 LINE 1 1"}, "POINT -1 of A is outside 1..1", {}},
        {"point index given twice",
         {"SIMPLEOBJECT A POINT 1 0 0 0 POINT 1 0 0 0 LINE 1 2"},
         "POINT 1 of A is given twice",
         {}},
        {"line end beyond the points",
         {"SIMPLEOBJECT A POINT 1 0 0 0 POINT 2 0 0 0 LINE 1 2 LINE 2 3"},
         "LINE 2 of A names point 3, which A does not have",
         {}},
        {"line end 0",
         {"SIMPLEOBJECT A POINT 1 0 0 0 LINE 0 1"},
         "LINE 1 of A names point 0, which A does not have",
         {}},
        {"256 points",
         {"SIMPLEOBJECT A" + clauses("POINT ", " 0 0 0", 256) + " LINE 1 2"},
         "A has 256 points, at most 255 are allowed",
         {}},
        {"256 lines",
         {"SIMPLEOBJECT A POINT 1 0 0 0" + clauses("LINE 1 ", "", 256)},
         "A has 256 lines, at most 255 are allowed",
         {}},
        {"16 children",
         {"SIMPLEOBJECT A POINT 1 0 0 0 LINE 1 1 NOGEN", "COMPLEXOBJECT C" + clauses("CHILD A AT ", " 0 0", 16)},
         "C has 16 children, at most 15 are allowed",
         {}},
        {"child not defined",
         {"SIMPLEOBJECT A POINT 1 0 0 0 LINE 1 1 NOGEN", "COMPLEXOBJECT C CHILD A CHILD Q"},
         "Child Q not found for C",
         {}},
        {"NOGEN child with a bad index",
         {"SIMPLEOBJECT A NOGEN POINT 2 0 0 0 LINE 1 1", "COMPLEXOBJECT C CHILD A"},
         "POINT 2 of A is outside 1..1",
         {}},
        {"offset pushes a point out of range",
         {"SIMPLEOBJECT A NOGEN POINT 1 1.7E38 0 0 LINE 1 1", "COMPLEXOBJECT C CHILD A AT 1E38 0 0"},
         "a point of A lies too far out for an object file",
         {}},
        {"files written before the refusal stay",
         {"SIMPLEOBJECT BAD POINT 2 0 0 0 LINE 1 1", "SIMPLEOBJECT GOOD POINT 1 0 0 0 LINE 1 1"},
         "POINT 2 of BAD is outside 1..1",
         {"GOOD.3d2"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh directory per case, so files left by one case cannot satisfy the next case's
        // file list.
        orvex::test::TempDir dir;
        const Generated generated = generate(c.source, dir);
        // The ASSERT ends the whole test at the first case that is not refused.
        ASSERT_TRUE(generated.problem.has_value());
        EXPECT_EQ(*generated.problem, c.message);
        EXPECT_EQ(filesIn(dir), c.files);
    }
}

// Children take the newest object of a name; its file must hold the same one.
TEST(ObjectGenerator, NewestDefinitionOfANameDecidesItsFile)
{
    // samePoints is 0 where no SAME.3d2 is expected, which skips the load and byte checks below.
    // In the last case the shadowed SAME names point 7 in a one-point object, which is refused
    // elsewhere; the run succeeds here, so only the newest definition is judged.
    const struct {
        const char* name;
        Lines source;
        std::vector<std::string> files;
        int samePoints;  // of SAME.3d2, when it is written
    } kCases[] = {
        {"newest has two points",
         {"SIMPLEOBJECT SAME POINT 1 0 0 0 LINE 1 1", "SIMPLEOBJECT SAME POINT 1 0 0 0 POINT 2 5 0 0 LINE 1 2",
          "COMPLEXOBJECT C CHILD SAME"},
         {"C.3ds", "SAME.3d2"},
         2},
        {"three definitions, the middle one newest of none",
         {"SIMPLEOBJECT SAME POINT 1 0 0 0 POINT 2 5 0 0 POINT 3 1 1 1 LINE 1 2",
          "SIMPLEOBJECT SAME POINT 1 0 0 0 LINE 1 1", "SIMPLEOBJECT SAME POINT 1 0 0 0 POINT 2 5 0 0 LINE 1 2",
          "COMPLEXOBJECT C CHILD SAME"},
         {"C.3ds", "SAME.3d2"},
         2},
        {"newest is NOGEN: no older one is written in its place",
         {"SIMPLEOBJECT SAME POINT 1 0 0 0 LINE 1 1", "SIMPLEOBJECT SAME NOGEN POINT 1 0 0 0 POINT 2 5 0 0 LINE 1 2",
          "COMPLEXOBJECT C CHILD SAME"},
         {"C.3ds"},
         0},
        {"a shadowed definition that could not be written is not judged",
         {"SIMPLEOBJECT SAME POINT 7 0 0 0 LINE 1 1", "SIMPLEOBJECT SAME POINT 1 0 0 0 POINT 2 5 0 0 LINE 1 2",
          "COMPLEXOBJECT C CHILD SAME"},
         {"C.3ds", "SAME.3d2"},
         2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        orvex::test::TempDir dir;
        const Generated generated = generate(c.source, dir);
        ASSERT_FALSE(generated.problem.has_value()) << *generated.problem;
        EXPECT_EQ(filesIn(dir), c.files);
        // C.3ds holds more than its six-byte child count even when the newest SAME is NOGEN,
        // because the child block goes into C regardless.
        const std::vector<unsigned char> pair = orvex::test::readBytes(dir.file("C.3ds"));
        ASSERT_GT(pair.size(), 6u);
        if (c.samePoints > 0) {
            // Loads the written file through the library to confirm that the newest definition,
            // the one with two points, is what was written.
            obj3d same(dir.file("SAME.3d2"), point3d{}, 15);
            ASSERT_EQ(same.load(), dos::kIoOk);
            EXPECT_EQ(same.pointCount(), c.samePoints);
            // The child's block in C.3ds is the SAME file itself: it has no offset.
            EXPECT_EQ(std::vector<unsigned char>(pair.begin() + 6, pair.end()),
                      orvex::test::readBytes(dir.file("SAME.3d2")));
        }
    }
}

TEST(ObjectGenerator, NewestComplexObjectOfANameDecidesItsFile)
{
    orvex::test::TempDir dir;
    const Generated generated = generate({"SIMPLEOBJECT A POINT 1 0 0 0 LINE 1 1", "COMPLEXOBJECT C CHILD A CHILD A",
                                          "COMPLEXOBJECT C CHILD A"},
                                         dir);
    ASSERT_FALSE(generated.problem.has_value()) << *generated.problem;
    // The newest C has one child, so C.3ds is 6 bytes of count plus one block of 6 + 18 + 6 + 12 =
    // 42 bytes, which the expression groups as 12 + 18 + 12.
    EXPECT_EQ(orvex::test::readBytes(dir.file("C.3ds")).size(), 6u + (12 + 18 + 12)) << "one child, not two";
}

TEST(ObjectGenerator, FileThatCannotBeCreatedIsReportedWithTheObjectName)
{
    const struct {
        const char* name;
        const char* blocker;  // a directory where the file should go
        const char* message;
    } kCases[] = {
        {"simple", "A.3d2", "simple object file could not be opened for A"},
        {"complex", "C.3ds", "complex object file could not be opened for C"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        orvex::test::TempDir dir;
        // A directory carrying the object file's name makes opening that file fail. In the complex
        // case A.3d2 is written first and only C's file fails; in the simple case the run stops at
        // A.
        std::filesystem::create_directory(dir.path() / c.blocker);
        const Generated generated = generate({"SIMPLEOBJECT A POINT 1 0 0 0 LINE 1 1", "COMPLEXOBJECT C CHILD A"}, dir);
        ASSERT_TRUE(generated.problem.has_value());
        EXPECT_EQ(*generated.problem, c.message);
    }
}

/// A simple object of count points on a helix and count lines joining them in a ring.
Lines largeObject(const std::string& name, int count)
{
    // Point i is written as the text "i.25 -i 3", so it reads as (i + 0.25, -i, 3). Line i joins
    // point i to point i % count + 1, so the last line, from count to 1, closes the ring.
    std::string text = "SIMPLEOBJECT " + name;
    for (int i = 1; i <= count; ++i)
        text += " POINT " + std::to_string(i) + " " + std::to_string(i) + ".25 -" + std::to_string(i) + " 3";
    for (int i = 1; i <= count; ++i) text += " LINE " + std::to_string(i) + " " + std::to_string(i % count + 1);
    return {text};
}

TEST(ObjectGenerator, EveryWrittenFileLoadsWithTheLibrary)
{
    orvex::test::TempDir dir;
    // 255 points and lines here, and 15 children below: each is the most the refusal test allows.
    Lines source = largeObject("BIG", 255);
    source.push_back("COMPLEXOBJECT FULL");
    // Child i sits at y offset i, for i = 1..15.
    for (int i = 1; i <= 15; ++i) source.back() += " CHILD BIG AT 0 " + std::to_string(i) + " 0";
    ASSERT_FALSE(generate(source, dir).problem.has_value());

    obj3d big(dir.file("BIG.3d2"), point3d{}, 15);
    ASSERT_EQ(big.load(), dos::kIoOk);
    ASSERT_EQ(big.pointCount(), 255);
    ASSERT_EQ(big.lineCount(), 255);
    // points()[9] is point 10: (10.25, -10, 3).
    EXPECT_EQ(big.points()[9], (point3d{10.25, -10, 3}));
    EXPECT_EQ(big.lines().front(), (line3d{255, 1})) << "the line defined last comes first";
    EXPECT_EQ(big.lines().back(), (line3d{1, 2}));

    complexObj full(dir.file("FULL.3ds"), 15);
    ASSERT_EQ(full.load(), dos::kIoOk);
    ASSERT_EQ(full.childCount(), 15);
    // child(1) is the child named last, with offset y = 15, so its point 10 has y = -10 + 15 = 5.
    // child(15) was named first with y = 1, giving -9.
    EXPECT_EQ(full.child(1).points()[9], (point3d{10.25, 5, 3})) << "the child named last comes first";
    EXPECT_EQ(full.child(15).points()[9], (point3d{10.25, -9, 3}));
    // Offsets move only the points; every child keeps BIG's lines in the same newest-first order.
    EXPECT_EQ(full.child(15).lines(), big.lines());
}

}  // namespace
}  // namespace orvex::objc
