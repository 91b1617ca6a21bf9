// Tests of the interpreter through a recording host: what each script paints,
// the colours it sets, the errors it reports and where a run ends.
#include "macro/interpreter.h"

#include "object_files.h"
#include "orvex/project3.h"
#include "recording_host.h"
#include "support/temp_dir.h"
#include "support/vga_projection.h"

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
        test::writeLineObject(m_dir.file("simple.3ds"));  // a simple object under the complex extension
    }

    orvex::test::VgaProjection m_projection;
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
        {"ten loops open at once", ">1 >1 >1 >1 >1 >1 >1 >1 >1 >1 V1=V1+1 <<<<<<<<<< #V1/8", "#128"},  // 2^10 / 8
        {"eleventh loop passed over, its < unmatched",
         "E1 lline|>0 >0 >0 >0 >0 >0 >0 >0 >0 >0 >0 P|<|<|<|<|<|<|<|<|<|<|<", "P !UnmatchedLoop@13"},
        {"eleventh count read as commands, its < closes the tenth loop",
         ">0 >0 >0 >0 >0 >0 >0 >0 >0 >1 >V1=V1+1 #V1 <<<<<<<<<<<", "#1 #2 !UnmatchedLoop@1"},
        {"a number token runs over >", ">0>5 #1 <<", "#1 !UnmatchedLoop@1"},  // one loop, its count 0>5 is no number
        {"loop count keeps its low 16 bits", ">65537 #1 <", "#1 #1"},
        {"loop count of a huge value keeps its low 16 bits", ">4294967297 #1 <", "#1 #1"},  // 2^32 + 1
        {"loop count beyond 32767 is negative", ">32768 #1 <", "#1"},
        {"loop count NaN runs once", ">(10^400-10^400) #1 <", "#1"},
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
        {"colour truncated towards zero", "#-2.9 #0.9", "#254 #0"},
        {"colour keeps the low 8 bits of a huge value", "#4294967297 #0-4294967297", "#1 #255"},  // 2^32 + 1
        {"colour without bits", "#10^400 #(10^400-10^400)", "#0 #0"},
        {"semicolon ends an empty operand", "E1 lline|#;P", "#0 P"},
        {"operand after the empty expression is a command", "E1 lline|#|P", "#0 P"},
        {"V runs at command level", "V1=5 V2=7 #V1+V2", "#12"},
        {"E rounds halves away from zero", "E0.5 lline|E1 P", "P"},
        {"E rounds negative halves away from zero", "E-0.5 lline", "!InvalidObjectReference@1"},
        {"E keeps the low 16 bits", "E65537 lline|E1 P", "P"},
        {"E keeps the low 16 bits of a huge number", "E4294967297 lline|E1 P", "P"},  // 2^32 + 1
        {"E rounds halves up, not to even", "E2.5 lline|E3 P", "P"},
        {"E rounds below a half down", "E1.4999 lline|E1 P", "P"},
        {"E word with a plus sign", "E+1 lline|E1 P", "P"},
        {"E word with two signs is no number", "E+-65535 lline", "!InvalidObjectReference@1"},
        {"E word beyond double range is no number", "E1e999 lline", "!InvalidObjectReference@1"},
        {"E word that reads as infinity is no number", "Einf lline", "!InvalidObjectReference@1"},
        {"E reads no expression", "E0+1 lline", "!InvalidObjectReference@1"},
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
        {"l on a .3ds name loads a simple object", "E1 lsimple.3ds P", "P"},
        {"l on a .3ds name is no complex object", "E1 lsimple.3ds|R1 X 30", "!InvalidObjectReference@2"},
        {"slot check before the missing operand of G", "E1 lline|E2 G", "!InvalidObjectReference@2"},
        {"slot check before the missing operand of M", "E2 lline|M", "!InvalidObjectReference@2"},
        {"l on a bad slot before its missing word", "E0 l", "!InvalidObjectReference@1"},
        {"G finds its first operand on the next line", "E1 lline|G|1,2,3 P", "P"},
        {"G operands beyond the first stay on its line", "E1 lline|G 1,|2,3", "!ExpectedCharacter@2"},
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
    using namespace std::string_literals;
    const struct {
        std::string script;
        ScriptError error;
    } kCases[] = {
        {"E1 lline|rq5", {ScriptErrorKind::BadAxis, 2, "Bad Axis found - q", 2}},
        {"E1 lline|r|q", {ScriptErrorKind::BadAxis, 3, "Bad Axis found - q", 1}},  // the line the axis was found on
        // The end of the line reads as "\"; its place is just behind the last character.
        {"E2 Lpair|R1", {ScriptErrorKind::BadAxis, 2, "Bad Axis found - \\", 3}},
        {"E1 lnone.x P", {ScriptErrorKind::CanNotLoad, 1, "Can not load none.x", 5}},
        {"E1 Lnone P", {ScriptErrorKind::CanNotLoad, 1, "Can not load none.3ds", 5}},
        // Not line.3d2, which the system would open for it.
        {"E1 lline.3d2\0x P"s, {ScriptErrorKind::CanNotLoad, 1, "Can not load line.3d2\0x"s, 5}},
        {"|<", {ScriptErrorKind::UnmatchedLoop, 2, "Unmarched loop encountered", 1}},
        // The comma belongs on the first character behind the expression.
        {"E1 lline G 1;2", {ScriptErrorKind::ExpectedCharacter, 1, "Error - , expected", 13}},
        {"E1 lline G 1  2,3", {ScriptErrorKind::ExpectedCharacter, 1, "Error - , expected", 15}},
        {"E1 lline Z Z|E4 Z", {ScriptErrorKind::InvalidObjectReference, 2, "Invalid object reference", 4}},
        // A child that is not there is found at its number, after the operands.
        {"E2 Lpair|R  3 X 30", {ScriptErrorKind::InvalidObjectReference, 2, "Invalid object reference", 4}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.script);
        RecordingHost host(scriptLines(c.script + "|P"));
        const RunOutcome outcome = runScript(host);
        EXPECT_EQ(outcome.end, RunEnd::Error);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(*outcome.error, c.error);
        EXPECT_EQ(host.errors, std::vector<ScriptError>{c.error});
        EXPECT_EQ(host.lastOutcome.end, RunEnd::Error);
        EXPECT_TRUE(host.painted.empty());  // the P on the line behind is never reached
    }
}

