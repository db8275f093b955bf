// The ray casters: registration with RaycasterManager while enabled; the physics ray casters (3D hits
// by distance, 2D hits in the order the 2D physics gives them) through their camera; the graphic ray
// caster over its canvas's drawn graphics, front-most first, optionally blocked by colliders.
//
// Departures kept on purpose: a graphic ray caster on a camera canvas whose camera is missing applies no blocking
// instead of failing; both ray casters sort their hits with an insertion sort in place (equal distances or depths
// keep their order).
#include "scripts/ui/EventSystem/EventSupport.h"

#include <cmath>

#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using namespace ui_events;

using RaycasterRef = VornaEngine_EventSystems_BaseRaycaster_t;
using PhysicsCaster = VornaEngine_EventSystems_PhysicsRaycaster_t;
using Physics2DCaster = VornaEngine_EventSystems_Physics2DRaycaster_t;
using GraphicCaster = VornaEngine_UI_GraphicRaycaster_t;
using GraphicRef = VornaEngine_UI_Graphic_t;
using GraphicList = System_Collections_Generic_List_1_VornaEngine_UI_Graphic_t;
using HitList = System_Collections_Generic_List_1_VornaEngine_EventSystems_RaycastResult_t;
using CameraRef = VornaEngine_Camera_t;
using CanvasRef = VornaEngine_Canvas_t;
using Vector2 = VornaEngine_Vector2_t;
using Vector3 = VornaEngine_Vector3_t;
using Quaternion = VornaEngine_Quaternion_t;
using Ray = VornaEngine_Ray_t;

namespace
{
// Written as a subtraction because 2147483648 does not fit in an int, so the minimum cannot be
// spelled as one negated int literal. As the smallest int32 it can tie with a canvas's sorting or
// render order but never exceed it.
constexpr int32_t kLowestPriority = -2147483647 - 1;
// Stands for "nothing blocks": a graphic is dropped when its distance is at or beyond the blocking
// distance, and no ordinary distance reaches this value.
constexpr float kLargestFloat = 3.40282347e+38f;
// The two canvas render modes the code tells apart. Any other mode takes the remaining path, where
// a missing canvas camera is replaced by the main camera.
constexpr int32_t kOverlayCanvas = 0, kCameraCanvas = 1;
// Stored in the caster as a plain int32 and compared by equality, not tested bit by bit. A value
// outside this set, such as 4, gets past the check against kBlockNone but starts neither the 3D
// nor the 2D query.
enum Blocking : int32_t
{
    kBlockNone = 0,
    kBlock2D = 1,
    kBlock3D = 2,
    kBlockAll = 3
};

Vector3 Minus(Vector3 a, Vector3 b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}; }

// The pointer position is in screen units and has no depth, so z is passed as 0.
Ray RayOf(CameraRef* camera, Vector2 position)
{
    return Call_VornaEngine_Camera_ScreenPointToRay_VornaEngine_Vector3(camera, Vector3{position.x, position.y, 0});
}
// Length of the visible range, used as the maximum length of the physics queries. With a near
// plane at 0.5 and a far plane at 100 it is 99.5. The graphic ray caster also multiplies a 2D
// hit's fraction by it to get a distance.
float ClipSpan(CameraRef* camera) { return Call_VornaEngine_Camera_get_farClipPlane(camera) - Call_VornaEngine_Camera_get_nearClipPlane(camera); }

void Append(HitList* list, const HitRecord& hit) { Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_RaycastResult_Add_T(list, hit); }
// The count before a hit is added equals that hit's position in the list, so this has to be read
// before Append. The list is passed in by the caller and may already hold entries: with three
// present, the next hit gets index 3.
float NextIndex(HitList* list) { return static_cast<float>(Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_RaycastResult_get_Count(list)); }

template <typename Hit>
Hit* HitAt(ManagedArray* hits, int32_t i)
{
    // The array holds the structs themselves, so the stride is sizeof(Hit) and the pointer leads
    // into the array: writing through it changes the element. Hit must be the array's real element
    // type, and i must lie between 0 and LengthOf(hits) - 1.
    return static_cast<Hit*>(zentu::vm::ZentuArrayGetElementAddress(hits, sizeof(Hit), i));
}
// A null array counts as empty, so the loops over the hits simply do not run.
int32_t LengthOf(ManagedArray* hits) { return hits ? static_cast<int32_t>(zentu::vm::ZentuArrayGetLength(hits)) : 0; }
} // namespace

