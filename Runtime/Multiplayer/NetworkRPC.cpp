// Remote procedure calls: the call message (view ID, 3-bit mode, for kind 3 a relay bit and the target
// player, the parameters), its sending by mode, the server's relay to the other players or to one, the
// buffer of remembered calls replayed to players joining later and its removal, and the arrival handler,
// which hands the call to the installed invoker (the scripting side). Everything read from the wire is
// checked against the bits present and the sender before it changes anything.
//
// Rules kept:
// - A call for one player (kind 3) is forwarded only by a server and only from a connected player; a client takes
//   calls only from its server; a call cut short is refused whole; names are matched exactly (at most 255 bytes).
// - A name marked by `SetServerChecked` runs on the server only when a client calls it, in any mode (never relayed,
//   forwarded or buffered), so a script can check a claim before anyone hears of it.
// - The buffer keeps at most 16,384 calls and 16 MiB; a player's share is the smaller of 1,024 calls and 2 MiB
//   (`kMaxBufferedRPCsPerPlayer`, `kMaxBufferedRPCBytesPerPlayer`) and an even part of the whole; players who left
//   share one part (oldest dropped, with an error), so departed players never fill it.
// - A server refuses a call (or one to forward) for a view it does not have before relaying it, logged once per peer
//   and interval.
// - Without an installed `RPCInvoker` a call reaches no script and says so.
#include "Runtime/Multiplayer/NetworkManager.h"

#include "Platform/Peer/RakPeerInterface.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Multiplayer/NetworkView.h"

#include <algorithm>

namespace
{
RPCInvoker gRPCInvoker = nullptr;
// The kind of refusal logged once per peer and interval.
constexpr int kRefusedRPCKind = 0x10005;
constexpr int kBufferFullKind = 0x10008;

// A stream holding exactly `bitCount` bits of `data`.
BitStream ExactStream(const uint8_t* data, size_t bitCount)
{
    BitStream stream;
    if (data != nullptr && bitCount > 0)
        stream.WriteBits(data, bitCount, false);
    return stream;
}

// The unread bits of `from` appended to `to`, bit for bit.
void CopyUnreadBits(BitStream& from, BitStream& to)
{
    size_t bits = from.GetNumberOfUnreadBits();
    std::vector<uint8_t> buffer((bits + 7) / 8 + 1, 0);
    if (bits > 0 && from.ReadBits(buffer.data(), bits, false))
        to.WriteBits(buffer.data(), bits, false);
}

int TargetKind(int mode)
{
    return mode & 3;
}
} // namespace

void NetworkManager::SetRPCInvoker(RPCInvoker invoker)
{
    gRPCInvoker = invoker;
}

void NetworkManager::SetServerChecked(const std::string& name, bool checked)
{
    if (checked)
        m_ServerCheckedRPCs.insert(name);
    else
        m_ServerCheckedRPCs.erase(name);
}

void NetworkManager::RegisterRPC(const char* name)
{
    m_Peer->RegisterAsRemoteProcedureCall(name, &NetworkManager::HandleArrivingRPC);
}

bool NetworkManager::SendToAllExcept(const char* name, const BitStream& bits, const SystemAddress& excluded,
                                     const uint64_t* timestamp, int group)
{
    bool all = true;
    for (const PlayerRecord& player : m_Players)
    {
        if (player.address == excluded || !IsSendingEnabled(player.address, group) || player.disconnecting)
            continue;
        if (!SendRPCTo(name, bits, player.address, timestamp))
        {
            NetError("Couldn't send RPC function '%s'\n", name);
            all = false;
        }
    }
    return all;
}

