// 3D physics for scripts: the ray-cast overloads and their defaults, the hit record's body and transform
// (the body is preferred over the collider), the rigid body's and colliders' value-passing wrappers, and
// the collision record's game object.
#include "VornaEngine.gen.h"

using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;
using Vector3 = VornaEngine_Vector3_t;
using Quaternion = VornaEngine_Quaternion_t;
using Bounds = VornaEngine_Bounds_t;
using Ray = VornaEngine_Ray_t;
using RaycastHit = VornaEngine_RaycastHit_t;
using Rigidbody = VornaEngine_Rigidbody_t;
using Collider = VornaEngine_Collider_t;
using BoxCollider = VornaEngine_BoxCollider_t;
using Transform = VornaEngine_Transform_t;
using GameObject = VornaEngine_GameObject_t;

namespace
{
// Every layer but layer 2 (the one ray casts skip unless asked for).
constexpr int32_t kDefaultRaycastLayers = -5;

bool Alive(VornaEngine_Object_t* object) { return Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(object); }
} // namespace

Vector3 VornaEngine_RaycastHit_get_point(RaycastHit* self, const ZentuMethod*) { return self->m_Point; }
Vector3 VornaEngine_RaycastHit_get_normal(RaycastHit* self, const ZentuMethod*) { return self->m_Normal; }
float VornaEngine_RaycastHit_get_distance(RaycastHit* self, const ZentuMethod*) { return self->m_Distance; }
Collider* VornaEngine_RaycastHit_get_collider(RaycastHit* self, const ZentuMethod*) { return self->m_Collider; }
Rigidbody* VornaEngine_RaycastHit_get_rigidbody(RaycastHit* self, const ZentuMethod*)
{
    return Alive(self->m_Collider) ? Call_VornaEngine_Collider_get_attachedRigidbody(self->m_Collider) : nullptr;
}
Transform* VornaEngine_RaycastHit_get_transform(RaycastHit* self, const ZentuMethod*)
{
    Rigidbody* body = Call_VornaEngine_RaycastHit_get_rigidbody(self);
    if (Alive(body))
        return Call_VornaEngine_Component_get_transform(body);
    if (Alive(self->m_Collider))
        return Call_VornaEngine_Component_get_transform(self->m_Collider);
    return nullptr;
}

bool VornaEngine_Physics_Raycast_VornaEngine_Ray_VornaEngine_RaycastHitRef_Single_Int32(Ray ray_, RaycastHit* hitInfo_,
                                                                                        float distance_,
                                                                                        int32_t layerMask_,
                                                                                        const ZentuMethod*)
{
    return Call_VornaEngine_Physics_Internal_Raycast_VornaEngine_Vector3_VornaEngine_Vector3_VornaEngine_RaycastHitRef_Single_Int32(
        Call_VornaEngine_Ray_get_origin(&ray_), Call_VornaEngine_Ray_get_direction(&ray_), hitInfo_, distance_,
        layerMask_);
}
bool VornaEngine_Physics_Raycast_VornaEngine_Ray_VornaEngine_RaycastHitRef_Single(Ray ray_, RaycastHit* hitInfo_,
                                                                                  float distance_, const ZentuMethod*)
{
    return Call_VornaEngine_Physics_Raycast_VornaEngine_Ray_VornaEngine_RaycastHitRef_Single_Int32(
        ray_, hitInfo_, distance_, kDefaultRaycastLayers);
}
bool VornaEngine_Physics_Raycast_VornaEngine_Vector3_VornaEngine_Vector3_VornaEngine_RaycastHitRef_Single_Int32(
    Vector3 origin_, Vector3 direction_, RaycastHit* hitInfo_, float distance_, int32_t layerMask_, const ZentuMethod*)
{
    return Call_VornaEngine_Physics_Internal_Raycast_VornaEngine_Vector3_VornaEngine_Vector3_VornaEngine_RaycastHitRef_Single_Int32(
        origin_, direction_, hitInfo_, distance_, layerMask_);
}
bool VornaEngine_Physics_Internal_Raycast_VornaEngine_Vector3_VornaEngine_Vector3_VornaEngine_RaycastHitRef_Single_Int32(
    Vector3 origin_, Vector3 direction_, RaycastHit* hitInfo_, float distance_, int32_t layermask_, const ZentuMethod*)
{
    return Call_VornaEngine_Physics_INTERNAL_CALL_Internal_Raycast_VornaEngine_Vector3Ref_VornaEngine_Vector3Ref_VornaEngine_RaycastHitRef_Single_Int32(
        &origin_, &direction_, hitInfo_, distance_, layermask_);
}
ManagedArray* VornaEngine_Physics_RaycastAll_VornaEngine_Ray_Single_Int32(Ray ray_, float distance_, int32_t layerMask_,
                                                                          const ZentuMethod*)
{
    return Call_VornaEngine_Physics_RaycastAll_VornaEngine_Vector3_VornaEngine_Vector3_Single_Int32(
        Call_VornaEngine_Ray_get_origin(&ray_), Call_VornaEngine_Ray_get_direction(&ray_), distance_, layerMask_);
}
ManagedArray* VornaEngine_Physics_RaycastAll_VornaEngine_Vector3_VornaEngine_Vector3_Single_Int32(
    Vector3 origin_, Vector3 direction_, float distance_, int32_t layermask_, const ZentuMethod*)
{
    return Call_VornaEngine_Physics_INTERNAL_CALL_RaycastAll_VornaEngine_Vector3Ref_VornaEngine_Vector3Ref_Single_Int32(
        &origin_, &direction_, distance_, layermask_);
}

