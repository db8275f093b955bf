// The POSIX socket implementation behind zentu::os::Socket: creation, addresses, connect, send and receive,
// options mapped from their managed levels and names, polling and host name look-up.
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "libzentu/os/Socket.h"
#include "libzentu/os/Sync.h"

namespace zentu::os
{

// Keeps the state of one socket, while the code below turns layer values into system calls on it.
// A Socket method first translates its arguments, through BuildAddress or MapOption, and hands a
// bad one to Refuse without a system call; a failed system call goes through Fail, which also sets
// the thread's last error. Create or Adopt must supply the descriptor before the other operations
// can work, and Close takes it away again. Success does not clear m_LastError, so it keeps the
// latest failure.
class SocketImpl
{
public:
    explicit SocketImpl(SocketInterruptCheck check) : m_InterruptCheck(check) {}
    bool m_Open = false;
    int m_Descriptor = -1;
    // Family and type hold system values such as AF_INET and SOCK_DGRAM, not layer codes; all
    // three stay -1 until Create succeeds or Accept copies them from the listener.
    int32_t m_Family = -1;
    int32_t m_Type = -1;
    int32_t m_Protocol = -1;
    ErrorCode m_LastError = kErrorSuccess;
    // 1 from Create or Adopt until Close or a shutdown of the receive side. Receive and
    // ReceiveFrom use it to tell a peer's end of stream from a zero-byte read caused by this side.
    int32_t m_ReceiveOpen = 0;
    SocketInterruptCheck m_InterruptCheck;

    // A system call failed: the converted errno goes to the record and the thread's last error.
    ErrorCode Fail(int error)
    {
        m_LastError = ZentuOsSocketErrorFromErrno(error);
        ZentuOsSetLastError(m_LastError);
        return m_LastError;
    }
    // errno must still be that of the failed call, so nothing that could change it may run in
    // between; Create saves it before closing the descriptor and uses the other overload.
    ErrorCode Fail() { return Fail(errno); }
    // A failure the layer finds itself: only the record's error.
    ErrorCode Refuse(ErrorCode code)
    {
        m_LastError = code;
        return code;
    }
};

namespace
{

// One address family in its three numberings; -1 as the system value marks a family that Create
// must refuse.
struct FamilyRow
{
    int32_t managed;
    int32_t code;
    int system;
};

// Searched by whichever column is known: managed 23 gives layer code 7, and layer code 7 gives
// AF_INET6.
constexpr FamilyRow kFamilies[] = {
    {0, kSocketFamilyUnspecified, AF_UNSPEC},
    {1, kSocketFamilyUnix, AF_UNIX},
    {2, kSocketFamilyIPv4, AF_INET},
    {6, kSocketFamilyIpx, AF_IPX},
    {11, kSocketFamilySna, AF_SNA},
    {12, kSocketFamilyDecNet, AF_DECnet},
    {16, kSocketFamilyAppleTalk, AF_APPLETALK},
    {23, kSocketFamilyIPv6, AF_INET6},
    {26, kSocketFamilyIrda, -1},
};

// Indexed by layer type code, so the order matters: managed type 2 becomes code 1, which picks
// SOCK_DGRAM.
constexpr int kSystemTypes[] = {SOCK_STREAM, SOCK_DGRAM, SOCK_RAW, SOCK_RDM, SOCK_SEQPACKET};

int SystemFamily(int32_t code)
{
    for (const FamilyRow& row : kFamilies)
        if (row.code == code)
            return row.system;
    return -1;
}

// The system address of an end point: 10047 when its family has no system form, 10022 for a Unix path
// longer than the system's path field (which a longer copy would overrun).
ErrorCode BuildAddress(const SocketEndpoint& endpoint, sockaddr_storage* storage, socklen_t* length)
{
    // The zero fill supplies what the cases do not set, among it the NUL that ends a Unix path and
    // the IPv6 flow information.
    std::memset(storage, 0, sizeof(*storage));
    switch (endpoint.family)
    {
    case kSocketFamilyIPv4:
    {
        auto* in = reinterpret_cast<sockaddr_in*>(storage);
        in->sin_family = AF_INET;
        in->sin_port = htons(endpoint.port);
        in->sin_addr.s_addr = htonl(endpoint.address);
        *length = sizeof(sockaddr_in);
        return kErrorSuccess;
    }
    case kSocketFamilyIPv6:
    {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(endpoint.port);
        // The 16 bytes are already in network order, so they are copied as they are; only the port
        // is swapped.
        std::memcpy(&in6->sin6_addr, endpoint.address6, 16);
        in6->sin6_scope_id = endpoint.scopeId;
        *length = sizeof(sockaddr_in6);
        return kErrorSuccess;
    }
    case kSocketFamilyUnix:
    {
        auto* un = reinterpret_cast<sockaddr_un*>(storage);
        un->sun_family = AF_UNIX;
        // The path field of sockaddr_un holds 108 bytes; a longer path cannot name a socket.
        uint32_t n = endpoint.pathLength;
        if (n >= sizeof(un->sun_path))
            return kWsaInvalidArgument;
        // At most 107 bytes are copied, so a NUL follows in the zeroed field. The length counts
        // it: for a 6-byte path it is 2 + 6 + 1 = 9.
        std::memcpy(un->sun_path, endpoint.path, n);
        *length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + n + 1);
        return kErrorSuccess;
    }
    default:
        return kWsaAddressFamilyNotSupported;
    }
}

// The layer record of a system address; false when the family has no layer form.
bool ReadAddress(const sockaddr_storage& storage, socklen_t length, SocketEndpoint* endpoint)
{
    *endpoint = SocketEndpoint{};
    if (storage.ss_family == AF_INET)
    {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&storage);
        endpoint->family = kSocketFamilyIPv4;
        endpoint->port = ntohs(in->sin_port);
        endpoint->address = ntohl(in->sin_addr.s_addr);
        return true;
    }
    if (storage.ss_family == AF_INET6)
    {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&storage);
        endpoint->family = kSocketFamilyIPv6;
        endpoint->port = ntohs(in6->sin6_port);
        std::memcpy(endpoint->address6, &in6->sin6_addr, 16);
        endpoint->scopeId = in6->sin6_scope_id;
        return true;
    }
    if (storage.ss_family == AF_UNIX)
    {
        const auto* un = reinterpret_cast<const sockaddr_un*>(&storage);
        endpoint->family = kSocketFamilyUnix;
        // The path is bounded by what the system reported, since it need not end in a NUL. An
        // unnamed socket reports only the family field, so available is 0 and the path comes out
        // empty; the comparison also keeps the unsigned subtraction from wrapping.
        size_t available = length > offsetof(sockaddr_un, sun_path) ? length - offsetof(sockaddr_un, sun_path) : 0;
        size_t n = strnlen(un->sun_path, std::min(available, sizeof(un->sun_path)));
        n = std::min(n, sizeof(endpoint->path) - 1);
        std::memcpy(endpoint->path, un->sun_path, n);
        endpoint->pathLength = static_cast<uint32_t>(n);
        return true;
    }
    return false;
}

