// ork: translates an animation script into a Pascal program.
#include "cli/command_line.h"
#include "platform/dos/temporary_files.h"
#include "translator/ork_program.h"

#include <iostream>

int main(int argc, char** argv)
{
    orvex::dos::protectFileWrites();
    using namespace orvex::translator;
    const OrkRun run = runOrk(orvex::cli::parametersOf(argc, argv), systemDate());
    return printRun(run, std::cout, std::cerr);
}
