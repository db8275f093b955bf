// Packet dispatch and the connection handshake: the kit's connection messages, the client init request and
// answer (buffered calls replayed to the new player), the remove-RPCs command, and the view-ID batch calls. Every field read from a packet is checked against the bits present,
// and the sender is checked against what the message may come from, before anything changes.
//
// Rules kept against what arrives:
// - A frame takes at most 512 packets in all and 512 data datagrams of one peer (`NetworkUpdate`, ReceiveBudget.h);
//   a refusal repeated by one peer ("Unhandled message %d from %s") is logged once a second per peer and kind
//   (`ShouldLogRefusal`), with the count left out.
// - The client init (129) is taken only by a peer joining a server, only from that server, once and whole (batch
//   count bounded by the bits left and by 64, batch size not 0); the player id taken is the new player's (the fourth
//   field), not the server's.
// - A server closes a connection that has not sent its join request (131) within 10 s (`SetJoinTimeout`;
//   `CloseOverdueJoins` in NetworkManager.cpp); 131 registers a peer once, only on a server, only from a connected
//   peer, only with its version present.
// - A player owns at most 64 view-ID batches (`kMaxBatchesPerPlayer`), and one address takes at most 64 a minute,
//   joins and requests together (`kMaxBatchesPerAddressPerMinute`; a join past it is refused and closed); a batch
//   answer counts only from the server, once per batch, within the encodable range.
// - At most 2 connections of one address wait for their join at once (`kMaxAwaitingJoinsPerAddress`).
// - The NAT notices 69 and 71 count only while this peer punches through: from its facilitator, about its target.
// - A session ends only on the kit's own notice or loss of the connection (a client: of the server it joined).
// - A remove-RPCs command (130) removes only the sender's own calls.
// - Proxy messages (135, 136) are taken only when a proxy is set and only from it; a relayed message speaks only for
//   a client the proxy registered (135: the inner id at byte 7, or 16 behind a time marker; 131 through it admits a
//   proxied player by `AdmitPlayer`). A server with an incoming password refuses relayed joins. Proxied players
//   count against the player limit with the direct ones; a join past it is refused (a proxied one by a relayed 18,
//   on which the proxy closes that client).
#include "Runtime/Multiplayer/NetworkManager.h"

#include "Platform/Peer/NatPunchthroughClient.h"
#include "Platform/Peer/RakPeerInterface.h"
#include "Runtime/GameObjects/GameObjectSearches.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Multiplayer/ConnectionTester.h"
#include "Runtime/Multiplayer/NetworkView.h"
#include "Runtime/Multiplayer/NetworkViewID.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace
{
constexpr int32_t kProtocolVersion = 1;
// Kinds of refusal logged once per peer and interval (beside the message ids).
constexpr int kRefusedJoinKind = 0x10001;
constexpr int kRefusedBatchKind = 0x10002;
constexpr int kMissedStateKind = 0x10006;
constexpr int kRefusedStateKind = 0x10007;

void LogAlwaysError(const std::string& text)
{
    LogMessage(text.c_str(), 0, "", 0, LogModeError, 0);
}

void LogAlwaysPlain(const std::string& text)
{
    LogMessage(text.c_str(), 0, "", 0, LogModeInfo, 0);
}

std::string Format(const char* format, const std::string& a)
{
    char text[512];
    std::snprintf(text, sizeof text, format, a.c_str());
    return text;
}
} // namespace

