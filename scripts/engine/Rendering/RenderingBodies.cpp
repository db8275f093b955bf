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
using Colour = VornaEngine::Color;
using Material = VornaEngine::Material;
using Texture = VornaEngine::Texture;
using Vector2 = VornaEngine::Vector2;

namespace
{
// The getter and the setter of the main colour both take the name from here, which keeps them on
// the same shader property.
ManagedString* MainColorName()
{
    return zentu::vm::ZentuStringLiteralFromIndex(zentu::gen::kLiteral_VornaEngine_MaterialMainColorName);
}
// Shared by the main texture and by its offset and scale, so the three address one property.
ManagedString* MainTextureName()
{
    return zentu::vm::ZentuStringLiteralFromIndex(zentu::gen::kLiteral_VornaEngine_MaterialMainTextureName);
}
// Turns a property name into the integer id that the Int32 forms of the getters and setters take.
int32_t PropertyId(ManagedString* name) { return VornaEngine::Shader::PropertyToID(name); }
} // namespace

// ---- Material ----

Colour VornaEngine_Material_get_color(Material* self, const ZentuMethod*)
{
    // The read passes through two forms: the name form turns the name into an id, and the Int32
    // form fetches the colour.
    return Call_VornaEngine_Material_GetColor_String(self, MainColorName());
}
void VornaEngine_Material_set_color_VornaEngine_Color(Material* self, Colour value_, const ZentuMethod*)
{
    Call_VornaEngine_Material_SetColor_String_VornaEngine_Color(self, MainColorName(), value_);
}
Colour VornaEngine_Material_GetColor_String(Material* self, ManagedString* propertyName_, const ZentuMethod*)
{
    // Nothing is cached here, so the name is looked up at each call. Code that reads often can
    // keep the id and call the Int32 form.
    return Call_VornaEngine_Material_GetColor_Int32(self, PropertyId(propertyName_));
}
void VornaEngine_Material_SetColor_String_VornaEngine_Color(Material* self, ManagedString* propertyName_, Colour color_,
                                                            const ZentuMethod*)
{
    Call_VornaEngine_Material_SetColor_Int32_VornaEngine_Color(self, VornaEngine::Shader::PropertyToID(propertyName_),
                                                               color_);
}
void VornaEngine_Material_SetColor_Int32_VornaEngine_Color(Material* self, int32_t nameID_, Colour color_,
                                                           const ZentuMethod*)
{
    // The address is that of this call's own copy of the colour, so it is valid only until the
    // call returns.
    VornaEngine::Material::INTERNAL_CALL_SetColor(self, nameID_, &color_);
}
bool VornaEngine_Material_HasProperty_String(Material* self, ManagedString* propertyName_, const ZentuMethod*)
{
    // Only the id reaches the Int32 form, so the answer depends on the name alone and not on the
    // type of the property.
    return Call_VornaEngine_Material_HasProperty_Int32(self, VornaEngine::Shader::PropertyToID(propertyName_));
}