void VornaEngine_Rigidbody_AddForce_VornaEngine_Vector3_VornaEngine_ForceMode(Rigidbody* self, Vector3 force_,
                                                                              int32_t mode_, const ZentuMethod*)
{
    Call_VornaEngine_Rigidbody_INTERNAL_CALL_AddForce_VornaEngine_Rigidbody_VornaEngine_Vector3Ref_VornaEngine_ForceMode(
        self, &force_, mode_);
}
void VornaEngine_Rigidbody_AddForce_Single_Single_Single_VornaEngine_ForceMode(Rigidbody* self, float x_, float y_,
                                                                               float z_, int32_t mode_,
                                                                               const ZentuMethod*)
{
    Call_VornaEngine_Rigidbody_AddForce_VornaEngine_Vector3_VornaEngine_ForceMode(self, Vector3{x_, y_, z_}, mode_);
}
void VornaEngine_Rigidbody_AddForce_VornaEngine_Vector3(Rigidbody* self, Vector3 force_, const ZentuMethod*)
{
    Call_VornaEngine_Rigidbody_AddForce_Single_Single_Single_VornaEngine_ForceMode(self, force_.x, force_.y, force_.z,
                                                                                   0);
}
void VornaEngine_Rigidbody_MovePosition_VornaEngine_Vector3(Rigidbody* self, Vector3 position_, const ZentuMethod*)
{
    Call_VornaEngine_Rigidbody_INTERNAL_CALL_MovePosition_VornaEngine_Rigidbody_VornaEngine_Vector3Ref(self,
                                                                                                       &position_);
}
void VornaEngine_Rigidbody_MoveRotation_VornaEngine_Quaternion(Rigidbody* self, Quaternion rot_, const ZentuMethod*)
{
    Call_VornaEngine_Rigidbody_INTERNAL_CALL_MoveRotation_VornaEngine_Rigidbody_VornaEngine_QuaternionRef(self, &rot_);
}
void VornaEngine_Rigidbody_WakeUp(Rigidbody* self, const ZentuMethod*)
{
    Call_VornaEngine_Rigidbody_INTERNAL_CALL_WakeUp_VornaEngine_Rigidbody(self);
}
Quaternion VornaEngine_Rigidbody_get_rotation(Rigidbody* self, const ZentuMethod*)
{
    Quaternion value{};
    Call_VornaEngine_Rigidbody_INTERNAL_get_rotation_VornaEngine_QuaternionRef(self, &value);
    return value;
}

Bounds VornaEngine_Collider_get_bounds(Collider* self, const ZentuMethod*)
{
    Bounds value{};
    Call_VornaEngine_Collider_INTERNAL_get_bounds_VornaEngine_BoundsRef(self, &value);
    return value;
}
Vector3 VornaEngine_BoxCollider_get_center(BoxCollider* self, const ZentuMethod*)
{
    Vector3 value{};
    Call_VornaEngine_BoxCollider_INTERNAL_get_center_VornaEngine_Vector3Ref(self, &value);
    return value;
}
void VornaEngine_BoxCollider_set_center_VornaEngine_Vector3(BoxCollider* self, Vector3 value_, const ZentuMethod*)
{
    Call_VornaEngine_BoxCollider_INTERNAL_set_center_VornaEngine_Vector3Ref(self, &value_);
}
void VornaEngine_BoxCollider_set_size_VornaEngine_Vector3(BoxCollider* self, Vector3 value_, const ZentuMethod*)
{
    Call_VornaEngine_BoxCollider_INTERNAL_set_size_VornaEngine_Vector3Ref(self, &value_);
}

void VornaEngine_Collision_ctor(VornaEngine_Collision_t*, const ZentuMethod*) {}
// The body's game object when the body is alive, else the collider's (a null collider raises).
GameObject* VornaEngine_Collision_get_gameObject(VornaEngine_Collision_t* self, const ZentuMethod*)
{
    if (Alive(self->m_Rigidbody))
        return Call_VornaEngine_Component_get_gameObject(self->m_Rigidbody);
    return Call_VornaEngine_Component_get_gameObject(zentu::gen::NotNull(self->m_Collider));
}

int32_t VornaEngine_CharacterController_Move_VornaEngine_Vector3(VornaEngine_CharacterController_t* self, Vector3 motion_,
                                                                 const ZentuMethod*)
{
    return Call_VornaEngine_CharacterController_INTERNAL_CALL_Move_VornaEngine_CharacterController_VornaEngine_Vector3Ref(
        self, &motion_);
}
