// The threaded client: state caches, the client's copies of matrices and rectangles, and per operation
// the choice between forwarding to the real device and recording its command.
//
// Rules kept:
// - The stream: each command is an Int32 id and its payload, items at their alignment (4; 8 for pointers or a
//   `TextureID`; 1 for name bytes); blocks up to half the stream go inline, larger ones in 4096-byte chunks each
//   followed by the marker 1234. Commands needing an answer publish and wait on the done semaphore; `BeginFrame`
//   after a present waits on present semaphore 0, so the main thread is at most one frame ahead.
// - The client publishes at least every (queue size / 8192) commands, so a queue filled with unpublished commands
//   always drains. While this thread owns the API context every call is forwarded directly (skinning and batching
//   too, in order).
// - `UpdateExternalTextureFromNative` is forwarded to the real device (the base operation put the raw texture name
//   into the texture map as if it were the back end's record). `BeginRecording` while recording is refused. Compute
//   lists hold at most 16 entries; null compute programs and buffers are ignored.
// - `SetShadersMainThread` resolves every stage's values on the main thread into the command (8-aligned per stage),
//   so the render thread never reads a property sheet; while recording it notes where global-sheet and built-in
//   values lie, and each `Call` patches them (an array keeps its recorded float count; a texture found nowhere makes
//   the list not replayable). Fixed-function record calls resolve their references the same way.
// - A client without a worker must be threaded and have a queue holding a reply block (16384 + 4 bytes) within half
//   of it; its reply is polled at most `kReplyTimeoutSeconds` (10 s), else "GfxDeviceClient: a reply through the
//   command queue did not come"; destroying it sends quit to the queue's reader.
// - `BeginFrameStats` clears the writer's wait time and `EndFrameStats` takes it out of the render time. A sprite
//   batch whose sprite holds fewer vertices than asked for is refused.
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

#include "Platform/Host/SystemInfo.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureCombinerStages.h"
#include "Runtime/GfxDevice/Threaded/ClientDeviceObjects.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"
#include "Runtime/GfxDevice/Threaded/ThreadedVBO.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/ShaderPropertyServices.h"

namespace
{
// Serves as the start and reset value of every matrix copy the client keeps. It is its own
// transpose, so row or column order does not matter here.
const float kIdentityMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Taken when the caller passes a queue size of 0. 8388608 bytes also fix the publish interval
// derived in the constructor: 8388608 / 8192 = 1024 commands.
constexpr uint32_t kDefaultQueueSize = 8388608;
// Stages a combiner set may have in the binding command (the texture units of the back ends).
constexpr int kMaxCombinerStages = 8;

// out = a x b, column-major (b applied first).
void MultiplyMatrices(const float a[16], const float b[16], float out[16])
{
    // The product is built in a local and copied out last, so out may be the same array as a or b.
    Matrix4x4f left(a), right(b), result;
    MultiplyMatrices4x4(&left, &right, &result);
    std::memcpy(out, result.m_Data, 64);
}

void LogClientError(const char* message) { ErrorString(message); }

// Surface handles given out by this client carry a ClientRenderSurface in their object field. The
// cast checks nothing, so a handle taken straight from the real device must not be passed to the
// client's methods. An empty handle gives a null record, which callers have to expect.
ClientRenderSurface* AsClientSurface(RenderSurfaceHandle handle)
{
    return static_cast<ClientRenderSurface*>(handle.object);
}

// Used on the direct path only, where the record's real surface can be read on this thread. A null
// record gives an empty handle. The two back-buffer records carry no real surface of their own
// either, so callers that need a target replace an invalid result with the real device's back
// buffer.
RenderSurfaceHandle RealSurface(const ClientRenderSurface* surface)
{
    return surface != nullptr ? surface->real : RenderSurfaceHandle();
}
} // namespace

// Looks a description up by its raw bytes and adds a record when none matches. Two descriptions
// are the same only if every byte agrees, padding included, so callers should build them from a
// zeroed or copied value. The address of the returned record becomes the state handle and also
// travels in the command stream, so the container must never move its elements and records must
// not be removed while handles are in use.
template <class Record, class Description>
Record& GfxDeviceClient::StateCache<Record, Description>::Find(const Description& description, bool& created)
{
    std::array<uint8_t, sizeof(Description)> key;
    std::memcpy(key.data(), &description, sizeof(Description));
    auto found = records.find(key);
    created = found == records.end();
    if (!created)
        return found->second;
    // The create command carries the record's address and no copy of the description. The
    // description therefore has to be stored before the caller writes and publishes that command.
    Record& record = records[key];
    record.description = description;
    return record;
}

// Sets up the client before any worker or real device is known. Stream 0 is the ring to the reader
// and gets storage only in a threaded client; stream 1 is the recording buffer for display lists.
// `m_Serialize` starts equal to `m_Threaded` and is the switch nearly every method tests to choose
// between writing a command and calling the real device. SetWorker and SetRealDevice have to
// follow before an unthreaded client can take any calls.
GfxDeviceClient::GfxDeviceClient(bool threaded, bool noWorker, uint32_t queueSize, void* queueMemory)
    : m_Threaded(threaded), m_Serialize(threaded), m_CurrentStream(nullptr), m_CurrentRecord(&m_Streams[0]),
      m_NoWorker(noWorker)
{
    if (threaded)
    {
        const uint32_t size = queueSize != 0 ? queueSize : kDefaultQueueSize;
        if (queueMemory != nullptr)
        {
            // CreateOverMemory takes a signed size, so the unsigned request is capped at
            // 0x7fffffff. On failure the constructor only logs. CreateClientGfxDevice notices the
            // case for a client without a worker by finding a stream size of 0.
            if (!m_Streams[0].queue.CreateOverMemory(queueMemory, int32_t(std::min<uint32_t>(size, 0x7fffffffu))))
                LogClientError("GfxDeviceClient: the queue memory cannot hold a command queue");
        }
        else
            m_Streams[0].queue.Create(kCommandRingBufferRing, int32_t(size));
        // The interval shrinks with the queue. The default size gives 1024 commands, a 65536-byte
        // queue gives 8, and anything under 8192 bytes would give 0, which is raised to 1 so that
        // every command is published.
        m_PublishInterval = int32_t(std::max<uint32_t>(1, size / 8192));
        m_DynamicVBO.reset(new ThreadedDynamicVBO(*this));
    }
    // The recording buffer exists in an unthreaded client too, because BeginRecording turns on
    // serialization whether or not there is a render thread. It starts empty and grows with the
    // list.
    m_Streams[1].queue.Create(kCommandRingBufferGrowable, 0);
    m_CurrentStream = &m_Streams[0].queue;
    std::copy(kIdentityMatrix, kIdentityMatrix + 16, m_WorldMatrix);
    std::copy(kIdentityMatrix, kIdentityMatrix + 16, m_ProjectionMatrix);
    std::copy(kIdentityMatrix, kIdentityMatrix + 16, m_WorldViewMatrix);
    m_BuiltinParamValues.SetMatrix(kShaderMatView, kIdentityMatrix);
    m_BuiltinParamValues.SetMatrix(kShaderMatProj, kIdentityMatrix);
    m_BuiltinParamValues.SetMatrix(kShaderMatViewProj, kIdentityMatrix);
    // The back-buffer records are members of the client, not heap objects. The backBuffer flag is
    // what keeps DestroyRenderSurface from deleting them, and colorSurface lets DiscardContents
    // pick the matching real back buffer.
    m_BackBufferColorRecord.colorSurface = true;
    m_BackBufferColorRecord.backBuffer = true;
    m_BackBufferDepthRecord.colorSurface = false;
    m_BackBufferDepthRecord.backBuffer = true;
    SetBackBufferColorSurface(RenderSurfaceHandle(&m_BackBufferColorRecord));
    SetBackBufferDepthSurface(RenderSurfaceHandle(&m_BackBufferDepthRecord));
    m_ActiveColors[0] = &m_BackBufferColorRecord;
    m_ActiveDepth = &m_BackBufferDepthRecord;
    if (noWorker)
    {
        // What the reader elsewhere renders with is not known here: the defaults of a client without one.
        SetRendererInfo(0, true);
        m_UsesHalfTexelOffset = false;
        m_DeviceHint = 1;
    }
}

// Shuts down in a fixed order: the reader is told to quit and waited for, then the client's
// dynamic buffer goes, then the worker, and the queues last. The worker was built over the ring in
// stream 0, so the ring must outlive it. A queue that never got its memory has size 0 and is sent
// nothing.
GfxDeviceClient::~GfxDeviceClient()
{
    // A queue read elsewhere is told to stop as well, when it could take a command at all.
    if (m_Threaded && (m_RealDevice != nullptr || (m_NoWorker && m_Streams[0].queue.GetSize() > 0)))
    {
        // Quit has to reach the ring even if a recording is still open; written into the recording
        // buffer it would never be read.
        m_CurrentStream = &m_Streams[0].queue;
        WriteCommand(kGfxCmd_Quit);
        Publish();
        // Waiting makes sense only when a thread is there to post the semaphore. A client without
        // a worker publishes the command and moves on.
        if (m_Worker != nullptr && m_Worker->IsThreadRunning())
            m_Worker->WaitCallDone();
    }
    m_DynamicVBO.reset();
    // The worker destroys the real device on this thread.
    m_Worker.reset();
    m_Streams[0].queue.Destroy();
    m_Streams[1].queue.Destroy();
}

void GfxDeviceClient::SetWorker(std::unique_ptr<GfxDeviceWorker> worker) { m_Worker = std::move(worker); }

// Keeps the pointer without owning it and copies the facts callers ask for often, such as
// renderer, clip space, texel offset and depth kind, so they are answered without crossing
// threads. A null pointer only clears the device; the copied facts stay as they were.
void GfxDeviceClient::SetRealDevice(GfxDevice* real)
{
    m_RealDevice = real;
    if (real == nullptr)
        return;
    SetRendererInfo(real->GetRenderer(), real->UsesGLClipSpace());
    m_UsesHalfTexelOffset = real->UsesHalfTexelOffset();
    m_DeviceHint = real->GetDeviceHint();
    SetDepthBufferKind(real->GetDepthBufferKind());
}

// Waits only when three things hold: a worker exists, its thread runs, and the current stream is
// the ring. During a recording the command merely lands in the list and nothing executes it yet,
// so the call returns at once and the caller's preset result stands. Methods that need the work
// done even then, such as CreateGpuProgram, switch `m_CurrentStream` to the ring first.
void GfxDeviceClient::PublishAndWait()
{
    Publish();
    // A worker whose thread was not started is driven by its owner: nothing would post the semaphore.
    if (m_Worker != nullptr && m_Worker->IsThreadRunning() && m_CurrentStream == &m_Streams[0].queue)
        m_Worker->WaitCallDone();
}

// Receives data from a reader that may live elsewhere, through the command queue itself. After the
// chunk size, the client reserves one block at a time and the reader fills it in place. A block
// that comes back full means more may follow, and a shorter one ends the reply. With 16384-byte
// chunks, 40000 bytes arrive as 16384, 16384 and 7232, and exactly 32768 bytes need a third block
// of length 0.
bool GfxDeviceClient::ReadReply(std::vector<uint8_t>& out, int32_t chunkSize)
{
    out.clear();
    if (chunkSize < 0)
        chunkSize = 0;
    StreamQueue& stream = *m_CurrentStream;
    // Four bytes for the length word plus the chunk rounded up to a multiple of 4: 16384 gives
    // (16384 + 7) & ~3 = 16388, and 5 gives 12. With the 8 extra bytes in the check below, a
    // 16384-byte chunk needs a ring of at least 32792 bytes.
    const int32_t blockBytes = (chunkSize + 7) & ~3;
    // A block that may have to wrap must fit before the reader's position: within half the queue.
    if (stream.GetMode() != kCommandRingBufferGrowable && int64_t(blockBytes) + 8 > stream.GetSize() / 2)
    {
        LogClientError("GfxDeviceClient: the command queue is too small for a reply");
        return false;
    }
    WriteValue(chunkSize);
    // The clock is started once, before the first block, so the time limit covers the whole reply
    // and not each block.
    const double start = GetMonotonicSeconds();
    for (;;)
    {
        auto* block = static_cast<int32_t*>(stream.GetWriteDataPointer(blockBytes, 4));
        if (block == nullptr)
            return false;
        // -1 means "not answered yet" and must be in place before Publish. Stored afterwards, it
        // could overwrite a length the reader had already written, and the loop below would then
        // wait for the full timeout.
        __atomic_store_n(block, -1, __ATOMIC_RELAXED);
        Publish();
        // The reader fills the block in place and stores its length last; nothing here signals, so poll.
        int32_t n;
        // The acquire load pairs with the reader storing the length last: once the length is seen,
        // the bytes behind it are complete. Without that ordering the copy below could pick up
        // stale data.
        while ((n = __atomic_load_n(block, __ATOMIC_ACQUIRE)) == -1)
        {
            if (GetMonotonicSeconds() - start > kReplyTimeoutSeconds)
            {
                LogClientError("GfxDeviceClient: a reply through the command queue did not come");
                return false;
            }
            std::this_thread::yield();
        }
        // Only lengths from 1 to chunkSize are copied, so a wrong length cannot make the copy run
        // past the reserved block. The bytes are taken out here because the next reservation may
        // reuse the same ring memory.
        if (n > 0 && n <= chunkSize)
        {
            const auto* bytes = reinterpret_cast<const uint8_t*>(block + 1);
            out.insert(out.end(), bytes, bytes + n);
        }
        // The second test covers a chunk size of 0: its length can never be below 0 bytes, so
        // without the test the loop would ask for empty blocks again and again.
        if (n < chunkSize || chunkSize == 0)
            return true;
    }
}

// Fills part of the global capability record from the reader's answer. The query goes to the ring
// whatever stream is current, and the previous stream is put back before the result is looked at,
// so the failure path restores it as well. On failure `gGraphicsCaps` is left untouched.
bool GfxDeviceClient::QueryRemoteCaps()
{
    StreamQueue* previous = m_CurrentStream;
    m_CurrentStream = &m_Streams[0].queue;
    WriteCommand(kGfxCmd_QueryCaps);
    const bool answered = ReadReply(m_ReplyBuffer, kGfxReplyChunkSize);
    m_CurrentStream = previous;
    if (!answered)
        return false;
    // The smaller of the two sizes is copied. A longer answer is cut off at the end of the block,
    // and after a shorter one the remaining capability bytes keep their earlier values.
    const size_t length = std::min(m_ReplyBuffer.size(), GraphicsCapsBlockSize());
    if (length > 0)
        std::memcpy(reinterpret_cast<uint8_t*>(&gGraphicsCaps) + GraphicsCapsBlockOffset(), m_ReplyBuffer.data(),
                    length);
    return true;
}

