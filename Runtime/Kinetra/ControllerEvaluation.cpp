// State machine, layer sampling and layer blending evaluation.
//
// Rules kept: layer 0 in an interrupted transition copies the snapshot into the output, where the blend reads slot
// 0; a later layer whose states sample no leaf blends no motion and no human pose (its records still hold the
// previous layer's, which an additive layer would add twice); state machine memories hold their weights through an
// offset pointer, so the whole memory copies into one relocatable block.
#include "Runtime/Kinetra/ControllerEvaluation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "Runtime/Kinetra/AnimationSet.h"
#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/AvatarMotion.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/ControllerConstant.h"
#include "Runtime/Kinetra/EvaluationRecords.h"
#include "Runtime/Kinetra/GenericClipMotion.h"
#include "Runtime/Kinetra/HumanClipEvaluation.h"
#include "Runtime/Kinetra/HumanPose.h"
#include "Runtime/Kinetra/MotionOutput.h"
#include "Runtime/Kinetra/MuscleClip.h"
#include "Runtime/Kinetra/Skeleton.h"
#include "Runtime/Kinetra/StateMachine.h"
#include "Runtime/Kinetra/ValueArray.h"

namespace kinetra
{

using math::float4;
using math::xform;

namespace
{
// What one evaluation needs to know of the avatar.
struct AvatarFlags
{
    bool human;
    bool rootMotion;
    bool Motion() const { return human || rootMotion; }
};

AvatarFlags FlagsOf(const EvaluationConstants& constants)
{
    const AvatarConstant* avatar = constants.m_Avatar;
    return {avatar != nullptr && IsHuman(avatar), avatar != nullptr && HasRootMotionBone(*avatar)};
}

// One root-motion node's local xform from the values where the node binding table binds it, else from the
// avatar's skeleton pose; and back.
xform RootMotionNodeFromValues(const EvaluationConstants& constants, const ValueArray& values, int32_t avatarNode)
{
    const AvatarConstant& avatar = *constants.m_Avatar;
    xform x;
    if (avatarNode < 0)
        return x;
    if (!avatar.m_AvatarSkeletonPose.IsNull() && uint32_t(avatarNode) < avatar.m_AvatarSkeletonPose->m_Count)
        x = avatar.m_AvatarSkeletonPose->m_X[uint32_t(avatarNode)];
    return constants.m_NodeBindings != nullptr ? NodeFromValues(values, constants.m_NodeBindings + 3 * avatarNode, x) : x;
}

void RootMotionNodeToValues(const EvaluationConstants& constants, ValueArray& values, int32_t avatarNode, const xform& x)
{
    if (avatarNode >= 0 && constants.m_NodeBindings != nullptr)
        NodeToValues(values, constants.m_NodeBindings + 3 * avatarNode, x);
}

// x followed by the local xform l: t = x.t + x.q (x.s l.t), q = x.q l.q, s = x.s l.s.
xform Followed(const xform& x, const xform& l)
{
    xform out;
    out.t = x.t + skeleton::Rotate(x.q, x.s * l.t);
    out.q = math::NormalizeQuaternion(math::QuaternionMultiply(x.q, l.q));
    out.s = x.s * l.s;
    return out;
}

// The rotation vector of q: 2 atan of each of x, y, z over w (a w of 0 taken as 1e-6).
float4 AngleVector(const float4& q)
{
    const float w = q.w == 0.0f ? 1e-6f : q.w;
    return float4(2.0f * std::atan(q.x / w), 2.0f * std::atan(q.y / w), 2.0f * std::atan(q.z / w), 0.0f);
}

float Length3(const float4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// v in the frame of x: the inverse rotation, divided by the scale (a zero scale component gives 0).
float4 IntoFrame(const xform& x, const float4& v)
{
    const float4 r = skeleton::Rotate(math::QuaternionConjugate(x.q), v);
    auto over = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return float4(over(r.x, x.s.x), over(r.y, x.s.y), over(r.z, x.s.z), 0.0f);
}

// Raises the workspace's foot speeds by one slot's feet: where its displacement puts each foot goal against
// the previous foot, over the time step.
void RaiseLimbSpeeds(const MotionOutput& motion, const human::HumanPose& pose, float dt, AvatarWorkspace& workspace)
{
    struct Foot
    {
        const xform& previous;
        const human::HumanGoal& goal;
        float& speedT;
        float& speedQ;
    };
    const Foot feet[2] = {{motion.m_PrevLeftFootX, pose.m_GoalArray[0], workspace.m_LeftFootSpeedT,
                           workspace.m_LeftFootSpeedQ},
                          {motion.m_PrevRightFootX, pose.m_GoalArray[1],
                           workspace.m_RightFootSpeedT, workspace.m_RightFootSpeedQ}};
    const xform& dx = motion.m_DX;
    for (const Foot& foot : feet)
    {
        const float4 moved = dx.t + skeleton::Rotate(dx.q, dx.s * foot.goal.m_X.t);
        const float4 d = IntoFrame(foot.previous, moved - foot.previous.t);
        foot.speedT = std::max(foot.speedT, Length3(d) / dt);
        const float4 q = math::NormalizeQuaternion(math::QuaternionMultiply(
            math::QuaternionConjugate(foot.previous.q),
            math::NormalizeQuaternion(math::QuaternionMultiply(dx.q, foot.goal.m_X.q))));
        foot.speedQ = std::max(foot.speedQ, Length3(AngleVector(q)) / dt);
    }
}

bool HasLeaves(const StateOutput& state, uint32_t motionSet)
{
    return state.m_LeafLists != nullptr && state.m_LeafLists[motionSet].m_Count != 0;
}

void SampleStateLeaves(const EvaluationConstants& constants, const AvatarInput& input, uint32_t layerIndex, bool additive,
                       const StateOutput& state, uint32_t motionSet, uint32_t& slotCount, AvatarOutput* output,
                       AvatarWorkspace& workspace, float stateWeight, AnimationSetMemory& setMemory,
                       bool& layerMaskSet)
{
    if (!HasLeaves(state, motionSet))
        return;
    const AnimationSet& set = *constants.m_AnimationSet;
    ControllerWorkspace& cw = *workspace.m_ControllerWorkspace;
    BlendingSlots& slots = *cw.m_BlendingSlots;
    const AvatarFlags flags = FlagsOf(constants);
    const StateLeafList& leaves = state.m_LeafLists[motionSet];
    for (uint32_t j = 0; j < leaves.m_Count && slotCount < slots.m_Count; ++j)
    {
        const uint32_t clipIndex = leaves.m_ClipIndex[j];
        if (clipIndex >= set.m_ClipCount || set.m_ClipArray[clipIndex].m_Clip == nullptr ||
            setMemory.m_ClipMemories[clipIndex] == nullptr)
            continue;
        const AnimationSetClip& record = set.m_ClipArray[clipIndex];
        const animation::ClipMuscleConstant& clip = *record.m_Clip;
        ClipMemory& clipMemory = *setMemory.m_ClipMemories[clipIndex];
        const uint32_t c = slotCount;
        ValueArray& target = output != nullptr && c == 0 ? *output->m_Values : *slots.m_Values[c];

        ClipInput clipInput;
        clipInput.m_NormalizedTime = state.m_NormalizedTime;
        clipInput.m_PreviousNormalizedTime = state.m_PreviousNormalizedTime;
        clipInput.m_TargetIndex = 0;
        clipInput.m_TargetNormalizedTime = 1.0f;
        clipInput.m_Reverse = leaves.m_Reverse[j];
        clipInput.m_Mirror = leaves.m_Mirror[j];
        clipInput.m_CycleOffset = leaves.m_CycleOffset[j];
        if (flags.Motion())
        {
            if (flags.human)
                CapturePreviousRootAndFeet(clip, clipInput, *slots.m_Motions[c], clipMemory);
            else
                EvaluateGenericClipMotion(clip, clipInput, *slots.m_Motions[c], clipMemory);
        }

        float normalized = 0.0f;
        const float time = ComputeClipTime(clip.m_LoopTime, leaves.m_Reverse[j], &normalized, nullptr,
                                           state.m_NormalizedTime, clip.m_StartTime, clip.m_StopTime,
                                           clip.m_CycleOffset + leaves.m_CycleOffset[j]);
        if (const animation::Clip* curves = clip.m_Clip.Get())
            EvaluateClip(*curves, time, clipMemory, setMemory.m_ClipOutput->m_Values);
        ApplyClipValues(*constants.m_DefaultValues, setMemory.m_ClipOutput->m_Values, record,
                        set.m_IntegerValueStride, target, *cw.m_ClipMask);
        // The layer's mask is the union of its leaves' masks: the first leaf's mask, then the others added.
        if (layerMaskSet)
            UniteValueMask(*cw.m_LayerMask, *cw.m_ClipMask);
        else
            AssignValueMask(*cw.m_LayerMask, *cw.m_ClipMask);
        layerMaskSet = true;
        const bool closesLoop = clip.m_LoopTime && clip.m_LoopBlend;
        if (additive || closesLoop)
            ReadClipDeltaValues(clip, record, *cw.m_ClipMask, *cw.m_StartValues, *cw.m_StopValues);
        if (flags.human)
        {
            ClipInput humanInput = clipInput;
            const int32_t target = input.m_TargetIndex;
            humanInput.m_TargetIndex = target < 1 ? 0 : (target > 4 ? 5 : target);
            humanInput.m_TargetNormalizedTime = input.m_TargetNormalizedTime;
            human::HumanPose& pose = *slots.m_HumanPoses[c];
            EvaluateHumanClip(clip, humanInput, setMemory.m_ClipOutput->m_Values, *slots.m_Motions[c], pose, clipMemory);
            if (additive)
            {
                human::HumanPose& start = *workspace.m_HumanPose;
                HumanPoseFromClipStartValues(clip, clip.m_ValueArrayDelta.Get(), start);
                if (clip.m_Mirror)
                    human::MirrorHumanPose(start);
                pose.m_RootX = Followed(slots.m_Motions[c]->m_MotionX, pose.m_RootX);
                human::DiffHumanPoses(pose, pose, start);
                for (human::HumanGoal& goal : pose.m_GoalArray)
                    goal.m_X = xform();
                ResetMotionOutput(*slots.m_Motions[c]);
            }
        }
        else if (flags.rootMotion)
        {
            if (additive)
                ResetMotionOutput(*slots.m_Motions[c]);
            else
                EvaluateRootMotionBones(constants, *slots.m_Motions[c], *cw.m_StartValues, *cw.m_StopValues, target,
                                        workspace);
        }

        if (flags.Motion())
        {
            const int32_t gravity = set.m_GravityWeightIndex;
            const bool marked = gravity >= 0 && uint32_t(gravity) < cw.m_ClipMask->m_FloatCount &&
                                cw.m_ClipMask->m_FloatValues[gravity];
            slots.m_Motions[c]->m_GravityWeight =
                marked ? target.m_FloatValues[gravity] : (clip.m_LoopBlendPositionY ? 1.0f : 0.0f);
        }
        if (additive)
            MakeValueDelta(*cw.m_StartValues, target, *cw.m_ClipMask);
        if (closesLoop)
            ApplyValueDelta(*cw.m_StartValues, *cw.m_StopValues, target, *cw.m_ClipMask, normalized);

        slots.m_Weights[c] = leaves.m_Weight[j] * stateWeight;
        if (cw.m_ClipInfoCount < cw.m_ClipInfoCapacity)
        {
            ClipInfo& info = cw.m_ClipInfos[cw.m_ClipInfoCount++];
            info.m_ClipId = uint32_t(record.m_ClipId);
            info.m_LayerIndex = int32_t(layerIndex);
            info.m_Weight = slots.m_Weights[c];
            // The events' interval runs between the two times of one mapping: the previous time takes the
            // leaf's (and its state's) cycle offset as the current time does.
            info.m_PreviousTime =
                ComputeClipTime(clip.m_LoopTime, leaves.m_Reverse[j], nullptr, nullptr, state.m_PreviousNormalizedTime,
                                clip.m_StartTime, clip.m_StopTime, clip.m_CycleOffset + leaves.m_CycleOffset[j]);
            info.m_Time = time;
            info.m_Reverse = leaves.m_Reverse[j];
        }
        ++slotCount;
    }
}

// Blends the slots into the layer values; true when layer 0's single leaf of weight 1 already sits in the
// output.
bool BlendStateValues(const ValueArray& defaults, const ValueMask& layerMask, BlendingSlots& slots, uint32_t n,
                      ValueArray& layerValues, BlendingState* snapshot, AvatarOutput* output, bool additive)
{
    bool done = false;
    if (n == 0)
        AssignValueArrayMasked(defaults, layerValues, layerMask);
    else if (n == 1 && std::fabs(slots.m_Weights[0] - 1.0f) < 1e-6f)
    {
        if (output != nullptr)
            done = true;
        else
            AssignValueArrayMasked(*slots.m_Values[0], layerValues, layerMask);
    }
    else
    {
        ValueArray* const first = slots.m_Values[0];
        if (output != nullptr)
            slots.m_Values[0] = output->m_Values;
        MixValueArrays(additive ? nullptr : &defaults, layerValues, slots.m_Values, slots.m_Weights, n, layerMask);
        slots.m_Values[0] = first;
    }
    if (snapshot != nullptr && !done)
    {
        AssignValueArrayMasked(layerValues, *snapshot->m_DynamicValuesBlending, layerMask);
        AssignValueMask(*snapshot->m_DynamicValuesBlendingMask, layerMask);
    }
    return done;
}

void BlendStateMotions(BlendingSlots& slots, uint32_t n, MotionOutput& layerMotion, MotionOutput* snapshot,
                       const AvatarFlags& flags, const HumanPoseMask& mask)
{
    if (n == 1 && std::fabs(slots.m_Weights[0] - 1.0f) < 1e-6f)
        CopyMotionOutput(layerMotion, *slots.m_Motions[0], flags.rootMotion, flags.human, mask);
    else if (n > 1)
        MixMotionOutputs(layerMotion, slots.m_Motions, slots.m_Weights, n, flags.rootMotion, flags.human, mask);
    if (snapshot != nullptr)
        CopyMotionOutput(*snapshot, layerMotion, flags.rootMotion, flags.human, mask);
}

void BlendStateHumanPoses(BlendingSlots& slots, uint32_t n, human::HumanPose& layerPose, human::HumanPose* snapshot)
{
    if (n == 1 && std::fabs(slots.m_Weights[0] - 1.0f) < 1e-6f)
        human::CopyHumanPose(layerPose, *slots.m_HumanPoses[0], false);
    else if (n > 1)
        human::MixHumanPoses(layerPose, slots.m_HumanPoses, slots.m_Weights, n);
    if (snapshot != nullptr)
        human::CopyHumanPose(*snapshot, layerPose, false);
}

// O followed by the weighted L.
xform AddWeighted(const xform& o, const xform& l, float weight)
{
    const xform w = math::xformWeight(l, float4(weight));
    xform out;
    out.t = o.t + skeleton::Rotate(o.q, o.s * w.t);
    out.q = math::NormalizeQuaternion(math::QuaternionMultiply(o.q, w.q));
    out.s = o.s * w.s;
    return out;
}
} // namespace

namespace
{
// The curves as the clip's output holds them.
struct OutputCurves
{
    static constexpr bool kEveryIndexBound = false; // a value's curve index may be -1 (the default instead)
    const float* curves;
    float operator()(int32_t k) const { return curves[k]; }
    // Curves k to k + components - 1, w in the fourth lane of a three-component value.
    float4 Vector(int32_t k, int components, float w) const
    {
        return float4(curves[k], curves[k + 1], curves[k + 2], components == 4 ? curves[k + 3] : w);
    }
};

// The dense curves interpolated where they are read: the value EvaluateClip would have stored (the same
// operations lane by lane, so the same bits).
struct DenseCurves
{
    static constexpr bool kEveryIndexBound = false;
    const float* a;
    const float* b;
    float fraction;
    int64_t count; // curves in a row
    float operator()(int32_t k) const { return a[k] + fraction * (b[k] - a[k]); }
    float4 Vector(int32_t k, int components, float w) const
    {
#ifdef KINETRA_HAVE_SSE
        // Four lanes read where the row holds them (a position's fourth lane is the next curve's, replaced).
        if (int64_t(k) + 4 <= count)
        {
            const __m128 x = _mm_loadu_ps(a + k);
            const __m128 y = _mm_loadu_ps(b + k);
            float4 v;
            _mm_store_ps(&v.x, _mm_add_ps(x, _mm_mul_ps(_mm_set1_ps(fraction), _mm_sub_ps(y, x))));
            if (components != 4)
                v.w = w;
            return v;
        }
#endif
        const float* p = a + k;
        const float* q = b + k;
        return float4(p[0] + fraction * (q[0] - p[0]), p[1] + fraction * (q[1] - p[1]), p[2] + fraction * (q[2] - p[2]),
                      components == 4 ? p[3] + fraction * (q[3] - p[3]) : w);
    }
};

// The same for a clip record whose every position, rotation and scale index names a curve with four curves of
// the row from it on (found once per clip): no index is -1 and every value reads its four lanes at once.
struct WideDenseCurves
{
    static constexpr bool kEveryIndexBound = true;
    DenseCurves dense;
    float operator()(int32_t k) const { return dense(k); }
    float4 Vector(int32_t k, int components, float w) const
    {
#ifdef KINETRA_HAVE_SSE
        const __m128 x = _mm_loadu_ps(dense.a + k);
        const __m128 y = _mm_loadu_ps(dense.b + k);
        float4 v;
        _mm_store_ps(&v.x, _mm_add_ps(x, _mm_mul_ps(_mm_set1_ps(dense.fraction), _mm_sub_ps(y, x))));
        if (components != 4)
            v.w = w;
        return v;
#else
        return dense.Vector(k, components, w);
#endif
    }
    // Vector(k, components, w) stored straight into `out`.
    void Store(int32_t k, int components, float w, float4& out) const
    {
#ifdef KINETRA_HAVE_SSE
        const __m128 x = _mm_loadu_ps(dense.a + k);
        const __m128 y = _mm_loadu_ps(dense.b + k);
        _mm_store_ps(&out.x, _mm_add_ps(x, _mm_mul_ps(_mm_set1_ps(dense.fraction), _mm_sub_ps(y, x))));
        if (components != 4)
            out.w = w;
#else
        out = dense.Vector(k, components, w);
#endif
    }
};

// ApplyClipValues over any curve source; without kMask the mask is left alone (and may be null).
template <bool kMask, class Curves>
void ApplyClipValuesFrom(const ValueArray& defaults, const Curves& curve, const AnimationSetClip& clip,
                         int32_t integerStride, ValueArray& target, ValueMask* clipMask)
{
    // One loop a kind and width, the curve index table known present (a clip without one samples none of
    // that kind: its values are the defaults).
    auto vectors = [&](auto components, uint32_t n, const int16_t* index, float4* values, const float4* fallback,
                       bool* mask, float w)
    {
        if (index == nullptr)
        {
            for (uint32_t i = 0; i < n; ++i)
            {
                if constexpr (kMask)
                    mask[i] = false;
                values[i] = fallback[i];
            }
            return;
        }
        for (uint32_t i = 0; i < n; ++i)
        {
            const int32_t k = index[i];
            if constexpr (kMask)
                mask[i] = k != -1;
            if constexpr (Curves::kEveryIndexBound)
                curve.Store(k, decltype(components)::value, w, values[i]);
            else if (k == -1)
                values[i] = fallback[i];
            else
                values[i] = curve.Vector(k, decltype(components)::value, w);
        }
    };
    auto maskOf = [&](OffsetPtr<bool> ValueMask::*kind) -> bool* { return kMask ? (clipMask->*kind).Get() : nullptr; };
    using Three = std::integral_constant<int, 3>;
    using Four = std::integral_constant<int, 4>;
    vectors(Three(), target.m_PositionCount, clip.m_PositionIndex, target.m_PositionValues.Get(),
            defaults.m_PositionValues.Get(), maskOf(&ValueMask::m_PositionValues), 0.0f);
    vectors(Four(), target.m_QuaternionCount, clip.m_QuaternionIndex, target.m_QuaternionValues.Get(),
            defaults.m_QuaternionValues.Get(), maskOf(&ValueMask::m_QuaternionValues), 0.0f);
    vectors(Three(), target.m_ScaleCount, clip.m_ScaleIndex, target.m_ScaleValues.Get(), defaults.m_ScaleValues.Get(),
            maskOf(&ValueMask::m_ScaleValues), 1.0f);
    for (uint32_t i = 0; i < target.m_FloatCount; ++i)
    {
        const int32_t k = clip.m_FloatIndex == nullptr ? -1 : clip.m_FloatIndex[i];
        if constexpr (kMask)
            clipMask->m_FloatValues[i] = k != -1;
        target.m_FloatValues[i] = k == -1 ? defaults.m_FloatValues[i] : curve(k);
    }
    for (uint32_t i = 0; i < target.m_IntCount; ++i)
    {
        const int32_t k = clip.m_IntIndex == nullptr ? -1 : clip.m_IntIndex[i];
        if constexpr (kMask)
            clipMask->m_IntValues[i] = k != -1;
        if (k == -1)
        {
            target.m_IntValues[i] = defaults.m_IntValues[i];
            continue;
        }
        // The sampled float picks an entry of the clip's table (a byte offset of stride 4 per entry). A value
        // that names no entry (negative, NaN or past the table, only from damaged clips) gives 0 rather than a
        // read outside the table.
        const float f = curve(k);
        const uint64_t entry = f >= 0.0f && f < 4294967296.0f ? uint64_t(f) : UINT64_MAX;
        const uint64_t offset = entry == UINT64_MAX ? UINT64_MAX : entry * uint64_t(integerStride > 0 ? integerStride : 4);
        const uint64_t slot = offset == UINT64_MAX ? UINT64_MAX : offset / 4;
        target.m_IntValues[i] = clip.m_IntegerTable != nullptr && slot < clip.m_IntegerCount ? clip.m_IntegerTable[slot] : 0;
    }
}

} // namespace

void ApplyClipValues(const ValueArray& defaults, const float* curves, const AnimationSetClip& clip,
                     int32_t integerStride, ValueArray& target, ValueMask& clipMask)
{
    ApplyClipValuesFrom<true>(defaults, OutputCurves{curves}, clip, integerStride, target, &clipMask);
}

void ReadClipDeltaValues(const animation::ClipMuscleConstant& clip, const AnimationSetClip& binding,
                         const ValueMask& clipMask, ValueArray& start, ValueArray& stop)
{
    const animation::ValueDelta* deltas = clip.m_ValueArrayDelta.Get();
    const uint32_t count = deltas == nullptr ? 0 : clip.m_ValueArrayDeltaCount;
    // A binding index whose components lie past the deltas (only in damaged clips) is left alone.
    auto read = [&](int32_t k, int components, float* startOut, float* stopOut)
    {
        if (k < 0 || uint64_t(k) + components > count)
            return false;
        for (int c = 0; c < components; ++c)
        {
            startOut[c] = deltas[k + c].m_Start;
            stopOut[c] = deltas[k + c].m_Stop;
        }
        return true;
    };
    auto vectors = [&](uint32_t n, const int16_t* index, const bool* mask, float4* a, float4* b, int components)
    {
        for (uint32_t i = 0; i < n; ++i)
        {
            if (!mask[i] || index == nullptr)
                continue;
            float s[4] = {0, 0, 0, 0}, e[4] = {0, 0, 0, 0};
            if (read(index[i], components, s, e))
            {
                a[i] = float4(s[0], s[1], s[2], s[3]);
                b[i] = float4(e[0], e[1], e[2], e[3]);
            }
        }
    };
    vectors(start.m_PositionCount, binding.m_PositionIndex, clipMask.m_PositionValues.Get(),
            start.m_PositionValues.Get(), stop.m_PositionValues.Get(), 3);
    vectors(start.m_QuaternionCount, binding.m_QuaternionIndex, clipMask.m_QuaternionValues.Get(),
            start.m_QuaternionValues.Get(), stop.m_QuaternionValues.Get(), 4);
    vectors(start.m_ScaleCount, binding.m_ScaleIndex, clipMask.m_ScaleValues.Get(), start.m_ScaleValues.Get(),
            stop.m_ScaleValues.Get(), 3);
    for (uint32_t i = 0; i < start.m_FloatCount; ++i)
        if (clipMask.m_FloatValues[i] && binding.m_FloatIndex != nullptr)
            read(binding.m_FloatIndex[i], 1, &start.m_FloatValues[i], &stop.m_FloatValues[i]);
}

void EvaluateStateMachines(const AvatarInput& input, AvatarMemory& memory, AvatarWorkspace& workspace,
                           const ControllerConstant* controller, const AnimationSet* set)
{
    if (controller == nullptr)
        return;
    ControllerWorkspace& cw = *workspace.m_ControllerWorkspace;
    workspace.m_IKOnFeet = false;
    // One machine under one layer playing its state: the machine's steady frame, set up as below, when it
    // applies. No transition ends there, so no trigger is consumed (the flags are read only below, after
    // this call's own fill). Whether the controller is of that kind, and its machine's records, are found
    // once for the controller and memory.
    if (cw.m_SteadyPathAllowed)
    {
        const ControllerMemory* boundMemory = memory.m_ControllerMemory.Get();
        if (cw.m_SteadyController != controller || cw.m_SteadyMemory != boundMemory)
        {
            cw.m_SteadyController = controller;
            cw.m_SteadyMemory = boundMemory;
            cw.m_SteadyMachine = nullptr;
            if (controller->m_StateMachineCount == 1 && controller->m_LayerCount == 1 &&
                cw.m_MotionSetWeightCount != 0 && controller->m_LayerArray[0]->m_StateMachineIndex == 0 &&
                controller->m_LayerArray[0]->m_StateMachineMotionSetIndex == 0)
            {
                ControllerMemory& bound = *memory.m_ControllerMemory;
                cw.m_SteadyMachine = controller->m_StateMachineArray[0].Get();
                cw.m_SteadyMachineMemory = bound.m_StateMachineMemory[0].Get();
                cw.m_SteadyParameters = bound.m_Values.Get();
                cw.m_SteadyValuesConstant = controller->m_Values.Get();
                cw.m_SteadyLayerPlain =
                    controller->m_LayerArray[0]->m_LayerBlendingMode != 1 && cw.m_BlendingSlots->m_Count != 0;
            }
        }
        if (cw.m_SteadyMachine != nullptr)
        {
            for (uint32_t i = 1; i < cw.m_MotionSetWeightCount; ++i)
                cw.m_MotionSetWeights[i] = 0.0f;
            cw.m_MotionSetWeights[0] = 1.0f;
            StateMachineInput machineInput;
            machineInput.m_DeltaTime = input.m_DeltaTime;
            machineInput.m_Values = cw.m_SteadyParameters;
            machineInput.m_MotionSetWeights = cw.m_MotionSetWeights;
            StateMachineWorkspace& machineWorkspace = *cw.m_StateMachineWorkspaces[0];
            machineWorkspace.m_ValuesConstant = cw.m_SteadyValuesConstant;
            machineWorkspace.m_ConsumedTriggers = cw.m_TriggerFlags;
            machineWorkspace.m_ConsumedTriggerCount = cw.m_TriggerFlagCount;
            machineWorkspace.m_KeepSteadyLeaves = true;
            StateMachineOutput& machineOutput = *cw.m_StateMachineOutputs[0];
            if (EvaluateSteadyStateMachine(*cw.m_SteadyMachine, machineInput, machineOutput, *cw.m_SteadyMachineMemory,
                                           machineWorkspace, set))
            {
                workspace.m_IKOnFeet = machineOutput.m_Current.m_IKOnFeet || machineOutput.m_Next.m_IKOnFeet;
                return;
            }
        }
    }
    ControllerMemory& cm = *memory.m_ControllerMemory;
    ValueArray& parameters = *cm.m_Values;
    const uint32_t bools = std::min(parameters.m_BoolCount, cw.m_TriggerFlagCount);
    std::fill_n(cw.m_TriggerFlags, cw.m_TriggerFlagCount, false);
    for (uint32_t s = 0; s < controller->m_StateMachineCount; ++s)
    {
        std::fill_n(cw.m_MotionSetWeights, cw.m_MotionSetWeightCount, 0.0f);
        GotoStateInfo* gotoState = nullptr;
        for (uint32_t l = 0; l < controller->m_LayerCount; ++l)
        {
            const LayerConstant& layer = *controller->m_LayerArray[l];
            if (layer.m_StateMachineIndex != s || layer.m_StateMachineMotionSetIndex >= cw.m_MotionSetWeightCount)
                continue;
            if (layer.m_StateMachineMotionSetIndex == 0)
            {
                cw.m_MotionSetWeights[0] = 1.0f;
                if (l < input.m_LayerCount)
                    gotoState = &input.m_GotoStateInfos[l];
            }
            else
                cw.m_MotionSetWeights[layer.m_StateMachineMotionSetIndex] =
                    layer.m_SyncedLayerAffectsTiming ? cm.m_LayerWeights[l] : 0.0f;
        }
        StateMachineInput machineInput;
        machineInput.m_DeltaTime = input.m_DeltaTime;
        machineInput.m_Values = &parameters;
        machineInput.m_MotionSetWeights = cw.m_MotionSetWeights;
        // A state machine that no layer owns still needs a request record; it gets one that is never set.
        GotoStateInfo none;
        machineInput.m_GotoStateInfo = gotoState != nullptr ? gotoState : &none;
        StateMachineWorkspace& machineWorkspace = *cw.m_StateMachineWorkspaces[s];
        machineWorkspace.m_ValuesConstant = controller->m_Values.Get();
        machineWorkspace.m_ConsumedTriggers = cw.m_TriggerFlags;
        machineWorkspace.m_ConsumedTriggerCount = cw.m_TriggerFlagCount;
        machineWorkspace.m_KeepSteadyLeaves = cw.m_SteadyPathAllowed;
        StateMachineOutput& machineOutput = *cw.m_StateMachineOutputs[s];
        EvaluateStateMachine(*controller->m_StateMachineArray[s], machineInput, machineOutput,
                             *cm.m_StateMachineMemory[s], machineWorkspace, set);
        workspace.m_IKOnFeet = workspace.m_IKOnFeet || machineOutput.m_Current.m_IKOnFeet || machineOutput.m_Next.m_IKOnFeet;
    }
    for (uint32_t i = 0; i < bools; ++i)
        if (cw.m_TriggerFlags[i])
            parameters.m_BoolValues[i] = false;
}

uint32_t EvaluateLayer(const EvaluationConstants& constants, const AvatarInput& input, uint32_t layerIndex,
                       ValueArray& layerValues, AvatarMemory& memory, AvatarWorkspace& workspace, AvatarOutput* output,
                       AnimationSetMemory& setMemory, bool& layerDone)
{
    layerDone = false;
    const LayerConstant& layer = *constants.m_Controller->m_LayerArray[layerIndex];
    const uint32_t s = layer.m_StateMachineIndex, m = layer.m_StateMachineMotionSetIndex;
    const bool additive = layer.m_LayerBlendingMode == 1;
    const AvatarFlags flags = FlagsOf(constants);
    ControllerMemory& cm = *memory.m_ControllerMemory;
    ControllerWorkspace& cw = *workspace.m_ControllerWorkspace;
    BlendingSlots& slots = *cw.m_BlendingSlots;
    // Cleared only when no leaf sets it (the first leaf's mask is copied in).
    bool layerMaskSet = false;
    uint32_t n = 0;
    const StateMachineMemory& machine = *cm.m_StateMachineMemory[s];
    const StateMachineOutput& result = *cw.m_StateMachineOutputs[s];
    BlendingState& blending = cm.m_InteruptedTransitionsBlendingStateArray[layerIndex];
    const float blend = result.m_BlendFactor;

    if (machine.m_InInterruptedTransition && slots.m_Count != 0)
    {
        slots.m_Weights[0] = 1.0f - blend;
        // Slot 0 of layer 0 is the output (the blend reads it there), so the snapshot goes where the blend
        // reads it; copied into the slot alone, layer 0 would blend last frame's output instead.
        AssignValueArray(*blending.m_DynamicValuesBlending, output != nullptr ? *output->m_Values : *slots.m_Values[0]);
        AssignValueMask(*cw.m_ClipMask, *blending.m_DynamicValuesBlendingMask);
        if (flags.Motion() && !blending.m_MotionBlending.IsNull())
            CopyMotionOutput(*slots.m_Motions[0], *blending.m_MotionBlending, flags.rootMotion, flags.human,
                             layer.m_BodyMask);
        if (flags.human && !blending.m_HumanPoseBlending.IsNull() && slots.m_HumanPoses != nullptr)
            human::CopyHumanPose(*slots.m_HumanPoses[0], *blending.m_HumanPoseBlending, false);
        n = 1;
    }
    else
        SampleStateLeaves(constants, input, layerIndex, additive, result.m_Current, m, n, output, workspace,
                          HasLeaves(result.m_Next, m) ? 1.0f - blend : 1.0f, setMemory, layerMaskSet);
    SampleStateLeaves(constants, input, layerIndex, additive, result.m_Next, m, n, output, workspace,
                      HasLeaves(result.m_Current, m) || machine.m_InInterruptedTransition ? blend : 1.0f, setMemory,
                      layerMaskSet);
    if (!layerMaskSet)
        FillValueMask(*cw.m_LayerMask, false);

    BlendingState* snapshot = machine.m_InTransition ? &blending : nullptr;
    layerDone = BlendStateValues(*constants.m_DefaultValues, *cw.m_LayerMask, slots, n, layerValues, snapshot, output,
                                 additive);
    if (flags.Motion())
        BlendStateMotions(slots, n, *cw.m_LayerMotion, snapshot != nullptr ? blending.m_MotionBlending.Get() : nullptr,
                          flags, layer.m_BodyMask);
    if (flags.human && slots.m_HumanPoses != nullptr && !cw.m_LayerHumanPose.IsNull())
    {
        BlendStateHumanPoses(slots, n, *cw.m_LayerHumanPose,
                             snapshot != nullptr ? blending.m_HumanPoseBlending.Get() : nullptr);
        if (input.m_DeltaTime != 0.0f && n > 0)
            for (uint32_t c = 0; c < n; ++c)
                RaiseLimbSpeeds(*slots.m_Motions[c], *slots.m_HumanPoses[c], input.m_DeltaTime, workspace);
    }
    return n;
}

void BlendLayerMotion(float weight, const MotionOutput& l, uint32_t layer, bool additive, MotionOutput& o,
                      bool rootMotion, bool human, const HumanPoseMask& mask)
{
    if (layer == 0)
    {
        o = l;
        return;
    }
    if (!(weight > 0.0f))
        return;
    if (!additive)
    {
        LerpMotionOutput(o, l, rootMotion, human, mask, weight);
        return;
    }
    const bool root = human && (mask.word0 & 1u) != 0;
    if (rootMotion || root)
    {
        o.m_DX = AddWeighted(o.m_DX, l.m_DX, weight);
        o.m_GravityWeight += l.m_GravityWeight * weight;
    }
    if (rootMotion)
        for (xform MotionOutput::*x : {&MotionOutput::m_MotionX, &MotionOutput::m_MotionStartX, &MotionOutput::m_MotionStopX})
            o.*x = AddWeighted(o.*x, l.*x, weight);
    if (human && MaskCoversBothLegs(mask))
        for (xform MotionOutput::*x :
             {&MotionOutput::m_PrevRootX, &MotionOutput::m_PrevLeftFootX, &MotionOutput::m_PrevRightFootX})
            o.*x = AddWeighted(o.*x, l.*x, weight);
    if (root)
        o.m_TargetX = AddWeighted(o.m_TargetX, l.m_TargetX, weight);
}

void BlendLayerHumanPose(float weight, const human::Human& human, const human::HumanPose& layerPose,
                         const HumanPoseMask& bodyMask, uint32_t layer, bool additive, human::HumanPose& output,
                         human::HumanPose& baseOutput)
{
    if (layer == 0)
    {
        human::CopyHumanPoseMasked(baseOutput, layerPose, bodyMask);
        human::CopyHumanPoseMasked(output, layerPose, bodyMask);
        return;
    }
    if (!(weight > 0.0f))
        return;
    HumanPoseMask mask = bodyMask;
    // Bits 57 and 58 (the hands) sit in the second word at 25 and 26.
    if (!human.m_HasLeftHand)
        mask.word1 &= ~(1u << 25);
    if (!human.m_HasRightHand)
        mask.word1 &= ~(1u << 26);
    const bool root = (mask.word0 & 1u) != 0;
    if (additive)
    {
        human::AccumulateHumanPoseMasked(output, layerPose, mask, weight);
        if (root)
            human::AccumulateHumanPoseMasked(baseOutput, layerPose, mask, weight);
    }
    else
    {
        human::LerpHumanPoseMasked(output, layerPose, mask, weight);
        if (root)
            human::LerpHumanPoseMasked(baseOutput, layerPose, mask, weight);
    }
}

namespace
{
bool LimitKeepsAll(const ValueMask* limit)
{
    if (limit == nullptr)
        return true;
    auto all = [](uint32_t n, const bool* flags)
    {
        for (uint32_t i = 0; i < n; ++i)
            if (!flags[i])
                return false;
        return true;
    };
    return all(limit->m_IntCount, limit->m_IntValues.Get()) && all(limit->m_FloatCount, limit->m_FloatValues.Get()) &&
           all(limit->m_PositionCount, limit->m_PositionValues.Get()) &&
           all(limit->m_QuaternionCount, limit->m_QuaternionValues.Get()) &&
           all(limit->m_ScaleCount, limit->m_ScaleValues.Get());
}

// Every curve the record binds lies among the clip's dense curves (none streamed), so the values can be
// interpolated where they are read.
bool BindsDenseCurvesOnly(const animation::Clip* curves, const AnimationSetClip& record, const ValueArray& target)
{
    if (curves == nullptr || curves->m_StreamedClip.curveCount != 0 || curves->m_DenseClip.m_CurveCount == 0 ||
        curves->m_DenseClip.m_FrameCount <= 0)
        return false;
    const int64_t n = curves->m_DenseClip.m_CurveCount;
    auto within = [n](uint32_t count, const int16_t* index, int width)
    {
        if (index == nullptr)
            return true;
        for (uint32_t i = 0; i < count; ++i)
            if (index[i] != -1 && (index[i] < 0 || int64_t(index[i]) + width > n))
                return false;
        return true;
    };
    return within(target.m_PositionCount, record.m_PositionIndex, 3) &&
           within(target.m_QuaternionCount, record.m_QuaternionIndex, 4) &&
           within(target.m_ScaleCount, record.m_ScaleIndex, 3) && within(target.m_FloatCount, record.m_FloatIndex, 1) &&
           within(target.m_IntCount, record.m_IntIndex, 1);
}

// Every position, rotation and scale the record binds has a curve index (none is -1) with four of the clip's
// dense curves from it on.
bool BindsWideVectorsOnly(const animation::Clip* curves, const AnimationSetClip& record, const ValueArray& target)
{
    if (curves == nullptr)
        return false;
    const int64_t n = curves->m_DenseClip.m_CurveCount;
    auto wide = [n](uint32_t count, const int16_t* index)
    {
        if (index == nullptr)
            return true;
        for (uint32_t i = 0; i < count; ++i)
            if (index[i] < 0 || int64_t(index[i]) + 4 > n)
                return false;
        return true;
    };
    return wide(target.m_PositionCount, record.m_PositionIndex) &&
           wide(target.m_QuaternionCount, record.m_QuaternionIndex) && wide(target.m_ScaleCount, record.m_ScaleIndex);
}

// The steady frame of a controller of one layer: its state machine in no transition, its current state one
// leaf of weight 1 and nothing in the next, a generic avatar without a root-motion bone, an override layer
// whose mask keeps every value, a clip that does not close its loop. The general path would sample the leaf
// into the output (the defaults where the clip animates nothing), set its masks, find every value
// either animated or untouched and copy the defaults over the untouched ones, which hold them already; this
// does the sampling alone, the same clip record and the same time, and the same after it (the slot's
// weight, the clip's record for the events, the values fed back into the parameters). False, with nothing
// written, when the frame is not of that kind.
bool EvaluateSteadyLayer(const EvaluationConstants& constants, const AvatarFlags& flags, AvatarOutput& output,
                         AvatarMemory& memory, AvatarWorkspace& workspace, AnimationSetMemory& setMemory)
{
    const ControllerConstant* controller = constants.m_Controller;
    ControllerWorkspace& cw = *workspace.m_ControllerWorkspace;
    if (!cw.m_SteadyPathAllowed || flags.Motion())
        return false;
    ControllerMemory& cm = *memory.m_ControllerMemory;
    // The one layer over machine 0's first motion set as the state machines' steady frame found it for this
    // controller and memory, else looked at here.
    const StateMachineMemory* machineFound;
    const StateMachineOutput* resultFound;
    uint32_t m;
    if (cw.m_SteadyMachine != nullptr && cw.m_SteadyController == controller && cw.m_SteadyMemory == &cm)
    {
        if (!cw.m_SteadyLayerPlain)
            return false;
        machineFound = cw.m_SteadyMachineMemory;
        resultFound = cw.m_StateMachineOutputs[0];
        m = 0;
    }
    else
    {
        if (controller->m_LayerCount != 1)
            return false;
        const LayerConstant& layer = *controller->m_LayerArray[0];
        const uint32_t s = layer.m_StateMachineIndex;
        m = layer.m_StateMachineMotionSetIndex;
        if (s == 0xFFFFFFFFu || layer.m_LayerBlendingMode == 1 || cw.m_BlendingSlots->m_Count == 0)
            return false;
        machineFound = cm.m_StateMachineMemory[s].Get();
        resultFound = cw.m_StateMachineOutputs[s];
    }
    const StateMachineMemory& machine = *machineFound;
    const StateMachineOutput& result = *resultFound;
    if (machine.m_InTransition || machine.m_InInterruptedTransition || HasLeaves(result.m_Next, m) ||
        result.m_Current.m_LeafLists == nullptr || result.m_Current.m_LeafLists[m].m_Count != 1)
        return false;
    const StateOutput& state = result.m_Current;
    const StateLeafList& leaves = state.m_LeafLists[m];
    const AnimationSet& set = *constants.m_AnimationSet;
    const uint32_t clipIndex = leaves.m_ClipIndex[0];
    if (clipIndex >= set.m_ClipCount || set.m_ClipArray[clipIndex].m_Clip == nullptr ||
        setMemory.m_ClipMemories[clipIndex] == nullptr)
        return false;
    const float weight = leaves.m_Weight[0] * 1.0f;
    if (!(std::fabs(weight - 1.0f) < 1e-6f))
        return false;
    const AnimationSetClip& record = set.m_ClipArray[clipIndex];
    const animation::ClipMuscleConstant& clip = *record.m_Clip;
    if (clip.m_LoopTime && clip.m_LoopBlend)
        return false;
    ValueArray& target = *output.m_Values;
    const ValueMask* limit = set.m_LayerCount != 0 && set.m_LayerMasks != nullptr ? set.m_LayerMasks[0] : nullptr;
    if (cw.m_SteadyClip != clipIndex || cw.m_SteadyLimit != limit)
    {
        cw.m_SteadyClip = clipIndex;
        cw.m_SteadyLimit = limit;
        cw.m_SteadyLimitFull = LimitKeepsAll(limit);
        cw.m_SteadyDense = BindsDenseCurvesOnly(clip.m_Clip.Get(), record, target);
        cw.m_SteadyWide = cw.m_SteadyDense && BindsWideVectorsOnly(clip.m_Clip.Get(), record, target);
        cw.m_SteadyGathers = false;
        if (set.m_ValueSources != nullptr && !controller->m_Values.IsNull())
            for (uint32_t i = 0; i < controller->m_Values->m_Count; ++i)
                cw.m_SteadyGathers = cw.m_SteadyGathers || set.m_ValueSources[i] != -1;
    }
    if (!cw.m_SteadyLimitFull)
        return false;

    const ValueArray& defaults = *constants.m_DefaultValues;
    const bool reverse = leaves.m_Reverse[0];
    const float time = ComputeClipTime(clip.m_LoopTime, reverse, nullptr, nullptr, state.m_NormalizedTime,
                                       clip.m_StartTime, clip.m_StopTime, clip.m_CycleOffset + leaves.m_CycleOffset[0]);
    const animation::Clip* curves = clip.m_Clip.Get();
    DenseCurves dense{};
    dense.count = curves != nullptr ? int64_t(curves->m_DenseClip.m_CurveCount) : 0;
    if (cw.m_SteadyDense && LocateDenseRows(*curves, time, dense.a, dense.b, dense.fraction))
    {
        if (cw.m_SteadyWide)
            ApplyClipValuesFrom<false>(defaults, WideDenseCurves{dense}, record, set.m_IntegerValueStride, target,
                                       nullptr);
        else
            ApplyClipValuesFrom<false>(defaults, dense, record, set.m_IntegerValueStride, target, nullptr);
    }
    else
    {
        if (curves != nullptr)
            EvaluateClip(*curves, time, *setMemory.m_ClipMemories[clipIndex], setMemory.m_ClipOutput->m_Values);
        ApplyClipValuesFrom<false>(defaults, OutputCurves{setMemory.m_ClipOutput->m_Values}, record,
                                   set.m_IntegerValueStride, target, nullptr);
    }
    cw.m_BlendingSlots->m_Weights[0] = weight;
    if (cw.m_ClipInfoCount < cw.m_ClipInfoCapacity)
    {
        ClipInfo& info = cw.m_ClipInfos[cw.m_ClipInfoCount++];
        info.m_ClipId = uint32_t(record.m_ClipId);
        info.m_LayerIndex = 0;
        info.m_Weight = weight;
        info.m_PreviousTime = ComputeClipTime(clip.m_LoopTime, reverse, nullptr, nullptr, state.m_PreviousNormalizedTime,
                                              clip.m_StartTime, clip.m_StopTime,
                                              clip.m_CycleOffset + leaves.m_CycleOffset[0]);
        info.m_Time = time;
        info.m_Reverse = reverse;
    }
    // The set and the controller's parameters are the same every frame: without an animated parameter
    // the gather copies nothing.
    if (cw.m_SteadyGathers)
        GatherValues(*constants.m_ValueConstant, target, *controller->m_Values, *cm.m_Values, set.m_ValueSources);
    ++cw.m_SteadyFrames;
    return true;
}

// `flags` are the avatar's (FlagsOf), `human` its human record when it has one.
void BlendAllLayers(const EvaluationConstants& constants, const AvatarFlags& flags, const human::Human* human,
                    const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory, AvatarWorkspace& workspace,
                    AnimationSetMemory& setMemory)
{
    ControllerWorkspace& cw = *workspace.m_ControllerWorkspace;
    const ControllerConstant* controller = constants.m_Controller;
    ControllerMemory* cm = memory.m_ControllerMemory.Get();
    const AnimationSet& set = *constants.m_AnimationSet;
    if (EvaluateSteadyLayer(constants, flags, output, memory, workspace, setMemory))
        return;
    ValueArray& layerValues = *cw.m_LayerValues;
    // The untouched mask is all set until a layer writes it: filled only when a layer reads it first (a
    // layer that is done, the usual single one, replaces it whole).
    bool untouchedSet = false;
    const auto untouched = [&]() -> ValueMask&
    {
        if (!untouchedSet)
            FillValueMask(*cw.m_UntouchedMask, true);
        untouchedSet = true;
        return *cw.m_UntouchedMask;
    };
    for (uint32_t i = 0; i < controller->m_LayerCount; ++i)
    {
        const LayerConstant& layer = *controller->m_LayerArray[i];
        const uint32_t s = layer.m_StateMachineIndex;
        if (s == 0xFFFFFFFFu)
            continue;
        const bool additive = layer.m_LayerBlendingMode == 1;
        const float weight =
            i == 0 ? 1.0f
                   : cm->m_LayerWeights[i] * cm->m_StateMachineMemory[s]->m_MotionSetAutoWeightArray[layer.m_StateMachineMotionSetIndex];
        bool done = false;
        const uint32_t n =
            EvaluateLayer(constants, input, i, layerValues, memory, workspace, i == 0 ? &output : nullptr, setMemory, done);
        const ValueMask* limit =
            i < set.m_LayerCount && set.m_LayerMasks != nullptr ? set.m_LayerMasks[i] : nullptr;
        if (!done)
        {
            if (limit != nullptr)
                IntersectValueMask(*cw.m_LayerMask, *limit);
            MixLayerValues(*constants.m_DefaultValues, layerValues, *cw.m_LayerMask, additive, *output.m_Values,
                           untouched(), weight);
        }
        else
        {
            // The layer mask limited, and everything outside it untouched.
            LimitValueMask(*cw.m_LayerMask, limit, *cw.m_UntouchedMask);
            untouchedSet = true;
        }
        // A later layer that sampled no leaf has no motion or pose of its own this frame (its layer records
        // still hold the previous layer's), so it blends none.
        if (i != 0 && n == 0)
            continue;
        if (flags.Motion())
        {
            if (i == 0 && n == 0)
                ResetMotionOutput(*output.m_Motion);
            else
            {
                const bool layerRootMotion =
                    flags.rootMotion && (constants.m_LayerRootMotion == nullptr || constants.m_LayerRootMotion[i]);
                BlendLayerMotion(weight, *cw.m_LayerMotion, i, additive, *output.m_Motion, layerRootMotion, flags.human,
                                 layer.m_BodyMask);
            }
        }
        if (human != nullptr && output.m_HumanPose != nullptr && output.m_BaseHumanPose != nullptr &&
            !cw.m_LayerHumanPose.IsNull())
        {
            if (i == 0 && n == 0)
            {
                human::ResetHumanPose(*output.m_HumanPose);
                human::ResetHumanPose(*output.m_BaseHumanPose);
            }
            else
                BlendLayerHumanPose(weight, *human, *cw.m_LayerHumanPose, layer.m_BodyMask, i, additive,
                                    *output.m_HumanPose, *output.m_BaseHumanPose);
        }
    }
    AssignValueArrayMasked(*constants.m_DefaultValues, *output.m_Values, untouched());
    if (set.m_ValueSources != nullptr && !controller->m_Values.IsNull())
        GatherValues(*constants.m_ValueConstant, *output.m_Values, *controller->m_Values, *cm->m_Values,
                     set.m_ValueSources);
}

// The feet pivot: the displacement corrected by how far last frame's pivot sits from the previous feet
// (not on the first evaluation), the new pivot weight from the feet speeds and the pivot between the feet
// goals; and the avatar moved by the displacement.
void PlaceFeetPivot(const human::Human& human, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                    AvatarWorkspace& workspace)
{
    MotionOutput& motion = *output.m_Motion;
    xform& dx = motion.m_DX;
    if (!memory.m_FirstEval)
    {
        const float4 previous =
            math::float4Lerp(motion.m_PrevLeftFootX.t, motion.m_PrevRightFootX.t, float4(memory.m_PivotWeight));
        float4 d = memory.m_Pivot - previous;
        d.y = 0.0f;
        d = d * float4(input.m_FeetPivotActive);
        dx.t = dx.t + skeleton::Rotate(dx.q, dx.s * d);
    }
    const float l = workspace.m_LeftFootSpeedT, r = workspace.m_RightFootSpeedT;
    const float weight = ((2.0f * l + 0.5f) * 0.5f) / (l + 0.5f + r);
    memory.m_PivotWeight = weight < 0.0f ? 0.0f : (weight > 1.0f ? 1.0f : weight);
    const human::HumanPose& pose = *output.m_HumanPose;
    memory.m_Pivot =
        math::float4Lerp(pose.m_GoalArray[0].m_X.t, pose.m_GoalArray[1].m_X.t, float4(memory.m_PivotWeight));
    xform scaled = dx;
    scaled.t = dx.t * float4(human.m_Scale);
    workspace.m_AvatarX = Followed(memory.m_AvatarX, scaled);
}
} // namespace

void EvaluateLayers(const EvaluationConstants& constants, const AvatarInput& input, AvatarOutput& output,
                    AvatarMemory& memory, AvatarWorkspace& workspace, AnimationSetMemory& setMemory)
{
    ControllerWorkspace& cw = *workspace.m_ControllerWorkspace;
    const AvatarFlags flags = FlagsOf(constants);
    cw.m_ClipInfoCount = 0;
    if (flags.Motion())
        ResetMotionOutput(*output.m_Motion);
    const human::Human* human = flags.human ? constants.m_Avatar->m_Human.Get() : nullptr;
    if (human != nullptr)
        workspace.m_LeftFootSpeedT = workspace.m_LeftFootSpeedQ = workspace.m_RightFootSpeedT =
            workspace.m_RightFootSpeedQ = 0.0f;
    const ControllerConstant* controller = constants.m_Controller;
    ControllerMemory* cm = memory.m_ControllerMemory.Get();
    // The layers' blend sets the untouched mask; without one it stays all set.
    if (controller != nullptr && cm != nullptr && !cm->m_StateMachineMemory.IsNull())
        BlendAllLayers(constants, flags, human, input, output, memory, workspace, setMemory);
    else
        FillValueMask(*cw.m_UntouchedMask, true);
    if (human != nullptr && output.m_Motion != nullptr && output.m_HumanPose != nullptr)
        PlaceFeetPivot(*human, input, output, memory, workspace);
}

void EvaluateRootMotionBones(const EvaluationConstants& constants, MotionOutput& motion, ValueArray& startValues,
                             ValueArray& stopValues, ValueArray& values, AvatarWorkspace& workspace)
{
    const AvatarConstant& avatar = *constants.m_Avatar;
    if (avatar.m_RootMotionSkeleton.IsNull() || workspace.m_RootMotionPoses[0] == nullptr ||
        workspace.m_RootMotionPoses[1] == nullptr || avatar.m_RootMotionSkeletonIndexArray.IsNull())
        return;
    const skeleton::Skeleton& rig = *avatar.m_RootMotionSkeleton;
    if (rig.m_Count < 2 || avatar.m_RootMotionSkeletonIndexCount < rig.m_Count)
        return;
    const uint32_t bone = rig.m_Count - 1;
    const int32_t* map = avatar.m_RootMotionSkeletonIndexArray.Get();
    skeleton::SkeletonPose& local = *workspace.m_RootMotionPoses[0];
    skeleton::SkeletonPose& global = *workspace.m_RootMotionPoses[1];
    struct Pass
    {
        xform* motionX;
        ValueArray* values;
    };
    const Pass passes[3] = {{&motion.m_MotionStartX, &startValues}, {&motion.m_MotionStopX, &stopValues},
                            {&motion.m_MotionX, &values}};
    for (const Pass& pass : passes)
    {
        local.m_X[0] = xform();
        for (uint32_t n = 1; n <= bone; ++n)
            local.m_X[n] = RootMotionNodeFromValues(constants, *pass.values, map[n]);
        skeleton::PoseLocalToGlobal(rig, local, global);
        const xform sampled = global.m_X[bone];
        // The root carries the motion; the bone keeps its sampled world placement below it.
        local.m_X[0] = *pass.motionX;
        if (avatar.m_RootMotionBoneIndex > 0)
            skeleton::ChainLocalToGlobal(rig, local, global, int32_t(bone) - 1, -1);
        const int32_t parent = rig.m_Node[bone].m_ParentId;
        local.m_X[bone] = skeleton::Relative(parent >= 0 ? global.m_X[uint32_t(parent)] : xform(), sampled);
        local.m_X[0] = xform();
        for (uint32_t n = 1; n <= bone; ++n)
            RootMotionNodeToValues(constants, *pass.values, map[n], local.m_X[n]);
    }
}

} // namespace kinetra
