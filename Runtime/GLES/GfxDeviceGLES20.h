// The OpenGL ES 2.0 graphics device: every device operation over a current OpenGL ES context, with each
// item of GL state remembered so that a call reaches GL only on a difference, render state objects made
// once per description, and generated programs for draws without a GPU program. The thread owning the
// GL context only.
#pragma once

#include <map>
#include <memory>

#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GLES/DeviceStateGLES20.h"
#include "Runtime/GLES/FixedFunctionGLES.h"
#include "Runtime/GLES/GLESObjects.h"

class GlesContext;

struct DeviceBlendState
{
    GfxBlendState source;
};
struct DeviceDepthState
{
    GfxDepthState source;
    uint32_t glFunc = 0;
};
struct DeviceStencilState
{
    GfxStencilState source;
    uint32_t frontFunc, frontFail, frontDepthFail, frontPass;
    uint32_t backFunc, backFail, backDepthFail, backPass;
};
struct DeviceRasterState
{
    GfxRasterState source;
};

// Whether a stencil state's test can reject or change anything: an enabled test that always passes and keeps
// the stencil on both faces (the UI shaders' default) is left off, the same pixels without stencil reads.
inline bool StencilTestActsGLES(const GfxStencilState& s)
{
    auto inert = [](const GfxStencilFace& f)
    { return f.func == kFuncAlways && f.passOp == kStencilOpKeep && f.failOp == kStencilOpKeep && f.zFailOp == kStencilOpKeep; };
    return s.stencilEnable != 0 && !(inert(s.front) && inert(s.back));
}

// Byte-wise ordering of a state description (the caches' key).
template <typename T>
struct BytewiseLess
{
    bool operator()(const T& a, const T& b) const { return std::memcmp(&a, &b, sizeof(T)) < 0; }
};

// Engine enumerations to GL enums (the device's tables).
// Engine value 0 (disabled) is GL_ALWAYS on 2.0 and GL_NEVER on 3.0.
uint32_t CompareFunctionToGLES(int32_t function, bool gles30 = false);
uint32_t StencilOpToGLES(int32_t op);
uint32_t BlendFactorToGLES(int32_t factor);
uint32_t BlendEquationToGLES(int32_t op);
// Wrap, filters and anisotropy of the texture bound to the target (0: nothing).
void ApplyTextureSamplingGLES(uint32_t target, int32_t filterMode, int32_t wrapMode, int32_t anisoLevel,
                              bool hasMipMaps);
struct RenderSurfaceBase;
// The mip chain of a mip-mapped colour surface's texture rebuilt from level 0 (both versions).
void GenerateSurfaceMipsGLES(const RenderSurfaceBase* surface);

class GfxDeviceGLES20 : public GfxThreadableDevice
{
public:
    GfxDeviceGLES20();
    ~GfxDeviceGLES20() override;