void NetworkManager::ProcessNetworkPacket(int messageID)
{
    Packet& packet = *m_CurrentPacket;
    const SystemAddress sender = packet.systemAddress;
    const std::string senderText = sender.ToString();
    switch (messageID)
    {
    case 1:
        return;
    case ID_RPC:
    {
        const char* error = m_Peer->HandleRPCPacket(packet.data, packet.length, sender);
        uint32_t suppressed = 0;
        // Each kind of error (a damaged call, an unknown name) is limited apart from the other.
        if (error != nullptr && m_DebugLevel >= 0
            && ShouldLogRefusal(sender, messageID * 65536 + static_cast<int>(std::hash<std::string_view>()(error) & 0xFFFF),
                                suppressed))
        {
            NetError("%s", error);
            if (suppressed > 0)
                NetError("%u more damaged or unknown remote calls from %s were refused since the last report",
                         suppressed, senderText.c_str());
        }
        return;
    }
    case ID_CONNECTION_REQUEST_ACCEPTED:
        ConnectionAccepted(sender);
        return;
    case ID_CONNECTION_ATTEMPT_FAILED:
        LogAlwaysError(Format("The connection request to %s failed. Are you sure the server can be connected to?", senderText));
        FailedToConnect(ID_CONNECTION_ATTEMPT_FAILED);
        return;
    case ID_ALREADY_CONNECTED:
        NetError("Failed to connect to %s because this system is already connected. This can occur when the network "
                 "connection is disconnected too quickly for the remote system to receive the disconnect "
                 "notification, for example when using Network.Disconnect(0).",
                 senderText.c_str());
        FailedToConnect(ID_ALREADY_CONNECTED);
        return;
    case ID_NEW_INCOMING_CONNECTION:
        NewIncomingConnection(sender);
        return;
    case ID_NO_FREE_INCOMING_CONNECTIONS:
        LogAlwaysError("The system we attempted to connect to is not accepting new connections.");
        FailedToConnect(ID_NO_FREE_INCOMING_CONNECTIONS);
        return;
    case ID_DISCONNECTION_NOTIFICATION:
    case ID_CONNECTION_LOST:
        ConnectionEnded(sender, messageID);
        return;
    case ID_RSA_PUBLIC_KEY_MISMATCH:
        LogAlwaysError("We preset an RSA public key which does not match what the system we connected to is using.");
        FailedToConnect(ID_RSA_PUBLIC_KEY_MISMATCH);
        return;
    case ID_CONNECTION_BANNED:
        LogAlwaysError("We are banned from the system we attempted to connect to.");
        FailedToConnect(ID_CONNECTION_BANNED);
        return;
    case ID_INVALID_PASSWORD:
        if (sender == m_ProxyAddress)
            LogAlwaysError("The proxy server is using a password and has refused our connection because we did not set it correctly.");
        else
            LogAlwaysError("The remote system is using a password and has refused our connection because we did not set the correct password.");
        FailedToConnect(ID_INVALID_PASSWORD);
        return;
    case ID_MODIFIED_PACKET:
        LogAlwaysError("A packet has been tampered with in transit.");
        return;
    case ID_PONG:
        LogAlwaysPlain(Format("Received pong from %s", senderText));
        ReceivePong(sender);
        return;
    case ID_NAT_PUNCHTHROUGH_SUCCEEDED:
        PunchthroughSucceeded(sender);
        return;
    case ID_NAT_TARGET_NOT_CONNECTED:
    case ID_NAT_CONNECTION_TO_TARGET_LOST:
    {
        m_Scratch.SetData(packet.data, packet.length);
        m_Scratch.IgnoreBytes(1);
        RakNetGUID target;
        uint64_t guid = 0;
        if (m_Scratch.ReadUInt64(guid))
            target.g = guid;
        // Only the facilitator's, about the exchange this peer asked for (the kit drops those of anyone else).
        if (!m_NatClientAttached || sender != m_FacilitatorAddress || m_Role != kRoleNone || target != m_NatTargetGUID)
        {
            LogRefusal(sender, messageID, "NAT notice " + std::to_string(messageID) + " from " + senderText +
                                              " refused: it is not about a punch-through this peer asked its "
                                              "facilitator for");
            return;
        }
        char text[512];
        if (messageID == ID_NAT_TARGET_NOT_CONNECTED)
            std::snprintf(text, sizeof text, "NAT target %s not connected to NAT facilitator %s\n",
                          target.ToString().c_str(), senderText.c_str());
        else
            std::snprintf(text, sizeof text, "Connection to target %s lost\n", target.ToString().c_str());
        LogAlwaysError(text);
        FailedToConnect(messageID);
        return;
    }
    case ID_NAT_PUNCHTHROUGH_FAILED:
    {
        m_Scratch.SetData(packet.data, packet.length);
        m_Scratch.IgnoreBytes(1);
        bool initiator = false;
        m_Scratch.ReadBit(initiator); // no bit counts as the receiving side
        if (initiator)
        {
            LogAlwaysError(Format("Initiating NAT punchthrough attempt to target %s failed\n", packet.guid.ToString()));
            FailedToConnect(ID_NAT_PUNCHTHROUGH_FAILED);
        }
        else
            LogAlwaysError(Format("Receiving NAT punchthrough attempt from target %s failed\n", packet.guid.ToString()));
        return;
    }
    case kStateUpdateMessage:
    case kInitialStateMessage:
        m_Scratch.SetData(packet.data, packet.length);
        RouteStateUpdate(sender);
        return;
    case kClientInitMessage:
        ReceivePlayerID();
        return;
    case kClientInitRequestMessage:
        RegisterNewPlayer();
        return;
    case kRemoveRPCsMessage:
        ReceiveRemoveRPCs(sender);
        return;
    case kProxyRelayedMessage:
    case kProxyServerAnswerMessage:
        ReceiveFromProxy(messageID, sender);
        return;
    default:
    {
        // A peer repeating an unknown message is told of once per interval, not once a datagram.
        uint32_t suppressed = 0;
        if (m_DebugLevel < 0 || !ShouldLogRefusal(sender, messageID, suppressed))
            return;
        NetError("Unhandled message %d from %s", messageID, senderText.c_str());
        if (suppressed > 0)
            NetError("%u more messages %d from %s were refused since the last report", suppressed, messageID,
                     senderText.c_str());
        return;
    }
    }
}

