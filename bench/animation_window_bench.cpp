// Speed of the IDE's animation windows: runs per second for the sample
// scripts and for a script of 3,136 object paints, at the window's starting
// size and at full-screen size, and a window's repaint, which shows the last
// picture without running the script. A run of the long script inside one
// 16 ms frame is the goal. Runs in the folder of the built samples, where
// the scripts find their object files.
#include "ide/animation_window.h"
#include "ide/command_table.h"
#include "ide/ide_script_host.h"
#include "ide/ormi_frame.h"
#include "ide/script_editor.h"
#include "tests/support/scripted_prompter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace orvex;

// The pyramid dance of the DOS demo as a script: nine loops, a new colour
// each pass. Object paints: 15 + 120 + 1 + 120 + 480 + 720 + 60 + 720 + 900.
constexpr int kLongScriptPaints = 15 + 2 * 60 + 1 + 2 * 60 + 4 * 120 + 6 * 120 + 2 * 30 + 6 * 120 + 2 * 450;
const char* const kLongScript = "E1 lpyr\n"
                                ">14 V1=V1%15+1 #V1 P rZ 12 <\n"
                                ">59 V1=V1%15+1 #V1 P rX 6 P <\n"
                                "P rZ 180\n"
                                ">59 V1=V1%15+1 #V1 P rY 6 P <\n"
                                ">119 V1=V1%15+1 #V1 P rX 6 P P rY 6 P <\n"
                                ">119 V1=V1%15+1 #V1 P rX 3 P P rY 3 P P rZ 6 P <\n"
                                ">29 V1=V1%15+1 #V1 P rZ 6 P <\n"
                                ">119 V1=V1%15+1 #V1 P rX 3 P P rY 6 P P rZ 3 P <\n"
                                ">449 V1=V1%15+1 #V1 P mX -1 rX 3 P <";

struct Size {
    const char* name;
    int width;
    int height;
};
constexpr Size kSizes[] = {{"300x300", 300, 300}, {"1280x1024", 1280, 1024}};

// Waits until the window's runs asked for have finished and one is shown,
// the GUI thread sleeping in its event loop as the IDE's does: a loop that
// polled for events would take a core from the run it waits for.
bool waitForPicture(ide::AnimationWindow& window)
{
    const auto waiting = [&] { return window.running() || window.runCount() == 0; };
    if (waiting()) {
        QEventLoop loop;
        const QMetaObject::Connection finished =
            QObject::connect(&window, &ide::AnimationWindow::runFinished, &loop, [&] {
                if (!waiting()) loop.quit();
            });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        QObject::disconnect(finished);
    }
    return !waiting();
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// One run of the script into an image of the window's size, as a paint does.
void scriptPaint(benchmark::State& state, const std::string& script, Size size)
{
    const ide::ScriptSource source{splitLines(script), ORVEX_EXAMPLES_BUILD};
    gdi::RgbImage image(size.width, size.height);
    for (auto _ : state) {
        const macro::RunOutcome outcome =
            ide::paintScript(source, image, size.width, size.height, ide::AnimationWindow::kRunBound);
        if (outcome.end != macro::RunEnd::Completed) state.SkipWithError("the script did not complete");
        benchmark::DoNotOptimize(image.pixels().data());
    }
    state.counters["window_paints/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

ide::FrameOptions samplesOptions()
{
    ide::FrameOptions options;
    options.workFolder = ORVEX_EXAMPLES_BUILD;
    return options;
}

// A frame working in the built samples' folder, its questions answered by script.
struct SamplesFrame {
    owl::ScriptedPrompter prompter;
    ide::OrmiFrame frame{prompter, samplesOptions()};
};

// A window on the long script at the size, with its first picture shown;
// null (and the benchmark skipped) when that does not come.
ide::AnimationWindow* openWindow(benchmark::State& state, ide::OrmiFrame& frame, Size size)
{
    frame.show();
    ide::ScriptEditor* editor = frame.newEditor({});
    editor->editControl().setPlainText(QString::fromLatin1(kLongScript));
    frame.dispatchCommand(ide::cmd::kAnimate);
    auto* window = editor->findChild<ide::AnimationWindow*>();
    if (!window) {
        state.SkipWithError("no animation window");
        return nullptr;
    }
    window->resize(size.width, size.height);
    if (!waitForPicture(*window)) {
        state.SkipWithError("the window never showed a picture");
        return nullptr;
    }
    return window;
}

// The whole window's repaint: the copy of the last picture into the shown
// one and the blit (the script runs off the GUI thread, not in the paint).
void windowRepaint(benchmark::State& state, Size size)
{
    SamplesFrame samples;
    ide::AnimationWindow* window = openWindow(state, samples.frame, size);
    if (!window) return;
    for (auto _ : state) {
        window->repaint();
        if (window->lastOutcome().end != macro::RunEnd::Completed) state.SkipWithError("the script did not complete");
    }
    state.counters["window_paints/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// From asking for a run to its picture shown: the run on the worker and the
// hand-over back to the GUI thread.
void windowRun(benchmark::State& state, Size size)
{
    SamplesFrame samples;
    ide::AnimationWindow* window = openWindow(state, samples.frame, size);
    if (!window) return;
    for (auto _ : state) {
        window->rerun();
        if (!waitForPicture(*window) || window->lastOutcome().end != macro::RunEnd::Completed)
            state.SkipWithError("the script did not complete");
    }
    state.counters["window_runs/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["object_paints/s"] =
        benchmark::Counter(double(state.iterations()) * kLongScriptPaints, benchmark::Counter::kIsRate);
}

void registerAll()
{
    const QDir examples(QStringLiteral(ORVEX_EXAMPLES_BUILD));
    for (const Size& size : kSizes) {
        for (const QString& name : examples.entryList({QStringLiteral("*.m3d")}, QDir::Files, QDir::Name)) {
            QFile file(examples.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) continue;
            const std::string script = file.readAll().toStdString();
            benchmark::RegisterBenchmark(("ScriptPaint/" + name.toStdString() + "/" + size.name).c_str(),
                                         [script, size](benchmark::State& state) { scriptPaint(state, script, size); })
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark((std::string("ScriptPaint/3136-paints/") + size.name).c_str(),
                                     [size](benchmark::State& state) {
                                         scriptPaint(state, kLongScript, size);
                                         state.counters["object_paints/s"] = benchmark::Counter(
                                             double(state.iterations()) * kLongScriptPaints,
                                             benchmark::Counter::kIsRate);
                                     })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("WindowRepaint/3136-paints/") + size.name).c_str(),
                                     [size](benchmark::State& state) { windowRepaint(state, size); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("WindowRun/3136-paints/") + size.name).c_str(),
                                     [size](benchmark::State& state) { windowRun(state, size); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();  // the run is on the worker; the GUI thread sleeps meanwhile
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
