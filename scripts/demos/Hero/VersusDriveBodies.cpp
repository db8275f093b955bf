// The versus session's drive: versus mode saved, the battle's AI hero played through its own commands,
// phase by phase on the game clock, each phase's outcome logged as "VersusDrive: ...".
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Game.gen.h"
#include "VornaDemos.gen.h"
#include "scripts/game/services/ScriptText.h"

using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

// The helpers' names are the drive's own: the batch build joins this file with the hero's drive.
namespace
{
using VsDriver = VornaDemos_VersusSessionDriver_t;
using GameObject = VornaEngine_GameObject_t;
using V3 = VornaEngine_Vector3_t;

// Logged, and shown as the caption's status line.
void VsSay(const std::string& line)
{
    game::Log(game::Text("VersusDrive: " + line));
    Call_VornaDemos_DemoCaption_Say_String(game::Text(line));
}
std::string VsNumber(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}
const char* VsFlag(bool value) { return value ? "True" : "False"; }
V3 VsAt(GameObject* o) { return Call_VornaEngine_Transform_get_localPosition(Call_VornaEngine_GameObject_get_transform(o)); }
void VsNext(VsDriver* self)
{
    ++self->phase;
    self->clock = 0.0f;
}
bool VsRunBool(Game_HeroTypeD_t* hero) { return Call_VornaEngine_Animator_GetBool_String(hero->bodyAnimator, game::Text("Run")); }
std::string VsHitName(Game_HeroTypeD_t* hero) { return game::Utf8(Call_VornaEngine_Object_get_name(hero->hitbox)); }
// The player's hero's body: the screen's player object.
GameObject* VsPlayerBody(Game_HeroTypeD_t* hero) { return hero->battleScreen != nullptr ? hero->battleScreen->playerObject : nullptr; }
} // namespace

