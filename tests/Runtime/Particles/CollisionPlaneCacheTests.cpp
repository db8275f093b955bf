// The collision plane cache: keys by cell and dominant direction, overwrite, growth and reserved keys.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Particles/CollisionPlaneCache.h"

namespace
{
CollisionPlaneRecord Record(float a, int32_t id) { return CollisionPlaneRecord{{a, 0.0f, 1.0f, 0.0f}, id, id + 1}; }

bool SameRecord(const CollisionPlaneRecord& a, const CollisionPlaneRecord& b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

TEST(CollisionPlaneCache, DirectionIndexByDominantAxis)
{
    struct Case
    {
        Vector3f d;
        int index;
    } cases[] = {{{1, 0, 0}, 0},
                 {{-1, 0.5f, 0}, 1},
                 {{0, 2, 1}, 2},
                 {{0.1f, -2, 1}, 3},
                 {{0, 0, 3}, 4},
                 {{0, 1, -3}, 5},
                 {{0, 0, 0}, 1},
                 {{1, 1, 1}, 0},
                 {{0, 1, 1}, 2},
                 {{0, -1, 1}, 3},
                 {{std::numeric_limits<float>::quiet_NaN(), 0, 0}, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(CollisionPlaneCache::DirectionIndex(c.d), c.index) << c.d.x << " " << c.d.y << " " << c.d.z;
}

// Hashes worked out separately: MurmurHash64A over the cell's 12 bytes (three little-endian Int32) with
// seed 0xDEADBEEF186726FE.
TEST(CollisionPlaneCache, KeyIsTheCellHashXorTheDirection)
{
    struct Case
    {
        int32_t x, y, z;
        uint64_t hash;
    } cases[] = {{2, -1, 0, 0x8629004e15d4a166ull},
                 {0, 0, 0, 0x463564b6713e957bull},
                 {0, 0, -1, 0x72d91c62fe7c3da4ull},
                 {INT32_MAX, INT32_MAX, INT32_MAX, 0x3555cd51212c1f9cull}};
    for (const Case& c : cases)
        EXPECT_EQ(CollisionPlaneCache::HashCell(c.x, c.y, c.z), c.hash) << c.x << " " << c.y << " " << c.z;
    // Cell (2, -1, 0) moving along -z (direction 5).
    EXPECT_EQ(CollisionPlaneCache::ComputeKey(Vector3f(2.5f, -0.5f, 0.25f), Vector3f(0, 0, -1), 1.0f),
              0x8629004e15d4a163ull);
    // Cell (0, 0, -1) moving along -y (direction 3).
    EXPECT_EQ(CollisionPlaneCache::ComputeKey(Vector3f(0.5f, 3.0f, -0.5f), Vector3f(0, -2, 1), 1.0f),
              0x72d91c62fe7c3da7ull);
}

TEST(CollisionPlaneCache, CellsAreFourTimesTaller)
{
    const float s = 0.5f;
    const Vector3f down(0, -1, 0);
    const uint64_t row0 = CollisionPlaneCache::ComputeKey(Vector3f(0, 0, 0), down, s);
    EXPECT_EQ(CollisionPlaneCache::ComputeKey(Vector3f(0, 3.9f * s, 0), down, s), row0);
    EXPECT_NE(CollisionPlaneCache::ComputeKey(Vector3f(0, 4.0f * s, 0), down, s), row0);
    EXPECT_NE(CollisionPlaneCache::ComputeKey(Vector3f(0, -0.01f, 0), down, s), row0) << "floor, not truncation";
    EXPECT_NE(CollisionPlaneCache::ComputeKey(Vector3f(s, 0, 0), down, s), row0);
}

TEST(CollisionPlaneCache, SharedAndSeparateRecords)
{
    CollisionPlaneCache cache;
    const float s = 1.0f;
    ASSERT_TRUE(cache.Store(Vector3f(0.1f, 0.2f, 0.3f), Vector3f(0.2f, 1.0f, 0.1f), Record(1, 10), s));
    CollisionPlaneRecord out = Record(0, 0);
    // Same cell, same dominant axis and sign.
    ASSERT_TRUE(cache.Find(Vector3f(0.9f, 3.5f, 0.9f), Vector3f(0, 5, -2), out, s));
    EXPECT_TRUE(SameRecord(out, Record(1, 10)));
    // Moving down uses another record.
    const CollisionPlaneRecord before = Record(7, 7);
    out = before;
    EXPECT_FALSE(cache.Find(Vector3f(0.1f, 0.2f, 0.3f), Vector3f(0, -1, 0), out, s));
    EXPECT_TRUE(SameRecord(out, before)) << "a miss leaves the output untouched";
    ASSERT_TRUE(cache.Store(Vector3f(0.1f, 0.2f, 0.3f), Vector3f(0, -1, 0), Record(2, 20), s));
    EXPECT_EQ(cache.GetRecordCount(), 2u);
    ASSERT_TRUE(cache.Find(Vector3f(0.1f, 0.2f, 0.3f), Vector3f(0, 1, 0), out, s));
    EXPECT_TRUE(SameRecord(out, Record(1, 10)));
}

TEST(CollisionPlaneCache, StoringTwiceKeepsTheSecondRecord)
{
    CollisionPlaneCache cache;
    ASSERT_TRUE(cache.Store(Vector3f(5, 5, 5), Vector3f(0, 0, 1), Record(1, 1), 2.0f));
    ASSERT_TRUE(cache.Store(Vector3f(5, 5, 5), Vector3f(0, 0, 1), Record(2, 2), 2.0f));
    CollisionPlaneRecord out;
    ASSERT_TRUE(cache.Find(Vector3f(5, 5, 5), Vector3f(0, 0, 1), out, 2.0f));
    EXPECT_TRUE(SameRecord(out, Record(2, 2)));
    EXPECT_EQ(cache.GetRecordCount(), 1u);
}

TEST(CollisionPlaneCache, OriginCellMovingAlongPlusXIsAnOrdinaryKey)
{
    // Its key equals the hash of cell (0, 0, 0), which the map's reserved deleted-bucket key would be.
    CollisionPlaneCache cache;
    EXPECT_EQ(CollisionPlaneCache::ComputeKey(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(1, 0, 0), 1.0f),
              CollisionPlaneCache::HashCell(0, 0, 0));
    ASSERT_TRUE(cache.Store(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(1, 0, 0), Record(3, 3), 1.0f));
    CollisionPlaneRecord out;
    ASSERT_TRUE(cache.Find(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(1, 0, 0), out, 1.0f));
    EXPECT_TRUE(SameRecord(out, Record(3, 3)));
}

TEST(CollisionPlaneCache, TheEmptyBucketKeyIsRefused)
{
    CollisionPlaneCache cache;
    const Vector3f far(1e30f, 1e30f, 1e30f); // saturates to cell 2147483647 on every axis
    EXPECT_FALSE(cache.Store(far, Vector3f(1, 0, 0), Record(1, 1), 1.0f));
    CollisionPlaneRecord out;
    EXPECT_FALSE(cache.Find(far, Vector3f(1, 0, 0), out, 1.0f));
    EXPECT_EQ(cache.GetRecordCount(), 0u);
    // The same far cell with another direction is an ordinary key; a NaN position is one too.
    EXPECT_TRUE(cache.Store(far, Vector3f(-1, 0, 0), Record(1, 1), 1.0f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(cache.Store(Vector3f(nan, nan, nan), Vector3f(0, 1, 0), Record(4, 4), 1.0f));
    EXPECT_TRUE(cache.Find(Vector3f(nan, nan, nan), Vector3f(0, 1, 0), out, 1.0f));
}

TEST(CollisionPlaneCache, GrowsByDoublingAndKeepsEveryRecord)
{
    CollisionPlaneCache cache;
    EXPECT_EQ(cache.GetBucketCount(), 32u);
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(cache.Store(Vector3f(float(i), 0, 0), Vector3f(0, 1, 0), Record(float(i), i), 1.0f));
    EXPECT_EQ(cache.GetRecordCount(), 1000u);
    const size_t buckets = cache.GetBucketCount();
    EXPECT_EQ(buckets & (buckets - 1), 0u);
    EXPECT_GE(buckets, 2000u);
    for (int i = 0; i < 1000; ++i)
    {
        CollisionPlaneRecord out;
        ASSERT_TRUE(cache.Find(Vector3f(float(i) + 0.5f, 0, 0), Vector3f(0, 1, 0), out, 1.0f));
        EXPECT_EQ(out.firstIdentifier, i);
    }
}
}
