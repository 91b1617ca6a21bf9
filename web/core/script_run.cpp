// The page's script host.
#include "web/core/script_run.h"

#include "animator/animator.h"
#include "macro/interpreter.h"
#include "orvex/hdr3d.h"
#include "orvex/rt_obj.h"
#include "platform/dos/text_file.h"
#include "platform/screen/screen_frame.h"

namespace orvex::web {

namespace {

// The Windows look draws on white: the script's foreground is the black pen
// and its background the white one, colour numbers 0 and 15.
constexpr int kBlackPen = 0;
constexpr int kWhitePen = 15;

}  // namespace

Viewport screenViewport()
{
    Viewport viewport;
    viewport.maxX = static_cast<std::int16_t>(screen::kScreenWidth - 1);
    viewport.maxY = static_cast<std::int16_t>(screen::kScreenHeight - 1);
    viewport.maxColor = static_cast<std::int16_t>(screen::kHighestColour);
    return viewport;
}

void LogCanvas::drawLine(screenPoint from, screenPoint to)
{
    // Word by word: an insert of the six as a list cost the run a copy call a line.
    const LogOp op = m_look == Look::Dos ? LogOp::Line : LogOp::PenLine;
    m_log.push_back(static_cast<std::int16_t>(op));
    m_log.push_back(from.x);
    m_log.push_back(from.y);
    m_log.push_back(to.x);
    m_log.push_back(to.y);
    m_log.push_back(static_cast<std::int16_t>(m_colour));
}

int LogCanvas::selectInk(Ink ink, int objectColour)
{
    if (m_look == Look::Dos) {
        setColour(ink == Ink::Show ? objectColour : 0);
    } else {
        setColour(ink == Ink::Show ? kBlackPen : kWhitePen);
    }
    return 0;
}

ScriptRun::ScriptRun(Look look, Sink sink, std::size_t pieceWords, RunLimits limits)
    : m_look(look), m_sink(std::move(sink)), m_pieceWords(pieceWords), m_limits(limits),
      m_canvas(screenViewport(), look, m_log)
{
    if (look == Look::Windows) m_canvas.setColour(kBlackPen);
    // A piece is sent once a paint has filled it: room for the piece and a paint past it.
    m_log.reserve(2 * m_pieceWords);
}

ScriptRunResult ScriptRun::run(const std::string& scriptFile)
{
    ScriptRunResult result;
    const dos::TextLines script = dos::readTextLines(scriptFile, animator::kMaxScriptLines, kMaxStringLength);
    if (script.result != dos::kIoOk) {
        result.outcome.end = macro::RunEnd::Error;
        result.outcome.error = macro::ScriptError{macro::ScriptErrorKind::CanNotLoad, 0,
                                                  "The script could not be read: " + std::to_string(script.result)};
        return result;
    }
    m_lines = script.lines;
    m_start = std::chrono::steady_clock::now();
    m_lastSent = m_start;
    // The screen starts cleared; the Windows look starts on its white window.
    if (m_look == Look::Dos) put(LogOp::Clear);
    result.outcome = macro::runScript(*this);
    // The end of a run shows the final picture whatever the pace folded away.
    markLine();
    put(LogOp::Present);
    // What was sent already has left the log: the rest goes whole.
    if (!m_log.empty()) m_sink(m_log);
    m_log.clear();
    m_sentWords = 0;
    result.limitMessage = m_limitMessage;
    result.scriptLines = m_lines.size();
    result.linesRead = m_linesRead;
    result.paints = m_paints;
    return result;
}

std::string ScriptRun::getLine(int lineNumber)
{
    if (lineNumber < 1 || lineNumber > numLines()) return {};
    ++m_linesRead;
    m_line = lineNumber;
    return m_lines[static_cast<std::size_t>(lineNumber - 1)];
}

void ScriptRun::setColor(int colour) { m_canvas.setColour(colour); }

void ScriptRun::setForeground() { m_canvas.setColour(m_look == Look::Dos ? viewport().maxColor : kBlackPen); }

void ScriptRun::setBackground() { m_canvas.setColour(m_look == Look::Dos ? 0 : kWhitePen); }

void ScriptRun::clearScreen()
{
    // The animation window has nothing to clear: its picture is made afresh each run.
    if (m_look == Look::Windows) return;
    markLine();
    put(LogOp::Clear);
    put(LogOp::Present);
}

void ScriptRun::paintObject(baseObject& object)
{
    markLine();
    object.paint(m_canvas);
    ++m_paints;
    // The screen shows what was painted in a colour other than 0; erasing
    // waits for the next picture.
    if (m_look == Look::Windows || m_canvas.colour() != 0) put(LogOp::Present);
    flushIfFull();
}

macro::ErrorResponse ScriptRun::reportError(const macro::ScriptError&) { return macro::ErrorResponse::EndRun; }

bool ScriptRun::stopRequested()
{
    // The interpreter asks once every thousand or so characters it reads:
    // often enough for the limits, seldom enough for the clock.
    if (!m_limitMessage.empty()) return true;
    const auto now = std::chrono::steady_clock::now();
    if (m_sentWords + m_log.size() > m_limits.maxLogWords) {
        m_limitMessage = "The run drew more than the page keeps; it was stopped.";
    } else if (now - m_start > m_limits.maxTime) {
        m_limitMessage = "The run took longer than " +
                         std::to_string(std::chrono::duration_cast<std::chrono::seconds>(m_limits.maxTime).count()) +
                         " seconds; it was stopped.";
    } else if (!m_log.empty() && now - m_lastSent >= kStreamInterval) {
        // A run that paints slowly is played as it goes, whole piece or not.
        send(now);
    }
    return !m_limitMessage.empty();
}

void ScriptRun::put(LogOp op) { m_log.push_back(static_cast<std::int16_t>(op)); }

void ScriptRun::markLine()
{
    if (m_line == m_loggedLine) return;
    m_log.insert(m_log.end(), {static_cast<std::int16_t>(LogOp::ScriptLine), static_cast<std::int16_t>(m_line)});
    m_loggedLine = m_line;
}

void ScriptRun::flushIfFull()
{
    if (m_log.size() >= m_pieceWords) send(std::chrono::steady_clock::now());
}

void ScriptRun::send(std::chrono::steady_clock::time_point now)
{
    m_sink(m_log);
    m_sentWords += m_log.size();
    m_log.clear();
    m_lastSent = now;
}

}  // namespace orvex::web
