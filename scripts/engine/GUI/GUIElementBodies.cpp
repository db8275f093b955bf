// VornaEngine.GUIElement, GUITexture and GUILayer: the members with managed logic. The tint and the
// screen position cross to the engine by reference; an element's screen rectangle without a camera is
// the one on the whole window.
#include "VornaEngine.gen.h"

using zentu::vm::ZentuMethod;
using Colour = VornaEngine_Color_t;

VornaEngine_Rect_t VornaEngine_GUIElement_GetScreenRect(VornaEngine_GUIElement_t* self, const ZentuMethod*)
{
    return Call_VornaEngine_GUIElement_GetScreenRect_VornaEngine_Camera(self, nullptr);
}

Colour VornaEngine_GUITexture_get_color(VornaEngine_GUITexture_t* self, const ZentuMethod*)
{
    Colour value{};
    Call_VornaEngine_GUITexture_INTERNAL_get_color_VornaEngine_ColorRef(self, &value);
    return value;
}
void VornaEngine_GUITexture_set_color_VornaEngine_Color(VornaEngine_GUITexture_t* self, Colour value_,
                                                        const ZentuMethod*)
{
    Call_VornaEngine_GUITexture_INTERNAL_set_color_VornaEngine_ColorRef(self, &value_);
}

VornaEngine_GUIElement_t* VornaEngine_GUILayer_HitTest_VornaEngine_Vector3(VornaEngine_GUILayer_t* self,
                                                                           VornaEngine_Vector3_t screenPosition_,
                                                                           const ZentuMethod*)
{
    return Call_VornaEngine_GUILayer_INTERNAL_CALL_HitTest_VornaEngine_GUILayer_VornaEngine_Vector3Ref(
        self, &screenPosition_);
}
