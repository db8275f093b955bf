// The particle buffer's arrays through the operations modules use: killing by replacement, optional
// arrays with their fixed values, the renderer's block layout, and collision messages reported once per
// target in the order system-then-target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/WindZone/WindZone.h"
#include "tests/support/GameObjectTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/Runtime/Particles/ParticleCollisionMessages.h"
#include "Runtime/Particles/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/Particles/Legacy/MeshParticleEmitter.h"
#include "Runtime/Particles/Legacy/ParticleAnimator.h"
#include "Runtime/Particles/Legacy/WorldParticleCollider.h"
#include "Runtime/GameCode/DelayedCallManager.h"

namespace
{
// Sets up the class registry and message tables once for the whole test program, because the
// objects below are created by class ID. The one handler it adds is what lets the collision
// message test see who was told what.
class ParticleEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        LogCapture quiet;
        ClassRegistryBuilder builder;
        builder.Engine({RegisterClass_GameObject, RegisterClass_Component, RegisterClass_Transform,
                        RegisterClass_TimeManager, RegisterClass_ParticleSystem, RegisterClass_Mesh,
                        RegisterClass_Behaviour, RegisterClass_WindZone, RegisterClass_ParticleEmitter,
                        RegisterClass_EllipsoidParticleEmitter, RegisterClass_MeshParticleEmitter,
                        RegisterClass_ParticleAnimator, RegisterClass_WorldParticleCollider,
                        RegisterClass_DelayedCallManager});
        // The handler is handed over as a callback, so it is registered while the message tables
        // are being built. It has to be set on steps before FinishWithMessageTables runs.
        MessageTableSteps steps;
        // Every GameObject has a Transform, so it records the messages its GameObject receives.
        steps.beforeClassCallbacks = [] { RegisterMessageHandler(4, kParticleCollisionEvent, &RecordCollision, 1); };
        FinishWithMessageTables(builder, steps);
    }
    void TearDown() override { ClassRegistryBuilder::Teardown(); }
};
// The comma expression registers the environment while this file's globals are initialised, before
// main can run the tests; the bool exists only to give that call a place. gtest takes ownership of
// the environment, so nothing here deletes it, and it wraps every test in the program, not just
// the ones below.
const bool kEnvironment = (::testing::AddGlobalTestEnvironment(new ParticleEnvironment), true);

// Returns an active GameObject that already has its Transform. The tests need that component
// twice: its instance ID serves as the collision target, and it is the receiver through which
// messages are recorded. The caller destroys the object with DestroyGameObjectHierarchy.
GameObject* NewGameObject()
{
    GameObject* go = static_cast<GameObject*>(
        CreateObjectOfClass(GameObject::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    go->Reset();
    go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    go->Activate();
    std::string error;
    AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &error);
    return go;
}

// Particle i has position (i, 0, 0), lifetime i and seed 100 + i.
void Fill(ParticleBuffer& buffer, int count)
{
    // The count comes first because it sizes the arrays that the loop then writes by index. Only
    // the arrays written below get values; optional ones are left to the test that asks for them.
    buffer.SetCount(uint64_t(count));
    for (int i = 0; i < count; ++i)
    {
        buffer.position[i] = Vector3f(float(i), 0, 0);
        buffer.velocity[i] = buffer.animatedVelocity[i] = Vector3f(0, 0, 0);
        buffer.rotation[i] = buffer.size[i] = buffer.startLifetime[i] = 1.0f;
        buffer.lifetime[i] = float(i);
        buffer.color[i] = ColorRGBA32(1, 2, 3, 4);
        buffer.randomSeed[i] = 100u + uint32_t(i);
    }
}
} // namespace

// The distinct seeds and x positions from Fill show which particle ended up where. Starting with
// seeds 100, 101, 102, 103, killing index 1 leaves 100, 103, 102, so the order is not kept and a
// loop that kills must look at the same index again.
TEST(ParticleBuffer, KillingMovesTheLastParticleIntoTheHole)
{
    ParticleBuffer buffer;
    Fill(buffer, 4);
    buffer.KillParticle(1);
    ASSERT_EQ(buffer.GetCount(), 3u);
    EXPECT_EQ(buffer.position[1].x, 3.0f);
    EXPECT_EQ(buffer.randomSeed[1], 103u);
    EXPECT_EQ(buffer.lifetime.size(), 3u);
    buffer.KillParticle(2); // the last one copies onto itself
    ASSERT_EQ(buffer.GetCount(), 2u);
    EXPECT_EQ(buffer.position[0].x, 0.0f);
    EXPECT_EQ(buffer.position[1].x, 3.0f);
    // The two survivors have seeds 100 and 103; the swap exchanges them in place and leaves the
    // count alone.
    buffer.SwapParticles(0, 1);
    EXPECT_EQ(buffer.randomSeed[0], 103u);
    EXPECT_EQ(buffer.randomSeed[1], 100u);
}

