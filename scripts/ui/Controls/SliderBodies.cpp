// VornaEngine.UI.Slider: the clamped (and whole-number) value, the fill and handle anchors that show it,
// pressing and dragging along the axis with the grab offset inside the handle, navigation moves, and
// the direction change that can mirror or swap the control's own layout.
#include "scripts/ui/Controls/AxisControl.h"

using ui_axis::Vec2;
using zentu::vm::ZentuMethod;

using SliderRef = VornaEngine_UI_Slider_t;
using RectRef = VornaEngine_RectTransform_t;

namespace
{
// Direction 0 has no constant because it is the fallback: both helpers below treat a value not
// listed here as horizontal and not reversed.
constexpr int32_t kDirRightToLeft = 1, kDirBottomToTop = 2, kDirTopToBottom = 3;
// The image type for which the fill is shown through the image's fill amount instead of through
// anchors.
constexpr int32_t kImageFilled = 3;

int32_t AxisOf(int32_t direction)
{
    return direction == kDirBottomToTop || direction == kDirTopToBottom ? ui_axis::kVertical : ui_axis::kHorizontal;
}
// When reversed, the low end of the range lies at the upper end of the axis, so positions are
// mirrored as 1 - t both when drawing and when reading the pointer.
bool ReversedOf(int32_t direction) { return direction == kDirRightToLeft || direction == kDirTopToBottom; }
bool SliderUsable(SliderRef* self)
{
    // Needs an active and an interactable slider; both are virtual calls. Dragging, pressing and
    // navigation moves share this test.
    return CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(self) &&
           CallVirtual_VornaEngine_UI_Selectable_IsInteractable(self);
}
// A changed range or rounding re-applies the stored value, then shows it.
void Reapply(SliderRef* self)
{
    // A value that now lies outside the range, or is no longer whole, is corrected and the event
    // raised for it.
    Call_VornaEngine_UI_Slider_ApplyValue_Single_Boolean(self, self->m_Value, true);
    // Needed even if the value stays the same, because its place in the range may not: 5 in 0..10
    // sits at 0.5, and after the maximum becomes 20 it sits at 0.25.
    Call_VornaEngine_UI_Slider_RefreshVisuals(self);
}
} // namespace

void VornaEngine_UI_Slider_SliderValueEvent_ctor(VornaEngine_UI_Slider_SliderValueEvent_t* self, const ZentuMethod*)
{
    Call_VornaEngine_Events_VornaEvent_1_Single_ctor(self);
}

void VornaEngine_UI_Slider_ctor(SliderRef* self, const ZentuMethod*)
{
    // The maximum and the value are stored before the base constructor runs; the minimum is not
    // assigned here.
    self->m_MaxValue = 1;
    self->m_Value = 1;
    self->m_OnValueChanged = New_VornaEngine_UI_Slider_SliderValueEvent();
    Call_VornaEngine_UI_Selectable_ctor(self);
}

// ---- properties

