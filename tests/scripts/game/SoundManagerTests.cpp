// The game's sound manager on the engine's audio with the no-sound output, pumped by hand: the singleton
// made on demand, the sound tools' shuffles, the kit's records, effects played by name from pools (reuse
// order, growth, upkeep), groups and caps, volume, pitch and mute heard in the mixed samples, and pockets.
#include "SoundManagerFixture.h"

// The first request makes the manager's object and wakes it: the silent 2D music pair that ignores the
// listener volume, the master volume read from the listener; later requests find the same component.
TEST_F(SoundManagerTest, FirstRequestMakesAndWakesTheManager)
{
    EXPECT_EQ(Call_VornaEngine_GameObject_Find_String(game_test::S("SoundManager")), nullptr);
    Manager* manager = Call_Game_SoundManager_get_Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(Text(Call_VornaEngine_Object_get_name(Holder(reinterpret_cast<ScriptSource*>(manager)))), "SoundManager");
    EXPECT_EQ(Call_Game_SoundManager_get_Instance(), manager);
    ASSERT_NE(manager->musicSources, nullptr);
    ASSERT_EQ(zentu::vm::ZentuArrayGetLength(manager->musicSources), 2);
    for (int i = 0; i < 2; ++i)
    {
        auto* source = *static_cast<ScriptSource**>(zentu::vm::ZentuArrayGetElementAddress(manager->musicSources, sizeof(void*), i));
        EXPECT_EQ(Call_VornaEngine_AudioSource_get_volume(source), 0.0f) << i;
        EXPECT_EQ(Call_VornaEngine_AudioSource_get_panLevel(source), 0.0f) << i;
        EXPECT_TRUE(Call_VornaEngine_AudioSource_get_ignoreListenerVolume(source)) << i;
    }
    EXPECT_FLOAT_EQ(manager->masterVolume, kListenerVolume);
    EXPECT_EQ(manager->currentMusicIndex, -1);
    EXPECT_EQ(manager->defaultGroupCap, 3);
    EXPECT_FALSE(Call_Game_SoundManager_IsMuted());
    Call_Game_SoundManager_MuteSfx_Boolean(true);
    EXPECT_TRUE(Call_Game_SoundManager_IsMuted()); // effects alone count
}

// A second manager that wakes while the first lives destroys its own object; the first keeps its pools.
TEST_F(SoundManagerTest, SecondManagerDestroysItself)
{
    ScriptClip* tone = Tone("tone", 1000.0, 0.5, 4800);
    Manager* first = WithClip(tone, 2);
    GameObject& other = Made();
    const int32_t otherID = other.GetInstanceID();
    AddScript(other, "SoundManager");
    Frame(); // the destruction takes effect later in the frame
    EXPECT_EQ(PPtrBase::Dereference(otherID), nullptr);
    EXPECT_EQ(Call_Game_SoundManager_get_Instance(), first);
    EXPECT_EQ(PoolSize(first, tone), 2);
}

// With two managers in the scene and no instance yet, one error is logged, both objects are destroyed and
// a new object becomes the instance.
TEST_F(SoundManagerTest, TwoManagersInTheSceneAreReplaced)
{
    GameObject& a = Made();
    GameObject& b = Made();
    const int32_t aID = a.GetInstanceID(), bID = b.GetInstanceID();
    LoadedScript(&a, "SoundManager", 0); // attached as loading attaches them, not woken
    LoadedScript(&b, "SoundManager", 0);
    Manager* made = nullptr;
    {
        LogCapture log;
        made = Call_Game_SoundManager_get_Instance();
        EXPECT_EQ(log.Count("more than one SoundManager"), 1);
    }
    ASSERT_NE(made, nullptr);
    Thing* holder = Holder(reinterpret_cast<ScriptSource*>(made));
    EXPECT_NE(holder, Wrap<Thing>(&a));
    EXPECT_NE(holder, Wrap<Thing>(&b));
    Frame();
    EXPECT_EQ(PPtrBase::Dereference(aID), nullptr);
    EXPECT_EQ(PPtrBase::Dereference(bID), nullptr);
    EXPECT_EQ(Call_Game_SoundManager_get_Instance(), made);
}

