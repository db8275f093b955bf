// One frame's share of a peer's packets: the network manager, the master server's client and the connection
// tester take their packets through it, so a flood keeps no frame: at most `packets` packets and two socket
// polls a frame (each poll bounded by the peer kit per connection and in all); what is left waits for the next
// frame. Main thread only.
#pragma once

#include "Platform/Peer/RakPeerInterface.h"

#include <cstddef>

class ReceiveBudget
{
public:
    static constexpr size_t kPacketsPerFrame = 512;
    static constexpr unsigned kPollsPerFrame = 2;

    explicit ReceiveBudget(RakPeerInterface& peer, size_t packets = kPacketsPerFrame)
        : m_Peer(peer), m_PacketsLeft(packets)
    {
    }
    // The next packet (the caller deallocates it), or none once the frame's share is spent or nothing waits.
    Packet* Next()
    {
        if (m_PacketsLeft == 0)
            return nullptr;
        if (m_Peer.GetWaitingPacketCount() == 0)
        {
            if (m_Polls == kPollsPerFrame)
                return nullptr;
            ++m_Polls;
        }
        Packet* packet = m_Peer.Receive();
        if (packet != nullptr)
        {
            --m_PacketsLeft;
            ++m_Taken;
        }
        return packet;
    }
    size_t GetTaken() const { return m_Taken; }

private:
    RakPeerInterface& m_Peer;
    size_t m_PacketsLeft;
    size_t m_Taken = 0;
    unsigned m_Polls = 0;
};
