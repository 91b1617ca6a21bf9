// The timeline of a played run.
#include "ide/playback/timeline.h"

#include <algorithm>

namespace orvex::ide::playback {

void Timeline::setRun(std::vector<Time> times)
{
    m_times = std::move(times);
    m_position = std::clamp(m_position, 0, steps());
}

void Timeline::dropRun()
{
    m_times.clear();
    m_state = State::Still;
    m_position = 0;
}

void Timeline::retime(std::vector<Time> times, Time now)
{
    setRun(std::move(times));
    // The origin is set so that the step shown is due exactly at `now` under the new times. For
    // example, with step 3 now timed at 500 ms and `now` at 10 s, the origin becomes 9.5 s, and
    // playing goes on from step 3 at the new pace.
    if (m_state == State::Playing) m_origin = now - m_times[static_cast<std::size_t>(m_position)];
}

void Timeline::play(Time now)
{
    if (!hasRun()) return;
    // A paused timeline in mid-run resumes where it stands. Only the still picture, or a position
    // at the last step, restarts from step 0.
    if (m_state == State::Still || m_position >= steps()) m_position = 0;
    m_state = State::Playing;
    m_origin = now - m_times[static_cast<std::size_t>(m_position)];
}

void Timeline::pause()
{
    if (m_state == State::Playing) m_state = State::Paused;
}

void Timeline::togglePlay(Time now)
{
    if (m_state == State::Playing)
        pause();
    else
        play(now);
}

void Timeline::step(int delta)
{
    // position() counts the still picture as steps(), so stepping back by one from the still
    // picture lands on steps() - 1.
    m_position = std::clamp(position() + delta, 0, steps());
    m_state = State::Paused;
}

void Timeline::toStart()
{
    m_position = 0;
    m_state = State::Paused;
}

void Timeline::toEnd()
{
    m_position = steps();
    m_state = State::Paused;
}

void Timeline::showStill() { m_state = State::Still; }

bool Timeline::faster()
{
    if (m_speedIndex + 1 >= kSpeeds.size()) return false;
    ++m_speedIndex;
    return true;
}

bool Timeline::slower()
{
    if (m_speedIndex == 0) return false;
    --m_speedIndex;
    return true;
}

int Timeline::dueAt(Time now) const
{
    // The last step whose time has come; steps folded into one frame share it.
    const auto due = std::upper_bound(m_times.begin(), m_times.end(), now - m_origin);
    // upper_bound finds the first time later than the elapsed time, and one before it is the last
    // step due. For example, with times {0, 100, 100, 250} and 120 elapsed, it points at index 3,
    // giving step 2. Before the origin this gives -1, which tick() clamps away.
    return static_cast<int>(due - m_times.begin()) - 1;
}

bool Timeline::tick(Time now)
{
    if (m_state != State::Playing) return false;
    const int before = m_position;
    // The lower bound of the clamp is the current position, so a late or early `now` never moves a
    // playing timeline backwards.
    m_position = std::clamp(dueAt(now), m_position, steps());
    if (m_position >= steps()) m_state = State::Paused;
    return m_position != before;
}

Timeline::Time Timeline::untilNextStep(Time now) const
{
    if (m_state != State::Playing || m_position >= steps()) return Time{0};
    // The guard above leaves m_position below steps(), so index m_position + 1 is still within
    // m_times.
    const Time next = m_times[static_cast<std::size_t>(m_position) + 1];
    return std::max(Time{0}, next - (now - m_origin));
}

}  // namespace orvex::ide::playback
