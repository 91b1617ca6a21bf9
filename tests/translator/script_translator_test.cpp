// Body translation: every command in both flavours, the reading of operands,
// indentation and loops, and the two errors that stop a translation.
#include "translator/script_translator.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace orvex::translator {
namespace {

using Lines = std::vector<std::string>;

// Everything one translation leaves behind: the written lines, the outcome, and the state
// afterwards, whose indent, loopDepth and currentElement some tests check.
struct Body {
    Lines lines;
    ScriptOutcome outcome;
    GeneratorState state;
};

// Splits the output the same way as in the template tests. The output must end with CR LF, and
// each line is returned without it.
Lines splitLines(const std::string& text)
{
    Lines lines;
    std::size_t start = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, text.size());
    return lines;
}

// Translates only the body, with no head or tail, in a state seeded with stale values. The results
// show that translateScript resets them: a script without E paints obj[0] despite currentElement
// 7, and the first statement sits at one tab despite the three tabs set here.
Body translate(const Lines& script, Flavour flavour = Flavour::Dos)
{
    Body body;
    body.state = makeGeneratorState(flavour, "demo.m3d", "OrPas.pas", {1993, 12, 15, 3});
    // Left-overs of an earlier generation must not leak into this one.
    body.state.indent = "\t\t\t";
    body.state.loopDepth = 5;
    body.state.currentElement = 7;
    LineList source(script);
    std::ostringstream out;
    // The outcome says whether translation stopped at an error. Lines written before an error stay
    // in out.
    body.outcome = translateScript(body.state, source, out);
    body.lines = splitLines(out.str());
    return body;
}

TEST(ScriptTranslator, BodyOfTheDemoScript)
{
    // ">10" opens loop counter i0 and adds a tab; "<" closes it and removes the tab. r wraps its
    // operand in trunc, while m writes it as read with a leading blank, so "-V1" becomes " -V1".
    const Body body = translate({"E1 lbox", ">10 rx5 my-V1 <", "p"});
    EXPECT_TRUE(body.outcome.ok());
    EXPECT_EQ(body.lines, (Lines{
                              "\tobj[1] := new(obj3dPtr, open('box.3D2', zeroPoint, maxColor));",
                              "\tee := obj[1]^.load;",
                              "\tif (ee <> 0) then",
                              "\t\terror(1, ee);",
                              "\tfor i0 := 1 to trunc( 10) do begin",
                              "\t\tobj[1]^.rotate(x, trunc( 5));",
                              "\t\tobj[1]^.move(y,  -V1);",
                              "\tend; { loop }",
                              "\tobj[1]^.paint;",
                          }));
    // After the script the indent is back to one tab for depth 0, and currentElement keeps the 1
    // set by E1.
    EXPECT_EQ(body.state.indent, "\t");
    EXPECT_EQ(body.state.loopDepth, 0);
    EXPECT_EQ(body.state.currentElement, 1);
}