// What a proxy server sends a server. Its addresses name other peers, so it is taken only when this peer uses
// a proxy and only from that proxy.
void NetworkManager::ReceiveFromProxy(int messageID, const SystemAddress& sender)
{
    if (!m_UseProxy || sender != m_ProxyAddress || m_Role != kRoleServer)
    {
        NetError("Proxy message %d from %s refused: it is not this server's proxy", messageID, sender.ToString().c_str());
        return;
    }
    m_Scratch.SetData(m_CurrentPacket->data, m_CurrentPacket->length);
    m_Scratch.IgnoreBytes(1);
    if (messageID == kProxyServerAnswerMessage)
    {
        int32_t version = 0;
        uint16_t port = 0;
        if (!m_Scratch.ReadInt32(version) || !m_Scratch.ReadUInt16(port))
        {
            NetError("Proxy answer from %s refused: the message is cut short", sender.ToString().c_str());
            return;
        }
        NetLogFull("Proxy version %d", version);
        MessageData data;
        if (port == 0)
        {
            NetLogFull("Failed to initialize relay service from proxy server. No available ports reported.");
            data.SetInt(-1);
        }
        else
        {
            m_RelayPort = port;
            NetLogFull("Successfully initialized relay service from proxy server. Using port %u.", port);
            data.SetInt(-2);
        }
        SendNativeMessageToAllGameObjects(kServerInitialized, data);
        return;
    }
    if (messageID != kProxyRelayedMessage)
    {
        NetError("Proxy message %d from %s refused: a server takes only relayed messages and answers",
                 messageID, sender.ToString().c_str());
        return;
    }
    // The relayed client: the bitwise NOT of its IPv4 address (raw, network order) and its port.
    uint32_t invertedAddress = 0;
    uint16_t port = 0;
    uint8_t inner = 0;
    if (!m_Scratch.ReadBits(reinterpret_cast<uint8_t*>(&invertedAddress), 32) || !m_Scratch.ReadUInt16(port) ||
        !m_Scratch.ReadUInt8(inner))
    {
        NetError("Relayed message from the proxy %s refused: the message is cut short", sender.ToString().c_str());
        return;
    }
    SystemAddress client;
    client.binaryAddress = ~invertedAddress;
    client.port = port;
    constexpr size_t kRelayHeaderBytes = 7;
    // Behind a time marker the inner id follows the 64-bit time, at byte 16.
    if (inner == ID_TIMESTAMP)
    {
        uint64_t time = 0;
        if (!m_Scratch.ReadUInt64(time) || !m_Scratch.ReadUInt8(inner))
        {
            NetError("Relayed message from the proxy %s refused: the message is cut short", sender.ToString().c_str());
            return;
        }
        if (inner == ID_TIMESTAMP)
            inner = 0; // a second marker is no message
    }
    const PlayerRecord* player = FindPlayer(client);
    // Only a client the proxy registered here may speak through it, and a relayed address never stands for a
    // directly connected player.
    if (inner != kClientInitRequestMessage && (player == nullptr || !player->proxied))
    {
        NetError("Relayed message %d from %s refused: %s is not a proxied player", inner, sender.ToString().c_str(),
                 client.ToString().c_str());
        return;
    }
    switch (inner)
    {
    case ID_RPC:
        if (const char* error = m_Peer->HandleRPCPacket(m_CurrentPacket->data + kRelayHeaderBytes,
                                                        m_CurrentPacket->length - kRelayHeaderBytes, client))
            NetError("Error receiving proxy RPC: %s", error);
        return;
    case ID_DISCONNECTION_NOTIFICATION:
        NetLog("A proxied client has disconnected from this server. Player ID %d, IP %s", player->playerID,
               client.ToString().c_str());
        PlayerDisconnected(client);
        return;
    case kStateUpdateMessage:
    case kInitialStateMessage:
        NetLogFull("State update from client %s, through proxy", client.ToString().c_str());
        m_Scratch.SetReadOffset(kRelayHeaderBytes * 8);
        RouteStateUpdate(client);
        return;
    case kClientInitRequestMessage:
    {
        int32_t version = 0;
        if (!m_Scratch.ReadInt32(version))
        {
            NetError("Relayed client init request from %s refused: the message is cut short", sender.ToString().c_str());
            return;
        }
        NetLogFull("Proxy version %d", version);
        // A relayed join carries no password: a server that has one cannot check it, so it takes no one
        // through the proxy.
        char password[RakPeerInterface::kMaxPasswordBytes + 1];
        int passwordLength = static_cast<int>(sizeof password);
        m_Peer->GetIncomingPassword(password, &passwordLength);
        if (passwordLength > 0)
        {
            NetError("Relayed client init request from %s refused: this server has a password, which a relayed "
                     "join cannot give", client.ToString().c_str());
            return;
        }
        AdmitPlayer(client, std::string(), true);
        return;
    }
    default:
        NetError("Unhandled relayed message %d from %s", inner, sender.ToString().c_str());
        return;
    }
}

