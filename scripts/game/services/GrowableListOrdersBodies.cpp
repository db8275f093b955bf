// Game.GrowableListOrders: comparisons for GrowableList<T>.Sort.
#include "Game.gen.h"

using zentu::vm::ZentuMethod;

// Each order compares both ways and returns 1, -1 or 0. No subtraction means no overflow for
// distant integers, and equal keys give 0, which the list's Sort leaves in place.
int32_t Game_GrowableListOrders_ByX_VornaEngine_Vector2_VornaEngine_Vector2(VornaEngine::Vector2 left_,
                                                                            VornaEngine::Vector2 right_,
                                                                            const ZentuMethod*)
{
    return left_.x > right_.x ? 1 : (left_.x < right_.x ? -1 : 0);
}

int32_t Game_GrowableListOrders_Ascending_Int32_Int32(int32_t left_, int32_t right_, const ZentuMethod*)
{
    return left_ > right_ ? 1 : (left_ < right_ ? -1 : 0);
}
