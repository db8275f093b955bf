// Game.BattleScreenController's reward panel of the event mode, where an event battle ends: after a win
// the player claims gems (1, or 2 on event 7), after a loss 10000 gold; the claim writes the claim stamp
// the menu compares with today's date, and the panel gives way to the exit panel whose buttons leave the
// battle (the "Continue" and "Events" buttons, both to the hub, "Events" with the hub's event window open on
// arrival) or take the bonus gem.
//
// Each reward is granted once per battle: a second tap on the claim while its panel fades claims nothing,
// and the bonus gem's button closes once it has paid (its footer hidden, the granted mark shown), however
// often it is tapped.
#include "scripts/game/battle/BattleScreenHelpers.h"
#include "scripts/game/GameRoles.h"

using namespace game;
using namespace battle_screen;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace
{
using Screen = Game::BattleScreenController;

// Game data: the panels' fixed texts (a win's title and amounts, a loss's title and amount, the exit
// panel's title), their localisation keys and the bonus notice's argument.
constexpr const char* kWonTitle = "EVENT CLEAR";
constexpr const char* kOneGemText = "x1";
constexpr const char* kTwoGemsText = "x2";
constexpr const char* kLostTitle = "EVENT OVER";
constexpr const char* kGoldText = "x10000";
constexpr const char* kExitTitle = "EVENT";
constexpr const char* kWonMessageKey = "battle.reward.won";
constexpr const char* kLostMessageKey = "battle.reward.lost";
constexpr const char* kEventRewardConfirmKey = "battle.caption.confirm";
constexpr const char* kExitButtonAKey = "battle.reward.exit_a";
constexpr const char* kExitMessageKey = "battle.reward.exit_message";
constexpr const char* kEventRewardContinueKey = "battle.caption.continue";
constexpr const char* kBonusNoticeKey = "battle.reward.bonus";
constexpr const char* kBonusNoticeText = "1";

// The event whose win pays two gems and the rewards.
constexpr int32_t kDoubleGemEvent = 7;
constexpr int32_t kLostGold = 10000;

Game::UILabel* FoundLabel(GameObject* panel, const char* path) { return LabelAt(panel, path); }
Game::AtlasSprite* FoundSprite(GameObject* holder)
{
    return ComponentIfAny<Game::AtlasSprite>(FindChild(holder, roles::kRewardIconPath));
}
void SetSpriteName(Game::AtlasSprite* sprite, const char* name)
{
    if (sprite != nullptr)
        sprite->set_spriteName(Text(name));
}
VornaEngine::Collider* ColliderOf(GameObject* o) { return zentu::gen::NotNull(Component<VornaEngine::Collider>(o)); }
// The claim stamp: month, day of the month and the event number, unpadded, without separators.
ManagedString* ClaimStamp()
{
    System::DateTime now = Game::ClockService::Instance()->Now();
    return Concat({Decimal(now.Month()), Decimal(now.Day()), Decimal(Game::GameState::IntB())});
}
} // namespace

void Game_BattleScreenController_FindRewardPanels(Game::BattleScreenController* self, const ZentuMethod*)
{
    if (!Game::GameState::FlagB())
        return;
    self->rewardPanel = FindChild(self->uiRoot, roles::kRewardPanelChild);
    self->rewardIconGroup = FindChild(self->rewardPanel, roles::kRewardIconGroupChild);
    self->rewardFooterGroup = FindChild(self->rewardPanel, roles::kRewardFooterGroupChild);
    self->rewardExitPanel = FindChild(self->uiRoot, roles::kRewardExitPanelChild);
    self->rewardExitButtonA = FindChild(self->rewardExitPanel, roles::kRewardExitButtonAChild);
    self->rewardExitButtonB = FindChild(self->rewardExitPanel, roles::kRewardExitButtonBChild);
    self->rewardExitFooter = FindChild(self->rewardExitPanel, roles::kRewardExitFooterChild);
    self->rewardIconSprite = FoundSprite(self->rewardIconGroup);
    self->rewardExitIconSprite = FoundSprite(self->rewardExitButtonA);
}

