// A camera's image filter chain and the full-screen blit.
//
// Rules kept: a chain gives back every temporary it took, including the first spare of a chain of three or more; the
// GL back ends' render textures are stored bottom-up like the screen, so temporaries carry no vertical flip mark.
#include "Runtime/Camera/ImageFilters.h"

#include <algorithm>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Camera/HiddenMaterial.h"
#include "Runtime/Camera/RenderBufferManager.h"
#include "Runtime/Camera/ViewportUtils.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Interfaces/ModuleSlots.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Materials/ShaderAssetServices.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture.h"

namespace ImageFiltersImpl
{
constexpr int kDefaultColorFormat = 7;
constexpr int kDefaultHDRColorFormat = 9;
constexpr int kFilterDepthFormat = 2;
constexpr int kReadWriteLinear = 1;
constexpr int kReadWriteSRGB = 2;

// The running chain (saved and restored around each run, so that chains nest).
struct ChainState
{
    bool insideFilter = false;
    RenderTexture* source = nullptr;
    RenderTexture* finalDestination = nullptr;
};
ChainState gChain;

bool gReportedUnsupported = false;

bool FiltersSupported() { return gGraphicsCaps.hasRenderToTexture && gGraphicsCaps.npotRT > 0; }

int ComponentIndexOf(const Behaviour* behaviour)
{
    GameObject* gameObject = behaviour != nullptr ? const_cast<GameObject*>(behaviour->GetGameObjectPtr()) : nullptr;
    return gameObject != nullptr ? gameObject->GetComponentIndex(behaviour) : -1;
}

// A camera-sized temporary of the chain. The GL back ends store render textures bottom-up like the screen,
// so the temporaries need no vertical flip mark (their texel height stays positive).
RenderTexture* GetImageFilterTexture(bool depth, bool hdr, int antiAliasing)
{
    const bool linear = GetActiveColorSpace() == 1;
    const int readWrite = linear && !hdr ? kReadWriteSRGB : kReadWriteLinear;
    return GetRenderBufferManager().GetTempBuffer(-1, -1, depth ? kFilterDepthFormat : 0,
                                                  hdr ? kDefaultHDRColorFormat : kDefaultColorFormat, 0, readWrite,
                                                  antiAliasing);
}

void ReleaseTemporary(RenderTexture* texture)
{
    if (texture != nullptr)
        GetRenderBufferManager().ReleaseTempBuffer(texture);
}

bool SameSize(const RenderTexture* a, const RenderTexture* b)
{
    return a != nullptr && b != nullptr && a->GetWidth() == b->GetWidth() && a->GetHeight() == b->GetHeight();
}

// The colour and depth surfaces a filter draws into.
void GetFilterTargetSurfaces(RenderTexture* target, RenderSurfaceHandle& color, RenderSurfaceHandle& depth)
{
    GfxDevice& device = GetGfxDevice();
    if (target == nullptr)
    {
        color = device.GetBackBufferColorSurface();
        depth = device.GetBackBufferDepthSurface();
        return;
    }
    if (!target->IsCreated())
        target->Create();
    color = target->GetColorSurface();
    depth = target->GetDepthSurface();
    if (target == gChain.finalDestination && gChain.insideFilter && SameSize(target, gChain.source))
        depth = gChain.source->GetDepthSurface();
}

void SetBlitRenderTarget(RenderTexture* destination)
{
    RenderSurfaceHandle color, depth;
    GetFilterTargetSurfaces(destination, color, depth);
    const bool multiSampled = destination != nullptr && destination->GetAntiAliasing() > 1;
    RenderTexture* owners[1] = {destination};
    RenderTexture::SetActiveSurfaces(1, &color, depth, owners, 0, -1, multiSampled ? 2u : 0u);
    RenderTexture::ApplySRGBWrite(destination);
}

int ActiveSubShaderIndex(const Material& material)
{
    const ShaderAssetServices* services = FindShaderAssetServices();
    Shader* shader = material.GetShader();
    const Velquin::RuntimeShader* runtime =
        services != nullptr && shader != nullptr ? services->getRuntimeShader(shader) : nullptr;
    return runtime != nullptr ? runtime->GetActiveSubShaderIndex() : 0;
}

void DrawBlitQuad(GfxDevice& device, float u, float v, bool flip)
{
    const float v0 = flip ? v : 0.0f, v1 = flip ? 0.0f : v;
    device.ImmediateBegin(kPrimitiveQuads);
    device.ImmediateColor(1.0f, 1.0f, 1.0f, 1.0f);
    device.ImmediateTexCoordAll(0.0f, v0, 0.0f);
    device.ImmediateVertex(0.0f, 0.0f, 0.1f);
    device.ImmediateTexCoordAll(0.0f, v1, 0.0f);
    device.ImmediateVertex(0.0f, 1.0f, 0.1f);
    device.ImmediateTexCoordAll(u, v1, 0.0f);
    device.ImmediateVertex(1.0f, 1.0f, 0.1f);
    device.ImmediateTexCoordAll(u, v0, 0.0f);
    device.ImmediateVertex(1.0f, 0.0f, 0.1f);
    device.ImmediateEnd();
}

Material* BlitCopyMaterial()
{
    static int32_t materialID = 0;
    return GetHiddenMaterialForShader(materialID, "Hidden/BlitCopy");
}
} // namespace ImageFiltersImpl

