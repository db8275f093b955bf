// The managed side of the canvas UI: rectangle transform properties through their engine calls, corners,
// edge and axis sizing; the rectangle-transform utility's rays, screen-point conversions and layout
// mirroring; the will-render and reapply-driven-properties events; and the canvas renderer's vertex limit.
#include "VornaEngine.gen.h"
#include "scripts/corlib/DelegateBodies.h"

using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;
using RectTransform = VornaEngine_RectTransform_t;
using Vector2 = VornaEngine_Vector2_t;
using Vector3 = VornaEngine_Vector3_t;

namespace canvas_bodies
{
constexpr int32_t kMaxCanvasVertices = 65535;

System_Delegate_t* AsDelegate(void* d) { return reinterpret_cast<System_Delegate_t*>(d); }

zentu::vm::ManagedObject* Text(const char* text)
{
    return reinterpret_cast<zentu::vm::ManagedObject*>(zentu::vm::ZentuStringNewFromCString(text));
}

Vector3* Corner(ManagedArray* corners, uint32_t index)
{
    return static_cast<Vector3*>(zentu::vm::ZentuArrayGetElementAddress(corners, sizeof(Vector3), index));
}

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

bool Alive(void* object)
{
    return Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(object));
}

VornaEngine_Transform_t* AsTransform(RectTransform* rect) { return reinterpret_cast<VornaEngine_Transform_t*>(rect); }

// The child of `rect` at `index` when it is itself a rectangle transform and alive, else null.
RectTransform* RectChild(RectTransform* rect, int32_t index)
{
    RectTransform* child =
        IsInst_VornaEngine_RectTransform(Call_VornaEngine_Transform_GetChild_Int32(AsTransform(rect), index));
    return Alive(child) ? child : nullptr;
}

void WarnTooManyVertices(VornaEngine_CanvasRenderer_t* renderer)
{
    uint16_t limit = kMaxCanvasVertices;
    zentu::vm::ManagedObject* boxed =
        zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_UInt16), &limit);
    zentu::vm::ManagedString* message = Call_System_String_Format_String_Object(
        zentu::vm::ZentuStringNewFromCString(
            "A canvas renderer takes at most {0} vertices; the vertices given were dropped."),
        boxed);
    Call_VornaEngine_Debug_LogWarning_Object_VornaEngine_Object(reinterpret_cast<zentu::vm::ManagedObject*>(message),
                                                                reinterpret_cast<VornaEngine_Object_t*>(renderer));
}
} // namespace canvas_bodies

// ---- RectTransform ----

VornaEngine_Rect_t VornaEngine_RectTransform_get_rect(RectTransform* self, const ZentuMethod*)
{
    VornaEngine_Rect_t value{};
    Call_VornaEngine_RectTransform_INTERNAL_get_rect_VornaEngine_RectRef(self, &value);
    return value;
}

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

VORNA_RECT_VECTOR_PROPERTY(anchorMin)
VORNA_RECT_VECTOR_PROPERTY(anchorMax)
VORNA_RECT_VECTOR_PROPERTY(anchoredPosition)
VORNA_RECT_VECTOR_PROPERTY(sizeDelta)
VORNA_RECT_VECTOR_PROPERTY(pivot)
#undef VORNA_RECT_VECTOR_PROPERTY

void VornaEngine_RectTransform_GetLocalCorners_VornaEngine_Vector3Array(RectTransform* self, ManagedArray* corners_,
                                                                        const ZentuMethod*)
{
    if (!canvas_bodies::HoldsFourCorners(corners_))
    {
        Call_VornaEngine_Debug_LogError_Object(
            canvas_bodies::Text("GetLocalCorners needs an array of at least four elements."));
        return;
    }
    const VornaEngine_Rect_t r = Call_VornaEngine_RectTransform_get_rect(self);
    const float x0 = r.m_XMin, y0 = r.m_YMin, x1 = r.m_XMin + r.m_Width, y1 = r.m_YMin + r.m_Height;
    *canvas_bodies::Corner(corners_, 0) = canvas_bodies::MakeVector3(x0, y0, 0.0f);
    *canvas_bodies::Corner(corners_, 1) = canvas_bodies::MakeVector3(x0, y1, 0.0f);
    *canvas_bodies::Corner(corners_, 2) = canvas_bodies::MakeVector3(x1, y1, 0.0f);
    *canvas_bodies::Corner(corners_, 3) = canvas_bodies::MakeVector3(x1, y0, 0.0f);
}

