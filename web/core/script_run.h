// One run of a script for the page: the interpreter's host that draws into
// the drawing log instead of a screen, with the looks of the animator (DOS:
// numbered colours on black, every paint in a colour other than 0 shown) and
// of the IDE's animation window (Windows: pens on white), and the limits
// that keep a run from filling the browser's memory or running forever.
#pragma once

#include "macro/script_host.h"
#include "orvex/canvas.h"
#include "web/core/drawing_log.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvex::web {

enum class Look { Dos, Windows };

/// Where a run stops even when the script has not ended.
struct RunLimits {
    std::size_t maxLogWords = 16u << 20;  ///< 32 MB of log
    std::chrono::milliseconds maxTime{10000};
};

/// Canvas over the drawing log; its ink stays set after show or hide, as the
/// graphics screen's colour does.
class LogCanvas : public Canvas {
public:
    LogCanvas(const Viewport& viewport, Look look, std::vector<std::int16_t>& log)
        : Canvas(viewport), m_look(look), m_log(log)
    {
    }

    void drawLine(screenPoint from, screenPoint to) override;
    int selectInk(Ink ink, int objectColour) override;
    void restoreInk(int) override {}

    void setColour(int colour) { m_colour = colour & 15; }
    int colour() const { return m_colour; }

private:
    Look m_look;
    std::vector<std::int16_t>& m_log;
    int m_colour = 15;
};

/// The outcome of a run as the page reports it.
struct ScriptRunResult {
    macro::RunOutcome outcome;
    /// Why the run was cut short by its limits ("" when it was not).
    std::string limitMessage;
    std::size_t scriptLines = 0;  ///< lines the script had (at most 100 are read)
    std::size_t linesRead = 0;    ///< script lines the interpreter read, loops counted
    std::size_t paints = 0;
};

/// Runs a script held in a file of the current folder (its objects are
/// looked for there too, as the animator does). The log is given to sink in
/// pieces of about pieceWords words as the run goes, or what there is when
/// kStreamInterval has passed since the last piece, and the rest at the
/// end; the run stops early when stopRequested answers true.
class ScriptRun : public macro::ScriptHost {
public:
    using Sink = std::function<void(std::span<const std::int16_t>)>;
    /// How long the page may wait for the pictures of a run that paints slowly.
    static constexpr std::chrono::milliseconds kStreamInterval{50};

    ScriptRun(Look look, Sink sink, std::size_t pieceWords, RunLimits limits = {});

    /// Reads the script file as the animator does (100 lines, cut at 255
    /// characters) and runs it. A file that cannot be read is reported as an
    /// error of line 0.
    ScriptRunResult run(const std::string& scriptFile);

    int numLines() override { return static_cast<int>(m_lines.size()); }
    std::string getLine(int lineNumber) override;
    void setColor(int colour) override;
    void setForeground() override;
    void setBackground() override;
    void clearScreen() override;
    void paintObject(baseObject& object) override;
    macro::ErrorResponse reportError(const macro::ScriptError& error) override;
    void endOfRun(const macro::RunOutcome&) override {}
    Viewport& viewport() override { return m_canvas.viewport(); }
    bool stopRequested() override;

private:
    void put(LogOp op);
    /// Logs the line being read before what it draws. Lines that draw
    /// nothing are left out: a loop that only computes logs nothing.
    void markLine();
    void flushIfFull();
    /// Hands the log made since the last piece to the sink.
    void send(std::chrono::steady_clock::time_point now);

    Look m_look;
    Sink m_sink;
    std::size_t m_pieceWords;
    RunLimits m_limits;
    std::vector<std::int16_t> m_log;
    LogCanvas m_canvas;
    std::vector<std::string> m_lines;
    std::size_t m_sentWords = 0;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastSent;
    std::string m_limitMessage;
    std::size_t m_linesRead = 0;
    int m_line = 0;        ///< the line read last
    int m_loggedLine = 0;  ///< the line the log names last
    std::size_t m_paints = 0;
};

/// The screen's viewport for a look: 640 x 480 with 16 colours.
Viewport screenViewport();

}  // namespace orvex::web