void Game_BattleScreenController_FindRewardLabels(Game::BattleScreenController* self, const ZentuMethod*)
{
    if (!Game::GameState::FlagB())
        return;
    self->rewardTitleLabel = FoundLabel(self->rewardPanel, roles::kRewardLabelPath);
    self->rewardMessageLabel = FoundLabel(self->rewardPanel, roles::kRewardMessagePath);
    self->rewardAmountLabel = FoundLabel(self->rewardIconGroup, roles::kRewardLabelPath);
    self->rewardFooterLabel = FoundLabel(self->rewardFooterGroup, roles::kRewardLabelPath);
    self->rewardExitTitleLabel = FoundLabel(self->rewardExitPanel, roles::kRewardLabelPath);
    self->rewardExitMessageLabel = FoundLabel(self->rewardExitPanel, roles::kRewardMessagePath);
    self->rewardExitButtonALabel = FoundLabel(self->rewardExitButtonA, roles::kRewardLabelPath);
    self->rewardExitButtonBLabel = FoundLabel(self->rewardExitButtonB, roles::kRewardLabelPath);
    self->rewardExitFooterLabel = FoundLabel(self->rewardExitFooter, roles::kRewardLabelPath);
    self->SetRewardExitTexts();
}

void Game_BattleScreenController_SetRewardExitTexts(Game::BattleScreenController* self, const ZentuMethod*)
{
    SetLabelIfAny(self->rewardExitTitleLabel, Text(kExitTitle));
    SetLabelIfAny(self->rewardExitButtonALabel, Localised(kExitButtonAKey));
    SetLabelIfAny(self->rewardExitMessageLabel, Localised(kExitMessageKey));
    SetLabelIfAny(self->rewardExitButtonBLabel, Localised(kEventRewardContinueKey));
    SetLabelIfAny(self->rewardExitFooterLabel, Text(kOneGemText));
}

void Game_BattleScreenController_SetRewardTextsWon(Game::BattleScreenController* self, const ZentuMethod*)
{
    SetLabelIfAny(self->rewardTitleLabel, Text(kWonTitle));
    SetLabelIfAny(self->rewardMessageLabel, Localised(kWonMessageKey));
    SetLabelIfAny(self->rewardFooterLabel, Localised(kEventRewardConfirmKey));
    SetLabelIfAny(self->rewardAmountLabel,
                  Text(Game::GameState::IntB() == kDoubleGemEvent ? kTwoGemsText : kOneGemText));
}

void Game_BattleScreenController_SetRewardTextsLost(Game::BattleScreenController* self, const ZentuMethod*)
{
    SetLabelIfAny(self->rewardTitleLabel, Text(kLostTitle));
    if (self->rewardTitleLabel != nullptr)
    {
        self->rewardTitleLabel->set_effectTint(VornaEngine::Color{1.0f, 0.0f, 0.0f, 1.0f});
        self->rewardTitleLabel->set_gradientBottomColor(VornaEngine::Color{0.0f, 0.0f, 0.0f, 1.0f});
    }
    SetLabelIfAny(self->rewardMessageLabel, Localised(kLostMessageKey));
    SetLabelIfAny(self->rewardFooterLabel, Localised(kEventRewardConfirmKey));
    SetLabelIfAny(self->rewardAmountLabel, Text(kGoldText));
}

void Game_BattleScreenController_SetRewardIconWon(Game::BattleScreenController* self, const ZentuMethod*)
{
    SetSpriteName(self->rewardIconSprite, roles::kGemsIconSprite);
}
void Game_BattleScreenController_SetRewardIconLost(Game::BattleScreenController* self, const ZentuMethod*)
{
    SetSpriteName(self->rewardIconSprite, roles::kGoldIconSprite);
}

