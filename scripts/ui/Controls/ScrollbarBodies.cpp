// VornaEngine.UI.Scrollbar: the stepped value, the handle's anchors in its sliding area, dragging with
// the grab offset, paging towards the pointer while pressed beside the handle, navigation steps, and the
// direction change that can mirror or swap the bar's own layout.
#include "scripts/ui/Controls/AxisControl.h"

using ui_axis::Vec2;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

using BarRef = VornaEngine_UI_Scrollbar_t;
using RectRef = VornaEngine_RectTransform_t;
using Repeat = VornaEngine_UI_ScrollbarRepeatCoroutine_t;

namespace
{
constexpr const char* kNoRewindPaging = "The scroll bar's paging cannot be rewound.";
// Only the three non-default directions need names. Any other value, 0 included, falls through
// both helpers below as horizontal and not reversed.
constexpr int32_t kBarRightToLeft = 1, kBarBottomToTop = 2, kBarTopToBottom = 3;

int32_t BarAxis(int32_t direction)
{
    return direction == kBarBottomToTop || direction == kBarTopToBottom ? ui_axis::kVertical : ui_axis::kHorizontal;
}
// Reversed means that value 0 sits at the upper end of the axis, so anchors and pointer fractions
// are taken as 1 minus the plain figure.
bool BarReversed(int32_t direction) { return direction == kBarRightToLeft || direction == kBarTopToBottom; }
bool BarUsable(BarRef* self)
{
    // Both answers come from virtual calls, so a derived type can change them. Dragging, pressing
    // and navigation moves all depend on this one test.
    return CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(self) &&
           CallVirtual_VornaEngine_UI_Selectable_IsInteractable(self);
}
// Reads through the getter so that the handle, the event and the moves all work from the rounded
// position, not from the raw m_Value.
float Stepped(BarRef* self) { return Call_VornaEngine_UI_Scrollbar_get_value(self); }
void Notify(BarRef* self, float value)
{
    // Clamping, the change test and the handle update all happen in the callee, so callers may
    // pass a number outside 0..1.
    Call_VornaEngine_UI_Scrollbar_SetValueAndNotify_Single_Boolean(self, value, true);
}
} // namespace

void VornaEngine_UI_Scrollbar_ScrollbarEvent_ctor(VornaEngine_UI_Scrollbar_ScrollbarEvent_t* self, const ZentuMethod*)
{
    Call_VornaEngine_Events_VornaEvent_1_Single_ctor(self);
}

void VornaEngine_UI_Scrollbar_ctor(BarRef* self, const ZentuMethod*)
{
    // The defaults are stored before the base constructor runs: a bar at its full value with a
    // handle covering a fifth of the area.
    self->m_Value = 1;
    self->m_Size = 0.2f;
    self->m_OnValueChanged = New_VornaEngine_UI_Scrollbar_ScrollbarEvent();
    Call_VornaEngine_UI_Selectable_ctor(self);
}

// ---- properties

