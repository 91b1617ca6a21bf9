// The graphics layer over its adapters: what it presents and when, result
// codes, text mode, closing, keys, stops, the screen setting and the PNG file.
#include "fake_clock.h"
#include "platform/raster/palette.h"
#include "platform/screen/graphics_screen.h"
#include "platform/screen/program_stop.h"
#include "platform/screen/screen_setting.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <png.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using orvex::test::FakeClock;
using orvex::test::readText;

using namespace orvex::screen;

// State shared between a test and its FakeWindow. The window keeps only a reference, so each test
// declares the log before the screen that owns the window. The log must outlive every call the
// screen makes into the window.
struct AdapterLog {
    // Returned by every open(), so setting grNotDetected makes initGraph fail while the open is
    // still counted.
    int openResult = grOk;
    int opens = 0;
    int presents = 0;
    // Filled only through presentAt, so a present made without a time adds to presents but not
    // here.
    std::vector<std::chrono::microseconds> presentTimes;  ///< since the start of graphics
    int leaves = 0;
    int closes = 0;
    // Handed over whole on the next poll, then emptied.
    std::deque<char> pendingKeys;
    // Never cleared by the window, so once set every later poll reports the window closed.
    bool closeWindow = false;
    bool paced = false;
    // Run inside close() before the close is counted, so work done here happens while the adapter
    // is still closing.
    std::function<void()> onClose;
};

// Stands for the window: keys and a close come from the log.
class FakeWindow : public ScreenAdapter {
public:
    explicit FakeWindow(AdapterLog& log) : m_log(log) {}
    // The comma operator counts the open first, then returns the configured result, so a failed
    // start still shows up in opens.
    int open(std::string&) override { return ++m_log.opens, m_log.openResult; }
    void present(const FrameBuffer&) override { ++m_log.presents; }
    // Records the time and then forwards to present(), so presents counts frames from both routes
    // and presentTimes.size() equals presents only when the screen presents with times.
    void presentAt(const FrameBuffer& frame, std::chrono::microseconds time) override
    {
        m_log.presentTimes.push_back(time);
        present(frame);
    }
    void leaveGraphics() override { ++m_log.leaves; }
    int close(const FrameBuffer&, std::string&) override
    {
        // Runs before closes is incremented. The signal test relies on this order to raise SIGINT
        // while the close is still under way.
        if (m_log.onClose) {
            m_log.onClose();
        }
        return ++m_log.closes, grOk;
    }
    bool keysReturnAtOnce() const override { return false; }
    bool paced() const override { return m_log.paced; }
    // Moves every pending key, in order, onto the screen's queue in one poll. The timeout is
    // ignored, so a key wait never blocks here.
    InputState pollInput(std::deque<char>& keys, std::chrono::milliseconds) override
    {
        keys.insert(keys.end(), m_log.pendingKeys.begin(), m_log.pendingKeys.end());
        m_log.pendingKeys.clear();
        return m_log.closeWindow ? InputState::WindowClosed : InputState::Running;
    }

private:
    AdapterLog& m_log;
};

// Records stops instead of ending the test run.
class StopRecorder {
public:
    StopRecorder()
    {
        // Keeps each stop's code and message instead of ending the process. Copying is deleted
        // because the handler captures this.
        setStopHandler([this](int code, std::string_view message) { m_stops.push_back({code, std::string(message)}); });
    }
    StopRecorder(const StopRecorder&) = delete;
    StopRecorder& operator=(const StopRecorder&) = delete;
    // Setting an empty handler on destruction keeps a dead recorder from being called by later
    // tests.
    ~StopRecorder() { setStopHandler({}); }
    const std::vector<std::pair<int, std::string>>& stops() const { return m_stops; }

private:
    std::vector<std::pair<int, std::string>> m_stops;
};

struct PngImage {
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colourType = 0;
    std::vector<png_color> palette;
    std::vector<std::uint8_t> pixels;
};