bool NetworkManager::SendRPCTo(const char* name, const BitStream& parameters, const SystemAddress& target,
                               const uint64_t* timestamp)
{
    const PlayerRecord* player = m_Role == kRoleServer ? FindPlayer(target) : nullptr;
    if (player == nullptr || !player->proxied)
        return m_Peer->RPC(name, &parameters, HIGH_PRIORITY, RELIABLE_ORDERED, 0, target, false, timestamp);
    return m_Peer->RelayedRPC(name, &parameters, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ProxyAddress, target, timestamp);
}

bool NetworkManager::SendMessageTo(const BitStream& bits, PacketPriority priority, PacketReliability reliability,
                                   const SystemAddress& target)
{
    const PlayerRecord* player = m_Role == kRoleServer ? FindPlayer(target) : nullptr;
    if (player == nullptr || !player->proxied)
        return m_Peer->Send(&bits, priority, reliability, 0, target, false);
    // A proxied player is reached through the proxy: the relay header, then the message itself.
    BitStream relayed;
    relayed.WriteUInt8(kProxyRelayMessage);
    const uint32_t invertedAddress = ~target.binaryAddress;
    relayed.WriteBits(reinterpret_cast<const uint8_t*>(&invertedAddress), 32);
    relayed.WriteUInt16(target.port);
    relayed.WriteStream(bits);
    return m_Peer->Send(&relayed, priority, reliability, 0, m_ProxyAddress, false);
}

void NetworkManager::ReceivePong(const SystemAddress& sender)
{
    if (!m_DirectConnectPending)
        return;
    m_DirectConnectPending = false;
    // The target answered inside its own network: connect there, the punch-through no longer needed.
    const std::string host = sender.ToString(false);
    const std::string password = m_ServerPassword;
    if (!Connect(host, sender.port, password))
        LogAlwaysError("Failed to connect. This is caused by an incorrect parameters, internal error or too many "
                       "existing connections.");
}

void NetworkManager::PunchthroughSucceeded(const SystemAddress& sender)
{
    Packet& packet = *m_CurrentPacket;
    if (packet.length < 2 || packet.data[1] == 0)
    {
        NetLog("Successfully accepted NAT punchthrough connection from %s\n", sender.ToString().c_str());
        return;
    }
    // Only while this peer is punching through to a server: a connection in progress or made already is not
    // started again.
    if (!m_NatClientAttached || m_Role != kRoleNone || m_Peer->IsConnected(sender, true))
    {
        NetError("NAT punch-through result from %s refused: no punch-through to it is under way",
                 sender.ToString().c_str());
        return;
    }
    NetLog("Successfully performed NAT punchthrough to %s\n", sender.ToString().c_str());
    m_ServerAddress = sender;
    const std::string host = sender.ToString(false);
    if (!m_Peer->Connect(host.c_str(), sender.port, m_ServerPassword.empty() ? nullptr : m_ServerPassword.data(),
                         static_cast<int>(m_ServerPassword.size()), 0, 12, 500))
        LogAlwaysError("Failed to connect. This is caused by an incorrect parameters, internal error or too many "
                       "existing connections.");
}

void NetworkManager::ConnectionAccepted(const SystemAddress& sender)
{
    if (m_NatClientAttached && sender == m_FacilitatorAddress && m_Role != kRoleServer)
    {
        NetLog("Connected to facilitator at %s\n", sender.ToString().c_str());
        NetLog("Doing NAT punch through to %s using %s\n", m_NatTargetGUID.ToString().c_str(),
               m_FacilitatorAddress.ToString().c_str());
        m_NatClient->OpenNAT(m_NatTargetGUID, m_FacilitatorAddress);
        return;
    }
    if (sender == m_FacilitatorAddress && m_Role == kRoleServer)
    {
        NetLog("Connected to facilitator at %s\n", sender.ToString().c_str());
        return;
    }
    if (sender == m_ProxyAddress && m_Role == kRoleServer)
    {
        if (!m_UseProxy)
        {
            LogAlwaysError("Connected to proxy server but proxy support not enabled.");
            return;
        }
        m_Scratch.Reset();
        m_Scratch.WriteUInt8(kProxyServerAnswerMessage);
        m_Scratch.WriteInt32(1);
        if (m_Peer->Send(&m_Scratch, HIGH_PRIORITY, RELIABLE_ORDERED, 0, sender, false))
            NetLog("Sending init req. to proxy server at %s", sender.ToString().c_str());
        else
            LogAlwaysError("Failed to send server init to proxy server.");
        return;
    }
    if (m_UseProxy && m_Role == kRoleNone)
    {
        // Through the proxy, only the proxy's acceptance counts: the request names the server it is to reach.
        if (sender != m_ProxyAddress)
        {
            NetError("Connection accepted by %s refused: this peer connects through the proxy %s",
                     sender.ToString().c_str(), m_ProxyAddress.ToString().c_str());
            return;
        }
        m_Scratch.Reset();
        m_Scratch.WriteUInt8(kProxyConnectMessage);
        m_Scratch.WriteInt32(1);
        const uint32_t invertedAddress = ~m_ServerAddress.binaryAddress;
        m_Scratch.WriteBits(reinterpret_cast<const uint8_t*>(&invertedAddress), 32);
        m_Scratch.WriteUInt16(m_ServerAddress.port);
        m_Scratch.WriteBit(!m_ServerPassword.empty());
        if (!m_ServerPassword.empty())
        {
            m_Scratch.WriteUInt64(m_ServerPassword.size());
            m_Scratch.WriteBytes(m_ServerPassword.data(), m_ServerPassword.size());
        }
        m_Scratch.WriteBit(false); // no NAT punch-through client is attached
        m_Scratch.WriteInt32(1);
        NetLog("Sending init req. to %s, relayed through proxy", m_ServerAddress.ToString().c_str());
        if (!m_Peer->Send(&m_Scratch, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ProxyAddress, false))
            LogAlwaysError("Failed to send client init to server.");
        NetLog("Connected to %s\n", sender.ToString().c_str());
        return;
    }
    m_Scratch.Reset();
    m_Scratch.WriteUInt8(kClientInitRequestMessage);
    m_Scratch.WriteInt32(kProtocolVersion);
    m_ServerAddress = sender;
    if (!m_Peer->Send(&m_Scratch, HIGH_PRIORITY, RELIABLE_ORDERED, 0, sender, false))
        LogAlwaysError("Failed to send client init to server.");
    NetLog("Connected to %s\n", sender.ToString().c_str());
}

