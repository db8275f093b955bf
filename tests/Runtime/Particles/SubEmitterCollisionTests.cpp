// Collision with planes and the sub-emitters fired on birth, collision and death, through the frame update
// (jobs, event queue, flush): positions and velocities after a hit against the mirror image worked out by
// hand, and the particle counts the targets receive.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"

namespace
{
constexpr float kFrame = 1.0f / 64.0f; // one simulation step per frame

template <class T>
T* Create(int classID)
{
    auto* object = static_cast<T*>(CreateObjectOfClass(classID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    object->Reset();
    return object;
}

struct Seeded
{
    Vector3f position;
    Vector3f velocity;
    float lifetime;
};

class SubEmitterCollisionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Time = Create<TimeManager>(TimeManager::kClassID);
        m_Time->SetFixedDeltaTime(0.02f);
        SetManagerInTable(kTimeManager, m_Time);
        CreateJobScheduler();
    }
    void TearDown() override
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObjectImmediate(*it, true);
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

    // A world-space system that emits nothing of its own and plays.
    ParticleSystem* NewSystem(const Vector3f& position)
    {
        auto* system = Create<ParticleSystem>(ParticleSystem::kClassID);
        system->GetSettings().moveWithTransform = false;
        system->GetSettings().randomSeed = 5;
        system->emissionModule.enabled = false;
        system->shapeModule.enabled = false;
        system->initialModule.maxNumParticles = 100000;
        system->CheckConsistency();
        NewGameObject(position)->AddComponentInternal(system);
        system->Play(true);
        return system;
    }

    // A target that emits one burst of `count` at the given time of its cycle and nothing continuously.
    ParticleSystem* NewTarget(uint16_t count, float burstTime = 0.0f)
    {
        ParticleSystem* target = NewSystem(Vector3f(0, 0, 0));
        target->emissionModule.enabled = true;
        target->emissionModule.rate.scalar = 0.0f;
        target->emissionModule.m_BurstCount = 1;
        target->emissionModule.burstCounts[0] = count;
        target->emissionModule.burstTimes[0] = burstTime;
        target->initialModule.startSpeed.scalar = 0.0f;
        target->initialModule.startLifetime.scalar = 100.0f;
        return target;
    }

    static void Place(ParticleSystem& system, const std::vector<Seeded>& particles)
    {
        ParticleBuffer& buffer = system.GetParticles();
        buffer.SetCount(particles.size());
        for (size_t i = 0; i < particles.size(); ++i)
        {
            buffer.position[i] = particles[i].position;
            buffer.velocity[i] = particles[i].velocity;
            buffer.animatedVelocity[i] = Vector3f(0, 0, 0);
            buffer.rotation[i] = 0.0f;
            buffer.size[i] = 1.0f;
            buffer.color[i] = ColorRGBA32(255, 255, 255, 255);
            buffer.randomSeed[i] = uint32_t(i + 1);
            buffer.startLifetime[i] = particles[i].lifetime;
            buffer.lifetime[i] = particles[i].lifetime;
        }
    }

    // A plane through the origin facing up (its Transform's up axis), as the system's first plane.
    void AddFloorPlane(ParticleSystem& system)
    {
        GameObject* plane = NewGameObject(Vector3f(0, 0, 0));
        system.collisionModule.enabled = true;
        system.collisionModule.type = kCollisionPlanes;
        system.collisionModule.planes[0] = PPtr<Transform>(&plane->GetTransform());
    }

    static void Frame()
    {
        ParticleSystem::PrepareAllForUpdate(kFrame);
        ParticleSystem::CompleteAllUpdates();
    }

    TimeManager* m_Time = nullptr;
    std::vector<Object*> m_Objects;
};
} // namespace

