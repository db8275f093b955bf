// VornaEngine.Camera: the members with managed logic. Value types cross to the engine by reference: the
// properties through their INTERNAL_ calls and a local, the point conversions with the receiver passed
// explicitly.
#include "VornaEngine.gen.h"

using zentu::vm::ZentuMethod;
using Camera = VornaEngine::Camera;
using Vector3 = VornaEngine::Vector3;

// Only another name for orthographic(), so the two always agree.
bool VornaEngine_Camera_get_isOrthoGraphic(Camera* self, const ZentuMethod*) { return self->orthographic(); }

void VornaEngine_Camera_set_backgroundColor_VornaEngine_Color(Camera* self, VornaEngine::Color value_,
                                                              const ZentuMethod*)
{
    // The engine gets the address of the by-value parameter, which lives until this call returns.
    // The caller's own colour cannot be altered through it.
    self->INTERNAL_set_backgroundColor(&value_);
}

VornaEngine::Rect VornaEngine_Camera_get_rect(Camera* self, const ZentuMethod*)
{
    // The result comes back through a pointer, so a local must exist first. It is zeroed, which
    // means an engine call that writes nothing would give an empty rectangle, not random values.
    VornaEngine::Rect value{};
    self->INTERNAL_get_rect(&value);
    return value;
}
void VornaEngine_Camera_set_rect_VornaEngine_Rect(Camera* self, VornaEngine::Rect value_, const ZentuMethod*)
{
    self->INTERNAL_set_rect(&value_);
}
// Reads through its own engine call and does not derive the value from get_rect, so the two
// rectangles are independent queries.
VornaEngine::Rect VornaEngine_Camera_get_pixelRect(Camera* self, const ZentuMethod*)
{
    VornaEngine::Rect value{};
    self->INTERNAL_get_pixelRect(&value);
    return value;
}

// The INTERNAL_CALL_ functions are static, so the camera is passed as the first argument. The
// point goes by address of the local copy, and the converted point is the return value; position_
// is not read again afterwards.
Vector3 VornaEngine_Camera_WorldToScreenPoint_VornaEngine_Vector3(Camera* self, Vector3 position_, const ZentuMethod*)
{
    return VornaEngine::Camera::INTERNAL_CALL_WorldToScreenPoint(self, &position_);
}
Vector3 VornaEngine_Camera_WorldToViewportPoint_VornaEngine_Vector3(Camera* self, Vector3 position_, const ZentuMethod*)
{
    return VornaEngine::Camera::INTERNAL_CALL_WorldToViewportPoint(self, &position_);
}
Vector3 VornaEngine_Camera_ViewportToWorldPoint_VornaEngine_Vector3(Camera* self, Vector3 position_, const ZentuMethod*)
{
    return VornaEngine::Camera::INTERNAL_CALL_ViewportToWorldPoint(self, &position_);
}
Vector3 VornaEngine_Camera_ScreenToWorldPoint_VornaEngine_Vector3(Camera* self, Vector3 position_, const ZentuMethod*)
{
    return VornaEngine::Camera::INTERNAL_CALL_ScreenToWorldPoint(self, &position_);
}
Vector3 VornaEngine_Camera_ScreenToViewportPoint_VornaEngine_Vector3(Camera* self, Vector3 position_,
                                                                     const ZentuMethod*)
{
    return VornaEngine::Camera::INTERNAL_CALL_ScreenToViewportPoint(self, &position_);
}
// Follows the same calling pattern but returns a Ray, an origin with a direction, because a screen
// point alone does not fix a depth. SendMouseEvents uses such a ray for both its 3D and its 2D
// test.
VornaEngine::Ray VornaEngine_Camera_ScreenPointToRay_VornaEngine_Vector3(Camera* self, Vector3 position_,
                                                                         const ZentuMethod*)
{
    return VornaEngine::Camera::INTERNAL_CALL_ScreenPointToRay(self, &position_);
}
