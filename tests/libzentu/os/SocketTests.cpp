// The POSIX socket layer: conversions, creation, option mapping, flags, polling, an echo over 127.0.0.1
// and name look-up.
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>

#include <gtest/gtest.h>

#include "libzentu/os/Socket.h"

using namespace zentu::os;

namespace
{

// Exercises sockets against the real system, on loopback and with ports the system picks, so no
// fixed port has to be free. Small helpers build an endpoint, wait for readiness through poll, and
// set up a listener that reports its port. A connection is made first, then each side is waited on
// before it accepts or receives, so a missing peer gives a failed check instead of a hang. Option
// levels and names are passed as the layer's own numbers, and several are read back with
// getsockopt to see what reached the system.
constexpr uint32_t kLoopback = 0x7f000001;
// Every wait of these tests is bounded by this many microseconds.
constexpr int64_t kWaitMicroseconds = 5'000'000;

// The address is in host byte order, so 0x7f000001 is 127.0.0.1. Port 0 asks the system for a free
// port when binding.
SocketEndpoint Loopback(uint16_t port)
{
    SocketEndpoint endpoint;
    endpoint.family = kSocketFamilyIPv4;
    endpoint.address = kLoopback;
    endpoint.port = port;
    return endpoint;
}

// Poll also succeeds when the time runs out, so the result, the ready count and the wanted event
// bits are all checked. An error event alone does not count as ready.
bool WaitReady(Socket& socket, int16_t events)
{
    SocketPollRequest request = {&socket, events, 0};
    int ready = 0;
    return ZentuOsSocketPoll(&request, 1, kWaitMicroseconds, &ready) == kErrorSuccess && ready == 1 &&
           (request.returnedEvents & events) != 0;
}

// A TCP listener on an ephemeral loopback port.
struct Listener
{
    Socket socket{nullptr};
    uint16_t port = 0;
    // ASSERT macros return from the function and cannot be used in a constructor, so a failure
    // here does not stop the test. The user of the listener therefore checks that the port is not
    // 0 before connecting.
    Listener()
    {
        // Type 0 is the layer's code for a stream socket, and 6 is the protocol number of TCP.
        EXPECT_EQ(socket.Create(kSocketFamilyIPv4, 0, 6), kErrorSuccess);
        EXPECT_EQ(socket.Bind(Loopback(0)), kErrorSuccess);
        EXPECT_EQ(socket.Listen(4), kErrorSuccess);
        SocketEndpoint local;
        // The bind asked for port 0, so the port actually given is known only by reading the
        // address back.
        EXPECT_EQ(socket.GetLocalAddress(&local), kErrorSuccess);
        EXPECT_EQ(local.family, kSocketFamilyIPv4);
        EXPECT_EQ(local.address, kLoopback);
        port = local.port;
    }
};

} // namespace

TEST(SocketConversions, FamiliesTypesAndProtocols)
{
    struct Case
    {
        int32_t managed;
        int32_t code;
    } families[] = {{0, 0},  {1, 1},  {2, 2},  {6, 3},   {11, 4},  {12, 5},  {16, 6},
                    {23, 7}, {26, 8}, {3, -1}, {28, -1}, {-1, -1}, {29, -1}, {1000, -1}};
    // Managed numbers without a code give -1. Valid rows are also converted back, so 23 must give
    // 7 and 7 must give 23 again.
    for (const Case& c : families)
    {
        EXPECT_EQ(ZentuOsSocketFamilyFromManaged(c.managed), c.code) << c.managed;
        if (c.code >= 0)
        {
            EXPECT_EQ(ZentuOsSocketFamilyToManaged(c.code), c.managed) << c.code;
        }
    }
    EXPECT_EQ(ZentuOsSocketFamilyToManaged(9), -1);
    // Both accepted rows show a code one below the managed number: 1 gives 0, and 5 gives 4.
    EXPECT_EQ(ZentuOsSocketTypeFromManaged(1), 0);
    EXPECT_EQ(ZentuOsSocketTypeFromManaged(5), 4);
    EXPECT_EQ(ZentuOsSocketTypeFromManaged(0), -1);
    EXPECT_EQ(ZentuOsSocketTypeFromManaged(7), -1);
    for (int protocol : {0, 1, 2, 3, 6, 12, 17, 22, 41})
        EXPECT_TRUE(ZentuOsSocketProtocolSupported(protocol)) << protocol;
    for (int protocol : {-1, 4, 5, 18, 255})
        EXPECT_FALSE(ZentuOsSocketProtocolSupported(protocol)) << protocol;
}

