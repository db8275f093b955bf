// The plain transforms' position-and-rotation writes: each rotation of unit length by the same operations
// whether it is normalised alone or four at a time, the identity where a value has no finite length, the
// skipped and the missing targets left alone.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Animator/SceneBindings.h"
#include "Runtime/Kinetra/ValueArray.h"
#include "tests/Runtime/Animator/AnimatorSceneFixture.h"

namespace
{
using kinetra::math::float4;

uint32_t WrittenBits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// The written rotation worked out here one step at a time: the squares summed x, y, z, w in that order,
// the square root, each component divided by it; the identity without a finite positive length.
Quaternionf ExpectedRotation(const float4& v)
{
    float sum = v.x * v.x;
    sum = sum + v.y * v.y;
    sum = sum + v.z * v.z;
    sum = sum + v.w * v.w;
    const float length = std::sqrt(sum);
    if (!(length > 0.0f && std::isfinite(length)))
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    return Quaternionf(v.x / length, v.y / length, v.z / length, v.w / length);
}

class TransformChannelWriteTest : public animator_scene::AnimatorSceneTest
{
protected:
    // `count` bones under the root, each with a pair reading position i and rotation `rotationOf(i)`.
    void Bind(size_t count)
    {
        for (size_t i = 0; i < count; ++i)
        {
            Transform* t = &AddChild(("bone" + std::to_string(i)).c_str(), *root).GetTransform();
            t->SetLocalPosition(Vector3f(-1.0f, -2.0f, -3.0f));
            t->SetLocalRotation(Quaternionf(0.0f, 0.0f, 0.0f, 1.0f));
            bones.push_back(t);
            set.pairs.push_back({t, uint32_t(i), uint32_t(count - 1 - i)}); // rotations read in reverse
        }
        positions.resize(count);
        rotations.resize(count);
        for (size_t i = 0; i < count; ++i)
            positions[i] = float4(float(i), 0.5f * float(i), -float(i), 0.0f);
        values.m_PositionCount = uint32_t(count);
        values.m_PositionValues.Set(positions.data());
        values.m_QuaternionCount = uint32_t(count);
        values.m_QuaternionValues.Set(rotations.data());
    }
    void ExpectWritten(size_t i)
    {
        SCOPED_TRACE("bone " + std::to_string(i));
        const Quaternionf want = ExpectedRotation(rotations[bones.size() - 1 - i]);
        const Quaternionf& got = bones[i]->GetLocalRotation();
        EXPECT_EQ(WrittenBits(got.x), WrittenBits(want.x));
        EXPECT_EQ(WrittenBits(got.y), WrittenBits(want.y));
        EXPECT_EQ(WrittenBits(got.z), WrittenBits(want.z));
        EXPECT_EQ(WrittenBits(got.w), WrittenBits(want.w));
        const Vector3f& p = bones[i]->GetLocalPosition();
        EXPECT_EQ(p.x, positions[i].x);
        EXPECT_EQ(p.y, positions[i].y);
        EXPECT_EQ(p.z, positions[i].z);
    }
    void ExpectUntouched(size_t i)
    {
        SCOPED_TRACE("bone " + std::to_string(i));
        EXPECT_EQ(bones[i]->GetLocalPosition().x, -1.0f);
        EXPECT_EQ(bones[i]->GetLocalRotation().w, 1.0f);
        EXPECT_EQ(bones[i]->GetLocalRotation().x, 0.0f);
    }

    SceneBindingSet set;
    kinetra::ValueArray values;
    std::vector<float4> positions, rotations;
    std::vector<Transform*> bones;
};

TEST_F(TransformChannelWriteTest, RotationsAreNormalisedBitForBitInGroupsAndInTheRest)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Values without a finite positive length: zero, a NaN, an infinite component, squares that overflow,
    // squares that underflow to zero.
    const std::vector<float4> special = {
        float4(0.0f, 0.0f, 0.0f, 0.0f),       float4(nan, 0.0f, 0.0f, 1.0f),  float4(0.0f, inf, 0.0f, 1.0f),
        float4(1e20f, 1e20f, 0.0f, 0.0f),     float4(1e-30f, 1e-30f, 0.0f, 1e-30f),
    };
    // Rotation k goes to bone n - 1 - k, so rotations 2 to 0 go to the three bones past the groups of four:
    // an ordinary value, a special one, an ordinary one. Then a group of ordinary values of far apart
    // scales, a group per special value (at lane k % 4 of its group), and a run of scattered values (where
    // another order of the sums or a product by the reciprocal would round differently in some lanes).
    std::vector<float4> table;
    uint32_t seed = 12345u;
    const auto scattered = [&seed]
    {
        seed = seed * 1664525u + 1013904223u;
        return float(int32_t(seed >> 8) - (1 << 23)) / float(1 << 21);
    };
    const auto ordinary = [&scattered]
    {
        const float x = scattered(), y = scattered(), z = scattered(), w = scattered();
        return float4(x, y, z, w);
    };
    table.push_back(ordinary());
    table.push_back(special[1]);
    table.push_back(ordinary());
    table.push_back(float4(3.0f, -4.0f, 12.0f, 84.0f));
    table.push_back(float4(1e-3f, 2e-3f, -7e-4f, 1e-3f));
    table.push_back(float4(-0.5f, 0.5f, 0.5f, -0.5f));
    table.push_back(float4(1e15f, -3e14f, 2e15f, 1e14f));
    for (size_t s = 0; s < special.size(); ++s)
        for (size_t lane = 0; lane < 4; ++lane)
            table.push_back(lane == s % 4 ? special[s] : ordinary());
    for (int k = 0; k < 160; ++k)
        table.push_back(ordinary());
    Bind(table.size());
    rotations = table;
    values.m_QuaternionValues.Set(rotations.data());
    WriteTransformChannels(set, values, nullptr);
    size_t identities = 0;
    for (size_t i = 0; i < bones.size(); ++i)
    {
        ExpectWritten(i);
        identities += bones[i]->GetLocalRotation().w == 1.0f ? 1 : 0;
    }
    // The special values alone became the identity.
    EXPECT_EQ(identities, special.size() + 1);
}

TEST_F(TransformChannelWriteTest, TheSkippedAndTheMissingTargetsAreLeftInAGroupAsAlone)
{
    Bind(9);
    for (size_t k = 0; k < rotations.size(); ++k)
        rotations[k] = float4(0.25f * float(k), 1.0f, -0.5f, 2.0f - 0.1f * float(k));
    const Transform* skip = bones[1];
    set.pairs[6].target = nullptr; // a destroyed target's record
    set.pairs[8].target = bones[8];
    const Transform* skipAlone = bones[8];
    WriteTransformChannels(set, values, skip);
    for (size_t i : {0u, 2u, 3u, 4u, 5u, 7u, 8u})
        ExpectWritten(i);
    ExpectUntouched(1);
    ExpectUntouched(6);
    // The last pair lies past the groups of four and is skipped as well when it is the skipped one.
    bones[8]->SetLocalPosition(Vector3f(-1.0f, -2.0f, -3.0f));
    bones[8]->SetLocalRotation(Quaternionf(0.0f, 0.0f, 0.0f, 1.0f));
    WriteTransformChannels(set, values, skipAlone);
    ExpectUntouched(8);
    ExpectWritten(1);
}
} // namespace