// Fisher-Yates from the top: the draws are the generator's Next(n + 1) for n = count-1 .. 1, checked against
// a second generator of the same seed; the parallel list follows the same swaps.
TEST_F(SoundManagerTest, ShufflesDrawOncePerPositionAndKeepPairs)
{
    constexpr int32_t kSeed = 1234;
    ScriptClip* clips[4] = {Tone("a", 100.0, 0.1, 10), Tone("b", 100.0, 0.1, 10), Tone("c", 100.0, 0.1, 10),
                            Tone("d", 100.0, 0.1, 10)};
    auto* first = New_System_Collections_Generic_List_1_VornaEngine_AudioClip();
    auto* second = New_System_Collections_Generic_List_1_Single();
    for (int i = 0; i < 4; ++i)
    {
        Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_Add_T(first, clips[i]);
        Call_System_Collections_Generic_List_1_Single_Add_T(second, float(i));
    }
    Statics_Game_SoundTools()->random = New_System_Random_Int32(kSeed);
    System_Random_t* reference = New_System_Random_Int32(kSeed);
    std::vector<int> order = {0, 1, 2, 3};
    for (int n = 3; n > 0; --n)
        std::swap(order[size_t(CallVirtual_System_Random_Next_Int32(reference, n + 1))], order[size_t(n)]);
    auto* asObjects = reinterpret_cast<System_Collections_Generic_List_1_Object_t*>(first);
    Game_SoundTools_ShuffleInStep_System_Collections_Generic_List_1_TRef_System_Collections_Generic_List_1_URef_Object_Single(
        &asObjects, &second,
        zentu::vm::ZentuMethodFromToken(
            zentu::gen::kToken_Game_SoundTools_ShuffleInStep_System_Collections_Generic_List_1_TRef_System_Collections_Generic_List_1_URef_VornaEngine_AudioClip_Single));
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_get_Item_Int32(first, i), clips[order[size_t(i)]]) << i;
        EXPECT_EQ(Call_System_Collections_Generic_List_1_Single_get_Item_Int32(second, i), float(order[size_t(i)])) << i;
    }

    // Lists of 0 and 1 element draw nothing: the generator's next value is the reference's next.
    auto* single = New_System_Collections_Generic_List_1_VornaEngine_AudioClip();
    Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_Add_T(single, clips[0]);
    auto* singleObjects = reinterpret_cast<System_Collections_Generic_List_1_Object_t*>(single);
    Game_SoundTools_Shuffle_System_Collections_Generic_List_1_TRef_Object(
        &singleObjects,
        zentu::vm::ZentuMethodFromToken(zentu::gen::kToken_Game_SoundTools_Shuffle_System_Collections_Generic_List_1_TRef_VornaEngine_AudioClip));
    EXPECT_EQ(CallVirtual_System_Random_Next_Int32(Statics_Game_SoundTools()->random, 1000),
              CallVirtual_System_Random_Next_Int32(reference, 1000));

    // Four clips and three floats: the clips are shuffled, the floats stay, three errors.
    Call_System_Collections_Generic_List_1_Single_RemoveAt_Int32(second, 3);
    std::vector<float> before;
    for (int i = 0; i < 3; ++i)
        before.push_back(Call_System_Collections_Generic_List_1_Single_get_Item_Int32(second, i));
    LogCapture log;
    Game_SoundTools_ShuffleInStep_System_Collections_Generic_List_1_TRef_System_Collections_Generic_List_1_URef_Object_Single(
        &asObjects, &second,
        zentu::vm::ZentuMethodFromToken(
            zentu::gen::kToken_Game_SoundTools_ShuffleInStep_System_Collections_Generic_List_1_TRef_System_Collections_Generic_List_1_URef_VornaEngine_AudioClip_Single));
    EXPECT_EQ(log.Count("the lists differ in length"), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Call_System_Collections_Generic_List_1_Single_get_Item_Int32(second, i), before[size_t(i)]) << i;
}

