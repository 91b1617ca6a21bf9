// The in-memory compile: the objects of the samples, the place of each kind
// of error, cut lines, cancelling, and writing the files as orx writes them.
#include "ide/objects/object_compile.h"
#include "ide/objects/object_files.h"

#include "support/child_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace orvex::ide::objects {
namespace {

namespace fs = std::filesystem;

// Reads a sample source from the folder named by ORVEX_EXAMPLES; the compile tests and the
// comparison with orx both start from this text.
std::string sample(const std::string& name) { return test::readText(std::string(ORVEX_EXAMPLES) + "/" + name); }

// Turns each compiled object into one word such as "TABLE complex @28" or "TOP nogen @4": the
// name, " complex" only for complex objects, " nogen" when generate is false, then the line after
// @. One vector comparison then checks the kind, flag, line and order of every object.
std::vector<std::string> listed(const CompiledSource& compiled)
{
    std::vector<std::string> names;
    for (const CompiledObject& object : compiled.objects)
        names.push_back(object.name + (object.kind == ObjectKind::Complex ? " complex" : "") +
                        (object.generate ? "" : " nogen") + " @" + std::to_string(object.line));
    return names;
}

TEST(ObjectCompile, ListsTheObjectsOfEverySample)
{
    const struct {
        const char* source;
        std::vector<std::string> objects;
    } kCases[] = {
        {"cube.3dd", {"CUBE @4"}},
        {"box.3dd", {"BOX @4"}},
        {"pyr.3dd", {"PYR @6"}},
        {"table.3dd", {"TOP nogen @4", "LEG nogen @19", "TABLE complex @28"}},
        {"house.3dd",
         {"WALLS nogen @4", "ROOF nogen @13", "CHIMNEY nogen @19", "DOOR nogen @27", "TREE @37",
          "HOUSE complex @32"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.source);
        const CompiledSource compiled = compileObjectSource(sample(c.source), c.source);
        // gtest evaluates the streamed message only when the expectation fails, which means
        // diagnostics has an entry, so front() is never called on an empty list.
        EXPECT_TRUE(compiled.diagnostics.empty()) << compiled.diagnostics.front().message;
        EXPECT_EQ(listed(compiled), c.objects);
        // Objects marked nogen must carry bytes too, not only the ones that are generated.
        for (const CompiledObject& object : compiled.objects) EXPECT_FALSE(object.bytes.empty()) << object.name;
    }
}

// The first error is compared whole: severity, line, column and message. Columns count from 1 and
// stand just behind the offending word. In "  POINT 2 1 x 0 +" the x is column 13, so the caret is
// at 14. "SIMPLEOBJECT A" is 14 characters long, so its error is at 15: without a +, the POINT on
// the next line is not read and the object has 0 lines.
TEST(ObjectCompile, ErrorsStandAtTheirLineAndColumn)
{
    const struct {
        const char* name;
        const char* text;
        SourceDiagnostic error;
    } kCases[] = {
        {"a bad number: the caret behind the word",
         "SIMPLEOBJECT A +\n  POINT 1 0 0 0 +\n  POINT 2 1 x 0 +\n  LINE 1 2\n",
         {Severity::Error, 3, 14, "3D point Y value expected, Aborting"}},
        {"an unknown statement", "* first\nXYZ 1 2\n", {Severity::Error, 2, 4, "XYZ is not a valid command"}},
        {"clauses without their +", "SIMPLEOBJECT A\n  POINT 1 0 0 0\n",
         {Severity::Error, 1, 15, "0 lines in object, Aborting.."}},
        {"a missing child, which orx refuses to write: at its object's statement",
         "SIMPLEOBJECT A POINT 1 0 0 0 LINE 1 1\n\nCOMPLEXOBJECT B CHILD A CHILD Q\n",
         {Severity::Error, 3, 1, "Child Q not found for B"}},
        {"a point index out of range",
         "SIMPLEOBJECT A POINT 1 0 0 0 POINT 3 1 1 1 LINE 1 2\n",
         {Severity::Error, 1, 1, "POINT 3 of A is outside 1..2"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const CompiledSource compiled = compileObjectSource(c.text);
        // firstError() is dereferenced on the next line, so the case must stop here if there is no
        // error.
        ASSERT_TRUE(compiled.hasErrors());
        EXPECT_EQ(*compiled.firstError(), c.error);
    }
}

// Only two points are declared, so index 5 is out of range. Because the object is NOGEN, the
// problem is stored on the object and is not an error. The same fault in a generated object is an
// error at column 1, as in the last case above.
TEST(ObjectCompile, ANogenObjectThatCannotBeWrittenIsNoErrorUntilUsed)
{
    const CompiledSource compiled = compileObjectSource("SIMPLEOBJECT A NOGEN POINT 1 0 0 0 POINT 5 1 1 1 LINE 1 2\n");
    EXPECT_FALSE(compiled.hasErrors());
    ASSERT_EQ(compiled.objects.size(), 1u);
    EXPECT_EQ(compiled.objects[0].problem, "POINT 5 of A is outside 1..2");
}

/// One simple object A of points points on a line and lines lines between neighbours.
std::string objectOf(int points, int lines)
{
    std::string text = "SIMPLEOBJECT A +\n";
    // Point p lies at x = p, so every point is distinct.
    for (int p = 1; p <= points; ++p) text += " POINT " + std::to_string(p) + " " + std::to_string(p) + " 0 0 +\n";
    for (int l = 1; l <= lines; ++l) text += " LINE " + std::to_string((l - 1) % points + 1) + " " + std::to_string(l % points + 1) + " +\n";
    // The trailing + on the last clause carries the statement on to END-OBJECT.
    return text + "END-OBJECT\n";
}

TEST(ObjectCompile, TheLimitsOfAnObjectFile)
{
    const struct {
        const char* name;
        int points;
        int lines;
        const char* error;
    } kCases[] = {
        {"255 points and 255 lines fit", 255, 255, ""},
        {"one point more does not", 256, 1, "A has 256 points, at most 255 are allowed"},
        {"one line more does not", 2, 256, "A has 256 lines, at most 255 are allowed"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const CompiledSource compiled = compileObjectSource(objectOf(c.points, c.lines));
        // A clean compile is compared as "", the value that marks the first case.
        EXPECT_EQ(compiled.hasErrors() ? compiled.firstError()->message : "", c.error);
        ASSERT_EQ(compiled.objects.size(), 1u);
        // A written object takes six bytes times (2 + 3 per point + 2 per line). For 255 points
        // and 255 lines that is 6 × 1277 = 7662 bytes. An object over either limit is still listed
        // but has no bytes.
        EXPECT_EQ(compiled.objects[0].bytes.size(), c.error[0] ? 0u : 6u * (2 + 3 * c.points + 2 * c.lines));
    }
}

TEST(ObjectCompile, LinesAreReadAsFromTheFile)
{
    // CR LF ends lines as LF does; a line beyond 255 characters is cut and warned of.
    const std::string longLine = "* " + std::string(300, 'x');
    const std::string text = "SIMPLEOBJECT A +\r\n POINT 1 0 0 0 LINE 1 1\r\n" + longLine + "\n";
    const CompiledSource compiled = compileObjectSource(text, "long.3dd");
    EXPECT_FALSE(compiled.hasErrors());
    ASSERT_EQ(compiled.diagnostics.size(), 1u);
    EXPECT_EQ(compiled.diagnostics[0].severity, Severity::Warning);
    EXPECT_EQ(compiled.diagnostics[0].line, 3);
    // The warning names the source given to the compile.
    EXPECT_NE(compiled.diagnostics[0].message.find("long.3dd"), std::string::npos);

    std::vector<int> cut;
    // This gives "a", "b", "" and the cut line. The CR is dropped, the empty line is kept, and cut
    // holds the 1-based number of each line that was shortened.
    const std::vector<std::string> lines = sourceLinesOf("a\r\nb\n\n" + longLine, &cut);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "a");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3].size(), 255u);
    EXPECT_EQ(cut, std::vector<int>{4});
}

TEST(ObjectCompile, AStopRequestEndsTheCompile)
{
    // The stop flag is set before the call, so the compile must give up without producing any
    // object.
    std::atomic<bool> stop{true};
    const CompiledSource compiled = compileObjectSource(sample("house.3dd"), "house.3dd", &stop);
    EXPECT_TRUE(compiled.cancelled);
    EXPECT_TRUE(compiled.objects.empty());
}

// Maps each file name in the folder, not its subfolders, to its contents, so equal maps mean the
// same names with the same bytes.
std::map<std::string, std::string> filesIn(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = test::readText(entry.path().string());
    return files;
}

TEST(ObjectFiles, CompileObjectsWritesWhatOrxWritesForEverySample)
{
    for (const char* name : {"cube.3dd", "box.3dd", "pyr.3dd", "table.3dd", "house.3dd"}) {
        SCOPED_TRACE(name);
        test::TempDir byOrx;
        test::TempDir byIde;
        const std::string text = sample(name);
        // Both folders start with the same source: orx runs in one, and compileObjectFiles writes
        // into the other.
        std::ofstream(byOrx.file(name), std::ios::binary) << text;
        std::ofstream(byIde.file(name), std::ios::binary) << text;
        const test::ChildRun orx = test::ChildProcess({ORX_PROGRAM, name}, byOrx.path().string()).finish();
        ASSERT_EQ(orx.exitCode, 0) << orx.output;

        const CompileReport report = compileObjectFiles(text, byIde.file(name));
        EXPECT_EQ(report.exitCode, 0);
        EXPECT_EQ(report.text, orx.output);
        EXPECT_EQ(filesIn(byIde.path()), filesIn(byOrx.path()));
        for (const std::string& path : report.written) EXPECT_TRUE(fs::exists(path)) << path;
        // The folder holds the source plus every written file, so written has exactly one entry
        // fewer than the folder.
        EXPECT_EQ(report.written.size() + 1, filesIn(byIde.path()).size());
    }
}

TEST(ObjectFiles, AFailedCompileReportsAsOrxAndKeepsTheOldFiles)
{
    const struct {
        const char* name;
        const char* text;
        int exitCode;
    } kCases[] = {
        {"a parse error", "SIMPLEOBJECT CUBE +\n POINT 1 0 0 q\n", 255},
        {"a missing child", "SIMPLEOBJECT A POINT 1 0 0 0 LINE 1 1\nCOMPLEXOBJECT CUBE CHILD Q\n", 254},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        test::TempDir byOrx;
        test::TempDir byIde;
        // Both folders get the bad source and old CUBE files, so a failing compile can be seen to
        // leave them alone in both.
        for (const test::TempDir* folder : {&byOrx, &byIde}) {
            std::ofstream(folder->file("bad.3dd"), std::ios::binary) << c.text;
            std::ofstream(folder->file("CUBE.3d2"), std::ios::binary) << "old";
            std::ofstream(folder->file("CUBE.3ds"), std::ios::binary) << "old";
        }
        const test::ChildRun orx = test::ChildProcess({ORX_PROGRAM, "bad.3dd"}, byOrx.path().string()).finish();
        const CompileReport report = compileObjectFiles(c.text, byIde.file("bad.3dd"));
        // A parse error exits with 255 and a missing child with 254, and the IDE must give the
        // same codes as orx.
        EXPECT_EQ(orx.exitCode, c.exitCode);
        EXPECT_EQ(report.exitCode, c.exitCode);
        EXPECT_EQ(report.text, orx.output);
        EXPECT_TRUE(report.written.empty());
        EXPECT_EQ(filesIn(byIde.path()), filesIn(byOrx.path()));
        // Equality with orx's folder alone would not show that the old file survived, so its
        // contents are checked directly.
        EXPECT_EQ(test::readText(byIde.file("CUBE.3ds")), "old");
    }
}

}  // namespace
}  // namespace orvex::ide::objects
