// The versus pilot session's drive: versus mode and an opponent saved before the battle loads, then the
// battle watched without a command to either hero, its steps logged as "VersusPilot: ...".
#include <cmath>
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
using PilotDriver = VornaDemos_VersusPilotDriver_t;
using GameObject = VornaEngine_GameObject_t;
using V3 = VornaEngine_Vector3_t;

// The skills the opponent's data gives its four slots: one of each kind the skill table gives a slot.
const int32_t kPilotOpponentSkills[4] = {101, 106, 201, 107};

// Logged, and shown as the caption's status line.
void PilotSay(const std::string& line)
{
    game::Log(game::Text("VersusPilot: " + line));
    Call_VornaDemos_DemoCaption_Say_String(game::Text(line));
}
std::string PilotNumber(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}
const char* PilotBool(bool value) { return value ? "True" : "False"; }
float PilotX(GameObject* o) { return Call_VornaEngine_Transform_get_localPosition(Call_VornaEngine_GameObject_get_transform(o)).x; }
ManagedObject* PilotComponent(GameObject* o, int32_t type)
{
    return reinterpret_cast<ManagedObject*>(Call_VornaEngine_GameObject_GetComponent_System_Type(o, game::TypeObjectOf(type)));
}
std::string PilotLabel(GameObject* parent, const char* name)
{
    if (parent == nullptr)
        return "(none)";
    VornaEngine_Transform_t* child = Call_VornaEngine_Transform_Find_String(Call_VornaEngine_GameObject_get_transform(parent), game::Text(name));
    if (child == nullptr)
        return "(none)";
    auto* label = IsInst_Game_UILabel(PilotComponent(Call_VornaEngine_Component_get_gameObject(child), zentu::gen::kType_Game_UILabel));
    return label == nullptr ? "(none)" : game::Utf8(Call_Game_UILabel_get_text(label));
}
// A skill slot's busy flag seen rising: the skill of that slot started.
void PilotSkillSeen(PilotDriver* self, int slot, bool busy, bool& was)
{
    if (busy && !was)
    {
        const int32_t ids[] = {self->rival->skill1Id, self->rival->skill2Id, self->rival->skill3Id, self->rival->skill4Id};
        ++self->skills;
        PilotSay("the AI hero uses skill " + std::to_string(slot) + " (" + std::to_string(ids[slot - 1]) + "), its strike box " +
                 game::Utf8(Call_VornaEngine_Object_get_name(self->rival->hitbox)));
    }
    was = busy;
}
} // namespace

