// A particle system frame by frame through the frame update on the job scheduler: emission, start values,
// gravity, integration and death against hand-computed tables; the emission count's intervals and bursts;
// the settings' play states; the stored form written and read back through the serialized-file loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/BaseClasses/PersistentManagerCalls.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/SerializeWriter/SerializedFileWriter.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ObjectBytes.h"
#include "tests/support/SerializedFileRoundTrip.h"
#include "tests/support/LoggedErrors.h"

namespace
{
constexpr float kFrame = 1.0f / 64.0f;

class TestPhysics : public IPhysics
{
public:
    Vector3f GetGravity() const override { return Vector3f(0, -10, 0); }
};

// Replaces a curve's keys (a new MinMaxCurve starts with two keys of its own).
void SetKeys(AnimationCurve& curve, std::initializer_list<Keyframe> keys)
{
    curve.GetKeys().Assign(keys.begin(), keys.end());
    curve.ResetEvaluationCache();
}

template <class T>
T* Create(int classID)
{
    auto* object = static_cast<T*>(CreateObjectOfClass(classID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    object->Reset();
    return object;
}

class ParticleSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Time = Create<TimeManager>(TimeManager::kClassID);
        m_Time->SetFixedDeltaTime(kFrame);
        SetManagerInTable(kTimeManager, m_Time);
        CreateJobScheduler();
    }
    void TearDown() override
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObjectImmediate(*it, true);
        SetIPhysics(nullptr);
        DestroyJobScheduler();
        SetManagerInTable(kTimeManager, nullptr);
        DestroyObjectImmediate(m_Time, true);
    }

    GameObject* NewGameObject(const Vector3f& position)
    {
        auto* go = Create<GameObject>(GameObject::kClassID);
        go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        go->Activate();
        go->AddComponentInternal(Create<Transform>(Transform::kClassID));
        go->GetTransform().SetPosition(position);
        m_Objects.push_back(go);
        return go;
    }

    // A system in world space at (1, 2, 3): seed 7, 16 particles a second, lifetime 1/16 s, speed 2,
    // start colour random between black and white.
    ParticleSystem* NewSystem(GameObject* go)
    {
        auto* system = Create<ParticleSystem>(ParticleSystem::kClassID);
        ParticleSystemSettings& settings = system->GetSettings();
        settings.randomSeed = 7;
        settings.lengthInSec = 1.0f;
        settings.moveWithTransform = false;
        InitialModule& initial = system->initialModule;
        initial.startLifetime.scalar = 0.0625f;
        initial.startSpeed.scalar = 2.0f;
        initial.startColor.minMaxState = MinMaxGradient::kRandomBetweenColors;
        initial.startColor.minColor = ColorRGBA32(0, 0, 0, 255);
        initial.startColor.maxColor = ColorRGBA32(255, 255, 255, 255);
        initial.gravityModifier = 0.5f;
        system->emissionModule.rate.scalar = 16.0f;
        // The tables here follow particles that leave along the emitter's z axis, from its origin.
        system->shapeModule.enabled = false;
        system->CheckConsistency();
        go->AddComponentInternal(system);
        return system;
    }

    static void Frame(float dt = kFrame)
    {
        ParticleSystem::PrepareAllForUpdate(dt);
        ParticleSystem::CompleteAllUpdates();
    }

    TimeManager* m_Time = nullptr;
    std::vector<Object*> m_Objects;
};

// One row of a frame table: the count, then the first particle's values.
struct FrameRow
{
    int frame;
    uint64_t count;
    float y;
    float z;
    uint8_t grey;
    uint32_t seed;
};

// Frame n simulates one step of 1/64 s. 16 per second is a quarter particle a step: one particle ends
// steps 4, 8, 12, ..., at the emitter (the fraction is 0 again, so it is not aged). It lives 4 steps,
// lifetime 0 after the fourth is still alive, and dies in the fifth. Gravity (0, -10, 0) x 0.5 adds
// -5/64 to the y velocity each step, so m steps after its birth y = 2 - 5 m (m + 1) / 2 / 4096 and
// z = 3 + 2 m / 64. The colours and seeds are the generator's outputs for seed 7: 1547616050 (byte 125,
// grey 125 x 255 >> 8 = 124) and seed 240545680; then 1817771249 (byte 177, grey 176), 3299505964.
TEST_F(ParticleSystemTest, SeededSystemFrameByFrame)
{
    TestPhysics physics;
    SetIPhysics(&physics);
    GameObject* go = NewGameObject(Vector3f(1, 2, 3));
    ParticleSystem* system = NewSystem(go);
    system->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    ASSERT_TRUE(system->GetState().playing);
    ASSERT_TRUE(system->IsListed());

    const FrameRow rows[] = {
        {1, 0, 0, 0, 0, 0},
        {3, 0, 0, 0, 0, 0},
        {4, 1, 2.0f, 3.0f, 124, 240545680u},
        {5, 1, 2.0f - 5.0f / 4096, 3.03125f, 124, 240545680u},
        {6, 1, 2.0f - 15.0f / 4096, 3.0625f, 124, 240545680u},
        {7, 1, 2.0f - 30.0f / 4096, 3.09375f, 124, 240545680u},
        {8, 2, 2.0f - 50.0f / 4096, 3.125f, 124, 240545680u},
        // The first particle dies and the second (born in frame 8) takes slot 0.
        {9, 1, 2.0f - 5.0f / 4096, 3.03125f, 176, 3299505964u},
        {12, 2, 2.0f - 50.0f / 4096, 3.125f, 176, 3299505964u},
    };
    int frame = 0;
    for (const FrameRow& row : rows)
    {
        while (frame < row.frame)
        {
            Frame();
            ++frame;
        }
        SCOPED_TRACE(row.frame);
        const ParticleBuffer& particles = system->GetParticles();
        ASSERT_EQ(particles.GetCount(), row.count);
        if (row.count == 0)
            continue;
        EXPECT_EQ(particles.position[0].x, 1.0f);
        EXPECT_EQ(particles.position[0].y, row.y);
        EXPECT_EQ(particles.position[0].z, row.z);
        EXPECT_EQ(particles.color[0], ColorRGBA32(row.grey, row.grey, row.grey, 255));
        EXPECT_EQ(particles.randomSeed[0], row.seed);
        EXPECT_EQ(particles.startLifetime[0], 0.0625f);
    }
    // After frame 12 slot 1 holds the particle born then, at the emitter.
    EXPECT_EQ(system->GetParticles().position[1].z, 3.0f);
    EXPECT_FLOAT_EQ(system->GetState().timeInCycle, 12.0f / 64.0f);
}