void VornaEngine_RectTransform_GetWorldCorners_VornaEngine_Vector3Array(RectTransform* self, ManagedArray* corners_,
                                                                        const ZentuMethod*)
{
    if (!canvas_bodies::HoldsFourCorners(corners_))
    {
        Call_VornaEngine_Debug_LogError_Object(
            canvas_bodies::Text("GetWorldCorners needs an array of at least four elements."));
        return;
    }
    Call_VornaEngine_RectTransform_GetLocalCorners_VornaEngine_Vector3Array(self, corners_);
    VornaEngine_Transform_t* transform =
        Call_VornaEngine_Component_get_transform(reinterpret_cast<VornaEngine_Component_t*>(self));
    for (uint32_t i = 0; i < 4; ++i)
    {
        Vector3* corner = canvas_bodies::Corner(corners_, i);
        *corner = Call_VornaEngine_Transform_TransformPoint_VornaEngine_Vector3(transform, *corner);
    }
}

void VornaEngine_RectTransform_SetInsetAndSizeFromParentEdge_Int32_Single_Single(RectTransform* self, int32_t edge_,
                                                                                 float inset_, float size_,
                                                                                 const ZentuMethod*)
{
    const int32_t axis = (edge_ == 2 || edge_ == 3) ? 1 : 0;
    const bool farSide = edge_ == 1 || edge_ == 2;
    const float end = farSide ? 1.0f : 0.0f;

    Vector2 anchorMin = Call_VornaEngine_RectTransform_get_anchorMin(self);
    Call_VornaEngine_Vector2_set_Item_Int32_Single(&anchorMin, axis, end);
    Call_VornaEngine_RectTransform_set_anchorMin_VornaEngine_Vector2(self, anchorMin);
    Vector2 anchorMax = Call_VornaEngine_RectTransform_get_anchorMax(self);
    Call_VornaEngine_Vector2_set_Item_Int32_Single(&anchorMax, axis, end);
    Call_VornaEngine_RectTransform_set_anchorMax_VornaEngine_Vector2(self, anchorMax);

    Vector2 sizeDelta = Call_VornaEngine_RectTransform_get_sizeDelta(self);
    Call_VornaEngine_Vector2_set_Item_Int32_Single(&sizeDelta, axis, size_);
    Call_VornaEngine_RectTransform_set_sizeDelta_VornaEngine_Vector2(self, sizeDelta);

    Vector2 pivot = Call_VornaEngine_RectTransform_get_pivot(self);
    const float p = Call_VornaEngine_Vector2_get_Item_Int32(&pivot, axis);
    Vector2 position = Call_VornaEngine_RectTransform_get_anchoredPosition(self);
    Call_VornaEngine_Vector2_set_Item_Int32_Single(&position, axis,
                                                   farSide ? -inset_ - (1.0f - p) * size_ : inset_ + size_ * p);
    Call_VornaEngine_RectTransform_set_anchoredPosition_VornaEngine_Vector2(self, position);
}

void VornaEngine_RectTransform_SetSizeWithCurrentAnchors_Int32_Single(RectTransform* self, int32_t axis_, float size_,
                                                                      const ZentuMethod*)
{
    Vector2 parent = Call_VornaEngine_RectTransform_GetParentSize(self);
    Vector2 sizeDelta = Call_VornaEngine_RectTransform_get_sizeDelta(self);
    Vector2 anchorMax = Call_VornaEngine_RectTransform_get_anchorMax(self);
    Vector2 anchorMin = Call_VornaEngine_RectTransform_get_anchorMin(self);
    const float spread = Call_VornaEngine_Vector2_get_Item_Int32(&anchorMax, axis_) -
                         Call_VornaEngine_Vector2_get_Item_Int32(&anchorMin, axis_);
    Call_VornaEngine_Vector2_set_Item_Int32_Single(&sizeDelta, axis_,
                                                   size_ - Call_VornaEngine_Vector2_get_Item_Int32(&parent, axis_) *
                                                               spread);
    Call_VornaEngine_RectTransform_set_sizeDelta_VornaEngine_Vector2(self, sizeDelta);
}

Vector2 VornaEngine_RectTransform_GetParentSize(RectTransform* self, const ZentuMethod*)
{
    RectTransform* parent =
        IsInst_VornaEngine_RectTransform(Call_VornaEngine_Transform_get_parent(canvas_bodies::AsTransform(self)));
    if (!canvas_bodies::Alive(parent))
        return canvas_bodies::MakeVector2(0.0f, 0.0f);
    const VornaEngine_Rect_t r = Call_VornaEngine_RectTransform_get_rect(parent);
    return canvas_bodies::MakeVector2(r.m_Width, r.m_Height);
}

