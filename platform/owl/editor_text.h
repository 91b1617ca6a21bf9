// Reading and writing the text of a file editor: line ends and encoding are
// kept as the file had them, and a file is replaced whole or not at all.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace orvex::owl {

enum class LineEnd { Lf, CrLf };
enum class TextEncoding { Utf8, Latin1 };

/// How a file's bytes are turned back into the same kind of bytes.
struct TextFormat {
    LineEnd lineEnd = LineEnd::Lf;
    TextEncoding encoding = TextEncoding::Utf8;
};

struct LoadedText {
    bool ok = false;
    QString text;  // line ends as '\n'
    TextFormat format;
    QString error;  // why the file could not be read, when !ok
};

/// Decodes bytes: UTF-8 when they are valid UTF-8, else Latin-1 (every byte
/// kept); CR LF line ends when the first line end is CR LF.
LoadedText decodeText(const QByteArray& bytes);
LoadedText readTextFile(const QString& path);

/// The encoding `text` is written in when `wanted` is asked for: Latin-1
/// only when it holds every character, else UTF-8 for the whole text.
TextEncoding encodingFor(const QString& text, TextEncoding wanted);

/// The bytes of `text` (line ends '\n') in the given format, with the
/// encoding encodingFor gives.
QByteArray encodeText(const QString& text, TextFormat format);

/// Writes `bytes` to a temporary file in the same folder and renames it over
/// `path`, so a failure leaves the old file whole. Returns why it failed, or
/// nothing on success.
std::optional<QString> writeFileReplacing(const QString& path, const QByteArray& bytes);

}  // namespace orvex::owl
