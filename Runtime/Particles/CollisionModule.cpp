// CollisionModule: plane lists, plane and world detection, the response and the collision triggers.
#include "Runtime/Particles/CollisionModule.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Particles/CollisionPlaneCache.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Marks a hit slot as empty. ResolveCollisions tests for it with an exact ==, so this value must
// be stored unchanged.
constexpr float kNoHit = std::numeric_limits<float>::max();

// The threshold avoids dividing by a near-zero length, so a particle at rest yields a zero
// direction instead of NaN.
Vector3f UnitOrZero(const Vector3f& v)
{
    const float m = Magnitude(v);
    return m > 1e-5f ? v / m : Vector3f(0, 0, 0);
}
} // namespace

CollisionModule::CollisionModule() : ParticleSystemModule(false), m_Cache(std::make_unique<CollisionPlaneCache>()) {}

// Defined here, where CollisionPlaneCache is complete, because the unique_ptr must be able to
// delete it and the header only forward-declares it.
CollisionModule::~CollisionModule() = default;

void CollisionModule::CheckConsistency()
{
    dampen = ClampStoredFloat(dampen, 0.0f, 1.0f);
    // Above 1 the bounce adds speed along the normal: 2 makes beta in ResolveCollisions -1, which
    // doubles that component.
    bounce = ClampStoredFloat(bounce, 0.0f, 2.0f);
    energyLossOnCollision = ClampStoredFloat(energyLossOnCollision, 0.0f, 1.0f);
    particleRadius = ClampStoredFloat(particleRadius, 0.01f, std::numeric_limits<float>::max());
}

void CollisionModule::PreparePlanes(const ParticleSystemSettings& settings, ParticleSystemRuntimeState& state) const
{
    // Cleared before the enabled test, so a disabled module leaves no planes from an earlier
    // update.
    state.collisionPlanes.clear();
    if (!enabled)
        return;
    for (const PPtr<Transform>& reference : planes)
    {
        Transform* transform = reference.Get();
        if (transform == nullptr)
            continue;
        // A plane faces along its transform's rotated Y axis and passes through its position.
        Vector3f normal = RotateVectorByQuat(transform->GetRotation(), Vector3f(0, 1, 0));
        Vector3f point = transform->GetPosition();
        if (settings.moveWithTransform)
        {
            normal = state.worldToLocal.MultiplyVector3(normal);
            point = state.worldToLocal.MultiplyPoint3(point);
        }
        float distance = -Dot(normal, point);
        const float m = Magnitude(normal);
        // worldToLocal may scale the normal, so normal and distance are divided by the same
        // length, which keeps the plane where it is. Normal (0, 2, 0) with distance -6 becomes (0,
        // 1, 0) with -3, still the plane y = 3.
        if (m > 1e-5f)
        {
            normal = normal / m;
            distance /= m;
        }
        state.collisionPlanes.push_back(ParticleCollisionPlane{normal, distance});
    }
}

void CollisionModule::FreePlanes(ParticleSystemRuntimeState& state)
{
    state.collisionPlanes.clear();
    // clear() alone keeps the capacity; this asks for the memory back as well.
    state.collisionPlanes.shrink_to_fit();
}

// Takes the first plane in list order whose signed distance to the particle is at most the radius,
// not the nearest one; a particle behind the plane counts too. Slots without a hit are left as
// Update filled them. The collider id of 0 keeps plane hits out of the collision events.
void CollisionModule::DetectPlaneCollisions(const ParticleSystemRuntimeState& state, const ParticleBuffer& buffer,
                                            uint64_t first, ParticleCollisionHit* hits) const
{
    for (uint64_t i = first; i < buffer.GetCount(); ++i)
    {
        ParticleCollisionHit& hit = hits[i - first];
        const Vector3f& p = buffer.position[i];
        for (const ParticleCollisionPlane& plane : state.collisionPlanes)
            if (particleRadius >= plane.distance + Dot(plane.normal, p))
            {
                hit = ParticleCollisionHit{plane.normal, plane.distance, false, 0, 0};
                break;
            }
    }
}

