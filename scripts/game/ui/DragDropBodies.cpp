// Game.DragAndDropItem, Game.DragAndDropContainer and Game.DragAndDropRoot: an item lifted out of its list
// into the drag root, moved with the touch and dropped under the container found under it, or back home;
// the grids and tables that lose or gain it lay themselves out again.
//
// Rules kept: a dragged item without a `Root` above its list moves by the touch's pixels as local units; the copy a
// dragged item makes rests in the item's button colour (`normalColor`) when both carry one.
#include <limits>

#include "scripts/game/ui/EventSupport.h"
#include "scripts/game/ui/ScrollSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using DropItem = Game_DragAndDropItem_t;

namespace drag_drop_bodies
{
constexpr int32_t kIdle = std::numeric_limits<int32_t>::min();
constexpr int32_t kDragDropHorizontal = 1, kDragDropVertical = 2, kPressAndHold = 3;

void SetParent(Transform* t, Transform* parent)
{
    Call_VornaEngine_Transform_set_parent_VornaEngine_Transform(t, parent);
}
void FlattenZ(Transform* t)
{
    const V3 p = LocalPosition(t);
    SetLocalPosition(t, V3{p.x, p.y, 0});
}
void FindLayouts(DropItem* self)
{
    self->parentGrid = ComponentInParent<Game_Grid_t>(self->homeParent);
    self->parentTable = ComponentInParent<Game_Table_t>(self->homeParent);
}
void DragDropEnable(void* behaviour, bool on)
{
    if (Alive(behaviour))
        SetEnabled(behaviour, on);
}
} // namespace drag_drop_bodies

using namespace drag_drop_bodies;

