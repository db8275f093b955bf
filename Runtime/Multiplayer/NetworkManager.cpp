// The network manager: life cycle, queries, logging and the per-frame receive loop (NetworkManager.h).
//
// NAT punch-through: a server's `UseNatFacilitator` keeps a connection to the facilitator; a client's
// `ConnectThroughNAT` asks it for the server's GUID and on 74 connects to the address the punch answered from;
// inside addresses are pinged at once and the first pong wins; none within 6 s gives "Unable to connect internally
// to NAT target(s), no response." and `OnFailedToConnect` -5. A quit also destroys the connection tester. Limits:
// the kit carries no encryption or authentication; there is no connection limit per address.
#include "Runtime/Multiplayer/NetworkManager.h"

#include "Platform/Peer/NatPunchthroughClient.h"
#include "Platform/Peer/RakPeerInterface.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObjectSearches.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Multiplayer/ConnectionTester.h"
#include "Runtime/Multiplayer/MasterServerInterface.h"
#include "Runtime/Multiplayer/NetworkView.h"
#include "Runtime/Multiplayer/Ping.h"
#include "Runtime/Multiplayer/ReceiveBudget.h"

#include <algorithm>
#include <cmath>

#include <cstdarg>
#include <cstdio>

namespace
{
constexpr uint16_t kFacilitatorPort = 50005;
constexpr uint16_t kTesterPort = 10737;
constexpr uint16_t kProxyPort = 10746;

// Gives an address whose port is set but whose host is 0. The methods below read `binaryAddress ==
// 0` as "no host has been named", so a default port alone does not count as a configured
// facilitator, tester or proxy.
SystemAddress AddressZero(uint16_t port)
{
    SystemAddress address;
    address.binaryAddress = 0;
    address.port = port;
    return address;
}

void LogFormatted(uint32_t mode, const char* format, va_list args)
{
    // Longer text is cut to 1,023 characters plus the terminator.
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    LogMessage(text, 0, "", 0, mode, 0);
}
} // namespace

void NetworkManager::PeerDeleter::operator()(RakPeerInterface* peer) const
{
    RakNetworkFactory::DestroyRakPeerInterface(peer);
}

NetworkManager::NetworkManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Peer(RakNetworkFactory::GetRakPeerInterface()),
      m_NatClient(std::make_unique<NatPunchthroughClient>())
{
    m_NatTargetGUID.systemIndex = 0xFFFF;
    // Times are taken relative to this start, which keeps them small enough for the `float` clock
    // that paces state sending in NetworkUpdate.
    m_StartTime = GetPeerTime();
    m_Peer->SetUserData(this);
    m_Peer->RegisterAsRemoteProcedureCall("__RPCReceiveViewIDBatch", &NetworkManager::RPCReceiveViewIDBatch);
    m_Peer->RegisterAsRemoteProcedureCall("__RPCRequestViewIDBatch", &NetworkManager::RPCRequestViewIDBatch);
    m_Peer->RegisterAsRemoteProcedureCall("__RPCNetworkInstantiate", &NetworkManager::RPCNetworkInstantiate);
    m_Peer->RegisterAsRemoteProcedureCall("__RPCNetworkDestroy", &NetworkManager::RPCNetworkDestroy);
    m_Peer->SetOccasionalPing(true);
    // Has to be set before the Disconnect below, which hands it to the view ID allocator.
    m_MinimumFreeViewIDs = 100;
    // The same reset that ends a session also gives a new manager its starting state, so a field
    // added for a session needs its reset in Disconnect alone.
    Disconnect(0, true);
    m_FacilitatorAddress = AddressZero(kFacilitatorPort);
    m_TesterAddress = AddressZero(kTesterPort);
    m_ProxyAddress = AddressZero(kProxyPort);
}

NetworkManager::~NetworkManager()
{
    // The peer holds a raw pointer to the NAT client. Detaching first means that neither member
    // can reach the other once one of them is destroyed.
    DetachNatClient();
    // Raised before the join, so that a measurement in progress ends early instead of holding up
    // destruction. The join itself is required: destroying a joinable `std::thread` terminates the
    // program.
    m_PingQuit->store(true);
    if (m_PingThread.joinable())
        m_PingThread.join();
    // These are the pings that were not started. The one being measured was popped by
    // StartQueuedPing and belongs to its thread.
    for (PingTime* queued : m_PingQueue)
        queued->Release();
    // A view may be in one list without being in the others, so all three are walked. One that is
    // in two lists gets the call twice.
    for (NetworkView* view : m_AllViews)
        view->ForgetManager();
    for (NetworkView* view : m_SyncedViews)
        view->ForgetManager();
    for (NetworkView* view : m_UnsyncedViews)
        view->ForgetManager();
}

void NetworkManager::AddSyncedView(NetworkView& view)
{
    // Removing first keeps a view in at most one of the synced and unsynced lists, and once there.
    // `false` leaves its entry in `m_AllViews` alone. Adding a view again moves it to the end.
    RemoveView(view, false);
    m_SyncedViews.push_back(&view);
}

void NetworkManager::AddUnsyncedView(NetworkView& view)
{
    RemoveView(view, false);
    m_UnsyncedViews.push_back(&view);
}

