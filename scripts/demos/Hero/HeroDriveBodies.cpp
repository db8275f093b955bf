// The hero's drive: the player's battle loaded and its hero played through its own commands, phase by
// phase on the game clock, each phase's outcome logged as "HeroDrive: ...".
#include <algorithm>
#include <string>

#include "Game.gen.h"
#include "VornaDemos.gen.h"
#include "scripts/demos/Hero/HeroDriveMoves.h"
#include "scripts/game/services/GameScript.h"

using game::ManagedString;
using game::TransformOf;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace
{
using hero_drive::DriveFlag;
using hero_drive::DriveNumber;
using Driver = VornaDemos_HeroSessionDriver_t;
using GameObject = VornaEngine_GameObject_t;
using V3 = VornaEngine_Vector3_t;

// Logged, and shown as the caption's status line.
void Say(const std::string& line)
{
    // This function is also handed to the shared moves, so their lines carry the same prefix and
    // reach the caption too.
    game::Log(game::Text("HeroDrive: " + line));
    Call_VornaDemos_DemoCaption_Say_String(game::Text(line));
}
V3 BodyAt(Game_HeroBase_t* hero) { return Call_VornaEngine_Transform_get_localPosition(TransformOf(hero->body)); }
// Also true for types derived from the shooting hero. Phase 7 uses it to choose between shots and
// strikes.
bool Shooter(Game_HeroBase_t* hero) { return IsInst_Game_HeroTypeB(reinterpret_cast<ManagedObject*>(hero)) != nullptr; }
void Next(Driver* self)
{
    // Each phase's waits count from its own start, because the clock is cleared here. Time by
    // which a phase overran its wait is dropped, not carried over.
    ++self->phase;
    self->clock = 0.0f;
}
} // namespace

