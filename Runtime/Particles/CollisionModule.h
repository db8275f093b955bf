// CollisionModule: stops particles at up to six planes given by transforms, or at the colliders of the
// physics world found by batched ray casts along each particle's step. A hit reflects and damps the particle,
// takes lifetime away, fires the collision sub-emitters, may kill it and may record a collision event. The
// two lower world qualities answer most particles from a per-voxel cache of earlier hits. Update runs in
// the system's update (maybe a worker job); the plane list is prepared on the main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Particles/ParticleSystemModules.h"
#include "Runtime/Serialize/PPtr.h"

class CollisionPlaneCache;
class ParticleBuffer;
class ParticleSystem;
class Transform;
struct ParticleSystemRuntimeState;
struct ParticleSystemSettings;

enum ParticleCollisionType : int32_t
{
    kCollisionPlanes = 0,
    kCollisionWorld = 1,
};

enum ParticleCollisionQuality : int32_t
{
    kCollisionQualityHigh = 0,
    kCollisionQualityMedium = 1,
    kCollisionQualityLow = 2,
};

// One collision plane in simulation space: n . p + distance = 0, n of unit length.
struct ParticleCollisionPlane
{
    Vector3f normal;
    float distance;
};

// The hit found for one particle in one step.
struct ParticleCollisionHit
{
    Vector3f normal;
    float distance; // the largest float: no hit
    bool exact;     // the hit lies within this step for certain
    int32_t colliderInstanceID;
    int32_t targetInstanceID;
};

// A layer mask stored as "BitField" with its bits in m_Bits.
struct ParticleLayerMaskField
{
    uint32_t& bits;
    static const char* GetTypeString() { return "BitField"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(bits, "m_Bits");
    }
};

class CollisionModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxPlanes = 6;

    CollisionModule();
    ~CollisionModule() override;
    static const char* GetTypeString() { return "CollisionModule"; }

    // The plane list of this update into the state (main thread).
    void PreparePlanes(const ParticleSystemSettings& settings, ParticleSystemRuntimeState& state) const;
    static void FreePlanes(ParticleSystemRuntimeState& state);
    // One collision step for [first, count) after their positions were integrated over dt.
    void Update(ParticleSystem& system, ParticleBuffer& buffer, uint64_t first, float dt);
    void CheckConsistency();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kPlaneNames[kMaxPlanes] = {"plane0", "plane1", "plane2",
                                                            "plane3", "plane4", "plane5"};
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
        transfer.Transfer(type, "type");
        for (int i = 0; i < kMaxPlanes; ++i)
            transfer.Transfer(planes[i], kPlaneNames[i]);
        transfer.Transfer(dampen, "dampen");
        transfer.Transfer(bounce, "bounce");
        transfer.Transfer(energyLossOnCollision, "energyLossOnCollision");
        transfer.Transfer(minKillSpeed, "minKillSpeed");
        transfer.Transfer(particleRadius, "particleRadius");
        transfer.Align();
        ParticleLayerMaskField mask{collidesWith};
        transfer.Transfer(mask, "collidesWith");
        transfer.Transfer(quality, "quality");
        transfer.Align();
        transfer.Transfer(voxelSize, "voxelSize");
        transfer.Transfer(collisionMessages, "collisionMessages");
    }

    int32_t type = kCollisionPlanes;
    PPtr<Transform> planes[kMaxPlanes];
    float dampen = 0.0f;
    float bounce = 1.0f;
    float energyLossOnCollision = 0.0f;
    float minKillSpeed = 0.0f;
    float particleRadius = 0.01f;
    uint32_t collidesWith = 0xFFFFFFFFu;
    int32_t quality = kCollisionQualityHigh;
    float voxelSize = 0.5f;
    bool collisionMessages = false;

private:
    void DetectPlaneCollisions(const ParticleSystemRuntimeState& state, const ParticleBuffer& buffer, uint64_t first,
                               ParticleCollisionHit* hits) const;
    uint64_t DetectWorldCollisions(const ParticleSystemSettings& settings, const ParticleSystemRuntimeState& state,
                                   const ParticleBuffer& buffer, uint64_t first, uint64_t start, float dt,
                                   ParticleCollisionHit* hits);
    void ResolveCollisions(ParticleSystem& system, ParticleBuffer& buffer, uint64_t first, float dt,
                           ParticleCollisionHit* hits) const;

    std::unique_ptr<CollisionPlaneCache> m_Cache; // grows for the module's life
};
