// Generic clip root motion.
#include "Runtime/Kinetra/GenericClipMotion.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/MotionOutput.h"
#include "Runtime/Kinetra/MuscleClip.h"
#include "Runtime/Kinetra/MuscleClipCurveNames.h"
#include "Runtime/Kinetra/Skeleton.h"

namespace kinetra
{

using math::float4;
using math::xform;

math::float4 HeadingRotation(float angleDegrees)
{
    const float h = std::clamp(angleDegrees * 0.017453292f / 2.0f, -1.5707954f, 1.5707954f);
    return math::NormalizeQuaternion(float4(0.0f, std::tan(h), 0.0f, 1.0f));
}

math::float4 Yaw(const math::float4& q) { return math::NormalizeQuaternion(float4(0.0f, q.y, 0.0f, q.w)); }

void EvaluateGenericClipMotion(const animation::ClipMuscleConstant& clip, const ClipInput& input,
                               MotionOutput& motion, ClipMemory& memory)
{
    motion.m_DX = xform();
    motion.m_MotionX = xform();
    if (clip.m_IndexArray[kMotionCurves] == -1)
        return;

    float previousN = 0.0f, currentN = 0.0f;
    const float previousTime = ClipTimeOfInput(clip, input, input.m_PreviousNormalizedTime, &previousN);
    const float currentTime = ClipTimeOfInput(clip, input, input.m_NormalizedTime, &currentN);
    xform p = EvaluateMotionX(clip, memory, previousTime);
    xform c = EvaluateMotionX(clip, memory, currentTime);
    xform s = clip.m_MotionStartX;
    xform e = clip.m_MotionStopX;
    for (xform* x : {&p, &c, &s, &e})
    {
        x->q = Yaw(x->q);
        x->s = float4(1.0f);
    }

    float4 offset = HeadingRotation(clip.m_OrientationOffsetY);
    if (clip.m_KeepOriginalOrientation)
        offset = math::NormalizeQuaternion(math::QuaternionMultiply(offset, math::QuaternionConjugate(s.q)));
    float4 shift(0.0f, clip.m_Level, 0.0f, 0.0f);
    if (clip.m_KeepOriginalPositionY)
        shift.y -= s.t.y;
    if (clip.m_KeepOriginalPositionXZ)
    {
        shift.x -= s.t.x;
        shift.z -= s.t.z;
    }
    for (xform* x : {&p, &c, &s, &e})
    {
        x->t = x->t + shift;
        x->q = math::NormalizeQuaternion(math::QuaternionMultiply(offset, x->q));
    }
    for (xform* x : {&p, &c, &e})
    {
        if (clip.m_LoopBlendOrientation)
            x->q = s.q;
        if (clip.m_LoopBlendPositionY)
            x->t.y = s.t.y;
        if (clip.m_LoopBlendPositionXZ)
        {
            x->t.x = s.t.x;
            x->t.z = s.t.z;
        }
    }
    motion.m_MotionX = c;
    motion.m_MotionStartX = s;
    motion.m_MotionStopX = e;

    xform d;
    if (clip.m_LoopTime)
    {
        const float delta = currentN - previousN;
        if (std::fabs(delta) > 0.5f)
        {
            if (currentN < previousN) // forward past the stop
                d = skeleton::Compose(skeleton::Relative(p, e), skeleton::Relative(s, c));
            else if (currentN > previousN) // backward past the start
                d = skeleton::Compose(skeleton::Relative(p, s), skeleton::Relative(e, c));
        }
        else if (currentN != previousN)
            d = skeleton::Relative(p, c);
    }
    else if (input.m_NormalizedTime != input.m_PreviousNormalizedTime)
        d = skeleton::Relative(p, c);

    const float w = d.q.w == 0.0f ? 1e-6f : d.q.w;
    d.q = clip.m_LoopBlendOrientation ? math::QuaternionIdentity()
                                      : math::NormalizeQuaternion(float4(0.0f, d.q.y / w, 0.0f, 1.0f));
    if (clip.m_LoopBlendPositionY)
        d.t.y = 0.0f;
    if (clip.m_LoopBlendPositionXZ)
    {
        d.t.x = 0.0f;
        d.t.z = 0.0f;
    }
    d.s = float4(1.0f);
    motion.m_DX = d;
}

} // namespace kinetra
