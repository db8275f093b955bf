// The recording device: every operation is recorded with its arguments, and the state a device keeps
// is kept so that callers reading it back (matrices, viewport, lights, statistics) see what a real
// device would give them.
//
// It overrides every operation: it records the operation's name and arguments as text (`GetCalls`, `CountCalls`,
// `FindLastCall`; buffer operations as "VBO::..." and "DynamicVBO::..."), then keeps what a device keeps (matrices
// and derived built-ins, viewport, scissor, fog, lights, state objects, buffer copies, textures, surfaces,
// immediate-mode vertices, frame flags, statistics); operations with a base behaviour record and then run it.
// `Settings` chooses the renderer id, clip space, projection flips, threadability and whether program texts make
// `RecordingGpuProgram`s. For long runs (the player without a rendering context) `SetKeepCalls(false)` keeps only
// the per-name counts.
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Platform/NumberText/NumberText.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/MeshServices.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Memory/MemoryManager.h"

namespace
{
// Wraps a matrix pointer so that overload resolution reaches the Put that prints 16 floats. A bare
// float pointer would convert to const void* and be printed as an address.
struct Mat
{
    const float* m;
};
// The same wrapper for four floats. The pointer is read while the arguments are formatted, so it
// has to be valid just for the recording call; null prints as null.
struct Vec4
{
    const float* v;
};

// Args picks these overloads by the static type of each argument, so a bool prints as true or
// false while an int32_t flag prints as a number. A call site that wants the word form converts
// first, as CreateDepthState does.
void Put(std::string& s, bool v) { s += v ? "true" : "false"; }
void Put(std::string& s, int v) { s += std::to_string(v); }
void Put(std::string& s, unsigned v) { s += std::to_string(v); }
void Put(std::string& s, long v) { s += std::to_string(v); }
void Put(std::string& s, double v)
{
    char buffer[32];
    // %g keeps six significant digits: 0.1f widened to double prints as 0.1, and 1234567 prints as
    // 1.23457e+06. Values that differ beyond the sixth digit therefore share one text.
    CLocaleSnprintf(buffer, sizeof(buffer), "%g", v);
    s += buffer;
}
void Put(std::string& s, float v) { Put(s, double(v)); }
void Put(std::string& s, const char* v)
{
    if (!v)
        s += "null";
    else
        (s += '"') += v, s += '"';
}
// Goes through the C string, so the text ends at the first zero character even when the string is
// longer.
void Put(std::string& s, const std::string& v) { Put(s, v.c_str()); }
void Put(std::string& s, const void* v)
{
    // Null is spelled out because C libraries differ in what %p prints for it.
    if (!v)
    {
        s += "null";
        return;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%p", v);
    s += buffer;
}
void Put(std::string& s, TextureID v) { s += "tex:" + std::to_string(v.m_ID); }
void Put(std::string& s, RenderSurfaceHandle v) { Put(s, static_cast<const void*>(v.object)); }
// Prints n floats in brackets, separated by blanks: 1 and 0.5 become [1 0.5]. Args separates
// arguments with a comma and a blank, so an array still reads as one argument.
void PutFloats(std::string& s, const float* v, int n)
{
    if (!v)
    {
        s += "null";
        return;
    }
    s += '[';
    for (int i = 0; i < n; ++i)
    {
        if (i)
            s += ' ';
        Put(s, v[i]);
    }
    s += ']';
}
void Put(std::string& s, Mat v) { PutFloats(s, v.m, 16); }
void Put(std::string& s, Vec4 v) { PutFloats(s, v.v, 4); }

// Joins the arguments in call order: the fold over the comma operator runs from left to right, and
// `first` suppresses the separator before the first one. Args(3, true) gives "3, true".
template <class... T>
std::string Args(const T&... values)
{
    std::string s;
    bool first = true;
    auto one = [&](const auto& v)
    {
        if (!first)
            s += ", ";
        first = false;
        Put(s, v);
    };
    (one(values), ...);
    return s;
}

void Identity(float m[16])
{
    // Elements 0, 5, 10 and 15 are the diagonal of a 4x4 matrix stored as 16 floats, which holds
    // for either storage order.
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

// Returns one address per distinct description, so equal states can be compared by pointer.
// Equality is by bytes, which makes 0.0 and -0.0 two different states. Each entry is its own
// allocation, so growth of the vector does not move descriptions already handed out.
template <class Desc>
const Desc* FindOrAddState(std::vector<std::unique_ptr<Desc>>& cache, const Desc& desc)
{
    for (const std::unique_ptr<Desc>& s : cache)
        if (std::memcmp(s.get(), &desc, sizeof(Desc)) == 0)
            return s.get();
    cache.emplace_back(new Desc(desc));
    return cache.back().get();
}

// Counts primitives for the statistics of a dynamic chunk. Strips of n elements make n - 2
// triangles, and the guard keeps 0 or 1 elements from giving a negative number. A mode not listed
// counts as 0 primitives.
int ChunkPrimitiveCount(uint32_t mode, uint32_t vertices, uint32_t indices)
{
    switch (mode)
    {
    case kDrawTriangleStrip:
        return vertices >= 2 ? int(vertices) - 2 : 0;
    // Quads are counted as triangles: four vertices give 4 / 2 = 2.
    case kDrawQuads:
        return int(vertices / 2);
    case kDrawIndexedTriangleStrip:
        return indices >= 2 ? int(indices) - 2 : 0;
    case kDrawIndexedLines:
        return int(indices / 2);
    case kDrawIndexedPoints:
        return int(indices);
    case kDrawIndexedTriangles:
    case kDrawIndexedQuadsAsTriangles:
        return int(indices / 3);
    default:
        return 0;
    }
}
} // namespace

// Arguments are formatted only while calls are kept; otherwise only the count grows.
#define REC(...) (KeepsCalls() ? Record(__func__, Args(__VA_ARGS__)) : Record(__func__, std::string()))
// The name comes from __func__, so these macros belong directly in the method body; inside a
// lambda the call would be recorded under the lambda's operator name.
#define REC0() Record(__func__, std::string())
// The buffer classes pass a prefixed literal instead of __func__, which would give the method name
// without "VBO::" or "DynamicVBO::". The argument expressions are not evaluated while calls are
// not kept, so they must not have side effects that the caller relies on.
#define DEVICE_REC(device, name, ...)                                                                                  \
    ((device).KeepsCalls() ? (device).Record(name, Args(__VA_ARGS__)) : (device).Record(name, std::string()))

// ---- Buffers -----------------------------------------------------------------------------------------

RecordingVBO::RecordingVBO(RecordingGfxDevice& device) : m_Device(device) {}

RecordingVBO::~RecordingVBO() = default;

// Copies the caller's streams into one block of its own with new offsets. The first loop lays the
// streams out and finds the total size, the second copies the bytes. A negative vertex count is
// treated as 0, and the channel table is copied unchanged.
void RecordingVBO::UploadVertexData(const VertexUploadData& data)
{
    DEVICE_REC(m_Device, "VBO::UploadVertexData", data.vertexCount, data.bufferSize);
    std::memcpy(m_Channels, data.channels, sizeof(m_Channels));
    const uint32_t count = uint32_t(std::max(data.vertexCount, 0));
    size_t packed = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        m_Streams[s] = data.streams[s];
        if (data.streams[s].channelMask == 0)
        {
            // A stream without channels takes no room in the packed block. Its source offset is
            // dropped because it refers to the caller's layout, not to this one.
            m_Streams[s].offset = 0;
            m_Streams[s].channelMask = 0;
            continue;
        }
        m_Streams[s].offset = uint32_t(packed);
        packed += size_t(count) * data.streams[s].stride;
        // Rounds the start of the next stream up to a multiple of 16: three vertices of 12 bytes
        // end at 36, so the next stream starts at 48.
        packed = (packed + 15) & ~size_t(15);
    }
    // The whole block is zeroed before the copy, so a null source buffer leaves zeros, as do the
    // gaps between streams and the part that a short source does not cover.
    m_VertexData.assign(packed, 0);
    m_VertexCount = count;
    if (!data.buffer)
        return;
    // Runs after the block has its final size, since assign above may move the storage that the
    // destination pointers are taken from.
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        if (data.streams[s].channelMask == 0)
            continue;
        const size_t bytes = size_t(count) * data.streams[s].stride;
        // The source block must hold the stream; a short one is copied as far as it goes.
        const size_t available = size_t(std::max(data.bufferSize, 0)) > data.streams[s].offset
                                     ? size_t(data.bufferSize) - data.streams[s].offset
                                     : 0;
        std::memcpy(m_VertexData.data() + m_Streams[s].offset, data.buffer + data.streams[s].offset,
                    std::min(bytes, available));
    }
}

// Replaces the earlier indices entirely; a null pointer or a count of 0 or less leaves the list
// empty. The copy means the caller's array is not needed after the call.
void RecordingVBO::UploadIndexData(const IndexUploadData& data)
{
    DEVICE_REC(m_Device, "VBO::UploadIndexData", data.count);
    if (data.indices && data.count > 0)
        m_Indices.assign(data.indices, data.indices + data.count);
    else
        m_Indices.clear();
}

// The device's BeforeDrawCall comes first, so in the log each draw follows its own BeforeDrawCall
// entry. The draw then goes to the statistics with the primitive count for its topology and the
// given vertex count.
void RecordingVBO::DrawIndexRange(const VertexChannelBindings& bindings, uint32_t firstIndexByte, uint32_t indexCount,
                                  uint32_t topology, uint32_t firstVertex, uint32_t vertexCount)
{
    m_Device.BeforeDrawCall(false);
    DEVICE_REC(m_Device, "VBO::DrawIndexRange", firstIndexByte, indexCount, topology, firstVertex, vertexCount);
    m_Device.m_Stats.AddDrawCall(GetPrimitiveCount(int(indexCount), int(topology)), int(vertexCount));
}

