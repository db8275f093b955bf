// Game.ScrollView: the content under a clipping panel dragged by touches and the wheel, coasting on its
// momentum, springing back inside the clip area and driving two optional bars.
#include "scripts/game/ui/ScrollSupport.h"
#include "scripts/game/ui/UITweenSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;

namespace scroll_view_bodies
{
// The switches on movement in Drag and LateUpdate send kCustom to their default branch, where each
// axis is multiplied by its part of customAxes.
constexpr int32_t kScrollViewHorizontal = 0, kScrollViewVertical = 1, kScrollViewBoth = 2, kCustom = 3;
constexpr int32_t kElastic = 2;
// The value 1, which the constructor sets, has no name here: bars then fade in and out by overflow
// alone, without regard to movement.
constexpr int32_t kBarsAlways = 0, kBarsWhileMoving = 2;

Panel* PanelOf(ScrollView* self)
{
    // The cached panel is looked up again once it is no longer alive. The result can still be null
    // when the object has no panel, which RefreshBars takes as nothing to do.
    if (!Alive(self->panelField))
        self->panelField = Component<Panel>(GameObjectOf(self));
    return self->panelField;
}
Transform* ScrollViewOwn(ScrollView* self)
{
    if (!Alive(self->cachedTransform))
        self->cachedTransform = TransformOf(self);
    return self->cachedTransform;
}
V3 ConstrainOf(ScrollView* self)
{
    // The panel gets the content's lower and upper corners in x and y and answers with the
    // correction that PullInside adds to the local position. A result near zero means the content
    // needs no pulling back.
    const Bounds b = self->bounds();
    const V3 lo = BoundsMin(b), hi = BoundsMax(b);
    return PanelOf(self)->ConstrainOffset(V2{lo.x, lo.y}, V2{hi.x, hi.y});
}
bool ScrollViewClips(ScrollView* self) { return self->keepInsideClip && PanelOf(self)->clipMode() != kClipNone; }
void Ended(ScrollView* self)
{
    if (self->onDragEnded != nullptr)
        Call_Game_ScrollView_DragNotification_Invoke(self->onDragEnded);
}
Game_Panel_GeometryUpdatedHandler_t* GeometryHandler(ScrollView* self)
{
    // Each call builds a new delegate. Removal still works in OnDestroy because delegates compare
    // by target and method, not by identity.
    return New_Game_Panel_GeometryUpdatedHandler_Object_IntPtr(
        Obj(self), MethodOf(zentu::gen::kToken_Game_ScrollView_OnPanelGeometryUpdated));
}
Game_Panel_GeometryUpdatedHandler_t* AsGeometryHandler(System::Delegate* d)
{
    return Cast_Game_Panel_GeometryUpdatedHandler(d);
}
// The bar's fade towards shown (+6 per second) or hidden (-3 per second).
void FadeBar(ProgressBar* bar, bool wanted, float dt)
{
    if (!Alive(bar))
        return;
    const float a = bar->alpha();
    // With dt 0.02 an alpha of 0.5 goes to 0.62 when wanted and to 0.44 when not. The clamp ends
    // the fade at exactly 0 or 1, after which the comparison below stops further writes.
    const float next = Clamp01f(a + (wanted ? dt * 6.0f : -dt * 3.0f));
    if (next != a)
        bar->set_alpha(next);
}
} // namespace scroll_view_bodies

using namespace scroll_view_bodies;

void Game_ScrollView_ctor(ScrollView* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->movement = kScrollViewHorizontal;
    self->edgeMode = kElastic;
    self->keepInsideClip = true;
    self->absorbDragStart = true;
    self->resistOverdrag = true;
    self->wheelSensitivity = 0.25f;
    self->momentumGain = 35.0f;
    self->barVisibility = 1;
    self->customAxes = V2{1, 0};
    // This matches the horizontal movement set above, so Awake converts an untouched default back
    // to horizontal.
    self->legacyScale = V3{1, 0, 0};
    self->dragTouchId = kNoDragTouch;
}