// A one-shot cycle of 0.1 s (the shortest allowed) ends in step 7: the particle of step 4 is the only
// one. The system leaves the update list in the frame its last particle dies (frame 9).
TEST_F(ParticleSystemTest, NonLoopingSystemFinishesAndLeavesTheList)
{
    GameObject* go = NewGameObject(Vector3f(0, 0, 0));
    ParticleSystem* system = NewSystem(go);
    system->GetSettings().looping = false;
    system->GetSettings().lengthInSec = 0.01f;
    system->CheckConsistency();
    EXPECT_EQ(system->GetSettings().lengthInSec, 0.1f);
    system->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    const uint64_t counts[] = {0, 0, 0, 1, 1, 1, 1, 1, 0};
    for (int frame = 0; frame < 9; ++frame)
    {
        Frame();
        SCOPED_TRACE(frame + 1);
        EXPECT_EQ(system->GetParticles().GetCount(), counts[frame]);
        EXPECT_EQ(system->GetState().stopEmitting, frame + 1 >= 7);
        EXPECT_EQ(system->IsListed(), frame + 1 < 9);
    }
    EXPECT_FALSE(system->GetState().playing);
    EXPECT_TRUE(system->GetState().restartOnPlay);
}

// 0.05 s of frame time is two steps of 0.025 s; a frame below 1e-4 s simulates nothing.
TEST_F(ParticleSystemTest, FrameTimeIsCutIntoSteps)
{
    EXPECT_FLOAT_EQ(ParticleSystem::GetStepSize(false, 0.05f), 0.025f);
    EXPECT_FLOAT_EQ(ParticleSystem::GetStepSize(false, 0.03f), 0.03f);
    EXPECT_FLOAT_EQ(ParticleSystem::GetStepSize(false, 0.1f), 0.025f);
    EXPECT_FLOAT_EQ(ParticleSystem::GetStepSize(true, 0.1f), kFrame);

    GameObject* go = NewGameObject(Vector3f(0, 0, 0));
    ParticleSystem* system = NewSystem(go);
    system->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    Frame(0.5e-4f);
    EXPECT_EQ(system->GetState().timeInCycle, 0.0f);
    EXPECT_EQ(system->GetState().accumulatedTime, 0.0f);
    Frame(0.05f);
    EXPECT_EQ(system->GetState().timeInCycle, 0.05f);
    EXPECT_EQ(system->GetState().accumulatedTime, 0.0f);
    // A speed of 0 makes the scaled time 0: nothing moves, not even the bounds.
    system->GetSettings().speed = 0.0f;
    Frame(0.05f);
    EXPECT_EQ(system->GetState().timeInCycle, 0.05f);
}

// A start delay of 1 s with frames of 0.4 s: two frames only wait, the third has 0.2 s to simulate (in
// steps of 0.4 / 14 s; what is short of a whole step stays accumulated).
TEST_F(ParticleSystemTest, StartDelayIsConsumedFirst)
{
    GameObject* go = NewGameObject(Vector3f(0, 0, 0));
    ParticleSystem* system = NewSystem(go);
    system->GetSettings().startDelay = 1.0f;
    system->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    Frame(0.4f);
    Frame(0.4f);
    EXPECT_EQ(system->GetState().timeInCycle, 0.0f);
    Frame(0.4f);
    EXPECT_EQ(system->GetState().delayRemaining, 0.0f);
    EXPECT_GT(system->GetState().timeInCycle, 0.17f);
    EXPECT_NEAR(system->GetState().timeInCycle + system->GetState().accumulatedTime, 0.2f, 1e-5f);
}

// A deactivated GameObject's system is cleared at once and leaves the list; the next Play restarts.
TEST_F(ParticleSystemTest, DeactivationClearsAndUnlists)
{
    GameObject* go = NewGameObject(Vector3f(0, 0, 0));
    ParticleSystem* system = NewSystem(go);
    system->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    for (int i = 0; i < 5; ++i)
        Frame();
    ASSERT_EQ(system->GetParticles().GetCount(), 1u);
    system->Deactivate(kNormalDeactivate);
    EXPECT_EQ(system->GetParticles().GetCount(), 0u);
    EXPECT_FALSE(system->IsListed());
    system->Play();
    EXPECT_TRUE(system->IsListed());
    EXPECT_EQ(system->GetState().timeInCycle, 0.0f);
}

// Deactivating the first of two listed systems' GameObjects moves the second into its slot, which still runs.
TEST_F(ParticleSystemTest, DeactivatedSystemLeavesItsSlotToTheLast)
{
    GameObject* first = NewGameObject(Vector3f(0, 0, 0));
    GameObject* second = NewGameObject(Vector3f(0, 0, 0));
    ParticleSystem* a = NewSystem(first);
    ParticleSystem* b = NewSystem(second);
    a->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    b->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    ASSERT_EQ(ParticleSystem::GetListedCount(), 2);
    first->Deactivate(kNormalDeactivate);
    Frame();
    EXPECT_FALSE(a->IsListed());
    EXPECT_EQ(ParticleSystem::GetListedCount(), 1);
    EXPECT_FLOAT_EQ(b->GetState().timeInCycle, kFrame);
}

