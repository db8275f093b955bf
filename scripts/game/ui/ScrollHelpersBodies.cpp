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
constexpr int32_t kScrollHelpersMotionNone = 0, kScrollHelpersMotionMomentumAndSpring = 2;
using Draggable = Game_DraggableCamera_t;
using Centerer = Game_CenterScrollViewOnChild_t;

ScrollView* ViewAbove(Transform* t) { return ComponentInParent<ScrollView>(t); }
float LengthV2(V2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
void DisableSpring(void* component) { DisableOn(GameObjectOf(component), zentu::gen::kType_Game_SpringPosition); }
} // namespace scroll_helpers_bodies

using namespace scroll_helpers_bodies;

// DragScrollView.
void Game_DragScrollView_ctor(Game_DragScrollView_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_DragScrollView_OnEnable(Game_DragScrollView_t* self, const ZentuMethod*)
{
    self->ownTransform = TransformOf(self);
    if (!Alive(self->scrollView) && Alive(self->legacyScrollView))
    {
        self->scrollView = self->legacyScrollView;
        self->legacyScrollView = nullptr;
    }
    if (self->autoFound || !Alive(self->boundScrollView))
        Call_Game_DragScrollView_FindScrollView(self);
}
void Game_DragScrollView_Start(Game_DragScrollView_t* self, const ZentuMethod*)
{
    Call_Game_DragScrollView_FindScrollView(self);
}
void Game_DragScrollView_FindScrollView(Game_DragScrollView_t* self, const ZentuMethod*)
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
void Game_DragScrollView_OnPress_Boolean(Game_DragScrollView_t* self, bool isPressed, const ZentuMethod*)
{
    if (self->autoFound && !Same(self->boundScrollView, self->scrollView))
    {
        self->boundScrollView = self->scrollView;
        self->autoFound = false;
    }
    if (!Alive(self->scrollView) || !ActiveBehaviour(self))
        return;
    Call_Game_ScrollView_Press_Boolean(self->scrollView, isPressed);
    // Items moved to another list scroll the list that holds them now.
    if (!isPressed && self->autoFound)
    {
        self->scrollView = ViewAbove(self->ownTransform);
        self->boundScrollView = self->scrollView;
    }
}
void Game_DragScrollView_OnDrag_VornaEngine_Vector2(Game_DragScrollView_t* self, VornaEngine_Vector2_t,
                                                    const ZentuMethod*)
{
    if (Alive(self->scrollView) && ActiveBehaviour(self))
        Call_Game_ScrollView_Drag(self->scrollView);
}
void Game_DragScrollView_OnScroll_Single(Game_DragScrollView_t* self, float delta, const ZentuMethod*)
{
    if (Alive(self->scrollView) && ActiveBehaviour(self))
        Call_Game_ScrollView_Scroll_Single(self->scrollView, delta);
}

// DragCamera.
void Game_DragCamera_ctor(Game_DragCamera_t* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void Game_DragCamera_Awake(Game_DragCamera_t* self, const ZentuMethod*)
{
    if (!Alive(self->draggable))
        self->draggable = ComponentInParent<Draggable>(TransformOf(self));
}
void Game_DragCamera_OnPress_Boolean(Game_DragCamera_t* self, bool isPressed, const ZentuMethod*)
{
    if (ActiveBehaviour(self) && Alive(self->draggable))
        Call_Game_DraggableCamera_Press_Boolean(self->draggable, isPressed);
}
void Game_DragCamera_OnDrag_VornaEngine_Vector2(Game_DragCamera_t* self, VornaEngine_Vector2_t delta,
                                                const ZentuMethod*)
{
    if (ActiveBehaviour(self) && Alive(self->draggable))
        Call_Game_DraggableCamera_Drag_VornaEngine_Vector2(self->draggable, delta);
}
void Game_DragCamera_OnScroll_Single(Game_DragCamera_t* self, float delta, const ZentuMethod*)
{
    if (ActiveBehaviour(self) && Alive(self->draggable))
        Call_Game_DraggableCamera_Scroll_Single(self->draggable, delta);
}

// DraggableCamera.
void Game_DraggableCamera_ctor(Draggable* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->dragScale = V2{1, 1};
    self->motionEffect = kScrollHelpersMotionMomentumAndSpring;
    self->ignoreFirstDrag = true;
    self->momentumStrength = 35.0f;
}
VornaEngine_Vector2_t Game_DraggableCamera_get_dragMomentum(Draggable* self, const ZentuMethod*)
{
    return self->momentum;
}
void Game_DraggableCamera_set_dragMomentum_VornaEngine_Vector2(Draggable* self, VornaEngine_Vector2_t value,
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
            Obj(Join(Call_Game_MivuTools_HierarchyPath_VornaEngine_GameObject(GameObjectOf(self)),
                     UI_TEXT(DraggableCamera_NoRoot))),
            reinterpret_cast<VornaEngine_Object_t*>(self));
        SetEnabled(self, false);
    }
}
void Game_DraggableCamera_Start(Draggable* self, const ZentuMethod*)
{
    self->root = ComponentInParent<Root>(TransformOf(self));
}
void Game_DraggableCamera_Press_Boolean(Draggable* self, bool isPressed, const ZentuMethod*)
{
    if (isPressed)
        self->dragBegun = false;
    if (!Alive(self->boundsRoot))
        return;
    self->pressed = isPressed;
    if (isPressed)
    {
        self->bounds = Call_Game_LayoutMath_WidgetBoundsWorld_VornaEngine_Transform(self->boundsRoot);
        self->momentum = V2{0, 0};
        self->wheelMomentum = 0.0f;
        DisableSpring(self);
    }
    else if (self->motionEffect == kScrollHelpersMotionMomentumAndSpring)
        Call_Game_DraggableCamera_KeepInBounds_Boolean(self, false);
}
void Game_DraggableCamera_Drag_VornaEngine_Vector2(Draggable* self, VornaEngine_Vector2_t delta, const ZentuMethod*)
{
    if (self->ignoreFirstDrag && !self->dragBegun)
    {
        self->dragBegun = true;
        return;
    }
    if (auto* touch = Statics_Game_UICamera()->currentTouch)
        touch->clickMode = kClickWithinThreshold;
    if (Alive(self->root))
    {
        const float s = Call_Game_Root_get_pixelScale(self->root);
        delta = V2{delta.x * s, delta.y * s};
    }
    const V2 offset{delta.x * -self->dragScale.x, delta.y * -self->dragScale.y};
    Transform* t = self->ownTransform;
    SetLocalPosition(t, Add(LocalPosition(t), V3{offset.x, offset.y, 0}));
    const float gain = self->momentumStrength * 0.01f;
    const V2 m = self->momentum;
    const V2 towards{m.x + offset.x * gain, m.y + offset.y * gain};
    self->momentum = V2{m.x + (towards.x - m.x) * 0.67f, m.y + (towards.y - m.y) * 0.67f};
    if (self->motionEffect != kScrollHelpersMotionMomentumAndSpring &&
        Call_Game_DraggableCamera_KeepInBounds_Boolean(self, true))
    {
        self->momentum = V2{0, 0};
        self->wheelMomentum = 0.0f;
    }
}
void Game_DraggableCamera_Scroll_Single(Draggable* self, float delta, const ZentuMethod*)
{
    if (!ActiveBehaviour(self))
        return;
    if (SignOf(self->wheelMomentum) != SignOf(delta))
        self->wheelMomentum = 0.0f;
    self->wheelMomentum += delta * self->wheelFactor;
}
VornaEngine_Vector3_t Game_DraggableCamera_ConstrainOffset(Draggable* self, const ZentuMethod*)
{
    if (!Alive(self->boundsRoot) || Call_VornaEngine_Transform_get_childCount(self->boundsRoot) == 0)
        return Zero3();
    Camera* cam = zentu::gen::NotNull(self->cam);
    const VornaEngine_Rect_t r = Call_VornaEngine_Camera_get_rect(cam);
    const float sw = float(ScreenWidth()), sh = float(ScreenHeight());
    const V3 lo =
        Call_VornaEngine_Camera_ScreenToWorldPoint_VornaEngine_Vector3(cam, V3{r.m_XMin * sw, r.m_YMin * sh, 0});
    const V3 hi = Call_VornaEngine_Camera_ScreenToWorldPoint_VornaEngine_Vector3(
        cam, V3{(r.m_XMin + r.m_Width) * sw, (r.m_YMin + r.m_Height) * sh, 0});
    const V3 bmin = BoundsMin(self->bounds), bmax = BoundsMax(self->bounds);
    const V2 o =
        Call_Game_LayoutMath_ContainOffset_VornaEngine_Vector2_VornaEngine_Vector2_VornaEngine_Vector2_VornaEngine_Vector2(
            V2{bmin.x, bmin.y}, V2{bmax.x, bmax.y}, V2{lo.x, lo.y}, V2{hi.x, hi.y});
    return V3{o.x, o.y, 0};
}
bool Game_DraggableCamera_KeepInBounds_Boolean(Draggable* self, bool immediate, const ZentuMethod*)
{
    if (!Alive(self->ownTransform) || !Alive(self->boundsRoot))
        return false;
    const V3 offset = Call_Game_DraggableCamera_ConstrainOffset(self);
    if (Magnitude(offset) <= 0.0f)
        return false;
    Transform* t = self->ownTransform;
    if (immediate)
        SetWorldPosition(t, Sub(WorldPosition(t), offset));
    else
    {
        Game_SpringPosition_t* sp = Call_Game_SpringPosition_Begin_VornaEngine_GameObject_VornaEngine_Vector3_Single(
            GameObjectOf(self), Sub(WorldPosition(t), offset), 13.0f);
        sp->useWorldSpace = true;
        sp->useUnscaledTime = true;
    }
    return true;
}
void Game_DraggableCamera_Update(Draggable* self, const ZentuMethod*)
{
    const float dt = Call_Game_UnscaledClock_get_deltaTime();
    V3 m{self->momentum.x, self->momentum.y, 0};
    if (self->pressed)
    {
        DisableSpring(self);
        self->wheelMomentum = 0.0f;
        Call_Game_LayoutMath_DampVelocity_VornaEngine_Vector3Ref_Single_Single(&m, 9.0f, dt);
        self->momentum = V2{m.x, m.y};
        return;
    }
    const float w = self->wheelMomentum * 20.0f;
    m = V3{m.x + self->dragScale.x * w, m.y + self->dragScale.y * w, 0};
    self->wheelMomentum =
        Call_Game_LayoutMath_SpringStep_Single_Single_Single_Single(self->wheelMomentum, 0.0f, 20.0f, dt);
    if (LengthV2(V2{m.x, m.y}) > 0.01f)
    {
        const V3 step = Call_Game_LayoutMath_DampVelocity_VornaEngine_Vector3Ref_Single_Single(&m, 9.0f, dt);
        self->momentum = V2{m.x, m.y};
        Transform* t = self->ownTransform;
        SetLocalPosition(t, Add(LocalPosition(t), V3{step.x, step.y, 0}));
        self->bounds = Call_Game_LayoutMath_WidgetBoundsWorld_VornaEngine_Transform(self->boundsRoot);
        if (!Call_Game_DraggableCamera_KeepInBounds_Boolean(self, self->motionEffect == kScrollHelpersMotionNone))
            DisableSpring(self);
        return;
    }
    self->wheelMomentum = 0.0f;
    Call_Game_LayoutMath_DampVelocity_VornaEngine_Vector3Ref_Single_Single(&m, 9.0f, dt);
    self->momentum = V2{m.x, m.y};
}

