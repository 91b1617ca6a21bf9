// The timeline of a played run and the commands around it, as plain logic.
#include "ide/playback/playback_commands.h"
#include "ide/playback/timeline.h"

#include <Qt>

#include <gtest/gtest.h>

using namespace orvex::ide::playback;
using Time = Timeline::Time;
using State = Timeline::State;

namespace {

// Four steps at 10, 20, 20 (folded into one frame) and 40 ms.
std::vector<Time> fourSteps() { return {Time{0}, Time{10'000}, Time{20'000}, Time{20'000}, Time{40'000}}; }

// Each test takes a fresh timeline over the five times of fourSteps, so positions run from 0 to 4
// and no test sees another's moves.
Timeline withRun()
{
    Timeline timeline;
    timeline.setRun(fourSteps());
    return timeline;
}

}  // namespace

// A timeline given a run starts on the still picture, and play jumps to the first step whatever
// time is passed to it.
TEST(Timeline, StartsOnTheStillPictureAndPlaysFromTheStart)
{
    Timeline timeline = withRun();
    EXPECT_EQ(timeline.state(), State::Still);
    // Four is the index of the last of the five times, so the still picture sits where the run
    // ends.
    EXPECT_EQ(timeline.position(), 4) << "the still picture is the whole run";
    timeline.play(Time{1'000'000});
    EXPECT_EQ(timeline.state(), State::Playing);
    EXPECT_EQ(timeline.position(), 0);
}

