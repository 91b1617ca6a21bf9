// Where the generator's script lines come from: a script file's text, or
// lines an editor already holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::translator {

/// Hands out script lines in order.
class LineSource {
public:
    virtual ~LineSource() = default;
    /// The next line, without its line end; false when there is none.
    virtual bool nextLine(std::string& line) = 0;
};

/// The lines of a script file's text, read the way DOS text files are read:
/// a line ends at CR, CR LF or LF; character 26 ends the file; a line longer
/// than 255 characters is cut and the rest of it skipped. A last line without
/// a line end still counts; a line end at the very end adds no empty line.
class ScriptTextLines : public LineSource {
public:
    /// The text must outlive the source.
    explicit ScriptTextLines(std::string_view text);
    bool nextLine(std::string& line) override;

private:
    std::string_view m_text;
    std::size_t m_position = 0;
};

/// Lines held in memory, handed out unchanged.
class LineList : public LineSource {
public:
    explicit LineList(std::vector<std::string> lines);
    bool nextLine(std::string& line) override;

private:
    std::vector<std::string> m_lines;
    std::size_t m_next = 0;
};

}  // namespace orvex::translator
