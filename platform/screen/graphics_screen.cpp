// The graphics layer: frame buffer, colour, result codes, text mode and the
// keyboard, shown through an adapter.
#include "graphics_screen.h"

#include "console_keyboard.h"
#include "program_stop.h"

#include "platform/dos/open_file.h"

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

constexpr auto kFrameInterval = std::chrono::microseconds(1'000'000 / 60);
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
        std::signal(signalNumber, SIG_DFL);
        std::raise(signalNumber);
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
    m_frame.clear();
    m_colour = kHighestColour;
    m_adapter->present(m_frame);
    m_lastPresent = std::chrono::steady_clock::now();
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

void GraphicsScreen::present()
{
    checkInterrupt();
    if (m_state != State::Graphics) {
        return;
    }
    // Frames start at most 60 times a second, counted from the start of the
    // previous one so that the time a present takes is not added on top.
    if (m_adapter->paced()) {
        std::this_thread::sleep_until(m_lastPresent + kFrameInterval);
    }
    m_lastPresent = std::chrono::steady_clock::now();
    m_adapter->present(m_frame);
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
    if (m_state == State::Graphics) {
        m_adapter->present(m_frame);
        m_lastPresent = std::chrono::steady_clock::now();
    }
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
