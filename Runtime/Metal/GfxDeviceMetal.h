// The Metal graphics device: frames, render passes and their encoder, the target set-up, viewport and
// scissor, state objects turned into pipelines and depth-stencil states at draw time, fixed-function
// draws through generated programs, read-backs, and the plain functions the shell calls at frame start,
// target change, present and frame completion. One device per process; the shell's functions act on it.
// Rendering thread only, except MetalFrameCompleted (stores one atomic 32-bit value).
#pragma once

#include <cstring>
#include <map>
#include <memory>

#include "Platform/Metal/MetalKit.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Metal/FixedFunctionMetal.h"
#include "Runtime/Metal/MetalDeviceCore.h"
#include "Runtime/Metal/MetalTextures.h"
#include "Runtime/Metal/MetalTransforms.h"

// What the device asks of the shell, installed by it before the device is made. Null members: no shell
// (the device cannot be created without a Metal device object).
struct MetalShellHooks
{
    // Sets rendering up and gives the screen size in pixels.
    void (*initRendering)(int32_t* width, int32_t* height) = nullptr;
    // The Metal device object chosen at launch (null: none).
    mtl::Ref<mtl::Device> (*metalDevice)() = nullptr;
    // The main display surface's command queue.
    mtl::Ref<mtl::CommandQueue> (*commandQueue)() = nullptr;
    // The display manager's start of frame rendering (each display's drawable is taken there).
    void (*startFrameRendering)() = nullptr;
    // The shell's present step.
    void (*present)() = nullptr;
};
void SetMetalShellHooks(const MetalShellHooks& hooks);

// Where the device stands with its render command encoder. It is held in m_EncoderState, which
// starts as kEncoderIdle. The ended state has a value of its own, so a pass that was closed can be
// told from one that was not yet opened.
enum MetalEncoderState : int32_t
{
    kEncoderIdle = 0,
    kEncoderOpen = 1,
    kEncoderEnded = 2,
};

// The current targets; compared byte for byte.
struct MetalRenderTargetSetup
{
    // Plain pointers that own nothing: the surfaces have to outlive each set-up that names them,
    // and copying a set-up copies only the addresses.
    RenderSurfaceMetal* colors[4];
    RenderSurfaceMetal* depth;
    int32_t colorCount;
    int32_t mipLevel;
    // With 8-byte pointers the fields take 40 + 12 = 52 bytes and the struct 56, so four padding
    // bytes follow this one. The constructor clears the whole object because a bytewise comparison
    // sees those bytes too. Start from a default-made set-up when filling one in, and give any new
    // field a meaning for zero.
    int32_t cubeFace;
    MetalRenderTargetSetup() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
};

// The shell's functions (Classes/Vorna/MetalHelper).
mtl::CommandBuffer* MetalCurrentCommandBuffer();
void MetalStartFrame(const RenderSurfaceMetal* color, const RenderSurfaceMetal* depth, int32_t frame);
// These const pointers cannot go into a MetalRenderTargetSetup, whose slots are non-const. The
// device has two surface members of its own for the back buffer, unlike MetalSetRenderTarget,
// which takes surfaces that can be put in the slots directly.
void MetalSetBackBufferSurfaces(const RenderSurfaceMetal* color, const RenderSurfaceMetal* depth);
void MetalSetRenderTarget(RenderSurfaceMetal* color, RenderSurfaceMetal* depth);
void MetalEndCurrentPass();
mtl::Ref<mtl::CommandBuffer> MetalTakeCommandBuffer();
// Metal runs completion handlers on a thread of its own, so this must stay clear of the device's
// members, which are plain fields without a lock.
void MetalFrameCompleted(int32_t frame);
void MetalRegisterTexture(TextureID texture, const mtl::Ref<mtl::Texture>& metalTexture);

// Fixed capability values of the Metal device ("Initializing Metal device caps\n").
void InitMetalCaps(GraphicsCaps& caps, const mtl::Device& device);
// The registry's creator: null without the shell's Metal device object.
GfxDevice* CreateGfxDeviceMetal();
void RegisterGfxDeviceMetalCreator();

