// The modules that change particle velocities in the simulation step: a force per axis over the particle's
// life, the push of wind zones, and the speed limit that removes a share of the excess each step. They act
// on the persistent velocity array only; the step's animated velocity is read, never written.
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Particles/ParticleCurves.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemModules.h"

class MinMaxAABB;
class Matrix4x4f;
struct ParticleSystemRuntimeState;
struct ParticleSystemSettings;

class ClampVelocityModule : public ParticleSystemModule
{
public:
    static constexpr uint32_t kRandomOffset = 0x13371337u;

    ClampVelocityModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ClampVelocityModule"; }
    void Update(const ParticleSystemSettings& settings, const ParticleSystemRuntimeState& state,
                ParticleBuffer& buffer, uint64_t first, uint64_t end) const;
    void CheckConsistency();
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(magnitude, "magnitude");
        transfer.Transfer(separateAxis, "separateAxis");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
        transfer.Transfer(dampen, "dampen");
    }

    MinMaxCurve x, y, z;
    MinMaxCurve magnitude;
    bool separateAxis = false;
    bool inWorldSpace = false;
    float dampen = 1.0f; // share of the excess over the limit removed each step
};

// A velocity over lifetime per axis, added to the step's animated velocity (cleared at the start of every
// step), so it never accumulates in the particle's own velocity.
class VelocityModule : public ParticleSystemModule
{
public:
    static constexpr uint32_t kRandomOffset = 0xE0FBD834u;

    VelocityModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "VelocityModule"; }
    void Update(const ParticleSystemSettings& settings, const ParticleSystemRuntimeState& state,
                ParticleBuffer& buffer, uint64_t first, uint64_t end) const;
    // Closed form for every particle of the buffer: the displacement since birth and the current value.
    void UpdateProcedural(const ParticleSystemSettings& settings, const ParticleSystemRuntimeState& state,
                          ParticleBuffer& buffer) const;
    // The displacement range over the longest lifetime; emitterMatrix is the emitter's position-rotation
    // matrix. Writes box.
    void CalculateProceduralBounds(MinMaxAABB& box, const Matrix4x4f& emitterMatrix, float maxLifetime) const;
    bool SupportsProcedural() const
    {
        return x.SupportsPiecewiseCubic() && y.SupportsPiecewiseCubic() && z.SupportsPiecewiseCubic();
    }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
    }

    MinMaxCurve x, y, z; // units per second
    bool inWorldSpace = false;
};

class ForceModule : public ParticleSystemModule
{
public:
    static constexpr uint32_t kRandomOffset = 0x12460F3Bu;

    ForceModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ForceModule"; }
    // velocity += force x dt for [first, end). Not const: randomizePerFrame advances the module's generator.
    void Update(const ParticleSystemSettings& settings, const ParticleSystemRuntimeState& state,
                ParticleBuffer& buffer, uint64_t first, uint64_t end, float dt);
    // The force's closed-form effect since birth on every particle of the buffer.
    void ApplyProcedural(const ParticleSystemSettings& settings, const ParticleSystemRuntimeState& state,
                         ParticleBuffer& buffer) const;
    // The displacement range the force can cause over the longest lifetime, added to box.
    void GetBoundsContribution(MinMaxAABB& box, const Matrix4x4f& matrix, float lifetime) const;
    bool SupportsProcedural() const
    {
        return !randomizePerFrame && x.SupportsPiecewiseCubic() && y.SupportsPiecewiseCubic() &&
               z.SupportsPiecewiseCubic();
    }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Transfer(randomizePerFrame, "randomizePerFrame");
        transfer.Align();
    }

    MinMaxCurve x, y, z; // units per second squared
    bool inWorldSpace = false;
    bool randomizePerFrame = false;
    XorshiftRandom random{0}; // serves randomizePerFrame; never reseeded
};

// The push of the scene's wind zones (Runtime/WindZone), read from a snapshot the main thread takes before
// the update job.
class ExternalForcesModule : public ParticleSystemModule
{
public:
    ExternalForcesModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ExternalForcesModule"; }
    // Main thread, before the update: the active wind zones into the state, with their pulsed strength at
    // the time since the level was loaded (the second form takes that time).
    static void PrepareWindZones(const ParticleSystemSettings& settings, ParticleSystemRuntimeState& state);
    static void PrepareWindZones(const ParticleSystemSettings& settings, ParticleSystemRuntimeState& state,
                                 double timeSinceLevelLoad);
    static void FreeWindZones(ParticleSystemRuntimeState& state);
    void Update(const ParticleSystemSettings& settings, const ParticleSystemRuntimeState& state,
                ParticleBuffer& buffer, uint64_t first, uint64_t end, float dt) const;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
        transfer.Transfer(multiplier, "multiplier");
    }

    float multiplier = 1.0f;
};

// One wind zone as the update sees it, taken on the main thread before the job.
struct WindZoneSnapshot
{
    Vector3f position;
    Vector3f direction; // the zone's forward axis
    int32_t mode = 0;   // 0 directional, 1 spherical
    float radius = 0.0f;
    float strength = 0.0f;
};
