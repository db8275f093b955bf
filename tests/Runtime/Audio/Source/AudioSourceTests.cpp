// The audio source and reverb zone heard through the no-sound output: volume and pan by distance for each
// roll-off kind, doppler, one-shots, delayed starts on the mixer clock, pause and resume, and a reverb zone
// off and Generic; the clamps and preset fields of both.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Platform/Audio/fmod.h"
#include "tests/Runtime/Audio/AudioTestSupport.h"
#include "tests/support/WavBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"

namespace
{
class SourceEnvironment : public testing::Environment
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
        RegisterClass_AudioLowPassFilter();
        RegisterClass_AudioListener();
        RegisterClass_AudioSource();
        RegisterClass_AudioClip();
        RegisterClass_AudioReverbZone();
        RegisterClass_PlayerSettings();
        RegisterClass_TimeManager();
        RegisterClass_Transform();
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
const bool kEnvironment = (::testing::AddGlobalTestEnvironment(new SourceEnvironment), true);

class AudioSourceTest : public NoSoundAudioTimedTest
{
protected:
    void SetUp() override
    {
        NoSoundAudioTimedTest::SetUp();
        if (HasFatalFailure())
            return;
        manager->m_DisableAudio = false; // sources refuse to play while audio is disabled
        GameObject& ears = CreateGameObjectWithComponents("ears", {"Transform"});
        objects.push_back(&ears);
        std::string error;
        ASSERT_NE(CreateAndAttachComponent(ears, AudioListener::kClassID, nullptr, nullptr, &error), nullptr) << error;
    }
    AudioClip* Clip(const std::vector<int16_t>& samples)
    {
        auto* clip = static_cast<AudioClip*>(
            CreateObjectOfClass(AudioClip::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        clips.push_back(clip);
        const std::vector<uint8_t> wav = MonoWav16(48000, samples);
        EXPECT_TRUE(clip->InitFromMemory(wav.data(), wav.size(), true, false, 0, 0, 0));
        return clip;
    }
    // Samples 0, 1, 2, ...: the output tells how far the channel has read.
    AudioClip* RampClip()
    {
        std::vector<int16_t> s(30000);
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = int16_t(i);
        return Clip(s);
    }
    AudioClip* ConstantClip() { return Clip(std::vector<int16_t>(96000, 16384)); }
    AudioSource* Source(const Vector3f& position, AudioClip* clip)
    {
        GameObject& go = CreateGameObjectWithComponents("speaker", {"Transform"});
        objects.insert(objects.begin(), &go);
        go.GetTransform().SetPosition(position);
        std::string error;
        auto* source =
            static_cast<AudioSource*>(CreateAndAttachComponent(go, AudioSource::kClassID, nullptr, nullptr, &error));
        EXPECT_NE(source, nullptr) << error;
        source->SetAudioClip(clip);
        return source;
    }
    std::vector<float> Mix(unsigned frames)
    {
        std::vector<float> out(2 * frames, 0.0f);
        EXPECT_EQ(manager->GetFMODSystem()->mixNullOutput(out.data(), frames), FMOD_OK);
        return out;
    }
    ~AudioSourceTest() override
    {
        for (AudioClip* clip : clips)
            DestroyObjectImmediate(clip, true);
    }
    std::vector<AudioClip*> clips;
};
constexpr float kRamp = 1.0f / 32768.0f; // one step of the ramp clip
} // namespace

// A constant of 0.5 heard from +x of a listener facing +z: the 3D pan puts it on the right only, at the
// roll-off gain: logarithmic 1/4 at distance 4 (min 1), linear (11 - 6) / 10 at 6, the custom curve's
// (0, 1)-(1, 0) half-way value 0.5 at 5 of 10.
TEST_F(AudioSourceTest, VolumeAndPanFollowDistanceAndRolloffKind)
{
    struct Case
    {
        int mode;
        float minDistance, maxDistance, x, gain;
    } cases[] = {{0, 1.0f, 500.0f, 4.0f, 0.25f},
                 {1, 1.0f, 11.0f, 6.0f, 0.5f},
                 {2, 1.0f, 10.0f, 5.0f, 0.5f},
                 {1, 1.0f, 11.0f, 20.0f, 0.0f}};
    for (const Case& c : cases)
    {
        AudioSource* source = Source(Vector3f(c.x, 0.0f, 0.0f), ConstantClip());
        source->SetRolloffMode(c.mode);
        source->SetMinDistance(c.minDistance);
        source->SetMaxDistance(c.maxDistance);
        source->Play(0.0);
        manager->Update();
        const std::vector<float> out = Mix(64);
        EXPECT_NEAR(out[2 * 63], 0.0f, 1e-4f) << c.mode;
        EXPECT_NEAR(out[2 * 63 + 1], 0.5f * c.gain, 1e-3f) << c.mode;
        source->Stop(true);
    }
}

TEST_F(AudioSourceTest, RolloffGainsAtTheEdges)
{
    AudioSource* source = Source(Vector3f(0.0f, 0.0f, 0.0f), nullptr);
    EXPECT_FLOAT_EQ(AudioSourceRolloff(*source, 0.0f), 1.0f); // 1 / 1e-6, clamped
    manager->m_RolloffScale = 2.0f;
    EXPECT_FLOAT_EQ(AudioSourceRolloff(*source, 3.0f), 0.2f); // 1 / (1 + 2 * 2)
    manager->m_RolloffScale = 1.0f;
    source->SetRolloffMode(2);
    source->SetMinDistance(0.0f);
    source->SetMaxDistance(0.0f);
    EXPECT_FLOAT_EQ(AudioSourceRolloff(*source, 3.0f), 1.0f);
    source->SetMaxDistance(10.0f);
    EXPECT_FLOAT_EQ(AudioSourceRolloff(*source, 50.0f), 0.0f); // the curve's end value held
    source->SetMaxDistance(-1.0f);
    EXPECT_FLOAT_EQ(source->GetMaxDistance(), 0.0f); // at least the min distance
}

// A source 5 ahead (within its min distance of 10) moving towards the listener at 34 units per second reads its ramp faster by
// 340 / (340 - 34); with doppler level 0 it reads at the clip's rate.
TEST_F(AudioSourceTest, DopplerOffAndOn)
{
    const float inverseStep = time->GetInvDeltaTime();
    ASSERT_GT(inverseStep, 0.0f);
    for (float level : {0.0f, 1.0f})
    {
        AudioSource* source = Source(Vector3f(0.0f, 0.0f, 5.0f), RampClip());
        source->SetMinDistance(10.0f);
        source->SetDopplerLevel(level);
        source->Play(0.0);
        manager->Update();
        GameObject& go = *source->GetGameObjectPtr();
        go.GetTransform().SetPosition(Vector3f(0.0f, 0.0f, 5.0f - 34.0f / inverseStep));
        manager->Update();
        const std::vector<float> out = Mix(1001);
        const float factor = level == 0.0f ? 1.0f : 340.0f / 306.0f;
        EXPECT_NEAR(out[2 * 1000], 1000.0f * factor * kRamp, 2.0f * kRamp) << level;
        source->Stop(true);
    }
}

// Three one-shots overlap with volume times their own scale (0.5 x (0.2 + 0.4 + 0.6) of a 0.5 constant);
// their channels carry the tagged record, which the roll-off callback resolves to the source. Stopping ends
// them; the main channel's pause does not.
TEST_F(AudioSourceTest, OneShotsOverlapAndStopWithTheSource)
{
    AudioClip* clip = ConstantClip();
    AudioSource* source = Source(Vector3f(0.0f, 0.0f, 0.5f), nullptr);
    source->SetVolume(0.5f);
    for (float scale : {0.2f, 0.4f, 0.6f})
        source->PlayOneShot(clip, scale);
    ASSERT_EQ(source->GetOneShots().size(), 3u);
    EXPECT_EQ(AudioSourceBase::FromChannel(source->GetOneShots()[1]->channel), source);
    source->Pause();
    manager->Update();
    std::vector<float> out = Mix(16);
    EXPECT_NEAR(out[2 * 15], 0.5f * 1.2f * 0.5f, 1e-3f);
    source->Stop(true);
    EXPECT_TRUE(source->GetOneShots().empty());
    out = Mix(16);
    EXPECT_EQ(out[2 * 15], 0.0f);
}

// PlayDelayed(0.5) starts 24000 frames after the next update; the mixer-clock start is exact.
TEST_F(AudioSourceTest, PlayDelayedStartsOnTheMixerClock)
{
    AudioSource* source = Source(Vector3f(0.0f, 0.0f, 0.5f), ConstantClip());
    source->Play(-0.5);
    EXPECT_TRUE(source->IsPlaying());
    manager->Update();
    EXPECT_TRUE(source->m_HasStartDelay);
    const std::vector<float> out = Mix(24010);
    EXPECT_EQ(out[2 * 23999], 0.0f);
    EXPECT_NEAR(out[2 * 24005], 0.5f, 1e-3f);
}

// Pause holds the ramp where it stopped; Play resumes from there. Pausing and resuming within one frame
// leaves the source playing after the start queue runs, and the manager's pause and resume do the same.
TEST_F(AudioSourceTest, PauseAndResume)
{
    AudioSource* source = Source(Vector3f(0.0f, 0.0f, 0.5f), RampClip());
    source->Play(0.0);
    manager->Update();
    std::vector<float> out = Mix(1000);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    out = Mix(100);
    EXPECT_EQ(out[2 * 99], 0.0f);
    source->Play(0.0);
    EXPECT_FALSE(source->IsUserPaused());
    out = Mix(10);
    EXPECT_NEAR(out[0], 1000.0f * kRamp, 1.5f * kRamp);

    source->Stop(true);
    source->Play(0.0);
    source->Pause();
    source->Play(0.0); // before the start queue runs
    manager->Update();
    out = Mix(10);
    EXPECT_GT(out[2 * 9], 0.0f);
    EXPECT_TRUE(source->IsPlaying());

    manager->SetPause(true);
    EXPECT_TRUE(manager->IsSourcePausedListed(*source));
    out = Mix(10);
    EXPECT_EQ(out[2 * 9], 0.0f);
    manager->SetPause(false);
    EXPECT_TRUE(manager->IsSourcePlayingListed(*source));
    out = Mix(10);
    EXPECT_GT(out[2 * 9], 0.0f);
}

// An impulse at the zone's centre: with the Generic preset a reverb tail follows it, with "off" (room
// -10000) nothing does.
TEST_F(AudioSourceTest, ReverbZoneOffAndGeneric)
{
    for (int preset : {0, 1})
    {
        GameObject& room = CreateGameObjectWithComponents("room", {"Transform"});
        objects.insert(objects.begin(), &room);
        std::string error;
        auto* zone = static_cast<AudioReverbZone*>(
            CreateAndAttachComponent(room, AudioReverbZone::kClassID, nullptr, nullptr, &error));
        ASSERT_NE(zone, nullptr) << error;
        zone->m_ReverbPreset = preset;
        zone->AwakeAfterLoad(0);
        ASSERT_NE(zone->GetReverb(), nullptr);
        std::vector<int16_t> impulse(48000, 0);
        impulse[0] = 32767;
        AudioSource* source = Source(Vector3f(0.0f, 0.0f, 0.0f), Clip(impulse));
        source->Play(0.0);
        manager->Update();
        const std::vector<float> out = Mix(12000);
        float tail = 0.0f;
        for (size_t i = 2 * 2000; i < out.size(); ++i)
            tail = std::max(tail, std::fabs(out[i]));
        if (preset == 0)
            EXPECT_EQ(tail, 0.0f);
        else
            EXPECT_GT(tail, 1e-4f);
        source->Stop(true);
        zone->SetEnabled(false);
    }
}

TEST_F(AudioSourceTest, ReverbZoneClampsAndPresetFields)
{
    GameObject& room = CreateGameObjectWithComponents("room", {"Transform"});
    objects.push_back(&room);
    std::string error;
    auto* zone = static_cast<AudioReverbZone*>(
        CreateAndAttachComponent(room, AudioReverbZone::kClassID, nullptr, nullptr, &error));
    ASSERT_NE(zone, nullptr) << error;
    zone->m_MinDistance = -5.0f;
    zone->m_MaxDistance = 3.0f;
    zone->m_HFReference = 500.0f;
    zone->CheckConsistency();
    EXPECT_EQ(zone->m_MinDistance, 0.0f);
    EXPECT_EQ(zone->m_MaxDistance, 3.0f);
    EXPECT_EQ(zone->m_HFReference, 1000.0f);
    zone->m_MinDistance = 20.0f;
    zone->m_MaxDistance = 15.0f;
    zone->CheckConsistency();
    EXPECT_EQ(zone->m_MaxDistance, 20.0f);

    zone->m_ReverbPreset = 2;
    zone->m_Room = -500;
    zone->m_RoomRolloffFactor = 5.0f;
    zone->AwakeAfterLoad(0);
    EXPECT_EQ(zone->m_Room, -1000);
    EXPECT_EQ(zone->m_RoomRolloffFactor, 0.0f);

    zone->m_ReverbPreset = 27;
    zone->m_Room = -700;
    zone->AwakeAfterLoad(0);
    FMOD_REVERB_PROPERTIES sent{};
    ASSERT_EQ(zone->GetReverb()->getProperties(&sent), FMOD_OK);
    EXPECT_EQ(sent.Room, -700);
    EXPECT_EQ(sent.Flags, 0x33fu);
    EXPECT_EQ(sent.EnvDiffusion, 1.0f);
    EXPECT_EQ(sent.ModulationTime, 0.25f);
}

// Loading clamps, repairs empty curves and keeps the max distance above the min; a run-time pitch of 5 is
// kept, an infinite one refused.
TEST_F(AudioSourceTest, ConsistencyAndPitch)
{
    ExpectLoggedError("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!");
    AudioSource* source = Source(Vector3f(0.0f, 0.0f, 0.0f), nullptr);
    source->Reset();
    EXPECT_EQ(source->GetRolloffCurve().GetKeyCount(), 2);
    EXPECT_EQ(source->GetPanLevel(), 1.0f);
    source->SetPitch(5.0f);
    EXPECT_EQ(source->GetPitch(), 5.0f);
    source->SetPitch(INFINITY);
    EXPECT_EQ(source->GetPitch(), 5.0f);
    source->CheckConsistency();
    EXPECT_EQ(source->GetPitch(), 3.0f);
    source->SetMinDistance(4.0f);
    source->SetMaxDistance(2.0f);
    EXPECT_EQ(source->GetMaxDistance(), 4.0f);
    source->CheckConsistency();
    EXPECT_FLOAT_EQ(source->GetMaxDistance(), 4.0f + 1e-6f);
    EXPECT_EQ(source->GetTime(), 0.0f);
    source->SetTime(2.0f);
    EXPECT_EQ(source->GetTimeSamples(), 0u);
}

// Seeking a playing channel by time and by samples; a negative or NaN time starts at the beginning (the ramp
// clip's output is the position the channel reads).
TEST_F(AudioSourceTest, TimeAndSampleSeekingOnAPlayingChannel)
{
    AudioSource* source = Source(Vector3f(0.0f, 0.0f, 0.5f), RampClip());
    source->Play(0.0);
    manager->Update();
    Mix(100);
    struct Case
    {
        const char* what;
        void (*seek)(AudioSource&);
        unsigned position;
    };
    const Case cases[] = {
        {"time 0.125", [](AudioSource& a) { a.SetTime(0.125f); }, 6000},
        {"samples 25000", [](AudioSource& a) { a.SetTimeSamples(25000); }, 25000},
        {"time -0.5", [](AudioSource& a) { a.SetTime(-0.5f); }, 0},
        {"time -infinity", [](AudioSource& a) { a.SetTime(-INFINITY); }, 0},
        {"time NaN", [](AudioSource& a) { a.SetTime(std::nanf("")); }, 0},
    };
    for (const Case& c : cases)
    {
        source->SetTimeSamples(20000);
        c.seek(*source);
        EXPECT_EQ(source->GetTimeSamples(), c.position) << c.what;
        EXPECT_NEAR(source->GetTime(), float(c.position) / 48000.0f, 1e-3f) << c.what;
        EXPECT_NEAR(Mix(1)[0], float(c.position) * kRamp, 1.5f * kRamp) << c.what;
    }
    // Stopped: the stored position takes the clamp, and the next play starts from it.
    source->Stop(true);
    source->SetTime(-2.0f);
    EXPECT_EQ(source->GetTimeSamples(), 0u);
    EXPECT_EQ(source->GetTime(), 0.0f);
    source->SetTime(0.25f);
    EXPECT_EQ(source->GetTimeSamples(), 12000u);
    source->Play(0.0);
    manager->Update();
    EXPECT_NEAR(Mix(1)[0], 12000.0f * kRamp, 1.5f * kRamp);
}

// A start scheduled at audio time 0.25 s is frame 12000; a manager pause of 1000 frames moves it to 13000.
TEST_F(AudioSourceTest, ScheduledStartMovesByThePausedSpan)
{
    AudioSource* source = Source(Vector3f(0.0f, 0.0f, 0.5f), ConstantClip());
    source->Play(0.0);
    source->SetScheduledStartTime(0.25);
    EXPECT_TRUE(source->HasScheduledStartOrEnd());
    manager->Update();
    manager->SetPause(true);
    Mix(1000);
    manager->SetPause(false);
    const std::vector<float> out = Mix(12010);
    EXPECT_EQ(out[2 * 11999], 0.0f);
    EXPECT_NEAR(out[2 * 12005], 0.5f, 1e-3f);
}

// The stored forms in file order: the source at version 3 with the play-on-awake meta flag, the zone's
// seventeen 4-byte fields.
TEST_F(AudioSourceTest, StoredFieldsInFileOrder)
{
    AudioSource* source = Source(Vector3f(0.0f, 0.0f, 0.0f), nullptr);
    TypeTree tree;
    GenerateTypeTree(*source, tree);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name + ":" + child.m_Type);
    EXPECT_EQ(names, (std::vector<std::string>{"m_GameObject:PPtr<GameObject>",
                                               "m_Enabled:UInt8",
                                               "m_audioClip:PPtr<AudioClip>",
                                               "m_PlayOnAwake:bool",
                                               "m_Volume:float",
                                               "m_Pitch:float",
                                               "Loop:bool",
                                               "Mute:bool",
                                               "Priority:int",
                                               "DopplerLevel:float",
                                               "MinDistance:float",
                                               "MaxDistance:float",
                                               "Pan2D:float",
                                               "rolloffMode:int",
                                               "BypassEffects:bool",
                                               "BypassListenerEffects:bool",
                                               "BypassReverbZones:bool",
                                               "rolloffCustomCurve:AnimationCurve",
                                               "panLevelCustomCurve:AnimationCurve",
                                               "spreadCustomCurve:AnimationCurve"}));
    EXPECT_EQ(tree.m_Version, 3);
    EXPECT_EQ(TypeTree::FindChildByPath(tree, "m_PlayOnAwake")->m_MetaFlag & 0x800, 0x800);

