// The one drawing interface of the engine. The base class keeps the state every device shares (built-in
// shader values, fog, statistics, the buffer list) and implements batching, skinning jobs, immediate
// shapes, statistics, plugin events and texture ids; back ends implement the abstract operations.
// A device is used by one thread at a time (the main thread for a direct device).
#pragma once

#include <string>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/ShaderPropertyServices.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"

class GpuProgram;
class GpuProgramParameterSet;
struct CreateGpuProgramOutput;
struct CpuSkinningJob;
struct VertexBufferData;
struct IndexBufferData;
struct SpriteRenderData;
struct ColorRGBA32;
struct BoneInfluence;
struct TexEnvCombiner;

// The built-in shader values a device supplies, indexed by the built-in name tables (the built-in texture
// environments are the shaders subsystem's, Runtime/Shaders/PropertySheet.h).
struct BuiltinShaderParamValues
{
    float vectors[kShaderVecCount][4];
    float matrices[kShaderMatCount][16];
    float scale[4];  // "vorna_Scale"

    BuiltinShaderParamValues();
    const float* GetVector(int index) const { return vectors[index]; }
    float* GetWritableVector(int index) { return vectors[index]; }
    void SetVector(int index, float x, float y, float z, float w);
    const float* GetMatrix(int index) const { return matrices[index]; }
    float* GetWritableMatrix(int index) { return matrices[index]; }
    void SetMatrix(int index, const float m[16]);
};

enum ImmediateShapeType : Int32 { kShapeCube = 0, kShapeDodecahedron = 1 };

enum ReloadResourceKinds : UInt32
{
    kReloadRenderTextures = 1,
    kReloadShaders = 2,
    kReloadTextures = 4,
};

enum ThreadingMode : Int32 { kGfxThreadingNone = 0, kGfxThreadingClient = 1, kGfxThreadingClientNoWorker = 2 };

