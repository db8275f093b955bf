// The engine's Metal surface forwarders for the shell (player only): display surfaces as the Metal
// device's surface records, and the device's frame functions.
#include "Classes/EngineInterfaces.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Metal/GfxDeviceMetal.h"

namespace
{
RenderSurfaceMetal* Record(void* surface) { return static_cast<RenderSurfaceMetal*>(surface); }

// A display surface: the shell's record, never destroyed by the device (it counts as a back buffer).
void* Refresh(void* existing, bool color, const mtl::Ref<mtl::Texture>& texture, const mtl::Ref<mtl::Texture>& second,
              const VornaSurfaceDescMTL& desc)
{
    RenderSurfaceMetal* s = existing ? Record(existing) : new RenderSurfaceMetal;
    s->colorSurface = color;
    s->backBuffer = true;
    s->width = desc.width;
    s->height = desc.height;
    s->samples = desc.samples < 1 ? 1 : desc.samples;
    s->texture = texture;
    s->secondTexture = second;
    return s;
}

GfxDeviceMetal* MetalDevice()
{
    if (!IsGfxDevice() || GetRealGfxDevice().GetRenderer() != kGfxRendererMetal)
        return nullptr;
    return static_cast<GfxDeviceMetal*>(&GetRealGfxDevice());
}
} // namespace

void* VornaCreateColorSurfaceMTL(void* existing, const mtl::Ref<mtl::Texture>& texture,
                                 const mtl::Ref<mtl::Texture>& resolveTexture, const VornaSurfaceDescMTL& desc)
{
    return Refresh(existing, true, texture, resolveTexture, desc);
}

void* VornaCreateDepthSurfaceMTL(void* existing, const mtl::Ref<mtl::Texture>& depth,
                                 const mtl::Ref<mtl::Texture>& stencil, const VornaSurfaceDescMTL& desc)
{
    return Refresh(existing, false, depth, stencil, desc);
}

void* VornaCreateRenderSurfaceMTL(void* existing, bool color, const VornaSurfaceDescMTL& desc)
{
    return Refresh(existing, color, nullptr, nullptr, desc);
}

void VornaDestroyRenderSurfaceMTL(void* surface) { delete Record(surface); }

void VornaStartFrameMTL(void* color, void* depth, int32_t frame) { MetalStartFrame(Record(color), Record(depth), frame); }

void VornaSetRenderTargetMTL(void* color, void* depth) { MetalSetRenderTarget(Record(color), Record(depth)); }

void VornaSetActiveRenderTargetMTL(void* color, void* depth)
{
    GfxDeviceMetal* device = MetalDevice();
    if (!device || !color)
        return;
    RenderSurfaceHandle colors[1] = {RenderSurfaceHandle(Record(color))};
    device->SetRenderTargets(1, colors, RenderSurfaceHandle(Record(depth)), 0, 0);
}

void VornaBlitToSystemBufferMTL(const mtl::Ref<mtl::Texture>& target, uint32_t, uint32_t, uint32_t, uint32_t)
{
    if (GfxDeviceMetal* device = MetalDevice())
        device->DrawTextureOverTarget(target);
}

mtl::CommandBuffer* VornaCurrentCommandBufferMTL() { return MetalCurrentCommandBuffer(); }

mtl::Ref<mtl::CommandBuffer> VornaTakeCommandBufferMTL() { return MetalTakeCommandBuffer(); }

void VornaFrameCompletedMTL(int32_t frame) { MetalFrameCompleted(frame); }
