// The sound manager's music on the pumped no-sound output: the fade-in and crossfade curves of the music
// pair, a playlist handing over from song to song, a duck under an effect and its recovery, the music
// chosen by the loaded scene, the fades of single sources and the sound tools. Each frame is 20 ms of the
// virtual clock followed by 20 ms of mixed samples (960 frames at 48 kHz); every song's frequency makes a
// whole number of periods per block, so each song's level is read apart from the others'.
#include <algorithm>

#include "SoundManagerFixture.h"

namespace
{

constexpr unsigned kBlock = 960;
constexpr double kA = 500.0, kB = 1500.0, kEffect = 3000.0;
constexpr double kSongAmplitude = 0.4;
// Decoding 16-bit samples costs a little of the amplitude, and the projection a little more.
constexpr double kLevelTolerance = 0.004;

// The amplitude of the tone of that frequency in the left channel of a block.
double ToneAmplitude(const std::vector<float>& out, double hertz)
{
    double s = 0.0, c = 0.0;
    const size_t n = out.size() / 2;
    for (size_t i = 0; i < n; ++i)
    {
        const double w = 2.0 * kPi * hertz * double(i) / 48000.0;
        s += double(out[2 * i]) * std::sin(w);
        c += double(out[2 * i]) * std::cos(w);
    }
    return 2.0 / double(n) * std::sqrt(s * s + c * c);
}

double Clamped(double f) { return std::clamp(f, 0.0, 1.0); }
float Clock() { return Call_VornaEngine_Time_get_realtimeSinceStartup(); }

class SoundMusicTest : public SoundManagerTest
{
protected:
    Manager* Quiet()
    {
        Manager* manager = Call_Game_SoundManager_get_Instance();
        manager->debugLog = false;
        return manager;
    }
    static ScriptSource* Music(Manager* manager, int index)
    {
        return *static_cast<ScriptSource**>(zentu::vm::ZentuArrayGetElementAddress(manager->musicSources, sizeof(void*), index));
    }
    static bool Flag(ManagedArray* flags, int index)
    {
        return *static_cast<bool*>(zentu::vm::ZentuArrayGetElementAddress(flags, sizeof(bool), index));
    }
    static Game_SoundFinishedCallback_t* CountingCallback()
    {
        // NextSong counts up skipAmount: each run of the callback is one step of the count.
        return New_Game_SoundFinishedCallback_Object_IntPtr(
            nullptr, reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(zentu::gen::kToken_Game_SoundManager_NextSong)));
    }
    // One frame, then its block; `at` gets the real time the frame's routines saw.
    std::vector<float> Step(float* at)
    {
        *at = Clock();
        Frame();
        return Mix(kBlock);
    }
};

} // namespace

// Nothing playing: the song fades in on source 0 over the crossfade time. Then a second song with factor
// 0.5 crossfades in on source 1: per block the first is heard at 0.4 x (1 - f) and the second at
// 0.4 x 0.5 x f, f being the time since the request over the duration; at the end the first source is
// stopped and rewound and the second holds 0.5 x the music volume.
TEST_F(SoundMusicTest, CrossfadeRampsBothSourcesPerBlock)
{
    Manager* manager = Quiet();
    Call_Game_SoundManager_SetCrossfadeDuration_Single(0.5f);
    ScriptClip* a = Tone("song_a", kA, kSongAmplitude, 480000);
    ScriptClip* b = Tone("song_b", kB, kSongAmplitude, 480000);

    const float fadeInStart = Clock();
    Call_Game_SoundManager_SwitchToSong_VornaEngine_AudioClip_Single(manager, a, 1.0f);
    EXPECT_TRUE(Call_VornaEngine_AudioSource_get_isPlaying(Music(manager, 0)));
    EXPECT_TRUE(Flag(manager->fadingIn, 0));
    for (int frame = 0; frame < 35; ++frame)
    {
        float at = 0.0f;
        const std::vector<float> out = Step(&at);
        EXPECT_NEAR(ToneAmplitude(out, kA), kSongAmplitude * Clamped((at - fadeInStart) / 0.5), kLevelTolerance) << frame;
        EXPECT_NEAR(ToneAmplitude(out, kB), 0.0, kLevelTolerance) << frame;
    }
    EXPECT_FALSE(Flag(manager->fadingIn, 0));
    EXPECT_FLOAT_EQ(Call_VornaEngine_AudioSource_get_volume(Music(manager, 0)), 1.0f);
    EXPECT_EQ(manager->currentMusicIndex, 0);

    const float crossStart = Clock();
    Call_Game_SoundManager_SwitchToSong_VornaEngine_AudioClip_Single(manager, b, 0.5f);
    EXPECT_EQ(Call_VornaEngine_AudioSource_get_clip(Music(manager, 1)), b);
    EXPECT_TRUE(Flag(manager->fadingOut, 0));
    EXPECT_TRUE(Flag(manager->fadingIn, 1));
    EXPECT_EQ(Call_Game_SoundManager_GetActiveMusicIndex(manager), 1);
    for (int frame = 0; frame < 35; ++frame)
    {
        float at = 0.0f;
        const std::vector<float> out = Step(&at);
        const double f = Clamped((at - crossStart) / 0.5);
        EXPECT_NEAR(ToneAmplitude(out, kA), kSongAmplitude * (1.0 - f), kLevelTolerance) << frame;
        EXPECT_NEAR(ToneAmplitude(out, kB), kSongAmplitude * 0.5 * f, kLevelTolerance) << frame;
    }
    EXPECT_FALSE(Call_VornaEngine_AudioSource_get_isPlaying(Music(manager, 0)));
    EXPECT_EQ(Call_VornaEngine_AudioSource_get_timeSamples(Music(manager, 0)), 0);
    EXPECT_FLOAT_EQ(Call_VornaEngine_AudioSource_get_volume(Music(manager, 1)), 0.5f);
    EXPECT_EQ(manager->currentMusicIndex, 1);
    EXPECT_FALSE(Flag(manager->fadingOut, 0));
    EXPECT_FALSE(Flag(manager->fadingIn, 1));

    // The same song again while the playlist does not move on: nothing changes.
    Call_Game_SoundManager_SwitchToSong_VornaEngine_AudioClip_Single(manager, b, 0.5f);
    EXPECT_FALSE(Flag(manager->fadingIn, 0) || Flag(manager->fadingIn, 1));
    EXPECT_FALSE(Call_VornaEngine_AudioSource_get_isPlaying(Music(manager, 0)));
}

