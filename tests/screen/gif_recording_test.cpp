// Recording the graphics screen as an animated GIF, the pacing clock and the
// speed setting that time its frames, and the window's title during key waits.
#include "decoded_gif.h"
#include "fake_clock.h"
#include "platform/screen/graphics_screen.h"
#include "platform/screen/program_stop.h"
#include "platform/screen/screen_adapter.h"
#include "platform/screen/screen_setting.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace orvex::screen;
using orvex::test::decodeGif;
using orvex::test::FakeClock;
using orvex::test::Recording;
using namespace std::chrono_literals;

// Records stops instead of ending the test run.
class StopRecorder {
public:
    StopRecorder() { setStopHandler([this](int code, std::string_view) { m_codes.push_back(code); }); }
    StopRecorder(const StopRecorder&) = delete;
    StopRecorder& operator=(const StopRecorder&) = delete;
    ~StopRecorder() { setStopHandler({}); }

private:
    std::vector<int> m_codes;
};

class GifRecording : public ::testing::Test {
protected:
    GifRecording() : m_screen(makeGifAdapter(m_dir.file("out.gif"))) { m_screen.setClock(m_clock); }

    // Paint number n: a short line of its own in colour 15, taking cost of the program's time.
    void paint(int n, std::chrono::microseconds cost)
    {
        m_clock.advance(cost);
        m_screen.setColor(15);
        m_screen.line(10 + 3 * n, 20, 10 + 3 * n, 40 + n % 7);
        m_screen.paintDone();
    }

    Recording finish()
    {
        EXPECT_EQ(m_screen.closeGraph(), grOk);
        const auto recording = decodeGif(m_dir.file("out.gif"));
        EXPECT_TRUE(recording.has_value());
        return recording.value_or(Recording{});
    }

    orvex::test::TempDir m_dir;
    FakeClock m_clock;
    StopRecorder m_stops;
    GraphicsScreen m_screen;
};

int sum(const std::vector<int>& delays, std::size_t count)
{
    int total = 0;
    for (std::size_t i = 0; i < count; ++i) total += delays[i];
    return total;
}

// Frames come at the times the window would show them: every frame but the
// last lasts until the next, the last stays 2 seconds, no frame is shorter
// than 2 hundredths, and presents closer than that merge.
TEST_F(GifRecording, FramesFollowThePacingClockAndTheSpeed)
{
    const struct {
        const char* name;
        double speed;
        std::chrono::microseconds costPerPaint;
        int paints;
        std::size_t frames;
        int hundredthsToLastFrame;
    } kCases[] = {
        // Six frames 1/60 s apart end at 10 hundredths; shown at 2, 3, 5, 7, 8
        // and 10, those at 3 and 8 follow their predecessor too soon and replace it.
        {"presents closer than 2 hundredths merge", 1, 0us, 6, 1 + 4, 6 * 100 / 60},
        {"half speed shows every paint for 2/60 s", 0.5, 0us, 6, 1 + 6, 6 * 2 * 100 / 60},
        {"speed 4 puts four paints into each frame", 4, 0us, 24, 1 + 4, 24 / 4 * 100 / 60},
        {"a program slower than the window sets the pace", 1, 40ms, 5, 1 + 5, 5 * 4},
        // With no pacing, a frame is shown once 1/60 s has passed: every
        // fourth paint of 5 ms, at 2, 4 and 6 hundredths.
        {"no pacing keeps the program's own time", 0, 5ms, 12, 1 + 3, 12 * 5 / 10},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        m_screen.setSpeed(c.speed);
        ASSERT_EQ(m_screen.initGraph(), grOk);
        for (int n = 0; n < c.paints; ++n) paint(n, c.costPerPaint);
        const std::vector<std::uint8_t> last = m_screen.frameBuffer().pixels();
        const Recording recording = finish();
        ASSERT_EQ(recording.pictures.size(), c.frames);
        EXPECT_TRUE(recording.loopsForever);
        EXPECT_EQ(recording.pictures.back(), last);
        EXPECT_EQ(recording.delays.back(), 200);
        EXPECT_EQ(sum(recording.delays, c.frames - 1), c.hundredthsToLastFrame);
        for (int delay : recording.delays) EXPECT_GE(delay, 2);
    }
}

