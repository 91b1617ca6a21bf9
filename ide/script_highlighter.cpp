// Finding and painting the spans of a script line.
#include "ide/script_highlighter.h"

#include <QTextCharFormat>

namespace orvex::ide {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool isAxis(QChar c) { return QStringLiteral("xXyYzZ").contains(c); }
bool startsNumber(const QString& line, int i)
{
    return line[i].isDigit() || (line[i] == u'.' && i + 1 < line.size() && line[i + 1].isDigit());
}

enum class Operand { None, Word, Axis, Switch };

// The commands and what directly follows each letter.
Operand commandOperand(QChar c, bool& isCommand)
{
    isCommand = true;
    switch (c.unicode()) {
    case u'E':
    case u'e':
    case u'l':
    case u'L':
        return Operand::Word;
    case u'm':
    case u'r':
    case u's':
        return Operand::Axis;
    case u'O':
    case u'o':
        return Operand::Switch;
    case u'M':
    case u'R':
    case u'S':
    case u'P':
    case u'p':
    case u'G':
    case u'g':
    case u'Z':
    case u'z':
    case u'#':
    case u'W':
    case u'w':
    case u'B':
    case u'b':
    case u'C':
    case u'c':
    case u'V':
    case u'v':
    case u'>':
    case u'<':
        return Operand::None;
    default:
        isCommand = false;
        return Operand::None;
    }
}

}  // namespace

std::vector<ScriptSpan> scriptSpans(const QString& line)
{
    std::vector<ScriptSpan> spans;
    const int n = int(line.size());
    int i = 0;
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
            if (i < n && isAxis(line[i]))  // the axis of a child command: "M2 X10"
                ++i;
        } else {
            bool isCommand = false;
            const Operand operand = commandOperand(c, isCommand);
            if (isCommand) spans.push_back({i, 1, ScriptSpanKind::Command});
            ++i;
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
        const QTextCharFormat& format = span.kind == ScriptSpanKind::Command  ? command
                                        : span.kind == ScriptSpanKind::Number ? number
                                                                              : comment;
        setFormat(span.start, span.length, format);
    }
}

}  // namespace orvex::ide
