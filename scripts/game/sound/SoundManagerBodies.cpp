// Game.SoundManager: its fields' first values, the instance, wake-up (own sources removed, the music pair,
// the effect pools) and the plain accessors.
#include "scripts/game/sound/SoundSupport.h"

using namespace game;
using namespace game::sound;
using zentu::vm::ZentuMethod;

namespace soundmanager_bodies
{

// The index names the element type, not the array type; the array class is derived from it.
ManagedArray* NewArrayOf(int32_t typeIndex, int32_t length)
{
    return zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(typeIndex), length);
}

} // namespace soundmanager_bodies

using namespace soundmanager_bodies;

// Both values sit with the type, not with an instance, so a duplicate manager that Initialize
// destroys does not take them along.
void Game_SoundManager_cctor(const ZentuMethod*)
{
    Statics_Game_SoundManager()->duckAttackTime = 0.1f;
    Statics_Game_SoundManager()->duckReleaseTime = 0.5f;
}

// Fills fields only and touches no engine object; the music sources and pools come later, in
// Initialize. Several first values are placeholders that wake-up or the first duck replaces.
void Game_SoundManager_ctor(Manager* self, const ZentuMethod*)
{
    self->textTable = New_System_Collections_Hashtable();
    self->reservedFlag1 = self->reservedFlag2 = self->reservedFlag3 = self->reservedFlag4 = self->reservedFlag5 = true;
    self->reservedFlagList = New_System_Collections_Generic_List_1_Boolean();
    self->reservedValue2 = 1.0f;
    self->musicEntries = New_System_Collections_Generic_List_1_Game_MusicEntry();
    self->crossfadeDuration = 5.0f;
    self->debugLog = true;
    // One flag for each source of the music pair. IsMusicFadingIn and IsMusicFadingOut read slots
    // 0 and 1 directly, so the length has to match the pair.
    self->fadingIn = NewArrayOf(zentu::gen::kType_System_Boolean, 2);
    self->fadingOut = NewArrayOf(zentu::gen::kType_System_Boolean, 2);
    self->currentSongIndex = -1;
    self->musicVolume = 1.0f;
    // Holds just until CreateMusicSources replaces it with the listener's volume.
    self->masterVolume = 1.0f;
    self->resourcesFolder = Text(kDefaultClipFolder);
    self->storedClips = New_System_Collections_Generic_List_1_VornaEngine_AudioClip();
    self->externalSfxObjects = New_System_Collections_Generic_List_1_VornaEngine_GameObject();
    // Keyed by the instance id of the GameObject, not of its source. StartSource writes a record
    // for a capped play, IsGroupAtCap counts the records by group name, and the upkeep drops the
    // record when a pooled object's sound ends.
    self->playingGroupByObjectId = New_System_Collections_Generic_Dictionary_2_Int32_String();
    // For the upkeep the presence of a key is what counts, not the stored seconds: a source listed
    // here is still waiting to start and must not be taken for a finished one.
    self->delayBySource = New_System_Collections_Generic_Dictionary_2_VornaEngine_AudioSource_Single();
    self->finishCallbackBySource =
        New_System_Collections_Generic_Dictionary_2_VornaEngine_AudioSource_Game_SoundFinishedCallback();
    // These six are overwritten by StartDuck when a duck begins while no other is running.
    self->preDuckMasterVolume = self->preDuckMusicVolume = self->preDuckSfxVolume = 1.0f;
    self->preDuckMasterPitch = self->preDuckMusicPitch = self->preDuckSfxPitch = 1.0f;
    self->storedGroups = New_System_Collections_Generic_List_1_Game_SfxGroup();
    self->storedGroupClipNames = New_System_Collections_Generic_List_1_String();
    self->storedClipGroupNames = New_System_Collections_Generic_List_1_String();
    self->groupsByName = New_System_Collections_Generic_Dictionary_2_String_Game_SfxGroup();
    self->groupNameByClip = New_System_Collections_Generic_Dictionary_2_String_String();
    self->clipsByName = New_System_Collections_Generic_Dictionary_2_String_VornaEngine_AudioClip();
    self->prepoolByName = New_System_Collections_Generic_Dictionary_2_String_Int32();
    self->baseVolumeByName = New_System_Collections_Generic_Dictionary_2_String_Single();
    self->volumeVariationByName = New_System_Collections_Generic_Dictionary_2_String_Single();
    self->pitchVariationByName = New_System_Collections_Generic_Dictionary_2_String_Single();
    // Used by IsGroupAtCap for a clip that has no group, or whose group has a cap of -1. With 3,
    // three recorded sounds of a group make the fourth play return null.
    self->defaultGroupCap = 3;
    // Starts equal to `sfxVolume`, so the quotient that SetSfxVolume keeps between the two begins
    // at 1.
    self->sfxDefaultVolume = 1.0f;
    self->sfxDefaultPitch = 1.0f;
    self->sfxVolume = 1.0f;
    // Keyed by the clip itself, not by its name; IsPooledSource relies on this to go from a
    // source's clip straight to the one pool to search.
    self->poolsByClip = New_System_Collections_Generic_Dictionary_2_VornaEngine_AudioClip_Game_ClipPool();
    self->storedPrepool = New_System_Collections_Generic_List_1_Int32();
    self->storedBaseVolume = New_System_Collections_Generic_List_1_Single();
    self->storedVolumeVariation = New_System_Collections_Generic_List_1_Single();
    self->storedPitchVariation = New_System_Collections_Generic_List_1_Single();
    // Counted from the moment the upkeep deactivates the object: one that goes idle at game time
    // 20 is removed in the first pass after 30.
    self->pooledObjectKeepTime = 10.0f;
    self->loadedPocketNames = New_System_Collections_Generic_List_1_String();
    Call_System_Collections_Generic_List_1_String_Add_T(self->loadedPocketNames, Text(kStartPocketName));
    // The base constructor runs last, so whatever it does already finds the fields above filled.
    Call_Game_PersistentSingleton_1_Game_SoundManager_ctor(self);
}