void VornaEngine_RectTransform_SendReapplyDrivenProperties_VornaEngine_RectTransform(RectTransform* driven_,
                                                                                     const ZentuMethod*)
{
    if (auto* handlers = Statics_VornaEngine_RectTransform()->s_ReapplyDrivenProperties)
        Call_VornaEngine_RectTransform_ReapplyDrivenProperties_Invoke_VornaEngine_RectTransform(handlers, driven_);
}

void VornaEngine_RectTransform_add_reapplyDrivenProperties_VornaEngine_RectTransform_ReapplyDrivenProperties(
    VornaEngine_RectTransform_ReapplyDrivenProperties_t* value_, const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_RectTransform();
    statics->s_ReapplyDrivenProperties = Cast_VornaEngine_RectTransform_ReapplyDrivenProperties(
        Call_System_Delegate_Combine_System_Delegate_System_Delegate(
            canvas_bodies::AsDelegate(statics->s_ReapplyDrivenProperties), canvas_bodies::AsDelegate(value_)));
}

void VornaEngine_RectTransform_remove_reapplyDrivenProperties_VornaEngine_RectTransform_ReapplyDrivenProperties(
    VornaEngine_RectTransform_ReapplyDrivenProperties_t* value_, const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_RectTransform();
    statics->s_ReapplyDrivenProperties = Cast_VornaEngine_RectTransform_ReapplyDrivenProperties(
        Call_System_Delegate_Remove_System_Delegate_System_Delegate(
            canvas_bodies::AsDelegate(statics->s_ReapplyDrivenProperties), canvas_bodies::AsDelegate(value_)));
}

ZENTU_DELEGATE_CTOR(VornaEngine_RectTransform_ReapplyDrivenProperties)
void VornaEngine_RectTransform_ReapplyDrivenProperties_Invoke_VornaEngine_RectTransform(
    VornaEngine_RectTransform_ReapplyDrivenProperties_t* self, RectTransform* driven_, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), driven_);
}
zentu::vm::ManagedObject* VornaEngine_RectTransform_ReapplyDrivenProperties_BeginInvoke_VornaEngine_RectTransform_System_AsyncCallback_Object(
    VornaEngine_RectTransform_ReapplyDrivenProperties_t* self, RectTransform* driven_, System_AsyncCallback_t* callback_,
    zentu::vm::ManagedObject* object_, const ZentuMethod*)
{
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
void VornaEngine_RectDriveTracker_Add_VornaEngine_Object_VornaEngine_RectTransform_Int32(VornaEngine_RectDriveTracker_t*,
                                                                                         VornaEngine_Object_t*,
                                                                                         RectTransform*, int32_t,
                                                                                         const ZentuMethod*)
{
}
void VornaEngine_RectDriveTracker_Clear(VornaEngine_RectDriveTracker_t*, const ZentuMethod*) {}

// ---- RectTransformUtility ----

void VornaEngine_RectTransformUtility_cctor(const ZentuMethod*)
{
    Statics_VornaEngine_RectTransformUtility()->s_Corners = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Vector3), 4);
}

bool VornaEngine_RectTransformUtility_RectangleContainsScreenPoint_VornaEngine_RectTransform_VornaEngine_Vector2_VornaEngine_Camera(
    RectTransform* rect_, Vector2 screenPoint_, VornaEngine_Camera_t* cam_, const ZentuMethod*)
{
    return Call_VornaEngine_RectTransformUtility_INTERNAL_CALL_RectangleContainsScreenPoint_VornaEngine_RectTransform_VornaEngine_Vector2Ref_VornaEngine_Camera(
        rect_, &screenPoint_, cam_);
}

Vector2 VornaEngine_RectTransformUtility_PixelAdjustPoint_VornaEngine_Vector2_VornaEngine_Transform_VornaEngine_Canvas(
    Vector2 point_, VornaEngine_Transform_t* elementTransform_, VornaEngine_Canvas_t* canvas_, const ZentuMethod*)
{
    Vector2 output = canvas_bodies::MakeVector2(0.0f, 0.0f);
    Call_VornaEngine_RectTransformUtility_INTERNAL_CALL_PixelAdjustPoint_VornaEngine_Vector2Ref_VornaEngine_Transform_VornaEngine_Canvas_VornaEngine_Vector2Ref(
        &point_, elementTransform_, canvas_, &output);
    return output;
}

