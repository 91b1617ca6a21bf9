// The clock that spaces out the frames of the graphics screen. Tests put in
// a clock of their own to decide how much time passes between paints.
#pragma once

#include <chrono>

namespace orvex::screen {

class PacingClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~PacingClock() = default;
    virtual TimePoint now() = 0;
    /// Returns at time at the earliest.
    virtual void sleepUntil(TimePoint time) = 0;
};

/// The real clock, shared by every screen that is given no other.
PacingClock& steadyPacingClock();

}  // namespace orvex::screen
