// The managed side of the canvas UI: rectangle transform properties through their engine calls, corners,
// edge and axis sizing; the rectangle-transform utility's rays, screen-point conversions and layout
// mirroring; the will-render and reapply-driven-properties events; and the canvas renderer's vertex limit.
#include "VornaEngine.gen.h"
#include "scripts/corlib/DelegateBodies.h"

using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;
using RectTransform = VornaEngine::RectTransform;
using Vector2 = VornaEngine::Vector2;
using Vector3 = VornaEngine::Vector3;

namespace canvas_bodies
{
// Turns engine calls that work through struct pointers into functions that take and return structs
// by value, and builds the layout arithmetic on top of them. A vector read from a rectangle is a
// copy, so a change to one axis is made by reading the property, editing the copy and writing it
// back through the setter. Screen points pass through a chain: a ray, then its hit on the
// rectangle's plane, then that hit in local space. The two static events each keep their
// subscribers in a single combined delegate, which is null while nobody listens. Vertex input
// above the limit is reported and replaced by empty input before it reaches the renderer.
constexpr int32_t kMaxCanvasVertices = 65535;

// Takes void* so that both event delegate types can be passed to Combine and Remove; the cast
// changes only the static type and checks nothing.
System::Delegate* AsDelegate(void* d) { return reinterpret_cast<System::Delegate*>(d); }

// Makes a new managed string on each call and types it as an object, because the error log call
// takes an object rather than a string.
zentu::vm::ManagedObject* Text(const char* text)
{
    return reinterpret_cast<zentu::vm::ManagedObject*>(zentu::vm::ZentuStringNewFromCString(text));
}

// The address points into the array's own storage, so writing through it changes the caller's
// array. It makes no length test of its own; both corner functions call HoldsFourCorners first.
Vector3* Corner(ManagedArray* corners, uint32_t index)
{
    return static_cast<Vector3*>(zentu::vm::ZentuArrayGetElementAddress(corners, sizeof(Vector3), index));
}

// A null array counts as too short, so callers need no separate null test. Longer arrays are
// accepted, and elements past index 3 are left as they were.
bool HoldsFourCorners(ManagedArray* corners) { return corners && zentu::vm::ZentuArrayGetLength(corners) >= 4; }

Vector2 MakeVector2(float x, float y)
{
    Vector2 v{};
    v.x = x;
    v.y = y;
    return v;
}

Vector3 MakeVector3(float x, float y, float z)
{
    Vector3 v{};
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}

// Asks the engine's own object-to-bool conversion instead of comparing the pointer with null.
// Callers hand it the result of a failed type test directly, so it has to keep accepting null.
bool Alive(void* object)
{
    return Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(reinterpret_cast<VornaEngine::Object*>(object));
}

VornaEngine::Transform* AsTransform(RectTransform* rect) { return reinterpret_cast<VornaEngine::Transform*>(rect); }

// The child of `rect` at `index` when it is itself a rectangle transform and alive, else null.
RectTransform* RectChild(RectTransform* rect, int32_t index)
{
    // The type test gives null for a child that is a plain transform, and Alive then turns that
    // into the null result. Callers skip such a child together with everything below it.
    RectTransform* child = IsInst_VornaEngine_RectTransform(AsTransform(rect)->GetChild(index));
    return Alive(child) ? child : nullptr;
}

// Only reports; dropping the vertices is left to the two SetVertices overloads. The renderer goes
// along as the log call's second argument, which ties the message to that object.
void WarnTooManyVertices(VornaEngine::CanvasRenderer* renderer)
{
    // Boxing reads the value through a pointer, so the local's type has to match the boxed type,
    // UInt16. The limit of 65535 is exactly the largest value that fits; a higher limit would need
    // both types widened.
    uint16_t limit = kMaxCanvasVertices;
    zentu::vm::ManagedObject* boxed =
        zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_UInt16), &limit);
    zentu::vm::ManagedString* message = Call_System_String_Format_String_Object(
        zentu::vm::ZentuStringNewFromCString(
            "A canvas renderer takes at most {0} vertices; the vertices given were dropped."),
        boxed);
    Call_VornaEngine_Debug_LogWarning_Object_VornaEngine_Object(reinterpret_cast<zentu::vm::ManagedObject*>(message),
                                                                renderer);
}
} // namespace canvas_bodies

