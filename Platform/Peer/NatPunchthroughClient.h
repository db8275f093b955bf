// The NAT punch-through client: a plugin of a peer connected to a NAT facilitator. `OpenNAT` asks the
// facilitator to bring this peer and the peer of a GUID together; the facilitator tells both where the other
// is (its address as the facilitator sees it), and each punches towards the other (RakPeerInterface::
// StartPunch), so both NATs let the other's datagrams in. Results arrive as the kit's packets: 74 punched
// (byte 1: 1 on the side that asked), 73 failed (its first bit: the side that asked), and from the facilitator
// 69 (the target is not connected to it) or 70 (it is, but did not answer); 69 to 72 only from the
// facilitator of an attached client (from anyone else the peer drops them). The facilitator's own message
// is taken by the client and never reaches Receive's caller. Main thread only.
#pragma once

#include "Platform/Peer/PeerTypes.h"
#include "Platform/Peer/RakPeerInterface.h"

class NatPunchthroughClient : public PluginInterface2
{
public:
    // Client to facilitator: the id, the target's GUID (64 bits).
    static constexpr uint8_t kRequestMessage = 67;
    // Facilitator to both: the id, the other peer's GUID (64 bits), the bitwise NOT of its IPv4 address
    // (32 raw bits), its port (16 bits), one bit: the receiver asked.
    static constexpr uint8_t kConnectAtMessage = 68;

    // The facilitator this client takes its message from (set by OpenNAT too).
    void SetFacilitator(const SystemAddress& facilitator) { m_Facilitator = facilitator; }
    const SystemAddress& GetFacilitator() const { return m_Facilitator; }
    // Asks the facilitator for the target; false when not attached or not connected to the facilitator.
    bool OpenNAT(const RakNetGUID& target, const SystemAddress& facilitator);

    void OnAttach(RakPeerInterface* peer) override { m_Peer = peer; }
    void OnDetach(RakPeerInterface*) override { m_Peer = nullptr; }
    bool OnReceive(Packet* packet) override;
    // Its facilitator's notices (69 to 72) reach the peer's owner; everyone else's are dropped by the peer.
    bool IsFacilitator(const SystemAddress& address) const override
    {
        return m_Peer != nullptr && m_Facilitator != UNASSIGNED_SYSTEM_ADDRESS && address == m_Facilitator;
    }

private:
    RakPeerInterface* m_Peer = nullptr;
    SystemAddress m_Facilitator;
};
