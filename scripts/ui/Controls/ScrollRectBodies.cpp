// VornaEngine.UI.ScrollRect: the view and content bounds in the view's space, dragging with the rubber
// band past the edges, the scroll wheel, the spring-back and the glide after a release each frame, the
// scroll bars kept in step both ways, and the normalized positions.
//
// Rules kept: a frame that took no time leaves a drag's velocity as it was instead of dividing by 0. Kept as
// written: a spring-back's last ten-thousandths fall below the position's approximate comparison, so the content
// rests a hair from the edge. The headless player has no wheel: the wheel is shown in the fixture only.
#include <cmath>
#include <limits>

#include "scripts/ui/Controls/AxisControl.h"

using ui_axis::Vec2;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

using ScrollRef = VornaEngine_UI_ScrollRect_t;
using RectRef = VornaEngine_RectTransform_t;
using BarRef = VornaEngine_UI_Scrollbar_t;
using Bounds = VornaEngine_Bounds_t;
using Vec3 = VornaEngine_Vector3_t;

namespace
{
// The movement type decides how an edge is treated: kUnrestricted makes OffsetToBounds return
// zero, kElastic adds the rubber band in OnDrag and the spring in LateUpdate, and kClamped cuts
// wheel steps and glides off at the edge.
constexpr int32_t kUnrestricted = 0, kElastic = 1, kClamped = 2;
constexpr int32_t kPhaseAfterLayout = 2;

Vec2 V2(float x, float y)
{
    Vec2 v{};
    v.x = x;
    v.y = y;
    return v;
}
Vec3 V3(float x, float y, float z)
{
    Vec3 v{};
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}
// An axis value other than kVertical reads x, so the callers' plain 0 and 1 depend on kVertical
// being the vertical index.
float On(const Vec3& v, int32_t axis) { return axis == ui_axis::kVertical ? v.y : v.x; }
// Returns a reference, so a caller can write one axis of a local copy in place, as
// SetNormalizedPositionOnAxis and UpdateBounds do.
float& On(Vec3& v, int32_t axis) { return axis == ui_axis::kVertical ? v.y : v.x; }
float On(const Vec2& v, int32_t axis) { return axis == ui_axis::kVertical ? v.y : v.x; }

// Bounds hold a centre and half sizes, so the edges are centre minus or plus extents, and a full
// size is twice the extent.
Vec3 MinOf(const Bounds& b) { return V3(b.m_Center.x - b.m_Extents.x, b.m_Center.y - b.m_Extents.y, b.m_Center.z - b.m_Extents.z); }
Vec3 MaxOf(const Bounds& b) { return V3(b.m_Center.x + b.m_Extents.x, b.m_Center.y + b.m_Extents.y, b.m_Center.z + b.m_Extents.z); }
float SizeOn(const Bounds& b, int32_t axis) { return On(b.m_Extents, axis) * 2; }
Bounds CentreAndSize(Vec3 centre, Vec3 size)
{
    Bounds b{};
    b.m_Center = centre;
    b.m_Extents = V3(size.x * 0.5f, size.y * 0.5f, size.z * 0.5f);
    return b;
}

bool SameVector(Vec2 a, Vec2 b) { return Call_VornaEngine_Vector2_op_Equality_VornaEngine_Vector2_VornaEngine_Vector2(a, b); }
bool SameBounds(Bounds a, Bounds b) { return Call_VornaEngine_Bounds_op_Equality_VornaEngine_Bounds_VornaEngine_Bounds(a, b); }
// An exact test, unlike SameVector, which goes through the engine's equality operator. A tiny
// remaining offset or velocity therefore still counts as movement in LateUpdate.
bool IsZero(Vec2 v) { return v.x == 0 && v.y == 0; }

Vec2 Anchored(RectRef* rect) { return Call_VornaEngine_RectTransform_get_anchoredPosition(rect); }
RectRef* ContentOf(ScrollRef* self) { return self->m_Content; }
bool HasContent(ScrollRef* self) { return ui_support::Live(self->m_Content); }
RectRef* View(ScrollRef* self) { return Call_VornaEngine_UI_ScrollRect_get_viewRect(self); }

void Bounds_(ScrollRef* self) { Call_VornaEngine_UI_ScrollRect_UpdateBounds(self); }
void EnsureBuilt(ScrollRef* self) { Call_VornaEngine_UI_ScrollRect_EnsureLayoutBuilt(self); }
// The answer is for the content as if it had already moved by `delta` from its current bounds, so
// those bounds must be fresh. A zero delta asks how far out of place it is now.
Vec2 Offset(ScrollRef* self, Vec2 delta) { return Call_VornaEngine_UI_ScrollRect_OffsetToBounds_VornaEngine_Vector2(self, delta); }
void MoveContent(ScrollRef* self, Vec2 position)
{
    // Called virtually, so a derived class that overrides SetContentPosition also governs the
    // wheel, drag and glide moves.
    CallVirtual_VornaEngine_UI_ScrollRect_SetContentPosition_VornaEngine_Vector2(self, position);
}
bool Active(ScrollRef* self) { return CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(self); }
// NotNull checks the record here, which is why the drag handlers call this before they read
// eventData_ directly.
bool LeftButton(ui_events::PointerRecord* e) { return zentu::gen::NotNull(e)->m_Button == 0; }

// The bar's listener delegate to this view's axis setter (equal by target and method, so a fresh one
// removes the one added before).
VornaEngine_Events_VornaAction_1_Single_t* BarListener(ScrollRef* self, bool horizontal)
{
    // The token picks the setter that the bar will call: the horizontal and vertical setters
    // differ only in the axis index they pass on.
    const uint32_t token = horizontal ? zentu::gen::kToken_VornaEngine_UI_ScrollRect_SetHorizontalNormalizedPosition_Single
                                      : zentu::gen::kToken_VornaEngine_UI_ScrollRect_SetVerticalNormalizedPosition_Single;
    return New_VornaEngine_Events_VornaAction_1_Single_Object_IntPtr(ui_support::Obj(self), ui_support::MethodOf(token));
}
void Listen(ScrollRef* self, BarRef* bar, bool horizontal, bool add)
{
    if (bar == nullptr)
        return;
    auto* event = zentu::gen::NotNull(Call_VornaEngine_UI_Scrollbar_get_onValueChanged(bar));
    if (add)
        Call_VornaEngine_Events_VornaEvent_1_Single_AddListener_VornaEngine_Events_VornaAction_1_T0(event, BarListener(self, horizontal));
    else
        Call_VornaEngine_Events_VornaEvent_1_Single_RemoveListener_VornaEngine_Events_VornaAction_1_T0(event, BarListener(self, horizontal));
}
void ListenBoth(ScrollRef* self, bool add)
{
    if (ui_support::Live(self->m_HorizontalScrollbar))
        Listen(self, self->m_HorizontalScrollbar, true, add);
    if (ui_support::Live(self->m_VerticalScrollbar))
        Listen(self, self->m_VerticalScrollbar, false, add);
}

// 0 shows the content's low edge (left, bottom), 1 its high edge; a content no larger than the view
// reads 1 when it sticks out below the view's low edge, else 0.
float NormalizedOn(ScrollRef* self, int32_t axis)
{
    // The bounds are refreshed first, so a read after the content moved is correct without the
    // caller preparing anything. With a view of 100 starting at -50 and a content of 300 starting
    // at -150, the result is (-50 + 150) / 200 = 0.5.
    Bounds_(self);
    const float content = SizeOn(self->m_ContentBounds, axis), view = SizeOn(self->m_ViewBounds, axis);
    const float viewMin = On(MinOf(self->m_ViewBounds), axis), contentMin = On(MinOf(self->m_ContentBounds), axis);
    // This branch also keeps the division below from a zero or negative hidden length.
    if (content <= view)
        return viewMin > contentMin ? 1.0f : 0.0f;
    return (viewMin - contentMin) / (content - view);
}

void ShowOnBar(BarRef* bar, float viewSize, float pulled, float contentSize, float value)
{
    if (!ui_support::Live(bar))
        return;
    // The handle's size is the visible share of the content. A view of 100 pulled 20 past the edge
    // of a content of 400 gives (100 - 20) / 400 = 0.2, where 0.25 would show at rest. An empty
    // content fills the bar instead of dividing by zero.
    Call_VornaEngine_UI_Scrollbar_set_size_Single(
        bar, contentSize > 0 ? Call_VornaEngine_Mathf_Clamp01_Single((viewSize - std::fabs(pulled)) / contentSize) : 1.0f);
    // This view listens to the bar's onValueChanged, so a change raised here leads back to
    // SetNormalizedPositionOnAxis. The value was computed from the current bounds, so handing the
    // same value back asks for practically the same position and stops at that method's 0.01
    // threshold.
    Call_VornaEngine_UI_Scrollbar_set_value_Single(bar, value);
}
} // namespace

