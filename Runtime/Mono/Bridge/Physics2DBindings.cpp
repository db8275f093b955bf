// Natives of the 2D physics internal calls (ray casts, the ray-intersection query, the collider's body)
// and the converter that turns a native 2D contact record into the script Collision2D its messages carry.
// Main thread.
#include <cstddef>
#include <vector>

#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/ModuleScriptCalls.h"
#include "Runtime/Mono/Bridge/MonoBehaviour.h"
#include "Runtime/Mono/Bridge/PhysicsScriptRecords.h"
#include "Runtime/Mono/Bridge/ScriptApiTypes.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;

// Ray queries copy the script's vectors into native ones, ask the Physics2DManager, and write the
// hits out in the script's own layout, with each native collider pointer replaced by its script
// object. Collisions travel the other way: RegisterPhysics2DScriptCalls installs
// ConvertCollision2D, which builds a Collision2D from a contact record for the side that receives
// the message. The Script structs mirror managed memory, so their field order is a contract with
// the script assembly.
struct VornaEngine_RaycastHit2D_t;
struct VornaEngine_Collider2D_t;
struct VornaEngine_Rigidbody2D_t;

namespace
{

// The script RaycastHit2D: the native record with the collider as its script object.
struct ScriptRaycastHit2D
{
    // Three two-float vectors fill bytes 0 to 23 and the two floats 24 to 31, which puts the
    // collider reference at 32.
    VornaEngine_Vector2_t centroid;
    VornaEngine_Vector2_t point;
    VornaEngine_Vector2_t normal;
    float distance;
    float fraction;
    ScriptingObjectPtr collider;
};
// Array elements are addressed with this size as the stride, so a changed field would shift every
// element after the first as well as the collider.
static_assert(sizeof(ScriptRaycastHit2D) == 40 && offsetof(ScriptRaycastHit2D, collider) == 32,
              "RaycastHit2D crosses as 40 bytes with the collider at 32");

// The script ContactPoint2D: point, normal, the receiver's collider, the other collider.
struct ScriptContactPoint2D
{
    // Contacts are written straight into array memory, so these fields must keep the order of the
    // script struct.
    VornaEngine_Vector2_t point;
    VornaEngine_Vector2_t normal;
    ScriptingObjectPtr collider;
    ScriptingObjectPtr otherCollider;
};

VornaEngine_Vector2_t FromNative2(const Vector2f& v) { return VornaEngine_Vector2_t{v.x, v.y}; }
Vector2f ToNative2(const VornaEngine_Vector2_t& v) { return Vector2f(v.x, v.y); }

// Written field by field, so no native pointer ever sits in managed memory.
void ToScript(const RaycastHit2D& hit, ScriptRaycastHit2D& out)
{
    out.centroid = FromNative2(hit.pointCopy);
    out.point = FromNative2(hit.point);
    out.normal = FromNative2(hit.normal);
    out.distance = hit.distance;
    out.fraction = hit.fraction;
    // Script code can hold only managed references, so the native collider becomes its script
    // object here.
    out.collider = GetOrCreateManagedWrapper(hit.collider);
}

// Makes a new script array with the hits in the order of the vector. No hits means an array of
// length 0, not null.
ManagedArray* ScriptHits(const std::vector<RaycastHit2D>& hits)
{
    ManagedArray* array = zentu::vm::ZentuApiArrayNew(
        EngineScriptClass(&CommonScriptingClasses::raycastHit2D, "RaycastHit2D"), static_cast<uint32_t>(hits.size()));
    // The hits are structs on the script side and lie inline in the array, so each is filled at
    // its own address: with a stride of 40, element 2 starts 80 bytes after element 0.
    for (size_t i = 0; i < hits.size(); ++i)
        ToScript(hits[i], *static_cast<ScriptRaycastHit2D*>(zentu::vm::ZentuArrayGetElementAddress(
                              array, sizeof(ScriptRaycastHit2D), static_cast<int32_t>(i))));
    return array;
}

// The Collision2D of the record's receiving side: the other side's body and collider, the contacts with
// the normal and relative velocity seen from the receiver (the record holds them from side A's view).
ScriptingObjectPtr ConvertCollision2D(const void* data)
{
    // The cast holds only because this converter is registered for kMessageDataCollision2D and no
    // other kind of message data.
    const auto& record = *static_cast<const ContactRecord2D*>(data);
    const ScriptingClassRecord collisionClass = EngineScriptClass(&CommonScriptingClasses::collision2D, "Collision2D");
    const ScriptingClassRecord contactClass =
        EngineScriptClass(&CommonScriptingClasses::contactPoint2D, "ContactPoint2D");
    // Both classes are needed, so a failed lookup gives null before anything is allocated.
    if (collisionClass == nullptr || contactClass == nullptr)
        return nullptr;
    // With receiverSideA at 0 the receiver is B: own is colliderB, other is colliderA and sign is
    // -1, so a recorded normal of (0, 1) reaches the script as (0, -1).
    const bool sideA = record.receiverSideA != 0;
    Collider2D* own = sideA ? record.colliderA : record.colliderB;
    Collider2D* other = sideA ? record.colliderB : record.colliderA;
    const float sign = sideA ? 1.0f : -1.0f;
    // Keeps the loop within points[0] and points[1]: a count of -1 becomes 0 and a count of 5
    // becomes 2.
    const int count = record.pointCount < 0 ? 0 : (record.pointCount > 2 ? 2 : record.pointCount);
    ScriptingObjectPtr collision = zentu::vm::ZentuApiObjectNew(collisionClass);
    ManagedArray* contacts = zentu::vm::ZentuApiArrayNew(contactClass, static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i)
    {
        auto* element = static_cast<ScriptContactPoint2D*>(
            zentu::vm::ZentuArrayGetElementAddress(contacts, sizeof(ScriptContactPoint2D), i));
        // A position is the same from both sides, so only the normal takes the sign.
        element->point = FromNative2(record.points[i]);
        element->normal = VornaEngine_Vector2_t{record.normal.x * sign, record.normal.y * sign};
        element->collider = GetOrCreateManagedWrapper(own);
        element->otherCollider = GetOrCreateManagedWrapper(other);
    }
    // The fields are found by name and an unknown name is skipped without an error, so these
    // strings must match the script class exactly.
    SetScriptField(collision, "m_Rigidbody", GetOrCreateManagedWrapper(sideA ? record.rigidbodyB : record.rigidbodyA));
    SetScriptField(collision, "m_Collider", GetOrCreateManagedWrapper(other));
    SetScriptField(collision, "m_Contacts", reinterpret_cast<ScriptingObjectPtr>(contacts));
    SetScriptField(collision, "m_RelativeVelocity",
                   VornaEngine_Vector2_t{record.relativeVelocity.x * sign, record.relativeVelocity.y * sign});
    return collision;
}

} // namespace

