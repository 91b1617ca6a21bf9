// The multi-line edit control of a file editor of usual size: Qt's plain
// text editor with the edit commands by id, line access by number and an
// optional margin of line numbers, in which one line can carry a mark.
#pragma once

#include "platform/owl/text_control.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace orvex::owl {

class EditControl : public QPlainTextEdit, public TextControl {
    Q_OBJECT
public:
    explicit EditControl(QWidget* parent = nullptr);

    /// Undo, Cut, Copy, Paste, Delete (the selection only) and Clear All.
    bool command(int id) override;

    QWidget& widget() override { return *this; }
    int lineCount() const override;
    QString line(int n) const override;
    qint64 textSize() const override;
    /// The lines joined by '\n', each exactly as held. (QPlainTextEdit's own
    /// plain text turns no-break spaces and line separators into blanks
    /// and line ends, which would change a file that is saved.)
    QString text() const;
    void insertText(const QString& text) override;
    TextPlace caret() const override;
    void select(TextPlace anchor, TextPlace caret) override;
    bool findNext(const QString& what, Qt::CaseSensitivity sensitivity) override;
    bool isModified() const override;
    void setUnmodified() override;
    void setMarks(const std::vector<TextMark>& marks) override;

    void setLineNumbersShown(bool shown) override;
    bool lineNumbersShown() const { return m_margin != nullptr; }

    void setMarkedLine(int n, const QString& note = {}) override;
    int markedLine() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class LineNumberMargin;
    int positionOf(TextPlace place) const;
    int marginWidth() const;
    void placeMargin();
    void paintMargin(QPaintEvent* event);
    bool marginEvent(QEvent* event);

    LineNumberMargin* m_margin = nullptr;
    // At the start of the marked line; null when no line is marked.
    QTextCursor m_mark;
    QString m_markNote;
};

}  // namespace orvex::owl
