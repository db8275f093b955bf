// Game.SoundPocket: a scene's clips handed to the sound manager at wake-up, additively or replacing what
// is registered; the pocket then removes itself (or its object, when it is alone there).
#include "scripts/game/sound/SoundSupport.h"

using namespace game;
using namespace game::sound;
using zentu::vm::ZentuMethod;

void Game_SoundPocket_ctor(Game_SoundPocket_t* self, const ZentuMethod*)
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

void Game_SoundPocket_Awake(Game_SoundPocket_t* self, const ZentuMethod*)
{
    Call_Game_SoundPocket_Load(self);
    Call_Game_SoundPocket_RemoveSelf(self);
}

// A name listed twice raises ArgumentException (the scene data's fault).
void Game_SoundPocket_BuildGroupMap(Game_SoundPocket_t* self, const ZentuMethod*)
{
    Call_System_Collections_Generic_Dictionary_2_String_String_Clear(self->groupByClipName);
    const int32_t count = Call_System_Collections_Generic_List_1_String_get_Count(self->groupedClipNames);
    for (int32_t i = 0; i < count; ++i)
        Call_System_Collections_Generic_Dictionary_2_String_String_Add_TKey_TValue(
            self->groupByClipName,
            Call_System_Collections_Generic_List_1_String_get_Item_Int32(self->groupedClipNames, i),
            Call_System_Collections_Generic_List_1_String_get_Item_Int32(self->groupOfClip, i));
}

void Game_SoundPocket_Load(Game_SoundPocket_t* self, const ZentuMethod*)
{
    Call_Game_SoundPocket_BuildGroupMap(self);
    TextList* loaded = zentu::gen::NotNull(TheManager())->loadedPocketNames;
    if (self->loadMode == 1)
    {
        if (Call_System_Collections_Generic_List_1_String_get_Count(loaded) == 1 &&
            SameText(Call_System_Collections_Generic_List_1_String_get_Item_Int32(loaded, 0), self->pocketName))
            return;
        Call_Game_SoundManager_ClearClipRegistry();
        Call_System_Collections_Generic_List_1_String_Clear(loaded);
    }
    else if (Call_System_Collections_Generic_List_1_String_Contains_T(loaded, self->pocketName))
        return;

    const int32_t count = Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_get_Count(self->clips);
    for (int32_t i = 0; i < count; ++i)
    {
        Clip* clip = Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_get_Item_Int32(self->clips, i);
        ManagedString* name = NameOf(zentu::gen::NotNull(clip));
        ManagedString* group = nullptr;
        if (Call_System_Collections_Generic_Dictionary_2_String_String_TryGetValue_TKey_TValueRef(self->groupByClipName,
                                                                                                  name, &group))
            Call_Game_SoundManager_RegisterClipInGroup_VornaEngine_AudioClip_String(clip, group);
        else
        {
            ManagedArray* one = zentu::vm::ZentuArrayNewFromElementClass(
                zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_AudioClip), 1);
            SlotAt<Clip*>(one, 0) = clip;
            Call_Game_SoundManager_RegisterClips_VornaEngine_AudioClipArray(one);
        }
        Call_Game_SoundManager_SetClipSettings_VornaEngine_AudioClip_Int32_Single_Single_Single(
            clip, Call_System_Collections_Generic_List_1_Int32_get_Item_Int32(self->prepool, i),
            Call_System_Collections_Generic_List_1_Single_get_Item_Int32(self->baseVolume, i),
            Call_System_Collections_Generic_List_1_Single_get_Item_Int32(self->volumeVariation, i),
            Call_System_Collections_Generic_List_1_Single_get_Item_Int32(self->pitchVariation, i));
    }
    Call_System_Collections_Generic_List_1_String_Add_T(loaded, self->pocketName);
}

void Game_SoundPocket_RemoveSelf(Game_SoundPocket_t* self, const ZentuMethod*)
{
    Thing* holder = GameObjectOf(self);
    const int32_t components = LengthOrZero(Call_VornaEngine_GameObject_GetComponents_System_Type(
        holder, TypeObjectOf(zentu::gen::kType_VornaEngine_Component)));
    const int32_t transforms = LengthOrZero(Call_VornaEngine_GameObject_GetComponents_System_Type(
        holder, TypeObjectOf(zentu::gen::kType_VornaEngine_Transform)));
    if (components == transforms + 1)
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(holder);
    else
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(self);
}
