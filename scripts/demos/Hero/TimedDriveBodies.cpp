// The timed session's drive: timed mode saved before the battle loads, one bout followed on the battle
// screen, its steps logged as "TimedDrive: ...".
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
using TimedDriver = VornaDemos_TimedSessionDriver_t;
using GameObject = VornaEngine_GameObject_t;
using V3 = VornaEngine_Vector3_t;

// Logged, and shown as the caption's status line.
void TimedSay(const std::string& line)
{
    game::Log(game::Text("TimedDrive: " + line));
    Call_VornaDemos_DemoCaption_Say_String(game::Text(line));
}
std::string TimedNumber(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}
const char* TimedBool(bool value) { return value ? "True" : "False"; }
V3 TimedAt(GameObject* o) { return Call_VornaEngine_Transform_get_localPosition(Call_VornaEngine_GameObject_get_transform(o)); }
ManagedObject* TimedComponent(GameObject* o, int32_t type)
{
    return reinterpret_cast<ManagedObject*>(Call_VornaEngine_GameObject_GetComponent_System_Type(o, game::TypeObjectOf(type)));
}
Game_UILabel_t* TimedLabel(GameObject* o) { return o == nullptr ? nullptr : IsInst_Game_UILabel(TimedComponent(o, zentu::gen::kType_Game_UILabel)); }
GameObject* TimedChild(GameObject* o, const char* name)
{
    VornaEngine_Transform_t* child = Call_VornaEngine_Transform_Find_String(Call_VornaEngine_GameObject_get_transform(o), game::Text(name));
    return child == nullptr ? nullptr : Call_VornaEngine_Component_get_gameObject(child);
}
std::string TimedText(GameObject* o)
{
    Game_UILabel_t* label = TimedLabel(o);
    return label == nullptr ? "(none)" : game::Utf8(Call_Game_UILabel_get_text(label));
}
bool TimedShown(GameObject* o) { return o != nullptr && Call_VornaEngine_GameObject_get_activeInHierarchy(o); }
int32_t TimedSaved(const char* key) { return Call_VornaEngine_PlayerPrefs_GetInt_String(game::Text(key)); }
} // namespace