// Each script runs in both flavours. Only P, W, B and # write different text in the Windows
// flavour, where painting takes paintDC and colour changes swap pens.
TEST(ScriptTranslator, EveryCommandInBothFlavours)
{
    // Every Windows colour change first selects the old pen again and deletes myPen, then selects
    // the new pen.
    const Lines kStockPenOld = {"\tselectObject(paintDC, oldPen);", "\tdeleteObject(myPen);"};
    const struct {
        const char* name;
        Lines script;
        Lines dos;
        Lines windows;  // empty when the same as dos
    } kCases[] = {
        {"l loads a simple object",
         {"E1 lbox"},
         {"\tobj[1] := new(obj3dPtr, open('box.3D2', zeroPoint, maxColor));", "\tee := obj[1]^.load;",
          "\tif (ee <> 0) then", "\t\terror(1, ee);"},
         {}},
        {"L loads a complex object",
         {"E2 Lcar"},
         {"\tobj[2] := new(complexObjPtr, open('car.3DS', maxColor));", "\tee := obj[2]^.load;", "\tif (ee <> 0) then",
          "\t\terror(1, ee);"},
         {}},
        {"m", {"E1 mx10"}, {"\tobj[1]^.move(x,  10);"}, {}},
        {"r", {"E1 ry-5"}, {"\tobj[1]^.rotate(y, trunc( -5));"}, {}},
        {"s", {"E1 sz 2*V1"}, {"\tobj[1]^.scale(z,  2*V1);"}, {}},
        {"M", {"E3 M2x10"}, {"\tcomplexObjPtr(obj[3])^.moveChild( 2, x,  10);"}, {}},
        {"R with blanks before the axis", {"E3 R1 y 45"}, {"\tcomplexObjPtr(obj[3])^.rotateChild( 1, y,  45);"}, {}},
        {"S", {"E3 S2z1.5"}, {"\tcomplexObjPtr(obj[3])^.scaleChild( 2, z,  1.5);"}, {}},
        {"G with blanks around the commas",
         {"E1 G10 , 20, V3"},
         {"\tobj[1]^.goto3DPos(trunc( 10), trunc( 20), trunc( V3));"},
         {}},
        {"Z", {"E1 Z"}, {"\tobj[1]^.goto3DPos(0, 0, 0);"}, {}},
        {"P and p",
         {"E1 P", "p"},
         {"\tobj[1]^.paint;", "\tobj[1]^.paint;"},
         {"\tobj[1]^.paint(paintDC);", "\tobj[1]^.paint(paintDC);"}},
        {"O on", {"O1"}, {"\tsetPerspective;"}, {}},
        {"O off", {"O0"}, {"\tresetPerspective;"}, {}},
        {"W",
         {"W"},
         {"\tsetColor(maxColor);"},
         {kStockPenOld[0], kStockPenOld[1], "\tmyPen := getStockObject(black_pen);",
          "\tselectObject(paintDC, myPen);"}},
        {"B",
         {"B"},
         {"\tsetColor(0);"},
         {kStockPenOld[0], kStockPenOld[1], "\tmyPen := getStockObject(white_pen);",
          "\tselectObject(paintDC, myPen);"}},
        {"#",
         {"#V2+1"},
         {"\tsetColor(byte(trunc( V2+1)));"},
         {kStockPenOld[0], kStockPenOld[1], "\tcolorR := byte(trunc( V2+1));", "\tcolorL := rgb(colorTemplate[colorR, red],",
          "\t              colorTemplate[colorR, green],", "\t              colorTemplate[colorR, blue]);",
          "\tmyPen := createPen(ps_solid, 1, colorL);", "\tselectObject(paintDC, myPen);"}},
        {"V", {"V3 = 4^2"}, {"\tv3 :=  Power(4,2);"}, {}},
        {"> and <", {">V1*2", "<"}, {"\tfor i0 := 1 to trunc( V1*2) do begin", "\tend; { loop }"}, {}},
        {"lower-case letters",
         {"e2 z o1 v1=2 g1,2,3 w b"},
         {"\tobj[2]^.goto3DPos(0, 0, 0);", "\tsetPerspective;", "\tv1 :=  2;",
          "\tobj[2]^.goto3DPos(trunc( 1), trunc( 2), trunc( 3));", "\tsetColor(maxColor);", "\tsetColor(0);"},
         {"\tobj[2]^.goto3DPos(0, 0, 0);", "\tsetPerspective;", "\tv1 :=  2;",
          "\tobj[2]^.goto3DPos(trunc( 1), trunc( 2), trunc( 3));", kStockPenOld[0], kStockPenOld[1],
          "\tmyPen := getStockObject(black_pen);", "\tselectObject(paintDC, myPen);", kStockPenOld[0], kStockPenOld[1],
          "\tmyPen := getStockObject(white_pen);", "\tselectObject(paintDC, myPen);"}},
        {"blank, point and backslash are skipped",
         {" . \\ .z\\z"},
         {"\tobj[0]^.goto3DPos(0, 0, 0);", "\tobj[0]^.goto3DPos(0, 0, 0);"},
         {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const Body dos = translate(c.script, Flavour::Dos);
        EXPECT_TRUE(dos.outcome.ok()) << dos.outcome.message;
        EXPECT_EQ(dos.lines, c.dos);
        const Body windows = translate(c.script, Flavour::Windows);
        EXPECT_TRUE(windows.outcome.ok()) << windows.outcome.message;
        EXPECT_EQ(windows.lines, c.windows.empty() ? c.dos : c.windows);
    }
}

// The E operand is read as a number up to the next blank, cut toward zero and kept in 16 bits.
// Text that is not wholly a number, or too large for any real, gives 0. E32768 wraps to 32768 -
// 65536 = -32768, and E-2.9 gives -2.
TEST(ScriptTranslator, ElementOperand)
{
    const struct {
        const char* script;
        const char* paint;
    } kCases[] = {
        {"p", "\tobj[0]^.paint;"},       // no E at all
        {"E2.9 p", "\tobj[2]^.paint;"},  // truncated, not rounded
        {"E-1 p", "\tobj[-1]^.paint;"},
        {"E-2.9 p", "\tobj[-2]^.paint;"},
        {"E1e1 p", "\tobj[10]^.paint;"},
        {"E+3 p", "\tobj[3]^.paint;"},
        {"Ex p", "\tobj[0]^.paint;"},  // does not convert
        {"E1x p", "\tobj[0]^.paint;"},
        {"E p", "\tobj[0]^.paint;"},          // empty operand
        {"E70000 p", "\tobj[4464]^.paint;"},  // 70000 - 65536: kept in 16 bits
        {"E32768 p", "\tobj[-32768]^.paint;"},
        {"E1e400 p", "\tobj[0]^.paint;"},  // beyond any real
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.script);
        const Body body = translate({c.script});
        EXPECT_TRUE(body.outcome.ok());
        EXPECT_EQ(body.lines, Lines{c.paint});
    }
}

// A line holding only E writes nothing, but it sets the element for later lines until the next E
// replaces it.
TEST(ScriptTranslator, ElementCarriesOverLines)
{
    EXPECT_EQ(translate({"E4", "p", "E5 p"}).lines, (Lines{"\tobj[4]^.paint;", "\tobj[5]^.paint;"}));
}

// O sets perspective for any non-zero number directly behind it. It resets perspective for 0, for
// nothing, or for text that is no number. A blank ends the operand, so "O 1" reads an empty one.
// Only the first written line is checked.
TEST(ScriptTranslator, PerspectiveOperand)
{
    const struct {
        const char* script;
        const char* line;
    } kCases[] = {
        {"O", "\tresetPerspective;"},   {"O0", "\tresetPerspective;"}, {"Ox", "\tresetPerspective;"},
        {"O1", "\tsetPerspective;"},    {"O-2", "\tsetPerspective;"},  {"O0.5", "\tsetPerspective;"},
        {"O 1", "\tresetPerspective;"},  // the operand stands directly behind the letter
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.script);
        const Body body = translate({c.script});
        EXPECT_EQ(body.lines.at(0), c.line);
    }
}

