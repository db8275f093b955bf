// The particles of one system as parallel arrays (structure of arrays), one per property, all of the
// particle count. Optional arrays (rotation axis, angular velocity, sub-emitter accumulators) exist only
// while a module needs them and are never dropped. A particle dies by having the last one copied over it,
// so particle order is not stable. The buffer also carries the collision events of the frame and the last.
#pragma once

#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Memory/GrowableArray.h"

class GameObject;

struct ParticleCollisionEvent
{
    ParticleCollisionEvent() = default;
    ParticleCollisionEvent(const Vector3f& p, const Vector3f& n, const Vector3f& v, int32_t collider, int32_t target)
        : position(p), normal(n), velocity(v), colliderInstanceID(collider), targetInstanceID(target)
    {
    }

    Vector3f position; // world space
    Vector3f normal;
    Vector3f velocity;
    int32_t colliderInstanceID = 0;
    int32_t targetInstanceID = 0; // the collider's Rigidbody, or the collider itself without one
};
static_assert(sizeof(ParticleCollisionEvent) == 44, "a collision event is 11 words");

// Two event lists: the module appends to the current one during the frame; at the frame's end they swap
// and the one just filled is reported.
class ParticleCollisionEventLists
{
public:
    void Add(const ParticleCollisionEvent& event) { m_Lists[m_Current].push_back(event); }
    // By target, ascending, so each target is reported once.
    void SortCurrent();
    // The other list becomes current, emptied and freed.
    void Swap();
    // Sends "OnParticleCollision" for each distinct live target of the list that is not current: first to
    // the system's GameObject with the target's GameObject, then to the target's with the system's.
    void SendMessages(GameObject& systemGameObject) const;
    void FreeAll();

    const GrowableArray<ParticleCollisionEvent>& Current() const { return m_Lists[m_Current]; }
    const GrowableArray<ParticleCollisionEvent>& Reported() const { return m_Lists[1 - m_Current]; }

private:
    GrowableArray<ParticleCollisionEvent> m_Lists[2];
    int32_t m_Current = 0;
};

class ParticleBuffer
{
public:
    // With every array present.
    static constexpr int kMaxBytesPerParticle = 84;
    static constexpr int kMaxSubEmitterAccumulators = 2;

    uint64_t GetCount() const { return position.size(); }
    // Every present array (the accumulators in use, not the collision events) to n; new entries are not
    // initialised: callers set every field of a new particle.
    void SetCount(uint64_t n);
    void SwapParticles(uint64_t i, uint64_t j);
    // Particle j over particle i.
    void CopyParticle(uint64_t i, uint64_t j);
    // Particle i dies: the last particle takes its place and the count drops by one.
    void KillParticle(uint64_t i)
    {
        CopyParticle(i, GetCount() - 1);
        SetCount(GetCount() - 1);
    }
    // Copies every particle of other into this buffer from start (already sized). Rotation axes and
    // accumulators only on request; angular velocities when this buffer has them. An array this buffer
    // wants but other lacks gets its fixed value: axis (0, 1, 0), angular velocity and accumulators 0.
    void CopyParticlesFrom(const ParticleBuffer& other, uint64_t start, bool copyRotationAxis, bool copyAccumulators);

    void EnsureRotationAxis();
    void EnsureAngularVelocity();
    // A larger count makes the missing arrays, zero-filled; a smaller one changes nothing.
    void SetSubEmitterAccumulatorCount(int n);
    int GetSubEmitterAccumulatorCount() const { return subEmitterAccumulatorCount; }
    bool HasRotationAxis() const { return hasRotationAxis; }
    bool HasAngularVelocity() const { return hasAngularVelocity; }

    void SetUsesCollisionEvents(bool uses);
    bool UsesCollisionEvents() const { return usesCollisionEvents; }

    // Makes every present array a view of stride particles into block (kMaxBytesPerParticle x stride
    // bytes), in the order positions, velocities, animated velocities, rotations, angular velocities,
    // sizes, colours, seeds, lifetimes, start lifetimes, rotation axes, accumulators.
    void AttachToBlock(void* block, uint64_t stride);

    GrowableArray<Vector3f> position;
    GrowableArray<Vector3f> velocity;
    GrowableArray<Vector3f> animatedVelocity;
    GrowableArray<Vector3f> rotationAxis;
    GrowableArray<float> rotation;
    GrowableArray<float> angularVelocity;
    GrowableArray<float> size;
    GrowableArray<ColorRGBA32> color;
    GrowableArray<uint32_t> randomSeed;
    GrowableArray<float> lifetime;
    GrowableArray<float> startLifetime;
    GrowableArray<float> subEmitterAccumulators[kMaxSubEmitterAccumulators];
    ParticleCollisionEventLists collisionEvents;

private:
    template <class F>
    void ForEachPresentArray(F&& f);

    bool hasRotationAxis = false;
    bool hasAngularVelocity = false;
    bool usesCollisionEvents = false;
    int32_t subEmitterAccumulatorCount = 0;
};

// Per-draw values the renderer evaluates: colours and sizes point into the caller's memory; the frame
// array is allocated on first need and owned.
struct ParticleRenderData
{
    ParticleRenderData() = default;
    ParticleRenderData(const ParticleRenderData&) = delete;
    ParticleRenderData& operator=(const ParticleRenderData&) = delete;
    ~ParticleRenderData();

    // Room for n frames (kept when large enough).
    float* EnsureFrames(uint64_t n);
    void Swap(uint64_t i, uint64_t j);

    ColorRGBA32* colors = nullptr;
    float* sizes = nullptr;
    float* frames = nullptr;
    uint64_t framesCapacity = 0;
};