// Settings and module values out of range are brought back after a read.
TEST_F(ParticleSystemTest, ConsistencyClampsSettingsAndModules)
{
    auto* system = Create<ParticleSystem>(ParticleSystem::kClassID);
    m_Objects.push_back(system);
    system->GetSettings().lengthInSec = 0.0f;
    system->GetSettings().speed = -1.0f;
    system->GetSettings().startDelay = -2.0f;
    system->initialModule.startLifetime.scalar = 0.01f;
    system->initialModule.startSize.scalar = -1.0f;
    system->initialModule.maxNumParticles = -3;
    system->emissionModule.rate.scalar = -4.0f;
    system->emissionModule.m_BurstCount = 2;
    system->emissionModule.burstTimes[0] = -1.0f;
    system->emissionModule.burstTimes[2] = -1.0f;
    system->CheckConsistency();
    EXPECT_EQ(system->GetSettings().lengthInSec, 0.1f);
    EXPECT_EQ(system->GetSettings().speed, 0.0f);
    EXPECT_EQ(system->GetSettings().startDelay, 0.0f);
    EXPECT_EQ(system->initialModule.startLifetime.scalar, 0.05f);
    EXPECT_EQ(system->initialModule.startLifetime.Evaluate(0.5f), 0.05f);
    EXPECT_EQ(system->initialModule.startSize.scalar, 0.0f);
    EXPECT_EQ(system->initialModule.maxNumParticles, 0);
    EXPECT_EQ(system->emissionModule.rate.scalar, 0.0f);
    EXPECT_EQ(system->emissionModule.burstTimes[0], 0.0f);
    EXPECT_EQ(system->emissionModule.burstTimes[2], -1.0f); // beyond the bursts in use
    system->initialModule.startLifetime.scalar = 1e6f;
    system->CheckConsistency();
    EXPECT_EQ(system->initialModule.startLifetime.scalar, 100000.0f);
}

// The limit keeps the system at its particle count; a limit of 0 keeps it empty.
TEST_F(ParticleSystemTest, ParticleLimit)
{
    GameObject* go = NewGameObject(Vector3f(0, 0, 0));
    ParticleSystem* system = NewSystem(go);
    system->initialModule.startLifetime.scalar = 10.0f;
    system->emissionModule.rate.scalar = 64.0f; // one a step
    system->initialModule.maxNumParticles = 3;
    system->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    for (int i = 0; i < 6; ++i)
        Frame();
    EXPECT_EQ(system->GetParticles().GetCount(), 3u);
    system->initialModule.maxNumParticles = 0;
    Frame();
    EXPECT_EQ(system->GetParticles().GetCount(), 0u);
}

// Gravity in local simulation turns into the emitter's frame: rotated 90 degrees about z, (0, -10, 0)
// becomes (-10, 0, 0).
TEST_F(ParticleSystemTest, GravityInTheEmittersFrame)
{
    TestPhysics physics;
    SetIPhysics(&physics);
    GameObject* go = NewGameObject(Vector3f(0, 0, 0));
    go->GetTransform().SetRotation(Quaternionf(0, 0, 0.70710678f, 0.70710678f));
    ParticleSystem* system = NewSystem(go);
    system->GetSettings().moveWithTransform = true;
    system->initialModule.gravityModifier = 1.0f;
    system->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    const Vector3f g = system->initialModule.GetGravity(system->GetSettings(), system->GetState());
    EXPECT_NEAR(g.x, -10.0f, 1e-5f);
    EXPECT_NEAR(g.y, 0.0f, 1e-5f);
    EXPECT_NEAR(g.z, 0.0f, 1e-5f);
    SetIPhysics(nullptr);
    EXPECT_EQ(SqrMagnitude(system->initialModule.GetGravity(system->GetSettings(), system->GetState())), 0.0f);
}

// Restarting a seeded system gives the same start values and seeds again.
TEST_F(ParticleSystemTest, RestartRepeatsTheSequence)
{
    GameObject* go = NewGameObject(Vector3f(0, 0, 0));
    ParticleSystem* system = NewSystem(go);
    system->emissionModule.rate.scalar = 64.0f;
    system->initialModule.startLifetime.scalar = 10.0f;
    system->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    system->Simulate(3 * kFrame, true);
    ASSERT_EQ(system->GetParticles().GetCount(), 3u);
    std::vector<uint32_t> first(system->GetParticles().randomSeed.begin(), system->GetParticles().randomSeed.end());
    system->Simulate(3 * kFrame, true);
    std::vector<uint32_t> second(system->GetParticles().randomSeed.begin(), system->GetParticles().randomSeed.end());
    EXPECT_EQ(first, second);
    EXPECT_EQ(first[0], 240545680u);
    EXPECT_FALSE(system->GetState().playing);
    EXPECT_FALSE(system->IsListed());
}

