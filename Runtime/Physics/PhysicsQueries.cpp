// Ray casts through the main scene, the ray-cast service and the physics module object.
//
// Rules kept: `RaycastAll` returns a list of its own per call (a process-wide list emptied by every call lost an
// earlier result when a query ran before it was read); the ray-cast service's lock is a `std::mutex`.
#include "Runtime/Physics/PhysicsQueries.h"

#include <cmath>
#include <limits>

#include "Platform/Physics/NxPhysics.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SkinnedCloth.h"

namespace
{
// Directions no longer than this are refused by PhysicsRaycast and PhysicsRaycastAll, which divide
// by the length; a zero vector would otherwise yield a direction of NaNs.
constexpr float kMinimumDirectionLength = 1e-5f;
// Widens the boxes used by RaycastBatch so that flat ones keep some thickness: a segment running
// along x has zero extent in y and z, and rounding could otherwise make it miss a shape it
// touches.
constexpr float kBoundsMargin = 1e-5f;

// Infinity becomes the kit's largest float, and a finite distance such as 50 passes through
// unchanged.
float KitDistance(float maxDistance)
{
    return maxDistance == std::numeric_limits<float>::infinity() ? NX_MAX_F32 : maxDistance;
}

NxRay ToNxRay(const Ray& ray) { return NxRay{ToNx(ray.origin), ToNx(ray.direction)}; }

// The hit's shape must be set, since the collider is read from its userData; a shape without
// userData gives a null collider.
RaycastHit ToRaycastHit(const NxRaycastHit& kitHit)
{
    RaycastHit hit;
    hit.collider = static_cast<Collider*>(kitHit.shape->userData);
    hit.point = ToVector3f(kitHit.worldImpact);
    hit.normal = ToVector3f(kitHit.worldNormal);
    hit.faceID = kitHit.faceID;
    hit.distance = kitHit.distance;
    hit.barycentricCoordinate = Vector2f(kitHit.u, kitHit.v);
    return hit;
}

class RaycastCollector : public NxUserRaycastReport
{
public:
    // Keeps a reference to the caller's list, so that list must outlive the collector.
    explicit RaycastCollector(std::vector<RaycastHit>& hits) : m_Hits(hits) {}
    bool onHit(const NxRaycastHit& hit) override
    {
        m_Hits.push_back(ToRaycastHit(hit));
        // True tells the kit to go on to further hits; false would end the query after the first
        // one. Hits stay in the order reported, as nothing here sorts them by distance.
        return true;
    }

private:
    std::vector<RaycastHit>& m_Hits;
};

// A collider without a body stands in for it with its own ID, so the result identifies an object
// in both cases.
int32_t BodyOrColliderInstanceID(Collider& collider)
{
    Rigidbody* body = collider.GetRigidbody();
    return body != nullptr ? body->GetInstanceID() : collider.GetInstanceID();
}

// Separating test per axis on centres and half extents. Boxes that just touch count as
// overlapping: with extents 1 and 2, centres 3 apart pass, while 3.5 apart on one axis is enough
// to reject.
bool Overlaps(const AABB& a, const AABB& b)
{
    for (int axis = 0; axis < 3; ++axis)
        if (std::fabs(a.m_Center[axis] - b.m_Center[axis]) > a.m_Extent[axis] + b.m_Extent[axis])
            return false;
    return true;
}

// Both objects are owned here; the engine's interface pointers set through SetIRaycast and
// SetIPhysics refer to the same instances.
PhysXRaycast* gRaycastService = nullptr;
PhysicsModule* gPhysicsModule = nullptr;
} // namespace

