// EllipsoidParticleEmitter (ClassID 15): legacy particles born inside an ellipsoid, or in an outer shell of
// it, with an optional speed across its surface.
#pragma once

#include "Runtime/Particles/Legacy/ParticleEmitter.h"

class EllipsoidParticleEmitter : public ParticleEmitter
{
public:
    static constexpr int kClassID = 15;

    EllipsoidParticleEmitter(MemoryLabel label, ObjectCreationMode mode) : ParticleEmitter(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void RegisterClass();

    void InitNewParticles(LegacyParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation,
                          uint64_t first) override;

    Vector3f m_Ellipsoid = Vector3f(1, 1, 1); // half-axes in emitter axes
    float m_MinEmitterRange = 0.0f;            // 0 fills the volume, 1 the surface only; not clamped
};

void RegisterClass_EllipsoidParticleEmitter();

template <class TransferFunction>
void EllipsoidParticleEmitter::Transfer(TransferFunction& transfer)
{
    using namespace legacy_particle_transfer;
    ParticleEmitter::Transfer(transfer);
    transfer.Align();
    Vector3Field ellipsoid{m_Ellipsoid};
    transfer.Transfer(ellipsoid, "m_Ellipsoid", kEditorFlag | kVectorNodeFlag);
    transfer.Transfer(m_MinEmitterRange, "m_MinEmitterRange");
}
