// Game.VersusStageEntry and the game state's versus set-up: the stage screen's way into a versus battle.
#include <cmath>

#include "Game.gen.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/flow/FlowSupport.h"
#include "scripts/game/heroes/HeroActions.h"
#include "scripts/game/services/GameScript.h"

using zentu::vm::ZentuMethod;
namespace roles = game::roles;

// Both start methods meet in one routine that differs only by the number of bouts, 1 or 3. It
// copies the player's current figures into the game state's versus fields, then stores the bout
// count and the scene to follow, and loads the loading scene last, so all of that is in place
// before the scene changes. Nothing here clears the starting flag, so an entry starts at most
// once.
void Game_VersusStageEntry_ctor(Game::VersusStageEntry* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

namespace
{
constexpr int32_t kVersusTimedSeriesBouts = 3;

// Like a stage's start, through the battle-loading scene; a versus bout spends no energy.
void StartVersusBouts(Game::VersusStageEntry* self, int32_t bouts)
{
    // Both buttons share this flag, so a second press, even of the other button, neither resets
    // the bout count nor loads the scene again.
    if (self->starting)
        return;
    self->starting = true;
    Game::GameState::SetUpVersusBattle();
    Game::GameState::set_BoutSeriesLeft(bouts);
    Game::GameState::set_NextScene(game::Text(roles::kBattleScene));
    game::flow::LoadScene(roles::kLoadingScene);
}
} // namespace

void Game_VersusStageEntry_StartVersusStage(Game::VersusStageEntry* self, const ZentuMethod*)
{
    StartVersusBouts(self, 1);
}
void Game_VersusStageEntry_StartTimedSeries(Game::VersusStageEntry* self, const ZentuMethod*)
{
    StartVersusBouts(self, kVersusTimedSeriesBouts);
}

void Game_GameState_SetUpVersusBattle(const ZentuMethod*)
{
    Game::PlayerStats* stats = zentu::gen::NotNull(Game::PlayerStats::Instance());
    // The recalculation comes first because the static figures are copied just below.
    stats->RecalcAttack();
    Game_PlayerStats_StaticFields* figures = Statics_Game_PlayerStats();
    Game::GameState::set_VersusAttack(static_cast<int32_t>(figures->battleAttack));
    Game::GameState::set_VersusCritPermille(figures->battleCritPermille);
    // Rounded halves to even, as the player's hero's own hit points are.
    Game::GameState::set_VersusHealth(
        static_cast<int32_t>(std::nearbyint(static_cast<double>(Game::PlayerStats::CalcMaxHealth()))));
    Game::GameState::set_VersusDefense(0.0f);
    Game::GameState::set_VersusLevel(stats->LevelFromExperience(Game::GameState::Experience()));
    // A missing row leaves four zeros, and a short one zeros at its end: a row of 5 and 9 gives 5,
    // 9, 0, 0. Entries past the fourth are ignored.
    int32_t skills[4] = {0, 0, 0, 0};
    if (zentu::vm::ManagedArray* row = hero::WeaponSkillRow())
        for (int32_t slot = 0; slot < 4 && slot < static_cast<int32_t>(row->length); ++slot)
            skills[slot] = game::At<int32_t>(row, slot);
    Game::GameState::SetVersusSkillIds(skills[0], skills[1], skills[2], skills[3]);
    Game::GameState::set_FlagC(true);
}
