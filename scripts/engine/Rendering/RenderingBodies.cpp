// VornaEngine.Material, Renderer, Light, Texture, RenderTexture, Texture2D, Sprite, Sprites.DataUtility and
// SpriteRenderer, WebCamTexture: the members with managed logic. Named material properties go through the shader's property
// id (texture offsets and scales are keyed by the name itself); the main colour and main texture are the
// properties under the fixed main names; vectors are stored as colours; value types cross to the engine by
// reference; a texture's size is virtual; SetPixels of a mip level writes the whole level, never less than
// 1 x 1.
#include "VornaEngine.gen.h"
#include "libzentu/vm/Api.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Colour = VornaEngine_Color_t;
using Material = VornaEngine_Material_t;
using Texture = VornaEngine_Texture_t;
using Vector2 = VornaEngine_Vector2_t;

namespace
{
ManagedString* MainColorName()
{
    return zentu::vm::ZentuStringLiteralFromIndex(zentu::gen::kLiteral_VornaEngine_MaterialMainColorName);
}
ManagedString* MainTextureName()
{
    return zentu::vm::ZentuStringLiteralFromIndex(zentu::gen::kLiteral_VornaEngine_MaterialMainTextureName);
}
int32_t PropertyId(ManagedString* name) { return Call_VornaEngine_Shader_PropertyToID_String(name); }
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
    return Call_VornaEngine_Material_GetColor_Int32(self, PropertyId(propertyName_));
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

void VornaEngine_Material_ctor_VornaEngine_Shader(Material* self, VornaEngine_Shader_t* shader_, const ZentuMethod*)
{
    Call_VornaEngine_Object_ctor(self);
    Call_VornaEngine_Material_Internal_CreateWithShader_VornaEngine_Material_VornaEngine_Shader(self, shader_);
}
void VornaEngine_Material_ctor_VornaEngine_Material(Material* self, Material* source_, const ZentuMethod*)
{
    Call_VornaEngine_Object_ctor(self);
    Call_VornaEngine_Material_Internal_CreateWithMaterial_VornaEngine_Material_VornaEngine_Material(self, source_);
}
Texture* VornaEngine_Material_get_mainTexture(Material* self, const ZentuMethod*)
{
    return Call_VornaEngine_Material_GetTexture_String(self, MainTextureName());
}
void VornaEngine_Material_set_mainTexture_VornaEngine_Texture(Material* self, Texture* value_, const ZentuMethod*)
{
    Call_VornaEngine_Material_SetTexture_String_VornaEngine_Texture(self, MainTextureName(), value_);
}
void VornaEngine_Material_set_mainTextureOffset_VornaEngine_Vector2(Material* self, Vector2 value_, const ZentuMethod*)
{
    Call_VornaEngine_Material_SetTextureOffset_String_VornaEngine_Vector2(self, MainTextureName(), value_);
}
void VornaEngine_Material_set_mainTextureScale_VornaEngine_Vector2(Material* self, Vector2 value_, const ZentuMethod*)
{
    Call_VornaEngine_Material_SetTextureScale_String_VornaEngine_Vector2(self, MainTextureName(), value_);
}
void VornaEngine_Material_SetVector_String_VornaEngine_Vector4(Material* self, ManagedString* propertyName_,
                                                               VornaEngine_Vector4_t vector_, const ZentuMethod*)
{
    Call_VornaEngine_Material_SetColor_String_VornaEngine_Color(self, propertyName_,
                                                                Colour{vector_.x, vector_.y, vector_.z, vector_.w});
}
void VornaEngine_Material_SetTexture_String_VornaEngine_Texture(Material* self, ManagedString* propertyName_,
                                                                Texture* texture_, const ZentuMethod*)
{
    Call_VornaEngine_Material_SetTexture_Int32_VornaEngine_Texture(self, PropertyId(propertyName_), texture_);
}
Texture* VornaEngine_Material_GetTexture_String(Material* self, ManagedString* propertyName_, const ZentuMethod*)
{
    return Call_VornaEngine_Material_GetTexture_Int32(self, PropertyId(propertyName_));
}
void VornaEngine_Material_SetTextureOffset_String_VornaEngine_Vector2(Material* self, ManagedString* propertyName_,
                                                                      Vector2 offset_, const ZentuMethod*)
{
    Call_VornaEngine_Material_INTERNAL_CALL_SetTextureOffset_VornaEngine_Material_String_VornaEngine_Vector2Ref(
        self, propertyName_, &offset_);
}
void VornaEngine_Material_SetTextureScale_String_VornaEngine_Vector2(Material* self, ManagedString* propertyName_,
                                                                     Vector2 scale_, const ZentuMethod*)
{
    Call_VornaEngine_Material_INTERNAL_CALL_SetTextureScale_VornaEngine_Material_String_VornaEngine_Vector2Ref(
        self, propertyName_, &scale_);
}
Vector2 VornaEngine_Material_GetTextureOffset_String(Material* self, ManagedString* propertyName_, const ZentuMethod*)
{
    Vector2 value{};
    Call_VornaEngine_Material_Internal_GetTextureOffset_VornaEngine_Material_String_VornaEngine_Vector2Ref(
        self, propertyName_, &value);
    return value;
}
void VornaEngine_Material_SetFloat_String_Single(Material* self, ManagedString* propertyName_, float value_,
                                                 const ZentuMethod*)
{
    Call_VornaEngine_Material_SetFloat_Int32_Single(self, PropertyId(propertyName_), value_);
}
void VornaEngine_Material_SetInt_String_Int32(Material* self, ManagedString* propertyName_, int32_t value_,
                                              const ZentuMethod*)
{
    Call_VornaEngine_Material_SetFloat_String_Single(self, propertyName_, static_cast<float>(value_));
}

// ---- Renderer ----

VornaEngine_Bounds_t VornaEngine_Renderer_get_bounds(VornaEngine_Renderer_t* self, const ZentuMethod*)
{
    VornaEngine_Bounds_t value{};
    Call_VornaEngine_Renderer_INTERNAL_get_bounds_VornaEngine_BoundsRef(self, &value);
    return value;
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

// ARGB32 (format 5) with mipmaps.
void VornaEngine_Texture2D_ctor_Int32_Int32(VornaEngine_Texture2D_t* self, int32_t width_, int32_t height_,
                                            const ZentuMethod*)
{
    Call_VornaEngine_Texture_ctor(self);
    Call_VornaEngine_Texture2D_Internal_Create_VornaEngine_Texture2D_Int32_Int32_VornaEngine_TextureFormat_Boolean_Boolean_IntPtr(
        self, width_, height_, 5, true, false, 0);
}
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
    int32_t w = CallVirtual_VornaEngine_Texture_get_width(self) >> shift;
    int32_t h = CallVirtual_VornaEngine_Texture_get_height(self) >> shift;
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
void VornaEngine_Texture2D_ReadPixels_VornaEngine_Rect_Int32_Int32_Boolean(VornaEngine_Texture2D_t* self,
                                                                          VornaEngine_Rect_t source_, int32_t destX_,
                                                                          int32_t destY_, bool recalculateMipMaps_,
                                                                          const ZentuMethod*)
{
    Call_VornaEngine_Texture2D_INTERNAL_CALL_ReadPixels_VornaEngine_Texture2D_VornaEngine_RectRef_Int32_Int32_Boolean(
        self, &source_, destX_, destY_, recalculateMipMaps_);
}
void VornaEngine_Texture2D_ReadPixels_VornaEngine_Rect_Int32_Int32(VornaEngine_Texture2D_t* self, VornaEngine_Rect_t source_,
                                                                   int32_t destX_, int32_t destY_, const ZentuMethod*)
{
    Call_VornaEngine_Texture2D_ReadPixels_VornaEngine_Rect_Int32_Int32_Boolean(self, source_, destX_, destY_, true);
}
ManagedArray* VornaEngine_Texture2D_EncodeToJPG(VornaEngine_Texture2D_t* self, const ZentuMethod*)
{
    return Call_VornaEngine_Texture2D_EncodeToJPG_Int32(self, 75);
}

// ---- RenderTexture ----

int32_t VornaEngine_RenderTexture_get_width(VornaEngine_RenderTexture_t* self, const ZentuMethod*)
{
    return Call_VornaEngine_RenderTexture_Internal_GetWidth_VornaEngine_RenderTexture(self);
}
int32_t VornaEngine_RenderTexture_get_height(VornaEngine_RenderTexture_t* self, const ZentuMethod*)
{
    return Call_VornaEngine_RenderTexture_Internal_GetHeight_VornaEngine_RenderTexture(self);
}

// ---- Sprite, Sprites.DataUtility ----

VornaEngine_Rect_t VornaEngine_Sprite_get_rect(VornaEngine_Sprite_t* self, const ZentuMethod*)
{
    VornaEngine_Rect_t value{};
    Call_VornaEngine_Sprite_INTERNAL_get_rect_VornaEngine_RectRef(self, &value);
    return value;
}
VornaEngine_Rect_t VornaEngine_Sprite_get_textureRect(VornaEngine_Sprite_t* self, const ZentuMethod*)
{
    VornaEngine_Rect_t value{};
    Call_VornaEngine_Sprite_INTERNAL_get_textureRect_VornaEngine_RectRef(self, &value);
    return value;
}
VornaEngine_Vector4_t VornaEngine_Sprite_get_border(VornaEngine_Sprite_t* self, const ZentuMethod*)
{
    VornaEngine_Vector4_t value{};
    Call_VornaEngine_Sprite_INTERNAL_get_border_VornaEngine_Vector4Ref(self, &value);
    return value;
}
Vector2 VornaEngine_Sprites_DataUtility_GetMinSize_VornaEngine_Sprite(VornaEngine_Sprite_t* sprite_, const ZentuMethod*)
{
    Vector2 value{};
    Call_VornaEngine_Sprites_DataUtility_Internal_GetMinSize_VornaEngine_Sprite_VornaEngine_Vector2Ref(sprite_, &value);
    return value;
}

// ---- SpriteRenderer ----

Colour VornaEngine_SpriteRenderer_get_color(VornaEngine_SpriteRenderer_t* self, const ZentuMethod*)
{
    Colour value{};
    Call_VornaEngine_SpriteRenderer_INTERNAL_get_color_VornaEngine_ColorRef(self, &value);
    return value;
}
void VornaEngine_SpriteRenderer_set_color_VornaEngine_Color(VornaEngine_SpriteRenderer_t* self, Colour value_,
                                                            const ZentuMethod*)
{
    Call_VornaEngine_SpriteRenderer_INTERNAL_set_color_VornaEngine_ColorRef(self, &value_);
}

// ---- WebCamTexture ----

// The camera's name (empty: the first camera) and the asked-for size and frame rate (0: the camera's choice).
void VornaEngine_WebCamTexture_ctor(VornaEngine_WebCamTexture_t* self, const ZentuMethod*)
{
    Call_VornaEngine_WebCamTexture_ctor_String_Int32_Int32_Int32(self, zentu::vm::ZentuApiStringNewLen("", 0), 0, 0, 0);
}
void VornaEngine_WebCamTexture_ctor_String(VornaEngine_WebCamTexture_t* self, ManagedString* deviceName_,
                                           const ZentuMethod*)
{
    Call_VornaEngine_WebCamTexture_ctor_String_Int32_Int32_Int32(self, deviceName_, 0, 0, 0);
}
void VornaEngine_WebCamTexture_ctor_String_Int32_Int32_Int32(VornaEngine_WebCamTexture_t* self,
                                                             ManagedString* deviceName_, int32_t requestedWidth_,
                                                             int32_t requestedHeight_, int32_t requestedFPS_,
                                                             const ZentuMethod*)
{
    Call_VornaEngine_Texture_ctor(self);
    Call_VornaEngine_WebCamTexture_Internal_CreateWebCamTexture_VornaEngine_WebCamTexture_String_Int32_Int32_Int32(
        self, deviceName_, requestedWidth_, requestedHeight_, requestedFPS_);
}
