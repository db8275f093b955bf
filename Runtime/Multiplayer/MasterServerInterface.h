// MasterServerInterface (class id 155, manager slot 14): the client of a master server, which keeps one
// table of running hosts per game type. A server registers a row describing itself over the network
// manager's peer and keeps it current; a client asks for the rows of a game type over a small query peer of
// the interface's own and gets a host list. Everything the master server sends is checked before it changes
// anything; a redirect is taken only from the master server this peer talks to. Main thread only.
#pragma once

#include "Platform/Peer/HostListDatabase.h"
#include "Platform/Peer/PeerTypes.h"
#include "Runtime/Managers/GameManager.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class RakPeerInterface;

// One host of a host list.
struct HostData
{
    int32_t nat = 0;
    std::string gameType;
    std::string gameName;
    int32_t connectedPlayers = 0;
    int32_t playerLimit = 0;
    std::vector<std::string> ip;
    int32_t port = 0;
    bool passwordProtected = false;
    std::string comment;
    std::string guid; // the master server's text for the row
};

class MasterServerInterface : public GlobalGameManager
{
public:
    static constexpr int kClassID = 155;
    static constexpr uint16_t kDefaultPort = 23466;
    // The default master server's host name: none is built in (the name never resolves), so nothing is sent
    // anywhere until an application names its master server.
    static constexpr const char* kDefaultHostName = "master-server.invalid";
    enum Event
    {
        kEventRegistrationFailedGameType = 0,
        kEventRegistrationFailedGameName = 1,
        kEventRegistrationFailedNoServer = 2,
        kEventRegistrationSucceeded = 3,
        kEventHostListReceived = 4,
    };
    // The eight registered columns, in order.
    static const char* const kColumnNames[8];

    MasterServerInterface(MemoryLabel label, ObjectCreationMode mode);
    ~MasterServerInterface() override;
    int VirtualGetClassID() const override { return kClassID; }

    void RegisterGameHost(const std::string& gameType, const std::string& gameName, const std::string& comment);
    void UnregisterGameHost();
    void SendHostUpdate();
    bool ConnectToMasterServer();
    bool RefreshHostCells();
    void ProcessMasterServerMessage(Packet& packet);
    void ShutdownQueryPeer();
    void QueryHostList(const std::string& gameType);
    void NetworkUpdate() override;
    void OnPlayerQuit() override;

    // Settings.
    void SetMasterServerAddress(const std::string& host, uint16_t port);
    const SystemAddress& GetMasterServerAddress() const { return m_MasterServerAddress; }
    void SetUpdateInterval(int seconds) { m_UpdateInterval = seconds; }
    int GetUpdateInterval() const { return m_UpdateInterval; }
    void SetDedicatedServer(bool dedicated) { m_DedicatedServer = dedicated; }
    bool GetDedicatedServer() const { return m_DedicatedServer; }

    const std::vector<HostData>& GetHostList() const { return m_HostList; }
    void ClearHostList() { m_HostList.clear(); }
    int32_t GetRowID() const { return m_RowID; }
    bool IsRegistered() const { return m_Registered; }
    bool IsRegistrationPending() const { return m_PendingRegistration; }
    bool IsQueryPending() const { return m_PendingQuery; }
    RakPeerInterface& GetQueryPeer() { return *m_QueryPeer; }
    const std::vector<HostListUpdateCell>& GetHostCells() const { return m_HostCells; }
    // The clock (seconds) registration and query times are taken from; the peer time by default.
    void SetClock(std::function<double()> clock) { m_Clock = std::move(clock); }

    static void RegisterClass();

private:
    double Now() const { return m_Clock ? m_Clock() : static_cast<double>(GetPeerTime()) / 1000.0; }
    bool ResolveAddress();
    void SendRowUpdate(bool withRowID);
    void ReceiveHostList(Packet& packet);
    void ReceiveRedirect(Packet& packet);

    struct PeerDeleter
    {
        void operator()(RakPeerInterface* peer) const;
    };
    std::unique_ptr<RakPeerInterface, PeerDeleter> m_QueryPeer;
    bool m_PendingRegistration = false;
    bool m_PendingQuery = false;
    std::string m_GameType;
    std::string m_GameName;
    std::string m_Comment;
    std::vector<HostData> m_HostList;
    int32_t m_RowID = -1;
    bool m_Registered = false;
    double m_LastUpdateTime = 0.0;
    SystemAddress m_MasterServerAddress;
    std::array<uint8_t, 3> m_VersionTag{{2, 0, 0}};
    int m_UpdateInterval = 10;
    std::vector<HostListUpdateCell> m_HostCells; // empty until first set
    bool m_DedicatedServer = false;
    double m_LastQueryTime = 0.0;
    std::function<double()> m_Clock;
};

void RegisterClass_MasterServerInterface();
// The manager of slot 14, or null when it is not loaded.
MasterServerInterface* GetMasterServerInterface();
// The host's interface addresses, up to 10, each in a 16-byte slot as NUL-padded dotted text, the loopback
// left out.
std::vector<uint8_t> GetInterfaceAddressBlock();
