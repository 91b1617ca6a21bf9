// End-to-end tests of orn: golden cases (parameters, files, the exact output
// and exit code) and final pictures compared pixel by pixel with what the
// library draws on a graphics screen of its own.
#include "../macro/object_files.h"
#include "animator/animator.h"
#include "macro/interpreter.h"
#include "orvex/dos/dos_canvas.h"
#include "orvex/project3.h"
#include "orvex/rt_obj.h"
#include "platform/screen/graphics_screen.h"
#include "program_runner.h"
#include "support/indexed_png.h"
#include "support/offscreen_adapter.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <signal.h>
#include <string>
#include <thread>

namespace orvex::animator {
namespace {

namespace fs = std::filesystem;
using orvex::test::readText;

// Each subdirectory here is one golden case, holding the files args, screen, expected and
// exit_code that OrnGolden reads.
const fs::path kCases = ORVEX_FIXTURES "/animator/cases";

// Splits at newlines with getline. A last line without an end still counts, and a final newline
// adds no empty line: "a\nb\n" gives {"a","b"}, and "" gives nothing.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// A directory holding the test objects line.3d2 and pair.3ds.
void writeObjects(const orvex::test::TempDir& dir)
{
    macro::test::writeLineObject(dir.file("line.3d2"));
    macro::test::writePairObject(dir.file("pair.3ds"));
}

class OrnGolden : public ::testing::TestWithParam<std::string> {};

TEST_P(OrnGolden, OutputAndExitCode)
{
    const fs::path source = kCases / GetParam();
    orvex::test::TempDir dir;
    // The case is copied into a fresh directory, so files a run writes never land among the
    // fixtures.
    fs::copy(source, dir.path(), fs::copy_options::recursive);
    writeObjects(dir);
    // A case may name its own ORVEX_SCREEN setting; the others draw offscreen.
    const std::vector<std::string> screen = linesOf(readText(source / "screen"));
    // Only the first line of the screen file is used. When that file holds no line, the picture
    // goes to final.png inside the temporary copy.
    const auto result =
        orvex::test::runProgram(ORVEX_ORN_PROGRAM, linesOf(readText(source / "args")), dir.path().string(),
                                screen.empty() ? "png:" + dir.file("final.png") : screen.front());
    EXPECT_EQ(result.output, readText(source / "expected"));
    // exit_code holds the number as text; stoi stops at the trailing newline.
    EXPECT_EQ(result.exitCode, std::stoi(readText(source / "exit_code")));
}

// Sorting keeps the instantiated tests in a fixed order. The directory names also become the test
// names, so each must be a name gtest accepts.
std::vector<std::string> caseNames()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kCases)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Cases, OrnGolden, ::testing::ValuesIn(caseNames()),
                         [](const auto& info) { return info.param; });

// ---- final pictures ----------------------------------------------------------

std::optional<std::vector<std::uint8_t>> readIndexedPng(const std::string& path)
{
    // An unreadable or invalid PNG gives nullopt; otherwise the result is one palette index per
    // pixel.
    orvex::test::IndexedPicture picture = orvex::test::readIndexedPng(path);
    if (!picture.valid()) return std::nullopt;
    return std::move(picture.pixels);
}

// References to what a draw callback needs. All of them are locals of expectSamePicture and live
// only while the callback runs.
struct Library {
    screen::GraphicsScreen& screen;
    dos::DosCanvas& canvas;
    obj3d& line;
    complexObj& pair;
};

// The objects are written once per test in the constructor. The destructor resets projection
// settings, because expectSamePicture changes those shared settings and later tests would inherit
// them.
class OrnPicture : public ::testing::Test {
protected:
    OrnPicture() { writeObjects(m_dir); }
    ~OrnPicture() override { resetProjectionSettings(); }

