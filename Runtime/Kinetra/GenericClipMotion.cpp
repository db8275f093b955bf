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
    // The tangent of the half angle over a w of 1 normalizes to its sine and cosine: 90 degrees
    // gives h = 0.7854, tan(h) = 1 and the result (0, 0.7071, 0, 0.7071). The clamp keeps h below
    // the tangent's pole, so 270 degrees ends up just under 180 and does not wrap round to -90.
    const float h = std::clamp(angleDegrees * 0.017453292f / 2.0f, -1.5707954f, 1.5707954f);
    return math::NormalizeQuaternion(float4(0.0f, std::tan(h), 0.0f, 1.0f));
}

math::float4 Yaw(const math::float4& q) { return math::NormalizeQuaternion(float4(0.0f, q.y, 0.0f, q.w)); }

MotionSettings MakeMotionSettings(const animation::ClipMuscleConstant& clip, const xform& flatStart)
{
    MotionSettings settings;
    settings.offset = HeadingRotation(clip.m_OrientationOffsetY);
    // Taking the start heading out of the offset leaves settings.start.q equal to the clip's
    // heading offset alone, whatever heading the clip starts with.
    if (clip.m_KeepOriginalOrientation)
        settings.offset =
            math::NormalizeQuaternion(math::QuaternionMultiply(settings.offset, math::QuaternionConjugate(flatStart.q)));
    settings.shift = float4(0.0f, clip.m_Level, 0.0f, 0.0f);
    // With the start height taken out, the motion starts at m_Level: a level of 0.1 and a start y
    // of 0.9 give a shift of -0.8 and a start y of 0.1.
    if (clip.m_KeepOriginalPositionY)
        settings.shift.y -= flatStart.t.y;
    if (clip.m_KeepOriginalPositionXZ)
    {
        settings.shift.x -= flatStart.t.x;
        settings.shift.z -= flatStart.t.z;
    }
    settings.start = flatStart;
    settings.start.t = flatStart.t + settings.shift;
    settings.start.q = math::NormalizeQuaternion(math::QuaternionMultiply(settings.offset, flatStart.q));
    return settings;
}

xform ApplyMotionSettings(const animation::ClipMuscleConstant& clip, const MotionSettings& settings, const xform& x)
{
    xform out = x;
    out.t = x.t + settings.shift;
    out.q = math::NormalizeQuaternion(math::QuaternionMultiply(settings.offset, x.q));
    // The loop-blend flags come after the offset and shift because they override them. Every
    // transform passed through here gets the start's value, so no difference in that component is
    // left between previous, current and stop.
    if (clip.m_LoopBlendOrientation)
        out.q = settings.start.q;
    if (clip.m_LoopBlendPositionY)
        out.t.y = settings.start.t.y;
    if (clip.m_LoopBlendPositionXZ)
    {
        out.t.x = settings.start.t.x;
        out.t.z = settings.start.t.z;
    }
    return out;
}

xform MotionDisplacement(bool loop, float previousN, float currentN, bool rawTimesDiffer, const xform& p,
                         const xform& c, const xform& s, const xform& e)
{
    if (!loop)
        return rawTimesDiffer ? skeleton::Relative(p, c) : xform();
    // The test is made on the float difference, strictly above half a loop.
    if (std::fabs(currentN - previousN) > 0.5f)
    {
        // Going from 0.9 to 0.1 differs by 0.8, so the path runs from p to the stop and then from
        // the start to c. A direct p to c would undo most of the loop in one frame.
        if (currentN < previousN) // forward past the stop
            return skeleton::Compose(skeleton::Relative(p, e), skeleton::Relative(s, c));
        if (currentN > previousN) // backward past the start
            return skeleton::Compose(skeleton::Relative(p, s), skeleton::Relative(e, c));
        return xform();
    }
    return currentN != previousN ? skeleton::Relative(p, c) : xform();
}

xform ConstrainDisplacement(const animation::ClipMuscleConstant& clip, xform d)
{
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
    return d;
}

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
    auto flat = [](xform x)
    {
        x.q = Yaw(x.q);
        x.s = float4(1.0f);
        return x;
    };
    // The settings must be fixed from the start first, since p, c and e are all shifted, turned
    // and pinned by them. settings.start already carries them and is used below as it is.
    const MotionSettings settings = MakeMotionSettings(clip, flat(clip.m_MotionStartX));
    const xform p = ApplyMotionSettings(clip, settings, flat(EvaluateMotionX(clip, memory, previousTime)));
    const xform c = ApplyMotionSettings(clip, settings, flat(EvaluateMotionX(clip, memory, currentTime)));
    const xform e = ApplyMotionSettings(clip, settings, flat(clip.m_MotionStopX));
    motion.m_MotionX = c;
    motion.m_MotionStartX = settings.start;
    motion.m_MotionStopX = e;
    const xform d = MotionDisplacement(clip.m_LoopTime, previousN, currentN,
                                       input.m_NormalizedTime != input.m_PreviousNormalizedTime, p, c, settings.start, e);
    motion.m_DX = ConstrainDisplacement(clip, d);
}

} // namespace kinetra
