// Measuring and painting the margin of line numbers.
#include "platform/owl/line_margin.h"

#include <QFontMetrics>
#include <QPainter>

namespace orvex::owl::line_margin {

namespace {

// The dot's diameter is two thirds of the font's ascent, never below 6 pixels; an ascent of 12
// gives 8.
int markSize(const QFontMetrics& metrics) { return qMax(6, metrics.ascent() * 2 / 3); }

}  // namespace

int width(const QFontMetrics& metrics, int lineCount)
{
    int digits = 1;
    // Counts the digits of the largest line number; 1234 lines go 1234, 123, 12, 1 for 4 digits,
    // and a count of 0 or less is treated as 1.
    for (int count = qMax(1, lineCount); count >= 10; count /= 10) ++digits;
    // With a mark of 8 and a '9' 7 pixels wide, 1234 lines give 8 + 8 + 7 * 4 = 44 pixels.
    return 8 + markSize(metrics) + metrics.horizontalAdvance(QLatin1Char('9')) * qMax(2, digits);
}

void paintBackground(QPainter& painter, const QRect& area)
{
    painter.fillRect(area, QColor(236, 236, 236));
    painter.setPen(QColor(128, 128, 128));
}

void paintLine(QPainter& painter, const QFontMetrics& metrics, int n, const QRect& row, bool marked)
{
    painter.drawText(row.left(), row.top(), row.width() - 4, row.height(), Qt::AlignRight, QString::number(n + 1));
    if (!marked) return;
    const int size = markSize(metrics);
    // Saving and restoring keeps the grey pen of paintBackground for the numbers of the rows that
    // follow.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(150, 0, 0));
    painter.setBrush(QColor(220, 0, 0));
    painter.drawEllipse(QRectF(row.left() + 3, row.top() + (row.height() - size) / 2.0, size, size));
    painter.restore();
}

}  // namespace orvex::owl::line_margin
