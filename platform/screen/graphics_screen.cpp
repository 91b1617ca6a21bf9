// The graphics layer: frame buffer, colour, result codes, text mode and the
// keyboard, shown through an adapter.
#include "graphics_screen.h"

#include "console_keyboard.h"
#include "program_stop.h"

#include "platform/dos/open_file.h"
#include "platform/dos/temporary_files.h"

#include <algorithm>
#include <csignal>
#include <signal.h>
#include <thread>
#include <unistd.h>

namespace orvex::screen {
namespace {

// Signal handlers can only leave a note; the screen reads it at its next
// drawing or key call. These two are the only state outside an object.
volatile std::sig_atomic_t g_pendingSignal = 0;
volatile std::sig_atomic_t g_graphicsActive = 0;

constexpr auto kFrameInterval = std::chrono::duration<double, std::micro>(1'000'000.0 / 60);
// What the window's title adds while the program waits for a key.
constexpr const char* kWaitingTitle = " - press a key";
constexpr auto kKeyPollInterval = std::chrono::milliseconds(50);
// What readKey gives when nobody can press a key, and for a closed window.
constexpr char kOffscreenKey = '\r';
constexpr char kWindowClosedKey = 27;
// The signals that end a drawing run cleanly.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

void onSignal(int signalNumber)
{
    if (g_graphicsActive == 0 || g_pendingSignal != 0) {
        // Nothing to close, or the program did not react to the first signal.
        dos::endBySignal(signalNumber);
        return;
    }
    g_pendingSignal = signalNumber;
}

// An open that waits (a pipe without a writer) is woken by the signal, and no
// drawing or key call comes to take the note: the stop is asked for here.
bool takeStopDuringOpen()
{
    const int signalNumber = g_pendingSignal;
    if (signalNumber == 0) {
        return false;
    }
    g_pendingSignal = 0;
    stopProgram(128 + signalNumber, "");
    return true;
}

}  // namespace

GraphicsScreen::GraphicsScreen() : m_frame(kScreenWidth, kScreenHeight) {}

GraphicsScreen::GraphicsScreen(std::unique_ptr<ScreenAdapter> adapter)
    : m_frame(kScreenWidth, kScreenHeight), m_adapter(std::move(adapter))
{
}

GraphicsScreen::~GraphicsScreen() { closeGraph(); }

void GraphicsScreen::setTitle(std::string title)
{
    m_title = std::move(title);
    if (m_adapter) {
        m_adapter->setTitle(m_title);
    }
}

void GraphicsScreen::showTitle(bool waitingForKey)
{
    m_adapter->setTitle(waitingForKey && !m_title.empty() ? m_title + kWaitingTitle : m_title);
}

void GraphicsScreen::setAdapter(std::unique_ptr<ScreenAdapter> adapter)
{
    closeGraph();
    m_adapter = std::move(adapter);
}

bool GraphicsScreen::ensureAdapter()
{
    if (m_adapter) {
        return true;
    }
    std::string error;
    const auto setting = readScreenSetting(error);
    if (!setting) {
        m_detail = error;
        return false;
    }
    m_adapter = makeAdapter(*setting);
    return true;
}

int GraphicsScreen::initGraph()
{
    m_detail.clear();
    if (!ensureAdapter()) {
        m_result = grInvalidMode;
        return m_result;
    }
    m_result = m_adapter->open(m_detail);
    if (m_result != grOk) {
        return m_result;
    }
    m_state = State::Graphics;
    m_closeResult = grOk;
    g_graphicsActive = 1;
    m_windowClosed = false;
    m_frame.trackTouched(m_adapter->comparesPictures());
    m_frame.clear();
    m_colour = kHighestColour;
    m_adapter->setTitle(m_title);
    m_start = m_clock->now();
    m_lastShown = m_start;
    m_owedFrames = 0;
    m_adapter->presentAt(m_frame, std::chrono::microseconds(0));
    m_frame.forgetTouched();
    m_lastReturn = m_clock->now();
    return m_result;
}

int GraphicsScreen::graphResult()
{
    const int result = m_result;
    m_result = grOk;
    return result;
}

void GraphicsScreen::setColor(int colour) { m_colour = colour & kHighestColour; }

void GraphicsScreen::line(int x1, int y1, int x2, int y2)
{
    m_frame.line(x1, y1, x2, y2, static_cast<std::uint8_t>(m_colour));
}

void GraphicsScreen::outTextXY(int x, int y, std::string_view text)
{
    m_frame.text(x, y, text, static_cast<std::uint8_t>(m_colour));
    present();
}

void GraphicsScreen::clearDevice()
{
    m_frame.clear();
    present();
}

void GraphicsScreen::paintDone()
{
    if (m_colour != 0) {
        present();
    }
}

// Frames start at most 60 times a second, counted from the start of the
// previous one so that the time a present takes is not added on top; the
// speed setting says how many paints make one frame. A recording is not
// slowed down: each frame carries the time the window would have shown it.
void GraphicsScreen::present(FrameRule rule)
{
    checkInterrupt();
    if (m_state != State::Graphics) {
        return;
    }
    const bool window = m_adapter->paced();
    const bool recording = m_adapter->recordsTime();
    const auto now = m_clock->now();
    // When the window would show the picture if it showed it now; a
    // recording leaves out the time it spends itself.
    const auto drawn = recording ? m_lastShown + (now - m_lastReturn) : now;
    auto shown = drawn;
    if (window || recording) {
        if (m_speed > 0) {
            if (rule == FrameRule::Paced) {
                m_owedFrames += 1.0 / m_speed;
                // The slack lets four quarters make a whole frame.
                if (m_owedFrames < 1 - 1e-9) {
                    return;
                }
            }
            const auto due = m_lastShown + std::chrono::duration_cast<PacingClock::TimePoint::duration>(
                                               kFrameInterval * std::min(m_owedFrames, 1e6));
            shown = std::max(drawn, due);
        } else if (rule == FrameRule::Paced && drawn - m_lastShown < kFrameInterval) {
            return;
        }
        if (window) {
            if (rule == FrameRule::Paced) {
                m_clock->sleepUntil(shown);
            }
            shown = m_clock->now();
        }
    }
    m_owedFrames = 0;
    m_lastShown = shown;
    m_adapter->presentAt(m_frame, std::chrono::duration_cast<std::chrono::microseconds>(shown - m_start));
    // Adapters that keep pictures look only at what was drawn since.
    m_frame.forgetTouched();
    m_lastReturn = m_clock->now();
    if (rule == FrameRule::AtOnce) {
        return;
    }
    pollInput(std::chrono::milliseconds(0));
    if (m_windowClosed) {
        stopProgram(kExitInterrupted, "");
    }
}

void GraphicsScreen::pollInput(std::chrono::milliseconds wait)
{
    if (m_state != State::Graphics || m_windowClosed) {
        return;
    }
    if (m_adapter->pollInput(m_keys, wait) == InputState::WindowClosed) {
        m_windowClosed = true;
        m_adapter->leaveGraphics();
    }
}

void GraphicsScreen::checkInterrupt()
{
    const int signalNumber = g_pendingSignal;
    if (signalNumber != 0) {
        g_pendingSignal = 0;
        stopProgram(128 + signalNumber, "");
    }
}

void GraphicsScreen::restoreCrtMode()
{
    if (m_state == State::Graphics) {
        m_adapter->leaveGraphics();
        m_state = State::TextMode;
    }
}

int GraphicsScreen::closeGraph()
{
    if (m_state == State::Closed) {
        return grOk;
    }
    m_state = State::Closed;
    m_detail.clear();
    // A signal while the picture is written would end the process halfway
    // through the file: it is held until the adapter is done, and then takes
    // its default course, since graphics are off by then.
    sigset_t stopSignals;
    sigset_t previous;
    sigemptyset(&stopSignals);
    for (int signalNumber : kStopSignals) {
        sigaddset(&stopSignals, signalNumber);
    }
    sigprocmask(SIG_BLOCK, &stopSignals, &previous);
    m_result = m_adapter->close(m_frame, m_detail);
    m_closeResult = m_result;
    g_graphicsActive = 0;
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return m_result;
}

// Keys come from the window while graphics are on, from the terminal in text
// mode; offscreen nobody can press one, so waits end at once.
bool GraphicsScreen::useConsole() const
{
    return m_state != State::Graphics && !(m_adapter && m_adapter->keysReturnAtOnce());
}

void GraphicsScreen::waitForKey()
{
    checkInterrupt();
    present(FrameRule::AtOnce);
    // The title says that the window waits, for as long as it does.
    const bool titled = m_state == State::Graphics && !m_adapter->keysReturnAtOnce() && m_keys.empty();
    if (titled) {
        showTitle(true);
    }
    waitForKeyUnderTitle();
    if (titled && m_state == State::Graphics && !m_windowClosed) {
        showTitle(false);
    }
}

void GraphicsScreen::waitForKeyUnderTitle()
{
    while (m_keys.empty() && !m_windowClosed) {
        if (m_adapter && m_adapter->keysReturnAtOnce()) {
            return;
        }
        if (useConsole()) {
            if (!consoleHasKeyboard() || consoleKey(true, false)) {
                return;
            }
        } else {
            pollInput(kKeyPollInterval);
        }
        checkInterrupt();
    }
}

bool GraphicsScreen::keyPressed()
{
    checkInterrupt();
    if (!m_keys.empty() || m_windowClosed || (m_adapter && m_adapter->keysReturnAtOnce())) {
        return true;
    }
    if (useConsole()) {
        return !consoleHasKeyboard() || consoleKey(false, false).has_value();
    }
    pollInput(std::chrono::milliseconds(0));
    if (m_windowClosed) {
        // Closed while the program was busy rather than waiting for a key:
        // the run ends, as it would at its next paint.
        stopProgram(kExitInterrupted, "");
        return true;
    }
    return !m_keys.empty();
}

char GraphicsScreen::readKey()
{
    for (;;) {
        waitForKey();
        if (!m_keys.empty()) {
            const char key = m_keys.front();
            m_keys.pop_front();
            return key;
        }
        if (m_windowClosed) {
            return kWindowClosedKey;
        }
        if (!useConsole() || !consoleHasKeyboard()) {
            return kOffscreenKey;
        }
        if (const auto key = consoleKey(true, true)) {
            return *key;
        }
    }
}

PacingClock& steadyPacingClock()
{
    class SteadyClock : public PacingClock {
    public:
        TimePoint now() override { return std::chrono::steady_clock::now(); }
        void sleepUntil(TimePoint time) override { std::this_thread::sleep_until(time); }
    };
    static SteadyClock clock;
    return clock;
}

GraphicsScreen& processScreen()
{
    static GraphicsScreen screen;
    return screen;
}

void installInterruptHandlers()
{
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a console key wait must wake up
    for (int signalNumber : kStopSignals) {
        sigaction(signalNumber, &action, nullptr);
    }
    dos::setOpenStopCheck(&takeStopDuringOpen);
}

}  // namespace orvex::screen
