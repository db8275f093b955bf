// Audio from the script API over the engine's audio on the no-sound output: the clip's facts, the
// listener's volume, the source's members with the native clamps, starts heard through the mixer (Play
// with its deprecated delay in samples, PlayDelayed, PlayScheduled), one-shots, pause and resume, the
// refused pitches and their warnings, output and spectrum data, and null or destroyed receivers and clips.
#include <cmath>
#include <string>
#include <vector>

#include "Platform/Audio/fmod.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "tests/Runtime/Mono/Bridge/GameObjectScriptFixture.h"
#include "tests/support/WavBytes.h"
#include "tests/support/LiveObjects.h"

namespace
{
using ScriptSource = VornaEngine_AudioSource_t;
using ScriptClip = VornaEngine_AudioClip_t;

// Every log entry's text, mode and instance id while a test runs.
struct LoggedEntry
{
    std::string message;
    uint32_t mode;
    int instanceID;
};
std::vector<LoggedEntry>& Logged()
{
    static std::vector<LoggedEntry> entries;
    return entries;
}
void RecordEntry(const char* message, std::string&, std::string&, int, std::string&, int&, uint32_t mode,
                 int instanceID)
{
    Logged().push_back({message, mode, instanceID});
}

// The listener's volume the fixture loads: the mix of every source is scaled by it.
constexpr float kListenerVolume = 0.75f;

constexpr const char* kDeprecatedDelay =
    "Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!";

class AudioScriptTest : public GameObjectScriptTest
{
protected:
    void RegisterExtraClasses() override
    {
        GameObjectScriptTest::RegisterExtraClasses();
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
        GameObjectScriptTest::SetUp();
        m_Audio = static_cast<AudioManager*>(
            CreateObjectOfClass(AudioManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Audio->Reset();
        m_Audio->m_DisableAudio = true; // the no-sound output
        m_Audio->m_Volume = kListenerVolume;
        SetManagerInTable(kAudioManager, m_Audio);
        m_Audio->AwakeAfterLoad(0);
        ASSERT_NE(m_Audio->GetFMODSystem(), nullptr);
        m_Audio->m_DisableAudio = false; // sources refuse to play while audio is disabled
        GameObject& ears = Named("Ears");
        std::string error;
        ASSERT_NE(CreateAndAttachComponent(ears, AudioListener::kClassID, nullptr, nullptr, &error), nullptr) << error;
        Logged().clear();
        SetLogRewriteHook(&RecordEntry);
    }
    void TearDown() override
    {
        SetLogRewriteHook(nullptr);
        for (GameObject* gameObject : m_GameObjects)
            if (IsLiveObject(gameObject))
                DestroyGameObjectHierarchy(*gameObject);
        m_GameObjects.clear();
        for (AudioClip* clip : m_Clips)
            if (IsLiveObject(clip))
                DestroyObjectImmediate(clip, true);
        SetManagerInTable(kAudioManager, nullptr);
        DestroyObjectImmediate(m_Audio, true);
        GameObjectScriptTest::TearDown();
    }

    AudioClip* Clip(const std::vector<int16_t>& samples, uint32_t rate = 48000)
    {
        auto* clip = static_cast<AudioClip*>(
            CreateObjectOfClass(AudioClip::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Clips.push_back(clip);
        const std::vector<uint8_t> wav = MonoWav16(rate, samples);
        EXPECT_TRUE(clip->InitFromMemory(wav.data(), wav.size(), true, false, 0, 0, 0));
        return clip;
    }
    // Full-scale halves: every sample 0.5.
    AudioClip* ConstantClip() { return Clip(std::vector<int16_t>(96000, 16384)); }
    // 40000 samples 0, 1, 2, ...: the output tells the sample position the channel reads.
    AudioClip* RampClip()
    {
        std::vector<int16_t> ramp(40000);
        for (size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = int16_t(i);
        return Clip(ramp);
    }
    // Half a metre in front of the listener: heard at full gain on both channels.
    AudioSource& Source(AudioClip* clip)
    {
        GameObject& speaker = Named("Speaker");
        speaker.GetTransform().SetPosition(Vector3f(0.0f, 0.0f, 0.5f));
        std::string error;
        auto* source =
            static_cast<AudioSource*>(CreateAndAttachComponent(speaker, AudioSource::kClassID, nullptr, nullptr, &error));
        EXPECT_NE(source, nullptr) << error;
        source->SetAudioClip(clip);
        return *source;
    }
    std::vector<float> Mix(unsigned frames)
    {
        std::vector<float> out(2 * frames, 0.0f);
        EXPECT_EQ(m_Audio->GetFMODSystem()->mixNullOutput(out.data(), frames), FMOD_OK);
        return out;
    }
    // The left channel's first frame at which the mix is no longer silent (-1 when it stays silent).
    int FirstSoundingFrame(unsigned frames)
    {
        const std::vector<float> out = Mix(frames);
        for (unsigned i = 0; i < frames; ++i)
            if (out[2 * i] != 0.0f)
                return int(i);
        return -1;
    }
    static ScriptSource* Script(AudioSource& source) { return Wrap<ScriptSource>(&source); }
    static ScriptClip* Script(AudioClip* clip) { return Wrap<ScriptClip>(clip); }
    static std::vector<LoggedEntry> Warnings(const std::string& message)
    {
        std::vector<LoggedEntry> found;
        for (const LoggedEntry& entry : Logged())
            if (entry.message == message)
                found.push_back(entry);
        return found;
    }
    static std::string Kind(const std::string& raised) { return raised.substr(0, raised.find(':')); }

    AudioManager* m_Audio = nullptr;
    std::vector<AudioClip*> m_Clips;

    // ---- for the AudioScriptFilterTest tests ----
    // A source of the constant 0.5 with the script on its game object, playing.
    AudioSource& FilteredSource(const char* script, MonoBehaviour** behaviour = nullptr)
    {
        AudioSource& source = Source(ConstantClip());
        MonoBehaviour* added = AddScript(*source.GetGameObjectPtr(), script);
        if (behaviour != nullptr)
            *behaviour = added;
        source.Play(0.0);
        m_Audio->Update();
        return source;
    }
    // The left channel of the mix after the first block.
    float Heard()
    {
        const std::vector<float> out = Mix(2048);
        return out[2 * 2000];
    }
    static Calls FilterCalls()
    {
        Calls calls;
        for (const std::string& call : TakeCalls())
            if (calls.empty() || calls.back() != call)
                calls.push_back(call);
        return calls;
    }
    // Whether the next pass mixes nothing and calls no script.
    bool SilentWithoutCalls()
    {
        TakeCalls();
        const bool silent = FirstSoundingFrame(2048) == -1;
        return silent && TakeCalls().empty();
    }
    static constexpr float kPlain = 0.5f * kListenerVolume;
};
} // namespace

// 24000 samples at 48 kHz: half a second; 11025 at 22050 Hz likewise.
TEST_F(AudioScriptTest, ClipFactsComeFromTheNativeClip)
{
    struct Case
    {
        uint32_t rate;
        size_t samples;
        float seconds;
    } cases[] = {{48000, 24000, 0.5f}, {22050, 11025, 0.5f}, {44100, 88200, 2.0f}};
    for (const Case& c : cases)
    {
        ScriptClip* clip = Script(Clip(std::vector<int16_t>(c.samples, 0), c.rate));
        EXPECT_NEAR(Call_VornaEngine_AudioClip_get_length(clip), c.seconds, 1e-5f) << c.rate;
        EXPECT_EQ(Call_VornaEngine_AudioClip_get_samples(clip), int32_t(c.samples)) << c.rate;
        EXPECT_EQ(Call_VornaEngine_AudioClip_get_frequency(clip), int32_t(c.rate)) << c.rate;
    }
    EXPECT_EQ(Kind(Raised([] { Call_VornaEngine_AudioClip_get_length(nullptr); })), "NullReferenceException");
    AudioClip* gone = Clip(std::vector<int16_t>(100, 0));
    ScriptClip* goneScript = Script(gone);
    DestroyObjectImmediate(gone, true);
    EXPECT_EQ(Kind(Raised([&] { Call_VornaEngine_AudioClip_get_samples(goneScript); })), "NullReferenceException");
}

TEST_F(AudioScriptTest, ListenerVolumeIsTheManagersVolume)
{
    EXPECT_FLOAT_EQ(Call_VornaEngine_AudioListener_get_volume(), kListenerVolume);
}

// Setters reach the native source through its clamps; the enumerations are stored unchecked.
TEST_F(AudioScriptTest, SourceMembersReachTheNativeSourceWithItsClamps)
{
    AudioSource& source = Source(nullptr);
    ScriptSource* s = Script(source);
    struct FloatCase
    {
        const char* what;
        void (*set)(ScriptSource*, float);
        float (*get)(ScriptSource*);
        float value, expected;
    } floats[] = {
        {"volume", Call_VornaEngine_AudioSource_set_volume_Single, Call_VornaEngine_AudioSource_get_volume, 1.5f, 1.0f},
        {"volume", Call_VornaEngine_AudioSource_set_volume_Single, Call_VornaEngine_AudioSource_get_volume, 0.25f, 0.25f},
        {"pan", Call_VornaEngine_AudioSource_set_pan_Single, Call_VornaEngine_AudioSource_get_pan, -3.0f, -1.0f},
        {"dopplerLevel", Call_VornaEngine_AudioSource_set_dopplerLevel_Single,
         Call_VornaEngine_AudioSource_get_dopplerLevel, 9.0f, 5.0f},
        {"panLevel", Call_VornaEngine_AudioSource_set_panLevel_Single, Call_VornaEngine_AudioSource_get_panLevel, 0.5f,
         0.5f},
        {"spread", Call_VornaEngine_AudioSource_set_spread_Single, Call_VornaEngine_AudioSource_get_spread, 90.0f, 90.0f},
        {"spread", Call_VornaEngine_AudioSource_set_spread_Single, Call_VornaEngine_AudioSource_get_spread, 720.0f,
         360.0f},
        {"minDistance", Call_VornaEngine_AudioSource_set_minDistance_Single,
         Call_VornaEngine_AudioSource_get_minDistance, -2.0f, 0.0f},
        {"maxDistance", Call_VornaEngine_AudioSource_set_maxDistance_Single,
         Call_VornaEngine_AudioSource_get_maxDistance, 40.0f, 40.0f},
        {"pitch", Call_VornaEngine_AudioSource_set_pitch_Single, Call_VornaEngine_AudioSource_get_pitch, 2.0f, 2.0f},
    };
    for (const FloatCase& c : floats)
    {
        c.set(s, c.value);
        EXPECT_FLOAT_EQ(c.get(s), c.expected) << c.what << " " << c.value;
    }
    EXPECT_FLOAT_EQ(source.GetVolume(), 0.25f);
    EXPECT_FLOAT_EQ(source.GetSpread(), 360.0f);
    EXPECT_FLOAT_EQ(source.GetMaxDistance(), 40.0f);

    Call_VornaEngine_AudioSource_set_priority_Int32(s, 300);
    EXPECT_EQ(source.GetPriority(), 255);
    EXPECT_EQ(Call_VornaEngine_AudioSource_get_priority(s), 255);
    Call_VornaEngine_AudioSource_set_rolloffMode_VornaEngine_AudioRolloffMode(s, 7);
    EXPECT_EQ(source.GetRolloffMode(), 7);
    EXPECT_EQ(Call_VornaEngine_AudioSource_get_rolloffMode(s), 7);
    Call_VornaEngine_AudioSource_set_velocityUpdateMode_VornaEngine_AudioVelocityUpdateMode(s, 2);
    EXPECT_EQ(source.GetVelocityUpdateMode(), 2);

    struct BoolCase
    {
        const char* what;
        void (*set)(ScriptSource*, bool);
        bool (*get)(ScriptSource*);
        bool initial;
    } bools[] = {
        {"loop", Call_VornaEngine_AudioSource_set_loop_Boolean, Call_VornaEngine_AudioSource_get_loop, false},
        {"mute", Call_VornaEngine_AudioSource_set_mute_Boolean, Call_VornaEngine_AudioSource_get_mute, false},
        {"bypassEffects", Call_VornaEngine_AudioSource_set_bypassEffects_Boolean,
         Call_VornaEngine_AudioSource_get_bypassEffects, false},
        {"ignoreListenerVolume", Call_VornaEngine_AudioSource_set_ignoreListenerVolume_Boolean,
         Call_VornaEngine_AudioSource_get_ignoreListenerVolume, false},
        {"ignoreListenerPause", Call_VornaEngine_AudioSource_set_ignoreListenerPause_Boolean,
         Call_VornaEngine_AudioSource_get_ignoreListenerPause, false},
        {"playOnAwake", Call_VornaEngine_AudioSource_set_playOnAwake_Boolean,
         Call_VornaEngine_AudioSource_get_playOnAwake, true},
    };
    for (const BoolCase& c : bools)
    {
        EXPECT_EQ(c.get(s), c.initial) << c.what;
        c.set(s, !c.initial);
        EXPECT_EQ(c.get(s), !c.initial) << c.what;
    }
    EXPECT_TRUE(source.GetLoop());
    EXPECT_TRUE(source.GetBypassEffects());
    EXPECT_FALSE(source.GetPlayOnAwake());
    EXPECT_TRUE(source.m_IgnoreListenerPause);
}

// A clip wrapper comes back as the same script object; a null or destroyed clip clears the source's.
TEST_F(AudioScriptTest, ClipPropertyClearsOnNullOrDestroyedClips)
{
    AudioSource& source = Source(nullptr);
    ScriptSource* s = Script(source);
    EXPECT_EQ(Call_VornaEngine_AudioSource_get_clip(s), nullptr);
    AudioClip* clip = ConstantClip();
    Call_VornaEngine_AudioSource_set_clip_VornaEngine_AudioClip(s, Script(clip));
    EXPECT_EQ(source.GetAudioClip(), clip);
    EXPECT_EQ(Call_VornaEngine_AudioSource_get_clip(s), Script(clip));
    Call_VornaEngine_AudioSource_set_clip_VornaEngine_AudioClip(s, nullptr);
    EXPECT_EQ(source.GetAudioClip(), nullptr);

    Call_VornaEngine_AudioSource_set_clip_VornaEngine_AudioClip(s, Script(clip));
    ScriptClip* stale = Script(clip);
    AudioClip* other = ConstantClip();
    DestroyObjectImmediate(clip, true);
    source.SetAudioClip(other);
    Call_VornaEngine_AudioSource_set_clip_VornaEngine_AudioClip(s, stale);
    EXPECT_EQ(source.GetAudioClip(), nullptr);
}

// The mixer runs at 48 kHz. Play's deprecated delay is in samples at 44100 Hz: 44100 is one second, heard
// from frame 48000, with the warning naming the source. PlayDelayed(0.25) is heard from frame 12000;
// negative delays and times start at once, as Play() and Play(0) do, without a warning.
TEST_F(AudioScriptTest, StartsComeOnTheMixerClock)
{
    struct Case
    {
        const char* what;
        void (*play)(ScriptSource*);
        int firstFrame;
        bool warns;
    } cases[] = {
        {"Play()", [](ScriptSource* s) { Call_VornaEngine_AudioSource_Play(s); }, 0, false},
        {"Play(0)", [](ScriptSource* s) { Call_VornaEngine_AudioSource_Play_UInt64(s, 0); }, 0, false},
        {"Play(44100)", [](ScriptSource* s) { Call_VornaEngine_AudioSource_Play_UInt64(s, 44100); }, 48000, true},
        {"Play(11025)", [](ScriptSource* s) { Call_VornaEngine_AudioSource_Play_UInt64(s, 11025); }, 12000, true},
        {"PlayDelayed(0.25)", [](ScriptSource* s) { Call_VornaEngine_AudioSource_PlayDelayed_Single(s, 0.25f); },
         12000, false},
        {"PlayDelayed(-1)", [](ScriptSource* s) { Call_VornaEngine_AudioSource_PlayDelayed_Single(s, -1.0f); }, 0,
         false},
        {"PlayScheduled(-1)", [](ScriptSource* s) { Call_VornaEngine_AudioSource_PlayScheduled_Double(s, -1.0); }, 0,
         false},
    };
    for (const Case& c : cases)
    {
        AudioSource& source = Source(ConstantClip());
        Logged().clear();
        c.play(Script(source));
        EXPECT_TRUE(Call_VornaEngine_AudioSource_get_isPlaying(Script(source))) << c.what;
        m_Audio->Update();
        const int first = FirstSoundingFrame(50000);
        if (c.firstFrame == 0)
            EXPECT_EQ(first, 0) << c.what;
        else
            EXPECT_NEAR(first, c.firstFrame, 2) << c.what;
        const std::vector<LoggedEntry> warnings = Warnings(kDeprecatedDelay);
        ASSERT_EQ(warnings.size(), c.warns ? 1u : 0u) << c.what;
        if (c.warns)
        {
            EXPECT_EQ(warnings[0].mode, uint32_t(LogModeWarning)) << c.what;
            EXPECT_EQ(warnings[0].instanceID, source.GetInstanceID()) << c.what;
        }
        Call_VornaEngine_AudioSource_Stop(Script(source));
        EXPECT_FALSE(Call_VornaEngine_AudioSource_get_isPlaying(Script(source))) << c.what;
    }
}

// PlayScheduled at a time on the audio clock: heard from the frame the clock reads 0.5 s at 48 kHz.
TEST_F(AudioScriptTest, PlayScheduledStartsAtAnAbsoluteTime)
{
    AudioSource& source = Source(ConstantClip());
    Mix(4800);
    unsigned hi = 0, lo = 0;
    ASSERT_EQ(m_Audio->GetFMODSystem()->getDSPClock(&hi, &lo), FMOD_OK);
    const uint64_t now = (uint64_t(hi) << 32) | lo;
    ASSERT_LT(now, 24000u);
    Call_VornaEngine_AudioSource_PlayScheduled_Double(Script(source), 0.5);
    m_Audio->Update();
    EXPECT_NEAR(FirstSoundingFrame(30000), int(24000 - now), 2);
}

// Pause holds the channel; Play resumes it from where it stopped, and a second cycle does the same.
TEST_F(AudioScriptTest, PauseAndResumeFromAScript)
{
    AudioSource& source = Source(RampClip());
    ScriptSource* s = Script(source);
    Call_VornaEngine_AudioSource_Play(s);
    m_Audio->Update();
    for (int cycle = 1; cycle <= 2; ++cycle)
    {
        Mix(1000);
        Call_VornaEngine_AudioSource_Pause(s);
        EXPECT_FALSE(Call_VornaEngine_AudioSource_get_isPlaying(s)) << cycle;
        EXPECT_EQ(Mix(100)[2 * 99], 0.0f) << cycle;
        Call_VornaEngine_AudioSource_Play(s);
        m_Audio->Update();
        EXPECT_TRUE(Call_VornaEngine_AudioSource_get_isPlaying(s)) << cycle;
        // The ramp's value is the sample position it has reached (at the listener's volume).
        EXPECT_NEAR(Mix(1)[0] * 32768.0f / kListenerVolume, 1000.0f * cycle + (cycle - 1), 2.0f) << cycle;
    }
}

// Seeking a playing channel from a script: time and timeSamples move the channel (the ramp's value is the
// position it reads); a negative time or sample position starts at the beginning instead of wrapping.
TEST_F(AudioScriptTest, TimeAndSampleSeekingOnAPlayingChannel)
{
    AudioSource& source = Source(RampClip());
    ScriptSource* s = Script(source);
    Call_VornaEngine_AudioSource_Play(s);
    m_Audio->Update();
    Mix(100);
    const auto heard = [&] { return Mix(1)[0] * 32768.0f / kListenerVolume; };
    struct Case
    {
        const char* what;
        void (*seek)(ScriptSource*);
        float position; // the sample the next output frame reads
    };
    const Case cases[] = {
        {"time 0.25", [](ScriptSource* x) { Call_VornaEngine_AudioSource_set_time_Single(x, 0.25f); }, 12000.0f},
        {"timeSamples 30000", [](ScriptSource* x) { Call_VornaEngine_AudioSource_set_timeSamples_Int32(x, 30000); },
         30000.0f},
        {"time -1", [](ScriptSource* x) { Call_VornaEngine_AudioSource_set_time_Single(x, -1.0f); }, 0.0f},
        {"timeSamples 5000", [](ScriptSource* x) { Call_VornaEngine_AudioSource_set_timeSamples_Int32(x, 5000); },
         5000.0f},
        {"timeSamples -5", [](ScriptSource* x) { Call_VornaEngine_AudioSource_set_timeSamples_Int32(x, -5); }, 0.0f},
        {"time NaN", [](ScriptSource* x) { Call_VornaEngine_AudioSource_set_time_Single(x, std::nanf("")); }, 0.0f},
    };
    for (const Case& c : cases)
    {
        Call_VornaEngine_AudioSource_set_timeSamples_Int32(s, 20000);
        c.seek(s);
        EXPECT_EQ(Call_VornaEngine_AudioSource_get_timeSamples(s), int32_t(c.position)) << c.what;
        EXPECT_NEAR(Call_VornaEngine_AudioSource_get_time(s), c.position / 48000.0f, 1e-3f) << c.what;
        EXPECT_NEAR(heard(), c.position, 2.0f) << c.what;
        EXPECT_TRUE(Call_VornaEngine_AudioSource_get_isPlaying(s)) << c.what;
    }
    // Without a channel the stored position takes the same clamp, and the next play starts there.
    Call_VornaEngine_AudioSource_Stop(s);
    Call_VornaEngine_AudioSource_set_timeSamples_Int32(s, -40);
    EXPECT_EQ(Call_VornaEngine_AudioSource_get_timeSamples(s), 0);
    EXPECT_EQ(source.GetTimeSamples(), 0u);
    Call_VornaEngine_AudioSource_set_time_Single(s, -3.0f);
    EXPECT_EQ(source.GetTimeSamples(), 0u);
    EXPECT_EQ(Call_VornaEngine_AudioSource_get_time(s), 0.0f);
}

// One-shots overlap the main channel: PlayOneShot(clip) is the scale 1 form. A null or destroyed clip
// does nothing, even on a destroyed source.
TEST_F(AudioScriptTest, OneShotsAndTheirNullClips)
{
    AudioSource& source = Source(nullptr);
    ScriptSource* s = Script(source);
    AudioClip* clip = ConstantClip();
    Call_VornaEngine_AudioSource_PlayOneShot_VornaEngine_AudioClip(s, Script(clip));
    Call_VornaEngine_AudioSource_PlayOneShot_VornaEngine_AudioClip_Single(s, Script(clip), 0.5f);
    ASSERT_EQ(source.GetOneShots().size(), 2u);
    EXPECT_FLOAT_EQ(source.GetOneShots()[0]->volumeScale, 1.0f);
    EXPECT_FLOAT_EQ(source.GetOneShots()[1]->volumeScale, 0.5f);
    m_Audio->Update();
    // 0.5 at scale 1 and 0.5 at scale 0.5, at the listener's volume.
    EXPECT_NEAR(Mix(10)[2 * 5], 0.75f * kListenerVolume, 1e-3f);

    Call_VornaEngine_AudioSource_PlayOneShot_VornaEngine_AudioClip_Single(s, nullptr, 1.0f);
    EXPECT_EQ(source.GetOneShots().size(), 2u);
    DestroyObjectImmediate(&source, true);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_AudioSource_PlayOneShot_VornaEngine_AudioClip_Single(s, nullptr, 1.0f); }),
              "");
    EXPECT_EQ(Kind(Raised([&] { Call_VornaEngine_AudioSource_PlayOneShot_VornaEngine_AudioClip(s, Script(clip)); })),
              "NullReferenceException");
}

// An infinite or NaN pitch is refused with a warning naming the source (0 when there is none), and raises
// nothing even for a destroyed source; other members of a destroyed or null source raise.
TEST_F(AudioScriptTest, RefusedPitchesWarnAndNullSourcesRaise)
{
    AudioSource& source = Source(nullptr);
    ScriptSource* s = Script(source);
    Call_VornaEngine_AudioSource_set_pitch_Single(s, 1.5f);
    struct Case
    {
        float value;
        const char* message;
    } cases[] = {{INFINITY, "Attempt to set pitch to infinite value from script ignored!"},
                 {-INFINITY, "Attempt to set pitch to infinite value from script ignored!"},
                 {NAN, "Attempt to set pitch to NaN value from script ignored!"}};
    for (const Case& c : cases)
    {
        Logged().clear();
        Call_VornaEngine_AudioSource_set_pitch_Single(s, c.value);
        const std::vector<LoggedEntry> warnings = Warnings(c.message);
        ASSERT_EQ(warnings.size(), 1u) << c.message;
        EXPECT_EQ(warnings[0].mode, uint32_t(LogModeWarning));
        EXPECT_EQ(warnings[0].instanceID, source.GetInstanceID());
        EXPECT_FLOAT_EQ(source.GetPitch(), 1.5f);
    }
    DestroyObjectImmediate(&source, true);
    Logged().clear();
    EXPECT_EQ(Raised([&] { Call_VornaEngine_AudioSource_set_pitch_Single(s, NAN); }), "");
    const std::vector<LoggedEntry> warnings = Warnings("Attempt to set pitch to NaN value from script ignored!");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].instanceID, 0);
    EXPECT_EQ(Kind(Raised([&] { Call_VornaEngine_AudioSource_set_pitch_Single(s, 1.0f); })), "NullReferenceException");
    EXPECT_EQ(Kind(Raised([&] { Call_VornaEngine_AudioSource_get_volume(s); })), "NullReferenceException");
    EXPECT_EQ(Kind(Raised([&] { Call_VornaEngine_AudioSource_Play(nullptr); })), "NullReferenceException");
    // Play's warning comes before the receiver is unwrapped.
    Logged().clear();
    EXPECT_EQ(Kind(Raised([&] { Call_VornaEngine_AudioSource_Play_UInt64(s, 100); })), "NullReferenceException");
    EXPECT_EQ(Warnings(kDeprecatedDelay).size(), 1u);
    // A wrapper of another class is no source.
    ScriptClip* clip = Script(ConstantClip());
    EXPECT_EQ(Kind(Raised([&] { Call_VornaEngine_AudioSource_get_volume(reinterpret_cast<ScriptSource*>(clip)); })),
              "NullReferenceException");
}

