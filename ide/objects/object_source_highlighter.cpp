// Finding and painting the spans of an object source line.
#include "ide/objects/object_source_highlighter.h"

#include "objcompiler/object_parser.h"

#include <QTextCharFormat>

#include <array>
#include <string_view>

namespace orvex::ide::objects {

namespace {

// Only spaces and tabs split words, so any other character, a form feed included, stays inside the
// word it touches.
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// These words count as statements only as the first word of a statement. All of them except
// PROCEDURE and EOF make the following word a name (see the check in classifyWord).
constexpr std::array<std::u16string_view, 5> kStatements = {u"SIMPLEOBJECT", u"COMPLEXOBJECT", u"MODULE",
                                                            u"PROCEDURE", u"EOF"};
constexpr std::array<std::u16string_view, 8> kKeywords = {u"POINT", u"LINE", u"NOGEN", u"CHILD",
                                                          u"AT", u"INSERT", u"INSTREAM", u"END-MODULE"};

// The comparison is exact, so callers pass the word already upper-cased. words may be any range of
// u16string_view.
bool isOneOf(const QString& upper, auto words)
{
    for (std::u16string_view word : words)
        if (QStringView(upper) == QStringView(word.data(), qsizetype(word.size()))) return true;
    return false;
}

// A word is coloured as a number exactly when the compiler's own real parser accepts it, so both
// agree on forms like "1.5" or "-3".
bool isNumber(const QString& word) { return objc::parseReal(word.toStdString()).has_value(); }

struct Word {
    int start;
    int length;
};

/// The next word from at, or a word of length 0 at the end of the line.
Word nextWord(const QString& line, int& at)
{
    while (at < line.size() && isBlank(line[at])) ++at;
    // at is left just past the word, so repeated calls walk the line. At a blank tail, start
    // equals the line's size and length is 0, which ends the callers' loops.
    const int start = at;
    while (at < line.size() && !isBlank(line[at])) ++at;
    return {start, at - start};
}

// A line is a comment when its first word starts with "*" or ";": "  *x" is one, "a *x" is not. An
// empty or blank line gives a word of length 0 and is not a comment.
bool isCommentLine(const QString& line)
{
    int at = 0;
    const Word first = nextWord(line, at);
    return first.length > 0 && (line[first.start] == u'*' || line[first.start] == u';');
}

/// Colours one word (its "+" split off already) and updates what the next word is.
void classifyWord(const QString& line, Word word, bool firstOfStatement, SourceLineState& state,
                  std::vector<SourceSpan>& spans, bool& restIgnored)
{
    const QString text = line.mid(word.start, word.length);
    const QString upper = QString::fromStdString(objc::toUpperAscii(text.toStdString()));
    const auto add = [&](SourceSpanKind kind) { spans.push_back({word.start, word.length, kind}); };
    // The name check comes first, so the word after SIMPLEOBJECT or CHILD is coloured as a name
    // even when it spells a keyword or a number: in "CHILD POINT", POINT is a name.
    if (state.nameNext) {
        add(SourceSpanKind::Name);
        state.nameNext = false;
    } else if (firstOfStatement && isOneOf(upper, kStatements)) {
        add(SourceSpanKind::Statement);
        state.nameNext = upper != u"PROCEDURE" && upper != u"EOF";
    } else if (upper == u"END-OBJECT") {
        add(SourceSpanKind::Statement);
        restIgnored = true;
    } else if (upper == u"END-INSTREAM") {
        add(SourceSpanKind::Keyword);
    } else if (isOneOf(upper, kKeywords)) {
        add(SourceSpanKind::Keyword);
        // Only CHILD sets nameNext here. INSTREAM merely arms inStreamNext; in-stream reading
        // begins once the statement ends, after its last line.
        state.nameNext = upper == u"CHILD";
        if (upper == u"INSTREAM") state.inStreamNext = true;
    } else if (isNumber(text)) {
        add(SourceSpanKind::Number);
    }
}

}  // namespace

// The four flags pack into bits 1, 2, 4 and 8 of the block state. For example, continued together
// with inStream gives 5.
int SourceLineState::toInt() const
{
    return (continued ? 1 : 0) | (nameNext ? 2 : 0) | (inStream ? 4 : 0) | (inStreamNext ? 8 : 0);
}

SourceLineState SourceLineState::fromInt(int value)
{
    // QSyntaxHighlighter reports -1 for a block with no stored state, such as the first block, so
    // that block starts with every flag false.
    if (value < 0) return {};
    return {(value & 1) != 0, (value & 2) != 0, (value & 4) != 0, (value & 8) != 0};
}

std::vector<SourceSpan> objectSourceSpans(const QString& line, SourceLineState& state)
{
    std::vector<SourceSpan> spans;
    int at = 0;
    // In-stream text is coloured whole, line by line, until a line whose first word is
    // END-INSTREAM. That line leaves the mode and is read again from its start, so END-INSTREAM
    // gets its keyword colour.
    if (state.inStream) {
        const Word first = nextWord(line, at);
        const QString upper = QString::fromStdString(objc::toUpperAscii(line.mid(first.start, first.length).toStdString()));
        if (upper != u"END-INSTREAM") {
            // An empty line inside the stream gets no span but keeps the stream open.
            if (!line.isEmpty()) spans.push_back({0, int(line.size()), SourceSpanKind::InStream});
            return spans;
        }
        state.inStream = false;
        at = 0;
    }
    // Empty and comment lines stand outside statements, and a "+" skips them too.
    if (isCommentLine(line)) {
        spans.push_back({0, int(line.size()), SourceSpanKind::Comment});
        return spans;
    }
    bool firstOfStatement = !state.continued;
    bool continues = false;
    bool restIgnored = false;
    bool anyWord = false;
    for (Word word = nextWord(line, at); word.length > 0; word = nextWord(line, at)) {
        if (restIgnored || continues) {
            // The compiler never reads words behind a "+" or END-OBJECT on their line.
            spans.push_back({word.start, int(line.size()) - word.start, SourceSpanKind::Comment});
            break;
        }
        // A trailing "+" is split off: "12+" gives a number span for 12 and a continuation span
        // for the "+". A lone "+" gives only the continuation, and any word after it becomes a
        // comment.
        const bool endsWithPlus = line[word.start + word.length - 1] == u'+';
        if (endsWithPlus) {
            if (word.length > 1)
                classifyWord(line, {word.start, word.length - 1}, firstOfStatement, state, spans, restIgnored);
            spans.push_back({word.start + word.length - 1, 1, SourceSpanKind::Continuation});
            continues = true;
        } else {
            classifyWord(line, word, firstOfStatement, state, spans, restIgnored);
        }
        firstOfStatement = false;
        anyWord = true;
    }
    if (!anyWord) return spans;  // a blank line changes nothing, as a "+" skips it
    state.continued = continues;
    // Once a statement ends, a name still expected is dropped so it cannot leak into the next
    // statement, and an armed INSTREAM makes the following lines in-stream text.
    if (!continues) {
        state.nameNext = false;
        state.inStream = state.inStreamNext;
        state.inStreamNext = false;
    }
    return spans;
}

ObjectSourceHighlighter::ObjectSourceHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

void ObjectSourceHighlighter::highlightBlock(const QString& text)
{
    // The same hues as the script colouring where the roles agree.
    static const auto formats = [] {
        // The formats are built once and indexed by SourceSpanKind in enum order. The seven
        // entries match the seven kinds; InStream stays last.
        std::array<QTextCharFormat, 7> f;
        f[int(SourceSpanKind::Statement)].setForeground(QColor(0, 0, 160));
        f[int(SourceSpanKind::Statement)].setFontWeight(QFont::Bold);
        f[int(SourceSpanKind::Keyword)].setForeground(QColor(0, 0, 160));
        f[int(SourceSpanKind::Name)].setForeground(QColor(128, 0, 128));
        f[int(SourceSpanKind::Name)].setFontWeight(QFont::Bold);
        f[int(SourceSpanKind::Number)].setForeground(QColor(160, 0, 0));
        f[int(SourceSpanKind::Comment)].setForeground(QColor(110, 110, 110));
        f[int(SourceSpanKind::Continuation)].setForeground(QColor(192, 96, 0));
        f[int(SourceSpanKind::Continuation)].setFontWeight(QFont::Bold);
        f[int(SourceSpanKind::InStream)].setForeground(QColor(96, 96, 0));
        return f;
    }();
    // The state read from the previous block is advanced by this line and stored for the next. Qt
    // rehighlights the following blocks when a stored state changes.
    SourceLineState state = SourceLineState::fromInt(previousBlockState());
    for (const SourceSpan& span : objectSourceSpans(text, state))
        setFormat(span.start, span.length, formats[std::size_t(span.kind)]);
    setCurrentBlockState(state.toInt());
}

}  // namespace orvex::ide::objects
