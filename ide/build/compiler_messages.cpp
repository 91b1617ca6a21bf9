// Parsing the compiler's message lines.
#include "ide/build/compiler_messages.h"

#include <cctype>
#include <charconv>

namespace orvex::ide::build {
namespace {

// A positive number at the position, which moves behind it.
std::optional<int> readNumber(std::string_view line, std::size_t& position)
{
    // Parses decimal digits at the position. A leading '-' is read but then refused by the value
    // check, and a '+' or space gives no digits. A number too large for int fails with an error.
    // The position moves only on success.
    int value = 0;
    const char* first = line.data() + position;
    const auto [end, error] = std::from_chars(first, line.data() + line.size(), value);
    if (error != std::errc() || end == first || value <= 0) return std::nullopt;
    position += static_cast<std::size_t>(end - first);
    return value;
}

}  // namespace

// message -> file '(' line [',' column] ')' ' ' kind ':' ' ' text
std::optional<CompilerMessage> parseCompilerMessage(std::string_view line)
{
    // A line that ended in CRLF still matches, because the '\r' is dropped before the ") " and ":
    // " checks.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t open = line.find('(');
    // A '(' in the first place would leave an empty file name, so such a line is not a message.
    if (open == 0 || open == std::string_view::npos) return std::nullopt;
    CompilerMessage message;
    message.file = std::string(line.substr(0, open));
    std::size_t position = open + 1;
    const std::optional<int> number = readNumber(line, position);
    if (!number) return std::nullopt;
    message.line = *number;
    // The column is optional. When it is absent, message.column stays 0.
    if (position < line.size() && line[position] == ',') {
        ++position;
        const std::optional<int> column = readNumber(line, position);
        if (!column) return std::nullopt;
        message.column = *column;
    }
    if (line.substr(position, 2) != ") ") return std::nullopt;
    position += 2;
    const std::size_t colon = line.find(": ", position);
    if (colon == std::string_view::npos || colon == position) return std::nullopt;
    message.kind = std::string(line.substr(position, colon - position));
    // The kind must be letters only, so a line such as "x(3) said so: ok" is refused because its
    // kind "said so" holds a space.
    for (char c : message.kind) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return std::nullopt;
    }
    message.text = std::string(line.substr(colon + 2));
    return message;
}

// The comparison is case-sensitive. Warning, Note and Hint lines do not count as errors.
bool isCompileError(const CompilerMessage& message) { return message.kind == "Error" || message.kind == "Fatal"; }

}  // namespace orvex::ide::build
