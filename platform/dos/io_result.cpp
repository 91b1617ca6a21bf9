// Linux errno values in DOS numbering.
#include "io_result.h"

#include <cerrno>

namespace orvex::dos {

IoResult ioResultFromErrno(int errnoValue, IoDirection direction)
{
    // Zero maps to success. Errors are grouped into DOS codes, and any value not listed becomes a
    // fault for the given direction: EIO while writing gives kIoWriteFault, while reading
    // kIoReadFault.
    switch (errnoValue) {
    case 0:
        return kIoOk;
    case ENOENT:
        return kIoFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return kIoPathNotFound;
    case EMFILE:
    case ENFILE:
        return kIoTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EEXIST:
        return kIoAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return kIoDiskFull;
    default:
        return direction == IoDirection::Read ? kIoReadFault : kIoWriteFault;
    }
}

}  // namespace orvex::dos
