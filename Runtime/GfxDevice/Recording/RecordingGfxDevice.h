// A device that implements every operation by recording its name and arguments while keeping the
// state a device keeps (matrices, viewport, scissor, fog, lights, state objects, buffers, textures,
// surfaces, statistics). Cameras, renderers, GUI and the player are tested against it, and the player
// uses it when no rendering context can be made. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/RenderSurface.h"

struct RecordedCall
{
    std::string name;       // operation name; buffer operations are "VBO::…" and "DynamicVBO::…"
    std::string arguments;  // the arguments as text, comma separated
};

struct RecordedImmediateVertex
{
    float position[3];
    float normal[3];
    float color[4];
    float texCoord[3];
};

class RecordingGfxDevice;

// A program made by the recording device: keeps its text and counts how often it was applied.
class RecordingGpuProgram : public GpuProgramGL
{
public:
    explicit RecordingGpuProgram(const std::string& text) { m_SourceText = text; }
    void ApplyGpuProgram(const GpuProgramParameterSet& params, const UInt8* paramsBuffer) override { ++m_ApplyCount; }
    int GetApplyCount() const { return m_ApplyCount; }

private:
    int m_ApplyCount = 0;
};

// A vertex buffer that keeps a CPU copy of what was uploaded (streams packed, each aligned to 16).
class RecordingVBO : public VBO
{
public:
    explicit RecordingVBO(RecordingGfxDevice& device);
    ~RecordingVBO() override;

    void UploadVertexData(const VertexUploadData& data) override;
    void UploadIndexData(const IndexUploadData& data) override;
    void DrawIndexRange(const VertexChannelBindings& bindings, UInt32 firstIndexByte, UInt32 indexCount,
                        UInt32 topology, UInt32 firstVertex, UInt32 vertexCount) override;
    void DrawWithIndices(const VertexChannelBindings& bindings, const UInt16* indices, UInt32 indexCount,
                         UInt32 topology, UInt32 vertexRangeBegin, UInt32 vertexRangeEnd,
                         UInt32 drawVertexCount) override;
    void RecreateBuffers() override;
    // False when the stream's mode is 0 or nothing was uploaded.
    bool MapVertexStream(MappedVertexStream& out, UInt32 stream) override;
    void UnmapVertexStream(UInt32 stream) override;
    bool VertexBufferLost() const override { return false; }
    UInt32 GetGpuMemorySize() const override;
    void ForgetBuffers() override;

    const std::vector<UInt8>& GetVertexData() const { return m_VertexData; }
    const std::vector<UInt16>& GetIndexData() const { return m_Indices; }
    UInt32 GetVertexCount() const { return m_VertexCount; }
    // Indices of the last DrawWithIndices.
    const std::vector<UInt16>& GetLastDrawnIndices() const { return m_LastDrawnIndices; }

private:
    RecordingGfxDevice& m_Device;
    ChannelInfo m_Channels[kShaderChannelCount];
    std::vector<UInt8> m_VertexData;
    std::vector<UInt16> m_Indices;
    std::vector<UInt16> m_LastDrawnIndices;
    UInt32 m_VertexCount = 0;
};

class RecordingDynamicVBO : public DynamicVBO
{
public:
    explicit RecordingDynamicVBO(RecordingGfxDevice& device) : m_Device(device) {}
    bool AcquireChunk(UInt32 channelMask, UInt32 maxVertices, UInt32 maxIndices, UInt32 renderMode,
                      void** outVertices, UInt16** outIndices) override;
    void ReleaseChunk(UInt32 actualVertices, UInt32 actualIndices) override;
    void DrawChunk(const VertexChannelBindings& bindings) override;
    void RecreateBuffers() override;

