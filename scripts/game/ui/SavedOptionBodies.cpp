// Game.SavedOption (a popup list's choice, a toggle's state, or which child toggle is on, kept in the
// preferences and restored when enabled) and Game.LanguageSelection (a popup list of the localization's
// languages that switches to the one picked), and Game.SoundVolume (a slider bound to the sound volume).
//
// Rules kept: `SoundVolume` binds the slider on its object to `MivuTools.effectsVolume`.
#include "scripts/game/ui/InputSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using Saved = Game::SavedOption;
using Chooser = Game::LanguageSelection;
using TextAsset = VornaEngine::TextAsset;

namespace saved_option
{
// Every toggle below the object, inactive ones included, in hierarchy order.
ManagedArray* TogglesBelow(Saved* self)
{
    return GameObjectOf(self)->GetComponentsInternal(TypeObject(zentu::gen::kType_Game_Toggle), true, true, true,
                                                     false);
}
inline ManagedString* SavedOptionNameOf(void* object) { return game::Cast<VornaEngine::Object>(object)->name(); }
} // namespace saved_option
using namespace saved_option;

void Game_SavedOption_ctor(Saved* self, const ZentuMethod*)
{
    self->prefKey = EmptyText();
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
ManagedString* Game_SavedOption_get_key(Saved* self, const ZentuMethod*)
{
    // Each load and store goes through this key. Without a prefKey it is built from the object's
    // name, so renaming the object loses the saved choice, and objects of the same name share one.
    return IsEmpty(self->prefKey) ? Join(UI_TEXT(SavedOption_KeyPrefix), SavedOptionNameOf(GameObjectOf(self)))
                                  : self->prefKey;
}
void Game_SavedOption_Awake(Saved* self, const ZentuMethod*)
{
    GameObject* go = GameObjectOf(self);
    // Which of these two is found decides the mode for the other methods: a popup list, a single
    // toggle, or, with neither, the group of toggles below the object.
    self->popupList = Component<Popup>(go);
    self->toggle = Component<Toggle>(go);
}

void Game_SavedOption_OnEnable(Saved* self, const ZentuMethod*)
{
    // The handlers join before the value is restored below, so a change raised by that assignment
    // reaches the store methods too.
    if (self->popupList != nullptr)
        AddHandler(self->popupList->onChange, self, zentu::gen::kToken_Game_SavedOption_StoreChoice);
    if (self->toggle != nullptr)
        AddHandler(self->toggle->onChange, self, zentu::gen::kToken_Game_SavedOption_StoreToggle);
    ManagedString* key = self->key();
    // The popup list comes first: when both components are present, only the list's value is
    // restored here.
    if (self->popupList != nullptr)
    {
        ManagedString* s = PrefsGetString(key);
        // An empty stored string leaves the list at the value it already has.
        if (!IsEmpty(s))
            self->popupList->set_value(s);
    }
    else if (self->toggle != nullptr)
        self->toggle->set_value(Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(key, 1) != 0);
    else
    {
        // Group mode: the preference holds the name of the child toggle that was on. Each toggle
        // is assigned, so those with another name are switched off as well; with "B" stored,
        // toggles A, B and C become off, on, off. The names must therefore differ within the
        // group.
        ManagedString* s = PrefsGetString(key);
        ManagedArray* toggles = TogglesBelow(self);
        for (int32_t i = 0; i < Length(toggles); ++i)
        {
            Toggle* t = At<Toggle*>(toggles, i);
            t->set_value(SameText(SavedOptionNameOf(GameObjectOf(t)), s));
        }
    }
}

void Game_SavedOption_OnDisable(Saved* self, const ZentuMethod*)
{
    if (self->toggle != nullptr)
        RemoveHandler(self->toggle->onChange, self, zentu::gen::kToken_Game_SavedOption_StoreToggle);
    if (self->popupList != nullptr)
        RemoveHandler(self->popupList->onChange, self, zentu::gen::kToken_Game_SavedOption_StoreChoice);
    // A list or a single toggle has been stored by its handler at each change. Only a group has no
    // handler and is saved here, so a change in it reaches the preferences no sooner than the
    // disabling.
    if (self->toggle != nullptr || self->popupList != nullptr)
        return;
    ManagedArray* toggles = TogglesBelow(self);
    for (int32_t i = 0; i < Length(toggles); ++i)
    {
        Toggle* t = At<Toggle*>(toggles, i);
        // The first toggle found on is the one saved. If none is on, the loop ends without a write
        // and the earlier choice stays stored.
        if (t->value())
        {
            PrefsSetString(self->key(), SavedOptionNameOf(GameObjectOf(t)));
            break;
        }
    }
}

void Game_SavedOption_StoreChoice(Saved* self, const ZentuMethod*)
{
    // The value is read from the list that the static `current` names, not from self->popupList,
    // so this is meant to run only inside an onChange call.
    Popup* current = Statics_Game_UIPopupList()->current;
    PrefsSetString(self->key(), current->value());
}
void Game_SavedOption_StoreToggle(Saved* self, const ZentuMethod*)
{
    Toggle* current = Statics_Game_Toggle()->current;
    // Stored as 1 or 0, which OnEnable reads back as "not 0". Its default there is 1, so a toggle
    // never stored comes up on.
    VornaEngine::PlayerPrefs::SetInt(self->key(), current->value() ? 1 : 0);
}

void Game_LanguageSelection_ctor(Chooser* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void Game_LanguageSelection_Start(Chooser* self, const ZentuMethod*)
{
    self->popupList = Component<Popup>(GameObjectOf(self));
    Popup* popup = zentu::gen::NotNull(self->popupList);
    Localization* loc = Game::Localization::instance();
    // Without a localization or any language assets, the items already in the list are kept and no
    // value is set.
    if (Alive(loc) && loc->languageAssets != nullptr && Length(loc->languageAssets) > 0)
    {
        Call_System_Collections_Generic_List_1_String_Clear(popup->items);
        // Dead entries are passed over, so an item's index in the list need not match its index in
        // languageAssets.
        for (int32_t i = 0; i < Length(loc->languageAssets); ++i)
            if (TextAsset* asset = At<TextAsset*>(loc->languageAssets, i); Alive(asset))
                Call_System_Collections_Generic_List_1_String_Add_T(popup->items, SavedOptionNameOf(asset));
        // Assigned before the handler joins below, so showing the present language does not set it
        // again through OnLanguageChosen.
        popup->set_value(loc->language());
    }
    AddHandler(popup->onChange, self, zentu::gen::kToken_Game_LanguageSelection_OnLanguageChosen);
}
void Game_LanguageSelection_OnLanguageChosen(Chooser*, const ZentuMethod*)
{
    Localization* loc = Game::Localization::instance();
    Popup* current = Statics_Game_UIPopupList()->current;
    // The localization is looked up at each choice rather than kept from Start; if it is gone by
    // then, the choice has no effect.
    if (Alive(loc))
        loc->set_language(current->value());
}

// Game.SoundVolume: a slider on the same object bound to the toolkit's sound volume.
void Game_SoundVolume_ctor(Game::SoundVolume* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

void Game_SoundVolume_Awake(Game::SoundVolume* self, const ZentuMethod*)
{
    self->slider = Component<Game::Slider>(GameObjectOf(self));
    // Without a slider no handler is added, and the component stays idle.
    if (!Alive(self->slider))
        return;
    // Set before the handler joins, so this first assignment writes nothing back.
    self->slider->set_value(Game::MivuTools::effectsVolume());
    AddHandler(self->slider->onChange, self, zentu::gen::kToken_Game_SoundVolume_OnChange);
}

void Game_SoundVolume_OnChange(Game::SoundVolume* self, const ZentuMethod*)
{
    // The volume is taken from the bar that the static `current` names during the callback, not
    // from self->slider.
    Game::ProgressBar* current = Statics_Game_ProgressBar()->current;
    Game::MivuTools::set_effectsVolume(current->value());
}
