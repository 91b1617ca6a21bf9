// The compact text store: a gap buffer of the file's bytes with the starts
// of its lines, and edit records for Undo and Redo.
#include "platform/owl/text_buffer.h"

#include <QStringDecoder>

#include <algorithm>
#include <limits>

namespace orvex::owl {

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Room for one more record, asked for before the text changes.
template <class Records> void roomForOneMore(Records& records)
{
    if (records.size() == records.capacity()) records.reserve(std::max<std::size_t>(16, records.size() * 2));
}

// UTF-16 units of the character a UTF-8 byte starts: none for a
// continuation byte, two for a character beyond the basic plane.
int unitsOfUtf8Byte(unsigned char byte)
{
    if (isContinuation(byte)) return 0;
    return (byte & 0xF8) == 0xF0 ? 2 : 1;
}

// Checked a piece at a time, each piece ending on the start of a character,
// so that the check needs no copy of the whole text.
bool isValidUtf8(const std::string& bytes)
{
    constexpr std::size_t kPiece = 1 << 16;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = std::min(bytes.size(), start + kPiece);
        for (int back = 0; back < 3 && end < bytes.size() && end > start + 1 &&
                           isContinuation(static_cast<unsigned char>(bytes[end]));
             ++back)
            --end;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(QByteArrayView(bytes.data() + start, qsizetype(end - start)));
        if (utf8.hasError()) return false;
        start = end;
    }
    return true;
}

// Decoded as it is held: a byte order mark at the start stays a character,
// so that columns count what the bytes hold.
QString decoded(const std::string& bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Latin1) return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

}  // namespace

TextBuffer::TextBuffer(std::string bytes) : m_store(std::move(bytes))
{
    m_gapStart = m_gapEnd = m_store.size();
    m_encoding = isValidUtf8(m_store) ? TextEncoding::Utf8 : TextEncoding::Latin1;
    const std::size_t firstNewline = m_store.find('\n');
    if (firstNewline != std::string::npos && firstNewline > 0 && m_store[firstNewline - 1] == '\r')
        m_usualEnd = LineEnd::CrLf;
    findLineStarts();
}

void TextBuffer::findLineStarts()
{
    m_lineStarts.clear();
    m_lineStarts.push_back(0);
    const std::size_t size = byteSize();
    for (std::size_t i = 0; i < size; ++i) {
        if (byteAt(i) == '\n') m_lineStarts.push_back(std::uint32_t(i + 1));
    }
    m_lineStarts.shrink_to_fit();
}

std::string TextBuffer::slice(std::size_t from, std::size_t to) const
{
    std::string out;
    if (to <= from) return out;
    out.reserve(to - from);
    if (from < m_gapStart) out.append(m_store, from, std::min(to, m_gapStart) - from);
    if (to > m_gapStart) {
        const std::size_t first = std::max(from, m_gapStart);
        out.append(m_store, first + gapSize(), to - first);
    }
    return out;
}

void TextBuffer::moveGapTo(std::size_t offset)
{
    if (offset < m_gapStart) {
        const std::size_t count = m_gapStart - offset;
        std::copy_backward(m_store.begin() + std::ptrdiff_t(offset), m_store.begin() + std::ptrdiff_t(m_gapStart),
                           m_store.begin() + std::ptrdiff_t(m_gapEnd));
        m_gapStart -= count;
        m_gapEnd -= count;
    } else if (offset > m_gapStart) {
        const std::size_t count = offset - m_gapStart;
        std::copy(m_store.begin() + std::ptrdiff_t(m_gapEnd), m_store.begin() + std::ptrdiff_t(m_gapEnd + count),
                  m_store.begin() + std::ptrdiff_t(m_gapStart));
        m_gapStart += count;
        m_gapEnd += count;
    }
}

void TextBuffer::reserveGap(std::size_t bytes)
{
    if (gapSize() >= bytes) return;
    // Grows by an eighth of the text at least, so that typing seldom moves it all.
    const std::size_t grow = std::max({bytes - gapSize(), byteSize() / 8, std::size_t(4096)});
    const std::size_t tail = m_store.size() - m_gapEnd;
    m_store.resize(m_store.size() + grow);
    std::copy_backward(m_store.begin() + std::ptrdiff_t(m_gapEnd), m_store.begin() + std::ptrdiff_t(m_gapEnd + tail),
                       m_store.end());
    m_gapEnd += grow;
}

std::size_t TextBuffer::lineTextEnd(int n) const
{
    if (n + 1 >= lineCount()) return byteSize();
    std::size_t end = m_lineStarts[std::size_t(n) + 1] - 1;  // its LF
    if (end > lineStart(n) && byteAt(end - 1) == '\r') --end;
    return end;
}

std::string TextBuffer::lineBytes(int n) const
{
    if (n < 0 || n >= lineCount()) return {};
    return slice(lineStart(n), lineTextEnd(n));
}

QString TextBuffer::line(int n) const
{
    const std::string bytes = lineBytes(n);
    QString shown = decoded(bytes, m_encoding);
    shown.replace(QLatin1Char('\r'), QChar(kLoneCrShown));
    return shown;
}

