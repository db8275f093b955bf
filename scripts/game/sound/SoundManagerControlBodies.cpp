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
    // The shared filter for both walks: a destroyed object, or one that has lost its source, is
    // passed over, so the callers' lambdas can use both arguments without testing them.
    auto visit = [&](Thing* thing)
    {
        if (!Alive(thing))
            return;
        Source* source = SourceOf(thing);
        if (Alive(source))
            f(thing, source);
    };
    ForEachEntry<Clip*, Game::ClipPool*>(
        self->poolsByClip,
        [&](Clip*, Game::ClipPool* pool)
        {
            if (pool == nullptr)
                return;
            // The count is read again on each turn, so the bound stays right if the lambda changes
            // the list.
            for (int32_t i = 0;
                 i < Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Count(pool->objects); ++i)
                visit(Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Item_Int32(pool->objects, i));
        });
    // RegisterExternalSource keeps pooled objects out of this list, so the two walks do not hand
    // the same object to the lambda twice.
    for (int32_t i = 0;
         i < Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Count(self->externalSfxObjects); ++i)
        visit(
            Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Item_Int32(self->externalSfxObjects, i));
}

// Catches a division by a volume of zero: 0 / 0 gives NaN and 0.5 / 0 gives infinity. Either would
// spoil every volume computed from it, so each caller puts its own fallback in place.
bool Bad(float quotient) { return std::isnan(quotient) || std::isinf(quotient); }

// Runs the source's finish callback once and forgets it; a null entry stays.
void Finish(Manager* self, Source* source)
{
    // Stays null when the source has no entry, and the null test below then skips the call.
    Callback* callback = nullptr;
    if (Call_System_Collections_Generic_Dictionary_2_VornaEngine_AudioSource_Game_SoundFinishedCallback_TryGetValue_TKey_TValueRef(
            self->finishCallbackBySource, source, &callback) &&
        callback != nullptr)
    {
        callback->Invoke();
        Call_System_Collections_Generic_Dictionary_2_VornaEngine_AudioSource_Game_SoundFinishedCallback_Remove_TKey(
            self->finishCallbackBySource, source);
    }
}

// Tests for the key alone; the stored delay is not counted down anywhere in the upkeep.
bool Delayed(Manager* self, Source* source)
{
    return Call_System_Collections_Generic_Dictionary_2_VornaEngine_AudioSource_Single_ContainsKey_TKey(
        self->delayBySource, source);
}

// Called once the source is heard playing. From then on a source that no longer plays counts as
// finished. Removing a key that is absent does nothing, so calling it each frame is fine.
void ForgetDelay(Manager* self, Source* source)
{
    Call_System_Collections_Generic_Dictionary_2_VornaEngine_AudioSource_Single_Remove_TKey(self->delayBySource,
                                                                                            source);
}

} // namespace soundcontrol_bodies

using namespace soundcontrol_bodies;

// Acts on the sources and does not set `paused`. That flag matters as well: while it is set the
// upkeep stands still, otherwise a paused source, which does not play, would be taken for a
// finished one.
void Game_SoundManager_SetSfxPaused_Boolean(Manager* self, bool pause_, const ZentuMethod*)
{
    ForEachKnownSource(self,
                       [&](Thing* thing, Source* source)
                       {
                           // Inactive pooled objects are idle; without this test, resuming would
                           // call Play on sources whose sound had already ended.
                           if (!thing->activeSelf())
                               return;
                           if (pause_)
                               source->Pause();
                           else
                               Call_VornaEngine_AudioSource_Play(source);
                       });
}

// Finish callbacks are not run here. The stopped sources are found by the next upkeep pass, which
// runs the callbacks and puts the pooled objects back to idle.
void Game_SoundManager_StopAllSfxOn(Manager* self, const ZentuMethod*)
{
    ForEachKnownSource(self,
                       [&](Thing* thing, Source* source)
                       {
                           if (thing->activeSelf())
                               source->Stop();
                       });
    // Without this a sound stopped during its delay would keep its entry, and the upkeep would go
    // on waiting for a start that no longer comes.
    Call_System_Collections_Generic_Dictionary_2_VornaEngine_AudioSource_Single_Clear(self->delayBySource);
}

void Game_SoundManager_SetSfxMute_Boolean(Manager* self, bool mute_, const ZentuMethod*)
{
    // Muting goes through in every case. Unmuting while effects are switched off leaves the
    // sources muted and changes just the flag below.
    if (mute_ || !self->sfxOff)
        ForEachKnownSource(self, [&](Thing*, Source* source) { source->set_mute(mute_); });
    // Also read by StartSource and StartLoopingSource, so a sound started later takes on the same
    // state.
    self->sfxMuted = mute_;
}

