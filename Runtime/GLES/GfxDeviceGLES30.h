// The OpenGL ES 3.0 graphics device. It shares the 2.0 device's state record, caching, render state
// objects, matrices, lighting, fog, combiners and program caches, and differs where the API offers more:
// framebuffer objects cached per target set-up (RenderSurfacesGLES30), multisampled and depth-texture
// surfaces, blits for resolves and read-back, invalidation, 3D textures, transform-feedback skinning,
// uniform buffers for constant buffers and the fixed-function matrices, pooled buffers and GLSL ES 3.00
// fixed-function programs. The thread owning the GL context only.
#pragma once

#include <vector>

#include "Runtime/GLES/GfxDeviceGLES20.h"
#include "Runtime/GLES/RenderSurfaceGLES30.h"
#include "Runtime/GLES/UniformBufferSetGLES.h"

class DataBufferGLES30;
class DynamicGLES3VBO;

class GfxDeviceGLES30 : public GfxDeviceGLES20
{
public:
    GfxDeviceGLES30();
    ~GfxDeviceGLES30() override;

    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void SetTexture(int32_t shaderStage, int32_t unit, int32_t samplerUnit, TextureID texture, int32_t dimension,
                    float mipBias) override;
    void SetTextureParams(TextureID texture, int32_t dimension, int32_t filterMode, int32_t wrapMode,
                          int32_t anisoLevel, bool hasMipMaps, int32_t colorSpace) override;
    void UploadTexture2D(TextureID texture, int32_t dimension, const uint8_t* data, int32_t dataSize, int32_t width,
                         int32_t height, int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t skipMipLevels,
                         int32_t usageMode, int32_t colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t mipLevel, int32_t x,
                                int32_t y, int32_t width, int32_t height, int32_t format, int32_t colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t faceDataSize, int32_t size,
                           int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t width, int32_t height,
                         int32_t depth, int32_t format, int32_t mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override;
    void SetConstantBufferInfo(int32_t nameId, int32_t size) override;

    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO& GetDynamicVBO() override;
    GPUSkinningInfo* CreateGPUSkinningInfo() override;
    void DeleteGPUSkinningInfo(GPUSkinningInfo* info) override;
    void SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) override;
    void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const BoneInfluence* skin,
                              bool dirty) override;
    void UpdateSkinBonePoses(GPUSkinningInfo* info, int32_t boneCount, const float* poses) override;

    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int32_t width, int32_t height, int32_t samples,
                                                 int32_t depth, int32_t dimension, int32_t format,
                                                 uint32_t createFlags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int32_t width, int32_t height, int32_t samples,
                                                 int32_t dimension, int32_t depthFormat, uint32_t createFlags) override;
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override;
    void SetRenderTargets(int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int32_t mipLevel,
                          int32_t cubemapFace) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth) override;
    void DiscardContents(RenderSurfaceHandle& surface) override;
    void RegenerateSurfaceMips(RenderSurfaceHandle color) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int32_t index) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() override;
    int32_t GetDefaultRTFormat() const override { return GfxDevice::GetDefaultRTFormat(); }
    int32_t GetDefaultHDRRTFormat() const override { return GfxDevice::GetDefaultHDRRTFormat(); }

    void BeginFrame() override;
    void EndFrame() override;
    // BeginFrame clears the back buffer itself, so nothing waits to be applied here; the player's present callback
    // shows the frame.
    void PresentFrame() override {}
    // A plugin may draw into the back buffer: the frame's clear lands first.
    void BeforePluginRender() override { ClearPendingFrame(); }
    void Clear(uint32_t clearFlags, const float color[4], float depth, int32_t stencil) override;
    void ReloadDeviceResources() override;

    // Batches of 2048 bytes and more are drawn from a pooled buffer, smaller ones from client memory.
    void ImmediateEnd() override;

    bool CaptureScreenshot(int32_t left, int32_t bottom, int32_t width, int32_t height, uint8_t* rgba32) override;
    bool ReadbackImage(ImageReference& image, int32_t left, int32_t bottom, int32_t width, int32_t height,
                       int32_t destX, int32_t destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle source, RenderSurfaceHandle destination, int32_t x, int32_t y,
                               int32_t width, int32_t height) override;

    // The render surfaces and framebuffers (the shell's surface operations go through them).
    RenderSurfacesGLES30& GetRenderSurfaces() { return m_Surfaces; }
    // The framebuffer record that stands for the back buffer (the shell's, registered by the surface layer).
    void SetBackbufferFramebuffer(FramebufferGLES30* framebuffer);
    UniformBufferSetGLES& GetUniformBuffers() { return m_UniformBuffers; }

protected:
    int FixedFunctionGlslVersion() const override { return 300; }
    UniformBufferSetGLES* FixedFunctionUniformBuffers() override { return &m_UniformBuffers; }
    void ResetApiState() override;
    // Before every draw and clear: the frame's pending clear, when the back buffer is the target.
    void ApplyTargets() override { ClearPendingFrame(); }
    bool TargetWithoutColor() const override;
    bool DepthAtFarClearValue() const override;
    void BeforeDepthStencilTest() override { LandWaitingDepthStencilClear(); }

private:
    // The current framebuffer is the back buffer (none bound, or the one standing for the window).
    bool ReadsBackBuffer() const;
    // The frame's clear of the back buffer, done now when it waits and the back buffer is the target.
    void ClearPendingFrame();
    // The active depth surface's waiting clear of depth or stencil (RenderSurfaceGLES30::waitingClear), done
    // now: the next draw or copy reads them. The GL state the caches know is kept.
    void LandWaitingDepthStencilClear();
    // The device's unit 0 and active unit are unknown after code that binds textures itself.
    void ForgetUnitZero();
    void ReleaseImmediateBuffer();

    RenderSurfacesGLES30 m_Surfaces;
    UniformBufferSetGLES m_UniformBuffers;
    DynamicGLES3VBO* m_DynamicVBO = nullptr;
    DataBufferGLES30* m_ImmediateBuffer = nullptr;
    DataBufferGLES30* m_QuadIndexBuffer = nullptr;
    bool m_FrameClearPending = false;
};

// Fills the capabilities (InitCapsGLES30) for the current context, then makes the device. Null without a
// current context or when the context is not OpenGL ES 3.0 or later.
GfxDevice* CreateGLES30Device();
// Registers CreateGLES30Device for the OpenGL ES 3.0 renderer id.
void RegisterGLES30DeviceCreator();