void NetworkManager::NewIncomingConnection(const SystemAddress& sender)
{
    // The connection tester reached this peer: it can be connected to.
    if (m_ConnectionTester != nullptr && m_ConnectionTester->IsRunning() && sender == m_TesterAddress)
    {
        m_ConnectionTester->TesterConnectedBack();
        m_TesterStatus = 2;
        m_Peer->CloseConnection(sender, true, 0, LOW_PRIORITY);
        return;
    }
    if (m_Role == kRoleServer)
    {
        NetLog("New connection established (%s)", sender.ToString().c_str());
        // It holds a slot until it joins: a connection that never sends its join request is closed in time,
        // and one address has only a few waiting at once.
        const size_t waiting = static_cast<size_t>(std::count_if(
            m_AwaitingJoin.begin(), m_AwaitingJoin.end(),
            [&](const auto& entry) { return entry.first.binaryAddress == sender.binaryAddress; }));
        if (waiting >= kMaxAwaitingJoinsPerAddress)
        {
            LogRefusal(sender, kRefusedJoinKind,
                       "Connection from " + sender.ToString() + " closed: " + std::to_string(waiting) +
                           " connections of its address wait for their join already");
            m_Peer->CloseConnection(sender, true, 0, LOW_PRIORITY);
            return;
        }
        m_AwaitingJoin.emplace_back(sender, GetPeerTime());
        return;
    }
    m_Peer->CloseConnection(sender, true, 0, LOW_PRIORITY);
    NetError("New incoming connection but not a server.");
}

void NetworkManager::ConnectionEnded(const SystemAddress& sender, int messageID)
{
    if ((m_Role == kRoleServer && (sender == m_OldMasterServerAddress || sender == m_OldFacilitatorAddress))
        || sender == m_TesterAddress)
        return;
    if (sender == m_FacilitatorAddress && m_Role == kRoleServer)
    {
        const std::string host = sender.ToString(false);
        if (m_Peer->Connect(host.c_str(), sender.port, nullptr, 0, 0, 12, 500))
            LogAlwaysPlain("Connection lost to NAT facilitator, reconnecting.\n");
        else
            LogAlwaysError(Format("Failed to reconnect to NAT facilitator at %s\n", sender.ToString()));
        return;
    }
    // A client's facilitator leaving is not its server leaving.
    if (sender == m_FacilitatorAddress && m_NatClientAttached)
        return;
    if (sender == m_ProxyAddress)
    {
        NetLogFull("Lost connection to proxy server at %s", sender.ToString().c_str());
        if (m_Role == kRoleClient)
        {
            MessageData data;
            data.SetInt(messageID);
            SendNativeMessageToAllGameObjects(kDisconnectedFromServer, data);
        }
        return;
    }
    if (m_Role != kRoleServer)
    {
        // Only the server being connected to can end this client's session; another peer's notice is not
        // that server leaving.
        if (m_ServerAddress != UNASSIGNED_SYSTEM_ADDRESS && sender != m_ServerAddress)
            return;
        LogAlwaysPlain("The server has disconnected from the client. Most likely the server has shut down.");
        MessageData data;
        data.SetInt(messageID);
        SendNativeMessageToAllGameObjects(kDisconnectedFromServer, data);
        m_Role = kRoleNone;
        m_Players.clear();
        return;
    }
    NetLog("A client has disconnected from this server. Player ID %d, IP %s", GetPlayerID(sender),
           sender.ToString().c_str());
    PlayerDisconnected(sender);
}

