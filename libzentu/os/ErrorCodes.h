// The OS layer's error codes (Win32-style numbers) and the errno mappings of file operations.
#pragma once

#include <string>

namespace zentu::os {

enum ErrorCode : int {
    kErrorSuccess = 0,
    kErrorFileNotFound = 2,
    kErrorPathNotFound = 3,
    kErrorTooManyOpenFiles = 4,
    kErrorAccessDenied = 5,
    kErrorInvalidHandle = 6,
    kErrorBadFormat = 11,
    kErrorSeek = 25,
    kErrorWriteFault = 29,
    kErrorGenFailure = 31,
    kErrorSharingViolation = 32,
    kErrorLockViolation = 33,
    kErrorHandleDiskFull = 39,
    kErrorNotSupported = 50,
    kErrorFileExists = 80,
    kErrorCannotMake = 82,
    kErrorInvalidParameter = 87,
    kErrorDirNotEmpty = 145,
    kErrorFilenameExcedRange = 206,
    kErrorIoPending = 997,
};

ErrorCode ZentuOsFileErrorFromErrno(int error);
// As the file mapping, except ENOENT: 2 when the path's directory exists, else 3.
ErrorCode ZentuOsPathErrorFromErrno(int error, const std::string& path);

} // namespace zentu::os