// Two interfaces meet here: the engine calls in through GfxThreadableDevice, and MetalDeviceCore
// calls back through PrepareDraw, EnsureEncoderForDraw and the TexGen hooks when it draws.
// Matrices, fog, ambient light and immediate vertices are forwarded to m_Transform. Render state
// is remembered in members with dirty flags, because Metal wants it as whole pipeline and
// depth-stencil objects and not as single switches.
class GfxDeviceMetal : public GfxThreadableDevice, public MetalDeviceCore
{
public:
    explicit GfxDeviceMetal(mtl::Ref<mtl::Device> device);
    ~GfxDeviceMetal() override;

    void InvalidateState() override;
    // Metal has no clear command inside a pass; it clears through the load action when a pass
    // begins. That is why the class has both BeginRenderPass with clear values and DrawClearQuad.
    void Clear(uint32_t clearFlags, const float color[4], float depth, int32_t stencil) override;
    void SetProjectionFlipped(bool flipped) override;
    const DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    const DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    const DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    const DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int32_t stencilRef) override;
    // Ignored, and the getter answers false whatever was passed: in Metal, sRGB encoding on write
    // comes with the target's pixel format and is not a separate switch.
    void SetSRGBWrite(bool) override {}
    bool GetSRGBWrite() override { return false; }
    void SetUserBackfaceMode(bool invert) override;
    void SetWireframe(bool wire) override;
    bool GetWireframe() const override { return m_Wireframe; }
    void SetWorldMatrix(const float m[16]) override { m_Transform.SetWorldMatrix(m); }
    void SetViewMatrix(const float m[16]) override { m_Transform.SetViewMatrix(m); }
    void SetProjectionMatrix(const float m[16]) override { m_Transform.SetProjectionMatrix(m); }
    // The caller supplies room for 16 floats here. The matrix getters below return pointers
    // obtained from m_Transform instead, so copy the values if they are needed after a later set
    // call.
    void GetWorldViewMatrix(float out[16]) const override;
    const float* GetWorldMatrix() const override { return m_Transform.GetWorldMatrix(); }
    const float* GetViewMatrix() const override { return m_Transform.GetViewMatrix(); }
    const float* GetProjectionMatrix() const override { return m_Transform.GetProjectionMatrix(); }
    // Asked of m_Transform separately from GetProjectionMatrix; do not treat the two results as
    // interchangeable.
    const float* GetDeviceProjectionMatrix() const override { return m_Transform.GetDeviceProjectionMatrix(); }
    void SetWorldMatrixType(int32_t scaleKind, bool mirrored) override;
    void SetFFLighting(bool on, bool separateSpecular, int32_t colorMaterial) override;
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4], const float emissive[4],
                     float shininess) override;
    void SetColor(const float color[4]) override;
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void GetViewport(int32_t out[4]) const override;
    void SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return false; }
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
    void SetTextureName(TextureID texture, const char* name) override;
    bool IsShaderActive(int32_t stage) const override;
    void DestroySubProgram(Velquin::SubProgram* subProgram) override;
    void SetConstantBufferInfo(int32_t, int32_t) override {}
    void DisableLights(int32_t startLight) override { m_Transform.DisableLights(startLight); }
    void SetLight(int32_t index, const GfxVertexLight& light) override;
    void SetAmbient(const float color[4]) override { m_Transform.SetAmbient(color); }
    void EnableFog(const GfxFogParams& fog) override { m_Transform.EnableFog(fog); }
    void DisableFog() override { m_Transform.DisableFog(); }
    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO& GetDynamicVBO() override;
    // Null tells the caller that this device offers no GPU skinning. The four skinning methods
    // that follow can therefore be empty, as no info object of this device exists to be passed to
    // them.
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
    // The count has to fit the four colour slots of MetalRenderTargetSetup.
    void SetRenderTargets(int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int32_t mipLevel,
                          int32_t cubemapFace) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void DiscardContents(RenderSurfaceHandle& surface) override;
    void ResolveDepthIntoTexture(RenderSurfaceHandle, RenderSurfaceHandle) override {}
    RenderSurfaceHandle GetActiveRenderColorSurface(int32_t index) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() override;
    void SetSurfaceFlags(RenderSurfaceHandle, uint32_t, uint32_t) override {}
    intptr_t CreateExternalTextureFromNative(intptr_t nativeTexture, int32_t format, int32_t width,
                                             int32_t height) override;
    void UpdateExternalTextureFromNative(TextureID texture, intptr_t nativeTexture) override;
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
    bool PresentsImmediately() override { return true; }
    void BeginFrame() override;
    // Does nothing but drop the inside-frame flag. It ends no pass and hands over no command
    // buffer; EndRenderPass and TakeCommandBuffer are separate steps.
    void EndFrame() override { SetInsideFrame(false); }
    void PresentFrame() override;
    bool IsValidState() override { return true; }
    // Empty, so it does not wait for the GPU. Code that needs finished pixels has to go through a
    // read-back, which commits and waits.
    void FinishRendering() override {}
    void ImmediateVertex(float x, float y, float z) override { m_Transform.ImmediateVertex(x, y, z); }
    void ImmediateNormal(float x, float y, float z) override { m_Transform.ImmediateNormal(x, y, z); }
    void ImmediateColor(float r, float g, float b, float a) override { m_Transform.ImmediateColor(r, g, b, a); }
    void ImmediateTexCoordAll(float x, float y, float z) override { m_Transform.ImmediateTexCoordAll(x, y, z); }
    void ImmediateTexCoord(int32_t unit, float x, float y, float z) override
    {
        m_Transform.ImmediateTexCoord(unit, x, y, z);
    }
    void ImmediateBegin(int32_t primitiveType) override { m_Transform.ImmediateBegin(primitiveType); }
    void ImmediateEnd() override { m_Transform.ImmediateEnd(); }
    // The buffer needs width * height * 4 bytes, so 64 by 32 pixels take 8192. Metal counts
    // texture rows from the top while this region is given from the bottom: 100 rows at bottom 10
    // in a target 480 high begin at Metal row 480 - 10 - 100 = 370.
    bool CaptureScreenshot(int32_t left, int32_t bottom, int32_t width, int32_t height, uint8_t* rgba32) override;
    bool ReadbackImage(ImageReference& image, int32_t left, int32_t bottom, int32_t width, int32_t height,
                       int32_t destX, int32_t destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle source, RenderSurfaceHandle destination, int32_t x, int32_t y,
                               int32_t width, int32_t height) override;
    void BeforeDrawCall(bool immediateMode) override;
    bool IsPositionRequiredForTexGen(int32_t unit) const override;
    bool IsNormalRequiredForTexGen(int32_t unit) const override;
    bool IsPositionRequiredForTexGenAny() const override { return m_Transform.IsPositionRequiredForTexGenAny(); }
    bool IsNormalRequiredForTexGenAny() const override { return m_Transform.IsNormalRequiredForTexGenAny(); }
    void ReloadDeviceResources() override {}
    int32_t GetCurrentTargetWidth() const override;
    int32_t GetCurrentTargetHeight() const override;
    // A borrowed pointer: no reference is added for the caller, so it is good only as long as
    // something still holds the Metal device.
    void* GetNativeGfxDevice() override { return m_Device.get(); }
    intptr_t GetNativeTexturePointer(TextureID texture) override;
    intptr_t ReservedQuery() override { return 0; }
    bool SetCameraTargetIndex(int32_t) override { return false; }
    // Says yes to every mode because fixed-function texture stages are carried out by generated
    // programs, not by hardware with a fixed list of modes.
    bool IsCombineModeSupported(uint32_t) override { return true; }
    void SetTexturesThreadable(TextureCombinersHandle combiners, const TextureBinding* bindings,
                               const float* texelSizes) override;
    void SetShadersThreadable(const VertexChannelBindings* inputs, GpuProgram* programs[6],
                              const GpuProgramParameterSet* params[6], const uint8_t* paramsBuffers[6]) override;
    void CreateShaderParameters(Velquin::SubProgram* program, int32_t fogMode) override;
    void RegisterNativeTexture(TextureID texture, intptr_t nativeTexture) override;
    // Not an override, unlike RegisterNativeTexture, so it can be reached only through a
    // GfxDeviceMetal and not through the general device interface.
    void UnregisterNativeTexture(TextureID texture);

    // MetalDeviceCore hooks.
    bool PrepareDraw(const MetalVertexDescriptorEntry* entry, const VertexChannelBindings& bindings) override;
    // Lets the drawing core ask for an open encoder without knowing about passes or targets. The
    // pass can so be opened as late as the first draw that needs it.
    void EnsureEncoderForDraw() override { EnsureRenderPass(); }
    bool TexGenNeedsPosition(int32_t unit) const override { return m_Transform.IsPositionRequiredForTexGen(unit); }
    bool TexGenNeedsNormal(int32_t unit) const override { return m_Transform.IsNormalRequiredForTexGen(unit); }
    uint32_t TexGenPositionMask() const override { return m_Transform.TexGenPositionMask(); }
    uint32_t TexGenNormalMask() const override { return m_Transform.TexGenNormalMask(); }

    // Frame and pass life cycle (the shell's functions call these).
    void EnsureCommandBuffer();
    // Stencil comes before depth here, while Clear and DrawClearQuad take depth first. Both are
    // numbers that convert silently, so swapped arguments compile: depth 1.0 and stencil 0 passed
    // in Clear's order would arrive as stencil 1 and depth 0.
    void BeginRenderPass(uint32_t clearFlags, const float color[4], int32_t stencil, float depth);
    void EnsureRenderPass();
    // Metal allows one open encoder per command buffer and cannot reopen an ended one. The pass
    // has to be ended before blit work is encoded or the buffer is committed, and later draws need
    // a new encoder with its state set again.
    void EndRenderPass();
    // A Metal encoder's attachments are fixed when it is made, so different targets need a new
    // pass. The bytewise comparison of set-ups makes it possible to recognise an unchanged one and
    // spare the pass break, which is costly on tile-based GPUs.
    void ApplyRenderTargets(const MetalRenderTargetSetup& setup);
    void SetFrameIndexAndRings(int32_t frame);
    void StartFrame(const RenderSurfaceMetal* color, const RenderSurfaceMetal* depth, int32_t frame);
    void SetBackBufferSurfaces(const RenderSurfaceMetal* color, const RenderSurfaceMetal* depth);
    mtl::Ref<mtl::CommandBuffer> TakeCommandBuffer();
    // Borrowed, and null while the device holds no command buffer, as before the first
    // EnsureCommandBuffer. TakeCommandBuffer returns a counted reference instead.
    mtl::CommandBuffer* CurrentCommandBuffer() const { return m_CommandBuffer.get(); }

    // Draws the texture over the whole current colour target (the shell's scaling of a smaller target to
    // the drawable), bilinear; the device's own state is left as it was.
    void DrawTextureOverTarget(const mtl::Ref<mtl::Texture>& texture);

    MetalEncoderState GetEncoderState() const { return m_EncoderState; }
    // A reference to the live set-up, not a snapshot: take a copy before changing targets if the
    // old ones are to be restored.
    const MetalRenderTargetSetup& GetTargets() const { return m_Targets; }
    RenderSurfaceMetal& BackBufferColor() { return m_BackColor; }
    RenderSurfaceMetal& BackBufferDepth() { return m_BackDepth; }
    MetalTransformState& Transform() { return m_Transform; }
    // The generated programs met so far (tests and diagnostics).
    size_t FixedFunctionVertexProgramCount() const { return m_FFVertexPrograms.size(); }
    // Counts distinct keys as FixedFunctionFragmentLess sees them, so states that this order
    // treats as equal add one program between them.
    size_t FixedFunctionFragmentProgramCount() const { return m_FFFragmentPrograms.size(); }
    // All zero until the first key is recorded, since m_LastKey is value-initialised.
    const FixedFunctionStateGLES& LastFixedFunctionKey() const { return m_LastKey; }

