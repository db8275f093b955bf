// Straight paths through the path world's corridors, with their corner flags and references.
#include "tests/Runtime/Navigation/NavQueryFixture.h"

using namespace navtest;

namespace
{
// An expected corner: its position, its flags (1 at the start, 2 at the end, 4 where an off-mesh
// link begins, 0 elsewhere) and the polygon the path goes on into from there, which is 0 at the
// end.
struct Corner
{
    float x, y, z;
    int flags;
    PolyRef ref;
};

void ExpectCorners(const float* points, const uint8_t* flags, const PolyRef* refs, int count,
                   const std::vector<Corner>& expected)
{
    // Fatal, because the loop indexes expected by the actual count. It leaves only this helper, so
    // the calling test goes on after a mismatch.
    ASSERT_EQ(count, int(expected.size()));
    for (int i = 0; i < count; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_POINT(&points[i * 3], expected[i].x, expected[i].y, expected[i].z);
        EXPECT_EQ(flags[i], expected[i].flags);
        EXPECT_EQ(refs[i], expected[i].ref);
    }
}
} // namespace

TEST_F(PathWorld, StraightPathRoundsTheWallCorners)
{
    const PolyRef path[] = {kT0, kP0a, kP0b, kP1, kP2b, kP2a};
    const float s[3] = {2, 0, 2}, e[3] = {18, 0, 2};
    // Three floats for each of the eight corners that the last argument allows.
    float points[8 * 3];
    uint8_t flags[8];
    PolyRef refs[8];
    int count = 0;
    // The direct line at z = 2 is blocked, so the path bends at (12.5, 0, 7.5) and (15, 0, 7.5).
    // The six polygons give only four corners, because portals the line passes without turning add
    // none.
    EXPECT_EQ(m_Query->buildStraightPath(s, e, path, 6, points, flags, refs, &count, 8), kNavSuccess);
    ExpectCorners(points, flags, refs, count,
                  {{2, 0, 2, 1, kT0}, {12.5f, 0, 7.5f, 0, kP1}, {15, 0, 7.5f, 0, kP2a}, {18, 0, 2, 2, 0}});
}

TEST_F(PathWorld, StraightPathMarksTheStartOfAnOffMeshLink)
{
    const PolyRef path[] = {kT0, kP0a, kP0b, kP1, kP2b, kP2a, kLinkPoly, kI1};
    const float s[3] = {2, 0, 2}, e[3] = {25, 0, 2};
    float points[8 * 3];
    uint8_t flags[8];
    PolyRef refs[8];
    int count = 0;
    // Both ends of the link become corners although the path could run straight on: (19, 0, 1)
    // carries flag 4 and the link's own reference, and the landing point (23, 0, 1) has no flag
    // and refers to the island polygon.
    EXPECT_EQ(m_Query->buildStraightPath(s, e, path, 8, points, flags, refs, &count, 8), kNavSuccess);
    ExpectCorners(points, flags, refs, count,
                  {{2, 0, 2, 1, kT0},
                   {12.5f, 0, 7.5f, 0, kP1},
                   {15, 0, 7.5f, 0, kP2a},
                   {19, 0, 1, 4, kLinkPoly},
                   {23, 0, 1, 0, kI1},
                   {25, 0, 2, 2, 0}});
}

TEST_F(PathWorld, StraightPathEdgeCases)
{
    float points[8 * 3];
    uint8_t flags[8];
    PolyRef refs[8];
    int count = 0;
    const PolyRef one[] = {kT0};
    const float s[3] = {2, 0, 2}, e[3] = {8, 0, 6};
    // Within a single polygon there are no portals, so only the start and end remain.
    EXPECT_EQ(m_Query->buildStraightPath(s, e, one, 1, points, flags, refs, &count, 8), kNavSuccess);
    ExpectCorners(points, flags, refs, count, {{2, 0, 2, 1, kT0}, {8, 0, 6, 2, 0}});
    // An end equal to the last corner replaces it.
    EXPECT_EQ(m_Query->buildStraightPath(s, s, one, 1, points, flags, refs, &count, 8), kNavSuccess);
    // One corner is left with the end flag and reference 0; the start flag is gone, so a caller
    // can't count on finding it in the first corner.
    ExpectCorners(points, flags, refs, count, {{2, 0, 2, 2, 0}});
    // A start lying on the first portal makes no corner of it.
    const PolyRef two[] = {kT0, kP0a};
    // The portal between kT0 and kP0a lies at x = 10, so the start is on it and the end just past
    // it.
    const float onPortal[3] = {10, 0, 3}, beyond[3] = {11, 0, 5};
    EXPECT_EQ(m_Query->buildStraightPath(onPortal, beyond, two, 2, points, flags, refs, &count, 8), kNavSuccess);
    ExpectCorners(points, flags, refs, count, {{10, 0, 3, 1, kT0}, {11, 0, 5, 2, 0}});
    // Capacity 3: three corners and the buffer flag.
    const PolyRef path[] = {kT0, kP0a, kP0b, kP1, kP2b, kP2a};
    const float far[3] = {18, 0, 2};
    EXPECT_EQ(m_Query->buildStraightPath(s, far, path, 6, points, flags, refs, &count, 3),
              kNavSuccess | kNavBufferTooSmall);
    // The same corridor has four corners when there is room, so the end point is the one cut off.
    EXPECT_EQ(count, 3);
    // A corridor with a broken step ends at the nearest edge point of the last good polygon.
    const PolyRef broken[] = {kT0, kP1};
    // kT0 and kP1 share no edge. The target (18, 0, 2) is therefore brought back to (10, 0, 2) on
    // the side of kT0, and that last corner has neither the end flag nor reference 0.
    EXPECT_EQ(m_Query->buildStraightPath(s, far, broken, 2, points, flags, refs, &count, 8),
              kNavSuccess | kNavPartialResult);
    ExpectCorners(points, flags, refs, count, {{2, 0, 2, 1, kT0}, {10, 0, 2, 0, kT0}});
    const PolyRef nothing[] = {0};
    // A corridor whose first reference is 0 is refused as an invalid parameter, not returned as a
    // partial path.
    EXPECT_EQ(m_Query->buildStraightPath(s, far, nothing, 1, points, flags, refs, &count, 8),
              kNavFailure | kNavInvalidParam);
}
