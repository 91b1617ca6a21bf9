// Finding and painting the spans of a script line.
#include "ide/script_highlighter.h"

#include <QTextCharFormat>

namespace orvex::ide {

namespace {

// Only a space or a tab counts as a blank; every other character, including other whitespace,
// falls through to the number, comment and command checks.
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool isAxis(QChar c) { return QStringLiteral("xXyYzZ").contains(c); }
// A number starts at a digit, or at a dot directly followed by a digit, so ".5" starts a number
// but a lone "." does not; the caller keeps i below the line's size.
bool startsNumber(const QString& line, int i)
{
    return line[i].isDigit() || (line[i] == u'.' && i + 1 < line.size() && line[i + 1].isDigit());
}

// What directly follows a command letter: Word is a blank-delimited word after optional blanks,
// Axis and Switch are the single next character, and ChildAxis is a number, blanks, then an axis
// letter.
enum class Operand { None, Word, Axis, ChildAxis, Switch };

// The command letters, by what directly follows the letter.
Operand commandOperand(QChar c, bool& isCommand)
{
    const struct {
        const char16_t* letters;
        Operand operand;
    } kCommands[] = {
        {u"EelL", Operand::Word},
        {u"mrs", Operand::Axis},
        {u"MRS", Operand::ChildAxis},
        {u"Oo", Operand::Switch},
        {u"PpGgZz#WwBbCcVv><", Operand::None},
    };
    // No letter sits in two groups, so the order of the table does not change the answer.
    for (const auto& group : kCommands) {
        if (QStringView(group.letters).contains(c)) {
            isCommand = true;
            return group.operand;
        }
    }
    // Any character outside the table, an axis letter met on its own for instance, gets no span
    // and no operand.
    isCommand = false;
    return Operand::None;
}

}  // namespace

std::vector<ScriptSpan> scriptSpans(const QString& line)
{
    std::vector<ScriptSpan> spans;
    const int n = int(line.size());
    int i = 0;
    bool childAxisPending = false;  // M, R, S: the axis follows the child number and blanks
    while (i < n) {
        const QChar c = line[i];
        if (isBlank(c)) {
            ++i;
        } else if (c == u'\\') {
            spans.push_back({i, n - i, ScriptSpanKind::Comment});
            break;
        } else if (startsNumber(line, i)) {
            const int start = i;
            while (i < n && (line[i].isDigit() || line[i] == u'.')) ++i;
            spans.push_back({start, i - start, ScriptSpanKind::Number});
            if (childAxisPending) {
                // For "M 2 x": M is a Command span at 0, "2" a Number span at 2, the blank is
                // skipped and the x at 4 is consumed without a span, leaving i at 5.
                int j = i;
                while (j < n && isBlank(line[j])) ++j;
                if (j < n && isAxis(line[j])) i = j + 1;
                // Cleared after the first number whether or not an axis letter followed it.
                childAxisPending = false;
            }
        } else {
            bool isCommand = false;
            const Operand operand = commandOperand(c, isCommand);
            if (isCommand) spans.push_back({i, 1, ScriptSpanKind::Command});
            // Any character that is not a blank or a number resets the pending state, so in "M x
            // 2" the x is not consumed as an axis.
            childAxisPending = operand == Operand::ChildAxis;
            ++i;
            // For "E foo\c" the word "foo" is skipped uncoloured and the scan stops at the
            // backslash, which then starts the comment.
            if (operand == Operand::Word) {
                while (i < n && isBlank(line[i])) ++i;
                while (i < n && !isBlank(line[i]) && line[i] != u'\\') ++i;
            } else if ((operand == Operand::Axis || operand == Operand::Switch) && i < n) {
                ++i;
            }
        }
    }
    return spans;
}

ScriptHighlighter::ScriptHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

void ScriptHighlighter::highlightBlock(const QString& text)
{
    QTextCharFormat command;
    command.setForeground(QColor(0, 0, 160));
    command.setFontWeight(QFont::Bold);
    QTextCharFormat number;
    number.setForeground(QColor(160, 0, 0));
    QTextCharFormat comment;
    comment.setForeground(QColor(110, 110, 110));
    for (const ScriptSpan& span : scriptSpans(text)) {
        // Any span that is neither a Command nor a Number is painted as a Comment.
        const QTextCharFormat& format = span.kind == ScriptSpanKind::Command  ? command
                                        : span.kind == ScriptSpanKind::Number ? number
                                                                              : comment;
        setFormat(span.start, span.length, format);
    }
}

}  // namespace orvex::ide
