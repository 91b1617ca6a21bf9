// Tests of the script scanner: the end-of-line rule, classes, expected
// characters and number tokens.
#include "macro/scanner.h"

#include <gtest/gtest.h>

namespace orvex::macro {
namespace {

TEST(Scanner, PastTheEndReadsAsBlankThenEndMark)
{
    EXPECT_EQ(charAt("ab", 1), 'a');
    EXPECT_EQ(charAt("ab", 2), 'b');
    // charAt counts from 1. One place past the end reads as a blank, every place beyond that reads
    // as the backslash end mark, and place 0 reads as a blank.
    EXPECT_EQ(charAt("ab", 3), ' ');
    EXPECT_EQ(charAt("ab", 4), '\\');
    EXPECT_EQ(charAt("ab", 40), '\\');
    EXPECT_EQ(charAt("", 1), ' ');
    EXPECT_EQ(charAt("ab", 0), ' ');
}

TEST(Scanner, SkipBlanksStopsAtTheEndOfTheLine)
{
    int position = 2;
    skipBlanks("a   ", position);
    EXPECT_EQ(position, 6);  // the end mark behind the blank that follows the line
    position = 1;
    skipBlanks("  x", position);
    // Blanks before a non-blank are skipped, and position is left on that character, here the x at
    // 3.
    EXPECT_EQ(position, 3);
}

TEST(Scanner, TokenClasses)
{
    const struct {
        const char* name;
        const char* line;
        TokenClass expected;
        // tokenClass skips blanks and leaves position on the token's first character without
        // taking it, so "   " ends on the end mark at 5.
        int positionAfter;
    } kCases[] = {
        {"every operator", "%", TokenClass::tokenOperator, 1},
        {"equals is an operator", "  =", TokenClass::tokenOperator, 3},
        {"small v", "v", TokenClass::tokenVariable, 1},
        {"capital V after blanks", " V1", TokenClass::tokenVariable, 2},
        {"digit", "7", TokenClass::tokenNumber, 1},
        {"semicolon", ";", TokenClass::tokenSemicolon, 1},
        {"comma is other", ",", TokenClass::tokenOther, 1},
        {"dot is other", ".5", TokenClass::tokenOther, 1},
        {"other letters", "X", TokenClass::tokenOther, 1},
        {"end of line is other", "   ", TokenClass::tokenOther, 5},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        int position = 1;
        EXPECT_EQ(tokenClass(c.line, position), c.expected);
        EXPECT_EQ(position, c.positionAfter);
    }
    // All nine operator characters are checked by classOf on their own, with no line.
    for (char op : std::string("%()*+-/=^")) EXPECT_EQ(classOf(op), TokenClass::tokenOperator) << op;
}

TEST(Scanner, ExpectChar)
{
    int position = 2;
    EXPECT_TRUE(expectChar("1,2", position, ','));
    EXPECT_EQ(position, 3);
    // A mismatch, here the 2 at place 3, returns false and leaves position where it was. A match
    // moves one past the character.
    EXPECT_FALSE(expectChar("1,2", position, ','));
    EXPECT_EQ(position, 3);
    EXPECT_EQ(expectedCharMessage(','), "Error - , expected");
    EXPECT_EQ(expectedCharMessage('='), "Error - = expected");
}

TEST(Scanner, NumberTokens)
{
    const struct {
        const char* name;
        const char* line;
        double value;
        // This is one past the last character the token took. A token that is no valid number
        // still takes its characters and yields 0, so "1X30 " reads 0 and ends at 5, and "1E-3"
        // stops before the minus with "1E", which also reads 0.
        int positionAfter;
    } kCases[] = {
        {"integer", "42", 42, 3},
        {"fraction", "1.5+", 1.5, 4},
        {"exponent without sign", "1E3", 1000, 4},
        {"small e", "1.5e2 ", 150, 6},
        {"minus ends the token", "1E-3", 0, 3},
        {"letters belong to the token", "1X30 ", 0, 5},
        {"comma ends", "12,3", 12, 3},
        {"backslash ends", "7\\", 7, 2},
        {"semicolon ends", "7;", 7, 2},
        {"every operator ends", "3^2", 3, 2},
        {"dot without digits", "1.", 0, 3},
        {"two dots", "1.2.3", 0, 6},
        {"exponent without digits", "2e", 0, 3},
        {"beyond double range", "1e999", 0, 6},
        {"no digit is no token", "x1", 0, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        int position = 1;
        // EXPECT_DOUBLE_EQ allows four units in the last place, so a value like 1.5e2 need not
        // come out bit for bit.
        EXPECT_DOUBLE_EQ(readNumber(c.line, position), c.value);
        EXPECT_EQ(position, c.positionAfter);
    }
}

// Word operands (the slot of E here, E and O in programs) take signs and a
// signed exponent that number tokens cannot hold; orn and ork read them alike.
TEST(Scanner, DecimalWords)
{
    const struct {
        const char* name;
        const char* word;
        // Any word that is not wholly decimal, including two signs, a lone point, inf, nan and
        // hexadecimal, reads as 0, the same as a word that really is 0.
        double value;
    } kCases[] = {
        {"integer", "7", 7},
        {"leading plus", "+3", 3},
        {"leading minus", "-2.5", -2.5},
        {"point without fraction", "1.", 1},
        {"point without whole part", ".5", 0.5},
        {"signed exponent", "15e-1", 1.5},
        {"exponent after a bare point", "1.e1", 10},
        {"two signs", "+-1", 0},
        {"point alone", ".", 0},
        {"sign alone", "-", 0},
        {"exponent without digits", "1e+", 0},
        {"trailing letter", "3x", 0},
        {"infinity is no number", "inf", 0},
        {"not a number is no number", "nan", 0},
        {"hexadecimal is no decimal", "0x10", 0},
        {"beyond double range", "1e999", 0},
        {"empty", "", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // decimalWordValue takes the whole word with no position, so a trailing letter as in "3x"
        // spoils all of it rather than ending a token early.
        EXPECT_DOUBLE_EQ(decimalWordValue(c.word), c.value);
    }
}

}  // namespace
}  // namespace orvex::macro
