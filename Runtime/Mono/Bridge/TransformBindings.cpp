// Natives of VornaEngine.Transform's internal calls: the engine transform's poses, matrices, point and
// direction mappings, parent and children, search by relative path, the changed flag and look-at.
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/LookRotation.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/ScriptApiTypes.h"
#include "Runtime/Transform/Transform.h"
#include "libzentu/vm/HostValues.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;

// Only declared here, so this code can hold and pass pointers to a wrapper but cannot reach its
// fields. The helpers below therefore cast to ScriptingObjectPtr to get at the native transform.
struct VornaEngine_Transform_t;

namespace
{

// `this` and the transforms a call cannot do without (RectTransform derives from Transform).
Transform& Self(VornaEngine_Transform_t* wrapper)
{
    // The result is a reference, so the natives below use it at once and make no null test of
    // their own. An argument that may be missing has to go through Optional instead.
    return ScriptingObjectToNativeChecked<Transform>(reinterpret_cast<ScriptingObjectPtr>(wrapper));
}
// An optional transform argument: null for null, unbound and destroyed wrappers.
Transform* Optional(VornaEngine_Transform_t* wrapper)
{
    // The null is meaningful to the callers: passed on to SetParent, it leaves the transform
    // without a parent, as DetachChildren does with a literal nullptr.
    return ScriptingObjectToNative<Transform>(reinterpret_cast<ScriptingObjectPtr>(wrapper));
}
// The way back from engine to scripts, used for a parent, a child or a search result. There is no
// null test here, so a missing parent or an unmatched path reaches GetOrCreateManagedWrapper as it
// is.
VornaEngine_Transform_t* Wrap(Transform* transform)
{
    // The wrapper is found or made by the helper and not built here, so this function neither owns
    // nor releases it.
    return reinterpret_cast<VornaEngine_Transform_t*>(GetOrCreateManagedWrapper(transform));
}

// Tells the scripts where a transform's changed flag lies from the native object a bound wrapper caches
// (the same for every transform and class derived from it), so that they read it without this call.
void PublishChangedOffset(const Transform& transform)
{
    // One flag for the whole process is enough, because the published value is a distance within
    // the object and not the address of one transform.
    static bool s_Published = false;
    if (s_Published)
        return;
    // Set before publishing, so from here on later calls return at the test above and the offset
    // is handed over once.
    s_Published = true;
    // The conversion to Object matters: the distance must start at the Object part, which is the
    // address a wrapper caches. If Transform had another base in front of Object, measuring from
    // &transform would give a different number.
    const Object* native = &transform;
    // Both addresses are cast to char pointers so that the difference counts bytes. With the
    // Object part at 0x1000 and the flag at 0x1040, the published offset is 0x40, that is 64.
    zentu::vm::ZentuPublishTransformChangedOffset(reinterpret_cast<const char*>(transform.GetHasChangedAddress()) -
                                                  reinterpret_cast<const char*>(native));
}

} // namespace

