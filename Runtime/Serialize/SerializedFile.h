// The reader of one serialized asset file: header and metadata checks, the object table, the external
// references, and producing and reading one object from its bytes. Every field is bounds-checked.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Serialize/CacheCursors.h"
#include "Runtime/Serialize/ResourceImage.h"

class CacheReaderBase;
class Object;
class TypeTree;

struct ObjectInfo
{
    int32_t localIdentifierInFile;
    uint32_t byteStart; // the data offset already added
    uint32_t byteSize;
    int32_t typeID;
    int16_t classID;
    uint16_t isDestroyed;
};

struct FileIdentifier
{
    std::string pathName;
    int32_t type = 0;
    uint8_t guid[16] = {};
};

class SerializedFile
{
public:
    static constexpr int kCurrentFileFormatVersion = 9;
    static constexpr int kMemoryBlockSize = 102400;

    SerializedFile();
    ~SerializedFile();
    SerializedFile(const SerializedFile&) = delete;
    SerializedFile& operator=(const SerializedFile&) = delete;

    bool InitializeRead(const std::string& path, const ResourceImageGroup& resourceImages, uint64_t cacheBlockSize,
                        uint64_t cacheBlockCount, uint32_t options, uint32_t startOffset = 0);
    // The blocks stay the caller's for the file's life.
    bool InitializeMemoryBlocks(uint8_t** blocks, int32_t length, uint32_t startOffset, uint32_t options);
    bool ReadHeader();

    // Produces the object when the slot is empty, then reads it from its bytes.
    void ReadObject(int32_t localID, int32_t instanceID, ObjectCreationMode mode, bool isPersistent,
                    const TypeTree* typeTree, bool* typeTreeChanged, Object*& object);

    bool IsAvailable(int32_t localID) const;
    int GetClassID(int32_t localID) const;
    void GetAllObjectIDs(std::vector<int32_t>& ids) const;
    int32_t GetHighestID() const;
    bool DestroyObject(int32_t localID);
    void AddExternal(const FileIdentifier& identifier);

    const std::vector<ObjectInfo>& GetObjects() const { return m_Objects; }
    size_t GetExternalCount() const { return m_Externals.size(); }
    const FileIdentifier& GetExternal(size_t index) const { return m_Externals[index]; }
    int GetTargetPlatform() const { return m_TargetPlatform; }
    uint32_t GetOptions() const { return m_Options; }
    bool IsBigEndian() const { return m_IsBigEndian; }
    bool IsModified() const { return m_IsModified; }
    bool IsMemoryLoaded() const { return m_MemoryLoaded; }
    bool IsCacheLoaded() const { return m_CacheLoaded; }
    void SetCacheLoaded(bool loaded) { m_CacheLoaded = loaded; }
    const std::string& GetVersionString() const { return m_VersionString; }
    CacheReaderBase* GetReader() const { return m_Reader.get(); }

private:
    bool ReadMetadata(const uint8_t* data, size_t size, uint32_t version, uint64_t dataOffset, uint64_t dataEnd);
    const ObjectInfo* FindObject(int32_t localID) const;
    void ReleaseHeldLock();

    uint32_t m_StartOffset = 0;
    std::vector<ObjectInfo> m_Objects;
    bool m_IsBigEndian = false;
    bool m_IsModified = false;
    bool m_MemoryLoaded = false;
    bool m_CacheLoaded = false;
    uint32_t m_Options = 0;
    int m_TargetPlatform = -2;
    std::string m_VersionString;
    // A deque never moves its entries when it grows.
    std::deque<FileIdentifier> m_Externals;
    std::unique_ptr<CacheReaderBase> m_Reader;
    // The reader's block size and length, asked for once when the header is read: every object read's
    // cursor takes them from here.
    uint64_t m_ReaderCacheSize = 0;
    uint64_t m_ReaderLength = 0;
    // The block the latest object read ended in, still locked for the next one (objects are mostly read in
    // the file's order); released when the reader goes.
    CacheReadLock m_HeldLock;
    ResourceImageGroup m_ResourceImages;
};