// ---- BaseRaycaster

void VornaEngine_EventSystems_BaseRaycaster_ctor(RaycasterRef* self, const ZentuMethod*) { Call_VornaEngine_EventSystems_UIBehaviour_ctor(self); }
int32_t VornaEngine_EventSystems_BaseRaycaster_get_priority(RaycasterRef*, const ZentuMethod*) { return 0; }
// The base class ranks lowest in both sort order and render order. The graphic ray caster has its
// own versions, which return real values for overlay canvases.
int32_t VornaEngine_EventSystems_BaseRaycaster_get_sortOrderPriority(RaycasterRef*, const ZentuMethod*) { return kLowestPriority; }
int32_t VornaEngine_EventSystems_BaseRaycaster_get_renderOrderPriority(RaycasterRef*, const ZentuMethod*) { return kLowestPriority; }
void VornaEngine_EventSystems_BaseRaycaster_OnEnable(RaycasterRef* self, const ZentuMethod*)
{
    // Paired with the removal in OnDisable, so the manager's registration follows the enabled
    // state. A change to one of the two needs the matching change in the other.
    Call_VornaEngine_EventSystems_RaycasterManager_AddRaycaster_VornaEngine_EventSystems_BaseRaycaster(self);
}
void VornaEngine_EventSystems_BaseRaycaster_OnDisable(RaycasterRef* self, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_RaycasterManager_RemoveRaycasters_VornaEngine_EventSystems_BaseRaycaster(self);
}
ManagedString* VornaEngine_EventSystems_BaseRaycaster_ToString(RaycasterRef* self, const ZentuMethod*)
{
    // The camera and both priorities below are fetched through virtual calls, so a derived ray
    // caster prints its own values and not the base defaults. The last line ends without a
    // newline.
    std::string text = "Name: " + TextOfName(Call_VornaEngine_Component_get_gameObject(self)) + "\n";
    text += "eventCamera: " + TextOf(ui_support::Obj(CallVirtual_VornaEngine_EventSystems_BaseRaycaster_get_eventCamera(self))) + "\n";
    text += "sortOrderPriority: " + ValueText(zentu::gen::kType_System_Int32, CallVirtual_VornaEngine_EventSystems_BaseRaycaster_get_sortOrderPriority(self)) + "\n";
    text += "renderOrderPriority: " + ValueText(zentu::gen::kType_System_Int32, CallVirtual_VornaEngine_EventSystems_BaseRaycaster_get_renderOrderPriority(self));
    return Managed(text);
}

// ---- PhysicsRaycaster

void VornaEngine_EventSystems_PhysicsRaycaster_ctor(PhysicsCaster* self, const ZentuMethod*)
{
    // All 32 bits set, so by default the mask removes no layer when it is combined with the
    // camera's culling mask.
    self->m_EventMask.m_Mask = -1;
    Call_VornaEngine_EventSystems_BaseRaycaster_ctor(self);
}

