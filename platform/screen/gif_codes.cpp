#include "gif_codes.h"

#include <algorithm>
#include <cstring>

namespace orvex::screen {
namespace {

constexpr unsigned kTableLimit = 4095;  // a full table: the next code is a clear instead
constexpr std::size_t kLongestSubBlock = 255;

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

void GifCodeWriter::encode(std::span<const std::uint8_t> pixels, int codeSize, std::vector<std::uint8_t>& out)
{
    const unsigned size = static_cast<unsigned>(std::clamp(codeSize, kSmallestCodeSize, kLargestCodeSize));
    const unsigned colours = 1u << size;
    const unsigned mask = colours - 1;
    const unsigned clearCode = colours;
    const unsigned endCode = clearCode + 1;
    const unsigned firstCode = endCode + 1;
    if (m_next.size() < std::size_t{kTableLimit} * colours) {
        m_next.assign(std::size_t{kTableLimit} * colours, 0);
    }

    // Every pixel makes at most one code of at most 12 bits; the clears,
    // the first code and the end code need a few more.
    const std::size_t codes = pixels.size() + pixels.size() / (kTableLimit - firstCode) + 4;
    if (const std::size_t room = codes * 12 / 8 + 8; room > m_packedRoom) {
        m_packed = std::make_unique_for_overwrite<std::uint8_t[]>(room);
        m_packedRoom = room;
    }
    CodePacker packer(m_packed.get(), size);
    std::uint16_t* const next = m_next.data();
    unsigned nextCode = firstCode;
    packer.put(clearCode, nextCode);
    if (!pixels.empty()) {
        const std::uint8_t* pixel = pixels.data();
        const std::uint8_t* const end = pixel + pixels.size();
        unsigned current = *pixel++ & mask;
        while (pixel != end) {
            const unsigned more = *pixel++ & mask;
            std::uint16_t& longer = next[(current << size) + more];
            if (longer != 0) {
                current = longer;
                continue;
            }
            packer.put(current, nextCode);
            current = more;
            if (nextCode >= kTableLimit) {
                packer.put(clearCode, nextCode);
                std::memset(next, 0, std::size_t{nextCode} * colours * sizeof *next);
                nextCode = firstCode;
                packer.restart();
            } else {
                longer = static_cast<std::uint16_t>(nextCode++);
            }
        }
        packer.put(current, nextCode);
    }
    packer.put(endCode, nextCode);
    std::memset(next, 0, std::size_t{nextCode} * colours * sizeof *next);

    const std::uint8_t* const packed = m_packed.get();
    const std::size_t length = static_cast<std::size_t>(packer.finish() - packed);
    out.reserve(out.size() + length + length / kLongestSubBlock + 1);
    for (std::size_t at = 0; at < length; at += kLongestSubBlock) {
        const std::size_t block = std::min(kLongestSubBlock, length - at);
        out.push_back(static_cast<std::uint8_t>(block));
        out.insert(out.end(), packed + at, packed + at + block);
    }
}

}  // namespace orvex::screen
