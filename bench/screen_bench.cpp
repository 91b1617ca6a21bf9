// The graphics screen's speed: random lines into the frame buffer, the
// pixels they cover, and paints of the sample pyramid through the DOS back-end.
#include "orvex/dos/dos_canvas.h"
#include "orvex/project3.h"
#include "platform/gdi/device_context.h"
#include "platform/screen/graphics_screen.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

struct Segment {
    int x1, y1, x2, y2;
};

const std::vector<Segment>& randomSegments()
{
    static const std::vector<Segment> segments = [] {
        std::mt19937 random(1993);
        std::uniform_int_distribution<int> x(0, 639);
        std::uniform_int_distribution<int> y(0, 479);
        std::vector<Segment> result(4096);
        for (auto& segment : result) {
            segment = {x(random), y(random), x(random), y(random)};
        }
        return result;
    }();
    return segments;
}

long pixelsOf(const Segment& s) { return std::max(std::abs(s.x2 - s.x1), std::abs(s.y2 - s.y1)) + 1; }

void BM_ScreenRandomLines(benchmark::State& state)
{
    orvex::screen::FrameBuffer frame(640, 480);
    const auto& segments = randomSegments();
    std::size_t next = 0;
    long pixels = 0;
    for (auto _ : state) {
        const Segment& s = segments[next++ % segments.size()];
        frame.line(s.x1, s.y1, s.x2, s.y2, static_cast<std::uint8_t>(next & 15));
        pixels += pixelsOf(s);
    }
    benchmark::DoNotOptimize(frame.pixels().data());
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["pixels/s"] = benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScreenRandomLines);

// Lines that reach far beyond the screen cost only their visible part.
void BM_ScreenClippedLines(benchmark::State& state)
{
    orvex::screen::FrameBuffer frame(640, 480);
    const auto& segments = randomSegments();
    std::size_t next = 0;
    for (auto _ : state) {
        const Segment& s = segments[next++ % segments.size()];
        frame.line(s.x1 * 50 - 16000, s.y1 * 60 - 14000, s.x2 * 50 - 16000, s.y2 * 60 - 14000, 7);
    }
    benchmark::DoNotOptimize(frame.pixels().data());
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScreenClippedLines);

void BM_DeviceContextRandomLines(benchmark::State& state)
{
    orvex::gdi::RgbImage image(640, 480);
    orvex::gdi::DeviceContext dc(image);
    const auto& segments = randomSegments();
    std::size_t next = 0;
    long pixels = 0;
    for (auto _ : state) {
        const Segment& s = segments[next++ % segments.size()];
        dc.moveTo(s.x1, s.y1);
        dc.lineTo(s.x2, s.y2);
        pixels += pixelsOf(s) - 1;
    }
    benchmark::DoNotOptimize(image.pixels().data());
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["pixels/s"] = benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DeviceContextRandomLines);

// A turn and a paint per iteration, as the demo does, offscreen (no pacing).
void BM_ScreenPyramidPaints(benchmark::State& state)
{
    orvex::resetProjectionSettings();
    orvex::projectionSettings().maxX = 639;
    orvex::projectionSettings().maxY = 479;
    orvex::screen::GraphicsScreen screen(orvex::screen::makeAdapter({orvex::screen::AdapterKind::NoAdapter, ""}));
    orvex::dos::DosCanvas canvas(screen);
    orvex::obj3d pyramid(ORVEX_EXAMPLES "/pyr.3D2", {}, 15);
    if (pyramid.load() != 0) {
        state.SkipWithError("the sample pyramid cannot be read");
        return;
    }
    pyramid.goto3DPos(0, 0, 0);
    int colour = 1;
    for (auto _ : state) {
        screen.setColor(colour = colour % 15 + 1);
        pyramid.rotate(orvex::axis3d::x, 3);
        pyramid.paint(canvas);
        screen.paintDone();
    }
    state.counters["paints/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScreenPyramidPaints);

}  // namespace
