// Reading and writing six-byte reals with DOS result codes.
#include "real6_stream.h"

#include <array>

namespace orvex {

double Real6Reader::read()
{
    // After the first failure the file is not read again, so the recorded code stays the one that
    // stopped the stream.
    if (m_result != dos::kIoOk) return 0.0;
    Real6Bytes bytes{};
    m_result = m_file.read(std::as_writable_bytes(std::span(bytes)));
    return m_result == dos::kIoOk ? decodeReal6(bytes) : 0.0;
}

void Real6Reader::rejectData()
{
    if (m_result == dos::kIoOk) m_result = dos::kIoInvalidData;
}

void Real6Writer::write(double value)
{
    const Real6Encoding encoding = encodeReal6(value);
    // Only the first error is kept. NaN maps to the invalid-float code and any other encoding
    // error to overflow, while the encoded bytes are still appended.
    if (encoding.error && m_result == dos::kIoOk)
        m_result = *encoding.error == Real6Error::NotANumber ? dos::kIoInvalidFloat : dos::kIoFloatOverflow;
    const auto bytes = std::as_bytes(std::span(encoding.bytes));
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

}  // namespace orvex
