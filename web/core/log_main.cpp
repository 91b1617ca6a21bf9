// orvex-web-log: runs a script as the page does and prints its drawing log,
// so that the WebAssembly build can be compared with the native one.
// Usage: orvex-web-log SCRIPT [--windows], from the folder of its objects.
#include "web/core/script_run.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fputs("usage: orvex-web-log SCRIPT [--windows]\n", stderr);
        return 2;
    }
    const bool windows = argc == 3 && std::string(argv[2]) == "--windows";
    std::vector<std::int16_t> log;
    orvex::web::ScriptRun run(windows ? orvex::web::Look::Windows : orvex::web::Look::Dos,
                              [&](std::span<const std::int16_t> piece) { log.insert(log.end(), piece.begin(), piece.end()); },
                              1u << 14);
    const orvex::web::ScriptRunResult result = run.run(argv[1]);
    std::string text = orvex::web::logText(log);
    text += "end " + std::to_string(static_cast<int>(result.outcome.end));
    if (result.outcome.error) {
        text += " line " + std::to_string(result.outcome.error->lineNumber) + ": " + result.outcome.error->message;
    }
    text += "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
