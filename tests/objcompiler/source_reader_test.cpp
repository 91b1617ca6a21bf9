// Words, continuation lines and the look-ahead of the object source reader.
#include "objcompiler/source_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::objc {
namespace {

// Collects the upper-cased words of one logical line in order. The loop stops at the first word
// with empty text, which marks the end of the logical line; words pulled in across "+"
// continuations are included.
std::vector<std::string> wordsOfLogicalLine(SourceReader& reader)
{
    std::vector<std::string> words;
    // An empty word is the stop signal here. The later tests show it also comes back when input
    // runs out during a continuation, with inputEnded set.
    for (SourceWord word = reader.readWord(WordCase::Upper); !word.text.empty();
         word = reader.readWord(WordCase::Upper)) {
        words.push_back(word.text);
    }
    return words;
}

// Only blanks and tabs split words, so "=", ",", "-", "." and a "+" inside a word stay part of it.
// WordCase::Upper turns "point" into "POINT" and "e-Object" into "E-OBJECT".
TEST(SourceReader, SplitsWordsAtBlanksAndTabsOnly)
{
    const std::vector<std::string> lines = {"point\t1  X=1,2 e-Object 1.5E+3"};
    SourceLineList source(lines);
    SourceReader reader(source);
    // A statement line has to be fetched before any word can be read. The call returns true when
    // one was found.
    ASSERT_TRUE(reader.nextStatementLine());
    EXPECT_EQ(wordsOfLogicalLine(reader), (std::vector<std::string>{"POINT", "1", "X=1,2", "E-OBJECT", "1.5E+3"}));
}

TEST(SourceReader, NumbersKeepTheirCase)
{
    // The last word ends in a byte outside a to z, which shows that upper-casing leaves such bytes
    // alone.
    const std::vector<std::string> lines = {"point 1e3 name\xe9"};
    SourceLineList source(lines);
    SourceReader reader(source);
    ASSERT_TRUE(reader.nextStatementLine());
    // readLineWord hands back the text directly, while readWord returns a SourceWord whose text
    // has to be taken out.
    EXPECT_EQ(reader.readLineWord(WordCase::Upper), "POINT");
    // The caller chooses the case for each word. AsWritten keeps the lower-case "e" of "1e3".
    EXPECT_EQ(reader.readWord(WordCase::AsWritten).text, "1e3");
    // Only a to z change; other bytes pass unchanged.
    EXPECT_EQ(reader.readWord(WordCase::Upper).text, "NAME\xe9");
}

TEST(SourceReader, PlusContinuesOnTheNextLineThatIsNeitherEmptyNorComment)
{
    const std::vector<std::string> lines = {
        "SIMPLEOBJECT A +",    // 1
        "",                    // 2 skipped
        "   \t ",              // 3 skipped
        "* a comment",         // 4 skipped
        "; another",           // 5 skipped
        "POINT 1 0 0 0.5+",    // 6: "+" glued to a word still continues
        "LINE 1 1 + ignored",  // 7: words behind a "+" are not read
        "END-OBJECT",          // 8
    };
    SourceLineList source(lines);
    SourceReader reader(source);
    ASSERT_TRUE(reader.nextStatementLine());
    EXPECT_EQ(reader.readLineWord(WordCase::Upper), "SIMPLEOBJECT");
    EXPECT_EQ(wordsOfLogicalLine(reader),
              (std::vector<std::string>{"A", "POINT", "1", "0", "0", "0.5", "LINE", "1", "1", "END-OBJECT"}));
    // The counter covers every physical line read, the five skipped ones included, so it ends at
    // 8.
    EXPECT_EQ(reader.lineCounter(), 8);
    EXPECT_FALSE(reader.nextStatementLine());
}

TEST(SourceReader, IndentedStarLineIsReadWhileContinuing)
{
    // Skipping looks at the first character, so this line is continued into.
    const std::vector<std::string> lines = {"PROCEDURE P +", "  * not skipped"};
    SourceLineList source(lines);
    SourceReader reader(source);
    ASSERT_TRUE(reader.nextStatementLine());
    reader.readLineWord(WordCase::Upper);
    // Because the line starts with a blank, the skipping rule does not apply. The "*" comes back
    // as a word of its own.
    EXPECT_EQ(wordsOfLogicalLine(reader), (std::vector<std::string>{"P", "*", "NOT", "SKIPPED"}));
}

TEST(SourceReader, InputEndingDuringContinuationGivesAnEmptyWordOnce)
{
    // After the "+", the empty line and the "*" line are both skipped, and then the input runs
    // out.
    const std::vector<std::string> lines = {"PROCEDURE +", "", "*"};
    SourceLineList source(lines);
    SourceReader reader(source);
    ASSERT_TRUE(reader.nextStatementLine());
    reader.readLineWord(WordCase::Upper);
    const SourceWord word = reader.readWord(WordCase::Upper);
    EXPECT_EQ(word.text, "");
    EXPECT_TRUE(word.inputEnded);
    // All three physical lines are counted, even though no word came from the last two.
    EXPECT_EQ(reader.lineCounter(), 3) << "the skipped lines are counted";
}

TEST(SourceReader, LookAheadFollowsContinuationWithoutUsingTheWord)
{
    const std::vector<std::string> lines = {"CHILD A +", "; note", "AT 1 2 3"};
    SourceLineList source(lines);
    SourceReader reader(source);
    ASSERT_TRUE(reader.nextStatementLine());
    reader.readLineWord(WordCase::Upper);
    EXPECT_EQ(reader.readWord(WordCase::Upper).text, "A");
    // The look-ahead crosses the "+" and skips the "; note" line. It returns "AT" without
    // consuming it, so a second look sees the same word.
    EXPECT_EQ(reader.peekWord(WordCase::Upper), "AT");
    EXPECT_EQ(reader.peekWord(WordCase::Upper), "AT") << "looking twice sees the same word";
    // The line fetched during the look-ahead is already counted.
    EXPECT_EQ(reader.lineCounter(), 3);
    EXPECT_EQ(reader.currentLine(), "AT 1 2 3") << "the fetched line is held as the current one";
    EXPECT_EQ(wordsOfLogicalLine(reader), (std::vector<std::string>{"AT", "1", "2", "3"}));
}

TEST(SourceReader, LookAheadAtTheEndOfInputLeavesThePlusForTheNextRead)
{
    const std::vector<std::string> lines = {"SIMPLEOBJECT A +"};
    SourceLineList source(lines);
    SourceReader reader(source);
    ASSERT_TRUE(reader.nextStatementLine());
    reader.readLineWord(WordCase::Upper);
    reader.readWord(WordCase::Upper);
    // At the end of input the look-ahead returns an empty word. It keeps the continuation pending,
    // so the next readWord is the one that reports inputEnded.
    EXPECT_EQ(reader.peekWord(WordCase::Upper), "");
    const SourceWord word = reader.readWord(WordCase::Upper);
    EXPECT_TRUE(word.inputEnded);
}

TEST(SourceReader, PositionStandsBehindTheWordRead)
{
    const std::vector<std::string> lines = {"  XYZ 1.5+"};
    SourceLineList source(lines);
    SourceReader reader(source);
    ASSERT_TRUE(reader.nextStatementLine());
    // Position counts from 1. Before any read it stands on the first column, and the leading
    // blanks have not been skipped yet.
    EXPECT_EQ(reader.position(), 1u);
    EXPECT_EQ(reader.readLineWord(WordCase::Upper), "XYZ");
    // "XYZ" fills columns 3 to 5, so position 6 is the column just after the word.
    EXPECT_EQ(reader.position(), 6u);
    EXPECT_EQ(reader.readLineWord(WordCase::Upper), "1.5");
    // "1.5" fills columns 7 to 9. Position 10 is the glued "+", which the next read still has to
    // handle.
    EXPECT_EQ(reader.position(), 10u) << "the glued + stays to be read";
}

}  // namespace
}  // namespace orvex::objc
