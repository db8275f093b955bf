// Chained doubling blocks of 32-bit words.
#include "Runtime/Geometry/BlockArray.h"

#include <cstring>

#include "Runtime/Memory/MemoryManager.h"

BlockArray::Block* BlockArray::NewBlock(size_t capacity)
{
    Block* block = static_cast<Block*>(VORNA_MALLOC(VORNA_MEMLABEL(Geometry), sizeof(Block) + capacity));
    block->next = nullptr;
    block->data = reinterpret_cast<uint8_t*>(block + 1);
    block->used = 0;
    block->capacity = capacity;
    return block;
}

BlockArray::BlockArray(size_t firstCapacityBytes)
{
    m_First = m_Current = NewBlock(firstCapacityBytes < sizeof(uint32_t) ? sizeof(uint32_t) : firstCapacityBytes);
}

BlockArray::~BlockArray()
{
    for (Block* block = m_First; block != nullptr;)
    {
        Block* next = block->next;
        VORNA_FREE(VORNA_MEMLABEL(Geometry), block);
        block = next;
    }
    VORNA_FREE(VORNA_MEMLABEL(Geometry), m_Collapsed);
}

void BlockArray::Append(uint32_t value)
{
    if (m_Current->used + sizeof(uint32_t) > m_Current->capacity)
    {
        Block* next = NewBlock(m_Current->capacity * 2);
        m_Current->next = next;
        m_Current = next;
    }
    std::memcpy(m_Current->data + m_Current->used, &value, sizeof(value));
    m_Current->used += sizeof(value);
    m_TotalBytes += sizeof(value);
}

uint32_t* BlockArray::Collapse()
{
    VORNA_FREE(VORNA_MEMLABEL(Geometry), m_Collapsed);
    m_Collapsed = nullptr;
    if (m_TotalBytes == 0)
        return nullptr;
    m_Collapsed = static_cast<uint32_t*>(VORNA_MALLOC(VORNA_MEMLABEL(Geometry), m_TotalBytes));
    uint8_t* out = reinterpret_cast<uint8_t*>(m_Collapsed);
    for (const Block* block = m_First; block != nullptr; block = block->next)
    {
        std::memcpy(out, block->data, block->used);
        out += block->used;
    }
    return m_Collapsed;
}
