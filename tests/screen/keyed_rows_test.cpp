// The keyed form of frame rows against the pixel-by-pixel rule it follows:
// the same bytes and the same counts of runs (the plain ones also counted
// alone), on rows that are mostly what the decoder shows, as recorded
// frames are.
#include "platform/screen/keyed_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace orvex::screen {
namespace {

constexpr std::uint8_t kKey = 16;

struct Reference {
    std::uint8_t lastPlain = kKey;
    std::uint8_t lastKeyed = kKey;
    std::size_t plainRuns = 0;
    std::size_t keyedRuns = 0;

    void add(const std::uint8_t* pixels, const std::uint8_t* shown, std::size_t width, std::uint8_t* keyed)
    {
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t sent = pixels[x] == shown[x] && lastKeyed != pixels[x] ? kKey : pixels[x];
            keyed[x] = sent;
            plainRuns += pixels[x] != lastPlain;
            keyedRuns += sent != lastKeyed;
            lastPlain = pixels[x];
            lastKeyed = sent;
        }
    }
};

TEST(KeyedRows, FollowsThePixelRuleOnRandomFrames)
{
    std::mt19937 random(25);
    for (int frame = 0; frame < 2000; ++frame) {
        // Wide enough for a row to be taken in several stretches.
        const std::size_t width = 1 + random() % 200;
        const std::size_t height = 1 + random() % 12;
        const unsigned changedOneIn = 2 + random() % 40;
        const unsigned colours = 1 + random() % 16;
        std::vector<std::uint8_t> shown(width * height), pixels(width * height);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // Runs of a colour or two shown, some pixels changed.
            shown[i] = static_cast<std::uint8_t>(random() % 8 == 0 ? random() % colours : (i / 9) % 2);
            pixels[i] = random() % changedOneIn == 0 ? static_cast<std::uint8_t>(random() % colours) : shown[i];
        }
        // The rows start anywhere in memory, as a rectangle's rows do.
        const std::size_t offset = random() % 8;
        std::vector<std::uint8_t> pixelsAt(offset, 0), shownAt(offset, 0);
        pixelsAt.insert(pixelsAt.end(), pixels.begin(), pixels.end());
        shownAt.insert(shownAt.end(), shown.begin(), shown.end());

        KeyedRows rows(kKey);
        Reference reference;
        std::vector<std::uint8_t> keyed(width * height), expected(width * height);
        std::size_t plainRuns = 0;
        std::uint8_t last = kKey;
        for (std::size_t y = 0; y < height; ++y) {
            plainRuns += runsIn(pixelsAt.data() + offset + y * width, width, last);
            rows.add(pixelsAt.data() + offset + y * width, shownAt.data() + offset + y * width, width,
                     keyed.data() + y * width);
            reference.add(pixels.data() + y * width, shown.data() + y * width, width, expected.data() + y * width);
        }
        ASSERT_EQ(keyed, expected) << "frame " << frame;
        ASSERT_EQ(rows.plainRuns(), reference.plainRuns) << "frame " << frame;
        ASSERT_EQ(plainRuns, reference.plainRuns) << "frame " << frame;
        ASSERT_EQ(rows.keyedRuns(), reference.keyedRuns) << "frame " << frame;
    }
}

// A whole frame's pixels are counted in one call: long stretches of one
// colour, where a count kept per byte would wrap, and of all different ones.
TEST(KeyedRows, CountsTheRunsOfLongRows)
{
    std::mt19937 random(7);
    for (const std::size_t width : {16u, 17u, 33u, 4080u, 4081u, 4097u, 12'293u, 307'200u}) {
        std::vector<std::uint8_t> oneColour(width, 3), alternating(width), runs(width);
        for (std::size_t x = 0; x < width; ++x) {
            alternating[x] = static_cast<std::uint8_t>(x % 2);
            runs[x] = static_cast<std::uint8_t>(random() % 50 == 0 ? random() % 16 : (x / 300) % 2);
        }
        for (const auto* row : {&oneColour, &alternating, &runs}) {
            for (const std::uint8_t before : {std::uint8_t{3}, kKey}) {
                std::size_t expected = 0;
                std::uint8_t previous = before;
                for (const std::uint8_t pixel : *row) {
                    expected += pixel != previous;
                    previous = pixel;
                }
                std::uint8_t last = before;
                EXPECT_EQ(runsIn(row->data(), width, last), expected) << "width " << width;
                EXPECT_EQ(last, row->back());
            }
        }
    }
}

// The recording counts the plain runs apart: the keyed form must not depend
// on the plain count being kept.
TEST(KeyedRows, LeavesThePlainRunsAloneWhenAsked)
{
    std::mt19937 random(2025);
    for (int frame = 0; frame < 1000; ++frame) {
        const std::size_t width = 1 + random() % 70;
        const std::size_t height = 1 + random() % 6;
        const unsigned changedOneIn = 2 + random() % 20;
        std::vector<std::uint8_t> shown(width * height), pixels(width * height);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            shown[i] = static_cast<std::uint8_t>(random() % 8 == 0 ? random() % 16 : (i / 11) % 3);
            pixels[i] = random() % changedOneIn == 0 ? static_cast<std::uint8_t>(random() % 16) : shown[i];
        }
        KeyedRows rows(kKey, false);
        Reference reference;
        std::vector<std::uint8_t> keyed(width * height), expected(width * height);
        for (std::size_t y = 0; y < height; ++y) {
            rows.add(pixels.data() + y * width, shown.data() + y * width, width, keyed.data() + y * width);
            reference.add(pixels.data() + y * width, shown.data() + y * width, width, expected.data() + y * width);
        }
        ASSERT_EQ(keyed, expected) << "frame " << frame;
        ASSERT_EQ(rows.keyedRuns(), reference.keyedRuns) << "frame " << frame;
        ASSERT_EQ(rows.plainRuns(), 0u) << "frame " << frame;
    }
}

}  // namespace
}  // namespace orvex::screen