// How the value of a mapped option is treated: handed over as an int, or converted to and from a
// linger or timeval structure. NoCall succeeds without touching the system, and the negated kinds
// belong to the managed names -5 and -129.
enum class OptionKind
{
    Plain,
    NoCall,
    Linger,
    ReuseNegated,
    LingerNegated,
    Timeout,
};

struct SystemOption
{
    int level;
    int name;
    OptionKind kind;
};

// Managed option level and name -> system option; 10042 when there is none.
ErrorCode MapOption(int level, int name, SystemOption* option)
{
    option->kind = OptionKind::Plain;
    if (level == 0)
    {
        option->level = IPPROTO_IP;
        if (name == 14)
        {
            // The option's name stays unset here, so callers must test for NoCall before they use
            // it.
            option->kind = OptionKind::NoCall;
            return kErrorSuccess;
        }
        // Indexed by the managed name: 10 gives IP_MULTICAST_TTL. The zeros only fill the gaps at
        // 0 and 5 to 8, which the range check below refuses.
        static constexpr int kIpNames[] = {0,
                                           IP_OPTIONS,
                                           IP_HDRINCL,
                                           IP_TOS,
                                           IP_TTL,
                                           0,
                                           0,
                                           0,
                                           0,
                                           IP_MULTICAST_IF,
                                           IP_MULTICAST_TTL,
                                           IP_MULTICAST_LOOP,
                                           IP_ADD_MEMBERSHIP,
                                           IP_DROP_MEMBERSHIP};
        if ((name >= 1 && name <= 4) || (name >= 9 && name <= 13))
        {
            option->name = kIpNames[name];
            return kErrorSuccess;
        }
        return kWsaProtocolOption;
    }
    if (level == 6)
    {
        if (name != 1)
            return kWsaProtocolOption;
        option->level = IPPROTO_TCP;
        option->name = TCP_NODELAY;
        return kErrorSuccess;
    }
    if (level != 0xffff)
        return kWsaProtocolOption;
    option->level = SOL_SOCKET;
    switch (name)
    {
    case 1:
        option->name = SO_DEBUG;
        return kErrorSuccess;
    case 2:
        option->name = SO_ACCEPTCONN;
        return kErrorSuccess;
    case 4:
        option->name = SO_REUSEADDR;
        return kErrorSuccess;
    case 8:
        option->name = SO_KEEPALIVE;
        return kErrorSuccess;
    case 16:
        option->name = SO_DONTROUTE;
        return kErrorSuccess;
    case 32:
        option->name = SO_BROADCAST;
        return kErrorSuccess;
    case 64:
        option->name = SO_BSDCOMPAT;
        return kErrorSuccess;
    case 256:
        option->name = SO_OOBINLINE;
        return kErrorSuccess;
    case 0x1001:
        option->name = SO_SNDBUF;
        return kErrorSuccess;
    case 0x1002:
        option->name = SO_RCVBUF;
        return kErrorSuccess;
    case 0x1003:
        option->name = SO_SNDLOWAT;
        return kErrorSuccess;
    case 0x1004:
        option->name = SO_RCVLOWAT;
        return kErrorSuccess;
    case 0x1005:
        option->name = SO_SNDTIMEO;
        option->kind = OptionKind::Timeout;
        return kErrorSuccess;
    case 0x1006:
        option->name = SO_RCVTIMEO;
        option->kind = OptionKind::Timeout;
        return kErrorSuccess;
    case 0x1007:
        option->name = SO_ERROR;
        return kErrorSuccess;
    case 0x1008:
        option->name = SO_TYPE;
        return kErrorSuccess;
    case 128:
        option->name = SO_LINGER;
        option->kind = OptionKind::Linger;
        return kErrorSuccess;
    case 0x7fffffff:
        option->name = 128;
        return kErrorSuccess;
    // -5 is ~4 and -129 is ~128: the bitwise complements of two names above, leading to the same
    // system options with a kind of their own.
    case -5:
        option->name = SO_REUSEADDR;
        option->kind = OptionKind::ReuseNegated;
        return kErrorSuccess;
    case -129:
        option->name = SO_LINGER;
        option->kind = OptionKind::LingerNegated;
        return kErrorSuccess;
    default:
        return kWsaProtocolOption;
    }
}

