// Opening and reading text files, with names looked up DOS-style.
//
// Two readers of text lines exist on purpose. This one, for the animator's
// scripts, option files and the object compiler's sources, ends a line at LF
// (a CR before it is dropped) and reads character 26 as text. The
// translator's (translator/line_source.h) also ends a line at a CR alone and
// the file at character 26, because the Pascal program it writes must see
// the lines its compiler's text reading would see.
#pragma once

#include "io_result.h"
#include "open_file.h"

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace orvex::dos {

/// Reads the lines of an open file: lines end with LF or CR LF, a last line
/// without an end counts, longer lines are cut to maxLength. Characters come
/// one by one through the file's own buffer, so a pipe's lines arrive as they
/// are written and a line of any length costs maxLength characters.
class TextLineReader {
public:
    /// The file stays owned by the caller and outlives the reader.
    TextLineReader(std::FILE* file, std::size_t maxLength) : m_file(file), m_maxLength(maxLength) {}

    /// The next line into line; false at the end of the file or on a failed
    /// read (result() tells which).
    bool next(std::string& line);
    /// Whether the line last read was longer than maxLength and was cut.
    bool lineWasCut() const { return m_cut; }
    /// 0, or the code of the failed read.
    IoResult result() const { return m_result; }

private:
    std::FILE* m_file;
    std::size_t m_maxLength;
    bool m_cut = false;
    IoResult m_result = kIoOk;
};

/// Called with the 1-based number of a line that was cut.
using CutLineNotice = std::function<void(std::size_t lineNumber)>;

/// Reads a text file line by line as TextLineReader does. Each line goes to
/// onLine, which may take it and answers whether to read on; the rest of the
/// file is not read. A cut line is told to onCutLine (when set) before it
/// goes to onLine. 0, or the code of the failed open or read.
IoResult forEachTextLine(const std::string& name, std::size_t maxLength,
                         const std::function<bool(std::string& line)>& onLine, const CutLineNotice& onCutLine = {});

/// The lines of a text file, or the code of the failed open or read (and no lines).
struct TextLines {
    IoResult result = kIoOk;
    std::vector<std::string> lines;
};

/// Reads at most maxLines lines of at most maxLength characters each; the
/// rest of the file is not read.
TextLines readTextLines(const std::string& name, std::size_t maxLines, std::size_t maxLength = 255,
                        const CutLineNotice& onCutLine = {});

}  // namespace orvex::dos