    void InvalidateState() override;
    // OpenGL ES render textures are stored bottom row first, like the back buffer: nothing is drawn or read
    // flipped, so the projection stays as given and IsProjectionFlipped stays false (else a read-back from an
    // active render texture came out upside down). The 3.0 device inherits it.
    void SetProjectionFlipped(bool) override {}
    void Clear(uint32_t clearFlags, const float color[4], float depth, int32_t stencil) override;
    const DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    const DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    const DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    const DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int32_t stencilRef) override;
    void SetSRGBWrite(bool) override {}
    bool GetSRGBWrite() override { return false; }
    void SetUserBackfaceMode(bool invert) override;
    void SetWireframe(bool) override {}
    bool GetWireframe() const override { return false; }
    bool DescribeDepthTest(GfxDepthState& out, bool& depthBiased) const override
    {
        const DeviceRasterState* raster = m_State.currentRasterState;
        depthBiased = raster == nullptr || raster->source.depthBias != 0 || raster->source.slopeScaledDepthBias != 0.0f;
        if (m_State.currentDepthState == nullptr)
            return false;
        out = m_State.currentDepthState->source;
        return true;
    }
    void SetWorldMatrix(const float m[16]) override;
    void SetViewMatrix(const float m[16]) override;
    void SetProjectionMatrix(const float m[16]) override;
    void GetWorldViewMatrix(float out[16]) const override;
    const float* GetWorldMatrix() const override { return m_State.worldMatrix; }
    const float* GetViewMatrix() const override;
    const float* GetProjectionMatrix() const override { return m_State.projectionMatrix; }
    const float* GetDeviceProjectionMatrix() const override { return GetProjectionMatrix(); }
    void SetWorldMatrixType(int32_t scaleKind, bool mirrored) override;
    void SetFFLighting(bool lightingOn, bool separateSpecular, int32_t colorMaterial) override;
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4], const float emissive[4],
                     float shininess) override;
    void SetColor(const float color[4]) override;
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void GetViewport(int32_t out[4]) const override;
    void SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_State.scissorEnabled == 1; }
    void GetScissorRect(int32_t out[4]) const override;
    TextureCombinersHandle CreateTextureCombiners(int32_t count, const TexEnvCombiner* stages,
                                                  const PropertySheet* props, bool usesVertexColorOrLighting,
                                                  bool separateSpecular) override;
    void DeleteTextureCombiners(TextureCombinersHandle& combiners) override;
    void SetTextureCombiners(TextureCombinersHandle combiners, const PropertySheet* props) override;
    void SetTexture(int32_t shaderStage, int32_t unit, int32_t samplerUnit, TextureID texture, int32_t dimension,
                    float mipBias) override;
    void SetTextureParams(TextureID texture, int32_t dimension, int32_t filterMode, int32_t wrapMode,
                          int32_t anisoLevel, bool hasMipMaps, int32_t colorSpace) override;
    void SetTextureTransform(int32_t unit, int32_t dimension, int32_t texGenMode, bool identity,
                             const float m[16]) override;
    void SetTextureName(TextureID, const char*) override {}
    bool IsShaderActive(int32_t stage) const override { return m_State.gpuProgram != nullptr; }
    void DestroySubProgram(Velquin::SubProgram* subProgram) override;
    void DisableLights(int32_t startLight) override;
    void SetLight(int32_t index, const GfxVertexLight& light) override;
    void SetAmbient(const float color[4]) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;
    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO& GetDynamicVBO() override;
    GPUSkinningInfo* CreateGPUSkinningInfo() override { return nullptr; }
    void DeleteGPUSkinningInfo(GPUSkinningInfo*) override {}
    void SkinOnGPU(GPUSkinningInfo*, bool) override {}
    void UpdateSkinSourceData(GPUSkinningInfo*, const void*, const BoneInfluence*, bool) override {}
    void UpdateSkinBonePoses(GPUSkinningInfo*, int32_t, const float*) override {}
    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int32_t width, int32_t height, int32_t samples,
                                                 int32_t depth, int32_t dimension, int32_t format,
                                                 uint32_t createFlags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int32_t width, int32_t height, int32_t samples,
                                                 int32_t dimension, int32_t depthFormat, uint32_t createFlags) override;
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override;
    void SetRenderTargets(int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int32_t mipLevel,
                          int32_t cubemapFace) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void DiscardContents(RenderSurfaceHandle& surface) override;
    void RegenerateSurfaceMips(RenderSurfaceHandle color) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int32_t index) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() override;
    void SetSurfaceFlags(RenderSurfaceHandle, uint32_t, uint32_t) override {}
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
    // A native texture is a GL texture name: it is entered under the texture id in the device's own record.
    void UpdateExternalTextureFromNative(TextureID texture, intptr_t nativeTexture) override;
    bool PresentsImmediately() override { return true; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    bool IsValidState() override { return true; }
    void FinishRendering() override;
    void AcquireThreadOwnership() override;
    void ReleaseThreadOwnership() override;
    void BeforePluginRender() override;
    void AfterPluginRender() override { InvalidateState(); }
    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int32_t unit, float x, float y, float z) override;
    void ImmediateBegin(int32_t primitiveType) override;
    void ImmediateEnd() override;
    bool CaptureScreenshot(int32_t left, int32_t bottom, int32_t width, int32_t height, uint8_t* rgba32) override;
    bool ReadbackImage(ImageReference& image, int32_t left, int32_t bottom, int32_t width, int32_t height,
                       int32_t destX, int32_t destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle source, RenderSurfaceHandle destination, int32_t x, int32_t y,
                               int32_t width, int32_t height) override;
    void BeforeDrawCall(bool immediateMode) override;
    bool IsPositionRequiredForTexGen(int32_t unit) const override;
    bool IsNormalRequiredForTexGen(int32_t unit) const override;
    bool IsPositionRequiredForTexGenAny() const override;
    bool IsNormalRequiredForTexGenAny() const override;
    void ReloadDeviceResources() override;
    int32_t GetDefaultRTFormat() const override;
    int32_t GetDefaultHDRRTFormat() const override;
    intptr_t GetNativeTexturePointer(TextureID texture) override;

    void SetTexturesThreadable(TextureCombinersHandle combiners, const TextureBinding* bindings,
                               const float* texelSizes) override;
    void SetShadersThreadable(const VertexChannelBindings* inputs, GpuProgram* programs[6],
                              const GpuProgramParameterSet* params[6], const uint8_t* paramsBuffers[6]) override;
    void CreateShaderParameters(Velquin::SubProgram* program, int32_t fogMode) override;

    // Told by the vertex buffers before each draw.
    void SetVertexColorPresent(bool present) { m_State.vertexColorPresent = present; }
    void SetCurrentTopology(int32_t topology) { m_State.currentTopology = topology; }

    // Inspection (tests, diagnostics).
    const DeviceStateGLES20& GetState() const { return m_State; }
    size_t CachedFixedFunctionProgramCount() const { return m_Programs.size(); }
    size_t CachedVertexShaderCount() const { return m_VertexShaders.size(); }
    size_t CachedFragmentShaderCount() const { return m_FragmentShaders.size(); }