// Flags outside these bits are refused. Of the accepted ones only the low three reach the system,
// through flags & 7: 0x8002 goes on as 2, while 0x8 fails with kWsaOperationNotSupported.
constexpr int32_t kAllowedMessageFlags = 0x8017;

} // namespace

int32_t ZentuOsSocketFamilyFromManaged(int32_t managed)
{
    for (const FamilyRow& row : kFamilies)
        if (row.managed == managed)
            return row.code;
    return -1;
}

int32_t ZentuOsSocketFamilyToManaged(int32_t code)
{
    for (const FamilyRow& row : kFamilies)
        if (row.code == code)
            return row.managed;
    return -1;
}

int32_t ZentuOsSocketTypeFromManaged(int32_t managed) { return managed >= 1 && managed <= 5 ? managed - 1 : -1; }

bool ZentuOsSocketProtocolSupported(int32_t protocol)
{
    switch (protocol)
    {
    case 0:
    case 1:
    case 2:
    case 3:
    case 6:
    case 12:
    case 17:
    case 22:
    case 41:
        return true;
    default:
        return false;
    }
}

Socket::Socket(SocketInterruptCheck interruptCheck) : m_Impl(new SocketImpl(interruptCheck)) {}

Socket::~Socket()
{
    // The implementation must outlive Close, which still reads and writes it.
    if (m_Impl->m_Descriptor != -1)
        Close();
    delete m_Impl;
}

