// The six-byte real of object files: decoding, encoding and values without a form.
#include "orvex/hdr3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orvex {
namespace {

struct Real6Case {
    double value;
    Real6Bytes bytes;
};

class Real6Examples : public testing::TestWithParam<Real6Case> {};

TEST_P(Real6Examples, DecodesAndEncodesBothWays)
{
    // Decoding must give exactly the stored value. Encoding must report no error and reproduce the
    // same six bytes.
    EXPECT_EQ(decodeReal6(GetParam().bytes), GetParam().value);
    const Real6Encoding encoding = encodeReal6(GetParam().value);
    EXPECT_FALSE(encoding.error);
    EXPECT_EQ(encoding.bytes, GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Real6Examples,
    testing::Values(Real6Case{0.0, {0x00, 0, 0, 0, 0, 0x00}}, Real6Case{1.0, {0x81, 0, 0, 0, 0, 0x00}},
                    Real6Case{-1.0, {0x81, 0, 0, 0, 0, 0x80}}, Real6Case{0.5, {0x80, 0, 0, 0, 0, 0x00}},
                    Real6Case{3.0, {0x82, 0, 0, 0, 0, 0x40}}, Real6Case{12.0, {0x84, 0, 0, 0, 0, 0x40}},
                    Real6Case{180.0, {0x88, 0, 0, 0, 0, 0x34}}, Real6Case{500.0, {0x89, 0, 0, 0, 0, 0x7A}},
                    Real6Case{1000.0, {0x8A, 0, 0, 0, 0, 0x7A}},
                    Real6Case{57.29577951307874, {0x86, 0x1E, 0xD3, 0xE0, 0x2E, 0x65}},
                    Real6Case{3.1415926535883045, {0x82, 0x21, 0xA2, 0xDA, 0x0F, 0x49}}));

TEST(Real6, ExponentZeroIsZeroWhateverTheRestHolds)
{
    // When the first byte is zero, the value is zero, whatever the other five bytes hold.
    EXPECT_EQ(decodeReal6({0x00, 0xFF, 0x12, 0x34, 0x56, 0xFF}), 0.0);
    EXPECT_EQ(decodeReal6({0x00, 0, 0, 0, 0, 0x80}), 0.0);
}

// Negative zero keeps no sign and is written as six zero bytes.
TEST(Real6, NegativeZeroIsWrittenAsSixZeroBytes) { EXPECT_EQ(encodeReal6(-0.0).bytes, (Real6Bytes{0, 0, 0, 0, 0, 0})); }

TEST(Real6, RoundsTheLastMantissaBitToNearest)
{
    // Offsets are given in units of one mantissa step. The first byte is checked to stay as it is
    // for 1.0 in every case.
    const double unit = std::ldexp(1.0, -39);  // one step of the mantissa at 1.0
    struct Case {
        double value;
        std::uint8_t lowByte;
    } cases[] = {
        {1.0 + unit * 0.49, 0x00},  // below half a step: down
        {1.0 + unit * 0.51, 0x01},  // above half a step: up
        {1.0 + unit * 0.5, 0x00},   // exactly half, even neighbour below
        {1.0 + unit * 1.5, 0x02},   // exactly half, even neighbour above
    };
    for (const Case& c : cases) {
        const Real6Encoding encoding = encodeReal6(c.value);
        EXPECT_EQ(encoding.bytes[1], c.lowByte) << c.value;
        EXPECT_EQ(encoding.bytes[0], 0x81) << c.value;
    }
}

TEST(Real6, RoundingCarriesIntoTheExponent)
{
    const double justBelowTwo = 2.0 - std::ldexp(1.0, -45);
    // Rounding up the last mantissa step gives exactly the bytes of 2.0.
    EXPECT_EQ(encodeReal6(justBelowTwo).bytes, (Real6Bytes{0x82, 0, 0, 0, 0, 0}));
}

TEST(Real6, RangeLimitsSurviveTheRoundTrip)
{
    // largest is the biggest magnitude the format holds and smallest the least nonzero one. The
    // tolerance of 2^-40 relative is half a mantissa step.
    const double largest = (2.0 - std::ldexp(1.0, -39)) * std::ldexp(1.0, 126);
    const double smallest = std::ldexp(1.0, -128);
    for (double value : {largest, -largest, smallest, -smallest, 123.456, -0.001}) {
        const Real6Encoding encoding = encodeReal6(value);
        ASSERT_FALSE(encoding.error) << value;
        // One rounding of the 39-bit mantissa at most.
        EXPECT_NEAR(decodeReal6(encoding.bytes), value, std::fabs(value) * std::ldexp(1.0, -40)) << value;
    }
    EXPECT_EQ(encodeReal6(largest).bytes, (Real6Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
}

TEST(Real6, ValuesWithoutASixByteFormAreRefused)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(encodeReal6(std::ldexp(1.0, 127)).error, Real6Error::Overflow);
    EXPECT_EQ(encodeReal6(-1e39).error, Real6Error::Overflow);
    EXPECT_EQ(encodeReal6(inf).error, Real6Error::Overflow);
    EXPECT_EQ(encodeReal6(-inf).error, Real6Error::Overflow);
    EXPECT_EQ(encodeReal6(std::nan("")).error, Real6Error::NotANumber);
    // Rounding up past the largest magnitude overflows too.
    EXPECT_EQ(encodeReal6(std::ldexp(1.0, 127) - std::ldexp(1.0, 80)).error, Real6Error::Overflow);
}

TEST(Real6, MagnitudesBelowTheSmallestBecomeZero)
{
    // 2^-140 is below the smallest magnitude 2^-128. It becomes zero without an error.
    const Real6Encoding encoding = encodeReal6(std::ldexp(1.0, -140));
    EXPECT_FALSE(encoding.error);
    EXPECT_EQ(encoding.bytes, (Real6Bytes{0, 0, 0, 0, 0, 0}));
}

// The extension is appended only when no dot appears anywhere in the name, folder parts included,
// so "../objects/pyr" is left alone. An empty name becomes ".m3d", and the result is cut to 255
// characters: 253 plus ".m".
TEST(DefaultExtension, AppendsOnlyWhenNoDotAnywhere)
{
    struct Case {
        std::string name, ext, expected;
    } cases[] = {
        {"pyr", "3d2", "pyr.3d2"},
        {"pyr.3D2", "3d2", "pyr.3D2"},
        {"../objects/pyr", "3d2", "../objects/pyr"},
        {"anim/demo", "m3d", "anim/demo.m3d"},
        {"name.", "m3d", "name."},
        {"", "m3d", ".m3d"},
        {std::string(253, 'a'), "m3d", std::string(253, 'a') + ".m"},
    };
    // Each case is copied, because defaultExtension changes the name in place.
    for (Case c : cases) {
        defaultExtension(c.name, c.ext);
        EXPECT_EQ(c.name, c.expected);
    }
}

}  // namespace
}  // namespace orvex
