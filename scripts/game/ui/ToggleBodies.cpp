// Game.Toggle (check box and radio button), Game.ItemListToggle (the list of enabled toggles),
// Game.ToggledComponents and Game.ToggledObjects (script components and objects switched with a toggle).
#include "scripts/game/ui/InputSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using ToggleList = Game::ItemListToggle;

namespace toggle_bodies
{
// The statics hold two shared things: `list`, the enabled toggles that group switching walks, and
// `current`, the toggle whose change is being announced.
auto* ToggleS() { return Statics_Game_Toggle(); }
void ShowAtOnce(Toggle* self, bool state)
{
    if (Alive(self->checkMark))
        zentu::gen::Upcast<Game::RectBase>(self->checkMark)->set_alpha(state ? 1.0f : 0.0f);
}
// Works only during an announcement, between the two writes of `current` in Set; outside it
// `current` is null and there is no toggle to read.
inline bool CurrentValue()
{
    Toggle* t = ToggleS()->current;
    return t->value();
}
using BehaviourList = System_Collections_Generic_List_1_VornaEngine_MonoBehaviour_t;
using ObjectList = System_Collections_Generic_List_1_VornaEngine_GameObject_t;
} // namespace toggle_bodies
using namespace toggle_bodies;

void Game_ItemListToggle_ctor(ToggleList* self, const ZentuMethod*) { Call_System_Object_ctor(self); }
void Game_ItemListToggle_Add_Game_Toggle(ToggleList* self, Toggle* item, const ZentuMethod*)
{
    // A list that has never been added to has no buffer and counts as capacity 0.
    const int32_t capacity = self->buffer != nullptr ? Length(self->buffer) : 0;
    if (self->size >= capacity)
    {
        // The first buffer has 32 places and a full one doubles, 32 to 64. The entries are copied
        // across before the new array replaces the old one.
        ManagedArray* bigger = NewArray(zentu::gen::kType_Game_Toggle, capacity * 2 > 32 ? capacity * 2 : 32);
        for (int32_t i = 0; i < self->size; ++i)
            At<Toggle*>(bigger, i) = At<Toggle*>(self->buffer, i);
        self->buffer = bigger;
    }
    At<Toggle*>(self->buffer, self->size++) = item;
}
bool Game_ItemListToggle_Remove_Game_Toggle(ToggleList* self, Toggle* item, const ZentuMethod*)
{
    if (self->buffer == nullptr)
        return false;
    for (int32_t i = 0; i < self->size; ++i)
    {
        if (At<Toggle*>(self->buffer, i) != item)
            continue;
        // Later entries move down one place, so the order of the list is kept; only the first
        // match is removed.
        for (int32_t k = i; k + 1 < self->size; ++k)
            At<Toggle*>(self->buffer, k) = At<Toggle*>(self->buffer, k + 1);
        // Clearing the freed last place keeps the array from holding on to a toggle that is no
        // longer listed.
        At<Toggle*>(self->buffer, --self->size) = nullptr;
        return true;
    }
    return false;
}
// Only the count is reset; the buffer stays for later adds.
void Game_ItemListToggle_Clear(ToggleList* self, const ZentuMethod*) { self->size = 0; }

void Game_Toggle_ctor(Toggle* self, const ZentuMethod*)
{
    self->onChange = NewDelegateList();
    self->legacyFunctionName = UI_TEXT(Toggle_LegacyMessage);
    self->isOn = true;
    Call_VornaEngine_MonoBehaviour_ctor(zentu::gen::Upcast<VornaEngine::MonoBehaviour>(self));
}
// The list has to exist before the first OnEnable, which adds to it without a null check.
void Game_Toggle_cctor(const ZentuMethod*) { ToggleS()->list = New_Game_ItemListToggle(); }

bool Game_Toggle_get_value(Toggle* self, const ZentuMethod*) { return self->isOn; }
void Game_Toggle_set_value_Boolean(Toggle* self, bool state, const ZentuMethod*)
{
    // Once started, a grouped toggle cannot be switched off through this setter unless allowNone
    // is set, so a group keeps its choice. Set itself has no such rule, which is what lets a newly
    // chosen toggle switch the others off.
    if (self->group != 0 && !state && !self->allowNone && self->started)
        return;
    self->Set(state);
}
bool Game_Toggle_get_oldChecked(Toggle* self, const ZentuMethod*) { return self->value(); }
void Game_Toggle_set_oldChecked_Boolean(Toggle* self, bool v, const ZentuMethod*) { self->set_value(v); }

