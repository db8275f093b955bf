// The particle system component: its frame update, jobs, emission, simulation step and stored form.
//
// Rules kept: each frame `PrepareAllForUpdate` prepares every listed system on the main thread and queues one job
// per system (group A for systems with a ray-cast budget, awaited at once; group B for the rest, awaited by
// `SyncJobs`, which every script call, the renderer and `CompleteAllUpdates` call first); a job touches only its own
// system; without a scheduler a system updates on the calling thread; `SyncJobs` finishes the systems of a frame of
// at least 1e-4 s; a system leaves the list when destroyed, after its job is done. A stored burst count above 4 uses
// the four slots. Gravity comes from the physics slot (zero without physics).

#include "Runtime/Particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Camera/ParticleServices.h"
#include "Runtime/Particles/Legacy/ParticleEmitter.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Every system that plays or holds particles, once; a system's m_UpdateListIndex is its slot.
struct ActiveParticleSystems
{
    ActiveParticleSystems() { systems.reserve(32); }
    std::vector<ParticleSystem*> systems;
    // -1 means that no group is open; systems whose group is -1 are updated on the calling thread.
    int groupA = -1;
    int groupB = -1;
    // Set once a frame's systems are prepared and cleared by SyncJobs after FinishUpdate; SyncJobs
    // waits for group B only while it is set.
    bool jobsInFlight = false;
    float frameDeltaTime = 0.0f; // of the frame being updated
};

ActiveParticleSystems& GetActive()
{
    // Built on first use, so it does not depend on the order in which static objects of other
    // files are constructed.
    static ActiveParticleSystems active;
    return active;
}

const char* const kPrewarmPrecision =
    "Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is likely a too large value.";

// Without a time manager nothing advances.
float TimeManagerDeltaTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

double GameTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetCurTime() : 0.0;
}

float FixedDeltaTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    // Unlike the frame time, the fallback is not 0, because ComputePrewarmStart takes a remainder
    // by this step and StepSimulation divides by it.
    return time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
}
} // namespace

bool CalculateSpaceConversionMatrix(bool moduleIsLocal, bool systemIsLocal, const ParticleSystemRuntimeState& state,
                                    Matrix4x4f& toSimulation)
{
    // Both spaces agree, so no conversion is needed; false lets a caller skip the multiplication,
    // while the identity keeps the matrix usable for one that does not.
    if (moduleIsLocal == systemIsLocal)
    {
        toSimulation.SetIdentity();
        return false;
    }
    toSimulation = moduleIsLocal ? state.localToWorld : state.worldToLocal;
    return true;
}

bool CalculateSpaceConversionMatrices(bool moduleIsLocal, bool systemIsLocal, const ParticleSystemRuntimeState& state,
                                      Matrix4x4f& toSimulation, Matrix4x4f& fromSimulation)
{
    // Relies on the forward matrix to decide; when that one is the identity the way back is too,
    // otherwise the two matrices of the state simply swap roles.
    if (!CalculateSpaceConversionMatrix(moduleIsLocal, systemIsLocal, state, toSimulation))
    {
        fromSimulation.SetIdentity();
        return false;
    }
    fromSimulation = moduleIsLocal ? state.worldToLocal : state.localToWorld;
    return true;
}

void GetParticleWorldPositionAndVelocity(const ParticleSystemSettings& settings,
                                         const ParticleSystemRuntimeState& state, const ParticleBuffer& buffer,
                                         uint64_t i, Vector3f& position, Vector3f& velocity)
{
    position = buffer.position[i];
    velocity = buffer.velocity[i] + buffer.animatedVelocity[i];
    // Systems that move with their transform store particles in local space, so those need the
    // matrix; the others already hold world values. The animated part is added first so that it is
    // converted as well.
    if (!settings.moveWithTransform)
        return;
    position = state.localToWorld.MultiplyPoint3(position);
    velocity = state.localToWorld.MultiplyVector3(velocity);
}

void ParticleSystemSettings::CheckConsistency()
{
    constexpr float kNoLimit = std::numeric_limits<float>::infinity();
    // The lower limit matters: the length is used as a divisor for curve times and as the modulus
    // of the cycle time, so it must not reach 0.
    lengthInSec = ClampStoredFloat(lengthInSec, 0.1f, 100000.0f);
    startDelay = ClampStoredFloat(startDelay, 0.0f, kNoLimit);
    speed = ClampStoredFloat(speed, 0.0f, kNoLimit);
}

void ParticleSystemRuntimeState::AdvanceTime(const ParticleSystemSettings& settings, float step)
{
    timeInCycle += step;
    for (SubEmitterEvent& event : eventQueue)
        event.age += step;
    // One length is taken off per call, so a step should not be longer than the cycle. With length
    // 5, 4.99 plus 0.02 becomes 0.01 and one more completed cycle.
    if (settings.looping && timeInCycle > settings.lengthInSec)
    {
        timeInCycle -= settings.lengthInSec;
        ++completedCycles;
    }
    // A system that does not loop is held exactly at its length, which is the value StepSimulation
    // tests to end the emission.
    if (!settings.looping)
        timeInCycle = std::min(timeInCycle, settings.lengthInSec);
}

ParticleSystem::ParticleSystem(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_Settings(std::make_unique<ParticleSystemSettings>()),
      m_State(std::make_unique<ParticleSystemRuntimeState>())
{
}

ParticleSystem::~ParticleSystem()
{
    // A listed system is in the frame's job list: wait for its job, then take it out.
    if (IsListed())
    {
        SyncJobs();
        RemoveFromUpdateList();
    }
}

bool ParticleSystem::IsGameObjectActive() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive();
}

void ParticleSystem::AddToUpdateList()
{
    // An index of 0 or more means already listed, so repeated calls do not enter a system twice,
    // which would queue two jobs for the same buffers.
    if (m_UpdateListIndex >= 0)
        return;
    auto& list = GetActive().systems;
    m_UpdateListIndex = int32_t(list.size());
    list.push_back(this);
}

void ParticleSystem::RemoveFromUpdateList()
{
    if (m_UpdateListIndex < 0)
        return;
    auto& list = GetActive().systems;
    const size_t index = size_t(m_UpdateListIndex);
    m_UpdateListIndex = -1;
    // The last system fills the gap, so removal takes constant time but changes the order: taking
    // B from A, B, C, D leaves A, D, C with D at index 1. A loop that removes the system at i must
    // therefore look at i again and not step on.
    list[index] = list.back();
    if (list[index] != this)
        list[index]->m_UpdateListIndex = int32_t(index);
    list.pop_back();
}

int ParticleSystem::GetListedCount() { return int(GetActive().systems.size()); }

void ParticleSystem::ResetSeeds()
{
    initialModule.ResetSeed(*m_Settings);
    shapeModule.ResetSeed(*m_Settings);
}

void ParticleSystem::CheckConsistency()
{
    Component::CheckConsistency();
    CheckSettingsConsistency();
}

