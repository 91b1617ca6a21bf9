// orn, the animator: plays one animation script on the graphics screen.
#include "animator/animator.h"
#include "orvex/dos/graphics_startup.h"

#include <iostream>

int main(int argc, char** argv)
{
    orvex::dos::startGraphics();
    return orvex::animator::runAnimator(orvex::cli::parametersOf(argc, argv), std::cout, std::cerr);
}
