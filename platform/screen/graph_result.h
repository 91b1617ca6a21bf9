// Result codes of the graphics layer and the message text for each.
#pragma once

#include <string>

namespace orvex::screen {

/// The codes initGraph and graphResult report; 0 is success.
enum GraphResult : int {
    grOk = 0,
    grNoInitGraph = -1,
    grNotDetected = -2,
    grFileNotFound = -3,
    grInvalidDriver = -4,
    grNoLoadMem = -5,
    grNoScanMem = -6,
    grNoFloodMem = -7,
    grFontNotFound = -8,
    grNoFontMem = -9,
    grInvalidMode = -10,
    grError = -11,
    grIOerror = -12,
    grInvalidFont = -13,
    grInvalidFontNum = -14,
    grInvalidVersion = -18,
};

/// The message a program prints after "Graphics error: " for a code. Codes
/// without a message of their own read "Graphics error (" code ")".
std::string graphErrorMsg(int code);

}  // namespace orvex::screen
