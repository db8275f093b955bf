// System.Net: socket addresses, IPv4 addresses and end points, and Socket over the runtime's socket calls;
// every failure the calls report raises SocketException with the error's text.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "mscorlib.Net.gen.h"
#include "libzentu/icalls/mscorlib/System.Net.Sockets/Socket.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"
#include "scripts/corlib/StreamSupport.h"

using zentu::icalls::SocketAddressParts;
using zentu::icalls::SocketCalls;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using namespace zentu::corlib;
using Sock = System_Net_Sockets_Socket_t;

namespace
{

// Goes through the exception's own constructor, which looks the text up from the number, so a
// caller supplies the number alone. It never returns, so code after a call to it can rely on the
// failing case being gone.
[[noreturn]] void RaiseSocket(int32_t error)
{
    zentu::vm::ZentuRaiseException(
        reinterpret_cast<ManagedObject*>(New_System_Net_Sockets_SocketException_Int32(error)));
}

// Zero means success. Callers set their error variable to 0 before the runtime call, so a call
// that reports nothing passes here, and they read results or update fields only after this
// returns.
void Check(int32_t error)
{
    if (error != 0)
        RaiseSocket(error);
}

// The methods that use the handle run this first, because Close sets the handle field to 0. It
// also fixes which error wins: a disposed socket with a null argument raises
// ObjectDisposedException, not the argument error.
void CheckOpen(Sock* self)
{
    if (self->disposed)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System", "ObjectDisposedException", "Cannot access a disposed object."));
}

// Turns an end point into the raw bytes that Bind, Connect and SendTo hand to the runtime. The
// parameter name is passed in so that the null exception names the caller's own argument.
ManagedArray* AddressBytes(System_Net_EndPoint_t* endpoint, const char* parameter)
{
    if (endpoint == nullptr)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull(parameter));
    // The virtual call picks the derived class's Serialize. The base EndPoint version raises
    // NotSupported, so a class that doesn't override it can't be used as an address.
    System_Net_SocketAddress_t* address = CallVirtual_System_Net_EndPoint_Serialize(endpoint);
    // An override may hand back null, so the result goes through NotNull before its data is read.
    return zentu::gen::NotNull(address)->data;
}

// The managed address of parts the calls gave back: IPv4 as 8 bytes, Unix as family, path, zero.
System_Net_SocketAddress_t* AddressOf(const SocketAddressParts& parts)
{
    // Family 1 is the Unix form, whose length depends on the path. Every other family takes the
    // fixed 8-byte form below.
    if (parts.managedFamily == 1)
    {
        int32_t n = static_cast<int32_t>(parts.pathLength);
        // The size is two family bytes, the path and one ending byte, so a path of 5 bytes gives
        // an array of 8.
        System_Net_SocketAddress_t* address =
            New_System_Net_SocketAddress_System_Net_Sockets_AddressFamily_Int32(1, n + 3);
        // The path starts at index 2 because the constructor has already written the family into
        // bytes 0 and 1. The copy stops one byte before the end of the array.
        std::memcpy(Bytes(address->data) + 2, parts.path, static_cast<size_t>(n));
        return address;
    }
    System_Net_SocketAddress_t* address =
        New_System_Net_SocketAddress_System_Net_Sockets_AddressFamily_Int32(parts.managedFamily, 8);
    // Bytes 2 to 7 are filled here, on top of the family the constructor stored. Create reads the
    // same positions back, so the two must change together.
    uint8_t* b = Bytes(address->data);
    // The port goes high byte first, unlike the family, which is low byte first. Port 8080 is
    // 0x1f90 and becomes 0x1f, 0x90.
    b[2] = static_cast<uint8_t>(parts.port >> 8);
    b[3] = static_cast<uint8_t>(parts.port);
    // The address also goes high byte first, so 0x0a000001 is written as 10, 0, 0, 1, the order in
    // which it is read aloud.
    b[4] = static_cast<uint8_t>(parts.address >> 24);
    b[5] = static_cast<uint8_t>(parts.address >> 16);
    b[6] = static_cast<uint8_t>(parts.address >> 8);
    b[7] = static_cast<uint8_t>(parts.address);
    return address;
}