CameraRef* VornaEngine_EventSystems_PhysicsRaycaster_get_eventCamera(PhysicsCaster* self, const ZentuMethod*)
{
    // The camera found on the same object is cached. The liveness test, rather than a plain null
    // test, means a destroyed camera is looked up again. While the object has no camera, the
    // lookup is repeated on every call.
    if (!ui_support::Live(self->m_EventCamera))
        self->m_EventCamera = reinterpret_cast<CameraRef*>(
            Call_VornaEngine_Component_GetComponent_System_Type(self, ui_support::TypeObjectOf(zentu::gen::kType_VornaEngine_Camera)));
    // The main camera is returned but not stored in the field, so a later change of main camera,
    // or a camera added to this object, is picked up on the next call.
    return ui_support::Live(self->m_EventCamera) ? self->m_EventCamera : Call_VornaEngine_Camera_get_main();
}
int32_t VornaEngine_EventSystems_PhysicsRaycaster_get_cameraDepth(PhysicsCaster* self, const ZentuMethod*)
{
    CameraRef* camera = CallVirtual_VornaEngine_EventSystems_BaseRaycaster_get_eventCamera(self);
    // The float depth is cut toward zero: 1.9 becomes 1 and -0.5 becomes 0. Without a camera the
    // result is 16777215.
    return ui_support::Live(camera) ? static_cast<int32_t>(Call_VornaEngine_Camera_get_depth(camera)) : 0xFFFFFF;
}
int32_t VornaEngine_EventSystems_PhysicsRaycaster_get_effectiveEventMask(PhysicsCaster* self, const ZentuMethod*)
{
    CameraRef* camera = CallVirtual_VornaEngine_EventSystems_BaseRaycaster_get_eventCamera(self);
    // A layer must be both drawn by the camera and allowed by the event mask. With culling mask
    // 0b0111 and event mask 0b0101 the result is 0b0101. Without a camera it is -1, which is every
    // layer.
    return ui_support::Live(camera) ? (Call_VornaEngine_Camera_get_cullingMask(camera) & self->m_EventMask.m_Mask) : -1;
}
VornaEngine_LayerMask_t VornaEngine_EventSystems_PhysicsRaycaster_get_eventMask(PhysicsCaster* self, const ZentuMethod*) { return self->m_EventMask; }
void VornaEngine_EventSystems_PhysicsRaycaster_set_eventMask_VornaEngine_LayerMask(PhysicsCaster* self, VornaEngine_LayerMask_t value_, const ZentuMethod*)
{
    self->m_EventMask = value_;
}

// Every collider along the camera's ray through the pointer, nearest first.
void VornaEngine_EventSystems_PhysicsRaycaster_Raycast_VornaEngine_EventSystems_PointerEventData_System_Collections_Generic_List_1_VornaEngine_EventSystems_RaycastResult(
    PhysicsCaster* self, PointerRecord* eventData_, HitList* resultAppendList_, const ZentuMethod*)
{
    // Fetched virtually so that a derived class can supply another camera. Without a live one the
    // result list is left untouched.
    CameraRef* camera = CallVirtual_VornaEngine_EventSystems_BaseRaycaster_get_eventCamera(self);
    if (!ui_support::Live(camera))
        return;
    const Ray ray = RayOf(camera, eventData_->m_Position);
    ManagedArray* hits = Call_VornaEngine_Physics_RaycastAll_VornaEngine_Ray_Single_Int32(
        ray, ClipSpan(camera), Call_VornaEngine_EventSystems_PhysicsRaycaster_get_effectiveEventMask(self));
    // Read once, since sorting only moves elements within the array and leaves its length alone.
    const int32_t count = LengthOf(hits);
    // An insertion sort inside the array: the hits stay in managed memory.
    for (int32_t i = 1; i < count; ++i)
        for (int32_t j = i; j > 0 && HitAt<VornaEngine_RaycastHit_t>(hits, j)->m_Distance < HitAt<VornaEngine_RaycastHit_t>(hits, j - 1)->m_Distance; --j)
        {
            // Neighbours are exchanged by value until the element on the left is no farther away.
            // Distances 5, 2, 3 become 2, 5, 3 and then 2, 3, 5. The strict less-than in the loop
            // condition is what stops equal distances from changing places.
            VornaEngine_RaycastHit_t swap = *HitAt<VornaEngine_RaycastHit_t>(hits, j);
            *HitAt<VornaEngine_RaycastHit_t>(hits, j) = *HitAt<VornaEngine_RaycastHit_t>(hits, j - 1);
            *HitAt<VornaEngine_RaycastHit_t>(hits, j - 1) = swap;
        }
    for (int32_t i = 0; i < count; ++i)
    {
        VornaEngine_RaycastHit_t* hit = HitAt<VornaEngine_RaycastHit_t>(hits, i);
        // Value initialisation matters here: the depth, sorting layer and sorting order are not
        // assigned below and so stay 0 for 3D hits.
        HitRecord result{};
        result.m_GameObject = Call_VornaEngine_Component_get_gameObject(hit->m_Collider);
        result.module = self;
        result.distance = hit->m_Distance;
        result.worldPosition = hit->m_Point;
        result.worldNormal = hit->m_Normal;
        result.screenPosition = eventData_->m_Position;
        // Since the hits are already sorted, the indexes rise with distance, continuing from
        // whatever the list held before this call.
        result.index = NextIndex(resultAppendList_);
        Append(resultAppendList_, result);
    }
}

