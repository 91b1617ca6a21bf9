// Looking pictures up among the program's resources.
#include "ide/pictures.h"

namespace orvex::ide::pictures {

QString resourcePath(std::string_view name)
{
    // The name becomes ":/pictures/<name>.png" among the resources.
    return QStringLiteral(":/pictures/%1.png").arg(QString::fromLatin1(name.data(), qsizetype(name.size())));
}

QPixmap load(std::string_view name) { return QPixmap(resourcePath(name)); }

QIcon icon(std::string_view name)
{
    const QPixmap picture = load(name);
    // A missing picture loads as null and gives an empty icon.
    return picture.isNull() ? QIcon() : QIcon(picture);
}

// Numbered pictures: 12 looks up ":/pictures/12.png".
QPixmap bitmap(int number) { return QPixmap(resourcePath(std::to_string(number))); }

}  // namespace orvex::ide::pictures