Panel* Game_ScrollView_get_panel(ScrollView* self, const ZentuMethod*) { return self->panelField; }
VornaEngine::Bounds Game_ScrollView_get_bounds(ScrollView* self, const ZentuMethod*)
{
    // Bounds are measured on first use and kept until Press, RefreshBars(true) or ResetPosition
    // clears the flag. They are relative to the view's own transform, so ShiftLocal can move the
    // content without measuring again.
    if (!self->boundsValid)
    {
        self->boundsValid = true;
        self->cachedTransform = TransformOf(self);
        self->cachedBounds =
            Game::LayoutMath::WidgetBoundsRelative(self->cachedTransform, self->cachedTransform, false);
    }
    return self->cachedBounds;
}
bool Game_ScrollView_get_horizontalAllowed(ScrollView* self, const ZentuMethod*)
{
    // A custom axis counts only when its factor is not zero: customAxes (0.5, 0) allows horizontal
    // movement and no vertical movement.
    return self->movement == kScrollViewHorizontal || self->movement == kScrollViewBoth ||
           (self->movement == kCustom && self->customAxes.x != 0.0f);
}
bool Game_ScrollView_get_verticalAllowed(ScrollView* self, const ZentuMethod*)
{
    return self->movement == kScrollViewVertical || self->movement == kScrollViewBoth ||
           (self->movement == kCustom && self->customAxes.y != 0.0f);
}
bool Game_ScrollView_get_overflowsHorizontally(ScrollView* self, const ZentuMethod*)
{
    Panel* p = zentu::gen::NotNull(PanelOf(self));
    // Extents are half sizes. A soft clip adds its feather on both sides, so content 380 wide with
    // a feather of 15 counts as 410 and overflows a panel 400 wide.
    float size = self->bounds().m_Extents.x * 2.0f;
    if (p->clipMode() == kClipSoft)
        size += p->clipFeather().x * 2.0f;
    return size > float(p->width());
}
bool Game_ScrollView_get_overflowsVertically(ScrollView* self, const ZentuMethod*)
{
    Panel* p = zentu::gen::NotNull(PanelOf(self));
    float size = self->bounds().m_Extents.y * 2.0f;
    if (p->clipMode() == kClipSoft)
        size += p->clipFeather().y * 2.0f;
    return size > float(p->height());
}
bool Game_ScrollView_get_needsScrolling(ScrollView* self, const ZentuMethod*)
{
    // Without lockWhenFitting the content can be dragged even when all of it fits.
    if (!self->lockWhenFitting)
        return true;
    const V4 clip = PanelOf(self)->finalClipRegion();
    // A clip side of 0 stands for the whole screen, in pixels and not halved.
    const float hx = clip.z == 0.0f ? float(ScreenWidth()) : clip.z * 0.5f;
    const float hy = clip.w == 0.0f ? float(ScreenHeight()) : clip.w * 0.5f;
    const Bounds b = self->bounds();
    const V3 lo = BoundsMin(b), hi = BoundsMax(b);
    // Only an axis that may move can make scrolling necessary. With the clip centred on 0 and 200
    // wide, content from -100 to 100 fits, while a right edge at 101 returns true.
    if (self->horizontalAllowed() && (lo.x < clip.x - hx || hi.x > clip.x + hx))
        return true;
    if (self->verticalAllowed() && (lo.y < clip.y - hy || hi.y > clip.y + hy))
        return true;
    return false;
}
VornaEngine::Vector3 Game_ScrollView_get_liveMomentum(ScrollView* self, const ZentuMethod*) { return self->momentum; }
void Game_ScrollView_set_liveMomentum_VornaEngine_Vector3(ScrollView* self, VornaEngine::Vector3 value,
                                                          const ZentuMethod*)
{
    self->momentum = value;
    // LateUpdate turns momentum into movement only while canDrag is set; otherwise the value given
    // here would just be damped away.
    self->canDrag = true;
}

void Game_ScrollView_StopSpring(ScrollView* self, const ZentuMethod*)
{
    // PullInside starts this spring. Press, Scroll and ScrollToFraction stop it first, so that it
    // does not keep moving content they are about to place.
    DisableOn(GameObjectOf(self), zentu::gen::kType_Game_SpringPanel);
}

