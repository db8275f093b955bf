// The connection tester's client: a peer of its own connects to a connection tester, which tells whether
// this host can be reached from outside (it connects back to the network manager's port: message 17 on the
// manager's peer, or answers 254 when it could not) or what kind of NAT it sits behind (answer 108 with the
// NAT type). Polled by the network manager every frame; a test that gets no result in 60 seconds ends with -2.
#pragma once

#include "Platform/Peer/PeerTypes.h"

#include <functional>
#include <memory>

class RakPeerInterface;

class ConnectionTester
{
public:
    enum Kind
    {
        kNatTypeTest = 1,
        kReachabilityTest = 2,
    };
    // The message that asks for the NAT type test (the kit's NAT type detection request) and its answer.
    static constexpr uint8_t kNatTypeRequestMessage = 107;
    static constexpr uint8_t kNatTypeAnswerMessage = 108;
    static constexpr uint8_t kReachabilityRequestMessage = 253;
    static constexpr uint8_t kUnreachableAnswerMessage = 254;

    // Starts the peer and connects it to the tester; `managerPort` is the port the reachability test asks
    // the tester to connect back to. `clock` gives seconds (the peer time when empty).
    ConnectionTester(const SystemAddress& tester, int kind, uint16_t managerPort, int debugLevel,
                     std::function<double()> clock = {});
    ~ConnectionTester();
    ConnectionTester(const ConnectionTester&) = delete;
    ConnectionTester& operator=(const ConnectionTester&) = delete;

    // Takes the tester's answers; the status so far (-1 no result yet, -2 failure or time-out, 2 reachable
    // or NAT type 0, 3 unreachable, 5 to 8 NAT types 3, 4, 1, 2).
    int Update();
    void StartTest();
    // The tester connected back to the manager's peer: reachable.
    void TesterConnectedBack();
    int GetStatus() const { return m_Status; }
    bool IsRunning() const { return m_Kind > 0; }
    const SystemAddress& GetTesterAddress() const { return m_Tester; }

private:
    void End();
    double Now() const;

    struct PeerDeleter
    {
        void operator()(RakPeerInterface* peer) const;
    };
    std::unique_ptr<RakPeerInterface, PeerDeleter> m_Peer;
    int m_Status = -1;
    int m_Kind = 0;
    SystemAddress m_Tester;
    uint16_t m_ManagerPort = 0;
    int m_DebugLevel = 0;
    double m_StartTime = 0.0;
    std::function<double()> m_Clock;
};
