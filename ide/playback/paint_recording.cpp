// Recording a run: a host and a canvas that keep the drawing calls of a
// run instead of drawing them, with the rules of the window or of the
// animator, as the look asks.
#include "ide/playback/paint_recording.h"

#include "animator/animator.h"
#include "macro/interpreter.h"
#include "orvex/canvas.h"
#include "orvex/rt_obj.h"
#include "platform/dos/dos_path.h"
#include "platform/screen/screen_frame.h"

#include <algorithm>
#include <limits>

namespace orvex::ide::playback {

namespace {

// The window's pens as colour numbers of its colour table.
constexpr std::uint8_t kBlackPen = 0;
constexpr std::uint8_t kWhitePen = 15;

std::int16_t clampToShort(int value)
{
    return static_cast<std::int16_t>(
        std::clamp(value, int{std::numeric_limits<std::int16_t>::min()}, int{std::numeric_limits<std::int16_t>::max()}));
}

// Keeps the calls; shows and hides follow the look's back-end (the screen
// keeps the colour a show or hide set, the device context gets its pen back).
class RecordingCanvas : public Canvas {
public:
    RecordingCanvas(PaintRecording& recording, const Viewport& viewport) : Canvas(viewport), m_recording(recording) {}

    void drawLine(screenPoint from, screenPoint to) override
    {
        if (full()) return;
        m_recording.ops.push_back({PaintOp::Kind::Line, m_pen, clampToShort(from.x), clampToShort(from.y),
                                   clampToShort(to.x), clampToShort(to.y)});
        ++m_recording.lineCount;
    }
    int selectInk(Ink ink, int objectColour) override
    {
        const int before = m_pen;
        if (m_recording.look == Look::Dos)
            setPen(ink == Ink::Show ? objectColour : 0);
        else
            setPen(ink == Ink::Show ? kBlackPen : kWhitePen);
        return before;
    }
    void restoreInk(int token) override
    {
        if (m_recording.look == Look::Windows) setPen(token);
    }

    void setPen(int pen)
    {
        const auto number = static_cast<std::uint8_t>(pen & 15);
        if (number == m_pen || full()) return;
        m_pen = number;
        m_recording.ops.push_back({PaintOp::Kind::Pen, number});
    }
    void add(PaintOp::Kind kind)
    {
        if (!full()) m_recording.ops.push_back({kind, m_pen});
    }
    void setLimit(std::size_t maxOps) { m_maxOps = maxOps; }
    bool full() const { return m_recording.ops.size() >= m_maxOps; }

private:
    PaintRecording& m_recording;
    std::size_t m_maxOps = std::numeric_limits<std::size_t>::max();
    // None yet: the host's first pen (the screen's highest colour, the
    // device context's black pen) is the first call of every recording.
    std::uint8_t m_pen = 0xFF;
};

class RecordingHost : public macro::ScriptHost {
public:
    using Clock = std::chrono::steady_clock;

    RecordingHost(PaintRecording& recording, const ScriptSource& source, const std::atomic<bool>* stop,
                  const RecordingLimits& limits)
        : m_recording(recording), m_source(source), m_canvas(recording, viewportFor(recording)), m_stop(stop),
          m_deadline(Clock::now() + limits.bound)
    {
        m_canvas.setPen(recording.look == Look::Dos ? screen::kHighestColour : kBlackPen);
        m_canvas.setLimit(limits.maxOps);
    }

