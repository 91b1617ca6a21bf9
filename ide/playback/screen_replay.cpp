// Playing a recording on a graphics screen with an adapter of the caller's
// choice and a clock that stands still, so that frames fall at the times the
// speed gives them and nowhere else.
#include "ide/playback/screen_replay.h"

#include "platform/screen/graph_result.h"
#include "platform/screen/graphics_screen.h"
#include "platform/screen/screen_adapter.h"
#include "platform/screen/screen_setting.h"

#include <functional>

namespace orvex::ide::playback {

namespace {

// Drawing takes no time: the animator spends far less than a frame on a
// paint, so its frames fall where the speed puts them, as here.
class StillClock : public screen::PacingClock {
public:
    TimePoint now() override { return m_now; }
    void sleepUntil(TimePoint) override {}

private:
    TimePoint m_now{};
};

// Takes the time of every frame and shows nothing.
class TimingAdapter : public screen::ScreenAdapter {
public:
    explicit TimingAdapter(std::function<void(std::chrono::microseconds)> onFrame) : m_onFrame(std::move(onFrame)) {}

    int open(std::string&) override { return screen::grOk; }
    void present(const screen::FrameBuffer&) override {}
    void presentAt(const screen::FrameBuffer&, std::chrono::microseconds time) override { m_onFrame(time); }
    void leaveGraphics() override {}
    int close(const screen::FrameBuffer&, std::string&) override { return screen::grOk; }
    bool keysReturnAtOnce() const override { return true; }
    bool paced() const override { return false; }
    bool recordsTime() const override { return true; }
    screen::InputState pollInput(std::deque<char>&, std::chrono::milliseconds) override
    {
        return screen::InputState::Running;
    }

private:
    std::function<void(std::chrono::microseconds)> m_onFrame;
};

// The calls the animator's host and the screen's back-end make for the
// recorded ones, step by step; lines only when they are wanted. A step's
// last call (the end of its paint) is the one that shows it, so `completing`
// hears of the step just before it. After a run that completed, the
// animator waits for a key, which shows the last picture.
void replay(const PaintRecording& recording, screen::GraphicsScreen& screen, bool drawLines,
            const std::function<void(int step)>& completing)
{
    std::size_t op = 0;
    for (int step = 1; step <= recording.stepCount(); ++step) {
        for (const std::size_t end = recording.opsUpTo(step); op < end; ++op) {
            if (op + 1 == end && completing) completing(step);
            const PaintOp& call = recording.ops[op];
            switch (call.kind) {
            case PaintOp::Kind::Pen: screen.setColor(call.pen); break;
            case PaintOp::Kind::Line:
                if (drawLines) screen.line(call.x1, call.y1, call.x2, call.y2);
                break;
            case PaintOp::Kind::Clear: screen.clearDevice(); break;
            case PaintOp::Kind::PaintDone: screen.paintDone(); break;
            }
        }
    }
    if (recording.end == RecordingEnd::Completed) screen.waitForKey();
}

}  // namespace

std::vector<std::chrono::microseconds> stepTimes(const PaintRecording& recording, double speed)
{
    std::vector<std::chrono::microseconds> times(static_cast<std::size_t>(recording.stepCount()) + 1);
    std::chrono::microseconds last{0};
    std::size_t unshown = 1;  // the first step whose picture no frame has shown yet
    std::size_t done = 0;     // steps whose picture is complete
    auto onFrame = [&](std::chrono::microseconds time) {
        last = time;
        for (; unshown <= done; ++unshown) times[unshown] = time;
    };
    StillClock clock;
    screen::GraphicsScreen screen(std::make_unique<TimingAdapter>(onFrame));
    screen.setClock(clock);
    screen.setSpeed(speed);
    screen.initGraph();
    replay(recording, screen, false, [&](int step) { done = static_cast<std::size_t>(step); });
    // A run cut short shows its last steps no later than the last frame.
    for (; unshown < times.size(); ++unshown) times[unshown] = last;
    screen.closeGraph();
    return times;
}

SaveOutcome saveRun(const PaintRecording& recording, RunFile kind, const std::string& path, double speed)
{
    screen::ScreenSetting setting;
    setting.kind = kind == RunFile::Gif ? screen::AdapterKind::GifFile : screen::AdapterKind::PngFile;
    (kind == RunFile::Gif ? setting.gifPath : setting.pngPath) = path;
    StillClock clock;
    screen::GraphicsScreen screen(screen::makeAdapter(setting));
    screen.setClock(clock);
    screen.setSpeed(speed);
    if (screen.initGraph() != screen::grOk) return {false, screen.resultDetail()};
    replay(recording, screen, true, {});
    if (screen.closeGraph() != screen::grOk) return {false, screen.resultDetail()};
    return {true, {}};
}

}  // namespace orvex::ide::playback