// The instance is held by the generic singleton base; this type keeps no pointer of its own, so
// reads and writes both go through there.
Manager* Game_SoundManager_get_Instance(const ZentuMethod*)
{
    return Call_Game_PersistentSingleton_1_Game_SoundManager_get_Instance();
}

void Game_SoundManager_SetInstance_Game_SoundManager(Manager* manager_, const ZentuMethod*)
{
    Call_Game_PersistentSingleton_1_Game_SoundManager_set_Instance_T(manager_);
}

// Initialize sets up what the upkeep and the music methods rely on, so it has to run before the
// first Update.
void Game_SoundManager_Awake(Manager* self, const ZentuMethod*) { self->Initialize(); }

// One upkeep pass per frame; finish callbacks therefore run from here, on a later frame than the
// end of the sound at the earliest moment it is noticed, not from the audio system.
void Game_SoundManager_Update(Manager* self, const ZentuMethod*) { self->UpdatePooledObjects(); }

// Wake-up ends with the level-load handling for the level loaded now.
void Game_SoundManager_Initialize(Manager* self, const ZentuMethod*)
{
    Manager* instance = TheManager();
    // Compares the GameObjects rather than the components. With no live instance, or when the
    // instance sits on this very object, set-up goes on.
    if (Alive(instance) && !Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(
                               GameObjectOf(instance), GameObjectOf(self)))
    {
        // Removes the whole duplicate object, not just this component. The return that follows
        // keeps the duplicate from building a second music pair and second pools.
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(GameObjectOf(self));
        return;
    }
    VornaEngine::Object::DontDestroyOnLoad(GameObjectOf(self));
    // Has to come before CreateMusicSources: it removes whatever audio sources the object carries,
    // and run afterwards it would find the new music pair and destroy that too.
    self->RemoveOwnAudioSources();
    self->CreateMusicSources();
    self->InitializeSfxPools();
    self->HandleLevelLoaded(VornaEngine::Application::loadedLevel());
}

void Game_SoundManager_RemoveOwnAudioSources(Manager* self, const ZentuMethod*)
{
    // The array is a snapshot taken before the first Destroy, so the removals do not shift the
    // indices of the loop.
    ManagedArray* sources = GameObjectOf(self)->GetComponents(TypeObjectOf(zentu::gen::kType_VornaEngine_AudioSource));
    for (int32_t i = 0; i < LengthOrZero(sources); ++i)
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(SlotAt<VornaEngine::Object*>(sources, i));
}

