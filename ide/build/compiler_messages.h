// Reading the lines Free Pascal writes about a program, through orfpc:
// "spin.pas(93,28) Error: Incompatible type ...", "spin.pas(103) Fatal: ...".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvex::ide::build {

/// One message of the compiler about a place of a file.
struct CompilerMessage {
    std::string file;  // as the compiler names it: the file name without its folder
    int line = 0;      // from 1
    int column = 0;    // from 1; 0 when the compiler gave none
    std::string kind;  // "Error", "Fatal", "Warning", "Note", "Hint"
    std::string text;
};

/// The message of a line of the form FILE(LINE[,COLUMN]) KIND: TEXT; nothing
/// for any other line (the compiler's own lines, orfpc's, the program's).
std::optional<CompilerMessage> parseCompilerMessage(std::string_view line);

/// Whether the message stops the program from being made.
bool isCompileError(const CompilerMessage& message);

}  // namespace orvex::ide::build
