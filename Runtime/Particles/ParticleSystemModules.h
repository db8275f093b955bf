// The modules of a particle system that every system has: the initial module (start values, particle
// limit, gravity) and the emission module (how many particles an interval emits). A job runs a module on
// its own system's buffer only.
#pragma once

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Particles/ParticleCurves.h"
#include "Runtime/Particles/ParticleRandom.h"

class ParticleBuffer;
struct ParticleSystemSettings;

// v limited to [low, high] for the load-time checks; NaN from damaged bytes, which std::clamp and
// std::max let through, becomes low.
inline float ClampStoredFloat(float v, float low, float high)
{
    return v != v ? low : (v < low ? low : (v > high ? high : v));
}
struct ParticleSystemRuntimeState;

// Base of every module: a module works only while enabled. There is no virtual update; the system calls
// each module directly.
class ParticleSystemModule
{
public:
    explicit ParticleSystemModule(bool on) : enabled(on) {}
    virtual ~ParticleSystemModule() = default;

    bool enabled;
};

// The fraction of a particle carried between emission intervals, and 1 / the last interval's amount.
struct EmissionAccumulator
{
    float invCount = 0.0f;
    float fraction = 0.0f;
};

// One step's emission kept for rebuilding its particles in closed form: the cycle time it ended at, its
// age since, the accumulator's fraction and the spacing of its continuous particles (invCount x step).
struct EmissionRecord
{
    float time = 0.0f;
    float age = 0.0f;
    float fraction = 0.0f;
    float spacing = 0.0f;
    uint32_t count = 0;
    uint32_t continuous = 0;
};

class InitialModule : public ParticleSystemModule
{
public:
    InitialModule();
    static const char* GetTypeString() { return "InitialModule"; }

    // Start values of particles [first, count): position M's translation, velocity M's z axis; curves at
    // the normalised cycle time t / lengthInSec.
    void Start(const ParticleSystemSettings& settings, ParticleBuffer& buffer, const Matrix4x4f& emitter,
               uint64_t first, float cycleTime);
    // Appends the particles of a record that are still alive (the draws of dead ones stay consumed).
    void StartFromRecord(const ParticleSystemSettings& settings, const ParticleSystemRuntimeState& state,
                         ParticleBuffer& buffer, const EmissionRecord& record);
    // Gravity into velocity over [first, end); animated and angular velocities back to 0.
    void Update(const ParticleSystemSettings& settings, const ParticleSystemRuntimeState& state, ParticleBuffer& buffer,
                uint64_t first, uint64_t end, float dt) const;
    // The physics gravity times the modifier, in simulation space; 0 without a physics module.
    Vector3f GetGravity(const ParticleSystemSettings& settings, const ParticleSystemRuntimeState& state) const;
    void ResetSeed(const ParticleSystemSettings& settings);
    void CheckConsistency();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // One particle's start values, from one generator step.
    struct StartValues
    {
        ColorRGBA32 color;
        float size, lifetime, rotation;
    };
    StartValues DrawStartValues(float x);
    void WriteParticle(ParticleBuffer& buffer, uint64_t i, const Matrix4x4f& emitter, const StartValues& values,
                       float lifetime);

    MinMaxCurve startLifetime;
    MinMaxCurve startSpeed;
    MinMaxGradient startColor;
    MinMaxCurve startSize;
    MinMaxCurve startRotation;
    float gravityModifier = 0.0f;
    float inheritVelocity = 0.0f;
    int32_t maxNumParticles = 1000;
    XorshiftRandom random{0};
};

class EmissionModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxBursts = 4;

    EmissionModule();
    static const char* GetTypeString() { return "EmissionModule"; }

    void CheckConsistency();
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Bursts in use: the stored count limited to the four slots.
    int GetBurstCount() const { return m_BurstCount < kMaxBursts ? m_BurstCount : kMaxBursts; }

    int32_t m_Type = 0; // 0 by time, 1 by distance
    MinMaxCurve rate;
    float burstTimes[kMaxBursts] = {};
    uint16_t burstCounts[kMaxBursts] = {30, 30, 30, 30};
    uint8_t m_BurstCount = 0;
};

// The particles of the interval from cycle time t0 to t1 (t1 < t0: the cycle wrapped): total counts the
// bursts too, continuous only the rate's share. The accumulator carries the fraction.
void CalculateEmissionCount(EmissionAccumulator& accumulator, uint32_t& total, uint32_t& continuous,
                            const EmissionModule& module, const Vector3f& emitterVelocity, float t0, float t1, float dt,
                            float duration);

template <class TransferFunction>
void InitialModule::Transfer(TransferFunction& transfer)
{
    enabled = true;
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    transfer.Transfer(startLifetime, "startLifetime");
    transfer.Transfer(startSpeed, "startSpeed");
    transfer.Transfer(startColor, "startColor");
    transfer.Transfer(startSize, "startSize");
    transfer.Transfer(startRotation, "startRotation");
    transfer.Transfer(gravityModifier, "gravityModifier");
    transfer.Transfer(inheritVelocity, "inheritVelocity");
    transfer.Transfer(maxNumParticles, "maxNumParticles");
}

template <class TransferFunction>
void EmissionModule::Transfer(TransferFunction& transfer)
{
    static const char* const kCountNames[kMaxBursts] = {"cnt0", "cnt1", "cnt2", "cnt3"};
    static const char* const kTimeNames[kMaxBursts] = {"time0", "time1", "time2", "time3"};
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    transfer.Transfer(m_Type, "m_Type");
    transfer.Transfer(rate, "rate");
    for (int i = 0; i < kMaxBursts; ++i)
        transfer.Transfer(burstCounts[i], kCountNames[i]);
    for (int i = 0; i < kMaxBursts; ++i)
        transfer.Transfer(burstTimes[i], kTimeNames[i]);
    transfer.Transfer(m_BurstCount, "m_BurstCount");
    transfer.Align();
}