void ParticleSystem::CheckSettingsConsistency()
{
    m_Settings->CheckConsistency();
    initialModule.CheckConsistency();
    shapeModule.CheckConsistency();
    emissionModule.CheckConsistency();
    uvModule.CheckConsistency();
    clampVelocityModule.CheckConsistency();
    sizeBySpeedModule.CheckConsistency();
    rotationBySpeedModule.CheckConsistency();
    colorBySpeedModule.CheckConsistency();
    collisionModule.CheckConsistency();
}

bool ParticleSystem::ComputeSupportsProcedural() const
{
    const int16_t lifetimeMode = initialModule.startLifetime.minMaxState;
    // Procedural means that a particle can be rebuilt from its age alone, in ReplayEmissions.
    // Whatever depends on the path taken rules it out: world space, collisions, sub-emitters,
    // clamping, wind or rotation by speed. Emission type 1 is excluded because it emits in Update,
    // outside the steps that write emission records.
    return m_Settings->moveWithTransform &&
           (lifetimeMode == MinMaxCurve::kConstant || lifetimeMode == MinMaxCurve::kCurve) &&
           emissionModule.m_Type != 1 && !externalForcesModule.enabled && !clampVelocityModule.enabled &&
           !rotationBySpeedModule.enabled && !collisionModule.enabled && !subModule.enabled &&
           (!rotationModule.enabled || rotationModule.curve.SupportsPiecewiseCubic()) &&
           (!velocityModule.enabled || velocityModule.SupportsProcedural()) &&
           (!forceModule.enabled || forceModule.SupportsProcedural());
}

namespace
{
ParticleSystem* AsParticleSystem(void* receiver)
{
    // The receiver is first read back as an Object and then cast down, so the compiler can adjust
    // the pointer if the base does not lie at the start of the derived object.
    return static_cast<ParticleSystem*>(static_cast<Object*>(receiver));
}
void ShapeMeshModifiedMessage(void* receiver, int, MessageData&) { AsParticleSystem(receiver)->OnShapeMeshModified(); }
void ShapeMeshDeletedMessage(void* receiver, int, MessageData&) { AsParticleSystem(receiver)->OnShapeMeshDeleted(); }

ParticleSystemRenderer* RendererOf(const ParticleSystem& system)
{
    // Lookups do not change the GameObject; its query is not const.
    auto* gameObject = const_cast<GameObject*>(system.GetGameObjectPtr());
    // Gives null without a GameObject or without a renderer on it, so callers must test the
    // result.
    Component* renderer =
        gameObject != nullptr ? gameObject->QueryComponentByClassID(ParticleSystemRenderer::kClassID) : nullptr;
    return static_cast<ParticleSystemRenderer*>(renderer);
}
} // namespace

void ParticleSystem::InitializeClass()
{
    RegisterMessageHandler(kClassID, kDidDeleteMesh, &ShapeMeshDeletedMessage, 0);
    RegisterMessageHandler(kClassID, kDidModifyMesh, &ShapeMeshModifiedMessage, 0);
}

// The update job reads the renderer's settings from the state: a worker must not walk the GameObject's
// component list while the main thread may change it.
bool ParticleSystem::IsStretchRendered() const { return m_State->rendererMode == kParticleRenderStretch; }

void ParticleSystem::CacheRendererSettings()
{
    ParticleSystemRuntimeState& state = *m_State;
    const ParticleSystemRenderer* renderer = RendererOf(*this);
    // A mode of -1 stands for no renderer. PrepareForUpdate refreshes these copies before the
    // frame's job is queued, so the job sees one fixed set of values.
    state.rendererMode = renderer != nullptr ? renderer->m_RenderMode : -1;
    state.rendererVelocityScale = renderer != nullptr ? renderer->m_VelocityScale : 0.0f;
    state.rendererLengthScale = renderer != nullptr ? renderer->m_LengthScale : 0.0f;
}

bool ParticleSystem::IsProcedural() const
{
    // Stretched particles are left out even when the modules would allow it. The test reads the
    // cached render mode, so CacheRendererSettings has to run before it.
    return m_State->supportsProcedural && !m_State->proceduralInvalidated && !IsStretchRendered();
}

void ParticleSystem::AwakeAfterLoad(int awakeMode)
{
    Component::AwakeAfterLoad(awakeMode);
    shapeModule.AwakeFromLoad(this, *m_Settings);
    CacheRendererSettings();
    ResetSeeds();
    // The seeds and the shape are set up in any case; the matrices and the start of playback wait
    // for a load with another mode on an active object.
    if (!IsGameObjectActive() || awakeMode == 0)
        return;
    Transform& transform = GetGameObjectPtr()->GetTransform();
    m_State->localToWorld = transform.GetPositionRotationMatrix();
    // The two matrices are used as a pair by the space conversions, so the inverse is renewed
    // whenever the first one changes.
    Matrix4x4f::InvertAffine(m_State->localToWorld, m_State->worldToLocal);
    m_State->proceduralInvalidated = false;
    if (IsPlayMode() && m_Settings->playOnAwake && awakeMode != 16)
        Play(true);
    // A system that already holds particles is listed even if it does not play; the list is what
    // gets it prepared and updated each frame.
    if (GetParticles().GetCount() > 0 || m_State->playing)
        AddToUpdateList();
}

void ParticleSystem::Deactivate(DeactivateOperation operation)
{
    Component::Deactivate(operation);
    // The job may still be writing to the buffers, so it has to end before they are emptied.
    SyncJobs();
    m_State->restartOnPlay = true;
    // Set before Clear, because Clear ends playback and unlists the system only when emission has
    // stopped. With restartOnPlay set, the next Play begins at time 0.
    m_State->stopEmitting = true;
    Clear(false);
    RemoveFromUpdateList();
}

void ParticleSystem::Play(bool restartFlag)
{
    SyncJobs();
    if (!IsGameObjectActive())
        return;
    ParticleSystemRuntimeState& state = *m_State;
    // A sub-emitter is only marked as playing and listed; start delay, prewarming and the time
    // reset below do not apply to it here. A second call while it plays changes nothing.
    if (state.isSubEmitter)
    {
        if (state.playing)
            return;
        state.playing = true;
        state.restartOnPlay = true;
        AddToUpdateList();
        return;
    }
    state.stopEmitting = false;
    state.playing = true;
    if (state.restartOnPlay)
    {
        // Prewarming takes the place of the start delay. Simulate itself calls Play with
        // restartFlag false, and that is what keeps these two methods from calling each other
        // without end.
        if (!m_Settings->prewarm)
            state.delayRemaining = m_Settings->startDelay;
        else if (restartFlag && m_Settings->looping)
            Simulate(0.0f, true);
        // Simulate leaves the system stopped and unlisted, so playing is set again here and the
        // call at the end lists it again. The clock also returns to 0 while the prewarmed
        // particles stay.
        state.playing = true;
        state.timeInCycle = 0.0f;
        state.completedCycles = 0;
        state.accumulatedTime = 0.0f;
        state.proceduralInvalidated = false;
        state.emissionAccumulator = EmissionAccumulator{};
    }
    // A culled system that can be rebuilt later stays out of the update list; Cull stamps the
    // present time, from which RendererBecameVisible works out how much was missed.
    if (state.culled && IsProcedural())
    {
        Cull();
        return;
    }
    AddToUpdateList();
}

