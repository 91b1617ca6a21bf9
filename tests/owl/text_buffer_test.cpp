// The compact text store: bytes kept as read, edits across line ends, Undo
// and Redo back to the very bytes, and the lines seen after any edit.
#include "platform/owl/text_buffer.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <random>

using namespace orvex::owl;

namespace {

QString joined(const TextBuffer& buffer)
{
    QStringList lines;
    for (int n = 0; n < buffer.lineCount(); ++n) lines << buffer.line(n);
    return lines.join(QLatin1Char('|'));
}

}  // namespace

TEST(TextBuffer, KeepsTheBytesItRead)
{
    const struct {
        const char* name;
        std::string bytes;
        QString lines;  // shown, joined by '|'
        LineEnd usual;
        TextEncoding encoding;
    } kCases[] = {
        {"LF", "E1\n>35 P <\n", "E1|>35 P <|", LineEnd::Lf, TextEncoding::Utf8},
        {"CR LF", "E1\r\nP", "E1|P", LineEnd::CrLf, TextEncoding::Utf8},
        {"mixed, first line decides", "a\nb\r\nc\n", "a|b|c|", LineEnd::Lf, TextEncoding::Utf8},
        {"lone CRs are characters", "a\rb\r\nc\r", "a\u240Db|c\u240D", LineEnd::CrLf, TextEncoding::Utf8},
        {"empty", "", "", LineEnd::Lf, TextEncoding::Utf8},
        {"Latin-1", "\xe9t\xe9\n", "\u00e9t\u00e9|", LineEnd::Lf, TextEncoding::Latin1},
        {"UTF-8 beyond the basic plane", "\xf0\x9f\x98\x80x\n", "\U0001F600x|", LineEnd::Lf, TextEncoding::Utf8},
        {"a byte order mark stays", "\xef\xbb\xbfP\n", QStringLiteral("\uFEFFP|"), LineEnd::Lf, TextEncoding::Utf8},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const TextBuffer buffer(c.bytes);
        EXPECT_EQ(buffer.bytes(), c.bytes);
        EXPECT_EQ(joined(buffer), c.lines);
        EXPECT_EQ(buffer.usualLineEnd(), c.usual);
        EXPECT_EQ(buffer.encoding(), c.encoding);
        for (int n = 0; n < buffer.lineCount(); ++n) EXPECT_EQ(buffer.lineLength(n), buffer.line(n).size());
    }
    const TextBuffer mixed(std::string("a\r\nb\rc\nd"));
    EXPECT_EQ(mixed.joinedLines(), "a\nb\rc\nd");
    EXPECT_EQ(mixed.lineBytes(1), "b\rc");
}

