// Game.SoundManager: the clip registry built from the component's configuration, the pooled sound objects
// of each clip (round-robin hand-out, growth when every object is busy), named groups, clips loaded by
// name from the resources, and the run-time registration the kit's components use.
//
// Rules kept: `GetPooledObject` hands out round robin from the cursor, the object at the cursor untested (a pool of
// one grows on its next use); clips load from a folder, else the registry, else `resourcesFolder` ("sounds"); the
// first clip of a name registered wins.
#include <string>

#include "scripts/game/sound/SoundSupport.h"

using namespace game;
using namespace game::sound;
using zentu::vm::ZentuMethod;

namespace soundpools_bodies
{

// Null means the name is null or unknown. The null test comes first because a dictionary lookup
// throws on a null key. The clip found may already be destroyed, so callers that need a usable one
// test it with Alive as well.
Clip* RegisteredClip(Manager* self, ManagedString* name)
{
    Clip* clip = nullptr;
    if (name == nullptr)
        return nullptr;
    Call_System_Collections_Generic_Dictionary_2_String_VornaEngine_AudioClip_TryGetValue_TKey_TValueRef(
        self->clipsByName, name, &clip);
    return clip;
}

// Writes one entry under the same name into five tables, and code that finds the name in
// clipsByName reads the other four without a further check. Dictionary Add throws on a key that is
// present, so the name must be new; RegisterClips tests for that before it calls.
void Register(Manager* self, ManagedString* name, Clip* clip, int32_t prepool, float baseVolume, float volumeVariation,
              float pitchVariation)
{
    Call_System_Collections_Generic_Dictionary_2_String_VornaEngine_AudioClip_Add_TKey_TValue(self->clipsByName, name,
                                                                                              clip);
    Call_System_Collections_Generic_Dictionary_2_String_Int32_Add_TKey_TValue(self->prepoolByName, name, prepool);
    Call_System_Collections_Generic_Dictionary_2_String_Single_Add_TKey_TValue(self->baseVolumeByName, name,
                                                                               baseVolume);
    Call_System_Collections_Generic_Dictionary_2_String_Single_Add_TKey_TValue(self->volumeVariationByName, name,
                                                                               volumeVariation);
    Call_System_Collections_Generic_Dictionary_2_String_Single_Add_TKey_TValue(self->pitchVariationByName, name,
                                                                               pitchVariation);
}

// Wraps a clip in a managed array of length one, the form that RegisterClips and the SfxGroup
// constructor take.
ManagedArray* OneClip(Clip* clip)
{
    ManagedArray* one = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_AudioClip), 1);
    SlotAt<Clip*>(one, 0) = clip;
    return one;
}

// A null clip gives an array of length zero, not an array holding a null. A group made for a clip
// name that could not be loaded therefore starts with no clips.
Game::SfxGroup* NewGroup(ManagedString* name, int32_t cap, Clip* clip)
{
    ManagedArray* clips = clip != nullptr
                              ? OneClip(clip)
                              : zentu::vm::ZentuArrayNewFromElementClass(
                                    zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_AudioClip), 0);
    return New_Game_SfxGroup_String_Int32_VornaEngine_AudioClipArray(name, cap, clips);
}

// Pools are keyed by the clip object, while the registry is keyed by name, so two clips that share
// a name have separate pools. Null means that no object has been pooled for this clip yet.
Game::ClipPool* PoolOf(Manager* self, Clip* clip)
{
    Game::ClipPool* pool = nullptr;
    Call_System_Collections_Generic_Dictionary_2_VornaEngine_AudioClip_Game_ClipPool_TryGetValue_TKey_TValueRef(
        self->poolsByClip, clip, &pool);
    return pool;
}

// The type test turns an asset of another type into null, so callers have one failure value to
// handle.
Clip* LoadFromResources(ManagedString* path)
{
    return IsInst_VornaEngine_AudioClip(Call_VornaEngine_Resources_Load_String(path));
}

// Tests groupNameByClip, not the groups' own clip lists. Callers use it ahead of
// GetGroupNameOfClip, whose lookup throws when the clip has no entry.
bool HasGroup(Manager* self, ManagedString* clipName)
{
    return clipName != nullptr &&
           Call_System_Collections_Generic_Dictionary_2_String_String_ContainsKey_TKey(self->groupNameByClip, clipName);
}

// Undoes Register by taking the name out of all five tables, then ends the clip's group
// membership. An empty or unknown name is ignored. The clip's pool in poolsByClip is not touched,
// so objects made for it stay there.
void RemoveFromRegistry(Manager* self, ManagedString* name)
{
    if (IsNullOrEmpty(name) ||
        !Call_System_Collections_Generic_Dictionary_2_String_VornaEngine_AudioClip_ContainsKey_TKey(self->clipsByName,
                                                                                                    name))
        return;
    Call_System_Collections_Generic_Dictionary_2_String_VornaEngine_AudioClip_Remove_TKey(self->clipsByName, name);
    Call_System_Collections_Generic_Dictionary_2_String_Int32_Remove_TKey(self->prepoolByName, name);
    Call_System_Collections_Generic_Dictionary_2_String_Single_Remove_TKey(self->baseVolumeByName, name);
    Call_System_Collections_Generic_Dictionary_2_String_Single_Remove_TKey(self->volumeVariationByName, name);
    Call_System_Collections_Generic_Dictionary_2_String_Single_Remove_TKey(self->pitchVariationByName, name);
    self->RemoveClipFromGroupOn(name);
}

