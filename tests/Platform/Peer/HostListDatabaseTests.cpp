// The host-list database's messages: each written and read back whole, and readers refusing counts past the
// bytes present, texts without their terminator or with a zero inside, overlong column names and unknown
// cell types; the bytes of a small table worked out by hand.
#include "Platform/Peer/HostListDatabase.h"

#include <gtest/gtest.h>

namespace
{
BitStream After(const BitStream& out)
{
    BitStream in(out.GetData(), out.GetNumberOfBytesUsed());
    uint8_t id = 0;
    in.ReadUInt8(id);
    return in;
}
} // namespace

TEST(HostListDatabase, MessagesAreReadBackWhole)
{
    HostListRowUpdate update;
    update.versionTag = {2, 0, 0};
    update.table = "vorna-cubes";
    update.hasRowID = true;
    update.rowID = 9;
    update.cells.resize(3);
    update.cells[0].column = {"Game name", kCellString};
    update.cells[0].cell.SetText("Arena");
    update.cells[1].column = {"Port", kCellNumeric};
    update.cells[1].cell.SetNumber(25000.5);
    update.cells[2].column = {"IP address", kCellBinary};
    update.cells[2].cell.SetBytes({1, 0, 2});
    BitStream out;
    WriteRowUpdate(out, update);
    EXPECT_EQ(out.GetData()[0], ID_DATABASE_UPDATE_ROW);
    BitStream in = After(out);
    HostListRowUpdate read;
    ASSERT_TRUE(ReadRowUpdate(in, read));
    EXPECT_EQ(read.table, "vorna-cubes");
    EXPECT_TRUE(read.hasRowID);
    EXPECT_EQ(read.rowID, 9u);
    ASSERT_EQ(read.cells.size(), 3u);
    EXPECT_EQ(read.cells[0].cell.Text(), "Arena");
    EXPECT_EQ(read.cells[1].cell.number, 25000.5);
    EXPECT_EQ(read.cells[2].cell.data, (std::vector<uint8_t>{1, 0, 2}));

    HostListQuery query;
    query.table = "vorna-cubes";
    BitStream q;
    WriteTableQuery(q, query);
    BitStream qin = After(q);
    HostListQuery readQuery;
    ASSERT_TRUE(ReadTableQuery(qin, readQuery));
    EXPECT_EQ(readQuery.table, "vorna-cubes");
    HostListRemoval removal;
    removal.table = "t";
    removal.rowID = 3;
    BitStream r;
    WriteRemoveRow(r, removal);
    BitStream rin = After(r);
    HostListRemoval readRemoval;
    ASSERT_TRUE(ReadRemoveRow(rin, readRemoval));
    EXPECT_EQ(readRemoval.rowID, 3u);
}

TEST(HostListDatabase, ATableItsBytesAndItsRefusals)
{
    // One numeric column "N", one row (id 5) whose cell is empty:
    // columns 00000001, name 00000002 'N' 00, type 00, rows 00000001, id 00000005, empty bit 1.
    HostListTable table;
    table.columns.push_back({"N", kCellNumeric});
    table.rows.push_back({5, {HostListCell()}});
    BitStream out;
    WriteTable(out, table);
    const std::vector<uint8_t> expected = {0, 0, 0, 1, 0, 0, 0, 2, 'N', 0, 0, 0, 0, 0, 1, 0, 0, 0, 5, 0x80};
    EXPECT_EQ(std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetNumberOfBytesUsed()), expected);
    {
        BitStream in(expected.data(), expected.size());
        HostListTable read;
        ASSERT_TRUE(ReadTable(in, read));
        ASSERT_EQ(read.rows.size(), 1u);
        EXPECT_EQ(read.rows[0].rowID, 5u);
        EXPECT_TRUE(read.rows[0].cells[0].empty);
    }
    // Each damage is refused and leaves the table as it was.
    auto damaged = [&](std::vector<uint8_t> bytes) {
        BitStream in(bytes.data(), bytes.size());
        HostListTable read;
        read.rows.resize(7);
        const bool ok = ReadTable(in, read);
        EXPECT_EQ(read.rows.size(), 7u);
        return ok;
    };
    std::vector<uint8_t> bytes = expected;
    bytes[3] = 200; // 200 columns: past the bytes
    EXPECT_FALSE(damaged(bytes));
    bytes = expected;
    bytes[9] = 'M'; // the name's terminator replaced
    EXPECT_FALSE(damaged(bytes));
    bytes = expected;
    bytes[7] = 3; // the name 3 bytes: "N", 0, then the type byte as its last byte (0): a zero inside
    EXPECT_FALSE(damaged(bytes));
    bytes = expected;
    bytes[10] = 7; // an unknown cell type
    EXPECT_FALSE(damaged(bytes));
    bytes = expected;
    bytes[14] = 0xFF; // rows past the bytes
    EXPECT_FALSE(damaged(bytes));
    EXPECT_FALSE(damaged(std::vector<uint8_t>(expected.begin(), expected.end() - 1)));
    // A column name of 65 bytes with its terminator is too long.
    HostListTable longName;
    longName.columns.push_back({std::string(64, 'x'), kCellNumeric});
    BitStream tooLong;
    WriteTable(tooLong, longName);
    BitStream in(tooLong.GetData(), tooLong.GetNumberOfBytesUsed());
    HostListTable read;
    EXPECT_FALSE(ReadTable(in, read));
}
