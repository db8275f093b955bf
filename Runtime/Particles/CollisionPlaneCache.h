// Remembers, per spatial cell and dominant travel direction, the collision plane an earlier world cast
// found, so the particle collision module need not cast a ray for every particle.
#pragma once

#include <cstdint>
#include <memory>

struct Vector3f;

// Opaque to the cache: the particle module's plane and two identifiers.
struct CollisionPlaneRecord
{
    float plane[4];
    int32_t firstIdentifier;
    int32_t secondIdentifier;
};

// Main thread only (owned by one collision module).
class CollisionPlaneCache
{
public:
    CollisionPlaneCache();
    ~CollisionPlaneCache();
    CollisionPlaneCache(const CollisionPlaneCache&) = delete;
    CollisionPlaneCache& operator=(const CollisionPlaneCache&) = delete;

    // Inserts or overwrites the record under the key of (position, direction). False only for the one key
    // the table reserves for its empty buckets (cell 2147483647 on every axis, direction +X).
    bool Store(const Vector3f& position, const Vector3f& direction, const CollisionPlaneRecord& record, float cellSize);
    // True and the record copied out when present; false with the output untouched otherwise.
    bool Find(const Vector3f& position, const Vector3f& direction, CollisionPlaneRecord& record, float cellSize) const;

    size_t GetRecordCount() const;
    size_t GetBucketCount() const;

    // The 64-bit key: MurmurHash64A of the cell (cells four times taller than wide) XOR the direction index.
    static uint64_t ComputeKey(const Vector3f& position, const Vector3f& direction, float cellSize);
    // 0/1 for +X/-X dominant, 2/3 for Y, 4/5 for Z; ties go to X, then Y; a NaN is not positive.
    static int DirectionIndex(const Vector3f& direction);
    // Hash of a cell without a direction.
    static uint64_t HashCell(int32_t x, int32_t y, int32_t z);

private:
    struct Map;
    std::unique_ptr<Map> m_Map;
};
