// Game.EffectPreview: the effect preview screen's tabs, copies and toggles.
//
// Rules kept: tabs over "effects/oneshot", "effects/looping", "effects/auras"; the GUI pass draws a radio group and
// a 250 x 550 scroll view; a tab change hides every copy on the next frame; turning a copy off also clears its tick,
// so the next pass leaves it off.
#include "scripts/game/flow/FlowSupport.h"

using namespace game;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace effect_preview
{

// Game data: the three effect folders and the tab labels.
constexpr const char* kFolderA = "effects/oneshot";
constexpr const char* kFolderB = "effects/looping";
constexpr const char* kFolderC = "effects/auras";
constexpr const char* kTabLabels[] = {"One shot", "Looping", "Auras"};
constexpr float kSpawnLifetime = 10.0f;

using EntryList = System_Collections_Generic_List_1_Game_EffectPreviewEntry_t;

ManagedArray* NoOptions()
{
    return zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_LayoutOption), 0);
}

ManagedArray* Options(float width, float height)
{
    ManagedArray* options = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_LayoutOption), 2);
    ElementsOf<VornaEngine_LayoutOption_t*>(options)[0] = Call_VornaEngine_GUILayout_Width_Single(width);
    ElementsOf<VornaEngine_LayoutOption_t*>(options)[1] = Call_VornaEngine_GUILayout_Height_Single(height);
    return options;
}

ManagedArray* LoadFolder(const char* folder)
{
    return Call_VornaEngine_Resources_LoadAll_String_System_Type(
        Text(folder), TypeObjectOf(zentu::gen::kType_VornaEngine_GameObject));
}

// A copy of the prefab at the origin with no rotation; null when the copy is no game object.
VornaEngine_GameObject_t* CopyOf(VornaEngine_Object_t* prefab)
{
    const VornaEngine_Vector3_t origin{0, 0, 0};
    VornaEngine_Object_t* copy =
        Call_VornaEngine_Object_Instantiate_VornaEngine_Object_VornaEngine_Vector3_VornaEngine_Quaternion(
            prefab, origin, Call_VornaEngine_Quaternion_get_identity());
    return IsInst_VornaEngine_GameObject(reinterpret_cast<ManagedObject*>(copy));
}

void BuildEntries(Game_EffectPreview_t* self, ManagedArray* prefabs, EntryList* list)
{
    if (prefabs == nullptr)
        return;
    for (uint64_t i = 0; i < prefabs->length; ++i)
    {
        VornaEngine_Object_t* prefab = ElementsOf<VornaEngine_Object_t*>(prefabs)[i];
        Game_EffectPreviewEntry_t* entry = New_Game_EffectPreviewEntry();
        entry->name = Call_VornaEngine_Object_get_name(zentu::gen::NotNull(prefab));
        entry->instance = CopyOf(prefab);
        if (entry->instance != nullptr)
        {
            entry->particles =
                Call_VornaEngine_GameObject_GetComponentsInternal_System_Type_Boolean_Boolean_Boolean_Boolean(
                    entry->instance, TypeObjectOf(zentu::gen::kType_VornaEngine_ParticleSystem), true, true, true,
                    false);
            Call_VornaEngine_GameObject_SetActive_Boolean(entry->instance, false);
            Call_VornaEngine_Transform_set_parent_VornaEngine_Transform(
                Call_VornaEngine_GameObject_get_transform(entry->instance),
                Call_VornaEngine_Component_get_transform(self));
        }
        entry->selected = false;
        Call_System_Collections_Generic_List_1_Game_EffectPreviewEntry_Add_T(list, entry);
    }
}

void ResetEntries(EntryList* list)
{
    for (int32_t i = 0; i < Call_System_Collections_Generic_List_1_Game_EffectPreviewEntry_get_Count(list); ++i)
    {
        Game_EffectPreviewEntry_t* entry =
            Call_System_Collections_Generic_List_1_Game_EffectPreviewEntry_get_Item_Int32(list, i);
        entry->selected = false;
        entry->shown = false;
        if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(entry->instance))
            Call_VornaEngine_GameObject_SetActive_Boolean(entry->instance, false);
    }
}

void DrawEntries(Game_EffectPreview_t* self, EntryList* list)
{
    for (int32_t i = 0; i < Call_System_Collections_Generic_List_1_Game_EffectPreviewEntry_get_Count(list); ++i)
    {
        Game_EffectPreviewEntry_t* entry =
            Call_System_Collections_Generic_List_1_Game_EffectPreviewEntry_get_Item_Int32(list, i);
        const bool value = Call_VornaEngine_GUILayout_Toggle_Boolean_String_VornaEngine_LayoutOptionArray(
            entry->selected, entry->name, NoOptions());
        Call_Game_EffectPreview_ApplyToggle_System_Collections_Generic_List_1_Game_EffectPreviewEntry_Int32_Boolean(
            self, list, i, value);
    }
}

} // namespace effect_preview

using namespace effect_preview;