// ---- Physics2DRaycaster

void VornaEngine_EventSystems_Physics2DRaycaster_ctor(Physics2DCaster* self, const ZentuMethod*) { Call_VornaEngine_EventSystems_PhysicsRaycaster_ctor(self); }

// The 2D hits along the ray in the physics' order; distance from the camera to the hit's transform, the
// sorting values of the hit object's renderer when it has one.
void VornaEngine_EventSystems_Physics2DRaycaster_Raycast_VornaEngine_EventSystems_PointerEventData_System_Collections_Generic_List_1_VornaEngine_EventSystems_RaycastResult(
    Physics2DCaster* self, PointerRecord* eventData_, HitList* resultAppendList_, const ZentuMethod*)
{
    CameraRef* camera = CallVirtual_VornaEngine_EventSystems_BaseRaycaster_get_eventCamera(self);
    if (!ui_support::Live(camera))
        return;
    const Ray ray = RayOf(camera, eventData_->m_Position);
    // The 2D query takes only x and y, so the z parts of the ray's origin and direction are
    // dropped. A ray with direction (0, 0, 1) is therefore passed on with direction (0, 0).
    ManagedArray* hits = Call_VornaEngine_Physics2D_RaycastAll_VornaEngine_Vector2_VornaEngine_Vector2_Single_Int32(
        Vector2{ray.m_Origin.x, ray.m_Origin.y}, Vector2{ray.m_Direction.x, ray.m_Direction.y}, ClipSpan(camera),
        Call_VornaEngine_EventSystems_PhysicsRaycaster_get_effectiveEventMask(self));
    // Read once before the loop, because every hit is measured from this same point.
    const Vector3 cameraPosition = Call_VornaEngine_Transform_get_position(Call_VornaEngine_Component_get_transform(camera));
    for (int32_t i = 0; i < LengthOf(hits); ++i)
    {
        VornaEngine_RaycastHit2D_t* hit = HitAt<VornaEngine_RaycastHit2D_t>(hits, i);
        // The renderer is looked up on the collider's own object, while the distance below uses
        // the transform that the hit reports.
        GameObjectRef* object = Call_VornaEngine_Component_get_gameObject(hit->m_Collider);
        auto* renderer = reinterpret_cast<VornaEngine_Renderer_t*>(
            Call_VornaEngine_GameObject_GetComponent_System_Type(object, ui_support::TypeObjectOf(zentu::gen::kType_VornaEngine_Renderer)));
        const Vector3 hitPosition = Call_VornaEngine_Transform_get_position(Call_VornaEngine_RaycastHit2D_get_transform(hit));
        const Vector3 apart = Minus(cameraPosition, hitPosition);
        HitRecord result{};
        result.m_GameObject = object;
        result.module = self;
        // Straight-line distance between two transform positions, not the distance along the ray
        // to the point that was hit. With the camera at (0, 3, -4) and the object at the origin,
        // it is the square root of 9 + 16, which is 5.
        result.distance = std::sqrt(Dot3(apart, apart));
        // 2D hits carry only x and y, so z is filled with 0 for both the point and the normal.
        result.worldPosition = Vector3{hit->m_Point.x, hit->m_Point.y, 0};
        result.worldNormal = Vector3{hit->m_Normal.x, hit->m_Normal.y, 0};
        result.screenPosition = eventData_->m_Position;
        result.index = NextIndex(resultAppendList_);
        // The renderer is optional. A collider on an object without one is still reported, with
        // sorting layer 0 and sorting order 0.
        result.sortingLayer = ui_support::Live(renderer) ? Call_VornaEngine_Renderer_get_sortingLayerID(renderer) : 0;
        result.sortingOrder = ui_support::Live(renderer) ? Call_VornaEngine_Renderer_get_sortingOrder(renderer) : 0;
        Append(resultAppendList_, result);
    }
}