// Draws with indices supplied by the caller rather than the uploaded ones. They are copied to
// m_LastDrawnIndices so they can be looked at after the call; m_Indices stays as it was.
void RecordingVBO::DrawWithIndices(const VertexChannelBindings& bindings, const uint16_t* indices, uint32_t indexCount,
                                   uint32_t topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                                   uint32_t drawVertexCount)
{
    m_Device.BeforeDrawCall(false);
    m_Device.Record("VBO::DrawWithIndices",
                    Args(indexCount, topology, vertexRangeBegin, vertexRangeEnd, drawVertexCount));
    // An empty draw clears the list, so the indices of an earlier draw are not mistaken for those
    // of this one.
    if (indices && indexCount)
        m_LastDrawnIndices.assign(indices, indices + indexCount);
    else
        m_LastDrawnIndices.clear();
    m_Device.m_Stats.AddDrawCall(GetPrimitiveCount(int(indexCount), int(topology)), int(drawVertexCount));
}

void RecordingVBO::RecreateBuffers() { m_Device.Record("VBO::RecreateBuffers", std::string()); }
void RecordingVBO::ForgetBuffers() { m_Device.Record("VBO::ForgetBuffers", std::string()); }

// Hands out a pointer straight into the stored block, so writes through it change the kept data at
// once. Fails for a stream index out of range, for a stream whose mode is 0 and before any vertex
// data exists. A new UploadVertexData reassigns the block and ends the life of the pointer.
bool RecordingVBO::MapVertexStream(MappedVertexStream& out, uint32_t stream)
{
    if (stream >= kMaxVertexStreams || m_StreamModes[stream] == 0 || m_VertexData.empty())
        return false;
    out.buffer = m_VertexData.data() + m_Streams[stream].offset;
    out.channelMask = m_Streams[stream].channelMask;
    out.stride = m_Streams[stream].stride;
    out.vertexCount = m_VertexCount;
    m_StreamMapped[stream] = true;
    return true;
}

// Clears the mark set by MapVertexStream. There is nothing to copy back, and an index out of range
// is ignored.
void RecordingVBO::UnmapVertexStream(uint32_t stream)
{
    if (stream < kMaxVertexStreams)
        m_StreamMapped[stream] = false;
}

// Counts the packed vertex block, including the padding between streams, and two bytes for each
// index.
uint32_t RecordingVBO::GetGpuMemorySize() const { return uint32_t(m_VertexData.size() + m_Indices.size() * 2); }

// Gives the caller room for one chunk and remembers its layout for ReleaseChunk and DrawChunk. The
// order is acquire, write, release, draw. The buffers are reused, so the returned pointers hold
// until the next acquire, and old contents are not cleared.
bool RecordingDynamicVBO::AcquireChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices,
                                       uint32_t renderMode, void** outVertices, uint16_t** outIndices)
{
    DEVICE_REC(m_Device, "DynamicVBO::AcquireChunk", channelMask, maxVertices, maxIndices, renderMode);
    // A requested failure applies to a single call: the flag is cleared before returning, so the
    // next acquire succeeds. The refused call is still in the log, and the layout and contents of
    // the previous chunk stay untouched.
    if (m_FailNextAcquire)
    {
        m_FailNextAcquire = false;
        if (outVertices)
            *outVertices = nullptr;
        if (outIndices)
            *outIndices = nullptr;
        return false;
    }
    m_ChunkPending = true;
    m_LastChunkChannelMask = channelMask;
    m_LastChunkStride = uint32_t(VertexChannelMaskStride(channelMask));
    m_LastRenderMode = renderMode;
    m_MaxVertices = maxVertices;
    m_MaxIndices = maxIndices;
    // Room for at least eight vertices and one index is reserved even when the caller asks for
    // fewer; asking for 3 vertices of 20 bytes gives 160 bytes.
    m_Vertices.resize(size_t(std::max<uint32_t>(maxVertices, 8)) * m_LastChunkStride);
    m_Indices.resize(std::max<uint32_t>(maxIndices, 1));
    if (outVertices)
        *outVertices = m_Vertices.data();
    if (outIndices)
        *outIndices = m_Indices.data();
    return true;
}

// Takes the counts really written, which may be smaller than the acquired maximum, and copies that
// part to m_LastVertices and m_LastIndices. The copies survive the next acquire, which reuses the
// working buffers.
void RecordingDynamicVBO::ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices)
{
    DEVICE_REC(m_Device, "DynamicVBO::ReleaseChunk", actualVertices, actualIndices);
    m_ChunkPending = false;
    // Clamps the count to what the buffer holds, so the copy below cannot run past its end: with
    // room for 8 vertices a release of 10 counts as 8. A channel mask with stride 0 would divide
    // by zero, hence the minimum of 1.
    actualVertices =
        std::min<uint32_t>(actualVertices, uint32_t(m_Vertices.size() / std::max<uint32_t>(m_LastChunkStride, 1)));
    actualIndices = std::min<uint32_t>(actualIndices, uint32_t(m_Indices.size()));
    m_LastChunkVertices = actualVertices;
    m_LastChunkIndices = actualIndices;
    m_LastVertices.assign(m_Vertices.begin(), m_Vertices.begin() + size_t(actualVertices) * m_LastChunkStride);
    m_LastIndices.assign(m_Indices.begin(), m_Indices.begin() + actualIndices);
}

// Draws the chunk last released, with the mode given at acquire. It does not consume the chunk, so
// the same one may be drawn several times, each counted as a draw.
void RecordingDynamicVBO::DrawChunk(const VertexChannelBindings&)
{
    m_Device.BeforeDrawCall(false);
    DEVICE_REC(m_Device, "DynamicVBO::DrawChunk", m_LastChunkVertices, m_LastChunkIndices, m_LastRenderMode);
    // An empty chunk appears in the log but does not raise the draw count.
    if (m_LastChunkVertices == 0)
        return;
    m_Device.m_Stats.AddDrawCall(ChunkPrimitiveCount(m_LastRenderMode, m_LastChunkVertices, m_LastChunkIndices),
                                 int(m_LastChunkVertices));
}

void RecordingDynamicVBO::RecreateBuffers() { m_Device.Record("DynamicVBO::RecreateBuffers", std::string()); }

// ---- Device ------------------------------------------------------------------------------------------

RecordingGfxDevice::RecordingGfxDevice() : RecordingGfxDevice(Settings()) {}

// Sets up what a caller could read before its first call: identity matrices, a viewport of the
// configured size and back-buffer surfaces that are already the active targets.
RecordingGfxDevice::RecordingGfxDevice(const Settings& settings) : m_Settings(settings)
{
    SetRendererInfo(settings.renderer, settings.usesGLClipSpace);
    SetThreadable(settings.threadable);
    SetDepthBufferKind(settings.depthBufferKind);
    Identity(m_World);
    Identity(m_View);
    Identity(m_Projection);
    m_Viewport[2] = settings.width;
    m_Viewport[3] = settings.height;
    RenderSurfaceBase color;
    color.width = settings.width;
    color.height = settings.height;
    color.backBuffer = true;
    // The depth surface is copied after backBuffer is set, so both surfaces carry that mark and
    // DestroyRenderSurface refuses to delete them.
    RenderSurfaceBase depth = color;
    depth.colorSurface = false;
    m_BackBufferColor = NewSurface(color);
    m_BackBufferDepth = NewSurface(depth);
    m_ActiveColor[0] = m_BackBufferColor;
    m_ActiveDepth = m_BackBufferDepth;
    m_Stats.SetScreenParams(settings.width, settings.height, -1, -1, -1, -1);
}

// The texture id map lives outside the device and holds the addresses of the texture records. The
// entries are removed here, before the member destructors free those records.
RecordingGfxDevice::~RecordingGfxDevice()
{
    for (auto& entry : m_Textures)
        TextureIdMapRemove(TextureID(entry.first));
}

// The names in the order of recording, one entry per call. The list is empty while calls are not
// kept.
std::vector<std::string> RecordingGfxDevice::GetCallNames() const
{
    std::vector<std::string> names;
    names.reserve(m_Calls.size());
    for (const RecordedCall& call : m_Calls)
        names.push_back(call.name);
    return names;
}

// Reads the counters rather than the list, so it also answers while calls are not kept. A name
// that was not recorded since the last ClearCalls gives 0.
int RecordingGfxDevice::CountCalls(const std::string& name) const
{
    auto it = m_CallCounts.find(name);
    return it == m_CallCounts.end() ? 0 : it->second;
}

// Searches backwards, so the latest of several calls with the same name is found. The pointer
// refers to the device's own list and must not be used after ClearCalls; null means no such call
// was kept.
const RecordedCall* RecordingGfxDevice::FindLastCall(const std::string& name) const
{
    for (auto it = m_Calls.rbegin(); it != m_Calls.rend(); ++it)
        if (it->name == name)
            return &*it;
    return nullptr;
}

// The slots hold pointers into the count map, so they are emptied together with it. A slot left
// filled would make the next Record of that name write to a freed node.
void RecordingGfxDevice::ClearCalls()
{
    m_Calls.clear();
    m_CallCounts.clear();
    std::fill(std::begin(m_CountSlots), std::end(m_CountSlots), CountSlot{});
}

