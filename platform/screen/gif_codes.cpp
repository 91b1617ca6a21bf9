#include "gif_codes.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvex::screen {
namespace {

constexpr unsigned kTableLimit = 4095;  // a full table: the next code is a clear instead
constexpr std::size_t kLongestSubBlock = 255;
constexpr std::size_t kCodes = 4096;

// The end of the run of pixels whose low bits (mask) are colour, from p on.
const std::uint8_t* runEnd(const std::uint8_t* p, const std::uint8_t* end, unsigned colour, unsigned mask)
{
#if defined(__SSE2__)
    // 32 pixels a step: most runs end within the first, and a run's end
    // guessed wrong costs more than the comparing.
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(colour));
    const __m128i kept = _mm_set1_epi8(static_cast<char>(mask));
    for (; end - p >= 32; p += 32) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const auto same =
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(low, kept), wanted))) |
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(high, kept), wanted))) << 16;
        if (same != 0xFFFFFFFF) {
            return p + std::countr_one(same);
        }
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101;
        const std::uint64_t wanted = kOnes * colour;
        const std::uint64_t kept = kOnes * mask;
        for (; end - p >= 8; p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if (const std::uint64_t differs = (word ^ wanted) & kept; differs != 0) {
                return p + std::countr_zero(differs) / 8;
            }
        }
    }
    while (p != end && (*p & mask) == colour) {
        ++p;
    }
    return p;
}

// Packs codes, lowest bit first, and widens them the moment the code about
// to be made no longer fits: after the code written, not before it.
class CodePacker {
public:
    CodePacker(std::uint8_t* out, unsigned codeSize) : m_out(out), m_codeSize(codeSize) { restart(); }

    void restart()
    {
        m_width = m_codeSize + 1;
        m_limit = 1u << m_width;
    }

    void put(unsigned code, unsigned nextCode)
    {
        m_bits |= static_cast<std::uint64_t>(code) << m_count;
        m_count += m_width;
        if constexpr (std::endian::native == std::endian::little) {
            // The whole word, of which the whole bytes stay: the room has a
            // word to spare beyond the last byte.
            std::memcpy(m_out, &m_bits, sizeof m_bits);
            m_out += m_count / 8;
            m_bits >>= m_count & ~7u;
            m_count &= 7;
        } else {
            while (m_count >= 8) {
                *m_out++ = static_cast<std::uint8_t>(m_bits);
                m_bits >>= 8;
                m_count -= 8;
            }
        }
        if (nextCode >= m_limit) {
            m_limit = 1u << ++m_width;
        }
    }

    // Writes the last bits, padded with zeros; returns the end of the bytes.
    std::uint8_t* finish()
    {
        if (m_count > 0) {
            *m_out++ = static_cast<std::uint8_t>(m_bits);
        }
        return m_out;
    }

private:
    std::uint8_t* m_out;
    unsigned m_codeSize;
    unsigned m_width = 0;
    unsigned m_limit = 0;
    std::uint64_t m_bits = 0;
    unsigned m_count = 0;
};

}  // namespace

// The strings that grow by their own last colour. A chain is a string (its
// base) followed by 1, 2, ... pixels of one colour; since a string gets a
// code only once the string one pixel shorter has one, the strings of a
// chain that have codes are those of 1 up to some longest number of pixels,
// and the chain only ever grows at its end. A chain is named by the code of
// its first string, a single pixel for the runs of one colour, whose base is
// empty. Its codes lie side by side in `codes`, in room for 4 (a chain of
// a few codes moves less), then 8, 16, ..., moved to twice the room when
// they fill theirs; the room taken by all chains since the last clear is
// less than four times the codes. Every code found in the table of growth
// by another colour starts a chain, so the chain and place of the string
// matched so far are always known without looking them up.
struct GifCodeWriter::Chains {
    std::uint16_t longest[kCodes];  // a chain's longest string that has a code
    std::uint16_t room[kCodes];     // a chain's room in codes
    std::uint16_t at[kCodes];       // where in codes a chain's first code is
    std::uint16_t codes[4 * kCodes];
};