// The music entry's constructors: songs without repeats with factor 1, the pauses, the mode warning.
TEST_F(SoundManagerTest, MusicEntriesAndGroupsFromTheirConstructors)
{
    ScriptClip* x = Tone("x", 100.0, 0.1, 10);
    ScriptClip* y = Tone("y", 100.0, 0.1, 10);
    struct Case
    {
        const char* what;
        Game_MusicEntry_t* (*make)(ScriptClip*, ScriptClip*);
        int songs;
        float minDelay, maxDelay, delay;
        int warnings;
    };
    const Case cases[] = {
        {"mode 0, x y x",
         [](ScriptClip* a, ScriptClip* b)
         { return New_Game_MusicEntry_String_Game_MusicPlayMode_VornaEngine_AudioClipArray(game_test::S("a"), 0, Clips({a, b, a})); },
         2, 0.0f, 0.0f, 0.0f, 0},
        {"mode 1 without pauses",
         [](ScriptClip* a, ScriptClip*)
         { return New_Game_MusicEntry_String_Game_MusicPlayMode_VornaEngine_AudioClipArray(game_test::S("a"), 1, Clips({a})); },
         1, 0.0f, 0.0f, 0.0f, 1},
        {"mode 3",
         [](ScriptClip* a, ScriptClip*)
         { return New_Game_MusicEntry_String_Game_MusicPlayMode_VornaEngine_AudioClipArray(game_test::S("a"), 3, Clips({a})); },
         1, 0.0f, 0.0f, 0.0f, 0},
        {"mode 7, 2.5",
         [](ScriptClip* a, ScriptClip*)
         {
             return New_Game_MusicEntry_String_Game_MusicPlayMode_Single_VornaEngine_AudioClipArray(game_test::S("a"), 7, 2.5f,
                                                                                                   Clips({a}));
         },
         1, 0.0f, 2.5f, 2.5f, 0},
        {"mode 8, 1 to 3",
         [](ScriptClip* a, ScriptClip*)
         {
             return New_Game_MusicEntry_String_Game_MusicPlayMode_Single_Single_VornaEngine_AudioClipArray(
                 game_test::S("a"), 8, 1.0f, 3.0f, Clips({a}));
         },
         1, 1.0f, 3.0f, 2.0f, 0},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        Game_MusicEntry_t* entry = c.make(x, y);
        EXPECT_EQ(Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_get_Count(entry->songs), c.songs) << c.what;
        EXPECT_EQ(Call_System_Collections_Generic_List_1_Single_get_Count(entry->songVolumes), c.songs) << c.what;
        for (int i = 0; i < c.songs; ++i)
            EXPECT_EQ(Call_System_Collections_Generic_List_1_Single_get_Item_Int32(entry->songVolumes, i), 1.0f) << c.what;
        EXPECT_EQ(entry->minDelay, c.minDelay) << c.what;
        EXPECT_EQ(entry->maxDelay, c.maxDelay) << c.what;
        EXPECT_EQ(entry->delay, c.delay) << c.what;
        EXPECT_EQ(log.Count("pauses between songs"), c.warnings) << c.what;
    }
    Game_SfxGroup_t* group = New_Game_SfxGroup_String_VornaEngine_AudioClipArray(game_test::S("g"), Clips({x, x}));
    EXPECT_EQ(group->cap, 0);
    EXPECT_EQ(Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_get_Count(group->clips), 2);
    Game_SfxGroup_t* empty = New_Game_SfxGroup_String_VornaEngine_AudioClipArray(game_test::S("e"), Clips({}));
    ASSERT_NE(empty->clips, nullptr);
    EXPECT_EQ(Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_get_Count(empty->clips), 0);
}