RectRef* VornaEngine_UI_Scrollbar_get_handleRect(BarRef* self, const ZentuMethod*) { return self->m_HandleRect; }
void VornaEngine_UI_Scrollbar_set_handleRect_VornaEngine_RectTransform(BarRef* self, RectRef* value_,
                                                                       const ZentuMethod*)
{
    // The helper's result decides whether anything more is done; on false the cached container and
    // the anchors are left alone.
    if (!VornaEngine_UI_SetPropertyUtility_SetClass_TRef_T_Object(
            reinterpret_cast<ManagedObject**>(&self->m_HandleRect), ui_support::Obj(value_), nullptr))
        return;
    // The container has to be looked up first, because the anchor update returns early when
    // m_ContainerRect is null and would otherwise work with the former handle's parent.
    Call_VornaEngine_UI_Scrollbar_CacheContainer(self);
    Call_VornaEngine_UI_Scrollbar_UpdateHandleAnchors(self);
}
int32_t VornaEngine_UI_Scrollbar_get_direction(BarRef* self, const ZentuMethod*) { return self->m_Direction; }
void VornaEngine_UI_Scrollbar_set_direction_VornaEngine_UI_Scrollbar_ScrollbarDirection(BarRef* self, int32_t value_,
                                                                                        const ZentuMethod*)
{
    // Only the handle is laid out again here. The bar's own rectangle is left as it is;
    // SetDirection is the method that can flip it too.
    if (VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_Int32(&self->m_Direction, value_, nullptr))
        Call_VornaEngine_UI_Scrollbar_UpdateHandleAnchors(self);
}
// With steps, the nearest of the evenly spread positions (a half to the even one).
float VornaEngine_UI_Scrollbar_get_value(BarRef* self, const ZentuMethod*)
{
    // A step count of 0 or 1 means a continuous bar. This test also keeps the divisor below at 1
    // or more.
    if (self->m_NumberOfSteps <= 1)
        return self->m_Value;
    // N positions have N - 1 gaps. With 5 steps there are 4 spans, so 0.3 becomes 1.2, rounds to 1
    // and reads as 0.25, while 0.375 becomes 1.5, rounds to 2 and reads as 0.5.
    const float spans = static_cast<float>(self->m_NumberOfSteps - 1);
    return ui_axis::RoundHalfEven(self->m_Value * spans) / spans;
}
void VornaEngine_UI_Scrollbar_set_value_Single(BarRef* self, float value_, const ZentuMethod*) { Notify(self, value_); }
float VornaEngine_UI_Scrollbar_get_size(BarRef* self, const ZentuMethod*) { return self->m_Size; }
void VornaEngine_UI_Scrollbar_set_size_Single(BarRef* self, float value_, const ZentuMethod*)
{
    // The input is clamped before it reaches the helper, so the size stored here stays within 0..1
    // and the free length, 1 - size, cannot go negative.
    if (VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_Single(
            &self->m_Size, Call_VornaEngine_Mathf_Clamp01_Single(value_), nullptr))
        Call_VornaEngine_UI_Scrollbar_UpdateHandleAnchors(self);
}
int32_t VornaEngine_UI_Scrollbar_get_numberOfSteps(BarRef* self, const ZentuMethod*) { return self->m_NumberOfSteps; }
void VornaEngine_UI_Scrollbar_set_numberOfSteps_Int32(BarRef* self, int32_t value_, const ZentuMethod*)
{
    if (!VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_Int32(&self->m_NumberOfSteps, value_, nullptr))
        return;
    // The raw stored value is sent through again, since a new step count can change what it reads
    // as and listeners have to hear of that.
    Notify(self, self->m_Value);
    // The call above can return before it moves the handle. Going from 2 to 3 steps with 0.5
    // stored, the handle stood at 0 (0.5 rounds to the even 0), yet the new reading 0.5 equals the
    // stored value, so only this call moves it.
    Call_VornaEngine_UI_Scrollbar_UpdateHandleAnchors(self);
}
VornaEngine_UI_Scrollbar_ScrollbarEvent_t* VornaEngine_UI_Scrollbar_get_onValueChanged(BarRef* self, const ZentuMethod*)
{
    return self->m_OnValueChanged;
}
void VornaEngine_UI_Scrollbar_set_onValueChanged_VornaEngine_UI_Scrollbar_ScrollbarEvent(
    BarRef* self, VornaEngine_UI_Scrollbar_ScrollbarEvent_t* value_, const ZentuMethod*)
{
    self->m_OnValueChanged = value_;
}
float VornaEngine_UI_Scrollbar_get_stepSize(BarRef* self, const ZentuMethod*)
{
    // One step is exactly one gap between positions: 5 steps give 0.25 and 2 steps give 1. A
    // continuous bar moves by a tenth.
    return self->m_NumberOfSteps > 1 ? 1.0f / static_cast<float>(self->m_NumberOfSteps - 1) : 0.1f;
}
int32_t VornaEngine_UI_Scrollbar_get_axis(BarRef* self, const ZentuMethod*) { return BarAxis(self->m_Direction); }
bool VornaEngine_UI_Scrollbar_get_reverseValue(BarRef* self, const ZentuMethod*)
{
    return BarReversed(self->m_Direction);
}

// ---- value and handle

