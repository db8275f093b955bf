// The constructors of the battle classes declared ahead of their bodies: each runs its base's constructor and
// sets the fields that have constructor values (the radar's, the flying object's, the battle-loading screen's);
// the other fields keep their zero values.
#include "Game.gen.h"
#include "scripts/corlib/DelegateBodies.h"

using zentu::vm::ZentuMethod;

ZENTU_DELEGATE_CTOR(Game_VCJoystickHandler)
void Game_VCJoystickHandler_Invoke_Game_VCAnalogJoystickBase(Game::VCJoystickHandler* self,
                                                             Game::VCAnalogJoystickBase* joystick_, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), joystick_);
}
ZENTU_DELEGATE_CTOR(Game_VCButtonHandler)
void Game_VCButtonHandler_Invoke_Game_VCButtonBase(Game::VCButtonHandler* self, Game::VCButtonBase* button_,
                                                   const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), button_);
}
// The radar: empty lists of the last refresh, an empty marker pool, at most 30 markers, 3 radar units per
// world unit.
void Game_BattleRadar_ctor(Game::BattleRadar* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->trackedPositions = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Vector3), 0);
    self->enemyObjects = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_GameObject), 0);
    self->bossObjects = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_GameObject), 0);
    self->trackedObjects = New_System_Collections_ArrayList();
    self->markerPool = New_Game_GameObjectPool();
    self->maxMarkers = 30;
    self->radarScale = 3.0f;
}
// A pooled flying object: no direction yet, 4 units a second.
void Game_PoolProjectile_ctor(Game::PoolProjectile* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->speed = 4.0f;
}
void Game_WeaponRainEffect_ctor(Game::WeaponRainEffect* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_SlashSequenceEffect_ctor(Game::SlashSequenceEffect* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_WeaponStrikeEffect_ctor(Game::WeaponStrikeEffect* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
