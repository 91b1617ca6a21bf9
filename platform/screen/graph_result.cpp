// Message texts of the graphics layer's result codes.
#include "graph_result.h"

#include <array>
#include <utility>

namespace orvex::screen {
namespace {

// The files the messages name: the screen driver and the stroked font this
// layer would load if it loaded them from disk.
constexpr const char* kDriverFileName = "ORVGA.DRV";
constexpr const char* kFontFileName = "ORSTROKE.FNT";

const std::array<std::pair<int, std::string>, 16>& messageTable()
{
    static const std::array<std::pair<int, std::string>, 16> kMessages = {{
        {grOk, "No error"},
        {grNoInitGraph, "(BGI) graphics not installed"},
        {grNotDetected, "Graphics hardware not detected"},
        {grFileNotFound, std::string("Device driver file not found (") + kDriverFileName + ")"},
        {grInvalidDriver, std::string("Invalid device driver file (") + kDriverFileName + ")"},
        {grNoLoadMem, "Not enough memory to load driver"},
        {grNoScanMem, "Out of memory in scan fill"},
        {grNoFloodMem, "Out of memory in flood fill"},
        {grFontNotFound, std::string("Font file not found (") + kFontFileName + ")"},
        {grNoFontMem, "Not enough memory to load font"},
        {grInvalidMode, "Invalid graphics mode for selected driver"},
        {grError, "Graphics error"},
        {grIOerror, "Graphics I/O error"},
        {grInvalidFont, std::string("Invalid font file (") + kFontFileName + ")"},
        {grInvalidFontNum, "Invalid font number"},
        {grInvalidVersion, "Invalid version"},
    }};
    return kMessages;
}

}  // namespace

std::string graphErrorMsg(int code)
{
    for (const auto& [known, message] : messageTable()) {
        if (known == code) {
            return message;
        }
    }
    return "Graphics error (" + std::to_string(code) + ")";
}

}  // namespace orvex::screen
