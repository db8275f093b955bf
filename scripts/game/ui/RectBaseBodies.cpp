// Game.RectBase and its EdgeAnchor: the cached object and transform, the parent rectangle and root, the
// once-per-frame update (anchor targets first, then the class's own tick), anchor resolution and re-pinning.
#include <vector>

#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;

// EdgeAnchor.
void Game_RectBase_EdgeAnchor_ctor(Edge* self, const ZentuMethod*) { Call_System_Object_ctor(self); }
void Game_RectBase_EdgeAnchor_ctor_Single(Edge* self, float fraction, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->fraction = fraction;
}
void Game_RectBase_EdgeAnchor_Assign_Single_Single(Edge* self, float fraction, float offset, const ZentuMethod*)
{
    self->fraction = fraction;
    self->offset = FloorToInt(offset + 0.5f);
}
// Offers the near side, the middle and the far side of the target as candidates, with one offset
// measured from each.
void Game_RectBase_EdgeAnchor_SnapToNearest_Single_Single_Single(Edge* self, float o0, float o1, float o2,
                                                                 const ZentuMethod*)
{
    Call_Game_RectBase_EdgeAnchor_SnapToNearest_Single_Single_Single_Single_Single_Single(self, 0.0f, 0.5f, 1.0f, o0,
                                                                                          o1, o2);
}
// Ties the edge to the reference point it lies closest to, comparing offsets by size without their
// sign. With offsets 4, -46 and -96 the first is chosen, and the edge keeps fraction f0 with
// offset 4.
void Game_RectBase_EdgeAnchor_SnapToNearest_Single_Single_Single_Single_Single_Single(Edge* self, float f0, float f1,
                                                                                      float f2, float o0, float o1,
                                                                                      float o2, const ZentuMethod*)
{
    const float a0 = std::fabs(o0), a1 = std::fabs(o1), a2 = std::fabs(o2);
    if (a0 < a1 && a0 < a2)
        self->Assign(f0, o0);
    else if (a1 < a0 && a1 < a2)
        self->Assign(f1, o1);
    else
        self->Assign(f2, o2);
}
// Tries the target's rectangle first, then a camera on the target. The answer is null when there
// is no target or it is neither of these, so callers have to test for it.
ManagedArray* Game_RectBase_EdgeAnchor_TargetEdgeMidpoints_VornaEngine_Transform(Edge* self, Transform* relativeTo,
                                                                                 const ZentuMethod*)
{
    if (!Alive(self->targetTransform))
        return nullptr;
    if (Alive(self->targetRect))
        return self->targetRect->EdgeMidpoints(relativeTo);
    auto* cam = Call_VornaEngine_Component_get_camera(self->targetTransform);
    if (Alive(cam))
        return Call_Game_MivuTools_CameraEdgeMidpoints_VornaEngine_Camera_VornaEngine_Transform(cam, relativeTo);
    return nullptr;
}

namespace
{
// Finds the point the edge's offset is counted from, in the parent's space. For a target rectangle
// it lies between two opposite side midpoints: side 0 to side 2 across, side 3 to side 1 upwards.
// A plain transform has no extent, so its position serves and the fraction plays no part.
float PinPoint(Edge* self, Transform* parent, bool horizontal)
{
    if (Alive(self->targetRect))
    {
        ManagedArray* sides = self->targetRect->EdgeMidpoints(parent);
        return horizontal ? Lerp(At<V3>(sides, 0).x, At<V3>(sides, 2).x, self->fraction)
                          : Lerp(At<V3>(sides, 3).y, At<V3>(sides, 1).y, self->fraction);
    }
    V3 p = WorldPosition(zentu::gen::NotNull(self->targetTransform));
    if (Alive(parent))
        p = InverseTransformPoint(parent, p);
    return horizontal ? p.x : p.y;
}
} // namespace

// Works backwards from a wanted position to the offset that yields it, leaving target and fraction
// alone. If the target spans x from 0 to 200 and the fraction is 0.5, the point is 100, and a
// localX of 130.4 stores an offset of 30.
void Game_RectBase_EdgeAnchor_PinX_VornaEngine_Transform_Single(Edge* self, Transform* parent, float localX,
                                                                const ZentuMethod*)
{
    self->offset = FloorToInt(localX - PinPoint(self, parent, true) + 0.5f);
}
void Game_RectBase_EdgeAnchor_PinY_VornaEngine_Transform_Single(Edge* self, Transform* parent, float localY,
                                                                const ZentuMethod*)
{
    self->offset = FloorToInt(localY - PinPoint(self, parent, false) + 0.5f);
}

