// VornaEngine.GUITexture: the tint crosses to the engine by reference.
#include "VornaEngine.gen.h"

using zentu::vm::ZentuMethod;
using Colour = VornaEngine_Color_t;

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
