// Natives of VornaEngine.Camera over the camera component and the render manager's camera lists, and of
// the legacy GUI layer's element queries. Each unwraps its receiver (a null or destroyed one raises
// NullReferenceException); value types cross by reference. Main thread.
#include <cstdint>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/ScriptApiTypes.h"
#include "Runtime/Text/GUIElements.h"
#include "Runtime/Textures/RenderTexture.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;

// Answers script calls on cameras by resolving the managed receiver to an engine Camera, calling
// it and translating the result back. Vectors, rectangles and rays are converted member by member
// through ToNative and FromNative, masks are cast between signed and unsigned, and engine objects
// leave through GetOrCreateManagedWrapper. The calls over all cameras read the render manager's
// on-screen and off-screen id lists instead, and a script sizes its array from the count before
// having it filled. Nothing is remembered here between calls.
struct VornaEngine_Camera_t;
struct VornaEngine_RenderTexture_t;
struct VornaEngine_GUIElement_t;
struct VornaEngine_GUILayer_t;
struct VornaEngine_Color_t;

namespace
{

// R is only a label for the returned pointer: nothing compares it with the object's class, so the
// caller must name the generated type that matches what it passes.
template <class R>
R* WrapperOf(Object* object)
{
    return reinterpret_cast<R*>(GetOrCreateManagedWrapper(object));
}


} // namespace

