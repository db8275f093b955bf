// Master-server replies: packets (each a length byte and its bytes) from the master server's address, run
// through the interface's handler: host lists, row identifiers, text messages, redirects and the rest.
#include <string>
#include <vector>

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/HostListDatabase.h"
#include "Runtime/Multiplayer/MasterServerInterface.h"
#include "tests/fuzz/FuzzEnvironment.h"
#include "tests/fuzz/FuzzTargets.h"

// Feeds a sequence of length-prefixed packets to one MasterServerInterface object, then reduces
// the state it ends with to a verdict string. Hosts and the row identifier are read once, after
// the last packet, so the verdict covers the whole sequence. The helpers below build seed inputs
// in the same framing, each paired with its expected verdict.
std::string FuzzMasterServerReply(const uint8_t* data, size_t size)
{
    EnsureFuzzEngine();
    auto* master = static_cast<MasterServerInterface*>(
        CreateObjectOfClass(MasterServerInterface::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    if (master == nullptr)
        return kFuzzRefused;
    master->SetMasterServerAddress("127.0.0.1", MasterServerInterface::kDefaultPort);
    size_t at = 0;
    while (at < size)
    {
        size_t length = data[at++];
        // A length byte of 200 with 3 bytes left gives a 3-byte packet, so the last packet may be
        // shorter than it claims.
        if (length > size - at)
            length = size - at;
        std::vector<uint8_t> bytes(data + at, data + at + length); // exactly the bytes present
        at += length;
        // A zero length byte still moved the position on by one, so the loop ends even on input
        // that is all zeros.
        if (bytes.empty())
            continue;
        Packet packet;
        packet.systemAddress = master->GetMasterServerAddress();
        packet.data = bytes.data();
        packet.length = static_cast<uint32_t>(bytes.size());
        packet.bitSize = packet.length * 8;
        master->ProcessMasterServerMessage(packet);
    }
    // Packets that leave neither a host nor a row identifier other than -1 count as refused, even
    // if the handler took them.
    std::string verdict = kFuzzRefused;
    if (!master->GetHostList().empty() || master->GetRowID() != -1)
    {
        std::string names;
        // The number after the slash is how many address entries the host has, not the address:
        // "Arena@25000/1".
        for (const HostData& host : master->GetHostList())
            names += (names.empty() ? "" : ",") + host.gameName + "@" + std::to_string(host.port) + "/" +
                     std::to_string(host.ip.size());
        verdict = FuzzAccepted("hosts [" + names + "] row " + std::to_string(master->GetRowID()));
    }
    // The verdict must be complete by now, since it is read from the object destroyed here.
    DestroyAllFuzzObjects();
    return verdict;
}

namespace
{
std::vector<uint8_t> StreamBytes(const BitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

// A host-list reply with one row of the 13 cells a master server sends (name, one address, port, its text).
std::vector<uint8_t> OneHostReply(const std::string& name, double port, const std::string& identifier)
{
    HostListTable table;
    // Four leading columns shift the eight named ones to cells 4 to 11: name 4+1=5, address 4+5=9,
    // port 4+6=10. The identifier is cell 12.
    for (int i = 0; i < 4; ++i)
        table.columns.push_back({"Own", kCellNumeric});
    const uint8_t types[8] = {kCellNumeric, kCellString,  kCellNumeric, kCellNumeric,
                              kCellNumeric, kCellBinary, kCellNumeric, kCellString};
    for (int i = 0; i < 8; ++i)
        table.columns.push_back({MasterServerInterface::kColumnNames[i], types[i]});
    table.columns.push_back({"Identifier", kCellString});
    HostListRow row;
    row.cells.resize(13);
    row.cells[5].SetText(name);
    // The address text fills 8 of the 16 bytes; the rest stay zero.
    std::vector<uint8_t> slot(16, 0);
    const std::string ip = "10.0.0.1";
    std::copy(ip.begin(), ip.end(), slot.begin());
    row.cells[9].SetBytes(slot);
    row.cells[10].SetNumber(port);
    if (!identifier.empty())
        row.cells[12].SetText(identifier);
    table.rows.push_back(row);
    BitStream out;
    out.WriteUInt8(ID_DATABASE_QUERY_REPLY);
    WriteTable(out, table);
    return StreamBytes(out);
}

std::vector<uint8_t> Packets(const std::vector<std::vector<uint8_t>>& packets)
{
    std::vector<uint8_t> out;
    for (const auto& p : packets)
    {
        // The length must fit one byte, so a packet may hold at most 255 bytes.
        out.push_back(static_cast<uint8_t>(p.size()));
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}
} // namespace

std::vector<FuzzInput> FuzzMasterServerReplySeeds()
{
    std::vector<uint8_t> host = OneHostReply("Arena", 25000, "h1");
    // The prefix is computed from the shortened packet, so the framing stays valid and only the
    // table inside ends early.
    std::vector<uint8_t> cut(host.begin(), host.begin() + static_cast<long>(host.size() - 3));
    return {
        {"host-list", Packets({host}), "accepted: hosts [Arena@25000/1] row -1"},
        {"row-identifier", Packets({{200, 0, 0, 0, 7}}), "accepted: hosts [] row 7"},
        {"crafted-host-list-cut-short", Packets({cut}), "refused"},
        {"crafted-host-without-identifier", Packets({OneHostReply("Arena", 25000, "")}), "refused"},
        {"crafted-host-list-huge-counts", Packets({{ID_DATABASE_QUERY_REPLY, 0xFF, 0xFF, 0xFF, 0xFF}}), "refused"},
        {"crafted-text-length-past-packet", Packets({{202, 0xFF, 0xFF, 0xFF, 0xFF, 'x'}}), "refused"},
        {"crafted-redirect-cut-short", Packets({{201, 1, 2, 3}}), "refused"},
        {"crafted-row-identifier-short", Packets({{200, 0, 7}}), "refused"},
    };
}
