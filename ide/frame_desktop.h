// Save Desktop and Restore Desktop: the frame's side of the desktop file,
// over its editors and the toolbar its tools hold. The frame makes one and
// calls it; the desktop file's own code (ide/desktop) knows nothing of it.
#pragma once

#include "ide/desktop/desktop_restore.h"
#include "ide/script_editor.h"

#include <QObject>
#include <QRect>

#include <map>

namespace orvex::ide {

class OrmiFrame;

class FrameDesktop : public QObject, public DesktopHost {
    Q_OBJECT
public:
    /// Made by the frame, which owns it.
    explicit FrameDesktop(OrmiFrame& frame);

    /// The desktop file goes to and comes from the frame's work folder.
    void save();
    void restore();
    /// Keeps each editor's place in the normal state, which a minimised or
    /// maximised window no longer shows.
    void editorPlaceChanged(ScriptEditor& editor);
    void editorClosing(ScriptEditor& editor);

    Desktop captureDesktop() override;
    void showBusy(bool busy) override;
    bool closeAllEditors() override;
    int openEditorCount() const override;
    void setToolbarAside() override;
    void putToolbarBack() override;
    void destroyKeptToolbar() override;
    void createToolbar(const ToolbarState& toolbar) override;
    void createEditor(const EditorState& editor) override;
    void layOut() override;
    void checkPlacementItem(int item) override;
    void applyEditorCount(int count) override;
    void reportError(std::string_view caption, std::string_view text) override;

private:
    WindowPart editorPart(ScriptEditor& editor) const;

    OrmiFrame& m_frame;
    // The place each editor had when last in the normal state, which a
    // minimised or maximised window no longer shows.
    std::map<ScriptEditor*, QRect> m_normalPlaces;
};

}  // namespace orvex::ide
