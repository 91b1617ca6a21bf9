// The window side of the C interface, with the offscreen back-end: the pens
// of the process and the device contexts they are selected into, the paint
// and command loop that ORVEX_PAINTS and ORVEX_COMMANDS drive, the picture
// it writes, the settings it refuses, and the prompts without a display.
#include "object_bytes.h"
#include "orvex_pascal.h"
#include "rgb_png.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using orvex::test::RgbPicture;
using orvex::test::TempDir;

// The exit code and message of the last stop the library reported; the code stays at -1 while no
// stop has been recorded since the reset.
struct Stop {
    int code = -1;
    std::string message;
};

Stop& lastStop()
{
    // A function-local static gives the plain C callback recordStop one place to write without a
    // context pointer; the slot is shared by every test, so WindowSettings resets it before each
    // test checks it.
    static Stop stop;
    return stop;
}

void recordStop(int32_t exitCode, const char* message, int32_t length)
{
    // The message arrives as a pointer and a length, so the string is built from that length
    // rather than from a terminator.
    lastStop() = {exitCode, std::string(message, static_cast<std::size_t>(length))};
}

// Sets or clears the window settings for one test, and records stops.
class WindowSettings {
public:
    // An empty screen unsets ORVEX_SCREEN rather than setting it to an empty value, so "" means
    // not set while "none" is set literally. The stop record is cleared and the handler installed
    // before the test runs, and the destructor takes the handler off again.
    explicit WindowSettings(const std::string& screen, const char* paints = nullptr, const char* commands = nullptr)
    {
        set("ORVEX_SCREEN", screen.empty() ? nullptr : screen.c_str());
        set("ORVEX_PAINTS", paints);
        set("ORVEX_COMMANDS", commands);
        lastStop() = {};
        orv_set_stop_handler(recordStop);
    }
    ~WindowSettings() { orv_set_stop_handler(nullptr); }

private:
    static void set(const char* name, const char* value)
    {
        // A null value unsets the variable; any other value overwrites it, since the third
        // argument of setenv is 1.
        if (value == nullptr)
            unsetenv(name);
        else
            setenv(name, value, 1);
    }
};

// What a window tells the test, as a log of events.
struct Program {
    // The callbacks default to doing nothing, so a test overrides only what it checks.
    // paintProgram and commandProgram log the event before calling these, so the log keeps an
    // event even when the handler closes or destroys the window.
    std::function<void(OrvDc*)> paint = [](OrvDc*) {};
    std::function<void(int)> command = [](int) {};
    std::vector<std::string> events;
    // Filled through the out-parameter of orv_window_create; command handlers read it, so it must
    // be set before the run delivers anything.
    OrvWindow* window = nullptr;
};

void paintProgram(void* context, OrvDc* dc)
{
    // The context is the &program given to orv_window_create, so the Program must outlive the
    // window's run.
    auto* program = static_cast<Program*>(context);
    program->events.push_back("paint");
    program->paint(dc);
}

void commandProgram(void* context, int32_t command)
{
    auto* program = static_cast<Program*>(context);
    program->events.push_back("command " + std::to_string(command));
    program->command(command);
}

int32_t createWindow(Program& program, int width, int height, OrvResource menu)
{
    const std::string title = "Orvex/W - test";
    // The title goes as pointer and length with no terminator counted; a menu of 0 makes a window
    // without one.
    return orv_window_create(title.data(), static_cast<int32_t>(title.size()), ORV_DEFAULT_POSITION,
                             ORV_DEFAULT_POSITION, width, height, menu, paintProgram, commandProgram, &program,
                             &program.window);
}

OrvResource mainMenu() { return orv_load_menu("ORMEN", 5); }

