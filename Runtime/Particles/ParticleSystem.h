// ParticleSystem (ClassID 198): emits, simulates and owns the particles of one effect. Every system that
// plays or still holds particles is listed once; each frame PrepareAllForUpdate prepares them on the main
// thread and runs one simulation job per system on the job scheduler, SyncJobs waits for the jobs, and
// CompleteAllUpdates drops the systems that have finished. A job touches only its own system; everything
// else is main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/GameObjects/Component.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Particles/CollisionModule.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleForceModules.h"
#include "Runtime/Particles/ParticleLifetimeModules.h"
#include "Runtime/Particles/ParticleSystemModules.h"
#include "Runtime/Particles/ShapeModule.h"
#include "Runtime/Particles/SubModule.h"
#include "Runtime/Serialize/TransferFunctions.h"

inline Matrix4x4f IdentityMatrix4x4f()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

// The stored main settings.
struct ParticleSystemSettings
{
    float lengthInSec = 5.0f; // the cycle's duration
    float startDelay = 0.0f;
    float speed = 1.0f;
    uint32_t randomSeed = 0; // 0: an automatic seed
    bool looping = true;
    bool prewarm = false;
    bool playOnAwake = true;
    bool moveWithTransform = true; // simulate in the emitter's local frame

    void CheckConsistency();
};

// What a system keeps between updates.
struct ParticleSystemRuntimeState
{
    float accumulatedTime = 0.0f; // scaled time not yet consumed by steps
    float delayRemaining = 0.0f;
    bool playing = false;
    bool restartOnPlay = true;
    bool stopEmitting = false;
    int64_t raycastBudget = 0;
    uint64_t raycastStartIndex = 0;
    bool isSubEmitter = false;
    bool deferSubEmitterEvents = false;
    bool supportsProcedural = true;
    bool proceduralInvalidated = false;
    bool culled = false;
    double cullTime = 0.0;
    int32_t completedCycles = 0;
    Matrix4x4f localToWorld = IdentityMatrix4x4f();
    Matrix4x4f worldToLocal = IdentityMatrix4x4f();
    Vector3f emitterVelocity = Vector3f(0, 0, 0);
    Vector3f emitterScale = Vector3f(1, 1, 1);
    // The GameObject's renderer as the last preparation saw it (main thread), for the job's bounds: its
    // render mode (-1 without a renderer) and stretch scales.
    int32_t rendererMode = -1;
    float rendererVelocityScale = 0.0f;
    float rendererLengthScale = 0.0f;
    Vector3f boundsMin = Vector3f(0, 0, 0);
    Vector3f boundsMax = Vector3f(0, 0, 0);
    float timeInCycle = 0.0f;
    EmissionAccumulator emissionAccumulator;
    std::vector<EmissionRecord> emissionRecords; // emissions kept for rebuilding in closed form
    // Of one update only: made on the main thread before it, freed by FinishUpdate.
    std::vector<ParticleCollisionPlane> collisionPlanes;
    std::vector<WindZoneSnapshot> windZones;
    std::vector<SubEmitterSnapshot> birthSnapshots;
    std::vector<SubEmitterSnapshot> collisionSnapshots;
    std::vector<SubEmitterSnapshot> deathSnapshots;
    std::vector<SubEmitterEvent> eventQueue;
    size_t eventCapacity = 0;

    // One step of the cycle clock: wraps once when looping, else stops at the cycle's end.
    void AdvanceTime(const ParticleSystemSettings& settings, float step);
};

// The matrix that takes a module's vectors into simulation space when the two spaces differ: localToWorld
// for a local module in a world simulation, worldToLocal for a world module in a local one; true then.
// When the spaces agree: the identity and false.
bool CalculateSpaceConversionMatrix(bool moduleIsLocal, bool systemIsLocal, const ParticleSystemRuntimeState& state,
                                    Matrix4x4f& toSimulation);
// Both directions at once: module to simulation space and back.
bool CalculateSpaceConversionMatrices(bool moduleIsLocal, bool systemIsLocal, const ParticleSystemRuntimeState& state,
                                      Matrix4x4f& toSimulation, Matrix4x4f& fromSimulation);
// Particle i's world position and velocity (velocity + animatedVelocity): through localToWorld when the
// system simulates locally.
void GetParticleWorldPositionAndVelocity(const ParticleSystemSettings& settings,
                                         const ParticleSystemRuntimeState& state, const ParticleBuffer& buffer,
                                         uint64_t i, Vector3f& position, Vector3f& velocity);

class ParticleSystem : public Component
{
public:
    static constexpr int kClassID = 198;
    static constexpr float kMinDeltaTime = 1e-4f;
    static constexpr float kMaxStep = 0.03f;