// A procedural system (local simulation, constant lifetime) simulated to a time is rebuilt from emission
// records in closed form; a twin marked as not supporting that steps the same time. Both give the same
// particles, seeds and positions.
TEST_F(ParticleSystemTest, ReplayedEmissionsMatchStepping)
{
    ParticleSystem* systems[2];
    for (ParticleSystem*& system : systems)
    {
        system = NewSystem(NewGameObject(Vector3f(0, 0, 0)));
        system->GetSettings().moveWithTransform = true;
        system->initialModule.startLifetime.scalar = 0.25f;
        system->initialModule.gravityModifier = 0.0f;
        system->CheckConsistency();
        system->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    }
    systems[1]->GetState().supportsProcedural = false;
    ASSERT_TRUE(systems[0]->IsProcedural());
    ASSERT_FALSE(systems[1]->IsProcedural());
    for (ParticleSystem* system : systems)
        system->Simulate(0.5f, true);
    // 0.25 s (one lifetime) is simulated from cycle time 0.25: one particle every fourth step.
    const ParticleBuffer& replayed = systems[0]->GetParticles();
    const ParticleBuffer& stepped = systems[1]->GetParticles();
    ASSERT_EQ(replayed.GetCount(), 4u);
    ASSERT_EQ(stepped.GetCount(), 4u);
    EXPECT_EQ(systems[0]->GetState().emissionRecords.size(), 4u);
    EXPECT_TRUE(systems[1]->GetState().emissionRecords.empty());
    for (uint64_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(replayed.randomSeed[i], stepped.randomSeed[i]);
        EXPECT_EQ(replayed.color[i], stepped.color[i]);
        EXPECT_NEAR(replayed.position[i].z, stepped.position[i].z, 1e-5f);
        EXPECT_NEAR(replayed.lifetime[i], stepped.lifetime[i], 1e-5f);
    }
    // The oldest was born 12 steps before the end: 2 x 12 / 64 along z.
    EXPECT_NEAR(stepped.position[0].z, 0.375f, 1e-3f);
    EXPECT_EQ(systems[0]->GetState().timeInCycle, 0.5f);
}

// An invisible procedural system is cleared and unlisted; seen again (no game time passed) it is rebuilt
// at its cycle time 0.125 s: 0.1 s (one lifetime) simulated from 0.025 s in steps of 1/64 s, the
// fraction carried in from the 0.025 s before, so particles start at 0.05625 s and 0.11875 s.
TEST_F(ParticleSystemTest, CulledSystemIsRebuiltWhenSeenAgain)
{
    ParticleSystem* system = NewSystem(NewGameObject(Vector3f(0, 0, 0)));
    system->GetSettings().moveWithTransform = true;
    system->initialModule.startLifetime.scalar = 0.1f;
    system->CheckConsistency();
    system->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    for (int i = 0; i < 8; ++i)
        Frame();
    ASSERT_EQ(system->GetParticles().GetCount(), 2u);
    system->RendererBecameInvisible();
    EXPECT_TRUE(system->GetState().culled);
    EXPECT_FALSE(system->IsListed());
    EXPECT_EQ(system->GetParticles().GetCount(), 0u);
    EXPECT_TRUE(system->GetState().playing);

    system->RendererBecameVisible();
    EXPECT_FALSE(system->GetState().culled);
    EXPECT_TRUE(system->IsListed());
    EXPECT_TRUE(system->GetState().playing);
    ASSERT_EQ(system->GetParticles().GetCount(), 2u);
    EXPECT_NEAR(system->GetState().timeInCycle, 0.11875f, 1e-5f);
    EXPECT_NEAR(system->GetParticles().lifetime[0], 0.1f - 0.0625f, 1e-4f);
    // It runs on from there.
    Frame();
    EXPECT_NEAR(system->GetState().timeInCycle, 0.11875f + kFrame, 1e-5f);
}

// The matrix into simulation space: none when module and system agree, else one of the two frames.
TEST_F(ParticleSystemTest, SpaceConversionAndWorldValues)
{
    GameObject* go = NewGameObject(Vector3f(1, 2, 3));
    go->GetTransform().SetRotation(Quaternionf(0, 0, 0.70710678f, 0.70710678f));
    ParticleSystem* system = NewSystem(go);
    system->GetSettings().moveWithTransform = true;
    system->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    const ParticleSystemRuntimeState& state = system->GetState();
    Matrix4x4f to, from;
    EXPECT_FALSE(CalculateSpaceConversionMatrix(true, true, state, to));
    EXPECT_TRUE(to.IsIdentity());
    EXPECT_TRUE(CalculateSpaceConversionMatrices(true, false, state, to, from));
    EXPECT_EQ(to.GetPosition(), Vector3f(1, 2, 3));
    const Vector3f back = from.MultiplyPoint3(Vector3f(1, 2, 3));
    EXPECT_NEAR(SqrMagnitude(back), 0.0f, 1e-10f);
    EXPECT_TRUE(CalculateSpaceConversionMatrix(false, true, state, to));
    EXPECT_NEAR(to.MultiplyVector3(Vector3f(0, 1, 0)).x, 1.0f, 1e-6f);

    ParticleBuffer buffer;
    buffer.SetCount(1);
    buffer.position[0] = Vector3f(1, 0, 0);
    buffer.velocity[0] = Vector3f(1, 0, 0);
    buffer.animatedVelocity[0] = Vector3f(0, 1, 0);
    Vector3f position, velocity;
    GetParticleWorldPositionAndVelocity(system->GetSettings(), state, buffer, 0, position, velocity);
    EXPECT_NEAR(position.x, 1.0f, 1e-6f);
    EXPECT_NEAR(position.y, 3.0f, 1e-6f);
    EXPECT_NEAR(position.z, 3.0f, 1e-6f);
    EXPECT_NEAR(velocity.x, -1.0f, 1e-6f);
    EXPECT_NEAR(velocity.y, 1.0f, 1e-6f);
    system->GetSettings().moveWithTransform = false;
    GetParticleWorldPositionAndVelocity(system->GetSettings(), state, buffer, 0, position, velocity);
    EXPECT_EQ(position, Vector3f(1, 0, 0));
    EXPECT_EQ(velocity, Vector3f(1, 1, 0));
}

