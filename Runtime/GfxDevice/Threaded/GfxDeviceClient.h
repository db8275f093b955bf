// GfxDeviceClient: the device the main thread talks to when rendering may run on a render thread. Each
// operation either forwards to the real device on the calling thread, records its command into the
// current stream (the queue to GfxDeviceWorker, or a display-list recording), or answers from the
// client's own copy of the state, so that getters never cross threads.
// Main thread only; the client has no locks of its own.
#pragma once

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/Threaded/ClientDeviceObjects.h"
#include "Runtime/GfxDevice/Threaded/GfxCommands.h"

class GfxDeviceWorker;
class ThreadedDynamicVBO;

// Creation flags of CreateClientGfxDevice.
enum GfxClientCreationFlags : uint32_t
{
    kGfxClientThreaded = 1,       // start a render thread and record every call
    kGfxClientPassThrough = 2,    // handed to the real device's creation
    kGfxClientDirect = 4,         // create the real device and return it
    kGfxClientNoWorker = 8,       // with kGfxClientThreaded: no real device here; the queue's reader is elsewhere
    kGfxClientDontStartThread = 16 // with kGfxClientThreaded: the worker's thread is not started
};

// One of the client's two streams with its recording bookkeeping (record 0 the queue, 1 the recording).
struct ClientStream
{
    StreamQueue queue;
    // Set when a command was written that must not run twice; a recording that ends with it is dropped.
    bool notReplayable = false;
    bool shadersSet = false;
    bool shaderStageFlags[6] = {false, false, false, false, false, false};
    // Stream position of the fog parameters of the last fog command: -1 none, -2 fog was disabled.
    int32_t fogCommandPosition = -1;
    // While recording: the parameter values that come from global or built-in properties (offsets into
    // the recording), refreshed each time the list is called.
    ParameterPatches patches;
};

class GfxDeviceClient : public GfxDevice
{
public:
    // queueSize 0 means 8 MiB; with queueMemory (threaded only) the queue is a ring over those queueSize
    // bytes, laid out for a reader outside this object (CommandRingBuffer::CreateOverMemory). noWorker: no
    // worker and no real device will be given; the queue's reader is elsewhere and is told to quit at the end.
    GfxDeviceClient(bool threaded, bool noWorker, uint32_t queueSize, void* queueMemory = nullptr);
    ~GfxDeviceClient() override;

    // Display-list recording; one list is recorded at a time (a nested BeginRecording is refused).
    virtual bool BeginRecording();
    virtual bool EndRecording(GfxDisplayList** outList);

    // Creation (CreateClientGfxDevice) hands the worker and the real device over.
    void SetWorker(std::unique_ptr<GfxDeviceWorker> worker);
    void SetRealDevice(GfxDevice* real);

    // What the proxies and display lists read.
    bool IsSerializing() const { return m_Serialize; }
    bool IsThreaded() const { return m_Threaded; }
    GfxDevice* GetRealDevice() const { return m_RealDevice; }
    GfxDeviceWorker* GetWorker() const { return m_Worker.get(); }
    StreamQueue& GetCurrentStream() { return *m_CurrentStream; }
    ClientStream& GetCurrentStreamRecord() { return *m_CurrentRecord; }
    // Appends a data block by the stream rule: streamed in chunks when larger than half the current
    // stream and not recording, otherwise inline between two publications.
    void WriteDataBlock(const void* data, int32_t size);
    // After a display list ran on the client: the fog and shader flags it leaves behind.
    void MirrorDisableFog() { m_FogParams.fogMode = 0; }
    void MirrorFogParams(const GfxFogParams& fog) { m_FogParams = fog; }
    void MirrorShaderFlags(const bool flags[6]);

