// The socket internal calls over the OS socket layer and its handle table. Every call acquires the handle
// and releases it on every path, exceptions included.
//
// Rules kept: addresses and host look-ups are answered as plain records and texts (the class library makes its
// managed objects); a receive or send whose offset or count is negative fails with 10014 before reaching the buffer.
#include "libzentu/icalls/mscorlib/System.Net.Sockets/Socket.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "libzentu/os/Socket.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"

namespace zentu::icalls
{
namespace
{

using os::ErrorCode;
using os::Socket;
using os::SocketEndpoint;
using vm::ManagedArray;

// Holds one use of a handle for the length of a call.
class HandleUse
{
public:
    // Acquires before the body runs, then sets the error to 0 or to the invalid handle number.
    // Methods that begin with a HandleUse therefore need not clear the error, and can return at
    // once when it tests false.
    HandleUse(uint32_t handle, int32_t* error) : m_Handle(handle), m_Socket(os::ZentuOsSocketHandleAcquire(handle))
    {
        *error = 0;
        if (m_Socket == nullptr)
            *error = os::kErrorInvalidHandle;
    }
    ~HandleUse()
    {
        // A failed acquire took no use, so there is none to give back.
        if (m_Socket != nullptr)
            os::ZentuOsSocketHandleRelease(m_Handle);
    }
    // Two copies would release the same use twice.
    HandleUse(const HandleUse&) = delete;
    HandleUse& operator=(const HandleUse&) = delete;
    // Does not test for null; callers check the object as a bool first.
    Socket* operator->() const { return m_Socket; }
    Socket* get() const { return m_Socket; }
    explicit operator bool() const { return m_Socket != nullptr; }

private:
    // Kept beside the pointer because the release goes by handle number.
    uint32_t m_Handle;
    Socket* m_Socket;
};

// The address of the first data byte; callers add their offsets to it in bytes and check the range
// themselves.
uint8_t* Bytes(ManagedArray* array) { return static_cast<uint8_t*>(vm::ZentuArrayGetElementAddress(array, 1, 0)); }

// The end point of a managed address buffer; malformed buffers raise SystemException, families other than
// Unix, IPv4 and IPv6 give false (10047).
bool ReadAddressBuffer(ManagedArray* buffer, SocketEndpoint* endpoint)
{
    // The family takes two bytes, so a shorter buffer cannot be read at all. Longer ones are
    // measured again below, once the family is known.
    if (buffer == nullptr || buffer->length <= 1)
        vm::ZentuRaiseException(vm::ZentuExceptionNewSystem());
    const uint8_t* bytes = Bytes(buffer);
    uint64_t length = buffer->length;
    // The family is stored low byte first: 2, 0 gives 2. The port and IPv4 address that follow are
    // high byte first.
    int32_t managedFamily = bytes[0] | bytes[1] << 8;
    int32_t family = os::ZentuOsSocketFamilyFromManaged(managedFamily);
    *endpoint = SocketEndpoint{};
    // The end point was reset just above, so fields the family does not use stay zero.
    endpoint->family = family;
    if (family == os::kSocketFamilyIPv4)
    {
        // Two bytes each for family and port, and four for the address.
        if (length < 8)
            vm::ZentuRaiseException(vm::ZentuExceptionNewSystem());
        // The bytes 0x1F, 0x90 give 0x1F90, which is port 8080.
        endpoint->port = static_cast<uint16_t>(bytes[2] << 8 | bytes[3]);
        // Gives host order: 127, 0, 0, 1 becomes 0x7F000001. The first byte is widened to unsigned
        // before the shift, as 128 or more would otherwise reach the sign bit of an int.
        endpoint->address = static_cast<uint32_t>(bytes[4]) << 24 | bytes[5] << 16 | bytes[6] << 8 | bytes[7];
        return true;
    }
    if (family == os::kSocketFamilyIPv6)
    {
        // Family 2, port 2, flow information 4, address 16 and scope 4 make 28 bytes. The flow
        // information, bytes 4 to 7, is not read.
        if (length < 28)
            vm::ZentuRaiseException(vm::ZentuExceptionNewSystem());
        endpoint->port = static_cast<uint16_t>(bytes[2] << 8 | bytes[3]);
        // The address stays in its byte order, since it is kept as 16 bytes and not as a number.
        std::memcpy(endpoint->address6, bytes + 8, 16);
        // Copied in the machine's own byte order, unlike the port.
        std::memcpy(&endpoint->scopeId, bytes + 24, 4);
        return true;
    }
    if (family == os::kSocketFamilyUnix)
    {
        // Cannot wrap below zero, because lengths of 0 and 1 were refused at the top. A buffer of
        // just the family gives an empty path.
        uint64_t pathLength = length - 2;
        if (pathLength > 254)
            vm::ZentuRaiseException(vm::ZentuExceptionNewSystem());
        std::memcpy(endpoint->path, bytes + 2, pathLength);
        // A path buffer may carry its terminating zero; the path ends there.
        endpoint->pathLength = static_cast<uint32_t>(strnlen(endpoint->path, pathLength));
        return true;
    }
    // An unknown family does not raise; the callers turn this false into the address family error.
    return false;
}

// The way back from an end point to the managed form. IPv4 and Unix are converted; for other
// families, IPv6 included, the answer is false and `parts` holds the managed family alone.
bool ToParts(const SocketEndpoint& endpoint, SocketAddressParts* parts)
{
    *parts = SocketAddressParts{};
    parts->managedFamily = os::ZentuOsSocketFamilyToManaged(endpoint.family);
    if (endpoint.family == os::kSocketFamilyIPv4)
    {
        parts->port = endpoint.port;
        parts->address = endpoint.address;
        return true;
    }
    if (endpoint.family == os::kSocketFamilyUnix)
    {
        parts->pathLength = endpoint.pathLength;
        // The path is counted by pathLength; the bytes after it stay zero from the reset above.
        std::memcpy(parts->path, endpoint.path, endpoint.pathLength);
        return true;
    }
    return false;
}

// The range rule of receive and send: false (no error) when the range leaves the array.
bool RangeInside(ManagedArray* buffer, int32_t offset, int32_t count, int32_t* error)
{
    // Sets the error for a null array or a negative number. A range that is merely too long leaves
    // the 0 set by HandleUse, so the caller returns 0 without an error.
    if (buffer == nullptr || offset < 0 || count < 0)
    {
        *error = os::kWsaFault;
        return false;
    }
    return static_cast<uint64_t>(offset) + static_cast<uint64_t>(count) <= buffer->length;
}

} // namespace

uint32_t SocketCalls::Create(int32_t family, int32_t type, int32_t protocol, int32_t* error)
{
    *error = 0;
    // Values outside -1 to 28 never reach the lookup; they become -1, which the next test treats
    // like a family the lookup refuses.
    int32_t familyCode = family >= -1 && family <= 28 ? os::ZentuOsSocketFamilyFromManaged(family) : -1;
    if (familyCode < 0)
    {
        *error = os::kWsaAddressFamilyNotSupported;
        return 0;
    }
    // Family, type and protocol are checked in this order and the first one refused gives the
    // error. Nothing has been allocated yet, so these returns have nothing to free.
    int32_t typeCode = os::ZentuOsSocketTypeFromManaged(type);
    if (typeCode < 0)
    {
        *error = os::kWsaSocketNotSupported;
        return 0;
    }
    if (!os::ZentuOsSocketProtocolSupported(protocol))
    {
        *error = os::kWsaProtocolNotSupported;
        return 0;
    }
    auto* socket = new Socket(nullptr);
    // Until it is registered no handle names the socket, so a failure must delete it here.
    if (ErrorCode code = socket->Create(familyCode, typeCode, protocol); code != os::kErrorSuccess)
    {
        *error = code;
        delete socket;
        return 0;
    }
    return os::ZentuOsSocketHandleRegister(socket);
}

uint32_t SocketCalls::Accept(uint32_t handle, int32_t* error)
{
    HandleUse socket(handle, error);
    if (!socket)
        return 0;
    // The new connection gets a socket and handle of its own; the listening handle is only held
    // for the call and stays open.
    auto* accepted = new Socket(nullptr);
    if (ErrorCode code = socket->Accept(accepted); code != os::kErrorSuccess)
    {
        *error = code;
        delete accepted;
        return 0;
    }
    return os::ZentuOsSocketHandleRegister(accepted);
}

void SocketCalls::Bind(uint32_t handle, ManagedArray* address, int32_t* error)
{
    HandleUse socket(handle, error);
    // A bad handle returns before the address is looked at, so a malformed buffer raises only when
    // the handle is good.
    if (!socket)
        return;
    SocketEndpoint endpoint;
    if (!ReadAddressBuffer(address, &endpoint))
    {
        *error = os::kWsaAddressFamilyNotSupported;
        return;
    }
    *error = socket->Bind(endpoint);
}

void SocketCalls::Connect(uint32_t handle, ManagedArray* address, int32_t* error)
{
    HandleUse socket(handle, error);
    if (!socket)
        return;
    SocketEndpoint endpoint;
    // May raise with the handle in use; the destructor of `socket` then gives the use back.
    if (!ReadAddressBuffer(address, &endpoint))
    {
        *error = os::kWsaAddressFamilyNotSupported;
        return;
    }
    *error = socket->Connect(endpoint);
}

void SocketCalls::Listen(uint32_t handle, int32_t backlog, int32_t* error)
{
    HandleUse socket(handle, error);
    // With a bad handle the error set by HandleUse stands.
    if (socket)
        *error = socket->Listen(backlog);
}

void SocketCalls::Blocking(uint32_t handle, bool block, int32_t* error)
{
    HandleUse socket(handle, error);
    if (socket)
        *error = socket->SetBlocking(block);
}

void SocketCalls::Close(uint32_t handle, int32_t* error)
{
    *error = 0;
    if (handle == 0)
        return;
    // HandleUse does not fit here, because closing gives back two uses. The registration holds one
    // and this lookup a second; both are released below, whatever the close returned, and its
    // error is kept.
    Socket* socket = os::ZentuOsSocketHandleAcquire(handle);
    if (socket == nullptr)
    {
        *error = os::kErrorInvalidHandle;
        return;
    }
    *error = socket->Close();
    // The lookup's use and the registration.
    os::ZentuOsSocketHandleRelease(handle);
    os::ZentuOsSocketHandleRelease(handle);
}

void SocketCalls::Shutdown(uint32_t handle, int32_t how, int32_t* error)
{
    HandleUse socket(handle, error);
    if (socket)
        *error = socket->Shutdown(how);
}

bool SocketCalls::LocalAddress(uint32_t handle, SocketAddressParts* parts, int32_t* error)
{
    HandleUse socket(handle, error);
    if (!socket)
        return false;
    SocketEndpoint endpoint;
    // `parts` is not touched when the address cannot be read.
    if (ErrorCode code = socket->GetLocalAddress(&endpoint); code != os::kErrorSuccess)
    {
        *error = code;
        return false;
    }
    if (!ToParts(endpoint, parts))
    {
        *error = os::kWsaAddressFamilyNotSupported;
        return false;
    }
    return true;
}

int32_t SocketCalls::Receive(uint32_t handle, ManagedArray* buffer, int32_t offset, int32_t count, int32_t flags,
                             int32_t* error)
{
    HandleUse socket(handle, error);
    // The handle is tested first, so the range check cannot replace its error.
    if (!socket || !RangeInside(buffer, offset, count, error))
        return 0;
    // Starts at 0, so a failure that leaves it alone returns 0.
    int32_t received = 0;
    *error = socket->Receive(Bytes(buffer) + offset, count, flags, &received);
    return received;
}

int32_t SocketCalls::Send(uint32_t handle, ManagedArray* buffer, int32_t offset, int32_t count, int32_t flags,
                          int32_t* error)
{
    HandleUse socket(handle, error);
    if (!socket || !RangeInside(buffer, offset, count, error))
        return 0;
    // Returned as the layer reports it. A socket may take fewer bytes than asked, so the caller
    // compares this with its count.
    int32_t sent = 0;
    *error = socket->Send(Bytes(buffer) + offset, count, flags, &sent);
    return sent;
}

int32_t SocketCalls::SendTo(uint32_t handle, ManagedArray* buffer, int32_t offset, int32_t count, int32_t flags,
                            ManagedArray* address, int32_t* error)
{
    HandleUse socket(handle, error);
    // The range goes before the address: a bad range returns 0 here even if the address buffer is
    // malformed and would raise.
    if (!socket || !RangeInside(buffer, offset, count, error))
        return 0;
    SocketEndpoint endpoint;
    if (!ReadAddressBuffer(address, &endpoint))
    {
        *error = os::kWsaAddressFamilyNotSupported;
        return 0;
    }
    int32_t sent = 0;
    *error = socket->SendTo(Bytes(buffer) + offset, count, flags, endpoint, &sent);
    return sent;
}

int32_t SocketCalls::ReceiveFrom(uint32_t handle, ManagedArray* buffer, int32_t offset, int32_t count, int32_t flags,
                                 SocketAddressParts* sender, bool* hasSender, int32_t* error)
{
    *hasSender = false;
    // `hasSender` was cleared before this line so that it is defined on the early returns too.
    HandleUse socket(handle, error);
    if (!socket || !RangeInside(buffer, offset, count, error))
        return 0;
    int32_t received = 0;
    SocketEndpoint from;
    bool fromKnown = false;
    *error = socket->ReceiveFrom(Bytes(buffer) + offset, count, flags, &received, &from, &fromKnown);
    // The sender is converted only when the receive succeeded and an address came with it;
    // otherwise `sender` is not written.
    if (*error == os::kErrorSuccess && fromKnown)
    {
        // A sender with no managed form sets the error, yet the count of bytes already received is
        // still returned.
        if (ToParts(from, sender))
            *hasSender = true;
        else
            *error = os::kWsaAddressFamilyNotSupported;
    }
    return received;
}

void SocketCalls::GetOption(uint32_t handle, int32_t level, int32_t name, int32_t* value, int32_t* seconds,
                            int32_t* error)
{
    *value = 0;
    *seconds = 0;
    // Both results were zeroed first, so a bad handle leaves them at 0.
    HandleUse socket(handle, error);
    if (socket)
        *error = socket->GetOption(level, name, value, seconds);
}

void SocketCalls::SetOption(uint32_t handle, int32_t level, int32_t name, int32_t value, int32_t* error)
{
    HandleUse socket(handle, error);
    if (socket)
        *error = socket->SetOption(level, name, value);
}

void SocketCalls::SetOptionLinger(uint32_t handle, int32_t level, int32_t name, bool enabled, int32_t seconds,
                                  int32_t* error)
{
    HandleUse socket(handle, error);
    if (socket)
        *error = socket->SetOptionLinger(level, name, enabled ? 1 : 0, seconds);
}

void SocketCalls::SetOptionBytes(uint32_t handle, int32_t level, int32_t name, ManagedArray* bytes, int32_t* error)
{
    HandleUse socket(handle, error);
    if (!socket)
        return;
    // Null is refused because its length is read below; an empty array passes with length 0.
    if (bytes == nullptr)
    {
        *error = os::kWsaInvalidArgument;
        return;
    }
    *error = socket->SetOptionBytes(level, name, Bytes(bytes), static_cast<int32_t>(bytes->length));
}

bool SocketCalls::Poll(uint32_t handle, int32_t mode, int32_t timeoutMicroseconds, int32_t* error)
{
    HandleUse socket(handle, error);
    if (!socket)
        return false;
    static constexpr int16_t kEvents[] = {0x001 /* POLLIN */, 0x004 /* POLLOUT */, 0x008 /* POLLERR */};
    // The mode is the index into the three events, so it must be checked before the request is
    // built.
    if (mode < 0 || mode > 2)
    {
        *error = os::kWsaFault;
        return false;
    }
    os::SocketPollRequest request = {socket.get(), kEvents[mode], 0};
    int ready = 0;
    *error = os::ZentuOsSocketPoll(&request, 1, timeoutMicroseconds, &ready);
    // True for whatever event came back, not just the one asked for. A time-out leaves no socket
    // ready and gives false with no error.
    return *error == 0 && ready != 0 && request.returnedEvents != 0;
}

bool SocketCalls::GetHostByName(vm::ManagedString* name, std::string* hostName, std::vector<std::string>* addresses)
{
    // A null name is looked up as an empty text, and the result of the lookup decides.
    std::string text = name != nullptr ? utils::ZentuUtf16ToUtf8(name->chars, name->length) : std::string();
    return os::ZentuOsGetHostByName(text, hostName, addresses);
}

vm::ManagedString* SocketCalls::ErrorText(int32_t code)
{
    const char* text = os::ZentuOsErrorText(code);
    // A text whose first character is zero marks a code the table does not know.
    if (text[0] != 0)
        return vm::ZentuStringNewFromCString(text);
    // The fixed text has 69 characters, a number up to 11 with its sign, and the end one: 81 bytes
    // at most.
    char fallback[96];
    std::snprintf(fallback, sizeof(fallback), "Win32 Error message: %d (message string not found in the message table)",
                  code);
    return vm::ZentuStringNewFromCString(fallback);
}

} // namespace zentu::icalls