void VornaEngine_Material_ctor_VornaEngine_Shader(Material* self, VornaEngine::Shader* shader_, const ZentuMethod*)
{
    Call_VornaEngine_Object_ctor(self);
    // The engine material is made after the base constructor has run on self. The shader is handed
    // on without a check here.
    VornaEngine::Material::Internal_CreateWithShader(self, shader_);
}
void VornaEngine_Material_ctor_VornaEngine_Material(Material* self, Material* source_, const ZentuMethod*)
{
    Call_VornaEngine_Object_ctor(self);
    // Same order as in the shader form, with an existing material as the source in place of a
    // shader.
    VornaEngine::Material::Internal_CreateWithMaterial(self, source_);
}
Texture* VornaEngine_Material_get_mainTexture(Material* self, const ZentuMethod*)
{
    // Goes by name to the id form, the same path as any other texture property.
    return Call_VornaEngine_Material_GetTexture_String(self, MainTextureName());
}
void VornaEngine_Material_set_mainTexture_VornaEngine_Texture(Material* self, Texture* value_, const ZentuMethod*)
{
    Call_VornaEngine_Material_SetTexture_String_VornaEngine_Texture(self, MainTextureName(), value_);
}
void VornaEngine_Material_set_mainTextureOffset_VornaEngine_Vector2(Material* self, Vector2 value_, const ZentuMethod*)
{
    // The offset is addressed by the name string, not by a property id, so PropertyId has no place
    // here.
    self->SetTextureOffset(MainTextureName(), value_);
}
void VornaEngine_Material_set_mainTextureScale_VornaEngine_Vector2(Material* self, Vector2 value_, const ZentuMethod*)
{
    self->SetTextureScale(MainTextureName(), value_);
}
void VornaEngine_Material_SetVector_String_VornaEngine_Vector4(Material* self, ManagedString* propertyName_,
                                                               VornaEngine::Vector4 vector_, const ZentuMethod*)
{
    // x, y, z and w fill the colour's four members in that order, so the vector (1, 2, 3, 4)
    // arrives as the colour (1, 2, 3, 4). The values are not clamped on the way, and SetColor does
    // the rest.
    Call_VornaEngine_Material_SetColor_String_VornaEngine_Color(self, propertyName_,
                                                                Colour{vector_.x, vector_.y, vector_.z, vector_.w});
}
void VornaEngine_Material_SetTexture_String_VornaEngine_Texture(Material* self, ManagedString* propertyName_,
                                                                Texture* texture_, const ZentuMethod*)
{
    // A null texture is passed on like any other value; this form decides nothing about it.
    Call_VornaEngine_Material_SetTexture_Int32_VornaEngine_Texture(self, PropertyId(propertyName_), texture_);
}
Texture* VornaEngine_Material_GetTexture_String(Material* self, ManagedString* propertyName_, const ZentuMethod*)
{
    return Call_VornaEngine_Material_GetTexture_Int32(self, PropertyId(propertyName_));
}
void VornaEngine_Material_SetTextureOffset_String_VornaEngine_Vector2(Material* self, ManagedString* propertyName_,
                                                                      Vector2 offset_, const ZentuMethod*)
{
    // The name goes to the engine as it is, and the vector as the address of the local copy.
    VornaEngine::Material::INTERNAL_CALL_SetTextureOffset(self, propertyName_, &offset_);
}
void VornaEngine_Material_SetTextureScale_String_VornaEngine_Vector2(Material* self, ManagedString* propertyName_,
                                                                     Vector2 scale_, const ZentuMethod*)
{
    VornaEngine::Material::INTERNAL_CALL_SetTextureScale(self, propertyName_, &scale_);
}
Vector2 VornaEngine_Material_GetTextureOffset_String(Material* self, ManagedString* propertyName_, const ZentuMethod*)
{
    // The engine writes its result through the pointer. The value starts as zeros, so it is
    // defined even if nothing is written.
    Vector2 value{};
    VornaEngine::Material::Internal_GetTextureOffset(self, propertyName_, &value);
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
    // There is no separate integer storage: the number becomes a float property. Whole numbers are
    // exact up to 16777216 in magnitude; 16777217 would arrive as 16777216.
    Call_VornaEngine_Material_SetFloat_String_Single(self, propertyName_, static_cast<float>(value_));
}

// ---- Renderer ----

VornaEngine::Bounds VornaEngine_Renderer_get_bounds(VornaEngine::Renderer* self, const ZentuMethod*)
{
    // The internal call returns the struct through an out pointer, so a zeroed local is filled and
    // handed back by value.
    VornaEngine::Bounds value{};
    self->INTERNAL_get_bounds(&value);
    return value;
}

// ---- Light ----

Colour VornaEngine_Light_get_color(VornaEngine::Light* self, const ZentuMethod*)
{
    // Same out-pointer pattern as for the bounds: the caller gets a copy, and changing it leaves
    // the light as it was until set_color is called.
    Colour value{};
    self->INTERNAL_get_color(&value);
    return value;
}
void VornaEngine_Light_set_color_VornaEngine_Color(VornaEngine::Light* self, Colour value_, const ZentuMethod*)
{
    self->INTERNAL_set_color(&value_);
}

// ---- Texture ----

void VornaEngine_Texture_ctor(VornaEngine::Texture* self, const ZentuMethod*) { Call_VornaEngine_Object_ctor(self); }
int32_t VornaEngine_Texture_get_width(VornaEngine::Texture* self, const ZentuMethod*)
{
    // This is the general answer for a texture. A class with its own size source, such as
    // RenderTexture, supplies its own getter.
    return Call_VornaEngine_Texture_Internal_GetWidth_VornaEngine_Texture(self);
}
int32_t VornaEngine_Texture_get_height(VornaEngine::Texture* self, const ZentuMethod*)
{
    return Call_VornaEngine_Texture_Internal_GetHeight_VornaEngine_Texture(self);
}