// A frame that shows nothing new would waste the file and stretch nothing:
// unchanged paints add no frame, and a picture that comes back within 2
// hundredths only lengthens the frame before.
// Over a busy picture, a frame sends only its new pixels and lets the rest
// show through; every picture still decodes to what the screen showed.
TEST_F(GifRecording, NewLinesOverABusyPictureShowThroughTheRest)
{
    m_screen.setSpeed(0.5);  // every paint its own frame
    ASSERT_EQ(m_screen.initGraph(), grOk);
    for (int n = 0; n < 200; ++n) {
        m_screen.setColor(1 + n % 15);
        m_screen.line(100 + n, 100, 300, 300 - n);
    }
    std::vector<std::vector<std::uint8_t>> shown;
    for (int n = 0; n < 12; ++n) {
        m_clock.advance(1ms);
        m_screen.setColor(1 + (n * 7) % 15);
        m_screen.line(90 + 17 * n, 95, 310, 320 - 13 * n);
        m_screen.paintDone();
        shown.push_back(m_screen.frameBuffer().pixels());
    }
    // Then a picture that changes everywhere it was drawn: a plain frame
    // after keyed ones.
    m_clock.advance(1ms);
    m_screen.clearDevice();
    m_screen.line(0, 0, 639, 479);
    m_screen.paintDone();
    const std::vector<std::uint8_t> final = m_screen.frameBuffer().pixels();
    const Recording recording = finish();
    const auto first = std::find(recording.pictures.begin(), recording.pictures.end(), shown.front());
    ASSERT_GE(recording.pictures.end() - first, static_cast<std::ptrdiff_t>(shown.size()));
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), first));
    EXPECT_EQ(recording.pictures.back(), final);
    EXPECT_GE(recording.transparentFrames, 10);
}

TEST_F(GifRecording, UnchangedPicturesWriteNoFrames)
{
    ASSERT_EQ(m_screen.initGraph(), grOk);
    m_screen.setColor(15);
    m_screen.line(100, 100, 200, 150);
    for (int i = 0; i < 30; ++i) m_screen.paintDone();  // the line from the first on
    m_screen.clearDevice();                              // blank, waiting for its delay
    m_screen.line(100, 100, 200, 150);
    m_screen.paintDone();     // the line back within 2 hundredths replaces the waiting blank
    m_screen.clearDevice();   // so the line's frame goes on until here
    m_screen.waitForKey();    // the same blank again, shown at once
    const Recording recording = finish();
    // Blank, the line, blank; every frame differs from the one before.
    ASSERT_EQ(recording.pictures.size(), 3u);
    for (std::size_t i = 1; i < recording.pictures.size(); ++i) {
        EXPECT_NE(recording.pictures[i], recording.pictures[i - 1]) << "frame " << i;
    }
    // The line first shows with the first paint, at 1/60 s, and lasts until
    // the 33rd present.
    EXPECT_EQ(recording.delays, (std::vector<int>{100 / 60 + 1, 33 * 100 / 60 - 2, 200}));
}

