// orvex-web-log: runs a script as the page does and prints its drawing log,
// so that the WebAssembly build can be compared with the native one; with
// --speed it prints how fast the run went instead. With --compile it
// compiles an object source into the current folder, as the page does: the
// page's build makes the samples' object files so.
// Usage: orvex-web-log SCRIPT [--windows] [--speed], from the folder of its objects;
//        orvex-web-log --compile SOURCE
#include "objcompiler/orx_program.h"
#include "web/core/script_run.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--compile") {
        // The compiler's report is shown only when something is wrong.
        const std::vector<std::string> parameters{argv[2]};
        std::ostringstream console;
        const int exitCode = orvex::objc::runOrx(parameters, console, std::cerr);
        if (exitCode != 0) std::cout << console.str();
        return exitCode;
    }
    bool windows = false;
    bool speed = false;
    const char* script = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--windows") windows = true;
        else if (argument == "--speed") speed = true;
        else if (!script) script = argv[i];
        else script = nullptr, i = argc;
    }
    if (!script) {
        std::fputs("usage: orvex-web-log SCRIPT [--windows] [--speed]\n       orvex-web-log --compile SOURCE\n", stderr);
        return 2;
    }
    std::vector<std::int16_t> log;
    std::size_t logWords = 0;
    // Timed runs hand their pieces on and keep none, as the page's worker does.
    orvex::web::ScriptRun run(windows ? orvex::web::Look::Windows : orvex::web::Look::Dos,
                              [&](std::span<const std::int16_t> piece) {
                                  logWords += piece.size();
                                  if (!speed) log.insert(log.end(), piece.begin(), piece.end());
                              },
                              1u << 14);
    const auto started = std::chrono::steady_clock::now();
    const orvex::web::ScriptRunResult result = run.run(script);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (speed) {
        std::printf("%zu lines read in %.3f s: %.0f lines a second, %zu log words\n", result.linesRead, seconds,
                    static_cast<double>(result.linesRead) / seconds, logWords);
        return 0;
    }
    std::string text = orvex::web::logText(log);
    text += "end " + std::to_string(static_cast<int>(result.outcome.end));
    if (result.outcome.error) {
        text += " line " + std::to_string(result.outcome.error->lineNumber) + " column " +
                std::to_string(result.outcome.error->column) + ": " + result.outcome.error->message;
    }
    text += "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
