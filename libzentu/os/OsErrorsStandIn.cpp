// Stand-in for the OS layer's error module: only the two errno mappings that file operations use.
#include <cerrno>
#include <sys/stat.h>

#include "libzentu/os/ErrorCodes.h"
#include "libzentu/utils/Path.h"

namespace zentu::os {

// Turns errno values into the layer's error codes; values with no case become kErrorGenFailure.
// The path variant treats only ENOENT itself, splitting it by whether the directory can be found,
// and leaves the rest to the plain mapping.
ErrorCode ZentuOsFileErrorFromErrno(int error)
{
    switch (error) {
    case 0: return kErrorSuccess;
    case EPERM: case EACCES: case EROFS: return kErrorAccessDenied;
    case ENOENT: case ENOTDIR: return kErrorFileNotFound;
    case EINTR: case EINPROGRESS: return kErrorIoPending;
    case EIO: case EBADF: return kErrorInvalidHandle;
    case ENOEXEC: return kErrorBadFormat;
    case EBUSY: return kErrorLockViolation;
    case EEXIST: return kErrorFileExists;
    case EISDIR: return kErrorCannotMake;
    case EINVAL: case ESPIPE: return kErrorSeek;
    case ENFILE: case EMFILE: return kErrorTooManyOpenFiles;
    case ENOSPC: return kErrorHandleDiskFull;
    case EPIPE: return kErrorWriteFault;
    case EAGAIN: return kErrorSharingViolation;
    case ENAMETOOLONG: return kErrorFilenameExcedRange;
    case ENOTEMPTY: return kErrorDirNotEmpty;
    case ENOSYS: return kErrorNotSupported;
    default: return kErrorGenFailure;
    }
}

ErrorCode ZentuOsPathErrorFromErrno(int error, const std::string& path)
{
    if (error != ENOENT)
        return ZentuOsFileErrorFromErrno(error);
    struct stat st;
    // If the directory answers to stat, only the last part of the path is missing. Any failure of
    // stat, a denied permission included, counts as a missing path.
    std::string dir = utils::ZentuPathGetDirectoryName(path);
    return ::stat(dir.c_str(), &st) == 0 ? kErrorFileNotFound : kErrorPathNotFound;
}

} // namespace zentu::os
