// The limb solver on a three-bone chain hanging from the root: goals in reach are reached, goals out of
// reach straighten the limb toward them, weight 0 restores the joints, bone lengths and the end's own
// rotation are kept; and the stretch of nearly straight limbs.
#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Kinetra/LimbIK.h"
#include "Runtime/Kinetra/Skeleton.h"
#include "tests/Runtime/Kinetra/ExpectFloat4.h"

namespace
{
using kinetra::math::float4;
using kinetra::math::xform;
namespace skeleton = kinetra::skeleton;

// Root 0 at (0, 2, 0); top 1 at the root; middle 2 one unit below it, bent 0.6 rad about z; end 3 one unit
// below the middle, turned about x. The middle's axes take Euler angles in radians.
struct LimbRig
{
    skeleton::Node nodes[4];
    uint32_t ids[4] = {0, 1, 2, 3};
    skeleton::Axes axes[1];
    skeleton::Skeleton chain;
    xform local[4];
    xform global[4];
    skeleton::SkeletonPose localPose;
    skeleton::SkeletonPose globalPose;

    LimbRig()
    {
        for (int n = 1; n < 4; ++n)
            nodes[n].m_ParentId = n - 1;
        nodes[2].m_AxesId = 0;
        chain.m_Count = 4;
        chain.m_Node.Set(nodes);
        chain.m_ID.Set(ids);
        chain.m_AxesCount = 1;
        chain.m_AxesArray.Set(axes);
        local[0].t = float4(0, 2, 0, 0);
        local[2].t = float4(0, -1, 0, 0);
        local[2].q = float4(0, 0, std::sin(0.3f), std::cos(0.3f));
        local[3].t = float4(0, -1, 0, 0);
        local[3].q = float4(std::sin(0.2f), 0, 0, std::cos(0.2f));
        localPose.m_Count = globalPose.m_Count = 4;
        localPose.m_X.Set(local);
        globalPose.m_X.Set(global);
        Refresh();
    }
    LimbRig(const LimbRig&) = delete;
    void Refresh() { skeleton::PoseLocalToGlobal(chain, localPose, globalPose); }
    void Solve(const float4& goal, float weight)
    {
        skeleton::SolveLimbIK(chain, 1, 2, 3, goal, localPose, globalPose, weight);
        Refresh();
    }
};

float Distance(const float4& a, const float4& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

TEST(LimbIKTest, ReachesGoalsInReachAndPointsAtGoalsBeyond)
{
    struct Case
    {
        const char* what;
        float4 goal;
    };
    const Case reachable[] = {{"in front", float4(0.5f, 1.0f, 0.9f, 0)},
                              {"to the side", float4(-1.2f, 1.2f, 0.2f, 0)},
                              {"close in", float4(0.3f, 1.5f, 0.0f, 0)}};
    for (const Case& c : reachable)
    {
        LimbRig rig;
        const float4 endRotation = rig.local[3].q;
        rig.Solve(c.goal, 1.0f);
        EXPECT_LT(Distance(rig.global[3].t, c.goal), 1e-4f) << c.what;
        EXPECT_NEAR(Distance(rig.global[2].t, rig.global[1].t), 1.0f, 1e-5f) << c.what;
        EXPECT_NEAR(Distance(rig.global[3].t, rig.global[2].t), 1.0f, 1e-5f) << c.what;
        ExpectFloat4Near(rig.local[3].q, endRotation, 0.0f, c.what);
    }
    // Three units away along a slant: the limb straightens (2 units long) and points at the goal.
    LimbRig far;
    const float4 goal(3.0f * 0.6f, 2.0f - 3.0f * 0.8f, 0.0f, 0.0f);
    far.Solve(goal, 1.0f);
    const float4 top = far.global[1].t;
    EXPECT_NEAR(Distance(far.global[3].t, top), 2.0f, 1e-3f);
    const float4 expectedEnd(top.x + 2.0f * 0.6f, top.y - 2.0f * 0.8f, top.z, 0.0f);
    EXPECT_LT(Distance(far.global[3].t, expectedEnd), 1e-3f);
    // The goal where the end already is: it stays.
    LimbRig still;
    const float4 end = still.global[3].t;
    still.Solve(end, 1.0f);
    EXPECT_LT(Distance(still.global[3].t, end), 1e-4f);
}

TEST(LimbIKTest, WeightZeroKeepsTheJointsAndPartialWeightsMoveTowardTheGoal)
{
    LimbRig rig;
    const float4 top = rig.local[1].q, middle = rig.local[2].q, end = rig.global[3].t;
    const float4 goal(0.8f, 1.0f, 0.6f, 0.0f);
    rig.Solve(goal, 0.0f);
    ExpectFloat4Near(rig.local[1].q, top, 1e-6f, "top kept");
    ExpectFloat4Near(rig.local[2].q, middle, 1e-6f, "middle kept, its correction undone");
    LimbRig half;
    half.Solve(goal, 0.5f);
    const float before = Distance(end, goal), after = Distance(half.global[3].t, goal);
    EXPECT_LT(after, before);
    EXPECT_GT(after, 1e-3f);
}

TEST(LimbIKTest, StretchGrowsTheLowerBonesOnlyNearFullReach)
{
    struct Case
    {
        float distance; // from the top, along the chord of the bent limb
        float factor;   // on the middle's and end's translations, with h = 0.1 and the limb's length 2
    };
    // Ratio r = distance / 2; below 0.9 nothing; from 0.9 the factor 1 + 0.1 x^2 with x = (r - 0.9) / 0.2.
    for (const Case& c : {Case{1.0f, 1.0f}, Case{1.9f, 1.00625f}, Case{2.2f, 1.1f}, Case{4.0f, 1.1f}})
    {
        LimbRig rig;
        const float4 goal(rig.global[1].t.x + c.distance, rig.global[1].t.y, 0.0f, 0.0f);
        skeleton::StretchLimb(rig.chain, 1, 2, 3, goal, 0.1f, rig.localPose, rig.globalPose);
        EXPECT_NEAR(rig.local[2].t.y, -c.factor, 1e-6f) << c.distance;
        EXPECT_NEAR(rig.local[3].t.y, -c.factor, 1e-6f) << c.distance;
    }
}
} // namespace