// Counts the call and, while calls are kept, appends it with its arguments. The name must be a
// string that stays in place with unchanged text, such as a literal or __func__, because the slot
// recognises it by address alone.
void RecordingGfxDevice::Record(const char* name, const std::string& arguments)
{
    // A small direct-mapped cache saves the string lookup in the map for a repeated call. Two
    // names that fall into one slot just evict each other: the counts live in the map, so a
    // collision costs a lookup and loses nothing.
    CountSlot& slot = m_CountSlots[(reinterpret_cast<uintptr_t>(name) >> 3) % kCountSlots];
    if (slot.name != name)
    {
        // The map is searched by text, so the same name at two addresses adds to one count.
        auto it = m_CallCounts.find(name);
        if (it == m_CallCounts.end())
            it = m_CallCounts.emplace(name, 0).first;
        // The map's nodes stay where they are until ClearCalls.
        slot = CountSlot{name, &it->second};
    }
    ++*slot.count;
    if (m_KeepCalls)
        m_Calls.push_back(RecordedCall{name, arguments});
}

// Creates the dynamic buffer on first use and returns the same one afterwards. Unlike
// GetDynamicVBO it records nothing, so looking at the buffer does not change the log.
RecordingDynamicVBO& RecordingGfxDevice::GetRecordingDynamicVBO()
{
    if (!m_DynamicVBO)
        m_DynamicVBO.reset(new RecordingDynamicVBO(*this));
    return *m_DynamicVBO;
}

// The total over the four caches, which counts distinct descriptions: creating the same state
// twice raises it once.
int RecordingGfxDevice::GetStateObjectCount() const
{
    return int(m_BlendStates.size() + m_DepthStates.size() + m_StencilStates.size() + m_RasterStates.size());
}

// Rebuilds the product projection * view. It has to run after every change of either matrix,
// because the result is stored and not computed on reading.
void RecordingGfxDevice::UpdateViewProjection()
{
    // Takes the device projection, with clip space and flip applied, rather than m_Projection,
    // which keeps the matrix as the caller passed it.
    Matrix4x4f proj(m_BuiltinParamValues.GetMatrix(kShaderMatProj)), view(m_View), vp;
    MultiplyMatrices4x4(&proj, &view, &vp);
    m_BuiltinParamValues.SetMatrix(kShaderMatViewProj, vp.m_Data);
}

// The device owns the surface and the handle is a plain pointer to it. Each surface is a separate
// allocation, so handles stay valid while the list grows, until DestroyRenderSurface removes their
// entry.
RenderSurfaceHandle RecordingGfxDevice::NewSurface(const RenderSurfaceBase& description)
{
    m_Surfaces.emplace_back(new RenderSurfaceBase(description));
    return RenderSurfaceHandle(m_Surfaces.back().get());
}

// Keeps the description of an upload, not its pixels, and publishes the record's address in the
// texture id map. The three full uploads share this step.
void RecordingGfxDevice::StoreTexture(TextureID texture, int32_t kind, int32_t width, int32_t height, int32_t depth,
                                      int32_t format, int32_t mipCount, int32_t dataSize)
{
    std::unique_ptr<TextureRecord>& record = m_Textures[texture.m_ID];
    // A second upload to the same id reuses the record, so its apiName and its address, which
    // GetNativeTexturePointer returns, stay the same while the description is replaced.
    if (!record)
    {
        record.reset(new TextureRecord());
        record->apiName = m_NextApiName++;
    }
    record->kind = kind;
    record->width = width;
    record->height = height;
    record->depth = depth;
    record->format = format;
    record->mipCount = mipCount;
    record->dataSize = dataSize;
    TextureIdMapInsert(texture, reinterpret_cast<intptr_t>(record.get()));
}

void RecordingGfxDevice::InvalidateState() { REC0(); }
// The entry is recorded before the base behaviour runs, so operations that the base performs
// through this device follow it in the log. The other methods that record and then call the base
// keep this order.
void RecordingGfxDevice::BeforePluginRender()
{
    REC0();
    GfxDevice::BeforePluginRender();
}
void RecordingGfxDevice::AfterPluginRender()
{
    REC0();
    GfxDevice::AfterPluginRender();
}
void RecordingGfxDevice::SetDeviceHint(int32_t value)
{
    REC(value);
    GfxDevice::SetDeviceHint(value);
}

// The clear is recorded with its values; no surface or other kept state changes, as surfaces hold
// descriptions and no pixels. A null colour is printed as null.
void RecordingGfxDevice::Clear(uint32_t clearFlags, const float color[4], float depth, int32_t stencil)
{
    REC(clearFlags, Vec4{color}, depth, stencil);
}

// The flip is part of the device projection, so the view-projection is rebuilt after the base has
// taken the new value.
void RecordingGfxDevice::SetProjectionFlipped(bool flipped)
{
    REC(flipped);
    // With this setting the request shows in the log, but the kept projection state and the
    // view-projection stay as they are.
    if (m_Settings.ignoresProjectionFlip)
        return;
    GfxDevice::SetProjectionFlipped(flipped);
    UpdateViewProjection();
}

// The returned handle is the address of the cached description under another type. SetBlendState
// casts it back, so it must be given handles that came from here. The depth, stencil and raster
// states work the same way.
const DeviceBlendState* RecordingGfxDevice::CreateBlendState(const GfxBlendState& state)
{
    REC(state.srcBlend, state.dstBlend, state.srcBlendAlpha, state.dstBlendAlpha, state.blendOp, state.blendOpAlpha,
        state.renderTargetWriteMask, state.alphaTest);
    return reinterpret_cast<const DeviceBlendState*>(FindOrAddState(m_BlendStates, state));
}

const DeviceDepthState* RecordingGfxDevice::CreateDepthState(const GfxDepthState& state)
{
    REC(bool(state.depthWrite), state.depthFunc);
    return reinterpret_cast<const DeviceDepthState*>(FindOrAddState(m_DepthStates, state));
}

const DeviceStencilState* RecordingGfxDevice::CreateStencilState(const GfxStencilState& state)
{
    REC(bool(state.stencilEnable), int(state.readMask), int(state.writeMask), state.front.func, state.back.func);
    return reinterpret_cast<const DeviceStencilState*>(FindOrAddState(m_StencilStates, state));
}

const DeviceRasterState* RecordingGfxDevice::CreateRasterState(const GfxRasterState& state)
{
    REC(state.cullMode, state.depthBias, state.slopeScaledDepthBias);
    return reinterpret_cast<const DeviceRasterState*>(FindOrAddState(m_RasterStates, state));
}

// Records the reference value together with its property id, so the log shows which property it
// was bound to; the base then carries out the operation.
void RecordingGfxDevice::RecordSetBlendState(const DeviceBlendState* state, const FloatPropertyRef& alphaRef,
                                             const PropertySheet& props)
{
    REC(static_cast<const void*>(state), alphaRef.val, alphaRef.nameId);
    GfxDevice::RecordSetBlendState(state, alphaRef, props);
}

// Keeps the description behind the handle as the current blend state; the alpha reference goes to
// the log alone. Null is accepted and leaves no current state.
void RecordingGfxDevice::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    REC(static_cast<const void*>(state), alphaRef);
    m_CurrentBlend = reinterpret_cast<const GfxBlendState*>(state);
}

void RecordingGfxDevice::SetRasterState(const DeviceRasterState* state)
{
    REC(static_cast<const void*>(state));
    m_CurrentRaster = reinterpret_cast<const GfxRasterState*>(state);
}

void RecordingGfxDevice::SetDepthState(const DeviceDepthState* state)
{
    REC(static_cast<const void*>(state));
    m_CurrentDepth = reinterpret_cast<const GfxDepthState*>(state);
}

// The reference value is part of the call and not of the state object, so one stencil state can be
// set with different references.
void RecordingGfxDevice::SetStencilState(const DeviceStencilState* state, int32_t stencilRef)
{
    REC(static_cast<const void*>(state), stencilRef);
    m_CurrentStencil = reinterpret_cast<const GfxStencilState*>(state);
}

void RecordingGfxDevice::SetSRGBWrite(bool enable)
{
    REC(enable);
    m_SRGBWrite = enable;
}
// Reading the flag is recorded too, so queries by the caller appear in the log and in the counts.
bool RecordingGfxDevice::GetSRGBWrite()
{
    REC0();
    return m_SRGBWrite;
}

// The front face is turned over on a change of the value, not on every call. SetWorldMatrixType
// toggles the same flag for mirrored matrices, so an inverted mode and a mirrored matrix together
// cancel out.
void RecordingGfxDevice::SetUserBackfaceMode(bool invert)
{
    REC(invert);
    // The old value must still be in m_UserBackface here. Setting true twice flips once; setting
    // false after that flips back.
    if (invert != m_UserBackface)
        m_FrontFaceFlipped = !m_FrontFaceFlipped;
    m_UserBackface = invert;
}

void RecordingGfxDevice::SetWireframe(bool wire)
{
    REC(wire);
    m_Wireframe = wire;
}
// Unlike GetSRGBWrite, this read leaves no entry in the log.
bool RecordingGfxDevice::GetWireframe() const { return m_Wireframe; }

void RecordingGfxDevice::SetWorldMatrixAndType(const float m[16], int32_t transformType)
{
    REC(Mat{m}, transformType);
    GfxDevice::SetWorldMatrixAndType(m, transformType);
}

// Changes the world matrix alone. The view-projection does not contain it, and GetWorldViewMatrix
// multiplies on demand, so nothing has to be derived here.
void RecordingGfxDevice::SetWorldMatrix(const float m[16])
{
    REC(Mat{m});
    std::memcpy(m_World, m, sizeof(m_World));
}

// Stores the view both as the plain copy and as a built-in, then rebuilds the view-projection.
void RecordingGfxDevice::SetViewMatrix(const float m[16])
{
    REC(Mat{m});
    std::memcpy(m_View, m, sizeof(m_View));
    m_BuiltinParamValues.SetMatrix(kShaderMatView, m);
    // Setting the view resets the world matrix, so a caller sets the view first and the world
    // matrix after it. This follows the last read of m, so a pointer obtained from GetWorldMatrix
    // can be passed in.
    Identity(m_World);
    UpdateViewProjection();
}