// ---- GraphicRaycaster

void VornaEngine_UI_GraphicRaycaster_cctor(const ZentuMethod*)
{
    // One list shared by all graphic ray casters as working space for RaycastGraphics. It must
    // exist before the first raycast, which clears it without a null check.
    Statics_VornaEngine_UI_GraphicRaycaster()->s_SortedGraphics = New_System_Collections_Generic_List_1_VornaEngine_UI_Graphic();
}
void VornaEngine_UI_GraphicRaycaster_ctor(GraphicCaster* self, const ZentuMethod*)
{
    // By default graphics facing away are skipped, nothing blocks, and the blocking mask covers
    // all layers, so turning blocking on later needs no mask to be set.
    self->m_IgnoreReversedGraphics = true;
    self->m_BlockingObjects = kBlockNone;
    self->m_BlockingMask.m_Mask = -1;
    // Each ray caster owns this list and reuses it for every raycast, unlike the static sorting
    // list that all of them share.
    self->m_RaycastResults = New_System_Collections_Generic_List_1_VornaEngine_UI_Graphic();
    Call_VornaEngine_EventSystems_BaseRaycaster_ctor(self);
}

CanvasRef* VornaEngine_UI_GraphicRaycaster_get_canvas(GraphicCaster* self, const ZentuMethod*)
{
    // The canvas is cached after the first successful lookup and searched for again once the
    // cached one is no longer live.
    if (ui_support::Live(self->m_Canvas))
        return self->m_Canvas;
    self->m_Canvas = reinterpret_cast<CanvasRef*>(Call_VornaEngine_Component_GetComponent_System_Type(self, ui_support::TypeObjectOf(zentu::gen::kType_VornaEngine_Canvas)));
    // May be null when the object has no canvas. Raycast tests the result for liveness before
    // using it.
    return self->m_Canvas;
}
int32_t VornaEngine_UI_GraphicRaycaster_get_sortOrderPriority(GraphicCaster* self, const ZentuMethod*)
{
    CanvasRef* canvas = Call_VornaEngine_UI_GraphicRaycaster_get_canvas(self);
    // Only an overlay canvas reports its own order here. For the other modes the lowest value is
    // returned, the same as the base class gives.
    return Call_VornaEngine_Canvas_get_renderMode(canvas) == kOverlayCanvas ? Call_VornaEngine_Canvas_get_sortingOrder(canvas) : kLowestPriority;
}
int32_t VornaEngine_UI_GraphicRaycaster_get_renderOrderPriority(GraphicCaster* self, const ZentuMethod*)
{
    CanvasRef* canvas = Call_VornaEngine_UI_GraphicRaycaster_get_canvas(self);
    // Follows the same rule as the sort order, but reads the canvas's render order.
    return Call_VornaEngine_Canvas_get_renderMode(canvas) == kOverlayCanvas ? Call_VornaEngine_Canvas_get_renderOrder(canvas) : kLowestPriority;
}
bool VornaEngine_UI_GraphicRaycaster_get_ignoreReversedGraphics(GraphicCaster* self, const ZentuMethod*) { return self->m_IgnoreReversedGraphics; }
void VornaEngine_UI_GraphicRaycaster_set_ignoreReversedGraphics_Boolean(GraphicCaster* self, bool value_, const ZentuMethod*)
{
    self->m_IgnoreReversedGraphics = value_;
}
int32_t VornaEngine_UI_GraphicRaycaster_get_blockingObjects(GraphicCaster* self, const ZentuMethod*) { return self->m_BlockingObjects; }
void VornaEngine_UI_GraphicRaycaster_set_blockingObjects_VornaEngine_UI_GraphicRaycaster_BlockingObjectKind(GraphicCaster* self, int32_t value_, const ZentuMethod*)
{
    self->m_BlockingObjects = value_;
}

