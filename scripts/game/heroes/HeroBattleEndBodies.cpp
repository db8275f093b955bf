// What the battle's end asks of the player's hero (Game.HeroBase): the stop in the final pose.
#include "scripts/game/heroes/HeroActions.h"

using namespace game;
using zentu::vm::ZentuMethod;

// Stops every action as for the result screen, then strikes the pose: 2 the defeat pose (the stand flag off
// and a cross-fade of 0.1 s to the defeat state), any other the standing pose.
void Game_HeroBase_StopForBattleEnd_Int32(Game::HeroBase* self, int32_t pose_, const ZentuMethod*)
{
    self->ResetForResult(1);
    self->chargeValue = 0.0f;
    if (pose_ != 2)
        return;
    hero::SetBool(self, roles::kIdleParameter, false);
    hero::CrossFade(self, self->deathStateHash, 0.1f);
}
