// Looks at a script expression the way the Pascal compiler will look at its
// translation: which parts it folds to constants, which types they have, and
// where the translation cannot compile or computes otherwise than orn.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvex::translator {

/// Something about an expression worth a warning, at a 1-based position.
struct ExpressionFinding {
    int position;
    std::string message;
};

/// What the compiler will know of a translated expression.
struct ExpressionCheck {
    bool constant = false;    ///< folded at compile time
    long double value = 0;    ///< the folded value, when constant
    bool whole = true;        ///< of an integer type (a real literal, V, "/" or "^" make it real)
    std::vector<ExpressionFinding> findings;
};

/// Reads the expression at the position exactly as translateExpression does
/// (and leaves the position where that leaves it), finding operands that
/// are missing, numbers Pascal does not read, variables without a digit and
/// divisions by a constant 0.
ExpressionCheck checkExpression(std::string_view line, int& position);

}  // namespace orvex::translator
