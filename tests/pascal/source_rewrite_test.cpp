// orfpc's rewrite of a program's source: what Free Pascal does not accept
// is turned into what it does, in place, and nothing else changes.
#include "source_rewrite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using orvex::pascal::rewritePascalSource;
using orvex::pascal::SourceRewrite;

// Reads the file as raw bytes so that carriage returns survive; the DOS test below finds the rtObj
// line by its "\r\n" ending.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits on newlines and drops one trailing carriage return per line, so CRLF and LF texts give
// the same lines; a last line without a newline still counts, and empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.ends_with('\r')) line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Sorting makes the run order, and so the SCOPED_TRACE names in failures, independent of the order
// the directory iterator returns.
std::vector<fs::path> goldenPrograms(const std::string& suffix)
{
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(ORVEX_TRANSLATOR_GOLDEN)) {
        if (entry.path().filename().string().ends_with(suffix)) paths.push_back(entry.path());
    }
    std::ranges::sort(paths);
    return paths;
}

// The object slots as ork declares them and as the compiler reads them: the
// type is padded to its old length, so the line keeps its columns.
constexpr const char* kSlotsDeclaration = "\tobj\t: array [ 1 .. 9 ] of baseObjectPtr;";
// The padding makes the type as long as the array type it replaces, so the semicolon stays in its
// column; in the compact case below, "array[1..9]of BaseObjectPtr" and "orvObjectSlots" plus 13
// blanks are both 27 characters.
constexpr const char* kSlotsNamed = "\tobj\t: orvObjectSlots                   ;";
// The uses-list line of generated programs; the rewrite appends rtSlots to it, giving
// kRtObjAndSlots.
constexpr const char* kRtObjUse = "\t,rtObj";
constexpr const char* kRtObjAndSlots = "\t,rtObj, rtSlots";

// Searching again from one past each match counts overlapping occurrences too.
std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Every generated Windows program: the three numbered methods become plain
// virtual ones on the lines and columns they had, the window type gets one
// dispatcher that calls them by their numbers, the resource directive is a
// comment, and every other line is as ork wrote it.
TEST(SourceRewrite, GeneratedWindowsProgramsKeepTheirLines)
{
    const std::vector<fs::path> programs = goldenPrograms(".win.pas");
    ASSERT_FALSE(programs.empty());
    for (const fs::path& path : programs) {
        SCOPED_TRACE(path.filename().string());
        const std::string source = readFile(path);
        const SourceRewrite rewrite = rewritePascalSource(source);
        ASSERT_EQ(rewrite.error, "");
        EXPECT_TRUE(rewrite.windowsFlavour);
        const std::vector<std::string> before = linesOf(source);
        const std::vector<std::string> after = linesOf(rewrite.text);
        // The line counts must match so that line i of the source pairs with line i of the
        // rewrite; the dispatcher is added inside existing lines, not as lines of its own.
        ASSERT_EQ(after.size(), before.size());
        int numbered = 0;
        int dispatchBodies = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            const std::string& was = before[i];
            const std::string& is = after[i];
            // On a numbered method line the text before cm_first stays, the number expression up
            // to the semicolon becomes blanks of the same width, and the semicolon keeps its
            // column; anything after it (the joined orvDispatch declaration) is not checked here.
            if (was.find("virtual cm_first + ") != std::string::npos) {
                ++numbered;
                const std::size_t index = was.find("cm_first");
                const std::size_t semicolon = was.find(';', index);
                EXPECT_EQ(is.substr(0, index), was.substr(0, index));
                EXPECT_EQ(is.substr(index, semicolon - index), std::string(semicolon - index, ' '));
                EXPECT_EQ(is[semicolon], ';');
            } else if (was == "{$R ORVEX.RES}") {
                EXPECT_EQ(is, "{ R ORVEX.RES}");
            } else if (was == kSlotsDeclaration || was == kRtObjUse) {
                EXPECT_EQ(is, was == kSlotsDeclaration ? kSlotsNamed : kRtObjAndSlots);
            } else if (is != was) {
                // The first method implementation of the window type receives the dispatcher.
                ++dispatchBodies;
                // Any other changed line must be the original line with text put in front of it;
                // this is an ASSERT because the checks that follow assume that shape.
                ASSERT_TRUE(is.ends_with(was)) << is;
                EXPECT_TRUE(is.starts_with("procedure ")) << is;
                for (const char* call : {"cm_first + cm_quit : cmQuit(msg);", "cm_first + cm_about : cmAbout(msg);",
                                         "cm_first + cm_reDraw : cmReDraw(msg);"}) {
                    EXPECT_NE(is.find(call), std::string::npos) << call;
                }
                EXPECT_NE(is.find("else inherited orvDispatch(id, msg);"), std::string::npos);
            }
        }
        // Each golden Windows program has exactly the three numbered methods quit, about and
        // reDraw, and one window type, so one dispatcher.
        EXPECT_EQ(numbered, 3);
        EXPECT_EQ(dispatchBodies, 1);
        // The declaration joins the last numbered method's line.
        EXPECT_EQ(occurrences(rewrite.text, "procedure orvDispatch(id : longint; var msg : TMessage); virtual;"), 1U);
        EXPECT_EQ(rewrite.dispatchers.size(), 1U);
        EXPECT_TRUE(rewrite.namedSlots);
    }
}