bool NetworkManager::SendToPlayer(const char* name, const BitStream& bits, int playerID)
{
    auto found = std::find_if(m_Players.begin(), m_Players.end(),
                              [&](const PlayerRecord& p) { return p.playerID == playerID; });
    if (found == m_Players.end())
    {
        NetError("Couldn't relay RPC call '%s' because the player %d is not connected", name, playerID);
        return false;
    }
    const uint64_t now = GetTimestamp();
    if (!SendRPCTo(name, bits, found->address, &now))
    {
        NetError("Couldn't relay RPC call '%s'", name);
        return false;
    }
    return true;
}

void NetworkManager::RelayRPC(const char* name, int mode, const NetworkViewID& viewID, int group,
                              const uint64_t* timestamp, const SystemAddress& sender, const BitStream& bits)
{
    NetLogFull("Relay RPC - name: %s - mode %d - sender %s", name, TargetKind(mode), sender.ToString().c_str());
    if (m_Role != kRoleServer)
        return;
    if (TargetKind(mode) == kRPCOthers || TargetKind(mode) == kRPCAll)
        SendToAllExcept(name, bits, sender, timestamp, group);
    if ((mode & kRPCBuffered) != 0)
        AddToBuffer(name, GetPlayerID(sender), viewID, group, bits);
}

size_t NetworkManager::GetBufferedRPCShare() const
{
    const size_t parts = static_cast<size_t>(std::max(m_PlayerLimit, 0)) + 2; // the players, the server, who left
    return std::min(kMaxBufferedRPCsPerPlayer, kMaxBufferedRPCs / parts);
}

size_t NetworkManager::GetBufferedRPCByteShare() const
{
    const size_t parts = static_cast<size_t>(std::max(m_PlayerLimit, 0)) + 2;
    return std::min(kMaxBufferedRPCBytesPerPlayer, kMaxBufferedRPCBytes / parts);
}

bool NetworkManager::IsPresentPlayer(int playerID) const
{
    if (playerID == m_LocalPlayerID)
        return true;
    for (const PlayerRecord& record : m_Players)
        if (record.playerID == playerID)
            return true;
    return false;
}

void NetworkManager::TrimDepartedRPCs()
{
    size_t calls = 0, bytes = 0;
    for (const BufferedRPC& entry : m_RPCBuffer)
        if (!IsPresentPlayer(entry.playerID))
        {
            ++calls;
            bytes += entry.bits.size();
        }
    const size_t share = GetBufferedRPCShare(), byteShare = GetBufferedRPCByteShare();
    int dropped = 0;
    for (auto entry = m_RPCBuffer.begin(); entry != m_RPCBuffer.end() && (calls > share || bytes > byteShare);)
    {
        if (IsPresentPlayer(entry->playerID))
        {
            ++entry;
            continue;
        }
        --calls;
        bytes -= entry->bits.size();
        m_RPCBufferBytes -= entry->bits.size();
        entry = m_RPCBuffer.erase(entry);
        ++dropped;
    }
    if (dropped > 0)
        NetError("%d buffered RPCs of players who left were dropped: their calls together keep one player's share "
                 "of the buffer (%zu calls, %zu bytes)",
                 dropped, share, byteShare);
}

void NetworkManager::AddToBuffer(const char* name, int playerID, const NetworkViewID& viewID, int group,
                                 const BitStream& bits)
{
    size_t own = 0, ownBytes = 0;
    for (const BufferedRPC& entry : m_RPCBuffer)
        if (entry.playerID == playerID)
        {
            ++own;
            ownBytes += entry.bits.size();
        }
    const size_t bytes = bits.GetNumberOfBytesUsed();
    if (own >= GetBufferedRPCShare() || ownBytes + bytes > GetBufferedRPCByteShare()
        || m_RPCBuffer.size() >= kMaxBufferedRPCs || m_RPCBufferBytes + bytes > kMaxBufferedRPCBytes)
    {
        // Logged once per player and interval: a player calling on past its share fills no log.
        LogRefusal(GetPlayerAddress(playerID), kBufferFullKind,
                   "RPC '" + std::string(name) + "' from player " + std::to_string(playerID) +
                       " was not buffered: the buffer is full");
        return;
    }
    BufferedRPC entry;
    entry.name = name;
    entry.viewID = viewID;
    entry.playerID = playerID;
    entry.group = group;
    entry.bitCount = static_cast<uint32_t>(bits.GetNumberOfBitsUsed());
    entry.bits.assign(bits.GetData(), bits.GetData() + bits.GetNumberOfBytesUsed());
    m_RPCBufferBytes += entry.bits.size();
    m_RPCBuffer.push_back(std::move(entry));
    NetLog("Added RPC '%s' to buffer.", name);
}

