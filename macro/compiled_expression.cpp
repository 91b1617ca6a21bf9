// The expression compiler: the evaluator's parse functions, rule for rule,
// emitting stack operations instead of computing. Constant operands are
// folded with the arithmetic the steps run, so a folded value is the value
// evaluate() computes.
#include "macro/compiled_expression.h"

#include "macro/scanner.h"
#include "orvex/whole_numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace orvex::macro {

namespace {

using Code = ExpressionStep::Code;

bool isVariableLetter(char c) { return c == 'V' || c == 'v'; }

// Both operands are truncated to 32-bit whole numbers before dividing, and the sign follows the
// dividend as with C++ %: 7.9 % 3.2 gives 7 % 3 = 1, and -7 % 3 gives -1.
double remainder(double left, double right)
{
    const std::int32_t dividend = truncateToInt32(left);
    const std::int32_t divisor = truncateToInt32(right);
    // Any whole number divided by -1 leaves 0; in 32 bits the lowest value
    // divided by -1 has no quotient, so that case is not divided.
    return divisor == 0 || divisor == -1 ? 0.0 : static_cast<double>(dividend % divisor);
}

// Computed as exp(exponent * ln base), so only a positive base is raised; any other base comes
// back unchanged, so 0^5 gives 0.
double power(double base, double exponent) { return base > 0.0 ? std::exp(exponent * std::log(base)) : base; }

// The arithmetic of the operators, as the evaluator computes it.
double apply(Code code, double left, double right)
{
    // Called from binary() only with the six plain operator codes; folding with this same
    // arithmetic makes a folded constant equal to what run() computes.
    switch (code) {
    case Code::Add:
        return left + right;
    case Code::Subtract:
        return left - right;
    case Code::Multiply:
        return left * right;
    case Code::Divide:
        return right == 0.0 ? 0.0 : left / right;
    case Code::Remainder:
        return remainder(left, right);
    case Code::Power:
        return power(left, right);
    default:
        return 0.0;
    }
}

// Steps are emitted in the order the evaluator computes, so a Store inside parentheses happens at
// the same point. depth mirrors how many values the steps so far leave on the stack, and maxDepth
// keeps its peak for run(). m_position refers to the caller's position, so every token read here
// moves it.
class Compiler {
public:
    Compiler(std::string_view line, int& position) : m_line(line), m_position(position) {}

    std::vector<ExpressionStep> steps;
    int depth = 0;
    int maxDepth = 0;

    // expression -> assignment | sum
    void expression()
    {
        // The assignment is recognised on a probe copy, so unless V, digit and '=' all follow,
        // m_position is untouched and sum() reads the V as an ordinary variable.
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
                    sum();
                    // Store follows the sum's steps so its value is on top; it leaves that value
                    // in place, so depth does not change.
                    steps.push_back({Code::Store, static_cast<std::uint8_t>(digit - '0')});
                    return;
                }
            }
        }
        sum();
    }

