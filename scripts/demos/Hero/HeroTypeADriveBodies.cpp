// The standalone hero's drive: the player's battle loaded, the battle's own hero switched off, a standalone
// hero added beside it and played through its own operations, phase by phase on the game clock, each
// phase's outcome logged as "HeroTypeADrive: ...".
#include <string>

#include "Game.gen.h"
#include "VornaDemos.gen.h"
#include "scripts/demos/Hero/HeroDriveMoves.h"
#include "scripts/game/services/ScriptText.h"

using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace
{
using StandaloneDriver = VornaDemos_HeroTypeASessionDriver_t;
using GameObject = VornaEngine_GameObject_t;
using V3 = VornaEngine_Vector3_t;

// The skill the drive puts in slot 3 of both heroes (the standing strike, a slot-3 skill of 1.8 s).
constexpr int32_t kStandaloneDriveSkill = 201;

// Logged, and shown as the caption's status line.
void StandaloneSay(const std::string& line)
{
    game::Log(game::Text("HeroTypeADrive: " + line));
    Call_VornaDemos_DemoCaption_Say_String(game::Text(line));
}
using hero_drive::DriveBool;
using hero_drive::DriveFlag;
using hero_drive::DriveNumber;
ManagedObject* StandaloneComponent(GameObject* o, int32_t type)
{
    return reinterpret_cast<ManagedObject*>(Call_VornaEngine_GameObject_GetComponent_System_Type(o, game::TypeObjectOf(type)));
}
// Slot 3's button is pressable (its box collider on).
bool StandaloneSlotOn(GameObject* button)
{
    auto* box = IsInst_VornaEngine_Collider(StandaloneComponent(button, zentu::gen::kType_VornaEngine_BoxCollider));
    return box != nullptr && Call_VornaEngine_Collider_get_enabled(box);
}
// Where the slot's cool-down overlay stands on the screen, in pixels from the lower left (the UI camera's).
std::string StandaloneOnScreen(Game_AtlasSprite_t* overlay)
{
    GameObject* uiCamera = Call_VornaEngine_GameObject_Find_String(game::Text("UI Camera"));
    auto* camera = uiCamera == nullptr ? nullptr : IsInst_VornaEngine_Camera(StandaloneComponent(uiCamera, zentu::gen::kType_VornaEngine_Camera));
    if (camera == nullptr)
        return "unknown";
    const V3 at = Call_VornaEngine_Camera_WorldToScreenPoint_VornaEngine_Vector3(
        camera, Call_VornaEngine_Transform_get_position(Call_VornaEngine_Component_get_transform(overlay)));
    return DriveNumber(at.x) + " " + DriveNumber(at.y);
}
// Slot 3 given the drive's skill with its table cool-down, ready.
template <typename H>
void StandaloneFillSlot(H* hero)
{
    const Game_SkillRecord_t record = Call_Game_SkillTable_GetRecord_Int32(Call_Game_SkillTable_get_Instance(), kStandaloneDriveSkill);
    hero->skill3Id = kStandaloneDriveSkill;
    hero->skill3CoolDown = static_cast<float>(record.coolDown);
    hero->skill3Elapsed = hero->skill3CoolDown;
}

// The skill's phases (20-23), on the standalone hero or, in the comparison run, on the battle's own hero
// through the HUD's slot button: the press, the release of the hero base's slot, and how the slot looks.
void StandaloneDriveSkill(StandaloneDriver* self)
{
    Game_HeroBase_t* base = self->heroBase;
    Game_HeroTypeA_t* hero = self->hero;
    switch (self->phase)
    {
    case 20:
        if (self->clock < 0.5f)
            return;
        StandaloneFillSlot(base);
        if (hero != nullptr)
            StandaloneFillSlot(hero);
        StandaloneSay("skill " + std::to_string(kStandaloneDriveSkill) + " in slot 3 of " + (hero != nullptr ? "both heroes" : "the hero base"));
        hero_drive::DriveNextPhase(self);
        return;
    case 21:
        if (self->clock < 0.5f)
            return;
        if (hero != nullptr)
            Call_Game_HeroTypeA_UseSkill3(hero);
        else
            Call_Game_BattleScreenController_OnSkill3_Game_VCButtonBase(base->battleScreen, nullptr);
        StandaloneSay(std::string("slot 3 pressed: hero base busy ") + DriveFlag(base->skill3Busy) + ", standalone busy " +
                      DriveFlag(hero != nullptr && hero->skill3Busy));
        hero_drive::DriveNextPhase(self);
        return;
    case 22:
        if (base->skill3Busy)
            return;
        StandaloneSay("released after " + DriveNumber(self->clock) + " s");
        hero_drive::DriveNextPhase(self);
        return;
    case 23:
    {
        if (self->clock < 0.5f)
            return;
        Game_AtlasSprite_t* overlay = hero != nullptr ? hero->skill3Overlay : base->skill3Overlay;
        StandaloneSay("slot 3: overlay fill " + DriveNumber(Call_Game_AtlasSprite_get_fillAmount(overlay)) + ", button " +
                      DriveFlag(StandaloneSlotOn(hero != nullptr ? hero->skillButton3 : base->skillButton3)) + ", hero base clock " +
                      DriveNumber(base->skill3Elapsed) +
                      (hero != nullptr ? ", standalone clock " + DriveNumber(hero->skill3Elapsed) + " of " + DriveNumber(hero->skill3CoolDown) : ""));
        StandaloneSay("slot 3 on the screen at " + StandaloneOnScreen(overlay));
        StandaloneSay("done");
        hero_drive::DriveNextPhase(self);
        return;
    }
    default:
        return;
    }
}
} // namespace

