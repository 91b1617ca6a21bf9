// Speed of the script interpreter: script commands per second on loop-heavy
// scripts, painting offscreen on the graphics screen, and computing only;
// and, measured side by side in one run, the compiled run and the text
// reader against a plain C++ loop that makes the same calls.
#include "macro/interpreter.h"
#include "orvex/dos/dos_canvas.h"
#include "orvex/project3.h"
#include "orvex/rt_obj.h"
#include "orvex/whole_numbers.h"
#include "platform/screen/graphics_screen.h"
#include "support/offscreen_adapter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace orvex;

class OffscreenHost : public macro::ScriptHost {
public:
    OffscreenHost(std::vector<std::string> lines, screen::GraphicsScreen& screen)
        : m_lines(std::move(lines)), m_screen(screen), m_canvas(screen)
    {
    }
    int numLines() override { return static_cast<int>(m_lines.size()); }
    std::string getLine(int n) override { return m_lines[static_cast<std::size_t>(n - 1)]; }
    void setColor(int colour) override { m_screen.setColor(colour); }
    void setForeground() override { m_screen.setColor(15); }
    void setBackground() override { m_screen.setColor(0); }
    void clearScreen() override { m_screen.clearDevice(); }
    void paintObject(baseObject& object) override
    {
        object.paint(m_canvas);
        m_screen.paintDone();
    }
    macro::ErrorResponse reportError(const macro::ScriptError&) override { return macro::ErrorResponse::EndRun; }
    void endOfRun(const macro::RunOutcome&) override {}

private:
    std::vector<std::string> m_lines;
    screen::GraphicsScreen& m_screen;
    dos::DosCanvas m_canvas;
};

// Opens the offscreen screen at the animator's 640 x 480 in 16 colours.
void startScreen(screen::GraphicsScreen& screen)
{
    screen.initGraph();
    projectionSettings().maxX = 639;
    projectionSettings().maxY = 479;
    projectionSettings().maxColor = 15;
}

enum class Reading { Compiled, ByText };

// Runs the script once per iteration; commandsPerRun is counted by hand from its text.
void runScript(benchmark::State& state, std::vector<std::string> lines, long commandsPerRun,
               Reading reading = Reading::Compiled)
{
    std::filesystem::current_path(ORVEX_EXAMPLES);
    screen::GraphicsScreen screen(std::make_unique<orvex::test::OffscreenAdapter>());
    startScreen(screen);
    OffscreenHost host(std::move(lines), screen);
    for (auto _ : state) {
        const macro::RunOutcome outcome =
            reading == Reading::Compiled ? macro::runScript(host) : macro::runScriptByText(host);
        if (outcome.end != macro::RunEnd::Completed) state.SkipWithError("the script did not complete");
    }
    state.SetItemsProcessed(state.iterations() * commandsPerRun);
}

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The evaluator's operators, for the plain loops.
double remainder32(double dividend, double divisor)
{
    const std::int64_t left = truncateToInt32(dividend);
    const std::int64_t right = truncateToInt32(divisor);
    return right == 0 ? 0.0 : static_cast<double>(left % right);
}
double power(double base, double exponent) { return base > 0.0 ? std::exp(exponent * std::log(base)) : base; }

// The script, read from the text and compiled, and plain loops, in
// alternating runs: each figure is the time of one against a plain loop.
// The plain loop does the script's arithmetic as it is written, every pass;
// the folded one lets the C++ compiler fold its constants, as the compiled
// run folds them.
template <typename PlainLoop, typename FoldedLoop>
void againstPlainLoop(benchmark::State& state, std::vector<std::string> lines, PlainLoop plainLoop,
                      FoldedLoop foldedLoop)
{
    std::filesystem::current_path(ORVEX_EXAMPLES);
    screen::GraphicsScreen screen(std::make_unique<orvex::test::OffscreenAdapter>());
    startScreen(screen);
    OffscreenHost host(std::move(lines), screen);
    double byText = 0, compiled = 0, plain = 0, folded = 0;
    // The thread's own processor time: on a busy machine, wall time counts
    // the other programs' turns too.
    const auto timed = [](double& total, auto&& work) {
        const double start = threadSeconds();
        work();
        total += threadSeconds() - start;
    };
    for (auto _ : state) {
        timed(byText, [&] { benchmark::DoNotOptimize(macro::runScriptByText(host)); });
        timed(compiled, [&] { benchmark::DoNotOptimize(macro::runScript(host)); });
        timed(plain, [&] { plainLoop(host); });
        timed(folded, [&] { foldedLoop(host); });
    }
    state.counters["text/plain"] = byText / plain;
    state.counters["compiled/plain"] = compiled / plain;
    state.counters["compiled/folded"] = compiled / folded;
    state.counters["text/compiled"] = byText / compiled;
}

