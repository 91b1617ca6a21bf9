// The in-stream output file of MODULE statements.
#include "in_stream_file.h"

#include "platform/dos/dos_path.h"

namespace orvex::objc {

bool InStreamFile::writeLine(const std::string& line)
{
    if (!m_file.is_open() && !m_failed) {
        const dos::ResolvedPath path = dos::resolveForCreate(m_name);
        if (path.result == dos::kIoOk) {
            m_file.open(path.path, std::ios::binary | std::ios::trunc);
        }
        m_failed = !m_file.is_open();
    }
    if (m_failed) {
        return false;
    }
    m_file << line << "\r\n";
    m_file.flush();
    return static_cast<bool>(m_file);
}

}  // namespace orvex::objc
