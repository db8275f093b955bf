// Game.HeroAutoPilot: the versus opponent's player. It plays the AI hero (`HeroTypeD`) through the hero's own
// operations: idle for 5 s after it is made, then every `interval` it walks the hero towards the player (or
// back from the section's bounds), and when close it attacks at random, now and then uses one of the hero's
// four skills, and after several close calls in a row forces a jump attack.
#include <cmath>

#include "Game.gen.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/heroes/AutoPilotSupport.h"
#include "scripts/game/services/GameScript.h"

using namespace game;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace
{
using Pilot = Game::HeroAutoPilot;
using AiHero = Game::HeroTypeD;
using GameObject = VornaEngine::GameObject;

using game::autopilot::kAttackDistance;
using game::autopilot::kTurnBack;
// The distance that counts as a close call.
constexpr float kCloseCallDistance = 2.0f;
constexpr float kIdleSeconds = 5.0f;

float OwnX(Pilot* self) { return self->ownTransform->localPosition().x; }
AiHero* HeroOf(Pilot* self) { return zentu::gen::NotNull(self->hero); }
Game::StageDirector* DirectorOf(Pilot* self) { return zentu::gen::NotNull(self->stageDirector); }

} // namespace

// ---- HeroAutoPilot ----

bool Game_HeroAutoPilot_U3CStartU3Ec_Iterator_MoveNext(Game_HeroAutoPilot_U3CStartU3Ec_Iterator_t* it,
                                                       const ZentuMethod*)
{
    Pilot* self = it->m_This;
    ZENTU_ITERATOR(it);
    {
        GameObject* own = self->gameObject();
        self->hero = Component<Game::HeroTypeD>(own);
        GameObject* manager = VornaEngine::GameObject::Find(Text(roles::kBattleManagerObject));
        self->battleScreen = Component<Game::BattleScreenController>(manager);
        self->stageDirector = Component<Game::StageDirector>(manager);
        self->ownTransform = self->transform();
    }
    ZENTU_YIELD(Wait(kIdleSeconds));
    self->armed = true;
    self->skillsEnabled = true;
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

void Game_HeroAutoPilot_Update(Pilot* self, const ZentuMethod*)
{
    if (!self->armed)
        return;
    if (zentu::gen::NotNull(self->battleScreen)->battleOver || DirectorOf(self)->stageCleared)
    {
        HeroOf(self)->moveInput = 0.0f;
        return;
    }
    const float dt = VornaEngine::Time::deltaTime();
    self->retargetTimer += dt;
    if (self->retargetTimer >= self->interval)
    {
        self->retargetTimer = 0.0f;
        self->dx = OwnX(self) < DirectorOf(self)->rightBound ? kTurnBack : -kTurnBack;
        self->AcquireTarget();
    }
    self->decisionTimer += dt;
    if (!(self->decisionTimer > self->interval))
        return;
    if (std::fabs(self->dx) < kAttackDistance)
    {
        if (self->skillsEnabled && Call_VornaEngine_Random_Range_Int32_Int32(1, 10) <= 4)
            self->TryRandomSkill();
        if (self->closeCount > self->closeLimit)
        {
            HeroOf(self)->StartAirAttack();
            HeroOf(self)->RequestAttack();
            self->closeCount = 0;
        }
        self->RandomAttack();
    }
    else if (OwnX(self) >= DirectorOf(self)->rightBound)
        self->dx = -kTurnBack;
    else if (OwnX(self) <= DirectorOf(self)->leftBound)
        self->dx = kTurnBack;
    self->decisionTimer = 0.0f;
}

void Game_HeroAutoPilot_AcquireTarget(Pilot* self, const ZentuMethod*)
{
    self->target = VornaEngine::GameObject::FindWithTag(Text(roles::kPlayerTag));
    self->ownPos = self->ownTransform->localPosition();
    const float targetX = self->target->transform()->localPosition().x;
    self->dx = targetX - self->ownPos.x;
    if (std::fabs(self->dx) < kCloseCallDistance)
        ++self->closeCount;
    HeroOf(self)->moveInput = game::autopilot::WalkInputToward(self->dx);
}

// 1 to 39: skills 1 to 3 for 1-9, 10-19 and 20-29, skill 4 for 30-39.
void Game_HeroAutoPilot_TryRandomSkill(Pilot* self, const ZentuMethod*)
{
    AiHero* hero = HeroOf(self);
    switch (game::autopilot::SkillSlotOfDraw(Call_VornaEngine_Random_Range_Int32_Int32(1, 40)))
    {
    case 1:
        hero->UseSkill1();
        break;
    case 2:
        hero->UseSkill2();
        break;
    case 3:
        hero->UseSkill3();
        break;
    default:
        hero->UseSkill4();
        break;
    }
}

// 1 to 39: 1-2 a jump attack, 3-7 a dash attack, the rest none; the attack button follows in every case.
void Game_HeroAutoPilot_RandomAttack(Pilot* self, const ZentuMethod*)
{
    const int32_t r = Call_VornaEngine_Random_Range_Int32_Int32(1, 40);
    AiHero* hero = HeroOf(self);
    if (r <= 2)
    {
        hero->StartAirAttack();
        hero->RequestAttack();
    }
    else if (r <= 7)
        hero->StartDashAttack();
    hero->RequestAttack();
}