void Game_ScrollView_Press_Boolean(ScrollView* self, bool isPressed, const ZentuMethod*)
{
    // Forgetting the old start delta makes the first Drag after this press take a new one.
    if (self->absorbDragStart && isPressed)
    {
        self->startDeltaTaken = false;
        self->touchStartDelta = V2{0, 0};
    }
    if (!ActiveBehaviour(self))
        return;
    auto* cam = Statics_Game_UICamera();
    // Only the touch that owns the drag gives it up; lifting another finger leaves dragTouchId as
    // it is. This comes before the canDrag test so that the id is freed even when the content no
    // longer needs scrolling.
    if (!isPressed && self->dragTouchId == cam->currentTouchId)
        self->dragTouchId = kNoDragTouch;
    // The content may have changed since it was last measured, so both press and release measure
    // it again before deciding whether it can move.
    self->boundsValid = false;
    self->canDrag = self->needsScrolling();
    if (!self->canDrag)
        return;
    self->pressed = isPressed;
    Panel* p = zentu::gen::NotNull(PanelOf(self));
    Transform* t = ScrollViewOwn(self);
    if (isPressed)
    {
        // A press catches content that is still coasting or springing back: momentum, wheel speed
        // and the spring all have to stop, or the content would slide under the finger.
        self->momentum = Zero3();
        self->scrollVelocity = 0.0f;
        self->StopSpring();
        self->lastDragPoint = cam->lastHit.m_Point;
        // Drag intersects later touch rays with this plane. It passes through the point that was
        // hit, so the first offset is measured from there.
        self->dragPlane = FacingPlane(t->rotation(), self->lastDragPoint);
        const V2 clip = p->clipOffset();
        // The drag starts from whole units, in the clip offset and in the local x and y alike; z
        // is kept.
        SetClipOffset(p, V2{RoundEven(clip.x), RoundEven(clip.y)});
        const V3 at = LocalPosition(t);
        SetLocalPosition(t, V3{RoundEven(at.x), RoundEven(at.y), at.z});
        return;
    }
    // Only the elastic mode needs pulling back on release, since Drag has already done it at each
    // step for the others. An axis that may not move is left alone.
    if (ScrollViewClips(self) && self->edgeMode == kElastic)
        Call_Game_ScrollView_PullInside_Boolean_Boolean_Boolean(self, false, self->horizontalAllowed(),
                                                                self->verticalAllowed());
    // LateUpdate calls this again once the coasting dies out, so a listener can be notified twice
    // for one drag.
    Ended(self);
}

void Game_ScrollView_Drag(ScrollView* self, const ZentuMethod*)
{
    if (!ActiveBehaviour(self) || !self->canDrag)
        return;
    auto* cam = Statics_Game_UICamera();
    if (self->dragTouchId == kNoDragTouch)
        self->dragTouchId = cam->currentTouchId;
    Game_UICamera_TouchState_t* touch = zentu::gen::NotNull(cam->currentTouch);
    touch->clickMode = 2; // within the threshold
    if (self->absorbDragStart && !self->startDeltaTaken)
    {
        // The movement made before the first drag step is recorded once and subtracted from every
        // later position, so the content does not jump. If totalDelta is 10 when the touch is at
        // 110, this step uses 100, and a later 130 counts as 120.
        self->startDeltaTaken = true;
        self->touchStartDelta = touch->totalDelta;
    }
    V2 at = touch->position;
    if (self->absorbDragStart)
        at = V2{at.x - self->touchStartDelta.x, at.y - self->touchStartDelta.y};
    V3 hit{};
    // On a miss lastDragPoint stays unchanged, so the next hit covers the whole distance since the
    // last good one.
    if (!Meet(self->dragPlane, ScreenRay(cam->currentCamera, at), &hit))
        return;
    V3 offset = Sub(hit, self->lastDragPoint);
    self->lastDragPoint = hit;
    Transform* t = ScrollViewOwn(self);
    if (offset.x != 0.0f || offset.y != 0.0f)
    {
        // The axes to suppress are the view's own, so the world offset is turned into its local
        // directions, filtered by movement and turned back.
        V3 local = t->InverseTransformDirection(offset);
        switch (self->movement)
        {
        case kScrollViewHorizontal:
            local = V3{local.x, 0, 0};
            break;
        case kScrollViewVertical:
            local = V3{0, local.y, 0};
            break;
        case kScrollViewBoth:
            local = V3{local.x, local.y, 0};
            break;
        default:
            local = V3{local.x * self->customAxes.x, local.y * self->customAxes.y, 0};
            break;
        }
        offset = t->TransformDirection(local);
    }
    // Momentum gains 0.67 of the scaled offset: with the default gain of 35, a step of 1 unit adds
    // 1 * 0.35 * 0.67, about 0.23. Repeated steps in one direction build it up.
    self->momentum = LerpV3(self->momentum, Add(self->momentum, Scale(offset, self->momentumGain * 0.01f)), 0.67f);
    if (self->resistOverdrag && Magnitude(ConstrainOf(self)) > 1.0f)
    {
        // Once the content is more than one unit out of place it follows at half speed, so a step
        // of 10 moves it 5, and momentum is halved at each such step.
        self->ShiftWorld(Scale(offset, 0.5f));
        self->momentum = Scale(self->momentum, 0.5f);
    }
    else
        self->ShiftWorld(offset);
    // Modes without the elastic spring are corrected at once, after the shift, so an overshoot
    // does not last beyond this call.
    if (ScrollViewClips(self) && self->edgeMode != kElastic)
        Call_Game_ScrollView_PullInside_Boolean_Boolean_Boolean(self, true, self->horizontalAllowed(),
                                                                self->verticalAllowed());
}