TEST(SocketCreate, StreamSocketsHaveReuseAndCloseOnExec)
{
    Socket socket(nullptr);
    ASSERT_EQ(socket.Create(kSocketFamilyIPv4, 0, 6), kErrorSuccess);
    EXPECT_FALSE(socket.IsClosed());
    EXPECT_EQ(socket.GetType(), SOCK_STREAM);
    int reuse = 0;
    socklen_t length = sizeof(reuse);
    ASSERT_EQ(getsockopt(socket.GetDescriptor(), SOL_SOCKET, SO_REUSEADDR, &reuse, &length), 0);
    EXPECT_EQ(reuse, 1);
    // -5 answers the negated system value.
    int32_t value = 7;
    // -5 is ~4, and 4 is the name for address reuse at this level. Reuse is 1 here, so the answer
    // is -1.
    ASSERT_EQ(socket.GetOption(0xffff, -5, &value, nullptr), kErrorSuccess);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(socket.Close(), kErrorSuccess);
    EXPECT_TRUE(socket.IsClosed());

    Socket v6(nullptr);
    // A machine may have no IPv6, so a failed creation is not counted against the test.
    if (v6.Create(kSocketFamilyIPv6, 0, 6) == kErrorSuccess)
    {
        EXPECT_EQ(v6.GetFamily(), AF_INET6);
    }

    Socket irda(nullptr);
    // A failed Create leaves the object usable for another try. The family is refused here, and
    // the unknown type 9 below gives a different code.
    EXPECT_EQ(irda.Create(kSocketFamilyIrda, 0, 0), kWsaAddressFamilyNotSupported);
    EXPECT_EQ(irda.GetLastError(), kWsaAddressFamilyNotSupported);
    EXPECT_EQ(irda.Create(kSocketFamilyIPv4, 9, 0), kWsaSocketNotSupported);
}