void VornaEngine_UI_ScrollRect_ScrollRectEvent_ctor(VornaEngine_UI_ScrollRect_ScrollRectEvent_t* self, const ZentuMethod*)
{
    Call_VornaEngine_Events_VornaEvent_1_VornaEngine_Vector2_ctor(self);
}

void VornaEngine_UI_ScrollRect_ctor(ScrollRef* self, const ZentuMethod*)
{
    self->m_Horizontal = true;
    self->m_Vertical = true;
    self->m_MovementType = kElastic;
    self->m_Elasticity = 0.1f;
    self->m_Inertia = true;
    self->m_DecelerationRate = 0.135f;
    self->m_ScrollSensitivity = 1;
    self->m_OnValueChanged = New_VornaEngine_UI_ScrollRect_ScrollRectEvent();
    // One array of four corners is kept for the object's life, and ComputeContentBounds refills it
    // on each call instead of allocating a new one.
    self->m_Corners =
        zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Vector3), 4);
    Call_VornaEngine_EventSystems_UIBehaviour_ctor(self);
}

// ---- plain properties

RectRef* VornaEngine_UI_ScrollRect_get_content(ScrollRef* self, const ZentuMethod*) { return self->m_Content; }
void VornaEngine_UI_ScrollRect_set_content_VornaEngine_RectTransform(ScrollRef* self, RectRef* value_, const ZentuMethod*)
{
    // Only the reference changes here. Bounds and bars follow at the next call that refreshes
    // them, normally LateUpdate, which compares the new content with the state stored for the old
    // one.
    self->m_Content = value_;
}
bool VornaEngine_UI_ScrollRect_get_horizontal(ScrollRef* self, const ZentuMethod*) { return self->m_Horizontal; }
void VornaEngine_UI_ScrollRect_set_horizontal_Boolean(ScrollRef* self, bool value_, const ZentuMethod*) { self->m_Horizontal = value_; }
bool VornaEngine_UI_ScrollRect_get_vertical(ScrollRef* self, const ZentuMethod*) { return self->m_Vertical; }
void VornaEngine_UI_ScrollRect_set_vertical_Boolean(ScrollRef* self, bool value_, const ZentuMethod*) { self->m_Vertical = value_; }
int32_t VornaEngine_UI_ScrollRect_get_movementType(ScrollRef* self, const ZentuMethod*) { return self->m_MovementType; }
void VornaEngine_UI_ScrollRect_set_movementType_VornaEngine_UI_ScrollRect_ScrollMovement(ScrollRef* self, int32_t value_, const ZentuMethod*)
{
    self->m_MovementType = value_;
}
float VornaEngine_UI_ScrollRect_get_elasticity(ScrollRef* self, const ZentuMethod*) { return self->m_Elasticity; }
void VornaEngine_UI_ScrollRect_set_elasticity_Single(ScrollRef* self, float value_, const ZentuMethod*) { self->m_Elasticity = value_; }
bool VornaEngine_UI_ScrollRect_get_inertia(ScrollRef* self, const ZentuMethod*) { return self->m_Inertia; }
void VornaEngine_UI_ScrollRect_set_inertia_Boolean(ScrollRef* self, bool value_, const ZentuMethod*) { self->m_Inertia = value_; }
float VornaEngine_UI_ScrollRect_get_decelerationRate(ScrollRef* self, const ZentuMethod*) { return self->m_DecelerationRate; }
void VornaEngine_UI_ScrollRect_set_decelerationRate_Single(ScrollRef* self, float value_, const ZentuMethod*)
{
    self->m_DecelerationRate = value_;
}
float VornaEngine_UI_ScrollRect_get_scrollSensitivity(ScrollRef* self, const ZentuMethod*) { return self->m_ScrollSensitivity; }
void VornaEngine_UI_ScrollRect_set_scrollSensitivity_Single(ScrollRef* self, float value_, const ZentuMethod*)
{
    self->m_ScrollSensitivity = value_;
}
VornaEngine_UI_ScrollRect_ScrollRectEvent_t* VornaEngine_UI_ScrollRect_get_onValueChanged(ScrollRef* self, const ZentuMethod*)
{
    return self->m_OnValueChanged;
}
void VornaEngine_UI_ScrollRect_set_onValueChanged_VornaEngine_UI_ScrollRect_ScrollRectEvent(
    ScrollRef* self, VornaEngine_UI_ScrollRect_ScrollRectEvent_t* value_, const ZentuMethod*)
{
    self->m_OnValueChanged = value_;
}
Vec2 VornaEngine_UI_ScrollRect_get_velocity(ScrollRef* self, const ZentuMethod*) { return self->m_Velocity; }
void VornaEngine_UI_ScrollRect_set_velocity_VornaEngine_Vector2(ScrollRef* self, Vec2 value_, const ZentuMethod*)
{
    // LateUpdate takes this up as the glide speed, in anchored units per second, or as the
    // starting speed of a spring-back.
    self->m_Velocity = value_;
}

