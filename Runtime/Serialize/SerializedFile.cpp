// Opening a serialized asset file and reading its objects.
//
// Rules kept: header and metadata arithmetic is 64-bit, the header read only when start offset + 20 fits the reader;
// a metadata block announced past the end of the file fails with the corruption message; object records whose local
// ids are not strictly ascending fail the opening (lookups halve the table); a file with a nonzero type-tree flag is
// read on after the warning, but its fields must then use up the metadata block exactly, else it is refused with the
// corruption message.
#include "Runtime/Serialize/SerializedFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Core/BoundedReader.h"
#include "Runtime/Serialize/CacheReader.h"

namespace
{
constexpr uint32_t kHeaderSize = 20;
constexpr int kExpectedTargetPlatform = 9;
const char* const kExpectedVersion = "4.7.0f1";

int16_t MapObsoleteClassID(int16_t id) { return id == 1012 ? 1011 : id; }
}

SerializedFile::SerializedFile() = default;

SerializedFile::~SerializedFile() { ReleaseHeldLock(); }

void SerializedFile::ReleaseHeldLock()
{
    if (m_HeldLock.block != -1 && m_Reader != nullptr)
        m_Reader->UnlockCacheBlock(m_HeldLock.block);
    m_HeldLock = CacheReadLock();
}

bool SerializedFile::InitializeRead(const std::string& path, const ResourceImageGroup& resourceImages,
                                    uint64_t cacheBlockSize, uint64_t cacheBlockCount, uint32_t options,
                                    uint32_t startOffset)
{
    ReleaseHeldLock();
    m_Reader = std::make_unique<FileCacherRead>(path, cacheBlockSize, cacheBlockCount);
    m_ResourceImages = resourceImages;
    m_StartOffset = startOffset;
    m_Options = options | kLoadedFromSerializedFile;
    m_IsBigEndian = (options & kSwapEndianess) != 0;
    return ReadHeader();
}

bool SerializedFile::InitializeMemoryBlocks(uint8_t** blocks, int32_t length, uint32_t startOffset, uint32_t options)
{
    m_MemoryLoaded = true;
    ReleaseHeldLock();
    m_Reader = std::make_unique<MemoryCacherReadBlocks>(blocks, length, kMemoryBlockSize);
    m_ResourceImages = ResourceImageGroup();
    m_StartOffset = startOffset;
    m_Options = options | kLoadedFromSerializedFile;
    m_IsBigEndian = (options & kSwapEndianess) != 0;
    return ReadHeader();
}

bool SerializedFile::ReadHeader()
{
    m_ReaderCacheSize = m_Reader->GetCacheSize();
    m_ReaderLength = m_Reader->GetFileLength();
    // All arithmetic on header fields is in 64 bits, so no sum of 32-bit fields can wrap.
    const uint64_t readerLength = m_Reader->GetFileLength();
    const uint64_t start = m_StartOffset;
    if (readerLength < kHeaderSize || start + kHeaderSize > readerLength)
        return false;

    uint8_t header[kHeaderSize];
    m_Reader->DirectRead(header, start, kHeaderSize);
    BoundedReader headerReader(header, kHeaderSize, true);
    const uint64_t metadataSize = headerReader.Read<uint32_t>();
    const uint64_t fileSize = headerReader.Read<uint32_t>();
    const uint32_t version = headerReader.Read<uint32_t>();
    uint64_t dataOffset = headerReader.Read<uint32_t>();
    uint8_t byteOrder = headerReader.Read<uint8_t>();

    if (metadataSize == 0xFFFFFFFFu || version == 1 || version > kCurrentFileFormatVersion)
        return false;

    uint64_t metadataStart;
    uint64_t metadataLength;
    uint64_t dataEnd;
    if (version == kCurrentFileFormatVersion)
    {
        if (start + fileSize > readerLength || dataOffset > fileSize)
            return false;
        metadataStart = kHeaderSize;
        metadataLength = metadataSize;
        dataEnd = fileSize;
    }
    else
    {
        if (metadataSize == 0 || start + fileSize > readerLength || metadataSize > fileSize)
            return false;
        m_Reader->DirectRead(&byteOrder, start + fileSize - metadataSize, 1);
        metadataStart = fileSize - metadataSize + 1;
        metadataLength = metadataSize - 1;
        dataOffset = 0;
        dataEnd = fileSize - metadataSize;
    }
    if (byteOrder > 1)
        return false;
    m_IsBigEndian = byteOrder != 0;

    // The metadata must lie inside the file; a block announced past its end is damage, not zeros.
    if (metadataStart + metadataLength > fileSize)
    {
        ErrorString("Failed to read file '" + m_Reader->GetPathName() + "' because it is corrupted.");
        return false;
    }
    // Not zeroed first: a direct read fills every byte (zeros for any the reader lacks).
    std::unique_ptr<uint8_t[]> metadata(new uint8_t[metadataLength == 0 ? 1 : metadataLength]);
    if (metadataLength != 0)
        m_Reader->DirectRead(metadata.get(), start + metadataStart, metadataLength);
    if (!ReadMetadata(metadata.get(), metadataLength, version, dataOffset, dataEnd))
    {
        m_Objects.clear();
        m_Externals.clear();
        ErrorString("Failed to read file '" + m_Reader->GetPathName() + "' because it is corrupted.");
        return false;
    }
    return true;
}

