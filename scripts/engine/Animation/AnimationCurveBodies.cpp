// Keyframe's constructors and accessors; AnimationCurve's constructors and finalizer around its native
// curve (the release first, then the base finalizer even when the release raises).
#include "VornaEngine.gen.h"
#include "scripts/engine/ObjectModel/NativeRecordFinalizer.h"

using zentu::vm::ZentuMethod;
using Keyframe = VornaEngine::Keyframe;

// Gives Keyframe its values in place and ties AnimationCurve to a native curve. This short
// constructor sets both tangents to zero, while the longer one takes them from the caller. The
// keyframe accessors touch only the struct behind self. A curve object calls Init once in its
// constructor and Cleanup in its finalizer, and reads its keys through GetKeys in between.
void VornaEngine_Keyframe_ctor_Single_Single(Keyframe* self, float time_, float value_, const ZentuMethod*)
{
    *self = Keyframe{time_, value_, 0.0f, 0.0f};
}
// The whole struct is overwritten, and the values are matched by position: time, value, in
// tangent, out tangent. All four are floats, so a swapped pair would still compile.
void VornaEngine_Keyframe_ctor_Single_Single_Single_Single(Keyframe* self, float time_, float value_, float inTangent_,
                                                           float outTangent_, const ZentuMethod*)
{
    *self = Keyframe{time_, value_, inTangent_, outTangent_};
}
float VornaEngine_Keyframe_get_time(Keyframe* self, const ZentuMethod*) { return self->m_Time; }
// Changes only this struct; nothing here re-sorts keys or informs a curve that the time has moved.
void VornaEngine_Keyframe_set_time_Single(Keyframe* self, float value_, const ZentuMethod*) { self->m_Time = value_; }
float VornaEngine_Keyframe_get_value(Keyframe* self, const ZentuMethod*) { return self->m_Value; }
void VornaEngine_Keyframe_set_value_Single(Keyframe* self, float value_, const ZentuMethod*) { self->m_Value = value_; }
float VornaEngine_Keyframe_get_inTangent(Keyframe* self, const ZentuMethod*) { return self->m_InTangent; }
void VornaEngine_Keyframe_set_inTangent_Single(Keyframe* self, float value_, const ZentuMethod*)
{
    // The two tangents are independent: setting this one leaves m_OutTangent as it was.
    self->m_InTangent = value_;
}
float VornaEngine_Keyframe_get_outTangent(Keyframe* self, const ZentuMethod*) { return self->m_OutTangent; }
void VornaEngine_Keyframe_set_outTangent_Single(Keyframe* self, float value_, const ZentuMethod*)
{
    self->m_OutTangent = value_;
}

void VornaEngine_AnimationCurve_ctor_VornaEngine_KeyframeArray(VornaEngine::AnimationCurve* self,
                                                               zentu::vm::ManagedArray* keys_, const ZentuMethod*)
{
    // The base constructor runs before Init attaches the native curve to the object.
    Call_System_Object_ctor(self);
    self->Init(keys_);
}
void VornaEngine_AnimationCurve_ctor(VornaEngine::AnimationCurve* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    // Null stands for "no keys given", so this makes the same Init call as the array constructor
    // does when it receives null.
    self->Init(nullptr);
}
void VornaEngine_AnimationCurve_Finalize(VornaEngine::AnimationCurve* self, const ZentuMethod*)
{
    // Cleanup is called without a condition, unlike the release of an AnimationEvent, which first
    // checks who made the record.
    FinalizeAfterRelease(self, [](auto* owner) { owner->Cleanup(); });
}
zentu::vm::ManagedArray* VornaEngine_AnimationCurve_get_keys(VornaEngine::AnimationCurve* self, const ZentuMethod*)
{
    // The array comes straight from GetKeys on each call; this getter caches nothing.
    return self->GetKeys();
}