// Removes the tail of the longer of two lists so that both have the shorter's length.
void CutToShorter(TextList* a, TextList* b)
{
    // Entries of the two lists belong together by index, so trimming from the end leaves the
    // remaining pairs intact. At most one of the loops does any work: with 5 and 3 entries the
    // first removes indexes 4 and 3, and the second finds equal lengths.
    while (Call_System_Collections_Generic_List_1_String_get_Count(a) >
           Call_System_Collections_Generic_List_1_String_get_Count(b))
        Call_System_Collections_Generic_List_1_String_RemoveAt_Int32(
            a, Call_System_Collections_Generic_List_1_String_get_Count(a) - 1);
    while (Call_System_Collections_Generic_List_1_String_get_Count(b) >
           Call_System_Collections_Generic_List_1_String_get_Count(a))
        Call_System_Collections_Generic_List_1_String_RemoveAt_Int32(
            b, Call_System_Collections_Generic_List_1_String_get_Count(b) - 1);
}

} // namespace soundpools_bodies

using namespace soundpools_bodies;

// Rebuilds the registry, forgets the old pools and then prepools every registered clip. The
// registry has to come first, because the prepool counts and the settings that CreatePooledObject
// copies into a new pool are read from it.
void Game_SoundManager_InitializeSfxPools(Manager* self, const ZentuMethod*)
{
    self->BuildClipRegistry();
    ForEachEntry<Clip*, Game::ClipPool*>(self->poolsByClip,
                                         [](Clip*, Game::ClipPool* pool)
                                         {
                                             if (pool != nullptr)
                                                 Call_System_Collections_Generic_List_1_VornaEngine_GameObject_Clear(
                                                     pool->objects);
                                         });
    Call_System_Collections_Generic_Dictionary_2_VornaEngine_AudioClip_Game_ClipPool_Clear(self->poolsByClip);
    Call_System_Collections_Generic_List_1_VornaEngine_GameObject_Clear(self->externalSfxObjects);
    Call_System_Collections_Generic_Dictionary_2_Int32_String_Clear(self->playingGroupByObjectId);
    // The registry is read into a list first: making objects does not touch it, but the walk stays simple.
    ClipList* registered = New_System_Collections_Generic_List_1_VornaEngine_AudioClip();
    // Runs parallel to the clip list: the count at index i belongs to the clip at index i, since
    // both are appended in the same step of the walk.
    IntList* counts = New_System_Collections_Generic_List_1_Int32();
    ForEachEntry<ManagedString*, Clip*>(
        self->clipsByName,
        [&](ManagedString* name, Clip* clip)
        {
            Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_Add_T(registered, clip);
            Call_System_Collections_Generic_List_1_Int32_Add_T(
                counts,
                Call_System_Collections_Generic_Dictionary_2_String_Int32_get_Item_TKey(self->prepoolByName, name));
        });
    // PrepoolClip reaches CreatePooledObject, which adds the clip's pool to poolsByClip when its
    // first object is made. A clip with a count of 0 gets no pool here; its pool appears at the
    // first GetPooledObject.
    for (int32_t i = 0; i < Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_get_Count(registered); ++i)
        self->PrepoolClip(Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_get_Item_Int32(registered, i),
                          Call_System_Collections_Generic_List_1_Int32_get_Item_Int32(counts, i));
}

