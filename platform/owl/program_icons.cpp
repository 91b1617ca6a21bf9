// Icons and cursors from the pictures a program links in.
#include "program_icons.h"

#include <QFile>
#include <QPixmap>
#include <QTextStream>

namespace orvex::owl {

namespace {

QString picturePath(std::string_view name, const char* extension)
{
    // The name goes under the ":/pictures/" resource prefix.
    return ":/pictures/" + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) + extension;
}

}  // namespace

QIcon programIcon(std::string_view name)
{
    const QPixmap picture(picturePath(name, ".png"));
    return picture.isNull() ? QIcon() : QIcon(picture);
}

std::optional<QCursor> programCursor(std::string_view name)
{
    const QPixmap picture(picturePath(name, ".png"));
    if (picture.isNull()) return std::nullopt;
    int x = 0;
    int y = 0;
    // The hot spot file holds two whole numbers, x then y, separated by whitespace.
    QFile hotSpot(picturePath(name, ".hotspot"));
    if (hotSpot.open(QIODevice::ReadOnly)) {
        QTextStream stream(&hotSpot);
        stream >> x >> y;
        // A failed read, or a point outside the picture, falls back to the top left corner; for a
        // 32 x 32 picture, "32 5" gives 0, 0.
        if (stream.status() != QTextStream::Ok || x < 0 || y < 0 || x >= picture.width() || y >= picture.height()) {
            x = 0;
            y = 0;
        }
    }
    // With no hot spot file at all, x and y stay 0, 0.
    return QCursor(picture, x, y);
}

}  // namespace orvex::owl
