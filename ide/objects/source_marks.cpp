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
    // The column counts from 1; a place behind the line's end marks its last character.
    int start = std::clamp(diagnostic.column - 1, 0, std::max(0, int(text.size()) - 1));
    int end = start;
    while (end < text.size() && text[end] != u' ' && text[end] != u'\t') ++end;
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