TEST(SocketOptions, MappingTimeoutsLingerAndRefusals)
{
    Socket socket(nullptr);
    ASSERT_EQ(socket.Create(kSocketFamilyIPv4, 0, 6), kErrorSuccess);
    int fd = socket.GetDescriptor();

    // The timeout is given in milliseconds and has to be split for the system: 1500 becomes 1
    // second and 500000 microseconds. Reading it back joins the parts again.
    ASSERT_EQ(socket.SetOption(0xffff, 0x1006, 1500), kErrorSuccess);
    timeval time = {};
    socklen_t length = sizeof(time);
    ASSERT_EQ(getsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &time, &length), 0);
    EXPECT_EQ(time.tv_sec, 1);
    EXPECT_EQ(time.tv_usec, 500000);
    int32_t value = 0;
    ASSERT_EQ(socket.GetOption(0xffff, 0x1006, &value, nullptr), kErrorSuccess);
    EXPECT_EQ(value, 1500);

    // Linger carries two values, the on/off switch and the seconds, so reading it needs the second
    // output as well.
    ASSERT_EQ(socket.SetOptionLinger(0xffff, 128, 1, 9), kErrorSuccess);
    int32_t seconds = 0;
    ASSERT_EQ(socket.GetOption(0xffff, 128, &value, &seconds), kErrorSuccess);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(seconds, 9);
    // -129 answers whether linger is off, and sets on/off from the negated value.
    ASSERT_EQ(socket.GetOption(0xffff, -129, &value, nullptr), kErrorSuccess);
    EXPECT_EQ(value, 0);
    ASSERT_EQ(socket.SetOption(0xffff, -129, 1), kErrorSuccess);
    ASSERT_EQ(socket.GetOption(0xffff, 128, &value, &seconds), kErrorSuccess);
    EXPECT_EQ(value, 0);
    // The byte form has the same inverted sense as the integer form: a zero byte switches linger
    // back on. Two bytes are refused as an invalid argument.
    uint8_t one = 0;
    ASSERT_EQ(socket.SetOptionBytes(0xffff, -129, &one, 1), kErrorSuccess);
    ASSERT_EQ(socket.GetOption(0xffff, 128, &value, &seconds), kErrorSuccess);
    EXPECT_EQ(value, 1);
    uint8_t two[2] = {};
    EXPECT_EQ(socket.SetOptionBytes(0xffff, -129, two, 2), kWsaInvalidArgument);

    ASSERT_EQ(socket.SetOption(6, 1, 1), kErrorSuccess);
    int noDelay = 0;
    length = sizeof(noDelay);
    // Reading through the descriptor shows that level 6 and name 1 reached TCP as given.
    ASSERT_EQ(getsockopt(fd, IPPROTO_TCP, 1, &noDelay, &length), 0);
    EXPECT_EQ(noDelay, 1);

    // Name 14 of the IP level succeeds without a system call.
    value = 5;
    EXPECT_EQ(socket.GetOption(0, 14, &value, nullptr), kErrorSuccess);
    // The 5 stored before the call shows that the 0 was really written.
    EXPECT_EQ(value, 0);
    struct Refused
    {
        int level;
        int name;
    } refused[] = {{0, 5}, {0, 8}, {0, 15}, {6, 2}, {0xffff, 3}, {0xffff, 7}, {0xffff, 0x1009}, {41, 1}};
    // Setting and reading have to agree: a pair refused in one direction is refused in the other
    // with the same code.
    for (const Refused& r : refused)
    {
        EXPECT_EQ(socket.SetOption(r.level, r.name, 1), kWsaProtocolOption) << r.level << " " << r.name;
        EXPECT_EQ(socket.GetOption(r.level, r.name, &value, nullptr), kWsaProtocolOption);
    }
}

TEST(SocketEcho, StreamOverLoopbackWithBoundedWaits)
{
    Listener listener;
    ASSERT_NE(listener.port, 0);
    Socket client(nullptr);
    ASSERT_EQ(client.Create(kSocketFamilyIPv4, 0, 6), kErrorSuccess);
    // The system completes the connection into the listener's backlog, so Connect can return
    // before Accept is called and one thread can do both.
    ASSERT_EQ(client.Connect(Loopback(listener.port)), kErrorSuccess);

    ASSERT_TRUE(WaitReady(listener.socket, POLLIN));
    // An empty socket object is passed in, and Accept gives it the new connection.
    Socket server(nullptr);
    ASSERT_EQ(listener.socket.Accept(&server), kErrorSuccess);
    EXPECT_FALSE(server.IsClosed());

    // The echo: the server sends back what it receives.
    std::thread echo(
        [&server]
        {
            char buffer[64];
            int32_t received = 0;
            // A failed wait or receive just ends the thread. The client's own wait then runs out
            // and the length check below fails.
            if (!WaitReady(server, POLLIN) || server.Receive(buffer, sizeof(buffer), 0, &received) != kErrorSuccess)
                return;
            int32_t sent = 0;
            server.Send(buffer, received, 0, &sent);
        });
    const char message[] = "zentu echo";
    int32_t sent = 0;
    // sizeof counts the final zero as well, so 11 bytes travel and the reply arrives as a complete
    // string.
    ASSERT_EQ(client.Send(message, sizeof(message), 0, &sent), kErrorSuccess);
    EXPECT_EQ(sent, static_cast<int32_t>(sizeof(message)));
    char reply[64] = {};
    int32_t got = 0;
    // A stream keeps no message borders, so the reply may come in pieces. Each piece is stored
    // after the bytes already received, and a length of 0 means that the peer has closed.
    while (got < static_cast<int32_t>(sizeof(message)) && WaitReady(client, POLLIN))
    {
        int32_t received = 0;
        ASSERT_EQ(client.Receive(reply + got, static_cast<int32_t>(sizeof(reply)) - got, 0, &received), kErrorSuccess);
        if (received == 0)
            break;
        got += received;
    }
    // The thread uses server by reference, so it has to end before that socket is closed below.
    echo.join();
    EXPECT_EQ(got, static_cast<int32_t>(sizeof(message)));
    EXPECT_STREQ(reply, message);

    // Flags outside 0x8017 fail before any system call.
    EXPECT_EQ(client.Send(message, 1, 0x20, &sent), kWsaOperationNotSupported);
    // The earlier send left 11 here, so 0 shows that a refused call also resets the count.
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(client.GetLastError(), kWsaOperationNotSupported);

    // The peer's close is a normal end of stream; after a shutdown of the receive side it is an interruption.
    ASSERT_EQ(server.Close(), kErrorSuccess);
    ASSERT_TRUE(WaitReady(client, POLLIN));
    int32_t received = -1;
    EXPECT_EQ(client.Receive(reply, sizeof(reply), 0, &received), kErrorSuccess);
    // The end of the stream is success with 0 bytes; the -1 set before shows that the count was
    // written.
    EXPECT_EQ(received, 0);
    ASSERT_EQ(client.Shutdown(0), kErrorSuccess);
    EXPECT_EQ(client.Receive(reply, sizeof(reply), 0, &received), kWsaInterrupted);
}

