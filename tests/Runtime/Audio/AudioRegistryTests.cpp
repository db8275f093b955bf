// The audio manager's registries and what it drives through them: the frame and fixed updates in
// registry order, the start queue with its mixer-clock starts, pause and resume, the reset's passes over
// sources, listeners and zones, the velocity mode, the roll-off callback and the kit memory labels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Platform/Audio/fmod.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Transform/Transform.h"
#include "tests/Runtime/Audio/AudioTestSupport.h"

// One list shared by the test classes below, created on first use. It outlives a single test, so
// the fixture clears it during set-up.
std::vector<std::string>& AudioTestCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

namespace
{
// Entries read like "A.Update". The tests compare the whole list, so the order of the calls and
// any extra call count as well.
void Note(const std::string& name, const std::string& call) { AudioTestCalls().push_back(name + "." + call); }

// Both a component, which the object system can create and attach by class ID, and the listener
// interface the manager calls. Its overrides do nothing but note the call.
class TestListener : public AudioBehaviour, public AudioListenerBase
{
public:
    static constexpr int kClassID = 81;
    TestListener(MemoryLabel label, ObjectCreationMode mode) : AudioBehaviour(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    // Left empty so that enabling the component does not list it. Each test adds its listeners
    // itself and so decides their order.
    void AddToManager() override {}
    void RemoveFromManager() override {}
    void Update() override { Note(name, "Update"); }
    void FixedUpdate() override { Note(name, "FixedUpdate"); }
    void ApplyFilters() override { Note(name, "ApplyFilters"); }
    std::string name = "listener";
};

// A source without playback of its own. The tests set its channel, playing and scheduled fields to
// steer what the manager decides, then read the noted calls to see what it did.
class TestSource : public AudioBehaviour, public AudioSourceBase
{
public:
    static constexpr int kClassID = 82;
    TestSource(MemoryLabel label, ObjectCreationMode mode) : AudioBehaviour(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    // The awake mode becomes part of the entry, so the reset test can expect "S.Awake0".
    void AwakeAfterLoad(int awakeMode) override { Note(name, "Awake" + std::to_string(awakeMode)); }
    void AddToManager() override {}
    void RemoveFromManager() override {}
    void Update() override { Note(name, "Update"); }
    void FixedUpdate() override { Note(name, "FixedUpdate"); }
    FMOD::Channel* GetMainChannel() const override { return channel; }
    bool IsPlaying() const override { return playing; }
    void Pause() override { Note(name, "Pause"); }
    void PauseOneShots() override { Note(name, "PauseOneShots"); }
    void ResumeOneShots() override { Note(name, "ResumeOneShots"); }
    // The delay is cut to a whole number in the note: 0.0 gives "Play0", and 0.5 would give the
    // same.
    void Play(double delay) override { Note(name, "Play" + std::to_string(int(delay))); }
    bool HasScheduledStartOrEnd() const override { return scheduled; }
    void ShiftScheduledDelays(uint64_t ticks) override { Note(name, "Shift" + std::to_string(ticks)); }
    // A simple curve with easy values: distance 3 gives 1 / (1 + 3) = 0.25, the number the
    // roll-off test expects.
    float GetRolloffGain(float distance) const override { return 1.0f / (1.0f + distance); }
    void ChannelEnded(FMOD::Channel*) override { Note(name, "ChannelEnded"); }
    void ReleaseAudioObjects() override { Note(name, "Release"); }
    std::string name = "source";
    FMOD::Channel* channel = nullptr;
    bool playing = true;
    bool scheduled = false;
};

// Derives from Behaviour directly and not from AudioBehaviour like the other two. It has no fixed
// update to note, so zones are missing from that part of the expected calls.
class TestZone : public Behaviour, public AudioReverbZoneBase
{
public:
    static constexpr int kClassID = 167;
    TestZone(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    void AddToManager() override {}
    void RemoveFromManager() override {}
    void Update() override { Note(name, "Update"); }
    void CreateReverb() override { Note(name, "CreateReverb"); }
    void ReleaseReverb() override { Note(name, "ReleaseReverb"); }
    std::string name = "zone";
};

// An empty component. Only its class ID and registered name matter, because the velocity mode
// depends on whether such a component is present.
class TestRigidbody : public Component
{
public:
    static constexpr int kClassID = 54;
    TestRigidbody(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
};

// Registered with the class list's pass, base first.
template <class T, class Base>
void RegisterTestClass()
{
    static const char* const kNames[] = {"Rigidbody", "AudioListener", "AudioSource", "AudioReverbZone"};
    // The name is chosen by class ID, and game objects are built from these names, as with
    // "Rigidbody" below. The last branch takes whatever is not 54, 81 or 82, so a further test
    // class needs a branch of its own.
    const char* name = T::kClassID == 54   ? kNames[0]
                       : T::kClassID == 81 ? kNames[1]
                       : T::kClassID == 82 ? kNames[2]
                                           : kNames[3];
    // The base may not have been registered yet when this callback runs. The check registers it
    // when needed and avoids doing so twice.
    if (GetClassRecord(Base::kClassID) == nullptr)
        Base::RegisterClass();
    ::RegisterClass(T::kClassID, Base::kClassID, name, sizeof(T), &ProduceObject<T>, false);
}
} // namespace

// Stands outside the unnamed namespace because the test environment in another source file calls
// it. It must run before InitializeClasses.
void RegisterAudioTestClasses()
{
    // Hands over a function pointer only; the class is registered later, when the class pass calls
    // it.
    RegisterClassCallbacks(TestListener::kClassID, &RegisterTestClass<TestListener, AudioBehaviour>, nullptr, nullptr,
                           nullptr);
    RegisterClassCallbacks(TestSource::kClassID, &RegisterTestClass<TestSource, AudioBehaviour>, nullptr, nullptr,
                           nullptr);
    RegisterClassCallbacks(TestZone::kClassID, &RegisterTestClass<TestZone, Behaviour>, nullptr, nullptr, nullptr);
    RegisterClassCallbacks(TestRigidbody::kClassID, &RegisterTestClass<TestRigidbody, Component>, nullptr, nullptr,
                           nullptr);
}

namespace
{
class AudioRegistryTest : public NoSoundAudioTest
{
protected:
    void SetUp() override
    {
        NoSoundAudioTest::SetUp();
        // Cleared after the base set-up, so nothing noted while the manager starts can show up in
        // a test's list.
        AudioTestCalls().clear();
    }
    void TearDown() override
    {
        // The sound was made through the fixture's manager, so it is released before the base
        // class takes the fixture down.
        if (sound != nullptr)
            sound->release();
        NoSoundAudioTest::TearDown();
    }
    template <class T>
    T* Make(const char* name)
    {
        // This overload hides the base fixture's Make, so the qualified call is needed to reach
        // it; an unqualified one would look here first.
        T* object = NoSoundAudioTest::Make<T>();
        object->name = name;
        return object;
    }
    // A paused channel of a one-second silent sound, its user data the source.
    FMOD::Channel* PausedChannel(TestSource& source)
    {
        // Made on first use and then shared by all channels of the test, so TearDown has a single
        // sound to release.
        if (sound == nullptr)
            sound = RawFloatSound(*manager, std::vector<float>(48000, 0.0f));
        FMOD::Channel* channel = manager->PlaySound(sound, true);
        // The cast matters because user data is a void pointer and the source has two bases.
        // AudioSourceBase may lie at another address than the object, and the reader gets back
        // exactly the pointer stored here.
        channel->setUserData(static_cast<AudioSourceBase*>(&source));
        source.channel = channel;
        return channel;
    }
    static uint64_t StartClock(FMOD::Channel* channel)
    {
        unsigned hi = 0, lo = 0;
        channel->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &hi, &lo);
        // The clock comes in two 32-bit halves. The upper one is widened before the shift, as
        // shifting a 32-bit value by 32 is undefined. With hi 1 and lo 5 the result is 4294967301.
        return (uint64_t(hi) << 32) | lo;
    }
    static bool Paused(FMOD::Channel* channel)
    {
        bool paused = false;
        channel->getPaused(&paused);
        return paused;
    }
    // Stays null in tests that never ask for a channel; TearDown checks for that.
    FMOD::Sound* sound = nullptr;
};

using Calls = std::vector<std::string>;

TEST_F(AudioRegistryTest, UpdatesVisitOldestFirstAndSkipPausedSources)
{
    TestListener* listener = Make<TestListener>("L");
    TestSource* a = Make<TestSource>("A");
    TestSource* b = Make<TestSource>("B");
    TestSource* paused = Make<TestSource>("P");
    TestZone* zone = Make<TestZone>("Z");
    manager->AddListener(*listener);
    manager->MoveSourceToList(*a, false);
    manager->MoveSourceToList(*b, false);
    manager->MoveSourceToList(*paused, true);
    manager->AddReverbZone(*zone);
    manager->Update();
    manager->FixedUpdate();
    // The frame update goes through listeners, playing sources and then zones, while the fixed
    // update stops after the sources. P never appears because it is in the paused list.
    EXPECT_EQ(AudioTestCalls(), (Calls{"L.Update", "A.Update", "B.Update", "Z.Update", "L.FixedUpdate", "A.FixedUpdate",
                                       "B.FixedUpdate"}));
    // Moving a source unlinks it first; linking again where it is changes nothing.
    manager->MoveSourceToList(*a, true);
    manager->MoveSourceToList(*b, false);
    // A source is in one list at a time, so entering the paused list has taken A out of the
    // playing list.
    EXPECT_FALSE(manager->IsSourcePlayingListed(*a));
    EXPECT_TRUE(manager->IsSourcePausedListed(*a));
    AudioTestCalls().clear();
    manager->Update();
    EXPECT_EQ(AudioTestCalls(), (Calls{"L.Update", "B.Update", "Z.Update"}));
    manager->RemoveSource(*b);
    manager->RemoveReverbZone(*zone);
    manager->RemoveListener(*listener);
    AudioTestCalls().clear();
    // A and P are still in the paused list here, which shows that paused sources alone cause no
    // calls.
    manager->Update();
    EXPECT_TRUE(AudioTestCalls().empty());
}

TEST_F(AudioRegistryTest, ActiveListenerIsTheNewest)
{
    // With no listener in the registry the answer is null, so callers have to expect that.
    EXPECT_EQ(manager->GetActiveListener(), nullptr);
    TestListener* first = Make<TestListener>("first");
    TestListener* second = Make<TestListener>("second");
    manager->AddListener(*first);
    manager->AddListener(*second);
    EXPECT_EQ(manager->GetActiveListener(), second);
    manager->AddListener(*first); // already listed: stays where it is
    EXPECT_EQ(manager->GetActiveListener(), second);
    // Removing the newest makes the one added before it active again.
    manager->RemoveListener(*second);
    EXPECT_EQ(manager->GetActiveListener(), first);
}

// At the 48000 Hz mixer: 2.5 s on the clock starts at 120000 plus the paused time; -0.5 s 24000 after now.
TEST_F(AudioRegistryTest, StartQueueSetsMixerClockStarts)
{
    // The mixer runs 1000 ticks, then 300 more under pause. The raw clock therefore stands at 1300
    // when the sources are queued, with 300 ticks counted as pause.
    manager->GetFMODSystem()->mixNullOutput(nullptr, 1000);
    manager->SetPause(true);
    manager->GetFMODSystem()->mixNullOutput(nullptr, 300);
    manager->SetPause(false);
    ASSERT_EQ(manager->GetAccumulatedPauseTicks(), 300u);
    TestSource* timed = Make<TestSource>("timed");
    TestSource* delayed = Make<TestSource>("delayed");
    TestSource* now = Make<TestSource>("now");
    FMOD::Channel* timedChannel = PausedChannel(*timed);
    FMOD::Channel* delayedChannel = PausedChannel(*delayed);
    FMOD::Channel* nowChannel = PausedChannel(*now);
    // The sign selects the meaning: a positive time is a point on the clock, a negative one a
    // delay from now, and zero an immediate start.
    manager->ScheduleSourceStart(*timed, 2.5);
    manager->ScheduleSourceStart(*delayed, -0.5);
    manager->ScheduleSourceStart(*now, 0.0);
    // Scheduling only queues the source. The channel gets its start clock and leaves its pause in
    // the next Update.
    EXPECT_TRUE(manager->IsSourceQueued(*timed));
    manager->Update();
    // The time 2.5 s is 2.5 x 48000 = 120000 ticks on the clock without pauses. The 300 paused
    // ticks are added because the mixer counts them.
    EXPECT_EQ(StartClock(timedChannel), 120000u + 300u);
    // Half a second is 24000 ticks, added to the raw mixer clock of 1300, so the pause is already
    // included.
    EXPECT_EQ(StartClock(delayedChannel), 24000u + 1300u);
    EXPECT_EQ(StartClock(nowChannel), 0u);
    EXPECT_TRUE(timed->m_HasStartDelay);
    EXPECT_FALSE(now->m_HasStartDelay);
    // All three are unpaused at once, also those that start later: the start clock on the channel
    // holds back the sound, not the pause flag.
    for (TestSource* s : {timed, delayed, now})
    {
        EXPECT_FALSE(manager->IsSourceQueued(*s));
        EXPECT_TRUE(manager->IsSourcePlayingListed(*s));
        EXPECT_FALSE(Paused(s->channel));
    }
}

TEST_F(AudioRegistryTest, QueuedWhilePausedStartsPausedUnlessIgnoringThePause)
{
    manager->SetPause(true);
    TestSource* plain = Make<TestSource>("plain");
    TestSource* ignoring = Make<TestSource>("ignoring");
    TestSource* user = Make<TestSource>("user");
    // Set before the source is queued, as the flag is consulted when the queue is worked off.
    ignoring->m_IgnoreListenerPause = true;
    PausedChannel(*plain);
    PausedChannel(*ignoring);
    PausedChannel(*user);
    manager->SetPause(false);
    user->m_UserPaused = true;
    manager->SetPause(true);
    for (TestSource* s : {plain, ignoring, user})
        manager->ScheduleSourceStart(*s, 0.0);
    // The queue is emptied even while the manager is paused. What differs is the state each source
    // ends in: its channel paused and in the paused list, or running and in the playing list.
    manager->Update();
    EXPECT_TRUE(Paused(plain->channel));
    EXPECT_TRUE(manager->IsSourcePausedListed(*plain));
    // The ignoring source runs although the manager is paused; it is the only one of the three to
    // enter the playing list.
    EXPECT_FALSE(Paused(ignoring->channel));
    EXPECT_TRUE(manager->IsSourcePlayingListed(*ignoring));
    EXPECT_TRUE(Paused(user->channel));
    EXPECT_TRUE(manager->IsSourcePausedListed(*user));
}

TEST_F(AudioRegistryTest, PauseMovesPlayingSourcesAndResumeShiftsTheirSchedules)
{
    TestSource* playing = Make<TestSource>("playing");
    TestSource* stopped = Make<TestSource>("stopped");
    // A source that is listed but not playing takes the other path: only its one-shots are paused,
    // and it stays in the playing list.
    stopped->playing = false;
    playing->scheduled = true;
    manager->MoveSourceToList(*playing, false);
    manager->MoveSourceToList(*stopped, false);
    // Moves the clock off zero before the pause. The shift on resume must then be the 500 ticks of
    // the pause and not the 564 on the clock.
    manager->GetFMODSystem()->mixNullOutput(nullptr, 64);
    manager->SetPause(true);
    manager->SetPause(true); // already paused: nothing
    EXPECT_EQ(AudioTestCalls(), (Calls{"playing.Pause", "playing.PauseOneShots", "stopped.PauseOneShots"}));
    EXPECT_TRUE(manager->IsSourcePausedListed(*playing));
    EXPECT_TRUE(manager->IsSourcePlayingListed(*stopped));
    AudioTestCalls().clear();
    manager->GetFMODSystem()->mixNullOutput(nullptr, 500);
    manager->SetPause(false);
    // The paused source is started again first and its schedule shifted after that. The stopped
    // one only gets its one-shots back.
    EXPECT_EQ(AudioTestCalls(), (Calls{"playing.Play0", "playing.Shift500", "stopped.ResumeOneShots"}));
    AudioTestCalls().clear();
    // Resuming without a pause calls nothing, just as a second pause does.
    manager->SetPause(false);
    EXPECT_TRUE(AudioTestCalls().empty());
}

TEST_F(AudioRegistryTest, ResetReleasesAndRemakesEveryMember)
{
    // The test never puts this source in the playing or paused list, yet the reset reaches it. The
    // reset therefore does not depend on those two lists.
    TestSource* source = Make<TestSource>("S");
    TestZone* zone = Make<TestZone>("Z");
    // A filter on the listener's game object loses its unit in the shutdown.
    GameObject& go = CreateGameObjectWithComponents("ears", {"Transform"});
    objects.push_back(&go);
    std::string error;
    auto* echo = static_cast<AudioEchoFilter*>(
        CreateAndAttachComponent(go, AudioEchoFilter::kClassID, nullptr, nullptr, &error));
    ASSERT_NE(echo, nullptr) << error;
    // GetDSP creates the unit, so there is something for the reset to take away.
    ASSERT_NE(echo->GetDSP(), nullptr);
    auto* listener =
        static_cast<TestListener*>(CreateAndAttachComponent(go, TestListener::kClassID, nullptr, nullptr, &error));
    ASSERT_NE(listener, nullptr) << error;
    listener->name = "L";
    // The listener was attached by class ID, but its empty AddToManager does not list it, so the
    // test does.
    manager->AddListener(*listener);
    manager->AddReverbZone(*zone);
    // The new mode takes effect through AwakeAfterLoad, which runs the reset.
    manager->m_DefaultSpeakerMode = 5;
    manager->AwakeAfterLoad(0);
    EXPECT_EQ(manager->GetEffectiveSpeakerMode(), 5);
    // Everything is released before anything is made again: sources and zones first, then the
    // sources wake, the listener applies its filters and the zones create their reverbs.
    EXPECT_EQ(AudioTestCalls(),
              (Calls{"S.Release", "Z.ReleaseReverb", "S.Awake0", "L.ApplyFilters", "Z.CreateReverb"}));
    EXPECT_EQ(echo->GetDSPIfCreated(), nullptr);
    (void)source;
}

TEST_F(AudioRegistryTest, VelocityModeIsFixedUnderARigidbody)
{
    // The name "Rigidbody" leads to the test class registered above under ID 54.
    GameObject& parent = CreateGameObjectWithComponents("body", {"Transform", "Rigidbody"});
    GameObject& child = CreateGameObjectWithComponents("child", {"Transform"});
    GameObject& alone = CreateGameObjectWithComponents("alone", {"Transform"});
    objects.insert(objects.end(), {&parent, &alone}); // the child goes with its parent
    child.GetTransform().SetParent(parent.GetTransformPtr());
    EXPECT_EQ(AudioManager::GetVelocityUpdateMode(parent), 1);
    // The child has no rigidbody of its own, so the mode comes from its parent.
    EXPECT_EQ(AudioManager::GetVelocityUpdateMode(child), 1);
    EXPECT_EQ(AudioManager::GetVelocityUpdateMode(alone), 2);
}

// The kit asks the roll-off callback for 3D channels: the source of the channel's user data decides.
TEST_F(AudioRegistryTest, RolloffCallbackAsksTheChannelsSource)
{
    TestSource* source = Make<TestSource>("S");
    FMOD::Channel* channel = PausedChannel(*source);
    EXPECT_FLOAT_EQ(RolloffCallback(channel, 3.0f), 0.25f);
    // Without a source to ask, whether the user data or the channel itself is null, the gain is 0
    // and the sound is silent.
    channel->setUserData(nullptr);
    EXPECT_FLOAT_EQ(RolloffCallback(channel, 3.0f), 0.0f);
    EXPECT_FLOAT_EQ(RolloffCallback(nullptr, 3.0f), 0.0f);

    // Through the mixer: a constant 1 at distance 3 straight ahead plays at 1 / (1 + 3) on both sides.
    FMOD::Sound* loud = RawFloatSound(*manager, std::vector<float>(64, 1.0f), FMOD_3D | FMOD_3D_CUSTOMROLLOFF);
    ASSERT_NE(loud, nullptr);
    // Started paused because the user data and the position must be set before the first frame is
    // mixed; without user data the callback would answer 0.
    FMOD::Channel* played = manager->PlaySound(loud, true);
    played->setUserData(static_cast<AudioSourceBase*>(source));
    const FMOD_VECTOR at{0, 0, 3};
    played->set3DAttributes(&at, nullptr);
    played->setPaused(false);
    float out[2] = {};
    manager->GetFMODSystem()->mixNullOutput(out, 1);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], 0.25f);
    // This sound is separate from the fixture's shared one, which TearDown releases, so it is
    // released here.
    loud->release();
}

TEST(AudioMemoryLabels, KitMemoryTypesChooseTheirLabels)
{
    struct Case
    {
        unsigned type;
        MemLabelIdentifier label;
    };
    // The upper bits do not count: 0x10004 gets the label of 4 and 0xFFFF0008 that of 8. Types 3
    // and 9 share the general label with 0.
    const Case cases[] = {{0, kMemFMODId}, {1, kMemFMODStreamId},       {2, kMemFMODStreamId},
                          {3, kMemFMODId}, {4, kMemFMODSampleId},       {8, kMemFMODExtraDSPId},
                          {9, kMemFMODId}, {0x10004, kMemFMODSampleId}, {0xFFFF0008u, kMemFMODExtraDSPId}};
    for (const Case& c : cases)
        EXPECT_EQ(FMODMemoryLabelOf(c.type), c.label) << c.type;
    void* block = FMODAllocate(100, 4, nullptr);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    // The block may move when it grows, so the old pointer is overwritten and only the returned
    // one is freed.
    block = FMODReallocate(block, 5000, 4, nullptr);
    ASSERT_NE(block, nullptr);
    FMODFree(block, 4, nullptr);
}
} // namespace