// Writes to hit only on success, so after a false return the caller's record holds whatever it
// held before.
bool RaycastClosest(const Ray& ray, RaycastHit& hit, uint32_t layerMask, float maxDistance)
{
    NxScene* scene = GetMainScene();
    if (GetPhysicsSDK() == nullptr || scene == nullptr)
        return false;
    NxRaycastHit kitHit;
    if (scene->raycastClosestShape(ToNxRay(ray), NX_ALL_SHAPES, kitHit, layerMask, KitDistance(maxDistance),
                                   0xFFFFFFFFu) == nullptr)
        return false;
    hit = ToRaycastHit(kitHit);
    return true;
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, uint32_t layerMask, float maxDistance)
{
    std::vector<RaycastHit> hits;
    NxScene* scene = GetMainScene();
    if (GetPhysicsSDK() == nullptr || scene == nullptr)
        return hits;
    RaycastCollector collector(hits);
    scene->raycastAllShapes(ToNxRay(ray), collector, NX_ALL_SHAPES, layerMask, KitDistance(maxDistance), 0xFFFFFFFFu);
    return hits;
}

bool PhysicsRaycast(const Vector3f& origin, const Vector3f& direction, RaycastHit& hit, float distance,
                    uint32_t layerMask)
{
    // Cleared before any early return, so a failed cast leaves a null collider; the other fields
    // keep their old values.
    hit.collider = nullptr;
    const float length = Magnitude(direction);
    // Written as a negated comparison so that a NaN length is refused too.
    if (!(length > kMinimumDirectionLength))
        return false;
    // Normalizing keeps the distance in world units: direction (0, 0, 5) becomes (0, 0, 1), and a
    // distance of 10 still reaches 10 units, not 50.
    return RaycastClosest(Ray(origin, direction / length), hit, layerMask, distance);
}

std::vector<RaycastHit> PhysicsRaycastAll(const Vector3f& origin, const Vector3f& direction, float distance,
                                          uint32_t layerMask)
{
    const float length = Magnitude(direction);
    if (!(length > kMinimumDirectionLength))
        return {};
    return RaycastAll(Ray(origin, direction / length), layerMask, distance);
}

// ---- PhysXRaycast

bool PhysXRaycast::Raycast(const Ray& ray, uint32_t layerMask, EngineRaycastHit& hit, float maxDistance)
{
    RaycastHit scriptHit;
    if (!RaycastClosest(ray, scriptHit, layerMask, maxDistance))
        return false;
    hit.point = scriptHit.point;
    hit.normal = scriptHit.normal;
    hit.colliderInstanceID = scriptHit.collider->GetInstanceID();
    hit.rigidbodyOrColliderInstanceID = BodyOrColliderInstanceID(*scriptHit.collider);
    return true;
}

