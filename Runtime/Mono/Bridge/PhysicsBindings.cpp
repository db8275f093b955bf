// Natives of the 3D physics internal calls (ray casts, the rigid body, the colliders) and the converter
// that turns a native collision record into the script Collision its messages carry. Main thread.
#include <cstring>

#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/ModuleScriptCalls.h"
#include "Runtime/Mono/Bridge/MonoBehaviour.h"
#include "Runtime/Mono/Bridge/PhysicsScriptRecords.h"
#include "Runtime/Mono/Bridge/ScriptApiTypes.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsQueries.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;

// Script calls arrive with opaque object handles and pointers to script structs. Self turns a
// handle into the native body or collider, or raises, and the ToNative and FromNative helpers
// convert the values on the way in and out. Ray casts write hits in the script's layout, with
// colliders given as script objects. Collision messages take a separate path:
// RegisterPhysicsScriptCalls installs ConvertCollision, which builds the script Collision from the
// receiver's point of view.
struct VornaEngine_Rigidbody_t;
struct VornaEngine_Collider_t;
struct VornaEngine_BoxCollider_t;
struct VornaEngine_CharacterController_t;
struct VornaEngine_RaycastHit_t;

namespace
{

// The script RaycastHit: the native record with the collider as its script object.
struct ScriptRaycastHit
{
    // Two three-float vectors take 24 bytes, faceID and distance 8 more and the barycentric pair
    // another 8, so the collider reference starts at 40.
    VornaEngine_Vector3_t point;
    VornaEngine_Vector3_t normal;
    uint32_t faceID;
    float distance;
    float barycentric[2];
    ScriptingObjectPtr collider;
};
// RaycastAll steps through its array with this size, so a mismatch would misplace whole elements,
// not just one field.
static_assert(sizeof(ScriptRaycastHit) == 48 && offsetof(ScriptRaycastHit, collider) == 40,
              "RaycastHit crosses as 48 bytes with the collider at 40");

// Written field by field, so no native pointer ever sits in managed memory.
void ToScript(const RaycastHit& hit, ScriptRaycastHit& out)
{
    out.point = FromNative(hit.point);
    out.normal = FromNative(hit.normal);
    out.faceID = hit.faceID;
    out.distance = hit.distance;
    // Two weights are enough, because the three barycentric weights of a point add up to 1: 0.25
    // and 0.5 leave 0.25 for the third.
    out.barycentric[0] = hit.barycentricCoordinate.x;
    out.barycentric[1] = hit.barycentricCoordinate.y;
    out.collider = GetOrCreateManagedWrapper(hit.collider);
}

// The script ContactPoint: point, normal, this collider, the other collider.
struct ScriptContactPoint
{
    // The converter writes these directly into the elements of the contacts array, so the order
    // has to stay that of the script struct.
    VornaEngine_Vector3_t point;
    VornaEngine_Vector3_t normal;
    ScriptingObjectPtr thisCollider;
    ScriptingObjectPtr otherCollider;
};

// Only changes the pointer's type. Taking void* lets the different opaque handle types share it,
// and no check is made here.
ScriptingObjectPtr Wrapper(void* managed) { return reinterpret_cast<ScriptingObjectPtr>(managed); }
// The receiver's native body or collider. The cached pointer is checked for the class too: a body's
// script object handed to a collider call raises instead of being read as a collider.
template <class T, class W>
T& Self(W* self)
{
    Object& object = ScriptingObjectToNativeChecked(Wrapper(self), T::kClassID);
    // IsDerivedFrom also accepts subclasses, so Self<Collider> takes the script object of a more
    // specific collider.
    if (!object.IsDerivedFrom(T::kClassID))
        RaiseNullReferenceForObject(Wrapper(self));
    // The static_cast does no check of its own. It relies on the test above and on the raise not
    // returning.
    return static_cast<T&>(object);
}

// The Collision of the record's receiving side: the other side's body and collider, the relative velocity
// and contact normals seen from the receiver (the record holds them from the first side's view).
ScriptingObjectPtr ConvertCollision(const void* data)
{
    // The pointer is untyped because converters share one signature; registration under
    // kMessageDataCollision is what makes this cast right.
    const auto& record = *static_cast<const CollisionRecord*>(data);
    const ScriptingClassRecord collisionClass = EngineScriptClass(&CommonScriptingClasses::collision, "Collision");
    const ScriptingClassRecord contactClass = EngineScriptClass(&CommonScriptingClasses::contactPoint, "ContactPoint");
    // Leaves before allocating anything when either class cannot be found, and the result is then
    // null.
    if (collisionClass == nullptr || contactClass == nullptr)
        return nullptr;
    // Any value other than 0 counts as side 1. For receiverSide 1, self is 1, other is 0 and sign
    // is -1, so a relative velocity recorded as (3, 0, 0) is handed over as (-3, 0, 0).
    const int self = record.receiverSide == 0 ? 0 : 1;
    const int other = 1 - self;
    const float sign = self == 0 ? 1.0f : -1.0f;
    ScriptingObjectPtr collision = zentu::vm::ZentuApiObjectNew(collisionClass);
    // The length comes from the record's own vector, so there is one script contact for each
    // native one, and none gives an array of length 0.
    ManagedArray* contacts = zentu::vm::ZentuApiArrayNew(contactClass, static_cast<uint32_t>(record.contacts.size()));
    for (size_t i = 0; i < record.contacts.size(); ++i)
    {
        const CollisionRecord::Contact& contact = record.contacts[i];
        auto* element = static_cast<ScriptContactPoint*>(
            zentu::vm::ZentuArrayGetElementAddress(contacts, sizeof(ScriptContactPoint), static_cast<int32_t>(i)));
        element->point = FromNative(contact.point);
        element->normal = FromNative(contact.normal * sign);
        // The colliders come from the contact, not the record, so contacts of one collision may
        // name different pairs. The same self and other indices keep the receiver's collider
        // first.
        element->thisCollider = GetOrCreateManagedWrapper(contact.colliders[self]);
        element->otherCollider = GetOrCreateManagedWrapper(contact.colliders[other]);
    }
    // SetScriptField looks the field up by name and writes nothing if the class lacks it, so
    // renaming a field in the script class means changing its string here too.
    SetScriptField(collision, "m_RelativeVelocity", FromNative(record.relativeVelocity * sign));
    SetScriptField(collision, "m_Rigidbody", GetOrCreateManagedWrapper(record.rigidbodies[other]));
    // The body and collider are those of the other side, while the receiver's own collider appears
    // only in the contacts.
    SetScriptField(collision, "m_Collider", GetOrCreateManagedWrapper(record.colliders[other]));
    SetScriptField(collision, "m_Contacts", reinterpret_cast<ScriptingObjectPtr>(contacts));
    return collision;
}

} // namespace

