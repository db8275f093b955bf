// The crowd's proximity grid: items hashed into cells for neighbour queries.
//
// Rules kept: cells are at least 0.01 wide; cells beyond the 16-bit range are clamped to the edge cell.

#include "Runtime/Navigation/ProximityHash.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Navigation/NavAlloc.h"
#include "Runtime/Navigation/NavMeshGeometry.h"

ProximityHash::~ProximityHash()
{
    navFree(m_Pool);
    navFree(m_Buckets);
}

bool ProximityHash::init(int poolCapacity)
{
    // At 65535 entries the highest index is 65534, which leaves 0xFFFF free to mark the end of a
    // chain.
    poolCapacity = std::max(1, std::min(poolCapacity, 65535));
    navFree(m_Pool);
    navFree(m_Buckets);
    m_Pool = nullptr;
    m_Buckets = nullptr;
    m_PoolCapacity = 0;
    m_BucketCount = 0;
    // A power of two lets bucketOf mask instead of divide: a capacity of 100 gives 128 buckets.
    const int buckets = int(navNextPowerOfTwo(uint32_t(poolCapacity)));
    m_Buckets = static_cast<uint16_t*>(navAlloc(sizeof(uint16_t) * size_t(buckets)));
    m_Pool = static_cast<Entry*>(navAlloc(sizeof(Entry) * size_t(poolCapacity)));
    if (!m_Buckets || !m_Pool)
        return false;
    m_BucketCount = buckets;
    m_PoolCapacity = poolCapacity;
    clear(1.0f, 1.0f);
    return true;
}

void ProximityHash::clear(float cellSizeX, float cellSizeZ)
{
    // Filling with 0xFF bytes sets each 16-bit head to 0xFFFF, an empty chain.
    if (m_Buckets)
        std::memset(m_Buckets, 0xFF, sizeof(uint16_t) * size_t(m_BucketCount));
    m_PoolUsed = 0;
    // The bounds start inverted, so a query on an empty grid gets x0 > x1 and returns 0.
    m_MinX = m_MinZ = 65535;
    m_MaxX = m_MaxZ = -65535;
    m_InverseX = 1.0f / cellSizeX;
    m_InverseZ = 1.0f / cellSizeZ;
}

int ProximityHash::cellOf(float coordinate, float inverse) const
{
    // Cells are kept in 16 bits; a coordinate beyond that range (or not a number) goes to the edge cell.
    const float cell = std::floor(coordinate * inverse);
    // Written as a negated test so that NaN, which fails any comparison, also lands here and never
    // reaches the int conversion.
    if (!(cell > -32768.0f))
        return -32768;
    if (cell > 32767.0f)
        return 32767;
    return int(cell);
}

uint32_t ProximityHash::bucketOf(int x, int z) const
{
    // Unsigned arithmetic keeps the products of negative cells well defined. Different cells can
    // share a bucket, so itemsInBox compares the stored x and z.
    const uint32_t h = (uint32_t(x) * 73856093u) ^ (uint32_t(z) * 19349663u);
    return h & uint32_t(m_BucketCount - 1);
}

// Adds one entry per cell the box touches: with cells 1 wide, x from 0.2 to 1.4 and z from 0.2 to
// 0.8 take two entries.
void ProximityHash::insertItem(uint16_t id, float minX, float minZ, float maxX, float maxZ)
{
    const int x0 = cellOf(minX, m_InverseX), z0 = cellOf(minZ, m_InverseZ);
    const int x1 = cellOf(maxX, m_InverseX), z1 = cellOf(maxZ, m_InverseZ);
    m_MinX = std::min(m_MinX, x0);
    m_MinZ = std::min(m_MinZ, z0);
    m_MaxX = std::max(m_MaxX, x1);
    m_MaxZ = std::max(m_MaxZ, z1);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
        {
            // A full pool ends the insert; cells already entered keep the item.
            if (m_PoolUsed >= m_PoolCapacity)
                return;
            const uint32_t bucket = bucketOf(x, z);
            const uint16_t index = uint16_t(m_PoolUsed++);
            Entry& entry = m_Pool[index];
            entry.id = id;
            entry.x = int16_t(x);
            entry.z = int16_t(z);
            entry.next = m_Buckets[bucket];
            m_Buckets[bucket] = index;
        }
}

int ProximityHash::itemsInBox(float minX, float minZ, float maxX, float maxZ, uint16_t* ids, int capacity,
                              int order) const
{
    if (!m_Buckets || capacity <= 0)
        return 0;
    // Clamping to the occupied bounds keeps a very large box from walking cells where nothing was
    // inserted.
    const int x0 = std::max(cellOf(minX, m_InverseX), m_MinX), z0 = std::max(cellOf(minZ, m_InverseZ), m_MinZ);
    const int x1 = std::min(cellOf(maxX, m_InverseX), m_MaxX), z1 = std::min(cellOf(maxZ, m_InverseZ), m_MaxZ);
    if (x0 > x1 || z0 > z1)
        return 0;
    int n = 0;
    // Within one cell an item has a single entry, provided its id was inserted once since clear,
    // so this path needs no duplicate check.
    if (x0 == x1 && z0 == z1)
    {
        for (uint16_t i = m_Buckets[bucketOf(x0, z0)]; i != 0xFFFF && n < capacity; i = m_Pool[i].next)
            if (m_Pool[i].x == x0 && m_Pool[i].z == z0)
                ids[n++] = m_Pool[i].id;
        return n;
    }
    // The order bits decide which items are kept when capacity runs out: with bit 0 set, x cells 3
    // to 5 are visited as 5, 4, 3.
    const bool xDown = (order & 1) != 0, zDown = (order & 2) != 0;
    for (int zi = 0; zi <= z1 - z0; ++zi)
    {
        const int z = zDown ? z1 - zi : z0 + zi;
        for (int xi = 0; xi <= x1 - x0; ++xi)
        {
            const int x = xDown ? x1 - xi : x0 + xi;
            // An item spanning several cells can be found again, so ids are checked against those
            // from earlier cells.
            const int before = n;
            for (uint16_t i = m_Buckets[bucketOf(x, z)]; i != 0xFFFF; i = m_Pool[i].next)
            {
                if (m_Pool[i].x != x || m_Pool[i].z != z)
                    continue;
                const uint16_t id = m_Pool[i].id;
                if (std::find(ids, ids + before, id) != ids + before)
                    continue;
                ids[n++] = id;
                if (n >= capacity)
                    return n;
            }
        }
    }
    return n;
}