void Game_DragAndDropItem_ctor(DropItem* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->touchId = kIdle;
}
void Game_DragAndDropItem_Start(DropItem* self, const ZentuMethod*)
{
    self->ownTransform = TransformOf(self);
    self->ownCollider = Call_VornaEngine_Component_get_collider(reinterpret_cast<VornaEngine_Component_t*>(self));
    self->dragScrollView = Component<Game_DragScrollView_t>(GameObjectOf(self));
}
void Game_DragAndDropItem_OnPress_Boolean(DropItem* self, bool isPressed, const ZentuMethod*)
{
    if (isPressed)
        self->pressTime = Call_Game_UnscaledClock_get_time();
}
void Game_DragAndDropItem_OnDragStart(DropItem* self, const ZentuMethod*)
{
    if (!Enabled(self) || self->touchId != kIdle)
        return;
    auto* cam = Statics_Game_UICamera();
    Game_UICamera_TouchState_t* touch = zentu::gen::NotNull(cam->currentTouch);
    const V2 d = touch->totalDelta;
    const int32_t r = self->dragRestriction;
    if (r == kDragDropHorizontal && std::fabs(d.x) < std::fabs(d.y))
        return;
    if (r == kDragDropVertical && std::fabs(d.x) > std::fabs(d.y))
        return;
    if (r == kPressAndHold && self->pressTime + 1.0f > Call_Game_UnscaledClock_get_time())
        return;
    if (!self->dragCopy)
    {
        CallVirtual_Game_DragAndDropItem_StartDragging(self);
        return;
    }
    Transform* t = TransformOf(self);
    GameObject* copy = Call_Game_MivuTools_CreateChild_VornaEngine_GameObject_VornaEngine_GameObject(
        GameObjectOf(ParentOf(t)), GameObjectOf(self));
    Transform* ct = Call_VornaEngine_GameObject_get_transform(copy);
    SetLocalPosition(ct, LocalPosition(t));
    Call_VornaEngine_Transform_set_localRotation_VornaEngine_Quaternion(
        ct, Call_VornaEngine_Transform_get_localRotation(t));
    SetLocalScale(ct, LocalScale(t));
    // The copy rests in the item's own button colour (the item may be showing its pressed colour).
    auto* copyColor = Component<Game_ButtonColor_t>(copy);
    auto* itemColor = Component<Game_ButtonColor_t>(GameObjectOf(self));
    if (copyColor != nullptr && itemColor != nullptr)
        Call_Game_ButtonColor_set_normalColor_VornaEngine_Color(copyColor,
                                                                Call_Game_ButtonColor_get_normalColor(itemColor));
    UI_NOTIFY(touch->pressedTarget, OnPress, tween::BoxBool(false));
    touch->pressedTarget = copy;
    touch->draggedTarget = copy;
    DropItem* other = Component<DropItem>(copy);
    CallVirtual_Game_DragAndDropItem_Start(zentu::gen::NotNull(other));
    CallVirtual_Game_DragAndDropItem_StartDragging(other);
}
void Game_DragAndDropItem_RequestLayouts(DropItem* self, const ZentuMethod*)
{
    if (Alive(self->parentTable))
        Call_Game_Table_set_arrangeNow_Boolean(self->parentTable, true);
    if (Alive(self->parentGrid))
        Call_Game_Grid_set_arrangeNow_Boolean(self->parentGrid, true);
}
void Game_DragAndDropItem_StartDragging(DropItem* self, const ZentuMethod*)
{
    DragDropEnable(self->dragScrollView, false);
    if (Alive(self->ownCollider))
        Call_VornaEngine_Collider_set_enabled_Boolean(self->ownCollider, false);
    self->touchId = Statics_Game_UICamera()->currentTouchId;
    Transform* t = TransformOf(self);
    self->ownTransform = t;
    self->homeParent = ParentOf(t);
    self->root = ComponentInParent<Root>(self->homeParent);
    FindLayouts(self);
    Transform* dragRoot = Statics_Game_DragAndDropRoot()->activeRoot;
    if (Alive(dragRoot))
        SetParent(t, dragRoot);
    FlattenZ(t);
    Call_Game_MivuTools_NotifyParentChanged_VornaEngine_GameObject(GameObjectOf(self));
    Call_Game_DragAndDropItem_RequestLayouts(self);
}
void Game_DragAndDropItem_OnDrag_VornaEngine_Vector2(DropItem* self, VornaEngine_Vector2_t delta, const ZentuMethod*)
{
    if (!Enabled(self) || self->touchId != Statics_Game_UICamera()->currentTouchId)
        return;
    // Without a root above the home list the touch's pixels are taken as local units.
    const float s = Alive(self->root) ? Call_Game_Root_get_pixelScale(self->root) : 1.0f;
    CallVirtual_Game_DragAndDropItem_MoveDragged_VornaEngine_Vector3(self, V3{delta.x * s, delta.y * s, 0});
}
void Game_DragAndDropItem_MoveDragged_VornaEngine_Vector3(DropItem* self, VornaEngine_Vector3_t delta,
                                                          const ZentuMethod*)
{
    Transform* t = TransformOf(self);
    SetLocalPosition(t, Add(LocalPosition(t), delta));
}
void Game_DragAndDropItem_OnDragEnd(DropItem* self, const ZentuMethod*)
{
    auto* cam = Statics_Game_UICamera();
    if (Enabled(self) && self->touchId == cam->currentTouchId)
        CallVirtual_Game_DragAndDropItem_ReleaseOn_VornaEngine_GameObject(self, cam->hoveredObject);
}
void Game_DragAndDropItem_ReleaseOn_VornaEngine_GameObject(DropItem* self, GameObject* surface, const ZentuMethod*)
{
    if (self->dragCopy)
    {
        // A copy carries the same setting, so a dragged copy removes itself here.
        Call_Game_MivuTools_DestroySafely_VornaEngine_Object(
            reinterpret_cast<VornaEngine_Object_t*>(GameObjectOf(self)));
        return;
    }
    self->touchId = kIdle;
    if (Alive(self->ownCollider))
        Call_VornaEngine_Collider_set_enabled_Boolean(self->ownCollider, true);
    auto* container = ComponentInParent<Game_DragAndDropContainer_t>(surface);
    Transform* t = TransformOf(self);
    Transform* parent = self->homeParent;
    if (container != nullptr)
    {
        parent = Alive(container->dropParent) ? container->dropParent : TransformOf(container);
        SetParent(t, parent);
        FlattenZ(t);
    }
    else
        SetParent(t, parent);
    self->homeParent = parent;
    FindLayouts(self);
    DragDropEnable(self->dragScrollView, true);
    Call_Game_MivuTools_NotifyParentChanged_VornaEngine_GameObject(GameObjectOf(self));
    Call_Game_DragAndDropItem_RequestLayouts(self);
}

void Game_DragAndDropContainer_ctor(Game_DragAndDropContainer_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_DragAndDropRoot_ctor(Game_DragAndDropRoot_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_DragAndDropRoot_OnEnable(Game_DragAndDropRoot_t* self, const ZentuMethod*)
{
    Statics_Game_DragAndDropRoot()->activeRoot = TransformOf(self);
}
void Game_DragAndDropRoot_OnDisable(Game_DragAndDropRoot_t* self, const ZentuMethod*)
{
    auto* s = Statics_Game_DragAndDropRoot();
    if (Same(s->activeRoot, TransformOf(self)))
        s->activeRoot = nullptr;
}