// Builds the managed end point for a local address, a sender or a serialized address. Callers get
// null for a family other than 2, so a null result means an address with no class here, not a
// failed call.
System_Net_EndPoint_t* EndPointOf(const SocketAddressParts& parts)
{
    // Only IPv4 end points have a managed class here.
    if (parts.managedFamily != 2)
        return nullptr;
    // m_Address holds the network-order bytes as a little-endian number.
    uint32_t a = parts.address;
    int64_t value =
        static_cast<int64_t>((a >> 24) | ((a >> 8) & 0xff00) | ((a << 8) & 0xff0000) | ((a << 24) & 0xff000000u));
    return New_System_Net_IPEndPoint_System_Net_IPAddress_Int32(New_System_Net_IPAddress_Int64(value), parts.port);
}

} // namespace

// SocketException: the error number and its text.
void System_Net_Sockets_SocketException_ctor_Int32(System_Net_Sockets_SocketException_t* self, int32_t errorCode_,
                                                   const ZentuMethod*)
{
    // The number is kept beside the text because ErrorCode returns it, and callers can test it
    // without parsing the message.
    self->native_error = errorCode_;
    self->message = SocketCalls::ErrorText(errorCode_);
}

int32_t System_Net_Sockets_SocketException_get_ErrorCode(System_Net_Sockets_SocketException_t* self, const ZentuMethod*)
{
    return self->native_error;
}

void System_Net_Sockets_LingerOption_ctor_Boolean_Int32(System_Net_Sockets_LingerOption_t* self, bool enable_,
                                                        int32_t seconds_, const ZentuMethod*)
{
    self->enabled = enable_;
    self->seconds = seconds_;
}
bool System_Net_Sockets_LingerOption_get_Enabled(System_Net_Sockets_LingerOption_t* self, const ZentuMethod*)
{
    return self->enabled;
}
int32_t System_Net_Sockets_LingerOption_get_LingerTime(System_Net_Sockets_LingerOption_t* self, const ZentuMethod*)
{
    return self->seconds;
}

// SocketAddress, EndPoint, IPAddress, IPEndPoint.
void System_Net_SocketAddress_ctor_System_Net_Sockets_AddressFamily_Int32(System_Net_SocketAddress_t* self,
                                                                          int32_t family_, int32_t size_,
                                                                          const ZentuMethod*)
{
    // The family takes two bytes, so a smaller array couldn't hold it and the two writes below
    // would run past its end.
    if (size_ < 2)
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionFromNameMessage(nullptr, "System", "ArgumentOutOfRangeException", "size"));
    self->data = NewByteArray(size_);
    // Low byte first: family 2 is stored as 2, 0. Family puts the bytes back together in the same
    // order.
    Bytes(self->data)[0] = static_cast<uint8_t>(family_);
    Bytes(self->data)[1] = static_cast<uint8_t>(family_ >> 8);
}
int32_t System_Net_SocketAddress_get_Family(System_Net_SocketAddress_t* self, const ZentuMethod*)
{
    // The cast to 16 bits restores the sign, so a family of -1, stored as 0xff, 0xff, reads back
    // as -1 and not as 65535.
    return static_cast<int16_t>(Bytes(self->data)[0] | Bytes(self->data)[1] << 8);
}
int32_t System_Net_SocketAddress_get_Size(System_Net_SocketAddress_t* self, const ZentuMethod*)
{
    // The size is the whole array, with the two family bytes counted in.
    return static_cast<int32_t>(self->data->length);
}

void System_Net_EndPoint_ctor(System_Net_EndPoint_t*, const ZentuMethod*) {}
System_Net_SocketAddress_t* System_Net_EndPoint_Serialize(System_Net_EndPoint_t*, const ZentuMethod*)
{
    // The base class has no address to write. AddressBytes reaches this through the virtual call
    // when a derived class leaves Serialize out.
    RaiseNotSupported("This method must be implemented by the class that derives from EndPoint.");
}
System_Net_EndPoint_t* System_Net_EndPoint_Create_System_Net_SocketAddress(System_Net_EndPoint_t*,
                                                                           System_Net_SocketAddress_t*,
                                                                           const ZentuMethod*)
{
    RaiseNotSupported("This method must be implemented by the class that derives from EndPoint.");
}

