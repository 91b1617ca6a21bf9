// Which parts of a script line are coloured.
#include "ide/script_highlighter.h"

#include <gtest/gtest.h>

using namespace orvex::ide;

namespace {

// The line with command letters as C, numbers as N, comments as /, the rest as '.'.
std::string picture(const QString& line)
{
    // One mark per character, starting as '.', so any character that no span covers stays '.'.
    // Spans are taken to lie within the line.
    std::string marks(std::size_t(line.size()), '.');
    for (const ScriptSpan& span : scriptSpans(line)) {
        // Any kind other than Command or Number is drawn as '/', which the cases use for comments.
        const char mark = span.kind == ScriptSpanKind::Command ? 'C' : span.kind == ScriptSpanKind::Number ? 'N' : '/';
        // Where spans overlap, the later one's mark wins.
        for (int i = span.start; i < span.start + span.length; ++i) marks[std::size_t(i)] = mark;
    }
    return marks;
}

}  // namespace

// For example, "rZ10" gives "C.NN": r is a command, its axis Z stays plain, and the two digits are
// one number. In "M2 Z5" the Z after M's number is plain, but its 5 is a number.
TEST(ScriptSpans, CommandsNumbersAndOperands)
{
    const struct {
        const char* name;
        const char* line;
        const char* marks;
    } kCases[] = {
        {"commands without separators", "WP BP", "CC.CC"},
        {"the axis of r is no command", "rZ10", "C.NN"},
        {"the words of E and l are no commands", "E1 lcube", "C..C...."},
        {"child command axis after its number", "M2 Z5", "CN..N"},
        {"loop with count", ">35 rY10 <", "CNN.C.NN.C"},
        {"comment after the end-of-line mark", "P \\ spin", "C.//////"},
        {"switch of O", "O1 P", "C..C"},
        {"decimal number", "sx1.5", "C.NNN"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(picture(QString::fromLatin1(c.line)), c.marks);
    }
}