void NetworkManager::AddToAllViews(NetworkView& view)
{
    m_AllViews.erase(std::remove(m_AllViews.begin(), m_AllViews.end(), &view), m_AllViews.end());
    m_AllViews.push_back(&view);
}

// Removing a view that is in no list does nothing, and the order of the remaining views is kept.
void NetworkManager::RemoveView(NetworkView& view, bool all)
{
    m_SyncedViews.erase(std::remove(m_SyncedViews.begin(), m_SyncedViews.end(), &view), m_SyncedViews.end());
    m_UnsyncedViews.erase(std::remove(m_UnsyncedViews.begin(), m_UnsyncedViews.end(), &view), m_UnsyncedViews.end());
    if (all)
        m_AllViews.erase(std::remove(m_AllViews.begin(), m_AllViews.end(), &view), m_AllViews.end());
}

// Synced views are searched before unsynced ones, so if two views share an ID the earliest synced
// one is returned. A view that is in `m_AllViews` alone is not found.
NetworkView* NetworkManager::FindViewQuietly(const NetworkViewID& viewID) const
{
    for (NetworkView* view : m_SyncedViews)
        if (view->GetViewID() == viewID)
            return view;
    for (NetworkView* view : m_UnsyncedViews)
        if (view->GetViewID() == viewID)
            return view;
    return nullptr;
}

// As FindViewQuietly, but a miss is logged. The message goes straight to LogMessage, so
// `m_DebugLevel` does not silence it; use the quiet form where a missing view is expected.
NetworkView* NetworkManager::FindView(const NetworkViewID& viewID) const
{
    if (NetworkView* view = FindViewQuietly(viewID))
        return view;
    char text[256];
    std::snprintf(text, sizeof text, "View ID %s not found during lookup. Strange behaviour may occur",
                  viewID.ToString().c_str());
    LogMessage(text, 0, "", 0, LogModeError, 0);
    return nullptr;
}

// The template is defined in this source file, so its instantiations have to be made here too.
template <class TransferFunction>
void NetworkManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.Transfer(m_DebugLevel, "m_DebugLevel");
    transfer.Transfer(m_Sendrate, "m_Sendrate");
    // A 32-bit count, then per pair four GUID words and the reference's two fields: 24 bytes at least.
    TransferArrayAs(transfer, m_AssetToPrefab, "m_AssetToPrefab", "map", 1, 24);
    // Stored data may come in any order and hold doubles, so the list is put in order after
    // reading. Writing leaves it untouched.
    if (transfer.IsReading())
        NormalizeAssetToPrefab();
}

// Leaves the list sorted by GUID with each GUID once. The sort must be stable: `std::unique` keeps
// the first of each run, and that is the first pair given just when equal GUIDs keep their order.
// For example (B,1), (A,2), (B,3) sorts to (A,2), (B,1), (B,3) and ends as (A,2), (B,1).
void NetworkManager::NormalizeAssetToPrefab()
{
    std::stable_sort(m_AssetToPrefab.begin(), m_AssetToPrefab.end(),
                     [](const NetworkAssetPrefabPair& a, const NetworkAssetPrefabPair& b) { return a.first < b.first; });
    // A GUID stored twice keeps its first pair.
    m_AssetToPrefab.erase(std::unique(m_AssetToPrefab.begin(), m_AssetToPrefab.end(),
                                      [](const NetworkAssetPrefabPair& a, const NetworkAssetPrefabPair& b) {
                                          return a.first == b.first;
                                      }),
                          m_AssetToPrefab.end());
}

void NetworkManager::SetAssetToPrefab(std::vector<NetworkAssetPrefabPair> pairs)
{
    m_AssetToPrefab = std::move(pairs);
    NormalizeAssetToPrefab();
}

void NetworkManager::AwakeAfterLoad(int awakeMode)
{
    GlobalGameManager::AwakeAfterLoad(awakeMode);
    // The reverse lookup is derived from `m_AssetToPrefab` and built anew, so a repeated load
    // leaves no entries of the former list behind.
    m_PrefabToAsset.clear();
    for (const NetworkAssetPrefabPair& pair : m_AssetToPrefab)
        m_PrefabToAsset.emplace(pair.second.instanceID, pair.first);
}

// Takes the highest scene index in `m_AllViews` plus one; gaps are not filled. Indices 3 and 7
// give 8. Without scene views the result is 1, which keeps clear of index 0, the one
// FixSceneViewID rejects.
NetworkViewID NetworkManager::NextSceneViewID() const
{
    uint32_t highest = 0;
    for (const NetworkView* view : m_AllViews)
        if (view->GetViewID().IsSceneID())
            highest = std::max(highest, view->GetViewID().GetIndex());
    return NetworkViewID::SceneID(highest + 1);
}