void System_Net_IPAddress_ctor_Int64(System_Net_IPAddress_t* self, int64_t newAddress_, const ZentuMethod*)
{
    if (newAddress_ < 0 || newAddress_ > 0xffffffffll)
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionFromNameMessage(nullptr, "System", "ArgumentOutOfRangeException", "newAddress"));
    self->m_Address = newAddress_;
}
int64_t System_Net_IPAddress_get_Address(System_Net_IPAddress_t* self, const ZentuMethod*) { return self->m_Address; }

// Reads the four parts from left to right and raises a format error for anything else: missing
// parts, a part above 255, or characters left over at the end. Spaces and shorter forms such as
// "10.1" are refused too.
System_Net_IPAddress_t* System_Net_IPAddress_Parse_String(ManagedString* ipString_, const ZentuMethod*)
{
    if (ipString_ == nullptr)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("ipString"));
    // Dotted decimal: four parts of 0-255.
    int64_t value = 0;
    // Doubles as the success flag: it reaches 4 only when no part broke out of the loop.
    int part = 0;
    int32_t i = 0;
    const int32_t n = ipString_->length;
    for (; part < 4; ++part)
    {
        int32_t digits = 0;
        int32_t number = 0;
        // Stops after three digits, so number can't go above 999 and can't overflow. In "1234" the
        // 4 is left unread, and the dot test below then fails on it. Leading zeros stay decimal,
        // so "010" is 10.
        while (i < n && ipString_->chars[i] >= u'0' && ipString_->chars[i] <= u'9' && digits < 3)
        {
            number = number * 10 + (ipString_->chars[i] - u'0');
            ++digits;
            ++i;
        }
        // No digits covers an empty string, a doubled dot and a dot at the end, as in "1..2.3" and
        // "1.2.3.".
        if (digits == 0 || number > 255)
            break;
        value |= static_cast<int64_t>(number) << (8 * part);
        // A dot is needed after the first three parts only. After the fourth, the test on i below
        // demands the end of the string.
        if (part < 3)
        {
            if (i >= n || ipString_->chars[i] != u'.')
                break;
            ++i;
        }
    }
    if (part != 4 || i != n)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewFormat("An invalid IP address was specified."));
    return New_System_Net_IPAddress_Int64(value);
}

ManagedString* System_Net_IPAddress_ToString(System_Net_IPAddress_t* self, const ZentuMethod*)
{
    uint64_t a = static_cast<uint64_t>(self->m_Address);
    char text[16];
    std::snprintf(text, sizeof(text), "%u.%u.%u.%u", static_cast<unsigned>(a & 0xff),
                  static_cast<unsigned>((a >> 8) & 0xff), static_cast<unsigned>((a >> 16) & 0xff),
                  static_cast<unsigned>((a >> 24) & 0xff));
    return zentu::vm::ZentuStringNewFromCString(text);
}

void System_Net_IPEndPoint_ctor_System_Net_IPAddress_Int32(System_Net_IPEndPoint_t* self,
                                                           System_Net_IPAddress_t* address_, int32_t port_,
                                                           const ZentuMethod*)
{
    // Serialize and ToString read the address without a check of their own, so they depend on this
    // one.
    if (address_ == nullptr)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("address"));
    // The range lets Serialize narrow the port to 16 bits without losing part of it. Port 0 is
    // accepted.
    if (port_ < 0 || port_ > 65535)
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionFromNameMessage(nullptr, "System", "ArgumentOutOfRangeException", "port"));
    self->address = address_;
    self->port = port_;
}
System_Net_IPAddress_t* System_Net_IPEndPoint_get_Address(System_Net_IPEndPoint_t* self, const ZentuMethod*)
{
    return self->address;
}
int32_t System_Net_IPEndPoint_get_Port(System_Net_IPEndPoint_t* self, const ZentuMethod*) { return self->port; }

