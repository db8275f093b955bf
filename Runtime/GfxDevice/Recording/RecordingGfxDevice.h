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

// One entry of the call log. Both fields are plain text, so a test checks a call by comparing
// strings, and a number matches only if it is written the way the recording operation formats it.
struct RecordedCall
{
    std::string name;      // operation name; buffer operations are "VBO::…" and "DynamicVBO::…"
    std::string arguments; // the arguments as text, comma separated
};

// A full snapshot of the immediate-mode attributes at one vertex. There is a single texCoord
// although ImmediateTexCoord takes a unit, so coordinates given for different units have no
// separate places here.
struct RecordedImmediateVertex
{
    float position[3];
    float normal[3];
    float color[4];
    float texCoord[3];
};

// Declared ahead because the two buffer classes below hold a reference to the device, while the
// device class in turn owns a RecordingDynamicVBO and names both as friends. Only references can
// be used until the full class is seen, so code that calls into the device cannot sit inline in
// those classes.
class RecordingGfxDevice;

// A program made by the recording device: keeps its text and counts how often it was applied.
class RecordingGpuProgram : public GpuProgramGL
{
public:
    // m_SourceText belongs to a base class, so it is assigned in the body: a derived constructor
    // cannot name a base's member in its initializer list.
    explicit RecordingGpuProgram(const std::string& text) { m_SourceText = text; }
    // Neither argument is read, so the values a shader would receive leave no trace in the program
    // object; the count is the whole effect. Three applications leave GetApplyCount at 3.
    void ApplyGpuProgram(const GpuProgramParameterSet& params, const uint8_t* paramsBuffer) override { ++m_ApplyCount; }
    int GetApplyCount() const { return m_ApplyCount; }

private:
    int m_ApplyCount = 0;
};

// A vertex buffer that keeps a CPU copy of what was uploaded (streams packed, each aligned to 16).
class RecordingVBO : public VBO
{
public:
    // Stores a reference to the device, not a copy, so the device has to outlive every buffer
    // built on it.
    explicit RecordingVBO(RecordingGfxDevice& device);
    ~RecordingVBO() override;

    void UploadVertexData(const VertexUploadData& data) override;
    void UploadIndexData(const IndexUploadData& data) override;
    // The start is measured in bytes but the length in indices. With the 16-bit indices this class
    // keeps, index n begins at byte 2n, so a draw starting at the seventh index (index 6) passes
    // firstIndexByte 12.
    void DrawIndexRange(const VertexChannelBindings& bindings, uint32_t firstIndexByte, uint32_t indexCount,
                        uint32_t topology, uint32_t firstVertex, uint32_t vertexCount) override;
    // Draws with indices supplied by the caller instead of those from UploadIndexData. They are
    // kept apart in m_LastDrawnIndices, so the uploaded set can still be compared after such a
    // draw.
    void DrawWithIndices(const VertexChannelBindings& bindings, const uint16_t* indices, uint32_t indexCount,
                         uint32_t topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                         uint32_t drawVertexCount) override;
    void RecreateBuffers() override;
    // False when the stream's mode is 0 or nothing was uploaded.
    bool MapVertexStream(MappedVertexStream& out, uint32_t stream) override;
    void UnmapVertexStream(uint32_t stream) override;
    // The contents live in ordinary vectors of this object, which no loss of a rendering context
    // can take away, so callers are never told to upload again.
    bool VertexBufferLost() const override { return false; }
    uint32_t GetGpuMemorySize() const override;
    void ForgetBuffers() override;