TEST_F(SubEmitterCollisionTest, PlaneHitsMirrorTheStepAboutTheParticleRadius)
{
    // From y = 0.02 at (1, -2, 0) a step of 1/64 s ends at y = -0.01125, behind the plane. The hit point is
    // on the line of motion at the particle radius (y = 0.01); bounce 1 mirrors the rest of the step about
    // it (y = 0.01 + 0.02125), bounce 0 stops on it and slides, bounce 2 doubles the normal part. Dampen
    // 0.5 halves the reflected motion.
    struct Case
    {
        float bounce, dampen;
        float wantY;
        Vector3f wantVelocity;
    };
    const float behind = 0.02f - 2.0f * kFrame; // -0.01125
    const float below = 0.01f - behind;         // how far the step went past the radius
    const Case cases[] = {
        {1.0f, 0.0f, 0.01f + below, {1, 2, 0}},
        {0.0f, 0.0f, 0.01f, {1, 0, 0}},
        {2.0f, 0.0f, 0.01f + 2.0f * below, {1, 4, 0}},
        {1.0f, 0.5f, 0.01f + 0.5f * below, {0.5f, 1, 0}},
    };
    for (const Case& c : cases)
    {
        ParticleSystem* system = NewSystem(Vector3f(0, 5, 0));
        AddFloorPlane(*system);
        system->collisionModule.bounce = c.bounce;
        system->collisionModule.dampen = c.dampen;
        system->CheckConsistency();
        Place(*system, {{{0, 0.02f, 0}, {1, -2, 0}, 10.0f}, {{3, 1, 0}, {0, -1, 0}, 10.0f}});
        Frame();
        const ParticleBuffer& buffer = system->GetParticles();
        ASSERT_EQ(buffer.GetCount(), 2u);
        SCOPED_TRACE(c.bounce);
        // The hit point's x: back along the step by the time past the radius, (0.02125 / 2) s.
        const float hitX = kFrame - below / 2.0f;
        EXPECT_NEAR(buffer.position[0].y, c.wantY, 1e-5f);
        EXPECT_NEAR(buffer.position[0].x, hitX + (kFrame - hitX) * (1.0f - c.dampen), 1e-5f);
        EXPECT_NEAR(buffer.velocity[0].x, c.wantVelocity.x, 1e-5f);
        EXPECT_NEAR(buffer.velocity[0].y, c.wantVelocity.y, 1e-5f);
        // The particle far above the plane moves freely.
        EXPECT_NEAR(buffer.position[1].y, 1.0f - kFrame, 1e-6f);
        EXPECT_EQ(buffer.velocity[1].y, -1.0f);
    }
}

TEST_F(SubEmitterCollisionTest, PlaneHitsTakeLifetimeAndKillSlowParticles)
{
    ParticleSystem* system = NewSystem(Vector3f(0, 5, 0));
    AddFloorPlane(*system);
    system->collisionModule.energyLossOnCollision = 0.25f;
    system->collisionModule.minKillSpeed = 1.5f;
    // Hitting at speed 2 and 1 (bounce 1 keeps the speed): the slow one dies; the other loses a quarter of
    // its 4 s start lifetime. A particle found far behind the plane is brought back in front of it.
    Place(*system, {{{0, 0.02f, 0}, {0, -2, 0}, 4.0f}, {{5, 0.0125f, 0}, {0, -1, 0}, 4.0f},
                    {{9, -3.0f, 0}, {0, -2, 0}, 4.0f}});
    Frame();
    const ParticleBuffer& buffer = system->GetParticles();
    ASSERT_EQ(buffer.GetCount(), 2u);
    bool sawFast = false, sawDeep = false;
    for (uint64_t i = 0; i < 2; ++i)
    {
        EXPECT_NEAR(buffer.lifetime[i], 4.0f - kFrame - 1.0f, 1e-5f);
        EXPECT_GE(buffer.position[i].y, 0.01f);
        sawFast = sawFast || buffer.position[i].x == 0.0f;
        sawDeep = sawDeep || buffer.position[i].x == 9.0f;
    }
    EXPECT_TRUE(sawFast && sawDeep);
}

TEST_F(SubEmitterCollisionTest, DeathBurstsEmitIntoTheTargetAtTheDyingParticles)
{
    // 100 particles dying in the first step, a death sub-emitter with one burst of 5 at time 0: 500
    // particles, five at each parent's last position. A burst at 0.5 s never fires on a death.
    ParticleSystem* parent = NewSystem(Vector3f(0, 0, 0));
    ParticleSystem* target = NewTarget(5);
    ParticleSystem* late = NewTarget(5, 0.5f);
    parent->subModule.enabled = true;
    parent->subModule.subEmitterDeath = PPtr<ParticleSystem>(target);
    parent->subModule.subEmitterDeath1 = PPtr<ParticleSystem>(late);
    std::vector<Seeded> dying;
    for (int i = 0; i < 100; ++i)
        dying.push_back({{float(i), 1.0f, 0}, {0, 0, 0}, 0.001f});
    Place(*parent, dying);
    Frame();
    EXPECT_EQ(parent->GetParticles().GetCount(), 0u);
    const ParticleBuffer& received = target->GetParticles();
    ASSERT_EQ(received.GetCount(), 500u);
    std::vector<int> perParent(100, 0);
    for (uint64_t i = 0; i < received.GetCount(); ++i)
    {
        const Vector3f& p = received.position[i];
        const int k = int(std::lround(p.x));
        ASSERT_TRUE(k >= 0 && k < 100);
        EXPECT_NEAR(p.x, float(k), 1e-5f);
        EXPECT_NEAR(p.y, 1.0f, 1e-5f);
        ++perParent[size_t(k)];
    }
    for (int k = 0; k < 100; ++k)
        EXPECT_EQ(perParent[size_t(k)], 5) << k;
    EXPECT_EQ(late->GetParticles().GetCount(), 0u);
    EXPECT_TRUE(target->GetState().isSubEmitter);
}