bool SerializedFile::ReadMetadata(const uint8_t* data, size_t size, uint32_t version, uint64_t dataOffset,
                                  uint64_t dataEnd)
{
    BoundedReader reader(data, size, m_IsBigEndian);
    bool hasVersionString = false;
    if (version >= 7)
    {
        m_VersionString = reader.ReadCString();
        hasVersionString = true;
    }
    if (version >= 8)
    {
        m_TargetPlatform = reader.Read<int32_t>();
        if (reader.Failed())
            return false;
        if (m_TargetPlatform != kExpectedTargetPlatform)
        {
            char message[512];
            std::snprintf(message, sizeof(message),
                          "The file can not be loaded because it was created for another build target that is not "
                          "compatible with this platform.\nPlease make sure to build asset bundles using the build "
                          "target platform that it is used by.\nFile's Build target is: %d\n",
                          m_TargetPlatform);
            ErrorString(message);
            return false;
        }
    }
    const int32_t typeTreeFlag = reader.Read<int32_t>();
    if (reader.Failed())
        return false;
    if (typeTreeFlag != 0)
        ErrorString("Serialized file contains typetrees but the target can't use them. Will ignore typetrees.");

    int32_t longIDs = 0;
    if (version >= 7)
        longIDs = reader.Read<int32_t>();
    const int32_t objectCount = reader.Read<int32_t>();
    if (reader.Failed() || objectCount < 0)
        return false;
    const size_t recordSize = longIDs ? 24 : 20;
    // The count comes from the file: reserve no more records than the block can hold.
    m_Objects.reserve(std::min<size_t>(static_cast<size_t>(objectCount), reader.GetRemaining() / recordSize));
    // Takes one record: its range must lie in the data, and ids must rise (lookups halve the table: a table
    // out of order cannot be searched). Stored field by field: a record put together on the stack and copied
    // whole would wait for its narrower stores at every object.
    int64_t previousID = m_Objects.empty() ? INT64_MIN : m_Objects.back().localIdentifierInFile;
    auto accept = [&](int32_t id, uint32_t byteStart, uint32_t byteSize, int32_t typeID, int16_t classID,
                      uint16_t isDestroyed)
    {
        const int64_t begin = static_cast<int64_t>(dataOffset) + byteStart;
        if (begin > INT32_MAX || static_cast<int32_t>(byteSize) < 0 ||
            begin + static_cast<int64_t>(byteSize) > static_cast<int64_t>(dataEnd) || previousID >= id)
            return false;
        previousID = id;
        ObjectInfo& stored = m_Objects.emplace_back();
        stored.localIdentifierInFile = id;
        stored.byteStart = static_cast<uint32_t>(begin);
        stored.byteSize = byteSize;
        stored.typeID = typeID == 1012 ? 1011 : typeID;
        stored.classID = MapObsoleteClassID(classID);
        stored.isDestroyed = isDestroyed;
        return true;
    };
    // Records that need no swapping are taken as they lie, one bounds test for the whole run of them; the
    // rest (and a count beyond the block, which then fails) field by field.
    const size_t wholeRecords = m_IsBigEndian ? 0 : std::min<size_t>(static_cast<size_t>(objectCount),
                                                                      reader.GetRemaining() / recordSize);
    const uint8_t* record = data + reader.GetPosition();
    reader.Skip(wholeRecords * recordSize);
    const size_t idBytes = longIDs ? 8 : 4;
    for (size_t i = 0; i < wholeRecords; ++i, record += recordSize)
    {
        int32_t id;
        uint32_t byteStart, byteSize;
        int32_t typeID;
        int16_t classID;
        uint16_t isDestroyed;
        // A long id keeps its low half, as the field-by-field path does.
        std::memcpy(&id, record, 4);
        const uint8_t* fields = record + idBytes;
        std::memcpy(&byteStart, fields, 4);
        std::memcpy(&byteSize, fields + 4, 4);
        std::memcpy(&typeID, fields + 8, 4);
        std::memcpy(&classID, fields + 12, 2);
        std::memcpy(&isDestroyed, fields + 14, 2);
        if (!accept(id, byteStart, byteSize, typeID, classID, isDestroyed))
            return false;
    }
    for (size_t i = wholeRecords; i < static_cast<size_t>(objectCount); ++i)
    {
        const int32_t id = longIDs ? static_cast<int32_t>(reader.Read<int64_t>()) : reader.Read<int32_t>();
        const uint32_t byteStart = reader.Read<uint32_t>();
        const uint32_t byteSize = reader.Read<uint32_t>();
        const int32_t typeID = reader.Read<int32_t>();
        const int16_t classID = reader.Read<int16_t>();
        const uint16_t isDestroyed = reader.Read<uint16_t>();
        if (reader.Failed() || !accept(id, byteStart, byteSize, typeID, classID, isDestroyed))
            return false;
    }

    if (typeTreeFlag == 0 && !m_Objects.empty() && (m_Options & kIsBuiltinResourcesFile) == 0)
    {
        const size_t lineFeed = m_VersionString.find('\n');
        const bool matches = lineFeed != std::string::npos ? m_VersionString.substr(lineFeed + 1) == "1"
                                                           : hasVersionString && m_VersionString == kExpectedVersion;
        if (!matches)
        {
            ErrorString("Invalid serialized file version. File: \"" + m_Reader->GetPathName() +
                        "\". Expected version: 4.7.0f1. Actual version: " + m_VersionString + ".");
            return false;
        }
    }

    const int32_t externalCount = reader.Read<int32_t>();
    if (reader.Failed() || externalCount < 0 || static_cast<size_t>(externalCount) > reader.GetRemaining())
        return false;
    for (int32_t i = 0; i < externalCount; ++i)
    {
        FileIdentifier identifier;
        if (version >= 6)
            reader.ReadCString();
        if (version >= 5)
        {
            for (int word = 0; word < 4; ++word)
            {
                const uint32_t value = reader.Read<uint32_t>();
                std::memcpy(identifier.guid + word * 4, &value, 4);
            }
            identifier.type = reader.Read<int32_t>();
        }
        identifier.pathName = reader.ReadCString();
        if (reader.Failed())
            return false;
        m_Externals.push_back(std::move(identifier));
    }
    if (version >= 5)
        reader.ReadCString();
    // With type trees announced, the fields read on behind the flag must account for the whole block:
    // stored type-tree data would leave them misaligned, and such a file is refused instead of misread.
    if (typeTreeFlag != 0 && reader.GetRemaining() != 0)
        return false;
    return !reader.Failed();
}

