// The keyed form of a frame's rows: a pixel the decoder already shows is
// sent as the key, unless its colour carries on the run before it, where
// sending the colour costs nothing. Counts the runs of equal pixels of both
// forms, by which the recording chooses the one to write.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvex::screen {

/// How many runs of equal pixels the row adds to the pixels before it, the
/// last of which was last; last becomes the row's last pixel.
std::size_t runsIn(const std::uint8_t* pixels, std::size_t width, std::uint8_t& last);

class KeyedRows {
public:
    /// key: a value no pixel takes. Without countPlain the plain runs are
    /// left to runsIn and plainRuns stays 0.
    explicit KeyedRows(std::uint8_t key, bool countPlain = true)
        : m_key(key), m_lastPlain(key), m_lastKeyed(key), m_countPlain(countPlain)
    {
    }

    /// Appends a row: its pixels, the pixels shown there, and where its
    /// keyed form goes (width pixels each).
    void add(const std::uint8_t* pixels, const std::uint8_t* shown, std::size_t width, std::uint8_t* keyed);

    std::size_t plainRuns() const { return m_plainRuns; }
    std::size_t keyedRuns() const { return m_keyedRuns; }

private:
    template <bool kCountPlain>
    void addRow(const std::uint8_t* pixels, const std::uint8_t* shown, std::size_t width, std::uint8_t* keyed);

    std::uint8_t m_key;
    std::uint8_t m_lastPlain;
    std::uint8_t m_lastKeyed;
    bool m_countPlain;
    std::size_t m_plainRuns = 0;
    std::size_t m_keyedRuns = 0;
};

}  // namespace orvex::screen
