// Scripts played by orn and the same scripts turned into DOS programs by
// ork, compiled with orfpc and run: the final pictures agree pixel for pixel
// wherever the two readings of the language agree, and differ exactly as the
// translator's reading says where they do not.
#include "support/indexed_png.h"
#include "pascal_tools.h"
#include "script_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using orvex::test::ChildRun;
using orvex::test::IndexedPicture;
using orvex::test::kScriptCases;
using orvex::test::runChild;
using orvex::test::ScriptCase;
using orvex::test::TempDir;

#if defined(ORVEX_ORK_PROGRAM) && defined(ORVEX_ORN_PROGRAM) && defined(ORVEX_EXAMPLES_BUILD)
#define ORVEX_HAVE_TOOLS 1
#endif

#define ORVEX_REQUIRE_TOOLS()                                                                                          \
    do {                                                                                                               \
        ORVEX_REQUIRE_FREE_PASCAL();                                                                                   \
        if (!kHaveTools) GTEST_SKIP() << "ork, orn or the sample objects are not built";                               \
    } while (false)

#ifdef ORVEX_HAVE_TOOLS
constexpr bool kHaveTools = true;
const std::string kOrk = ORVEX_ORK_PROGRAM;
const std::string kOrn = ORVEX_ORN_PROGRAM;
const fs::path kObjects = ORVEX_EXAMPLES_BUILD;
#else
constexpr bool kHaveTools = false;
const std::string kOrk;
const std::string kOrn;
const fs::path kObjects;
#endif

bool isObjectFile(const fs::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".3d2" || extension == ".3ds";
}

// A folder with every sample object, where one script is translated,
// compiled, run and played.
class ScriptFolder {
public:
    ScriptFolder()
    {
        for (const auto& entry : fs::directory_iterator(kObjects)) {
            if (entry.is_regular_file() && isObjectFile(entry.path())) {
                fs::copy_file(entry.path(), m_dir.path() / entry.path().filename());
            }
        }
    }

    /// ork's run on the script, DOS flavour unless asked, into program.pas.
    ChildRun translate(const std::string& script, bool windows = false) const
    {
        orvex::test::writeText(m_dir.file("program.m3d"), script);
        std::vector<std::string> arguments = {kOrk, "program.m3d", "program.pas"};
        if (windows) arguments.push_back("/W+");
        return runChild(arguments, m_dir.path().string());
    }
    std::string file(const std::string& name) const { return m_dir.file(name); }
    std::string path() const { return m_dir.path().string(); }
    ChildRun compile() const { return orvex::test::orfpc(m_dir.path(), "program.pas"); }
    ChildRun runProgram() const
    {
        return runChild({m_dir.file("program")}, m_dir.path().string(),
                        {{"ORVEX_SCREEN", orvex::test::pngSetting(m_dir, "program.png")}});
    }
    IndexedPicture programPicture() const { return orvex::test::readIndexedPng(m_dir.file("program.png")); }

    /// orn's picture of a script; an invalid picture when orn fails.
    IndexedPicture play(const std::string& script, const std::string& name) const
    {
        orvex::test::writeText(m_dir.file(name + ".m3d"), script);
        const ChildRun run = runChild({kOrn, name + ".m3d"}, m_dir.path().string(),
                                      {{"ORVEX_SCREEN", orvex::test::pngSetting(m_dir, name + ".png")}});
        EXPECT_EQ(run.exitCode, 0) << name << ": " << run.output;
        return orvex::test::readIndexedPng(m_dir.file(name + ".png"));
    }

    /// Translates, compiles and runs the script; its picture.
    IndexedPicture programOf(const std::string& script) const
    {
        const ChildRun translated = translate(script);
        EXPECT_EQ(translated.exitCode, 0) << translated.output;
        const ChildRun compiled = compile();
        EXPECT_EQ(compiled.exitCode, 0) << compiled.output << orvex::test::readText(m_dir.file("program.pas"));
        const ChildRun run = runProgram();
        EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
        EXPECT_EQ(run.output, "");
        return programPicture();
    }

private:
    TempDir m_dir;
};

