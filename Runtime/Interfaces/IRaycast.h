// Slot interface of the ray-cast service of the 3D physics module (PhysXRaycast); the module registers its implementation when it starts.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/Ray.h"
#include "Runtime/Math/RaySegment.h"
#include "Runtime/Math/Vector3.h"

// One hit as the engine's users see it: the collider's instance id and the body's (the collider's attached
// rigid body, else the collider itself).
struct EngineRaycastHit
{
    Vector3f point;
    Vector3f normal;
    int32_t colliderInstanceID = 0;
    int32_t rigidbodyOrColliderInstanceID = 0;
};

// One entry of a segment batch's output: the index of the segment and its nearest hit.
struct BatchedRaycastResult
{
    int32_t index = 0;
    EngineRaycastHit hit;
};

class IRaycast
{
public:
    virtual ~IRaycast() {}
    // Appends the nearest non-trigger hit of each segment that has one; returns the entries appended.
    virtual size_t RaycastBatch(const RaySegment* segments, size_t count, std::vector<BatchedRaycastResult>& results,
                                uint32_t layerMask, bool staticOnly)
    {
        (void)segments, (void)count, (void)results, (void)layerMask, (void)staticOnly;
        return 0;
    }
    // The nearest hit of a ray with unit direction; false when nothing is hit.
    virtual bool Raycast(const Ray& ray, uint32_t layerMask, EngineRaycastHit& hit, float maxDistance)
    {
        (void)ray, (void)layerMask, (void)hit, (void)maxDistance;
        return false;
    }
};

// The registered implementation, or null when the module is absent.
IRaycast* GetIRaycast();
// Stores the implementation; null unregisters.
void SetIRaycast(IRaycast* implementation);
