// Game.SoundManager: controls over every known sound object (pause, stop, mute, volume, pitch), the three
// volume kinds and the pitches, and the per-frame upkeep that finishes ended sounds and returns their
// pooled objects.
//
// Rules kept: a pooled object is busy while active; the upkeep finds a busy object whose source neither plays nor
// waits on a delay, runs its finish callback once, drops its group record and deactivates it; an idle object past
// the clip's prepool count is destroyed after `pooledObjectKeepTime` (10 s of game time); music and effects volumes
// are premultiplied by the master; the walk over callers' objects tolerates a callback that shortens the list.
#include <cmath>

#include "scripts/game/sound/SoundSupport.h"

using namespace game;
using namespace game::sound;
using zentu::vm::ZentuMethod;

namespace soundcontrol_bodies
{

// Every known sound object with a live source: the pooled objects pool by pool, then the callers' objects.
template <typename F>
void ForEachKnownSource(Manager* self, F f)
{
    auto visit = [&](Thing* thing)
    {
        if (!Alive(thing))
            return;
        Source* source = SourceOf(thing);
        if (Alive(source))
            f(thing, source);
    };
    ForEachEntry<Clip*, Game_ClipPool_t*>(
        self->poolsByClip,
        [&](Clip*, Game_ClipPool_t* pool)
        {
            if (pool == nullptr)
                return;
            for (int32_t i = 0;
                 i < Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Count(pool->objects); ++i)
                visit(Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Item_Int32(pool->objects, i));
        });
    for (int32_t i = 0;
         i < Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Count(self->externalSfxObjects); ++i)
        visit(
            Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Item_Int32(self->externalSfxObjects, i));
}

bool Bad(float quotient) { return std::isnan(quotient) || std::isinf(quotient); }

// Runs the source's finish callback once and forgets it; a null entry stays.
void Finish(Manager* self, Source* source)
{
    Callback* callback = nullptr;
    if (Call_System_Collections_Generic_Dictionary_2_VornaEngine_AudioSource_Game_SoundFinishedCallback_TryGetValue_TKey_TValueRef(
            self->finishCallbackBySource, source, &callback) &&
        callback != nullptr)
    {
        CallVirtual_Game_SoundFinishedCallback_Invoke(callback);
        Call_System_Collections_Generic_Dictionary_2_VornaEngine_AudioSource_Game_SoundFinishedCallback_Remove_TKey(
            self->finishCallbackBySource, source);
    }
}

bool Delayed(Manager* self, Source* source)
{
    return Call_System_Collections_Generic_Dictionary_2_VornaEngine_AudioSource_Single_ContainsKey_TKey(
        self->delayBySource, source);
}

void ForgetDelay(Manager* self, Source* source)
{
    Call_System_Collections_Generic_Dictionary_2_VornaEngine_AudioSource_Single_Remove_TKey(self->delayBySource,
                                                                                            source);
}

} // namespace soundcontrol_bodies

using namespace soundcontrol_bodies;

void Game_SoundManager_SetSfxPaused_Boolean(Manager* self, bool pause_, const ZentuMethod*)
{
    ForEachKnownSource(self,
                       [&](Thing* thing, Source* source)
                       {
                           if (!Call_VornaEngine_GameObject_get_activeSelf(thing))
                               return;
                           if (pause_)
                               Call_VornaEngine_AudioSource_Pause(source);
                           else
                               Call_VornaEngine_AudioSource_Play(source);
                       });
}

void Game_SoundManager_StopAllSfxOn(Manager* self, const ZentuMethod*)
{
    ForEachKnownSource(self,
                       [&](Thing* thing, Source* source)
                       {
                           if (Call_VornaEngine_GameObject_get_activeSelf(thing))
                               Call_VornaEngine_AudioSource_Stop(source);
                       });
    Call_System_Collections_Generic_Dictionary_2_VornaEngine_AudioSource_Single_Clear(self->delayBySource);
}

void Game_SoundManager_SetSfxMute_Boolean(Manager* self, bool mute_, const ZentuMethod*)
{
    if (mute_ || !self->sfxOff)
        ForEachKnownSource(self, [&](Thing*, Source* source)
                           { Call_VornaEngine_AudioSource_set_mute_Boolean(source, mute_); });
    self->sfxMuted = mute_;
}

void Game_SoundManager_SetMute_Boolean(Manager* self, bool mute_, const ZentuMethod*)
{
    Call_Game_SoundManager_SetSfxMute_Boolean(self, mute_);
    Call_Game_SoundManager_SetMusicMute_Boolean(self, mute_);
}

void Game_SoundManager_ApplySfxVolume_Single(Manager* self, float volume_, const ZentuMethod*)
{
    ForEachKnownSource(
        self,
        [&](Thing*, Source* source)
        {
            if (self->isDucking &&
                Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(source, self->duckingSource))
                return;
            Call_VornaEngine_AudioSource_set_volume_Single(source, volume_);
        });
    self->sfxDefaultVolume = volume_;
}

