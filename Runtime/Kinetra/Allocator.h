// The runtime's allocator interface and its three kinds: the labelled forwarder, the chained block
// allocator of constant blobs, and the in-place allocator over a caller's buffer. Not synchronised: one
// owner thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "Runtime/Memory/MemoryLabel.h"

namespace kinetra
{
namespace memory
{

// Aligns p up to a power-of-two alignment: p + ((-p) & (alignment - 1)).
inline uintptr_t AlignUp(uintptr_t p, size_t alignment) { return p + ((0 - p) & (alignment - 1)); }

class Allocator
{
public:
    // A block of size bytes aligned to alignment (a power of two), or null.
    virtual void* Allocate(size_t size, size_t alignment) = 0;
    // Returns a block of this allocator; may do nothing.
    virtual void Deallocate(void* pointer) = 0;

protected:
    // Allocators are plain members of their owners and are never deleted through the interface.
    ~Allocator() = default;
};

// Forwards to the engine's labelled allocation functions.
class KinetraAllocator final : public Allocator
{
public:
    explicit KinetraAllocator(MemoryLabel label) : m_Label(label) {}
    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    MemoryLabel GetLabel() const { return m_Label; }

private:
    MemoryLabel m_Label;
};

// Carves allocations out of a buffer it does not own; nothing is ever given back.
class InPlaceAllocator final : public Allocator
{
public:
    InPlaceAllocator(void* base, uint64_t capacity)
        : m_Current(reinterpret_cast<uintptr_t>(base)), m_Base(reinterpret_cast<uintptr_t>(base)), m_Capacity(capacity)
    {
    }
    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void*) override {}
    uintptr_t GetCurrent() const { return m_Current; }

private:
    uintptr_t m_Current;
    uintptr_t m_Base;
    uint64_t m_Capacity;
};

// Carves allocations out of blocks (animation memory label) that are only released all at once.
class ChainedAllocator final : public Allocator
{
public:
    // Header of a block; the data starts at the first 16-aligned address after it.
    struct Block
    {
        Block* next;
        uint8_t* dataStart;
        uint64_t capacity;
    };

    explicit ChainedAllocator(uint64_t blockSize) : m_BlockSize(blockSize) {}
    ~ChainedAllocator() { Release(); }
    ChainedAllocator(const ChainedAllocator&) = delete;
    ChainedAllocator& operator=(const ChainedAllocator&) = delete;

    void* Allocate(size_t size, size_t alignment) override;
    // Memory returns only through Release.
    void Deallocate(void*) override {}
    // Adds one block for a whole blob (size 0 does nothing): the first block gets exactly size, a later
    // one max(block size, size). False when the block could not be allocated.
    bool Reserve(uint64_t size);
    // Frees every block.
    void Release();

    const Block* GetHead() const { return m_Head; }
    const Block* GetTail() const { return m_Tail; }
    uintptr_t GetPosition() const { return m_Position; }
    uint64_t GetBlockSize() const { return m_BlockSize; }
    size_t GetBlockCount() const;

private:
    // Appends a block of that capacity and moves the position to its data; false on failure.
    bool AddBlock(uint64_t capacity);

    Block* m_Head = nullptr;
    Block* m_Tail = nullptr;
    uintptr_t m_Position = 0;
    uint64_t m_BlockSize;
};

// Constructs one default T from the allocator (alignment at least 4, T's own above that); null on failure.
template <class T>
T* New(Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(T), alignof(T) < 4 ? 4 : alignof(T));
    return memory == nullptr ? nullptr : new (memory) T();
}

// n contiguous default-constructed T (values of arithmetic types are left as allocated); null for n == 0 or
// on failure.
template <class T>
T* NewArray(Allocator& allocator, size_t n)
{
    if (n == 0 || n > SIZE_MAX / sizeof(T))
        return nullptr;
    void* memory = allocator.Allocate(sizeof(T) * n, alignof(T) < 4 ? 4 : alignof(T));
    if (memory == nullptr)
        return nullptr;
    T* elements = static_cast<T*>(memory);
    if constexpr (!std::is_arithmetic_v<T>)
        for (size_t i = 0; i < n; ++i)
            new (elements + i) T();
    return elements;
}

} // namespace memory
} // namespace kinetra
