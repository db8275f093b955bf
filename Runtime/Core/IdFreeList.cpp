// The id free list over a growable array under the "DynamicArray" label.
//
// Rules kept: `IdFreeList::Free` refuses (with an error) ids never handed out (0 or past the array).
#include "Runtime/Core/IdFreeList.h"

#include "Runtime/Log/Log.h"
#include "Runtime/Memory/MemoryManager.h"

IdFreeList::IdFreeList() { Append(2); }

IdFreeList::~IdFreeList() { VORNA_FREE(VORNA_MEMLABEL(DynamicArray), m_Next); }

void IdFreeList::Append(uint32_t value)
{
    if (m_Size == m_Capacity)
    {
        size_t newCapacity = m_Capacity == 0 ? 1 : m_Capacity * 2;
        m_Next =
            static_cast<uint32_t*>(VORNA_REALLOC(VORNA_MEMLABEL(DynamicArray), m_Next, newCapacity * sizeof(uint32_t)));
        m_Capacity = newCapacity;
    }
    m_Next[m_Size++] = value;
}

uint32_t IdFreeList::Allocate()
{
    uint32_t id = m_NextFree;
    if (id == m_Size)
        Append(id + 1);
    m_NextFree = m_Next[id];
    return id;
}

// A foreign id would write outside the array or hand out 0; it is refused instead.
void IdFreeList::Free(uint32_t id)
{
    if (id == 0 || id >= m_Size)
    {
        ErrorString("IdFreeList::Free called with an id that was never allocated.");
        return;
    }
    m_Next[id] = m_NextFree;
    m_NextFree = id;
}
