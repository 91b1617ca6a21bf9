// Underlining the places of diagnostics in an editor.
#include "ide/objects/source_marks.h"

#include "platform/owl/text_control.h"

#include <algorithm>
#include <optional>

namespace orvex::ide::objects {

namespace {

struct Place {
    owl::TextPlace start;
    owl::TextPlace end;
};

/// The word at the diagnostic's place; nothing when its line is not there.
std::optional<Place> placeOf(const owl::TextControl& editor, const SourceDiagnostic& diagnostic)
{
    if (diagnostic.line <= 0 || diagnostic.line > editor.lineCount()) return std::nullopt;
    const int n = diagnostic.line - 1;
    const QString text = editor.line(n);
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
    return Place{{n, start}, {n, end}};
}

}  // namespace

void markDiagnostics(owl::TextControl& editor, const std::vector<SourceDiagnostic>& diagnostics)
{
    std::vector<owl::TextMark> marks;
    for (const SourceDiagnostic& diagnostic : diagnostics) {
        const std::optional<Place> place = placeOf(editor, diagnostic);
        if (!place) continue;
        const bool error = diagnostic.severity == Severity::Error;
        marks.push_back({place->start, place->end, error ? QColor(220, 0, 0) : QColor(230, 130, 0),
                         error ? QColor(255, 228, 228) : QColor(255, 240, 210)});
    }
    editor.setMarks(marks);
}

void moveCaretTo(owl::TextControl& editor, const SourceDiagnostic& diagnostic)
{
    if (const std::optional<Place> place = placeOf(editor, diagnostic)) editor.moveCaret(place->start);
}

}  // namespace orvex::ide::objects
