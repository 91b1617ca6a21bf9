// The script editor window: a file editor with its own font and text colour,
// the script name the IDE's commands use, the editor count, and hooks for
// the commands and the tool palette that other parts of the IDE attach.
#pragma once

#include "platform/owl/file_editor.h"

#include <QColor>
#include <QFont>
#include <QPointer>

class QMdiSubWindow;

namespace orvex::ide {

class OrmiFrame;

/// What an editor tells the per-editor hooks (the tool palette follows these).
enum class EditorEvent { Created, Activated, Deactivated, Moved, Resized, Destroyed };

class ScriptEditor : public owl::FileEditor {
    Q_OBJECT
public:
    /// Reports an opening to the frame's enabling rule. An empty name makes
    /// an unnamed window.
    ScriptEditor(OrmiFrame& frame, const QString& fileName);
    /// Reports a closing to the frame's enabling rule.
    ~ScriptEditor() override;

    /// Reads the file, then sets the starting font: Courier New, 12 points,
    /// black on white.
    void setUp() override;

    /// The file name, or "Untitled" for an unnamed window.
    QString scriptName() const;
    OrmiFrame& frame() { return m_frame; }

    /// The font as asked for; the face shown may be a fallback when the
    /// asked one is not installed.
    const QFont& logicalFont() const { return m_logicalFont; }
    QColor fontColour() const { return m_fontColour; }
    QColor textColour() const { return m_textColour; }
    void setEditorFont(const QFont& font, const QColor& fontColour);
    void setTextColour(const QColor& colour);
    /// Editor Font: the font dialog on this window's font; Cancel changes nothing.
    void chooseFont();
    /// Text Color: the colour dialog opened on the font colour (not the
    /// text colour); Cancel changes nothing.
    void chooseTextColour();

    /// Sets the 16 custom colours every colour dialog of the run shares to
    /// their starting blues, RGB(0, 0, 16 * k).
    static void startCustomColours();

    /// The script's lines, from 0, as the edit control holds them now.
    int lineCount() const { return editControl().lineCount(); }
    QString line(int n) const { return editControl().line(n); }
    /// Inserts at the caret, replacing the selection.
    void insertText(const QString& text) { editControl().insertText(text); }

    /// Editor commands: 901, 902, the file editor's own, then what the
    /// frame's editor command table holds for the id.
    bool command(int id) override;

    /// The MDI child window around this editor, once added to the frame.
    QMdiSubWindow* subWindow() const;
    void attachTo(QMdiSubWindow* child);
    /// Tells the frame's per-editor hooks.
    void notify(EditorEvent event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyTextColour();

    OrmiFrame& m_frame;
    QFont m_logicalFont;
    QColor m_fontColour = Qt::black;
    QColor m_textColour = Qt::black;
    QPointer<QMdiSubWindow> m_child;
    // Compared with the objects the filter sees, also while the child is being
    // destroyed, when it may no longer be taken as a sub-window.
    const QObject* m_watchedChild = nullptr;
};

}  // namespace orvex::ide