void Game_SoundManager_SetMute_Boolean(Manager* self, bool mute_, const ZentuMethod*)
{
    self->SetSfxMute(mute_);
    self->SetMusicMute(mute_);
}

// Gives all known sources one and the same volume, replacing what each clip's base volume and
// random spread had produced at its start.
void Game_SoundManager_ApplySfxVolume_Single(Manager* self, float volume_, const ZentuMethod*)
{
    ForEachKnownSource(
        self,
        [&](Thing*, Source* source)
        {
            // The source that caused the running duck keeps its own volume, otherwise it would
            // sink together with the sounds it is meant to stand out from. `isDucking` is tested
            // first because `duckingSource` has a meaning just during a duck.
            if (self->isDucking &&
                Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(source, self->duckingSource))
                return;
            source->set_volume(volume_);
        });
    // Sounds started later without a volume of their own take this value through VolumeOrDefault.
    self->sfxDefaultVolume = volume_;
}

// Works like ApplySfxVolume, with the same exemption for the ducking source, and becomes the pitch
// of later plays that name none.
void Game_SoundManager_ApplySfxPitch_Single(Manager* self, float pitch_, const ZentuMethod*)
{
    ForEachKnownSource(
        self,
        [&](Thing*, Source* source)
        {
            if (self->isDucking &&
                Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(source, self->duckingSource))
                return;
            source->set_pitch(pitch_);
        });
    self->sfxDefaultPitch = pitch_;
}

void Game_SoundManager_StopAllSfx(const ZentuMethod*) { TheManager()->StopAllSfxOn(); }

// Returns the flag after the change, which lets MuteAll and ToggleMute feed one call's result into
// the next.
bool Game_SoundManager_MuteSfx_Boolean(bool mute_, const ZentuMethod*)
{
    Manager* self = TheManager();
    self->SetSfxMute(mute_);
    return self->sfxMuted;
}

bool Game_SoundManager_ToggleSfxMute(const ZentuMethod*)
{
    return Game::SoundManager::MuteSfx(!TheManager()->sfxMuted);
}

bool Game_SoundManager_MuteMusic_Boolean(bool mute_, const ZentuMethod*)
{
    Manager* self = TheManager();
    self->SetMusicMute(mute_);
    return self->musicMuted;
}

bool Game_SoundManager_ToggleMusicMute(const ZentuMethod*)
{
    return Game::SoundManager::MuteMusic(!TheManager()->musicMuted);
}

// The effects are muted first and their resulting flag is passed on to the music, so both kinds
// end in the same state.
bool Game_SoundManager_MuteAll_Boolean(bool mute_, const ZentuMethod*)
{
    return Game::SoundManager::MuteMusic(Game::SoundManager::MuteSfx(mute_));
}

// The music decides and the effects follow. With music audible and effects muted, the music
// becomes muted and the effects stay so; with music muted and effects audible, both end up
// audible.
bool Game_SoundManager_ToggleMute(const ZentuMethod*)
{
    const bool music = Game::SoundManager::ToggleMusicMute();
    return Game::SoundManager::MuteSfx(music);
}

void Game_SoundManager_SetVolumeOn_Boolean_VornaEngine_GameObjectArray_Single(bool raw_, ManagedArray* objects_,
                                                                              float volume_, const ZentuMethod*)
{
    // Clamped before the multiplication, so a request of 3 counts as 1 and the result cannot
    // exceed `sfxVolume`.
    float volume = EngineClamp01(volume_);
    // `sfxVolume` already contains the master, so the master is not applied again here. A request
    // of 0.5 with an `sfxVolume` of 0.8 sets 0.4; a raw request sets 0.5.
    if (!raw_)
        volume *= TheManager()->sfxVolume;
    for (int32_t i = 0; i < LengthOrZero(zentu::gen::NotNull(objects_)); ++i)
        SourceOf(zentu::gen::NotNull(SlotAt<Thing*>(objects_, i)))->set_volume(volume);
}

// Each slot must hold an object that has a source. The pitch is neither clamped nor combined with
// the default pitch.
void Game_SoundManager_SetPitchOn_VornaEngine_GameObjectArray_Single(ManagedArray* objects_, float pitch_,
                                                                     const ZentuMethod*)
{
    for (int32_t i = 0; i < LengthOrZero(zentu::gen::NotNull(objects_)); ++i)
        SourceOf(zentu::gen::NotNull(SlotAt<Thing*>(objects_, i)))->set_pitch(pitch_);
}

