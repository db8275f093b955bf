// Game.SoundManager: sound-effect playback on pooled objects and on callers' sources, with per-clip base
// volume and random spreads, delays, finish callbacks, group caps, looping until a time or until the
// object goes inactive, and the bookkeeping of a duck request.
//
// Rules kept: the marker 3.4028235e38 as a play volume or pitch means `sfxDefaultVolume` / `sfxDefaultPitch`; the
// base volume and volume spread are clamped to [0, 1]; a source loops unless capped. Callers' objects played through
// the manager are forgotten when their sound ends; the loop stop does not stop a source destroyed with its object.
#include "scripts/game/sound/SoundSupport.h"

using namespace game;
using namespace game::sound;
using zentu::vm::ZentuMethod;

namespace soundplay_bodies
{

// The shared gate of the public plays, which return null when it closes, so callers must expect a
// null source. Muting is no reason to refuse: a muted sound still runs, and its callback still
// comes.
bool Refused(Manager* self) { return self->sfxOff || self->paused; }

// Exact comparison works because the marker is passed on unchanged. Resolving twice, as happens on
// the way through PlaySoundEffectOnObject and PlayClipOnSource, does no harm: an ordinary value
// passes straight through.
float VolumeOrDefault(Manager* self, float volume)
{
    return volume == kDefaultMarker ? self->sfxDefaultVolume : volume;
}
float PitchOrDefault(Manager* self, float pitch) { return pitch == kDefaultMarker ? self->sfxDefaultPitch : pitch; }

// The name is tested first because a .NET dictionary does not accept a null key. On a miss
// TryGetValue may still write to `value`, so callers use it only when the result is true.
bool Lookup(FloatByName* map, ManagedString* name, float* value)
{
    return name != nullptr &&
           Call_System_Collections_Generic_Dictionary_2_String_Single_TryGetValue_TKey_TValueRef(map, name, value);
}

// Pitch and volume of a start: the clip's spreads around the given values, its base volume on the volume.
// Returns the volume before the spread (the duck routine's sound volume).
float ApplyPitchAndVolume(Manager* self, Source* source, ManagedString* name, float volume, float pitch)
{
    float spread = 0.0f;
    // With a spread of 0.1 and a pitch of 1 the played pitch lies between 0.9 and 1.1. A clip
    // without an entry plays at exactly the given pitch.
    const float playedPitch =
        Lookup(self->pitchVariationByName, name, &spread)
            ? Call_VornaEngine_Random_Range_Single_Single((1.0f - spread) * pitch, (1.0f + spread) * pitch)
            : pitch;
    source->set_pitch(playedPitch);
    float factor = 1.0f;
    // A requested 0.8 on a clip with a base volume of 0.5 becomes 0.4. Without an entry the volume
    // stays as given.
    if (Lookup(self->baseVolumeByName, name, &factor))
        volume *= factor;
    float played = volume;
    if (Lookup(self->volumeVariationByName, name, &spread))
    {
        // For 0.4 and a spread of 0.25 the range is 0.3 to 0.5. For 0.9 and 0.2 it would be 0.72
        // to 1.08, and the upper end is cut to 1 before the draw, so the result stays a valid
        // volume.
        const float low = volume * (1.0f - spread), high = volume * (1.0f + spread);
        played = Call_VornaEngine_Random_Range_Single_Single(low > 0.0f ? low : 0.0f, high < 1.0f ? high : 1.0f);
    }
    source->set_volume(played);
    // Includes the base volume but not the random part, so a duck works with the clip's steady
    // level and not with this one draw.
    return volume;
}

// A new callback replaces an earlier one of the same source. Null is not stored, so the dictionary
// is left untouched by plays without a callback.
void RecordCallback(Manager* self, Source* source, Callback* callback)
{
    if (callback != nullptr)
        Call_System_Collections_Generic_Dictionary_2_VornaEngine_AudioSource_Game_SoundFinishedCallback_set_Item_TKey_TValue(
            self->finishCallbackBySource, source, callback);
}

// Wraps the one source in an array because StartDuck takes a list of sources. It is called for
// each start; with duck mode 0 StartDuck returns at once.
void DuckWith(Manager* self, Source* source, int32_t duckMode, float duckVolume, float duckPitch, float volume,
              float pitch)
{
    ManagedArray* sources = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_AudioSource), 1);
    SlotAt<Source*>(sources, 0) = source;
    self->StartDuck(duckMode, sources, duckVolume, duckPitch, volume, pitch);
}

