// Placing dialogs over their owners and on the screen.
#include "platform/owl/dialog_place.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace orvex::owl {

// Each coordinate is first capped so the far edge fits, then raised to the screen's near edge. For
// example, on a screen from x 0 to 1920, a window 2000 wide wanted at 100 gets min(100, -80) =
// -80, then max(-80, 0) = 0.
QPoint keptOnScreen(QPoint wanted, QSize outer, const QRect& screen)
{
    // The right and bottom edges first, so that a window too large for the
    // screen ends with its top-left corner, where its caption is, on it.
    const int x = std::max(std::min(wanted.x(), screen.x() + screen.width() - outer.width()), screen.x());
    const int y = std::max(std::min(wanted.y(), screen.y() + screen.height() - outer.height()), screen.y());
    return {x, y};
}

QPoint centredOver(const QRect& owner, QSize outer, const QRect& screen)
{
    // Integer halves of the size difference, which is negative for a window larger than its owner.
    // For example, an owner at x 100 that is 800 wide and a window 300 wide give 100 + 250 = 350.
    const QPoint wanted(owner.x() + (owner.width() - outer.width()) / 2,
                        owner.y() + (owner.height() - outer.height()) / 2);
    return keptOnScreen(wanted, outer, screen);
}

QMargins expectedFrame(const QWidget* owner)
{
    // The frame is that of the owner's top-level window. There is none until that window has a
    // native handle.
    const QWidget* window = owner != nullptr ? owner->window() : nullptr;
    return window != nullptr && window->windowHandle() != nullptr ? window->windowHandle()->frameMargins() : QMargins();
}

namespace {

// Moves its window once, when the window's frame has become known.
class OuterPlacement : public QObject {
public:
    // Parented to the window, so it is destroyed with it even if its event never comes.
    OuterPlacement(QWidget& window, std::function<QPoint(QSize)> place)
        : QObject(&window), m_window(window), m_place(std::move(place))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == &m_window && (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)) {
            const QWindow* handle = m_window.windowHandle();
            // Null margins mean the frame is not known yet, so it waits for a later Show, Move or
            // Resize.
            if (handle != nullptr && m_window.isVisible() && !handle->frameMargins().isNull()) {
                // Removed before moving, so the Move event the move raises is not handled again.
                m_window.removeEventFilter(this);
                const QPoint wanted = m_place(m_window.frameGeometry().size());
                if (m_window.frameGeometry().topLeft() != wanted) m_window.move(wanted);
                deleteLater();
            }
        }
        // Never consumes the event; the window still handles it.
        return false;
    }

private:
    QWidget& m_window;
    std::function<QPoint(QSize)> m_place;
};

}  // namespace

void placeOuter(QWidget& window, std::function<QPoint(QSize outer)> place)
{
    // The first guess of the outer size is the size hint, or the current size where larger, grown
    // by the owner's frame.
    window.move(place(window.sizeHint().expandedTo(window.size()).grownBy(expectedFrame(window.parentWidget()))));
    new OuterPlacement(window, std::move(place));
}

QRect usableScreen(const QWidget* widget)
{
    const QScreen* screen = widget != nullptr ? widget->screen() : nullptr;
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    // An empty rectangle when there is no screen at all.
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

}  // namespace orvex::owl
