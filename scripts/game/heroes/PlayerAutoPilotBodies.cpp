// Game.PlayerAutoPilot: the player's auto-battle. While its auto mode is on it steers the player's hero by
// putting the joystick knob at full left or right towards the nearest enemy (or special target), starts
// the hero's attack input when one is close, and with the auto-skill mode also on now and then presses one
// of the four skill buttons. F1 and F2 switch the two modes; in timed (versus) mode both switch on by
// themselves 5 s after the start and the auto mode stays on.
#include <cmath>

#include "Game.gen.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/heroes/AutoPilotSupport.h"
#include "scripts/game/heroes/HeroActions.h"
#include "scripts/game/services/GameScript.h"

using namespace game;
using game::autopilot::kAttackDistance;
using game::autopilot::kTurnBack;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace
{
using Pilot = Game_PlayerAutoPilot_t;
using GameObject = VornaEngine_GameObject_t;
using V3 = VornaEngine_Vector3_t;

constexpr float kVersusStartSeconds = 5.0f;
constexpr float kOnAlpha = 1.0f;
constexpr float kOffAlpha = 0.5f;
constexpr int32_t kToggleAutoKey = 282;   // F1
constexpr int32_t kToggleSkillsKey = 283; // F2
// A candidate this far outside the section's bounds is still in reach.
constexpr float kReachMargin = 5.0f;
// A body raised above this counts as an airborne (priority) target.
constexpr float kRaisedBodyY = 10.0f;

Game_StageDirector_t* DirectorOf(Pilot* self) { return zentu::gen::NotNull(self->stageDirector); }
void PutKnob(Pilot* self, float x)
{
    Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(zentu::gen::NotNull(self->knob),
                                                                     V3{x, 0.0f, 0.0f});
}
float LocalX(GameObject* o) { return hero::LocalPosition(o).x; }
void Alpha(Game_UILabel_t* label, float alpha)
{
    Call_Game_RectBase_set_alpha_Single(zentu::gen::NotNull(label), alpha);
}
void LockButton(Pilot* self, bool locked)
{
    auto* collider = Component<VornaEngine_Collider_t>(self->lockedButton);
    Call_VornaEngine_Collider_set_enabled_Boolean(zentu::gen::NotNull(collider), !locked);
    SetShown(self->lockOverlay, locked);
}
void AutoOn(Pilot* self)
{
    self->autoMode = true;
    Alpha(self->autoLabel, kOnAlpha);
    SetShown(self->autoIndicator, true);
    LockButton(self, true);
}
void SkillsShown(Pilot* self, bool on)
{
    self->autoSkills = on;
    Alpha(self->skillsLabel, on ? kOnAlpha : kOffAlpha);
    SetShown(self->skillsIndicator, on);
}
// Each object with the tag whose local x lies within the section's bounds widened by the margin.
void AddInReach(Pilot* self, zentu::vm::ManagedArray* found)
{
    if (found == nullptr)
        return;
    const float right = DirectorOf(self)->rightBound + kReachMargin;
    const float left = DirectorOf(self)->fixedLeftLimit - kReachMargin;
    const int32_t count = static_cast<int32_t>(zentu::vm::ZentuArrayGetLength(found));
    for (int32_t i = 0; i < count; ++i)
    {
        GameObject* o = At<GameObject*>(found, i);
        const float x = LocalX(o);
        if (x < right && x > left)
            CallVirtual_System_Collections_ArrayList_Add_Object(self->candidates,
                                                                reinterpret_cast<System_Object_t*>(o));
    }
}
} // namespace

