// The natives of VornaEngine.AnimationCurve: the native curve a managed curve owns through its first
// field, made from the script's keys (sorted by time), evaluated, read back as a new key array, and freed.
// Evaluating or reading a curve without its native curve raises NullReferenceException "GetRef".
#include <algorithm>
#include <cstring>

#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Mono/Bridge/PhysicsScriptRecords.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

struct VornaEngine_AnimationCurve_t;

namespace
{

AnimationCurve*& NativeCurve(VornaEngine_AnimationCurve_t* curve)
{
    return *reinterpret_cast<AnimationCurve**>(reinterpret_cast<uint8_t*>(curve) + sizeof(zentu::vm::ManagedObject));
}

AnimationCurve& CurveRef(VornaEngine_AnimationCurve_t* curve)
{
    if (curve == nullptr || NativeCurve(curve) == nullptr)
        RaiseNullReferenceException("GetRef");
    return *NativeCurve(curve);
}

} // namespace

namespace zentu::icall
{

// A managed Keyframe is the native key, field for field (16 bytes).
void VornaEngine_AnimationCurve_Init_VornaEngine_KeyframeArray(VornaEngine_AnimationCurve_t* self,
                                                               zentu::vm::ManagedArray* keys_)
{
    auto* curve = new AnimationCurve();
    if (keys_ != nullptr && keys_->length > 0)
    {
        const auto* first = static_cast<const Keyframe*>(zentu::vm::ZentuArrayGetElementAddress(keys_, sizeof(Keyframe), 0));
        curve->GetKeys().Assign(first, first + keys_->length);
        curve->ResetEvaluationCache();
        auto& stored = curve->GetKeys();
        std::sort(stored.begin(), stored.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
        curve->ResetEvaluationCache();
    }
    NativeCurve(self) = curve;
}

void VornaEngine_AnimationCurve_Cleanup(VornaEngine_AnimationCurve_t* self)
{
    AnimationCurve*& curve = NativeCurve(self);
    delete curve;
    curve = nullptr;
}

float VornaEngine_AnimationCurve_Evaluate_Single(VornaEngine_AnimationCurve_t* self, float time_)
{
    return CurveRef(self).Evaluate(time_);
}

zentu::vm::ManagedArray* VornaEngine_AnimationCurve_GetKeys(VornaEngine_AnimationCurve_t* self)
{
    AnimationCurve* curve = &CurveRef(self);
    const int count = curve->GetKeyCount();
    zentu::vm::ManagedArray* keys = zentu::vm::ZentuApiArrayNew(
        EngineScriptClass(&CommonScriptingClasses::keyframe, "Keyframe"), static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i)
        std::memcpy(zentu::vm::ZentuArrayGetElementAddress(keys, sizeof(Keyframe), i), &curve->GetKey(i),
                    sizeof(Keyframe));
    return keys;
}

} // namespace zentu::icall