// A pause holds a fade and shifts its clock: after 0.2 s of a 0.5 s fade-in the manager is paused for 0.4
// s; the volume stays where it was, and after the resume the ramp goes on from there, ending 0.4 s late.
TEST_F(SoundMusicTest, APauseHoldsTheFadeAndShiftsItsClock)
{
    Manager* manager = Quiet();
    Call_Game_SoundManager_SetCrossfadeDuration_Single(0.5f);
    const float start = Clock();
    Call_Game_SoundManager_SwitchToSong_VornaEngine_AudioClip_Single(manager, Tone("song", kA, kSongAmplitude, 480000), 1.0f);
    ScriptSource* source = Music(manager, 0);
    float at = 0.0f, held = -1.0f, resumed = -1.0f, frozen = 0.0f;
    for (int frame = 1; frame <= 60; ++frame)
    {
        if (frame == 11)
        {
            Call_Game_SoundManager_Pause();
            frozen = Call_VornaEngine_AudioSource_get_volume(source);
        }
        if (frame == 31)
            Call_Game_SoundManager_Resume();
        at = Clock();
        Frame();
        Mix(kBlock);
        if (frame == 11)
            held = at;
        if (frame == 31)
            resumed = at;
        const float volume = Call_VornaEngine_AudioSource_get_volume(source);
        if (frame <= 10)
            EXPECT_NEAR(volume, Clamped((at - start) / 0.5), 1e-4) << frame;
        else if (frame <= 30)
            EXPECT_FLOAT_EQ(volume, frozen) << frame;
        else
            EXPECT_NEAR(volume, Clamped((at - start - (resumed - held)) / 0.5), 1e-4) << frame;
    }
    EXPECT_TRUE(Call_VornaEngine_AudioSource_get_isPlaying(source));
    EXPECT_FALSE(Flag(manager->fadingIn, 0));
}

// Fade durations: a fade longer than half of the music left is cut to half of it in whole hundredths, with
// a warning; a skip request makes the next fade take no time, so it finishes within the request.
TEST_F(SoundMusicTest, FadesAreShortenedForShortMusicAndSkippedOnRequest)
{
    Manager* manager = Quiet();
    struct Case
    {
        const char* what;
        size_t samples;
        float crossfade;
        float expected;
        bool warned;
    };
    const Case cases[] = {
        {"6 s of music, 5 s fade: 3.00 s", 288000, 5.0f, 3.0f, true},
        {"10.2 s of music, 5 s fade: kept", 489600, 5.0f, 5.0f, false},
        {"3.337 s of music: 1.66 s", 160176, 5.0f, 1.66f, true},
    };
    for (const Case& c : cases)
    {
        Call_Game_SoundManager_StopMusicImmediately();
        Frame();
        Call_Game_SoundManager_SetCrossfadeDuration_Single(c.crossfade);
        ScriptClip* song = Tone(c.what, kA, kSongAmplitude, c.samples);
        LogCapture log;
        Call_Game_SoundManager_SwitchToSong_VornaEngine_AudioClip_Single(manager, song, 1.0f);
        EXPECT_NEAR(manager->activeCrossfadeDuration, c.expected, 1e-4) << c.what;
        EXPECT_EQ(log.Contains("outlast half"), c.warned) << c.what;
    }
    Call_Game_SoundManager_StopMusicImmediately();
    Frame();
    Call_Game_SoundManager_SetCrossfadeDuration_Single(1.0f);
    manager->skipNextFade = true;
    Call_Game_SoundManager_SwitchToSong_VornaEngine_AudioClip_Single(manager, Tone("skipped", kA, kSongAmplitude, 480000), 0.8f);
    EXPECT_FALSE(manager->skipNextFade);
    EXPECT_FLOAT_EQ(Call_VornaEngine_AudioSource_get_volume(Music(manager, 0)), 0.8f);
    EXPECT_FALSE(Flag(manager->fadingIn, 0));
    EXPECT_NEAR(ToneAmplitude(Mix(kBlock), kA), kSongAmplitude * 0.8, kLevelTolerance);
}

