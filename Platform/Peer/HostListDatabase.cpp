// The host-list database's messages.
//
// A text is a 32-bit byte count (the terminator included), the bytes and a terminating zero byte; a block a
// 32-bit byte count and the bytes. A cell is an empty bit, then (not empty) by its column's type: a 64-bit
// number (the bits of a double), a text, or a block. A column is its name (a text of at most 64 bytes) and
// its type byte. A table: 32-bit column count, the columns, 32-bit row count, each row its 32-bit id and one
// cell per column. A row update: version tag (3 bytes), table, password, update mode byte, a bit and the
// 32-bit row id when it has one, 32-bit cell count, each cell its column and the cell. A removal: table,
// password, row id. A query: version tag, table, password.
#include "Platform/Peer/HostListDatabase.h"

#include <cstring>

namespace
{
void WriteText(BitStream& out, const std::string& text)
{
    out.WriteUInt32(static_cast<uint32_t>(text.size() + 1));
    out.WriteBytes(text.data(), text.size());
    out.WriteUInt8(0);
}

// A count that cannot pass the bytes left is refused before anything is allocated.
bool ReadCount(BitStream& in, uint32_t& count, uint32_t limit, size_t bitsEach)
{
    return in.ReadUInt32(count) && count <= limit && count * bitsEach <= in.GetNumberOfUnreadBits();
}

bool ReadText(BitStream& in, std::string& text, uint32_t limit = kHostListMaxBytes)
{
    uint32_t length = 0;
    if (!ReadCount(in, length, limit, 8) || length == 0)
        return false;
    std::string bytes(length, '\0');
    if (!in.ReadBytes(bytes.data(), length) || bytes[length - 1] != '\0')
        return false;
    bytes.pop_back();
    // A zero inside would make the text end early for its readers: refused too.
    if (bytes.find('\0') != std::string::npos)
        return false;
    text = std::move(bytes);
    return true;
}

void WriteCell(BitStream& out, uint8_t type, const HostListCell& cell)
{
    out.WriteBit(cell.empty);
    if (cell.empty)
        return;
    if (type == kCellNumeric)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &cell.number, sizeof bits);
        out.WriteUInt64(bits);
    }
    else if (type == kCellString)
        WriteText(out, cell.Text());
    else
    {
        out.WriteUInt32(static_cast<uint32_t>(cell.data.size()));
        out.WriteBytes(cell.data.data(), cell.data.size());
    }
}

bool ReadCell(BitStream& in, uint8_t type, HostListCell& cell)
{
    bool empty = false;
    if (!in.ReadBit(empty))
        return false;
    cell = HostListCell();
    if (empty)
        return true;
    if (type == kCellNumeric)
    {
        uint64_t bits = 0;
        if (!in.ReadUInt64(bits))
            return false;
        double number = 0.0;
        std::memcpy(&number, &bits, sizeof number);
        cell.SetNumber(number);
        return true;
    }
    if (type == kCellString)
    {
        std::string text;
        if (!ReadText(in, text))
            return false;
        cell.SetText(text);
        return true;
    }
    if (type != kCellBinary)
        return false;
    uint32_t length = 0;
    if (!ReadCount(in, length, kHostListMaxBytes, 8))
        return false;
    std::vector<uint8_t> bytes(length);
    if (length > 0 && !in.ReadBytes(bytes.data(), length))
        return false;
    cell.SetBytes(bytes);
    return true;
}

void WriteColumn(BitStream& out, const HostListColumn& column)
{
    WriteText(out, column.name);
    out.WriteUInt8(column.type);
}

bool ReadColumn(BitStream& in, HostListColumn& column)
{
    return ReadText(in, column.name, 64) && in.ReadUInt8(column.type) && column.type <= kCellBinary;
}

void WriteTag(BitStream& out, const std::array<uint8_t, 3>& tag)
{
    out.WriteBytes(tag.data(), tag.size());
}
} // namespace