void Game_SoundManager_ApplySfxPitch_Single(Manager* self, float pitch_, const ZentuMethod*)
{
    ForEachKnownSource(
        self,
        [&](Thing*, Source* source)
        {
            if (self->isDucking &&
                Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(source, self->duckingSource))
                return;
            Call_VornaEngine_AudioSource_set_pitch_Single(source, pitch_);
        });
    self->sfxDefaultPitch = pitch_;
}

void Game_SoundManager_StopAllSfx(const ZentuMethod*) { Call_Game_SoundManager_StopAllSfxOn(TheManager()); }

bool Game_SoundManager_MuteSfx_Boolean(bool mute_, const ZentuMethod*)
{
    Manager* self = TheManager();
    Call_Game_SoundManager_SetSfxMute_Boolean(self, mute_);
    return self->sfxMuted;
}

bool Game_SoundManager_ToggleSfxMute(const ZentuMethod*)
{
    return Call_Game_SoundManager_MuteSfx_Boolean(!TheManager()->sfxMuted);
}

bool Game_SoundManager_MuteMusic_Boolean(bool mute_, const ZentuMethod*)
{
    Manager* self = TheManager();
    Call_Game_SoundManager_SetMusicMute_Boolean(self, mute_);
    return self->musicMuted;
}

bool Game_SoundManager_ToggleMusicMute(const ZentuMethod*)
{
    return Call_Game_SoundManager_MuteMusic_Boolean(!TheManager()->musicMuted);
}

bool Game_SoundManager_MuteAll_Boolean(bool mute_, const ZentuMethod*)
{
    return Call_Game_SoundManager_MuteMusic_Boolean(Call_Game_SoundManager_MuteSfx_Boolean(mute_));
}

bool Game_SoundManager_ToggleMute(const ZentuMethod*)
{
    const bool music = Call_Game_SoundManager_ToggleMusicMute();
    return Call_Game_SoundManager_MuteSfx_Boolean(music);
}

void Game_SoundManager_SetVolumeOn_Boolean_VornaEngine_GameObjectArray_Single(bool raw_, ManagedArray* objects_,
                                                                              float volume_, const ZentuMethod*)
{
    float volume = EngineClamp01(volume_);
    if (!raw_)
        volume *= TheManager()->sfxVolume;
    for (int32_t i = 0; i < LengthOrZero(zentu::gen::NotNull(objects_)); ++i)
        Call_VornaEngine_AudioSource_set_volume_Single(SourceOf(zentu::gen::NotNull(SlotAt<Thing*>(objects_, i))),
                                                       volume);
}

void Game_SoundManager_SetPitchOn_VornaEngine_GameObjectArray_Single(ManagedArray* objects_, float pitch_,
                                                                     const ZentuMethod*)
{
    for (int32_t i = 0; i < LengthOrZero(zentu::gen::NotNull(objects_)); ++i)
        Call_VornaEngine_AudioSource_set_pitch_Single(SourceOf(zentu::gen::NotNull(SlotAt<Thing*>(objects_, i))),
                                                      pitch_);
}

// ---- Volume kinds: music and effects are kept premultiplied by the master volume.

void Game_SoundManager_SetMusicVolume_Single(float level_, const ZentuMethod*)
{
    Manager* self = TheManager();
    const float level = EngineClamp01(level_);
    Source* first = MusicSource(self, 0);
    Source* second = MusicSource(self, 1);
    float q0 = Call_VornaEngine_AudioSource_get_volume(first) / self->musicVolume;
    float q1 = Call_VornaEngine_AudioSource_get_volume(second) / self->musicVolume;
    self->musicVolume = level * self->masterVolume;
    if (Bad(q0))
        q0 = Call_VornaEngine_AudioSource_get_isPlaying(first) ? 1.0f : 0.0f;
    if (Bad(q1))
        q1 = Call_VornaEngine_AudioSource_get_isPlaying(second) ? 1.0f : 0.0f;
    Call_VornaEngine_AudioSource_set_volume_Single(first, q0 * self->musicVolume);
    Call_VornaEngine_AudioSource_set_volume_Single(second, q1 * self->musicVolume);
}

void Game_SoundManager_SetSfxVolume_Single(float level_, const ZentuMethod*)
{
    Manager* self = TheManager();
    const float level = EngineClamp01(level_);
    float q = self->sfxDefaultVolume / self->sfxVolume;
    self->sfxVolume = level * self->masterVolume;
    if (Bad(q))
        q = 1.0f;
    Call_Game_SoundManager_ApplySfxVolume_Single(self, q * self->sfxVolume);
}

void Game_SoundManager_SetMasterVolume_Single(float level_, const ZentuMethod*)
{
    Manager* self = TheManager();
    const float level = EngineClamp01(level_);
    float music = self->musicVolume / self->masterVolume;
    float sfx = self->sfxVolume / self->masterVolume;
    self->masterVolume = level;
    if (Bad(music))
        music = 1.0f;
    if (Bad(sfx))
        sfx = 1.0f;
    Call_Game_SoundManager_SetMusicVolume_Single(music);
    Call_Game_SoundManager_SetSfxVolume_Single(sfx);
}

