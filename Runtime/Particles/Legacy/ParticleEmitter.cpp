// The legacy emitter's frame: how many particles, their shared start velocity and the common set-up steps;
// the list of active emitters and its once-a-frame update; the class-wide generators.
//
// Rules kept: the continuous cap is `maxEmission x maxEnergy + 0.99999994` in float arithmetic, which rounds to the
// next integer above an integral product (20 gives 21).
#include "Runtime/Particles/Legacy/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/EngineCallbackLists.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Particles/Legacy/ParticleAnimator.h"
#include "Runtime/Particles/Legacy/ParticleRenderer.h"
#include "Runtime/Particles/Legacy/WorldParticleCollider.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"

// Runs the legacy emitters once a frame, from a linked list of active ones. For each,
// UpdateParticleSystem refreshes the shared m_Info, lets EmitFromRate decide how many particles
// are due, then hands the array to the animator, the collider and the renderer found on the same
// GameObject. EmitParticles grows the array, computes the shared start velocity and calls
// InitNewParticles, whose overrides build each particle from the Init helpers here. Those helpers
// draw from class-wide generators, so emitters of one class influence each other's random
// sequence.
XorshiftRandom& LegacyEmitterRandom()
{
    static XorshiftRandom random(5);
    return random;
}
XorshiftRandom& LegacyEllipsoidRandom()
{
    static XorshiftRandom random(3);
    return random;
}
XorshiftRandom& LegacyMeshEmitterRandom()
{
    static XorshiftRandom random(4);
    return random;
}
XorshiftRandom& LegacyAnimatorRandom()
{
    static XorshiftRandom random(2);
    return random;
}

// Uses the same seeds as the static generators above, so random sequences start over at each call;
// keep both sets of numbers equal.
void ReseedLegacyParticleRandoms()
{
    LegacyEmitterRandom().Seed(5);
    LegacyEllipsoidRandom().Seed(3);
    LegacyMeshEmitterRandom().Seed(4);
    LegacyAnimatorRandom().Seed(2);
}

namespace
{
// The active emitters: joiners go in at the front, the update walks from the back (earliest first).
struct LegacyEmitterList
{
    LegacyEmitterListNode root;
    // The root is a sentinel in a ring: an empty list points at itself, so linking and unlinking
    // need no null checks.
    LegacyEmitterList() { root.prev = root.next = &root; }
};

LegacyEmitterList& ActiveLegacyEmitters()
{
    static LegacyEmitterList list;
    return list;
}

// Does nothing for a node outside the list, so the destructor can call it even after Deactivate
// has removed the emitter.
void Unlink(LegacyEmitterListNode& node)
{
    if (!node.IsLinked())
        return;
    node.prev->next = node.next;
    node.next->prev = node.prev;
    node.prev = node.next = nullptr;
}

constexpr float kTwoPi = 6.2831855f;
constexpr float kOneThird = 0.33333334f;
} // namespace

ParticleEmitter::ParticleEmitter(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode)
{
    m_ListNode.owner = this;
}

ParticleEmitter::~ParticleEmitter()
{
    // The node is a member of this object, so leaving it linked would send the next update through
    // freed memory.
    Unlink(m_ListNode);
    m_Particles.clear_dealloc();
}

void ParticleEmitter::InitializeClass() { GetEngineCallbackLists().lists[kCallbacksLevelLoaded].Add(&ReseedLegacyParticleRandoms); }

void ParticleEmitter::CleanupClass()
{
    GetEngineCallbackLists().lists[kCallbacksLevelLoaded].Remove(&ReseedLegacyParticleRandoms);
}

Transform* ParticleEmitter::GetTransformPtr() const
{
    GameObject* go = const_cast<ParticleEmitter*>(this)->GetGameObjectPtr();
    return go != nullptr ? go->GetTransformPtr() : nullptr;
}

