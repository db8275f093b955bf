// Game.BattleScreenController: how a battle ends for the player outside timed mode. The defeat (slow motion,
// the camera down to the fallen hero, the banner or the game-over panel), the revive offer with its countdown
// from 9, the paid revive (one gem, the hero back on its feet with its health, 32 s on the clock) or the
// decline, the star rating of a cleared stage, the reward panel and the end of a lost battle.
//
// A hero that falls in a normal battle is offered the revive as a time-up is: the defeat starts the
// countdown itself. The revive and the decline act only while the offer is open, once: a second tap while
// the panel fades spends nothing.
#include <cmath>

#include "scripts/game/battle/BattleScreenHelpers.h"
#include "scripts/game/GameRoles.h"

using namespace game;
using namespace battle_screen;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace battle_end
{
using Screen = Game::BattleScreenController;

// Game data: the log line of a lost battle's end.
constexpr const char* kLostBattleLog = "BattleScreenController: the battle is lost (";
constexpr const char* kLostBattleLogEnd = "); back to the menu";

// A panel faded in from alpha 0 over 0.3 s (a panel the UI lacks is passed by).
void FadeIn(GameObject* panel)
{
    if (panel == nullptr)
        return;
    SetPanelAlpha(panel, 0.0f);
    SetShown(panel, true);
    Fade(panel, 0.3f, 1.0f);
}
Game::HeroHealth* HealthOf(Screen* self)
{
    return self->playerObject == nullptr ? nullptr : ComponentIfAny<Game::HeroHealth>(self->playerObject);
}

// A fall in a normal battle (not a time-up, not in the game-over slot) before any revive: the revive is
// offered, as at a time-up.
bool FallOffersRevive(Screen* self)
{
    return !self->timeUp && !Game::GameState::FlagA() && !Game::GameState::FlagB() && !Game::GameState::FlagC() &&
           Game::GameState::ModeSlot() != 1 && self->revivesUsed <= 0;
}

// The camera's move to the fallen hero: x to the player's, y to -0.4, in local space over 1.5 s.
void MoveCameraToPlayer(Screen* self)
{
    if (self->battleCamera == nullptr || self->playerObject == nullptr)
        return;
    const float x = self->playerObject->transform()->localPosition().x;
    zentu::vm::ManagedArray* pairs = NewArray(zentu::gen::kType_System_Object, 8);
    At<ManagedObject*>(pairs, 0) = AsObject(Text(roles::kTweenXKey));
    At<ManagedObject*>(pairs, 1) = BoxFloat(x);
    At<ManagedObject*>(pairs, 2) = AsObject(Text(roles::kTweenYKey));
    At<ManagedObject*>(pairs, 3) = BoxFloat(-0.4f);
    At<ManagedObject*>(pairs, 4) = AsObject(Text(roles::kTweenLocalKey));
    At<ManagedObject*>(pairs, 5) = BoxBool(true);
    At<ManagedObject*>(pairs, 6) = AsObject(Text(roles::kTweenTimeKey));
    At<ManagedObject*>(pairs, 7) = BoxFloat(1.5f);
    Call_Game_TweenDriver_MoveTo_VornaEngine_GameObject_System_Collections_Hashtable(
        self->battleCamera, Game::TweenDriver::MakeTweenArgs(pairs));
}

// One tick of the countdown: the number n popped in from 1.4 times its size and faded in over 0.3 s.
void CountdownTick(Screen* self, int32_t n)
{
    GameObject* count =
        zentu::gen::NotNull(FindChild(zentu::gen::NotNull(self->revivePanel), roles::kReviveCountdownChild));
    count->transform()->set_localScale(V3{1.4f, 1.4f, 1.0f});
    SetPanelAlpha(count, 0.0f);
    SetLabelIfAny(zentu::gen::NotNull(ComponentIfAny<Game::UILabel>(count)), Decimal(n));
    Game::TweenScale::Begin(count, 0.3f, V3{1.0f, 1.0f, 1.0f});
    Fade(count, 0.3f, 1.0f);
    Click();
}

// The rating of a cleared stage: 3 with no potion within the target time, 2 with either one missed, else 1
// (an elapsed time of NaN compares false both ways and gives 1).
int32_t StageRating(int32_t potionsUsed, float elapsed, float target)
{
    if (potionsUsed == 0 && elapsed <= target)
        return 3;
    if ((elapsed <= target && potionsUsed >= 1) || (elapsed > target && potionsUsed == 0))
        return 2;
    return 1;
}
} // namespace battle_end

