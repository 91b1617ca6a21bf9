// The graphics layer DOS programs draw with: a 640 x 480 screen of colour
// numbers 0..15, its start and result codes, lines, text, text mode, and the
// keyboard. What the user sees comes from the adapter ORVEX_SCREEN chooses.
//
// A drawing program starts graphics once (the DOS back-end's startGraphics
// does it for programs of the toolkit), draws with setColor, line and
// outTextXY, calls paintDone after each object paint, waits with
// waitForKey or readKey, and ends with closeGraph.
#pragma once

#include "graph_result.h"
#include "pacing_clock.h"
#include "screen_adapter.h"
#include "screen_frame.h"

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace orvex::screen {

class GraphicsScreen {
public:
    /// A screen without an adapter: initGraph takes it from ORVEX_SCREEN.
    GraphicsScreen();
    /// A screen that shows itself through the given adapter.
    explicit GraphicsScreen(std::unique_ptr<ScreenAdapter> adapter);
    GraphicsScreen(const GraphicsScreen&) = delete;
    GraphicsScreen& operator=(const GraphicsScreen&) = delete;
    ~GraphicsScreen();

    /// Replaces the adapter; graphics must be closed.
    void setAdapter(std::unique_ptr<ScreenAdapter> adapter);

    /// How many paints go into each frame the window shows 60 times a
    /// second (see parseSpeedSetting); 0 shows frames as fast as the
    /// program paints, at most 60 a second, without waiting. Recordings
    /// keep the times the window would have shown.
    void setSpeed(double speed) { m_speed = speed; }
    /// The clock that spaces out frames; it must outlive the screen.
    void setClock(PacingClock& clock) { m_clock = &clock; }

    /// What the window calls itself: the program and what it plays. While
    /// the window waits for a key, it says so after the title.
    void setTitle(std::string title);

    /// Starts graphics: the screen is cleared, the colour is the highest
    /// colour, and the result (also kept for graphResult) is 0 or a code.
    /// Called again (graphics on, or after restoreCrtMode) it starts them
    /// afresh, cleared.
    int initGraph();
    /// The result of the last operation that reports one; reading resets it to 0.
    int graphResult();
    /// Why the last failing start or close failed, beyond its code ("" if unknown).
    const std::string& resultDetail() const { return m_detail; }

    int getMaxColor() const { return kHighestColour; }
    int getMaxX() const { return kScreenWidth - 1; }
    int getMaxY() const { return kScreenHeight - 1; }

    /// The drawing colour; numbers beyond 0..15 keep their low four bits.
    void setColor(int colour);
    int getColor() const { return m_colour; }

    /// A line in the current colour, both end points drawn, clipped to the screen.
    void line(int x1, int y1, int x2, int y2);
    /// Text in the 8 x 8 font, top left of the first cell at (x, y), in the
    /// current colour. The window shows it at once.
    void outTextXY(int x, int y, std::string_view text);
    /// Every pixel to colour 0; the window shows it at once.
    void clearDevice();
    /// An object has been painted: in a colour other than 0 the window shows
    /// the picture, at most 60 times a second.
    void paintDone();

    /// Text mode: the window goes away so that what the program writes next
    /// is read on the console. The picture is kept.
    void restoreCrtMode();
    /// Ends graphics; the PNG adapter writes the picture, and Ctrl+C waits
    /// until the file is complete. Closing a closed screen does nothing. 0 or
    /// a code (kept for graphResult).
    int closeGraph();

    /// What the last close that ended graphics gave, until graphics start
    /// again: a picture that could not be written must not pass for success
    /// even when the program ignored closeGraph's result.
    int lastCloseResult() const { return m_closeResult; }

    bool graphicsOn() const { return m_state == State::Graphics; }
    const FrameBuffer& frameBuffer() const { return m_frame; }

    /// Ends the run through the stop handler if Ctrl+C (or SIGTERM, SIGHUP)
    /// came since the last look; every drawing and key call looks too. Cheap
    /// enough for a loop that neither draws nor reads keys.
    void checkInterrupt();

    /// Waits until a key is waiting and leaves it there. The window shows
    /// the final picture first; closing it counts as a key.
    void waitForKey();
    /// True when a key is waiting (always, when nobody can press one). A
    /// window closed since the last look ends the run (code 130); one closed
    /// during a key wait stays a waiting key.
    bool keyPressed();
    /// Waits for a key and takes it. Keys without a character come as 0
    /// followed by their scan code; a closed window reads as Escape (27).
    char readKey();

private:
    enum class State { Closed, Graphics, TextMode };

    enum class FrameRule {
        Paced,  ///< a paint: the speed setting may fold it into a later frame, the window waits its turn
        AtOnce,  ///< before a key wait: shown now
    };
    void present(FrameRule rule = FrameRule::Paced);
    void showTitle(bool waitingForKey);
    void waitForKeyUnderTitle();
    void pollInput(std::chrono::milliseconds wait);
    bool useConsole() const;
    bool ensureAdapter();

    FrameBuffer m_frame;
    std::unique_ptr<ScreenAdapter> m_adapter;
    State m_state = State::Closed;
    int m_colour = kHighestColour;
    int m_result = grOk;
    int m_closeResult = grOk;
    std::string m_detail;
    std::deque<char> m_keys;
    bool m_windowClosed = false;
    PacingClock* m_clock = &steadyPacingClock();
    double m_speed = 1;
    double m_owedFrames = 0;            ///< frames the paints since the last frame account for
    PacingClock::TimePoint m_start{};       ///< when graphics started
    PacingClock::TimePoint m_lastShown{};   ///< when the last frame was shown (a recording's own time)
    PacingClock::TimePoint m_lastReturn{};  ///< when the last present returned, by the clock
    std::string m_title;
};

/// The screen of the process: the one the DOS back-end, the exit hook and
/// the Pascal units share.
GraphicsScreen& processScreen();

/// Catches Ctrl+C, SIGTERM and SIGHUP while graphics are on, so that the
/// screen ends the run cleanly at its next drawing or key call (through the
/// stop handler, code 128 + signal). A second signal ends the process at once.
void installInterruptHandlers();

}  // namespace orvex::screen
