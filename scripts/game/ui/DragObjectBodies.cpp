// Game.DragObject and Game.DragResizeWidget: a target dragged on a plane fixed at press time, with momentum,
// the wheel and its panel's limits; a widget resized from its size at drag start by one of its handles.
#include "scripts/game/ui/EventSupport.h"
#include "scripts/game/ui/ScrollSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using DragObject = Game::DragObject;

namespace drag_object_bodies
{
// Pointer movement is projected onto a plane stored when the press or drag begins, and the
// difference between plane points becomes world movement. For dragging, OnPress prepares the
// plane, the limits and the owning touch, OnDrag turns each new point into an offset and feeds the
// momentum, and Update carries the target on after release until that momentum fades. OnScroll
// only changes a wheel value, which Update folds into the same momentum. Resizing has no momentum:
// OnDragStart takes a snapshot and OnDrag works from it until OnDragEnd.
constexpr int32_t kMotionNone = 0, kMotionMomentumAndSpring = 2;
constexpr int32_t kPivotBottomRight = 8;
} // namespace drag_object_bodies

using namespace drag_object_bodies;

void Game_DragObject_ctor(DragObject* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->motionEffect = kMotionMomentumAndSpring;
    self->momentumStrength = 35.0f;
    self->movementAxesField = V3{1, 1, 0};
}
VornaEngine::Vector3 Game_DragObject_get_movementAxes(DragObject* self, const ZentuMethod*)
{
    return self->movementAxesField;
}
void Game_DragObject_set_movementAxes_VornaEngine_Vector3(DragObject* self, VornaEngine::Vector3 value,
                                                          const ZentuMethod*)
{
    self->movementAxesField = value;
}
void Game_DragObject_OnEnable(DragObject* self, const ZentuMethod*)
{
    // A non-zero legacy factor is converted once into per-axis wheel strengths: axes (1, 1, 0)
    // with factor 0.5 give (0.5, 0.5, 0). Zeroing it afterwards keeps the next enable from
    // overwriting wheelAxes again.
    if (self->legacyWheelFactor != 0.0f)
    {
        self->wheelAxes = Scale(self->movementAxesField, self->legacyWheelFactor);
        self->legacyWheelFactor = 0.0f;
    }
    if (!Alive(self->boundsWidget) && Alive(self->dragTarget) && Playing())
        self->boundsWidget = Component<Widget>(self->dragTarget->gameObject());
}
void Game_DragObject_OnDisable(DragObject* self, const ZentuMethod*) { self->dragBegun = false; }

// The search starts at the target's parent, so a panel on the target itself is not where it
// begins. When none is found the limit is switched off for good, which is why callers test
// keepInsidePanel again after this call.
void Game_DragObject_FindPanel(DragObject* self, const ZentuMethod*)
{
    self->panel = Alive(self->dragTarget)
                      ? Call_Game_Panel_FindFor_VornaEngine_Transform_Boolean(ParentOf(self->dragTarget), false)
                      : nullptr;
    if (!Alive(self->panel))
        self->keepInsidePanel = false;
}
void Game_DragObject_UpdateBounds(DragObject* self, const ZentuMethod*)
{
    // The panel is required here, so callers make sure it exists first.
    Transform* pt = TransformOf(zentu::gen::NotNull(self->panel));
    if (Alive(self->boundsWidget))
    {
        const Matrix m = pt->worldToLocalMatrix();
        ManagedArray* corners = CallVirtual_Game_RectBase_get_worldQuad(self->boundsWidget);
        // The box starts as a zero-size box on the first corner and grows over the other three.
        // Starting from an empty default box would pull the panel's origin into the limits.
        Bounds b{MultiplyPoint3x4(m, At<V3>(corners, 0)), Zero3()};
        for (int32_t i = 1; i < 4; ++i)
            Call_VornaEngine_Bounds_Encapsulate_VornaEngine_Vector3(&b, MultiplyPoint3x4(m, At<V3>(corners, i)));
        self->bounds = b;
    }
    else
        self->bounds = Game::LayoutMath::WidgetBoundsRelative(pt, self->dragTarget, false);
}
// Besides clearing both momenta, this resets targetPosition to where the target stands, so that
// the next Move adds to the real position and not to a stale one.
void Game_DragObject_CancelMovement(DragObject* self, const ZentuMethod*)
{
    self->targetPosition = Alive(self->dragTarget) ? WorldPosition(self->dragTarget) : Zero3();
    self->momentum = Zero3();
    self->wheelMomentum = Zero3();
}
void Game_DragObject_CancelSpring(DragObject* self, const ZentuMethod*)
{
    if (Alive(self->dragTarget))
        DisableOn(self->dragTarget->gameObject(), zentu::gen::kType_Game_SpringPosition);
}