void Game_EffectPreviewEntry_ctor(Game_EffectPreviewEntry_t*, const ZentuMethod*) {}
void Game_EffectPreview_ctor(Game_EffectPreview_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

ManagedString* Game_EffectPreview_get_FolderA(const ZentuMethod*) { return Text(kFolderA); }
ManagedString* Game_EffectPreview_get_FolderB(const ZentuMethod*) { return Text(kFolderB); }
ManagedString* Game_EffectPreview_get_FolderC(const ZentuMethod*) { return Text(kFolderC); }

void Game_EffectPreview_Start(Game_EffectPreview_t* self, const ZentuMethod*)
{
    self->tabA = self->tabB = self->tabC = false;
    self->Mode = 0;
    self->ShownMode = 0;
    self->PrefabsA = LoadFolder(kFolderA);
    self->PrefabsB = LoadFolder(kFolderB);
    self->PrefabsC = LoadFolder(kFolderC);
    self->EntriesB = New_System_Collections_Generic_List_1_Game_EffectPreviewEntry();
    self->EntriesC = New_System_Collections_Generic_List_1_Game_EffectPreviewEntry();
    BuildEntries(self, self->PrefabsB, self->EntriesB);
    BuildEntries(self, self->PrefabsC, self->EntriesC);
}

void Game_EffectPreview_SelectTab_Int32(Game_EffectPreview_t* self, int32_t mode_, const ZentuMethod*)
{
    self->tabA = mode_ == 1;
    self->tabB = mode_ == 2;
    self->tabC = mode_ == 3;
    self->Mode = mode_;
}

void Game_EffectPreview_OnGUI(Game_EffectPreview_t* self, const ZentuMethod*)
{
    Call_VornaEngine_GUILayout_BeginHorizontal_VornaEngine_LayoutOptionArray(NoOptions());
    const bool tabs[] = {self->tabA, self->tabB, self->tabC};
    for (int32_t t = 0; t < 3; ++t)
        if (Call_VornaEngine_GUILayout_Toggle_Boolean_String_VornaEngine_LayoutOptionArray(tabs[t], Text(kTabLabels[t]),
                                                                                           NoOptions()) &&
            !tabs[t])
            Call_Game_EffectPreview_SelectTab_Int32(self, t + 1);
    Call_VornaEngine_GUILayout_EndHorizontal();
    Call_VornaEngine_GUILayout_Space_Single(20.0f);
    self->scrollPosition = Call_VornaEngine_GUILayout_BeginScrollView_VornaEngine_Vector2_VornaEngine_LayoutOptionArray(
        self->scrollPosition, Options(250.0f, 550.0f));
    if (self->Mode == 1 && self->PrefabsA != nullptr)
    {
        for (uint64_t i = 0; i < self->PrefabsA->length; ++i)
        {
            VornaEngine_Object_t* prefab = ElementsOf<VornaEngine_Object_t*>(self->PrefabsA)[i];
            if (Call_VornaEngine_GUILayout_Button_String_VornaEngine_LayoutOptionArray(
                    Call_VornaEngine_Object_get_name(prefab), NoOptions()))
                Call_Game_EffectPreview_SpawnOnce_VornaEngine_Object(self, prefab);
        }
    }
    else if (self->Mode == 2)
        DrawEntries(self, self->EntriesB);
    else if (self->Mode == 3)
        DrawEntries(self, self->EntriesC);
    Call_VornaEngine_GUILayout_EndScrollView();
}

VornaEngine_GameObject_t* Game_EffectPreview_SpawnOnce_VornaEngine_Object(Game_EffectPreview_t*,
                                                                          VornaEngine_Object_t* prefab_,
                                                                          const ZentuMethod*)
{
    VornaEngine_GameObject_t* copy = CopyOf(zentu::gen::NotNull(prefab_));
    if (copy != nullptr)
        Call_VornaEngine_Object_Destroy_VornaEngine_Object_Single(copy, kSpawnLifetime);
    return copy;
}

// Turning an entry off also clears its tick, so that the next pass does not turn it on again.
void Game_EffectPreview_ApplyToggle_System_Collections_Generic_List_1_Game_EffectPreviewEntry_Int32_Boolean(
    Game_EffectPreview_t*, EntryList* entries_, int32_t index_, bool value_, const ZentuMethod*)
{
    Game_EffectPreviewEntry_t* entry =
        zentu::gen::NotNull(Call_System_Collections_Generic_List_1_Game_EffectPreviewEntry_get_Item_Int32(
            zentu::gen::NotNull(entries_), index_));
    if (value_ == entry->shown)
        return;
    Call_VornaEngine_GameObject_SetActive_Boolean(zentu::gen::NotNull(entry->instance), value_);
    if (!value_)
    {
        entry->shown = false;
        entry->selected = false;
        return;
    }
    if (ManagedArray* particles = entry->particles)
        for (uint64_t i = 0; i < particles->length; ++i)
        {
            auto* system =
                reinterpret_cast<VornaEngine_ParticleSystem_t*>(ElementsOf<VornaEngine_Component_t*>(particles)[i]);
            Call_VornaEngine_ParticleSystem_Clear(system);
            Call_VornaEngine_ParticleSystem_Play(system);
        }
    for (int32_t i = 0; i < Call_System_Collections_Generic_List_1_Game_EffectPreviewEntry_get_Count(entries_); ++i)
        Call_System_Collections_Generic_List_1_Game_EffectPreviewEntry_get_Item_Int32(entries_, i)->selected = false;
    entry->selected = true;
    entry->shown = true;
}

void Game_EffectPreview_Update(Game_EffectPreview_t* self, const ZentuMethod*)
{
    if (self->Mode != self->ShownMode)
    {
        ResetEntries(zentu::gen::NotNull(self->EntriesB));
        ResetEntries(zentu::gen::NotNull(self->EntriesC));
    }
    self->ShownMode = self->Mode;
}

bool Game_EffectPreview_ClearOuterTabs(Game_EffectPreview_t* self, const ZentuMethod*)
{
    self->tabA = false;
    self->tabC = false;
    return true;
}
