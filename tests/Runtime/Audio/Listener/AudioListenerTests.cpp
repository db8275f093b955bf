// The audio listener: the attributes it hands the kit as listener 0 (velocity from the last position and
// the current step's inverse delta time, unit forward and up), when it sends them (every frame, or in the
// fixed step under a rigid body), and the filters of its game object joining the whole mix.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Audio/fmod.h"
#include "tests/Runtime/Audio/AudioTestSupport.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Stands for the rigid body (ClassID 54) that moves a listener to the fixed step.
class TestRigidbody : public Component
{
public:
    static constexpr int kClassID = 54;
    TestRigidbody(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
};

// Registered with the class list's pass, as the engine's classes are.
void RegisterTestRigidbody()
{
    ::RegisterClass(TestRigidbody::kClassID, Component::kClassID, "Rigidbody", sizeof(TestRigidbody),
                    &ProduceObject<TestRigidbody>, false);
}

class ListenerEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        InitializeObjectRegistries();
        RegisterClass_Object();
        RegisterClass_EditorExtension();
        RegisterClass_GlobalGameManager();
        RegisterClass_NamedObject();
        RegisterClass_AudioManager();
        RegisterClass_GameObject();
        RegisterClass_Component();
        RegisterClass_Behaviour();
        RegisterClass_AudioBehaviour();
        RegisterClass_AudioFilter();
        RegisterClass_AudioEchoFilter();
        RegisterClass_AudioListener();
        RegisterClass_PlayerSettings();
        RegisterClass_TimeManager();
        RegisterClass_Transform();
        RegisterClassCallbacks(TestRigidbody::kClassID, &RegisterTestRigidbody, nullptr, nullptr, nullptr);
        InitializeClasses();
        CallClassInitCallbacks();
        CallClassPostInitCallbacks();
        GetGlobalManagerTable().InitClassIDs();
    }
    void TearDown() override
    {
        CleanupClasses();
        CleanupObjectRegistries();
    }
};
const bool kEnvironment = (::testing::AddGlobalTestEnvironment(new ListenerEnvironment), true);

class AudioListenerTest : public NoSoundAudioTimedTest
{
protected:
    void SetUp() override
    {
        NoSoundAudioTimedTest::SetUp();
        if (time != nullptr)
            inverseStep = time->GetInvDeltaTime();
    }
    AudioListener* AddListener(GameObject& go)
    {
        std::string error;
        auto* listener = static_cast<AudioListener*>(
            CreateAndAttachComponent(go, AudioListener::kClassID, nullptr, nullptr, &error));
        EXPECT_NE(listener, nullptr) << error;
        return listener;
    }
    FMOD_VECTOR SentVelocity(FMOD_VECTOR* forward = nullptr, FMOD_VECTOR* up = nullptr)
    {
        FMOD_VECTOR position{}, velocity{};
        manager->GetFMODSystem()->get3DListenerAttributes(0, &position, &velocity, forward, up);
        return velocity;
    }
    FMOD::Sound* FloatSound(const std::vector<float>& pcm) { return RawFloatSound(*manager, pcm); }
    float inverseStep = 0.0f;
};
} // namespace

// Moving one unit along x between two updates gives x velocity 1 times the inverse step; the first update
// after enabling gives 0. A listener turned a quarter about y faces +x.
TEST_F(AudioListenerTest, VelocityComesFromTheLastPosition)
{
    ASSERT_GT(inverseStep, 0.0f);
    GameObject& go = CreateGameObjectWithComponents("ears", {"Transform"});
    objects.push_back(&go);
    go.GetTransform().SetRotation(Quaternionf(0.0f, 0.70710678f, 0.0f, 0.70710678f));
    AudioListener* listener = AddListener(go);
    ASSERT_EQ(manager->GetActiveListener(), listener);
    manager->Update();
    EXPECT_EQ(listener->GetVelocityUpdateMode(), 2);
    FMOD_VECTOR forward{}, up{};
    FMOD_VECTOR v = SentVelocity(&forward, &up);
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
    EXPECT_NEAR(up.y, 1.0f, 1e-5f);
    go.GetTransform().SetPosition(Vector3f(1.0f, 0.0f, 0.0f));
    manager->Update();
    v = SentVelocity();
    EXPECT_NEAR(v.x, inverseStep, 1e-3f);
    EXPECT_EQ(v.y, 0.0f);
    manager->Update(); // no movement since
    EXPECT_EQ(SentVelocity().x, 0.0f);
}

// Under a rigid body the listener sends in the fixed step only; a disabled listener sends nothing.
TEST_F(AudioListenerTest, RigidBodiesMoveTheListenerToTheFixedStep)
{
    GameObject& go = CreateGameObjectWithComponents("ears", {"Transform", "Rigidbody"});
    objects.push_back(&go);
    AudioListener* listener = AddListener(go);
    go.GetTransform().SetPosition(Vector3f(0.0f, 2.0f, 0.0f));
    manager->Update();
    EXPECT_EQ(listener->GetVelocityUpdateMode(), 1);
    EXPECT_EQ(SentVelocity().y, 0.0f); // the frame update sent nothing
    manager->FixedUpdate();
    EXPECT_NEAR(SentVelocity().y, 2.0f * inverseStep, 1e-3f);
    listener->SetEnabled(false);
    EXPECT_EQ(manager->GetActiveListener(), nullptr);
}

// An echo on the listener's game object joins the "FX_IgnoreVol" chain: a unit impulse played there comes
// back at the wet level (1) after the echo's delay (500 ms at 48 kHz); without the echo nothing follows it.
TEST_F(AudioListenerTest, FiltersOfTheGameObjectJoinTheWholeMix)
{
    GameObject& go = CreateGameObjectWithComponents("ears", {"Transform"});
    objects.push_back(&go);
    std::string error;
    ASSERT_NE(CreateAndAttachComponent(go, AudioEchoFilter::kClassID, nullptr, nullptr, &error), nullptr) << error;
    AddListener(go);
    std::vector<float> impulse(48000, 0.0f);
    impulse[0] = 1.0f;
    FMOD::Sound* sound = FloatSound(impulse);
    ASSERT_NE(sound, nullptr);
    FMOD::Channel* channel = manager->PlaySound(sound, true);
    ASSERT_NE(channel, nullptr);
    channel->setChannelGroup(manager->GetChannelGroupFXIgnoreVolume());
    channel->setPaused(false);
    std::vector<float> out(2 * 24001, 0.0f);
    ASSERT_EQ(manager->GetFMODSystem()->mixNullOutput(out.data(), 24001), FMOD_OK);
    sound->release();
    const float dry = out[0];
    ASSERT_GT(dry, 0.0f);
    EXPECT_NEAR(out[2 * 24000], dry, 1e-4f);
    EXPECT_NEAR(out[2 * 12000], 0.0f, 1e-6f);
}
