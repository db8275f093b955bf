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
constexpr const char* kNameCodeMessage = "RedeemRewardCode";
constexpr int32_t kNameRenamePrice = 30;
constexpr int32_t kNameShortestCode = 5;

Game_UILabel_t* NameInputLabel(GameObject* popup) { return zentu::gen::NotNull(LabelAt(popup, kNameInputLabelPath)); }
Game_UIInput_t* NameInput(GameObject* popup)
{
    return zentu::gen::NotNull(Component<Game_UIInput_t>(ChildAt(popup, kNameInputPath)));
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
    ManagedString* id = Call_Game_GameCenterLink_get_PlayerId();
    if (!IsNullOrEmpty(id) && !SameText(id, Call_Game_GameCenterLink_get_PlaceholderId()))
    {
        NameSetTexts(self->codeEntryPopup, kNameCodeTitleKey, kNameCodeHintKey);
        SetShown(self->codeEntryPopup, true);
        return;
    }
    Call_Game_GameState_ShowSignInRequiredAlert();
}

void Game_MenuScreenControllerB_ClearCodeEntryPopup(Controller* self, const ZentuMethod*)
{
    Call_Game_UIInput_set_value_String(NameInput(self->codeEntryPopup), Text(""));
    game::SetLabelText(NameInputLabel(self->codeEntryPopup), Text(""));
    SetShown(self->codeEntryPopup, false);
}

void Game_MenuScreenControllerB_CancelCodeEntry(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    Call_Game_MenuScreenControllerB_ClearCodeEntryPopup(self);
}

void Game_MenuScreenControllerB_SubmitCode(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    ManagedString* code = zentu::gen::NotNull(Call_Game_UILabel_get_text(NameInputLabel(self->codeEntryPopup)));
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
    Call_Game_UIInput_set_value_String(NameInput(self->renamePopup), Text(""));
    SetShown(self->renamePopup, true);
}

void Game_MenuScreenControllerB_ConfirmRename(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    if (Call_Game_GameState_get_Gems() < kNameRenamePrice)
    {
        ShowMessage(self, kNameNoGemsKey);
        return;
    }
    ManagedString* name = Call_Game_UILabel_get_text(NameInputLabel(self->renamePopup));
    if (IsNullOrEmpty(name))
    {
        ShowMessage(self, kNameRenameTitleKey);
        return;
    }
    Call_Game_GameState_set_Gems_Int32(Call_Game_GameState_get_Gems() - kNameRenamePrice);
    Call_Game_MenuScreenControllerB_RefreshGemsLabel(self);
    Call_Game_GameState_set_TextA_String(name);
    SetShown(self->renamePopup, false);
    Call_Game_MenuScreenControllerB_RefreshLevelDisplay(self);
    ShowMessage(self, kNameChangedKey);
}

void Game_MenuMessageLog_RedeemRewardCode_String(Game_MenuMessageLog_t* self, ManagedString* code_, const ZentuMethod*)
{
    CallVirtual_System_Collections_ArrayList_Add_Object(zentu::gen::NotNull(self->received),
                                                        AsObject(Concat({Text("RedeemRewardCode "), code_})));
}
