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
using Pilot = Game_HeroAutoPilot_t;
using AiHero = Game_HeroTypeD_t;
using GameObject = VornaEngine_GameObject_t;

using game::autopilot::kAttackDistance;
using game::autopilot::kTurnBack;
// The distance that counts as a close call.
constexpr float kCloseCallDistance = 2.0f;
constexpr float kIdleSeconds = 5.0f;

float OwnX(Pilot* self)
{
    return Call_VornaEngine_Transform_get_localPosition(zentu::gen::NotNull(self->ownTransform)).x;
}
AiHero* HeroOf(Pilot* self) { return zentu::gen::NotNull(self->hero); }
Game_StageDirector_t* DirectorOf(Pilot* self) { return zentu::gen::NotNull(self->stageDirector); }

} // namespace

// ---- HeroAutoPilot ----

// States: 0 the look-up and the idle wait, 1 armed, then one frame; 2 the end.
bool Game_HeroAutoPilot_U3CStartU3Ec_Iterator_MoveNext(Game_HeroAutoPilot_U3CStartU3Ec_Iterator_t* it,
                                                       const ZentuMethod*)
{
    Pilot* self = it->m_This;
    switch (it->m_State)
    {
    case 0:
    {
        GameObject* own = Call_VornaEngine_Component_get_gameObject(self);
        self->hero = Component<Game_HeroTypeD_t>(own);
        GameObject* manager = Call_VornaEngine_GameObject_Find_String(Text(roles::kBattleManagerObject));
        self->battleScreen = Component<Game_BattleScreenController_t>(manager);
        self->stageDirector = Component<Game_StageDirector_t>(manager);
        self->ownTransform = Call_VornaEngine_Component_get_transform(self);
        return zentu::gen::Yield(it, 1, Wait(kIdleSeconds));
    }
    case 1:
        self->armed = true;
        self->skillsEnabled = true;
        return zentu::gen::Yield(it, 2, nullptr);
    default:
        return zentu::gen::Finish(it);
    }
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
    const float dt = Call_VornaEngine_Time_get_deltaTime();
    self->retargetTimer += dt;
    if (self->retargetTimer >= self->interval)
    {
        self->retargetTimer = 0.0f;
        self->dx = OwnX(self) < DirectorOf(self)->rightBound ? kTurnBack : -kTurnBack;
        Call_Game_HeroAutoPilot_AcquireTarget(self);
    }
    self->decisionTimer += dt;
    if (!(self->decisionTimer > self->interval))
        return;
    if (std::fabs(self->dx) < kAttackDistance)
    {
        if (self->skillsEnabled && Call_VornaEngine_Random_Range_Int32_Int32(1, 10) <= 4)
            Call_Game_HeroAutoPilot_TryRandomSkill(self);
        if (self->closeCount > self->closeLimit)
        {
            Call_Game_HeroTypeD_StartAirAttack(HeroOf(self));
            Call_Game_HeroTypeD_RequestAttack(HeroOf(self));
            self->closeCount = 0;
        }
        Call_Game_HeroAutoPilot_RandomAttack(self);
    }
    else if (OwnX(self) >= DirectorOf(self)->rightBound)
        self->dx = -kTurnBack;
    else if (OwnX(self) <= DirectorOf(self)->leftBound)
        self->dx = kTurnBack;
    self->decisionTimer = 0.0f;
}

void Game_HeroAutoPilot_AcquireTarget(Pilot* self, const ZentuMethod*)
{
    self->target = Call_VornaEngine_GameObject_FindWithTag_String(Text(roles::kPlayerTag));
    self->ownPos = Call_VornaEngine_Transform_get_localPosition(zentu::gen::NotNull(self->ownTransform));
    const float targetX = Call_VornaEngine_Transform_get_localPosition(
                              Call_VornaEngine_GameObject_get_transform(zentu::gen::NotNull(self->target)))
                              .x;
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
        Call_Game_HeroTypeD_UseSkill1(hero);
        break;
    case 2:
        Call_Game_HeroTypeD_UseSkill2(hero);
        break;
    case 3:
        Call_Game_HeroTypeD_UseSkill3(hero);
        break;
    default:
        Call_Game_HeroTypeD_UseSkill4(hero);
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
        Call_Game_HeroTypeD_StartAirAttack(hero);
        Call_Game_HeroTypeD_RequestAttack(hero);
    }
    else if (r <= 7)
        Call_Game_HeroTypeD_StartDashAttack(hero);
    Call_Game_HeroTypeD_RequestAttack(hero);
}