// Searches only enabled toggles, because OnEnable and OnDisable maintain the list. Returns the
// first match in list order, or null when none in the group is on.
Toggle* Game_Toggle_FindOnInGroup_Int32(int32_t group, const ZentuMethod*)
{
    ToggleList* list = ToggleS()->list;
    for (int32_t i = 0; i < list->size; ++i)
    {
        Toggle* t = At<Toggle*>(list->buffer, i);
        if (t != nullptr && t->group == group && t->isOn)
            return t;
    }
    return nullptr;
}

void Game_Toggle_Set_Boolean(Toggle* self, bool state, const ZentuMethod*)
{
    // Before Start the state is only recorded and shown at once: no group switching, no fade and
    // no handlers. Start then announces the recorded value.
    if (!self->started)
    {
        self->isOn = state;
        self->initiallyOn = state;
        ShowAtOnce(self, state);
        return;
    }
    // An unchanged state is not announced again. This also makes the group loop below cheap, since
    // toggles that are already off return here.
    if (self->isOn == state)
        return;
    if (self->group != 0 && state)
    {
        ToggleList* list = ToggleS()->list;
        // Switching another toggle off runs its handlers, and these may enable or disable toggles
        // and so change the list. When the count differs afterwards, the walk starts again from 0
        // so that no entry is skipped by the shift.
        int32_t size = list->size;
        for (int32_t i = 0; i < size;)
        {
            Toggle* t = At<Toggle*>(list->buffer, i);
            if (t != self && t != nullptr && t->group == self->group)
                t->Set(false);
            if (list->size != size)
            {
                size = list->size;
                i = 0;
            }
            else
                ++i;
        }
    }
    // The state changes only after the group loop, so handlers of the toggles being switched off
    // still see this one as off.
    self->isOn = state;
    if (Alive(self->checkMark))
    {
        if (self->noFade)
            ShowAtOnce(self, state);
        else
            Game::TweenAlpha::Begin(GameObjectOf(self->checkMark), 0.15f, state ? 1.0f : 0.0f);
    }
    // Set after the group loop because each nested Set that announces a change leaves `current`
    // null. Handlers such as the two OnToggle methods below read the toggle from here.
    ToggleS()->current = self;
    // The older message to a receiver object is sent only when onChange has nothing valid to run,
    // so a change is not announced both ways.
    if (ListIsValid(self->onChange))
        RunList(self->onChange);
    else if (Alive(self->legacyEventReceiver) && HasText(self->legacyFunctionName))
        Call_VornaEngine_GameObject_SendMessage_String_Object_VornaEngine_SendMessageOptions(
            self->legacyEventReceiver, self->legacyFunctionName, tween::BoxBool(state), 1);
    ToggleS()->current = nullptr;
    if (Alive(self->stateAnimation))
        Call_Game_ActiveAnimation_Play_VornaEngine_Animation_String_Game_PlayDirection_Game_EnableCondition_Game_DisableCondition(
            self->stateAnimation, nullptr, state ? 1 : -1, 0, 0);
}

// Being listed is what makes a toggle part of its group: a disabled one is neither switched off by
// the others nor found by FindOnInGroup.
void Game_Toggle_OnEnable(Toggle* self, const ZentuMethod*) { ToggleS()->list->Add(self); }
void Game_Toggle_OnDisable(Toggle* self, const ZentuMethod*) { ToggleS()->list->Remove(self); }
void Game_Toggle_Start(Toggle* self, const ZentuMethod*)
{
    // isOn is first set to the opposite so that Set sees a change and does its full work. With
    // initiallyOn true, isOn becomes false and Set(true) switches the group, shows the check mark
    // and runs the handlers. `started` must be true by then, or Set would only record the value.
    self->isOn = !self->initiallyOn;
    self->started = true;
    self->Set(self->initiallyOn);
}
void Game_Toggle_OnClick(Toggle* self, const ZentuMethod*)
{
    // Going through set_value keeps the group rule: clicking the chosen toggle of a group without
    // allowNone changes nothing.
    if (Enabled(self))
        self->set_value(!self->isOn);
}

