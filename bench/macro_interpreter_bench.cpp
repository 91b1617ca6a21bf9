// Speed of the script interpreter: script commands per second on loop-heavy
// scripts, painting offscreen on the graphics screen, and computing only.
#include "macro/interpreter.h"
#include "orvex/dos/dos_canvas.h"
#include "orvex/project3.h"
#include "orvex/rt_obj.h"
#include "platform/screen/graphics_screen.h"
#include "support/offscreen_adapter.h"

#include <benchmark/benchmark.h>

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

// Runs the script once per iteration; commandsPerRun is counted by hand from its text.
void runScript(benchmark::State& state, std::vector<std::string> lines, long commandsPerRun)
{
    std::filesystem::current_path(ORVEX_EXAMPLES);
    screen::GraphicsScreen screen(std::make_unique<orvex::test::OffscreenAdapter>());
    screen.initGraph();
    projectionSettings().maxX = 639;
    projectionSettings().maxY = 479;
    projectionSettings().maxColor = 15;
    OffscreenHost host(std::move(lines), screen);
    for (auto _ : state) {
        const macro::RunOutcome outcome = macro::runScript(host);
        if (outcome.end != macro::RunEnd::Completed) state.SkipWithError("the script did not complete");
    }
    state.SetItemsProcessed(state.iterations() * commandsPerRun);
}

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

void BM_NestedLoopsAcrossLines(benchmark::State& state)
{
    // 100 outer passes of 100 inner passes of E, <, spread over lines; the outer < and > count too.
    runScript(state, {">99", ">99", "E1", "<", "<"}, 1 + 100 * (1 + 100 * 2 + 1));
}
BENCHMARK(BM_NestedLoopsAcrossLines)->Unit(benchmark::kMillisecond);

}  // namespace