// The sources are added to the instance's object while the arrays are stored on `self`; Initialize
// has made sure by then that both are the same object.
void Game_SoundManager_CreateMusicSources(Manager* self, const ZentuMethod*)
{
    Manager* instance = TheManager();
    // Without a live instance `musicSources` stays unset, and the methods that pass it through
    // NotNull depend on it being set.
    if (!Alive(instance))
        return;
    Thing* holder = GameObjectOf(instance);
    // Exactly two sources, so that one can fade out while the other fades in. Other methods use
    // the indices 0 and 1 without a length check.
    self->musicSources = NewArrayOf(zentu::gen::kType_VornaEngine_AudioSource, 2);
    for (int32_t i = 0; i < 2; ++i)
        SlotAt<Source*>(self->musicSources, i) =
            Cast_VornaEngine_AudioSource(Call_VornaEngine_GameObject_AddComponent_System_Type(
                holder, TypeObjectOf(zentu::gen::kType_VornaEngine_AudioSource)));
    self->musicWasPlaying = NewArrayOf(zentu::gen::kType_System_Boolean, 2);
    for (int32_t i = 0; i < 2; ++i)
    {
        Source* source = SlotAt<Source*>(self->musicSources, i);
        source->set_hideFlags(2);
        // Keeps the music flat, so its loudness does not depend on where the listener stands.
        source->set_panLevel(0.0f);
        // The sources start silent. SetMusicVolume scales a source by its share of `musicVolume`,
        // and 0 / 1 = 0, so changing the level does not make an unused source audible.
        source->set_volume(0.0f);
        // The master is already multiplied into the music volume by SetMusicVolume; obeying the
        // listener's volume as well would apply a second factor.
        source->set_ignoreListenerVolume(true);
    }
    // Takes over the level the listener has at wake-up in place of the constructor's 1.
    self->masterVolume = VornaEngine::AudioListener::volume();
    // Nothing has been started on the new pair yet, so this stores -1.
    self->currentMusicIndex = self->GetPlayingMusicIndex();
}

// Slot 0 wins when both play, as in the middle of a crossfade. The result is -1 when neither
// plays, so a caller must test it before using it as an index.
int32_t Game_SoundManager_GetPlayingMusicIndex(Manager* self, const ZentuMethod*)
{
    ManagedArray* sources = zentu::gen::NotNull(self->musicSources);
    if (SlotAt<Source*>(sources, 0)->isPlaying())
        return 0;
    if (SlotAt<Source*>(sources, 1)->isPlaying())
        return 1;
    return -1;
}

// Muting leaves the volumes alone, so a fade keeps its progress and unmuting brings back the level
// the source has by then.
void Game_SoundManager_SetMusicMute_Boolean(Manager* self, bool mute_, const ZentuMethod*)
{
    ManagedArray* sources = zentu::gen::NotNull(self->musicSources);
    SlotAt<Source*>(sources, 1)->set_mute(mute_);
    SlotAt<Source*>(sources, 0)->set_mute(mute_);
    // The toggles and IsMusicMuted read this flag and not the sources, so it has to change
    // together with them.
    self->musicMuted = mute_;
}

// ---- Static accessors: each fetches (or makes) the instance first.

float Game_SoundManager_GetMusicVolume(const ZentuMethod*) { return TheManager()->musicVolume; }
float Game_SoundManager_GetMasterVolume(const ZentuMethod*) { return TheManager()->masterVolume; }
float Game_SoundManager_GetCrossfadeDuration(const ZentuMethod*) { return TheManager()->crossfadeDuration; }
// Stores the value as given, without a range check.
void Game_SoundManager_SetCrossfadeDuration_Single(float duration_, const ZentuMethod*)
{
    TheManager()->crossfadeDuration = duration_;
}
ManagedString* Game_SoundManager_GetResourcesFolder(const ZentuMethod*) { return TheManager()->resourcesFolder; }
void Game_SoundManager_SetResourcesFolder_String(ManagedString* folder_, const ZentuMethod*)
{
    TheManager()->resourcesFolder = folder_;
}
Game::MusicEntry* Game_SoundManager_GetCurrentMusicEntry(const ZentuMethod*) { return TheManager()->currentMusicEntry; }
void Game_SoundManager_SetCurrentMusicEntry_Game_MusicEntry(Game::MusicEntry* entry_, const ZentuMethod*)
{
    TheManager()->currentMusicEntry = entry_;
}
// Sets a flag and nothing else; music that is already playing is not stopped here.
void Game_SoundManager_SetMusicOff_Boolean(bool off_, const ZentuMethod*) { TheManager()->musicOff = off_; }
// Refuses new effects through Refused and holds back an unmute in SetSfxMute, but sounds already
// running go on.
void Game_SoundManager_SetSfxOff_Boolean(bool off_, const ZentuMethod*) { TheManager()->sfxOff = off_; }
void Game_SoundManager_SetLevelLoadHandlingOff_Boolean(bool off_, const ZentuMethod*)
{
    TheManager()->levelLoadHandlingOff = off_;
}
// Another name for SetLevelLoadHandlingOff: keeping the music and switching the level-load
// handling off are one and the same flag.
void Game_SoundManager_SetKeepMusic_Boolean(bool keep_, const ZentuMethod*)
{
    Game::SoundManager::SetLevelLoadHandlingOff(keep_);
}
// Takes effect at the next IsGroupAtCap test. Sounds already running above a lowered cap are not
// stopped.
void Game_SoundManager_SetDefaultGroupCap_Int32(int32_t cap_, const ZentuMethod*)
{
    TheManager()->defaultGroupCap = cap_;
}
bool Game_SoundManager_IsPaused(const ZentuMethod*) { return TheManager()->paused; }
bool Game_SoundManager_IsMusicMuted(const ZentuMethod*) { return TheManager()->musicMuted; }
bool Game_SoundManager_IsSfxMuted(const ZentuMethod*) { return TheManager()->sfxMuted; }
// True when either kind is muted, so it does not tell that everything is silent.
bool Game_SoundManager_IsMuted(const ZentuMethod*)
{
    Manager* manager = TheManager();
    return manager->musicMuted || manager->sfxMuted;
}
// The result has the master multiplied in: a level of 0.5 set under a master of 0.8 reads back as
// 0.4.
float Game_SoundManager_GetSfxVolume(const ZentuMethod*) { return TheManager()->sfxVolume; }

