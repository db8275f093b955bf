// Skeleton poses: global poses against the engine's matrix library, chain conversions, id lookups and maps.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/Skeleton.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

using namespace kinetra;
using namespace kinetra::skeleton;
using math::float4;
using math::xform;

namespace
{
float4 Unit(float x, float y, float z, float w)
{
    const float n = std::sqrt(x * x + y * y + z * z + w * w);
    return float4(x / n, y / n, z / n, w / n);
}

Matrix4x4f ToMatrix(const xform& x)
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(x.t.x, x.t.y, x.t.z), Quaternionf(x.q.x, x.q.y, x.q.z, x.q.w), Vector3f(x.s.x, x.s.y, x.s.z));
    return m;
}

void ExpectXformNear(const xform& a, const xform& b, float tolerance)
{
    for (int lane = 0; lane < 3; ++lane)
    {
        EXPECT_NEAR((&a.t.x)[lane], (&b.t.x)[lane], tolerance);
        EXPECT_NEAR((&a.s.x)[lane], (&b.s.x)[lane], tolerance);
    }
    // q and -q are one rotation.
    const float sign = math::Dot4(a.q, b.q) < 0 ? -1.0f : 1.0f;
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_NEAR((&a.q.x)[lane], sign * (&b.q.x)[lane], tolerance);
}

// A seven-node skeleton: 0 root; 1, 2 and 3 a chain below it; 4 below 1; 5 and 6 below 0.
//   0 -> 1 -> 2 -> 3, 1 -> 4, 0 -> 5 -> 6
class SkeletonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const int32_t parents[] = {-1, 0, 1, 2, 1, 0, 5};
        const uint32_t ids[] = {10, 11, 12, 13, 14, 15, 12};
        m_Skeleton = memory::New<Skeleton>(m_Allocator);
        Node* nodes = memory::NewArray<Node>(m_Allocator, 7);
        uint32_t* idArray = memory::NewArray<uint32_t>(m_Allocator, 7);
        for (int i = 0; i < 7; ++i)
        {
            nodes[i].m_ParentId = parents[i];
            idArray[i] = ids[i];
        }
        m_Skeleton->m_Count = 7;
        m_Skeleton->m_Node.Set(nodes);
        m_Skeleton->m_ID.Set(idArray);
        m_Local = BuildSkeletonPose(*m_Skeleton, m_Allocator);
        m_Global = BuildSkeletonPose(*m_Skeleton, m_Allocator);
        // Uniform scales on inner nodes (a matrix product keeps TRS form only then), any scale on leaves.
        const xform locals[] = {
            xform(float4(1, 2, 3, 0), Unit(0.1f, 0.2f, 0.3f, 0.9f), float4(2, 2, 2, 1)),
            xform(float4(0, 1, 0, 0), Unit(0.0f, 0.7f, 0.0f, 0.7f), float4(0.5f, 0.5f, 0.5f, 1)),
            xform(float4(0.3f, -1, 2, 0), Unit(-0.4f, 0.1f, 0.2f, 0.8f), float4(1.5f, 1.5f, 1.5f, 1)),
            xform(float4(0, 0, 1, 0), Unit(0.3f, -0.3f, 0.6f, 0.5f), float4(1, 2, 3, 1)),
            xform(float4(-2, 0, 0.5f, 0), Unit(0.9f, 0.0f, 0.0f, 0.1f), float4(0.2f, 1, 4, 1)),
            xform(float4(4, 0, -1, 0), Unit(0.0f, 0.0f, 1.0f, 1.0f), float4(3, 3, 3, 1)),
            xform(float4(1, 1, 1, 0), Unit(0.5f, 0.5f, -0.5f, 0.5f), float4(1, 1, 1, 1)),
        };
        for (int i = 0; i < 7; ++i)
            m_Local->m_X[i] = locals[i];
    }
    void TearDown() override
    {
        FreeSkeletonPose(m_Local, m_Allocator);
        FreeSkeletonPose(m_Global, m_Allocator);
    }

    memory::ChainedAllocator m_Allocator{4096};
    Skeleton* m_Skeleton = nullptr;
    SkeletonPose* m_Local = nullptr;
    SkeletonPose* m_Global = nullptr;
};
} // namespace

TEST_F(SkeletonTest, NewPoseIsIdentityAndStaysSoInGlobalForm)
{
    SkeletonPose* pose = BuildSkeletonPose(*m_Skeleton, m_Allocator);
    ASSERT_NE(pose, nullptr);
    ASSERT_EQ(pose->m_Count, 7u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pose->m_X.Get()) % 16, 0u);
    PoseLocalToGlobal(*m_Skeleton, *pose, *pose);
    for (uint32_t i = 0; i < pose->m_Count; ++i)
    {
        EXPECT_EQ(pose->m_X[i].t, float4(0, 0, 0, 0));
        EXPECT_EQ(pose->m_X[i].q, float4(0, 0, 0, 1));
        EXPECT_EQ(pose->m_X[i].s, float4(1, 1, 1, 1));
    }
}

