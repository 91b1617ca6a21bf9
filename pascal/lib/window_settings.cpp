// Reading ORVEX_PAINTS, for Windows-flavour programs and the Windows demo.
#include "window_settings.h"

#include "program_resources.h"

#include <charconv>
#include <algorithm>
#include <cstdlib>

namespace orvex::pascal {
namespace {

// Accepts only a whole decimal number that fills the whole text. from_chars takes no leading blank
// or plus sign, so "12x" stops at the x and fails. The empty text and values beyond int also give
// nullopt.
std::optional<int> wholeNumber(std::string_view text)
{
    int value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> parsePaints(const char* value, std::string& error)
{
    if (value == nullptr) return kDefaultPaints;
    const std::string_view text(value);
    const std::optional<int> paints = wholeNumber(text);
    // Both bounds are inclusive: "0" and "1000" pass, while "1001" or "-1" get the message.
    if (!paints || *paints < kFewestPaints || *paints > kMostPaints) {
        error = std::string(kPaintsVariable) + "=" + std::string(text) +
                " is not understood; set it to a whole number of paints from " + std::to_string(kFewestPaints) +
                " to " + std::to_string(kMostPaints);
        return std::nullopt;
    }
    return paints;
}

std::optional<int> readPaints(std::string& error) { return parsePaints(std::getenv(kPaintsVariable), error); }

std::optional<std::vector<int>> parseCommands(const char* value, const owl::MenuResource* menu, std::string& error)
{
    std::vector<int> commands;
    // Unset or empty means no commands, even when there is no menu.
    if (value == nullptr || *value == '\0') return commands;
    const std::string_view text(value);
    // The "<=" makes the text after the last comma an item of its own. So "3,7" yields 3 and 7,
    // while "3," leaves an empty last item that wholeNumber refuses.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view item = text.substr(start, comma - start);
        const std::optional<int> command = wholeNumber(item);
        // Without a menu every listed number is refused, and the first bad item ends the whole
        // parse.
        if (!command || menu == nullptr || !menuHasCommand(*menu, *command)) {
            error = std::string(kCommandsVariable) + "=" + std::string(text) + ": " + std::string(item) +
                    " is not a command of the window's menu";
            return std::nullopt;
        }
        commands.push_back(*command);
        start = comma + 1;
    }
    return commands;
}

std::optional<std::vector<int>> readCommands(const owl::MenuResource* menu, std::string& error)
{
    return parseCommands(std::getenv(kCommandsVariable), menu, error);
}

std::string boxAsLine(std::string_view caption, std::string_view text)
{
    // Caption "Error" and text "Disk full" become "Error: Disk full".
    std::string line(caption);
    line += ": ";
    line += text;
    return line;
}

}  // namespace orvex::pascal