void NetworkManager::SendBufferedRPCs(const SystemAddress& player)
{
    for (const BufferedRPC& entry : m_RPCBuffer)
    {
        BitStream bits = ExactStream(entry.bits.data(), entry.bitCount);
        const uint64_t now = GetTimestamp();
        if (!SendRPCTo(entry.name.c_str(), bits, player, &now))
            NetError("Couldn't send buffered RPCs to client");
    }
}

void NetworkManager::RemoveRPCs(int playerID, const NetworkViewID& viewID, uint32_t groupMask)
{
    if (m_Role == kRoleClient)
    {
        m_Scratch.Reset();
        m_Scratch.WriteUInt8(kRemoveRPCsMessage);
        m_Scratch.WriteInt32(playerID);
        viewID.Serialize(m_Scratch);
        m_Scratch.WriteUInt32(groupMask);
        if (m_Peer->Send(&m_Scratch, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ServerAddress, false))
            NetLog("Sent remove RPCs player command to server");
        else
            NetError("Failed to send remove RPCs command to network");
        return;
    }
    int removed = 0;
    for (auto entry = m_RPCBuffer.begin(); entry != m_RPCBuffer.end();)
    {
        const bool inGroup = ((groupMask >> (static_cast<uint32_t>(entry->group) % 32)) & 1u) != 0;
        const bool ofView = viewID.IsUnassigned() || entry->viewID == viewID;
        const bool ofPlayer = playerID == -1 || entry->playerID == playerID;
        if (inGroup && ofView && ofPlayer)
        {
            NetLog("RPC %s with %s, player ID %d and group %d, removed from RPC buffer.", entry->name.c_str(),
                   entry->viewID.ToString().c_str(), entry->playerID, entry->group);
            m_RPCBufferBytes -= entry->bits.size();
            entry = m_RPCBuffer.erase(entry);
            ++removed;
        }
        else
            ++entry;
    }
    NetLog("%d RPC function were removed with RemoveRPC", removed);
}

// Id 130 on a server. A client may remove only its own calls: a command naming another player (or every
// player) is refused.
void NetworkManager::ReceiveRemoveRPCs(const SystemAddress& sender)
{
    if (m_Role != kRoleServer)
        return;
    int32_t playerID = 0;
    NetworkViewID viewID;
    uint32_t mask = 0;
    m_Scratch.SetData(m_CurrentPacket->data, m_CurrentPacket->length);
    m_Scratch.IgnoreBytes(1);
    if (!m_Scratch.ReadInt32(playerID) || !viewID.Deserialize(m_Scratch) || !m_Scratch.ReadUInt32(mask))
    {
        NetError("Remove RPCs command from %s refused: the message is damaged", sender.ToString().c_str());
        return;
    }
    const int senderID = GetPlayerID(sender);
    if (senderID == -1 || playerID != senderID)
    {
        NetError("Remove RPCs command from %s refused: it names calls of player %d", sender.ToString().c_str(),
                 playerID);
        return;
    }
    RemoveRPCs(playerID, viewID, mask);
}

