// Reports that point at a place in a file.
#include "cli/place_report.h"

#include "platform/dos/console_text.h"

#include <algorithm>

namespace orvex::cli {

std::string placeReport(const FilePlace& place, std::string_view message)
{
    // The end of a line is a place too (an operand missing there): the
    // column just behind the last character.
    const std::size_t length = place.lineText.size();
    const std::size_t before = std::min(static_cast<std::size_t>(std::max(place.column, 1) - 1), length);
    const std::size_t column = before + 1;
    const std::string shownBefore = dos::printableText(place.lineText.substr(0, before));
    std::string caret;
    caret.reserve(shownBefore.size() + 1);
    for (const char c : shownBefore) caret += c == '\t' ? '\t' : ' ';
    caret += '^';
    return dos::printableText(place.fileName) + ":" + std::to_string(place.line) + ":" + std::to_string(column) +
           ": " + dos::printableText(message) + "\n" + dos::printableText(place.lineText) + "\n" + caret + "\n";
}

std::string warningReport(const FilePlace& place, std::string_view message)
{
    return placeReport(place, "warning: " + std::string(message));
}

std::string noteReport(const FilePlace& place, std::string_view message)
{
    return placeReport(place, "note: " + std::string(message));
}

}  // namespace orvex::cli