void VornaDemos_HeroTypeASessionDriver_ctor(StandaloneDriver* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

void VornaDemos_HeroTypeASessionDriver_Awake(StandaloneDriver* self, const ZentuMethod*)
{
    Call_VornaEngine_Object_DontDestroyOnLoad_VornaEngine_Object(Call_VornaEngine_Component_get_gameObject(self));
    if (self->target != nullptr)
    {
        Call_VornaEngine_Object_DontDestroyOnLoad_VornaEngine_Object(self->target);
        game::SetShown(self->target, false);
    }
    self->onHeroBase = Call_VornaEngine_PlayerPrefs_GetInt_String(game::Text("demo.HeroTypeABase")) == 1;
    // The hero's stats as the menus leave them before a battle (its hit points among them).
    Call_Game_CharacterData_Refresh();
    Call_VornaEngine_Application_LoadLevelAsync_String(game::Text("Battle"));
}

void VornaDemos_HeroTypeASessionDriver_Update(StandaloneDriver* self, const ZentuMethod*)
{
    self->clock += Call_VornaEngine_Time_get_deltaTime();
    if (self->phase == 0)
    {
        GameObject* manager = Call_VornaEngine_GameObject_Find_String(game::Text("BattleManager"));
        if (manager == nullptr)
            return;
        Game_HeroBase_t* base = IsInst_Game_HeroBase(StandaloneComponent(manager, zentu::gen::kType_Game_HeroBase));
        if (base == nullptr || base->battleScreen == nullptr || base->body == nullptr || !base->battleScreen->enemiesActive)
            return;
        self->heroBase = base;
        if (self->onHeroBase)
        {
            StandaloneSay("the battle runs; the skill goes to the battle's own hero");
            self->phase = 20;
            self->clock = 0.0f;
            return;
        }
        // The battle's hero stays on the object as its hero base, its updates off; the standalone hero drives.
        Call_VornaEngine_Behaviour_set_enabled_Boolean(base, false);
        self->hero = IsInst_Game_HeroTypeA(reinterpret_cast<ManagedObject*>(
            Call_VornaEngine_GameObject_AddComponent_System_Type(manager, game::TypeObjectOf(zentu::gen::kType_Game_HeroTypeA))));
        if (GameObject* body = game::ChildAt(base->body, "Body"))
        {
            auto* log = IsInst_VornaDemos_HeroTypeAEventLog(reinterpret_cast<ManagedObject*>(
                Call_VornaEngine_GameObject_AddComponent_System_Type(body, game::TypeObjectOf(zentu::gen::kType_VornaDemos_HeroTypeAEventLog))));
            if (log != nullptr)
                log->hero = self->hero;
        }
        StandaloneSay(std::string("the battle runs; a standalone hero added ") + DriveFlag(self->hero != nullptr) + ", the hero base's updates off");
        hero_drive::DriveNextPhase(self);
        return;
    }
    if (self->phase >= 20)
    {
        StandaloneDriveSkill(self);
        return;
    }
    Game_HeroTypeA_t* hero = self->hero;
    if (hero == nullptr || hero->body == nullptr)
        return;
    // 1.-6. The moves, shared with the hero's drive; first the start-up's spawner, which plays for the hero base.
    if (self->phase == 1 && self->clock >= 0.5f)
        StandaloneSay(std::string("the standalone hero started: its spawner plays for the hero base ") +
                      DriveFlag(hero->skillSpawner != nullptr && hero->skillSpawner->hero == self->heroBase) + ", its own spawner " +
                      DriveFlag(hero->skillSpawner != self->heroBase->skillSpawner));
    if (self->phase <= 6)
    {
        hero_drive::DriveMoves(self, hero, StandaloneSay);
        return;
    }
    switch (self->phase)
    {
    case 7: // three presses: the first strike, the second and the third queued
    {
        const float pressAt[] = {0.1f, 0.25f, 0.6f};
        if (self->presses < 3 && self->clock >= pressAt[self->presses])
        {
            Call_VornaEngine_MonoBehaviour_StartCoroutine_String(hero, game::Text("AttackInput"));
            ++self->presses;
            StandaloneSay("strike pressed (" + std::to_string(self->presses) + "): first " + DriveFlag(hero->attackStep1Running) + ", second queued " +
                          DriveFlag(hero->attackStep2Queued) + ", third queued " + DriveFlag(hero->attackStep3Queued) + ", the hero base's first " +
                          DriveFlag(self->heroBase->attackStep1Running));
        }
        if (self->clock < 2.2f)
            return;
        StandaloneSay("combo count " + std::to_string(hero->comboCount) + ", the hero base's " + std::to_string(self->heroBase->comboCount));
        hero_drive::DriveNextPhase(self);
        return;
    }
    case 8: // nine hits in a row ready the skill animation; it plays with its events
        for (int i = 0; i < 9; ++i)
            Call_Game_HeroTypeA_RegisterHit(hero);
        StandaloneSay("streak " + std::to_string(hero->comboStreak) + ", combo ready " + DriveFlag(hero->comboReady));
        Call_Game_HeroTypeA_PlaySkillAnimation(hero);
        hero_drive::DriveNextPhase(self);
        return;
    case 9:
        if (self->clock < 1.2f)
            return;
        StandaloneSay(std::string("skill animation playing ") + DriveFlag(hero->skillAnimPlaying) + ", combo ready " + DriveFlag(hero->comboReady));
        Call_Game_HeroTypeA_ResetForResult_Int32(hero, 2);
        StandaloneSay(std::string("reset for the result (2): idle bool ") + DriveFlag(DriveBool(hero->bodyAnimator, "Idle")));
        hero_drive::DriveNextPhase(self);
        return;
    case 10:
        if (self->clock < 0.5f)
            return;
        Call_Game_HeroTypeA_ResetForResult_Int32(hero, 1);
        StandaloneSay(std::string("reset for the result (1): idle bool ") + DriveFlag(DriveBool(hero->bodyAnimator, "Idle")));
        self->phase = 20;
        self->clock = 0.0f;
        return;
    default:
        return;
    }
}

void VornaDemos_HeroTypeAEventLog_ctor(VornaDemos_HeroTypeAEventLog_t* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

void VornaDemos_HeroTypeAEventLog_OnAnimationEvent_Int32(VornaDemos_HeroTypeAEventLog_t* self, int32_t kind_, const ZentuMethod*)
{
    StandaloneSay("animation event " + std::to_string(kind_));
    if (self->hero != nullptr)
        Call_Game_HeroTypeA_OnAnimationEvent_Int32(self->hero, kind_);
}