void VornaDemos_HeroSessionDriver_ctor(Driver* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

void VornaDemos_HeroSessionDriver_Awake(Driver* self, const ZentuMethod*)
{
    // Both this object and the target must be kept before the load at the end of Awake, or they
    // would go with the old scene.
    Call_VornaEngine_Object_DontDestroyOnLoad_VornaEngine_Object(Call_VornaEngine_Component_get_gameObject(self));
    if (self->target != nullptr)
    {
        Call_VornaEngine_Object_DontDestroyOnLoad_VornaEngine_Object(self->target);
        game::SetShown(self->target, false);
    }
    // Chooses the path for the whole run: true leads from phase 0 to the skill phases from 20 on,
    // false to phases 1 to 11.
    self->skills = Call_VornaEngine_PlayerPrefs_GetInt_String(game::Text("demo.HeroSkills")) == 1;
    // The versus hits session strikes the AI hero (VersusHitsDriveBodies.cpp).
    if (Call_VornaEngine_PlayerPrefs_GetInt_String(game::Text("demo.VersusHits")) == 1)
    {
        // The other driver is added to this same object, so it is kept across the level load too.
        Call_VornaEngine_GameObject_AddComponent_System_Type(Call_VornaEngine_Component_get_gameObject(self),
                                                             game::TypeObjectOf(zentu::gen::kType_VornaDemos_VersusHitsDriver));
        // Disabling stops this driver's Update, so it stays in phase 0 and does not play the hero
        // against the added driver. Awake itself goes on: there is no return here or in the blocks
        // below, so the stats refresh and the battle load still happen for every session. The
        // checks are also independent, so two settings at once add two drivers.
        Call_VornaEngine_Behaviour_set_enabled_Boolean(self, false);
    }
    // The timed session follows one bout of the timed-mode battle (TimedDriveBodies.cpp).
    if (Call_VornaEngine_PlayerPrefs_GetInt_String(game::Text("demo.Timed")) != 0)
    {
        Call_VornaEngine_GameObject_AddComponent_System_Type(Call_VornaEngine_Component_get_gameObject(self),
                                                             game::TypeObjectOf(zentu::gen::kType_VornaDemos_TimedSessionDriver));
        Call_VornaEngine_Behaviour_set_enabled_Boolean(self, false);
    }
    // The versus pilot session only watches a versus battle both pilots play (VersusPilotDriveBodies.cpp).
    if (Call_VornaEngine_PlayerPrefs_GetInt_String(game::Text("demo.VersusPilot")) != 0)
    {
        Call_VornaEngine_GameObject_AddComponent_System_Type(Call_VornaEngine_Component_get_gameObject(self),
                                                             game::TypeObjectOf(zentu::gen::kType_VornaDemos_VersusPilotDriver));
        Call_VornaEngine_Behaviour_set_enabled_Boolean(self, false);
    }
    // The versus session plays the AI hero instead (VersusDriveBodies.cpp).
    if (Call_VornaEngine_PlayerPrefs_GetInt_String(game::Text("demo.Versus")) == 1)
    {
        Call_VornaEngine_GameObject_AddComponent_System_Type(Call_VornaEngine_Component_get_gameObject(self),
                                                             game::TypeObjectOf(zentu::gen::kType_VornaDemos_VersusSessionDriver));
        Call_VornaEngine_Behaviour_set_enabled_Boolean(self, false);
    }
    // The hero's stats as the menus leave them before a battle (its hit points among them).
    Call_Game_CharacterData_Refresh();
    // Only starts the load. Phase 0 of Update waits for the battle to appear.
    Call_VornaEngine_Application_LoadLevelAsync_String(game::Text("Battle"));
}

namespace
{
// The skills the drive puts in the four slots, one of each kind the table gives that slot (the body-effect
// jump strike, the weapon rain, the standing strike, the long jump), the effect each shows, and when after
// the press that effect is looked at.
const int32_t kDriveSkills[4] = {101, 106, 201, 107};
// Find matches the whole name, so each entry includes the "(Clone)" that the engine adds to
// instantiated copies.
const char* const kDriveEffects[4] = {"RisingCut(Clone)", "WeaponRain(Clone)", "StandingStrike(Clone)", "LongJump(Clone)"};
// Seconds spent in phase 22, which begins in the frame of the press. An effect that is not there
// at that moment is reported as not shown, so these times must fall within its life.
const float kDriveLookAt[4] = {0.85f, 0.8f, 0.5f, 1.1f};

// Slots are numbered 1 to 4 in this helper and the ones below, while the arrays start at 0, hence
// slot - 1. No other slot number is valid.
GameObject* DriveSlotButton(Game_HeroBase_t* hero, int slot)
{
    GameObject* buttons[] = {hero->skillButton1, hero->skillButton2, hero->skillButton3, hero->skillButton4};
    return buttons[slot - 1];
}
bool DriveSlotBusy(Game_HeroBase_t* hero, int slot)
{
    const bool flags[] = {hero->skill1Busy, hero->skill2Busy, hero->skill3Busy, hero->skill4Busy};
    return flags[slot - 1];
}
Game_AtlasSprite_t* DriveSlotOverlay(Game_HeroBase_t* hero, int slot)
{
    Game_AtlasSprite_t* overlays[] = {hero->skill1Overlay, hero->skill2Overlay, hero->skill3Overlay, hero->skill4Overlay};
    return overlays[slot - 1];
}
bool DriveButtonOn(Game_HeroBase_t* hero, int slot)
{
    auto* box = IsInst_VornaEngine_Collider(reinterpret_cast<ManagedObject*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
        DriveSlotButton(hero, slot), game::TypeObjectOf(zentu::gen::kType_VornaEngine_BoxCollider))));
    // A button is "on" when its box collider is enabled; one without a collider counts as off.
    return box != nullptr && Call_VornaEngine_Collider_get_enabled(box);
}
// The slot's button as the HUD reports its press to the battle screen.
void DrivePress(Game_HeroBase_t* hero, int slot)
{
    // Presses go through the battle screen's handlers instead of setting the hero's state
    // directly, so a press in the cool-down meets the same handling as a first one. The handlers
    // are given no button.
    Game_BattleScreenController_t* screen = hero->battleScreen;
    switch (slot)
    {
    case 1: Call_Game_BattleScreenController_OnSkill1_Game_VCButtonBase(screen, nullptr); break;
    case 2: Call_Game_BattleScreenController_OnSkill2_Game_VCButtonBase(screen, nullptr); break;
    case 3: Call_Game_BattleScreenController_OnSkill3_Game_VCButtonBase(screen, nullptr); break;
    default: Call_Game_BattleScreenController_OnSkill4_Game_VCButtonBase(screen, nullptr); break;
    }
}
// The four slots given the drive's skills with their table cool-downs, each ready.
void DriveFillSlots(Game_HeroBase_t* hero)
{
    // Pointers to the hero's own fields let one loop fill all four slots; the order in the three
    // arrays must agree, as must that of kDriveSkills.
    int32_t* ids[] = {&hero->skill1Id, &hero->skill2Id, &hero->skill3Id, &hero->skill4Id};
    float* coolDowns[] = {&hero->skill1CoolDown, &hero->skill2CoolDown, &hero->skill3CoolDown, &hero->skill4CoolDown};
    float* elapsed[] = {&hero->skill1Elapsed, &hero->skill2Elapsed, &hero->skill3Elapsed, &hero->skill4Elapsed};
    for (int slot = 0; slot < 4; ++slot)
    {
        // The elapsed time is set equal to the cool-down, so the whole wait counts as over. With a
        // cool-down of 12, elapsed also becomes 12 and nothing is left to wait; leaving elapsed
        // alone could make the first press fall in a cool-down.
        const Game_SkillRecord_t record = Call_Game_SkillTable_GetRecord_Int32(Call_Game_SkillTable_get_Instance(), kDriveSkills[slot]);
        *ids[slot] = kDriveSkills[slot];
        *coolDowns[slot] = static_cast<float>(record.coolDown);
        *elapsed[slot] = *coolDowns[slot];
    }
}