// RectBase.
void Game_RectBase_cctor(const ZentuMethod*)
{
    // One array serves all rectangles, so that asking for midpoints allocates nothing here; see
    // EdgeMidpoints for what that asks of callers.
    Statics_Game_RectBase()->sideScratch = NewArray(zentu::gen::kType_VornaEngine_Vector3, 4);
}
// The edges start at the matching sides of a target, 0 for left and bottom and 1 for right and
// top, so setting targets alone makes the rectangle cover them. The frame number -1 stands for
// never updated.
void Game_RectBase_ctor(Rect* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->leftEdge = New_Game_RectBase_EdgeAnchor_Single(0.0f);
    self->rightEdge = New_Game_RectBase_EdgeAnchor_Single(1.0f);
    self->bottomEdge = New_Game_RectBase_EdgeAnchor_Single(0.0f);
    self->topEdge = New_Game_RectBase_EdgeAnchor_Single(1.0f);
    self->childRects = New_System_Collections_Generic_List_1_Game_RectBase();
    self->changed = true;
    self->effectiveAlpha = 1.0f;
    self->lastUpdateFrame = -1;
}
bool Game_RectBase_get_supportsAnchoring(Rect*, const ZentuMethod*) { return true; }
// Looked up on first use and again if the cached object is no longer alive.
VornaEngine::GameObject* Game_RectBase_get_ownGameObject(Rect* self, const ZentuMethod*)
{
    if (!Alive(self->gameObjectCache))
        self->gameObjectCache = GameObjectOf(self);
    return self->gameObjectCache;
}
VornaEngine::Transform* Game_RectBase_get_ownTransform(Rect* self, const ZentuMethod*)
{
    if (!Alive(self->transformCache))
        self->transformCache = TransformOf(self);
    return self->transformCache;
}
// The camera is found as part of resolving the anchors, so the first request may do that whole
// job.
VornaEngine::Camera* Game_RectBase_get_rectCamera(Rect* self, const ZentuMethod*)
{
    if (!self->anchorsResolved)
        self->ResolveAnchorTargets();
    return self->cachedCamera;
}

namespace
{
bool HasTarget(Edge* e) { return e != nullptr && Alive(e->targetTransform); }
} // namespace