ManagedObject* Game_BattleScreenController_ClaimReward(Game::BattleScreenController* self, const ZentuMethod*)
{
    return Game::BattleResultSequences::ClaimReward(self);
}
ManagedObject* Game_BattleScreenController_LeaveAfterReward(Game::BattleScreenController* self, const ZentuMethod*)
{
    return Game::BattleResultSequences::LeaveAfterReward(self);
}

// The exit panel's "Events" button leads out of the battle to the hub, where the event window and its
// button are, and asks the hub to open that window on arrival: the wish is a memory-only value of the game
// state, which the hub takes (and clears) at its set-up. The popup host answers popup requests only in the
// menu scenes, so the way out is the one "Continue" takes: both buttons off, the panel's fade, the hub's load.
void Game_BattleScreenController_LeaveForEvents(Game::BattleScreenController* self, const ZentuMethod*)
{
    Game::GameState::set_EventWindowOnArrival(true);
    Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(self, self->LeaveAfterReward());
}

// The bonus gem, once per battle: the first tap pays it, closes its button (the footer) and shows the
// granted mark; later taps (a message by name reaches the screen whatever the button shows) do nothing.
void Game_BattleScreenController_GrantBonusGem(Game::BattleScreenController* self, const ZentuMethod*)
{
    if (self->bonusGemGranted)
        return;
    self->bonusGemGranted = true;
    Game::GameState::set_Gems(Game::GameState::Gems() + 1);
    SendToReceiver(self, roles::kShowMessageMessage,
                   AsObject(LocalisedFormat(kBonusNoticeKey, Text(kBonusNoticeText))));
    GameObject* exitPanel = zentu::gen::NotNull(self->rewardExitPanel);
    SetShown(zentu::gen::NotNull(FindChild(exitPanel, roles::kRewardExitExtraChild)), true);
    ShowIfAny(self->rewardExitFooter, false);
}

bool Game_BattleResultSequences_U3CClaimRewardU3Ec_Iterator_MoveNext(
    Game_BattleResultSequences_U3CClaimRewardU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Screen* self = it->screen;
    ZENTU_ITERATOR(it);
    // One claim per battle: a tap during the panel's fade claims nothing again.
    if (self->rewardClaimed)
        ZENTU_YIELD_BREAK();
    self->rewardClaimed = true;
    Click();
    VornaEngine::PlayerPrefs::SetString(Text(roles::kEventClaimStampKey), ClaimStamp());
    if (self->rewardWon)
        Game::GameState::set_Gems(Game::GameState::Gems() + (Game::GameState::IntB() == kDoubleGemEvent ? 2 : 1));
    else
        Game::GameState::set_Gold(Game::GameState::Gold() + kLostGold);
    Game::TweenAlpha::Begin(zentu::gen::NotNull(self->rewardPanel), 0.3f, 0.0f);
    ZENTU_YIELD(Wait(0.5f));
    {
        SetShown(zentu::gen::NotNull(self->rewardPanel), false);
        GameObject* exitPanel = zentu::gen::NotNull(self->rewardExitPanel);
        SetPanelAlpha(exitPanel, 0.0f);
        SetShown(exitPanel, true);
        Fade(exitPanel, 0.3f, 1.0f);
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_BattleResultSequences_U3CLeaveAfterRewardU3Ec_Iterator_MoveNext(
    Game_BattleResultSequences_U3CLeaveAfterRewardU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Screen* self = it->screen;
    ZENTU_ITERATOR(it);
    Click();
    ColliderOf(self->rewardExitButtonB)->set_enabled(false);
    ColliderOf(self->rewardExitButtonA)->set_enabled(false);
    Game::TweenAlpha::Begin(zentu::gen::NotNull(self->rewardExitPanel), 0.5f, 0.0f);
    ZENTU_YIELD(Wait(0.5f));
    Game::SoundManager::SetKeepMusic(false);
    Call_VornaEngine_Application_LoadLevelAsync_String(Text(roles::kMenuScene));
    ZENTU_ITERATOR_END();
}
