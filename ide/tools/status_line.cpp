// Status line placement and painting.
#include "status_line.h"

#include <QPainter>

namespace orvex::ide {

std::optional<QRect> statusLineGeometry(QSize frameClient)
{
    // A client 20 pixels high or less gives no placement at all.
    if (frameClient.height() <= kStatusLineHeight) return std::nullopt;
    // For a 640 by 480 client this gives (-1, 460, 642, 20): the side borders sit one pixel
    // outside the client.
    return QRect(-1, frameClient.height() - kStatusLineHeight, frameClient.width() + 2, kStatusLineHeight);
}

void paintStatusLine(QPainter& painter, QSize size, const QString* text)
{
    // The window border, then the grey stock background inside it.
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::black);
    painter.fillRect(QRect(1, 1, size.width() - 2, size.height() - 2), QColor(128, 128, 128));
    if (text == nullptr) return;
    const QString shown = QStringLiteral("I:") + *text;
    const QFontMetrics metrics = painter.fontMetrics();
    const int width = metrics.horizontalAdvance(shown);
    // Text positions are those of the client area, inside the border.
    const QPoint origin(1 + 5, 1 + 2);
    painter.fillRect(QRect(origin, QSize(width, metrics.height())), QColor(130, 130, 130));
    painter.setPen(Qt::black);
    painter.drawText(QRect(origin, QSize(width, metrics.height())), Qt::AlignLeft | Qt::AlignTop, shown);
    // The separator stands 10 pixels past the end of the text and spans the strip's full height.
    painter.drawLine(1 + width + 10, 1, 1 + width + 10, 1 + kStatusLineHeight - 1);
}

StatusLine::StatusLine(QWidget* frame) : QWidget(frame)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tiny placeholder geometry, kept until the frame places the strip.
    setGeometry(-1, -1, 5, 5);
}

void StatusLine::showText(const QString& text)
{
    m_showing = text;
    // repaint paints at once, so the passing text is drawn before it is dropped; any later paint
    // shows the state again.
    repaint();
    m_showing.reset();
}

void StatusLine::setState(const QString& text)
{
    // An unchanged state schedules no repaint.
    if (text == m_state) return;
    m_state = text;
    update();
}

void StatusLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The passing text comes first, then a non-empty state, otherwise only the plain strip.
    const QString* shown = m_showing ? &*m_showing : (m_state.isEmpty() ? nullptr : &m_state);
    paintStatusLine(painter, size(), shown);
}

}  // namespace orvex::ide