// ---- the bars: the listener moves from the old bar to the new one.

BarRef* VornaEngine_UI_ScrollRect_get_horizontalScrollbar(ScrollRef* self, const ZentuMethod*) { return self->m_HorizontalScrollbar; }
void VornaEngine_UI_ScrollRect_set_horizontalScrollbar_VornaEngine_UI_Scrollbar(ScrollRef* self, BarRef* value_, const ZentuMethod*)
{
    // The old bar must lose its listener before the field is overwritten, or it would go on moving
    // this view with no reference left to detach it. Assigning the same bar again removes the
    // listener and then adds it back.
    if (ui_support::Live(self->m_HorizontalScrollbar))
        Listen(self, self->m_HorizontalScrollbar, true, false);
    self->m_HorizontalScrollbar = value_;
    if (ui_support::Live(value_))
        Listen(self, value_, true, true);
}
BarRef* VornaEngine_UI_ScrollRect_get_verticalScrollbar(ScrollRef* self, const ZentuMethod*) { return self->m_VerticalScrollbar; }
void VornaEngine_UI_ScrollRect_set_verticalScrollbar_VornaEngine_UI_Scrollbar(ScrollRef* self, BarRef* value_, const ZentuMethod*)
{
    if (ui_support::Live(self->m_VerticalScrollbar))
        Listen(self, self->m_VerticalScrollbar, false, false);
    self->m_VerticalScrollbar = value_;
    if (ui_support::Live(value_))
        Listen(self, value_, false, true);
}
void VornaEngine_UI_ScrollRect_SetHorizontalNormalizedPosition_Single(ScrollRef* self, float value_, const ZentuMethod*)
{
    // This is the method the horizontal bar's delegate points at, so its signature has to stay one
    // float that matches the bar's event.
    Call_VornaEngine_UI_ScrollRect_SetNormalizedPositionOnAxis_Single_Int32(self, value_, 0);
}
void VornaEngine_UI_ScrollRect_SetVerticalNormalizedPosition_Single(ScrollRef* self, float value_, const ZentuMethod*)
{
    Call_VornaEngine_UI_ScrollRect_SetNormalizedPositionOnAxis_Single_Int32(self, value_, 1);
}

