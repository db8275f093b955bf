// The event window's stages: the saved current stage while an event is played (never an unlocked one), one a
// window (1, 3, 5 and 7); the hub turns any of them back into the story's frontier.
#pragma once

#include <cstdint>

namespace game::state
{

inline constexpr int32_t kEventStages[4] = {20001, 20002, 20003, 20004};

inline bool IsEventStage(int32_t stage)
{
    for (int32_t event : kEventStages)
        if (stage == event)
            return true;
    return false;
}

} // namespace game::state