private:
    // The viewport belongs to the encoder and is lost with it, so m_Viewport keeps the values to
    // be applied again in the next pass.
    void ApplyViewport();
    // Metal requires the scissor rectangle to lie within the pass's attachments, so a valid
    // rectangle depends on the current targets as well as on m_Scissor. On a target 640 wide, one
    // starting at x 500 can be at most 140 wide.
    void ApplyScissorRect();
    // Mip generation is a blit command in Metal and cannot be encoded while the render encoder is
    // open.
    void GenerateTargetMips();
    // Reads a region of a surface after committing and waiting; rows bottom first. Returns the engine
    // format (17 half floats, 4 RGBA32, 14 BGRA32) and fills bytes.
    int32_t ReadbackRegion(RenderSurfaceMetal* surface, int32_t x, int32_t y, int32_t width, int32_t height,
                           std::vector<uint8_t>& bytes);
    // A committed command buffer accepts no more encoding. Since ReadbackRegion commits, rendering
    // that goes on afterwards needs a new buffer and a new encoder.
    void AfterReadback();
    bool ChooseFixedFunctionPrograms(const VertexChannelBindings& bindings);
    bool EnsureQuadLibrary();
    // Drawing the quad puts its own pipeline and depth-stencil state on the encoder, so the state
    // cached for ordinary draws no longer matches what is bound there.
    void DrawClearQuad(uint32_t clearFlags, const float color[4], float depth, int32_t stencil);

    MetalTransformState m_Transform;
    mtl::Ref<mtl::CommandBuffer> m_CommandBuffer;
    MetalEncoderState m_EncoderState = kEncoderIdle;
    MetalRenderTargetSetup m_Targets;
    int32_t m_Viewport[4] = {0, 0, 0, 0};
    int32_t m_Scissor[4] = {0, 0, 0, 0};
    RenderSurfaceMetal m_BackColor;
    RenderSurfaceMetal m_BackDepth;

    // This and the three pointers below are null until a state is set. They own nothing, so the
    // state objects must live as long as they are selected here.
    const MetalBlendState* m_Blend = nullptr;
    const MetalRasterState* m_Raster = nullptr;
    const MetalDepthState* m_Depth = nullptr;
    const MetalStencilState* m_Stencil = nullptr;
    // Stencil references run from 0 to 255, so -1 equals none of them and the first one set counts
    // as a change.
    int32_t m_StencilRef = -1;
    float m_AlphaRef[4] = {0, 0, 0, 0};
    // Both dirty flags start true so that the first draw does not rely on state that was not yet
    // sent to an encoder.
    bool m_RasterDirty = true;
    // One flag serves m_Depth and m_Stencil because Metal joins both in a single depth-stencil
    // state object; a change to either calls for another combined object.
    bool m_DepthStencilDirty = true;
    bool m_Mirrored = false;
    bool m_UserBackface = false;
    bool m_Wireframe = false;
    int32_t m_TransformKind = -1;

    GpuProgramMetal* m_Programs[6] = {};
    const GpuProgramParameterSet* m_Params[6] = {};
    GpuProgramMetal* m_UserPrograms[6] = {};
    VertexChannelBindings m_Bindings;
    bool m_ColorFromChannel = true;
    int32_t m_PipelineFogMode = 0;

    // The comparator decides which states share a program: keys it finds equal get the same entry.
    // A new key field that affects the vertex code must also be compared there, or a draw would
    // pick up a program generated for another state.
    std::map<FixedFunctionStateGLES, std::unique_ptr<GpuProgramMetal>, FixedFunctionVertexLess> m_FFVertexPrograms;
    // The maps own the programs, while m_Programs holds plain pointers. Growth of a map does not
    // move a program, but erasing an entry would leave a dangling pointer if it is still selected.
    std::map<FixedFunctionStateGLES, std::unique_ptr<GpuProgramMetal>, FixedFunctionFragmentLess> m_FFFragmentPrograms;
    GpuProgramParameterSet m_FFVertexParams;
    GpuProgramParameterSet m_FFFragmentParams;
    bool m_FFParamsBuilt = false;
    FixedFunctionStateGLES m_LastKey{};

    TextureID m_BoundTextures[6][32];
    // Kept for comparison only and holds no reference. A new encoder starts with no pipeline, so a
    // match with the previous encoder's pipeline must not cause the set call to be skipped.
    const mtl::RenderPipelineState* m_LastPipeline = nullptr;
    // Starts at -1 so that frame 0 already differs from it.
    int32_t m_LastFrameBegun = -1;

    // The clear quad's programs and pipelines (made on first use).
    mtl::Ref<mtl::Library> m_ClearLibrary;
    // A Metal pipeline is tied to the pixel formats, sample count and colour write masks it was
    // built with, so a single clear pipeline cannot serve all targets; the map keeps one per
    // packed key.
    std::map<uint64_t, mtl::Ref<mtl::RenderPipelineState>> m_ClearPipelines;
    std::map<uint32_t, mtl::Ref<mtl::DepthStencilState>> m_ClearDepthStates;
    mtl::Ref<mtl::VertexDescriptor> m_ClearVertexDescriptor;
    // Separate from m_ClearPipelines, so equal key values in the two maps cannot mix up a texture
    // draw with a clear.
    std::map<uint64_t, mtl::Ref<mtl::RenderPipelineState>> m_BlitPipelines;
    mtl::Ref<mtl::SamplerState> m_BlitSampler;
};