// The target's source, added when it has none.
Source* SourceAddedTo(Thing* target)
{
    // Reusing a source that is there means a new play on the same object replaces the sound
    // running on it.
    Source* source = SourceOf(target);
    if (Alive(source))
        return source;
    return Cast_VornaEngine_AudioSource(Call_VornaEngine_GameObject_AddComponent_System_Type(
        target, TypeObjectOf(zentu::gen::kType_VornaEngine_AudioSource)));
}

Callback* const kNoCallback = nullptr;

} // namespace soundplay_bodies

using namespace soundplay_bodies;

// Resets the settings alone: the clip, the playing state and the manager's records of this source
// stay as they are. An object without a source is left alone.
void Game_SoundManager_ResetSource_VornaEngine_GameObject(Thing* target_, const ZentuMethod*)
{
    Source* source = SourceOf(target_);
    if (!Alive(source))
        return;
    source->set_mute(false);
    source->set_bypassEffects(false);
    source->set_playOnAwake(false);
    source->set_loop(false);
    source->set_priority(128);
    source->set_volume(1.0f);
    source->set_pitch(1.0f);
    source->set_dopplerLevel(1.0f);
    source->set_rolloffMode(0);
    source->set_minDistance(1.0f);
    source->set_panLevel(1.0f);
    source->set_spread(0.0f);
    source->set_maxDistance(500.0f);
    source->set_pan(0.0f);
}

Source*
Game_SoundManager_PlaySoundEffect_String_Boolean_Single_Single_Single_VornaEngine_Vector3_Game_SoundFinishedCallback_Int32_Single_Single(
    ManagedString* clipName_, bool loop_, float delay_, float volume_, float pitch_, Vector3 position_,
    Callback* finishedCallback_, int32_t duckMode_, float duckVolume_, float duckPitch_, const ZentuMethod*)
{
    Manager* self = TheManager();
    if (Refused(self) || !Game::SoundManager::ClipNameIsValid(clipName_))
        return nullptr;
    // The false for "capped" makes StartSource apply the loop flag and skip the group record, so
    // the group argument has no effect here.
    return self->PlayOnPooledObject(Game::SoundManager::GetClip(clipName_), false, Text(""), loop_, finishedCallback_,
                                    duckMode_, VolumeOrDefault(self, volume_), PitchOrDefault(self, pitch_), position_,
                                    delay_, duckVolume_, duckPitch_);
}

Source*
Game_SoundManager_PlaySoundEffect_VornaEngine_AudioClip_Boolean_Single_Single_Single_VornaEngine_Vector3_Game_SoundFinishedCallback_Int32_Single_Single(
    Clip* clip_, bool loop_, float delay_, float volume_, float pitch_, Vector3 position_, Callback* finishedCallback_,
    int32_t duckMode_, float duckVolume_, float duckPitch_, const ZentuMethod*)
{
    Manager* self = TheManager();
    if (Refused(self) || !Alive(clip_))
        return nullptr;
    return self->PlayOnPooledObject(clip_, false, Text(""), loop_, finishedCallback_, duckMode_,
                                    VolumeOrDefault(self, volume_), PitchOrDefault(self, pitch_), position_, delay_,
                                    duckVolume_, duckPitch_);
}

Source* Game_SoundManager_PlayCappedSoundEffect_VornaEngine_AudioClip_String_Single_Single_VornaEngine_Vector3(
    Clip* clip_, ManagedString* group_, float volume_, float pitch_, Vector3 position_, const ZentuMethod*)
{
    Manager* self = TheManager();
    // The cap test stands last because it walks all group records and needs the name of a live
    // clip; the cheap tests in front make sure of that.
    if (Refused(self) || !Alive(clip_) || IsNullOrEmpty(group_) || self->IsGroupAtCap(group_, NameOf(clip_)))
        return nullptr;
    // Capped plays take no loop, callback, delay or duck. Duck mode 0 means the two trailing duck
    // values are not used.
    return self->PlayOnPooledObject(clip_, true, group_, false, kNoCallback, 0, VolumeOrDefault(self, volume_),
                                    PitchOrDefault(self, pitch_), position_, 0.0f, 0.0f, 1.0f);
}