// Render data: the start colours and sizes of the range; frames 0 without texture-sheet animation.
TEST_F(ParticleSystemTest, RenderDataCopiesTheRange)
{
    auto* system = Create<ParticleSystem>(ParticleSystem::kClassID);
    m_Objects.push_back(system);
    ParticleBuffer buffer;
    buffer.SetCount(3);
    for (uint64_t i = 0; i < 3; ++i)
    {
        buffer.color[i] = ColorRGBA32(uint8_t(i), 0, 0, 255);
        buffer.size[i] = float(i) + 0.5f;
    }
    ColorRGBA32 colors[3] = {};
    float sizes[3] = {-1, -1, -1};
    ParticleRenderData out;
    out.colors = colors;
    out.sizes = sizes;
    out.EnsureFrames(3)[1] = 7.0f;
    system->EvaluateRenderData(buffer, out, 1, 3);
    EXPECT_EQ(sizes[0], -1.0f);
    EXPECT_EQ(sizes[2], 2.5f);
    EXPECT_EQ(colors[1], ColorRGBA32(1, 0, 0, 255));
    EXPECT_EQ(out.frames[1], 0.0f);
    int x = 0, y = 0;
    system->GetNumTiles(x, y);
    EXPECT_EQ(x * 10 + y, 11);
}

// Play on a playing system restarts its cycle and keeps its particles; on a playing sub-emitter it does
// nothing.
TEST_F(ParticleSystemTest, PlayRestartsTheCycleOfAPlayingSystem)
{
    ParticleSystem* system = NewSystem(NewGameObject(Vector3f(0, 0, 0)));
    system->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    for (int i = 0; i < 5; ++i)
        Frame();
    ASSERT_EQ(system->GetParticles().GetCount(), 1u);
    system->Play();
    EXPECT_EQ(system->GetState().timeInCycle, 0.0f);
    EXPECT_EQ(system->GetParticles().GetCount(), 1u);

    for (int i = 0; i < 2; ++i)
        Frame();
    system->GetState().isSubEmitter = true;
    system->Play();
    EXPECT_EQ(system->GetState().timeInCycle, 2 * kFrame);
}

// Simulating to a time whose start the floats cannot step from is refused with an error, and the system
// is cleared.
TEST_F(ParticleSystemTest, PrewarmPrecisionFailureIsReported)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is likely a too large value.");
    ParticleSystem* system = NewSystem(NewGameObject(Vector3f(0, 0, 0)));
    system->GetSettings().prewarm = true;
    system->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    for (int i = 0; i < 5; ++i)
        Frame();
    LogCapture log;
    system->Simulate(1e9f, true);
    const std::vector<CapturedLine> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, LogCapture::FormatEntry("Precision issue while prewarming particle system - 'Duration' "
                                                     "or 'Start Lifetime' is likely a too large value."));
    EXPECT_EQ(system->GetParticles().GetCount(), 0u);
    EXPECT_TRUE(system->GetState().stopEmitting);
    EXPECT_FALSE(system->IsListed());
}

struct EmissionCase
{
    const char* what;
    int type;
    float t0, t1;
    uint8_t bursts;
    float times[4];
    float fractionBefore;
    uint32_t total, continuous;
    float fractionAfter;
    float invCount;
};

// Intervals of a 2-second cycle at 16 particles a second (0.25 a step of 1/64 s), bursts of 30.
TEST(CalculateEmissionCount, IntervalsAndBursts)
{
    const EmissionCase cases[] = {
        {"a quarter carried", 0, 0.015625f, 0.03125f, 0, {}, 0.5f, 0, 0, 0.75f, 4.0f},
        {"the fourth quarter emits", 0, 0.015625f, 0.03125f, 0, {}, 0.75f, 1, 1, 0.0f, 4.0f},
        {"wrapped: both parts at their ends' rates", 0, 1.984375f, 0.015625f, 0, {}, 0.0f, 0, 0, 0.5f, 2.0f},
        {"burst at 0 in the first step", 0, 0.0f, 0.015625f, 1, {0.0f}, 0.0f, 30, 0, 0.25f, 4.0f},
        {"burst at 0 in the wrapping step", 0, 1.984375f, 0.015625f, 1, {0.0f}, 0.0f, 30, 0, 0.5f, 2.0f},
        {"burst at 2.0 not in the step ending at 2.0", 0, 1.984375f, 2.0f, 1, {2.0f}, 0.0f, 0, 0, 0.25f, 4.0f},
        {"burst at 2.0 in the step that wraps", 0, 2.0f, 0.015625f, 1, {2.0f}, 0.0f, 30, 0, 0.25f, 4.0f},
        {"two bursts at one time", 0, 0.5f, 0.515625f, 2, {0.5f, 0.5f}, 0.0f, 60, 0, 0.25f, 4.0f},
        {"bursts beyond the count ignored", 0, 0.5f, 0.515625f, 1, {0.9f, 0.5f}, 0.0f, 0, 0, 0.25f, 4.0f},
        {"a stored count above 4 uses the four slots",
         0,
         0.5f,
         0.515625f,
         9,
         {0.5f, 0.5f, 0.5f, 0.5f},
         0.0f,
         120,
         0,
         0.25f,
         4.0f},
        {"bursts and the rate together", 0, 0.5f, 0.515625f, 1, {0.5f}, 0.75f, 31, 1, 0.0f, 4.0f},
        {"by distance at rest: no bursts either", 1, 0.5f, 0.515625f, 1, {0.5f}, 0.5f, 0, 0, 0.5f, 1.0f},
    };
    for (const EmissionCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        EmissionModule module;
        module.m_Type = c.type;
        module.rate.scalar = 16.0f;
        module.m_BurstCount = c.bursts;
        for (int i = 0; i < 4; ++i)
            module.burstTimes[i] = c.times[i];
        EmissionAccumulator accumulator;
        accumulator.fraction = c.fractionBefore;
        uint32_t total = 99, continuous = 99;
        CalculateEmissionCount(accumulator, total, continuous, module, Vector3f(0, 0, 0), c.t0, c.t1, kFrame, 2.0f);
        EXPECT_EQ(total, c.total);
        EXPECT_EQ(continuous, c.continuous);
        EXPECT_EQ(accumulator.fraction, c.fractionAfter);
        EXPECT_EQ(accumulator.invCount, c.invCount);
    }
}