// Writes the bulk data that follows an upload command. The inline limit is half the current
// stream: in the default ring 4194304 bytes still go inline, and one byte more is sent in chunks.
// A recording always goes inline, because its buffer grows and no reader drains it while it is
// written. The bytes are copied either way, so the caller may free its data on return.
void GfxDeviceClient::WriteDataBlock(const void* data, int32_t size)
{
    if (size < 0)
        size = 0;
    if (size > int32_t(uint32_t(m_CurrentStream->GetSize()) >> 1) && !m_IsRecording)
    {
        m_CurrentStream->WriteChunked(data, size, 4, kGfxStreamChunkSize);
        return;
    }
    // Everything written so far is handed over before a large space is requested. The reader can
    // then free ring space while this thread waits, where unpublished commands would keep that
    // space occupied.
    Publish();
    // The size is rounded up to a multiple of 4 so the next Int32 id stays aligned: 10 bytes of
    // data take 12. Only the real byte count is copied, and the padding bytes are left as they
    // are.
    void* target = m_CurrentStream->GetWriteDataPointer((size + 3) & ~3, 4);
    if (target != nullptr && size > 0)
        std::memcpy(target, data, size_t(size));
    Publish();
}

void GfxDeviceClient::RecordRect(GfxCommand command, int32_t x, int32_t y, int32_t width, int32_t height)
{
    WriteCommand(command);
    WriteValue(GfxCmdRect{x, y, width, height});
}

void GfxDeviceClient::RecordMatrix(GfxCommand command, const float m[16])
{
    WriteCommand(command);
    void* target = m_CurrentStream->GetWriteDataPointer(64, 4);
    if (target != nullptr)
        std::memcpy(target, m, 64);
}

void GfxDeviceClient::RecordFloat4(GfxCommand command, const float v[4])
{
    WriteCommand(command);
    void* target = m_CurrentStream->GetWriteDataPointer(16, 4);
    if (target != nullptr)
        std::memcpy(target, v, 16);
}

void GfxDeviceClient::RecordInt(GfxCommand command, int32_t value)
{
    WriteCommand(command);
    WriteValue(value);
}

// Puts the client's mirrors back to a known start and passes the step on. Fog values of -1 stand
// for "not set", which SetShadersMainThread treats like fog mode 0 when it picks parameters. The
// remembered depth and raster states are dropped, while the state caches keep their records, so
// state handles stay valid.
void GfxDeviceClient::InvalidateState()
{
    std::copy(kIdentityMatrix, kIdentityMatrix + 16, m_WorldViewMatrix);
    std::copy(kIdentityMatrix, kIdentityMatrix + 16, m_WorldMatrix);
    std::copy(kIdentityMatrix, kIdentityMatrix + 16, m_ProjectionMatrix);
    m_BuiltinParamValues.SetMatrix(kShaderMatView, kIdentityMatrix);
    m_BuiltinParamValues.SetMatrix(kShaderMatProj, kIdentityMatrix);
    m_BuiltinParamValues.SetMatrix(kShaderMatViewProj, kIdentityMatrix);
    // Bit 1 marks the world matrix as changed, bit 2 the view and bit 4 the projection; 7 sets all
    // three. GetWorldViewMatrix looks at the first two only.
    m_MatrixChanged = 7;
    m_FogParams.fogMode = -1;
    m_CurrentDepthState = nullptr;
    m_CurrentRasterState = nullptr;
    std::fill(m_FogParams.color, m_FogParams.color + 4, -1.0f);
    m_FogParams.start = m_FogParams.end = m_FogParams.density = -1.0f;
    if (m_Serialize)
        WriteCommand(kGfxCmd_InvalidateState);
    else
        m_RealDevice->InvalidateState();
}

void GfxDeviceClient::SetDeviceHint(int32_t value)
{
    m_DeviceHint = value;
    if (m_Serialize)
        RecordInt(kGfxCmd_SetDeviceHint, value);
    else
        m_RealDevice->SetDeviceHint(value);
}

// Stamps a load state on the targets now bound, skipping empty slots. Clear and BeforeDrawCall
// call it only while frame statistics run; ForgetActiveTargetContents calls it at any time.
void GfxDeviceClient::SetActiveLoadStates(int32_t state, bool colors, bool depth)
{
    if (colors)
        for (ClientRenderSurface* surface : m_ActiveColors)
            if (surface != nullptr)
                surface->loadState = state;
    if (depth && m_ActiveDepth != nullptr)
        m_ActiveDepth->loadState = state;
}

// The depth surface counts as cleared when either the depth or the stencil bit is set, since both
// share one surface record. For example, a clear of colour and stencil marks all colour targets
// and the depth target. The command is published at once instead of waiting for the interval.
void GfxDeviceClient::Clear(uint32_t clearFlags, const float color[4], float depth, int32_t stencil)
{
    if (m_Stats.IsRunning())
        SetActiveLoadStates(kSurfaceCleared, (clearFlags & kGfxClearColor) != 0,
                            (clearFlags & (kGfxClearDepth | kGfxClearStencil)) != 0);
    if (!m_Serialize)
    {
        m_RealDevice->Clear(clearFlags, color, depth, stencil);
        return;
    }
    GfxCmdClear payload{clearFlags, {color[0], color[1], color[2], color[3]}, depth, stencil};
    WriteCommand(kGfxCmd_Clear);
    WriteValue(payload);
    Publish();
}

// An unchanged value returns early, so no command is spent on it. The base keeps the value that
// SetProjectionMatrix later reads when it adjusts its device copy.
void GfxDeviceClient::SetProjectionFlipped(bool flipped)
{
    if (flipped == m_ProjectionFlipped)
        return;
    GfxDevice::SetProjectionFlipped(flipped);
    if (m_Serialize)
        RecordInt(kGfxCmd_SetProjectionFlipped, flipped ? 1 : 0);
    else
        m_RealDevice->SetProjectionFlipped(flipped);
}

// The four state caches: one record per distinct description; the real device is asked once.
#define VORNA_CLIENT_CREATE_STATE(Name, Cache, Description, Device, Command)                                        \
    const Device* GfxDeviceClient::Create##Name(const Description& state)                                            \
    {                                                                                                                \
        bool created = false;                                                                                        \
        auto& record = Cache.Find(state, created);                                                                   \
        if (created)                                                                                                 \
        {                                                                                                            \
            if (m_Serialize)                                                                                         \
            {                                                                                                        \
                WriteCommand(Command);                                                                               \
                WriteValue(&record);                                                                                 \
                Publish();                                                                                           \
            }                                                                                                        \
            else                                                                                                     \
                record.real = m_RealDevice->Create##Name(state);                                                     \
        }                                                                                                            \
        return reinterpret_cast<const Device*>(&record);                                                             \
    }
// The returned handle is the address of the cache record, cast to the device's type, so it means
// something only to this client's Set methods. When serialized, the render thread fills in
// record.real later, and command order guarantees that it happens before a later Set of the same
// record. This thread may read record.real only on the direct path; there AcquireThreadOwnership
// has already waited for earlier commands to run.
VORNA_CLIENT_CREATE_STATE(BlendState, m_BlendStates, GfxBlendState, DeviceBlendState, kGfxCmd_CreateBlendState)
VORNA_CLIENT_CREATE_STATE(DepthState, m_DepthStates, GfxDepthState, DeviceDepthState, kGfxCmd_CreateDepthState)
VORNA_CLIENT_CREATE_STATE(StencilState, m_StencilStates, GfxStencilState, DeviceStencilState,
                          kGfxCmd_CreateStencilState)
VORNA_CLIENT_CREATE_STATE(RasterState, m_RasterStates, GfxRasterState, DeviceRasterState, kGfxCmd_CreateRasterState)
#undef VORNA_CLIENT_CREATE_STATE

void GfxDeviceClient::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    // The command carries the record and not record->real, because the real state may not exist
    // yet when the command is written. A null state travels as null.
    auto* record = reinterpret_cast<const ClientBlendState*>(state);
    if (!m_Serialize)
    {
        m_RealDevice->SetBlendState(record != nullptr ? record->real : nullptr, alphaRef);
        return;
    }
    WriteCommand(kGfxCmd_SetBlendState);
    WriteValue(record);
    WriteValue(alphaRef);
}

// Notes that a value just written into a recording has to be looked up again at each call of the
// list. Only values from the global sheet, the built-ins or nowhere qualify; those found in the
// caller's own sheet stay as recorded. The place is kept as a byte offset because the recording
// buffer may move when it grows.
void GfxDeviceClient::AddValuePatch(const float* at, int32_t nameId, int source, int32_t floatCount)
{
    if (!m_IsRecording ||
        (source != kPropertySourceGlobal && source != kPropertySourceBuiltin && source != kPropertySourceNowhere))
        return;
    // A value resolved into a local variable, or otherwise outside the used part of the buffer,
    // gets no patch. The offset is taken from the buffer's start, so a float 48 bytes in is noted
    // as 48.
    const auto* base = m_CurrentStream->Data();
    const auto* where = reinterpret_cast<const uint8_t*>(at);
    if (where < base || where >= base + m_CurrentStream->UsedSize())
        return;
    m_CurrentRecord->patches.values.push_back(
        ParameterPatches::ValuePatch{int32_t(where - base), nameId, source, floatCount});
}

// A reference is either a constant (name id -1) or a name to look up. A name that is found nowhere
// yields 0 and, in a recording, still leaves a patch, so a value defined later can reach the list.
// During a recording, out must point into the stream, or the patch is lost.
void GfxDeviceClient::ResolveFloatRef(const FloatPropertyRef& ref, const PropertySheet& props, float* out)
{
    if (ref.nameId == -1)
    {
        *out = ref.val;
        return;
    }
    int source = kPropertySourceNowhere;
    const float* value = FindPropertyFloat(&props, ref.nameId, &source);
    *out = value != nullptr ? *value : 0.0f;
    AddValuePatch(out, ref.nameId, source, 1);
}

// A vector without a name of its own is resolved one component at a time, so constants and named
// floats can be mixed; each named component then gets a patch of one float. A named vector is
// looked up once and gets a single patch covering all four floats.
void GfxDeviceClient::ResolveVectorRef(const VectorPropertyRef& ref, const PropertySheet& props, float* out)
{
    if (ref.nameId == -1)
    {
        const FloatPropertyRef* components[4] = {&ref.x, &ref.y, &ref.z, &ref.w};
        for (int i = 0; i < 4; ++i)
            ResolveFloatRef(*components[i], props, out + i);
        return;
    }
    int source = kPropertySourceNowhere;
    const float* value = FindPropertyVector(&props, ref.nameId, &source);
    for (int i = 0; i < 4; ++i)
        out[i] = value != nullptr ? value[i] : 0.0f;
    AddValuePatch(out, ref.nameId, source, 4);
}

// Writes the same layout as SetBlendState, but resolves the reference value straight into its
// place in the stream. Resolving it into a local and writing the result would give AddValuePatch
// an address outside the buffer, and the list would keep the first value for good.
void GfxDeviceClient::RecordSetBlendState(const DeviceBlendState* state, const FloatPropertyRef& alphaRef,
                                          const PropertySheet& props)
{
    if (!m_Serialize)
    {
        float alpha = 0.0f;
        ResolveFloatRef(alphaRef, props, &alpha);
        SetBlendState(state, alpha);
        return;
    }
    WriteCommand(kGfxCmd_SetBlendState);
    WriteValue(reinterpret_cast<const ClientBlendState*>(state));
    if (auto* alpha = static_cast<float*>(m_CurrentStream->GetWriteDataPointer(4, 4)))
        ResolveFloatRef(alphaRef, props, alpha);
}

// One set of resolve calls serves both paths: payload points either at the local block or at the
// space reserved in the stream. Nothing else may be written to the stream until all five values
// are in, since a growing recording buffer could move and leave payload pointing at old memory.
void GfxDeviceClient::RecordSetMaterial(const VectorPropertyRef& ambient, const VectorPropertyRef& diffuse,
                                        const VectorPropertyRef& specular, const VectorPropertyRef& emissive,
                                        const FloatPropertyRef& shininess, const PropertySheet& props)
{
    GfxCmdMaterial local;
    GfxCmdMaterial* payload = &local;
    if (m_Serialize)
    {
        WriteCommand(kGfxCmd_SetMaterial);
        payload = static_cast<GfxCmdMaterial*>(m_CurrentStream->GetWriteDataPointer(sizeof(GfxCmdMaterial), 4));
        if (payload == nullptr)
            return;
    }
    ResolveVectorRef(ambient, props, payload->ambient);
    ResolveVectorRef(diffuse, props, payload->diffuse);
    ResolveVectorRef(specular, props, payload->specular);
    ResolveVectorRef(emissive, props, payload->emissive);
    ResolveFloatRef(shininess, props, &payload->shininess);
    if (!m_Serialize)
        m_RealDevice->SetMaterial(local.ambient, local.diffuse, local.specular, local.emissive, local.shininess);
}

// Same scheme as RecordSetMaterial with a single four-float payload; local is only filled and read
// on the direct path.
void GfxDeviceClient::RecordSetColor(const VectorPropertyRef& color, const PropertySheet& props)
{
    float local[4];
    float* payload = local;
    if (m_Serialize)
    {
        WriteCommand(kGfxCmd_SetColor);
        payload = static_cast<float*>(m_CurrentStream->GetWriteDataPointer(16, 4));
        if (payload == nullptr)
            return;
    }
    ResolveVectorRef(color, props, payload);
    if (!m_Serialize)
        m_RealDevice->SetColor(local);
}

// Resolves the fog values into the stream or a local block and also keeps them in `m_FogParams`,
// because the fog mode there selects the parameter set in SetShadersMainThread. The mode itself
// comes from the caller as a plain number and never needs a patch.
void GfxDeviceClient::RecordEnableFog(int32_t fogMode, const FloatPropertyRef& start, const FloatPropertyRef& end,
                                      const FloatPropertyRef& density, const VectorPropertyRef& color,
                                      const PropertySheet& props)
{
    GfxFogParams local;
    GfxFogParams* payload = &local;
    if (m_Serialize)
    {
        WriteCommand(kGfxCmd_EnableFog);
        // The position is the used size right after the command id, that is, where the payload is
        // about to start. It is -1 when a recording touched no fog and -2 when its last fog call
        // was DisableFog, so only the last fog change of a list is remembered.
        if (m_IsRecording)
            m_CurrentRecord->fogCommandPosition = int32_t(m_CurrentStream->UsedSize());
        payload = static_cast<GfxFogParams*>(m_CurrentStream->GetWriteDataPointer(sizeof(GfxFogParams), 4));
        if (payload == nullptr)
            return;
    }
    payload->fogMode = fogMode;
    ResolveVectorRef(color, props, payload->color);
    ResolveFloatRef(start, props, &payload->start);
    ResolveFloatRef(end, props, &payload->end);
    ResolveFloatRef(density, props, &payload->density);
    // The mirror is read back from the payload before anything more is written. Once the command
    // is published, that memory belongs to the reader and may be reused.
    m_FogParams = *payload;
    if (!m_Serialize)
        m_RealDevice->EnableFog(local);
}