// Overrides the base method, so AddressBytes gets IPv4 bytes from an IPEndPoint. It fills the same
// parts structure the runtime calls use and leaves the byte layout to AddressOf.
System_Net_SocketAddress_t* System_Net_IPEndPoint_Serialize(System_Net_IPEndPoint_t* self, const ZentuMethod*)
{
    SocketAddressParts parts = {};
    parts.managedFamily = 2;
    parts.port = static_cast<uint16_t>(self->port);
    uint64_t a = static_cast<uint64_t>(self->address->m_Address);
    parts.address = static_cast<uint32_t>((a & 0xff) << 24 | ((a >> 8) & 0xff) << 16 | ((a >> 16) & 0xff) << 8 |
                                          ((a >> 24) & 0xff));
    return AddressOf(parts);
}

// The reverse of Serialize. The end point it is called on plays no part; the result comes from the
// bytes alone.
System_Net_EndPoint_t* System_Net_IPEndPoint_Create_System_Net_SocketAddress(System_Net_IPEndPoint_t*,
                                                                             System_Net_SocketAddress_t* socketAddress_,
                                                                             const ZentuMethod*)
{
    ManagedArray* data = zentu::gen::NotNull(socketAddress_)->data;
    const uint8_t* b = Bytes(data);
    // The length is tested first, so the reads up to b[7] stay inside the array. Longer arrays
    // pass, and the bytes after the eighth are ignored.
    if (data->length < 8 || (b[0] | b[1] << 8) != 2)
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewArgument("socketAddress", "The address is not an IPv4 address."));
    SocketAddressParts parts = {};
    parts.managedFamily = 2;
    // High byte first, to match AddressOf: 0x1f, 0x90 gives 8080.
    parts.port = static_cast<uint16_t>(b[2] << 8 | b[3]);
    // The first byte is widened to unsigned before the shift. As a plain int, a value of 128 or
    // more moved up by 24 would run into the sign bit.
    parts.address = static_cast<uint32_t>(b[4]) << 24 | b[5] << 16 | b[6] << 8 | b[7];
    return EndPointOf(parts);
}

ManagedString* System_Net_IPEndPoint_ToString(System_Net_IPEndPoint_t* self, const ZentuMethod*)
{
    std::string text = zentu::utils::ZentuUtf16ToUtf8(System_Net_IPAddress_ToString(self->address, nullptr)->chars) +
                       ":" + std::to_string(self->port);
    return zentu::vm::ZentuStringNewFromCString(text.c_str());
}

ManagedArray* System_Net_Dns_GetHostAddressTexts_String(ManagedString* hostNameOrAddress_, const ZentuMethod*)
{
    if (hostNameOrAddress_ == nullptr)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("hostNameOrAddress"));
    std::string hostName;
    std::vector<std::string> texts;
    // The lookup returns only true or false, with no error number, so every failure raises the
    // same fixed one.
    if (!SocketCalls::GetHostByName(hostNameOrAddress_, &hostName, &texts))
        RaiseSocket(11001);
    // The array is made to the exact number of texts, so a lookup that succeeds with no addresses
    // returns an empty array, not null.
    ManagedArray* addresses = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_String), static_cast<int32_t>(texts.size()));
    // Fills the array in the order the lookup gave the addresses.
    for (size_t i = 0; i < texts.size(); ++i)
        *static_cast<ManagedString**>(
            zentu::vm::ZentuArrayGetElementAddress(addresses, sizeof(void*), static_cast<int32_t>(i))) =
            zentu::vm::ZentuStringNewFromCString(texts[i].c_str());
    return addresses;
}

// Socket.
void System_Net_Sockets_Socket_ctor_System_Net_Sockets_AddressFamily_System_Net_Sockets_SocketType_System_Net_Sockets_ProtocolType(
    Sock* self, int32_t addressFamily_, int32_t socketType_, int32_t protocolType_, const ZentuMethod*)
{
    int32_t error = 0;
    uint32_t handle = SocketCalls::Create(addressFamily_, socketType_, protocolType_, &error);
    // Must come before the handle is stored, so that a failed creation raises and leaves the
    // fields unset.
    Check(error);
    self->socket = handle;
    // The three kinds are kept because their getters answer from these fields, and Accept copies
    // them to the sockets it makes.
    self->address_family = addressFamily_;
    self->socket_type = socketType_;
    self->protocol_type = protocolType_;
    self->blocking = true;
}

