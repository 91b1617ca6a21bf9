// The scanner scripts are read with: blanks, token classes, expected
// characters and number tokens, over a line and a 1-based reading position.
// The script interpreter and the script translator both read through it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvex::macro {

/// Longest script line; longer lines are cut when they are read.
inline constexpr int kMaxLineLength = 255;

/// The classes tokenClass reports, numbered as the toolkit numbers them.
enum class TokenClass {
    tokenOperator = 0,   ///< % ( ) * + - / = ^
    tokenOther = 1,      ///< anything else, the end of the line included
    tokenVariable = 2,   ///< V v
    tokenNumber = 3,     ///< 0 to 9
    tokenSemicolon = 4,  ///< ;
};

/// The character at a 1-based position. Past the last character the line
/// reads as a blank followed by the end-of-line mark "\" (repeated), so the
/// end of the line ends every token; positions before the first read as a blank.
/// Inline with skipBlanks: the interpreter calls both for every character it reads.
inline char charAt(std::string_view line, int position)
{
    if (position < 1) return ' ';
    const auto length = static_cast<long>(line.size());
    if (position <= length) return line[static_cast<std::size_t>(position - 1)];
    return position == length + 1 ? ' ' : '\\';
}

/// The class of one character, without reading a line.
TokenClass classOf(char c);

/// Advances the position over blanks (only ' ' is a blank).
inline void skipBlanks(std::string_view line, int& position)
{
    if (position < 1) position = 1;
    while (charAt(line, position) == ' ') ++position;
}

/// Skips blanks, then classifies the character at the position.
TokenClass tokenClass(std::string_view line, int& position);

/// Advances over the character when it is the expected one and returns true;
/// otherwise leaves the position alone and returns false. Callers report the
/// failure with expectedCharMessage and end what they are doing.
bool expectChar(std::string_view line, int& position, char expected);

/// "Error - " + c + " expected", the text a missing character is reported with.
std::string expectedCharMessage(char expected);

/// True for the characters that end a number token: blank % ( ) * + , - / ; = \ ^
bool endsNumberToken(char c);

/// The number token at the position (empty when no digit stands there); the
/// position ends on the first character behind it. The end of the line ends it.
std::string_view numberToken(std::string_view line, int& position);

/// Value of a number token: digits, optionally "." and digits, optionally E
/// or e and digits. Anything else, and a value beyond double range, is 0.
double numberTokenValue(std::string_view token);

/// A word operand (the slot number of E, the switch of O in programs) read as
/// a decimal real: an optional sign, digits with an optional decimal point
/// (at least one digit before or after it), an optional exponent E or e with
/// an optional sign. Anything else, and a value beyond double range, is 0.
/// Unlike a number token, a word may carry signs.
double decimalWordValue(std::string_view word);

/// Collects a number token from the position and converts it.
double readNumber(std::string_view line, int& position);

}  // namespace orvex::macro