TEST(WindowResources, AreFoundByNameInAnyCase)
{
    // Names match in any case, a resource of another kind gives 0, a longer name ("ORMENU", 6)
    // finds nothing, and a null name gives 0.
    EXPECT_NE(orv_load_menu("ormen", 5), 0U);
    EXPECT_NE(orv_load_icon("OrIco", 5), 0U);
    EXPECT_NE(orv_load_cursor("ORCUR", 5), 0U);
    EXPECT_EQ(orv_load_menu("ORABO", 5), 0U) << "a dialog is no menu";
    EXPECT_EQ(orv_load_icon("ORCUR", 5), 0U);
    EXPECT_EQ(orv_load_menu("ORMENU", 6), 0U);
    EXPECT_EQ(orv_load_menu(nullptr, 5), 0U);
}

// Hides the display for one test, so that a window cannot be shown.
class NoDisplay {
public:
    NoDisplay()
    {
        // Each value is saved, or nullopt if it was unset, in the same order as kNames, so the
        // destructor can pair m_saved[i] with kNames[i].
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    ~NoDisplay()
    {
        for (std::size_t i = 0; i < m_saved.size(); ++i) {
            // Only variables that were set are put back; those that were unset before stay unset.
            if (m_saved[i]) setenv(kNames[i], m_saved[i]->c_str(), 1);
        }
    }

private:
    static constexpr const char* kNames[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    std::vector<std::optional<std::string>> m_saved;
};

TEST(OffscreenWindow, WithoutAPictureOrADisplaySaysThereIsNoScreen)
{
    // Both an unset screen and "none" must fail the same way when no display variable is present:
    // ORV_FAILED, no window handle, and a stop with code 1.
    for (const std::string screen : {"", "none"}) {
        SCOPED_TRACE(screen);
        // Declared before settings, so settings is torn down first and the display variables are
        // restored last.
        const NoDisplay noDisplay;
        const WindowSettings settings(screen);
        Program program;
        EXPECT_EQ(createWindow(program, 100, 100, 0), ORV_FAILED);
        EXPECT_EQ(program.window, nullptr);
        EXPECT_EQ(lastStop().code, 1);
        EXPECT_EQ(lastStop().message, "There is no display for the window; set DISPLAY, or ORVEX_SCREEN=png:FILE to "
                                      "paint the window into a picture");
    }
}

// Paints first, then the menu commands in order: a command that invalidates
// the window gets a paint after it, one that does not gets none, and once
// the window is closed no command reaches it.
TEST(OffscreenWindow, PaintsAndCarriesOutTheCommandsInOrder)
{
    TempDir dir;
    // Trace: the two paints from ORVEX_PAINTS come first. Command 102 invalidates, so one paint
    // follows it; 101 adds nothing; 103 closes the window, so the final 102 is never delivered.
    const WindowSettings settings("png:" + dir.file("w.png"), "2", "102,101,103,102");
    Program program;
    program.command = [&](int command) {
        if (command == 102) orv_window_invalidate(program.window, 1);
        if (command == 103) orv_window_close(program.window);
    };
    ASSERT_EQ(createWindow(program, 120, 80, mainMenu()), ORV_OK);
    EXPECT_EQ(program.events, std::vector<std::string>{}) << "nothing happens before the run";
    EXPECT_EQ(orv_window_run(program.window), ORV_OK);
    EXPECT_EQ(program.events,
              (std::vector<std::string>{"paint", "paint", "command 102", "paint", "command 101", "command 103"}));
    // A code of -1 means the run never called the stop handler.
    EXPECT_EQ(lastStop().code, -1);
    const RgbPicture picture = orvex::test::readRgbPng(dir.file("w.png"));
    EXPECT_EQ(picture.width, 120);
    EXPECT_EQ(picture.height, 80);
    // The paints here draw nothing, so every pixel of the written picture is white.
    EXPECT_EQ(picture.countNotWhite(), 0);
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_EQ(orv_window_normal_size(program.window, &width, &height), ORV_OK);
    EXPECT_EQ(width, 120);
    EXPECT_EQ(height, 80);
    // The first destroy succeeds; after that the handle is unknown to both destroy and invalidate,
    // while a null handle is accepted with ORV_OK.
    EXPECT_EQ(orv_window_destroy(program.window), ORV_OK);
    EXPECT_EQ(orv_window_destroy(program.window), ORV_NO_OBJECT);
    EXPECT_EQ(orv_window_invalidate(program.window, 1), ORV_NO_OBJECT);
    EXPECT_EQ(orv_window_destroy(nullptr), ORV_OK);
}

TEST(OffscreenWindow, AWindowDestroyedByItsOwnHandlerGoesAfterItsRun)
{
    TempDir dir;
    // One paint, then 103 makes the handler destroy the window in the middle of its run. The run
    // still ends with ORV_OK, 102 is never delivered, and the picture is still written.
    const WindowSettings settings("png:" + dir.file("w.png"), "1", "103,102");
    Program program;
    program.command = [&](int) { EXPECT_EQ(orv_window_destroy(program.window), ORV_OK); };
    ASSERT_EQ(createWindow(program, 40, 30, mainMenu()), ORV_OK);
    EXPECT_EQ(orv_window_run(program.window), ORV_OK);
    EXPECT_EQ(program.events, (std::vector<std::string>{"paint", "command 103"}));
    EXPECT_TRUE(orvex::test::readRgbPng(dir.file("w.png")).valid());
    EXPECT_EQ(orv_window_destroy(program.window), ORV_NO_OBJECT) << "gone once the run was over";
}

TEST(OffscreenWindow, RefusesSettingsItCannotFollow)
{
    const struct {
        const char* paints;
        const char* commands;
        bool menu;
        const char* message;
    } kCases[] = {
        {"x", nullptr, true, "ORVEX_PAINTS=x is not understood; set it to a whole number of paints from 0 to 1000"},
        {"-1", nullptr, true, "ORVEX_PAINTS=-1 is not understood; set it to a whole number of paints from 0 to 1000"},
        {"1001", nullptr, true, "ORVEX_PAINTS=1001 is not understood; set it to a whole number of paints from 0 to 1000"},
        {"2 ", nullptr, true, "ORVEX_PAINTS=2  is not understood; set it to a whole number of paints from 0 to 1000"},
        {nullptr, "104", true, "ORVEX_COMMANDS=104: 104 is not a command of the window's menu"},
        {nullptr, "102,", true, "ORVEX_COMMANDS=102,:  is not a command of the window's menu"},
        {nullptr, "0", true, "ORVEX_COMMANDS=0: 0 is not a command of the window's menu"},
        {nullptr, "103", false, "ORVEX_COMMANDS=103: 103 is not a command of the window's menu"},
    };
    // Each case gets its own picture directory and settings. Creating the window succeeds; the
    // refusal comes from the run, before any paint or command, and the window is still destroyed
    // afterwards.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.message);
        TempDir dir;
        const WindowSettings settings("png:" + dir.file("w.png"), c.paints, c.commands);
        Program program;
        ASSERT_EQ(createWindow(program, 50, 50, c.menu ? mainMenu() : 0), ORV_OK);
        EXPECT_EQ(orv_window_run(program.window), ORV_FAILED);
        EXPECT_EQ(program.events, std::vector<std::string>{}) << "nothing runs on a bad setting";
        EXPECT_EQ(lastStop().code, 1);
        EXPECT_EQ(lastStop().message, c.message);
        orv_window_destroy(program.window);
    }
}

TEST(OffscreenWindow, APictureThatCannotBeWrittenEndsTheRun)
{
    TempDir dir;
    // The "missing" directory is never made, so writing the picture fails with the system's error
    // text, and the run fails with a stop of code 1.
    const std::string path = dir.file("missing/w.png");
    const WindowSettings settings("png:" + path);
    Program program;
    ASSERT_EQ(createWindow(program, 50, 50, 0), ORV_OK);
    EXPECT_EQ(orv_window_run(program.window), ORV_FAILED);
    EXPECT_EQ(lastStop().code, 1);
    EXPECT_EQ(lastStop().message, "cannot create " + path + ": No such file or directory");
    orv_window_destroy(program.window);
}

// Pens belong to the process; each device context lives for one paint.
// Deleting refuses what is still selected and what is not a made pen;
// selecting answers with the pen replaced; painting draws with the pen
// selected; the context is refused after its paint.
TEST(OffscreenWindow, PensSelectDeleteAndDraw)
{
    TempDir dir;
    orvex::test::writeBytes(dir.file("line.3d2"), orvex::test::kOneLine);
    const WindowSettings settings("png:" + dir.file("w.png"));
    // Stock pens are not counted: creating red adds one, and deleting it brings the count back to
    // pensBefore once the run is over.
    const int32_t pensBefore = orv_gdi_pen_count();
    const OrvGdiObject black = orv_gdi_stock_object(ORV_BLACK_PEN);
    const OrvGdiObject white = orv_gdi_stock_object(ORV_WHITE_PEN);
    ASSERT_NE(black, 0U);
    ASSERT_NE(white, 0U);
    EXPECT_NE(black, white);
    EXPECT_EQ(orv_gdi_stock_object(ORV_NULL_PEN), 0U);

    const OrvPoint3d origin{0, 0, 0};
    OrvObject* line = nullptr;
    ASSERT_EQ(orv_obj3d_open(dir.file("line.3d2").data(), static_cast<int32_t>(dir.file("line.3d2").size()), &origin,
                             15, &line),
              ORV_OK);
    int16_t ioResult = -1;
    ASSERT_EQ(orv_object_load(line, &ioResult), ORV_OK);
    ASSERT_EQ(ioResult, 0);
    // The extents match the 200 by 200 window made below.
    orv_set_extents(200, 200, 15);

    Program program;
    // Kept past the paint so the test can show afterwards that the context is refused.
    OrvDc* paintedWith = nullptr;
    program.paint = [&](OrvDc* dc) {
        paintedWith = dc;
        OrvGdiObject red = 0;
        // Trace: red goes in with black coming back out; deleting red while it is selected gives
        // 0, and red draws the line. Selecting black back returns red, the first delete then gives
        // 1 and the second 0, and selecting the deleted pen fails and zeroes previous.
        ASSERT_EQ(orv_gdi_create_pen(ORV_PS_SOLID, 1, 0x0000FF, &red), ORV_OK);
        EXPECT_EQ(orv_gdi_pen_count(), pensBefore + 1);
        OrvGdiObject previous = 0;
        ASSERT_EQ(orv_gdi_select_object(dc, red, &previous), ORV_OK);
        EXPECT_EQ(previous, black) << "a new context holds the black stock pen";
        EXPECT_EQ(orv_gdi_delete_object(red), 0) << "a selected pen stays";
        EXPECT_EQ(orv_object_paint_dc(line, dc), ORV_OK);
        ASSERT_EQ(orv_gdi_select_object(dc, previous, &previous), ORV_OK);
        EXPECT_EQ(previous, red);
        EXPECT_EQ(orv_gdi_delete_object(red), 1);
        EXPECT_EQ(orv_gdi_delete_object(red), 0) << "deleted once";
        EXPECT_EQ(orv_gdi_select_object(dc, red, &previous), ORV_NO_OBJECT);
        EXPECT_EQ(previous, 0U);
        // Deleting a stock pen reports success, yet the pen can still be selected afterwards.
        EXPECT_EQ(orv_gdi_delete_object(white), 1) << "stock pens may be deleted, and stay";
        ASSERT_EQ(orv_gdi_select_object(dc, white, &previous), ORV_OK);
        EXPECT_EQ(orv_object_show_dc(line, dc), ORV_OK) << "show draws black, then gives the white pen back";
        EXPECT_EQ(orv_gdi_select_object(dc, black, &previous), ORV_OK);
        // Getting white back confirms that orv_object_show_dc restored the pen it found selected.
        EXPECT_EQ(previous, white);
    };
    ASSERT_EQ(createWindow(program, 200, 200, 0), ORV_OK);
    ASSERT_EQ(orv_window_run(program.window), ORV_OK);
    EXPECT_EQ(orv_gdi_pen_count(), pensBefore);
    OrvGdiObject previous = 0;
    EXPECT_EQ(orv_gdi_select_object(paintedWith, black, &previous), ORV_NO_OBJECT)
        << "the context ended with its paint";
    EXPECT_EQ(orv_object_paint_dc(line, paintedWith), ORV_NO_OBJECT);

    // show painted the red line over in black; the line is all black.
    const RgbPicture picture = orvex::test::readRgbPng(dir.file("w.png"));
    ASSERT_TRUE(picture.valid());
    int black_pixels = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t pixel = picture.at(x, y);
            // Only pure white (0xFFFFFF) and black (0) may appear: show drew over the red line in
            // black, so no red pixel is left. More than five black pixels prove the line was
            // drawn.
            EXPECT_TRUE(pixel == 0xFFFFFF || pixel == 0x000000) << x << "," << y;
            black_pixels += pixel == 0 ? 1 : 0;
        }
    EXPECT_GT(black_pixels, 5);
    orv_window_destroy(program.window);
    orv_object_done(line);
}