const ObjectInfo* SerializedFile::FindObject(int32_t localID) const
{
    // Ids usually run without gaps from the first one: then the id gives the index and no search is needed.
    if (!m_Objects.empty())
    {
        const int64_t index = static_cast<int64_t>(localID) - m_Objects.front().localIdentifierInFile;
        if (index >= 0 && index < static_cast<int64_t>(m_Objects.size()) &&
            m_Objects[static_cast<size_t>(index)].localIdentifierInFile == localID)
            return &m_Objects[static_cast<size_t>(index)];
    }
    auto found = std::lower_bound(m_Objects.begin(), m_Objects.end(), localID,
                                  [](const ObjectInfo& info, int32_t id) { return info.localIdentifierInFile < id; });
    if (found == m_Objects.end() || found->localIdentifierInFile != localID)
        return nullptr;
    return &*found;
}

bool SerializedFile::IsAvailable(int32_t localID) const
{
    const ObjectInfo* info = FindObject(localID);
    return info != nullptr && info->isDestroyed == 0;
}

int SerializedFile::GetClassID(int32_t localID) const
{
    const ObjectInfo* info = FindObject(localID);
    return info != nullptr ? info->classID : -1;
}

void SerializedFile::GetAllObjectIDs(std::vector<int32_t>& ids) const
{
    for (const ObjectInfo& info : m_Objects)
    {
        if (info.isDestroyed != 0)
            continue;
        const ClassRecord* record = GetClassRecord(info.classID);
        if (record != nullptr && record->factory != nullptr)
            ids.push_back(info.localIdentifierInFile);
    }
}

