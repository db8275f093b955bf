// The sound manager tests' fixture: the engine's audio with the no-sound output mixed by hand, a listener
// half a metre behind the origin, generated tone clips, and short ways to play and measure.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "MixedSamples.h"
#include "GameScriptFixture.h"
#include "Platform/Audio/fmod.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Mono/Bridge/PlayerScriptServices.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WavBytes.h"
#include "tests/support/LiveObjects.h"

namespace
{

using zentu::vm::ManagedArray;
using Manager = Game_SoundManager_t;
using ScriptClip = VornaEngine_AudioClip_t;
using ScriptSource = VornaEngine_AudioSource_t;
using Thing = VornaEngine_GameObject_t;

constexpr float kListenerVolume = 0.75f;
constexpr float kDefault = 3.4028235e38f;
constexpr double kPi = 3.14159265358979323846;
// Where the effects play: the listener stands half a metre behind, so they are heard at full gain on both
// channels, and new pooled objects (made at the origin) never move, so no doppler shift is heard.
const VornaEngine_Vector3_t kFront{0.0f, 0.0f, 0.0f};

// The levels the build lists, and the one loaded now (-1 before any).
struct SoundLevels
{
    static int& Loaded()
    {
        static int index = -1;
        return index;
    }
    static const PlayerScriptServices& Services()
    {
        static const PlayerScriptServices table = {[] { return Loaded(); }, [] { return 1136; }, [] { return 640; },
                                                   [] { return 160.0f; }, [](int) {}};
        return table;
    }
};

class SoundManagerTest : public GameScriptTest
{
protected:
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
        RegisterClass_BuildSettings();
    }
    void SetUp() override
    {
        GameScriptTest::SetUp();
        m_Audio = static_cast<AudioManager*>(
            CreateObjectOfClass(AudioManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Audio->Reset();
        m_Audio->m_DisableAudio = true; // the no-sound output
        m_Audio->m_Volume = kListenerVolume;
        SetManagerInTable(kAudioManager, m_Audio);
        m_Audio->AwakeAfterLoad(0);
        ASSERT_NE(m_Audio->GetFMODSystem(), nullptr);
        m_Audio->m_DisableAudio = false;
        m_Build = static_cast<BuildSettings*>(CreateObjectOfClass(BuildSettings::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        for (const char* name : {"Title", "Battle", "Shop"})
            m_Build->levels.push_back(std::string("Scenes/") + name + ".scene");
        SetManagerInTable(kBuildSettings, m_Build);
        SoundLevels::Loaded() = -1;
        InstallPlayerScriptServicesTable(&SoundLevels::Services());
        GameObject& ears = Made();
        ears.GetTransform().SetPosition(Vector3f(0.0f, 0.0f, -0.5f));
        std::string error;
        ASSERT_NE(CreateAndAttachComponent(ears, AudioListener::kClassID, nullptr, nullptr, &error), nullptr) << error;
        NamedScript("SoundManager");
        NamedScript("SoundPocket");
        // A manager an earlier test of this process made (and whose object it destroyed) is not kept.
        game_test::DestroyNamedObject("SoundManager");
        Call_Game_SoundManager_SetInstance_Game_SoundManager(nullptr);
    }
    void TearDown() override
    {
        game_test::DestroyNamedObject("SoundManager");
        Call_Game_SoundManager_SetInstance_Game_SoundManager(nullptr);
        // Pockets and second managers destroy their own objects: only the ids made here are looked up.
        m_GameObjects.clear();
        for (int32_t id : m_MadeIDs)
            if (Object* made = PPtrBase::Dereference(id))
                DestroyGameObjectHierarchy(*static_cast<GameObject*>(made));
        for (AudioClip* clip : m_Clips)
            if (IsLiveObject(clip))
                DestroyObjectImmediate(clip, true);
        InstallPlayerScriptServicesTable(nullptr);
        SetManagerInTable(kBuildSettings, nullptr);
        DeleteObject(m_Build);
        SetManagerInTable(kAudioManager, nullptr);
        DestroyObjectImmediate(m_Audio, true);
        GameScriptTest::TearDown();
    }

    GameObject& Made(bool active = true)
    {
        GameObject& made = NewGameObject(active);
        m_MadeIDs.push_back(made.GetInstanceID());
        return made;
    }
    // A named mono clip at 48 kHz: a sine of that frequency and amplitude.
    ScriptClip* Tone(const char* name, double hertz, double amplitude, size_t samples)
    {
        std::vector<int16_t> pcm(samples);
        for (size_t i = 0; i < samples; ++i)
            pcm[i] = int16_t(std::lround(32767.0 * amplitude * std::sin(2.0 * kPi * hertz * double(i) / 48000.0)));
        auto* clip = static_cast<AudioClip*>(
            CreateObjectOfClass(AudioClip::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Clips.push_back(clip);
        const std::vector<uint8_t> wav = MonoWav16(48000, pcm);
        EXPECT_TRUE(clip->InitFromMemory(wav.data(), wav.size(), true, false, 0, 0, 0));
        clip->SetName(name);
        return Wrap<ScriptClip>(clip);
    }
    static ManagedArray* Clips(std::initializer_list<ScriptClip*> clips)
    {
        ManagedArray* array = zentu::vm::ZentuArrayNewFromElementClass(
            zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_AudioClip), uint32_t(clips.size()));
        int32_t i = 0;
        for (ScriptClip* clip : clips)
            *static_cast<ScriptClip**>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(ScriptClip*), i++)) = clip;
        return array;
    }
    // A manager with the clip registered and that many pooled objects made ahead.
    Manager* WithClip(ScriptClip* clip, int prepool = 0, float baseVolume = 1.0f)
    {
        Manager* manager = Call_Game_SoundManager_get_Instance();
        Call_Game_SoundManager_RegisterClips_VornaEngine_AudioClipArray(Clips({clip}));
        Call_Game_SoundManager_SetClipSettings_VornaEngine_AudioClip_Int32_Single_Single_Single(clip, prepool, baseVolume, 0.0f, 0.0f);
        return manager;
    }
    static ScriptSource* Play(const char* name, float volume = kDefault, float pitch = kDefault, float delay = 0.0f,
                              Game_SoundFinishedCallback_t* callback = nullptr)
    {
        return Call_Game_SoundManager_PlaySoundEffect_String_Boolean_Single_Single_Single_VornaEngine_Vector3_Game_SoundFinishedCallback_Int32_Single_Single(
            game_test::S(name), false, delay, volume, pitch, kFront, callback, 0, 0.0f, 1.0f);
    }
    static ScriptSource* Capped(const char* name, const char* group)
    {
        return Call_Game_SoundManager_PlayCappedSoundEffect_String_String_Single_Single_VornaEngine_Vector3(
            game_test::S(name), game_test::S(group), kDefault, kDefault, kFront);
    }
    // The audio step of the player loop (scheduled starts, 3D settings), then that many frames mixed.
    std::vector<float> Mix(unsigned frames)
    {
        m_Audio->Update();
        std::vector<float> out(2 * frames, 0.0f);
        EXPECT_EQ(m_Audio->GetFMODSystem()->mixNullOutput(out.data(), frames), FMOD_OK);
        return out;
    }
    static double LeftRms(const std::vector<float>& out) { return mixed_samples::LeftRms(out); }
    static int SignChanges(const std::vector<float>& out) { return mixed_samples::SignChanges(out); }
    static Game_ClipPool_t* PoolOf(Manager* manager, ScriptClip* clip)
    {
        Game_ClipPool_t* pool = nullptr;
        Call_System_Collections_Generic_Dictionary_2_VornaEngine_AudioClip_Game_ClipPool_TryGetValue_TKey_TValueRef(
            manager->poolsByClip, clip, &pool);
        return pool;
    }
    static int32_t PoolSize(Manager* manager, ScriptClip* clip)
    {
        Game_ClipPool_t* pool = PoolOf(manager, clip);
        return pool == nullptr ? 0 : Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Count(pool->objects);
    }
    static Thing* PoolObject(Manager* manager, ScriptClip* clip, int32_t index)
    {
        return Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Item_Int32(PoolOf(manager, clip)->objects, index);
    }
    static Thing* Holder(ScriptSource* source) { return Call_VornaEngine_Component_get_gameObject(source); }

    AudioManager* m_Audio = nullptr;
    BuildSettings* m_Build = nullptr;
    std::vector<AudioClip*> m_Clips;
    std::vector<int32_t> m_MadeIDs;
};

} // namespace