// The stored value is clamped; the event carries the stepped value, and only when that differs from the
// value stored before.
void VornaEngine_UI_Scrollbar_SetValueAndNotify_Single_Boolean(BarRef* self, float input_, bool notify_,
                                                               const ZentuMethod*)
{
    // This is the raw value, taken before the next line overwrites it.
    const float old = self->m_Value;
    // The unrounded input is kept, so a later change of the step count can still use the finer
    // figure. With 5 steps an input of 0.3 is stored as 0.3 while the event carries 0.25.
    self->m_Value = Call_VornaEngine_Mathf_Clamp01_Single(input_);
    const float now = Stepped(self);
    // The comparison is exact. With 5 steps, 0.5 stored and 0.6 coming in, m_Value becomes 0.6 but
    // still reads as 0.5, so the handle stays and no event is raised.
    if (old == now)
        return;
    // The handle is moved before the event goes out, so a listener that looks at the bar finds the
    // value and the anchors already in agreement.
    Call_VornaEngine_UI_Scrollbar_UpdateHandleAnchors(self);
    if (notify_)
        Call_VornaEngine_Events_VornaEvent_1_Single_Invoke_T0(zentu::gen::NotNull(self->m_OnValueChanged), now);
}

void VornaEngine_UI_Scrollbar_SetDirection_VornaEngine_UI_Scrollbar_ScrollbarDirection_Boolean(BarRef* self,
                                                                                               int32_t direction_,
                                                                                               bool includeRectLayouts_,
                                                                                               const ZentuMethod*)
{
    // The old direction must be read before the setter replaces it, because both flip tests below
    // compare against it.
    const int32_t old = self->m_Direction;
    Call_VornaEngine_UI_Scrollbar_set_direction_VornaEngine_UI_Scrollbar_ScrollbarDirection(self, direction_);
    if (!includeRectLayouts_)
        return;
    // The flips work on a rectangle transform; when the bar's transform does not yield one, the
    // new direction still holds and only the flips are left out.
    auto* own = ui_axis::AsRect(Call_VornaEngine_Component_get_transform(self));
    if (own == nullptr)
        return;
    // Going from direction 0 to 2 changes the axis alone and swaps the layout; 0 to 1 changes the
    // reversal alone and mirrors it; 0 to 3 does both.
    if (BarAxis(self->m_Direction) != BarAxis(old))
        Call_VornaEngine_RectTransformUtility_FlipLayoutAxes_VornaEngine_RectTransform_Boolean_Boolean(own, true, true);
    // The mirroring uses the new axis, so it has to come after the axis swap.
    if (BarReversed(self->m_Direction) != BarReversed(old))
        Call_VornaEngine_RectTransformUtility_FlipLayoutOnAxis_VornaEngine_RectTransform_Int32_Boolean_Boolean(
            own, BarAxis(self->m_Direction), true, true);
}

void VornaEngine_UI_Scrollbar_CacheContainer(BarRef* self, const ZentuMethod*)
{
    // This cached parent serves the anchor update and the drag methods, which take null to mean
    // that there is nothing to work in. It is refreshed when the handle is assigned and when the
    // bar is enabled, not when the handle is moved to another parent.
    self->m_ContainerRect = ui_support::Live(self->m_HandleRect) ? ui_axis::ParentRect(self->m_HandleRect) : nullptr;
}

// The handle spans the area across the axis; along it, its size fraction from the value's place in
// the free length (from the far end when reversed). Its size delta stays as set.
void VornaEngine_UI_Scrollbar_UpdateHandleAnchors(BarRef* self, const ZentuMethod*)
{
    if (self->m_ContainerRect == nullptr)
        return;
    const int32_t axis = BarAxis(self->m_Direction);
    // Full-span anchors to start with; only the component along the axis is replaced, so the
    // handle keeps filling the area across it.
    Vec2 min{0, 0}, max{1, 1};
    // The handle can travel only through what its own size leaves free. With size 0.2 and value
    // 0.5 it has moved 0.4 and spans 0.4 to 0.6; at value 1 it spans 0.8 to 1 and ends flush with
    // the area.
    const float moved = Stepped(self) * (1 - self->m_Size);
    if (BarReversed(self->m_Direction))
    {
        // Measured from the upper end: size 0.2 and value 0.25 give a move of 0.2 and a span of
        // 0.6 to 0.8.
        ui_axis::On(min, axis) = 1 - moved - self->m_Size;
        ui_axis::On(max, axis) = 1 - moved;
    }
    else
    {
        ui_axis::On(min, axis) = moved;
        ui_axis::On(max, axis) = moved + self->m_Size;
    }
    ui_axis::SetAnchors(zentu::gen::NotNull(self->m_HandleRect), min, max);
}