// States: 0 the look-ups; 1 the 5 s of timed mode over, both modes on; 2 the end.
bool Game_PlayerAutoPilot_U3CStartU3Ec_Iterator_MoveNext(Game_PlayerAutoPilot_U3CStartU3Ec_Iterator_t* it,
                                                         const ZentuMethod*)
{
    Pilot* self = it->m_This;
    switch (it->m_State)
    {
    case 0:
    {
        self->hero = Component<Game_HeroBase_t>(self);
        self->battleScreen = Component<Game_BattleScreenController_t>(self);
        self->stageDirector = Component<Game_StageDirector_t>(self);
        self->playerTransform =
            hero::TransformOf(Call_VornaEngine_GameObject_FindGameObjectWithTag_String(Text(roles::kPlayerTag)));
        self->knob = hero::TransformOf(zentu::gen::NotNull(self->hero)->joystickKnob);
        GameObject* ui = Call_VornaEngine_GameObject_Find_String(Text(roles::kBattleUiRoot));
        self->autoIndicator = game::ChildAt(ui, roles::kAutoIndicatorChild);
        self->skillsPanel = game::ChildAt(ui, roles::kAutoSkillsPanelChild);
        self->skillsIndicator = game::ChildAt(self->skillsPanel, roles::kAutoSkillsIndicatorChild);
        self->autoLabel = Component<Game_UILabel_t>(game::ChildAt(self->autoIndicator, roles::kAutoLabelChild));
        self->skillsLabel = Component<Game_UILabel_t>(game::ChildAt(self->skillsIndicator, roles::kAutoLabelChild));
        Alpha(self->autoLabel, kOffAlpha);
        Alpha(self->skillsLabel, kOffAlpha);
        self->lockedButton = game::ChildAt(ui, roles::kAutoLockedButtonChild);
        self->lockOverlay = game::ChildAt(self->lockedButton, roles::kAutoLockOverlayChild);
        Statics_Game_PlayerAutoPilot()->autoBattleInterval = self->hero->attackFactor * 0.3f;
        if (Call_Game_GameState_get_FlagC())
        {
            self->targetTag = Text(roles::kVersusHeroTag);
            return zentu::gen::Yield(it, 1, Wait(kVersusStartSeconds));
        }
        self->targetTag = Text(roles::kBossTag);
        return zentu::gen::Yield(it, 2, nullptr);
    }
    case 1:
        // The saved settings are not written: timed mode's switch-on is its own.
        AutoOn(self);
        SkillsShown(self, true);
        return zentu::gen::Yield(it, 2, nullptr);
    default:
        return zentu::gen::Finish(it);
    }
}

void Game_PlayerAutoPilot_Update(Pilot* self, const ZentuMethod*)
{
    if (Call_VornaEngine_Input_GetKeyDown_VornaEngine_KeyCode(kToggleAutoKey))
        Call_Game_PlayerAutoPilot_ToggleAutoMode(self);
    if (Call_VornaEngine_Input_GetKeyDown_VornaEngine_KeyCode(kToggleSkillsKey))
        Call_Game_PlayerAutoPilot_ToggleAutoSkills(self);
    if (self->halted || self->stageDirector == nullptr || self->knob == nullptr)
        return;
    Game_StageDirector_t* director = self->stageDirector;
    if (director->spawnHalted)
    {
        PutKnob(self, 0.0f);
        return;
    }
    if (!self->autoMode || zentu::gen::NotNull(self->battleScreen)->battleOver || director->stageCleared)
        return;
    const float interval = Statics_Game_PlayerAutoPilot()->autoBattleInterval;
    const float dt = Call_VornaEngine_Time_get_deltaTime();
    self->retargetTimer += dt;
    if (self->retargetTimer >= interval)
    {
        self->retargetTimer = 0.0f;
        self->dx = self->playerPos.x < director->rightBound ? kTurnBack : -kTurnBack;
        Call_Game_PlayerAutoPilot_AcquireTarget(self);
    }
    self->decisionTimer += dt;
    if (!(self->decisionTimer > interval))
        return;
    if (std::fabs(self->dx) < kAttackDistance)
    {
        if (self->autoSkills && Call_VornaEngine_Random_Range_Int32_Int32(1, 10) <= 4)
            Call_Game_PlayerAutoPilot_TryRandomSkill(self);
        if (self->priorityHits > self->priorityLimit)
        {
            Call_Game_HeroBase_StartAttack(zentu::gen::NotNull(self->hero));
            self->priorityHits = 0;
        }
        Call_Game_PlayerAutoPilot_Attack(self);
    }
    else if (self->playerPos.x >= director->rightBound)
        self->dx = -kTurnBack;
    else if (self->playerPos.x <= director->fixedLeftLimit)
        self->dx = kTurnBack;
    self->decisionTimer = 0.0f;
}