// A rate curve below zero emits nothing and leaves the fraction; moving by distance counts |V| x rate x dt.
TEST(CalculateEmissionCount, NegativeRateAndDistance)
{
    EmissionModule module;
    module.rate.minMaxState = MinMaxCurve::kCurve;
    SetKeys(module.rate.maxCurve, {Keyframe(0.0f, -1.0f), Keyframe(1.0f, -1.0f)});
    module.rate.RebuildFastForms();
    EmissionAccumulator accumulator;
    accumulator.fraction = 0.5f;
    uint32_t total = 9, continuous = 9;
    CalculateEmissionCount(accumulator, total, continuous, module, Vector3f(0, 0, 0), 0.0f, 0.5f, 0.5f, 1.0f);
    EXPECT_EQ(total, 0u);
    EXPECT_EQ(accumulator.fraction, 0.5f);

    EmissionModule distance;
    distance.m_Type = 1;
    distance.rate.scalar = 4.0f;
    CalculateEmissionCount(accumulator, total, continuous, distance, Vector3f(3, 4, 0), 0.0f, 0.5f, 0.125f, 1.0f);
    EXPECT_EQ(total, 3u); // 5 x 4 x 0.125 = 2.5, plus 0.5 carried
    EXPECT_EQ(continuous, 3u);
    EXPECT_EQ(accumulator.fraction, 0.0f);
    EXPECT_EQ(accumulator.invCount, 0.4f);
}

// A curve wrapped over a zero-length key range gives the keys' value, through the fast form and through
// the keyed curve; a gradient whose keys share one time gives their colour.
TEST(ZeroLengthRange, CurveAndGradientGiveTheRangesValue)
{
    MinMaxCurve curve;
    curve.minMaxState = MinMaxCurve::kCurve;
    curve.scalar = 2.0f;
    SetKeys(curve.maxCurve, {Keyframe(0.5f, 3.0f), Keyframe(0.5f, 3.0f)});
    curve.maxCurve.SetPreInfinity(kInternalWrapModeRepeat);
    curve.maxCurve.SetPostInfinity(kInternalWrapModePingPong);
    curve.RebuildFastForms();
    for (float t : {0.0f, 0.5f, 1.0f})
    {
        EXPECT_EQ(curve.Evaluate(t), 6.0f) << t;
        EXPECT_EQ(curve.maxCurve.Evaluate(t), 3.0f) << t;
    }
    curve.fastPathValid = false;
    EXPECT_EQ(curve.Evaluate(0.9f), 6.0f);

    GradientNEW gradient;
    gradient.m_Keys[0] = gradient.m_Keys[1] = ColorRGBA32(10, 20, 30, 40);
    gradient.m_ColorTimes[0] = gradient.m_ColorTimes[1] = 32768;
    gradient.m_AlphaTimes[0] = gradient.m_AlphaTimes[1] = 32768;
    for (float t : {0.0f, 0.5f, 1.0f})
        EXPECT_EQ(gradient.Evaluate16(t), ColorRGBA32(10, 20, 30, 40)) << t;
}

class StoredParticleSystemTest : public ParticleSystemTest
{
protected:
    void SetUp() override
    {
        ParticleSystemTest::SetUp();
        m_Files = std::make_unique<SerializedFileRoundTrip>("vorna-particles");
    }
    void TearDown() override
    {
        // A read-back system names the written one's game object without being one of its components: it is
        // deactivated and leaves that link before the objects go.
        for (ParticleSystem* read : m_ReadBack)
        {
            read->Deactivate(kWillDestroySingleComponentDeactivate);
            read->SetGameObjectInternal(nullptr);
        }
        m_Files.reset();
        ParticleSystemTest::TearDown();
    }
    ParticleSystem* ThroughFile(ParticleSystem& source)
    {
        Object* object = m_Files->ThroughFile(source, ParticleSystem::kClassID, 600000, "level0");
        if (object != nullptr)
        {
            m_Objects.push_back(object);
            m_ReadBack.push_back(static_cast<ParticleSystem*>(object));
        }
        return static_cast<ParticleSystem*>(object);
    }

    std::unique_ptr<SerializedFileRoundTrip> m_Files;
    std::vector<ParticleSystem*> m_ReadBack;
};

// Every stored field reads back; the read system, on the same GameObject's reference, simulates frame by
// frame exactly like the one written.
TEST_F(StoredParticleSystemTest, WrittenAndReadBackSimulatesTheSame)
{
    GameObject* go = NewGameObject(Vector3f(1, 2, 3));
    ParticleSystem* source = NewSystem(go);
    source->initialModule.startSize.minMaxState = MinMaxCurve::kRandomBetweenCurves;
    SetKeys(source->initialModule.startSize.maxCurve, {Keyframe(0.0f, 1.0f), Keyframe(1.0f, 3.0f)});
    SetKeys(source->initialModule.startSize.minCurve, {Keyframe(0.0f, 0.5f)});
    source->emissionModule.m_BurstCount = 2;
    source->emissionModule.burstTimes[0] = 0.125f;
    source->emissionModule.burstCounts[0] = 3;
    source->emissionModule.burstTimes[3] = 0.75f;
    source->emissionModule.burstCounts[3] = 7;
    source->initialModule.enabled = false;
    source->CheckConsistency();

    ParticleSystem* read = ThroughFile(*source);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetGameObjectPtr(), go);
    EXPECT_TRUE(read->initialModule.enabled);
    EXPECT_EQ(read->GetSettings().randomSeed, 7u);
    EXPECT_FALSE(read->GetSettings().moveWithTransform);
    EXPECT_EQ(read->initialModule.startLifetime.scalar, 0.0625f);
    EXPECT_EQ(read->initialModule.gravityModifier, 0.5f);
    EXPECT_EQ(read->initialModule.startColor.minMaxState, MinMaxGradient::kRandomBetweenColors);
    EXPECT_EQ(read->initialModule.startColor.minColor, ColorRGBA32(0, 0, 0, 255));
    EXPECT_EQ(read->initialModule.startSize.minMaxState, MinMaxCurve::kRandomBetweenCurves);
    ASSERT_EQ(read->initialModule.startSize.maxCurve.GetKeyCount(), 2);
    EXPECT_EQ(read->initialModule.startSize.maxCurve.GetKey(1).value, 3.0f);
    EXPECT_EQ(read->initialModule.startSize.Evaluate(1.0f, 1.0f), 3.0f);
    EXPECT_EQ(read->emissionModule.rate.scalar, 16.0f);
    EXPECT_EQ(read->emissionModule.m_BurstCount, 2);
    EXPECT_EQ(read->emissionModule.burstCounts[3], 7);
    EXPECT_EQ(read->emissionModule.burstTimes[3], 0.75f);
    EXPECT_TRUE(read->GetState().proceduralInvalidated);
    EXPECT_FALSE(read->GetState().supportsProcedural); // world simulation

    source->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    read->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    for (int frame = 1; frame <= 20; ++frame)
    {
        Frame();
        SCOPED_TRACE(frame);
        const ParticleBuffer& a = source->GetParticles();
        const ParticleBuffer& b = read->GetParticles();
        ASSERT_EQ(a.GetCount(), b.GetCount());
        for (uint64_t i = 0; i < a.GetCount(); ++i)
        {
            EXPECT_EQ(a.position[i], b.position[i]);
            EXPECT_EQ(a.color[i], b.color[i]);
            EXPECT_EQ(a.size[i], b.size[i]);
            EXPECT_EQ(a.randomSeed[i], b.randomSeed[i]);
        }
    }
    // The burst of 3 at 0.125 s fires in step 9, whose interval starts there.
    EXPECT_GT(source->GetParticles().GetCount(), 1u);
}

