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
// Seconds before a one-shot copy is destroyed. Only SpawnOnce uses it; the copies held by entries
// are shown and hidden instead.
constexpr float kSpawnLifetime = 10.0f;

using EntryList = System_Collections_Generic_List_1_Game_EffectPreviewEntry_t;

// A fresh zero-length array for the layout calls that set no size, so they get an empty option
// list rather than null.
ManagedArray* NoOptions()
{
    return zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_LayoutOption), 0);
}

ManagedArray* Options(float width, float height)
{
    ManagedArray* options = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_LayoutOption), 2);
    ElementsOf<VornaEngine::LayoutOption*>(options)[0] = VornaEngine::GUILayout::Width(width);
    ElementsOf<VornaEngine::LayoutOption*>(options)[1] = VornaEngine::GUILayout::Height(height);
    return options;
}

ManagedArray* LoadFolder(const char* folder)
{
    return VornaEngine::Resources::LoadAll(Text(folder), TypeObjectOf(zentu::gen::kType_VornaEngine_GameObject));
}

// A copy of the prefab at the origin with no rotation; null when the copy is no game object.
VornaEngine::GameObject* CopyOf(VornaEngine::Object* prefab)
{
    const VornaEngine::Vector3 origin{0, 0, 0};
    VornaEngine::Object* copy =
        Call_VornaEngine_Object_Instantiate_VornaEngine_Object_VornaEngine_Vector3_VornaEngine_Quaternion(
            prefab, origin, VornaEngine::Quaternion::identity());
    return IsInst_VornaEngine_GameObject(copy);
}

// Makes one entry per prefab, in the folder's order, with its copy made up front, so a toggle only
// has to switch that copy on or off. A null array leaves the list empty, and a prefab whose copy
// is null still gets an entry, without instance or particles.
void BuildEntries(Game::EffectPreview* self, ManagedArray* prefabs, EntryList* list)
{
    if (prefabs == nullptr)
        return;
    for (uint64_t i = 0; i < prefabs->length; ++i)
    {
        VornaEngine::Object* prefab = ElementsOf<VornaEngine::Object*>(prefabs)[i];
        Game::EffectPreviewEntry* entry = New_Game_EffectPreviewEntry();
        entry->name = prefab->name();
        entry->instance = CopyOf(prefab);
        if (entry->instance != nullptr)
        {
            // Gathered once here, so ApplyToggle can restart the effect without searching the copy
            // again.
            entry->particles = entry->instance->GetComponentsInternal(
                TypeObjectOf(zentu::gen::kType_VornaEngine_ParticleSystem), true, true, true, false);
            entry->instance->SetActive(false);
            entry->instance->transform()->set_parent(self->transform());
        }
        entry->selected = false;
        Call_System_Collections_Generic_List_1_Game_EffectPreviewEntry_Add_T(list, entry);
    }
}

// Both flags are cleared together with the copy: if they stayed true, ApplyToggle would see no
// difference from `shown` and leave a ticked entry hidden.
void ResetEntries(EntryList* list)
{
    for (int32_t i = 0; i < Call_System_Collections_Generic_List_1_Game_EffectPreviewEntry_get_Count(list); ++i)
    {
        Game::EffectPreviewEntry* entry =
            Call_System_Collections_Generic_List_1_Game_EffectPreviewEntry_get_Item_Int32(list, i);
        entry->selected = false;
        entry->shown = false;
        // An entry may have no copy; its flags are cleared all the same.
        if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(entry->instance))
            entry->instance->SetActive(false);
    }
}

// Hands every entry's toggle result to ApplyToggle on each pass, clicked or not. That is how an
// entry whose tick was cleared by another one gets hidden: its toggle returns false while `shown`
// is still true.
void DrawEntries(Game::EffectPreview* self, EntryList* list)
{
    for (int32_t i = 0; i < Call_System_Collections_Generic_List_1_Game_EffectPreviewEntry_get_Count(list); ++i)
    {
        Game::EffectPreviewEntry* entry =
            Call_System_Collections_Generic_List_1_Game_EffectPreviewEntry_get_Item_Int32(list, i);
        const bool value = VornaEngine::GUILayout::Toggle(entry->selected, entry->name, NoOptions());
        self->ApplyToggle(list, i, value);
    }
}

} // namespace effect_preview

using namespace effect_preview;