RectRef* VornaEngine_UI_ScrollRect_get_viewRect(ScrollRef* self, const ZentuMethod*)
{
    // With no view assigned, the object's own rectangle serves as the view. It is stored on first
    // use, so later calls return the same one.
    if (self->m_ViewRect == nullptr)
        self->m_ViewRect = ui_axis::AsRect(Call_VornaEngine_Component_get_transform(self));
    return self->m_ViewRect;
}

// ---- normalized positions

Vec2 VornaEngine_UI_ScrollRect_get_normalizedPosition(ScrollRef* self, const ZentuMethod*)
{
    return V2(Call_VornaEngine_UI_ScrollRect_get_horizontalNormalizedPosition(self),
              Call_VornaEngine_UI_ScrollRect_get_verticalNormalizedPosition(self));
}
void VornaEngine_UI_ScrollRect_set_normalizedPosition_VornaEngine_Vector2(ScrollRef* self, Vec2 value_, const ZentuMethod*)
{
    Call_VornaEngine_UI_ScrollRect_SetNormalizedPositionOnAxis_Single_Int32(self, value_.x, 0);
    Call_VornaEngine_UI_ScrollRect_SetNormalizedPositionOnAxis_Single_Int32(self, value_.y, 1);
}
float VornaEngine_UI_ScrollRect_get_horizontalNormalizedPosition(ScrollRef* self, const ZentuMethod*) { return NormalizedOn(self, 0); }
void VornaEngine_UI_ScrollRect_set_horizontalNormalizedPosition_Single(ScrollRef* self, float value_, const ZentuMethod*)
{
    Call_VornaEngine_UI_ScrollRect_SetNormalizedPositionOnAxis_Single_Int32(self, value_, 0);
}
float VornaEngine_UI_ScrollRect_get_verticalNormalizedPosition(ScrollRef* self, const ZentuMethod*) { return NormalizedOn(self, 1); }
void VornaEngine_UI_ScrollRect_set_verticalNormalizedPosition_Single(ScrollRef* self, float value_, const ZentuMethod*)
{
    Call_VornaEngine_UI_ScrollRect_SetNormalizedPositionOnAxis_Single_Int32(self, value_, 1);
}

// The content's local position moves so that its low edge sits `value` of the hidden length below the
// view's; the value is not clamped. Differences of 0.01 or less change nothing.
void VornaEngine_UI_ScrollRect_SetNormalizedPositionOnAxis_Single_Int32(ScrollRef* self, float value_, int32_t axis_, const ZentuMethod*)
{
    // The layout has to be built before the bounds are read, otherwise the hidden length would
    // come from sizes that are not yet laid out.
    EnsureBuilt(self);
    Bounds_(self);
    if (!HasContent(self))
        return;
    // Take a view of 100 from -50 and a content of 300 also from -50. The hidden length is 200, so
    // a value of 0.25 gives a target low edge of -50 - 50 = -100, and the local position moves by
    // -50. When the content is no larger than the view, UpdateBounds has grown it to match, so the
    // hidden length is 0 and the value has no effect.
    const float hidden = SizeOn(self->m_ContentBounds, axis_) - SizeOn(self->m_ViewBounds, axis_);
    const float target = On(MinOf(self->m_ViewBounds), axis_) - value_ * hidden;
    Vec3 local = Call_VornaEngine_Transform_get_localPosition(ContentOf(self));
    // The target is an edge in the view's space, while the transform stores a position, so the
    // distance between the target and the present edge is added to the position.
    const float next = On(local, axis_) + target - On(MinOf(self->m_ContentBounds), axis_);
    if (std::fabs(On(local, axis_) - next) <= 0.01f)
        return;
    On(local, axis_) = next;
    Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(ContentOf(self), local);
    // A glide still running on this axis would carry the content away from the place just set. The
    // other axis keeps its speed.
    ui_axis::On(self->m_Velocity, axis_) = 0;
    // Refreshed again so that the stored bounds match the new position for whoever reads them
    // next.
    Bounds_(self);
}

// ---- rebuild and activity

void VornaEngine_UI_ScrollRect_Rebuild_VornaEngine_UI_CanvasRebuildPhase(ScrollRef* self, int32_t executing_, const ZentuMethod*)
{
    // Other phases are ignored because the sizes read below are final only once layout is done.
    if (executing_ != kPhaseAfterLayout)
        return;
    Bounds_(self);
    Call_VornaEngine_UI_ScrollRect_UpdateScrollbars_VornaEngine_Vector2(self, V2(0, 0));
    // Storing the state here makes the rebuilt layout the new baseline, so LateUpdate does not
    // report it as a scroll. It has to follow UpdateBounds, whose results it copies.
    Call_VornaEngine_UI_ScrollRect_StorePreviousState(self);
    // From now until OnDisable clears the flag, EnsureLayoutBuilt does nothing.
    self->m_LayoutRebuilt = true;
}
bool VornaEngine_UI_ScrollRect_IsActive(ScrollRef* self, const ZentuMethod*)
{
    // A view without live content counts as inactive. The wheel and drag handlers rely on this,
    // since they read the content's position right after testing Active.
    return Call_VornaEngine_EventSystems_UIBehaviour_IsActive(self) && HasContent(self);
}
// This ends a glide, but not a spring-back: LateUpdate starts that from the offset, even at zero
// velocity.
void VornaEngine_UI_ScrollRect_StopMovement(ScrollRef* self, const ZentuMethod*) { self->m_Velocity = V2(0, 0); }