// ---- Volume kinds: music and effects are kept premultiplied by the master volume.

void Game_SoundManager_SetMusicVolume_Single(float level_, const ZentuMethod*)
{
    Manager* self = TheManager();
    const float level = EngineClamp01(level_);
    Source* first = MusicSource(self, 0);
    Source* second = MusicSource(self, 1);
    // Each source's share of the old music volume, which is how far a fade has brought it. Both
    // must be taken before `musicVolume` is overwritten. A source at 0.4 under a music volume of
    // 0.8 has the share 0.5.
    float q0 = first->volume() / self->musicVolume;
    float q1 = second->volume() / self->musicVolume;
    // Continuing that example, level 0.5 under a master of 1 makes this 0.5, and the source is set
    // to 0.25, still halfway through its fade.
    self->musicVolume = level * self->masterVolume;
    // With an old music volume of 0 the share is lost, so the playing state replaces it: a playing
    // source gets the full new volume and a stopped one stays silent.
    if (Bad(q0))
        q0 = first->isPlaying() ? 1.0f : 0.0f;
    if (Bad(q1))
        q1 = second->isPlaying() ? 1.0f : 0.0f;
    first->set_volume(q0 * self->musicVolume);
    second->set_volume(q1 * self->musicVolume);
}

void Game_SoundManager_SetSfxVolume_Single(float level_, const ZentuMethod*)
{
    Manager* self = TheManager();
    const float level = EngineClamp01(level_);
    // Keeps the relation between the default play volume and the effects volume. With 0.5 and 1
    // the quotient is 0.5; level 0.4 under master 0.5 makes `sfxVolume` 0.2, and 0.1 is applied as
    // the new default, which again is half.
    float q = self->sfxDefaultVolume / self->sfxVolume;
    self->sfxVolume = level * self->masterVolume;
    // After an effects volume of 0 the old relation cannot be recovered, so the default becomes
    // equal to the effects volume.
    if (Bad(q))
        q = 1.0f;
    self->ApplySfxVolume(q * self->sfxVolume);
}

void Game_SoundManager_SetMasterVolume_Single(float level_, const ZentuMethod*)
{
    Manager* self = TheManager();
    const float level = EngineClamp01(level_);
    // Takes the old master out again to get the levels as they were asked for. With master 0.5 and
    // music 0.4 the level is 0.8; a new master of 1 then gives a music volume of 0.8.
    float music = self->musicVolume / self->masterVolume;
    float sfx = self->sfxVolume / self->masterVolume;
    // Must be stored after the two divisions, which need the old master, and before the two
    // setters below, which multiply by the new one.
    self->masterVolume = level;
    // Coming back from a master of 0 the earlier level is unknown, so the kind returns at full
    // level, which equals the new master.
    if (Bad(music))
        music = 1.0f;
    if (Bad(sfx))
        sfx = 1.0f;
    // The setters also rescale the running sources, so nothing more has to be done to them here.
    Game::SoundManager::SetMusicVolume(music);
    Game::SoundManager::SetSfxVolume(sfx);
}

// There is no stored master pitch: music and effects simply receive the same value, and
// GetMasterPitch reads it back from the music.
void Game_SoundManager_SetMasterPitch_Single(float pitch_, const ZentuMethod*)
{
    Game::SoundManager::SetMusicPitch(pitch_);
    Game::SoundManager::SetSfxPitch(pitch_);
}

void Game_SoundManager_SetMusicPitch_Single(float pitch_, const ZentuMethod*)
{
    Manager* self = TheManager();
    MusicSource(self, 1)->set_pitch(pitch_);
    MusicSource(self, 0)->set_pitch(pitch_);
}

void Game_SoundManager_SetSfxPitch_Single(float pitch_, const ZentuMethod*) { TheManager()->ApplySfxPitch(pitch_); }

// Both music sources are given the same pitch by SetMusicPitch, so reading the first is enough.
float Game_SoundManager_GetMusicPitch(const ZentuMethod*) { return MusicSource(TheManager(), 0)->pitch(); }
float Game_SoundManager_GetMasterPitch(const ZentuMethod*) { return Game::SoundManager::GetMusicPitch(); }