RectRef* VornaEngine_UI_Slider_get_fillRect(SliderRef* self, const ZentuMethod*) { return self->m_FillRect; }
void VornaEngine_UI_Slider_set_fillRect_VornaEngine_RectTransform(SliderRef* self, RectRef* value_, const ZentuMethod*)
{
    if (!VornaEngine_UI_SetPropertyUtility_SetClass_TRef_T_Object(
            reinterpret_cast<zentu::vm::ManagedObject**>(&self->m_FillRect), ui_support::Obj(value_), nullptr))
        return;
    // The area and image of the new fill must be cached before the refresh, which draws only
    // through those cached fields.
    Call_VornaEngine_UI_Slider_CacheParts(self);
    Call_VornaEngine_UI_Slider_RefreshVisuals(self);
}
RectRef* VornaEngine_UI_Slider_get_handleRect(SliderRef* self, const ZentuMethod*) { return self->m_HandleRect; }
void VornaEngine_UI_Slider_set_handleRect_VornaEngine_RectTransform(SliderRef* self, RectRef* value_,
                                                                    const ZentuMethod*)
{
    if (!VornaEngine_UI_SetPropertyUtility_SetClass_TRef_T_Object(
            reinterpret_cast<zentu::vm::ManagedObject**>(&self->m_HandleRect), ui_support::Obj(value_), nullptr))
        return;
    // Caching looks up the fill's parts again as well as the handle's, so one call serves both
    // setters.
    Call_VornaEngine_UI_Slider_CacheParts(self);
    Call_VornaEngine_UI_Slider_RefreshVisuals(self);
}
int32_t VornaEngine_UI_Slider_get_direction(SliderRef* self, const ZentuMethod*) { return self->m_Direction; }
void VornaEngine_UI_Slider_set_direction_VornaEngine_UI_Slider_SliderDirection(SliderRef* self, int32_t value_,
                                                                               const ZentuMethod*)
{
    // The value is untouched; only the anchors are worked out again for the new axis and end. The
    // slider's own rectangle is flipped in SetDirection alone.
    if (VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_Int32(&self->m_Direction, value_, nullptr))
        Call_VornaEngine_UI_Slider_RefreshVisuals(self);
}
float VornaEngine_UI_Slider_get_minValue(SliderRef* self, const ZentuMethod*) { return self->m_MinValue; }
void VornaEngine_UI_Slider_set_minValue_Single(SliderRef* self, float value_, const ZentuMethod*)
{
    if (VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_Single(&self->m_MinValue, value_, nullptr))
        Reapply(self);
}
float VornaEngine_UI_Slider_get_maxValue(SliderRef* self, const ZentuMethod*) { return self->m_MaxValue; }
void VornaEngine_UI_Slider_set_maxValue_Single(SliderRef* self, float value_, const ZentuMethod*)
{
    if (VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_Single(&self->m_MaxValue, value_, nullptr))
        Reapply(self);
}
bool VornaEngine_UI_Slider_get_wholeNumbers(SliderRef* self, const ZentuMethod*) { return self->m_WholeNumbers; }
void VornaEngine_UI_Slider_set_wholeNumbers_Boolean(SliderRef* self, bool value_, const ZentuMethod*)
{
    // Turning this on stores the rounded value, so 2.5 becomes 2 for good; turning it off again
    // does not bring the fraction back.
    if (VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_Boolean(&self->m_WholeNumbers, value_, nullptr))
        Reapply(self);
}
float VornaEngine_UI_Slider_get_value(SliderRef* self, const ZentuMethod*)
{
    // Rounded on reading too, which covers a stored value that has not yet passed through
    // ApplyValue.
    return self->m_WholeNumbers ? ui_axis::RoundHalfEven(self->m_Value) : self->m_Value;
}
void VornaEngine_UI_Slider_set_value_Single(SliderRef* self, float value_, const ZentuMethod*)
{
    Call_VornaEngine_UI_Slider_ApplyValue_Single_Boolean(self, value_, true);
}
float VornaEngine_UI_Slider_get_normalizedValue(SliderRef* self, const ZentuMethod*)
{
    // A range with no length has no fraction to compute, so the slider shows its low end instead
    // of dividing by about zero.
    if (Call_VornaEngine_Mathf_Approximately_Single_Single(self->m_MinValue, self->m_MaxValue))
        return 0;
    // Works from the rounded value when whole numbers are on: in 0..10 a stored 2.4 is placed at
    // 0.2, not at 0.24.
    return Call_VornaEngine_Mathf_InverseLerp_Single_Single_Single(self->m_MinValue, self->m_MaxValue,
                                                                   Call_VornaEngine_UI_Slider_get_value(self));
}
void VornaEngine_UI_Slider_set_normalizedValue_Single(SliderRef* self, float value_, const ZentuMethod*)
{
    // The fraction is clamped, then mapped to the range, and any rounding follows in ApplyValue:
    // 0.3 of 0..8 is 2.4, which whole numbers turn into 2.
    Call_VornaEngine_UI_Slider_ApplyValue_Single_Boolean(
        self,
        Call_VornaEngine_Mathf_Lerp_Single_Single_Single(self->m_MinValue, self->m_MaxValue,
                                                         Call_VornaEngine_Mathf_Clamp01_Single(value_)),
        true);
}
VornaEngine_UI_Slider_SliderValueEvent_t* VornaEngine_UI_Slider_get_onValueChanged(SliderRef* self, const ZentuMethod*)
{
    return self->m_OnValueChanged;
}
void VornaEngine_UI_Slider_set_onValueChanged_VornaEngine_UI_Slider_SliderValueEvent(
    SliderRef* self, VornaEngine_UI_Slider_SliderValueEvent_t* value_, const ZentuMethod*)
{
    self->m_OnValueChanged = value_;
}
float VornaEngine_UI_Slider_get_step(SliderRef* self, const ZentuMethod*)
{
    // Whole numbers move by one unit, other sliders by a tenth of the range, so 0..50 gives a step
    // of 5.
    return self->m_WholeNumbers ? 1.0f : (self->m_MaxValue - self->m_MinValue) * 0.1f;
}
int32_t VornaEngine_UI_Slider_get_axis(SliderRef* self, const ZentuMethod*) { return AxisOf(self->m_Direction); }
bool VornaEngine_UI_Slider_get_isReversed(SliderRef* self, const ZentuMethod*) { return ReversedOf(self->m_Direction); }