TEST_F(GifRecording, AnExistingFileIsReplacedOnlyWhenTheRecordingIsComplete)
{
    std::ofstream(m_dir.file("out.gif")) << "an older picture";
    ASSERT_EQ(m_screen.initGraph(), grOk);
    paint(1, 0us);
    std::ifstream before(m_dir.file("out.gif"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(before), {}), "an older picture");
    const Recording recording = finish();
    EXPECT_EQ(recording.pictures.size(), 2u);
    // Nothing is left beside the file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.path()), {}), 1);
}

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The recording compares and copies pictures only inside the boxes the
// screen drew in; a copy of the picture that does not track them makes it
// compare whole pictures. Random sessions of lines, text, clears
// and presents, some closer than the shortest delay and some going back
// to an earlier picture, must give the same file byte for byte both ways.
TEST(GifRecordingFile, DrawnBoxesGiveTheFileOfWholePictures)
{
    orvex::test::TempDir dir;
    std::mt19937 random(120);
    for (int session = 0; session < 12; ++session) {
        SCOPED_TRACE(session);
        auto boxed = makeGifAdapter(dir.file("boxed.gif"));
        auto whole = makeGifAdapter(dir.file("whole.gif"));
        std::string detail;
        ASSERT_EQ(boxed->open(detail), grOk);
        ASSERT_EQ(whole->open(detail), grOk);
        FrameBuffer frame(kScreenWidth, kScreenHeight);
        frame.trackTouched(true);
        const auto wholeCopy = [&frame] {
            FrameBuffer copy = frame;
            copy.trackTouched(false);  // touched everywhere
            return copy;
        };
        std::chrono::microseconds time{0};
        for (int present = 0; present < 40; ++present) {
            const auto colour = static_cast<std::uint8_t>(random() % 16);
            const int x = static_cast<int>(random() % 700) - 30, y = static_cast<int>(random() % 540) - 30;
            switch (random() % 12) {
            case 0:
                frame.clear();
                break;
            case 1:
                frame.text(x, y, "frame", colour);
                break;
            case 2:  // nothing new: the same picture again
                break;
            case 3:  // a line drawn and erased: the picture before it again
                frame.line(x, y, 320, 240, colour);
                frame.line(x, y, 320, 240, 0);
                break;
            default:
                for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n)
                    frame.line(x, y, x + static_cast<int>(random() % 80), y + static_cast<int>(random() % 60), colour);
                break;
            }
            time += std::chrono::microseconds(random() % 40'000);
            boxed->presentAt(frame, time);
            whole->presentAt(wholeCopy(), time);
            frame.forgetTouched();
        }
        frame.line(0, 0, 639, 479, 9);  // drawn after the last present
        ASSERT_EQ(boxed->close(frame, detail), grOk);
        ASSERT_EQ(whole->close(wholeCopy(), detail), grOk);
        const std::string bytes = bytesOf(dir.file("boxed.gif"));
        ASSERT_GT(bytes.size(), 100u);
        ASSERT_TRUE(bytes == bytesOf(dir.file("whole.gif")));
    }
}

TEST(GifRecordingFile, AnUnwritablePathIsReportedAtTheStart)
{
    GraphicsScreen screen(makeGifAdapter("no/such/dir/x.gif"));
    EXPECT_EQ(screen.initGraph(), grIOerror);
    EXPECT_EQ(screen.resultDetail(), "cannot create no/such/dir/x.gif: No such file or directory");
}

// A folder cannot be replaced by a recording: that is known before anything
// is drawn.
TEST(GifRecordingFile, AFolderAsTargetFailsTheStart)
{
    orvex::test::TempDir dir;
    std::filesystem::create_directory(dir.file("taken"));
    std::ofstream(dir.file("taken/inside")) << "x";
    GraphicsScreen screen(makeGifAdapter(dir.file("taken")));
    EXPECT_EQ(screen.initGraph(), grIOerror);
    EXPECT_EQ(screen.resultDetail(), "cannot create " + dir.file("taken") + ": Is a directory");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no partial file is left";
}

// A recording into a pipe or device is written straight into it; one
// through a link replaces the file the link names, and the link stays.
TEST(GifRecordingFile, PipesAndLinksAreWrittenThrough)
{
    orvex::test::TempDir dir;
    std::ofstream(dir.file("target.gif")) << "old";
    std::filesystem::create_symlink("target.gif", dir.file("link.gif"));
    {
        GraphicsScreen screen(makeGifAdapter(dir.file("link.gif")));
        ASSERT_EQ(screen.initGraph(), grOk);
        screen.line(0, 0, 639, 479);
        ASSERT_EQ(screen.closeGraph(), grOk) << screen.resultDetail();
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.gif")));
    const auto throughLink = decodeGif(dir.file("target.gif"));
    ASSERT_TRUE(throughLink.has_value());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::string received;
    std::thread reader([&] {
        char buffer[4096];
        for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) received.append(buffer, got);
        close(ends[0]);
    });
    {
        GraphicsScreen screen(makeGifAdapter("/dev/fd/" + std::to_string(ends[1])));
        ASSERT_EQ(screen.initGraph(), grOk);
        screen.line(0, 0, 639, 479);
        EXPECT_EQ(screen.closeGraph(), grOk) << screen.resultDetail();
    }
    close(ends[1]);
    reader.join();
    std::ofstream(dir.file("piped.gif"), std::ios::binary) << received;
    const auto piped = decodeGif(dir.file("piped.gif"));
    ASSERT_TRUE(piped.has_value());
    EXPECT_EQ(piped->pictures, throughLink->pictures);
}