ErrorCode Socket::Create(int familyCode, int typeCode, int protocol)
{
    int family = SystemFamily(familyCode);
    if (family < 0)
        return m_Impl->Refuse(kWsaAddressFamilyNotSupported);
    if (typeCode < 0 || typeCode > 4)
        return m_Impl->Refuse(kWsaSocketNotSupported);
    int type = kSystemTypes[typeCode];
    // An unlisted protocol is not refused here but passed on as -1, which leaves the failure to
    // ::socket and its errno.
    int systemProtocol = ZentuOsSocketProtocolSupported(protocol) ? protocol : -1;
    int fd = ::socket(family, type | SOCK_CLOEXEC, systemProtocol);
    // A raw IPv4 socket that cannot be opened with protocol 0 gets a second try with 4, and the
    // recorded protocol is then the one that worked.
    if (fd < 0 && family == AF_INET && type == SOCK_RAW && systemProtocol == 0)
    {
        fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, 4);
        if (fd >= 0)
            systemProtocol = 4;
    }
    if (fd < 0)
        return m_Impl->Fail();
    int on = 1;
    if (::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)) != 0)
    {
        // close may change errno, so the reason for the failed setsockopt is kept first.
        int error = errno;
        ::close(fd);
        m_Impl->m_Descriptor = -1;
        return m_Impl->Fail(error);
    }
    // State is recorded only once both system calls have succeeded. A descriptor already held
    // would be overwritten without being closed, so Create needs a socket that is closed.
    m_Impl->m_Descriptor = fd;
    m_Impl->m_Family = family;
    m_Impl->m_Type = type;
    m_Impl->m_Protocol = systemProtocol;
    m_Impl->m_ReceiveOpen = 1;
    m_Impl->m_Open = true;
    return kErrorSuccess;
}

// Takes ownership without a system call; the socket must not hold a descriptor yet. Family, type
// and protocol are left alone, so the caller has to fill them in, as Accept does.
ErrorCode Socket::Adopt(int descriptor)
{
    m_Impl->m_Descriptor = descriptor;
    m_Impl->m_ReceiveOpen = 1;
    m_Impl->m_Open = descriptor != -1;
    return kErrorSuccess;
}

// The record is cleared before the system call, so a second Close finds -1 and succeeds without
// closing a number that may by then belong to another file. A failing close is reported, yet the
// socket counts as closed all the same.
ErrorCode Socket::Close()
{
    int fd = m_Impl->m_Descriptor;
    m_Impl->m_Descriptor = -1;
    m_Impl->m_Open = false;
    m_Impl->m_ReceiveOpen = 0;
    if (fd != -1 && ::close(fd) != 0)
        return m_Impl->Fail();
    return kErrorSuccess;
}

bool Socket::IsClosed() const { return m_Impl->m_Descriptor == -1; }
int Socket::GetDescriptor() const { return m_Impl->m_Descriptor; }
ErrorCode Socket::GetLastError() const { return m_Impl->m_LastError; }
int32_t Socket::GetFamily() const { return m_Impl->m_Family; }
int32_t Socket::GetType() const { return m_Impl->m_Type; }
int32_t Socket::GetProtocol() const { return m_Impl->m_Protocol; }

ErrorCode Socket::SetBlocking(bool blocking)
{
    int flags = ::fcntl(m_Impl->m_Descriptor, F_GETFL);
    if (flags < 0)
        return m_Impl->Fail();
    flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    if (::fcntl(m_Impl->m_Descriptor, F_SETFL, flags) != 0)
        return m_Impl->Fail();
    return kErrorSuccess;
}

ErrorCode Socket::Bind(const SocketEndpoint& endpoint)
{
    sockaddr_storage storage;
    socklen_t length;
    if (ErrorCode code = BuildAddress(endpoint, &storage, &length); code != kErrorSuccess)
        return m_Impl->Refuse(code);
    if (::bind(m_Impl->m_Descriptor, reinterpret_cast<sockaddr*>(&storage), length) != 0)
        return m_Impl->Fail();
    return kErrorSuccess;
}

ErrorCode Socket::Connect(const SocketEndpoint& endpoint)
{
    sockaddr_storage storage;
    socklen_t length;
    if (ErrorCode code = BuildAddress(endpoint, &storage, &length); code != kErrorSuccess)
        return m_Impl->Refuse(code);
    int fd = m_Impl->m_Descriptor;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&storage), length) == 0)
        return kErrorSuccess;
    // Any other failure is final, including EINPROGRESS from a non-blocking socket, which is
    // reported rather than waited for.
    if (errno != EINTR)
        return m_Impl->Fail();
    // An interrupted connect goes on in the background: wait for it, then read its outcome.
    pollfd request = {fd, POLLOUT, 0};
    while (::poll(&request, 1, -1) == -1 && errno == EINTR)
    {
    }
    int error = 0;
    socklen_t errorLength = sizeof(error);
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &errorLength) != 0)
        return m_Impl->Fail();
    // SO_ERROR delivers the outcome as a value, not through errno, so it is passed to Fail
    // explicitly.
    if (error != 0)
        return m_Impl->Fail(error);
    return kErrorSuccess;
}

