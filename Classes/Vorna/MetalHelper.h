// The Metal half of the display surfaces: the view's layer and its drawables, the target, multisampled,
// depth and stencil textures, the engine's render surfaces over them, and the frame steps (number the
// frame, take the drawable, scale the target to it, present, commit with a completion handler). Main
// thread; the completion handler only passes its frame number on.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "Classes/Vorna/DisplayManager.h"
#include "Platform/Metal/MetalKit.h"

struct VornaDisplaySurfaceMTL : VornaDisplaySurfaceBase
{
    VornaDisplaySurfaceMTL() : VornaDisplaySurfaceBase() {} // the base's fields start zero
    mtl::MetalLayer* layer = nullptr;
    mtl::Ref<mtl::Device> device;
    mtl::Ref<mtl::CommandQueue> commandQueue;
    mtl::Ref<mtl::Drawable> drawable;
    mtl::Ref<mtl::Texture> systemColorTexture;
    mtl::Ref<mtl::Texture> targetColorRT;
    mtl::Ref<mtl::Texture> targetAAColorRT;
    mtl::Ref<mtl::Texture> depthTexture;
    mtl::Ref<mtl::Texture> stencilTexture;
    uint32_t colorFormat = mtl::kPixelFormatBGRA8Unorm;
    uint32_t depthFormat = 0; // not used on Metal
    // The host's views have no Metal layer: the display's own, which `layer` points at.
    std::unique_ptr<mtl::MetalLayer> ownedLayer;
};

// The Metal device of the process: the project's layer, executing on the OpenGL ES 3 context current at its
// first call (the main display's). Null when it cannot execute there.
mtl::Ref<mtl::Device> ShellMetalDevice();
// A display's Metal surface over its layer, with the device and a new command queue.
std::unique_ptr<VornaDisplaySurfaceMTL> CreateDisplaySurfaceMTL();
// Shows the presented drawable's texture on the display's OpenGL ES system buffer (then presented as an
// OpenGL ES frame); nothing without a drawable.
void ShowDrawableMTL(VornaDisplaySurfaceMTL* surface, uint32_t systemFramebuffer);

// The process-wide frame counter; the value after the increment numbers the frame.
int32_t MetalFrameCounter();

void CreateSystemSurfaceMTL(VornaDisplaySurfaceMTL* surface);
void DestroySystemSurfaceMTL(VornaDisplaySurfaceMTL* surface);
void CreateTargetSurfaceMTL(VornaDisplaySurfaceMTL* surface);
void DestroyTargetSurfaceMTL(VornaDisplaySurfaceMTL* surface);
void CreateDepthBufferMTL(VornaDisplaySurfaceMTL* surface);
void DestroyDepthBufferMTL(VornaDisplaySurfaceMTL* surface);
void CreateEngineBuffersMTL(VornaDisplaySurfaceMTL* surface);
void DestroyEngineBuffersMTL(VornaDisplaySurfaceMTL* surface);
void PreparePresentMTL(VornaDisplaySurfaceMTL* surface);
void PresentMTL(VornaDisplaySurfaceMTL* surface);

// Frame steps: numbers the frame and starts the engine's frame with the main display's buffers.
void PrepareFrameMTL(VornaDisplaySurfaceMTL* mainSurface);
// Takes the next drawable and attaches its texture; nothing else without one.
void StartFrameMTL(VornaDisplaySurfaceMTL* surface);
void EndFrameMTL(VornaDisplaySurfaceMTL* surface);
// Commits the device's command buffer with a completion handler reporting this frame's number.
void TeardownFrameMTL();
