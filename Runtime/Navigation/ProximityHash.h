// ProximityHash: a hashed uniform grid of item boxes, rebuilt every crowd update; neighbour searches ask
// it for the ids in a box instead of testing every pair.
#pragma once

#include <cstdint>

class ProximityHash
{
public:
    ProximityHash() = default;
    ~ProximityHash();
    ProximityHash(const ProximityHash&) = delete;
    ProximityHash& operator=(const ProximityHash&) = delete;

    bool init(int poolCapacity);
    void clear(float cellSizeX, float cellSizeZ);
    void insertItem(uint16_t id, float minX, float minZ, float maxX, float maxZ);
    // Order bit 0 runs x downwards, bit 1 runs z downwards.
    int itemsInBox(float minX, float minZ, float maxX, float maxZ, uint16_t* ids, int capacity, int order) const;

    int poolCapacity() const { return m_PoolCapacity; }
    int poolUsed() const { return m_PoolUsed; }
    int bucketCount() const { return m_BucketCount; }

private:
    struct Entry
    {
        uint16_t id;
        uint16_t next;
        int16_t x;
        int16_t z;
    };
    int cellOf(float coordinate, float inverse) const;
    uint32_t bucketOf(int x, int z) const;

    float m_InverseX = 1.0f;
    float m_InverseZ = 1.0f;
    Entry* m_Pool = nullptr;
    int m_PoolCapacity = 0;
    int m_PoolUsed = 0;
    uint16_t* m_Buckets = nullptr;
    int m_BucketCount = 0;
    int m_MinX = 65535, m_MinZ = 65535, m_MaxX = -65535, m_MaxZ = -65535;
};
