// Simple and complex objects: their files, transformations and drawing.
#include "orvex/project3.h"
#include "support/recording_canvas.h"
#include "orvex/rt_obj.h"
#include "support/temp_dir.h"
#include "support/vga_projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sys/stat.h>

namespace orvex {
namespace {

using Bytes = std::vector<unsigned char>;
using test::readBytes;
using test::writeBytes;

// Joins the byte parts in the order given.
Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The encoding's error flag is not looked at, so this helper is only used with values that have a
// six-byte form.
Bytes real(double value)
{
    const Real6Bytes bytes = encodeReal6(value).bytes;
    return {bytes.begin(), bytes.end()};
}

// One encoded zero, since a first byte of zero decodes to zero.
const Bytes kZero = {0, 0, 0, 0, 0, 0};

// Two points (0, 0, 0) and (100, 0, 0) joined by one line.
const Bytes kLineFile = concat({{0x82, 0, 0, 0, 0, 0},
                                kZero,
                                kZero,
                                kZero,
                                {0x87, 0, 0, 0, 0, 0x48},
                                kZero,
                                kZero,
                                {0x81, 0, 0, 0, 0, 0},
                                {0x81, 0, 0, 0, 0, 0},
                                {0x82, 0, 0, 0, 0, 0}});

// The same line twice, the second placed at (0, 100, 0).
const Bytes kTwoLinesFile =
    concat({{0x82, 0, 0, 0, 0, 0},
            kLineFile,
            concat({real(2), real(0), real(100), real(0), real(100), real(100), real(0), real(1), real(1), real(2)})});

void expectPoint(const point3d& actual, const point3d& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

/// The model points of a simple object as its current transformation places them.
std::vector<point3d> worldPoints(const obj3d& object)
{
    std::vector<point3d> out;
    for (const point3d& p : object.points()) out.push_back(transformPoint(object.ctm(), p));
    return out;
}

// The files have fixed names inside the per-test temporary folder, so each load overwrites the
// same file.
class Objects : public testing::Test {
protected:
    test::VgaProjection m_projection;

    // The object is built at position point3d{} with colour 15. It is returned even when load
    // fails, so tests can check the empty state it is left in.
    std::unique_ptr<obj3d> loadSimple(const Bytes& bytes, dos::IoResult expected = dos::kIoOk)
    {
        writeBytes(m_dir.file("object.3d2"), bytes);
        auto object = std::make_unique<obj3d>(m_dir.file("object.3d2"), point3d{}, 15);
        EXPECT_EQ(object->load(), expected);
        return object;
    }

    // Works like loadSimple, but writes the .3ds file and builds a complex object with colour 15.
    std::unique_ptr<complexObj> loadComplex(const Bytes& bytes, dos::IoResult expected = dos::kIoOk)
    {
        writeBytes(m_dir.file("object.3ds"), bytes);
        auto object = std::make_unique<complexObj>(m_dir.file("object.3ds"), 15);
        EXPECT_EQ(object->load(), expected);
        return object;
    }

    test::TempDir m_dir;
    RecordingCanvas m_canvas;
};

// ---- the .3d2 file ----------------------------------------------------------

TEST_F(Objects, ExampleLoadsCentresAndDrawsInBothViews)
{
    auto object = loadSimple(kLineFile);
    EXPECT_EQ(object->pointCount(), 2);
    EXPECT_EQ(object->lineCount(), 1);
    // After loading, the position is the centre of the points: halfway between 0 and 100 is 50.
    // The points themselves are left as stored and the matrix stays the identity.
    expectPoint(object->position(), {50, 0, 0});
    EXPECT_EQ(object->ctm(), matrix3d{});

    object->paint(m_canvas);
    ASSERT_EQ(m_canvas.lines().size(), 1u);
    EXPECT_EQ(m_canvas.lines()[0].from, (screenPoint{320, 240}));
    // In the oblique view (100, 0, 0) gives (100 * half + 500) * 0.639 = 364.7, which rounds to
    // 365.
    EXPECT_EQ(m_canvas.lines()[0].to, (screenPoint{365, 273}));

    // The cached points stay oblique until the object changes.
    setPerspective();
    m_canvas.clear();
    object->paint(m_canvas);
    // Switching to perspective alone does not re-project; the cached screen points are reused. A
    // move of 0 marks the object stale, and the next paint uses the perspective x of 383.
    EXPECT_EQ(m_canvas.lines()[0].to, (screenPoint{365, 273}));
    object->move(axis3d::x, 0);
    m_canvas.clear();
    object->paint(m_canvas);
    EXPECT_EQ(m_canvas.lines()[0].to, (screenPoint{383, 240}));
}

TEST_F(Objects, StoreWritesTheExampleByteForByte)
{
    auto object = loadSimple(kLineFile);
    // The file is removed first, so the test shows that store creates it anew under the object's
    // own name. The return value 0 means success.
    std::filesystem::remove(m_dir.file("object.3d2"));
    EXPECT_EQ(object->store(), 0);
    EXPECT_EQ(readBytes(m_dir.file("object.3d2")), kLineFile);
}

TEST_F(Objects, InvalidFilesAreRefusedWithoutLeavingGeometry)
{
    struct Case {
        const char* what;
        Bytes bytes;
        dos::IoResult expected;
    } cases[] = {
        {"empty file", {}, dos::kIoReadPastEnd},
        {"three points declared, two held", concat({real(3), kZero, kZero, kZero, real(1), real(1), real(1)}),
         dos::kIoReadPastEnd},
        {"line count missing", concat({real(1), kZero, kZero, kZero}), dos::kIoReadPastEnd},
        {"zero points", concat({real(0), real(0)}), dos::kIoInvalidData},
        {"negative points", concat({real(-1), real(0)}), dos::kIoInvalidData},
        {"256 points", concat({real(256)}), dos::kIoInvalidData},
        {"huge point count", concat({real(1e30)}), dos::kIoInvalidData},
        {"256 lines", concat({real(1), kZero, kZero, kZero, real(256)}), dos::kIoInvalidData},
        {"line end 0", concat({real(1), kZero, kZero, kZero, real(1), real(0), real(1)}), dos::kIoInvalidData},
        {"line end beyond N", concat({real(2), kZero, kZero, kZero, kZero, kZero, kZero, real(1), real(1), real(3)}),
         dos::kIoInvalidData},
    };
    // Input that is too short gives kIoReadPastEnd. A count outside 1 to 255, or a line end
    // outside 1 to the point count, gives kIoInvalidData. In every case no points or lines remain
    // and nothing is painted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto object = loadSimple(c.bytes, c.expected);
        EXPECT_EQ(object->pointCount(), 0);
        EXPECT_EQ(object->lineCount(), 0);
        m_canvas.clear();
        object->paint(m_canvas);
        EXPECT_TRUE(m_canvas.lines().empty());
    }
}

TEST_F(Objects, CountsAndPointNumbersAreTruncatedAndTrailingBytesIgnored)
{
    // Two points are read: (0, 0, 0) and (100, 0, 0). The count 2.9 becomes 2, the line count 1.7
    // becomes 1, and the ends 1.2 and 2.99 become 1 and 2. The last two values are never read.
    const Bytes bytes = concat(
        {real(2.9), kZero, kZero, kZero, real(100), kZero, kZero, real(1.7), real(1.2), real(2.99), real(1), real(1)});
    auto object = loadSimple(bytes);
    EXPECT_EQ(object->pointCount(), 2);
    ASSERT_EQ(object->lineCount(), 1);
    EXPECT_EQ(object->lines()[0], (line3d{1, 2}));
}

TEST_F(Objects, MissingFileLeavesTheObjectEmpty)
{
    obj3d object(m_dir.file("absent.3d2"), {}, 15);
    EXPECT_EQ(object.load(), dos::kIoFileNotFound);
    object.paint(m_canvas);
    EXPECT_TRUE(m_canvas.lines().empty());
    // An object with nothing loaded still reports that it is not projected, even after paint.
    EXPECT_FALSE(object.projected());
}

TEST_F(Objects, ValuesWithoutASixByteFormFailBeforeTheFileIsTouched)
{
    auto object = loadSimple(kLineFile);
    // Scaling x by 1e39 about x = 50 pushes the second point past the largest six-byte magnitude.
    // store fails with kIoFloatOverflow, and the file on disk keeps its old bytes.
    object->scale(axis3d::x, 1e39);
    object->freeze();
    EXPECT_EQ(object->store(), dos::kIoFloatOverflow);
    EXPECT_EQ(readBytes(m_dir.file("object.3d2")), kLineFile);
}

TEST_F(Objects, StoreReportsAFullDisk)
{
    struct stat info {};
    // The test only runs where a device exists that reports every write as a full disk. The
    // object's file is pointed at that device.
    if (::stat("/dev/full", &info) != 0) GTEST_SKIP() << "no full device here";
    auto object = loadSimple(kLineFile);
    std::filesystem::remove(m_dir.file("object.3d2"));
    std::filesystem::create_symlink("/dev/full", m_dir.file("object.3d2"));
    EXPECT_EQ(object->store(), dos::kIoDiskFull);
}

// ---- transformations --------------------------------------------------------

TEST_F(Objects, Goto3DPosMovesByWholeUnits)
{
    auto object = loadSimple(kLineFile);
    // goto3DPos moves by the rounded difference from the current position. Going from 50 to 0
    // shifts the first point from 0 to -50.
    object->goto3DPos(0, 0, 0);
    expectPoint(object->position(), {0, 0, 0});
    expectPoint(worldPoints(*object)[0], {-50, 0, 0});

    object->moveXYZ(0, 0, 0);
    object->move(axis3d::x, 0.4);
    object->goto3DPos(0, 0, 0);  // a step of 0.4 rounds to nothing
    // A step of -0.4 rounds to 0, so the position stays at 0.4.
    expectPoint(object->position(), {0.4, 0, 0});

    object->move(axis3d::x, -0.4);
    object->goto3DPos(10.5, -2.5, 0.49);
    // From 0, the steps 10.5, -2.5 and 0.49 round away from zero to 11 and -3, and to the nearest
    // value 0.
    expectPoint(object->position(), {11, -3, 0});
}

TEST_F(Objects, RotateAndScaleTurnAboutThePosition)
{
    auto turned = loadSimple(kLineFile);
    turned->rotate(axis3d::z, 90);
    const auto points = worldPoints(*turned);
    // The turn is about the position (50, 0, 0). The point (0, 0, 0) lies at offset (-50, 0),
    // turns to (0, -50), and lands at (50, -50, 0).
    expectPoint(points[0], {50, -50, 0});
    expectPoint(points[1], {50, 50, 0});
    expectPoint(turned->position(), {50, 0, 0});

    auto stretched = loadSimple(kLineFile);
    stretched->scale(axis3d::x, 2);
    // Scaling x by 2 about x = 50 sends 0 to -50 and 100 to 150. A further factor of 0.5 brings
    // 150 back to 100.
    expectPoint(worldPoints(*stretched)[0], {-50, 0, 0});
    expectPoint(worldPoints(*stretched)[1], {150, 0, 0});

    stretched->scaleXYZ(0.5, 1, 1);
    expectPoint(worldPoints(*stretched)[1], {100, 0, 0});
}

TEST_F(Objects, MoveWithAnInvalidAxisOnlyMarksTheObjectStale)
{
    auto object = loadSimple(kLineFile);
    object->paint(m_canvas);
    ASSERT_TRUE(object->projected());
    const matrix3d before = object->ctm();
    // The value 7 is not a valid axis. The matrix and position stay as they were, but the object
    // is marked stale for the next paint.
    object->move(static_cast<axis3d>(7), 100);
    EXPECT_EQ(object->ctm(), before);
    expectPoint(object->position(), {50, 0, 0});
    EXPECT_FALSE(object->projected());
}

TEST_F(Objects, FreezeBakesTheTransformationIntoTheFile)
{
    auto object = loadSimple(kLineFile);
    object->rotate(axis3d::z, 90);
    object->move(axis3d::z, 30);
    object->freeze();
    EXPECT_EQ(object->ctm(), matrix3d{});
    expectPoint(object->position(), {0, 0, 0});
    // freeze stores the turned points relative to the centre: (0, -50, 0) and (0, 50, 0).
    // Afterwards the position is the origin and the matrix is the identity.
    expectPoint(object->points()[0], {0, -50, 0});
    expectPoint(object->points()[1], {0, 50, 0});
    object->paint(m_canvas);
    ASSERT_EQ(object->store(), 0);

    obj3d reloaded(m_dir.file("object.3d2"), {}, 15);
    ASSERT_EQ(reloaded.load(), 0);
    expectPoint(reloaded.position(), {0, 0, 0});
    EXPECT_EQ(reloaded.ctm(), matrix3d{});
    RecordingCanvas again;
    reloaded.paint(again);
    // A reload of the stored file draws exactly the lines painted just after the freeze.
    EXPECT_EQ(again.lines(), m_canvas.lines());
}

TEST_F(Objects, ShowAndHideDrawTheSameLinesInObjectColourAndBackground)
{
    auto object = loadSimple(kLineFile);
    object->show(m_canvas);
    object->hide(m_canvas);
    ASSERT_EQ(m_canvas.lines().size(), 2u);
    // show draws in the object's colour 15 and hide in colour 0. Both use the same endpoints.
    EXPECT_EQ(m_canvas.lines()[0].colour, 15);
    EXPECT_EQ(m_canvas.lines()[1].colour, 0);
    EXPECT_EQ(m_canvas.lines()[0].from, m_canvas.lines()[1].from);
    EXPECT_EQ(m_canvas.lines()[0].to, m_canvas.lines()[1].to);
}

TEST_F(Objects, FileNameIsCutTo255Characters)
{
    // A 300-character name is cut to its first 255 characters. The colour passed in is kept.
    obj3d object(std::string(300, 'a'), {}, 3);
    EXPECT_EQ(object.fileName().size(), 255u);
    EXPECT_EQ(object.color(), 3);
}

// ---- complex objects --------------------------------------------------------

TEST_F(Objects, ComplexExampleIsTheTwoLineFile)
{
    auto object = loadComplex(kTwoLinesFile);
    ASSERT_EQ(object->childCount(), 2);
    // The first child is kLineFile, centred at (50, 0, 0). The second holds the points (0, 100, 0)
    // and (100, 100, 0), centred at (50, 100, 0). The complex position (50, 50, 0) lies midway
    // between the two centres.
    expectPoint(object->child(1).position(), {50, 0, 0});
    expectPoint(object->child(2).position(), {50, 100, 0});
    expectPoint(object->position(), {50, 50, 0});
    EXPECT_EQ(object->child(2).fileName(), "Child");
    EXPECT_EQ(object->child(2).color(), 15);
}

TEST_F(Objects, ChildOperationsTurnOneChildAboutItsOwnCentre)
{
    auto object = loadComplex(kTwoLinesFile);
    object->paint(m_canvas);
    ASSERT_TRUE(object->rotateChild(2, axis3d::z, 90));
    // Changing a child marks only that child stale. The complex itself still counts as projected.
    EXPECT_TRUE(object->projected());  // only the child is stale

    auto second = worldPoints(object->child(2));
    // Child 2 turns about its centre (50, 100, 0). Its point (0, 100, 0) lies at offset (-50, 0),
    // turns to (0, -50), and lands at (50, 50, 0).
    expectPoint(second[0], {50, 50, 0});
    expectPoint(second[1], {50, 150, 0});
    expectPoint(worldPoints(object->child(1))[1], {100, 0, 0});

    object->move(axis3d::x, 10);
    RecordingCanvas moved;
    object->paint(moved);
    second = worldPoints(object->child(2));
    expectPoint(second[0], {60, 50, 0});
    expectPoint(second[1], {60, 150, 0});
    expectPoint(worldPoints(object->child(1))[0], {10, 0, 0});
    EXPECT_EQ(moved.lines()[1].from, projectPoint({60, 50, 0}));

    ASSERT_TRUE(object->moveChild(1, axis3d::y, -20));
    ASSERT_TRUE(object->scaleChild(1, axis3d::x, 2));
    object->paint(moved);
    // After the move of 10, child 1's centre is at (60, 0, 0). Moving y by -20 puts it at (60,
    // -20, 0). Scaling x by 2 sends 10 to -40 and 110 to 160.
    expectPoint(worldPoints(object->child(1))[0], {-40, -20, 0});
    expectPoint(worldPoints(object->child(1))[1], {160, -20, 0});
}

TEST_F(Objects, RotatingTheWholeTurnsEveryChildAboutTheCommonCentre)
{
    auto object = loadComplex(kTwoLinesFile);
    object->rotate(axis3d::z, 90);
    object->paint(m_canvas);
    const auto first = worldPoints(object->child(1));
    // The turn is about the common centre (50, 50, 0). Child 1's point (0, 0, 0) lies at offset
    // (-50, -50) and lands at (100, 0, 0).
    expectPoint(first[0], {100, 0, 0});
    expectPoint(first[1], {100, 100, 0});
}

TEST_F(Objects, ChildNumbersOutsideTheTableDoNothing)
{
    auto object = loadComplex(kTwoLinesFile);
    // Valid child numbers run from 1 to childCount. Each number outside that range makes all three
    // calls return false and change nothing.
    for (int child : {0, 3, -1, 16, 32767}) {
        EXPECT_FALSE(object->moveChild(child, axis3d::x, 5)) << child;
        EXPECT_FALSE(object->rotateChild(child, axis3d::x, 5)) << child;
        EXPECT_FALSE(object->scaleChild(child, axis3d::x, 5)) << child;
    }
    object->paint(m_canvas);
    EXPECT_EQ(m_canvas.lines().size(), 2u);
}

TEST_F(Objects, ComplexStoreWritesTheChildrenAsLoaded)
{
    auto object = loadComplex(kTwoLinesFile);
    object->rotateChild(1, axis3d::y, 45);
    object->move(axis3d::z, 7);
    std::filesystem::remove(m_dir.file("object.3ds"));
    ASSERT_EQ(object->store(), 0);
    // No freeze was done, so the stored file holds the children exactly as loaded, whatever
    // transformations were applied.
    EXPECT_EQ(readBytes(m_dir.file("object.3ds")), kTwoLinesFile);
}

TEST_F(Objects, ShowPaintsEveryChildInTheComplexColour)
{
    auto object = loadComplex(kTwoLinesFile);
    m_canvas.setColour(4);
    object->show(m_canvas);
    ASSERT_EQ(m_canvas.lines().size(), 2u);
    // Every line uses the complex object's colour 15, not the canvas colour 4 set just before.
    for (const auto& line : m_canvas.lines()) EXPECT_EQ(line.colour, 15);
}

TEST_F(Objects, InvalidComplexFilesAreRefusedWithoutChildren)
{
    struct Case {
        const char* what;
        Bytes bytes;
        dos::IoResult expected;
    } cases[] = {
        {"no children", real(0), dos::kIoInvalidData},
        {"sixteen children", real(16), dos::kIoInvalidData},
        {"0.4 children rounds to none", real(0.4), dos::kIoInvalidData},
        {"second child missing", concat({real(2), kLineFile}), dos::kIoReadPastEnd},
        {"second child invalid", concat({real(2), kLineFile, real(300)}), dos::kIoInvalidData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto object = loadComplex(c.bytes, c.expected);
        EXPECT_EQ(object->childCount(), 0);
        m_canvas.clear();
        object->paint(m_canvas);
        EXPECT_TRUE(m_canvas.lines().empty());
    }
}

TEST_F(Objects, ChildCountIsRounded)
{
    // Unlike point and line counts, which are truncated, the child count is rounded: 1.5 becomes
    // 2.
    auto object = loadComplex(concat({real(1.5), kLineFile, kLineFile}));
    EXPECT_EQ(object->childCount(), 2);
}

}  // namespace
}  // namespace orvex
