// The expression evaluator of scripts: real arithmetic over number tokens and
// the ten variables V0 to V9, with assignment, in double precision.
#pragma once

#include <array>
#include <string_view>

namespace orvex::macro {

/// V0 to V9, indexed by the digit.
using Variables = std::array<double, 10>;

/// Reads and computes one expression from the position (blanks before it
/// allowed), assigning variables on the way. On return the position is on
/// the comma when one follows the expression, on the ";" when the expression
/// began with one, and otherwise on the character just before the first
/// non-blank character behind the expression (past the end of the line when
/// the expression reached it). Callers go on reading at position + 1.
///
/// Characters beyond the 255th are not read: the line ends there, as every
/// script line does.
///
/// Nothing here fails: invalid numbers and empty expressions are 0, division
/// and remainder by zero give 0, a power of a base of 0 or less is the base,
/// and a closing parenthesis is taken without being checked.
double evaluate(std::string_view line, int& position, Variables& variables);

}  // namespace orvex::macro
