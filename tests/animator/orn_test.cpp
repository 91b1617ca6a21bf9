// End-to-end tests of orn: golden cases (parameters, files, the exact output
// and exit code) and final pictures compared pixel by pixel with what the
// library draws on a graphics screen of its own.
#include "../macro/object_files.h"
#include "orvex/dos/dos_canvas.h"
#include "orvex/project3.h"
#include "orvex/rt_obj.h"
#include "platform/screen/graphics_screen.h"
#include "program_runner.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <signal.h>
#include <thread>

namespace orvex::animator {
namespace {

namespace fs = std::filesystem;

const fs::path kCases = ORVEX_FIXTURES "/animator/cases";

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
    fs::copy(source, dir.path(), fs::copy_options::recursive);
    writeObjects(dir);
    const auto result = orvex::test::runProgram(ORVEX_ORN_PROGRAM, linesOf(readText(source / "args")),
                                                dir.path().string(), "png:" + dir.file("final.png"));
    EXPECT_EQ(result.output, readText(source / "expected"));
    EXPECT_EQ(result.exitCode, std::stoi(readText(source / "exit_code")));
}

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
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<std::uint8_t> pixels;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_png(png, info, PNG_TRANSFORM_PACKING, nullptr);
        const auto width = png_get_image_width(png, info);
        const auto height = png_get_image_height(png, info);
        png_bytepp rows = png_get_rows(png, info);
        for (png_uint_32 y = 0; y < height; ++y) pixels.insert(pixels.end(), rows[y], rows[y] + width);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return pixels;
}

// Shows nothing: the expected picture stays in the screen's frame buffer.
class NoDisplay : public screen::ScreenAdapter {
public:
    int open(std::string&) override { return 0; }
    void present(const screen::FrameBuffer&) override {}
    void leaveGraphics() override {}
    int close(const screen::FrameBuffer&, std::string&) override { return 0; }
    bool keysReturnAtOnce() const override { return true; }
    bool paced() const override { return false; }
    screen::InputState pollInput(std::deque<char>&, std::chrono::milliseconds) override
    {
        return screen::InputState::Running;
    }
};

struct Library {
    screen::GraphicsScreen& screen;
    dos::DosCanvas& canvas;
    obj3d& line;
    complexObj& pair;
};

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

        screen::GraphicsScreen screen(std::make_unique<NoDisplay>());
        ASSERT_EQ(screen.initGraph(), 0);
        resetProjectionSettings();
        projectionSettings().maxX = static_cast<std::int16_t>(screen.getMaxX());
        projectionSettings().maxY = static_cast<std::int16_t>(screen.getMaxY());
        projectionSettings().maxColor = static_cast<std::int16_t>(screen.getMaxColor());
        dos::DosCanvas canvas(screen);
        orvex::test::WorkingDirectory cwd(m_dir.path());
        obj3d line("line.3d2", {}, 15);
        complexObj pair("pair.3ds", 15);
        ASSERT_EQ(line.load(), 0);
        ASSERT_EQ(pair.load(), 0);
        Library library{screen, canvas, line, pair};
        draw(library);

        const auto& expected = screen.frameBuffer().pixels();
        ASSERT_EQ(picture->size(), expected.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) differing += (*picture)[i] != expected[i];
        EXPECT_EQ(differing, 0u);
        EXPECT_GT(std::count_if(expected.begin(), expected.end(), [](std::uint8_t c) { return c != 0; }), 0);
    }

    orvex::test::TempDir m_dir;
};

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

// A script can run for hours; Ctrl+C must end it, painting or not, with
// graphics closed and the interrupt's exit code.
TEST(OrnInterrupt, CtrlCEndsAnEndlessRun)
{
    const struct {
        const char* name;
        const char* script;
    } kCases[] = {
        {"computing only", ">32767 >32767 >32767 V1=V1+1 < < <\n"},
        {"painting", "E1 lline >32767 >32767 >32767 W P B P rY 1 < < <\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        orvex::test::TempDir dir;
        writeObjects(dir);
        std::ofstream(dir.file("endless.m3d")) << c.script;
        const auto result = orvex::test::runProgram(ORVEX_ORN_PROGRAM, {"endless"}, dir.path().string(),
                                                    "png:" + dir.file("final.png"), [](pid_t child) {
                                                        std::this_thread::sleep_for(std::chrono::milliseconds(300));
                                                        kill(child, SIGINT);
                                                    });
        EXPECT_EQ(result.exitCode, 130);
        EXPECT_TRUE(fs::exists(dir.file("final.png")));
    }
}

#ifdef ORVEX_EXAMPLES_BUILD
// Every sample script plays to its end on the sample objects the build compiled.
TEST(OrnExamples, EverySampleScriptPlays)
{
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
    EXPECT_GT(played, 0);
}
#endif

}  // namespace
}  // namespace orvex::animator