void VornaDemos_VersusPilotDriver_ctor(PilotDriver* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

// What a versus set-up gives the battle: the mode and the opponent's values, its four skills among them.
// Won (1): the opponent falls to four of the player's strikes (400 x 0.25 = 100 against 400 hit points) and
// strikes for 10; lost (2): it has 100000 hit points and strikes for 500. The generators are seeded, so a
// run replays.
void VornaDemos_VersusPilotDriver_Awake(PilotDriver* self, const ZentuMethod*)
{
    self->mode = Call_VornaEngine_PlayerPrefs_GetInt_String(game::Text("demo.VersusPilot"));
    const bool won = self->mode == 1;
    Call_Game_RandomSources_SeedAll_Int32(35210);
    Call_Game_GameState_set_FlagC_Boolean(true);
    Call_Game_GameState_SetVersusSkillIds_Int32_Int32_Int32_Int32(kPilotOpponentSkills[0], kPilotOpponentSkills[1], kPilotOpponentSkills[2],
                                                                 kPilotOpponentSkills[3]);
    Call_Game_GameState_set_VersusHealth_Int32(won ? 400 : 100000);
    Call_Game_GameState_set_VersusDefense_Single(0.0f);
    Call_Game_GameState_set_VersusLevel_Int32(won ? 3 : 30);
    Call_Game_GameState_set_VersusAttack_Int32(won ? 40 : 2000);
    Call_Game_GameState_set_VersusCritPermille_Int32(0);
    Statics_Game_PlayerStats()->battleAttack = 400;
    Statics_Game_PlayerStats()->battleCritPermille = 0;
}

void VornaDemos_VersusPilotDriver_Update(PilotDriver* self, const ZentuMethod*)
{
    self->clock += Call_VornaEngine_Time_get_deltaTime();
    if (self->phase == 0)
    {
        GameObject* rivalObject = Call_VornaEngine_GameObject_FindWithTag_String(game::Text("VersusHero"));
        if (rivalObject == nullptr)
            return;
        auto* rival = IsInst_Game_HeroTypeD(PilotComponent(rivalObject, zentu::gen::kType_Game_HeroTypeD));
        auto* health = IsInst_Game_HeroHealthB(PilotComponent(rivalObject, zentu::gen::kType_Game_HeroHealthB));
        if (rival == nullptr || health == nullptr || rival->body == nullptr || rival->battleScreen == nullptr || rival->battleScreen->hero == nullptr ||
            rival->battleScreen->hero->health == nullptr || rival->battleScreen->timedModeHero != rival)
            return;
        self->rival = rival;
        self->rivalHealth = health;
        self->screen = rival->battleScreen;
        self->heroHealth = self->screen->hero->health;
        // The drive's save has no character, so the player's hero starts without hit points: it gets the
        // 2000 a character of its level would have.
        self->heroHealth->hp = self->heroHealth->maxHp = 2000;
        self->lastRivalHp = health->hp;
        self->lastHeroHp = self->heroHealth->hp;
        auto* pilot = IsInst_VornaEngine_Behaviour(PilotComponent(rivalObject, zentu::gen::kType_Game_HeroAutoPilot));
        PilotSay(std::string("the AI hero ") + game::Utf8(Call_VornaEngine_Object_get_name(rivalObject)) + " at x " + PilotNumber(PilotX(rivalObject)) +
                 ", its pilot on " + PilotBool(pilot != nullptr && Call_VornaEngine_Behaviour_get_enabled(pilot)) + ", skills " +
                 std::to_string(rival->skill1Id) + " " + std::to_string(rival->skill2Id) + " " + std::to_string(rival->skill3Id) + " " +
                 std::to_string(rival->skill4Id) + ", hit points " + std::to_string(health->hp) + " against the player's hero's " +
                 std::to_string(self->heroHealth->hp));
        ++self->phase;
        return;
    }
    Game_BattleScreenController_t* screen = self->screen;
    Game_HeroTypeD_t* rival = self->rival;
    if (screen == nullptr)
        return;
    if (self->phase == 1)
    {
        GameObject* player = screen->playerObject;
        const float apart = PilotX(rival->body) - PilotX(player);
        if (!self->walked && rival->moveInput != 0.0f)
        {
            self->walked = true;
            PilotSay("the pilot walks the AI hero towards the player's hero: input " + PilotNumber(rival->moveInput) + ", " + PilotNumber(apart) +
                     " apart, at " + PilotNumber(self->clock) + " s");
        }
        if (self->walked && !self->reached && std::fabs(apart) < 6.5f)
        {
            self->reached = true;
            PilotSay("the AI hero closes in: " + PilotNumber(std::fabs(apart)) + " apart");
        }
        if (rival->attackStep1Running && !self->wasStriking)
        {
            if (++self->strikes == 1)
                PilotSay("the AI hero strikes: its strike box " + game::Utf8(Call_VornaEngine_Object_get_name(rival->hitbox)));
        }
        self->wasStriking = rival->attackStep1Running;
        PilotSkillSeen(self, 1, rival->skill1Busy, self->wasBusy1);
        PilotSkillSeen(self, 2, rival->skill2Busy, self->wasBusy2);
        PilotSkillSeen(self, 3, rival->skill3Busy, self->wasBusy3);
        PilotSkillSeen(self, 4, rival->skill4Busy, self->wasBusy4);
        const int32_t rivalHp = self->rivalHealth->hp;
        if (rivalHp < self->lastRivalHp)
        {
            if (++self->rivalHits == 1)
                PilotSay("the AI hero takes the player's hero's hit: " + std::to_string(self->lastRivalHp - rivalHp) + ", its gauge at " +
                         PilotLabel(self->rivalHealth->hpGauge, "Label"));
        }
        self->lastRivalHp = rivalHp;
        const int64_t heroHp = self->heroHealth->hp;
        if (heroHp < self->lastHeroHp)
        {
            if (++self->heroHits == 1)
                PilotSay("the player's hero takes the AI hero's hit: " + std::to_string(self->lastHeroHp - heroHp));
        }
        self->lastHeroHp = heroHp;
        if (screen->battleOver)
        {
            PilotSay("the bout over at " + PilotNumber(self->clock) + " s: the AI hero's hit points " + std::to_string(rivalHp) + ", the player's hero's " +
                     std::to_string(heroHp) + "; strikes " + std::to_string(self->strikes) + ", skills " + std::to_string(self->skills) +
                     ", hits taken by the AI hero " + std::to_string(self->rivalHits) + ", by the player's hero " + std::to_string(self->heroHits));
            ++self->phase;
            self->clock = 0.0f;
        }
        return;
    }
    if (self->phase == 2)
    {
        // The caption shows 1 s (scaled) after the bout's end, the score panel 7 s after it.
        if (screen->centreTitle != nullptr && Call_VornaEngine_GameObject_get_activeInHierarchy(screen->centreTitle))
        {
            auto* label = IsInst_Game_UILabel(PilotComponent(screen->centreTitle, zentu::gen::kType_Game_UILabel));
            PilotSay("caption '" + (label == nullptr ? std::string("(none)") : game::Utf8(Call_Game_UILabel_get_text(label))) + "'");
            ++self->phase;
        }
        return;
    }
    if (self->phase == 3)
    {
        GameObject* panel = screen->boutScorePanel;
        if (panel == nullptr || !Call_VornaEngine_GameObject_get_activeInHierarchy(panel) || PilotLabel(panel, "Title") == "(none)")
            return;
        if (Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(game::Text("battle.HeroBoutWins"), 0) +
                Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(game::Text("battle.TimedHeroBoutWins"), 0) ==
            0)
            return;
        PilotSay("the bout panel: title '" + PilotLabel(panel, "Title") + "', saved wins: hero " +
                 std::to_string(Call_Game_GameState_get_HeroBoutWins()) + ", AI hero " + std::to_string(Call_Game_GameState_get_TimedHeroBoutWins()));
        ++self->phase;
        self->clock = 0.0f;
        return;
    }
    // The matchup counts up on the slow-motion clock: its lines are logged once they have stood for 1 s.
    if (self->phase == 4)
    {
        const std::string matchup = "the matchup '" + PilotLabel(screen->boutScorePanel, "LeftStats") + "' against '" +
                                    PilotLabel(screen->boutScorePanel, "RightStats") + "'";
        if (self->matchup == nullptr || game::Utf8(self->matchup) != matchup)
        {
            self->matchup = game::Text(matchup);
            self->clock = 0.0f;
            return;
        }
        if (self->clock < 1.0f || matchup.find("'-'") != std::string::npos)
            return;
        PilotSay("the score '" + PilotLabel(screen->boutScorePanel, "Score") + "', " + matchup);
        PilotSay("done");
        ++self->phase;
    }
}
