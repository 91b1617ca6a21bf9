// Rewrites one script expression as Pascal expression text: "^" becomes a
// call of the generated program's power function, "%" an integer mod.
#pragma once

#include <string>
#include <string_view>

namespace orvex::translator {

/// Longest text one expression translates to; characters beyond it are lost.
inline constexpr std::size_t kMaxExpressionText = 255;

/// Translates the expression at the 1-based position and advances the
/// position past it and the blanks behind it. The text starts with a blank
/// unless a "%" wrapped everything before it. Never fails: a character that
/// cannot start or continue an expression ends it and is left at the
/// position, and an empty expression gives a single blank.
std::string translateExpression(std::string_view line, int& position);

}  // namespace orvex::translator