// The same rule as SetVolumeOn, for an array of sources instead of objects: clamp first, then
// multiply by `sfxVolume` unless the value is raw.
void Game_SoundManager_SetSourcesVolume_Boolean_VornaEngine_AudioSourceArray_Single(bool raw_, ManagedArray* sources_,
                                                                                    float value_, const ZentuMethod*)
{
    float volume = EngineClamp01(value_);
    if (!raw_)
        volume *= TheManager()->sfxVolume;
    for (int32_t i = 0; i < LengthOrZero(zentu::gen::NotNull(sources_)); ++i)
        SlotAt<Source*>(sources_, i)->set_volume(volume);
}

void Game_SoundManager_SetSourcesPitch_VornaEngine_AudioSourceArray_Single(ManagedArray* sources_, float value_,
                                                                           const ZentuMethod*)
{
    for (int32_t i = 0; i < LengthOrZero(zentu::gen::NotNull(sources_)); ++i)
        SlotAt<Source*>(sources_, i)->set_pitch(value_);
}

// ---- Per-frame upkeep

void Game_SoundManager_UpdatePooledObjects(Manager* self, const ZentuMethod*)
{
    // A paused source does not play, so without this stop each paused sound would be finished,
    // called back and deactivated. Idle objects are not removed during a pause either.
    if (self->paused)
        return;
    ForEachEntry<Clip*, Game::ClipPool*>(
        self->poolsByClip,
        [&](Clip*, Game::ClipPool* pool)
        {
            if (pool == nullptr)
                return;
            for (int32_t i = 0;
                 i < Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Count(pool->objects); ++i)
            {
                Thing* thing =
                    Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Item_Int32(pool->objects, i);
                // Active means in use and inactive means idle; the branch below ends sounds, and
                // the one after it thins out the pool.
                if (thing->activeSelf())
                {
                    Source* source = SourceOf(thing);
                    if (source->isPlaying())
                        ForgetDelay(self, source);
                    else if (!Delayed(self, source))
                    {
                        // The callback runs while the object is still active, so a play started
                        // from inside it still finds this object busy.
                        Finish(self, source);
                        Call_System_Collections_Generic_Dictionary_2_Int32_String_Remove_TKey(
                            self->playingGroupByObjectId, thing->GetInstanceID());
                        // This makes the object idle. It comes after Finish and after the group
                        // record is dropped, so no count for a group cap is left behind by an idle
                        // pooled object.
                        thing->SetActive(false);
                        // `idleUntil` runs parallel to `objects`, one time per index. With a
                        // prepool count of 2 the objects 0 and 1 stay for good, while object 2
                        // gets a deadline that the branch below compares with the clock.
                        if (i >= pool->prepoolCount)
                            Call_System_Collections_Generic_List_1_Single_set_Item_Int32_T(
                                pool->idleUntil, i, VornaEngine::Time::time() + self->pooledObjectKeepTime);
                    }
                }
                else if (i >= pool->prepoolCount &&
                         VornaEngine::Time::time() >
                             Call_System_Collections_Generic_List_1_Single_get_Item_Int32(pool->idleUntil, i))
                    Game::SoundManager::RemovePooledObjectAt(pool, i);
            }
        });
    // Walked from the end, so that removing an entry does not shift those still to be visited.
    for (int32_t n =
             Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Count(self->externalSfxObjects) - 1;
         n >= 0; --n)
    {
        // A callback below may shorten the list; an index past its end is simply skipped.
        if (n >= Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Count(self->externalSfxObjects))
            continue;
        Thing* thing =
            Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Item_Int32(self->externalSfxObjects, n);
        // An object destroyed by its owner, or one without its source, has nothing left to finish:
        // it is taken off the list and its callback is not run.
        Source* source = Alive(thing) ? SourceOf(thing) : nullptr;
        if (!Alive(source))
        {
            Call_System_Collections_Generic_List_1_VornaEngine_GameObject_RemoveAt_Int32(self->externalSfxObjects, n);
            continue;
        }
        if (source->isPlaying())
        {
            // The sound has begun, so its wait is over; the next time this source is found silent
            // it counts as ended.
            ForgetDelay(self, source);
            continue;
        }
        if (Delayed(self, source))
            continue;
        Finish(self, source);
        // Looked up again because the callback may have changed the list, so `n` may point to
        // another object by now. A result of -1 means the callback has already led to its removal.
        const int32_t at =
            Call_System_Collections_Generic_List_1_VornaEngine_GameObject_IndexOf_T(self->externalSfxObjects, thing);
        if (at >= 0)
            Call_System_Collections_Generic_List_1_VornaEngine_GameObject_RemoveAt_Int32(self->externalSfxObjects, at);
    }
}
