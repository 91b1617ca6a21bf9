// Text taken from input files and shown on the console.
#pragma once

#include <string>
#include <string_view>

namespace orvex::dos {

/// text with its control characters (0 to 31 but the tab, and 127) written
/// as "\x" and two hexadecimal digits, so that bytes from a file cannot end,
/// move or recolour the console's line; every other byte stays as it is.
std::string printableText(std::string_view text);

/// The warning, with its line end, that line lineNumber of fileName was cut
/// at `longest` characters; the tools give it for every line they cut.
std::string cutLineWarning(std::string_view fileName, long long lineNumber, std::size_t longest);

}  // namespace orvex::dos