// The type tree names the stored fields in order under "Base".
TEST_F(StoredParticleSystemTest, TypeTreeListsTheStoredFields)
{
    auto* system = Create<ParticleSystem>(ParticleSystem::kClassID);
    m_Objects.push_back(system);
    TypeTree root;
    GenerateTypeTree(*system, root);
    EXPECT_EQ(root.m_Name, "Base");
    EXPECT_EQ(root.m_Type, "ParticleSystem");
    std::vector<std::string> names;
    for (const TypeTree& child : root.m_Children)
        names.push_back(child.m_Name);
    const std::vector<std::string> expected = {"m_GameObject",      "lengthInSec",   "startDelay",    "speed",
                                               "randomSeed",        "looping",       "prewarm",       "playOnAwake",
                                               "moveWithTransform", "InitialModule", "ShapeModule",
                                               "EmissionModule",    "SizeModule",    "RotationModule",
                                               "ColorModule",       "UVModule",      "VelocityModule", "ForceModule",
                                               "ExternalForcesModule", "ClampVelocityModule",
                                               "SizeBySpeedModule", "RotationBySpeedModule",
                                               "ColorBySpeedModule", "CollisionModule", "SubModule"};
    EXPECT_EQ(names, expected);
    const TypeTree* rate = TypeTree::FindChildByPath(root, "EmissionModule.rate");
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->m_Type, "MinMaxCurve");
    std::vector<std::string> rateFields;
    for (const TypeTree& child : rate->m_Children)
        rateFields.push_back(child.m_Type + " " + child.m_Name);
    EXPECT_EQ(rateFields, (std::vector<std::string>{"float scalar", "AnimationCurve maxCurve",
                                                    "AnimationCurve minCurve", "SInt16 minMaxState"}));
    const TypeTree* color = TypeTree::FindChildByPath(root, "InitialModule.startColor.maxGradient");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->m_Type, "GradientNEW");
}

// Damaged stored bytes: a key count that cannot fit is refused with the reader's error, NaN settings come
// back inside their ranges, and a stream cut anywhere reads without passing its end.
class DamagedParticleSystemTest : public ParticleSystemTest
{
protected:
    // A system without a GameObject whose fields hold values found nowhere else in its bytes.
    ParticleSystem* Marked()
    {
        auto* system = Create<ParticleSystem>(ParticleSystem::kClassID);
        m_Objects.push_back(system);
        system->GetSettings().lengthInSec = 3.0625f;
        system->GetSettings().startDelay = 0.4375f;
        system->GetSettings().speed = 1.8125f;
        system->initialModule.startLifetime.scalar = 0.171875f;
        system->initialModule.startSize.scalar = 0.6171875f;
        SetKeys(system->initialModule.startSize.maxCurve, {Keyframe(0.1875f, 2.5625f), Keyframe(0.8125f, 3.3125f)});
        system->initialModule.gravityModifier = 0.75f;
        system->initialModule.maxNumParticles = 77;
        system->emissionModule.rate.scalar = 13.5625f;
        system->emissionModule.m_BurstCount = 1;
        system->emissionModule.burstTimes[0] = 0.296875f;
        system->CheckConsistency();
        return system;
    }
    // The offset of the first of these floats, stored one after the other; fails the test when absent.
    static size_t Find(const std::vector<uint8_t>& bytes, std::initializer_list<float> values)
    {
        std::vector<uint8_t> pattern;
        for (float v : values)
        {
            uint8_t raw[4];
            std::memcpy(raw, &v, 4);
            pattern.insert(pattern.end(), raw, raw + 4);
        }
        const auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
        EXPECT_NE(at, bytes.end());
        return at == bytes.end() ? 0 : size_t(at - bytes.begin());
    }
    template <class T>
    static void Patch(std::vector<uint8_t>& bytes, size_t at, T value)
    {
        ASSERT_LE(at + sizeof(T), bytes.size());
        std::memcpy(bytes.data() + at, &value, sizeof(T));
    }
    ParticleSystem* Read(const std::vector<uint8_t>& bytes)
    {
        auto* system = Create<ParticleSystem>(ParticleSystem::kClassID);
        m_Objects.push_back(system);
        ReadObjectBytes(*system, bytes);
        return system;
    }
    static void ExpectOnlyCorruptionErrors(const LogCapture& log)
    {
        const auto lines = log.Lines();
        EXPECT_FALSE(lines.empty());
        for (const CapturedLine& line : lines)
        {
            EXPECT_EQ(line.level, kConsoleLevelError);
            EXPECT_NE(line.text.find("The file 'MemoryStream' is corrupted! Remove it and launch vorna again!"),
                      std::string::npos)
                << line.text;
        }
    }
};