    int numLines() override
    {
        std::size_t lines = m_source.lines.size();
        // The animator reads the first lines of a script only.
        if (m_recording.look == Look::Dos) lines = std::min(lines, animator::kMaxScriptLines);
        return static_cast<int>(std::min<std::size_t>(lines, std::numeric_limits<int>::max()));
    }
    std::string getLine(int lineNumber) override
    {
        if (lineNumber < 1 || lineNumber > numLines()) return {};
        return m_source.lines[static_cast<std::size_t>(lineNumber - 1)];
    }
    void setColor(int colour) override { m_canvas.setPen(colour); }
    // The window's background is white where the screen's is black, so the
    // script's white is the black pen there.
    void setForeground() override { m_canvas.setPen(dos() ? viewport().maxColor : kBlackPen); }
    void setBackground() override { m_canvas.setPen(dos() ? 0 : kWhitePen); }
    void clearScreen() override
    {
        if (dos()) m_canvas.add(PaintOp::Kind::Clear);
    }
    void paintObject(baseObject& object) override
    {
        object.paint(m_canvas);
        m_canvas.add(PaintOp::Kind::PaintDone);
        closeStep();
    }
    dos::IoResult openObjectFile(const std::string& name, dos::DosFile& file) override
    {
        return file.openRead((m_source.objectFolder / dos::toNativeSeparators(name)).string());
    }
    // The animator ends at every error; the window goes on where the
    // interpreter lets it.
    macro::ErrorResponse reportError(const macro::ScriptError&) override
    {
        return dos() ? macro::ErrorResponse::EndRun : macro::ErrorResponse::Continue;
    }
    void endOfRun(const macro::RunOutcome&) override
    {
        // What the run drew after its last paint (a clear, or a paint cut by
        // the cap) is a step of its own; a pen chosen and never used is not.
        const std::size_t last = m_recording.stepEnds.empty() ? 0 : m_recording.stepEnds.back();
        const bool drew = std::any_of(m_recording.ops.begin() + static_cast<std::ptrdiff_t>(last), m_recording.ops.end(),
                                      [](const PaintOp& op) { return op.kind != PaintOp::Kind::Pen; });
        if (drew) closeStep();
    }
    Viewport& viewport() override { return m_canvas.viewport(); }
    bool stopRequested() override
    {
        if (m_stop && m_stop->load(std::memory_order_relaxed)) {
            m_why = RecordingEnd::Cancelled;
            return true;
        }
        if (m_canvas.full()) {
            m_why = RecordingEnd::Capped;
            return true;
        }
        if (Clock::now() >= m_deadline) {
            m_why = RecordingEnd::TimeBound;
            return true;
        }
        return false;
    }

    RecordingEnd why() const { return m_why; }

private:
    static Viewport viewportFor(const PaintRecording& recording)
    {
        return Viewport{clampToShort(recording.extentWidth), clampToShort(recording.extentHeight), false,
                        static_cast<std::int16_t>(screen::kHighestColour)};
    }
    bool dos() const { return m_recording.look == Look::Dos; }
    // A step holds the calls since the one before.
    void closeStep()
    {
        const std::size_t last = m_recording.stepEnds.empty() ? 0 : m_recording.stepEnds.back();
        if (m_recording.ops.size() > last) m_recording.stepEnds.push_back(m_recording.ops.size());
    }

    PaintRecording& m_recording;
    const ScriptSource& m_source;
    RecordingCanvas m_canvas;
    const std::atomic<bool>* m_stop;
    Clock::time_point m_deadline;
    RecordingEnd m_why = RecordingEnd::Completed;
};

}  // namespace

PaintRecording recordRun(const ScriptSource& source, Look look, int extentWidth, int extentHeight,
                         const std::atomic<bool>* stop, const RecordingLimits& limits)
{
    PaintRecording recording;
    recording.look = look;
    // The screen's extents are its highest coordinates, as the animator's
    // start-up sets them; a window hands its outer size to the projection.
    recording.extentWidth = look == Look::Dos ? screen::kScreenWidth - 1 : extentWidth;
    recording.extentHeight = look == Look::Dos ? screen::kScreenHeight - 1 : extentHeight;
    RecordingHost host(recording, source, stop, limits);
    recording.outcome = macro::runScript(host);
    if (recording.outcome.end == macro::RunEnd::Stopped)
        recording.end = host.why();
    else if (recording.outcome.end == macro::RunEnd::Error)
        recording.end = RecordingEnd::Error;
    return recording;
}

}  // namespace orvex::ide::playback