// The output data is the last mixed samples of the channel: the constant 0.5. The spectrum of a constant
// is all at bin 0. An empty or null array asks for nothing and leaves nothing written.
TEST_F(AudioScriptTest, OutputAndSpectrumDataFillTheScriptArray)
{
    AudioSource& source = Source(ConstantClip());
    ScriptSource* s = Script(source);
    Call_VornaEngine_AudioSource_Play(s);
    m_Audio->Update();
    Mix(4096);
    auto floats = [](uint32_t length)
    {
        return zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Single),
                                                        int32_t(length));
    };
    auto at = [](zentu::vm::ManagedArray* array, int i)
    { return *static_cast<float*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(float), i)); };
    zentu::vm::ManagedArray* wave = floats(256);
    Call_VornaEngine_AudioSource_GetOutputData_SingleArray_Int32(s, wave, 0);
    EXPECT_NEAR(at(wave, 0), 0.5f, 1e-3f);
    EXPECT_NEAR(at(wave, 255), 0.5f, 1e-3f);

    zentu::vm::ManagedArray* spectrum = floats(64);
    Call_VornaEngine_AudioSource_GetSpectrumData_SingleArray_Int32_VornaEngine_FFTWindow(s, spectrum, 0, 0);
    EXPECT_GT(at(spectrum, 0), 0.5f);
    EXPECT_NEAR(at(spectrum, 5), 0.0f, 1e-3f);

    EXPECT_EQ(Raised([&] { Call_VornaEngine_AudioSource_GetOutputData_SingleArray_Int32(s, floats(0), 0); }), "");
    EXPECT_EQ(Raised([&] { Call_VornaEngine_AudioSource_GetOutputData_SingleArray_Int32(s, nullptr, 0); }), "");
    // A channel the output does not have leaves the array as it was.
    zentu::vm::ManagedArray* untouched = floats(16);
    Call_VornaEngine_AudioSource_GetOutputData_SingleArray_Int32(s, untouched, 5);
    EXPECT_EQ(at(untouched, 0), 0.0f);
}

