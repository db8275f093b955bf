// Allocator of small integer ids (from 1; 0 is never handed out), reusing freed ids last-freed first.
#pragma once

#include <cstddef>
#include <cstdint>

// Not thread-safe: the owner serialises its calls.
class IdFreeList
{
public:
    IdFreeList();
    ~IdFreeList();
    IdFreeList(const IdFreeList&) = delete;
    IdFreeList& operator=(const IdFreeList&) = delete;

    uint32_t Allocate();
    // Ids that were never handed out (0, or beyond the list) are refused with an error.
    void Free(uint32_t id);

    // Length of the chain array: one more than the highest id ever handed out.
    size_t GetArraySize() const { return m_Size; }

private:
    void Append(uint32_t value);

    // Element i holds the next free id after i while i is free; the chain ends at m_Size.
    // Owned; allocated under the "DynamicArray" label.
    uint32_t* m_Next = nullptr;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
    uint32_t m_NextFree = 1;
};