ErrorCode Socket::Listen(int backlog)
{
    if (::listen(m_Impl->m_Descriptor, backlog) != 0)
        return m_Impl->Fail();
    return kErrorSuccess;
}

ErrorCode Socket::Shutdown(int how)
{
    if (::shutdown(m_Impl->m_Descriptor, how) != 0)
        return m_Impl->Fail();
    // Remembered so that a later read of 0 bytes is reported as an interruption instead of an end
    // of stream.
    if (how == 0 || how == 2)
        m_Impl->m_ReceiveOpen = 0;
    return kErrorSuccess;
}

ErrorCode Socket::Accept(Socket* accepted)
{
    int fd;
    // A signal that arrives while waiting does not end the call: EINTR starts it again.
    do
        fd = ::accept4(m_Impl->m_Descriptor, nullptr, nullptr, SOCK_CLOEXEC);
    while (fd == -1 && errno == EINTR);
    if (fd == -1)
        return m_Impl->Fail();
    accepted->Adopt(fd);
    // Adopt does not set these. SetOption later depends on the type to recognise datagram sockets.
    accepted->m_Impl->m_Family = m_Impl->m_Family;
    accepted->m_Impl->m_Type = m_Impl->m_Type;
    accepted->m_Impl->m_Protocol = m_Impl->m_Protocol;
    return kErrorSuccess;
}

ErrorCode Socket::Receive(void* buffer, int32_t length, int32_t flags, int32_t* received)
{
    *received = 0;
    if ((flags & ~kAllowedMessageFlags) != 0)
        return m_Impl->Refuse(kWsaOperationNotSupported);
    ssize_t n;
    do
        n = ::recv(m_Impl->m_Descriptor, buffer, static_cast<size_t>(length), flags & 7);
    while (n == -1 && errno == EINTR);
    if (n == -1)
        return m_Impl->Fail();
    // With length 100, a result of 0 is the peer's orderly end while the receive side is open, and
    // a success; after a local shutdown it becomes the error for EINTR. A request for 0 bytes is
    // exempt, as 0 is then its normal result.
    if (n == 0 && length > 0 && m_Impl->m_ReceiveOpen == 0)
        return m_Impl->Fail(EINTR);
    *received = static_cast<int32_t>(n);
    return kErrorSuccess;
}

// One successful system call ends it, so the count in sent may be less than length and the caller
// has to send the rest.
ErrorCode Socket::Send(const void* buffer, int32_t length, int32_t flags, int32_t* sent)
{
    *sent = 0;
    if ((flags & ~kAllowedMessageFlags) != 0)
        return m_Impl->Refuse(kWsaOperationNotSupported);
    ssize_t n;
    // A peer that has gone raises no SIGPIPE: the failure comes back as 10058.
    do
        n = ::send(m_Impl->m_Descriptor, buffer, static_cast<size_t>(length), (flags & 7) | MSG_NOSIGNAL);
    while (n == -1 && errno == EINTR);
    if (n == -1)
        return m_Impl->Fail();
    *sent = static_cast<int32_t>(n);
    return kErrorSuccess;
}

ErrorCode Socket::SendTo(const void* buffer, int32_t length, int32_t flags, const SocketEndpoint& to, int32_t* sent)
{
    *sent = 0;
    if ((flags & ~kAllowedMessageFlags) != 0)
        return m_Impl->Refuse(kWsaOperationNotSupported);
    sockaddr_storage storage;
    socklen_t addressLength;
    if (ErrorCode code = BuildAddress(to, &storage, &addressLength); code != kErrorSuccess)
        return m_Impl->Refuse(code);
    ssize_t n;
    do
        n = ::sendto(m_Impl->m_Descriptor, buffer, static_cast<size_t>(length), (flags & 7) | MSG_NOSIGNAL,
                     reinterpret_cast<sockaddr*>(&storage), addressLength);
    while (n == -1 && errno == EINTR);
    if (n == -1)
        return m_Impl->Fail();
    *sent = static_cast<int32_t>(n);
    return kErrorSuccess;
}