// ---- pointer

bool VornaEngine_UI_Scrollbar_CanDrag_VornaEngine_EventSystems_PointerEventData(BarRef* self,
                                                                                ui_events::PointerRecord* eventData_,
                                                                                const ZentuMethod*)
{
    // Usability is tested first, so the event is not looked at when the bar is inactive or not
    // interactable. Only button 0 may drag.
    return BarUsable(self) && zentu::gen::NotNull(eventData_)->m_Button == 0;
}

void VornaEngine_UI_Scrollbar_OnBeginDrag_VornaEngine_EventSystems_PointerEventData(
    BarRef* self, ui_events::PointerRecord* eventData_, const ZentuMethod*)
{
    // Cleared ahead of any test, so the paging coroutine ends at its next step even when the drag
    // itself is turned down.
    self->m_PointerDownNotDragging = false;
    if (!Call_VornaEngine_UI_Scrollbar_CanDrag_VornaEngine_EventSystems_PointerEventData(self, eventData_) ||
        self->m_ContainerRect == nullptr)
        return;
    // Without this reset, a drag that starts beside the handle would reuse the offset of an
    // earlier grab.
    self->m_DragOffset = Vec2{0, 0};
    RectRef* handle = zentu::gen::NotNull(self->m_HandleRect);
    Vec2 local{};
    // The hit test goes through the enter camera, while the conversion to local coordinates goes
    // through the press camera, the one the drag itself uses.
    if (ui_axis::Contains(handle, eventData_->m_Position,
                          Call_VornaEngine_EventSystems_PointerEventData_get_enterEventCamera(eventData_)) &&
        ui_axis::ToLocal(handle, eventData_->m_Position,
                         Call_VornaEngine_EventSystems_PointerEventData_get_pressEventCamera(eventData_), &local))
    {
        const VornaEngine_Rect_t r = Call_VornaEngine_RectTransform_get_rect(handle);
        // The offset is taken from the middle of the handle's rectangle, not from its local
        // origin. With x from -10 and a width of 40 the middle is 10, so a grab at 14 stores 4.
        self->m_DragOffset = Vec2{local.x - (r.m_XMin + r.m_Width * 0.5f), local.y - (r.m_YMin + r.m_Height * 0.5f)};
    }
}
void VornaEngine_UI_Scrollbar_OnDrag_VornaEngine_EventSystems_PointerEventData(BarRef* self,
                                                                               ui_events::PointerRecord* eventData_,
                                                                               const ZentuMethod*)
{
    if (Call_VornaEngine_UI_Scrollbar_CanDrag_VornaEngine_EventSystems_PointerEventData(self, eventData_) &&
        self->m_ContainerRect != nullptr)
        Call_VornaEngine_UI_Scrollbar_DragHandleTo_VornaEngine_EventSystems_PointerEventData(self, eventData_);
}

// The handle's lower corner follows the pointer (less the grab offset) through the free length.
void VornaEngine_UI_Scrollbar_DragHandleTo_VornaEngine_EventSystems_PointerEventData(
    BarRef* self, ui_events::PointerRecord* eventData_, const ZentuMethod*)
{
    // The button and container are tested again because this method relies on both itself,
    // whatever its caller has checked.
    if (zentu::gen::NotNull(eventData_)->m_Button != 0 || self->m_ContainerRect == nullptr)
        return;
    Vec2 p{};
    if (!ui_axis::ToLocal(self->m_ContainerRect, eventData_->m_Position,
                          Call_VornaEngine_EventSystems_PointerEventData_get_pressEventCamera(eventData_), &p))
        return;
    const VornaEngine_Rect_t area = Call_VornaEngine_RectTransform_get_rect(self->m_ContainerRect);
    RectRef* handle = zentu::gen::NotNull(self->m_HandleRect);
    const VornaEngine_Rect_t handleRect = Call_VornaEngine_RectTransform_get_rect(handle);
    const Vec2 delta = Call_VornaEngine_RectTransform_get_sizeDelta(handle);
    // Rectangle size less size delta is the part of the handle that comes from its anchors; half
    // of it leads from the grabbed middle to the lower corner. In an area from -100 with width
    // 200, a 40 wide handle with no size delta and a pointer at 0 give 0 + 100 - 20 = 80.
    const Vec2 corner{p.x - self->m_DragOffset.x - area.m_XMin - (handleRect.m_Width - delta.x) * 0.5f,
                      p.y - self->m_DragOffset.y - area.m_YMin - (handleRect.m_Height - delta.y) * 0.5f};
    const int32_t axis = BarAxis(self->m_Direction);
    // The length the corner can travel: 200 * (1 - 0.2) = 160 in the same example, so a corner at
    // 80 means value 0.5.
    const float free = ui_axis::On(area, axis) * (1 - self->m_Size);
    // A handle as large as its area, or an area without length, leaves nowhere to drag and would
    // make the division below meaningless.
    if (free <= 0)
        return;
    const float along = (axis == ui_axis::kVertical ? corner.y : corner.x) / free;
    // The fraction can fall outside 0..1 when the pointer leaves the area; it is clamped when
    // stored. A corner at 120 of 160 gives 0.75, or 0.25 on a reversed bar.
    Notify(self, BarReversed(self->m_Direction) ? 1 - along : along);
}