void Game_ScrollView_Scroll_Single(ScrollView* self, float delta, const ZentuMethod*)
{
    if (!ActiveBehaviour(self) || self->wheelSensitivity == 0.0f)
        return;
    // A running spring would work against the wheel.
    self->StopSpring();
    self->canDrag = self->needsScrolling();
    // Turning the wheel the other way drops the remaining speed, so the content reverses at once
    // instead of slowing down first.
    if (SignOf(self->scrollVelocity) != SignOf(delta))
        self->scrollVelocity = 0.0f;
    self->scrollVelocity += delta * self->wheelSensitivity;
}

void Game_ScrollView_LateUpdate(ScrollView* self, const ZentuMethod*)
{
    if (!Playing())
        return;
    const float dt = Game::UnscaledClock::deltaTime();
    if (self->barVisibility != kBarsAlways && (Alive(self->verticalBar) || Alive(self->horizontalBar)))
    {
        bool vertical = self->overflowsVertically();
        bool horizontal = self->overflowsHorizontally();
        // In this mode the bars also hide when no touch is dragging and momentum has fallen to
        // 0.01 or less, even if the content overflows.
        if (self->barVisibility == kBarsWhileMoving && self->dragTouchId == kNoDragTouch &&
            Magnitude(self->momentum) <= 0.01f)
            vertical = horizontal = false;
        FadeBar(self->verticalBar, vertical, dt);
        FadeBar(self->horizontalBar, horizontal, dt);
    }
    if (self->canDrag && !self->pressed)
    {
        // The wheel's speed feeds momentum a little each frame: a Scroll of 1 at the default
        // sensitivity gives 0.25, which adds 0.0125 here in the first frame. It is subtracted
        // below, so a positive speed pushes the content towards negative x or y.
        const float s = self->scrollVelocity * 0.05f;
        V3 v{};
        switch (self->movement)
        {
        case kScrollViewHorizontal:
            v = V3{s, 0, 0};
            break;
        case kScrollViewVertical:
            v = V3{0, s, 0};
            break;
        case kScrollViewBoth:
            v = V3{s, s, 0};
            break;
        default:
            v = V3{s * self->customAxes.x, s * self->customAxes.y, 0};
            break;
        }
        self->momentum = Sub(self->momentum, ScrollViewOwn(self)->TransformDirection(v));
        if (Magnitude(self->momentum) > 0.0001f)
        {
            self->scrollVelocity =
                Call_Game_LayoutMath_SpringStep_Single_Single_Single_Single(self->scrollVelocity, 0.0f, 20.0f, dt);
            // DampVelocity reduces momentum through the pointer and returns the distance to travel
            // this frame.
            const V3 offset = Game::LayoutMath::DampVelocity(&self->momentum, 9.0f, dt);
            self->ShiftWorld(offset);
            // In elastic mode this starts the spring and leaves momentum running; in the others it
            // moves the content back and clears momentum, which makes the test below report the
            // end in the same frame.
            if (ScrollViewClips(self))
                Call_Game_ScrollView_PullInside_Boolean_Boolean_Boolean(self, false, self->horizontalAllowed(),
                                                                        self->verticalAllowed());
            if (Magnitude(self->momentum) < 0.0001f)
                Ended(self);
            return;
        }
        self->scrollVelocity = 0.0f;
        self->momentum = Zero3();
    }
    else
        self->scrollVelocity = 0.0f;
    // Reached while pressed, when dragging is not possible, or at rest. Damping during a press
    // means a finger that pauses before lifting releases the content with little momentum.
    Game::LayoutMath::DampVelocity(&self->momentum, 9.0f, dt);
}

