// Reports of runs and generations, their status text and their underline.
#include "ide/runs/run_report.h"

#include <algorithm>

namespace orvex::ide {

RunReport reportOfRun(const ScriptRun& run, std::chrono::milliseconds bound)
{
    RunReport report;
    // An error takes precedence over a stop, and a run with neither stays a clean report from a
    // run.
    if (run.firstError) {
        report.kind = RunReport::Kind::Error;
        report.line = run.firstError->lineNumber;
        report.column = run.firstError->column;
        report.message = run.firstError->message;
    } else if (run.outcome.end == macro::RunEnd::Stopped) {
        report.kind = RunReport::Kind::Stopped;
        report.line = run.lineReached;
        report.message = "stopped after " + std::to_string(bound.count()) + " ms: the program would go on";
    }
    return report;
}

RunReport reportOfGeneration(int line, int column, const std::string& message)
{
    RunReport report;
    report.origin = RunReport::Origin::Generation;
    // Without a place, the report stays clean but marked as a generation's. replaces() then keeps
    // it from clearing a run's report.
    if (line <= 0) return report;
    report.kind = RunReport::Kind::Error;
    report.line = line;
    report.column = column;
    report.message = message;
    return report;
}

bool replaces(const RunReport& shown, const RunReport& next)
{
    // This is the one case that does not replace: a clean generation report over any run's report,
    // even a clean one.
    return !(next.kind == RunReport::Kind::Clean && next.origin == RunReport::Origin::Generation &&
             shown.origin == RunReport::Origin::Run);
}

std::string statusText(const RunReport& report)
{
    if (report.kind == RunReport::Kind::Clean) return {};
    std::string place;
    if (report.line > 0) {
        place = "line " + std::to_string(report.line);
        // A column is named only together with a line; a report with column 0 names the line
        // alone.
        if (report.column > 0) place += ", column " + std::to_string(report.column);
        place += ": ";
    }
    return place + report.message;
}

TextSpan markedSpan(const std::string& lineText, int column)
{
    const int size = static_cast<int>(lineText.size());
    if (column <= 0 || size == 0) return {};
    // A column past the end marks the last character. For example, size 5 and column 9 give {4,
    // 1}.
    if (column > size) return {size - 1, 1};
    const auto ends = [&lineText](int at) { return lineText[at] == ' ' || lineText[at] == '\t' || lineText[at] == ','; };
    const int start = column - 1;
    int end = start;
    while (end < size && !ends(end)) ++end;
    // Given "move x,3" and column 6, start is 5 and the scan stops at the comma at 6, giving {5,
    // 1}. A column on a blank has end equal to start, and the max keeps one character.
    return {start, std::max(1, end - start)};
}

}  // namespace orvex::ide
