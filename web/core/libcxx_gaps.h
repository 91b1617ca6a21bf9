// What the browser build's C++ library (libc++ 14) does not have yet:
// std::from_chars for a double, std::ranges::find and std::ranges::any_of. Forced into every file
// of the browser build before anything else; the native build uses its
// library's own.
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