// ---- RectTransform ----

VornaEngine::Rect VornaEngine_RectTransform_get_rect(RectTransform* self, const ZentuMethod*)
{
    // The engine call fills the struct through the pointer; zeroing it first means no
    // indeterminate fields can be returned.
    VornaEngine::Rect value{};
    self->INTERNAL_get_rect(&value);
    return value;
}

// Generates a getter and a setter for one Vector2 property. The getter returns a copy, so editing
// the result does nothing until it is passed to the setter. The setter can hand over the address
// of its own parameter because that is already a private copy of the caller's value.
#define VORNA_RECT_VECTOR_PROPERTY(NAME)                                                                               \
    Vector2 VornaEngine_RectTransform_get_##NAME(RectTransform* self, const ZentuMethod*)                              \
    {                                                                                                                  \
        Vector2 value{};                                                                                               \
        Call_VornaEngine_RectTransform_INTERNAL_get_##NAME##_VornaEngine_Vector2Ref(self, &value);                     \
        return value;                                                                                                  \
    }                                                                                                                  \
    void VornaEngine_RectTransform_set_##NAME##_VornaEngine_Vector2(RectTransform* self, Vector2 value_,               \
                                                                    const ZentuMethod*)                                \
    {                                                                                                                  \
        Call_VornaEngine_RectTransform_INTERNAL_set_##NAME##_VornaEngine_Vector2Ref(self, &value_);                    \
    }

// The names are pasted into both the function names and the internal call names, so each must
// match the engine's spelling exactly.
VORNA_RECT_VECTOR_PROPERTY(anchorMin)
VORNA_RECT_VECTOR_PROPERTY(anchorMax)
VORNA_RECT_VECTOR_PROPERTY(anchoredPosition)
VORNA_RECT_VECTOR_PROPERTY(sizeDelta)
VORNA_RECT_VECTOR_PROPERTY(pivot)
#undef VORNA_RECT_VECTOR_PROPERTY

void VornaEngine_RectTransform_GetLocalCorners_VornaEngine_Vector3Array(RectTransform* self, ManagedArray* corners_,
                                                                        const ZentuMethod*)
{
    // A null or short array is logged and left untouched. The caller gets no return value to tell
    // it so.
    if (!canvas_bodies::HoldsFourCorners(corners_))
    {
        Call_VornaEngine_Debug_LogError_Object(
            canvas_bodies::Text("GetLocalCorners needs an array of at least four elements."));
        return;
    }
    // The rectangle is fetched once, so all four corners come from the same reading.
    const VornaEngine::Rect r = self->rect();
    // The rectangle stores a minimum and a size, so the far edges are sums: a minimum of (-50,
    // -20) with size 100 by 40 gives x from -50 to 50 and y from -20 to 20. The corners are then
    // written in a fixed order, (x0, y0), (x0, y1), (x1, y1), (x1, y0), which walks round the
    // outline, with z at 0 in local space.
    const float x0 = r.m_XMin, y0 = r.m_YMin, x1 = r.m_XMin + r.m_Width, y1 = r.m_YMin + r.m_Height;
    *canvas_bodies::Corner(corners_, 0) = canvas_bodies::MakeVector3(x0, y0, 0.0f);
    *canvas_bodies::Corner(corners_, 1) = canvas_bodies::MakeVector3(x0, y1, 0.0f);
    *canvas_bodies::Corner(corners_, 2) = canvas_bodies::MakeVector3(x1, y1, 0.0f);
    *canvas_bodies::Corner(corners_, 3) = canvas_bodies::MakeVector3(x1, y0, 0.0f);
}

