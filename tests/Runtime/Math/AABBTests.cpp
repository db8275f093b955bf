// Box corners, containment, growth, union, distance and transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MathTestHelpers.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rotation.h"

namespace
{
// Checks box arithmetic against hand-worked numbers, for a box held as centre and extent and for
// one held as minimum and maximum. Extents are half sizes, so centre 1 with extent 1 spans [0, 2].
// The tests build their boxes locally and share no mutable state, so they can run in any order. A
// tolerance of 0 goes with small values that floats hold exactly; results that pass through sines
// and cosines get a small margin. The transform functions write into an out argument, and several
// tests reach one box by two routes and compare.
const float kInf = std::numeric_limits<float>::infinity();
}

// The two kinds number their corners differently, so an index cannot be carried from one to the
// other. For AABB, bits 0, 1 and 2 of the index pick the maximum x, y and z: 3 is binary 011,
// giving (2, 4, 0). MinMaxAABB walks around the face instead, so (2, 4, 0) is corner 2 and the far
// corner is 6, not 7.
TEST(AABBCorners, OrderOfBothBoxKinds)
{
    const AABB box(Vector3f(1, 2, 3), Vector3f(1, 2, 3));
    Vector3f corners[8];
    box.GetCorners(corners);
    EXPECT_TRUE(VectorsNear(corners[0], Vector3f(0, 0, 0), 0.0f));
    EXPECT_TRUE(VectorsNear(corners[1], Vector3f(2, 0, 0), 0.0f));
    EXPECT_TRUE(VectorsNear(corners[2], Vector3f(0, 4, 0), 0.0f));
    EXPECT_TRUE(VectorsNear(corners[3], Vector3f(2, 4, 0), 0.0f));
    EXPECT_TRUE(VectorsNear(corners[4], Vector3f(0, 0, 6), 0.0f));
    EXPECT_TRUE(VectorsNear(corners[7], Vector3f(2, 4, 6), 0.0f));

    const MinMaxAABB mm(Vector3f(0, 0, 0), Vector3f(2, 4, 6));
    mm.GetCorners(corners);
    EXPECT_TRUE(VectorsNear(corners[1], Vector3f(2, 0, 0), 0.0f));
    EXPECT_TRUE(VectorsNear(corners[2], Vector3f(2, 4, 0), 0.0f));
    EXPECT_TRUE(VectorsNear(corners[3], Vector3f(0, 4, 0), 0.0f));
    EXPECT_TRUE(VectorsNear(corners[4], Vector3f(0, 0, 6), 0.0f));
    EXPECT_TRUE(VectorsNear(corners[6], Vector3f(2, 4, 6), 0.0f));

    EXPECT_EQ(AABB::zero.m_Center.x, 0.0f);
    EXPECT_EQ(AABB::zero.m_Extent.z, 0.0f);
}

TEST(AABBContainment, FacesCountAsInside)
{
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 2, 3));
    // This point is a corner, lying on three faces at once, so every axis comparison has to be
    // inclusive.
    EXPECT_TRUE(box.Contains(Vector3f(1, -2, 3)));
    EXPECT_TRUE(box.Contains(Vector3f(0, 0, 0)));
    EXPECT_FALSE(box.Contains(Vector3f(1.0001f, 0, 0)));
    EXPECT_FALSE(box.Contains(Vector3f(0, 0, -3.001f)));
}

TEST(AABBEncapsulate, InsideUnchangedOutsideMovesOneFace)
{
    AABB box(Vector3f(1, 1, 1), Vector3f(1, 1, 1));
    // z = 2 lies exactly on the +z face, so this also covers a point that touches the box without
    // growing it.
    box.Encapsulate(Vector3f(0.5f, 1.5f, 2.0f));
    EXPECT_TRUE(VectorsNear(box.m_Center, Vector3f(1, 1, 1), 0.0f));
    EXPECT_TRUE(VectorsNear(box.m_Extent, Vector3f(1, 1, 1), 0.0f));

    box.Encapsulate(Vector3f(4, 1, 1)); // only the +x face moves: x spans [0, 4]
    // Holding the minimum at 0 while the maximum goes to 4 changes both stored x values: centre
    // and extent each go from 1 to 2.
    EXPECT_TRUE(VectorsNear(box.GetMin(), Vector3f(0, 0, 0), 0.0f));
    EXPECT_TRUE(VectorsNear(box.GetMax(), Vector3f(4, 2, 2), 0.0f));
}

TEST(MinMaxAABBUnion, EmptyBoxes)
{
    // The empty box is inverted, from +infinity down to -infinity. That makes it neutral under a
    // per-axis min and max, so a union can start from it without a special case.
    const MinMaxAABB empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.m_Min.x, kInf);
    EXPECT_EQ(empty.m_Max.y, -kInf);

    const MinMaxAABB both = Union(empty, empty);
    EXPECT_FALSE(both.IsValid());

    const MinMaxAABB b(Vector3f(-1, 0, 2), Vector3f(1, 3, 4));
    for (const MinMaxAABB& u : {Union(empty, b), Union(b, empty)})
    {
        EXPECT_TRUE(VectorsNear(u.m_Min, b.m_Min, 0.0f));
        EXPECT_TRUE(VectorsNear(u.m_Max, b.m_Max, 0.0f));
    }
    const MinMaxAABB c(Vector3f(5, -2, 0), Vector3f(6, 0, 1));
    // The boxes are disjoint, and the result spans the gap: x runs from min(-1, 5) to max(1, 6).
    const MinMaxAABB bc = Union(b, c);
    EXPECT_TRUE(VectorsNear(bc.m_Min, Vector3f(-1, -2, 0), 0.0f));
    EXPECT_TRUE(VectorsNear(bc.m_Max, Vector3f(6, 3, 4), 0.0f));
}

