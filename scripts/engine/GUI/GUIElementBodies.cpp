// VornaEngine.GUIElement, GUITexture and GUILayer: the members with managed logic. The tint and the
// screen position cross to the engine by reference; an element's screen rectangle without a camera is
// the one on the whole window.
#include "VornaEngine.gen.h"

using zentu::vm::ZentuMethod;
using Colour = VornaEngine::Color;

VornaEngine::Rect VornaEngine_GUIElement_GetScreenRect(VornaEngine::GUIElement* self, const ZentuMethod*)
{
    return Call_VornaEngine_GUIElement_GetScreenRect_VornaEngine_Camera(self, nullptr);
}

Colour VornaEngine_GUITexture_get_color(VornaEngine::GUITexture* self, const ZentuMethod*)
{
    Colour value{};
    self->INTERNAL_get_color(&value);
    return value;
}
void VornaEngine_GUITexture_set_color_VornaEngine_Color(VornaEngine::GUITexture* self, Colour value_,
                                                        const ZentuMethod*)
{
    self->INTERNAL_set_color(&value_);
}

VornaEngine::GUIElement* VornaEngine_GUILayer_HitTest_VornaEngine_Vector3(VornaEngine::GUILayer* self,
                                                                          VornaEngine::Vector3 screenPosition_,
                                                                          const ZentuMethod*)
{
    return VornaEngine::GUILayer::INTERNAL_CALL_HitTest(self, &screenPosition_);
}
