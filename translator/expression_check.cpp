// Expression checking by recursive descent over the shared script scanner,
// consuming what the expression translator consumes. The Pascal compiler
// folds constant operands of + - * / and mod (a "^" is a call of the
// program's power function, never folded) and refuses a constant division
// by zero of mod; a real division by 0 computes infinity where orn gives 0.
#include "expression_check.h"

#include "macro/scanner.h"

#include <cmath>

namespace orvex::translator {
namespace {

using macro::TokenClass;

// Shared by run, for an empty expression, and by primary, for a missing operand.
constexpr const char* kMissingOperand = "an operand is missing here: the program will not compile (orn reads 0)";

// No sign is accepted, so "1E-3" is gathered as "1E", which isPascalNumber then refuses.
bool isNumberCharacter(char c) { return (c >= '0' && c <= '9') || c == '.' || c == 'E' || c == 'e'; }
bool isDigitCharacter(char c) { return c >= '0' && c <= '9'; }

// Pascal reads digits ["." digits] [("E" | "e") digits] here (a sign cannot
// stand in a script's number token).
bool isPascalNumber(std::string_view text)
{
    // Traces: "2.5E3" passes; "3." fails at the empty fraction; "1E" fails at the empty exponent;
    // "1.2.3" stops at the second "." and fails the final length test.
    std::size_t i = 0;
    while (i < text.size() && isDigitCharacter(text[i])) ++i;
    if (i < text.size() && text[i] == '.') {
        const std::size_t start = ++i;
        while (i < text.size() && isDigitCharacter(text[i])) ++i;
        if (i == start) return false;
    }
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        const std::size_t start = ++i;
        while (i < text.size() && isDigitCharacter(text[i])) ++i;
        if (i == start) return false;
    }
    return i == text.size();
}

struct Operand {
    // Non-constant operands carry value 0, and the folding still combines it. Only constant tells
    // whether value means anything.
    bool constant = false;
    long double value = 0;
    bool whole = true;
};

class Checker {
public:
    // The position is held by reference, so parsing leaves the caller's position where the
    // expression ends.
    Checker(std::string_view line, int& position) : m_line(line), m_position(position) {}

    ExpressionCheck run()
    {
        ExpressionCheck check;
        const TokenClass first = macro::tokenClass(m_line, m_position);
        // An expression that starts with nothing usable gets one finding and is never parsed.
        if (first == TokenClass::tokenOther || first == TokenClass::tokenSemicolon) {
            m_findings.push_back({m_position, kMissingOperand});
            check.constant = false;
        } else {
            const Operand result = sum();
            check.constant = result.constant;
            check.value = result.value;
            check.whole = result.whole;
        }
        check.findings = std::move(m_findings);
        return check;
    }

private:
    char current() const { return macro::charAt(m_line, m_position); }
    void reclassify() { macro::tokenClass(m_line, m_position); }
    void skipBlanks() { macro::skipBlanks(m_line, m_position); }

    // sum -> term { ("+" | "-") term }
    Operand sum()
    {
        Operand left = term();
        for (;;) {
            skipBlanks();
            const char op = current();
            if (op != '+' && op != '-') return left;
            ++m_position;
            reclassify();
            const Operand right = term();
            // Constant only if both sides are; whole only if both are.
            left = {left.constant && right.constant, op == '+' ? left.value + right.value : left.value - right.value,
                    left.whole && right.whole};
        }
    }

    // term -> power { ("*" | "/" | "%") power }
    Operand term()
    {
        Operand left = power();
        skipBlanks();
        for (char op = current(); op == '*' || op == '/' || op == '%'; op = current()) {
            ++m_position;
            reclassify();
            // Recorded before the divisor is parsed, so the finding points at the divisor's first
            // character.
            const int rightPosition = m_position;
            const Operand right = power();
            if (op == '*') {
                left = {left.constant && right.constant, left.value * right.value, left.whole && right.whole};
            } else if (op == '/') {
                if (right.constant && right.value == 0)
                    m_findings.push_back({rightPosition, "division by 0: orn gives 0, the program divides by zero"});
                // "/" always gives a real result. A zero divisor gives 0 as orn does, whether or
                // not it is constant.
                left = {left.constant && right.constant, right.value == 0 ? 0 : left.value / right.value, false};
            } else {
                // Both sides are truncated. For example, 7.9 % 2.5 becomes 7 mod 2 = 1, and 0.5
                // truncates to 0, so % 0.5 is reported as a remainder by 0.
                const long double divisor = std::trunc(right.value);
                if (right.constant && divisor == 0)
                    m_findings.push_back({rightPosition, "remainder by 0: the program will not compile (orn gives 0)"});
                left = {left.constant && right.constant,
                        divisor == 0 ? 0 : std::fmod(std::trunc(left.value), divisor), true};
            }
            skipBlanks();
        }
        return left;
    }

    // power -> unary [ "^" power ]; the program calls its power function
    Operand power()
    {
        Operand base = unary();
        if (current() != '^') return base;
        ++m_position;
        reclassify();
        // The right side is parsed only to advance the position and collect its findings. Its
        // recursion makes "^" group right to left.
        power();
        // Never constant or whole, because the program computes the power at run time.
        return {false, 0, false};
    }

    // unary -> [ "+" | "-" ] factor
    Operand unary()
    {
        const char sign = current();
        if (sign == '+' || sign == '-') ++m_position;
        reclassify();
        Operand operand = factor();
        // The sign only negates the value; constant and whole are kept.
        if (sign == '-') operand.value = -operand.value;
        return operand;
    }

    // factor -> "(" sum ")" | primary
    Operand factor()
    {
        if (current() != '(') return primary();
        ++m_position;
        reclassify();
        const Operand inner = sum();
        skipBlanks();
        // Steps over one character as the closing parenthesis without checking it. This leaves the
        // position where the translator leaves it.
        ++m_position;
        skipBlanks();
        return inner;
    }

    // primary -> variable | number | nothing
    Operand primary()
    {
        macro::skipBlanks(m_line, m_position);
        const TokenClass kind = macro::classOf(current());
        Operand operand;
        if (kind == TokenClass::tokenVariable) {
            const int at = m_position;
            ++m_position;
            skipBlanks();
            if (!isDigitCharacter(current()))
                m_findings.push_back({at, "V without a digit names no variable: the program will not compile"});
            // The character after V is consumed even when it is not a digit, as in the
            // translation.
            ++m_position;
            operand = {false, 0, false};
        } else if (kind == TokenClass::tokenNumber) {
            const int at = m_position;
            std::string text;
            for (char c = current(); isNumberCharacter(c); c = current()) {
                text += c;
                ++m_position;
            }
            if (isPascalNumber(text)) {
                // A literal with no ".", "E" or "e" is whole. For example, "12" is whole and "1E2"
                // is the real constant 100.
                operand = {true, std::strtold(text.c_str(), nullptr), text.find_first_of(".Ee") == std::string::npos};
            } else {
                m_findings.push_back({at, "the number " + text + " is no Pascal number: the program will not compile"});
                operand = {false, 0, false};
            }
        } else {
            m_findings.push_back({m_position, kMissingOperand});
            operand = {false, 0, true};
        }
        skipBlanks();
        return operand;
    }

    std::string_view m_line;
    int& m_position;
    std::vector<ExpressionFinding> m_findings;
};

}  // namespace

// Each call uses a fresh Checker, so findings never carry over between expressions.
ExpressionCheck checkExpression(std::string_view line, int& position) { return Checker(line, position).run(); }

}  // namespace orvex::translator