// Remembers the client's record as the current state. A null state is still passed on but leaves
// the remembered one in place.
void GfxDeviceClient::SetDepthState(const DeviceDepthState* state)
{
    auto* record = reinterpret_cast<const ClientDepthState*>(state);
    if (record != nullptr)
        m_CurrentDepthState = record;
    if (!m_Serialize)
    {
        m_RealDevice->SetDepthState(record != nullptr ? record->real : nullptr);
        return;
    }
    WriteCommand(kGfxCmd_SetDepthState);
    WriteValue(record);
}

void GfxDeviceClient::SetStencilState(const DeviceStencilState* state, int32_t stencilRef)
{
    auto* record = reinterpret_cast<const ClientStencilState*>(state);
    if (!m_Serialize)
    {
        m_RealDevice->SetStencilState(record != nullptr ? record->real : nullptr, stencilRef);
        return;
    }
    WriteCommand(kGfxCmd_SetStencilState);
    WriteValue(record);
    WriteValue(stencilRef);
}

// Follows the same rule as SetDepthState: null is forwarded, and the remembered raster state
// changes only for a real record.
void GfxDeviceClient::SetRasterState(const DeviceRasterState* state)
{
    auto* record = reinterpret_cast<const ClientRasterState*>(state);
    if (record != nullptr)
        m_CurrentRasterState = record;
    if (!m_Serialize)
    {
        m_RealDevice->SetRasterState(record != nullptr ? record->real : nullptr);
        return;
    }
    WriteCommand(kGfxCmd_SetRasterState);
    WriteValue(record);
}

void GfxDeviceClient::SetSRGBWrite(bool enable)
{
    m_SRGBWrite = enable;
    if (m_Serialize)
        RecordInt(kGfxCmd_SetSRGBWrite, enable ? 1 : 0);
    else
        m_RealDevice->SetSRGBWrite(enable);
}

void GfxDeviceClient::SetUserBackfaceMode(bool invert)
{
    if (m_Serialize)
        RecordInt(kGfxCmd_SetUserBackfaceMode, invert ? 1 : 0);
    else
        m_RealDevice->SetUserBackfaceMode(invert);
}

void GfxDeviceClient::SetWireframe(bool wire)
{
    m_Wireframe = wire;
    if (m_Serialize)
        RecordInt(kGfxCmd_SetWireframe, wire ? 1 : 0);
    else
        m_RealDevice->SetWireframe(wire);
}

// Updates the client's copy and marks it as changed. The world-view product is not computed here,
// so setting many world matrices in a row costs no multiplications until someone asks for the
// product.
void GfxDeviceClient::SetWorldMatrix(const float m[16])
{
    std::copy(m, m + 16, m_WorldMatrix);
    m_MatrixChanged |= 1;
    if (m_Serialize)
        RecordMatrix(kGfxCmd_SetWorldMatrix, m);
    else
        m_RealDevice->SetWorldMatrix(m);
}

// A new view also resets the client's world matrix to identity, which is why bits 1 and 2 are both
// set (|= 3). Callers have to set the world matrix after the view. No separate world-matrix
// command is sent for this reset.
void GfxDeviceClient::SetViewMatrix(const float m[16])
{
    m_BuiltinParamValues.SetMatrix(kShaderMatView, m);
    m_MatrixChanged |= 3;
    // The combined matrix is device projection times view, built from the projection held at this
    // moment. SetProjectionMatrix does not rebuild it, so a new projection shows up in this copy
    // with the next SetViewMatrix.
    MultiplyMatrices(m_BuiltinParamValues.GetMatrix(kShaderMatProj), m,
                     m_BuiltinParamValues.GetWritableMatrix(kShaderMatViewProj));
    std::copy(kIdentityMatrix, kIdentityMatrix + 16, m_WorldMatrix);
    if (m_Serialize)
        RecordMatrix(kGfxCmd_SetViewMatrix, m);
    else
        m_RealDevice->SetViewMatrix(m);
}

// Keeps two versions: `m_ProjectionMatrix` as the caller gave it, and a device copy adjusted in
// place for clip space and flipping. The matrix passed on to the real device or the stream is the
// unadjusted one.
void GfxDeviceClient::SetProjectionMatrix(const float m[16])
{
    std::copy(m, m + 16, m_ProjectionMatrix);
    float* device = m_BuiltinParamValues.GetWritableMatrix(kShaderMatProj);
    std::copy(m, m + 16, device);
    m_MatrixChanged |= 4;
    CalculateDeviceProjectionMatrix(device, m_UsesGLClipSpace, m_ProjectionFlipped);
    if (m_Serialize)
        RecordMatrix(kGfxCmd_SetProjectionMatrix, m);
    else
        m_RealDevice->SetProjectionMatrix(m);
}

// Computes view times world only when one of them changed since the last call, then clears bits 1
// and 2 and leaves the projection's bit 4 alone. It is const for callers but updates the cached
// product, so it belongs on the thread that sets the matrices. Right after SetViewMatrix the
// result equals the view matrix, as the world matrix is identity then.
void GfxDeviceClient::GetWorldViewMatrix(float out[16]) const
{
    if ((m_MatrixChanged & 3) != 0)
    {
        MultiplyMatrices(m_BuiltinParamValues.GetMatrix(kShaderMatView), m_WorldMatrix, m_WorldViewMatrix);
        m_MatrixChanged &= ~3;
    }
    std::copy(m_WorldViewMatrix, m_WorldViewMatrix + 16, out);
}

const float* GfxDeviceClient::GetViewMatrix() const { return m_BuiltinParamValues.GetMatrix(kShaderMatView); }
const float* GfxDeviceClient::GetDeviceProjectionMatrix() const
{
    return m_BuiltinParamValues.GetMatrix(kShaderMatProj);
}

void GfxDeviceClient::SetBuiltinScale(float s)
{
    GfxDevice::SetBuiltinScale(s);
    if (m_Serialize)
    {
        WriteCommand(kGfxCmd_SetBuiltinScale);
        WriteValue(s);
    }
    else
        m_RealDevice->SetBuiltinScale(s);
}

void GfxDeviceClient::SetWorldMatrixType(int32_t scaleKind, bool mirrored)
{
    if (!m_Serialize)
        return m_RealDevice->SetWorldMatrixType(scaleKind, mirrored);
    WriteCommand(kGfxCmd_SetWorldMatrixType);
    WriteValue(GfxCmdWorldMatrixType{scaleKind, mirrored ? 1 : 0});
}

void GfxDeviceClient::SetFFLighting(bool lightingOn, bool separateSpecular, int32_t colorMaterial)
{
    if (!m_Serialize)
        return m_RealDevice->SetFFLighting(lightingOn, separateSpecular, colorMaterial);
    WriteCommand(kGfxCmd_SetFFLighting);
    WriteValue(GfxCmdFFLighting{uint8_t(lightingOn), uint8_t(separateSpecular), {0, 0}, colorMaterial});
}

void GfxDeviceClient::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                  const float emissive[4], float shininess)
{
    if (!m_Serialize)
        return m_RealDevice->SetMaterial(ambient, diffuse, specular, emissive, shininess);
    GfxCmdMaterial payload;
    std::copy(ambient, ambient + 4, payload.ambient);
    std::copy(diffuse, diffuse + 4, payload.diffuse);
    std::copy(specular, specular + 4, payload.specular);
    std::copy(emissive, emissive + 4, payload.emissive);
    payload.shininess = shininess;
    WriteCommand(kGfxCmd_SetMaterial);
    WriteValue(payload);
}

void GfxDeviceClient::SetColor(const float color[4])
{
    if (m_Serialize)
        RecordFloat4(kGfxCmd_SetColor, color);
    else
        m_RealDevice->SetColor(color);
}

void GfxDeviceClient::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    m_Viewport[0] = x, m_Viewport[1] = y, m_Viewport[2] = width, m_Viewport[3] = height;
    if (m_Serialize)
        RecordRect(kGfxCmd_SetViewport, x, y, width, height);
    else
        m_RealDevice->SetViewport(x, y, width, height);
}

// The rectangle is kept as well as the on state (1). DisableScissor sets the state to 0 and leaves
// the last rectangle in place.
void GfxDeviceClient::SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    m_Scissor[0] = x, m_Scissor[1] = y, m_Scissor[2] = width, m_Scissor[3] = height;
    m_ScissorState = 1;
    if (m_Serialize)
        RecordRect(kGfxCmd_SetScissorRect, x, y, width, height);
    else
        m_RealDevice->SetScissorRect(x, y, width, height);
}

void GfxDeviceClient::DisableScissor()
{
    m_ScissorState = 0;
    if (m_Serialize)
        WriteCommand(kGfxCmd_DisableScissor);
    else
        m_RealDevice->DisableScissor();
}

// Refuses a count that is negative, above the device's texture coordinate limit, or above 8, the
// size of the fixed arrays in SetTextureCombiners. The record holds its own copy of the stages, so
// the caller's array may go away after the call. When serialized, the real combiners are made
// later, so a failure there cannot show in the handle returned here.
TextureCombinersHandle GfxDeviceClient::CreateTextureCombiners(int32_t count, const TexEnvCombiner* stages,
                                                               const PropertySheet* props,
                                                               bool usesVertexColorOrLighting, bool separateSpecular)
{
    if (count < 0 || count > gGraphicsCaps.maxTexCoords || count > kMaxCombinerStages)
        return TextureCombinersHandle();
    auto* record = new ClientTextureCombiners();
    record->count = count;
    record->stages = new TexEnvCombiner[size_t(count)];
    std::copy(stages, stages + count, record->stages);
    if (!m_Serialize)
    {
        record->real = m_RealDevice->CreateTextureCombiners(count, stages, props, usesVertexColorOrLighting,
                                                            separateSpecular);
        // On the direct path a failed creation is known at once, so both the stage copy and the
        // record are freed and the caller gets an empty handle.
        if (!record->real.IsValid())
        {
            delete[] record->stages;
            delete record;
            return TextureCombinersHandle();
        }
        return TextureCombinersHandle(record);
    }
    // Replaying a list that creates an object would create it again at every call, so such a
    // recording is marked. Outside a recording this marks stream 0, whose flag EndRecording does
    // not read.
    m_CurrentRecord->notReplayable = true;
    WriteCommand(kGfxCmd_CreateTextureCombiners);
    WriteValue(record);
    WriteValue(GfxCmdCreateTextureCombiners{count, uint8_t(usesVertexColorOrLighting), uint8_t(separateSpecular), {0, 0}});
    return TextureCombinersHandle(record);
}

// After the delete command is written, the record belongs to the render thread and must not be
// touched here. The caller's handle is emptied on both paths, so a second delete through it does
// nothing.
void GfxDeviceClient::DeleteTextureCombiners(TextureCombinersHandle& combiners)
{
    auto* record = static_cast<ClientTextureCombiners*>(combiners.object);
    if (record == nullptr)
        return;
    if (m_Serialize)
    {
        // The render thread deletes the real combiners and frees the record.
        WriteCommand(kGfxCmd_DeleteTextureCombiners);
        WriteValue(record);
    }
    else
    {
        m_RealDevice->DeleteTextureCombiners(record->real);
        delete[] record->stages;
        delete record;
    }
    combiners.Reset();
}

// Property lookups happen here on the calling thread, and the command carries finished bindings.
// For two stages the payload is the record pointer, two bindings and then eight colour floats, and
// the reader has to take them in that order.
void GfxDeviceClient::SetTextureCombiners(TextureCombinersHandle combiners, const PropertySheet* props)
{
    auto* record = static_cast<ClientTextureCombiners*>(combiners.object);
    if (record == nullptr)
        return;
    // The bindings give each stage's texture-generation mode, which the client's masks follow.
    TextureBinding bindings[kMaxCombinerStages];
    float colors[kMaxCombinerStages * 4];
    PrepareTextureCombinerStages(record->stages, record->count, props, bindings, colors);
    for (int i = 0; i < record->count; ++i)
        UpdateTexGenMasks(uint32_t(i), bindings[i].GetTexGenMode());
    if (record->count <= 31)
    {
        // Units beyond the last stage cannot ask for generated coordinates any more, so their bits
        // are cleared: with 3 stages keep is 7 and only units 0 to 2 survive. The count limit
        // around it keeps the shift below the width of the type.
        const uint32_t keep = (1u << record->count) - 1u;
        m_TexGenPositionMask &= keep;
        m_TexGenNormalMask &= keep;
    }
    if (!m_Serialize)
        return m_RealDevice->SetTextureCombiners(record->real, props);
    WriteCommand(kGfxCmd_SetTextureCombiners);
    WriteValue(record);
    for (int i = 0; i < record->count; ++i)
    {
        auto* target = static_cast<uint8_t*>(m_CurrentStream->GetWriteDataPointer(int32_t(sizeof(TextureBinding)), 8));
        if (target == nullptr)
            continue;
        std::memcpy(target, &bindings[i], sizeof(TextureBinding));
        if (!m_IsRecording)
            continue;
        // A recorded stage follows later changes of a global (or built-in) texture and matrix property at
        // each call of the list; a stage texture found nowhere cannot be replayed.
        const TexEnvCombiner& stage = record->stages[i];
        // The patch notes the binding's offset from the start of the recording, for the same
        // reason as AddValuePatch: the buffer may move while it grows.
        ParameterPatches::TexturePatch patch{int32_t(target - m_CurrentStream->Data()), stage.textureProperty,
                                             kAnyTextureDimension, kPropertySourceNowhere};
        const TexEnv* env = FindPropertyTexEnv(props, stage.textureProperty, kAnyTextureDimension, &patch.source);
        if (patch.source == kPropertySourceNowhere || env == nullptr)
            m_CurrentRecord->notReplayable = true;
        // A matrix named by the stage wins over one that belongs to the texture environment; -1
        // means there is none to refresh. The lookup that follows is made only to learn which
        // sheet the matrix comes from.
        patch.matrixNameId = stage.matrixProperty != -1 ? stage.matrixProperty : GetTexEnvMatrixName(env);
        if (patch.matrixNameId != -1)
        {
            int count = 0;
            FindPropertyMatrix(props, patch.matrixNameId, 16, &count, &patch.matrixSource);
        }
        m_CurrentRecord->patches.textures.push_back(patch);
    }
    for (int i = 0; i < record->count * 4; ++i)
        WriteValue(colors[i]);
    Publish();
}

// Keeps one bit per unit telling whether its texture coordinates are generated from positions
// (modes 2 and 3) or normals (modes 1, 4 and 5); any other mode clears both bits. Units from 32 up
// have no bit and are ignored, and a negative unit cast to unsigned falls in that range too.
void GfxDeviceClient::UpdateTexGenMasks(uint32_t unit, int32_t texGenMode)
{
    if (unit >= 32)
        return;
    const uint32_t bit = 1u << unit;
    if (texGenMode == 2 || texGenMode == 3)
        m_TexGenPositionMask |= bit;
    else
        m_TexGenPositionMask &= ~bit;
    if (texGenMode == 1 || texGenMode == 4 || texGenMode == 5)
        m_TexGenNormalMask |= bit;
    else
        m_TexGenNormalMask &= ~bit;
}

