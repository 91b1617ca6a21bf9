#include "keyed_rows.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvex::screen {
namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101;

// How many of the eight bytes are not zero.
unsigned nonZeroBytes(std::uint64_t bytes)
{
    bytes |= bytes >> 4;
    bytes |= bytes >> 2;
    bytes |= bytes >> 1;
    return static_cast<unsigned>(((bytes & kOnes) * kOnes) >> 56);
}

}  // namespace

std::size_t runsIn(const std::uint8_t* pixels, std::size_t width, std::uint8_t& last)
{
    std::size_t runs = 0;
    std::size_t x = 0;
    std::uint8_t before = last;
#if defined(__SSE2__)
    // Sixteen pixels at a time against the sixteen one before them, once
    // the first pixel has one before it in the row: the pixels equal to the
    // one before are counted in byte lanes, summed before a lane can wrap.
    if (width >= 17) {
        runs += pixels[0] != before;
        const __m128i zero = _mm_setzero_si128();
        __m128i lanes = zero;
        std::size_t equal = 0;
        unsigned counted = 0;
        const auto sumLanes = [&] {
            const __m128i sums = _mm_sad_epu8(lanes, zero);
            equal += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                     static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
            lanes = zero;
            counted = 0;
        };
        for (x = 1; width - x >= 16; x += 16) {
            const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x));
            const __m128i previous = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x - 1));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(now, previous));
            if (++counted == 255) {
                sumLanes();
            }
        }
        sumLanes();
        runs += (x - 1) - equal;
        before = pixels[x - 1];
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        for (; width - x >= 8; x += 8) {
            std::uint64_t now;
            std::memcpy(&now, pixels + x, sizeof now);
            runs += nonZeroBytes(now ^ ((now << 8) | before));
            before = static_cast<std::uint8_t>(now >> 56);
        }
    }
    for (; x < width; ++x) {
        runs += pixels[x] != before;
        before = pixels[x];
    }
    last = before;
    return runs;
}

void KeyedRows::add(const std::uint8_t* pixels, const std::uint8_t* shown, std::size_t width, std::uint8_t* keyed)
{
    if (m_countPlain) {
        addRow<true>(pixels, shown, width, keyed);
    } else {
        addRow<false>(pixels, shown, width, keyed);
    }
}

template <bool kCountPlain>
void KeyedRows::addRow(const std::uint8_t* pixels, const std::uint8_t* shown, std::size_t width, std::uint8_t* keyed)
{
    // Locals, not members: the stores into the row would make the compiler
    // read the members again at every pixel.
    const std::uint8_t key = m_key;
    std::uint8_t lastPlain = m_lastPlain;
    std::uint8_t lastKeyed = m_lastKeyed;
    std::size_t plainRuns = m_plainRuns;
    std::size_t keyedRuns = m_keyedRuns;
    std::size_t x = 0;
    while (x < width) {
        // Most of a frame is pixels the decoder shows already, taken eight
        // at a time up to the first that changed: those that carry on the
        // keyed run before them go out as they are, the rest as the key.
        if constexpr (std::endian::native == std::endian::little) {
            // The commonest cases first: the key, or the colour of the keyed
            // run, going on over unchanged pixels.
            while (width - x >= 8) {
                std::uint64_t now;
                std::uint64_t before;
                std::memcpy(&now, pixels + x, sizeof now);
                std::memcpy(&before, shown + x, sizeof before);
                if (now != before || (lastKeyed != key && now != kOnes * lastKeyed)) {
                    break;
                }
                const std::uint64_t sent = lastKeyed == key ? kOnes * key : now;
                std::memcpy(keyed + x, &sent, sizeof sent);
                if (kCountPlain && now != kOnes * lastPlain) {
                    plainRuns += nonZeroBytes(now ^ ((now << 8) | lastPlain));
                    lastPlain = static_cast<std::uint8_t>(now >> 56);
                }
                x += 8;
            }
            if (x == width) {
                break;
            }
            if (width - x >= 8) {
                std::uint64_t now;
                std::uint64_t before;
                std::memcpy(&now, pixels + x, sizeof now);
                std::memcpy(&before, shown + x, sizeof before);
                const std::uint64_t changed = now ^ before;
                const unsigned same = changed == 0 ? 8 : static_cast<unsigned>(std::countr_zero(changed)) / 8;
                if (same > 0) {
                    const std::uint64_t lanes = same == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * same)) - 1;
                    const std::uint64_t other = (now ^ (kOnes * lastKeyed)) & lanes;
                    const unsigned carried = lastKeyed == key ? 0
                                             : other == 0     ? same
                                                              : static_cast<unsigned>(std::countr_zero(other)) / 8;
                    const std::uint64_t kept =
                        carried == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * carried)) - 1;
                    // All eight bytes are stored; those past the same pixels are written again next.
                    const std::uint64_t sent = ((kOnes * lastKeyed) & kept) | ((kOnes * key) & ~kept);
                    std::memcpy(keyed + x, &sent, sizeof sent);
                    if (carried < same && lastKeyed != key) {
                        ++keyedRuns;
                        lastKeyed = key;
                    }
                    if constexpr (kCountPlain) {
                        plainRuns += nonZeroBytes((now ^ ((now << 8) | lastPlain)) & lanes);
                        lastPlain = static_cast<std::uint8_t>(now >> (8 * (same - 1)));
                    }
                    x += same;
                    if (same == 8) {
                        continue;
                    }
                }
            }
        }
        const std::uint8_t pixel = pixels[x];
        const std::uint8_t sent = pixel == shown[x] && lastKeyed != pixel ? key : pixel;
        keyed[x] = sent;
        if constexpr (kCountPlain) {
            plainRuns += pixel != lastPlain;
            lastPlain = pixel;
        }
        keyedRuns += sent != lastKeyed;
        lastKeyed = sent;
        ++x;
    }
    m_lastPlain = lastPlain;
    m_lastKeyed = lastKeyed;
    m_plainRuns = plainRuns;
    m_keyedRuns = keyedRuns;
}

}  // namespace orvex::screen