Source* Game_SoundManager_PlayCappedSoundEffect_String_String_Single_Single_VornaEngine_Vector3(
    ManagedString* clipName_, ManagedString* group_, float volume_, float pitch_, Vector3 position_, const ZentuMethod*)
{
    Manager* self = TheManager();
    // The test uses the clip name as passed, before the clip is fetched, so a refused play does
    // not reach GetClip.
    if (Refused(self) || !Game::SoundManager::ClipNameIsValid(clipName_) || IsNullOrEmpty(group_) ||
        self->IsGroupAtCap(group_, clipName_))
        return nullptr;
    return self->PlayOnPooledObject(Game::SoundManager::GetClip(clipName_), true, group_, false, kNoCallback, 0,
                                    VolumeOrDefault(self, volume_), PitchOrDefault(self, pitch_), position_, 0.0f, 0.0f,
                                    1.0f);
}

Source*
Game_SoundManager_PlaySoundEffectOn_VornaEngine_AudioSource_String_Boolean_Single_Single_Single_Game_SoundFinishedCallback_Int32_Single_Single(
    Source* source_, ManagedString* clipName_, bool loop_, float delay_, float volume_, float pitch_,
    Callback* callback_, int32_t duckMode_, float duckVolume_, float duckPitch_, const ZentuMethod*)
{
    Manager* self = TheManager();
    if (Refused(self) || !Game::SoundManager::ClipNameIsValid(clipName_) || !Alive(source_))
        return nullptr;
    // Must come before PlayOnSource. The registration asks IsPooledSource, which looks at the clip
    // the source holds now, and PlayOnSource replaces that clip.
    self->RegisterExternalSource(source_);
    return self->PlayOnSource(source_, Game::SoundManager::GetClip(clipName_), false, Text(""), loop_, callback_,
                              duckMode_, VolumeOrDefault(self, volume_), PitchOrDefault(self, pitch_), delay_,
                              duckVolume_, duckPitch_);
}

Source* Game_SoundManager_PlayCappedSoundEffectOn_VornaEngine_AudioSource_String_String_Single_Single(
    Source* source_, ManagedString* clipName_, ManagedString* group_, float volume_, float pitch_, const ZentuMethod*)
{
    Manager* self = TheManager();
    if (Refused(self) || !Game::SoundManager::ClipNameIsValid(clipName_) || !Alive(source_) || IsNullOrEmpty(group_) ||
        self->IsGroupAtCap(group_, clipName_))
        return nullptr;
    // Done after the cap test, so a refused play leaves the source unregistered and the upkeep has
    // nothing to do for it.
    self->RegisterExternalSource(source_);
    return self->PlayOnSource(source_, Game::SoundManager::GetClip(clipName_), true, group_, false, kNoCallback, 0,
                              VolumeOrDefault(self, volume_), PitchOrDefault(self, pitch_), 0.0f, 0.0f, 1.0f);
}

Source*
Game_SoundManager_PlaySoundEffectOnObject_VornaEngine_GameObject_VornaEngine_AudioClip_Boolean_Single_Single_Single_Game_SoundFinishedCallback_Int32_Single_Single(
    Thing* target_, Clip* clip_, bool loop_, float delay_, float volume_, float pitch_, Callback* callback_,
    int32_t duckMode_, float duckVolume_, float duckPitch_, const ZentuMethod*)
{
    Manager* self = TheManager();
    // Tested before SourceAddedTo, so a refused play does not leave a new audio source on the
    // target.
    if (Refused(self) || !Alive(clip_) || !Alive(target_))
        return nullptr;
    // PlayClipOnSource registers the source itself, which is why this method does not.
    return Game::SoundManager::PlayClipOnSource(SourceAddedTo(target_), clip_, loop_, delay_,
                                                VolumeOrDefault(self, volume_), PitchOrDefault(self, pitch_), callback_,
                                                duckMode_, duckVolume_, duckPitch_);
}