TEST_F(DamagedParticleSystemTest, AKeyCountPastTheEndIsRefused)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("The file 'MemoryStream' is corrupted! Remove it and launch vorna again!", 8);
    const std::vector<uint8_t> written = WriteObjectBytes(*Marked());
    const size_t keysAt = Find(written, {0.1875f, 2.5625f});
    ASSERT_GE(keysAt, 4u);
    int32_t storedCount = 0;
    std::memcpy(&storedCount, written.data() + keysAt - 4, 4);
    ASSERT_EQ(storedCount, 2);
    for (int32_t count : {-1, INT32_MIN, 1 << 24, INT32_MAX})
    {
        SCOPED_TRACE(count);
        std::vector<uint8_t> bytes = written;
        Patch(bytes, keysAt - 4, count);
        LogCapture log;
        ParticleSystem* read = Read(bytes);
        ExpectOnlyCorruptionErrors(log);
        // What came before the count is intact.
        EXPECT_EQ(read->GetSettings().lengthInSec, 3.0625f);
        EXPECT_EQ(read->GetSettings().speed, 1.8125f);
        EXPECT_EQ(read->initialModule.startLifetime.scalar, 0.171875f);
        EXPECT_EQ(read->initialModule.startSize.scalar, 0.6171875f);
        // The refused curve has no keys; what follows is read from the bytes after the count and checked
        // like any loaded value.
        EXPECT_EQ(read->initialModule.startSize.maxCurve.GetKeyCount(), 0);
        EXPECT_GE(read->initialModule.maxNumParticles, 0);
        EXPECT_GE(read->emissionModule.rate.scalar, 0.0f);
        EXPECT_LE(read->emissionModule.GetBurstCount(), 4);
        for (int i = 0; i < read->emissionModule.GetBurstCount(); ++i)
            EXPECT_GE(read->emissionModule.burstTimes[i], 0.0f) << i;
    }
}

// A NaN setting reads as its range's lower end, as a negative one does.
TEST_F(DamagedParticleSystemTest, NaNSettingsComeBackInsideTheirRanges)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<uint8_t> written = WriteObjectBytes(*Marked());
    struct Case
    {
        float marker;
        float damaged;
        float expected;
        float (*field)(ParticleSystem&);
    };
    const Case cases[] = {
        {3.0625f, nan, 0.1f, [](ParticleSystem& p) { return p.GetSettings().lengthInSec; }},
        {3.0625f, 0.0f, 0.1f, [](ParticleSystem& p) { return p.GetSettings().lengthInSec; }},
        {3.0625f, 1e9f, 100000.0f, [](ParticleSystem& p) { return p.GetSettings().lengthInSec; }},
        {0.4375f, nan, 0.0f, [](ParticleSystem& p) { return p.GetSettings().startDelay; }},
        {0.4375f, -2.0f, 0.0f, [](ParticleSystem& p) { return p.GetSettings().startDelay; }},
        {1.8125f, nan, 0.0f, [](ParticleSystem& p) { return p.GetSettings().speed; }},
        {1.8125f, -1.0f, 0.0f, [](ParticleSystem& p) { return p.GetSettings().speed; }},
        {0.171875f, nan, 0.05f, [](ParticleSystem& p) { return p.initialModule.startLifetime.scalar; }},
        {0.171875f, 1e9f, 100000.0f, [](ParticleSystem& p) { return p.initialModule.startLifetime.scalar; }},
        {0.6171875f, nan, 0.0f, [](ParticleSystem& p) { return p.initialModule.startSize.scalar; }},
        {13.5625f, nan, 0.0f, [](ParticleSystem& p) { return p.emissionModule.rate.scalar; }},
        {13.5625f, -4.0f, 0.0f, [](ParticleSystem& p) { return p.emissionModule.rate.scalar; }},
        {0.296875f, nan, 0.0f, [](ParticleSystem& p) { return p.emissionModule.burstTimes[0]; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.marker << " stored as " << c.damaged);
        std::vector<uint8_t> bytes = written;
        Patch(bytes, Find(bytes, {c.marker}), c.damaged);
        LogCapture log;
        ParticleSystem* read = Read(bytes);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(c.field(*read), c.expected);
    }
}

// Every cut of the stream reads what it holds and reports the rest; the settings stay in range.
TEST_F(DamagedParticleSystemTest, AStreamCutAnywhereReadsWithoutPassingItsEnd)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("The file 'MemoryStream' is corrupted! Remove it and launch vorna again!", 5488);
    const std::vector<uint8_t> written = WriteObjectBytes(*Marked());
    for (size_t length = 0; length < written.size(); ++length)
    {
        SCOPED_TRACE(length);
        const std::vector<uint8_t> cut(written.begin(), written.begin() + long(length));
        LogCapture log;
        ParticleSystem* read = Read(cut);
        ExpectOnlyCorruptionErrors(log);
        EXPECT_GE(read->GetSettings().lengthInSec, 0.1f);
        EXPECT_LE(read->GetSettings().lengthInSec, 100000.0f);
        EXPECT_GE(read->GetSettings().speed, 0.0f);
        EXPECT_GE(read->initialModule.startLifetime.scalar, 0.05f);
        EXPECT_GE(read->initialModule.maxNumParticles, 0);
        EXPECT_LE(read->emissionModule.GetBurstCount(), 4);
    }
}
} // namespace
