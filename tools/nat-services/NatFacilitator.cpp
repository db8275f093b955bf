// The NAT facilitator (NatFacilitator.h).
#include "tools/nat-services/NatFacilitator.h"

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/NatPunchthroughClient.h"

// Introduces two connected peers to each other on request. Update filters each packet through the
// per-address connection count, the request's exact shape and the asker's token bucket, and
// Introduce then looks the target up among the peer's live connections. Nothing is stored per
// host, so a host can be found just as long as it stays connected. Start must succeed before
// Update is polled.
bool NatFacilitator::Start(uint16_t port, const std::string& host, unsigned connections)
{
    SocketDescriptor socket{port, host};
    if (!m_Peer.Startup(connections, 0, &socket, 1))
        return false;
    m_Peer.SetMaximumIncomingConnections(static_cast<unsigned short>(connections));
    return true;
}

void NatFacilitator::Update()
{
    for (int i = 0; i < 512; ++i)
    {
        Packet* packet = m_Peer.Receive();
        if (packet == nullptr)
            return;
        BitStream in(packet->data, packet->length);
        uint8_t id = 0;
        // The tests below run left to right, and each read moves the stream on. A request is 9
        // bytes, the id and a 64-bit GUID; a tenth byte would leave 8 unread bits and the packet
        // is ignored.
        uint64_t guid = 0;
        // The connection notices are counted (and a connection over its address's share closed) first.
        if (!m_PerAddress.Screen(m_Peer, *packet) && in.ReadUInt8(id) && id == NatPunchthroughClient::kRequestMessage &&
            in.ReadUInt64(guid) && in.GetNumberOfUnreadBits() < 8 && m_Peer.IsConnected(packet->systemAddress))
        {
            RakNetGUID target;
            target.g = guid;
            // The token is taken before the target is looked up, so requests for unknown GUIDs use
            // up the asker's rate too.
            if (m_Asks.Take(packet->systemAddress, GetPeerTime()))
                Introduce(packet->systemAddress, target);
            else
                ++m_OverRate;
        }
        m_Peer.DeallocatePacket(packet);
    }
}

namespace
{
// Where the other peer is, for `to`: its GUID, its inverted IPv4 address, its port, whether `to` asked.
void SendConnectAt(RakPeerInterface& peer, const SystemAddress& to, const RakNetGUID& otherGuid,
                   const SystemAddress& other, bool asked)
{
    BitStream out;
    out.WriteUInt8(NatPunchthroughClient::kConnectAtMessage);
    out.WriteUInt64(otherGuid.g);
    // The address goes out with every bit flipped, and the receiver flips it back: 0x0100007F is
    // sent as 0xFEFFFF80.
    const uint32_t inverted = ~other.binaryAddress;
    out.WriteBits(reinterpret_cast<const uint8_t*>(&inverted), 32);
    out.WriteUInt16(other.port);
    out.WriteBit(asked);
    peer.Send(&out, HIGH_PRIORITY, RELIABLE_ORDERED, 0, to, false);
}
} // namespace

void NatFacilitator::Introduce(const SystemAddress& asker, const RakNetGUID& target)
{
    const SystemAddress host = m_Peer.GetSystemAddressFromGuid(target);
    if (host == UNASSIGNED_SYSTEM_ADDRESS || host == asker)
    {
        BitStream out;
        out.WriteUInt8(ID_NAT_TARGET_NOT_CONNECTED);
        out.WriteUInt64(target.g);
        m_Peer.Send(&out, HIGH_PRIORITY, RELIABLE_ORDERED, 0, asker, false);
        return;
    }
    SendConnectAt(m_Peer, asker, target, host, true);
    // The request carries the target's GUID alone, so the asker's is taken from its connection.
    SendConnectAt(m_Peer, host, m_Peer.GetGuidFromSystemAddress(asker), asker, false);
    ++m_Introductions;
}