void VornaDemos_VersusSessionDriver_ctor(VsDriver* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

// Versus mode is saved before the battle loads, so its director makes the AI hero; the opponent is given
// four skills (the body-effect jump strike, the weapon rain, the standing strike, the long jump), as a
// versus match's set-up gives its opponent's.
void VornaDemos_VersusSessionDriver_Awake(VsDriver*, const ZentuMethod*)
{
    Call_Game_GameState_set_FlagC_Boolean(true);
    Call_Game_GameState_SetVersusSkillIds_Int32_Int32_Int32_Int32(101, 106, 201, 107);
}

void VornaDemos_VersusSessionDriver_Update(VsDriver* self, const ZentuMethod*)
{
    self->clock += Call_VornaEngine_Time_get_deltaTime();
    Game_HeroTypeD_t* hero = self->hero;
    if (self->phase == 0)
    {
        GameObject* rival = Call_VornaEngine_GameObject_FindWithTag_String(game::Text("VersusHero"));
        if (rival == nullptr)
            return;
        hero = IsInst_Game_HeroTypeD(reinterpret_cast<ManagedObject*>(
            Call_VornaEngine_GameObject_GetComponent_System_Type(rival, game::TypeObjectOf(zentu::gen::kType_Game_HeroTypeD))));
        if (hero == nullptr || hero->body == nullptr || hero->skillSpawner == nullptr || VsPlayerBody(hero) == nullptr)
            return;
        self->hero = hero;
        // The drive's save has no character, so the player's hero starts without hit points: the AI hero's
        // first strike would end the bout (and stop the AI hero). It is given enough for the drive's strikes.
        if (auto* health = IsInst_Game_HeroHealth(reinterpret_cast<ManagedObject*>(
                Call_VornaEngine_GameObject_GetComponent_System_Type(VsPlayerBody(hero), game::TypeObjectOf(zentu::gen::kType_Game_HeroHealth)))))
            health->hp = health->maxHp = 100000;
        // The drive plays the AI hero itself: the opponent's own pilot, which the stage director adds, stays off.
        if (auto* pilot = IsInst_VornaEngine_Behaviour(reinterpret_cast<ManagedObject*>(
                Call_VornaEngine_GameObject_GetComponent_System_Type(rival, game::TypeObjectOf(zentu::gen::kType_Game_HeroAutoPilot)))))
            Call_VornaEngine_Behaviour_set_enabled_Boolean(pilot, false);
        // So does the player's auto-battle on the battle manager, which versus mode switches on by itself:
        // halted, it leaves the player's hero standing where the drive measures from.
        if (GameObject* manager = Call_VornaEngine_GameObject_Find_String(game::Text("BattleManager")))
            if (auto* own = IsInst_Game_PlayerAutoPilot(reinterpret_cast<ManagedObject*>(
                    Call_VornaEngine_GameObject_GetComponent_System_Type(manager, game::TypeObjectOf(zentu::gen::kType_Game_PlayerAutoPilot)))))
                own->halted = true;
        const V3 at = VsAt(hero->body);
        VsSay("the versus battle runs; the AI hero " + game::Utf8(Call_VornaEngine_Object_get_name(rival)) + " stands at x " + VsNumber(at.x) + ", z " +
            VsNumber(at.z) + ", bounds " + VsNumber(hero->leftBound) + " to " + VsNumber(hero->rightBound));
        VsSay("skills " + std::to_string(hero->skill1Id) + " " + std::to_string(hero->skill2Id) + " " + std::to_string(hero->skill3Id) + " " +
            std::to_string(hero->skill4Id));
        VsNext(self);
        return;
    }
    if (hero == nullptr)
        return;
    const V3 at = VsAt(hero->body);
    const float playerX = VsAt(VsPlayerBody(hero)).x;
    switch (self->phase)
    {
    case 1: // towards the player's hero
        if (self->clock < 0.5f)
            return;
        self->markX = at.x;
        hero->moveInput = playerX < at.x ? -44.0f : 44.0f;
        VsNext(self);
        return;
    case 2: // running, then close enough
        if (self->clock >= 0.5f && self->markX >= 0.0f)
        {
            VsSay(std::string("moving ") + VsFlag(hero->moving) + ", run bool " + VsFlag(VsRunBool(hero)) + ", speed " + VsNumber(hero->moveSpeed) + ", facing left " +
                VsFlag(hero->bodySprite->Flip));
            self->markX = -1000.0f;
        }
        if (std::fabs(at.x - playerX) > 3.0f && self->clock < 8.0f)
            return;
        hero->moveInput = 0.0f;
        VsSay(std::string("reached the player's hero: ") + VsFlag(std::fabs(at.x - playerX) <= 3.0f));
        VsNext(self);
        return;
    case 3: // two attack requests: the first strike, the second queued
        if (self->clock < 0.3f)
            return;
        hero->attackRequestLatch = false;
        Call_Game_HeroTypeD_RequestAttack(hero);
        VsSay("strike requested: first " + std::string(VsFlag(hero->attackStep1Running)) + ", hit " + VsHitName(hero));
        VsNext(self);
        return;
    case 4:
        if (self->clock < 0.2f)
            return;
        hero->attackRequestLatch = false;
        Call_Game_HeroTypeD_RequestAttack(hero);
        VsSay("strike requested again: second queued " + std::string(VsFlag(hero->attackStep2Queued)));
        VsNext(self);
        return;
    case 5:
        if (self->clock < 1.2f)
            return;
        VsSay("strikes over: first " + std::string(VsFlag(hero->attackStep1Running)) + ", second " + VsFlag(hero->attackStep2Queued) + ", streak " +
            std::to_string(hero->comboStreak));
        self->markX = at.x;
        Call_Game_HeroTypeD_StartDashAttack(hero);
        VsSay("dash started: dashing " + std::string(VsFlag(hero->dashing)));
        VsNext(self);
        return;
    case 6:
        if (self->clock < 0.8f)
            return;
        VsSay("dashed " + VsNumber(std::fabs(at.x - self->markX)) + ", dashing " + VsFlag(hero->dashing));
        Call_Game_HeroTypeD_StartAirAttack(hero);
        VsSay("jump started: jumping " + std::string(VsFlag(hero->jumping)));
        self->markX = 0.0f;
        VsNext(self);
        return;
    case 7:
        self->markX = std::max(self->markX, at.y);
        if (self->clock < 0.8f)
            return;
        VsSay("jumped to " + VsNumber(self->markX) + " and landed at y " + VsNumber(at.y) + ", jumping " + VsFlag(hero->jumping));
        Call_Game_HeroTypeD_UseSkill1(hero);
        VsSay("skill 1 used: busy " + std::string(VsFlag(hero->skill1Busy)) + ", hit " + VsHitName(hero));
        VsNext(self);
        return;
    case 8: // back before the player for the last frame
        if (self->clock < 4.0f)
            return;
        VsSay("skill 1 over: busy " + std::string(VsFlag(hero->skill1Busy)) + ", fill above 0 " + VsFlag(hero->skill1Fill > 0.0f));
        hero->moveInput = playerX < at.x ? -44.0f : 44.0f;
        VsNext(self);
        return;
    case 9:
        if (std::fabs(at.x - playerX) > 2.5f && self->clock < 6.0f)
            return;
        hero->moveInput = 0.0f;
        VsSay("standing at " + VsNumber(at.x - playerX) + " from the player's hero");
        VsSay("done");
        VsNext(self);
        return;
    default:
        return;
    }
}