int32_t System_Net_Sockets_Socket_get_AddressFamily(Sock* self, const ZentuMethod*) { return self->address_family; }
int32_t System_Net_Sockets_Socket_get_SocketType(Sock* self, const ZentuMethod*) { return self->socket_type; }
int32_t System_Net_Sockets_Socket_get_ProtocolType(Sock* self, const ZentuMethod*) { return self->protocol_type; }
bool System_Net_Sockets_Socket_get_Blocking(Sock* self, const ZentuMethod*) { return self->blocking; }
// Reports what Connect, Accept and Close last recorded. It doesn't ask the runtime, so a
// connection the other side has dropped can still read as true.
bool System_Net_Sockets_Socket_get_Connected(Sock* self, const ZentuMethod*) { return self->connected; }

void System_Net_Sockets_Socket_set_Blocking_Boolean(Sock* self, bool value_, const ZentuMethod*)
{
    CheckOpen(self);
    int32_t error = 0;
    SocketCalls::Blocking(self->socket, value_, &error);
    Check(error);
    // Set after the check, so when the call fails the getter still gives the earlier mode.
    self->blocking = value_;
}

System_Net_EndPoint_t* System_Net_Sockets_Socket_get_LocalEndPoint(Sock* self, const ZentuMethod*)
{
    CheckOpen(self);
    int32_t error = 0;
    SocketAddressParts parts = {};
    // Here the call's own result decides whether it failed, and the error number only says why.
    if (!SocketCalls::LocalAddress(self->socket, &parts, &error))
        RaiseSocket(error);
    // Null for a socket whose local address isn't IPv4.
    return EndPointOf(parts);
}

void System_Net_Sockets_Socket_Bind_System_Net_EndPoint(Sock* self, System_Net_EndPoint_t* localEP_, const ZentuMethod*)
{
    CheckOpen(self);
    // Runs the end point's Serialize, so a null or unsupported end point raises before the runtime
    // is called.
    ManagedArray* bytes = AddressBytes(localEP_, "localEP");
    int32_t error = 0;
    SocketCalls::Bind(self->socket, bytes, &error);
    Check(error);
}

void System_Net_Sockets_Socket_Connect_System_Net_EndPoint(Sock* self, System_Net_EndPoint_t* remoteEP_,
                                                           const ZentuMethod*)
{
    CheckOpen(self);
    ManagedArray* bytes = AddressBytes(remoteEP_, "remoteEP");
    int32_t error = 0;
    SocketCalls::Connect(self->socket, bytes, &error);
    Check(error);
    // Reached only when the call succeeded. A failed Connect raises above and leaves the flag as
    // it was.
    self->connected = true;
}

void System_Net_Sockets_Socket_Listen_Int32(Sock* self, int32_t backlog_, const ZentuMethod*)
{
    CheckOpen(self);
    int32_t error = 0;
    SocketCalls::Listen(self->socket, backlog_, &error);
    Check(error);
}

// Returns a new Socket for the accepted connection, while this one keeps its own handle and can
// accept again.
Sock* System_Net_Sockets_Socket_Accept(Sock* self, const ZentuMethod*)
{
    CheckOpen(self);
    int32_t error = 0;
    uint32_t handle = SocketCalls::Accept(self->socket, &error);
    // Checked before the object is made, so a failed accept leaves no Socket holding a bad handle.
    Check(error);
    // Allocated without running the constructor, which would create a second runtime socket. Any
    // field the constructor sets must therefore be set by hand below as well.
    auto* accepted = reinterpret_cast<Sock*>(
        zentu::vm::ZentuObjectNew(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Net_Sockets_Socket)));
    accepted->socket = handle;
    accepted->address_family = self->address_family;
    accepted->socket_type = self->socket_type;
    accepted->protocol_type = self->protocol_type;
    accepted->blocking = true;
    // Set here because an accepted socket never goes through Connect, the other place that sets
    // it.
    accepted->connected = true;
    return accepted;
}