// The skills' phases: 20 fills the slots, then per slot a press, a look at its effect, its release and a
// press in its cool-down.
void DriveSkills(Driver* self, Game_HeroBase_t* hero)
{
    // Copied before the switch, so the slot set in phase 20 or 24 is seen from the next update on.
    // Phase 20 does not use the copy.
    const int slot = self->slot;
    switch (self->phase)
    {
    case 20:
        if (self->clock < 0.5f)
            return;
        DriveFillSlots(hero);
        Say("skills in the slots: 101 106 201 107");
        self->slot = 1;
        Next(self);
        return;
    case 21: // the press
        // Gives a pause of 0.9 s before each slot's press, counted from the end of the previous
        // slot's phases.
        if (self->clock < 0.9f)
            return;
        // The state is logged in the same frame, so the line shows what the press changed at once,
        // before any later step of the skill.
        DrivePress(hero, slot);
        Say("slot " + std::to_string(slot) + " pressed: skill " + std::to_string(kDriveSkills[slot - 1]) + ", busy " + DriveFlag(DriveSlotBusy(hero, slot)) +
            ", hit " + game::Utf8(Call_VornaEngine_Object_get_name(hero->hitbox)) + ", button " + DriveFlag(DriveButtonOn(hero, slot)) + ", caption " +
            game::Utf8(hero->skillSpawner->skillCaption));
        Next(self);
        return;
    case 22: // its effect
    {
        if (self->clock < kDriveLookAt[slot - 1])
            return;
        GameObject* effect = Call_VornaEngine_GameObject_Find_String(game::Text(kDriveEffects[slot - 1]));
        Say("slot " + std::to_string(slot) + " effect " + kDriveEffects[slot - 1] + " shown " + DriveFlag(effect != nullptr) + ", body y " + DriveNumber(BodyAt(hero).y));
        Next(self);
        return;
    }
    case 23: // the release
        // Polled every frame with no time limit: the drive stays in this phase for as long as the
        // slot is busy.
        if (DriveSlotBusy(hero, slot))
            return;
        // The clock restarted when the effect was looked at, so that delay is added back to give
        // the time since the press. For slot 1, 0.40 s in this phase is logged as 0.85 + 0.40 =
        // 1.25 s, accurate to about a frame.
        Say("slot " + std::to_string(slot) + " released after " + DriveNumber(self->clock + kDriveLookAt[slot - 1]) + " s, cool-down shown " +
            DriveFlag(Call_Game_AtlasSprite_get_fillAmount(DriveSlotOverlay(hero, slot)) > 0.0f) + ", button " + DriveFlag(DriveButtonOn(hero, slot)));
        // Pressed in the very frame the slot came free, when the cool-down has barely begun. The
        // busy flag in the next line then tells whether the press was taken.
        DrivePress(hero, slot);
        Say("slot " + std::to_string(slot) + " pressed in its cool-down: busy " + DriveFlag(DriveSlotBusy(hero, slot)));
        Next(self);
        return;
    case 24:
        if (self->slot < 4)
        {
            ++self->slot;
            // Goes back to the press for the next slot. Next would move on to 25 instead, so the
            // phase and the clock are set by hand.
            self->phase = 21;
            self->clock = 0.0f;
            return;
        }
        Say("done");
        // Leads to phase 25, which has no case, so the drive idles from here.
        Next(self);
        return;
    default:
        return;
    }
}
} // namespace