// The language's own example: draw, erase and turn by 10 degrees 36 times
// (count 35), then draw the last view, a full turn from the first.
TEST_F(Interpreter, FullTurnExample)
{
    RecordingHost host(scriptLines("E1 lline|>35 WP BP rY10 <|WP"));
    EXPECT_EQ(runScript(host).end, RunEnd::Completed);
    std::string expected;
    for (int pass = 0; pass < 36; ++pass) expected += "W P B P ";
    EXPECT_EQ(host.log, expected + "W P");

    obj3d line("line.3d2", {}, 15);
    ASSERT_EQ(line.load(), 0);
    for (int pass = 0; pass < 36; ++pass) line.rotate(axis3d::y, 10);
    RecordingCanvas last;
    line.paint(last);
    ASSERT_EQ(last.lines().size(), 1u);
    EXPECT_EQ(host.canvas.lines().back().from, last.lines().front().from);
    EXPECT_EQ(host.canvas.lines().back().to, last.lines().front().to);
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

TEST_F(Interpreter, SomeErrorsEndTheRunWhateverTheHostAnswers)
{
    const struct {
        const char* name;
        const char* script;
        const char* log;
    } kCases[] = {
        {"failed load", "E1 lnothing P|P", "!CanNotLoad@1"},
        {"load into no slot", "lline P", "!InvalidObjectReference@1"},
        {"missing comma", "E1 lline|G 1 2 3 #1", "!ExpectedCharacter@2"},
        {"child that is not there", "E2 Lpair|R9 X 30 #1", "!InvalidObjectReference@2"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        RecordingHost host(scriptLines(c.script));
        host.response = ErrorResponse::Continue;
        EXPECT_EQ(runScript(host).end, RunEnd::Error);
        EXPECT_EQ(host.log, c.log);
    }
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

// The edge cases of the language that transform: each script paints slot 1
// (a line) or slot 2 (two lines) once, and must draw what the library draws
// after the listed calls.
TEST_F(Interpreter, EdgeCaseTransformsMatchTheLibrary)
{
    enum class Painted { Line, Pair };
    const struct {
        const char* name;
        const char* script;
        Painted painted;
        void (*steps)(obj3d& line, complexObj& pair);
    } kCases[] = {
        {"rX 30", "E1 rX 30 P", Painted::Line, [](obj3d& l, complexObj&) { l.rotate(axis3d::x, 30); }},
        {"empty value rotates by 0", "E1 rX P", Painted::Line, [](obj3d& l, complexObj&) { l.rotate(axis3d::x, 0); }},
        {"value not on the axis line", "E1 rX|30 P", Painted::Line,
         [](obj3d& l, complexObj&) { l.rotate(axis3d::x, 0); }},
        {"axis on the next line", "E1 r|Y 30 P", Painted::Line, [](obj3d& l, complexObj&) { l.rotate(axis3d::y, 30); }},
        {"axis kept, text behind \\ unread", "E1 rZ 5\\ rX 90|P", Painted::Line,
         [](obj3d& l, complexObj&) { l.rotate(axis3d::z, 5); }},
        {"E1\\ reads nothing behind", "E1\\ rX 5|P", Painted::Line, [](obj3d&, complexObj&) {}},
        {"G to a position", "E1 G 1,2,3 P", Painted::Line, [](obj3d& l, complexObj&) { l.goto3DPos(1, 2, 3); }},
        {"G computes", "E1 G V1=10*2, -5 ,V1+7 P", Painted::Line,
         [](obj3d& l, complexObj&) { l.goto3DPos(20, -5, 27); }},
        {"child 1 of slot 2", "E2 R1 X 30 P", Painted::Pair,
         [](obj3d&, complexObj& p) { p.rotateChild(1, axis3d::x, 30); }},
        {"child number rounded", "E2 M1.5 X 5 S 1.4 Y 2 P", Painted::Pair,
         [](obj3d&, complexObj& p) {
             p.moveChild(2, axis3d::x, 5);
             p.scaleChild(1, axis3d::y, 2);
         }},
        {"s and m along the axis", "E1 sY 2 mz -40 P", Painted::Line,
         [](obj3d& l, complexObj&) {
             l.scale(axis3d::y, 2);
             l.move(axis3d::z, -40);
         }},
        {"variables across commands", "E1 V2=15 rZ V2*2 mX V2 P", Painted::Line,
         [](obj3d& l, complexObj&) {
             l.rotate(axis3d::z, 30);
             l.move(axis3d::x, 15);
         }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        RecordingHost host(scriptLines(std::string("E1 lline|E2 Lpair|") + c.script));
        EXPECT_EQ(runScript(host).end, RunEnd::Completed);
        EXPECT_EQ(host.painted.size(), 1u);
        obj3d line("line.3d2", {}, 15);
        complexObj pair("pair.3ds", 15);
        ASSERT_EQ(line.load(), 0);
        ASSERT_EQ(pair.load(), 0);
        c.steps(line, pair);
        RecordingCanvas expected;
        baseObject& painted = c.painted == Painted::Pair ? static_cast<baseObject&>(pair) : line;
        painted.paint(expected);
        EXPECT_EQ(host.canvas.lines(), expected.lines());
    }
}

// Z marks the screen points out of date, so the next paint shows a changed
// projection; P alone draws the points it projected last.
TEST_F(Interpreter, BackToTheOriginProjectsAnew)
{
    RecordingHost host(scriptLines("E1 lline|mZ 200 P O1 P|Z P"));
    EXPECT_EQ(runScript(host).end, RunEnd::Completed);
    resetPerspective();

    obj3d line("line.3d2", {}, 15);
    ASSERT_EQ(line.load(), 0);
    RecordingCanvas oblique;
    line.move(axis3d::z, 200);
    line.paint(oblique);
    line.goto3DPos(0, 0, 0);
    RecordingCanvas perspective;
    setPerspective();
    line.paint(perspective);
    resetPerspective();

    auto expected = oblique.lines();
    expected.insert(expected.end(), oblique.lines().begin(), oblique.lines().end());  // O1 P: still oblique
    expected.insert(expected.end(), perspective.lines().begin(), perspective.lines().end());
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