// At high quality every particle gets a ray, whatever the budget. At the lower ones the budget
// limits the rays to a window beginning at start, and the cache answers for the rest: with 100
// particles, first 0, start 40 and budget 30, particles 40 to 69 are cast and 0 to 39 and 70 to 99
// looked up. Returns the number of rays, which Update charges to the budget.
uint64_t CollisionModule::DetectWorldCollisions(const ParticleSystemSettings& settings,
                                                const ParticleSystemRuntimeState& state, const ParticleBuffer& buffer,
                                                uint64_t first, uint64_t start, float dt, ParticleCollisionHit* hits)
{
    IRaycast* raycast = GetIRaycast();
    const uint64_t n = buffer.GetCount();
    const bool useCache = quality > kCollisionQualityHigh;
    const uint64_t budget = uint64_t(std::max<int64_t>(state.raycastBudget, 0));
    const uint64_t castBegin = useCache ? start : first;
    const uint64_t castEnd = useCache ? std::min(n, start + budget) : n;
    const bool local = settings.moveWithTransform;
    const float reach = std::max(voxelSize, 4.0f * voxelSize);
    auto previousAndCurrent = [&](uint64_t i, Vector3f& previous, Vector3f& current)
    {
        current = buffer.position[i];
        // Positions are already integrated, so the step's start is recovered by going back along
        // the total velocity.
        previous = current - (buffer.velocity[i] + buffer.animatedVelocity[i]) * dt;
    };
    std::vector<RaySegment> segments;
    segments.reserve(size_t(castEnd > castBegin ? castEnd - castBegin : 0));
    for (uint64_t i = castBegin; i < castEnd; ++i)
    {
        Vector3f previous, end;
        previousAndCurrent(i, previous, end);
        // A cached-quality ray runs on for four voxels, beyond the particle's own step, so that it
        // finds planes which later particles in the same cell can reuse.
        if (useCache)
            end = previous + UnitOrZero(end - previous) * reach;
        // At high quality the ray spans just this step, so a hit surely lies within it. A longer
        // ray gives no such promise, and ResolveCollisions must check the time of impact.
        hits[i - first] = ParticleCollisionHit{Vector3f(0, 0, 0), kNoHit, !useCache, -1, -1};
        if (local)
        {
            previous = state.localToWorld.MultiplyPoint3(previous);
            end = state.localToWorld.MultiplyPoint3(end);
        }
        segments.push_back(RaySegment{int32_t(i), previous, end});
    }
    std::vector<BatchedRaycastResult> results;
    if (raycast != nullptr && !segments.empty())
        raycast->RaycastBatch(segments.data(), segments.size(), results, collidesWith, useCache);
    for (const BatchedRaycastResult& result : results)
    {
        // The result's index refers to the segment array; the particle index travels in the
        // segment's tag.
        if (result.index < 0 || size_t(result.index) >= segments.size())
            continue;
        const RaySegment& segment = segments[size_t(result.index)];
        const uint64_t i = uint64_t(segment.tag);
        Vector3f point = result.hit.point, normal = result.hit.normal;
        if (local)
        {
            point = state.worldToLocal.MultiplyPoint3(point);
            normal = state.worldToLocal.MultiplyVector3(normal);
        }
        ParticleCollisionHit& hit = hits[i - first];
        hit.normal = normal;
        hit.distance = -Dot(normal, point);
        hit.colliderInstanceID = result.hit.colliderInstanceID;
        hit.targetInstanceID = result.hit.rigidbodyOrColliderInstanceID;
        if (useCache)
        {
            CollisionPlaneRecord record{{normal.x, normal.y, normal.z, hit.distance},
                                        hit.colliderInstanceID,
                                        hit.targetInstanceID};
            // The key comes from the world-space start and direction, while the plane is kept in
            // simulation space, so the lookup below must build world-space keys but uses the plane
            // as it is.
            m_Cache->Store(segment.start, segment.end - segment.start, record, voxelSize);
        }
    }
    // Runs after the stores, so rays cast in this step can already serve the other particles. A
    // miss leaves the slot at kNoHit.
    if (useCache)
    {
        auto lookUp = [&](uint64_t from, uint64_t to)
        {
            for (uint64_t i = from; i < to; ++i)
            {
                Vector3f previous, current;
                previousAndCurrent(i, previous, current);
                if (local)
                {
                    previous = state.localToWorld.MultiplyPoint3(previous);
                    current = state.localToWorld.MultiplyPoint3(current);
                }
                CollisionPlaneRecord record;
                if (m_Cache->Find(previous, current - previous, record, voxelSize))
                    hits[i - first] = ParticleCollisionHit{Vector3f(record.plane[0], record.plane[1], record.plane[2]),
                                                           record.plane[3], false, record.firstIdentifier,
                                                           record.secondIdentifier};
            }
        };
        lookUp(first, std::min(start, n));
        lookUp(castEnd, n);
    }
    return castEnd > castBegin ? castEnd - castBegin : 0;
}

