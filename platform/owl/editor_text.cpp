// File text in and out of the file editor.
#include "platform/owl/editor_text.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace orvex::owl {

LoadedText decodeText(const QByteArray& bytes)
{
    LoadedText loaded;
    loaded.ok = true;
    const qsizetype firstNewline = bytes.indexOf('\n');
    if (firstNewline > 0 && bytes.at(firstNewline - 1) == '\r') loaded.format.lineEnd = LineEnd::CrLf;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        text = QString::fromLatin1(bytes);
        loaded.format.encoding = TextEncoding::Latin1;
    }
    if (loaded.format.lineEnd == LineEnd::CrLf) text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    loaded.text = text;
    return loaded;
}

LoadedText readTextFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        LoadedText failed;
        failed.error = file.errorString();
        return failed;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        LoadedText failed;
        failed.error = file.errorString();
        return failed;
    }
    return decodeText(bytes);
}

TextEncoding encodingFor(const QString& text, TextEncoding wanted)
{
    // Characters Latin-1 cannot hold fall back to UTF-8 for the whole file
    // rather than being lost.
    if (wanted == TextEncoding::Latin1) {
        for (const QChar c : text) {
            if (c.unicode() >= 256) return TextEncoding::Utf8;
        }
    }
    return wanted;
}

QByteArray encodeText(const QString& text, TextFormat format)
{
    QString lines = text;
    if (format.lineEnd == LineEnd::CrLf) lines.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return encodingFor(lines, format.encoding) == TextEncoding::Latin1 ? lines.toLatin1() : lines.toUtf8();
}

std::optional<QString> writeFileReplacing(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    // A short write (a full disk, a size limit) can leave the device without
    // an error state, and commit() would then put a cut-off file in place of
    // the old one: a failed flush counts as a failed save.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString why = file.error() != QFileDevice::NoError
                                ? file.errorString()
                                : QStringLiteral("not all of the text could be written");
        file.cancelWriting();
        return why;
    }
    if (!file.commit()) return file.errorString();
    return std::nullopt;
}

}  // namespace orvex::owl