ErrorCode Socket::ReceiveFrom(void* buffer, int32_t length, int32_t flags, int32_t* received, SocketEndpoint* from,
                              bool* hasSender)
{
    *received = 0;
    *hasSender = false;
    if ((flags & ~kAllowedMessageFlags) != 0)
        return m_Impl->Refuse(kWsaOperationNotSupported);
    sockaddr_storage storage;
    std::memset(&storage, 0, sizeof(storage));
    socklen_t addressLength = sizeof(storage);
    ssize_t n;
    do
        n = ::recvfrom(m_Impl->m_Descriptor, buffer, static_cast<size_t>(length), flags & 7,
                       reinterpret_cast<sockaddr*>(&storage), &addressLength);
    while (n == -1 && errno == EINTR);
    if (n == -1)
        return m_Impl->Fail();
    if (n == 0 && length > 0 && m_Impl->m_ReceiveOpen == 0)
        return m_Impl->Fail(EINTR);
    *received = static_cast<int32_t>(n);
    // A connected stream socket reports no sender: the call still succeeds, with hasSender false
    // and from untouched.
    if (addressLength == 0)
        return kErrorSuccess;
    if (!ReadAddress(storage, addressLength, from))
        return m_Impl->Refuse(kWsaAddressFamilyNotSupported);
    *hasSender = true;
    return kErrorSuccess;
}

ErrorCode Socket::GetLocalAddress(SocketEndpoint* local)
{
    sockaddr_storage storage;
    std::memset(&storage, 0, sizeof(storage));
    socklen_t length = sizeof(storage);
    if (::getsockname(m_Impl->m_Descriptor, reinterpret_cast<sockaddr*>(&storage), &length) != 0)
        return m_Impl->Fail();
    if (!ReadAddress(storage, length, local))
        return m_Impl->Refuse(kWsaAddressFamilyNotSupported);
    return kErrorSuccess;
}

ErrorCode Socket::GetOption(int level, int name, int32_t* value, int32_t* second)
{
    *value = 0;
    if (second != nullptr)
        *second = 0;
    SystemOption option;
    if (ErrorCode code = MapOption(level, name, &option); code != kErrorSuccess)
        return m_Impl->Refuse(code);
    int fd = m_Impl->m_Descriptor;
    switch (option.kind)
    {
    case OptionKind::NoCall:
        return kErrorSuccess;
    case OptionKind::Linger:
    case OptionKind::LingerNegated:
    {
        // Both kinds read the same structure. The negated one answers whether lingering is off:
        // l_onoff 0 gives 1, 1 gives 0, and the seconds are left at 0.
        linger lingerValue = {};
        socklen_t length = sizeof(lingerValue);
        if (::getsockopt(fd, option.level, option.name, &lingerValue, &length) != 0)
            return m_Impl->Fail();
        if (option.kind == OptionKind::LingerNegated)
        {
            *value = lingerValue.l_onoff == 0 ? 1 : 0;
            return kErrorSuccess;
        }
        *value = lingerValue.l_onoff;
        if (second != nullptr)
            *second = lingerValue.l_linger;
        return kErrorSuccess;
    }
    case OptionKind::Timeout:
    {
        // Answered in milliseconds, the unit the option is set in, so a set value reads back.
        timeval time = {};
        socklen_t length = sizeof(time);
        if (::getsockopt(fd, option.level, option.name, &time, &length) != 0)
            return m_Impl->Fail();
        *value = static_cast<int32_t>(time.tv_sec * 1000 + time.tv_usec / 1000);
        return kErrorSuccess;
    }
    case OptionKind::ReuseNegated:
    case OptionKind::Plain:
    {
        int result = 0;
        socklen_t length = sizeof(result);
        if (::getsockopt(fd, option.level, option.name, &result, &length) != 0)
            return m_Impl->Fail();
        *value = option.kind == OptionKind::ReuseNegated ? -result : result;
        return kErrorSuccess;
    }
    }
    return kErrorSuccess;
}

ErrorCode Socket::SetOption(int level, int name, int32_t value)
{
    SystemOption option;
    if (ErrorCode code = MapOption(level, name, &option); code != kErrorSuccess)
        return m_Impl->Refuse(code);
    int fd = m_Impl->m_Descriptor;
    int result = 0;
    switch (option.kind)
    {
    case OptionKind::NoCall:
        return kErrorSuccess;
    case OptionKind::Linger:
    case OptionKind::LingerNegated:
    {
        // Only the switch is set; the seconds stay 0 from the initialiser. For the negated name a
        // value of 1 means off, so !1 stores 0.
        linger lingerValue = {};
        lingerValue.l_onoff = option.kind == OptionKind::LingerNegated ? !value : value;
        result = ::setsockopt(fd, option.level, option.name, &lingerValue, sizeof(lingerValue));
        break;
    }
    case OptionKind::Timeout:
    {
        timeval time = {};
        // 1500 ms becomes 1 s and 500 * 1000 = 500000 us; a value of 0 means no time-out to the
        // system.
        time.tv_sec = value / 1000;
        time.tv_usec = (value % 1000) * 1000;
        result = ::setsockopt(fd, option.level, option.name, &time, sizeof(time));
        break;
    }
    case OptionKind::ReuseNegated:
    case OptionKind::Plain:
        result = ::setsockopt(fd, option.level, option.name, &value, sizeof(value));
        break;
    }
    if (result != 0)
        return m_Impl->Fail();
    // Datagram sockets get SO_REUSEPORT set to the same value. If this second call fails, the
    // first setting stays in force although an error is returned.
    if (option.level == SOL_SOCKET && option.name == SO_REUSEADDR && m_Impl->m_Type == SOCK_DGRAM &&
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &value, sizeof(value)) != 0)
        return m_Impl->Fail();
    return kErrorSuccess;
}