// One frame's compression, over the writer's tables.
class GifCodeWriter::Compressor {
public:
    Compressor(unsigned codeSize, std::uint8_t* packed, std::uint16_t* next, Chains& chains)
        : m_size(codeSize), m_mask((1u << codeSize) - 1), m_clearCode(1u << codeSize), m_firstCode(m_clearCode + 2),
          m_packer(packed, codeSize), m_next(next), m_chains(chains)
    {
        forgetCodes();
        m_packer.put(m_clearCode, m_nextCode);
    }

    void compress(const std::uint8_t* pixel, const std::uint8_t* const end)
    {
        if (pixel == end) {
            return;
        }
        if (!m_started) {
            m_current = m_last = m_chain = *pixel++ & m_mask;
            m_position = 1;
            m_started = true;
        }
        unsigned current = m_current;
        unsigned last = m_last;
        unsigned chain = m_chain;
        std::size_t position = m_position;
        while (pixel != end) {
            const unsigned more = *pixel & m_mask;
            if (more == last) {
                const std::uint8_t* const after = runEnd(pixel + 1, end, more, m_mask);
                current = extendChain(chain, position, more, static_cast<std::size_t>(after - pixel));
                pixel = after;
                continue;
            }
            ++pixel;
            last = more;
            position = 1;
            std::uint16_t* const longer = &m_next[(current << m_size) + more];
            if (*longer != 0) {
                current = chain = *longer;
                continue;
            }
            m_packer.put(current, m_nextCode);
            if (m_nextCode >= kTableLimit) {
                clear();
            } else {
                startChain(m_nextCode);
                *longer = static_cast<std::uint16_t>(m_nextCode++);
            }
            current = chain = more;
        }
        m_current = current;
        m_last = last;
        m_chain = chain;
        m_position = position;
    }

    // Writes the last code and the end code; returns the end of the packed bytes.
    std::uint8_t* finish()
    {
        if (m_started) {
            m_packer.put(m_current, m_nextCode);
        }
        m_packer.put(m_clearCode + 1, m_nextCode);
        clearTables();
        return m_packer.finish();
    }

private:
    // The code matched after `pixels` more pixels of colour, the last colour
    // of the string at position in chain, which follow the match there: a
    // code is written each time the string outgrows the longest of its chain
    // that has a code, and the string one longer gets a code; matching goes
    // on from the pixel that did not fit, in the run of that colour.
    unsigned extendChain(unsigned& chain, std::size_t& position, unsigned colour, std::size_t pixels)
    {
        for (;;) {
            const std::size_t longest = m_chains.longest[chain];
            const std::uint16_t* const codes = m_chains.codes + m_chains.at[chain];  // from 1 pixel on
            if (position + pixels <= longest) {
                position += pixels;
                return codes[position - 1];
            }
            pixels -= longest - position + 1;  // the longest string, and the pixel that does not fit it
            m_packer.put(codes[longest - 1], m_nextCode);
            if (m_nextCode >= kTableLimit) {
                clear();
            } else {
                lengthen(chain, longest);
            }
            chain = colour;
            position = 1;
            if (pixels == 0) {
                return colour;
            }
        }
    }

    // Gives the next code to the chain's string one pixel longer than its longest.
    void lengthen(unsigned chain, unsigned longest)
    {
        Chains& chains = m_chains;
        if (longest == chains.room[chain]) {
            std::copy_n(chains.codes + chains.at[chain], longest, chains.codes + m_top);
            chains.at[chain] = static_cast<std::uint16_t>(m_top);
            chains.room[chain] = static_cast<std::uint16_t>(2 * longest);
            m_top += 2 * longest;
        }
        chains.codes[chains.at[chain] + longest] = static_cast<std::uint16_t>(m_nextCode);
        chains.longest[chain] = static_cast<std::uint16_t>(longest + 1);
        ++m_nextCode;
    }

    // Makes code the first of a chain of its own.
    void startChain(unsigned code)
    {
        constexpr unsigned kFirstRoom = 4;
        Chains& chains = m_chains;
        chains.longest[code] = 1;
        chains.room[code] = kFirstRoom;
        chains.at[code] = static_cast<std::uint16_t>(m_top);
        chains.codes[m_top] = static_cast<std::uint16_t>(code);
        m_top += kFirstRoom;
    }