// Works in three passes whose order matters: clips, then group assignments, then group caps. The
// assignments check their clip names against the registry filled by the first pass, and the caps
// can be set just on groups that the second pass has made. ClipNameIsValid and GetClip look at
// TheManager(), not at self, so the second pass relies on the two being the same manager.
void Game_SoundManager_BuildClipRegistry(Manager* self, const ZentuMethod*)
{
    Call_System_Collections_Generic_Dictionary_2_String_VornaEngine_AudioClip_Clear(self->clipsByName);
    Call_System_Collections_Generic_Dictionary_2_String_Int32_Clear(self->prepoolByName);
    Call_System_Collections_Generic_Dictionary_2_String_Single_Clear(self->baseVolumeByName);
    Call_System_Collections_Generic_Dictionary_2_String_Single_Clear(self->volumeVariationByName);
    Call_System_Collections_Generic_Dictionary_2_String_Single_Clear(self->pitchVariationByName);
    // The five stored lists are parallel, and the clip list sets the length. The other four need
    // at least as many entries, because reading past the end of a list throws.
    const int32_t clips = Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_get_Count(self->storedClips);
    for (int32_t i = 0; i < clips; ++i)
    {
        Clip* clip = Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_get_Item_Int32(self->storedClips, i);
        // An unset or destroyed clip is passed over, but i still advances, so the settings of
        // later clips stay matched to them.
        if (!Alive(clip))
            continue;
        Register(self, NameOf(clip), clip,
                 Call_System_Collections_Generic_List_1_Int32_get_Item_Int32(self->storedPrepool, i),
                 Call_System_Collections_Generic_List_1_Single_get_Item_Int32(self->storedBaseVolume, i),
                 Call_System_Collections_Generic_List_1_Single_get_Item_Int32(self->storedVolumeVariation, i),
                 Call_System_Collections_Generic_List_1_Single_get_Item_Int32(self->storedPitchVariation, i));
    }
    // The loop below takes its length from one list and indexes both with it, so their lengths
    // have to agree first.
    CutToShorter(self->storedGroupClipNames, self->storedClipGroupNames);
    Call_System_Collections_Generic_Dictionary_2_String_String_Clear(self->groupNameByClip);
    Call_System_Collections_Generic_Dictionary_2_String_Game_SfxGroup_Clear(self->groupsByName);
    const int32_t assignments = Call_System_Collections_Generic_List_1_String_get_Count(self->storedGroupClipNames);
    for (int32_t i = 0; i < assignments; ++i)
    {
        ManagedString* clipName =
            Call_System_Collections_Generic_List_1_String_get_Item_Int32(self->storedGroupClipNames, i);
        ManagedString* groupName =
            Call_System_Collections_Generic_List_1_String_get_Item_Int32(self->storedClipGroupNames, i);
        // An assignment whose clip is not registered or no longer alive is dropped. It does not
        // create its group either, so a group named just by such assignments is not made.
        if (!Game::SoundManager::ClipNameIsValid(clipName))
            continue;
        // Add throws on a repeated key, so a valid clip name may be listed once: a clip belongs to
        // at most one group.
        Call_System_Collections_Generic_Dictionary_2_String_String_Add_TKey_TValue(self->groupNameByClip, clipName,
                                                                                   groupName);
        Game::SfxGroup* group = nullptr;
        Call_System_Collections_Generic_Dictionary_2_String_Game_SfxGroup_TryGetValue_TKey_TValueRef(self->groupsByName,
                                                                                                     groupName, &group);
        // The first assignment that names a group creates it, and later ones append. For the pairs
        // (a, G) and (b, G), the first makes G with clip a and cap 0, and the second adds b to the
        // same group.
        if (group != nullptr)
            Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_Add_T(group->clips,
                                                                               Game::SoundManager::GetClip(clipName));
        else
            Call_System_Collections_Generic_Dictionary_2_String_Game_SfxGroup_set_Item_TKey_TValue(
                self->groupsByName, groupName, NewGroup(groupName, 0, Game::SoundManager::GetClip(clipName)));
    }
    // Groups made above start with cap 0; the configured cap is copied over by name. A stored
    // group G with cap 4 sets the registered G to 4, while a stored group without a registered
    // counterpart is passed over, not created.
    const int32_t stored = Call_System_Collections_Generic_List_1_Game_SfxGroup_get_Count(self->storedGroups);
    for (int32_t i = 0; i < stored; ++i)
    {
        Game::SfxGroup* storedGroup =
            Call_System_Collections_Generic_List_1_Game_SfxGroup_get_Item_Int32(self->storedGroups, i);
        Game::SfxGroup* registered = nullptr;
        if (storedGroup != nullptr && storedGroup->name != nullptr &&
            Call_System_Collections_Generic_Dictionary_2_String_Game_SfxGroup_TryGetValue_TKey_TValueRef(
                self->groupsByName, storedGroup->name, &registered) &&
            registered != nullptr)
            registered->cap = storedGroup->cap;
    }
    // The caps now live in groupsByName. A further build finds caps only for groups that have been
    // put into this list since.
    Call_System_Collections_Generic_List_1_Game_SfxGroup_Clear(self->storedGroups);
}

