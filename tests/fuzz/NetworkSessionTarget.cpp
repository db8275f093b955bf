// Network sessions on a server: a network manager started as a server on the loopback, two clients of the
// input's own (their datagrams handed to the server's peer as if they had arrived) connected and joined,
// then the input's datagrams from them and from a stranger, with the server's frames between them, as a
// hostile client speaking the peer kit's wire format would send them. The server must refuse what is bad,
// never crash, hang or keep growing.
//
// Input: records of a flag byte, a length byte and that many bytes. Flag bits 0-1: the sender (0 and 3
// client A, 1 client B, 2 a stranger that never connected); bit 2: the bytes are one message, sent in a
// reliable ordered data datagram with the sender's next numbers (else they are a whole datagram); bit 3: a
// server frame follows.
#include <algorithm>
#include <string>
#include <vector>

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/RakPeerInterface.h"
#include "Runtime/Multiplayer/NetworkManager.h"
#include "Runtime/Multiplayer/NetworkViewID.h"
#include "tests/fuzz/FuzzEnvironment.h"
#include "tests/fuzz/FuzzTargets.h"

namespace
{
constexpr uint8_t kPeerMagic = 0xA7;
constexpr uint8_t kPeerConnectRequest = 1;
constexpr uint8_t kPeerData = 4;
constexpr uint8_t kPeerKeepAlive = 6;
constexpr uint8_t kPeerDisconnect = 7;

SystemAddress SessionLoopback(uint16_t port)
{
    SystemAddress address;
    address.SetBinaryAddress("127.0.0.1");
    address.port = port;
    return address;
}

// One sender's numbers of the reliable ordered stream.
struct SessionSender
{
    SystemAddress address;
    uint32_t message = 0;
    uint32_t order = 0;
};

// A connect request that echoes the server's return-path cookie for the sender at once.
std::vector<uint8_t> SessionConnectDatagram(uint64_t guid, const RakPeerInterface& server, const SystemAddress& from)
{
    BitStream out;
    out.WriteUInt8(kPeerMagic);
    out.WriteUInt8(kPeerConnectRequest);
    out.WriteUInt64(guid);
    out.WriteUInt8(0); // no password
    out.WriteUInt32(static_cast<uint32_t>(guid)); // the nonce
    out.WriteUInt64(server.ReturnPathCookie(from));
    return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetNumberOfBytesUsed());
}

std::vector<uint8_t> SessionMessageDatagram(SessionSender& sender, const uint8_t* bytes, size_t length)
{
    BitStream out;
    out.WriteUInt8(kPeerMagic);
    out.WriteUInt8(kPeerData);
    out.WriteUInt8(RELIABLE_ORDERED);
    out.WriteUInt32(sender.message++);
    out.WriteUInt32(sender.order++);
    out.WriteUInt16(0); // not split
    out.WriteUInt16(0);
    out.WriteUInt16(0);
    out.WriteUInt16(static_cast<uint16_t>(length));
    out.WriteBytes(bytes, length);
    return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetNumberOfBytesUsed());
}

std::vector<uint8_t> SessionJoinRequest()
{
    BitStream out;
    out.WriteUInt8(kClientInitRequestMessage);
    out.WriteInt32(1); // the protocol version
    return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetNumberOfBytesUsed());
}
} // namespace