void Game_EffectPreviewEntry_ctor(Game::EffectPreviewEntry*, const ZentuMethod*) {}
void Game_EffectPreview_ctor(Game::EffectPreview* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

ManagedString* Game_EffectPreview_get_FolderA(const ZentuMethod*) { return Text(kFolderA); }
ManagedString* Game_EffectPreview_get_FolderB(const ZentuMethod*) { return Text(kFolderB); }
ManagedString* Game_EffectPreview_get_FolderC(const ZentuMethod*) { return Text(kFolderC); }

// Folder A keeps only its prefabs, copied on a button press, while B and C get their hidden copies
// now. Mode and ShownMode both start at 0, so no list is drawn and Update resets nothing until a
// tab is picked.
void Game_EffectPreview_Start(Game::EffectPreview* self, const ZentuMethod*)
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

// At most one tab flag is true afterwards; a mode outside 1 to 3 clears all three. Only the choice
// is recorded here: Update notices the changed Mode and hides the copies.
void Game_EffectPreview_SelectTab_Int32(Game::EffectPreview* self, int32_t mode_, const ZentuMethod*)
{
    self->tabA = mode_ == 1;
    self->tabB = mode_ == 2;
    self->tabC = mode_ == 3;
    self->Mode = mode_;
}

void Game_EffectPreview_OnGUI(Game::EffectPreview* self, const ZentuMethod*)
{
    Call_VornaEngine_GUILayout_BeginHorizontal_VornaEngine_LayoutOptionArray(NoOptions());
    // The states as they stood when the pass began. A tab is selected only when its toggle turns
    // from off to on, so clicking the active tab changes nothing and one stays chosen. Index t
    // maps to mode t + 1: "Auras" at 2 gives mode 3.
    const bool tabs[] = {self->tabA, self->tabB, self->tabC};
    for (int32_t t = 0; t < 3; ++t)
        if (VornaEngine::GUILayout::Toggle(tabs[t], Text(kTabLabels[t]), NoOptions()) && !tabs[t])
            self->SelectTab(t + 1);
    VornaEngine::GUILayout::EndHorizontal();
    VornaEngine::GUILayout::Space(20.0f);
    // The returned position is stored for the next pass; without that the view would not keep its
    // scrolling.
    self->scrollPosition = Call_VornaEngine_GUILayout_BeginScrollView_VornaEngine_Vector2_VornaEngine_LayoutOptionArray(
        self->scrollPosition, Options(250.0f, 550.0f));
    if (self->Mode == 1 && self->PrefabsA != nullptr)
    {
        for (uint64_t i = 0; i < self->PrefabsA->length; ++i)
        {
            VornaEngine::Object* prefab = ElementsOf<VornaEngine::Object*>(self->PrefabsA)[i];
            if (VornaEngine::GUILayout::Button(prefab->name(), NoOptions()))
                self->SpawnOnce(prefab);
        }
    }
    else if (self->Mode == 2)
        DrawEntries(self, self->EntriesB);
    else if (self->Mode == 3)
        DrawEntries(self, self->EntriesC);
    // Reached in every mode, 0 included, so the scroll view opened above is closed on each pass.
    Call_VornaEngine_GUILayout_EndScrollView();
}

// Each call makes another independent copy. It joins no entry list, so a tab change does not hide
// it; the timed destroy removes it.
VornaEngine::GameObject*
Game_EffectPreview_SpawnOnce_VornaEngine_Object(Game::EffectPreview*, VornaEngine::Object* prefab_, const ZentuMethod*)
{
    VornaEngine::GameObject* copy = CopyOf(zentu::gen::NotNull(prefab_));
    if (copy != nullptr)
        Call_VornaEngine_Object_Destroy_VornaEngine_Object_Single(copy, kSpawnLifetime);
    return copy;
}

// Turning an entry off also clears its tick, so that the next pass does not turn it on again.
void Game_EffectPreview_ApplyToggle_System_Collections_Generic_List_1_Game_EffectPreviewEntry_Int32_Boolean(
    Game::EffectPreview*, EntryList* entries_, int32_t index_, bool value_, const ZentuMethod*)
{
    Game::EffectPreviewEntry* entry =
        zentu::gen::NotNull(Call_System_Collections_Generic_List_1_Game_EffectPreviewEntry_get_Item_Int32(
            zentu::gen::NotNull(entries_), index_));
    // Compared with `shown`, not `selected`: this runs for each entry on each pass, and without
    // the early return a shown effect would restart every time.
    if (value_ == entry->shown)
        return;
    entry->instance->SetActive(value_);
    if (!value_)
    {
        entry->shown = false;
        entry->selected = false;
        return;
    }
    if (ManagedArray* particles = entry->particles)
        for (uint64_t i = 0; i < particles->length; ++i)
        {
            auto* system = game::Cast<VornaEngine::ParticleSystem>(ElementsOf<VornaEngine::Component*>(particles)[i]);
            // Clearing first drops particles left from an earlier showing, so the effect plays
            // from an empty state.
            Call_VornaEngine_ParticleSystem_Clear(system);
            Call_VornaEngine_ParticleSystem_Play(system);
        }
    // Keeps a single entry ticked. With entry 2 shown and entry 0 clicked, entry 2 loses its tick
    // here and is hidden later in the same pass; had entry 4 been clicked, entry 2 would be hidden
    // on the next pass, its turn being over.
    for (int32_t i = 0; i < Call_System_Collections_Generic_List_1_Game_EffectPreviewEntry_get_Count(entries_); ++i)
        Call_System_Collections_Generic_List_1_Game_EffectPreviewEntry_get_Item_Int32(entries_, i)->selected = false;
    // Set after the loop, which clears this entry's tick too.
    entry->selected = true;
    entry->shown = true;
}

void Game_EffectPreview_Update(Game::EffectPreview* self, const ZentuMethod*)
{
    if (self->Mode != self->ShownMode)
    {
        // Both lists are reset whichever tab was left, so Start must have created them before Mode
        // changes.
        ResetEntries(zentu::gen::NotNull(self->EntriesB));
        ResetEntries(zentu::gen::NotNull(self->EntriesC));
    }
    self->ShownMode = self->Mode;
}

// Leaves tabB and Mode as they are, so the list being drawn does not change; the result is always
// true.
bool Game_EffectPreview_ClearOuterTabs(Game::EffectPreview* self, const ZentuMethod*)
{
    self->tabA = false;
    self->tabC = false;
    return true;
}
