// The margin of line numbers of both edit controls, Qt's editor and the
// compact one: its width, its colours and the red dot of the marked line,
// so that a file looks the same in either.
#pragma once

#include <QRect>

class QFontMetrics;
class QPainter;

namespace orvex::owl::line_margin {

/// Room for the numbers of `lineCount` lines, two digits at least, and for
/// the mark. The mark's column stays free when no line is marked, so that
/// the text does not move when a mark comes or goes.
int width(const QFontMetrics& metrics, int lineCount);

/// Fills `area` with the margin's colour and takes the pen of its numbers.
void paintBackground(QPainter& painter, const QRect& area);

/// The number of line n (from 0) at the right of `row`, and the mark's dot
/// at its left when the line is marked.
void paintLine(QPainter& painter, const QFontMetrics& metrics, int n, const QRect& row, bool marked);

}  // namespace orvex::owl::line_margin
