// A top-level window's outer size: what the program gives and reads is the
// size of the whole window, the frame included where a window manager draws
// one and the inside where none does. The frame becomes known only after
// the window is shown; the window is then fitted once so that it keeps the
// outer size it was made with.
#pragma once

#include <QMargins>
#include <QSize>

#include <optional>

namespace orvex::owl {

enum class WindowShape { Normal, NotNormal };  ///< NotNormal: minimised, maximised or full screen

class OuterSize {
public:
    /// The outer size the window is made with; until the frame is known the
    /// inside is given this size.
    explicit OuterSize(QSize outer) : m_outer(outer) {}

    QSize outer() const { return m_outer; }

    /// The inside that gives the outer size, the first time a frame is
    /// known and the window is in its normal shape; nothing otherwise.
    std::optional<QSize> fit(const QMargins& frame, WindowShape shape);
    /// Whether the frame has been taken into account (or the window left
    /// its normal shape before it was).
    bool fitted() const { return m_fitted; }

    /// The window's inside is now `inside`: in the normal shape the outer
    /// size becomes the inside with the frame around it. Before the fit, an
    /// inside of the outer size is the window as it was made, its frame not
    /// yet taken off, and is not recorded; any other stands as it is.
    void resized(QSize inside, const QMargins& frame, WindowShape shape);

private:
    QSize m_outer;
    bool m_fitted = false;
};

}  // namespace orvex::owl