void VornaDemos_HeroSessionDriver_Update(Driver* self, const ZentuMethod*)
{
    // Runs in every phase, including the wait for the battle; Next clears that waiting time before
    // the first timed phase.
    self->clock += Call_VornaEngine_Time_get_deltaTime();
    Game_HeroBase_t* hero = self->hero;
    // Phase 0 repeats each frame until the manager, the hero, its screen and its body exist and
    // the enemies are active. The hero is stored only then.
    if (self->phase == 0)
    {
        GameObject* manager = Call_VornaEngine_GameObject_Find_String(game::Text("BattleManager"));
        if (manager == nullptr)
            return;
        hero = IsInst_Game_HeroBase(reinterpret_cast<ManagedObject*>(
            Call_VornaEngine_GameObject_GetComponent_System_Type(manager, game::TypeObjectOf(zentu::gen::kType_Game_HeroBase))));
        if (hero == nullptr || hero->battleScreen == nullptr || hero->body == nullptr || !hero->battleScreen->enemiesActive)
            return;
        self->hero = hero;
        GameObject* body = game::ChildAt(hero->body, "Body");
        // Without a "Body" child the drive still runs; only the animation event lines are missing.
        if (body != nullptr)
            Call_VornaEngine_GameObject_AddComponent_System_Type(body, game::TypeObjectOf(zentu::gen::kType_VornaDemos_HeroEventLog));
        Say(std::string("the battle runs; the hero is ") + (Shooter(hero) ? "the shooting hero" : "the melee hero"));
        self->markX = BodyAt(hero).x;
        Next(self);
        // Must follow Next, which has just set phase 1 and cleared the clock; this replaces the 1
        // with 20.
        if (self->skills)
            self->phase = 20;
        return;
    }
    if (hero == nullptr)
        return;
    if (self->skills)
    {
        // The skill path returns here every frame, so the moves and the combo below are not run in
        // that session.
        DriveSkills(self, hero);
        return;
    }
    // 1.-6. The moves, shared with the standalone hero's drive.
    if (self->phase <= 6)
    {
        // These phases are advanced inside the shared moves, and phase 7 is reached only once they
        // set it.
        hero_drive::DriveMoves(self, hero, Say);
        return;
    }
    switch (self->phase)
    {
    case 7: // strikes (the melee hero's combo) or shots (a pooled shot, then a charged one)
    {
        // Seconds from the start of the phase, one for each strike and indexed by the number of
        // presses already made. The presses < 3 test below comes first in its condition, which
        // keeps the index inside the array.
        const float pressAt[] = {0.1f, 0.25f, 0.6f};
        if (Shooter(hero))
        {
            // The press count makes each shot happen once; the clock test alone would stay true in
            // every later frame.
            if (self->presses == 0 && self->clock >= 0.1f)
            {
                Call_Game_HeroBase_StartAttack(hero);
                Say("shot pressed");
                ++self->presses;
            }
            else if (self->presses == 1 && self->clock >= 0.9f)
            {
                // Started by name with the charge as a boxed float, since the coroutine call takes
                // its argument as an object.
                Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(hero, game::Text("AttackInput"), game::BoxFloat(15.0f));
                Say("charged shot released with charge 15");
                ++self->presses;
            }
        }
        else if (self->presses < 3 && self->clock >= pressAt[self->presses])
        {
            // The count goes up before the line is built, so strikes are logged as 1, 2 and 3. The
            // flags show what each press did at once: running the first step or queueing a later
            // one.
            Call_Game_HeroBase_StartAttack(hero);
            ++self->presses;
            Say("strike pressed (" + std::to_string(self->presses) + "): first " + DriveFlag(hero->attackStep1Running) + ", second queued " +
                DriveFlag(hero->attackStep2Queued) + ", third queued " + DriveFlag(hero->attackStep3Queued));
        }
        // Both kinds of hero share this end time, which leaves 1.6 s after the last strike, or 1.3
        // s after the charged shot, before the combo count is read.
        if (self->clock < 2.2f)
            return;
        Say("combo count " + std::to_string(hero->comboCount));
        Next(self);
        return;
    }
    case 8: // nine hits in a row ready the skill animation; it plays with its events
    {
        GameObject* manager = Call_VornaEngine_GameObject_Find_String(game::Text("BattleManager"));
        // The rig and the camera are fetched once and kept on the driver, because phases 9 to 11
        // use them.
        self->rig = IsInst_Game_BattleCameraRig(reinterpret_cast<ManagedObject*>(
            Call_VornaEngine_GameObject_GetComponent_System_Type(manager, game::TypeObjectOf(zentu::gen::kType_Game_BattleCameraRig))));
        GameObject* cameraObject = Call_VornaEngine_GameObject_Find_String(game::Text("BattleCamera"));
        self->camera = cameraObject == nullptr ? nullptr : IsInst_VornaEngine_Camera(reinterpret_cast<ManagedObject*>(
            Call_VornaEngine_GameObject_GetComponent_System_Type(cameraObject, game::TypeObjectOf(zentu::gen::kType_VornaEngine_Camera))));
        // Both sizes start at the normal one, so the minimum taken in phase 9 has a real value to
        // shrink from. If no zoom is seen, the line there shows two equal sizes.
        self->normalSize = self->smallestSize = self->camera == nullptr ? 0.0f : Call_VornaEngine_Camera_get_orthographicSize(self->camera);
        // All nine hits are registered in one frame and before the animation is asked for, as the
        // streak has to be complete by then.
        for (int i = 0; i < 9; ++i)
            Call_Game_HeroBase_RegisterHit(hero);
        Say(std::string("streak ") + std::to_string(hero->comboStreak) + ", combo ready " + DriveFlag(hero->comboReady));
        Call_Game_HeroBase_PlaySkillAnimation(hero);
        Next(self);
        return;
    }
    case 9:
        // Comes before the clock test so that every frame of the 1.2 s is sampled, not just the
        // last. Sizes 5.0, 4.2 and 4.6 seen while zoomed in leave 4.2.
        if (self->camera != nullptr && self->rig != nullptr && self->rig->zoomedIn)
            self->smallestSize = std::min(self->smallestSize, Call_VornaEngine_Camera_get_orthographicSize(self->camera));
        if (self->clock < 1.2f)
            return;
        Say(std::string("skill animation playing ") + DriveFlag(hero->skillAnimPlaying) + ", combo ready " + DriveFlag(hero->comboReady));
        Say("the camera zoomed in for the skill: size " + DriveNumber(self->normalSize) + " down to " + DriveNumber(self->smallestSize));
        // The hero turns left: the knob held left, then let go.
        self->cameraX = Call_VornaEngine_Transform_get_position(TransformOf(Call_VornaEngine_Component_get_gameObject(self->camera))).x;
        Say("the camera looks ahead " + DriveNumber(self->rig->lookAhead) + " at x " + DriveNumber(self->cameraX));
        // Moving the knob object stands in for a finger on the joystick. It is put back to the
        // centre by phase 10 after 0.3 s.
        Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(TransformOf(hero->joystickKnob), V3{-44.0f, 0.0f, 0.0f});
        Next(self);
        return;
    case 10:
        if (self->clock < 0.3f)
            return;
        Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(TransformOf(hero->joystickKnob), V3{0.0f, 0.0f, 0.0f});
        Next(self);
        return;
    case 11:
        // Leaves 1.5 s after the knob is let go before the facing, the camera and the hero's
        // position are read.
        if (self->clock < 1.5f)
            return;
        Say(std::string("the hero turned left: facing left ") + DriveFlag(hero->bodySprite != nullptr && hero->bodySprite->Flip) +
            ", the camera looks ahead " + DriveNumber(self->rig->lookAhead) + " at x " +
            DriveNumber(Call_VornaEngine_Transform_get_position(TransformOf(Call_VornaEngine_Component_get_gameObject(self->camera))).x) + " from " +
            DriveNumber(self->cameraX) + ", the hero at x " + DriveNumber(BodyAt(hero).x));
        Say("done");
        // Phase 12 has no case, so later updates only advance the clock.
        Next(self);
        return;
    default:
        return;
    }
}

