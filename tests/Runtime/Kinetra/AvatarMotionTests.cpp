// The avatar's displacement and its skeleton pose from values: the moved avatar xform worked out by hand
// (quarter turns, scales, the human's scale), the pose's nodes from bound values or the default pose.
#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/AvatarMotion.h"
#include "Runtime/Kinetra/EvaluationRecords.h"
#include "Runtime/Kinetra/MotionOutput.h"
#include "Runtime/Kinetra/Skeleton.h"
#include "Runtime/Kinetra/ValueArray.h"
#include "tests/Runtime/Kinetra/ExpectFloat4.h"

using namespace kinetra;
using math::float4;
using math::xform;

namespace avatar_motion_tests
{
// kHalf, the root of one half, is both the sine and the cosine of 45 degrees, so the quaternion
// (0, kHalf, 0, kHalf) is a quarter turn about y. Being rounded, it calls for a tolerance.
constexpr float kEpsilon = 1e-5f;
const float kHalf = std::sqrt(0.5f);

struct Case
{
    const char* what;
    bool human;
    bool rootMotionBone;
    float humanScale;
    xform avatarX, dx;
    xform expected;
};

// The displacement is applied in the avatar's own frame: its translation is scaled and turned by
// the avatar's xform before being added, and the rotations are multiplied.
TEST(AvatarMotionTest, TheAvatarMovesByTheDisplacement)
{
    const xform turnedAndScaled(float4(1, 0, 0, 0), float4(0, kHalf, 0, kHalf), float4(2, 2, 2, 1));
    const xform stepAndTurn(float4(1, 0, 0, 0), float4(0, kHalf, 0, kHalf), float4(1, 1, 1, 1));
    // The human's scale multiplies the step, so at scale 2 the translation (1, 0, 3) becomes (2,
    // 0, 6). The avatar's own scale stays 1.
    const xform stride(float4(1, 0, 3, 0), float4(0, 0, 0, 1), float4(1, 1, 1, 1));
    // The last case has the same inputs as the first but neither a human nor a root-motion bone,
    // so the xform must come back unchanged.
    const Case cases[] = {
        // (1, 0, 0) scaled by 2 and turned a quarter about y is (0, 0, -2); the turns add to a half turn.
        {"root-motion bone", false, true, 1.0f, turnedAndScaled, stepAndTurn,
         xform(float4(1, 0, -2, 0), float4(0, 1, 0, 0), float4(2, 2, 2, 1))},
        {"human of scale 2", true, false, 2.0f, xform(), stride,
         xform(float4(2, 0, 6, 0), float4(0, 0, 0, 1), float4(1, 1, 1, 1))},
        {"neither moves nothing", false, false, 1.0f, turnedAndScaled, stepAndTurn, turnedAndScaled},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        skeleton::Node node;
        uint32_t id = 0;
        skeleton::Skeleton body;
        body.m_Count = 1;
        body.m_Node.Set(&node);
        body.m_ID.Set(&id);
        human::Human human;
        human.m_Skeleton.Set(&body);
        human.m_Scale = c.humanScale;
        // A default avatar has no human and no root-motion bone; the last case depends on that,
        // and the other cases each add one of them.
        AvatarConstant avatar;
        if (c.human)
            avatar.m_Human.Set(&human);
        if (c.rootMotionBone)
            avatar.m_RootMotionBoneIndex = 0;
        MotionOutput motion;
        motion.m_DX = c.dx;
        AvatarOutput output;
        output.m_Motion = &motion;
        AvatarMemory memory;
        // The avatar's xform is both input and result: ApplyAvatarMotion replaces it in place.
        memory.m_AvatarX = c.avatarX;
        ApplyAvatarMotion(avatar, output, memory);
        ExpectFloat4Near(memory.m_AvatarX.t, c.expected.t, kEpsilon, "t");
        // A quaternion and its negative are the same rotation, so the result is first brought to
        // the expected one's sign by their dot product. Only y and w enter it, because the
        // expected rotations here have zero x and z; a case turning about another axis needs the
        // full product.
        const float sign = memory.m_AvatarX.q.w * c.expected.q.w + memory.m_AvatarX.q.y * c.expected.q.y < 0 ? -1.0f : 1.0f;
        const float4 q = memory.m_AvatarX.q;
        ExpectFloat4Near(float4(sign * q.x, sign * q.y, sign * q.z, sign * q.w), c.expected.q, kEpsilon, "q");
        ExpectFloat4Near(memory.m_AvatarX.s, c.expected.s, kEpsilon, "s");
    }
}

TEST(AvatarMotionTest, ThePoseTakesBoundValuesAndTheDefaultPoseElsewhere)
{
    skeleton::Node nodes[3];
    nodes[1].m_ParentId = 0;
    nodes[2].m_ParentId = 1;
    uint32_t ids[3] = {0, 1, 2};
    skeleton::Skeleton skeleton;
    skeleton.m_Count = 3;
    skeleton.m_Node.Set(nodes);
    skeleton.m_ID.Set(ids);
    alignas(16) xform defaults[3];
    // Each node's default position has its own index as x, so a value taken from the wrong node is
    // recognised.
    for (int i = 0; i < 3; ++i)
        defaults[i] = xform(float4(float(i), 0, 0, 0), float4(0, 0, 0, 1), float4(1, 1, 1, 1));
    skeleton::SkeletonPose defaultPose;
    defaultPose.m_Count = 3;
    defaultPose.m_X.Set(defaults);
    // Node 1's position is value 0, node 2's rotation value 0 and its scale value 1.
    const int32_t bindings[9] = {-1, -1, -1, 0, -1, -1, -1, 0, 1};
    alignas(16) float4 positions[1] = {float4(5, 6, 7, 0)};
    alignas(16) float4 rotations[1] = {float4(0, 0, kHalf, kHalf)};
    // No node names the first scale. Node 2 uses the second, so reading the wrong index would give
    // 4 instead of 3.
    alignas(16) float4 scales[2] = {float4(4, 4, 4, 1), float4(3, 3, 3, 1)};
    ValueArray values;
    values.m_PositionCount = 1;
    values.m_PositionValues.Set(positions);
    values.m_QuaternionCount = 1;
    values.m_QuaternionValues.Set(rotations);
    values.m_ScaleCount = 2;
    values.m_ScaleValues.Set(scales);

    alignas(16) xform out[3];
    out[0].t = float4(9, 9, 9, 0); // node 0 is not written from the first node 1 on
    skeleton::SkeletonPose pose;
    pose.m_Count = 3;
    pose.m_X.Set(out);
    // The bindings hold three entries per node, for position, rotation and scale: node 2's
    // rotation is entry 3 * 2 + 1 = 7 and its scale entry 8. An entry of -1 takes that part from
    // the default pose. The null argument means that no node belongs to a human, and the final 1
    // is the first node to write.
    ValuesToSkeletonPose(skeleton, defaultPose, values, bindings, pose, nullptr, 1);
    ExpectFloat4Near(out[0].t, float4(9, 9, 9, 0), 0, "node 0 kept");
    ExpectFloat4Near(out[1].t, float4(5, 6, 7, 0), 0, "node 1 bound position");
    ExpectFloat4Near(out[1].q, float4(0, 0, 0, 1), 0, "node 1 default rotation");
    ExpectFloat4Near(out[2].t, float4(2, 0, 0, 0), 0, "node 2 default position");
    ExpectFloat4Near(out[2].q, rotations[0], 0, "node 2 bound rotation");
    ExpectFloat4Near(out[2].s, float4(3, 3, 3, 1), 0, "node 2 bound scale");

    // A node of the human (reverse index not -1) is left to the retargeting.
    out[2] = xform();
    const int32_t reverse[3] = {-1, -1, 4};
    ValuesToSkeletonPose(skeleton, defaultPose, values, bindings, pose, reverse, 1);
    // The node was reset to scale 1 while its bound scale is 3, so a write to it would show.
    ExpectFloat4Near(out[2].s, float4(1, 1, 1, 1), 0, "human node untouched");

    // The default pose into the values the nodes name.
    SkeletonPoseToValues(skeleton, defaultPose, bindings, values);
    // The values point at the local arrays, so the results are read there directly. This step
    // overwrites the bound rotation that an earlier check compares with, so it has to come last.
    ExpectFloat4Near(positions[0], float4(1, 0, 0, 0), 0, "node 1's default position");
    ExpectFloat4Near(rotations[0], float4(0, 0, 0, 1), 0, "node 2's default rotation");
    ExpectFloat4Near(scales[1], float4(1, 1, 1, 1), 0, "node 2's default scale");
    ExpectFloat4Near(scales[0], float4(4, 4, 4, 1), 0, "unnamed value untouched");
}
} // namespace avatar_motion_tests
