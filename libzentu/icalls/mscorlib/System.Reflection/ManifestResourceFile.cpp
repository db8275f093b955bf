// Reading the directory of a manifest resource file, every field checked against the bytes.
//
// Rules kept: every size, name length and data range is checked against the header and the file (the format has no
// check of its own); a directory that leaves either makes the file hold no resources.
#include "libzentu/icalls/mscorlib/System.Reflection/ManifestResourceFile.h"

#include <cstdint>

#include "libzentu/utils/BoundedReader.h"

namespace zentu::icalls::mscorlib::Reflection
{

bool ReadManifestResourceDirectory(const uint8_t* data, size_t size, std::vector<ManifestResourceRecord>* records)
{
    records->clear();
    utils::BoundedReader reader(data, size);
    const int32_t headerSize = reader.Read<int32_t>();
    const int32_t count = reader.Read<int32_t>();
    // The directory must hold the count and lie inside the file; the data starts right after it.
    if (reader.Failed() || headerSize < 4 || count < 0 || static_cast<uint64_t>(headerSize) + 4 > size)
        return false;
    const uint64_t directoryEnd = 4 + static_cast<uint64_t>(headerSize);
    uint64_t dataOffset = directoryEnd;
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t dataSize = reader.Read<int32_t>();
        const int32_t nameLength = reader.Read<int32_t>();
        if (reader.Failed() || dataSize < 0 || nameLength < 0 ||
            reader.GetPosition() + static_cast<uint64_t>(nameLength) > directoryEnd ||
            dataOffset + static_cast<uint64_t>(dataSize) > size || dataOffset > INT32_MAX)
        {
            records->clear();
            return false;
        }
        ManifestResourceRecord record;
        record.name.resize(static_cast<size_t>(nameLength));
        reader.ReadBytes(record.name.data(), record.name.size());
        record.offset = static_cast<int32_t>(dataOffset);
        record.size = dataSize;
        records->push_back(std::move(record));
        dataOffset += static_cast<uint64_t>(dataSize);
    }
    return true;
}

const ManifestResourceRecord* FindManifestResource(const std::vector<ManifestResourceRecord>& records,
                                                   const std::string& name)
{
    for (const ManifestResourceRecord& record : records)
        if (record.name == name)
            return &record;
    return nullptr;
}

} // namespace zentu::icalls::mscorlib::Reflection
