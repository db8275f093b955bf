// Block reader and writer over one growable byte array in memory (256-byte blocks), and the operations
// on them: an object's binary form into a byte array, an object back from one, and object copies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Serialize/CacheReader.h"

class Object;

class MemoryCacheReader : public CacheReaderBase
{
public:
    static constexpr uint64_t kBlockSize = 256;
    explicit MemoryCacheReader(const std::vector<uint8_t>& data) : m_Data(data) {}

    uint64_t DirectRead(void* buffer, uint64_t position, uint64_t size) override;
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override;
    // The array is one piece: a block spans to its end.
    void LockCacheSpan(int block, uint8_t** begin, uint8_t** spanEnd) override;
    void UnlockCacheBlock(int) override { --m_LockCount; }
    uint64_t GetCacheSize() const override { return kBlockSize; }
    std::string GetPathName() const override { return "MemoryStream"; }
    uint64_t GetFileLength() const override { return m_Data.size(); }
    void* GetAddressOfMemory() override { return const_cast<uint8_t*>(m_Data.data()); }
    int GetLockCount() const { return m_LockCount; }

private:
    const std::vector<uint8_t>& m_Data; // the caller's; nothing is released
    int m_LockCount = 0;
};

class MemoryCacheWriter : public CacheWriterBase
{
public:
    static constexpr uint64_t kBlockSize = 256;
    explicit MemoryCacheWriter(std::vector<uint8_t>& data) : m_Data(data) {}

    // Sets the array's size and trims its capacity to it.
    bool CompletedWriting(uint64_t size) override;
    // Grows the array to hold the block; a block's address is valid only until the next lock.
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int) override { --m_LockCount; }
    uint64_t GetCacheSize() const override { return kBlockSize; }
    std::string GetPathName() const override { return "MemoryStream"; }
    uint64_t GetFileLength() const override { return m_Data.size(); }
    int GetLockCount() const { return m_LockCount; }

private:
    std::vector<uint8_t>& m_Data; // the caller's
    int m_LockCount = 0;
};

// Logs "Error while writing serialized data." when the written size disagrees.
void WriteObjectToVector(Object& object, std::vector<uint8_t>& data, uint32_t options = 0);
// Logs "Error while reading serialized data." when the object read past the array's end.
void ReadObjectFromVector(Object& object, const std::vector<uint8_t>& data, uint32_t options = 0);
// Copies the serialized state of one object onto another of the same class, then awakes the destination.
void CopySerialized(Object& source, Object& destination);