// A looping entry of two 1 s songs with a 0.25 s crossfade: the playlist hands over when a song has 0.25 s
// left (after 38 blocks of 960 samples the first has 9,600 samples left = 0.2 s, after 37 it had 0.26 s),
// so song 1 takes over in frame 39 and song 0 again in frame 77; every block is heard as the fade-in and
// the crossfades computed from the frame times, and a song that ran out is silent.
TEST_F(SoundMusicTest, PlaylistHandsOverOneCrossfadeBeforeEachSongEnds)
{
    Manager* manager = Quiet();
    Call_Game_SoundManager_SetCrossfadeDuration_Single(0.25f);
    ScriptClip* a = Tone("song_a", kA, kSongAmplitude, 48000);
    ScriptClip* b = Tone("song_b", kB, kSongAmplitude, 48000);
    Game_MusicEntry_t* entry = Call_Game_SoundManager_CreateMusicEntry_String_VornaEngine_AudioClipArray(game_test::S("Arena"), Clips({a, b}));
    EXPECT_TRUE(entry->notAScene);

    const float start = Clock();
    Call_Game_SoundManager_PlayMusicEntry_Game_MusicEntry_Boolean_Int32(entry, false, 0);
    EXPECT_EQ(manager->currentSongIndex, 0);
    EXPECT_EQ(manager->currentMusicEntry, entry);
    float handOverToB = -1.0f, handOverToA = -1.0f;
    for (int frame = 1; frame <= 90; ++frame)
    {
        float at = 0.0f;
        const std::vector<float> out = Step(&at);
        const int expectedSong = frame < 39 ? 0 : frame < 77 ? 1 : 0;
        EXPECT_EQ(manager->currentSongIndex, expectedSong) << frame;
        if (frame == 39)
            handOverToB = at;
        if (frame == 77)
            handOverToA = at;
        double levelA = 0.0, levelB = 0.0;
        if (frame < 39)
            levelA = Clamped((at - start) / 0.25);
        else if (frame < 77)
        {
            const double f = Clamped((at - handOverToB) / 0.25);
            levelA = frame <= 50 ? 1.0 - f : 0.0; // song 0 ran out after 50 blocks
            levelB = f;
        }
        else
        {
            const double f = Clamped((at - handOverToA) / 0.25);
            levelA = f;
            levelB = frame <= 88 ? 1.0 - f : 0.0; // song 1 started in block 39
        }
        EXPECT_NEAR(ToneAmplitude(out, kA), kSongAmplitude * levelA, kLevelTolerance) << frame;
        EXPECT_NEAR(ToneAmplitude(out, kB), kSongAmplitude * levelB, kLevelTolerance) << frame;
    }
    EXPECT_EQ(Call_Game_SoundManager_GetCurrentMusicClip(), a);

    // A skip request moves on at once: song 1 starts crossfading in during the next frame.
    Call_Game_SoundManager_NextSong();
    Frame();
    EXPECT_EQ(manager->currentSongIndex, 1);
    EXPECT_FALSE(manager->skipRequested);
    EXPECT_EQ(manager->skipAmount, 0);
}

// A looping list of one song shorter than two crossfades (0.3 s against a 0.25 s crossfade): the song loops on
// its source, heard at full level once faded in, and is never started again (no hand-over to the other source,
// which stays silent) for 3 s, ten times its length; a skip request still starts it again.
TEST_F(SoundMusicTest, AOneSongLoopPlaysItsShortSongOnWithoutRestarting)
{
    Manager* manager = Quiet();
    Call_Game_SoundManager_SetCrossfadeDuration_Single(0.25f);
    ScriptClip* a = Tone("song_a", kA, kSongAmplitude, 14400);
    Game_MusicEntry_t* entry = Call_Game_SoundManager_CreateMusicEntry_String_VornaEngine_AudioClipArray(game_test::S("Loop"), Clips({a}));
    Call_Game_SoundManager_PlayMusicEntry_Game_MusicEntry_Boolean_Int32(entry, false, 0);
    ScriptSource* first = Music(manager, 0);
    EXPECT_EQ(Call_VornaEngine_AudioSource_get_clip(first), a);
    int quietBlocks = 0;
    for (int frame = 1; frame <= 150; ++frame)
    {
        const std::vector<float> out = Mix(kBlock);
        Frame();
        EXPECT_TRUE(Call_VornaEngine_AudioSource_get_isPlaying(first)) << frame;
        EXPECT_FALSE(Call_VornaEngine_AudioSource_get_isPlaying(Music(manager, 1))) << frame;
        // Faded in over the crossfade time (0.25 s; a fade is shortened only where it outlasts half the song by
        // more than 0.1 s), it stays at its full level.
        if (frame > 15 && std::fabs(ToneAmplitude(out, kA) - kSongAmplitude) > kLevelTolerance)
            ++quietBlocks;
    }
    EXPECT_EQ(quietBlocks, 0);
    EXPECT_TRUE(Call_VornaEngine_AudioSource_get_loop(first));
    EXPECT_EQ(manager->currentSongIndex, 0);

    Call_Game_SoundManager_NextSong();
    Frame();
    Frame();
    EXPECT_TRUE(Call_VornaEngine_AudioSource_get_isPlaying(Music(manager, 1)));
}

