// orn, the animator: plays one animation script on the graphics screen.
#include "animator/animator.h"
#include "orvex/dos/graphics_startup.h"
#include "platform/dos/temporary_files.h"

#include <iostream>

int main(int argc, char** argv)
{
    const std::vector<std::string> parameters = orvex::cli::parametersOf(argc, argv);
    // --help needs no screen: it is answered where graphics cannot start.
    if (const int code = orvex::animator::answerHelpRequest(parameters, std::cout); code >= 0) return code;
    orvex::dos::protectFileWrites();
    orvex::dos::startGraphics();
    return orvex::animator::runAnimator(parameters, std::cout, std::cerr);
}
