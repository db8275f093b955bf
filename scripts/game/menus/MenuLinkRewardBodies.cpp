// The hub menu's link rewards: the options popup's two link buttons open their pages; the first return to
// the game after a link was opened grants that link's 20 gems once, saves it as claimed and hides the
// button for good; the top bar's hint goes once both are claimed and the options link was visited.
#include "scripts/game/menus/HubCaptionSupport.h"
#include "scripts/game/menus/MenuHubSupport.h"
#include "scripts/game/menus/MenuSupport.h"

using namespace game;
using namespace game::menu_hub;
using zentu::vm::ZentuMethod;

namespace menu_link_reward
{

// Game data: each link's key text is its button's name under the options popup, its caption's
// localisation key and the preference key of its claimed flag (the game state's).
constexpr const char* kLinkKeyA = "LinkButtonA";
constexpr const char* kLinkKeyB = "LinkButtonB";
constexpr const char* kLinkAddressA = "https://vorna.example/community";
constexpr const char* kLinkAddressB = "https://vorna.example/news";
constexpr const char* kLinkHintChild = "LinkHint";
constexpr const char* kLinkVisitedKey = "menu.OptionsHintSeen";
constexpr const char* kLinkRewardMessageKey = "menu.link.reward";
constexpr int32_t kLinkRewardGems = 20;

void LinkSetCaption(GameObject* button, const char* key)
{
    game::SetLabelText(menus::LabelAt(button, kHubLabelChild), Localized(Text(key)));
}
// The second button alone takes the first one's place. (It once moved to a fixed (502, 285), a corner of a
// wider window than this popup: over the top bar outside the settings, half off a 16:9 screen.)
void LinkMoveB(Hub* self)
{
    TransformOf(self->linkRewardButtonB)->set_localPosition(TransformOf(self->linkRewardButtonA)->localPosition());
}

// Saves the claim, hides the button, adds the gems and tells the player: once per link, since the saved
// flag is checked first (a second pending mark of a claimed link grants nothing).
void LinkGrant(Hub* self, bool a)
{
    const bool claimed = a ? Game::GameState::LinkRewardAClaimed() : Game::GameState::LinkRewardBClaimed();
    if (a)
        self->linkRewardAPending = false;
    else
        self->linkRewardBPending = false;
    if (claimed)
        return;
    if (a)
    {
        Game::GameState::set_LinkRewardAClaimed(true);
        SetShown(self->linkRewardButtonA, false);
        self->linkRewardAClaimed = true;
        if (!self->linkRewardBClaimed)
            LinkMoveB(self);
    }
    else
    {
        Game::GameState::set_LinkRewardBClaimed(true);
        SetShown(self->linkRewardButtonB, false);
        self->linkRewardBClaimed = true;
    }
    self->HideLinkRewardHint();
    Game::GameState::set_Gems(Game::GameState::Gems() + kLinkRewardGems);
    self->RefreshGemsLabel();
    ManagedString* message =
        Call_System_String_Format_String_Object(Localized(Text(kLinkRewardMessageKey)), BoxInt(kLinkRewardGems));
    Call_VornaEngine_GameObject_SendMessage_String_Object(zentu::gen::NotNull(self->sceneFlowObject),
                                                          Text(game::hub_captions_shared::kShowMessageMessage),
                                                          zentu::gen::Upcast<ManagedObject>(message));
}

} // namespace menu_link_reward

using namespace menu_link_reward;

void Game_MenuScreenControllerB_SetUpLinkRewardButtons(Hub* self, const ZentuMethod*)
{
    self->linkRewardButtonA = ChildAt(self->optionsPopup, kLinkKeyA);
    self->linkRewardButtonB = ChildAt(self->optionsPopup, kLinkKeyB);
    if (Game::GameState::LinkRewardAClaimed())
    {
        SetShown(self->linkRewardButtonA, false);
        self->linkRewardAClaimed = true;
    }
    else
        LinkSetCaption(self->linkRewardButtonA, kLinkKeyA);
    if (Game::GameState::LinkRewardBClaimed())
    {
        SetShown(self->linkRewardButtonB, false);
        self->linkRewardBClaimed = true;
        self->HideLinkRewardHint();
        return;
    }
    if (self->linkRewardAClaimed)
        LinkMoveB(self);
    LinkSetCaption(self->linkRewardButtonB, kLinkKeyB);
    self->HideLinkRewardHint();
}

void Game_MenuScreenControllerB_OnLinkRewardAButton(Hub* self, const ZentuMethod*)
{
    PlayClick();
    VornaEngine::Application::OpenURL(Text(kLinkAddressA));
    self->linkRewardAPending = true;
}

void Game_MenuScreenControllerB_OnLinkRewardBButton(Hub* self, const ZentuMethod*)
{
    PlayClick();
    VornaEngine::Application::OpenURL(Text(kLinkAddressB));
    self->linkRewardBPending = true;
}

// One reward a return at most; a second pending one waits for the next.
void Game_MenuScreenControllerB_OnLinkReturn_Boolean(Hub* self, bool flag_, const ZentuMethod*)
{
    if (!flag_)
        return;
    if (self->linkRewardAPending)
        LinkGrant(self, true);
    else if (self->linkRewardBPending)
        LinkGrant(self, false);
}

void Game_MenuScreenControllerB_OnApplicationFocus_Boolean(Hub* self, bool focused_, const ZentuMethod*)
{
    self->OnLinkReturn(focused_);
}

void Game_MenuScreenControllerB_HideLinkRewardHint(Hub* self, const ZentuMethod*)
{
    if (self->linkRewardAClaimed && self->linkRewardBClaimed &&
        Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text(kLinkVisitedKey), 0) == 1)
        SetShown(ChildAt(self->topBar, kLinkHintChild), false);
}
