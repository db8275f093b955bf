// What the play components share: their trigger values and the firing rule of the two-way and one-way
// triggers of one message kind.
#pragma once

#include <cstdint>

namespace ui::play
{
enum Trigger : int32_t
{
    kClick = 0,
    kHover = 1,
    kPress = 2,
    kHoverStart = 3,
    kHoverEnd = 4,
    kPressStart = 5,
    kPressEnd = 6,
    kActivate = 7,
    kActivateOn = 8,
    kActivateOff = 9,
    kDoubleClick = 10,
    kSelect = 11,
    kSelectOn = 12,
    kSelectOff = 13
};
// The three triggers of one message: both states, true only, false only.
struct MessageTriggers
{
    int32_t both, on, off;
};
constexpr MessageTriggers kHoverTriggers{kHover, kHoverStart, kHoverEnd};
constexpr MessageTriggers kPressTriggers{kPress, kPressStart, kPressEnd};
constexpr MessageTriggers kSelectTriggers{kSelect, kSelectOn, kSelectOff};
constexpr MessageTriggers kActivateTriggers{kActivate, kActivateOn, kActivateOff};

inline bool Fires(int32_t trigger, MessageTriggers m, bool state)
{
    return trigger == m.both || (state && trigger == m.on) || (!state && trigger == m.off);
}

constexpr int32_t kReverse = -1, kToggle = 0, kForward = 1;
constexpr int32_t kLeaveInactive = 0, kActivateFirst = 1;
constexpr int32_t kAfterReverse = -1, kKeepActive = 0, kAfterForward = 1;
} // namespace ui::play