    ParticleSystem(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystem() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    // The settings' and modules' own limits. Reading runs only these: the component's link check walks
    // the GameObject's component list, whose entries (this component among them) may not be loaded yet.
    void CheckSettingsConsistency();
    void Deactivate(DeactivateOperation operation) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClass();

    // Script-facing operations; each waits for the jobs first.
    void Play(bool restartFlag = true);
    void Clear(bool updateFlag = true);
    void Simulate(float t, bool restart);
    void SetEmissionEnabled(bool enabled);
    void SetStartColor(const ColorRGBAf& color);

    // The frame update (main thread). The first reads the frame's delta time from the time manager; the
    // second takes it, and SyncJobs finishes the systems of a frame whose delta time was at least 1e-4.
    static void PrepareAllForUpdate();
    static void PrepareAllForUpdate(float frameDeltaTime);
    static void CompleteAllUpdates();
    static void SyncJobs();
    // Both halves back to back, as after a level load.
    static void UpdateAll();

    // One system's advance by elapsed time e (the job's work). A replay update keeps the emissions as
    // records and rebuilds the particles from them in closed form at the end.
    void Update(ParticleBuffer& buffer, bool fixedSteps, bool replay, int64_t raycastBudget, float elapsed);
    void PrepareForUpdate(float dt, bool fixedSteps);
    void FinishUpdate();
    void UpdateBounds(const ParticleBuffer& buffer);
    static float GetStepSize(bool fixedSteps, float scaledTime);

    // Colours, sizes and sheet frames of [first, end) for drawing, into the renderer's arrays (capacity
    // entries each, at least end): the start values through the colour, size and texture-sheet modules.
    void EvaluateRenderData(const ParticleBuffer& buffer, ParticleRenderData& out, uint64_t first, uint64_t end,
                            uint64_t capacity = 0) const;
    // Tiles of the texture sheet: (1, 1) without texture-sheet animation.
    void GetNumTiles(int& x, int& y) const
    {
        x = 1;
        y = 1;
        if (uvModule.enabled)
            uvModule.GetNumTiles(x, y);
    }

    // ---- Sub-emitters ----
    // Main thread, before an update: the snapshots of the enabled sub-module's targets (each target becomes
    // a sub-emitter). Returns their number.
    size_t SnapshotSubEmitters();
    size_t EstimateEventCapacity(bool fixedSteps, float elapsed) const;
    // Counts the snapshot's emission for particle i over [t0, min(duration, t0 + dt)] and emits it into the
    // target's staging buffer at once, or queues it while the update is deferred.
    void TriggerSubEmitter(EmissionAccumulator& accumulator, const SubEmitterSnapshot& snapshot,
                           const ParticleBuffer& buffer, int kind, int index, uint64_t i, float t0, float dt,
                           float duration);
    // The death trigger, then the last particle into slot i.
    void KillParticle(ParticleBuffer& buffer, uint64_t i);
    void FlushSubEmitterEvents();
    void EmitFromEvent(const SubEmitterEvent& event, bool toStaging);
    void WakeForSubEmission();
    // Module updates, lifetimes and integration, then birth sub-emitters and collision, from first.
    void UpdateModulesAndIntegrate(ParticleBuffer& buffer, uint64_t first, float dt);
    // Handlers of the shape mesh's messages.
    void OnShapeMeshModified() { shapeModule.CacheMeshData(); }
    void OnShapeMeshDeleted() { shapeModule.DidDeleteMesh(); }
    static void InitializeClass();

    // Procedural culling, called by the renderer: an invisible procedural system is cleared and unlisted,
    // and rebuilt at the time it would have reached when it is seen again.
    void RendererBecameInvisible();
    void RendererBecameVisible();

    bool IsProcedural() const;
    // True when the GameObject's particle renderer draws stretched quads (as the last preparation saw it).
    bool IsStretchRendered() const;
    // Takes the renderer's mode and stretch scales into the state (main thread).
    void CacheRendererSettings();
    // Makes sure both buffers carry rotation axes (mesh particles need them).
    void EnsureRotationAxisArrays();
    bool IsListed() const { return m_UpdateListIndex >= 0; }
    static int GetListedCount();

    ParticleBuffer& GetParticles() { return m_Buffers[0]; }
    const ParticleBuffer& GetParticles() const { return m_Buffers[0]; }
    ParticleBuffer& GetStagingParticles() { return m_Buffers[1]; }
    ParticleSystemSettings& GetSettings() { return *m_Settings; }
    const ParticleSystemSettings& GetSettings() const { return *m_Settings; }
    ParticleSystemRuntimeState& GetState() { return *m_State; }
    const ParticleSystemRuntimeState& GetState() const { return *m_State; }

    InitialModule initialModule;
    ShapeModule shapeModule;
    EmissionModule emissionModule;
    SizeModule sizeModule;
    RotationModule rotationModule;
    ColorModule colorModule;
    UVModule uvModule;
    VelocityModule velocityModule;
    ForceModule forceModule;
    ExternalForcesModule externalForcesModule;
    ClampVelocityModule clampVelocityModule;
    SizeBySpeedModule sizeBySpeedModule;
    RotationBySpeedModule rotationBySpeedModule;
    ColorBySpeedModule colorBySpeedModule;
    CollisionModule collisionModule;
    SubModule subModule;

private:
    void ResetSeeds();
    void Cull();
    void AddToUpdateList();
    void RemoveFromUpdateList();
    void StepSimulation(ParticleBuffer& buffer, uint64_t first, bool replay, float step);
    void RecordEmission(uint32_t continuous, uint32_t total, float t1, float dt);
    void ReplayEmissions();
    void UpdateModules(ParticleBuffer& buffer, uint64_t first, uint64_t end, float dt);
    void IntegrateAndKill(ParticleBuffer& buffer, uint64_t first, float dt);
    void Emit(ParticleBuffer& buffer, uint32_t continuous, uint32_t total, float t1, float dt, int k);
    void StartNewParticles(ParticleBuffer& buffer, uint64_t first, uint64_t end, uint32_t continuous, float dt,
                           float t1, int k);
    void StartNewParticles(ParticleBuffer& buffer, const EmissionAccumulator& accumulator, const Matrix4x4f& emitter,
                           const Vector3f& emitterVelocity, uint64_t first, uint64_t end, uint32_t continuous,
                           float dt, float t1, int k);
    void UpdateSubEmittersAndCollision(ParticleBuffer& buffer, uint64_t first, float dt);
    void EnsureBufferArrays();
    void MergeStagingParticles();
    bool ComputePrewarmStart(float x, float& out);
    bool ComputeSupportsProcedural() const;
    bool IsGameObjectActive() const;
    static void* UpdateJob(void* system);
    static void DistributeRaycastBudget();

    ParticleBuffer m_Buffers[2];
    std::unique_ptr<ParticleSystemSettings> m_Settings;
    std::unique_ptr<ParticleSystemRuntimeState> m_State;
    float m_FrameDeltaTime = 1.0f;
    int32_t m_RaycastBudget = 0;
    int32_t m_LastCollisionQuality = -1;
    int32_t m_CollisionFrameInterval = 0;
    int32_t m_CollisionFrameCounter = 0;
    int32_t m_UpdateListIndex = -1;
};

void RegisterClass_ParticleSystem();

// Installs the engine's particle services (Runtime/Camera/ParticleServices.h): the frame update's two
// halves and the update after a level load. Main thread, at start-up.
void InstallParticleSystemServices();

template <class TransferFunction>
void ParticleSystem::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    ParticleSystemSettings& settings = *m_Settings;
    transfer.Transfer(settings.lengthInSec, "lengthInSec");
    transfer.Transfer(settings.startDelay, "startDelay");
    transfer.Transfer(settings.speed, "speed");
    transfer.Transfer(settings.randomSeed, "randomSeed");
    transfer.Transfer(settings.looping, "looping");
    transfer.Transfer(settings.prewarm, "prewarm");
    transfer.Transfer(settings.playOnAwake, "playOnAwake");
    transfer.Transfer(settings.moveWithTransform, "moveWithTransform");
    transfer.Transfer(initialModule, "InitialModule");
    transfer.Transfer(shapeModule, "ShapeModule");
    transfer.Transfer(emissionModule, "EmissionModule");
    transfer.Transfer(sizeModule, "SizeModule");
    transfer.Transfer(rotationModule, "RotationModule");
    transfer.Transfer(colorModule, "ColorModule");
    transfer.Transfer(uvModule, "UVModule");
    transfer.Transfer(velocityModule, "VelocityModule");
    transfer.Transfer(forceModule, "ForceModule");
    transfer.Transfer(externalForcesModule, "ExternalForcesModule");
    transfer.Transfer(clampVelocityModule, "ClampVelocityModule");
    transfer.Transfer(sizeBySpeedModule, "SizeBySpeedModule");
    transfer.Transfer(rotationBySpeedModule, "RotationBySpeedModule");
    transfer.Transfer(colorBySpeedModule, "ColorBySpeedModule");
    transfer.Transfer(collisionModule, "CollisionModule");
    transfer.Transfer(subModule, "SubModule");
    CheckSettingsConsistency();
    if (transfer.IsReading())
    {
        m_State->supportsProcedural = ComputeSupportsProcedural();
        m_State->proceduralInvalidated = true;
    }
}
