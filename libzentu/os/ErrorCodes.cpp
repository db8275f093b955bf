// Error texts, the errno mappings of files, paths and sockets, and the thread's OS last-error slot.
#include "libzentu/os/ErrorCodes.h"

#include <cerrno>
#include <cstdint>
#include <sys/stat.h>

#include "libzentu/os/Thread.h"
#include "libzentu/utils/Path.h"

namespace zentu::os
{
namespace
{

// Turns errno values into Win32-style codes and codes into English texts, and keeps one last-error
// code per thread. A caller whose system call failed passes errno to the socket, file or path
// mapping, and can then look up the text of the code or store it in the slot. The path mapping
// builds on the file mapping and adds one stat call to tell a missing file from a missing
// directory. The mappings do not touch the slot, so a code is remembered only when it is stored
// explicitly.
struct ErrorText
{
    int32_t code;
    const char* text;
};

// Sorted by code: the lookup bisects it.
const ErrorText kErrorTexts[] = {
    {0, "Success"},
    {2, "Cannot find the specified file"},
    {3, "Cannot find the specified file"},
    {4, "Too many open files"},
    {5, "Access denied"},
    {6, "Invalid handle"},
    {13, "Invalid data"},
    {14, "Out of memory"},
    {17, "Not same device"},
    {18, "No more files"},
    {24, "Bad length"},
    {31, "General failure"},
    {32, "Sharing violation"},
    {33, "Lock violation"},
    {50, "Operation not supported"},
    {87, "Invalid parameter"},
    {120, "Call not implemented"},
    {123, "Invalid name"},
    {127, "Process not found"},
    {183, "Already exists"},
    {267, "Is a directory"},
    {6000, "Encryption failed"},
    {10004, "interrupted"},
    {10009, "Bad file number"},
    {10013, "Access denied"},
    {10014, "Bad address"},
    {10022, "Invalid arguments"},
    {10024, "Too many open files"},
    {10035, "Operation on non-blocking socket would block"},
    {10036, "Operation in progress"},
    {10037, "Operation already in progress"},
    {10038, "The descriptor is not a socket"},
    {10039, "Destination address required"},
    {10040, "Message too long"},
    {10041, "Protocol wrong type for socket"},
    {10042, "Protocol option not supported"},
    {10043, "Protocol not supported"},
    {10044, "Socket not supported"},
    {10045, "Operation not supported"},
    {10046, "Protocol family not supported"},
    {10047, "An address incompatible with the requested protocol was used"},
    {10048, "Address already in use"},
    {10049, "The requested address is not valid in this context"},
    {10050, "Network subsystem is down"},
    {10051, "Network is unreachable"},
    {10052, "Connection broken, keep-alive detected a problem"},
    {10053, "An established connection was aborted in your host machine."},
    {10054, "Connection reset by peer"},
    {10055, "Not enough buffer space is available"},
    {10056, "Socket is already connected"},
    {10057, "The socket is not connected"},
    {10058, "The socket has been shut down"},
    {10059, "Too many references: cannot splice"},
    {10060, "Connection timed out"},
    {10061, "Connection refused"},
    {10062, "Too many symbolic links encountered"},
    {10063, "File name too long"},
    {10064, "Host is down"},
    {10065, "No route to host"},
    {10066, "Directory not empty"},
    {10067, "EPROCLIM"},
    {10068, "Too many users"},
    {10069, "Quota exceeded"},
    {10070, "Stale NFS file handle"},
    {10071, "Object is remote"},
    {10091, "SYSNOTREADY"},
    {10092, "VERNOTSUPPORTED"},
    {10093, "Winsock not initialised"},
    {10101, "EDISCON"},
    {10102, "ENOMORE"},
    {10103, "Operation canceled"},
    {10104, "EINVALIDPROCTABLE"},
    {10105, "EINVALIDPROVIDER"},
    {10106, "EPROVIDERFAILEDINIT"},
    {10107, "System call failed"},
    {10108, "SERVICE_NOT_FOUND"},
    {10109, "TYPE_NOT_FOUND"},
    {10110, "E_NO_MORE"},
    {10111, "E_CANCELLED"},
    {10112, "EREFUSED"},
    {11001, "No such host is known"},
    {11002, "A temporary error occurred on an authoritative name server.  Try again later."},
    {11003, "No recovery"},
    {11004, "No data"},
};
// Signed, so that the lookup's upper bound can drop to -1 for a code smaller than the first entry.
constexpr int kErrorTextCount = static_cast<int>(sizeof(kErrorTexts) / sizeof(kErrorTexts[0]));
// Adding or removing a text stops the build until this number changes too. Only the count is
// checked: an entry out of order still compiles, and the bisection can then miss it.
static_assert(kErrorTextCount == 84, "the text table has 84 entries");

// The slot is built on the first call, so a static initializer in another file can use it whatever
// the initialization order.
ThreadLocalValue& LastErrorSlot()
{
    static ThreadLocalValue slot;
    return slot;
}

// Created before main, as the other thread-local values are.
[[maybe_unused]] ThreadLocalValue& gLastErrorSlotAtStartup = LastErrorSlot();

} // namespace

// Returns a string literal, never null, so the caller must not free it.
const char* ZentuOsErrorText(int code)
{
    // Both bounds are inclusive. For code 5 the probes are index 41 (10048), 20 (267), 9 (18) and
    // 4 (5), which matches.
    int low = 0;
    int high = kErrorTextCount - 1;
    const ErrorText* match = nullptr;
    while (low <= high)
    {
        int mid = low + (high - low) / 2;
        int difference = code - kErrorTexts[mid].code;
        if (difference == 0)
        {
            match = &kErrorTexts[mid];
            break;
        }
        if (difference < 0)
            high = mid - 1;
        else
            low = mid + 1;
    }
    // A code the bisection did not find costs one pass over the whole table, and an unknown code
    // ends it without a match.
    if (!match || !match->text)
        for (const ErrorText& entry : kErrorTexts)
            if (entry.code == code && entry.text)
            {
                match = &entry;
                break;
            }
    // Some codes the file mapping returns have no text: EEXIST becomes 80, which is not in the
    // table, so its text is empty.
    return match && match->text ? match->text : "";
}

// Takes errno as an argument, so the caller should save it before making other calls. Values not
// listed become kWsaSystemCallFailure.
ErrorCode ZentuOsSocketErrorFromErrno(int error)
{
    switch (error)
    {
    case 0:
        return kErrorSuccess;
    case EPERM:
    case EACCES:
        return kWsaAccessDenied;
    // Connecting to a Unix-domain path that does not exist gives ENOENT, which is reported like a
    // refused connection.
    case ENOENT:
    case ECONNREFUSED:
        return kWsaConnectionRefused;
    case EINTR:
        return kWsaInterrupted;
    case ENXIO:
        return kWsaHostNotFound;
    case EBADF:
    case ENOTTY:
    case ENOTSOCK:
        return kWsaNotSocket;
    case ENOMEM:
    case ENOBUFS:
        return kWsaNoBuffers;
    case EFAULT:
        return kWsaFault;
    case ENODEV:
    case ECONNABORTED:
    case ENOSR:
        return kWsaNetworkDown;
    case EINVAL:
        return kWsaInvalidArgument;
    case EMFILE:
        return kWsaTooManyOpenFiles;
    case ENETUNREACH:
        return kWsaNetworkUnreachable;
    case ECONNRESET:
        return kWsaConnectionReset;
    case ENOTCONN:
        return kWsaNotConnected;
    case EHOSTDOWN:
        return kWsaHostDown;
    case EOPNOTSUPP:
        return kWsaOperationNotSupported;
    case EPIPE:
        return kWsaShutdown;
    // On Linux EWOULDBLOCK is the same number as EAGAIN, so a separate case for it would not
    // compile there.
    case EAGAIN:
        return kWsaWouldBlock;
    case EINPROGRESS:
        return kWsaInProgress;
    case EALREADY:
        return kWsaAlready;
    case EDESTADDRREQ:
        return kWsaDestinationAddressRequired;
    case EMSGSIZE:
        return kWsaMessageSize;
    case ENOPROTOOPT:
        return kWsaProtocolOption;
    case EPROTONOSUPPORT:
        return kWsaProtocolNotSupported;
    case ESOCKTNOSUPPORT:
        return kWsaSocketNotSupported;
    case EAFNOSUPPORT:
        return kWsaAddressFamilyNotSupported;
    case EADDRINUSE:
        return kWsaAddressInUse;
    case EADDRNOTAVAIL:
        return kWsaAddressNotAvailable;
    case EISCONN:
        return kWsaIsConnected;
    case ETIMEDOUT:
        return kWsaTimedOut;
    case EHOSTUNREACH:
        return kWsaHostUnreachable;
    default:
        return kWsaSystemCallFailure;
    }
}

// The same errno can give another code here than in the socket mapping: EACCES is 5 here and 10013
// there, so choose the mapping by the kind of descriptor.
ErrorCode ZentuOsFileErrorFromErrno(int error)
{
    switch (error)
    {
    case 0:
        return kErrorSuccess;
    case EPERM:
    case EACCES:
    case EROFS:
        return kErrorAccessDenied;
    case ENOENT:
    case ENOTDIR:
        return kErrorFileNotFound;
    case EINTR:
    case EINPROGRESS:
        return kErrorIoPending;
    case EIO:
    case EBADF:
        return kErrorInvalidHandle;
    case ENOEXEC:
        return kErrorBadFormat;
    case EBUSY:
        return kErrorLockViolation;
    case EEXIST:
        return kErrorFileExists;
    case EISDIR:
        return kErrorCannotMake;
    // lseek gives EINVAL for a position before the start and ESPIPE for a pipe. The call that
    // failed is not known here, so EINVAL from any other call also becomes kErrorSeek.
    case EINVAL:
    case ESPIPE:
        return kErrorSeek;
    case ENFILE:
    case EMFILE:
        return kErrorTooManyOpenFiles;
    case ENOSPC:
        return kErrorHandleDiskFull;
    case EPIPE:
        return kErrorWriteFault;
    case EAGAIN:
        return kErrorSharingViolation;
    case ENAMETOOLONG:
        return kErrorFilenameExcedRange;
    case ENOTEMPTY:
        return kErrorDirNotEmpty;
    case ENOSYS:
        return kErrorNotSupported;
    default:
        return kErrorGenFailure;
    }
}

ErrorCode ZentuOsPathErrorFromErrno(int error, const std::string& path)
{
    // Only ENOENT is ambiguous between the file and its directory; the other values need no look
    // at the path.
    if (error != ENOENT)
        return ZentuOsFileErrorFromErrno(error);
    struct stat st;
    std::string dir = utils::ZentuPathGetDirectoryName(path);
    // For a missing "/a/b.txt" the result is 2 when "/a" can be queried and 3 when it cannot. This
    // stat may change errno, so callers must not read errno after this function.
    return ::stat(dir.c_str(), &st) == 0 ? kErrorFileNotFound : kErrorPathNotFound;
}

// The number itself is stored in the pointer-sized slot, so nothing is allocated or freed per
// thread.
void ZentuOsSetLastError(ErrorCode code) { LastErrorSlot().Set(reinterpret_cast<void*>(static_cast<intptr_t>(code))); }

// Reverses the cast made when storing. Reading does not reset the slot, so an old code stays until
// another is stored.
ErrorCode ZentuOsGetLastError() { return static_cast<ErrorCode>(reinterpret_cast<intptr_t>(LastErrorSlot().Get())); }

// POSIX sockets need no start-up.
void ZentuOsSocketsStartup() {}

} // namespace zentu::os