private:
    char peek()
    {
        skipBlanks(m_line, m_position);
        return charAt(m_line, m_position);
    }

    void push(ExpressionStep step)
    {
        steps.push_back(step);
        maxDepth = std::max(maxDepth, ++depth);
    }

    // Two constants on top are folded into one; a constant right operand
    // goes into the operator's step.
    void binary(Code code)
    {
        // Any operator turns two values into one, so depth drops by one whichever form is emitted.
        // Folding happens after both constants were pushed, so maxDepth may exceed what the final
        // steps need but never falls short. Example: 2*3 becomes Constant 6, and V1*3 becomes Load
        // 1, MultiplyConstant 3.
        --depth;
        const std::size_t n = steps.size();
        if (n >= 2 && steps[n - 1].code == Code::Constant && steps[n - 2].code == Code::Constant) {
            steps[n - 2].constant = apply(code, steps[n - 2].constant, steps[n - 1].constant);
            steps.pop_back();
            return;
        }
        // primary() always emits a step, so the right operand left at least one here; a constant
        // left operand with a variable right one keeps the plain operator.
        if (steps[n - 1].code == Code::Constant) {
            steps[n - 1].code = withConstant(code);
            return;
        }
        steps.push_back({code});
    }

    static Code withConstant(Code code)
    {
        switch (code) {
        case Code::Add:
            return Code::AddConstant;
        case Code::Subtract:
            return Code::SubtractConstant;
        case Code::Multiply:
            return Code::MultiplyConstant;
        case Code::Divide:
            return Code::DivideConstant;
        case Code::Remainder:
            return Code::RemainderConstant;
        default:
            return Code::PowerConstant;
        }
    }

    // sum -> term { ("+" | "-") term }
    void sum()
    {
        term();
        for (char op = peek(); op == '+' || op == '-'; op = peek()) {
            ++m_position;
            term();
            binary(op == '+' ? Code::Add : Code::Subtract);
        }
    }

    // term -> power { ("*" | "/" | "%") power }
    void term()
    {
        power();
        for (char op = peek(); op == '*' || op == '/' || op == '%'; op = peek()) {
            ++m_position;
            power();
            binary(op == '*' ? Code::Multiply : op == '/' ? Code::Divide : Code::Remainder);
        }
    }

    // power -> unary [ "^" power ]
    void power()
    {
        // Recursing for the exponent makes ^ right-associative: 2^3^2 folds the inner 3^2 to 9
        // first, then 2^9 to 512, through power() as run() would.
        unary();
        if (peek() != '^') return;
        ++m_position;
        power();
        binary(Code::Power);
    }

    // unary -> [ "+" | "-" ] primary
    void unary()
    {
        // The sign binds to the primary alone, before any ^, so -2^2 is (-2)^2, which power()
        // leaves as -2.
        const char sign = peek();
        if (sign == '+' || sign == '-') {
            ++m_position;
            primary();
            if (sign == '-') {
                // A negated constant is folded into the constant, so V1*-3 still compiles to Load
                // 1, MultiplyConstant -3; Negate leaves the depth unchanged.
                if (steps.back().code == Code::Constant)
                    steps.back().constant = -steps.back().constant;
                else
                    steps.push_back({Code::Negate});
            }
            return;
        }
        primary();
    }

    // primary -> "(" expression ")" | variable | number | nothing
    void primary()
    {
        // Any other character, including the end of the line, is an operand of 0 that consumes
        // nothing: 3+ compiles to Constant 3.
        const char c = peek();
        if (c == '(') {
            ++m_position;
            expression();
            skipBlanks(m_line, m_position);
            ++m_position;  // the closing parenthesis, taken unchecked
            return;
        }
        if (isVariableLetter(c)) return variable();
        if (isDigit(c)) return push({Code::Constant, 0, readNumber(m_line, m_position)});
        push({Code::Constant, 0, 0.0});
    }

    // variable -> V digit; a V without a digit is 0 and uses only the V
    void variable()
    {
        // The digit is looked for on a probe, so a V with no digit after its blanks leaves the
        // position just past the V.
        ++m_position;
        int probe = m_position;
        skipBlanks(m_line, probe);
        const char digit = charAt(m_line, probe);
        if (!isDigit(digit)) return push({Code::Constant, 0, 0.0});
        m_position = probe + 1;
        push({Code::Load, static_cast<std::uint8_t>(digit - '0')});
    }

    std::string_view m_line;
    int& m_position;
};

}  // namespace

