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
using Pilot = Game::PlayerAutoPilot;
using GameObject = VornaEngine::GameObject;
using V3 = VornaEngine::Vector3;

constexpr float kVersusStartSeconds = 5.0f;
constexpr float kOnAlpha = 1.0f;
constexpr float kOffAlpha = 0.5f;
constexpr int32_t kToggleAutoKey = 282;   // F1
constexpr int32_t kToggleSkillsKey = 283; // F2
// A candidate this far outside the section's bounds is still in reach.
constexpr float kReachMargin = 5.0f;
// A body raised above this counts as an airborne (priority) target.
constexpr float kRaisedBodyY = 10.0f;

Game::StageDirector* DirectorOf(Pilot* self) { return zentu::gen::NotNull(self->stageDirector); }
void PutKnob(Pilot* self, float x) { self->knob->set_localPosition(V3{x, 0.0f, 0.0f}); }
float LocalX(GameObject* o) { return hero::LocalPosition(o).x; }
void Alpha(Game::UILabel* label, float alpha) { label->set_alpha(alpha); }
void LockButton(Pilot* self, bool locked)
{
    auto* collider = Component<VornaEngine::Collider>(self->lockedButton);
    collider->set_enabled(!locked);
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
            self->candidates->Add(o);
    }
}
} // namespace

// The pilot's parts: the hero, the screens, the player's transform and the auto indicators, the labels dimmed.
void FindAutoPilotParts(Pilot* self)
{
    self->hero = Component<Game::HeroBase>(self);
    self->battleScreen = Component<Game::BattleScreenController>(self);
    self->stageDirector = Component<Game::StageDirector>(self);
    self->playerTransform = hero::TransformOf(VornaEngine::GameObject::FindGameObjectWithTag(Text(roles::kPlayerTag)));
    self->knob = hero::TransformOf(zentu::gen::NotNull(self->hero)->joystickKnob);
    GameObject* ui = VornaEngine::GameObject::Find(Text(roles::kBattleUiRoot));
    self->autoIndicator = game::ChildAt(ui, roles::kAutoIndicatorChild);
    self->skillsPanel = game::ChildAt(ui, roles::kAutoSkillsPanelChild);
    self->skillsIndicator = game::ChildAt(self->skillsPanel, roles::kAutoSkillsIndicatorChild);
    self->autoLabel = Component<Game::UILabel>(game::ChildAt(self->autoIndicator, roles::kAutoLabelChild));
    self->skillsLabel = Component<Game::UILabel>(game::ChildAt(self->skillsIndicator, roles::kAutoLabelChild));
    Alpha(self->autoLabel, kOffAlpha);
    Alpha(self->skillsLabel, kOffAlpha);
    self->lockedButton = game::ChildAt(ui, roles::kAutoLockedButtonChild);
    self->lockOverlay = game::ChildAt(self->lockedButton, roles::kAutoLockOverlayChild);
    Statics_Game_PlayerAutoPilot()->autoBattleInterval = self->hero->attackFactor * 0.3f;
}