// A paint asked for without erasing draws over what is there; with erasing
// it starts on white.
TEST(OffscreenWindow, EraseDecidesWhetherTheLastPaintStays)
{
    TempDir dir;
    orvex::test::writeBytes(dir.file("line.3d2"), orvex::test::kOneLine);
    const OrvPoint3d origin{0, 0, 0};
    OrvObject* line = nullptr;
    ASSERT_EQ(orv_obj3d_open(dir.file("line.3d2").data(), static_cast<int32_t>(dir.file("line.3d2").size()), &origin,
                             15, &line),
              ORV_OK);
    int16_t ioResult = -1;
    ASSERT_EQ(orv_object_load(line, &ioResult), ORV_OK);
    // The line is loaded once and shared by both runs; each run writes the same w.png again.
    for (const bool erase : {false, true}) {
        SCOPED_TRACE(erase ? "erase" : "keep");
        // One paint, then command 102 invalidates, which gives a second paint that draws nothing.
        // With erase the picture ends all white; without erase the first paint's line stays.
        const WindowSettings settings("png:" + dir.file("w.png"), "1", "102");
        orv_set_extents(200, 200, 15);
        Program program;
        int paints = 0;
        program.paint = [&](OrvDc* dc) {
            // Only the first paint draws.
            if (++paints == 1) orv_object_paint_dc(line, dc);
        };
        program.command = [&](int) { orv_window_invalidate(program.window, erase ? 1 : 0); };
        ASSERT_EQ(createWindow(program, 200, 200, mainMenu()), ORV_OK);
        ASSERT_EQ(orv_window_run(program.window), ORV_OK);
        EXPECT_EQ(paints, 2);
        const int drawn = orvex::test::readRgbPng(dir.file("w.png")).countNotWhite();
        if (erase)
            EXPECT_EQ(drawn, 0);
        else
            EXPECT_GT(drawn, 5);
        orv_window_destroy(program.window);
    }
    orv_object_done(line);
}