// Returns the ID unchanged if it is a scene ID with a nonzero index that no other synced or
// unsynced view holds. The view itself is skipped, or its own ID would count as a duplicate.
// Otherwise a fresh ID is returned; storing it is left to the caller.
NetworkViewID NetworkManager::FixSceneViewID(const NetworkView& view, const NetworkViewID& viewID) const
{
    bool valid = viewID.IsSceneID() && viewID.GetIndex() != 0;
    for (const std::vector<NetworkView*>* list : {&m_SyncedViews, &m_UnsyncedViews})
        for (const NetworkView* other : *list)
            if (valid && other != &view && other->GetViewID() == viewID)
                valid = false;
    if (valid)
        return viewID;
    char text[256];
    std::snprintf(text, sizeof text, "Fixing invalid scene view ID %s", viewID.ToString().c_str());
    LogMessage(text, 0, "", 0, LogModeInfo, 0);
    return NextSceneViewID();
}

// `m_DebugLevel` works as a threshold: below 0 nothing is logged through these three methods, 0
// lets errors through, 1 adds NetLog and 2 adds NetLogFull. The text is a printf format, so
// strings from outside belong in an argument for `%s`.
void NetworkManager::NetError(const char* format, ...) const
{
    if (m_DebugLevel < 0)
        return;
    va_list args;
    va_start(args, format);
    LogFormatted(LogModeError, format, args);
    va_end(args);
}

void NetworkManager::NetLog(const char* format, ...) const
{
    if (m_DebugLevel <= 0)
        return;
    va_list args;
    va_start(args, format);
    LogFormatted(LogModeInfo, format, args);
    va_end(args);
}

void NetworkManager::NetLogFull(const char* format, ...) const
{
    if (m_DebugLevel <= 1)
        return;
    va_list args;
    va_start(args, format);
    LogFormatted(LogModeInfo, format, args);
    va_end(args);
}

// Ends the session and resets its state. The order matters: the master server interface is told
// first, then the peer is shut down, then the game objects get their message while `m_Role` and
// `m_Players` still describe the old session, and the fields are cleared last.
void NetworkManager::Disconnect(int timeoutMs, bool resetSecurity)
{
    if (MasterServerInterface* master = GetMasterServerInterface())
    {
        master->UnregisterGameHost();
        master->ShutdownQueryPeer();
    }
    // A negative timeout becomes 0; cast directly to unsigned it would turn into a wait of weeks.
    m_Peer->Shutdown(static_cast<unsigned>(timeoutMs < 0 ? 0 : timeoutMs), 0, LOW_PRIORITY);
    // A connection attempt that has not yet produced a role ends without this message.
    if (m_Role == kRoleServer || m_Role == kRoleClient)
    {
        MessageData data;
        data.SetInt(ID_DISCONNECTION_NOTIFICATION);
        SendNativeMessageToAllGameObjects(kDisconnectedFromServer, data);
    }
    // Without this flag, encryption and the incoming password outlast the disconnect and apply to
    // the next session.
    if (resetSecurity)
    {
        m_Peer->DisableSecurity();
        m_Peer->SetIncomingPassword(nullptr, 0);
    }
    m_Players.clear();
    m_RPCBuffer.clear();
    // The byte count describes `m_RPCBuffer` and must be reset together with it.
    m_RPCBufferBytes = 0;
    m_AwaitingJoin.clear();
    m_BatchAllowances.clear();
    m_Role = kRoleNone;
    m_ReceiveEnabled = true;
    m_SendGroups = 0;
    m_LevelPrefix = 0;
    m_ServerAddress = UNASSIGNED_SYSTEM_ADDRESS;
    m_ServerPassword.clear();
    m_DirectConnectPending = false;
    // -1 stands for "no player ID yet". 0 is a real ID, the one InitializeServer gives to the
    // server itself.
    m_LocalPlayerID = -1;
    m_LastPlayerID = 0;
    m_LastStateSendTime = -1.0f;
    // With the table empty, AllocateScopeIndex hands out indices from 0 again through its
    // appending path, which does not reset the views' sent flags. The loop that follows clears the
    // views' initial state for that reason.
    m_ScopeIndexUsed.clear();
    for (NetworkView* view : m_AllViews)
        view->ClearInitialState();
    // The current batch size is passed back in, so it survives the reset.
    m_ViewIDAllocator.Clear(m_ViewIDAllocator.GetBatchSize(), static_cast<uint32_t>(m_MinimumFreeViewIDs), 0, -1);
}

// Acts just when the input manager reports a requested quit; any other call returns without
// touching the session.
void NetworkManager::OnPlayerQuit()
{
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr || !input->m_Input.m_QuitRequested)
        return;
    Disconnect(100, true);
    m_MinimumFreeViewIDs = 100;
    DetachNatClient();
    m_FacilitatorAddress = AddressZero(kFacilitatorPort);
    m_TesterAddress = AddressZero(kTesterPort);
    // The connection tester goes with its peer; no test is made any more.
    m_ConnectionTester.reset();
    m_TesterStatus = -1;
    m_PlayerLimit = 0;
    // The ping thread is asked to quit (its measurement ends within a tenth of a second) and joined.
    m_PingQuit->store(true);
    if (m_PingThread.joinable())
        m_PingThread.join();
    // Lowered after the join, so that the old thread is sure to have ended and a ping started
    // later is not stopped at once.
    m_PingQuit->store(false);
    m_ProxyAddress = AddressZero(kProxyPort);
    m_UseProxy = false;
    m_ProxyPassword.clear();
}

