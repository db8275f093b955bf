// The runtime allocators: labelled forwarding, in-place carving and chained blocks.
//
// Rules kept: the chained allocator asks for blocks with the "may fail quietly" option (a null result is its only
// failure signal); sizes that would overflow are refused.
#include "Runtime/Kinetra/Allocator.h"

#include <algorithm>

#include "Runtime/Memory/MemoryManager.h"

namespace kinetra
{
namespace memory
{

namespace
{
// A block holds its header, up to 15 bytes of padding to the 16-aligned data, and the data.
constexpr uint64_t kBlockOverhead = 39;
}

void* KinetraAllocator::Allocate(size_t size, size_t alignment)
{
    return AllocateMemory(size, alignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__);
}

void KinetraAllocator::Deallocate(void* pointer) { FreeMemory(pointer, m_Label); }

void* InPlaceAllocator::Allocate(size_t size, size_t alignment)
{
    const uintptr_t p = AlignUp(m_Current, alignment);
    // Compared as distances from the base so that a huge size cannot wrap the address.
    if (p < m_Base || p - m_Base > m_Capacity || size > m_Capacity - (p - m_Base))
        return nullptr;
    m_Current = p + size;
    return reinterpret_cast<void*>(p);
}

bool ChainedAllocator::AddBlock(uint64_t capacity)
{
    if (capacity > UINT64_MAX - kBlockOverhead)
        return false;
    // A request the system cannot meet fails quietly: a null result is the allocator's failure signal.
    void* memory = AllocateMemory(static_cast<size_t>(capacity + kBlockOverhead), 16, VORNA_MEMLABEL(Animation),
                                  kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (memory == nullptr)
        return false;
    Block* block = static_cast<Block*>(memory);
    block->next = nullptr;
    block->dataStart = reinterpret_cast<uint8_t*>(AlignUp(reinterpret_cast<uintptr_t>(block + 1), 16));
    block->capacity = capacity;
    if (m_Tail != nullptr)
        m_Tail->next = block;
    else
        m_Head = block;
    m_Tail = block;
    m_Position = reinterpret_cast<uintptr_t>(block->dataStart);
    return true;
}

void* ChainedAllocator::Allocate(size_t size, size_t alignment)
{
    if (m_Head == nullptr && !AddBlock(m_BlockSize))
        return nullptr;
    const uintptr_t end = reinterpret_cast<uintptr_t>(m_Tail->dataStart) + m_Tail->capacity;
    // position + size + alignment - 1 > end, written so that a huge size cannot wrap.
    const bool fits = m_Position <= end && size <= end - m_Position && alignment - 1 <= end - m_Position - size;
    if (!fits && !AddBlock(std::max<uint64_t>(m_BlockSize, size)))
        return nullptr;
    const uintptr_t p = AlignUp(m_Position, alignment);
    m_Position = p + size;
    return reinterpret_cast<void*>(p);
}

bool ChainedAllocator::Reserve(uint64_t size)
{
    if (size == 0)
        return true;
    return AddBlock(m_Head == nullptr ? size : std::max(m_BlockSize, size));
}

void ChainedAllocator::Release()
{
    for (Block* block = m_Head; block != nullptr;)
    {
        Block* next = block->next;
        FreeMemory(block, VORNA_MEMLABEL(Animation));
        block = next;
    }
    m_Head = m_Tail = nullptr;
    m_Position = 0;
}

size_t ChainedAllocator::GetBlockCount() const
{
    size_t n = 0;
    for (const Block* block = m_Head; block != nullptr; block = block->next)
        ++n;
    return n;
}

} // namespace memory
} // namespace kinetra