class GfxDevice
{
public:
    GfxDevice();
    virtual ~GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    virtual void InvalidateState() = 0;
    virtual void BeforePluginRender();
    virtual void AfterPluginRender();
    virtual void SetDeviceHint(Int32 value);
    virtual void Clear(UInt32 clearFlags, const float color[4], float depth, Int32 stencil) = 0;
    virtual void SetProjectionFlipped(bool flipped);
    virtual const DeviceBlendState* CreateBlendState(const GfxBlendState& state) = 0;
    virtual const DeviceDepthState* CreateDepthState(const GfxDepthState& state) = 0;
    virtual const DeviceStencilState* CreateStencilState(const GfxStencilState& state) = 0;
    virtual const DeviceRasterState* CreateRasterState(const GfxRasterState& state) = 0;
    virtual void RecordSetBlendState(const DeviceBlendState* state, const FloatPropertyRef& alphaRef,
                                     const PropertySheet& props);
    virtual void SetBlendState(const DeviceBlendState* state, float alphaRef) = 0;
    virtual void SetRasterState(const DeviceRasterState* state) = 0;
    virtual void SetDepthState(const DeviceDepthState* state) = 0;
    virtual void SetStencilState(const DeviceStencilState* state, Int32 stencilRef) = 0;
    virtual void SetSRGBWrite(bool enable) = 0;
    virtual bool GetSRGBWrite() = 0;
    virtual void SetUserBackfaceMode(bool invert) = 0;
    virtual void SetWireframe(bool wire) = 0;
    virtual bool GetWireframe() const = 0;
    virtual void SetWorldMatrixAndType(const float m[16], Int32 transformType);
    virtual void SetWorldMatrix(const float m[16]) = 0;
    virtual void SetViewMatrix(const float m[16]) = 0;
    virtual void SetProjectionMatrix(const float m[16]) = 0;
    virtual void GetWorldViewMatrix(float out[16]) const = 0;
    virtual const float* GetWorldMatrix() const = 0;
    virtual const float* GetViewMatrix() const = 0;
    virtual const float* GetProjectionMatrix() const = 0;
    virtual const float* GetDeviceProjectionMatrix() const = 0;
    virtual void SetBuiltinScale(float s);
    virtual void SetWorldMatrixType(Int32 scaleKind, bool mirrored) = 0;
    virtual void SetFFLighting(bool lightingOn, bool separateSpecular, Int32 colorMaterial) = 0;
    virtual void RecordSetMaterial(const VectorPropertyRef& ambient, const VectorPropertyRef& diffuse,
                                   const VectorPropertyRef& specular, const VectorPropertyRef& emissive,
                                   const FloatPropertyRef& shininess, const PropertySheet& props);
    virtual void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                             const float emissive[4], float shininess) = 0;
    virtual void RecordSetColor(const VectorPropertyRef& color, const PropertySheet& props);
    virtual void SetColor(const float color[4]) = 0;
    virtual void SetViewport(Int32 x, Int32 y, Int32 width, Int32 height) = 0;
    virtual void GetViewport(Int32 out[4]) const = 0;
    virtual void SetScissorRect(Int32 x, Int32 y, Int32 width, Int32 height) = 0;
    virtual void DisableScissor() = 0;
    virtual bool IsScissorEnabled() const = 0;
    virtual void GetScissorRect(Int32 out[4]) const = 0;
    virtual TextureCombinersHandle CreateTextureCombiners(Int32 count, const TexEnvCombiner* stages,
                                                          const PropertySheet* props, bool usesVertexColorOrLighting,
                                                          bool separateSpecular) = 0;
    virtual void DeleteTextureCombiners(TextureCombinersHandle& combiners) = 0;
    virtual void SetTextureCombiners(TextureCombinersHandle combiners, const PropertySheet* props) = 0;
    virtual void SetTexture(Int32 shaderStage, Int32 unit, Int32 samplerUnit, TextureID texture, Int32 dimension,
                            float mipBias) = 0;
    virtual void SetTextureParams(TextureID texture, Int32 dimension, Int32 filterMode, Int32 wrapMode,
                                  Int32 anisoLevel, bool hasMipMaps, Int32 colorSpace) = 0;
    virtual void SetTextureTransform(Int32 unit, Int32 dimension, Int32 texGenMode, bool identity,
                                     const float m[16]) = 0;
    virtual void SetTextureName(TextureID texture, const char* name) = 0;
    virtual void SetMaterialProperties(const MaterialPropertyBlock& block);
    virtual GpuProgram* CreateGpuProgram(const std::string& source, CreateGpuProgramOutput& output);
    virtual void SetShadersMainThread(Velquin::SubProgram* programs[6], const PropertySheet* props) = 0;
    virtual bool IsShaderActive(Int32 stage) const = 0;
    virtual void DestroySubProgram(Velquin::SubProgram* subProgram) = 0;
    virtual void DestroyGpuProgram(GpuProgram* program);
    virtual void SetConstantBufferInfo(Int32 nameId, Int32 size);
    virtual void DisableLights(Int32 startLight) = 0;
    virtual void SetLight(Int32 index, const GfxVertexLight& light) = 0;
    virtual void SetAmbient(const float color[4]) = 0;
    virtual void RecordEnableFog(Int32 fogMode, const FloatPropertyRef& start, const FloatPropertyRef& end,
                                 const FloatPropertyRef& density, const VectorPropertyRef& color,
                                 const PropertySheet& props);
    virtual void EnableFog(const GfxFogParams& fog) = 0;
    virtual void DisableFog() = 0;
    virtual VBO* CreateVBO() = 0;
    virtual void DeleteVBO(VBO* vbo) = 0;
    virtual DynamicVBO& GetDynamicVBO() = 0;
    virtual void BeginSkinning(Int32 maxSkinCount);
    virtual bool SkinMesh(const CpuSkinningJob& info, VBO* destination);
    virtual void EndSkinning();
    virtual void BeginStaticBatching(const VertexChannelBindings& bindings, Int32 primitiveType);
    virtual void StaticBatchMesh(UInt32 firstVertex, UInt32 vertexCount, const IndexBufferData& indices,
                                 UInt32 firstIndexByte, UInt32 indexCount);
    virtual void EndStaticBatching(VBO& vbo, const float m[16], Int32 transformType, UInt32 sourceChannels);
    virtual void BeginDynamicBatching(const VertexChannelBindings& bindings, UInt32 channelMask, UInt32 maxVertices,
                                      UInt32 maxIndices, Int32 primitiveType);
    virtual void DynamicBatchMesh(const float m[16], const VertexBufferData& vertices, UInt32 firstVertex,
                                  UInt32 vertexCount, const IndexBufferData& indices, UInt32 firstIndexByte,
                                  UInt32 indexCount);
    virtual void EndDynamicBatching(Int32 transformType);
    virtual void DynamicBatchSprite(const float m[16], const SpriteRenderData* sprite, UInt32 vertexCount,
                                    const UInt16* indices, UInt32 indexCount, ColorRGBA32 color);
    virtual void AddBatchingStats(Int32 batchedTriangles, Int32 batchedVertices, Int32 batchedCalls);
    virtual GPUSkinningInfo* CreateGPUSkinningInfo() = 0;
    virtual void DeleteGPUSkinningInfo(GPUSkinningInfo* info) = 0;
    virtual void SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) = 0;
    virtual void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const BoneInfluence* skin,
                                      bool dirty) = 0;
    virtual void UpdateSkinBonePoses(GPUSkinningInfo* info, Int32 boneCount, const float* poses) = 0;
    virtual RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, Int32 width, Int32 height, Int32 samples,
                                                         Int32 depth, Int32 dimension, Int32 format,
                                                         UInt32 createFlags) = 0;
    virtual RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, Int32 width, Int32 height, Int32 samples,
                                                         Int32 dimension, Int32 depthFormat, UInt32 createFlags) = 0;
    virtual void DestroyRenderSurface(RenderSurfaceHandle& surface) = 0;
    virtual void SetRenderTargets(Int32 count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, Int32 mipLevel,
                                  Int32 cubemapFace) = 0;
    virtual void SetRenderTargetsWithFlags(Int32 count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                           Int32 mipLevel, Int32 cubemapFace, UInt32 flags);
    virtual void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) = 0;
    virtual void DiscardContents(RenderSurfaceHandle& surface) = 0;
    virtual void ForgetActiveTargetContents();
    virtual void ForgetSurfaceContents(RenderSurfaceHandle surface);
    virtual void ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth);
    virtual RenderSurfaceHandle GetActiveRenderColorSurface(Int32 index) = 0;
    virtual RenderSurfaceHandle GetActiveRenderDepthSurface() = 0;
    virtual RenderSurfaceHandle GetBackBufferColorSurface();
    virtual RenderSurfaceHandle GetBackBufferDepthSurface();
    virtual void SetBackBufferColorSurface(RenderSurfaceHandle surface);
    virtual void SetBackBufferDepthSurface(RenderSurfaceHandle surface);
    virtual bool IsRenderTargetConfigValid(Int32 width, Int32 height, Int32 colorFormat, Int32 depthFormat);
    virtual void SetSurfaceFlags(RenderSurfaceHandle surface, UInt32 flags, UInt32 keepMask) = 0;
    virtual TextureID CreateTextureID();
    virtual void FreeTextureID(TextureID texture);
    virtual intptr_t CreateExternalTextureFromNative(intptr_t nativeTexture, Int32 format, Int32 width, Int32 height);
    virtual void UpdateExternalTextureFromNative(TextureID texture, intptr_t nativeTexture);
    virtual void UploadTexture2D(TextureID texture, Int32 dimension, const UInt8* data, Int32 dataSize, Int32 width,
                                 Int32 height, Int32 format, Int32 mipCount, UInt32 uploadFlags, Int32 skipMipLevels,
                                 Int32 usageMode, Int32 colorSpace) = 0;
    virtual void UploadTextureSubData2D(TextureID texture, const UInt8* data, Int32 dataSize, Int32 mipLevel, Int32 x,
                                        Int32 y, Int32 width, Int32 height, Int32 format, Int32 colorSpace) = 0;
    virtual void UploadTextureCube(TextureID texture, const UInt8* data, Int32 dataSize, Int32 faceDataSize,
                                   Int32 size, Int32 format, Int32 mipCount, UInt32 uploadFlags,
                                   Int32 colorSpace) = 0;
    virtual void UploadTexture3D(TextureID texture, const UInt8* data, Int32 dataSize, Int32 width, Int32 height,
                                 Int32 depth, Int32 format, Int32 mipCount, UInt32 uploadFlags) = 0;
    virtual void DeleteTexture(TextureID texture) = 0;
    struct Int32Pair
    {
        Int32 first, second;
    };
    virtual Int32Pair ReservedTextureQuery(TextureID texture, Int32 a, Int32 b, Int32 c, Int32 d, Int32 e);
    virtual void ReservedTextureWrite(TextureID texture, Int32 a, Int32 b, Int32 c, const void* data, Int32 dataSize,
                                      Int32 e);
    virtual bool PresentsImmediately() = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void PresentFrame() = 0;
    virtual void PresentFrameWithOptions(const PresentOptions* options);
    virtual bool IsValidState() = 0;
    virtual bool HandleInvalidState();
    virtual void ReservedDirectCall();
    virtual void FinishRendering() = 0;
    virtual UInt32 InsertCPUFence();
    virtual UInt32 GetNextCPUFence();
    virtual void WaitOnCPUFence(UInt32 fence);
    virtual void AcquireThreadOwnership();
    virtual void ReleaseThreadOwnership();
    virtual void ImmediateShape(Int32 shape, float x, float y, float z, float size);
    virtual void ImmediateVertex(float x, float y, float z) = 0;
    virtual void ImmediateNormal(float x, float y, float z) = 0;
    virtual void ImmediateColor(float r, float g, float b, float a) = 0;
    virtual void ImmediateTexCoordAll(float x, float y, float z) = 0;
    virtual void ImmediateTexCoord(Int32 unit, float x, float y, float z) = 0;
    virtual void ImmediateBegin(Int32 primitiveType) = 0;
    virtual void ImmediateEnd() = 0;
    virtual bool CaptureScreenshot(Int32 left, Int32 bottom, Int32 width, Int32 height, UInt8* rgba32) = 0;
    virtual bool ReadbackImage(ImageReference& image, Int32 left, Int32 bottom, Int32 width, Int32 height,
                               Int32 destX, Int32 destY) = 0;
    virtual void GrabIntoRenderTexture(RenderSurfaceHandle source, RenderSurfaceHandle destination, Int32 x, Int32 y,
                                       Int32 width, Int32 height) = 0;
    virtual void BeforeDrawCall(bool immediateMode) = 0;
    virtual void AfterDrawCall();
    virtual bool IsPositionRequiredForTexGen(Int32 unit) const = 0;
    virtual bool IsNormalRequiredForTexGen(Int32 unit) const = 0;
    virtual bool IsPositionRequiredForTexGenAny() const = 0;
    virtual bool IsNormalRequiredForTexGenAny() const = 0;
    virtual void ReservedSyncCall(intptr_t argument);
    virtual void ResetFrameStats();
    virtual void BeginFrameStats();
    virtual void EndFrameStats();
    virtual void SaveStats();
    virtual void RestoreStats();
    virtual void SynchronizeStats();
    virtual Int32 GetCurrentTargetWidth() const;
    virtual Int32 GetCurrentTargetHeight() const;
    virtual void ReservedNoOpA();
    virtual void ReservedNoOpB();
    virtual void ReloadDeviceResources() = 0;
    virtual Int32 GetDefaultRTFormat() const;
    virtual Int32 GetDefaultHDRRTFormat() const;
    virtual void* GetNativeGfxDevice();
    virtual intptr_t GetNativeTexturePointer(TextureID texture);
    virtual UInt32 GetNativeTextureID(TextureID texture);
    virtual void IssuePluginEvent(Int32 eventId);
    virtual UInt32 CreateComputeBufferID();
    virtual void FreeComputeBufferID(UInt32 buffer);
    virtual void SetComputeBufferData(UInt32 buffer, const void* data, Int32 size);
    virtual void GetComputeBufferData(UInt32 buffer, void* destination, Int32 size);
    virtual void CopyComputeBufferCount(UInt32 source, UInt32 destination, Int32 destinationOffset);
    virtual void SetRandomWriteTargetTexture(Int32 index, TextureID texture);
    virtual void SetRandomWriteTargetBuffer(Int32 index, UInt32 buffer);
    virtual void ClearRandomWriteTargets();
    virtual ComputeProgramHandle CreateComputeProgram(const UInt8* code, Int32 codeSize);
    virtual void DestroyComputeProgram(ComputeProgramHandle& program);
    virtual void CreateComputeConstantBuffers(Int32 count, const UInt32* sizes, ConstantBufferHandle* outBuffers);
    virtual void DestroyComputeConstantBuffers(Int32 count, ConstantBufferHandle* buffers);
    virtual void CreateComputeBuffer(UInt32 buffer, Int32 count, Int32 stride, UInt32 flags);
    virtual void DestroyComputeBuffer(UInt32 buffer);
    virtual void UpdateComputeConstantBuffers(Int32 count, ConstantBufferHandle* buffers, UInt32 dirtyMask,
                                              Int32 dataSize, const UInt8* data, const UInt32* sizes,
                                              const UInt32* offsets, const Int32* bindPoints);
    virtual void UpdateComputeResources(Int32 textureCount, const TextureID* textures, const Int32* textureBindPoints,
                                        Int32 samplerCount, const UInt32* samplers, Int32 bufferCount,
                                        const UInt32* buffers, const Int32* bufferBindPoints);
    virtual void DispatchComputeProgram(ComputeProgramHandle& program, Int32 x, Int32 y, Int32 z);
    virtual void DrawNullGeometry(Int32 primitiveType, Int32 vertexCount, Int32 instanceCount);
    virtual void DrawNullGeometryIndirect(Int32 primitiveType, UInt32 argsBuffer, Int32 argsOffset);
    virtual void SetStereoTarget(Int32 eye);
    virtual intptr_t ReservedQuery();
    virtual bool SetCameraTargetIndex(Int32 index);

    // Non-virtual accessors of the shared state.
    bool IsProjectionFlipped() const { return m_ProjectionFlipped; }
    Int32 GetRenderer() const { return m_Renderer; }
    bool UsesGLClipSpace() const { return m_UsesGLClipSpace; }
    bool UsesHalfTexelOffset() const { return m_UsesHalfTexelOffset; }
    Int32 GetDeviceHint() const { return m_DeviceHint; }
    Int32 GetDepthBufferKind() const { return m_DepthBufferKind; }
    bool IsInsideFrame() const { return m_InsideFrame; }
    void SetInsideFrame(bool inside) { m_InsideFrame = inside; }
    bool IsRecording() const { return m_IsRecording; }
    bool IsThreadable() const { return m_IsThreadable; }
    BuiltinShaderParamValues& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    const BuiltinShaderParamValues& GetBuiltinParamValues() const { return m_BuiltinParamValues; }
    const GfxFogParams& GetFogParams() const { return m_FogParams; }
    GfxDeviceStats& GetFrameStats() { return m_Stats; }
    const GfxDeviceStats& GetFrameStats() const { return m_Stats; }
    const GfxDeviceStats& GetSavedStats() const { return m_SavedStats; }
    const BuiltinParamIndices& GetDefaultBuiltinParamIndices() const { return m_DefaultBuiltinParamIndices; }
    const BuiltinParamIndices* GetBuiltinParamIndices(int stage) const { return m_BuiltinParamIndices[stage]; }
    const std::vector<MaterialPropertyBlock::Property>& GetMaterialProperties() const { return m_MaterialProperties; }
    const std::vector<float>& GetMaterialPropertyValues() const { return m_MaterialPropertyValues; }
    void* GetActiveRenderTexture() const { return m_ActiveRenderTexture; }
    void SetActiveRenderTexture(void* renderTexture) { m_ActiveRenderTexture = renderTexture; }

    // Buffer list walks for a lost context.
    void ForgetAllBuffers();
    void RecreateAllBuffers();
    // Number of buffers in the list (tests, diagnostics).
    int CountBuffersInList() const;
    // Bit 4 textures, bit 2 material shaders, bit 1 render textures, in that order.
    void ReloadResourcesOfKinds(UInt32 kinds);