// The name runs to the next blank or backslash, so "l box" gives an empty name and "l..\obj\box"
// keeps "..". The extension ".3D2" for l and ".3DS" for L is added even to a name that already has
// one. Apostrophes are doubled, and a } or the * of *) is written outside the quotes as a
// character constant.
TEST(ScriptTranslator, FileNameOperand)
{
    const struct {
        const char* script;
        const char* opening;
    } kCases[] = {
        {"l", "\tobj[0] := new(obj3dPtr, open('.3D2', zeroPoint, maxColor));"},
        {"lbox.3d2", "\tobj[0] := new(obj3dPtr, open('box.3d2.3D2', zeroPoint, maxColor));"},
        {"l..\\obj\\box", "\tobj[0] := new(obj3dPtr, open('...3D2', zeroPoint, maxColor));"},
        {"lit's", "\tobj[0] := new(obj3dPtr, open('it''s.3D2', zeroPoint, maxColor));"},
        {"L'a''b'", "\tobj[0] := new(complexObjPtr, open('''a''''b''.3DS', maxColor));"},
        {"l box", "\tobj[0] := new(obj3dPtr, open('.3D2', zeroPoint, maxColor));"},
        // A comment opened by an earlier "m{" must not end inside the name.
        {"l}x,1);halt;{", "\tobj[0] := new(obj3dPtr, open(''#125'x,1);halt;{.3D2', zeroPoint, maxColor));"},
        {"La*)b", "\tobj[0] := new(complexObjPtr, open('a'#42')b.3DS', maxColor));"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.script);
        const Body body = translate({c.script});
        ASSERT_FALSE(body.lines.empty());
        EXPECT_EQ(body.lines[0], c.opening);
    }
}