// The shortcut and the component search answer with the typed script classes.
TEST_F(AudioScriptTest, AudioComponentsHaveTheirScriptClasses)
{
    AudioSource& source = Source(nullptr);
    auto classOf = [](void* wrapper)
    { return zentu::vm::ZentuApiObjectGetClass(static_cast<zentu::vm::ManagedObject*>(wrapper)); };
    EXPECT_EQ(classOf(Wrap(&source)), zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_AudioSource));
    EXPECT_EQ(classOf(Wrap(ConstantClip())), zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_AudioClip));
    EXPECT_EQ(ID(Call_VornaEngine_GameObject_get_audio(Wrap<VornaEngine_GameObject_t>(source.GetGameObjectPtr()))),
              source.GetInstanceID());
}

namespace
{
// Script filters on a source's or the listener's game object, heard through the mixer.
using AudioScriptFilterTest = AudioScriptTest;
} // namespace

// The script halves every sample in place; it sees interleaved stereo blocks with their channel count.
TEST_F(AudioScriptFilterTest, AScriptFilterProcessesTheSourcesSamples)
{
    FilteredSource("HalvingFilter");
    TakeCalls();
    EXPECT_NEAR(Heard(), 0.5f * kPlain, 1e-4f);
    const Calls calls = FilterCalls();
    ASSERT_FALSE(calls.empty());
    for (const std::string& call : calls)
    {
        EXPECT_EQ(call.rfind("HalvingFilter.OnAudioFilterRead ", 0), 0u) << call;
        EXPECT_EQ(call.substr(call.size() - 2), " 2") << call;
    }
}

