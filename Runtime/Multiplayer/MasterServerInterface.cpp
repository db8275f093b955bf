// The master-server client: host registration and its updates over the network manager's peer, host-list
// queries over the interface's own query peer, and the handler of every message the master server sends.
//
// Rules kept: replies whose counts or lengths pass their bytes, or whose texts lack their terminator, are refused
// whole (the host list left empty); a row id past the 31-bit range is refused; passwords are never logged. No master
// server is built in: `kDefaultHostName` never resolves until `SetMasterServerAddress` names one. An update is sent
// at the interval only when a cell changed.
#include "Runtime/Multiplayer/MasterServerInterface.h"
#include "Runtime/Multiplayer/ReceiveBudget.h"

#include "Platform/Peer/RakPeerInterface.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObjectSearches.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Multiplayer/NetworkManager.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// The order is part of the format: RefreshHostCells fills its cells by these indexes and
// ReceiveHostList reads them back as c[0] to c[7]. CellOf looks cells up by the exact text.
const char* const MasterServerInterface::kColumnNames[8] = {"NAT",  "Game name", "Connected players",
                                                            "Player limit", "Password protected", "IP address",
                                                            "Port", "Comment"};

namespace
{
constexpr uint8_t kRowIdentifierMessage = 200;
constexpr uint8_t kRedirectMessage = 201;
constexpr uint8_t kTextMessage = 202;
// Room for the longest dotted IPv4 text, 15 characters, and its terminator.
// GetInterfaceAddressBlock writes slots of this size and ReceiveHostList cuts the block at the
// same step.
constexpr size_t kAddressSlot = 16;
constexpr size_t kMaxAddresses = 10;
// The first registered cell of a reply row, and the master server's own text after the eight.
constexpr size_t kFirstHostCell = 4;
// The four leading cells plus the eight registered ones put this text at index 12, the highest
// index ReceiveHostList reads.
constexpr size_t kHostIdentifierCell = 12;

void LogError(const std::string& text)
{
    LogMessage(text.c_str(), 0, "", 0, LogModeError, 0);
}

void LogPlain(const std::string& text)
{
    LogMessage(text.c_str(), 0, "", 0, LogModeInfo, 0);
}

// What the value means depends on the message: an event code for kMasterServerEvent, a peer
// message ID or a negative code for the connection messages.
void Notify(MessageIdentifier& message, int value)
{
    MessageData data;
    data.SetInt(value);
    SendNativeMessageToAllGameObjects(message, data);
}

// Without a manager the level is 0, which turns off the messages that ask for level 1 or more.
int DebugLevel()
{
    NetworkManager* manager = GetNetworkManager();
    return manager != nullptr ? manager->GetDebugLevel() : 0;
}

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...)
{
    // Longer text is cut at 1023 characters; vsnprintf stays within the size it is given and
    // terminates the result. A long game name or comment therefore shortens the log line only.
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// Returns the first cell whose column has this name, or null. The pointer leads into the vector,
// so it is good only until the cells are replaced.
const HostListCell* CellOf(const std::vector<HostListUpdateCell>& cells, const char* name)
{
    for (const HostListUpdateCell& cell : cells)
        if (cell.column.name == name)
            return &cell.cell;
    return nullptr;
}

int32_t Truncated(const HostListCell& cell)
{
    const double value = cell.number;
    // Converting a double outside the int32_t range is undefined, so such values, infinities and
    // NaN become 0. The bounds allow for the fraction being dropped: 2147483647.9 passes and gives
    // 2147483647, while 2147483648.0 gives 0.
    if (!std::isfinite(value) || value >= 2147483648.0 || value <= -2147483649.0)
        return 0;
    return static_cast<int32_t>(value);
}

// A system address as the redirect carries it: the NOT of the IPv4 in memory order, then the port.
bool ReadRedirectAddress(BitStream& in, SystemAddress& address)
{
    uint8_t bytes[4];
    uint16_t port = 0;
    // Both parts are read before the address is touched, so a short message leaves the caller's
    // address as it was.
    if (!in.ReadBytes(bytes, 4) || !in.ReadUInt16(port))
        return false;
    // For example, the bytes 63, 87, 255, 254 turn into 192.168.0.1. They are then copied as they
    // lie in memory, so no byte swapping is needed.
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(~b);
    std::memcpy(&address.binaryAddress, bytes, 4);
    address.port = port;
    return true;
}
} // namespace

