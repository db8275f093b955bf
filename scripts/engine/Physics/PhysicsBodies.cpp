// 3D physics for scripts: the ray-cast overloads and their defaults, the hit record's body and transform
// (the body is preferred over the collider), the rigid body's and colliders' value-passing wrappers, and
// the collision record's game object.
#include "VornaEngine.gen.h"

using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;
using Vector3 = VornaEngine::Vector3;
using Quaternion = VornaEngine::Quaternion;
using Bounds = VornaEngine::Bounds;
using Ray = VornaEngine::Ray;
using RaycastHit = VornaEngine::RaycastHit;
using Rigidbody = VornaEngine::Rigidbody;
using Collider = VornaEngine::Collider;
using BoxCollider = VornaEngine::BoxCollider;
using Transform = VornaEngine::Transform;
using GameObject = VornaEngine::GameObject;

namespace
{
// Every layer but layer 2 (the one ray casts skip unless asked for).
constexpr int32_t kDefaultRaycastLayers = -5;

// Tests with the engine's conversion, so a reference to a destroyed object counts as missing
// although its pointer is not null.
bool Alive(VornaEngine::Object* object) { return Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(object); }
} // namespace

Vector3 VornaEngine_RaycastHit_get_point(RaycastHit* self, const ZentuMethod*) { return self->m_Point; }
Vector3 VornaEngine_RaycastHit_get_normal(RaycastHit* self, const ZentuMethod*) { return self->m_Normal; }
float VornaEngine_RaycastHit_get_distance(RaycastHit* self, const ZentuMethod*) { return self->m_Distance; }
Collider* VornaEngine_RaycastHit_get_collider(RaycastHit* self, const ZentuMethod*) { return self->m_Collider; }
Rigidbody* VornaEngine_RaycastHit_get_rigidbody(RaycastHit* self, const ZentuMethod*)
{
    // Goes through the collider each time, so the answer reflects the body attached now and not
    // the one at the time of the cast. A missing or destroyed collider gives null.
    return Alive(self->m_Collider) ? self->m_Collider->attachedRigidbody() : nullptr;
}
Transform* VornaEngine_RaycastHit_get_transform(RaycastHit* self, const ZentuMethod*)
{
    // The body comes from the property above, which has already tested the collider. The collider
    // is tested again below because a null body can mean either no collider or a collider without
    // a body, and only the second case has a transform to return.
    Rigidbody* body = self->rigidbody();
    if (Alive(body))
        return body->transform();
    if (Alive(self->m_Collider))
        return self->m_Collider->transform();
    return nullptr;
}

bool VornaEngine_Physics_Raycast_VornaEngine_Ray_VornaEngine_RaycastHitRef_Single_Int32(Ray ray_, RaycastHit* hitInfo_,
                                                                                        float distance_,
                                                                                        int32_t layerMask_,
                                                                                        const ZentuMethod*)
{
    // Splits the ray into origin and direction and joins the vector overload's path at
    // Internal_Raycast.
    return VornaEngine::Physics::Internal_Raycast(ray_.origin(), ray_.direction(), hitInfo_, distance_, layerMask_);
}
bool VornaEngine_Physics_Raycast_VornaEngine_Ray_VornaEngine_RaycastHitRef_Single(Ray ray_, RaycastHit* hitInfo_,
                                                                                  float distance_, const ZentuMethod*)
{
    // The default mask -5 is the complement of 4: all bits are set except bit 2. A caller who
    // wants that layer included must pass a mask through the overload with four arguments.
    return Call_VornaEngine_Physics_Raycast_VornaEngine_Ray_VornaEngine_RaycastHitRef_Single_Int32(
        ray_, hitInfo_, distance_, kDefaultRaycastLayers);
}
bool VornaEngine_Physics_Raycast_VornaEngine_Vector3_VornaEngine_Vector3_VornaEngine_RaycastHitRef_Single_Int32(
    Vector3 origin_, Vector3 direction_, RaycastHit* hitInfo_, float distance_, int32_t layerMask_, const ZentuMethod*)
{
    return VornaEngine::Physics::Internal_Raycast(origin_, direction_, hitInfo_, distance_, layerMask_);
}
bool VornaEngine_Physics_Internal_Raycast_VornaEngine_Vector3_VornaEngine_Vector3_VornaEngine_RaycastHitRef_Single_Int32(
    Vector3 origin_, Vector3 direction_, RaycastHit* hitInfo_, float distance_, int32_t layermask_, const ZentuMethod*)
{
    // All the single-hit overloads above end here. The record is passed on without being cleared,
    // so after a false result it may still hold earlier contents; callers should read it only when
    // the result is true.
    return VornaEngine::Physics::INTERNAL_CALL_Internal_Raycast(&origin_, &direction_, hitInfo_, distance_, layermask_);
}
ManagedArray* VornaEngine_Physics_RaycastAll_VornaEngine_Ray_Single_Int32(Ray ray_, float distance_, int32_t layerMask_,
                                                                          const ZentuMethod*)
{
    // The ray form only unpacks its two vectors; the vector overload makes the engine call. There
    // is no default mask here, so callers have to state the layers.
    return Call_VornaEngine_Physics_RaycastAll_VornaEngine_Vector3_VornaEngine_Vector3_Single_Int32(
        ray_.origin(), ray_.direction(), distance_, layerMask_);
}
ManagedArray* VornaEngine_Physics_RaycastAll_VornaEngine_Vector3_VornaEngine_Vector3_Single_Int32(
    Vector3 origin_, Vector3 direction_, float distance_, int32_t layermask_, const ZentuMethod*)
{
    // Returns the engine's array as it comes, with no sorting or filtering by distance on the way.
    return VornaEngine::Physics::INTERNAL_CALL_RaycastAll(&origin_, &direction_, distance_, layermask_);
}