TEST(Prompts, WithoutADisplayAnswerWithTheFirstButton)
{
    const struct {
        int32_t flags;
        int32_t answer;
    } kCases[] = {
        {0x00, 1}, {0x30, 1}, {0x01, 1}, {0x02, 3}, {0x03, 6}, {0x24, 6}, {0x05, 4},
    };
    for (const auto& c : kCases) {
        int32_t answer = -1;
        EXPECT_EQ(orv_message_box(nullptr, "text", 4, "caption", 7, c.flags, &answer), ORV_NOT_SHOWN);
        EXPECT_EQ(answer, c.answer) << c.flags;
    }
    // A null answer pointer is refused with ORV_NO_OBJECT.
    EXPECT_EQ(orv_message_box(nullptr, "text", 4, "caption", 7, 0, nullptr), ORV_NO_OBJECT);
    int32_t result = -1;
    // Dialog names match in any case and answer 1 without a display; a menu's name is no dialog,
    // so it is refused and the result is set to 0.
    EXPECT_EQ(orv_dialog_execute(nullptr, "orabo", 5, &result), ORV_NOT_SHOWN);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(orv_dialog_execute(nullptr, "ORMEN", 5, &result), ORV_NO_OBJECT);
    EXPECT_EQ(result, 0);
}

}  // namespace