std::vector<uint8_t> GetInterfaceAddressBlock()
{
    std::vector<uint8_t> block;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
    {
        std::fprintf(stderr, "Error getting interface addresses\n");
        return block;
    }
    size_t count = 0;
    // The limit counts stored addresses, not entries looked at, so skipped interfaces do not use
    // it up. The block stays within 160 bytes.
    for (ifaddrs* entry = list; entry != nullptr && count < kMaxAddresses; entry = entry->ifa_next)
    {
        // An interface may come without an address, so the null test has to stand before the
        // family is read.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || (entry->ifa_flags & IFF_UP) == 0)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr, text, sizeof text) == nullptr)
        {
            std::printf("%s: inet_ntop failed!\n", entry->ifa_name);
            continue;
        }
        if (std::strcmp(text, "127.0.0.1") == 0)
            continue;
        uint8_t slot[kAddressSlot] = {};
        std::memcpy(slot, text, std::strlen(text));
        block.insert(block.end(), slot, slot + kAddressSlot);
        ++count;
    }
    freeifaddrs(list);
    return block;
}

void MasterServerInterface::PeerDeleter::operator()(RakPeerInterface* peer) const
{
    RakNetworkFactory::DestroyRakPeerInterface(peer);
}

MasterServerInterface::MasterServerInterface(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_QueryPeer(RakNetworkFactory::GetRakPeerInterface())
{
    // A zero address means not resolved yet; ResolveAddress looks the default host up when it is
    // first needed.
    m_MasterServerAddress.binaryAddress = 0;
    m_MasterServerAddress.port = kDefaultPort;
    // Starts the idle time that NetworkUpdate measures, so it counts from construction and not
    // from time zero.
    m_LastQueryTime = Now();
}

MasterServerInterface::~MasterServerInterface() = default;

// Only stores the address. Connections already open are left alone; the next connect, send or
// connection check uses the new value, and a nonzero address keeps ResolveAddress from looking up
// the default host.
void MasterServerInterface::SetMasterServerAddress(const std::string& host, uint16_t port)
{
    m_MasterServerAddress = SystemAddress::FromHost(host, port);
}

bool MasterServerInterface::ResolveAddress()
{
    if (m_MasterServerAddress.binaryAddress != 0)
        return true;
    // Restricting the lookup to IPv4 is what makes the cast to sockaddr_in below valid.
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    // The lookup blocks the caller. A success is kept in the address and not repeated, while a
    // failure is not remembered, so the next call tries again.
    if (getaddrinfo(kDefaultHostName, nullptr, &hints, &found) == 0 && found != nullptr)
    {
        // Only the address part is replaced; the port keeps the value set earlier.
        m_MasterServerAddress.binaryAddress = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
        freeaddrinfo(found);
        return true;
    }
    if (found != nullptr)
        freeaddrinfo(found);
    LogError("Cannot resolve master server address, you must be connected to the internet before using it or set "
             "the address to something accessible to you.");
    return false;
}

// Runs in up to two passes. If the manager's peer is not connected yet, the first pass stores the
// texts and starts connecting; the accept message then calls this again with the stored texts, and
// that pass sends the row.
void MasterServerInterface::RegisterGameHost(const std::string& gameType, const std::string& gameName,
                                             const std::string& comment)
{
    // Such calls are dropped without an event: one registration is already waiting for its
    // connection, or an update went out less than two seconds ago.
    if (m_PendingRegistration || m_LastUpdateTime > Now() - 2.0)
        return;
    NetworkManager* manager = GetNetworkManager();
    if (gameType.empty())
    {
        LogError("Empty game type given during host registration, aborting");
        return Notify(kMasterServerEvent, kEventRegistrationFailedGameType);
    }
    if (gameName.empty())
    {
        LogError("Empty game name given during host registration, aborting");
        return Notify(kMasterServerEvent, kEventRegistrationFailedGameName);
    }
    if (manager == nullptr || manager->GetPort() == 0)
    {
        LogError("It's not possible to register a host until it is running.");
        return Notify(kMasterServerEvent, kEventRegistrationFailedNoServer);
    }
    // Stored before connecting, because the second pass takes its arguments from these members.
    m_GameType = gameType;
    m_GameName = gameName;
    m_Comment = comment;
    if (!ConnectToMasterServer())
        return;
    // The result is ignored on purpose of the call: a registration sends the row even when no cell
    // differs from the last one sent.
    RefreshHostCells();
    m_LastUpdateTime = Now();
    SendRowUpdate(false);
    m_Registered = true;
    if (DebugLevel() >= 2)
    {
        const HostListCell* players = CellOf(m_HostCells, "Connected players");
        const HostListCell* limit = CellOf(m_HostCells, "Player limit");
        LogPlain(Printf("Sent host registration to master server, registering a %sNAT assisted game as\n \"%s\", %d, "
                        "%d, %s, \"%s\"",
                        "non-", m_GameName.c_str(), players ? Truncated(*players) : 0, limit ? Truncated(*limit) : 0,
                        manager->HasIncomingPassword() ? "password protected" : "not password protected",
                        m_Comment.c_str()));
    }
}

// True means that the connection stands and the caller may send now. False means that the caller
// has to stop; the accept message picks the registration up later.
bool MasterServerInterface::ConnectToMasterServer()
{
    NetworkManager* manager = GetNetworkManager();
    if (manager == nullptr)
        return false;
    ResolveAddress();
    // Registration uses the manager's peer, whereas NetworkUpdate receives from the query peer
    // only. Replies to a registration therefore have to be handed to ProcessMasterServerMessage by
    // whoever reads the manager's peer.
    RakPeerInterface& peer = manager->GetPeer();
    if (peer.IsActive() && peer.IsConnected(m_MasterServerAddress))
        return true;
    const std::string host = m_MasterServerAddress.ToString(false);
    if (!peer.Connect(host.c_str(), m_MasterServerAddress.port, nullptr, 0, 0, 12, 500, 0))
    {
        LogError("Internal error while attempting to connect to master server\n");
        Notify(kFailedToConnectToMasterServer, -5);
    }
    if (DebugLevel() >= 1)
        LogPlain(Printf("Attempting to connect to master server at %s:%d", host.c_str(), m_MasterServerAddress.port));
    // Lets the accept message resume the registration, and keeps NetworkUpdate from sending
    // interval updates in the meantime.
    m_PendingRegistration = true;
    return false;
}

// Sends the whole row as RefreshHostCells last stored it, not just the cells that changed, so the
// cells have to be refreshed first.
void MasterServerInterface::SendRowUpdate(bool withRowID)
{
    NetworkManager* manager = GetNetworkManager();
    if (manager == nullptr)
        return;
    HostListRowUpdate update;
    update.versionTag = m_VersionTag;
    update.table = m_GameType;
    update.updateMode = 1;
    update.hasRowID = withRowID;
    // With no identifier yet, -1 turns into 0xFFFFFFFF here; hasRowID is false in that case and
    // marks the number as not given.
    update.rowID = static_cast<uint32_t>(m_RowID);
    update.cells = m_HostCells;
    BitStream out;
    WriteRowUpdate(out, update);
    // Updates and the removal in UnregisterGameHost share ordered channel 0, so a removal cannot
    // overtake an update sent before it.
    manager->GetPeer().Send(&out, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_MasterServerAddress, false);
}

void MasterServerInterface::SendHostUpdate()
{
    // The connection has to be checked first. RefreshHostCells stores the new cells and reports a
    // change once, so calling it without a connection would use up the change with nothing sent.
    // When nothing changed the update time stays put, and NetworkUpdate looks again on its next
    // call.
    if (!ConnectToMasterServer() || !RefreshHostCells())
        return;
    m_LastUpdateTime = Now();
    // Until the server has given an identifier, the update goes out as a new row.
    const bool withRowID = m_RowID != -1;
    SendRowUpdate(withRowID);
    if (DebugLevel() >= 1)
        LogPlain(withRowID ? Printf("Sent host update to master server with identifier %d", m_RowID)
                           : std::string("Sent new host update to master server"));
    m_Registered = true;
}

// Builds the eight cells from the manager's present state and stores them only if one differs from
// the last set. False means unchanged or no manager, and the stored cells are kept in both cases.
bool MasterServerInterface::RefreshHostCells()
{
    NetworkManager* manager = GetNetworkManager();
    if (manager == nullptr)
        return false;
    std::vector<uint8_t> addresses = GetInterfaceAddressBlock();
    if (addresses.empty())
        LogError("Could not retrieve internal IP address. Host registration failed.");
    // A host that is not a dedicated server counts itself as a player. With 3 players connected
    // and a limit of 8 it reports 4 and 9.
    const int extra = m_DedicatedServer ? 0 : 1;
    std::vector<HostListUpdateCell> now(8);
    for (size_t i = 0; i < 8; ++i)
        now[i].column.name = kColumnNames[i];
    now[0].cell.SetNumber(manager->IsNatClientAttached() ? 1 : 0); // the host is reached through the facilitator
    now[1].column.type = kCellString;
    now[1].cell.SetText(m_GameName);
    now[2].cell.SetNumber(manager->GetPlayerCount() + extra);
    now[3].cell.SetNumber(manager->GetPlayerLimit() + extra);
    now[4].cell.SetNumber(manager->HasIncomingPassword() ? 1 : 0);
    now[5].column.type = kCellBinary;
    now[5].cell.SetBytes(addresses);
    now[6].cell.SetNumber(manager->GetPort());
    now[7].column.type = kCellString;
    now[7].cell.SetText(m_Comment);
    // After construction or a redirect there are no stored cells, so the size alone marks a
    // change. The loop then does not run, which also keeps it from indexing the empty vector.
    bool changed = m_HostCells.size() != now.size();
    for (size_t i = 0; !changed && i < now.size(); ++i)
        changed = !(m_HostCells[i].cell == now[i].cell);
    if (!changed)
        return false;
    m_HostCells = std::move(now);
    return true;
}

void MasterServerInterface::UnregisterGameHost()
{
    NetworkManager* manager = GetNetworkManager();
    if (manager == nullptr)
        return;
    RakPeerInterface& peer = manager->GetPeer();
    // A removal can be sent only over a standing connection and only for a row whose identifier is
    // known. Otherwise just the local state is reset.
    if (peer.IsActive() && peer.IsConnected(m_MasterServerAddress) && m_RowID != -1)
    {
        HostListRemoval removal;
        removal.table = m_GameType;
        removal.rowID = static_cast<uint32_t>(m_RowID);
        BitStream out;
        WriteRemoveRow(out, removal);
        peer.Send(&out, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_MasterServerAddress, false);
    }
    // Cleared after the removal is written, since that needs both the identifier and the game
    // type. Clearing m_Registered stops the interval updates.
    m_RowID = -1;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_Registered = false;
}

void MasterServerInterface::ShutdownQueryPeer()
{
    m_QueryPeer->Shutdown(200);
}

void MasterServerInterface::QueryHostList(const std::string& gameType)
{
    // Set even if the call goes no further, so repeated requests keep the query peer from being
    // closed as idle.
    m_LastQueryTime = Now();
    // One query waits for the connection at a time; a further call is dropped, even for another
    // game type.
    if (m_PendingQuery)
        return;
    if (gameType.empty())
    {
        LogError("Empty game type given in QueryHostList(), aborting query.");
        return;
    }
    // Kept for two later uses: the accept message repeats the query with it, and ReceiveHostList
    // enters it as the game type of each host.
    m_GameType = gameType;
    ResolveAddress();
    // With a standing connection the query leaves at once and nothing is marked pending.
    if (m_QueryPeer->IsActive() && m_QueryPeer->IsConnected(m_MasterServerAddress))
    {
        HostListQuery query;
        query.versionTag = m_VersionTag;
        query.table = gameType;
        BitStream out;
        WriteTableQuery(out, query);
        m_QueryPeer->Send(&out, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_MasterServerAddress, false);
        return;
    }
    // The peer is inactive before the first query and again after a shutdown for idleness, a
    // redirect or the end of play, so it is started here on demand.
    if (!m_QueryPeer->IsActive())
    {
        SocketDescriptor socket;
        if (!m_QueryPeer->Startup(1, 30, &socket, 1))
            Notify(kFailedToConnectToMasterServer, -2);
    }
    const std::string host = m_MasterServerAddress.ToString(false);
    if (!m_QueryPeer->Connect(host.c_str(), m_MasterServerAddress.port, nullptr, 0, 0, 12, 500, 0))
    {
        // The two failures differ in their event: without any connection the objects are notified
        // with -3, while a peer that already has one only logs.
        if (m_QueryPeer->NumberOfConnections() < 1)
        {
            LogError("Internal error while attempting to connect to master server.");
            Notify(kFailedToConnectToMasterServer, -3);
        }
        else
            LogError("Internal error while connecting to master server. Too many connected peers.");
    }
    // The accept message clears this and calls QueryHostList again, which then takes the connected
    // branch and sends the query.
    m_PendingQuery = true;
}

void MasterServerInterface::NetworkUpdate()
{
    if (!m_QueryPeer)
        return;
    const double now = Now();
    // An interval of 0 or less turns these updates off. They are also held back while a
    // registration waits for its connection.
    if (m_UpdateInterval > 0 && m_Registered && now - m_LastUpdateTime > m_UpdateInterval && m_GameName.size() >= 2
        && !m_PendingRegistration)
        SendHostUpdate();
    // Has to come after the host update: that one runs over the manager's peer, so a game that
    // never queried still has to send it.
    if (!m_QueryPeer->IsActive())
        return;
    // With no registration and no query for 20 seconds the connection is given up; the next
    // QueryHostList starts the peer again.
    if (!m_Registered && !m_PendingRegistration && now - m_LastQueryTime > 20.0)
        m_QueryPeer->Shutdown(50);
    ReceiveBudget budget(*m_QueryPeer);
    while (Packet* packet = budget.Next())
    {
        // The packet is released only after the handler returns, since the handlers read its bytes
        // in place.
        ProcessMasterServerMessage(*packet);
        m_QueryPeer->DeallocatePacket(packet);
    }
}

// Drops the session's lists, texts, flags and row identifier, so that the next session does not
// resume a registration or query from this one.
void MasterServerInterface::OnPlayerQuit()
{
    m_QueryPeer->Shutdown(100);
    m_HostList.clear();
    // A zero address makes the next use resolve the default host again, so an address set by hand
    // or by a redirect does not outlast the session.
    m_MasterServerAddress.binaryAddress = 0;
    m_MasterServerAddress.port = kDefaultPort;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_PendingRegistration = m_PendingQuery = m_Registered = false;
    m_RowID = -1;
    m_UpdateInterval = 10;
    m_DedicatedServer = false;
}

// Takes messages for both roles, host and querying client. The first byte selects the case, and
// the pending flags tell which request a new connection was opened for.
void MasterServerInterface::ProcessMasterServerMessage(Packet& packet)
{
    // Must stay first, as the switch reads data[0].
    if (packet.data == nullptr || packet.length == 0)
        return;
    const std::string sender = packet.systemAddress.ToString();
    NetworkManager* manager = GetNetworkManager();
    switch (packet.data[0])
    {
    case ID_CONNECTION_REQUEST_ACCEPTED:
        if (DebugLevel() >= 1)
            LogPlain("Connected to master server at " + sender);
        if (m_PendingRegistration)
        {
            // The flag is cleared before the call because RegisterGameHost returns at once while
            // it is set. The pending query below follows the same order for the same reason.
            m_PendingRegistration = false;
            RegisterGameHost(m_GameType, m_GameName, m_Comment);
        }
        if (m_PendingQuery)
        {
            m_PendingQuery = false;
            QueryHostList(m_GameType);
        }
        return;
    case ID_CONNECTION_ATTEMPT_FAILED:
        LogError("Failed to connect to master server at " + sender);
        Notify(kFailedToConnectToMasterServer, ID_CONNECTION_ATTEMPT_FAILED);
        m_PendingRegistration = m_Registered = false;
        return;
    case ID_ALREADY_CONNECTED:
        if (manager != nullptr)
            manager->NetError("Already connected to the master server, the server probably hasn't cleaned up because "
                              "of an abrupt disconnection.");
        Notify(kFailedToConnectToMasterServer, ID_ALREADY_CONNECTED);
        m_PendingQuery = false;
        return;
    case ID_DISCONNECTION_NOTIFICATION:
        if (DebugLevel() >= 1)
            LogPlain("Disconnected from master server");
        Notify(kDisconnectedFromMasterServer, ID_DISCONNECTION_NOTIFICATION);
        m_PendingQuery = false;
        return;
    case ID_CONNECTION_LOST:
        if (manager != nullptr && manager->IsServer())
        {
            if (DebugLevel() >= 1)
                LogPlain("Lost connection to master server, reconnecting and resending host info");
            // SendHostUpdate finds the connection gone, opens a new one and marks the registration
            // pending again. The accept message then registers the host with the stored texts.
            m_PendingRegistration = m_Registered = false;
            SendHostUpdate();
        }
        else
        {
            LogError("Connection with master server lost");
            Notify(kDisconnectedFromMasterServer, ID_CONNECTION_LOST);
            m_PendingQuery = false;
        }
        return;
    case ID_CONNECTION_BANNED:
        LogError("Temporarily banned from the master server");
        Notify(kFailedToConnectToMasterServer, ID_CONNECTION_BANNED);
        return;
    case ID_DATABASE_QUERY_REPLY:
        ReceiveHostList(packet);
        return;
    case ID_DATABASE_UNKNOWN_TABLE:
        LogError("Unkown game type");
        return;
    case ID_DATABASE_INCORRECT_PASSWORD:
        LogError("Incorrect master server password");
        return;
    case kRowIdentifierMessage:
    {
        BitStream in(packet.data, packet.length);
        uint32_t rowID = 0;
        // The identifier is kept in a signed field where -1 means none, so only values up to
        // 0x7FFFFFFF are accepted; 0xFFFFFFFF would turn into that marker. The ignored byte is the
        // message type.
        if (!in.IgnoreBytes(1) || !in.ReadUInt32(rowID) || rowID > 0x7FFFFFFFu)
        {
            LogError("Received a damaged row identifier from the master server");
            return;
        }
        if (DebugLevel() >= 1)
            LogPlain(Printf("Received identifier %u from master server", rowID));
        Notify(kMasterServerEvent, kEventRegistrationSucceeded);
        // From here on updates name this row instead of asking for a new one, and
        // UnregisterGameHost is able to remove it.
        m_RowID = static_cast<int32_t>(rowID);
        return;
    }
    case kRedirectMessage:
        ReceiveRedirect(packet);
        return;
    case kTextMessage:
    {
        BitStream in(packet.data, packet.length);
        uint32_t length = 0;
        // The length must fit the bytes present.
        if (!in.IgnoreBytes(1) || !in.ReadUInt32(length) || length > in.GetNumberOfUnreadBits() / 8)
        {
            LogError("Received a damaged text message from the master server");
            return;
        }
        // Allocated only after the length check, so a short packet that claims a huge length
        // cannot cause a huge allocation.
        std::string text(length, '\0');
        // Passing the text through c_str() cuts it at its first zero byte, so a terminator or
        // padding inside the counted length is not logged.
        if (length > 0 && in.ReadBytes(text.data(), length))
            LogPlain("Message from master server: " + std::string(text.c_str()));
        return;
    }
    default:
        if (manager != nullptr)
            manager->NetError("Unknown message from master server (%s) %d", sender.c_str(), packet.data[0]);
        return;
    }
}

void MasterServerInterface::ReceiveRedirect(Packet& packet)
{
    // Only the master server this peer talks to may send it elsewhere.
    if (packet.systemAddress != m_MasterServerAddress)
    {
        LogError("Refused a master server redirect from " + packet.systemAddress.ToString() +
                 ": it is not the master server");
        return;
    }
    BitStream in(packet.data, packet.length);
    SystemAddress master, facilitator;
    // The type byte is followed by two 6-byte addresses, 13 bytes in all. Both are read before any
    // state changes, so a damaged message leaves the present server in use.
    if (!in.IgnoreBytes(1) || !ReadRedirectAddress(in, master) || !ReadRedirectAddress(in, facilitator))
    {
        LogError("Received a damaged redirect from the master server");
        return;
    }
    NetworkManager* manager = GetNetworkManager();
    if (manager != nullptr)
    {
        manager->SetFacilitatorAddress(facilitator);
        // Has to happen before the member is overwritten, because it hands the manager the address
        // being left.
        manager->SetOldMasterServerAddress(m_MasterServerAddress);
    }
    // The copy is needed below, where the old connection is closed after the member already names
    // the new server.
    const SystemAddress old = m_MasterServerAddress;
    m_MasterServerAddress = master;
    m_PendingRegistration = m_Registered = false;
    if (manager != nullptr && manager->IsServer())
    {
        manager->GetPeer().CloseConnection(old, true, 0, LOW_PRIORITY);
        if (DebugLevel() >= 1)
        {
            LogPlain("Redirecting master server host updates to " + master.ToString());
            LogPlain("Changing facilitator location to " + facilitator.ToString());
        }
        m_HostCells.clear(); // registering anew sends every cell
        // The manager's peer normally has no connection to the new server yet, so this call opens
        // one and the registration continues when the accept message arrives.
        SendHostUpdate();
        return;
    }
    if (DebugLevel() >= 1)
    {
        LogPlain("Redirecting master server host list queries to " + master.ToString());
        LogPlain("Changing facilitator location to " + facilitator.ToString());
    }
    // A client drops its connection to the old server and repeats its last query at the new
    // address. The pending flag has to be cleared first, or QueryHostList would return without
    // doing anything.
    m_QueryPeer->Shutdown(200);
    m_PendingQuery = false;
    QueryHostList(m_GameType);
}

void MasterServerInterface::ReceiveHostList(Packet& packet)
{
    if (DebugLevel() >= 1)
        LogPlain("Incoming host list query response from master server.");
    BitStream in(packet.data, packet.length);
    in.IgnoreBytes(1);
    HostListTable table;
    // Cleared before the reply is parsed, so a damaged reply leaves an empty list and not the
    // hosts of an earlier query.
    m_HostList.clear();
    if (!ReadTable(in, table))
        LogError("Received a damaged host list from the master server");
    else
    {
        for (const HostListRow& row : table.rows)
        {
            // A row needs at least 13 cells. This one test covers c[0] to c[7] as well as the
            // identifier behind them, and a short row is skipped without losing the others.
            if (row.cells.size() <= kHostIdentifierCell)
            {
                LogError("Received malformed data in the host list from the master server\n");
                continue;
            }
            // From here the indexes are those of kColumnNames: c[1] is row cell 5, the game name,
            // and c[7] is row cell 11, the comment.
            const HostListCell* c = &row.cells[kFirstHostCell];
            const HostListCell& name = c[1];
            const HostListCell& address = c[5];
            const HostListCell& port = c[6];
            const HostListCell& identifier = row.cells[kHostIdentifierCell];
            // Name, address, port and identifier are required. The port counts as missing when it
            // truncates to 0, which includes values out of range. The comment may be empty.
            if (name.empty || name.data.empty() || address.empty || address.data.empty() || Truncated(port) == 0
                || identifier.empty || identifier.data.empty())
            {
                LogError("Received malformed data in the host list from the master server\n");
                continue;
            }
            HostData host;
            host.nat = Truncated(c[0]);
            host.gameType = m_GameType;
            host.gameName = name.Text();
            host.connectedPlayers = Truncated(c[2]);
            host.playerLimit = Truncated(c[3]);
            // A block of 40 bytes, for instance, is not a whole number of 16-byte slots. It is
            // logged and not split, and the host still enters the list, with no addresses.
            if (address.data.size() % kAddressSlot != 0)
                LogError(Printf("Malformed data inside IP information packet. Size was %f",
                                static_cast<double>(address.data.size())));
            else
                for (size_t at = 0; at < address.data.size(); at += kAddressSlot)
                {
                    const char* slot = reinterpret_cast<const char*>(address.data.data() + at);
                    // The length is bounded by the slot, so an entry that fills all 16 bytes
                    // without a terminator does not run into the next one.
                    std::string text(slot, strnlen(slot, kAddressSlot));
                    // An empty slot ends the list, so slots behind it are not looked at.
                    if (text.empty())
                        break;
                    host.ip.push_back(text);
                }
            host.port = Truncated(port);
            host.passwordProtected = Truncated(c[4]) != 0;
            host.comment = c[7].empty ? std::string() : c[7].Text();
            host.guid = identifier.Text();
            m_HostList.push_back(std::move(host));
        }
    }
    // Sent after a damaged reply too, so that objects waiting for the list get an answer and find
    // it empty.
    Notify(kMasterServerEvent, kEventHostListReceived);
}

VORNA_REGISTER_CLASS(MasterServerInterface, GlobalGameManager, kConcrete)
VORNA_MANAGER_CHECKED_GETTER(MasterServerInterface, kMasterServerInterface)