// Play-once mode with a skip count: skip 3 on a list of 4 starts at the last song; after it the music fades
// out and the routine ends, leaving both sources stopped.
TEST_F(SoundMusicTest, PlayOnceListStartsAtTheSkippedSongAndFadesOutAtItsEnd)
{
    Manager* manager = Quiet();
    Call_Game_SoundManager_SetCrossfadeDuration_Single(0.1f);
    ScriptClip* songs[4];
    const double hertz[4] = {500.0, 1000.0, 1500.0, 2500.0};
    for (int i = 0; i < 4; ++i)
        songs[i] = Tone(("s" + std::to_string(i)).c_str(), hertz[i], kSongAmplitude, 24000);
    Game_MusicEntry_t* entry = Call_Game_SoundManager_CreateMusicEntry_String_Int32_VornaEngine_AudioClipArray(
        game_test::S("Once"), 3, Clips({songs[0], songs[1], songs[2], songs[3]}));
    Call_Game_SoundManager_PlayMusicEntry_Game_MusicEntry_Boolean_Int32(entry, false, 3);
    EXPECT_EQ(manager->currentSongIndex, 3);
    EXPECT_EQ(Call_VornaEngine_AudioSource_get_clip(Music(manager, 0)), songs[3]);
    for (int frame = 0; frame < 40; ++frame)
    {
        Frame();
        Mix(kBlock);
    }
    EXPECT_FALSE(Call_Game_SoundManager_IsMusicPlaying(manager));
    EXPECT_NEAR(ToneAmplitude(Mix(kBlock), hertz[3]), 0.0, kLevelTolerance);
    EXPECT_EQ(manager->currentSongIndex, 3);
}

// An effect that ducks the music to 0.2: the music is at 0.2 at the end of the 0.1 s attack and while the
// 0.3 s effect plays (15 blocks), then rises in a straight line over 0.5 s from the frame that found the
// effect stopped back to its level before the duck; the duck is over and not left ducked.
TEST_F(SoundMusicTest, DuckPullsTheMusicDownUnderAnEffectAndRestoresIt)
{
    Manager* manager = Quiet();
    Call_Game_SoundManager_SetMasterVolume_Single(1.0f);
    Call_Game_SoundManager_SetCrossfadeDuration_Single(0.1f);
    Call_Game_SoundManager_SwitchToSong_VornaEngine_AudioClip_Single(manager, Tone("song", kA, kSongAmplitude, 480000), 1.0f);
    for (int frame = 0; frame < 10; ++frame)
    {
        Frame();
        Mix(kBlock);
    }
    ASSERT_NEAR(ToneAmplitude(Mix(kBlock), kA), kSongAmplitude, kLevelTolerance);
    WithClip(Tone("blip", kEffect, 0.5, 14400));

    const float duckStart = Clock();
    ScriptSource* effect =
        Call_Game_SoundManager_PlaySoundEffect_String_Boolean_Single_Single_Single_VornaEngine_Vector3_Game_SoundFinishedCallback_Int32_Single_Single(
            game_test::S("blip"), false, 0.0f, kDefault, kDefault, kFront, nullptr, 2, 0.2f, 1.0f);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(manager->isDucking);
    double previous = 1.0;
    float releaseStart = -1.0f;
    for (int frame = 1; frame <= 50; ++frame)
    {
        // The release begins in the first frame that finds the effect stopped.
        const bool effectOn = Call_VornaEngine_AudioSource_get_isPlaying(effect);
        float at = 0.0f;
        const std::vector<float> out = Step(&at);
        const double level = ToneAmplitude(out, kA) / kSongAmplitude;
        if (!effectOn && releaseStart < 0.0f)
        {
            releaseStart = at;
            EXPECT_GE(frame, 15) << "the 0.3 s effect lasts 15 blocks";
            EXPECT_LE(frame, 17);
        }
        if (at - duckStart < 0.1f - 1e-3f)
        {
            // The attack only falls (ahead of a straight line, so it may dip below the duck level), and
            // the music keeps its pitch: the tone stays at its frequency.
            EXPECT_LE(level, previous + 0.01) << frame;
            EXPECT_NEAR(Call_Game_SoundManager_GetMusicPitch(), 1.0f, 1e-6f) << frame;
        }
        else if (at - duckStart < 0.1f + 1e-3f)
        {
            // The frame at the attack's end: still ramping, or the duck level.
        }
        else if (releaseStart < 0.0f)
            EXPECT_NEAR(level, 0.2, 0.01) << frame;
        else
            EXPECT_NEAR(level, 0.2 + 0.8 * Clamped((at - releaseStart) / 0.5), 0.01) << frame;
        previous = level;
        if (frame == 10)
        {
            EXPECT_TRUE(manager->isDucking);
        }
    }
    EXPECT_FALSE(manager->isDucking);
    EXPECT_EQ(manager->duckId, 0);
    EXPECT_FLOAT_EQ(manager->musicVolume, 1.0f);
    EXPECT_FLOAT_EQ(Call_VornaEngine_AudioSource_get_volume(Music(manager, 0)), 1.0f);
}