TEST(ScriptTranslator, UnbalancedLoops)
{
    // A stray "<" drops below depth 0; the next ">" names its counter "/".
    const Body stray = translate({"<", "p", ">1", "p"});
    // Depth -1 gives no indent at all, so the stray "end; { loop }" and the paint after it start
    // in column 1. The next ">" brings the depth back to 0 and the indent to one tab.
    EXPECT_TRUE(stray.outcome.ok());
    EXPECT_EQ(stray.lines,
              (Lines{"end; { loop }", "obj[0]^.paint;", "for i/ := 1 to trunc( 1) do begin", "\tobj[0]^.paint;"}));
    EXPECT_EQ(stray.state.loopDepth, 0);
    EXPECT_EQ(stray.state.indent, "\t");

    // translateScript does not close loops left open: depth stays at 2 and the indent at three
    // tabs, one per open loop plus the base tab.
    const Body open = translate({">2", ">3", "p"});
    EXPECT_EQ(open.lines, (Lines{"\tfor i0 := 1 to trunc( 2) do begin", "\t\tfor i1 := 1 to trunc( 3) do begin",
                                 "\t\t\tobj[0]^.paint;"}));
    EXPECT_EQ(open.state.loopDepth, 2);
    EXPECT_EQ(open.state.indent, "\t\t\t");
}

// generateProgram writes head, body and tail. The open loop keeps the indent at two tabs, so the
// DOS tail's readKey and closeGraph rows move with it while "end." stays in column 1. The 89 rows
// of the empty program plus the for and paint rows make 91.
TEST(ScriptTranslator, UnclosedLoopsIndentTheDosTail)
{
    GeneratorState state = makeGeneratorState(Flavour::Dos, "demo", "OrPas.pas", {1993, 12, 15, 3});
    LineList source({">5 p"});
    std::ostringstream out;
    ASSERT_TRUE(generateProgram(state, source, out).ok());
    const Lines lines = splitLines(out.str());
    ASSERT_EQ(lines.size(), 89u + 2);
    EXPECT_EQ(lines[lines.size() - 3], "\t\tch := readKey;");
    EXPECT_EQ(lines[lines.size() - 2], "\t\tcloseGraph;");
    EXPECT_EQ(lines.back(), "end.");
}

// The counter name is "i" followed by the character "0" + depth. The eleventh loop, at depth 10,
// therefore takes ":", the character after "9". Each level adds a tab.
TEST(ScriptTranslator, ElevenNestedLoops)
{
    const Body body = translate(Lines(11, ">1"));
    ASSERT_EQ(body.lines.size(), 11u);
    EXPECT_EQ(body.lines[9], std::string(10, '\t') + "for i9 := 1 to trunc( 1) do begin");
    EXPECT_EQ(body.lines[10], std::string(11, '\t') + "for i: := 1 to trunc( 1) do begin");
}