int TextBuffer::lineLength(int n) const
{
    if (n < 0 || n >= lineCount()) return 0;
    return columnsBetween(lineStart(n), lineTextEnd(n));
}

int TextBuffer::columnsBetween(std::size_t start, std::size_t end) const
{
    if (m_encoding == TextEncoding::Latin1) return int(end - start);
    int units = 0;
    for (std::size_t i = start; i < end; ++i) units += unitsOfUtf8Byte(static_cast<unsigned char>(byteAt(i)));
    return units;
}

std::size_t TextBuffer::longestLineBytes() const
{
    std::size_t longest = 0;
    for (std::size_t n = 0; n < m_lineStarts.size(); ++n) {
        const std::size_t end = n + 1 < m_lineStarts.size() ? m_lineStarts[n + 1] : byteSize();
        longest = std::max(longest, end - m_lineStarts[n]);
    }
    return longest;
}

std::string TextBuffer::bytes() const { return slice(0, byteSize()); }

std::string TextBuffer::joinedLines() const
{
    std::string joined;
    joined.reserve(byteSize());
    for (int n = 0; n < lineCount(); ++n) {
        if (n > 0) joined += '\n';
        const std::size_t start = lineStart(n);
        const std::size_t end = lineTextEnd(n);
        for (std::size_t i = start; i < end; ++i) joined += byteAt(i);
    }
    return joined;
}

TextPlace TextBuffer::clamp(TextPlace place) const
{
    place.line = std::clamp(place.line, 0, lineCount() - 1);
    // A column inside a character beyond the basic plane goes to its start.
    return placeOf(offsetOf(place));
}

TextPlace TextBuffer::end() const { return placeOf(byteSize()); }

std::size_t TextBuffer::offsetOf(TextPlace place) const
{
    const int n = std::clamp(place.line, 0, lineCount() - 1);
    const std::size_t start = lineStart(n);
    const std::size_t end = lineTextEnd(n);
    const int column = std::max(0, place.column);
    if (m_encoding == TextEncoding::Latin1) return std::min(end, start + std::size_t(column));
    int units = 0;
    std::size_t i = start;
    while (i < end) {
        const int step = unitsOfUtf8Byte(static_cast<unsigned char>(byteAt(i)));
        if (units + step > column) break;
        units += step;
        ++i;
        while (i < end && isContinuation(static_cast<unsigned char>(byteAt(i)))) ++i;
    }
    return i;
}

TextPlace TextBuffer::placeOf(std::size_t offset) const
{
    const auto after = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), offset);
    const int n = int(after - m_lineStarts.begin()) - 1;
    // An offset inside a CR LF end stands at the end of the line's text.
    return {n, columnsBetween(lineStart(n), std::min(offset, lineTextEnd(n)))};
}

QString TextBuffer::text(TextPlace from, TextPlace to) const
{
    std::size_t start = offsetOf(from);
    std::size_t end = offsetOf(to);
    if (end < start) std::swap(start, end);
    const std::string bytes = slice(start, end);
    QString text = decoded(bytes, m_encoding);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

void TextBuffer::changeToUtf8()
{
    std::string utf8;
    const std::string latin = bytes();
    utf8.reserve(latin.size() + latin.size() / 8);
    for (const char c : latin) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            utf8 += char(0xC0 | (byte >> 6));
            utf8 += char(0x80 | (byte & 0x3F));
        }
    }
    // The lines start after the same LFs, further on by the bytes added.
    std::vector<std::uint32_t> starts(m_lineStarts.size());
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\n') starts[++n] = std::uint32_t(i + 1);
    }
    m_store = std::move(utf8);
    m_gapStart = m_gapEnd = m_store.size();
    m_lineStarts = std::move(starts);
    m_encoding = TextEncoding::Utf8;
    // The records hold Latin-1 bytes at Latin-1 offsets, which no longer fit.
    m_undo.clear();
    m_redo.clear();
    m_cleanDepth = std::numeric_limits<std::size_t>::max();
    m_typingOpen = false;
}

std::string TextBuffer::encode(const QString& text)
{
    QString lines = text;
    const QString usual = m_usualEnd == LineEnd::CrLf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (m_usualEnd == LineEnd::CrLf) lines.replace(QStringLiteral("\n"), usual);
    if (m_encoding == TextEncoding::Latin1) {
        const bool fits = std::all_of(lines.begin(), lines.end(), [](QChar c) { return c.unicode() < 256; });
        if (fits) return lines.toLatin1().toStdString();
    }
    return lines.toUtf8().toStdString();
}