// Two overlapping ducks: the second ends the first at its next step and restores the levels saved before
// the first one.
TEST_F(SoundMusicTest, ASecondDuckTakesOverAndRestoresTheFirstLevels)
{
    Manager* manager = Quiet();
    // An instant release: a duck that outlived its takeover would put the levels back in the frame its
    // effect ends, under the second duck.
    const float release = Statics_Game_SoundManager()->duckReleaseTime;
    Statics_Game_SoundManager()->duckReleaseTime = 0.0f;
    Call_Game_SoundManager_SetMasterVolume_Single(1.0f);
    Call_Game_SoundManager_SetMusicVolume_Single(0.8f);
    WithClip(Tone("blip", kEffect, 0.5, 9600));
    auto duck = [] {
        return Call_Game_SoundManager_PlaySoundEffect_String_Boolean_Single_Single_Single_VornaEngine_Vector3_Game_SoundFinishedCallback_Int32_Single_Single(
            game_test::S("blip"), false, 0.0f, kDefault, kDefault, kFront, nullptr, 2, 0.0f, 1.0f);
    };
    ASSERT_NE(duck(), nullptr);
    for (int frame = 0; frame < 6; ++frame)
    {
        Frame();
        Mix(kBlock);
    }
    EXPECT_FLOAT_EQ(manager->musicVolume, 0.0f);
    VornaEngine_AudioSource_t* second = duck();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(manager->duckId, 1);
    int heldFrames = 0;
    for (int frame = 0; frame < 60; ++frame)
    {
        Frame();
        Mix(kBlock);
        // The first duck's effect ends first: taken over, that duck ends without restoring the levels.
        if (Call_VornaEngine_AudioSource_get_isPlaying(second))
        {
            ++heldFrames;
            EXPECT_FLOAT_EQ(manager->musicVolume, 0.0f) << "frame " << frame << " of the second duck's effect";
        }
    }
    EXPECT_GT(heldFrames, 6) << "the second effect outlasts the first one's rest";
    EXPECT_FALSE(manager->isDucking);
    EXPECT_EQ(manager->duckId, 0);
    EXPECT_FLOAT_EQ(manager->musicVolume, 0.8f);
    Statics_Game_SoundManager()->duckReleaseTime = release;
}

