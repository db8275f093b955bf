// Human pose operations.
#include "Runtime/Kinetra/HumanPose.h"

#include <utility>

#include "Runtime/Kinetra/ControllerConstant.h"
#include "Runtime/Kinetra/HumanNames.h"
#include "Runtime/Kinetra/Skeleton.h"

namespace kinetra
{
namespace human
{
namespace
{
using math::float4;
using math::xform;

// Per bone, its muscles in z, y, x order (-1 for none).
const int32_t kMuscleIndexByBone[kHumanBoneCount][3] = {
    {-1, -1, -1}, {18, 19, 20}, {26, 27, 28}, {21, -1, 22}, {29, -1, 30}, {23, 24, -1}, {31, 32, -1}, {0, 1, 2},
    {3, 4, 5},    {6, 7, 8},    {9, 10, 11},  {34, 35, -1}, {43, 44, -1}, {36, 37, 38}, {45, 46, 47}, {39, -1, 40},
    {48, -1, 49}, {41, 42, -1}, {50, 51, -1}, {25, -1, -1}, {33, -1, -1}, {12, 13, -1}, {14, 15, -1}, {16, 17, -1}};

// Indexed by goal, each row as end, top, middle: goal 0 is left foot 5, left upper leg 1, left
// lower leg 3. The end comes first, not last, so the row does not follow the limb's order.
const GoalChain kGoalChains[kLastGoal] = {{5, 1, 3}, {6, 2, 4}, {17, 13, 15}, {18, 14, 16}};

// Bit layout used by the masked functions: 0 the root, 1-52 the body muscles (muscle k is bit k +
// 1), 53-56 the goals, 57 the left hand's fingers, 58 the right hand's. Bit 53 is found in word1
// at 53 % 32 = 21.
bool Bit(const HumanPoseMask& mask, uint32_t n)
{
    const uint32_t word = n < 32 ? mask.word0 : mask.word1;
    return ((word >> (n % 32)) & 1u) != 0;
}

// All 59 bits set: 32 in word0 and 27 in word1. A mask with further bits set in word1 does not
// match and takes the element-by-element path, which gives the same result.
bool IsFullMask(const HumanPoseMask& mask) { return mask.word0 == 0xFFFFFFFFu && mask.word1 == 0x07FFFFFFu; }

// Sums all four lanes, w too, which MixHumanPoses needs for adding up quaternions.
float4 Add3(const float4& a, const float4& b) { return float4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
float4 Scaled(const float4& a, float w) { return float4(a.x * w, a.y * w, a.z * w, a.w * w); }
float Dot(const float4& a, const float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Applies b inside a's frame: b's offset is scaled by a, turned by a, then added to a's position.
// Both arguments are only read and the result is returned by value, so the target of the
// assignment may be a or b.
xform Composed(const xform& a, const xform& b)
{
    xform r;
    const float4 st(a.s.x * b.t.x, a.s.y * b.t.y, a.s.z * b.t.z, 0.0f);
    const float4 moved = skeleton::Rotate(a.q, st);
    r.t = float4(a.t.x + moved.x, a.t.y + moved.y, a.t.z + moved.z, a.t.w);
    // Normalizing on each composition keeps rounding from building up when layers are applied one
    // after another.
    r.q = math::NormalizeQuaternion(math::QuaternionMultiply(a.q, b.q));
    r.s = float4(a.s.x * b.s.x, a.s.y * b.s.y, a.s.z * b.s.z, a.s.w * b.s.w);
    return r;
}

// a relative to b, without dividing by b's scale.
xform Relative(const xform& a, const xform& b)
{
    // The conjugate is the inverse only for a unit quaternion, so b.q must be normalized.
    const float4 inverse = math::QuaternionConjugate(b.q);
    xform r;
    r.t = skeleton::Rotate(inverse, float4(a.t.x - b.t.x, a.t.y - b.t.y, a.t.z - b.t.z, 0.0f));
    // The inverse stands on the left, so the difference belongs on the right: Composed(b, result)
    // gives b.q * inverse(b.q) * a.q = a.q. AccumulateHumanPoseMasked applies its source on that
    // same side.
    r.q = math::NormalizeQuaternion(math::QuaternionMultiply(inverse, a.q));
    r.s = float4(1.0f, 1.0f, 1.0f, 1.0f);
    return r;
}

void CopyFingers(HumanPose& destination, const HumanPose& source)
{
    CopyFingerMuscles(source.m_LeftHandPose, destination.m_LeftHandPose);
    CopyFingerMuscles(source.m_RightHandPose, destination.m_RightHandPose);
}

// Calls f(destination, source) for matching finger muscles of both hands. The destination comes by
// reference, so f decides whether to overwrite or add.
template <class F>
void ForFingers(HumanPose& destination, const HumanPose& source, F f)
{
    for (int i = 0; i < kHandDoFCount; ++i)
    {
        f(destination.m_LeftHandPose.m_DoFArray[i], source.m_LeftHandPose.m_DoFArray[i]);
        f(destination.m_RightHandPose.m_DoFArray[i], source.m_RightHandPose.m_DoFArray[i]);
    }
}
} // namespace

// 12 is where the body bones start in the name table, so bone 0 reads entry 12, "Hips", and bone
// 23 reads entry 35, "Jaw".
const char* HumanBoneNameAt(uint32_t bone) { return HumanNameTable()[12 + bone]; }

int32_t MuscleIndexOfBoneAxis(uint32_t bone, uint32_t axis)
{
    if (bone >= uint32_t(kHumanBoneCount) || axis > 2)
        return -1;
    // The rows are stored z, y, x, so the axis is reversed. For bone 3, axis 0 reads column 2,
    // muscle 22 (the twist), axis 2 reads column 0, muscle 21 (the stretch), and axis 1 has none
    // and gives -1.
    return kMuscleIndexByBone[bone][2 - axis];
}

GoalChain GoalChainOf(uint32_t goal) { return kGoalChains[goal]; }

void ResetHumanPose(HumanPose& pose)
{
    pose.m_RootX = xform();
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_X = xform();
    for (float& m : pose.m_DoFArray)
        m = 0.0f;
    for (int i = 0; i < kHandDoFCount; ++i)
        pose.m_LeftHandPose.m_DoFArray[i] = pose.m_RightHandPose.m_DoFArray[i] = 0.0f;
}

// With musclesOnly the destination keeps its own root and goals. HumanPoseToSkeletonPose relies on
// this to load a second pose's muscles after it has placed them.
void CopyHumanPose(HumanPose& destination, const HumanPose& source, bool musclesOnly)
{
    if (!musclesOnly)
    {
        destination.m_RootX = source.m_RootX;
        for (int g = 0; g < kLastGoal; ++g)
            destination.m_GoalArray[g].m_X = source.m_GoalArray[g].m_X;
    }
    for (int k = 0; k < kHumanDoFCount; ++k)
        destination.m_DoFArray[k] = source.m_DoFArray[k];
    CopyFingers(destination, source);
}

void CopyHumanPoseMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask)
{
    if (IsFullMask(mask))
    {
        CopyHumanPose(destination, source, false);
        return;
    }
    // Unselected elements are reset, not kept, unlike LerpHumanPoseMasked, which leaves them as
    // they were. Each element is read before it is written, so destination and source may be the
    // same pose.
    for (int k = 0; k < kHumanDoFCount; ++k)
        destination.m_DoFArray[k] = Bit(mask, uint32_t(k) + 1) ? source.m_DoFArray[k] : 0.0f;
    const bool left = Bit(mask, 57), right = Bit(mask, 58);
    for (int i = 0; i < kHandDoFCount; ++i)
    {
        destination.m_LeftHandPose.m_DoFArray[i] = left ? source.m_LeftHandPose.m_DoFArray[i] : 0.0f;
        destination.m_RightHandPose.m_DoFArray[i] = right ? source.m_RightHandPose.m_DoFArray[i] : 0.0f;
    }
    for (int g = 0; g < kLastGoal; ++g)
        destination.m_GoalArray[g].m_X = Bit(mask, 53 + uint32_t(g)) ? source.m_GoalArray[g].m_X : xform();
    destination.m_RootX = Bit(mask, 0) ? source.m_RootX : xform();
}

// Transforms compose, while muscles simply add, with no clamp to any range. The destination may be
// a or b.
void ComposeHumanPoses(HumanPose& destination, const HumanPose& a, const HumanPose& b)
{
    for (int g = 0; g < kLastGoal; ++g)
        destination.m_GoalArray[g].m_X = Composed(a.m_GoalArray[g].m_X, b.m_GoalArray[g].m_X);
    for (int k = 0; k < kHumanDoFCount; ++k)
        destination.m_DoFArray[k] = a.m_DoFArray[k] + b.m_DoFArray[k];
    for (int i = 0; i < kHandDoFCount; ++i)
    {
        destination.m_LeftHandPose.m_DoFArray[i] = a.m_LeftHandPose.m_DoFArray[i] + b.m_LeftHandPose.m_DoFArray[i];
        destination.m_RightHandPose.m_DoFArray[i] = a.m_RightHandPose.m_DoFArray[i] + b.m_RightHandPose.m_DoFArray[i];
    }
    destination.m_RootX = Composed(a.m_RootX, b.m_RootX);
}

// Muscles subtract, so adding the result to b restores a's values: a 0.5 and b 0.2 give 0.3.
void DiffHumanPoses(HumanPose& destination, const HumanPose& a, const HumanPose& b)
{
    for (int g = 0; g < kLastGoal; ++g)
        destination.m_GoalArray[g].m_X = Relative(a.m_GoalArray[g].m_X, b.m_GoalArray[g].m_X);
    destination.m_RootX = Relative(a.m_RootX, b.m_RootX);
    for (int k = 0; k < kHumanDoFCount; ++k)
        destination.m_DoFArray[k] = a.m_DoFArray[k] - b.m_DoFArray[k];
    for (int i = 0; i < kHandDoFCount; ++i)
    {
        destination.m_LeftHandPose.m_DoFArray[i] = a.m_LeftHandPose.m_DoFArray[i] - b.m_LeftHandPose.m_DoFArray[i];
        destination.m_RightHandPose.m_DoFArray[i] = a.m_RightHandPose.m_DoFArray[i] - b.m_RightHandPose.m_DoFArray[i];
    }
}

void ScaleHumanPose(HumanPose& destination, const HumanPose& source, float weight)
{
    const float4 w(weight, weight, weight, weight);
    for (int g = 0; g < kLastGoal; ++g)
        destination.m_GoalArray[g].m_X = math::xformWeight(source.m_GoalArray[g].m_X, w);
    destination.m_RootX = math::xformWeight(source.m_RootX, w);
    for (int k = 0; k < kHumanDoFCount; ++k)
        destination.m_DoFArray[k] = source.m_DoFArray[k] * weight;
    ForFingers(destination, source, [weight](float& d, float s) { d = s * weight; });
}

// Reflects the pose across the plane x = 0. Muscles on the body's midline keep their slot and may
// change sign, while paired limbs exchange slots and keep their sign.
void MirrorHumanPose(HumanPose& pose)
{
    // The body and head groups: Left-Right, Tilt, Turn, Twist and In-Out muscles change sign.
    static const float kBodySigns[6] = {1, -1, -1, 1, -1, -1};
    // Covers muscles 6-17: neck, head, both eyes and jaw, in table order. The nod, down-up and
    // close muscles keep their sign.
    static const float kHeadSigns[12] = {1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};
    for (int k = 0; k < 6; ++k)
        pose.m_DoFArray[k] *= kBodySigns[k];
    for (int k = 0; k < 12; ++k)
        pose.m_DoFArray[6 + k] *= kHeadSigns[k];
    // Nine arm muscles, shoulder to hand: left 34-42 with right 43-51.
    for (int k = 0; k < 9; ++k)
        std::swap(pose.m_DoFArray[34 + k], pose.m_DoFArray[43 + k]);
    // Eight leg muscles, upper leg to toes: left 18-25 with right 26-33.
    for (int k = 0; k < 8; ++k)
        std::swap(pose.m_DoFArray[18 + k], pose.m_DoFArray[26 + k]);
    // Goals change sides first; the loop below then reflects each one in its new slot.
    std::swap(pose.m_GoalArray[0].m_X, pose.m_GoalArray[1].m_X);
    std::swap(pose.m_GoalArray[2].m_X, pose.m_GoalArray[3].m_X);
    for (int g = 0; g < kLastGoal; ++g)
    {
        xform& x = pose.m_GoalArray[g].m_X;
        x.t.x = -x.t.x;
        // Reflecting in x reverses turns about y and z and leaves turns about x alone, hence the
        // signs of q.y and q.z.
        x.q.y = -x.q.y;
        x.q.z = -x.q.z;
        // A half turn about the goal's own y (feet) or z (hands).
        const float4 half = g < 2 ? float4(0.0f, 1.0f, 0.0f, 0.0f) : float4(0.0f, 0.0f, 1.0f, 0.0f);
        // Multiplying on the right turns the goal about its own axis rather than the body's.
        // Mirroring twice brings the rotation back, because the reflected half turn of the first
        // pass cancels the half turn of the second.
        x.q = math::NormalizeQuaternion(math::QuaternionMultiply(x.q, half));
    }
    pose.m_RootX.t.x = -pose.m_RootX.t.x;
    pose.m_RootX.q.y = -pose.m_RootX.q.y;
    pose.m_RootX.q.z = -pose.m_RootX.q.z;
    for (int i = 0; i < kHandDoFCount; ++i)
        std::swap(pose.m_LeftHandPose.m_DoFArray[i], pose.m_RightHandPose.m_DoFArray[i]);
}

void MixHumanPoses(HumanPose& destination, const HumanPose* const* sources, const float* weights, uint32_t count)
{
    const float4 zero(0.0f, 0.0f, 0.0f, 0.0f);
    // Rotations start at zero, not identity, because they are sums until the end. This wipes the
    // destination before any source is read, which is why it must not be one of them.
    auto clear = [&zero](xform& x) { x.t = x.q = x.s = zero; };
    clear(destination.m_RootX);
    for (HumanGoal& goal : destination.m_GoalArray)
        clear(goal.m_X);
    for (float& m : destination.m_DoFArray)
        m = 0.0f;
    for (int i = 0; i < kHandDoFCount; ++i)
        destination.m_LeftHandPose.m_DoFArray[i] = destination.m_RightHandPose.m_DoFArray[i] = 0.0f;
    float sum = 0.0f;
    auto accumulate = [](xform& d, const xform& s, float w) {
        d.t = Add3(d.t, Scaled(s.t, w));
        // q and -q are the same rotation, so a source facing away from the running sum is added
        // negated; otherwise the two would cancel. For the first source the dot product is 0 and
        // its sign is kept.
        const float signedW = Dot(d.q, s.q) < 0.0f ? -w : w;
        d.q = Add3(d.q, Scaled(s.q, signedW));
        d.s = Add3(d.s, Scaled(s.s, w));
    };
    for (uint32_t i = 0; i < count; ++i)
    {
        const HumanPose& source = *sources[i];
        const float w = weights[i];
        for (int k = 0; k < kHumanDoFCount; ++k)
            destination.m_DoFArray[k] += w * source.m_DoFArray[k];
        ForFingers(destination, source, [w](float& d, float s) { d += w * s; });
        for (int g = 0; g < kLastGoal; ++g)
            accumulate(destination.m_GoalArray[g].m_X, source.m_GoalArray[g].m_X, w);
        accumulate(destination.m_RootX, source.m_RootX, w);
        // The sum is used only for the rotations. Muscles and positions are not divided by it: one
        // source with weight 0.5 and a muscle at 1 gives 0.5.
        sum += w;
    }
    // Weight missing from 1 goes to the identity rotation: weights 0.25 and 0.25 leave r = 0.5,
    // added to w. At a sum of 1 or more nothing is added, and with no sources r is 1 and the
    // rotations become identity.
    float r = 1.0f - sum;
    r = r < 0.0f ? 0.0f : (r > 1.0f ? 1.0f : r);
    for (HumanGoal& goal : destination.m_GoalArray)
        goal.m_X.q = math::NormalizeQuaternion(Add3(goal.m_X.q, float4(0.0f, 0.0f, 0.0f, r)));
    destination.m_RootX.q = math::NormalizeQuaternion(Add3(destination.m_RootX.q, float4(0.0f, 0.0f, 0.0f, r)));
}

void LerpHumanPoseMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask, float weight)
{
    // Written as a negated comparison so that a NaN weight also leaves the destination untouched.
    if (!(weight > 0.0f))
        return;
    // From 1 up the source is copied exactly, so a weight above 1 never extrapolates. Below 1, a
    // destination of 0.2 and a source of 0.6 at weight 0.25 give 0.15 + 0.15 = 0.3.
    const bool full = weight >= 1.0f;
    auto lerp = [full, weight](float& d, float s) { d = full ? s : (1.0f - weight) * d + weight * s; };
    for (int k = 0; k < kHumanDoFCount; ++k)
        if (Bit(mask, uint32_t(k) + 1))
            lerp(destination.m_DoFArray[k], source.m_DoFArray[k]);
    for (int i = 0; i < kHandDoFCount; ++i)
    {
        if (Bit(mask, 57))
            lerp(destination.m_LeftHandPose.m_DoFArray[i], source.m_LeftHandPose.m_DoFArray[i]);
        if (Bit(mask, 58))
            lerp(destination.m_RightHandPose.m_DoFArray[i], source.m_RightHandPose.m_DoFArray[i]);
    }
    const float4 w(weight, weight, weight, weight);
    for (int g = 0; g < kLastGoal; ++g)
        if (Bit(mask, 53 + uint32_t(g)))
            destination.m_GoalArray[g].m_X = full ? source.m_GoalArray[g].m_X
                                                  : math::xformBlend(destination.m_GoalArray[g].m_X,
                                                                     source.m_GoalArray[g].m_X, w);
    if (Bit(mask, 0))
        destination.m_RootX = full ? source.m_RootX : math::xformBlend(destination.m_RootX, source.m_RootX, w);
}

void AccumulateHumanPoseMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask,
                               float weight)
{
    // Zero, negative and NaN weights do nothing. There is no upper limit: weight 2 adds the
    // muscles twice.
    if (!(weight > 0.0f))
        return;
    for (int k = 0; k < kHumanDoFCount; ++k)
        if (Bit(mask, uint32_t(k) + 1))
            destination.m_DoFArray[k] += source.m_DoFArray[k] * weight;
    for (int i = 0; i < kHandDoFCount; ++i)
    {
        if (Bit(mask, 57))
            destination.m_LeftHandPose.m_DoFArray[i] += source.m_LeftHandPose.m_DoFArray[i] * weight;
        if (Bit(mask, 58))
            destination.m_RightHandPose.m_DoFArray[i] += source.m_RightHandPose.m_DoFArray[i] * weight;
    }
    const float4 w(weight, weight, weight, weight);
    for (int g = 0; g < kLastGoal; ++g)
        if (Bit(mask, 53 + uint32_t(g)))
            destination.m_GoalArray[g].m_X =
                Composed(destination.m_GoalArray[g].m_X, math::xformWeight(source.m_GoalArray[g].m_X, w));
    // The weighted source goes on the right, so its offset is measured in the frame the
    // destination already has. Layers therefore depend on the order in which they are applied.
    if (Bit(mask, 0))
        destination.m_RootX = Composed(destination.m_RootX, math::xformWeight(source.m_RootX, w));
}

} // namespace human
} // namespace kinetra