    // This and the other vector getters return references to the live members. A later upload or
    // draw changes what the caller sees, so copy the vector first to compare the state before and
    // after.
    const std::vector<uint8_t>& GetVertexData() const { return m_VertexData; }
    const std::vector<uint16_t>& GetIndexData() const { return m_Indices; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    // Indices of the last DrawWithIndices.
    const std::vector<uint16_t>& GetLastDrawnIndices() const { return m_LastDrawnIndices; }

private:
    RecordingGfxDevice& m_Device;
    // Describes where each shader channel lies in m_VertexData; without it the packed bytes could
    // not be split back into attributes. Valid indices run from 0 to kShaderChannelCount - 1.
    ChannelInfo m_Channels[kShaderChannelCount];
    // Because each stream starts on a multiple of 16, there can be padding between streams. For
    // example, a first stream of 5 vertices of 12 bytes ends at byte 60, and the next one starts
    // at byte 64. Do not compute a stream's start by adding up sizes alone.
    std::vector<uint8_t> m_VertexData;
    std::vector<uint16_t> m_Indices;
    std::vector<uint16_t> m_LastDrawnIndices;
    uint32_t m_VertexCount = 0;
};

// Keeps two sets of storage: m_Vertices and m_Indices for the chunk in progress, and the m_Last…
// vectors for the chunk last released, so a test can still read a chunk after its writing has
// ended. The expected order is AcquireChunk, writing through the returned pointers, ReleaseChunk,
// then DrawChunk.
class RecordingDynamicVBO : public DynamicVBO
{
public:
    explicit RecordingDynamicVBO(RecordingGfxDevice& device) : m_Device(device) {}
    // The caller passes the addresses of its own pointers and gets memory it does not own and must
    // not free. Check the result before writing: after SetFailNextAcquire(true) the call reports
    // failure, and the pointers must not be used.
    bool AcquireChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, uint32_t renderMode,
                      void** outVertices, uint16_t** outIndices) override;
    // Takes the amounts really written, which may be below the maxima asked for in AcquireChunk. A
    // caller that reserved 100 vertices and filled 60 passes 60 here.
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    void DrawChunk(const VertexChannelBindings& bindings) override;
    void RecreateBuffers() override;

    // The chunk last released: its vertex bytes and indices.
    const std::vector<uint8_t>& GetLastChunkVertices() const { return m_LastVertices; }
    const std::vector<uint16_t>& GetLastChunkIndices() const { return m_LastIndices; }
    // The fields behind this getter and the next four are inherited from DynamicVBO, not declared
    // in this class. Renaming or resetting them in the base therefore changes what tests read
    // here.
    uint32_t GetLastChunkStride() const { return m_LastChunkStride; }
    uint32_t GetLastChunkChannelMask() const { return m_LastChunkChannelMask; }
    uint32_t GetLastRenderMode() const { return m_LastRenderMode; }
    // Easy to confuse with GetLastChunkVertices: this is a number of vertices, that one a vector
    // of bytes. The stride links them, so 60 vertices with a stride of 24 take 1440 bytes.
    uint32_t GetLastChunkVertexCount() const { return m_LastChunkVertices; }
    uint32_t GetLastChunkIndexCount() const { return m_LastChunkIndices; }
    // Makes the next AcquireChunk fail (a device that cannot map).
    void SetFailNextAcquire(bool fail) { m_FailNextAcquire = fail; }

private:
    RecordingGfxDevice& m_Device;
    std::vector<uint8_t> m_Vertices;
    std::vector<uint16_t> m_Indices;
    std::vector<uint8_t> m_LastVertices;
    std::vector<uint16_t> m_LastIndices;
    bool m_FailNextAcquire = false;
};

class RecordingGfxDevice : public GfxThreadableDevice
{
public:
    // Every field has a default, so a caller sets just the ones its test is about. The device
    // keeps its own copy in m_Settings and offers no setter, so changing the caller's struct after
    // construction has no effect on it.
    struct Settings
    {
        int32_t renderer = kGfxRendererClientWithoutWorker;
        bool usesGLClipSpace = true;
        // Behave like the OpenGL ES devices: SetProjectionFlipped has no effect.
        bool ignoresProjectionFlip = false;
        int32_t depthBufferKind = 2;
        int32_t width = 640;
        int32_t height = 480;
        // Count as threadable like the back ends (SetShadersMainThread then refuses); off by default so
        // that main-thread callers can bind programs directly.
        bool threadable = false;
        // Texts meant for this renderer ("!!GLES", "!!GLES3", "metal_vs"/"metal_fs") that no back-end
        // builder takes become RecordingGpuProgram objects, so that shaders load without a back end.
        bool createsPrograms = true;
        // CreateGPUSkinningInfo answers records (whose own operations do nothing) instead of null.
        bool gpuSkinning = false;
        // Compute programs and constant buffers get handles numbered per device (0x7001…, 0x8001…) and a
        // compute buffer read-back fills its destination with the buffer id's low byte, instead of the
        // answers of a device without compute (null handles, the destination untouched).
        bool computeHandles = false;
    };

