// The portable socket object, its address records, the managed code conversions and the table that hands
// socket handle numbers to managed code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "libzentu/os/ErrorCodes.h"

namespace zentu::os
{

class SocketImpl;

// Called by blocking operations to ask whether the caller was interrupted; no operation calls it.
using SocketInterruptCheck = bool (*)();

// The layer's address family codes.
enum SocketFamilyCode : int32_t
{
    kSocketFamilyUnspecified = 0,
    kSocketFamilyUnix = 1,
    kSocketFamilyIPv4 = 2,
    kSocketFamilyIpx = 3,
    kSocketFamilySna = 4,
    kSocketFamilyDecNet = 5,
    kSocketFamilyAppleTalk = 6,
    kSocketFamilyIPv6 = 7,
    kSocketFamilyIrda = 8,
};

// One end point: family 2 uses port and address (host order), 7 port, address6 and scope id, 1 the path.
struct SocketEndpoint
{
    int32_t family = kSocketFamilyIPv4;
    uint16_t port = 0;
    uint32_t address = 0;
    uint8_t address6[16] = {};
    uint32_t scopeId = 0;
    // Unix path bytes, NUL-terminated; pathLength excludes the NUL (at most 254).
    char path[255] = {};
    uint32_t pathLength = 0;
};

// Owns one POSIX implementation object; every operation forwards to it unchanged. Operations answer
// success, or the failure stored as the socket's last error.
class Socket
{
public:
    explicit Socket(SocketInterruptCheck interruptCheck);
    // Closes the descriptor when it is open.
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // Layer family and type codes (ZentuOsSocketFamilyFromManaged, ZentuOsSocketTypeFromManaged).
    ErrorCode Create(int familyCode, int typeCode, int protocol);
    // Takes over an accepted descriptor (receive side open).
    ErrorCode Adopt(int descriptor);
    ErrorCode Close();
    bool IsClosed() const;
    int GetDescriptor() const;
    ErrorCode GetLastError() const;
    ErrorCode SetBlocking(bool blocking);

    ErrorCode Bind(const SocketEndpoint& endpoint);
    ErrorCode Connect(const SocketEndpoint& endpoint);
    ErrorCode Listen(int backlog);
    // 0 receive, 1 send, 2 both.
    ErrorCode Shutdown(int how);
    // On success `accepted` adopts the new descriptor.
    ErrorCode Accept(Socket* accepted);
    ErrorCode Receive(void* buffer, int32_t length, int32_t flags, int32_t* received);
    ErrorCode Send(const void* buffer, int32_t length, int32_t flags, int32_t* sent);
    ErrorCode SendTo(const void* buffer, int32_t length, int32_t flags, const SocketEndpoint& to, int32_t* sent);
    // `hasSender` is false when no sender address came back; 10047 (with the count kept) when the
    // sender's family has no layer form.
    ErrorCode ReceiveFrom(void* buffer, int32_t length, int32_t flags, int32_t* received, SocketEndpoint* from,
                          bool* hasSender);
    ErrorCode GetLocalAddress(SocketEndpoint* local);

    // Managed option levels and names; `second` receives the linger seconds of name 128.
    ErrorCode GetOption(int level, int name, int32_t* value, int32_t* second);
    ErrorCode SetOption(int level, int name, int32_t value);
    ErrorCode SetOptionLinger(int level, int name, int32_t enabled, int32_t seconds);
    ErrorCode SetOptionBytes(int level, int name, const void* bytes, int32_t length);
    // IPv4 membership: group and interface addresses in network order.
    ErrorCode SetOptionMembership(int level, int name, uint32_t group, uint32_t interfaceAddress);

    int32_t GetFamily() const;
    int32_t GetType() const;
    int32_t GetProtocol() const;

private:
    SocketImpl* m_Impl;
};

// Managed address family -> layer code, -1 when it has none.
int32_t ZentuOsSocketFamilyFromManaged(int32_t managed);
// Layer code -> managed address family, -1 when it has none.
int32_t ZentuOsSocketFamilyToManaged(int32_t code);
// Managed socket type 1..5 -> layer code 0..4, else -1.
int32_t ZentuOsSocketTypeFromManaged(int32_t managed);
bool ZentuOsSocketProtocolSupported(int32_t protocol);

struct SocketPollRequest
{
    Socket* socket;
    int16_t events;
    int16_t returnedEvents;
};

// Polls the sockets (a closed one as descriptor -1 with no events); `ready` gets the number of ready
// sockets. The time-out is in microseconds, negative waits without limit.
ErrorCode ZentuOsSocketPoll(SocketPollRequest* requests, int count, int64_t timeoutMicroseconds, int* ready);

// Name look-up: the local host (empty or this host's name) gives its up interfaces' IPv4 addresses and an
// empty host name when there are any; otherwise getaddrinfo's IPv4 and IPv6 entries and canonical name.
bool ZentuOsGetHostByName(const std::string& name, std::string* hostName, std::vector<std::string>* addresses);

// The first handle is 1; numbers are never reused. The table owns the socket from here on.
uint32_t ZentuOsSocketHandleRegister(Socket* socket);
// The socket with one more reference, or null (0 and unknown numbers).
Socket* ZentuOsSocketHandleAcquire(uint32_t handle);
// Drops one reference; the last one removes the entry and destroys the socket.
void ZentuOsSocketHandleRelease(uint32_t handle);

} // namespace zentu::os