// Keeps two versions: m_Projection as passed, which GetProjectionMatrix returns, and the device
// version, which GetDeviceProjectionMatrix returns and the view-projection is built from.
void RecordingGfxDevice::SetProjectionMatrix(const float m[16])
{
    REC(Mat{m});
    std::memcpy(m_Projection, m, sizeof(m_Projection));
    float device[16];
    // The conversion works in place, so it gets a copy and the caller's matrix stays unchanged.
    std::memcpy(device, m, sizeof(device));
    CalculateDeviceProjectionMatrix(device, m_UsesGLClipSpace, m_ProjectionFlipped);
    m_BuiltinParamValues.SetMatrix(kShaderMatProj, device);
    UpdateViewProjection();
}

// Computes view * world at the time of the call, so it reflects the latest setting of both. It
// writes 16 floats, 64 bytes, to out.
void RecordingGfxDevice::GetWorldViewMatrix(float out[16]) const
{
    Matrix4x4f view(m_View), world(m_World), result;
    MultiplyMatrices4x4(&view, &world, &result);
    std::memcpy(out, result.m_Data, 64);
}

// These return pointers to the live matrices, not snapshots: a later SetViewMatrix also changes
// what an earlier GetWorldMatrix pointer shows. Copy the 16 floats to keep a value.
const float* RecordingGfxDevice::GetWorldMatrix() const { return m_World; }
const float* RecordingGfxDevice::GetViewMatrix() const { return m_View; }
const float* RecordingGfxDevice::GetProjectionMatrix() const { return m_Projection; }
const float* RecordingGfxDevice::GetDeviceProjectionMatrix() const
{
    return m_BuiltinParamValues.GetMatrix(kShaderMatProj);
}

void RecordingGfxDevice::SetBuiltinScale(float s)
{
    REC(s);
    GfxDevice::SetBuiltinScale(s);
}

// A change of the mirrored flag turns the front face over, since a mirrored transform reverses the
// winding of triangles. Repeating the same value leaves it alone; the old value is compared before
// it is replaced.
void RecordingGfxDevice::SetWorldMatrixType(int32_t scaleKind, bool mirrored)
{
    REC(scaleKind, mirrored);
    if (mirrored != m_WorldMirrored)
        m_FrontFaceFlipped = !m_FrontFaceFlipped;
    m_WorldScaleKind = scaleKind;
    m_WorldMirrored = mirrored;
}

void RecordingGfxDevice::SetFFLighting(bool lightingOn, bool separateSpecular, int32_t colorMaterial)
{
    REC(lightingOn, separateSpecular, colorMaterial);
}

// Logs the property ids of the five inputs rather than their values; SetMaterial is the operation
// that logs values.
void RecordingGfxDevice::RecordSetMaterial(const VectorPropertyRef& ambient, const VectorPropertyRef& diffuse,
                                           const VectorPropertyRef& specular, const VectorPropertyRef& emissive,
                                           const FloatPropertyRef& shininess, const PropertySheet& props)
{
    REC(ambient.nameId, diffuse.nameId, specular.nameId, emissive.nameId, shininess.nameId);
    GfxDevice::RecordSetMaterial(ambient, diffuse, specular, emissive, shininess, props);
}

// The material goes to the log alone, whereas SetColor also keeps its value in the device.
void RecordingGfxDevice::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                     const float emissive[4], float shininess)
{
    REC(Vec4{ambient}, Vec4{diffuse}, Vec4{specular}, Vec4{emissive}, shininess);
}

void RecordingGfxDevice::RecordSetColor(const VectorPropertyRef& color, const PropertySheet& props)
{
    REC(color.nameId);
    GfxDevice::RecordSetColor(color, props);
}

void RecordingGfxDevice::SetColor(const float color[4])
{
    REC(Vec4{color});
    std::memcpy(m_Color, color, sizeof(m_Color));
}

// The rectangle is stored as given, without clamping to the active target, and GetViewport returns
// the same four numbers.
void RecordingGfxDevice::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    REC(x, y, width, height);
    m_Viewport[0] = x, m_Viewport[1] = y, m_Viewport[2] = width, m_Viewport[3] = height;
}

void RecordingGfxDevice::GetViewport(int32_t out[4]) const { std::memcpy(out, m_Viewport, sizeof(m_Viewport)); }

// Setting a rectangle also enables the scissor test; there is no separate call for it.
void RecordingGfxDevice::SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    REC(x, y, width, height);
    m_Scissor[0] = x, m_Scissor[1] = y, m_Scissor[2] = width, m_Scissor[3] = height;
    m_ScissorEnabled = true;
}

// Leaves the rectangle in place, so GetScissorRect still returns the last one. Callers use
// IsScissorEnabled to learn whether it applies.
void RecordingGfxDevice::DisableScissor()
{
    REC0();
    m_ScissorEnabled = false;
}
bool RecordingGfxDevice::IsScissorEnabled() const { return m_ScissorEnabled; }
void RecordingGfxDevice::GetScissorRect(int32_t out[4]) const { std::memcpy(out, m_Scissor, sizeof(m_Scissor)); }

// The object behind the handle is a single integer holding the stage count, which
// SetTexturesThreadable reads back to know how many bindings it gets. A count below 0 or above
// maxTexUnits gives an empty handle; a count of 0 gives a real one.
TextureCombinersHandle RecordingGfxDevice::CreateTextureCombiners(int32_t count, const TexEnvCombiner* stages,
                                                                  const PropertySheet* props,
                                                                  bool usesVertexColorOrLighting, bool separateSpecular)
{
    REC(count, usesVertexColorOrLighting, separateSpecular);
    if (count < 0 || count > gGraphicsCaps.maxTexUnits)
        return TextureCombinersHandle();
    auto combiners = std::make_unique<int32_t>(count);
    // The address is taken before the pointer is moved into the map, where it serves as the key
    // for DeleteTextureCombiners.
    int32_t* object = combiners.get();
    m_Combiners.emplace(object, std::move(combiners));
    return TextureCombinersHandle(object);
}

// Erasing by address frees the integer behind the handle; an empty handle matches no entry. The
// caller's handle is reset, but copies of it elsewhere are not and must not be used any more.
void RecordingGfxDevice::DeleteTextureCombiners(TextureCombinersHandle& combiners)
{
    REC(static_cast<const void*>(combiners.object));
    m_Combiners.erase(combiners.object);
    combiners.Reset();
}

void RecordingGfxDevice::SetTextureCombiners(TextureCombinersHandle combiners, const PropertySheet*)
{
    REC(static_cast<const void*>(combiners.object));
}

// Units 0 to 15 are remembered in one table shared by all shader stages, so a later stage binding
// the same unit replaces the entry. Other units appear in the log alone.
void RecordingGfxDevice::SetTexture(int32_t shaderStage, int32_t unit, int32_t samplerUnit, TextureID texture,
                                    int32_t dimension, float mipBias)
{
    REC(shaderStage, unit, samplerUnit, texture, dimension, mipBias);
    if (unit >= 0 && unit < 16)
        m_BoundTextures[unit] = texture;
}

void RecordingGfxDevice::SetTextureParams(TextureID texture, int32_t dimension, int32_t filterMode, int32_t wrapMode,
                                          int32_t anisoLevel, bool hasMipMaps, int32_t colorSpace)
{
    REC(texture, dimension, filterMode, wrapMode, anisoLevel, hasMipMaps, colorSpace);
}

void RecordingGfxDevice::SetTextureTransform(int32_t unit, int32_t dimension, int32_t texGenMode, bool identity,
                                             const float m[16])
{
    REC(unit, dimension, texGenMode, identity, Mat{m});
}

void RecordingGfxDevice::SetTextureName(TextureID texture, const char* name) { REC(texture, name); }

void RecordingGfxDevice::SetMaterialProperties(const MaterialPropertyBlock& block)
{
    REC(int(block.GetProperties().size()), int(block.GetValues().size()));
    GfxDevice::SetMaterialProperties(block);
}

// The base is asked first and its program is returned if it makes one. Otherwise, with
// createsPrograms set, the start of the text decides, and it must fit the renderer the device was
// configured as. Any other text gives null. The log keeps the first 16 characters of the source.
GpuProgram* RecordingGfxDevice::CreateGpuProgram(const std::string& source, CreateGpuProgramOutput& output)
{
    REC(source.substr(0, 16));
    GpuProgram* program = GfxDevice::CreateGpuProgram(source, output);
    if (program || !m_Settings.createsPrograms)
        return program;
    const char* text = source.c_str();
    // A text starting with !!GLES3 also starts with !!GLES, so the longer mark is tested first and
    // excluded from the shorter one. Without this a GLES3 text would be accepted by a GLES2
    // renderer.
    const bool gles3 = std::strncmp(text, "!!GLES3", 7) == 0;
    const bool gles = !gles3 && std::strncmp(text, "!!GLES", 6) == 0;
    const bool metal = std::strncmp(text, "metal_vs", 8) == 0 || std::strncmp(text, "metal_fs", 8) == 0;
    if ((gles3 && m_Renderer == kGfxRendererOpenGLES30) ||
        (gles && (m_Renderer == kGfxRendererOpenGLES20 || m_Renderer == kGfxRendererOpenGLES20Alt)) ||
        (metal && m_Renderer == kGfxRendererMetal))
        return new RecordingGpuProgram(source);
    return nullptr;
}

