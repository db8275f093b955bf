// ParticleEmitter (ClassID 88, abstract): the legacy particle system's emitter. It owns the particles; once
// a frame it emits, then hands the array and the shared state to its GameObject's animator and collider and
// queues its renderer's scene refresh. Its two shapes are EllipsoidParticleEmitter and MeshParticleEmitter.
// Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/GameObjects/Component.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Particles/Legacy/LegacyParticles.h"

class ParticleEmitter;

// The active list's link; next is null while unlinked.
struct LegacyEmitterListNode
{
    LegacyEmitterListNode* prev = nullptr;
    LegacyEmitterListNode* next = nullptr;
    ParticleEmitter* owner = nullptr;
    bool IsLinked() const { return next != nullptr; }
};

class ParticleEmitter : public Component
{
public:
    static constexpr int kClassID = 88;
    static constexpr uint64_t kMaxParticles = 16250;

    ParticleEmitter(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleEmitter() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void AwakeAfterLoad(int awakeMode) override;
    void Deactivate(DeactivateOperation operation) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void RegisterClass();
    // Class init and clean-up: the reseeding after scene loads.
    static void InitializeClass();
    static void CleanupClass();

    // Sets up particles [first, end): the shape's geometry and the common steps; grows the bounds.
    virtual void InitNewParticles(LegacyParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation,
                                  uint64_t first) = 0;

    void UpdateParticleSystem(float dt);
    void EmitFromRate(float dt);
    void EmitParticles(uint32_t count, float inverseFrameTime);
    void ComputeInitialVelocity(float inverseFrameTime, Vector3f& velocity, Matrix3x3f& rotation);
    void ResetEmitterPosition();
    void SetInUpdateList(bool listed);
    bool IsInUpdateList() const { return m_ListNode.IsLinked(); }

    LegacyParticleArray& GetParticles() { return m_Particles; }
    const LegacyParticleArray& GetParticles() const { return m_Particles; }
    LegacyParticleInfo& GetInfo() { return m_Info; }
    const LegacyParticleInfo& GetInfo() const { return m_Info; }
    float GetFrameDeltaTime() const { return m_FrameDeltaTime; }

    Vector3f m_CurrentPosition = Vector3f(0, 0, 0);
    Vector3f m_PreviousPosition = Vector3f(0, 0, 0);
    float m_EmissionAccumulator = 0.0f;
    float minSize = 0.1f, maxSize = 0.1f;
    float minEnergy = 3.0f, maxEnergy = 3.0f; // seconds
    float minEmission = 50.0f, maxEmission = 50.0f; // per second, or per burst in one-shot mode
    float emitterVelocityScale = 0.05f;
    Vector3f worldVelocity = Vector3f(0, 0, 0);
    Vector3f localVelocity = Vector3f(0, 0, 0);
    Vector3f tangentVelocity = Vector3f(0, 0, 0);
    Vector3f rndVelocity = Vector3f(0, 0, 0);
    bool m_UseWorldSpace = true;
    bool rndRotation = false;
    float rndAngularVelocity = 0.0f; // degrees per second
    float angularVelocity = 0.0f;    // degrees per second
    bool m_Enabled = true;
    bool m_Emit = true;
    bool m_OneShot = false;
    bool m_FirstEmission = true;

protected:
    // The common set-up steps, each drawing from the shape's generator.
    void InitParticleEnergy(XorshiftRandom& random, LegacyParticle& p, float dt) const;
    void InitEmissionTime(XorshiftRandom& random, LegacyParticle& p, const Vector3f& velocity, float dt) const;
    void InitPathSpread(XorshiftRandom& random, LegacyParticle& p) const;
    void InitRandomVelocity(XorshiftRandom& random, LegacyParticle& p, const Matrix3x3f& rotation) const;
    void InitRotation(XorshiftRandom& random, LegacyParticle& p) const;
    void InitAngularVelocity(XorshiftRandom& random, LegacyParticle& p) const;
    void InitSize(XorshiftRandom& random, LegacyParticle& p) const;
    class Transform* GetTransformPtr() const;

    LegacyParticleArray m_Particles = MakeLegacyParticleArray();
    LegacyParticleInfo m_Info;
    float m_FrameDeltaTime = 0.0f; // of the update in progress

private:
    LegacyEmitterListNode m_ListNode;
};

void RegisterClass_ParticleEmitter();

// Once a frame (after the particle systems' jobs have started and LateUpdate has run): every emitter on an
// active GameObject in the order it joined. Does nothing for a frame time below 1e-4 s.
void UpdateLegacyParticleEmitters();
void UpdateLegacyParticleEmitters(float dt);
int CountActiveLegacyEmitters();

template <class TransferFunction>
void ParticleEmitter::Transfer(TransferFunction& transfer)
{
    using namespace legacy_particle_transfer;
    Component::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Enabled, "m_Enabled", 1);
    transfer.Transfer(m_Emit, "m_Emit", kEditorFlag);
    transfer.Align();
    transfer.Transfer(minSize, "minSize", kEditorFlag);
    transfer.Transfer(maxSize, "maxSize", kEditorFlag);
    transfer.Transfer(minEnergy, "minEnergy", kEditorFlag);
    transfer.Transfer(maxEnergy, "maxEnergy", kEditorFlag);
    transfer.Transfer(minEmission, "minEmission", kEditorFlag);
    transfer.Transfer(maxEmission, "maxEmission", kEditorFlag);
    Vector3Field world{worldVelocity}, local{localVelocity}, random{rndVelocity}, tangent{tangentVelocity};
    transfer.Transfer(world, "worldVelocity", kEditorFlag | kVectorNodeFlag);
    transfer.Transfer(local, "localVelocity", kEditorFlag | kVectorNodeFlag);
    transfer.Transfer(random, "rndVelocity", kEditorFlag | kVectorNodeFlag);
    transfer.Transfer(emitterVelocityScale, "emitterVelocityScale");
    transfer.Transfer(tangent, "tangentVelocity", kVectorNodeFlag);
    transfer.Transfer(angularVelocity, "angularVelocity", kEditorFlag);
    transfer.Transfer(rndAngularVelocity, "rndAngularVelocity", kEditorFlag);
    transfer.Transfer(rndRotation, "rndRotation", kEditorFlag);
    transfer.Transfer(m_UseWorldSpace, "Simulate in Worldspace?");
    transfer.Transfer(m_OneShot, "m_OneShot");
}