namespace zentu::icall
{

// Pattern of the getters down to the matrices: the result leaves through value_, which must point
// to storage of the caller, and nothing is returned. Self is resolved before the write, so value_
// keeps its old content if that check does not come back.
void VornaEngine_Transform_INTERNAL_get_position_VornaEngine_Vector3Ref(VornaEngine_Transform_t* self,
                                                                        VornaEngine_Vector3_t* value_)
{
    *value_ = FromNative(Self(self).GetPosition());
}
// Pattern of the setters: value_ is a pointer only because the struct crosses by reference. It is
// read once and not written, so the caller's copy stays as it was even if the engine stores
// something slightly different.
void VornaEngine_Transform_INTERNAL_set_position_VornaEngine_Vector3Ref(VornaEngine_Transform_t* self,
                                                                        VornaEngine_Vector3_t* value_)
{
    Self(self).SetPosition(ToNative(*value_));
}
// Relative to the parent, unlike get_position. With a parent at (10,0,0) that is neither rotated
// nor scaled, a child at world (12,0,0) reads (2,0,0) here.
void VornaEngine_Transform_INTERNAL_get_localPosition_VornaEngine_Vector3Ref(VornaEngine_Transform_t* self,
                                                                             VornaEngine_Vector3_t* value_)
{
    *value_ = FromNative(Self(self).GetLocalPosition());
}
void VornaEngine_Transform_INTERNAL_set_localPosition_VornaEngine_Vector3Ref(VornaEngine_Transform_t* self,
                                                                             VornaEngine_Vector3_t* value_)
{
    // The value is taken as parent-relative and no conversion from world space is made, so a world
    // position given here would be offset by the parent's own pose.
    Self(self).SetLocalPosition(ToNative(*value_));
}
void VornaEngine_Transform_INTERNAL_get_localEulerAngles_VornaEngine_Vector3Ref(VornaEngine_Transform_t* self,
                                                                                VornaEngine_Vector3_t* value_)
{
    *value_ = FromNative(Self(self).GetLocalEulerAngles());
}
void VornaEngine_Transform_INTERNAL_set_localEulerAngles_VornaEngine_Vector3Ref(VornaEngine_Transform_t* self,
                                                                                VornaEngine_Vector3_t* value_)
{
    // The three angles go on in the unit the scripts use; the bridge neither converts nor wraps
    // them. A value read back through the getter comes from the engine's own rotation state and
    // need not equal the triple that was set.
    Self(self).SetLocalEulerAngles(ToNative(*value_));
}
void VornaEngine_Transform_INTERNAL_get_rotation_VornaEngine_QuaternionRef(VornaEngine_Transform_t* self,
                                                                           VornaEngine_Quaternion_t* value_)
{
    *value_ = FromNative(Self(self).GetRotation());
}
void VornaEngine_Transform_INTERNAL_set_rotation_VornaEngine_QuaternionRef(VornaEngine_Transform_t* self,
                                                                           VornaEngine_Quaternion_t* value_)
{
    // Nothing in this function normalises the quaternion, so a script that builds one by hand
    // passes its length on to the engine too.
    Self(self).SetRotation(ToNative(*value_));
}
void VornaEngine_Transform_INTERNAL_get_localRotation_VornaEngine_QuaternionRef(VornaEngine_Transform_t* self,
                                                                                VornaEngine_Quaternion_t* value_)
{
    *value_ = FromNative(Self(self).GetLocalRotation());
}
void VornaEngine_Transform_INTERNAL_set_localRotation_VornaEngine_QuaternionRef(VornaEngine_Transform_t* self,
                                                                                VornaEngine_Quaternion_t* value_)
{
    // The same hand-over as set_rotation, but the engine takes this rotation relative to the
    // parent. For a transform without a parent the two mean the same.
    Self(self).SetLocalRotation(ToNative(*value_));
}
void VornaEngine_Transform_INTERNAL_get_localScale_VornaEngine_Vector3Ref(VornaEngine_Transform_t* self,
                                                                          VornaEngine_Vector3_t* value_)
{
    *value_ = FromNative(Self(self).GetLocalScale());
}
void VornaEngine_Transform_INTERNAL_set_localScale_VornaEngine_Vector3Ref(VornaEngine_Transform_t* self,
                                                                          VornaEngine_Vector3_t* value_)
{
    // Zero and negative factors are not filtered here. With a zero factor the local-to-world
    // matrix has no true inverse, which concerns the inverse mappings further down.
    Self(self).SetLocalScale(ToNative(*value_));
}
// There is a getter only. Three factors cannot describe every world scale: a child turned by 45
// degrees under a parent scaled (2,1,1) is sheared, and the shear is lost in this result.
void VornaEngine_Transform_INTERNAL_get_lossyScale_VornaEngine_Vector3Ref(VornaEngine_Transform_t* self,
                                                                          VornaEngine_Vector3_t* value_)
{
    *value_ = FromNative(Self(self).GetWorldScaleLossy());
}
// Maps world coordinates into the transform's own space, the opposite of the next getter. For an
// unrotated, unscaled root at (5,0,0) this matrix moves by -5 along x and the other by +5.
void VornaEngine_Transform_INTERNAL_get_worldToLocalMatrix_VornaEngine_Matrix4x4Ref(VornaEngine_Transform_t* self,
                                                                                    VornaEngine_Matrix4x4_t* value_)
{
    *value_ = FromNative(Self(self).GetWorldToLocalMatrix());
}
void VornaEngine_Transform_INTERNAL_get_localToWorldMatrix_VornaEngine_Matrix4x4Ref(VornaEngine_Transform_t* self,
                                                                                    VornaEngine_Matrix4x4_t* value_)
{
    *value_ = FromNative(Self(self).GetLocalToWorldMatrix());
}

// Returns the wrapper of the parent and not of self; for a root the outcome depends on what Wrap
// makes of a missing parent.
VornaEngine_Transform_t* VornaEngine_Transform_get_parentInternal(VornaEngine_Transform_t* self)
{
    return Wrap(Self(self).GetParent());
}
void VornaEngine_Transform_set_parentInternal_VornaEngine_Transform(VornaEngine_Transform_t* self,
                                                                    VornaEngine_Transform_t* value_)
{
    // The property form has no flag to pass, so it always keeps the world pose. The engine's yes
    // or no to the re-parenting is not handed to the script.
    Self(self).SetParent(Optional(value_), kWorldPositionStays);
}
void VornaEngine_Transform_SetParent_VornaEngine_Transform_Boolean(VornaEngine_Transform_t* self,
                                                                   VornaEngine_Transform_t* parent_,
                                                                   bool worldPositionStays_)
{
    // Take a root at (1,0,0) that moves under an unrotated, unscaled parent at (10,0,0). With true
    // the world position stays 1 and the local one becomes -9; with false the local position stays
    // 1 and the world one becomes 11.
    Self(self).SetParent(Optional(parent_), worldPositionStays_ ? kWorldPositionStays : kLocalPositionStays);
}

// Also the exclusive upper bound for GetChild: valid indices run from 0 to this count minus 1.
int32_t VornaEngine_Transform_get_childCount(VornaEngine_Transform_t* self) { return Self(self).GetChildrenCount(); }
VornaEngine_Transform_t* VornaEngine_Transform_GetChild_Int32(VornaEngine_Transform_t* self, int32_t index_)
{
    Transform& transform = Self(self);
    // With three children, index 2 passes while 3 and -1 raise; with none, index 0 raises as well.
    // The code relies on the raise not returning, since GetChild comes next without a further
    // test.
    if (index_ < 0 || index_ >= transform.GetChildrenCount())
        RaiseVornaExceptionFormat("Transform child out of bounds");
    return Wrap(transform.GetChild(index_));
}
void VornaEngine_Transform_DetachChildren(VornaEngine_Transform_t* self)
{
    // Resolved once before the loop; the same reference serves each pass while its child list
    // shrinks.
    Transform& transform = Self(self);
    // The engine refuses a re-parenting while a game object is being destroyed or activated; the first
    // child then stays, so the walk ends instead of asking again forever.
    while (transform.GetChildrenCount() > 0)
    {
        // Index 0 is taken each time because a detached child leaves the list and the rest move
        // up. Three children give counts 3, 2, 1, 0; an index counting upwards would skip every
        // second child.
        Transform* child = transform.GetChild(0);
        // The result of SetParent is what lets the loop end on a refusal, so it must stay in the
        // condition. Children detached before that remain detached.
        if (child == nullptr || !child->SetParent(nullptr, kWorldPositionStays))
            break;
    }
}
void VornaEngine_Transform_SetAsFirstSibling(VornaEngine_Transform_t* self) { Self(self).SetAsFirstSibling(); }
VornaEngine_Transform_t* VornaEngine_Transform_Find_String(VornaEngine_Transform_t* self, ManagedString* name_)
{
    Transform& transform = Self(self);
    // The converted string is a temporary that lives to the end of this statement, so its c_str()
    // is valid during the search but must not be kept. As a C string, the path ends at the first
    // zero character.
    return Wrap(transform.Find(ScriptingStringToUTF8(reinterpret_cast<ManagedObject*>(name_)).c_str()));
}
// Besides answering, the first call enables the direct read: once the offset is published, scripts
// can look at the flag in native memory themselves.
bool VornaEngine_Transform_get_hasChanged(VornaEngine_Transform_t* self)
{
    const Transform& transform = Self(self);
    // Placed after Self because the offset is measured on a live transform.
    PublishChangedOffset(transform);
    // Reading through a const reference does not clear the flag. A script that wants to notice the
    // next change has to set it to false through the setter below.
    return transform.GetHasChanged();
}
void VornaEngine_Transform_set_hasChanged_Boolean(VornaEngine_Transform_t* self, bool value_)
{
    // Takes both values, so a script can clear the flag or raise it by hand. The offset is not
    // published from here, only from the getter.
    Self(self).SetHasChanged(value_);
}

// From here on the four mappings return their result by value, where the getters above wrote
// through a pointer. The argument is still a pointer, and is only read.
VornaEngine_Vector3_t
VornaEngine_Transform_INTERNAL_CALL_TransformDirection_VornaEngine_Transform_VornaEngine_Vector3Ref(
    VornaEngine_Transform_t* self_, VornaEngine_Vector3_t* direction_)
{
    return FromNative(Self(self_).TransformDirection(ToNative(*direction_)));
}
VornaEngine_Vector3_t
VornaEngine_Transform_INTERNAL_CALL_InverseTransformDirection_VornaEngine_Transform_VornaEngine_Vector3Ref(
    VornaEngine_Transform_t* self_, VornaEngine_Vector3_t* direction_)
{
    // The opposite mapping to TransformDirection: the input is in world space and the result in
    // the space of self_.
    return FromNative(Self(self_).InverseTransformDirection(ToNative(*direction_)));
}
// A point takes the transform's position into account, a direction does not. For an unrotated,
// unscaled root at (10,0,0), the point (1,0,0) becomes (11,0,0), while the direction (1,0,0) stays
// (1,0,0).
VornaEngine_Vector3_t VornaEngine_Transform_INTERNAL_CALL_TransformPoint_VornaEngine_Transform_VornaEngine_Vector3Ref(
    VornaEngine_Transform_t* self_, VornaEngine_Vector3_t* position_)
{
    return FromNative(Self(self_).TransformPoint(ToNative(*position_)));
}
VornaEngine_Vector3_t
VornaEngine_Transform_INTERNAL_CALL_InverseTransformPoint_VornaEngine_Transform_VornaEngine_Vector3Ref(
    VornaEngine_Transform_t* self_, VornaEngine_Vector3_t* position_)
{
    // Undoes TransformPoint: with the same root at (10,0,0), the world point (11,0,0) comes back
    // as (1,0,0).
    return FromNative(Self(self_).InverseTransformPoint(ToNative(*position_)));
}

void VornaEngine_Transform_INTERNAL_CALL_LookAt_VornaEngine_Transform_VornaEngine_Vector3Ref_VornaEngine_Vector3Ref(
    VornaEngine_Transform_t* self_, VornaEngine_Vector3_t* worldPosition_, VornaEngine_Vector3_t* worldUp_)
{
    Transform& transform = Self(self_);
    // Both points are in world space, which is why the result goes to SetRotation and not to
    // SetLocalRotation. From (0,0,2) to a target at (0,0,5) the direction is (0,0,3), passed on
    // without normalising; a target at the transform's own position gives a zero vector.
    const Vector3f direction = ToNative(*worldPosition_) - transform.GetPosition();
    // Filled by ComputeLookRotation and used only when that returns true, so no initial value is
    // given here.
    Quaternionf rotation;
    // Too short a direction to look along: the rotation stays.
    if (ComputeLookRotation(direction, ToNative(*worldUp_), rotation))
        transform.SetRotation(rotation);
}

} // namespace zentu::icall
