// Natives of the canvas UI's internal calls: a rectangle transform's vectors and rectangle, the
// rectangle-transform utility's hit test and pixel snapping, the canvas's questions and settings and its default
// materials, a canvas group's flags, and a canvas renderer's colour, mask flag, material, vertices and depth.
// Also the canvas module's script side: the managed RectTransform.SendReapplyDrivenProperties and
// Canvas.SendWillRenderCanvases, called by name. Main thread.
#include <algorithm>
#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/ModuleScriptCalls.h"
#include "Runtime/Mono/Bridge/ScriptApiTypes.h"
#include "Runtime/Mono/Bridge/ScriptingInvocation.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/RectTransformUtility.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuField;

// Connects the canvas UI with scripts in both directions. Script calls come in through the
// natives, which resolve the receiver with a raising helper, convert the value and forward it to
// the engine object; the utility functions and the material arguments take null instead of
// raising. Vertices arrive as a managed list or array, and both routes end in
// SetVerticesFromArray, which limits the count before the renderer sees it. Engine events go out
// through two functions that RegisterCanvasScriptCalls hands to the UI module, each looking up its
// managed method in the scripting manager's common classes at the time of the call.
struct VornaEngine_RectTransform_t;
struct VornaEngine_Transform_t;
struct VornaEngine_Camera_t;
struct VornaEngine_Canvas_t;
struct VornaEngine_CanvasGroup_t;
struct VornaEngine_CanvasRenderer_t;
struct VornaEngine_Material_t;
struct VornaEngine_Texture_t;

namespace canvas_bindings
{
// Takes a pointer because the generated natives receive vectors by reference; v must not be null.
// The result is a copy, so later changes to the script's vector don't reach it.
Vector2f ToVector(const VornaEngine_Vector2_t* v) { return Vector2f(v->x, v->y); }
VornaEngine_Vector2_t FromVector(const Vector2f& v) { return VornaEngine_Vector2_t{v.x, v.y}; }

// For receivers only, since it raises when the wrapper can't be resolved. Arguments that may be
// null go through ScriptingNativeOrNull instead.
RectTransform& Rect(VornaEngine_RectTransform_t* self) { return ScriptingNative<RectTransform>(self); }
Canvas& CanvasOf(VornaEngine_Canvas_t* self) { return ScriptingNative<Canvas>(self); }
CanvasRenderer& RendererOf(VornaEngine_CanvasRenderer_t* self) { return ScriptingNative<CanvasRenderer>(self); }

// Calls a static managed method with one object argument, or with no arguments when argument is
// null. Method must already be known to exist; both callers test that first.
void CallScriptMethod(const ScriptingMethod& method, Object* argument)
{
    ScriptingInvocation invocation(method);
    if (argument != nullptr)
    {
        ScriptingObjectPtr managed = GetOrCreateManagedWrapper(argument);
        // Without a wrapper there is nothing to pass, and calling with the argument left out would
        // not fit the method's signature, so the call is dropped.
        if (managed == nullptr)
            return;
        // Ties an exception raised by the script to the object the call was about.
        invocation.objectInstanceIDContextForException = argument->GetInstanceID();
        invocation.arguments.AddObject(managed);
    }
    // No exception is handed back, so the engine code that triggered the call continues without
    // learning whether the script failed.
    invocation.InvokeNoExceptionOut();
}

void ReapplyDrivenPropertiesInScripts(RectTransform& transform)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    // Does nothing when there is no scripting manager, or when the managed method was not found
    // among the common classes. The manager test must stay first, as the second half reads through
    // the pointer.
    if (manager == nullptr || !manager->GetCommonClasses().rectTransform_SendReapplyDrivenProperties)
        return;
    CallScriptMethod(manager->GetCommonClasses().rectTransform_SendReapplyDrivenProperties, &transform);
}

void WillRenderCanvasesInScripts()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr || !manager->GetCommonClasses().canvas_SendWillRenderCanvases)
        return;
    // The null argument makes CallScriptMethod invoke with an empty argument list.
    CallScriptMethod(manager->GetCommonClasses().canvas_SendWillRenderCanvases, nullptr);
}