// Ties the 2D collision message data to its converter, so it has to run before such a message can
// reach scripts through ConvertCollision2D.
void RegisterPhysics2DScriptCalls()
{
    SetNativeMessageCollisionConverter(kMessageDataCollision2D, &ConvertCollision2D);
}

namespace zentu::icall
{

// Reports at most one hit. On a miss, or with no physics manager, raycastHit_ is not written and
// keeps what the caller put there.
void VornaEngine_Physics2D_INTERNAL_CALL_Internal_Raycast_VornaEngine_Vector2Ref_VornaEngine_Vector2Ref_Single_Int32_Single_Single_VornaEngine_RaycastHit2DRef(
    VornaEngine_Vector2_t* origin_, VornaEngine_Vector2_t* direction_, float distance_, int32_t layerMask_,
    float minDepth_, float maxDepth_, VornaEngine_RaycastHit2D_t* raycastHit_)
{
    Physics2DManager* manager = GetPhysics2DManager();
    if (manager == nullptr)
        return;
    RaycastHit2D hit;
    // The native call takes the mask before the distance, unlike this native. Both are plain
    // numbers that convert silently, so a swap would still compile.
    if (manager->Raycast(ToNative2(*origin_), ToNative2(*direction_), layerMask_, &hit, 1, distance_, minDepth_,
                         maxDepth_) > 0)
        ToScript(hit, *reinterpret_cast<ScriptRaycastHit2D*>(raycastHit_));
}

// With no physics manager the vector stays empty, and the script gets an array of length 0 just as
// it does for a miss.
ManagedArray*
VornaEngine_Physics2D_INTERNAL_CALL_RaycastAll_VornaEngine_Vector2Ref_VornaEngine_Vector2Ref_Single_Int32_Single_Single(
    VornaEngine_Vector2_t* origin_, VornaEngine_Vector2_t* direction_, float distance_, int32_t layerMask_,
    float minDepth_, float maxDepth_)
{
    std::vector<RaycastHit2D> hits;
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->RaycastAll(ToNative2(*origin_), ToNative2(*direction_), layerMask_, hits, distance_, minDepth_,
                            maxDepth_);
    return ScriptHits(hits);
}

// Fills the caller's array instead of making one, and returns how many elements were written;
// those from the returned count on keep their old contents. A null or empty array gives 0 without
// a query.
int32_t
VornaEngine_Physics2D_INTERNAL_CALL_GetRayIntersectionNonAlloc_VornaEngine_RayRef_VornaEngine_RaycastHit2DArray_Single_Int32(
    VornaEngine_Ray_t* ray_, ManagedArray* results_, float distance_, int32_t layerMask_)
{
    const int capacity = results_ != nullptr ? static_cast<int>(zentu::vm::ZentuApiArrayLength(results_)) : 0;
    Physics2DManager* manager = GetPhysics2DManager();
    if (capacity == 0 || manager == nullptr)
        return 0;
    // The query writes native records, which hold native pointers, so they land in a buffer of the
    // same capacity first and are converted one by one.
    std::vector<RaycastHit2D> hits(static_cast<size_t>(capacity));
    const int count = manager->GetRayIntersection(ToNative(ray_->m_Origin), ToNative(ray_->m_Direction), layerMask_,
                                                  hits.data(), capacity, distance_);
    for (int i = 0; i < count; ++i)
        ToScript(hits[static_cast<size_t>(i)], *static_cast<ScriptRaycastHit2D*>(zentu::vm::ZentuArrayGetElementAddress(
                                                   results_, sizeof(ScriptRaycastHit2D), i)));
    return count;
}

VornaEngine_Rigidbody2D_t* VornaEngine_Collider2D_get_attachedRigidbody(VornaEngine_Collider2D_t* self)
{
    ScriptingObjectPtr wrapper = reinterpret_cast<ScriptingObjectPtr>(self);
    auto* collider = ScriptingObjectToNative<Collider2D>(wrapper);
    // The raise must not return, since the collider is dereferenced right after it.
    if (collider == nullptr)
        RaiseNullReferenceForObject(wrapper);
    return reinterpret_cast<VornaEngine_Rigidbody2D_t*>(GetOrCreateManagedWrapper(collider->GetAttachedRigidbody()));
}

} // namespace zentu::icall