void Game_ToggledComponents_ctor(Game::ToggledComponents* self, const ZentuMethod*)
{
    self->matchState = New_System_Collections_Generic_List_1_VornaEngine_MonoBehaviour();
    self->invertState = New_System_Collections_Generic_List_1_VornaEngine_MonoBehaviour();
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_ToggledComponents_Awake(Game::ToggledComponents* self, const ZentuMethod*)
{
    if (Alive(self->legacyTarget))
    {
        // The older single target is used only when both lists are empty, and legacyInverse picks
        // the list it joins. If either list has an entry, the lists win and the target is dropped.
        if (Call_System_Collections_Generic_List_1_VornaEngine_MonoBehaviour_get_Count(self->matchState) == 0 &&
            Call_System_Collections_Generic_List_1_VornaEngine_MonoBehaviour_get_Count(self->invertState) == 0)
            Call_System_Collections_Generic_List_1_VornaEngine_MonoBehaviour_Add_T(
                self->legacyInverse ? self->invertState : self->matchState, self->legacyTarget);
        else
            self->legacyTarget = nullptr;
    }
    // The toggle must sit on the same object; without one no handler is added and the lists are
    // never switched by it.
    Toggle* toggle = Component<Toggle>(GameObjectOf(self));
    if (toggle != nullptr)
        AddHandler(toggle->onChange, self, zentu::gen::kToken_Game_ToggledComponents_OnToggle);
}
void Game_ToggledComponents_OnToggle(Game::ToggledComponents* self, const ZentuMethod*)
{
    if (!Enabled(self))
        return;
    const bool v = CurrentValue();
    // One value drives both lists: with the toggle on, matchState gets true and invertState false,
    // and the reverse when it is off. Entries that are no longer alive are passed over.
    for (auto [list, state] : {std::pair{self->matchState, v}, std::pair{self->invertState, !v}})
        for (int32_t i = 0; i < Call_System_Collections_Generic_List_1_VornaEngine_MonoBehaviour_get_Count(list); ++i)
            if (auto* b = Call_System_Collections_Generic_List_1_VornaEngine_MonoBehaviour_get_Item_Int32(list, i);
                Alive(b))
                zentu::gen::Upcast<VornaEngine::Behaviour>(b)->set_enabled(state);
}

void Game_ToggledObjects_ctor(Game::ToggledObjects* self, const ZentuMethod*)
{
    self->matchState = New_System_Collections_Generic_List_1_VornaEngine_GameObject();
    self->invertState = New_System_Collections_Generic_List_1_VornaEngine_GameObject();
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_ToggledObjects_Awake(Game::ToggledObjects* self, const ZentuMethod*)
{
    if (Alive(self->legacyTarget))
    {
        // The rule is the same as for components: the older target counts only while both lists
        // are empty.
        if (Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Count(self->matchState) == 0 &&
            Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Count(self->invertState) == 0)
            Call_System_Collections_Generic_List_1_VornaEngine_GameObject_Add_T(
                self->legacyInverse ? self->invertState : self->matchState, self->legacyTarget);
        else
            self->legacyTarget = nullptr;
    }
    Toggle* toggle = Component<Toggle>(GameObjectOf(self));
    if (toggle != nullptr)
        AddHandler(toggle->onChange, self, zentu::gen::kToken_Game_ToggledObjects_OnToggle);
}
void Game_ToggledObjects_OnToggle(Game::ToggledObjects* self, const ZentuMethod*)
{
    const bool v = CurrentValue();
    if (!Enabled(self))
        return;
    // matchState follows the toggle and invertState its opposite; SetObjectActive leaves out
    // objects that are no longer alive.
    for (auto [list, state] : {std::pair{self->matchState, v}, std::pair{self->invertState, !v}})
        for (int32_t i = 0; i < Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Count(list); ++i)
            Game::ToggledObjects::SetObjectActive(
                Call_System_Collections_Generic_List_1_VornaEngine_GameObject_get_Item_Int32(list, i), state);
}
void Game_ToggledObjects_SetObjectActive_VornaEngine_GameObject_Boolean(GameObject* go, bool state, const ZentuMethod*)
{
    if (Alive(go))
        Game::MivuTools::SetBranchActive(go, state);
}
