// Expression translation by recursive descent over the shared script scanner.
// Every operand leaves a mark on a stack: where its text starts, so that
// "Power(" and "Trunc(" can be put in front of it once the operator behind it
// is seen, and how many ")" it still owes to an operator before it.
#include "expression_translator.h"

#include "macro/scanner.h"

#include <algorithm>
#include <vector>

namespace orvex::translator {
namespace {

using macro::TokenClass;

class ExpressionTranslation {
public:
    ExpressionTranslation(std::string_view line, int& position) : m_line(line), m_position(position) {}

    std::string run()
    {
        m_text.assign(1, ' ');
        const TokenClass first = macro::tokenClass(m_line, m_position);
        if (first == TokenClass::tokenOther || first == TokenClass::tokenSemicolon) return m_text;
        sum(0);
        closeTop();
        return m_text;
    }

private:
    struct OperandMark {
        std::size_t start;  // 1-based place in m_text where the operand's text begins
        int closers;        // ")" owed when the mark is closed
    };

    char current() const { return macro::charAt(m_line, m_position); }
    void advance() { ++m_position; }
    TokenClass reclassify() { return macro::tokenClass(m_line, m_position); }
    void skipBlanks() { macro::skipBlanks(m_line, m_position); }
    std::size_t endPosition() const { return m_text.size() + 1; }

    void append(std::string_view text)
    {
        const std::size_t room = kMaxExpressionText - std::min(m_text.size(), kMaxExpressionText);
        m_text.append(text.substr(0, room));
    }

    // Puts before in front of the text from the 1-based place start and after
    // behind the end. A start beyond a text cut at its limit means the end.
    void wrapFrom(std::size_t start, std::string_view before, std::string_view after)
    {
        const std::size_t cut = std::min(std::max<std::size_t>(start, 1) - 1, m_text.size());
        std::string wrapped = m_text.substr(0, cut);
        wrapped.append(before);
        wrapped.append(m_text, cut);
        wrapped.append(after);
        m_text = std::move(wrapped);
        if (m_text.size() > kMaxExpressionText) m_text.resize(kMaxExpressionText);
    }

    void push(int closers) { m_marks.push_back({endPosition(), closers}); }

    OperandMark pop()
    {
        if (m_marks.empty()) return {endPosition(), 0};
        const OperandMark top = m_marks.back();
        m_marks.pop_back();
        return top;
    }

    void closeTop() { append(std::string(static_cast<std::size_t>(pop().closers), ')')); }

    // sum -> term { ("+" | "-") term }
    void sum(int pendingClosers)
    {
        term(pendingClosers);
        for (;;) {
            skipBlanks();
            const char op = current();
            if (op != '+' && op != '-') return;
            closeTop();
            append(std::string_view(&op, 1));
            advance();
            reclassify();
            term(0);
        }
    }

    // term -> power { ("*" | "/" | "%") power }
    void term(int pendingClosers)
    {
        power(pendingClosers);
        skipBlanks();
        for (char op = current(); op == '*' || op == '/' || op == '%'; op = current()) {
            advance();
            reclassify();
            closeTop();
            if (op == '%') {
                // The mod's left side reaches back to the enclosing group's "(".
                const std::size_t start = m_marks.empty() ? 1 : m_marks.back().start;
                wrapFrom(start, "Trunc(", ") mod Trunc (");
                power(1);
            } else {
                append(std::string_view(&op, 1));
                power(0);
            }
            skipBlanks();
        }
    }

    // power -> unary [ "^" power ], right to left
    void power(int pendingClosers)
    {
        unary(pendingClosers);
        if (current() != '^') return;
        const std::size_t start = m_marks.empty() ? 1 : m_marks.back().start;
        wrapFrom(start, "Power(", ",");
        advance();
        reclassify();
        // The left operand's owed ")" now follow the right operand.
        const OperandMark left = pop();
        power(1 + left.closers);
    }

    // unary -> [ "+" | "-" ] factor
    void unary(int pendingClosers)
    {
        const char sign = current();
        if (sign == '+' || sign == '-') {
            advance();
            append(std::string_view(&sign, 1));
        }
        reclassify();
        factor(pendingClosers);
    }

    // factor -> "(" sum ")" | primary
    void factor(int pendingClosers)
    {
        if (current() != '(') {
            primary(pendingClosers);
            return;
        }
        push(pendingClosers);
        append("(");
        advance();
        reclassify();
        sum(0);
        skipBlanks();
        advance();  // the closing parenthesis, taken on trust as the evaluator does
        skipBlanks();
        append(")");
        closeTop();
    }

    // primary -> variable | number | nothing
    void primary(int pendingClosers)
    {
        const TokenClass kind = reclassify();
        push(pendingClosers);
        if (kind == TokenClass::tokenVariable) {
            advance();
            skipBlanks();
            append("V");
            const char digit = current();
            append(std::string_view(&digit, 1));
            advance();
        } else if (kind == TokenClass::tokenNumber) {
            for (char c = current(); isNumberCharacter(c); c = current()) {
                append(std::string_view(&c, 1));
                advance();
            }
        }
        skipBlanks();
    }

    static bool isNumberCharacter(char c) { return (c >= '0' && c <= '9') || c == '.' || c == 'E' || c == 'e'; }

    std::string_view m_line;
    int& m_position;
    std::string m_text;
    std::vector<OperandMark> m_marks;
};

}  // namespace

std::string translateExpression(std::string_view line, int& position)
{
    return ExpressionTranslation(line, position).run();
}

}  // namespace orvex::translator