void NetworkManager::PlayerDisconnected(const SystemAddress& address)
{
    auto found = std::find_if(m_Players.begin(), m_Players.end(),
                              [&](const PlayerRecord& r) { return r.address == address; });
    if (found == m_Players.end())
    {
        LogAlwaysError("A client which was not in the connected player list disconnected. ???");
        return;
    }
    int playerID = found->playerID;
    for (PlayerRecord& record : m_Players)
        if (record.playerID == playerID)
        {
            record.disconnecting = true;
            break;
        }
    MessageData data;
    data.SetInt(playerID);
    SendNativeMessageToAllGameObjects(kPlayerDisconnected, data);
    found = std::find_if(m_Players.begin(), m_Players.end(), [&](const PlayerRecord& r) { return r.address == address; });
    if (found == m_Players.end())
        return;
    if (found->scopeIndex >= 0 && static_cast<size_t>(found->scopeIndex) < m_ScopeIndexUsed.size())
        m_ScopeIndexUsed[static_cast<size_t>(found->scopeIndex)] = false;
    m_Players.erase(found);
    TrimDepartedRPCs();
}

void NetworkManager::RegisterNewPlayer()
{
    Packet& packet = *m_CurrentPacket;
    const SystemAddress sender = packet.systemAddress;
    // A player is registered once, by a server, from a peer connected to it, with a readable request.
    if (m_Role != kRoleServer)
    {
        NetError("Client init request from %s refused: this peer is not a server", sender.ToString().c_str());
        return;
    }
    if (!m_Peer->IsConnected(sender) || FindPlayer(sender) != nullptr)
    {
        NetError("Client init request from %s refused: not a new connection", sender.ToString().c_str());
        return;
    }
    m_Scratch.SetData(packet.data, packet.length);
    m_Scratch.IgnoreBytes(1);
    AdmitPlayer(sender, packet.guid.ToString(), false);
}

void NetworkManager::AdmitPlayer(const SystemAddress& sender, const std::string& guidText, bool proxied)
{
    if (m_Role != kRoleServer || FindPlayer(sender) != nullptr)
    {
        NetError("Client init request from %s refused: not a new connection", sender.ToString().c_str());
        return;
    }
    // Players joining through the proxy count against the player limit as direct ones do (the peer's own
    // limit sees only the proxy's one connection). Past it the join is refused: a direct player's connection
    // closes, and the proxy is told to close a proxied player's (a relayed 18, "no free incoming connections").
    if (m_Players.size() >= static_cast<size_t>(std::max(m_PlayerLimit, 0)))
    {
        NetError("Client init request from %s refused: the server holds its %d players", sender.ToString().c_str(),
                 m_PlayerLimit);
        if (proxied)
        {
            BitStream refusal;
            refusal.WriteUInt8(kProxyRelayMessage);
            const uint32_t invertedAddress = ~sender.binaryAddress;
            refusal.WriteBits(reinterpret_cast<const uint8_t*>(&invertedAddress), 32);
            refusal.WriteUInt16(sender.port);
            refusal.WriteUInt8(ID_NO_FREE_INCOMING_CONNECTIONS);
            m_Peer->Send(&refusal, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ProxyAddress, false);
        }
        else
            m_Peer->CloseConnection(sender, true);
        return;
    }
    int32_t version = 0;
    if (!m_Scratch.ReadInt32(version))
    {
        NetError("Client init request from %s refused: the message is cut short", sender.ToString().c_str());
        return;
    }
    uint32_t batchSize = m_ViewIDAllocator.GetBatchSize();
    uint32_t count = batchSize == 0 ? 1 : 1 + (static_cast<uint32_t>(m_MinimumFreeViewIDs) - 1) / batchSize;
    if (count > kMaxBatchesPerPlayer)
        count = kMaxBatchesPerPlayer;
    // An address joining again and again takes no more batches a minute than its allowance.
    if (!TakeBatchAllowance(sender, count))
    {
        LogRefusal(sender, kRefusedJoinKind,
                   "Client init request from " + sender.ToString() + " refused: its address took " +
                       std::to_string(kMaxBatchesPerAddressPerMinute) + " view ID batches within the minute");
        if (!proxied)
            m_Peer->CloseConnection(sender, true, 0, LOW_PRIORITY);
        return;
    }
    int id = ++m_LastPlayerID;
    NetLogFull("Network protocol version %d connected", version);

    PlayerRecord record;
    record.playerID = id;
    record.scopeIndex = AllocateScopeIndex();
    record.address = sender;
    record.guidText = guidText;
    record.proxied = proxied;
    if (proxied)
        NetLog("Registering new proxied client %s", sender.ToString().c_str());
    m_Players.push_back(record);

    std::vector<uint32_t> batches;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t batch = m_ViewIDAllocator.AllocateBatch(id);
        if (batch == ViewIDAllocator::kNoBatch)
            break;
        batches.push_back(batch);
    }
    m_Scratch.Reset();
    m_Scratch.WriteUInt8(kClientInitMessage);
    m_Scratch.WriteInt32(1);
    m_Scratch.WriteInt32(m_LocalPlayerID);
    m_Scratch.WriteInt32(id);
    m_Scratch.WriteUInt32(batchSize);
    m_Scratch.WriteUInt32(static_cast<uint32_t>(batches.size()));
    for (uint32_t batch : batches)
        m_Scratch.WriteUInt32(batch);
    NetLogFull("Allocated %d batches of size %d for player %d", static_cast<int>(batches.size()),
               static_cast<int>(batchSize), id);
    if (SendMessageTo(m_Scratch, HIGH_PRIORITY, RELIABLE_ORDERED, sender))
        NetLog("Sent initalization to player %d", id);
    else
        LogAlwaysError("Failed to send initialization message to new client");
    // The remembered calls follow the initialisation on the same ordered channel.
    SendBufferedRPCs(sender);
    MessageData data;
    data.SetInt(id);
    SendNativeMessageToAllGameObjects(kPlayerConnected, data);
}

