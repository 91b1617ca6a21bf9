// A script host for tests: hands out lines, logs every call as text and
// paints into a recording canvas.
#pragma once

#include "macro/script_host.h"
#include "support/recording_canvas.h"
#include "orvex/rt_obj.h"

#include <sstream>
#include <string>
#include <vector>

namespace orvex::macro::test {

/// Splits a script written with "|" between its lines.
inline std::vector<std::string> scriptLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line, '|')) lines.push_back(line);
    // std::getline yields no piece after a final "|", so an empty last line is added by hand. For
    // example "a|" gives {"a", ""}, and empty text gives no lines at all.
    if (!text.empty() && text.back() == '|') lines.emplace_back();
    return lines;
}

inline const char* kindName(ScriptErrorKind kind)
{
    switch (kind) {
    case ScriptErrorKind::InvalidObjectReference:
        return "InvalidObjectReference";
    case ScriptErrorKind::CanNotLoad:
        return "CanNotLoad";
    case ScriptErrorKind::BadAxis:
        return "BadAxis";
    case ScriptErrorKind::UnmatchedLoop:
        return "UnmatchedLoop";
    case ScriptErrorKind::ExpectedCharacter:
        return "ExpectedCharacter";
    }
    // Reached only for a value outside the five named kinds.
    return "?";
}

class RecordingHost : public ScriptHost {
public:
    explicit RecordingHost(std::vector<std::string> lines) : m_lines(std::move(lines)) {}

    int numLines() override { return static_cast<int>(m_lines.size()); }
    std::string getLine(int lineNumber) override
    {
        ++linesFetched;
        // Script line numbers count from 1, and at() throws for 0 or any number past the last
        // line. The fetch is counted in linesFetched before that check.
        return m_lines.at(static_cast<std::size_t>(lineNumber - 1));
    }
    void setColor(int colour) override
    {
        add("#" + std::to_string(colour));
        canvas.setColour(colour);
    }
    void setForeground() override { add("W"); }
    void setBackground() override { add("B"); }
    void clearScreen() override { add("C"); }
    void paintObject(baseObject& object) override
    {
        add("P");
        // The position is taken before paint() draws into the shared canvas, so painted holds one
        // entry for each P in the log, in the same order.
        painted.push_back(object.position());
        object.paint(canvas);
    }
    ErrorResponse reportError(const ScriptError& error) override
    {
        add(std::string("!") + kindName(error.kind) + "@" + std::to_string(error.lineNumber));
        errors.push_back(error);
        // Every error gets the same answer, EndRun unless a test sets response before the run.
        return response;
    }
    void endOfRun(const RunOutcome& outcome) override
    {
        ++endsOfRun;
        lastOutcome = outcome;
    }
    // The count is raised before the compare. With stopAfterPolls at 2, the first two polls say go
    // on and the third asks to stop.
    bool stopRequested() override { return ++stopPolls > stopAfterPolls; }
    Viewport& viewport() override { return canvas.viewport(); }

    std::string log;
    std::vector<point3d> painted;  // the position of each painted object
    std::vector<ScriptError> errors;
    RecordingCanvas canvas;
    ErrorResponse response = ErrorResponse::EndRun;
    int endsOfRun = 0;
    RunOutcome lastOutcome;
    int linesFetched = 0;
    long stopPolls = 0;
    long stopAfterPolls = 1L << 40;

private:
    // Entries are joined by one blank with none in front, so colour 3 followed by a paint logs as
    // "#3 P".
    void add(const std::string& entry) { log += log.empty() ? entry : " " + entry; }

    std::vector<std::string> m_lines;
};

}  // namespace orvex::macro::test
