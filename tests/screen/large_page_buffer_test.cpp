// The buffer is cut out of a larger mapping to start on a large page; every
// size must leave all of its bytes mapped, zeroed and writable, which the
// address sanitizer and a stray unmap would both show.
#include "platform/screen/large_page_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

namespace {

TEST(LargePageBuffer, EverySizeIsZeroedAndWritableToItsLastByte)
{
    constexpr std::size_t kLargePage = std::size_t{2} << 20;
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{640 * 480}, kLargePage - 1, kLargePage,
                                   kLargePage + 1, 3 * kLargePage}) {
        SCOPED_TRACE(size);
        orvex::screen::LargePageBuffer buffer(size);
        const auto bytes = buffer.bytes();
        ASSERT_EQ(bytes.size(), size);
        EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t byte) { return byte == 0; }));
        std::fill(bytes.begin(), bytes.end(), std::uint8_t{0xA5});
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), std::uint8_t{0xA5}), static_cast<std::ptrdiff_t>(size));
    }
}

}  // namespace
