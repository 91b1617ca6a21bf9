// The IDE's script host: a snapshot of an editor's script and the folder of
// its object files, drawn with the Windows back-end into a window's own
// image, errors noted for the author while the run goes on as before, and
// every run bounded in time so that a script with a huge loop ends.
#pragma once

#include "macro/interpreter.h"
#include "macro/script_host.h"
#include "orvex/win/win_canvas.h"
#include "platform/gdi/device_context.h"

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvex::ide {

/// What a run reads: the script's lines (line n from 1 is element n - 1, in
/// the bytes of the saved file), taken once before the run, and the folder
/// its object files are looked up in.
struct ScriptSource {
    std::vector<std::string> lines;
    std::filesystem::path objectFolder;
};

/// One run of a script into an image through a device context. The
/// viewport's extents are the window's recorded outer size; its perspective
/// switch starts off at every run.
class IdeScriptHost : public macro::ScriptHost {
public:
    using Clock = std::chrono::steady_clock;

    /// `stop`, when given, ends the run promptly once it turns true; the
    /// run also ends at `deadline`.
    /// The source is read, not copied: it outlives the host.
    IdeScriptHost(gdi::DeviceContext& dc, const Viewport& viewport, const ScriptSource& source,
                  Clock::time_point deadline, const std::atomic<bool>* stop = nullptr);
    IdeScriptHost(const IdeScriptHost&) = delete;
    IdeScriptHost& operator=(const IdeScriptHost&) = delete;
    /// Gives the device context its pen back should a run not have reached its end.
    ~IdeScriptHost() override;

    int numLines() override;
    std::string getLine(int lineNumber) override;
    void setColor(int colour) override;
    void setForeground() override;
    void setBackground() override;
    void clearScreen() override {}
    void paintObject(baseObject& object) override;
    /// The name in the source's object folder (an absolute name as it is).
    dos::IoResult openObjectFile(const std::string& name, dos::DosFile& file) override;
    /// Keeps the first error for firstError(); a bad axis and an unmatched
    /// "<" let the run go on.
    macro::ErrorResponse reportError(const macro::ScriptError& error) override;
    /// The device context gets back the pen it had, and the colour pens go.
    void endOfRun(const macro::RunOutcome& outcome) override;
    Viewport& viewport() override { return m_canvas.viewport(); }
    bool stopRequested() override;

    /// The first error of the run, also one the run went on after.
    const std::optional<macro::ScriptError>& firstError() const { return m_firstError; }
    /// The line the run was reading last (from 1; 0 before the first):
    /// where a stopped run stood.
    int lineReached() const { return m_lineReached; }

private:
    void releasePens();

    gdi::DeviceContext& m_dc;
    win::WinCanvas m_canvas;
    const ScriptSource& m_source;
    Clock::time_point m_deadline;
    const std::atomic<bool>* m_stop;
    gdi::PenHandle m_penBefore;
    // One pen per colour number, made when first asked for and kept for the
    // run: a loop that sets its colour each pass does not pile up pens.
    std::array<gdi::PenHandle, 16> m_colourPens{};
    bool m_ended = false;
    std::optional<macro::ScriptError> m_firstError;
    int m_lineReached = 0;
};

/// The viewport of a window's run: the recorded outer size as the extents
/// (the size itself, as the window's size is handed to the projection), no
/// perspective, the colours 0 to 15.
Viewport windowViewport(int recordedWidth, int recordedHeight);

/// How a run into a picture went.
struct ScriptRun {
    macro::RunOutcome outcome;
    /// The first error, also one the run went on after (a bad axis).
    std::optional<macro::ScriptError> firstError;
    /// The line read last: where a stopped run stood.
    int lineReached = 0;
};

/// One paint: the image whitened, then one complete run of the script with
/// the recorded size as the extents of the projection, ended by `stop` or
/// once `bound` has passed. `compiled`, when given, keeps the script's lines
/// compiled from one paint to the next (one run at a time).
ScriptRun paintScriptRun(const ScriptSource& source, gdi::RgbImage& image, int recordedWidth, int recordedHeight,
                         std::chrono::milliseconds bound, const std::atomic<bool>* stop = nullptr,
                         macro::CompiledScript* compiled = nullptr);
/// The same paint, answering only how the run ended.
macro::RunOutcome paintScript(const ScriptSource& source, gdi::RgbImage& image, int recordedWidth, int recordedHeight,
                              std::chrono::milliseconds bound, const std::atomic<bool>* stop = nullptr);

}  // namespace orvex::ide
