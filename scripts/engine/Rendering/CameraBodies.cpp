// VornaEngine.Camera: the members with managed logic. Value types cross to the engine by reference: the
// properties through their INTERNAL_ calls and a local, the point conversions with the receiver passed
// explicitly.
#include "VornaEngine.gen.h"

using zentu::vm::ZentuMethod;
using Camera = VornaEngine_Camera_t;
using Vector3 = VornaEngine_Vector3_t;

bool VornaEngine_Camera_get_isOrthoGraphic(Camera* self, const ZentuMethod*)
{
    return Call_VornaEngine_Camera_get_orthographic(self);
}

void VornaEngine_Camera_set_backgroundColor_VornaEngine_Color(Camera* self, VornaEngine_Color_t value_,
                                                              const ZentuMethod*)
{
    Call_VornaEngine_Camera_INTERNAL_set_backgroundColor_VornaEngine_ColorRef(self, &value_);
}

VornaEngine_Rect_t VornaEngine_Camera_get_rect(Camera* self, const ZentuMethod*)
{
    VornaEngine_Rect_t value{};
    Call_VornaEngine_Camera_INTERNAL_get_rect_VornaEngine_RectRef(self, &value);
    return value;
}
void VornaEngine_Camera_set_rect_VornaEngine_Rect(Camera* self, VornaEngine_Rect_t value_, const ZentuMethod*)
{
    Call_VornaEngine_Camera_INTERNAL_set_rect_VornaEngine_RectRef(self, &value_);
}
VornaEngine_Rect_t VornaEngine_Camera_get_pixelRect(Camera* self, const ZentuMethod*)
{
    VornaEngine_Rect_t value{};
    Call_VornaEngine_Camera_INTERNAL_get_pixelRect_VornaEngine_RectRef(self, &value);
    return value;
}

Vector3 VornaEngine_Camera_WorldToScreenPoint_VornaEngine_Vector3(Camera* self, Vector3 position_, const ZentuMethod*)
{
    return Call_VornaEngine_Camera_INTERNAL_CALL_WorldToScreenPoint_VornaEngine_Camera_VornaEngine_Vector3Ref(self,
                                                                                                             &position_);
}
Vector3 VornaEngine_Camera_WorldToViewportPoint_VornaEngine_Vector3(Camera* self, Vector3 position_,
                                                                    const ZentuMethod*)
{
    return Call_VornaEngine_Camera_INTERNAL_CALL_WorldToViewportPoint_VornaEngine_Camera_VornaEngine_Vector3Ref(
        self, &position_);
}
Vector3 VornaEngine_Camera_ViewportToWorldPoint_VornaEngine_Vector3(Camera* self, Vector3 position_,
                                                                    const ZentuMethod*)
{
    return Call_VornaEngine_Camera_INTERNAL_CALL_ViewportToWorldPoint_VornaEngine_Camera_VornaEngine_Vector3Ref(
        self, &position_);
}
Vector3 VornaEngine_Camera_ScreenToWorldPoint_VornaEngine_Vector3(Camera* self, Vector3 position_, const ZentuMethod*)
{
    return Call_VornaEngine_Camera_INTERNAL_CALL_ScreenToWorldPoint_VornaEngine_Camera_VornaEngine_Vector3Ref(self,
                                                                                                             &position_);
}
Vector3 VornaEngine_Camera_ScreenToViewportPoint_VornaEngine_Vector3(Camera* self, Vector3 position_,
                                                                     const ZentuMethod*)
{
    return Call_VornaEngine_Camera_INTERNAL_CALL_ScreenToViewportPoint_VornaEngine_Camera_VornaEngine_Vector3Ref(
        self, &position_);
}
VornaEngine_Ray_t VornaEngine_Camera_ScreenPointToRay_VornaEngine_Vector3(Camera* self, Vector3 position_,
                                                                          const ZentuMethod*)
{
    return Call_VornaEngine_Camera_INTERNAL_CALL_ScreenPointToRay_VornaEngine_Camera_VornaEngine_Vector3Ref(self,
                                                                                                           &position_);
}