TEST_F(SubEmitterCollisionTest, CollisionBurstsFireAtEachHit)
{
    ParticleSystem* parent = NewSystem(Vector3f(0, 0, 0));
    AddFloorPlane(*parent);
    ParticleSystem* target = NewTarget(3);
    parent->subModule.enabled = true;
    parent->subModule.subEmitterCollision1 = PPtr<ParticleSystem>(target); // the first collision emitter
    Place(*parent, {{{0, 0.02f, 0}, {0, -2, 0}, 10.0f}, {{4, 0.02f, 0}, {0, -2, 0}, 10.0f},
                    {{8, 3.0f, 0}, {0, -2, 0}, 10.0f}});
    Frame();
    const ParticleBuffer& received = target->GetParticles();
    ASSERT_EQ(received.GetCount(), 6u);
    for (uint64_t i = 0; i < received.GetCount(); ++i)
    {
        // At the parents after the bounce: y mirrored about the radius.
        EXPECT_NEAR(received.position[i].y, 0.01f + (0.01f - (0.02f - 2.0f * kFrame)), 1e-5f);
        EXPECT_TRUE(received.position[i].x == 0.0f || received.position[i].x == 4.0f);
    }
}

TEST_F(SubEmitterCollisionTest, BirthEmittersEmitAtTheirRateWhileTheParentLives)
{
    // Two parents living 2 s; the target emits 10 a second: over one second each parent leaves about ten,
    // spread along its path (x = 3 t). With a start delay beyond the parent's life nothing is emitted.
    ParticleSystem* parent = NewSystem(Vector3f(0, 0, 0));
    ParticleSystem* target = NewTarget(0);
    target->emissionModule.m_BurstCount = 0;
    target->emissionModule.rate.scalar = 10.0f;
    ParticleSystem* delayed = NewTarget(0);
    delayed->emissionModule.m_BurstCount = 0;
    delayed->emissionModule.rate.scalar = 10.0f;
    delayed->GetSettings().startDelay = 3.0f;
    parent->subModule.enabled = true;
    parent->subModule.subEmitterBirth = PPtr<ParticleSystem>(target);
    parent->subModule.subEmitterBirth1 = PPtr<ParticleSystem>(delayed);
    Place(*parent, {{{0, 0, 0}, {3, 0, 0}, 2.0f}, {{0, 5, 0}, {3, 0, 0}, 2.0f}});
    for (int f = 0; f < 64; ++f)
        Frame();
    const ParticleBuffer& received = target->GetParticles();
    EXPECT_GE(received.GetCount(), 18u);
    EXPECT_LE(received.GetCount(), 21u);
    int top = 0;
    for (uint64_t i = 0; i < received.GetCount(); ++i)
    {
        EXPECT_GE(received.position[i].x, -1e-4f);
        EXPECT_LE(received.position[i].x, 3.0f + 1e-4f);
        top += received.position[i].y > 2.5f ? 1 : 0;
    }
    EXPECT_NEAR(top, int(received.GetCount()) / 2, 1);
    EXPECT_EQ(delayed->GetParticles().GetCount(), 0u);
}

TEST_F(SubEmitterCollisionTest, SubModuleListsResolvedReferencesInFieldOrder)
{
    ParticleSystem* parent = NewSystem(Vector3f(0, 0, 0));
    ParticleSystem* a = NewTarget(1);
    ParticleSystem* b = NewTarget(1);
    SubModule& sub = parent->subModule;
    sub.subEmitterBirth1 = PPtr<ParticleSystem>(a);
    sub.subEmitterDeath = PPtr<ParticleSystem>(b);
    sub.subEmitterDeath1 = PPtr<ParticleSystem>(parent); // itself, like any other
    ParticleSystem* out[6] = {};
    ASSERT_EQ(sub.GetSubEmitters(out), 3);
    EXPECT_EQ(out[0], a);
    EXPECT_EQ(out[1], b);
    EXPECT_EQ(out[2], parent);
    ParticleSystem* births[2] = {};
    EXPECT_EQ(sub.GetBirthEmitters(births), 1);
    EXPECT_EQ(births[0], a);
    EXPECT_EQ(sub.GetSubEmitterCount(kSubEmitterCollision), 0);
    EXPECT_EQ(sub.GetSubEmitterCount(kSubEmitterDeath), 2);
    EXPECT_EQ(sub.GetSubEmitterCount(7), 0);
    // A reference to something that is not a particle system counts as none.
    sub.subEmitterCollision = PPtr<ParticleSystem>(m_Time->GetInstanceID());
    EXPECT_EQ(sub.GetSubEmitterCount(kSubEmitterCollision), 0);
}