    RecordingGfxDevice();
    // Explicit, so a Settings value is not silently turned into a whole device where a device is
    // expected.
    explicit RecordingGfxDevice(const Settings& settings);
    ~RecordingGfxDevice() override;

    // ---- Recording ----
    const std::vector<RecordedCall>& GetCalls() const { return m_Calls; }
    // Returns a new vector of names, which stays unchanged while further calls are recorded,
    // unlike the live reference from GetCalls.
    std::vector<std::string> GetCallNames() const;
    // Counted even while calls are not kept.
    int CountCalls(const std::string& name) const;
    // Null when the operation was not recorded (or calls are not kept).
    const RecordedCall* FindLastCall(const std::string& name) const;
    void ClearCalls();
    // Off: only the per-name counts are kept (for long runs such as the player's).
    void SetKeepCalls(bool keep) { m_KeepCalls = keep; }
    bool KeepsCalls() const { return m_KeepCalls; }
    // `name` is a string of static storage (the operation's __func__ or a literal): its count is found again
    // by its address.
    void Record(const char* name, const std::string& arguments);

    // ---- Simulated device conditions ----
    void SetValidState(bool valid) { m_ValidState = valid; }
    // Independent of SetValidState, so a test can pair an invalid device with either outcome of
    // recovery. Both flags start true.
    void SetCanRecover(bool canRecover) { m_CanRecover = canRecover; }
    // Returns the concrete type, so tests reach the chunk getters and SetFailNextAcquire, which
    // this class adds to DynamicVBO. Code under test gets the base type from GetDynamicVBO
    // instead.
    RecordingDynamicVBO& GetRecordingDynamicVBO();
    // What ReservedTextureQuery answers ((1, 1) as the base device until set).
    void SetReservedTextureAnswer(Int32Pair answer) { m_ReservedTextureAnswer = answer; }