    GameObject& room = CreateGameObjectWithComponents("room", {"Transform"});
    objects.push_back(&room);
    std::string error;
    Object* zone = CreateAndAttachComponent(room, AudioReverbZone::kClassID, nullptr, nullptr, &error);
    ASSERT_NE(zone, nullptr) << error;
    TypeTree zoneTree;
    GenerateTypeTree(*zone, zoneTree);
    std::vector<std::string> zoneNames;
    for (const TypeTree& child : zoneTree.m_Children)
        zoneNames.push_back(child.m_Name + ":" + child.m_Type);
    EXPECT_EQ(zoneNames,
              (std::vector<std::string>{"m_GameObject:PPtr<GameObject>", "m_Enabled:UInt8", "m_MinDistance:float",
                                        "m_MaxDistance:float", "m_ReverbPreset:int", "m_Room:int", "m_RoomHF:int",
                                        "m_DecayTime:float", "m_DecayHFRatio:float", "m_Reflections:int",
                                        "m_ReflectionsDelay:float", "m_Reverb:int", "m_ReverbDelay:float",
                                        "m_HFReference:float", "m_RoomRolloffFactor:float", "m_Diffusion:float",
                                        "m_Density:float", "m_LFReference:float", "m_RoomLF:int"}));
}

// A low-pass filter on the source's game object with a level curve (0, 0)-(1, 1): half-way to the max
// distance the curve gives 0.5 and the cutoff becomes 22000 - 21990 x 0.5; a one-key curve leaves it alone.
TEST_F(AudioSourceTest, LowPassCutoffFollowsDistance)
{
    AudioSource* source = Source(Vector3f(250.0f, 0.0f, 0.0f), ConstantClip());
    std::string error;
    auto* lowPass = static_cast<AudioLowPassFilter*>(
        CreateAndAttachComponent(*source->GetGameObjectPtr(), AudioLowPassFilter::kClassID, nullptr, nullptr, &error));
    ASSERT_NE(lowPass, nullptr) << error;
    const float before = lowPass->m_CutoffFrequency;
    source->Play(0.0);
    manager->Update();
    EXPECT_EQ(lowPass->m_CutoffFrequency, before);
    lowPass->lowpassLevelCustomCurve = AnimationCurve();
    lowPass->lowpassLevelCustomCurve.AddKey(Keyframe(0.0f, 0.0f));
    lowPass->lowpassLevelCustomCurve.AddKey(Keyframe(1.0f, 1.0f));
    manager->Update();
    EXPECT_NEAR(lowPass->m_CutoffFrequency, 22000.0f - 21990.0f * 0.5f, 0.5f);
}

// A disabled source refuses both kinds of play with the warning; a source with only a built-in filter and no
// clip names its game object; one with neither stays silent.
TEST_F(AudioSourceTest, RefusedPlaysLogTheirReasons)
{
    AudioClip* clip = ConstantClip();
    AudioSource* source = Source(Vector3f(0.0f, 0.0f, 0.0f), nullptr);
    {
        LogCapture log;
        source->Play(0.0);
        EXPECT_TRUE(log.Lines().empty());
    }
    source->SetEnabled(false);
    {
        LogCapture log;
        source->Play(0.0);
        source->PlayOneShot(clip, 1.0f);
        ASSERT_EQ(log.Lines().size(), 2u);
        EXPECT_EQ(log.Lines()[0].text, "Can not play a disabled audio source\n \n(Filename:  Line: 0)\n\n");
        EXPECT_EQ(log.Lines()[1].text, log.Lines()[0].text);
        EXPECT_TRUE(source->GetOneShots().empty());
    }
    source->SetEnabled(true);
    std::string error;
    ASSERT_NE(
        CreateAndAttachComponent(*source->GetGameObjectPtr(), AudioLowPassFilter::kClassID, nullptr, nullptr, &error),
        nullptr)
        << error;
    LogCapture log;
    source->Play(0.0);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Only custom filters can be played. Please add a custom filter or an audioclip to "
                                   "the audiosource (speaker).\n \n(Filename:  Line: 0)\n\n");
    EXPECT_EQ(source->GetMainChannel(), nullptr);
}