// A threadable device logs the call without arguments and leaves the work to the base. Otherwise
// the six program pointers are logged here and the stages noted as active, and no program is
// applied.
void RecordingGfxDevice::SetShadersMainThread(Velquin::SubProgram* programs[6], const PropertySheet* props)
{
    if (m_IsThreadable)
    {
        REC0();
        GfxThreadableDevice::SetShadersMainThread(programs, props);
        return;
    }
    std::string args;
    for (int i = 0; i < 6; ++i)
    {
        // A null array switches all six stages off, as does a null entry for its own stage.
        m_ShaderActive[i] = programs && programs[i];
        args += (i ? ", " : "") + Args(static_cast<const void*>(programs ? programs[i] : nullptr));
    }
    Record(__func__, args);
}

bool RecordingGfxDevice::IsShaderActive(int32_t stage) const
{
    // A stage outside 0 to 5 counts as inactive, and the range is checked before the array is
    // read.
    return stage >= 0 && stage < 6 && m_ShaderActive[stage];
}
void RecordingGfxDevice::DestroySubProgram(Velquin::SubProgram* subProgram)
{
    REC(static_cast<const void*>(subProgram));
}

// The address is recorded before the base takes the program, so the log can be matched with
// programs that are gone.
void RecordingGfxDevice::DestroyGpuProgram(GpuProgram* program)
{
    REC(static_cast<const void*>(program));
    GfxDevice::DestroyGpuProgram(program);
}

void RecordingGfxDevice::SetConstantBufferInfo(int32_t nameId, int32_t size) { REC(nameId, size); }

// Can lower the number of enabled lights but not raise it. With five enabled, a start of 2 leaves
// two and a start of 7 leaves five; a negative start is treated as 0.
void RecordingGfxDevice::DisableLights(int32_t startLight)
{
    REC(startLight);
    m_EnabledLights = std::min(m_EnabledLights, std::max(startLight, 0));
}

void RecordingGfxDevice::SetLight(int32_t index, const GfxVertexLight& light)
{
    REC(index, light.type, Vec4{light.color}, light.range, light.spotAngle);
    // Vertex lights have indices 0 to 7. A call outside that range is recorded but changes neither
    // the light values nor the count.
    if (index < 0 || index >= 8)
        return;
    SetupVertexLight(*this, index, light);
    // The count is the highest index set plus one, so setting just light 3 gives 4. Setting a
    // lower light later does not reduce it; DisableLights does.
    m_EnabledLights = std::max(m_EnabledLights, index + 1);
}

void RecordingGfxDevice::SetAmbient(const float color[4])
{
    REC(Vec4{color});
    // The colour is kept as a built-in vector, so it is read back like the other built-in
    // parameters.
    m_BuiltinParamValues.SetVector(kShaderVecLightModelAmbient, color[0], color[1], color[2], color[3]);
}

void RecordingGfxDevice::RecordEnableFog(int32_t fogMode, const FloatPropertyRef& start, const FloatPropertyRef& end,
                                         const FloatPropertyRef& density, const VectorPropertyRef& color,
                                         const PropertySheet& props)
{
    REC(fogMode, start.nameId, end.nameId, density.nameId, color.nameId);
    GfxDevice::RecordEnableFog(fogMode, start, end, density, color, props);
}

void RecordingGfxDevice::EnableFog(const GfxFogParams& fog)
{
    REC(fog.fogMode, Vec4{fog.color}, fog.start, fog.end, fog.density);
    m_FogParams = fog;
}

void RecordingGfxDevice::DisableFog()
{
    REC0();
    // Mode 0 marks fog as off. The colour, range and density of the last EnableFog stay in
    // m_FogParams, so check the mode before using them.
    m_FogParams.fogMode = 0;
}

// The buffer is made before the call is recorded because its address is the argument that later
// entries are matched with. The caller gives it back through DeleteVBO.
VBO* RecordingGfxDevice::CreateVBO()
{
    RecordingVBO* vbo = new RecordingVBO(*this);
    LinkVBO(vbo);
    REC(static_cast<const void*>(vbo));
    return vbo;
}

void RecordingGfxDevice::DeleteVBO(VBO* vbo)
{
    REC(static_cast<const void*>(vbo));
    if (!vbo)
        return;
    // The buffer leaves the device's list before it is freed; otherwise a later walk over the list
    // would reach a deleted object.
    UnlinkVBO(vbo);
    delete vbo;
}

// Each request adds an entry to the log. Code that just wants to look at the chunk uses
// GetRecordingDynamicVBO.
DynamicVBO& RecordingGfxDevice::GetDynamicVBO()
{
    REC0();
    return GetRecordingDynamicVBO();
}

void RecordingGfxDevice::BeginSkinning(int32_t maxSkinCount)
{
    REC(maxSkinCount);
    GfxDevice::BeginSkinning(maxSkinCount);
}

// The job is summed up as vertex count, bones per vertex and destination. The actual work and the
// result come from the base.
bool RecordingGfxDevice::SkinMesh(const CpuSkinningJob& info, VBO* destination)
{
    REC(info.vertexCount, info.bonesPerVertex, static_cast<const void*>(destination));
    return GfxDevice::SkinMesh(info, destination);
}

void RecordingGfxDevice::EndSkinning()
{
    REC0();
    GfxDevice::EndSkinning();
}

void RecordingGfxDevice::BeginStaticBatching(const VertexChannelBindings& bindings, int32_t primitiveType)
{
    REC(primitiveType);
    GfxDevice::BeginStaticBatching(bindings, primitiveType);
}

void RecordingGfxDevice::StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const IndexBufferData& indices,
                                         uint32_t firstIndexByte, uint32_t indexCount)
{
    REC(firstVertex, vertexCount, firstIndexByte, indexCount);
    GfxDevice::StaticBatchMesh(firstVertex, vertexCount, indices, firstIndexByte, indexCount);
}

void RecordingGfxDevice::EndStaticBatching(VBO& vbo, const float m[16], int32_t transformType, uint32_t sourceChannels)
{
    REC(static_cast<const void*>(&vbo), transformType, sourceChannels);
    GfxDevice::EndStaticBatching(vbo, m, transformType, sourceChannels);
}

void RecordingGfxDevice::BeginDynamicBatching(const VertexChannelBindings& bindings, uint32_t channelMask,
                                              uint32_t maxVertices, uint32_t maxIndices, int32_t primitiveType)
{
    REC(channelMask, maxVertices, maxIndices, primitiveType);
    GfxDevice::BeginDynamicBatching(bindings, channelMask, maxVertices, maxIndices, primitiveType);
}

void RecordingGfxDevice::DynamicBatchMesh(const float m[16], const VertexBufferData& vertices, uint32_t firstVertex,
                                          uint32_t vertexCount, const IndexBufferData& indices, uint32_t firstIndexByte,
                                          uint32_t indexCount)
{
    REC(firstVertex, vertexCount, firstIndexByte, indexCount);
    GfxDevice::DynamicBatchMesh(m, vertices, firstVertex, vertexCount, indices, firstIndexByte, indexCount);
}

void RecordingGfxDevice::EndDynamicBatching(int32_t transformType)
{
    REC(transformType);
    GfxDevice::EndDynamicBatching(transformType);
}

void RecordingGfxDevice::DynamicBatchSprite(const float m[16], const SpriteRenderData* sprite, uint32_t vertexCount,
                                            const uint16_t* indices, uint32_t indexCount, ColorRGBA32 color)
{
    REC(vertexCount, indexCount);
    GfxDevice::DynamicBatchSprite(m, sprite, vertexCount, indices, indexCount, color);
}

void RecordingGfxDevice::AddBatchingStats(int32_t batchedTriangles, int32_t batchedVertices, int32_t batchedCalls)
{
    REC(batchedTriangles, batchedVertices, batchedCalls);
    GfxDevice::AddBatchingStats(batchedTriangles, batchedVertices, batchedCalls);
}

namespace
{
// Stands in for a skinning record that holds layout and destination but does no work. Its own
// methods are empty because the device's SkinOnGPU and the two update calls below do the
// recording.
struct RecordingSkinningInfo : GPUSkinningInfo
{
    void UpdateSourceData(const void*, const void*, bool) override {}
    void UpdateBonePoses(int32_t, const float*) override {}
    void SkinOnGPU(bool) override {}
};
} // namespace

GPUSkinningInfo* RecordingGfxDevice::CreateGPUSkinningInfo()
{
    REC0();
    // Null without the setting, which callers have to expect from a device that does not skin on
    // the GPU.
    return m_Settings.gpuSkinning ? new RecordingSkinningInfo() : nullptr;
}
void RecordingGfxDevice::DeleteGPUSkinningInfo(GPUSkinningInfo* info)
{
    REC(static_cast<const void*>(info));
    // Deletes under the same setting that made CreateGPUSkinningInfo allocate, so a device that
    // created nothing frees nothing.
    if (m_Settings.gpuSkinning)
        delete info;
}
// The layout and destination the record holds when the call reaches the device.
void RecordingGfxDevice::SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame)
{
    REC(static_cast<const void*>(info), static_cast<const void*>(info != nullptr ? info->GetDestination() : nullptr),
        lastThisFrame);
}
void RecordingGfxDevice::UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const BoneInfluence* skin,
                                              bool dirty)
{
    REC(static_cast<const void*>(info), vertices, static_cast<const void*>(skin), dirty,
        info != nullptr ? info->GetVertexCount() : 0, info != nullptr ? info->GetStride() : 0,
        info != nullptr ? int(info->GetChannelMask()) : 0, info != nullptr ? info->GetBonesPerVertex() : 0);
}
// The poses by value: the first and the last float.
void RecordingGfxDevice::UpdateSkinBonePoses(GPUSkinningInfo* info, int32_t boneCount, const float* poses)
{
    // Each pose is 16 floats, so with two bones the last float is at index 31. Without poses or
    // with no bones both values are logged as 0 and the array is not read.
    const bool any = poses != nullptr && boneCount > 0;
    REC(static_cast<const void*>(info), boneCount, any ? poses[0] : 0.0f, any ? poses[boneCount * 16 - 1] : 0.0f);
}

