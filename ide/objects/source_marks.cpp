// Underlining the places of diagnostics in an editor.
#include "ide/objects/source_marks.h"

#include <QPlainTextEdit>
#include <QTextBlock>

#include <algorithm>

namespace orvex::ide::objects {

namespace {

/// The cursor over the word at the diagnostic's place; null when its line is not there.
QTextCursor placeOf(QPlainTextEdit& editor, const SourceDiagnostic& diagnostic)
{
    const QTextBlock block = editor.document()->findBlockByNumber(diagnostic.line - 1);
    if (diagnostic.line <= 0 || !block.isValid()) return {};
    const QString text = block.text();
    const auto blank = [&text](int at) { return at >= text.size() || text[at] == u' ' || text[at] == u'\t'; };
    // The compiler's reading position stands behind the word it could not
    // take: a place on a blank right after a word marks that word.
    int start = std::clamp(diagnostic.column - 1, 0, int(text.size()));
    if (blank(start) && start > 0 && !blank(start - 1)) {
        while (start > 0 && !blank(start - 1)) --start;
    }
    int end = start;
    while (!blank(end)) ++end;
    if (end == start) end = std::min(int(text.size()), start + 1);
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + start);
    cursor.setPosition(block.position() + end, QTextCursor::KeepAnchor);
    return cursor;
}

}  // namespace

void markDiagnostics(QPlainTextEdit& editor, const std::vector<SourceDiagnostic>& diagnostics)
{
    QList<QTextEdit::ExtraSelection> marks;
    for (const SourceDiagnostic& diagnostic : diagnostics) {
        const QTextCursor place = placeOf(editor, diagnostic);
        if (place.isNull()) continue;
        const bool error = diagnostic.severity == Severity::Error;
        QTextEdit::ExtraSelection line;
        line.cursor = place;
        line.cursor.clearSelection();
        line.format.setBackground(error ? QColor(255, 228, 228) : QColor(255, 240, 210));
        line.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks << line;
        QTextEdit::ExtraSelection word;
        word.cursor = place;
        word.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        word.format.setUnderlineColor(error ? QColor(220, 0, 0) : QColor(230, 130, 0));
        marks << word;
    }
    editor.setExtraSelections(marks);
}

void moveCaretTo(QPlainTextEdit& editor, const SourceDiagnostic& diagnostic)
{
    QTextCursor place = placeOf(editor, diagnostic);
    if (place.isNull()) return;
    place.setPosition(place.anchor());
    editor.setTextCursor(place);
    editor.ensureCursorVisible();
}

}  // namespace orvex::ide::objects
