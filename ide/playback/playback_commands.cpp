// Keys, menu entries and their enabling for a played run.
#include "ide/playback/playback_commands.h"

#include <Qt>

#include <array>

namespace orvex::ide::playback {

namespace {

// Menu order. `separated` is set on Faster, WindowsLook and SaveGif, which splits the menu into
// stepping, speed, look and saving groups. The shortcut text is only shown; the keys that act are
// those in kKeys.
constexpr std::array kEntries = {
    MenuEntry{Command::PlayPause, "&Play", "Space"},
    MenuEntry{Command::StepBack, "Step &Back", "Left"},
    MenuEntry{Command::StepForward, "Step &Forward", "Right"},
    MenuEntry{Command::ToStart, "To &Start", "Home"},
    MenuEntry{Command::ToEnd, "To &End", "End"},
    MenuEntry{Command::StillPicture, "Still P&icture", "Esc"},
    MenuEntry{Command::Faster, "F&aster", "+", true},
    MenuEntry{Command::Slower, "S&lower", "-"},
    MenuEntry{Command::WindowsLook, "&Windows Look", "", true},
    MenuEntry{Command::DosLook, "&DOS Look", ""},
    MenuEntry{Command::SaveGif, "Save as &GIF...", "", true},
    MenuEntry{Command::SavePng, "Save as P&NG...", ""},
};

struct KeyBinding {
    int key;
    Command command;
};

// Both Key_Plus and Key_Equal give Faster, so "=" speeds up as well, though the menu shows only
// "+".
constexpr std::array kKeys = {
    KeyBinding{Qt::Key_Space, Command::PlayPause},   KeyBinding{Qt::Key_Left, Command::StepBack},
    KeyBinding{Qt::Key_Right, Command::StepForward}, KeyBinding{Qt::Key_Home, Command::ToStart},
    KeyBinding{Qt::Key_End, Command::ToEnd},         KeyBinding{Qt::Key_Escape, Command::StillPicture},
    KeyBinding{Qt::Key_Plus, Command::Faster},       KeyBinding{Qt::Key_Equal, Command::Faster},
    KeyBinding{Qt::Key_Minus, Command::Slower},
};

}  // namespace

std::span<const MenuEntry> menuEntries() { return kEntries; }

// A linear search where the first binding that matches wins; a key with no binding, such as Key_A,
// gives nullopt.
std::optional<Command> commandForKey(int key)
{
    for (const KeyBinding& binding : kKeys)
        if (binding.key == key) return binding.command;
    return std::nullopt;
}

// Without a run at hand, atStart and atEnd are both false, so every stepping entry is enabled.
// With a run in the Still state, atStart is false and atEnd is true, so Back and To Start stay
// enabled while Forward and To End are greyed.
EntryState entryState(const MenuEntry& entry, const PlayerState& state)
{
    EntryState shown;
    shown.text = entry.text;
    const bool still = state.state == Timeline::State::Still;
    // Unknown until recorded: the command records first and then applies.
    const bool atStart = state.hasRun && !still && state.position == 0;
    // The still picture counts as the end of the run, so nothing lies beyond it to step forward
    // to.
    const bool atEnd = state.hasRun && (still || state.position >= state.steps);
    switch (entry.command) {
    case Command::PlayPause:
        if (state.state == Timeline::State::Playing) shown.text = "&Pause";
        break;
    case Command::StepBack:
    // A recorded run with zero steps has no earlier picture, so stepping back is off even though
    // it is not at its start.
    case Command::ToStart: shown.enabled = !atStart && !(state.hasRun && state.steps == 0); break;
    case Command::StepForward:
    case Command::ToEnd: shown.enabled = !atEnd; break;
    case Command::StillPicture: shown.enabled = !still; break;
    // The bounds of the speed ladder decide this: at its top Faster is greyed, and at its bottom
    // Slower is.
    case Command::Faster: shown.enabled = state.speed < kSpeeds.back(); break;
    case Command::Slower: shown.enabled = state.speed > kSpeeds.front(); break;
    case Command::WindowsLook:
    case Command::DosLook:
        shown.checkable = true;
        // For example, WindowsLook while the look is Windows gives false == false, so it is
        // checked; DosLook gives true == false, so it is not.
        shown.checked = (entry.command == Command::DosLook) == (state.look == Look::Dos);
        break;
    case Command::SaveGif:
    case Command::SavePng: shown.enabled = !state.busy; break;
    }
    return shown;
}

}  // namespace orvex::ide::playback