// The nearest candidate by x distance: enemies first, then the special targets; a tie keeps the earlier.
void Game_PlayerAutoPilot_AcquireTarget(Pilot* self, const ZentuMethod*)
{
    self->candidates = New_System_Collections_ArrayList();
    self->enemies = Call_VornaEngine_GameObject_FindGameObjectsWithTag_String(Text(roles::kEnemyTag));
    AddInReach(self, self->enemies);
    self->specials = Call_VornaEngine_GameObject_FindGameObjectsWithTag_String(self->targetTag);
    AddInReach(self, self->specials);
    const int32_t count = CallVirtual_System_Collections_ArrayList_get_Count(self->candidates);
    if (count == 0)
    {
        PutKnob(self, 0.0f);
        return;
    }
    self->distances = NewArray(zentu::gen::kType_System_Single, count);
    self->playerPos = Call_VornaEngine_Transform_get_localPosition(zentu::gen::NotNull(self->playerTransform));
    for (int32_t k = 0; k < count; ++k)
    {
        auto* candidate =
            reinterpret_cast<GameObject*>(CallVirtual_System_Collections_ArrayList_get_Item_Int32(self->candidates, k));
        float& distance = At<float>(self->distances, k);
        distance = LocalX(candidate) - self->playerPos.x;
        if (std::fabs(distance) < std::fabs(self->dx))
        {
            GameObject* body = game::FindChild(candidate, roles::kBodySpriteChild);
            if ((body != nullptr && hero::LocalPosition(body).y > kRaisedBodyY) ||
                Call_VornaEngine_GameObject_CompareTag_String(candidate, self->targetTag))
                ++self->priorityHits;
            self->dx = distance;
        }
    }
    PutKnob(self, game::autopilot::WalkInputToward(self->dx));
}

void Game_PlayerAutoPilot_TryRandomSkill(Pilot* self, const ZentuMethod*)
{
    Game_HeroBase_t* hero = zentu::gen::NotNull(self->hero);
    switch (game::autopilot::SkillSlotOfDraw(Call_VornaEngine_Random_Range_Int32_Int32(1, 40)))
    {
    case 1:
        Call_Game_HeroBase_UseSkill1(hero);
        break;
    case 2:
        Call_Game_HeroBase_UseSkill2(hero);
        break;
    case 3:
        Call_Game_HeroBase_UseSkill3(hero);
        break;
    default:
        Call_Game_HeroBase_UseSkill4(hero);
        break;
    }
}

void Game_PlayerAutoPilot_Attack(Pilot* self, const ZentuMethod*)
{
    Call_Game_HeroBase_StartAttack(zentu::gen::NotNull(self->hero));
}

void Game_PlayerAutoPilot_ToggleAutoMode(Pilot* self, const ZentuMethod*)
{
    if (Call_Game_GameState_get_FlagC())
        return;
    if (self->autoMode)
    {
        self->autoMode = false;
        Alpha(self->autoLabel, kOffAlpha);
        SetShown(self->autoIndicator, false);
        SkillsShown(self, false);
        PutKnob(self, 0.0f);
        LockButton(self, false);
        Call_Game_GameState_set_AutoBattle_Int32(0);
        Call_Game_GameState_set_AutoSkills_Int32(0);
        return;
    }
    AutoOn(self);
    Call_Game_GameState_set_AutoBattle_Int32(1);
}

void Game_PlayerAutoPilot_ToggleAutoSkills(Pilot* self, const ZentuMethod*)
{
    if (!self->autoMode)
        return;
    SkillsShown(self, !self->autoSkills);
    if (!Call_Game_GameState_get_FlagC())
        Call_Game_GameState_set_AutoSkills_Int32(self->autoSkills ? 1 : 0);
}

// The saved settings as the battle's opening restores them: the auto mode with its indicator, label and
// locked button; then the auto-skill mode from its own setting, also when the auto mode stays off (the
// per-frame update does nothing then).
void Game_PlayerAutoPilot_ApplySavedSettings(Pilot* self, const ZentuMethod*)
{
    if (Call_Game_GameState_get_AutoBattle() != 0)
        AutoOn(self);
    else
    {
        self->autoMode = false;
        Alpha(self->autoLabel, kOffAlpha);
        SetShown(self->autoIndicator, false);
        SkillsShown(self, false);
        LockButton(self, false);
    }
    SkillsShown(self, Call_Game_GameState_get_AutoSkills() != 0);
}
