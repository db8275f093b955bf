// The hub menu's two text popups: the code entry (open only to a player signed in to Game Center) sends a
// typed code of at least five characters to the online controller, which redeems it with the game's web
// service; the rename popup changes the player's shown name for 30 gems, the price checked before anything
// is written. Both popups share one layout: a title, a hint and a text input with its visible label.
#include "scripts/game/menus/HubItemSupport.h"

using namespace game;
using namespace game::menus;
using namespace game::menus::hub_items;
using zentu::vm::ZentuMethod;

namespace hub_name_entry
{

// Game data: the popup layout's children, the rename popup under the popup root, the texts' keys, the
// online controller's code message and the price and shortest code.
constexpr const char* kNameTitlePath = "Title";
constexpr const char* kNameHintPath = "Hint";
constexpr const char* kNameInputLabelPath = "Input/Label";
constexpr const char* kNameInputPath = "Input";
constexpr const char* kNameRenamePath = "Rename";
constexpr const char* kNameCodeTitleKey = "menu.code.title";
constexpr const char* kNameCodeHintKey = "menu.code.hint";
constexpr const char* kNameCodeShortKey = "menu.code.too_short";
constexpr const char* kNameRenameTitleKey = "menu.rename.title";
constexpr const char* kNameRenameHintKey = "menu.rename.hint";
constexpr const char* kNameNoGemsKey = "flow.not_enough_gems";
constexpr const char* kNameChangedKey = "menu.rename.done";
constexpr const char* kNameUnshownKey = "menu.name.unshown";
constexpr const char* kNameCodeMessage = "RedeemRewardCode";
constexpr int32_t kNameRenamePrice = 30;
constexpr int32_t kNameShortestCode = 5;

Game::UILabel* NameInputLabel(GameObject* popup) { return zentu::gen::NotNull(LabelAt(popup, kNameInputLabelPath)); }
Game::UIInput* NameInput(GameObject* popup)
{
    return zentu::gen::NotNull(Component<Game::UIInput>(ChildAt(popup, kNameInputPath)));
}
void NameSetTexts(GameObject* popup, const char* titleKey, const char* hintKey)
{
    game::SetLabelText(LabelAt(popup, kNameTitlePath), Localized(titleKey));
    game::SetLabelText(LabelAt(popup, kNameHintPath), Localized(hintKey));
}

} // namespace hub_name_entry
using namespace hub_name_entry;

void Game_MenuScreenControllerB_OpenCodeEntryPopup(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    ManagedString* id = Game::GameCenterLink::PlayerId();
    if (!IsNullOrEmpty(id) && !SameText(id, Game::GameCenterLink::PlaceholderId()))
    {
        NameSetTexts(self->codeEntryPopup, kNameCodeTitleKey, kNameCodeHintKey);
        SetShown(self->codeEntryPopup, true);
        return;
    }
    Game::GameState::ShowSignInRequiredAlert();
}

void Game_MenuScreenControllerB_ClearCodeEntryPopup(Controller* self, const ZentuMethod*)
{
    NameInput(self->codeEntryPopup)->set_value(Text(""));
    game::SetLabelText(NameInputLabel(self->codeEntryPopup), Text(""));
    SetShown(self->codeEntryPopup, false);
}

void Game_MenuScreenControllerB_CancelCodeEntry(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    self->ClearCodeEntryPopup();
}

void Game_MenuScreenControllerB_SubmitCode(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    ManagedString* code = zentu::gen::NotNull(NameInputLabel(self->codeEntryPopup)->text());
    if (code->length < kNameShortestCode)
    {
        ShowMessage(self, kNameCodeShortKey);
        return;
    }
    SendTo(game::roles::kOnlineControllerObject, kNameCodeMessage, AsObject(code));
}

void Game_MenuScreenControllerB_OpenRenamePopup(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    self->renamePopup = ChildAt(self->popupRoot, kNameRenamePath);
    NameSetTexts(self->renamePopup, kNameRenameTitleKey, kNameRenameHintKey);
    game::SetLabelText(NameInputLabel(self->renamePopup), Text(""));
    NameInput(self->renamePopup)->set_value(Text(""));
    SetShown(self->renamePopup, true);
}

void Game_MenuScreenControllerB_ConfirmRename(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    if (Game::GameState::Gems() < kNameRenamePrice)
    {
        ShowMessage(self, kNameNoGemsKey);
        return;
    }
    ManagedString* name = NameInputLabel(self->renamePopup)->text();
    if (IsNullOrEmpty(name))
    {
        ShowMessage(self, kNameRenameTitleKey);
        return;
    }
    // Refused before the price is taken, the field emptied (its letters drew as nothing).
    if (!LabelFontDraws(NameInputLabel(self->renamePopup), name))
    {
        NameInput(self->renamePopup)->set_value(Text(""));
        game::SetLabelText(NameInputLabel(self->renamePopup), Text(""));
        ShowMessage(self, kNameUnshownKey);
        return;
    }
    Game::GameState::set_Gems(Game::GameState::Gems() - kNameRenamePrice);
    self->RefreshGemsLabel();
    Game::GameState::set_TextA(name);
    SetShown(self->renamePopup, false);
    self->RefreshLevelDisplay();
    ShowMessage(self, kNameChangedKey);
}

void Game_MenuMessageLog_RedeemRewardCode_String(Game::MenuMessageLog* self, ManagedString* code_, const ZentuMethod*)
{
    zentu::gen::NotNull(self->received)->Add(AsObject(Concat({Text("RedeemRewardCode "), code_})));
}