bool Game_ScrollView_PullInside_Boolean(ScrollView* self, bool instant, const ZentuMethod*)
{
    // Both axes are corrected here, whatever movement allows.
    return Call_Game_ScrollView_PullInside_Boolean_Boolean_Boolean(self, instant, true, true);
}
bool Game_ScrollView_PullInside_Boolean_Boolean_Boolean(ScrollView* self, bool instant, bool horizontal, bool vertical,
                                                        const ZentuMethod*)
{
    V3 c = ConstrainOf(self);
    if (!horizontal)
        c.x = 0.0f;
    if (!vertical)
        c.y = 0.0f;
    // A correction of one unit or less is ignored, so (0.6, 0.6), about 0.85 long, returns false.
    // An axis cleared above no longer counts towards the length.
    if (Magnitude(c) <= 1.0f)
        return false;
    if (!instant && self->edgeMode == kElastic)
    {
        const V3 to = Add(LocalPosition(ScrollViewOwn(self)), c);
        // The spring's target is rounded in x and y so that the content comes to rest on whole
        // units: 10.4 plus a correction of 5.3 gives 16.
        Game::SpringPanel::Begin(GameObjectOf(self), V3{RoundEven(to.x), RoundEven(to.y), to.z}, 13.0f);
        return true;
    }
    self->ShiftLocal(c);
    // Leftover momentum or wheel speed would push the content out again in the next LateUpdate.
    self->momentum = Zero3();
    self->scrollVelocity = 0.0f;
    return true;
}

void Game_ScrollView_RefreshBars_Boolean(ScrollView* self, bool recalculateBounds, const ZentuMethod*)
{
    Panel* p = PanelOf(self);
    if (p == nullptr)
        return;
    const bool hasH = Alive(self->horizontalBar), hasV = Alive(self->verticalBar);
    if (!hasH && !hasV)
    {
        // With no bars to write, the bounds are only marked stale; the next reader measures them.
        if (recalculateBounds)
            self->boundsValid = false;
        return;
    }
    if (recalculateBounds)
    {
        self->boundsValid = false;
        self->canDrag = self->needsScrolling();
    }
    const Bounds b = self->bounds();
    const V3 lo = BoundsMin(b), hi = BoundsMax(b);
    const V4 clip = p->finalClipRegion();
    const bool soft = p->clipMode() == kClipSoft;
    const V2 feather = p->clipFeather();
    // The share of the content hidden before and after the clip area on an axis.
    auto shares = [](float centre, float extent, float cMin, float cMax, float* before, float* after)
    {
        *before = Clamp01f((centre - extent - cMin) / (cMax - cMin));
        *after = Clamp01f((cMax - extent - centre) / (cMax - cMin));
    };
    // Content without width is skipped, as shares divides by it.
    if (hasH && hi.x > lo.x)
    {
        const float extent = clip.z * 0.5f - (soft ? feather.x : 0.0f);
        float contentMin = 0, contentMax = 0;
        // For content from -100 to 300 and a clip 200 wide centred on 100, a quarter is hidden on
        // each side. The handle size becomes 0.5 and the value 0.25 / 0.5 = 0.5.
        shares(clip.x, extent, lo.x, hi.x, &contentMin, &contentMax);
        const float sum = contentMin + contentMax;
        // While this is set, OnHorizontalBarChanged returns at once, so writing a bar does not
        // scroll the content in response.
        self->writingBars = true;
        if (ScrollBar* bar = As<ScrollBar>(self->horizontalBar))
            bar->set_handleSize(1.0f - sum);
        Call_Game_ProgressBar_set_value_Single(self->horizontalBar, sum > 0.001f ? contentMin / sum : 0.0f);
        self->writingBars = false;
    }
    if (hasV && hi.y > lo.y)
    {
        const float extent = clip.w * 0.5f - (soft ? feather.y : 0.0f);
        float contentMin = 0, contentMax = 0;
        shares(clip.y, extent, lo.y, hi.y, &contentMin, &contentMax);
        const float sum = contentMin + contentMax;
        self->writingBars = true;
        if (ScrollBar* bar = As<ScrollBar>(self->verticalBar))
            bar->set_handleSize(1.0f - sum);
        // The value is inverted because y grows upwards while the bar starts at the top: with
        // nothing hidden above, contentMin equals the sum and the value is 0. ScrollToFraction
        // uses the same direction.
        Call_Game_ProgressBar_set_value_Single(self->verticalBar, sum > 0.001f ? 1.0f - contentMin / sum : 0.0f);
        self->writingBars = false;
    }
}

