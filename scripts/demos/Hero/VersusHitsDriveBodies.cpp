// The versus hits session's drive: versus mode and the opponent's values saved, the player's hero's strikes
// played against the standing AI hero, the AI hero's health logged as "VersusHits: ...".
#include <cstdio>
#include <string>

#include "Game.gen.h"
#include "VornaDemos.gen.h"
#include "scripts/game/services/ScriptText.h"

using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

// The helpers' names are the drive's own: the batch build joins this file with the other drives.
namespace
{
using HitsDriver = VornaDemos_VersusHitsDriver_t;
using GameObject = VornaEngine_GameObject_t;
using V3 = VornaEngine_Vector3_t;

// Logged, and shown as the caption's status line.
void HitsSay(const std::string& line)
{
    game::Log(game::Text("VersusHits: " + line));
    Call_VornaDemos_DemoCaption_Say_String(game::Text(line));
}
std::string HitsNumber(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    return text;
}
ManagedObject* HitsComponent(GameObject* o, int32_t type)
{
    return reinterpret_cast<ManagedObject*>(Call_VornaEngine_GameObject_GetComponent_System_Type(o, game::TypeObjectOf(type)));
}
V3 HitsAt(GameObject* o) { return Call_VornaEngine_Transform_get_localPosition(Call_VornaEngine_GameObject_get_transform(o)); }
std::string HitsGauge(Game_HeroHealthB_t* health)
{
    return "hp " + std::to_string(health->hp) + ", gauge '" + game::Utf8(Call_Game_UILabel_get_text(health->hpLabel)) + "', bar " +
           HitsNumber(Call_Game_AtlasSprite_get_fillAmount(health->hpBar));
}
} // namespace

void VornaDemos_VersusHitsDriver_ctor(HitsDriver* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

// Versus mode and the opponent saved before the battle loads: 250 hit points, defence 400 (a reduction of
// 400 x 0.001 x 0.3 x 0.25 = 3 %), level 7, no skills; and the player's battle attack 120 with a critical
// chance of 10 %, as the versus set-up gives them (the battle screen does not work them out yet).
void VornaDemos_VersusHitsDriver_Awake(HitsDriver*, const ZentuMethod*)
{
    Call_Game_GameState_set_FlagC_Boolean(true);
    Call_Game_GameState_SetVersusSkillIds_Int32_Int32_Int32_Int32(0, 0, 0, 0);
    Call_Game_GameState_set_VersusHealth_Int32(250);
    Call_Game_GameState_set_VersusDefense_Single(400.0f);
    Call_Game_GameState_set_VersusLevel_Int32(7);
    Statics_Game_PlayerStats()->battleAttack = 120;
    Statics_Game_PlayerStats()->battleCritPermille = 100;
}

void VornaDemos_VersusHitsDriver_Update(HitsDriver* self, const ZentuMethod*)
{
    self->clock += Call_VornaEngine_Time_get_deltaTime();
    if (self->phase == 0)
    {
        GameObject* rival = Call_VornaEngine_GameObject_FindWithTag_String(game::Text("VersusHero"));
        if (rival == nullptr)
            return;
        auto* hero = IsInst_Game_HeroTypeD(HitsComponent(rival, zentu::gen::kType_Game_HeroTypeD));
        auto* health = IsInst_Game_HeroHealthB(HitsComponent(rival, zentu::gen::kType_Game_HeroHealthB));
        if (hero == nullptr || health == nullptr || hero->body == nullptr || hero->battleScreen == nullptr || hero->battleScreen->hero == nullptr ||
            hero->battleScreen->playerObject == nullptr || health->bodyObject == nullptr)
            return;
        self->rival = hero;
        // The drive plays the AI hero itself: the opponent's own pilot, which the stage director adds, stays off.
        if (auto* pilot = IsInst_VornaEngine_Behaviour(reinterpret_cast<ManagedObject*>(
                Call_VornaEngine_GameObject_GetComponent_System_Type(rival, game::TypeObjectOf(zentu::gen::kType_Game_HeroAutoPilot)))))
            Call_VornaEngine_Behaviour_set_enabled_Boolean(pilot, false);
        self->rivalHealth = health;
        Call_VornaEngine_GameObject_AddComponent_System_Type(Call_VornaEngine_Component_get_gameObject(hero->battleScreen),
                                                             game::TypeObjectOf(zentu::gen::kType_Game_VersusEndProbe));
        HitsSay("the AI hero on the layer " + game::Utf8(Call_VornaEngine_LayerMask_LayerToName_Int32(Call_VornaEngine_GameObject_get_layer(rival))));
        HitsSay("the AI hero's health: " + HitsGauge(health) + ", a hit " + std::to_string(health->baseDamage) + ", critical chance " +
                std::to_string(health->critPermille) + ", reduction " + HitsNumber(health->damageReduction));
        self->lastHp = health->hp;
        ++self->phase;
        self->clock = 0.0f;
        return;
    }
    Game_HeroTypeD_t* hero = self->rival;
    Game_HeroHealthB_t* health = self->rivalHealth;
    if (hero == nullptr || health == nullptr)
        return;
    Game_HeroBase_t* player = hero->battleScreen->hero;
    GameObject* playerBody = hero->battleScreen->playerObject;
    if (self->phase == 1)
    {
        // The AI hero stands 1.5 in front of the player's hero, which faces it.
        if (self->clock < 1.0f)
            return;
        const V3 at = HitsAt(playerBody);
        const V3 rivalAt = HitsAt(hero->body);
        Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(Call_VornaEngine_GameObject_get_transform(hero->body),
                                                                         V3{at.x + 1.5f, rivalAt.y, rivalAt.z});
        hero->moveInput = 0.0f;
        zentu::gen::NotNull(player->bodySprite)->Flip = false;
        ++self->phase;
        self->clock = 0.0f;
        return;
    }
    if (self->phase == 2)
    {
        if (health->hp != self->lastHp)
        {
            HitsSay("hit: " + std::to_string(self->lastHp - health->hp) + " taken, " + HitsGauge(health) + ", last " +
                    game::Utf8(health->lastHitterName) + (health->lastHitCritical ? " critical" : ""));
            self->lastHp = health->hp;
        }
        if (health->hp <= 0 || self->clock > 30.0f)
        {
            HitsSay("defeated " + std::string(health->hp <= 0 ? "True" : "False") + " after " + std::to_string(self->presses) + " presses, " +
                    HitsGauge(health) + ", locked " + (health->hitLocked ? "True" : "False"));
            ++self->phase;
            self->clock = 0.0f;
            return;
        }
        if (self->clock >= 0.4f)
        {
            // The strikes carry the player's hero forward: the AI hero is stood in reach again each time.
            const V3 at = HitsAt(playerBody);
            const V3 rivalAt = HitsAt(hero->body);
            Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(Call_VornaEngine_GameObject_get_transform(hero->body),
                                                                             V3{at.x + 1.5f, rivalAt.y, rivalAt.z});
            Call_Game_HeroBase_StartAttack(player);
            ++self->presses;
            self->clock = 0.0f;
        }
        return;
    }
    if (self->phase == 3 && self->clock > 1.0f)
    {
        HitsSay("after the defeat: " + HitsGauge(health));
        HitsSay("done");
        ++self->phase;
    }
}
