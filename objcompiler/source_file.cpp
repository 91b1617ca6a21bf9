// An object source read from its file once per pass.
#include "source_file.h"

#include "platform/dos/replacing_file.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace orvex::objc {

SourceFile::SourceFile(const std::string& name, CutLineNotice onCutLine)
    : m_onCutLine(std::move(onCutLine))
{
    // On failure the handle stays empty and no reader is made, so next returns false from the
    // start.
    m_file = dos::openExistingFile(name, m_openResult);
    if (!m_file) return;
    struct stat status {};
    // A source whose status cannot be read, or that is not a regular file, is copied so that
    // restart can seek to its start for the second pass.
    if (fstat(fileno(m_file.get()), &status) != 0 || !S_ISREG(status.st_mode)) {
        // If the copy fails, m_openResult already holds the write or read code, and the empty
        // handle makes the open fail.
        if (!spoolToTemporaryFile()) m_file.reset();
    }
    if (m_file) restart();
}

bool SourceFile::spoolToTemporaryFile()
{
    dos::FileHandle copy(std::tmpfile());
    if (!copy) {
        m_openResult = dos::ioResultFromErrno(errno, dos::IoDirection::Write);
        return false;
    }
    char buffer[64 * 1024];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, m_file.get())) > 0) {
        if (std::fwrite(buffer, 1, got, copy.get()) != got) {
            m_openResult = dos::ioResultFromErrno(errno, dos::IoDirection::Write);
            return false;
        }
    }
    if (std::ferror(m_file.get())) {
        m_openResult = dos::ioResultFromErrno(errno, dos::IoDirection::Read);
        return false;
    }
    // The copy's position is at its end; the restart in the constructor seeks it back.
    m_file = std::move(copy);
    return true;
}

bool SourceFile::isReplacedBy(const std::string& name) const { return dos::replacesOpenFile(name, m_file.get()); }

void SourceFile::restart()
{
    if (!m_file) return;
    std::clearerr(m_file.get());
    // Only the first failure is kept. A failed seek also makes every later next return false.
    if (std::fseek(m_file.get(), 0, SEEK_SET) != 0 && m_readResult == dos::kIoOk) {
        m_readResult = dos::ioResultFromErrno(errno, dos::IoDirection::Read);
    }
    m_reader.emplace(m_file.get(), kMaxSourceLineLength);
    m_lineNumber = 0;
}

bool SourceFile::next(std::string& line)
{
    // restart never clears m_readResult, so after a failed read every later pass sees an empty
    // source.
    if (!m_reader || m_readResult != dos::kIoOk) return false;
    if (!m_reader->next(line)) {
        m_readResult = m_reader->result();
        return false;
    }
    ++m_lineNumber;
    if (m_lineNumber > m_linesSeen) {
        m_linesSeen = m_lineNumber;
        if (m_reader->lineWasCut() && m_onCutLine) m_onCutLine(m_lineNumber);
    }
    return true;
}

}  // namespace orvex::objc