// A disabled script passes the block through without being called; enabling it again brings it back.
TEST_F(AudioScriptFilterTest, ADisabledScriptFilterPassesTheSoundThrough)
{
    MonoBehaviour* script = nullptr;
    FilteredSource("HalvingFilter", &script);
    script->SetEnabled(false);
    Heard();
    TakeCalls();
    EXPECT_NEAR(Heard(), kPlain, 1e-4f);
    EXPECT_TRUE(TakeCalls().empty());
    script->SetEnabled(true);
    Heard();
    EXPECT_NEAR(Heard(), 0.5f * kPlain, 1e-4f);
}

// A script that raises leaves each block as it came in (what it wrote before raising is dropped), the
// mixer goes on, and every block logs the exception.
TEST_F(AudioScriptFilterTest, AScriptFilterThatRaisesLeavesTheBlockUnchanged)
{
    FilteredSource("RaisingFilter");
    Heard();
    LogCapture log;
    EXPECT_NEAR(Heard(), kPlain, 1e-4f);
    const int first = log.Count("VornaException: filter failed");
    EXPECT_GE(first, 1);
    EXPECT_NEAR(Heard(), kPlain, 1e-4f);
    EXPECT_EQ(log.Count("VornaException: filter failed"), 2 * first);
}

// Scripts without the callback are no filters; a destroyed script's filter leaves the path.
TEST_F(AudioScriptFilterTest, OnlyLiveScriptsWithTheCallbackFilter)
{
    MonoBehaviour* silent = nullptr;
    AudioSource& plain = FilteredSource("SilentScript", &silent);
    EXPECT_EQ(GetScriptFilter(*silent, true), nullptr);
    EXPECT_NEAR(Heard(), kPlain, 1e-4f);
    plain.Stop(true);

    MonoBehaviour* halving = nullptr;
    FilteredSource("HalvingFilter", &halving);
    EXPECT_NEAR(Heard(), 0.5f * kPlain, 1e-4f);
    DestroyObjectImmediate(halving, true);
    TakeCalls();
    EXPECT_NEAR(Heard(), kPlain, 1e-4f);
    EXPECT_TRUE(TakeCalls().empty());
}