TextPlace TextBuffer::replace(TextPlace from, TextPlace to, const QString& text, EditKind kind)
{
    std::string inserted = encode(text);
    if (m_encoding == TextEncoding::Latin1 &&
        std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 256; }))
        changeToUtf8();
    // Ordered as offsets: two places past the end can clamp the other way round.
    std::size_t start = offsetOf(from);
    std::size_t end = offsetOf(to);
    if (end < start) std::swap(start, end);
    if (start == end && inserted.empty()) return placeOf(start);
    if (byteSize() - (end - start) + inserted.size() > std::numeric_limits<std::uint32_t>::max()) return placeOf(start);

    Edit* last = m_undo.empty() ? nullptr : &m_undo.back();
    const bool joins = kind == EditKind::Typing && m_typingOpen && start == end && last &&
                       last->kind == EditKind::Typing && m_undo.size() != m_cleanDepth &&
                       last->offset + last->inserted.size() == start;
    // What may run short of memory first; from the change of the text on
    // nothing allocates.
    std::string removed;
    if (joins) {
        if (last->inserted.capacity() < last->inserted.size() + inserted.size())
            last->inserted.reserve(2 * (last->inserted.size() + inserted.size()));
    } else {
        removed = slice(start, end);
        roomForOneMore(m_undo);
    }
    replaceBytes(start, end, inserted);

    m_redo.clear();
    if (m_cleanDepth > m_undo.size()) m_cleanDepth = std::numeric_limits<std::size_t>::max();
    const std::size_t after = start + inserted.size();
    if (joins)
        last->inserted += inserted;
    else
        m_undo.push_back({std::uint32_t(start), std::move(removed), std::move(inserted), kind});
    m_typingOpen = kind == EditKind::Typing;
    return placeOf(after);
}

void TextBuffer::replaceBytes(std::size_t from, std::size_t to, const std::string& with)
{
    // Everything that allocates comes first, so that running short of
    // memory leaves the text and its lines as they were.
    std::vector<std::uint32_t> added;
    for (std::size_t i = 0; i < with.size(); ++i) {
        if (with[i] == '\n') added.push_back(std::uint32_t(from + i + 1));
    }
    const std::size_t lines = m_lineStarts.size() + added.size();
    if (lines > m_lineStarts.capacity()) m_lineStarts.reserve(lines + lines / 16);
    reserveGap(with.size());

    moveGapTo(from);
    m_gapEnd += to - from;
    std::copy(with.begin(), with.end(), m_store.begin() + std::ptrdiff_t(m_gapStart));
    m_gapStart += with.size();
    // Line starts after an LF in [from, to) go; those after `to` move; every
    // LF of the new text starts a line.
    const auto first = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), from);
    const auto last = std::upper_bound(first, m_lineStarts.end(), to);
    const std::int64_t shift = std::int64_t(with.size()) - std::int64_t(to - from);
    for (auto it = last; it != m_lineStarts.end(); ++it) *it = std::uint32_t(std::int64_t(*it) + shift);
    const auto at = m_lineStarts.erase(first, last);
    m_lineStarts.insert(at, added.begin(), added.end());
}

TextBuffer::Change TextBuffer::replaceRecorded(std::size_t offset, const std::string& old, const std::string& with)
{
    Change change;
    change.firstLine = placeOf(offset).line;
    change.removedLastLine = placeOf(offset + old.size()).line;
    replaceBytes(offset, offset + old.size(), with);
    change.caret = placeOf(offset + with.size());
    change.insertedLastLine = change.caret.line;
    m_typingOpen = false;
    return change;
}

std::optional<TextBuffer::Change> TextBuffer::undo() { return takeStep(m_undo, m_redo, Step::Back); }

std::optional<TextBuffer::Change> TextBuffer::redo() { return takeStep(m_redo, m_undo, Step::Again); }

// The last record of `from` is taken back or made again, and goes to `to`.
std::optional<TextBuffer::Change> TextBuffer::takeStep(std::vector<Edit>& from, std::vector<Edit>& to, Step step)
{
    if (from.empty()) return std::nullopt;
    roomForOneMore(to);
    Edit& edit = from.back();
    const Change change = step == Step::Back ? replaceRecorded(edit.offset, edit.inserted, edit.removed)
                                             : replaceRecorded(edit.offset, edit.removed, edit.inserted);
    to.push_back(std::move(edit));
    from.pop_back();
    return change;
}

void TextBuffer::setUnmodified()
{
    m_cleanDepth = m_undo.size();
    m_typingOpen = false;
}

std::optional<TextBuffer::Found> TextBuffer::find(const QString& what, TextPlace from,
                                                  Qt::CaseSensitivity sensitivity) const
{
    if (what.isEmpty()) return std::nullopt;
    from = clamp(from);
    for (int n = from.line; n < lineCount(); ++n) {
        const qsizetype at = line(n).indexOf(what, n == from.line ? from.column : 0, sensitivity);
        if (at >= 0) return Found{{n, int(at)}, {n, int(at + what.size())}};
    }
    return std::nullopt;
}

std::size_t TextBuffer::heldBytes() const
{
    std::size_t held = m_store.capacity() + m_lineStarts.capacity() * sizeof(std::uint32_t);
    for (const std::vector<Edit>* records : {&m_undo, &m_redo}) {
        held += records->capacity() * sizeof(Edit);
        for (const Edit& edit : *records) held += edit.removed.capacity() + edit.inserted.capacity();
    }
    return held;
}

}  // namespace orvex::owl
