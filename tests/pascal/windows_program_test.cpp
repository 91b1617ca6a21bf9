// Scripts turned into Windows-flavour programs by ork, compiled with orfpc
// and run on the offscreen window: the window's picture equals, pixel for
// pixel, what the interpreter draws for the same script through a pen
// device context of the same size, wherever the two readings of the
// language agree; the menu's commands reach the program; and programs that
// go astray end with a message that says why.
#include "pascal_tools.h"
#include "rgb_png.h"
#include "script_cases.h"
#include "support/file_size_limit.h"

#include "macro/interpreter.h"
#include "orvex/project3.h"
#include "orvex/win/win_canvas.h"
#include "platform/gdi/device_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using orvex::test::ChildRun;
using orvex::test::RgbPicture;
using orvex::test::runChild;
using orvex::test::ScriptCase;
using orvex::test::TempDir;

#if defined(ORVEX_ORK_PROGRAM) && defined(ORVEX_EXAMPLES_BUILD)
constexpr bool kHaveTools = true;
const std::string kOrk = ORVEX_ORK_PROGRAM;
const fs::path kObjects = ORVEX_EXAMPLES_BUILD;
#else
constexpr bool kHaveTools = false;
const std::string kOrk;
const fs::path kObjects;
#endif

#define ORVEX_REQUIRE_TOOLS()                                                                                          \
    do {                                                                                                               \
        ORVEX_REQUIRE_FREE_PASCAL();                                                                                   \
        if (!kHaveTools) GTEST_SKIP() << "ork or the sample objects are not built";                                    \
    } while (false)

// The outer size of a window created without one.
constexpr int kWindowSide = 300;

// The interpreter's host as a window program is: it draws through a pen
// device context, numbered colours through the colour table, W and B with
// the stock pens, and C clears nothing.
class WindowHost : public orvex::macro::ScriptHost {
public:
    WindowHost(const std::string& script, orvex::gdi::DeviceContext& dc) : m_dc(dc)
    {
        std::istringstream lines(script);
        for (std::string line; std::getline(lines, line);) m_lines.push_back(line);
    }
    ~WindowHost() override { release(); }

    int numLines() override { return static_cast<int>(m_lines.size()); }
    std::string getLine(int lineNumber) override { return m_lines.at(static_cast<std::size_t>(lineNumber - 1)); }
    void setColor(int colour) override { choose(orvex::win::createColourPen(m_dc, colour)); }
    void setForeground() override { choose(m_dc.stockPen(orvex::gdi::StockPen::Black)); }
    void setBackground() override { choose(m_dc.stockPen(orvex::gdi::StockPen::White)); }
    void clearScreen() override {}
    void paintObject(orvex::baseObject& object) override { orvex::win::paint(object, m_dc); }
    orvex::macro::ErrorResponse reportError(const orvex::macro::ScriptError& error) override
    {
        ADD_FAILURE() << "the interpreter found an error: " << error.message;
        return orvex::macro::ErrorResponse::EndRun;
    }
    void endOfRun(const orvex::macro::RunOutcome&) override {}

private:
    void choose(orvex::gdi::PenHandle pen)
    {
        m_dc.selectPen(pen);
        release();
        m_made = pen;
    }
    void release()
    {
        if (m_made != orvex::gdi::kNoPen && m_made != m_dc.selectedPen()) m_dc.deletePen(m_made);
        m_made = orvex::gdi::kNoPen;
    }

    orvex::gdi::DeviceContext& m_dc;
    std::vector<std::string> m_lines;
    orvex::gdi::PenHandle m_made = orvex::gdi::kNoPen;
};

