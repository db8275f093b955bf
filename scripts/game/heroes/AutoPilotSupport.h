// What the two auto-pilots share (the versus opponent's, AiHeroPilotBodies.cpp, and the player's auto-battle,
// PlayerAutoPilotBodies.cpp): the closeness that invites an attack, the turn-back value that sends a hero to
// the other bound, the walk input either way and the draw that picks one of the four skill buttons.
#pragma once

#include <cstdint>

namespace game::autopilot
{

constexpr float kWalkInput = 44.0f;
constexpr float kAttackDistance = 6.5f;
constexpr float kTurnBack = 100.0f;

// The walk input towards a signed distance: full left, full right, or none when it is 0.
inline float WalkInputToward(float dx) { return dx < 0.0f ? -kWalkInput : (dx > 0.0f ? kWalkInput : 0.0f); }

// The skill slot (1 to 4) a draw of Range(1, 40) presses: 1-9, 10-19, 20-29, 30-39.
inline int SkillSlotOfDraw(int32_t r) { return r < 10 ? 1 : (r < 20 ? 2 : (r < 30 ? 3 : 4)); }

} // namespace game::autopilot