void ParticleEmitter::AwakeAfterLoad(int awakeMode)
{
    Component::AwakeAfterLoad(awakeMode);
    GameObject* go = GetGameObjectPtr();
    const bool active = go != nullptr && go->IsActive();
    if (active)
        ResetEmitterPosition();
    // EmitFromRate fires a one-shot burst only into an empty array, so clearing it here arms the
    // burst again.
    if (m_OneShot)
        m_Particles.clear();
    SetInUpdateList(active);
}

void ParticleEmitter::Deactivate(DeactivateOperation)
{
    // Without this, an animator in autodestruct state 1 could take emission from before the
    // deactivation as a sign that the effect is over. The particles themselves stay in the array.
    m_Info.hasEmitted = false;
    SetInUpdateList(false);
}

// Returns early when the emitter is already in the wanted state, so repeated calls never link a
// node twice.
void ParticleEmitter::SetInUpdateList(bool listed)
{
    if (listed == m_ListNode.IsLinked())
        return;
    if (!listed)
    {
        Unlink(m_ListNode);
        return;
    }
    LegacyEmitterListNode& root = ActiveLegacyEmitters().root;
    m_ListNode.prev = &root;
    m_ListNode.next = root.next;
    root.next->prev = &m_ListNode;
    root.next = &m_ListNode;
}

// Makes both ends of the emitter's path equal, so the next emission sees no jump from an older
// position. In local space the emitter is its own origin, hence zero.
void ParticleEmitter::ResetEmitterPosition()
{
    Transform* transform = GetTransformPtr();
    m_CurrentPosition = m_UseWorldSpace && transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    m_PreviousPosition = m_CurrentPosition;
}

void ParticleEmitter::UpdateParticleSystem(float dt)
{
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr || !go->IsActive() || !m_Enabled)
        return;
    m_FrameDeltaTime = dt;
    m_Info.maxEmitterParticleSize = maxSize;
    m_Info.maxParticleSize = maxSize;
    m_Info.maxEnergy = std::clamp(maxEnergy, 0.0f, 1e20f);
    if (!(maxEnergy >= 0.0f)) // NaN counts as 0
        m_Info.maxEnergy = 0.0f;
    m_Info.useWorldSpace = m_UseWorldSpace;
    if (m_Emit)
        m_Info.hasEmitted = true;
    m_Info.isEmitting = m_Emit;
    auto* animator = static_cast<ParticleAnimator*>(go->QueryComponentByClassID(ParticleAnimator::kClassID));
    // With m_Emit on, ShouldAutodestruct can hold only in state 2, when an earlier burst has died
    // out. Emitting then would refill the array, and the animator would never find it empty and
    // destroy the GameObject.
    if (m_Emit && !(animator != nullptr && m_OneShot && m_Particles.empty() && animator->ShouldAutodestruct(m_Info)))
        EmitFromRate(dt);
    // Runs after emission, so new particles are aged and moved in their first frame too;
    // InitParticleEnergy allows for that.
    if (animator != nullptr)
        animator->UpdateAnimator(m_Particles, m_Info, dt);
    if (auto* collider =
            static_cast<WorldParticleCollider*>(go->QueryComponentByClassID(WorldParticleCollider::kClassID)))
        collider->CollideParticles(m_Particles, m_Info, dt);
    if (auto* renderer = static_cast<ParticleRenderer*>(go->QueryComponentByClassID(ParticleRenderer::kClassID)))
        renderer->RequestSceneUpdate();
}