using namespace ImageFiltersImpl;

ImageFilters::~ImageFilters() { ReleaseTargets(); }

void ImageFilters::AddImageFilter(const ImageFilter& filter)
{
    std::vector<ImageFilter>& list = filter.afterOpaque ? m_Opaque : m_Final;
    const int index = ComponentIndexOf(filter.behaviour);
    auto at = list.begin();
    for (auto it = list.end(); it != list.begin(); --it)
        if (ComponentIndexOf(std::prev(it)->behaviour) <= index)
        {
            at = it;
            break;
        }
    list.insert(at, filter);
}

void ImageFilters::RemoveImageFilter(const Behaviour* behaviour, ImageFilterCallback callback)
{
    const auto matches = [&](const ImageFilter& f) { return f.behaviour == behaviour && f.callback == callback; };
    m_Opaque.erase(std::remove_if(m_Opaque.begin(), m_Opaque.end(), matches), m_Opaque.end());
    m_Final.erase(std::remove_if(m_Final.begin(), m_Final.end(), matches), m_Final.end());
}

void ImageFilters::Prepare(bool force, bool hdr, int antiAliasing)
{
    if (!HasFilters() && !force)
        return;
    if (!FiltersSupported())
    {
        if (!gReportedUnsupported)
            ErrorString("can't use image filters (npot-RT are not supported or RT are disabled completely)");
        gReportedUnsupported = true;
        return;
    }
    ReleaseTargets();
    bool opaqueToLDR = false;
    for (const ImageFilter& filter : m_Opaque)
        opaqueToLDR = opaqueToLDR || filter.transformsToLDR;
    m_FirstTarget = GetImageFilterTexture(true, hdr, antiAliasing);
    m_SecondTarget = GetImageFilterTexture(false, hdr && !opaqueToLDR, antiAliasing);
}

RenderTexture* ImageFilters::GetTargetTexture(bool copy, int resolve) const
{
    if (m_Opaque.empty() || (m_Final.empty() && !copy) || (resolve == 1 && !copy))
        return m_FirstTarget;
    return m_SecondTarget;
}

void ImageFilters::ReleaseTargets()
{
    if (GetRenderBufferManagerPtr() != nullptr)
    {
        ReleaseTemporary(m_FirstTarget);
        ReleaseTemporary(m_SecondTarget);
    }
    if (m_Result == m_SecondTarget || m_Result == m_FirstTarget)
        m_Result = nullptr;
    m_FirstTarget = m_SecondTarget = nullptr;
}

