// Game.SoundPocket: a scene's clips handed to the sound manager at wake-up, additively or replacing what
// is registered; the pocket then removes itself (or its object, when it is alone there).
#include "scripts/game/sound/SoundSupport.h"

using namespace game;
using namespace game::sound;
using zentu::vm::ZentuMethod;

// The pocket keeps its data in parallel lists: prepool, baseVolume, volumeVariation and
// pitchVariation follow the index of clips, while groupedClipNames and groupOfClip form a separate
// pair joined by clip name. Awake drives everything: Load turns the name pair into a dictionary,
// compares the pocket's name with the manager's list of loaded pockets, and registers the clips
// one by one. RemoveSelf then runs even when Load returned early, so a pocket whose name is
// already loaded disappears too.
void Game_SoundPocket_ctor(Game::SoundPocket* self, const ZentuMethod*)
{
    self->pocketName = Text(kStartPocketName);
    self->loadMode = 0;
    self->clips = New_System_Collections_Generic_List_1_VornaEngine_AudioClip();
    self->groupNames = New_System_Collections_Generic_List_1_String();
    self->groupedClipNames = New_System_Collections_Generic_List_1_String();
    self->groupOfClip = New_System_Collections_Generic_List_1_String();
    self->prepool = New_System_Collections_Generic_List_1_Int32();
    self->baseVolume = New_System_Collections_Generic_List_1_Single();
    self->volumeVariation = New_System_Collections_Generic_List_1_Single();
    self->pitchVariation = New_System_Collections_Generic_List_1_Single();
    self->groupByClipName = New_System_Collections_Generic_Dictionary_2_String_String();
    self->reservedFlags = New_System_Collections_Generic_List_1_Boolean();
    self->reservedValue2 = 1.0f;
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_SoundPocket_Awake(Game::SoundPocket* self, const ZentuMethod*)
{
    self->Load();
    self->RemoveSelf();
}

// A name listed twice raises ArgumentException (the scene data's fault).
void Game_SoundPocket_BuildGroupMap(Game::SoundPocket* self, const ZentuMethod*)
{
    // Emptied first because Add raises on a key that is already present, so a second Load would
    // otherwise fail on its own earlier entries.
    Call_System_Collections_Generic_Dictionary_2_String_String_Clear(self->groupByClipName);
    const int32_t count = Call_System_Collections_Generic_List_1_String_get_Count(self->groupedClipNames);
    // groupedClipNames sets the length, so groupOfClip needs at least as many items.
    for (int32_t i = 0; i < count; ++i)
        Call_System_Collections_Generic_Dictionary_2_String_String_Add_TKey_TValue(
            self->groupByClipName,
            Call_System_Collections_Generic_List_1_String_get_Item_Int32(self->groupedClipNames, i),
            Call_System_Collections_Generic_List_1_String_get_Item_Int32(self->groupOfClip, i));
}

void Game_SoundPocket_Load(Game::SoundPocket* self, const ZentuMethod*)
{
    self->BuildGroupMap();
    TextList* loaded = zentu::gen::NotNull(TheManager())->loadedPocketNames;
    // Mode 1 replaces; other values add. Replacing is skipped only when this pocket is the sole
    // one loaded: with "A" and "B" loaded, pocket "A" in mode 1 still clears both and registers
    // its own clips again, leaving just "A".
    if (self->loadMode == 1)
    {
        if (Call_System_Collections_Generic_List_1_String_get_Count(loaded) == 1 &&
            SameText(Call_System_Collections_Generic_List_1_String_get_Item_Int32(loaded, 0), self->pocketName))
            return;
        Game::SoundManager::ClearClipRegistry();
        // This is the manager's own list, emptied in place so that the name added at the end
        // becomes its only entry.
        Call_System_Collections_Generic_List_1_String_Clear(loaded);
    }
    else if (Call_System_Collections_Generic_List_1_String_Contains_T(loaded, self->pocketName))
        return;

    const int32_t count = Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_get_Count(self->clips);
    for (int32_t i = 0; i < count; ++i)
    {
        Clip* clip = Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_get_Item_Int32(self->clips, i);
        // A null clip in the list raises here, before its name is read.
        ManagedString* name = NameOf(zentu::gen::NotNull(clip));
        ManagedString* group = nullptr;
        if (Call_System_Collections_Generic_Dictionary_2_String_String_TryGetValue_TKey_TValueRef(self->groupByClipName,
                                                                                                  name, &group))
            Game::SoundManager::RegisterClipInGroup(clip, group);
        else
        {
            // RegisterClips takes an array, so an ungrouped clip is wrapped in one of length 1.
            ManagedArray* one = zentu::vm::ZentuArrayNewFromElementClass(
                zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_AudioClip), 1);
            SlotAt<Clip*>(one, 0) = clip;
            Game::SoundManager::RegisterClips(one);
        }
        // All four settings are read at the clip's own index, so each list must be at least as
        // long as clips.
        Call_Game_SoundManager_SetClipSettings_VornaEngine_AudioClip_Int32_Single_Single_Single(
            clip, Call_System_Collections_Generic_List_1_Int32_get_Item_Int32(self->prepool, i),
            Call_System_Collections_Generic_List_1_Single_get_Item_Int32(self->baseVolume, i),
            Call_System_Collections_Generic_List_1_Single_get_Item_Int32(self->volumeVariation, i),
            Call_System_Collections_Generic_List_1_Single_get_Item_Int32(self->pitchVariation, i));
    }
    // Recorded last, so a load that raised midway does not count as loaded.
    Call_System_Collections_Generic_List_1_String_Add_T(loaded, self->pocketName);
}

void Game_SoundPocket_RemoveSelf(Game::SoundPocket* self, const ZentuMethod*)
{
    Thing* holder = GameObjectOf(self);
    const int32_t components =
        LengthOrZero(holder->GetComponents(TypeObjectOf(zentu::gen::kType_VornaEngine_Component)));
    const int32_t transforms =
        LengthOrZero(holder->GetComponents(TypeObjectOf(zentu::gen::kType_VornaEngine_Transform)));
    // The component count includes the pocket itself and the transform. One transform plus the
    // pocket gives 2 == 1 + 1, and the whole object goes; an audio source beside them gives 3, and
    // only the pocket is destroyed.
    if (components == transforms + 1)
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(holder);
    else
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(self);
}
