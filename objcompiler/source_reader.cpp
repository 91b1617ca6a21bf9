// Reading an object source line by line and word by word.
#include "source_reader.h"

namespace orvex::objc {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// While a "+" seeks its line, lines starting with "*" or ";", as well as empty or blank lines, are
// passed over.
bool isSkippedWhileContinuing(const std::string& line)
{
    if (!line.empty() && (line[0] == '*' || line[0] == ';')) {
        return true;
    }
    for (char c : line) {
        if (!isBlank(c)) {
            return false;
        }
    }
    return true;
}

std::string applyCase(std::string word, WordCase wordCase)
{
    return wordCase == WordCase::Upper ? toUpperAscii(std::move(word)) : word;
}

}  // namespace

std::string toUpperAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

bool SourceReader::nextStatementLine() { return nextRawLine(); }

bool SourceReader::nextRawLine()
{
    if (!m_source.next(m_fetched)) {
        return false;
    }
    // The swap reuses both buffers; the next read overwrites m_fetched.
    m_current.swap(m_fetched);
    ++m_lineCounter;
    m_position = 1;
    return true;
}

std::string SourceReader::scanWord()
{
    // m_position is 1-based and index is 0-based.
    std::size_t index = m_position - 1;
    while (index < m_current.size() && isBlank(m_current[index])) {
        ++index;
    }
    std::size_t start = index;
    while (index < m_current.size() && !isBlank(m_current[index])) {
        ++index;
    }
    // A trailing "+" on a longer word is left for the next scan. "12+" returns "12" with the
    // position on the "+", and the next scan returns "+". A lone "+" stays whole.
    if (index - start > 1 && m_current[index - 1] == '+') {
        --index;
    }
    m_position = index + 1;
    return m_current.substr(start, index - start);
}

bool SourceReader::fetchContinuationLine()
{
    while (m_source.next(m_fetched)) {
        // Skipped lines still count, so m_lineCounter names the line actually being read.
        ++m_lineCounter;
        if (!isSkippedWhileContinuing(m_fetched)) {
            m_current.swap(m_fetched);
            m_position = 1;
            return true;
        }
    }
    return false;
}

// No continuation here: a "+" comes back as a word, and the end of the line gives an empty word.
std::string SourceReader::readLineWord(WordCase wordCase) { return applyCase(scanWord(), wordCase); }

SourceWord SourceReader::readWord(WordCase wordCase)
{
    std::string word = scanWord();
    // The loop repeats because the continuation line may itself hold only a "+". If the input
    // ends, the result is empty text with inputEnded set.
    while (word == "+") {
        if (!fetchContinuationLine()) {
            return SourceWord{.text = "", .inputEnded = true};
        }
        word = scanWord();
    }
    return SourceWord{.text = applyCase(std::move(word), wordCase)};
}

std::string SourceReader::peekWord(WordCase wordCase)
{
    // Peeking restores the position but not the line. A continuation line fetched here stays
    // current, with the position before its first word. If the input ends, the old line is
    // unchanged and the position before the "+" is restored.
    std::size_t before = m_position;
    std::string word = scanWord();
    while (word == "+") {
        if (!fetchContinuationLine()) {
            m_position = before;
            return "";
        }
        before = m_position;
        word = scanWord();
    }
    m_position = before;
    return applyCase(std::move(word), wordCase);
}

}  // namespace orvex::objc
