// The legacy particles' shared records: one particle, the array an emitter owns, the state the emitter
// shares with its animator, collider and renderer each frame, and the class-wide random sources.
#pragma once

#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Memory/GrowableArray.h"
#include "Runtime/Particles/ParticleRandom.h"

struct LegacyParticle
{
    Vector3f position; // world space, or the emitter's frame (position and rotation) in local space
    Vector3f velocity; // units per second, same space
    float size;        // edge of the drawn quad
    float rotation;    // radians
    float angularVelocity; // radians per second
    float energy;      // remaining life in seconds; removed at 0 or less
    float startEnergy;
    ColorRGBA32 color;
};
static_assert(sizeof(LegacyParticle) == 48, "a legacy particle is twelve 4-byte values");

// Contiguous, 16-byte aligned; a dead particle is replaced by the last one.
using LegacyParticleArray = GrowableArray<LegacyParticle>;

inline LegacyParticleArray MakeLegacyParticleArray() { return LegacyParticleArray(VORNA_MEMLABEL(Particles)); }

// Copies the last particle into slot i and drops the last.
inline void KillLegacyParticle(LegacyParticleArray& particles, uint64_t i)
{
    particles[i] = particles.back();
    particles.resize_uninitialized(particles.size() - 1);
}

struct LegacyParticleInfo
{
    Vector3f boundsMin = Vector3f(0, 0, 0);
    Vector3f boundsMax = Vector3f(0, 0, 0);
    float maxEmitterParticleSize = 0.0f;
    float maxParticleSize = 0.0f; // the largest size a particle can reach
    float maxEnergy = 0.0f;
    bool useWorldSpace = false;
    bool hasEmitted = false; // an update with emission on happened since the last deactivation
    bool isEmitting = false;

    void Encapsulate(const Vector3f& p)
    {
        boundsMin = Min(boundsMin, p);
        boundsMax = Max(boundsMax, p);
    }
};

// A ranged value: min r + max (1 - r), so r = 0 gives max.
inline float LegacyRandomRange(XorshiftRandom& random, float min, float max)
{
    const float r = random.GetFloat();
    return min * r + max * (1.0f - r);
}

// The class-wide generators (one per class, shared by its instances), seeded at start and again after
// every scene load: emitter 5, ellipsoid 3, mesh 4, animator 2.
XorshiftRandom& LegacyEmitterRandom();
XorshiftRandom& LegacyEllipsoidRandom();
XorshiftRandom& LegacyMeshEmitterRandom();
XorshiftRandom& LegacyAnimatorRandom();
void ReseedLegacyParticleRandoms();

namespace legacy_particle_transfer
{
constexpr int kEditorFlag = 2048;
constexpr int kVectorNodeFlag = 0x200000;

struct Vector3Field
{
    Vector3f& v;
    static const char* GetTypeString() { return "Vector3f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(v.x, "x");
        transfer.Transfer(v.y, "y");
        transfer.Transfer(v.z, "z");
    }
};
} // namespace legacy_particle_transfer