// ---- value and visuals

void VornaEngine_UI_Slider_ApplyValue_Single(SliderRef* self, float input_, const ZentuMethod*)
{
    // The short form raises the event whenever the value changes.
    Call_VornaEngine_UI_Slider_ApplyValue_Single_Boolean(self, input_, true);
}
void VornaEngine_UI_Slider_ApplyValue_Single_Boolean(SliderRef* self, float input_, bool notify_, const ZentuMethod*)
{
    float v = Call_VornaEngine_Mathf_Clamp_Single_Single_Single(input_, self->m_MinValue, self->m_MaxValue);
    // Halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. Unlike the scroll bar,
    // the rounded figure is what gets stored.
    if (self->m_WholeNumbers)
        v = ui_axis::RoundHalfEven(v);
    // An unchanged value ends here without a redraw or an event. Callers that changed something
    // else, such as the range, have to refresh the visuals themselves.
    if (v == self->m_Value)
        return;
    self->m_Value = v;
    // The value is stored and drawn before listeners are called, so they see the slider in its new
    // state.
    Call_VornaEngine_UI_Slider_RefreshVisuals(self);
    if (notify_)
        Call_VornaEngine_Events_VornaEvent_1_Single_Invoke_T0(zentu::gen::NotNull(self->m_OnValueChanged), v);
}

void VornaEngine_UI_Slider_CacheParts(SliderRef* self, const ZentuMethod*)
{
    // Looks up what RefreshVisuals and DragTo need from the assigned rectangles. It has to run
    // again after either rectangle is replaced, as both setters and OnEnable make sure.
    if (ui_support::Live(self->m_FillRect))
    {
        self->m_FillTransform = self->m_FillRect;
        // The fill need not carry an image; RefreshVisuals tests the result before it uses it.
        self->m_FillImage =
            reinterpret_cast<VornaEngine_UI_Image_t*>(Call_VornaEngine_Component_GetComponent_System_Type(
                self->m_FillRect, ui_support::TypeObjectOf(zentu::gen::kType_VornaEngine_UI_Image)));
        if (ui_axis::HasParent(self->m_FillTransform))
            self->m_FillArea = ui_axis::ParentRect(self->m_FillTransform);
    }
    else
    {
        // Without a live fill, the cleared area makes the refresh leave out the fill part, and the
        // image is not kept beyond the fill it belonged to.
        self->m_FillArea = nullptr;
        self->m_FillImage = nullptr;
    }
    // Without a live handle its area is cleared, so the refresh skips the handle, a press goes
    // straight to the jump, and dragging is measured in the fill's area.
    if (ui_support::Live(self->m_HandleRect))
    {
        self->m_HandleTransform = self->m_HandleRect;
        if (ui_axis::HasParent(self->m_HandleTransform))
            self->m_HandleArea = ui_axis::ParentRect(self->m_HandleTransform);
    }
    else
        self->m_HandleArea = nullptr;
}

