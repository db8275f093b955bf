// Natives of the texture and sprite classes' internal calls: a texture's size (a render texture's own),
// script-made 2D textures bound to their managed object, the built-in white texture, pixel writes and
// bilinear samples, image loading, screen reads, encoding and upload (each pixel operation behind the
// readable test), webcam textures made for a camera and played, paused and stopped, a sprite's rectangles, border, pixels per unit and texture, the sprite geometry data of
// Sprites.DataUtility, and a sprite renderer's sprite and colour. Each unwraps its receiver (a null or
// destroyed one raises NullReferenceException). Main thread.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "Runtime/Audio/VideoTexture.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/RenderingScriptState.h"
#include "Runtime/Mono/Bridge/ScriptApiTypes.h"
#include "Runtime/Mono/Bridge/ScriptArrays.h"
#include "Runtime/Sprites/Sprite.h"
#include "Runtime/Sprites/SpriteRenderer.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture2D.h"
#include "libzentu/vm/Api.h"

using zentu::vm::ManagedArray;

struct VornaEngine_Texture_t;
struct VornaEngine_Texture2D_t;
struct VornaEngine_RenderTexture_t;
struct VornaEngine_WebCamTexture_t;
struct VornaEngine_Sprite_t;
struct VornaEngine_SpriteRenderer_t;
struct VornaEngine_Color_t;

namespace
{

bool gScreenReadsAllowed = true;

// The texture's pixels may be reached from scripts; else VornaException with the texture's name.
Texture2D& Readable(Texture2D& texture)
{
    if (!texture.IsReadable())
        RaiseVornaExceptionFormat("Texture '%s' is not readable, the texture memory can not be accessed from scripts. "
                                  "You can make the texture readable in the Texture Import Settings.",
                                  texture.GetName());
    return texture;
}
Texture2D& ReadableReceiver(VornaEngine_Texture2D_t* self) { return Readable(ScriptingNative<Texture2D>(self)); }

ManagedArray* EncodedBytes(Texture2D& texture, int32_t kind, int32_t quality)
{
    std::vector<uint8_t> bytes;
    if (!texture.EncodeTo(bytes, kind, quality))
        return nullptr;
    return ScriptingByteArrayFrom(bytes.data(), bytes.size());
}

VornaEngine_Vector4_t ToScript(const Vector4f& v) { return VornaEngine_Vector4_t{v.x, v.y, v.z, v.w}; }

} // namespace

void SetScriptScreenReadsAllowed(bool allowed) { gScreenReadsAllowed = allowed; }
bool ScriptScreenReadsAllowed() { return gScreenReadsAllowed; }

