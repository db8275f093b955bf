// Ray casts through the main scene, the engine's ray-cast service (PhysXRaycast: one ray, and segment
// batches for particle collision) and the physics module object other subsystems reach physics through
// (PhysicsModule). Both services are created by InitializePhysics and destroyed by CleanupPhysics.
// Ray casts for scripts and PhysXRaycast::Raycast run on the main thread; RaycastBatch may run on worker
// threads (it only reads the scene; each per-shape cast holds the service's lock).
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

class Collider;

// A hit as scripts see it (48 bytes, the same layout on both sides): the collider is a native pointer here
// and is replaced by the collider's script object before a script sees it.
struct RaycastHit
{
    Vector3f point;
    Vector3f normal;
    uint32_t faceID = 0;
    float distance = 0.0f;
    Vector2f barycentricCoordinate;
    Collider* collider = nullptr;
};
static_assert(sizeof(RaycastHit) == 48, "RaycastHit is 48 bytes");

// The nearest hit of the ray (unit direction) on colliders whose layer bit is in layerMask, within
// maxDistance (+infinity reaches every collider); the hit is untouched on a miss. Nothing is hit without
// an SDK.
bool RaycastClosest(const Ray& ray, RaycastHit& hit, uint32_t layerMask, float maxDistance);
// Every hit of the ray, in the kit's order (not sorted by distance). Each call returns a list of its own,
// so a query made before an earlier result is read leaves that result intact.
std::vector<RaycastHit> RaycastAll(const Ray& ray, uint32_t layerMask, float maxDistance);

// The native halves of the script ray casts: the direction need not be unit length; one of length 1e-5 or
// less hits nothing (false, an empty list) without a query. Raycast clears hit.collider first.
bool PhysicsRaycast(const Vector3f& origin, const Vector3f& direction, RaycastHit& hit, float distance,
                    uint32_t layerMask);
std::vector<RaycastHit> PhysicsRaycastAll(const Vector3f& origin, const Vector3f& direction, float distance,
                                          uint32_t layerMask);

class PhysXRaycast : public IRaycast
{
public:
    // Candidates gathered for one batch.
    static constexpr size_t kMaxBatchCandidates = 256;

    size_t RaycastBatch(const RaySegment* segments, size_t count, std::vector<BatchedRaycastResult>& results,
                        uint32_t layerMask, bool staticOnly) override;
    bool Raycast(const Ray& ray, uint32_t layerMask, EngineRaycastHit& hit, float maxDistance) override;

private:
    std::mutex m_Lock;
};

class PhysicsModule : public IPhysics
{
public:
    void SetRigidbodyState(Object& rigidbody, const RigidbodyState& state) override;
    void GetRigidbodyState(Object& rigidbody, RigidbodyState& state) override;
    Vector3f GetRigidbodyVelocity(Object& rigidbody) override;
    Vector3f GetGravity() const override;
    void* CreateMeshFromStream(bool convex, const NxStream& stream) override;
    void ReleaseTriangleMesh(NxTriangleMesh* mesh) override;
    void ReleaseConvexMesh(NxConvexMesh* mesh) override;
    void SetCapsuleHeight(Object& collider, float height) override;
    int GetColliderMaterial(Object& collider) override;
    void DeleteStream(NxStream* stream) override;
    int GetMeshColliderMesh(Object& collider) override;
    bool CookMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, int transformType, NxStream& stream) override;
    void* CreatePhysicsMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, int transformType) override;
    NxStream* CookMeshToStream(Mesh& mesh, bool convex) override;
    void SetUpSkinnedClothBuffers(void* skinnedCloth, void* positions, void* normals, void* tangents,
                                  uint32_t stride) override;
};

// Create and register, or unregister and destroy, the two services.
void CreateRaycastService();
void DestroyRaycastService();
void CreatePhysicsModule();
void DestroyPhysicsModule();