// Makes a surface that is just a description; no memory for pixels is involved. The sample count,
// format and flags are stored as given, without checking whether a real device would accept them.
RenderSurfaceHandle RecordingGfxDevice::CreateRenderColorSurface(TextureID texture, int32_t width, int32_t height,
                                                                 int32_t samples, int32_t depth, int32_t dimension,
                                                                 int32_t format, uint32_t createFlags)
{
    REC(texture, width, height, samples, depth, dimension, format, createFlags);
    RenderSurfaceBase surface;
    surface.textureID = texture;
    surface.width = width, surface.height = height, surface.samples = samples, surface.depth = depth;
    surface.dimension = dimension, surface.format = format, surface.createFlags = createFlags;
    return NewSurface(surface);
}

RenderSurfaceHandle RecordingGfxDevice::CreateRenderDepthSurface(TextureID texture, int32_t width, int32_t height,
                                                                 int32_t samples, int32_t dimension,
                                                                 int32_t depthFormat, uint32_t createFlags)
{
    REC(texture, width, height, samples, dimension, depthFormat, createFlags);
    RenderSurfaceBase surface;
    surface.textureID = texture;
    surface.width = width, surface.height = height, surface.samples = samples;
    surface.dimension = dimension, surface.format = depthFormat, surface.createFlags = createFlags;
    // This flag tells a depth surface from a colour surface, which keeps the default; the depth
    // format shares the format field.
    surface.colorSurface = false;
    return NewSurface(surface);
}

void RecordingGfxDevice::DestroyRenderSurface(RenderSurfaceHandle& surface)
{
    REC(surface);
    // Back-buffer surfaces live as long as the device, so a request to destroy one is logged and
    // ignored, and the caller's handle stays valid.
    if (!surface.object || surface.object->backBuffer)
        return;
    // The active targets that refer to this surface are emptied first, since their handles would
    // otherwise point at freed memory.
    for (RenderSurfaceHandle& active : m_ActiveColor)
        if (active == surface)
            active = RenderSurfaceHandle();
    if (m_ActiveDepth == surface)
        m_ActiveDepth = RenderSurfaceHandle();
    // The surface is found by address, so the caller's handle is reset after the erase and not
    // before.
    m_Surfaces.erase(std::remove_if(m_Surfaces.begin(), m_Surfaces.end(),
                                    [&](const std::unique_ptr<RenderSurfaceBase>& s)
                                    { return s.get() == surface.object; }),
                     m_Surfaces.end());
    surface.Reset();
}

// Makes the given surfaces the active targets. Mip level and cube face go to the log and are not
// kept.
void RecordingGfxDevice::SetRenderTargets(int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                          int32_t mipLevel, int32_t cubemapFace)
{
    REC(count, colors && count > 0 ? colors[0] : RenderSurfaceHandle(), depth, mipLevel, cubemapFace);
    // All four slots are rewritten: with a count of 1, slots 1 to 3 become empty instead of
    // keeping earlier targets. Entries beyond the fourth are ignored.
    for (int i = 0; i < 4; ++i)
        m_ActiveColor[i] = colors && i < count ? colors[i] : RenderSurfaceHandle();
    m_ActiveDepth = depth;
    // Counts calls, not real changes, so setting the same targets again also adds one.
    m_Stats.GetCounters().renderTargetChanges += 1;
}

// Logs the flags and then leaves the change of targets to the base. The colour surfaces are not
// part of this entry.
void RecordingGfxDevice::SetRenderTargetsWithFlags(int32_t count, RenderSurfaceHandle* colors,
                                                   RenderSurfaceHandle depth, int32_t mipLevel, int32_t cubemapFace,
                                                   uint32_t flags)
{
    REC(count, depth, mipLevel, cubemapFace, flags);
    GfxDevice::SetRenderTargetsWithFlags(count, colors, depth, mipLevel, cubemapFace, flags);
}

void RecordingGfxDevice::ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination)
{
    REC(source, destination);
}
void RecordingGfxDevice::DiscardContents(RenderSurfaceHandle& surface) { REC(surface); }
void RecordingGfxDevice::ForgetActiveTargetContents() { REC0(); }
void RecordingGfxDevice::ForgetSurfaceContents(RenderSurfaceHandle surface) { REC(surface); }
void RecordingGfxDevice::ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    REC(color, depth);
}

RenderSurfaceHandle RecordingGfxDevice::GetActiveRenderColorSurface(int32_t index)
{
    // An index outside 0 to 3 gives an empty handle, the same answer as for a slot without a
    // target.
    return index >= 0 && index < 4 ? m_ActiveColor[index] : RenderSurfaceHandle();
}

RenderSurfaceHandle RecordingGfxDevice::GetActiveRenderDepthSurface() { return m_ActiveDepth; }
RenderSurfaceHandle RecordingGfxDevice::GetBackBufferColorSurface() { return GfxDevice::GetBackBufferColorSurface(); }
RenderSurfaceHandle RecordingGfxDevice::GetBackBufferDepthSurface() { return GfxDevice::GetBackBufferDepthSurface(); }
void RecordingGfxDevice::SetBackBufferColorSurface(RenderSurfaceHandle surface)
{
    REC(surface);
    GfxDevice::SetBackBufferColorSurface(surface);
}
void RecordingGfxDevice::SetBackBufferDepthSurface(RenderSurfaceHandle surface)
{
    REC(surface);
    GfxDevice::SetBackBufferDepthSurface(surface);
}

bool RecordingGfxDevice::IsRenderTargetConfigValid(int32_t width, int32_t height, int32_t colorFormat,
                                                   int32_t depthFormat)
{
    return GfxDevice::IsRenderTargetConfigValid(width, height, colorFormat, depthFormat);
}

void RecordingGfxDevice::SetSurfaceFlags(RenderSurfaceHandle surface, uint32_t flags, uint32_t keepMask)
{
    REC(surface, flags, keepMask);
}

// The id comes from the base before the call is recorded, because the log shows the result.
TextureID RecordingGfxDevice::CreateTextureID()
{
    const TextureID id = GfxDevice::CreateTextureID();
    REC(id);
    return id;
}

// Releases nothing here: a texture stored under this id keeps its record until DeleteTexture.
void RecordingGfxDevice::FreeTextureID(TextureID texture) { REC(texture); }

intptr_t RecordingGfxDevice::CreateExternalTextureFromNative(intptr_t nativeTexture, int32_t format, int32_t width,
                                                             int32_t height)
{
    REC(static_cast<long>(nativeTexture), format, width, height);
    return GfxDevice::CreateExternalTextureFromNative(nativeTexture, format, width, height);
}

void RecordingGfxDevice::UpdateExternalTextureFromNative(TextureID texture, intptr_t nativeTexture)
{
    REC(texture, static_cast<long>(nativeTexture));
    GfxDevice::UpdateExternalTextureFromNative(texture, nativeTexture);
}

// Records the upload and keeps its size, format, mip count and byte count. The pixel data is not
// read, so a null pointer is accepted.
void RecordingGfxDevice::UploadTexture2D(TextureID texture, int32_t dimension, const uint8_t* data, int32_t dataSize,
                                         int32_t width, int32_t height, int32_t format, int32_t mipCount,
                                         uint32_t uploadFlags, int32_t skipMipLevels, int32_t usageMode,
                                         int32_t colorSpace)
{
    REC(texture, dimension, dataSize, width, height, format, mipCount, uploadFlags, skipMipLevels, usageMode,
        colorSpace);
    StoreTexture(texture, 2, width, height, 1, format, mipCount, dataSize);
}

// A partial update is recorded alone; the description from the last full upload stays as it is.
void RecordingGfxDevice::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int32_t dataSize,
                                                int32_t mipLevel, int32_t x, int32_t y, int32_t width, int32_t height,
                                                int32_t format, int32_t colorSpace)
{
    REC(texture, dataSize, mipLevel, x, y, width, height, format, colorSpace);
}

void RecordingGfxDevice::UploadTextureCube(TextureID texture, const uint8_t* data, int32_t dataSize,
                                           int32_t faceDataSize, int32_t size, int32_t format, int32_t mipCount,
                                           uint32_t uploadFlags, int32_t colorSpace)
{
    REC(texture, dataSize, faceDataSize, size, format, mipCount, uploadFlags, colorSpace);
    // A cube map is stored with its edge length as both width and height and its six faces as
    // depth. The byte count is the total passed in, not the size of one face.
    StoreTexture(texture, 4, size, size, 6, format, mipCount, dataSize);
}

void RecordingGfxDevice::UploadTexture3D(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t width,
                                         int32_t height, int32_t depth, int32_t format, int32_t mipCount,
                                         uint32_t uploadFlags)
{
    REC(texture, dataSize, width, height, depth, format, mipCount, uploadFlags);
    StoreTexture(texture, 3, width, height, depth, format, mipCount, dataSize);
}

// Units that still have the texture bound are emptied, so no unit refers to an id without a
// record. Deleting an id that has no record is harmless here and still recorded.
void RecordingGfxDevice::DeleteTexture(TextureID texture)
{
    REC(texture);
    for (TextureID& bound : m_BoundTextures)
        if (bound == texture)
            bound = TextureID();
    // The id map holds the record's address, so its entry goes before the record is freed.
    TextureIdMapRemove(texture);
    m_Textures.erase(texture.m_ID);
}

GfxDevice::Int32Pair RecordingGfxDevice::ReservedTextureQuery(TextureID texture, int32_t a, int32_t b, int32_t c,
                                                              int32_t d, int32_t e)
{
    REC(texture, a, b, c, d, e);
    // Returns an answer kept in the device, whatever the arguments are; they matter to the log
    // alone.
    return m_ReservedTextureAnswer;
}

