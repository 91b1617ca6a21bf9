// What every entry of the C layer does at its boundary: no exception reaches
// a Pascal caller, which could not unwind it; each becomes a status code.
#pragma once

#include "orvex_pascal.h"

#include <cstdint>
#include <new>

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

}  // namespace orvex::pascal
