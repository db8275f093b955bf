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
using DropItem = Game::DragAndDropItem;

namespace drag_drop_bodies
{
constexpr int32_t kIdle = std::numeric_limits<int32_t>::min();
constexpr int32_t kDragDropHorizontal = 1, kDragDropVertical = 2, kPressAndHold = 3;

void SetParent(Transform* t, Transform* parent) { t->set_parent(parent); }
void FlattenZ(Transform* t)
{
    const V3 p = LocalPosition(t);
    SetLocalPosition(t, V3{p.x, p.y, 0});
}
void FindLayouts(DropItem* self)
{
    self->parentGrid = ComponentInParent<Game::Grid>(self->homeParent);
    self->parentTable = ComponentInParent<Game::Table>(self->homeParent);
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
    self->ownCollider = self->collider();
    self->dragScrollView = Component<Game::DragScrollView>(GameObjectOf(self));
}
void Game_DragAndDropItem_OnPress_Boolean(DropItem* self, bool isPressed, const ZentuMethod*)
{
    if (isPressed)
        self->pressTime = Game::UnscaledClock::time();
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
    if (r == kPressAndHold && self->pressTime + 1.0f > Game::UnscaledClock::time())
        return;
    if (!self->dragCopy)
    {
        self->StartDragging();
        return;
    }
    Transform* t = TransformOf(self);
    GameObject* copy = Call_Game_MivuTools_CreateChild_VornaEngine_GameObject_VornaEngine_GameObject(
        GameObjectOf(ParentOf(t)), GameObjectOf(self));
    Transform* ct = copy->transform();
    SetLocalPosition(ct, LocalPosition(t));
    ct->set_localRotation(t->localRotation());
    SetLocalScale(ct, LocalScale(t));
    // The copy rests in the item's own button colour (the item may be showing its pressed colour).
    auto* copyColor = Component<Game::ButtonColor>(copy);
    auto* itemColor = Component<Game::ButtonColor>(GameObjectOf(self));
    if (copyColor != nullptr && itemColor != nullptr)
        copyColor->set_normalColor(itemColor->normalColor());
    UI_NOTIFY(touch->pressedTarget, OnPress, tween::BoxBool(false));
    touch->pressedTarget = copy;
    touch->draggedTarget = copy;
    DropItem* other = Component<DropItem>(copy);
    other->Start();
    other->StartDragging();
}
void Game_DragAndDropItem_RequestLayouts(DropItem* self, const ZentuMethod*)
{
    if (Alive(self->parentTable))
        self->parentTable->set_arrangeNow(true);
    if (Alive(self->parentGrid))
        self->parentGrid->set_arrangeNow(true);
}
void Game_DragAndDropItem_StartDragging(DropItem* self, const ZentuMethod*)
{
    DragDropEnable(self->dragScrollView, false);
    if (Alive(self->ownCollider))
        self->ownCollider->set_enabled(false);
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
    Game::MivuTools::NotifyParentChanged(GameObjectOf(self));
    self->RequestLayouts();
}
void Game_DragAndDropItem_OnDrag_VornaEngine_Vector2(DropItem* self, VornaEngine::Vector2 delta, const ZentuMethod*)
{
    if (!Enabled(self) || self->touchId != Statics_Game_UICamera()->currentTouchId)
        return;
    // Without a root above the home list the touch's pixels are taken as local units.
    const float s = Alive(self->root) ? self->root->pixelScale() : 1.0f;
    self->MoveDragged(V3{delta.x * s, delta.y * s, 0});
}
void Game_DragAndDropItem_MoveDragged_VornaEngine_Vector3(DropItem* self, VornaEngine::Vector3 delta,
                                                          const ZentuMethod*)
{
    Transform* t = TransformOf(self);
    SetLocalPosition(t, Add(LocalPosition(t), delta));
}
void Game_DragAndDropItem_OnDragEnd(DropItem* self, const ZentuMethod*)
{
    auto* cam = Statics_Game_UICamera();
    if (Enabled(self) && self->touchId == cam->currentTouchId)
        self->ReleaseOn(cam->hoveredObject);
}
void Game_DragAndDropItem_ReleaseOn_VornaEngine_GameObject(DropItem* self, GameObject* surface, const ZentuMethod*)
{
    if (self->dragCopy)
    {
        // A copy carries the same setting, so a dragged copy removes itself here.
        Game::MivuTools::DestroySafely(GameObjectOf(self));
        return;
    }
    self->touchId = kIdle;
    if (Alive(self->ownCollider))
        self->ownCollider->set_enabled(true);
    auto* container = ComponentInParent<Game::DragAndDropContainer>(surface);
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
    Game::MivuTools::NotifyParentChanged(GameObjectOf(self));
    self->RequestLayouts();
}

void Game_DragAndDropContainer_ctor(Game::DragAndDropContainer* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_DragAndDropRoot_ctor(Game::DragAndDropRoot* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_DragAndDropRoot_OnEnable(Game::DragAndDropRoot* self, const ZentuMethod*)
{
    Statics_Game_DragAndDropRoot()->activeRoot = TransformOf(self);
}
void Game_DragAndDropRoot_OnDisable(Game::DragAndDropRoot* self, const ZentuMethod*)
{
    auto* s = Statics_Game_DragAndDropRoot();
    if (Same(s->activeRoot, TransformOf(self)))
        s->activeRoot = nullptr;
}