// A disallowed axis keeps the content's coordinate.
void VornaEngine_UI_ScrollRect_SetContentPosition_VornaEngine_Vector2(ScrollRef* self, Vec2 position_, const ZentuMethod*)
{
    // Everything that scrolls by wheel, drag or glide ends here, so this is where a locked axis is
    // enforced. SetNormalizedPositionOnAxis writes the local position itself and does not pass
    // through.
    RectRef* content = zentu::gen::NotNull(ContentOf(self));
    const Vec2 now = Anchored(content);
    if (!self->m_Horizontal)
        position_.x = now.x;
    if (!self->m_Vertical)
        position_.y = now.y;
    // Compared after the locked axes are restored, so a move along a locked axis alone neither
    // touches the transform nor recomputes the bounds.
    if (SameVector(position_, now))
        return;
    Call_VornaEngine_RectTransform_set_anchoredPosition_VornaEngine_Vector2(content, position_);
    Bounds_(self);
}

void VornaEngine_UI_ScrollRect_EnsureLayoutBuilt(ScrollRef* self, const ZentuMethod*)
{
    // Forcing a canvas update is needed only before the first rebuild after enabling. It is
    // skipped while layout is already being rebuilt, as it would start an update from inside the
    // running one.
    if (!self->m_LayoutRebuilt && !Call_VornaEngine_UI_CanvasUpdateRegistry_IsRebuildingLayout())
        Call_VornaEngine_Canvas_ForceUpdateCanvases();
}

// ---- bounds

// The view's rectangle; the content's seen from the view, grown to the view's size on an axis where it is
// smaller, the extra room on the side away from its pivot.
void VornaEngine_UI_ScrollRect_UpdateBounds(ScrollRef* self, const ZentuMethod*)
{
    // The rectangle is already in the view's own space, the space into which ComputeContentBounds
    // converts the content, so the two bounds can be compared directly.
    const VornaEngine_Rect_t view = Call_VornaEngine_RectTransform_get_rect(zentu::gen::NotNull(View(self)));
    self->m_ViewBounds = CentreAndSize(V3(view.m_XMin + view.m_Width * 0.5f, view.m_YMin + view.m_Height * 0.5f, 0),
                                       V3(view.m_Width, view.m_Height, 0));
    self->m_ContentBounds = Call_VornaEngine_UI_ScrollRect_ComputeContentBounds(self);
    // Without content, the content bounds stay the empty ones just stored, and there is no pivot
    // to read.
    if (!HasContent(self))
        return;
    Vec3 size = V3(self->m_ContentBounds.m_Extents.x * 2, self->m_ContentBounds.m_Extents.y * 2, self->m_ContentBounds.m_Extents.z * 2);
    Vec3 centre = self->m_ContentBounds.m_Center;
    const Vec2 pivot = Call_VornaEngine_RectTransform_get_pivot(ContentOf(self));
    for (int32_t axis = 0; axis < 2; ++axis)
    {
        const float excess = SizeOn(self->m_ViewBounds, axis) - On(size, axis);
        if (excess <= 0)
            continue;
        // A content of 60 in a view of 100 has an excess of 40. With a pivot of 1, the centre
        // drops by 40 * 0.5 = 20 while the half size grows from 30 to 50, so the high edge stays
        // put and all the room is added at the low side. A pivot of 0.5 leaves the centre alone
        // and splits the room evenly.
        On(centre, axis) -= excess * (On(pivot, axis) - 0.5f);
        On(size, axis) = SizeOn(self->m_ViewBounds, axis);
    }
    self->m_ContentBounds = CentreAndSize(centre, size);
}

Bounds VornaEngine_UI_ScrollRect_ComputeContentBounds(ScrollRef* self, const ZentuMethod*)
{
    if (!HasContent(self))
        return Bounds{};
    // Going through world space lets the content sit at any depth, scale or rotation under the
    // view. A rotated content gives corners in no fixed order, hence the minimum and maximum over
    // all four.
    Call_VornaEngine_RectTransform_GetWorldCorners_VornaEngine_Vector3Array(ContentOf(self), self->m_Corners);
    VornaEngine_Matrix4x4_t toView = Call_VornaEngine_Transform_get_worldToLocalMatrix(View(self));
    constexpr float kBig = std::numeric_limits<float>::max();
    // The limits start inside out, so the first corner replaces both of them.
    Vec3 lo = V3(kBig, kBig, kBig), hi = V3(-kBig, -kBig, -kBig);
    for (uint32_t i = 0; i < 4; ++i)
    {
        const Vec3 world = *static_cast<Vec3*>(zentu::vm::ZentuArrayGetElementAddress(self->m_Corners, sizeof(Vec3), i));
        const Vec3 p = Call_VornaEngine_Matrix4x4_MultiplyPoint3x4_VornaEngine_Vector3(&toView, world);
        lo = V3(std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z));
        hi = V3(std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z));
    }
    // Made at the minimum with no size, grown to hold the maximum.
    Bounds b{};
    b.m_Extents = V3((hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, (hi.z - lo.z) * 0.5f);
    b.m_Center = V3(lo.x + b.m_Extents.x, lo.y + b.m_Extents.y, lo.z + b.m_Extents.z);
    return b;
}

