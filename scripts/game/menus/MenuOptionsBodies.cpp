// MenuScreenControllerB's options popup: the cycling setting (3, 4, 5, off, 3, ...), the music and sound
// switches, the sub-panels, the outside links and the Game Center buttons; and its language panel, whose
// marks choose the language that the confirmation stores before the menu scene is loaded again.
#include "scripts/game/menus/HubItemSupport.h"
#include "scripts/game/menus/MenuHubSupport.h"
#include "scripts/game/tables/LanguageGroups.h"

using namespace game;
using namespace game::menu_hub;
using zentu::vm::ZentuMethod;

namespace menu_options
{

// Game data: the cycling setting's off value and texts, the children under the options popup and the popup
// root, the music and sound texts, the menu music, the addresses, the second scene, the online object's
// message, the language panel with its twelve marks, and the menu popup's language message.
constexpr int32_t kOptionsCycleOff = 100;
constexpr const char* kOptionsCycleOffKey = "options.cycle_off";
constexpr const char* kOptionsCycleOffStateKey = "options.cycle_off_state";
constexpr const char* kOptionsCycleOnStateKey = "options.cycle_on_state";
constexpr const char* kOptionsCycleKeyPrefix = "options.cycle_";
constexpr const char* kOptionsMusicLabelPath = "MusicButton/Label";
constexpr const char* kOptionsSoundLabelPath = "SoundButton/Label";
constexpr const char* kOptionsSubPanelPath = "SoundPanel";
constexpr const char* kOptionsBadgePath = "Hint";
constexpr const char* kOptionsPopupRootExtraPath = "PopupF";
constexpr const char* kOptionsMusicOnKey = "menu.options.music_on";
constexpr const char* kOptionsMusicOffKey = "menu.options.music_off";
constexpr const char* kOptionsSoundOnKey = "menu.options.sound_on";
constexpr const char* kOptionsSoundOffKey = "menu.options.sound_off";
constexpr int32_t kOptionsAndroidPlatform = 11;
constexpr const char* kOptionsAddressA = "https://vorna.example/store/android";
constexpr const char* kOptionsAddressB = "https://vorna.example/store/ios";
constexpr const char* kOptionsAddressLinkB = "https://vorna.example/community";
constexpr const char* kOptionsLocalizedAddresses[4] = {
    "https://vorna.example/ko/support", "https://vorna.example/zh/support", "https://vorna.example/asia/support",
    "https://vorna.example/support"};
constexpr const char* kOptionsSecondaryScene = "Shop";
constexpr const char* kOptionsOnlineMessage = "OpenOnlinePage";
constexpr const char* kOptionsLanguagePanelPath = "LanguagePanel";
constexpr const char* kOptionsMarkPathFormat = "Row%d/Mark";
constexpr int32_t kOptionsLanguageCount = 12;
// The shop popup's two text fills, run again in the new language: its level-dependent texts, then its fixed ones.
constexpr const char* kOptionsLevelTextsMessage = "FillLevelTexts";
constexpr const char* kOptionsLanguageMessage = "FillStaticTexts";

GameObject* OptionsChild(GameObject* parent, const char* path) { return ChildAt(parent, path); }
ManagedString* OptionsText(const char* key) { return Localized(Text(key)); }
void OptionsOpen(const char* address) { VornaEngine::Application::OpenURL(Text(address)); }

zentu::vm::ManagedArray* OptionsMarks(Hub* self)
{
    return reinterpret_cast<zentu::vm::ManagedArray*>(zentu::gen::NotNull(self->languageMarks));
}
GameObject* OptionsMark(Hub* self, int32_t index)
{
    zentu::vm::ManagedArray* marks = OptionsMarks(self);
    if (index < 0 || index >= static_cast<int32_t>(zentu::vm::ZentuArrayGetLength(marks)))
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewIndexOutOfRange());
    return At<GameObject*>(marks, index);
}
void OptionsShowGameCenter(void (*show)(const ZentuMethod*))
{
    ManagedString* id = Game::GameCenterLink::PlayerId();
    if (!IsNullOrEmpty(id) && !SameText(id, Game::GameCenterLink::PlaceholderId()))
    {
        show(nullptr);
        return;
    }
    Game::GameState::Instance();
    Game::GameState::ShowSignInRequiredAlert();
}

} // namespace menu_options

