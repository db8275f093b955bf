// Particles colliding with the colliders of the 3D physics world: a floor box and a body's collider found
// by the batched ray casts along each particle's step, the response against the hit worked out by hand, the
// layer mask, and the collision events the frame reports. A process of its own: it starts the physics kit.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Runs particle systems through whole frames against box colliders and compares positions,
// velocities and reported events with numbers worked out by hand. A global environment registers
// the classes once for the process; around each test the fixture then creates the time and physics
// managers and the job scheduler. A test builds its floor, seeds particles straight into the
// buffer and calls Frame, which completes the updates before anything is read back. One frame is
// 1/64 s, which a float holds exactly, so a speed of 2 moves a particle 0.03125.
constexpr float kFrame = 1.0f / 64.0f;

// Class registration is state of the whole process, so it sits in an environment that wraps all
// the tests instead of in the fixture. SetUp keeps a fixed order: registries, class registrations,
// InitializeClasses, message handler, class callbacks, message tables, and last the class IDs of
// the manager table.
class WorldEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        InitializeObjectRegistries();
        RegisterClass_Object();
        RegisterClass_EditorExtension();
        RegisterClass_GameObject();
        RegisterClass_Component();
        RegisterClass_Transform();
        RegisterClass_NamedObject();
        RegisterClass_GlobalGameManager();
        RegisterClass_TimeManager();
        RegisterClass_Rigidbody();
        RegisterClass_PhysicsManager();
        RegisterClass_Collider();
        RegisterClass_BoxCollider();
        RegisterClass_SphereCollider();
        RegisterClass_CapsuleCollider();
        RegisterClass_RaycastCollider();
        RegisterClass_MeshCollider();
        RegisterClass_Mesh();
        RegisterClass_MeshFilter();
        RegisterClass_Behaviour();
        RegisterClass_PhysicMaterial();
        RegisterClass_ParticleSystem();
        InitializeClasses();
        CreateMessageHandler();
        CallClassInitCallbacks();
        CallClassPostInitCallbacks();
        BuildMessageTables();
        GetGlobalManagerTable().InitClassIDs();
    }
    void TearDown() override
    {
        // Undone in the opposite order: the classes are cleaned up while the registries still
        // exist.
        CleanupClasses();
        CleanupObjectRegistries();
    }
};
// Runs during static initialization, because googletest has to know the environment before
// RUN_ALL_TESTS. The comma drops the returned pointer and leaves true, which only gives the call a
// variable to initialize. Googletest owns the environment and deletes it.
const bool kEnvironment = (::testing::AddGlobalTestEnvironment(new WorldEnvironment), true);

// The cast is unchecked, so classID has to be the class ID of T. Reset runs before the caller
// changes any setting; calling it later would come on top of those changes.
template <class T>
T* Create(int classID)
{
    auto* object = static_cast<T*>(CreateObjectOfClass(classID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    object->Reset();
    return object;
}

class ParticleWorldCollisionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Time = Create<TimeManager>(TimeManager::kClassID);
        m_Time->SetFixedDeltaTime(0.02f);
        SetManagerInTable(kTimeManager, m_Time);
        m_Physics = Create<PhysicsManager>(PhysicsManager::kClassID);
        SetManagerInTable(kPhysicsManager, m_Physics);
        m_Physics->AwakeAfterLoad(0);
        CreateJobScheduler();
    }
    // The scheduler goes first, so the objects are destroyed after the jobs' threads are done
    // with. The objects go while both managers are still in the table, and each manager's slot is
    // cleared before the manager is destroyed, so the table never holds a destroyed one.
    void TearDown() override
    {
        DestroyJobScheduler();
        // Newest first. Only game objects are listed; components are not destroyed by calls of
        // their own.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObjectImmediate(*it, true);
        SetManagerInTable(kPhysicsManager, nullptr);
        DestroyObjectImmediate(m_Physics, true);
        PhysicsManager::ResetSceneAfterLevelLoad();
        SetManagerInTable(kTimeManager, nullptr);
        DestroyObjectImmediate(m_Time, true);
    }

    // Adds the Transform before setting the position, which is reached through it, and lists the
    // object for TearDown.
    GameObject* MakeObject(const Vector3f& position, int layer = 0)
    {
        auto* go = Create<GameObject>(GameObject::kClassID);
        go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        go->Activate();
        go->AddComponentInternal(Create<Transform>(Transform::kClassID));
        go->GetTransform().SetPosition(position);
        go->SetLayer(uint32_t(layer));
        m_Objects.push_back(go);
        return go;
    }

    // The size is the full edge length: a height of 1 centred at y = -0.5 puts the top face at y =
    // 0.
    BoxCollider* AddBox(GameObject* go, const Vector3f& size)
    {
        auto* box = Create<BoxCollider>(BoxCollider::kClassID);
        box->SetSize(size);
        go->AddComponentInternal(box);
        return box;
    }

    // A world-space system with world collision at high quality holding the given particles.
    ParticleSystem* MakeSystem(const std::vector<std::pair<Vector3f, Vector3f>>& particles)
    {
        auto* system = Create<ParticleSystem>(ParticleSystem::kClassID);
        system->GetSettings().moveWithTransform = false;
        // With emission off, the buffer holds just the particles seeded below, so the indices used
        // by the tests stay known.
        system->emissionModule.enabled = false;
        system->collisionModule.enabled = true;
        system->collisionModule.type = kCollisionWorld;
        system->collisionModule.collisionMessages = true;
        // The object stands at y = 3, but the seeded positions are world positions and are not
        // offset by it.
        MakeObject(Vector3f(0, 3, 0))->AddComponentInternal(system);
        system->Play(true);
        ParticleBuffer& buffer = system->GetParticles();
        // The count is set first, since the loop writes every array by index.
        buffer.SetCount(particles.size());
        for (size_t i = 0; i < particles.size(); ++i)
        {
            buffer.position[i] = particles[i].first;
            buffer.velocity[i] = particles[i].second;
            buffer.animatedVelocity[i] = Vector3f(0, 0, 0);
            buffer.rotation[i] = 0.0f;
            buffer.size[i] = 1.0f;
            buffer.color[i] = ColorRGBA32(255, 255, 255, 255);
            buffer.randomSeed[i] = uint32_t(i + 1);
            // Ten seconds is far longer than the one or two frames a test runs, so no particle
            // dies of age.
            buffer.startLifetime[i] = buffer.lifetime[i] = 10.0f;
        }
        return system;
    }

    // Results may be read only after CompleteAllUpdates, which finishes what PrepareAllForUpdate
    // started.
    static void Frame()
    {
        ParticleSystem::PrepareAllForUpdate(kFrame);
        ParticleSystem::CompleteAllUpdates();
    }

    TimeManager* m_Time = nullptr;
    PhysicsManager* m_Physics = nullptr;
    std::vector<Object*> m_Objects;
};
} // namespace