void ParticleSystem::Cull()
{
    if (!IsPlayMode())
        return;
    m_State->culled = true;
    // The particles are dropped but the cycle time and cycle count are kept, since
    // RendererBecameVisible adds them to the time spent out of view.
    Clear(false);
    m_State->cullTime = GameTime();
    RemoveFromUpdateList();
}

void ParticleSystem::RendererBecameInvisible()
{
    // Systems that are not procedural keep running out of view, because their particles cannot be
    // worked out afterwards from the elapsed time.
    if (!m_State->culled && IsProcedural())
        Cull();
}

void ParticleSystem::RendererBecameVisible()
{
    ParticleSystemRuntimeState& state = *m_State;
    if (!state.culled)
        return;
    // Has to come before Play, which would otherwise see the flag and cull the system again.
    state.culled = false;
    if (!state.playing || state.stopEmitting || !IsPlayMode() || !IsProcedural())
        return;
    // Total time since the start: 10 s unseen, two completed cycles of 5 s and 1 s into the third
    // give 10 + 10 + 1 = 21 s.
    const float t =
        float(GameTime() - state.cullTime) + float(state.completedCycles) * m_Settings->lengthInSec + state.timeInCycle;
    Simulate(t, true);
    // A completed Simulate has cleared restartOnPlay, so this Play skips its restart block and
    // carries on from the simulated time.
    Play(true);
}

void ParticleSystem::Clear(bool updateFlag)
{
    SyncJobs();
    m_Buffers[0].SetCount(0);
    m_Buffers[1].SetCount(0);
    // The records must go along with the particles, or the next replay would bring them back.
    m_State->emissionRecords.clear();
    // With no particles left and no emission to come, nothing remains to update, so playback ends
    // here as well.
    if (m_State->stopEmitting)
    {
        m_State->playing = false;
        RemoveFromUpdateList();
    }
    if (updateFlag)
    {
        // The buffer is empty at this point, so the bounds shrink to a point at the origin and
        // FinishUpdate passes the change on to the renderer.
        UpdateBounds(m_Buffers[0]);
        FinishUpdate();
    }
}

void ParticleSystem::SetEmissionEnabled(bool enabled)
{
    SyncJobs();
    // A replay applies the present module settings to the whole past, which would be wrong after a
    // switch in mid-play. Procedural mode therefore stays off until a restart or an awake clears
    // the flag.
    m_State->proceduralInvalidated = true;
    emissionModule.enabled = enabled;
}

void ParticleSystem::SetStartColor(const ColorRGBAf& color)
{
    SyncJobs();
    // The mode and the minimum colour stay as they are. The jobs are awaited first because a
    // running one may be starting particles with this colour.
    initialModule.startColor.maxColor = ColorRGBA32::FromColorRGBAf(color);
}

void ParticleSystem::Simulate(float t, bool restart)
{
    SyncJobs();
    ParticleSystemRuntimeState& state = *m_State;
    bool replay = false;
    if (restart)
    {
        ResetSeeds();
        // The two flags make Clear end playback completely and make Play start from time 0.
        // Passing false to Play keeps it from prewarming, which would lead back here.
        state.restartOnPlay = true;
        state.stopEmitting = true;
        Clear(true);
        Play(false);
        if (state.delayRemaining > 0.0f)
        {
            // The start delay uses up simulated time first: with delay 2, t 5 leaves 3 s to
            // simulate and no delay, while t 1 leaves nothing to simulate and 1 s of delay.
            const float delay = state.delayRemaining - t;
            t = std::max(-delay, 0.0f);
            state.delayRemaining = std::max(delay, 0.0f);
        }
        float start = 0.0f;
        // Either the system has run out by that time or the step is too small to count; it is left
        // cleared and stopped, with the next Play starting afresh.
        if (!ComputePrewarmStart(t, start))
        {
            state.restartOnPlay = true;
            state.stopEmitting = true;
            Clear(true);
            return;
        }
        t = start;
        // A replay is possible only after a restart, since the records then cover every particle;
        // continuing from existing particles needs real steps.
        replay = IsProcedural();
    }
    else
        state.playing = true;
    // The update runs here on the calling thread, not in a job, and with the flag off
    // PrepareForUpdate reserves no room for queued events.
    state.deferSubEmitterEvents = false;
    PrepareForUpdate(t, true);
    Update(m_Buffers[0], true, replay, 0, t);
    FinishUpdate();
    // The system ends up paused and unlisted. With restartOnPlay off, a following Play continues
    // from this point instead of starting over.
    state.playing = false;
    state.restartOnPlay = false;
    RemoveFromUpdateList();
}

bool ParticleSystem::ComputePrewarmStart(float x, float& out)
{
    const ParticleSystemSettings& settings = *m_Settings;
    ParticleSystemRuntimeState& state = *m_State;
    const float step = FixedDeltaTime();
    const float length = settings.lengthInSec;
    const float lifetime = initialModule.startLifetime.GetRange().highest;
    // Past its length plus the longest lifetime, a system that does not loop has no particle left
    // alive.
    if (!settings.looping && x > length + lifetime)
        return false;
    const float r = std::fmod(x, step);
    // Particles older than the longest lifetime are dead at x, so simulating the last stretch is
    // enough. With step 0.5, x 10.2, lifetime 3 and length 5, r is 0.2, out is 3.2 and s is 7,
    // which puts the clock at 2 in its cycle.
    out = r + lifetime;
    float s = x - lifetime - r;
    float sign = 1.0f;
    float a = 0.0f;
    if (!settings.prewarm)
        out = std::min(r + lifetime, x);
    // Without prewarming nothing happened before time 0, so a negative start is cut to 0, and out
    // was limited to x above. With prewarming the start may lie in an imagined earlier cycle: -3
    // with length 5 becomes 2.
    if (!settings.prewarm && s < 0.0f)
        s = 0.0f;
    else
    {
        sign = s >= 0.0f ? 1.0f : -1.0f;
        a = std::fabs(s);
        while (s < 0.0f)
            s += length;
    }
    state.timeInCycle = std::fmod(s, length);
    // When the numbers are so large that adding a step changes nothing, the loop below would not
    // advance and would not end, so the call gives up with an error.
    if (step + s <= s || step + (s + a) <= s + a)
    {
        ErrorString(kPrewarmPrecision, GetInstanceID());
        return false;
    }
    EmissionAccumulator local;
    // A dry run of the emission on a local accumulator. The counts are discarded and just the
    // fraction is kept, so that the simulated stretch starts in the right phase between two
    // particles. The 1e-4 guards against one pass too many from rounding.
    for (float t = s; t + 1e-4f < s + a; t += step)
    {
        if (!emissionModule.enabled)
            continue;
        uint32_t total = 0, continuous = 0;
        CalculateEmissionCount(local, total, continuous, emissionModule, Vector3f(0, 0, 0), std::fmod(t, length),
                               std::fmod(t + step, length), step, length);
    }
    state.emissionAccumulator.fraction = (sign > 0.0f ? local.fraction : 1.0f - local.fraction) + 1e-4f;
    return true;
}