// A script filter on the listener's game object shapes everything heard; it is made only on an active game
// object.
TEST_F(AudioScriptFilterTest, AScriptFilterOnTheListenerShapesTheWholeMix)
{
    GameObject& inactive = Named("Asleep", false);
    MonoBehaviour* asleep = AddScript(inactive, "HalvingFilter");
    EXPECT_EQ(GetScriptFilter(*asleep, true), nullptr);

    GameObject& ears = Named("Ears2");
    AddScript(ears, "HalvingFilter");
    std::string error;
    Component* listener = CreateAndAttachComponent(ears, AudioListener::kClassID, nullptr, nullptr, &error);
    ASSERT_NE(listener, nullptr) << error;
    AudioSource& source = Source(ConstantClip());
    source.Play(0.0);
    m_Audio->Update();
    EXPECT_NEAR(Heard(), 0.5f * kPlain, 1e-4f);
}

// A source without a clip plays its game object's script filter as its sound: the script fills blocks of
// silence (interleaved stereo), and the source's volume, pause, resume and stop act on that channel.
TEST_F(AudioScriptFilterTest, AClipLessSourcePlaysItsScriptFilterAsItsSound)
{
    AudioSource& source = Source(nullptr);
    AddScript(*source.GetGameObjectPtr(), "ToneFilter");
    source.Play(0.0);
    m_Audio->Update();
    ASSERT_NE(source.GetMainChannel(), nullptr);
    EXPECT_TRUE(source.IsPlaying());
    TakeCalls();
    const std::vector<float> out = Mix(2048);
    EXPECT_NEAR(out[2 * 1500], 0.25f * kListenerVolume, 1e-4f);
    EXPECT_NEAR(out[2 * 1500 + 1], -0.25f * kListenerVolume, 1e-4f);
    const Calls calls = FilterCalls();
    ASSERT_FALSE(calls.empty());
    for (const std::string& call : calls)
    {
        EXPECT_EQ(call.rfind("ToneFilter.OnAudioFilterRead ", 0), 0u) << call;
        EXPECT_EQ(call.substr(call.size() - 2), " 2") << call;
    }

    source.SetVolume(0.5f);
    EXPECT_NEAR(Heard(), 0.125f * kListenerVolume, 1e-4f);

    source.Pause();
    EXPECT_TRUE(SilentWithoutCalls());
    source.Play(0.0);
    EXPECT_NEAR(Heard(), 0.125f * kListenerVolume, 1e-4f);

    source.Stop(true);
    EXPECT_EQ(source.GetMainChannel(), nullptr);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(SilentWithoutCalls());
}