TEST_F(ParticleWorldCollisionTest, ParticlesBounceOffTheFloorWhereTheirStepCrossesIt)
{
    ASSERT_NE(GetIRaycast(), nullptr);
    GameObject* floor = MakeObject(Vector3f(0, -0.5f, 0)); // top face at y = 0
    BoxCollider* box = AddBox(floor, Vector3f(20, 1, 20));
    // From y = 0.02 at (1, -2, 0): the step crosses y = 0 at 0.64 of its length (0.02 of its 0.03125 drop);
    // the hit point is lifted 1e-5 off the surface and the rest of the step is mirrored about it.
    ParticleSystem* system = MakeSystem({{{0, 0.02f, 0}, {1, -2, 0}}, {{4, 2.0f, 0}, {0, -1, 0}}});
    Frame();
    const ParticleBuffer& buffer = system->GetParticles();
    ASSERT_EQ(buffer.GetCount(), 2u);
    const float t = 0.02f / (2.0f * kFrame);
    const float hitY = 1e-5f, endY = 0.02f - 2.0f * kFrame;
    // In numbers: endY is -0.01125, so the mirrored height is 0.00001 + 0.01126 = 0.01127.
    EXPECT_NEAR(buffer.position[0].y, hitY + (hitY - endY), 1e-4f);
    EXPECT_NEAR(buffer.position[0].x, kFrame, 1e-4f); // along x the step is kept: (t + (1 - t)) x kFrame
    EXPECT_NEAR(buffer.velocity[0].x, 1.0f, 1e-4f);
    EXPECT_NEAR(buffer.velocity[0].y, 2.0f, 1e-4f);
    EXPECT_NEAR(buffer.position[1].y, 2.0f - kFrame, 1e-6f); // far above: free
    // One collision event, reported at the end of the frame, at the hit point with the velocity before.
    const GrowableArray<ParticleCollisionEvent>& events = buffer.collisionEvents.Reported();
    // Two particles but one event, as only the first reaches the floor. The assert also guards the
    // indexing below.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].colliderInstanceID, box->GetInstanceID());
    EXPECT_EQ(events[0].targetInstanceID, box->GetInstanceID()); // no rigid body: the collider itself
    EXPECT_NEAR(events[0].position.y, hitY, 1e-4f);
    // 0.64 of the step along x: 0.64 x 0.015625 = 0.01.
    EXPECT_NEAR(events[0].position.x, t * kFrame, 1e-4f);
    EXPECT_NEAR(events[0].normal.y, 1.0f, 1e-5f);
    EXPECT_NEAR(events[0].velocity.y, -2.0f, 1e-5f);
}

TEST_F(ParticleWorldCollisionTest, TheLayerMaskLeavesOutCollidersOfOtherLayers)
{
    GameObject* floor = MakeObject(Vector3f(0, -0.5f, 0), 6);
    AddBox(floor, Vector3f(20, 1, 20));
    ParticleSystem* system = MakeSystem({{{0, 0.02f, 0}, {0, -2, 0}}});
    // Every bit but the sixth is set, and the floor is in layer 6, so the particle passes through
    // it and ends at y = -0.01125 with its velocity unchanged.
    system->collisionModule.collidesWith = ~(1u << 6);
    Frame();
    EXPECT_NEAR(system->GetParticles().position[0].y, 0.02f - 2.0f * kFrame, 1e-6f);
    EXPECT_EQ(system->GetParticles().velocity[0].y, -2.0f);
    system->collisionModule.collidesWith = 1u << 6;
    // Put back above the floor. Its velocity is still (0, -2, 0) from the free fall, so the next
    // frame crosses the surface again and this time turns it to +2.
    system->GetParticles().position[0] = Vector3f(0, 0.02f, 0);
    Frame();
    EXPECT_NEAR(system->GetParticles().velocity[0].y, 2.0f, 1e-4f);
}
