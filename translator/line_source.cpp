// Script lines from file text and from memory.
#include "line_source.h"

#include "macro/scanner.h"

#include <algorithm>

namespace orvex::translator {
namespace {

constexpr char kEndOfFile = 26;
constexpr auto kMaxLineLength = static_cast<std::size_t>(macro::kMaxLineLength);

}  // namespace

ScriptTextLines::ScriptTextLines(std::string_view text)
{
    // Nothing behind an end-of-file character is ever read.
    m_text = text.substr(0, text.find(kEndOfFile));
}

bool ScriptTextLines::nextLine(std::string& line)
{
    if (m_position >= m_text.size()) return false;
    const std::size_t end = std::min(m_text.find_first_of("\r\n", m_position), m_text.size());
    line.assign(m_text.substr(m_position, std::min(end - m_position, kMaxLineLength)));
    m_position = end;
    if (m_position < m_text.size()) {
        const bool carriageReturn = m_text[m_position] == '\r';
        ++m_position;
        if (carriageReturn && m_position < m_text.size() && m_text[m_position] == '\n') ++m_position;
    }
    return true;
}

LineList::LineList(std::vector<std::string> lines) : m_lines(std::move(lines)) {}

bool LineList::nextLine(std::string& line)
{
    if (m_next >= m_lines.size()) return false;
    line = m_lines[m_next++];
    return true;
}

}  // namespace orvex::translator