void Game_ScrollView_ScrollToFraction_Single_Single_Boolean(ScrollView* self, float x, float y, bool updateBars,
                                                            const ZentuMethod*)
{
    Panel* p = zentu::gen::NotNull(PanelOf(self));
    self->StopSpring();
    const Bounds b = self->bounds();
    if (b.m_Extents.x == 0.0f || b.m_Extents.y == 0.0f)
        return;
    const V3 lo = BoundsMin(b), hi = BoundsMax(b);
    V4 clip = p->finalClipRegion();
    clip = V4{RoundEven(clip.x), RoundEven(clip.y), RoundEven(clip.z), RoundEven(clip.w)};
    const float hx = clip.z * 0.5f, hy = clip.w * 0.5f;
    // These are the clip centres at which the clip's edges meet the content's edges. Content from
    // -100 to 300 with a clip 200 wide gives left 0 and right 200, so x = 0.5 centres the clip on
    // 100.
    float left = lo.x + hx, right = hi.x - hx, bottom = lo.y + hy, top = hi.y - hy;
    if (p->clipMode() == kClipSoft)
    {
        const V2 f = p->clipFeather();
        // A soft clip may go past the content by its feather, which lets the outermost content
        // clear the faded edge.
        left -= f.x;
        right += f.x;
        bottom -= f.y;
        top += f.y;
    }
    // x runs from left to right, but y runs from top to bottom, so 0 means the top.
    const float ox = RoundEven(Lerp(left, right, x)), oy = RoundEven(Lerp(top, bottom, y));
    const bool h = self->horizontalAllowed(), v = self->verticalAllowed();
    // The transform moves by the opposite of the clip's change, so the clip area stays in place on
    // screen. If the clip centre goes from 0 to 100, the content moves by -100. With updateBars
    // set, only the clip offset is written.
    if (!updateBars)
    {
        Transform* t = ScrollViewOwn(self);
        V3 at = LocalPosition(t);
        if (h)
            at.x += clip.x - ox;
        if (v)
            at.y += clip.y - oy;
        SetLocalPosition(t, at);
    }
    const V4 base = p->baseClipRegion();
    // The offset is relative to the base region, so the base is subtracted from the wanted centre.
    // An axis that may not move keeps its present centre.
    SetClipOffset(p, V2{(h ? ox : clip.x) - base.x, (v ? oy : clip.y) - base.y});
    // Bounds are not measured again while a touch is dragging.
    if (updateBars)
        self->RefreshBars(self->dragTouchId == kNoDragTouch);
}

void Game_ScrollView_ResetPosition(ScrollView* self, const ZentuMethod*)
{
    if (!ActiveBehaviour(self))
        return;
    self->boundsValid = false;
    // The first call moves the transform and clip offset together; the second writes the offset
    // again and refreshes the bars. The second alone would change the offset without moving the
    // content to match.
    self->ScrollToFraction(self->resetDragAmount.x, self->resetDragAmount.y, false);
    self->ScrollToFraction(self->resetDragAmount.x, self->resetDragAmount.y, true);
}

void Game_ScrollView_OnHorizontalBarChanged(ScrollView* self, const ZentuMethod*)
{
    if (self->writingBars)
        return;
    // One handler serves both bars, so both values are read on every change. A missing bar counts
    // as 0, the left or top end. Passing false keeps the bars from being rewritten by their own
    // change.
    const float x = Alive(self->horizontalBar) ? self->horizontalBar->value() : 0.0f;
    const float y = Alive(self->verticalBar) ? self->verticalBar->value() : 0.0f;
    self->ScrollToFraction(x, y, false);
}
void Game_ScrollView_OnVerticalBarChanged(ScrollView* self, const ZentuMethod*) { self->OnHorizontalBarChanged(); }
void Game_ScrollView_OnPanelGeometryUpdated(ScrollView* self, const ZentuMethod*) { self->RefreshBars(true); }