// Makes one object with an audio source for the clip and files it in the clip's pool, creating the
// pool if this is the first. It does not move the cursor of an existing pool, so the new object is
// simply the last in the round.
Thing* Game_SoundManager_CreatePooledObject_VornaEngine_AudioClip(Manager* self, Clip* clip_, const ZentuMethod*)
{
    ManagedString* clipName = NameOf(zentu::gen::NotNull(clip_));
    ManagedString* name = Concat({Text(kPooledPrefix), clipName, Text(kPooledSuffix)});
    // The object is constructed with its audio source in place, which the SourceOf calls below
    // depend on.
    ManagedArray* types =
        zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Type), 1);
    SlotAt<System::Type*>(types, 0) = TypeObjectOf(zentu::gen::kType_VornaEngine_AudioSource);
    Thing* made = New_VornaEngine_GameObject_String_System_TypeArray(name, types);
    made->transform()->set_parent(self->transform());
    // The instance id exists only once the object does, so the object is created under the plain
    // name and then renamed with the id, which tells the objects of one clip apart.
    const std::string id = std::to_string(made->GetInstanceID());
    made->set_name(Concat({name, Text(kPooledIdOpen), Text(id), Text(kPooledIdClose)}));
    // Keeps the source from starting by itself when the object becomes active; playback has to be
    // asked for.
    SourceOf(made)->set_playOnAwake(false);
    VornaEngine::Object::DontDestroyOnLoad(made);

    // The objects and idleUntil lists grow together, so an index means the same object in both.
    // RemovePooledObjectAt relies on this when it removes one index from each.
    if (Game::ClipPool* pool = PoolOf(self, clip_))
    {
        Call_System_Collections_Generic_List_1_VornaEngine_GameObject_Add_T(pool->objects, made);
        Call_System_Collections_Generic_List_1_Single_Add_T(pool->idleUntil, 0.0f);
    }
    else
    {
        // These values hold for a clip whose name is not registered, and they match what
        // RegisterClips stores for a new clip: prepool 0, base volume 1, no variation.
        int32_t prepool = 0;
        float baseVolume = 1.0f, volumeVariation = 0.0f, pitchVariation = 0.0f;
        // Settings are looked up by name and copied into the pool. Later changes to the tables do
        // not reach the pool by themselves, which is why SetClipSettings writes to both.
        if (Call_System_Collections_Generic_Dictionary_2_String_VornaEngine_AudioClip_ContainsKey_TKey(
                self->clipsByName, clipName))
        {
            prepool =
                Call_System_Collections_Generic_Dictionary_2_String_Int32_get_Item_TKey(self->prepoolByName, clipName);
            baseVolume = Call_System_Collections_Generic_Dictionary_2_String_Single_get_Item_TKey(
                self->baseVolumeByName, clipName);
            volumeVariation = Call_System_Collections_Generic_Dictionary_2_String_Single_get_Item_TKey(
                self->volumeVariationByName, clipName);
            pitchVariation = Call_System_Collections_Generic_Dictionary_2_String_Single_get_Item_TKey(
                self->pitchVariationByName, clipName);
        }
        FloatList* idleUntil = New_System_Collections_Generic_List_1_Single();
        Call_System_Collections_Generic_List_1_Single_Add_T(idleUntil, 0.0f);
        ThingList* objects = New_System_Collections_Generic_List_1_VornaEngine_GameObject();
        Call_System_Collections_Generic_List_1_VornaEngine_GameObject_Add_T(objects, made);
        Call_System_Collections_Generic_Dictionary_2_VornaEngine_AudioClip_Game_ClipPool_Add_TKey_TValue(
            self->poolsByClip, clip_,
            New_Game_ClipPool_Int32_Int32_System_Collections_Generic_List_1_Single_System_Collections_Generic_List_1_VornaEngine_GameObject_Single_Single_Single(
                0, prepool, idleUntil, objects, baseVolume, volumeVariation, pitchVariation));
    }
    // The clip is set after the reset, so whatever the reset changes on the source, the object
    // leaves here with this clip.
    Game::SoundManager::ResetSource(made);
    SourceOf(made)->set_clip(clip_);
    return made;
}

// An object counts as free when it is not active. The caller must activate what it receives; until
// then the object still looks free and can be handed out again once the search has come round to
// it.
Thing* Game_SoundManager_GetPooledObject_VornaEngine_AudioClip(Manager* self, Clip* clip_, const ZentuMethod*)
{
    Game::ClipPool* pool = PoolOf(self, clip_);
    const int32_t count =
        pool == nullptr ? 0 : Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Count(pool->objects);
    // Covers both a clip without a pool and a pool whose objects have all been removed. It also
    // keeps the modulo below from dividing by zero.
    if (count == 0)
        return self->CreatePooledObject(clip_);
    // The search starts just past the object handed out last. With three objects and the cursor at
    // 1 it tests 2, then 0, and on reaching 1 again it creates a fourth object.
    int32_t k = pool->cursor;
    for (;;)
    {
        // The loop ends because k comes back to the cursor, which requires the cursor to lie
        // between 0 and count - 1. RemovePooledObjectAt keeps it in that range when the pool
        // shrinks.
        k = (k + 1) % count;
        // Back at the cursor: every other object is busy (the one at the cursor is not tested).
        if (k == pool->cursor)
            return self->CreatePooledObject(clip_);
        Thing* candidate =
            Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Item_Int32(pool->objects, k);
        if (!candidate->activeSelf())
            break;
    }
    // The cursor rests on the object being handed out, so the next call tries the others before
    // coming back to it.
    pool->cursor = k;
    Thing* chosen = Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Item_Int32(pool->objects, k);
    Game::SoundManager::ResetSource(chosen);
    return chosen;
}

// Adds count_ objects to whatever the pool already holds; it does not fill the pool up to that
// number. Zero or a negative count does nothing.
void Game_SoundManager_PrepoolClip_VornaEngine_AudioClip_Int32(Manager* self, Clip* clip_, int32_t count_,
                                                               const ZentuMethod*)
{
    for (int32_t i = 0; i < count_; ++i)
        self->CreatePooledObject(clip_);
}

// A null or unknown name gives null without a message, so callers decide whether that is an error.
Game::SfxGroup* Game_SoundManager_GetGroup_String(Manager* self, ManagedString* groupName_, const ZentuMethod*)
{
    Game::SfxGroup* group = nullptr;
    if (groupName_ != nullptr)
        Call_System_Collections_Generic_Dictionary_2_String_Game_SfxGroup_TryGetValue_TKey_TValueRef(
            self->groupsByName, groupName_, &group);
    return group;
}