std::string FuzzNetworkSession(const uint8_t* data, size_t size)
{
    EnsureFuzzEngine();
    auto* manager = static_cast<NetworkManager*>(
        CreateObjectOfClass(NetworkManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    if (manager == nullptr || !manager->InitializeServer(4, 0, "127.0.0.1"))
        abort(); // the loopback is always there
    manager->RegisterRPC("Paint");
    RakPeerInterface& peer = manager->GetPeer();
    // The clients' ports take nothing: what the server answers them goes nowhere.
    SessionSender senders[3] = {{SessionLoopback(9)}, {SessionLoopback(13)}, {SessionLoopback(37)}};
    for (int client = 0; client < 2; ++client)
    {
        const std::vector<uint8_t> connect = SessionConnectDatagram(0x1000 + client, peer, senders[client].address);
        peer.ProcessDatagram(connect.data(), connect.size(), senders[client].address);
        const std::vector<uint8_t> join = SessionJoinRequest();
        const std::vector<uint8_t> datagram = SessionMessageDatagram(senders[client], join.data(), join.size());
        peer.ProcessDatagram(datagram.data(), datagram.size(), senders[client].address);
        manager->NetworkUpdate();
    }
    const int joined = manager->GetPlayerCount();
    size_t at = 0;
    int frames = 0;
    while (at + 2 <= size)
    {
        const uint8_t flags = data[at];
        size_t length = data[at + 1];
        at += 2;
        if (length > size - at)
            length = size - at;
        const int which = (flags & 3) == 3 ? 0 : (flags & 3);
        SessionSender& sender = senders[which];
        if ((flags & 4) != 0)
        {
            const std::vector<uint8_t> datagram = SessionMessageDatagram(sender, data + at, length);
            peer.ProcessDatagram(datagram.data(), datagram.size(), sender.address);
        }
        else
        {
            std::vector<uint8_t> datagram(data + at, data + at + length); // exactly the bytes present
            // A disconnection notice naming a token (not 0) gets the sender's connection's own, so a leave can
            // be fuzzed; one naming 0 is a forged one.
            if (length == 10 && datagram[0] == kPeerMagic && datagram[1] == kPeerDisconnect
                && std::any_of(datagram.begin() + 2, datagram.end(), [](uint8_t b) { return b != 0; }))
            {
                const uint64_t token = peer.GetConnectionToken(sender.address);
                for (int i = 0; i < 8; ++i)
                    datagram[2 + i] = static_cast<uint8_t>(token >> (56 - 8 * i));
            }
            peer.ProcessDatagram(datagram.data(), datagram.size(), sender.address);
        }
        at += length;
        if ((flags & 8) != 0)
        {
            manager->NetworkUpdate();
            ++frames;
        }
    }
    manager->NetworkUpdate();
    const std::string verdict =
        FuzzAccepted("joined " + std::to_string(joined) + ", players " + std::to_string(manager->GetPlayerCount()) +
                     ", buffered calls " + std::to_string(manager->GetRPCBuffer().size()) + ", " +
                     std::to_string(frames + 1) + " frames");
    manager->Disconnect(0, true);
    DestroyAllFuzzObjects();
    return verdict;
}

// ---- Seeds ----

namespace
{
// A record of the input: flags, length, bytes.
void SessionRecord(std::vector<uint8_t>& input, uint8_t flags, const std::vector<uint8_t>& bytes)
{
    input.push_back(flags);
    input.push_back(static_cast<uint8_t>(bytes.size()));
    input.insert(input.end(), bytes.begin(), bytes.end());
}

// A remote call "Paint" on the scene view 1 (which the server does not have) in `mode`, one Int32.
std::vector<uint8_t> SessionPaintCall(uint8_t mode)
{
    BitStream call;
    NetworkViewID::SceneID(1).Serialize(call);
    call.WriteBits(&mode, 3);
    call.WriteInt32(5);
    BitStream out;
    out.WriteUInt8(ID_RPC);
    out.WriteUInt8(5);
    out.WriteBytes("Paint", 5);
    out.Write0();
    out.WriteUInt32(static_cast<uint32_t>(call.GetNumberOfBitsUsed()));
    out.WriteBits(call.GetData(), call.GetNumberOfBitsUsed(), false);
    return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetNumberOfBytesUsed());
}
} // namespace

std::vector<FuzzInput> FuzzNetworkSessionSeeds()
{
    const uint8_t kFromA = 0, kFromB = 1, kStranger = 2, kMessage = 4, kFrame = 8;
    std::vector<FuzzInput> seeds;
    {
        // Both clients call; an unknown message id; then client B leaves.
        std::vector<uint8_t> input;
        SessionRecord(input, kFromA | kMessage | kFrame, SessionPaintCall(1));
        SessionRecord(input, kFromB | kMessage | kFrame, {200, 1, 2, 3});
        SessionRecord(input, kFromB | kFrame, {kPeerMagic, kPeerDisconnect, 1, 1, 1, 1, 1, 1, 1, 1});
        seeds.emplace_back("session-calls-and-a-leave", input, "accepted: joined 2, players 1, buffered calls 0, 4 frames");
    }
    {
        // A stranger's join request, data and leave notice: the stranger never connected, nothing changes.
        std::vector<uint8_t> input;
        SessionRecord(input, kStranger | kMessage | kFrame, SessionJoinRequest());
        SessionRecord(input, kStranger | kFrame, {kPeerMagic, kPeerDisconnect});
        seeds.emplace_back("session-stranger", input, "accepted: joined 2, players 2, buffered calls 0, 3 frames");
    }
    {
        // A second join request from a joined client, and one cut short.
        std::vector<uint8_t> input;
        SessionRecord(input, kFromA | kMessage | kFrame, SessionJoinRequest());
        SessionRecord(input, kFromB | kMessage | kFrame, {kClientInitRequestMessage, 0});
        seeds.emplace_back("session-join-again", input, "accepted: joined 2, players 2, buffered calls 0, 3 frames");
    }
    {
        // A flood of one unknown message from one client within a frame.
        std::vector<uint8_t> input;
        for (int i = 0; i < 200; ++i)
            SessionRecord(input, kFromA | kMessage, {200});
        SessionRecord(input, kFromA | kFrame, {kPeerMagic, kPeerKeepAlive});
        seeds.emplace_back("session-flood", input, "accepted: joined 2, players 2, buffered calls 0, 2 frames");
    }
    return seeds;
}
