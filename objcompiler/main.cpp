// orx: compiles an object-language source into ".3d2" and ".3ds" object files.
#include "objcompiler/orx_exit_codes.h"
#include "objcompiler/orx_program.h"

#include "cli/command_line.h"
#include "platform/dos/temporary_files.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv)
{
    orvex::dos::protectFileWrites();
    const std::vector<std::string> parameters = orvex::cli::parametersOf(argc, argv);
    int code = orvex::objc::runOrx(parameters, std::cout, std::cerr);
    // Messages nobody could read are a failure the caller must hear of; a
    // run that failed already keeps its own code.
    std::cout.flush();
    const bool consoleFailed = !std::cout || std::fflush(stdout) != 0 || std::ferror(stdout);
    if (consoleFailed) {
        std::cerr << "orx: standard output could not be written\n";
        if (code == orvex::objc::kExitOk) code = orvex::objc::kExitConsoleNotWritten;
    }
    return code;
}