// None for an overlay canvas or a camera canvas without its camera; else its camera, or the main camera.
CameraRef* VornaEngine_UI_GraphicRaycaster_get_eventCamera(GraphicCaster* self, const ZentuMethod*)
{
    CanvasRef* canvas = Call_VornaEngine_UI_GraphicRaycaster_get_canvas(self);
    const int32_t mode = Call_VornaEngine_Canvas_get_renderMode(canvas);
    CameraRef* worldCamera = Call_VornaEngine_Canvas_get_worldCamera(canvas);
    // An overlay canvas returns null even if a camera is assigned to it. Raycast relies on that
    // null to measure the pointer against the screen instead of a camera's view.
    if (mode == kOverlayCanvas || (mode == kCameraCanvas && !ui_support::Live(worldCamera)))
        return nullptr;
    // Reached by a camera canvas whose camera is live, or by a canvas in one of the remaining
    // modes. Only the latter can fall back to the main camera.
    return ui_support::Live(worldCamera) ? worldCamera : Call_VornaEngine_Camera_get_main();
}

void VornaEngine_UI_GraphicRaycaster_Raycast_VornaEngine_EventSystems_PointerEventData_System_Collections_Generic_List_1_VornaEngine_EventSystems_RaycastResult(
    GraphicCaster* self, PointerRecord* eventData_, HitList* resultAppendList_, const ZentuMethod*)
{
    // The work runs in a fixed order: reject a pointer outside the view, find how far away the
    // nearest blocker lets graphics be hit, collect the graphics under the pointer by depth, then
    // drop those facing away, behind the ray or blocked.
    CanvasRef* canvas = Call_VornaEngine_UI_GraphicRaycaster_get_canvas(self);
    if (!ui_support::Live(canvas))
        return;
    CameraRef* camera = CallVirtual_VornaEngine_EventSystems_BaseRaycaster_get_eventCamera(self);
    const Vector2 position = eventData_->m_Position;
    // Pointer position scaled so that the view runs from 0 to 1 on both axes. Without a camera,
    // (960, 270) on a 1920 by 1080 screen gives (0.5, 0.25).
    Vector2 viewport;
    if (camera == nullptr)
        viewport = Vector2{position.x / static_cast<float>(Call_VornaEngine_Screen_get_width()), position.y / static_cast<float>(Call_VornaEngine_Screen_get_height())};
    else
    {
        const Vector3 v = Call_VornaEngine_Camera_ScreenToViewportPoint_VornaEngine_Vector3(camera, Vector3{position.x, position.y, 0});
        viewport = Vector2{v.x, v.y};
    }
    // The edges count as inside, since exactly 0 and exactly 1 pass. A pointer outside ends the
    // call before any physics query or graphic test is made.
    if (viewport.x < 0 || viewport.x > 1 || viewport.y < 0 || viewport.y > 1)
        return;

    float hitDistance = kLargestFloat;
    // Stays zero when there is no camera. The places that read it, the blocking queries and the
    // distance calculation, both require a camera first.
    Ray ray{};
    if (camera != nullptr)
        ray = RayOf(camera, position);
    const int32_t mode = Call_VornaEngine_Canvas_get_renderMode(canvas);
    // Blocking needs the camera's clip planes: a camera canvas without its camera is not blocked.
    if (mode != kOverlayCanvas && self->m_BlockingObjects != kBlockNone && camera != nullptr)
    {
        const float dist = ClipSpan(camera);
        if (self->m_BlockingObjects == kBlock3D || self->m_BlockingObjects == kBlockAll)
        {
            VornaEngine_RaycastHit_t hit{};
            // A hit yields its distance along the ray. A miss yields the largest float, so nothing
            // is blocked by 3D colliders.
            hitDistance = Call_VornaEngine_Physics_Raycast_VornaEngine_Ray_VornaEngine_RaycastHitRef_Single_Int32(ray, &hit, dist, self->m_BlockingMask.m_Mask)
                              ? hit.m_Distance
                              : kLargestFloat;
        }
        if (self->m_BlockingObjects == kBlock2D || self->m_BlockingObjects == kBlockAll)
        {
            VornaEngine_RaycastHit2D_t hit = Call_VornaEngine_Physics2D_Raycast_VornaEngine_Vector2_VornaEngine_Vector2_Single_Int32(
                Vector2{ray.m_Origin.x, ray.m_Origin.y}, Vector2{ray.m_Direction.x, ray.m_Direction.y}, dist, self->m_BlockingMask.m_Mask);
            // The 2D hit reports how far along the query it lies as a fraction, so it is scaled
            // back by the query length: 0.25 of 100 gives 25. A miss leaves the blocking distance
            // as it was.
            if (ui_support::Live(hit.m_Collider))
                hitDistance = hit.m_Fraction * dist;
        }
    }

    GraphicList* found = self->m_RaycastResults;
    // Needed before each use because RaycastGraphics only adds to the list it is given. Without
    // it, graphics from the previous raycast would be reported again.
    Call_System_Collections_Generic_List_1_VornaEngine_UI_Graphic_Clear(found);
    Call_VornaEngine_UI_GraphicRaycaster_RaycastGraphics_VornaEngine_Canvas_VornaEngine_Camera_VornaEngine_Vector2_System_Collections_Generic_List_1_VornaEngine_UI_Graphic(
        canvas, camera, position, found);
    // The direction the viewer looks in: the camera's rotated z axis, or plain world z when there
    // is no camera.
    const Vector3 viewerForward =
        camera != nullptr ? Rotated(Call_VornaEngine_Transform_get_rotation(Call_VornaEngine_Component_get_transform(camera)), Vector3{0, 0, 1}) : Vector3{0, 0, 1};
    for (int32_t i = 0; i < Call_System_Collections_Generic_List_1_VornaEngine_UI_Graphic_get_Count(found); ++i)
    {
        GraphicRef* graphic = Call_System_Collections_Generic_List_1_VornaEngine_UI_Graphic_get_Item_Int32(found, i);
        GameObjectRef* object = Call_VornaEngine_Component_get_gameObject(graphic);
        VornaEngine_Transform_t* transform = Call_VornaEngine_Component_get_transform(graphic);
        const Vector3 forward = Rotated(Call_VornaEngine_Transform_get_rotation(transform), Vector3{0, 0, 1});
        // The dot product is positive when the graphic's z axis points broadly the same way as the
        // viewer looks. Turned 60 degrees about y it gives 0.5 and is kept. Edge-on gives 0 and
        // turned fully round gives -1, and both are skipped.
        if (self->m_IgnoreReversedGraphics && Dot3(viewerForward, forward) <= 0)
            continue;
        // On an overlay canvas this stays 0. The blocking distance is still the largest float
        // there, so the comparison below drops nothing.
        float distance = 0;
        if (camera != nullptr && mode != kOverlayCanvas)
        {
            // Where the pointer's ray crosses the graphic's plane, measured along the ray. With
            // the ray starting at (0, 0, -10) toward +z and an unrotated graphic at z = 5, it is
            // 15 / 1 = 15. A negative value means the plane lies behind the ray's start.
            distance = Dot3(forward, Minus(Call_VornaEngine_Transform_get_position(transform), ray.m_Origin)) / Dot3(forward, ray.m_Direction);
            if (distance < 0)
                continue;
        }
        // A tie goes to the collider. A graphic at 15 is dropped by a blocker at 12 or at exactly
        // 15, and kept when the blocker is at 20.
        if (distance >= hitDistance)
            continue;
        // The world position and normal are not assigned for graphics and stay zero.
        HitRecord result{};
        result.m_GameObject = object;
        result.module = self;
        result.distance = distance;
        result.screenPosition = position;
        result.index = NextIndex(resultAppendList_);
        // Found graphics arrive largest depth first, so the indexes given out above rise as depth
        // falls. The sorting layer and order below come from the canvas and are the same for each
        // of its hits.
        result.depth = Call_VornaEngine_UI_Graphic_get_depth(graphic);
        result.sortingLayer = Call_VornaEngine_Canvas_get_cachedSortingLayerValue(canvas);
        result.sortingOrder = Call_VornaEngine_Canvas_get_sortingOrder(canvas);
        Append(resultAppendList_, result);
    }
}

