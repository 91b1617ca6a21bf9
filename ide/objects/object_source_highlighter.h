// Colouring of object sources in the editor: statements, clause keywords,
// object names, numbers, comments, continuation marks and the in-stream text
// of MODULE statements. The spans come from a plain function that carries the
// reading state from line to line; the highlighter only paints them.
#pragma once

#include <QSyntaxHighlighter>

#include <vector>

namespace orvex::ide::objects {

enum class SourceSpanKind { Statement, Keyword, Name, Number, Comment, Continuation, InStream };

struct SourceSpan {
    int start;
    int length;
    SourceSpanKind kind;
    friend bool operator==(const SourceSpan&, const SourceSpan&) = default;
};

/// What one line leaves for the next: whether a "+" continues the statement,
/// whether the next word names an object, whether MODULE text follows.
struct SourceLineState {
    bool continued = false;
    bool nameNext = false;
    bool inStream = false;
    bool inStreamNext = false;

    int toInt() const;
    static SourceLineState fromInt(int value);
    friend bool operator==(const SourceLineState&, const SourceLineState&) = default;
};

/// The coloured spans of one source line, left to right, read in state, which
/// becomes the state the next line starts in. Words are read as the compiler
/// reads them: split at blanks and tabs, keywords in either case, nothing
/// after a "+" on its line, nothing after END-OBJECT on its line.
std::vector<SourceSpan> objectSourceSpans(const QString& line, SourceLineState& state);

class ObjectSourceHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit ObjectSourceHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;
};

}  // namespace orvex::ide::objects