void WriteRowUpdate(BitStream& out, const HostListRowUpdate& update)
{
    out.WriteUInt8(ID_DATABASE_UPDATE_ROW);
    WriteTag(out, update.versionTag);
    WriteText(out, update.table);
    WriteText(out, update.password);
    out.WriteUInt8(update.updateMode);
    out.WriteBit(update.hasRowID);
    if (update.hasRowID)
        out.WriteUInt32(update.rowID);
    out.WriteUInt32(static_cast<uint32_t>(update.cells.size()));
    for (const HostListUpdateCell& cell : update.cells)
    {
        WriteColumn(out, cell.column);
        WriteCell(out, cell.column.type, cell.cell);
    }
}

void WriteRemoveRow(BitStream& out, const HostListRemoval& removal)
{
    out.WriteUInt8(ID_DATABASE_REMOVE_ROW);
    WriteText(out, removal.table);
    WriteText(out, removal.password);
    out.WriteUInt32(removal.rowID);
}

void WriteTableQuery(BitStream& out, const HostListQuery& query)
{
    out.WriteUInt8(ID_DATABASE_QUERY_REQUEST);
    WriteTag(out, query.versionTag);
    WriteText(out, query.table);
    WriteText(out, query.password);
}

void WriteTable(BitStream& out, const HostListTable& table)
{
    out.WriteUInt32(static_cast<uint32_t>(table.columns.size()));
    for (const HostListColumn& column : table.columns)
        WriteColumn(out, column);
    out.WriteUInt32(static_cast<uint32_t>(table.rows.size()));
    for (const HostListRow& row : table.rows)
    {
        out.WriteUInt32(row.rowID);
        for (size_t i = 0; i < table.columns.size(); ++i)
            WriteCell(out, table.columns[i].type, i < row.cells.size() ? row.cells[i] : HostListCell());
    }
}

bool ReadRowUpdate(BitStream& in, HostListRowUpdate& update)
{
    HostListRowUpdate read;
    uint32_t count = 0;
    if (!in.ReadBytes(read.versionTag.data(), 3) || !ReadText(in, read.table) || !ReadText(in, read.password)
        || !in.ReadUInt8(read.updateMode) || !in.ReadBit(read.hasRowID) || (read.hasRowID && !in.ReadUInt32(read.rowID))
        || !ReadCount(in, count, kHostListMaxColumns, 49))
        return false;
    read.cells.resize(count);
    for (HostListUpdateCell& cell : read.cells)
        if (!ReadColumn(in, cell.column) || !ReadCell(in, cell.column.type, cell.cell))
            return false;
    update = std::move(read);
    return true;
}

bool ReadRemoveRow(BitStream& in, HostListRemoval& removal)
{
    HostListRemoval read;
    if (!ReadText(in, read.table) || !ReadText(in, read.password) || !in.ReadUInt32(read.rowID))
        return false;
    removal = std::move(read);
    return true;
}

bool ReadTableQuery(BitStream& in, HostListQuery& query)
{
    HostListQuery read;
    if (!in.ReadBytes(read.versionTag.data(), 3) || !ReadText(in, read.table) || !ReadText(in, read.password))
        return false;
    query = std::move(read);
    return true;
}

bool ReadTable(BitStream& in, HostListTable& table)
{
    HostListTable read;
    uint32_t columns = 0, rows = 0;
    // A column takes at least 41 bits (a one-byte name with its count and terminator, the type); a row at
    // least its id and one bit per cell.
    if (!ReadCount(in, columns, kHostListMaxColumns, 48))
        return false;
    read.columns.resize(columns);
    for (HostListColumn& column : read.columns)
        if (!ReadColumn(in, column))
            return false;
    if (!ReadCount(in, rows, kHostListMaxRows, 32 + columns))
        return false;
    read.rows.resize(rows);
    for (HostListRow& row : read.rows)
    {
        if (!in.ReadUInt32(row.rowID))
            return false;
        row.cells.resize(columns);
        for (uint32_t i = 0; i < columns; ++i)
            if (!ReadCell(in, read.columns[i].type, row.cells[i]))
                return false;
    }
    table = std::move(read);
    return true;
}