bool Game_RectBase_get_anchoredOnAllSides(Rect* self, const ZentuMethod*)
{
    return HasTarget(self->leftEdge) && HasTarget(self->rightEdge) && HasTarget(self->bottomEdge) &&
           HasTarget(self->topEdge);
}
// One anchored side is enough here, unlike anchoredOnAllSides.
bool Game_RectBase_get_anchoredX(Rect* self, const ZentuMethod*)
{
    return HasTarget(self->leftEdge) || HasTarget(self->rightEdge);
}
bool Game_RectBase_get_anchoredY(Rect* self, const ZentuMethod*)
{
    return HasTarget(self->bottomEdge) || HasTarget(self->topEdge);
}
bool Game_RectBase_get_hasAnchors(Rect* self, const ZentuMethod*)
{
    // The edges themselves, not the overridable queries: a label that sizes itself to its text answers
    // anchoredX / anchoredY without any target and must not count as anchored here.
    return (HasTarget(self->leftEdge) || HasTarget(self->rightEdge) || HasTarget(self->bottomEdge) ||
            HasTarget(self->topEdge)) &&
           self->supportsAnchoring();
}
// The flag is separate from the pointer because having no parent is a valid answer: a null result
// is remembered too and not searched for again. RefreshParent, Initialize and OnDisable clear the
// flag.
Game::RectBase* Game_RectBase_get_parentRect(Rect* self, const ZentuMethod*)
{
    if (!self->parentResolved)
    {
        self->parentResolved = true;
        self->cachedParent = Game::MivuTools::FindRectInParents(ParentOf(self->ownTransform()));
    }
    return self->cachedParent;
}
// Climbs to the topmost rectangle and keeps the root there, so a whole tree shares one search. The
// rectangles below are asked for their parents, which fills in their parent caches on the way.
Game::Root* Game_RectBase_get_owningRoot(Rect* self, const ZentuMethod*)
{
    Rect* top = self;
    for (Rect* up = top->parentRect(); Alive(up); up = top->parentRect())
        top = up;
    if (!top->rootResolved)
    {
        top->rootResolved = true;
        top->cachedRoot = Game::MivuTools::FindRootInParents(top->ownTransform());
    }
    return top->cachedRoot;
}
// With includeChildren the mark goes down through childRects to the whole subtree, so a rectangle
// missing from its parent's list would not be reached.
void Game_RectBase_MarkStale_Boolean(Rect* self, bool includeChildren, const ZentuMethod*)
{
    self->changed = true;
    if (!includeChildren)
        return;
    for (int32_t i = 0; i < Count(self->childRects); ++i)
        Item(self->childRects, i)->MarkStale(true);
}
// Without a camera the rectangle has no known extent, and its four midpoints fall together on its
// position. They are written into the shared scratch array, which the next such call overwrites,
// so a caller must use or copy the points before asking again.
ManagedArray* Game_RectBase_EdgeMidpoints_VornaEngine_Transform(Rect* self, Transform* relativeTo, const ZentuMethod*)
{
    Camera* cam = self->rectCamera();
    if (Alive(cam))
        return Call_Game_MivuTools_CameraEdgeMidpoints_VornaEngine_Camera_VornaEngine_Transform(cam, relativeTo);
    ManagedArray* sides = Statics_Game_RectBase()->sideScratch;
    V3 p = WorldPosition(self->ownTransform());
    if (Alive(relativeTo))
        p = InverseTransformPoint(relativeTo, p);
    for (int32_t i = 0; i < 4; ++i)
        At<V3>(sides, i) = p;
    return sides;
}
// For use after the object has been moved in the hierarchy. It searches afresh instead of asking
// parentRect, so that the old parent is still at hand and self can be taken off its list before
// being added to the new one.
void Game_RectBase_RefreshParent(Rect* self, const ZentuMethod*)
{
    self->parentResolved = false;
    Rect* found = Game::MivuTools::FindRectInParents(ParentOf(self->ownTransform()));
    if (found != self->cachedParent)
    {
        if (Alive(self->cachedParent))
            RemoveItem(self->cachedParent->childRects, self);
        self->cachedParent = found;
        if (Alive(found))
            Append(found->childRects, self);
        // A new parent can mean another root, so the remembered one no longer counts.
        self->rootResolved = false;
    }
    self->parentResolved = true;
}
// Forgets the cached parent and root, then looks the parent up again and enters self in its list.
// The membership test matters because this runs from Start and from later enabling, and a
// duplicate entry would be visited twice by MarkStale.
void Game_RectBase_Initialize(Rect* self, const ZentuMethod*)
{
    self->changed = true;
    self->rootResolved = false;
    self->parentResolved = false;
    Rect* parent = self->parentRect();
    if (Alive(parent) && IndexOf(parent->childRects, self) < 0)
        Append(parent->childRects, self);
}
// Leaves the parent's list before the pointer to it is dropped. Enabling the object again goes
// through Initialize, which restores the link.
void Game_RectBase_OnDisable(Rect* self, const ZentuMethod*)
{
    if (Alive(self->cachedParent))
        RemoveItem(self->cachedParent->childRects, self);
    self->rootResolved = false;
    self->parentResolved = false;
    self->cachedRoot = nullptr;
    self->cachedParent = nullptr;
}
// The per-frame hook after anchoring; a widget overrides it.
void Game_RectBase_Tick(Rect*, const ZentuMethod*) {}