// Starts listening and takes the server role. Fails without changing any state if the count is
// negative or the peer is already active, so a running session must be disconnected first.
bool NetworkManager::InitializeServer(int connections, uint16_t port, const std::string& bindHost)
{
    if (connections < 0 || m_Peer->IsActive())
        return false;
    SocketDescriptor socket{port, bindHost};
    // One slot more than the incoming limit, which leaves room for an outgoing connection such as
    // the one to the facilitator. With 8 connections the peer gets 9 slots, of which 8 may be
    // filled from outside.
    unsigned maxConnections = static_cast<unsigned>(connections) + 1u;
    if (!m_Peer->Startup(maxConnections, 30, &socket, 1))
    {
        NetError("Failed to initialize network interface. Is the listen port already in use?");
        return false;
    }
    m_Peer->SetMaximumIncomingConnections(static_cast<unsigned short>(connections));
    m_PlayerLimit = connections;
    m_Role = kRoleServer;
    m_LocalPlayerID = 0;
    // -1 has all 32 bits set, so the server sends every group from the start. Disconnect puts the
    // mask back to 0.
    m_SendGroups = -1;
    m_ViewIDAllocator.Clear(50, static_cast<uint32_t>(m_MinimumFreeViewIDs), 0, 0);
    // A server using the proxy connects to it; once accepted it asks for the relay service (136), and the
    // proxy's answer tells the scripts again (OnServerInitialized -2, or -1 without a relay port).
    if (m_UseProxy && m_ProxyAddress.binaryAddress != 0 && m_ProxyPassword.size() <= RakPeerInterface::kMaxPasswordBytes)
    {
        if (m_Peer->Connect(m_ProxyAddress.ToString(false).c_str(), m_ProxyAddress.port,
                            m_ProxyPassword.empty() ? nullptr : m_ProxyPassword.data(),
                            static_cast<int>(m_ProxyPassword.size()), 0, 12, 500))
            NetLog("Sent connect request to proxy at %s\n", m_ProxyAddress.ToString().c_str());
        else
            LogMessage(("Failed to connect to proxy server at " + m_ProxyAddress.ToString() + "\n").c_str(), 0, "", 0,
                       LogModeError, 0);
    }
    // Sent whether or not a proxy is used. A failed proxy request is logged, but the server keeps
    // running and the call still succeeds.
    MessageData data;
    data.SetInt(0);
    SendNativeMessageToAllGameObjects(kServerInitialized, data);
    return true;
}

// Starts a connection attempt. `true` means that a request is under way, not that the server has
// accepted: `m_Role` is still kRoleNone on return.
bool NetworkManager::Connect(const std::string& host, uint16_t port, const std::string& password, unsigned attempts,
                             unsigned attemptIntervalMs)
{
    if (m_Role != kRoleNone || password.size() > RakPeerInterface::kMaxPasswordBytes)
        return false;
    DetachNatClient();
    // The peer may still be active from an earlier attempt; it is then reused with its socket as
    // it stands.
    if (!m_Peer->IsActive())
    {
        // Port 0 lets the system pick a free one.
        SocketDescriptor socket{0, m_ClientBindHost};
        // A single slot is enough, since the client talks either to the server or to the proxy.
        // The limit of 0 set below keeps others from connecting in.
        if (!m_Peer->Startup(1, 30, &socket, 1))
            return false;
        m_Peer->SetMaximumIncomingConnections(0);
    }
    // Kept for later use, because on the proxy path the request carries the proxy's password and
    // not this one.
    m_ServerPassword = password;
    if (m_UseProxy)
    {
        // No proxy host is built in: one must be named (SetProxy).
        if (m_ProxyAddress.binaryAddress == 0)
        {
            LogMessage("Cannot resolve proxy address, make sure you are connected to the internet before connecting "
                       "to a server.",
                       0, "", 0, LogModeError, 0);
            return false;
        }
        if (!m_Peer->Connect(m_ProxyAddress.ToString(false).c_str(), m_ProxyAddress.port,
                             m_ProxyPassword.empty() ? nullptr : m_ProxyPassword.data(),
                             static_cast<int>(m_ProxyPassword.size()), 0, attempts, attemptIntervalMs))
        {
            const std::string text = "Failed to connect to proxy server at " + m_ProxyAddress.ToString() + "\n";
            LogMessage(text.c_str(), 0, "", 0, LogModeError, 0);
            return false;
        }
        NetLog("Sent connect request to proxy at %s\n", m_ProxyAddress.ToString().c_str());
        // With a proxy the server is not contacted here; its address is just remembered.
        m_ServerAddress = SystemAddress::FromHost(host, port);
        return true;
    }
    return m_Peer->Connect(host.c_str(), port, password.empty() ? nullptr : password.data(),
                           static_cast<int>(password.size()), 0, attempts, attemptIntervalMs);
}

// The plugin is attached once, but the facilitator is passed on every call because its address may
// have changed since.
void NetworkManager::AttachNatClient()
{
    if (!m_NatClientAttached)
        m_Peer->AttachPlugin(m_NatClient.get());
    m_NatClientAttached = true;
    m_NatClient->SetFacilitator(m_FacilitatorAddress);
}

