// The expression evaluator: one parse function per grammar rule, computing as
// it reads.
#include "macro/evaluator.h"
#include "orvex/whole_numbers.h"

#include "macro/scanner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orvex::macro {

namespace {

bool isVariableLetter(char c) { return c == 'V' || c == 'v'; }

class Parser {
public:
    Parser(std::string_view line, int& position, Variables& variables)
        : m_line(line), m_position(position), m_variables(variables)
    {
    }

    // expression -> assignment | sum
    double expression()
    {
        int probe = m_position;
        if (tokenClass(m_line, probe) == TokenClass::tokenVariable) {
            ++probe;
            skipBlanks(m_line, probe);
            const char digit = charAt(m_line, probe);
            if (isDigit(digit)) {
                ++probe;
                if (tokenClass(m_line, probe) == TokenClass::tokenOperator && charAt(m_line, probe) == '=') {
                    // assignment -> V digit "=" sum
                    m_position = probe + 1;
                    const double value = sum();
                    m_variables[static_cast<std::size_t>(digit - '0')] = value;
                    return value;
                }
            }
        }
        return sum();
    }

private:
    char peek()
    {
        skipBlanks(m_line, m_position);
        return charAt(m_line, m_position);
    }

    // sum -> term { ("+" | "-") term }
    double sum()
    {
        double value = term();
        for (char op = peek(); op == '+' || op == '-'; op = peek()) {
            ++m_position;
            const double right = term();
            value = op == '+' ? value + right : value - right;
        }
        return value;
    }

    // term -> power { ("*" | "/" | "%") power }
    double term()
    {
        double value = power();
        for (char op = peek(); op == '*' || op == '/' || op == '%'; op = peek()) {
            ++m_position;
            const double right = power();
            if (op == '*')
                value *= right;
            else if (op == '/')
                value = right == 0.0 ? 0.0 : value / right;
            else
                value = remainder(value, right);
        }
        return value;
    }

    static double remainder(double dividend, double divisor)
    {
        const std::int64_t left = truncateToInt32(dividend);
        const std::int64_t right = truncateToInt32(divisor);
        // Computed in 64 bits: the lowest 32-bit value divided by -1 has no 32-bit quotient.
        return right == 0 ? 0.0 : static_cast<double>(left % right);
    }

    // power -> unary [ "^" power ]
    double power()
    {
        const double base = unary();
        if (peek() != '^') return base;
        ++m_position;
        const double exponent = power();
        return base > 0.0 ? std::exp(exponent * std::log(base)) : base;
    }

    // unary -> [ "+" | "-" ] primary
    double unary()
    {
        const char sign = peek();
        if (sign == '+' || sign == '-') {
            ++m_position;
            const double value = primary();
            return sign == '-' ? -value : value;
        }
        return primary();
    }

    // primary -> "(" expression ")" | variable | number | nothing
    double primary()
    {
        const char c = peek();
        if (c == '(') {
            ++m_position;
            const double value = expression();
            skipBlanks(m_line, m_position);
            ++m_position;  // the closing parenthesis, taken unchecked
            return value;
        }
        if (isVariableLetter(c)) return variable();
        if (isDigit(c)) return readNumber(m_line, m_position);
        return 0.0;
    }

    // variable -> V digit; a V without a digit is 0 and uses only the V
    double variable()
    {
        ++m_position;
        int probe = m_position;
        skipBlanks(m_line, probe);
        const char digit = charAt(m_line, probe);
        if (!isDigit(digit)) return 0.0;
        m_position = probe + 1;
        return m_variables[static_cast<std::size_t>(digit - '0')];
    }

    std::string_view m_line;
    int& m_position;
    Variables& m_variables;
};

}  // namespace

double evaluate(std::string_view line, int& position, Variables& variables)
{
    // A script line holds at most 255 characters; reading no further also
    // bounds the nesting of parentheses, and with it the depth of recursion.
    line = line.substr(0, std::min(line.size(), static_cast<std::size_t>(kMaxLineLength)));
    const TokenClass first = tokenClass(line, position);
    if (first == TokenClass::tokenSemicolon) return 0.0;
    double value = 0.0;
    if (first != TokenClass::tokenOther) {
        Parser parser(line, position, variables);
        value = parser.expression();
        skipBlanks(line, position);
    }
    if (charAt(line, position) != ',') --position;
    return value;
}

}  // namespace orvex::macro
