// The OS layer's error codes (Win32-style numbers, socket numbers 10004-11004), their texts, the errno
// mappings and the thread's OS last-error slot.
#pragma once

#include <string>

namespace zentu::os
{

enum ErrorCode : int
{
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
    kWsaInterrupted = 10004,
    kWsaAccessDenied = 10013,
    kWsaFault = 10014,
    kWsaInvalidArgument = 10022,
    kWsaTooManyOpenFiles = 10024,
    kWsaWouldBlock = 10035,
    kWsaInProgress = 10036,
    kWsaAlready = 10037,
    kWsaNotSocket = 10038,
    kWsaDestinationAddressRequired = 10039,
    kWsaMessageSize = 10040,
    kWsaProtocolOption = 10042,
    kWsaProtocolNotSupported = 10043,
    kWsaSocketNotSupported = 10044,
    kWsaOperationNotSupported = 10045,
    kWsaAddressFamilyNotSupported = 10047,
    kWsaAddressInUse = 10048,
    kWsaAddressNotAvailable = 10049,
    kWsaNetworkDown = 10050,
    kWsaNetworkUnreachable = 10051,
    kWsaConnectionReset = 10054,
    kWsaNoBuffers = 10055,
    kWsaIsConnected = 10056,
    kWsaNotConnected = 10057,
    kWsaShutdown = 10058,
    kWsaTimedOut = 10060,
    kWsaConnectionRefused = 10061,
    kWsaHostDown = 10064,
    kWsaHostUnreachable = 10065,
    kWsaSystemCallFailure = 10107,
    kWsaHostNotFound = 11001,
};

// The text of a code; empty when the code has none.
const char* ZentuOsErrorText(int code);
ErrorCode ZentuOsSocketErrorFromErrno(int error);
ErrorCode ZentuOsFileErrorFromErrno(int error);
// As the file mapping, except ENOENT: 2 when the path's directory exists, else 3.
ErrorCode ZentuOsPathErrorFromErrno(int error, const std::string& path);
// Stores the code in the calling thread's OS last-error slot.
void ZentuOsSetLastError(ErrorCode code);
// What the slot holds (0 when nothing was stored on this thread).
ErrorCode ZentuOsGetLastError();
// Socket-layer start-up: nothing to do on POSIX.
void ZentuOsSocketsStartup();

} // namespace zentu::os