Source*
Game_SoundManager_PlaySoundEffectOnObject_VornaEngine_GameObject_String_Boolean_Single_Single_Single_Game_SoundFinishedCallback_Int32_Single_Single(
    Thing* target_, ManagedString* clipName_, bool loop_, float delay_, float volume_, float pitch_,
    Callback* callback_, int32_t duckMode_, float duckVolume_, float duckPitch_, const ZentuMethod*)
{
    Manager* self = TheManager();
    if (Refused(self) || !Game::SoundManager::ClipNameIsValid(clipName_) || !Alive(target_))
        return nullptr;
    return Game::SoundManager::PlayClipOnSource(SourceAddedTo(target_), Game::SoundManager::GetClip(clipName_), loop_,
                                                delay_, VolumeOrDefault(self, volume_), PitchOrDefault(self, pitch_),
                                                callback_, duckMode_, duckVolume_, duckPitch_);
}

Source*
Game_SoundManager_PlayLoopingSoundEffectOn_VornaEngine_AudioSource_String_Int32_Game_SoundFinishedCallback_Int32_Single_Single_Single_Single_Single(
    Source* source_, ManagedString* clipName_, int32_t untilInactive_, Callback* callback_, int32_t duckMode_,
    float volume_, float pitch_, float duration_, float duckVolume_, float duckPitch_, const ZentuMethod*)
{
    Manager* self = TheManager();
    if (Refused(self) || !Game::SoundManager::ClipNameIsValid(clipName_) || !Alive(source_))
        return nullptr;
    // The upkeep runs finish callbacks just for pooled and registered objects; without this line
    // `callback_` would not be run after the loop stops.
    self->RegisterExternalSource(source_);
    return self->StartLoopingSource(source_, Game::SoundManager::GetClip(clipName_), untilInactive_, callback_,
                                    duckMode_, VolumeOrDefault(self, volume_), PitchOrDefault(self, pitch_), duration_,
                                    duckVolume_, duckPitch_);
}

Source*
Game_SoundManager_PlayLoopingSoundEffectOn_VornaEngine_GameObject_VornaEngine_AudioClip_Int32_Game_SoundFinishedCallback_Int32_Single_Single_Single_Single_Single(
    Thing* target_, Clip* clip_, int32_t untilInactive_, Callback* callback_, int32_t duckMode_, float volume_,
    float pitch_, float duration_, float duckVolume_, float duckPitch_, const ZentuMethod*)
{
    Manager* self = TheManager();
    if (Refused(self) || !Alive(clip_) || !Alive(target_))
        return nullptr;
    // The source has to exist before it can be registered, and it is registered before
    // StartLoopingSource gives it the new clip.
    Source* source = SourceAddedTo(target_);
    self->RegisterExternalSource(source);
    return self->StartLoopingSource(source, clip_, untilInactive_, callback_, duckMode_, VolumeOrDefault(self, volume_),
                                    PitchOrDefault(self, pitch_), duration_, duckVolume_, duckPitch_);
}

Source*
Game_SoundManager_PlayLoopingSoundEffectOn_VornaEngine_GameObject_String_Int32_Game_SoundFinishedCallback_Int32_Single_Single_Single_Single_Single(
    Thing* target_, ManagedString* clipName_, int32_t untilInactive_, Callback* callback_, int32_t duckMode_,
    float volume_, float pitch_, float duration_, float duckVolume_, float duckPitch_, const ZentuMethod*)
{
    Manager* self = TheManager();
    if (Refused(self) || !Game::SoundManager::ClipNameIsValid(clipName_) || !Alive(target_))
        return nullptr;
    Source* source = SourceAddedTo(target_);
    self->RegisterExternalSource(source);
    return self->StartLoopingSource(source, Game::SoundManager::GetClip(clipName_), untilInactive_, callback_,
                                    duckMode_, VolumeOrDefault(self, volume_), PitchOrDefault(self, pitch_), duration_,
                                    duckVolume_, duckPitch_);
}

void Game_SoundManager_StopSoundEffectOn_VornaEngine_GameObject(Thing* target_, const ZentuMethod*)
{
    if (!Alive(target_))
        return;
    // The target may have no source; StopSource makes that test.
    Game::SoundManager::StopSource(SourceOf(target_));
}

// ---- Plays on a caller's source (the kit's components)