// Returns nullopt only when the file cannot be opened. PNG_TRANSFORM_IDENTITY keeps palette
// indices as stored. Copying width bytes per row matches one byte per pixel, which the PNG tests
// check through bitDepth == 8.
std::optional<PngImage> readPng(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    PngImage image;
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    image.bitDepth = png_get_bit_depth(png, info);
    image.colourType = png_get_color_type(png, info);
    // Starting from nullptr and 0 means an image with no PLTE chunk yields an empty palette rather
    // than reading garbage.
    png_colorp palette = nullptr;
    int entries = 0;
    png_get_PLTE(png, info, &palette, &entries);
    image.palette.assign(palette, palette + entries);
    png_bytepp rows = png_get_rows(png, info);
    for (int y = 0; y < image.height; ++y) {
        image.pixels.insert(image.pixels.end(), rows[y], rows[y] + image.width);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return image;
}

TEST(GraphicsScreen, StartsClearedInTheHighestColour)
{
    AdapterLog log;
    GraphicsScreen screen(std::make_unique<FakeWindow>(log));
    ASSERT_EQ(screen.initGraph(), grOk);
    EXPECT_EQ(screen.graphResult(), grOk);
    EXPECT_EQ(screen.getMaxX(), 639);
    EXPECT_EQ(screen.getMaxY(), 479);
    EXPECT_EQ(screen.getMaxColor(), 15);
    EXPECT_EQ(screen.getColor(), 15);
    screen.line(0, 0, 639, 479);
    screen.setColor(3);
    // Leaving graphics is counted once here, so starting again below must open the window a second
    // time: opens 2, leaves 1.
    screen.restoreCrtMode();
    // Starting again (as the animator does) gives a clean screen.
    ASSERT_EQ(screen.initGraph(), grOk);
    // The line drew the bottom-right pixel in colour 15. A 0 there shows the restart cleared the
    // picture, and the colour went back from 3 to 15.
    EXPECT_EQ(screen.frameBuffer().pixel(639, 479), 0);
    EXPECT_EQ(screen.getColor(), 15);
    EXPECT_EQ(log.opens, 2);
    EXPECT_EQ(log.leaves, 1);
}

TEST(GraphicsScreen, FailedStartReportsItsCodeOnce)
{
    AdapterLog log;
    log.openResult = grNotDetected;
    GraphicsScreen screen(std::make_unique<FakeWindow>(log));
    EXPECT_EQ(screen.initGraph(), grNotDetected);
    EXPECT_FALSE(screen.graphicsOn());
    EXPECT_EQ(screen.graphResult(), grNotDetected);
    // The code is reported once, then graphResult falls back to grOk. Closing after a failed start
    // leaves the adapter unclosed, so closes stays 0.
    EXPECT_EQ(screen.graphResult(), grOk);
    EXPECT_EQ(screen.closeGraph(), grOk);
    EXPECT_EQ(log.closes, 0);
}

TEST(GraphicsScreen, ColoursKeepTheirLowFourBits)
{
    AdapterLog log;
    GraphicsScreen screen(std::make_unique<FakeWindow>(log));
    const struct {
        int given;
        int kept;
    } kCases[] = {{0, 0}, {15, 15}, {16, 0}, {17, 1}, {-1, 15}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.given);
        screen.setColor(c.given);
        EXPECT_EQ(screen.getColor(), c.kept);
    }
}

TEST(GraphicsScreen, PresentsPaintsInColourClearingAndText)
{
    AdapterLog log;
    GraphicsScreen screen(std::make_unique<FakeWindow>(log));
    screen.initGraph();
    const int afterStart = log.presents;
    screen.line(1, 1, 5, 5);
    EXPECT_EQ(log.presents, afterStart) << "lines alone are not shown";
    screen.paintDone();
    EXPECT_EQ(log.presents, afterStart + 1);
    screen.setColor(0);
    screen.paintDone();
    EXPECT_EQ(log.presents, afterStart + 1) << "an erasing paint is not shown";
    screen.outTextXY(0, 0, "x");
    screen.clearDevice();
    // outTextXY and clearDevice each present on their own without a paintDone, so the count rises
    // by two.
    EXPECT_EQ(log.presents, afterStart + 3);
    screen.restoreCrtMode();
    screen.setColor(4);
    screen.paintDone();
    EXPECT_EQ(log.presents, afterStart + 3) << "nothing is shown in text mode";
}