// Goes from clip name to group name to group. The result is null when the clip has no group, and
// also when the recorded group name is not in groupsByName.
Game::SfxGroup* Game_SoundManager_GetGroupOfClip_String(Manager* self, ManagedString* clipName_, const ZentuMethod*)
{
    if (!HasGroup(self, clipName_))
        return nullptr;
    return self->GetGroup(self->GetGroupNameOfClip(clipName_));
}

// Throws when the clip has no group, as indexing a dictionary by a missing key does. Check with
// HasGroup first, as the callers here do.
ManagedString* Game_SoundManager_GetGroupNameOfClip_String(Manager* self, ManagedString* clipName_, const ZentuMethod*)
{
    return Call_System_Collections_Generic_Dictionary_2_String_String_get_Item_TKey(self->groupNameByClip, clipName_);
}

void Game_SoundManager_AssignClipToGroup_String_String(Manager* self, ManagedString* clipName_,
                                                       ManagedString* groupName_, const ZentuMethod*)
{
    // A clip that is already in a group takes the way through MoveClipToGroupOn, which removes the
    // old membership and calls this method again. The second call finds no group and continues
    // below, so the detour happens once.
    if (HasGroup(self, clipName_))
    {
        Warn(Concat({Text("SoundManager: the clip \""), clipName_, Text("\" is in the group \""),
                     self->GetGroupNameOfClip(clipName_), Text("\" already; it is moved.")}));
        self->MoveClipToGroupOn(clipName_, groupName_);
        return;
    }
    // A group that does not exist yet is made with cap 0 around this clip, so assigning to a new
    // name needs no CreateGroup beforehand.
    if (Game::SfxGroup* group = self->GetGroup(groupName_))
        Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_Add_T(group->clips,
                                                                           Game::SoundManager::GetClip(clipName_));
    else
        Call_System_Collections_Generic_Dictionary_2_String_Game_SfxGroup_set_Item_TKey_TValue(
            self->groupsByName, groupName_, NewGroup(groupName_, 0, Game::SoundManager::GetClip(clipName_)));
    // Recorded as well as the group's clip list, since the lookups by clip name read this table.
    // Add finds no earlier entry, because the branch above has returned for clips that had one.
    Call_System_Collections_Generic_Dictionary_2_String_String_Add_TKey_TValue(self->groupNameByClip, clipName_,
                                                                               groupName_);
}

void Game_SoundManager_MoveClipToGroupOn_String_String(Manager* self, ManagedString* clipName_,
                                                       ManagedString* groupName_, const ZentuMethod*)
{
    // The old membership must go first. Otherwise AssignClipToGroup would still find the clip in a
    // group and call back here, and the two would call each other without end.
    if (HasGroup(self, clipName_))
        self->RemoveClipFromGroupOn(clipName_);
    self->AssignClipToGroup(clipName_, groupName_);
}

void Game_SoundManager_MoveClipToGroup_String_String(ManagedString* clipName_, ManagedString* groupName_,
                                                     const ZentuMethod*)
{
    TheManager()->MoveClipToGroupOn(clipName_, groupName_);
}

// The group has to be looked up while the clip's entry in groupNameByClip still exists, so that
// entry is removed last. The group itself stays registered, even when this was its last clip.
void Game_SoundManager_RemoveClipFromGroupOn_String(Manager* self, ManagedString* clipName_, const ZentuMethod*)
{
    if (!HasGroup(self, clipName_))
        return;
    if (Game::SfxGroup* group = self->GetGroupOfClip(clipName_))
        Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_Remove_T(group->clips,
                                                                              Game::SoundManager::GetClip(clipName_));
    Call_System_Collections_Generic_Dictionary_2_String_String_Remove_TKey(self->groupNameByClip, clipName_);
}

void Game_SoundManager_RemoveClipFromGroup_String(ManagedString* clipName_, const ZentuMethod*)
{
    TheManager()->RemoveClipFromGroupOn(clipName_);
}

void Game_SoundManager_RemovePooledObjectAt_Game_ClipPool_Int32(Game::ClipPool* pool_, int32_t index_,
                                                                const ZentuMethod*)
{
    Game::ClipPool* pool = zentu::gen::NotNull(pool_);
    // The object is fetched before the lists shrink, since afterwards this index would give the
    // next object or none.
    Thing* gone = Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Item_Int32(pool->objects, index_);
    Call_System_Collections_Generic_List_1_VornaEngine_GameObject_RemoveAt_Int32(pool->objects, index_);
    Call_System_Collections_Generic_List_1_Single_RemoveAt_Int32(pool->idleUntil, index_);
    // Keeps the cursor inside the shorter list. With four objects and the cursor at 3, removing
    // index 3 leaves indexes 0 to 2, and GetPooledObject would never come back to 3. Removing
    // index 3 with the cursor at 1 changes nothing, as the objects up to 1 keep their places.
    if (pool->cursor >= index_)
        pool->cursor = 0;
    Call_VornaEngine_Object_Destroy_VornaEngine_Object(gone);
}

