// Running the object parser over a few source lines in tests.
#pragma once

#include "objcompiler/object_parser.h"

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::objc::test {

/// Keeps the in-stream lines of MODULE statements.
class RecordingInStream : public InStreamSink {
public:
    bool writeLine(const std::string& line) override
    {
        // Lines are kept in the order the parser writes them.
        lines.push_back(line);
        // This always reports success, so a parse driven by this sink never sees a failed
        // in-stream write.
        return true;
    }
    std::string name() const override { return "recorded"; }

    std::vector<std::string> lines;
};

struct Parsed {
    std::optional<ParseError> error;
    SymbolTable symbols;
    std::string console;
    std::vector<std::string> inStream;
};

// Builds a parser over the given lines, runs it once, and copies its symbols, console text and
// in-stream lines into one Parsed value. error is empty when run() returns no error.
inline Parsed parse(const std::vector<std::string>& lines, Echo echo = Echo::Off)
{
    std::ostringstream console;
    RecordingInStream inStream;
    SourceLineList source(lines);
    ObjectParser parser(source, console, echo, inStream);
    Parsed parsed;
    parsed.error = parser.run();
    parsed.symbols = parser.symbols();
    parsed.console = console.str();
    parsed.inStream = inStream.lines;
    return parsed;
}

}  // namespace orvex::objc::test