void ParticleEmitter::EmitFromRate(float dt)
{
    XorshiftRandom& random = LegacyEmitterRandom();
    float cap;
    // Adding 0.5 before the truncation rounds a one-shot count to the nearest integer.
    if (m_OneShot)
        cap = maxEmission > 16250.0f ? 16250.5f : maxEmission + 0.5f;
    else
    {
        const float x = maxEmission * maxEnergy;
        cap = x > 16250.0f ? 16251.0f : x + 0.99999994f;
    }
    // Negative and NaN caps emit nothing.
    const uint32_t capacity = cap >= 1.0f ? uint32_t(cap) : 0u;
    m_Particles.reserve(capacity);
    float rate = LegacyRandomRange(random, minEmission, maxEmission);
    if (float(capacity) < rate)
        rate = float(capacity);
    uint32_t n = 0;
    if (m_OneShot)
        n = m_Particles.empty() && rate + 0.5f >= 1.0f ? uint32_t(rate + 0.5f) : 0u;
    else
    {
        // The fraction carries over between frames: a rate of 50 at dt 0.016 adds 0.8 a frame, so
        // the first frame emits none and the second, at 1.6, emits one and keeps 0.6.
        const float a = rate * dt + m_EmissionAccumulator;
        n = a >= 1.0f ? uint32_t(a) : 0u;
        m_EmissionAccumulator = a - float(n);
    }
    // Limits the count to storage already reserved. The accumulator has been reduced by then, so
    // particles that do not fit are dropped, not postponed.
    const uint64_t room = m_Particles.capacity() > m_Particles.size() ? m_Particles.capacity() - m_Particles.size() : 0;
    n = uint32_t(std::min<uint64_t>(n, room));
    if (m_UseWorldSpace)
    {
        // Advanced even when nothing is emitted, so the path covers one frame's movement and not
        // all the movement since the last emission.
        m_PreviousPosition = m_CurrentPosition;
        Transform* transform = GetTransformPtr();
        m_CurrentPosition = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    }
    else
        m_CurrentPosition = m_PreviousPosition = Vector3f(0, 0, 0);
    if (n >= 1)
        EmitParticles(n, dt > 1e-5f ? 1.0f / dt : 1.0f);
}

void ParticleEmitter::EmitParticles(uint32_t count, float inverseFrameTime)
{
    if (count == 0)
        return;
    // The first emission starts from the emitter's present place, without a trail from wherever
    // the positions stood before.
    if (m_FirstEmission)
    {
        ResetEmitterPosition();
        m_FirstEmission = false;
    }
    const uint64_t old = m_Particles.size();
    const uint64_t fresh = std::min<uint64_t>(old + count, kMaxParticles);
    if (fresh <= old)
        return;
    m_Particles.resize_initialized(fresh, LegacyParticle{});
    Vector3f velocity;
    Matrix3x3f rotation;
    // Must come before InitNewParticles: in world space it also refreshes m_CurrentPosition, which
    // InitPathSpread reads.
    ComputeInitialVelocity(inverseFrameTime, velocity, rotation);
    InitNewParticles(m_Particles, velocity, rotation, old);
}

void ParticleEmitter::ComputeInitialVelocity(float inverseFrameTime, Vector3f& velocity, Matrix3x3f& rotation)
{
    Transform* transform = GetTransformPtr();
    if (m_UseWorldSpace)
    {
        if (transform != nullptr)
        {
            m_CurrentPosition = transform->GetPosition();
            Matrix3x3FromQuaternion(transform->GetRotation(), rotation);
        }
        else
            rotation.SetIdentity();
        // The emitter's own motion is displacement over frame time: 0.2 units with an inverse of
        // 50 is 10 units per second, of which emitterVelocityScale passes on a share.
        velocity = rotation.MultiplyVector3(localVelocity) + worldVelocity +
                   (m_CurrentPosition - m_PreviousPosition) * inverseFrameTime * emitterVelocityScale;
        return;
    }
    // Local particles already live in the emitter's frame, so the rotation is identity and only
    // worldVelocity needs converting.
    rotation.SetIdentity();
    velocity = localVelocity + (transform != nullptr ? transform->InverseTransformDirection(worldVelocity) : worldVelocity);
}

void ParticleEmitter::InitParticleEnergy(XorshiftRandom& random, LegacyParticle& p, float dt) const
{
    float e = LegacyRandomRange(random, minEnergy, maxEnergy);
    e = e >= 0.0f ? std::min(e, 1e20f) : 0.0f;
    p.startEnergy = e;
    // The extra dt pays for the animator's aging in the same frame, leaving slightly more than
    // startEnergy. Without it a particle living shorter than a frame would be removed before it
    // was drawn.
    p.energy = e + dt + 0.001f;
}