    // ---- Kept state ----
    const Settings& GetSettings() const { return m_Settings; }
    int GetPresentedFrameCount() const { return m_PresentedFrames; }
    // Reads the batch kept in m_LastImmediate, not the one being built in m_Immediate, so vertices
    // of a batch that is still open are not seen here.
    const std::vector<RecordedImmediateVertex>& GetLastImmediateVertices() const { return m_LastImmediate; }
    // Answers -1 as long as no batch has been kept, so test for that before treating the value as
    // a primitive type.
    int32_t GetLastImmediatePrimitive() const { return m_LastImmediateType; }
    // The unit is checked against the 16 entries of m_BoundTextures. Units -1 and 16 therefore
    // give a default TextureID instead of reading outside the array, which also means an
    // out-of-range unit looks the same as one with nothing bound.
    TextureID GetBoundTexture(int unit) const { return unit >= 0 && unit < 16 ? m_BoundTextures[unit] : TextureID(); }
    // This and the next three getters return null until a state of that kind has been set. The
    // pointer is not the caller's to delete, since the device holds its state objects through
    // unique_ptr.
    const GfxBlendState* GetCurrentBlendState() const { return m_CurrentBlend; }
    const GfxDepthState* GetCurrentDepthState() const { return m_CurrentDepth; }
    const GfxStencilState* GetCurrentStencilState() const { return m_CurrentStencil; }
    const GfxRasterState* GetCurrentRasterState() const { return m_CurrentRaster; }
    // Reports the depth state and, separately, whether the depth values may be offset. depthBiased
    // is written on every path, even when the result is false; out is written only when a depth
    // state is set, so a caller must not read it after false.
    bool DescribeDepthTest(GfxDepthState& out, bool& depthBiased) const override
    {
        // With no raster state a bias cannot be ruled out, so the answer is true. The null test
        // has to come first, as the later terms dereference the pointer. A state with depthBias 0
        // and slopeScaledDepthBias 0 gives false; changing the slope to -1 gives true.
        depthBiased = m_CurrentRaster == nullptr || m_CurrentRaster->depthBias != 0 ||
                      m_CurrentRaster->slopeScaledDepthBias != 0.0f;
        // Leaves before the copy below, which would otherwise dereference null.
        if (m_CurrentDepth == nullptr)
            return false;
        out = *m_CurrentDepth;
        return true;
    }
    int32_t GetWorldScaleKind() const { return m_WorldScaleKind; }
    bool GetWorldMirrored() const { return m_WorldMirrored; }
    bool IsFrontFaceFlipped() const { return m_FrontFaceFlipped; }
    int GetEnabledLightCount() const { return m_EnabledLights; }
    // Points at the four floats inside the device, so the values follow later colour changes and
    // the pointer dies with the device. Before any change they are 1, 1, 1, 1.
    const float* GetColor() const { return m_Color; }
    int GetTextureCount() const { return int(m_Textures.size()); }
    int GetSurfaceCount() const { return int(m_Surfaces.size()); }
    int GetStateObjectCount() const;

