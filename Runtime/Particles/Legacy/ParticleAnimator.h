// ParticleAnimator (ClassID 12): ages, colours, accelerates, turns, moves, grows and spins the legacy
// particles of its GameObject's emitter once a frame, rebuilds their bounds, and with autodestruct on
// destroys its GameObject once the effect is over. Main thread only.
#pragma once

#include <algorithm>
#include <cstdint>

#include "Runtime/GameObjects/Component.h"
#include "Runtime/Particles/Legacy/LegacyParticles.h"

class ParticleAnimator : public Component
{
public:
    static constexpr int kClassID = 12;

    ParticleAnimator(MemoryLabel label, ObjectCreationMode mode);
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void RegisterClass();

    void UpdateAnimator(LegacyParticleArray& particles, LegacyParticleInfo& info, float dt);
    bool ShouldAutodestruct(const LegacyParticleInfo& info) const;
    void AnimateParticles(LegacyParticleArray& particles, LegacyParticleInfo& info, float dt);

    Vector3f worldRotationAxis = Vector3f(0, 0, 0); // radians per second about this world axis
    Vector3f localRotationAxis = Vector3f(0, 0, 0);
    Vector3f rndForce = Vector3f(0, 0, 0);
    Vector3f force = Vector3f(0, 0, 0);
    float damping = 1.0f; // share of the velocity kept per second, in [0, 1]
    float sizeGrow = 0.0f;
    ColorRGBA32 colorAnimation[5];
    int32_t autodestructState = 0; // 0 off, 1 armed, 2 armed and particles have existed since
    bool doesAnimateColor = true;
    bool stopSimulation = false;
};

void RegisterClass_ParticleAnimator();

template <class TransferFunction>
void ParticleAnimator::Transfer(TransferFunction& transfer)
{
    using namespace legacy_particle_transfer;
    Component::Transfer(transfer);
    transfer.Transfer(doesAnimateColor, "Does Animate Color?");
    transfer.Align();
    static const char* const kColorNames[5] = {"colorAnimation[0]", "colorAnimation[1]", "colorAnimation[2]",
                                               "colorAnimation[3]", "colorAnimation[4]"};
    for (int k = 0; k < 5; ++k)
        transfer.Transfer(colorAnimation[k], kColorNames[k], kEditorFlag);
    Vector3Field world{worldRotationAxis}, local{localRotationAxis}, random{rndForce}, constant{force};
    transfer.Transfer(world, "worldRotationAxis", kVectorNodeFlag);
    transfer.Transfer(local, "localRotationAxis", kVectorNodeFlag);
    transfer.Transfer(sizeGrow, "sizeGrow", kEditorFlag);
    transfer.Transfer(random, "rndForce", kEditorFlag | kVectorNodeFlag);
    transfer.Transfer(constant, "force", kEditorFlag | kVectorNodeFlag);
    transfer.Transfer(damping, "damping", kEditorFlag);
    // Clamped in every pass, as data may hold any value.
    damping = damping >= 0.0f ? std::min(damping, 1.0f) : 0.0f;
    transfer.Transfer(stopSimulation, "stopSimulation", 1);
    bool autodestruct = autodestructState != 0;
    transfer.Transfer(autodestruct, "autodestruct");
    if (transfer.IsReading())
        autodestructState = !autodestruct ? 0 : (autodestructState == 0 ? 1 : autodestructState);
}