CompiledExpression CompiledExpression::compile(std::string_view line, int& position)
{
    // As evaluate(): the line ends at its 255th character.
    line = line.substr(0, std::min(line.size(), static_cast<std::size_t>(kMaxLineLength)));
    CompiledExpression compiled;
    const TokenClass first = tokenClass(line, position);
    // A semicolon yields 0 and returns before the position adjustment at the end, just as
    // evaluate() does.
    if (first == TokenClass::tokenSemicolon) return compiled;
    // A first token of class tokenOther keeps the default Constant form with value 0 and reads
    // nothing.
    if (first != TokenClass::tokenOther) {
        Compiler compiler(line, position);
        compiler.expression();
        skipBlanks(line, position);
        const auto& steps = compiler.steps;
        // 2*3 folds to one Constant and needs no steps; V4 alone becomes Form::Variable; V1=5
        // leaves Constant 5, Store 1 and keeps its steps, so isConstant() is false for an
        // assignment.
        if (steps.size() == 1 && steps[0].code == Code::Constant) {
            compiled.m_constant = steps[0].constant;
        } else if (steps.size() == 1 && steps[0].code == Code::Load) {
            compiled.m_form = Form::Variable;
            compiled.m_variable = steps[0].variable;
        } else {
            compiled.m_form = Form::Steps;
            compiled.m_steps = std::move(compiler.steps);
            compiled.m_depth = static_cast<std::uint16_t>(compiler.maxDepth);
        }
    }
    // As in evaluate(): unless the next unread character is a comma, the position steps back onto
    // the last character read.
    if (charAt(line, position) != ',') --position;
    return compiled;
}

double CompiledExpression::run(Variables& variables) const
{
    // Enough for the common expression without touching the heap.
    constexpr std::size_t kLocalDepth = 32;
    std::array<double, kLocalDepth> local;
    local[0] = 0.0;  // the value of an expression of no steps, which compile() never makes
    std::vector<double> heap;
    double* stack = local.data();
    if (m_depth > kLocalDepth) {
        heap.resize(m_depth);
        stack = heap.data();
    }
    std::size_t size = 0;  // values on the stack; the top is stack[size - 1]
    // Each binary step pops its right operand by shrinking size first, then writes the result over
    // the left: Load 1, Load 2, Multiply goes from size 2 to size 1.
    for (const ExpressionStep& step : m_steps) {
        switch (step.code) {
        case Code::Constant:
            stack[size++] = step.constant;
            break;
        case Code::Load:
            stack[size++] = variables[step.variable];
            break;
        case Code::Store:
            variables[step.variable] = stack[size - 1];
            break;
        case Code::Negate:
            stack[size - 1] = -stack[size - 1];
            break;
        case Code::Add:
            --size;
            stack[size - 1] = stack[size - 1] + stack[size];
            break;
        case Code::Subtract:
            --size;
            stack[size - 1] = stack[size - 1] - stack[size];
            break;
        case Code::Multiply:
            --size;
            stack[size - 1] = stack[size - 1] * stack[size];
            break;
        case Code::Divide:
            --size;
            // A zero divisor gives 0, the same rule as apply(), so a folded and an unfolded
            // division agree.
            stack[size - 1] = stack[size] == 0.0 ? 0.0 : stack[size - 1] / stack[size];
            break;
        case Code::Remainder:
            --size;
            stack[size - 1] = remainder(stack[size - 1], stack[size]);
            break;
        case Code::Power:
            --size;
            stack[size - 1] = power(stack[size - 1], stack[size]);
            break;
        case Code::AddConstant:
            stack[size - 1] = stack[size - 1] + step.constant;
            break;
        case Code::SubtractConstant:
            stack[size - 1] = stack[size - 1] - step.constant;
            break;
        case Code::MultiplyConstant:
            stack[size - 1] = stack[size - 1] * step.constant;
            break;
        case Code::DivideConstant:
            stack[size - 1] = step.constant == 0.0 ? 0.0 : stack[size - 1] / step.constant;
            break;
        case Code::RemainderConstant:
            stack[size - 1] = remainder(stack[size - 1], step.constant);
            break;
        case Code::PowerConstant:
            stack[size - 1] = power(stack[size - 1], step.constant);
            break;
        }
    }
    // The compiled steps leave exactly one value, the expression's, at the bottom of the stack.
    return stack[0];
}

}  // namespace orvex::macro