// ---- Instance accessors, without side effects.

bool Game_SoundManager_get_MusicMuted(Manager* self, const ZentuMethod*) { return self->musicMuted; }
bool Game_SoundManager_get_SfxMuted(Manager* self, const ZentuMethod*) { return self->sfxMuted; }
float Game_SoundManager_get_SfxDefaultVolume(Manager* self, const ZentuMethod*) { return self->sfxDefaultVolume; }
float Game_SoundManager_get_SfxDefaultPitch(Manager* self, const ZentuMethod*) { return self->sfxDefaultPitch; }
float Game_SoundManager_get_MusicVolume(Manager* self, const ZentuMethod*) { return self->musicVolume; }
float Game_SoundManager_get_MasterVolume(Manager* self, const ZentuMethod*) { return self->masterVolume; }
float Game_SoundManager_get_SfxVolume(Manager* self, const ZentuMethod*) { return self->sfxVolume; }
// A bare store, unlike SetMusicVolume: no clamping, no multiplying by the master, and no change to
// the sources. The caller must pass a value that already contains the master, because the next
// SetMusicVolume divides by it.
void Game_SoundManager_set_MusicVolume_Single(Manager* self, float value_, const ZentuMethod*)
{
    self->musicVolume = value_;
}
// Does not rescale `musicVolume` and `sfxVolume`, which contain the old master; SetMasterVolume is
// the method that carries them along.
void Game_SoundManager_set_MasterVolume_Single(Manager* self, float value_, const ZentuMethod*)
{
    self->masterVolume = value_;
}
// Leaves both the running sources and `sfxDefaultVolume` as they are; SetSfxVolume moves all three
// together.
void Game_SoundManager_set_SfxVolume_Single(Manager* self, float value_, const ZentuMethod*)
{
    self->sfxVolume = value_;
}
// True while either source of the pair fades in; which of the two it is cannot be told from the
// result.
bool Game_SoundManager_IsMusicFadingIn(Manager* self, const ZentuMethod*)
{
    ManagedArray* flags = zentu::gen::NotNull(self->fadingIn);
    return SlotAt<bool>(flags, 0) || SlotAt<bool>(flags, 1);
}
bool Game_SoundManager_IsMusicFadingOut(Manager* self, const ZentuMethod*)
{
    ManagedArray* flags = zentu::gen::NotNull(self->fadingOut);
    return SlotAt<bool>(flags, 0) || SlotAt<bool>(flags, 1);
}

bool Game_SoundManager_get_TextSwitch(Manager* self, const ZentuMethod*) { return self->textSwitch; }

// Every key of the table gets the switch's text; the keys are collected first, as texts.
void Game_SoundManager_set_TextSwitch_Boolean(Manager* self, bool value_, const ZentuMethod*)
{
    self->textSwitch = value_;
    // Writing to a hash table while walking it can upset the walk, so the keys go into a list and
    // the writes wait until the walk is over.
    TextList* keys = New_System_Collections_Generic_List_1_String();
    ForEachEntry<ManagedObject*, ManagedObject*>(zentu::gen::NotNull(self->textTable)->table,
                                                 [&](ManagedObject* key, ManagedObject*) {
                                                     // A string key gives back equal text, so the later
                                                     // set_Item overwrites its entry instead of adding
                                                     // one.
                                                     Call_System_Collections_Generic_List_1_String_Add_T(
                                                         keys, zentu::gen::Upcast<System::Object>(key)->ToString());
                                                 });
    ManagedString* text = Text(value_ ? kTextSwitchOn : kTextSwitchOff);
    // The list no longer changes from here on, so one count serves the whole loop. With an empty
    // table the count is 0 and just the switch itself changes.
    const int32_t count = Call_System_Collections_Generic_List_1_String_get_Count(keys);
    for (int32_t i = 0; i < count; ++i)
        self->textTable->set_Item(
            zentu::gen::Upcast<ManagedObject>(Call_System_Collections_Generic_List_1_String_get_Item_Int32(keys, i)),
            zentu::gen::Upcast<ManagedObject>(text));
}