// The move that brings the content, moved by `delta`, back inside the view: the left edge first
// horizontally, the top edge first vertically.
Vec2 VornaEngine_UI_ScrollRect_OffsetToBounds_VornaEngine_Vector2(ScrollRef* self, Vec2 delta_, const ZentuMethod*)
{
    Vec2 offset = V2(0, 0);
    if (self->m_MovementType == kUnrestricted)
        return offset;
    // Callers refresh the bounds beforehand; this method only reads them.
    const Vec3 cMin = MinOf(self->m_ContentBounds), cMax = MaxOf(self->m_ContentBounds);
    const Vec3 vMin = MinOf(self->m_ViewBounds), vMax = MaxOf(self->m_ViewBounds);
    if (self->m_Horizontal)
    {
        const float min = cMin.x + delta_.x, max = cMax.x + delta_.x;
        // UpdateBounds makes the content at least as wide as the view, so a gap can open on one
        // side only. For a view of 0 to 100 and a content of 0 to 300, a delta of 30 puts the left
        // edge at 30 and returns -30, while a delta of -220 puts the right edge at 80 and returns
        // 20.
        if (min > vMin.x)
            offset.x = vMin.x - min;
        else if (max < vMax.x)
            offset.x = vMax.x - max;
    }
    if (self->m_Vertical)
    {
        const float max = cMax.y + delta_.y, min = cMin.y + delta_.y;
        // The same tests as above with the high edge first. An axis that may not scroll is skipped
        // and keeps an offset of 0, so it is never corrected.
        if (max < vMax.y)
            offset.y = vMax.y - max;
        else if (min > vMin.y)
            offset.y = vMin.y - min;
    }
    return offset;
}

// Like the pull for small pulls, approaching the view's size for large ones.
float VornaEngine_UI_ScrollRect_RubberBandDelta_Single_Single(float overStretching_, float viewSize_, const ZentuMethod*)
{
    const float sign = overStretching_ >= 0 ? 1.0f : -1.0f;
    // In a view of 100, a pull of 100 gives (1 - 1 / 1.55) * 100, about 35.5, and a pull of -100
    // gives -35.5. The magnitude stays below the view's size however far the pointer goes.
    return (1 - 1 / (std::fabs(overStretching_) * 0.55f / viewSize_ + 1)) * viewSize_ * sign;
}

// While the content is pulled past an edge the bars shrink by the pulled amount.
void VornaEngine_UI_ScrollRect_UpdateScrollbars_VornaEngine_Vector2(ScrollRef* self, Vec2 offset_, const ZentuMethod*)
{
    // The sizes come from the stored bounds, so UpdateBounds must have run. offset_ is zero after
    // a rebuild and the distance out of bounds when LateUpdate calls.
    if (ui_support::Live(self->m_HorizontalScrollbar))
        ShowOnBar(self->m_HorizontalScrollbar, SizeOn(self->m_ViewBounds, 0), offset_.x, SizeOn(self->m_ContentBounds, 0),
                  Call_VornaEngine_UI_ScrollRect_get_horizontalNormalizedPosition(self));
    if (ui_support::Live(self->m_VerticalScrollbar))
        ShowOnBar(self->m_VerticalScrollbar, SizeOn(self->m_ViewBounds, 1), offset_.y, SizeOn(self->m_ContentBounds, 1),
                  Call_VornaEngine_UI_ScrollRect_get_verticalNormalizedPosition(self));
}

void VornaEngine_UI_ScrollRect_StorePreviousState(ScrollRef* self, const ZentuMethod*)
{
    // LateUpdate compares against these three values to detect a change, and the position also
    // serves as the starting point for the drag velocity.
    self->m_PrevPosition = HasContent(self) ? Anchored(ContentOf(self)) : V2(0, 0);
    self->m_PrevViewBounds = self->m_ViewBounds;
    self->m_PrevContentBounds = self->m_ContentBounds;
}

// ---- the wheel and dragging