// One overlap query over the box around the whole batch gathers candidate shapes, then each
// segment is cast only against candidates whose boxes it meets. Results are appended without
// clearing the list, at most one per segment, and the return value counts just those added by this
// call.
size_t PhysXRaycast::RaycastBatch(const RaySegment* segments, size_t count, std::vector<BatchedRaycastResult>& results,
                                  uint32_t layerMask, bool staticOnly)
{
    NxScene* scene = GetMainScene();
    if (GetPhysicsSDK() == nullptr || scene == nullptr || count == 0)
        return 0;
    const MinMaxAABB batch = SegmentBatchBounds(segments, count);
    const Vector3f margin(kBoundsMargin, kBoundsMargin, kBoundsMargin);
    const NxBounds3 bounds{ToNx(batch.m_Min - margin), ToNx(batch.m_Max + margin)};

    std::vector<NxShape*> candidates(kMaxBatchCandidates);
    const NxU32 found = scene->overlapAABBShapes(bounds, staticOnly ? NX_STATIC_SHAPES : NX_ALL_SHAPES,
                                                 kMaxBatchCandidates, candidates.data(), layerMask);
    if (found == 0)
        return 0;
    candidates.resize(found);
    std::vector<AABB> candidateBounds(found);
    for (NxU32 i = 0; i < found; ++i)
    {
        NxVec3 lo, hi;
        candidates[i]->getWorldBounds(lo, hi);
        const Vector3f minimum = ToVector3f(lo), maximum = ToVector3f(hi);
        // Stored as centre and half extent: a shape spanning 2 to 6 on an axis gets centre 4 and
        // extent 2 plus the margin.
        candidateBounds[i] = AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f + margin);
    }

    size_t appended = 0;
    for (size_t j = 0; j < count; ++j)
    {
        const RaySegment& segment = segments[j];
        // Drops a segment that meets no candidate box before any kit raycast or locking.
        if (!SegmentBoxOverlapsAny(segment, candidateBounds.data(), candidateBounds.size()))
            continue;
        const Vector3f d = segment.end - segment.start;
        const float length = Magnitude(d);
        // A segment this short has no usable direction and would divide by almost zero, so it
        // yields no result.
        if (length <= 1e-6f)
            continue;
        const NxRay ray{ToNx(segment.start), ToNx(d / length)};
        // Abs is needed because a segment pointing down an axis has a negative d there, and a
        // negative extent would make Overlaps reject boxes it should accept. From x = 10 to 0, the
        // centre is 5 and the extent 5 plus the margin.
        const AABB segmentBox(segment.start + d * 0.5f, Abs(d * 0.5f) + margin);
        bool kept = false;
        NxRaycastHit nearest;
        float nearestSquared = 0.0f;
        for (NxU32 i = 0; i < found; ++i)
        {
            if (!Overlaps(candidateBounds[i], segmentBox))
                continue;
            NxRaycastHit hit;
            bool hitShape;
            {
                // Held just for the kit call; the filtering and nearest-hit choice below work on
                // this call's own locals.
                std::lock_guard<std::mutex> lock(m_Lock);
                hitShape = candidates[i]->raycast(ray, length, 0xFFFFFFFFu, hit, false);
            }
            if (!hitShape)
                continue;
            auto* collider = static_cast<Collider*>(candidates[i]->userData);
            // Triggers are dropped here whatever the manager's raycast-trigger setting says, and
            // before the distance comparison, so a trigger in front of a wall does not hide the
            // wall.
            if (collider == nullptr || collider->GetIsTrigger())
                continue;
            // Squared distances rank the same as real ones: hits at 3 and 4 units compare as 9 and
            // 16. On a tie the earlier candidate stays.
            const float squared = SqrMagnitude(ToVector3f(hit.worldImpact) - segment.start);
            if (!kept || squared < nearestSquared)
            {
                nearest = hit;
                nearestSquared = squared;
                kept = true;
            }
        }
        if (!kept)
            continue;
        // Not null, since candidates without a collider were skipped before they could become the
        // nearest.
        auto* collider = static_cast<Collider*>(nearest.shape->userData);
        BatchedRaycastResult result;
        // Segments that hit nothing leave no entry, so this index is what ties a result to its
        // segment.
        result.index = static_cast<int32_t>(j);
        result.hit.point = ToVector3f(nearest.worldImpact);
        result.hit.normal = ToVector3f(nearest.worldNormal);
        result.hit.colliderInstanceID = collider->GetInstanceID();
        result.hit.rigidbodyOrColliderInstanceID = BodyOrColliderInstanceID(*collider);
        results.push_back(result);
        ++appended;
    }
    return appended;
}

// ---- PhysicsModule

void PhysicsModule::SetRigidbodyState(Object& rigidbody, const RigidbodyState& state)
{
    // Unchecked downcast: the caller must pass a Rigidbody. The other accessors taking an Object
    // rely on the same kind of promise.
    auto& body = static_cast<Rigidbody&>(rigidbody);
    body.SetPosition(state.position);
    body.SetRotation(state.rotation);
    body.SetVelocity(state.velocity);
    body.SetAngularVelocity(state.angularVelocity);
}

void PhysicsModule::GetRigidbodyState(Object& rigidbody, RigidbodyState& state)
{
    auto& body = static_cast<Rigidbody&>(rigidbody);
    state.position = body.GetPosition();
    state.rotation = body.GetRotation();
    state.velocity = body.GetVelocity();
    state.angularVelocity = body.GetAngularVelocity();
}

