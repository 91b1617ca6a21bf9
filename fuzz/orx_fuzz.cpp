// Runs the object compiler on the input as an object source; every object
// file it writes must load.
#include "fuzz_support.h"

#include "objcompiler/orx_exit_codes.h"
#include "objcompiler/orx_program.h"
#include "orvex/rt_obj.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace orvex;
using orvex::fuzz::require;

// The match is case-sensitive, so a file written as "X.3D2" is not picked up by the load checks
// below.
bool endsWith(const std::string& name, std::string_view ending) { return name.ends_with(ending); }

// A linear scan of the exit codes orx_exit_codes.h declares; any other value makes the caller's
// require fail.
bool knownExitCode(int code)
{
    using namespace orvex::objc;
    for (int known : {kExitOk, kExitUsage, kExitInputNotOpened, kExitOutputNameHasExtension, kExitParseStructure,
                      kExitParseValue, kExitNoGenerator, kExitGenerator, kExitConsoleNotWritten}) {
        if (code == known) return true;
    }
    return false;
}

}  // namespace

// The input is written as in.3dd in the scratch folder and orx is run with that one parameter;
// what it prints to the console and as warnings is captured and not examined.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::enterScratchFolder();
    fuzz::writeScratchFile("in.3dd", data, size);
    const std::vector<std::string> parameters = {"in.3dd"};
    std::ostringstream console;
    std::ostringstream warnings;
    const int exitCode = objc::runOrx(parameters, console, warnings);
    require(knownExitCode(exitCode), "orx ended with an exit code it does not document");
    // Names ending in .3d2 are loaded as simple objects and names ending in .3ds as complex
    // objects; every other file in the scratch folder, in.3dd included, is skipped.
    for (const std::string& name : fuzz::scratchFileNames()) {
        if (endsWith(name, ".3d2")) {
            obj3d object(name, point3d{}, 1);
            require(object.load() == dos::kIoOk, "orx wrote a simple object file that does not load: " + name);
        } else if (endsWith(name, ".3ds")) {
            complexObj object(name, 1);
            require(object.load() == dos::kIoOk, "orx wrote a complex object file that does not load: " + name);
        }
    }
    // libFuzzer expects 0 from this entry point.
    return 0;
}