namespace
{

// Keeps the runtime calls inside the buffer; Send, Receive, SendTo and ReceiveFrom run it before
// passing the array on.
void CheckRange(ManagedArray* buffer, int32_t offset, int32_t size)
{
    if (buffer == nullptr)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("buffer"));
    // An offset equal to the length is accepted, but then only a size of 0 passes the next test.
    // The sign is tested first, because a negative offset would become huge once unsigned.
    if (offset < 0 || static_cast<uint64_t>(offset) > buffer->length)
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionFromNameMessage(nullptr, "System", "ArgumentOutOfRangeException", "offset"));
    // The sum is made in 64 bits, so two large values can't wrap round to a small one. With a
    // buffer of 10 and an offset of 8, a size of 2 passes and a size of 3 raises.
    if (size < 0 || static_cast<uint64_t>(offset) + static_cast<uint64_t>(size) > buffer->length)
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionFromNameMessage(nullptr, "System", "ArgumentOutOfRangeException", "size"));
}

} // namespace

int32_t System_Net_Sockets_Socket_Send_ByteArray_Int32_Int32_System_Net_Sockets_SocketFlags(
    Sock* self, ManagedArray* buffer_, int32_t offset_, int32_t size_, int32_t socketFlags_, const ZentuMethod*)
{
    CheckOpen(self);
    CheckRange(buffer_, offset_, size_);
    int32_t error = 0;
    int32_t n = SocketCalls::Send(self->socket, buffer_, offset_, size_, socketFlags_, &error);
    Check(error);
    // The count the call reports, which for a socket can be less than the size asked for.
    return n;
}

int32_t System_Net_Sockets_Socket_Receive_ByteArray_Int32_Int32_System_Net_Sockets_SocketFlags(
    Sock* self, ManagedArray* buffer_, int32_t offset_, int32_t size_, int32_t socketFlags_, const ZentuMethod*)
{
    CheckOpen(self);
    CheckRange(buffer_, offset_, size_);
    int32_t error = 0;
    int32_t n = SocketCalls::Receive(self->socket, buffer_, offset_, size_, socketFlags_, &error);
    Check(error);
    // How many bytes were received, counted from the offset. The rest of the range isn't part of
    // the result.
    return n;
}

int32_t System_Net_Sockets_Socket_SendTo_ByteArray_Int32_Int32_System_Net_Sockets_SocketFlags_System_Net_EndPoint(
    Sock* self, ManagedArray* buffer_, int32_t offset_, int32_t size_, int32_t socketFlags_,
    System_Net_EndPoint_t* remoteEP_, const ZentuMethod*)
{
    CheckOpen(self);
    CheckRange(buffer_, offset_, size_);
    // The end point is serialized again on every send, so a caller that sends often to one address
    // repeats that work.
    ManagedArray* bytes = AddressBytes(remoteEP_, "remoteEP");
    int32_t error = 0;
    int32_t n = SocketCalls::SendTo(self->socket, buffer_, offset_, size_, socketFlags_, bytes, &error);
    Check(error);
    return n;
}

int32_t
System_Net_Sockets_Socket_ReceiveFrom_ByteArray_Int32_Int32_System_Net_Sockets_SocketFlags_System_Net_EndPointRef(
    Sock* self, ManagedArray* buffer_, int32_t offset_, int32_t size_, int32_t socketFlags_,
    System_Net_EndPoint_t** remoteEP_, const ZentuMethod*)
{
    CheckOpen(self);
    CheckRange(buffer_, offset_, size_);
    // The caller must pass a real end point although its value isn't read; it is only replaced.
    if (remoteEP_ == nullptr || *remoteEP_ == nullptr)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("remoteEP"));
    int32_t error = 0;
    SocketAddressParts sender = {};
    bool hasSender = false;
    int32_t n =
        SocketCalls::ReceiveFrom(self->socket, buffer_, offset_, size_, socketFlags_, &sender, &hasSender, &error);
    // Raises before the reference is touched, so after a failure the caller still has the end
    // point it passed in.
    Check(error);
    // Without a sender from the call, the caller's end point stays as it was.
    if (hasSender)
        *remoteEP_ = EndPointOf(sender);
    return n;
}

bool System_Net_Sockets_Socket_Poll_Int32_System_Net_Sockets_SelectMode(Sock* self, int32_t microSeconds_,
                                                                        int32_t mode_, const ZentuMethod*)
{
    CheckOpen(self);
    int32_t error = 0;
    // The call takes the mode before the time, the other way round from this method's parameters.
    bool ready = SocketCalls::Poll(self->socket, mode_, microSeconds_, &error);
    Check(error);
    // False with no error means the socket wasn't ready; a real failure has already raised.
    return ready;
}