// Does nothing when the client is not attached, so callers need not check first.
void NetworkManager::DetachNatClient()
{
    if (!m_NatClientAttached)
        return;
    m_NatClientAttached = false;
    m_Peer->DetachPlugin(m_NatClient.get());
}

double NetworkManager::RealTime() const
{
    return static_cast<double>(GetPeerTime() - m_StartTime) / 1000.0;
}

// Like Connect, reports just that the attempt has started. The peer gets two slots here instead of
// one, because the facilitator connection is open beside the server's.
bool NetworkManager::ConnectThroughNAT(const RakNetGUID& target, const std::string& password,
                                       const std::vector<std::pair<std::string, uint16_t>>& internalHosts)
{
    if (m_Role != kRoleNone || password.size() > RakPeerInterface::kMaxPasswordBytes)
        return false;
    if (m_FacilitatorAddress.binaryAddress == 0)
    {
        NetError("No NAT facilitator is set: a server cannot be reached by its GUID");
        return false;
    }
    if (!m_Peer->IsActive())
    {
        // The facilitator and the server.
        SocketDescriptor socket{0, m_ClientBindHost};
        if (!m_Peer->Startup(2, 30, &socket, 1))
            return false;
        m_Peer->SetMaximumIncomingConnections(0);
    }
    m_ServerPassword = password;
    // Kept in a field because the facilitator may not be connected yet, in which case this call
    // requests that connection and does not start the punch itself.
    m_NatTargetGUID = target;
    AttachNatClient();
    if (m_Peer->IsConnected(m_FacilitatorAddress))
    {
        NetLog("Doing NAT punch through to %s using %s\n", m_NatTargetGUID.ToString().c_str(),
               m_FacilitatorAddress.ToString().c_str());
        m_NatClient->OpenNAT(m_NatTargetGUID, m_FacilitatorAddress);
    }
    else if (!m_Peer->Connect(m_FacilitatorAddress.ToString(false).c_str(), m_FacilitatorAddress.port, nullptr, 0, 0,
                              12, 500))
    {
        LogMessage("Failed to connect. This is caused by an incorrect parameters, internal error or too many existing "
                   "connections.",
                   0, "", 0, LogModeError, 0);
        return false;
    }
    // `|=` does not short-circuit, so every inside address is pinged even after one has gone out.
    // The timer NetworkUpdate checks starts if at least one ping was sent; otherwise there is
    // nothing to wait for.
    bool pinged = false;
    for (const auto& [host, port] : internalHosts)
        pinged |= m_Peer->Ping(host.c_str(), port);
    if (pinged)
    {
        m_DirectConnectPending = true;
        m_DirectConnectStart = RealTime();
    }
    NetLog("Running as client. No player ID set yet.");
    return true;
}

bool NetworkManager::UseNatFacilitator()
{
    // The role check means InitializeServer has to come first.
    if (m_Role != kRoleServer || m_FacilitatorAddress.binaryAddress == 0)
        return false;
    AttachNatClient();
    if (m_Peer->IsConnected(m_FacilitatorAddress, true))
        return true;
    return m_Peer->Connect(m_FacilitatorAddress.ToString(false).c_str(), m_FacilitatorAddress.port, nullptr, 0, 0, 12,
                           500);
}

void NetworkManager::SetIncomingPassword(const std::string& password)
{
    // The length goes along with the data, so a password may contain zero bytes. An empty one has
    // length 0, which HasIncomingPassword reports as no password.
    m_Peer->SetIncomingPassword(password.data(), static_cast<int>(password.size()));
}

// Moves a live facilitator connection to the new address. Whether there was one must be found out
// before the field is overwritten, since the old address is needed for the check and for closing.
// Without a live connection the address is just stored.
void NetworkManager::SetFacilitatorAddress(const SystemAddress& address)
{
    const bool wasConnected = m_Peer->IsActive() && m_Peer->IsConnected(m_FacilitatorAddress);
    if (wasConnected)
        m_Peer->CloseConnection(m_FacilitatorAddress, true, 0, LOW_PRIORITY);
    m_OldFacilitatorAddress = m_FacilitatorAddress;
    m_FacilitatorAddress = address;
    if (wasConnected)
    {
        const std::string host = address.ToString(false);
        if (!m_Peer->Connect(host.c_str(), address.port, nullptr, 0, 0, 12, 500, 0))
            LogMessage("Internal problem connecting to new facilitator address", 0, "", 0, LogModeError, 0);
    }
}

// Stores the settings for the next InitializeServer or Connect; a connection that is already open
// is not moved. The proxy password is left as it is.
void NetworkManager::SetProxy(bool useProxy, const std::string& host, uint16_t port)
{
    m_UseProxy = useProxy;
    m_ProxyAddress = SystemAddress::FromHost(host, port);
}

void NetworkManager::SetConnectionTesterAddress(const std::string& host, uint16_t port)
{
    m_TesterAddress = SystemAddress::FromHost(host, port);
}