bool Game_BattleScreenController_U3CPlayDefeatU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CPlayDefeatU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Game::BattleScreenController* self = it->m_This;
    const bool challenge = Game::GameState::FlagA();
    const bool timed = Game::GameState::FlagC();
    const bool event = Game::GameState::FlagB();
    ZENTU_ITERATOR(it);
    if (self->battleOver)
        ZENTU_YIELD_BREAK();
    if (!challenge && !timed && self->warningClockLabel != nullptr)
        SetShown(GameObjectOf(self->warningClockLabel), false);
    self->battleOver = true;
    if (self->hero != nullptr)
        self->hero->StopForBattleEnd(2);
    if (Game::GameState::AllStagesFlag() == 1)
        Game::GameState::set_UnlockedStage(Statics_Game_GameState()->LastStageId);
    self->clockRunning = false;
    battle_end::MoveCameraToPlayer(self);
    VornaEngine::Time::set_timeScale(0.02f);
    if (GameObject* touch = Alive(self->touchControls) ? GameObjectOf(self->touchControls) : nullptr;
        touch != nullptr && touch->activeInHierarchy())
        SetShown(touch, false);
    ShowIfAny(self->hudPanel, false);
    if (battle_end::FallOffersRevive(self))
        game::StartCoroutineNamed(self, roles::kRevivalCountdownCoroutine);
    ZENTU_YIELD(Wait(3.0f));
    if (Game::GameState::ModeSlot() == 1 && !self->timeUp && !challenge && !timed && !event)
    {
        Game::GameState::set_IntC(1);
        battle_end::FadeIn(FindChild(self->uiRoot, roles::kGameOverPanelChild));
        Game::GameCenterLink::CheckLevelAchievements();
        ZENTU_YIELD_BREAK();
    }
    if (event)
    {
        self->ShowRewardOffer(false);
        ZENTU_YIELD_BREAK();
    }
    battle_end::FadeIn(self->bannerPanel);
    if (self->timeUp || timed)
    {
        if (self->revivesUsed >= 1 && self->timeUp)
            game::StartCoroutineNamed(self, roles::kEndOfBattleCoroutine, BoxInt(2));
    }
    else if (!battle_end::FallOffersRevive(self))
        game::StartCoroutineNamed(self, roles::kEndOfBattleCoroutine, BoxInt(1));
    if (self->stageDirector != nullptr && self->stageDirector->recordFlag && challenge)
        ShowIfAny(FindChild(self->bannerPanel, roles::kRecordMarkChild), true);
    ZENTU_ITERATOR_END();
}

// States: 0 the 3 s wait, 1 the panel in, 100 + n the tick showing n (9 down to 0), 2 the fade out, 3 the end.
bool Game_BattleScreenController_U3CRunReviveCountdownU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CRunReviveCountdownU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Game::BattleScreenController* self = it->m_This;
    const int32_t state = it->m_State;
    if (state == 0)
    {
        if (self->revivesUsed > 0)
            return zentu::gen::Finish(it);
        return zentu::gen::Yield(it, 1, Wait(3.0f));
    }
    if (state == 1)
    {
        battle_end::FadeIn(zentu::gen::NotNull(self->revivePanel));
        self->reviveOfferOpen = true;
        battle_end::CountdownTick(self, 9);
        return zentu::gen::Yield(it, 100 + 9, Wait(2.5f));
    }
    if (state >= 100 && state <= 109)
    {
        const int32_t next = state - 100 - 1;
        if (next >= 0)
        {
            battle_end::CountdownTick(self, next);
            return zentu::gen::Yield(it, 100 + next, Wait(2.5f));
        }
        // The count ran out: the offer closes with the panel's fade.
        self->reviveOfferOpen = false;
        Fade(self->revivePanel, 0.5f, 0.0f);
        return zentu::gen::Yield(it, 2, Wait(0.5f));
    }
    if (state == 2)
    {
        SetShown(zentu::gen::NotNull(self->revivePanel), false);
        game::StartCoroutineNamed(self, roles::kEndOfBattleCoroutine, BoxInt(2));
        return zentu::gen::Yield(it, 3, nullptr);
    }
    return zentu::gen::Finish(it);
}