void NetworkManager::ReceivePlayerID()
{
    Packet& packet = *m_CurrentPacket;
    const SystemAddress sender = packet.systemAddress;
    // Accepted only from the server this peer is connecting to (through the proxy: from the proxy), once, and
    // only when whole.
    const SystemAddress& joining = m_UseProxy ? m_ProxyAddress : m_ServerAddress;
    if (m_Role != kRoleNone || m_ServerAddress == UNASSIGNED_SYSTEM_ADDRESS || sender != joining)
    {
        NetError("Client initialisation from %s refused: it is not the server being connected to",
                 sender.ToString().c_str());
        return;
    }
    m_Scratch.SetData(packet.data, packet.length);
    m_Scratch.IgnoreBytes(1);
    int32_t unused = 0, serverPlayer = 0, newPlayer = 0;
    uint32_t batchSize = 0, count = 0;
    if (!m_Scratch.ReadInt32(unused) || !m_Scratch.ReadInt32(serverPlayer) || !m_Scratch.ReadInt32(newPlayer)
        || !m_Scratch.ReadUInt32(batchSize) || !m_Scratch.ReadUInt32(count)
        || count > m_Scratch.GetNumberOfUnreadBits() / 32 || count > kMaxBatchesPerPlayer || batchSize == 0
        || newPlayer < 0)
    {
        NetError("Client initialisation from %s refused: the message is damaged", sender.ToString().c_str());
        return;
    }
    std::vector<uint32_t> batches(count);
    for (uint32_t& batch : batches)
        m_Scratch.ReadUInt32(batch);
    // The message carries the server's id, then the new player's: this peer is the new player.
    m_LocalPlayerID = newPlayer;
    m_ViewIDAllocator.Clear(batchSize, static_cast<uint32_t>(m_MinimumFreeViewIDs), serverPlayer, m_LocalPlayerID);
    for (uint32_t batch : batches)
        m_ViewIDAllocator.FeedAvailableBatch(batch);

    PlayerRecord server;
    server.playerID = serverPlayer;
    server.scopeIndex = 0;
    server.address = sender;
    m_Players.push_back(server);
    m_Role = kRoleClient;
    m_SendGroups = -1;
    // Through a proxy, everything for the server goes to the proxy.
    if (m_UseProxy)
        m_ServerAddress = m_ProxyAddress;
    MessageData data;
    SendNativeMessageToAllGameObjects(kConnectedToServer, data);
    NetLog("Set player ID to %d\n", m_LocalPlayerID);
}

