// Natives of the rendering classes' internal calls: property ids of the shaders, material colours and the
// property test, a renderer's material list (its `material` and `materials` are the renderer's own
// instances), a light's colour, a texture's size, script-made 2D textures with their pixels and upload,
// and the legacy GUI elements' tint, texture and material. Each unwraps its receiver (a null or destroyed
// one raises NullReferenceException). Main thread.
#include <cstdint>

#include "Runtime/Camera/Light.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/GUIElements.h"
#include "Runtime/Textures/Texture2D.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedString;

// The managed colour as the natives see it: the engine's ColorRGBAf layout.
struct VornaEngine_Color_t
{
    float r, g, b, a;
};
static_assert(sizeof(VornaEngine_Color_t) == sizeof(ColorRGBAf));
struct VornaEngine_Material_t;
struct VornaEngine_Renderer_t;
struct VornaEngine_Light_t;
struct VornaEngine_Texture_t;
struct VornaEngine_Texture2D_t;
struct VornaEngine_GUITexture_t;
struct VornaEngine_GUIText_t;

namespace
{

template <class W>
ScriptingObjectPtr Wrapper(W* managed)
{
    return reinterpret_cast<ScriptingObjectPtr>(managed);
}
VornaEngine_Material_t* MaterialWrapper(Material* material)
{
    return reinterpret_cast<VornaEngine_Material_t*>(GetOrCreateManagedWrapper(material));
}

ColorRGBAf& AsColor(VornaEngine_Color_t* value) { return *reinterpret_cast<ColorRGBAf*>(value); }

} // namespace

namespace zentu::icall
{

// ---- VornaEngine.Shader ----

int32_t VornaEngine_Shader_PropertyToID_String(ManagedString* name_)
{
    if (name_ == nullptr)
        return -1;
    return InternShaderPropertyName(ScriptingStringToUTF8(Wrapper(name_)).c_str());
}

// ---- VornaEngine.Material ----

VornaEngine_Color_t VornaEngine_Material_GetColor_Int32(VornaEngine_Material_t* self, int32_t nameID_)
{
    const ColorRGBAf color = ScriptingNative<Material>(self).GetColor(nameID_);
    return VornaEngine_Color_t{color.r, color.g, color.b, color.a};
}
void VornaEngine_Material_INTERNAL_CALL_SetColor_VornaEngine_Material_Int32_VornaEngine_ColorRef(
    VornaEngine_Material_t* self_, int32_t nameID_, VornaEngine_Color_t* color_)
{
    ScriptingNative<Material>(self_).SetColor(nameID_, AsColor(color_));
}
bool VornaEngine_Material_HasProperty_Int32(VornaEngine_Material_t* self, int32_t nameID_)
{
    return ScriptingNative<Material>(self).HasProperty(nameID_);
}

// ---- VornaEngine.Renderer ----

VornaEngine_Material_t* VornaEngine_Renderer_get_material(VornaEngine_Renderer_t* self)
{
    return MaterialWrapper(ScriptingNative<Renderer>(self).GetOwnMaterial(0));
}
void VornaEngine_Renderer_set_material_VornaEngine_Material(VornaEngine_Renderer_t* self, VornaEngine_Material_t* value_)
{
    ScriptingNative<Renderer>(self).SetSharedMaterial(0, ScriptingNativeOrNull<Material>(value_));
}
VornaEngine_Material_t* VornaEngine_Renderer_get_sharedMaterial(VornaEngine_Renderer_t* self)
{
    return MaterialWrapper(ScriptingNative<Renderer>(self).GetSharedMaterial(0));
}
void VornaEngine_Renderer_set_sharedMaterial_VornaEngine_Material(VornaEngine_Renderer_t* self,
                                                                  VornaEngine_Material_t* value_)
{
    ScriptingNative<Renderer>(self).SetSharedMaterial(0, ScriptingNativeOrNull<Material>(value_));
}
ManagedArray* VornaEngine_Renderer_get_materials(VornaEngine_Renderer_t* self)
{
    Renderer& renderer = ScriptingNative<Renderer>(self);
    ScriptingManager* manager = GetScriptingManagerPtr();
    ScriptingClassRecord klass = manager != nullptr ? manager->GetScriptingClassForClassID(Material::kClassID) : nullptr;
    const int count = renderer.GetMaterialCount();
    ManagedArray* array = zentu::vm::ZentuApiArrayNew(klass, static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i)
        *static_cast<ScriptingObjectPtr*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(void*), i)) =
            GetOrCreateManagedWrapper(renderer.GetOwnMaterial(i));
    return array;
}