bool NetworkManager::InvokeLocally(NetworkView& view, const char* name, BitStream& message, size_t parametersAt,
                                   const SystemAddress& sender, uint64_t timestamp)
{
    NetworkMessageInfo info;
    info.timestamp = static_cast<double>(timestamp) / 1000.0;
    info.sender = GetPlayerID(sender);
    info.viewID = view.GetViewID();
    message.SetReadOffset(parametersAt);
    if (gRPCInvoker != nullptr && gRPCInvoker(view, name, message, info))
        return true;
    if (gRPCInvoker == nullptr)
    {
        GameObject* object = view.GetGameObjectPtr();
        char text[512];
        std::snprintf(text, sizeof text,
                      "RPC call failed because the function '%s' does not exist in any script attached to'%s'", name,
                      object != nullptr ? object->GetName() : "");
        LogMessage(text, 0, "", 0, LogModeError, view.GetInstanceID());
    }
    return false;
}

bool NetworkManager::SendRPC(NetworkView& view, const char* name, int mode, int targetPlayer,
                             const BitStream& parameters)
{
    if (m_Role == kRoleNone)
    {
        NetError("Can't send RPC function since no connection was started.");
        return false;
    }
    RegisterRPC(name);
    const int kind = TargetKind(mode);
    const bool toSelf = kind == kRPCPlayer && targetPlayer == m_LocalPlayerID;
    const bool throughServer = kind == kRPCPlayer && m_Role == kRoleClient && targetPlayer != 0 && !toSelf;
    BitStream message;
    if (!view.GetViewID().Serialize(message))
    {
        NetError("RPC '%s' cannot be sent: view ID %s lies outside the range the network encodes", name,
                 view.GetViewID().ToString().c_str());
        return false;
    }
    uint8_t modeBits = static_cast<uint8_t>(mode & 7);
    message.WriteBits(&modeBits, 3);
    if (kind == kRPCPlayer)
    {
        message.WriteBit(throughServer);
        if (throughServer)
            message.WriteInt32(targetPlayer);
    }
    const size_t parametersAt = message.GetNumberOfBitsUsed();
    BitStream copy = parameters;
    copy.ResetReadPointer();
    CopyUnreadBits(copy, message);

    const uint64_t now = GetTimestamp();
    bool sent = true;
    if (toSelf)
        ;
    else if (m_Role == kRoleClient)
        sent = m_Peer->RPC(name, &message, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ServerAddress, false, &now);
    else if (kind == kRPCOthers || kind == kRPCAll)
    {
        sent = SendToAllExcept(name, message, UNASSIGNED_SYSTEM_ADDRESS, &now, view.GetGroup());
        if ((mode & kRPCBuffered) != 0)
            AddToBuffer(name, m_LocalPlayerID, view.GetViewID(), view.GetGroup(), message);
    }
    else if (kind == kRPCPlayer)
        sent = SendToPlayer(name, message, targetPlayer);
    else if ((mode & kRPCBuffered) != 0)
        AddToBuffer(name, m_LocalPlayerID, view.GetViewID(), view.GetGroup(), message);
    if (!sent)
        NetError("Couldn't send RPC function '%s'\n", name);
    // The caller runs the call itself for "all", for a call to itself, and on the server for "server".
    if (kind == kRPCAll || toSelf || (kind == kRPCServer && m_Role == kRoleServer))
        InvokeLocally(view, name, message, parametersAt, GetOwnAddress(), now);
    return sent;
}