protected:
    // Links a buffer at the front of the list (unlinking it first when linked); every CreateVBO calls it.
    void LinkVBO(VBO* vbo);
    // Unlinks before deletion; every DeleteVBO calls it.
    void UnlinkVBO(VBO* vbo);
    // The fields every device sets in its constructor.
    void SetRendererInfo(Int32 renderer, bool usesGLClipSpace) { m_Renderer = renderer, m_UsesGLClipSpace = usesGLClipSpace; }
    void SetDepthBufferKind(Int32 kind) { m_DepthBufferKind = kind; }

    BuiltinShaderParamValues m_BuiltinParamValues;
    GfxFogParams m_FogParams;
    GfxDeviceStats m_Stats;
    GfxDeviceStats m_SavedStats;
    bool m_InsideFrame = false;
    bool m_IsRecording = false;
    bool m_IsThreadable = false;
    // The bound render texture of the render-texture code; null for the back buffer.
    void* m_ActiveRenderTexture = nullptr;
    Int32 m_ActiveRenderTextureSelection[4] = {0, 0, 0, 0};
    // Per shader stage, the built-in parameter indices of the bound program (default record when none).
    const BuiltinParamIndices* m_BuiltinParamIndices[6];
    BuiltinParamIndices m_DefaultBuiltinParamIndices;
    std::vector<MaterialPropertyBlock::Property> m_MaterialProperties;
    std::vector<float> m_MaterialPropertyValues;
    bool m_ProjectionFlipped = false;
    Int32 m_Renderer = kGfxRendererClientWithoutWorker;
    bool m_UsesGLClipSpace = false;
    bool m_UsesHalfTexelOffset = false;
    Int32 m_DeviceHint = 0;
    Int32 m_DepthBufferKind = 0;
    RenderSurfaceHandle m_BackBufferColor;
    RenderSurfaceHandle m_BackBufferDepth;
    // Head of the circular list of every VBO created through CreateVBO; owned.
    VBOListLink* m_BufferListHead;
};