void GfxDeviceClient::SetTexture(int32_t shaderStage, int32_t unit, int32_t samplerUnit, TextureID texture,
                                 int32_t dimension, float mipBias)
{
    if (!m_Serialize)
        return m_RealDevice->SetTexture(shaderStage, unit, samplerUnit, texture, dimension, mipBias);
    WriteCommand(kGfxCmd_SetTexture);
    WriteValue(GfxCmdSetTexture{shaderStage, unit, samplerUnit, 0, texture, dimension, mipBias});
}

void GfxDeviceClient::SetTextureParams(TextureID texture, int32_t dimension, int32_t filterMode, int32_t wrapMode,
                                       int32_t anisoLevel, bool hasMipMaps, int32_t colorSpace)
{
    if (!m_Serialize)
        return m_RealDevice->SetTextureParams(texture, dimension, filterMode, wrapMode, anisoLevel, hasMipMaps,
                                              colorSpace);
    WriteCommand(kGfxCmd_SetTextureParams);
    WriteValue(GfxCmdSetTextureParams{texture, dimension, filterMode, wrapMode, anisoLevel, uint8_t(hasMipMaps),
                                      {0, 0, 0}, colorSpace});
    Publish();
}

// The masks are updated on both paths, because the IsPositionRequired and IsNormalRequired queries
// are answered by the client alone.
void GfxDeviceClient::SetTextureTransform(int32_t unit, int32_t dimension, int32_t texGenMode, bool identity,
                                          const float m[16])
{
    UpdateTexGenMasks(uint32_t(unit), texGenMode);
    if (!m_Serialize)
        return m_RealDevice->SetTextureTransform(unit, dimension, texGenMode, identity, m);
    GfxCmdSetTextureTransform payload{unit, dimension, texGenMode, uint8_t(identity), {0, 0, 0}, {}};
    std::copy(m, m + 16, payload.matrix);
    WriteCommand(kGfxCmd_SetTextureTransform);
    WriteValue(payload);
}

void GfxDeviceClient::SetTextureName(TextureID texture, const char* name)
{
    if (!m_Serialize)
        return m_RealDevice->SetTextureName(texture, name);
    const char* text = name != nullptr ? name : "";
    // The terminating zero is counted: "abc" gives 4, and a null name is sent as an empty string
    // with length 1.
    const int32_t length = int32_t(std::strlen(text)) + 1;
    WriteCommand(kGfxCmd_SetTextureName);
    WriteValue(GfxCmdSetTextureName{texture, length, 0});
    void* target = m_CurrentStream->GetWriteDataPointer(length, 1);
    if (target != nullptr)
        std::memcpy(target, text, size_t(length));
    if (length > 256)
        Publish();
}

// Returns a finished program, so it has to run to the end before returning. The command holds
// addresses of the source text, the output and the local result, which stay valid because this
// thread waits.
GpuProgram* GfxDeviceClient::CreateGpuProgram(const std::string& source, CreateGpuProgramOutput& output)
{
    // The program is built where the API context is: by the render thread unless this thread holds it.
    if (!m_Threaded || m_ThreadOwnershipCount > 0)
        return m_RealDevice->CreateGpuProgram(source, output);
    GpuProgram* result = nullptr;
    StreamQueue* previous = m_CurrentStream;
    // The command goes to the ring even during a recording. In the recording buffer it would not
    // run now, PublishAndWait would not wait, and the address of the local result would end up in
    // a list.
    m_CurrentStream = &m_Streams[0].queue;
    WriteCommand(kGfxCmd_CreateGpuProgram);
    WriteValue(GfxCmdCreateGpuProgram{source.c_str(), &output, &result});
    PublishAndWait();
    m_CurrentStream = previous;
    return result;
}

// Has the parameters of one program built for one fog mode where the API context is. Like
// CreateGpuProgram it bypasses an open recording and waits, so that SetShadersMainThread can mark
// the set ready right after the call. A real device without the threadable interface is left
// alone.
void GfxDeviceClient::CreateShaderParameters(Velquin::SubProgram* program, int32_t fogMode)
{
    if (!m_Threaded || m_ThreadOwnershipCount > 0)
    {
        if (auto* threadable = dynamic_cast<GfxThreadableDevice*>(m_RealDevice))
            threadable->CreateShaderParameters(program, fogMode);
        return;
    }
    StreamQueue* previous = m_CurrentStream;
    m_CurrentStream = &m_Streams[0].queue;
    WriteCommand(kGfxCmd_CreateShaderParameters);
    WriteValue(GfxCmdCreateShaderParameters{program, fogMode, 0});
    PublishAndWait();
    m_CurrentStream = previous;
}

// Binds up to six stages. First it gathers each stage's program and parameter set, building the
// set if needed, and updates the record's stage flags. Then it either calls the real device or
// writes the fixed payload followed by one value buffer per stage. A null programs array leaves
// every stage empty, and the command is still sent, which unbinds them.
void GfxDeviceClient::SetShadersMainThread(Velquin::SubProgram* programs[6], const PropertySheet* props)
{
    const ShaderPropertyServices& services = GetShaderPropertyServices();
    const int32_t fogMode = m_FogParams.fogMode;
    // Fog mode -1, left by InvalidateState, and 0 both use parameter set 0.
    const int32_t index = std::max(fogMode, 0);
    ClientStream& record = *m_CurrentRecord;
    GfxCmdSetShaders payload{};
    std::fill(record.shaderStageFlags, record.shaderStageFlags + 6, false);
    for (int stage = 0; stage < 6; ++stage)
    {
        Velquin::SubProgram* program = programs != nullptr ? programs[stage] : nullptr;
        GpuProgram* gpu = program != nullptr ? services.GetSubProgramGpuProgram(program) : nullptr;
        if (gpu == nullptr)
            continue;
        GpuProgramParameterSet* params = services.GetSubProgramParams(program, index);
        // A set that is not ready costs a full round trip to the render thread the first time a
        // program is used with this fog mode. Later calls find it ready and skip the wait.
        if (params->GetState() != GpuProgramParameterSet::kReady)
        {
            CreateShaderParameters(program, fogMode);
            params->MakeReady();
        }
        payload.programs[stage] = gpu;
        payload.params[stage] = params;
        // Negative sizes become 0 because the reader skips stages without bytes. Writer and reader
        // must agree on this, or everything after the command would be read from the wrong place.
        payload.sizes[stage] = std::max(params->GetValuesSize(), 0);
        const int32_t kind = gpu->GetProgramType();
        // A stage counts as active only when the program's type matches the slot it was passed in.
        // A linked GLSL program has a type of its own and stands for stages 1 and 2 together.
        if (kind == stage)
            record.shaderStageFlags[stage] = true;
        if (kind == kShaderTypeGLSLLinked)
            record.shaderStageFlags[1] = record.shaderStageFlags[2] = true;
    }
    record.shadersSet = true;
    if (!m_Serialize)
        return services.SetShadersOnDevice(*m_RealDevice, programs, props);
    WriteCommand(kGfxCmd_SetShadersThreadable);
    WriteValue(payload);
    for (int stage = 0; stage < 6; ++stage)
    {
        if (payload.sizes[stage] == 0)
            continue;
        // Each buffer starts 8-aligned: it holds floats, texture bindings and 64-bit buffer handles.
        auto* target = static_cast<uint8_t*>(m_CurrentStream->GetWriteDataPointer(payload.sizes[stage], 8));
        if (target == nullptr)
            continue;
        bool missingTexture = false;
        // A recording keeps where its global and built-in values lie, so that each call refreshes them.
        const uint8_t* start = m_IsRecording ? m_CurrentStream->Data() : target;
        // Patch offsets are measured from start. In a recording that is the beginning of the whole
        // buffer, so a value 16 bytes into a stage buffer placed at 256 is noted as 272. Outside a
        // recording there are no patches, and start is the stage buffer itself.
        const_cast<GpuProgramParameterSet*>(payload.params[stage])
            ->PrepareValues(props, target, start, m_IsRecording ? &record.patches : nullptr, &missingTexture);
        // A texture that cannot be found has nothing to refresh it from at a later call, so the
        // list is marked and EndRecording will not hand it out.
        if (missingTexture)
            record.notReplayable = true;
    }
    Publish();
}

// Reads the current record, so during a recording it reports the shaders set in that list,
// starting from those copied over by BeginRecording. Stages outside 0 to 5 are inactive.
bool GfxDeviceClient::IsShaderActive(int32_t stage) const
{
    return stage >= 0 && stage < 6 && m_CurrentRecord->shaderStageFlags[stage];
}

void GfxDeviceClient::MirrorShaderFlags(const bool flags[6])
{
    std::copy(flags, flags + 6, m_CurrentRecord->shaderStageFlags);
}

void GfxDeviceClient::DestroySubProgram(Velquin::SubProgram* subProgram)
{
    if (!m_Serialize)
        return m_RealDevice->DestroySubProgram(subProgram);
    WriteCommand(kGfxCmd_DestroySubProgram);
    WriteValue(subProgram);
}

// Zeroes the client's diffuse colours from startLight to light 7; 5 clears lights 5, 6 and 7. A
// negative start clears all eight here, while the value itself is passed on unchanged. The loop
// relies on the eight diffuse parameter ids being consecutive.
void GfxDeviceClient::DisableLights(int32_t startLight)
{
    for (int i = std::max(startLight, 0); i < 8; ++i)
        m_BuiltinParamValues.SetVector(kShaderVecLight0Diffuse + i, 0, 0, 0, 0);
    if (m_Serialize)
        RecordInt(kGfxCmd_DisableLights, startLight);
    else
        m_RealDevice->DisableLights(startLight);
}

// Indices outside 0 to 7 are dropped before either side sees them. The client's own light values
// are set up first, so shader values resolved afterwards match the light just sent.
void GfxDeviceClient::SetLight(int32_t index, const GfxVertexLight& light)
{
    if (index < 0 || index > 7)
        return;
    SetupVertexLight(*this, index, light);
    if (!m_Serialize)
        return m_RealDevice->SetLight(index, light);
    WriteCommand(kGfxCmd_SetLight);
    WriteValue(index);
    WriteValue(light);
}

void GfxDeviceClient::SetAmbient(const float color[4])
{
    m_BuiltinParamValues.SetVector(kShaderVecLightModelAmbient, color[0], color[1], color[2], color[3]);
    if (m_Serialize)
        RecordFloat4(kGfxCmd_SetAmbient, color);
    else
        m_RealDevice->SetAmbient(color);
}

void GfxDeviceClient::EnableFog(const GfxFogParams& fog)
{
    m_FogParams = fog;
    if (!m_Serialize)
        return m_RealDevice->EnableFog(fog);
    WriteCommand(kGfxCmd_EnableFog);
    if (m_IsRecording)
        m_CurrentRecord->fogCommandPosition = int32_t(m_CurrentStream->UsedSize());
    WriteValue(fog);
}

// Sets the mirrored mode to 0, so the next SetShadersMainThread picks the parameter set without
// fog.
void GfxDeviceClient::DisableFog()
{
    m_FogParams.fogMode = 0;
    if (!m_Serialize)
        return m_RealDevice->DisableFog();
    // -2 replaces any position noted earlier in the list: fog ends up off, so there is no fog
    // payload left to point at.
    if (m_IsRecording)
        m_CurrentRecord->fogCommandPosition = -2;
    WriteCommand(kGfxCmd_DisableFog);
}

// Every buffer made here is a ThreadedVBO, in an unthreaded client too. The buffer is linked into
// the device's list on creation, and DeleteVBO takes it out again before deleting, so buffers have
// to be released through DeleteVBO and not with a plain delete.
VBO* GfxDeviceClient::CreateVBO()
{
    auto* vbo = new ThreadedVBO(*this);
    LinkVBO(vbo);
    return vbo;
}

void GfxDeviceClient::DeleteVBO(VBO* vbo)
{
    if (vbo == nullptr)
        return;
    UnlinkVBO(vbo);
    delete vbo;
}

DynamicVBO& GfxDeviceClient::GetDynamicVBO()
{
    if (m_Threaded)
        return *m_DynamicVBO;
    return m_RealDevice->GetDynamicVBO();
}

// Callers get a wrapper in threaded mode and the real record otherwise; the other skinning calls
// make the same distinction through `m_Threaded`. A client without a real device returns null,
// which those calls ignore.
GPUSkinningInfo* GfxDeviceClient::CreateGPUSkinningInfo()
{
    if (!m_Threaded)
        return m_RealDevice->CreateGPUSkinningInfo();
    if (m_RealDevice == nullptr)
        return nullptr;
    // Made by the real device at once: making the record touches no GPU state.
    GPUSkinningInfo* real = m_RealDevice->CreateGPUSkinningInfo();
    return real != nullptr ? new ClientGPUSkinningInfo(real) : nullptr;
}

// Only the real record travels in the stream, never the wrapper. The wrapper can therefore be
// deleted here at once, while the render thread deletes the real record after the commands that
// came before.
void GfxDeviceClient::DeleteGPUSkinningInfo(GPUSkinningInfo* info)
{
    if (!m_Threaded)
        return m_RealDevice->DeleteGPUSkinningInfo(info);
    auto* wrapper = static_cast<ClientGPUSkinningInfo*>(info);
    if (wrapper == nullptr)
        return;
    WriteCommand(kGfxCmd_DeleteGPUSkinningInfo);
    WriteValue(wrapper->real);
    Publish();
    delete wrapper;
}

// Sends the wrapper's pending layout first, so the skinning command finds it applied. The
// destination is passed as the address of the cell that holds the real buffer and not as the
// buffer itself, which may not exist yet when the command is written.
void GfxDeviceClient::SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame)
{
    if (!m_Threaded)
        return m_RealDevice->SkinOnGPU(info, lastThisFrame);
    auto* wrapper = static_cast<ClientGPUSkinningInfo*>(info);
    if (wrapper == nullptr)
        return;
    wrapper->PushLayout();
    auto* destination = static_cast<ThreadedVBO*>(wrapper->GetDestination());
    WriteCommand(kGfxCmd_SkinOnGPU);
    WriteValue(wrapper->real);
    WriteValue(destination != nullptr ? destination->GetRealBufferCell() : static_cast<VBO**>(nullptr));
    WriteValue(uint8_t(lastThisFrame ? 1 : 0));
    Publish();
}

void GfxDeviceClient::UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const BoneInfluence* skin,
                                           bool dirty)
{
    if (!m_Threaded)
        return m_RealDevice->UpdateSkinSourceData(info, vertices, skin, dirty);
    auto* wrapper = static_cast<ClientGPUSkinningInfo*>(info);
    if (wrapper == nullptr)
        return;
    wrapper->PushLayout();
    WriteCommand(kGfxCmd_UpdateSkinSourceData);
    WriteValue(wrapper->real);
    WriteValue(vertices);
    WriteValue(skin);
    WriteValue(uint8_t(dirty ? 1 : 0));
    Publish();
    // The data travels by pointer: the caller's memory must stay until the render thread has read it.
    WaitOnCPUFence(InsertCPUFence());
}

