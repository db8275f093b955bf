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
#include "Runtime/GfxDevice/ShaderPropertyServices.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"

class GpuProgram;
class GpuProgramParameterSet;
struct CreateGpuProgramOutput;
struct CpuSkinningJob;
struct VertexBufferData;
struct IndexBufferData;
struct SpriteRenderData;
// DynamicBatchSprite takes this by value. A declaration may do so with an incomplete type, but
// code that defines or calls the method needs the full definition.
struct ColorRGBA32;
struct BoneInfluence;
struct TexEnvCombiner;

// The built-in shader values a device supplies, indexed by the built-in name tables (the built-in texture
// environments are the shaders subsystem's, Runtime/Shaders/PropertySheet.h).
struct BuiltinShaderParamValues
{
    // One row of four floats for each built-in vector. The accessors below do not check their
    // index, so callers must stay below kShaderVecCount here and kShaderMatCount for the matrices.
    float vectors[kShaderVecCount][4];
    // Each matrix is stored column after column: row r of column c is element c * 4 + r, so
    // element 13 is the y row of the last column.
    float matrices[kShaderMatCount][16];
    float scale[4]; // "vorna_Scale"

    // Zeroes everything except the x of the eight light positions, so a shader value read before
    // anyone sets it is 0 and not garbage.
    BuiltinShaderParamValues();
    const float* GetVector(int index) const { return vectors[index]; }
    // Points into the live values, not at a copy: a write takes effect at once and nothing is told
    // about it. GetWritableMatrix works the same way.
    float* GetWritableVector(int index) { return vectors[index]; }
    void SetVector(int index, float x, float y, float z, float w);
    const float* GetMatrix(int index) const { return matrices[index]; }
    float* GetWritableMatrix(int index) { return matrices[index]; }
    void SetMatrix(int index, const float m[16]);
};

enum ImmediateShapeType : int32_t
{
    kShapeCube = 0,
    kShapeDodecahedron = 1
};

// The values are separate bits, so kinds can be combined with | into the mask that
// ReloadResourcesOfKinds takes.
enum ReloadResourceKinds : uint32_t
{
    kReloadRenderTextures = 1,
    kReloadShaders = 2,
    kReloadTextures = 4,
};

// SetGfxThreadingMode takes a plain int32_t and stores it unchecked, so nothing limits the stored
// mode to these values.
enum ThreadingMode : int32_t
{
    kGfxThreadingNone = 0,
    kGfxThreadingClient = 1,
    kGfxThreadingClientNoWorker = 2
};

