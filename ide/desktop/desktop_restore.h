// Save Desktop and Restore Desktop as plain algorithms over what the frame
// offers them, so their order is fixed here and tested without windows.
#pragma once

#include "ide/desktop/desktop_model.h"

#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>

namespace orvex::ide {

/// What the frame does for the desktop commands. Calls come only from
/// saveDesktop and restoreDesktop, on the frame's thread.
class DesktopHost {
public:
    virtual ~DesktopHost() = default;

    /// The frame's stored children as they are now: the toolbar's state and
    /// place in the child list, the editors in child order numbered 1, 2, ...
    /// by stacking order (bottom first), and the editor count.
    virtual Desktop captureDesktop() = 0;

    /// Shows the hourglass while true; false brings back the previous cursor.
    virtual void showBusy(bool busy) = 0;

    /// Close all: every changed editor asks whether to save. Answers false
    /// when one refuses, and then no editor is closed.
    virtual bool closeAllEditors() = 0;

    /// Number of editor windows open now.
    virtual int openEditorCount() const = 0;

    /// Takes the current toolbar out of the frame's child list and keeps it.
    virtual void setToolbarAside() = 0;

    /// Makes the kept toolbar the frame's toolbar again, back in the child list.
    virtual void putToolbarBack() = 0;

    /// Destroys the kept toolbar once a new one has taken its place.
    virtual void destroyKeptToolbar() = 0;

    /// Builds a toolbar from its description in the stored orientation, sets
    /// its buttons' enabled flags and place, and makes it the frame's toolbar.
    virtual void createToolbar(const ToolbarState& toolbar) = 0;

    /// Opens an editor window on the stored file (an empty name gives an
    /// unnamed editor) at the stored place and show state; it starts like a
    /// new editor for font and colours. A file no editor may open (a folder,
    /// a pipe, a device, one too large) is left out with a box saying why.
    virtual void createEditor(const EditorState& editor) = 0;

    /// Hides the toolbar, lays out the frame's client area, shows the toolbar.
    virtual void layOut() = 0;

    /// Removes the check marks of 810, 811 and 812 and checks `item`.
    virtual void checkPlacementItem(int item) = 0;

    /// Sets the frame's editor count and applies the enabling rule once:
    /// enabled when the count is above 0, greyed otherwise.
    virtual void applyEditorCount(int count) = 0;

    /// A message box owned by the frame with an exclamation icon and OK.
    virtual void reportError(std::string_view caption, std::string_view text) = 0;
};

/// The most editors a restore opens: a desktop file may list up to 65,535,
/// each one a window, a file read and perhaps a question. The rest are
/// left out and the restore says so.
inline constexpr std::size_t kMostRestoredEditors = 100;
inline constexpr std::string_view kRestoreCaption = "Restore Desktop";

/// Save Desktop: writes the frame's state to "OrmiMDI.DSK" in `folder`
/// (empty: the current folder). On failure the previous file stays whole
/// and "Unable to write desktop file." is reported under "Disk error".
DesktopStatus saveDesktop(DesktopHost& host, const std::filesystem::path& folder);

/// Restore Desktop: replaces the editors and the toolbar by those of
/// "OrmiMDI.DSK" in `folder`, reporting any failure under "Disk error".
///
/// A missing, short or foreign file changes nothing. Otherwise all editors
/// are closed (changed files ask first; a refusal leaves them all open and
/// the restore goes on beside them), the toolbar is set aside and the rest
/// of the file is read. Damage puts the toolbar back. On success the editors
/// are created by creation order, then the toolbar, the frame is laid out,
/// the old toolbar destroyed, the enabling rule applied once and the new
/// placement item checked. A file without a toolbar keeps the current one.
/// The editor count always ends equal to the number of open editors.
DesktopStatus restoreDesktop(DesktopHost& host, const std::filesystem::path& folder,
                             std::span<const ToolbarDescription> descriptions);

}  // namespace orvex::ide
