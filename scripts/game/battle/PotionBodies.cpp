// Game.BattleScreenController: the potion button of the HUD and the unlimited-time booster. A battle may
// use at most the game state's cap of the saved potions (3 in the second mode, else 10); a potion restores
// part of the hurt hero's health and is taken from the saved stock as it is used. While the booster runs the
// clock shows a fixed text and never counts down (not in challenge mode).
#include <algorithm>

#include "scripts/game/battle/BattleScreenHelpers.h"
#include "scripts/game/GameRoles.h"

using namespace game;
using namespace battle_screen;
using zentu::vm::ZentuMethod;

namespace
{
// Game data: the potion achievement's id.
constexpr const char* kPotionAchievementId = "vorna.potion";
} // namespace

void Game_BattleScreenController_SetupPotions(Game::BattleScreenController* self, const ZentuMethod*)
{
    self->potionButton = FindChild(self->hudPanel, roles::kPotionButtonChild);
    self->potionCountLabel = ComponentIfAny<Game::UILabel>(FindChild(self->hudPanel, roles::kPotionCountChild));
    const int32_t stock = Game::GameState::RewardType10Count();
    const int32_t cap = Game::GameState::RewardType10Cap();
    if (stock < 1)
        ShowIfAny(self->potionButton, false);
    else
    {
        ShowIfAny(self->potionButton, true);
        self->potionsLeft = std::min(stock, cap);
        SetLabelIfAny(self->potionCountLabel, Decimal(self->potionsLeft));
    }
    System::TimeSpan left = Game::ExpiryTimers::GetRemaining3();
    if (left.TotalSeconds() > 0.0 && !Game::GameState::FlagA())
    {
        self->unlimitedTime = true;
        SetLabelIfAny(self->clockLabel, Localised(roles::kUnlimitedTimeKey));
    }
}

// The potion button: one potion on the hurt hero; at full health nothing is spent.
void Game_BattleScreenController_UsePotion(Game::BattleScreenController* self, const ZentuMethod*)
{
    Click();
    if (self->potionsLeft <= 0)
        return;
    Game::HeroHealth* health = zentu::gen::NotNull(Component<Game::HeroHealth>(self->playerObject));
    if (health->hp >= health->maxHp)
        return;
    self->potionsLeft -= 1;
    if (self->potionsLeft == 0)
        ShowIfAny(FindChild(self->potionButton, roles::kPotionActiveChild), false);
    Game::GameState::set_RewardType10Count(Game::GameState::RewardType10Count() - 1);
    SetLabelIfAny(self->potionCountLabel, Decimal(self->potionsLeft));
    health->UsePotion();
    self->potionsUsed += 1;
    Game::GameCenterLink::ReportPotionAchievement();
}

void Game_GameCenterLink_ReportPotionAchievement(const ZentuMethod*)
{
    ManagedString* id = Text(kPotionAchievementId);
    if (Game::NativeGameCenter::GetAchievementProgress(id) < 100.0f)
        Game::NativeGameCenter::SubmitAchievementProgress(id, 100.5f, true);
}