    // Runs the script through orn and draws the same by calling the library.
    void expectSamePicture(const std::string& script, const std::function<void(Library&)>& draw)
    {
        std::ofstream(m_dir.file("demo.m3d")) << script;
        const auto result =
            orvex::test::runProgram(ORVEX_ORN_PROGRAM, {"demo"}, m_dir.path().string(), "png:" + m_dir.file("out.png"));
        ASSERT_EQ(result.exitCode, 0) << result.output;
        const auto picture = readIndexedPng(m_dir.file("out.png"));
        ASSERT_TRUE(picture.has_value());

        // The reference picture is drawn in this process on an offscreen screen. Its size and
        // colour count are copied into the projection settings, so the library projects onto this
        // screen.
        screen::GraphicsScreen screen(std::make_unique<orvex::test::OffscreenAdapter>());
        ASSERT_EQ(screen.initGraph(), 0);
        // Resets first, so a perspective switch left by a previous drawing does not carry into
        // this one.
        resetProjectionSettings();
        projectionSettings().maxX = static_cast<std::int16_t>(screen.getMaxX());
        projectionSettings().maxY = static_cast<std::int16_t>(screen.getMaxY());
        projectionSettings().maxColor = static_cast<std::int16_t>(screen.getMaxColor());
        dos::DosCanvas canvas(screen);
        obj3d line(m_dir.file("line.3d2"), {}, 15);
        complexObj pair(m_dir.file("pair.3ds"), 15);
        ASSERT_EQ(line.load(), 0);
        ASSERT_EQ(pair.load(), 0);
        Library library{screen, canvas, line, pair};
        draw(library);

        const auto& expected = screen.frameBuffer().pixels();
        ASSERT_EQ(picture->size(), expected.size());
        // Counting differing pixels, rather than comparing whole vectors, keeps a failure to a
        // single number.
        std::size_t differing = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) differing += (*picture)[i] != expected[i];
        EXPECT_EQ(differing, 0u);
        // Two blank pictures would match trivially, so the reference must contain at least one
        // non-zero pixel.
        EXPECT_GT(std::count_if(expected.begin(), expected.end(), [](std::uint8_t c) { return c != 0; }), 0);
    }

    orvex::test::TempDir m_dir;
};

// Pairs script commands with library calls: #n sets colour n, P paints, rZ rotates about z, mX
// moves along x, W sets colour 15, sY scales y, and G goes to a position.
TEST_F(OrnPicture, ColoursAndTransforms)
{
    expectSamePicture("E1 lline\n#4 P\nrZ 30 mX -100 #2 P W sY 2 G 100,100,0 P\n", [](Library& l) {
        l.screen.setColor(4);
        l.line.paint(l.canvas);
        l.line.rotate(axis3d::z, 30);
        l.line.move(axis3d::x, -100);
        l.screen.setColor(2);
        l.line.paint(l.canvas);
        l.screen.setColor(15);
        l.line.scale(axis3d::y, 2);
        l.line.goto3DPos(100, 100, 0);
        l.line.paint(l.canvas);
    });
}

// The library loop makes six passes for the script's >5, so >5 runs its body once more than its
// number. B paints in colour 0, erasing the view just painted.
TEST_F(OrnPicture, EraseAndRedrawInALoop)
{
    // Each pass erases the last view; only the final view stays, minus what erasing cut.
    expectSamePicture("E1 lline\n>5 W P B P rZ 15 <\nW P\n", [](Library& l) {
        for (int pass = 0; pass < 6; ++pass) {
            l.screen.setColor(15);
            l.line.paint(l.canvas);
            l.screen.setColor(0);
            l.line.paint(l.canvas);
            l.line.rotate(axis3d::z, 15);
        }
        l.screen.setColor(15);
        l.line.paint(l.canvas);
    });
}

// C clears the screen and O1 switches to perspective. R1, M2 and S2 act on children 1 and 2 by
// number, and the lowercase y in S2 y 2 still names the y axis.
TEST_F(OrnPicture, PerspectiveClearAndChildren)
{
    expectSamePicture("E2 Lpair\n#9 P C\nO1 R1 Z 45 M2 X 50 S2 y 2 mZ 100 #12 P\n", [](Library& l) {
        l.screen.setColor(9);
        l.pair.paint(l.canvas);
        l.screen.clearDevice();
        setPerspective();
        l.pair.rotateChild(1, axis3d::z, 45);
        l.pair.moveChild(2, axis3d::x, 50);
        l.pair.scaleChild(2, axis3d::y, 2);
        l.pair.move(axis3d::z, 100);
        l.screen.setColor(12);
        l.pair.paint(l.canvas);
    });
}