// A tone played by name is heard at amplitude / sqrt(2) x volume x listener volume; the default marker
// stands for the manager's default volume; pitch 2 doubles the frequency; mute silences; the clip's base
// volume multiplies the play volume.
TEST_F(SoundManagerTest, PlayedEffectsAreHeardAsComputed)
{
    const double amplitude = 0.5;
    ScriptClip* tone = Tone("tone", 1000.0, amplitude, 48000);
    ScriptClip* quiet = Tone("quiet", 1000.0, amplitude, 48000);
    Manager* manager = WithClip(tone, 1);
    WithClip(quiet, 0, 0.5f);
    struct Case
    {
        const char* what;
        const char* clip;
        float volume, pitch;
        bool muted;
        double expectedRms;
        int expectedChanges; // sign changes in 4800 frames
    };
    const double full = amplitude / std::sqrt(2.0) * kListenerVolume;
    const Case cases[] = {
        {"default volume and pitch", "tone", kDefault, kDefault, false, full, 200},
        {"volume 0.5", "tone", 0.5f, kDefault, false, full * 0.5, 200},
        {"pitch 2", "tone", kDefault, 2.0f, false, full, 400},
        {"base volume 0.5", "quiet", 0.8f, 1.0f, false, full * 0.4, 200},
        {"muted", "tone", kDefault, kDefault, true, 0.0, 0},
    };
    for (const Case& c : cases)
    {
        Call_Game_SoundManager_MuteSfx_Boolean(c.muted);
        ScriptSource* source = Play(c.clip, c.volume, c.pitch);
        ASSERT_NE(source, nullptr) << c.what;
        const std::vector<float> out = Mix(4800);
        EXPECT_NEAR(LeftRms(out), c.expectedRms, 0.01 * full + 1e-6) << c.what;
        EXPECT_NEAR(SignChanges(out), c.expectedChanges, 2) << c.what;
        Call_VornaEngine_AudioSource_Stop(source);
        Frame(); // the upkeep returns the object to its pool
        EXPECT_FALSE(Call_VornaEngine_GameObject_get_activeSelf(Holder(source))) << c.what;
    }
    EXPECT_EQ(manager->sfxDefaultVolume, 1.0f);
}

// Refusals: effects off, paused, unknown names return null and activate nothing.
TEST_F(SoundManagerTest, RefusedPlaysStartNothing)
{
    ScriptClip* tone = Tone("tone", 1000.0, 0.5, 4800);
    Manager* manager = WithClip(tone, 1);
    Frame();
    struct Case
    {
        const char* what;
        bool sfxOff, paused;
        const char* name;
    } cases[] = {{"effects off", true, false, "tone"}, {"paused", false, true, "tone"}, {"unknown", false, false, "nothing"},
                 {"empty", false, false, ""}};
    for (const Case& c : cases)
    {
        manager->sfxOff = c.sfxOff;
        manager->paused = c.paused;
        EXPECT_EQ(Play(c.name), nullptr) << c.what;
        EXPECT_FALSE(Call_VornaEngine_GameObject_get_activeSelf(PoolObject(manager, tone, 0))) << c.what;
    }
    manager->sfxOff = manager->paused = false;
    EXPECT_NE(Play("tone"), nullptr);
}

// Round robin over the pool from the cursor: two idle objects are handed out 1, 0, 1; a pool of one
// grows on its next use; a busy pool grows; finished extra objects are destroyed after the keep time.
TEST_F(SoundManagerTest, PoolsHandOutRoundRobinGrowAndShrink)
{
    ScriptClip* tone = Tone("tone", 1000.0, 0.5, 960); // 20 ms
    Manager* manager = WithClip(tone, 2);
    ASSERT_EQ(PoolSize(manager, tone), 2);
    Frame(); // prepooled objects go idle after one frame
    Thing* objects[2] = {PoolObject(manager, tone, 0), PoolObject(manager, tone, 1)};
    const int expected[] = {1, 0, 1};
    for (int index : expected)
    {
        ScriptSource* source = Play("tone");
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(Holder(source), objects[index]);
        Mix(2048); // past the clip's end
        Frame();
        EXPECT_FALSE(Call_VornaEngine_GameObject_get_activeSelf(objects[index]));
    }
    EXPECT_EQ(PoolSize(manager, tone), 2);

    // Both busy: a third object is made.
    Play("tone");
    Play("tone");
    ScriptSource* third = Play("tone");
    EXPECT_EQ(PoolSize(manager, tone), 3);
    EXPECT_EQ(Holder(third), PoolObject(manager, tone, 2));
    Mix(2048);
    Frame();
    EXPECT_EQ(PoolSize(manager, tone), 3);
    for (int i = 0; i < 499; ++i) // 9.98 s of game time: the extra object is still kept
        Frame();
    EXPECT_EQ(PoolSize(manager, tone), 3);
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(PoolSize(manager, tone), 2);

    // A pool of one grows to two on its next use, even when its one object is idle.
    ScriptClip* other = Tone("other", 500.0, 0.5, 960);
    WithClip(other, 1);
    Frame();
    Play("other");
    EXPECT_EQ(PoolSize(manager, other), 2);
}

