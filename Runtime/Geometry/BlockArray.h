// A chain of doubling blocks of 32-bit words, appended to and copied once into one buffer at the end.
#pragma once

#include <cstddef>
#include <cstdint>

class BlockArray
{
public:
    explicit BlockArray(size_t firstCapacityBytes);
    ~BlockArray();
    BlockArray(const BlockArray&) = delete;
    BlockArray& operator=(const BlockArray&) = delete;

    void Append(uint32_t value);
    // Number of words appended so far.
    size_t GetWordCount() const { return m_TotalBytes / sizeof(uint32_t); }
    // Copies all blocks, in chain order, into one new buffer (null when empty) that the array keeps
    // until the next collapse or its destruction. A previous collapsed buffer is freed first.
    uint32_t* Collapse();

private:
    struct Block
    {
        Block* next;
        uint8_t* data;
        size_t used;     // bytes
        size_t capacity; // bytes
    };
    static Block* NewBlock(size_t capacity);

    Block* m_First = nullptr;
    Block* m_Current = nullptr;
    size_t m_TotalBytes = 0;
    uint32_t* m_Collapsed = nullptr; // owned
};