// Whatever a script file holds, orn ends with a message and an exit code of
// its own: no crash, no hang, no undefined behaviour (run it under the
// sanitizers' build too).
TEST(OrnHostileInput, EndsWithItsOwnMessages)
{
    const std::string bigNumbers = "E1 lline\n#99999999999999999999999 mX 1e300 rY 10^400 sZ 10^400 P\n"
                                   "G 10^400,0-10^400,1e308*10 P E99999999999999999999 P\n";
    const std::string notANumber = "E1 lline\nV1=10^400-10^400 rX V1 mY V1 sZ V1 P G V1,V1,V1 #V1 >V1 P <\n"
                                   "E2 Lpair M V1 X 1\n";
    // sizeof counts the literal's closing NUL, hence the minus one. Passing a length keeps the
    // embedded NULs that a C-string constructor would cut off.
    const char kGarbage[] = "\0\x01\xff\xfe\x1a\r\x7f\n\x80\0\x1b[2J\n\r\r\n";
    const std::string garbage(kGarbage, sizeof kGarbage - 1);
    // Lines are cut at 255 characters: "V1=" plus 252 parentheses fills a line exactly. For the
    // long word, "E1 l" takes 4 characters, which leaves 251 x's in the name orn tries to load.
    const struct {
        const char* name;
        std::string script;  // the bytes of demo.m3d
        std::string output;
        int exitCode;
    } kCases[] = {
        {"empty file", "", "", 0},
        {"only line ends", std::string(1000, '\n'), "", 0},
        {"control characters and high bytes", garbage, "", 0},
        {"huge numbers", bigNumbers, "\nOrn error detected in line 3\n Message Received - Invalid object reference\n",
         100},
        {"NaN everywhere", notANumber, "\nOrn error detected in line 3\n Message Received - Invalid object reference\n",
         100},
        {"parentheses as deep as a line", "V1=" + std::string(252, '(') + "\n#V1\n", "", 0},
        {"parentheses far deeper than a line", std::string(100000, '(') + "\n", "", 0},
        {"a very long line", "E1 lline " + std::string(100000, 'P') + "\n", "", 0},
        {"a very long line without an end", "E1 lline\n" + std::string(1000000, 'W'), "", 0},
        {"a very long word", "E1 l" + std::string(300, 'x') + "\n",
         "\nOrn error detected in line 1\n Message Received - Can not load " + std::string(251, 'x') + ".3d2\n", 100},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        orvex::test::TempDir dir;
        writeObjects(dir);
        // Binary mode, so NUL, \r and high bytes reach the file exactly as written.
        std::ofstream(dir.file("demo.m3d"), std::ios::binary) << c.script;
        const auto result =
            orvex::test::runProgram(ORVEX_ORN_PROGRAM, {"demo"}, dir.path().string(), "png:" + dir.file("final.png"));
        EXPECT_EQ(result.output, c.output);
        EXPECT_EQ(result.exitCode, c.exitCode);
    }
}

// A directory with the script's name exists but cannot be read as a script, and orn must report
// that rather than crash.
TEST(OrnHostileInput, ScriptThatIsADirectory)
{
    orvex::test::TempDir dir;
    fs::create_directory(dir.path() / "demo.m3d");
    const auto result =
        orvex::test::runProgram(ORVEX_ORN_PROGRAM, {"demo"}, dir.path().string(), "png:" + dir.file("final.png"));
    EXPECT_EQ(result.output, "Orn error - Input file demo.m3d open error : 5\n");  // access denied, as DOS says
    EXPECT_EQ(result.exitCode, 8);
}

