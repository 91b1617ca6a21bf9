// Reading an object source: statement lines, words split at blanks and tabs,
// logical lines continued by a "+" word, and a one-word look-ahead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::objc {

enum class WordCase { AsWritten, Upper };

/// A word read inside a statement. Empty text ends the statement; inputEnded
/// says it is empty because the input ran out while a "+" sought its line.
struct SourceWord {
    std::string text;
    bool inputEnded = false;
};

/// The reading state of one pass over the source: the line counter, the
/// current source line and the 1-based reading position in it.
class SourceReader {
public:
    /// The lines stay owned by the caller and outlive the reader.
    explicit SourceReader(const std::vector<std::string>& lines) : m_lines(lines) {}

    /// Reads the next source line as a new statement line: the counter grows
    /// and reading starts at position 1. False at the end of the input.
    bool nextStatementLine();
    /// The next word of the current line only, without following a "+".
    std::string readLineWord(WordCase wordCase);
    /// The next word of the logical line, following "+" to the next source
    /// line that is neither empty, blank nor a comment line.
    SourceWord readWord(WordCase wordCase);
    /// The word readWord would give, not used up. A continuation line it had
    /// to fetch becomes the current line (the "+" is spent); when the input
    /// ends there, the "+" stays unread and the result is empty.
    std::string peekWord(WordCase wordCase);
    /// Reads the next source line whole, for in-stream text. False at the end.
    bool nextRawLine();

    std::int64_t lineCounter() const { return m_lineCounter; }
    const std::string& currentLine() const { return m_current; }
    std::size_t position() const { return m_position; }

private:
    /// Scans the word at the reading position; "1.5+" gives "1.5" and leaves the "+".
    std::string scanWord();
    /// Makes the next non-empty, non-comment line current; false at the end.
    bool fetchContinuationLine();

    const std::vector<std::string>& m_lines;
    std::size_t m_nextLine = 0;
    std::int64_t m_lineCounter = 0;
    std::string m_current;
    std::size_t m_position = 1;
};

/// Small letters a to z become capitals; everything else stays.
std::string toUpperAscii(std::string text);

}  // namespace orvex::objc