float ParticleSystem::GetStepSize(bool fixedSteps, float scaledTime)
{
    if (fixedSteps)
        return FixedDeltaTime();
    if (scaledTime <= kMaxStep)
        return scaledTime;
    // Splits the time into equal steps no longer than the limit: with a limit of 0.03, 0.07
    // becomes three steps of about 0.0233, so no short remainder is left over.
    return scaledTime / std::ceil(scaledTime / kMaxStep);
}

void ParticleSystem::PrepareForUpdate(float dt, bool)
{
    ParticleSystemRuntimeState& state = *m_State;
    // Read before the matrix is replaced below, since the emitter velocity is the difference
    // between the two positions.
    const Vector3f oldPosition = state.localToWorld.GetPosition();
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    if (transform != nullptr)
    {
        state.localToWorld = transform->GetPositionRotationMatrix();
        Matrix4x4f::InvertAffine(state.localToWorld, state.worldToLocal);
        const Matrix4x4f localToWorld = transform->GetLocalToWorldMatrix();
        state.emitterScale = Vector3f(localToWorld.Get(0, 0), localToWorld.Get(1, 1), localToWorld.Get(2, 2));
    }
    // The limit on dt also protects the division. The velocity is 0 for systems that move with
    // their transform, because their particles already follow the emitter.
    if (state.playing && dt > kMinDeltaTime)
        state.emitterVelocity =
            m_Settings->moveWithTransform ? Vector3f(0, 0, 0) : (state.localToWorld.GetPosition() - oldPosition) / dt;
    MergeStagingParticles();
    CacheRendererSettings();
    // Mesh rendering needs a rotation axis for each particle, so the arrays are made here, before
    // the job that fills the buffers is queued.
    if (state.rendererMode == kParticleRenderMesh)
        ParticleSystemRenderer::EnsureRotationAxisArraysRecursive(*this);
    EnsureBufferArrays();
    const size_t snapshots = SnapshotSubEmitters();
    state.eventQueue.clear();
    state.eventCapacity = 0;
    // Room for the events the job may queue, at most 1024 in all: an estimate of 300 with 4
    // snapshots asks for 1200 and gets 1024. Without deferral the capacity stays 0.
    if (state.deferSubEmitterEvents)
        state.eventCapacity = std::min<size_t>(EstimateEventCapacity(false, dt) * snapshots, 1024);
    if (collisionModule.enabled)
        collisionModule.PreparePlanes(*m_Settings, state);
    if (externalForcesModule.enabled)
        ExternalForcesModule::PrepareWindZones(*m_Settings, state);
}

void ParticleSystem::EnsureBufferArrays()
{
    // Both buffers get the same optional arrays, so that MergeStagingParticles can copy from the
    // second to the first without losing values.
    for (ParticleBuffer& buffer : m_Buffers)
    {
        if (rotationModule.enabled || rotationBySpeedModule.enabled)
            buffer.EnsureAngularVelocity();
        if (subModule.enabled)
            buffer.SetSubEmitterAccumulatorCount(subModule.GetSubEmitterCount(kSubEmitterBirth));
    }
}

void ParticleSystem::EnsureRotationAxisArrays()
{
    m_Buffers[0].EnsureRotationAxis();
    m_Buffers[1].EnsureRotationAxis();
}

void ParticleSystem::FinishUpdate()
{
    ParticleSystemRuntimeState& state = *m_State;
    // Queued events are handled while the snapshots still exist; the lines below discard both.
    // This must run after the system's job has ended, as SyncJobs ensures.
    if (!state.eventQueue.empty())
        FlushSubEmitterEvents();
    state.birthSnapshots.clear();
    state.collisionSnapshots.clear();
    state.deathSnapshots.clear();
    state.eventQueue.clear();
    state.eventCapacity = 0;
    CollisionModule::FreePlanes(state);
    ExternalForcesModule::FreeWindZones(state);
    // Done before the bounds are handed over, so the renderer sees a main buffer that holds every
    // particle.
    MergeStagingParticles();
    if (ParticleSystemRenderer* renderer = RendererOf(*this))
    {
        MinMaxAABB box;
        ParticleSystemRenderer::CombineBounds(*this, box, true);
        renderer->SetLocalAABB(AABB(box));
    }
}

void ParticleSystem::MergeStagingParticles()
{
    ParticleBuffer& staging = m_Buffers[1];
    if (staging.GetCount() == 0)
        return;
    ParticleBuffer& main = m_Buffers[0];
    const uint64_t n = main.GetCount();
    // The main buffer grows first and the old count then serves as the target position: 100
    // particles plus 20 staged ones fill places 100 to 119. Emptying the staging buffer afterwards
    // keeps them from being added twice.
    main.SetCount(n + staging.GetCount());
    main.CopyParticlesFrom(staging, n, main.HasRotationAxis(), main.GetSubEmitterAccumulatorCount() > 0);
    staging.SetCount(0);
}

void ParticleSystem::Update(ParticleBuffer& buffer, bool fixedSteps, bool replay, int64_t raycastBudget, float elapsed)
{
    ParticleSystemRuntimeState& state = *m_State;
    const ParticleSystemSettings& settings = *m_Settings;
    state.raycastBudget = raycastBudget;
    // Playback speed scales the time here once, so all later steps and emission counts work in
    // scaled seconds; a negative speed counts as 0.
    const float s = std::max(settings.speed, 0.0f) * elapsed;
    const float step = GetStepSize(fixedSteps, s);
    // Too little time to simulate. Leaving here also keeps a step of 0 away from the division and
    // the loop in StepSimulation.
    if (step < 1e-5f)
        return;
    if (state.playing)
    {
        state.accumulatedTime += s;
        // This type emits once for the whole elapsed time, ahead of the steps, and StepSimulation
        // skips it. t1 is the cycle time at the end of the span, wrapped or held like the clock
        // itself.
        if (emissionModule.m_Type == 1)
        {
            float t1 = state.timeInCycle + state.accumulatedTime;
            t1 = settings.looping ? std::fmod(t1, settings.lengthInSec) : std::min(t1, settings.lengthInSec);
            uint32_t total = 0, continuous = 0;
            if (emissionModule.enabled)
                CalculateEmissionCount(state.emissionAccumulator, total, continuous, emissionModule,
                                       state.emitterVelocity, state.timeInCycle, t1, s, settings.lengthInSec);
            Emit(buffer, continuous, total, t1, s, 0);
        }
        StepSimulation(buffer, 0, replay, step);
        // The steps of a replay only age the records; the particles themselves are built here in
        // one go at the end.
        if (replay)
            ReplayEmissions();
    }
    UpdateBounds(buffer);
}