using namespace menu_options;

void Game_MenuScreenControllerB_OpenOptionsPopup(Hub* self, const ZentuMethod*)
{
    PlayClick();
    // The options' buttons open the online menu's windows, which the open inventory and sub-panel would stand
    // over: they close first. The shop's window stands over the hub's popups and takes their touches (its
    // camera draws over the menu's), so options opened from the top bar while it shows would lie under it,
    // their buttons dead: it closes first too, as its own close button closes it.
    game::menus::hub_items::ClearHubForWindow(self);
    if (GameObject* popupObject = VornaEngine::GameObject::Find(Text(game::menus::kPopupObjectName)))
        if (auto* popup = Component<Game::MenuPopupController>(popupObject))
            if (Alive(popup->shopWindow) && popup->shopWindow->activeSelf())
                popup->CloseShop();
    SetShown(self->optionsPopup, true);
    self->ShowCycleSetting(Game::GameState::CycleSetting());
    // The settings as the popup shows them, for the logs of the player's sessions.
    Log(Concat({Text("MenuScreen: options: cycle "), Decimal(Game::GameState::CycleSetting()), Text(", music "),
                Text(Game::GameState::PrefsIntA() != 0 ? "off" : "on"), Text(", sound "),
                Text(Game::GameState::PrefsIntB() != 0 ? "off" : "on"), Text(", language "),
                Game::GameState::Language(), Text(", "), game::LabelText(self->optionsPopupCaption10)}));
}

void Game_MenuScreenControllerB_ShowCycleSetting_Int32(Hub* self, int32_t value_, const ZentuMethod*)
{
    ManagedString* first = nullptr;
    ManagedString* second = nullptr;
    float shade = 1.0f;
    if (value_ == kOptionsCycleOff)
    {
        first = OptionsText(kOptionsCycleOffKey);
        second = OptionsText(kOptionsCycleOffStateKey);
        shade = 0.5f;
    }
    else
    {
        first = Localized(Concat({Text(kOptionsCycleKeyPrefix), Decimal(value_)}));
        second = OptionsText(kOptionsCycleOnStateKey);
    }
    game::menus::SetWidgetColor(zentu::gen::NotNull(self->optionsPopupCaption11), shade, shade, shade, 1.0f);
    game::SetLabelText(self->optionsPopupCaption10, first);
    game::SetLabelText(self->optionsPopupCaption11, second);
}

void Game_MenuScreenControllerB_CycleSetting(Hub* self, const ZentuMethod*)
{
    PlayClick();
    const int32_t value = Game::GameState::CycleSetting();
    const int32_t next = value == 5 ? kOptionsCycleOff : (value == kOptionsCycleOff ? 3 : value + 1);
    Game::GameState::set_CycleSetting(next);
    self->ShowCycleSetting(next);
}

void Game_MenuScreenControllerB_ToggleMusic(Hub* self, const ZentuMethod*)
{
    PlayClick();
    ManagedString* text = nullptr;
    if (Game::GameState::PrefsIntA() != 0)
    {
        text = OptionsText(kOptionsMusicOnKey);
        Game::GameState::set_PrefsIntA(0);
        Game::SoundManager::SetMusicOff(false);
        Game::SoundManager::SetMusicVolume(1.0f);
        Game::SoundManager::PlayMusic(Text(menu_screens::kMenuScene), false, 0);
    }
    else
    {
        text = OptionsText(kOptionsMusicOffKey);
        Game::GameState::set_PrefsIntA(1);
        Game::SoundManager::SetMusicOff(true);
        Game::SoundManager::SetMusicVolume(0.0f);
    }
    game::SetLabelText(LabelOn(OptionsChild(self->optionsPopup, kOptionsMusicLabelPath)), text);
}