// The element array and count of a managed List<UIVertex>; false for anything else.
bool ListItems(ManagedObject* list, ManagedArray*& items, int32_t& count)
{
    // Both outputs are set before any return, so a caller never reads leftovers, even after a
    // refusal.
    items = nullptr;
    count = 0;
    // A null list counts as an empty one and is accepted; the caller then sets zero vertices
    // instead of raising.
    if (list == nullptr)
        return true;
    ScriptingClassRecord listClass = zentu::vm::ZentuApiObjectGetClass(list);
    // The fields are looked up on the object's actual class, because the argument is a plain
    // Object and may be anything. Passing this step shows only that fields of these names exist;
    // the element type is settled by the array test below.
    auto* itemsField = static_cast<const ZentuField*>(ScriptingGetListItemsField(listClass));
    ZentuField* sizeField = zentu::vm::ZentuApiClassGetFieldFromName(listClass, "_size");
    if (itemsField == nullptr || sizeField == nullptr)
        return false;
    // Field offsets count from the start of the managed object, so they are added to its address
    // as bytes.
    auto* base = reinterpret_cast<uint8_t*>(list);
    items = *reinterpret_cast<ManagedArray**>(base + zentu::vm::ZentuApiFieldGetOffset(itemsField));
    // This is the number of items in use, not the array's capacity: a list with room for 8 that
    // holds 5 gives 5, and the spare slots 5 to 7 are not taken as vertices.
    count = *reinterpret_cast<int32_t*>(base + zentu::vm::ZentuApiFieldGetOffset(sizeField));
    // The elements are copied as bytes: only an array of exactly UIVertex may be read.
    static ScriptingClassRecord vertexClass = ScriptingFindClass("VornaEngine.dll", "VornaEngine", "UIVertex");
    // The array's class must be identical to the one-dimensional UIVertex array class; a different
    // element size would make the byte copy read wrong data or run past the end. A null element
    // array passes as empty. If UIVertex itself was not found, every non-null array is refused.
    if (items != nullptr && (vertexClass == nullptr || zentu::vm::ZentuApiObjectGetClass(reinterpret_cast<ManagedObject*>(items)) !=
                                                           zentu::vm::ZentuApiArrayClassGet(vertexClass, 1)))
        return false;
    return true;
}

// The vertices of a UIVertex array, at most `count` and never past its end; a negative count is none.
void SetVerticesFromArray(CanvasRenderer& renderer, ManagedArray* array, int32_t count)
{
    // A null array is treated as length 0, which forces the count to 0 below.
    const int32_t length = array != nullptr ? int32_t(zentu::vm::ZentuApiArrayLength(array)) : 0;
    // For an array of 8, a count of 10 becomes 8, -1 becomes 0 and 5 stays 5. The length is never
    // below 0, so the bounds are in the order std::clamp requires.
    count = std::clamp(count, 0, length);
    // The address of element 0 is taken only when that element exists; otherwise the renderer gets
    // a null pointer together with count 0.
    const UIVertex* vertices =
        count > 0 ? static_cast<const UIVertex*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(UIVertex), 0))
                  : nullptr;
    // The pointer leads straight into the managed array's storage; no copy is made on this side.
    renderer.SetVertices(vertices, count);
}
} // namespace canvas_bindings

void RegisterCanvasScriptCalls()
{
    // Both pointers are filled in before the table is handed over. A new engine-to-script call
    // needs a field here as well as its function above.
    UIScriptCalls calls;
    calls.reapplyDrivenProperties = &canvas_bindings::ReapplyDrivenPropertiesInScripts;
    calls.willRenderCanvases = &canvas_bindings::WillRenderCanvasesInScripts;
    SetUIScriptCalls(calls);
}