void ParticleSystem::StepSimulation(ParticleBuffer& buffer, uint64_t first, bool replay, float step)
{
    ParticleSystemRuntimeState& state = *m_State;
    const ParticleSystemSettings& settings = *m_Settings;
    float c = state.accumulatedTime;
    if (state.delayRemaining > 0.0f)
    {
        // The start delay is paid out of the accumulated time before anything moves: a delay of
        // 0.5 with 0.2 accumulated leaves 0.3 and no step, and with 0.7 it leaves 0.2 to simulate.
        const float delay = state.delayRemaining - c;
        c = std::max(-delay, 0.0f);
        state.accumulatedTime = c;
        state.delayRemaining = std::max(delay, 0.0f);
    }
    if (c < step)
        return;
    // Needed in advance so that each emission knows how many steps still follow it. Time short of
    // a full step stays accumulated: 0.07 at step 0.02 runs three steps and keeps about 0.01 for
    // the next call.
    const int steps = int(std::floor(c / step));
    for (int n = 0; state.accumulatedTime >= step; ++n)
    {
        const float t0 = state.timeInCycle;
        state.AdvanceTime(settings, step);
        const float t1 = state.timeInCycle;
        // Tested before the emission below, so the step that reaches the end no longer emits.
        // Particles already alive go on until they expire.
        if (!settings.looping && t1 >= settings.lengthInSec)
        {
            state.restartOnPlay = true;
            state.stopEmitting = true;
        }
        // A replay only lets the records grow older, which is far cheaper than moving every
        // particle in every step.
        if (replay)
            for (EmissionRecord& record : state.emissionRecords)
                record.age += step;
        else
            UpdateModulesAndIntegrate(buffer, first, step);
        // Emission follows the update of the older particles, because StartNewParticles advances
        // the new ones by their own share of the step; in the other order they would move twice.
        if (emissionModule.m_Type != 1 && !state.stopEmitting)
        {
            uint32_t total = 0, continuous = 0;
            if (emissionModule.enabled)
                CalculateEmissionCount(state.emissionAccumulator, total, continuous, emissionModule,
                                       state.emitterVelocity, t0, t1, step, settings.lengthInSec);
            if (replay)
                RecordEmission(continuous, total, t1, step);
            else
                Emit(buffer, continuous, total, t1, step, steps - n - 1);
        }
        state.accumulatedTime -= step;
        MergeStagingParticles();
        // The bounds are renewed here just when another step follows; after the last one Update
        // does it anyway.
        if (!replay && externalForcesModule.enabled && state.accumulatedTime >= step)
            UpdateBounds(buffer);
    }
}

void ParticleSystem::RecordEmission(uint32_t continuous, uint32_t total, float t1, float dt)
{
    ParticleSystemRuntimeState& state = *m_State;
    uint64_t used = 0;
    for (const EmissionRecord& record : state.emissionRecords)
        used += record.count;
    // The particle limit applies to all records together: with a limit of 100 and 90 in use, an
    // emission of 20 is recorded as 10. A negative limit counts as 0.
    const uint64_t allowed = std::min(uint64_t(std::max(initialModule.maxNumParticles, 0)), total + used);
    if (allowed <= used)
        return;
    EmissionRecord record;
    record.time = t1;
    // The fraction and the spacing let ReplayEmissions work out later how far into the step each
    // continuous particle was born.
    record.fraction = state.emissionAccumulator.fraction;
    record.spacing = state.emissionAccumulator.invCount * dt;
    record.count = uint32_t(allowed - used);
    record.continuous = continuous;
    state.emissionRecords.push_back(record);
}

void ParticleSystem::ReplayEmissions()
{
    ParticleSystemRuntimeState& state = *m_State;
    const ParticleSystemSettings& settings = *m_Settings;
    ParticleBuffer& buffer = m_Buffers[0];
    // Every replay rebuilds the whole buffer from the records, so particles of an earlier one must
    // not remain.
    buffer.SetCount(0);
    const Vector3f g = initialModule.GetGravity(settings, state);
    std::vector<EmissionRecord>& records = state.emissionRecords;
    for (size_t r = 0; r < records.size();)
    {
        const EmissionRecord& record = records[r];
        const uint64_t c0 = buffer.GetCount();
        initialModule.StartFromRecord(settings, state, buffer, record);
        // The identity serves as the emitter matrix because procedural systems hold their
        // particles in local space.
        if (shapeModule.enabled)
            shapeModule.Start(settings, state, buffer, IdentityMatrix4x4f(), c0);
        const float x = record.time / settings.lengthInSec;
        for (uint64_t i = c0; i < buffer.GetCount(); ++i)
        {
            const uint64_t l = i - c0;
            // The offset has to match the one in StartNewParticles, or a replayed particle would
            // get another start speed than a stepped one.
            const float v = initialModule.startSpeed.Evaluate(x, ParticleRandom01(buffer.randomSeed[i], 0x96AA4DE3u));
            buffer.velocity[i] = buffer.velocity[i] * v;
            // Continuous particles are spread over their step, burst particles share the age of
            // the record: age 1, fraction 0.5 and spacing 0.01 give the third particle 1 + 2.5 x
            // 0.01 = 1.025 s.
            const float u =
                l < record.continuous ? record.age + (float(l) + record.fraction) * record.spacing : record.age;
            // Motion under constant gravity in closed form. The position must come first, as it
            // needs the velocity before gravity is added: with g -10 and u 2, both position and
            // velocity change by -20.
            buffer.position[i] = buffer.position[i] + buffer.velocity[i] * u + g * (0.5f * u * u);
            buffer.velocity[i] = buffer.velocity[i] + g * u;
        }
        // A record that yielded no particle is dropped, so it no longer counts towards the limit
        // in RecordEmission. The last record takes its place, hence r stays put.
        if (buffer.GetCount() == c0)
        {
            records[r] = records.back();
            records.pop_back();
        }
        else
            ++r;
    }
    // The closed forms work on the whole buffer, so they run once after all records; inside the
    // loop they would be applied again to earlier particles.
    if (rotationModule.enabled && buffer.HasAngularVelocity())
        rotationModule.UpdateProcedural(buffer);
    if (velocityModule.enabled)
        velocityModule.UpdateProcedural(settings, state, buffer);
    if (forceModule.enabled)
        forceModule.ApplyProcedural(settings, state, buffer);
}

