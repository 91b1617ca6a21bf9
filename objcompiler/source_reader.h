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

/// The lines of a source as the passes read them: each pass starts again at
/// the first line, so a two-pass compile holds one line at a time, not the source.
class SourceLines {
public:
    virtual ~SourceLines() = default;
    /// Starts again at the first line.
    virtual void restart() = 0;
    /// The next line into line; false at the end of the input.
    virtual bool next(std::string& line) = 0;
};

/// Source lines held in memory, for sources that are small by nature.
class SourceLineList : public SourceLines {
public:
    explicit SourceLineList(std::vector<std::string> lines) : m_lines(std::move(lines)) {}
    void restart() override { m_next = 0; }
    bool next(std::string& line) override
    {
        if (m_next >= m_lines.size()) return false;
        line = m_lines[m_next++];
        return true;
    }

private:
    std::vector<std::string> m_lines;
    std::size_t m_next = 0;
};

/// The reading state of one pass over the source: the line counter, the
/// current source line and the 1-based reading position in it.
class SourceReader {
public:
    /// Reads lines from where source stands; it stays owned by the caller and outlives the reader.
    explicit SourceReader(SourceLines& source) : m_source(source) {}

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

    SourceLines& m_source;
    /// A line fetched while a "+" sought its continuation, before it is judged.
    std::string m_fetched;
    std::int64_t m_lineCounter = 0;
    std::string m_current;
    std::size_t m_position = 1;
};

/// Small letters a to z become capitals; everything else stays.
std::string toUpperAscii(std::string text);

}  // namespace orvex::objc