// Uses the caller's array as its working space: the local corners are written into it first and
// then replaced one by one by their world positions. The corner order is therefore that of
// GetLocalCorners.
void VornaEngine_RectTransform_GetWorldCorners_VornaEngine_Vector3Array(RectTransform* self, ManagedArray* corners_,
                                                                        const ZentuMethod*)
{
    // Tested here as well as in GetLocalCorners, since that function returns nothing on failure
    // and the loop below would otherwise go on to index a null or short array. It also lets the
    // message name the function that was called.
    if (!canvas_bodies::HoldsFourCorners(corners_))
    {
        Call_VornaEngine_Debug_LogError_Object(
            canvas_bodies::Text("GetWorldCorners needs an array of at least four elements."));
        return;
    }
    self->GetLocalCorners(corners_);
    VornaEngine::Transform* transform = self->transform();
    for (uint32_t i = 0; i < 4; ++i)
    {
        // The same element is read and then overwritten, so each corner must be transformed
        // exactly once.
        Vector3* corner = canvas_bodies::Corner(corners_, i);
        *corner = Call_VornaEngine_Transform_TransformPoint_VornaEngine_Vector3(transform, *corner);
    }
}

// Pins the rectangle to one edge of its parent at a given distance and with a given size, touching
// only the axis that edge lies on. Both anchors move to the edge, the size is set, and the
// position is worked out from the pivot.
void VornaEngine_RectTransform_SetInsetAndSizeFromParentEdge_Int32_Single_Single(RectTransform* self, int32_t edge_,
                                                                                 float inset_, float size_,
                                                                                 const ZentuMethod*)
{
    // Edges 2 and 3 lie on axis 1 (y); any other value is handled as axis 0 (x).
    const int32_t axis = (edge_ == 2 || edge_ == 3) ? 1 : 0;
    // Edges 1 and 2 sit at the high end of their axis, where the anchor is 1; the others use
    // anchor 0.
    const bool farSide = edge_ == 1 || edge_ == 2;
    const float end = farSide ? 1.0f : 0.0f;

    Vector2 anchorMin = self->anchorMin();
    anchorMin.set_Item(axis, end);
    self->set_anchorMin(anchorMin);
    Vector2 anchorMax = self->anchorMax();
    anchorMax.set_Item(axis, end);
    self->set_anchorMax(anchorMax);

    // With both anchors at the same point on this axis, the anchors add no size of their own, so
    // the size delta is the full size.
    Vector2 sizeDelta = self->sizeDelta();
    sizeDelta.set_Item(axis, size_);
    self->set_sizeDelta(sizeDelta);

    Vector2 pivot = self->pivot();
    const float p = pivot.get_Item(axis);
    Vector2 position = self->anchoredPosition();
    // The position locates the pivot relative to the edge, so the part of the size between pivot
    // and edge is added to the inset. With inset 10, size 100 and pivot 0.25, the near side gives
    // 10 + 25 = 35. The far side gives -10 - 75 = -85, and the rectangle then spans -110 to -10
    // from that edge.
    position.set_Item(axis, farSide ? -inset_ - (1.0f - p) * size_ : inset_ + size_ * p);
    self->set_anchoredPosition(position);
}

// Leaves anchors, pivot and position alone and reaches the wanted size through the size delta
// only.
void VornaEngine_RectTransform_SetSizeWithCurrentAnchors_Int32_Single(RectTransform* self, int32_t axis_, float size_,
                                                                      const ZentuMethod*)
{
    Vector2 parent = self->GetParentSize();
    Vector2 sizeDelta = self->sizeDelta();
    Vector2 anchorMax = self->anchorMax();
    Vector2 anchorMin = self->anchorMin();
    // The fraction of the parent covered between the anchors on this axis; it is 0 when they
    // coincide.
    const float spread = anchorMax.get_Item(axis_) - anchorMin.get_Item(axis_);
    // The actual size is the anchored share of the parent plus the delta, so the delta is what
    // remains. For a parent 800 wide, anchors 0.25 and 0.75 and a wanted size of 500, the share is
    // 400 and the delta 100. A wanted size below the share gives a negative delta.
    sizeDelta.set_Item(axis_, size_ - parent.get_Item(axis_) * spread);
    self->set_sizeDelta(sizeDelta);
}

