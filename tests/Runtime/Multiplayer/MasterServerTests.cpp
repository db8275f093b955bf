// The master-server client against the tests' own master server on 127.0.0.1: a server registers its host
// (the eight cells as a dedicated and a non-dedicated host count them), gets its row id, updates only what
// changed at its interval, and a query lists it. Crafted replies: host rows with odd address blocks, rows
// missing their cells, texts without their terminator, lengths past the packet, text messages and redirects
// (taken only from the master server).
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Multiplayer/MasterServerInterface.h"
#include "tests/Runtime/Multiplayer/MultiplayerTestSupport.h"
#include "tests/Runtime/Multiplayer/TestMasterServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

#include <cstring>

namespace master_server_tests
{
class MasterServerTest : public MultiplayerTest
{
protected:
    void SetUp() override
    {
        m_Manager = Make();
        SetManagerInTable(kNetworkManager, m_Manager);
        m_Interface = static_cast<MasterServerInterface*>(
            CreateObjectOfClass(MasterServerInterface::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        SetManagerInTable(kMasterServerInterface, m_Interface);
        m_Interface->SetClock([this] { return m_Now; });
        m_Interface->SetMasterServerAddress("127.0.0.1", m_Master.GetPort());
    }
    void TearDown() override
    {
        SetManagerInTable(kMasterServerInterface, nullptr);
        SetManagerInTable(kNetworkManager, nullptr);
        MultiplayerTest::TearDown();
    }
    // Runs the manager, the interface and the master server until `done`, at most `rounds` rounds of 1 ms.
    bool Run(const std::function<bool()>& done, int rounds = 5000)
    {
        for (int i = 0; i < rounds; ++i)
        {
            m_Manager->NetworkUpdate();
            m_Interface->NetworkUpdate();
            m_Master.Poll();
            if (done())
                return true;
            PeerSleep(1);
        }
        return false;
    }
    const HostListCell& Stored(const char* column)
    {
        static const HostListCell none;
        for (const HostListUpdateCell& cell : m_Master.tables["vorna-cubes"].front().cells)
            if (cell.column.name == column)
                return cell.cell;
        return none;
    }
    // A packet from `from` with `bytes`.
    void Deliver(std::vector<uint8_t> bytes, const SystemAddress& from)
    {
        Packet packet = MakePacket(bytes, from);
        m_Interface->ProcessMasterServerMessage(packet);
    }
    static void Text(BitStream& out, const std::string& text)
    {
        out.WriteUInt32(static_cast<uint32_t>(text.size() + 1));
        out.WriteBytes(text.c_str(), text.size() + 1);
    }
    // A host-list reply of the rows, each 13 cells as the master server sends them: four of its own, the
    // eight registered ones (name, address block, port and comment given), its text (none when empty).
    struct ReplyRow
    {
        std::string name;
        std::vector<uint8_t> addresses;
        double port;
        std::string comment;
        std::string identifier;
    };
    static std::vector<uint8_t> Reply(const std::vector<ReplyRow>& rows)
    {
        HostListTable table;
        for (int i = 0; i < 4; ++i)
            table.columns.push_back({"Own " + std::to_string(i), kCellNumeric});
        const uint8_t types[8] = {kCellNumeric, kCellString,  kCellNumeric, kCellNumeric,
                                  kCellNumeric, kCellBinary, kCellNumeric, kCellString};
        for (int i = 0; i < 8; ++i)
            table.columns.push_back({MasterServerInterface::kColumnNames[i], types[i]});
        table.columns.push_back({"Identifier", kCellString});
        for (const ReplyRow& r : rows)
        {
            HostListRow row;
            row.cells.resize(13);
            if (!r.name.empty())
                row.cells[5].SetText(r.name);
            row.cells[6].SetNumber(2);
            row.cells[7].SetNumber(4);
            row.cells[8].SetNumber(1);
            row.cells[9].SetBytes(r.addresses);
            row.cells[10].SetNumber(r.port);
            if (!r.comment.empty())
                row.cells[11].SetText(r.comment);
            if (!r.identifier.empty())
                row.cells[12].SetText(r.identifier);
            table.rows.push_back(row);
        }
        BitStream out;
        out.WriteUInt8(ID_DATABASE_QUERY_REPLY);
        WriteTable(out, table);
        return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetNumberOfBytesUsed());
    }
    static std::vector<uint8_t> Slots(const std::vector<std::string>& texts, size_t extraBytes = 0)
    {
        std::vector<uint8_t> block;
        for (const std::string& t : texts)
        {
            uint8_t slot[16] = {};
            std::memcpy(slot, t.data(), t.size());
            block.insert(block.end(), slot, slot + 16);
        }
        block.resize(block.size() + extraBytes, 0);
        return block;
    }

    double m_Now = 100.0;
    NetworkManager* m_Manager = nullptr;
    MasterServerInterface* m_Interface = nullptr;
    TestMasterServer m_Master;
};
} // namespace master_server_tests

using namespace master_server_tests;

TEST_F(MasterServerTest, AServerRegistersIsListedAndUpdatesOnlyWhatChanged)
{
    if (GetInterfaceAddressBlock().empty())
        GTEST_SKIP() << "this host has no interface address besides the loopback: a row would carry none";
    ASSERT_TRUE(m_Manager->InitializeServer(8, 0, "127.0.0.1"));
    LogCapture log;
    m_Interface->RegisterGameHost("vorna-cubes", "Cube Arena", "two cubes");
    EXPECT_TRUE(m_Interface->IsRegistrationPending());
    ASSERT_TRUE(Run([&] { return m_Interface->GetRowID() == 1; }));
    EXPECT_TRUE(m_Interface->IsRegistered());
    ASSERT_EQ(m_Master.tables["vorna-cubes"].size(), 1u);
    // Not dedicated: the host counts itself, 0 + 1 players of 8 + 1.
    EXPECT_EQ(Stored("Game name").Text(), "Cube Arena");
    EXPECT_EQ(Stored("Connected players").number, 1.0);
    EXPECT_EQ(Stored("Player limit").number, 9.0);
    EXPECT_EQ(Stored("Password protected").number, 0.0);
    EXPECT_EQ(Stored("Port").number, static_cast<double>(m_Manager->GetPort()));
    EXPECT_EQ(Stored("Comment").Text(), "two cubes");
    EXPECT_EQ(Stored("IP address").data.size() % 16, 0u);
    EXPECT_EQ(m_Master.updates, 1);

    // A second registration within 2 s is ignored.
    m_Now += 1.0;
    m_Interface->RegisterGameHost("vorna-cubes", "Cube Arena", "again");
    Run([] { return false; }, 150);
    EXPECT_EQ(m_Master.updates, 1);

    // The interval passes with nothing changed: no update. A password changes a cell: an update of the row.
    m_Now += 11.0;
    Run([] { return false; }, 150);
    EXPECT_EQ(m_Master.updates, 1);
    m_Manager->SetIncomingPassword("secret");
    m_Now += 11.0;
    ASSERT_TRUE(Run([&] { return m_Master.updates == 2; }));
    ASSERT_EQ(m_Master.tables["vorna-cubes"].size(), 1u);
    EXPECT_EQ(Stored("Password protected").number, 1.0);
    EXPECT_FALSE(log.Contains("secret"));

    // A query lists the host.
    m_Interface->QueryHostList("vorna-cubes");
    EXPECT_TRUE(m_Interface->IsQueryPending());
    ASSERT_TRUE(Run([&] { return m_Interface->GetHostList().size() == 1; }));
    const HostData& host = m_Interface->GetHostList()[0];
    EXPECT_EQ(host.gameType, "vorna-cubes");
    EXPECT_EQ(host.gameName, "Cube Arena");
    EXPECT_EQ(host.connectedPlayers, 1);
    EXPECT_EQ(host.playerLimit, 9);
    EXPECT_TRUE(host.passwordProtected);
    EXPECT_EQ(host.port, m_Manager->GetPort());
    EXPECT_EQ(host.comment, "two cubes");
    EXPECT_EQ(host.guid, "host-1");
    ASSERT_FALSE(host.ip.empty());
    for (const std::string& ip : host.ip)
        EXPECT_NE(ip, "127.0.0.1");

    // Unregistering removes the row.
    m_Interface->UnregisterGameHost();
    ASSERT_TRUE(Run([&] { return m_Master.tables["vorna-cubes"].empty(); }));
    EXPECT_EQ(m_Interface->GetRowID(), -1);
}

TEST_F(MasterServerTest, ADedicatedServerDoesNotCountItselfAndBadRegistrationsAreRefused)
{
    LogCapture log;
    m_Interface->RegisterGameHost("vorna-cubes", "Cube Arena", "");
    EXPECT_TRUE(log.Contains("It's not possible to register a host until it is running."));
    ASSERT_TRUE(m_Manager->InitializeServer(8, 0, "127.0.0.1"));
    m_Interface->RegisterGameHost("", "Cube Arena", "");
    EXPECT_TRUE(log.Contains("Empty game type given during host registration, aborting"));
    m_Interface->RegisterGameHost("vorna-cubes", "", "");
    EXPECT_TRUE(log.Contains("Empty game name given during host registration, aborting"));
    EXPECT_FALSE(m_Interface->IsRegistrationPending());
    m_Interface->SetDedicatedServer(true);
    EXPECT_TRUE(m_Interface->RefreshHostCells());
    EXPECT_FALSE(m_Interface->RefreshHostCells()); // nothing changed since
    const std::vector<HostListUpdateCell>& cells = m_Interface->GetHostCells();
    ASSERT_EQ(cells.size(), 8u);
    EXPECT_EQ(cells[2].column.name, "Connected players");
    EXPECT_EQ(cells[2].cell.number, 0.0);
    EXPECT_EQ(cells[3].cell.number, 8.0);
    // A host reached through the NAT facilitator says so in its first cell.
    EXPECT_EQ(cells[0].column.name, "NAT");
    EXPECT_EQ(cells[0].cell.number, 0.0);
    m_Manager->SetFacilitatorAddress(SystemAddress::FromHost("127.0.0.1", 9));
    ASSERT_TRUE(m_Manager->UseNatFacilitator());
    EXPECT_TRUE(m_Interface->RefreshHostCells());
    EXPECT_EQ(m_Interface->GetHostCells()[0].cell.number, 1.0);
}

TEST_F(MasterServerTest, HostRowsAreReadCellByCellAndMalformedOnesSkipped)
{
    const SystemAddress master = m_Interface->GetMasterServerAddress();
    LogCapture log;
    m_Interface->QueryHostList("vorna-cubes"); // stores the game type
    Deliver(Reply({
                {"First", Slots({"10.0.0.1", ""}), 25000, "hello", "a"},   // 32 bytes, second slot empty: one address
                {"Second", Slots({"10.0.0.2"}, 4), 25001, "", "b"},        // 20 bytes: kept without addresses
                {"Third", Slots({"10.0.0.3"}), 25002, "x", ""},           // no host text: skipped
                {"", Slots({"10.0.0.4"}), 25003, "x", "d"},               // no name: skipped
                {"Fifth", Slots({"10.0.0.5"}), 0, "x", "e"},              // port 0: skipped
                {"Sixth", Slots({"10.0.0.6", "10.0.0.7"}), 25005.9, "", "f"},
            }),
            master);
    const std::vector<HostData>& hosts = m_Interface->GetHostList();
    ASSERT_EQ(hosts.size(), 3u);
    EXPECT_EQ(hosts[0].gameName, "First");
    EXPECT_EQ(hosts[0].ip, std::vector<std::string>{"10.0.0.1"});
    EXPECT_EQ(hosts[0].comment, "hello");
    EXPECT_EQ(hosts[0].connectedPlayers, 2);
    EXPECT_EQ(hosts[0].playerLimit, 4);
    EXPECT_TRUE(hosts[0].passwordProtected);
    EXPECT_EQ(hosts[0].guid, "a");
    EXPECT_EQ(hosts[1].gameName, "Second");
    EXPECT_TRUE(hosts[1].ip.empty());
    EXPECT_EQ(hosts[1].comment, "");
    EXPECT_EQ(hosts[2].ip, (std::vector<std::string>{"10.0.0.6", "10.0.0.7"}));
    EXPECT_EQ(hosts[2].port, 25005); // truncated
    EXPECT_EQ(log.Count("Received malformed data in the host list from the master server"), 3);
    EXPECT_EQ(log.Count("Malformed data inside IP information packet. Size was 20.000000"), 1);

    // A reply without rows empties the list.
    Deliver(Reply({}), master);
    EXPECT_TRUE(m_Interface->GetHostList().empty());
}

TEST_F(MasterServerTest, DamagedRepliesTextsAndRedirectsAreRefused)
{
    ExpectLoggedError("Received a damaged row identifier from the master server");
    const SystemAddress master = m_Interface->GetMasterServerAddress();
    m_Interface->QueryHostList("vorna-cubes");
    LogCapture log;
    Deliver(Reply({{"First", Slots({"10.0.0.1"}), 25000, "", "a"}}), master);
    ASSERT_EQ(m_Interface->GetHostList().size(), 1u);
    // A reply whose one text lacks its terminator ("ab" in 2 bytes), and a good reply cut in the middle:
    // refused whole, the list left empty.
    BitStream unterminated;
    unterminated.WriteUInt8(ID_DATABASE_QUERY_REPLY);
    unterminated.WriteUInt32(1);
    Text(unterminated, "Name");
    unterminated.WriteUInt8(kCellString);
    unterminated.WriteUInt32(1);
    unterminated.WriteUInt32(7);
    unterminated.Write0();
    unterminated.WriteUInt32(2);
    unterminated.WriteBytes("ab", 2);
    Deliver(std::vector<uint8_t>(unterminated.GetData(), unterminated.GetData() + unterminated.GetNumberOfBytesUsed()),
            master);
    EXPECT_TRUE(m_Interface->GetHostList().empty());
    const std::vector<uint8_t> reply = Reply({{"First", Slots({"10.0.0.1"}), 25000, "", "a"}});
    Deliver(std::vector<uint8_t>(reply.begin(), reply.begin() + static_cast<long>(reply.size() / 2)), master);
    EXPECT_EQ(log.Count("Received a damaged host list from the master server"), 2);
    // A column count far past the bytes present.
    Deliver({ID_DATABASE_QUERY_REPLY, 0x7F, 0xFF, 0xFF, 0xFF}, master);
    EXPECT_EQ(log.Count("Received a damaged host list from the master server"), 3);

    // Text messages: one whose length passes the packet, an empty one, a good one.
    Deliver({202, 0, 0, 0, 9, 'h', 'i'}, master);
    EXPECT_TRUE(log.Contains("Received a damaged text message from the master server"));
    Deliver({202, 0, 0, 0, 0}, master);
    Deliver({202, 0, 0, 0, 2, 'h', 'i'}, master);
    EXPECT_EQ(log.Count("Message from master server:"), 1);
    EXPECT_TRUE(log.Contains("Message from master server: hi"));
    // A short row identifier.
    Deliver({200, 0, 0}, master);
    EXPECT_EQ(m_Interface->GetRowID(), -1);

    // A redirect from anyone but the master server is refused; from it, taken: 127.0.0.2:4000, the
    // facilitator 127.0.0.3:4001 (each address NOT-ed in memory order).
    const std::vector<uint8_t> redirect = {201, 0x80, 0xFF, 0xFF, 0xFD, 0x0F, 0xA0, 0x80, 0xFF, 0xFF, 0xFC, 0x0F, 0xA1};
    SystemAddress stranger = master;
    stranger.port = static_cast<uint16_t>(master.port + 1);
    Deliver(redirect, stranger);
    EXPECT_TRUE(log.Contains("Refused a master server redirect from 127.0.0.1:" + std::to_string(stranger.port)));
    EXPECT_EQ(m_Interface->GetMasterServerAddress(), master);
    Deliver(std::vector<uint8_t>(redirect.begin(), redirect.begin() + 9), master);
    EXPECT_TRUE(log.Contains("Received a damaged redirect from the master server"));
    EXPECT_EQ(m_Interface->GetMasterServerAddress(), master);
    Deliver(redirect, master);
    EXPECT_EQ(m_Interface->GetMasterServerAddress().ToString(), "127.0.0.2:4000");
    EXPECT_EQ(m_Manager->GetFacilitatorAddress().ToString(), "127.0.0.3:4001");
    m_Interface->ShutdownQueryPeer();
}
