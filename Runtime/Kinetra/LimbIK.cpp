// The limb solver.
//
// Rules kept: a limb with a zero-length bone gets no bend (the cosine taken as 1); a straight limb has no bend axis
// and bends nothing.
#include "Runtime/Kinetra/LimbIK.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Runtime/Kinetra/BoneAxis.h"
#include "Runtime/Kinetra/Skeleton.h"

namespace kinetra
{
namespace skeleton
{
namespace
{
using math::float4;
using math::lanes3::Sub;
using math::lanes3::Dot3;
using math::lanes3::Cross;
using math::lanes3::Length;
using math::lanes3::Normalize3;

// a moved toward b by w on the shorter arc, normalised.
float4 Nlerp(const float4& a, const float4& b, float w)
{
    // q and -q are the same rotation, so a negative dot product flips b before mixing. Without the
    // flip the blend would run the long way round and could pass near zero length.
    const float sign = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0.0f ? -1.0f : 1.0f;
    return math::NormalizeQuaternion(float4(a.x + w * (sign * b.x - a.x), a.y + w * (sign * b.y - a.y),
                                            a.z + w * (sign * b.z - a.z), a.w + w * (sign * b.w - a.w)));
}
// Interior angle at the middle joint by the law of cosines, with lc the side opposite it. Unit
// bones with lc = 2 give a cosine of -1 and a straight limb (pi); a goal at distance 3 gives -3.5,
// clamped to the same straight limb.
float Angle(float lu, float ll, float lc)
{
    const float denominator = 2.0f * lu * ll;
    float c = denominator != 0.0f ? (lu * lu + ll * ll - lc * lc) / denominator : 1.0f;
    c = std::clamp(c, -1.0f, 1.0f);
    return std::acos(c);
}
} // namespace

void StretchLimb(const Skeleton& skeleton, uint32_t top, uint32_t middle, uint32_t end, const math::float4& goal,
                 float stretch, SkeletonPose& local, SkeletonPose& global)
{
    (void)skeleton;
    const float4& a = global.m_X[top].t;
    const float4& b = global.m_X[middle].t;
    const float4& c = global.m_X[end].t;
    const float length = Length(Sub(b, a)) + Length(Sub(c, b));
    // Written as negated comparisons so that a NaN length or stretch also returns here, before the
    // divisions below.
    if (!(length > 0.0f) || !(stretch > 0.0f))
        return;
    const float ratio = Length(Sub(goal, a)) / length;
    if (!(ratio > 1.0f - stretch))
        return;
    // The ramp starts at ratio 1 - stretch and ends at 1 + stretch. With stretch 0.1, a ratio of
    // 1.0 gives x = 0.5 and k = 1.025; a ratio of 1.1 gives x = 1 and k = 1.1, just the goal's
    // distance. Further goals add nothing.
    const float x = std::clamp((ratio - (1.0f - stretch)) / (2.0f * stretch), 0.0f, 1.0f);
    const float k = 1.0f + stretch * x * x;
    for (uint32_t node : {middle, end})
    {
        float4& t = local.m_X[node].t;
        t = float4(t.x * k, t.y * k, t.z * k, t.w * k);
    }
}

void SolveLimbIK(const Skeleton& skeleton, uint32_t top, uint32_t middle, uint32_t end, const math::float4& goal,
                 SkeletonPose& local, SkeletonPose& global, float weight)
{
    // Both rotations are saved before the joint is reset below, since the weight blends back to
    // them.
    const float4 savedTop = local.m_X[top].q;
    const float4 savedMiddle = local.m_X[middle].q;
    // The middle joint keeps its first value, loses its second and keeps 90 % of its third.
    float4 values = GetBoneAxisValues(skeleton, local, middle);
    values = float4(values.x, 0.0f, values.z * 0.9f, 0.0f);
    SetBoneAxisValues(skeleton, local, values, middle);
    ChainLocalToGlobal(skeleton, local, global, int32_t(end), int32_t(middle));

    const float4 a = global.m_X[top].t;
    const float4 b = global.m_X[middle].t;
    const float4 c = global.m_X[end].t;
    const float4 u = Sub(b, a), l = Sub(c, b), h = Sub(goal, a);
    const float lu = Length(u), ll = Length(l), lh = Length(h), lc = Length(Sub(c, a));
    // Positive when the goal is nearer than the end, and turning the lower bone by it about n
    // closes the joint. Unit bones at a right angle with a goal at distance 1 give 90 - 60 = 30
    // degrees more bend.
    const float delta = Angle(lu, ll, lc) - Angle(lu, ll, lh);
    const float4 n = Normalize3(Cross(u, l));
    const float s = std::sin(delta * 0.5f);
    const float4 r(n.x * s, n.y * s, n.z * s, std::cos(delta * 0.5f));
    global.m_X[middle].q = math::NormalizeQuaternion(math::QuaternionMultiply(r, global.m_X[middle].q));
    ChainGlobalToLocal(skeleton, global, local, int32_t(middle), int32_t(middle));
    local.m_X[middle].q = Nlerp(savedMiddle, local.m_X[middle].q, weight);
    // The end is placed again from the blended middle, so the top is aimed with the bend really
    // applied, not the full one.
    ChainLocalToGlobal(skeleton, local, global, int32_t(end), int32_t(middle));

    const float4 e = Sub(global.m_X[end].t, a);
    const float le = Length(e);
    const float dot = Dot3(e, h);
    const float4 axis = Cross(e, h);
    // Cross product plus dot and length product is the half-angle form of the turn from e to h.
    // Perpendicular unit vectors give w = 1 beside an axis of length 1, which normalises to 90
    // degrees.
    const float4 g = math::NormalizeQuaternion(float4(axis.x, axis.y, axis.z, le == 0.0f || lh == 0.0f ? dot : dot + le * lh));
    global.m_X[top].q = math::NormalizeQuaternion(math::QuaternionMultiply(g, global.m_X[top].q));
    ChainGlobalToLocal(skeleton, global, local, int32_t(top), int32_t(top));
    // Share of the saved rotation that stays. At weight 0.5 it is 0.0625, so the top has nearly
    // all of its turn while the middle has half.
    const float p = std::pow(1.0f - weight, 4.0f);
    local.m_X[top].q = Nlerp(local.m_X[top].q, savedTop, p);
}

} // namespace skeleton
} // namespace kinetra
