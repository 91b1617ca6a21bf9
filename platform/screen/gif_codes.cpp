#include "gif_codes.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

namespace orvex::screen {
namespace {

constexpr unsigned kTableLimit = 4095;  // a full table: the next code is a clear instead
constexpr std::size_t kLongestSubBlock = 255;
constexpr std::size_t kCodes = 4096;

// The end of the run of pixels whose low bits (mask) are colour, from p on.
const std::uint8_t* runEnd(const std::uint8_t* p, const std::uint8_t* end, unsigned colour, unsigned mask)
{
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
        while (m_count >= 8) {
            *m_out++ = static_cast<std::uint8_t>(m_bits);
            m_bits >>= 8;
            m_count -= 8;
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

// One frame's compression, over the writer's tables.
class GifCodeWriter::Compressor {
public:
    Compressor(unsigned codeSize, std::uint8_t* packed, std::uint16_t* next, std::uint16_t* runCode,
               std::uint16_t* longestRun, std::uint16_t* runColour, std::uint16_t* runLength)
        : m_size(codeSize), m_mask((1u << codeSize) - 1), m_clearCode(1u << codeSize), m_firstCode(m_clearCode + 2),
          m_packer(packed, codeSize), m_next(next), m_runCode(runCode), m_longestRun(longestRun),
          m_runColour(runColour), m_runLength(runLength)
    {
        for (unsigned colour = 0; colour <= m_mask; ++colour) {
            m_runCode[(1u << m_size) + colour] = static_cast<std::uint16_t>(colour);
            m_runColour[colour] = static_cast<std::uint16_t>(colour + 1);
            m_runLength[colour] = 1;
        }
        forgetRuns();
        m_packer.put(m_clearCode, m_nextCode);
    }

    void compress(const std::uint8_t* pixel, const std::uint8_t* const end)
    {
        if (pixel == end) {
            return;
        }
        if (!m_started) {
            m_current = *pixel++ & m_mask;
            m_started = true;
        }
        unsigned current = m_current;
        while (pixel != end) {
            unsigned more = *pixel & m_mask;
            if (m_runColour[current] == more + 1) {
                const std::uint8_t* const after = runEnd(pixel, end, more, m_mask);
                current = extendRun(m_runLength[current], more, static_cast<std::size_t>(after - pixel));
                pixel = after;
                continue;
            }
            ++pixel;
            std::uint16_t* longer = &m_next[(current << m_size) + more];
            if (*longer != 0) {
                // A string of mixed pixels only ever grows into another, so
                // the matching goes on in the table alone, without asking
                // for runs at every pixel.
                current = *longer;
                for (; pixel != end; ++pixel) {
                    more = *pixel & m_mask;
                    longer = &m_next[(current << m_size) + more];
                    if (*longer == 0) {
                        break;
                    }
                    current = *longer;
                }
                if (pixel == end) {
                    break;
                }
                ++pixel;
            }
            m_packer.put(current, m_nextCode);
            if (m_nextCode >= kTableLimit) {
                clear();
            } else {
                m_runColour[m_nextCode] = 0;
                *longer = static_cast<std::uint16_t>(m_nextCode++);
            }
            current = more;
        }
        m_current = current;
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
    // The code matched after `pixels` more pixels of colour extend the run of
    // that colour and length: a code is written each time the run outgrows
    // the longest that has one, and the run one longer gets a code.
    unsigned extendRun(std::size_t length, unsigned colour, std::size_t pixels)
    {
        std::uint16_t* const runCode = m_runCode + colour;
        for (;;) {
            const std::size_t longest = m_longestRun[colour];
            if (length + pixels <= longest) {
                return runCode[(length + pixels) << m_size];
            }
            pixels -= longest - length + 1;  // the longest run, and the pixel that does not fit it
            m_packer.put(runCode[longest << m_size], m_nextCode);
            if (m_nextCode >= kTableLimit) {
                clear();
            } else {
                runCode[(longest + 1) << m_size] = static_cast<std::uint16_t>(m_nextCode);
                m_runColour[m_nextCode] = static_cast<std::uint16_t>(colour + 1);
                m_runLength[m_nextCode] = static_cast<std::uint16_t>(longest + 1);
                m_longestRun[colour] = static_cast<std::uint16_t>(longest + 1);
                ++m_nextCode;
            }
            if (pixels == 0) {
                return colour;
            }
            length = 1;
        }
    }

    void clear()
    {
        m_packer.put(m_clearCode, m_nextCode);
        clearTables();
        m_packer.restart();
    }

    // Forgets every code made so far. The table of mixed strings is clean
    // outside the rows of the codes made; the others are read only where
    // they were written.
    void clearTables()
    {
        std::memset(m_next, 0, std::size_t{m_nextCode} * (m_mask + 1) * sizeof *m_next);
        forgetRuns();
    }

    void forgetRuns()
    {
        std::fill(m_longestRun, m_longestRun + m_mask + 1, std::uint16_t{1});
        m_nextCode = m_firstCode;
    }

    unsigned m_size;
    unsigned m_mask;
    unsigned m_clearCode;
    unsigned m_firstCode;
    unsigned m_nextCode = 0;
    unsigned m_current = 0;  // the code of the pixels since the last code written
    bool m_started = false;  // false until the first pixel
    CodePacker m_packer;
    std::uint16_t* m_next;
    std::uint16_t* m_runCode;
    std::uint16_t* m_longestRun;
    std::uint16_t* m_runColour;
    std::uint16_t* m_runLength;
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
        m_runCode = std::make_unique_for_overwrite<std::uint16_t[]>(kEntries);
        m_longestRun = std::make_unique_for_overwrite<std::uint16_t[]>(std::size_t{1} << kLargestCodeSize);
        m_runColour = std::make_unique_for_overwrite<std::uint16_t[]>(kCodes);
        m_runLength = std::make_unique_for_overwrite<std::uint16_t[]>(kCodes);
    }
    const std::size_t colours = std::size_t{1} << size;
    // Every pixel makes at most one code of at most 12 bits; the clears,
    // the first code and the end code need a few more.
    const std::size_t codes = pixels + pixels / (kTableLimit - colours - 2) + 4;
    if (const std::size_t room = codes * 12 / 8 + 8; room > m_packedRoom) {
        m_packed = std::make_unique_for_overwrite<std::uint8_t[]>(room);
        m_packedRoom = room;
    }
    m_compressor = std::make_unique<Compressor>(size, m_packed.get(), m_next.get(), m_runCode.get(), m_longestRun.get(),
                                                m_runColour.get(), m_runLength.get());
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
