// Compile time of a large object source: both passes and the generator over
// 2,000 objects of 255 points and 255 lines each; and the time to write many
// small new objects into one empty folder, which must grow linearly.
#include "objcompiler/object_generator.h"
#include "objcompiler/object_parser.h"

#include <benchmark/benchmark.h>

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
    const std::vector<std::string> source = largeSource(static_cast<int>(state.range(0)), 255);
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
    state.counters["source_lines"] = static_cast<double>(source.size());
}
BENCHMARK(compileLargeSource)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every iteration compiles into a fresh, empty folder, so that every object
// file is new; creating and removing the folders is not timed.
void compileManyNewObjects(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    const std::vector<std::string> source = largeSource(objects, 4);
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

}  // namespace