TEST(SqrDistancePointAABB, FaceInsideAndCorner)
{
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    EXPECT_EQ(SqrDistancePointAABB(Vector3f(1, 0.5f, 0), box), 0.0f);
    EXPECT_EQ(SqrDistancePointAABB(Vector3f(0, 0, 0), box), 0.0f);
    // Only the overshoot past the faces counts: 1 in x and 1 in y, so 1 + 1 = 2. The next point is
    // 3 below the -z face, giving 9.
    EXPECT_EQ(SqrDistancePointAABB(Vector3f(2, -2, 0), box), 2.0f);
    EXPECT_EQ(SqrDistancePointAABB(Vector3f(0, 0, -4), box), 9.0f);
}

TEST(AABBTransforms, RotationsSwapAndGrowExtents)
{
    const AABB box(Vector3f(1, 0, 0), Vector3f(1, 2, 3));
    AABB out;
    // A quarter turn about z takes the centre (1, 0, 0) to (0, 1, 0) before the translation adds 5
    // in z. The x and y extents trade places and z keeps its 3.
    RotateAndTranslateAABB(box, Vector3f(0, 0, 5), AxisAngle(Vector3f(0, 0, 1), 1.5707964f), out);
    EXPECT_TRUE(VectorsNear(out.m_Extent, Vector3f(2, 1, 3), 1e-6f));
    EXPECT_TRUE(VectorsNear(out.m_Center, Vector3f(0, 1, 5), 1e-6f));

    RotateAndTranslateAABB(box, Vector3f(0, 0, 0), AxisAngle(Vector3f(0, 0, 1), 0.7853982f), out);
    // At 45 degrees both x and y collect |cos| * 1 + |sin| * 2, about 2.12.
    const float expected = (1.0f + 2.0f) * std::sqrt(0.5f);
    EXPECT_NEAR(out.m_Extent.x, expected, 1e-5f);
    EXPECT_NEAR(out.m_Extent.y, expected, 1e-5f);
    EXPECT_NEAR(out.m_Extent.z, 3.0f, 1e-6f);

    // The inverse undoes the centre; the extents grow for a turn that is not a multiple of 90 degrees.
    const Quaternionf q = AxisAngle(Normalize(Vector3f(1, 1, 0)), 0.6f);
    const Vector3f position(3, -2, 1);
    AABB moved, back;
    RotateAndTranslateAABB(box, position, q, moved);
    InverseRotateAndTranslateAABB(moved, position, q, back);
    EXPECT_TRUE(VectorsNear(back.m_Center, box.m_Center, 1e-5f));
    // Each step encloses a turned box in a new axis-aligned one, so the round trip is not an
    // identity: the x extent goes from 1 to about 2.29 and then to about 3.82.
    EXPECT_GT(back.m_Extent.x, box.m_Extent.x);
    EXPECT_GT(back.m_Extent.z, box.m_Extent.z);
}

TEST(AABBTransforms, MatrixFormsAgreeForAffineMatrices)
{
    const AABB box(Vector3f(1, -1, 2), Vector3f(0.5f, 1, 2));
    Matrix4x4f m;
    m.SetTRS(Vector3f(4, 5, 6), AxisAngle(Normalize(Vector3f(1, 2, 3)), 1.2f), Vector3f(2, 1, 0.5f));
    AABB byExtents, byCorners;
    // An affine map keeps the box symmetric about its mapped centre, so working from centre and
    // extents must match bounding the eight mapped corners, even with this unequal scale.
    TransformCenterExtentsAABB(box, m, byExtents);
    TransformAABBByCorners(box, m, byCorners);
    EXPECT_TRUE(VectorsNear(byExtents.m_Center, m.MultiplyPoint3(box.m_Center), 1e-5f));
    EXPECT_TRUE(VectorsNear(byExtents.m_Center, byCorners.m_Center, 1e-5f));
    EXPECT_TRUE(VectorsNear(byExtents.m_Extent, byCorners.m_Extent, 1e-5f));

    // A pure rotation through a quaternion and through its matrix give the same box.
    const Quaternionf q = AxisAngle(Vector3f(0, 1, 0), 0.3f);
    Matrix4x4f r;
    r.SetTR(Vector3f(1, 2, 3), q);
    AABB viaMatrix, viaQuaternion;
    TransformCenterExtentsAABB(box, r, viaMatrix);
    RotateAndTranslateAABB(box, Vector3f(1, 2, 3), q, viaQuaternion);
    EXPECT_TRUE(VectorsNear(viaMatrix.m_Center, viaQuaternion.m_Center, 1e-6f));
    EXPECT_TRUE(VectorsNear(viaMatrix.m_Extent, viaQuaternion.m_Extent, 1e-6f));
}
