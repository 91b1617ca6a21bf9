// How the tools point at a place in a file they read: "FILE:LINE:COLUMN:
// message", the line as read, and a caret under the column, as compilers do.
// Everything of it goes to standard error, after the message a tool is known
// by, so that what its standard output holds stays as it always was.
#pragma once

#include <string>
#include <string_view>

namespace orvex::cli {

/// A place in a text file: line and column from 1, and the line's text.
struct FilePlace {
    std::string_view fileName;
    int line = 0;
    int column = 0;
    std::string_view lineText;
};

/// The three lines of a report, each ending with "\n". Control characters of
/// the name, the message and the line are shown escaped and the caret moves
/// with the wider text; a tab before the column is repeated in the caret line,
/// so the caret stays under its character however wide the console's tabs
/// are. A column beyond the end of the line is the one just behind it.
std::string placeReport(const FilePlace& place, std::string_view message);

/// placeReport for a warning: the message reads "warning: ...".
std::string warningReport(const FilePlace& place, std::string_view message);

/// placeReport for a note, which explains and asks for nothing: "note: ...".
std::string noteReport(const FilePlace& place, std::string_view message);

}  // namespace orvex::cli
