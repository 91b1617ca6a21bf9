// Control characters shown as escapes.
#include "console_text.h"

namespace orvex::dos {

std::string printableText(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        // Taken unsigned, so bytes 128 to 255 compare as large values and pass through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7f) {
            shown += "\\x";
            // The high four bits, then the low four: byte 0x1b becomes "\x1b".
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xf];
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string cutLineWarning(std::string_view fileName, long long lineNumber, std::size_t longest)
{
    // The file name comes from input, so it is escaped before it reaches the console.
    return "Warning - line " + std::to_string(lineNumber) + " of " + printableText(fileName) + " is longer than " +
           std::to_string(longest) + " characters; the rest of it is not read\n";
}

}  // namespace orvex::dos