void ParticleSystem::UpdateModules(ParticleBuffer& buffer, uint64_t first, uint64_t end, float dt)
{
    const ParticleSystemSettings& settings = *m_Settings;
    const ParticleSystemRuntimeState& state = *m_State;
    // The order matters: the modules that add to the velocity come before the clamp, and rotation
    // by speed comes last so that it sees the final speed. The range lets StartNewParticles run
    // the same chain for one particle.
    initialModule.Update(settings, state, buffer, first, end, dt);
    if (rotationModule.enabled)
        rotationModule.Update(buffer, first, end);
    if (velocityModule.enabled)
        velocityModule.Update(settings, state, buffer, first, end);
    if (forceModule.enabled)
        forceModule.Update(settings, state, buffer, first, end, dt);
    if (externalForcesModule.enabled)
        externalForcesModule.Update(settings, state, buffer, first, end, dt);
    if (clampVelocityModule.enabled)
        clampVelocityModule.Update(settings, state, buffer, first, end);
    if (rotationBySpeedModule.enabled)
        rotationBySpeedModule.Update(buffer, first, end);
}

void ParticleSystem::UpdateModulesAndIntegrate(ParticleBuffer& buffer, uint64_t first, float dt)
{
    // Velocities are settled first, then particles move and expire, then sub-emitters and
    // collisions see the new positions. The count is read again for each stage because kills
    // shrink the buffer.
    UpdateModules(buffer, first, buffer.GetCount(), dt);
    IntegrateAndKill(buffer, first, dt);
    UpdateSubEmittersAndCollision(buffer, first, dt);
}

void ParticleSystem::UpdateSubEmittersAndCollision(ParticleBuffer& buffer, uint64_t first, float dt)
{
    if (subModule.enabled)
        subModule.Update(*this, buffer, first, buffer.GetCount(), dt);
    if (collisionModule.enabled)
        collisionModule.Update(*this, buffer, first, dt);
}

void ParticleSystem::IntegrateAndKill(ParticleBuffer& buffer, uint64_t first, float dt)
{
    uint64_t i = first;
    while (i < buffer.GetCount())
    {
        buffer.lifetime[i] -= dt;
        // After a kill i stays and the count is read again, so whatever particle now stands at i
        // is tested too. A lifetime of exactly 0 survives this step.
        if (buffer.lifetime[i] < 0.0f)
            KillParticle(buffer, i);
        else
            ++i;
    }
    // The arrays' storage read once: a store through one of them could otherwise change another's pointer
    // or the count as far as the compiler knows, and it would reload them every step.
    const uint64_t count = buffer.GetCount();
    Vector3f* position = buffer.position.data();
    const Vector3f* velocity = buffer.velocity.data();
    const Vector3f* animatedVelocity = buffer.animatedVelocity.data();
    for (uint64_t p = first; p < count; ++p)
        position[p] = position[p] + (velocity[p] + animatedVelocity[p]) * dt;
    if (buffer.HasAngularVelocity())
    {
        float* rotation = buffer.rotation.data();
        const float* angularVelocity = buffer.angularVelocity.data();
        // Runs after the kills, like the loop for the positions, so count covers just the
        // particles still alive.
        for (uint64_t p = first; p < count; ++p)
            rotation[p] += angularVelocity[p] * dt;
    }
}

void ParticleSystem::Emit(ParticleBuffer& buffer, uint32_t continuous, uint32_t total, float t1, float dt, int k)
{
    if (total == 0)
        return;
    const uint64_t c0 = buffer.GetCount();
    const uint64_t limit = uint64_t(std::max(initialModule.maxNumParticles, 0));
    // With a limit of 1000 and 995 alive, an emission of 20 adds 5. If the limit was lowered below
    // the present count, SetCount trims the buffer, and the min in the next call makes the new
    // range empty.
    const uint64_t count = std::min(limit, c0 + total);
    buffer.SetCount(count);
    StartNewParticles(buffer, std::min(count, c0), count, continuous, dt, t1, k);
}

void ParticleSystem::StartNewParticles(ParticleBuffer& buffer, uint64_t first, uint64_t end, uint32_t continuous,
                                       float dt, float t1, int k)
{
    const ParticleSystemRuntimeState& state = *m_State;
    // Local systems start particles around the origin, world systems at the emitter's present
    // place.
    const Matrix4x4f emitter = m_Settings->moveWithTransform ? IdentityMatrix4x4f() : state.localToWorld;
    StartNewParticles(buffer, state.emissionAccumulator, emitter, state.emitterVelocity, first, end, continuous, dt,
                      t1, k);
}

void ParticleSystem::StartNewParticles(ParticleBuffer& buffer, const EmissionAccumulator& accumulator,
                                       const Matrix4x4f& emitter, const Vector3f& V, uint64_t first, uint64_t end,
                                       uint32_t continuous, float dt, float t1, int k)
{
    const ParticleSystemSettings& settings = *m_Settings;
    const ParticleSystemRuntimeState& state = *m_State;
    if (first >= end)
        return;
    initialModule.Start(settings, buffer, emitter, first, t1);
    if (shapeModule.enabled)
        shapeModule.Start(settings, state, buffer, emitter, first);
    const float x = t1 / settings.lengthInSec;
    for (uint64_t i = first; i < end; ++i)
    {
        const float v = initialModule.startSpeed.Evaluate(x, ParticleRandom01(buffer.randomSeed[i], 0x96AA4DE3u));
        // The start speed scales the direction set before, and the emitter's velocity is added
        // afterwards so that the speed does not scale it too.
        buffer.velocity[i] = buffer.velocity[i] * v + V * initialModule.inheritVelocity;
    }
    uint64_t i = first;
    while (i < end)
    {
        const uint64_t j = i - first;
        // o is the share of the step the particle has already lived. With fraction 0.5 and
        // invCount 0.1, the third particle gets 0.25, which is 0.005 s of a 0.02 s step. Burst
        // particles get 0 and start at the end of the step.
        const float o =
            j < continuous ? std::clamp((float(j) + accumulator.fraction) * accumulator.invCount, 0.0f, 1.0f) : 0.0f;
        const float dtPrime = o * dt;
        UpdateModules(buffer, i, i + 1, dtPrime);
        // The matrix holds the emitter's place at the end of the frame, so a particle is moved
        // back to where it was born. With V 10, o 0.25, one step still to come and dt 0.02, that
        // is 10 x 1.25 x 0.02 = 0.25. This keeps a fast emitter's trail even.
        buffer.position[i] = buffer.position[i] - V * ((o + float(k)) * dt);
        buffer.lifetime[i] -= dtPrime;
        if (buffer.lifetime[i] < 0.0f && buffer.GetCount() != 0)
        {
            KillParticle(buffer, i);
            // A particle can expire within its own first step. The range then shrinks with the
            // buffer and i is looked at again.
            --end;
            continue;
        }
        // The new particle travels only for the part of the step it has lived; IntegrateAndKill
        // takes over from the next step on.
        buffer.position[i] = buffer.position[i] + (buffer.velocity[i] + buffer.animatedVelocity[i]) * (o * dt);
        if (buffer.HasAngularVelocity())
            buffer.rotation[i] += o * buffer.angularVelocity[i] * dt;
        if (subModule.enabled)
            subModule.Update(*this, buffer, i, i + 1, dtPrime);
        ++i;
    }
}