TEST(SocketEcho, DatagramSenderAddressComesBack)
{
    Socket receiver(nullptr);
    ASSERT_EQ(receiver.Create(kSocketFamilyIPv4, 1, 17), kErrorSuccess);
    ASSERT_EQ(receiver.Bind(Loopback(0)), kErrorSuccess);
    SocketEndpoint receiverAddress;
    ASSERT_EQ(receiver.GetLocalAddress(&receiverAddress), kErrorSuccess);

    Socket sender(nullptr);
    ASSERT_EQ(sender.Create(kSocketFamilyIPv4, 1, 17), kErrorSuccess);
    // The sender is bound explicitly so that its port is known and can be compared with the one
    // the receiver reports.
    ASSERT_EQ(sender.Bind(Loopback(0)), kErrorSuccess);
    SocketEndpoint senderAddress;
    ASSERT_EQ(sender.GetLocalAddress(&senderAddress), kErrorSuccess);
    int32_t sent = 0;
    ASSERT_EQ(sender.SendTo("ping", 4, 0, receiverAddress, &sent), kErrorSuccess);
    EXPECT_EQ(sent, 4);

    ASSERT_TRUE(WaitReady(receiver, POLLIN));
    char buffer[16] = {};
    int32_t received = 0;
    SocketEndpoint from;
    bool hasSender = false;
    ASSERT_EQ(receiver.ReceiveFrom(buffer, sizeof(buffer), 0, &received, &from, &hasSender), kErrorSuccess);
    EXPECT_EQ(received, 4);
    EXPECT_EQ(std::memcmp(buffer, "ping", 4), 0);
    // The address in from has a meaning only when this flag is set, so it is checked first.
    ASSERT_TRUE(hasSender);
    EXPECT_EQ(from.address, kLoopback);
    EXPECT_EQ(from.port, senderAddress.port);

    // Setting SO_REUSEADDR on a datagram socket also sets SO_REUSEPORT.
    ASSERT_EQ(receiver.SetOption(0xffff, 4, 1), kErrorSuccess);
    int reusePort = 0;
    socklen_t length = sizeof(reusePort);
    ASSERT_EQ(getsockopt(receiver.GetDescriptor(), SOL_SOCKET, SO_REUSEPORT, &reusePort, &length), 0);
    EXPECT_EQ(reusePort, 1);
}