class GeneratedProgram : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(GeneratedProgram, PaintsWhatOrnPaints)
{
    ORVEX_REQUIRE_TOOLS();
    const ScriptCase& c = GetParam();
    const ScriptFolder folder;
    const IndexedPicture program = folder.programOf(c.script);
    ASSERT_TRUE(program.valid());
    EXPECT_GT(program.countNonZero(), 0) << "the program painted nothing";
    const IndexedPicture orn = folder.play(c.ornScript != nullptr ? c.ornScript : c.script, "orn");
    ASSERT_TRUE(orn.valid());
    EXPECT_EQ(orvex::test::differingPixels(program, orn), 0);
    if (c.ornScript != nullptr) {
        // The difference is real: orn's reading of the same text paints another picture.
        EXPECT_GT(orvex::test::differingPixels(program, folder.play(c.script, "same")), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, GeneratedProgram, ::testing::ValuesIn(kScriptCases),
                         [](const ::testing::TestParamInfo<ScriptCase>& info) { return info.param.name; });

TEST(GeneratedProgramErrors, MissingObjectFileStopsWithIoError)
{
    ORVEX_REQUIRE_TOOLS();
    const struct {
        const char* name;
        const char* script;
    } kCases[] = {
        {"simple object file missing", "E1 lnothere P"},
        {"complex object file missing", "E1 Lnothere P"},
        {"extension appended to a name that has one", "E1 lpyr.3d2 P"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const ScriptFolder folder;
        ASSERT_EQ(folder.translate(c.script).exitCode, 0);
        ASSERT_EQ(folder.compile().exitCode, 0);
        const ChildRun run = folder.runProgram();
        EXPECT_EQ(run.output, "\nI/O error #2\n");
        EXPECT_EQ(run.exitCode, 1);
    }
}

// A run-time error ends the program with one readable line on standard
// error and the error's number as its exit code; what was drawn before it is
// still written.
TEST(GeneratedProgramErrors, RunTimeErrorsSayWhatWentWrongInOneLine)
{
    ORVEX_REQUIRE_TOOLS();
    const struct {
        const char* name;
        const char* script;
        int exitCode;
        const char* said;
    } kCases[] = {
        {"whole-number division by zero", "E1 lpyr P V1=0 V2=5%V1", 200, "Run-time error: division by zero\n"},
        {"a loop count too large", "E1 lpyr P V1=1e30 >V1 P <", 201,
         "Run-time error: number out of range (a loop count, or another value that must be a whole number)\n"},
        {"painting a slot never loaded", "E1 lpyr P E5 P", 210,
         "Run-time error: object reference is nil (E5 never loaded)\n"},
        {"turning a slot never loaded", "E1 lpyr P E3 rX 10", 210,
         "Run-time error: object reference is nil (E3 never loaded)\n"},
        {"turning a child of a slot never loaded", "E1 lpyr P E9 R 1 X 10", 210,
         "Run-time error: object reference is nil (E9 never loaded)\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const ScriptFolder folder;
        ASSERT_EQ(folder.translate(c.script).exitCode, 0);
        ASSERT_EQ(folder.compile().exitCode, 0);
        const ChildRun run = folder.runProgram();
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors, c.said);
        EXPECT_GT(folder.programPicture().countNonZero(), 0) << "the pyramid painted first";
    }
}

// A DOS-flavour program starts without the window framework and without SDL
// (the graphics screen loads SDL only when it opens a window); a
// Windows-flavour program loads the framework only to show a window.
TEST(GeneratedProgramLinks, NoWindowFrameworkAndNoSdlAtStart)
{
    ORVEX_REQUIRE_TOOLS();
    const char* const kLdd = "/usr/bin/ldd";
    if (!fs::exists(kLdd)) GTEST_SKIP() << "ldd is not installed";
    for (const bool windows : {false, true}) {
        SCOPED_TRACE(windows ? "Windows flavour" : "DOS flavour");
        const ScriptFolder folder;
        ASSERT_EQ(folder.translate("E1 lpyr P", windows).exitCode, 0);
        ASSERT_EQ(folder.compile().exitCode, 0);
        const ChildRun linked = runChild({kLdd, folder.file("program")}, folder.path());
        ASSERT_EQ(linked.exitCode, 0) << linked.output << linked.errors;
        EXPECT_NE(linked.output.find("liborvexpas.so"), std::string::npos) << linked.output;
        EXPECT_EQ(linked.output.find("libQt"), std::string::npos) << linked.output;
        EXPECT_EQ(linked.output.find("libSDL"), std::string::npos) << linked.output;
    }
}

// The sample scripts carry comments, which the translator would translate:
// they go before the script is handed over, as an author would remove them.
std::string withoutComments(const std::string& script)
{
    std::istringstream lines(script);
    std::string result;
    for (std::string line; std::getline(lines, line);) {
        result += line.substr(0, line.find('\\')) + "\n";
    }
    return result;
}

// Lowers every loop count by one, so that orn runs each body as often as the
// program does. Only literal counts can be lowered.
std::string withLoopsOnceLess(const std::string& script)
{
    static const std::regex kLoop(R"(>\s*(\d+))");
    std::string result;
    auto last = script.cbegin();
    for (std::sregex_iterator it(script.begin(), script.end(), kLoop), end; it != end; ++it) {
        result.append(last, (*it)[0].first);
        result += ">" + std::to_string(std::stoi((*it)[1].str()) - 1);
        last = (*it)[0].second;
    }
    result.append(last, script.cend());
    return result;
}

TEST(GeneratedSamples, EverySampleScriptPaintsWhatOrnPaints)
{
    ORVEX_REQUIRE_TOOLS();
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(ORVEX_EXAMPLES_SOURCE)) {
        if (entry.path().extension() != ".m3d") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string script = withoutComments(orvex::test::readText(entry.path().string()));
        const ScriptFolder folder;
        const IndexedPicture program = folder.programOf(script);
        ASSERT_TRUE(program.valid());
        EXPECT_GT(program.countNonZero(), 0);
        EXPECT_EQ(orvex::test::differingPixels(program, folder.play(withLoopsOnceLess(script), "orn")), 0);
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

}  // namespace
