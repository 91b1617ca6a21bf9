// Speed of the object preview after a keystroke: the in-memory compile alone,
// and the whole way from a changed text to the redrawn picture, for the
// house sample and for a source of 2,000 objects. Goals: the house within one
// 16 ms frame; the large source compiled off the GUI thread, the GUI thread
// never held longer than a frame meanwhile. Each figure is also printed as a
// ratio to the 16 ms frame.
#include "ide/objects/object_compile.h"
#include "ide/objects/object_preview.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <fstream>
#include <string>

namespace {

using namespace orvex::ide::objects;

constexpr double kFrameMs = 16.0;

std::string houseSource()
{
    std::ifstream in(std::string(ORVEX_EXAMPLES) + "/house.3dd", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// 2,000 simple objects of a cube each, every tenth one a child of a complex
/// object of ten children.
std::string manyObjectsSource()
{
    std::string text;
    for (int i = 0; i < 2000; ++i) {
        text += "SIMPLEOBJECT O" + std::to_string(i) + " +\n";
        for (int p = 0; p < 8; ++p)
            text += "  POINT " + std::to_string(p + 1) + " " + std::to_string((p & 1) ? 50 + i : -50) + " " +
                    std::to_string((p & 2) ? 50 : -50) + " " + std::to_string((p & 4) ? 50 : -50) + " +\n";
        text += "  LINE 1 2 LINE 2 4 LINE 4 3 LINE 3 1 LINE 5 6 LINE 6 8 LINE 8 7 LINE 7 5 +\n"
                "  LINE 1 5 LINE 2 6 LINE 3 7 LINE 4 8\n";
    }
    for (int c = 0; c < 200; ++c) {
        text += "COMPLEXOBJECT C" + std::to_string(c) + " +\n";
        for (int k = 0; k < 10; ++k) text += "  CHILD O" + std::to_string(c * 10 + k) + " AT 0 " + std::to_string(k * 10) + " 0 +\n";
        text += "END-OBJECT\n";
    }
    return text;
}

/// A keystroke: one digit of the first number on line lineNumber changes, back and forth.
void typeInto(std::string& text, std::size_t at) { text[at] = text[at] == '5' ? '6' : '5'; }

std::size_t keystrokePlace(const std::string& text) { return text.find("60") + 1; }

void compileOnly(benchmark::State& state, const std::string& source)
{
    std::string text = source;
    const std::size_t at = keystrokePlace(text);
    for (auto _ : state) {
        typeInto(text, at);
        const CompiledSource compiled = compileObjectSource(text, "bench.3dd");
        if (compiled.hasErrors()) state.SkipWithError(compiled.firstError()->message.c_str());
        benchmark::DoNotOptimize(compiled.objects.data());
    }
}

/// From the changed text to the redrawn picture: the compile on the worker,
/// the result taken and drawn on the GUI thread. The longest time the GUI
/// thread went without serving its 1 ms timer is the stall typing would feel.
void keystrokeToPicture(benchmark::State& state, const std::string& source)
{
    ObjectPreview preview;
    preview.resize(400, 440);
    preview.show();
    std::string text = source;
    const std::size_t at = keystrokePlace(text);
    preview.setSourceText(text, "bench.3dd");
    while (preview.compileCount() < 1) QApplication::processEvents(QEventLoop::WaitForMoreEvents);

    QElapsedTimer sinceTick;
    qint64 longestStall = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestStall = std::max(longestStall, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });
    double totalMs = 0;
    for (auto _ : state) {
        typeInto(text, at);
        const int before = preview.compileCount();
        QElapsedTimer took;
        took.start();
        ticker.start();
        sinceTick.start();
        preview.setSourceText(text, "bench.3dd");
        while (preview.compileCount() == before) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        totalMs += double(took.nsecsElapsed()) / 1e6;
        ticker.stop();
        if (preview.isStale()) state.SkipWithError("the source did not compile");
    }
    const double meanMs = totalMs / double(state.iterations());
    state.counters["keystroke_to_picture_ms"] = meanMs;
    state.counters["ratio_to_frame"] = meanMs / kFrameMs;
    state.counters["longest_gui_stall_ms"] = double(longestStall) / 1e6;
    state.counters["stall_ratio_to_frame"] = double(longestStall) / 1e6 / kFrameMs;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string house = houseSource();
    const std::string many = manyObjectsSource();
    benchmark::RegisterBenchmark("compile/house", compileOnly, house)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("compile/2000_objects", compileOnly, many)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("keystroke_to_picture/house", keystrokeToPicture, house)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("keystroke_to_picture/2000_objects", keystrokeToPicture, many)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