void VornaEngine_UI_Scrollbar_OnInitializePotentialDrag_VornaEngine_EventSystems_PointerEventData(
    BarRef*, ui_events::PointerRecord* eventData_, const ZentuMethod*)
{
    // Turned off for the press on the bar, so that small pointer movements already count as
    // dragging.
    zentu::gen::NotNull(eventData_)->m_UseDragThreshold = false;
}

void VornaEngine_UI_Scrollbar_OnPointerDown_VornaEngine_EventSystems_PointerEventData(
    BarRef* self, ui_events::PointerRecord* eventData_, const ZentuMethod*)
{
    if (!Call_VornaEngine_UI_Scrollbar_CanDrag_VornaEngine_EventSystems_PointerEventData(self, eventData_))
        return;
    Call_VornaEngine_UI_Selectable_OnPointerDown_VornaEngine_EventSystems_PointerEventData(self, eventData_);
    // The flag has to be set before the coroutine starts, because its step method finishes for
    // good as soon as it finds the flag false.
    self->m_PointerDownNotDragging = true;
    // The returned routine is kept so that the coroutine's last step can stop it and clear the
    // field.
    self->m_RepeatRoutine = Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(
        self,
        Call_VornaEngine_UI_Scrollbar_ClickRepeatRoutine_VornaEngine_EventSystems_PointerEventData(self, eventData_));
}
void VornaEngine_UI_Scrollbar_OnPointerUp_VornaEngine_EventSystems_PointerEventData(
    BarRef* self, ui_events::PointerRecord* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_UI_Selectable_OnPointerUp_VornaEngine_EventSystems_PointerEventData(self, eventData_);
    // Cleared for whichever button was released. The coroutine is not stopped here; it notices the
    // flag at its next step.
    self->m_PointerDownNotDragging = false;
}
ManagedObject* VornaEngine_UI_Scrollbar_ClickRepeatRoutine_VornaEngine_EventSystems_PointerEventData(
    BarRef* self, ui_events::PointerRecord* eventData_, const ZentuMethod*)
{
    // This only builds the coroutine object; no paging happens until its step method is called.
    return ui_support::Obj(
        New_VornaEngine_UI_ScrollbarRepeatCoroutine_VornaEngine_UI_Scrollbar_VornaEngine_EventSystems_PointerEventData(
            self, eventData_));
}

// ---- navigation

void VornaEngine_UI_Scrollbar_OnMove_VornaEngine_EventSystems_AxisEventData(
    BarRef* self, VornaEngine_EventSystems_AxisEventData_t* eventData_, const ZentuMethod*)
{
    // The move starts from the rounded value, so it sets out from a real step position: with 5
    // steps and 0.3 stored, 0.25 is passed together with a step of 0.25.
    ui_axis::MoveAlongAxis(
        self, eventData_, BarUsable(self), BarAxis(self->m_Direction), BarReversed(self->m_Direction), Stepped(self),
        Call_VornaEngine_UI_Scrollbar_get_stepSize(self), [self](float next) { Notify(self, next); });
}

namespace
{
int32_t ScrollbarAxisOfSelf(BarRef* self) { return BarAxis(self->m_Direction); }
} // namespace
UI_AXIS_NEIGHBOURS(Scrollbar, BarRef, ScrollbarAxisOfSelf)