Vector3f PhysicsModule::GetRigidbodyVelocity(Object& rigidbody)
{
    return static_cast<Rigidbody&>(rigidbody).GetVelocity();
}

Vector3f PhysicsModule::GetGravity() const
{
    PhysicsManager* manager = GetPhysicsManager();
    return manager != nullptr ? manager->GetGravity() : Vector3f();
}

// The void pointer hides which mesh type was made, so the caller must remember the convex flag and
// release with ReleaseConvexMesh or ReleaseTriangleMesh to match. Null without an SDK.
void* PhysicsModule::CreateMeshFromStream(bool convex, const NxStream& stream)
{
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return nullptr;
    if (convex)
        return sdk->createConvexMesh(stream);
    return sdk->createTriangleMesh(stream);
}

void PhysicsModule::ReleaseTriangleMesh(NxTriangleMesh* mesh)
{
    // Does nothing for a null mesh or once the SDK is gone.
    if (NxPhysicsSDK* sdk = GetPhysicsSDK(); sdk != nullptr && mesh != nullptr)
        sdk->releaseTriangleMesh(*mesh);
}

void PhysicsModule::ReleaseConvexMesh(NxConvexMesh* mesh)
{
    if (NxPhysicsSDK* sdk = GetPhysicsSDK(); sdk != nullptr && mesh != nullptr)
        sdk->releaseConvexMesh(*mesh);
}

// The stream must have been allocated with plain new; null is accepted.
void PhysicsModule::DeleteStream(NxStream* stream) { delete stream; }

int PhysicsModule::GetMeshColliderMesh(Object& collider)
{
    return static_cast<MeshCollider&>(collider).GetSharedMesh().GetInstanceID();
}

bool PhysicsModule::CookMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, int transformType, NxStream& stream)
{
    // The leading :: selects the free function; without it the name would resolve to this member
    // and recurse without end.
    return ::CookMesh(mesh, convex, scale, transformType, stream);
}

void* PhysicsModule::CreatePhysicsMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, int transformType)
{
    return ::CreatePhysicsMesh(mesh, convex, scale, transformType);
}

NxStream* PhysicsModule::CookMeshToStream(Mesh& mesh, bool convex) { return CookMeshToNewStream(mesh, convex); }

// The renderer's cloth reference is the SkinnedCloth that set it.
void PhysicsModule::SetUpSkinnedClothBuffers(void* skinnedCloth, void* positions, void* normals, void* tangents,
                                             uint32_t stride)
{
    // A cast from void* cannot be checked, so the pointer must have been stored as a SkinnedCloth
    // pointer; null is ignored.
    if (skinnedCloth != nullptr)
        static_cast<SkinnedCloth*>(skinnedCloth)->SetUpSkinnedBuffers(positions, normals, tangents, stride);
}

void PhysicsModule::SetCapsuleHeight(Object& collider, float height)
{
    static_cast<CapsuleCollider&>(collider).SetHeight(height);
}

int PhysicsModule::GetColliderMaterial(Object& collider)
{
    return static_cast<Collider&>(collider).GetMaterial().GetInstanceID();
}

// Call only while no service exists, because the old pointer is overwritten without being deleted.
void CreateRaycastService()
{
    gRaycastService = new PhysXRaycast();
    SetIRaycast(gRaycastService);
}

void DestroyRaycastService()
{
    // Unregistered before the delete, so the engine's interface pointer does not refer to a
    // destroyed object.
    SetIRaycast(nullptr);
    delete gRaycastService;
    gRaycastService = nullptr;
}

void CreatePhysicsModule()
{
    gPhysicsModule = new PhysicsModule();
    SetIPhysics(gPhysicsModule);
}

void DestroyPhysicsModule()
{
    // Same order as for the ray-cast service: detach first, then delete, then clear the pointer so
    // that a repeated call deletes null, which is harmless.
    SetIPhysics(nullptr);
    delete gPhysicsModule;
    gPhysicsModule = nullptr;
}