// The finish callback runs once when the upkeep finds the sound ended; a delayed sound is not finished
// during its delay and is silent until it starts.
TEST_F(SoundManagerTest, UpkeepFinishesEndedSoundsOnceAndWaitsForDelays)
{
    ScriptClip* tone = Tone("tone", 1000.0, 0.5, 960);
    Manager* manager = WithClip(tone, 1);
    Frame();
    ScriptSource* delayed = Play("tone", kDefault, kDefault, 0.5f);
    ASSERT_NE(delayed, nullptr);
    EXPECT_TRUE(Call_System_Collections_Generic_Dictionary_2_VornaEngine_AudioSource_Single_ContainsKey_TKey(manager->delayBySource, delayed));
    Frame();
    EXPECT_TRUE(Call_VornaEngine_GameObject_get_activeSelf(Holder(delayed)));
    const std::vector<float> early = Mix(12000); // a quarter of a second: still waiting
    EXPECT_EQ(LeftRms(early), 0.0);
    Frame();
    EXPECT_TRUE(Call_VornaEngine_GameObject_get_activeSelf(Holder(delayed)));
    const std::vector<float> later = Mix(14000);
    EXPECT_GT(LeftRms(later), 0.0);

    // Stop everything: the next frame's upkeep deactivates the busy object and forgets the delay.
    Call_Game_SoundManager_StopAllSfx();
    EXPECT_EQ(Call_System_Collections_Generic_Dictionary_2_VornaEngine_AudioSource_Single_get_Count(manager->delayBySource), 0);
    Frame();
    EXPECT_FALSE(Call_VornaEngine_GameObject_get_activeSelf(Holder(delayed)));
}

// Groups: the default cap of 3 refuses a fourth capped play of the group; a clip whose own group has cap 0
// is never refused; a finished sound frees its place.
TEST_F(SoundManagerTest, GroupCapsLimitCappedPlays)
{
    ScriptClip* hit = Tone("hit", 1000.0, 0.5, 960);
    ScriptClip* free = Tone("free", 1000.0, 0.5, 960);
    Manager* manager = WithClip(hit);
    WithClip(free);
    Call_Game_SoundManager_RegisterClipInGroup_VornaEngine_AudioClip_String(free, game_test::S("open"));
    EXPECT_EQ(Call_Game_SoundManager_GetGroup_String(manager, game_test::S("open"))->cap, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(Capped("hit", "G"), nullptr) << i;
    EXPECT_EQ(Capped("hit", "G"), nullptr);
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(Capped("free", "open"), nullptr) << i;
    EXPECT_EQ(Capped("hit", ""), nullptr);
    Mix(2048);
    Frame();
    EXPECT_NE(Capped("hit", "G"), nullptr);

    // Registry edits: a random clip of a one-clip group is that clip; removal empties the registry entry.
    EXPECT_EQ(Call_Game_SoundManager_GetRandomClipOfGroup_String(game_test::S("open")), free);
    {
        LogCapture log;
        EXPECT_EQ(Call_Game_SoundManager_GetRandomClipOfGroup_String(game_test::S("none")), nullptr);
        EXPECT_EQ(log.Count("there is no group named"), 1);
    }
    ManagedArray* names = zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_String), 1);
    *static_cast<zentu::vm::ManagedString**>(zentu::vm::ZentuArrayGetElementAddress(names, sizeof(void*), 0)) = game_test::S("free");
    Call_Game_SoundManager_RemoveClips_StringArray(names);
    EXPECT_FALSE(Call_Game_SoundManager_ClipNameIsValid_String(game_test::S("free")));
    EXPECT_EQ(Call_Game_SoundManager_GetGroupOfClip_String(manager, game_test::S("free")), nullptr);
    Call_Game_SoundManager_ClearClipRegistry();
    EXPECT_FALSE(Call_Game_SoundManager_ClipNameIsValid_String(game_test::S("hit")));
    EXPECT_TRUE(Call_Game_SoundManager_GroupNameIsValid_String(game_test::S("open")));
}

