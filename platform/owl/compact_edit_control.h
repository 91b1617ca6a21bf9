// The edit control of a large file: the text held in a TextBuffer, a few
// bytes a line, and only the lines in view laid out and painted. It has
// the caret, selection, clipboard, Undo, the margin of line numbers with its
// mark and the marks over the text of Qt's editor, without colours.
#pragma once

#include "platform/owl/text_buffer.h"
#include "platform/owl/text_control.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>

class QMenu;

#include <optional>

namespace orvex::owl {

class CompactEditControl : public QAbstractScrollArea, public TextControl {
    Q_OBJECT
public:
    explicit CompactEditControl(QWidget* parent = nullptr);

    /// Takes the text to edit; it starts unmodified, the caret at its start.
    void setBuffer(TextBuffer buffer);
    const TextBuffer& buffer() const { return m_buffer; }

    /// Undo, Cut, Copy, Paste, Delete (the selection only) and Clear All.
    bool command(int id) override;
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void selectAll();
    void deleteSelection();
    bool hasSelection() const { return m_anchor != m_caret; }
    QString selectedText() const { return m_buffer.text(m_anchor, m_caret); }
    TextPlace anchor() const { return m_anchor; }
    /// The menu the right mouse button opens, as Qt's editor has it: the
    /// edit commands, each enabled when it can do something. The caller owns it.
    QMenu* createContextMenu();
    /// The first line in view.
    int firstVisibleLine() const;
    /// The top left of a place in the viewport, where the caret stands at it.
    QPoint pointOf(TextPlace place) const;

    QWidget& widget() override { return *this; }
    int lineCount() const override { return m_buffer.lineCount(); }
    QString line(int n) const override { return m_buffer.line(n); }
    qint64 textSize() const override { return qint64(m_buffer.byteSize()); }
    void insertText(const QString& text) override;
    TextPlace caret() const override { return m_caret; }
    void select(TextPlace anchor, TextPlace caret) override;
    bool findNext(const QString& what, Qt::CaseSensitivity sensitivity) override;
    bool isModified() const override { return m_buffer.isModified(); }
    void setUnmodified() override;
    void setLineNumbersShown(bool shown) override;
    void setMarkedLine(int n, const QString& note = {}) override;
    int markedLine() const override { return m_markedLine; }
    void setMarks(const std::vector<TextMark>& marks) override;
    const std::vector<TextMark>& marks() const { return m_marks; }

signals:
    void textChanged();
    void lineCountChanged(int count);
    void modificationChanged(bool changed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    /// Tab is a character of the text, not a step to the next widget.
    bool focusNextPrevChild(bool) override { return false; }

private:
    enum class Selecting { No, Yes };
    /// The one way the text changes: the range becomes `text`, the caret
    /// goes after it, and the mark and marks keep to their lines.
    void edit(TextPlace from, TextPlace to, const QString& text, TextBuffer::EditKind kind);
    void textReplaced(int firstLine, int oldLastLine, int newLastLine, bool wasModified, int oldLineCount);
    enum class Step { Back, Again };
    void takeStep(Step step);
    void placeCaret(TextPlace place, Selecting selecting);
    bool moveByKey(QKeyEvent* event);
    bool editByKey(QKeyEvent* event);
    void deleteBesideCaret(int direction);
    bool copySelection();
    TextPlace wordEdge(TextPlace from, int direction) const;

    int lineHeight() const;
    int marginWidth() const;
    int visibleLines() const;
    /// Where text starts in the viewport, the horizontal scrolling counted.
    int textLeft() const;
    int lineTop(int n) const;
    int xOf(const QString& text, int column) const;
    int columnAt(const QString& text, int x) const;
    TextPlace placeAt(QPoint point) const;
    void ensureCaretVisible();
    void updateScrollBars();
    void restartBlink();
    void paintLine(QPainter& painter, int n, int top);
    void paintMargin(QPainter& painter, int first, int last);

    TextBuffer m_buffer;
    TextPlace m_caret;
    TextPlace m_anchor;
    // The x the caret keeps to while it goes up and down lines; -1 when the
    // next vertical move starts from where the caret stands.
    int m_wantedX = -1;
    bool m_lineNumbers = false;
    int m_markedLine = -1;
    QString m_markNote;
    std::vector<TextMark> m_marks;
    QBasicTimer m_blink;
    bool m_caretShown = true;
};

}  // namespace orvex::owl
