// Text files read the way the animator and the object compiler read them.
#include "text_file.h"

#include <cerrno>

namespace orvex::dos {

// Takes one character at a time, keeping at most maxLength + 1. With maxLength 3, "abc\r\n" keeps
// "abc\r" and then drops the CR, so the line is not cut. "abcde\n" keeps "abcd", drops "e" and is
// cut back to "abc".
bool TextLineReader::next(std::string& line)
{
    line.clear();
    m_cut = false;
    bool lineOpen = false;
    bool dropped = false;
    int c = 0;
    while ((c = getc_unlocked(m_file)) != EOF) {
        if (c == '\n') {
            lineOpen = true;
            break;
        }
        lineOpen = true;
        // One character beyond the cut is kept so that a CR right at the cut is still seen.
        if (line.size() <= m_maxLength) {
            line.push_back(static_cast<char>(c));
        } else {
            dropped = true;
        }
    }
    // A failed read clears the line and keeps its code for result(). A plain end of file leaves
    // result() at 0.
    if (c == EOF && std::ferror(m_file)) {
        m_result = ioResultFromErrno(errno, IoDirection::Read);
        line.clear();
        return false;
    }
    // Nothing was read before EOF, so the file has ended. A lone "\n" still gives an empty line
    // and true.
    if (!lineOpen) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > m_maxLength) {
        line.resize(m_maxLength);
        dropped = true;
    }
    m_cut = dropped;
    return true;
}

IoResult forEachTextLine(const std::string& name, std::size_t maxLength,
                         const std::function<bool(std::string& line)>& onLine, const CutLineNotice& onCutLine)
{
    IoResult result = kIoOk;
    const FileHandle file = openExistingFile(name, result);
    if (!file) return result;
    TextLineReader reader(file.get(), maxLength);
    std::string line;
    // Line numbers start at 1 and count every line read, cut or not, so onCutLine can name the
    // line.
    for (std::size_t number = 1; reader.next(line); ++number) {
        if (reader.lineWasCut() && onCutLine) onCutLine(number);
        if (!onLine(line)) break;
    }
    return reader.result();
}

TextLines readTextLines(const std::string& name, std::size_t maxLines, std::size_t maxLength,
                        const CutLineNotice& onCutLine)
{
    TextLines text;
    text.result = forEachTextLine(
        name, maxLength,
        [&](std::string& line) {
            // Guards maxLines 0, where no line is taken. With maxLines 2, the second line returns
            // false, so a third is never read.
            if (text.lines.size() >= maxLines) return false;
            text.lines.push_back(std::move(line));
            return text.lines.size() < maxLines;
        },
        onCutLine);
    // A failed read throws away the lines gathered before it.
    if (text.result != kIoOk) text.lines.clear();
    return text;
}

}  // namespace orvex::dos
