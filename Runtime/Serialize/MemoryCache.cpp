// In-memory block reader and writer, and object copies through them.
#include "Runtime/Serialize/MemoryCache.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

uint64_t MemoryCacheReader::DirectRead(void* buffer, uint64_t position, uint64_t size)
{
    // The cursor range-checks first; a stray call past the end copies what is there, zeros for the rest.
    const uint64_t n = position >= m_Data.size() ? 0 : std::min<uint64_t>(size, m_Data.size() - position);
    // Bytes past the end become zeros: with 12 bytes held, a read of 8 at position 10 copies 2,
    // clears 6 and returns 2. At or past the end n is 0, so the subtraction can't wrap.
    if (n != 0)
        std::memcpy(buffer, m_Data.data() + position, n);
    if (size > n)
        std::memset(static_cast<uint8_t*>(buffer) + n, 0, size - n);
    return n;
}

void MemoryCacheReader::LockCacheBlock(int block, uint8_t** begin, uint8_t** end)
{
    // Counted before the range test, so a lock that gives an empty range counts as well.
    ++m_LockCount;
    const uint64_t start = static_cast<uint64_t>(block) * kBlockSize;
    if (block < 0 || start >= m_Data.size())
    {
        *begin = *end = nullptr;
        return;
    }
    *begin = const_cast<uint8_t*>(m_Data.data()) + start;
    *end = *begin + std::min<uint64_t>(kBlockSize, m_Data.size() - start);
}

// The data is one unbroken array, so the span can run past the block to the array's end. A null
// begin keeps the empty range.
void MemoryCacheReader::LockCacheSpan(int block, uint8_t** begin, uint8_t** spanEnd)
{
    LockCacheBlock(block, begin, spanEnd);
    if (*begin != nullptr)
        *spanEnd = const_cast<uint8_t*>(m_Data.data()) + m_Data.size();
}

bool MemoryCacheWriter::CompletedWriting(uint64_t size)
{
    // Locks grow the array by whole blocks; this cuts it to the bytes really written.
    m_Data.resize(size);
    m_Data.shrink_to_fit();
    return true;
}

void MemoryCacheWriter::LockCacheBlock(int block, uint8_t** begin, uint8_t** end)
{
    ++m_LockCount;
    // Block 2 needs three whole blocks. Growing may move the array, so pointers from an earlier
    // lock don't outlast a lock that grows it.
    const uint64_t needed = static_cast<uint64_t>(block) * kBlockSize + kBlockSize;
    if (m_Data.size() < needed)
    {
        // At least doubling the capacity keeps a long run of block-by-block growth from copying
        // the array each time.
        if (m_Data.capacity() < needed)
            m_Data.reserve(std::max<uint64_t>(m_Data.capacity() * 2, needed));
        m_Data.resize(needed);
    }
    *begin = m_Data.data() + static_cast<uint64_t>(block) * kBlockSize;
    *end = *begin + kBlockSize;
}

void WriteObjectToVector(Object& object, std::vector<uint8_t>& data, uint32_t options)
{
    // Swapping with an empty vector drops the old contents and their capacity, which clear() would
    // keep.
    std::vector<uint8_t>().swap(data);
    MemoryCacheWriter writer(data);
    BinaryWriteTransfer transfer(options, -2);
    transfer.GetCursor().Init(&writer);
    object.VirtualRedirectTransfer(transfer);
    const bool completed = transfer.GetCursor().CompleteWriting();
    if (!completed || transfer.GetCursor().GetPosition() != data.size())
        ErrorString("Error while writing serialized data.");
}

void ReadObjectFromVector(Object& object, const std::vector<uint8_t>& data, uint32_t options)
{
    MemoryCacheReader reader(data);
    BinaryReadTransfer transfer(options);
    transfer.GetCursor().Init(&reader, 0, data.size());
    object.VirtualRedirectTransfer(transfer);
    // The end is checked after the transfer, so the object may already hold changed fields when
    // the error is logged.
    const uint64_t end = transfer.GetCursor().End();
    if (end > data.size())
        ErrorString("Error while reading serialized data.");
}

void CopySerialized(Object& source, Object& destination)
{
    if (source.GetClassID() != destination.GetClassID())
    {
        ErrorString("Source and Destination Types do not match");
        return;
    }
    // Script-backed objects can share a class ID yet differ in fields, so their type trees must
    // match before bytes are copied.
    if (source.IsScriptBacked())
    {
        TypeTree sourceTree, destinationTree;
        GenerateTypeTree(source, sourceTree, kSkipOwnerReference);
        GenerateTypeTree(destination, destinationTree, kSkipOwnerReference);
        if (!TypeTree::IsEqual(sourceTree, destinationTree))
        {
            ErrorString("Source and Destination Types do not match");
            return;
        }
    }
    // Writing and reading use the same option, so both sides agree on the layout. The destination
    // awakes last, once its fields are filled.
    std::vector<uint8_t> buffer;
    WriteObjectToVector(source, buffer, kSkipOwnerReference);
    ReadObjectFromVector(destination, buffer, kSkipOwnerReference);
    destination.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}