// Copies one 64-byte matrix per bone into the stream, so the caller may reuse its array on return.
// The size check comes before the command id is written, so a refused call leaves no partial
// command behind. With the default queue the limit is 4194304 / 64 = 65536 bones.
void GfxDeviceClient::UpdateSkinBonePoses(GPUSkinningInfo* info, int32_t boneCount, const float* poses)
{
    if (!m_Threaded)
        return m_RealDevice->UpdateSkinBonePoses(info, boneCount, poses);
    auto* wrapper = static_cast<ClientGPUSkinningInfo*>(info);
    if (wrapper == nullptr)
        return;
    boneCount = std::max(boneCount, 0);
    if (int64_t(boneCount) * 64 > int64_t(uint32_t(m_CurrentStream->GetSize()) >> 1))
    {
        // One pose block must fit the queue with room to spare, or the writer would wait for ever.
        LogClientError("GfxDeviceClient: the bone poses do not fit the render-thread queue; the call was dropped");
        return;
    }
    WriteCommand(kGfxCmd_UpdateSkinBonePoses);
    WriteValue(wrapper->real);
    WriteValue(boneCount);
    if (boneCount > 0)
        if (void* target = m_CurrentStream->GetWriteDataPointer(boneCount * 64, 4))
            std::memcpy(target, poses, size_t(boneCount) * 64);
    Publish();
}

// The handle is usable at once, although the real surface is made later when serialized: following
// commands carry the record, and by the time they run the render thread has filled it in. Width
// and height are kept for the size comparison in RecordRenderTargets.
RenderSurfaceHandle GfxDeviceClient::CreateRenderColorSurface(TextureID texture, int32_t width, int32_t height,
                                                              int32_t samples, int32_t depth, int32_t dimension,
                                                              int32_t format, uint32_t createFlags)
{
    auto* record = new ClientRenderSurface();
    record->width = width;
    record->height = height;
    record->colorSurface = true;
    if (!m_Serialize)
        record->real = m_RealDevice->CreateRenderColorSurface(texture, width, height, samples, depth, dimension, format,
                                                              createFlags);
    else
    {
        WriteCommand(kGfxCmd_CreateRenderColorSurface);
        WriteValue(record);
        WriteValue(GfxCmdCreateColorSurface{texture, width, height, samples, depth, dimension, format, createFlags, 0});
    }
    return RenderSurfaceHandle(record);
}

RenderSurfaceHandle GfxDeviceClient::CreateRenderDepthSurface(TextureID texture, int32_t width, int32_t height,
                                                              int32_t samples, int32_t dimension, int32_t depthFormat,
                                                              uint32_t createFlags)
{
    auto* record = new ClientRenderSurface();
    record->width = width;
    record->height = height;
    record->colorSurface = false;
    record->depthFormat = depthFormat;
    if (!m_Serialize)
        record->real = m_RealDevice->CreateRenderDepthSurface(texture, width, height, samples, dimension, depthFormat,
                                                              createFlags);
    else
    {
        WriteCommand(kGfxCmd_CreateRenderDepthSurface);
        WriteValue(record);
        WriteValue(GfxCmdCreateDepthSurface{texture, width, height, samples, dimension, depthFormat, createFlags});
    }
    return RenderSurfaceHandle(record);
}

// Takes the surface out of the active targets first, so later load-state updates do not write to a
// freed record. Back-buffer records only lose the caller's handle. For other surfaces the record
// must live until earlier commands that point at it have run, which is why the render thread frees
// it when serialized.
void GfxDeviceClient::DestroyRenderSurface(RenderSurfaceHandle& surface)
{
    ClientRenderSurface* record = AsClientSurface(surface);
    if (record == nullptr)
        return;
    // A destroyed surface stops being a target of the client's bookkeeping.
    for (ClientRenderSurface*& active : m_ActiveColors)
        if (active == record)
            active = nullptr;
    if (m_ActiveDepth == record)
        m_ActiveDepth = nullptr;
    if (record->backBuffer)
    {
        surface.Reset();
        return;
    }
    if (m_Serialize)
    {
        // The render thread destroys the real surface and frees the record.
        WriteCommand(kGfxCmd_DestroyRenderSurface);
        WriteValue(record);
    }
    else
    {
        m_RealDevice->DestroyRenderSurface(record->real);
        delete record;
    }
    surface.Reset();
}

// Marks surfaces that are about to be unbound as left with contents. It compares the old targets
// with the new ones, so it must run before `m_ActiveColors` and `m_ActiveDepth` are overwritten.
// The comparison goes slot by slot: a surface moved from slot 0 to slot 1 counts as left, and one
// that stays in its slot keeps its state. Surfaces whose contents were declared not needed are
// skipped.
void GfxDeviceClient::MarkTargetsBeforeSwitch(int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth)
{
    if (!m_Stats.IsRunning())
        return;
    for (int i = 0; i < 4; ++i)
    {
        ClientRenderSurface* active = m_ActiveColors[i];
        if (active == nullptr || active->loadState == kSurfaceContentsNotNeeded)
            continue;
        const ClientRenderSurface* next = i < count && colors != nullptr ? AsClientSurface(colors[i]) : nullptr;
        if (next == nullptr || next->textureID != active->textureID || next != active)
            active->loadState = kSurfaceLeftWithContents;
    }
    if (m_ActiveDepth != nullptr && m_ActiveDepth->loadState != kSurfaceContentsNotNeeded &&
        m_ActiveDepth != AsClientSurface(depth))
        m_ActiveDepth->loadState = kSurfaceLeftWithContents;
}

// Common path of both SetRenderTargets variants; flags is null for the plain one. The bookkeeping
// always happens, then the switch is either recorded with the client's records or carried out with
// their real surfaces.
void GfxDeviceClient::RecordRenderTargets(GfxCommand command, int32_t count, RenderSurfaceHandle* colors,
                                          RenderSurfaceHandle depth, int32_t mipLevel, int32_t cubemapFace,
                                          const uint32_t* flags)
{
    // More than four colour targets are cut to four, the size of every array involved, and a
    // negative count becomes 0.
    count = std::clamp(count, 0, 4);
    MarkTargetsBeforeSwitch(count, colors, depth);
    for (int i = 0; i < 4; ++i)
        m_ActiveColors[i] = i < count && colors != nullptr ? AsClientSurface(colors[i]) : nullptr;
    m_ActiveDepth = AsClientSurface(depth);
    // Only the first colour target is compared with the depth target, and not when it is the back
    // buffer, whose record holds no size set here. A mismatch is reported, and the switch still
    // goes ahead.
    const ClientRenderSurface* color0 = m_ActiveColors[0];
    if (color0 != nullptr && !color0->backBuffer && m_ActiveDepth != nullptr &&
        (color0->width != m_ActiveDepth->width || color0->height != m_ActiveDepth->height))
        LogClientError("Dimensions of color surface does not match dimensions of depth surface");
    if (m_Serialize)
    {
        GfxCmdSetRenderTargets payload{{m_ActiveColors[0], m_ActiveColors[1], m_ActiveColors[2], m_ActiveColors[3]},
                                       m_ActiveDepth, count, mipLevel, cubemapFace, 0};
        WriteCommand(command);
        WriteValue(payload);
        // The flags word follows the payload only for the variant that has it, so the command id
        // tells the reader whether to expect it.
        if (flags != nullptr)
            WriteValue(*flags);
        Publish();
        return;
    }
    RenderSurfaceHandle real[4];
    for (int i = 0; i < count; ++i)
    {
        // An invalid real surface stands for the back buffer, so the real device's own surface is
        // put in its place. Slots from count on stay empty.
        real[i] = RealSurface(m_ActiveColors[i]);
        if (!real[i].IsValid())
            real[i] = m_RealDevice->GetBackBufferColorSurface();
    }
    RenderSurfaceHandle realDepth = RealSurface(m_ActiveDepth);
    if (!realDepth.IsValid())
        realDepth = m_RealDevice->GetBackBufferDepthSurface();
    if (flags != nullptr)
        m_RealDevice->SetRenderTargetsWithFlags(count, real, realDepth, mipLevel, cubemapFace, *flags);
    else
        m_RealDevice->SetRenderTargets(count, real, realDepth, mipLevel, cubemapFace);
}

void GfxDeviceClient::SetRenderTargets(int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                       int32_t mipLevel, int32_t cubemapFace)
{
    RecordRenderTargets(kGfxCmd_SetRenderTargets, count, colors, depth, mipLevel, cubemapFace, nullptr);
}

void GfxDeviceClient::SetRenderTargetsWithFlags(int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                                int32_t mipLevel, int32_t cubemapFace, uint32_t flags)
{
    RecordRenderTargets(kGfxCmd_SetRenderTargetsWithFlags, count, colors, depth, mipLevel, cubemapFace, &flags);
}

void GfxDeviceClient::ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination)
{
    if (!m_Serialize)
        return m_RealDevice->ResolveColorSurface(RealSurface(AsClientSurface(source)),
                                                 RealSurface(AsClientSurface(destination)));
    WriteCommand(kGfxCmd_ResolveColorSurface);
    WriteValue(AsClientSurface(source));
    WriteValue(AsClientSurface(destination));
}

void GfxDeviceClient::ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    if (!m_Serialize)
        return m_RealDevice->ResolveDepthIntoTexture(RealSurface(AsClientSurface(color)),
                                                     RealSurface(AsClientSurface(depth)));
    WriteCommand(kGfxCmd_ResolveDepthIntoTexture);
    WriteValue(GfxCmdSurfacePair{AsClientSurface(color), AsClientSurface(depth)});
}

// Has no command of its own: the call borrows the API context and goes straight to the real
// device. Taking ownership first also waits for all earlier commands, so the real surface in the
// record is filled in by the time it is read.
void GfxDeviceClient::RegenerateSurfaceMips(RenderSurfaceHandle color)
{
    if (m_RealDevice == nullptr)
        return;
    AcquireThreadOwnership();
    m_RealDevice->RegenerateSurfaceMips(RealSurface(AsClientSurface(color)));
    ReleaseThreadOwnership();
}

// The state set here makes MarkTargetsBeforeSwitch pass over the surface, so a later switch does
// not turn it back into one with contents. On the direct path a record without a real surface
// stands for the back buffer of its kind.
void GfxDeviceClient::DiscardContents(RenderSurfaceHandle& surface)
{
    ClientRenderSurface* record = AsClientSurface(surface);
    if (record == nullptr)
        return;
    record->loadState = kSurfaceContentsNotNeeded;
    if (m_Serialize)
    {
        WriteCommand(kGfxCmd_DiscardContents);
        WriteValue(record);
    }
    else
    {
        RenderSurfaceHandle real = record->real.IsValid() ? record->real
                                   : record->colorSurface ? m_RealDevice->GetBackBufferColorSurface()
                                                          : m_RealDevice->GetBackBufferDepthSurface();
        m_RealDevice->DiscardContents(real);
    }
}

void GfxDeviceClient::ForgetActiveTargetContents() { SetActiveLoadStates(kSurfaceContentsNotNeeded, true, true); }

void GfxDeviceClient::ForgetSurfaceContents(RenderSurfaceHandle surface)
{
    if (ClientRenderSurface* record = AsClientSurface(surface))
        record->loadState = kSurfaceContentsNotNeeded;
}

RenderSurfaceHandle GfxDeviceClient::GetActiveRenderColorSurface(int32_t index)
{
    return index >= 0 && index < 4 ? RenderSurfaceHandle(m_ActiveColors[index]) : RenderSurfaceHandle();
}

RenderSurfaceHandle GfxDeviceClient::GetActiveRenderDepthSurface() { return RenderSurfaceHandle(m_ActiveDepth); }

void GfxDeviceClient::SetSurfaceFlags(RenderSurfaceHandle surface, uint32_t flags, uint32_t keepMask)
{
    if (!m_Serialize)
        return m_RealDevice->SetSurfaceFlags(RealSurface(AsClientSurface(surface)), flags, keepMask);
    WriteCommand(kGfxCmd_SetSurfaceFlags);
    WriteValue(GfxCmdSurfaceFlags{AsClientSurface(surface), flags, keepMask});
}

// The pixels are copied into the stream, so the caller may release them when this returns. Null
// data is sent as size 0, which still gives the reader a complete command. Inside a recording the
// upload would be repeated at every call, so the list is marked as not replayable; the other
// upload methods follow the same rules.
void GfxDeviceClient::UploadTexture2D(TextureID texture, int32_t dimension, const uint8_t* data, int32_t dataSize,
                                      int32_t width, int32_t height, int32_t format, int32_t mipCount,
                                      uint32_t uploadFlags, int32_t skipMipLevels, int32_t usageMode,
                                      int32_t colorSpace)
{
    if (!m_Serialize)
        return m_RealDevice->UploadTexture2D(texture, dimension, data, dataSize, width, height, format, mipCount,
                                             uploadFlags, skipMipLevels, usageMode, colorSpace);
    m_CurrentRecord->notReplayable = true;
    dataSize = data != nullptr ? std::max(dataSize, 0) : 0;
    WriteCommand(kGfxCmd_UploadTexture2D);
    WriteValue(GfxCmdUploadTexture2D{texture, dimension, dataSize, width, height, format, mipCount, uploadFlags,
                                     skipMipLevels, usageMode, colorSpace});
    WriteDataBlock(data, dataSize);
}

void GfxDeviceClient::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int32_t dataSize,
                                             int32_t mipLevel, int32_t x, int32_t y, int32_t width, int32_t height,
                                             int32_t format, int32_t colorSpace)
{
    if (!m_Serialize)
        return m_RealDevice->UploadTextureSubData2D(texture, data, dataSize, mipLevel, x, y, width, height, format,
                                                    colorSpace);
    m_CurrentRecord->notReplayable = true;
    dataSize = data != nullptr ? std::max(dataSize, 0) : 0;
    WriteCommand(kGfxCmd_UploadTextureSubData2D);
    WriteValue(GfxCmdUploadTextureSubData2D{texture, dataSize, mipLevel, x, y, width, height, format, colorSpace});
    WriteDataBlock(data, dataSize);
}

void GfxDeviceClient::UploadTextureCube(TextureID texture, const uint8_t* data, int32_t dataSize,
                                        int32_t faceDataSize, int32_t size, int32_t format, int32_t mipCount,
                                        uint32_t uploadFlags, int32_t colorSpace)
{
    if (!m_Serialize)
        return m_RealDevice->UploadTextureCube(texture, data, dataSize, faceDataSize, size, format, mipCount,
                                               uploadFlags, colorSpace);
    m_CurrentRecord->notReplayable = true;
    dataSize = data != nullptr ? std::max(dataSize, 0) : 0;
    WriteCommand(kGfxCmd_UploadTextureCube);
    WriteValue(GfxCmdUploadTextureCube{texture, dataSize, faceDataSize, size, format, mipCount, uploadFlags,
                                       colorSpace, 0});
    WriteDataBlock(data, dataSize);
}

