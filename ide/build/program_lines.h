// A generated program together with the script line each of its lines came
// from, so that a compiler message about the program can point at the script.
#pragma once

#include "translator/generator_state.h"
#include "translator/script_translator.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvex::ide::build {

/// Which script line each line of a generated program came from. Lines are
/// counted from 1 on both sides; script line 0 stands for the program's head
/// and tail, which no script line wrote.
class ScriptLineMap {
public:
    /// Program lines from firstProgramLine on come from scriptLine, up to the
    /// next range. Ranges are added in increasing order of program lines; a
    /// range added at the start of the one before replaces it.
    void add(int firstProgramLine, int scriptLine);
    /// The script line of a program line; 0 when none wrote it.
    int scriptLineOf(int programLine) const;

private:
    std::vector<std::pair<int, int>> m_ranges;  // first program line, script line
};

struct MappedProgram {
    /// The generator's outcome: its error and its warnings with their places.
    translator::ScriptOutcome outcome;
    /// The program's text; whole only when the outcome is ok().
    std::string text;
    ScriptLineMap lines;
};

/// Generates the program for the script's text (the bytes of its file, read
/// as ork reads a script) and notes, for every program line, the script line
/// that was being translated when it was written. The generator translates
/// one line after the other and writes each line's statements before it
/// reads the next, which is what makes the notes exact.
MappedProgram generateMappedProgram(std::string_view scriptText, translator::GeneratorState& state);

}  // namespace orvex::ide::build
