// orx: compiles an object-language source into ".3d2" and ".3ds" object files.
#include "objcompiler/orx_program.h"

#include "cli/command_line.h"

#include <iostream>

int main(int argc, char** argv)
{
    const std::vector<std::string> parameters = orvex::cli::parametersOf(argc, argv);
    return orvex::objc::runOrx(parameters, std::cout, std::cerr);
}
