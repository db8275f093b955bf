// Game.PoolProjectile: the flying object of the stage director's fourth shared pool. Its stop gives the copy
// back to the pool and empties the launcher's slot, switches the trail's emission off and deactivates the
// object; an enemy it hits stops it the same way.
#include "Game.gen.h"
#include "scripts/game/services/ScriptText.h"

using namespace game;
using zentu::vm::ZentuMethod;

// A slot index outside the launcher's slots raises the index error (the object stays active); without a
// trail the null-reference error comes after the slot was emptied.
void Game_PoolProjectile_Stop(Game_PoolProjectile_t* self, const ZentuMethod*)
{
    if (self->slots != nullptr)
    {
        VornaEngine_GameObject_t*& slot = At<VornaEngine_GameObject_t*>(self->slots, self->slotIndex);
        if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(self->stageDirector)))
            Call_Game_GameObjectPool_Return_VornaEngine_GameObject(zentu::gen::NotNull(self->stageDirector->sharedPoolD), slot);
        slot = nullptr;
    }
    Call_VornaEngine_ParticleSystem_set_enableEmission_Boolean(zentu::gen::NotNull(self->trail), false);
    Call_VornaEngine_GameObject_SetActive_Boolean(Call_VornaEngine_Component_get_gameObject(self), false);
}

void Game_PoolProjectile_StopByHit(Game_PoolProjectile_t* self, const ZentuMethod*) { Call_Game_PoolProjectile_Stop(self); }
