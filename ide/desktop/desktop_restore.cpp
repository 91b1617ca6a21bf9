// The order of Save Desktop and Restore Desktop.
#include "ide/desktop/desktop_restore.h"

#include "ide/desktop/desktop_file.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace orvex::ide {

namespace {

// Shows the busy cursor for exactly the lifetime of one object. The constructor calls
// showBusy(true) and the destructor calls showBusy(false), so the cursor comes back even on an
// early return. Copying is deleted so the pair runs only once.
class BusyCursor {
public:
    explicit BusyCursor(DesktopHost& host) : m_host(host) { m_host.showBusy(true); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
    ~BusyCursor() { m_host.showBusy(false); }

private:
    DesktopHost& m_host;
};

// Shows a box only for a status other than Ok, then returns the status unchanged so callers can
// write return report(host, status).
DesktopStatus report(DesktopHost& host, DesktopStatus status)
{
    if (status != DesktopStatus::Ok) host.reportError(kDiskErrorCaption, desktopMessage(status));
    return status;
}

/// Editors numbered 1, 2, ... first in that order, then any numbered 0.
std::vector<const EditorState*> creationSequence(const std::vector<EditorState>& editors)
{
    std::vector<const EditorState*> sequence;
    sequence.reserve(editors.size());
    for (const EditorState& editor : editors) sequence.push_back(&editor);
    const auto rank = [](const EditorState* editor) {
        // Creation order 0 ranks as the largest int, so unnumbered editors come after every
        // numbered one. stable_sort keeps file order among equal ranks: orders 2, 0, 1, 0 become
        // 1, 2, then the two 0s as listed.
        return editor->creationOrder == 0 ? std::numeric_limits<int>::max() : int{editor->creationOrder};
    };
    std::stable_sort(sequence.begin(), sequence.end(),
                     [&](const EditorState* a, const EditorState* b) { return rank(a) < rank(b); });
    return sequence;
}

/// Creates the restored windows; answers how many editors were listed and
/// how many opened.
std::pair<std::size_t, std::size_t> createRestored(DesktopHost& host, const Desktop& desktop)
{
    const std::vector<const EditorState*> sequence = creationSequence(desktop.editors);
    // Caps creation at kMostRestoredEditors: 150 listed gives {150, 100}, which restoreDesktop
    // turns into a message.
    const std::size_t opened = std::min(sequence.size(), kMostRestoredEditors);
    for (std::size_t i = 0; i < opened; ++i) host.createEditor(*sequence[i]);
    if (desktop.toolbar) {
        host.createToolbar(*desktop.toolbar);
    } else {
        // With no toolbar in the file, the toolbar set aside becomes the frame's toolbar again and
        // is not destroyed.
        host.putToolbarBack();
    }
    // Layout runs while the kept toolbar still exists; it is destroyed only after the new toolbar
    // has taken its place.
    host.layOut();
    if (desktop.toolbar) host.destroyKeptToolbar();
    // Editors a refused close left open stay beside the restored ones, so
    // the count comes from the windows, not from the number in the file.
    host.applyEditorCount(host.openEditorCount());
    // The placement item follows the restored toolbar's orientation; with no toolbar the current
    // check marks stay.
    if (desktop.toolbar) host.checkPlacementItem(placementItem(desktop.toolbar->orientation));
    return {sequence.size(), opened};
}

}  // namespace

DesktopStatus saveDesktop(DesktopHost& host, const std::filesystem::path& folder)
{
    return report(host, writeDesktopFile(desktopFilePath(folder), host.captureDesktop()));
}

DesktopStatus restoreDesktop(DesktopHost& host, const std::filesystem::path& folder,
                             std::span<const ToolbarDescription> descriptions)
{
    DesktopFileReader file;
    const DesktopStatus opened = file.open(desktopFilePath(folder));
    // An open failure returns before any editor is closed or the toolbar set aside, so nothing in
    // the frame changes.
    if (opened != DesktopStatus::Ok) return report(host, opened);

    DesktopStatus status = DesktopStatus::Ok;
    std::pair<std::size_t, std::size_t> listedAndOpened{0, 0};
    {
        // The busy scope closes before any message box below, so the boxes appear with the normal
        // cursor.
        BusyCursor busy(host);
        // The result is ignored: after a refusal the refused editors stay open and the restore
        // adds its editors beside them.
        host.closeAllEditors();
        host.setToolbarAside();
        Desktop desktop;
        status = file.readBody(descriptions, desktop);
        if (status == DesktopStatus::Ok) {
            listedAndOpened = createRestored(host, desktop);
        } else {
            host.putToolbarBack();
            // On damage no editor is created, so the count is resynchronised with whatever the
            // close left open.
            host.applyEditorCount(host.openEditorCount());
        }
    }
    // On failure the pair stays {0, 0}, so no "left out" message is shown then.
    if (const auto [listed, opened] = listedAndOpened; opened < listed)
        host.reportError(kRestoreCaption, "The desktop file lists " + std::to_string(listed) + " editors; the first " +
                                              std::to_string(opened) + " were opened.");
    // The left-out message comes first, then any disk error.
    return report(host, status);
}

}  // namespace orvex::ide