TEST(ParticleBuffer, OptionalArraysGiveExistingParticlesTheirFixedValues)
{
    ParticleBuffer buffer;
    // The particles exist before the optional arrays do, so the checks cover back-filling: angular
    // velocity becomes 0 and the rotation axis points along y.
    Fill(buffer, 3);
    EXPECT_FALSE(buffer.HasAngularVelocity());
    buffer.EnsureAngularVelocity();
    buffer.EnsureRotationAxis();
    ASSERT_EQ(buffer.angularVelocity.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(buffer.angularVelocity[i], 0.0f);
        EXPECT_EQ(buffer.rotationAxis[i].y, 1.0f);
    }
    buffer.SetSubEmitterAccumulatorCount(2);
    buffer.SetSubEmitterAccumulatorCount(1); // a smaller count keeps both
    EXPECT_EQ(buffer.GetSubEmitterAccumulatorCount(), 2);
    EXPECT_EQ(buffer.subEmitterAccumulators[1].size(), 3u);
    buffer.SetCount(5); // every present array follows
    EXPECT_EQ(buffer.angularVelocity.size(), 5u);
    EXPECT_EQ(buffer.rotationAxis.size(), 5u);
    EXPECT_EQ(buffer.subEmitterAccumulators[1].size(), 5u);
}

TEST(ParticleBuffer, CopyParticlesFromFillsWhatTheSourceLacks)
{
    ParticleBuffer source;
    Fill(source, 2);
    ParticleBuffer target;
    Fill(target, 1);
    target.EnsureAngularVelocity();
    target.EnsureRotationAxis();
    target.SetCount(3);
    // The second argument is the first index written in the target. The two source particles land
    // at 1 and 2, so target[2] is source particle 1 (x = 1) and target[1] is source particle 0
    // (seed 100). The source has neither optional array, so the target's entries get the fixed
    // values 0 and the y axis.
    target.CopyParticlesFrom(source, 1, true, false);
    EXPECT_EQ(target.position[2].x, 1.0f);
    EXPECT_EQ(target.randomSeed[1], 100u);
    EXPECT_EQ(target.angularVelocity[2], 0.0f);
    EXPECT_EQ(target.rotationAxis[2].y, 1.0f);
    // A range that does not fit is refused rather than written past the end.
    target.CopyParticlesFrom(source, 2, false, false);
    EXPECT_EQ(target.GetCount(), 3u);
}

// Stride 4 with every array: 3 x 16 bytes per vector array, 16 per scalar array, 84 x 4 bytes in all.
TEST(ParticleBuffer, AttachToBlockLaysTheArraysOutInOrder)
{
    ParticleBuffer buffer;
    // The optional arrays are switched on before attaching so that each gets its place in the
    // block.
    buffer.EnsureAngularVelocity();
    buffer.EnsureRotationAxis();
    buffer.SetSubEmitterAccumulatorCount(2);
    // Four vector arrays of 12 bytes and nine scalar arrays of 4 make 84 bytes per particle, 336
    // for the stride of 4. The block is declared after the buffer and so goes away first, which
    // works because the attached arrays do not own their memory.
    alignas(16) uint8_t block[ParticleBuffer::kMaxBytesPerParticle * 4];
    buffer.AttachToBlock(block, 4);
    auto offset = [&](const void* p) { return static_cast<const uint8_t*>(p) - block; };
    EXPECT_EQ(offset(buffer.position.data()), 0);
    EXPECT_EQ(offset(buffer.velocity.data()), 48);
    EXPECT_EQ(offset(buffer.animatedVelocity.data()), 96);
    EXPECT_EQ(offset(buffer.rotation.data()), 144);
    EXPECT_EQ(offset(buffer.angularVelocity.data()), 160);
    EXPECT_EQ(offset(buffer.size.data()), 176);
    EXPECT_EQ(offset(buffer.color.data()), 192);
    EXPECT_EQ(offset(buffer.randomSeed.data()), 208);
    EXPECT_EQ(offset(buffer.lifetime.data()), 224);
    EXPECT_EQ(offset(buffer.startLifetime.data()), 240);
    EXPECT_EQ(offset(buffer.rotationAxis.data()), 256);
    EXPECT_EQ(offset(buffer.subEmitterAccumulators[0].data()), 304);
    // The last array starts at 320 and takes 16 bytes, ending exactly at 336, so
    // kMaxBytesPerParticle has no slack: a further array must raise it.
    EXPECT_EQ(offset(buffer.subEmitterAccumulators[1].data()) + 16, int(sizeof(block)));
    // The stride passed to AttachToBlock also becomes the particle count.
    EXPECT_EQ(buffer.GetCount(), 4u);
    EXPECT_FALSE(buffer.position.owns_data()); // the view is never freed by the buffer
}