TEST_F(SkeletonTest, GlobalPoseMatchesTheMatrixProductOfTheEngineMathLibrary)
{
    PoseLocalToGlobal(*m_Skeleton, *m_Local, *m_Global);
    std::vector<Matrix4x4f> expected(7);
    for (int i = 0; i < 7; ++i)
    {
        expected[i] = ToMatrix(m_Local->m_X[i]);
        const int32_t parent = m_Skeleton->m_Node[i].m_ParentId;
        if (parent != -1)
        {
            Matrix4x4f product = expected[parent];
            product *= expected[i];
            expected[i] = product;
        }
    }
    for (int i = 0; i < 7; ++i)
    {
        const Matrix4x4f actual = ToMatrix(m_Global->m_X[i]);
        for (int e = 0; e < 16; ++e)
            EXPECT_NEAR(actual[e], expected[i][e], 2e-5f * (1 + std::fabs(expected[i][e])))
                << "node " << i << " element " << e;
    }
}

TEST_F(SkeletonTest, InPlaceConversionAndChainRoundTrip)
{
    PoseLocalToGlobal(*m_Skeleton, *m_Local, *m_Global);
    SkeletonPose* inPlace = BuildSkeletonPose(*m_Skeleton, m_Allocator);
    AssignSkeletonPose(*m_Local, *inPlace);
    PoseLocalToGlobal(*m_Skeleton, *inPlace, *inPlace);
    for (int i = 0; i < 7; ++i)
        ExpectXformNear(inPlace->m_X[i], m_Global->m_X[i], 0.0f);

    // Global back to local from the deepest node of each branch to the root, in place.
    ChainGlobalToLocal(*m_Skeleton, *inPlace, *inPlace, 3, 0);
    ChainGlobalToLocal(*m_Skeleton, *inPlace, *inPlace, 6, 0);
    for (int i : {0, 1, 2, 3, 5, 6})
        ExpectXformNear(inPlace->m_X[i], m_Local->m_X[i], 2e-5f);
    // Node 4 was not on either chain: still global.
    ExpectXformNear(inPlace->m_X[4], m_Global->m_X[4], 0.0f);

    // A stop node that is not an ancestor (5 for node 4) converts the whole chain to the root, whose local
    // is its global.
    SkeletonPose* locals = BuildSkeletonPose(*m_Skeleton, m_Allocator);
    ChainGlobalToLocal(*m_Skeleton, *m_Global, *locals, 4, 5);
    for (int i : {0, 1, 4})
        ExpectXformNear(locals->m_X[i], m_Local->m_X[i], 2e-5f);
    ExpectXformNear(locals->m_X[0], m_Global->m_X[0], 0.0f);
    ExpectXformNear(locals->m_X[2], xform(), 0.0f);
}

TEST_F(SkeletonTest, ChainLocalToGlobalStopsAtTheStopNode)
{
    PoseLocalToGlobal(*m_Skeleton, *m_Local, *m_Global);
    const xform correct3 = m_Global->m_X[3];
    // Spoil the globals of the chain, then recompute node 3 alone from its parent's current global.
    m_Global->m_X[2] = xform();
    m_Global->m_X[3] = xform();
    ChainLocalToGlobal(*m_Skeleton, *m_Local, *m_Global, 3, 3);
    ExpectXformNear(m_Global->m_X[3], Compose(xform(), m_Local->m_X[3]), 0.0f);
    // From 3 up to 2: 2 is recomputed from 1's valid global, then 3.
    ChainLocalToGlobal(*m_Skeleton, *m_Local, *m_Global, 3, 2);
    ExpectXformNear(m_Global->m_X[3], correct3, 2e-5f);
    // A stop node off the chain runs it to the root.
    m_Global->m_X[0] = m_Global->m_X[1] = m_Global->m_X[2] = m_Global->m_X[3] = xform();
    ChainLocalToGlobal(*m_Skeleton, *m_Local, *m_Global, 3, 5);
    ExpectXformNear(m_Global->m_X[3], correct3, 2e-5f);
}

TEST_F(SkeletonTest, RotationChainsTouchRotationsOnly)
{
    PoseLocalToGlobal(*m_Skeleton, *m_Local, *m_Global);
    SkeletonPose* rotations = BuildSkeletonPose(*m_Skeleton, m_Allocator);
    ChainLocalToGlobalRotation(*m_Skeleton, *m_Local, *rotations, 4, 0);
    for (int i : {0, 1, 4})
    {
        ExpectXformNear(xform(float4(), rotations->m_X[i].q, float4(1, 1, 1, 1)),
                        xform(float4(), m_Global->m_X[i].q, float4(1, 1, 1, 1)), 2e-6f);
        EXPECT_EQ(rotations->m_X[i].t, float4(0, 0, 0, 0));
    }
    ChainGlobalToLocalRotation(*m_Skeleton, *rotations, *rotations, 4, 0);
    for (int i : {0, 1, 4})
        ExpectXformNear(xform(float4(), rotations->m_X[i].q, float4(1, 1, 1, 1)),
                        xform(float4(), m_Local->m_X[i].q, float4(1, 1, 1, 1)), 2e-6f);
}

