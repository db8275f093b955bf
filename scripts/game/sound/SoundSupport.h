// Helpers of the sound kit's bodies: the engine's existence test, short names for the manager's maps and
// lists, a walk over a dictionary's live entries, and the kit's texts (game data).
#pragma once

#include <cstdint>
#include <string>

#include "scripts/game/services/GameScript.h"

namespace game::sound
{

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;

using Manager = Game::SoundManager;
using Clip = VornaEngine::AudioClip;
using Source = VornaEngine::AudioSource;
using Thing = VornaEngine::GameObject;
using Callback = Game::SoundFinishedCallback;
using Vector3 = VornaEngine::Vector3;

using ClipList = System_Collections_Generic_List_1_VornaEngine_AudioClip_t;
using ThingList = System_Collections_Generic_List_1_VornaEngine_GameObject_t;
using FloatList = System_Collections_Generic_List_1_Single_t;
using IntList = System_Collections_Generic_List_1_Int32_t;
using TextList = System_Collections_Generic_List_1_String_t;
using GroupList = System_Collections_Generic_List_1_Game_SfxGroup_t;

using ClipsByName = System_Collections_Generic_Dictionary_2_String_VornaEngine_AudioClip_t;
using IntByName = System_Collections_Generic_Dictionary_2_String_Int32_t;
using FloatByName = System_Collections_Generic_Dictionary_2_String_Single_t;
using TextByName = System_Collections_Generic_Dictionary_2_String_String_t;
using GroupsByName = System_Collections_Generic_Dictionary_2_String_Game_SfxGroup_t;
using TextById = System_Collections_Generic_Dictionary_2_Int32_String_t;
using FloatBySource = System_Collections_Generic_Dictionary_2_VornaEngine_AudioSource_Single_t;
using CallbackBySource = System_Collections_Generic_Dictionary_2_VornaEngine_AudioSource_Game_SoundFinishedCallback_t;
using PoolsByClip = System_Collections_Generic_Dictionary_2_VornaEngine_AudioClip_Game_ClipPool_t;

// The default marker of every play operation: this volume or pitch means the manager's default.
constexpr float kDefaultMarker = 3.4028235e38f;

// Texts of the game.
inline constexpr const char* kDefaultClipFolder = "sounds";
inline constexpr const char* kStartPocketName = "Default";
inline constexpr const char* kPathJoiner = "/";
inline constexpr const char* kPooledPrefix = "SFX-[";
inline constexpr const char* kPooledSuffix = "]";
inline constexpr const char* kPooledIdOpen = "(";
inline constexpr const char* kPooledIdClose = ")";
inline constexpr const char* kTextSwitchOn = "On";
inline constexpr const char* kTextSwitchOff = "Off";

inline ManagedString* NameOf(const void* object)
{
    return static_cast<VornaEngine::Object*>(const_cast<void*>(object))->name();
}

inline int32_t LengthOrZero(ManagedArray* array)
{
    return array == nullptr ? 0 : zentu::vm::ZentuArrayGetLength(array);
}

template <typename T>
T& SlotAt(ManagedArray* array, int32_t index)
{
    return *static_cast<T*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(T), index));
}

// Calls f(key, value) for every live entry in entry order. The dictionary may grow while f runs: the
// walk reads the arrays again at every step and also reaches entries added behind it.
template <typename K, typename V, typename D, typename F>
void ForEachEntry(D* dictionary, F f)
{
    for (int32_t i = 0; i < dictionary->_count; ++i)
        if (SlotAt<int32_t>(dictionary->_hashes, i) >= 0)
        {
            K key = SlotAt<K>(dictionary->_keys, i);
            V value = SlotAt<V>(dictionary->_values, i);
            f(key, value);
        }
}

// The first `length` characters of a text.
inline ManagedString* Head(ManagedString* text, int32_t length)
{
    return reinterpret_cast<System::String*>(text)->Substring(0, length);
}

inline Source* SourceOf(Thing* thing) { return thing->audio(); }

inline Manager* TheManager() { return Game::SoundManager::Instance(); }

inline void Warn(ManagedString* text)
{
    Call_VornaEngine_Debug_LogWarning_Object(zentu::gen::Upcast<ManagedObject>(text));
}
inline void Fail(ManagedString* text)
{
    Call_VornaEngine_Debug_LogError_Object(zentu::gen::Upcast<ManagedObject>(text));
}

inline float EngineClamp01(float value) { return VornaEngine::Mathf::Clamp01(value); }

// Music source 0 or 1; a manager that has not woken raises NullReferenceException.
inline Source* MusicSource(Manager* self, int32_t index)
{
    return SlotAt<Source*>(zentu::gen::NotNull(self->musicSources), index);
}

inline float RealNow() { return VornaEngine::Time::realtimeSinceStartup(); }

inline bool SameObject(const void* a, const void* b)
{
    return Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(
        static_cast<VornaEngine::Object*>(const_cast<void*>(a)),
        static_cast<VornaEngine::Object*>(const_cast<void*>(b)));
}

// Runs a callback when there is one.
inline void Run(Callback* callback)
{
    if (callback != nullptr)
        callback->Invoke();
}

// Runs the callback held in a field, then empties the field.
inline void RunAndClear(Callback*& field)
{
    Run(field);
    field = nullptr;
}

// Seconds of music left on a source from its position; 0 without a clip.
inline float SecondsLeft(Source* source)
{
    Clip* clip = source->clip();
    if (!Alive(clip))
        return 0.0f;
    return float(clip->samples() - source->timeSamples()) / float(clip->frequency());
}

inline bool Playing(Source* source) { return source->isPlaying(); }
inline float VolumeOf(Source* source) { return source->volume(); }
inline void SetVolume(Source* source, float volume) { source->set_volume(volume); }

inline void Debug(Manager* self, ManagedString* line)
{
    if (self->debugLog)
        VornaEngine::Debug::Log(zentu::gen::Upcast<ManagedObject>(line));
}

inline ManagedString* Quoted(const char* lead, ManagedString* name, const char* tail)
{
    return Concat({Text(lead), name, Text(tail)});
}

} // namespace game::sound
