// Game.SavedOption (a popup list's choice, a toggle's state, or which child toggle is on, kept in the
// preferences and restored when enabled) and Game.LanguageSelection (a popup list of the localization's
// languages that switches to the one picked), and Game.SoundVolume (a slider bound to the sound volume).
//
// Rules kept: `SoundVolume` binds the slider on its object to `MivuTools.effectsVolume`.
#include "scripts/game/ui/InputSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using Saved = Game_SavedOption_t;
using Chooser = Game_LanguageSelection_t;
using TextAsset = VornaEngine_TextAsset_t;

namespace saved_option
{
// Every toggle below the object, inactive ones included, in hierarchy order.
ManagedArray* TogglesBelow(Saved* self)
{
    return Call_VornaEngine_GameObject_GetComponentsInternal_System_Type_Boolean_Boolean_Boolean_Boolean(
        GameObjectOf(self), TypeObject(zentu::gen::kType_Game_Toggle), true, true, true, false);
}
inline ManagedString* SavedOptionNameOf(void* object)
{
    return Call_VornaEngine_Object_get_name(reinterpret_cast<VornaEngine_Object_t*>(object));
}
} // namespace saved_option
using namespace saved_option;

void Game_SavedOption_ctor(Saved* self, const ZentuMethod*)
{
    self->prefKey = EmptyText();
    Call_VornaEngine_MonoBehaviour_ctor(reinterpret_cast<VornaEngine_MonoBehaviour_t*>(self));
}
ManagedString* Game_SavedOption_get_key(Saved* self, const ZentuMethod*)
{
    return IsEmpty(self->prefKey) ? Join(UI_TEXT(SavedOption_KeyPrefix), SavedOptionNameOf(GameObjectOf(self)))
                                  : self->prefKey;
}
void Game_SavedOption_Awake(Saved* self, const ZentuMethod*)
{
    GameObject* go = GameObjectOf(self);
    self->popupList = Component<Popup>(go);
    self->toggle = Component<Toggle>(go);
}

void Game_SavedOption_OnEnable(Saved* self, const ZentuMethod*)
{
    if (self->popupList != nullptr)
        AddHandler(self->popupList->onChange, self, zentu::gen::kToken_Game_SavedOption_StoreChoice);
    if (self->toggle != nullptr)
        AddHandler(self->toggle->onChange, self, zentu::gen::kToken_Game_SavedOption_StoreToggle);
    ManagedString* key = Call_Game_SavedOption_get_key(self);
    if (self->popupList != nullptr)
    {
        ManagedString* s = PrefsGetString(key);
        if (!IsEmpty(s))
            Call_Game_UIPopupList_set_value_String(self->popupList, s);
    }
    else if (self->toggle != nullptr)
        Call_Game_Toggle_set_value_Boolean(self->toggle, Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(key, 1) != 0);
    else
    {
        ManagedString* s = PrefsGetString(key);
        ManagedArray* toggles = TogglesBelow(self);
        for (int32_t i = 0; i < Length(toggles); ++i)
        {
            Toggle* t = At<Toggle*>(toggles, i);
            Call_Game_Toggle_set_value_Boolean(t, SameText(SavedOptionNameOf(GameObjectOf(t)), s));
        }
    }
}

void Game_SavedOption_OnDisable(Saved* self, const ZentuMethod*)
{
    if (self->toggle != nullptr)
        RemoveHandler(self->toggle->onChange, self, zentu::gen::kToken_Game_SavedOption_StoreToggle);
    if (self->popupList != nullptr)
        RemoveHandler(self->popupList->onChange, self, zentu::gen::kToken_Game_SavedOption_StoreChoice);
    if (self->toggle != nullptr || self->popupList != nullptr)
        return;
    ManagedArray* toggles = TogglesBelow(self);
    for (int32_t i = 0; i < Length(toggles); ++i)
    {
        Toggle* t = At<Toggle*>(toggles, i);
        if (Call_Game_Toggle_get_value(t))
        {
            PrefsSetString(Call_Game_SavedOption_get_key(self), SavedOptionNameOf(GameObjectOf(t)));
            break;
        }
    }
}

void Game_SavedOption_StoreChoice(Saved* self, const ZentuMethod*)
{
    Popup* current = Statics_Game_UIPopupList()->current;
    PrefsSetString(Call_Game_SavedOption_get_key(self), Call_Game_UIPopupList_get_value(zentu::gen::NotNull(current)));
}
void Game_SavedOption_StoreToggle(Saved* self, const ZentuMethod*)
{
    Toggle* current = Statics_Game_Toggle()->current;
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(Call_Game_SavedOption_get_key(self),
                                                     Call_Game_Toggle_get_value(zentu::gen::NotNull(current)) ? 1 : 0);
}

void Game_LanguageSelection_ctor(Chooser* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(reinterpret_cast<VornaEngine_MonoBehaviour_t*>(self));
}
void Game_LanguageSelection_Start(Chooser* self, const ZentuMethod*)
{
    self->popupList = Component<Popup>(GameObjectOf(self));
    Popup* popup = zentu::gen::NotNull(self->popupList);
    Localization* loc = Call_Game_Localization_get_instance();
    if (Alive(loc) && loc->languageAssets != nullptr && Length(loc->languageAssets) > 0)
    {
        Call_System_Collections_Generic_List_1_String_Clear(popup->items);
        for (int32_t i = 0; i < Length(loc->languageAssets); ++i)
            if (TextAsset* asset = At<TextAsset*>(loc->languageAssets, i); Alive(asset))
                Call_System_Collections_Generic_List_1_String_Add_T(popup->items, SavedOptionNameOf(asset));
        Call_Game_UIPopupList_set_value_String(popup, Call_Game_Localization_get_language(loc));
    }
    AddHandler(popup->onChange, self, zentu::gen::kToken_Game_LanguageSelection_OnLanguageChosen);
}
void Game_LanguageSelection_OnLanguageChosen(Chooser*, const ZentuMethod*)
{
    Localization* loc = Call_Game_Localization_get_instance();
    Popup* current = Statics_Game_UIPopupList()->current;
    if (Alive(loc))
        Call_Game_Localization_set_language_String(loc, Call_Game_UIPopupList_get_value(zentu::gen::NotNull(current)));
}

// Game.SoundVolume: a slider on the same object bound to the toolkit's sound volume.
void Game_SoundVolume_ctor(Game_SoundVolume_t* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

void Game_SoundVolume_Awake(Game_SoundVolume_t* self, const ZentuMethod*)
{
    self->slider = Component<Game_Slider_t>(GameObjectOf(self));
    if (!Alive(self->slider))
        return;
    // Set before the handler joins, so this first assignment writes nothing back.
    Call_Game_ProgressBar_set_value_Single(self->slider, Call_Game_MivuTools_get_effectsVolume());
    AddHandler(self->slider->onChange, self, zentu::gen::kToken_Game_SoundVolume_OnChange);
}

void Game_SoundVolume_OnChange(Game_SoundVolume_t* self, const ZentuMethod*)
{
    Game_ProgressBar_t* current = Statics_Game_ProgressBar()->current;
    Call_Game_MivuTools_set_effectsVolume_Single(Call_Game_ProgressBar_get_value(zentu::gen::NotNull(current)));
}
