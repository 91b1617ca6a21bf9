// orx: compiles an object-language source into ".3d2" and ".3ds" object files.
#include "objcompiler/orx_exit_codes.h"
#include "objcompiler/orx_program.h"

#include "cli/command_line.h"
#include "platform/dos/temporary_files.h"

#include <iostream>

int main(int argc, char** argv)
{
    orvex::dos::protectFileWrites();
    const int code = orvex::objc::runOrx(orvex::cli::parametersOf(argc, argv), std::cout, std::cerr);
    return orvex::cli::finishConsole(std::cout, std::cerr, code,
                                     {"orx: standard output could not be written\n", orvex::objc::kExitConsoleNotWritten});
}
