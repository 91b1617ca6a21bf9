// orvdemo: the DOS demo program.
#include "demos/orvdemo/orvdemo.h"
#include "orvex/dos/graphics_startup.h"

#include <iostream>

int main()
{
    orvex::dos::startGraphics();
    orvex::demos::ProcessDemoScreen screen;
    return orvex::demos::runOrvdemo(screen, std::cout);
}
