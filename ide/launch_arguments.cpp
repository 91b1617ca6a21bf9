// Command-line names of ormi.
#include "ide/launch_arguments.h"

#include <QUrl>

namespace orvex::ide {

QString documentNameOf(const QString& argument)
{
    if (!argument.startsWith(QStringLiteral("file://"), Qt::CaseInsensitive)) return argument;
    QUrl url(argument);
    // A launcher may name this machine; the file is local all the same.
    if (url.host().compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) url.setHost(QString());
    return url.isValid() && url.isLocalFile() ? url.toLocalFile() : argument;
}

}  // namespace orvex::ide
