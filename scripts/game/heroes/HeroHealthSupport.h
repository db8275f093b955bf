// What the hero's health bodies share (HeroHealthBodies.cpp, HeroStatusBodies.cpp): the attacker's name,
// rounding, the gauge and overlay, recolouring the figure, and the status branch of the hit intake.
#pragma once

#include "Game.gen.h"
#include "scripts/game/services/ScriptText.h"

namespace health
{
using Health = Game_HeroHealth_t;
using game::ManagedString;

zentu::vm::ManagedObject* BoxInt64(int64_t value);
// Whether the name starts with the enemy-attack prefix (its first 3 characters).
bool HasAttackPrefix(ManagedString* name);
// The decimal enemy id after the first 3 characters; a name that has none raises the runtime's error.
int32_t AttackerIdOf(ManagedString* name);
// Round-half-even to a 64-bit integer.
int64_t RoundHalfEven(double value);
void RefreshGauge(Health* self);
// Shows the damage overlay, lowers the hit points (never below 0) and refreshes the gauge.
void LowerHp(Health* self, int64_t damage);
void SetOverlayAlpha(Health* self, float alpha);
// Fades the damage overlay to alpha 0 over 0.2 s.
void FadeOverlay(Health* self);
void ColourAll(zentu::vm::ManagedArray* renderers, VornaEngine_Color_t colour);
void WakeBody(Health* self);
// The status branch of the hit intake (status A, status B, freeze, tested in that order): true when the
// attack carried one of their tags and was handled.
bool RunStatusIntake(Health* self, VornaEngine_Collider_t* other, ManagedString* name);

inline VornaEngine_Color_t HealthBlack() { return VornaEngine_Color_t{0, 0, 0, 1}; }
inline VornaEngine_Color_t HealthRed() { return VornaEngine_Color_t{1, 0, 0, 1}; }
// Colour equality as the engine's colours compare: the squared distance below 1e-10.
inline bool HealthSameColour(VornaEngine_Color_t a, VornaEngine_Color_t b)
{
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 9.99999944e-11f;
}
} // namespace health