// ---- Texture2D ----

// ARGB32 (format 5) with mipmaps.
void VornaEngine_Texture2D_ctor_Int32_Int32(VornaEngine::Texture2D* self, int32_t width_, int32_t height_,
                                            const ZentuMethod*)
{
    // The base constructors run from Texture down to Object before the engine texture is created
    // for self.
    Call_VornaEngine_Texture_ctor(self);
    VornaEngine::Texture2D::Internal_Create(self, width_, height_, 5, true, false, 0);
}
void VornaEngine_Texture2D_ctor_Int32_Int32_VornaEngine_TextureFormat_Boolean(VornaEngine::Texture2D* self,
                                                                              int32_t width_, int32_t height_,
                                                                              int32_t format_, bool mipmap_,
                                                                              const ZentuMethod*)
{
    Call_VornaEngine_Texture_ctor(self);
    // The format is the enum's integer and is passed on unchecked. The last two arguments are the
    // same as in the short form, so the two constructors differ only in format and mipmaps.
    VornaEngine::Texture2D::Internal_Create(self, width_, height_, format_, mipmap_, false, 0);
}
void VornaEngine_Texture2D_SetPixels_VornaEngine_ColorArray(VornaEngine::Texture2D* self, ManagedArray* colors_,
                                                            const ZentuMethod*)
{
    // Level 0 is the full-size image, as a shift by 0 leaves width and height unchanged.
    Call_VornaEngine_Texture2D_SetPixels_VornaEngine_ColorArray_Int32(self, colors_, 0);
}
void VornaEngine_Texture2D_SetPixels_VornaEngine_ColorArray_Int32(VornaEngine::Texture2D* self, ManagedArray* colors_,
                                                                  int32_t miplevel_, const ZentuMethod*)
{
    // The shift takes the low five bits of the level, as the platform's shift of an int does.
    const int32_t shift = miplevel_ & 31;
    // Each level halves the size. A 256 x 64 texture has 32 x 8 pixels at level 3. The size comes
    // from the virtual getters, not from a stored field.
    int32_t w = self->width() >> shift;
    int32_t h = self->height() >> shift;
    // Sides that are not equal reach zero at different levels. At level 7 the 256 x 64 texture
    // gives 2 and 0, and the zero is raised to 1, so the block is 2 x 1.
    if (w < 1)
        w = 1;
    if (h < 1)
        h = 1;
    // The block starts at 0, 0 and covers the whole level. The level is passed on as the caller
    // gave it, not as the masked shift. The length of the colour array is not compared with w
    // times h here.
    Call_VornaEngine_Texture2D_SetPixels_Int32_Int32_Int32_Int32_VornaEngine_ColorArray_Int32(self, 0, 0, w, h, colors_,
                                                                                              miplevel_);
}
void VornaEngine_Texture2D_Apply(VornaEngine::Texture2D* self, const ZentuMethod*)
{
    // The form without arguments fixes both flags of the full form. A caller who needs other flags
    // calls that form directly.
    Call_VornaEngine_Texture2D_Apply_Boolean_Boolean(self, true, false);
}
void VornaEngine_Texture2D_ReadPixels_VornaEngine_Rect_Int32_Int32_Boolean(VornaEngine::Texture2D* self,
                                                                           VornaEngine::Rect source_, int32_t destX_,
                                                                           int32_t destY_, bool recalculateMipMaps_,
                                                                           const ZentuMethod*)
{
    // The rectangle is passed by the address of the local copy, the destination as plain integers.
    VornaEngine::Texture2D::INTERNAL_CALL_ReadPixels(self, &source_, destX_, destY_, recalculateMipMaps_);
}
void VornaEngine_Texture2D_ReadPixels_VornaEngine_Rect_Int32_Int32(VornaEngine::Texture2D* self,
                                                                   VornaEngine::Rect source_, int32_t destX_,
                                                                   int32_t destY_, const ZentuMethod*)
{
    // The short form has the mip maps recalculated. Pass false to the full form to put that off,
    // for example while several reads follow one another.
    Call_VornaEngine_Texture2D_ReadPixels_VornaEngine_Rect_Int32_Int32_Boolean(self, source_, destX_, destY_, true);
}
ManagedArray* VornaEngine_Texture2D_EncodeToJPG(VornaEngine::Texture2D* self, const ZentuMethod*)
{
    // Fixes the argument at 75; other values go through the Int32 form.
    return Call_VornaEngine_Texture2D_EncodeToJPG_Int32(self, 75);
}