// Releasing the played unit stops the source's channel first, so no block reaches the released unit; the
// next play makes a new unit, heard at once while the script is enabled. Destroying the script deletes its
// filter with the same stop.
TEST_F(AudioScriptFilterTest, ReleasingThePlayedUnitStopsTheSourceFirst)
{
    AudioSource& source = Source(nullptr);
    MonoBehaviour* tone = AddScript(*source.GetGameObjectPtr(), "ToneFilter");
    source.Play(0.0);
    m_Audio->Update();
    EXPECT_NEAR(Heard(), 0.25f * kListenerVolume, 1e-4f);
    AudioCustomFilter* filter = GetScriptFilter(*tone, false);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->GetPlayingSource(), &source);

    filter->ReleaseDSP();
    EXPECT_EQ(filter->GetDSPIfCreated(), nullptr);
    EXPECT_EQ(filter->GetPlayingSource(), nullptr);
    EXPECT_EQ(source.GetMainChannel(), nullptr);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(SilentWithoutCalls());

    source.Play(0.0);
    m_Audio->Update();
    EXPECT_NE(filter->GetDSPIfCreated(), nullptr);
    EXPECT_NEAR(Heard(), 0.25f * kListenerVolume, 1e-4f);

    DestroyObjectImmediate(tone, true);
    EXPECT_EQ(source.GetMainChannel(), nullptr);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(SilentWithoutCalls());
}