VornaEngine_Ray_t VornaEngine_RectTransformUtility_ScreenPointToRay_VornaEngine_Camera_VornaEngine_Vector2(
    VornaEngine_Camera_t* cam_, Vector2 screenPos_, const ZentuMethod*)
{
    if (canvas_bodies::Alive(cam_))
        return Call_VornaEngine_Camera_ScreenPointToRay_VornaEngine_Vector3(
            cam_, canvas_bodies::MakeVector3(screenPos_.x, screenPos_.y, 0.0f));
    VornaEngine_Ray_t ray{};
    Call_VornaEngine_Ray_ctor_VornaEngine_Vector3_VornaEngine_Vector3(
        &ray, canvas_bodies::MakeVector3(screenPos_.x, screenPos_.y, -100.0f),
        canvas_bodies::MakeVector3(0.0f, 0.0f, 1.0f));
    return ray;
}

bool VornaEngine_RectTransformUtility_ScreenPointToWorldPointInRectangle_VornaEngine_RectTransform_VornaEngine_Vector2_VornaEngine_Camera_VornaEngine_Vector3Ref(
    RectTransform* rect_, Vector2 screenPoint_, VornaEngine_Camera_t* cam_, Vector3* worldPoint_, const ZentuMethod*)
{
    *worldPoint_ = canvas_bodies::MakeVector3(0.0f, 0.0f, 0.0f);
    VornaEngine_Ray_t ray =
        Call_VornaEngine_RectTransformUtility_ScreenPointToRay_VornaEngine_Camera_VornaEngine_Vector2(cam_,
                                                                                                      screenPoint_);
    VornaEngine_Transform_t* transform = canvas_bodies::AsTransform(rect_);
    const Vector3 normal = Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Vector3(
        Call_VornaEngine_Transform_get_rotation(transform), canvas_bodies::MakeVector3(0.0f, 0.0f, -1.0f));
    VornaEngine_Plane_t plane{};
    Call_VornaEngine_Plane_ctor_VornaEngine_Vector3_VornaEngine_Vector3(&plane, normal,
                                                                        Call_VornaEngine_Transform_get_position(transform));
    float distance = 0.0f;
    if (!Call_VornaEngine_Plane_Raycast_VornaEngine_Ray_SingleRef(&plane, ray, &distance))
        return false;
    *worldPoint_ = Call_VornaEngine_Ray_GetPoint_Single(&ray, distance);
    return true;
}

bool VornaEngine_RectTransformUtility_ScreenPointToLocalPointInRectangle_VornaEngine_RectTransform_VornaEngine_Vector2_VornaEngine_Camera_VornaEngine_Vector2Ref(
    RectTransform* rect_, Vector2 screenPoint_, VornaEngine_Camera_t* cam_, Vector2* localPoint_, const ZentuMethod*)
{
    *localPoint_ = canvas_bodies::MakeVector2(0.0f, 0.0f);
    Vector3 world{};
    if (!Call_VornaEngine_RectTransformUtility_ScreenPointToWorldPointInRectangle_VornaEngine_RectTransform_VornaEngine_Vector2_VornaEngine_Camera_VornaEngine_Vector3Ref(
            rect_, screenPoint_, cam_, &world))
        return false;
    const Vector3 local =
        Call_VornaEngine_Transform_InverseTransformPoint_VornaEngine_Vector3(canvas_bodies::AsTransform(rect_), world);
    *localPoint_ = canvas_bodies::MakeVector2(local.x, local.y);
    return true;
}

