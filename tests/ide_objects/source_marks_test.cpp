// The marks a compile's diagnostics leave in an editor.
#include "ide/objects/source_marks.h"

#include "platform/owl/edit_control.h"

#include <gtest/gtest.h>

namespace orvex::ide::objects {
namespace {

/// The underlined text of each mark, in order.
std::vector<std::string> underlined(const QPlainTextEdit& editor)
{
    std::vector<std::string> words;
    // Only marks drawn with a wave underline are collected, so any other extra selection the
    // editor holds is skipped.
    for (const QTextEdit::ExtraSelection& mark : editor.extraSelections())
        if (mark.format.underlineStyle() == QTextCharFormat::WaveUnderline)
            words.push_back(mark.cursor.selectedText().toStdString());
    return words;
}

TEST(SourceMarks, UnderlineTheWordAtEachPlace)
{
    owl::EditControl editor;
    editor.setPlainText(QStringLiteral("SIMPLEOBJECT A +\n  POINT 1 0 x 0 +\n  LINE"));
    const struct {
        const char* name;
        SourceDiagnostic diagnostic;
        std::vector<std::string> words;
    } kCases[] = {
        {"the word from the column", {Severity::Error, 2, 13, "bad"}, {"x"}},
        {"the end behind a word marks the word", {Severity::Error, 3, 40, "end"}, {"LINE"}},
        {"the blank behind a word marks the word", {Severity::Error, 2, 14, "after"}, {"x"}},
        {"a column before a word marks it from there", {Severity::Warning, 1, 14, "cut"}, {"A"}},
        {"no line, no mark", {Severity::Error, 0, 1, "writing"}, {}},
        {"a line beyond the text, no mark", {Severity::Error, 9, 1, "EOF"}, {}},
    };
    // Each case passes a single diagnostic and expects at most one word, so a pass also checks
    // that the previous case's mark is replaced and does not pile up.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        markDiagnostics(editor, {c.diagnostic});
        EXPECT_EQ(underlined(editor), c.words);
    }
    // An empty diagnostic list removes every mark.
    markDiagnostics(editor, {});
    EXPECT_TRUE(editor.extraSelections().isEmpty());

    moveCaretTo(editor, {Severity::Error, 2, 13, "bad"});
    EXPECT_EQ(editor.textCursor().blockNumber(), 1);
    EXPECT_EQ(editor.textCursor().positionInBlock(), 12);
}

}  // namespace
}  // namespace orvex::ide::objects
