// Colouring of scripts in the editor: command letters, numbers and the rest
// of a line after the end-of-line mark. The spans are worked out by a plain
// function; the highlighter only paints them.
#pragma once

#include <QString>
#include <QSyntaxHighlighter>

#include <vector>

namespace orvex::ide {

enum class ScriptSpanKind { Command, Number, Comment };

struct ScriptSpan {
    int start;
    int length;
    ScriptSpanKind kind;
    friend bool operator==(const ScriptSpan&, const ScriptSpan&) = default;
};

/// The coloured spans of one script line, left to right. Axis letters,
/// the words of E, l and L and the switch of O are operands, never commands.
std::vector<ScriptSpan> scriptSpans(const QString& line);

class ScriptHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit ScriptHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;
};

}  // namespace orvex::ide