Source*
Game_SoundManager_PlayClipOnSource_VornaEngine_AudioSource_VornaEngine_AudioClip_Boolean_Single_Single_Single_Game_SoundFinishedCallback_Int32_Single_Single(
    Source* source_, Clip* clip_, bool loop_, float delay_, float volume_, float pitch_, Callback* finishedCallback_,
    int32_t duckMode_, float duckVolume_, float duckPitch_, const ZentuMethod*)
{
    // The gate is applied here again because this method is called directly as well as from
    // PlaySoundEffectOnObject.
    Manager* self = TheManager();
    if (Refused(self) || !Alive(clip_) || !Alive(source_))
        return nullptr;
    self->RegisterExternalSource(source_);
    return self->PlayOnSource(source_, clip_, false, Text(""), loop_, finishedCallback_, duckMode_,
                              VolumeOrDefault(self, volume_), PitchOrDefault(self, pitch_), delay_, duckVolume_,
                              duckPitch_);
}

Source* Game_SoundManager_PlayCappedClipOnSource_VornaEngine_AudioSource_VornaEngine_AudioClip_String_Single_Single(
    Source* source_, Clip* clip_, ManagedString* capGroupName_, float volume_, float pitch_, const ZentuMethod*)
{
    Manager* self = TheManager();
    if (Refused(self) || !Alive(clip_) || !Alive(source_) || IsNullOrEmpty(capGroupName_))
        return nullptr;
    // Separate from the tests above because NameOf needs the clip they have found alive.
    if (self->IsGroupAtCap(capGroupName_, NameOf(clip_)))
        return nullptr;
    self->RegisterExternalSource(source_);
    return self->PlayOnSource(source_, clip_, true, capGroupName_, false, kNoCallback, 0,
                              VolumeOrDefault(self, volume_), PitchOrDefault(self, pitch_), 0.0f, 0.0f, 1.0f);
}

Source*
Game_SoundManager_PlayClipLoopingOnSource_VornaEngine_AudioSource_VornaEngine_AudioClip_Int32_Game_SoundFinishedCallback_Int32_Single_Single_Single_Single_Single(
    Source* source_, Clip* clip_, int32_t untilInactive_, Callback* finishedCallback_, int32_t duckMode_, float volume_,
    float pitch_, float duration_, float duckVolume_, float duckPitch_, const ZentuMethod*)
{
    Manager* self = TheManager();
    if (Refused(self) || !Alive(clip_) || !Alive(source_))
        return nullptr;
    self->RegisterExternalSource(source_);
    return self->StartLoopingSource(source_, clip_, untilInactive_, finishedCallback_, duckMode_,
                                    VolumeOrDefault(self, volume_), PitchOrDefault(self, pitch_), duration_,
                                    duckVolume_, duckPitch_);
}

// Ends the sound but leaves the callback to the upkeep, which finds the known source silent on its
// next pass and finishes it as if it had run out.
void Game_SoundManager_StopSource_VornaEngine_AudioSource(Source* source_, const ZentuMethod*)
{
    if (!Alive(source_))
        return;
    Manager* self = TheManager();
    if (source_->isPlaying())
        source_->Stop();
    // Needed for a sound stopped while it waits: with the entry still there the upkeep would keep
    // treating it as about to start.
    Call_System_Collections_Generic_Dictionary_2_VornaEngine_AudioSource_Single_Remove_TKey(self->delayBySource,
                                                                                            source_);
}

// The default for new plays, last set through SetSfxPitch; single sources may differ because of
// their spread or a pitch of their own.
float Game_SoundManager_GetSfxPitch(const ZentuMethod*) { return TheManager()->sfxDefaultPitch; }

// ---- The instance operations that carry the plays out

