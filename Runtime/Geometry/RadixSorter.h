// Byte-wise radix sort of 32-bit keys into a rank array; consecutive sorts with one sorter are stable,
// so several sorts make a multi-key sort in which the last sort has the highest priority.
#pragma once

#include <cstddef>
#include <cstdint>

class RadixSorter
{
public:
    RadixSorter() = default;
    ~RadixSorter();
    RadixSorter(const RadixSorter&) = delete;
    RadixSorter& operator=(const RadixSorter&) = delete;

    RadixSorter& Sort(const uint32_t* keys, uint32_t count, bool signedKeys);
    // Key indices in ascending key order after the last sort; `count` entries.
    const uint32_t* GetRanks() const { return m_Ranks; }

private:
    uint32_t m_Histogram[4][256];
    uint32_t m_Offset[256];
    uint32_t m_Capacity = 0;
    uint32_t m_RankCount = 0;     // keys the current ranks were made for
    uint32_t* m_Ranks = nullptr;  // owned
    uint32_t* m_Ranks2 = nullptr; // owned
};
