// The multi-line edit control of a file editor: Qt's plain text editor with
// the edit commands by id, line access by number and an optional margin of
// line numbers, in which one line can carry a mark.
#pragma once

#include "platform/owl/commands.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace orvex::owl {

class EditControl : public QPlainTextEdit, public CommandTarget {
    Q_OBJECT
public:
    explicit EditControl(QWidget* parent = nullptr);

    /// Undo, Cut, Copy, Paste, Delete (the selection only) and Clear All.
    bool command(int id) override;

    /// Lines are counted from 0; a line past the end is empty.
    int lineCount() const;
    QString line(int n) const;
    /// The lines joined by '\n', each exactly as held. (QPlainTextEdit's own
    /// plain text turns no-break spaces and line separators into blanks
    /// and line ends, which would change a file that is saved.)
    QString text() const;
    /// Inserts at the caret, replacing the selection if there is one.
    void insertText(const QString& text);

    void setLineNumbersShown(bool shown);
    bool lineNumbersShown() const { return m_margin != nullptr; }

    /// Marks line n (from 0) with a red dot in the margin of line numbers;
    /// the mark stays with its line while lines are inserted or removed
    /// before it. A line past the end marks the last one; -1 takes the mark
    /// away. `note` is shown when the pointer rests on the mark.
    void setMarkedLine(int n, const QString& note = {});
    /// The marked line (from 0), or -1.
    int markedLine() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class LineNumberMargin;
    int marginWidth() const;
    int markSize() const;
    void placeMargin();
    void paintMargin(QPaintEvent* event);
    bool marginEvent(QEvent* event);

    LineNumberMargin* m_margin = nullptr;
    // At the start of the marked line; null when no line is marked.
    QTextCursor m_mark;
    QString m_markNote;
};

}  // namespace orvex::owl