void VornaEngine_UI_Slider_RefreshVisuals(SliderRef* self, const ZentuMethod*)
{
    // One fraction drives both parts, so the end of the fill and the handle meet at the same
    // point.
    const float t = Call_VornaEngine_UI_Slider_get_normalizedValue(self);
    const int32_t axis = AxisOf(self->m_Direction);
    const bool reversed = ReversedOf(self->m_Direction);
    if (ui_support::Live(self->m_FillArea))
    {
        Vec2 min{0, 0}, max{1, 1};
        // A filled image shows the fraction by itself, so its anchors stay at the full 0..1;
        // anchoring it as well would shorten it twice.
        if (ui_support::Live(self->m_FillImage) && self->m_FillImage->m_Type == kImageFilled)
            Call_VornaEngine_UI_Image_set_fillAmount_Single(self->m_FillImage, t);
        else if (reversed)
            ui_axis::On(min, axis) = 1 - t;
        else
            ui_axis::On(max, axis) = t;
        ui_axis::SetAnchors(zentu::gen::NotNull(self->m_FillRect), min, max);
    }
    if (ui_support::Live(self->m_HandleArea))
    {
        Vec2 min{0, 0}, max{1, 1};
        // Both anchors get the same position, so the handle has no anchored length along the axis
        // and its extent there comes from its own size delta. For t = 0.3 they are at 0.3, or at
        // 0.7 when reversed.
        ui_axis::On(min, axis) = ui_axis::On(max, axis) = reversed ? 1 - t : t;
        ui_axis::SetAnchors(zentu::gen::NotNull(self->m_HandleRect), min, max);
    }
}

void VornaEngine_UI_Slider_SetDirection_VornaEngine_UI_Slider_SliderDirection_Boolean(SliderRef* self,
                                                                                      int32_t direction_,
                                                                                      bool includeRectLayouts_,
                                                                                      const ZentuMethod*)
{
    // Axis and reversal are noted before the setter overwrites the direction, as the flips depend
    // on what has changed.
    const int32_t oldAxis = AxisOf(self->m_Direction);
    const bool oldReversed = ReversedOf(self->m_Direction);
    Call_VornaEngine_UI_Slider_set_direction_VornaEngine_UI_Slider_SliderDirection(self, direction_);
    if (!includeRectLayouts_)
        return;
    auto* own = reinterpret_cast<RectRef*>(Call_VornaEngine_Component_get_transform(self));
    // The swap comes first because the mirroring after it is done on the new axis. A change from
    // direction 1 to 3 only swaps, since both are reversed; 2 to 3 only mirrors.
    if (AxisOf(self->m_Direction) != oldAxis)
        Call_VornaEngine_RectTransformUtility_FlipLayoutAxes_VornaEngine_RectTransform_Boolean_Boolean(own, true, true);
    if (ReversedOf(self->m_Direction) != oldReversed)
        Call_VornaEngine_RectTransformUtility_FlipLayoutOnAxis_VornaEngine_RectTransform_Int32_Boolean_Boolean(
            own, AxisOf(self->m_Direction), true, true);
}

// ---- pointer