// No click at the start: turning sound effects on plays it once they are on, turning them off plays none.
void Game_MenuScreenControllerB_ToggleSoundEffects(Hub* self, const ZentuMethod*)
{
    ManagedString* text = nullptr;
    if (Game::GameState::PrefsIntB() != 0)
    {
        text = OptionsText(kOptionsSoundOnKey);
        Game::GameState::set_PrefsIntB(0);
        Game::SoundManager::SetSfxOff(false);
        PlayClick();
    }
    else
    {
        text = OptionsText(kOptionsSoundOffKey);
        Game::GameState::set_PrefsIntB(1);
        Game::SoundManager::SetSfxOff(true);
    }
    game::SetLabelText(LabelOn(OptionsChild(self->optionsPopup, kOptionsSoundLabelPath)), text);
}

void Game_MenuScreenControllerB_ShowOptionsSubPanel(Hub* self, const ZentuMethod*)
{
    PlayClick();
    SetShown(OptionsChild(self->optionsPopup, kOptionsSubPanelPath), true);
}
void Game_MenuScreenControllerB_HideOptionsSubPanel(Hub* self, const ZentuMethod*)
{
    PlayClick();
    SetShown(OptionsChild(self->optionsPopup, kOptionsSubPanelPath), false);
}
void Game_MenuScreenControllerB_ShowPopupRootExtra(Hub* self, const ZentuMethod*)
{
    PlayClick();
    SetShown(OptionsChild(self->popupRoot, kOptionsPopupRootExtraPath), true);
}
void Game_MenuScreenControllerB_HidePopupRootExtra(Hub* self, const ZentuMethod*)
{
    PlayClick();
    SetShown(OptionsChild(self->popupRoot, kOptionsPopupRootExtraPath), false);
}

void Game_MenuScreenControllerB_OpenPlatformLink(Hub* self, const ZentuMethod*)
{
    PlayClick();
    OptionsOpen(VornaEngine::Application::platform() == kOptionsAndroidPlatform ? kOptionsAddressA : kOptionsAddressB);
    if (Game::GameState::OptionsLinkVisited() != 1)
    {
        SetShown(OptionsChild(self->optionsPopup, kOptionsBadgePath), false);
        Game::GameState::set_OptionsLinkVisited(1);
    }
    self->HideLinkRewardHint();
}

void Game_MenuScreenControllerB_OpenLinkA(Hub*, const ZentuMethod*)
{
    PlayClick();
    Game::GameState::Instance();
    VornaEngine::Application::OpenURL(Game::GameState::GetLinkUrl());
}
void Game_MenuScreenControllerB_OpenLinkB(Hub*, const ZentuMethod*)
{
    PlayClick();
    OptionsOpen(kOptionsAddressLinkB);
}

// By the language's place in the list: 0 the first address, 2 the second, 3 and 4 the third, any other
// the fourth.
void Game_MenuScreenControllerB_OpenLocalizedLink(Hub*, const ZentuMethod*)
{
    PlayClick();
    const int32_t position = Game::LocalizationManager::LanguagePosition(Game::GameState::Language());
    OptionsOpen(kOptionsLocalizedAddresses[LocalizedAddressGroup(position)]);
}

void Game_MenuScreenControllerB_OpenSecondaryScene(Hub*, const ZentuMethod*)
{
    PlayClick();
    LoadScene(kOptionsSecondaryScene);
}

void Game_MenuScreenControllerB_ForwardToOnlineObject(Hub*, const ZentuMethod*)
{
    PlayClick();
    GameObject* online = VornaEngine::GameObject::Find(Text(kHubOnlineControllerName));
    Call_VornaEngine_GameObject_SendMessage_String(zentu::gen::NotNull(online), Text(kOptionsOnlineMessage));
}