// ---- RenderTexture ----

int32_t VornaEngine_RenderTexture_get_width(VornaEngine::RenderTexture* self, const ZentuMethod*)
{
    // A render texture asks its own internal call for the size, not the one that Texture uses.
    // Code that reads the size through the virtual getter gets the right one for either kind.
    return Call_VornaEngine_RenderTexture_Internal_GetWidth_VornaEngine_RenderTexture(self);
}
int32_t VornaEngine_RenderTexture_get_height(VornaEngine::RenderTexture* self, const ZentuMethod*)
{
    return Call_VornaEngine_RenderTexture_Internal_GetHeight_VornaEngine_RenderTexture(self);
}

// ---- Sprite, Sprites.DataUtility ----

VornaEngine::Rect VornaEngine_Sprite_get_rect(VornaEngine::Sprite* self, const ZentuMethod*)
{
    // Zeroed first and then filled by the engine, as with the other struct getters; the caller
    // owns the copy.
    VornaEngine::Rect value{};
    self->INTERNAL_get_rect(&value);
    return value;
}
VornaEngine::Rect VornaEngine_Sprite_get_textureRect(VornaEngine::Sprite* self, const ZentuMethod*)
{
    VornaEngine::Rect value{};
    self->INTERNAL_get_textureRect(&value);
    return value;
}
VornaEngine::Vector4 VornaEngine_Sprite_get_border(VornaEngine::Sprite* self, const ZentuMethod*)
{
    // The four border values come back in one Vector4, filled through the pointer.
    VornaEngine::Vector4 value{};
    self->INTERNAL_get_border(&value);
    return value;
}
Vector2 VornaEngine_Sprites_DataUtility_GetMinSize_VornaEngine_Sprite(VornaEngine::Sprite* sprite_, const ZentuMethod*)
{
    // A static helper: the sprite is an argument of the internal call, not the object it is called
    // on, and is not checked here.
    Vector2 value{};
    VornaEngine::Sprites::DataUtility::Internal_GetMinSize(sprite_, &value);
    return value;
}

// ---- SpriteRenderer ----

Colour VornaEngine_SpriteRenderer_get_color(VornaEngine::SpriteRenderer* self, const ZentuMethod*)
{
    Colour value{};
    self->INTERNAL_get_color(&value);
    return value;
}
void VornaEngine_SpriteRenderer_set_color_VornaEngine_Color(VornaEngine::SpriteRenderer* self, Colour value_,
                                                            const ZentuMethod*)
{
    // The engine reads the colour through the address of the local copy, so later changes to the
    // caller's own variable have no effect.
    self->INTERNAL_set_color(&value_);
}

// ---- WebCamTexture ----

// The camera's name (empty: the first camera) and the asked-for size and frame rate (0: the camera's choice).
void VornaEngine_WebCamTexture_ctor(VornaEngine::WebCamTexture* self, const ZentuMethod*)
{
    // The short constructors only fill in arguments. The full one runs the Texture constructor, so
    // it must not be called here as well, or it would run twice.
    Call_VornaEngine_WebCamTexture_ctor_String_Int32_Int32_Int32(self, zentu::vm::ZentuApiStringNewLen("", 0), 0, 0, 0);
}
void VornaEngine_WebCamTexture_ctor_String(VornaEngine::WebCamTexture* self, ManagedString* deviceName_,
                                           const ZentuMethod*)
{
    // Only the device is chosen; size and rate stay at 0, which leaves them to the camera.
    Call_VornaEngine_WebCamTexture_ctor_String_Int32_Int32_Int32(self, deviceName_, 0, 0, 0);
}
void VornaEngine_WebCamTexture_ctor_String_Int32_Int32_Int32(VornaEngine::WebCamTexture* self,
                                                             ManagedString* deviceName_, int32_t requestedWidth_,
                                                             int32_t requestedHeight_, int32_t requestedFPS_,
                                                             const ZentuMethod*)
{
    Call_VornaEngine_Texture_ctor(self);
    // The requested size and rate are wishes handed to the engine. The actual size is to be read
    // from the texture itself, not taken from these arguments.
    VornaEngine::WebCamTexture::Internal_CreateWebCamTexture(self, deviceName_, requestedWidth_, requestedHeight_,
                                                             requestedFPS_);
}
