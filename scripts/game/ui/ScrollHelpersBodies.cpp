// Game.DragScrollView, Game.DragCamera, Game.DraggableCamera, Game.CenterScrollViewOnChild and
// Game.CenterScrollViewOnClick: the forwarders of item touches to a scroll view or a camera, the camera
// dragged inside the bounds of a widget tree, and the centring of a scroll view on a child.
#include "scripts/game/ui/EventSupport.h"
#include "scripts/game/ui/ScrollSupport.h"
#include "scripts/game/ui/UITweenSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;

namespace scroll_helpers_bodies
{
// Any effect other than 2 is held inside the bounds at once during a drag. While gliding, only 0
// is held at once and the others spring back. Only 2 also springs back when the press ends.
constexpr int32_t kScrollHelpersMotionNone = 0, kScrollHelpersMotionMomentumAndSpring = 2;
using Draggable = Game::DraggableCamera;
using Centerer = Game::CenterScrollViewOnChild;

ScrollView* ViewAbove(Transform* t) { return ComponentInParent<ScrollView>(t); }
float LengthV2(V2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
// Stops the spring that KeepInBounds starts on the same object.
void DisableSpring(void* component) { DisableOn(GameObjectOf(component), zentu::gen::kType_Game_SpringPosition); }
} // namespace scroll_helpers_bodies

using namespace scroll_helpers_bodies;

// DragScrollView.
void Game_DragScrollView_ctor(Game::DragScrollView* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_DragScrollView_OnEnable(Game::DragScrollView* self, const ZentuMethod*)
{
    self->ownTransform = TransformOf(self);
    // A view held in the legacy field moves over once, and only when scrollView is empty; clearing
    // the old field keeps it from being taken again.
    if (!Alive(self->scrollView) && Alive(self->legacyScrollView))
    {
        self->scrollView = self->legacyScrollView;
        self->legacyScrollView = nullptr;
    }
    // An assigned view that is already bound is left alone; one that was found by searching is
    // looked for again, since the object may have a new parent.
    if (self->autoFound || !Alive(self->boundScrollView))
        self->FindScrollView();
}
void Game_DragScrollView_Start(Game::DragScrollView* self, const ZentuMethod*) { self->FindScrollView(); }
// Settles which view gets the touches and whether it may be replaced later. An empty field takes
// the nearest view above, and an assigned one equal to it also counts as found. A different
// assigned view is kept, and autoFound is left as it was. boundScrollView records the result, so
// that OnPress can tell when other code changes the field.
void Game_DragScrollView_FindScrollView(Game::DragScrollView* self, const ZentuMethod*)
{
    ScrollView* sv = ViewAbove(self->ownTransform);
    if (!Alive(self->scrollView))
    {
        self->scrollView = sv;
        self->autoFound = true;
    }
    else if (Same(self->scrollView, sv))
        self->autoFound = true;
    self->boundScrollView = self->scrollView;
}
void Game_DragScrollView_OnPress_Boolean(Game::DragScrollView* self, bool isPressed, const ZentuMethod*)
{
    // Other code has assigned another view since the last binding. It is taken as a deliberate
    // choice: clearing autoFound keeps the release below from replacing it.
    if (self->autoFound && !Same(self->boundScrollView, self->scrollView))
    {
        self->boundScrollView = self->scrollView;
        self->autoFound = false;
    }
    if (!Alive(self->scrollView) || !ActiveBehaviour(self))
        return;
    self->scrollView->Press(isPressed);
    // Items moved to another list scroll the list that holds them now.
    if (!isPressed && self->autoFound)
    {
        // Searched after the release has gone to the old view, so the view that got the press also
        // gets its end.
        self->scrollView = ViewAbove(self->ownTransform);
        self->boundScrollView = self->scrollView;
    }
}
void Game_DragScrollView_OnDrag_VornaEngine_Vector2(Game::DragScrollView* self, VornaEngine::Vector2,
                                                    const ZentuMethod*)
{
    // The touch's delta is not passed on; the view's Drag takes no argument.
    if (Alive(self->scrollView) && ActiveBehaviour(self))
        self->scrollView->Drag();
}
void Game_DragScrollView_OnScroll_Single(Game::DragScrollView* self, float delta, const ZentuMethod*)
{
    if (Alive(self->scrollView) && ActiveBehaviour(self))
        self->scrollView->Scroll(delta);
}

// DragCamera.
void Game_DragCamera_ctor(Game::DragCamera* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void Game_DragCamera_Awake(Game::DragCamera* self, const ZentuMethod*)
{
    // An assigned camera is kept; only an empty field searches the parents.
    if (!Alive(self->draggable))
        self->draggable = ComponentInParent<Draggable>(TransformOf(self));
}
void Game_DragCamera_OnPress_Boolean(Game::DragCamera* self, bool isPressed, const ZentuMethod*)
{
    if (ActiveBehaviour(self) && Alive(self->draggable))
        self->draggable->Press(isPressed);
}
void Game_DragCamera_OnDrag_VornaEngine_Vector2(Game::DragCamera* self, VornaEngine::Vector2 delta, const ZentuMethod*)
{
    if (ActiveBehaviour(self) && Alive(self->draggable))
        self->draggable->Drag(delta);
}
void Game_DragCamera_OnScroll_Single(Game::DragCamera* self, float delta, const ZentuMethod*)
{
    if (ActiveBehaviour(self) && Alive(self->draggable))
        self->draggable->Scroll(delta);
}

// DraggableCamera.
void Game_DraggableCamera_ctor(Draggable* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->dragScale = V2{1, 1};
    // With this effect the camera may be dragged past the bounds, and Press springs it back on
    // release.
    self->motionEffect = kScrollHelpersMotionMomentumAndSpring;
    self->ignoreFirstDrag = true;
    self->momentumStrength = 35.0f;
}
VornaEngine::Vector2 Game_DraggableCamera_get_dragMomentum(Draggable* self, const ZentuMethod*)
{
    return self->momentum;
}
void Game_DraggableCamera_set_dragMomentum_VornaEngine_Vector2(Draggable* self, VornaEngine::Vector2 value,
                                                               const ZentuMethod*)
{
    self->momentum = value;
}
void Game_DraggableCamera_Awake(Draggable* self, const ZentuMethod*)
{
    self->cam = Component<Camera>(GameObjectOf(self));
    self->ownTransform = TransformOf(self);
    if (!Alive(self->boundsRoot))
    {
        Call_VornaEngine_Debug_LogError_Object_VornaEngine_Object(
            Obj(Join(Game::MivuTools::HierarchyPath(GameObjectOf(self)), UI_TEXT(DraggableCamera_NoRoot))), self);
        // Disabled for want of bounds, so Update does not run with nothing to measure.
        SetEnabled(self, false);
    }
}
void Game_DraggableCamera_Start(Draggable* self, const ZentuMethod*)
{
    self->root = ComponentInParent<Root>(TransformOf(self));
}
void Game_DraggableCamera_Press_Boolean(Draggable* self, bool isPressed, const ZentuMethod*)
{
    // Cleared even when there is no boundsRoot, so the first Drag of each press is the one
    // ignoreFirstDrag drops.
    if (isPressed)
        self->dragBegun = false;
    if (!Alive(self->boundsRoot))
        return;
    self->pressed = isPressed;
    if (isPressed)
    {
        // Measured once per press: the drags that follow are checked against these bounds, not
        // against fresh ones. The momentum and the spring left from the last movement are stopped
        // too, so that only the finger moves the camera.
        self->bounds = Game::LayoutMath::WidgetBoundsWorld(self->boundsRoot);
        self->momentum = V2{0, 0};
        self->wheelMomentum = 0.0f;
        DisableSpring(self);
    }
    else if (self->motionEffect == kScrollHelpersMotionMomentumAndSpring)
        self->KeepInBounds(false);
}
void Game_DraggableCamera_Drag_VornaEngine_Vector2(Draggable* self, VornaEngine::Vector2 delta, const ZentuMethod*)
{
    // The first delta of a press only marks the drag as begun; it moves nothing and adds no
    // momentum.
    if (self->ignoreFirstDrag && !self->dragBegun)
    {
        self->dragBegun = true;
        return;
    }
    if (auto* touch = Statics_Game_UICamera()->currentTouch)
        touch->clickMode = kClickWithinThreshold;
    if (Alive(self->root))
    {
        // Turns screen pixels into the root's virtual units, so the contents keep up with the
        // finger on any screen size. Without a root the delta is used as it is.
        const float s = self->root->pixelScale();
        delta = V2{delta.x * s, delta.y * s};
    }
    // Negated because the camera moves against the finger, which makes the contents seem to move
    // with it: at scale 1, a drag of 10 to the right moves the camera by -10.
    const V2 offset{delta.x * -self->dragScale.x, delta.y * -self->dragScale.y};
    Transform* t = self->ownTransform;
    SetLocalPosition(t, Add(LocalPosition(t), V3{offset.x, offset.y, 0}));
    const float gain = self->momentumStrength * 0.01f;
    const V2 m = self->momentum;
    const V2 towards{m.x + offset.x * gain, m.y + offset.y * gain};
    // Goes 67% of the way to the new momentum, which smooths uneven deltas. From rest, with
    // strength 35 (gain 0.35), an offset of -10 aims at -3.5 and gives about -2.35.
    self->momentum = V2{m.x + (towards.x - m.x) * 0.67f, m.y + (towards.y - m.y) * 0.67f};
    // The other effects correct the position within the same drag. If a correction was needed the
    // momentum is dropped, or it would push against the edge again after the release.
    if (self->motionEffect != kScrollHelpersMotionMomentumAndSpring && self->KeepInBounds(true))
    {
        self->momentum = V2{0, 0};
        self->wheelMomentum = 0.0f;
    }
}
void Game_DraggableCamera_Scroll_Single(Draggable* self, float delta, const ZentuMethod*)
{
    if (!ActiveBehaviour(self))
        return;
    // Turning the wheel the other way starts from zero, so the camera does not first have to use
    // up the old momentum.
    if (SignOf(self->wheelMomentum) != SignOf(delta))
        self->wheelMomentum = 0.0f;
    // Only gathered here; Update turns it into movement and lets it fade.
    self->wheelMomentum += delta * self->wheelFactor;
}
VornaEngine::Vector3 Game_DraggableCamera_ConstrainOffset(Draggable* self, const ZentuMethod*)
{
    // An empty tree has no extent to keep in view, so no correction is asked for.
    if (!Alive(self->boundsRoot) || self->boundsRoot->childCount() == 0)
        return Zero3();
    Camera* cam = zentu::gen::NotNull(self->cam);
    const VornaEngine::Rect r = cam->rect();
    const float sw = float(ScreenWidth()), sh = float(ScreenHeight());
    // The camera's rect is in fractions of the screen, so it is scaled to pixels before going to
    // world space: a rect starting at 0.5 on a screen 1280 wide begins at pixel 640.
    const V3 lo = cam->ScreenToWorldPoint(V3{r.m_XMin * sw, r.m_YMin * sh, 0});
    const V3 hi = cam->ScreenToWorldPoint(V3{(r.m_XMin + r.m_Width) * sw, (r.m_YMin + r.m_Height) * sh, 0});
    const V3 bmin = BoundsMin(self->bounds), bmax = BoundsMax(self->bounds);
    const V2 o =
        Game::LayoutMath::ContainOffset(V2{bmin.x, bmin.y}, V2{bmax.x, bmax.y}, V2{lo.x, lo.y}, V2{hi.x, hi.y});
    return V3{o.x, o.y, 0};
}
// Returns true when the camera was out of bounds and a correction was made or started. Drag and
// Update rely on this to decide whether to drop the momentum or stop the spring.
bool Game_DraggableCamera_KeepInBounds_Boolean(Draggable* self, bool immediate, const ZentuMethod*)
{
    if (!Alive(self->ownTransform) || !Alive(self->boundsRoot))
        return false;
    const V3 offset = self->ConstrainOffset();
    if (Magnitude(offset) <= 0.0f)
        return false;
    Transform* t = self->ownTransform;
    if (immediate)
        SetWorldPosition(t, Sub(WorldPosition(t), offset));
    else
    {
        Game::SpringPosition* sp =
            Game::SpringPosition::Begin(GameObjectOf(self), Sub(WorldPosition(t), offset), 13.0f);
        // The target is a world position, because ConstrainOffset works in world space, and the
        // spring must read it so. Unscaled time matches the clock of Update, so the spring still
        // runs while game time is stopped.
        sp->useWorldSpace = true;
        sp->useUnscaledTime = true;
    }
    return true;
}
void Game_DraggableCamera_Update(Draggable* self, const ZentuMethod*)
{
    const float dt = Game::UnscaledClock::deltaTime();
    V3 m{self->momentum.x, self->momentum.y, 0};
    if (self->pressed)
    {
        DisableSpring(self);
        self->wheelMomentum = 0.0f;
        // While pressed, Drag does the moving, so the step returned here is not used. The momentum
        // still fades, so a finger held still before letting go leaves little or no glide.
        Game::LayoutMath::DampVelocity(&m, 9.0f, dt);
        self->momentum = V2{m.x, m.y};
        return;
    }
    const float w = self->wheelMomentum * 20.0f;
    // Wheel momentum joins the drag momentum as extra speed: 0.1 left on the wheel adds 2 per axis
    // at a dragScale of 1.
    m = V3{m.x + self->dragScale.x * w, m.y + self->dragScale.y * w, 0};
    self->wheelMomentum =
        Call_Game_LayoutMath_SpringStep_Single_Single_Single_Single(self->wheelMomentum, 0.0f, 20.0f, dt);
    if (LengthV2(V2{m.x, m.y}) > 0.01f)
    {
        // DampVelocity returns the step for this frame and lowers m in place, so m has to be
        // stored back or the glide would never slow down.
        const V3 step = Game::LayoutMath::DampVelocity(&m, 9.0f, dt);
        self->momentum = V2{m.x, m.y};
        Transform* t = self->ownTransform;
        SetLocalPosition(t, Add(LocalPosition(t), V3{step.x, step.y, 0}));
        // Measured again because the contents may have changed since the press, and KeepInBounds
        // reads this field.
        self->bounds = Game::LayoutMath::WidgetBoundsWorld(self->boundsRoot);
        if (!self->KeepInBounds(self->motionEffect == kScrollHelpersMotionNone))
            DisableSpring(self);
        return;
    }
    // Too slow to show: the rest of the wheel momentum is dropped and the camera stays where it
    // is.
    self->wheelMomentum = 0.0f;
    Game::LayoutMath::DampVelocity(&m, 9.0f, dt);
    self->momentum = V2{m.x, m.y};
}

// CenterScrollViewOnChild.
void Game_CenterScrollViewOnChild_ctor(Centerer* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->pullStrength = 8.0f;
}
VornaEngine::GameObject* Game_CenterScrollViewOnChild_get_centeredObject(Centerer* self, const ZentuMethod*)
{
    return self->centeredObjectField;
}
void Game_CenterScrollViewOnChild_Start(Centerer* self, const ZentuMethod*) { self->Recenter(); }
void Game_CenterScrollViewOnChild_OnValidate(Centerer* self, const ZentuMethod*)
{
    // Recenter compares the drag with both this value and its negative, so it must not be below
    // zero. Zero turns paging off.
    self->pageThreshold = std::fabs(self->pageThreshold);
}
void Game_CenterScrollViewOnChild_OnDragFinished(Centerer* self, const ZentuMethod*)
{
    // The view and its bars call this through delegates, which still reach a disabled component;
    // hence the check.
    if (Enabled(self))
        self->Recenter();
}
namespace scroll_helpers_bodies
{
V3 PanelCentre(Panel* p)
{
    // Corners 0 and 2 lie opposite each other, so their midpoint is the centre of the quad.
    ManagedArray* q = CallVirtual_Game_RectBase_get_worldQuad(p);
    const V3 a = At<V3>(q, 0), c = At<V3>(q, 2);
    return V3{(a.x + c.x) * 0.5f, (a.y + c.y) * 0.5f, (a.z + c.z) * 0.5f};
}
} // namespace scroll_helpers_bodies
void Game_CenterScrollViewOnChild_Recenter(Centerer* self, const ZentuMethod*)
{
    if (!Alive(self->scrollView))
    {
        self->scrollView = ViewAbove(TransformOf(self));
        if (!Alive(self->scrollView))
        {
            ManagedString* text =
                Join(Join(Game::MivuTools::ShortTypeName(Obj(self)), UI_TEXT(CenterScrollViewOnChild_NoViewBefore)),
                     Join(tween::NewText("ScrollView"), UI_TEXT(CenterScrollViewOnChild_NoViewAfter)));
            Call_VornaEngine_Debug_LogWarning_Object_VornaEngine_Object(Obj(text), self);
            // Without a view there is nothing to centre; disabling also makes OnDragFinished
            // ignore later calls.
            SetEnabled(self, false);
            return;
        }
        const intptr_t handler = MethodOf(zentu::gen::kToken_Game_CenterScrollViewOnChild_OnDragFinished);
        ScrollView* sv = self->scrollView;
        // Runs only when the view was found by the search just above. The assignments replace any
        // onDragEnded handler already set on the view and its bars.
        sv->onDragEnded = New_Game_ScrollView_DragNotification_Object_IntPtr(Obj(self), handler);
        if (Alive(sv->horizontalBar))
            sv->horizontalBar->onDragEnded = New_Game_ProgressBar_DragNotification_Object_IntPtr(Obj(self), handler);
        if (Alive(sv->verticalBar))
            sv->verticalBar->onDragEnded = New_Game_ProgressBar_DragNotification_Object_IntPtr(Obj(self), handler);
    }
    ScrollView* sv = self->scrollView;
    Panel* p = sv->panel();
    if (!Alive(p))
        return;
    const V3 centre = PanelCentre(p);
    // Looks ahead along the glide: contents moving left at -100 with a gain of 35 shift the point
    // by 350 to the right, so a fling picks a child further on. The momentum must be read before
    // it is cleared below, where it is dropped so that only the spring moves the panel.
    const V3 picking = Sub(centre, Scale(sv->liveMomentum(), sv->momentumGain * 0.1f));
    sv->set_liveMomentum(Zero3());
    Transform* own = TransformOf(self);
    const int32_t n = own->childCount();
    // Stays null when there are no children, and CenterOn then clears the centred object.
    Transform* closest = nullptr;
    int32_t index = 0;
    float best = std::numeric_limits<float>::max();
    for (int32_t i = 0; i < n; ++i)
    {
        Transform* child = own->GetChild(i);
        const float d = SqrDistance(WorldPosition(child), picking);
        // Squared distances are enough to compare, and the strict test keeps the earlier child on
        // a tie.
        if (d < best)
        {
            best = d;
            closest = child;
            index = i;
        }
    }
    auto* touch = Statics_Game_UICamera()->currentTouch;
    // Paging applies only when the nearest child is the one already centred, that is, when the
    // drag was too short to reach a neighbour by distance. Outside a touch, as may be the case in
    // the call from Start, there is no drag to judge by.
    if (self->pageThreshold > 0.0f && touch != nullptr && Alive(self->centeredObjectField) && Alive(closest) &&
        Same(self->centeredObjectField->transform(), closest))
    {
        // Only the horizontal drag distance pages, whatever the view's direction.
        const float d = touch->totalDelta.x;
        // With a threshold of 50, a drag of 80 to the right from child 2 goes to child 1, and one
        // of -80 goes to child 3 if there is one. At either end the present child stays.
        if (d > self->pageThreshold && index > 0)
            closest = own->GetChild(index - 1);
        else if (d < -self->pageThreshold && index < n - 1)
            closest = own->GetChild(index + 1);
    }
    // The true centre is passed, not the shifted point, which served only to choose the child.
    Call_Game_CenterScrollViewOnChild_CenterOn_VornaEngine_Transform_VornaEngine_Vector3(self, closest, centre);
}
void Game_CenterScrollViewOnChild_CenterOn_VornaEngine_Transform_VornaEngine_Vector3(Centerer* self, Transform* target,
                                                                                     VornaEngine::Vector3 centre,
                                                                                     const ZentuMethod*)
{
    ScrollView* sv = self->scrollView;
    Panel* p = Alive(sv) ? sv->panel() : nullptr;
    if (!Alive(target) || !Alive(p))
    {
        self->centeredObjectField = nullptr;
        return;
    }
    self->centeredObjectField = zentu::gen::Upcast<VornaEngine::Component>(target)->gameObject();
    Transform* pt = TransformOf(p);
    // Both points are taken into the panel's own space, so the difference can be applied to its
    // local position. With the child at x 300, the centre at 100 and the panel at -100, the offset
    // is 200 and the panel springs to -300.
    V3 offset = Sub(InverseTransformPoint(pt, WorldPosition(target)), InverseTransformPoint(pt, centre));
    // An axis the view does not scroll on keeps its place, even if the child is off centre there.
    if (!sv->horizontalAllowed())
        offset.x = 0.0f;
    if (!sv->verticalAllowed())
        offset.y = 0.0f;
    offset.z = 0.0f;
    Game::SpringPanel* spring =
        Game::SpringPanel::Begin(GameObjectOf(p), Sub(LocalPosition(pt), offset), self->pullStrength);
    // Assigned at every centring, so the spring reports to the present onCentered and not to one
    // from an earlier call.
    spring->onFinished = self->onCentered;
}
void Game_CenterScrollViewOnChild_CenterOn_VornaEngine_Transform(Centerer* self, Transform* target, const ZentuMethod*)
{
    ScrollView* sv = self->scrollView;
    Panel* p = Alive(sv) ? sv->panel() : nullptr;
    // Without a live panel nothing happens and the centred object is kept, unlike in the longer
    // form, which clears it.
    if (Alive(p))
        Call_Game_CenterScrollViewOnChild_CenterOn_VornaEngine_Transform_VornaEngine_Vector3(self, target,
                                                                                             PanelCentre(p));
}

// CenterScrollViewOnClick.
void Game_CenterScrollViewOnClick_ctor(Game::CenterScrollViewOnClick* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_CenterScrollViewOnClick_Start(Game::CenterScrollViewOnClick* self, const ZentuMethod*)
{
    Transform* t = TransformOf(self);
    self->centerer = ComponentInParent<Centerer>(t);
    self->panel = ComponentInParent<Panel>(t);
}
void Game_CenterScrollViewOnClick_OnClick(Game::CenterScrollViewOnClick* self, const ZentuMethod*)
{
    if (Alive(self->centerer))
    {
        // A centerer above the object takes the click even when it is disabled: nothing moves
        // then, and the panel below is not tried.
        if (Enabled(self->centerer))
            Call_Game_CenterScrollViewOnChild_CenterOn_VornaEngine_Transform(self->centerer, TransformOf(self));
        return;
    }
    Panel* p = self->panel;
    // Only a panel that clips is moved; one with no clipping stays where it is.
    if (Alive(p) && p->clipMode() != kClipNone)
        Game::SpringPanel::Begin(GameObjectOf(p),
                                 InverseTransformPoint(TransformOf(p), WorldPosition(TransformOf(self))), 6.0f);
}
