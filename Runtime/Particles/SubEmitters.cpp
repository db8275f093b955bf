// Sub-emitters: the SubModule's references and birth trigger, and the parent's snapshots, triggers, event
// queue and the emission of an event into its target.
//
// Rules kept: a reference naming an object that is not a particle system counts as none; an event that would emit
// nothing because the target is full does not wake the target.
#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Time/TimeManager.h"

int SubModule::Resolve(const PPtr<ParticleSystem>& a, const PPtr<ParticleSystem>& b, ParticleSystem* out[2])
{
    int n = 0;
    for (const PPtr<ParticleSystem>* reference : {&a, &b})
    {
        // A reference naming another kind of object counts as null.
        auto* system = dynamic_cast<ParticleSystem*>(PPtrBase::Dereference(reference->GetInstanceID()));
        if (system != nullptr)
            out[n++] = system;
    }
    return n;
}

int SubModule::GetEmitters(int kind, ParticleSystem* out[2]) const
{
    switch (kind)
    {
    case kSubEmitterBirth:
        return GetBirthEmitters(out);
    case kSubEmitterCollision:
        return GetCollisionEmitters(out);
    case kSubEmitterDeath:
        return GetDeathEmitters(out);
    default:
        return 0;
    }
}

int SubModule::GetSubEmitters(ParticleSystem* out[6]) const
{
    int n = 0;
    for (int kind = kSubEmitterBirth; kind <= kSubEmitterDeath; ++kind)
        n += GetEmitters(kind, out + n);
    return n;
}

int SubModule::GetSubEmitterCount(int kind) const
{
    ParticleSystem* unused[2];
    return GetEmitters(kind, unused);
}

void SubModule::Update(ParticleSystem& parent, ParticleBuffer& buffer, uint64_t first, uint64_t end, float dt) const
{
    const ParticleSystemRuntimeState& state = parent.GetState();
    const int count = std::min(int(state.birthSnapshots.size()), buffer.GetSubEmitterAccumulatorCount());
    for (int s = 0; s < count; ++s)
    {
        const SubEmitterSnapshot& snapshot = state.birthSnapshots[size_t(s)];
        for (uint64_t j = first; j < end; ++j)
        {
            const float a = std::max(buffer.startLifetime[j] - buffer.lifetime[j] - dt, 0.0f) - snapshot.startDelay;
            if (!(a >= 0.0f && a < snapshot.duration))
                continue;
            EmissionAccumulator accumulator;
            accumulator.fraction = buffer.subEmitterAccumulators[s][j];
            parent.TriggerSubEmitter(accumulator, snapshot, buffer, kSubEmitterBirth, s, j, a, dt, snapshot.duration);
            buffer.subEmitterAccumulators[s][j] = accumulator.fraction;
        }
    }
}

size_t ParticleSystem::SnapshotSubEmitters()
{
    ParticleSystemRuntimeState& state = *m_State;
    state.birthSnapshots.clear();
    state.collisionSnapshots.clear();
    state.deathSnapshots.clear();
    if (!subModule.enabled)
        return 0;
    std::vector<SubEmitterSnapshot>* lists[3] = {&state.birthSnapshots, &state.collisionSnapshots,
                                                 &state.deathSnapshots};
    for (int kind = kSubEmitterBirth; kind <= kSubEmitterDeath; ++kind)
    {
        ParticleSystem* targets[2];
        const int n = subModule.GetEmitters(kind, targets);
        for (int i = 0; i < n; ++i)
        {
            ParticleSystem& target = *targets[i];
            SubEmitterSnapshot snapshot;
            snapshot.emission = target.emissionModule;
            snapshot.system = &target;
            if (kind == kSubEmitterBirth)
            {
                const ParticleSystemSettings& settings = target.GetSettings();
                snapshot.startLifetimeScalar = target.initialModule.startLifetime.scalar;
                snapshot.startDelay = settings.startDelay;
                snapshot.duration = settings.looping ? std::numeric_limits<float>::max() : settings.lengthInSec;
            }
            lists[kind]->push_back(snapshot);
            ParticleSystemRuntimeState& targetState = target.GetState();
            targetState.stopEmitting = true;
            targetState.proceduralInvalidated = true;
            targetState.isSubEmitter = true;
        }
    }
    return state.birthSnapshots.size() + state.collisionSnapshots.size() + state.deathSnapshots.size();
}

size_t ParticleSystem::EstimateEventCapacity(bool fixedSteps, float elapsed) const
{
    const ParticleSystemSettings& settings = *m_Settings;
    const ParticleSystemRuntimeState& state = *m_State;
    const float step = GetStepSize(fixedSteps, elapsed);
    uint64_t c = m_Buffers[0].GetCount();
    if (!(step > 0.0f) || step > elapsed)
        return size_t(5 + c);
    EmissionAccumulator local;
    uint64_t sum = 0;
    float t0 = state.timeInCycle;
    // Bounded: a frame of at most 1024 steps is looked at; beyond that the queue's cap decides anyway.
    for (int n = 0; float(n + 1) * step <= elapsed && n < 1024; ++n)
    {
        float t1, interval = step;
        if (settings.looping)
            t1 = std::fmod(t0 + step, settings.lengthInSec);
        else
        {
            t1 = std::min(t0 + step, settings.lengthInSec);
            interval = t1 - t0;
        }
        if (emissionModule.enabled)
        {
            uint32_t total = 0, continuous = 0;
            CalculateEmissionCount(local, total, continuous, emissionModule, state.emitterVelocity, t0, t1, interval,
                                   settings.lengthInSec);
            c += total;
        }
        sum += c;
        t0 = t1;
    }
    return size_t(sum + 5 + c);
}

