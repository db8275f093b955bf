/*
 * Works out how many particles an interval emits, fills in their start values and applies gravity
 * to them. CalculateEmissionCount gives the counts; Start writes fresh particles into slots
 * already counted, while StartFromRecord appends those of a kept emission. Both go through
 * DrawStartValues and then WriteParticle, which share one random generator, so the order of calls
 * decides what each particle gets. The CheckConsistency methods limit stored values and rebuild
 * the curves they change.
 */
#include "Runtime/Particles/ParticleSystemModules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleSystem.h"

namespace
{
MinMaxCurve Constant(float value)
{
    MinMaxCurve curve;
    curve.scalar = value;
    curve.RebuildFastForms();
    return curve;
}
} // namespace

InitialModule::InitialModule() : ParticleSystemModule(true)
{
    startLifetime = Constant(1.0f);
    startSpeed = Constant(1.0f);
    startSize = Constant(1.0f);
    startRotation = Constant(1.0f);
}

InitialModule::StartValues InitialModule::DrawStartValues(float x)
{
    // One word feeds both numbers: g is its low 23 bits scaled to 0..1 inclusive, k the top eight
    // of those same bits. Low bits of 0x400000 give g of about 0.5 and k = 128. Size, lifetime,
    // rotation and colour of a particle therefore vary together.
    const uint32_t w = random.Get();
    const float g = float(w & 0x7FFFFFu) * float(1.0 / 8388607.0);
    const int k = int((w >> 15) & 0xFFu);
    StartValues values;
    values.color = startColor.Evaluate(x, k);
    values.size = startSize.Evaluate(x, g);
    values.lifetime = std::max(startLifetime.Evaluate(x, g), 0.0f);
    values.rotation = startRotation.Evaluate(x, g);
    return values;
}

void InitialModule::WriteParticle(ParticleBuffer& buffer, uint64_t i, const Matrix4x4f& emitter,
                                  const StartValues& values, float lifetime)
{
    buffer.position[i] = emitter.GetPosition();
    buffer.velocity[i] = emitter.GetAxisZ();
    buffer.animatedVelocity[i] = Vector3f(0, 0, 0);
    // The time left, which for a rebuilt particle is shorter than the full startLifetime stored
    // next to it.
    buffer.lifetime[i] = lifetime;
    buffer.startLifetime[i] = values.lifetime;
    buffer.size[i] = std::max(values.size, 0.0f);
    buffer.rotation[i] = values.rotation;
    if (buffer.HasAngularVelocity())
        buffer.angularVelocity[i] = 0.0f;
    buffer.color[i] = values.color;
    buffer.randomSeed[i] = random.Get();
    if (buffer.HasRotationAxis())
        buffer.rotationAxis[i] = Vector3f(0, 0, 1);
    for (int a = 0; a < buffer.GetSubEmitterAccumulatorCount(); ++a)
        buffer.subEmitterAccumulators[a][i] = 0.0f;
}

void InitialModule::Start(const ParticleSystemSettings& settings, ParticleBuffer& buffer, const Matrix4x4f& emitter,
                          uint64_t first, float cycleTime)
{
    // Needs a lengthInSec other than 0.
    const float x = cycleTime / settings.lengthInSec;
    for (uint64_t i = first; i < buffer.GetCount(); ++i)
    {
        const StartValues values = DrawStartValues(x);
        WriteParticle(buffer, i, emitter, values, values.lifetime);
    }
}

void InitialModule::StartFromRecord(const ParticleSystemSettings& settings, const ParticleSystemRuntimeState& state,
                                    ParticleBuffer& buffer, const EmissionRecord& record)
{
    const float x = record.time / settings.lengthInSec;
    const Matrix4x4f emitter = settings.moveWithTransform ? IdentityMatrix4x4f() : state.localToWorld;
    for (uint32_t i = 0; i < record.count; ++i)
    {
        const StartValues values = DrawStartValues(x);
        // Continuous particles are spread back over the step, burst particles are not. With
        // fraction 0.25 and spacing 0.015, particle 1 is 0.01875 older than the record's age; at
        // age 0.5 and lifetime 1 it has 0.48125 left.
        const float spread = i < record.continuous ? (float(i) + record.fraction) * record.spacing : 0.0f;
        const float remaining = values.lifetime - record.age - spread;
        if (remaining < 0.0f)
            continue;
        // The count grows only for survivors, so the buffer gets no gaps.
        const uint64_t slot = buffer.GetCount();
        buffer.SetCount(slot + 1);
        WriteParticle(buffer, slot, emitter, values, remaining);
    }
}