void Game_DragObject_OnPress_Boolean(DragObject* self, bool isPressed, const ZentuMethod*)
{
    if (!ActiveBehaviour(self) || !Alive(self->dragTarget))
        return;
    auto* cam = Statics_Game_UICamera();
    if (isPressed)
    {
        // A second press while one is held is ignored, so the first touch keeps the drag and its
        // plane.
        if (self->pressed)
            return;
        self->touchId = cam->currentTouchId;
        self->pressed = true;
        self->dragBegun = false;
        self->CancelMovement();
        if (self->keepInsidePanel && !Alive(self->panel))
            self->FindPanel();
        // Tested again because FindPanel may just have cleared the flag; UpdateBounds would
        // otherwise run without a panel.
        if (self->keepInsidePanel)
            self->UpdateBounds();
        self->CancelSpring();
        // The plane takes the panel's rotation, or the current camera's when there is no panel,
        // and passes through the point that was hit. Later rays are therefore measured at the
        // depth of what was pressed.
        Transform* facing =
            Alive(self->panel) ? TransformOf(self->panel) : TransformOf(zentu::gen::NotNull(cam->currentCamera));
        self->dragPlane = FacingPlane(facing->rotation(), cam->lastHit.m_Point);
        return;
    }
    if (!self->pressed || self->touchId != cam->currentTouchId)
        return;
    self->pressed = false;
    // With momentum and spring the target may leave the limits during the drag, so the pull back
    // is requested here, with the immediate flag false. If it was needed, the remaining momentum
    // is dropped so that it does not work against the correction.
    if (self->keepInsidePanel && self->motionEffect == kMotionMomentumAndSpring &&
        Call_Game_Panel_ConstrainTarget_VornaEngine_Transform_VornaEngine_BoundsRef_Boolean(
            zentu::gen::NotNull(self->panel), self->dragTarget, &self->bounds, false))
        self->CancelMovement();
}

void Game_DragObject_OnDrag_VornaEngine_Vector2(DragObject* self, VornaEngine::Vector2, const ZentuMethod*)
{
    auto* cam = Statics_Game_UICamera();
    if (!self->pressed || self->touchId != cam->currentTouchId || !ActiveBehaviour(self) || !Alive(self->dragTarget))
        return;
    Game_UICamera_TouchState_t* touch = zentu::gen::NotNull(cam->currentTouch);
    touch->clickMode = kClickWithinThreshold;
    V3 p{};
    if (!Meet(self->dragPlane, ScreenRay(cam->currentCamera, touch->position), &p))
        return;
    V3 offset = Sub(p, self->lastPlanePoint);
    self->lastPlanePoint = p;
    if (!self->dragBegun)
    {
        // The first drag frame only re-bases the plane point.
        self->dragBegun = true;
        offset = Zero3();
    }
    Transform* target = self->dragTarget;
    if (offset.x != 0.0f || offset.y != 0.0f)
    {
        // The axes are factors in the target's own directions: 0 locks an axis, 1 follows the
        // pointer, 0.5 moves half as far. The offset is turned into that space, scaled and turned
        // back to world space for Move.
        V3 local = target->InverseTransformDirection(offset);
        const V3 axes = self->movementAxesField;
        local = V3{local.x * axes.x, local.y * axes.y, local.z * axes.z};
        offset = target->TransformDirection(local);
    }
    // Each frame adds 0.67 of the scaled offset. With strength 35 an offset of 10 is scaled to 3.5
    // and raises the momentum by 2.345.
    if (self->motionEffect != kMotionNone)
        self->momentum =
            LerpV3(self->momentum, Add(self->momentum, Scale(offset, self->momentumStrength * 0.01f)), 0.67f);
    const V3 before = LocalPosition(target);
    self->Move(offset);
    if (self->keepInsidePanel)
    {
        // The stored box is shifted by the distance the target really moved in local space, which
        // includes the rounding done in Move, so it need not be measured again on each drag frame.
        self->bounds.m_Center = Add(self->bounds.m_Center, Sub(LocalPosition(target), before));
        if (self->motionEffect != kMotionMomentumAndSpring &&
            Call_Game_Panel_ConstrainTarget_VornaEngine_Transform_VornaEngine_BoundsRef_Boolean(
                zentu::gen::NotNull(self->panel), target, &self->bounds, true))
            self->CancelMovement();
    }
}

void Game_DragObject_Move_VornaEngine_Vector3(DragObject* self, VornaEngine::Vector3 worldDelta, const ZentuMethod*)
{
    Transform* target = self->dragTarget;
    if (!Alive(self->panel))
    {
        SetWorldPosition(target, Add(WorldPosition(target), worldDelta));
        return;
    }
    // The unrounded sum is kept in targetPosition while the transform gets whole local x and y.
    // While coasting at unit scale, steps of 0.4 show as 0, then 1, as the sum reaches 0.8; adding
    // to the rounded position would lose each small step.
    self->targetPosition = Add(self->targetPosition, worldDelta);
    SetWorldPosition(target, self->targetPosition);
    const V3 at = LocalPosition(target);
    SetLocalPosition(target, V3{RoundEven(at.x), RoundEven(at.y), at.z});
    if (auto* sv = Component<ScrollView>(GameObjectOf(self->panel)))
        sv->RefreshBars(true);
}