    // The chunk last released: its vertex bytes and indices.
    const std::vector<UInt8>& GetLastChunkVertices() const { return m_LastVertices; }
    const std::vector<UInt16>& GetLastChunkIndices() const { return m_LastIndices; }
    UInt32 GetLastChunkStride() const { return m_LastChunkStride; }
    UInt32 GetLastChunkChannelMask() const { return m_LastChunkChannelMask; }
    UInt32 GetLastRenderMode() const { return m_LastRenderMode; }
    UInt32 GetLastChunkVertexCount() const { return m_LastChunkVertices; }
    UInt32 GetLastChunkIndexCount() const { return m_LastChunkIndices; }
    // Makes the next AcquireChunk fail (a device that cannot map).
    void SetFailNextAcquire(bool fail) { m_FailNextAcquire = fail; }

private:
    RecordingGfxDevice& m_Device;
    std::vector<UInt8> m_Vertices;
    std::vector<UInt16> m_Indices;
    std::vector<UInt8> m_LastVertices;
    std::vector<UInt16> m_LastIndices;
    bool m_FailNextAcquire = false;
};

class RecordingGfxDevice : public GfxThreadableDevice
{
public:
    struct Settings
    {
        Int32 renderer = kGfxRendererClientWithoutWorker;
        bool usesGLClipSpace = true;
        // Behave like the OpenGL ES devices: SetProjectionFlipped has no effect.
        bool ignoresProjectionFlip = false;
        Int32 depthBufferKind = 2;
        Int32 width = 640;
        Int32 height = 480;
        // Count as threadable like the back ends (SetShadersMainThread then refuses); off by default so
        // that main-thread callers can bind programs directly.
        bool threadable = false;
        // Texts meant for this renderer ("!!GLES", "!!GLES3", "metal_vs"/"metal_fs") that no back-end
        // builder takes become RecordingGpuProgram objects, so that shaders load without a back end.
        bool createsPrograms = true;
    };

    RecordingGfxDevice();
    explicit RecordingGfxDevice(const Settings& settings);
    ~RecordingGfxDevice() override;

    // ---- Recording ----
    const std::vector<RecordedCall>& GetCalls() const { return m_Calls; }
    std::vector<std::string> GetCallNames() const;
    // Counted even while calls are not kept.
    int CountCalls(const std::string& name) const;
    // Null when the operation was not recorded (or calls are not kept).
    const RecordedCall* FindLastCall(const std::string& name) const;
    void ClearCalls();
    // Off: only the per-name counts are kept (for long runs such as the player's).
    void SetKeepCalls(bool keep) { m_KeepCalls = keep; }
    bool KeepsCalls() const { return m_KeepCalls; }
    void Record(const char* name, const std::string& arguments);

    // ---- Simulated device conditions ----
    void SetValidState(bool valid) { m_ValidState = valid; }
    void SetCanRecover(bool canRecover) { m_CanRecover = canRecover; }
    RecordingDynamicVBO& GetRecordingDynamicVBO();

    // ---- Kept state ----
    const Settings& GetSettings() const { return m_Settings; }
    int GetPresentedFrameCount() const { return m_PresentedFrames; }
    const std::vector<RecordedImmediateVertex>& GetLastImmediateVertices() const { return m_LastImmediate; }
    Int32 GetLastImmediatePrimitive() const { return m_LastImmediateType; }
    TextureID GetBoundTexture(int unit) const { return unit >= 0 && unit < 16 ? m_BoundTextures[unit] : TextureID(); }
    const GfxBlendState* GetCurrentBlendState() const { return m_CurrentBlend; }
    const GfxDepthState* GetCurrentDepthState() const { return m_CurrentDepth; }
    const GfxStencilState* GetCurrentStencilState() const { return m_CurrentStencil; }
    const GfxRasterState* GetCurrentRasterState() const { return m_CurrentRaster; }
    Int32 GetWorldScaleKind() const { return m_WorldScaleKind; }
    bool GetWorldMirrored() const { return m_WorldMirrored; }
    bool IsFrontFaceFlipped() const { return m_FrontFaceFlipped; }
    int GetEnabledLightCount() const { return m_EnabledLights; }
    const float* GetColor() const { return m_Color; }
    int GetTextureCount() const { return int(m_Textures.size()); }
    int GetSurfaceCount() const { return int(m_Surfaces.size()); }
    int GetStateObjectCount() const;