// Up the wheel moves the content down; a view that moves on one axis only takes the larger of the two
// deltas on that axis.
void VornaEngine_UI_ScrollRect_OnScroll_VornaEngine_EventSystems_PointerEventData(ScrollRef* self, ui_events::PointerRecord* data_,
                                                                                  const ZentuMethod*)
{
    if (!Active(self))
        return;
    EnsureBuilt(self);
    Bounds_(self);
    Vec2 d = Call_VornaEngine_EventSystems_PointerEventData_get_scrollDelta(zentu::gen::NotNull(data_));
    // The wheel's y is turned round because a positive anchored y moves the content up.
    d.y = -d.y;
    if (self->m_Vertical && !self->m_Horizontal)
    {
        // On a vertical view, a wheel delta of (3, 1) has become (3, -1) here; 3 is the larger, so
        // y takes 3 and x is dropped. A sideways wheel thus still scrolls a vertical list.
        if (std::fabs(d.x) > std::fabs(d.y))
            d.y = d.x;
        d.x = 0;
    }
    if (self->m_Horizontal && !self->m_Vertical)
    {
        if (std::fabs(d.y) > std::fabs(d.x))
            d.x = d.y;
        d.y = 0;
    }
    const Vec2 now = Anchored(ContentOf(self));
    Vec2 p = V2(now.x + d.x * self->m_ScrollSensitivity, now.y + d.y * self->m_ScrollSensitivity);
    // Only a clamped view is corrected at once. An elastic one may overshoot here and is pulled
    // back by LateUpdate.
    if (self->m_MovementType == kClamped)
    {
        const Vec2 o = Offset(self, V2(p.x - now.x, p.y - now.y));
        p = V2(p.x + o.x, p.y + o.y);
    }
    MoveContent(self, p);
    Bounds_(self);
}

void VornaEngine_UI_ScrollRect_OnInitializePotentialDrag_VornaEngine_EventSystems_PointerEventData(ScrollRef* self,
                                                                                                   ui_events::PointerRecord*,
                                                                                                   const ZentuMethod*)
{
    // Clears the speed left from an earlier release, whichever button is involved, so that glide
    // does not carry into the new drag.
    self->m_Velocity = V2(0, 0);
}

void VornaEngine_UI_ScrollRect_OnBeginDrag_VornaEngine_EventSystems_PointerEventData(ScrollRef* self, ui_events::PointerRecord* eventData_,
                                                                                     const ZentuMethod*)
{
    if (!LeftButton(eventData_) || !Active(self))
        return;
    Bounds_(self);
    // Set to zero first, so the start point has a defined value even if ToLocal finds no point to
    // write.
    self->m_PointerStartLocal = V2(0, 0);
    ui_axis::ToLocal(View(self), eventData_->m_Position, Call_VornaEngine_EventSystems_PointerEventData_get_pressEventCamera(eventData_),
                     &self->m_PointerStartLocal);
    // The content's and the pointer's start positions belong together: OnDrag adds the pointer's
    // travel since this moment to the position saved here.
    self->m_ContentStartPosition = Anchored(ContentOf(self));
    self->m_Dragging = true;
}

void VornaEngine_UI_ScrollRect_OnEndDrag_VornaEngine_EventSystems_PointerEventData(ScrollRef* self, ui_events::PointerRecord* eventData_,
                                                                                   const ZentuMethod*)
{
    if (!LeftButton(eventData_))
        return;
    // There is no Active test, so the flag is cleared even if the view became inactive during the
    // drag. The velocity gathered while dragging is left for LateUpdate to glide on.
    self->m_Dragging = false;
}

// The content follows the pointer from where the drag began; past an edge it stops there, and an
// elastic view lets it out again by the rubber band's amount.
void VornaEngine_UI_ScrollRect_OnDrag_VornaEngine_EventSystems_PointerEventData(ScrollRef* self, ui_events::PointerRecord* eventData_,
                                                                                const ZentuMethod*)
{
    if (!LeftButton(eventData_) || !Active(self))
        return;
    Vec2 local{};
    // Uses the same view and press camera as OnBeginDrag, so that the two local points can be
    // subtracted. A pointer that cannot be mapped leaves the content where it is.
    if (!ui_axis::ToLocal(View(self), eventData_->m_Position, Call_VornaEngine_EventSystems_PointerEventData_get_pressEventCamera(eventData_),
                          &local))
        return;
    Bounds_(self);
    // Measured from the start of the drag, not from the last event, so rounding and rubber band
    // offsets do not build up.
    Vec2 p = V2(self->m_ContentStartPosition.x + (local.x - self->m_PointerStartLocal.x),
                self->m_ContentStartPosition.y + (local.y - self->m_PointerStartLocal.y));
    const Vec2 now = Anchored(ContentOf(self));
    // OffsetToBounds expects a delta from the content's present place, because the bounds describe
    // that place and not the start of the drag.
    const Vec2 o = Offset(self, V2(p.x - now.x, p.y - now.y));
    p = V2(p.x + o.x, p.y + o.y);
    if (self->m_MovementType == kElastic)
    {
        // With the content at its left edge at 0 in a view of 100, a pull to 100 gives an offset
        // of -100. The line above brings p back to 0, and subtracting RubberBandDelta(-100), about
        // -35.5, leaves it at 35.5.
        if (o.x != 0)
            p.x -= Call_VornaEngine_UI_ScrollRect_RubberBandDelta_Single_Single(o.x, SizeOn(self->m_ViewBounds, 0));
        if (o.y != 0)
            p.y -= Call_VornaEngine_UI_ScrollRect_RubberBandDelta_Single_Single(o.y, SizeOn(self->m_ViewBounds, 1));
    }
    MoveContent(self, p);
}

// ---- every frame: spring-back, glide, velocity while dragging, and the change report