Clip* Game_SoundManager_LoadClip_String_String(ManagedString* clipName_, ManagedString* folder_, const ZentuMethod*)
{
    Manager* self = TheManager();
    // A folder is a preference, not a demand: if it yields no live clip, the search goes on with
    // the registry and then the default folder.
    if (!IsNullOrEmpty(folder_))
    {
        ManagedString* folder = folder_;
        // One trailing slash is dropped because the joiner is added below, so "music/" and "music"
        // lead to the same path. The test for an empty folder above is what makes reading the last
        // character valid.
        if (folder->chars[folder->length - 1] == u'/')
            folder = Head(folder, folder->length - 1);
        Clip* loaded = LoadFromResources(Concat({folder, Text(kPathJoiner), clipName_}));
        if (Alive(loaded))
            return loaded;
    }
    // The null test has to precede ContainsKey, which throws on a null key.
    if (clipName_ != nullptr &&
        Call_System_Collections_Generic_Dictionary_2_String_VornaEngine_AudioClip_ContainsKey_TKey(self->clipsByName,
                                                                                                   clipName_))
    {
        Clip* registered = RegisteredClip(self, clipName_);
        // A registered clip that has been destroyed does not end the search; the default folder is
        // tried for the same name.
        if (Alive(registered))
            return registered;
    }
    // The last resort is returned as it comes, so callers have to expect null for a name that is
    // found nowhere.
    return LoadFromResources(Concat({self->resourcesFolder, Text(kPathJoiner), clipName_}));
}

// A name need not be registered to give a result, since LoadClip goes on to the resources. Use
// ClipNameIsValid to ask whether a clip is registered.
Clip* Game_SoundManager_GetClip_String(ManagedString* clipName_, const ZentuMethod*)
{
    return Game::SoundManager::LoadClip(clipName_, Text(""));
}

Game::SfxGroup* Game_SoundManager_CreateGroup_String_Int32(ManagedString* groupName_, int32_t cap_, const ZentuMethod*)
{
    Manager* self = TheManager();
    // A name in use gives a warning and null, not the existing group; call GetGroup to obtain that
    // one.
    if (Call_System_Collections_Generic_Dictionary_2_String_Game_SfxGroup_ContainsKey_TKey(
            self->groupsByName, zentu::gen::NotNull(groupName_)))
    {
        Warn(Quoted("SoundManager: a group named \"", groupName_, "\" exists already."));
        return nullptr;
    }
    Game::SfxGroup* group = NewGroup(groupName_, cap_, nullptr);
    Call_System_Collections_Generic_Dictionary_2_String_Game_SfxGroup_Add_TKey_TValue(self->groupsByName, groupName_,
                                                                                      group);
    return group;
}

Game::SfxGroup* Game_SoundManager_CreateGroup_String(ManagedString* groupName_, const ZentuMethod*)
{
    return Call_Game_SoundManager_CreateGroup_String_Int32(groupName_, 0);
}

// Registers the group if its name is free, then the clip, then links the two by name. With a null
// group the clip is just registered.
void Game_SoundManager_AddClipToGroup_VornaEngine_AudioClip_Game_SfxGroup(Clip* clip_, Game::SfxGroup* group_,
                                                                          const ZentuMethod*)
{
    if (!Alive(clip_))
        return;
    Manager* self = TheManager();
    if (group_ != nullptr)
    {
        Game::SfxGroup* registered = nullptr;
        if (Call_System_Collections_Generic_Dictionary_2_String_Game_SfxGroup_TryGetValue_TKey_TValueRef(
                self->groupsByName, zentu::gen::NotNull(group_->name), &registered))
        {
            // The assignment at the end goes by name, so in this case the clip joins the group
            // that already holds the name, and group_ itself does not receive it.
            if (registered != group_)
                Warn(Quoted("SoundManager: the group name \"", group_->name,
                            "\" is taken by another group; the registered group stays."));
        }
        else
            Call_System_Collections_Generic_Dictionary_2_String_Game_SfxGroup_Add_TKey_TValue(self->groupsByName,
                                                                                              group_->name, group_);
    }
    // Must precede the assignment, because AssignClipToGroup fetches the clip by name and should
    // find it in the registry. If another clip already holds the name, that one stays registered
    // and is the one put into the group.
    Game::SoundManager::RegisterClips(OneClip(clip_));
    if (group_ != nullptr)
        self->AssignClipToGroup(NameOf(clip_), group_->name);
}