namespace zentu::icall
{

// ---- VornaEngine.RectTransform ----

void VornaEngine_RectTransform_INTERNAL_get_rect_VornaEngine_RectRef(VornaEngine_RectTransform_t* self,
                                                                     VornaEngine_Rect_t* value_)
{
    *value_ = FromNative(canvas_bindings::Rect(self).GetRect());
}
void VornaEngine_RectTransform_INTERNAL_get_anchorMin_VornaEngine_Vector2Ref(VornaEngine_RectTransform_t* self,
                                                                            VornaEngine_Vector2_t* value_)
{
    *value_ = canvas_bindings::FromVector(canvas_bindings::Rect(self).GetAnchorMin());
}
void VornaEngine_RectTransform_INTERNAL_set_anchorMin_VornaEngine_Vector2Ref(VornaEngine_RectTransform_t* self,
                                                                            VornaEngine_Vector2_t* value_)
{
    // The script's vector is only read, and the anchor is passed on as given. The other vector
    // setters of the rectangle transform work the same way, so any limit on a value belongs in
    // RectTransform.
    canvas_bindings::Rect(self).SetAnchorMin(canvas_bindings::ToVector(value_));
}
void VornaEngine_RectTransform_INTERNAL_get_anchorMax_VornaEngine_Vector2Ref(VornaEngine_RectTransform_t* self,
                                                                            VornaEngine_Vector2_t* value_)
{
    *value_ = canvas_bindings::FromVector(canvas_bindings::Rect(self).GetAnchorMax());
}
void VornaEngine_RectTransform_INTERNAL_set_anchorMax_VornaEngine_Vector2Ref(VornaEngine_RectTransform_t* self,
                                                                            VornaEngine_Vector2_t* value_)
{
    canvas_bindings::Rect(self).SetAnchorMax(canvas_bindings::ToVector(value_));
}
void VornaEngine_RectTransform_INTERNAL_get_anchoredPosition_VornaEngine_Vector2Ref(VornaEngine_RectTransform_t* self,
                                                                                   VornaEngine_Vector2_t* value_)
{
    *value_ = canvas_bindings::FromVector(canvas_bindings::Rect(self).GetAnchoredPosition());
}
void VornaEngine_RectTransform_INTERNAL_set_anchoredPosition_VornaEngine_Vector2Ref(VornaEngine_RectTransform_t* self,
                                                                                   VornaEngine_Vector2_t* value_)
{
    // The setter's engine name differs from the getter's: it is SetAnchoredVector that pairs with
    // GetAnchoredPosition.
    canvas_bindings::Rect(self).SetAnchoredVector(canvas_bindings::ToVector(value_));
}
void VornaEngine_RectTransform_INTERNAL_get_sizeDelta_VornaEngine_Vector2Ref(VornaEngine_RectTransform_t* self,
                                                                            VornaEngine_Vector2_t* value_)
{
    *value_ = canvas_bindings::FromVector(canvas_bindings::Rect(self).GetSizeDelta());
}
void VornaEngine_RectTransform_INTERNAL_set_sizeDelta_VornaEngine_Vector2Ref(VornaEngine_RectTransform_t* self,
                                                                            VornaEngine_Vector2_t* value_)
{
    canvas_bindings::Rect(self).SetSizeDelta(canvas_bindings::ToVector(value_));
}
void VornaEngine_RectTransform_INTERNAL_get_pivot_VornaEngine_Vector2Ref(VornaEngine_RectTransform_t* self,
                                                                        VornaEngine_Vector2_t* value_)
{
    *value_ = canvas_bindings::FromVector(canvas_bindings::Rect(self).GetPivot());
}
void VornaEngine_RectTransform_INTERNAL_set_pivot_VornaEngine_Vector2Ref(VornaEngine_RectTransform_t* self,
                                                                        VornaEngine_Vector2_t* value_)
{
    canvas_bindings::Rect(self).SetPivot(canvas_bindings::ToVector(value_));
}

// ---- VornaEngine.RectTransformUtility (object arguments unwrapped without raising) ----

bool VornaEngine_RectTransformUtility_INTERNAL_CALL_RectangleContainsScreenPoint_VornaEngine_RectTransform_VornaEngine_Vector2Ref_VornaEngine_Camera(
    VornaEngine_RectTransform_t* rect_, VornaEngine_Vector2_t* screenPoint_, VornaEngine_Camera_t* cam_)
{
    // A rectangle or camera that is null, destroyed or of another class arrives as null, and
    // RectangleContainsScreenPoint decides what that means.
    return RectangleContainsScreenPoint(canvas_bindings::ToVector(screenPoint_),
                                        ScriptingNativeOrNull<RectTransform>(rect_),
                                        ScriptingNativeOrNull<Camera>(cam_));
}
// The point is copied and the adjusted value fully computed before output_ is written, so a script
// may pass the same vector as input and output.
void VornaEngine_RectTransformUtility_INTERNAL_CALL_PixelAdjustPoint_VornaEngine_Vector2Ref_VornaEngine_Transform_VornaEngine_Canvas_VornaEngine_Vector2Ref(
    VornaEngine_Vector2_t* point_, VornaEngine_Transform_t* elementTransform_, VornaEngine_Canvas_t* canvas_,
    VornaEngine_Vector2_t* output_)
{
    *output_ = canvas_bindings::FromVector(PixelAdjustPoint(canvas_bindings::ToVector(point_),
                                                            ScriptingNativeOrNull<Transform>(elementTransform_),
                                                            ScriptingNativeOrNull<Canvas>(canvas_)));
}
VornaEngine_Rect_t VornaEngine_RectTransformUtility_PixelAdjustRect_VornaEngine_RectTransform_VornaEngine_Canvas(
    VornaEngine_RectTransform_t* rectTransform_, VornaEngine_Canvas_t* canvas_)
{
    return FromNative(PixelAdjustRect(ScriptingNativeOrNull<RectTransform>(rectTransform_),
                                      ScriptingNativeOrNull<Canvas>(canvas_)));
}

// ---- VornaEngine.Canvas (a null or destroyed canvas raises NullReferenceException) ----

VornaEngine_Material_t* VornaEngine_Canvas_GetDefaultCanvasMaterial()
{
    // Static on the script side, so there is no receiver to check; the shared engine material is
    // handed out through its managed wrapper.
    return reinterpret_cast<VornaEngine_Material_t*>(GetOrCreateManagedWrapper(GetDefaultCanvasMaterial()));
}
VornaEngine_Material_t* VornaEngine_Canvas_GetDefaultCanvasTextMaterial()
{
    return reinterpret_cast<VornaEngine_Material_t*>(GetOrCreateManagedWrapper(GetDefaultCanvasTextMaterial()));
}
int32_t VornaEngine_Canvas_get_renderMode(VornaEngine_Canvas_t* self) { return canvas_bindings::CanvasOf(self).GetRenderMode(); }
bool VornaEngine_Canvas_get_isRootCanvas(VornaEngine_Canvas_t* self)
{
    // A canvas is a root exactly when it has no parent canvas; the answer is worked out on each
    // call and not stored here.
    return canvas_bindings::CanvasOf(self).GetParentCanvas() == nullptr;
}
VornaEngine_Camera_t* VornaEngine_Canvas_get_worldCamera(VornaEngine_Canvas_t* self)
{
    return reinterpret_cast<VornaEngine_Camera_t*>(GetOrCreateManagedWrapper(canvas_bindings::CanvasOf(self).GetCamera()));
}
float VornaEngine_Canvas_get_scaleFactor(VornaEngine_Canvas_t* self) { return canvas_bindings::CanvasOf(self).GetScaleFactor(); }
void VornaEngine_Canvas_set_scaleFactor_Single(VornaEngine_Canvas_t* self, float value_)
{
    canvas_bindings::CanvasOf(self).SetScaleFactor(value_);
}
float VornaEngine_Canvas_get_referencePixelsPerUnit(VornaEngine_Canvas_t* self)
{
    return canvas_bindings::CanvasOf(self).GetReferencePixelsPerUnit();
}
void VornaEngine_Canvas_set_referencePixelsPerUnit_Single(VornaEngine_Canvas_t* self, float value_)
{
    canvas_bindings::CanvasOf(self).SetReferencePixelsPerUnit(value_);
}
bool VornaEngine_Canvas_get_pixelPerfect(VornaEngine_Canvas_t* self) { return canvas_bindings::CanvasOf(self).GetPixelPerfect(); }
int32_t VornaEngine_Canvas_get_renderOrder(VornaEngine_Canvas_t* self)
{
    // Resolved before the manager is looked up, so a null or destroyed canvas raises even when
    // there is no manager.
    Canvas& canvas = canvas_bindings::CanvasOf(self);
    CanvasManager* manager = GetCanvasManager();
    // Without a canvas manager there is no order to ask for, and the script gets 0 instead of an
    // exception.
    return manager != nullptr ? manager->GetRenderOrder(&canvas) : 0;
}
int32_t VornaEngine_Canvas_get_sortingOrder(VornaEngine_Canvas_t* self) { return canvas_bindings::CanvasOf(self).GetSortingOrder(); }
int32_t VornaEngine_Canvas_get_cachedSortingLayerValue(VornaEngine_Canvas_t* self)
{
    return canvas_bindings::CanvasOf(self).GetCachedSortingLayerValue();
}

// ---- VornaEngine.CanvasGroup ----

bool VornaEngine_CanvasGroup_get_interactable(VornaEngine_CanvasGroup_t* self)
{
    // Asks this group alone. No parent group is visited here, so a script that wants the combined
    // effect has to walk up the hierarchy itself; the two flags below work alike.
    return ScriptingNative<CanvasGroup>(self).GetInteractable();
}
bool VornaEngine_CanvasGroup_get_blocksRaycasts(VornaEngine_CanvasGroup_t* self)
{
    return ScriptingNative<CanvasGroup>(self).GetBlocksRaycasts();
}
bool VornaEngine_CanvasGroup_get_ignoreParentGroups(VornaEngine_CanvasGroup_t* self)
{
    return ScriptingNative<CanvasGroup>(self).GetIgnoreParentGroups();
}

// ---- VornaEngine.CanvasRenderer ----

void VornaEngine_CanvasRenderer_INTERNAL_CALL_SetColor_VornaEngine_CanvasRenderer_VornaEngine_ColorRef(
    VornaEngine_CanvasRenderer_t* self_, VornaEngine_Color_t* color_)
{
    // Relies on the script's colour and ColorRGBAf sharing one layout, as GetColor does in the
    // other direction.
    canvas_bindings::RendererOf(self_).SetColor(*reinterpret_cast<const ColorRGBAf*>(color_));
}
VornaEngine_Color_t VornaEngine_CanvasRenderer_GetColor(VornaEngine_CanvasRenderer_t* self)
{
    const ColorRGBAf& c = canvas_bindings::RendererOf(self).GetColor();
    VornaEngine_Color_t out;
    // Copies the bytes into a value of the script's type, so the returned colour is independent of
    // the renderer's. sizeof(out) bytes are read from c, so the generated type must not be larger
    // than ColorRGBAf.
    std::memcpy(&out, &c, sizeof(out));
    return out;
}
void VornaEngine_CanvasRenderer_SetMaterial_VornaEngine_Material_VornaEngine_Texture(VornaEngine_CanvasRenderer_t* self,
                                                                                    VornaEngine_Material_t* material_,
                                                                                    VornaEngine_Texture_t* texture_)
{
    // Only the renderer raises. A material or texture that can't be resolved is passed on as null,
    // while objects of derived classes are accepted, because ScriptingNativeOrNull falls back to a
    // derivation test when the class is not an exact match.
    canvas_bindings::RendererOf(self).SetMaterial(ScriptingNativeOrNull<Material>(material_),
                                                  ScriptingNativeOrNull<Texture>(texture_));
}
// The argument must be a List<UIVertex>: its element array is copied, at most its count. Anything else is
// refused rather than read as vertices.
void VornaEngine_CanvasRenderer_SetVerticesInternal_Object(VornaEngine_CanvasRenderer_t* self,
                                                           zentu::vm::ManagedObject* vertices_)
{
    // The receiver comes first, so a destroyed renderer raises its NullReferenceException whatever
    // the vertices are.
    CanvasRenderer& renderer = canvas_bindings::RendererOf(self);
    ManagedArray* items = nullptr;
    int32_t count = 0;
    // A refusal raises before SetVertices is reached, so the renderer keeps the vertices it had.
    if (!canvas_bindings::ListItems(vertices_, items, count))
        RaiseArgumentException("The vertices must be a List<UIVertex>");
    // The list's own count is still limited by the length of its element array, so the two
    // disagreeing can't lead to a read past the end.
    canvas_bindings::SetVerticesFromArray(renderer, items, count);
}
void VornaEngine_CanvasRenderer_SetVerticesInternalArray_VornaEngine_UIVertexArray_Int32(VornaEngine_CanvasRenderer_t* self,
                                                                                         zentu::vm::ManagedArray* vertices_,
                                                                                         int32_t size_)
{
    // The element type rests on the managed signature, which names a UIVertex array; the list
    // route takes a plain Object and so tests it. size_ may be less than the length to use only
    // the front part: 4 of 6 sends the first four, while 9 of 6 sends six.
    canvas_bindings::SetVerticesFromArray(canvas_bindings::RendererOf(self), vertices_, size_);
}
void VornaEngine_CanvasRenderer_Clear(VornaEngine_CanvasRenderer_t* self) { canvas_bindings::RendererOf(self).Clear(); }
void VornaEngine_CanvasRenderer_set_isMask_Boolean(VornaEngine_CanvasRenderer_t* self, bool value_)
{
    // Passed on with each call, even when the flag already has this value; no comparison is made
    // here.
    canvas_bindings::RendererOf(self).SetIsMask(value_);
}
int32_t VornaEngine_CanvasRenderer_get_absoluteDepth(VornaEngine_CanvasRenderer_t* self)
{
    return canvas_bindings::RendererOf(self).GetAbsoluteDepth();
}

} // namespace zentu::icall