    // ---- Device operations ----
    void InvalidateState() override;
    void BeforePluginRender() override;
    void AfterPluginRender() override;
    void SetDeviceHint(int32_t value) override;
    void Clear(uint32_t clearFlags, const float color[4], float depth, int32_t stencil) override;
    void SetProjectionFlipped(bool flipped) override;
    // The class declares no delete operation for blend, depth, stencil or raster states. Callers
    // receive a const pointer to something the device owns and must not free it or use it after
    // the device is gone.
    const DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    const DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    const DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    const DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    // The alpha reference arrives as a property reference with the sheet to look it up in, whereas
    // SetBlendState takes the finished number. The other Record… operations that take a
    // PropertySheet differ from their plain counterparts in the same way.
    void RecordSetBlendState(const DeviceBlendState* state, const FloatPropertyRef& alphaRef,
                             const PropertySheet& props) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    // The reference value is passed apart from the state object, so one stencil state can serve
    // draws with different reference values.
    void SetStencilState(const DeviceStencilState* state, int32_t stencilRef) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override;
    void SetUserBackfaceMode(bool invert) override;
    void SetWireframe(bool wire) override;
    bool GetWireframe() const override;
    void SetWorldMatrixAndType(const float m[16], int32_t transformType) override;
    void SetWorldMatrix(const float m[16]) override;
    void SetViewMatrix(const float m[16]) override;
    void SetProjectionMatrix(const float m[16]) override;
    // The [16] in a parameter is not enforced, as C++ turns it into a plain pointer. The caller
    // must supply room for all 16 floats; the same care applies to the four-element outputs of
    // GetViewport and GetScissorRect.
    void GetWorldViewMatrix(float out[16]) const override;
    const float* GetWorldMatrix() const override;
    const float* GetViewMatrix() const override;
    const float* GetProjectionMatrix() const override;
    const float* GetDeviceProjectionMatrix() const override;
    void SetBuiltinScale(float s) override;
    void SetWorldMatrixType(int32_t scaleKind, bool mirrored) override;
    void SetFFLighting(bool lightingOn, bool separateSpecular, int32_t colorMaterial) override;
    void RecordSetMaterial(const VectorPropertyRef& ambient, const VectorPropertyRef& diffuse,
                           const VectorPropertyRef& specular, const VectorPropertyRef& emissive,
                           const FloatPropertyRef& shininess, const PropertySheet& props) override;
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4], const float emissive[4],
                     float shininess) override;
    void RecordSetColor(const VectorPropertyRef& color, const PropertySheet& props) override;
    void SetColor(const float color[4]) override;
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void GetViewport(int32_t out[4]) const override;
    void SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override;
    void GetScissorRect(int32_t out[4]) const override;
    TextureCombinersHandle CreateTextureCombiners(int32_t count, const TexEnvCombiner* stages,
                                                  const PropertySheet* props, bool usesVertexColorOrLighting,
                                                  bool separateSpecular) override;
    // Takes the handle by reference, so the operation can change the caller's own variable. Other
    // copies of the handle are not reached by this and must not be used after the deletion.
    void DeleteTextureCombiners(TextureCombinersHandle& combiners) override;
    void SetTextureCombiners(TextureCombinersHandle combiners, const PropertySheet* props) override;
    void SetTexture(int32_t shaderStage, int32_t unit, int32_t samplerUnit, TextureID texture, int32_t dimension,
                    float mipBias) override;
    void SetTextureParams(TextureID texture, int32_t dimension, int32_t filterMode, int32_t wrapMode,
                          int32_t anisoLevel, bool hasMipMaps, int32_t colorSpace) override;
    void SetTextureTransform(int32_t unit, int32_t dimension, int32_t texGenMode, bool identity,
                             const float m[16]) override;
    void SetTextureName(TextureID texture, const char* name) override;
    void SetMaterialProperties(const MaterialPropertyBlock& block) override;
    GpuProgram* CreateGpuProgram(const std::string& source, CreateGpuProgramOutput& output) override;
    // The six entries are one per shader stage, the same size as m_ShaderActive. The array is
    // passed as a pointer, so a shorter one would be read past its end.
    void SetShadersMainThread(Velquin::SubProgram* programs[6], const PropertySheet* props) override;
    bool IsShaderActive(int32_t stage) const override;
    void DestroySubProgram(Velquin::SubProgram* subProgram) override;
    void DestroyGpuProgram(GpuProgram* program) override;
    void SetConstantBufferInfo(int32_t nameId, int32_t size) override;
    void DisableLights(int32_t startLight) override;
    void SetLight(int32_t index, const GfxVertexLight& light) override;
    void SetAmbient(const float color[4]) override;
    void RecordEnableFog(int32_t fogMode, const FloatPropertyRef& start, const FloatPropertyRef& end,
                         const FloatPropertyRef& density, const VectorPropertyRef& color,
                         const PropertySheet& props) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;
    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO& GetDynamicVBO() override;
    void BeginSkinning(int32_t maxSkinCount) override;
    bool SkinMesh(const CpuSkinningJob& info, VBO* destination) override;
    void EndSkinning() override;
    // Opens a static batch: StaticBatchMesh then adds ranges and EndStaticBatching closes it. The
    // vertex buffer is named only at the end, so all the ranges of one batch have to come from
    // that one buffer.
    void BeginStaticBatching(const VertexChannelBindings& bindings, int32_t primitiveType) override;
    void StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const IndexBufferData& indices,
                         uint32_t firstIndexByte, uint32_t indexCount) override;
    void EndStaticBatching(VBO& vbo, const float m[16], int32_t transformType, uint32_t sourceChannels) override;
    // The maxima cover the whole batch, not one mesh, and must be known before the first mesh is
    // added. Two meshes of 24 vertices and 36 indices each need maxVertices of at least 48 and
    // maxIndices of at least 72.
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
                                                 int32_t dimension, int32_t depthFormat, uint32_t createFlags) override;
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override;
    void SetRenderTargets(int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int32_t mipLevel,
                          int32_t cubemapFace) override;
    void SetRenderTargetsWithFlags(int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                   int32_t mipLevel, int32_t cubemapFace, uint32_t flags) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void DiscardContents(RenderSurfaceHandle& surface) override;
    void ForgetActiveTargetContents() override;
    void ForgetSurfaceContents(RenderSurfaceHandle surface) override;
    void ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth) override;
    // The device keeps four active colour surfaces in m_ActiveColor, so meaningful indices are 0
    // to 3.
    RenderSurfaceHandle GetActiveRenderColorSurface(int32_t index) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() override;
    RenderSurfaceHandle GetBackBufferColorSurface() override;
    RenderSurfaceHandle GetBackBufferDepthSurface() override;
    void SetBackBufferColorSurface(RenderSurfaceHandle surface) override;
    void SetBackBufferDepthSurface(RenderSurfaceHandle surface) override;
    bool IsRenderTargetConfigValid(int32_t width, int32_t height, int32_t colorFormat, int32_t depthFormat) override;
    void SetSurfaceFlags(RenderSurfaceHandle surface, uint32_t flags, uint32_t keepMask) override;
    TextureID CreateTextureID() override;
    void FreeTextureID(TextureID texture) override;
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
    Int32Pair ReservedTextureQuery(TextureID texture, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) override;
    void ReservedTextureWrite(TextureID texture, int32_t a, int32_t b, int32_t c, const void* data, int32_t dataSize,
                              int32_t e) override;
    bool PresentsImmediately() override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    void PresentFrameWithOptions(const PresentOptions* options) override;
    bool IsValidState() override;
    bool HandleInvalidState() override;
    void ReservedDirectCall() override;
    void FinishRendering() override;
    uint32_t InsertCPUFence() override;
    uint32_t GetNextCPUFence() override;
    void WaitOnCPUFence(uint32_t fence) override;
    void AcquireThreadOwnership() override;
    void ReleaseThreadOwnership() override;
    void ImmediateShape(int32_t shape, float x, float y, float z, float size) override;
    // Takes only a position; normal, colour and texture coordinates come from their own calls. Set
    // those before the vertex they belong to, between ImmediateBegin and ImmediateEnd.
    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int32_t unit, float x, float y, float z) override;
    void ImmediateBegin(int32_t primitiveType) override;
    void ImmediateEnd() override;
    // The destination belongs to the caller and its size is not passed, so it cannot be checked
    // here. At four bytes per pixel, a 640 by 480 capture needs 1228800 bytes.
    bool CaptureScreenshot(int32_t left, int32_t bottom, int32_t width, int32_t height, uint8_t* rgba32) override;
    bool ReadbackImage(ImageReference& image, int32_t left, int32_t bottom, int32_t width, int32_t height,
                       int32_t destX, int32_t destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle source, RenderSurfaceHandle destination, int32_t x, int32_t y,
                               int32_t width, int32_t height) override;
    void BeforeDrawCall(bool immediateMode) override;
    void AfterDrawCall() override;
    bool IsPositionRequiredForTexGen(int32_t unit) const override;
    bool IsNormalRequiredForTexGen(int32_t unit) const override;
    bool IsPositionRequiredForTexGenAny() const override;
    bool IsNormalRequiredForTexGenAny() const override;
    void ReservedSyncCall(intptr_t argument) override;
    void ResetFrameStats() override;
    void BeginFrameStats() override;
    void EndFrameStats() override;
    void SaveStats() override;
    void RestoreStats() override;
    void SynchronizeStats() override;
    int32_t GetCurrentTargetWidth() const override;
    int32_t GetCurrentTargetHeight() const override;
    void ReservedNoOpA() override;
    void ReservedNoOpB() override;
    void ReloadDeviceResources() override;
    int32_t GetDefaultRTFormat() const override;
    int32_t GetDefaultHDRRTFormat() const override;
    void* GetNativeGfxDevice() override;
    intptr_t GetNativeTexturePointer(TextureID texture) override;
    uint32_t GetNativeTextureID(TextureID texture) override;
    void IssuePluginEvent(int32_t eventId) override;
    uint32_t CreateComputeBufferID() override;
    void FreeComputeBufferID(uint32_t buffer) override;
    void SetComputeBufferData(uint32_t buffer, const void* data, int32_t size) override;
    void GetComputeBufferData(uint32_t buffer, void* destination, int32_t size) override;
    void CopyComputeBufferCount(uint32_t source, uint32_t destination, int32_t destinationOffset) override;
    void SetRandomWriteTargetTexture(int32_t index, TextureID texture) override;
    void SetRandomWriteTargetBuffer(int32_t index, uint32_t buffer) override;
    void ClearRandomWriteTargets() override;
    ComputeProgramHandle CreateComputeProgram(const uint8_t* code, int32_t codeSize) override;
    void DestroyComputeProgram(ComputeProgramHandle& program) override;
    // Both arrays are indexed up to count - 1 and their lengths are not passed, so outBuffers must
    // have room for count handles.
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
    intptr_t ReservedQuery() override;
    bool SetCameraTargetIndex(int32_t index) override;

    void OnDeviceCreated(bool fromRenderThread) override;
    bool IsCombineModeSupported(uint32_t combineMode) override;
    void SetTexturesThreadable(TextureCombinersHandle combiners, const TextureBinding* bindings,
                               const float* texelSizes) override;
    // programs, params and paramsBuffers are parallel arrays: the same index in all three means
    // the same stage. Reordering one without the others would pair a program with another stage's
    // parameters.
    void SetShadersThreadable(const VertexChannelBindings* inputs, GpuProgram* programs[6],
                              const GpuProgramParameterSet* params[6], const uint8_t* paramsBuffers[6]) override;
    void CreateShaderParameters(Velquin::SubProgram* program, int32_t fogMode) override;
    void RegisterNativeTexture(TextureID texture, intptr_t nativeTexture) override;

