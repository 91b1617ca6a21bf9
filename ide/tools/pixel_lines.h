// Axis-aligned lines drawn the way window lines are: each stops one pixel
// short of its end point, so a polyline's last point stays undrawn.
#pragma once

#include <QImage>
#include <QPoint>

#include <initializer_list>

namespace orvex::ide {

inline void setPixelClipped(QImage& image, int x, int y, QRgb colour)
{
    if (image.rect().contains(x, y)) image.setPixel(x, y, colour);
}

inline void drawPolyline(QImage& image, std::initializer_list<QPoint> points, QRgb colour)
{
    const QPoint* from = points.begin();
    for (const QPoint* to = from + 1; to < points.end(); from = to, ++to) {
        const QPoint step((to->x() > from->x()) - (to->x() < from->x()), (to->y() > from->y()) - (to->y() < from->y()));
        for (QPoint p = *from; p != *to; p += step) setPixelClipped(image, p.x(), p.y(), colour);
    }
}

}  // namespace orvex::ide