void VornaEngine_RectTransformUtility_FlipLayoutOnAxis_VornaEngine_RectTransform_Int32_Boolean_Boolean(
    RectTransform* rect_, int32_t axis_, bool keepPositioning_, bool recursive_, const ZentuMethod*)
{
    if (!canvas_bodies::Alive(rect_))
        return;
    if (recursive_)
    {
        for (int32_t i = 0; i < Call_VornaEngine_Transform_get_childCount(canvas_bodies::AsTransform(rect_)); ++i)
            if (RectTransform* child = canvas_bodies::RectChild(rect_, i))
                Call_VornaEngine_RectTransformUtility_FlipLayoutOnAxis_VornaEngine_RectTransform_Int32_Boolean_Boolean(
                    child, axis_, false, true);
    }

    Vector2 pivot = Call_VornaEngine_RectTransform_get_pivot(rect_);
    Call_VornaEngine_Vector2_set_Item_Int32_Single(&pivot, axis_,
                                                   1.0f - Call_VornaEngine_Vector2_get_Item_Int32(&pivot, axis_));
    Call_VornaEngine_RectTransform_set_pivot_VornaEngine_Vector2(rect_, pivot);
    if (keepPositioning_)
        return;

    Vector2 position = Call_VornaEngine_RectTransform_get_anchoredPosition(rect_);
    Call_VornaEngine_Vector2_set_Item_Int32_Single(&position, axis_,
                                                   -Call_VornaEngine_Vector2_get_Item_Int32(&position, axis_));
    Call_VornaEngine_RectTransform_set_anchoredPosition_VornaEngine_Vector2(rect_, position);

    Vector2 anchorMin = Call_VornaEngine_RectTransform_get_anchorMin(rect_);
    Vector2 anchorMax = Call_VornaEngine_RectTransform_get_anchorMax(rect_);
    const float oldMin = Call_VornaEngine_Vector2_get_Item_Int32(&anchorMin, axis_);
    Call_VornaEngine_Vector2_set_Item_Int32_Single(&anchorMin, axis_,
                                                   1.0f - Call_VornaEngine_Vector2_get_Item_Int32(&anchorMax, axis_));
    Call_VornaEngine_Vector2_set_Item_Int32_Single(&anchorMax, axis_, 1.0f - oldMin);
    Call_VornaEngine_RectTransform_set_anchorMin_VornaEngine_Vector2(rect_, anchorMin);
    Call_VornaEngine_RectTransform_set_anchorMax_VornaEngine_Vector2(rect_, anchorMax);
}

void VornaEngine_RectTransformUtility_FlipLayoutAxes_VornaEngine_RectTransform_Boolean_Boolean(RectTransform* rect_,
                                                                                               bool keepPositioning_,
                                                                                               bool recursive_,
                                                                                               const ZentuMethod*)
{
    if (!canvas_bodies::Alive(rect_))
        return;
    if (recursive_)
    {
        for (int32_t i = 0; i < Call_VornaEngine_Transform_get_childCount(canvas_bodies::AsTransform(rect_)); ++i)
            if (RectTransform* child = canvas_bodies::RectChild(rect_, i))
                Call_VornaEngine_RectTransformUtility_FlipLayoutAxes_VornaEngine_RectTransform_Boolean_Boolean(
                    child, false, true);
    }

    Call_VornaEngine_RectTransform_set_pivot_VornaEngine_Vector2(
        rect_, Call_VornaEngine_RectTransformUtility_GetTransposed_VornaEngine_Vector2(
                   Call_VornaEngine_RectTransform_get_pivot(rect_)));
    Call_VornaEngine_RectTransform_set_sizeDelta_VornaEngine_Vector2(
        rect_, Call_VornaEngine_RectTransformUtility_GetTransposed_VornaEngine_Vector2(
                   Call_VornaEngine_RectTransform_get_sizeDelta(rect_)));
    if (keepPositioning_)
        return;
    Call_VornaEngine_RectTransform_set_anchoredPosition_VornaEngine_Vector2(
        rect_, Call_VornaEngine_RectTransformUtility_GetTransposed_VornaEngine_Vector2(
                   Call_VornaEngine_RectTransform_get_anchoredPosition(rect_)));
    Call_VornaEngine_RectTransform_set_anchorMin_VornaEngine_Vector2(
        rect_, Call_VornaEngine_RectTransformUtility_GetTransposed_VornaEngine_Vector2(
                   Call_VornaEngine_RectTransform_get_anchorMin(rect_)));
    Call_VornaEngine_RectTransform_set_anchorMax_VornaEngine_Vector2(
        rect_, Call_VornaEngine_RectTransformUtility_GetTransposed_VornaEngine_Vector2(
                   Call_VornaEngine_RectTransform_get_anchorMax(rect_)));
}

Vector2 VornaEngine_RectTransformUtility_GetTransposed_VornaEngine_Vector2(Vector2 input_, const ZentuMethod*)
{
    return canvas_bodies::MakeVector2(input_.y, input_.x);
}

// ---- Canvas ----

void VornaEngine_Canvas_ForceUpdateCanvases(const ZentuMethod*) { Call_VornaEngine_Canvas_SendWillRenderCanvases(); }