// Sends both linger fields in one call, where SetOption can only set the switch. Level and name
// must lead to SO_LINGER, because the structure is handed over whatever option they map to.
ErrorCode Socket::SetOptionLinger(int level, int name, int32_t enabled, int32_t seconds)
{
    SystemOption option;
    if (ErrorCode code = MapOption(level, name, &option); code != kErrorSuccess)
        return m_Impl->Refuse(code);
    if (option.kind == OptionKind::NoCall)
        return kErrorSuccess;
    linger lingerValue = {enabled, seconds};
    if (::setsockopt(m_Impl->m_Descriptor, option.level, option.name, &lingerValue, sizeof(lingerValue)) != 0)
        return m_Impl->Fail();
    return kErrorSuccess;
}

// The bytes go to the system unconverted, so they must already have its layout for the option, for
// example a timeval for a time-out. Only the negated linger name is translated, from a single
// boolean byte.
ErrorCode Socket::SetOptionBytes(int level, int name, const void* bytes, int32_t length)
{
    SystemOption option;
    if (ErrorCode code = MapOption(level, name, &option); code != kErrorSuccess)
        return m_Impl->Refuse(code);
    if (option.kind == OptionKind::NoCall)
        return kErrorSuccess;
    int result;
    if (option.kind == OptionKind::LingerNegated)
    {
        if (length != 1)
            return m_Impl->Refuse(kWsaInvalidArgument);
        linger lingerValue = {};
        lingerValue.l_onoff = !*static_cast<const uint8_t*>(bytes);
        result = ::setsockopt(m_Impl->m_Descriptor, option.level, option.name, &lingerValue, sizeof(lingerValue));
    }
    else
        result = ::setsockopt(m_Impl->m_Descriptor, option.level, option.name, bytes, static_cast<socklen_t>(length));
    if (result != 0)
        return m_Impl->Fail();
    return kErrorSuccess;
}

ErrorCode Socket::SetOptionMembership(int level, int name, uint32_t group, uint32_t interfaceAddress)
{
    SystemOption option;
    if (ErrorCode code = MapOption(level, name, &option); code != kErrorSuccess)
        return m_Impl->Refuse(code);
    if (option.kind == OptionKind::NoCall)
        return kErrorSuccess;
    // ip_mreqn: group, interface address, then an interface index of 0.
    uint32_t value[3] = {group, interfaceAddress, 0};
    if (::setsockopt(m_Impl->m_Descriptor, option.level, option.name, value, sizeof(value)) != 0)
        return m_Impl->Fail();
    return kErrorSuccess;
}

ErrorCode ZentuOsSocketPoll(SocketPollRequest* requests, int count, int64_t timeoutMicroseconds, int* ready)
{
    *ready = 0;
    std::vector<pollfd> descriptors(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        // poll skips a negative descriptor and answers no events for it, so a closed socket keeps
        // its place and the indexes of both arrays stay matched.
        int fd = requests[i].socket->IsClosed() ? -1 : requests[i].socket->GetDescriptor();
        descriptors[i] = {fd, static_cast<short>(fd == -1 ? 0 : requests[i].events), 0};
    }
    int result = ZentuOsPoll(descriptors.data(), count, timeoutMicroseconds);
    // The failure belongs to no single socket, so it goes to the thread's last error and not to a
    // socket's record. The returnedEvents fields are not written.
    if (result == -1)
    {
        ErrorCode code = ZentuOsSocketErrorFromErrno(errno);
        ZentuOsSetLastError(code);
        return code;
    }
    for (int i = 0; i < count; ++i)
        requests[i].returnedEvents = descriptors[i].revents;
    *ready = result;
    return kErrorSuccess;
}

