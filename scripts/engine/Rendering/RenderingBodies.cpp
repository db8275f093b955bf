// VornaEngine.Material, Light, Texture and Texture2D: the members with managed logic. Named material
// properties go through the shader's property id; the main colour is the property under the fixed main
// colour name; value types cross to the engine by reference; a texture's size goes through its static
// calls; SetPixels of a mip level writes the whole level, never less than 1 x 1.
#include "VornaEngine.gen.h"
#include "libzentu/vm/Api.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Colour = VornaEngine_Color_t;
using Material = VornaEngine_Material_t;

namespace
{
ManagedString* MainColorName()
{
    return zentu::vm::ZentuStringLiteralFromIndex(zentu::gen::kLiteral_VornaEngine_MaterialMainColorName);
}
} // namespace

// ---- Material ----

Colour VornaEngine_Material_get_color(Material* self, const ZentuMethod*)
{
    return Call_VornaEngine_Material_GetColor_String(self, MainColorName());
}
void VornaEngine_Material_set_color_VornaEngine_Color(Material* self, Colour value_, const ZentuMethod*)
{
    Call_VornaEngine_Material_SetColor_String_VornaEngine_Color(self, MainColorName(), value_);
}
Colour VornaEngine_Material_GetColor_String(Material* self, ManagedString* propertyName_, const ZentuMethod*)
{
    return Call_VornaEngine_Material_GetColor_Int32(self, Call_VornaEngine_Shader_PropertyToID_String(propertyName_));
}
void VornaEngine_Material_SetColor_String_VornaEngine_Color(Material* self, ManagedString* propertyName_, Colour color_,
                                                            const ZentuMethod*)
{
    Call_VornaEngine_Material_SetColor_Int32_VornaEngine_Color(self, Call_VornaEngine_Shader_PropertyToID_String(propertyName_),
                                                               color_);
}
void VornaEngine_Material_SetColor_Int32_VornaEngine_Color(Material* self, int32_t nameID_, Colour color_,
                                                           const ZentuMethod*)
{
    Call_VornaEngine_Material_INTERNAL_CALL_SetColor_VornaEngine_Material_Int32_VornaEngine_ColorRef(self, nameID_,
                                                                                                      &color_);
}
bool VornaEngine_Material_HasProperty_String(Material* self, ManagedString* propertyName_, const ZentuMethod*)
{
    return Call_VornaEngine_Material_HasProperty_Int32(self, Call_VornaEngine_Shader_PropertyToID_String(propertyName_));
}

// ---- Light ----

Colour VornaEngine_Light_get_color(VornaEngine_Light_t* self, const ZentuMethod*)
{
    Colour value{};
    Call_VornaEngine_Light_INTERNAL_get_color_VornaEngine_ColorRef(self, &value);
    return value;
}
void VornaEngine_Light_set_color_VornaEngine_Color(VornaEngine_Light_t* self, Colour value_, const ZentuMethod*)
{
    Call_VornaEngine_Light_INTERNAL_set_color_VornaEngine_ColorRef(self, &value_);
}

// ---- Texture ----

void VornaEngine_Texture_ctor(VornaEngine_Texture_t* self, const ZentuMethod*)
{
    Call_VornaEngine_Object_ctor(self);
}
int32_t VornaEngine_Texture_get_width(VornaEngine_Texture_t* self, const ZentuMethod*)
{
    return Call_VornaEngine_Texture_Internal_GetWidth_VornaEngine_Texture(self);
}
int32_t VornaEngine_Texture_get_height(VornaEngine_Texture_t* self, const ZentuMethod*)
{
    return Call_VornaEngine_Texture_Internal_GetHeight_VornaEngine_Texture(self);
}

// ---- Texture2D ----

void VornaEngine_Texture2D_ctor_Int32_Int32_VornaEngine_TextureFormat_Boolean(VornaEngine_Texture2D_t* self,
                                                                              int32_t width_, int32_t height_,
                                                                              int32_t format_, bool mipmap_,
                                                                              const ZentuMethod*)
{
    Call_VornaEngine_Texture_ctor(self);
    Call_VornaEngine_Texture2D_Internal_Create_VornaEngine_Texture2D_Int32_Int32_VornaEngine_TextureFormat_Boolean_Boolean_IntPtr(
        self, width_, height_, format_, mipmap_, false, 0);
}
void VornaEngine_Texture2D_SetPixels_VornaEngine_ColorArray(VornaEngine_Texture2D_t* self, ManagedArray* colors_,
                                                            const ZentuMethod*)
{
    Call_VornaEngine_Texture2D_SetPixels_VornaEngine_ColorArray_Int32(self, colors_, 0);
}
void VornaEngine_Texture2D_SetPixels_VornaEngine_ColorArray_Int32(VornaEngine_Texture2D_t* self, ManagedArray* colors_,
                                                                  int32_t miplevel_, const ZentuMethod*)
{
    // The shift takes the low five bits of the level, as the platform's shift of an int does.
    const int32_t shift = miplevel_ & 31;
    int32_t w = Call_VornaEngine_Texture_get_width(self) >> shift;
    int32_t h = Call_VornaEngine_Texture_get_height(self) >> shift;
    if (w < 1)
        w = 1;
    if (h < 1)
        h = 1;
    Call_VornaEngine_Texture2D_SetPixels_Int32_Int32_Int32_Int32_VornaEngine_ColorArray_Int32(self, 0, 0, w, h, colors_,
                                                                                            miplevel_);
}
void VornaEngine_Texture2D_Apply(VornaEngine_Texture2D_t* self, const ZentuMethod*)
{
    Call_VornaEngine_Texture2D_Apply_Boolean_Boolean(self, true, false);
}