// Only the first 255 characters of a line are read, and a command in column 256 is dropped without
// error. Reading past the end does not fail: "mx" in columns 254 and 255 gives an empty operand,
// "m" in column 255 gives a blank axis, and the digit after a V in column 255 is read as a
// backslash.
TEST(ScriptTranslator, LineLengthLimit)
{
    const struct {
        const char* name;
        std::string line;
        Lines body;
    } kCases[] = {
        {"254 characters", std::string(253, ' ') + "p", {"\tobj[0]^.paint;"}},
        {"255 characters", std::string(254, ' ') + "p", {"\tobj[0]^.paint;"}},
        {"a command beyond 255 is lost", std::string(255, ' ') + "p", {}},
        {"an operand at the very end", std::string(253, ' ') + "mx", {"\tobj[0]^.move(x,  );"}},
        {"an axis past the end", std::string(254, ' ') + "m", {"\tobj[0]^.move( ,  );"}},
        {"a variable past the end", std::string(251, ' ') + "#2*V", {"\tsetColor(byte(trunc( 2*V\\)));"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const Body body = translate({c.line});
        EXPECT_TRUE(body.outcome.ok());
        EXPECT_EQ(body.lines, c.body);
    }
}

// Line and column count from 1 and point at the character that stopped the translation. In "r x5"
// the blank is taken as the axis and the operand is empty, so x in column 3 is then no command.
// The rotate line that r already wrote stays in the output.
TEST(ScriptTranslator, Errors)
{
    // "E 1" gets an empty operand and writes nothing, so "1" in column 3 is the unknown command.
    // In "V 1=2" the blank is taken as the variable digit, so "1" in column 3 stands where "=" was
    // expected. "G1" misses its comma in column 3, just past the line.
    const struct {
        const char* name;
        Lines script;
        ScriptStatus status;
        const char* message;
        int line;
        int column;
        Lines written;  // everything before the error, nothing of the failing command
    } kCases[] = {
        // clang-format off
        {"E with a blank before its number", {"E 1", "p"}, ScriptStatus::UnrecognizedCommand,
         "unrecognized command 1 .. Aborting", 1, 3, {}},
        {"blank as the axis of r", {"E1", "r x5"}, ScriptStatus::UnrecognizedCommand,
         "unrecognized command x .. Aborting", 2, 3, {"\tobj[1]^.rotate( , trunc( ));"}},
        {"the animator's C", {"p", "C"}, ScriptStatus::UnrecognizedCommand, "unrecognized command C .. Aborting", 2, 1,
         {"\tobj[0]^.paint;"}},
        {"a tab is no blank", {"\tp"}, ScriptStatus::UnrecognizedCommand, "unrecognized command \t .. Aborting", 1, 1, {}},
        {"G without its first comma", {"p", "G1 2,3"}, ScriptStatus::MissingCharacter, "Error - , expected", 2, 4,
         {"\tobj[0]^.paint;"}},
        {"G without its second comma", {"G1,2;3"}, ScriptStatus::MissingCharacter, "Error - , expected", 1, 5, {}},
        {"V without its equals sign", {">2", "V1 5"}, ScriptStatus::MissingCharacter, "Error - = expected", 2, 4,
         {"\tfor i0 := 1 to trunc( 2) do begin"}},
        {"V whose digit is a blank", {"V 1=2"}, ScriptStatus::MissingCharacter, "Error - = expected", 1, 3, {}},
        {"G whose comma would stand behind the line", {"G1"}, ScriptStatus::MissingCharacter, "Error - , expected", 1,
         3, {}},
        // clang-format on
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const Body body = translate(c.script);
        EXPECT_EQ(body.outcome.status, c.status);
        EXPECT_EQ(body.outcome.message, c.message);
        EXPECT_EQ(body.outcome.line, c.line);
        EXPECT_EQ(body.outcome.column, c.column);
        // lineText holds the whole failing line as written, taken from the script at line - 1.
        EXPECT_EQ(body.outcome.lineText, c.script.at(static_cast<std::size_t>(c.line - 1)));
        EXPECT_EQ(body.lines, c.written);
    }
}

// The Windows head runs to row 183, which is the 194 rows of the empty program less its 11 tail
// rows. The body's paint row follows, and the unrecognized "9" stops generation before any tail is
// written.
TEST(ScriptTranslator, ErrorLeavesTheProgramWithoutItsTail)
{
    GeneratorState state = makeGeneratorState(Flavour::Windows, "demo", "OrPas.pas", {1993, 12, 15, 3});
    LineList source({"p", "9"});
    std::ostringstream out;
    const ScriptOutcome outcome = generateProgram(state, source, out);
    EXPECT_EQ(outcome.status, ScriptStatus::UnrecognizedCommand);
    const Lines lines = splitLines(out.str());
    ASSERT_EQ(lines.size(), 183u + 1);
    EXPECT_EQ(lines.back(), "\tobj[0]^.paint(paintDC);");
}

}  // namespace
}  // namespace orvex::translator