// A missing parent, or one that is not a rectangle transform, counts as size zero.
// SetSizeWithCurrentAnchors then subtracts nothing, and the size delta becomes the requested size
// itself.
Vector2 VornaEngine_RectTransform_GetParentSize(RectTransform* self, const ZentuMethod*)
{
    RectTransform* parent = IsInst_VornaEngine_RectTransform(canvas_bodies::AsTransform(self)->parent());
    if (!canvas_bodies::Alive(parent))
        return canvas_bodies::MakeVector2(0.0f, 0.0f);
    const VornaEngine::Rect r = parent->rect();
    return canvas_bodies::MakeVector2(r.m_Width, r.m_Height);
}

void VornaEngine_RectTransform_SendReapplyDrivenProperties_VornaEngine_RectTransform(RectTransform* driven_,
                                                                                     const ZentuMethod*)
{
    // The delegate is read once into a local, so the one tested is the one invoked. It is null
    // until the first handler is added.
    if (auto* handlers = Statics_VornaEngine_RectTransform()->s_ReapplyDrivenProperties)
        Call_VornaEngine_RectTransform_ReapplyDrivenProperties_Invoke_VornaEngine_RectTransform(handlers, driven_);
}

// Combine does not change the delegate already stored but returns another one, so its result has
// to be written back. It accepts null on either side, which covers the first subscription. The
// result is typed as a plain delegate and is cast back to the event's type.
void VornaEngine_RectTransform_add_reapplyDrivenProperties_VornaEngine_RectTransform_ReapplyDrivenProperties(
    VornaEngine_RectTransform_ReapplyDrivenProperties_t* value_, const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_RectTransform();
    statics->s_ReapplyDrivenProperties =
        Cast_VornaEngine_RectTransform_ReapplyDrivenProperties(System::Delegate::Combine(
            canvas_bodies::AsDelegate(statics->s_ReapplyDrivenProperties), canvas_bodies::AsDelegate(value_)));
}

// Remove returns null once the last handler is gone, which is the state the send function tests
// for. Removing a handler that was never added leaves the list as it was.
void VornaEngine_RectTransform_remove_reapplyDrivenProperties_VornaEngine_RectTransform_ReapplyDrivenProperties(
    VornaEngine_RectTransform_ReapplyDrivenProperties_t* value_, const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_RectTransform();
    statics->s_ReapplyDrivenProperties =
        Cast_VornaEngine_RectTransform_ReapplyDrivenProperties(System::Delegate::Remove(
            canvas_bodies::AsDelegate(statics->s_ReapplyDrivenProperties), canvas_bodies::AsDelegate(value_)));
}

ZENTU_DELEGATE_CTOR(VornaEngine_RectTransform_ReapplyDrivenProperties)
void VornaEngine_RectTransform_ReapplyDrivenProperties_Invoke_VornaEngine_RectTransform(
    VornaEngine_RectTransform_ReapplyDrivenProperties_t* self, RectTransform* driven_, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), driven_);
}
zentu::vm::ManagedObject*
VornaEngine_RectTransform_ReapplyDrivenProperties_BeginInvoke_VornaEngine_RectTransform_System_AsyncCallback_Object(
    VornaEngine_RectTransform_ReapplyDrivenProperties_t* self, RectTransform* driven_, System::AsyncCallback* callback_,
    zentu::vm::ManagedObject* object_, const ZentuMethod*)
{
    // The argument array holds the object pointer itself, not the address of the parameter,
    // because the argument is a reference type.
    void* arguments[] = {driven_};
    return corlib::delegates::BeginInvokeCall(self, arguments, callback_, object_);
}
void VornaEngine_RectTransform_ReapplyDrivenProperties_EndInvoke_System_IAsyncResult(
    VornaEngine_RectTransform_ReapplyDrivenProperties_t* self, zentu::vm::ManagedObject* result_, const ZentuMethod*)
{
    corlib::delegates::EndInvokeCall(self, result_, nullptr);
}

