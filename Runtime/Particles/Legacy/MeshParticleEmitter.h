// MeshParticleEmitter (ClassID 87): legacy particles born on the vertices or triangles of a mesh, at random
// or in vertex order, with an optional speed along the surface normal.
#pragma once

#include "Runtime/Particles/Legacy/ParticleEmitter.h"
#include "Runtime/Serialize/PPtr.h"

class Mesh;

class MeshParticleEmitter : public ParticleEmitter
{
public:
    static constexpr int kClassID = 87;

    MeshParticleEmitter(MemoryLabel label, ObjectCreationMode mode) : ParticleEmitter(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void Reset() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void RegisterClass();

    void InitNewParticles(LegacyParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation,
                          uint64_t first) override;
    // The mesh filter beside the emitter keeps this its own mesh.
    void SetMesh(PPtr<Mesh> mesh) { m_Mesh = mesh; }
    PPtr<Mesh> GetMesh() const { return m_Mesh; }

    bool m_InterpolateTriangles = false;
    bool m_Systematic = false;
    float m_MinNormalVelocity = 0.0f;
    float m_MaxNormalVelocity = 0.0f;
    int32_t m_SystematicIndex = 0; // next vertex of systematic emission; not stored
    PPtr<Mesh> m_Mesh;
};

void RegisterClass_MeshParticleEmitter();

template <class TransferFunction>
void MeshParticleEmitter::Transfer(TransferFunction& transfer)
{
    ParticleEmitter::Transfer(transfer);
    transfer.Transfer(m_InterpolateTriangles, "m_InterpolateTriangles");
    transfer.Transfer(m_Systematic, "m_Systematic");
    transfer.Align();
    transfer.Transfer(m_MinNormalVelocity, "m_MinNormalVelocity");
    transfer.Transfer(m_MaxNormalVelocity, "m_MaxNormalVelocity");
    transfer.Transfer(m_Mesh, "m_Mesh");
}
