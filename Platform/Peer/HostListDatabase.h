// The kit's host-list database: tables of rows of typed cells kept by a master server, the requests a client
// sends (row update, row removal, table query) and the table a query answers with. The wire forms are the
// kit's own; every reader checks each count and length against the bits present and refuses a text without
// its terminating zero byte, answering false with nothing half read.
#pragma once

#include "Platform/Peer/BitStream.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum HostListMessageID : uint8_t
{
    ID_DATABASE_QUERY_REQUEST = 75,
    ID_DATABASE_UPDATE_ROW = 76,
    ID_DATABASE_REMOVE_ROW = 77,
    ID_DATABASE_QUERY_REPLY = 78,
    ID_DATABASE_UNKNOWN_TABLE = 79,
    ID_DATABASE_INCORRECT_PASSWORD = 80,
};

enum HostListCellType : uint8_t
{
    kCellNumeric = 0,
    kCellString = 1,
    kCellBinary = 2,
};

struct HostListCell
{
    bool empty = true;
    double number = 0.0;       // numeric cells; a text's or a block's length otherwise
    std::vector<uint8_t> data; // a string's bytes (without the terminator) or a binary block
    void SetNumber(double value) { empty = false, number = value, data.clear(); }
    void SetText(const std::string& text)
    {
        empty = false, data.assign(text.begin(), text.end()), number = static_cast<double>(text.size());
    }
    void SetBytes(const std::vector<uint8_t>& bytes)
    {
        empty = false, data = bytes, number = static_cast<double>(bytes.size());
    }
    std::string Text() const { return std::string(data.begin(), data.end()); }
    bool operator==(const HostListCell& o) const { return empty == o.empty && number == o.number && data == o.data; }
};

struct HostListColumn
{
    std::string name; // at most 63 bytes
    uint8_t type = kCellNumeric;
};

struct HostListRow
{
    uint32_t rowID = 0;
    std::vector<HostListCell> cells; // one per column
};

struct HostListTable
{
    std::vector<HostListColumn> columns;
    std::vector<HostListRow> rows;
};

// A cell to update, with its column.
struct HostListUpdateCell
{
    HostListColumn column;
    HostListCell cell;
};

struct HostListRowUpdate
{
    std::array<uint8_t, 3> versionTag{};
    std::string table;
    std::string password;
    uint8_t updateMode = 1;
    bool hasRowID = false;
    uint32_t rowID = 0;
    std::vector<HostListUpdateCell> cells;
};

struct HostListQuery
{
    std::array<uint8_t, 3> versionTag{};
    std::string table;
    std::string password;
};

struct HostListRemoval
{
    std::string table;
    std::string password;
    uint32_t rowID = 0;
};

// Largest counts a reader accepts (beyond them a message is refused): columns, rows, text and block bytes.
constexpr uint32_t kHostListMaxColumns = 64;
constexpr uint32_t kHostListMaxRows = 4096;
constexpr uint32_t kHostListMaxBytes = 65536;

// Each message with its id byte first.
void WriteRowUpdate(BitStream& out, const HostListRowUpdate& update);
void WriteRemoveRow(BitStream& out, const HostListRemoval& removal);
void WriteTableQuery(BitStream& out, const HostListQuery& query);
void WriteTable(BitStream& out, const HostListTable& table); // without an id byte

// Readers of the same, positioned after the id byte.
bool ReadRowUpdate(BitStream& in, HostListRowUpdate& update);
bool ReadRemoveRow(BitStream& in, HostListRemoval& removal);
bool ReadTableQuery(BitStream& in, HostListQuery& query);
bool ReadTable(BitStream& in, HostListTable& table);