// Until this has run, the converter above is not connected to collision messages.
void RegisterPhysicsScriptCalls() { SetNativeMessageCollisionConverter(kMessageDataCollision, &ConvertCollision); }

namespace zentu::icall
{

// Finds a single hit and tells by the return value whether there was one.
bool VornaEngine_Physics_INTERNAL_CALL_Internal_Raycast_VornaEngine_Vector3Ref_VornaEngine_Vector3Ref_VornaEngine_RaycastHitRef_Single_Int32(
    VornaEngine_Vector3_t* origin_, VornaEngine_Vector3_t* direction_, VornaEngine_RaycastHit_t* hitInfo_,
    float distance_, int32_t layermask_)
{
    auto& out = *reinterpret_cast<ScriptRaycastHit*>(hitInfo_);
    // Cleared before the query, so after a miss the collider is null. The other fields of the
    // caller's struct are left as they were.
    out.collider = nullptr;
    RaycastHit hit;
    // The cast to unsigned keeps the mask's bits: a script mask of -1 becomes 0xFFFFFFFF, with all
    // 32 bits set.
    if (!PhysicsRaycast(ToNative(*origin_), ToNative(*direction_), hit, distance_, static_cast<uint32_t>(layermask_)))
        return false;
    ToScript(hit, out);
    return true;
}

// Returns a newly made array in the order the query gave the hits, with length 0 when nothing was
// struck.
ManagedArray* VornaEngine_Physics_INTERNAL_CALL_RaycastAll_VornaEngine_Vector3Ref_VornaEngine_Vector3Ref_Single_Int32(
    VornaEngine_Vector3_t* origin_, VornaEngine_Vector3_t* direction_, float distance_, int32_t layermask_)
{
    const std::vector<RaycastHit> hits =
        PhysicsRaycastAll(ToNative(*origin_), ToNative(*direction_), distance_, static_cast<uint32_t>(layermask_));
    ManagedArray* array = zentu::vm::ZentuApiArrayNew(
        EngineScriptClass(&CommonScriptingClasses::raycastHit, "RaycastHit"), static_cast<uint32_t>(hits.size()));
    for (size_t i = 0; i < hits.size(); ++i)
        ToScript(hits[i], *static_cast<ScriptRaycastHit*>(zentu::vm::ZentuArrayGetElementAddress(
                              array, sizeof(ScriptRaycastHit), static_cast<int32_t>(i))));
    return array;
}

void VornaEngine_Rigidbody_set_useGravity_Boolean(VornaEngine_Rigidbody_t* self, bool value_)
{
    Self<Rigidbody>(self).SetUseGravity(value_);
}
void VornaEngine_Rigidbody_set_isKinematic_Boolean(VornaEngine_Rigidbody_t* self, bool value_)
{
    Self<Rigidbody>(self).SetIsKinematic(value_);
}
// The force is dropped without an error when the body is kinematic. Self runs first, so a bad
// handle still raises in that case. The mode goes through as the script enum's number, so both
// sides must number the modes alike.
void VornaEngine_Rigidbody_INTERNAL_CALL_AddForce_VornaEngine_Rigidbody_VornaEngine_Vector3Ref_VornaEngine_ForceMode(
    VornaEngine_Rigidbody_t* self_, VornaEngine_Vector3_t* force_, int32_t mode_)
{
    Rigidbody& body = Self<Rigidbody>(self_);
    if (!body.GetIsKinematic())
        body.AddForce(ToNative(*force_), mode_);
}
// The quaternion goes back through value_, which is written only after Self has accepted the
// handle.
void VornaEngine_Rigidbody_INTERNAL_get_rotation_VornaEngine_QuaternionRef(VornaEngine_Rigidbody_t* self,
                                                                           VornaEngine_Quaternion_t* value_)
{
    *value_ = FromNative(Self<Rigidbody>(self).GetRotation());
}
void VornaEngine_Rigidbody_INTERNAL_CALL_MovePosition_VornaEngine_Rigidbody_VornaEngine_Vector3Ref(
    VornaEngine_Rigidbody_t* self_, VornaEngine_Vector3_t* position_)
{
    Self<Rigidbody>(self_).MovePosition(ToNative(*position_));
}
void VornaEngine_Rigidbody_INTERNAL_CALL_MoveRotation_VornaEngine_Rigidbody_VornaEngine_QuaternionRef(
    VornaEngine_Rigidbody_t* self_, VornaEngine_Quaternion_t* rot_)
{
    Self<Rigidbody>(self_).MoveRotation(ToNative(*rot_));
}
void VornaEngine_Rigidbody_INTERNAL_CALL_WakeUp_VornaEngine_Rigidbody(VornaEngine_Rigidbody_t* self_)
{
    Self<Rigidbody>(self_).WakeUp();
}

bool VornaEngine_Collider_get_enabled(VornaEngine_Collider_t* self) { return Self<Collider>(self).GetEnabled(); }
void VornaEngine_Collider_set_enabled_Boolean(VornaEngine_Collider_t* self, bool value_)
{
    Self<Collider>(self).SetEnabled(value_);
}
// Self checks the collider's handle, then the body is handed back as its script object, never as a
// native pointer.
VornaEngine_Rigidbody_t* VornaEngine_Collider_get_attachedRigidbody(VornaEngine_Collider_t* self)
{
    return reinterpret_cast<VornaEngine_Rigidbody_t*>(GetOrCreateManagedWrapper(Self<Collider>(self).GetRigidbody()));
}
void VornaEngine_Collider_set_isTrigger_Boolean(VornaEngine_Collider_t* self, bool value_)
{
    Self<Collider>(self).SetIsTrigger(value_);
}
void VornaEngine_Collider_INTERNAL_get_bounds_VornaEngine_BoundsRef(VornaEngine_Collider_t* self,
                                                                    VornaEngine_Bounds_t* value_)
{
    // The braces below fill the script Bounds by position: centre first, then extent.
    const AABB bounds = Self<Collider>(self).GetBounds();
    *value_ = VornaEngine_Bounds_t{FromNative(bounds.GetCenter()), FromNative(bounds.GetExtent())};
}

// A non-finite motion is refused by the controller (logged) and returns 0.
int32_t VornaEngine_CharacterController_INTERNAL_CALL_Move_VornaEngine_CharacterController_VornaEngine_Vector3Ref(
    VornaEngine_CharacterController_t* self_, VornaEngine_Vector3_t* motion_)
{
    // The controller's result crosses to the script as a plain 32-bit integer.
    return static_cast<int32_t>(Self<CharacterController>(self_).Move(ToNative(*motion_)));
}
bool VornaEngine_CharacterController_get_isGrounded(VornaEngine_CharacterController_t* self)
{
    return Self<CharacterController>(self).IsGrounded();
}

// Self<BoxCollider> is narrower than Self<Collider>: the script object of another kind of collider
// raises here instead of being read as a box.
void VornaEngine_BoxCollider_INTERNAL_get_center_VornaEngine_Vector3Ref(VornaEngine_BoxCollider_t* self,
                                                                        VornaEngine_Vector3_t* value_)
{
    *value_ = FromNative(Self<BoxCollider>(self).GetCenter());
}
void VornaEngine_BoxCollider_INTERNAL_set_center_VornaEngine_Vector3Ref(VornaEngine_BoxCollider_t* self,
                                                                        VornaEngine_Vector3_t* value_)
{
    // The vector is copied into a native value, so the collider does not depend on the script's
    // memory after the call.
    Self<BoxCollider>(self).SetCenter(ToNative(*value_));
}
void VornaEngine_BoxCollider_INTERNAL_set_size_VornaEngine_Vector3Ref(VornaEngine_BoxCollider_t* self,
                                                                      VornaEngine_Vector3_t* value_)
{
    Self<BoxCollider>(self).SetSize(ToNative(*value_));
}

} // namespace zentu::icall