// ---- VornaEngine.Light ----

void VornaEngine_Light_INTERNAL_get_color_VornaEngine_ColorRef(VornaEngine_Light_t* self, VornaEngine_Color_t* value_)
{
    AsColor(value_) = ScriptingNative<Light>(self).GetColor();
}
void VornaEngine_Light_INTERNAL_set_color_VornaEngine_ColorRef(VornaEngine_Light_t* self, VornaEngine_Color_t* value_)
{
    ScriptingNative<Light>(self).SetColor(AsColor(value_));
}

// ---- VornaEngine.Texture, VornaEngine.Texture2D ----

int32_t VornaEngine_Texture_Internal_GetWidth_VornaEngine_Texture(VornaEngine_Texture_t* texture_)
{
    return ScriptingNative<Texture>(texture_).GetDataWidth();
}
int32_t VornaEngine_Texture_Internal_GetHeight_VornaEngine_Texture(VornaEngine_Texture_t* texture_)
{
    return ScriptingNative<Texture>(texture_).GetDataHeight();
}

// A new texture bound to the managed one; refused parameters leave the managed texture unbound (its
// members then raise NullReferenceException). No mip chain is built yet, so a texture asked for with
// mipmaps gets level 0 only.
void VornaEngine_Texture2D_Internal_Create_VornaEngine_Texture2D_Int32_Int32_VornaEngine_TextureFormat_Boolean_Boolean_IntPtr(
    VornaEngine_Texture2D_t* mono_, int32_t width_, int32_t height_, int32_t format_, bool, bool, intptr_t nativeTex_)
{
    auto* texture = static_cast<Texture2D*>(
        CreateObjectOfClass(Texture2D::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    if (texture == nullptr)
        return;
    texture->Reset();
    if (!texture->InitTexture(width_, height_, static_cast<TextureFormat>(format_), 0, 1, nativeTex_))
    {
        ErrorString("Failed to create texture because of invalid parameters.", 0);
        DeleteObject(texture);
        return;
    }
    texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    BindManagedWrapper(*texture, Wrapper(mono_));
}
void VornaEngine_Texture2D_SetPixels_Int32_Int32_Int32_Int32_VornaEngine_ColorArray_Int32(
    VornaEngine_Texture2D_t* self, int32_t x_, int32_t y_, int32_t blockWidth_, int32_t blockHeight_,
    ManagedArray* colors_, int32_t miplevel_)
{
    Texture2D& texture = ScriptingNative<Texture2D>(self);
    const int32_t length = colors_ != nullptr ? static_cast<int32_t>(zentu::vm::ZentuApiArrayLength(colors_)) : 0;
    const auto* colors = length > 0 ? static_cast<const ColorRGBAf*>(
                                          zentu::vm::ZentuArrayGetElementAddress(colors_, sizeof(ColorRGBAf), 0))
                                    : nullptr;
    texture.SetPixels(x_, y_, blockWidth_, blockHeight_, length, colors, miplevel_, 0);
}
void VornaEngine_Texture2D_Apply_Boolean_Boolean(VornaEngine_Texture2D_t* self, bool updateMipmaps_, bool makeNoLongerReadable_)
{
    ScriptingNative<Texture2D>(self).Apply(updateMipmaps_, makeNoLongerReadable_);
}

// ---- VornaEngine.GUITexture, VornaEngine.GUIText ----

void VornaEngine_GUITexture_INTERNAL_get_color_VornaEngine_ColorRef(VornaEngine_GUITexture_t* self,
                                                                   VornaEngine_Color_t* value_)
{
    AsColor(value_) = ScriptingNative<GUITexture>(self).GetColor();
}
void VornaEngine_GUITexture_INTERNAL_set_color_VornaEngine_ColorRef(VornaEngine_GUITexture_t* self,
                                                                   VornaEngine_Color_t* value_)
{
    ScriptingNative<GUITexture>(self).SetColor(AsColor(value_));
}
void VornaEngine_GUITexture_set_texture_VornaEngine_Texture(VornaEngine_GUITexture_t* self,
                                                           VornaEngine_Texture_t* value_)
{
    ScriptingNative<GUITexture>(self).SetTexture(ScriptingNativeOrNull<Texture>(value_));
}
VornaEngine_Material_t* VornaEngine_GUIText_get_material(VornaEngine_GUIText_t* self)
{
    return MaterialWrapper(ScriptingNative<GUIText>(self).GetMaterial());
}

} // namespace zentu::icall