namespace
{

// The IPv4 addresses of the interfaces that are up; loopback ones dropped when another is up.
std::vector<std::string> LocalInterfaceAddresses()
{
    std::vector<std::string> result;
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return result;
    // On 64-bit Linux an ifreq takes 40 bytes, so there is room for 1600 / 40 = 40 records.
    char buffer[1600];
    ifconf configuration = {};
    configuration.ifc_len = sizeof(buffer);
    configuration.ifc_buf = buffer;
    if (::ioctl(fd, SIOCGIFCONF, &configuration) != 0)
    {
        ::close(fd);
        return result;
    }
    struct Entry
    {
        in_addr address;
        bool loopback;
    };
    std::vector<Entry> entries;
    bool nonLoopbackUp = false;
    int n = configuration.ifc_len / static_cast<int>(sizeof(ifreq));
    for (int i = 0; i < n; ++i)
    {
        ifreq request = configuration.ifc_req[i];
        if (request.ifr_addr.sa_family != AF_INET)
            continue;
        in_addr address = reinterpret_cast<sockaddr_in*>(&request.ifr_addr)->sin_addr;
        // The flags query writes over the union that holds the address, so it works on a copy.
        ifreq flags = request;
        bool loopback = false;
        // An interface whose flags cannot be read is kept; only one known to be down is skipped.
        if (::ioctl(fd, SIOCGIFFLAGS, &flags) == 0)
        {
            if ((flags.ifr_flags & IFF_UP) == 0)
                continue;
            loopback = (flags.ifr_flags & IFF_LOOPBACK) != 0;
            if (!loopback)
                nonLoopbackUp = true;
        }
        entries.push_back({address, loopback});
    }
    ::close(fd);
    // A second pass is needed because only now is it known whether a non-loopback interface is up.
    // If one is, addresses whose first byte is 127 are dropped; a host with loopback alone keeps
    // its loopback address.
    for (const Entry& entry : entries)
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&entry.address);
        if (nonLoopbackUp && bytes[0] == 127)
            continue;
        char text[INET_ADDRSTRLEN];
        if (inet_ntop(AF_INET, &entry.address, text, sizeof(text)) != nullptr)
            result.emplace_back(text);
    }
    return result;
}

} // namespace

// Even this host's own name has to resolve first. After that the local interface addresses win
// over the resolver's list, which is the fallback when no interface address is found. Both outputs
// are cleared at the start, so a false answer leaves them empty.
bool ZentuOsGetHostByName(const std::string& name, std::string* hostName, std::vector<std::string>* addresses)
{
    hostName->clear();
    addresses->clear();
    char self[256] = {};
    // The last byte of self is never offered to gethostname, so the name ends in a NUL even if it
    // was cut.
    bool local = name.empty() || (::gethostname(self, sizeof(self) - 1) == 0 && name == self);
    addrinfo* list = nullptr;
    if (!name.empty())
    {
        addrinfo hints = {};
        hints.ai_family = AF_UNSPEC;
        // One socket type is asked for, as the resolver would otherwise list an address once per
        // type.
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_CANONNAME | AI_ADDRCONFIG;
        if (::getaddrinfo(name.c_str(), nullptr, &hints, &list) != 0)
            return false;
    }
    if (local)
    {
        *addresses = LocalInterfaceAddresses();
        if (!addresses->empty())
        {
            if (list != nullptr)
                ::freeaddrinfo(list);
            return true;
        }
    }
    // Reached with an empty name when no interface address was found: nothing was resolved, so
    // there is no list to fall back on.
    if (list == nullptr)
        return false;
    if (list->ai_canonname != nullptr)
        *hostName = list->ai_canonname;
    for (addrinfo* entry = list; entry != nullptr; entry = entry->ai_next)
    {
        char text[INET6_ADDRSTRLEN] = {};
        const void* address;
        if (entry->ai_family == AF_INET)
            address = &reinterpret_cast<sockaddr_in*>(entry->ai_addr)->sin_addr;
        else if (entry->ai_family == AF_INET6)
            address = &reinterpret_cast<sockaddr_in6*>(entry->ai_addr)->sin6_addr;
        else
            continue;
        // An address that cannot be formatted still takes its place, as an empty string.
        if (inet_ntop(entry->ai_family, address, text, sizeof(text)) == nullptr)
            text[0] = 0;
        addresses->emplace_back(text);
    }
    ::freeaddrinfo(list);
    return true;
}

} // namespace zentu::os