void GfxDeviceClient::UploadTexture3D(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t width,
                                      int32_t height, int32_t depth, int32_t format, int32_t mipCount,
                                      uint32_t uploadFlags)
{
    if (!m_Serialize)
        return m_RealDevice->UploadTexture3D(texture, data, dataSize, width, height, depth, format, mipCount,
                                             uploadFlags);
    m_CurrentRecord->notReplayable = true;
    dataSize = data != nullptr ? std::max(dataSize, 0) : 0;
    WriteCommand(kGfxCmd_UploadTexture3D);
    WriteValue(GfxCmdUploadTexture3D{texture, dataSize, width, height, depth, format, mipCount, uploadFlags, 0});
    WriteDataBlock(data, dataSize);
}

void GfxDeviceClient::DeleteTexture(TextureID texture)
{
    if (!m_Serialize)
        return m_RealDevice->DeleteTexture(texture);
    WriteCommand(kGfxCmd_DeleteTexture);
    WriteValue(texture);
}

void GfxDeviceClient::UpdateExternalTextureFromNative(TextureID texture, intptr_t nativeTexture)
{
    if (!m_Serialize)
        return m_RealDevice->UpdateExternalTextureFromNative(texture, nativeTexture);
    WriteCommand(kGfxCmd_UpdateExternalTextureFromNative);
    WriteValue(texture);
    WriteValue(nativeTexture);
}

GfxDevice::Int32Pair GfxDeviceClient::ReservedTextureQuery(TextureID texture, int32_t a, int32_t b, int32_t c,
                                                           int32_t d, int32_t e)
{
    if (!m_Serialize)
        return m_RealDevice->ReservedTextureQuery(texture, a, b, c, d, e);
    m_CurrentRecord->notReplayable = true;
    int32_t result[2] = {1, 1};
    WriteCommand(kGfxCmd_ReservedTextureQuery);
    WriteValue(GfxCmdReservedTextureQuery{texture, {a, b, c, d, e}, 0, result});
    PublishAndWait();
    // Inside a recording nothing runs now: the preset pair is the answer.
    std::atomic_thread_fence(std::memory_order_acquire);
    return Int32Pair{result[0], result[1]};
}

// Unlike the texture uploads, no data block is written for size 0. The reader must therefore look
// at dataSize before it expects one.
void GfxDeviceClient::ReservedTextureWrite(TextureID texture, int32_t a, int32_t b, int32_t c, const void* data,
                                           int32_t dataSize, int32_t e)
{
    if (!m_Serialize)
        return m_RealDevice->ReservedTextureWrite(texture, a, b, c, data, dataSize, e);
    m_CurrentRecord->notReplayable = true;
    dataSize = data != nullptr ? std::max(dataSize, 0) : 0;
    WriteCommand(kGfxCmd_ReservedTextureWrite);
    WriteValue(GfxCmdReservedTextureWrite{texture, a, b, c, dataSize, e, 0});
    if (dataSize != 0)
        WriteDataBlock(data, dataSize);
}

// ---- Compute

namespace
{
ClientComputeProgram* AsComputeProgram(ComputeProgramHandle handle)
{
    return reinterpret_cast<ClientComputeProgram*>(handle);
}
ClientConstantBuffer* AsConstantBuffer(ConstantBufferHandle handle)
{
    return reinterpret_cast<ClientConstantBuffer*>(handle);
}
// Lists of compute objects have a fixed table on both sides: a longer one is refused whole.
bool ComputeListFits(int32_t count, const char* operation)
{
    // 0 passes, so an empty list can still be sent as a command; a negative count is refused with
    // the same message as one that is too long. Callers test this before they write an id, so a
    // refusal leaves nothing half-written in the stream.
    if (count >= 0 && count <= kMaxComputeListEntries)
        return true;
    char message[128];
    std::snprintf(message, sizeof(message), "%s: %d entries, at most %d are handled", operation, count,
                  kMaxComputeListEntries);
    ErrorString(message);
    return false;
}
} // namespace

// The data is always sent in chunks here, whatever its size, so the reader needs only one way to
// take it. Null data becomes size 0.
void GfxDeviceClient::SetComputeBufferData(uint32_t buffer, const void* data, int32_t size)
{
    if (!m_Serialize)
        return m_RealDevice->SetComputeBufferData(buffer, data, size);
    m_CurrentRecord->notReplayable = true;
    size = data != nullptr ? std::max(size, 0) : 0;
    WriteCommand(kGfxCmd_SetComputeBufferData);
    WriteValue(uint64_t(buffer));
    WriteValue(uint64_t(size));
    m_CurrentStream->WriteChunked(data, size, 4, kGfxStreamChunkSize);
}

// The render thread writes to destination directly, so the call waits for it. The memory has to
// stay valid until the return.
void GfxDeviceClient::GetComputeBufferData(uint32_t buffer, void* destination, int32_t size)
{
    if (!m_Serialize)
        return m_RealDevice->GetComputeBufferData(buffer, destination, size);
    WriteCommand(kGfxCmd_GetComputeBufferData);
    WriteValue(uint64_t(buffer));
    WriteValue(uint64_t(std::max(size, 0)));
    WriteValue(destination);
    PublishAndWait();
}

void GfxDeviceClient::CopyComputeBufferCount(uint32_t source, uint32_t destination, int32_t destinationOffset)
{
    if (!m_Serialize)
        return m_RealDevice->CopyComputeBufferCount(source, destination, destinationOffset);
    WriteCommand(kGfxCmd_CopyComputeBufferCount);
    WriteValue(uint64_t(source));
    WriteValue(uint64_t(destination));
    WriteValue(int32_t(destinationOffset));
}

void GfxDeviceClient::SetRandomWriteTargetTexture(int32_t index, TextureID texture)
{
    if (!m_Serialize)
        return m_RealDevice->SetRandomWriteTargetTexture(index, texture);
    WriteCommand(kGfxCmd_SetRandomWriteTargetTexture);
    WriteValue(int32_t(index));
    WriteValue(texture);
}

void GfxDeviceClient::SetRandomWriteTargetBuffer(int32_t index, uint32_t buffer)
{
    if (!m_Serialize)
        return m_RealDevice->SetRandomWriteTargetBuffer(index, buffer);
    WriteCommand(kGfxCmd_SetRandomWriteTargetBuffer);
    WriteValue(int32_t(index));
    WriteValue(uint64_t(buffer));
}

void GfxDeviceClient::ClearRandomWriteTargets()
{
    if (!m_Serialize)
        return m_RealDevice->ClearRandomWriteTargets();
    WriteCommand(kGfxCmd_ClearRandomWriteTargets);
}

// The handle is the address of a cell that the render thread fills with the real program. It can
// be dispatched straight away, because the dispatch command carries the cell and runs after the
// creation.
ComputeProgramHandle GfxDeviceClient::CreateComputeProgram(const uint8_t* code, int32_t codeSize)
{
    auto* cell = new ClientComputeProgram();
    if (!m_Serialize)
        cell->real = m_RealDevice->CreateComputeProgram(code, codeSize);
    else
    {
        m_CurrentRecord->notReplayable = true;
        codeSize = code != nullptr ? std::max(codeSize, 0) : 0;
        WriteCommand(kGfxCmd_CreateComputeProgram);
        WriteValue(cell);
        WriteValue(uint64_t(codeSize));
        m_CurrentStream->WriteChunked(code, codeSize, 4, kGfxStreamChunkSize);
    }
    return reinterpret_cast<ComputeProgramHandle>(cell);
}

void GfxDeviceClient::DestroyComputeProgram(ComputeProgramHandle& program)
{
    ClientComputeProgram* cell = AsComputeProgram(program);
    if (cell == nullptr)
        return;
    if (m_Serialize)
    {
        // The render thread destroys the real program and frees the cell.
        WriteCommand(kGfxCmd_DestroyComputeProgram);
        WriteValue(cell);
    }
    else
    {
        m_RealDevice->DestroyComputeProgram(cell->real);
        delete cell;
    }
    program = 0;
}

// Every output handle is valid on return, even when the real buffers are still to be made. The
// record keeps the requested size, or 0 when no sizes are given. The direct path makes all real
// buffers in one call and then spreads the results over the records.
void GfxDeviceClient::CreateComputeConstantBuffers(int32_t count, const uint32_t* sizes, ConstantBufferHandle* outBuffers)
{
    if (!ComputeListFits(count, "CreateComputeConstantBuffers") || outBuffers == nullptr)
        return;
    ClientConstantBuffer* records[kMaxComputeListEntries] = {};
    for (int32_t i = 0; i < count; ++i)
    {
        records[i] = new ClientConstantBuffer();
        records[i]->size = sizes != nullptr ? int32_t(sizes[i]) : 0;
        outBuffers[i] = reinterpret_cast<ConstantBufferHandle>(records[i]);
    }
    if (m_Serialize)
    {
        WriteCommand(kGfxCmd_CreateComputeConstantBuffers);
        WriteValue(int32_t(count));
        for (int32_t i = 0; i < count; ++i)
            WriteValue(records[i]);
        return;
    }
    ConstantBufferHandle real[kMaxComputeListEntries] = {};
    m_RealDevice->CreateComputeConstantBuffers(count, sizes, real);
    for (int32_t i = 0; i < count; ++i)
        records[i]->real = real[i];
}

// Null entries are kept in their slots, as null in the stream or 0 for the real device, so
// positions match the count. The caller's handles are set to 0 at the end on both paths.
void GfxDeviceClient::DestroyComputeConstantBuffers(int32_t count, ConstantBufferHandle* buffers)
{
    if (!ComputeListFits(count, "DestroyComputeConstantBuffers") || buffers == nullptr)
        return;
    if (m_Serialize)
    {
        // The render thread frees the records after the real buffers.
        WriteCommand(kGfxCmd_DestroyComputeConstantBuffers);
        WriteValue(int32_t(count));
        for (int32_t i = 0; i < count; ++i)
            WriteValue(AsConstantBuffer(buffers[i]));
    }
    else
    {
        ConstantBufferHandle real[kMaxComputeListEntries] = {};
        for (int32_t i = 0; i < count; ++i)
            if (ClientConstantBuffer* record = AsConstantBuffer(buffers[i]))
            {
                real[i] = record->real;
                delete record;
            }
        m_RealDevice->DestroyComputeConstantBuffers(count, real);
    }
    for (int32_t i = 0; i < count; ++i)
        buffers[i] = 0;
}

void GfxDeviceClient::CreateComputeBuffer(uint32_t buffer, int32_t count, int32_t stride, uint32_t flags)
{
    if (!m_Serialize)
        return m_RealDevice->CreateComputeBuffer(buffer, count, stride, flags);
    WriteCommand(kGfxCmd_CreateComputeBuffer);
    WriteValue(uint64_t(buffer));
    WriteValue(int64_t(count));
    WriteValue(int64_t(stride));
    WriteValue(flags);
}

// Id 0 stands for no buffer and is ignored on both paths.
void GfxDeviceClient::DestroyComputeBuffer(uint32_t buffer)
{
    if (buffer == 0)
        return;
    if (!m_Serialize)
        return m_RealDevice->DestroyComputeBuffer(buffer);
    WriteCommand(kGfxCmd_DestroyComputeBuffer);
    WriteValue(uint64_t(buffer));
}

// Writes count and dirty mask, then for each buffer its record, size, offset and bind point, and
// last the one data block they share. A missing array is sent as zeros so every entry has the same
// length. A count of 0 returns before anything is written.
void GfxDeviceClient::UpdateComputeConstantBuffers(int32_t count, ConstantBufferHandle* buffers, uint32_t dirtyMask,
                                                   int32_t dataSize, const uint8_t* data, const uint32_t* sizes,
                                                   const uint32_t* offsets, const int32_t* bindPoints)
{
    if (count == 0 || !ComputeListFits(count, "UpdateComputeConstantBuffers") || buffers == nullptr)
        return;
    dataSize = data != nullptr ? std::max(dataSize, 0) : 0;
    if (!m_Serialize)
    {
        ConstantBufferHandle real[kMaxComputeListEntries] = {};
        for (int32_t i = 0; i < count; ++i)
            real[i] = AsConstantBuffer(buffers[i]) != nullptr ? AsConstantBuffer(buffers[i])->real : 0;
        return m_RealDevice->UpdateComputeConstantBuffers(count, real, dirtyMask, dataSize, data, sizes, offsets,
                                                          bindPoints);
    }
    WriteCommand(kGfxCmd_UpdateComputeConstantBuffers);
    WriteValue(int32_t(count));
    WriteValue(dirtyMask);
    for (int32_t i = 0; i < count; ++i)
    {
        WriteValue(AsConstantBuffer(buffers[i]));
        WriteValue(int32_t(sizes != nullptr ? sizes[i] : 0));
        WriteValue(int32_t(offsets != nullptr ? offsets[i] : 0));
        WriteValue(int32_t(bindPoints != nullptr ? bindPoints[i] : 0));
    }
    WriteValue(uint64_t(dataSize));
    m_CurrentStream->WriteChunked(data, dataSize, 4, kGfxStreamChunkSize);
}

void GfxDeviceClient::UpdateComputeResources(int32_t textureCount, const TextureID* textures,
                                             const int32_t* textureBindPoints, int32_t samplerCount,
                                             const uint32_t* samplers, int32_t bufferCount, const uint32_t* buffers,
                                             const int32_t* bufferBindPoints)
{
    if (!m_Serialize)
        return m_RealDevice->UpdateComputeResources(textureCount, textures, textureBindPoints, samplerCount, samplers,
                                                    bufferCount, buffers, bufferBindPoints);
    // All three lists are tested before the command id goes out. Refusing the last one after the
    // first had been written would leave the reader in the middle of a command.
    if (!ComputeListFits(textureCount, "UpdateComputeResources") ||
        !ComputeListFits(samplerCount, "UpdateComputeResources") ||
        !ComputeListFits(bufferCount, "UpdateComputeResources"))
        return;
    WriteCommand(kGfxCmd_UpdateComputeResources);
    // A null array is announced as 0 entries, and the loop below tests the same pointer. The count
    // written and the number of entries that follow must always agree; this holds for the sampler
    // and buffer lists too.
    WriteValue(int32_t(textures != nullptr ? textureCount : 0));
    for (int32_t i = 0; textures != nullptr && i < textureCount; ++i)
    {
        WriteValue(textures[i]);
        WriteValue(int32_t(textureBindPoints != nullptr ? textureBindPoints[i] : 0));
    }
    WriteValue(int32_t(samplers != nullptr ? samplerCount : 0));
    for (int32_t i = 0; samplers != nullptr && i < samplerCount; ++i)
        WriteValue(samplers[i]);
    WriteValue(int32_t(buffers != nullptr ? bufferCount : 0));
    for (int32_t i = 0; buffers != nullptr && i < bufferCount; ++i)
    {
        WriteValue(uint64_t(buffers[i]));
        WriteValue(int32_t(bufferBindPoints != nullptr ? bufferBindPoints[i] : 0));
    }
    // This interface has no random-write targets in the call: the list is empty.
    WriteValue(int32_t(0));
}