namespace zentu::icall
{

// ---- VornaEngine.Camera: stored values ----

float VornaEngine_Camera_get_fieldOfView(VornaEngine_Camera_t* self) { return ScriptingNative<Camera>(self).GetFov(); }
void VornaEngine_Camera_set_fieldOfView_Single(VornaEngine_Camera_t* self, float value_)
{
    // The value goes on as the script gave it. The same holds for the other float setters of this
    // group, so a limit on a range belongs in Camera, not here.
    ScriptingNative<Camera>(self).SetFov(value_);
}
float VornaEngine_Camera_get_nearClipPlane(VornaEngine_Camera_t* self) { return ScriptingNative<Camera>(self).GetNear(); }
void VornaEngine_Camera_set_nearClipPlane_Single(VornaEngine_Camera_t* self, float value_)
{
    ScriptingNative<Camera>(self).SetNear(value_);
}
float VornaEngine_Camera_get_farClipPlane(VornaEngine_Camera_t* self) { return ScriptingNative<Camera>(self).GetFar(); }
void VornaEngine_Camera_set_farClipPlane_Single(VornaEngine_Camera_t* self, float value_)
{
    ScriptingNative<Camera>(self).SetFar(value_);
}
float VornaEngine_Camera_get_orthographicSize(VornaEngine_Camera_t* self)
{
    return ScriptingNative<Camera>(self).GetOrthographicSize();
}
void VornaEngine_Camera_set_orthographicSize_Single(VornaEngine_Camera_t* self, float value_)
{
    ScriptingNative<Camera>(self).SetOrthographicSize(value_);
}
bool VornaEngine_Camera_get_orthographic(VornaEngine_Camera_t* self) { return ScriptingNative<Camera>(self).GetOrthographic(); }
void VornaEngine_Camera_set_orthographic_Boolean(VornaEngine_Camera_t* self, bool value_)
{
    ScriptingNative<Camera>(self).SetOrthographic(value_);
}
void VornaEngine_Camera_set_transparencySortMode_VornaEngine_TransparencySortMode(VornaEngine_Camera_t* self,
                                                                                 int32_t value_)
{
    // The managed enum arrives as a plain int32_t, so a number outside the enum also reaches the
    // camera unchanged.
    ScriptingNative<Camera>(self).SetTransparencySortMode(value_);
}
float VornaEngine_Camera_get_depth(VornaEngine_Camera_t* self) { return ScriptingNative<Camera>(self).GetDepth(); }
void VornaEngine_Camera_set_depth_Single(VornaEngine_Camera_t* self, float value_)
{
    ScriptingNative<Camera>(self).SetDepth(value_);
}
int32_t VornaEngine_Camera_get_cullingMask(VornaEngine_Camera_t* self)
{
    return static_cast<int32_t>(ScriptingNative<Camera>(self).GetCullingMask());
}
void VornaEngine_Camera_set_cullingMask_Int32(VornaEngine_Camera_t* self, int32_t value_)
{
    // Scripts see the mask as signed while the camera keeps it unsigned; the cast keeps all 32
    // bits. A script's -1 becomes 0xFFFFFFFF, every bit set, and the getter's cast turns that back
    // into -1.
    ScriptingNative<Camera>(self).SetCullingMask(static_cast<uint32_t>(value_));
}
int32_t VornaEngine_Camera_get_eventMask(VornaEngine_Camera_t* self)
{
    return static_cast<int32_t>(ScriptingNative<Camera>(self).GetEventMask());
}
void VornaEngine_Camera_set_eventMask_Int32(VornaEngine_Camera_t* self, int32_t value_)
{
    ScriptingNative<Camera>(self).SetEventMask(static_cast<uint32_t>(value_));
}
void VornaEngine_Camera_INTERNAL_set_backgroundColor_VornaEngine_ColorRef(VornaEngine_Camera_t* self,
                                                                          VornaEngine_Color_t* value_)
{
    // Read in place without conversion, which relies on both colour types holding the same floats
    // in the same order. A change to either layout would mix up the channels with no compile
    // error.
    ScriptingNative<Camera>(self).SetBackgroundColor(*reinterpret_cast<const ColorRGBAf*>(value_));
}
void VornaEngine_Camera_INTERNAL_get_rect_VornaEngine_RectRef(VornaEngine_Camera_t* self, VornaEngine_Rect_t* value_)
{
    *value_ = FromNative(ScriptingNative<Camera>(self).GetNormalizedViewportRect());
}
void VornaEngine_Camera_INTERNAL_set_rect_VornaEngine_RectRef(VornaEngine_Camera_t* self, VornaEngine_Rect_t* value_)
{
    ScriptingNative<Camera>(self).SetNormalizedViewportRect(ToNative(*value_));
}
void VornaEngine_Camera_INTERNAL_get_pixelRect_VornaEngine_RectRef(VornaEngine_Camera_t* self,
                                                                   VornaEngine_Rect_t* value_)
{
    *value_ = FromNative(ScriptingNative<Camera>(self).GetScreenViewportRect(true));
}
VornaEngine_RenderTexture_t* VornaEngine_Camera_get_targetTexture(VornaEngine_Camera_t* self)
{
    return WrapperOf<VornaEngine_RenderTexture_t>(ScriptingNative<Camera>(self).GetTargetTexture());
}
int32_t VornaEngine_Camera_get_clearFlags(VornaEngine_Camera_t* self) { return ScriptingNative<Camera>(self).GetClearFlags(); }
void VornaEngine_Camera_set_clearFlags_VornaEngine_CameraClearFlags(VornaEngine_Camera_t* self, int32_t value_)
{
    ScriptingNative<Camera>(self).SetClearFlags(value_);
}

// ---- VornaEngine.Camera: point conversions ----

VornaEngine_Vector3_t VornaEngine_Camera_INTERNAL_CALL_WorldToScreenPoint_VornaEngine_Camera_VornaEngine_Vector3Ref(
    VornaEngine_Camera_t* self_, VornaEngine_Vector3_t* position_)
{
    // The receiver comes as an ordinary first argument in these conversions. The result is
    // returned by value and is not written back through position_.
    return FromNative(ScriptingNative<Camera>(self_).WorldToScreenPoint(ToNative(*position_)));
}
VornaEngine_Vector3_t VornaEngine_Camera_INTERNAL_CALL_WorldToViewportPoint_VornaEngine_Camera_VornaEngine_Vector3Ref(
    VornaEngine_Camera_t* self_, VornaEngine_Vector3_t* position_)
{
    return FromNative(ScriptingNative<Camera>(self_).WorldToViewportPoint(ToNative(*position_)));
}
VornaEngine_Vector3_t VornaEngine_Camera_INTERNAL_CALL_ViewportToWorldPoint_VornaEngine_Camera_VornaEngine_Vector3Ref(
    VornaEngine_Camera_t* self_, VornaEngine_Vector3_t* position_)
{
    return FromNative(ScriptingNative<Camera>(self_).ViewportToWorldPoint(ToNative(*position_)));
}
VornaEngine_Vector3_t VornaEngine_Camera_INTERNAL_CALL_ScreenToWorldPoint_VornaEngine_Camera_VornaEngine_Vector3Ref(
    VornaEngine_Camera_t* self_, VornaEngine_Vector3_t* position_)
{
    return FromNative(ScriptingNative<Camera>(self_).ScreenToWorldPoint(ToNative(*position_)));
}
VornaEngine_Vector3_t VornaEngine_Camera_INTERNAL_CALL_ScreenToViewportPoint_VornaEngine_Camera_VornaEngine_Vector3Ref(
    VornaEngine_Camera_t* self_, VornaEngine_Vector3_t* position_)
{
    return FromNative(ScriptingNative<Camera>(self_).ScreenToViewportPoint(ToNative(*position_)));
}
VornaEngine_Ray_t VornaEngine_Camera_INTERNAL_CALL_ScreenPointToRay_VornaEngine_Camera_VornaEngine_Vector3Ref(
    VornaEngine_Camera_t* self_, VornaEngine_Vector3_t* position_)
{
    // Only x and y are used: a script position of (100, 50, 7) gives the ray for the screen point
    // (100, 50), and the 7 is dropped.
    const Ray ray = ScriptingNative<Camera>(self_).ScreenPointToRay(Vector2f(position_->x, position_->y));
    return VornaEngine_Ray_t{FromNative(ray.origin), FromNative(ray.direction)};
}

// ---- VornaEngine.Camera: the main camera and the camera lists ----

VornaEngine_Camera_t* VornaEngine_Camera_get_main() { return WrapperOf<VornaEngine_Camera_t>(FindMainCamera()); }

int32_t VornaEngine_Camera_get_allCamerasCount()
{
    const RenderManager& manager = GetRenderManager();
    // Counts list entries, not living cameras: two on-screen ids and one off-screen id give 3 even
    // when one of them no longer resolves. GetAllCameras sizes its check by the same sum, so an
    // array made from this count is long enough while the lists stay unchanged.
    return static_cast<int32_t>(manager.GetOnscreenCameras().size() + manager.GetOffscreenCameras().size());
}

// On-screen cameras first, then off-screen ones, each in its list's order; ids that no longer resolve are
// written as null, and so is every slot after the last camera.
int32_t VornaEngine_Camera_GetAllCameras_VornaEngine_CameraArray(ManagedArray* cameras_)
{
    // Must come before the length is read from the array below.
    if (cameras_ == nullptr)
        RaiseNullReferenceException("(null)");
    const RenderManager& manager = GetRenderManager();
    const size_t count = manager.GetOnscreenCameras().size() + manager.GetOffscreenCameras().size();
    const uint32_t length = zentu::vm::ZentuArrayGetLength(cameras_);
    // Tested before the first write, so a refused array keeps its contents. With three cameras, a
    // length of 2 raises, while 3 or more is accepted.
    if (length < count)
        RaiseArgumentException("Passed in array to fill with cameras is to small to hold the number of cameras. Use "
                               "Camera.allCamerasCount to get the needed size.");
    // Yields a reference to the slot, so the loops below can assign to it directly. The element
    // size is that of a pointer because the array holds object references.
    auto element = [cameras_](uint32_t i) -> ScriptingObjectPtr& {
        return *static_cast<ScriptingObjectPtr*>(zentu::vm::ZentuArrayGetElementAddress(cameras_, sizeof(void*), i));
    };
    // Runs on across both lists and moves forward for an unresolved id too. With on-screen ids
    // {10, 12}, off-screen {20} and an array of 5, the cameras take slots 0, 1 and 2, and slots 3
    // and 4 are cleared; if 12 no longer resolves, slot 1 is null and 20 still lands in slot 2.
    uint32_t slot = 0;
    for (const std::vector<int>* list : {&manager.GetOnscreenCameras(), &manager.GetOffscreenCameras()})
        for (int instanceID : *list)
        {
            // The id may be gone or name an object of another class; the class test keeps anything
            // but a camera out of an array that scripts read as cameras.
            Object* object = FindObjectByInstanceID(instanceID);
            element(slot++) = object != nullptr && object->IsDerivedFrom(Camera::kClassID)
                                  ? GetOrCreateManagedWrapper(object)
                                  : nullptr;
        }
    // A script may pass the same array again, and without this the tail would still show cameras
    // from an earlier, longer fill.
    for (; slot < length; ++slot)
        element(slot) = nullptr;
    // Includes the slots written as null for unresolved ids, so a script still has to test each
    // element below this count.
    return static_cast<int32_t>(count);
}

// ---- VornaEngine.GUIElement and VornaEngine.GUILayer ----

VornaEngine_Rect_t VornaEngine_GUIElement_GetScreenRect_VornaEngine_Camera(VornaEngine_GUIElement_t* self,
                                                                           VornaEngine_Camera_t* camera_)
{
    // The element is the receiver and raises when it can't be resolved. The camera is optional: a
    // null, destroyed or wrongly typed one is passed on as null, and GetCameraOrWindowPixelRect
    // picks the rectangle for that case.
    GUIElement& element = ScriptingNative<GUIElement>(self);
    return FromNative(element.GetScreenRect(GetCameraOrWindowPixelRect(ScriptingNativeOrNull<Camera>(camera_))));
}

VornaEngine_GUIElement_t* VornaEngine_GUILayer_INTERNAL_CALL_HitTest_VornaEngine_GUILayer_VornaEngine_Vector3Ref(
    VornaEngine_GUILayer_t* self_, VornaEngine_Vector3_t* screenPosition_)
{
    // All three components go to the layer, unlike ScreenPointToRay, which drops z.
    return WrapperOf<VornaEngine_GUIElement_t>(ScriptingNative<GUILayer>(self_).HitTest(ToNative(*screenPosition_)));
}

} // namespace zentu::icall
