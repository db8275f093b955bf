// What the slider and the scroll bar share: the rectangle of a transform's parent, screen points in a
// rectangle's local space, the value change of a navigation move along the control's axis, and the
// neighbour search that automatic navigation skips along that axis (UI_AXIS_NEIGHBOURS).
#pragma once

#include <cmath>

#include "scripts/ui/EventSystem/EventSupport.h"

namespace ui_axis
{
constexpr int32_t kHorizontal = 0;
constexpr int32_t kVertical = 1;
constexpr int32_t kMoveLeft = 0, kMoveUp = 1, kMoveRight = 2, kMoveDown = 3;
constexpr int32_t kNavigationAutomatic = 3;

using Rect = VornaEngine_RectTransform_t;
using Vec2 = VornaEngine_Vector2_t;

inline Rect* AsRect(VornaEngine_Transform_t* transform)
{
    if (transform == nullptr)
        return nullptr;
    return reinterpret_cast<Rect*>(zentu::vm::ZentuObjectIsInstanceOf(
        ui_support::Obj(transform), zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_RectTransform)));
}
// The transform's parent when that is a rectangle transform; else null.
inline Rect* ParentRect(VornaEngine_Transform_t* transform)
{
    return AsRect(Call_VornaEngine_Transform_get_parent(transform));
}
inline bool HasParent(VornaEngine_Transform_t* transform) { return Call_VornaEngine_Transform_get_parent(transform) != nullptr; }

inline bool ToLocal(Rect* rect, Vec2 screen, VornaEngine_Camera_t* camera, Vec2* local)
{
    return Call_VornaEngine_RectTransformUtility_ScreenPointToLocalPointInRectangle_VornaEngine_RectTransform_VornaEngine_Vector2_VornaEngine_Camera_VornaEngine_Vector2Ref(
        rect, screen, camera, local);
}
inline bool Contains(Rect* rect, Vec2 screen, VornaEngine_Camera_t* camera)
{
    return Call_VornaEngine_RectTransformUtility_RectangleContainsScreenPoint_VornaEngine_RectTransform_VornaEngine_Vector2_VornaEngine_Camera(rect, screen, camera);
}
inline float& On(Vec2& v, int32_t axis) { return axis == kVertical ? v.y : v.x; }
inline float On(const VornaEngine_Rect_t& r, int32_t axis) { return axis == kVertical ? r.m_Height : r.m_Width; }
inline void SetAnchors(Rect* rect, Vec2 min, Vec2 max)
{
    Call_VornaEngine_RectTransform_set_anchorMin_VornaEngine_Vector2(rect, min);
    Call_VornaEngine_RectTransform_set_anchorMax_VornaEngine_Vector2(rect, max);
}
// Half to the even neighbour, as the default rounding mode does; no locale or mode is touched.
inline float RoundHalfEven(float v) { return std::nearbyint(v); }

// A navigation move on a slider or scroll bar: when the control is usable, a move along its own axis
// with no neighbour that way applies the value stepped by `step` (towards larger values right and up,
// unless reversed); other moves of the four directions are the selectable's, as are all moves while
// the control is not usable. Other directions do nothing.
template <typename Self, typename Apply>
void MoveAlongAxis(Self* self, VornaEngine_EventSystems_AxisEventData_t* eventData, bool usable, int32_t axis, bool reversed, float value, float step, Apply apply)
{
    const int32_t moveDir = zentu::gen::NotNull(eventData)->m_MoveDir;
    if (!usable)
    {
        Call_VornaEngine_UI_Selectable_OnMove_VornaEngine_EventSystems_AxisEventData(self, eventData);
        return;
    }
    if (moveDir < kMoveLeft || moveDir > kMoveDown)
        return;
    VornaEngine_UI_Selectable_t* neighbour = nullptr;
    const bool horizontalMove = moveDir == kMoveLeft || moveDir == kMoveRight;
    if ((horizontalMove ? kHorizontal : kVertical) == axis)
    {
        switch (moveDir)
        {
        case kMoveLeft: neighbour = CallVirtual_VornaEngine_UI_Selectable_FindNeighbourLeft(self); break;
        case kMoveRight: neighbour = CallVirtual_VornaEngine_UI_Selectable_FindNeighbourRight(self); break;
        case kMoveUp: neighbour = CallVirtual_VornaEngine_UI_Selectable_FindNeighbourUp(self); break;
        default: neighbour = CallVirtual_VornaEngine_UI_Selectable_FindNeighbourDown(self); break;
        }
        if (neighbour == nullptr)
        {
            const bool towardsLarger = moveDir == kMoveRight || moveDir == kMoveUp;
            apply((towardsLarger != reversed) ? value + step : value - step);
            return;
        }
    }
    Call_VornaEngine_UI_Selectable_OnMove_VornaEngine_EventSystems_AxisEventData(self, eventData);
}

// Automatic navigation does not leave the control along its own axis.
inline bool SkipsNeighbour(VornaEngine_UI_Selectable_t* self, int32_t controlAxis, int32_t searchAxis)
{
    return self->m_Navigation.m_Mode == kNavigationAutomatic && controlAxis == searchAxis;
}

} // namespace ui_axis

// The four neighbour overrides of a control class whose axis AXIS_OF(self) gives: null along its own
// axis under automatic navigation, else the selectable's answer.
#define UI_AXIS_NEIGHBOUR(CLASS, SELF_TYPE, AXIS_OF, SIDE, SEARCH_AXIS)                                                    \
    VornaEngine_UI_Selectable_t* VornaEngine_UI_##CLASS##_FindNeighbour##SIDE(SELF_TYPE* self, const zentu::vm::ZentuMethod*) \
    {                                                                                                                     \
        return ui_axis::SkipsNeighbour(self, AXIS_OF(self), SEARCH_AXIS) ? nullptr : Call_VornaEngine_UI_Selectable_FindNeighbour##SIDE(self); \
    }
#define UI_AXIS_NEIGHBOURS(CLASS, SELF_TYPE, AXIS_OF)                                                                      \
    UI_AXIS_NEIGHBOUR(CLASS, SELF_TYPE, AXIS_OF, Left, ui_axis::kHorizontal)                                              \
    UI_AXIS_NEIGHBOUR(CLASS, SELF_TYPE, AXIS_OF, Right, ui_axis::kHorizontal)                                             \
    UI_AXIS_NEIGHBOUR(CLASS, SELF_TYPE, AXIS_OF, Up, ui_axis::kVertical)                                                  \
    UI_AXIS_NEIGHBOUR(CLASS, SELF_TYPE, AXIS_OF, Down, ui_axis::kVertical)
