#include "keyed_rows.h"

#include <algorithm>
#include <array>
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

// Which of the eight bytes are not zero, a bit each, lowest byte lowest.
unsigned nonZeroByteBits(std::uint64_t bytes)
{
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
    const std::uint64_t high = (((bytes & kLow7) + kLow7) | bytes) & ~kLow7;
    return static_cast<unsigned>((high * 0x0002040810204081) >> 56);
}

// Each of eight bits widened to a byte of ones.
constexpr auto kByteMasks = [] {
    std::array<std::uint64_t, 256> masks{};
    for (unsigned bits = 0; bits < 256; ++bits) {
        for (unsigned byte = 0; byte < 8; ++byte) {
            if (bits & (1u << byte)) masks[bits] |= std::uint64_t{0xFF} << (8 * byte);
        }
    }
    return masks;
}();

// The number of bits set. The processors every build must run on have no
// instruction for it, and the library's function is a call.
unsigned bitsSet(std::uint64_t bits)
{
    bits -= (bits >> 1) & 0x5555555555555555;
    bits = (bits & 0x3333333333333333) + ((bits >> 2) & 0x3333333333333333);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return static_cast<unsigned>((bits * kOnes) >> 56);
}

// Which pixels of a stretch changed, and which have the colour of the pixel
// before them in the stretch (bit 0 left clear); before is the stretch's
// first pixel.
struct StretchBits {
    std::uint64_t changed = 0;
    std::uint64_t sameAsBefore = 0;
};

StretchBits stretchBits(const std::uint8_t* pixels, const std::uint8_t* shown, std::size_t count)
{
    StretchBits bits;
    std::uint8_t before = pixels[0];
    std::size_t at = 0;
#if defined(__SSE2__)
    for (; count - at >= 16; at += 16) {
        const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + at));
        const __m128i was = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shown + at));
        const __m128i previous = _mm_or_si128(_mm_slli_si128(now, 1), _mm_cvtsi32_si128(before));
        const auto unchanged = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(now, was)));
        const auto same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(now, previous)));
        bits.changed |= std::uint64_t{unchanged ^ 0xFFFFu} << at;
        bits.sameAsBefore |= std::uint64_t{same} << at;
        before = pixels[at + 15];
    }
#endif
    for (; at < count; at += 8) {
        std::uint64_t now = 0;
        std::uint64_t was = 0;
        std::memcpy(&now, pixels + at, std::min<std::size_t>(8, count - at));
        std::memcpy(&was, shown + at, std::min<std::size_t>(8, count - at));
        bits.changed |= std::uint64_t{nonZeroByteBits(now ^ was)} << at;
        bits.sameAsBefore |= std::uint64_t{nonZeroByteBits(now ^ ((now << 8) | before)) ^ 0xFFu} << at;
        before = static_cast<std::uint8_t>(now >> 56);
    }
    const std::uint64_t inStretch = count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    bits.changed &= inStretch;
    bits.sameAsBefore &= inStretch & ~std::uint64_t{1};
    return bits;
}

// Writes each pixel of the stretch whose bit is set, the key for the others.
void sendStretch(const std::uint8_t* pixels, std::uint64_t itself, std::uint8_t key, std::size_t count,
                 std::uint8_t* keyed)
{
    std::size_t at = 0;
#if defined(__SSE2__)
    const __m128i keys = _mm_set1_epi8(static_cast<char>(key));
    for (; count - at >= 16; at += 16) {
        const auto bits = static_cast<unsigned>((itself >> at) & 0xFFFF);
        __m128i sent = keys;
        if (bits != 0) {
            const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + at));
            const __m128i mask = _mm_set_epi64x(static_cast<long long>(kByteMasks[bits >> 8]),
                                                static_cast<long long>(kByteMasks[bits & 0xFF]));
            sent = _mm_or_si128(_mm_and_si128(mask, now), _mm_andnot_si128(mask, keys));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(keyed + at), sent);
    }
#endif
    for (; at < count; at += 8) {
        const std::size_t bytes = std::min<std::size_t>(8, count - at);
        std::uint64_t now = 0;
        std::memcpy(&now, pixels + at, bytes);
        const std::uint64_t mask = kByteMasks[(itself >> at) & 0xFF];
        const std::uint64_t sent = (now & mask) | (kOnes * key & ~mask);
        std::memcpy(keyed + at, &sent, bytes);
    }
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

// The pixels of a row are taken up to 64 at a time, as bits: which changed,
// and which equal the pixel before them. A pixel goes out as itself when it
// changed, or when the pixel before went out as itself and it has the same
// colour: once something went out as itself, it carries on through the
// pixels of its colour. That carrying is what an addition does to a run of
// ones, so a whole stretch is decided without looking at a pixel alone.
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
    // The bits follow the bytes in memory only on little-endian machines;
    // elsewhere the pixels are taken one at a time.
    for (std::size_t x = 0; std::endian::native != std::endian::little && x < width; ++x) {
        const std::uint8_t pixel = pixels[x];
        const std::uint8_t sent = pixel == shown[x] && lastKeyed != pixel ? key : pixel;
        keyed[x] = sent;
        if constexpr (kCountPlain) {
            plainRuns += pixel != lastPlain;
            lastPlain = pixel;
        }
        keyedRuns += sent != lastKeyed;
        lastKeyed = sent;
    }
    for (std::size_t x = 0; std::endian::native == std::endian::little && x < width;) {
        const std::size_t count = std::min<std::size_t>(64, width - x);
        const std::uint64_t inStretch = count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
        const auto [changed, sameAsBefore] = stretchBits(pixels + x, shown + x, count);
        // The first pixel carries on whatever went out last, if it has its colour.
        const std::uint64_t starts = changed | (lastKeyed == pixels[x] ? 1u : 0u);
        const std::uint64_t through = sameAsBefore | starts;
        const std::uint64_t itself = (((through + starts) ^ through) & through) | starts;
        // Runs of what goes out: a pixel starts one unless it goes out as the
        // one before it did, both as themselves with one colour or both as the key.
        const std::uint64_t itselfBefore = (itself << 1) | (lastKeyed != key ? 1u : 0u);
        const std::uint64_t sameSent =
            (itself & itselfBefore & (sameAsBefore | (lastKeyed == pixels[x] ? 1u : 0u))) | (~itself & ~itselfBefore);
        keyedRuns += count - static_cast<std::size_t>(bitsSet(sameSent & inStretch));
        if constexpr (kCountPlain) {
            const std::uint64_t samePlain = sameAsBefore | (lastPlain == pixels[x] ? 1u : 0u);
            plainRuns += count - static_cast<std::size_t>(bitsSet(samePlain & inStretch));
            lastPlain = pixels[x + count - 1];
        }
        sendStretch(pixels + x, itself, key, count, keyed + x);
        lastKeyed = (itself >> (count - 1)) & 1 ? pixels[x + count - 1] : key;
        x += count;
    }
    m_lastPlain = lastPlain;
    m_lastKeyed = lastKeyed;
    m_plainRuns = plainRuns;
    m_keyedRuns = keyedRuns;
}

}  // namespace orvex::screen
