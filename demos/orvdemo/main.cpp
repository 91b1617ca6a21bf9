// orvdemo: the DOS demo program.
#include "demos/orvdemo/orvdemo.h"
#include "orvex/dos/dos_canvas.h"

#include <iostream>

int main()
{
    orvex::dos::startGraphics();
    orvex::demos::ProcessDemoScreen screen;
    return orvex::demos::runOrvdemo(screen, std::cout);
}