void VornaEngine_UI_ScrollRect_LateUpdate(ScrollRef* self, const ZentuMethod*)
{
    if (!HasContent(self))
        return;
    EnsureBuilt(self);
    Bounds_(self);
    const float dt = Call_VornaEngine_Time_get_unscaledDeltaTime();
    // Zero when the content lies within its bounds. It also reaches UpdateScrollbars below as the
    // pulled amount.
    Vec2 o = Offset(self, V2(0, 0));
    // During a drag OnDrag alone places the content; a spring or glide here would work against the
    // pointer.
    if (!self->m_Dragging && (!IsZero(o) || !IsZero(self->m_Velocity)))
    {
        Vec2 p = Anchored(ContentOf(self));
        for (int32_t axis = 0; axis < 2; ++axis)
        {
            float& v = ui_axis::On(self->m_Velocity, axis);
            float& at = ui_axis::On(p, axis);
            // Each axis chooses for itself, so the content can spring back vertically while it
            // still glides horizontally.
            if (self->m_MovementType == kElastic && On(o, axis) != 0)
            {
                // The damping reads and updates the speed through a pointer. Starting from the
                // current velocity lets a glide that runs past the edge turn into the spring
                // without a jump.
                float speed = v;
                at = Call_VornaEngine_Mathf_SmoothDamp_Single_Single_SingleRef_Single_Single_Single(
                    at, at + On(o, axis), &speed, self->m_Elasticity, std::numeric_limits<float>::infinity(), dt);
                v = speed;
            }
            else if (self->m_Inertia)
            {
                // The rate is the share of speed left after one second, and the power makes that
                // independent of the frame rate. At 0.135, a speed of 1000 falls to about 367
                // after half a second, in one frame or in fifty.
                v *= std::pow(self->m_DecelerationRate, dt);
                // Exponential decay never reaches zero by itself, so speeds under 1 are cut to 0
                // to let the glide end.
                if (std::fabs(v) < 1)
                    v = 0;
                at += v * dt;
            }
            else
                v = 0;
        }
        // With no speed left on either axis, the computed position is dropped and the content
        // stays where it is.
        if (!IsZero(self->m_Velocity))
        {
            if (self->m_MovementType == kClamped)
            {
                const Vec2 now = Anchored(ContentOf(self));
                // The offset is worked out again for the new position, so a glide stops exactly at
                // the edge, and the bars below receive this newer value.
                o = Offset(self, V2(p.x - now.x, p.y - now.y));
                p = V2(p.x + o.x, p.y + o.y);
            }
            MoveContent(self, p);
        }
    }
    // A frame that took no time gives no velocity (it would divide by zero).
    if (self->m_Dragging && self->m_Inertia && dt > 0)
    {
        const Vec2 now = Anchored(ContentOf(self));
        // A frame of 0.02 s blends in 0.2 of the measured speed, and from 0.1 s on the measured
        // speed replaces the old one. Holding the pointer still measures 0, so the velocity fades
        // and a later release does not throw the content.
        const Vec2 v = V2((now.x - self->m_PrevPosition.x) / dt, (now.y - self->m_PrevPosition.y) / dt);
        self->m_Velocity = Call_VornaEngine_Vector2_Lerp_VornaEngine_Vector2_VornaEngine_Vector2_Single(self->m_Velocity, v, std::fmin(dt * 10, 1.0f));
    }
    // Bounds are compared as well as position, because resizing the view or the content changes
    // the bars and the normalized position even when nothing scrolled.
    if (!SameBounds(self->m_ViewBounds, self->m_PrevViewBounds) || !SameBounds(self->m_ContentBounds, self->m_PrevContentBounds) ||
        !SameVector(Anchored(ContentOf(self)), self->m_PrevPosition))
    {
        Call_VornaEngine_UI_ScrollRect_UpdateScrollbars_VornaEngine_Vector2(self, o);
        Call_VornaEngine_Events_VornaEvent_1_VornaEngine_Vector2_Invoke_T0(zentu::gen::NotNull(self->m_OnValueChanged),
                                                                          Call_VornaEngine_UI_ScrollRect_get_normalizedPosition(self));
        // Stored after the listeners have run, so a position set by one of them becomes part of
        // the baseline and does not raise another report by itself in the next frame.
        Call_VornaEngine_UI_ScrollRect_StorePreviousState(self);
    }
}

// ---- lifecycle

void VornaEngine_UI_ScrollRect_OnEnable(ScrollRef* self, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_UIBehaviour_OnEnable(self);
    // Paired with the removal in OnDisable, so a disabled view is not moved by its bars.
    ListenBoth(self, true);
    // Registering leads to Rebuild, which sets the first bounds, bar sizes and previous state.
    Call_VornaEngine_UI_CanvasUpdateRegistry_RegisterForLayoutRebuild_VornaEngine_UI_IRebuildableElement(ui_support::Obj(self));
}
void VornaEngine_UI_ScrollRect_OnDisable(ScrollRef* self, const ZentuMethod*)
{
    Call_VornaEngine_UI_CanvasUpdateRegistry_UnregisterFromRebuild_VornaEngine_UI_IRebuildableElement(ui_support::Obj(self));
    ListenBoth(self, false);
    // The layout may change while the view is disabled, so EnsureLayoutBuilt has to be able to
    // force an update again after the next enable.
    self->m_LayoutRebuilt = false;
    Call_VornaEngine_EventSystems_UIBehaviour_OnDisable(self);
}