// A DOS program changes in its object slots only, on the same two lines.
TEST(SourceRewrite, DosProgramsChangeOnlyTheirSlots)
{
    const std::vector<fs::path> programs = goldenPrograms(".dos.pas");
    ASSERT_FALSE(programs.empty());
    for (const fs::path& path : programs) {
        SCOPED_TRACE(path.filename().string());
        const std::string source = readFile(path);
        const SourceRewrite rewrite = rewritePascalSource(source);
        EXPECT_EQ(rewrite.error, "");
        EXPECT_FALSE(rewrite.windowsFlavour);
        EXPECT_TRUE(rewrite.namedSlots);
        std::string expected = source;
        // The expected text replaces only the first occurrence of each line, so the rewrite must
        // leave any later text that looks alike untouched.
        expected.replace(expected.find(kSlotsDeclaration), std::strlen(kSlotsDeclaration), kSlotsNamed);
        // Anchoring on "\r\n" matches the whole uses line rather than a longer unit name that
        // starts with rtObj, and replacing only the rtObj part keeps the CRLF ending.
        expected.replace(expected.find(std::string(kRtObjUse) + "\r\n"), std::strlen(kRtObjUse), kRtObjAndSlots);
        EXPECT_EQ(rewrite.text, expected);
    }
}

// A window type with numbered methods, and the bodies that follow it.
std::string windowProgram(const std::string& declarations, const std::string& more = "")
{
    // The type's methods cmA and cmB have bodies after the declaration, so a rewrite of numbered
    // declarations would have an implementation to put the dispatcher in front of.
    return "program p;\nuses oWindows, winTypes;\ntype\n  TMy = object(TWindow)\n" + declarations + "  end;\n" + more +
           "procedure TMy.cmA; begin end;\nprocedure TMy.cmB; begin end;\nbegin\nend.\n";
}

TEST(SourceRewrite, TouchesOnlyWhatItMust)
{
    // Each case states its input and, when the rewrite changes it, the exact expected text.
    const struct {
        const char* name;
        std::string source;
        std::string expected;  ///< the rewritten text; empty: unchanged
    } kCases[] = {
        {"directive in another letter case, name quoted", "program p;\n{$r 'orvex.res'}\nbegin\nend.\n",
         "program p;\n{ r 'orvex.res'}\nbegin\nend.\n"},
        {"long form of the directive", "{$RESOURCE ORVEX.RES}\n", "{ RESOURCE ORVEX.RES}\n"},
        {"range check switch", "{$R+}{$R-}\n", ""},
        {"another resource file", "{$R OTHER.RES}\n", ""},
        {"numbered method in comments and strings",
         "{ procedure x(var m : TMessage); virtual cm_first + 1; }\n(* virtual 3; *)\n// virtual 4;\n"
         "const s = 'virtual 5;';\n",
         ""},
        {"plain virtual methods", windowProgram("    procedure cmA; virtual;\n    procedure cmB; virtual;\n"), ""},
        {"slots in other spacing and letter case", "uses crt, RTOBJ;\nvar OBJ:array[1..9]of BaseObjectPtr;\n",
         "uses crt, RTOBJ, rtSlots;\nvar OBJ:orvObjectSlots             ;\n"},
        {"slots without rtObj", "uses crt;\nvar obj : array [ 1 .. 9 ] of baseObjectPtr;\n", ""},
        {"slots that use rtSlots already", "uses rtObj, rtSlots;\nvar obj : array [ 1 .. 9 ] of baseObjectPtr;\n",
         ""},
        {"slots over two lines", "uses rtObj;\nvar obj : array\n [ 1 .. 9 ] of baseObjectPtr;\n", ""},
        {"another array", "uses rtObj;\nvar obj : array [ 0 .. 9 ] of baseObjectPtr;\n", ""},
        {"another name", "uses rtObj;\nvar objs : array [ 1 .. 9 ] of baseObjectPtr;\n", ""},
        {"slots read through their objects, cast and assigned",
         "uses rtObj;\nvar obj : array [ 1 .. 9 ] of baseObjectPtr;\nbegin obj[1] := nil; obj[1]^.paint; "
         "complexObjPtr(obj[2])^.rotateChild(1, x, 5); end.\n",
         "uses rtObj, rtSlots;\nvar obj : orvObjectSlots                   ;\nbegin obj[1] := nil; obj[1]^.paint; "
         "complexObjPtr(obj[2])^.rotateChild(1, x, 5); end.\n"},
        // An empty slot is no error here: these programs keep the array.
        {"a slot compared with nil",
         "uses rtObj;\nvar obj : array [ 1 .. 9 ] of baseObjectPtr;\nbegin if obj[2] <> nil then obj[2]^.paint; end.\n",
         ""},
        {"a slot disposed of",
         "uses rtObj;\nvar obj : array [ 1 .. 9 ] of baseObjectPtr;\nbegin dispose(obj[1], done); end.\n", ""},
    };
    // No case is an error: text the rewrite does not recognise is left as it is, not refused.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const SourceRewrite rewrite = rewritePascalSource(c.source);
        EXPECT_EQ(rewrite.error, "");
        EXPECT_EQ(rewrite.text, c.expected.empty() ? c.source : c.expected);
    }
}