protected:
    // The 3.0 device's base part: no 2.0 surfaces, its own message and renderer id.
    explicit GfxDeviceGLES20(bool gles30);
    // The state of InvalidateState that belongs to one API version (2.0: the immediate quad indices, the
    // attribute cache, the recorded targets made current again).
    virtual void ResetApiState();
    // Makes the recorded render targets current before a clear or a draw (2.0; 3.0 binds at once).
    virtual void ApplyTargets();
    // The current target takes no colour (depth-only surface, or no colour attachment).
    virtual bool TargetWithoutColor() const;
    // The active depth surface holds only a full clear's far depth (1) since that clear (none known here).
    virtual bool DepthAtFarClearValue() const { return false; }
    // Before a draw with the depth or the stencil test on: clears of them still waiting land (3.0).
    virtual void BeforeDepthStencilTest() {}
    // Before a draw: the depth test as the current depth state has it, or off where it could reject no
    // fragment and the state writes no depth (always passing, or less-or-equal against a depth surface that
    // holds only the far clear value, which every fragment's depth is at or in front of): the same pixels
    // without the rasteriser's depth reads.
    void ApplyDepthTest();
    // The GLSL version of the generated texts: 200 here.
    virtual int FixedFunctionGlslVersion() const { return 200; }
    // The set the generated programs' blocks are written into; none on this device.
    virtual class UniformBufferSetGLES* FixedFunctionUniformBuffers() { return nullptr; }
    void DeleteFixedFunctionCaches(bool deleteGLObjects);
    // A vertex buffer of the version's class, made under the GfxDevice label and linked into the device's list;
    // and its deletion.
    template <typename Buffer>
    VBO* MakeVBO()
    {
        Buffer* vbo = VORNA_NEW(Buffer, VORNA_MEMLABEL(GfxDevice));
        LinkVBO(vbo);
        return vbo;
    }
    template <typename Buffer>
    void FreeVBO(VBO* vbo)
    {
        if (vbo == nullptr)
            return;
        UnlinkVBO(vbo);
        DeleteGLESObject(static_cast<Buffer*>(vbo));
    }
    // Points the attributes at the collected immediate vertices (in arrayBuffer at offset base, or client
    // memory at base when it is 0), draws them (quads through quadIndexBuffer), counts the draw and empties
    // the batch.
    void DrawImmediateBatch(int32_t api, uint32_t arrayBuffer, uintptr_t base, uint32_t quadIndexBuffer,
                            int texCoordCount);
    void ApplyColorMask(int32_t mask);
    void ApplyFrontFace();
    // Both scratch framebuffers, made when missing (with render-to-texture).
    void EnsureScratchFramebuffers();
    // The unit now holds the GL texture: its record, the unit count and the texture-generation masks.
    void RecordUnitBinding(int32_t unit, uint32_t name, int32_t dimension);
    // The unit's bits in the two texture-generation masks, from its flags.
    void UpdateTexGenMasks(int32_t unit);
    FixedFunctionProgramGLES* SelectFixedFunctionProgram();

    const bool m_GLES30 = false;
    DeviceStateGLES20 m_State;
    GlesContext* m_Context = nullptr;
    bool m_ReuploadGuardFired = false;
    // The depth surface whose depth and stencil hold only a full clear's far depth (1) and stencil 0 since
    // that clear: no state that writes depth or tests stencil was set since (null: none known). A later clear
    // of them to the same values is then left out (the OpenGL ES 3.0 device).
    const void* m_DepthStencilAtClearValues = nullptr;
    // GL_STENCIL_TEST as set (-1 unknown).
    int32_t m_StencilTestEnabled = -1;
    std::map<GfxBlendState, std::unique_ptr<DeviceBlendState>, BytewiseLess<GfxBlendState>> m_BlendStates;
    std::map<GfxDepthState, std::unique_ptr<DeviceDepthState>, BytewiseLess<GfxDepthState>> m_DepthStates;
    std::map<GfxStencilState, std::unique_ptr<DeviceStencilState>, BytewiseLess<GfxStencilState>> m_StencilStates;
    std::map<GfxRasterState, std::unique_ptr<DeviceRasterState>, BytewiseLess<GfxRasterState>> m_RasterStates;
    std::map<FixedFunctionStateGLES, uint32_t, FixedFunctionVertexLess> m_VertexShaders;
    std::map<FixedFunctionStateGLES, uint32_t, FixedFunctionFragmentLess> m_FragmentShaders;
    std::map<FixedFunctionStateGLES, std::unique_ptr<FixedFunctionProgramGLES>, FixedFunctionProgramLess> m_Programs;
};

// Fills the capabilities (InitCapsGLES20) for the current context, then makes the device. Null without
// a current context.
GfxDevice* CreateGLES20Device();
// Registers CreateGLES20Device for the OpenGL ES 2.0 renderer ids.
void RegisterGLES20DeviceCreator();
