// Expressions compiled once: the evaluator's grammar read a single time into
// a short list of stack operations, which later evaluations run without
// reading the text again. Values, assignments and the reading position after
// the expression are exactly those of evaluate().
#pragma once

#include "macro/evaluator.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace orvex::macro {

/// One stack operation. Operands are pushed in reading order, so that
/// assignments inside an expression happen when evaluate() makes them.
struct ExpressionStep {
    enum class Code : std::uint8_t {
        Constant,   ///< push the constant
        Load,       ///< push a variable
        Store,      ///< store the top into a variable; the top stays
        Add,
        Subtract,
        Multiply,
        Divide,     ///< 0 when the divisor is 0
        Remainder,  ///< of the values truncated to 32 bits; 0 when the divisor truncates to 0
        Power,      ///< the base itself when it is 0 or less
        Negate,
        // The same operators with the constant as their right operand.
        AddConstant,
        SubtractConstant,
        MultiplyConstant,
        DivideConstant,
        RemainderConstant,
        PowerConstant,
    };
    Code code;
    std::uint8_t variable = 0;  ///< Load, Store: 0 to 9
    double constant = 0.0;      ///< Constant and the operators with a constant
};

/// A compiled expression. Most operands are a number or one variable; those
/// need no steps.
class CompiledExpression {
public:
    /// Reads the expression at the position as evaluate() does and leaves the
    /// position where evaluate() leaves it.
    static CompiledExpression compile(std::string_view line, int& position);

    double evaluate(Variables& variables) const
    {
        switch (m_form) {
        case Form::Constant:
            return m_constant;
        case Form::Variable:
            return variables[m_variable];
        case Form::Steps:
            break;
        }
        return run(variables);
    }

    /// True when no evaluation can change a variable or depend on one.
    bool isConstant() const { return m_form == Form::Constant; }

private:
    enum class Form : std::uint8_t { Constant, Variable, Steps };

    double run(Variables& variables) const;

    Form m_form = Form::Constant;
    std::uint8_t m_variable = 0;
    std::uint16_t m_depth = 0;  // the most values on the stack at once
    double m_constant = 0.0;
    std::vector<ExpressionStep> m_steps;
};

}  // namespace orvex::macro