// ---- RectDriveTracker: records nothing in this program ----

// Which driver drives which rectangle matters only to an editor: the tracker keeps nothing.
void VornaEngine_RectDriveTracker_Add_VornaEngine_Object_VornaEngine_RectTransform_Int32(VornaEngine::RectDriveTracker*,
                                                                                         VornaEngine::Object*,
                                                                                         RectTransform*, int32_t,
                                                                                         const ZentuMethod*)
{
}
// Has nothing to undo, since Add stores nothing.
void VornaEngine_RectDriveTracker_Clear(VornaEngine::RectDriveTracker*, const ZentuMethod*) {}

// ---- RectTransformUtility ----

void VornaEngine_RectTransformUtility_cctor(const ZentuMethod*)
{
    // Four elements is the smallest array that GetLocalCorners and GetWorldCorners accept, so this
    // shared one can be passed to either.
    Statics_VornaEngine_RectTransformUtility()->s_Corners = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Vector3), 4);
}

bool VornaEngine_RectTransformUtility_RectangleContainsScreenPoint_VornaEngine_RectTransform_VornaEngine_Vector2_VornaEngine_Camera(
    RectTransform* rect_, Vector2 screenPoint_, VornaEngine::Camera* cam_, const ZentuMethod*)
{
    return VornaEngine::RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint(rect_, &screenPoint_, cam_);
}

// Point and result both cross to the engine by address. The result starts at zero, so it has a
// defined value whatever the call writes.
Vector2 VornaEngine_RectTransformUtility_PixelAdjustPoint_VornaEngine_Vector2_VornaEngine_Transform_VornaEngine_Canvas(
    Vector2 point_, VornaEngine::Transform* elementTransform_, VornaEngine::Canvas* canvas_, const ZentuMethod*)
{
    Vector2 output = canvas_bodies::MakeVector2(0.0f, 0.0f);
    VornaEngine::RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint(&point_, elementTransform_, canvas_, &output);
    return output;
}

// With a live camera the camera builds the ray; without one, screen coordinates are taken directly
// as world x and y.
VornaEngine::Ray VornaEngine_RectTransformUtility_ScreenPointToRay_VornaEngine_Camera_VornaEngine_Vector2(
    VornaEngine::Camera* cam_, Vector2 screenPos_, const ZentuMethod*)
{
    if (canvas_bodies::Alive(cam_))
        return cam_->ScreenPointToRay(canvas_bodies::MakeVector3(screenPos_.x, screenPos_.y, 0.0f));
    // The ray starts at z = -100 and points along +z, so it runs straight at planes near z = 0.
    // Screen point (200, 150) gives origin (200, 150, -100), which meets the plane z = 0 at
    // distance 100, at (200, 150, 0).
    VornaEngine::Ray ray{};
    Call_VornaEngine_Ray_ctor_VornaEngine_Vector3_VornaEngine_Vector3(
        &ray, canvas_bodies::MakeVector3(screenPos_.x, screenPos_.y, -100.0f),
        canvas_bodies::MakeVector3(0.0f, 0.0f, 1.0f));
    return ray;
}

