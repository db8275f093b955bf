// The connection tester's client.
#include "Runtime/Multiplayer/ConnectionTester.h"
#include "Runtime/Multiplayer/ReceiveBudget.h"

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/RakPeerInterface.h"
#include "Runtime/Log/Log.h"

#include <cmath>
#include <string>

namespace
{
void TesterError(const std::string& text)
{
    LogMessage(text.c_str(), 0, "", 0, LogModeError, 0);
}

void TesterPlain(const std::string& text)
{
    LogMessage(text.c_str(), 0, "", 0, LogModeInfo, 0);
}
} // namespace

// The peer comes from the factory, so it has to go back there instead of being deleted.
void ConnectionTester::PeerDeleter::operator()(RakPeerInterface* peer) const
{
    RakNetworkFactory::DestroyRakPeerInterface(peer);
}

ConnectionTester::ConnectionTester(const SystemAddress& tester, int kind, uint16_t managerPort, int debugLevel,
                                   std::function<double()> clock)
    : m_Peer(RakNetworkFactory::GetRakPeerInterface()), m_Kind(kind), m_Tester(tester), m_ManagerPort(managerPort),
      m_DebugLevel(debugLevel), m_Clock(std::move(clock))
{
    // Taken before connecting, so the time limit in Update covers the connection attempt as well
    // as the test.
    m_StartTime = Now();
    SocketDescriptor socket;
    const std::string host = tester.ToString(false);
    // Success only means that the attempt has begun; the request itself is sent from Update once
    // the tester accepts. On failure the kind becomes 0, so Update skips its time check and its
    // loop and goes on returning -2.
    if (!m_Peer->Startup(1, 30, &socket, 1) || !m_Peer->Connect(host.c_str(), tester.port, nullptr, 0, 0, 12, 500, 0))
    {
        TesterError("Failed to connect to the connection tester at " + tester.ToString());
        m_Status = -2;
        m_Kind = 0;
    }
}

ConnectionTester::~ConnectionTester() = default;

double ConnectionTester::Now() const
{
    // The peer time is in milliseconds, while the start time and the limit in Update are in
    // seconds.
    return m_Clock ? m_Clock() : static_cast<double>(GetPeerTime()) / 1000.0;
}

// Ends the test without touching m_Status. A kind of 0 is what IsRunning and both tests in Update
// look at.
void ConnectionTester::End()
{
    m_Kind = 0;
    m_Peer->Shutdown(200, 0, LOW_PRIORITY);
}

void ConnectionTester::TesterConnectedBack()
{
    m_Status = 2;
    End();
}

void ConnectionTester::StartTest()
{
    BitStream request;
    if (m_Kind == kNatTypeTest)
    {
        if (m_DebugLevel >= 1)
            TesterPlain("Starting NAT connection test.");
        request.WriteUInt8(kNatTypeRequestMessage);
    }
    else
    {
        // The port is 16 bits wide but travels as 32, so the request is five bytes with its type
        // byte.
        request.WriteUInt8(kReachabilityRequestMessage);
        request.WriteUInt32(m_ManagerPort);
        if (m_DebugLevel >= 1)
            TesterPlain("Connection Tester requesting test on external IP and port " + std::to_string(m_ManagerPort));
    }
    m_Peer->Send(&request, HIGH_PRIORITY, RELIABLE, 0, m_Tester, false);
}

int ConnectionTester::Update()
{
    // Both times are rounded down before subtracting, so the limit falls between 60 and 61
    // seconds. A test started at 10.9 ends at 71.0 (71 - 10 = 61), and so does one started at
    // 10.0.
    if (m_Kind > 0 && std::floor(Now()) - std::floor(m_StartTime) > 60.0)
    {
        TesterPlain("Timeout during connection test");
        End();
        return -2;
    }
    ReceiveBudget budget(*m_Peer);
    // Checked again after each packet, because an answer calls End and the packets behind it no
    // longer matter.
    while (m_Kind > 0 && m_Peer->IsActive())
    {
        Packet* packet = budget.Next();
        if (packet == nullptr)
            break;
        // An empty packet yields -1, which matches no case and ends up in the default branch.
        const int id = packet->length > 0 ? packet->data[0] : -1;
        // Only the tester's answers count.
        const bool fromTester = packet->systemAddress == m_Tester;
        // Everything needed later is copied out first, since the packet must not be read after
        // DeallocatePacket. Packets from other senders are released as well, before they are
        // skipped.
        const std::string sender = packet->systemAddress.ToString();
        const int natType = packet->length > 1 ? packet->data[1] : -1;
        m_Peer->DeallocatePacket(packet);
        if (!fromTester)
            continue;
        switch (id)
        {
        case ID_CONNECTION_REQUEST_ACCEPTED:
            StartTest();
            break;
        case ID_ALREADY_CONNECTED:
            if (m_DebugLevel >= 1)
                TesterPlain("Already connected to connection tester, attempting to trigger new test.");
            StartTest();
            break;
        case ID_CONNECTION_ATTEMPT_FAILED:
        case ID_NO_FREE_INCOMING_CONNECTIONS:
        case ID_DISCONNECTION_NOTIFICATION:
        case ID_CONNECTION_LOST:
        case ID_CONNECTION_BANNED:
            if (id == ID_CONNECTION_ATTEMPT_FAILED && m_DebugLevel >= 1)
                TesterPlain("Failed to connect to connection tester at " + sender);
            else if (id == ID_NO_FREE_INCOMING_CONNECTIONS)
                TesterError("The connection tester is not accepting new connections, test finished.");
            else if (id == ID_DISCONNECTION_NOTIFICATION && m_DebugLevel >= 1)
                TesterPlain("Disconnected from connection tester.");
            else if (id == ID_CONNECTION_LOST)
                TesterError("Lost connection to connection tester.");
            else if (id == ID_CONNECTION_BANNED && m_DebugLevel >= 1)
                TesterPlain("The connection tester has banned this connection.");
            // Each of these five messages ends the test as a failure, whether or not the debug
            // level let a line be logged.
            m_Status = -2;
            End();
            break;
        case kNatTypeAnswerMessage:
        {
            // Indexed by the NAT type from the answer: type 3 gives status 5, type 0 gives 2. An
            // answer without a second byte has type -1 and takes the failure branch.
            static const int kByType[5] = {2, 7, 8, 5, 6};
            if (natType >= 0 && natType <= 4)
                m_Status = kByType[natType];
            else
            {
                m_Status = -2;
                TesterError("Connection Tester returned invalid NAT type.");
            }
            End();
            break;
        }
        case kUnreachableAnswerMessage:
            m_Status = 3;
            End();
            break;
        // An unknown message does not end the test; the loop goes on to the next packet.
        default:
            if (m_DebugLevel >= 1)
                TesterPlain("Received invalid message type " + std::to_string(id) + " from connection tester at " + sender);
            break;
        }
    }
    return m_Status;
}
