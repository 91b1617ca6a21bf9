// A pacing clock for tests: time passes only when the test says so, or when
// the screen sleeps, so that what a screen does at what time is exact.
#pragma once

#include "platform/screen/pacing_clock.h"

#include <algorithm>
#include <chrono>

namespace orvex::test {

class FakeClock : public screen::PacingClock {
public:
    TimePoint now() override { return m_time; }
    void sleepUntil(TimePoint time) override { m_time = std::max(m_time, time); }
    void advance(std::chrono::microseconds time) { m_time += time; }

private:
    TimePoint m_time{std::chrono::seconds(1000)};
};

}  // namespace orvex::test