// Made to be called repeatedly: the first call starts a test, later ones return the status that
// NetworkUpdate refreshes. `natType` counts just when a test is created, so switching to the other
// kind needs `forceNewTest`. Without a tester address the result is -2.
int NetworkManager::TestConnection(bool natType, bool forceNewTest)
{
    if (m_ConnectionTester != nullptr && !forceNewTest)
        return m_TesterStatus;
    if (m_TesterAddress.binaryAddress == 0)
    {
        NetError("No connection tester is set: the connection test cannot run");
        m_TesterStatus = -2;
        return m_TesterStatus;
    }
    m_TesterStatus = -1;
    m_ConnectionTester = std::make_unique<ConnectionTester>(
        m_TesterAddress, natType ? ConnectionTester::kNatTypeTest : ConnectionTester::kReachabilityTest, GetPort(),
        m_DebugLevel);
    m_TesterStatus = m_ConnectionTester->GetStatus();
    return m_TesterStatus;
}

PingTime* NetworkManager::Ping(const std::string& address)
{
    // The 2 is the reference count: one share for the caller, who receives the pointer, and one
    // for the queue, which the destructor releases if the ping has not started.
    auto* record = new PingTime(address, 2);
    m_PingQueue.push_back(record);
    return record;
}

// Runs one ping at a time and is called each frame, so a queued ping starts in the first update
// after the one before it has finished.
void NetworkManager::StartQueuedPing()
{
    if (m_PingQueue.empty() || m_PingRunning->load())
        return;
    // A thread that has finished still counts as joinable, and assigning a new thread over it
    // would terminate the program. The wait is short, as clearing the running flag is the last
    // thing the thread does.
    if (m_PingThread.joinable())
        m_PingThread.join();
    PingTime* record = m_PingQueue.front();
    m_PingQueue.pop_front();
    // Set before the thread exists. Set afterwards, it could overwrite the `false` of a ping that
    // had already ended, and no further ping would start.
    m_PingRunning->store(true);
    // The thread gets the record and its own copies of the flag pointers, not `this`, so it does
    // not touch the manager's members.
    m_PingThread = std::thread([record, running = m_PingRunning, quit = m_PingQuit] {
        RunPing(record, quit);
        running->store(false);
    });
}

// The order within a frame is timeouts and tests, then incoming packets, then overdue joins, then
// outgoing state. State sent in a frame therefore already reflects the packets received in it.
void NetworkManager::NetworkUpdate()
{
    // Direct connection to a NAT target's inside addresses: given up after 6 whole seconds.
    if (m_DirectConnectPending && std::floor(RealTime()) - std::floor(m_DirectConnectStart) >= 6.0)
    {
        // Cleared first, so the failure is reported once. The test compares whole seconds: a start
        // at 10.9 s gives up at 16.0 s, as 16 - 10 = 6, so the real wait lies between 5 and 6
        // seconds.
        m_DirectConnectPending = false;
        NetError("Unable to connect internally to NAT target(s), no response.");
        FailedToConnect(-5);
    }
    StartQueuedPing();
    if (m_ConnectionTester != nullptr && m_ConnectionTester->IsRunning())
        m_TesterStatus = m_ConnectionTester->Update();
    m_CurrentPacket = nullptr;
    ReceiveBudget budget(*m_Peer);
    Packet* packet = m_ReceiveEnabled ? budget.Next() : nullptr;
    while (packet != nullptr)
    {
        DispatchPacket(*packet);
        m_Peer->DeallocatePacket(packet);
        // A handler may switch receiving off, for example while a level loads. The loop then stops
        // taking packets, and the rest wait in the peer.
        if (!m_ReceiveEnabled)
            break;
        packet = budget.Next();
    }
    m_LastUpdatePacketCount = budget.GetTaken();
    m_CurrentPacket = nullptr;
    // A handler may also have disconnected; then there is nobody left to time out or send to.
    if (!m_Peer->IsActive())
        return;
    CloseOverdueJoins();
    float now = static_cast<float>(static_cast<double>(GetPeerTime() - m_StartTime) / 1000.0);
    // `m_Sendrate` is in sends per second. At 20 the interval is 0.05 s, so after a send at 2.00
    // the next comes in the first frame past 2.05.
    if (now > m_LastStateSendTime + 1.0f / m_Sendrate && !m_Players.empty())
    {
        // Sending may log and look players up, never change the list: a copy still guards against it.
        std::vector<NetworkView*> views = m_SyncedViews;
        SystemAddress own = GetOwnAddress();
        for (NetworkView* view : views)
        {
            // Each group has one bit of the mask, and groups wrap at 32: group 33 shares bit 1
            // with group 1. The casts to unsigned keep the shift defined for negative values too.
            if (((static_cast<uint32_t>(m_SendGroups) >> (static_cast<uint32_t>(view->GetGroup()) % 32)) & 1u) == 0)
                continue;
            // A client sends just the views it owns, and to the server alone. The server hands
            // over every view whose group is enabled.
            if (m_Role == kRoleClient && own == view->GetOwnerAddress())
                view->SendState(m_ServerAddress, false);
            else if (m_Role == kRoleServer)
                view->BroadcastState();
        }
        // Set to the current time and not advanced by one interval, so a long frame is not
        // followed by a burst of catch-up sends.
        m_LastStateSendTime = now;
    }
    PeerSleep(0);
}