void RecordingGfxDevice::ReservedTextureWrite(TextureID texture, int32_t a, int32_t b, int32_t c, const void* data,
                                              int32_t dataSize, int32_t e)
{
    // The bytes are kept as their sum, so a call's data can be compared with another's.
    uint32_t sum = 0;
    // Null data adds up to 0 whatever size is given. The sum is unsigned and wraps at 2^32.
    if (data != nullptr)
        for (int32_t i = 0; i < dataSize; ++i)
            sum += static_cast<const uint8_t*>(data)[i];
    REC(texture, a, b, c, dataSize, e, sum);
}

bool RecordingGfxDevice::PresentsImmediately() { return true; }
void RecordingGfxDevice::BeginFrame()
{
    REC0();
    m_InsideFrame = true;
}
void RecordingGfxDevice::EndFrame()
{
    REC0();
    m_InsideFrame = false;
}
void RecordingGfxDevice::PresentFrame()
{
    REC0();
    // Counts presented frames whether or not BeginFrame and EndFrame surrounded them.
    ++m_PresentedFrames;
}

void RecordingGfxDevice::PresentFrameWithOptions(const PresentOptions* options)
{
    REC(static_cast<const void*>(options));
    GfxDevice::PresentFrameWithOptions(options);
}

bool RecordingGfxDevice::IsValidState() { return m_ValidState; }

// Plays the recovery of a lost device. When m_CanRecover is set the state becomes valid again and
// the result is true; otherwise the state stays as it is and the result is false.
bool RecordingGfxDevice::HandleInvalidState()
{
    REC0();
    if (m_CanRecover)
        m_ValidState = true;
    return m_CanRecover;
}

void RecordingGfxDevice::ReservedDirectCall() { REC0(); }
void RecordingGfxDevice::FinishRendering() { REC0(); }
uint32_t RecordingGfxDevice::InsertCPUFence()
{
    REC0();
    return GfxDevice::InsertCPUFence();
}
uint32_t RecordingGfxDevice::GetNextCPUFence() { return GfxDevice::GetNextCPUFence(); }
// Returns at once: this device has no GPU work to wait for, so the fence is just recorded.
void RecordingGfxDevice::WaitOnCPUFence(uint32_t fence) { REC(fence); }
void RecordingGfxDevice::AcquireThreadOwnership() { REC0(); }
void RecordingGfxDevice::ReleaseThreadOwnership() { REC0(); }

void RecordingGfxDevice::ImmediateShape(int32_t shape, float x, float y, float z, float size)
{
    REC(shape, x, y, z, size);
    GfxDevice::ImmediateShape(shape, x, y, z, size);
}

// A vertex takes over the normal, colour and texture coordinate set most recently, so these are
// set before the vertex they belong to. Single vertices are not logged; ImmediateEnd logs their
// number.
void RecordingGfxDevice::ImmediateVertex(float x, float y, float z)
{
    RecordedImmediateVertex v = m_ImmediateCurrent;
    v.position[0] = x, v.position[1] = y, v.position[2] = z;
    m_Immediate.push_back(v);
}

void RecordingGfxDevice::ImmediateNormal(float x, float y, float z)
{
    m_ImmediateCurrent.normal[0] = x, m_ImmediateCurrent.normal[1] = y, m_ImmediateCurrent.normal[2] = z;
}

// Stays in force for all following vertices until it is set again. ImmediateBegin does not reset
// it, so a colour carries over into the next batch.
void RecordingGfxDevice::ImmediateColor(float r, float g, float b, float a)
{
    m_ImmediateCurrent.color[0] = r, m_ImmediateCurrent.color[1] = g;
    m_ImmediateCurrent.color[2] = b, m_ImmediateCurrent.color[3] = a;
}

void RecordingGfxDevice::ImmediateTexCoordAll(float x, float y, float z)
{
    m_ImmediateCurrent.texCoord[0] = x, m_ImmediateCurrent.texCoord[1] = y, m_ImmediateCurrent.texCoord[2] = z;
}

void RecordingGfxDevice::ImmediateTexCoord(int32_t unit, float x, float y, float z)
{
    // One set of coordinates is kept per vertex, so values for units other than 0 are dropped.
    if (unit == 0)
        ImmediateTexCoordAll(x, y, z);
}

// Starts an empty batch. Vertices left from a batch that was not ended are discarded.
void RecordingGfxDevice::ImmediateBegin(int32_t primitiveType)
{
    REC(primitiveType);
    m_ImmediateType = primitiveType;
    m_Immediate.clear();
}

// Closes the batch: counts it as a draw, keeps it as the last one and makes the working list ready
// for the next. The vertex count is read before the swap, which takes the vertices away.
void RecordingGfxDevice::ImmediateEnd()
{
    BeforeDrawCall(true);
    REC(int(m_Immediate.size()));
    m_Stats.AddDrawCall(GetPrimitiveCount(int(m_Immediate.size()), m_ImmediateType), int(m_Immediate.size()));
    m_Stats.GetCounters().immediateDraws += 1;
    // Swapping keeps the finished batch without copying and gives its predecessor's storage back
    // to the working list. The clear below then removes the old vertices that came with it.
    m_LastImmediate.swap(m_Immediate);
    m_LastImmediateType = m_ImmediateType;
    m_Immediate.clear();
    m_ImmediateType = -1;
}

// There are no pixels to read, so the answer is false and the caller's buffer is left unwritten.
bool RecordingGfxDevice::CaptureScreenshot(int32_t left, int32_t bottom, int32_t width, int32_t height, uint8_t*)
{
    REC(left, bottom, width, height);
    return false;
}

bool RecordingGfxDevice::ReadbackImage(ImageReference&, int32_t left, int32_t bottom, int32_t width, int32_t height,
                                       int32_t destX, int32_t destY)
{
    REC(left, bottom, width, height, destX, destY);
    return false;
}

void RecordingGfxDevice::GrabIntoRenderTexture(RenderSurfaceHandle source, RenderSurfaceHandle destination, int32_t x,
                                               int32_t y, int32_t width, int32_t height)
{
    REC(source, destination, x, y, width, height);
}

// The draw methods of both buffer classes and ImmediateEnd call this before their own entry; the
// flag is true for immediate mode alone.
void RecordingGfxDevice::BeforeDrawCall(bool immediateMode) { REC(immediateMode); }
void RecordingGfxDevice::AfterDrawCall() { REC0(); }
bool RecordingGfxDevice::IsPositionRequiredForTexGen(int32_t) const { return false; }
bool RecordingGfxDevice::IsNormalRequiredForTexGen(int32_t) const { return false; }
bool RecordingGfxDevice::IsPositionRequiredForTexGenAny() const { return false; }
bool RecordingGfxDevice::IsNormalRequiredForTexGenAny() const { return false; }
void RecordingGfxDevice::ReservedSyncCall(intptr_t argument) { REC(static_cast<long>(argument)); }
// Like the other statistics calls, it is recorded and then handled by the base, so the numbers
// that callers read come from the base's bookkeeping.
void RecordingGfxDevice::ResetFrameStats()
{
    REC0();
    GfxDevice::ResetFrameStats();
}
void RecordingGfxDevice::BeginFrameStats()
{
    REC0();
    GfxDevice::BeginFrameStats();
}
void RecordingGfxDevice::EndFrameStats()
{
    REC0();
    GfxDevice::EndFrameStats();
}
void RecordingGfxDevice::SaveStats()
{
    REC0();
    GfxDevice::SaveStats();
}
void RecordingGfxDevice::RestoreStats()
{
    REC0();
    GfxDevice::RestoreStats();
}
void RecordingGfxDevice::SynchronizeStats()
{
    REC0();
    GfxDevice::SynchronizeStats();
}
int32_t RecordingGfxDevice::GetCurrentTargetWidth() const { return GfxDevice::GetCurrentTargetWidth(); }
int32_t RecordingGfxDevice::GetCurrentTargetHeight() const { return GfxDevice::GetCurrentTargetHeight(); }
void RecordingGfxDevice::ReservedNoOpA() { REC0(); }
void RecordingGfxDevice::ReservedNoOpB() { REC0(); }

// Buffers are rebuilt first, then textures, shaders and render textures. InvalidateState comes
// last, after the work that may still set state.
void RecordingGfxDevice::ReloadDeviceResources()
{
    REC0();
    RecreateAllBuffers();
    ReloadResourcesOfKinds(kReloadTextures | kReloadShaders | kReloadRenderTextures);
    InvalidateState();
}

int32_t RecordingGfxDevice::GetDefaultRTFormat() const { return GfxDevice::GetDefaultRTFormat(); }
int32_t RecordingGfxDevice::GetDefaultHDRRTFormat() const { return GfxDevice::GetDefaultHDRRTFormat(); }
void* RecordingGfxDevice::GetNativeGfxDevice() { return nullptr; }

// Gives the address of the texture's record as the native pointer, the same value StoreTexture put
// into the id map. It is 0 before the first upload and after deletion.
intptr_t RecordingGfxDevice::GetNativeTexturePointer(TextureID texture)
{
    auto it = m_Textures.find(texture.m_ID);
    return it == m_Textures.end() ? 0 : reinterpret_cast<intptr_t>(it->second.get());
}