// A stand-in for the window that counts presents and keeps its title.
class TitledWindow : public ScreenAdapter {
public:
    int open(std::string&) override { return grOk; }
    void present(const FrameBuffer&) override { ++presents; }
    void leaveGraphics() override {}
    int close(const FrameBuffer&, std::string&) override { return grOk; }
    bool keysReturnAtOnce() const override { return false; }
    bool paced() const override { return true; }
    void setTitle(const std::string& text) override { titles.push_back(text); }
    InputState pollInput(std::deque<char>& keys, std::chrono::milliseconds) override
    {
        if (!titles.empty() && titles.back().ends_with(" - press a key")) keys.push_back('x');
        return InputState::Running;
    }

    int presents = 0;
    std::vector<std::string> titles;
};

TEST(WindowPacing, TheSpeedSetsPaintsPerFrameAndTheWindowWaitsItsTurn)
{
    const struct {
        const char* name;
        double speed;
        int paints;
        int presents;
        std::chrono::microseconds slept;
    } kCases[] = {
        {"one paint a frame", 1, 6, 6, 6 * 16'666us},
        {"four paints a frame", 4, 8, 2, 2 * 16'666us},
        {"a paint every other frame", 0.5, 3, 3, 6 * 16'666us},
        {"no pacing", 0, 8, 0, 0us},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto window = std::make_unique<TitledWindow>();
        TitledWindow& log = *window;
        FakeClock clock;
        GraphicsScreen screen(std::move(window));
        screen.setClock(clock);
        screen.setSpeed(c.speed);
        ASSERT_EQ(screen.initGraph(), grOk);
        const auto start = clock.now();
        const int afterStart = log.presents;
        for (int i = 0; i < c.paints; ++i) {
            screen.setColor(15);
            screen.paintDone();
        }
        EXPECT_EQ(log.presents - afterStart, c.presents);
        const auto slept = std::chrono::duration_cast<std::chrono::microseconds>(clock.now() - start);
        EXPECT_NEAR(static_cast<double>(slept.count()), static_cast<double>(c.slept.count()), 10.0);
    }
}

TEST(WindowTitle, SaysThatTheProgramWaitsForAKeyUntilTheKeyCame)
{
    auto window = std::make_unique<TitledWindow>();
    TitledWindow& log = *window;
    GraphicsScreen screen(std::move(window));
    screen.setTitle("orn - spin.m3d");
    ASSERT_EQ(screen.initGraph(), grOk);
    EXPECT_EQ(log.titles.back(), "orn - spin.m3d");
    EXPECT_EQ(screen.readKey(), 'x');
    const std::vector<std::string> lastTwo(log.titles.end() - 2, log.titles.end());
    EXPECT_EQ(lastTwo, (std::vector<std::string>{"orn - spin.m3d - press a key", "orn - spin.m3d"}));
}

TEST(SpeedSetting, AcceptsPaintsPerFrameOrNoPacing)
{
    const struct {
        const char* name;
        const char* value;
        double speed;
    } kCases[] = {
        {"unset plays at the window's pace", nullptr, 1},
        {"whole number", "4", 4},
        {"no pacing", "0", 0},
        {"decimal below one", "0.5", 0.5},
        {"slowest", "0.01", 0.01},
        {"fastest", "1000", 1000},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(parseSpeedSetting(c.value, error), c.speed);
        EXPECT_EQ(error, "");
    }
}

TEST(SpeedSetting, RefusesOtherValuesNamingTheAcceptedForms)
{
    const char* const kRefused[] = {"", "fast", "-1", "+4", "1e2", "4x", " 4", "0x10", "nan", "inf", "1001", "0.001",
                                    "1..2"};
    for (const char* value : kRefused) {
        SCOPED_TRACE(value);
        std::string error;
        EXPECT_EQ(parseSpeedSetting(value, error), std::nullopt);
        EXPECT_EQ(error, std::string("ORVEX_SPEED=") + value +
                             " is not understood; set it to a number of paints per frame from 0.01 to 1000 (4 plays "
                             "four times as fast, 0.5 at half speed), or to 0 for no pacing");
    }
}

}  // namespace
