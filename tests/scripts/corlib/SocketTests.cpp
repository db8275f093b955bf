// System.Net.Sockets.Socket over the runtime's socket calls: an echo over 127.0.0.1 with bounded waits,
// refusals raised as SocketException with the error text, and the calls' address and handle checks.
#include <cstring>
#include <thread>

#include "libzentu/icalls/mscorlib/System.Net.Sockets/Socket.h"
#include "tests/scripts/corlib/CorlibTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_socket_tests
{

using namespace zentu::test::corlib;
using zentu::icalls::SocketCalls;

namespace
{

using Sock = System_Net_Sockets_Socket_t;
// Every wait is bounded: five seconds in microseconds.
constexpr int32_t kWait = 5'000'000;
// 127.0.0.1 as IPAddress holds it: network-order bytes read little-endian.
constexpr int64_t kLoopback = 0x0100007f;

// The literals are the managed enum values passed raw: 2 is InterNetwork, 1 is Stream and 6 is
// Tcp. SocketRefusalsAndErrorTexts spoils these same three values one at a time.
Sock* NewTcp()
{
    return New_System_Net_Sockets_Socket_System_Net_Sockets_AddressFamily_System_Net_Sockets_SocketType_System_Net_Sockets_ProtocolType(
        2, 1, 6);
}

// Port 0 asks the system for a free port on bind, which PortOf then reads back. A real port number
// serves as the target of a connect.
System_Net_EndPoint_t* Loopback(int32_t port)
{
    return New_System_Net_IPEndPoint_System_Net_IPAddress_Int32(New_System_Net_IPAddress_Int64(kLoopback), port);
}

// Copies the text without its terminator to the front of a new array of `size` bytes. The copy is
// not bounded by `size`, so `size` must be at least the text's length. An empty text copies
// nothing and just gives a receive buffer.
ManagedArray* Bytes(const char* text, int32_t size)
{
    ManagedArray* array = ZentuArrayNewFromElementClass(ZentuTypeFromIndex(kType_System_Byte), size);
    std::memcpy(ZentuArrayGetElementAddress(array, 1, 0), text, std::strlen(text));
    return array;
}

// The bytes carry no terminator, so the caller passes how many were received; `count` must not
// exceed the array's length.
std::string TextOf(ManagedArray* array, int32_t count)
{
    return std::string(static_cast<const char*>(ZentuArrayGetElementAddress(array, 1, 0)), static_cast<size_t>(count));
}

// The cast is unchecked, so the socket must already be bound to an IPv4 endpoint. A wrong address
// is recorded as a failure, but the port is still returned.
int32_t PortOf(Sock* s)
{
    auto* endpoint =
        reinterpret_cast<System_Net_IPEndPoint_t*>(System_Net_Sockets_Socket_get_LocalEndPoint(s, nullptr));
    EXPECT_EQ(endpoint->address->m_Address, kLoopback);
    return endpoint->port;
}

// Both ends run on one thread. That works because the system completes a TCP connection into the
// listener's backlog, so Connect can return before Accept is called. Bind, Listen and PortOf must
// come first, since the client needs the port the system chose.
TEST_F(CorlibTest, SocketEchoOverLoopback)
{
    Sock* listener = NewTcp();
    System_Net_Sockets_Socket_Bind_System_Net_EndPoint(listener, Loopback(0), nullptr);
    System_Net_Sockets_Socket_Listen_Int32(listener, 4, nullptr);
    int32_t port = PortOf(listener);
    ASSERT_GT(port, 0);

    Sock* client = NewTcp();
    System_Net_Sockets_Socket_Connect_System_Net_EndPoint(client, Loopback(port), nullptr);
    EXPECT_TRUE(System_Net_Sockets_Socket_get_Connected(client, nullptr));
    // Mode 0 waits for readability, which on a listening socket means a pending connection. The
    // assertion ends the test here if none arrives, where Accept would otherwise block without a
    // limit.
    ASSERT_TRUE(System_Net_Sockets_Socket_Poll_Int32_System_Net_Sockets_SelectMode(listener, kWait, 0, nullptr));
    Sock* server = System_Net_Sockets_Socket_Accept(listener, nullptr);

    ManagedArray* message = Bytes("ping over loopback", 18);
    EXPECT_EQ(System_Net_Sockets_Socket_Send_ByteArray_Int32_Int32_System_Net_Sockets_SocketFlags(client, message, 0,
                                                                                                  18, 0, nullptr),
              18);
    // The server echoes what it receives; the client reads until it has it all, each wait bounded.
    ManagedArray* buffer = Bytes("", 64);
    int32_t got = 0;
    // TCP keeps no message boundaries, so the 18 bytes may come in pieces. If 10 arrive first, the
    // next receive writes at offset 10 with room for 54 and brings the rest. The loop also ends
    // when a wait runs out or when a receive returns 0, the end of the stream.
    while (got < 18 && System_Net_Sockets_Socket_Poll_Int32_System_Net_Sockets_SelectMode(server, kWait, 0, nullptr))
    {
        int32_t n = System_Net_Sockets_Socket_Receive_ByteArray_Int32_Int32_System_Net_Sockets_SocketFlags(
            server, buffer, got, 64 - got, 0, nullptr);
        if (n == 0)
            break;
        got += n;
    }
    // Stops the test on a partial message, since the echo below sends back just the `got` bytes
    // that arrived.
    ASSERT_EQ(got, 18);
    System_Net_Sockets_Socket_Send_ByteArray_Int32_Int32_System_Net_Sockets_SocketFlags(server, buffer, 0, got, 0,
                                                                                        nullptr);
    ManagedArray* reply = Bytes("", 64);
    int32_t back = 0;
    // Same accumulation as on the server side. A lost or late reply ends the loop with `back`
    // below 18 and shows up as a shortened text in the comparison that follows.
    while (back < 18 && System_Net_Sockets_Socket_Poll_Int32_System_Net_Sockets_SelectMode(client, kWait, 0, nullptr))
    {
        int32_t n = System_Net_Sockets_Socket_Receive_ByteArray_Int32_Int32_System_Net_Sockets_SocketFlags(
            client, reply, back, 64 - back, 0, nullptr);
        if (n == 0)
            break;
        back += n;
    }
    EXPECT_EQ(TextOf(reply, back), "ping over loopback");

    // Options through their managed names.
    System_Net_Sockets_Socket_SetSocketOption_System_Net_Sockets_SocketOptionLevel_System_Net_Sockets_SocketOptionName_Int32(
        client, 0xffff, 0x1006, 1500, nullptr);
    // Level 0xffff is the socket level and 0x1006 the receive timeout in milliseconds. An integer
    // option comes back as a boxed Int32, so it has to be unboxed before it can be compared.
    ManagedObject* timeout =
        System_Net_Sockets_Socket_GetSocketOption_System_Net_Sockets_SocketOptionLevel_System_Net_Sockets_SocketOptionName(
            client, 0xffff, 0x1006, nullptr);
    EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(timeout)), 1500);
    // Option 128 is linger, which needs two values, a switch and a number of seconds. It therefore
    // goes through the overload that takes an object and is read back as a LingerOption instead of
    // a boxed integer.
    auto* linger = New_System_Net_Sockets_LingerOption_Boolean_Int32(true, 3);
    System_Net_Sockets_Socket_SetSocketOption_System_Net_Sockets_SocketOptionLevel_System_Net_Sockets_SocketOptionName_Object(
        client, 0xffff, 128, reinterpret_cast<ManagedObject*>(linger), nullptr);
    auto* read = reinterpret_cast<System_Net_Sockets_LingerOption_t*>(
        System_Net_Sockets_Socket_GetSocketOption_System_Net_Sockets_SocketOptionLevel_System_Net_Sockets_SocketOptionName(
            client, 0xffff, 128, nullptr));
    EXPECT_TRUE(read->enabled);
    EXPECT_EQ(read->seconds, 3);

    // The peer's close reads as the end of the stream.
    System_Net_Sockets_Socket_Close(server, nullptr);
    // A closed peer makes the socket readable with no data behind it, so the poll succeeds and the
    // receive returns 0. The server has read all it was sent by now; closing with unread data
    // could reset the connection instead.
    ASSERT_TRUE(System_Net_Sockets_Socket_Poll_Int32_System_Net_Sockets_SelectMode(client, kWait, 0, nullptr));
    EXPECT_EQ(System_Net_Sockets_Socket_Receive_ByteArray_Int32_Int32_System_Net_Sockets_SocketFlags(client, reply, 0,
                                                                                                     64, 0, nullptr),
              0);
    System_Net_Sockets_Socket_Close(client, nullptr);
    System_Net_Sockets_Socket_Close(listener, nullptr);
    // The managed object outlives its system socket, so a call after Close has to raise from the
    // managed side.
    EXPECT_EQ(CaughtClass([&] { System_Net_Sockets_Socket_Listen_Int32(listener, 1, nullptr); }),
              "ObjectDisposedException");
}