Source*
Game_SoundManager_PlayOnPooledObject_VornaEngine_AudioClip_Boolean_String_Boolean_Game_SoundFinishedCallback_Int32_Single_Single_VornaEngine_Vector3_Single_Single_Single(
    Manager* self, Clip* clip_, bool capped_, ManagedString* group_, bool loop_, Callback* callback_, int32_t duckMode_,
    float volume_, float pitch_, Vector3 position_, float delay_, float duckVolume_, float duckPitch_,
    const ZentuMethod*)
{
    Thing* pooled = self->GetPooledObject(clip_);
    if (!Alive(pooled))
        return nullptr;
    Source* source = SourceOf(pooled);
    // The position is set before the object goes active and plays, so the sound does not start at
    // the place of its previous use.
    source->transform()->set_position(position_);
    // An inactive object cannot play. Going active also marks it as busy, so the upkeep watches it
    // from now on.
    pooled->SetActive(true);
    // No clip is set on this path, unlike in PlayOnSource, so the object from GetPooledObject must
    // already carry it.
    return self->StartSource(source, clip_, capped_, group_, loop_, callback_, duckMode_, volume_, pitch_, delay_,
                             duckVolume_, duckPitch_);
}

Source*
Game_SoundManager_PlayOnSource_VornaEngine_AudioSource_VornaEngine_AudioClip_Boolean_String_Boolean_Game_SoundFinishedCallback_Int32_Single_Single_Single_Single_Single(
    Manager* self, Source* source_, Clip* clip_, bool capped_, ManagedString* group_, bool loop_, Callback* callback_,
    int32_t duckMode_, float volume_, float pitch_, float delay_, float duckVolume_, float duckPitch_,
    const ZentuMethod*)
{
    source_->set_clip(clip_);
    return self->StartSource(source_, clip_, capped_, group_, loop_, callback_, duckMode_, volume_, pitch_, delay_,
                             duckVolume_, duckPitch_);
}

Source*
Game_SoundManager_StartSource_VornaEngine_AudioSource_VornaEngine_AudioClip_Boolean_String_Boolean_Game_SoundFinishedCallback_Int32_Single_Single_Single_Single_Single(
    Manager* self, Source* source_, Clip* clip_, bool capped_, ManagedString* group_, bool loop_, Callback* callback_,
    int32_t duckMode_, float volume_, float pitch_, float delay_, float duckVolume_, float duckPitch_,
    const ZentuMethod*)
{
    // Ends whatever still runs on the source, so the new sound starts from its beginning with the
    // new settings.
    source_->Stop();
    ManagedString* name = NameOf(zentu::gen::NotNull(clip_));
    // The returned volume, without the random part, is kept for the duck further down.
    const float volume = ApplyPitchAndVolume(self, source_, name, volume_, pitch_);
    if (!capped_)
        source_->set_loop(loop_);
    // A sound started while effects are muted runs silently and becomes audible with the next
    // unmute.
    source_->set_mute(self->sfxMuted);
    // Zero and negative delays both play at once.
    if (delay_ > 0.0f)
    {
        // The entry keeps the upkeep from finishing a source that is not playing yet; it is
        // removed as soon as the source is found playing.
        Call_System_Collections_Generic_Dictionary_2_VornaEngine_AudioSource_Single_set_Item_TKey_TValue(
            self->delayBySource, source_, delay_);
        source_->PlayDelayed(delay_);
    }
    else
        Call_VornaEngine_AudioSource_Play(source_);
    RecordCallback(self, source_, callback_);
    // Gets the requested pitch and not the randomly spread one, just as the volume passed is the
    // one before its spread.
    DuckWith(self, source_, duckMode_, duckVolume_, duckPitch_, volume, pitch_);
    // The key is the GameObject's id because the upkeep removes the record by that same id when a
    // pooled object finishes.
    if (capped_ && !IsNullOrEmpty(group_))
        Call_System_Collections_Generic_Dictionary_2_Int32_String_set_Item_TKey_TValue(
            self->playingGroupByObjectId, GameObjectOf(source_)->GetInstanceID(), group_);
    return source_;
}

Source*
Game_SoundManager_StartLoopingSource_VornaEngine_AudioSource_VornaEngine_AudioClip_Int32_Game_SoundFinishedCallback_Int32_Single_Single_Single_Single_Single(
    Manager* self, Source* source_, Clip* clip_, int32_t untilInactive_, Callback* callback_, int32_t duckMode_,
    float volume_, float pitch_, float duration_, float duckVolume_, float duckPitch_, const ZentuMethod*)
{
    source_->Stop();
    source_->set_clip(clip_);
    const float volume = ApplyPitchAndVolume(self, source_, NameOf(zentu::gen::NotNull(clip_)), volume_, pitch_);
    source_->set_mute(self->sfxMuted);
    // The source would repeat without end; the coroutine started below is what stops it.
    source_->set_loop(true);
    Call_VornaEngine_AudioSource_Play(source_);
    RecordCallback(self, source_, callback_);
    DuckWith(self, source_, duckMode_, duckVolume_, duckPitch_, volume, pitch_);
    // Runs on the manager and not on the target. A coroutine hosted by the target would end when
    // the target goes inactive, which is the very moment it has to notice in order to stop the
    // source.
    Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(
        self, self->StopLoopAfterRoutine(GameObjectOf(source_), source_, untilInactive_ != 0, duration_));
    return source_;
}