void ParticleSystem::UpdateBounds(const ParticleBuffer& buffer)
{
    ParticleSystemRuntimeState& state = *m_State;
    // Without particles the box would stay at plus and minus infinity, so it is set to a point and
    // gets no size margin.
    if (buffer.GetCount() == 0)
    {
        state.boundsMin = state.boundsMax = Vector3f(0, 0, 0);
        return;
    }
    const float inf = std::numeric_limits<float>::infinity();
    Vector3f lo(inf, inf, inf), hi(-inf, -inf, -inf);
    if (IsProcedural())
    {
        const float lifetime = initialModule.startLifetime.GetRange().highest;
        const MinMaxCurve::Range speed = initialModule.startSpeed.GetRange();
        // A procedural box covers the whole life of any particle, not the present positions.
        // Motion is along z before the shape is applied: lifetime 2 with speeds from -1 to 5 spans
        // -2 to 10, and 0 is included as the start.
        const float a = lifetime * speed.lowest, b = lifetime * speed.highest;
        lo = Vector3f(0, 0, std::min({0.0f, a, b}));
        hi = Vector3f(0, 0, std::max({0.0f, a, b}));
        const Vector3f g = initialModule.GetGravity(*m_Settings, state);
        const float fall[3] = {0.5f * g.x * lifetime * lifetime, 0.5f * g.y * lifetime * lifetime,
                               0.5f * g.z * lifetime * lifetime};
        if (shapeModule.enabled)
        {
            MinMaxAABB box(lo, hi);
            shapeModule.CalculateProceduralBounds(box, state.emitterScale, a, b);
            lo = box.m_Min;
            hi = box.m_Max;
        }
        float* los[3] = {&lo.x, &lo.y, &lo.z};
        float* his[3] = {&hi.x, &hi.y, &hi.z};
        // Gravity widens just the side it pulls towards: g.y of -10 over 2 s lowers the minimum y
        // by 20 and leaves the maximum alone.
        for (int axis = 0; axis < 3; ++axis)
            *(fall[axis] > 0.0f ? his[axis] : los[axis]) += fall[axis];
        if (velocityModule.enabled)
        {
            MinMaxAABB box;
            velocityModule.CalculateProceduralBounds(box, state.localToWorld, lifetime);
            lo = lo + box.m_Min;
            hi = hi + box.m_Max;
        }
        if (forceModule.enabled)
        {
            MinMaxAABB box(lo, hi);
            forceModule.GetBoundsContribution(box, state.localToWorld, lifetime);
            lo = box.m_Min;
            hi = box.m_Max;
        }
    }
    else
    {
        const bool stretched = IsStretchRendered();
        auto widen = [&](const Vector3f& p)
        {
            lo = Vector3f(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
            hi = Vector3f(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        };
        for (uint64_t i = 0; i < buffer.GetCount(); ++i)
        {
            widen(buffer.position[i]);
            if (!stretched)
                continue;
            const Vector3f v = buffer.velocity[i] + buffer.animatedVelocity[i];
            const float v2 = SqrMagnitude(v);
            // A particle that hardly moves has no tail to add, and the limit keeps the division
            // below away from 0.
            if (v2 > 1e-5f)
            {
                // d is counted in velocities: the tail is the velocity times its scale plus a
                // length in proportion to the size. With speed 4, scales 0.1 and 2 and size 1, d
                // is 0.6 and the tail is 2.4 long.
                const float d = state.rendererVelocityScale + state.rendererLengthScale * buffer.size[i] / std::sqrt(v2);
                widen(buffer.position[i] - buffer.velocity[i] * d);
            }
        }
    }
    // The margin comes from the largest possible sizes, not from the live ones, so no particle
    // need be looked at: start sizes up to 2 and a curve peak of 1.5 give 0.71 x 2 x 1.5 = 2.13.
    float margin = 0.71f * initialModule.startSize.GetRange().highest;
    if (sizeModule.enabled)
        margin *= sizeModule.curve.GetRange().highest;
    if (sizeBySpeedModule.enabled)
        margin *= sizeBySpeedModule.curve.GetRange().highest;
    state.boundsMin = lo - Vector3f(margin, margin, margin);
    state.boundsMax = hi + Vector3f(margin, margin, margin);
}

void ParticleSystem::EvaluateRenderData(const ParticleBuffer& buffer, ParticleRenderData& out, uint64_t first,
                                        uint64_t end, uint64_t capacity) const
{
    // The stored values are copied first because the modules below multiply into these arrays; the
    // particles themselves stay unchanged from draw to draw.
    for (uint64_t i = first; i < end; ++i)
    {
        out.colors[i] = buffer.color[i];
        out.sizes[i] = buffer.size[i];
    }
    if (colorModule.enabled)
        colorModule.Evaluate(buffer, out.colors, first, end);
    if (colorBySpeedModule.enabled)
        colorBySpeedModule.Evaluate(buffer, out.colors, first, end);
    if (sizeModule.enabled)
        sizeModule.Update(buffer, out.sizes, first, end);
    if (sizeBySpeedModule.enabled)
        sizeBySpeedModule.Update(buffer, out.sizes, first, end);
    if (uvModule.enabled)
    {
        // The frames array is made when the first system with a sheet animation needs it, large
        // enough for the whole draw. Entries before first were written without one, so they get
        // frame 0, as do later systems without the module.
        if (out.frames == nullptr)
        {
            out.EnsureFrames(std::max(capacity, end));
            for (uint64_t i = 0; i < first; ++i)
                out.frames[i] = 0.0f;
        }
        uvModule.Update(buffer, out.frames, first, end);
    }
    else if (out.frames != nullptr)
        for (uint64_t i = first; i < end; ++i)
            out.frames[i] = 0.0f;
}

void* ParticleSystem::UpdateJob(void* system)
{
    auto* self = static_cast<ParticleSystem*>(system);
    // Runs on a worker thread or, as a fallback, on the calling one. The time step and the
    // ray-cast budget were stored in the system beforehand, so the job reads no shared frame data.
    self->Update(self->m_Buffers[0], false, false, self->m_RaycastBudget, self->m_FrameDeltaTime);
    return nullptr;
}

void ParticleSystem::PrepareAllForUpdate() { PrepareAllForUpdate(TimeManagerDeltaTime()); }

void ParticleSystem::PrepareAllForUpdate(float dt)
{
    ActiveParticleSystems& active = GetActive();
    // Stored even when the frame is too short to update, so that SyncJobs can tell there is
    // nothing to finish.
    active.frameDeltaTime = dt;
    if (dt < kMinDeltaTime)
        return;
    auto& list = active.systems;
    for (size_t i = 0; i < list.size();)
    {
        ParticleSystem* system = list[i];
        // All systems are prepared before the first job is queued, so no job runs while the main
        // thread still changes transforms, buffers or the list. Removing an inactive system moves
        // the last one to i, so i does not advance.
        if (system->IsGameObjectActive())
        {
            system->m_State->deferSubEmitterEvents = true;
            system->PrepareForUpdate(dt, false);
            ++i;
        }
        else
            system->RemoveFromUpdateList();
    }
    active.jobsInFlight = true;
    DistributeRaycastBudget();
    // A group is opened for an exact number of jobs, so the systems are counted first with the
    // same test that later chooses their group.
    int budgeted = 0;
    for (ParticleSystem* system : list)
        budgeted += system->m_RaycastBudget > 0 ? 1 : 0;
    JobScheduler* scheduler = GetJobScheduler();
    active.groupA = scheduler != nullptr && budgeted > 0 ? scheduler->OpenGroup(budgeted) : -1;
    active.groupB =
        scheduler != nullptr && int(list.size()) > budgeted ? scheduler->OpenGroup(int(list.size()) - budgeted) : -1;
    for (ParticleSystem* system : list)
    {
        system->m_FrameDeltaTime = dt;
        const int group = system->m_RaycastBudget >= 1 ? active.groupA : active.groupB;
        // No scheduler, or no group to be had: the system is updated here.
        if (group < 0 || !scheduler->QueueJob(group, &UpdateJob, system, nullptr))
            UpdateJob(system);
    }
    if (active.groupA >= 0)
        scheduler->AwaitGroup(active.groupA);
    active.groupA = -1;
}

void ParticleSystem::DistributeRaycastBudget()
{
    auto& list = GetActive().systems;
    std::vector<ParticleSystem*> sharers;
    for (ParticleSystem* system : list)
    {
        const int32_t q = system->collisionModule.quality;
        if (q != system->m_LastCollisionQuality)
        {
            // With interval 4 the counter runs 4, 3, 2, 1, 0 and the system is due at 0, so low
            // quality casts rays in every fifth frame; the other levels are due in each frame.
            system->m_CollisionFrameInterval = q == kCollisionQualityLow ? 4 : 0;
            system->m_CollisionFrameCounter = system->m_CollisionFrameInterval;
            system->m_LastCollisionQuality = q;
        }
        // A system that is not due keeps a budget of 0 and so lands in group B. Plane collisions
        // are among these, as they take no share of the ray casts.
        system->m_RaycastBudget = 0;
        const bool due = system->IsGameObjectActive() && system->collisionModule.enabled &&
                         system->collisionModule.type != kCollisionPlanes && system->m_CollisionFrameCounter == 0;
        if (!due)
            continue;
        const uint64_t count = system->GetParticles().GetCount();
        // Below medium quality a system gets one ray for each particle outside the shared total,
        // which is affordable because it is not due in every frame at the low level.
        if (q < kCollisionQualityMedium)
            system->m_RaycastBudget = int32_t(std::min<uint64_t>(count, INT32_MAX));
        else
            sharers.push_back(system);
    }
    if (!sharers.empty())
    {
        const QualitySettings* quality = GetQualitySettings();
        int64_t total = quality != nullptr ? quality->GetCurrent().particleRaycastBudget : 0;
        const int64_t per = std::max<int64_t>(total / int64_t(sharers.size()), 0);
        for (ParticleSystem* system : sharers)
        {
            const int64_t count = int64_t(system->GetParticles().GetCount());
            // First round, an equal share but no more than the particle count: a total of 100 for
            // counts 10, 80 and 30 makes the share 33 and grants 10, 33 and 30, leaving 27.
            const int64_t grant = std::max<int64_t>(std::min({per, count, total}), 0);
            system->m_RaycastBudget = int32_t(grant);
            total -= grant;
        }
        for (ParticleSystem* system : sharers)
        {
            const int64_t count = int64_t(system->GetParticles().GetCount());
            // Second round, the rest goes in list order to systems that still lack rays: in the
            // same example the second one receives the 27 and ends with 60.
            const int64_t grant = std::max<int64_t>(std::min(count - system->m_RaycastBudget, total), 0);
            system->m_RaycastBudget += int32_t(grant);
            total -= grant;
        }
    }
    for (ParticleSystem* system : list)
        system->m_CollisionFrameCounter = system->m_CollisionFrameCounter > 0 ? system->m_CollisionFrameCounter - 1
                                                                              : system->m_CollisionFrameInterval;
}

void ParticleSystem::SyncJobs()
{
    ActiveParticleSystems& active = GetActive();
    // Group A was already awaited in PrepareAllForUpdate. The index is reset after waiting, so
    // further calls in the same frame do not wait for a closed group.
    if (active.jobsInFlight && active.groupB >= 0)
    {
        GetJobScheduler()->AwaitGroup(active.groupB);
        active.groupB = -1;
    }
    if (active.frameDeltaTime >= kMinDeltaTime)
    {
        // FinishUpdate touches renderers and other shared objects, so it runs here on the calling
        // thread and only once the jobs have ended.
        for (ParticleSystem* system : active.systems)
            system->FinishUpdate();
        active.jobsInFlight = false;
    }
}

void ParticleSystem::CompleteAllUpdates()
{
    SyncJobs();
    auto& list = GetActive().systems;
    for (ParticleSystem* system : list)
        if (system->IsGameObjectActive() && system->collisionModule.collisionMessages)
        {
            ParticleCollisionEventLists& events = system->GetParticles().collisionEvents;
            // The events gathered by the update are swapped in before they are sent, so the
            // receivers read a finished list.
            events.Swap();
            events.SendMessages(*system->GetGameObjectPtr());
        }
    for (size_t i = 0; i < list.size();)
    {
        ParticleSystem* system = list[i];
        ParticleSystemRuntimeState& state = *system->m_State;
        // The system has stopped emitting and its last particle is gone, so it is taken off the
        // list. The last system moves to i, which is why i does not advance.
        if (system->GetParticles().GetCount() == 0 && state.playing && state.stopEmitting)
        {
            state.playing = false;
            system->RemoveFromUpdateList();
        }
        else
            ++i;
    }
}

void ParticleSystem::UpdateAll()
{
    // Both halves of a frame in direct succession, for use where no other work is to run beside
    // the jobs.
    PrepareAllForUpdate();
    CompleteAllUpdates();
}

namespace
{
void UpdateAfterLevelLoad()
{
    ParticleSystem::UpdateAll();
    UpdateLegacyParticleEmitters();
}

void PrepareFrameUpdate() { ParticleSystem::PrepareAllForUpdate(); }
} // namespace

void InstallParticleSystemServices()
{
    // Static because its address is handed over and must stay valid after this function returns.
    // The cast picks the overload without parameters.
    static const ParticleServices kServices{&UpdateAfterLevelLoad, &PrepareFrameUpdate,
                                            &ParticleSystem::CompleteAllUpdates,
                                            static_cast<void (*)()>(&UpdateLegacyParticleEmitters)};
    InstallParticleServices(&kServices);
}

VORNA_REGISTER_CLASS(ParticleSystem, Component, kConcrete, .init = &ParticleSystem::InitializeClass)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(ParticleSystem)
