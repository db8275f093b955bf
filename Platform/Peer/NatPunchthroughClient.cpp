// The NAT punch-through client (NatPunchthroughClient.h).
#include "Platform/Peer/NatPunchthroughClient.h"

#include "Platform/Peer/BitStream.h"

// Asks a facilitator for an introduction to another peer and starts punching once the answer
// arrives. OpenNAT records the facilitator and sends the request; OnReceive later accepts the
// answer only from that recorded address, then hands the target to the peer's StartPunch.
bool NatPunchthroughClient::OpenNAT(const RakNetGUID& target, const SystemAddress& facilitator)
{
    if (m_Peer == nullptr || !m_Peer->IsConnected(facilitator))
        return false;
    // Stored before sending, because OnReceive compares the sender with it. A later call with
    // another facilitator replaces it.
    m_Facilitator = facilitator;
    BitStream request;
    request.WriteUInt8(kRequestMessage);
    request.WriteUInt64(target.g);
    return m_Peer->Send(&request, HIGH_PRIORITY, RELIABLE_ORDERED, 0, facilitator, false);
}

bool NatPunchthroughClient::OnReceive(Packet* packet)
{
    if (m_Peer == nullptr || packet->length == 0 || packet->data[0] != kConnectAtMessage)
        return false;
    // Only the facilitator says where another peer is; from anyone else the message is not this client's.
    if (packet->systemAddress != m_Facilitator)
        return false;
    BitStream in(packet->data, packet->length);
    uint8_t id = 0;
    uint64_t guid = 0;
    uint32_t invertedAddress = 0;
    uint16_t port = 0;
    bool initiator = false;
    // True consumes the message even when it is too short or names port 0, and no punch starts.
    if (!in.ReadUInt8(id) || !in.ReadUInt64(guid) || !in.ReadBits(reinterpret_cast<uint8_t*>(&invertedAddress), 32) ||
        !in.ReadUInt16(port) || !in.ReadBit(initiator) || port == 0)
        return true; // damaged: dropped
    SystemAddress target;
    // The 32 raw bits were read in memory order, so inverting them gives the network-order form
    // binaryAddress holds.
    target.binaryAddress = ~invertedAddress;
    target.port = port;
    RakNetGUID other;
    other.g = guid;
    m_Peer->StartPunch(target, other, initiator);
    return true;
}
