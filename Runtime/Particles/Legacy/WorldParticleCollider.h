// WorldParticleCollider (ClassID 76): bounces the legacy particles of its GameObject's emitter off the 3D
// physics world, one short ray per particle along its last step, and can tell both GameObjects with
// "OnParticleCollision". Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/GameObjects/Component.h"
#include "Runtime/Particles/Legacy/LegacyParticles.h"

namespace legacy_particle_transfer
{
// A layer mask: one child "m_Bits".
struct LayerMaskField
{
    uint32_t& bits;
    static const char* GetTypeString() { return "BitField"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(bits, "m_Bits");
    }
};
} // namespace legacy_particle_transfer

class WorldParticleCollider : public Component
{
public:
    static constexpr int kClassID = 76;

    WorldParticleCollider(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void Reset() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void RegisterClass();

    void CollideParticles(LegacyParticleArray& particles, LegacyParticleInfo& info, float dt);

    float m_MinKillVelocity = 0.0f;     // a bounced particle slower than this is removed
    float m_BounceFactor = 0.5f;        // share of the velocity a bounce keeps
    float m_CollisionEnergyLoss = 0.0f; // seconds of life taken off per bounce
    uint32_t m_CollidesWith = 0xFFFFFFFFu;
    bool m_SendCollisionMessage = false;
};

void RegisterClass_WorldParticleCollider();

template <class TransferFunction>
void WorldParticleCollider::Transfer(TransferFunction& transfer)
{
    using namespace legacy_particle_transfer;
    Component::Transfer(transfer);
    transfer.Transfer(m_BounceFactor, "m_BounceFactor");
    transfer.Transfer(m_CollisionEnergyLoss, "m_CollisionEnergyLoss");
    LayerMaskField mask{m_CollidesWith};
    transfer.Transfer(mask, "m_CollidesWith");
    transfer.Transfer(m_SendCollisionMessage, "m_SendCollisionMessage");
    transfer.Align();
    transfer.Transfer(m_MinKillVelocity, "m_MinKillVelocity");
}