bool VornaEngine_UI_Slider_CanDrag_VornaEngine_EventSystems_PointerEventData(SliderRef* self,
                                                                             ui_events::PointerRecord* eventData_,
                                                                             const ZentuMethod*)
{
    // The event is examined only for a usable slider, and only button 0 counts.
    return SliderUsable(self) && zentu::gen::NotNull(eventData_)->m_Button == 0;
}

// The value at the pointer along the axis, less the grab offset, as a fraction of the handle's (or the
// fill's) area.
void VornaEngine_UI_Slider_DragTo_VornaEngine_EventSystems_PointerEventData_VornaEngine_Camera(
    SliderRef* self, ui_events::PointerRecord* eventData_, VornaEngine_Camera_t* cam_, const ZentuMethod*)
{
    // The handle's area comes first; the fill's is the fallback for a slider without a cached
    // handle area.
    RectRef* area = self->m_HandleArea != nullptr ? self->m_HandleArea : self->m_FillArea;
    if (!ui_support::Live(area))
        return;
    const int32_t axis = AxisOf(self->m_Direction);
    const VornaEngine_Rect_t rect = Call_VornaEngine_RectTransform_get_rect(area);
    // Written as a negated test so that a NaN length is refused along with zero and negative ones,
    // before it is used as a divisor.
    if (!(ui_axis::On(rect, axis) > 0))
        return;
    Vec2 local{};
    if (!ui_axis::ToLocal(area, zentu::gen::NotNull(eventData_)->m_Position, cam_, &local))
        return;
    // Local coordinates are relative to the area's origin; taking off the minimum makes them
    // distances from its lower corner.
    local.x -= rect.m_XMin;
    local.y -= rect.m_YMin;
    // In an area from -100 with length 200, a pointer at 20 is 120 from the corner. With a grab
    // offset of 10 that leaves 110, so t is 0.55, or 0.45 when reversed.
    const float d = ui_axis::On(local, axis) - ui_axis::On(self->m_DragOffset, axis);
    // A pointer beyond either end holds the slider at that end.
    const float t = Call_VornaEngine_Mathf_Clamp01_Single(d / ui_axis::On(rect, axis));
    // Goes through the normalized setter, which maps the fraction to the range; rounding, redraw
    // and event then follow in ApplyValue.
    Call_VornaEngine_UI_Slider_set_normalizedValue_Single(self, ReversedOf(self->m_Direction) ? 1 - t : t);
}

// A press in the handle keeps the value and remembers where the handle was grabbed; a press beside it
// jumps the value there.
void VornaEngine_UI_Slider_OnPointerDown_VornaEngine_EventSystems_PointerEventData(SliderRef* self,
                                                                                   ui_events::PointerRecord* eventData_,
                                                                                   const ZentuMethod*)
{
    if (!Call_VornaEngine_UI_Slider_CanDrag_VornaEngine_EventSystems_PointerEventData(self, eventData_))
        return;
    Call_VornaEngine_UI_Selectable_OnPointerDown_VornaEngine_EventSystems_PointerEventData(self, eventData_);
    // Cleared on each accepted press, so a jump beside the handle is not shifted by an earlier
    // grab.
    self->m_DragOffset = Vec2{0, 0};
    VornaEngine_Camera_t* pressCamera = Call_VornaEngine_EventSystems_PointerEventData_get_pressEventCamera(eventData_);
    // The handle is tested only when its area is live; otherwise the press is handled as a jump.
    if (ui_support::Live(self->m_HandleArea) &&
        ui_axis::Contains(self->m_HandleRect, eventData_->m_Position,
                          Call_VornaEngine_EventSystems_PointerEventData_get_enterEventCamera(eventData_)))
    {
        Vec2 local{};
        // The offset is kept in the handle's own local coordinates, measured from its origin. If
        // the conversion fails it stays at zero.
        if (ui_axis::ToLocal(self->m_HandleRect, eventData_->m_Position, pressCamera, &local))
            self->m_DragOffset = local;
        // Leaving here keeps DragTo from running on the press, so taking hold of the handle does
        // not alter the value; the first drag event does the moving.
        return;
    }
    Call_VornaEngine_UI_Slider_DragTo_VornaEngine_EventSystems_PointerEventData_VornaEngine_Camera(self, eventData_,
                                                                                                   pressCamera);
}
void VornaEngine_UI_Slider_OnDrag_VornaEngine_EventSystems_PointerEventData(SliderRef* self,
                                                                            ui_events::PointerRecord* eventData_,
                                                                            const ZentuMethod*)
{
    if (!Call_VornaEngine_UI_Slider_CanDrag_VornaEngine_EventSystems_PointerEventData(self, eventData_))
        return;
    // Uses the press camera, as the press did, so the offset and the later positions are converted
    // the same way.
    Call_VornaEngine_UI_Slider_DragTo_VornaEngine_EventSystems_PointerEventData_VornaEngine_Camera(
        self, eventData_, Call_VornaEngine_EventSystems_PointerEventData_get_pressEventCamera(eventData_));
}
void VornaEngine_UI_Slider_OnInitializePotentialDrag_VornaEngine_EventSystems_PointerEventData(
    SliderRef*, ui_events::PointerRecord* eventData_, const ZentuMethod*)
{
    // Lets a drag begin without the usual distance, so the handle follows small movements from the
    // start.
    zentu::gen::NotNull(eventData_)->m_UseDragThreshold = false;
}

