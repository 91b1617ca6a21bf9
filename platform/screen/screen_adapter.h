// What shows the frame buffer to the user: a window, a PNG file, or nothing.
// The graphics screen talks to the world only through this interface.
#pragma once

#include "screen_frame.h"
#include "screen_setting.h"

#include <chrono>
#include <deque>
#include <memory>
#include <string>

namespace orvex::screen {

/// What the adapter saw while it looked for input.
enum class InputState {
    Running,
    WindowClosed,  ///< the user closed the window
};

class ScreenAdapter {
public:
    virtual ~ScreenAdapter() = default;

    /// Makes the picture visible (or ready to be written); a graph result code,
    /// with a description in detail on failure. Called again after
    /// leaveGraphics to come back from text mode.
    virtual int open(std::string& detail) = 0;
    /// Shows the frame buffer now. Adapters that show nothing do nothing.
    virtual void present(const FrameBuffer& frame) = 0;
    /// Shows the frame as the window would at time (since graphics started,
    /// by the pacing clock). Only recordings need the time.
    virtual void presentAt(const FrameBuffer& frame, std::chrono::microseconds /*time*/) { present(frame); }
    /// Text mode: the window goes away; the frame buffer is kept.
    virtual void leaveGraphics() = 0;
    /// Graphics end; the PNG adapter writes the picture. 0 or a graph result
    /// code, with a description in detail.
    virtual int close(const FrameBuffer& frame, std::string& detail) = 0;

    /// True when nobody can press a key (offscreen): key waits return at once.
    virtual bool keysReturnAtOnce() const = 0;
    /// True when presents must be spaced out for a human to see them.
    virtual bool paced() const = 0;
    /// True when presents are kept with their times (a recording): they are
    /// not spaced out, but come with the time a window would have shown them.
    virtual bool recordsTime() const { return false; }
    /// True when the adapter compares each picture with the ones before:
    /// the frame it gets then knows what was drawn since the last present.
    virtual bool comparesPictures() const { return false; }
    /// What a window calls itself; adapters without a title ignore it.
    virtual void setTitle(const std::string& /*title*/) {}
    /// Appends the keys pressed since the last call, waiting up to wait for one.
    virtual InputState pollInput(std::deque<char>& keys, std::chrono::milliseconds wait) = 0;
};

/// The adapter a setting names. NoAdapter gives one whose open reports -2.
std::unique_ptr<ScreenAdapter> makeAdapter(const ScreenSetting& setting);

/// An adapter whose open fails with result and says detail: no hardware,
/// or a window that cannot be had.
std::unique_ptr<ScreenAdapter> makeFailingAdapter(int result, std::string detail);

/// The adapter that records every present into an animated GIF at path.
std::unique_ptr<ScreenAdapter> makeGifAdapter(const std::string& path);

}  // namespace orvex::screen