uint32_t RecordingGfxDevice::GetNativeTextureID(TextureID texture) { return GfxDevice::GetNativeTextureID(texture); }
void RecordingGfxDevice::IssuePluginEvent(int32_t eventId)
{
    REC(eventId);
    GfxDevice::IssuePluginEvent(eventId);
}
uint32_t RecordingGfxDevice::CreateComputeBufferID()
{
    REC0();
    return GfxDevice::CreateComputeBufferID();
}
void RecordingGfxDevice::FreeComputeBufferID(uint32_t buffer) { REC(buffer); }
// Logs the bytes as a sum so that two uploads can be compared without storing them. The sum does
// not depend on order: the bytes 1, 2 and 2, 1 both give 3.
void RecordingGfxDevice::SetComputeBufferData(uint32_t buffer, const void* data, int32_t size)
{
    uint32_t sum = 0;
    for (int32_t i = 0; data != nullptr && i < size; ++i)
        sum += static_cast<const uint8_t*>(data)[i];
    REC(buffer, size, sum);
}
void RecordingGfxDevice::GetComputeBufferData(uint32_t buffer, void* destination, int32_t size)
{
    // The destination receives the buffer id in every byte, so a caller sees that the answer arrived.
    if (m_Settings.computeHandles && destination != nullptr && size > 0)
        std::memset(destination, int(buffer & 0xff), size_t(size));
    // Recorded after the destination was filled. Without computeHandles the destination is left as
    // it was, and the entry looks the same.
    REC(buffer, size);
}
void RecordingGfxDevice::CopyComputeBufferCount(uint32_t source, uint32_t destination, int32_t destinationOffset)
{
    REC(source, destination, destinationOffset);
}
void RecordingGfxDevice::SetRandomWriteTargetTexture(int32_t index, TextureID texture) { REC(index, texture); }
void RecordingGfxDevice::SetRandomWriteTargetBuffer(int32_t index, uint32_t buffer) { REC(index, buffer); }
void RecordingGfxDevice::ClearRandomWriteTargets() { REC0(); }
ComputeProgramHandle RecordingGfxDevice::CreateComputeProgram(const uint8_t* code, int32_t codeSize)
{
    // Handles are numbered per device, so two devices given the same calls hand out the same ones.
    uint32_t sum = 0;
    for (int32_t i = 0; code != nullptr && i < codeSize; ++i)
        sum += code[i];
    REC(codeSize, sum);
    // The first program of a device gets 0x7001. Without computeHandles the handle is 0, and the
    // counter does not move.
    return m_Settings.computeHandles ? ComputeProgramHandle(0x7000 + ++m_ComputeHandles) : ComputeProgramHandle(0);
}
void RecordingGfxDevice::DestroyComputeProgram(ComputeProgramHandle& program) { REC(static_cast<long>(program)); }
// Logs the count and then each size, with 0 in place of a missing size list. Handles are written
// when the setting is on and an output array is given; otherwise the array is not touched.
void RecordingGfxDevice::CreateComputeConstantBuffers(int32_t count, const uint32_t* sizes, ConstantBufferHandle* out)
{
    std::string args = Args(count);
    for (int32_t i = 0; i < count; ++i)
    {
        args += ", " + Args(sizes != nullptr ? sizes[i] : 0u);
        // Shares its counter with the programs, so the numbers go on across both kinds: a program
        // made first gets 0x7001, and the buffer after it 0x8002.
        if (out != nullptr && m_Settings.computeHandles)
            out[i] = ConstantBufferHandle(0x8000 + ++m_ComputeHandles);
    }
    Record(__func__, args);
}
// Logs the count and each handle. The array is not changed, so the caller still holds the old
// values; a null array leaves just the count in the log.
void RecordingGfxDevice::DestroyComputeConstantBuffers(int32_t count, ConstantBufferHandle* buffers)
{
    std::string args = Args(count);
    for (int32_t i = 0; buffers != nullptr && i < count; ++i)
        args += ", " + Args(static_cast<long>(buffers[i]));
    Record(__func__, args);
}
void RecordingGfxDevice::CreateComputeBuffer(uint32_t buffer, int32_t count, int32_t stride, uint32_t flags)
{
    REC(buffer, count, stride, flags);
}
void RecordingGfxDevice::DestroyComputeBuffer(uint32_t buffer) { REC(buffer); }
// Logs the count, the mask, the data size and the sum of the data, followed by four values for
// each buffer: handle, size, offset and bind point.
void RecordingGfxDevice::UpdateComputeConstantBuffers(int32_t count, ConstantBufferHandle* buffers, uint32_t dirtyMask,
                                                      int32_t dataSize, const uint8_t* data, const uint32_t* sizes,
                                                      const uint32_t* offsets, const int32_t* bindPoints)
{
    uint32_t sum = 0;
    for (int32_t i = 0; data != nullptr && i < dataSize; ++i)
        sum += data[i];
    std::string args = Args(count, dirtyMask, dataSize, sum);
    // Every buffer is listed, whatever the dirty mask says. A missing array is logged as 0, so the
    // number of values per buffer stays at four and the entry can be split by position.
    for (int32_t i = 0; i < count; ++i)
        args += ", " + Args(static_cast<long>(buffers ? buffers[i] : 0), sizes ? sizes[i] : 0u,
                            offsets ? offsets[i] : 0u, bindPoints ? bindPoints[i] : 0);
    Record(__func__, args);
}
void RecordingGfxDevice::UpdateComputeResources(int32_t textureCount, const TextureID* textures,
                                                const int32_t* textureBindPoints, int32_t samplerCount,
                                                const uint32_t* samplers, int32_t bufferCount, const uint32_t* buffers,
                                                const int32_t* bufferBindPoints)
{
    // The three counts come first so that a reader can tell where each part ends. One texture with
    // id 5 at bind point 0 and one sampler 7 give "1, 1, 0, tex:5, 0, 7".
    std::string args = Args(textureCount, samplerCount, bufferCount);
    // A null list adds no values although its count is in the entry. Textures and buffers are
    // followed by their bind points, with 0 where none are given; samplers stand alone.
    for (int32_t i = 0; textures != nullptr && i < textureCount; ++i)
        args += ", " + Args(textures[i], textureBindPoints ? textureBindPoints[i] : 0);
    for (int32_t i = 0; samplers != nullptr && i < samplerCount; ++i)
        args += ", " + Args(samplers[i]);
    for (int32_t i = 0; buffers != nullptr && i < bufferCount; ++i)
        args += ", " + Args(buffers[i], bufferBindPoints ? bufferBindPoints[i] : 0);
    Record(__func__, args);
}
void RecordingGfxDevice::DispatchComputeProgram(ComputeProgramHandle& program, int32_t x, int32_t y, int32_t z)
{
    REC(static_cast<long>(program), x, y, z);
}
void RecordingGfxDevice::DrawNullGeometry(int32_t primitiveType, int32_t vertexCount, int32_t instanceCount)
{
    REC(primitiveType, vertexCount, instanceCount);
}
void RecordingGfxDevice::DrawNullGeometryIndirect(int32_t primitiveType, uint32_t argsBuffer, int32_t argsOffset)
{
    REC(primitiveType, argsBuffer, argsOffset);
}
void RecordingGfxDevice::SetStereoTarget(int32_t eye) { REC(eye); }
intptr_t RecordingGfxDevice::ReservedQuery()
{
    REC0();
    return 0;
}
// The answer is false for every index, so a caller takes the path for a device that refuses the
// target.
bool RecordingGfxDevice::SetCameraTargetIndex(int32_t index)
{
    REC(index);
    return false;
}

void RecordingGfxDevice::OnDeviceCreated(bool fromRenderThread) { REC(fromRenderThread); }
// Every mode is reported as supported, so no caller falls back because of this device; the log
// shows which modes were asked for.
bool RecordingGfxDevice::IsCombineModeSupported(uint32_t combineMode)
{
    REC(combineMode);
    return true;
}

// Binds as many textures as the combiners have stages, each to the unit with its own number. The
// handle must come from CreateTextureCombiners and still be alive, as the count is read through
// it.
void RecordingGfxDevice::SetTexturesThreadable(TextureCombinersHandle combiners, const TextureBinding* bindings,
                                               const float* texelSizes)
{
    // An empty handle counts as no stages, so nothing is bound and the call is just recorded.
    const int32_t count = combiners.object ? *static_cast<const int32_t*>(combiners.object) : 0;
    REC(static_cast<const void*>(combiners.object), count);
    // Stages beyond the texture units are dropped.
    for (int32_t unit = 0; bindings && unit < count && unit < gGraphicsCaps.maxTexUnits; ++unit)
        ApplyTextureBinding(unit, unit, bindings[unit]);
}

// Notes which stages have a program, records the call, and then applies each program with its
// prepared parameters.
void RecordingGfxDevice::SetShadersThreadable(const VertexChannelBindings* inputs, GpuProgram* programs[6],
                                              const GpuProgramParameterSet* params[6], const uint8_t* paramsBuffers[6])
{
    std::string args = Args(static_cast<const void*>(inputs));
    for (int i = 0; i < 6; ++i)
    {
        m_ShaderActive[i] = programs && programs[i];
        args += ", " + Args(static_cast<const void*>(programs ? programs[i] : nullptr));
    }
    Record(__func__, args);
    // The call is recorded before this loop, so whatever the programs do to the device follows it
    // in the log. A stage needs both a program and a parameter set; without a list of value
    // buffers the program gets null.
    for (int i = 0; programs && params && i < 6; ++i)
        if (programs[i] && params[i])
            programs[i]->ApplyGpuProgram(*params[i], paramsBuffers ? paramsBuffers[i] : nullptr);
}

void RecordingGfxDevice::CreateShaderParameters(Velquin::SubProgram* program, int32_t fogMode)
{
    REC(static_cast<const void*>(program), fogMode);
}

void RecordingGfxDevice::RegisterNativeTexture(TextureID texture, intptr_t nativeTexture)
{
    REC(texture, static_cast<long>(nativeTexture));
}

// Allocates the device under the GfxDevice memory label and hands it to the caller; this function
// keeps no pointer to it.
RecordingGfxDevice* CreateRecordingGfxDevice(const RecordingGfxDevice::Settings& settings)
{
    return VORNA_NEW(RecordingGfxDevice, VORNA_MEMLABEL(GfxDevice))(settings);
}