void Game_DragObject_Update(DragObject* self, const ZentuMethod*)
{
    if (!Alive(self->dragTarget))
        return;
    const float dt = Game::UnscaledClock::deltaTime();
    // OnScroll subtracts from wheelMomentum and this subtracts it again, so the signs cancel:
    // wheelAxes.y of 2 and a delta of 1 store -0.1 and add 0.1 to the momentum. The wheel value
    // then eases towards zero.
    self->momentum = Sub(self->momentum, self->wheelMomentum);
    self->wheelMomentum = Call_Game_LayoutMath_SpringStep_VornaEngine_Vector3_VornaEngine_Vector3_Single_Single(
        self->wheelMomentum, Zero3(), 20.0f, dt);
    if (self->pressed)
        self->targetPosition = WorldPosition(self->dragTarget);
    else
    {
        // Below this length the target counts as at rest, and the panel limits are not checked
        // again either.
        if (Magnitude(self->momentum) < 0.0001f)
            return;
        if (!Alive(self->panel))
            self->FindPanel();
        self->Move(Game::LayoutMath::DampVelocity(&self->momentum, 9.0f, dt));
        if (self->keepInsidePanel && Alive(self->panel))
        {
            // The box is measured afresh because Move has changed the position and, unlike OnDrag,
            // this path does not shift the stored box.
            self->UpdateBounds();
            if (Call_Game_Panel_ConstrainTarget_VornaEngine_Transform_VornaEngine_BoundsRef_Boolean(
                    self->panel, self->dragTarget, &self->bounds, self->motionEffect == kMotionNone))
                self->CancelMovement();
            else
                self->CancelSpring();
        }
    }
    // The returned distance is dropped; the call is made to damp the momentum. It also runs while
    // pressed, so a pointer held still before release leaves little to coast on.
    Game::LayoutMath::DampVelocity(&self->momentum, 9.0f, dt);
}

void Game_DragObject_OnScroll_Single(DragObject* self, float delta, const ZentuMethod*)
{
    if (ActiveBehaviour(self))
        self->wheelMomentum = Sub(self->wheelMomentum, Scale(self->wheelAxes, delta * 0.05f));
}

// DragResizeWidget.
void Game_DragResizeWidget_ctor(Game::DragResizeWidget* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->handle = kPivotBottomRight;
    self->smallestWidth = 100;
    self->smallestHeight = 100;
}
// Three corners define the widget's plane. The dragging flag is set last, so a ray that misses the
// plane leaves the widget untouched during the drag.
void Game_DragResizeWidget_OnDragStart(Game::DragResizeWidget* self, const ZentuMethod*)
{
    Widget* w = self->resizeTarget;
    if (!Alive(w))
        return;
    ManagedArray* corners = CallVirtual_Game_RectBase_get_worldQuad(w);
    Call_VornaEngine_Plane_ctor_VornaEngine_Vector3_VornaEngine_Vector3_VornaEngine_Vector3(
        &self->dragPlane, At<V3>(corners, 0), At<V3>(corners, 1), At<V3>(corners, 3));
    V3 hit{};
    if (!Meet(self->dragPlane, Game::UICamera::currentRay(), &hit))
        return;
    self->startPoint = hit;
    self->startLocalPosition = LocalPosition(TransformOf(w));
    self->startWidth = w->width();
    self->startHeight = w->height();
    self->dragging = true;
}
void Game_DragResizeWidget_OnDrag_VornaEngine_Vector2(Game::DragResizeWidget* self, VornaEngine::Vector2,
                                                      const ZentuMethod*)
{
    Widget* w = self->resizeTarget;
    V3 hit{};
    if (!self->dragging || !Alive(w) || !Meet(self->dragPlane, Game::UICamera::currentRay(), &hit))
        return;
    // Every frame resizes from the start state by the whole drag distance.
    Transform* t = TransformOf(w);
    SetLocalPosition(t, self->startLocalPosition);
    w->set_width(self->startWidth);
    w->set_height(self->startHeight);
    // Moving the widget for a moment by the world drag and reading its local position back
    // converts the distance into the parent's space, with the parent's scale and rotation
    // included.
    SetWorldPosition(t, Add(WorldPosition(t), Sub(hit, self->startPoint)));
    const V3 moved = Sub(LocalPosition(t), self->startLocalPosition);
    // Undoing the widget's own rotation gives the distance along its sides: for a widget turned 90
    // degrees about z, a move of (0, 50) becomes (50, 0).
    const V3 local = Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Vector3(
        VornaEngine::Quaternion::Inverse(t->localRotation()), moved);
    // The trial move must be taken back before resizing, or the drag would count once as movement
    // and again as size.
    SetLocalPosition(t, self->startLocalPosition);
    Game::LayoutMath::ResizeByHandle(w, self->handle, local.x, local.y, self->smallestWidth, self->smallestHeight);
}
void Game_DragResizeWidget_OnDragEnd(Game::DragResizeWidget* self, const ZentuMethod*) { self->dragging = false; }