// A camera is needed only for a target that has no rectangle of its own, as its position must then
// be carried over through the cameras. targetRect must already be settled when this is called.
void Game_RectBase_PickTargetCamera_Game_RectBase_EdgeAnchor(Edge* edge, const ZentuMethod*)
{
    if (!HasTarget(edge) || Alive(edge->targetRect))
    {
        edge->targetCamera = nullptr;
        return;
    }
    edge->targetCamera = Game::MivuTools::CameraForLayer(LayerOf(GameObjectOf(edge->targetTransform)));
}
// Turns the edges' target transforms into what the layout needs: a rectangle where there is one,
// otherwise a camera. The results are cached, so this has to run again after a target changes.
void Game_RectBase_ResolveAnchorTargets(Rect* self, const ZentuMethod*)
{
    self->anchorsResolved = true;
    Edge* edges[4] = {self->leftEdge, self->bottomEdge, self->rightEdge, self->topEdge};
    for (Edge* e : edges)
        e->targetRect = HasTarget(e) ? Component<Rect>(GameObjectOf(e->targetTransform)) : nullptr;
    self->cachedCamera = Game::MivuTools::CameraForLayer(LayerOf(self->ownGameObject()));
    // A second pass, because PickTargetCamera reads the targetRect set by the first.
    for (Edge* e : edges)
        Game::RectBase::PickTargetCamera(e);
}
// Carries the target's position from its own camera's viewport into this rectangle's camera, so
// the two may be drawn by different cameras and still line up on screen. x and y are rounded to
// whole units, z is kept. If either camera is missing, the rectangle's present local position is
// returned.
VornaEngine::Vector3
Game_RectBase_TargetLocalPosition_Game_RectBase_EdgeAnchor_VornaEngine_Transform(Rect* self, Edge* edge,
                                                                                 Transform* parent, const ZentuMethod*)
{
    // Asked for first on purpose: rectCamera may resolve the anchors, which sets the targetCamera
    // tested next.
    Camera* own = self->rectCamera();
    if (Alive(own) && Alive(edge->targetCamera))
    {
        const V3 v = edge->targetCamera->WorldToViewportPoint(WorldPosition(edge->targetTransform));
        V3 p = own->ViewportToWorldPoint(v);
        if (Alive(parent))
            p = InverseTransformPoint(parent, p);
        return V3{std::floor(p.x + 0.5f), std::floor(p.y + 0.5f), p.z};
    }
    return LocalPosition(self->ownTransform());
}
void Game_RectBase_RefreshAnchors(Rect* self, const ZentuMethod*)
{
    if (self->hasAnchors())
        CallVirtual_Game_RectBase_ApplyAnchors(self);
}
namespace
{
void TargetAllEdges(Rect* self, Transform* t)
{
    self->leftEdge->targetTransform = t;
    self->rightEdge->targetTransform = t;
    self->bottomEdge->targetTransform = t;
    self->topEdge->targetTransform = t;
}
} // namespace

// Fractions and offsets stay as they are; only the targets change. Resolving comes before
// refreshing, since the cached rectangles and cameras still belong to the former targets.
void Game_RectBase_AnchorTo_VornaEngine_Transform(Rect* self, Transform* t, const ZentuMethod*)
{
    TargetAllEdges(self, t);
    self->ResolveAnchorTargets();
    self->RefreshAnchors();
}
// An object that is not alive clears the targets, which ends the anchoring.
void Game_RectBase_AnchorTo_VornaEngine_GameObject(Rect* self, GameObject* g, const ZentuMethod*)
{
    Call_Game_RectBase_AnchorTo_VornaEngine_Transform(self, Alive(g) ? g->transform() : nullptr);
}
// Resets the fractions so that each side follows the target's matching side, shifted by its
// offset. The offsets come in the order left, bottom, right, top, and are added as they stand: to
// leave a margin of 10 all round, pass 10, 10, -10, -10.
void Game_RectBase_AnchorTo_VornaEngine_GameObject_Int32_Int32_Int32_Int32(Rect* self, GameObject* g, int32_t left,
                                                                           int32_t bottom, int32_t right, int32_t top,
                                                                           const ZentuMethod*)
{
    TargetAllEdges(self, Alive(g) ? g->transform() : nullptr);
    self->leftEdge->fraction = 0.0f;
    self->rightEdge->fraction = 1.0f;
    self->bottomEdge->fraction = 0.0f;
    self->topEdge->fraction = 1.0f;
    self->leftEdge->offset = left;
    self->bottomEdge->offset = bottom;
    self->rightEdge->offset = right;
    self->topEdge->offset = top;
    self->ResolveAnchorTargets();
    self->RefreshAnchors();
}
namespace
{
// The engine runs the rectangles' updates in the same order frame after frame, and each update reads its
// rectangle's edges, which lie apart from it. The edges' addresses are noted in the order the updates ran;
// each update asks for those noted kUpdatesAhead places further on in the last frame (and for the line of that
// rectangle's own update state), so that they are at hand when that update comes. Addresses only: never read, and a stale one is
// a wasted hint.
constexpr size_t kUpdatesAhead = 6;
struct UpdateAddresses
{
    const void* rect;     // the rectangle (its class and its edges' addresses)
    const void* state;    // the rectangle's update state (its frame and resolution flags)
    const void* edges[4]; // its edges
};
// The list holds the last known order and is overwritten in place as the frame proceeds; position
// is the place of the next update within the current frame.
struct UpdateOrder
{
    std::vector<UpdateAddresses> seen;
    size_t position = 0;
    int32_t frame = -1;
};
// Made once and kept to the end of the process (updates may run while it closes).
UpdateOrder* const gUpdateOrder = new UpdateOrder;
// Called once for each update that really runs, before the rectangle's targets are updated, so a
// rectangle is noted ahead of the targets it sets off. The first call with a new frame number
// starts again at place 0.
inline void NoteUpdateOrder(Rect* self, int32_t frame)
{
    UpdateOrder& order = *gUpdateOrder;
    if (frame != order.frame)
    {
        order.frame = frame;
        order.position = 0;
    }
    const size_t at = order.position++;
    const size_t known = order.seen.size();
    if (at + kUpdatesAhead < known)
    {
        // Update 10 asks for the entry at place 16, which still holds what last ran there. The
        // reference must not be used past this block, as push_back below may move the entries.
        const UpdateAddresses& ahead = order.seen[at + kUpdatesAhead];
        __builtin_prefetch(ahead.rect);
        __builtin_prefetch(ahead.state);
        for (const void* edge : ahead.edges)
            __builtin_prefetch(edge);
    }
    const UpdateAddresses mine{
        self, &self->lastUpdateFrame, {self->leftEdge, self->bottomEdge, self->rightEdge, self->topEdge}};
    // Up to the limit of 65536 the list grows by one at the end when a frame has more updates than
    // before. Later updates are not noted and simply go without a hint.
    if (at < known)
        order.seen[at] = mine;
    else if (at < 65536)
        order.seen.push_back(mine);
}
} // namespace

