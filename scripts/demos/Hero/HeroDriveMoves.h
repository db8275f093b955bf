// What the hero's drive (HeroDriveBodies.cpp) and the standalone hero's drive (HeroTypeADriveBodies.cpp)
// share: the moves' phases 1 to 6, played the same way on the battle's hero base or on the standalone hero
// (idle, the knob to the right for a walk and a run, the jump, the dash, then the target placed before the
// hero), each phase's outcome logged through the drive's own line.
#pragma once

#include <cstdio>
#include <string>

#include "Game.gen.h"
#include "scripts/game/services/ScriptText.h"

namespace hero_drive
{
using V3 = VornaEngine_Vector3_t;

inline std::string DriveNumber(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}
inline const char* DriveFlag(bool value) { return value ? "True" : "False"; }
inline VornaEngine_Transform_t* DriveTransform(VornaEngine_GameObject_t* o) { return Call_VornaEngine_GameObject_get_transform(o); }
inline bool DriveBool(VornaEngine_Animator_t* animator, const char* parameter) { return Call_VornaEngine_Animator_GetBool_String(animator, game::Text(parameter)); }

// The jump and the dash by the hero's class.
inline void DriveJump(Game_HeroBase_t* hero) { Call_Game_HeroBase_StartJump(hero); }
inline void DriveJump(Game_HeroTypeA_t* hero) { Call_Game_HeroTypeA_StartJump(hero); }
inline void DriveDash(Game_HeroBase_t* hero) { Call_Game_HeroBase_StartDash(hero); }
inline void DriveDash(Game_HeroTypeA_t* hero) { Call_Game_HeroTypeA_StartDash(hero); }

template <typename Driver>
void DriveNextPhase(Driver* self)
{
    ++self->phase;
    self->clock = 0.0f;
}

// One frame of the moves' phases 1-6 (the driver's phase, clock, markX, peakY, target and presses), `say`
// the drive's log line. The target is placed 2.6 units before the hero after the dash, and the strikes'
// phase 7 follows.
template <typename Driver, typename H, typename Say>
void DriveMoves(Driver* self, H* hero, Say say)
{
    const V3 at = Call_VornaEngine_Transform_get_localPosition(DriveTransform(hero->body));
    switch (self->phase)
    {
    case 1: // idle
        if (self->clock < 0.5f)
            return;
        say("idle at x " + DriveNumber(at.x) + ", y " + DriveNumber(at.y) + ", moving " + DriveFlag(hero->moving) + ", idle bool " +
            DriveFlag(DriveBool(hero->bodyAnimator, "Idle")));
        Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(DriveTransform(hero->joystickKnob), V3{44.0f, 0.0f, 0.0f});
        self->markX = at.x;
        DriveNextPhase(self);
        return;
    case 2: // the knob to the right: walking for the first 0.1 s
        if (self->clock < 0.06f)
            return;
        say("walking at speed " + DriveNumber(hero->moveSpeed) + ", walk bool " + DriveFlag(DriveBool(hero->bodyAnimator, "Walk")));
        DriveNextPhase(self);
        return;
    case 3: // then running
        if (self->clock < 0.6f)
            return;
        say("running at speed " + DriveNumber(hero->moveSpeed));
        Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(DriveTransform(hero->joystickKnob), V3{0.0f, 0.0f, 0.0f});
        DriveNextPhase(self);
        return;
    case 4: // stopped: the way walked, then the jump
        if (self->clock < 0.1f)
            return;
        say("walked " + DriveNumber(at.x - self->markX) + " to the right, idle bool " + DriveFlag(DriveBool(hero->bodyAnimator, "Idle")));
        self->markX = at.x;
        self->peakY = 0.0f;
        DriveJump(hero);
        say(std::string("jump started, jumping ") + DriveFlag(hero->jumping));
        DriveNextPhase(self);
        return;
    case 5:
        if (at.y > self->peakY)
            self->peakY = at.y;
        if (self->clock < 0.8f)
            return;
        say("jumped to " + DriveNumber(self->peakY) + " and landed at y " + DriveNumber(at.y) + ", jumping " + DriveFlag(hero->jumping));
        self->markX = at.x;
        DriveDash(hero);
        say(std::string("dash started, dashing ") + DriveFlag(hero->dashing));
        DriveNextPhase(self);
        return;
    case 6:
        if (self->clock < 1.0f)
            return;
        say("dashed " + DriveNumber(at.x - self->markX) + ", dashing " + DriveFlag(hero->dashing));
        if (self->target != nullptr)
        {
            Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(DriveTransform(self->target), V3{at.x + 2.6f, 0.0f, 0.0f});
            game::SetShown(self->target, true);
        }
        self->presses = 0;
        DriveNextPhase(self);
        return;
    default:
        return;
    }
}
} // namespace hero_drive