// A folder with every sample object, where one script is translated to the
// Windows flavour, compiled, run, and read by the interpreter.
class WindowFolder {
public:
    WindowFolder()
    {
        for (const auto& entry : fs::directory_iterator(kObjects)) {
            std::string extension = entry.path().extension().string();
            std::ranges::transform(extension, extension.begin(),
                                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (entry.is_regular_file() && (extension == ".3d2" || extension == ".3ds"))
                fs::copy_file(entry.path(), m_dir.path() / entry.path().filename());
        }
    }

    ChildRun translate(const std::string& script) const
    {
        orvex::test::writeText(m_dir.file("program.m3d"), script);
        return runChild({kOrk, "program.m3d", "program.pas", "/W+"}, m_dir.path().string());
    }
    ChildRun compile() const { return orvex::test::orfpc(m_dir.path(), "program.pas"); }
    /// Runs the program on the folder's picture; settings come after, and may unset it.
    ChildRun run(const std::vector<orvex::test::EnvironmentSetting>& settings = {}) const
    {
        std::vector<orvex::test::EnvironmentSetting> environment = {
            {"ORVEX_SCREEN", orvex::test::pngSetting(m_dir, "program.png")},
            {"ORVEX_PAINTS", std::nullopt},
            {"ORVEX_COMMANDS", std::nullopt}};
        environment.insert(environment.end(), settings.begin(), settings.end());
        return runChild({m_dir.file("program")}, m_dir.path().string(), environment);
    }
    RgbPicture picture() const { return orvex::test::readRgbPng(m_dir.file("program.png")); }
    std::string file(const std::string& name) const { return m_dir.file(name); }

    /// Translates and compiles the script; false (after reporting) when either fails.
    bool build(const std::string& script) const
    {
        const ChildRun translated = translate(script);
        EXPECT_EQ(translated.exitCode, 0) << translated.output;
        const ChildRun compiled = compile();
        EXPECT_EQ(compiled.exitCode, 0) << compiled.output << orvex::test::readText(m_dir.file("program.pas"));
        return translated.exitCode == 0 && compiled.exitCode == 0;
    }

    /// The window's picture of the script after one paint.
    RgbPicture programOf(const std::string& script) const
    {
        if (!build(script)) return {};
        const ChildRun run = this->run();
        EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
        EXPECT_EQ(run.output, "");
        return picture();
    }

    /// What the interpreter draws for the script in a window of the program's size.
    RgbPicture interpreted(const std::string& script) const
    {
        orvex::gdi::RgbImage image(kWindowSide, kWindowSide);
        orvex::gdi::DeviceContext dc(image);
        orvex::resetProjectionSettings();
        orvex::projectionSettings().maxX = kWindowSide;
        orvex::projectionSettings().maxY = kWindowSide;
        orvex::projectionSettings().maxColor = 15;
        const fs::path was = fs::current_path();
        fs::current_path(m_dir.path());  // the interpreter loads objects from the current folder
        {
            WindowHost host(script, dc);
            orvex::macro::runScript(host);
        }
        fs::current_path(was);
        RgbPicture picture{image.width(), image.height(), {}};
        for (const orvex::gdi::Rgb& pixel : image.pixels())
            picture.bytes.insert(picture.bytes.end(), {pixel.red, pixel.green, pixel.blue});
        return picture;
    }

private:
    TempDir m_dir;
};

class WindowsProgram : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(WindowsProgram, PaintsWhatTheInterpreterPaints)
{
    ORVEX_REQUIRE_TOOLS();
    const ScriptCase& c = GetParam();
    const WindowFolder folder;
    const RgbPicture program = folder.programOf(c.script);
    ASSERT_TRUE(program.valid());
    EXPECT_EQ(program.width, kWindowSide);
    EXPECT_EQ(program.height, kWindowSide);
    EXPECT_GT(program.countNotWhite(), 0) << "the program painted nothing";
    EXPECT_EQ(
        orvex::test::differingPixels(program, folder.interpreted(c.ornScript != nullptr ? c.ornScript : c.script)), 0);
    if (c.ornScript != nullptr) {
        // The difference is real: the interpreter's reading of the same text paints another picture.
        EXPECT_GT(orvex::test::differingPixels(program, folder.interpreted(c.script)), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, WindowsProgram, ::testing::ValuesIn(orvex::test::kScriptCases),
                         [](const ::testing::TestParamInfo<ScriptCase>& info) { return info.param.name; });

std::string withoutComments(const std::string& script)
{
    std::istringstream lines(script);
    std::string result;
    for (std::string line; std::getline(lines, line);) result += line.substr(0, line.find('\\')) + "\n";
    return result;
}

// Lowers every literal loop count by one, so that the interpreter runs each
// body as often as the program does.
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

std::set<std::string> filesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// A colour operand that is not a plain number is real in the program.
TEST(WindowsSamples, EverySampleScriptPaintsWhatTheInterpreterPaints)
{
    ORVEX_REQUIRE_TOOLS();
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(ORVEX_EXAMPLES_SOURCE)) {
        if (entry.path().extension() != ".m3d") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string script = withoutComments(orvex::test::readText(entry.path().string()));
        const WindowFolder folder;
        const RgbPicture program = folder.programOf(script);
        ASSERT_TRUE(program.valid());
        EXPECT_GT(program.countNotWhite(), 0);
        EXPECT_EQ(orvex::test::differingPixels(program, folder.interpreted(withLoopsOnceLess(script))), 0);
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

// The variables keep their values from one paint to the next, so every
// paint of this script moves the pyramid further: the picture tells how
// many paints there were, and that each started on a cleared window.
const char* const kCountingScript = "V1=V1+1 E1 lpyr mX V1*60 #12 P";

std::string paintNumber(int n) { return "V1=" + std::to_string(n) + " E1 lpyr mX V1*60 #12 P"; }

TEST(WindowsProgramMenu, ReDrawRepaintsAboutShowsAndExitEnds)
{
    ORVEX_REQUIRE_TOOLS();
    const WindowFolder folder;
    ASSERT_TRUE(folder.build(kCountingScript));
    const struct {
        const char* commands;
        const char* paints;
        int paintsSeen;
    } kCases[] = {
        {"", nullptr, 1},    {"102", nullptr, 2},     {"102,102,101", nullptr, 3},
        {"101", nullptr, 1}, {"103,102", nullptr, 1}, {"102,103,102", nullptr, 2},
        {"102", "3", 4},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string("commands ") + c.commands);
        std::vector<orvex::test::EnvironmentSetting> settings = {{"ORVEX_COMMANDS", c.commands}};
        if (c.paints != nullptr) settings.emplace_back("ORVEX_PAINTS", c.paints);
        const ChildRun run = folder.run(settings);
        EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(orvex::test::differingPixels(folder.picture(), folder.interpreted(paintNumber(c.paintsSeen))), 0);
    }
}

TEST(WindowsProgramErrors, EndWithAMessageThatSaysWhy)
{
    ORVEX_REQUIRE_TOOLS();
    const std::string kLoadError = "Alert: Error occured during object load\n";
    std::string nineFailedLoads;
    for (int slot = 1; slot <= 9; ++slot) nineFailedLoads += "E" + std::to_string(slot) + " lnothere ";
    const struct {
        std::string name;
        std::string script;
        bool picture;  ///< false: ORVEX_SCREEN unset
        int exitCode;
        std::string output;
        std::string errors;
    } kCases[] = {
        // One error box for every object that does not load, then the
        // window closes and the program ends; nothing touches the objects
        // that failed.
        {"object file missing", "E1 lnothere P", true, 0, kLoadError, ""},
        {"two files missing", "E1 lnothere E2 lnothere P", true, 0, kLoadError + kLoadError, ""},
        {"three files missing", "E1 lnothere E2 lpyr E3 lnothere E4 lnothere E2 P", true, 0,
         kLoadError + kLoadError + kLoadError, ""},
        {"nine files missing", nineFailedLoads + "P", true, 0,
         kLoadError + kLoadError + kLoadError + kLoadError + kLoadError + kLoadError + kLoadError + kLoadError +
             kLoadError,
         ""},
        {"no picture asked for and no display", "E1 lpyr P", false, 1,
         "There is no display for the window; set DISPLAY, or ORVEX_SCREEN=png:FILE to paint the window into a "
         "picture\n",
         ""},
        // Run-time errors: one line on standard error, the error's number
        // as exit code (in a window the same text in an "Alert" box).
        {"painting an empty slot", "E1 lpyr E2 P", true, 210, "",
         "Run-time error: object reference is nil (E2 never loaded)\n"},
        {"whole-number division by zero", "E1 lpyr P V1=0 V2=5%V1", true, 200, "",
         "Run-time error: division by zero\n"},
        {"a loop count too large", "E1 lpyr V1=1e30 >V1 P <", true, 201, "",
         "Run-time error: number out of range (a loop count, or another value that must be a whole number)\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const WindowFolder folder;
        ASSERT_TRUE(folder.build(c.script));
        const ChildRun run =
            c.picture ? folder.run()
                      : folder.run({{"ORVEX_SCREEN", std::nullopt},
                                    {"DISPLAY", std::nullopt},
                                    {"WAYLAND_DISPLAY", std::nullopt},
                                    {"QT_QPA_PLATFORM", std::nullopt}});
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(run.errors, c.errors);
    }
}

// The picture of a Windows-flavour program is written as any other file:
// beyond a file size limit its write fails with a message, the older picture
// stays whole, and the limit's signal does not end the program.
TEST(WindowsProgramFiles, AFileSizeLimitIsAFailedWrite)
{
    ORVEX_REQUIRE_TOOLS();
    const WindowFolder folder;
    ASSERT_TRUE(folder.build("E1 lpyr #14 P"));
    const std::string older(40, 'o');
    orvex::test::writeText(folder.file("program.png"), older);
    ChildRun run;
    {
        const orvex::test::FileSizeLimit limit(older.size() + 10);
        run = folder.run();
    }
    EXPECT_EQ(run.endingSignal, 0) << "the limit ended the program";
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("cannot write " + folder.file("program.png") + ": File too large"), std::string::npos)
        << run.output << run.errors;
    EXPECT_EQ(orvex::test::readText(folder.file("program.png")), older);
}

// orfpc compiles a rewritten copy: the user's file stays byte for byte as
// ork wrote it, and the compiler's messages give its line numbers.
TEST(OrfpcWindowsSource, MessagesPointIntoTheUsersUnchangedFile)
{
    ORVEX_REQUIRE_TOOLS();
    TempDir dir;
    // An axis the library does not have makes source the compiler refuses.
    orvex::test::writeText(dir.file("program.m3d"), "E1 lpyr\nmQ 10 P\n");
    ASSERT_EQ(runChild({kOrk, "program.m3d", "program.pas", "/W+"}, dir.path().string()).exitCode, 0);
    const std::string written = orvex::test::readText(dir.file("program.pas"));
    std::istringstream lines(written);
    int faulty = 0;
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (line.find("move(Q") != std::string::npos) faulty = number;
    }
    ASSERT_GT(faulty, 0);
    const ChildRun compiled = orvex::test::orfpc(dir.path(), "program.pas");
    EXPECT_EQ(compiled.exitCode, 3);
    EXPECT_NE(compiled.output.find("program.pas(" + std::to_string(faulty) + ","), std::string::npos)
        << compiled.output;
    EXPECT_EQ(orvex::test::readText(dir.file("program.pas")), written);
    EXPECT_FALSE(fs::exists(dir.file("program")));
}

TEST(OrfpcWindowsSource, RefusesNumberedMethodsItCannotDispatch)
{
    ORVEX_REQUIRE_FREE_PASCAL();
    TempDir dir;
    orvex::test::writeText(dir.file("x.pas"), "program x;\nuses oWindows, winTypes;\ntype\n  TMy = object(TWindow)\n"
                                              "    procedure cmA(var Msg : TMessage); virtual cm_first + 1;\n"
                                              "  end;\nbegin\nend.\n");
    const ChildRun compiled = orvex::test::orfpc(dir.path(), "x.pas");
    EXPECT_EQ(compiled.exitCode, 1);
    EXPECT_EQ(compiled.output, "orfpc: " + fs::canonical(dir.path()).string() +
                                   "/x.pas: TMy has numbered methods, but none of its methods is implemented in the "
                                   "program\n");
    EXPECT_EQ(filesIn(dir.path()), std::set<std::string>{"x.pas"});
}

}  // namespace

namespace {

// A hand-written program: the window has the size its constructor gives,
// its own numbered methods answer the menu, and the units' pens, prompts
// and dialog behave as the framework's do.
TEST(HandWrittenWindowProgram, RunsItsOwnNumberedMethods)
{
    ORVEX_REQUIRE_FREE_PASCAL();
    TempDir dir;
    fs::copy_file(fs::path(ORVEX_PASCAL_FIXTURES) / "WINDOW.PAS", dir.path() / "WINDOW.PAS");
    const ChildRun compiled = orvex::test::orfpc(dir.path(), "WINDOW.PAS");
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    const ChildRun run = runChild({dir.file("WINDOW")}, dir.path().string(),
                                  {{"ORVEX_SCREEN", orvex::test::pngSetting(dir, "window.png")},
                                   {"ORVEX_PAINTS", std::nullopt},
                                   {"ORVEX_COMMANDS", "101,102,103,102"}});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const std::string paint = "delete selected: FALSE\nblack pen was selected: TRUE\ndelete: TRUE\n";
    EXPECT_EQ(run.output, "paint 1: 150 x 120\n" + paint + "about: 1\nQuestion: Sure?\nanswer: 6\nre-draw 102\n" +
                              "paint 2: 150 x 120\n" + paint + "quit\ndone\n");
    const RgbPicture picture = orvex::test::readRgbPng(dir.file("window.png"));
    EXPECT_EQ(picture.width, 150);
    EXPECT_EQ(picture.height, 120);
}

}  // namespace
