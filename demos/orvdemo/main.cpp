// orvdemo: the DOS demo program.
#include "demos/orvdemo/orvdemo.h"
#include "orvex/dos/graphics_startup.h"
#include "platform/dos/temporary_files.h"

#include <iostream>
#include <string_view>

int main(int argc, char** argv)
{
    // The demo takes no arguments; --help and --version answer as Linux
    // programs do, before graphics start, and anything else is not looked at.
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "--version")) {
        std::cout << orvex::demos::kBanner << "\n"
                  << "usage: orvdemo\n"
                  << "Plays " << orvex::demos::kDemoObjectFile
                  << " from the current folder on the graphics screen, then waits for a key.\n";
        return orvex::demos::kExitDemoDone;
    }
    orvex::dos::protectFileWrites();
    orvex::dos::startGraphics();
    orvex::demos::ProcessDemoScreen screen;
    return orvex::demos::runOrvdemo(screen, std::cout);
}