void NetworkManager::RouteStateUpdate(const SystemAddress& sender)
{
    uint8_t id = 0;
    double timestamp = -1.0;
    if (!m_Scratch.ReadUInt8(id))
        return;
    if (id == ID_TIMESTAMP)
    {
        uint64_t time = 0;
        if (!m_Scratch.ReadUInt64(time) || !m_Scratch.ReadUInt8(id))
            return;
        timestamp = static_cast<double>(time) / 1000.0;
    }
    NetworkViewID viewID;
    if (!viewID.Deserialize(m_Scratch))
    {
        NetError("Received state update from %s with a damaged view ID", sender.ToString().c_str());
        return;
    }
    if (viewID.IsUnassigned())
    {
        NetError("Received state update from %s for the unassigned view ID", sender.ToString().c_str());
        return;
    }
    NetworkMessageInfo info;
    info.timestamp = timestamp;
    info.sender = GetPlayerID(sender);
    info.viewID = viewID;
    // A server logs what a peer sends in vain once per peer and interval (a client hears only its server).
    NetworkView* view = m_Role == kRoleServer ? FindViewQuietly(viewID) : FindView(viewID);
    if (view == nullptr)
    {
        if (m_Role == kRoleServer)
            LogRefusal(sender, kMissedStateKind,
                       "View ID " + viewID.ToString() + " not found during lookup. Strange behaviour may occur\n"
                           "Received state update for view id' " + viewID.ToString() + "' but the NetworkView doesn't exist");
        else
            NetError("Received state update for view id' %s' but the NetworkView doesn't exist", viewID.ToString().c_str());
        return;
    }
    if (!IsReceivingEnabled(sender, view->GetGroup()))
    {
        if (m_DebugLevel > 0)
        {
            char text[512];
            std::snprintf(text, sizeof text,
                          "Received state update for view '%s' and ignored it because the channel %d is disabled.\n",
                          viewID.ToString().c_str(), view->GetGroup());
            LogMessage(text, 0, "", 0, LogModeInfo, view->GetInstanceID());
        }
        return;
    }
    if (m_Role == kRoleClient)
    {
        if (view->GetOwnerAddress().binaryAddress != 0)
        {
            NetError("State update for an object this players owns has been received. Packet was ignored.");
            return;
        }
        const SystemAddress& server = m_UseProxy ? m_ProxyAddress : m_ServerAddress;
        if (sender != server)
        {
            NetError("State update was received from someone else than the server. Packet was ignored. Sender was %s",
                     sender.ToString().c_str());
            return;
        }
    }
    else if (m_Role == kRoleServer && view->GetOwnerAddress() != sender)
    {
        // A server takes a view's state only from the player owning the view.
        LogRefusal(sender, kRefusedStateKind,
                   "State update for view ID " + viewID.ToString() + " from " + sender.ToString() +
                       " was ignored: the sender does not own the view");
        return;
    }
    else if (m_Role == kRoleNone)
        return;
    view->ApplyStateUpdate(m_Scratch, info, id);
}

bool NetworkManager::RequestViewIDBatch()
{
    if (m_Role != kRoleClient)
        return false;
    BitStream none;
    if (!m_Peer->RPC("__RPCRequestViewIDBatch", &none, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ServerAddress, false,
                     nullptr))
        return false;
    ++m_ViewIDAllocator.m_PendingRequests;
    return true;
}

void NetworkManager::RPCRequestViewIDBatch(RPCParameters* parameters)
{
    auto* manager = static_cast<NetworkManager*>(parameters->recipient->GetUserData());
    if (manager == nullptr || manager->m_Role != kRoleServer)
        return;
    int player = manager->GetPlayerID(parameters->sender);
    if (player == -1)
    {
        manager->NetError("Failed to send RPC batch to because he is not in the player list!");
        return;
    }
    ViewIDAllocator& allocator = manager->m_ViewIDAllocator;
    if (allocator.CountBatchesOf(player) >= kMaxBatchesPerPlayer)
    {
        manager->LogRefusal(parameters->sender, kRefusedBatchKind,
                            "View ID batch request from player " + std::to_string(player) + " refused: it holds " +
                                std::to_string(allocator.CountBatchesOf(player)) + " batches already");
        return;
    }
    if (!manager->TakeBatchAllowance(parameters->sender, 1))
    {
        manager->LogRefusal(parameters->sender, kRefusedBatchKind,
                            "View ID batch request from player " + std::to_string(player) + " refused: its address took " +
                                std::to_string(kMaxBatchesPerAddressPerMinute) + " batches within the minute");
        return;
    }
    uint32_t batch = allocator.AllocateBatch(player);
    if (batch == ViewIDAllocator::kNoBatch)
    {
        manager->NetError("View ID batch request from player %d refused: no view IDs are left", player);
        return;
    }
    BitStream answer;
    answer.WriteUInt32(batch);
    if (manager->SendRPCTo("__RPCReceiveViewIDBatch", answer, parameters->sender, nullptr))
        manager->NetLogFull("Sent batch %d of size %d to %d\n", static_cast<int>(batch),
                            static_cast<int>(allocator.GetBatchSize()), player);
    else
        manager->NetError("Failed to send RPC batch to client!");
}

void NetworkManager::RPCReceiveViewIDBatch(RPCParameters* parameters)
{
    auto* manager = static_cast<NetworkManager*>(parameters->recipient->GetUserData());
    if (manager == nullptr)
        return;
    BitStream in(parameters->input, (parameters->numberOfBitsOfData + 7) / 8);
    uint32_t batch = 0;
    if (parameters->numberOfBitsOfData < 32 || !in.ReadUInt32(batch) || parameters->sender != manager->m_ServerAddress
        || manager->m_Role != kRoleClient || !manager->m_ViewIDAllocator.FeedAvailableBatch(batch))
    {
        manager->NetError("Failed receiving RPC batch index");
        return;
    }
    if (manager->m_ViewIDAllocator.m_PendingRequests > 0)
        --manager->m_ViewIDAllocator.m_PendingRequests;
}