// The drawn graphics whose rectangle holds the point and whose filters accept it, largest depth first.
void VornaEngine_UI_GraphicRaycaster_RaycastGraphics_VornaEngine_Canvas_VornaEngine_Camera_VornaEngine_Vector2_System_Collections_Generic_List_1_VornaEngine_UI_Graphic(
    CanvasRef* canvas_, CameraRef* eventCamera_, Vector2 pointerPosition_, GraphicList* results_, const ZentuMethod*)
{
    auto* registered = Call_VornaEngine_UI_GraphicRegistry_GetGraphics_VornaEngine_Canvas(canvas_);
    // Because this list is shared by every graphic ray caster, code called while it is being
    // filled or sorted, such as the virtual filter check below, must not start another graphic
    // raycast: that would clear it midway.
    GraphicList* sorted = Statics_VornaEngine_UI_GraphicRaycaster()->s_SortedGraphics;
    Call_System_Collections_Generic_List_1_VornaEngine_UI_Graphic_Clear(sorted);
    const int32_t count = CallInterface_System_Collections_Generic_ICollection_1_VornaEngine_UI_Graphic_get_Count(registered);
    for (int32_t i = 0; i < count; ++i)
    {
        auto* graphic = reinterpret_cast<GraphicRef*>(CallInterface_System_Collections_Generic_IList_1_VornaEngine_UI_Graphic_get_Item_Int32(registered, i));
        // A depth of -1 marks a graphic that is not drawn. It is rejected before the rectangle and
        // filter tests are made.
        if (Call_VornaEngine_UI_Graphic_get_depth(graphic) == -1)
            continue;
        if (!Call_VornaEngine_RectTransformUtility_RectangleContainsScreenPoint_VornaEngine_RectTransform_VornaEngine_Vector2_VornaEngine_Camera(
                Call_VornaEngine_UI_Graphic_get_rectTransform(graphic), pointerPosition_, eventCamera_))
            continue;
        // Asked only of graphics whose rectangle holds the pointer. The call is virtual, so a
        // graphic type can refuse the hit in its own way.
        if (CallVirtual_VornaEngine_UI_Graphic_PassesRaycastFilters_VornaEngine_Vector2_VornaEngine_Camera(graphic, pointerPosition_, eventCamera_))
            Call_System_Collections_Generic_List_1_VornaEngine_UI_Graphic_Add_T(sorted, graphic);
    }
    const int32_t kept = Call_System_Collections_Generic_List_1_VornaEngine_UI_Graphic_get_Count(sorted);
    for (int32_t i = 1; i < kept; ++i)
        for (int32_t j = i; j > 0; --j)
        {
            GraphicRef* later = Call_System_Collections_Generic_List_1_VornaEngine_UI_Graphic_get_Item_Int32(sorted, j);
            GraphicRef* earlier = Call_System_Collections_Generic_List_1_VornaEngine_UI_Graphic_get_Item_Int32(sorted, j - 1);
            // Each graphic moves forward while it is strictly deeper than its left neighbour.
            // Depths 2, 7, 4 become 7, 2, 4 and then 7, 4, 2. Stopping on equality as well keeps
            // graphics of the same depth in their registered order.
            if (Call_VornaEngine_UI_Graphic_get_depth(later) <= Call_VornaEngine_UI_Graphic_get_depth(earlier))
                break;
            // Both references are already held in locals, so overwriting slot j does not lose the
            // graphic that goes into slot j - 1.
            Call_System_Collections_Generic_List_1_VornaEngine_UI_Graphic_set_Item_Int32_T(sorted, j, earlier);
            Call_System_Collections_Generic_List_1_VornaEngine_UI_Graphic_set_Item_Int32_T(sorted, j - 1, later);
        }
    // Copied out so that the caller keeps its own list when the shared one is cleared by the next
    // raycast. Entries are added after whatever the target already holds, which is why emptying it
    // is the caller's job.
    for (int32_t i = 0; i < kept; ++i)
        Call_System_Collections_Generic_List_1_VornaEngine_UI_Graphic_Add_T(results_, Call_System_Collections_Generic_List_1_VornaEngine_UI_Graphic_get_Item_Int32(sorted, i));
}
