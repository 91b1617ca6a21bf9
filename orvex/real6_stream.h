// Object files as streams of six-byte reals.
#pragma once

#include "hdr3d.h"
#include "platform/dos/dos_file.h"

#include <cstddef>
#include <vector>

namespace orvex {

/// Reads six-byte reals from an open file, keeping the first failure; after a
/// failure every read gives 0.
class Real6Reader {
public:
    explicit Real6Reader(dos::DosFile& file) : m_file(file) {}

    double read();
    dos::IoResult result() const { return m_result; }
    /// Marks the data as invalid (13) unless an earlier failure is recorded.
    void rejectData();

private:
    dos::DosFile& m_file;
    dos::IoResult m_result = dos::kIoOk;
};

/// Collects six-byte reals in memory so that a file is created only once
/// every value has a six-byte form.
class Real6Writer {
public:
    void write(double value);
    dos::IoResult result() const { return m_result; }
    const std::vector<std::byte>& bytes() const { return m_bytes; }

private:
    std::vector<std::byte> m_bytes;
    dos::IoResult m_result = dos::kIoOk;
};

}  // namespace orvex
