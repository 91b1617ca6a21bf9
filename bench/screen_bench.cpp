// The graphics screen's speed: random lines into the frame buffer, the
// pixels they cover, the rasteriser against a plain loop, and paints of the
// sample pyramid through the DOS back-end.
#include "screen/searching_line_raster.h"

#include "orvex/dos/dos_canvas.h"
#include "orvex/project3.h"
#include "platform/gdi/device_context.h"
#include "platform/raster/line_raster.h"
#include "platform/screen/graphics_screen.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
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
    orvex::raster::FrameBuffer frame(640, 480);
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
    orvex::raster::FrameBuffer frame(640, 480);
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

// Short random lines of about 20 pixels with both ends on the screen, the
// shape of wireframe edges.
const std::vector<Segment>& shortSegments()
{
    static const std::vector<Segment> segments = [] {
        std::mt19937 random(2026);
        std::uniform_int_distribution<int> x(0, 639);
        std::uniform_int_distribution<int> y(0, 479);
        std::uniform_real_distribution<double> angle(0.0, 6.283185307179586);
        std::vector<Segment> result;
        while (result.size() < 4096) {
            const int x1 = x(random), y1 = y(random);
            const double a = angle(random);
            const int x2 = x1 + static_cast<int>(std::lround(20.0 * std::cos(a)));
            const int y2 = y1 + static_cast<int>(std::lround(20.0 * std::sin(a)));
            if (x2 >= 0 && x2 < 640 && y2 >= 0 && y2 < 480) result.push_back({x1, y1, x2, y2});
        }
        return result;
    }();
    return segments;
}

// The thread's own processor time: the alternating batches below are timed
// with it, since on a busy machine wall time counts other programs' turns.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The yardstick: the textbook integer loop for one major axis at a time,
// without clipping. Its ties fall differently, its pixel count is the same.
template <typename Plot> void plainBresenham(int x1, int y1, int x2, int y2, Plot plot)
{
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    if (dx >= dy) {
        int error = 2 * dy - dx;
        for (int i = 0; i <= dx; ++i) {
            plot(x1, y1);
            if (error > 0) {
                y1 += sy;
                error -= 2 * dx;
            }
            error += 2 * dy;
            x1 += sx;
        }
    } else {
        int error = 2 * dx - dy;
        for (int i = 0; i <= dy; ++i) {
            plot(x1, y1);
            if (error > 0) {
                x1 += sx;
                error -= 2 * dy;
            }
            error += 2 * dx;
            y1 += sy;
        }
    }
}

// The rasteriser, a rasteriser that clips every line by searching, and the
// frame buffer's line (a library call), each timed against the plain loop on
// the same lines in alternating batches, so that the ratios come from one run
// under one load. All write the same way into a 640 x 480 buffer.
void BM_LineRasterAgainstPlainLoop(benchmark::State& state, const std::vector<Segment>& (*lineSet)())
{
    const std::vector<Segment>& segments = lineSet();
    std::vector<std::uint8_t> pixels(640 * 480);
    std::uint8_t* const data = pixels.data();
    orvex::raster::FrameBuffer frame(640, 480);
    constexpr std::size_t kBatch = 256;
    std::size_t next = 0;
    double plain = 0, raster = 0, searching = 0, frameLine = 0;
    for (auto _ : state) {
        const std::uint8_t colour = static_cast<std::uint8_t>(next & 15);
        auto plot = [=](int x, int y) {
            data[static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)] = colour;
        };
        auto timed = [&](double& total, auto draw) {
            const double start = threadSeconds();
            for (std::size_t i = 0; i < kBatch; ++i) draw(segments[(next + i) % segments.size()]);
            benchmark::ClobberMemory();
            total += threadSeconds() - start;
        };
        auto drawPlain = [&] { timed(plain, [&](const Segment& s) { plainBresenham(s.x1, s.y1, s.x2, s.y2, plot); }); };
        auto drawRaster = [&] {
            timed(raster, [&](const Segment& s) {
                orvex::raster::rasterLine(s.x1, s.y1, s.x2, s.y2, 640, 480, orvex::raster::EndPoint::Drawn, plot);
            });
        };
        // Either goes first in turn, so that neither gains from the other's caching.
        if (next / kBatch % 2 == 0) {
            drawPlain();
            drawRaster();
        } else {
            drawRaster();
            drawPlain();
        }
        timed(searching, [&](const Segment& s) {
            orvex::test::searchingRasterLine(s.x1, s.y1, s.x2, s.y2, 640, 480, orvex::raster::EndPoint::Drawn, plot);
        });
        timed(frameLine, [&](const Segment& s) { frame.line(s.x1, s.y1, s.x2, s.y2, colour); });
        next += kBatch;
    }
    benchmark::DoNotOptimize(data);
    benchmark::DoNotOptimize(frame.pixels().data());
    const double lines = static_cast<double>(state.iterations() * kBatch);
    state.counters["plain_ns"] = plain / lines * 1e9;
    state.counters["raster_ns"] = raster / lines * 1e9;
    state.counters["raster/plain"] = raster / plain;
    state.counters["searching/plain"] = searching / plain;
    state.counters["frame_line/plain"] = frameLine / plain;
}
BENCHMARK_CAPTURE(BM_LineRasterAgainstPlainLoop, long_lines, &randomSegments);
BENCHMARK_CAPTURE(BM_LineRasterAgainstPlainLoop, short_lines, &shortSegments);

