// Natives of VornaEngine.Graphics: the texture drawing the immediate-mode GUI asks for, its argument record
// read field by field and handed to the GUI's texture drawing (which logs a null texture and draws
// nothing). The texture and the material are unwrapped without raising: a destroyed one counts as none.
// Main thread.
#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ScriptApiTypes.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/GUIElements.h"
#include "Runtime/Textures/Texture.h"

struct VornaEngine_Texture_t;
struct VornaEngine_Material_t;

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

} // namespace zentu::icall
