// What the browser build's C++ library (libc++ 14) does not have yet:
// std::from_chars for a double (with a quick path for plain decimals),
// std::ranges::find and std::ranges::any_of. Forced into every file of the
// browser build before anything else; the native build uses its library's own.
#pragma once

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
namespace orvex::web::detail {

/// The numbers scripts are made of ("12", "-2", "0.1", "1e3"), read without
/// the C library: its strtod works in 128-bit floating point, which the
/// browser emulates at many times the cost of a double. Up to 19 digits
/// whose value fits in 53 bits, scaled by at most 10^22, give the correctly
/// rounded double with one multiplication or division of exact operands.
/// Returns the end of the number, or nullptr for any other form (the caller
/// then asks strtod).
inline const char* readPlainDecimal(const char* first, const char* last, double& value)
{
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const char* at = first;
    const bool negative = at != last && *at == '-';
    if (negative) ++at;
    unsigned long long mantissa = 0;
    int digits = 0;
    int scale = 0;
    const char* const whole = at;
    for (; at != last && digit(*at); ++at) {
        if (digits == 0 && *at == '0') continue;  // leading zeros count for nothing
        if (++digits > 19) return nullptr;
        mantissa = mantissa * 10 + static_cast<unsigned>(*at - '0');
    }
    if (at == whole) return nullptr;  // ".5" and the like: strtod's
    if (at != last && *at == '.') {
        const char* const fraction = ++at;
        for (; at != last && digit(*at); ++at) {
            if (digits == 0 && *at == '0') {
                --scale;
                continue;
            }
            if (++digits > 19) return nullptr;
            mantissa = mantissa * 10 + static_cast<unsigned>(*at - '0');
            --scale;
        }
        if (at == fraction) return nullptr;  // "1." is strtod's
    }
    if (at != last && (*at == 'e' || *at == 'E')) {
        const char* exponentAt = at + 1;
        bool negativeExponent = false;
        if (exponentAt != last && (*exponentAt == '+' || *exponentAt == '-')) {
            negativeExponent = *exponentAt == '-';
            ++exponentAt;
        }
        if (exponentAt == last || !digit(*exponentAt)) return nullptr;
        int exponent = 0;
        for (; exponentAt != last && digit(*exponentAt); ++exponentAt) {
            if (exponent > 1000) return nullptr;
            exponent = exponent * 10 + (*exponentAt - '0');
        }
        scale += negativeExponent ? -exponent : exponent;
        at = exponentAt;
    }
    if (mantissa > (1ull << 53)) return nullptr;
    double result = static_cast<double>(mantissa);
    if (mantissa != 0) {
        if (scale < -22 || scale > 22) return nullptr;
        result = scale < 0 ? result / kPowers[-scale] : result * kPowers[scale];
    }
    value = negative ? -result : result;
    return at;
}

}  // namespace orvex::web::detail

namespace std {

/// As the standard defines it for chars_format::general: an optional minus,
/// no blanks or plus before it, no hexadecimal form; the value is left
/// alone when nothing matches or it is out of range.
inline from_chars_result from_chars(const char* first, const char* last, double& value)
{
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    if (digits == last || *digits == '+' || std::isspace(static_cast<unsigned char>(*digits))) {
        return {first, errc::invalid_argument};
    }
    // strtod would read "0x1p3" as hexadecimal; the general format reads the 0 alone.
    if (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        value = first == digits ? 0.0 : -0.0;
        return {digits + 1, errc{}};
    }
    if (const char* end = orvex::web::detail::readPlainDecimal(first, last, value)) return {end, errc{}};
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* const stop = first + (end - text.c_str());
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0.0)) return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc{}};
}

namespace ranges {

/// The first element whose projection equals value, or the end.
template <typename Range, typename Value, typename Projection = std::identity>
auto find(Range&& range, const Value& value, Projection projection = {})
{
    auto it = std::begin(range);
    const auto end = std::end(range);
    for (; it != end; ++it) {
        if (std::invoke(projection, *it) == value) break;
    }
    return it;
}

/// Whether the predicate holds for the projection of some element.
template <typename Range, typename Predicate, typename Projection = std::identity>
bool any_of(Range&& range, Predicate predicate, Projection projection = {})
{
    for (auto&& element : range) {
        if (std::invoke(predicate, std::invoke(projection, element))) return true;
    }
    return false;
}

}  // namespace ranges

}  // namespace std
#endif