// ---- lifecycle

void VornaEngine_UI_Scrollbar_Rebuild_VornaEngine_UI_CanvasRebuildPhase(BarRef*, int32_t, const ZentuMethod*) {}
void VornaEngine_UI_Scrollbar_OnEnable(BarRef* self, const ZentuMethod*)
{
    Call_VornaEngine_UI_Selectable_OnEnable(self);
    // The container must be known before the value is applied, since the anchor update does
    // nothing without it.
    Call_VornaEngine_UI_Scrollbar_CacheContainer(self);
    // Clamps the stored value without raising the event, so that enabling the bar does not look
    // like a change made by the user.
    Call_VornaEngine_UI_Scrollbar_SetValueAndNotify_Single_Boolean(self, self->m_Value, false);
    // Needed as well, because the call above skips the handle when the value has not changed.
    Call_VornaEngine_UI_Scrollbar_UpdateHandleAnchors(self);
}
void VornaEngine_UI_Scrollbar_OnDisable(BarRef* self, const ZentuMethod*)
{
    Call_VornaEngine_UI_Selectable_OnDisable(self);
}
void VornaEngine_UI_Scrollbar_OnRectTransformDimensionsChange(BarRef* self, const ZentuMethod*)
{
    // An inactive bar can skip this, as enabling it sets the anchors again.
    if (CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(self))
        Call_VornaEngine_UI_Scrollbar_UpdateHandleAnchors(self);
}

// ---- paging while pressed

void VornaEngine_UI_ScrollbarRepeatCoroutine_ctor_VornaEngine_UI_Scrollbar_VornaEngine_EventSystems_PointerEventData(
    Repeat* self, BarRef* bar_, ui_events::PointerRecord* eventData_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->m_Bar = bar_;
    // The event object itself is held rather than a copy of its position, so each step reads the
    // position the object has at that moment.
    self->m_Event = eventData_;
}

// Each step: beside the handle, a page of the handle's size towards the pointer; then the end of the
// frame. Once the press is over the bar's stored routine is stopped and the coroutine ends.
bool VornaEngine_UI_ScrollbarRepeatCoroutine_MoveNext(Repeat* self, const ZentuMethod*)
{
    // Once finished, the coroutine stays finished, even if a later press sets the bar's flag
    // again.
    if (self->m_Done)
        return false;
    BarRef* bar = zentu::gen::NotNull(self->m_Bar);
    // The flag goes false on release or at the start of a drag; both end the paging here.
    if (!bar->m_PointerDownNotDragging)
    {
        self->m_Done = true;
        if (bar->m_RepeatRoutine != nullptr)
            Call_VornaEngine_MonoBehaviour_StopCoroutine_VornaEngine_Coroutine(bar, bar->m_RepeatRoutine);
        bar->m_RepeatRoutine = nullptr;
        return false;
    }
    ui_events::PointerRecord* e = zentu::gen::NotNull(self->m_Event);
    RectRef* handle = bar->m_HandleRect;
    Vec2 p{};
    // With the pointer over the handle, or no live handle, nothing is paged but the coroutine goes
    // on, so paging can resume if the pointer leaves the handle while still pressed.
    if (ui_support::Live(handle) &&
        !ui_axis::Contains(handle, e->m_Position,
                           Call_VornaEngine_EventSystems_PointerEventData_get_enterEventCamera(e)) &&
        ui_axis::ToLocal(handle, e->m_Position, Call_VornaEngine_EventSystems_PointerEventData_get_pressEventCamera(e),
                         &p))
    {
        const float c = BarAxis(bar->m_Direction) == ui_axis::kVertical ? p.y : p.x;
        Notify(bar, c < 0 ? Stepped(bar) - bar->m_Size : Stepped(bar) + bar->m_Size);
    }
    return true;
}
ManagedObject* VornaEngine_UI_ScrollbarRepeatCoroutine_get_Current(Repeat* self, const ZentuMethod*)
{
    // A new wait object is made on every read, and null is given once the coroutine has finished.
    return self->m_Done ? nullptr : ui_support::Obj(New_VornaEngine_WaitForEndOfFrame());
}
void VornaEngine_UI_ScrollbarRepeatCoroutine_Reset(Repeat*, const ZentuMethod*)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewNotSupported(kNoRewindPaging));
}