// CenterScrollViewOnChild.
void Game_CenterScrollViewOnChild_ctor(Centerer* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->pullStrength = 8.0f;
}
VornaEngine_GameObject_t* Game_CenterScrollViewOnChild_get_centeredObject(Centerer* self, const ZentuMethod*)
{
    return self->centeredObjectField;
}
void Game_CenterScrollViewOnChild_Start(Centerer* self, const ZentuMethod*)
{
    Call_Game_CenterScrollViewOnChild_Recenter(self);
}
void Game_CenterScrollViewOnChild_OnValidate(Centerer* self, const ZentuMethod*)
{
    self->pageThreshold = std::fabs(self->pageThreshold);
}
void Game_CenterScrollViewOnChild_OnDragFinished(Centerer* self, const ZentuMethod*)
{
    if (Enabled(self))
        Call_Game_CenterScrollViewOnChild_Recenter(self);
}
namespace scroll_helpers_bodies
{
V3 PanelCentre(Panel* p)
{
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
                Join(Join(Call_Game_MivuTools_ShortTypeName_Object(Obj(self)),
                          UI_TEXT(CenterScrollViewOnChild_NoViewBefore)),
                     Join(tween::NewText("ScrollView"), UI_TEXT(CenterScrollViewOnChild_NoViewAfter)));
            Call_VornaEngine_Debug_LogWarning_Object_VornaEngine_Object(Obj(text),
                                                                        reinterpret_cast<VornaEngine_Object_t*>(self));
            SetEnabled(self, false);
            return;
        }
        const intptr_t handler = MethodOf(zentu::gen::kToken_Game_CenterScrollViewOnChild_OnDragFinished);
        ScrollView* sv = self->scrollView;
        sv->onDragEnded = New_Game_ScrollView_DragNotification_Object_IntPtr(Obj(self), handler);
        if (Alive(sv->horizontalBar))
            sv->horizontalBar->onDragEnded = New_Game_ProgressBar_DragNotification_Object_IntPtr(Obj(self), handler);
        if (Alive(sv->verticalBar))
            sv->verticalBar->onDragEnded = New_Game_ProgressBar_DragNotification_Object_IntPtr(Obj(self), handler);
    }
    ScrollView* sv = self->scrollView;
    Panel* p = Call_Game_ScrollView_get_panel(sv);
    if (!Alive(p))
        return;
    const V3 centre = PanelCentre(p);
    const V3 picking = Sub(centre, Scale(Call_Game_ScrollView_get_liveMomentum(sv), sv->momentumGain * 0.1f));
    Call_Game_ScrollView_set_liveMomentum_VornaEngine_Vector3(sv, Zero3());
    Transform* own = TransformOf(self);
    const int32_t n = Call_VornaEngine_Transform_get_childCount(own);
    Transform* closest = nullptr;
    int32_t index = 0;
    float best = std::numeric_limits<float>::max();
    for (int32_t i = 0; i < n; ++i)
    {
        Transform* child = Call_VornaEngine_Transform_GetChild_Int32(own, i);
        const float d = SqrDistance(WorldPosition(child), picking);
        if (d < best)
        {
            best = d;
            closest = child;
            index = i;
        }
    }
    auto* touch = Statics_Game_UICamera()->currentTouch;
    if (self->pageThreshold > 0.0f && touch != nullptr && Alive(self->centeredObjectField) && Alive(closest) &&
        Same(Call_VornaEngine_GameObject_get_transform(self->centeredObjectField), closest))
    {
        // Only the horizontal drag distance pages, whatever the view's direction.
        const float d = touch->totalDelta.x;
        if (d > self->pageThreshold && index > 0)
            closest = Call_VornaEngine_Transform_GetChild_Int32(own, index - 1);
        else if (d < -self->pageThreshold && index < n - 1)
            closest = Call_VornaEngine_Transform_GetChild_Int32(own, index + 1);
    }
    Call_Game_CenterScrollViewOnChild_CenterOn_VornaEngine_Transform_VornaEngine_Vector3(self, closest, centre);
}
void Game_CenterScrollViewOnChild_CenterOn_VornaEngine_Transform_VornaEngine_Vector3(Centerer* self, Transform* target,
                                                                                     VornaEngine_Vector3_t centre,
                                                                                     const ZentuMethod*)
{
    ScrollView* sv = self->scrollView;
    Panel* p = Alive(sv) ? Call_Game_ScrollView_get_panel(sv) : nullptr;
    if (!Alive(target) || !Alive(p))
    {
        self->centeredObjectField = nullptr;
        return;
    }
    self->centeredObjectField =
        Call_VornaEngine_Component_get_gameObject(reinterpret_cast<VornaEngine_Component_t*>(target));
    Transform* pt = TransformOf(p);
    V3 offset = Sub(InverseTransformPoint(pt, WorldPosition(target)), InverseTransformPoint(pt, centre));
    if (!Call_Game_ScrollView_get_horizontalAllowed(sv))
        offset.x = 0.0f;
    if (!Call_Game_ScrollView_get_verticalAllowed(sv))
        offset.y = 0.0f;
    offset.z = 0.0f;
    Game_SpringPanel_t* spring = Call_Game_SpringPanel_Begin_VornaEngine_GameObject_VornaEngine_Vector3_Single(
        GameObjectOf(p), Sub(LocalPosition(pt), offset), self->pullStrength);
    spring->onFinished = self->onCentered;
}
void Game_CenterScrollViewOnChild_CenterOn_VornaEngine_Transform(Centerer* self, Transform* target, const ZentuMethod*)
{
    ScrollView* sv = self->scrollView;
    Panel* p = Alive(sv) ? Call_Game_ScrollView_get_panel(sv) : nullptr;
    if (Alive(p))
        Call_Game_CenterScrollViewOnChild_CenterOn_VornaEngine_Transform_VornaEngine_Vector3(self, target,
                                                                                             PanelCentre(p));
}

// CenterScrollViewOnClick.
void Game_CenterScrollViewOnClick_ctor(Game_CenterScrollViewOnClick_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_CenterScrollViewOnClick_Start(Game_CenterScrollViewOnClick_t* self, const ZentuMethod*)
{
    Transform* t = TransformOf(self);
    self->centerer = ComponentInParent<Centerer>(t);
    self->panel = ComponentInParent<Panel>(t);
}
void Game_CenterScrollViewOnClick_OnClick(Game_CenterScrollViewOnClick_t* self, const ZentuMethod*)
{
    if (Alive(self->centerer))
    {
        if (Enabled(self->centerer))
            Call_Game_CenterScrollViewOnChild_CenterOn_VornaEngine_Transform(self->centerer, TransformOf(self));
        return;
    }
    Panel* p = self->panel;
    if (Alive(p) && Call_Game_Panel_get_clipMode(p) != kClipNone)
        Call_Game_SpringPanel_Begin_VornaEngine_GameObject_VornaEngine_Vector3_Single(
            GameObjectOf(p), InverseTransformPoint(TransformOf(p), WorldPosition(TransformOf(self))), 6.0f);
}
