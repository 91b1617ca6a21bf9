// Tests of the expression evaluator: values, assignments and the position
// each expression leaves for its caller.
#include "macro/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace orvex::macro {
namespace {

constexpr int kPastEnd = -1;  // the returned position lies past the end of the line

TEST(Evaluator, ValuesVariablesAndPositions)
{
    const struct {
        const char* name;
        const char* text;
        double value;
        Variables after;  // starting from V1 = 1, V2 = 2, V3 = 3
        int position;     // 1-based, or kPastEnd
    } kCases[] = {
        {"product binds tighter", "1+2*3", 7, {0, 1, 2, 3}, kPastEnd},
        {"leading variable is an operand", "V3*2", 6, {0, 1, 2, 3}, kPastEnd},
        {"variable plus", "V3+2", 5, {0, 1, 2, 3}, kPastEnd},
        {"variable minus", "V3-2", 1, {0, 1, 2, 3}, kPastEnd},
        {"parenthesised variable", "(V3)*2", 6, {0, 1, 2, 3}, kPastEnd},
        {"parentheses inside", "2*(V3)+1", 7, {0, 1, 2, 3}, kPastEnd},
        {"assignment", "V1=5", 5, {0, 5, 2, 3}, kPastEnd},
        {"assignment of a product", "V1=V2*3", 6, {0, 6, 2, 3}, kPastEnd},
        {"assignment in parentheses", "(V1=4)*2", 8, {0, 4, 2, 3}, kPastEnd},
        {"one assignment per expression", "V1=5 V2=7", 5, {0, 5, 2, 3}, 5},
        {"blanks around V, digit and =", " V 1 = 2 ", 2, {0, 2, 2, 3}, kPastEnd},
        {"power", "2^3", 8, {0, 1, 2, 3}, kPastEnd},
        {"powers right to left", "2^3^2", 512, {0, 1, 2, 3}, kPastEnd},
        {"negative exponent", "2^-1", 0.5, {0, 1, 2, 3}, kPastEnd},
        {"negative base stays", "(0-2)^2", -2, {0, 1, 2, 3}, kPastEnd},
        {"sign belongs to the base", "-2^2", -2, {0, 1, 2, 3}, kPastEnd},
        {"zero base stays", "0^5", 0, {0, 1, 2, 3}, kPastEnd},
        {"zero base with a negative exponent stays", "0^-1", 0, {0, 1, 2, 3}, kPastEnd},
        {"negative base with a fractional exponent stays", "(0-8)^(1/3)", -8, {0, 1, 2, 3}, kPastEnd},
        {"fractional exponent", "8^(1/3)", 2, {0, 1, 2, 3}, kPastEnd},
        {"remainder", "7%3", 1, {0, 1, 2, 3}, kPastEnd},
        {"remainder keeps the dividend's sign", "-7%3", -1, {0, 1, 2, 3}, kPastEnd},
        {"remainder truncates first", "7.9%2.5", 1, {0, 1, 2, 3}, kPastEnd},
        {"remainder by a fraction below one", "7%0.5", 0, {0, 1, 2, 3}, kPastEnd},
        {"lowest 32-bit value remainder -1", "(0-2147483648)%(0-1)", 0, {0, 1, 2, 3}, kPastEnd},
        {"division by zero", "7/0", 0, {0, 1, 2, 3}, kPastEnd},
        {"division left to right", "8/2/2", 2, {0, 1, 2, 3}, kPastEnd},
        {"subtraction left to right", "8-2-2", 4, {0, 1, 2, 3}, kPastEnd},
        {"exponent", "1E3", 1000, {0, 1, 2, 3}, kPastEnd},
        {"fraction and exponent", "1.5e2+1", 151, {0, 1, 2, 3}, kPastEnd},
        {"signed exponent is a subtraction", "1e-3", -3, {0, 1, 2, 3}, kPastEnd},
        {"dot cannot begin a number", ".5", 0, {0, 1, 2, 3}, 0},
        {"letter is an empty expression", "X", 0, {0, 1, 2, 3}, 0},
        {"blank before an empty expression", "  X", 0, {0, 1, 2, 3}, 2},
        {"left on the comma", "1,2", 1, {0, 1, 2, 3}, 2},
        {"left on a comma after blanks", "1  ,2", 1, {0, 1, 2, 3}, 4},
        {"empty before a comma", ",2", 0, {0, 1, 2, 3}, 1},
        {"left on the blank before the next token", "3 4", 3, {0, 1, 2, 3}, 2},
        {"left on the last character", "(3)X", 3, {0, 1, 2, 3}, 3},
        {"letters run into a number token", "3X", 0, {0, 1, 2, 3}, kPastEnd},
        {"end of line closes the parenthesis", "(1+2", 3, {0, 1, 2, 3}, kPastEnd},
        {"closing parenthesis unchecked", "(2X*3", 0, {0, 1, 2, 3}, kPastEnd},
        {"any character closes a parenthesis", "(V1+V2]*3", 9, {0, 1, 2, 3}, kPastEnd},
        {"the character behind is taken as the parenthesis", "(2 3)*4", 2, {0, 1, 2, 3}, 4},
        {"small v", "v2", 2, {0, 1, 2, 3}, kPastEnd},
        {"blank between V and digit", "V 3", 3, {0, 1, 2, 3}, kPastEnd},
        {"V without digit uses only the V", "VX", 0, {0, 1, 2, 3}, 1},
        {"V without digit stores nothing", "V=5", 0, {0, 1, 2, 3}, 1},
        {"semicolon is empty and kept", ";5", 0, {0, 1, 2, 3}, 1},
        {"unary plus", "+4", 4, {0, 1, 2, 3}, kPastEnd},
        {"stops at backslash", "4\\5", 4, {0, 1, 2, 3}, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Variables variables{0, 1, 2, 3};
        int position = 1;
        const double value = evaluate(c.text, position, variables);
        EXPECT_NEAR(value, c.value, 1e-9);
        EXPECT_EQ(variables, c.after);
        if (c.position == kPastEnd)
            EXPECT_GT(position, static_cast<int>(std::string(c.text).size()));
        else
            EXPECT_EQ(position, c.position);
    }
}

TEST(Evaluator, StartsInsideALine)
{
    // The interpreter calls it with the position behind a command letter.
    Variables variables{};
    int position = 3;
    EXPECT_DOUBLE_EQ(evaluate(">5 10 <", position, variables), 10);
    EXPECT_EQ(position, 6);
    position = 2;
    EXPECT_DOUBLE_EQ(evaluate("#V4=V4+1;P", position, variables), 1);
    EXPECT_DOUBLE_EQ(variables[4], 1);
    EXPECT_EQ(position, 8);  // on the last character: P is read next
}

TEST(Evaluator, OverflowGivesInfinityNotACrash)
{
    Variables variables{};
    int position = 1;
    EXPECT_TRUE(std::isinf(evaluate("10^400", position, variables)));
    position = 1;
    EXPECT_DOUBLE_EQ(evaluate("(10^400)%3", position, variables), 2147483647 % 3);
    position = 1;
    EXPECT_TRUE(std::isnan(evaluate("V1=10^400-10^400", position, variables)));
    position = 1;
    EXPECT_DOUBLE_EQ(evaluate("V1%3", position, variables), 0);  // NaN truncates to 0
    position = 1;
    EXPECT_DOUBLE_EQ(evaluate("5/(0*V2)", position, variables), 0);  // -0 and 0 are both zero divisors
}

// No line reaches past the 255th character: what stands beyond is not read,
// and parentheses cannot nest deeper than a line is long.
TEST(Evaluator, ReadsNoFurtherThanALine)
{
    const struct {
        const char* name;
        std::string text;
        double value;
    } kCases[] = {
        {"a number on the 255th character", std::string(254, ' ') + "7", 7},
        {"a number behind the 255th character", std::string(255, ' ') + "7", 0},
        {"a token cut at the 255th character", std::string(253, ' ') + "123", 12},
        {"parentheses as deep as a line", std::string(254, '(') + "7", 7},
        {"parentheses far deeper than a line", std::string(1000000, '(') + "7", 0},
        {"powers as long as a line",
         [] {
             std::string text;
             for (int index = 0; index < 127; ++index) text += "1^";
             return text + "1";
         }(),
         1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Variables variables{};
        int position = 1;
        EXPECT_DOUBLE_EQ(evaluate(c.text, position, variables), c.value);
        EXPECT_GT(position, 255);  // past the end; each missing ")" swallows one more place
    }
}

}  // namespace
}  // namespace orvex::macro
