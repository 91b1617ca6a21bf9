// The in-stream output file of MODULE statements.
#include "in_stream_file.h"

#include <span>

namespace orvex::objc {

// The file is opened on the first line only, so a source without modules creates nothing; a kept
// name counts as a failed open, and the failure then refuses every later line.
bool InStreamFile::writeLine(const std::string& line)
{
    if (!m_opened) {
        m_opened = true;
        m_failed = (m_isKept && m_isKept(m_name)) || !m_file.open(m_name).ok();
    }
    if (m_failed) {
        return false;
    }
    const std::string text = line + "\r\n";
    m_failed = !m_file.write(std::as_bytes(std::span(text.data(), text.size())));
    return !m_failed;
}

bool InStreamFile::commit()
{
    // No line was written, so no file was created, and that counts as success.
    if (!m_opened) {
        return true;
    }
    if (m_failed) {
        return false;
    }
    m_failed = !m_file.commit().ok();
    return !m_failed;
}

}  // namespace orvex::objc