// The music follows the loaded scene: the scene-loaded message starts the entry named after the scene
// (fading in), a scene with another entry crossfades to its song, a scene without one fades the music out
// over the crossfade time; a second call in the same instant counts once, and an entry whose name is no
// scene is flagged and never started by a load.
TEST_F(SoundMusicTest, SceneLoadsChooseTheMusic)
{
    SoundLevels::Loaded() = 0;
    Manager* manager = Quiet();
    Call_Game_SoundManager_SetCrossfadeDuration_Single(0.5f);
    EXPECT_TRUE(manager->noMusicForLevel); // woken in "Title" before any entry existed
    Frame();
    ScriptClip* a = Tone("title_song", kA, kSongAmplitude, 480000);
    ScriptClip* b = Tone("battle_song", kB, kSongAmplitude, 480000);
    Call_Game_SoundManager_AddMusicEntry_Game_MusicEntry(Call_Game_SoundManager_CreateMusicEntry_String_VornaEngine_AudioClipArray(game_test::S("Title"), Clips({a})));
    Call_Game_SoundManager_AddMusicEntry_Game_MusicEntry(Call_Game_SoundManager_CreateMusicEntry_String_VornaEngine_AudioClipArray(game_test::S("Battle"), Clips({b})));
    Game_MusicEntry_t* special = New_Game_MusicEntry_String_VornaEngine_AudioClipArray(game_test::S("Shop "), Clips({b}));
    Call_Game_SoundManager_AddMusicEntry_Game_MusicEntry(special);
    EXPECT_TRUE(special->notAScene);
    {
        LogCapture log;
        Call_Game_SoundManager_AddMusicEntry_Game_MusicEntry(
            Call_Game_SoundManager_CreateMusicEntry_String_VornaEngine_AudioClipArray(game_test::S("Title"), Clips({b})));
        EXPECT_EQ(log.Count("exists already"), 1);
    }
    EXPECT_EQ(Call_System_Collections_Generic_List_1_Game_MusicEntry_get_Count(manager->musicEntries), 3);

    auto load = [&](int level)
    {
        SoundLevels::Loaded() = level;
        Call_VornaEngine_GameObject_SendMessage_String_Object(
            Holder(reinterpret_cast<ScriptSource*>(manager)), game_test::S("OnLevelWasLoaded"),
            zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), &level));
    };
    load(0);
    const float titleStart = Clock();
    EXPECT_FALSE(manager->noMusicForLevel);
    EXPECT_EQ(Text(manager->currentLevelName), "Title");
    load(0); // the same instant: counted once
    for (int frame = 0; frame < 30; ++frame)
    {
        float at = 0.0f;
        const std::vector<float> out = Step(&at);
        EXPECT_NEAR(ToneAmplitude(out, kA), kSongAmplitude * Clamped((at - titleStart) / 0.5), kLevelTolerance) << frame;
    }

    load(1);
    const float battleStart = Clock();
    EXPECT_EQ(Text(manager->currentLevelName), "Battle");
    for (int frame = 0; frame < 30; ++frame)
    {
        float at = 0.0f;
        const std::vector<float> out = Step(&at);
        const double f = Clamped((at - battleStart) / 0.5);
        EXPECT_NEAR(ToneAmplitude(out, kA), kSongAmplitude * (1.0 - f), kLevelTolerance) << frame;
        EXPECT_NEAR(ToneAmplitude(out, kB), kSongAmplitude * f, kLevelTolerance) << frame;
    }

    load(2); // "Shop": no entry of that name
    const float shopStart = Clock();
    EXPECT_TRUE(manager->noMusicForLevel);
    EXPECT_EQ(manager->currentMusicEntry, nullptr);
    for (int frame = 0; frame < 30; ++frame)
    {
        float at = 0.0f;
        const std::vector<float> out = Step(&at);
        EXPECT_NEAR(ToneAmplitude(out, kB), kSongAmplitude * (1.0 - Clamped((at - shopStart) / 0.5)), kLevelTolerance) << frame;
    }
    EXPECT_FALSE(Call_Game_SoundManager_IsMusicPlaying(manager));

    // Switched off: a scene with an entry plays nothing but is recorded.
    Call_Game_SoundManager_SetMusicOff_Boolean(true);
    load(1);
    EXPECT_FALSE(manager->noMusicForLevel);
    EXPECT_EQ(manager->currentMusicEntry, nullptr);
    Frame();
    EXPECT_FALSE(Call_Game_SoundManager_IsMusicPlaying(manager));
}

// A scene that keeps the music (a stage's battle playing its scenery's entry) turns the scene-load handling
// off: the load of "Battle" then starts nothing, the song already playing goes on at its level, and the load
// is still reported on the debug log; with the handling back on, the next load chooses the music again.
TEST_F(SoundMusicTest, AKeptMusicOutlastsASceneLoadThatIsOnlyReported)
{
    SoundLevels::Loaded() = 0;
    Manager* manager = Quiet();
    Call_Game_SoundManager_SetCrossfadeDuration_Single(0.5f);
    Frame();
    ScriptClip* meadow = Tone("meadow_song", kA, kSongAmplitude, 480000);
    ScriptClip* battle = Tone("battle_song", kB, kSongAmplitude, 480000);
    Call_Game_SoundManager_AddMusicEntry_Game_MusicEntry(Call_Game_SoundManager_CreateMusicEntry_String_VornaEngine_AudioClipArray(
        game_test::S("Meadow"), Clips({meadow})));
    Call_Game_SoundManager_AddMusicEntry_Game_MusicEntry(Call_Game_SoundManager_CreateMusicEntry_String_VornaEngine_AudioClipArray(
        game_test::S("Battle"), Clips({battle})));
    auto load = [&](int level)
    {
        SoundLevels::Loaded() = level;
        Call_VornaEngine_GameObject_SendMessage_String_Object(
            Holder(reinterpret_cast<ScriptSource*>(manager)), game_test::S("OnLevelWasLoaded"),
            zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), &level));
    };

    Call_Game_SoundManager_SetKeepMusic_Boolean(true);
    Call_Game_SoundManager_PlayMusic_String_Boolean_Int32(game_test::S("Meadow"), false, 0);
    float unused = 0.0f;
    for (int frame = 0; frame < 40; ++frame)
        Step(&unused);
    manager->debugLog = true;
    {
        LogCapture log;
        load(1);
        EXPECT_EQ(log.Count("SoundManager: level loaded at "), 1);
        EXPECT_EQ(log.Count(": Battle"), 1);
        EXPECT_EQ(log.Count("the level has music"), 0);
    }
    manager->debugLog = false;
    for (int frame = 0; frame < 30; ++frame)
    {
        float at = 0.0f;
        const std::vector<float> out = Step(&at);
        EXPECT_NEAR(ToneAmplitude(out, kA), kSongAmplitude, kLevelTolerance) << frame;
        EXPECT_NEAR(ToneAmplitude(out, kB), 0.0, kLevelTolerance) << frame;
    }

    Call_Game_SoundManager_SetKeepMusic_Boolean(false);
    for (int frame = 0; frame < 2; ++frame)
        Step(&unused);
    load(1);
    EXPECT_EQ(Text(manager->currentLevelName), "Battle");
    const float battleStart = Clock();
    for (int frame = 0; frame < 30; ++frame)
    {
        float at = 0.0f;
        const std::vector<float> out = Step(&at);
        EXPECT_NEAR(ToneAmplitude(out, kB), kSongAmplitude * Clamped((at - battleStart) / 0.5), kLevelTolerance) << frame;
    }
}

