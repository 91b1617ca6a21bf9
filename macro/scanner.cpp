// The script scanner: character classes, blanks, expected characters and
// number tokens.
#include "macro/scanner.h"
#include "orvex/whole_numbers.h"

#include <charconv>
#include <system_error>

namespace orvex::macro {

namespace {

// Counts the digits from index on; returns the index behind them.
std::size_t skipDigits(std::string_view text, std::size_t index)
{
    while (index < text.size() && isDigit(text[index])) ++index;
    return index;
}

}  // namespace

TokenClass classOf(char c)
{
    switch (c) {
    case '%':
    case '(':
    case ')':
    case '*':
    case '+':
    case '-':
    case '/':
    case '=':
    case '^':
        return TokenClass::tokenOperator;
    case 'V':
    case 'v':
        return TokenClass::tokenVariable;
    case ';':
        return TokenClass::tokenSemicolon;
    default:
        return isDigit(c) ? TokenClass::tokenNumber : TokenClass::tokenOther;
    }
}

// Moves the position past blanks onto the next character and classifies it without consuming it,
// so the caller reads that token from the same position.
TokenClass tokenClass(std::string_view line, int& position)
{
    skipBlanks(line, position);
    return classOf(charAt(line, position));
}

bool expectChar(std::string_view line, int& position, char expected)
{
    // The position advances only on a match; on failure it stays on the wrong character, which the
    // interpreter reports as the error column.
    if (charAt(line, position) != expected) return false;
    ++position;
    return true;
}

std::string expectedCharMessage(char expected) { return std::string("Error - ") + expected + " expected"; }

// Digits, "." and letters are not in this list, so they stay inside a number token; "12V1" reads
// as one token that numberTokenValue then rejects.
bool endsNumberToken(char c)
{
    switch (c) {
    case ' ':
    case '%':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case '-':
    case '/':
    case ';':
    case '=':
    case '\\':
    case '^':
        return true;
    default:
        return false;
    }
}

std::string_view numberToken(std::string_view line, int& position)
{
    if (position < 1 || !isDigit(charAt(line, position))) return {};
    const int start = position;
    while (!endsNumberToken(charAt(line, position))) ++position;
    return line.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(position - start));
}

double numberTokenValue(std::string_view token)
{
    // number -> digits [ "." digits ] [ ("E" | "e") digits ]
    std::size_t index = skipDigits(token, 0);
    if (index == 0) return 0.0;
    // A point needs at least one digit behind it: "1." is 0.
    if (index < token.size() && token[index] == '.') {
        const std::size_t fraction = skipDigits(token, index + 1);
        if (fraction == index + 1) return 0.0;
        index = fraction;
    }
    if (index < token.size() && (token[index] == 'E' || token[index] == 'e')) {
        // No sign is allowed after the exponent letter, so "1E-3" is 0 while "1E3" is 1000.
        const std::size_t exponent = skipDigits(token, index + 1);
        if (exponent == index + 1) return 0.0;
        index = exponent;
    }
    if (index != token.size()) return 0.0;
    double value = 0.0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // from_chars reports an out-of-range value as an error, so overflowing tokens are 0 too.
    if (error != std::errc() || end != token.data() + token.size()) return 0.0;
    return value;
}

double decimalWordValue(std::string_view word)
{
    // word -> [sign] digits [ "." digits ] [ ("E" | "e") [sign] digits ]
    std::size_t index = 0;
    if (index < word.size() && (word[index] == '+' || word[index] == '-')) ++index;
    const std::size_t mantissa = index;
    index = skipDigits(word, index);
    // Digits are counted on both sides of the point, so ".5" is 0.5 and "-." is 0.
    std::size_t digits = index - mantissa;
    if (index < word.size() && word[index] == '.') {
        const std::size_t fraction = skipDigits(word, index + 1);
        digits += fraction - (index + 1);
        index = fraction;
    }
    if (digits == 0) return 0.0;
    if (index < word.size() && (word[index] == 'E' || word[index] == 'e')) {
        std::size_t exponent = index + 1;
        // Unlike number tokens, the exponent may carry a sign: "1E-3" is 0.001.
        if (exponent < word.size() && (word[exponent] == '+' || word[exponent] == '-')) ++exponent;
        const std::size_t end = skipDigits(word, exponent);
        if (end == exponent) return 0.0;
        index = end;
    }
    if (index != word.size()) return 0.0;
    // from_chars takes no leading "+".
    const std::size_t skip = word.front() == '+' ? 1 : 0;
    double value = 0.0;
    const auto [end, error] = std::from_chars(word.data() + skip, word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) return 0.0;
    return value;
}

double readNumber(std::string_view line, int& position) { return numberTokenValue(numberToken(line, position)); }

}  // namespace orvex::macro
