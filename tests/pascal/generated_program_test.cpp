// Scripts played by orn and the same scripts turned into DOS programs by
// ork, compiled with orfpc and run: the final pictures agree pixel for pixel
// wherever the two readings of the language agree, and differ exactly as the
// translator's reading says where they do not.
#include "support/indexed_png.h"
#include "pascal_tools.h"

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
using orvex::test::runChild;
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

    /// ork's run on the script, DOS flavour, into program.pas.
    ChildRun translate(const std::string& script) const
    {
        orvex::test::writeText(m_dir.file("program.m3d"), script);
        return runChild({kOrk, "program.m3d", "program.pas"}, m_dir.path().string());
    }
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

// Scripts in the compact form, where operands of words, switches and axes
// follow their command letter directly. ornScript, when given, is the script
// whose picture orn must paint for the program's picture: the documented
// difference made explicit.
struct ScriptCase {
    const char* name;
    const char* script;
    const char* ornScript = nullptr;
};

const ScriptCase kScriptCases[] = {
    // The readings agree.
    {"simple_object_in_the_start_colour", "E1 lpyr P"},
    {"move_along_each_axis", "E1 lpyr mX 100 mY -50 mZ 30 #12 P"},
    {"rotate_about_each_axis", "E1 lpyr rX 30 rY 45 rZ -60 #10 P"},
    {"scale_along_each_axis", "E1 lpyr sX 1.5 sY 0.5 sZ 2 #9 P"},
    {"goto_and_back_to_the_origin", "E1 lpyr G 100,-200,50 #14 P Z #13 P"},
    {"lower_case_letters", "e2 lpyr v1=40 g v1,-v1,0 o1 #12 p z o0 b p w p"},
    {"white_erase_and_numbered_colours", "E1 lpyr W P #4 rZ 20 P B P rZ 20 W P"},
    {"perspective_on_and_off", "E1 lbox O1 rY 30 #11 P O0 mX 200 #10 P"},
    {"several_slots", "E1 lpyr E2 lbox E1 mX -200 E2 mX 200 rX 20 E1 #12 P E2 #11 P E1 #3 P"},
    {"complex_object_and_its_children", "E1 Ltable rX 15 M1 Y 40 R2 Z 30 S3 Y 1.5 #13 P"},
    {"variables_and_arithmetic", "V1=3 V2=V1*2+1 E1 lpyr mX V2*10 mY -(V1+1)*20 mZ 2^3*10 rY 10%4 #V1+4 P"},
    {"loop_whose_extra_pass_changes_nothing", "E1 lpyr #5 >3 P <"},
    // The program runs a loop n times, orn n + 1 times.
    {"loop_runs_once_less", "E1 lpyr >3 V1=V1+1 #V1 P rZ 20 <", "E1 lpyr >2 V1=V1+1 #V1 P rZ 20 <"},
    {"nested_loops_each_once_less", "E1 lpyr >2 >1 V1=V1+1 #V1 P rZ 15 < mX 80 < #15 P",
     "E1 lpyr >1 >0 V1=V1+1 #V1 P rZ 15 < mX 80 < #15 P"},
    // G and r truncate in the program.
    {"goto_truncates", "E1 lpyr G 100.9,-50.9,30.7 #12 P", "E1 lpyr G 100,-50,30 #12 P"},
    {"rotate_truncates", "E1 lpyr rZ 30.9 rX -20.5 #10 P", "E1 lpyr rZ 30 rX -20 #10 P"},
    // E truncates in the program and rounds in orn.
    {"element_truncates", "E1 lpyr E2 lbox E1.6 mX 150 #12 P", "E1 lpyr E2 lbox E1 mX 150 #12 P"},
    // O switches perspective on for any number but 0 in the program.
    {"any_number_switches_perspective_on", "E1 lbox O2 rY 30 #11 P", "E1 lbox O1 rY 30 #11 P"},
    // A backslash is passed over in the program; orn ends the line there.
    {"text_behind_a_backslash_is_translated", "E1 lpyr \\ #12 P", "E1 lpyr #12 P"},
};

// Names the case in test listings instead of its bytes.
void PrintTo(const ScriptCase& c, std::ostream* out) { *out << c.name; }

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