void NetworkManager::DispatchPacket(Packet& packet)
{
    // The ID is read from the first byte, so an empty packet has to be dropped before that.
    if (packet.data == nullptr || packet.length == 0)
        return;
    // What the master server sends on this peer is its interface's.
    MasterServerInterface* master = GetMasterServerInterface();
    if (master != nullptr && packet.systemAddress == master->GetMasterServerAddress())
    {
        master->ProcessMasterServerMessage(packet);
        return;
    }
    int id = packet.data[0];
    // A timestamped packet has its marker in byte 0 and eight bytes of time after it, which puts
    // the real ID in byte 9 and needs at least 10 bytes. A shorter one keeps ID_TIMESTAMP as its
    // ID.
    if (id == ID_TIMESTAMP && packet.length >= 10)
        id = packet.data[9];
    // The previous packet is restored and not replaced by null, so a dispatch made from within a
    // handler gives the outer handler its packet back.
    Packet* previous = m_CurrentPacket;
    m_CurrentPacket = &packet;
    ProcessNetworkPacket(id);
    m_CurrentPacket = previous;
}

// Frees the slots of connections that were accepted but did not go on to join. Entries whose
// player has joined or whose connection is gone are dropped quietly.
void NetworkManager::CloseOverdueJoins()
{
    if (m_AwaitingJoin.empty())
        return;
    const uint64_t now = GetPeerTime();
    for (auto entry = m_AwaitingJoin.begin(); entry != m_AwaitingJoin.end();)
    {
        // A copy, because the entry is erased before the address is used for the log and the
        // close.
        const SystemAddress address = entry->first;
        if (FindPlayer(address) != nullptr || !m_Peer->IsConnected(address))
        {
            entry = m_AwaitingJoin.erase(entry);
            continue;
        }
        // With an entry made at 5,000 ms and a timeout of 10,000 ms, the connection is closed in
        // the first update at or after 15,000 ms.
        if (m_Role != kRoleServer || now < entry->second + m_JoinTimeoutMs)
        {
            ++entry;
            continue;
        }
        entry = m_AwaitingJoin.erase(entry);
        NetError("Connection from %s closed: it sent no join request within %u ms", address.ToString().c_str(),
                 m_JoinTimeoutMs);
        m_Peer->CloseConnection(address, true, 0, LOW_PRIORITY);
    }
}

// Limits refusal logs to one per sender and message ID in each interval. The first refusal returns
// true with 0 suppressed; if five more follow within the interval they return false and are
// counted, and the first one after it returns true with 5.
bool NetworkManager::ShouldLogRefusal(const SystemAddress& sender, int messageID, uint32_t& suppressed)
{
    const uint64_t now = GetPeerTime();
    // The port fills the low 16 bits below the address, so two clients behind one host are counted
    // apart.
    const auto key = std::make_pair((static_cast<uint64_t>(sender.binaryAddress) << 16) | sender.port, messageID);
    auto found = m_RefusalLogs.find(key);
    if (found != m_RefusalLogs.end() && now < found->second.loggedAt + kRefusalLogIntervalMs)
    {
        ++found->second.suppressed;
        return false;
    }
    // Many senders (ports) keep the table small: entries past their interval go first.
    if (found == m_RefusalLogs.end() && m_RefusalLogs.size() >= 256)
        for (auto entry = m_RefusalLogs.begin(); entry != m_RefusalLogs.end();)
            entry = now >= entry->second.loggedAt + kRefusalLogIntervalMs && entry->second.suppressed == 0
                        ? m_RefusalLogs.erase(entry)
                        : std::next(entry);
    // Entries that still hold a suppressed count survive the sweep above even when their interval
    // is over, as that count has yet to be reported. The table can therefore still be full here,
    // and new senders then go unlogged while known ones are handled as before.
    if (found == m_RefusalLogs.end() && m_RefusalLogs.size() >= 1024)
        return false; // every entry within its interval: a storm of senders is not logged one by one
    RefusalLog& log = m_RefusalLogs[key];
    suppressed = log.suppressed;
    log.loggedAt = now;
    log.suppressed = 0;
    return true;
}

void NetworkManager::LogRefusal(const SystemAddress& sender, int kind, const std::string& text)
{
    uint32_t suppressed = 0;
    // The level is checked first, so while errors are silenced nothing is counted either.
    if (m_DebugLevel < 0 || !ShouldLogRefusal(sender, kind, suppressed))
        return;
    // Each line its own entry (a lookup's error and its caller's, as when they are not limited).
    for (size_t at = 0; at <= text.size();)
    {
        // The last line has no newline, so `find` gives `npos` and the text's size is used. For
        // "a\nb" the pieces are 0 to 1 and 2 to 3; `at` then becomes 4, past the size of 3, and
        // the loop ends.
        const size_t end = std::min(text.find('\n', at), text.size());
        // Passed as an argument and not as the format, so a percent sign in the text is printed as
        // it is.
        NetError("%s", text.substr(at, end - at).c_str());
        at = end + 1;
    }
    if (suppressed > 0)
        NetError("%u more like it from %s were refused since the last report", suppressed, sender.ToString().c_str());
}

