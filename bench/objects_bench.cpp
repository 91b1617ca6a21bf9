// Loading and painting the largest simple object a file can hold.
#include "orvex/project3.h"
#include "orvex/rt_obj.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Counts nothing but coordinate sums: each drawn line adds to m_sum so the painting work cannot be
// optimised away, while the ink calls do nothing.
class CountingCanvas : public orvex::Canvas {
public:
    void drawLine(orvex::screenPoint from, orvex::screenPoint to) override { m_sum += from.x + to.y; }
    int selectInk(orvex::Ink, int) override { return 0; }
    void restoreInk(int) override {}
    long m_sum = 0;
};

/// Writes a 255-point, 255-line ring to a temporary file once.
const std::string& largestObjectFile()
{
    // The static lambda writes the file on the first call only; every later call in the process
    // returns the same path.
    static const std::string path = [] {
        const std::string name = (std::filesystem::temp_directory_path() / "orvex-bench-largest.3d2").string();
        orvex::Real6Writer writer;
        writer.write(orvex::kMaxPoints);
        for (int i = 0; i < orvex::kMaxPoints; ++i) {
            // Points lie evenly on a circle of radius 300, with z running from -127 upward by one
            // per point.
            const double angle = i * 2 * orvex::kPi / orvex::kMaxPoints;
            writer.write(300 * std::cos(angle));
            writer.write(300 * std::sin(angle));
            writer.write(i - 127);
        }
        writer.write(orvex::kMaxLines);
        for (int i = 0; i < orvex::kMaxLines; ++i) {
            writer.write(i + 1);
            // Indices are 1-based and each line joins a point to the next; for i = kMaxPoints - 1
            // the second index wraps to 1, closing the ring.
            writer.write((i + 1) % orvex::kMaxPoints + 1);
        }
        orvex::dos::writeWholeFile(name, writer.bytes());
        return name;
    }();
    return path;
}

// Sets the projection bounds of a 640 x 480 screen; painting must come after it.
void setScreen()
{
    orvex::projectionSettings().maxX = 639;
    orvex::projectionSettings().maxY = 479;
}

void BM_LoadLargestObject(benchmark::State& state)
{
    for (auto _ : state) {
        // Constructed and loaded inside the loop, so each iteration pays for reading and parsing
        // the file.
        orvex::obj3d object(largestObjectFile(), {}, 15);
        if (object.load() != 0) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(object.position());
    }
}
BENCHMARK(BM_LoadLargestObject);

// Every paint after a rotation projects all 255 points and draws 255 lines.
void BM_RotateAndPaintLargestObject(benchmark::State& state)
{
    setScreen();
    orvex::obj3d object(largestObjectFile(), {}, 15);
    if (object.load() != 0) state.SkipWithError("load failed");
    CountingCanvas canvas;
    for (auto _ : state) {
        // A one-step turn each iteration gives the paint new coordinates to project.
        object.rotate(orvex::axis3d::z, 1);
        object.paint(canvas);
    }
    benchmark::DoNotOptimize(canvas.m_sum);
    // Counts lines drawn, kMaxLines per iteration, as the items.
    state.SetItemsProcessed(state.iterations() * orvex::kMaxLines);
}
BENCHMARK(BM_RotateAndPaintLargestObject);

void BM_LoadAndPaintLargestObject(benchmark::State& state)
{
    setScreen();
    CountingCanvas canvas;
    for (auto _ : state) {
        orvex::obj3d object(largestObjectFile(), {}, 15);
        if (object.load() != 0) state.SkipWithError("load failed");
        object.paint(canvas);
    }
    benchmark::DoNotOptimize(canvas.m_sum);
}
BENCHMARK(BM_LoadAndPaintLargestObject);

}  // namespace
