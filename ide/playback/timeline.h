// Where a played run stands: the still picture, paused at a step, or playing
// at a speed; the steps' times come from the screen's pacing.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <vector>

namespace orvex::ide::playback {

/// The speeds a window plays at, in paints per frame of 60 a second as
/// ORVEX_SPEED counts them; 1 is the animator's own pace.
inline constexpr std::array<double, 7> kSpeeds = {0.25, 0.5, 1, 2, 4, 8, 16};
inline constexpr std::size_t kNormalSpeed = 2;

class Timeline {
public:
    using Time = std::chrono::microseconds;

    enum class State {
        Still,    ///< the window's still picture: the whole run drawn
        Paused,   ///< at a step
        Playing,  ///< moving through the steps as their times come
    };

    State state() const { return m_state; }
    /// The step shown: 0 is the blank picture, steps() the last; the still
    /// picture counts as the last.
    int position() const { return m_state == State::Still ? steps() : m_position; }
    int steps() const { return m_times.empty() ? 0 : static_cast<int>(m_times.size()) - 1; }
    bool hasRun() const { return !m_times.empty(); }
    double speed() const { return kSpeeds[m_speedIndex]; }

    /// A run to move through: times[k] is when step k shows, times[0] = 0.
    /// The position stays where it was, within the new run.
    void setRun(std::vector<Time> times);
    /// The run is gone (its text changed): back to the still picture.
    void dropRun();
    /// New times for the same run at another speed; a playing timeline goes
    /// on from the step it shows, at the new pace.
    void retime(std::vector<Time> times, Time now);

    /// Plays from the step shown; from the start when the last step or the
    /// still picture is shown.
    void play(Time now);
    void pause();
    void togglePlay(Time now);
    /// One step forward or back, paused; from the still picture back is the
    /// step before the last.
    void step(int delta);
    void toStart();
    void toEnd();
    void showStill();
    /// One speed up or down the list; false at either end.
    bool faster();
    bool slower();

    /// Moves a playing timeline to the last step due by `now`; at the last
    /// step it pauses there. True when the step shown changed.
    bool tick(Time now);
    /// How long after `now` the next step is due while playing (0 otherwise).
    Time untilNextStep(Time now) const;

private:
    int dueAt(Time now) const;

    std::vector<Time> m_times;
    State m_state = State::Still;
    int m_position = 0;
    Time m_origin{};  ///< the wall time at which step 0 would have shown
    std::size_t m_speedIndex = kNormalSpeed;
};

}  // namespace orvex::ide::playback