Vector3f InitialModule::GetGravity(const ParticleSystemSettings& settings,
                                   const ParticleSystemRuntimeState& state) const
{
    const IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return Vector3f(0, 0, 0);
    const Vector3f g = physics->GetGravity() * gravityModifier;
    return settings.moveWithTransform ? state.worldToLocal.MultiplyVector3(g) : g;
}

void InitialModule::Update(const ParticleSystemSettings& settings, const ParticleSystemRuntimeState& state,
                           ParticleBuffer& buffer, uint64_t first, uint64_t end, float dt) const
{
    const Vector3f dv = GetGravity(settings, state) * dt;
    // A change shorter than 1e-4 is dropped, not saved up: at gravity 9.81 and a 0.03 step,
    // modifiers below about 0.00034 do nothing.
    if (SqrMagnitude(dv) >= 1e-8f)
        for (uint64_t i = first; i < end; ++i)
            buffer.velocity[i] = buffer.velocity[i] + dv;
    // Unlike velocity, which accumulates, these start from 0 at each call, so values written later
    // last one step.
    for (uint64_t i = first; i < end; ++i)
        buffer.animatedVelocity[i] = Vector3f(0, 0, 0);
    if (buffer.HasAngularVelocity())
        for (uint64_t i = first; i < end; ++i)
            buffer.angularVelocity[i] = 0.0f;
}

void InitialModule::ResetSeed(const ParticleSystemSettings& settings)
{
    random.Seed(settings.randomSeed != 0 ? settings.randomSeed : GenerateAutoRandomSeed());
}

void InitialModule::CheckConsistency()
{
    constexpr float kNoLimit = std::numeric_limits<float>::infinity();
    // Only the scalar is limited here; DrawStartValues keeps the evaluated lifetime from going
    // negative.
    startLifetime.scalar = ClampStoredFloat(startLifetime.scalar, 0.05f, 100000.0f);
    startLifetime.RebuildFastForms();
    startSize.scalar = ClampStoredFloat(startSize.scalar, 0.0f, kNoLimit);
    startSize.RebuildFastForms();
    maxNumParticles = std::max(maxNumParticles, 0);
}

EmissionModule::EmissionModule() : ParticleSystemModule(true) { rate = Constant(1.0f); }

void EmissionModule::CheckConsistency()
{
    constexpr float kNoLimit = std::numeric_limits<float>::infinity();
    rate.scalar = ClampStoredFloat(rate.scalar, 0.0f, kNoLimit);
    rate.RebuildFastForms();
    for (int i = 0; i < GetBurstCount(); ++i)
        burstTimes[i] = ClampStoredFloat(burstTimes[i], 0.0f, kNoLimit);
}

void CalculateEmissionCount(EmissionAccumulator& accumulator, uint32_t& total, uint32_t& continuous,
                            const EmissionModule& module, const Vector3f& emitterVelocity, float t0, float t1, float dt,
                            float duration)
{
    auto rate = [&](float u) { return std::max(module.rate.Evaluate(u / duration, 1.0f), 0.0f); };
    // Time before the cycle's start counts as 0 and emits nothing.
    const float a = std::max(t1, 0.0f);
    const float b = std::max(t0, 0.0f);
    const bool byTime = module.m_Type == 0;
    const bool wrapped = a < b;
    float n;
    if (!byTime)
        n = Magnitude(emitterVelocity) * std::max(module.rate.Evaluate(t1 / duration, 1.0f), 0.0f) * dt;
    else if (wrapped)
        n = a * rate(a) + (duration - b) * rate(duration);
    else
        n = (a - b) * rate(a);
    // Taken before the carried fraction is added; a tiny n gives 1 instead of a huge or infinite
    // quotient.
    accumulator.invCount = n >= 1e-4f ? 1.0f / n : 1.0f;
    // An n of 0.3 with 0.8 carried makes 1.1: one particle now, 0.1 kept.
    const float sum = n + accumulator.fraction;
    const float whole = std::floor(sum);
    accumulator.fraction = sum - whole;
    total = uint32_t(whole);
    continuous = total;
    if (!byTime)
        return;
    float upper = a;
    for (int i = 0; i < module.GetBurstCount(); ++i)
        if (wrapped && module.burstTimes[i] >= 0.0f && module.burstTimes[i] < a)
            total += module.burstCounts[i];
    // The margin lets a burst stored exactly at the duration fire on the wrap. Otherwise the upper
    // end is excluded, so a burst at t1 waits for the interval that starts there and is not
    // counted twice.
    if (wrapped)
        upper = duration + 1e-4f;
    for (int i = 0; i < module.GetBurstCount(); ++i)
        if (module.burstTimes[i] >= b && module.burstTimes[i] < upper)
            total += module.burstCounts[i];
}
