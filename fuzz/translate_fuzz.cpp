// Translates the input as a script in both flavours, once through the
// translator program with its files and once in memory as the IDE does; the
// two programs must agree byte for byte.
#include "fuzz_support.h"

#include "platform/dos/console_text.h"
#include "translator/ork_exit_codes.h"
#include "translator/ork_program.h"
#include "translator/script_translator.h"

#include <sstream>
#include <string>
#include <cstdio>
#include <vector>

namespace {

using namespace orvex;
using namespace orvex::translator;
using orvex::fuzz::require;

constexpr CalendarDate kDate{1993, 12, 15, 3};

void checkFlavour(std::string_view script, Flavour flavour)
{
    // ork replaces its output only with a whole program, so a run that fails
    // must leave no file where there was none.
    std::remove("out.pas");
    const std::vector<std::string> parameters = {flavour == Flavour::Windows ? "/W+" : "/W-", "in.m3d", "out.pas"};
    const OrkRun run = runOrk(parameters, kDate);
    std::string written;
    const bool wrote = fuzz::readScratchFile("out.pas", written);

    GeneratorState state = makeGeneratorState(flavour, "in.m3d", "out.pas", kDate);
    ScriptTextLines lines(script);
    std::ostringstream inMemory;
    const ScriptOutcome outcome = generateProgram(state, lines, inMemory);
    require(outcome.ok() == (run.exitCode == kOrkExitOk), "ork and the generator disagree on success");
    if (outcome.ok()) {
        require(wrote, "ork wrote no program");
        require(inMemory.str() == written, "the program in memory and the program ork wrote differ");
    } else {
        require(!wrote, "ork left a program after a failed translation");
        // ork shows the message with its control characters escaped.
        require(run.console.find(dos::printableText(outcome.message)) != std::string::npos,
                "ork did not show the generator's message");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::enterScratchFolder();
    fuzz::writeScratchFile("in.m3d", data, size);
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    checkFlavour(script, Flavour::Dos);
    checkFlavour(script, Flavour::Windows);
    return 0;
}