TEST(ParticleBuffer, TurningCollisionEventsOffFreesBothLists)
{
    ParticleBuffer buffer;
    buffer.SetUsesCollisionEvents(true);
    buffer.collisionEvents.Add(ParticleCollisionEvent(Vector3f(), Vector3f(), Vector3f(), 5, 5));
    // Swapping between the two additions puts one event in each list, so the test would notice if
    // only one were emptied.
    buffer.collisionEvents.Swap();
    buffer.collisionEvents.Add(ParticleCollisionEvent(Vector3f(), Vector3f(), Vector3f(), 6, 6));
    buffer.SetUsesCollisionEvents(false);
    buffer.SetUsesCollisionEvents(true);
    EXPECT_TRUE(buffer.collisionEvents.Current().empty());
    EXPECT_TRUE(buffer.collisionEvents.Reported().empty());
}

// Ten hits on one target and two on another give two message pairs, each to the system first; an event
// whose target is gone sends nothing.
TEST(ParticleCollisionEventLists, OneMessagePairPerLiveTarget)
{
    GameObject* system = NewGameObject();
    GameObject* a = NewGameObject();
    GameObject* b = NewGameObject();
    GameObject* gone = NewGameObject();
    // The IDs are read while all the objects are alive, since the transform of the destroyed one
    // cannot be asked afterwards.
    const int idA = a->GetTransformPtr()->GetInstanceID();
    const int idB = b->GetTransformPtr()->GetInstanceID();
    const int idGone = gone->GetTransformPtr()->GetInstanceID();
    DestroyGameObjectHierarchy(*gone);

    ParticleCollisionEventLists events;
    for (int i = 0; i < 10; ++i)
        events.Add(ParticleCollisionEvent(Vector3f(), Vector3f(), Vector3f(), idB, idB));
    events.Add(ParticleCollisionEvent(Vector3f(), Vector3f(), Vector3f(), idGone, idGone));
    events.Add(ParticleCollisionEvent(Vector3f(), Vector3f(), Vector3f(), idA, idA));
    events.Add(ParticleCollisionEvent(Vector3f(), Vector3f(), Vector3f(), idA, idA));
    // Sorting works on the list still being filled, so it comes before the swap that hands that
    // list over for reporting. It brings hits on the same target together, which lets twelve hits
    // on live targets become two pairs.
    events.SortCurrent();
    events.Swap();
    // The record is shared between tests, so it is emptied for the count of 4 to cover this send
    // alone.
    Messages().clear();
    events.SendMessages(*system);

    // Targets are reported in ascending ID order, not in the order they were hit: b was added
    // first here. Which object has the smaller ID is worked out rather than assumed from the order
    // of creation.
    GameObject* first = idA < idB ? a : b;
    GameObject* second = idA < idB ? b : a;
    ASSERT_EQ(Messages().size(), 4u);
    EXPECT_EQ(Messages()[0].receiver, system);
    EXPECT_EQ(Messages()[0].argument, first);
    EXPECT_EQ(Messages()[1].receiver, first);
    EXPECT_EQ(Messages()[1].argument, system);
    EXPECT_EQ(Messages()[2].receiver, system);
    EXPECT_EQ(Messages()[2].argument, second);
    EXPECT_EQ(Messages()[3].receiver, second);

    DestroyGameObjectHierarchy(*system);
    DestroyGameObjectHierarchy(*a);
    DestroyGameObjectHierarchy(*b);
}