// The volume kinds keep their relations: music and effects premultiplied by the master volume, each
// source's level relative to its kind; the mute switches report their states.
TEST_F(SoundManagerTest, VolumesPitchesAndMutesFollowTheirRules)
{
    ScriptClip* tone = Tone("tone", 1000.0, 0.5, 48000);
    Manager* manager = WithClip(tone, 1);
    manager->masterVolume = 0.5f;
    manager->musicVolume = 0.4f;
    auto music = [&](int i)
    { return *static_cast<ScriptSource**>(zentu::vm::ZentuArrayGetElementAddress(manager->musicSources, sizeof(void*), i)); };
    Call_VornaEngine_AudioSource_set_volume_Single(music(0), 0.2f);
    Call_Game_SoundManager_SetMasterVolume_Single(1.0f);
    EXPECT_FLOAT_EQ(manager->musicVolume, 0.8f);
    EXPECT_FLOAT_EQ(Call_VornaEngine_AudioSource_get_volume(music(0)), 0.4f);
    Call_Game_SoundManager_SetMusicVolume_Single(1.7f);
    EXPECT_FLOAT_EQ(manager->musicVolume, manager->masterVolume);

    ScriptSource* playing = Play("tone");
    Call_Game_SoundManager_SetSfxVolume_Single(0.5f);
    EXPECT_FLOAT_EQ(manager->sfxDefaultVolume, 0.5f);
    EXPECT_FLOAT_EQ(Call_VornaEngine_AudioSource_get_volume(playing), 0.5f);
    const double heard = LeftRms(Mix(4800));
    EXPECT_NEAR(heard, 0.5 / std::sqrt(2.0) * kListenerVolume * 0.5, 0.005);
    Call_Game_SoundManager_SetSfxPitch_Single(1.5f);
    EXPECT_FLOAT_EQ(Call_VornaEngine_AudioSource_get_pitch(playing), 1.5f);
    EXPECT_FLOAT_EQ(Call_Game_SoundManager_GetSfxPitch(), 1.5f);

    struct MuteCase
    {
        const char* what;
        bool musicBefore, sfxBefore;
        bool (*op)();
        bool result, musicAfter, sfxAfter;
    };
    const MuteCase cases[] = {
        {"mute all", false, false, [] { return Call_Game_SoundManager_MuteAll_Boolean(true); }, true, true, true},
        {"toggle with effects muted", false, true, [] { return Call_Game_SoundManager_ToggleMute(); }, true, true, true},
        {"toggle effects", false, false, [] { return Call_Game_SoundManager_ToggleSfxMute(); }, true, false, true},
        {"toggle music", true, false, [] { return Call_Game_SoundManager_ToggleMusicMute(); }, false, false, false},
    };
    for (const MuteCase& c : cases)
    {
        Call_Game_SoundManager_MuteMusic_Boolean(c.musicBefore);
        Call_Game_SoundManager_MuteSfx_Boolean(c.sfxBefore);
        EXPECT_EQ(c.op(), c.result) << c.what;
        EXPECT_EQ(Call_Game_SoundManager_IsMusicMuted(), c.musicAfter) << c.what;
        EXPECT_EQ(Call_Game_SoundManager_IsSfxMuted(), c.sfxAfter) << c.what;
        EXPECT_EQ(Call_VornaEngine_AudioSource_get_mute(music(0)), c.musicAfter) << c.what;
        EXPECT_EQ(Call_VornaEngine_AudioSource_get_mute(playing), c.sfxAfter) << c.what;
    }
    // Unmuting while effects are off leaves the sources muted but clears the flag.
    Call_Game_SoundManager_MuteSfx_Boolean(true);
    manager->sfxOff = true;
    EXPECT_FALSE(Call_Game_SoundManager_MuteSfx_Boolean(false));
    EXPECT_TRUE(Call_VornaEngine_AudioSource_get_mute(playing));
}

