// Script lines from file text and from memory.
#include "line_source.h"

#include "macro/scanner.h"

#include <cerrno>

namespace orvex::translator {
namespace {

constexpr int kEndOfFile = 26;
constexpr auto kMaxLineLength = static_cast<std::size_t>(macro::kMaxLineLength);

}  // namespace

bool DosTextLines::nextLine(std::string& line)
{
    // Cleared on every call, even one that finds no line, so lineWasCut speaks only of the line
    // handed out last.
    m_cut = false;
    if (m_ended) return false;
    line.clear();
    int c = takeCharacter();
    // A source that is already at its end or at character 26 yields no line. This is why a line
    // end as the very last character adds no empty line.
    if (c == kNoCharacter || c == kEndOfFile) {
        m_ended = true;
        return false;
    }
    for (; c != kNoCharacter && c != '\r' && c != '\n'; c = takeCharacter()) {
        if (c == kEndOfFile) {
            // Nothing behind an end-of-file character is ever read.
            m_ended = true;
            return true;
        }
        // Characters past 255 are still taken up to the line end, so the rest of a long line is
        // skipped rather than starting the next line.
        if (line.size() < kMaxLineLength)
            line += static_cast<char>(c);
        else
            m_cut = true;
    }
    if (c == kNoCharacter)
        m_ended = true;
    else if (c == '\r' && peekCharacter() == '\n')
        takeCharacter();
    return true;
}

ScriptTextLines::ScriptTextLines(std::string_view text) : m_text(text) {}

int ScriptTextLines::takeCharacter()
{
    const int c = peekCharacter();
    if (c != kNoCharacter) ++m_position;
    return c;
}

int ScriptTextLines::peekCharacter()
{
    return m_position < m_text.size() ? static_cast<unsigned char>(m_text[m_position]) : kNoCharacter;
}

ScriptFileLines::ScriptFileLines(std::FILE* file) : m_file(file) {}

int ScriptFileLines::takeCharacter()
{
    // Once a read has failed, no further getc is attempted and the lines end.
    if (m_readError != 0) return kNoCharacter;
    // Cleared so that the errno noteFailure keeps comes from this getc and not from an earlier
    // call.
    errno = 0;
    const int c = std::getc(m_file);
    return c == EOF ? noteFailure() : c;
}

int ScriptFileLines::peekCharacter()
{
    const int c = takeCharacter();
    if (c != kNoCharacter) std::ungetc(c, m_file);
    return c;
}

int ScriptFileLines::noteFailure()
{
    // EOF without a stream error is a plain end and records nothing. A failure that set no errno
    // is kept as EIO, so readError is nonzero whenever a read failed.
    if (std::ferror(m_file)) m_readError = errno != 0 ? errno : EIO;
    return kNoCharacter;
}

LineList::LineList(std::vector<std::string> lines) : m_lines(std::move(lines)) {}

bool LineList::nextLine(std::string& line)
{
    if (m_next >= m_lines.size()) return false;
    line = m_lines[m_next++];
    return true;
}

}  // namespace orvex::translator
