// A buffer of zeroed bytes placed on large pages where the system offers
// them. Memory a process touches for the first time costs a trap for every
// small page, and on some machines those traps cost more than whatever the
// program then does with the memory: a picture of 300 KB touched at once is
// cheaper on one large page than on 75 small ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace orvex::screen {

class LargePageBuffer {
public:
    /// Throws std::bad_alloc when the memory cannot be had.
    explicit LargePageBuffer(std::size_t size);
    ~LargePageBuffer();
    LargePageBuffer(const LargePageBuffer&) = delete;
    LargePageBuffer& operator=(const LargePageBuffer&) = delete;

    std::span<std::uint8_t> bytes() { return {m_bytes, m_size}; }
    std::span<const std::uint8_t> bytes() const { return {m_bytes, m_size}; }

private:
    std::uint8_t* m_bytes = nullptr;
    std::size_t m_size = 0;
    std::size_t m_mapped = 0;  // 0 when the bytes came from the heap
};

}  // namespace orvex::screen
