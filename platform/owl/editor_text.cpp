// File text in and out of the file editor.
#include "platform/owl/editor_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

namespace orvex::owl {

namespace {

QString systemError(int number) { return QString::fromLocal8Bit(std::strerror(number)); }

QString megabytes(qint64 bytes) { return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1); }

// A character the text does not hold, to show its lone CRs as. The symbol for
// a carriage return is what a user recognises; the others serve the rare
// text that already holds it.
QChar loneCrStandIn(const QString& text)
{
    for (const char16_t candidate : {u'\u240D', u'\uE00D', u'\uF00D', u'\uF8FF'}) {
        if (!text.contains(QChar(candidate))) return QChar(candidate);
    }
    return QChar(u'\uE00D');
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

LoadedText decodeText(const QByteArray& bytes)
{
    LoadedText loaded;
    const qsizetype firstNewline = bytes.indexOf('\n');
    if (firstNewline > 0 && bytes.at(firstNewline - 1) == '\r') loaded.format.lineEnd = LineEnd::CrLf;
    // A byte order mark stays a character of the text, so that Save writes it back.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        text = QString::fromLatin1(bytes);
        loaded.format.encoding = TextEncoding::Latin1;
    }
    if (!bytes.contains('\r')) {
        // Every line ends in LF; the usual case costs no second copy.
        loaded.text = std::move(text);
        return loaded;
    }
    // CR LF ends become '\n' and are noted where they are not the usual
    // end; LF ends likewise; lone CRs become the stand-in.
    QString lines;
    lines.reserve(text.size());
    const QChar standIn = loneCrStandIn(text);
    int line = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            if (i + 1 < size && text.at(i + 1) == u'\n') {
                if (loaded.format.lineEnd != LineEnd::CrLf) loaded.otherEnds.push_back(line);
                lines += u'\n';
                ++line;
                ++i;
            } else {
                loaded.format.loneCr = standIn;
                lines += standIn;
            }
        } else if (c == u'\n') {
            if (loaded.format.lineEnd != LineEnd::Lf) loaded.otherEnds.push_back(line);
            lines += u'\n';
            ++line;
        } else {
            lines += c;
        }
    }
    loaded.text = std::move(lines);
    return loaded;
}

EditorKind editorKindFor(qint64 bytes) { return bytes > kOpenAtOnceBytes ? EditorKind::Compact : EditorKind::Usual; }

qint64 editorMemoryFor(qint64 bytes, qint64 lines)
{
    // The compact control keeps the bytes read, a gap of an eighth for the
    // edits to come and four bytes a line.
    if (editorKindFor(bytes) == EditorKind::Compact) return bytes / 8 + 4 * lines + 64 * 1024;
    // Measured with Qt's editor: the text is held as UTF-16 and copied while
    // it is decoded and handed over, and every line costs a few hundred
    // bytes of bookkeeping and layout; colouring doubles that.
    const qint64 perLine = bytes <= kColouredUpToBytes ? 1200 : 600;
    return 8 * bytes + perLine * lines;
}

LoadedBytes readFileBytes(const QString& path)
{
    LoadedBytes loaded;
    const auto failed = [&loaded](ReadStatus status, const QString& why) {
        loaded.status = status;
        loaded.error = why;
        loaded.bytes = std::string();
        return std::move(loaded);
    };
    const QByteArray native = QFile::encodeName(path);
    // Not blocking: a pipe that slipped past the check must not hold the GUI.
    const FileDescriptor file(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        const int why = errno;
        return failed(why == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable, systemError(why));
    }
    struct stat status {};
    if (fstat(file.get(), &status) != 0) return failed(ReadStatus::Unreadable, systemError(errno));
    if (S_ISDIR(status.st_mode)) return failed(ReadStatus::Unreadable, QStringLiteral("it is a folder"));
    if (!S_ISREG(status.st_mode))
        return failed(ReadStatus::Unreadable, QStringLiteral("it is not a plain file (a pipe, a device or a socket)"));
    const auto tooLarge = [&failed](qint64 size) {
        return failed(ReadStatus::Unreadable, QStringLiteral("it is %1 MB; the editor takes files of up to %2 MB")
                                                  .arg(megabytes(size), megabytes(kLargestEditedBytes)));
    };
    if (status.st_size > kLargestEditedBytes) return tooLarge(status.st_size);

    // One byte more than the limit is room enough to see a file that grew.
    const qint64 room = qint64(status.st_size) + 1;
    try {
        loaded.bytes.resize(std::size_t(room));
    } catch (const std::bad_alloc&) {
        return failed(ReadStatus::Unreadable, QStringLiteral("there is not enough memory to read it"));
    }
    qint64 got = 0;
    while (got < room) {
        const ssize_t n = ::read(file.get(), loaded.bytes.data() + got, std::size_t(room - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed(ReadStatus::Unreadable, systemError(errno));
        if (n == 0) break;
        got += n;
    }
    if (got == room) return tooLarge(got);
    loaded.bytes.resize(std::size_t(got));

    for (const char c : loaded.bytes) loaded.lines += c == '\n';
    // Asked of the allocator in one piece before anything is built, so that
    // a memory limit turns into a reason here, not a failure inside the
    // editor control that could take the other editors down with it.
    const qint64 needed = editorMemoryFor(got, loaded.lines);
    if (void* trial = std::malloc(std::size_t(needed))) {
        std::free(trial);
    } else {
        return failed(
            ReadStatus::Unreadable,
            QStringLiteral("there is not enough memory to edit it (about %1 MB needed)").arg(megabytes(needed)));
    }
    return loaded;
}

OpenCheck checkFileToEdit(const QString& path)
{
    OpenCheck check;
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.exists()) return check;
    check.size = info.size();
    if (info.isDir()) {
        check.verdict = OpenCheck::Verdict::Refuse;
        check.why = QStringLiteral("\"%1\" is a folder, not a script.").arg(shown);
    } else if (!info.isFile()) {
        check.verdict = OpenCheck::Verdict::Refuse;
        check.why = QStringLiteral("\"%1\" is not a plain file but a pipe, a device or a socket, which the editor "
                                   "does not open.")
                        .arg(shown);
    } else if (check.size > kLargestEditedBytes) {
        check.verdict = OpenCheck::Verdict::Refuse;
        check.why = QStringLiteral("\"%1\" is %2 MB. The editor opens files of up to %3 MB.")
                        .arg(shown, megabytes(check.size), megabytes(kLargestEditedBytes));
    } else if (check.size > kOpenAtOnceBytes) {
        check.verdict = OpenCheck::Verdict::Ask;
    } else {
        check.verdict = OpenCheck::Verdict::Open;
    }
    return check;
}

QString largeFileQuestion(const QString& path, qint64 size)
{
    return QStringLiteral("\"%1\" is %2 MB. It opens in a plain editor, without colours. Open it?")
        .arg(QDir::toNativeSeparators(path), megabytes(size));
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

QByteArray encodeFileText(const QString& text, TextFormat format)
{
    if (!format.loneCr.isNull() && text.contains(format.loneCr)) {
        QString withCrs = text;
        withCrs.replace(format.loneCr, QLatin1Char('\r'));
        return encodeFileText(withCrs, {format.lineEnd, format.encoding, QChar()});
    }
    return encodingFor(text, format.encoding) == TextEncoding::Latin1 ? text.toLatin1() : text.toUtf8();
}

QByteArray encodeText(const QString& text, TextFormat format)
{
    if (format.lineEnd == LineEnd::Lf) return encodeFileText(text, format);
    QString lines = text;
    lines.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return encodeFileText(lines, format);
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
