// What every entry of the C layer does at its boundary: no exception reaches
// a Pascal caller, which could not unwind it; each becomes a status code.
#pragma once

#include "orvex_pascal.h"

#include <cstdint>
#include <new>
#include <string_view>

namespace orvex::pascal {

/// Runs body and returns its status; ORV_NO_MEMORY when memory ran out,
/// ORV_FAILED for any other exception.
template <typename Body> std::int32_t guarded(Body body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return ORV_NO_MEMORY;
    } catch (...) {
        return ORV_FAILED;
    }
}

/// The text a Pascal caller passes as a pointer and a length; empty for no
/// pointer or a length of 0 or less.
inline std::string_view textOf(const char* text, std::int32_t length)
{
    if (text == nullptr || length <= 0) return {};
    return {text, static_cast<std::size_t>(length)};
}

}  // namespace orvex::pascal
