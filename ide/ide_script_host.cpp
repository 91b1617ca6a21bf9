// Running a script in the IDE: pens for the script's colours, the first
// error kept, and the time bound.
#include "ide/ide_script_host.h"

#include "macro/interpreter.h"
#include "orvex/rt_obj.h"
#include "platform/dos/dos_path.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace orvex::ide {

namespace {
std::int16_t extent(int pixels)
{
    return static_cast<std::int16_t>(std::clamp(pixels, 0, int{std::numeric_limits<std::int16_t>::max()}));
}
}  // namespace

Viewport windowViewport(int recordedWidth, int recordedHeight)
{
    return Viewport{extent(recordedWidth), extent(recordedHeight), false, 15};
}

IdeScriptHost::IdeScriptHost(gdi::DeviceContext& dc, const Viewport& viewport, const ScriptSource& source,
                             Clock::time_point deadline, const std::atomic<bool>* stop)
    : m_dc(dc), m_canvas(dc, viewport), m_source(source), m_deadline(deadline), m_stop(stop),
      m_penBefore(dc.selectedPen())
{
}

IdeScriptHost::~IdeScriptHost()
{
    if (!m_ended) releasePens();
}

int IdeScriptHost::numLines()
{
    return static_cast<int>(std::min<std::size_t>(m_source.lines.size(), std::numeric_limits<int>::max()));
}

std::string IdeScriptHost::getLine(int lineNumber)
{
    if (lineNumber < 1 || static_cast<std::size_t>(lineNumber) > m_source.lines.size()) return {};
    // The interpreter asks for a line each time it enters one.
    m_lineReached = lineNumber;
    return m_source.lines[static_cast<std::size_t>(lineNumber - 1)];
}

void IdeScriptHost::setColor(int colour)
{
    gdi::PenHandle& pen = m_colourPens[static_cast<std::size_t>(colour & 15)];
    if (pen == gdi::kNoPen) pen = win::createColourPen(m_dc, colour);
    m_dc.selectPen(pen);
}

// The script's white is drawn black and its black white: the window's
// background is white where the graphics screen's is black.
void IdeScriptHost::setForeground() { m_dc.selectPen(m_dc.stockPen(gdi::StockPen::Black)); }

void IdeScriptHost::setBackground() { m_dc.selectPen(m_dc.stockPen(gdi::StockPen::White)); }

void IdeScriptHost::paintObject(baseObject& object) { object.paint(m_canvas); }

dos::IoResult IdeScriptHost::openObjectFile(const std::string& name, dos::DosFile& file)
{
    // Separators turned first, so that a name from the root stays one.
    // Plain files only: a pipe would hold the run in its open until something wrote to it.
    return file.openRead((m_source.objectFolder / dos::toNativeSeparators(name)).string(), dos::FileKinds::RegularOnly);
}

macro::ErrorResponse IdeScriptHost::reportError(const macro::ScriptError& error)
{
    if (!m_firstError) m_firstError = error;
    return macro::ErrorResponse::Continue;
}

void IdeScriptHost::endOfRun(const macro::RunOutcome&)
{
    releasePens();
    m_ended = true;
}

bool IdeScriptHost::stopRequested()
{
    // The interpreter asks only every so many commands, so reading the clock
    // each time costs next to nothing.
    if (m_stop && m_stop->load(std::memory_order_relaxed)) return true;
    return Clock::now() >= m_deadline;
}

void IdeScriptHost::releasePens()
{
    m_dc.selectPen(m_penBefore);
    for (gdi::PenHandle& pen : m_colourPens) {
        if (pen != gdi::kNoPen) m_dc.deletePen(pen);
        pen = gdi::kNoPen;
    }
}

ScriptRun paintScriptRun(const ScriptSource& source, gdi::RgbImage& image, int recordedWidth, int recordedHeight,
                         std::chrono::milliseconds bound, const std::atomic<bool>* stop,
                         macro::CompiledScript* compiled)
{
    image.fill({255, 255, 255});
    gdi::DeviceContext dc(image);
    IdeScriptHost host(dc, windowViewport(recordedWidth, recordedHeight), source, IdeScriptHost::Clock::now() + bound,
                       stop);
    ScriptRun run;
    run.outcome = compiled ? macro::runScript(host, *compiled) : macro::runScript(host);
    run.firstError = host.firstError();
    run.lineReached = host.lineReached();
    return run;
}

macro::RunOutcome paintScript(const ScriptSource& source, gdi::RgbImage& image, int recordedWidth, int recordedHeight,
                              std::chrono::milliseconds bound, const std::atomic<bool>* stop)
{
    return paintScriptRun(source, image, recordedWidth, recordedHeight, bound, stop).outcome;
}

}  // namespace orvex::ide