// Null stands for both an unknown group, reported through Fail, and an empty one, which just gets
// a warning, so callers must test the result before they walk it.
ManagedArray* Game_SoundManager_GetClipsOfGroup_String(ManagedString* groupName_, const ZentuMethod*)
{
    Manager* self = TheManager();
    Game::SfxGroup* group = nullptr;
    if (groupName_ == nullptr ||
        !Call_System_Collections_Generic_Dictionary_2_String_Game_SfxGroup_TryGetValue_TKey_TValueRef(
            self->groupsByName, groupName_, &group))
    {
        Fail(Quoted("SoundManager: there is no group named \"", groupName_, "\"."));
        return nullptr;
    }
    const int32_t count =
        group == nullptr ? 0 : Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_get_Count(group->clips);
    if (count == 0)
    {
        Warn(Concat({Text("SoundManager: the group has no clips: "), groupName_}));
        return nullptr;
    }
    // The clips are copied into a new array, so changing that array leaves the group's own list as
    // it was.
    ManagedArray* clips = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_AudioClip), count);
    for (int32_t i = 0; i < count; ++i)
        SlotAt<Clip*>(clips, i) =
            Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_get_Item_Int32(group->clips, i);
    return clips;
}

void Game_SoundManager_RemoveClips_VornaEngine_AudioClipArray(ManagedArray* clips_, const ZentuMethod*)
{
    Manager* self = TheManager();
    for (int32_t i = 0; i < LengthOrZero(zentu::gen::NotNull(clips_)); ++i)
    {
        Clip* clip = SlotAt<Clip*>(clips_, i);
        // Dead or null entries are passed over, because the name needed for the removal is read
        // from the clip itself.
        if (Alive(clip))
            RemoveFromRegistry(self, NameOf(clip));
    }
}

// Works by name alone, so it can also remove the entry of a clip that has since been destroyed,
// which the overload taking clips passes over. Empty and unknown names are ignored.
void Game_SoundManager_RemoveClips_StringArray(ManagedArray* clipNames_, const ZentuMethod*)
{
    Manager* self = TheManager();
    for (int32_t i = 0; i < LengthOrZero(zentu::gen::NotNull(clipNames_)); ++i)
        RemoveFromRegistry(self, SlotAt<ManagedString*>(clipNames_, i));
}

// Resolves the name to its registered clip and leaves the writing to the overload that takes a
// clip. An unknown name changes nothing and gives no message.
void Game_SoundManager_SetClipSettings_String_Int32_Single_Single_Single(ManagedString* clipName_, int32_t prepool_,
                                                                         float baseVolume_, float volumeVariation_,
                                                                         float pitchVariation_, const ZentuMethod*)
{
    if (IsNullOrEmpty(clipName_))
        return;
    Clip* clip = RegisteredClip(TheManager(), clipName_);
    if (clip == nullptr)
        return;
    Call_Game_SoundManager_SetClipSettings_VornaEngine_AudioClip_Int32_Single_Single_Single(
        clip, prepool_, baseVolume_, volumeVariation_, pitchVariation_);
}

// ---- Lookups and run-time registration

Clip* Game_SoundManager_GetRandomClipOfGroup_String(ManagedString* groupName_, const ZentuMethod*)
{
    // As in GetClipsOfGroup, an unknown group is reported through Fail and an empty one through a
    // warning, and both return null.
    Game::SfxGroup* group = TheManager()->GetGroup(groupName_);
    if (group == nullptr)
    {
        Fail(Quoted("SoundManager: there is no group named \"", groupName_, "\"."));
        return nullptr;
    }
    const int32_t count = Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_get_Count(group->clips);
    if (count == 0)
    {
        Warn(Concat({Text("SoundManager: the group has no clips: "), groupName_}));
        return nullptr;
    }
    // The bound passed is the count itself, which relies on the range leaving out its upper end:
    // three clips give index 0, 1 or 2. An empty group has returned above, so there is at least
    // one index to draw.
    return Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_get_Item_Int32(
        group->clips, Call_VornaEngine_Random_Range_Int32_Int32(0, count));
}

// Valid means registered and still alive. A clip that LoadClip could find only in the resources is
// not valid here, so BuildClipRegistry drops a group assignment that names one.
bool Game_SoundManager_ClipNameIsValid_String(ManagedString* name_, const ZentuMethod*)
{
    if (IsNullOrEmpty(name_))
        return false;
    Manager* self = TheManager();
    if (!Call_System_Collections_Generic_Dictionary_2_String_VornaEngine_AudioClip_ContainsKey_TKey(self->clipsByName,
                                                                                                    name_))
        return false;
    return Alive(RegisteredClip(self, name_));
}

// A group without clips counts as valid; the test is whether the name is registered.
bool Game_SoundManager_GroupNameIsValid_String(ManagedString* name_, const ZentuMethod*)
{
    if (IsNullOrEmpty(name_))
        return false;
    return TheManager()->GetGroup(name_) != nullptr;
}