// The levels before the first duck are saved; a duck during another one only counts up, so the older
// routine ends and the newer one restores the first duck's saved levels.
void Game_SoundManager_StartDuck_Int32_VornaEngine_AudioSourceArray_Single_Single_Single_Single(
    Manager* self, int32_t duckMode_, ManagedArray* sources_, float duckVolume_, float duckPitch_, float volume_,
    float pitch_, const ZentuMethod*)
{
    // Mode 0 stands for a play without ducking, which is what the capped plays pass.
    if (duckMode_ == 0 || LengthOrZero(sources_) == 0)
        return;
    if (self->isDucking)
        ++self->duckId;
    else
    {
        self->isDucking = true;
        // Saved before the routine starts to change the levels. If a second duck saved again, it
        // would store the lowered levels, and restoring them would leave everything quiet.
        self->preDuckMasterVolume = self->masterVolume;
        self->preDuckMusicVolume = self->musicVolume;
        self->preDuckSfxVolume = self->sfxVolume;
        // GetMasterPitch reads the music pitch, so this value and the next are the same.
        self->preDuckMasterPitch = Game::SoundManager::GetMasterPitch();
        self->preDuckMusicPitch = Game::SoundManager::GetMusicPitch();
        self->preDuckSfxPitch = self->sfxDefaultPitch;
    }
    // The newest duck's source takes over the exemption in ApplySfxVolume and ApplySfxPitch, also
    // when an older duck is still running.
    self->duckingSource = SlotAt<Source*>(sources_, 0);
    Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(
        self, self->DuckRoutine(duckMode_, sources_, duckVolume_, duckPitch_, volume_, pitch_));
}

// The cap comes from the clip's own group, the count from the group name the caller passed.
bool Game_SoundManager_IsGroupAtCap_String_String(Manager* self, ManagedString* group_, ManagedString* clipName_,
                                                  const ZentuMethod*)
{
    int32_t cap = self->defaultGroupCap;
    if (Game::SfxGroup* own = self->GetGroupOfClip(clipName_))
    {
        // A cap of 0 means no limit, so nothing has to be counted.
        if (own->cap == 0)
            return false;
        // -1 means that the group uses the default. With a default of 3, a group cap of 5 gives 5,
        // -1 gives 3, and a clip without a group gives 3 as well.
        if (own->cap != -1)
            cap = own->cap;
    }
    int32_t playing = 0;
    bool atCap = false;
    // With a cap of 3 the third matching record sets the flag, so the play being asked for, which
    // would be the fourth, is refused. With no matching record the answer is false.
    ForEachEntry<int32_t, ManagedString*>(self->playingGroupByObjectId,
                                          [&](int32_t, ManagedString* group)
                                          {
                                              if (SameText(group, group_) && ++playing >= cap)
                                                  atCap = true;
                                          });
    return atCap;
}

void Game_SoundManager_RegisterExternalSource_VornaEngine_AudioSource(Manager* self, Source* source_,
                                                                      const ZentuMethod*)
{
    // Pooled objects are already visited through their pools. Listed here too, they would be
    // handled twice in each upkeep pass.
    if (Call_Game_SoundManager_IsPooledSource_VornaEngine_AudioSource(self, source_))
        return;
    Thing* holder = GameObjectOf(source_);
    // Each object is listed once however often it is played on, so one removal in the upkeep is
    // enough to forget it.
    if (!Call_System_Collections_Generic_List_1_VornaEngine_GameObject_Contains_T(self->externalSfxObjects, holder))
        Call_System_Collections_Generic_List_1_VornaEngine_GameObject_Add_T(self->externalSfxObjects, holder);
}

