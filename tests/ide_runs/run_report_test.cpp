// What a run or a generation tells the author: the report of a run, the
// status text, the part of a line underlined, and which report stands.
#include "ide/runs/run_report.h"

#include <gtest/gtest.h>

using namespace orvex;
using namespace orvex::ide;
using namespace std::chrono_literals;

namespace {

ScriptRun runWith(macro::RunEnd end, std::optional<macro::ScriptError> error, int lineReached = 0)
{
    ScriptRun run;
    run.outcome.end = end;
    if (end == macro::RunEnd::Error) run.outcome.error = error;
    run.firstError = std::move(error);
    run.lineReached = lineReached;
    return run;
}

const macro::ScriptError kMissing{macro::ScriptErrorKind::CanNotLoad, 3, "Can not load ocat.3d2", 5};
const macro::ScriptError kBadAxis{macro::ScriptErrorKind::BadAxis, 2, "Bad Axis found - Q", 4};

}  // namespace

TEST(RunReport, SaysWhatTheRunFoundAndWhere)
{
    const struct {
        const char* name;
        ScriptRun run;
        RunReport::Kind kind;
        const char* status;
    } kCases[] = {
        {"a clean run says nothing", runWith(macro::RunEnd::Completed, std::nullopt, 4), RunReport::Kind::Clean, ""},
        {"the error that ended the run", runWith(macro::RunEnd::Error, kMissing), RunReport::Kind::Error,
         "line 3, column 5: Can not load ocat.3d2"},
        {"an error the run went on after", runWith(macro::RunEnd::Completed, kBadAxis), RunReport::Kind::Error,
         "line 2, column 4: Bad Axis found - Q"},
        // A stopped run that had met an error first names the error: the
        // place to look at is the one that is wrong.
        {"an error before the bound", runWith(macro::RunEnd::Stopped, kBadAxis, 7), RunReport::Kind::Error,
         "line 2, column 4: Bad Axis found - Q"},
        {"stopped by the bound where it stood", runWith(macro::RunEnd::Stopped, std::nullopt, 7),
         RunReport::Kind::Stopped, "line 7: stopped after 2000 ms: the program would go on"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const RunReport report = reportOfRun(c.run, 2000ms);
        EXPECT_EQ(report.kind, c.kind);
        EXPECT_EQ(report.origin, RunReport::Origin::Run);
        EXPECT_EQ(statusText(report), c.status);
    }
}

TEST(RunReport, AGenerationNamesThePlaceOrNothing)
{
    const RunReport refused = reportOfGeneration(3, 5, "Error - , expected");
    EXPECT_EQ(refused.kind, RunReport::Kind::Error);
    EXPECT_EQ(statusText(refused), "line 3, column 5: Error - , expected");
    // A file that could not be written is not the script's fault.
    const RunReport unwritten = reportOfGeneration(0, 0, "");
    EXPECT_EQ(unwritten.kind, RunReport::Kind::Clean);
    EXPECT_EQ(unwritten.origin, RunReport::Origin::Generation);
}

// A generation reads the script otherwise than a run (it loads no object
// files): its clean report does not take back what a run found.
TEST(RunReport, WhichReportStands)
{
    const RunReport runError = reportOfRun(runWith(macro::RunEnd::Error, kMissing), 2000ms);
    const RunReport runClean = reportOfRun(runWith(macro::RunEnd::Completed, std::nullopt), 2000ms);
    const RunReport generationError = reportOfGeneration(3, 5, "Error - , expected");
    const RunReport generationClean = reportOfGeneration(0, 0, "");
    EXPECT_TRUE(replaces(runError, runClean));
    EXPECT_TRUE(replaces(runError, generationError));
    EXPECT_FALSE(replaces(runError, generationClean));
    EXPECT_TRUE(replaces(generationError, generationClean));
    EXPECT_TRUE(replaces(generationError, runClean));
}

TEST(RunReport, TheUnderlinedPartOfTheLine)
{
    const struct {
        const char* name;
        const char* line;
        int column;
        TextSpan span;
    } kCases[] = {
        {"the file name from its first character", "E2 locat.3d2 P", 5, {4, 8}},
        {"the axis letter", "P rQ 30 P", 4, {3, 1}},
        {"the operand where a comma belonged, up to the comma", "G 100 50,0 P", 7, {6, 2}},
        {"a blank itself is one character", "P  rQ", 2, {1, 1}},
        {"behind the end marks the last character", "G 100", 6, {4, 1}},
        {"far behind the end too", "G 1", 40, {2, 1}},
        {"the first column", "Q", 1, {0, 1}},
        {"no column, no underline", "E1 lpyr", 0, {0, 0}},
        {"an empty line has nothing to underline", "", 1, {0, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(markedSpan(c.line, c.column), c.span);
    }
}
