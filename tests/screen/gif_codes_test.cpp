// The code writer against giflib's own encoder: the same file, byte for byte,
// on frames chosen for the corners of the compression and on random frames
// of the sizes and colour depths the recording writes.
#include "gif_codes_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace orvex::test {
namespace {

struct NamedFrame {
    std::string name;
    GifFrame frame;
};

// A frame of the size and depth whose pixel at i is pixelAt(i).
template <typename PixelAt> GifFrame frameOf(int width, int height, int bits, PixelAt pixelAt)
{
    GifFrame frame{width, height, bits, {}};
    frame.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = static_cast<std::uint8_t>(pixelAt(i));
    return frame;
}

GifFrame noise(int width, int height, int bits, unsigned seed)
{
    std::mt19937 random(seed);
    return frameOf(width, height, bits, [&](std::size_t) { return random() & ((1u << bits) - 1); });
}

// Runs of random colours and lengths up to longest.
GifFrame runs(int width, int height, int bits, unsigned longest, unsigned seed)
{
    std::mt19937 random(seed);
    unsigned run = 0, colour = 0;
    return frameOf(width, height, bits, [&](std::size_t) {
        if (run == 0) {
            run = 1 + random() % longest;
            colour = random() & ((1u << bits) - 1);
        }
        --run;
        return colour;
    });
}

// A pixel of one of the markers' colours (cycling from 1 up), then a run of
// colour 0 whose length cycles from 1 to longest: strings that start mixed
// and end in runs of every length, which grow by their run.
GifFrame markedRuns(int width, int height, int bits, unsigned markers, unsigned longest)
{
    unsigned left = 0, length = 0, marker = 0;
    return frameOf(width, height, bits, [=](std::size_t) mutable {
        if (left == 0) {
            length = length % longest + 1;
            left = length;
            marker = marker % markers + 1;
            return marker;
        }
        --left;
        return 0u;
    });
}

// Noise frames one pixel high, longer and longer, until the compressed data
// fills its last sub-block to the brim.
GifFrame filledLastSubBlock(screen::GifCodeWriter& writer)
{
    for (int width = 200;; ++width) {
        GifFrame frame = noise(width, 1, 4, 7);
        std::vector<std::uint8_t> codes;
        writer.encode(frame.pixels, 4, codes);
        if (codes.size() % 256 == 0) return frame;
    }
}

void expectSameAsLibrary(const GifFrame& frame, screen::GifCodeWriter& writer, const std::string& name)
{
    const std::vector<std::uint8_t> library = gifOf(frame, GifPixelsBy::LibraryLines, writer);
    ASSERT_FALSE(library.empty()) << name;
    for (const GifPixelsBy by : {GifPixelsBy::CodeWriter, GifPixelsBy::CodeWriterRows}) {
        const std::vector<std::uint8_t> ours = gifOf(frame, by, writer);
        const char* const how = by == GifPixelsBy::CodeWriter ? " (at once)" : " (by rows)";
        ASSERT_EQ(library.size(), ours.size()) << name << how;
        const auto [at, _] = std::mismatch(library.begin(), library.end(), ours.begin());
        EXPECT_TRUE(at == library.end()) << name << how << ": first difference at byte " << (at - library.begin())
                                         << " of " << library.size();
    }
}

TEST(GifCodeWriter, WritesWhatTheLibraryWritesOnEdgeCases)
{
    screen::GifCodeWriter writer;
    const std::vector<NamedFrame> frames = {
        {"one pixel", frameOf(1, 1, 4, [](std::size_t) { return 9; })},
        {"one pixel, two colours", frameOf(1, 1, 1, [](std::size_t) { return 1; })},
        {"one column", noise(1, 479, 4, 1)},
        {"one row", noise(641, 1, 4, 2)},
        {"the whole screen in one colour", frameOf(640, 480, 4, [](std::size_t) { return 3; })},
        {"the whole screen in noise, the table full and cleared many times", noise(640, 480, 4, 3)},
        {"keyed depth in noise", noise(333, 257, 5, 4)},
        {"eight bits of noise", noise(257, 255, 8, 5)},
        {"two colours of noise, the smallest code size", noise(97, 61, 1, 6)},
        {"three bits", noise(129, 31, 3, 8)},
        {"pixels above the palette keep their low bits",
         frameOf(37, 23, 4, [](std::size_t i) { return (i * 37) % 256; })},
        {"stripes that make long strings", frameOf(251, 199, 4, [](std::size_t i) { return (i / 13) % 16; })},
        {"short runs", runs(640, 480, 4, 60, 9)},
        {"long runs of two colours", runs(640, 480, 1, 300, 10)},
        {"long runs of many colours, the table filling inside runs", runs(640, 480, 8, 400, 11)},
        {"mixed strings that end in longer and longer runs", markedRuns(640, 480, 4, 15, 700)},
        {"one marker before runs, its string's run outgrowing its room again and again",
         markedRuns(640, 480, 2, 1, 3000)},
        {"the table filling inside runs that end mixed strings", markedRuns(640, 480, 8, 255, 90)},
        {"keyed rows: long runs of the unchanged index broken by a few line pixels",
         frameOf(400, 300, 5, [](std::size_t i) { return i % 97 < 2 || i % 400 == 150 ? 3 + i % 5 : 16; })},
        {"one run growing without end", frameOf(4099, 3, 2, [](std::size_t) { return 2; })},
        {"a gradient in every colour", frameOf(256, 256, 8, [](std::size_t i) { return i % 256; })},
        {"the data fills its last sub-block", filledLastSubBlock(writer)},
    };
    for (const NamedFrame& named : frames) expectSameAsLibrary(named.frame, writer, named.name);
}

// Random frames of the recording's shapes: changed rectangles from a pixel to
// the screen, in the plain and the keyed depth mostly, filled with noise,
// with runs, or with a few lines over a background; the one writer is used
// for them all, as the recording uses one for all its frames.
TEST(GifCodeWriter, WritesWhatTheLibraryWritesOnRandomFrames)
{
    std::mt19937 random(2026);
    screen::GifCodeWriter writer;
    const int depths[] = {4, 4, 4, 5, 5, 1, 2, 3, 8};
    for (int n = 0; n < 3000; ++n) {
        const int longest = n % 50 == 0 ? 640 : 160;
        const int width = 1 + static_cast<int>(random() % longest);
        const int height = 1 + static_cast<int>(random() % std::min(longest, 480));
        const int bits = depths[random() % std::size(depths)];
        const unsigned colours = 1u << bits;
        const unsigned kind = random() % 3;
        unsigned run = 0, colour = 0;
        const unsigned background = random() % colours;
        const GifFrame frame = frameOf(width, height, bits, [&](std::size_t) {
            if (kind == 0) return static_cast<unsigned>(random() % colours);
            if (run == 0) {
                run = 1 + random() % (kind == 1 ? 40 : 400);
                colour = kind == 1 || random() % 2 == 0 ? static_cast<unsigned>(random() % colours) : background;
            }
            --run;
            return colour;
        });
        expectSameAsLibrary(frame, writer,
                            "frame " + std::to_string(n) + ": " + std::to_string(width) + "x" + std::to_string(height) +
                                ", " + std::to_string(bits) + " bits, kind " + std::to_string(kind));
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace orvex::test