// Every edit is undone to the very bytes read and redone to the same result.
TEST(TextBuffer, EditsAndTheirUndo)
{
    const struct {
        const char* name;
        std::string before;
        TextPlace from, to;
        QString text;
        std::string after;
        TextPlace caret;
    } kCases[] = {
        {"typing inside a line", "ab\ncd\n", {1, 1}, {1, 1}, "X", "ab\ncXd\n", {1, 2}},
        {"Enter in a CR LF file", "ab\r\ncd\r\n", {0, 1}, {0, 1}, "\n", "a\r\nb\r\ncd\r\n", {1, 0}},
        {"Enter takes the first line's end", "ab\ncd\r\n", {1, 2}, {1, 2}, "\n", "ab\ncd\n\r\n", {2, 0}},
        {"joining lines removes a whole CR LF", "ab\r\ncd\n", {0, 2}, {1, 0}, "", "abcd\n", {0, 2}},
        {"a span over mixed ends", "a\nb\r\nc\rd\ne", {0, 1}, {3, 0}, "", "ae", {0, 1}},
        {"places in either order", "abc\ndef", {1, 1}, {0, 1}, "-", "a-ef", {0, 2}},
        {"pasted CR LF gets the file's end", "ab\n", {0, 1}, {0, 1}, "x\r\ny", "ax\nyb\n", {1, 1}},
        {"a pasted lone CR stays a character", "ab\n", {0, 1}, {0, 1}, "\r", "a\rb\n", {0, 2}},
        {"lone CRs beside an edit stay", "a\rb\r\n", {0, 2}, {0, 3}, "x", "a\rx\r\n", {0, 3}},
        {"column past a UTF-8 character", "\xc3\xa9t\n", {0, 1}, {0, 1}, "x", "\xc3\xa9xt\n", {0, 2}},
        {"column past a pair of units", "\xf0\x9f\x98\x80t", {0, 2}, {0, 2}, "x", "\xf0\x9f\x98\x80xt", {0, 3}},
        {"Latin-1 stays one byte", "\xe9t\xff\n", {0, 1}, {0, 2}, "\u00fc", "\xe9\xfc\xff\n", {0, 2}},
        {"a place past the end is clamped", "ab\ncd", {7, 9}, {7, 9}, "!", "ab\ncd!", {1, 3}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        TextBuffer buffer(c.before);
        EXPECT_EQ(buffer.replace(c.from, c.to, c.text), c.caret);
        EXPECT_EQ(buffer.bytes(), c.after);
        EXPECT_TRUE(buffer.isModified());
        EXPECT_EQ(joined(buffer), joined(TextBuffer(c.after)));
        ASSERT_TRUE(buffer.undo());
        EXPECT_EQ(buffer.bytes(), c.before);
        EXPECT_FALSE(buffer.isModified());
        EXPECT_EQ(joined(buffer), joined(TextBuffer(c.before)));
        EXPECT_EQ(buffer.redo()->caret, c.caret);
        EXPECT_EQ(buffer.bytes(), c.after);
        EXPECT_FALSE(buffer.canRedo());
    }
}

TEST(TextBuffer, LatinTextGainingOtherCharactersBecomesUtf8)
{
    TextBuffer buffer(std::string("\xe9t\n"));
    buffer.insert({0, 2}, QStringLiteral("\u20ac"));
    EXPECT_EQ(buffer.encoding(), TextEncoding::Utf8);
    EXPECT_EQ(buffer.bytes(), "\xc3\xa9t\xe2\x82\xac\n");
    EXPECT_EQ(buffer.line(0), QStringLiteral("\u00e9t\u20ac"));
    // Undo takes the character back, but the text read is out of reach: it
    // stays changed.
    ASSERT_TRUE(buffer.undo());
    EXPECT_EQ(buffer.bytes(), "\xc3\xa9t\n");
    EXPECT_TRUE(buffer.isModified());
}

TEST(TextBuffer, TypingIsUndoneTogetherAndTheSavedTextIsUnmodified)
{
    TextBuffer buffer(std::string("P\n"));
    TextPlace caret{0, 1};
    for (const char* typed : {"a", "b", "c"})
        caret = buffer.insert(caret, QString::fromLatin1(typed), TextBuffer::EditKind::Typing);
    buffer.endTyping();
    caret = buffer.insert(caret, QStringLiteral("d"), TextBuffer::EditKind::Typing);
    EXPECT_EQ(buffer.bytes(), "Pabcd\n");
    EXPECT_EQ(buffer.undo()->caret, (TextPlace{0, 4}));
    EXPECT_EQ(buffer.undo()->caret, (TextPlace{0, 1}));
    EXPECT_EQ(buffer.bytes(), "P\n");
    EXPECT_FALSE(buffer.undo());

    // Saved after "ab": typing on starts a record of its own, so Undo comes
    // back to the saved text, unmodified.
    TextBuffer saved(std::string("P\n"));
    caret = saved.insert({0, 1}, QStringLiteral("a"), TextBuffer::EditKind::Typing);
    caret = saved.insert(caret, QStringLiteral("b"), TextBuffer::EditKind::Typing);
    saved.setUnmodified();
    saved.insert(caret, QStringLiteral("c"), TextBuffer::EditKind::Typing);
    EXPECT_TRUE(saved.isModified());
    saved.undo();
    EXPECT_EQ(saved.bytes(), "Pab\n");
    EXPECT_FALSE(saved.isModified());
    // Undone behind the save and edited again: the saved text is out of reach.
    saved.undo();
    saved.insert({0, 0}, QStringLiteral("x"));
    saved.undo();
    EXPECT_EQ(saved.bytes(), "P\n");
    EXPECT_TRUE(saved.isModified());
}

TEST(TextBuffer, FindsWithinLinesFromAPlace)
{
    const TextBuffer buffer(std::string("E1 lcube\r\n>35 P <\r\nE1 LCUBE\n"));
    const struct {
        const char* name;
        QString what;
        TextPlace from;
        Qt::CaseSensitivity sensitivity;
        std::optional<TextPlace> start;
    } kCases[] = {
        {"at the start", "lcube", {0, 0}, Qt::CaseSensitive, TextPlace{0, 3}},
        {"after the caret only", "lcube", {0, 4}, Qt::CaseSensitive, std::nullopt},
        {"case folded", "lcube", {0, 4}, Qt::CaseInsensitive, TextPlace{2, 3}},
        {"on a later line", "<", {0, 0}, Qt::CaseSensitive, TextPlace{1, 6}},
        {"missing", "zz", {0, 0}, Qt::CaseInsensitive, std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto found = buffer.find(c.what, c.from, c.sensitivity);
        ASSERT_EQ(found.has_value(), c.start.has_value());
        if (!found) continue;
        EXPECT_EQ(found->start, *c.start);
        EXPECT_EQ(found->end, (TextPlace{c.start->line, c.start->column + int(c.what.size())}));
    }
}

TEST(TextBuffer, ClipboardTextHasPlainLineEnds)
{
    const TextBuffer buffer(std::string("ab\r\nc\rd\ne"));
    EXPECT_EQ(buffer.text({0, 1}, {2, 1}), QStringLiteral("b\nc\rd\ne"));
    EXPECT_EQ(buffer.text({1, 3}, {0, 0}), QStringLiteral("ab\nc\rd"));
}

// Many edits at random places, with every kind of line end: the lines held
// are always those of the bytes read afresh, and Undo reaches the start.
TEST(TextBuffer, LinesStayTrueThroughManyEdits)
{
    const std::string start = "E1 lcube\r\n>35 P <\nx\ry\r\n\xc3\xa9t\xc3\xa9\n\n";
    TextBuffer buffer(start);
    std::mt19937 random(28);
    const QString pieces[] = {"a", "\n", "\r\n", "\r", "\u00e9", "bc\nde", "", "\U0001F600"};
    for (int step = 0; step < 400; ++step) {
        const auto pick = [&](int below) { return int(random() % unsigned(below)); };
        const TextPlace a{pick(buffer.lineCount() + 1), pick(8)};
        const TextPlace b = pick(3) == 0 ? a : TextPlace{pick(buffer.lineCount() + 1), pick(8)};
        const QString piece = pieces[pick(8)];
        buffer.replace(a, b, piece);
        const TextBuffer fresh(buffer.bytes());
        ASSERT_EQ(joined(buffer), joined(fresh)) << "step " << step;
    }
    while (buffer.undo()) {
    }
    EXPECT_EQ(buffer.bytes(), start);
    EXPECT_FALSE(buffer.isModified());
}

// Allocation made to fail at a chosen point, to see what an edit leaves when
// memory runs short. The address sanitizer keeps operator new for itself.
#if !defined(__SANITIZE_ADDRESS__)
namespace {
// Allocations left before one fails; negative when none is to fail.
long g_allocationsLeft = -1;
}  // namespace

void* operator new(std::size_t size)
{
    if (g_allocationsLeft == 0) {
        g_allocationsLeft = -1;
        throw std::bad_alloc();
    }
    if (g_allocationsLeft > 0) --g_allocationsLeft;
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

// Runs `step` with allocation number `failing` failing; true when it threw.
template <class Step> bool failingAt(long failing, Step step)
{
    g_allocationsLeft = failing;
    bool threw = false;
    try {
        step();
    } catch (const std::bad_alloc&) {
        threw = true;
    }
    g_allocationsLeft = -1;
    return threw;
}

}  // namespace

// Whichever allocation fails, an edit, an Undo or a Redo happens whole or
// not at all: the lines held are always those of the bytes held, and the
// records still lead from one text to the other.
TEST(TextBuffer, RunningShortOfMemoryLeavesTheTextWhole)
{
    const std::string start = "ab\r\ncd\nef";
    const std::string edited = "aX\r\nY\r\nZf";
    int failed = 0;
    for (long failing = 0; failing < 40; ++failing) {
        SCOPED_TRACE(failing);
        TextBuffer buffer(start);
        buffer.insert({0, 0}, QStringLiteral("-"));
        buffer.undo();
        failed += failingAt(failing, [&] { buffer.replace({0, 1}, {2, 1}, QStringLiteral("X\nY\nZ")); });
        ASSERT_TRUE(buffer.bytes() == start || buffer.bytes() == edited) << buffer.bytes();
        EXPECT_EQ(joined(buffer), joined(TextBuffer(buffer.bytes())));
        if (buffer.bytes() == start) continue;
        failed += failingAt(failing, [&] { buffer.undo(); });
        ASSERT_TRUE(buffer.bytes() == start || buffer.bytes() == edited) << buffer.bytes();
        EXPECT_EQ(joined(buffer), joined(TextBuffer(buffer.bytes())));
        while (buffer.undo()) {
        }
        EXPECT_EQ(buffer.bytes(), start);
        while (buffer.redo()) {
        }
        EXPECT_EQ(buffer.bytes(), edited);
    }
    // The store, the record and the new line starts each asked for memory.
    EXPECT_GE(failed, 3);

    // A Latin-1 text turned UTF-8 for a character and then short of memory
    // keeps its characters, in the bytes its saved file will hold.
    for (long failing = 0; failing < 20; ++failing) {
        TextBuffer latin(std::string("\xe9t\n"));
        failingAt(failing, [&] { latin.insert({0, 2}, QStringLiteral("\u20ac")); });
        EXPECT_EQ(latin.line(0).left(2), QStringLiteral("\u00e9t"));
        EXPECT_EQ(joined(latin), joined(TextBuffer(latin.bytes())));
    }
}
#endif