void System_Net_Sockets_Socket_Shutdown_System_Net_Sockets_SocketShutdown(Sock* self, int32_t how_, const ZentuMethod*)
{
    CheckOpen(self);
    int32_t error = 0;
    SocketCalls::Shutdown(self->socket, how_, &error);
    Check(error);
}

void System_Net_Sockets_Socket_SetSocketOption_System_Net_Sockets_SocketOptionLevel_System_Net_Sockets_SocketOptionName_Int32(
    Sock* self, int32_t optionLevel_, int32_t optionName_, int32_t optionValue_, const ZentuMethod*)
{
    CheckOpen(self);
    int32_t error = 0;
    SocketCalls::SetOption(self->socket, optionLevel_, optionName_, optionValue_, &error);
    Check(error);
}

void System_Net_Sockets_Socket_SetSocketOption_System_Net_Sockets_SocketOptionLevel_System_Net_Sockets_SocketOptionName_Boolean(
    Sock* self, int32_t optionLevel_, int32_t optionName_, bool optionValue_, const ZentuMethod* method)
{
    // Passes the flag on as 1 or 0. The Int32 form makes the open check and raises any error.
    System_Net_Sockets_Socket_SetSocketOption_System_Net_Sockets_SocketOptionLevel_System_Net_Sockets_SocketOptionName_Int32(
        self, optionLevel_, optionName_, optionValue_ ? 1 : 0, method);
}

void System_Net_Sockets_Socket_SetSocketOption_System_Net_Sockets_SocketOptionLevel_System_Net_Sockets_SocketOptionName_Object(
    Sock* self, int32_t optionLevel_, int32_t optionName_, ManagedObject* optionValue_, const ZentuMethod*)
{
    CheckOpen(self);
    if (optionValue_ == nullptr)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("optionValue"));
    System_Net_Sockets_LingerOption_t* linger = IsInst_System_Net_Sockets_LingerOption(optionValue_);
    // Both must hold: option 128 and a LingerOption value. A LingerOption under any other name is
    // refused as well.
    if (optionName_ != 128 || linger == nullptr)
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewArgument("optionValue", "The option value is not a LingerOption."));
    int32_t error = 0;
    SocketCalls::SetOptionLinger(self->socket, optionLevel_, optionName_, linger->enabled, linger->seconds, &error);
    Check(error);
}

ManagedObject*
System_Net_Sockets_Socket_GetSocketOption_System_Net_Sockets_SocketOptionLevel_System_Net_Sockets_SocketOptionName(
    Sock* self, int32_t optionLevel_, int32_t optionName_, const ZentuMethod*)
{
    CheckOpen(self);
    int32_t error = 0;
    int32_t value = 0;
    int32_t seconds = 0;
    SocketCalls::GetOption(self->socket, optionLevel_, optionName_, &value, &seconds, &error);
    Check(error);
    // Option 128 comes back as a LingerOption built from both outputs, with value as its on flag.
    // Any other option gives a boxed Int32, so the caller must cast according to the name it asked
    // for.
    if (optionName_ == 128)
        return reinterpret_cast<ManagedObject*>(New_System_Net_Sockets_LingerOption_Boolean_Int32(value != 0, seconds));
    return zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), &value);
}

void System_Net_Sockets_Socket_Close(Sock* self, const ZentuMethod*)
{
    // A second Close, or a Dispose after a Close, ends here, so the handle is closed only once.
    if (self->disposed)
        return;
    // The state changes before the runtime call, so the object already counts as disposed whatever
    // that call reports. The error is not raised.
    self->disposed = true;
    self->connected = false;
    int32_t error = 0;
    uint32_t handle = self->socket;
    // The handle is moved to a local first, so the object no longer holds a number the system may
    // give to another socket.
    self->socket = 0;
    SocketCalls::Close(handle, &error);
}

void System_Net_Sockets_Socket_Dispose(Sock* self, const ZentuMethod* method)
{
    // The same as Close, so the two can be called in either order and more than once.
    System_Net_Sockets_Socket_Close(self, method);
}
