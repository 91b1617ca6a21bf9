// Reading and writing the text of a file editor: every line keeps the ending
// it was read with, lone CRs stay characters of their line, the encoding is
// kept, and a file is replaced whole or not at all. Also the one check every
// file passes before an editor opens it, with the sizes the editor takes.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace orvex::owl {

enum class LineEnd { Lf, CrLf };
enum class TextEncoding { Utf8, Latin1 };

/// How a file's bytes are turned back into the same kind of bytes.
struct TextFormat {
    /// The file's usual line end, that of its first line: new lines get it.
    LineEnd lineEnd = LineEnd::Lf;
    TextEncoding encoding = TextEncoding::Utf8;
    /// The character a lone CR (one not before an LF) is shown as in the
    /// editor, which turns it back into a CR; null when the file had none.
    /// The programs read such a CR as part of its line, so the editor must
    /// not make a line break of it.
    QChar loneCr;
};

/// The files an editor opens at once, after a question, or not at all.
/// Larger texts are also shown without colouring, which would cost several
/// times the text's size again.
inline constexpr qint64 kOpenAtOnceBytes = 4 * 1024 * 1024;
inline constexpr qint64 kLargestEditedBytes = 32 * 1024 * 1024;
inline constexpr qint64 kColouredUpToBytes = 1024 * 1024;

enum class ReadStatus {
    Ok,
    Missing,     // no such file: the editor starts a new one under the name
    Unreadable,  // it exists but cannot be read, or not in the memory there is
};

struct LoadedText {
    ReadStatus status = ReadStatus::Ok;
    QString text;  // line ends as '\n', lone CRs as format.loneCr
    TextFormat format;
    /// Lines, counted from 0, whose end is not format.lineEnd.
    std::vector<int> otherEnds;
    QString error;  // why the file could not be read, when not Ok
    bool ok() const { return status == ReadStatus::Ok; }
};

/// Decodes bytes: UTF-8 when they are valid UTF-8, else Latin-1 (every byte
/// kept). Lines end at LF; an LF after a CR makes a CR LF line end.
LoadedText decodeText(const QByteArray& bytes);

/// A file's bytes as read for an editor, not yet decoded.
struct LoadedBytes {
    ReadStatus status = ReadStatus::Ok;
    std::string bytes;
    qint64 lines = 1;  // LFs and one
    QString error;
    bool ok() const { return status == ReadStatus::Ok; }
};

/// Which editor control holds a text: Qt's editor for files of usual size,
/// the compact control, which holds little more than the bytes, for those
/// larger than kOpenAtOnceBytes.
enum class EditorKind { Usual, Compact };
EditorKind editorKindFor(qint64 bytes);

/// Reads a file for an editor: plain files only (a pipe is never waited on)
/// up to kLargestEditedBytes, and only when the memory the editor of its
/// kind needs for it can be had, so that running short fails here with a
/// reason instead of in the middle of the editor.
LoadedBytes readFileBytes(const QString& path);

/// About how many bytes an editor of the kind holds for a text of this size
/// and number of lines; readFileBytes makes sure they can be had.
qint64 editorMemoryFor(qint64 bytes, qint64 lines);

/// What the one check before an editor opens a named file found.
struct OpenCheck {
    enum class Verdict {
        New,     // nothing there yet: a new file under the name
        Open,    // opens at once
        Ask,     // large: ask first
        Refuse,  // a folder, a pipe, a device, or too large: say why
    };
    Verdict verdict = Verdict::New;
    qint64 size = 0;
    QString why;  // for Refuse, the sentence that says why
};
/// Looks at the file without opening it, so that nothing waits.
OpenCheck checkFileToEdit(const QString& path);

/// The question put before a large file opens.
QString largeFileQuestion(const QString& path, qint64 size);

/// The encoding `text` is written in when `wanted` is asked for: Latin-1
/// only when it holds every character, else UTF-8 for the whole text.
TextEncoding encodingFor(const QString& text, TextEncoding wanted);

/// The bytes of `text` (line ends '\n') with every line end in the format's
/// usual one, the lone-CR character as CR, in the encoding encodingFor gives.
QByteArray encodeText(const QString& text, TextFormat format);
/// The same for a text that already holds its line ends as CR LF or LF.
QByteArray encodeFileText(const QString& text, TextFormat format);

/// Writes `bytes` to a temporary file in the same folder and renames it over
/// `path`, so a failure leaves the old file whole. Returns why it failed, or
/// nothing on success.
std::optional<QString> writeFileReplacing(const QString& path, const QByteArray& bytes);

}  // namespace orvex::owl