// Intersects the screen ray with the endless plane the rectangle lies in. A true result therefore
// does not mean the point is inside the rectangle's edges; RectangleContainsScreenPoint answers
// that. The output is zeroed first, so it is (0, 0, 0) whenever the result is false.
bool VornaEngine_RectTransformUtility_ScreenPointToWorldPointInRectangle_VornaEngine_RectTransform_VornaEngine_Vector2_VornaEngine_Camera_VornaEngine_Vector3Ref(
    RectTransform* rect_, Vector2 screenPoint_, VornaEngine::Camera* cam_, Vector3* worldPoint_, const ZentuMethod*)
{
    *worldPoint_ = canvas_bodies::MakeVector3(0.0f, 0.0f, 0.0f);
    VornaEngine::Ray ray = VornaEngine::RectTransformUtility::ScreenPointToRay(cam_, screenPoint_);
    VornaEngine::Transform* transform = canvas_bodies::AsTransform(rect_);
    // The rectangle's own backward direction (-z) turned into world space. For an unrotated
    // rectangle it faces a ray that travels along +z.
    const Vector3 normal = Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Vector3(
        transform->rotation(), canvas_bodies::MakeVector3(0.0f, 0.0f, -1.0f));
    VornaEngine::Plane plane{};
    // The transform's position is its pivot point and lies in the rectangle's plane, so together
    // with the normal it fixes the plane.
    Call_VornaEngine_Plane_ctor_VornaEngine_Vector3_VornaEngine_Vector3(&plane, normal, transform->position());
    float distance = 0.0f;
    // The distance along the ray is only used when the raycast reports a hit.
    if (!plane.Raycast(ray, &distance))
        return false;
    *worldPoint_ = ray.GetPoint(distance);
    return true;
}

// Shares the plane test, and so its meaning of success: points outside the rectangle's edges still
// give true.
bool VornaEngine_RectTransformUtility_ScreenPointToLocalPointInRectangle_VornaEngine_RectTransform_VornaEngine_Vector2_VornaEngine_Camera_VornaEngine_Vector2Ref(
    RectTransform* rect_, Vector2 screenPoint_, VornaEngine::Camera* cam_, Vector2* localPoint_, const ZentuMethod*)
{
    *localPoint_ = canvas_bodies::MakeVector2(0.0f, 0.0f);
    Vector3 world{};
    if (!VornaEngine::RectTransformUtility::ScreenPointToWorldPointInRectangle(rect_, screenPoint_, cam_, &world))
        return false;
    // Local coordinates are measured from the transform's origin, the pivot, not from a corner. A
    // hit on the plane has a local z of about 0, so dropping z loses nothing.
    const Vector3 local = canvas_bodies::AsTransform(rect_)->InverseTransformPoint(world);
    *localPoint_ = canvas_bodies::MakeVector2(local.x, local.y);
    return true;
}

// Mirrors the layout along one axis and leaves the other axis alone. Pivot, position and anchors
// are reflected; the size delta is not touched, because a mirror image keeps its size. A dead or
// null rectangle is ignored.
void VornaEngine_RectTransformUtility_FlipLayoutOnAxis_VornaEngine_RectTransform_Int32_Boolean_Boolean(
    RectTransform* rect_, int32_t axis_, bool keepPositioning_, bool recursive_, const ZentuMethod*)
{
    if (!canvas_bodies::Alive(rect_))
        return;
    if (recursive_)
    {
        // Children are always mirrored in full, with keepPositioning false, whatever was asked for
        // the top rectangle. That flag only keeps the outermost rectangle in place within its
        // parent.
        for (int32_t i = 0; i < canvas_bodies::AsTransform(rect_)->childCount(); ++i)
            if (RectTransform* child = canvas_bodies::RectChild(rect_, i))
                VornaEngine::RectTransformUtility::FlipLayoutOnAxis(child, axis_, false, true);
    }

    Vector2 pivot = rect_->pivot();
    // Reflects within the 0 to 1 range: a pivot of 0.25 becomes 0.75, and 0.5 stays put.
    pivot.set_Item(axis_, 1.0f - pivot.get_Item(axis_));
    rect_->set_pivot(pivot);
    if (keepPositioning_)
        return;

    Vector2 position = rect_->anchoredPosition();
    // The position is an offset from the anchors, so once the anchors are reflected it only
    // changes sign: 30 becomes -30.
    position.set_Item(axis_, -position.get_Item(axis_));
    rect_->set_anchoredPosition(position);

    Vector2 anchorMin = rect_->anchorMin();
    Vector2 anchorMax = rect_->anchorMax();
    // Saved because anchorMin is overwritten on the next line while anchorMax still needs the old
    // value. The two swap roles so that minimum stays below maximum: 0.1 and 0.4 become 0.6 and
    // 0.9. Reflecting each in place would give 0.9 and 0.6, the wrong way round.
    const float oldMin = anchorMin.get_Item(axis_);
    anchorMin.set_Item(axis_, 1.0f - anchorMax.get_Item(axis_));
    anchorMax.set_Item(axis_, 1.0f - oldMin);
    rect_->set_anchorMin(anchorMin);
    rect_->set_anchorMax(anchorMax);
}