    // Once in thousands of codes: kept out of the loops.
    [[gnu::noinline, gnu::cold]] void clear()
    {
        m_packer.put(m_clearCode, m_nextCode);
        clearTables();
        m_packer.restart();
    }

    // Forgets every code made so far. The table of strings growing by
    // another colour is clean outside the rows of the codes made; the
    // chains are read only where they were written.
    void clearTables()
    {
        std::memset(m_next, 0, std::size_t{m_nextCode} * (m_mask + 1) * sizeof *m_next);
        forgetCodes();
    }

    void forgetCodes()
    {
        m_top = 0;
        for (unsigned colour = 0; colour <= m_mask; ++colour) {
            startChain(colour);
        }
        m_nextCode = m_firstCode;
    }

    unsigned m_size;
    unsigned m_mask;
    unsigned m_clearCode;
    unsigned m_firstCode;
    unsigned m_nextCode = 0;
    unsigned m_current = 0;      // the code of the pixels since the last code written
    unsigned m_last = 0;         // the last of those pixels
    unsigned m_chain = 0;        // the chain of their string
    std::size_t m_position = 0;  // and its place in the chain
    bool m_started = false;      // false until the first pixel
    unsigned m_top = 0;          // the room in the chains' codes taken so far
    CodePacker m_packer;
    std::uint16_t* m_next;
    Chains& m_chains;
};

GifCodeWriter::GifCodeWriter() = default;
GifCodeWriter::~GifCodeWriter() = default;

void GifCodeWriter::encode(std::span<const std::uint8_t> pixels, int codeSize, std::vector<std::uint8_t>& out)
{
    begin(codeSize, pixels.size());
    add(pixels);
    finish(out);
}

void GifCodeWriter::begin(int codeSize, std::size_t pixels)
{
    const unsigned size = static_cast<unsigned>(std::clamp(codeSize, kSmallestCodeSize, kLargestCodeSize));
    if (!m_next) {
        constexpr std::size_t kEntries = kCodes << kLargestCodeSize;
        // Zeroed by the system as its pages are first touched.
        m_next.reset(static_cast<std::uint16_t*>(std::calloc(kEntries, sizeof(std::uint16_t))));
        if (!m_next) {
            throw std::bad_alloc();
        }
        m_chains = std::make_unique_for_overwrite<Chains>();
    }
    const std::size_t colours = std::size_t{1} << size;
    // Every pixel makes at most one code of at most 12 bits; the clears,
    // the first code and the end code need a few more.
    const std::size_t codes = pixels + pixels / (kTableLimit - colours - 2) + 4;
    if (const std::size_t room = codes * 12 / 8 + 8; room > m_packedRoom) {
        m_packed = std::make_unique_for_overwrite<std::uint8_t[]>(room);
        m_packedRoom = room;
    }
    m_compressor = std::make_unique<Compressor>(size, m_packed.get(), m_next.get(), *m_chains);
    m_room = pixels;
}

void GifCodeWriter::add(std::span<const std::uint8_t> pixels)
{
    // Never more pixels than the room was made for.
    const std::size_t taken = std::min(pixels.size(), m_room);
    m_room -= taken;
    m_compressor->compress(pixels.data(), pixels.data() + taken);
}

void GifCodeWriter::finish(std::vector<std::uint8_t>& out)
{
    const std::uint8_t* const packed = m_packed.get();
    const std::size_t length = static_cast<std::size_t>(m_compressor->finish() - packed);
    m_compressor.reset();
    out.reserve(out.size() + length + length / kLongestSubBlock + 1);
    for (std::size_t at = 0; at < length; at += kLongestSubBlock) {
        const std::size_t block = std::min(kLongestSubBlock, length - at);
        out.push_back(static_cast<std::uint8_t>(block));
        out.insert(out.end(), packed + at, packed + at + block);
    }
}

void GifCodeWriter::Release::operator()(std::uint16_t* table) const { std::free(table); }

}  // namespace orvex::screen