TEST(Timeline, PlayingShowsTheLastStepDueAndPausesAtTheEnd)
{
    Timeline timeline = withRun();
    // Play starts at 5 s rather than at 0, so the ticks show that due times are counted from the
    // moment of play, not from zero.
    const Time start{5'000'000};
    timeline.play(start);
    // Each row is a tick at start plus afterUs, with the position, the flag tick should return and
    // the state after that tick.
    const struct {
        long afterUs;
        int position;
        bool changed;
        State state;
    } kTicks[] = {
        {9'999, 0, false, State::Playing},
        {10'000, 1, true, State::Playing},
        {25'000, 3, true, State::Playing},  // both steps of the frame at 20 ms
        {30'000, 3, false, State::Playing},
        {60'000, 4, true, State::Paused},
    };
    for (const auto& t : kTicks) {
        SCOPED_TRACE(t.afterUs);
        // Traced: at 9999 no step is due yet; at 10000 step 1 is due exactly, so a step counts
        // from its own time on; at 25000 both entries at 20000 are due and the last of them, 3, is
        // shown; at 60000 the last time is passed, the position is 4 and playing turns into a
        // pause.
        EXPECT_EQ(timeline.tick(start + Time{t.afterUs}), t.changed);
        EXPECT_EQ(timeline.position(), t.position);
        EXPECT_EQ(timeline.state(), t.state);
    }
    // Played again from the end, it starts over.
    timeline.play(start + Time{100'000});
    // Play from the paused end goes back to position 0 rather than staying at 4.
    EXPECT_EQ(timeline.position(), 0);
}

TEST(Timeline, StepsAndJumpsPauseWithinTheRun)
{
    Timeline timeline = withRun();
    // Stepping back from the still picture treats it as position 4, and any step pauses.
    timeline.step(-1);
    EXPECT_EQ(timeline.position(), 3) << "back from the still picture: the step before the last";
    EXPECT_EQ(timeline.state(), State::Paused);
    timeline.step(1);
    // The second step forward stays at 4: steps stop at the last position rather than wrapping.
    timeline.step(1);
    EXPECT_EQ(timeline.position(), 4);
    timeline.toStart();
    // Likewise a step back at position 0 stays at 0.
    timeline.step(-1);
    EXPECT_EQ(timeline.position(), 0);
    timeline.play(Time{0});
    // toEnd while playing pauses on the last step; only showStill brings back the Still state.
    timeline.toEnd();
    EXPECT_EQ(timeline.state(), State::Paused);
    EXPECT_EQ(timeline.position(), 4);
    timeline.showStill();
    EXPECT_EQ(timeline.state(), State::Still);
}

TEST(Timeline, ANewSpeedGoesOnFromTheStepShown)
{
    Timeline timeline = withRun();
    timeline.play(Time{0});
    timeline.tick(Time{10'000});
    ASSERT_EQ(timeline.position(), 1);
    // Twice as slow from 50 ms on: step 2 is 20 ms after step 1, not 10.
    timeline.retime({Time{0}, Time{20'000}, Time{40'000}, Time{40'000}, Time{80'000}}, Time{50'000});
    // Traced: in the new times step 2 comes 20000 after step 1, and step 1 counts as shown from
    // the retime at 50000, so step 2 is due at 70000; at 69000 nothing changes and 1000 remain.
    EXPECT_FALSE(timeline.tick(Time{69'000}));
    EXPECT_EQ(timeline.untilNextStep(Time{69'000}), Time{1'000});
    EXPECT_TRUE(timeline.tick(Time{70'000}));
    // At 70000 both entries at 40000 fall due together, so the position jumps from 1 to 3.
    EXPECT_EQ(timeline.position(), 3);
}

// faster and slower return false once the speed is at an end of kSpeeds, which is what ends both
// loops.
TEST(Timeline, SpeedsStopAtTheEndsOfTheList)
{
    Timeline timeline;
    EXPECT_EQ(timeline.speed(), 1.0);
    int faster = 0;
    while (timeline.faster()) ++faster;
    EXPECT_EQ(timeline.speed(), kSpeeds.back());
    int slower = 0;
    while (timeline.slower()) ++slower;
    EXPECT_EQ(timeline.speed(), kSpeeds.front());
    // The faster terms cancel: slower counts the moves from the last speed to the first, one fewer
    // than the number of speeds.
    EXPECT_EQ(faster + 1 + slower - faster, int(kSpeeds.size()));
}

TEST(Timeline, ADroppedRunGoesBackToTheStillPicture)
{
    Timeline timeline = withRun();
    // Two steps back from the still picture leave the timeline paused at position 2 before the run
    // is dropped.
    timeline.step(-2);
    timeline.dropRun();
    EXPECT_EQ(timeline.state(), State::Still);
    EXPECT_FALSE(timeline.hasRun());
    // Without a run, play leaves the state as it is.
    timeline.play(Time{0});
    EXPECT_EQ(timeline.state(), State::Still) << "nothing to play until a run is there";
    timeline.setRun({Time{0}, Time{1}});
    // toEnd on the two-time run puts the position at 1, which is in range for the five-time run
    // set next, so it stays there.
    timeline.toEnd();
    timeline.setRun(fourSteps());
    EXPECT_EQ(timeline.position(), 1) << "a position is kept within a new run";
}

TEST(PlaybackCommands, KeysGiveTheirCommands)
{
    const struct {
        int key;
        std::optional<Command> command;
    } kKeys[] = {
        {Qt::Key_Space, Command::PlayPause}, {Qt::Key_Left, Command::StepBack}, {Qt::Key_Right, Command::StepForward},
        {Qt::Key_Home, Command::ToStart},    {Qt::Key_End, Command::ToEnd},     {Qt::Key_Escape, Command::StillPicture},
        {Qt::Key_Plus, Command::Faster},     {Qt::Key_Minus, Command::Slower},  {Qt::Key_A, std::nullopt},
        {Qt::Key_Up, std::nullopt},
    };
    // Key_A and Key_Up give no command; on a failure the key code is printed.
    for (const auto& k : kKeys) EXPECT_EQ(commandForKey(k.key), k.command) << k.key;
}

TEST(PlaybackCommands, EntriesFollowTheState)
{
    // Finds the menu entry of a command; a command with no entry throws, which fails the test
    // instead of reading a missing entry.
    auto entry = [](Command command) {
        for (const MenuEntry& e : menuEntries())
            if (e.command == command) return e;
        throw std::logic_error("no entry");
    };
    // A default PlayerState is the case of no run at all, in which both step commands are expected
    // to be enabled.
    PlayerState noRun;
    PlayerState still{State::Still, 4, 4, true};
    PlayerState atStart{State::Paused, 0, 4, true};
    PlayerState playing{State::Playing, 2, 4, true};
    PlayerState emptyRun{State::Paused, 0, 0, true};
    // saving is the still picture with busy set, so any difference from still comes from busy
    // alone.
    PlayerState saving = still;
    saving.busy = true;
    PlayerState fastest = playing;
    fastest.speed = kSpeeds.back();
    PlayerState dos = still;
    dos.look = orvex::ide::playback::Look::Dos;
    const struct {
        const char* name;
        // Held by reference: the states above are locals that outlive the table.
        const PlayerState& state;
        Command command;
        bool enabled;
        const char* text;
    } kCases[] = {
        {"no run yet: stepping records first", noRun, Command::StepForward, true, "Step &Forward"},
        {"no run yet: back too", noRun, Command::StepBack, true, "Step &Back"},
        {"the still picture is the end", still, Command::StepForward, false, "Step &Forward"},
        {"the still picture is the end, to the end too", still, Command::ToEnd, false, "To &End"},
        {"back from the still picture", still, Command::StepBack, true, "Step &Back"},
        {"nothing before the start", atStart, Command::StepBack, false, "Step &Back"},
        {"nothing before the start, to the start", atStart, Command::ToStart, false, "To &Start"},
        {"a run without paints has nowhere to go", emptyRun, Command::StepBack, false, "Step &Back"},
        {"the still picture shown", still, Command::StillPicture, false, "Still P&icture"},
        {"back to the still picture", playing, Command::StillPicture, true, "Still P&icture"},
        {"playing pauses", playing, Command::PlayPause, true, "&Pause"},
        {"paused plays", atStart, Command::PlayPause, true, "&Play"},
        {"no faster than the fastest", fastest, Command::Faster, false, "F&aster"},
        {"one file at a time", saving, Command::SaveGif, false, "Save as &GIF..."},
        {"a file when idle", still, Command::SavePng, true, "Save as P&NG..."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Both enabled and text are checked per state, since PlayPause reads &Pause while playing
        // and &Play when paused.
        const EntryState shown = entryState(entry(c.command), c.state);
        EXPECT_EQ(shown.enabled, c.enabled);
        EXPECT_EQ(shown.text, c.text);
    }
    // Of the two look entries only the one matching the state's look is checked: WindowsLook in
    // the default state, DosLook once look is Dos.
    EXPECT_TRUE(entryState(entry(Command::WindowsLook), still).checked);
    EXPECT_FALSE(entryState(entry(Command::DosLook), still).checked);
    EXPECT_TRUE(entryState(entry(Command::DosLook), dos).checked);
    EXPECT_TRUE(entryState(entry(Command::DosLook), dos).checkable);
}
