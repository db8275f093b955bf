// Audio tweens on scene objects with the engine's audio sources (no-sound output), frame by frame on the
// fixture's 20 ms clock: volume and pitch tweens to and from, one-shots that last their clip's length,
// the damped audio update, and the messages for a missing source or clip.
#include <functional>
#include <string>
#include <vector>

#include "GameScriptFixture.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "scripts/game/tween/TweenSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WavBytes.h"
#include "tests/support/LiveObjects.h"
#include "tests/support/LoggedErrors.h"

namespace
{

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using GameObjectRef = VornaEngine_GameObject_t*;
using ScriptSource = VornaEngine_AudioSource_t;
using ScriptClip = VornaEngine_AudioClip_t;

// Adds a working audio manager to the script fixture and keeps track of the clips a test makes, so
// that everything can be taken down in an order that leaves no source or clip behind its manager.
class TweenAudioTest : public GameScriptTest
{
protected:
    // The manager, sources and clips are created by class ID, so their classes are registered
    // along with those of the base fixture.
    void RegisterExtraClasses() override
    {
        GameScriptTest::RegisterExtraClasses();
        RegisterClass_PlayerSettings();
        RegisterClass_AudioManager();
        RegisterClass_AudioBehaviour();
        RegisterClass_AudioFilter();
        RegisterClass_AudioLowPassFilter();
        RegisterClass_AudioListener();
        RegisterClass_AudioSource();
        RegisterClass_AudioClip();
        RegisterClass_AudioReverbZone();
    }
    void SetUp() override
    {
        GameScriptTest::SetUp();
        m_Audio = static_cast<AudioManager*>(
            CreateObjectOfClass(AudioManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Audio->Reset();
        m_Audio->m_DisableAudio = true; // the no-sound output
        SetManagerInTable(kAudioManager, m_Audio);
        m_Audio->AwakeAfterLoad(0);
        // A fatal failure here makes gtest skip the test body; TearDown still runs.
        ASSERT_NE(m_Audio->GetFMODSystem(), nullptr);
        m_Audio->m_DisableAudio = false; // sources refuse to play while audio is disabled
        NamedScript("TweenDriver");
        Call_Game_TweenDriver_StopAllTweens();
    }
    // Works from users to providers: first the tweens that drive sources, then the objects
    // carrying the sources, then the clips, and the manager last, taken out of the manager table
    // before it is destroyed.
    void TearDown() override
    {
        Call_Game_TweenDriver_StopAllTweens();
        // The live check is needed because destroying one hierarchy can take other listed objects
        // with it.
        for (GameObject* gameObject : m_GameObjects)
            if (IsLiveObject(gameObject))
                DestroyGameObjectHierarchy(*gameObject);
        // The pointers are stale by now, and the base TearDown must not meet them again.
        m_GameObjects.clear();
        for (AudioClip* clip : m_Clips)
            if (IsLiveObject(clip))
                DestroyObjectImmediate(clip, true);
        SetManagerInTable(kAudioManager, nullptr);
        DestroyObjectImmediate(m_Audio, true);
        GameScriptTest::TearDown();
    }

    // A silent mono clip of that many samples at 48 kHz.
    ScriptClip* Clip(size_t samples)
    {
        auto* clip = static_cast<AudioClip*>(
            CreateObjectOfClass(AudioClip::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        // Recorded before loading, so TearDown destroys the clip even if the load fails.
        m_Clips.push_back(clip);
        // The count sets the length: 4320 samples last 4320 / 48000 = 0.09 s, 8640 last 0.18 s.
        const std::vector<uint8_t> wav = MonoWav16(48000, std::vector<int16_t>(samples, 0));
        EXPECT_TRUE(clip->InitFromMemory(wav.data(), wav.size(), true, false, 0, 0, 0));
        return Wrap<ScriptClip>(clip);
    }
    // Hands out one new object in both forms: the native pointer through the parameter, for
    // checking engine state, and the script wrapper as the result, for calling the driver.
    GameObjectRef Thing(GameObject*& native)
    {
        native = &NewGameObject();
        return Wrap<VornaEngine_GameObject_t>(native);
    }
    // An audio source on the object at that volume and pitch.
    AudioSource& SourceOn(GameObject& holder, float volume, float pitch)
    {
        std::string error;
        auto* source = static_cast<AudioSource*>(
            CreateAndAttachComponent(holder, AudioSource::kClassID, nullptr, nullptr, &error));
        // An EXPECT, since an ASSERT cannot be used in a function that returns a value.
        EXPECT_NE(source, nullptr) << error;
        source->SetVolume(volume);
        source->SetPitch(pitch);
        return *source;
    }
    // Looks the source up each time and gives null if the object has none, which lets a test see
    // whether a tween has added one.
    static AudioSource* NativeSource(GameObject& holder)
    {
        return static_cast<AudioSource*>(holder.QueryComponentByClassID(AudioSource::kClassID));
    }
    static ManagedObject* Key(const char* text) { return tween::Obj(Str(text)); }
    static ManagedObject* F(float value) { return tween::BoxFloat(value); }
    // Turns alternating keys and values into a tween table; the items must come in pairs.
    static tween::Table* Args(std::initializer_list<ManagedObject*> items)
    {
        ManagedArray* list = tween::NewArray(zentu::gen::kType_System_Object, static_cast<int32_t>(items.size()));
        int32_t i = 0;
        for (ManagedObject* item : items)
            tween::At<ManagedObject*>(list, i++) = item;
        return Call_Game_TweenDriver_MakeTweenArgs_ObjectArray(list);
    }
    // Counts the tween components on the object, which is not the same as the registry count: a
    // finished tween leaves the registry at once, while its component goes only at the end of that
    // frame.
    static int32_t DriverCount(GameObjectRef thing) { return tween::Length(tween::DriversOf(thing)); }

    AudioManager* m_Audio = nullptr;
    std::vector<AudioClip*> m_Clips;
};

// Linear by default; 90 ms at 20 ms a frame: the steps apply 0, 2/9, 4/9, 6/9, 8/9 and the sixth frame
// finishes on the exact end.
TEST_F(TweenAudioTest, VolumeAndPitchStepFrameByFrame)
{
    // One launch with the values expected at each stage. Launched values are separate from the
    // frame values because a from tween sets its start within the launch call, while a to tween
    // leaves the source as it is until frames run.
    struct Case
    {
        const char* name;
        float volume, pitch; // the source before the launch
        std::function<void(GameObjectRef, ScriptSource*)> launch;
        float launchedVolume, launchedPitch; // right after the launch
        float volumes[5], pitches[5];        // after each of the first five frames
        float endVolume, endPitch;
        bool sourceElsewhere; // the table names another object's source
    };
    // Each value is start + (end - start) × k × 2/9 for frame k + 1. Volume 0.2 to 1 gives 0.2 +
    // 0.8 × 2/9 = 0.37778 in the second frame; pitch 1 to 2 gives 1.22222.
    const Case cases[] = {
        {"AudioTo table",
         0.2f,
         1.0f,
         [](GameObjectRef thing, ScriptSource*)
         {
             Call_Game_TweenDriver_AudioTo_VornaEngine_GameObject_System_Collections_Hashtable(
                 thing, Args({Key("volume"), F(1.0f), Key("pitch"), F(2.0f), Key("time"), F(0.09f)}));
         },
         0.2f,
         1.0f,
         {0.2f, 0.37778f, 0.55556f, 0.73333f, 0.91111f},
         {1.0f, 1.22222f, 1.44444f, 1.66667f, 1.88889f},
         1.0f,
         2.0f,
         false},
        {"AudioTo list",
         1.0f,
         1.5f,
         [](GameObjectRef thing, ScriptSource*)
         { Call_Game_TweenDriver_AudioTo_VornaEngine_GameObject_Single_Single_Single(thing, 0.5f, 0.5f, 0.09f); },
         1.0f,
         1.5f,
         {1.0f, 0.88889f, 0.77778f, 0.66667f, 0.55556f},
         {1.5f, 1.27778f, 1.05556f, 0.83333f, 0.61111f},
         0.5f,
         0.5f,
         false},
        {"AudioFrom list",
         1.0f,
         1.0f,
         [](GameObjectRef thing, ScriptSource*)
         { Call_Game_TweenDriver_AudioFrom_VornaEngine_GameObject_Single_Single_Single(thing, 0.0f, 3.0f, 0.09f); },
         0.0f,
         3.0f,
         {0.0f, 0.22222f, 0.44444f, 0.66667f, 0.88889f},
         {3.0f, 2.55556f, 2.11111f, 1.66667f, 1.22222f},
         1.0f,
         1.0f,
         false},
        {"AudioFrom volume only keeps the pitch",
         0.8f,
         1.25f,
         [](GameObjectRef thing, ScriptSource*)
         {
             // With no pitch in the table the tween has to hold 1.25 throughout, neither resetting
             // it to a default nor drifting.
             Call_Game_TweenDriver_AudioFrom_VornaEngine_GameObject_System_Collections_Hashtable(
                 thing, Args({Key("volume"), F(0.0f), Key("time"), F(0.09f)}));
         },
         0.0f,
         1.25f,
         {0.0f, 0.17778f, 0.35556f, 0.53333f, 0.71111f},
         {1.25f, 1.25f, 1.25f, 1.25f, 1.25f},
         0.8f,
         1.25f,
         false},
        {"AudioTo with the source of another object",
         0.0f,
         1.0f,
         [](GameObjectRef thing, ScriptSource* source)
         {
             // The tweened object has no source of its own in this case, so the volume can move
             // only if the source named in the table is used.
             Call_Game_TweenDriver_AudioTo_VornaEngine_GameObject_System_Collections_Hashtable(
                 thing, Args({Key("audiosource"), tween::Obj(source), Key("volume"), F(0.9f), Key("time"), F(0.09f)}));
         },
         0.0f,
         1.0f,
         {0.0f, 0.2f, 0.4f, 0.6f, 0.8f},
         {1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
         0.9f,
         1.0f,
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject* holder = nullptr;
        GameObjectRef thing = Thing(holder);
        GameObject* speaker = holder;
        // The source goes on a second object, while the tween is still launched on, and counted
        // for, the first.
        if (c.sourceElsewhere)
            speaker = &NewGameObject();
        AudioSource& source = SourceOn(*speaker, c.volume, c.pitch);
        c.launch(thing, Wrap<ScriptSource>(&source));
        // Checked before any frame has run: only a from tween may have changed the source by now.
        EXPECT_NEAR(source.GetVolume(), c.launchedVolume, 1e-5f);
        EXPECT_NEAR(source.GetPitch(), c.launchedPitch, 1e-5f);
        for (int frame = 0; frame < 5; ++frame)
        {
            Frame();
            EXPECT_NEAR(source.GetVolume(), c.volumes[frame], 1e-4f) << "frame " << frame + 1;
            EXPECT_NEAR(source.GetPitch(), c.pitches[frame], 1e-4f) << "frame " << frame + 1;
        }
        Frame();
        // Compared exactly, unlike the frames before: the last step has to set the end value
        // itself, not an interpolation that stops close to it.
        EXPECT_EQ(source.GetVolume(), c.endVolume);
        EXPECT_EQ(source.GetPitch(), c.endPitch);
        // The registry entry is gone within the completing frame; the component check has to wait
        // for one more frame.
        EXPECT_EQ(Call_Game_TweenDriver_CountTweens_VornaEngine_GameObject(thing), 0);
        Frame();
        EXPECT_EQ(DriverCount(thing), 0) << "destroyed at the end of the completing frame";
    }
}

TEST_F(TweenAudioTest, MissingSourcesAreReportedAndNothingRuns)
{
    // The to launcher's begin raises a null reference on the missing source, which the engine logs.
    ExpectLoggedError("NullReferenceException");
    GameObject* holder = nullptr;
    GameObjectRef thing = Thing(holder);
    {
        // The from launcher needs the source at once: nothing is launched.
        LogCapture log;
        // A from tween swaps the given values with the source's current ones at launch, so it
        // cannot put off looking for the source as the to tween does.
        Call_Game_TweenDriver_AudioFrom_VornaEngine_GameObject_Single_Single_Single(thing, 0.0f, 1.0f, 0.09f);
        EXPECT_EQ(log.Count("AudioFrom requires an AudioSource"), 1) << log.Text();
        EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 0);
        EXPECT_EQ(DriverCount(thing), 0);
    }
    {
        // The to launcher starts; its begin finds no source, disposes of the tween and fails.
        LogCapture log;
        Call_Game_TweenDriver_AudioTo_VornaEngine_GameObject_Single_Single_Single(thing, 0.5f, 1.0f, 0.09f);
        // Registered at launch although the source is missing, because the search for it comes
        // only with the first frame.
        EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 1);
        Frame();
        EXPECT_EQ(log.Count("AudioTo requires an AudioSource"), 1) << log.Text();
        // Both the registry entry and the component are gone, unlike a one-shot that fails for
        // want of a clip, which keeps both.
        EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 0);
        EXPECT_EQ(DriverCount(thing), 0);
        EXPECT_EQ(NativeSource(*holder), nullptr) << "an audio tween adds no source";
    }
    {
        // The damped update reports each call and changes nothing.
        LogCapture log;
        // No frame is run: the damped update does its work within the call. Calling it twice shows
        // that the message is not held back after the first time.
        Call_Game_TweenDriver_DampAudio_VornaEngine_GameObject_Single_Single_Single(thing, 1.0f, 2.0f, 1.0f);
        Call_Game_TweenDriver_DampAudio_VornaEngine_GameObject_Single_Single_Single(thing, 1.0f, 2.0f, 1.0f);
        EXPECT_EQ(log.Count("DampAudio requires an AudioSource"), 2) << log.Text();
    }
}

// 4320 samples at 48 kHz last 0.09 s: at 20 ms a frame five steps pass it and the sixth frame completes.
TEST_F(TweenAudioTest, OneShotPlaysOnceAndLastsTheClipAtItsPitch)
{
    struct Case
    {
        const char* name;
        // When false, the object starts without a source and the tween has to add one.
        bool ownSource;
        size_t samples;
        std::function<void(GameObjectRef, ScriptClip*)> launch;
        float pitch;
    };
    // Both cases last 0.09 s, so they share the frame counts below: 8640 samples take 0.18 s at
    // pitch 1 and half of that at pitch 2, and 4320 samples take 0.09 s at pitch 1.
    const Case cases[] = {
        {"table form on the object's source, twice the clip at pitch 2", true, 8640,
         [](GameObjectRef thing, ScriptClip* clip)
         {
             // The time given is not read: the clip decides.
             Call_Game_TweenDriver_PlayOneShot_VornaEngine_GameObject_System_Collections_Hashtable(
                 thing, Args({Key("audioclip"), tween::Obj(clip), Key("pitch"), F(2.0f), Key("time"), F(5.0f)}));
         },
         2.0f},
        {"list form on an object without a source", false, 4320,
         [](GameObjectRef thing, ScriptClip* clip)
         { Call_Game_TweenDriver_PlayOneShot_VornaEngine_GameObject_VornaEngine_AudioClip_Single(thing, clip, 0.0f); },
         1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject* holder = nullptr;
        GameObjectRef thing = Thing(holder);
        if (c.ownSource)
            SourceOn(*holder, 1.0f, 1.0f);
        ScriptClip* clip = Clip(c.samples);
        c.launch(thing, clip);
        Frame();
        // Fetched after the first frame, as in the second case the source does not exist before
        // the launch. The ASSERT stops a null from being used below.
        AudioSource* source = NativeSource(*holder);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(Wrap<ScriptClip>(source->GetAudioClip()), clip);
        EXPECT_EQ(source->GetOneShots().size(), 1u) << "played once as the tween began";
        EXPECT_EQ(source->GetPitch(), c.pitch);
        // Applies only to the source the tween made; one that was already there keeps its own
        // setting.
        if (!c.ownSource) {
            EXPECT_FALSE(source->GetPlayOnAwake()) << "the added source does not play on awake";
        }
        // Five frames in all with the one above, the last steps before the clip's length is
        // passed.
        Frames(4);
        EXPECT_EQ(Call_Game_TweenDriver_CountTweens_VornaEngine_GameObject(thing), 1) << "still within the clip";
        Frame();
        EXPECT_EQ(Call_Game_TweenDriver_CountTweens_VornaEngine_GameObject(thing), 0) << "done with the clip";
        // Completion writes the final values but must not start the clip a second time.
        EXPECT_EQ(source->GetOneShots().size(), 1u) << "not played again at completion";
    }
}

TEST_F(TweenAudioTest, OneShotWithoutAClipClearsTheClipAndNeverRuns)
{
    GameObject* holder = nullptr;
    GameObjectRef thing = Thing(holder);
    AudioSource& source = SourceOn(*holder, 1.0f, 1.0f);
    ScriptClip* earlier = Clip(4320);
    // A clip is set beforehand so that the null found later shows it was cleared, not that it was
    // never there.
    Call_VornaEngine_AudioSource_set_clip_VornaEngine_AudioClip(Wrap<ScriptSource>(&source), earlier);
    LogCapture log;
    // The table has a volume but no clip, so the launch itself goes through and the failure comes
    // when the tween begins.
    Call_Game_TweenDriver_PlayOneShot_VornaEngine_GameObject_System_Collections_Hashtable(
        thing, Args({Key("volume"), F(0.5f)}));
    // Ten frames are 0.2 s, longer than the earlier clip's 0.09 s, so a tween that ran at all
    // would have ended and left the registry.
    Frames(10);
    EXPECT_TRUE(log.Contains("NullReferenceException")) << log.Text();
    EXPECT_EQ(source.GetAudioClip(), nullptr);
    EXPECT_TRUE(source.GetOneShots().empty());
    // The begin failed: the tween stays registered and its component stays, not running.
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens_VornaEngine_GameObject(thing), 1);
    // An ASSERT, because the next check reads the component at position 0.
    ASSERT_EQ(DriverCount(thing), 1);
    EXPECT_FALSE(tween::DriverAt(tween::DriversOf(thing), 0)->running);
}

// One critically damped step with a fresh zero velocity: x = 2·Δt/s, and the remaining distance shrinks by
// (1 + x) / (1 + x + 0.48·x² + 0.235·x³).
TEST_F(TweenAudioTest, DampedAudioTakesOneStepPerCall)
{
    // The expected numbers hold only for a 20 ms step, so a different clock stops the test here
    // instead of failing each case.
    ASSERT_NEAR(Call_VornaEngine_Time_get_deltaTime(), 0.02f, 1e-6f);
    struct Case
    {
        const char* name;
        std::function<void(GameObjectRef)> call;
        float volume, pitch; // expected after the call, from (0.2, 1)
    };
    // From (0.2, 1) towards (1, 2) with factor 0.8080736, the volume has 0.8 × 0.8080736 =
    // 0.646459 left to go and reaches 0.353541; the pitch has 0.808074 left and reaches 1.191926.
    const Case cases[] = {
        // s = 1 × 0.05, x = 0.8, factor 0.8080736.
        {"short form",
         [](GameObjectRef thing)
         { Call_Game_TweenDriver_DampAudio_VornaEngine_GameObject_Single_Single_Single(thing, 1.0f, 2.0f, 1.0f); },
         0.353541f, 1.191926f},
        // s = 2 × 0.05, x = 0.4, factor 0.9384384; the volume has no target and stays.
        {"pitch only, whole-number time",
         [](GameObjectRef thing)
         {
             // The time is a boxed int, which has to be accepted like a float. The pitch goes from
             // 1 to 0.5 + 0.5 × 0.9384384 = 0.969219.
             Call_Game_TweenDriver_DampAudio_VornaEngine_GameObject_System_Collections_Hashtable(
                 thing, Args({Key("pitch"), F(0.5f), Key("time"), tween::Box(zentu::gen::kType_System_Int32, 2)}));
         },
         0.2f, 0.969219f},
        // No time: the default 0.05 s.
        {"volume only, default time",
         [](GameObjectRef thing)
         {
             // The volume matches the short form with time 1, so the default smoothing equals that
             // of a given time of 1.
             Call_Game_TweenDriver_DampAudio_VornaEngine_GameObject_System_Collections_Hashtable(
                 thing, Args({Key("volume"), F(1.0f)}));
         },
         0.353541f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new object and source for each case, so every call starts from the same values and
        // nothing carries over from the step before.
        GameObject* holder = nullptr;
        GameObjectRef thing = Thing(holder);
        AudioSource& source = SourceOn(*holder, 0.2f, 1.0f);
        c.call(thing);
        EXPECT_NEAR(source.GetVolume(), c.volume, 1e-5f);
        EXPECT_NEAR(source.GetPitch(), c.pitch, 1e-5f);
    }
    // A source named in the table is the one driven, the object's own left alone.
    GameObject* holder = nullptr;
    GameObjectRef thing = Thing(holder);
    // Both sources start at the same volume, so whichever has moved afterwards is the one the call
    // drove.
    AudioSource& own = SourceOn(*holder, 0.2f, 1.0f);
    AudioSource& other = SourceOn(NewGameObject(), 0.2f, 1.0f);
    Call_Game_TweenDriver_DampAudio_VornaEngine_GameObject_System_Collections_Hashtable(
        thing, Args({Key("audiosource"), tween::Obj(Wrap<ScriptSource>(&other)), Key("volume"), F(1.0f)}));
    EXPECT_NEAR(other.GetVolume(), 0.353541f, 1e-5f);
    // Compared exactly, as an untouched source still holds the very value it was given.
    EXPECT_EQ(own.GetVolume(), 0.2f);
}

TEST_F(TweenAudioTest, ShortcutsAnswerWithTheAudioSource)
{
    GameObject* holder = nullptr;
    GameObjectRef thing = Thing(holder);
    // Without a source the shortcut answers null and does not raise.
    EXPECT_EQ(Call_VornaEngine_GameObject_get_audio(thing), nullptr);
    AudioSource& source = SourceOn(*holder, 1.0f, 1.0f);
    ScriptSource* byObject = Call_VornaEngine_GameObject_get_audio(thing);
    // The transform stands in for any component of the object, since a new object already has one.
    ScriptSource* byComponent = Call_VornaEngine_Component_get_audio(
        reinterpret_cast<VornaEngine_Component_t*>(Call_VornaEngine_GameObject_get_transform(thing)));
    EXPECT_EQ(byObject, Wrap<ScriptSource>(&source));
    // The same managed object comes back by either route, not two wrappers around one source.
    EXPECT_EQ(byComponent, byObject);
    // Typed as the source: its members are reachable without a cast.
    Call_VornaEngine_AudioSource_set_volume_Single(byObject, 0.25f);
    // 0.25 is exact in a float, so the value read from the engine can be compared without a
    // tolerance.
    EXPECT_EQ(source.GetVolume(), 0.25f);
}

} // namespace
