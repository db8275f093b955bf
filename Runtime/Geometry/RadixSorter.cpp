// Least-significant-byte-first radix sort over ranks, skipping bytes that are equal in every key.
#include "Runtime/Geometry/RadixSorter.h"

#include <cstring>
#include <utility>

#include "Runtime/Memory/MemoryManager.h"

// Sorts by permuting an index array while the keys stay where they are. Each Sort begins from the
// ranks the last one left when the key count is unchanged, which is what lets successive calls
// build a multi-key order. Each byte pass writes into the second array and swaps the two, so a
// pointer from GetRanks must be fetched again after a Sort.
RadixSorter::~RadixSorter()
{
    VORNA_FREE(VORNA_MEMLABEL(Geometry), m_Ranks);
    VORNA_FREE(VORNA_MEMLABEL(Geometry), m_Ranks2);
}

RadixSorter& RadixSorter::Sort(const uint32_t* keys, uint32_t count, bool signedKeys)
{
    if (count > m_Capacity)
    {
        VORNA_FREE(VORNA_MEMLABEL(Geometry), m_Ranks);
        VORNA_FREE(VORNA_MEMLABEL(Geometry), m_Ranks2);
        m_Ranks = static_cast<uint32_t*>(VORNA_MALLOC(VORNA_MEMLABEL(Geometry), sizeof(uint32_t) * count));
        m_Ranks2 = static_cast<uint32_t*>(VORNA_MALLOC(VORNA_MEMLABEL(Geometry), sizeof(uint32_t) * count));
        m_Capacity = count;
        m_RankCount = 0;
    }
    // Ranks of a sort over a different number of keys would name keys that do not exist: start over.
    if (count != m_RankCount)
    {
        for (uint32_t i = 0; i < count; ++i)
            m_Ranks[i] = i;
        m_RankCount = count;
    }
    // With no keys the rank arrays may still be null, so this must come before the first rank is
    // read.
    if (count == 0)
        return *this;

    std::memset(m_Histogram, 0, sizeof(m_Histogram));
    bool sorted = true;
    uint32_t previous = keys[m_Ranks[0]];
    // Reordering ranks does not change how often a byte value occurs, so one walk fills the
    // histograms of all four passes.
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t key = keys[m_Ranks[i]];
        for (int b = 0; b < 4; ++b)
            ++m_Histogram[b][(key >> (8 * b)) & 0xFF];
        if (signedKeys ? static_cast<int32_t>(key) < static_cast<int32_t>(previous) : key < previous)
            sorted = false;
        previous = key;
    }
    if (sorted)
        return *this;

    uint32_t negativeCount = 0;
    if (signedKeys)
        for (int bucket = 128; bucket < 256; ++bucket)
            negativeCount += m_Histogram[3][bucket];

    for (int b = 0; b < 4; ++b)
    {
        const uint32_t* histogram = m_Histogram[b];
        int firstBucket = 0;
        while (histogram[firstBucket] == 0)
            ++firstBucket;
        if (histogram[firstBucket] == count)
            continue;

        if (b == 3 && signedKeys)
        {
            // In the top byte, 128 to 255 mean negative, so those buckets go first. For keys 5 and
            // -1, bucket 255 starts at 0 and bucket 0 at negativeCount = 1, giving -1, 5.
            m_Offset[128] = 0;
            for (int bucket = 129; bucket < 256; ++bucket)
                m_Offset[bucket] = m_Offset[bucket - 1] + histogram[bucket - 1];
            m_Offset[0] = negativeCount;
            for (int bucket = 1; bucket < 128; ++bucket)
                m_Offset[bucket] = m_Offset[bucket - 1] + histogram[bucket - 1];
        }
        else
        {
            m_Offset[0] = 0;
            for (int bucket = 1; bucket < 256; ++bucket)
                m_Offset[bucket] = m_Offset[bucket - 1] + histogram[bucket - 1];
        }
        // Walking in current rank order keeps equal bytes in their earlier order; without that,
        // each pass would undo the one before.
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint32_t index = m_Ranks[i];
            m_Ranks2[m_Offset[(keys[index] >> (8 * b)) & 0xFF]++] = index;
        }
        std::swap(m_Ranks, m_Ranks2);
    }
    return *this;
}
