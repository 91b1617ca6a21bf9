// The frame's side of its toolbar, status line, per-editor tool palettes,
// insertion dialogs and generation commands: the frame makes one and calls
// it; the tools themselves (ide/tools) know nothing of the frame. The
// toolbar's own types stay out of this header: the desktop code talks to the
// toolbar only through its stored bytes.
#pragma once

#include "ide/ormi_frame.h"
#include "ide/script_editor.h"
#include "ide/tools/insertion.h"
#include "ide/tools/status_line.h"
#include "ide/tools/tool_palette.h"
#include "platform/owl/mdi_frame.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <memory>
#include <span>
#include <vector>

namespace orvex::ide {

class ToolbarWidget;

class FrameTools : public QObject, public owl::LayoutParticipant {
    Q_OBJECT
public:
    /// Made by the frame, which owns the tools; they live as long as it does.
    FrameTools(OrmiFrame& frame, const FrameOptions& options);

    ToolbarWidget* toolbar() const;
    StatusLine* statusLine() const { return m_statusLine; }
    /// The palette of an editor, or null before the editor was set up.
    ToolPalette* palette(ScriptEditor& editor) const;

    /// Toolbar placement: 810 horizontal, 811 right, 812 left. Nothing
    /// happens when the placement is already in force.
    void placeToolbar(int placementItem);

    /// The toolbar's stored form and its window rectangle in the frame's client area.
    std::vector<unsigned char> toolbarState() const;
    QRect toolbarGeometry() const;
    /// Takes the toolbar out of the layout, hidden, and keeps it.
    void setToolbarAside();
    /// Makes the kept toolbar the frame's toolbar again.
    void putToolbarBack();
    void destroyKeptToolbar();
    /// Makes a toolbar from its stored form the frame's toolbar; false when
    /// the form is damaged, and then nothing changes.
    bool createToolbar(std::span<const unsigned char> state, const QRect& place);
    /// Hides the toolbar, lays out the client area, shows the toolbar.
    void layOut();
    /// The enabling rule's word for a command, passed to the toolbar in place.
    void enableTool(int id, bool enabled);

    /// What happens to an editor: its palette follows.
    void editorCreated(ScriptEditor& editor);
    void editorActivated(ScriptEditor& editor);
    void editorDeactivated(ScriptEditor& editor);
    void editorPlaceChanged(ScriptEditor& editor);
    void editorClosing(ScriptEditor& editor);

    /// The palette's messages and the generation commands on an editor.
    void insertPaint(ScriptEditor& editor);
    void insertFromDialog(ScriptEditor& editor, InsertionKind kind);
    void generate(ScriptEditor& editor, translator::Flavour flavour);
    /// The status line's state: what the editor's last run found, while it
    /// is the active one; null for none.
    void showRunReportOf(ScriptEditor* editor);

    void layoutIn(QRect& freeRect, bool place) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class RuleState { Apply, Keep };
    void adoptToolbar(ToolbarWidget* toolbar, RuleState rule);
    void placeStatusLine();
    ToolPalette* ensurePalette(ScriptEditor& editor);

    OrmiFrame& m_frame;
    const FrameOptions& m_options;
    // Held as plain widgets: the toolbar's type stays out of this header.
    QPointer<QWidget> m_toolbarWindow;
    QPointer<QWidget> m_keptToolbarWindow;
    QPointer<QWidget> m_clientArea;
    QPointer<StatusLine> m_statusLine;
    std::map<ScriptEditor*, QPointer<ToolPalette>> m_palettes;
    // The editor whose report the status line shows; compared only.
    const ScriptEditor* m_reported = nullptr;
    InsertionRecords m_records;
};

}  // namespace orvex::ide
