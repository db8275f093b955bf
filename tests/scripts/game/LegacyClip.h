// A legacy animation clip for the toolkit's animation tests: one float curve, 0 to 1 over the clip's length, on a
// field nothing reads, so the clip only times what plays it.
#pragma once

#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Mono/Bridge/MonoBehaviour.h"

namespace ui_test
{

// The clip, named, `length` seconds long, kept in `made` for the fixture's tear-down to destroy.
inline AnimationClip* MakeLegacyClip(const char* name, float length, std::vector<AnimationClip*>& made)
{
    auto* clip = static_cast<AnimationClip*>(
        CreateObjectOfClass(AnimationClip::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    clip->SetName(name);
    FloatCurve curve;
    curve.classID = MonoBehaviour::kClassID;
    curve.attribute = "m_Unused";
    curve.curve.AddKey(AnimationCurve::KeyframeType(0.0f, 0.0f));
    curve.curve.AddKey(AnimationCurve::KeyframeType(length, 1.0f));
    clip->m_FloatCurves.push_back(curve);
    clip->AwakeAfterLoad(0);
    made.push_back(clip);
    return clip;
}

} // namespace ui_test
