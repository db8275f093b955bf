// A master server of the tests' own on 127.0.0.1 over the peer kit: one table per game type, rows made by
// row updates (answered with 200 and the new row's id), changed by updates naming their row, removed by
// removals; a query is answered with 78 and the table (four cells of its own ahead of the registered ones,
// its text for the row after them) or 79 for an unknown game type. Polled by the test.
#pragma once

#include "Platform/Peer/HostListDatabase.h"
#include "Platform/Peer/RakPeerInterface.h"

#include <map>
#include <string>
#include <vector>

// Keeps host tables in memory and answers the database messages of connected peers. Nothing
// happens on its own: a test calls Poll, which drains the peer's queue and passes each packet to
// Handle. Handle chooses by the first byte, parses the rest, then changes or reads the tables and
// replies to the sender where a reply is due. Between polls a test can look at the tables, the
// update count and the list of askers, or send bytes of its own making.
class TestMasterServer
{
public:
    TestMasterServer()
    {
        // Only the address is chosen here; the port in use is read back from the peer through
        // GetPort.
        SocketDescriptor socket;
        socket.hostAddress = "127.0.0.1";
        m_Peer.Startup(8, 0, &socket, 1);
        m_Peer.SetMaximumIncomingConnections(8);
    }
    uint16_t GetPort() const { return m_Peer.GetInternalID().port; }
    SystemAddress GetAddress() const { return m_Peer.GetInternalID(); }
    RakPeerInterface& GetPeer() { return m_Peer; }

    struct Row
    {
        uint32_t id = 0;
        std::vector<HostListUpdateCell> cells;
        SystemAddress owner;
    };
    std::map<std::string, std::vector<Row>> tables;
    int updates = 0; // row updates received
    std::vector<SystemAddress> queriedBy;

    void Poll()
    {
        while (Packet* packet = m_Peer.Receive())
        {
            Handle(*packet);
            // The packet goes back to the peer that handed it out, so Handle must copy whatever it
            // wants to keep.
            m_Peer.DeallocatePacket(packet);
        }
    }
    void SendBytes(const std::vector<uint8_t>& bytes, const SystemAddress& to)
    {
        m_Peer.Send(bytes.data(), static_cast<uint32_t>(bytes.size()), HIGH_PRIORITY, RELIABLE_ORDERED, 0, to, false);
    }

private:
    void Handle(Packet& packet)
    {
        // Guards the read of data[0] below.
        if (packet.length == 0)
            return;
        BitStream in(packet.data, packet.length);
        // The readers expect the stream to start after the identifier byte.
        in.IgnoreBytes(1);
        const SystemAddress from = packet.systemAddress;
        if (packet.data[0] == ID_DATABASE_UPDATE_ROW)
        {
            HostListRowUpdate update;
            // A message that does not parse is dropped before it is counted, so `updates` holds
            // readable ones only.
            if (!ReadRowUpdate(in, update))
                return;
            ++updates;
            // The first update for a game type creates its table, and the table stays known after
            // its last row is removed.
            std::vector<Row>& rows = tables[update.table];
            // A named row that exists is changed without an answer. A missing or unmatched ID
            // falls through to a new row: naming row 7 when only row 1 was ever made yields row 2.
            if (update.hasRowID)
                for (Row& row : rows)
                    if (row.id == update.rowID)
                    {
                        row.cells = update.cells;
                        return;
                    }
            Row row;
            // One counter serves all tables and never goes back, so an ID is not used twice, even
            // after a removal.
            row.id = m_NextRowID++;
            row.cells = update.cells;
            row.owner = from;
            rows.push_back(row);
            BitStream answer;
            answer.WriteUInt8(200);
            answer.WriteUInt32(row.id);
            m_Peer.Send(&answer, HIGH_PRIORITY, RELIABLE_ORDERED, 0, from, false);
        }
        else if (packet.data[0] == ID_DATABASE_REMOVE_ROW)
        {
            HostListRemoval removal;
            if (!ReadRemoveRow(in, removal))
                return;
            std::vector<Row>& rows = tables[removal.table];
            // Only the address that made the row can remove it; IDs are unique, so the search ends
            // at the first match.
            for (size_t i = 0; i < rows.size(); ++i)
                if (rows[i].id == removal.rowID && rows[i].owner == from)
                {
                    rows.erase(rows.begin() + static_cast<long>(i));
                    break;
                }
        }
        else if (packet.data[0] == ID_DATABASE_QUERY_REQUEST)
        {
            HostListQuery query;
            if (!ReadTableQuery(in, query))
                return;
            queriedBy.push_back(from);
            BitStream answer;
            // A lookup with find, because operator[] would create the table and make the game type
            // known.
            auto found = tables.find(query.table);
            if (found == tables.end())
            {
                answer.WriteUInt8(ID_DATABASE_UNKNOWN_TABLE);
                m_Peer.Send(&answer, HIGH_PRIORITY, RELIABLE_ORDERED, 0, from, false);
                return;
            }
            HostListTable table;
            for (const char* own : {"Row", "Last update", "System address", "Port of the system"})
                table.columns.push_back({own, kCellNumeric});
            // Columns come from the first row, so the rows of a table need the same cells in the
            // same order. Without rows, eight numbered columns are used: 4 + 8 + 1 = 13.
            if (!found->second.empty())
                for (const HostListUpdateCell& cell : found->second.front().cells)
                    table.columns.push_back(cell.column);
            else
                for (int i = 0; i < 8; ++i)
                    table.columns.push_back({"Cell " + std::to_string(i), kCellNumeric});
            table.columns.push_back({"Identifier", kCellString});
            for (const Row& stored : found->second)
            {
                HostListRow row;
                row.rowID = stored.id;
                // Must match the four columns added above, or the registered cells slip under the
                // wrong headings. Only the first is given a value.
                row.cells.resize(4);
                row.cells[0].SetNumber(stored.id);
                for (const HostListUpdateCell& cell : stored.cells)
                    row.cells.push_back(cell.cell);
                HostListCell identifier;
                identifier.SetText("host-" + std::to_string(stored.id));
                row.cells.push_back(identifier);
                table.rows.push_back(row);
            }
            answer.WriteUInt8(ID_DATABASE_QUERY_REPLY);
            WriteTable(answer, table);
            m_Peer.Send(&answer, HIGH_PRIORITY, RELIABLE_ORDERED, 0, from, false);
        }
    }

    RakPeerInterface m_Peer;
    uint32_t m_NextRowID = 1;
};
