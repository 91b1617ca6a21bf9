// Expression translation: the Pascal text and where the reading stops.
#include "translator/expression_translator.h"

#include <gtest/gtest.h>

#include <string>

namespace orvex::translator {
namespace {

// Holds what translateExpression returned and, in rest, the line from the 1-based position it left
// behind, or empty when that position lies past the line's end.
struct Translated {
    std::string text;
    std::string rest;  // the line from the position left behind
};

// Lines reach the translation with the generator's blank and backslash appended.
Translated translate(const std::string& expression, int start = 1)
{
    const std::string line = expression + " \\";
    int position = start;
    Translated out;
    out.text = translateExpression(line, position);
    // Position counts from 1. For "2 3" the line is "2 3 \\", the reading stops at position 3, and
    // rest is "3 \\".
    const auto index = static_cast<std::size_t>(position - 1);
    // A reading can pass the appended backslash. For "V" the line "V \\" has three characters and
    // rest comes out empty.
    out.rest = index < line.size() ? line.substr(index) : "";
    return out;
}

// "^" becomes a right-nested Power, so "2^3^2" gives Power(2,Power(3,2)). "%" wraps everything
// before it in Trunc( ... ) and the next operand in Trunc (...), so "10%3%2" is wrapped twice.
TEST(ExpressionTranslator, RewritesPowerAndModulo)
{
    const struct {
        const char* expression;
        const char* text;
    } kCases[] = {
        {"1 + 2", " 1+2"},
        {"V1+V2*3", " V1+V2*3"},
        {"2^3", " Power(2,3)"},
        {"2^3^2", " Power(2,Power(3,2))"},
        {"(2+3)^2", " Power((2+3),2)"},
        {"2^3*2", " Power(2,3)*2"},
        {"-2^2", " -Power(2,2)"},
        {"10%3", "Trunc( 10) mod Trunc (3)"},
        {"2*10%3", "Trunc( 2*10) mod Trunc (3)"},
        {"10%3*2", "Trunc( 10) mod Trunc (3)*2"},
        {"10%3%2", "Trunc(Trunc( 10) mod Trunc (3)) mod Trunc (2)"},
        {"1+(10%3)", " 1+Trunc((10) mod Trunc (3))"},
        {"10%2^3", "Trunc( 10) mod Trunc (Power(2,3))"},
        {"1.5E-2", " 1.5E-2"},
        {"2^1E-2", " Power(2,1E)-2"},
        {"(1+11%3)", " Trunc((1+11) mod Trunc (3))"},
        {"2^(1+1)^2", " Power(2,Power((1+1),2))"},
        {"(2^3)%2", "Trunc( (Power(2,3))) mod Trunc (2)"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.expression);
        const Translated out = translate(c.expression);
        EXPECT_EQ(out.text, c.text);
        // Only the backslash is left, which shows that both the expression and the appended blank
        // were consumed.
        EXPECT_EQ(out.rest, "\\") << "the whole expression and the blank behind it are read";
    }
}

// Each case gives the text produced and where the reading stops, so the caller sees what it has to
// handle next.
TEST(ExpressionTranslator, StopsWhereTheExpressionEnds)
{
    const struct {
        const char* name;
        const char* expression;
        const char* text;
        const char* rest;
    } kCases[] = {
        {"letter other than V", "x1", " ", "x1 \\"},
        {"leading blanks are read", "   x", " ", "x \\"},
        {"semicolon", ";1", " ", ";1 \\"},
        {"empty", "", " ", "\\"},
        {"blanks inside a variable", "V 3", " V3", "\\"},
        {"small v written as V", "v2+1", " V2+1", "\\"},
        {"variable takes one digit", "V12", " V1", "2 \\"},
        {"V at the end takes the backslash", "V", " V\\", ""},
        {"number needs a leading digit", ".5", " ", ".5 \\"},
        {"trailing point", "5.", " 5.", "\\"},
        {"signs copied as written", "1 - -1", " 1--1", "\\"},
        {"sign after an operator", "2*-3", " 2*-3", "\\"},
        {"second operand is left", "2 3", " 2", "3 \\"},
        {"equals sign is left", "1=2", " 1", "=2 \\"},
        {"comma is left", "1,2", " 1", ",2 \\"},
        {"closing parenthesis at the outer level", "1)", " 1", ") \\"},
        {"missing operand", "1+", " 1+", "\\"},
        {"operator where an operand belongs", "*2", " *2", "\\"},
        {"unclosed parenthesis takes the next character", "(1", " (1)", ""},
        {"unclosed parenthesis before a comma", "(1 ,5", " (1)", "5 \\"},
        {"blanks around operators", " 3 * ( V1 - 2 ) x", " 3*(V1-2)", "x \\"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const Translated out = translate(c.expression);
        EXPECT_EQ(out.text, c.text);
        EXPECT_EQ(out.rest, c.rest);
    }
}

TEST(ExpressionTranslator, StartsAtTheGivenPosition)
{
    // Position 4 is the "2" after "G1,", so the prefix is skipped and the reading stops at the
    // second comma.
    const Translated out = translate("G1,2^2,3", 4);
    EXPECT_EQ(out.text, " Power(2,2)");
    EXPECT_EQ(out.rest, ",3 \\");
}

TEST(ExpressionTranslator, KeepsAtMost255Characters)
{
    // Every "%" wraps all before it, so the text outgrows the line.
    std::string chain = "1";
    while (chain.size() < 250) chain += "%1";
    // The chain "1%1%1…" has 251 characters. Each "%" wraps the whole text before it again, so the
    // output grows past the limit and is cut to kMaxExpressionText, while the line is still read
    // to its end.
    const Translated out = translate(chain);
    EXPECT_EQ(out.text.size(), kMaxExpressionText);
    EXPECT_EQ(out.text.substr(0, 12), "Trunc(Trunc(");
    EXPECT_EQ(out.rest, "\\");
}

TEST(ExpressionTranslator, DeepNestingStaysBalanced)
{
    // 120 parentheses on each side must come back unchanged after the leading blank, with none
    // dropped or added.
    const std::string nested = std::string(120, '(') + "1" + std::string(120, ')');
    const Translated out = translate(nested);
    EXPECT_EQ(out.text, " " + nested);

    // Ten operands give nine Power calls, each one nested inside the previous one.
    const std::string powers = "2^2^2^2^2^2^2^2^2^2";
    EXPECT_EQ(translate(powers).text,
              " Power(2,Power(2,Power(2,Power(2,Power(2,Power(2,Power(2,Power(2,Power(2,2)))))))))");
}

}  // namespace
}  // namespace orvex::translator