// Mirrors the rest of the step and the velocity about the hit plane. Dampen scales the whole
// result, bounce just its normal part. The loop re-reads the count because kills shrink the
// buffer.
void CollisionModule::ResolveCollisions(ParticleSystem& system, ParticleBuffer& buffer, uint64_t first, float dt,
                                        ParticleCollisionHit* hits) const
{
    const ParticleSystemSettings& settings = system.GetSettings();
    ParticleSystemRuntimeState& state = system.GetState();
    const float k = 1.0f - dampen, beta = 1.0f - bounce, killSpeed2 = minKillSpeed * minKillSpeed;
    const bool world = type != kCollisionPlanes;
    uint64_t i = first;
    while (i < buffer.GetCount())
    {
        ParticleCollisionHit& hit = hits[i - first];
        if (hit.distance == kNoHit)
        {
            ++i;
            continue;
        }
        const Vector3f V = buffer.velocity[i] + buffer.animatedVelocity[i];
        const Vector3f& N = hit.normal;
        const Vector3f position = buffer.position[i];
        Vector3f H;
        if (world)
        {
            const Vector3f D = V * dt;
            const float h = Dot(N, D);
            // Motion parallel to the plane would divide by zero below; motion along the normal of
            // an inexact hit is leaving the surface.
            if (h == 0.0f || (h > 0.0f && !hit.exact))
            {
                ++i;
                continue;
            }
            // Fraction of the step at which the plane is reached. Falling from y = 3 to y = -1
            // onto y = 0 gives h = -4 and t = 0.75.
            const float t = -(hit.distance + Dot(N, position - D)) / h;
            if (!hit.exact && (t < 0.0f || t > 1.0f))
            {
                ++i;
                continue;
            }
            // The small offset along the normal keeps the contact point just in front of the
            // surface.
            H = position - D + D * t + N * 1e-5f;
        }
        else
        {
            const float e = hit.distance + Dot(N, position);
            const float h = Dot(N, V);
            if (e > particleRadius || h == 0.0f)
            {
                ++i;
                continue;
            }
            // Here t is in seconds and leads to the point where the distance equals the radius:
            // distance 0.25, radius 0.5 and h = -5 give t = -0.05, a move back of 0.25.
            const float t = -(e - particleRadius) / h;
            H = position + V * t;
        }
        Vector3f q = position - H;
        q = (q - N * (2.0f * Dot(N, q))) * k;
        // A particle that ended 1 below the contact point is mirrored to 1 above; with dampen 0
        // and bounce 0.5, beta takes half of that away and it ends 0.5 above.
        buffer.position[i] = H + q - N * (beta * Dot(N, q));
        Vector3f reflected = (V - N * (2.0f * Dot(N, V))) * k;
        reflected = reflected - N * (beta * Dot(N, reflected));
        // The animated velocity is added again wherever the total is formed, so it is taken out of
        // the stored part.
        buffer.velocity[i] = reflected - buffer.animatedVelocity[i];
        for (int s = 0; s < int(state.collisionSnapshots.size()); ++s)
        {
            EmissionAccumulator fresh;
            system.TriggerSubEmitter(fresh, state.collisionSnapshots[size_t(s)], buffer, kSubEmitterCollision, s, i,
                                     0.0f, 1e-4f, 1.0f);
        }
        // The loss is a share of the starting lifetime, not of what remains: 0.25 of a 4 s
        // lifetime costs 1 s per hit.
        buffer.lifetime[i] -= energyLossOnCollision * buffer.startLifetime[i];
        if (buffer.UsesCollisionEvents() && hit.colliderInstanceID != 0)
        {
            // Events carry world-space values, with the velocity from before the bounce.
            Vector3f p = H, n = N, v = V;
            if (settings.moveWithTransform)
            {
                p = state.localToWorld.MultiplyPoint3(p);
                n = state.localToWorld.MultiplyVector3(n);
                v = state.localToWorld.MultiplyVector3(v);
            }
            buffer.collisionEvents.Add(ParticleCollisionEvent(p, n, v, hit.colliderInstanceID, hit.targetInstanceID));
        }
        const Vector3f after = buffer.velocity[i] + buffer.animatedVelocity[i];
        if (buffer.lifetime[i] < 0.0f || SqrMagnitude(after) < killSpeed2)
        {
            // The loop relies on the last particle moving into the freed slot, so its hit is
            // copied along, before the kill changes the count. The index stays put so that the
            // moved particle is resolved too.
            hit = hits[buffer.GetCount() - 1 - first];
            system.KillParticle(buffer, i);
            continue;
        }
        ++i;
    }
}

// Detects into one slot per particle from first on, then resolves. Without a physics interface,
// world collisions end here with the ray budget and start index unchanged.
void CollisionModule::Update(ParticleSystem& system, ParticleBuffer& buffer, uint64_t first, float dt)
{
    const uint64_t n = buffer.GetCount();
    if (first >= n)
        return;
    ParticleSystemRuntimeState& state = system.GetState();
    buffer.SetUsesCollisionEvents(collisionMessages);
    std::vector<ParticleCollisionHit> hits(size_t(n - first),
                                           ParticleCollisionHit{Vector3f(0, 0, 0), kNoHit, false, -1, -1});
    // A start index past the end wraps round to first, so successive steps sweep through the
    // particles.
    const uint64_t start = state.raycastStartIndex < n ? std::max<uint64_t>(state.raycastStartIndex, first) : first;
    uint64_t cast = 0;
    if (type == kCollisionPlanes)
        DetectPlaneCollisions(state, buffer, first, hits.data());
    else if (GetIRaycast() != nullptr)
        cast = DetectWorldCollisions(system.GetSettings(), state, buffer, first, start, dt, hits.data());
    else
        return;
    // Must come before the budget is reduced, since it advances by the budget this step began
    // with. With 100 particles, start 80 and budget 30, cached quality casts 20 rays, leaves a
    // budget of 10 and stores 110, which wraps next time.
    state.raycastStartIndex = start + uint64_t(std::max<int64_t>(state.raycastBudget, 0));
    state.raycastBudget = std::max<int64_t>(state.raycastBudget - int64_t(cast), 0);
    ResolveCollisions(system, buffer, first, dt, hits.data());
    if (buffer.UsesCollisionEvents())
        buffer.collisionEvents.SortCurrent();
}
