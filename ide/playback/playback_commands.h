// The commands of a played run: the keys that give them, the entries of the
// window's context menu, and when each entry can be chosen.
#pragma once

#include "ide/playback/paint_recording.h"
#include "ide/playback/timeline.h"

#include <optional>
#include <span>
#include <string>

namespace orvex::ide::playback {

enum class Command {
    PlayPause,
    StepBack,
    StepForward,
    ToStart,
    ToEnd,
    StillPicture,
    Faster,
    Slower,
    WindowsLook,
    DosLook,
    SaveGif,
    SavePng,
};

/// One entry of the context menu; a separator comes before it when `separated`.
struct MenuEntry {
    Command command;
    const char* text;      ///< with "&" before the mnemonic
    const char* shortcut;  ///< the key as the menu shows it, or ""
    bool separated = false;
};

/// The entries in menu order.
std::span<const MenuEntry> menuEntries();

/// The command of a key (a Qt key code) pressed without Ctrl or Alt, if it has one.
std::optional<Command> commandForKey(int key);

/// What the entries depend on.
struct PlayerState {
    Timeline::State state = Timeline::State::Still;
    int position = 0;
    int steps = 0;
    bool hasRun = false;  ///< a recording of the current text is at hand
    Look look = Look::Windows;
    double speed = 1;
    bool busy = false;  ///< a file is being written
};

struct EntryState {
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    std::string text;
};

/// How an entry shows in a state: "&Play" or "&Pause", the look checked. Without a run at hand the stepping entries
/// stay available, since choosing one records the run first.
EntryState entryState(const MenuEntry& entry, const PlayerState& state);

}  // namespace orvex::ide::playback
