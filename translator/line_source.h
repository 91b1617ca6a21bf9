// Where the generator's script lines come from: a script file, a script's
// text in memory, or lines an editor already holds.
//
// This reader differs from the one the animator and the object compiler use
// (platform/dos/text_file.h) on purpose: a CR alone ends a line here and
// character 26 ends the file, because the Pascal program written from these
// lines must follow the lines its compiler's text reading sees.
#pragma once

#include <cstddef>
#include <cstdio>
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

/// Lines split the way DOS text files are read: a line ends at CR, CR LF or
/// LF; character 26 ends the file; a line longer than 255 characters is cut
/// and the rest of it skipped. A last line without a line end still counts;
/// a line end at the very end adds no empty line. Only one line is held at a
/// time, so a script of any size reads in little memory.
class DosTextLines : public LineSource {
public:
    bool nextLine(std::string& line) final;
    /// Whether the line last handed out was longer than 255 characters and was cut.
    bool lineWasCut() const { return m_cut; }

protected:
    static constexpr int kNoCharacter = -1;
    /// The next character as 0 to 255, or kNoCharacter at the end.
    virtual int takeCharacter() = 0;
    /// The next character without taking it.
    virtual int peekCharacter() = 0;

private:
    bool m_ended = false;
    bool m_cut = false;
};

/// The lines of a script's text in memory.
class ScriptTextLines final : public DosTextLines {
public:
    /// The text must outlive the source.
    explicit ScriptTextLines(std::string_view text);

private:
    int takeCharacter() override;
    int peekCharacter() override;

    std::string_view m_text;
    std::size_t m_position = 0;
};

/// The lines of an open script file, read as they are asked for. A failed
/// read ends the lines and is kept in readError.
class ScriptFileLines final : public DosTextLines {
public:
    /// The file stays the caller's and must outlive the source.
    explicit ScriptFileLines(std::FILE* file);
    /// The errno of a read that failed, 0 when none did.
    int readError() const { return m_readError; }

private:
    int takeCharacter() override;
    int peekCharacter() override;
    int noteFailure();

    std::FILE* m_file;
    int m_readError = 0;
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
