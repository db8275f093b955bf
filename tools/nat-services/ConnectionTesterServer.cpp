// The connection tester (ConnectionTesterServer.h).
#include "tools/nat-services/ConnectionTesterServer.h"

#include "Platform/Peer/BitStream.h"

#include <algorithm>

// Runs one peer that takes requests from connected hosts and, for reachability, makes an outgoing
// connection of its own. Such a request stores the target and the requester in m_ConnectingBack,
// and the verdict comes in a later Update, when a notice arrives from that target. An accepted
// attempt is closed without an answer, since the connection itself told the host; a failed one
// sends the unreachable answer to the requester. Start has to succeed first, and Update must then
// be called again and again for attempts to finish.
bool ConnectionTesterServer::Start(uint16_t port, const std::string& host, unsigned connections)
{
    SocketDescriptor socket{port, host};
    if (!m_Peer.Startup(connections, 0, &socket, 1))
        return false;
    m_Peer.SetMaximumIncomingConnections(static_cast<unsigned short>(connections));
    return true;
}

void ConnectionTesterServer::Update()
{
    for (int i = 0; i < 512; ++i)
    {
        Packet* packet = m_Peer.Receive();
        if (packet == nullptr)
            return;
        const SystemAddress from = packet->systemAddress;
        BitStream in(packet->data, packet->length);
        uint8_t id = 0;
        in.ReadUInt8(id);
        // Looked up before Screen, so that notices about the tester's own outgoing attempts are
        // not counted against the host's address.
        auto pending = std::find_if(m_ConnectingBack.begin(), m_ConnectingBack.end(),
                                    [&](const ConnectBack& c) { return c.target == from; });
        // A connection notice of a requester: counted, or the connection closed over its address's share.
        if (pending == m_ConnectingBack.end() && m_PerAddress.Screen(m_Peer, *packet))
        {
            m_Peer.DeallocatePacket(packet);
            continue;
        }
        if (pending != m_ConnectingBack.end() && id == ID_CONNECTION_REQUEST_ACCEPTED)
        {
            // Reached: the host saw this tester connect; the connection has served.
            m_Peer.CloseConnection(from, true);
            m_ConnectingBack.erase(pending);
        }
        else if (pending != m_ConnectingBack.end() && id >= ID_CONNECTION_ATTEMPT_FAILED &&
                 id <= ID_INVALID_PASSWORD)
        {
            // Every id between the two bounds counts as a failure, so this branch depends on their
            // numeric order. The answer is sent before the erase because the requester is read
            // from the entry.
            const uint8_t answer = kUnreachableAnswerMessage;
            m_Peer.Send(&answer, 1, HIGH_PRIORITY, RELIABLE, 0, pending->requester, false);
            m_ConnectingBack.erase(pending);
        }
        else if (id == kReachabilityRequestMessage && m_Peer.IsConnected(from) &&
                 std::none_of(m_ConnectingBack.begin(), m_ConnectingBack.end(),
                              [&](const ConnectBack& c) { return c.requester == from; }))
        {
            uint32_t port = 0;
            // The port travels as 32 bits and is checked before it is narrowed: 65536 is dropped
            // here, where the cast would make it 0. With 64 attempts pending, a further request
            // gets no answer.
            if (in.ReadUInt32(port) && port != 0 && port <= 0xFFFF && m_ConnectingBack.size() < 64)
            {
                ConnectBack back{from, from};
                back.target.port = static_cast<uint16_t>(port);
                const std::string host = from.ToString(false);
                if (m_Peer.Connect(host.c_str(), back.target.port, nullptr, 0, 0, 5, 200))
                    m_ConnectingBack.push_back(back);
                else
                {
                    const uint8_t answer = kUnreachableAnswerMessage;
                    m_Peer.Send(&answer, 1, HIGH_PRIORITY, RELIABLE, 0, from, false);
                }
            }
        }
        else if (id == kNatTypeRequestMessage && m_Peer.IsConnected(from))
        {
            const uint8_t answer[2] = {kNatTypeAnswerMessage, m_NatType};
            m_Peer.Send(answer, 2, HIGH_PRIORITY, RELIABLE, 0, from, false);
        }
        m_Peer.DeallocatePacket(packet);
    }
}