void ParticleSystem::TriggerSubEmitter(EmissionAccumulator& accumulator, const SubEmitterSnapshot& snapshot,
                                       const ParticleBuffer& buffer, int kind, int index, uint64_t i, float t0, float dt,
                                       float duration)
{
    ParticleSystemRuntimeState& state = *m_State;
    Vector3f position, velocity;
    GetParticleWorldPositionAndVelocity(*m_Settings, state, buffer, i, position, velocity);
    uint32_t total = 0, continuous = 0;
    CalculateEmissionCount(accumulator, total, continuous, snapshot.emission, velocity, t0, std::min(duration, t0 + dt),
                           dt, duration);
    if (total == 0)
        return;
    SubEmitterEvent event;
    event.accumulator = accumulator;
    event.position = position;
    event.velocity = velocity;
    event.kind = kind;
    event.index = index;
    event.count = int32_t(std::min<uint32_t>(total, uint32_t(std::numeric_limits<int32_t>::max())));
    event.continuous = int32_t(std::min<uint32_t>(continuous, uint32_t(std::numeric_limits<int32_t>::max())));
    event.step = dt;
    event.startTime = t0;
    if (!state.deferSubEmitterEvents)
    {
        if (snapshot.system != nullptr)
            snapshot.system->EmitFromEvent(event, true);
        return;
    }
    if (state.eventQueue.size() < state.eventCapacity)
        state.eventQueue.push_back(event);
}

void ParticleSystem::KillParticle(ParticleBuffer& buffer, uint64_t i)
{
    const ParticleSystemRuntimeState& state = *m_State;
    for (size_t j = 0; j < state.deathSnapshots.size(); ++j)
    {
        EmissionAccumulator fresh;
        TriggerSubEmitter(fresh, state.deathSnapshots[j], buffer, kSubEmitterDeath, int(j), i, 0.0f, 1e-4f, 1.0f);
    }
    buffer.KillParticle(i);
}

void ParticleSystem::FlushSubEmitterEvents()
{
    ParticleSystemRuntimeState& state = *m_State;
    // The queue is moved out first: a target that is this system may queue nothing while emitting.
    std::vector<SubEmitterEvent> events;
    events.swap(state.eventQueue);
    for (const SubEmitterEvent& event : events)
    {
        ParticleSystem* targets[2];
        const int n = subModule.GetEmitters(event.kind, targets);
        if (event.index >= 0 && event.index < n)
            targets[event.index]->EmitFromEvent(event, false);
    }
    state.eventQueue.clear();
}

void ParticleSystem::EmitFromEvent(const SubEmitterEvent& event, bool toStaging)
{
    if (event.count <= 0)
        return;
    const ParticleSystemSettings& settings = *m_Settings;
    ParticleSystemRuntimeState& state = *m_State;
    const float length = Magnitude(event.velocity);
    const Vector3f d = length > 1e-5f ? event.velocity / length : Vector3f(0, 0, 0);
    const float a = std::fabs(d.z);
    Quaternionf rotation(0, 0, 0, 1);
    if (!LookRotationToQuaternion(d, Vector3f(0, a, 1.0f - a), rotation))
        rotation = Quaternionf(0, 0, 0, 1);
    Matrix4x4f frame;
    frame.SetTR(event.position, rotation);
    Matrix4x4f emitter = frame;
    Vector3f velocity = event.velocity;
    if (settings.moveWithTransform)
    {
        MultiplyAffineMatrices(state.worldToLocal, frame, emitter);
        velocity = state.worldToLocal.MultiplyVector3(velocity);
    }
    float t = event.startTime;
    if (settings.looping)
        t = std::fmod(t, settings.lengthInSec);
    ParticleBuffer& buffer = toStaging ? m_Buffers[1] : m_Buffers[0];
    const uint64_t c0 = buffer.GetCount();
    const uint64_t limit = uint64_t(std::max(initialModule.maxNumParticles, 0));
    const uint64_t count = std::min(limit, c0 + uint64_t(event.count));
    const uint64_t first = std::min(count, c0);
    if (count <= first)
        return;
    buffer.SetCount(count);
    StartNewParticles(buffer, event.accumulator, emitter, velocity, first, count, uint32_t(event.continuous),
                      event.step, t, 0);
    if (first == 0)
        WakeForSubEmission();
    const TimeManager* time = GetTimeManagerPtr();
    const float f = time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
    if (f > 1e-4f)
        for (float remaining = event.age; remaining >= f; remaining -= f)
            UpdateModulesAndIntegrate(buffer, first, f);
}

void ParticleSystem::WakeForSubEmission()
{
    if (!IsGameObjectActive())
        return;
    m_State->playing = true;
    m_State->stopEmitting = true;
    AddToUpdateList();
}