// The device context's lineTo against the same rasteriser writing the RGB
// pixel inline, on the same lines in alternating batches: what the pen, the
// call and the image's own line cost on top of the pixels.
void BM_RgbLineToAgainstInlinedWrite(benchmark::State& state, const std::vector<Segment>& (*lineSet)())
{
    const std::vector<Segment>& segments = lineSet();
    orvex::gdi::RgbImage image(640, 480);
    orvex::gdi::DeviceContext dc(image);
    dc.selectPen(dc.createPen({200, 40, 90}));
    std::vector<orvex::gdi::Rgb> pixels(640 * 480);
    orvex::gdi::Rgb* const data = pixels.data();
    constexpr std::size_t kBatch = 256;
    std::size_t next = 0;
    double inlined = 0, lineTo = 0;
    for (auto _ : state) {
        auto timed = [&](double& total, auto draw) {
            const double start = threadSeconds();
            for (std::size_t i = 0; i < kBatch; ++i) draw(segments[(next + i) % segments.size()]);
            benchmark::ClobberMemory();
            total += threadSeconds() - start;
        };
        const orvex::gdi::Rgb colour{200, 40, 90};
        auto drawInlined = [&] {
            timed(inlined, [&](const Segment& s) {
                orvex::raster::rasterLine(
                    s.x1, s.y1, s.x2, s.y2, 640, 480, orvex::raster::EndPoint::LeftOut, [=](int x, int y) {
                        data[static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)] = colour;
                    });
            });
        };
        auto drawLineTo = [&] {
            timed(lineTo, [&](const Segment& s) {
                dc.moveTo(s.x1, s.y1);
                dc.lineTo(s.x2, s.y2);
            });
        };
        if (next / kBatch % 2 == 0) {
            drawInlined();
            drawLineTo();
        } else {
            drawLineTo();
            drawInlined();
        }
        next += kBatch;
    }
    benchmark::DoNotOptimize(data);
    benchmark::DoNotOptimize(image.pixels().data());
    const double lines = static_cast<double>(state.iterations() * kBatch);
    state.counters["inlined_ns"] = inlined / lines * 1e9;
    state.counters["line_to_ns"] = lineTo / lines * 1e9;
    state.counters["line_to/inlined"] = lineTo / inlined;
}
BENCHMARK_CAPTURE(BM_RgbLineToAgainstInlinedWrite, long_lines, &randomSegments);
BENCHMARK_CAPTURE(BM_RgbLineToAgainstInlinedWrite, short_lines, &shortSegments);

// Filling a 1280 x 1024 window white, as every repaint starts.
void BM_RgbFillWhite(benchmark::State& state)
{
    orvex::gdi::RgbImage image(1280, 1024);
    for (auto _ : state) {
        image.fill({255, 255, 255});
        benchmark::DoNotOptimize(image.pixels().data());
    }
}
BENCHMARK(BM_RgbFillWhite);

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
