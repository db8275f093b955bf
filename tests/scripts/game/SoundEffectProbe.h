// Hears which sound effects the game's scripts play through the sound manager: the engine's audio on the
// no-sound output and a one-second tone under each probed clip name, registered with the manager. Every
// effect still sounding has its own pooled object, so the pool's size is the number of plays heard while
// none has ended (all plays of a test frame).
#pragma once

#include <string>
#include <vector>

#include "GameScriptFixture.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "tests/support/WavBytes.h"
#include "tests/support/LiveObjects.h"

class SoundEffectProbe
{
public:
    // The audio classes, from the fixture's RegisterExtraClasses.
    static void RegisterClasses()
    {
        RegisterClass_AudioManager();
        RegisterClass_AudioBehaviour();
        RegisterClass_AudioFilter();
        RegisterClass_AudioLowPassFilter();
        RegisterClass_AudioListener();
        RegisterClass_AudioSource();
        RegisterClass_AudioClip();
        RegisterClass_AudioReverbZone();
    }

    // The audio manager, and a tone under each name registered with the sound manager.
    void Start(std::initializer_list<const char*> clipNames)
    {
        m_Audio = static_cast<AudioManager*>(CreateObjectOfClass(AudioManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Audio->Reset();
        m_Audio->m_DisableAudio = true;
        SetManagerInTable(kAudioManager, m_Audio);
        m_Audio->AwakeAfterLoad(0);
        m_Audio->m_DisableAudio = false;
        AddClips(clipNames);
    }
    // More tones under the names, after Start.
    void AddClips(std::initializer_list<const char*> clipNames)
    {
        for (const char* name : clipNames)
        {
            // One second of a steady tone, the same file for every clip.
            static const std::vector<uint8_t> wav = MonoWav16(48000, std::vector<int16_t>(48000, 1000));
            auto* clip = static_cast<AudioClip*>(CreateObjectOfClass(AudioClip::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
            clip->InitFromMemory(wav.data(), wav.size(), true, false, 0, 0, 0);
            clip->SetName(name);
            m_Clips.push_back(clip);
            auto* script = reinterpret_cast<VornaEngine_AudioClip_t*>(GetOrCreateManagedWrapper(clip));
            zentu::vm::ManagedArray* array = zentu::vm::ZentuArrayNewFromElementClass(
                zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_AudioClip), 1);
            *static_cast<VornaEngine_AudioClip_t**>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(void*), 0)) = script;
            Call_Game_SoundManager_RegisterClips_VornaEngine_AudioClipArray(array);
        }
    }
    void Stop()
    {
        game_test::DestroyNamedObject("SoundManager");
        Call_Game_SoundManager_SetInstance_Game_SoundManager(nullptr);
        for (AudioClip* clip : m_Clips)
            if (IsLiveObject(clip))
                DestroyObjectImmediate(clip, true);
        m_Clips.clear();
        if (m_Audio != nullptr)
        {
            SetManagerInTable(kAudioManager, nullptr);
            DestroyObjectImmediate(m_Audio, true);
            m_Audio = nullptr;
        }
    }

    // How many effects of that clip sound now (0 for a clip never played).
    int Plays(const char* clipName) const
    {
        int sounding = 0;
        ForEachSounding(clipName, [&](VornaEngine_GameObject_t*) { ++sounding; });
        return sounding;
    }
    // The delay each effect of that clip sounding now was started with (0 for one played at once).
    std::vector<float> Delays(const char* clipName) const
    {
        std::vector<float> delays;
        Game_SoundManager_t* manager = Call_Game_SoundManager_get_Instance();
        ForEachSounding(clipName,
                        [&](VornaEngine_GameObject_t* object)
                        {
                            float delay = 0.0f;
                            Call_System_Collections_Generic_Dictionary_2_VornaEngine_AudioSource_Single_TryGetValue_TKey_TValueRef(
                                manager->delayBySource, Call_VornaEngine_GameObject_get_audio(object), &delay);
                            delays.push_back(delay);
                        });
        return delays;
    }

private:
    // Each pooled object of that clip that is active (sounding or waiting for its delay).
    template <typename Visit>
    void ForEachSounding(const char* clipName, Visit visit) const
    {
        for (AudioClip* clip : m_Clips)
        {
            if (clip->GetName() != std::string(clipName))
                continue;
            Game_SoundManager_t* manager = Call_Game_SoundManager_get_Instance();
            Game_ClipPool_t* pool = nullptr;
            Call_System_Collections_Generic_Dictionary_2_VornaEngine_AudioClip_Game_ClipPool_TryGetValue_TKey_TValueRef(
                manager->poolsByClip, reinterpret_cast<VornaEngine_AudioClip_t*>(GetOrCreateManagedWrapper(clip)), &pool);
            if (pool == nullptr)
                return;
            const int32_t count = Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Count(pool->objects);
            for (int32_t i = 0; i < count; ++i)
            {
                VornaEngine_GameObject_t* object = Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Item_Int32(pool->objects, i);
                if (Call_VornaEngine_GameObject_get_activeSelf(object))
                    visit(object);
            }
        }
    }

    AudioManager* m_Audio = nullptr;
    std::vector<AudioClip*> m_Clips;
};
