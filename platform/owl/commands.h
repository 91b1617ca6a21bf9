// Commands by number: the framework's own command ids, the handler table a
// window keeps, routing from the focused window up to the frame, and the
// accelerator table that turns keys into commands before any control sees them.
#pragma once

#include <QKeyCombination>

#include <functional>
#include <map>
#include <optional>

class QWidget;

namespace orvex::owl {

/// Command ids the framework's windows handle themselves.
namespace cm {
inline constexpr int kEditCut = 24320;
inline constexpr int kEditCopy = 24321;
inline constexpr int kEditPaste = 24322;
inline constexpr int kEditDelete = 24323;
inline constexpr int kEditClear = 24324;
inline constexpr int kEditUndo = 24325;
inline constexpr int kEditFind = 24326;
inline constexpr int kEditReplace = 24327;
inline constexpr int kEditFindNext = 24328;
inline constexpr int kFileNew = 24331;
inline constexpr int kFileOpen = 24332;
inline constexpr int kFileSave = 24333;
inline constexpr int kFileSaveAs = 24334;
inline constexpr int kArrangeIcons = 24335;
inline constexpr int kTileChildren = 24336;
inline constexpr int kCascadeChildren = 24337;
inline constexpr int kCloseChildren = 24338;
inline constexpr int kExit = 24340;
}  // namespace cm

/// One handler per command id. An id without a handler is not handled, so
/// routing goes on to the parent.
class CommandHandlers {
public:
    using Handler = std::function<void()>;

    /// Replaces any handler the id had; an empty handler removes it.
    void set(int id, Handler handler);
    bool has(int id) const { return m_handlers.count(id) != 0; }
    /// Runs the id's handler; false when there is none.
    bool dispatch(int id) const;

private:
    std::map<int, Handler> m_handlers;
};

/// A window that may handle commands. Widgets that take part in routing
/// inherit it next to their Qt base.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    /// True when the command was handled here and must travel no further.
    virtual bool command(int id) = 0;
};

/// Offers the command to `start`, then to each parent up to the top-level
/// window. Returns whether someone handled it; unhandled commands are ignored.
bool routeCommand(QWidget* start, int id);

/// Keys translated into commands for a frame. Modifiers from the keypad do
/// not count, so Delete on the keypad is Delete.
class Accelerators {
public:
    void add(QKeyCombination key, int id);
    std::optional<int> lookup(QKeyCombination key) const;

private:
    std::map<int, int> m_commands;
};

}  // namespace orvex::owl