TEST_F(SkeletonTest, ZeroParentScaleGivesLargeFiniteLocals)
{
    xform parent(float4(0, 0, 0, 0), float4(0, 0, 0, 1), float4(0, 1, 1, 1));
    xform global(float4(2, 3, 4, 0), float4(0, 0, 0, 1), float4(5, 1, 1, 1));
    const xform local = Relative(parent, global);
    EXPECT_TRUE(std::isfinite(local.t.x));
    EXPECT_GT(local.t.x, 1e38f);
    EXPECT_TRUE(std::isfinite(local.s.x));
    EXPECT_FLOAT_EQ(local.t.y, 3.0f);
}

TEST_F(SkeletonTest, LookupsAndMaps)
{
    EXPECT_EQ(LookupBoneById(*m_Skeleton, 13), 3);
    EXPECT_EQ(LookupBoneById(*m_Skeleton, 12), 2); // duplicated id: the lower index
    EXPECT_EQ(LookupBoneById(*m_Skeleton, 99), -1);

    // Skeleton b: ids 14, 10, 77.
    Skeleton b;
    Node nodes[3];
    nodes[1].m_ParentId = 0;
    nodes[2].m_ParentId = 0;
    uint32_t ids[3] = {14, 10, 77};
    b.m_Count = 3;
    b.m_Node.Set(nodes);
    b.m_ID.Set(ids);
    int32_t map[7];
    MatchBonesById(map, *m_Skeleton, b);
    const int32_t expected[7] = {1, -1, -1, -1, 0, -1, -1};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(map[i], expected[i]) << i;
    int32_t inverse[3];
    InvertBoneMap(inverse, map, *m_Skeleton, b);
    EXPECT_EQ(inverse[0], 4);
    EXPECT_EQ(inverse[1], 0);
    EXPECT_EQ(inverse[2], -1);
    // Two nodes mapping to one: the later wins. All -1 gives all -1.
    const int32_t twice[7] = {2, -1, 2, -1, -1, -1, -1};
    InvertBoneMap(inverse, twice, *m_Skeleton, b);
    EXPECT_EQ(inverse[2], 2);
    const int32_t none[7] = {-1, -1, -1, -1, -1, -1, -1};
    InvertBoneMap(inverse, none, *m_Skeleton, b);
    EXPECT_EQ(inverse[0], -1);
    EXPECT_EQ(inverse[1], -1);
    EXPECT_EQ(inverse[2], -1);

    // Scatter writes the small pose into the mapped nodes.
    SkeletonPose* small = BuildSkeletonPose(b, m_Allocator);
    small->m_X[0].t = float4(1, 0, 0, 0);
    small->m_X[1].t = float4(2, 0, 0, 0);
    small->m_X[2].t = float4(3, 0, 0, 0);
    const int32_t into[3] = {6, 0, 3};
    ScatterSkeletonPose(*small, *m_Global, 3, into);
    EXPECT_EQ(m_Global->m_X[6].t.x, 1.0f);
    EXPECT_EQ(m_Global->m_X[0].t.x, 2.0f);
    EXPECT_EQ(m_Global->m_X[3].t.x, 3.0f);
    // Assign copies the common prefix only.
    AssignSkeletonPose(*small, *m_Local);
    EXPECT_EQ(m_Local->m_X[2].t.x, 3.0f);
    EXPECT_EQ(m_Local->m_X[3].t.z, 1.0f);
}

TEST_F(SkeletonTest, CheckSkeletonFindsBrokenTrees)
{
    EXPECT_EQ(CheckSkeleton(*m_Skeleton), nullptr);
    m_Skeleton->m_Node[3].m_ParentId = 3;
    EXPECT_STREQ(CheckSkeleton(*m_Skeleton), "a skeleton node's parent does not precede it");
    m_Skeleton->m_Node[3].m_ParentId = 2;
    m_Skeleton->m_Node[3].m_AxesId = 0;
    EXPECT_STREQ(CheckSkeleton(*m_Skeleton), "a skeleton node's axes index is out of range");
    m_Skeleton->m_Node[3].m_AxesId = -1;
    m_Skeleton->m_Node[0].m_ParentId = 1;
    EXPECT_STREQ(CheckSkeleton(*m_Skeleton), "a skeleton's first node is not its root");
}