int32_t SerializedFile::GetHighestID() const { return m_Objects.empty() ? 0 : m_Objects.back().localIdentifierInFile; }

bool SerializedFile::DestroyObject(int32_t localID)
{
    m_IsModified = true;
    auto found = std::lower_bound(m_Objects.begin(), m_Objects.end(), localID,
                                  [](const ObjectInfo& info, int32_t id) { return info.localIdentifierInFile < id; });
    if (found != m_Objects.end() && found->localIdentifierInFile == localID)
    {
        found->isDestroyed = 1;
        return true;
    }
    m_Objects.insert(found, ObjectInfo{localID, 0, 0, 0, 0, 1});
    return false;
}

void SerializedFile::AddExternal(const FileIdentifier& identifier) { m_Externals.push_back(identifier); }

void SerializedFile::ReadObject(int32_t localID, int32_t instanceID, ObjectCreationMode mode, bool isPersistent,
                                const TypeTree*, bool* typeTreeChanged, Object*& object)
{
    const ObjectInfo* info = FindObject(localID);
    if (info == nullptr || info->isDestroyed != 0)
        return;
    if (object == nullptr)
    {
        object = CreateObjectOfClass(info->classID, instanceID, VORNA_MEMLABEL(BaseObject), mode);
        if (object == nullptr)
        {
            ErrorString("Could not produce class with ID " + std::to_string(info->classID));
            return;
        }
    }
    object->SetPersistent(isPersistent);

    if (!m_IsBigEndian)
    {
        uint32_t options = m_Options | kReadWriteFromSerializedFile;
        if (mode == kCreateObjectFromNonMainThread)
            options |= kThreadedDeserialization;
        BinaryReadTransfer transfer(options);
        CacheReadCursor& cursor = transfer.GetCursor();
        const uint64_t begin = static_cast<uint64_t>(m_StartOffset) + info->byteStart;
        cursor.Init(m_Reader.get(), m_ReaderCacheSize, m_ReaderLength, begin, info->byteSize, m_HeldLock);
        cursor.SetResourceImageGroup(m_ResourceImages);
        object->VirtualRedirectTransfer(transfer);
        const uint64_t bytesRead = cursor.End(m_HeldLock) - begin;
        if (bytesRead != info->byteSize)
        {
            char message[512];
            if (info->classID == 114)
                std::snprintf(message, sizeof(message),
                              "A script behaviour has a different serialization layout when loading. (Read %d bytes "
                              "but expected %d bytes)\nDid you #ifdef VORNA_EDITOR a section of your serialized "
                              "properties in any of your scripts?",
                              static_cast<int>(bytesRead), static_cast<int>(info->byteSize));
            else
                std::snprintf(
                    message, sizeof(message),
                    "Mismatched serialization in the builtin class '%s'. (Read %d bytes but expected %d bytes)",
                    GetClassName(info->classID).c_str(), static_cast<int>(bytesRead), static_cast<int>(info->byteSize));
            ErrorString(message);
        }
        if (typeTreeChanged != nullptr)
            *typeTreeChanged = false;
    }
    if (m_Options & kIsBuiltinResourcesFile)
        object->SetHideFlags(kHideFlagsAll);
}