bool Game_SoundManager_IsPooledSource_VornaEngine_AudioSource(Manager* self, Source* source_, const ZentuMethod*)
{
    Thing* holder = GameObjectOf(source_);
    Clip* clip = source_->clip();
    // Without a clip there is no key to find the pool by, so the object's name is checked and then
    // the pools are searched.
    if (!Alive(clip))
    {
        ManagedString* name = NameOf(holder);
        ManagedString* prefix = Text(kPooledPrefix);
        // The name prefix is a cheap first filter that spares most callers' objects the full
        // search. The length is tested before the head is cut, so a shorter name is not read past
        // its end.
        if (name == nullptr || name->length < prefix->length || !SameText(Head(name, prefix->length), prefix))
            return false;
        bool found = false;
        ForEachEntry<Clip*, Game::ClipPool*>(
            self->poolsByClip,
            [&](Clip*, Game::ClipPool* pool)
            {
                // The walk itself cannot be left early; once the object is found, the remaining
                // pools are passed over by this test.
                if (!found && pool != nullptr)
                    found =
                        Call_System_Collections_Generic_List_1_VornaEngine_GameObject_Contains_T(pool->objects, holder);
            });
        return found;
    }
    // With a clip, just that clip's pool is searched. The answer therefore depends on the source
    // still holding the clip it was pooled for.
    Game::ClipPool* pool = nullptr;
    return Call_System_Collections_Generic_Dictionary_2_VornaEngine_AudioClip_Game_ClipPool_TryGetValue_TKey_TValueRef(
               self->poolsByClip, clip, &pool) &&
           pool != nullptr &&
           Call_System_Collections_Generic_List_1_VornaEngine_GameObject_Contains_T(pool->objects, holder);
}

// The target must have a source, as the overload reads the holder and the clip through it.
bool Game_SoundManager_IsPooledSource_VornaEngine_GameObject(Manager* self, Thing* target_, const ZentuMethod*)
{
    return Call_Game_SoundManager_IsPooledSource_VornaEngine_AudioSource(self, SourceOf(target_));
}

// ---- The loop stop: while wanted, one frame at a time; then the source stops.

bool Game_SoundManager_IsLoopStillWanted_VornaEngine_GameObject_Boolean_Single(Thing* owner_, bool timed_,
                                                                               float endTime_, const ZentuMethod*)
{
    if (!Alive(owner_))
        return false;
    // Looks at the object's own switch; a parent that goes inactive does not end the loop.
    if (!owner_->activeSelf())
        return false;
    // An untimed loop ends just through its owner. A timed one stops in the first frame at or past
    // the end time, so it can run over by part of a frame.
    return !timed_ || VornaEngine::Time::time() < endTime_;
}

// The routine keeps its clock in its own argument fields: at its start `duration` becomes the end time and
// `untilInactive` becomes "not timed".
bool Game_SoundManager_U3CStopLoopAfterRoutineU3Ec_Iterator_MoveNext(
    Game_SoundManager_U3CStopLoopAfterRoutineU3Ec_Iterator_t* self, const ZentuMethod*)
{
    // Each resume is a new call of this method, and locals do not last from one call to the next;
    // what the loop below needs is therefore kept in fields.
    ZENTU_ITERATOR(self);
    {
        // Started at time 12: "until inactive" with duration 5 is timed and ends at 17, or earlier
        // if the owner goes inactive. "Until inactive" with duration 0 has no end time. Without
        // "until inactive" a duration of 0 is timed and ends at once.
        const bool timed = !self->untilInactive || self->duration > 0.0f;
        // Must follow the line above, which still needs the length; from here on the field holds a
        // point in game time.
        self->duration = VornaEngine::Time::time() + self->duration;
        self->untilInactive = !timed;
    }
    // The condition is tested before the first yield too, so a loop that is not wanted at the
    // start is stopped without waiting a frame.
    while (Game::SoundManager::IsLoopStillWanted(self->owner, !self->untilInactive, self->duration))
        ZENTU_YIELD(nullptr);
    // A source destroyed with its object has nothing left to stop.
    if (Alive(self->source))
        self->source->Stop();
    ZENTU_ITERATOR_END();
}