// ">9999 V1=V1+1 V2=(V1*2^0.5)%7 <" by hand; `two` and `half` are 2 and 0.5.
void computingLoop(double two, double half)
{
    macro::Variables v{};
    for (std::int16_t remaining = 9999;; --remaining) {
        v[1] = v[1] + 1;
        v[2] = remainder32(v[1] * power(two, half), 7);
        benchmark::DoNotOptimize(v);
        if (remaining <= 0) break;
    }
}

void BM_ComputingAgainstPlainLoop(benchmark::State& state)
{
    againstPlainLoop(
        state, {">9999 V1=V1+1 V2=(V1*2^0.5)%7 <"},
        [](OffscreenHost&) {
            double two = 2, half = 0.5;
            benchmark::DoNotOptimize(two);  // no longer a constant to the compiler
            benchmark::DoNotOptimize(half);
            computingLoop(two, half);
        },
        [](OffscreenHost&) { computingLoop(2, 0.5); });
}
BENCHMARK(BM_ComputingAgainstPlainLoop)->Unit(benchmark::kMillisecond);

// ">999 #V1=V1%15+1 P B P rY 3 mX V2=V1%7-3 <" by hand, after "E1 lpyr".
void paintingLoop(OffscreenHost& host)
{
    obj3d pyramid("pyr.3d2", point3d{}, 15);
    if (pyramid.load() != dos::kIoOk) std::abort();
    macro::Variables v{};
    for (std::int16_t remaining = 999;; --remaining) {
        v[1] = remainder32(v[1], 15) + 1;
        host.setColor(static_cast<int>(lowBits(std::trunc(v[1]), 8)));
        host.paintObject(pyramid);
        host.setBackground();
        host.paintObject(pyramid);
        pyramid.rotate(axis3d::y, 3);
        v[2] = remainder32(v[1], 7) - 3;
        pyramid.move(axis3d::x, v[2]);
        if (remaining <= 0) break;
    }
}

void BM_PaintingAgainstPlainLoop(benchmark::State& state)
{
    againstPlainLoop(state, {"E1 lpyr", ">999 #V1=V1%15+1 P B P rY 3 mX V2=V1%7-3 <"}, paintingLoop, paintingLoop);
}
BENCHMARK(BM_PaintingAgainstPlainLoop)->Unit(benchmark::kMillisecond);

void BM_PaintingLoop(benchmark::State& state)
{
    // E, l, > once; then 1000 passes of #, P, B, P, r, m, <.
    runScript(state, {"E1 lpyr", ">999 #V1=V1%15+1 P B P rY 3 mX V2=V1%7-3 <"}, 3 + 1000 * 7);
}
BENCHMARK(BM_PaintingLoop)->Unit(benchmark::kMillisecond);

void BM_ComputingLoop(benchmark::State& state)
{
    // > once; then 10000 passes of V, V, <.
    runScript(state, {">9999 V1=V1+1 V2=(V1*2^0.5)%7 <"}, 1 + 10000 * 3);
}
BENCHMARK(BM_ComputingLoop)->Unit(benchmark::kMillisecond);

void BM_ComputingLoopByText(benchmark::State& state)
{
    runScript(state, {">9999 V1=V1+1 V2=(V1*2^0.5)%7 <"}, 1 + 10000 * 3, Reading::ByText);
}
BENCHMARK(BM_ComputingLoopByText)->Unit(benchmark::kMillisecond);

void BM_NestedLoopsAcrossLines(benchmark::State& state)
{
    // 100 outer passes of 100 inner passes of E, <, spread over lines; the outer < and > count too.
    runScript(state, {">99", ">99", "E1", "<", "<"}, 1 + 100 * (1 + 100 * 2 + 1));
}
BENCHMARK(BM_NestedLoopsAcrossLines)->Unit(benchmark::kMillisecond);

}  // namespace
