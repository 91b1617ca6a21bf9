#include "large_page_buffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace orvex::screen {
namespace {

// The large page of x86-64 and most 64-bit systems; where the system has
// other sizes or none, the advice is ignored and small pages serve.
constexpr std::size_t kLargePage = std::size_t{2} << 20;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

}  // namespace

LargePageBuffer::LargePageBuffer(std::size_t size) : m_size(size)
{
    const std::size_t wanted = (size + kLargePage - 1) / kLargePage * kLargePage;
    // A large page must start at a multiple of its size: one more is
    // mapped, and what lies outside the aligned part given back.
    // Under the address sanitizer the heap serves, whose edges it guards.
    void* const mapped = size == 0 || kSanitized ? MAP_FAILED
                                                 : ::mmap(nullptr, wanted + kLargePage, PROT_READ | PROT_WRITE,
                                                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        m_bytes = new std::uint8_t[size == 0 ? 1 : size]();
        return;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kLargePage - 1) / kLargePage * kLargePage;
    if (aligned > start) {
        ::munmap(mapped, aligned - start);
    }
    if (const std::uintptr_t end = start + wanted + kLargePage; end > aligned + wanted) {
        ::munmap(reinterpret_cast<void*>(aligned + wanted), end - (aligned + wanted));
    }
    m_bytes = reinterpret_cast<std::uint8_t*>(aligned);
    m_mapped = wanted;
#ifdef MADV_HUGEPAGE
    // Only advice: refused, the mapping still works with small pages.
    ::madvise(m_bytes, m_mapped, MADV_HUGEPAGE);
#endif
}

LargePageBuffer::~LargePageBuffer()
{
    if (m_mapped != 0) {
        ::munmap(m_bytes, m_mapped);
    } else {
        delete[] m_bytes;
    }
}

}  // namespace orvex::screen
