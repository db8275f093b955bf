// Network input: the first byte's low bit picks the reader. 0: datagrams for a peer (each a length byte and
// its bytes, all from one sender, which is also the peer's NAT facilitator), read by the peer kit as if they
// had arrived. 1: packets for a network
// manager that is joining a server (each a flag byte, bit 0 = from a stranger rather than the server, a
// length byte and its bytes), run through the manager's dispatch; the manager knows the remote call "Paint",
// so calls reach its arrival handler (view ID, mode, relay bit and target, parameters).
#include <algorithm>
#include <string>
#include <vector>

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/NatPunchthroughClient.h"
#include "Platform/Peer/RakPeerInterface.h"
#include "Runtime/Multiplayer/NetworkManager.h"
#include "Runtime/Multiplayer/NetworkViewID.h"
#include "tests/fuzz/FuzzEnvironment.h"
#include "tests/fuzz/FuzzTargets.h"

namespace
{
SystemAddress Loopback(uint16_t port)
{
    SystemAddress address;
    address.SetBinaryAddress("127.0.0.1");
    address.port = port;
    return address;
}

std::string FuzzPeerDatagrams(const uint8_t* data, size_t size)
{
    RakPeerInterface peer;
    SocketDescriptor socket{0, "127.0.0.1"};
    if (!peer.Startup(5, 30, &socket, 1))
        return kFuzzRefused;
    peer.SetMaximumIncomingConnections(4);
    // Port 9 (discard): what the peer answers goes nowhere.
    const SystemAddress sender = Loopback(9);
    // The sender is also the NAT facilitator: its answers (68) reach the punch-through client's reader.
    NatPunchthroughClient natClient;
    natClient.SetFacilitator(sender);
    peer.AttachPlugin(&natClient);
    size_t at = 0;
    while (at < size)
    {
        size_t length = data[at++];
        if (length > size - at)
            length = size - at;
        // A connect request naming a cookie (its last 8 bytes not 0) gets the sender's own, so inputs reach a
        // connection past the return-path check; one with cookie 0 is answered by the challenge.
        std::vector<uint8_t> datagram(data + at, data + at + length);
        if (length >= 23 && datagram[0] == 0xA7 && datagram[1] == 1
            && std::any_of(datagram.end() - 8, datagram.end(), [](uint8_t b) { return b != 0; }))
        {
            const uint64_t cookie = peer.ReturnPathCookie(sender);
            for (int i = 0; i < 8; ++i)
                datagram[length - 8 + i] = static_cast<uint8_t>(cookie >> (56 - 8 * i));
        }
        peer.ProcessDatagram(datagram.data(), datagram.size(), sender);
        at += length;
    }
    std::string ids;
    while (Packet* packet = peer.Receive())
    {
        ids += (ids.empty() ? "" : ",") + std::to_string(packet->data[0]);
        peer.DeallocatePacket(packet);
    }
    peer.DetachPlugin(&natClient);
    if (ids.empty())
        return kFuzzRefused;
    return FuzzAccepted("ids " + ids + " connections " + std::to_string(peer.NumberOfConnections()));
}

std::string FuzzManagerPackets(const uint8_t* data, size_t size)
{
    auto* manager = static_cast<NetworkManager*>(
        CreateObjectOfClass(NetworkManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    if (manager == nullptr)
        return kFuzzRefused;
    manager->RegisterRPC("Paint");
    const SystemAddress server = Loopback(40001);
    const SystemAddress stranger = Loopback(40002);
    std::vector<uint8_t> accepted = {ID_CONNECTION_REQUEST_ACCEPTED};
    Packet packet;
    packet.systemAddress = server;
    packet.data = accepted.data();
    packet.length = 1;
    manager->DispatchPacket(packet);
    size_t at = 0;
    while (at + 2 <= size)
    {
        uint8_t flags = data[at];
        size_t length = data[at + 1];
        at += 2;
        if (length > size - at)
            length = size - at;
        std::vector<uint8_t> bytes(data + at, data + at + length); // exactly the bytes present
        at += length;
        Packet arriving;
        arriving.systemAddress = (flags & 1) ? stranger : server;
        arriving.data = bytes.data();
        arriving.length = static_cast<uint32_t>(bytes.size());
        arriving.bitSize = arriving.length * 8;
        manager->DispatchPacket(arriving);
    }
    std::string verdict = kFuzzRefused;
    if (manager->GetRole() != NetworkManager::kRoleNone)
    {
        std::string batches;
        for (uint32_t batch : manager->GetViewIDAllocator().GetReceivedBatches())
            batches += (batches.empty() ? "" : ",") + std::to_string(batch);
        verdict = FuzzAccepted("client id " + std::to_string(manager->GetLocalPlayerID()) + " batches [" + batches +
                               "] players " + std::to_string(manager->GetPlayerCount()));
    }
    DestroyAllFuzzObjects();
    return verdict;
}

void PutInt(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

std::vector<uint8_t> ConnectRequest()
{
    // Guid, no password, nonce, a cookie (the target puts the sender's own in its place).
    return {0xA7, 1, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
}

// A data datagram: reliability, message number, order index, split count, index and id, length, bytes.
std::vector<uint8_t> Data(uint16_t splitCount, uint16_t length, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> out = {0xA7, 4, 3, 0, 0, 0, 0, 0, 0, 0, 0};
    out.push_back(uint8_t(splitCount >> 8));
    out.push_back(uint8_t(splitCount));
    out.insert(out.end(), {0, 0, 0, 0});
    out.push_back(uint8_t(length >> 8));
    out.push_back(uint8_t(length));
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

std::vector<uint8_t> Datagrams(const std::vector<std::vector<uint8_t>>& datagrams)
{
    std::vector<uint8_t> out = {0};
    for (const auto& d : datagrams)
    {
        out.push_back(static_cast<uint8_t>(d.size()));
        out.insert(out.end(), d.begin(), d.end());
    }
    return out;
}

std::vector<uint8_t> ClientInit(int32_t newPlayer, uint32_t count, const std::vector<uint32_t>& batches)
{
    std::vector<uint8_t> out = {kClientInitMessage};
    PutInt(out, 1);
    PutInt(out, 0);
    PutInt(out, static_cast<uint32_t>(newPlayer));
    PutInt(out, 50);
    PutInt(out, count);
    for (uint32_t b : batches)
        PutInt(out, b);
    return out;
}

// A kit remote call "Paint" without a time: the id, the name, the time bit, the bit count and the bits of
// the engine's call message (view ID, 3-bit mode, for mode 3 the relay bit and `target`, one Int32).
std::vector<uint8_t> PaintCall(uint8_t mode, bool relay, int32_t target, size_t keepBits)
{
    BitStream call;
    NetworkViewID::SceneID(1).Serialize(call);
    call.WriteBits(&mode, 3);
    if ((mode & 3) == 3)
    {
        call.WriteBit(relay);
        if (relay)
            call.WriteInt32(target);
    }
    call.WriteInt32(5);
    size_t bits = std::min(keepBits, call.GetNumberOfBitsUsed());
    BitStream out;
    out.WriteUInt8(ID_RPC);
    out.WriteUInt8(5);
    out.WriteBytes("Paint", 5);
    out.Write0();
    out.WriteUInt32(static_cast<uint32_t>(bits));
    out.WriteBits(call.GetData(), bits, false);
    return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetNumberOfBytesUsed());
}

std::vector<uint8_t> Packets(const std::vector<std::pair<uint8_t, std::vector<uint8_t>>>& packets)
{
    std::vector<uint8_t> out = {1};
    for (const auto& [flags, bytes] : packets)
    {
        out.push_back(flags);
        out.push_back(static_cast<uint8_t>(bytes.size()));
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}
} // namespace

std::string FuzzNetworkPacket(const uint8_t* data, size_t size)
{
    if (size == 0)
        return kFuzzRefused;
    EnsureFuzzEngine();
    if ((data[0] & 1) == 0)
        return FuzzPeerDatagrams(data + 1, size - 1);
    return FuzzManagerPackets(data + 1, size - 1);
}

std::vector<FuzzInput> FuzzNetworkPacketSeeds()
{
    std::vector<uint8_t> init = ClientInit(7, 2, {14, 15});
    std::vector<uint8_t> truncated(init.begin(), init.begin() + 21);
    return {
        {"peer-connect-and-data", Datagrams({ConnectRequest(), Data(0, 2, {0x80, 0x01})}),
         "accepted: ids 17,128 connections 1"},
        {"crafted-peer-length-past-bytes", Datagrams({ConnectRequest(), Data(0, 0xFFFF, {0x80, 0x01})}),
         "accepted: ids 17 connections 1"},
        {"crafted-peer-split-count-huge", Datagrams({ConnectRequest(), Data(0xFFFF, 2, {0x80, 0x01})}),
         "accepted: ids 17 connections 1"},
        {"crafted-peer-data-from-a-stranger", Datagrams({Data(0, 2, {0x80, 0x01})}), "refused"},
        {"client-init", Packets({{0, init}}), "accepted: client id 7 batches [14,15] players 1"},
        {"crafted-client-init-forged", Packets({{1, init}}), "refused"},
        {"crafted-client-init-huge-count", Packets({{0, ClientInit(7, 0xFFFFFFFFu, {14, 15})}}), "refused"},
        {"crafted-client-init-truncated", Packets({{0, truncated}}), "refused"},
        {"crafted-state-short-view-id", Packets({{0, init}, {0, {kStateUpdateMessage, 0x40}}}),
         "accepted: client id 7 batches [14,15] players 1"},
        {"rpc-for-a-missing-view", Packets({{0, init}, {0, PaintCall(2, false, 0, 1000)}}),
         "accepted: client id 7 batches [14,15] players 1"},
        {"crafted-rpc-cut-short", Packets({{0, init}, {0, PaintCall(2, false, 0, 17)}}),
         "accepted: client id 7 batches [14,15] players 1"},
        {"crafted-rpc-relay-to-a-client", Packets({{0, init}, {0, PaintCall(3, true, 9, 1000)}}),
         "accepted: client id 7 batches [14,15] players 1"},
        {"crafted-rpc-from-a-stranger", Packets({{0, init}, {1, PaintCall(3, false, 0, 1000)}}),
         "accepted: client id 7 batches [14,15] players 1"},
        {"crafted-remove-rpcs-on-a-client", Packets({{0, init}, {0, {kRemoveRPCsMessage, 0xFF, 0xFF}}}),
         "accepted: client id 7 batches [14,15] players 1"},
    };
}