// The pure virtual operations must be supplied before a back end can be instantiated. The others
// have defaults that do nothing, return a neutral value, forward to another operation or work on
// the shared state, so a back end lacking an optional feature still builds and such calls pass
// quietly. The Record operations are the exception and log an error.
class GfxDevice
{
public:
    GfxDevice();
    // Has to stay virtual: the registry destroys devices through a GfxDevice pointer and then
    // frees that same address. The GfxDevice part must therefore lie at the start of the allocated
    // object.
    virtual ~GfxDevice();
    // A copy would be broken: the stage pointers aim at a record inside this object, and the list
    // head is owned and freed by the destructor.
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    // The default plugin hooks call this before and after plugin rendering, so it must be fit to
    // call at either point.
    virtual void InvalidateState() = 0;
    virtual void BeforePluginRender();
    virtual void AfterPluginRender();
    virtual void SetDeviceHint(int32_t value);
    virtual void Clear(uint32_t clearFlags, const float color[4], float depth, int32_t stencil) = 0;
    // Changes the stored projection parameters and projection matrix in place, and only when the
    // value differs from the current one.
    virtual void SetProjectionFlipped(bool flipped);
    virtual const DeviceBlendState* CreateBlendState(const GfxBlendState& state) = 0;
    virtual const DeviceDepthState* CreateDepthState(const GfxDepthState& state) = 0;
    virtual const DeviceStencilState* CreateStencilState(const GfxStencilState& state) = 0;
    virtual const DeviceRasterState* CreateRasterState(const GfxRasterState& state) = 0;
    // Unlike SetBlendState, this takes the alpha reference as a property reference together with
    // the sheet to look it up in. The base version only logs an error.
    virtual void RecordSetBlendState(const DeviceBlendState* state, const FloatPropertyRef& alphaRef,
                                     const PropertySheet& props);
    virtual void SetBlendState(const DeviceBlendState* state, float alphaRef) = 0;
    virtual void SetRasterState(const DeviceRasterState* state) = 0;
    virtual void SetDepthState(const DeviceDepthState* state) = 0;
    // The description of the depth state set last, and whether the raster state set last offsets depth (a
    // depth bias); false where the device does not keep them (or none is set), so that callers reasoning about
    // what the depth test can do keep it as it is.
    virtual bool DescribeDepthTest(GfxDepthState& out, bool& depthBiased) const
    {
        (void)out;
        // Set even though the call fails, so a caller that ignores the result still assumes a
        // bias. The description in out is left untouched, so it must not be read after false.
        depthBiased = true;
        return false;
    }
    virtual void SetStencilState(const DeviceStencilState* state, int32_t stencilRef) = 0;
    virtual void SetSRGBWrite(bool enable) = 0;
    virtual bool GetSRGBWrite() = 0;
    virtual void SetUserBackfaceMode(bool invert) = 0;
    virtual void SetWireframe(bool wire) = 0;
    virtual bool GetWireframe() const = 0;
    // Carries matrix and transform type in one call. The default splits it into SetWorldMatrix and
    // then SetWorldMatrixType, so a back end that implements those two gets this one for free.
    virtual void SetWorldMatrixAndType(const float m[16], int32_t transformType);
    virtual void SetWorldMatrix(const float m[16]) = 0;
    virtual void SetViewMatrix(const float m[16]) = 0;
    virtual void SetProjectionMatrix(const float m[16]) = 0;
    virtual void GetWorldViewMatrix(float out[16]) const = 0;
    virtual const float* GetWorldMatrix() const = 0;
    virtual const float* GetViewMatrix() const = 0;
    virtual const float* GetProjectionMatrix() const = 0;
    virtual const float* GetDeviceProjectionMatrix() const = 0;
    // Writes only the shared built-in values; the default makes no call to the graphics API.
    virtual void SetBuiltinScale(float s);
    // Through SetWorldMatrixAndType, scaleKind arrives as 0 to 3.
    virtual void SetWorldMatrixType(int32_t scaleKind, bool mirrored) = 0;
    virtual void SetFFLighting(bool lightingOn, bool separateSpecular, int32_t colorMaterial) = 0;
    virtual void RecordSetMaterial(const VectorPropertyRef& ambient, const VectorPropertyRef& diffuse,
                                   const VectorPropertyRef& specular, const VectorPropertyRef& emissive,
                                   const FloatPropertyRef& shininess, const PropertySheet& props);
    virtual void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                             const float emissive[4], float shininess) = 0;
    virtual void RecordSetColor(const VectorPropertyRef& color, const PropertySheet& props);
    virtual void SetColor(const float color[4]) = 0;
    virtual void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void GetViewport(int32_t out[4]) const = 0;
    virtual void SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void DisableScissor() = 0;
    virtual bool IsScissorEnabled() const = 0;
    virtual void GetScissorRect(int32_t out[4]) const = 0;
    virtual TextureCombinersHandle CreateTextureCombiners(int32_t count, const TexEnvCombiner* stages,
                                                          const PropertySheet* props, bool usesVertexColorOrLighting,
                                                          bool separateSpecular) = 0;
    // Taken by reference, which lets the back end reset the caller's handle. DestroyRenderSurface
    // and DestroyComputeProgram take theirs the same way.
    virtual void DeleteTextureCombiners(TextureCombinersHandle& combiners) = 0;
    virtual void SetTextureCombiners(TextureCombinersHandle combiners, const PropertySheet* props) = 0;
    // ApplyTextureBinding passes 2 as shaderStage, the fragment stage. The texture unit and the
    // sampler unit are separate numbers and may differ.
    virtual void SetTexture(int32_t shaderStage, int32_t unit, int32_t samplerUnit, TextureID texture,
                            int32_t dimension, float mipBias) = 0;
    virtual void SetTextureParams(TextureID texture, int32_t dimension, int32_t filterMode, int32_t wrapMode,
                                  int32_t anisoLevel, bool hasMipMaps, int32_t colorSpace) = 0;
    virtual void SetTextureTransform(int32_t unit, int32_t dimension, int32_t texGenMode, bool identity,
                                     const float m[16]) = 0;
    virtual void SetTextureName(TextureID texture, const char* name) = 0;
    // Keeps a copy of the block's properties and values in the device. The default does not send
    // them to a program; they are read back through GetMaterialProperties and
    // GetMaterialPropertyValues.
    virtual void SetMaterialProperties(const MaterialPropertyBlock& block);
    // The default compiles for the real device's renderer, not this object's, so a main device
    // standing in front of a real one still gets programs that the real one can use.
    virtual GpuProgram* CreateGpuProgram(const std::string& source, CreateGpuProgramOutput& output);
    // An array parameter is only a pointer, so the 6 is not enforced: callers must pass six
    // entries, one for each shader stage.
    virtual void SetShadersMainThread(Velquin::SubProgram* programs[6], const PropertySheet* props) = 0;
    virtual bool IsShaderActive(int32_t stage) const = 0;
    virtual void DestroySubProgram(Velquin::SubProgram* subProgram) = 0;
    // The default uses plain delete, so null is accepted; a back end that allocates programs
    // another way has to override this.
    virtual void DestroyGpuProgram(GpuProgram* program);
    virtual void SetConstantBufferInfo(int32_t nameId, int32_t size);
    virtual void DisableLights(int32_t startLight) = 0;
    virtual void SetLight(int32_t index, const GfxVertexLight& light) = 0;
    virtual void SetAmbient(const float color[4]) = 0;
    virtual void RecordEnableFog(int32_t fogMode, const FloatPropertyRef& start, const FloatPropertyRef& end,
                                 const FloatPropertyRef& density, const VectorPropertyRef& color,
                                 const PropertySheet& props);
    virtual void EnableFog(const GfxFogParams& fog) = 0;
    virtual void DisableFog() = 0;
    virtual VBO* CreateVBO() = 0;
    // The buffer's link lives inside the buffer itself, so it has to leave the list before its
    // memory goes, or the next walk would step through freed memory.
    virtual void DeleteVBO(VBO* vbo) = 0;
    // Returns a reference, so a device must have one whenever it is asked. RecreateAllBuffers asks
    // the registered device for it after walking the list.
    virtual DynamicVBO& GetDynamicVBO() = 0;
    virtual void BeginSkinning(int32_t maxSkinCount);
    virtual bool SkinMesh(const CpuSkinningJob& info, VBO* destination);
    virtual void EndSkinning();
    virtual void BeginStaticBatching(const VertexChannelBindings& bindings, int32_t primitiveType);
    virtual void StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const IndexBufferData& indices,
                                 uint32_t firstIndexByte, uint32_t indexCount);
    virtual void EndStaticBatching(VBO& vbo, const float m[16], int32_t transformType, uint32_t sourceChannels);
    virtual void BeginDynamicBatching(const VertexChannelBindings& bindings, uint32_t channelMask, uint32_t maxVertices,
                                      uint32_t maxIndices, int32_t primitiveType);
    virtual void DynamicBatchMesh(const float m[16], const VertexBufferData& vertices, uint32_t firstVertex,
                                  uint32_t vertexCount, const IndexBufferData& indices, uint32_t firstIndexByte,
                                  uint32_t indexCount);
    virtual void EndDynamicBatching(int32_t transformType);
    virtual void DynamicBatchSprite(const float m[16], const SpriteRenderData* sprite, uint32_t vertexCount,
                                    const uint16_t* indices, uint32_t indexCount, ColorRGBA32 color);
    virtual void AddBatchingStats(int32_t batchedTriangles, int32_t batchedVertices, int32_t batchedCalls);
    virtual GPUSkinningInfo* CreateGPUSkinningInfo() = 0;
    virtual void DeleteGPUSkinningInfo(GPUSkinningInfo* info) = 0;
    virtual void SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) = 0;
    virtual void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const BoneInfluence* skin,
                                      bool dirty) = 0;
    virtual void UpdateSkinBonePoses(GPUSkinningInfo* info, int32_t boneCount, const float* poses) = 0;
    virtual RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int32_t width, int32_t height,
                                                         int32_t samples, int32_t depth, int32_t dimension,
                                                         int32_t format, uint32_t createFlags) = 0;
    virtual RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int32_t width, int32_t height,
                                                         int32_t samples, int32_t dimension, int32_t depthFormat,
                                                         uint32_t createFlags) = 0;
    virtual void DestroyRenderSurface(RenderSurfaceHandle& surface) = 0;
    virtual void SetRenderTargets(int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                  int32_t mipLevel, int32_t cubemapFace) = 0;
    virtual void SetRenderTargetsWithFlags(int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                           int32_t mipLevel, int32_t cubemapFace, uint32_t flags);
    virtual void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) = 0;
    virtual void DiscardContents(RenderSurfaceHandle& surface) = 0;
    // This and the next three operations do nothing by default, so a back end without an override
    // keeps the surfaces as they are.
    virtual void ForgetActiveTargetContents();
    virtual void ForgetSurfaceContents(RenderSurfaceHandle surface);
    virtual void ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth);
    // Rebuilds the mip chain of a colour surface's texture from its level 0 (a surface made with mip maps;
    // anything else is left alone). Render textures reused from the temporary pool ask for it.
    virtual void RegenerateSurfaceMips(RenderSurfaceHandle color);
    virtual RenderSurfaceHandle GetActiveRenderColorSurface(int32_t index) = 0;
    virtual RenderSurfaceHandle GetActiveRenderDepthSurface() = 0;
    virtual RenderSurfaceHandle GetBackBufferColorSurface();
    virtual RenderSurfaceHandle GetBackBufferDepthSurface();
    // Stores the handle only. It neither binds the surface nor destroys the one stored before.
    virtual void SetBackBufferColorSurface(RenderSurfaceHandle surface);
    virtual void SetBackBufferDepthSurface(RenderSurfaceHandle surface);
    // The default looks only at the size, so a back end with limits on formats needs its own
    // version.
    virtual bool IsRenderTargetConfigValid(int32_t width, int32_t height, int32_t colorFormat, int32_t depthFormat);
    virtual void SetSurfaceFlags(RenderSurfaceHandle surface, uint32_t flags, uint32_t keepMask) = 0;
    // Only reserves a number; no graphics object is made and the texture map gets no entry.
    virtual TextureID CreateTextureID();
    virtual void FreeTextureID(TextureID texture);
    // The default ignores format and size and returns the native handle unchanged. Nothing is tied
    // to a texture id until UpdateExternalTextureFromNative stores it.
    virtual intptr_t CreateExternalTextureFromNative(intptr_t nativeTexture, int32_t format, int32_t width,
                                                     int32_t height);
    virtual void UpdateExternalTextureFromNative(TextureID texture, intptr_t nativeTexture);
    virtual void UploadTexture2D(TextureID texture, int32_t dimension, const uint8_t* data, int32_t dataSize,
                                 int32_t width, int32_t height, int32_t format, int32_t mipCount, uint32_t uploadFlags,
                                 int32_t skipMipLevels, int32_t usageMode, int32_t colorSpace) = 0;
    virtual void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t mipLevel,
                                        int32_t x, int32_t y, int32_t width, int32_t height, int32_t format,
                                        int32_t colorSpace) = 0;
    virtual void UploadTextureCube(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t faceDataSize,
                                   int32_t size, int32_t format, int32_t mipCount, uint32_t uploadFlags,
                                   int32_t colorSpace) = 0;
    virtual void UploadTexture3D(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t width,
                                 int32_t height, int32_t depth, int32_t format, int32_t mipCount,
                                 uint32_t uploadFlags) = 0;
    virtual void DeleteTexture(TextureID texture) = 0;
    struct Int32Pair
    {
        int32_t first, second;
    };
    // The default ignores its arguments and answers {1, 1}.
    virtual Int32Pair ReservedTextureQuery(TextureID texture, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
    virtual void ReservedTextureWrite(TextureID texture, int32_t a, int32_t b, int32_t c, const void* data,
                                      int32_t dataSize, int32_t e);
    virtual bool PresentsImmediately() = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void PresentFrame() = 0;
    // The default ignores the options and calls PresentFrame, so an override of PresentFrame alone
    // covers both ways of presenting.
    virtual void PresentFrameWithOptions(const PresentOptions* options);
    virtual bool IsValidState() = 0;
    // The default takes no action and returns true.
    virtual bool HandleInvalidState();
    virtual void ReservedDirectCall();
    virtual void FinishRendering() = 0;
    // The three fence operations belong together: the defaults hand out 0 and wait for nothing. A
    // back end that issues real fences must override WaitOnCPUFence as well, or waiting would
    // return at once.
    virtual uint32_t InsertCPUFence();
    virtual uint32_t GetNextCPUFence();
    virtual void WaitOnCPUFence(uint32_t fence);
    virtual void AcquireThreadOwnership();
    virtual void ReleaseThreadOwnership();
    virtual void ImmediateShape(int32_t shape, float x, float y, float z, float size);
    virtual void ImmediateVertex(float x, float y, float z) = 0;
    virtual void ImmediateNormal(float x, float y, float z) = 0;
    virtual void ImmediateColor(float r, float g, float b, float a) = 0;
    virtual void ImmediateTexCoordAll(float x, float y, float z) = 0;
    virtual void ImmediateTexCoord(int32_t unit, float x, float y, float z) = 0;
    virtual void ImmediateBegin(int32_t primitiveType) = 0;
    virtual void ImmediateEnd() = 0;
    virtual bool CaptureScreenshot(int32_t left, int32_t bottom, int32_t width, int32_t height, uint8_t* rgba32) = 0;
    virtual bool ReadbackImage(ImageReference& image, int32_t left, int32_t bottom, int32_t width, int32_t height,
                               int32_t destX, int32_t destY) = 0;
    virtual void GrabIntoRenderTexture(RenderSurfaceHandle source, RenderSurfaceHandle destination, int32_t x,
                                       int32_t y, int32_t width, int32_t height) = 0;
    virtual void BeforeDrawCall(bool immediateMode) = 0;
    virtual void AfterDrawCall();
    virtual bool IsPositionRequiredForTexGen(int32_t unit) const = 0;
    virtual bool IsNormalRequiredForTexGen(int32_t unit) const = 0;
    virtual bool IsPositionRequiredForTexGenAny() const = 0;
    virtual bool IsNormalRequiredForTexGenAny() const = 0;
    virtual void ReservedSyncCall(intptr_t argument);
    virtual void ResetFrameStats();
    virtual void BeginFrameStats();
    virtual void EndFrameStats();
    // SaveStats and RestoreStats copy between the running statistics and one saved set, so each
    // restore brings back the latest save.
    virtual void SaveStats();
    virtual void RestoreStats();
    virtual void SynchronizeStats();
    // Both size queries answer 0 by default, so callers that divide by them must allow for that.
    virtual int32_t GetCurrentTargetWidth() const;
    virtual int32_t GetCurrentTargetHeight() const;
    virtual void ReservedNoOpA();
    virtual void ReservedNoOpB();
    virtual void ReloadDeviceResources() = 0;
    virtual int32_t GetDefaultRTFormat() const;
    virtual int32_t GetDefaultHDRRTFormat() const;
    virtual void* GetNativeGfxDevice();
    // The default answers 0 without consulting the texture map, whereas GetNativeTextureID does
    // look the id up there.
    virtual intptr_t GetNativeTexturePointer(TextureID texture);
    // Any non-zero map entry is followed as a pointer, so the entry must be the address of a
    // record of at least eight bytes.
    virtual uint32_t GetNativeTextureID(TextureID texture);
    virtual void IssuePluginEvent(int32_t eventId);
    // Hands out distinct ids even on a device without compute support, so a valid id does not
    // prove that a buffer exists behind it.
    virtual uint32_t CreateComputeBufferID();
    virtual void FreeComputeBufferID(uint32_t buffer);
    virtual void SetComputeBufferData(uint32_t buffer, const void* data, int32_t size);
    // The default leaves the destination unwritten, so callers cannot count on its contents unless
    // the back end overrides this.
    virtual void GetComputeBufferData(uint32_t buffer, void* destination, int32_t size);
    virtual void CopyComputeBufferCount(uint32_t source, uint32_t destination, int32_t destinationOffset);
    virtual void SetRandomWriteTargetTexture(int32_t index, TextureID texture);
    virtual void SetRandomWriteTargetBuffer(int32_t index, uint32_t buffer);
    virtual void ClearRandomWriteTargets();
    // The default returns 0, and DispatchComputeProgram then does nothing with it. A back end that
    // supports compute has to override the compute operations as a group, since every default but
    // the id counter is empty.
    virtual ComputeProgramHandle CreateComputeProgram(const uint8_t* code, int32_t codeSize);
    virtual void DestroyComputeProgram(ComputeProgramHandle& program);
    // The default does not write outBuffers, so the caller's handles keep the values they had.
    virtual void CreateComputeConstantBuffers(int32_t count, const uint32_t* sizes, ConstantBufferHandle* outBuffers);
    virtual void DestroyComputeConstantBuffers(int32_t count, ConstantBufferHandle* buffers);
    virtual void CreateComputeBuffer(uint32_t buffer, int32_t count, int32_t stride, uint32_t flags);
    virtual void DestroyComputeBuffer(uint32_t buffer);
    virtual void UpdateComputeConstantBuffers(int32_t count, ConstantBufferHandle* buffers, uint32_t dirtyMask,
                                              int32_t dataSize, const uint8_t* data, const uint32_t* sizes,
                                              const uint32_t* offsets, const int32_t* bindPoints);
    virtual void UpdateComputeResources(int32_t textureCount, const TextureID* textures,
                                        const int32_t* textureBindPoints, int32_t samplerCount,
                                        const uint32_t* samplers, int32_t bufferCount, const uint32_t* buffers,
                                        const int32_t* bufferBindPoints);
    virtual void DispatchComputeProgram(ComputeProgramHandle& program, int32_t x, int32_t y, int32_t z);
    virtual void DrawNullGeometry(int32_t primitiveType, int32_t vertexCount, int32_t instanceCount);
    virtual void DrawNullGeometryIndirect(int32_t primitiveType, uint32_t argsBuffer, int32_t argsOffset);
    virtual void SetStereoTarget(int32_t eye);
    virtual intptr_t ReservedQuery();
    // The default refuses by returning false and changes nothing.
    virtual bool SetCameraTargetIndex(int32_t index);

    // Non-virtual accessors of the shared state.
    bool IsProjectionFlipped() const { return m_ProjectionFlipped; }
    // Until the back end calls SetRendererInfo this is kGfxRendererClientWithoutWorker.
    int32_t GetRenderer() const { return m_Renderer; }
    bool UsesGLClipSpace() const { return m_UsesGLClipSpace; }
    bool UsesHalfTexelOffset() const { return m_UsesHalfTexelOffset; }
    int32_t GetDeviceHint() const { return m_DeviceHint; }
    int32_t GetDepthBufferKind() const { return m_DepthBufferKind; }
    bool IsInsideFrame() const { return m_InsideFrame; }
    // Sets the flag and nothing more; it does not start or end a frame.
    void SetInsideFrame(bool inside) { m_InsideFrame = inside; }
    bool IsRecording() const { return m_IsRecording; }
    bool IsThreadable() const { return m_IsThreadable; }
    // Gives write access to the live values. Changing the projection matrix or its parameters here
    // leaves m_ProjectionFlipped as it was, so the two can drift apart; SetProjectionFlipped
    // changes them together.
    BuiltinShaderParamValues& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    const BuiltinShaderParamValues& GetBuiltinParamValues() const { return m_BuiltinParamValues; }
    const GfxFogParams& GetFogParams() const { return m_FogParams; }
    GfxDeviceStats& GetFrameStats() { return m_Stats; }
    const GfxDeviceStats& GetFrameStats() const { return m_Stats; }
    const GfxDeviceStats& GetSavedStats() const { return m_SavedStats; }
    const BuiltinParamIndices& GetDefaultBuiltinParamIndices() const { return m_DefaultBuiltinParamIndices; }
    // The stage is not checked and must be 0 to 5.
    const BuiltinParamIndices* GetBuiltinParamIndices(int stage) const { return m_BuiltinParamIndices[stage]; }
    // A reference to the device's own vector; the next SetMaterialProperties replaces the
    // contents, so pointers to elements must not be kept across it.
    const std::vector<MaterialPropertyBlock::Property>& GetMaterialProperties() const { return m_MaterialProperties; }
    const std::vector<float>& GetMaterialPropertyValues() const { return m_MaterialPropertyValues; }
    void* GetActiveRenderTexture() const { return m_ActiveRenderTexture; }
    // Only remembers the pointer; it binds no target and takes no ownership, and the destructor
    // does not release it.
    void SetActiveRenderTexture(void* renderTexture) { m_ActiveRenderTexture = renderTexture; }

    // Buffer list walks for a lost context.
    void ForgetAllBuffers();
    // Meant to follow ForgetAllBuffers once a context exists again: the first walk drops the old
    // buffers, this one makes new ones and then renews the registered device's dynamic buffer.
    void RecreateAllBuffers();
    // Number of buffers in the list (tests, diagnostics).
    int CountBuffersInList() const;
    // Bit 4 textures, bit 2 material shaders, bit 1 render textures, in that order.
    void ReloadResourcesOfKinds(uint32_t kinds);

protected:
    // Links a buffer at the front of the list (unlinking it first when linked); every CreateVBO calls it.
    void LinkVBO(VBO* vbo);
    // Unlinks before deletion; every DeleteVBO calls it.
    void UnlinkVBO(VBO* vbo);
    // The fields every device sets in its constructor.
    void SetRendererInfo(int32_t renderer, bool usesGLClipSpace)
    {
        // One statement joined by the comma operator; both fields are set.
        m_Renderer = renderer, m_UsesGLClipSpace = usesGLClipSpace;
    }
    void SetDepthBufferKind(int32_t kind) { m_DepthBufferKind = kind; }

    BuiltinShaderParamValues m_BuiltinParamValues;
    GfxFogParams m_FogParams;
    GfxDeviceStats m_Stats;
    GfxDeviceStats m_SavedStats;
    bool m_InsideFrame = false;
    // Starts false, and the base Record operations do not look at it: they log their error either
    // way.
    bool m_IsRecording = false;
    bool m_IsThreadable = false;
    // The bound render texture of the render-texture code; null for the back buffer.
    void* m_ActiveRenderTexture = nullptr;
    int32_t m_ActiveRenderTextureSelection[4] = {0, 0, 0, 0};
    // Per shader stage, the built-in parameter indices of the bound program (default record when none).
    const BuiltinParamIndices* m_BuiltinParamIndices[6];
    // The target of the default stage pointers above, so it must stay a member that lives as long
    // as the device.
    BuiltinParamIndices m_DefaultBuiltinParamIndices;
    std::vector<MaterialPropertyBlock::Property> m_MaterialProperties;
    // Belongs to m_MaterialProperties and is replaced along with it; one without the other would
    // describe values that are not there.
    std::vector<float> m_MaterialPropertyValues;
    // Remembers which sign the stored projection has, so that a repeated request does not negate
    // it twice.
    bool m_ProjectionFlipped = false;
    int32_t m_Renderer = kGfxRendererClientWithoutWorker;
    // When true, CalculateDeviceProjectionMatrix leaves a projection untouched, as clip z already
    // runs from -w to w.
    bool m_UsesGLClipSpace = false;
    bool m_UsesHalfTexelOffset = false;
    int32_t m_DeviceHint = 0;
    int32_t m_DepthBufferKind = 0;
    // Both back buffer handles are only kept here; the base class does not create or destroy the
    // surfaces.
    RenderSurfaceHandle m_BackBufferColor;
    RenderSurfaceHandle m_BackBufferDepth;
    // Head of the circular list of every VBO created through CreateVBO; owned.
    VBOListLink* m_BufferListHead;
};