// Overwrites the position, so it comes before every step that adds an offset. Moving each particle
// by a random part of the frame keeps fast ones from leaving in visible clumps.
void ParticleEmitter::InitEmissionTime(XorshiftRandom& random, LegacyParticle& p, const Vector3f& velocity,
                                       float dt) const
{
    p.position = m_PreviousPosition;
    p.position = p.position + velocity * ((1.0f - random.GetFloat()) * dt);
}

// Scatters births along the emitter's movement this frame; in local space both ends are zero and
// nothing changes.
void ParticleEmitter::InitPathSpread(XorshiftRandom& random, LegacyParticle& p) const
{
    p.position = p.position + (m_CurrentPosition - m_PreviousPosition) * random.GetFloat();
}

// Adds a random point of an ellipsoid with half-axes rndVelocity, so p.velocity must be set first.
// The cube root keeps points from crowding at the centre, and the max guards the square root
// against rounding below zero.
void ParticleEmitter::InitRandomVelocity(XorshiftRandom& random, LegacyParticle& p, const Matrix3x3f& rotation) const
{
    const float r1 = random.GetFloat();
    const float u = (1.0f - r1) - r1;
    const float phi = (1.0f - random.GetFloat()) * kTwoPi;
    const float rho = std::pow(random.GetFloat(), kOneThird);
    const float s = std::sqrt(std::max(1.0f - u * u, 0.0f));
    const Vector3f v(s * std::cos(phi) * rho * rndVelocity.x, s * std::sin(phi) * rho * rndVelocity.y,
                     rho * u * rndVelocity.z);
    p.velocity = p.velocity + rotation.MultiplyVector3(v);
}

void ParticleEmitter::InitRotation(XorshiftRandom& random, LegacyParticle& p) const
{
    // Draws a number only when rndRotation is on, so the flag shifts the random values that
    // follow.
    p.rotation = rndRotation ? (1.0f - random.GetFloat()) * kTwoPi : 0.0f;
}

void ParticleEmitter::InitAngularVelocity(XorshiftRandom& random, LegacyParticle& p) const
{
    const float r = random.GetFloat();
    const float a = angularVelocity + (rndAngularVelocity * (1.0f - r) - rndAngularVelocity * r);
    // Degrees to radians, as a / 360 twice is a / 180: 90 becomes 0.5 * pi, about 1.571.
    p.angularVelocity = (a / 360.0f + a / 360.0f) * 3.1415927f;
}

void ParticleEmitter::InitSize(XorshiftRandom& random, LegacyParticle& p) const
{
    p.size = LegacyRandomRange(random, minSize, maxSize);
}

void UpdateLegacyParticleEmitters(float dt)
{
    // Skips paused and extremely short frames; written negated so that a NaN is skipped too.
    if (!(dt >= 1e-4f))
        return;
    LegacyEmitterListNode& root = ActiveLegacyEmitters().root;
    for (LegacyEmitterListNode* node = root.prev; node != &root;)
    {
        // Read before the update, because unlinking this node during it would clear the pointer
        // the walk needs.
        LegacyEmitterListNode* earlier = node->prev;
        node->owner->UpdateParticleSystem(dt);
        node = earlier;
    }
}

void UpdateLegacyParticleEmitters()
{
    const TimeManager* time = GetTimeManagerPtr();
    // Without a time manager dt is 0, which the overload above treats as nothing to do.
    UpdateLegacyParticleEmitters(time != nullptr ? time->GetDeltaTime() : 0.0f);
}

int CountActiveLegacyEmitters()
{
    int n = 0;
    const LegacyEmitterListNode& root = ActiveLegacyEmitters().root;
    for (const LegacyEmitterListNode* node = root.next; node != &root; node = node->next)
        ++n;
    return n;
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(ParticleEmitter)
VORNA_REGISTER_CLASS(ParticleEmitter, Component, kAbstract, .init = &ParticleEmitter::InitializeClass,
                     .cleanup = &ParticleEmitter::CleanupClass)
