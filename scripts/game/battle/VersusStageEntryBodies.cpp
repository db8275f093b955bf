// Game.VersusStageEntry and the game state's versus set-up: the stage screen's way into a versus battle.
#include <cmath>

#include "Game.gen.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/flow/FlowSupport.h"
#include "scripts/game/heroes/HeroActions.h"
#include "scripts/game/services/GameScript.h"

using zentu::vm::ZentuMethod;
namespace roles = game::roles;

void Game_VersusStageEntry_ctor(Game_VersusStageEntry_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

namespace
{
constexpr int32_t kVersusTimedSeriesBouts = 3;

// Like a stage's start, through the battle-loading scene; a versus bout spends no energy.
void StartVersusBouts(Game_VersusStageEntry_t* self, int32_t bouts)
{
    if (self->starting)
        return;
    self->starting = true;
    Call_Game_GameState_SetUpVersusBattle();
    Call_Game_GameState_set_BoutSeriesLeft_Int32(bouts);
    Call_Game_GameState_set_NextScene_String(game::Text(roles::kBattleScene));
    game::flow::LoadScene(roles::kLoadingScene);
}
} // namespace

void Game_VersusStageEntry_StartVersusStage(Game_VersusStageEntry_t* self, const ZentuMethod*)
{
    StartVersusBouts(self, 1);
}
void Game_VersusStageEntry_StartTimedSeries(Game_VersusStageEntry_t* self, const ZentuMethod*)
{
    StartVersusBouts(self, kVersusTimedSeriesBouts);
}

void Game_GameState_SetUpVersusBattle(const ZentuMethod*)
{
    Game_PlayerStats_t* stats = zentu::gen::NotNull(Call_Game_PlayerStats_get_Instance());
    Call_Game_PlayerStats_RecalcAttack(stats);
    Game_PlayerStats_StaticFields* figures = Statics_Game_PlayerStats();
    Call_Game_GameState_set_VersusAttack_Int32(static_cast<int32_t>(figures->battleAttack));
    Call_Game_GameState_set_VersusCritPermille_Int32(figures->battleCritPermille);
    // Rounded halves to even, as the player's hero's own hit points are.
    Call_Game_GameState_set_VersusHealth_Int32(
        static_cast<int32_t>(std::nearbyint(static_cast<double>(Call_Game_PlayerStats_CalcMaxHealth()))));
    Call_Game_GameState_set_VersusDefense_Single(0.0f);
    Call_Game_GameState_set_VersusLevel_Int32(
        Call_Game_PlayerStats_LevelFromExperience_Int64(stats, Call_Game_GameState_get_Experience()));
    int32_t skills[4] = {0, 0, 0, 0};
    if (zentu::vm::ManagedArray* row = hero::WeaponSkillRow())
        for (int32_t slot = 0; slot < 4 && slot < static_cast<int32_t>(row->length); ++slot)
            skills[slot] = game::At<int32_t>(row, slot);
    Call_Game_GameState_SetVersusSkillIds_Int32_Int32_Int32_Int32(skills[0], skills[1], skills[2], skills[3]);
    Call_Game_GameState_set_FlagC_Boolean(true);
}
