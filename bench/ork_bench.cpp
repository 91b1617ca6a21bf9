// Speed of the ork program on a large script: bytes of Pascal written per
// second, through the same front as the program (files, messages, exit code).
#include "support/temp_dir.h"
#include "translator/ork_program.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace orvex;

// A script of lines in the shapes users write: objects, loops of moves and
// turns with expressions, colours, paints and variables.
std::string largeScript(int blocks)
{
    std::string script;
    for (int i = 0; i < blocks; ++i) {
        const std::string n = std::to_string(i % 9 + 1);
        script += "E" + n + " lcube\r\n";
        script += ">35 rx10 ry5 mz V1*2-3 #V1%15+1 P <\r\n";
        script += "V" + n + "=V" + n + "+(V1*2^0.5)%7 G 10,20,30\r\n";
        script += "sx1.5 O1 p\r\n";
    }
    return script;
}

void BM_OrkLargeScript(benchmark::State& state)
{
    test::TempDir dir;
    test::WorkingDirectory here(dir.path());
    std::ofstream(dir.file("big.m3d"), std::ios::binary) << largeScript(static_cast<int>(state.range(0)));
    const translator::CalendarDate date{1993, 12, 15, 3};
    const std::vector<std::string> parameters = {"big", "big.pas"};
    for (auto _ : state) {
        const translator::OrkRun run = translator::runOrk(parameters, date);
        if (run.exitCode != 0) state.SkipWithError(run.console.c_str());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size("big.pas")));
}
BENCHMARK(BM_OrkLargeScript)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