void Game_ScrollView_ShiftLocal_VornaEngine_Vector3(ScrollView* self, VornaEngine::Vector3 offset, const ZentuMethod*)
{
    Transform* t = ScrollViewOwn(self);
    SetLocalPosition(t, Add(LocalPosition(t), offset));
    Panel* p = zentu::gen::NotNull(PanelOf(self));
    const V2 clip = p->clipOffset();
    // The clip offset moves against the content: a shift of 5 to the right lowers the offset by 5,
    // and the visible area stays where it was on screen.
    SetClipOffset(p, V2{clip.x - offset.x, clip.y - offset.y});
    self->RefreshBars(false);
}
void Game_ScrollView_ShiftWorld_VornaEngine_Vector3(ScrollView* self, VornaEngine::Vector3 worldOffset,
                                                    const ZentuMethod*)
{
    Transform* t = ScrollViewOwn(self);
    // Subtracting the converted origin cancels the transform's position, so the argument is
    // converted as a displacement rather than as a point.
    self->ShiftLocal(Sub(InverseTransformPoint(t, worldOffset), InverseTransformPoint(t, Zero3())));
}

void Game_ScrollView_Awake(ScrollView* self, const ZentuMethod*)
{
    self->cachedTransform = TransformOf(self);
    self->panelField = Component<Panel>(GameObjectOf(self));
    Panel* p = self->panelField;
    // ScrollViewClips is false for a panel without clipping, and the content would then never be
    // pulled back inside.
    if (p != nullptr && p->clipMode() == kClipNone)
        p->set_clipMode(kClipConstrainOnly);
    const V3 s = self->legacyScale;
    // A legacyScale that is not zero overrides movement unless that is already custom. (0, 1)
    // becomes vertical and (0.5, 1) becomes custom with those factors. It is zeroed afterwards so
    // that the conversion is not repeated.
    if (self->movement != kCustom && s.x * s.x + s.y * s.y + s.z * s.z > 0.001f)
    {
        if (s.x == 1.0f && s.y == 0.0f)
            self->movement = kScrollViewHorizontal;
        else if (s.x == 0.0f && s.y == 1.0f)
            self->movement = kScrollViewVertical;
        else if (s.x == 1.0f && s.y == 1.0f)
            self->movement = kScrollViewBoth;
        else
        {
            self->movement = kCustom;
            self->customAxes = V2{s.x, s.y};
        }
        self->legacyScale = Zero3();
    }
    if (Playing() && p != nullptr)
        p->geometryUpdated = AsGeometryHandler(
            System::Delegate::Combine(zentu::gen::Upcast<System::Delegate>(p->geometryUpdated), GeometryHandler(self)));
}

void Game_ScrollView_Start(ScrollView* self, const ZentuMethod*)
{
    if (!Playing())
        return;
    // The bars receive their first sizes and values before the change handlers are attached.
    self->RefreshBars(true);
    if (Alive(self->horizontalBar))
    {
        Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Handler(
            self->horizontalBar->onChange,
            HandlerOver(self, zentu::gen::kToken_Game_ScrollView_OnHorizontalBarChanged));
        const bool shown = self->barVisibility == kBarsAlways || self->overflowsHorizontally();
        // The starting alpha is set outright; LateUpdate fades from here on, unless the bars are
        // always shown.
        self->horizontalBar->set_alpha(shown ? 1.0f : 0.0f);
    }
    if (Alive(self->verticalBar))
    {
        Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Handler(
            self->verticalBar->onChange, HandlerOver(self, zentu::gen::kToken_Game_ScrollView_OnVerticalBarChanged));
        const bool shown = self->barVisibility == kBarsAlways || self->overflowsVertically();
        self->verticalBar->set_alpha(shown ? 1.0f : 0.0f);
    }
}

void Game_ScrollView_OnDestroy(ScrollView* self, const ZentuMethod*)
{
    // The field is read directly, since PanelOf could search an object that is being destroyed.
    // Removing the handler keeps a panel that outlives this view from calling it.
    Panel* p = self->panelField;
    if (!Playing() || !Alive(p))
        return;
    p->geometryUpdated = AsGeometryHandler(
        System::Delegate::Remove(zentu::gen::Upcast<System::Delegate>(p->geometryUpdated), GeometryHandler(self)));
}