void Game_SoundManager_SetMasterPitch_Single(float pitch_, const ZentuMethod*)
{
    Call_Game_SoundManager_SetMusicPitch_Single(pitch_);
    Call_Game_SoundManager_SetSfxPitch_Single(pitch_);
}

void Game_SoundManager_SetMusicPitch_Single(float pitch_, const ZentuMethod*)
{
    Manager* self = TheManager();
    Call_VornaEngine_AudioSource_set_pitch_Single(MusicSource(self, 1), pitch_);
    Call_VornaEngine_AudioSource_set_pitch_Single(MusicSource(self, 0), pitch_);
}

void Game_SoundManager_SetSfxPitch_Single(float pitch_, const ZentuMethod*)
{
    Call_Game_SoundManager_ApplySfxPitch_Single(TheManager(), pitch_);
}

float Game_SoundManager_GetMusicPitch(const ZentuMethod*)
{
    return Call_VornaEngine_AudioSource_get_pitch(MusicSource(TheManager(), 0));
}
float Game_SoundManager_GetMasterPitch(const ZentuMethod*) { return Call_Game_SoundManager_GetMusicPitch(); }

void Game_SoundManager_SetSourcesVolume_Boolean_VornaEngine_AudioSourceArray_Single(bool raw_, ManagedArray* sources_,
                                                                                    float value_, const ZentuMethod*)
{
    float volume = EngineClamp01(value_);
    if (!raw_)
        volume *= TheManager()->sfxVolume;
    for (int32_t i = 0; i < LengthOrZero(zentu::gen::NotNull(sources_)); ++i)
        Call_VornaEngine_AudioSource_set_volume_Single(zentu::gen::NotNull(SlotAt<Source*>(sources_, i)), volume);
}

void Game_SoundManager_SetSourcesPitch_VornaEngine_AudioSourceArray_Single(ManagedArray* sources_, float value_,
                                                                           const ZentuMethod*)
{
    for (int32_t i = 0; i < LengthOrZero(zentu::gen::NotNull(sources_)); ++i)
        Call_VornaEngine_AudioSource_set_pitch_Single(zentu::gen::NotNull(SlotAt<Source*>(sources_, i)), value_);
}

// ---- Per-frame upkeep

void Game_SoundManager_UpdatePooledObjects(Manager* self, const ZentuMethod*)
{
    if (self->paused)
        return;
    ForEachEntry<Clip*, Game_ClipPool_t*>(
        self->poolsByClip,
        [&](Clip*, Game_ClipPool_t* pool)
        {
            if (pool == nullptr)
                return;
            for (int32_t i = 0;
                 i < Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Count(pool->objects); ++i)
            {
                Thing* thing =
                    Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Item_Int32(pool->objects, i);
                if (Call_VornaEngine_GameObject_get_activeSelf(thing))
                {
                    Source* source = SourceOf(thing);
                    if (Call_VornaEngine_AudioSource_get_isPlaying(source))
                        ForgetDelay(self, source);
                    else if (!Delayed(self, source))
                    {
                        Finish(self, source);
                        Call_System_Collections_Generic_Dictionary_2_Int32_String_Remove_TKey(
                            self->playingGroupByObjectId, Call_VornaEngine_Object_GetInstanceID(thing));
                        Call_VornaEngine_GameObject_SetActive_Boolean(thing, false);
                        if (i >= pool->prepoolCount)
                            Call_System_Collections_Generic_List_1_Single_set_Item_Int32_T(
                                pool->idleUntil, i, Call_VornaEngine_Time_get_time() + self->pooledObjectKeepTime);
                    }
                }
                else if (i >= pool->prepoolCount &&
                         Call_VornaEngine_Time_get_time() >
                             Call_System_Collections_Generic_List_1_Single_get_Item_Int32(pool->idleUntil, i))
                    Call_Game_SoundManager_RemovePooledObjectAt_Game_ClipPool_Int32(pool, i);
            }
        });
    for (int32_t n =
             Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Count(self->externalSfxObjects) - 1;
         n >= 0; --n)
    {
        // A callback below may shorten the list; an index past its end is simply skipped.
        if (n >= Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Count(self->externalSfxObjects))
            continue;
        Thing* thing =
            Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Item_Int32(self->externalSfxObjects, n);
        Source* source = Alive(thing) ? SourceOf(thing) : nullptr;
        if (!Alive(source))
        {
            Call_System_Collections_Generic_List_1_VornaEngine_GameObject_RemoveAt_Int32(self->externalSfxObjects, n);
            continue;
        }
        if (Call_VornaEngine_AudioSource_get_isPlaying(source))
        {
            ForgetDelay(self, source);
            continue;
        }
        if (Delayed(self, source))
            continue;
        Finish(self, source);
        const int32_t at =
            Call_System_Collections_Generic_List_1_VornaEngine_GameObject_IndexOf_T(self->externalSfxObjects, thing);
        if (at >= 0)
            Call_System_Collections_Generic_List_1_VornaEngine_GameObject_RemoveAt_Int32(self->externalSfxObjects, at);
    }
}