// Grants view ID batches from a per-minute allowance. It is keyed by address without the port, so
// reconnecting from another port does not bring a fresh one, and everyone behind the same address
// shares it.
bool NetworkManager::TakeBatchAllowance(const SystemAddress& address, uint32_t count)
{
    constexpr uint64_t kMinuteMs = 60000;
    const uint64_t now = GetPeerTime();
    auto found = m_BatchAllowances.find(address.binaryAddress);
    if (found == m_BatchAllowances.end())
    {
        // Many addresses keep the table small: those whose minute is over go first.
        if (m_BatchAllowances.size() >= 4096)
            for (auto entry = m_BatchAllowances.begin(); entry != m_BatchAllowances.end();)
                entry = now >= entry->second.windowStart + kMinuteMs ? m_BatchAllowances.erase(entry) : std::next(entry);
        if (m_BatchAllowances.size() >= 4096)
            return false; // 4,096 addresses took batches within the minute: the next one waits
        found = m_BatchAllowances.emplace(address.binaryAddress, BatchAllowance{now, 0}).first;
    }
    BatchAllowance& allowance = found->second;
    // The minute runs from the first request and not from the clock. The first request after it
    // has passed opens a new window with nothing taken.
    if (now >= allowance.windowStart + kMinuteMs)
        allowance = BatchAllowance{now, 0};
    // A request is granted whole or not at all, and a refused one uses nothing up. If the limit
    // were 100 with 90 taken, a request for 20 would fail and one for 10 would then still pass.
    if (allowance.taken + count > kMaxBatchesPerAddressPerMinute)
        return false;
    allowance.taken += count;
    return true;
}

// The pointer leads into `m_Players`, so it must not be kept across anything that changes that
// list, Disconnect included.
const PlayerRecord* NetworkManager::FindPlayer(const SystemAddress& address) const
{
    for (const PlayerRecord& record : m_Players)
        if (record.address == address)
            return &record;
    return nullptr;
}

// -1 means that the address belongs to no player.
int NetworkManager::GetPlayerID(const SystemAddress& address) const
{
    const PlayerRecord* record = FindPlayer(address);
    return record != nullptr ? record->playerID : -1;
}

SystemAddress NetworkManager::GetPlayerAddress(int playerID) const
{
    for (const PlayerRecord& record : m_Players)
        if (record.playerID == playerID)
            return record.address;
    return UNASSIGNED_SYSTEM_ADDRESS;
}

// An unknown address counts as not receiving. Groups map to mask bits as in NetworkUpdate,
// wrapping at 32.
bool NetworkManager::IsReceivingEnabled(const SystemAddress& address, int group) const
{
    const PlayerRecord* record = FindPlayer(address);
    return record != nullptr && ((static_cast<uint32_t>(record->receiveGroups) >> (static_cast<uint32_t>(group) % 32)) & 1u);
}

bool NetworkManager::IsSendingEnabled(const SystemAddress& address, int group) const
{
    const PlayerRecord* record = FindPlayer(address);
    if (record == nullptr)
    {
        NetLog("NetworkPlayer instance not found for address %s, probably not connected", address.ToString().c_str());
        return false;
    }
    return (static_cast<uint32_t>(record->sendGroups) >> (static_cast<uint32_t>(group) % 32)) & 1u;
}

bool NetworkManager::HasIncomingPassword() const
{
    int length = 0;
    // With no buffer given, the call serves just to learn the length.
    m_Peer->GetIncomingPassword(nullptr, &length);
    return length != 0;
}

SystemAddress NetworkManager::GetOwnAddress() const
{
    return m_Peer->GetInternalID(UNASSIGNED_SYSTEM_ADDRESS, 0);
}

uint16_t NetworkManager::GetPort() const
{
    // 0 while the peer is not running; TestConnection passes this value on to its tester.
    return m_Peer->IsActive() ? m_Peer->GetInternalID().port : 0;
}

// Hands out the lowest free index and appends one if none is free: with 0 and 2 in use the result
// is 1, with 0 to 2 in use it is 3. Every view is put in scope for the new index.
int NetworkManager::AllocateScopeIndex()
{
    for (size_t i = 0; i < m_ScopeIndexUsed.size(); ++i)
        if (!m_ScopeIndexUsed[i])
        {
            m_ScopeIndexUsed[i] = true;
            for (NetworkView* view : m_AllViews)
            {
                // The index belonged to someone before, and its sent flags would make the newcomer
                // look as if it already had the initial state.
                view->SetInitialStateSent(static_cast<int>(i), false);
                view->SetScope(static_cast<int>(i), true);
            }
            return static_cast<int>(i);
        }
    m_ScopeIndexUsed.push_back(true);
    int index = static_cast<int>(m_ScopeIndexUsed.size() - 1);
    for (NetworkView* view : m_AllViews)
        view->SetScope(index, true);
    return index;
}

// Tells all game objects why an attempt failed; the error code is the message's integer.
void NetworkManager::FailedToConnect(int error)
{
    MessageData data;
    data.SetInt(error);
    SendNativeMessageToAllGameObjects(kFailedToConnect, data);
}

VORNA_REGISTER_CLASS(NetworkManager, GlobalGameManager, kConcrete)
VORNA_MANAGER_CHECKED_GETTER(NetworkManager, kNetworkManager)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(NetworkManager)