TEST(SourceRewrite, DispatchesEveryNumberedMethodOfEachType)
{
    // Two types, the second derived from the first; the record field's own "end;" must not close
    // TFirst early, and TSecond's number is split over two lines.
    const std::string source =
        "program p;\nuses oWindows, winTypes;\ntype\n"
        "  TFirst = object(TWindow)\n    r : record a, b : integer; end;\n"
        "    procedure cmA(var Msg : TMessage); virtual cm_First + 7;\n  end;\n"
        "  TSecond = object(TFirst)\n    procedure cmB(var Msg : TMessage); virtual cm_first+\n      8;\n"
        "    procedure other; virtual;\n  end;\n"
        "procedure TFirst.cmA; begin end;\nprocedure TSecond.other; begin end;\nprocedure TSecond.cmB; begin end;\n"
        "begin\nend.\n";
    const SourceRewrite rewrite = rewritePascalSource(source);
    ASSERT_EQ(rewrite.error, "");
    // Dispatchers are listed in the order the types are declared.
    EXPECT_EQ(rewrite.dispatchers, (std::vector<std::string>{"TFirst", "TSecond"}));
    EXPECT_EQ(linesOf(rewrite.text).size(), linesOf(source).size());
    // TFirst's dispatcher goes in front of TFirst.cmA, its first implementation, and the case
    // label keeps the letter case written in the declaration.
    EXPECT_NE(rewrite.text.find("procedure TFirst.orvDispatch(id : longint; var msg : TMessage); begin case id of "
                                "cm_First + 7 : cmA(msg); else inherited orvDispatch(id, msg); end; end; "
                                "procedure TFirst.cmA;"),
              std::string::npos)
        << rewrite.text;
    // A number written over two lines keeps both lines.
    EXPECT_NE(rewrite.text.find("virtual          \n       ; procedure orvDispatch"), std::string::npos)
        << rewrite.text;
    // The split number is joined onto one line in the case label, as "cm_first + 8".
    EXPECT_NE(rewrite.text.find("cm_first + 8 : cmB(msg);"), std::string::npos) << rewrite.text;
    // TSecond's dispatcher goes in front of TSecond.other, the type's first implementation,
    // although that method is not numbered itself.
    EXPECT_NE(rewrite.text.find("end; procedure TSecond.other;"), std::string::npos) << rewrite.text;
}

// Without any implementation of the type there is no place to put the dispatcher, so the rewrite
// reports the type by name instead of producing text.
TEST(SourceRewrite, RefusesNumberedMethodsWithoutImplementations)
{
    const std::string source = "program p;\nuses oWindows;\ntype\n  TMy = object(TWindow)\n"
                               "    procedure cmA(var Msg : TMessage); virtual cm_first + 1;\n  end;\nbegin\nend.\n";
    const SourceRewrite rewrite = rewritePascalSource(source);
    EXPECT_EQ(rewrite.error, "TMy has numbered methods, but none of its methods is implemented in the program");
}

}  // namespace