// An erase-turn-draw loop of 36 steps lasts 0.6 s in a window: each drawing
// paint waits for its frame, one sixtieth of a second after the one before.
TEST(GraphicsScreen, WindowPresentsAtMostSixtyTimesASecond)
{
    AdapterLog log;
    // With a paced window the screen waits on the fake clock between frames instead of real time.
    log.paced = true;
    FakeClock clock;
    GraphicsScreen screen(std::make_unique<FakeWindow>(log));
    screen.setClock(clock);
    const auto start = clock.now();
    screen.initGraph();
    for (int step = 0; step < 36; ++step) {
        screen.setColor(0);
        screen.paintDone();  // erasing is not shown, so it costs no frame
        screen.setColor(14);
        screen.paintDone();
    }
    // One present comes from initGraph and one from each drawing paint. The 36 erasing paints in
    // colour 0 add none.
    EXPECT_EQ(log.presents, 1 + 36);
    ASSERT_EQ(log.presentTimes.size(), 1u + 36u);
    for (std::size_t frame = 0; frame < log.presentTimes.size(); ++frame) {
        SCOPED_TRACE(frame);
        // Frame k is expected at k/60 s. For example, frame 3 comes at 50000 µs, within 1 µs.
        EXPECT_NEAR(static_cast<double>(log.presentTimes[frame].count()), frame * 1e6 / 60, 1.0);
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(clock.now() - start);
    // The last of the 36 drawing frames is presented at 36/60 s, so the clock has moved 600000 µs
    // in all.
    EXPECT_NEAR(static_cast<double>(elapsed.count()), 36 * 1e6 / 60, 1.0);
}

TEST(GraphicsScreen, ClosingTwiceClosesOnce)
{
    AdapterLog log;
    GraphicsScreen screen(std::make_unique<FakeWindow>(log));
    screen.initGraph();
    screen.restoreCrtMode();
    screen.restoreCrtMode();
    EXPECT_EQ(screen.closeGraph(), grOk);
    EXPECT_EQ(screen.closeGraph(), grOk);
    // Repeated restoreCrtMode and closeGraph calls reach the adapter only once each.
    EXPECT_EQ(log.leaves, 1);
    EXPECT_EQ(log.closes, 1);
}

TEST(GraphicsScreen, KeysFromTheWindowInOrder)
{
    AdapterLog log;
    GraphicsScreen screen(std::make_unique<FakeWindow>(log));
    screen.initGraph();
    // The 0 then 72 pair is read back as two separate keys, in the order given.
    log.pendingKeys = {'a', 0, 72};
    EXPECT_TRUE(screen.keyPressed());
    // waitForKey leaves the key queued, so readKey still returns it.
    screen.waitForKey();  // only waits: the key stays for readKey
    EXPECT_EQ(screen.readKey(), 'a');
    EXPECT_EQ(screen.readKey(), 0);
    EXPECT_EQ(screen.readKey(), 72);
    EXPECT_FALSE(screen.keyPressed());
}

TEST(GraphicsScreen, ClosingTheWindowDuringAKeyWaitIsTheKey)
{
    StopRecorder recorder;
    AdapterLog log;
    GraphicsScreen screen(std::make_unique<FakeWindow>(log));
    screen.initGraph();
    log.closeWindow = true;
    // A close during a key wait is answered with 27, and no stop is recorded. The window is left
    // at once, as the leaves count shows.
    EXPECT_EQ(screen.readKey(), 27);
    EXPECT_TRUE(screen.keyPressed()) << "a later look still finds the key";
    EXPECT_TRUE(recorder.stops().empty());
    EXPECT_EQ(log.leaves, 1) << "the window goes at once";
}

TEST(GraphicsScreen, ClosingTheWindowWhileBusyStopsTheRun)
{
    const struct {
        const char* name;
        void (*look)(GraphicsScreen&);
    } kCases[] = {
        {"at the next paint", [](GraphicsScreen& screen) { screen.paintDone(); }},
        {"at a key test between paints", [](GraphicsScreen& screen) { screen.keyPressed(); }},
    };
    // When the window is closed outside a key wait, both a paint and a key test end the run with
    // kExitInterrupted, recorded once.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        StopRecorder recorder;
        AdapterLog log;
        GraphicsScreen screen(std::make_unique<FakeWindow>(log));
        screen.initGraph();
        log.closeWindow = true;
        c.look(screen);
        ASSERT_EQ(recorder.stops().size(), 1u);
        EXPECT_EQ(recorder.stops()[0].first, kExitInterrupted);
    }
}

TEST(GraphicsScreen, CtrlCStopsAtTheNextDrawingCall)
{
    StopRecorder recorder;
    AdapterLog log;
    GraphicsScreen screen(std::make_unique<FakeWindow>(log));
    // The handler only notes the signal; the stop is taken at the next drawing call, shown by the
    // empty stops list right after raise.
    installInterruptHandlers();
    screen.initGraph();
    std::raise(SIGINT);
    EXPECT_TRUE(recorder.stops().empty()) << "the handler only leaves a note";
    screen.paintDone();
    ASSERT_EQ(recorder.stops().size(), 1u);
    // Follows the shell convention of 128 plus the signal number.
    EXPECT_EQ(recorder.stops()[0].first, 128 + SIGINT);
    screen.closeGraph();
    // Restores the default action so the installed handler does not affect later tests.
    std::signal(SIGINT, SIG_DFL);
}