TEST_F(CorlibTest, SocketRefusalsAndErrorTexts)
{
    // Each row changes one of NewTcp's values 2, 1, 6: first the protocol, then the type, then the
    // family. The three texts differ, so a row also shows which argument was refused.
    struct Case
    {
        int32_t family, type, protocol;
        const char* raised;
    } cases[] = {
        {2, 1, -1, "SocketException: Protocol not supported"},
        {2, 7, 6, "SocketException: Socket not supported"},
        {3, 1, 6, "SocketException: An address incompatible with the requested protocol was used"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(
            zentu::test::Raised(
                [&]
                {
                    New_System_Net_Sockets_Socket_System_Net_Sockets_AddressFamily_System_Net_Sockets_SocketType_System_Net_Sockets_ProtocolType(
                        c.family, c.type, c.protocol);
                }),
            c.raised);
    }
    // 10061 is the Winsock number for a refused connection. A number with no known text gives a
    // fallback message that contains the number itself.
    EXPECT_EQ(Text(SocketCalls::ErrorText(10061)), "Connection refused");
    EXPECT_EQ(Text(SocketCalls::ErrorText(424242)),
              "Win32 Error message: 424242 (message string not found in the message table)");
    Sock* client = NewTcp();
    // Send flags outside those allowed fail before any system call.
    EXPECT_EQ(zentu::test::Raised(
                  [&]
                  {
                      // The socket is not connected yet, so the expected text also tells the
                      // refusal of flag 0x20 apart from a complaint about the missing connection.
                      // The same socket is used for the connect below.
                      System_Net_Sockets_Socket_Send_ByteArray_Int32_Int32_System_Net_Sockets_SocketFlags(
                          client, Bytes("x", 1), 0, 1, 0x20, nullptr);
                  }),
              "SocketException: Operation not supported");
    // Nothing listens on this port once its socket is closed.
    Sock* probe = NewTcp();
    System_Net_Sockets_Socket_Bind_System_Net_EndPoint(probe, Loopback(0), nullptr);
    // The port has to be read while the probe is still open; after Close there is no local
    // endpoint to ask for.
    int32_t port = PortOf(probe);
    System_Net_Sockets_Socket_Close(probe, nullptr);
    EXPECT_EQ(zentu::test::Raised(
                  [&] { System_Net_Sockets_Socket_Connect_System_Net_EndPoint(client, Loopback(port), nullptr); }),
              "SocketException: Connection refused");
    System_Net_Sockets_Socket_Close(client, nullptr);
}

// Calls the runtime functions directly, below the managed Socket. Socket failures come back
// through `error` without an exception, while a malformed address buffer raises one.
TEST_F(CorlibTest, SocketCallsCheckHandlesAndAddressBuffers)
{
    // Starts at -1 so that the 0 expected after the first call proves the call wrote it.
    int32_t error = -1;
    SocketCalls::Close(0, &error);
    EXPECT_EQ(error, 0);
    // Create never returned this number in this test, so the call fails with 6, the Win32 code for
    // an invalid handle.
    SocketCalls::Listen(987654, 1, &error);
    EXPECT_EQ(error, 6);
    // Family 2, type 2 and protocol 17 make an IPv4 UDP socket, which serves the checks below
    // without a peer.
    uint32_t handle = SocketCalls::Create(2, 2, 17, &error);
    ASSERT_NE(handle, 0u);
    // The select modes run from 0 to 2, so 3 is out of range. The call returns false with 10014,
    // the Winsock code for a bad address.
    EXPECT_FALSE(SocketCalls::Poll(handle, 3, 0, &error));
    EXPECT_EQ(error, 10014);
    int32_t value = 0, seconds = 0;
    // An unknown option name is not reported as an error here: `error` becomes 0 and the value
    // reads -1.
    SocketCalls::GetOption(handle, 0xffff, -5, &value, &seconds, &error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(value, -1);
    // A short IPv4 buffer raises SystemException; an unknown family fails with 10047.
    ManagedArray* shortBuffer = Bytes("\x02", 7);
    EXPECT_EQ(CaughtClass([&] { SocketCalls::Bind(handle, shortBuffer, &error); }), "SystemException");
    EXPECT_EQ(CaughtClass([&] { SocketCalls::Bind(handle, Bytes("\x02", 1), &error); }), "SystemException");
    // An IPv4 address buffer needs 8 bytes: two for the family, two for the port and four for the
    // address. The 7-byte buffer above is one short, and a single byte cannot even hold the
    // family. This one is long enough, so family 11 gets as far as the family check.
    SocketCalls::Bind(handle, Bytes("\x0b", 8), &error);
    EXPECT_EQ(error, 10047);
    // A range past the array receives nothing, without an error.
    EXPECT_EQ(SocketCalls::Receive(handle, Bytes("", 4), 3, 2, 0, &error), 0);
    // Offset 3 plus count 2 ends at 5, past the 4-byte array. `error` still held 10047 from the
    // bind, so 0 here shows that the receive reset it.
    EXPECT_EQ(error, 0);
    SocketCalls::Close(handle, &error);
    EXPECT_EQ(error, 0);
    // A closed handle is treated like one that was never issued and gives the same code 6.
    SocketCalls::Listen(handle, 1, &error);
    EXPECT_EQ(error, 6);
}

TEST_F(CorlibTest, IPAddressesAndHostLookup)
{
    auto* address = System_Net_IPAddress_Parse_String(S("127.0.0.1"), nullptr);
    EXPECT_EQ(address->m_Address, kLoopback);
    EXPECT_EQ(Text(System_Net_IPAddress_ToString(address, nullptr)), "127.0.0.1");
    // The rejected forms are too few parts, a part above 255, too many parts, letters and an empty
    // text. The failing text is printed with the mismatch.
    for (const char* bad : {"127.0.0", "256.0.0.1", "1.2.3.4.5", "a.b.c.d", ""})
        EXPECT_EQ(CaughtClass([&] { System_Net_IPAddress_Parse_String(S(bad), nullptr); }), "FormatException") << bad;
    ManagedArray* texts = System_Net_Dns_GetHostAddressTexts_String(S("127.0.0.1"), nullptr);
    ASSERT_GE(texts->length, 1u);
    // The array holds string references, so the element size is that of a pointer and the slot has
    // to be dereferenced to reach the string.
    EXPECT_EQ(Text(*static_cast<ManagedString**>(ZentuArrayGetElementAddress(texts, sizeof(void*), 0))), "127.0.0.1");
    // Names under .invalid are reserved and do not resolve, so the lookup has to fail.
    EXPECT_EQ(CaughtClass([&] { System_Net_Dns_GetHostAddressTexts_String(S("no-such-host.invalid"), nullptr); }),
              "SocketException");
}

} // namespace

} // namespace corlib_socket_tests