// Fades of any source: a fade-in from silence to the source's own 0.6, a fade-out to silence that stops the
// source, and a crossfade where the second source keeps its volume; each callback runs once at the end.
TEST_F(SoundMusicTest, SourceFadesRampAndCallBackOnce)
{
    Manager* manager = Quiet();
    GameObject& holder = Made();
    std::string error;
    ASSERT_NE(CreateAndAttachComponent(holder, AudioSource::kClassID, nullptr, nullptr, &error), nullptr) << error;
    auto* source = Call_VornaEngine_GameObject_get_audio(Wrap<Thing>(&holder));
    Call_VornaEngine_AudioSource_set_clip_VornaEngine_AudioClip(source, Tone("long", kA, 0.5, 480000));
    Call_VornaEngine_AudioSource_set_panLevel_Single(source, 0.0f);
    Call_VornaEngine_AudioSource_set_ignoreListenerVolume_Boolean(source, true);
    Call_VornaEngine_AudioSource_set_volume_Single(source, 0.6f);

    const float start = Clock();
    Call_Game_SoundManager_FadeInSource_VornaEngine_AudioSource_Game_SoundFinishedCallback_Single(source, CountingCallback(), 0.4f);
    EXPECT_TRUE(Call_VornaEngine_AudioSource_get_isPlaying(source));
    for (int frame = 0; frame < 25; ++frame)
    {
        float at = 0.0f;
        const std::vector<float> out = Step(&at);
        EXPECT_NEAR(ToneAmplitude(out, kA), 0.5 * 0.6 * Clamped((at - start) / 0.4), kLevelTolerance) << frame;
    }
    EXPECT_EQ(manager->skipAmount, 1);
    EXPECT_FLOAT_EQ(Call_VornaEngine_AudioSource_get_volume(source), 0.6f);

    const float outStart = Clock();
    Call_Game_SoundManager_FadeOutSource_VornaEngine_AudioSource_Game_SoundFinishedCallback_Single(source, CountingCallback(), 0.2f);
    for (int frame = 0; frame < 15; ++frame)
    {
        float at = 0.0f;
        const std::vector<float> out = Step(&at);
        EXPECT_NEAR(ToneAmplitude(out, kA), 0.5 * 0.6 * (1.0 - Clamped((at - outStart) / 0.2)), kLevelTolerance) << frame;
    }
    EXPECT_FALSE(Call_VornaEngine_AudioSource_get_isPlaying(source));
    EXPECT_EQ(manager->skipAmount, 2);

    // The crossfade: the first source ramps from 1.0 to silence and stops, the second plays at its 0.4.
    GameObject& other = Made();
    ASSERT_NE(CreateAndAttachComponent(other, AudioSource::kClassID, nullptr, nullptr, &error), nullptr) << error;
    auto* second = Call_VornaEngine_GameObject_get_audio(Wrap<Thing>(&other));
    Call_VornaEngine_AudioSource_set_clip_VornaEngine_AudioClip(second, Tone("other", kB, 0.5, 480000));
    Call_VornaEngine_AudioSource_set_panLevel_Single(second, 0.0f);
    Call_VornaEngine_AudioSource_set_ignoreListenerVolume_Boolean(second, true);
    Call_VornaEngine_AudioSource_set_volume_Single(second, 0.4f);
    Call_VornaEngine_AudioSource_set_volume_Single(source, 1.0f);
    Call_VornaEngine_AudioSource_Play(source);
    const float crossStart = Clock();
    Call_Game_SoundManager_CrossfadeSources_VornaEngine_AudioSource_VornaEngine_AudioSource_Game_SoundFinishedCallback_Single(
        source, second, CountingCallback(), 0.2f);
    for (int frame = 0; frame < 15; ++frame)
    {
        float at = 0.0f;
        const std::vector<float> out = Step(&at);
        EXPECT_NEAR(ToneAmplitude(out, kA), 0.5 * (1.0 - Clamped((at - crossStart) / 0.2)), kLevelTolerance) << frame;
        EXPECT_NEAR(ToneAmplitude(out, kB), 0.5 * 0.4, kLevelTolerance) << frame;
    }
    EXPECT_FALSE(Call_VornaEngine_AudioSource_get_isPlaying(source));
    EXPECT_EQ(manager->skipAmount, 3);
}