    // ---- Device operations ----
    void InvalidateState() override;
    void BeforePluginRender() override;
    void AfterPluginRender() override;
    void SetDeviceHint(Int32 value) override;
    void Clear(UInt32 clearFlags, const float color[4], float depth, Int32 stencil) override;
    void SetProjectionFlipped(bool flipped) override;
    const DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    const DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    const DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    const DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void RecordSetBlendState(const DeviceBlendState* state, const FloatPropertyRef& alphaRef,
                             const PropertySheet& props) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, Int32 stencilRef) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override;
    void SetUserBackfaceMode(bool invert) override;
    void SetWireframe(bool wire) override;
    bool GetWireframe() const override;
    void SetWorldMatrixAndType(const float m[16], Int32 transformType) override;
    void SetWorldMatrix(const float m[16]) override;
    void SetViewMatrix(const float m[16]) override;
    void SetProjectionMatrix(const float m[16]) override;
    void GetWorldViewMatrix(float out[16]) const override;
    const float* GetWorldMatrix() const override;
    const float* GetViewMatrix() const override;
    const float* GetProjectionMatrix() const override;
    const float* GetDeviceProjectionMatrix() const override;
    void SetBuiltinScale(float s) override;
    void SetWorldMatrixType(Int32 scaleKind, bool mirrored) override;
    void SetFFLighting(bool lightingOn, bool separateSpecular, Int32 colorMaterial) override;
    void RecordSetMaterial(const VectorPropertyRef& ambient, const VectorPropertyRef& diffuse,
                           const VectorPropertyRef& specular, const VectorPropertyRef& emissive,
                           const FloatPropertyRef& shininess, const PropertySheet& props) override;
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4], const float emissive[4],
                     float shininess) override;
    void RecordSetColor(const VectorPropertyRef& color, const PropertySheet& props) override;
    void SetColor(const float color[4]) override;
    void SetViewport(Int32 x, Int32 y, Int32 width, Int32 height) override;
    void GetViewport(Int32 out[4]) const override;
    void SetScissorRect(Int32 x, Int32 y, Int32 width, Int32 height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override;
    void GetScissorRect(Int32 out[4]) const override;
    TextureCombinersHandle CreateTextureCombiners(Int32 count, const TexEnvCombiner* stages, const PropertySheet* props,
                                                  bool usesVertexColorOrLighting, bool separateSpecular) override;
    void DeleteTextureCombiners(TextureCombinersHandle& combiners) override;
    void SetTextureCombiners(TextureCombinersHandle combiners, const PropertySheet* props) override;
    void SetTexture(Int32 shaderStage, Int32 unit, Int32 samplerUnit, TextureID texture, Int32 dimension,
                    float mipBias) override;
    void SetTextureParams(TextureID texture, Int32 dimension, Int32 filterMode, Int32 wrapMode, Int32 anisoLevel,
                          bool hasMipMaps, Int32 colorSpace) override;
    void SetTextureTransform(Int32 unit, Int32 dimension, Int32 texGenMode, bool identity, const float m[16]) override;
    void SetTextureName(TextureID texture, const char* name) override;
    void SetMaterialProperties(const MaterialPropertyBlock& block) override;
    GpuProgram* CreateGpuProgram(const std::string& source, CreateGpuProgramOutput& output) override;
    void SetShadersMainThread(Velquin::SubProgram* programs[6], const PropertySheet* props) override;
    bool IsShaderActive(Int32 stage) const override;
    void DestroySubProgram(Velquin::SubProgram* subProgram) override;
    void DestroyGpuProgram(GpuProgram* program) override;
    void SetConstantBufferInfo(Int32 nameId, Int32 size) override;
    void DisableLights(Int32 startLight) override;
    void SetLight(Int32 index, const GfxVertexLight& light) override;
    void SetAmbient(const float color[4]) override;
    void RecordEnableFog(Int32 fogMode, const FloatPropertyRef& start, const FloatPropertyRef& end,
                         const FloatPropertyRef& density, const VectorPropertyRef& color,
                         const PropertySheet& props) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;
    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO& GetDynamicVBO() override;
    void BeginSkinning(Int32 maxSkinCount) override;
    bool SkinMesh(const CpuSkinningJob& info, VBO* destination) override;
    void EndSkinning() override;
    void BeginStaticBatching(const VertexChannelBindings& bindings, Int32 primitiveType) override;
    void StaticBatchMesh(UInt32 firstVertex, UInt32 vertexCount, const IndexBufferData& indices, UInt32 firstIndexByte,
                         UInt32 indexCount) override;
    void EndStaticBatching(VBO& vbo, const float m[16], Int32 transformType, UInt32 sourceChannels) override;
    void BeginDynamicBatching(const VertexChannelBindings& bindings, UInt32 channelMask, UInt32 maxVertices,
                              UInt32 maxIndices, Int32 primitiveType) override;
    void DynamicBatchMesh(const float m[16], const VertexBufferData& vertices, UInt32 firstVertex, UInt32 vertexCount,
                          const IndexBufferData& indices, UInt32 firstIndexByte, UInt32 indexCount) override;
    void EndDynamicBatching(Int32 transformType) override;
    void DynamicBatchSprite(const float m[16], const SpriteRenderData* sprite, UInt32 vertexCount,
                            const UInt16* indices, UInt32 indexCount, ColorRGBA32 color) override;
    void AddBatchingStats(Int32 batchedTriangles, Int32 batchedVertices, Int32 batchedCalls) override;
    GPUSkinningInfo* CreateGPUSkinningInfo() override;
    void DeleteGPUSkinningInfo(GPUSkinningInfo* info) override;
    void SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) override;
    void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const BoneInfluence* skin,
                              bool dirty) override;
    void UpdateSkinBonePoses(GPUSkinningInfo* info, Int32 boneCount, const float* poses) override;
    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, Int32 width, Int32 height, Int32 samples,
                                                 Int32 depth, Int32 dimension, Int32 format,
                                                 UInt32 createFlags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, Int32 width, Int32 height, Int32 samples,
                                                 Int32 dimension, Int32 depthFormat, UInt32 createFlags) override;
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override;
    void SetRenderTargets(Int32 count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, Int32 mipLevel,
                          Int32 cubemapFace) override;
    void SetRenderTargetsWithFlags(Int32 count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                   Int32 mipLevel, Int32 cubemapFace, UInt32 flags) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void DiscardContents(RenderSurfaceHandle& surface) override;
    void ForgetActiveTargetContents() override;
    void ForgetSurfaceContents(RenderSurfaceHandle surface) override;
    void ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(Int32 index) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() override;
    RenderSurfaceHandle GetBackBufferColorSurface() override;
    RenderSurfaceHandle GetBackBufferDepthSurface() override;
    void SetBackBufferColorSurface(RenderSurfaceHandle surface) override;
    void SetBackBufferDepthSurface(RenderSurfaceHandle surface) override;
    bool IsRenderTargetConfigValid(Int32 width, Int32 height, Int32 colorFormat, Int32 depthFormat) override;
    void SetSurfaceFlags(RenderSurfaceHandle surface, UInt32 flags, UInt32 keepMask) override;
    TextureID CreateTextureID() override;
    void FreeTextureID(TextureID texture) override;
    intptr_t CreateExternalTextureFromNative(intptr_t nativeTexture, Int32 format, Int32 width, Int32 height) override;
    void UpdateExternalTextureFromNative(TextureID texture, intptr_t nativeTexture) override;
    void UploadTexture2D(TextureID texture, Int32 dimension, const UInt8* data, Int32 dataSize, Int32 width,
                         Int32 height, Int32 format, Int32 mipCount, UInt32 uploadFlags, Int32 skipMipLevels,
                         Int32 usageMode, Int32 colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const UInt8* data, Int32 dataSize, Int32 mipLevel, Int32 x, Int32 y,
                                Int32 width, Int32 height, Int32 format, Int32 colorSpace) override;
    void UploadTextureCube(TextureID texture, const UInt8* data, Int32 dataSize, Int32 faceDataSize, Int32 size,
                           Int32 format, Int32 mipCount, UInt32 uploadFlags, Int32 colorSpace) override;
    void UploadTexture3D(TextureID texture, const UInt8* data, Int32 dataSize, Int32 width, Int32 height, Int32 depth,
                         Int32 format, Int32 mipCount, UInt32 uploadFlags) override;
    void DeleteTexture(TextureID texture) override;
    Int32Pair ReservedTextureQuery(TextureID texture, Int32 a, Int32 b, Int32 c, Int32 d, Int32 e) override;
    void ReservedTextureWrite(TextureID texture, Int32 a, Int32 b, Int32 c, const void* data, Int32 dataSize,
                              Int32 e) override;
    bool PresentsImmediately() override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    void PresentFrameWithOptions(const PresentOptions* options) override;
    bool IsValidState() override;
    bool HandleInvalidState() override;
    void ReservedDirectCall() override;
    void FinishRendering() override;
    UInt32 InsertCPUFence() override;
    UInt32 GetNextCPUFence() override;
    void WaitOnCPUFence(UInt32 fence) override;
    void AcquireThreadOwnership() override;
    void ReleaseThreadOwnership() override;
    void ImmediateShape(Int32 shape, float x, float y, float z, float size) override;
    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(Int32 unit, float x, float y, float z) override;
    void ImmediateBegin(Int32 primitiveType) override;
    void ImmediateEnd() override;
    bool CaptureScreenshot(Int32 left, Int32 bottom, Int32 width, Int32 height, UInt8* rgba32) override;
    bool ReadbackImage(ImageReference& image, Int32 left, Int32 bottom, Int32 width, Int32 height, Int32 destX,
                       Int32 destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle source, RenderSurfaceHandle destination, Int32 x, Int32 y,
                               Int32 width, Int32 height) override;
    void BeforeDrawCall(bool immediateMode) override;
    void AfterDrawCall() override;
    bool IsPositionRequiredForTexGen(Int32 unit) const override;
    bool IsNormalRequiredForTexGen(Int32 unit) const override;
    bool IsPositionRequiredForTexGenAny() const override;
    bool IsNormalRequiredForTexGenAny() const override;
    void ReservedSyncCall(intptr_t argument) override;
    void ResetFrameStats() override;
    void BeginFrameStats() override;
    void EndFrameStats() override;
    void SaveStats() override;
    void RestoreStats() override;
    void SynchronizeStats() override;
    Int32 GetCurrentTargetWidth() const override;
    Int32 GetCurrentTargetHeight() const override;
    void ReservedNoOpA() override;
    void ReservedNoOpB() override;
    void ReloadDeviceResources() override;
    Int32 GetDefaultRTFormat() const override;
    Int32 GetDefaultHDRRTFormat() const override;
    void* GetNativeGfxDevice() override;
    intptr_t GetNativeTexturePointer(TextureID texture) override;
    UInt32 GetNativeTextureID(TextureID texture) override;
    void IssuePluginEvent(Int32 eventId) override;
    UInt32 CreateComputeBufferID() override;
    void FreeComputeBufferID(UInt32 buffer) override;
    void SetComputeBufferData(UInt32 buffer, const void* data, Int32 size) override;
    void GetComputeBufferData(UInt32 buffer, void* destination, Int32 size) override;
    void CopyComputeBufferCount(UInt32 source, UInt32 destination, Int32 destinationOffset) override;
    void SetRandomWriteTargetTexture(Int32 index, TextureID texture) override;
    void SetRandomWriteTargetBuffer(Int32 index, UInt32 buffer) override;
    void ClearRandomWriteTargets() override;
    ComputeProgramHandle CreateComputeProgram(const UInt8* code, Int32 codeSize) override;
    void DestroyComputeProgram(ComputeProgramHandle& program) override;
    void CreateComputeConstantBuffers(Int32 count, const UInt32* sizes, ConstantBufferHandle* outBuffers) override;
    void DestroyComputeConstantBuffers(Int32 count, ConstantBufferHandle* buffers) override;
    void CreateComputeBuffer(UInt32 buffer, Int32 count, Int32 stride, UInt32 flags) override;
    void DestroyComputeBuffer(UInt32 buffer) override;
    void UpdateComputeConstantBuffers(Int32 count, ConstantBufferHandle* buffers, UInt32 dirtyMask, Int32 dataSize,
                                      const UInt8* data, const UInt32* sizes, const UInt32* offsets,
                                      const Int32* bindPoints) override;
    void UpdateComputeResources(Int32 textureCount, const TextureID* textures, const Int32* textureBindPoints,
                                Int32 samplerCount, const UInt32* samplers, Int32 bufferCount, const UInt32* buffers,
                                const Int32* bufferBindPoints) override;
    void DispatchComputeProgram(ComputeProgramHandle& program, Int32 x, Int32 y, Int32 z) override;
    void DrawNullGeometry(Int32 primitiveType, Int32 vertexCount, Int32 instanceCount) override;
    void DrawNullGeometryIndirect(Int32 primitiveType, UInt32 argsBuffer, Int32 argsOffset) override;
    void SetStereoTarget(Int32 eye) override;
    intptr_t ReservedQuery() override;
    bool SetCameraTargetIndex(Int32 index) override;

    void OnDeviceCreated(bool fromRenderThread) override;
    bool IsCombineModeSupported(UInt32 combineMode) override;
    void SetTexturesThreadable(TextureCombinersHandle combiners, const TextureBinding* bindings,
                               const float* texelSizes) override;
    void SetShadersThreadable(const VertexChannelBindings* inputs, GpuProgram* programs[6],
                              const GpuProgramParameterSet* params[6], const UInt8* paramsBuffers[6]) override;
    void CreateShaderParameters(Velquin::SubProgram* program, Int32 fogMode) override;
    void RegisterNativeTexture(TextureID texture, intptr_t nativeTexture) override;

