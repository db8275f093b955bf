// SubModule: the systems a particle starts on its birth (emitting while it lives), on each collision and on
// its death, two of each kind, with the snapshots and events through which a parent's job hands its
// requests to them. References resolve on the main thread only; the job reads snapshots.
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Particles/ParticleSystemModules.h"
#include "Runtime/Serialize/PPtr.h"

class ParticleSystem;
struct ParticleSystemRuntimeState;
struct ParticleSystemSettings;

enum SubEmitterKind : int32_t
{
    kSubEmitterBirth = 0,
    kSubEmitterCollision = 1,
    kSubEmitterDeath = 2,
};

// What the job needs of a sub-emitter: its emission settings and, for birth, its timing.
struct SubEmitterSnapshot
{
    EmissionModule emission;
    float startLifetimeScalar = 0.0f;
    float startDelay = 0.0f;
    float duration = 0.0f; // the largest float for a looping target
    ParticleSystem* system = nullptr;
};

// One emission request, carried out on the main thread after the parent's job.
struct SubEmitterEvent
{
    EmissionAccumulator accumulator;
    Vector3f position; // world space
    Vector3f velocity; // world space
    int32_t kind = 0;
    int32_t index = 0;
    int32_t count = 0;
    int32_t continuous = 0;
    float step = 0.0f;
    float startTime = 0.0f;
    float age = 0.0f; // advanced by each later step of the parent
};

class ParticleBuffer;

class SubModule : public ParticleSystemModule
{
public:
    SubModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "SubModule"; }

    // The resolved systems in field order, nulls skipped; each returns the count written.
    int GetSubEmitters(ParticleSystem* out[6]) const;
    int GetBirthEmitters(ParticleSystem* out[2]) const { return Resolve(subEmitterBirth, subEmitterBirth1, out); }
    int GetCollisionEmitters(ParticleSystem* out[2]) const
    {
        return Resolve(subEmitterCollision, subEmitterCollision1, out);
    }
    int GetDeathEmitters(ParticleSystem* out[2]) const { return Resolve(subEmitterDeath, subEmitterDeath1, out); }
    int GetEmitters(int kind, ParticleSystem* out[2]) const;
    int GetSubEmitterCount(int kind) const;

    // The birth trigger for particles [first, end) over the step dt (the parent's job).
    void Update(ParticleSystem& parent, ParticleBuffer& buffer, uint64_t first, uint64_t end, float dt) const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
        transfer.Transfer(subEmitterBirth, "subEmitterBirth");
        transfer.Transfer(subEmitterBirth1, "subEmitterBirth1");
        transfer.Transfer(subEmitterCollision, "subEmitterCollision");
        transfer.Transfer(subEmitterCollision1, "subEmitterCollision1");
        transfer.Transfer(subEmitterDeath, "subEmitterDeath");
        transfer.Transfer(subEmitterDeath1, "subEmitterDeath1");
    }

    PPtr<ParticleSystem> subEmitterBirth, subEmitterBirth1;
    PPtr<ParticleSystem> subEmitterCollision, subEmitterCollision1;
    PPtr<ParticleSystem> subEmitterDeath, subEmitterDeath1;

private:
    static int Resolve(const PPtr<ParticleSystem>& a, const PPtr<ParticleSystem>& b, ParticleSystem* out[2]);
};
