// Edit commands, line access and the line-number margin of the edit control.
#include "platform/owl/edit_control.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>

namespace orvex::owl {

class EditControl::LineNumberMargin : public QWidget {
public:
    explicit LineNumberMargin(EditControl* edit) : QWidget(edit), m_edit(edit) {}
    QSize sizeHint() const override { return {m_edit->marginWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { m_edit->paintMargin(event); }

private:
    EditControl* m_edit;
};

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
        return false;
    }
}

int EditControl::lineCount() const { return document()->blockCount(); }

QString EditControl::line(int n) const
{
    const QTextBlock block = document()->findBlockByNumber(n);
    return block.isValid() ? block.text() : QString();
}

void EditControl::keyPressEvent(QKeyEvent* event)
{
    // Qt makes Shift+Enter a line break inside the line (U+2028), which looks
    // like a new line but would be saved as one long line: every Enter
    // starts a new line.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & Qt::ShiftModifier) && !isReadOnly()) {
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
        if (block != document()->begin()) joined += u'\n';
        joined += block.text();
    }
    return joined;
}

void EditControl::insertText(const QString& text) { textCursor().insertText(text); }

void EditControl::setLineNumbersShown(bool shown)
{
    if (shown == lineNumbersShown()) return;
    if (!shown) {
        delete m_margin;
        m_margin = nullptr;
        setViewportMargins(0, 0, 0, 0);
        return;
    }
    m_margin = new LineNumberMargin(this);
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { placeMargin(); });
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        if (!m_margin) return;
        if (dy)
            m_margin->scroll(0, dy);
        else
            m_margin->update(0, rect.y(), m_margin->width(), rect.height());
    });
    placeMargin();
    m_margin->show();
}

int EditControl::marginWidth() const
{
    int digits = 1;
    for (int count = qMax(1, lineCount()); count >= 10; count /= 10) ++digits;
    return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * qMax(2, digits);
}

void EditControl::placeMargin()
{
    if (!m_margin) return;
    setViewportMargins(marginWidth(), 0, 0, 0);
    const QRect inside = contentsRect();
    m_margin->setGeometry(inside.left(), inside.top(), marginWidth(), inside.height());
}

void EditControl::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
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
    painter.fillRect(event->rect(), QColor(236, 236, 236));
    painter.setPen(QColor(128, 128, 128));
    painter.setFont(font());
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        if (block.isVisible() && top + height >= event->rect().top())
            painter.drawText(0, top, m_margin->width() - 4, fontMetrics().height(), Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        block = block.next();
        top += height;
    }
}

}  // namespace orvex::owl