private:
    friend class RecordingVBO;
    friend class RecordingDynamicVBO;

    struct TextureRecord
    {
        Int32 kind;     // 2, 3 (3D) or 4 (cube)
        Int32 apiName;  // second word: the name GetNativeTextureID answers
        Int32 width, height, depth, format, mipCount, dataSize;
    };

    void UpdateViewProjection();
    void StoreTexture(TextureID texture, Int32 kind, Int32 width, Int32 height, Int32 depth, Int32 format,
                      Int32 mipCount, Int32 dataSize);
    RenderSurfaceHandle NewSurface(const RenderSurfaceBase& description);

    Settings m_Settings;
    std::vector<RecordedCall> m_Calls;
    std::map<std::string, int, std::less<>> m_CallCounts;
    bool m_KeepCalls = true;
    bool m_ValidState = true;
    bool m_CanRecover = true;
    int m_PresentedFrames = 0;

    float m_World[16];
    float m_View[16];
    float m_Projection[16];
    Int32 m_WorldScaleKind = 0;
    bool m_WorldMirrored = false;
    bool m_UserBackface = false;
    bool m_FrontFaceFlipped = false;
    bool m_Wireframe = false;
    bool m_SRGBWrite = false;
    Int32 m_Viewport[4] = {0, 0, 0, 0};
    Int32 m_Scissor[4] = {0, 0, 0, 0};
    bool m_ScissorEnabled = false;
    float m_Color[4] = {1, 1, 1, 1};
    int m_EnabledLights = 0;
    bool m_ShaderActive[6] = {false, false, false, false, false, false};
    TextureID m_BoundTextures[16];
    UInt32 m_NextFence = 1;

    std::vector<std::unique_ptr<GfxBlendState>> m_BlendStates;
    std::vector<std::unique_ptr<GfxDepthState>> m_DepthStates;
    std::vector<std::unique_ptr<GfxStencilState>> m_StencilStates;
    std::vector<std::unique_ptr<GfxRasterState>> m_RasterStates;
    const GfxBlendState* m_CurrentBlend = nullptr;
    const GfxDepthState* m_CurrentDepth = nullptr;
    const GfxStencilState* m_CurrentStencil = nullptr;
    const GfxRasterState* m_CurrentRaster = nullptr;

    std::map<Int64, std::unique_ptr<TextureRecord>> m_Textures;
    Int32 m_NextApiName = 1;
    std::vector<std::unique_ptr<RenderSurfaceBase>> m_Surfaces;
    RenderSurfaceHandle m_ActiveColor[4];
    RenderSurfaceHandle m_ActiveDepth;
    std::unique_ptr<RecordingDynamicVBO> m_DynamicVBO;

    Int32 m_ImmediateType = -1;
    std::vector<RecordedImmediateVertex> m_Immediate;
    std::vector<RecordedImmediateVertex> m_LastImmediate;
    Int32 m_LastImmediateType = -1;
    RecordedImmediateVertex m_ImmediateCurrent{};
};

// A recording device allocated under the GfxDevice label (the player's device when no rendering
// context can be made; freed by CleanupGfxDevice).
RecordingGfxDevice* CreateRecordingGfxDevice(const RecordingGfxDevice::Settings& settings);