// The script's unit is bypassed while the component is disabled or its game object inactive and heard
// again when it comes back; a unit made for a disabled script starts bypassed. A bypassed generator is
// silent and its script is not called, while the source goes on playing.
TEST_F(AudioScriptFilterTest, TheScriptsComingAndGoingSwitchesItsUnitsBypass)
{
    GameObject& holder = Named("Holder");
    holder.GetTransform().SetPosition(Vector3f(0.0f, 0.0f, 0.5f));
    MonoBehaviour* tone = AddScript(holder, "ToneFilter");
    tone->SetEnabled(false);
    AudioCustomFilter* filter = GetScriptFilter(*tone, true);
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(filter->GetDSPIfCreated(), nullptr);
    auto bypassed = [&]
    {
        bool bypass = false;
        EXPECT_EQ(filter->GetDSPIfCreated()->getBypass(&bypass), FMOD_OK);
        return bypass;
    };
    EXPECT_TRUE(bypassed());
    tone->SetEnabled(true);
    EXPECT_FALSE(bypassed());
    holder.Deactivate(kNormalDeactivate);
    EXPECT_TRUE(bypassed());
    holder.Activate();
    EXPECT_FALSE(bypassed());

    std::string error;
    auto* source =
        static_cast<AudioSource*>(CreateAndAttachComponent(holder, AudioSource::kClassID, nullptr, nullptr, &error));
    ASSERT_NE(source, nullptr) << error;
    source->Play(0.0);
    m_Audio->Update();
    EXPECT_NEAR(Heard(), 0.25f * kListenerVolume, 1e-4f);
    tone->SetEnabled(false);
    EXPECT_TRUE(bypassed());
    EXPECT_TRUE(SilentWithoutCalls());
    EXPECT_TRUE(source->IsPlaying());
    tone->SetEnabled(true);
    EXPECT_NEAR(Heard(), 0.25f * kListenerVolume, 1e-4f);
}