// Ctrl+C while the picture is being written must not leave half a file: the
// signal waits until the adapter is done, then ends the process as usual.
TEST(GraphicsScreen, SignalDuringCloseWaitsForThePicture)
{
    // The "fast" style forks the test body into a child process without re-running the binary, so
    // the lambda's captures stay valid there.
    GTEST_FLAG_SET(death_test_style, "fast");
    orvex::test::TempDir dir;
    const std::string marker = dir.file("written");
    EXPECT_EXIT(
        {
            AdapterLog log;
            log.onClose = [&] {
                // SIGINT is raised while the adapter is closing. The marker is written only after
                // that, so it exists only if the signal was held until the close finished.
                std::raise(SIGINT);
                std::ofstream(marker) << "done";
            };
            GraphicsScreen screen(std::make_unique<FakeWindow>(log));
            installInterruptHandlers();
            screen.initGraph();
            screen.closeGraph();
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGINT), "");
    // Read in the parent after the child was killed by SIGINT. "done" here means the process ended
    // only after onClose had finished writing.
    std::ifstream written(marker);
    std::string text;
    written >> text;
    EXPECT_EQ(text, "done") << "the signal ended the process inside the close";
}

TEST(ScreenSetting, AcceptedFormsAndRefusals)
{
    const struct {
        const char* name;
        const char* value;
        std::optional<AdapterKind> kind;
        const char* pngPath;
    } kCases[] = {
        {"unset is a window", nullptr, AdapterKind::Window, ""},
        {"none", "none", AdapterKind::NoAdapter, ""},
        {"png file", "png:out/a b.png", AdapterKind::PngFile, "out/a b.png"},
        {"png without a file", "png:", std::nullopt, ""},
        {"empty", "", std::nullopt, ""},
        {"unknown word", "window", std::nullopt, ""},
        {"case matters", "NONE", std::nullopt, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // A nullptr value stands for the variable being unset. That is the only form that yields a
        // window here.
        const auto setting = parseScreenSetting(c.value, error);
        ASSERT_EQ(setting.has_value(), c.kind.has_value());
        if (setting) {
            EXPECT_EQ(setting->kind, *c.kind);
            EXPECT_EQ(setting->pngPath, c.pngPath);
        } else {
            // Every refusal names both accepted forms, png:FILE and none.
            EXPECT_NE(error.find("png:FILE"), std::string::npos) << error;
            EXPECT_NE(error.find("none"), std::string::npos) << error;
        }
    }
}

TEST(PngAdapter, WritesTheLastPictureAsIndexedPngOnClose)
{
    orvex::test::TempDir dir;
    const std::string path = dir.file("screen.png");
    GraphicsScreen screen(makeAdapter({AdapterKind::PngFile, path}));
    ASSERT_EQ(screen.initGraph(), grOk);
    screen.setColor(9);
    screen.line(0, 0, 639, 0);
    screen.setColor(14);
    screen.line(639, 479, 639, 479);
    // Offscreen there is nobody to press a key, so the wait returns at once and readKey yields
    // '\r'.
    screen.waitForKey();  // offscreen: returns at once
    EXPECT_EQ(screen.readKey(), '\r');
    ASSERT_EQ(screen.closeGraph(), grOk);

    const auto image = readPng(path);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 640);
    EXPECT_EQ(image->height, 480);
    EXPECT_EQ(image->bitDepth, 8);
    EXPECT_EQ(image->colourType, PNG_COLOR_TYPE_PALETTE);
    ASSERT_EQ(image->palette.size(), 16u);
    EXPECT_EQ(image->palette[14].red, orvex::raster::kScreenPalette[14].red);
    EXPECT_EQ(image->palette[14].blue, orvex::raster::kScreenPalette[14].blue);
    // Indices are compared raw: the file holds the frame buffer's colour numbers, not colours
    // mapped through the palette.
    EXPECT_EQ(image->pixels, screen.frameBuffer().pixels());

    // Closing again must not write again (the file would be truncated).
    std::remove(path.c_str());
    EXPECT_EQ(screen.closeGraph(), grOk);
    EXPECT_FALSE(readPng(path).has_value());
}

