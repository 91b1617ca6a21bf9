// Generating a program and its line map in one pass.
#include "ide/build/program_lines.h"

#include "translator/line_source.h"

#include <algorithm>
#include <ostream>
#include <streambuf>

namespace orvex::ide::build {
namespace {

// Collects the program's text and counts its finished lines as they are
// written, so that the count is known at any moment without scanning.
class CountingBuffer : public std::streambuf {
public:
    explicit CountingBuffer(std::string& text) : m_text(text) {}
    int finishedLines() const { return m_lines; }

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char character = traits_type::to_char_type(c);
        m_text += character;
        if (character == '\n') ++m_lines;
        return c;
    }
    std::streamsize xsputn(const char* data, std::streamsize count) override
    {
        m_text.append(data, static_cast<std::size_t>(count));
        m_lines += static_cast<int>(std::count(data, data + count, '\n'));
        return count;
    }

private:
    std::string& m_text;
    int m_lines = 0;
};

// Hands the generator the script's lines and notes where in the program each
// one's statements begin.
class NotingLines : public translator::LineSource {
public:
    NotingLines(translator::LineSource& lines, const CountingBuffer& program, ScriptLineMap& map)
        : m_lines(lines), m_program(program), m_map(map)
    {
    }
    bool nextLine(std::string& line) override
    {
        const bool got = m_lines.nextLine(line);
        if (got) ++m_number;
        m_map.add(m_program.finishedLines() + 1, got ? m_number : 0);
        return got;
    }

private:
    translator::LineSource& m_lines;
    const CountingBuffer& m_program;
    ScriptLineMap& m_map;
    int m_number = 0;
};

}  // namespace

void ScriptLineMap::add(int firstProgramLine, int scriptLine)
{
    if (!m_ranges.empty() && m_ranges.back().first == firstProgramLine)
        m_ranges.back().second = scriptLine;
    else
        m_ranges.emplace_back(firstProgramLine, scriptLine);
}

int ScriptLineMap::scriptLineOf(int programLine) const
{
    const auto after = std::upper_bound(m_ranges.begin(), m_ranges.end(), programLine,
                                        [](int line, const std::pair<int, int>& range) { return line < range.first; });
    return after == m_ranges.begin() ? 0 : std::prev(after)->second;
}

MappedProgram generateMappedProgram(std::string_view scriptText, translator::GeneratorState& state)
{
    MappedProgram mapped;
    CountingBuffer buffer(mapped.text);
    std::ostream out(&buffer);
    translator::ScriptTextLines script(scriptText);
    NotingLines lines(script, buffer, mapped.lines);
    mapped.outcome = translator::generateProgram(state, lines, out);
    return mapped;
}

}  // namespace orvex::ide::build
