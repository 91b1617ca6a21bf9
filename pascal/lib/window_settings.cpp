// Reading ORVEX_PAINTS, for Windows-flavour programs and the Windows demo.
#include "window_settings.h"

#include <charconv>
#include <cstdlib>

namespace orvex::pascal {

std::optional<int> parsePaints(const char* value, std::string& error)
{
    if (value == nullptr) return kDefaultPaints;
    const std::string_view text(value);
    int paints = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), paints);
    if (text.empty() || failure != std::errc() || end != text.data() + text.size() || paints < kFewestPaints ||
        paints > kMostPaints) {
        error = std::string(kPaintsVariable) + "=" + std::string(text) +
                " is not understood; set it to a whole number of paints from " + std::to_string(kFewestPaints) +
                " to " + std::to_string(kMostPaints);
        return std::nullopt;
    }
    return paints;
}

std::optional<int> readPaints(std::string& error) { return parsePaints(std::getenv(kPaintsVariable), error); }

std::string boxAsLine(std::string_view caption, std::string_view text)
{
    std::string line(caption);
    line += ": ";
    line += text;
    return line;
}

}  // namespace orvex::pascal