void Game_MenuScreenControllerB_OpenLeaderboards(Hub*, const ZentuMethod*)
{
    PlayClick();
    OptionsShowGameCenter(&Game_GameCenterLink_ShowLeaderboards);
}
void Game_MenuScreenControllerB_OpenAchievements(Hub*, const ZentuMethod*)
{
    PlayClick();
    OptionsShowGameCenter(&Game_GameCenterLink_ShowAchievements);
}

// ---- the language panel ----

void Game_MenuScreenControllerB_OpenLanguagePanel(Hub* self, const ZentuMethod*)
{
    PlayClick();
    GameObject* panel = OptionsChild(self->optionsPopup, kOptionsLanguagePanelPath);
    SetShown(panel, true);
    zentu::vm::ManagedArray* marks = NewArray(zentu::gen::kType_VornaEngine_GameObject, kOptionsLanguageCount);
    self->languageMarks = reinterpret_cast<decltype(self->languageMarks)>(marks);
    char path[32];
    for (int32_t k = 0; k < kOptionsLanguageCount; ++k)
    {
        std::snprintf(path, sizeof path, kOptionsMarkPathFormat, k + 1);
        At<GameObject*>(marks, k) = OptionsChild(panel, path);
    }
    for (int32_t k = 0; k < kOptionsLanguageCount; ++k)
        SetShown(At<GameObject*>(marks, k), false);
    // The mark stands on the language whose texts the menu shows: a language without a table of its own
    // (or a name outside the list) is shown in the fallback's texts, and so marks the fallback.
    const int32_t shown = Game::LocalizationManager::ShownLanguagePosition(Game::GameState::Language());
    SetShown(At<GameObject*>(marks, shown), true);
}

void Game_MenuScreenControllerB_CloseLanguagePanel(Hub* self, const ZentuMethod*)
{
    PlayClick();
    SetShown(OptionsChild(self->optionsPopup, kOptionsLanguagePanelPath), false);
}

void Game_MenuScreenControllerB_MarkLanguage_System_Collections_ArrayList(Hub* self,
                                                                          System::Collections::ArrayList* payload_,
                                                                          const ZentuMethod*)
{
    PlayClick();
    const int32_t index = game::menus::hub_items::PayloadInt(payload_, 1);
    if (index < 0)
        return;
    zentu::vm::ManagedArray* marks = OptionsMarks(self);
    for (int32_t k = 0; k < kOptionsLanguageCount; ++k)
        SetShown(At<GameObject*>(marks, k), false);
    SetShown(OptionsMark(self, index), true);
}

void Game_MenuScreenControllerB_ConfirmLanguageChoice(Hub* self, const ZentuMethod*)
{
    PlayClick();
    int32_t chosen = 0;
    for (int32_t k = 0; k < kOptionsLanguageCount; ++k)
        if (OptionsMark(self, k)->activeInHierarchy())
            chosen = k;
    Game::GameState::set_Language(Game::LocalizationManager::LanguageName(chosen));
    Game::LocalizationManager::Instance()->LoadLanguageTable();
    Game::ItemTable::Instance()->Load();
    GameObject* popup = VornaEngine::GameObject::Find(Text(game::menus::kPopupObjectName));
    Call_VornaEngine_GameObject_SendMessage_String(zentu::gen::NotNull(popup), Text(kOptionsLevelTextsMessage));
    Call_VornaEngine_GameObject_SendMessage_String(zentu::gen::NotNull(popup), Text(kOptionsLanguageMessage));
    // The scene flow's texts again; the controller is the scene-flow object's when the field was not set.
    Game::SceneFlowController* flow = self->sceneFlow;
    if (flow == nullptr && self->sceneFlowObject != nullptr)
        flow = Component<Game::SceneFlowController>(self->sceneFlowObject);
    if (flow != nullptr)
        flow->RefreshAll(0);
    LoadScene(menu_screens::kMenuScene);
}
