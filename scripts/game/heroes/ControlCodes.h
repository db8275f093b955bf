// The on-screen controls' codes: what the control relay passes to the heroes' HandleControl, one code per
// control of the battle HUD: the attack, jump and dash buttons and the four skill slots.
#pragma once

#include <cstdint>

namespace game::hero_controls
{
inline constexpr int32_t kAttack = 1;
inline constexpr int32_t kJump = 2;
inline constexpr int32_t kDash = 3;
inline constexpr int32_t kSkill1 = 4;
inline constexpr int32_t kSkill2 = 5;
inline constexpr int32_t kSkill3 = 6;
inline constexpr int32_t kSkill4 = 7;
} // namespace game::hero_controls
