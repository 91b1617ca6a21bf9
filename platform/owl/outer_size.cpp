// Keeping a window's outer size across the frame a window manager adds.
#include "platform/owl/outer_size.h"

namespace orvex::owl {

std::optional<QSize> OuterSize::fit(const QMargins& frame, WindowShape shape)
{
    if (m_fitted || frame.isNull()) return std::nullopt;
    m_fitted = true;
    if (shape != WindowShape::Normal) return std::nullopt;
    return m_outer.shrunkBy(frame).expandedTo(QSize(1, 1));
}

void OuterSize::resized(QSize inside, const QMargins& frame, WindowShape shape)
{
    if (shape != WindowShape::Normal) return;
    if (!frame.isNull() && !m_fitted) {
        // The window as it was made, its frame not yet taken off: fit() will.
        if (inside == m_outer) return;
        // Resized before the fit: that size stands, with its frame.
        m_fitted = true;
    }
    m_outer = inside.grownBy(frame);
}

}  // namespace orvex::owl
