// The script editor window: a file editor with its own font and text colour,
// the script name the IDE's commands use, and the text as a run or a
// generation reads it. It knows nothing of the frame: it tells what happens
// to it through signals, which the frame wires.
#pragma once

#include "ide/runs/run_report.h"
#include "platform/owl/file_editor.h"

#include <QColor>
#include <QFont>
#include <QPointer>

#include <string>
#include <vector>

class QMdiSubWindow;

namespace orvex::ide {

class ScriptEditor : public owl::FileEditor {
    Q_OBJECT
public:
    /// An empty name makes an unnamed window.
    ScriptEditor(const QString& fileName, owl::Prompter& prompter);
    /// Says closing() while the text is still there.
    ~ScriptEditor() override;

    /// Reads the file, then sets the starting font: Courier New, 12 points,
    /// black on white.
    void setUp() override;

    /// The file name, or "Untitled" for an unnamed window.
    QString scriptName() const;
    /// Whether the window edits an object source (a ".3dd" file) rather than a script.
    bool isObjectSource() const;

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
    int lineCount() const { return textControl().lineCount(); }
    QString line(int n) const { return textControl().line(n); }
    /// The whole script at this moment, one element a line, each in the bytes
    /// the saved file would hold: what a run or a generation reads.
    std::vector<std::string> scriptLines() const;
    /// Inserts at the caret, replacing the selection.
    void insertText(const QString& text) { textControl().insertText(text); }

    /// Shows what a run or a generation found: a red dot before the number
    /// of its line and a red wavy underline at its column, which stay with
    /// the text as it is edited until another report takes their place (see
    /// replaces()); a clean report takes them away.
    void showRunReport(const RunReport& report);
    const RunReport& runReport() const { return m_report; }
    /// The status text of the report, with the line where its mark stands now.
    QString runReportText() const;
    /// Puts the caret at a line and column of the script (from 1), the
    /// column clamped to the line.
    void moveCaretTo(int line, int column);

    /// Editor commands: 901, 902 and the file editor's own. The script
    /// commands (Animate, the generations, the palette's messages) are
    /// handled by saying scriptCommand().
    bool command(int id) override;

    /// What the editor's questions go through; its animation windows ask theirs there too.
    using owl::FileEditor::prompter;

    /// The MDI child window around this editor, once placed in one.
    QMdiSubWindow* subWindow() const;
    void attachTo(QMdiSubWindow* child);

signals:
    /// A script command reached this editor.
    void scriptCommand(int id);
    /// The MDI child window around the editor moved or changed size.
    void placeChanged();
    /// The editor is going; its text and its children are still there.
    void closing();
    /// The report shown changed, or the line its mark stands on.
    void runReportChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyTextColour();

    RunReport m_report;
    QFont m_logicalFont;
    QColor m_fontColour = Qt::black;
    QColor m_textColour = Qt::black;
    QPointer<QMdiSubWindow> m_child;
    // Compared with the objects the filter sees, also while the child is being
    // destroyed, when it may no longer be taken as a sub-window.
    const QObject* m_watchedChild = nullptr;
};

}  // namespace orvex::ide
