// Compile time of a large object source: both passes and the generator over
// 2,000 objects of 255 points and 255 lines each; the time to write many
// small new objects into one empty folder, which must grow linearly; and the
// peak memory of orx on sources of growing size, which must stay flat.
#include "objcompiler/large_source.h"
#include "objcompiler/object_generator.h"
#include "objcompiler/object_parser.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace orvex::objc;

class NoInStream : public InStreamSink {
public:
    bool writeLine(const std::string&) override { return true; }
    std::string name() const override { return "none"; }
};

/// A fresh directory for the object files, removed with its contents.
class OutputDirectory {
public:
    OutputDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orx-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    OutputDirectory(const OutputDirectory&) = delete;
    OutputDirectory& operator=(const OutputDirectory&) = delete;
    ~OutputDirectory()
    {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

/// One clause per source line, as the samples are written.
std::vector<std::string> largeSource(int objects, int points)
{
    std::vector<std::string> lines;
    for (int object = 1; object <= objects; ++object) {
        lines.push_back("SIMPLEOBJECT O" + std::to_string(object) + " +");
        for (int i = 1; i <= points; ++i)
            lines.push_back("  POINT " + std::to_string(i) + " " + std::to_string(i) + ".5 -" + std::to_string(object) +
                            " 12.25 +");
        for (int i = 1; i <= points; ++i)
            lines.push_back("  LINE " + std::to_string(i) + " " + std::to_string(i % points + 1) + " +");
        lines.push_back("END-OBJECT");
    }
    return lines;
}

void compileLargeSource(benchmark::State& state)
{
    const std::vector<std::string> lines = largeSource(static_cast<int>(state.range(0)), 255);
    SourceLineList source(lines);
    OutputDirectory output;
    if (output.path().empty()) {
        state.SkipWithError("no directory for the object files");
        return;
    }
    for (auto _ : state) {
        std::ostringstream console;
        NoInStream inStream;
        ObjectParser parser(source, console, Echo::Off, inStream);
        if (parser.run()) state.SkipWithError("the source did not parse");
        ObjectGenerator generator(parser.symbols(), console, Echo::Off, output.path().string());
        if (generator.generateSimple() || generator.generateComplex()) state.SkipWithError("generation failed");
    }
    state.counters["source_lines"] = static_cast<double>(lines.size());
}
BENCHMARK(compileLargeSource)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every iteration compiles into a fresh, empty folder, so that every object
// file is new; creating and removing the folders is not timed.
void compileManyNewObjects(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    SourceLineList source(largeSource(objects, 4));
    OutputDirectory output;
    if (output.path().empty()) {
        state.SkipWithError("no directory for the object files");
        return;
    }
    int run = 0;
    double seconds = 0;
    for (auto _ : state) {
        const std::filesystem::path folder = output.path() / std::to_string(run++);
        std::filesystem::create_directory(folder);
        const auto start = std::chrono::steady_clock::now();
        std::ostringstream console;
        NoInStream inStream;
        ObjectParser parser(source, console, Echo::Off, inStream);
        if (parser.run()) state.SkipWithError("the source did not parse");
        ObjectGenerator generator(parser.symbols(), console, Echo::Off, folder.string());
        if (generator.generateSimple() || generator.generateComplex()) state.SkipWithError("generation failed");
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    if (state.iterations() > 0)
        state.counters["us_per_object"] = seconds * 1e6 / static_cast<double>(state.iterations()) / objects;
}
BENCHMARK(compileManyNewObjects)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseManualTime();

// orx itself on a generated source of the given size in MiB; the counter
// peak_rss_kib is the largest resident size the kernel saw for the process.
void orxPeakMemory(benchmark::State& state)
{
    OutputDirectory work;
    const std::string source = (work.path() / "large.3dd").string();
    if (work.path().empty() ||
        !orvex::objc::test::writeLargeSource(source, static_cast<std::uint64_t>(state.range(0)) << 20)) {
        state.SkipWithError("no room for the source");
        return;
    }
    long peak = 0;
    for (auto _ : state) {
        const auto run = orvex::objc::test::runMeasured(ORX_PROGRAM, {"large"}, work.path().string(), 0);
        if (run.exitCode != 0) state.SkipWithError("orx failed");
        peak = std::max(peak, run.peakKilobytes);
    }
    state.counters["peak_rss_kib"] = static_cast<double>(peak);
    state.counters["source_mib"] = static_cast<double>(state.range(0));
}
BENCHMARK(orxPeakMemory)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