// The clip's callbacks: unset ones ignore the engine's call; a combined callback runs the earlier delegate
// first; a seek reaches the generator.
TEST_F(AudioScriptTest, ClipCallbacksReachTheScriptsDelegates)
{
    ScriptClip* clip = Script(ConstantClip());
    auto floats = [](int32_t length)
    {
        return zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Single),
                                                        length);
    };
    auto at = [](zentu::vm::ManagedArray* array, int i)
    { return *static_cast<float*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(float), i)); };
    zentu::vm::ManagedArray* buffer = floats(3);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_AudioClip_InvokeReadSamplesCallback_SingleArray(clip, buffer); }), "");
    EXPECT_EQ(Raised([&] { Call_VornaEngine_AudioClip_InvokeSetSamplePositionCallback_Int32(clip, 9); }), "");
    EXPECT_EQ(at(buffer, 0), 0.0f);

    Scripts_SampleGenerator_t* generator = New_Scripts_SampleGenerator();
    auto method = [](uint32_t token)
    { return reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(token)); };
    auto* fill = New_VornaEngine_AudioClip_ReadSamplesCallback_Object_IntPtr(
        reinterpret_cast<zentu::vm::ManagedObject*>(generator), method(zentu::gen::kToken_Scripts_SampleGenerator_Fill_SingleArray));
    auto* ones = New_VornaEngine_AudioClip_ReadSamplesCallback_Object_IntPtr(
        nullptr, method(zentu::gen::kToken_Scripts_SampleGenerator_FillOnes_SingleArray));
    auto* seek = New_VornaEngine_AudioClip_SetSamplePositionCallback_Object_IntPtr(
        reinterpret_cast<zentu::vm::ManagedObject*>(generator), method(zentu::gen::kToken_Scripts_SampleGenerator_Seek_Int32));
    // Fill, then add one: the generator's position plus one.
    clip->m_PCMReaderCallback = reinterpret_cast<VornaEngine_AudioClip_ReadSamplesCallback_t*>(
        Call_System_Delegate_Combine_System_Delegate_System_Delegate(reinterpret_cast<System_Delegate_t*>(fill),
                                                                     reinterpret_cast<System_Delegate_t*>(ones)));
    clip->m_PCMSetPositionCallback = seek;
    Call_VornaEngine_AudioClip_InvokeSetSamplePositionCallback_Int32(clip, 100);
    EXPECT_EQ(generator->m_Position, 100);
    Call_VornaEngine_AudioClip_InvokeReadSamplesCallback_SingleArray(clip, buffer);
    EXPECT_EQ(at(buffer, 0), 101.0f);
    EXPECT_EQ(at(buffer, 2), 103.0f);
    EXPECT_EQ(generator->m_Position, 103);

    clip->m_PCMSetPositionCallback = nullptr;
    Call_VornaEngine_AudioClip_InvokeSetSamplePositionCallback_Int32(clip, 7);
    EXPECT_EQ(generator->m_Position, 103);
}