bool Game_BattleScreenController_U3CReviveWithGemU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CReviveWithGemU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Game::BattleScreenController* self = it->m_This;
    ZENTU_ITERATOR(it);
    {
        // Only while the offer is open, and once: a tap during the panel's fade spends nothing.
        if (!self->reviveOfferOpen)
            ZENTU_YIELD_BREAK();
        Click();
        ManagedString* shortText = Localised(roles::kNotEnoughGemsKey);
        if (Game::GameState::Gems() <= 0)
        {
            Call_VornaEngine_GameObject_SendMessage_String_Object(
                zentu::gen::NotNull(self->messageReceiver), Text(roles::kShowMessageMessage), AsObject(shortText));
            ZENTU_YIELD_BREAK();
        }
        self->reviveOfferOpen = false;
        Game::GameState::set_Gems(Game::GameState::Gems() - 1);
        self->revivesUsed += 1;
        Game::HeroBase* hero = zentu::gen::NotNull(self->hero);
        hero->skillInvincible = true;
        self->battleOver = false;
        self->timeUp = false;
        // The fallen hero stands up with its health, and the lock of the hit that felled it lets go.
        if (Game::HeroHealth* health = battle_end::HealthOf(self); health != nullptr && health->hp <= 0)
            health->Revive();
        hero->ReturnToIdle();
        ShowIfAny(Alive(self->touchControls) ? GameObjectOf(self->touchControls) : nullptr, true);
        ShowIfAny(self->hudPanel, true);
        Fade(self->bannerPanel, 0.3f, 0.0f);
        game::StopCoroutineNamed(self, roles::kRevivalCountdownCoroutine);
        Fade(self->revivePanel, 0.5f, 0.0f);
    }
    ZENTU_YIELD(Wait(0.5f));
    ShowIfAny(self->revivePanel, false);
    ShowIfAny(self->bannerPanel, false);
    self->clockRefreshTimer = 0.0f;
    self->remainingTime = 32.0f;
    self->clockRunning = true;
    ZENTU_YIELD(Wait(2.0f));
    {
        // A running guard (the invincibility buff) keeps the hero unhittable and clears it itself when it ends.
        Game::HeroBase* hero = zentu::gen::NotNull(self->hero);
        const bool guarded = hero->skillSpawner != nullptr && hero->skillSpawner->holdInvincible;
        if (!guarded)
            hero->skillInvincible = false;
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_BattleScreenController_U3CDeclineReviveU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CDeclineReviveU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Game::BattleScreenController* self = it->m_This;
    ZENTU_ITERATOR(it);
    if (!self->reviveOfferOpen)
        ZENTU_YIELD_BREAK();
    self->reviveOfferOpen = false;
    game::StopCoroutineNamed(self, roles::kRevivalCountdownCoroutine);
    Click();
    Fade(self->revivePanel, 0.5f, 0.0f);
    ZENTU_YIELD(Wait(0.5f));
    ShowIfAny(self->revivePanel, false);
    game::StartCoroutineNamed(self, roles::kEndOfBattleCoroutine, BoxInt(2));
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_BattleScreenController_U3CShowStageRatingU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CShowStageRatingU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Game::BattleScreenController* self = it->m_This;
    if (it->m_State != 0)
        return zentu::gen::Finish(it);
    if (self->warningClockLabel != nullptr)
        SetShown(GameObjectOf(self->warningClockLabel), false);
    self->clockRunning = false;
    self->battleEnded = true;
    const int32_t rating = battle_end::StageRating(self->potionsUsed, self->elapsedTime, self->targetTime);
    Game::GameState::RecordStageBest(Game::GameState::CurrentStage(), rating);
    battle_end::FadeIn(self->resultPanel);
    if (self->stageDirector != nullptr && self->stageDirector->recordFlag)
        ShowIfAny(FindChild(self->resultPanel, roles::kRecordMarkChild), true);
    // The star sub-sequence writes the time and gold captions with their placeholders in its first step; it
    // starts before the count-ups so that their first texts land over those placeholders. Started after, it
    // would cover a count that is whole in its first step (a clear of 1 s, or of whole minutes) with "-".
    game::StartCoroutineNamed(self, roles::kStarResultCoroutine, BoxInt(rating));
    for (const char* step :
         {roles::kClearTimeCountCoroutine, roles::kGoldCountCoroutine, roles::kExperienceCountCoroutine})
        game::StartCoroutineNamed(self, step);
    return zentu::gen::Yield(it, 1, nullptr);
}

// The end of a lost battle: the banner stays two scaled seconds, then its exit to the menu runs and the
// battle is marked ended. The exit starts while the battle is not yet marked, so it first runs the pre-exit
// sequence, which saves the experience the lost battle earned (with its level-up growth); marked first, the
// exit would skip it and the experience would be lost.
bool Game_BattleScreenController_U3CEndLostBattleU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CEndLostBattleU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Game::BattleScreenController* self = it->m_This;
    ZENTU_ITERATOR(it);
    Log(Concat({Text(battle_end::kLostBattleLog), Decimal(it->outcome), Text(battle_end::kLostBattleLogEnd)}));
    ZENTU_YIELD(Wait(2.0f));
    game::StartCoroutineNamed(self, roles::kExitToMenuCoroutine);
    self->battleEnded = true;
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// One offer a battle: the event's clear that comes after the hero's fall (its last enemy falling in the
// defeat's slow motion) neither turns the loss's open panel into a win's nor offers the gems again after the
// gold was claimed; the first offer stands.
void Game_BattleScreenController_ShowRewardOffer_Boolean(Game::BattleScreenController* self, bool won_,
                                                         const ZentuMethod*)
{
    if (self->rewardClaimed || (self->rewardPanel != nullptr && self->rewardPanel->activeSelf()))
        return;
    self->rewardWon = won_;
    if (won_)
    {
        self->SetRewardTextsWon();
        self->SetRewardIconWon();
    }
    else
    {
        self->SetRewardTextsLost();
        self->SetRewardIconLost();
    }
    battle_end::FadeIn(zentu::gen::NotNull(self->rewardPanel));
}
