// Natives of VornaEngine.Graphics: the texture drawing the immediate-mode GUI asks for, its argument record
// read field by field and handed to the GUI's texture drawing (which logs a null texture and draws
// nothing). The texture and the material are unwrapped without raising: a destroyed one counts as none.
// The full-screen copies (Blit, through Runtime/Camera's image filters): a null or destroyed source draws
// without one; a null destination is the back buffer, a destroyed one raises NullReferenceException rather
// than drawing onto the screen; the material is required (ArgumentException). Main thread.
#include <cstdint>

#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ScriptApiTypes.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/GUIElements.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture.h"

struct VornaEngine_Texture_t;
struct VornaEngine_Material_t;
struct VornaEngine_RenderTexture_t;

// The script record, field for field.
struct VornaEngine_InternalDrawTextureArguments_t
{
    VornaEngine_Rect_t screenRect;
    VornaEngine_Texture_t* texture;
    VornaEngine_Rect_t sourceRect;
    int32_t leftBorder;
    int32_t rightBorder;
    int32_t topBorder;
    int32_t bottomBorder;
    VornaEngine_Color32_t color;
    VornaEngine_Material_t* mat;
};
static_assert(sizeof(VornaEngine_InternalDrawTextureArguments_t) == 72, "the record as the script API lays it out");

namespace zentu::icall
{

void VornaEngine_Graphics_DrawTexture_VornaEngine_InternalDrawTextureArgumentsRef(
    VornaEngine_InternalDrawTextureArguments_t* arguments_)
{
    const VornaEngine_InternalDrawTextureArguments_t& a = *ScriptingCheckArgumentNotNull(arguments_);
    const ColorRGBA32 colour(a.color.r, a.color.g, a.color.b, a.color.a);
    DrawGUITexture(ToNative(a.screenRect), ScriptingNativeOrNull<Texture>(a.texture), ToNative(a.sourceRect),
                   a.leftBorder, a.rightBorder, a.topBorder, a.bottomBorder, colour,
                   ScriptingNativeOrNull<Material>(a.mat));
}

namespace
{
// Null for the back buffer; a wrapper whose texture is gone raises.
RenderTexture* BlitDestination(VornaEngine_RenderTexture_t* dest)
{
    return dest != nullptr ? &ScriptingNative<RenderTexture>(dest) : nullptr;
}
} // namespace

void VornaEngine_Graphics_Blit_VornaEngine_Texture_VornaEngine_RenderTexture(VornaEngine_Texture_t* source_,
                                                                              VornaEngine_RenderTexture_t* dest_)
{
    RenderTexture* destination = BlitDestination(dest_);
    BlitCopy(ScriptingNativeOrNull<Texture>(source_), destination);
}

void VornaEngine_Graphics_Internal_BlitMaterial_VornaEngine_Texture_VornaEngine_RenderTexture_VornaEngine_Material_Int32_Boolean(
    VornaEngine_Texture_t* source_, VornaEngine_RenderTexture_t* dest_, VornaEngine_Material_t* mat_, int32_t pass_,
    bool setRT_)
{
    Material* material = ScriptingNativeOrNull<Material>(mat_);
    if (material == nullptr)
        RaiseArgumentException("Graphics.Blit needs a material; it is null or destroyed.");
    RenderTexture* destination = BlitDestination(dest_);
    Blit(ScriptingNativeOrNull<Texture>(source_), destination, material, pass_, setRT_ ? 1u : 0u);
}

} // namespace zentu::icall