    template <class T>
    void WriteValue(const T& value)
    {
        m_CurrentStream->WriteValueType(value, GfxStreamAlignment<T>());
    }
    // Publishes at least every m_PublishInterval commands: the ring's writer waits only for what the
    // reader has released, and the reader sees only what was published, so a queue filled with unpublished
    // commands would never drain.
    void WriteCommand(GfxCommand command)
    {
        if (++m_UnpublishedCommands >= m_PublishInterval)
            Publish();
        m_CurrentStream->WriteValueType(int32_t(command), 4);
    }
    void Publish()
    {
        m_UnpublishedCommands = 0;
        m_CurrentStream->PublishWrites();
    }
    // Publishes, then blocks until the worker has executed the command just written.
    void PublishAndWait();
    // The writer's side of a reply through the stream: the chunk size, then blocks the reader fills in
    // place, polled until answered, while each comes back full. False when the stream has no room or no
    // answer comes within kReplyTimeoutSeconds (out then holds what arrived).
    bool ReadReply(std::vector<uint8_t>& out, int32_t chunkSize);
    static constexpr double kReplyTimeoutSeconds = 10.0;
    // A client without a worker: the capability record's block from the reader (command 10155).
    bool QueryRemoteCaps();

    // GfxDevice
    void InvalidateState() override;
    void BeforePluginRender() override {}
    void AfterPluginRender() override {}
    void SetDeviceHint(int32_t value) override;
    void Clear(uint32_t clearFlags, const float color[4], float depth, int32_t stencil) override;
    void SetProjectionFlipped(bool flipped) override;
    const DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    const DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    const DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    const DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    // The recorded forms resolve their property references; while recording, values of the global
    // sheet, the built-in values or of no sheet are patched, so each call of the list refreshes them.
    void RecordSetBlendState(const DeviceBlendState* state, const FloatPropertyRef& alphaRef,
                             const PropertySheet& props) override;
    void RecordSetMaterial(const VectorPropertyRef& ambient, const VectorPropertyRef& diffuse,
                           const VectorPropertyRef& specular, const VectorPropertyRef& emissive,
                           const FloatPropertyRef& shininess, const PropertySheet& props) override;
    void RecordSetColor(const VectorPropertyRef& color, const PropertySheet& props) override;
    void RecordEnableFog(int32_t fogMode, const FloatPropertyRef& start, const FloatPropertyRef& end,
                         const FloatPropertyRef& density, const VectorPropertyRef& color,
                         const PropertySheet& props) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int32_t stencilRef) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override { return m_SRGBWrite; }
    void SetUserBackfaceMode(bool invert) override;
    void SetWireframe(bool wire) override;
    bool GetWireframe() const override { return m_Wireframe; }
    bool DescribeDepthTest(GfxDepthState& out, bool& depthBiased) const override
    {
        depthBiased = m_CurrentRasterState == nullptr || m_CurrentRasterState->description.depthBias != 0 ||
                      m_CurrentRasterState->description.slopeScaledDepthBias != 0.0f;
        if (m_CurrentDepthState == nullptr)
            return false;
        out = m_CurrentDepthState->description;
        return true;
    }
    void SetWorldMatrix(const float m[16]) override;
    void SetViewMatrix(const float m[16]) override;
    void SetProjectionMatrix(const float m[16]) override;
    void GetWorldViewMatrix(float out[16]) const override;
    const float* GetWorldMatrix() const override { return m_WorldMatrix; }
    const float* GetViewMatrix() const override;
    const float* GetProjectionMatrix() const override { return m_ProjectionMatrix; }
    const float* GetDeviceProjectionMatrix() const override;
    void SetBuiltinScale(float s) override;
    void SetWorldMatrixType(int32_t scaleKind, bool mirrored) override;
    void SetFFLighting(bool lightingOn, bool separateSpecular, int32_t colorMaterial) override;
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4], const float emissive[4],
                     float shininess) override;
    void SetColor(const float color[4]) override;
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void GetViewport(int32_t out[4]) const override { std::memcpy(out, m_Viewport, sizeof(m_Viewport)); }
    void SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_ScissorState == 1; }
    void GetScissorRect(int32_t out[4]) const override { std::memcpy(out, m_Scissor, sizeof(m_Scissor)); }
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
    GpuProgram* CreateGpuProgram(const std::string& source, CreateGpuProgramOutput& output) override;
    void SetShadersMainThread(Velquin::SubProgram* programs[6], const PropertySheet* props) override;
    // Makes a sub-program's parameter set of a fog mode on the real device (waits for the render thread).
    void CreateShaderParameters(Velquin::SubProgram* program, int32_t fogMode);
    bool IsShaderActive(int32_t stage) const override;
    void DestroySubProgram(Velquin::SubProgram* subProgram) override;
    void DisableLights(int32_t startLight) override;
    void SetLight(int32_t index, const GfxVertexLight& light) override;
    void SetAmbient(const float color[4]) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;
    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO& GetDynamicVBO() override;
    // CPU skinning and batching: threaded, commands the render thread runs on the real device (the caller's
    // data travels by pointer); otherwise skinning runs here and batching forwards.
    void BeginSkinning(int32_t maxSkinCount) override;
    bool SkinMesh(const CpuSkinningJob& info, VBO* destination) override;
    void EndSkinning() override;
    void BeginStaticBatching(const VertexChannelBindings& bindings, int32_t primitiveType) override;
    void StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const IndexBufferData& indices,
                         uint32_t firstIndexByte, uint32_t indexCount) override;
    void EndStaticBatching(VBO& vbo, const float m[16], int32_t transformType, uint32_t sourceChannels) override;
    void BeginDynamicBatching(const VertexChannelBindings& bindings, uint32_t channelMask, uint32_t maxVertices,
                              uint32_t maxIndices, int32_t primitiveType) override;
    void DynamicBatchMesh(const float m[16], const VertexBufferData& vertices, uint32_t firstVertex,
                          uint32_t vertexCount, const IndexBufferData& indices, uint32_t firstIndexByte,
                          uint32_t indexCount) override;
    void EndDynamicBatching(int32_t transformType) override;
    void DynamicBatchSprite(const float m[16], const SpriteRenderData* sprite, uint32_t vertexCount,
                            const uint16_t* indices, uint32_t indexCount, ColorRGBA32 color) override;
    void AddBatchingStats(int32_t batchedTriangles, int32_t batchedVertices, int32_t batchedCalls) override;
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
                                                 int32_t dimension, int32_t depthFormat,
                                                 uint32_t createFlags) override;
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override;
    void SetRenderTargets(int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int32_t mipLevel,
                          int32_t cubemapFace) override;
    void SetRenderTargetsWithFlags(int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                   int32_t mipLevel, int32_t cubemapFace, uint32_t flags) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth) override;
    // No command of its own: threaded, this thread takes the context (everything written before has run,
    // so the surface exists) and calls the real device.
    void RegenerateSurfaceMips(RenderSurfaceHandle color) override;
    void DiscardContents(RenderSurfaceHandle& surface) override;
    void ForgetActiveTargetContents() override;
    void ForgetSurfaceContents(RenderSurfaceHandle surface) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int32_t index) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() override;
    void SetSurfaceFlags(RenderSurfaceHandle surface, uint32_t flags, uint32_t keepMask) override;
    void UploadTexture2D(TextureID texture, int32_t dimension, const uint8_t* data, int32_t dataSize, int32_t width,
                         int32_t height, int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t skipMipLevels,
                         int32_t usageMode, int32_t colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t mipLevel, int32_t x,
                                int32_t y, int32_t width, int32_t height, int32_t format, int32_t colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t faceDataSize,
                           int32_t size, int32_t format, int32_t mipCount, uint32_t uploadFlags,
                           int32_t colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t width, int32_t height,
                         int32_t depth, int32_t format, int32_t mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override;
    // Binds the id to a texture object of the graphics API (a camera frame's); the real device keeps it.
    void UpdateExternalTextureFromNative(TextureID texture, intptr_t nativeTexture) override;
    Int32Pair ReservedTextureQuery(TextureID texture, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) override;
    void ReservedTextureWrite(TextureID texture, int32_t a, int32_t b, int32_t c, const void* data, int32_t dataSize,
                              int32_t e) override;
    bool PresentsImmediately() override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override { PresentFrameWithOptions(nullptr); }
    void PresentFrameWithOptions(const PresentOptions* options) override;
    bool IsValidState() override;
    bool HandleInvalidState() override;
    void FinishRendering() override;
    uint32_t InsertCPUFence() override;
    uint32_t GetNextCPUFence() override { return m_Threaded ? m_CPUFence + 1 : 0; }
    void WaitOnCPUFence(uint32_t fence) override;
    void AcquireThreadOwnership() override;
    void ReleaseThreadOwnership() override;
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
    void ResetFrameStats() override;
    void BeginFrameStats() override;
    void EndFrameStats() override;
    void SaveStats() override;
    void RestoreStats() override;
    void SynchronizeStats() override;
    void ReloadDeviceResources() override {}
    void IssuePluginEvent(int32_t eventId) override;
    // Compute: programs and constant buffers are the client's records (ClientDeviceObjects.h); lists of
    // them hold at most kMaxComputeListEntries entries (more are refused with an error).
    void SetComputeBufferData(uint32_t buffer, const void* data, int32_t size) override;
    void GetComputeBufferData(uint32_t buffer, void* destination, int32_t size) override;
    void CopyComputeBufferCount(uint32_t source, uint32_t destination, int32_t destinationOffset) override;
    void SetRandomWriteTargetTexture(int32_t index, TextureID texture) override;
    void SetRandomWriteTargetBuffer(int32_t index, uint32_t buffer) override;
    void ClearRandomWriteTargets() override;
    ComputeProgramHandle CreateComputeProgram(const uint8_t* code, int32_t codeSize) override;
    void DestroyComputeProgram(ComputeProgramHandle& program) override;
    void CreateComputeConstantBuffers(int32_t count, const uint32_t* sizes, ConstantBufferHandle* outBuffers) override;
    void DestroyComputeConstantBuffers(int32_t count, ConstantBufferHandle* buffers) override;
    void CreateComputeBuffer(uint32_t buffer, int32_t count, int32_t stride, uint32_t flags) override;
    void DestroyComputeBuffer(uint32_t buffer) override;
    void UpdateComputeConstantBuffers(int32_t count, ConstantBufferHandle* buffers, uint32_t dirtyMask,
                                      int32_t dataSize, const uint8_t* data, const uint32_t* sizes,
                                      const uint32_t* offsets, const int32_t* bindPoints) override;
    void UpdateComputeResources(int32_t textureCount, const TextureID* textures, const int32_t* textureBindPoints,
                                int32_t samplerCount, const uint32_t* samplers, int32_t bufferCount,
                                const uint32_t* buffers, const int32_t* bufferBindPoints) override;
    void DispatchComputeProgram(ComputeProgramHandle& program, int32_t x, int32_t y, int32_t z) override;
    void DrawNullGeometry(int32_t primitiveType, int32_t vertexCount, int32_t instanceCount) override;
    void DrawNullGeometryIndirect(int32_t primitiveType, uint32_t argsBuffer, int32_t argsOffset) override;
    void SetStereoTarget(int32_t eye) override;
    bool SetCameraTargetIndex(int32_t index) override;

    // Bit `unit` of the position and normal texture-generation masks from the unit's generation mode.
    void UpdateTexGenMasks(uint32_t unit, int32_t texGenMode);

private:
    // Skinning and batching go to the render thread as commands: threaded, and the render thread holds the
    // context (while this thread holds it they run here, in order with the calls forwarded meanwhile).
    bool SendsBatchCommands() const;
    void RecordRect(GfxCommand command, int32_t x, int32_t y, int32_t width, int32_t height);
    void RecordMatrix(GfxCommand command, const float m[16]);
    void RecordFloat4(GfxCommand command, const float v[4]);
    void RecordInt(GfxCommand command, int32_t value);
    // Writes the referenced value to `out` (in the current stream when serialising); patched as above.
    void ResolveFloatRef(const FloatPropertyRef& ref, const PropertySheet& props, float* out);
    void ResolveVectorRef(const VectorPropertyRef& ref, const PropertySheet& props, float* out);
    void AddValuePatch(const float* at, int32_t nameId, int source, int32_t floatCount);
    void RecordRenderTargets(GfxCommand command, int32_t count, RenderSurfaceHandle* colors,
                             RenderSurfaceHandle depth, int32_t mipLevel, int32_t cubemapFace, const uint32_t* flags);
    void MarkTargetsBeforeSwitch(int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth);
    void SetActiveLoadStates(int32_t state, bool colors, bool depth);

    template <class Record, class Description>
    struct StateCache
    {
        std::map<std::array<uint8_t, sizeof(Description)>, Record> records;
        Record& Find(const Description& description, bool& created);
    };

    std::unique_ptr<GfxDeviceWorker> m_Worker; // null without a worker
    GfxDevice* m_RealDevice = nullptr;         // owned by the worker
    bool m_Threaded;
    bool m_Serialize;
    // Commands written since the last publication, and the most that may stay unpublished: each command
    // with its fixed payload is below 1 KiB, so they stay within an eighth of the queue.
    int32_t m_UnpublishedCommands = 0;
    int32_t m_PublishInterval = 1 << 30;
    int32_t m_RecordingDepth = 0;
    StreamQueue* m_CurrentStream;
    ClientStream m_Streams[2];
    ClientStream* m_CurrentRecord;
    std::unique_ptr<ThreadedDynamicVBO> m_DynamicVBO; // threaded only

    StateCache<ClientBlendState, GfxBlendState> m_BlendStates;
    StateCache<ClientDepthState, GfxDepthState> m_DepthStates;
    StateCache<ClientStencilState, GfxStencilState> m_StencilStates;
    StateCache<ClientRasterState, GfxRasterState> m_RasterStates;

    float m_WorldMatrix[16];
    float m_ProjectionMatrix[16]; // as passed
    mutable float m_WorldViewMatrix[16];
    mutable int32_t m_MatrixChanged = 7; // 1 world, 2 view, 4 projection
    int32_t m_Viewport[4] = {0, 0, 0, 0};
    int32_t m_Scissor[4] = {0, 0, 0, 0};
    int32_t m_ScissorState = -1; // -1 unknown, 0 off, 1 on
    ClientRenderSurface* m_ActiveColors[4] = {nullptr, nullptr, nullptr, nullptr};
    ClientRenderSurface* m_ActiveDepth = nullptr;
    ClientRenderSurface m_BackBufferColorRecord;
    ClientRenderSurface m_BackBufferDepthRecord;
    int32_t m_ThreadOwnershipCount = 0;
    uint32_t m_CPUFence = 0;
    int32_t m_PresentCount = 0;
    bool m_PresentPending = false;
    bool m_Wireframe = false;
    const ClientDepthState* m_CurrentDepthState = nullptr;
    const ClientRasterState* m_CurrentRasterState = nullptr;
    bool m_SRGBWrite = false;
    uint32_t m_TexGenPositionMask = 0;
    uint32_t m_TexGenNormalMask = 0;
    std::vector<uint8_t> m_ReplyBuffer;
    bool m_NoWorker = false;
};

// Creates the device for a renderer from creation flags: with kGfxClientDirect the real device itself,
// otherwise a client with its worker (and, threaded, the render thread "VornaGfxDeviceWorker"). Null when
// the renderer has no real device. queueSize 0 means 8 MiB. kGfxClientThreaded | kGfxClientNoWorker makes a
// client with no real device whose queue is read elsewhere (over queueMemory, queueSize bytes, when given):
// it asks that reader for the capability record and is null when no answer comes.
GfxDevice* CreateClientGfxDevice(int32_t renderer, uint32_t flags, uint32_t queueSize = 0, void* queueMemory = nullptr);
// Destroys a device made by CreateClientGfxDevice (a client quits its worker first); null is ignored.
void DestroyClientGfxDevice(GfxDevice* device);
