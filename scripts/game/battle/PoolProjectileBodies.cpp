// Game.PoolProjectile: a flying object of the stage director's fourth shared pool. Its launcher puts it in a
// slot, gives it a direction and lets it go; it then flies by itself until it falls to a height of -1 or an
// enemy it hits stops it, which gives the copy back to the pool, switches off its trail and deactivates it.
#include "Game.gen.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/services/GameScript.h"

using namespace game;
using zentu::vm::ZentuMethod;

namespace
{
using Projectile = Game::PoolProjectile;
using GameObject = VornaEngine::GameObject;

// The slot first (a slot index outside the slots raises the index error here, so the object stays
// active), then the trail (none raises the null-reference error after the slot was emptied), then the
// object itself.
void StopProjectileFlight(Projectile* self)
{
    // Set by a launcher: a prefab's copy is loaded with an empty array.
    if (self->slots != nullptr && self->slots->length > 0)
    {
        GameObject*& slot = At<GameObject*>(self->slots, self->slotIndex);
        if (Alive(self->stageDirector))
            self->stageDirector->sharedPoolD->Return(slot);
        slot = nullptr;
    }
    self->trail->set_enableEmission(false);
    self->gameObject()->SetActive(false);
}
} // namespace

void Game_PoolProjectile_Start(Projectile* self, const ZentuMethod*)
{
    GameObject* manager = zentu::gen::NotNull(VornaEngine::GameObject::Find(Text(roles::kBattleManagerObject)));
    self->stageDirector = Component<Game::StageDirector>(manager);
}

void Game_PoolProjectile_Update(Projectile* self, const ZentuMethod*)
{
    VornaEngine::Transform* t = self->transform();
    if (t->position().y > -1.0f)
    {
        const float dt = VornaEngine::Time::deltaTime();
        Call_VornaEngine_Transform_Translate_Single_Single_Single(t, dt * self->direction.x * self->speed,
                                                                  dt * self->direction.y * self->speed, 0.0f);
    }
    else
        StopProjectileFlight(self);
}

void Game_PoolProjectile_Stop(Projectile* self, const ZentuMethod*) { StopProjectileFlight(self); }
void Game_PoolProjectile_StopByHit(Projectile* self, const ZentuMethod*) { StopProjectileFlight(self); }