namespace zentu::icall
{

// ---- VornaEngine.Texture, VornaEngine.RenderTexture ----

int32_t VornaEngine_Texture_Internal_GetWidth_VornaEngine_Texture(VornaEngine_Texture_t* texture_)
{
    return ScriptingNative<Texture>(texture_).GetDataWidth();
}
int32_t VornaEngine_Texture_Internal_GetHeight_VornaEngine_Texture(VornaEngine_Texture_t* texture_)
{
    return ScriptingNative<Texture>(texture_).GetDataHeight();
}
int32_t VornaEngine_RenderTexture_Internal_GetWidth_VornaEngine_RenderTexture(VornaEngine_RenderTexture_t* mono_)
{
    return ScriptingNative<RenderTexture>(mono_).GetDataWidth();
}
int32_t VornaEngine_RenderTexture_Internal_GetHeight_VornaEngine_RenderTexture(VornaEngine_RenderTexture_t* mono_)
{
    return ScriptingNative<RenderTexture>(mono_).GetDataHeight();
}

// ---- VornaEngine.Texture2D ----

// A new texture bound to the managed one, sRGB unless linear; refused parameters delete it and raise.
void VornaEngine_Texture2D_Internal_Create_VornaEngine_Texture2D_Int32_Int32_VornaEngine_TextureFormat_Boolean_Boolean_IntPtr(
    VornaEngine_Texture2D_t* mono_, int32_t width_, int32_t height_, int32_t format_, bool mipmap_, bool linear_,
    intptr_t nativeTex_)
{
    auto* texture = static_cast<Texture2D*>(
        CreateObjectOfClass(Texture2D::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    if (texture == nullptr)
        RaiseVornaExceptionFormat("Failed to create texture because of invalid parameters.");
    texture->Reset();
    if (!texture->InitTexture(width_, height_, static_cast<TextureFormat>(format_), mipmap_ ? Texture2D::kMipMapFlag : 0u,
                              1, nativeTex_))
    {
        DeleteObject(texture);
        RaiseVornaExceptionFormat("Failed to create texture because of invalid parameters.");
    }
    // Nothing is on the device yet, so the new colour space needs no upload.
    texture->SetStoredColorSpace(linear_ ? 0 : 1);
    BindManagedWrapper(*texture, reinterpret_cast<ScriptingObjectPtr>(mono_));
    texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}
// ---- VornaEngine.WebCamTexture ----

// A new webcam texture bound to the managed one; the capture is made on the first Play.
void VornaEngine_WebCamTexture_Internal_CreateWebCamTexture_VornaEngine_WebCamTexture_String_Int32_Int32_Int32(
    VornaEngine_WebCamTexture_t* mono_, zentu::vm::ManagedString* device_, int32_t requestedWidth_,
    int32_t requestedHeight_, int32_t requestedFPS_)
{
    auto* texture = static_cast<WebCamTexture*>(
        CreateObjectOfClass(WebCamTexture::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    if (texture == nullptr)
        RaiseVornaExceptionFormat("Failed to create the webcam texture.");
    texture->Reset();
    texture->m_DeviceName =
        device_ != nullptr ? ScriptingStringToUTF8(reinterpret_cast<zentu::vm::ManagedObject*>(device_)) : "";
    texture->m_RequestedWidth = std::max(requestedWidth_, 0);
    texture->m_RequestedHeight = std::max(requestedHeight_, 0);
    texture->m_RequestedFPS = float(std::max(requestedFPS_, 0));
    BindManagedWrapper(*texture, reinterpret_cast<ScriptingObjectPtr>(mono_));
    texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}
void VornaEngine_WebCamTexture_Play(VornaEngine_WebCamTexture_t* self) { ScriptingNative<WebCamTexture>(self).Play(); }
void VornaEngine_WebCamTexture_Pause(VornaEngine_WebCamTexture_t* self) { ScriptingNative<WebCamTexture>(self).Pause(); }
void VornaEngine_WebCamTexture_Stop(VornaEngine_WebCamTexture_t* self) { ScriptingNative<WebCamTexture>(self).Stop(); }
bool VornaEngine_WebCamTexture_get_isPlaying(VornaEngine_WebCamTexture_t* self)
{
    return ScriptingNative<WebCamTexture>(self).IsPlaying();
}
bool VornaEngine_WebCamTexture_get_didUpdateThisFrame(VornaEngine_WebCamTexture_t* self)
{
    return ScriptingNative<WebCamTexture>(self).GetUpdatedThisFrame();
}
bool VornaEngine_WebCamTexture_get_videoVerticallyMirrored(VornaEngine_WebCamTexture_t* self)
{
    return ScriptingNative<WebCamTexture>(self).IsVideoVerticallyMirrored();
}
int32_t VornaEngine_WebCamTexture_get_videoRotationAngle(VornaEngine_WebCamTexture_t* self)
{
    return ScriptingNative<WebCamTexture>(self).GetVideoRotationAngle();
}
zentu::vm::ManagedString* VornaEngine_WebCamTexture_get_deviceName(VornaEngine_WebCamTexture_t* self)
{
    const std::string& name = ScriptingNative<WebCamTexture>(self).m_DeviceName;
    return zentu::vm::ZentuApiStringNewLen(name.data(), static_cast<uint32_t>(name.size()));
}

VornaEngine_Texture2D_t* VornaEngine_Texture2D_get_whiteTexture()
{
    return reinterpret_cast<VornaEngine_Texture2D_t*>(GetOrCreateManagedWrapper(GetWhiteTexture()));
}
VornaEngine_Color_t VornaEngine_Texture2D_GetPixelBilinear_Single_Single(VornaEngine_Texture2D_t* self, float u_, float v_)
{
    const ColorRGBAf c = ReadableReceiver(self).GetPixelBilinear(0, u_, v_);
    return VornaEngine_Color_t{c.r, c.g, c.b, c.a};
}
// The colours cross in place, 16 bytes each; the texture checks the block against their count.
void VornaEngine_Texture2D_SetPixels_Int32_Int32_Int32_Int32_VornaEngine_ColorArray_Int32(
    VornaEngine_Texture2D_t* self, int32_t x_, int32_t y_, int32_t blockWidth_, int32_t blockHeight_,
    ManagedArray* colors_, int32_t miplevel_)
{
    Texture2D& texture = ReadableReceiver(self);
    const ScriptArrayView<ColorRGBAf> colors = ViewScriptArray<ColorRGBAf>(colors_);
    texture.SetPixels(x_, y_, blockWidth_, blockHeight_, int32_t(colors.count), colors.data, miplevel_, 0);
}
// Formats 10, 11 and 12 (the compressed ones) ask for compressed loading; the texture stays readable.
bool VornaEngine_Texture2D_LoadImage_ByteArray(VornaEngine_Texture2D_t* self, ManagedArray* data_)
{
    Texture2D& texture = ScriptingNative<Texture2D>(self);
    const ScriptArrayView<uint8_t> bytes = ViewScriptArray<uint8_t>(data_);
    const int format = int(texture.GetTextureFormat());
    const int32_t options = (format == 10 || format == 11 || format == 12) ? 2 : 0;
    return texture.LoadImage(bytes.data, bytes.count, options, false);
}
void VornaEngine_Texture2D_Apply_Boolean_Boolean(VornaEngine_Texture2D_t* self, bool updateMipmaps_, bool makeNoLongerReadable_)
{
    ReadableReceiver(self).Apply(updateMipmaps_, makeNoLongerReadable_);
}
void VornaEngine_Texture2D_INTERNAL_CALL_ReadPixels_VornaEngine_Texture2D_VornaEngine_RectRef_Int32_Int32_Boolean(
    VornaEngine_Texture2D_t* self_, VornaEngine_Rect_t* source_, int32_t destX_, int32_t destY_, bool recalculateMipMaps_)
{
    Texture2D& texture = ReadableReceiver(self_);
    if (!gScreenReadsAllowed)
        RaiseSecurityException("Reading from the screen is not allowed when you have used a downloaded texture without "
                               "proper crossdomain.xml authorization");
    const bool flipped = IsGfxDevice() && GetGfxDevice().IsProjectionFlipped();
    texture.ReadPixels(0, int32_t(source_->m_XMin), int32_t(source_->m_YMin), int32_t(source_->m_Width),
                       int32_t(source_->m_Height), destX_, destY_, flipped, recalculateMipMaps_);
}
ManagedArray* VornaEngine_Texture2D_EncodeToPNG(VornaEngine_Texture2D_t* self)
{
    return EncodedBytes(ReadableReceiver(self), 0, 75);
}
ManagedArray* VornaEngine_Texture2D_EncodeToJPG_Int32(VornaEngine_Texture2D_t* self, int32_t quality_)
{
    return EncodedBytes(ReadableReceiver(self), 1, std::clamp(quality_, 0, 100));
}

// ---- VornaEngine.Sprite ----

void VornaEngine_Sprite_INTERNAL_get_rect_VornaEngine_RectRef(VornaEngine_Sprite_t* self, VornaEngine_Rect_t* value_)
{
    *value_ = FromNative(ScriptingNative<Sprite>(self).m_Rect);
}
float VornaEngine_Sprite_get_pixelsPerUnit(VornaEngine_Sprite_t* self) { return ScriptingNative<Sprite>(self).m_PixelsToUnits; }
VornaEngine_Texture2D_t* VornaEngine_Sprite_get_texture(VornaEngine_Sprite_t* self)
{
    Texture2D* texture = ScriptingNative<Sprite>(self).GetTextureReference()->Get();
    return reinterpret_cast<VornaEngine_Texture2D_t*>(GetOrCreateManagedWrapper(texture));
}
// Packed but not rectangle-packed (the low two settings bits read 1): the stored rectangle means little,
// which is reported against the sprite; the rectangle is still given.
void VornaEngine_Sprite_INTERNAL_get_textureRect_VornaEngine_RectRef(VornaEngine_Sprite_t* self, VornaEngine_Rect_t* value_)
{
    const Sprite& sprite = ScriptingNative<Sprite>(self);
    if ((sprite.m_RD.settingsRaw & 3u) == 1u)
        ErrorString("Sprite is not rectangle-packed. TextureRect is invalid.", sprite.GetInstanceID());
    *value_ = FromNative(sprite.m_RD.textureRect);
}
void VornaEngine_Sprite_INTERNAL_get_border_VornaEngine_Vector4Ref(VornaEngine_Sprite_t* self, VornaEngine_Vector4_t* value_)
{
    *value_ = ToScript(ScriptingNative<Sprite>(self).m_Border);
}

// ---- VornaEngine.Sprites.DataUtility ----

VornaEngine_Vector4_t VornaEngine_Sprites_DataUtility_GetInnerUV_VornaEngine_Sprite(VornaEngine_Sprite_t* sprite_)
{
    return ToScript(ScriptingNative<Sprite>(sprite_).GetInnerUV());
}
VornaEngine_Vector4_t VornaEngine_Sprites_DataUtility_GetOuterUV_VornaEngine_Sprite(VornaEngine_Sprite_t* sprite_)
{
    return ToScript(ScriptingNative<Sprite>(sprite_).GetOuterUV());
}
VornaEngine_Vector4_t VornaEngine_Sprites_DataUtility_GetPadding_VornaEngine_Sprite(VornaEngine_Sprite_t* sprite_)
{
    return ToScript(ScriptingNative<Sprite>(sprite_).GetPadding());
}
void VornaEngine_Sprites_DataUtility_Internal_GetMinSize_VornaEngine_Sprite_VornaEngine_Vector2Ref(
    VornaEngine_Sprite_t* sprite_, VornaEngine_Vector2_t* output_)
{
    const Vector2f size = ScriptingNative<Sprite>(sprite_).GetMinSize();
    *output_ = VornaEngine_Vector2_t{size.x, size.y};
}

// ---- VornaEngine.SpriteRenderer ----

VornaEngine_Sprite_t* VornaEngine_SpriteRenderer_get_sprite(VornaEngine_SpriteRenderer_t* self)
{
    Sprite* sprite = ScriptingNative<SpriteRenderer>(self).GetSprite().Get();
    return reinterpret_cast<VornaEngine_Sprite_t*>(GetOrCreateManagedWrapper(sprite));
}
// A null or destroyed sprite clears the renderer's sprite.
void VornaEngine_SpriteRenderer_set_sprite_VornaEngine_Sprite(VornaEngine_SpriteRenderer_t* self,
                                                              VornaEngine_Sprite_t* value_)
{
    SpriteRenderer& renderer = ScriptingNative<SpriteRenderer>(self);
    renderer.SetSprite(PPtr<Sprite>(ScriptingNativeOrNull<Sprite>(value_)));
}
void VornaEngine_SpriteRenderer_INTERNAL_get_color_VornaEngine_ColorRef(VornaEngine_SpriteRenderer_t* self,
                                                                        VornaEngine_Color_t* value_)
{
    *reinterpret_cast<ColorRGBAf*>(value_) = ScriptingNative<SpriteRenderer>(self).GetColor();
}
void VornaEngine_SpriteRenderer_INTERNAL_set_color_VornaEngine_ColorRef(VornaEngine_SpriteRenderer_t* self,
                                                                        VornaEngine_Color_t* value_)
{
    ScriptingNative<SpriteRenderer>(self).SetColor(*reinterpret_cast<const ColorRGBAf*>(value_));
}

} // namespace zentu::icall
