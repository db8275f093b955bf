// Graphics.Blit's forms with a material: a blit into a destination makes it the render target first, one
// without a destination draws into the active target; every pass is drawn unless a pass is given. The
// image filter marks are plain attributes.
#include "VornaEngine.gen.h"

using zentu::vm::ZentuMethod;
using Material = VornaEngine::Material;
using RenderTexture = VornaEngine::RenderTexture;
using Texture = VornaEngine::Texture;

namespace
{
constexpr int32_t kEveryPass = -1;
} // namespace

void VornaEngine_Graphics_Blit_VornaEngine_Texture_VornaEngine_RenderTexture_VornaEngine_Material(Texture* source_,
                                                                                                  RenderTexture* dest_,
                                                                                                  Material* mat_,
                                                                                                  const ZentuMethod*)
{
    VornaEngine::Graphics::Internal_BlitMaterial(source_, dest_, mat_, kEveryPass, true);
}
void VornaEngine_Graphics_Blit_VornaEngine_Texture_VornaEngine_RenderTexture_VornaEngine_Material_Int32(
    Texture* source_, RenderTexture* dest_, Material* mat_, int32_t pass_, const ZentuMethod*)
{
    VornaEngine::Graphics::Internal_BlitMaterial(source_, dest_, mat_, pass_, true);
}
void VornaEngine_Graphics_Blit_VornaEngine_Texture_VornaEngine_Material(Texture* source_, Material* mat_,
                                                                        const ZentuMethod*)
{
    VornaEngine::Graphics::Internal_BlitMaterial(source_, nullptr, mat_, kEveryPass, false);
}
void VornaEngine_Graphics_Blit_VornaEngine_Texture_VornaEngine_Material_Int32(Texture* source_, Material* mat_,
                                                                              int32_t pass_, const ZentuMethod*)
{
    VornaEngine::Graphics::Internal_BlitMaterial(source_, nullptr, mat_, pass_, false);
}

void VornaEngine_ImageEffectOpaque_ctor(VornaEngine::ImageEffectOpaque* self, const ZentuMethod*)
{
    Call_System_Attribute_ctor(self);
}
void VornaEngine_ImageEffectTransformsToLDR_ctor(VornaEngine::ImageEffectTransformsToLDR* self, const ZentuMethod*)
{
    Call_System_Attribute_ctor(self);
}