// Swaps horizontal and vertical layout by exchanging x and y in each property. Unlike
// FlipLayoutOnAxis it also changes the size delta, since width and height trade places. Applying
// it twice restores the original values.
void VornaEngine_RectTransformUtility_FlipLayoutAxes_VornaEngine_RectTransform_Boolean_Boolean(RectTransform* rect_,
                                                                                               bool keepPositioning_,
                                                                                               bool recursive_,
                                                                                               const ZentuMethod*)
{
    if (!canvas_bodies::Alive(rect_))
        return;
    if (recursive_)
    {
        // As in the single-axis flip, children are handled before their parent and always with
        // keepPositioning false.
        for (int32_t i = 0; i < canvas_bodies::AsTransform(rect_)->childCount(); ++i)
            if (RectTransform* child = canvas_bodies::RectChild(rect_, i))
                VornaEngine::RectTransformUtility::FlipLayoutAxes(child, false, true);
    }

    rect_->set_pivot(VornaEngine::RectTransformUtility::GetTransposed(rect_->pivot()));
    rect_->set_sizeDelta(VornaEngine::RectTransformUtility::GetTransposed(rect_->sizeDelta()));
    // Pivot and size are already transposed here; the flag only holds back the position and the
    // anchors.
    if (keepPositioning_)
        return;
    rect_->set_anchoredPosition(VornaEngine::RectTransformUtility::GetTransposed(rect_->anchoredPosition()));
    rect_->set_anchorMin(VornaEngine::RectTransformUtility::GetTransposed(rect_->anchorMin()));
    rect_->set_anchorMax(VornaEngine::RectTransformUtility::GetTransposed(rect_->anchorMax()));
}

// (120, 40) becomes (40, 120). The input is a copy, so the caller's vector is unchanged.
Vector2 VornaEngine_RectTransformUtility_GetTransposed_VornaEngine_Vector2(Vector2 input_, const ZentuMethod*)
{
    return canvas_bodies::MakeVector2(input_.y, input_.x);
}

// ---- Canvas ----

void VornaEngine_Canvas_ForceUpdateCanvases(const ZentuMethod*) { VornaEngine::Canvas::SendWillRenderCanvases(); }

// ForceUpdateCanvases does nothing beyond calling this, so a forced update runs the subscribed
// handlers at once, within the caller's own call. With no handlers it does nothing.
void VornaEngine_Canvas_SendWillRenderCanvases(const ZentuMethod*)
{
    if (auto* handlers = Statics_VornaEngine_Canvas()->s_WillRenderCanvases)
        Call_VornaEngine_Canvas_WillRenderCanvases_Invoke(handlers);
}

// Follows the same read, combine and write-back steps as the reapplyDrivenProperties event.
void VornaEngine_Canvas_add_willRenderCanvases_VornaEngine_Canvas_WillRenderCanvases(
    VornaEngine_Canvas_WillRenderCanvases_t* value_, const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_Canvas();
    statics->s_WillRenderCanvases = Cast_VornaEngine_Canvas_WillRenderCanvases(System::Delegate::Combine(
        canvas_bodies::AsDelegate(statics->s_WillRenderCanvases), canvas_bodies::AsDelegate(value_)));
}

