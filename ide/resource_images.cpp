// Looking the IDE's images up among the program's resources.
#include "ide/resource_images.h"

namespace orvex::ide::images {

QString resourcePath(std::string_view name)
{
    return QStringLiteral(":/pictures/%1.png").arg(QString::fromLatin1(name.data(), qsizetype(name.size())));
}

QPixmap load(std::string_view name) { return QPixmap(resourcePath(name)); }

QIcon icon(std::string_view name)
{
    // A missing icon shows as an empty square, not as the toolkit's own logo.
    QPixmap picture = load(name);
    if (picture.isNull()) {
        picture = QPixmap(16, 16);
        picture.fill(Qt::transparent);
    }
    return QIcon(picture);
}

QPixmap bitmap(int number) { return QPixmap(resourcePath(std::to_string(number))); }

}  // namespace orvex::ide::images