void VornaEngine_Rigidbody_AddForce_VornaEngine_Vector3_VornaEngine_ForceMode(Rigidbody* self, Vector3 force_,
                                                                              int32_t mode_, const ZentuMethod*)
{
    // The other AddForce overloads end here, so this is the one place where the force and its mode
    // reach the engine.
    VornaEngine::Rigidbody::INTERNAL_CALL_AddForce(self, &force_, mode_);
}
void VornaEngine_Rigidbody_AddForce_Single_Single_Single_VornaEngine_ForceMode(Rigidbody* self, float x_, float y_,
                                                                               float z_, int32_t mode_,
                                                                               const ZentuMethod*)
{
    Call_VornaEngine_Rigidbody_AddForce_VornaEngine_Vector3_VornaEngine_ForceMode(self, Vector3{x_, y_, z_}, mode_);
}
void VornaEngine_Rigidbody_AddForce_VornaEngine_Vector3(Rigidbody* self, Vector3 force_, const ZentuMethod*)
{
    // Mode 0 is the default. The vector is split into three floats and rebuilt by the next
    // overload, which then calls the one above; the values are unchanged by the detour, and a
    // change in either overload affects this one too.
    Call_VornaEngine_Rigidbody_AddForce_Single_Single_Single_VornaEngine_ForceMode(self, force_.x, force_.y, force_.z,
                                                                                   0);
}
void VornaEngine_Rigidbody_MovePosition_VornaEngine_Vector3(Rigidbody* self, Vector3 position_, const ZentuMethod*)
{
    // Hands the target position to the engine. Nothing is written to the transform here, so
    // reading the position straight afterwards should not be assumed to give the new value.
    VornaEngine::Rigidbody::INTERNAL_CALL_MovePosition(self, &position_);
}
void VornaEngine_Rigidbody_MoveRotation_VornaEngine_Quaternion(Rigidbody* self, Quaternion rot_, const ZentuMethod*)
{
    // Takes a full target rotation, not a turn to be added to the current one.
    VornaEngine::Rigidbody::INTERNAL_CALL_MoveRotation(self, &rot_);
}
void VornaEngine_Rigidbody_WakeUp(Rigidbody* self, const ZentuMethod*)
{
    VornaEngine::Rigidbody::INTERNAL_CALL_WakeUp(self);
}
Quaternion VornaEngine_Rigidbody_get_rotation(Rigidbody* self, const ZentuMethod*)
{
    // The local gives the engine an address to write to and starts zeroed, which is not the
    // identity rotation; the real value is there only after the internal call. Bounds and the box
    // centre are read in the same way.
    Quaternion value{};
    self->INTERNAL_get_rotation(&value);
    return value;
}

Bounds VornaEngine_Collider_get_bounds(Collider* self, const ZentuMethod*)
{
    Bounds value{};
    // The bounds are returned as a copy, so editing them does not affect the collider, and a
    // stored copy does not follow later movement.
    self->INTERNAL_get_bounds(&value);
    return value;
}
Vector3 VornaEngine_BoxCollider_get_center(BoxCollider* self, const ZentuMethod*)
{
    Vector3 value{};
    self->INTERNAL_get_center(&value);
    return value;
}
void VornaEngine_BoxCollider_set_center_VornaEngine_Vector3(BoxCollider* self, Vector3 value_, const ZentuMethod*)
{
    // The centre is replaced as a whole. As the getter returns a copy, moving it along one axis
    // takes a read, an edit and this call.
    self->INTERNAL_set_center(&value_);
}
void VornaEngine_BoxCollider_set_size_VornaEngine_Vector3(BoxCollider* self, Vector3 value_, const ZentuMethod*)
{
    // The size is passed on as given, with no check for zero or negative extents at this level.
    self->INTERNAL_set_size(&value_);
}

void VornaEngine_Collision_ctor(VornaEngine::Collision*, const ZentuMethod*) {}
// The body's game object when the body is alive, else the collider's (a null collider raises).
GameObject* VornaEngine_Collision_get_gameObject(VornaEngine::Collision* self, const ZentuMethod*)
{
    // The body is tested for being alive and not just for null, so a body destroyed since the
    // collision falls through to the collider's object.
    if (Alive(self->m_Rigidbody))
        return self->m_Rigidbody->gameObject();
    return self->m_Collider->gameObject();
}

int32_t VornaEngine_CharacterController_Move_VornaEngine_Vector3(VornaEngine::CharacterController* self,
                                                                 Vector3 motion_, const ZentuMethod*)
{
    // The motion goes to the engine by address, neither scaled by frame time nor altered here, and
    // the integer result is returned as it comes.
    return VornaEngine::CharacterController::INTERNAL_CALL_Move(self, &motion_);
}
