// Tests of the interpreter through a recording host: what each script paints,
// the colours it sets, the errors it reports and where a run ends.
#include "macro/interpreter.h"

#include "object_files.h"
#include "orvex/project3.h"
#include "recording_host.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace orvex::macro {
namespace {

using test::RecordingHost;
using test::scriptLines;

class Interpreter : public ::testing::Test {
protected:
    Interpreter() : m_cwd(m_dir.path())
    {
        test::writeLineObject(m_dir.file("line.3d2"));
        test::writePairObject(m_dir.file("pair.3ds"));
        resetProjectionSettings();
        projectionSettings().maxX = 639;
        projectionSettings().maxY = 479;
        projectionSettings().maxColor = 15;
    }
    ~Interpreter() override { resetProjectionSettings(); }

    orvex::test::TempDir m_dir;
    orvex::test::WorkingDirectory m_cwd;
};

TEST_F(Interpreter, Scripts)
{
    const struct {
        const char* name;
        const char* script;  // lines separated by "|"
        const char* log;
    } kCases[] = {
        {"loop body runs count + 1 times", "E1 lline|E1 >2 P <", "P P P"},
        {"count 0 runs once", "E1 lline|>0 P <", "P"},
        {"negative count runs once", "E1 lline|>-5 P <", "P"},
        {"nested loops", "E1 lline|>1 >1 P < <", "P P P P"},
        {"loop over lines", "E1 lline|>2|P|<", "P P P"},
        {"count read once, variables counted", ">V1=2 #V2=V2+1 <", "#1 #2 #3"},
        {"eleventh loop passed over", "E1 lline|>0>0>0>0>0>0>0>0>0>0>0 P <<<<<<<<<<<", "P !UnmatchedLoop@2"},
        {"unmatched loop", "<", "!UnmatchedLoop@1"},
        {"rotate then paint", "E1 lline|E1 rX 30 P", "P"},
        {"empty value", "E1 lline|E1 rX P", "P"},
        {"value not on the axis line", "E1 lline|E1 rX|30 P", "P"},
        {"E finds its word on the next line", "E1 lline|E|1 P", "P"},
        {"backslash ends the line", "E1 lline|E1 rX 5\\ P", ""},
        {"backslash ends a word", "E1 lline|E1\\ P", ""},
        {"O uses up the P", "E1 lline|E1 OP", ""},
        {"unknown letters passed over", "E1 lline|E1 qX", ""},
        {"no separator needed", "E1 lline|WP", "W P"},
        {"empty line after P", "E1 lline|P|", "P"},
        {"operand search runs off the script", "E1 lline|m", ""},
        {"operand search over an empty line and a comment", "#||\\ note|5", "#5"},
        {"colours", "#3 W B C #-1 #256+7 #2.9", "#3 W B C #255 #7 #2"},
        {"semicolon ends an empty operand", "E1 lline|#;P", "#0 P"},
        {"operand after the empty expression is a command", "E1 lline|#|P", "#0 P"},
        {"V runs at command level", "V1=5 V2=7 #V1+V2", "#12"},
        {"E rounds halves away from zero", "E0.5 lline|E1 P", "P"},
        {"E rounds negative halves away from zero", "E-0.5 lline", "!InvalidObjectReference@1"},
        {"E keeps the low 16 bits", "E65537 lline|E1 P", "P"},
        {"E word with an exponent", "E1e0 lline|E1 P", "P"},
        {"E word that is no number is slot 0", "Ex lline", "!InvalidObjectReference@1"},
        {"G with commas", "E1 lline|G 1 , 2,3", ""},
        {"G without commas", "E1 lline|E1 G 1 2 3", "!ExpectedCharacter@2"},
        {"bad axis", "E1 lline|rQ 5 P", "!BadAxis@2"},
        {"no object selected", "rX 5", "!InvalidObjectReference@1"},
        {"slot check before missing operands", "E1 lline|E2 m", "!InvalidObjectReference@2"},
        {"P on an empty slot", "E3|P", "!InvalidObjectReference@2"},
        {"P without a slot", "P", "!InvalidObjectReference@1"},
        {"load into slot 10", "E10 lline", "!InvalidObjectReference@1"},
        {"load fails", "E1|#1|lnothing P", "#1 !CanNotLoad@3"},
        {"failed load leaves the slot empty", "E1 lline|lnothing|P", "!CanNotLoad@2"},
        {"child command on a simple object", "E1 lline|R1 X 30", "!InvalidObjectReference@2"},
        {"child number too high", "E2 Lpair|R3 X 30", "!InvalidObjectReference@2"},
        {"child number 0", "E2 Lpair|M0 X 30", "!InvalidObjectReference@2"},
        {"child number needs a blank", "E2 Lpair|R1X30", "!BadAxis@2"},  // 1X30 runs to the end of the line
        {"child commands", "E2 Lpair|M1 X 5 R2 y 30 S1 Z 2 P", "P"},
        {"name with a dot is used unchanged", "E1 lline.3d2 P", "P"},
        {"complex name gets its own extension", "E1 lline.3d2|E2 Lpair P", "P"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(c.script);
        RecordingHost host(scriptLines(c.script));
        runScript(host);
        EXPECT_EQ(host.log, c.log);
        EXPECT_EQ(host.endsOfRun, 1);
    }
}

TEST_F(Interpreter, ErrorsEndTheRunWithTheirMessage)
{
    const struct {
        const char* script;
        ScriptError error;
    } kCases[] = {
        {"E1 lline|rq5", {ScriptErrorKind::BadAxis, 2, "Bad Axis found - q"}},
        {"E1 lline|r|q", {ScriptErrorKind::BadAxis, 3, "Bad Axis found - q"}},  // the line the axis was found on
        {"E2 Lpair|R1", {ScriptErrorKind::BadAxis, 2, "Bad Axis found - \\"}},  // the end of the line reads as "\"
        {"E1 lnone.x P", {ScriptErrorKind::CanNotLoad, 1, "Can not load none.x"}},
        {"E1 Lnone P", {ScriptErrorKind::CanNotLoad, 1, "Can not load none.3ds"}},
        {"|<", {ScriptErrorKind::UnmatchedLoop, 2, "Unmarched loop encountered"}},
        {"E1 lline G 1;2", {ScriptErrorKind::ExpectedCharacter, 1, "Error - , expected"}},
        {"E1 lline Z Z|E4 Z", {ScriptErrorKind::InvalidObjectReference, 2, "Invalid object reference"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.script);
        RecordingHost host(scriptLines(std::string(c.script) + "|P"));
        const RunOutcome outcome = runScript(host);
        EXPECT_EQ(outcome.end, RunEnd::Error);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(*outcome.error, c.error);
        EXPECT_EQ(host.errors, std::vector<ScriptError>{c.error});
        EXPECT_EQ(host.lastOutcome.end, RunEnd::Error);
        EXPECT_TRUE(host.painted.empty());  // the P on the line behind is never reached
    }
}

TEST_F(Interpreter, HostMayContinueAfterTolerableErrors)
{
    RecordingHost host(scriptLines("E1 lline|< rX 5 rQ 5 P|E5 P P"));
    host.response = ErrorResponse::Continue;
    const RunOutcome outcome = runScript(host);
    // The bad axis leaves x current and the command goes on; object errors still end the run.
    EXPECT_EQ(host.log, "!UnmatchedLoop@2 !BadAxis@2 P !InvalidObjectReference@3");
    EXPECT_EQ(outcome.end, RunEnd::Error);
}

// Draws what a script should have drawn, by calling the library directly.
std::vector<RecordingCanvas::Line> drawnByLibrary(void (*steps)(obj3d&, complexObj&))
{
    obj3d line("line.3d2", {}, 15);
    complexObj pair("pair.3ds", 15);
    EXPECT_EQ(line.load(), 0);
    EXPECT_EQ(pair.load(), 0);
    steps(line, pair);
    RecordingCanvas canvas;
    line.paint(canvas);
    pair.paint(canvas);
    return canvas.lines();
}

TEST_F(Interpreter, TransformsMatchTheLibrary)
{
    RecordingHost host(scriptLines("E1 lline|E2 Lpair|E1 rX 30 mY 20 sZ 2 rz V1=45|E2 M1 X 5 R2 y 30 S1 Z 2 "
                                   "mx 7|E1 P E2 P"));
    EXPECT_EQ(runScript(host).end, RunEnd::Completed);
    const auto expected = drawnByLibrary([](obj3d& line, complexObj& pair) {
        line.rotate(axis3d::x, 30);
        line.move(axis3d::y, 20);
        line.scale(axis3d::z, 2);
        line.rotate(axis3d::z, 45);
        pair.moveChild(1, axis3d::x, 5);
        pair.rotateChild(2, axis3d::y, 30);
        pair.scaleChild(1, axis3d::z, 2);
        pair.move(axis3d::x, 7);
    });
    EXPECT_EQ(host.canvas.lines(), expected);
}

TEST_F(Interpreter, GoToAndBackToTheOrigin)
{
    RecordingHost host(scriptLines("E1 lline|G 10*2, -5 ,V3=7 P|mX 100 Z P"));
    runScript(host);
    ASSERT_EQ(host.painted.size(), 2u);
    EXPECT_EQ(host.painted[0], (point3d{20, -5, 7}));
    EXPECT_EQ(host.painted[1], (point3d{0, 0, 0}));
}

TEST_F(Interpreter, PerspectiveSwitch)
{
    const struct {
        const char* script;
        bool perspectiveOn;
    } kCases[] = {{"O1", true}, {"O1 O0", false}, {"O1 Ox", true}, {"O|1", true}, {"O 2", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.script);
        resetPerspective();
        RecordingHost host(scriptLines(c.script));
        runScript(host);
        EXPECT_EQ(projectionSettings().perspectiveOn, c.perspectiveOn);
    }
}

TEST_F(Interpreter, EachRunStartsFresh)
{
    RecordingHost host(scriptLines("#V1=V1+1"));
    runScript(host);
    runScript(host);
    EXPECT_EQ(host.log, "#1 #1");

    RecordingHost second(scriptLines("E1 lline|E1 P"));
    runScript(second);
    second.log.clear();
    RecordingHost third(scriptLines("E1 P"));
    runScript(third);
    EXPECT_EQ(third.log, "!InvalidObjectReference@1");  // slots do not survive a run
}

TEST_F(Interpreter, EmptyScriptEndsAtOnce)
{
    RecordingHost host({});
    EXPECT_EQ(runScript(host).end, RunEnd::Completed);
    EXPECT_EQ(host.endsOfRun, 1);
    EXPECT_EQ(host.linesFetched, 0);
}

TEST_F(Interpreter, LongLinesAreCut)
{
    // The P in column 256 lies beyond the cut.
    RecordingHost host({"E1 lline", std::string(255, ' ') + "P"});
    runScript(host);
    EXPECT_EQ(host.log, "");
}

TEST_F(Interpreter, StopRequestEndsALongRun)
{
    RecordingHost host(scriptLines(">32767 >32767 >32767 #1 < < <"));
    host.stopAfterPolls = 3;
    const RunOutcome outcome = runScript(host);
    EXPECT_EQ(outcome.end, RunEnd::Stopped);
    EXPECT_EQ(host.stopPolls, 4);
    EXPECT_EQ(host.endsOfRun, 1);
}

}  // namespace
}  // namespace orvex::macro
