// The colouring of object sources, line by line with the state carried over.
#include "ide/objects/object_source_highlighter.h"

#include <gtest/gtest.h>

namespace orvex::ide::objects {
namespace {

using K = SourceSpanKind;

/// The spans of each line of lines as "kind:text" words, the state carried from line to line.
std::vector<std::string> colouring(const std::vector<QString>& lines)
{
    // Names are looked up by int(span.kind), so their order must follow the values of
    // SourceSpanKind.
    static const char* kNames[] = {"stmt", "key", "name", "num", "comment", "plus", "instream"};
    std::vector<std::string> out;
    // One state serves every line, so a statement continued by + or an INSTREAM block carries on
    // into the following lines. A fresh state per line would colour them as new statements.
    SourceLineState state;
    for (const QString& line : lines) {
        std::string words;
        for (const SourceSpan& span : objectSourceSpans(line, state)) {
            if (!words.empty()) words += ' ';
            // start and length index the QString line itself, so mid() gives back the exact
            // coloured text.
            words += std::string(kNames[int(span.kind)]) + ":" + line.mid(span.start, span.length).toStdString();
        }
        out.push_back(words);
    }
    return out;
}

// "3+" splits into num:3 and plus:+. Text after END-OBJECT or after a + is coloured as a comment.
// In the PROCEDURE line only the statement word is coloured.
TEST(ObjectSourceColouring, Lines)
{
    const struct {
        const char* name;
        std::vector<QString> lines;
        std::vector<std::string> expected;
    } kCases[] = {
        {"a statement over lines, comments between, keywords in small letters",
         {"simpleobject box +", "* a comment", "", "  point 1 -1.5 2E1 3+", "  line 1 1 END-OBJECT nothing read"},
         {"stmt:simpleobject name:box plus:+", "comment:* a comment", "",
          "key:point num:1 num:-1.5 num:2E1 num:3 plus:+",
          "key:line num:1 num:1 stmt:END-OBJECT comment:nothing read"}},
        {"a child's name and its offsets; words behind a + are not read",
         {"COMPLEXOBJECT T + ignored", "CHILD LEG AT 1 2 3"},
         {"stmt:COMPLEXOBJECT name:T plus:+ comment:ignored", "key:CHILD name:LEG key:AT num:1 num:2 num:3"}},
        {"a name on the next line",
         {"SIMPLEOBJECT +", "  HOUSE POINT 1 0 0 0"},
         {"stmt:SIMPLEOBJECT plus:+", "name:HOUSE key:POINT num:1 num:0 num:0 num:0"}},
        {"a statement keyword inside a statement is no statement; X=1 is one word",
         {"PROCEDURE EOF X=1 ;x", "EOF"},
         {"stmt:PROCEDURE", "stmt:EOF"}},
        {"module text up to END-INSTREAM",
         {"MODULE M INSERT INSTREAM", "POINT 1 2 3", "end-instream END-MODULE", "EOF"},
         {"stmt:MODULE name:M key:INSERT key:INSTREAM", "instream:POINT 1 2 3", "key:end-instream key:END-MODULE",
          "stmt:EOF"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(colouring(c.lines), c.expected);
    }
}

}  // namespace
}  // namespace orvex::ide::objects
