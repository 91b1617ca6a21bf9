// Binary files that report DOS I/O result codes instead of stopping.
#include "dos_file.h"

#include "dos_path.h"
#include "open_file.h"

#include <cerrno>

namespace orvex::dos {

DosFile::~DosFile()
{
    // Closing here reports nothing; a caller who needs the outcome calls close() first.
    if (m_file) std::fclose(m_file);
}

IoResult DosFile::fail(IoResult code)
{
    // Only the first failure is kept in m_result, but the code just seen is returned, so a caller
    // sees each failure as it happens.
    if (m_result == kIoOk) m_result = code;
    return code;
}

IoResult DosFile::openRead(const std::string& name, FileKinds kinds)
{
    // Any file already open is closed and its result discarded, so each open starts with a clean
    // result.
    close();
    m_result = kIoOk;
    IoResult opened = kIoOk;
    // The returned owner gives up the stream to m_file, which close() and the destructor then
    // free.
    m_file = openExistingFile(name, opened, kinds).release();
    return m_file ? kIoOk : fail(opened);
}

IoResult DosFile::create(const std::string& name)
{
    close();
    m_result = kIoOk;
    return createAt(resolveForCreate(name));
}

IoResult DosFile::create(const std::string& name, FolderNames& names)
{
    close();
    m_result = kIoOk;
    return createAt(names.resolveForCreate(name));
}

IoResult DosFile::createAt(const ResolvedPath& resolved)
{
    if (resolved.result != kIoOk) return fail(resolved.result);
    m_file = openFile(resolved.path.c_str(), "wb");
    if (!m_file) return fail(ioResultFromErrno(errno, IoDirection::Write));
    return kIoOk;
}

IoResult DosFile::read(std::span<std::byte> bytes)
{
    // After a failure, reads leave the file alone and repeat the first error.
    if (m_result != kIoOk) return m_result;
    if (!m_file) return fail(kIoReadFault);
    errno = 0;
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), m_file);
    if (got == bytes.size()) return kIoOk;
    if (std::ferror(m_file)) return fail(ioResultFromErrno(errno, IoDirection::Read));
    // A short read without a stream error means the file ended first.
    return fail(kIoReadPastEnd);
}

IoResult DosFile::write(std::span<const std::byte> bytes)
{
    if (m_result != kIoOk) return m_result;
    if (!m_file) return fail(kIoWriteFault);
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size())
        return fail(ioResultFromErrno(errno, IoDirection::Write));
    return kIoOk;
}

IoResult DosFile::close()
{
    if (!m_file) return m_result;
    errno = 0;
    // Buffered data reaches the disk only here, so a full disk often shows up now.
    const bool flushed = std::fflush(m_file) == 0;
    // Saved at once, because fclose can change errno.
    const int flushError = errno;
    errno = 0;
    const bool closed = std::fclose(m_file) == 0;
    const int closeError = errno;
    // Cleared before any error is reported, so the stream is never closed twice.
    m_file = nullptr;
    // Both errors are passed on, but fail keeps only the earlier one.
    if (!flushed) fail(ioResultFromErrno(flushError, IoDirection::Write));
    if (!closed) fail(ioResultFromErrno(closeError, IoDirection::Write));
    return m_result;
}

IoResult writeWholeFile(const std::string& name, std::span<const std::byte> bytes)
{
    DosFile file;
    if (const IoResult opened = file.create(name); opened != kIoOk) return opened;
    // The write's result is not checked here, because a failed write is kept in m_result and
    // close() returns it.
    file.write(bytes);
    return file.close();
}

IoResult writeWholeFile(const std::string& name, std::span<const std::byte> bytes, FolderNames& names)
{
    DosFile file;
    if (const IoResult opened = file.create(name, names); opened != kIoOk) return opened;
    file.write(bytes);
    return file.close();
}

}  // namespace orvex::dos