// ---- navigation

void VornaEngine_UI_Slider_OnMove_VornaEngine_EventSystems_AxisEventData(
    SliderRef* self, VornaEngine_EventSystems_AxisEventData_t* eventData_, const ZentuMethod*)
{
    // Passes the rounded value and the current step, and the result comes back through ApplyValue,
    // which clamps it and raises the event only on a change.
    ui_axis::MoveAlongAxis(
        self, eventData_, SliderUsable(self), AxisOf(self->m_Direction), ReversedOf(self->m_Direction),
        Call_VornaEngine_UI_Slider_get_value(self), Call_VornaEngine_UI_Slider_get_step(self),
        [self](float next) { Call_VornaEngine_UI_Slider_ApplyValue_Single_Boolean(self, next, true); });
}

namespace
{
// Gives the macro below the slider's axis as a plain function of the slider.
int32_t SliderAxisOfSelf(SliderRef* self) { return AxisOf(self->m_Direction); }
} // namespace
UI_AXIS_NEIGHBOURS(Slider, SliderRef, SliderAxisOfSelf)

// ---- lifecycle

void VornaEngine_UI_Slider_Rebuild_VornaEngine_UI_CanvasRebuildPhase(SliderRef*, int32_t, const ZentuMethod*) {}
void VornaEngine_UI_Slider_OnEnable(SliderRef* self, const ZentuMethod*)
{
    Call_VornaEngine_UI_Selectable_OnEnable(self);
    // The parts are cached before the value is applied, because a change redraws at once and needs
    // the areas.
    Call_VornaEngine_UI_Slider_CacheParts(self);
    // Brings the stored value into range and rounds it without raising the event, so enabling is
    // not reported as a change.
    Call_VornaEngine_UI_Slider_ApplyValue_Single_Boolean(self, self->m_Value, false);
    // The call above draws nothing when the value is already valid, so the visuals are refreshed
    // here in any case.
    Call_VornaEngine_UI_Slider_RefreshVisuals(self);
}
void VornaEngine_UI_Slider_OnDisable(SliderRef* self, const ZentuMethod*)
{
    Call_VornaEngine_UI_Selectable_OnDisable(self);
}
void VornaEngine_UI_Slider_OnRectTransformDimensionsChange(SliderRef* self, const ZentuMethod*)
{
    // Skipped while inactive, since OnEnable refreshes the visuals anyway.
    if (CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(self))
        Call_VornaEngine_UI_Slider_RefreshVisuals(self);
}