// Text from the input reaches the console with its control characters shown
// as escapes, and each line cut at 255 characters is warned of on standard
// error; what standard output shows and the exit codes stay as they were.
TEST(OrnInputText, EscapedInMessagesAndCutLinesWarnedOf)
{
    // Both cut-line cases print this after naming the file and the line.
    const std::string cutWarning = " is longer than 255 characters; the rest of it is not read\n";
    const struct {
        const char* name;
        std::string script;   // the bytes of demo.m3d
        std::string options;  // the bytes of opts
        std::vector<std::string> arguments;
        std::string output;
        std::string errors;
        int exitCode;
    } kCases[] = {
        {"ESC in a loaded name",
         "E1 lx\x1b[2Jy\n",
         "",
         {"demo"},
         "\nOrn error detected in line 1\n Message Received - Can not load x\\x1b[2Jy.3d2\n",
         // The caret moves with the escaped text, under the name's first character.
         "demo.m3d:1:5: Can not load x\\x1b[2Jy.3d2\nE1 lx\\x1b[2Jy\n    ^\n",
         100},
        {"NUL in a loaded name",
         std::string("E1\nLx\0y\n", 8),
         "",
         {"demo"},
         "\nOrn error detected in line 2\n Message Received - Can not load x\\x00y.3ds\n",
         "demo.m3d:2:2: Can not load x\\x00y.3ds\nLx\\x00y\n ^\n",
         100},
        {"ESC in the script's name",
         "",
         "",
         {"de\x1bmo"},
         "Orn error - Input file de\\x1bmo.m3d open error : 2\n",
         "orn: cannot open 'de\\x1bmo.m3d': No such file or directory\n",
         8},
        {"a 300-character script line",
         "E1 lline\nP" + std::string(299, ' ') + "\nW\n",
         "",
         {"demo"},
         "",
         "Warning - line 2 of demo.m3d" + cutWarning,
         0},
        {"a 300-character option-file line",
         "E1 lline\nP\n",
         "\n/H" + std::string(298, 'x') + "\n",
         {"@opts", "demo"},
         usageText(),
         "Warning - line 2 of opts" + cutWarning,
         1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        orvex::test::TempDir dir;
        writeObjects(dir);
        std::ofstream(dir.file("demo.m3d"), std::ios::binary) << c.script;
        std::ofstream(dir.file("opts"), std::ios::binary) << c.options;
        // Each case writes both demo.m3d and opts, but only the case whose arguments include @opts
        // reads the option file.
        const auto result = orvex::test::runProgram(ORVEX_ORN_PROGRAM, c.arguments, dir.path().string(),
                                                    "png:" + dir.file("final.png"));
        EXPECT_EQ(result.output, c.output);
        EXPECT_EQ(result.errors, c.errors);
        EXPECT_EQ(result.exitCode, c.exitCode);
    }
}

// A script can run for hours; Ctrl+C must end it, painting or not, with
// graphics closed and the interrupt's exit code.
TEST(OrnInterrupt, CtrlCEndsAnEndlessRun)
{
    // With V1%7+1, V1 only cycles through 1 to 7, so ten open loops can go on without it
    // overflowing.
    const struct {
        const char* name;
        const char* script;
    } kCases[] = {
        {"computing only", ">32767 >32767 >32767 V1=V1+1 < < <\n"},
        {"ten loops open, computing only", ">32767 >32767 >32767 >32767 >32767 >32767 >32767 >32767 >32767 >32767 "
                                           "V1=V1%7+1 <<<<<<<<<<\n"},
        {"painting in the background colour only", "E1 lline B >32767 >32767 >32767 P rY 1 < < <\n"},
        {"painting", "E1 lline >32767 >32767 >32767 W P B P rY 1 < < <\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        orvex::test::TempDir dir;
        writeObjects(dir);
        std::ofstream(dir.file("endless.m3d")) << c.script;
        const auto result = orvex::test::runProgram(ORVEX_ORN_PROGRAM, {"endless"}, dir.path().string(),
                                                    "png:" + dir.file("final.png"), [](pid_t child) {
                                                        orvex::test::waitUntilCatching(child, SIGINT);
                                                        std::this_thread::sleep_for(std::chrono::milliseconds(300));
                                                        kill(child, SIGINT);
                                                    });
        EXPECT_EQ(result.exitCode, 130);
        // final.png exists even though SIGINT ended the run, so graphics were closed on that way
        // out as well.
        EXPECT_TRUE(fs::exists(dir.file("final.png")));
    }
}

#ifdef ORVEX_EXAMPLES_BUILD
// Every sample script plays to its end on the sample objects the build compiled.
TEST(OrnExamples, EverySampleScriptPlays)
{
    // Scripts are taken from the example sources but run in the build's examples directory, where
    // the compiled objects are.
    const fs::path examples = ORVEX_EXAMPLES_BUILD;
    int played = 0;
    for (const auto& entry : fs::directory_iterator(ORVEX_EXAMPLES_SOURCE)) {
        if (entry.path().extension() != ".m3d") continue;
        SCOPED_TRACE(entry.path().filename().string());
        orvex::test::TempDir out;
        const auto result = orvex::test::runProgram(ORVEX_ORN_PROGRAM, {entry.path().filename().string()},
                                                    examples.string(), "png:" + out.file("final.png"));
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.output, "");
        const auto picture = readIndexedPng(out.file("final.png"));
        ASSERT_TRUE(picture.has_value());
        EXPECT_GT(std::count_if(picture->begin(), picture->end(), [](std::uint8_t c) { return c != 0; }), 0);
        ++played;
    }
    // Requiring at least one script keeps a wrong or empty source folder from passing with nothing
    // checked.
    EXPECT_GT(played, 0);
}
#endif

// A stop the screen asks for during the run (Ctrl+C, a closed window) comes
// to the host instead of ending the process; the run ends through
// stopRequested, and the code is kept for orn to return.
TEST(OrnHost, AnswersTheScreensStopsWhileItLives)
{
    screen::GraphicsScreen screen(std::make_unique<orvex::test::OffscreenAdapter>());
    ASSERT_EQ(screen.initGraph(), 0);
    {
        DosHost host({">30000 >30000 V1=V1+1 < <"}, screen);
        // The stop is asked for before runScript starts, so the nested loops can only end through
        // it, never by running to completion.
        screen::stopProgram(screen::kExitInterrupted, "");
        const macro::RunOutcome outcome = macro::runScript(host);
        EXPECT_EQ(outcome.end, macro::RunEnd::Stopped);
        ASSERT_TRUE(host.stop().has_value());
        EXPECT_EQ(host.stop()->exitCode, screen::kExitInterrupted);
    }
    EXPECT_FALSE(screen::stopHandler()) << "the host gives the handler back";
}

}  // namespace
}  // namespace orvex::animator
