// The engine's Metal surface forwarders for the shell (player only): display surfaces as the Metal
// device's surface records, and the device's frame functions.
#include "Classes/EngineInterfaces.h"
#include "Classes/Vorna/DisplayManager.h"
#include "Classes/Vorna/MetalHelper.h"
#include "Classes/VornaAppController.h"
#include "Platform/GLES/GlesContext.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Metal/GfxDeviceMetal.h"
#include "Runtime/Player/ScreenManager.h"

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
    if (!IsGfxDevice() || GetGfxDevice().GetRenderer() != kGfxRendererMetal)
        return nullptr;
    return static_cast<GfxDeviceMetal*>(&GetGfxDevice());
}

VornaDisplaySurfaceMTL* MainSurface()
{
    DisplayManager* manager = DisplayManager::Existing();
    DisplayConnection* main = manager != nullptr ? manager->mainDisplay() : nullptr;
    return main != nullptr ? main->surfaceMTL() : nullptr;
}
} // namespace

// The shell's side of the device: the main display's Metal surface, its queue, and its frame start.
GfxDevice* CreateMetalDeviceForShell()
{
    // The layer's GL objects are made on the main display's context (the launch context before it exists).
    DisplayManager* manager = DisplayManager::Existing();
    GlesContext* context = manager != nullptr ? manager->mainDisplay()->context() : nullptr;
    GlesContext::SetCurrent(context != nullptr ? context : ShellLaunchEAGLContext());
    MetalShellHooks hooks;
    hooks.initRendering = [](int32_t* width, int32_t* height)
    {
        int w = 0, h = 0;
        VornaGetSurfaceSize(&w, &h);
        *width = w, *height = h;
        VornaSetRenderWindowRect(w, h);
    };
    hooks.metalDevice = []() { return ShellMetalDevice(); };
    hooks.commandQueue = []() { return MainSurface() != nullptr ? MainSurface()->commandQueue : nullptr; };
    hooks.startFrameRendering = []()
    {
        if (DisplayManager* manager = DisplayManager::Existing())
            manager->startFrameRendering();
    };
    SetMetalShellHooks(hooks);
    return CreateGfxDeviceMetal();
}

void MetalDisplaySurfaceRecreated(void* color, void* depth)
{
    MetalSetBackBufferSurfaces(Record(color), Record(depth));
    ScreenManagerSurfaceRecreated(Record(color)->width, Record(color)->height);
}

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

// The pair becomes the device's back buffer as well: the drawable's texture is attached after the frame
// started, so the device's copies of the records take it here.
void VornaSetRenderTargetMTL(void* color, void* depth)
{
    GfxDeviceMetal* device = MetalDevice();
    if (!device || !color)
        return;
    MetalSetBackBufferSurfaces(Record(color), Record(depth));
    MetalSetRenderTarget(&device->BackBufferColor(), &device->BackBufferDepth());
}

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