// The frame's update: the rectangles this one is anchored to go first, each once per frame.
void Game_RectBase_RunUpdate(Rect* self, const ZentuMethod*)
{
    if (!self->anchorsResolved)
        self->ResolveAnchorTargets();
    const int32_t frame = FrameCount();
    if (frame == self->lastUpdateFrame)
        return;
    // Stamped before the targets are visited, which also ends circular anchoring: if two
    // rectangles are anchored to each other, the second finds the first already stamped and does
    // not call it again.
    self->lastUpdateFrame = frame;
    NoteUpdateOrder(self, frame);
    bool anchored = false;
    Edge* edges[4] = {self->leftEdge, self->bottomEdge, self->rightEdge, self->topEdge};
    for (Edge* e : edges)
    {
        // Most edges have no target: that is seen without the call.
        if (e == nullptr || e->targetTransform == nullptr || !HasTarget(e))
            continue;
        anchored = true;
        // The target may come later in the engine's own order, so it is updated now and its
        // position is current when ApplyAnchors reads it. Its regular Update in this frame then
        // returns early. A target shared by several edges is updated just once.
        if (Alive(e->targetRect) && e->targetRect->lastUpdateFrame != frame)
            e->targetRect->RunUpdate();
    }
    if (anchored)
        CallVirtual_Game_RectBase_ApplyAnchors(self);
    // Tick comes after anchoring, so an override sees the final position for this frame, and it
    // runs for rectangles without anchors too.
    static VirtualSite s_Tick;
    zentu::gen::CallTarget<void>(SiteTarget(self, zentu::gen::kSlot_Game_RectBase_Tick, s_Tick));
}
// Targets may have changed while the object was disabled, so they are resolved again on next use.
// Before the first Start the parent link is left to Start itself.
void Game_RectBase_OnEnable(Rect* self, const ZentuMethod*)
{
    self->anchorsResolved = false;
    if (self->started)
        self->Initialize();
}
// Initialize comes before Setup, so an override of Setup already finds the parent link in place.
// The started flag lets later enabling restore that link without running Setup again.
void Game_RectBase_Start(Rect* self, const ZentuMethod*)
{
    self->started = true;
    self->Initialize();
    CallVirtual_Game_RectBase_Setup(self);
}
void Game_RectBase_Update(Rect* self, const ZentuMethod*) { self->RunUpdate(); }