TEST(SocketAddresses, UnixPathsAndRefusedFamilies)
{
    std::string folderText = ::testing::TempDir() + "zentu-socket-XXXXXX";
    char* folder = folderText.data();
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string path = std::string(folder) + "/s";
    Socket socket(nullptr);
    ASSERT_EQ(socket.Create(kSocketFamilyUnix, 0, 0), kErrorSuccess);
    SocketEndpoint endpoint;
    endpoint.family = kSocketFamilyUnix;
    std::memcpy(endpoint.path, path.c_str(), path.size());
    // The length, not a closing zero, marks the end of the path, both here and when the local
    // address is read back.
    endpoint.pathLength = static_cast<uint32_t>(path.size());
    ASSERT_EQ(socket.Bind(endpoint), kErrorSuccess);
    SocketEndpoint local;
    ASSERT_EQ(socket.GetLocalAddress(&local), kErrorSuccess);
    EXPECT_EQ(local.family, kSocketFamilyUnix);
    EXPECT_EQ(std::string(local.path, local.pathLength), path);

    // A path the system's address cannot hold is refused, never copied past it.
    Socket other(nullptr);
    ASSERT_EQ(other.Create(kSocketFamilyUnix, 0, 0), kErrorSuccess);
    SocketEndpoint longPath;
    longPath.family = kSocketFamilyUnix;
    // 200 bytes fit the endpoint's own buffer but not the system's Unix address, which holds
    // little more than 100.
    std::memset(longPath.path, 'a', 200);
    longPath.pathLength = 200;
    EXPECT_EQ(other.Bind(longPath), kWsaInvalidArgument);
    SocketEndpoint sna;
    // This family has a code in the layer, but Connect refuses it as an address.
    sna.family = kSocketFamilySna;
    EXPECT_EQ(other.Connect(sna), kWsaAddressFamilyNotSupported);
    socket.Close();
    // Closing a Unix socket leaves its file behind, and rmdir works only on an empty folder, so
    // the file goes first.
    unlink(path.c_str());
    rmdir(folder);
}

TEST(SocketPoll, ClosedSocketsAndTimeouts)
{
    Socket socket(nullptr);
    ASSERT_EQ(socket.Create(kSocketFamilyIPv4, 1, 17), kErrorSuccess);
    ASSERT_EQ(socket.Bind(Loopback(0)), kErrorSuccess);
    SocketPollRequest request = {&socket, POLLIN, 0};
    int ready = -1;
    // A timeout of 0 only looks and does not wait. Nothing has arrived, and having nothing ready
    // is still success.
    ASSERT_EQ(ZentuOsSocketPoll(&request, 1, 0, &ready), kErrorSuccess);
    EXPECT_EQ(ready, 0);
    // An idle datagram socket can be written to at once, so this poll has no need to use up its
    // time limit.
    request.events = POLLOUT;
    ASSERT_EQ(ZentuOsSocketPoll(&request, 1, kWaitMicroseconds, &ready), kErrorSuccess);
    EXPECT_EQ(ready, 1);
    EXPECT_NE(request.returnedEvents & POLLOUT, 0);
    socket.Close();
    // The previous poll left its write event here. Clearing it shows that a closed socket adds no
    // event of its own and is passed over without an error.
    request.returnedEvents = 0;
    ASSERT_EQ(ZentuOsSocketPoll(&request, 1, 1000, &ready), kErrorSuccess);
    EXPECT_EQ(ready, 0);
    EXPECT_EQ(request.returnedEvents, 0);
}

TEST(SocketHostLookup, LocalHostAndNumericNames)
{
    std::string hostName;
    std::vector<std::string> addresses;
    // A numeric address needs no name server, so this works without a network.
    ASSERT_TRUE(ZentuOsGetHostByName("127.0.0.1", &hostName, &addresses));
    ASSERT_FALSE(addresses.empty());
    EXPECT_EQ(addresses[0], "127.0.0.1");
    // The .invalid domain is reserved and does not resolve, so this name fails wherever the test
    // runs.
    EXPECT_FALSE(ZentuOsGetHostByName("no-such-host.invalid", &hostName, &addresses));
    // The local host lists its up interfaces' addresses with an empty host name.
    ASSERT_TRUE(ZentuOsGetHostByName("", &hostName, &addresses));
    EXPECT_TRUE(hostName.empty());
    EXPECT_FALSE(addresses.empty());
}
