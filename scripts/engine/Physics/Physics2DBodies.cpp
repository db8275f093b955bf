// 2D physics for scripts: the ray-cast overloads (each first runs the class's static initialisation), the
// hit record's body and transform (the body is preferred over the collider), and the 2D collision
// record's game object.
#include <limits>

#include "VornaEngine.gen.h"

using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;
using Vector2 = VornaEngine::Vector2;
using Ray = VornaEngine::Ray;
using RaycastHit2D = VornaEngine::RaycastHit2D;
using Rigidbody2D = VornaEngine::Rigidbody2D;
using Collider2D = VornaEngine::Collider2D;
using Transform = VornaEngine::Transform;
using GameObject = VornaEngine::GameObject;

namespace
{
// Used as the depth limits from minus to plus infinity, which exclude no finite depth.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// False for null and for destroyed engine objects alike, so the members below test with it before
// following a stored reference.
bool Alive(VornaEngine::Object* object) { return Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(object); }
// Only the access matters: asking for the statics triggers the class's static constructor if it
// has not run yet, and the returned pointer is dropped.
void EnsureInitialized() { (void)Statics_VornaEngine_Physics2D(); }
} // namespace

void VornaEngine_Physics2D_cctor(const ZentuMethod*)
{
    // Creates the list up front, so code that uses the statics finds an empty list and not null.
    Statics_VornaEngine_Physics2D()->m_LastDisabledRigidbody2D =
        New_System_Collections_Generic_List_1_VornaEngine_Rigidbody2D();
}

Vector2 VornaEngine_RaycastHit2D_get_point(RaycastHit2D* self, const ZentuMethod*) { return self->m_Point; }
Vector2 VornaEngine_RaycastHit2D_get_normal(RaycastHit2D* self, const ZentuMethod*) { return self->m_Normal; }
float VornaEngine_RaycastHit2D_get_fraction(RaycastHit2D* self, const ZentuMethod*) { return self->m_Fraction; }
Collider2D* VornaEngine_RaycastHit2D_get_collider(RaycastHit2D* self, const ZentuMethod*) { return self->m_Collider; }
Rigidbody2D* VornaEngine_RaycastHit2D_get_rigidbody(RaycastHit2D* self, const ZentuMethod*)
{
    // The body is looked up through the collider on each read and is not stored in the hit.
    // Without a live collider the result is null and nothing is raised, so a zeroed hit can be
    // queried.
    return Alive(self->m_Collider) ? self->m_Collider->attachedRigidbody() : nullptr;
}
Transform* VornaEngine_RaycastHit2D_get_transform(RaycastHit2D* self, const ZentuMethod*)
{
    // When a collider belongs to a body on another object, this gives the body's transform, not
    // the collider's. Callers that need the object actually struck go through the collider. For a
    // zeroed hit both tests fail and the result is null.
    Rigidbody2D* body = self->rigidbody();
    if (Alive(body))
        return body->transform();
    if (Alive(self->m_Collider))
        return self->m_Collider->transform();
    return nullptr;
}

RaycastHit2D VornaEngine_Physics2D_Raycast_VornaEngine_Vector2_VornaEngine_Vector2_Single_Int32(
    Vector2 origin_, Vector2 direction_, float distance_, int32_t layerMask_, const ZentuMethod*)
{
    EnsureInitialized();
    // Forwards to the overload with depth limits, so both share one path to the engine.
    return Call_VornaEngine_Physics2D_Raycast_VornaEngine_Vector2_VornaEngine_Vector2_Single_Int32_Single_Single(
        origin_, direction_, distance_, layerMask_, -kInfinity, kInfinity);
}
RaycastHit2D VornaEngine_Physics2D_Raycast_VornaEngine_Vector2_VornaEngine_Vector2_Single_Int32_Single_Single(
    Vector2 origin_, Vector2 direction_, float distance_, int32_t layerMask_, float minDepth_, float maxDepth_,
    const ZentuMethod*)
{
    EnsureInitialized();
    // The record starts zeroed, so if the engine writes nothing its collider stays null, and
    // rigidbody and transform then return null as well. There is no bool result: a caller detects
    // a miss by testing the collider.
    RaycastHit2D hit{};
    VornaEngine::Physics2D::Internal_Raycast(origin_, direction_, distance_, layerMask_, minDepth_, maxDepth_, &hit);
    return hit;
}
void VornaEngine_Physics2D_Internal_Raycast_VornaEngine_Vector2_VornaEngine_Vector2_Single_Int32_Single_Single_VornaEngine_RaycastHit2DRef(
    Vector2 origin_, Vector2 direction_, float distance_, int32_t layerMask_, float minDepth_, float maxDepth_,
    RaycastHit2D* raycastHit_, const ZentuMethod*)
{
    EnsureInitialized();
    // The vectors go by the address of the local copies, while raycastHit_ is the caller's own
    // record and is passed on untouched for the engine to fill.
    VornaEngine::Physics2D::INTERNAL_CALL_Internal_Raycast(&origin_, &direction_, distance_, layerMask_, minDepth_,
                                                           maxDepth_, raycastHit_);
}
ManagedArray* VornaEngine_Physics2D_RaycastAll_VornaEngine_Vector2_VornaEngine_Vector2_Single_Int32(
    Vector2 origin_, Vector2 direction_, float distance_, int32_t layerMask_, const ZentuMethod*)
{
    EnsureInitialized();
    // Supplies the unlimited depth range itself and calls the engine directly, without going
    // through the single-hit overloads.
    return VornaEngine::Physics2D::INTERNAL_CALL_RaycastAll(&origin_, &direction_, distance_, layerMask_, -kInfinity,
                                                            kInfinity);
}
int32_t VornaEngine_Physics2D_GetRayIntersectionNonAlloc_VornaEngine_Ray_VornaEngine_RaycastHit2DArray_Single_Int32(
    Ray ray_, ManagedArray* results_, float distance_, int32_t layerMask_, const ZentuMethod*)
{
    EnsureInitialized();
    // The caller owns the results array and can use it again for later casts; no array is created
    // here. The engine's integer is returned as it comes.
    return VornaEngine::Physics2D::INTERNAL_CALL_GetRayIntersectionNonAlloc(&ray_, results_, distance_, layerMask_);
}

void VornaEngine_Collision2D_ctor(VornaEngine::Collision2D*, const ZentuMethod*) {}
// The body's game object when the body is alive, else the collider's (a null collider raises).
GameObject* VornaEngine_Collision2D_get_gameObject(VornaEngine::Collision2D* self, const ZentuMethod*)
{
    // The body's object wins even when the collider sits on a different one, the same preference
    // as in the hit record's transform.
    if (Alive(self->m_Rigidbody))
        return self->m_Rigidbody->gameObject();
    return self->m_Collider->gameObject();
}