// Device projection: unchanged with GL clip space; otherwise y row negated when flipped, then every
// column's z becomes 0.5 z + 0.5 w.
void CalculateDeviceProjectionMatrix(float m[16], bool usesGLClipSpace, bool flipped);
// Fills the built-in light vectors of light index 0-7 from a fixed-function light (view matrix of the device).
void SetupVertexLight(GfxDevice& device, Int32 index, const GfxVertexLight& light);
// Binds one resolved texture binding on the real device (fragment stage; transform for units 0-7).
void ApplyTextureBinding(Int32 unit, Int32 samplerUnit, const TextureBinding& binding);

// Registry (process-wide).
GfxDevice& GetGfxDevice();
// Same global, for the back ends, the camera and shader programs.
GfxDevice& GetUncheckedGfxDevice();
bool IsGfxDevice();
void SetGfxDevice(GfxDevice* device);
GfxDevice& GetRealGfxDevice();
bool IsRealGfxDeviceThreadOwner();
void SetRealGfxDevice(GfxDevice* device);
void SetRenderThreadToCurrent();
void DestroyRealGfxDevice();
void SetGfxThreadingMode(Int32 mode);
Int32 GetGfxThreadingMode();
// Back ends register their creators, which allocate the device with VORNA_NEW under the GfxDevice
// label; renderers without one (and unknown ones) give null.
typedef GfxDevice* (*GfxDeviceCreator)();
void RegisterGfxDeviceCreator(Int32 renderer, GfxDeviceCreator creator);
GfxDevice* CreateRealGfxDevice(Int32 renderer);
// Start-up: creates the device for the renderer the shell chose; true when a device exists.
bool InitializeGfxDevice();
// Tears the main device down (destructor, then freed under the GfxDevice label) and the real device.
void CleanupGfxDevice();

// Texture map: TextureID to the back end's texture record (its second Int32 is the API name).
void TextureIdMapInsert(TextureID texture, intptr_t record);
void TextureIdMapRemove(TextureID texture);
intptr_t TextureIdMapQuery(TextureID texture);