void GfxDeviceClient::DispatchComputeProgram(ComputeProgramHandle& program, int32_t x, int32_t y, int32_t z)
{
    ClientComputeProgram* cell = AsComputeProgram(program);
    if (cell == nullptr)
        return;
    if (!m_Serialize)
        return m_RealDevice->DispatchComputeProgram(cell->real, x, y, z);
    WriteCommand(kGfxCmd_DispatchComputeProgram);
    WriteValue(cell);
    WriteValue(int32_t(x));
    WriteValue(int32_t(y));
    WriteValue(int32_t(z));
}

void GfxDeviceClient::DrawNullGeometry(int32_t primitiveType, int32_t vertexCount, int32_t instanceCount)
{
    if (!m_Serialize)
        return m_RealDevice->DrawNullGeometry(primitiveType, vertexCount, instanceCount);
    WriteCommand(kGfxCmd_DrawNullGeometry);
    WriteValue(int32_t(primitiveType));
    WriteValue(int32_t(vertexCount));
    WriteValue(int32_t(instanceCount));
}

void GfxDeviceClient::DrawNullGeometryIndirect(int32_t primitiveType, uint32_t argsBuffer, int32_t argsOffset)
{
    if (!m_Serialize)
        return m_RealDevice->DrawNullGeometryIndirect(primitiveType, argsBuffer, argsOffset);
    WriteCommand(kGfxCmd_DrawNullGeometryIndirect);
    WriteValue(int32_t(primitiveType));
    WriteValue(uint64_t(argsBuffer));
    WriteValue(int32_t(argsOffset));
}

// ---- CPU skinning and batching

bool GfxDeviceClient::SendsBatchCommands() const { return m_Threaded && m_ThreadOwnershipCount == 0; }

// Opens a batch on both sides when commands are sent: one in the stream and the base one here.
// SkinMesh picks a side per job, and EndSkinning closes both.
void GfxDeviceClient::BeginSkinning(int32_t maxSkinCount)
{
    if (SendsBatchCommands())
    {
        WriteCommand(kGfxCmd_BeginSkinning);
        WriteValue(int32_t(maxSkinCount));
    }
    // Jobs that arrive with their destination mapped already run here, in the base batch.
    GfxDevice::BeginSkinning(maxSkinCount);
}

// A job without mapped output goes to the render thread with the address of the destination's
// buffer cell. The result true then means that the job was queued, not that it is finished, so the
// memory the job points at must outlive its execution.
bool GfxDeviceClient::SkinMesh(const CpuSkinningJob& info, VBO* destination)
{
    if (!SendsBatchCommands() || info.outVertices != nullptr)
        return GfxDevice::SkinMesh(info, destination);
    auto* threaded = dynamic_cast<ThreadedVBO*>(destination);
    WriteCommand(kGfxCmd_SkinMesh);
    WriteValue(info);
    WriteValue(threaded != nullptr ? threaded->GetRealBufferCell() : static_cast<VBO**>(nullptr));
    Publish();
    return true;
}

void GfxDeviceClient::EndSkinning()
{
    if (SendsBatchCommands())
        WriteCommand(kGfxCmd_EndSkinning);
    GfxDevice::EndSkinning();
}

void GfxDeviceClient::BeginStaticBatching(const VertexChannelBindings& bindings, int32_t primitiveType)
{
    if (!SendsBatchCommands())
        return m_RealDevice->BeginStaticBatching(bindings, primitiveType);
    WriteCommand(kGfxCmd_BeginStaticBatching);
    WriteValue(GfxCmdBeginStaticBatching{bindings, primitiveType});
}

void GfxDeviceClient::StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const IndexBufferData& indices,
                                      uint32_t firstIndexByte, uint32_t indexCount)
{
    if (!SendsBatchCommands())
        return m_RealDevice->StaticBatchMesh(firstVertex, vertexCount, indices, firstIndexByte, indexCount);
    WriteCommand(kGfxCmd_StaticBatchMesh);
    WriteValue(GfxCmdStaticBatchMesh{firstVertex, vertexCount, indices, firstIndexByte, indexCount});
}

// On the direct path the wrapper's real buffer is used, and if there is none the draw is skipped.
// Otherwise the command carries the address of its cell, and the buffer is looked up when the
// command runs.
void GfxDeviceClient::EndStaticBatching(VBO& vbo, const float m[16], int32_t transformType, uint32_t sourceChannels)
{
    auto* threaded = dynamic_cast<ThreadedVBO*>(&vbo);
    if (!SendsBatchCommands())
    {
        VBO* real = threaded != nullptr ? threaded->GetDirectBuffer() : &vbo;
        if (real != nullptr)
            m_RealDevice->EndStaticBatching(*real, m, transformType, sourceChannels);
        return;
    }
    GfxCmdEndStaticBatching command{};
    command.cell = threaded != nullptr ? threaded->GetRealBufferCell() : nullptr;
    std::memcpy(command.matrix, m, sizeof(command.matrix));
    command.transformType = transformType;
    command.sourceChannels = sourceChannels;
    WriteCommand(kGfxCmd_EndStaticBatching);
    WriteValue(command);
    Publish();
}

void GfxDeviceClient::BeginDynamicBatching(const VertexChannelBindings& bindings, uint32_t channelMask,
                                           uint32_t maxVertices, uint32_t maxIndices, int32_t primitiveType)
{
    if (!SendsBatchCommands())
        return m_RealDevice->BeginDynamicBatching(bindings, channelMask, maxVertices, maxIndices, primitiveType);
    GfxCmdBeginDynamicBatching command{bindings, channelMask, 0, maxVertices, maxIndices, primitiveType, 0};
    WriteCommand(kGfxCmd_BeginDynamicBatching);
    WriteValue(command);
}

void GfxDeviceClient::DynamicBatchMesh(const float m[16], const VertexBufferData& vertices, uint32_t firstVertex,
                                       uint32_t vertexCount, const IndexBufferData& indices, uint32_t firstIndexByte,
                                       uint32_t indexCount)
{
    if (!SendsBatchCommands())
        return m_RealDevice->DynamicBatchMesh(m, vertices, firstVertex, vertexCount, indices, firstIndexByte,
                                              indexCount);
    GfxCmdDynamicBatchMesh command{};
    std::memcpy(command.matrix, m, sizeof(command.matrix));
    command.vertices = vertices;
    command.firstVertex = firstVertex;
    command.vertexCount = vertexCount;
    command.indices = indices;
    command.firstIndexByte = firstIndexByte;
    command.indexCount = indexCount;
    WriteCommand(kGfxCmd_DynamicBatchMesh);
    WriteValue(command);
    Publish();
}

// The sprite's own vertex count is raised to at least 0 before the unsigned comparison. A count of
// -1 would otherwise turn into 4294967295 and satisfy any request. Vertices and indices travel by
// pointer, while matrix and colour are copied.
void GfxDeviceClient::DynamicBatchSprite(const float m[16], const SpriteRenderData* sprite, uint32_t vertexCount,
                                         const uint16_t* indices, uint32_t indexCount, ColorRGBA32 color)
{
    if (!SendsBatchCommands())
        return m_RealDevice->DynamicBatchSprite(m, sprite, vertexCount, indices, indexCount, color);
    // The command carries the vertex pointer and the count only: a sprite with fewer vertices than asked
    // for is refused here, where its own count is still known.
    if (sprite == nullptr || uint32_t(std::max(sprite->vertexCount, 0)) < vertexCount)
    {
        ErrorString("Dynamic batch exceeds the chunk it was begun with");
        return;
    }
    GfxCmdDynamicBatchSprite command{};
    std::memcpy(command.matrix, m, sizeof(command.matrix));
    command.vertices = sprite->vertices;
    command.vertexCount = vertexCount;
    command.indices = indices;
    command.indexCount = indexCount;
    // Red goes into the lowest byte and alpha into the highest: r 255, g 128, b 0, a 255 gives
    // 0xFF0080FF.
    command.color = uint32_t(color.r) | uint32_t(color.g) << 8 | uint32_t(color.b) << 16 | uint32_t(color.a) << 24;
    WriteCommand(kGfxCmd_DynamicBatchSprite);
    WriteValue(command);
    Publish();
}

void GfxDeviceClient::EndDynamicBatching(int32_t transformType)
{
    if (!SendsBatchCommands())
        return m_RealDevice->EndDynamicBatching(transformType);
    WriteCommand(kGfxCmd_EndDynamicBatching);
    WriteValue(int32_t(transformType));
    Publish();
}

void GfxDeviceClient::AddBatchingStats(int32_t batchedTriangles, int32_t batchedVertices, int32_t batchedCalls)
{
    if (!SendsBatchCommands())
        return m_RealDevice->AddBatchingStats(batchedTriangles, batchedVertices, batchedCalls);
    WriteCommand(kGfxCmd_AddBatchingStats);
    WriteValue(GfxCmdBatchingStats{batchedTriangles, batchedVertices, batchedCalls});
}

bool GfxDeviceClient::PresentsImmediately() { return !m_Threaded && m_RealDevice->PresentsImmediately(); }

// Waits once for the last present and clears the pending flag, so a second BeginFrame without a
// new present does not wait. The first frame has nothing pending and starts at once. The wait is
// skipped when no worker thread runs, since nothing would post the semaphore.
void GfxDeviceClient::BeginFrame()
{
    m_InsideFrame = true;
    if (!m_Serialize)
        return m_RealDevice->BeginFrame();
    if (m_PresentPending && m_Worker != nullptr && m_Worker->IsThreadRunning() &&
        m_CurrentStream == &m_Streams[0].queue)
    {
        m_Worker->WaitPresent(0);
        m_PresentPending = false;
    }
    WriteCommand(kGfxCmd_BeginFrame);
}

// Ends a frame only if one is open, so a second call or a stray one sends nothing.
void GfxDeviceClient::EndFrame()
{
    if (!m_InsideFrame)
        return;
    m_InsideFrame = false;
    if (m_Serialize)
        WriteCommand(kGfxCmd_EndFrame);
    else
        m_RealDevice->EndFrame();
}

void GfxDeviceClient::PresentFrameWithOptions(const PresentOptions* options)
{
    m_BackBufferColorRecord.loadState = kSurfaceContentsNotNeeded;
    m_BackBufferDepthRecord.loadState = kSurfaceContentsNotNeeded;
    if (!m_Serialize)
        return m_RealDevice->PresentFrame();
    // BeginFrame waits only once, however many presents were sent since the last wait, so only the
    // first of them is announced as a new frame. Present, present, BeginFrame sends newFrame 1,
    // then 0, and then waits a single time.
    const bool wasPending = m_PresentPending;
    m_PresentPending = true;
    ++m_PresentCount;
    WriteCommand(kGfxCmd_PresentFrame);
    // The options' layout is the shell's; no back end of this system reads them, so none travel.
    WriteValue(GfxCmdPresentFrame{uint8_t(wasPending ? 0 : 1), 0, {0, 0}, m_PresentCount});
    Publish();
}

// While calls are serialized the real device belongs to the render thread and cannot be asked, so
// the state is reported as valid. The same holds when there is no real device.
bool GfxDeviceClient::IsValidState() { return m_RealDevice == nullptr || m_Serialize || m_RealDevice->IsValidState(); }

// Gets past the first test only when calls are direct and the real device reports a problem. The
// ownership pair then just nests in a threaded client and does nothing in an unthreaded one.
bool GfxDeviceClient::HandleInvalidState()
{
    if (IsValidState())
        return true;
    AcquireThreadOwnership();
    const bool result = m_RealDevice->HandleInvalidState();
    ReleaseThreadOwnership();
    return result;
}

// Returns after everything written to the ring has run. Callers use it to learn that memory they
// passed by pointer is free again. During a recording it only adds the command to the list.
void GfxDeviceClient::FinishRendering()
{
    if (!m_Serialize)
        return m_RealDevice->FinishRendering();
    WriteCommand(kGfxCmd_FinishRendering);
    PublishAndWait();
}

// Each fence is one command and one step of the counter, so the number returned is the count of
// fences inserted so far. An unthreaded client returns 0, and waiting on it returns at once.
uint32_t GfxDeviceClient::InsertCPUFence()
{
    if (!m_Threaded)
        return 0;
    WriteCommand(kGfxCmd_InsertCPUFence);
    Publish();
    return ++m_CPUFence;
}

void GfxDeviceClient::WaitOnCPUFence(uint32_t fence)
{
    if (!m_Threaded || m_Worker == nullptr)
        return;
    // The difference is taken in unsigned arithmetic and read as signed, so the test holds when
    // the counter wraps. With the last fence at 10, fence 8 gives -2 and is waited for, while 11
    // gives 1 and is refused, as no command would ever signal it. With the counter at 2 after a
    // wrap, 0xFFFFFFFF gives -3 and is accepted.
    if (int32_t(fence - m_CPUFence) < 1)
        m_Worker->WaitForCPUFence(fence);
    else
        LogClientError("CPU fence is invalid or very old!");
}

// Moves the API context from the render thread to the caller. Calls nest, and only the first does
// the work. The command names describe the render thread's side, so it is told to release; waiting
// for that also guarantees that all earlier commands have run. Only then can this thread take the
// context. Every call must be paired with ReleaseThreadOwnership.
void GfxDeviceClient::AcquireThreadOwnership()
{
    // Without a real device here there is no context to take.
    if (!m_Threaded || m_RealDevice == nullptr || m_ThreadOwnershipCount++ > 0)
        return;
    StreamQueue* previous = m_CurrentStream;
    m_CurrentStream = &m_Streams[0].queue;
    WriteCommand(kGfxCmd_ReleaseThreadOwnership);
    PublishAndWait();
    m_CurrentStream = previous;
    m_RealDevice->AcquireThreadOwnership();
    SetRenderThreadToCurrent();
    // Calls go directly to the real device from here on, unless a recording is open. That one
    // keeps writing into its buffer, so its list stays complete.
    m_Serialize = m_IsRecording;
}

// Undoes the outermost acquire in reverse order: the context is given up here before the render
// thread is told to take it, since it can be current on only one thread. With a count of 2 the
// call only drops it to 1. The wait makes sure the render thread has taken over before further
// commands are written.
void GfxDeviceClient::ReleaseThreadOwnership()
{
    if (!m_Threaded || m_RealDevice == nullptr || m_ThreadOwnershipCount == 0 || m_ThreadOwnershipCount-- >= 2)
        return;
    m_RealDevice->ReleaseThreadOwnership();
    m_Serialize = true;
    StreamQueue* previous = m_CurrentStream;
    m_CurrentStream = &m_Streams[0].queue;
    WriteCommand(kGfxCmd_AcquireThreadOwnership);
    PublishAndWait();
    m_CurrentStream = previous;
}