void VornaDemos_TimedSessionDriver_ctor(TimedDriver* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

// Timed mode and a weak opponent without skills (30 hit points, no defence: one hit of the player's 120 x 0.25
// fells it), as the timed-mode set-up gives them.
void VornaDemos_TimedSessionDriver_Awake(TimedDriver* self, const ZentuMethod*)
{
    self->mode = Call_VornaEngine_PlayerPrefs_GetInt_String(game::Text("demo.Timed"));
    Call_Game_GameState_set_FlagC_Boolean(true);
    Call_Game_GameState_set_BoutSeriesLeft_Int32(Call_VornaEngine_PlayerPrefs_GetInt_String(game::Text("demo.TimedSeries")));
    Call_Game_GameState_SetVersusSkillIds_Int32_Int32_Int32_Int32(0, 0, 0, 0);
    Call_Game_GameState_set_VersusHealth_Int32(30);
    Call_Game_GameState_set_VersusDefense_Single(0.0f);
    Call_Game_GameState_set_VersusLevel_Int32(3);
    Statics_Game_PlayerStats()->battleAttack = 120;
    Statics_Game_PlayerStats()->battleCritPermille = 0;
}

void VornaDemos_TimedSessionDriver_Update(TimedDriver* self, const ZentuMethod*)
{
    self->clock += Call_VornaEngine_Time_get_deltaTime();
    if (self->phase == 0)
    {
        GameObject* rivalObject = Call_VornaEngine_GameObject_FindWithTag_String(game::Text("VersusHero"));
        if (rivalObject == nullptr)
            return;
        auto* rival = IsInst_Game_HeroTypeD(TimedComponent(rivalObject, zentu::gen::kType_Game_HeroTypeD));
        if (rival == nullptr || rival->body == nullptr || rival->battleScreen == nullptr || rival->battleScreen->hero == nullptr)
            return;
        TimedSay("bout " + std::to_string(++self->bout) + " of the series, " + std::to_string(Call_Game_GameState_get_BoutSeriesLeft()) +
                 " to play, mode on " + TimedBool(Call_Game_GameState_get_FlagC()));
        self->rival = rival;
        self->screen = rival->battleScreen;
        // The drive decides the bout: the opponent's own pilot stays off.
        if (auto* pilot = IsInst_VornaEngine_Behaviour(TimedComponent(rivalObject, zentu::gen::kType_Game_HeroAutoPilot)))
            Call_VornaEngine_Behaviour_set_enabled_Boolean(pilot, false);
        // So does the player's auto-battle, which timed mode switches on by itself: halted, it leaves the
        // player's hero where the drive puts it.
        if (GameObject* manager = Call_VornaEngine_GameObject_Find_String(game::Text("BattleManager")))
            if (auto* own = IsInst_Game_PlayerAutoPilot(TimedComponent(manager, zentu::gen::kType_Game_PlayerAutoPilot)))
                own->halted = true;
        TimedSay(std::string("the timed-mode hero linked ") + TimedBool(self->screen->timedModeHero == rival) + ", the bout panel hidden " +
                 TimedBool(self->screen->boutScorePanel != nullptr && !TimedShown(self->screen->boutScorePanel)) + ", the clock at " +
                 TimedNumber(self->screen->remainingTime));
        ++self->phase;
        return;
    }
    // After the bout: the series' next battle, a new timed-mode hero, is followed from the start.
    if (self->phase == 8)
    {
        GameObject* rivalObject = Call_VornaEngine_GameObject_FindWithTag_String(game::Text("VersusHero"));
        auto* rival = rivalObject == nullptr ? nullptr : IsInst_Game_HeroTypeD(TimedComponent(rivalObject, zentu::gen::kType_Game_HeroTypeD));
        if (rival == nullptr || rival == self->rival)
            return;
        self->screen = nullptr;
        self->heroLine = nullptr;
        self->presses = 0;
        self->phase = 0;
        return;
    }
    Game_BattleScreenController_t* screen = self->screen;
    if (screen == nullptr)
        return;
    // The player's hero's lines as they change: its opening line, said as the opening hands control over,
    // among them (after a quick bout's end too).
    if (screen->hero->speechText != nullptr &&
        (self->heroLine == nullptr || game::Utf8(self->heroLine) != game::Utf8(screen->hero->speechText)))
    {
        self->heroLine = screen->hero->speechText;
        TimedSay("the player's hero says '" + game::Utf8(screen->hero->speechText) + "'");
    }
    if (self->phase == 1)
    {
        if (screen->cameraHold)
            return;
        TimedSay("the camera released at x " + TimedNumber(TimedAt(screen->battleCamera).x) + ", the far view at x " +
                 TimedNumber(TimedAt(screen->secondaryView).x) + ", enemies active " + TimedBool(screen->enemiesActive));
        TimedSay(std::string("the arena's backdrop shown ") + TimedBool(TimedShown(screen->activeBackdrop)) + ", the timed-mode hero says '" +
                 (self->rival->speechText == nullptr ? std::string() : game::Utf8(self->rival->speechText)) + "'");
        ++self->phase;
        self->clock = 0.0f;
        return;
    }
    if (self->phase == 2)
    {
        if (screen->battleOver)
        {
            TimedSay("the bout over: clock " + TimedNumber(screen->remainingTime) + ", running " + TimedBool(screen->clockRunning) +
                     ", time scale " + TimedNumber(Call_VornaEngine_Time_get_timeScale()) + ", presses " + std::to_string(self->presses));
            ++self->phase;
            return;
        }
        if (self->mode == 2 && self->clock >= 0.4f)
        {
            // The timed-mode hero is stood in reach of the player's hero, which faces it, and struck.
            Game_HeroBase_t* player = screen->hero;
            const V3 at = TimedAt(screen->playerObject);
            const V3 rivalAt = TimedAt(self->rival->body);
            Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(Call_VornaEngine_GameObject_get_transform(self->rival->body),
                                                                             V3{at.x + 1.5f, rivalAt.y, rivalAt.z});
            if (player->bodySprite != nullptr)
                player->bodySprite->Flip = false;
            Call_Game_HeroBase_StartAttack(player);
            ++self->presses;
            self->clock = 0.0f;
        }
        return;
    }
    if (self->phase == 3)
    {
        if (!TimedShown(screen->centreTitle))
            return;
        const V3 scale = Call_VornaEngine_Transform_get_localScale(Call_VornaEngine_GameObject_get_transform(screen->centreTitle));
        TimedSay("caption '" + TimedText(screen->centreTitle) + "', scale " + TimedNumber(scale.x) + " " + TimedNumber(scale.y) + " " +
                 TimedNumber(scale.z) + ", HUD shown " + TimedBool(TimedShown(screen->hudPanel)));
        ++self->phase;
        return;
    }
    GameObject* panel = screen->boutScorePanel;
    if (self->phase == 4)
    {
        if (!TimedShown(panel))
            return;
        TimedSay("the bout panel: title '" + TimedText(TimedChild(panel, "Title")) + "', score '" + TimedText(TimedChild(panel, "Score")) +
                 "'");
        ++self->phase;
        return;
    }
    if (self->phase == 5)
    {
        if (TimedShown(TimedChild(panel, "Score")))
            return;
        ++self->phase;
        return;
    }
    if (self->phase == 6)
    {
        GameObject* score = TimedChild(panel, "Score");
        if (!TimedShown(score))
            return;
        TimedSay("the new score '" + TimedText(score) + "', saved wins: hero " + std::to_string(TimedSaved("battle.HeroBoutWins")) +
                 ", timed-mode hero " + std::to_string(TimedSaved("battle.TimedHeroBoutWins")));
        ++self->phase;
        self->clock = 0.0f;
        return;
    }
    // The matchup panel the bout's end went on into: its portraits taken from the HUD and its two stat lines,
    // read once their count-up is over.
    if (self->phase == 7 && self->clock >= 2.0f)
    {
        GameObject* left = TimedChild(panel, "LeftPortrait");
        GameObject* right = TimedChild(panel, "RightPortrait");
        TimedSay(std::string("the matchup: portraits on the bout panel ") + TimedBool(left != nullptr && right != nullptr) + ", at x " +
                 (left == nullptr ? std::string("-") : TimedNumber(TimedAt(left).x)) + " and " +
                 (right == nullptr ? std::string("-") : TimedNumber(TimedAt(right).x)) + ", stats '" + TimedText(TimedChild(panel, "LeftStats")) +
                 "' and '" + TimedText(TimedChild(panel, "RightStats")) + "'");
        TimedSay("done");
        ++self->phase;
    }
}
