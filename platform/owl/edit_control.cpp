// Edit commands, line access and the line-number margin of the edit control
// with its mark.
#include "platform/owl/edit_control.h"

#include "platform/owl/line_margin.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>
#include <QToolTip>

namespace orvex::owl {

class EditControl::LineNumberMargin : public QWidget {
public:
    explicit LineNumberMargin(EditControl* edit) : QWidget(edit), m_edit(edit) {}
    // Only the width counts; placeMargin sets the full geometry.
    QSize sizeHint() const override { return {m_edit->marginWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { m_edit->paintMargin(event); }
    // Tooltips over the mark go to marginEvent; every other event reaches QWidget.
    bool event(QEvent* event) override { return m_edit->marginEvent(event) || QWidget::event(event); }

private:
    EditControl* m_edit;
};

// Without wrapping each block is one row, so one number per block lines up with the text.
EditControl::EditControl(QWidget* parent) : QPlainTextEdit(parent) { setLineWrapMode(QPlainTextEdit::NoWrap); }

bool EditControl::command(int id)
{
    switch (id) {
    case cm::kEditUndo:
        undo();
        return true;
    case cm::kEditCut:
        cut();
        return true;
    case cm::kEditCopy:
        copy();
        return true;
    case cm::kEditPaste:
        paste();
        return true;
    case cm::kEditDelete: {
        QTextCursor cursor = textCursor();
        // With no selection nothing is deleted, yet the id still counts as handled.
        if (cursor.hasSelection()) cursor.removeSelectedText();
        return true;
    }
    case cm::kEditClear: {
        // Through a cursor, so Undo can bring the text back.
        QTextCursor cursor(document());
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        return true;
    }
    default:
        // False for an unknown id, so the caller can pass it on.
        return false;
    }
}

int EditControl::lineCount() const { return document()->blockCount(); }

QString EditControl::line(int n) const
{
    const QTextBlock block = document()->findBlockByNumber(n);
    return block.isValid() ? block.text() : QString();
}

// Counts characters of the document, its final paragraph separator included, not bytes of the
// file.
qint64 EditControl::textSize() const { return document()->characterCount(); }

int EditControl::positionOf(TextPlace place) const
{
    // Clamps both parts. block.length() includes the separator, so length - 1 is the end of the
    // line. For example, on "abc" (length 4), column 10 becomes 3, after the 'c'.
    QTextBlock block = document()->findBlockByNumber(qBound(0, place.line, lineCount() - 1));
    return block.position() + qBound(0, place.column, block.length() - 1);
}

TextPlace EditControl::caret() const
{
    const QTextCursor cursor = textCursor();
    return {cursor.blockNumber(), cursor.positionInBlock()};
}

void EditControl::select(TextPlace anchor, TextPlace caret)
{
    QTextCursor cursor(document());
    cursor.setPosition(positionOf(anchor));
    // The anchor is set first and the caret moves with KeepAnchor, so the selection runs from
    // anchor to caret in either direction.
    cursor.setPosition(positionOf(caret), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

bool EditControl::findNext(const QString& what, Qt::CaseSensitivity sensitivity)
{
    QTextDocument::FindFlags flags;
    if (sensitivity == Qt::CaseSensitive) flags |= QTextDocument::FindCaseSensitively;
    // Searches forward from the current cursor without wrapping. A match becomes the cursor, so
    // the next call starts after it.
    const QTextCursor found = document()->find(what, textCursor(), flags);
    if (found.isNull()) return false;
    setTextCursor(found);
    ensureCursorVisible();
    return true;
}

bool EditControl::isModified() const { return document()->isModified(); }

void EditControl::setUnmodified() { document()->setModified(false); }

void EditControl::setMarks(const std::vector<TextMark>& marks)
{
    QList<QTextEdit::ExtraSelection> selections;
    for (const TextMark& mark : marks) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(document());
        selection.cursor.setPosition(positionOf(mark.start));
        if (mark.lineTint.isValid()) {
            selection.format.setBackground(mark.lineTint);
            // FullWidthSelection tints the whole line, not only characters, so the cursor needs no
            // selection here.
            selection.format.setProperty(QTextFormat::FullWidthSelection, true);
            selections << selection;
        }
        if (mark.underline.isValid()) {
            // The format is reset so the underline carries no tint or full width. The cursor keeps
            // `start` as its anchor and now extends to `end`.
            selection.format = QTextCharFormat();
            selection.cursor.setPosition(positionOf(mark.end), QTextCursor::KeepAnchor);
            selection.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
            selection.format.setUnderlineColor(mark.underline);
            selections << selection;
        }
    }
    setExtraSelections(selections);
}

void EditControl::keyPressEvent(QKeyEvent* event)
{
    // Qt makes Shift+Enter a line break inside the line (U+2028), which looks
    // like a new line but would be saved as one long line: every Enter
    // starts a new line.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & Qt::ShiftModifier) && !isReadOnly()) {
        // insertBlock makes a real paragraph break, which text() joins with '\n'.
        textCursor().insertBlock();
        ensureCursorVisible();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

QString EditControl::text() const
{
    QString joined;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        // A '\n' goes only between blocks, so n lines give n - 1 separators and no final one.
        if (block != document()->begin()) joined += u'\n';
        joined += block.text();
    }
    return joined;
}

void EditControl::insertText(const QString& text) { textCursor().insertText(text); }

void EditControl::setLineNumbersShown(bool shown)
{
    // Returns when nothing changes, so showing twice does not make a second margin.
    if (shown == lineNumbersShown()) return;
    if (!shown) {
        delete m_margin;
        m_margin = nullptr;
        // The viewport takes back the strip the margin used.
        setViewportMargins(0, 0, 0, 0);
        return;
    }
    m_margin = new LineNumberMargin(this);
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { placeMargin(); });
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        // The connections outlive a deleted margin, so the handler checks for one.
        if (!m_margin) return;
        // A scroll moves the margin by the same dy; any other update repaints only the band of the
        // changed rectangle.
        if (dy)
            m_margin->scroll(0, dy);
        else
            m_margin->update(0, rect.y(), m_margin->width(), rect.height());
    });
    placeMargin();
    m_margin->show();
}

int EditControl::marginWidth() const { return line_margin::width(fontMetrics(), lineCount()); }

void EditControl::setMarkedLine(int n, const QString& note)
{
    m_markNote = note;
    if (n < 0) {
        m_mark = QTextCursor();
    } else {
        QTextBlock block = document()->findBlockByNumber(n);
        // A line past the end marks the last line.
        if (!block.isValid()) block = document()->lastBlock();
        // The cursor moves with edits above it, so markedLine() gives the mark's current number,
        // not the one it was set with.
        m_mark = QTextCursor(block);
    }
    if (m_margin) m_margin->update();
}

int EditControl::markedLine() const { return m_mark.isNull() ? -1 : m_mark.blockNumber(); }

bool EditControl::marginEvent(QEvent* event)
{
    // Anything but a tooltip with a mark and a note goes on to QWidget::event.
    if (event->type() != QEvent::ToolTip || m_mark.isNull() || m_markNote.isEmpty()) return false;
    auto* help = static_cast<QHelpEvent*>(event);
    const QTextBlock block = m_mark.block();
    // The margin shares the viewport's top, so the block's viewport geometry compares directly
    // with the pointer's y.
    const QRectF place = blockBoundingGeometry(block).translated(contentOffset());
    if (help->pos().y() >= place.top() && help->pos().y() < place.bottom())
        QToolTip::showText(help->globalPos(), m_markNote, m_margin);
    else
        QToolTip::hideText();
    // Consumed even when the tooltip is hidden, so no default tooltip follows.
    return true;
}

void EditControl::placeMargin()
{
    if (!m_margin) return;
    // The left viewport margin must be set before the margin widget is placed over the strip it
    // leaves.
    setViewportMargins(marginWidth(), 0, 0, 0);
    const QRect inside = contentsRect();
    m_margin->setGeometry(inside.left(), inside.top(), marginWidth(), inside.height());
}

void EditControl::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    // Placed after the base resize, so contentsRect() is already the new one.
    placeMargin();
}

// A new font changes the width of the digits, and so the margin.
void EditControl::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) placeMargin();
}

void EditControl::paintMargin(QPaintEvent* event)
{
    QPainter painter(m_margin);
    line_margin::paintBackground(painter, event->rect());
    painter.setFont(font());
    const int marked = markedLine();
    QTextBlock block = firstVisibleBlock();
    // The top of the first visible block, in viewport coordinates, from which each block's height
    // is added.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        // Blocks above the dirty rectangle are skipped; the loop ends once top passes its bottom.
        if (block.isVisible() && top + height >= event->rect().top()) {
            // Each number sits in a row one font height tall at its block's top, marked when it is
            // the marked line.
            line_margin::paintLine(painter, fontMetrics(), block.blockNumber(),
                                   QRect(0, top, m_margin->width(), fontMetrics().height()),
                                   block.blockNumber() == marked);
        }
        block = block.next();
        top += height;
    }
}

}  // namespace orvex::owl