void GfxDeviceClient::ImmediateVertex(float x, float y, float z)
{
    if (!m_Serialize)
        return m_RealDevice->ImmediateVertex(x, y, z);
    WriteCommand(kGfxCmd_ImmediateVertex);
    const float v[3] = {x, y, z};
    std::memcpy(m_CurrentStream->GetWriteDataPointer(12, 4), v, 12);
    Publish();
}

void GfxDeviceClient::ImmediateNormal(float x, float y, float z)
{
    if (!m_Serialize)
        return m_RealDevice->ImmediateNormal(x, y, z);
    WriteCommand(kGfxCmd_ImmediateNormal);
    const float v[3] = {x, y, z};
    std::memcpy(m_CurrentStream->GetWriteDataPointer(12, 4), v, 12);
}

void GfxDeviceClient::ImmediateColor(float r, float g, float b, float a)
{
    if (!m_Serialize)
        return m_RealDevice->ImmediateColor(r, g, b, a);
    const float v[4] = {r, g, b, a};
    RecordFloat4(kGfxCmd_ImmediateColor, v);
}

void GfxDeviceClient::ImmediateTexCoordAll(float x, float y, float z)
{
    if (!m_Serialize)
        return m_RealDevice->ImmediateTexCoordAll(x, y, z);
    WriteCommand(kGfxCmd_ImmediateTexCoordAll);
    const float v[3] = {x, y, z};
    std::memcpy(m_CurrentStream->GetWriteDataPointer(12, 4), v, 12);
}

void GfxDeviceClient::ImmediateTexCoord(int32_t unit, float x, float y, float z)
{
    if (!m_Serialize)
        return m_RealDevice->ImmediateTexCoord(unit, x, y, z);
    WriteCommand(kGfxCmd_ImmediateTexCoord);
    WriteValue(unit);
    const float v[3] = {x, y, z};
    std::memcpy(m_CurrentStream->GetWriteDataPointer(12, 4), v, 12);
}

void GfxDeviceClient::ImmediateBegin(int32_t primitiveType)
{
    if (!m_Serialize)
        return m_RealDevice->ImmediateBegin(primitiveType);
    RecordInt(kGfxCmd_ImmediateBegin, primitiveType);
    Publish();
}

// The targets are marked as drawn into here because the end of an immediate batch is its draw
// call. The vertex calls before it leave the load states alone.
void GfxDeviceClient::ImmediateEnd()
{
    BeforeDrawCall(true);
    if (!m_Serialize)
        return m_RealDevice->ImmediateEnd();
    WriteCommand(kGfxCmd_ImmediateEnd);
    Publish();
}

// The command holds the addresses of the caller's pixels and of the local result, and the wait
// lets the render thread fill both before the return. A result that was never written stays false.
bool GfxDeviceClient::CaptureScreenshot(int32_t left, int32_t bottom, int32_t width, int32_t height, uint8_t* rgba32)
{
    if (!m_Serialize)
        return m_RealDevice->CaptureScreenshot(left, bottom, width, height, rgba32);
    bool result = false;
    WriteCommand(kGfxCmd_CaptureScreenshot);
    WriteValue(GfxCmdCaptureScreenshot{left, bottom, width, height, rgba32, &result});
    PublishAndWait();
    return result;
}

bool GfxDeviceClient::ReadbackImage(ImageReference& image, int32_t left, int32_t bottom, int32_t width, int32_t height,
                                    int32_t destX, int32_t destY)
{
    if (!m_Serialize)
        return m_RealDevice->ReadbackImage(image, left, bottom, width, height, destX, destY);
    bool result = false;
    WriteCommand(kGfxCmd_ReadbackImage);
    WriteValue(GfxCmdReadbackImage{&image, left, bottom, width, height, destX, destY, &result});
    PublishAndWait();
    return result;
}

void GfxDeviceClient::GrabIntoRenderTexture(RenderSurfaceHandle source, RenderSurfaceHandle destination, int32_t x,
                                            int32_t y, int32_t width, int32_t height)
{
    if (!m_Serialize)
        return m_RealDevice->GrabIntoRenderTexture(RealSurface(AsClientSurface(source)),
                                                   RealSurface(AsClientSurface(destination)), x, y, width, height);
    WriteCommand(kGfxCmd_GrabIntoRenderTexture);
    WriteValue(GfxCmdGrabIntoRenderTexture{AsClientSurface(source), AsClientSurface(destination), x, y, width, height});
    Publish();
}

// Every draw marks all bound targets, colour and depth, while statistics run. The argument makes
// no difference here.
void GfxDeviceClient::BeforeDrawCall(bool immediateMode)
{
    if (m_Stats.IsRunning())
        SetActiveLoadStates(kSurfaceDrawnInto, true, true);
}

// With stage 1 active the answer is no, whatever the masks say, since generated coordinates belong
// to fixed-function drawing. The range test keeps the shift within 32 bits.
bool GfxDeviceClient::IsPositionRequiredForTexGen(int32_t unit) const
{
    return !m_CurrentRecord->shaderStageFlags[1] && unit >= 0 && unit < 32 && ((m_TexGenPositionMask >> unit) & 1);
}
bool GfxDeviceClient::IsNormalRequiredForTexGen(int32_t unit) const
{
    return !m_CurrentRecord->shaderStageFlags[1] && unit >= 0 && unit < 32 && ((m_TexGenNormalMask >> unit) & 1);
}
bool GfxDeviceClient::IsPositionRequiredForTexGenAny() const
{
    return !m_CurrentRecord->shaderStageFlags[1] && m_TexGenPositionMask != 0;
}
bool GfxDeviceClient::IsNormalRequiredForTexGenAny() const
{
    return !m_CurrentRecord->shaderStageFlags[1] && m_TexGenNormalMask != 0;
}

// Statistics: the client keeps its own running statistics and sends the same step to the real device.
#define VORNA_CLIENT_STATS_STEP(Name, Command)                                                                       \
    void GfxDeviceClient::Name()                                                                                     \
    {                                                                                                                \
        GfxDevice::Name();                                                                                           \
        if (m_Serialize)                                                                                             \
            WriteCommand(Command);                                                                                   \
        else                                                                                                         \
            m_RealDevice->Name();                                                                                    \
    }
VORNA_CLIENT_STATS_STEP(ResetFrameStats, kGfxCmd_ResetFrameStats)
VORNA_CLIENT_STATS_STEP(SaveStats, kGfxCmd_SaveStats)
VORNA_CLIENT_STATS_STEP(RestoreStats, kGfxCmd_RestoreStats)
#undef VORNA_CLIENT_STATS_STEP

void GfxDeviceClient::BeginFrameStats()
{
    GfxDevice::BeginFrameStats();
    // A new frame starts with no back-buffer contents worth keeping, the same state
    // PresentFrameWithOptions leaves behind.
    m_BackBufferColorRecord.loadState = kSurfaceContentsNotNeeded;
    m_BackBufferDepthRecord.loadState = kSurfaceContentsNotNeeded;
    if (m_Serialize)
    {
        m_CurrentStream->ResetWriterWaitTime();
        WriteCommand(kGfxCmd_BeginFrameStats);
    }
    else
        m_RealDevice->BeginFrameStats();
}

void GfxDeviceClient::EndFrameStats()
{
    GfxDevice::EndFrameStats();
    if (m_Serialize)
    {
        // The frame's time without the time this thread waited for room in the stream.
        m_Stats.SubtractRenderTime(float(m_CurrentStream->GetWriterWaitTime()));
        WriteCommand(kGfxCmd_EndFrameStats);
    }
    else
        m_RealDevice->EndFrameStats();
}

// Without a thread the real device's figures are copied directly. Otherwise the client takes what
// the worker has ready and afterwards asks it to prepare the next set. It does not wait, so these
// figures come from an earlier synchronization.
void GfxDeviceClient::SynchronizeStats()
{
    if (!m_Threaded)
    {
        m_RealDevice->GetFrameStats().CopyFrameStatsTo(m_Stats);
        return;
    }
    if (m_Worker != nullptr)
        m_Worker->GetFrameStats(m_Stats);
    WriteCommand(kGfxCmd_SynchronizeStats);
}

void GfxDeviceClient::IssuePluginEvent(int32_t eventId)
{
    if (m_Serialize)
        RecordInt(kGfxCmd_IssuePluginEvent, eventId);
    else
        m_RealDevice->IssuePluginEvent(eventId);
}

void GfxDeviceClient::SetStereoTarget(int32_t eye)
{
    if (m_Serialize)
        RecordInt(kGfxCmd_SetStereoTarget, eye);
    else
        m_RealDevice->SetStereoTarget(eye);
}

// The result says only that the request was passed on, as the real device's own answer is not
// known while calls are serialized.
bool GfxDeviceClient::SetCameraTargetIndex(int32_t index)
{
    if (m_Serialize)
    {
        RecordInt(kGfxCmd_SetCameraTargetIndex, index);
        Publish();
    }
    else
        m_RealDevice->SetCameraTargetIndex(index);
    return true;
}

// Redirects all serialized calls into the growing buffer by swapping the current record and stream
// and forcing `m_Serialize` on, so it works without a render thread as well. A false return
// changes nothing, and the recording already running goes on. Each successful call needs one
// EndRecording.
bool GfxDeviceClient::BeginRecording()
{
    if (m_RecordingDepth >= 1)
    {
        // One recording stream: a nested recording would interleave two lists' bytes.
        LogClientError("GfxDeviceClient: a display list is already being recorded");
        return false;
    }
    ClientStream& previous = *m_CurrentRecord;
    m_RecordingDepth = 1;
    m_IsRecording = true;
    m_CurrentRecord = &m_Streams[1];
    // The list starts with the stages active outside it, so queries such as IsShaderActive give
    // the right answer before the list sets shaders. shadersSet is cleared to tell whether the
    // list sets any itself.
    std::copy(previous.shaderStageFlags, previous.shaderStageFlags + 6, m_CurrentRecord->shaderStageFlags);
    m_CurrentRecord->shadersSet = false;
    m_CurrentStream = &m_CurrentRecord->queue;
    m_Serialize = true;
    return true;
}

// Closes the list, restores normal output and runs the recorded commands once. A false result
// after a recording means that the work was carried out but cannot be replayed, so the caller must
// issue it again next time. The caller's list pointer is null in every false case.
bool GfxDeviceClient::EndRecording(GfxDisplayList** outList)
{
    if (outList != nullptr)
        *outList = nullptr;
    if (m_RecordingDepth == 0)
        return false;
    ClientStream& record = *m_CurrentRecord;
    WriteCommand(kGfxCmd_DisplayList_End);
    const bool notReplayable = record.notReplayable;
    // The list must take the bytes, patches and flags it needs inside its constructor, because the
    // record and the buffer are cleared right after for the next recording. The end command is
    // written before this, so it is part of the list.
    auto* list = new ThreadedDisplayList(*this, m_CurrentStream->Data(), uint32_t(m_CurrentStream->UsedSize()), record);
    record.notReplayable = false;
    record.patches = ParameterPatches();
    record.shadersSet = false;
    record.fogCommandPosition = -1;
    record.queue.Reset();
    m_RecordingDepth = 0;
    m_IsRecording = false;
    // Serialization goes back to what threading and ownership call for: off in an unthreaded
    // client, and off while this thread holds the context.
    m_Serialize = m_Threaded && m_ThreadOwnershipCount == 0;
    m_CurrentRecord = &m_Streams[0];
    m_CurrentStream = &m_Streams[0].queue;
    // Nothing recorded has run so far, so the list is called even when it cannot be replayed.
    // Stream and record had to be switched back first, or the call would go into the recording
    // buffer again.
    list->Call();
    if (notReplayable)
    {
        list->Release();
        return false;
    }
    if (outList != nullptr)
        *outList = list;
    else
        list->Release();
    return true;
}

// Builds the whole chain: client, worker, real device. Each failure resets the threading mode to
// none, destroys the client and returns null. The direct flag is tested first and wins over all
// others, giving a plain real device without a client.
GfxDevice* CreateClientGfxDevice(int32_t renderer, uint32_t flags, uint32_t queueSize, void* queueMemory)
{
    if ((flags & kGfxClientDirect) != 0)
        return CreateRealGfxDevice(renderer);
    const bool threaded = (flags & kGfxClientThreaded) != 0;
    const bool noWorker = (flags & kGfxClientNoWorker) != 0;
    if ((noWorker || queueMemory != nullptr) && !threaded)
    {
        // Without a queue nothing could reach a reader elsewhere, and an unthreaded client has none.
        LogClientError("GfxDeviceClient: a client without a worker or over caller memory must be threaded");
        return nullptr;
    }
    LogToConsole("GfxDevice: creating device client; threaded=%i\n", threaded ? 1 : 0);
    // The threading mode is set before the client is constructed, which is why every failure path
    // below has to put it back.
    SetGfxThreadingMode(threaded ? kGfxThreadingClient : kGfxThreadingClientNoWorker);
    auto* client = VORNA_NEW(GfxDeviceClient, VORNA_MEMLABEL(GfxDevice))(threaded, noWorker, queueSize, queueMemory);
    if (noWorker)
    {
        // A size of 0 means the ring could not be set up, so the query is not even tried. The
        // capabilities have to arrive now, because nothing else in this client can tell what the
        // far side supports.
        if (client->GetCurrentStream().GetSize() == 0 || !client->QueryRemoteCaps())
        {
            SetGfxThreadingMode(kGfxThreadingNone);
            DestroyClientGfxDevice(client);
            return nullptr;
        }
        return client;
    }
    // The worker is built over the client's ring. GetCurrentStream still returns that ring here,
    // since no recording can have begun.
    auto worker = std::make_unique<GfxDeviceWorker>(4, &client->GetCurrentStream());
    GfxDevice* real = worker->Startup(renderer, threaded && (flags & kGfxClientDontStartThread) == 0);
    if (real == nullptr)
    {
        SetGfxThreadingMode(kGfxThreadingNone);
        DestroyClientGfxDevice(client);
        return nullptr;
    }
    // Read before the worker is moved into the client; afterwards the local pointer is empty.
    const bool threadStarted = worker->IsThreadRunning();
    client->SetWorker(std::move(worker));
    client->SetRealDevice(real);
    auto* threadable = dynamic_cast<GfxThreadableDevice*>(real);
    // Without a started thread the context stays here and nothing is handed over.
    if (threadStarted)
        client->AcquireThreadOwnership();
    // The callback runs on this thread, so with a started render thread it is enclosed in taking
    // and returning the context. That in turn needs worker and real device to be set already,
    // which fixes the order of the lines above.
    if (threadable != nullptr)
        threadable->OnDeviceCreated(false);
    if (threadStarted)
        client->ReleaseThreadOwnership();
    return client;
}

// The client was allocated with the memory manager under a label, so it is destroyed by hand and
// its memory returned under the same label; a plain delete would not match. Null is ignored.
void DestroyClientGfxDevice(GfxDevice* device)
{
    if (device == nullptr)
        return;
    device->~GfxDevice();
    FreeMemory(device, VORNA_MEMLABEL(GfxDevice));
}