TEST(PngAdapter, UnwritableFileFailsTheStart)
{
    orvex::test::TempDir dir;
    GraphicsScreen screen(makeAdapter({AdapterKind::PngFile, dir.file("missing/dir/screen.png")}));
    EXPECT_EQ(screen.initGraph(), grIOerror);
    EXPECT_NE(screen.resultDetail().find("missing/dir/screen.png"), std::string::npos);
    EXPECT_FALSE(screen.graphicsOn());
}

TEST(PngAdapter, AFullDiskFailsTheClose)
{
    // Probes for /dev/full, where every write fails with ENOSPC. The test is skipped on systems
    // without it.
    if (std::FILE* full = std::fopen("/dev/full", "wb")) {
        std::fclose(full);
    } else {
        GTEST_SKIP() << "no /dev/full";
    }
    GraphicsScreen screen(makeAdapter({AdapterKind::PngFile, "/dev/full"}));
    ASSERT_EQ(screen.initGraph(), grOk);
    screen.line(0, 0, 639, 479);
    EXPECT_EQ(screen.closeGraph(), grIOerror);
    EXPECT_EQ(screen.resultDetail(), "cannot write /dev/full: No space left on device");
    EXPECT_EQ(screen.closeGraph(), grOk) << "closing again is harmless";
    // A later harmless close returns grOk, but lastCloseResult still holds the first failure.
    EXPECT_EQ(screen.lastCloseResult(), grIOerror) << "the failure is kept for the exit hook";
}

// The picture replaces an older one whole when graphics close: its
// permissions stay, a link is written through, no temporary file is left,
// and a picture that cannot be written leaves the older one as it was.
TEST(PngAdapter, ReplacesAnOlderPictureWhole)
{
    namespace fs = std::filesystem;
    orvex::test::TempDir dir;
    // Writes in text mode. readText later compares against "old" to show the file was untouched.
    const auto write = [](const std::string& path, const char* text) { std::ofstream(path) << text; };
    // Lists the directory sorted, so any leftover temporary file beside the picture breaks the
    // comparison.
    const auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    };

    write(dir.file("kept.png"), "old");
    // Gives the file owner read/write and group read. The check after the loop shows the
    // replacement kept exactly these permissions.
    fs::permissions(dir.file("kept.png"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    write(dir.file("target.png"), "old");
    fs::create_symlink("target.png", dir.file("link.png"));
    // The same start, draw and close is run on a plain file and on a link. The link must stay a
    // link, and its target receives the picture.
    for (const char* name : {"kept.png", "link.png"}) {
        SCOPED_TRACE(name);
        GraphicsScreen screen(makeAdapter({AdapterKind::PngFile, dir.file(name)}));
        ASSERT_EQ(screen.initGraph(), grOk);
        screen.line(0, 0, 639, 479);
        EXPECT_EQ(readText(dir.file(name)), "old") << "nothing changes before the close";
        ASSERT_EQ(screen.closeGraph(), grOk);
        const auto image = readPng(dir.file(name));
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->pixels, screen.frameBuffer().pixels());
    }
    EXPECT_EQ(fs::status(dir.file("kept.png")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(fs::is_symlink(dir.file("link.png")));
    EXPECT_EQ(entries(), (std::vector<std::string>{"kept.png", "link.png", "target.png"}));

    // A file size limit makes the write fail as a full disk would.
    write(dir.file("kept.png"), "old");
    GraphicsScreen screen(makeAdapter({AdapterKind::PngFile, dir.file("kept.png")}));
    ASSERT_EQ(screen.initGraph(), grOk);
    screen.line(0, 0, 639, 479);
    // The lambda limits the FileSizeLimit to the close alone. A 100-byte cap is far below the
    // picture's size, so the write fails with EFBIG.
    const int closed = [&] {
        const orvex::test::FileSizeLimit limit(100);
        return screen.closeGraph();
    }();
    EXPECT_EQ(closed, grIOerror);
    EXPECT_EQ(screen.resultDetail(), "cannot write " + dir.file("kept.png") + ": File too large");
    // After the failed write, the older content and the directory listing are both exactly as
    // before.
    EXPECT_EQ(readText(dir.file("kept.png")), "old");
    EXPECT_EQ(entries(), (std::vector<std::string>{"kept.png", "link.png", "target.png"}));
}

TEST(NoAdapter, FindsNoHardware)
{
    GraphicsScreen screen(makeAdapter({AdapterKind::NoAdapter, ""}));
    // Choosing no adapter makes every start fail as if no hardware were found.
    EXPECT_EQ(screen.initGraph(), grNotDetected);
}

}  // namespace