void VornaDemos_HeroHitTarget_ctor(VornaDemos_HeroHitTarget_t* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

void VornaDemos_HeroHitTarget_OnTriggerEnter_VornaEngine_Collider(VornaDemos_HeroHitTarget_t* self, VornaEngine_Collider_t* other_, const ZentuMethod*)
{
    if (other_ == nullptr)
        return;
    game::ManagedString* name = Call_VornaEngine_Object_get_name(Call_VornaEngine_Component_get_gameObject(other_));
    // Counts every touch, whatever the collider's name, so this number can be higher than the hits
    // passed on to the hero.
    ++self->hits;
    Say("target touched by " + game::Utf8(name));
    const std::string hit = game::Utf8(name);
    // Only these three exact names count as the hero's own hits. Any other collider has been
    // counted and logged, but it neither registers a hit nor moves the target.
    if (hit != "HeroStrike" && hit != "HeroAirFollowUp" && hit != "ChargedShot")
        return;
    GameObject* manager = Call_VornaEngine_GameObject_Find_String(game::Text("BattleManager"));
    // Sent by method name to the manager object, which is where the drive also finds the hero.
    // With no manager the hit is not registered, yet the target still moves.
    if (manager != nullptr)
        Call_VornaEngine_GameObject_SendMessage_String_VornaEngine_SendMessageOptions(manager, game::Text("RegisterHit"), 1);
    VornaEngine_Transform_t* own = Call_VornaEngine_Component_get_transform(self);
    V3 at = Call_VornaEngine_Transform_get_position(own);
    // Each accepted hit shifts the target 1.5 units to the right in world space, so from x 4 it
    // goes to 5.5 and then to 7.
    at.x += 1.5f;
    Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(own, at);
}

void VornaDemos_HeroEventLog_ctor(VornaDemos_HeroEventLog_t* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

// Phase 0 adds this component to the hero's body object, and the event number is logged as it
// arrives, without being checked or interpreted.
void VornaDemos_HeroEventLog_OnAnimationEvent_Int32(VornaDemos_HeroEventLog_t*, int32_t kind_, const ZentuMethod*)
{
    Say("animation event " + std::to_string(kind_));
}
