// Collision plane cache over sparsehash's dense hash map, allocated under the "STL" label.
//
// Rules kept: keys are MurmurHash64A of the cell XOR the direction index, the upper 32 bits picking the bucket; cell
// coordinates convert to Int32 saturating (NaN gives 0); the empty-bucket key is reserved, so the one
// position/direction hashing to it is refused (`Store` and `Find` answer false); no deleted key is set, since
// entries are never erased.
#include "Runtime/Particles/CollisionPlaneCache.h"

#include <climits>
#include <cmath>
#include <functional>
#include <utility>

#include <sparsehash/dense_hash_map>

#include "Runtime/Core/Hash.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Memory/StlAllocator.h"

namespace
{
constexpr uint64_t kCellHashSeed = 0xDEADBEEF186726FEull;

// The key is already a hash: its upper half picks the bucket (the map masks it by the bucket count).
struct UpperHalfHash
{
    size_t operator()(uint64_t key) const { return static_cast<size_t>(key >> 32); }
};

// Float to Int32 as the phone's processor converts: saturating, NaN to 0 (a plain cast would be undefined).
int32_t SaturatingToInt32(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0f)
        return INT32_MAX;
    if (value < -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}
}

struct CollisionPlaneCache::Map
{
    google::dense_hash_map<uint64_t, CollisionPlaneRecord, UpperHalfHash, std::equal_to<uint64_t>,
                           StlAllocator<std::pair<const uint64_t, CollisionPlaneRecord>, kMemSTLId>>
        table;
};

uint64_t CollisionPlaneCache::HashCell(int32_t x, int32_t y, int32_t z)
{
    const int32_t cell[3] = {x, y, z};
    return MurmurHash64A(cell, sizeof(cell), kCellHashSeed);
}

int CollisionPlaneCache::DirectionIndex(const Vector3f& d)
{
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    if (ax >= ay && ax >= az)
        return d.x > 0.0f ? 0 : 1;
    if (ay >= az)
        return d.y > 0.0f ? 2 : 3;
    return d.z > 0.0f ? 4 : 5;
}

uint64_t CollisionPlaneCache::ComputeKey(const Vector3f& p, const Vector3f& d, float s)
{
    const int32_t cx = SaturatingToInt32(std::floor(p.x / s));
    const int32_t cy = SaturatingToInt32(std::floor(p.y / (4.0f * s)));
    const int32_t cz = SaturatingToInt32(std::floor(p.z / s));
    return HashCell(cx, cy, cz) ^ static_cast<uint64_t>(DirectionIndex(d));
}

CollisionPlaneCache::CollisionPlaneCache() : m_Map(std::make_unique<Map>())
{
    m_Map->table.set_empty_key(HashCell(INT32_MAX, INT32_MAX, INT32_MAX));
    // No deleted key is set: entries are never erased, and the reserved key (the hash of cell (0, 0, 0))
    // is a key real particles near the origin produce, which the map may not be given while one is set.
}

CollisionPlaneCache::~CollisionPlaneCache() = default;

bool CollisionPlaneCache::Store(const Vector3f& position, const Vector3f& direction, const CollisionPlaneRecord& record,
                                float cellSize)
{
    const uint64_t key = ComputeKey(position, direction, cellSize);
    // Storing the empty-bucket key would corrupt the table.
    if (key == m_Map->table.empty_key())
        return false;
    m_Map->table[key] = record;
    return true;
}

bool CollisionPlaneCache::Find(const Vector3f& position, const Vector3f& direction, CollisionPlaneRecord& record,
                               float cellSize) const
{
    const uint64_t key = ComputeKey(position, direction, cellSize);
    if (key == m_Map->table.empty_key())
        return false;
    auto found = m_Map->table.find(key);
    if (found == m_Map->table.end())
        return false;
    record = found->second;
    return true;
}

size_t CollisionPlaneCache::GetRecordCount() const { return m_Map->table.size(); }
size_t CollisionPlaneCache::GetBucketCount() const { return m_Map->table.bucket_count(); }