void ImageFilters::Run(RenderTexture* finalDestination, bool copy, bool opaquePass, int resolve, bool hdr)
{
    if (!FiltersSupported() || !IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    m_Result = GetActiveRenderTexture();
    RenderTexture* source;
    RenderTexture* destination;
    if (opaquePass)
    {
        source = m_FirstTarget;
        destination = (!m_Final.empty() && resolve == 0) || copy ? m_SecondTarget : finalDestination;
    }
    else
    {
        const bool fromSecond = !m_Opaque.empty() && (!m_Final.empty() || copy) && (resolve != 1 || copy);
        source = fromSecond ? m_SecondTarget : m_FirstTarget;
        destination = finalDestination;
    }
    const ChainState saved = gChain;
    gChain.source = source;
    gChain.finalDestination = finalDestination;
    bool chainHDR = hdr;

    // A copy: a filter may add or remove filters of this camera.
    const std::vector<ImageFilter> list = opaquePass ? m_Opaque : m_Final;
    RenderTexture* spare = nullptr;
    // Temporaries this run took beyond the two targets; whatever is left of them goes back at the end.
    std::vector<RenderTexture*> taken;
    const auto take = [&](bool hdrTexture)
    {
        RenderTexture* texture = GetImageFilterTexture(false, hdrTexture, 1);
        taken.push_back(texture);
        return texture;
    };
    const auto release = [&](RenderTexture* texture)
    {
        taken.erase(std::remove(taken.begin(), taken.end(), texture), taken.end());
        ReleaseTemporary(texture);
    };
    for (size_t i = 0; i < list.size(); ++i)
    {
        const ImageFilter& filter = list[i];
        RenderTexture* target;
        if (i + 1 == list.size())
            target = destination;
        else
        {
            if (filter.transformsToLDR && chainHDR)
            {
                RenderTexture* ldr = take(false);
                if (spare == m_FirstTarget)
                {
                    m_FirstTarget = ldr;
                    taken.pop_back();
                }
                else if (spare == m_SecondTarget)
                {
                    m_SecondTarget = ldr;
                    taken.pop_back();
                }
                release(spare);
                spare = ldr;
                chainHDR = false;
            }
            else if (spare == nullptr)
                spare = take(chainHDR);
            target = spare;
        }

        gChain.insideFilter = true;
        gChain.source = source;
        RenderSurfaceHandle color, depth;
        GetFilterTargetSurfaces(target, color, depth);
        // The filter draws every pixel: the old contents are not needed. (Surfaces whose contents are kept
        // need no mark on the GL back ends.)
        if (color.IsValid() && !(color == device.GetBackBufferColorSurface()))
            device.DiscardContents(color);
        const bool sourceDepth = source != nullptr && depth == source->GetDepthSurface();
        if (depth.IsValid() && !sourceDepth && !(depth == device.GetBackBufferDepthSurface()))
            device.DiscardContents(depth);
        if (filter.behaviour != nullptr && filter.callback != nullptr)
            filter.callback(*filter.behaviour, source, target);
        gChain.insideFilter = false;

        if (filter.transformsToLDR && hdr && !chainHDR && target != destination)
        {
            // The HDR picture is not read again.
            if (source == m_FirstTarget)
                m_FirstTarget = nullptr;
            else if (source == m_SecondTarget)
                m_SecondTarget = nullptr;
            release(source);
            spare = nullptr;
        }
        else
            spare = source;
        source = target;
    }

    bool copied = false;
    if (!opaquePass && copy && list.empty())
    {
        BlitCopy(source, finalDestination);
        copied = true;
    }
    if (!list.empty() || copied)
        m_Result = finalDestination;

    for (RenderTexture* texture : taken)
        if (texture != m_FirstTarget && texture != m_SecondTarget && texture != finalDestination)
            ReleaseTemporary(texture);
    if (!opaquePass)
    {
        const bool resultWasSecond = m_Result != nullptr && m_Result == m_SecondTarget;
        ReleaseTargets();
        if (resultWasSecond)
            m_Result = nullptr;
    }
    device.SetSRGBWrite(false);
    gChain = saved;
}

void Blit(Texture* source, RenderTexture* destination, Material* material, int pass, uint32_t flags)
{
    if (material == nullptr || !IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    const bool openFrame = !device.IsInsideFrame();
    if (openFrame)
    {
        device.BeginFrame();
        (void)device.IsValidState();
    }
    const RenderTexture* active = GetActiveRenderTexture();
    if ((active != nullptr && active->GetAntiAliasing() > 1) || (flags & 1u) != 0)
        SetBlitRenderTarget(destination);

    float u = 1.0f, v = 1.0f;
    bool flip = false;
    if (source != nullptr)
    {
        static const int32_t mainTex = InternShaderPropertyName("_MainTex");
        if (material->HasProperty(mainTex))
            material->SetTexture(mainTex, source);
        flip = source->GetTexelSizeY() < 0.0f;
        // A picture stored padded into a larger texture.
        if (source->GetGLWidth() > 0 && source->GetGLHeight() > 0)
        {
            u = float(source->GetDataWidth()) / float(source->GetGLWidth());
            v = float(source->GetDataHeight()) / float(source->GetGLHeight());
        }
    }
    {
        DeviceMatrices saved(device);
        LoadFullScreenOrthoMatrix(false, device, -1.0f, 100.0f);
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetWorldMatrix(identity.GetPtr());
        const int count = material->GetPassCount();
        const int subShader = ActiveSubShaderIndex(*material);
        if (pass == -1)
        {
            for (int i = 0; i < count; ++i)
                if (material->SetPass(i, subShader) != nullptr)
                    DrawBlitQuad(device, u, v, flip);
        }
        else if (pass < 0 || pass >= count)
            ErrorString("Invalid pass number for Graphics.Blit");
        else if (material->SetPass(pass, subShader) != nullptr)
            DrawBlitQuad(device, u, v, flip);
    }
    if (openFrame)
        device.EndFrame();
}

void BlitCopy(Texture* source, RenderTexture* destination) { Blit(source, destination, BlitCopyMaterial(), -1, 1u); }

bool IsInsideImageFilter() { return gChain.insideFilter; }