void VornaEngine_Canvas_SendWillRenderCanvases(const ZentuMethod*)
{
    if (auto* handlers = Statics_VornaEngine_Canvas()->s_WillRenderCanvases)
        Call_VornaEngine_Canvas_WillRenderCanvases_Invoke(handlers);
}

void VornaEngine_Canvas_add_willRenderCanvases_VornaEngine_Canvas_WillRenderCanvases(
    VornaEngine_Canvas_WillRenderCanvases_t* value_, const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_Canvas();
    statics->s_WillRenderCanvases = Cast_VornaEngine_Canvas_WillRenderCanvases(
        Call_System_Delegate_Combine_System_Delegate_System_Delegate(
            canvas_bodies::AsDelegate(statics->s_WillRenderCanvases), canvas_bodies::AsDelegate(value_)));
}

void VornaEngine_Canvas_remove_willRenderCanvases_VornaEngine_Canvas_WillRenderCanvases(
    VornaEngine_Canvas_WillRenderCanvases_t* value_, const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_Canvas();
    statics->s_WillRenderCanvases = Cast_VornaEngine_Canvas_WillRenderCanvases(
        Call_System_Delegate_Remove_System_Delegate_System_Delegate(
            canvas_bodies::AsDelegate(statics->s_WillRenderCanvases), canvas_bodies::AsDelegate(value_)));
}

ZENTU_DELEGATE_CTOR(VornaEngine_Canvas_WillRenderCanvases)
void VornaEngine_Canvas_WillRenderCanvases_Invoke(VornaEngine_Canvas_WillRenderCanvases_t* self, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self));
}
zentu::vm::ManagedObject* VornaEngine_Canvas_WillRenderCanvases_BeginInvoke_System_AsyncCallback_Object(
    VornaEngine_Canvas_WillRenderCanvases_t* self, System_AsyncCallback_t* callback_, zentu::vm::ManagedObject* object_,
    const ZentuMethod*)
{
    return corlib::delegates::BeginInvokeCall(self, nullptr, callback_, object_);
}
void VornaEngine_Canvas_WillRenderCanvases_EndInvoke_System_IAsyncResult(VornaEngine_Canvas_WillRenderCanvases_t* self,
                                                                         zentu::vm::ManagedObject* result_,
                                                                         const ZentuMethod*)
{
    corlib::delegates::EndInvokeCall(self, result_, nullptr);
}

// ---- CanvasRenderer ----

void VornaEngine_CanvasRenderer_SetColor_VornaEngine_Color(VornaEngine_CanvasRenderer_t* self, VornaEngine_Color_t color_,
                                                           const ZentuMethod*)
{
    Call_VornaEngine_CanvasRenderer_INTERNAL_CALL_SetColor_VornaEngine_CanvasRenderer_VornaEngine_ColorRef(
        zentu::gen::NotNull(self), &color_);
}

void VornaEngine_CanvasRenderer_SetVertices_System_Collections_Generic_List_1_VornaEngine_UIVertex(
    VornaEngine_CanvasRenderer_t* self, System_Collections_Generic_List_1_VornaEngine_UIVertex_t* vertices_,
    const ZentuMethod*)
{
    if (Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_get_Count(vertices_) >
        canvas_bodies::kMaxCanvasVertices)
    {
        canvas_bodies::WarnTooManyVertices(self);
        Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_Clear(vertices_);
    }
    Call_VornaEngine_CanvasRenderer_SetVerticesInternal_Object(self,
                                                               reinterpret_cast<zentu::vm::ManagedObject*>(vertices_));
}

void VornaEngine_CanvasRenderer_SetVertices_VornaEngine_UIVertexArray_Int32(VornaEngine_CanvasRenderer_t* self,
                                                                            ManagedArray* vertices_, int32_t size_,
                                                                            const ZentuMethod*)
{
    if (size_ > canvas_bodies::kMaxCanvasVertices)
    {
        canvas_bodies::WarnTooManyVertices(self);
        size_ = 0;
    }
    Call_VornaEngine_CanvasRenderer_SetVerticesInternalArray_VornaEngine_UIVertexArray_Int32(self, vertices_, size_);
}

bool VornaEngine_CanvasGroup_AcceptsRaycastAt_VornaEngine_Vector2_VornaEngine_Camera(VornaEngine_CanvasGroup_t* self, VornaEngine_Vector2_t,
                                                                                      VornaEngine_Camera_t*, const ZentuMethod*)
{
    return Call_VornaEngine_CanvasGroup_get_blocksRaycasts(self);
}