bool Game_PlayerAutoPilot_U3CStartU3Ec_Iterator_MoveNext(Game_PlayerAutoPilot_U3CStartU3Ec_Iterator_t* it,
                                                         const ZentuMethod*)
{
    Pilot* self = it->m_This;
    ZENTU_ITERATOR(it);
    FindAutoPilotParts(self);
    if (Game::GameState::FlagC())
    {
        self->targetTag = Text(roles::kVersusHeroTag);
        ZENTU_YIELD(Wait(kVersusStartSeconds));
        // The saved settings are not written: timed mode's switch-on is its own.
        AutoOn(self);
        SkillsShown(self, true);
    }
    else
    {
        self->targetTag = Text(roles::kBossTag);
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

void Game_PlayerAutoPilot_Update(Pilot* self, const ZentuMethod*)
{
    if (VornaEngine::Input::GetKeyDown(kToggleAutoKey))
        self->ToggleAutoMode();
    if (VornaEngine::Input::GetKeyDown(kToggleSkillsKey))
        self->ToggleAutoSkills();
    if (self->halted || self->stageDirector == nullptr || self->knob == nullptr)
        return;
    Game::StageDirector* director = self->stageDirector;
    if (director->spawnHalted)
    {
        PutKnob(self, 0.0f);
        return;
    }
    if (!self->autoMode || zentu::gen::NotNull(self->battleScreen)->battleOver || director->stageCleared)
        return;
    const float interval = Statics_Game_PlayerAutoPilot()->autoBattleInterval;
    const float dt = VornaEngine::Time::deltaTime();
    self->retargetTimer += dt;
    if (self->retargetTimer >= interval)
    {
        self->retargetTimer = 0.0f;
        self->dx = self->playerPos.x < director->rightBound ? kTurnBack : -kTurnBack;
        self->AcquireTarget();
    }
    self->decisionTimer += dt;
    if (!(self->decisionTimer > interval))
        return;
    if (std::fabs(self->dx) < kAttackDistance)
    {
        if (self->autoSkills && Call_VornaEngine_Random_Range_Int32_Int32(1, 10) <= 4)
            self->TryRandomSkill();
        if (self->priorityHits > self->priorityLimit)
        {
            self->hero->StartAttack();
            self->priorityHits = 0;
        }
        self->Attack();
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
    self->enemies = VornaEngine::GameObject::FindGameObjectsWithTag(Text(roles::kEnemyTag));
    AddInReach(self, self->enemies);
    self->specials = VornaEngine::GameObject::FindGameObjectsWithTag(self->targetTag);
    AddInReach(self, self->specials);
    const int32_t count = self->candidates->Count();
    if (count == 0)
    {
        PutKnob(self, 0.0f);
        return;
    }
    self->distances = NewArray(zentu::gen::kType_System_Single, count);
    self->playerPos = self->playerTransform->localPosition();
    for (int32_t k = 0; k < count; ++k)
    {
        auto* candidate = game::Cast<GameObject>(self->candidates->get_Item(k));
        float& distance = At<float>(self->distances, k);
        distance = LocalX(candidate) - self->playerPos.x;
        if (std::fabs(distance) < std::fabs(self->dx))
        {
            GameObject* body = game::FindChild(candidate, roles::kBodySpriteChild);
            if ((body != nullptr && hero::LocalPosition(body).y > kRaisedBodyY) ||
                candidate->CompareTag(self->targetTag))
                ++self->priorityHits;
            self->dx = distance;
        }
    }
    PutKnob(self, game::autopilot::WalkInputToward(self->dx));
}

void Game_PlayerAutoPilot_TryRandomSkill(Pilot* self, const ZentuMethod*)
{
    Game::HeroBase* hero = zentu::gen::NotNull(self->hero);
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

void Game_PlayerAutoPilot_Attack(Pilot* self, const ZentuMethod*) { self->hero->StartAttack(); }

void Game_PlayerAutoPilot_ToggleAutoMode(Pilot* self, const ZentuMethod*)
{
    if (Game::GameState::FlagC())
        return;
    if (self->autoMode)
    {
        self->autoMode = false;
        Alpha(self->autoLabel, kOffAlpha);
        SetShown(self->autoIndicator, false);
        SkillsShown(self, false);
        PutKnob(self, 0.0f);
        LockButton(self, false);
        Game::GameState::set_AutoBattle(0);
        Game::GameState::set_AutoSkills(0);
        return;
    }
    AutoOn(self);
    Game::GameState::set_AutoBattle(1);
}

void Game_PlayerAutoPilot_ToggleAutoSkills(Pilot* self, const ZentuMethod*)
{
    if (!self->autoMode)
        return;
    SkillsShown(self, !self->autoSkills);
    if (!Game::GameState::FlagC())
        Game::GameState::set_AutoSkills(self->autoSkills ? 1 : 0);
}

// The saved settings as the battle's opening restores them: the auto mode with its indicator, label and
// locked button; then the auto-skill mode from its own setting, also when the auto mode stays off (the
// per-frame update does nothing then).
void Game_PlayerAutoPilot_ApplySavedSettings(Pilot* self, const ZentuMethod*)
{
    if (Game::GameState::AutoBattle() != 0)
        AutoOn(self);
    else
    {
        self->autoMode = false;
        Alpha(self->autoLabel, kOffAlpha);
        SetShown(self->autoIndicator, false);
        SkillsShown(self, false);
        LockButton(self, false);
    }
    SkillsShown(self, Game::GameState::AutoSkills() != 0);
}