// The sound tools: a named clip played once on a caller's source at the manager's defaults; the spreads
// stay in their ranges.
TEST_F(SoundMusicTest, SoundToolsPlayOnSourcesAndSpreadValues)
{
    WithClip(Tone("tone", kA, 0.5, 48000));
    GameObject& holder = Made();
    std::string error;
    ASSERT_NE(CreateAndAttachComponent(holder, AudioSource::kClassID, nullptr, nullptr, &error), nullptr) << error;
    ScriptSource* source = Call_VornaEngine_GameObject_get_audio(Wrap<Thing>(&holder));
    EXPECT_EQ(Call_Game_SoundTools_PlayOnSource_VornaEngine_AudioSourceRef_Boolean_String(&source, false, game_test::S("tone")), source);
    EXPECT_TRUE(Call_VornaEngine_AudioSource_get_isPlaying(source));
    EXPECT_FALSE(Call_VornaEngine_AudioSource_get_loop(source));
    EXPECT_FLOAT_EQ(Call_VornaEngine_AudioSource_get_volume(source), 1.0f);
    EXPECT_FLOAT_EQ(Call_VornaEngine_AudioSource_get_pitch(source), 1.0f);
    EXPECT_EQ(Call_Game_SoundTools_PlayOnSource_VornaEngine_AudioSourceRef_Boolean_String(&source, false, game_test::S("none")), nullptr);
    Call_Game_SoundTools_Make3D_VornaEngine_AudioSourceRef(&source);
    EXPECT_FLOAT_EQ(Call_VornaEngine_AudioSource_get_panLevel(source), 1.0f);
    Call_Game_SoundTools_Make2D_VornaEngine_AudioSourceRef(&source);
    EXPECT_FLOAT_EQ(Call_VornaEngine_AudioSource_get_panLevel(source), 0.0f);
    for (int i = 0; i < 200; ++i)
    {
        const float clamped = Call_Game_SoundTools_VaryClamped_Single_Single_Single_Single(1.0f, 0.5f, 0.8f, 1.2f);
        EXPECT_GE(clamped, 0.8f);
        EXPECT_LE(clamped, 1.2f);
        const float varied = Call_Game_SoundTools_Vary_Single_Single(1.0f, 0.5f);
        EXPECT_GE(varied, 0.5f);
        EXPECT_LE(varied, 1.5f);
    }
}

// The instance forms of the clip operations act on the manager they are called on: the immediate one
// stops the music and starts the clip without a fade (heard at once at 0.4), keeping its callback for the
// song's end; with the manager paused it starts no song; with music off the faded form starts nothing.
TEST_F(SoundMusicTest, InstanceClipFormsPlayOnTheirManager)
{
    Manager* manager = Quiet();
    ScriptClip* first = Tone("first", kA, kSongAmplitude, 480000);
    ScriptClip* second = Tone("second", kB, kSongAmplitude, 480000);
    Game_SoundFinishedCallback_t* callback = CountingCallback();
    Call_Game_SoundManager_StartClipAsMusicImmediately_VornaEngine_AudioClip_Boolean_Game_SoundFinishedCallback(manager, first, true, callback);
    // Kept for the song's end (the playlist's first step takes it over at once).
    EXPECT_TRUE(manager->pendingSongEndCallback == callback || manager->songEndCallback == callback);
    float at = 0.0f;
    Step(&at);
    EXPECT_NEAR(ToneAmplitude(Step(&at), kA), kSongAmplitude, kLevelTolerance);

    Call_Game_SoundManager_Pause();
    Call_Game_SoundManager_PlayClipAsMusicImmediately_VornaEngine_AudioClip(manager, second);
    Call_Game_SoundManager_Resume();
    for (int i = 0; i < 3; ++i)
        Step(&at);
    EXPECT_LT(ToneAmplitude(Step(&at), kB), kLevelTolerance) << "nothing new while paused";

    Call_Game_SoundManager_SetMusicOff_Boolean(true);
    Call_Game_SoundManager_PlayClipAsMusic_VornaEngine_AudioClip_Boolean(manager, second, true);
    for (int i = 0; i < 3; ++i)
        Step(&at);
    EXPECT_LT(ToneAmplitude(Step(&at), kB), kLevelTolerance) << "music off";
    Call_Game_SoundManager_SetMusicOff_Boolean(false);
    Call_Game_SoundManager_PlayClipAsMusic_VornaEngine_AudioClip(manager, second);
    for (int i = 0; i < 10; ++i)
        Step(&at);
    EXPECT_GT(ToneAmplitude(Step(&at), kB), 0.01) << "fading in";
}
