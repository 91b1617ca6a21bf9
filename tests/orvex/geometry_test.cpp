// Transformations and projection.
#include "orvex/ctm3d.h"
#include "orvex/project3.h"

#include "support/vga_projection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvex {
namespace {

// The tolerance is absolute, and it applies to every coordinate and matrix element compared below.
constexpr double kTolerance = 1e-9;

void expectNear(const point3d& actual, const point3d& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

void expectNear(const matrix3d& actual, const matrix3d& expected)
{
    // The element index is streamed into the failure message, so a mismatch names the element that
    // differs.
    for (std::size_t i = 0; i < actual.m.size(); ++i) EXPECT_NEAR(actual.m[i], expected.m[i], kTolerance) << i;
}

struct RotationCase {
    axis3d axis;
    point3d from;
    point3d to;
};

// Each positive 90-degree turn carries one axis onto the next in the cycle x to y to z to x.
TEST(Rotation, NinetyDegreesTurnsOneAxisIntoTheNext)
{
    const RotationCase cases[] = {
        {axis3d::z, {1, 0, 0}, {0, 1, 0}},
        {axis3d::x, {0, 1, 0}, {0, 0, 1}},
        {axis3d::y, {0, 0, 1}, {1, 0, 0}},
    };
    for (const RotationCase& c : cases) {
        matrix3d matrix;
        // The angle is in degrees: 90 gives a quarter turn. A default-constructed matrix3d acts as
        // the identity here.
        rotateAxis(matrix, c.axis, 90);
        expectNear(transformPoint(matrix, c.from), c.to);
    }
}

TEST(Rotation, FullTurnsComeBackToTheStart)
{
    struct Case {
        int steps;
        double angle;
    } cases[] = {{4, 90}, {30, 12}};
    for (axis3d axis : {axis3d::x, axis3d::y, axis3d::z}) {
        for (const Case& c : cases) {
            matrix3d start;
            // Starting from a translated and scaled matrix checks that repeated turns bring back
            // the translation and scale parts as well, not only the rotation.
            translate(start, 10, -20, 30);
            scaleAxes(start, 2, 3, 4);
            matrix3d matrix = start;
            for (int i = 0; i < c.steps; ++i) rotateAxis(matrix, axis, c.angle);
            expectNear(matrix, start);
        }
    }
}

TEST(Rotation, TurnsTheTranslationRowToo)
{
    matrix3d matrix;
    translate(matrix, 10, 0, 0);
    rotateAxis(matrix, axis3d::z, 90);
    // The translation is applied first and the turn afterwards. The origin goes to (10, 0, 0), and
    // the z turn then carries it to (0, 10, 0).
    expectNear(transformPoint(matrix, {0, 0, 0}), {0, 10, 0});
}

TEST(Matrix, InvalidAxisLeavesTheMatrixUnchanged)
{
    // The value 3 is outside x, y and z. All three operations must leave the matrix equal to
    // before, element for element.
    const auto bad = static_cast<axis3d>(3);
    matrix3d matrix;
    translate(matrix, 1, 2, 3);
    const matrix3d before = matrix;
    translateAxis(matrix, bad, 5);
    scaleAxis(matrix, bad, 5);
    rotateAxis(matrix, bad, 45);
    EXPECT_EQ(matrix, before);
}

TEST(Matrix, ScalingCoversTheTranslationColumn)
{
    matrix3d matrix;
    translate(matrix, 1, 2, 3);
    scaleAxis(matrix, axis3d::y, 10);
    // Because the scale is applied after the translation, it scales the translation as well. (1,
    // 1, 1) moves to (2, 3, 4), and scaling y by 10 gives (2, 30, 4).
    expectNear(transformPoint(matrix, {1, 1, 1}), {2, 30, 4});
    scaleAxes(matrix, 2, 1, 0.5);
    // Scaling further by (2, 1, 0.5) turns (2, 30, 4) into (4, 30, 2).
    expectNear(transformPoint(matrix, {1, 1, 1}), {4, 30, 2});
}

TEST(Matrix, CombineAppliesTheFirstThenTheSecond)
{
    matrix3d first;
    rotateAxis(first, axis3d::z, 90);
    translate(first, 5, 0, 0);
    matrix3d second;
    scaleAxes(second, 2, 3, 4);
    translate(second, 0, 0, 7);

    matrix3d combined;
    // The combined result applies first and then second. appendMatrix(second, m) gives the same as
    // combining m with second.
    combineMatrix(first, second, combined);
    const point3d p{1, 2, 3};
    expectNear(transformPoint(combined, p), transformPoint(second, transformPoint(first, p)));

    matrix3d appended = first;
    appendMatrix(second, appended);
    expectNear(appended, combined);
}

class Projection : public testing::Test {
protected:
    // A fresh projection is built for each test. The expected screen numbers below, with the
    // centre at (320, 240), rest on the settings it installs.
    test::VgaProjection m_projection;
};

TEST_F(Projection, OriginLandsOnTheCentreInBothViews)
{
    // Without setPerspective the view is oblique, and the origin still lands on the centre.
    EXPECT_EQ(projectPoint({0, 0, 0}), (screenPoint{320, 240}));
    setPerspective();
    EXPECT_EQ(projectPoint({0, 0, 0}), (screenPoint{320, 240}));
}

TEST_F(Projection, PerspectiveTable)
{
    // World ±500 spans the screen, and world y points up: (500, 500) goes to the top-right corner
    // (639, 0). Points at z = -500 and z = -900 both collapse onto the centre.
    setPerspective();
    struct Case {
        point3d world;
        screenPoint screen;
    } cases[] = {
        {{500, 500, 0}, {639, 0}},       {{-500, -500, 0}, {0, 479}},
        {{100, 0, 0}, {383, 240}},       // 600 * 0.639 = 383.4
        {{100, 0, 500}, {447, 240}},     // twice as far out at z = 500: 700 * 0.639 = 447.3
        {{100, 100, -250}, {351, 216}},  // half the distance at z = -250
        {{400, -300, -500}, {320, 240}}, {{400, -300, -900}, {320, 240}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(projectPoint(c.world), c.screen) << c.world.x << "," << c.world.y << "," << c.world.z;
}

TEST_F(Projection, ObliqueTable)
{
    // half is both the cosine and the sine of 45 degrees.
    const double half = std::sqrt(0.5);
    struct Case {
        point3d world;
        // Raising z lifts the point up the screen. Raising x moves it right and down, and raising
        // y moves it left and down.
        double screenX, screenY;  // before rounding
    } cases[] = {
        {{0, 0, 100}, 500 * 0.639, 400 * 0.479},
        {{100, 0, 0}, (100 * half + 500) * 0.639, (500 + 100 * half) * 0.479},
        {{0, 100, 0}, (500 - 100 * half) * 0.639, (500 + 100 * half) * 0.479},
    };
    for (const Case& c : cases) {
        const screenPoint p = projectPoint(c.world);
        // lround rounds halves away from zero, which matches the projection's own rounding tested
        // below.
        EXPECT_EQ(p.x, std::lround(c.screenX));
        EXPECT_EQ(p.y, std::lround(c.screenY));
    }
    // Straight above the centre: 100 * 479 / 1000 = 47.9 rows up from 239.5.
    EXPECT_EQ(projectPoint({0, 0, 100}), (screenPoint{320, 192}));
}

TEST_F(Projection, HalvesRoundAwayFromZero)
{
    // With maxX and maxY both set to 1000, x = -500.5 projects to -0.5 and x = 0.5 to 500.5. These
    // exact halves show the rounding direction.
    projectionSettings().maxX = 1000;
    projectionSettings().maxY = 1000;
    setPerspective();
    EXPECT_EQ(projectPoint({-500.5, 0, 0}).x, -1);  // -0.5
    EXPECT_EQ(projectPoint({0.5, 0, 0}).x, 501);    // 500.5
    EXPECT_EQ(roundToInt16(2.5), 3);
    EXPECT_EQ(roundToInt16(-2.5), -3);
}

TEST_F(Projection, CoordinatesBeyondSixteenBitsAreClamped)
{
    setPerspective();
    // Values beyond the 16-bit range are clamped. Because screen y runs the opposite way to world
    // y, a huge negative world y gives 32767.
    EXPECT_EQ(projectPoint({1e9, -1e9, 0}), (screenPoint{32767, 32767}));
    EXPECT_EQ(projectPoint({-1e9, 1e9, 0}), (screenPoint{-32768, -32768}));
    // A NaN coordinate ends up at the lowest 16-bit value.
    EXPECT_EQ(projectPoint({std::nan(""), 0, 0}).x, -32768);
}

TEST_F(Projection, ObliqueConstantsAreThoseOfFortyFiveDegrees)
{
    const ObliqueConstants& c = obliqueConstants();
    EXPECT_NEAR(c.cosX, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(c.sinY, std::sqrt(0.5), 1e-12);
}

}  // namespace
}  // namespace orvex