void VornaEngine_Canvas_remove_willRenderCanvases_VornaEngine_Canvas_WillRenderCanvases(
    VornaEngine_Canvas_WillRenderCanvases_t* value_, const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_Canvas();
    // The stored delegate becomes null when the last handler leaves, which the test in
    // SendWillRenderCanvases relies on.
    statics->s_WillRenderCanvases = Cast_VornaEngine_Canvas_WillRenderCanvases(System::Delegate::Remove(
        canvas_bodies::AsDelegate(statics->s_WillRenderCanvases), canvas_bodies::AsDelegate(value_)));
}

ZENTU_DELEGATE_CTOR(VornaEngine_Canvas_WillRenderCanvases)
void VornaEngine_Canvas_WillRenderCanvases_Invoke(VornaEngine_Canvas_WillRenderCanvases_t* self, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self));
}
zentu::vm::ManagedObject* VornaEngine_Canvas_WillRenderCanvases_BeginInvoke_System_AsyncCallback_Object(
    VornaEngine_Canvas_WillRenderCanvases_t* self, System::AsyncCallback* callback_, zentu::vm::ManagedObject* object_,
    const ZentuMethod*)
{
    // This delegate has no parameters, so null stands where the other event passes its argument
    // array.
    return corlib::delegates::BeginInvokeCall(self, nullptr, callback_, object_);
}
void VornaEngine_Canvas_WillRenderCanvases_EndInvoke_System_IAsyncResult(VornaEngine_Canvas_WillRenderCanvases_t* self,
                                                                         zentu::vm::ManagedObject* result_,
                                                                         const ZentuMethod*)
{
    corlib::delegates::EndInvokeCall(self, result_, nullptr);
}

// ---- CanvasRenderer ----

void VornaEngine_CanvasRenderer_SetColor_VornaEngine_Color(VornaEngine::CanvasRenderer* self, VornaEngine::Color color_,
                                                           const ZentuMethod*)
{
    // The internal call is static and takes the renderer as an ordinary argument, so self goes
    // through NotNull explicitly first.
    VornaEngine::CanvasRenderer::INTERNAL_CALL_SetColor(zentu::gen::NotNull(self), &color_);
}

// The caller's own list is emptied when it is too long, so the caller finds it with no elements
// afterwards.
void VornaEngine_CanvasRenderer_SetVertices_System_Collections_Generic_List_1_VornaEngine_UIVertex(
    VornaEngine::CanvasRenderer* self, System_Collections_Generic_List_1_VornaEngine_UIVertex_t* vertices_,
    const ZentuMethod*)
{
    // The limit itself is allowed: 65535 vertices pass, 65536 are dropped. The input is never cut
    // down to the first 65535.
    if (Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_get_Count(vertices_) >
        canvas_bodies::kMaxCanvasVertices)
    {
        canvas_bodies::WarnTooManyVertices(self);
        Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_Clear(vertices_);
    }
    // Reached in both cases, so after a warning the renderer is still given a list, now an empty
    // one.
    self->SetVerticesInternal(vertices_);
}

void VornaEngine_CanvasRenderer_SetVertices_VornaEngine_UIVertexArray_Int32(VornaEngine::CanvasRenderer* self,
                                                                            ManagedArray* vertices_, int32_t size_,
                                                                            const ZentuMethod*)
{
    if (size_ > canvas_bodies::kMaxCanvasVertices)
    {
        canvas_bodies::WarnTooManyVertices(self);
        // Only the count is reset; unlike the list overload, the caller's array keeps its
        // contents.
        size_ = 0;
    }
    self->SetVerticesInternalArray(vertices_, size_);
}

// The point and the camera are ignored: the group gives the same answer for every position, taken
// from its blocksRaycasts setting.
bool VornaEngine_CanvasGroup_AcceptsRaycastAt_VornaEngine_Vector2_VornaEngine_Camera(VornaEngine::CanvasGroup* self,
                                                                                     VornaEngine::Vector2,
                                                                                     VornaEngine::Camera*,
                                                                                     const ZentuMethod*)
{
    return self->blocksRaycasts();
}
