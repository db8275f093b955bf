// The mapped metadata file, checked whole before use: every table lies inside the file, every offset,
// count and index it holds stays inside its table, and its build hash matches the compiled code.
// Record access after a successful Open is by index, each index checked again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "libzentu/vm/MetadataFormat.h"

namespace zentu::vm
{

struct CodeRegistration;
struct MetadataRegistration;

class MetadataFile
{
public:
    // Checks the bytes at base against both registrations. Returns false with a message naming the
    // first fault. The bytes are read in place and must outlive the object.
    bool Open(const void* base, size_t size, const CodeRegistration* code, const MetadataRegistration* metadata,
              std::string* error);

    const uint8_t* Base() const { return m_Base; }
    size_t Size() const { return m_Size; }
    uint64_t BuildHash() const;
    // Records in a table; for the byte heaps, bytes.
    uint32_t Count(MetadataTable table) const { return m_Count[table]; }
    // Null for an index outside the table (-1 included).
    const void* Record(MetadataTable table, int32_t index) const;
    template <typename T>
    const T* Get(MetadataTable table, int32_t index) const
    {
        return static_cast<const T*>(Record(table, index));
    }
    // NUL-terminated UTF-8 in the string heap; null outside it.
    const char* String(int32_t index) const;
    // Bytes [index, index + length) of a byte heap; null when outside it.
    const uint8_t* Bytes(MetadataTable heap, int32_t index, int32_t length) const;
    // The index of a record inside the file, or -1 when the pointer is not a record of the table.
    int32_t IndexOf(MetadataTable table, const void* record) const;

private:
    bool CheckTables(std::string* error);
    bool CheckRecords(const CodeRegistration* code, const MetadataRegistration* metadata, std::string* error);

    const uint8_t* m_Base = nullptr;
    size_t m_Size = 0;
    uint32_t m_Offset[kMetadataTableCount] = {};
    uint32_t m_Count[kMetadataTableCount] = {};
};

} // namespace zentu::vm