// Empties the run-time tables and also the stored pairs of clip and group names, so a later
// BuildClipRegistry makes no groups from them. The stored clips stay, and such a build registers
// them again. Existing pools are left alone.
void Game_SoundManager_ClearClipRegistry(const ZentuMethod*)
{
    Manager* self = TheManager();
    Call_System_Collections_Generic_Dictionary_2_String_VornaEngine_AudioClip_Clear(self->clipsByName);
    Call_System_Collections_Generic_Dictionary_2_String_Int32_Clear(self->prepoolByName);
    Call_System_Collections_Generic_Dictionary_2_String_Single_Clear(self->baseVolumeByName);
    Call_System_Collections_Generic_Dictionary_2_String_Single_Clear(self->volumeVariationByName);
    Call_System_Collections_Generic_Dictionary_2_String_Single_Clear(self->pitchVariationByName);
    Call_System_Collections_Generic_Dictionary_2_String_String_Clear(self->groupNameByClip);
    Call_System_Collections_Generic_List_1_String_Clear(self->storedGroupClipNames);
    Call_System_Collections_Generic_List_1_String_Clear(self->storedClipGroupNames);
    // Stored groups lose their clips but stay in the list with their names and caps.
    const int32_t stored = Call_System_Collections_Generic_List_1_Game_SfxGroup_get_Count(self->storedGroups);
    for (int32_t i = 0; i < stored; ++i)
        if (Game::SfxGroup* group =
                Call_System_Collections_Generic_List_1_Game_SfxGroup_get_Item_Int32(self->storedGroups, i))
            Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_Clear(group->clips);
}

// The first registration of a name wins; later clips of that name are skipped without a message.
void Game_SoundManager_RegisterClips_VornaEngine_AudioClipArray(ManagedArray* clips_, const ZentuMethod*)
{
    Manager* self = TheManager();
    for (int32_t i = 0; i < LengthOrZero(zentu::gen::NotNull(clips_)); ++i)
    {
        Clip* clip = SlotAt<Clip*>(clips_, i);
        if (!Alive(clip))
            continue;
        ManagedString* name = NameOf(clip);
        // This test is what lets the same clip be passed in repeatedly, as AddClipToGroup and
        // RegisterClipInGroup may do; without it, the Add calls in Register would throw on the
        // second time.
        if (Call_System_Collections_Generic_Dictionary_2_String_VornaEngine_AudioClip_ContainsKey_TKey(
                self->clipsByName, name))
            continue;
        // Run-time clips start with nothing prepooled, full base volume and no variation.
        // SetClipSettings can change this afterwards.
        Register(self, name, clip, 0, 1.0f, 0.0f, 0.0f);
    }
}

void Game_SoundManager_RegisterClipInGroup_VornaEngine_AudioClip_String(Clip* clip_, ManagedString* groupName_,
                                                                        const ZentuMethod*)
{
    if (!Alive(clip_))
        return;
    Manager* self = TheManager();
    // Just warns. The group is made by AssignClipToGroup at the end, which creates a group for a
    // name it does not know.
    if (self->GetGroup(groupName_) == nullptr)
        Warn(Quoted("SoundManager: there was no group named \"", groupName_, "\"; it is made."));
    // The clip is registered before it is assigned, so that the lookup by name inside
    // AssignClipToGroup finds it. A clip that is in another group already is moved.
    Game::SoundManager::RegisterClips(OneClip(clip_));
    self->AssignClipToGroup(NameOf(clip_), groupName_);
}

void Game_SoundManager_SetClipSettings_VornaEngine_AudioClip_Int32_Single_Single_Single(
    Clip* clip_, int32_t prepoolCount_, float baseVolume_, float volumeVariation_, float pitchVariation_,
    const ZentuMethod*)
{
    if (!Alive(clip_))
        return;
    Manager* self = TheManager();
    ManagedString* name = NameOf(clip_);
    Clip* registered = RegisteredClip(self, name);
    // Settings are stored by name, so a different clip that happens to share the name must not
    // overwrite those of the registered one. The call then changes nothing.
    if (registered == nullptr ||
        !Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(registered, clip_))
        return;
    // Read before the table is overwritten, since the growth at the end depends on the difference
    // between the old and the new count.
    const int32_t old =
        Call_System_Collections_Generic_Dictionary_2_String_Int32_get_Item_TKey(self->prepoolByName, name);
    Call_System_Collections_Generic_Dictionary_2_String_Int32_set_Item_TKey_TValue(self->prepoolByName, name,
                                                                                   prepoolCount_);
    Call_System_Collections_Generic_Dictionary_2_String_Single_set_Item_TKey_TValue(self->baseVolumeByName, name,
                                                                                    baseVolume_);
    Call_System_Collections_Generic_Dictionary_2_String_Single_set_Item_TKey_TValue(self->volumeVariationByName, name,
                                                                                    volumeVariation_);
    Call_System_Collections_Generic_Dictionary_2_String_Single_set_Item_TKey_TValue(self->pitchVariationByName, name,
                                                                                    pitchVariation_);
    // An existing pool holds its own copies of the settings and has to be updated too. Without a
    // pool nothing is needed here, because CreatePooledObject reads the tables just written when
    // it makes one.
    if (Game::ClipPool* pool = PoolOf(self, clip_))
    {
        pool->prepoolCount = prepoolCount_;
        pool->baseVolume = baseVolume_;
        pool->volumeVariation = volumeVariation_;
        pool->pitchVariation = pitchVariation_;
    }
    // Adds the difference between the two configured counts, whatever the pool's real size. Going
    // from 2 to 5 creates three objects, even if the pool has grown in use; going from 5 to 2
    // creates none and removes none.
    for (int32_t i = old; i < prepoolCount_; ++i)
        self->CreatePooledObject(clip_);
}
