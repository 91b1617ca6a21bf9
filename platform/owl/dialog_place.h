// Where a dialog opens relative to its owner. Positions and sizes are of
// the windows' outer rectangles (the frame a window manager draws included)
// in screen coordinates; `screen` is the part of the screen windows may use.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

namespace orvex::owl {

/// `wanted`, moved the least that keeps a window of size `outer` whole on
/// `screen`; a window larger than the screen keeps its top-left corner on it.
QPoint keptOnScreen(QPoint wanted, QSize outer, const QRect& screen);

/// The top-left corner that centres a window of size `outer` over `owner`,
/// kept on the screen.
QPoint centredOver(const QRect& owner, QSize outer, const QRect& screen);

/// The frame a window manager will draw around a dialog of `owner` that is
/// not shown yet: the owner's own frame, the best guess before the dialog
/// has one; none without an owner or a window manager.
QMargins expectedFrame(const QWidget* owner);

/// Puts `window`'s outer top-left corner where `place` says for its outer
/// size, now with the frame it is expected to get, and once more when its
/// real frame is known: before a window is shown, a window manager may take
/// the place asked for as that of its inside.
void placeOuter(QWidget& window, std::function<QPoint(QSize outer)> place);

/// The usable part of the screen `widget` is on (the primary screen without one).
QRect usableScreen(const QWidget* widget);

}  // namespace orvex::owl