// Device projection: unchanged with GL clip space; otherwise y row negated when flipped, then every
// column's z becomes 0.5 z + 0.5 w.
void CalculateDeviceProjectionMatrix(float m[16], bool usesGLClipSpace, bool flipped);
// Fills the built-in light vectors of light index 0-7 from a fixed-function light (view matrix of the device).
void SetupVertexLight(GfxDevice& device, int32_t index, const GfxVertexLight& light);
// Binds one resolved texture binding on the real device (fragment stage; transform for units 0-7).
void ApplyTextureBinding(int32_t unit, int32_t samplerUnit, const TextureBinding& binding);

// Registry (process-wide).
GfxDevice& GetGfxDevice();
// Same global, for the back ends, the camera and shader programs.
GfxDevice& GetUncheckedGfxDevice();
// Ask this before GetGfxDevice or GetRealGfxDevice where a device may be missing, because they
// return references and dereference without a check.
bool IsGfxDevice();
// Does not destroy the device registered before. Whatever is registered at the end is destroyed by
// CleanupGfxDevice.
void SetGfxDevice(GfxDevice* device);
GfxDevice& GetRealGfxDevice();
bool IsRealGfxDeviceThreadOwner();
// Also makes the calling thread the render thread, so it belongs on the thread that will drive the
// device.
void SetRealGfxDevice(GfxDevice* device);
// For handing the render-thread role to the caller without changing the device.
void SetRenderThreadToCurrent();
// Does nothing when no real device is set, so a second call is harmless.
void DestroyRealGfxDevice();
void SetGfxThreadingMode(int32_t mode);
int32_t GetGfxThreadingMode();
// Back ends register their creators, which allocate the device with VORNA_NEW under the GfxDevice
// label; renderers without one (and unknown ones) give null.
typedef GfxDevice* (*GfxDeviceCreator)();
// Has to happen before CreateRealGfxDevice for that renderer, or the creator is missing and the
// result is null.
void RegisterGfxDeviceCreator(int32_t renderer, GfxDeviceCreator creator);
// Does not register the new device; the caller has to pass it to SetRealGfxDevice or SetGfxDevice.
GfxDevice* CreateRealGfxDevice(int32_t renderer);
// Start-up: creates the device for the renderer the shell chose; true when a device exists.
bool InitializeGfxDevice();
// Tears the main device down (destructor, then freed under the GfxDevice label) and the real device.
void CleanupGfxDevice();

// Texture map: TextureID to the back end's texture record (its second int32_t is the API name).
void TextureIdMapInsert(TextureID texture, intptr_t record);
// To be called before a record is freed, since a later query would otherwise return a dangling
// address.
void TextureIdMapRemove(TextureID texture);
// The lock covers only the lookup. The record can be removed or freed by another thread once this
// has returned.
intptr_t TextureIdMapQuery(TextureID texture);