private:
    // Lets the vertex buffers reach the device's private state; recording alone would not need it,
    // as Record is public. Friendship is not inherited, so a class derived from either buffer has
    // no such access.
    friend class RecordingVBO;
    friend class RecordingDynamicVBO;

    // The fields have no default values. A record made with plain default initialization holds
    // indeterminate numbers, so value-initialize it or fill every field.
    struct TextureRecord
    {
        int32_t kind;    // 2, 3 (3D) or 4 (cube)
        int32_t apiName; // second word: the name GetNativeTextureID answers
        int32_t width, height, depth, format, mipCount, dataSize;
    };

    void UpdateViewProjection();
    void StoreTexture(TextureID texture, int32_t kind, int32_t width, int32_t height, int32_t depth, int32_t format,
                      int32_t mipCount, int32_t dataSize);
    RenderSurfaceHandle NewSurface(const RenderSurfaceBase& description);

    Settings m_Settings;
    Int32Pair m_ReservedTextureAnswer{1, 1};
    int32_t m_ComputeHandles = 0; // compute programs and constant buffers handed out
    // Growing the vector can move its entries, so a pointer or reference to one is good only until
    // the next kept call or a clear. Copy the entry to hold it longer.
    std::vector<RecordedCall> m_Calls;
    // Holds one count per name, whichever address the name came from. Map nodes do not move on
    // insertion, so CountSlot can keep pointers to the counts; erasing an entry would leave such a
    // pointer dangling unless the slots are reset too. std::less<> allows a lookup by const char*
    // without building a std::string.
    std::map<std::string, int, std::less<>> m_CallCounts;
    // The counts of the names recorded last, by the name's address: a device that only counts (the
    // player's, the benchmarks') looked every call's name up in m_CallCounts by its text.
    struct CountSlot
    {
        // Compared as an address, not as text. Two equal literals at different addresses fill
        // different slots yet share one count in the map. Null marks an unused slot, and a reused
        // temporary buffer would be mistaken for the earlier name.
        const char* name = nullptr;
        // Points into m_CallCounts and owns nothing.
        int* count = nullptr;
    };
    // The device has more operations than slots, so different names can compete for one. A slot's
    // name must be checked before its count is used, or a call would be counted under another
    // operation.
    static constexpr size_t kCountSlots = 64;
    CountSlot m_CountSlots[kCountSlots];
    bool m_KeepCalls = true;
    bool m_ValidState = true;
    bool m_CanRecover = true;
    int m_PresentedFrames = 0;

    // Unlike the fields after them, the three matrices have no initializer here, so a constructor
    // has to fill them before any matrix getter is used.
    float m_World[16];
    float m_View[16];
    float m_Projection[16];
    int32_t m_WorldScaleKind = 0;
    bool m_WorldMirrored = false;
    bool m_UserBackface = false;
    bool m_FrontFaceFlipped = false;
    bool m_Wireframe = false;
    bool m_SRGBWrite = false;
    int32_t m_Viewport[4] = {0, 0, 0, 0};
    int32_t m_Scissor[4] = {0, 0, 0, 0};
    bool m_ScissorEnabled = false;
    float m_Color[4] = {1, 1, 1, 1};
    int m_EnabledLights = 0;
    // Indexed by shader stage, 0 to 5.
    bool m_ShaderActive[6] = {false, false, false, false, false, false};
    TextureID m_BoundTextures[16];
    // Starts at 1, so zero is not the first fence number. Being unsigned, it wraps to 0 instead of
    // overflowing when raised past 4294967295.
    uint32_t m_NextFence = 1;

    // unique_ptr keeps each state at a fixed address while the vector grows. With the states
    // stored directly, adding one could move the rest and break the m_Current… pointers and those
    // held by callers.
    std::vector<std::unique_ptr<GfxBlendState>> m_BlendStates;
    std::vector<std::unique_ptr<GfxDepthState>> m_DepthStates;
    std::vector<std::unique_ptr<GfxStencilState>> m_StencilStates;
    std::vector<std::unique_ptr<GfxRasterState>> m_RasterStates;
    // The four current pointers own nothing; null means no state of that kind is set, which
    // DescribeDepthTest relies on.
    const GfxBlendState* m_CurrentBlend = nullptr;
    const GfxDepthState* m_CurrentDepth = nullptr;
    const GfxStencilState* m_CurrentStencil = nullptr;
    const GfxRasterState* m_CurrentRaster = nullptr;

    std::map<int64_t, std::unique_ptr<TextureRecord>> m_Textures;
    // The texture combiners this device made and has not deleted (each its stage count), freed with the
    // device: a shader that outlives its device cannot give them back.
    std::map<const void*, std::unique_ptr<int32_t>> m_Combiners;
    // Starts at 1 because OpenGL keeps texture name 0 for its default texture, so a zero name
    // would read as no texture.
    int32_t m_NextApiName = 1;
    // As with the state objects, the indirection keeps a surface in place when others are added or
    // removed.
    std::vector<std::unique_ptr<RenderSurfaceBase>> m_Surfaces;
    RenderSurfaceHandle m_ActiveColor[4];
    RenderSurfaceHandle m_ActiveDepth;
    // Declared after the log, textures and surfaces, and members are destroyed in reverse order,
    // so this buffer, which refers back to the device, goes while those still exist.
    std::unique_ptr<RecordingDynamicVBO> m_DynamicVBO;

    // -1 means that no primitive type has been given yet.
    int32_t m_ImmediateType = -1;
    // Kept apart from m_LastImmediate so that a finished batch stays readable while the next one
    // is filled.
    std::vector<RecordedImmediateVertex> m_Immediate;
    std::vector<RecordedImmediateVertex> m_LastImmediate;
    int32_t m_LastImmediateType = -1;
    // The running attributes that the separate normal, colour and coordinate calls build up for
    // the next vertex. The braces zero all of it, so its colour starts at 0, 0, 0, 0, unlike
    // m_Color, which starts at all ones.
    RecordedImmediateVertex m_ImmediateCurrent{};
};

// A recording device allocated under the GfxDevice label (the player's device when no rendering
// context can be made; freed by CleanupGfxDevice).
RecordingGfxDevice* CreateRecordingGfxDevice(const RecordingGfxDevice::Settings& settings);
