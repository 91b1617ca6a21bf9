// Painting the bitmap button by state.
#include "platform/owl/bitmap_button.h"

#include <QPainter>

namespace orvex::owl {

BitmapButton::BitmapButton(int id, const QPixmap& normal, const QPixmap& pressed, const QPixmap& focused,
                           QWidget* parent)
    : QAbstractButton(parent), m_id(id), m_normal(normal), m_pressed(pressed), m_focused(focused)
{
    setFocusPolicy(Qt::StrongFocus);
}

QSize BitmapButton::sizeHint() const
{
    // A missing picture still leaves a button of the pictures' size to click.
    return m_normal.isNull() ? QSize(67, 77) : m_normal.deviceIndependentSize().toSize();
}

const QPixmap& BitmapButton::currentPicture() const
{
    if (isDown()) return m_pressed;
    if (hasFocus()) return m_focused;
    return m_normal;
}

void BitmapButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap& picture = currentPicture();
    if (!picture.isNull())
        painter.drawPixmap(rect(), picture);
    else
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace orvex::owl