// Pockets: additive ones join the registry once per name; a replacing one clears it and stays the only
// loaded pocket; a pocket alone on its object takes the object with it.
TEST_F(SoundManagerTest, PocketsRegisterTheirClipsOnce)
{
    ScriptClip* a = Tone("pa", 1000.0, 0.5, 960);
    ScriptClip* b = Tone("pb", 1000.0, 0.5, 960);
    Manager* manager = Call_Game_SoundManager_get_Instance();
    std::vector<int32_t> holderIDs;
    auto pocket = [&](const char* name, int mode, ScriptClip* clip, const char* group, GameObject*& holder)
    {
        holder = &Made(false);
        holderIDs.push_back(holder->GetInstanceID());
        MonoBehaviour* behaviour = AddScript(*holder, "SoundPocket");
        auto* script = reinterpret_cast<Game_SoundPocket_t*>(behaviour->GetInstance());
        script->pocketName = game_test::S(name);
        script->loadMode = mode;
        Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_Add_T(script->clips, clip);
        Call_System_Collections_Generic_List_1_Int32_Add_T(script->prepool, 1);
        Call_System_Collections_Generic_List_1_Single_Add_T(script->baseVolume, 0.5f);
        Call_System_Collections_Generic_List_1_Single_Add_T(script->volumeVariation, 0.0f);
        Call_System_Collections_Generic_List_1_Single_Add_T(script->pitchVariation, 0.0f);
        if (group != nullptr)
        {
            Call_System_Collections_Generic_List_1_String_Add_T(script->groupedClipNames, Call_VornaEngine_Object_get_name(clip));
            Call_System_Collections_Generic_List_1_String_Add_T(script->groupOfClip, game_test::S(group));
        }
        holder->Activate();
        Frame();
    };
    auto loaded = [&] { return Call_System_Collections_Generic_List_1_String_get_Count(manager->loadedPocketNames); };
    GameObject* first = nullptr;
    GameObject* second = nullptr;
    GameObject* again = nullptr;
    GameObject* replacing = nullptr;
    pocket("first", 0, a, nullptr, first);
    pocket("second", 0, b, "bees", second);
    EXPECT_EQ(loaded(), 3);
    EXPECT_TRUE(Call_Game_SoundManager_ClipNameIsValid_String(game_test::S("pa")));
    EXPECT_EQ(Call_Game_SoundManager_GetGroupOfClip_String(manager, game_test::S("pb")),
              Call_Game_SoundManager_GetGroup_String(manager, game_test::S("bees")));
    EXPECT_EQ(PoolSize(manager, a), 1);
    EXPECT_EQ(PPtrBase::Dereference(holderIDs[0]), nullptr); // alone on its object
    pocket("first", 0, a, nullptr, again);
    EXPECT_EQ(loaded(), 3);
    pocket("only", 1, b, nullptr, replacing);
    EXPECT_EQ(loaded(), 1);
    EXPECT_FALSE(Call_Game_SoundManager_ClipNameIsValid_String(game_test::S("pa")));
    EXPECT_TRUE(Call_Game_SoundManager_ClipNameIsValid_String(game_test::S("pb")));
}