void NetworkManager::HandleArrivingRPC(RPCParameters* parameters)
{
    auto* manager = static_cast<NetworkManager*>(parameters->recipient->GetUserData());
    if (manager == nullptr)
        return;
    const char* name = parameters->functionName;
    const SystemAddress sender = parameters->sender;
    BitStream message = ExactStream(parameters->input, parameters->numberOfBitsOfData);
    NetworkViewID viewID;
    uint8_t mode = 0;
    if (!viewID.Deserialize(message) || !message.ReadBits(&mode, 3))
    {
        manager->NetError("RPC '%s' from %s refused: the message is cut short", name, sender.ToString().c_str());
        return;
    }
    manager->NetLogFull("Received RPC '%s'- mode %d - sender %s", name, TargetKind(mode), sender.ToString().c_str());
    // A call the server checks first goes to the server only, whatever mode the client gave it: its script
    // sends it on once it has checked it.
    const bool serverOnly = manager->m_Role == kRoleServer && TargetKind(mode) != kRPCServer &&
                            manager->IsServerChecked(name);
    if (serverOnly)
    {
        manager->NetLog("RPC '%s' from %s goes to the server only: the server checks it and sends it on itself", name,
                        sender.ToString().c_str());
        if (TargetKind(mode) == kRPCPlayer)
        {
            // Its relay bit, and the player it names, are read past and dropped.
            bool relay = false;
            int32_t target = 0;
            if (!message.ReadBit(relay) || (relay && !message.ReadInt32(target)))
            {
                manager->NetError("RPC '%s' from %s refused: the message is cut short", name, sender.ToString().c_str());
                return;
            }
        }
        mode = kRPCServer;
    }
    if (TargetKind(mode) == kRPCPlayer)
    {
        bool relay = false;
        if (!message.ReadBit(relay))
        {
            manager->NetError("RPC '%s' from %s refused: the message is cut short", name, sender.ToString().c_str());
            return;
        }
        if (relay)
        {
            // Only a server forwards a call to one player, and only one a connected player sent.
            int32_t target = 0;
            if (manager->m_Role != kRoleServer || manager->GetPlayerID(sender) == -1 || !message.ReadInt32(target))
            {
                manager->NetError("RPC '%s' from %s refused: it cannot be relayed here", name,
                                  sender.ToString().c_str());
                return;
            }
            // Nor for a view the server does not have.
            if (manager->FindViewQuietly(viewID) == nullptr)
            {
                manager->LogRefusal(sender, kRefusedRPCKind,
                                    "RPC '" + std::string(name) + "' from " + sender.ToString() +
                                        " refused: the network view '" + viewID.ToString() + "' doesn't exist");
                return;
            }
            BitStream forward;
            viewID.Serialize(forward);
            forward.WriteBits(&mode, 3);
            forward.Write0();
            CopyUnreadBits(message, forward);
            manager->SendToPlayer(name, forward, target);
            return;
        }
    }
    const size_t parametersAt = message.GetReadOffset();
    // A server refuses a call for a view it does not have before anything is relayed, and logs that once per
    // peer and interval; a client hears only from its server.
    NetworkView* view = manager->m_Role == kRoleServer ? manager->FindViewQuietly(viewID) : manager->FindView(viewID);
    if (view == nullptr)
    {
        if (manager->m_Role == kRoleServer)
            manager->LogRefusal(sender, kRefusedRPCKind,
                                "View ID " + viewID.ToString() + " not found during lookup. Strange behaviour may occur\n"
                                    "Could't invoke RPC function '" + std::string(name) + "' because the networkView '" +
                                    viewID.ToString() + "' doesn't exist");
        else
            manager->NetError("Could't invoke RPC function '%s' because the networkView '%s' doesn't exist", name,
                              viewID.ToString().c_str());
        return;
    }
    if (!manager->IsReceivingEnabled(sender, view->GetGroup()))
    {
        manager->NetLog("RPC %s is ignored since the group of the network view is disabled.", name);
        return;
    }
    // A client takes calls only from the server it joined.
    if (manager->m_Role == kRoleClient && sender != manager->m_ServerAddress)
    {
        manager->NetError("RPC '%s' from %s refused: it is not the server", name, sender.ToString().c_str());
        return;
    }
    const uint64_t timestamp = parameters->remoteTimestamp;
    message.ResetReadPointer();
    manager->RelayRPC(name, mode, viewID, view->GetGroup(), timestamp != 0 ? &timestamp : nullptr, sender, message);
    manager->InvokeLocally(*view, name, message, parametersAt, sender, timestamp);
}
