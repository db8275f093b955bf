// What the worker does with each command: read the payload with the sizes and alignments the client
// wrote it with, then call the real device. Every read is bounded by the stream: a stream that ends
// inside a command (a damaged display list) is reported and the command is not executed. One function a
// command kind (kinds that differ only in the device call they end in share one), found through a table by the
// command's id; an id the table does not know goes to ExecuteUnknown.
//
// Rules kept: the command bodies read their payloads bounded by the stream (the damage reports of
// GfxDeviceWorker.cpp); a vertex-stream update larger than the mapped stream is refused ("Failed to map vertex
// stream!") and its bytes skipped; a dynamic chunk whose stride does not match its channel mask is skipped, and one
// released with more vertices or indices than it acquired is cut; `VBO_RecreateBuffers` recreates its buffer only
// (it used to run on into the skinning record's deletion that follows it).
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Threaded/ClientDeviceObjects.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
// Reads payload items in order; once an item was missing every later read fails too.
class CommandReader
{
public:
    // The reader holds a reference and advances the stream's own position. Reads made directly on
    // the stream between two of its calls therefore continue where the last one stopped, and the
    // two can be mixed as long as the order is the one the client wrote.
    explicit CommandReader(StreamQueue& stream) : m_Stream(stream) {}

    // Copies the item out, so the value stays usable after ReleaseReads has given its bytes back
    // to the writer. Size and alignment follow from T and must match what the client wrote; a
    // different type here would shift this item and those after it.
    template <class T>
    T Get()
    {
        // Value-initialised, so a failed read yields zero or null instead of stray bytes: a
        // missing count is 0 and the loop over it does nothing. A missing pointer is null, which
        // is why bodies check the reader before they dereference one.
        T value{};
        if (const void* source = Bytes(int32_t(sizeof(T)), GfxStreamAlignment<T>()))
            std::memcpy(&value, source, sizeof(T));
        return value;
    }
    // Returns a pointer into the stream, not a copy. It holds until the reads are released, so a
    // body uses or copies the bytes before it calls ReleaseReads.
    const void* Bytes(int32_t size, int32_t alignment)
    {
        // After a miss the stream is not touched again, so a run of reads needs a single check at
        // its end instead of one after each item.
        if (!m_Ok)
            return nullptr;
        const void* source = m_Stream.GetReadDataPointer(size, alignment);
        m_Ok = source != nullptr;
        return source;
    }
    // Sixteen floats, for example, ask for 64 bytes at an alignment of 4. The result is null when
    // they are not all there.
    const float* Floats(int32_t count) { return static_cast<const float*>(Bytes(4 * count, 4)); }
    bool Ok() const { return m_Ok; }
    // Lets a body report a problem it found itself, such as a count out of range or a bulk read
    // that failed on the stream, in the same way as a missing item: the next VORNA_EXECUTE sees it
    // and leaves.
    void Fail() { m_Ok = false; }

private:
    StreamQueue& m_Stream;
    // Goes from true to false at most once; nothing sets it back, because the position after a
    // failed read means nothing.
    bool m_Ok = true;
};

// Turns a client's surface record into the real handle. The fallback is used for a null record and
// for one whose real surface is not valid; the resolve, flag and grab commands pass an empty
// handle, the render target commands the back buffer's surface.
RenderSurfaceHandle RealOr(const ClientRenderSurface* record, RenderSurfaceHandle fallback)
{
    return record != nullptr && record->real.IsValid() ? record->real : fallback;
}
} // namespace

// What a command's function reads and calls: the real device (and its threadable face, when it has one), the
// payload reader over the stream, the stream itself and the command's id.
struct GfxDeviceWorker::CommandInput
{
    // Made from m_RealDevice by dereferencing it, so Startup must have created the device before a
    // command runs.
    GfxDevice& device;
    // Null when the real device is not a GfxThreadableDevice. Bodies that need this face test it
    // and skip the call, but still read their whole payload so that the stream stays in step.
    GfxThreadableDevice* threadable;
    // Shares its read position with `stream` below. Large blocks are read through the stream
    // directly, so their failure does not show here until the body calls Fail.
    CommandReader& in;
    StreamQueue& stream;
    // Functions registered for several ids choose their device call, and sometimes their payload,
    // by this.
    int32_t command;
};

// The input's parts under the names the command bodies use.
#define VORNA_COMMAND_INPUT                                                                                            \
    [[maybe_unused]] GfxDevice& device = input.device;                                                                 \
    [[maybe_unused]] GfxThreadableDevice* threadable = input.threadable;                                               \
    [[maybe_unused]] CommandReader& in = input.in;                                                                     \
    [[maybe_unused]] StreamQueue& stream = input.stream;                                                               \
    [[maybe_unused]] const int32_t command = input.command
// Reads the payload, then runs `body` only when every item was there.
#define VORNA_EXECUTE(...)                                                                                             \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!in.Ok())                                                                                                  \
        {                                                                                                              \
            FailStream(command);                                                                                       \
            return false;                                                                                              \
        }                                                                                                              \
        __VA_ARGS__;                                                                                                   \
    } while (0)

// The id has no payload, so there is nothing that can be missing and no check is made. The other
// commands without payload have the same form.
bool GfxDeviceWorker::ExecuteInvalidateState(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    device.InvalidateState();
    return true;
}

bool GfxDeviceWorker::ExecuteSetDeviceHint(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const int32_t value = in.Get<int32_t>();
    VORNA_EXECUTE(device.SetDeviceHint(value));
    return true;
}

bool GfxDeviceWorker::ExecuteClear(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdClear p = in.Get<GfxCmdClear>();
    VORNA_EXECUTE(device.Clear(p.clearFlags, p.color, p.depth, p.stencil));
    // The payload was copied into `p`, so nothing points into the stream any more when its bytes
    // go back to the writer.
    stream.ReleaseReads();
    return true;
}

bool GfxDeviceWorker::ExecuteSetFlag(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    // Four commands share this payload of one 32-bit word; any value other than 0 counts as true,
    // not just 1.
    const bool enable = in.Get<int32_t>() != 0;
    // With no argument the macro is a bare check. Without it a missing word would reach the device
    // as `false`.
    VORNA_EXECUTE();
    // The last branch stands for SetWireframe, the fourth id the table sends here. A further id
    // registered for this function needs its own branch, or it would switch wireframe.
    if (command == kGfxCmd_SetUserBackfaceMode)
        device.SetUserBackfaceMode(enable);
    else if (command == kGfxCmd_SetProjectionFlipped)
        device.SetProjectionFlipped(enable);
    else if (command == kGfxCmd_SetSRGBWrite)
        device.SetSRGBWrite(enable);
    else
        device.SetWireframe(enable);
    return true;
}

bool GfxDeviceWorker::ExecuteCreateBlendState(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    // The payload is the address of the client's record, not the description, so the record must
    // stay alive until this command has run. The real state is stored back into it, where later
    // commands of the stream find it; nobody is signalled, the order of the stream is enough.
    auto* record = in.Get<ClientBlendState*>();
    VORNA_EXECUTE(record->real = device.CreateBlendState(record->description));
    return true;
}

bool GfxDeviceWorker::ExecuteCreateDepthState(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    // The same hand-over as for blend states: the description is read from the record and `real`
    // written into it before a later command of this stream can use it. The stencil and raster
    // versions work alike.
    auto* record = in.Get<ClientDepthState*>();
    VORNA_EXECUTE(record->real = device.CreateDepthState(record->description));
    return true;
}

bool GfxDeviceWorker::ExecuteCreateStencilState(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    auto* record = in.Get<ClientStencilState*>();
    VORNA_EXECUTE(record->real = device.CreateStencilState(record->description));
    return true;
}

bool GfxDeviceWorker::ExecuteCreateRasterState(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    auto* record = in.Get<ClientRasterState*>();
    VORNA_EXECUTE(record->real = device.CreateRasterState(record->description));
    return true;
}

// The real state is looked up when the command runs, not when the client recorded it, so a state
// created earlier in the same stream has its `real` by now. A null record is passed on as a null
// state.
bool GfxDeviceWorker::ExecuteSetBlendState(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    auto* record = in.Get<const ClientBlendState*>();
    const float alphaRef = in.Get<float>();
    VORNA_EXECUTE(device.SetBlendState(record != nullptr ? record->real : nullptr, alphaRef));
    return true;
}

bool GfxDeviceWorker::ExecuteSetDepthState(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    auto* record = in.Get<const ClientDepthState*>();
    VORNA_EXECUTE(device.SetDepthState(record != nullptr ? record->real : nullptr));
    return true;
}

bool GfxDeviceWorker::ExecuteSetStencilState(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    auto* record = in.Get<const ClientStencilState*>();
    // The reference value travels with the command and not in the record, so one stencil record
    // can be set with different references. The blend state's alpha reference is handled the same
    // way.
    const int32_t stencilRef = in.Get<int32_t>();
    VORNA_EXECUTE(device.SetStencilState(record != nullptr ? record->real : nullptr, stencilRef));
    return true;
}

bool GfxDeviceWorker::ExecuteSetRasterState(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    auto* record = in.Get<const ClientRasterState*>();
    VORNA_EXECUTE(device.SetRasterState(record != nullptr ? record->real : nullptr));
    return true;
}

bool GfxDeviceWorker::ExecuteSetMatrix(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    // Points at 64 bytes inside the stream, or is null when they are not all there; the check has
    // to come before the copy below.
    const float* m = in.Floats(16);
    VORNA_EXECUTE();
    // The device gets a mutable local array, so nothing it does with the matrix touches the bytes
    // of the stream, which may belong to a display list that is played again.
    float matrix[16];
    std::memcpy(matrix, m, sizeof(matrix));
    // The remaining id is SetProjectionMatrix.
    if (command == kGfxCmd_SetWorldMatrix)
        device.SetWorldMatrix(matrix);
    else if (command == kGfxCmd_SetViewMatrix)
        device.SetViewMatrix(matrix);
    else
        device.SetProjectionMatrix(matrix);
    return true;
}

bool GfxDeviceWorker::ExecuteSetBuiltinScale(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const float s = in.Get<float>();
    VORNA_EXECUTE(device.SetBuiltinScale(s));
    return true;
}

bool GfxDeviceWorker::ExecuteSetWorldMatrixType(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdWorldMatrixType p = in.Get<GfxCmdWorldMatrixType>();
    VORNA_EXECUTE(device.SetWorldMatrixType(p.scaleKind, p.mirrored != 0));
    return true;
}

bool GfxDeviceWorker::ExecuteSetFFLighting(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdFFLighting p = in.Get<GfxCmdFFLighting>();
    VORNA_EXECUTE(device.SetFFLighting(p.lightingOn != 0, p.separateSpecular != 0, p.colorMaterial));
    return true;
}

bool GfxDeviceWorker::ExecuteSetMaterial(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdMaterial p = in.Get<GfxCmdMaterial>();
    VORNA_EXECUTE(device.SetMaterial(p.ambient, p.diffuse, p.specular, p.emissive, p.shininess));
    return true;
}

bool GfxDeviceWorker::ExecuteSetColorValue(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    // Red to alpha or whatever order the client used is kept as it is: the four floats are passed
    // on in stream order.
    const float* v = in.Floats(4);
    VORNA_EXECUTE();
    float value[4];
    std::memcpy(value, v, sizeof(value));
    // The last branch is ImmediateColor, which takes its four values one by one instead of as an
    // array.
    if (command == kGfxCmd_SetColor)
        device.SetColor(value);
    else if (command == kGfxCmd_SetAmbient)
        device.SetAmbient(value);
    else
        device.ImmediateColor(value[0], value[1], value[2], value[3]);
    return true;
}

bool GfxDeviceWorker::ExecuteSetRect(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdRect r = in.Get<GfxCmdRect>();
    VORNA_EXECUTE();
    // The other id registered here is SetScissorRect; both carry the same rectangle.
    if (command == kGfxCmd_SetViewport)
        device.SetViewport(r.x, r.y, r.width, r.height);
    else
        device.SetScissorRect(r.x, r.y, r.width, r.height);
    return true;
}

bool GfxDeviceWorker::ExecuteDisableScissor(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    device.DisableScissor();
    return true;
}

bool GfxDeviceWorker::ExecuteCreateTextureCombiners(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    // The record's address comes first, then the struct with the count and flags. The stages
    // themselves are not in the stream: they are read from the record, whose array therefore has
    // to live until DeleteTextureCombiners frees it.
    auto* record = in.Get<ClientTextureCombiners*>();
    const GfxCmdCreateTextureCombiners p = in.Get<GfxCmdCreateTextureCombiners>();
    VORNA_EXECUTE(record->real = device.CreateTextureCombiners(
                      p.count, record->stages, nullptr, p.usesVertexColorOrLighting != 0, p.separateSpecular != 0));
    return true;
}

bool GfxDeviceWorker::ExecuteDeleteTextureCombiners(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    auto* record = in.Get<ClientTextureCombiners*>();
    VORNA_EXECUTE();
    // When no real combiners exist there is nothing to delete on the device, but the client's
    // memory is still freed below.
    if (record->real.IsValid())
        device.DeleteTextureCombiners(record->real);
    // This command owns the record and its stage array. They are freed here and not by the client,
    // because commands earlier in the stream may still use them; the client must have allocated
    // them with new[] and new, and may not name the record afterwards.
    delete[] record->stages;
    delete record;
    return true;
}

bool GfxDeviceWorker::ExecuteSetTextureCombiners(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    auto* record = in.Get<ClientTextureCombiners*>();
    // The number of bindings is not in the payload but in the record, so the record may be touched
    // only if its pointer really arrived. Otherwise 0 is used and the check below reports the
    // missing item.
    const int32_t count = in.Ok() ? record->count : 0;
    const void* bindings = in.Bytes(count * int32_t(sizeof(TextureBinding)), 8);
    const float* colors = in.Floats(4 * count);
    VORNA_EXECUTE();
    // Both arrays have been read by now, so leaving out the call for invalid combiners or a device
    // without the threadable face still leaves the stream at the next command.
    if (record->real.IsValid() && threadable != nullptr)
    {
        TextureBinding local[8];
        float localColors[32];
        // The local arrays have room for eight units: eight bindings and 8 x 4 = 32 colour floats.
        // With a count of 10 all ten are read from the stream and the first eight are copied.
        const int32_t n = std::min(count, 8);
        std::memcpy(local, bindings, sizeof(TextureBinding) * size_t(n));
        std::memcpy(localColors, colors, sizeof(float) * 4 * size_t(n));
        threadable->SetTexturesThreadable(record->real, local, localColors);
    }
    stream.ReleaseReads();
    return true;
}

bool GfxDeviceWorker::ExecuteSetTexture(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdSetTexture p = in.Get<GfxCmdSetTexture>();
    VORNA_EXECUTE(device.SetTexture(p.shaderType, p.unit, p.samplerUnit, p.texture, p.dimension, p.mipBias));
    return true;
}

bool GfxDeviceWorker::ExecuteSetTextureParams(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdSetTextureParams p = in.Get<GfxCmdSetTextureParams>();
    VORNA_EXECUTE(device.SetTextureParams(p.texture, p.dimension, p.filterMode, p.wrapMode, p.anisoLevel,
                                          p.hasMipMaps != 0, p.colorSpace));
    stream.ReleaseReads();
    return true;
}

bool GfxDeviceWorker::ExecuteSetTextureTransform(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdSetTextureTransform p = in.Get<GfxCmdSetTextureTransform>();
    VORNA_EXECUTE(device.SetTextureTransform(p.unit, p.dimension, p.texGenMode, p.identity != 0, p.matrix));
    return true;
}

bool GfxDeviceWorker::ExecuteSetTextureName(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdSetTextureName p = in.Get<GfxCmdSetTextureName>();
    // The length counts the zero: a name of three letters travels with length 4 and must have its
    // zero at name[3]. A length below 1 reads nothing and leaves the pointer null, which the test
    // below turns into a failure.
    const char* name = in.Ok() && p.length >= 1 ? static_cast<const char*>(in.Bytes(p.length, 1)) : nullptr;
    // The name must carry its terminating zero inside the length the header gives.
    if (name == nullptr || name[p.length - 1] != '\0')
        in.Fail();
    // The name still points into the stream, so the device call is made before the bytes are
    // released by RunCommand.
    VORNA_EXECUTE(device.SetTextureName(p.texture, name));
    return true;
}

bool GfxDeviceWorker::ExecuteCreateGpuProgram(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    // A synchronous command: source, output and result are addresses in the client's memory, which
    // must stay valid until the done signal.
    const GfxCmdCreateGpuProgram p = in.Get<GfxCmdCreateGpuProgram>();
    VORNA_EXECUTE();
    GpuProgram* program = device.CreateGpuProgram(std::string(p.source), *p.output);
    *p.result = program;
    // The program and its output must be visible to the client's thread before it is woken and
    // reads them.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    // From here on the client may go on and its variables may be gone, so nothing behind the
    // pointers of `p` is touched after the signal.
    SignalCallDone();
    stream.ReleaseReads();
    return true;
}

bool GfxDeviceWorker::ExecuteSetShadersThreadable(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdSetShaders p = in.Get<GfxCmdSetShaders>();
    // Stages without a block keep their null pointer, so the device can tell them from stages with
    // data.
    const uint8_t* buffers[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    // The parameter blocks follow the header in stage order, and a stage of size 0 has none. Sizes
    // of 64, 0, 32, 0, 0, 0 mean two blocks, which go to stages 0 and 2; the writer must align
    // each one to 8.
    for (int stage = 0; stage < 6; ++stage)
        if (in.Ok() && p.sizes[stage] > 0)
            buffers[stage] = static_cast<const uint8_t*>(in.Bytes(p.sizes[stage], 8));
    VORNA_EXECUTE();
    // `p` is const while the device takes mutable arrays, so both lists are copied.
    GpuProgram* programs[6];
    const GpuProgramParameterSet* params[6];
    std::copy(p.programs, p.programs + 6, programs);
    std::copy(p.params, p.params + 6, params);
    // The buffers still point into the stream, so nothing is released before this call; RunCommand
    // gives the bytes back once the function has returned.
    if (threadable != nullptr)
        threadable->SetShadersThreadable(nullptr, programs, params, buffers);
    return true;
}

bool GfxDeviceWorker::ExecuteCreateShaderParameters(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdCreateShaderParameters p = in.Get<GfxCmdCreateShaderParameters>();
    VORNA_EXECUTE(if (threadable != nullptr) threadable->CreateShaderParameters(p.program, p.fogMode));
    // Posted even when the device has no threadable face and nothing was created: a client waiting
    // for this command would otherwise not be woken.
    SignalCallDone();
    return true;
}

bool GfxDeviceWorker::ExecuteDestroySubProgram(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    auto* program = in.Get<Velquin::SubProgram*>();
    VORNA_EXECUTE(device.DestroySubProgram(program));
    return true;
}

bool GfxDeviceWorker::ExecuteDisableLights(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const int32_t first = in.Get<int32_t>();
    VORNA_EXECUTE(device.DisableLights(first));
    return true;
}

bool GfxDeviceWorker::ExecuteSetLight(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    // The index and the light were written as two items, each with its own alignment, so they are
    // read as two and not as one struct.
    const int32_t index = in.Get<int32_t>();
    const GfxVertexLight light = in.Get<GfxVertexLight>();
    VORNA_EXECUTE(device.SetLight(index, light));
    return true;
}

bool GfxDeviceWorker::ExecuteEnableFog(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxFogParams fog = in.Get<GfxFogParams>();
    VORNA_EXECUTE(device.EnableFog(fog));
    return true;
}

bool GfxDeviceWorker::ExecuteDisableFog(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    device.DisableFog();
    return true;
}

// Opens a batch that lasts over several commands: SkinMesh adds to the two lists, EndSkinning
// waits for the group and empties them. The three commands have to arrive in that order.
bool GfxDeviceWorker::ExecuteBeginSkinning(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const int32_t count = in.Get<int32_t>();
    VORNA_EXECUTE();
    JobScheduler* scheduler = GetJobScheduler();
    // Without a scheduler (or a free group) the jobs run here as they arrive.
    m_SkinGroup = scheduler != nullptr ? scheduler->OpenGroup(std::max(count, 1)) : -1;
    // The lists start empty, so that EndSkinning later releases and unmaps just what this batch
    // added.
    m_SkinJobs.clear();
    m_SkinDestinations.clear();
    return true;
}

bool GfxDeviceWorker::ExecuteSkinMesh(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const CpuSkinningJob job = in.Get<CpuSkinningJob>();
    VBO** cell = in.Get<VBO**>();
    VORNA_EXECUTE();
    // The job was copied out of the stream, so its bytes can go back to the writer now, before the
    // mapping and a skinning run that may happen right here and take time.
    stream.ReleaseReads();
    // The scheduler is given the address of this stored copy, not of the local `job`, which ends
    // with the function while the queued work may still be waiting.
    m_SkinJobs.push_back(job);
    CpuSkinningJob& record = m_SkinJobs.back();
    // The cell is read now and not when the client recorded the command, because VBO_Create puts
    // the real buffer into it only when that command runs.
    VBO* destination = cell != nullptr ? *cell : nullptr;
    MappedVertexStream mapped;
    // A destination that cannot be mapped leaves the job unqueued (its temporary memory goes at the end).
    if (destination == nullptr || !destination->MapVertexStream(mapped, 0) || mapped.buffer == nullptr)
        return true;
    // Must be set before the job is queued, since another thread may start on it at once.
    record.outVertices = mapped.buffer;
    // Added only after the mapping succeeded, so EndSkinning unmaps exactly the streams that were
    // mapped.
    m_SkinDestinations.push_back(destination);
    JobScheduler* scheduler = GetJobScheduler();
    // The job runs on this thread in three cases: there is no scheduler, no group is open, or the
    // scheduler refused the job. The tests stand in this order so that QueueJob is not reached
    // with a null scheduler or a negative group.
    if (scheduler == nullptr || m_SkinGroup < 0 ||
        !scheduler->QueueJob(m_SkinGroup, RunCpuSkinningJob, &record, nullptr))
        RunCpuSkinningJob(&record);
    return true;
}

// The order of the steps matters: the jobs write into the mapped streams through their stored
// records, so the wait comes first, and the temporaries and mappings go only when no job can be
// using them.
bool GfxDeviceWorker::ExecuteEndSkinning(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    JobScheduler* scheduler = GetJobScheduler();
    if (scheduler != nullptr && m_SkinGroup >= 0)
        scheduler->AwaitGroup(m_SkinGroup);
    m_SkinGroup = -1;
    // Runs over every stored job, including those that were not queued because their destination
    // could not be mapped. With five meshes of which one failed to map, five temporaries are
    // released here and four streams unmapped below.
    for (CpuSkinningJob& job : m_SkinJobs)
        CpuSkinningJob::ReleaseTemp(&job);
    // The records may go now: the wait above ended the jobs that held their addresses.
    m_SkinJobs.clear();
    for (VBO* destination : m_SkinDestinations)
        destination->UnmapVertexStream(0);
    m_SkinDestinations.clear();
    return true;
}

bool GfxDeviceWorker::ExecuteBeginStaticBatching(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdBeginStaticBatching p = in.Get<GfxCmdBeginStaticBatching>();
    VORNA_EXECUTE(device.BeginStaticBatching(p.bindings, p.primitiveType));
    return true;
}

bool GfxDeviceWorker::ExecuteStaticBatchMesh(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    // The struct carries the address of the indices, not the indices; that memory must stay as it
    // is until this command has run. The same holds for the vertices and indices of the dynamic
    // batch commands.
    const GfxCmdStaticBatchMesh p = in.Get<GfxCmdStaticBatchMesh>();
    VORNA_EXECUTE(device.StaticBatchMesh(p.firstVertex, p.vertexCount, p.indices, p.firstIndexByte, p.indexCount));
    stream.ReleaseReads();
    return true;
}

bool GfxDeviceWorker::ExecuteEndStaticBatching(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdEndStaticBatching p = in.Get<GfxCmdEndStaticBatching>();
    VORNA_EXECUTE();
    // The device takes the buffer by reference, so both the cell and the pointer in it are tested
    // before the double dereference.
    if (p.cell != nullptr && *p.cell != nullptr)
        device.EndStaticBatching(**p.cell, p.matrix, p.transformType, p.sourceChannels);
    stream.ReleaseReads();
    return true;
}

bool GfxDeviceWorker::ExecuteBeginDynamicBatching(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdBeginDynamicBatching p = in.Get<GfxCmdBeginDynamicBatching>();
    VORNA_EXECUTE(device.BeginDynamicBatching(p.bindings, p.channelMask, uint32_t(p.maxVertices),
                                              uint32_t(p.maxIndices), p.primitiveType));
    return true;
}

bool GfxDeviceWorker::ExecuteDynamicBatchMesh(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdDynamicBatchMesh p = in.Get<GfxCmdDynamicBatchMesh>();
    VORNA_EXECUTE(device.DynamicBatchMesh(p.matrix, p.vertices, p.firstVertex, p.vertexCount, p.indices,
                                          p.firstIndexByte, p.indexCount));
    stream.ReleaseReads();
    return true;
}

bool GfxDeviceWorker::ExecuteDynamicBatchSprite(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdDynamicBatchSprite p = in.Get<GfxCmdDynamicBatchSprite>();
    // The sprite is rebuilt as a local object below, because the device takes a SpriteRenderData
    // while the stream carries its parts.
    VORNA_EXECUTE();
    SpriteRenderData sprite;
    sprite.vertices = p.vertices;
    // The sprite's count is signed, so a larger unsigned value is held at 0x7fffffff instead of
    // turning negative.
    sprite.vertexCount = int32_t(std::min<uint32_t>(p.vertexCount, 0x7fffffff));
    // The lowest byte is the first component: 0x80402010 gives 0x10, 0x20, 0x40 and 0x80 as the
    // four constructor arguments.
    const ColorRGBA32 color(uint8_t(p.color), uint8_t(p.color >> 8), uint8_t(p.color >> 16), uint8_t(p.color >> 24));
    device.DynamicBatchSprite(p.matrix, &sprite, p.vertexCount, p.indices, p.indexCount, color);
    stream.ReleaseReads();
    return true;
}

bool GfxDeviceWorker::ExecuteEndDynamicBatching(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const int32_t transformType = in.Get<int32_t>();
    VORNA_EXECUTE(device.EndDynamicBatching(transformType));
    stream.ReleaseReads();
    return true;
}

bool GfxDeviceWorker::ExecuteAddBatchingStats(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdBatchingStats p = in.Get<GfxCmdBatchingStats>();
    VORNA_EXECUTE(device.AddBatchingStats(p.triangles, p.vertices, p.calls));
    stream.ReleaseReads();
    return true;
}

bool GfxDeviceWorker::ExecuteReservedTextureQuery(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdReservedTextureQuery p = in.Get<GfxCmdReservedTextureQuery>();
    VORNA_EXECUTE();
    const GfxDevice::Int32Pair answer = device.ReservedTextureQuery(p.texture, p.arguments[0], p.arguments[1],
                                                                    p.arguments[2], p.arguments[3], p.arguments[4]);
    // The result address is optional. Without one the answer is dropped, but the done signal is
    // still posted.
    if (p.result != nullptr)
    {
        p.result[0] = answer.first;
        p.result[1] = answer.second;
    }
    stream.ReleaseReads();
    // Comes after the two result words were stored, because the signal is what allows the client
    // to read them.
    SignalCallDone();
    return true;
}

bool GfxDeviceWorker::ExecuteReservedTextureWrite(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdReservedTextureWrite p = in.Get<GfxCmdReservedTextureWrite>();
    // The size has to be known to be real before it decides how much is read from the stream.
    VORNA_EXECUTE();
    const uint8_t* data = nullptr;
    // Three cases: a positive size is followed by its bytes, a size of 0 by nothing, so the device
    // gets a null pointer, and a negative size is refused as damage.
    if (p.dataSize > 0)
    {
        data = ReadBulkData(stream, p.dataSize);
        if (data == nullptr)
            in.Fail();
    }
    else if (p.dataSize < 0)
        in.Fail();
    // The second check is needed because the bulk read went past `in`; its failure was carried
    // over with Fail above.
    VORNA_EXECUTE(device.ReservedTextureWrite(p.texture, p.first, p.second, p.third, data, p.dataSize, p.last));
    // The data may lie in the stream itself, so its bytes are released after the device call and
    // not before.
    stream.ReleaseReads();
    return true;
}

bool GfxDeviceWorker::ExecuteSetComputeBufferData(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const uint64_t buffer = in.Get<uint64_t>();
    const uint64_t size = in.Get<uint64_t>();
    // The size travels as 64 bits but is used as a signed 32-bit number from here on. Refusing a
    // larger one first keeps the casts below from wrapping and m_Scratch from being grown for it.
    if (size > uint64_t(INT32_MAX))
        in.Fail();
    VORNA_EXECUTE();
    // Chunked reading takes the bytes out piece by piece, so the block may be larger than the
    // ring. m_Scratch is shared by several commands, so its contents count only until this
    // function ends.
    m_Scratch.resize(size_t(size));
    if (!stream.ReadChunked(m_Scratch.data(), int32_t(size), 4, kGfxStreamChunkSize))
        in.Fail();
    VORNA_EXECUTE(device.SetComputeBufferData(uint32_t(buffer), m_Scratch.data(), int32_t(size)));
    return true;
}

bool GfxDeviceWorker::ExecuteGetComputeBufferData(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const uint64_t buffer = in.Get<uint64_t>();
    const uint64_t size = in.Get<uint64_t>();
    // The device writes straight into the client's memory, which has to stay valid until the done
    // signal below.
    void* destination = in.Get<void*>();
    VORNA_EXECUTE(
        device.GetComputeBufferData(uint32_t(buffer), destination, int32_t(std::min<uint64_t>(size, INT32_MAX))));
    stream.ReleaseReads();
    SignalCallDone();
    return true;
}

bool GfxDeviceWorker::ExecuteCopyComputeBufferCount(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    // Buffer ids take 64 bits in the stream and 32 in the device's interface. All eight bytes must
    // be read even so, or the next item would start in the wrong place.
    const uint64_t source = in.Get<uint64_t>();
    const uint64_t destination = in.Get<uint64_t>();
    const int32_t offset = in.Get<int32_t>();
    VORNA_EXECUTE(device.CopyComputeBufferCount(uint32_t(source), uint32_t(destination), offset));
    return true;
}

bool GfxDeviceWorker::ExecuteSetRandomWriteTargetTexture(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const int32_t index = in.Get<int32_t>();
    const TextureID texture = in.Get<TextureID>();
    VORNA_EXECUTE(device.SetRandomWriteTargetTexture(index, texture));
    return true;
}

bool GfxDeviceWorker::ExecuteSetRandomWriteTargetBuffer(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const int32_t index = in.Get<int32_t>();
    const uint64_t buffer = in.Get<uint64_t>();
    VORNA_EXECUTE(device.SetRandomWriteTargetBuffer(index, uint32_t(buffer)));
    return true;
}

bool GfxDeviceWorker::ExecuteClearRandomWriteTargets(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    device.ClearRandomWriteTargets();
    return true;
}

bool GfxDeviceWorker::ExecuteCreateComputeProgram(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    // The record that receives the real program. Later dispatch and destroy commands carry the
    // same address and read the handle from it when they run.
    auto* cell = in.Get<ClientComputeProgram*>();
    const uint64_t size = in.Get<uint64_t>();
    // Tested before the resize, so a size that does not fit 32 signed bits costs no memory and is
    // reported as damage.
    if (size > uint64_t(INT32_MAX))
        in.Fail();
    VORNA_EXECUTE();
    m_Scratch.resize(size_t(size));
    if (!stream.ReadChunked(m_Scratch.data(), int32_t(size), 4, kGfxStreamChunkSize))
        in.Fail();
    VORNA_EXECUTE(cell->real = device.CreateComputeProgram(m_Scratch.data(), int32_t(size)));
    return true;
}

bool GfxDeviceWorker::ExecuteDestroyComputeProgram(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    auto* cell = in.Get<ClientComputeProgram*>();
    VORNA_EXECUTE();
    if (cell != nullptr)
    {
        // The handle is needed for this call, so the record is freed after it. It belongs to this
        // command, and no later command may name it.
        device.DestroyComputeProgram(cell->real);
        delete cell;
    }
    return true;
}

bool GfxDeviceWorker::ExecuteComputeConstantBuffers(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    // Creation and destruction share one layout: a count, then that many record addresses.
    const int32_t count = in.Get<int32_t>();
    // The arrays below have a fixed size, so a count outside 0 to kMaxComputeListEntries fails
    // before a single entry is read.
    if (count < 0 || count > kMaxComputeListEntries)
        in.Fail();
    ClientConstantBuffer* records[kMaxComputeListEntries] = {};
    // Stops at the first missing entry; nothing is created or freed from a list that was read in
    // part, because the check follows the loop.
    for (int32_t i = 0; in.Ok() && i < count; ++i)
        records[i] = in.Get<ClientConstantBuffer*>();
    VORNA_EXECUTE();
    ConstantBufferHandle handles[kMaxComputeListEntries] = {};
    if (command == kGfxCmd_CreateComputeConstantBuffers)
    {
        uint32_t sizes[kMaxComputeListEntries] = {};
        // A null record keeps its place with size 0 and is not removed from the list, so handle i
        // still belongs to record i after the device call.
        for (int32_t i = 0; i < count; ++i)
            sizes[i] = records[i] != nullptr ? uint32_t(records[i]->size) : 0u;
        device.CreateComputeConstantBuffers(count, sizes, handles);
        for (int32_t i = 0; i < count; ++i)
            if (records[i] != nullptr)
                records[i]->real = handles[i];
    }
    else
    {
        // The handles are gathered in a local array because the records are deleted in the same
        // pass, before the device is called. The places of null records stay 0.
        for (int32_t i = 0; i < count; ++i)
            if (records[i] != nullptr)
            {
                handles[i] = records[i]->real;
                delete records[i];
            }
        device.DestroyComputeConstantBuffers(count, handles);
    }
    stream.ReleaseReads();
    return true;
}

bool GfxDeviceWorker::ExecuteCreateComputeBuffer(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const uint64_t buffer = in.Get<uint64_t>();
    const int64_t count = in.Get<int64_t>();
    const int64_t stride = in.Get<int64_t>();
    const uint32_t flags = in.Get<uint32_t>();
    VORNA_EXECUTE(device.CreateComputeBuffer(uint32_t(buffer), int32_t(count), int32_t(stride), flags));
    return true;
}

bool GfxDeviceWorker::ExecuteDestroyComputeBuffer(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const uint64_t buffer = in.Get<uint64_t>();
    VORNA_EXECUTE(device.DestroyComputeBuffer(uint32_t(buffer)));
    return true;
}

bool GfxDeviceWorker::ExecuteUpdateComputeConstantBuffers(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const int32_t count = in.Get<int32_t>();
    const uint32_t dirtyMask = in.Get<uint32_t>();
    // An empty list is refused here, unlike in the create and destroy commands: the count must be
    // at least 1.
    if (count < 1 || count > kMaxComputeListEntries)
        in.Fail();
    ConstantBufferHandle handles[kMaxComputeListEntries] = {};
    uint32_t sizes[kMaxComputeListEntries] = {}, offsets[kMaxComputeListEntries] = {};
    int32_t bindPoints[kMaxComputeListEntries] = {};
    // The client wrote each entry as record, size, offset and bind point together, while the
    // device wants one array for each, so the entries are taken apart here.
    for (int32_t i = 0; in.Ok() && i < count; ++i)
    {
        auto* record = in.Get<ClientConstantBuffer*>();
        // Read when the command runs, after a create command earlier in the stream has filled it.
        // A null record gives handle 0.
        handles[i] = record != nullptr ? record->real : 0;
        sizes[i] = uint32_t(in.Get<int32_t>());
        offsets[i] = uint32_t(in.Get<int32_t>());
        bindPoints[i] = in.Get<int32_t>();
    }
    const uint64_t dataSize = in.Get<uint64_t>();
    if (dataSize > uint64_t(INT32_MAX))
        in.Fail();
    // One check covers the count, all entries and the data size, before memory is taken and the
    // data behind them is read.
    VORNA_EXECUTE();
    m_Scratch.resize(size_t(dataSize));
    if (!stream.ReadChunked(m_Scratch.data(), int32_t(dataSize), 4, kGfxStreamChunkSize))
        in.Fail();
    VORNA_EXECUTE(device.UpdateComputeConstantBuffers(count, handles, dirtyMask, int32_t(dataSize), m_Scratch.data(),
                                                      sizes, offsets, bindPoints));
    stream.ReleaseReads();
    return true;
}

bool GfxDeviceWorker::ExecuteUpdateComputeResources(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    // Four counted lists follow each other: textures, samplers, buffers and random-write targets.
    // A count out of range fails the reader, after which each further count reads as 0 without
    // touching the stream; the later loops then do nothing and the one check at the end is enough.
    TextureID textures[kMaxComputeListEntries];
    int32_t textureBindPoints[kMaxComputeListEntries] = {};
    uint32_t samplers[kMaxComputeListEntries] = {};
    uint32_t buffers[kMaxComputeListEntries] = {};
    int32_t bufferBindPoints[kMaxComputeListEntries] = {};
    const int32_t textureCount = in.Get<int32_t>();
    if (textureCount < 0 || textureCount > kMaxComputeListEntries)
        in.Fail();
    for (int32_t i = 0; in.Ok() && i < textureCount; ++i)
    {
        textures[i] = in.Get<TextureID>();
        textureBindPoints[i] = in.Get<int32_t>();
    }
    const int32_t samplerCount = in.Get<int32_t>();
    if (samplerCount < 0 || samplerCount > kMaxComputeListEntries)
        in.Fail();
    for (int32_t i = 0; in.Ok() && i < samplerCount; ++i)
        samplers[i] = in.Get<uint32_t>();
    const int32_t bufferCount = in.Get<int32_t>();
    if (bufferCount < 0 || bufferCount > kMaxComputeListEntries)
        in.Fail();
    for (int32_t i = 0; in.Ok() && i < bufferCount; ++i)
    {
        // Here, too, an id is stored in 64 bits and used in 32.
        buffers[i] = uint32_t(in.Get<uint64_t>());
        bufferBindPoints[i] = in.Get<int32_t>();
    }
    // Random-write targets: two 64-bit values and a bind point each; the device interface takes none.
    const int32_t targetCount = in.Get<int32_t>();
    if (targetCount < 0 || targetCount > kMaxComputeListEntries)
        in.Fail();
    for (int32_t i = 0; in.Ok() && i < targetCount; ++i)
    {
        // The three values are read and dropped. Skipping the reads would leave the stream inside
        // this list, and the next command's id would be taken from its bytes.
        in.Get<uint64_t>();
        in.Get<uint64_t>();
        in.Get<int32_t>();
    }
    VORNA_EXECUTE(device.UpdateComputeResources(textureCount, textures, textureBindPoints, samplerCount, samplers,
                                                bufferCount, buffers, bufferBindPoints));
    stream.ReleaseReads();
    return true;
}

bool GfxDeviceWorker::ExecuteDispatchComputeProgram(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    auto* cell = in.Get<ClientComputeProgram*>();
    const int32_t x = in.Get<int32_t>();
    const int32_t y = in.Get<int32_t>();
    const int32_t z = in.Get<int32_t>();
    // The test of the cell stands inside the macro, after the check. A null cell drops the
    // dispatch, while the three sizes have already been read.
    VORNA_EXECUTE(if (cell != nullptr) device.DispatchComputeProgram(cell->real, x, y, z));
    return true;
}

bool GfxDeviceWorker::ExecuteDrawNullGeometry(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const int32_t primitive = in.Get<int32_t>();
    const int32_t vertexCount = in.Get<int32_t>();
    const int32_t instanceCount = in.Get<int32_t>();
    VORNA_EXECUTE(device.DrawNullGeometry(primitive, vertexCount, instanceCount));
    return true;
}

bool GfxDeviceWorker::ExecuteDrawNullGeometryIndirect(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const int32_t primitive = in.Get<int32_t>();
    const uint64_t buffer = in.Get<uint64_t>();
    const int32_t offset = in.Get<int32_t>();
    VORNA_EXECUTE(device.DrawNullGeometryIndirect(primitive, uint32_t(buffer), offset));
    return true;
}

bool GfxDeviceWorker::ExecuteCreateRenderColorSurface(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    // The record's address is an item of its own in front of the struct. The handle stored into it
    // is what RealOr later returns for this surface.
    auto* record = in.Get<ClientRenderSurface*>();
    const GfxCmdCreateColorSurface p = in.Get<GfxCmdCreateColorSurface>();
    VORNA_EXECUTE(record->real = device.CreateRenderColorSurface(p.texture, p.width, p.height, p.samples, p.depth,
                                                                 p.dimension, p.format, p.createFlags));
    return true;
}

bool GfxDeviceWorker::ExecuteCreateRenderDepthSurface(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    auto* record = in.Get<ClientRenderSurface*>();
    const GfxCmdCreateDepthSurface p = in.Get<GfxCmdCreateDepthSurface>();
    VORNA_EXECUTE(record->real = device.CreateRenderDepthSurface(p.texture, p.width, p.height, p.samples, p.dimension,
                                                                 p.depthFormat, p.createFlags));
    return true;
}

bool GfxDeviceWorker::ExecuteDestroyOrDiscardRenderSurface(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    auto* record = in.Get<ClientRenderSurface*>();
    VORNA_EXECUTE();
    // Works on a copy, because the discard below may put a back buffer surface in its place and
    // the record must not change.
    RenderSurfaceHandle local = record->real;
    if (command == kGfxCmd_DiscardContents)
    {
        // A record without a real surface stands for the back buffer; its colorSurface flag
        // decides between the colour and the depth surface.
        if (!local.IsValid())
            local = record->colorSurface ? device.GetBackBufferColorSurface() : device.GetBackBufferDepthSurface();
        // A discard ends here and keeps the record, which the client goes on using.
        device.DiscardContents(local);
        return true;
    }
    if (local.IsValid())
        device.DestroyRenderSurface(local);
    // Only the destroy command gets this far. The record is freed even when it had no real surface
    // to destroy.
    delete record;
    return true;
}

bool GfxDeviceWorker::ExecuteResolveSurface(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    // The resolve carries two pointers, the depth resolve one 16-byte block: the same bytes.
    const GfxCmdSurfacePair p = in.Get<GfxCmdSurfacePair>();
    // The macro is a do/while, hence one statement, which is what lets it stand in an if/else
    // without braces.
    if (command == kGfxCmd_ResolveColorSurface)
        VORNA_EXECUTE(device.ResolveColorSurface(RealOr(p.first, {}), RealOr(p.second, {})));
    else
        VORNA_EXECUTE(device.ResolveDepthIntoTexture(RealOr(p.first, {}), RealOr(p.second, {})));
    return true;
}

bool GfxDeviceWorker::ExecuteSetSurfaceFlags(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdSurfaceFlags p = in.Get<GfxCmdSurfaceFlags>();
    // A null surface reaches the device as an empty handle and not as the back buffer.
    VORNA_EXECUTE(device.SetSurfaceFlags(RealOr(p.surface, {}), p.flags, p.keepMask));
    return true;
}

bool GfxDeviceWorker::ExecuteGrabIntoRenderTexture(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdGrabIntoRenderTexture p = in.Get<GfxCmdGrabIntoRenderTexture>();
    VORNA_EXECUTE(
        device.GrabIntoRenderTexture(RealOr(p.source, {}), RealOr(p.destination, {}), p.x, p.y, p.width, p.height));
    return true;
}

bool GfxDeviceWorker::ExecuteSetRenderTargetsAnyFlags(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdSetRenderTargets p = in.Get<GfxCmdSetRenderTargets>();
    // The flags word follows the struct only in the command with flags. Reading it for the plain
    // one would swallow the id of the next command.
    const uint32_t flags = command == kGfxCmd_SetRenderTargetsWithFlags ? in.Get<uint32_t>() : 0u;
    VORNA_EXECUTE();
    // The struct and the local array are used for four colour targets at most: a count of 6 sets
    // four, a count of -1 none.
    const int32_t count = std::clamp(p.count, 0, 4);
    RenderSurfaceHandle colors[4];
    // A slot with a null record, or with one that has no real surface, becomes the back buffer's
    // colour surface. The depth target below follows the same rule with the depth surface.
    for (int32_t i = 0; i < count; ++i)
        colors[i] = RealOr(p.colors[i], device.GetBackBufferColorSurface());
    const RenderSurfaceHandle depth = RealOr(p.depth, device.GetBackBufferDepthSurface());
    if (command == kGfxCmd_SetRenderTargetsWithFlags)
        device.SetRenderTargetsWithFlags(count, colors, depth, p.mipLevel, p.cubemapFace, flags);
    else
        device.SetRenderTargets(count, colors, depth, p.mipLevel, p.cubemapFace);
    stream.ReleaseReads();
    return true;
}

bool GfxDeviceWorker::ExecuteUploadTexture2D(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdUploadTexture2D p = in.Get<GfxCmdUploadTexture2D>();
    // The header has to be complete before its dataSize is used to find the pixels that follow it.
    VORNA_EXECUTE();
    // This may release the header's bytes, which does no harm because `p` is a copy. The result
    // points either into the stream or into m_Scratch, so it holds until the next release or bulk
    // read.
    const uint8_t* data = ReadBulkData(stream, p.dataSize);
    // The block was read on the stream and not through `in`, which still believes all is well;
    // Fail carries the result over to the check below.
    if (data == nullptr)
        in.Fail();
    VORNA_EXECUTE(device.UploadTexture2D(p.texture, p.dimension, data, p.dataSize, p.width, p.height, p.format,
                                         p.mipCount, p.uploadFlags, p.skipMipLevels, p.usageMode, p.colorSpace));
    // Only now is the device done with the pixels, which may have been lying in the stream.
    stream.ReleaseReads();
    return true;
}

bool GfxDeviceWorker::ExecuteUploadTextureSubData2D(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdUploadTextureSubData2D p = in.Get<GfxCmdUploadTextureSubData2D>();
    VORNA_EXECUTE();
    const uint8_t* data = ReadBulkData(stream, p.dataSize);
    // Null stands for a negative size as well as for a stream that ended early, so both end in the
    // same report and nothing is uploaded.
    if (data == nullptr)
        in.Fail();
    VORNA_EXECUTE(device.UploadTextureSubData2D(p.texture, data, p.dataSize, p.mipLevel, p.x, p.y, p.width, p.height,
                                                p.format, p.colorSpace));
    stream.ReleaseReads();
    return true;
}

bool GfxDeviceWorker::ExecuteUploadTextureCube(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdUploadTextureCube p = in.Get<GfxCmdUploadTextureCube>();
    VORNA_EXECUTE();
    const uint8_t* data = ReadBulkData(stream, p.dataSize);
    if (data == nullptr)
        in.Fail();
    VORNA_EXECUTE(device.UploadTextureCube(p.texture, data, p.dataSize, p.faceDataSize, p.size, p.format, p.mipCount,
                                           p.uploadFlags, p.colorSpace));
    stream.ReleaseReads();
    return true;
}

bool GfxDeviceWorker::ExecuteUploadTexture3D(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdUploadTexture3D p = in.Get<GfxCmdUploadTexture3D>();
    VORNA_EXECUTE();
    const uint8_t* data = ReadBulkData(stream, p.dataSize);
    if (data == nullptr)
        in.Fail();
    VORNA_EXECUTE(device.UploadTexture3D(p.texture, data, p.dataSize, p.width, p.height, p.depth, p.format, p.mipCount,
                                         p.uploadFlags));
    stream.ReleaseReads();
    return true;
}

bool GfxDeviceWorker::ExecuteDeleteTexture(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const TextureID texture = in.Get<TextureID>();
    VORNA_EXECUTE(device.DeleteTexture(texture));
    return true;
}

bool GfxDeviceWorker::ExecuteUpdateExternalTextureFromNative(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const TextureID texture = in.Get<TextureID>();
    const intptr_t nativeTexture = in.Get<intptr_t>();
    VORNA_EXECUTE(device.UpdateExternalTextureFromNative(texture, nativeTexture));
    return true;
}

bool GfxDeviceWorker::ExecuteBeginFrame(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    device.BeginFrame();
    return true;
}

bool GfxDeviceWorker::ExecuteEndFrame(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    device.EndFrame();
    return true;
}

bool GfxDeviceWorker::ExecutePresentFrame(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdPresentFrame p = in.Get<GfxCmdPresentFrame>();
    // The frame is presented before the signal below, so a client that waits for the present
    // semaphore goes on only after the device call has returned.
    VORNA_EXECUTE(device.PresentFrame());
    stream.ReleaseReads();
    // Only a present that starts a new frame is signalled. The semaphore keeps count, so an
    // additional signal would let a later WaitPresent through too early.
    if (p.newFrame != 0)
        SignalPresent(0);
    return true;
}

bool GfxDeviceWorker::ExecuteHandleInvalidState(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    bool* result = in.Get<bool*>();
    // The answer is written through the client's pointer before the signal, which is what tells
    // the client that it can be read.
    VORNA_EXECUTE(*result = device.HandleInvalidState());
    SignalCallDone();
    return true;
}

bool GfxDeviceWorker::ExecuteFinishRendering(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    // The signal comes after this returns, so the client's wait covers the device's work as well
    // as the commands before it.
    device.FinishRendering();
    stream.ReleaseReads();
    SignalCallDone();
    return true;
}

bool GfxDeviceWorker::ExecuteInsertCPUFence(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    // The bytes are given back before the count goes up, so a client that sees its fence reached
    // also finds the space of the commands before it free.
    stream.ReleaseReads();
    // WaitForCPUFence compares by signed difference: for fence 5 a count of 3 leaves 2 and it
    // keeps waiting, a count of 5 leaves 0 and it returns. Because only the difference counts, the
    // number may wrap round.
    m_CPUFenceCount.fetch_add(1);
    return true;
}

bool GfxDeviceWorker::ExecuteImmediateVector(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    // Only ImmediateTexCoord has a unit in front of its vector. For the other three the stream
    // starts with the floats, and the 0 is not used.
    const int32_t unit = command == kGfxCmd_ImmediateTexCoord ? in.Get<int32_t>() : 0;
    const float* v = in.Floats(3);
    VORNA_EXECUTE();
    // Read after the check, because `v` is null when the three floats were not all there.
    const float x = v[0], y = v[1], z = v[2];
    if (command == kGfxCmd_ImmediateVertex)
        device.ImmediateVertex(x, y, z);
    else if (command == kGfxCmd_ImmediateNormal)
        device.ImmediateNormal(x, y, z);
    else if (command == kGfxCmd_ImmediateTexCoordAll)
        device.ImmediateTexCoordAll(x, y, z);
    else
        device.ImmediateTexCoord(unit, x, y, z);
    return true;
}

bool GfxDeviceWorker::ExecuteImmediateBegin(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const int32_t primitive = in.Get<int32_t>();
    VORNA_EXECUTE(device.ImmediateBegin(primitive));
    return true;
}

bool GfxDeviceWorker::ExecuteImmediateEnd(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    device.ImmediateEnd();
    stream.ReleaseReads();
    return true;
}

bool GfxDeviceWorker::ExecuteCaptureScreenshot(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdCaptureScreenshot p = in.Get<GfxCmdCaptureScreenshot>();
    // Both the pixels and the result go straight into the client's memory, before the signal that
    // ends its wait.
    VORNA_EXECUTE(*p.result = device.CaptureScreenshot(p.left, p.bottom, p.width, p.height, p.destination));
    stream.ReleaseReads();
    SignalCallDone();
    return true;
}

bool GfxDeviceWorker::ExecuteReadbackImage(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdReadbackImage p = in.Get<GfxCmdReadbackImage>();
    // The image is the client's own object, filled in place while the client waits. The payload's
    // bytes are released by RunCommand after the function returns.
    VORNA_EXECUTE(*p.result = device.ReadbackImage(*p.image, p.left, p.bottom, p.width, p.height, p.destX, p.destY));
    SignalCallDone();
    return true;
}

bool GfxDeviceWorker::ExecuteResetFrameStats(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    device.ResetFrameStats();
    return true;
}

bool GfxDeviceWorker::ExecuteBeginFrameStats(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    device.BeginFrameStats();
    // The time the reader spends waiting for the client starts again together with the statistics,
    // so both cover the same frame.
    stream.ResetReaderWaitTime();
    return true;
}

bool GfxDeviceWorker::ExecuteEndFrameStats(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    device.EndFrameStats();
    return true;
}

bool GfxDeviceWorker::ExecuteSaveStats(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    device.SaveStats();
    return true;
}

bool GfxDeviceWorker::ExecuteRestoreStats(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    device.RestoreStats();
    return true;
}

bool GfxDeviceWorker::ExecuteSynchronizeStats(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    // The client's thread copies m_Stats under the same lock in GetFrameStats; without it that
    // thread could take a half-written set.
    Mutex::AutoLock lock(m_StatsLock);
    // The client reads this copy and not the device's own numbers, so what it sees is as old as
    // the last command of this kind.
    device.GetFrameStats().CopyFrameStatsTo(m_Stats);
    return true;
}

bool GfxDeviceWorker::ExecuteQueryCaps(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    // The chunk size is read by WriteReplyInPlace itself, so nothing goes through `in`. A block of
    // 1000 bytes with chunks of 400 goes back as 400, 400 and 200, and the short one ends the
    // reply; 800 bytes go back as 400, 400 and an empty one.
    WriteReplyInPlace(stream, reinterpret_cast<const uint8_t*>(&gGraphicsCaps) + GraphicsCapsBlockOffset(),
                      int32_t(GraphicsCapsBlockSize()));
    return true;
}

bool GfxDeviceWorker::ExecuteQuit(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    // The worker thread gives the context up before it ends, so that the destroying thread can take
    // it: a context left current on an ended thread cannot be made current anywhere else.
    if (m_Thread != nullptr)
        device.ReleaseThreadOwnership();
    // Set by the thread that runs the commands, which tests it after this command returns, so the
    // quit command is the last one ThreadMain executes.
    m_Quit = true;
    stream.ReleaseReads();
    // The client may start to destroy the worker as soon as this wakes it. The destructor waits
    // for a started thread to end first, so what RunCommand still does after this function finds
    // the object alive.
    SignalCallDone();
    return true;
}

bool GfxDeviceWorker::ExecuteVBOUploadVertexData(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    VBO** cell = in.Get<VBO**>();
    VertexUploadData data = in.Get<VertexUploadData>();
    VORNA_EXECUTE();
    // The address in the copied struct belongs to the client and serves only as a sign that vertex
    // bytes follow. It is replaced by the address of those bytes before the struct is used.
    if (data.buffer != nullptr)
    {
        data.buffer = ReadBulkData(stream, data.bufferSize);
        if (data.buffer == nullptr)
            in.Fail();
    }
    // The cell is tested here and not earlier, because the vertex bytes have to be read from the
    // stream even when there is no real buffer to take them.
    VORNA_EXECUTE(if (*cell != nullptr)(*cell)->UploadVertexData(data));
    return true;
}

bool GfxDeviceWorker::ExecuteVBOUploadIndexData(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    VBO** cell = in.Get<VBO**>();
    IndexUploadData data;
    // The fields are read one at a time, since the struct's pointer is not part of the payload.
    data.count = in.Get<int32_t>();
    data.reserved = in.Get<int32_t>();
    VORNA_EXECUTE();
    // Two bytes an index: 3 indices are 6 bytes, which take 8 in the stream when they are read in
    // place. A negative count reads nothing and fails below.
    const uint8_t* indices = data.count >= 0 ? ReadBulkData(stream, data.count * 2) : nullptr;
    if (indices == nullptr)
        in.Fail();
    // A count of 0 is passed with a null pointer, although the read above must have succeeded for
    // it too.
    data.indices = data.count > 0 ? reinterpret_cast<const uint16_t*>(indices) : nullptr;
    VORNA_EXECUTE(if (*cell != nullptr)(*cell)->UploadIndexData(data));
    return true;
}

bool GfxDeviceWorker::ExecuteVBODrawIndexRange(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdDrawIndexRange p = in.Get<GfxCmdDrawIndexRange>();
    // An empty cell drops the draw; the payload has been read in full by then.
    VORNA_EXECUTE(if (*p.cell != nullptr)(*p.cell)->DrawIndexRange(p.bindings, p.firstIndexByte, p.indexCount,
                                                                   p.topology, p.firstVertex, p.vertexCount));
    stream.ReleaseReads();
    return true;
}

bool GfxDeviceWorker::ExecuteVBODrawWithIndices(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdDrawWithIndices p = in.Get<GfxCmdDrawWithIndices>();
    VORNA_EXECUTE();
    // The indices follow the struct, two bytes each, and are copied out whatever their number,
    // unlike the index upload, which may use them in place. Six indices take 12 bytes here.
    m_Scratch.resize(size_t(p.indexCount) * 2);
    if (!stream.ReadChunked(m_Scratch.data(), int32_t(p.indexCount * 2), 4, kGfxStreamChunkSize))
        in.Fail();
    VORNA_EXECUTE(if (*p.cell != nullptr)(*p.cell)->DrawWithIndices(
        p.bindings, reinterpret_cast<const uint16_t*>(m_Scratch.data()), p.indexCount, p.topology, p.vertexRangeBegin,
        p.vertexRangeEnd, p.drawVertexCount));
    return true;
}

bool GfxDeviceWorker::ExecuteDeleteGPUSkinningInfo(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    auto* info = in.Get<GPUSkinningInfo*>();
    VORNA_EXECUTE(device.DeleteGPUSkinningInfo(info));
    return true;
}

bool GfxDeviceWorker::ExecuteSkinOnGPU(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    auto* info = in.Get<GPUSkinningInfo*>();
    VBO** cell = in.Get<VBO**>();
    const uint8_t last = in.Get<uint8_t>();
    VORNA_EXECUTE();
    if (info != nullptr)
    {
        // Set right before the call, because SkinOnGPU is given only the info. The buffer is taken
        // from the cell now, after a create command earlier in the stream has filled it.
        info->SetDestination(cell != nullptr ? *cell : nullptr);
        device.SkinOnGPU(info, last != 0);
    }
    return true;
}

bool GfxDeviceWorker::ExecuteUpdateSkinSourceData(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    auto* info = in.Get<GPUSkinningInfo*>();
    // Vertices and influences are addresses in the client's memory, which has to stay valid until
    // the device has taken what it needs here.
    const void* vertices = in.Get<const void*>();
    const auto* skin = in.Get<const BoneInfluence*>();
    const uint8_t dirty = in.Get<uint8_t>();
    VORNA_EXECUTE(device.UpdateSkinSourceData(info, vertices, skin, dirty != 0));
    return true;
}

bool GfxDeviceWorker::ExecuteUpdateSkinBonePoses(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    auto* info = in.Get<GPUSkinningInfo*>();
    const int32_t count = in.Get<int32_t>();
    // The limit keeps the size within 32 signed bits: 2^20 poses of 16 floats are 2^24 floats, or
    // 2^26 bytes.
    if (count < 0 || count > (1 << 20))
        in.Fail();
    // No poses means no bytes in the stream and a null pointer for the device. Otherwise the
    // pointer leads into the stream, which is released after the call.
    const float* poses = count > 0 && in.Ok() ? in.Floats(count * 16) : nullptr;
    VORNA_EXECUTE(device.UpdateSkinBonePoses(info, count, poses));
    return true;
}

bool GfxDeviceWorker::ExecuteVBORecord(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    // Four commands share this payload, the address of the cell that holds the real buffer. Other
    // commands carry the same address, so the cell has to outlive those that come before its
    // delete command.
    VBO** cell = in.Get<VBO**>();
    VORNA_EXECUTE();
    // The release order makes a finished buffer visible to a thread that loads the pointer with
    // acquire order.
    if (command == kGfxCmd_VBO_Create)
        __atomic_store_n(cell, device.CreateVBO(), __ATOMIC_RELEASE); // the proxy may read it meanwhile
    else if (command == kGfxCmd_VBO_Delete)
    {
        // Unlike the two commands below, this one does not test for an empty cell, because the
        // cell itself must be freed in any case. That happens here and not at the client, since
        // earlier commands of the stream still needed it.
        device.DeleteVBO(*cell);
        delete cell;
    }
    else if (*cell != nullptr && command == kGfxCmd_VBO_RecreateBuffers)
        (*cell)->RecreateBuffers();
    else if (*cell != nullptr)
        (*cell)->MarkAsSkinningTarget();
    return true;
}

bool GfxDeviceWorker::ExecuteVBOUnmapVertexStream(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    // The bytes read so far go back before the copy, which may take many chunks.
    stream.ReleaseReads();
    const GfxCmdVertexStream p = in.Get<GfxCmdVertexStream>();
    VORNA_EXECUTE();
    MappedVertexStream mapped;
    VBO* vbo = *p.cell;
    bool ok = true;
    // Each path reads exactly p.value bytes. A null destination makes ReadChunked pass over them,
    // so the next command is found even when there is no buffer or the device has lost its state.
    if (vbo == nullptr || !device.IsValidState())
        ok = stream.ReadChunked(nullptr, int32_t(p.value), 4, kGfxStreamChunkSize);
    else if (!vbo->MapVertexStream(mapped, p.stream) || mapped.buffer == nullptr)
    {
        ErrorString("Failed to map vertex stream!");
        ok = stream.ReadChunked(nullptr, int32_t(p.value), 4, kGfxStreamChunkSize);
    }
    else
    {
        // The mapped stream holds vertexCount x stride bytes; more than that is not written into it.
        const uint32_t room = mapped.vertexCount * mapped.stride;
        // With 100 vertices of 32 bytes the room is 3200: an update of 3200 bytes is copied, one
        // of 3204 is passed over whole and not cut.
        if (p.value <= room)
            ok = stream.ReadChunked(mapped.buffer, int32_t(p.value), 4, kGfxStreamChunkSize);
        else
        {
            ErrorString("Failed to map vertex stream!");
            ok = stream.ReadChunked(nullptr, int32_t(p.value), 4, kGfxStreamChunkSize);
        }
        // Needed on both branches, since the stream was mapped before the size was compared.
        vbo->UnmapVertexStream(p.stream);
    }
    // Only a stream that ran out makes the command fail. An update that was refused or could not
    // be mapped counts as executed, because its bytes were read.
    if (!ok)
        in.Fail();
    VORNA_EXECUTE();
    return true;
}

bool GfxDeviceWorker::ExecuteVBOSetStreamMode(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdVertexStream p = in.Get<GfxCmdVertexStream>();
    // The struct is shared with the unmap command: there its value is a number of bytes, here the
    // mode, of which the low 8 bits are used.
    VORNA_EXECUTE(if (*p.cell != nullptr)(*p.cell)->SetStreamMode(p.stream, uint8_t(p.value)));
    return true;
}

bool GfxDeviceWorker::ExecuteVBOSetDynamicIndices(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdDynamicIndices p = in.Get<GfxCmdDynamicIndices>();
    VORNA_EXECUTE(if (*p.cell != nullptr)(*p.cell)->SetDynamicIndices(p.dynamic != 0));
    return true;
}

bool GfxDeviceWorker::ExecuteDynVBOReleaseChunk(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const GfxCmdReleaseChunk p = in.Get<GfxCmdReleaseChunk>();
    VORNA_EXECUTE();
    // The client filled a chunk of its own, whose bytes follow the struct. They are copied into a
    // chunk of the real device here, vertices first and then indices.
    DynamicVBO& chunks = device.GetDynamicVBO();
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    // Without indices no address is passed for them, so `indices` stays null and the test below
    // does not ask for it.
    const bool acquired = chunks.AcquireChunk(p.channelMask, p.vertexCount, p.indexCount, p.renderMode, &vertices,
                                              p.indexCount != 0 ? &indices : nullptr);
    // The real chunk is laid out by the same channel mask, so the stride must agree with it.
    const bool fits = acquired && vertices != nullptr && (p.indexCount == 0 || indices != nullptr) &&
                      uint32_t(VertexChannelMaskStride(p.channelMask)) == p.stride;
    // The bytes are read whether the chunk fits or not; with a null destination they are passed
    // over. Four vertices of 24 bytes and six indices make 96 and then 12 bytes.
    bool ok = stream.ReadChunked(fits ? vertices : nullptr, int32_t(p.vertexCount * p.stride), 4, kGfxStreamChunkSize);
    // `ok` stands behind the read so that the read takes place in any case and an earlier failure
    // is still kept.
    if (p.indexCount != 0)
        ok = stream.ReadChunked(fits ? indices : nullptr, int32_t(p.indexCount * 2), 4, kGfxStreamChunkSize) && ok;
    // An acquired chunk has to be released whatever happened. One that does not fit is released
    // with 0 vertices and 0 indices, because nothing was written into it.
    if (acquired)
        chunks.ReleaseChunk(fits ? p.vertexCount : 0, fits ? p.indexCount : 0);
    if (!ok)
        in.Fail();
    VORNA_EXECUTE();
    return true;
}

bool GfxDeviceWorker::ExecuteDynVBODrawChunk(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    // The payload has the bindings but does not name a chunk: the device's dynamic buffer keeps it
    // from the release command, which must therefore come first.
    const VertexChannelBindings bindings = in.Get<VertexChannelBindings>();
    VORNA_EXECUTE(device.GetDynamicVBO().DrawChunk(bindings));
    stream.ReleaseReads();
    return true;
}

bool GfxDeviceWorker::ExecuteDisplayListCall(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    auto* list = in.Get<ThreadedDisplayList*>();
    // The pointer has to be there before ReadPatches is called on it.
    VORNA_EXECUTE();
    // The current values of the list's global properties follow the pointer.
    if (!list->ReadPatches(stream))
        in.Fail();
    VORNA_EXECUTE();
    // A call played from inside another list carries no reference of its own (see Call).
    if (m_DisplayListDepth > 0)
        list->AddRef();
    // The list is not played here. The push changes the current stream, and the caller's loop then
    // takes its commands one by one from there. PopDisplayList later drops the one reference the
    // entry holds, which is why a nested call had to add it.
    PushDisplayList(list);
    return true;
}

bool GfxDeviceWorker::ExecuteDisplayListEnd(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    if (m_DisplayListDepth == 0)
    {
        // Called directly, because no item was missing: `in` is still good and the macro would let
        // the command pass.
        FailStream(command);
        return false;
    }
    // Drops the list's reference and returns to the enclosing list or the main stream. The reader
    // object behind `stream` belongs to m_DisplayListReaders and stays, so RunCommand can still
    // ask it for its mode.
    PopDisplayList();
    return true;
}

bool GfxDeviceWorker::ExecuteReleaseThreadOwnership(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    device.ReleaseThreadOwnership();
    // Signalled after the context was given up, so the thread that waited can take it without
    // finding it still held here.
    SignalCallDone();
    return true;
}

bool GfxDeviceWorker::ExecuteAcquireThreadOwnership(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    device.AcquireThreadOwnership();
    // The executing thread counts as the render thread again, and both steps are done before the
    // client is let go on.
    SetRenderThreadToCurrent();
    SignalCallDone();
    return true;
}

bool GfxDeviceWorker::ExecuteSetIntValue(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    const int32_t value = in.Get<int32_t>();
    VORNA_EXECUTE();
    // The last branch is SetCameraTargetIndex; the three commands share a payload of one number.
    if (command == kGfxCmd_IssuePluginEvent)
        device.IssuePluginEvent(value);
    else if (command == kGfxCmd_SetStereoTarget)
        device.SetStereoTarget(value);
    else
        device.SetCameraTargetIndex(value);
    return true;
}

bool GfxDeviceWorker::ExecuteUnknown(CommandInput& input)
{
    VORNA_COMMAND_INPUT;
    // Large enough for any two ids: the text has 42 characters and each number at most 11, so 64
    // and the closing zero.
    char message[96];
    std::snprintf(message, sizeof(message), "Gfx command not handled: %d (Last command: %d)", command,
                  GetLastCommand());
    ErrorString(message);
    // Inside a display list the bytes after an unknown id cannot be trusted: the list is abandoned.
    if (m_DisplayListDepth > 0)
    {
        // FailStream would log a second message, so its two steps for a list, marking the stream
        // as failed and leaving the list, are done here.
        m_StreamFailed.store(true);
        PopDisplayList();
    }
    // Makes RunCommand return early, so the unknown id is not recorded as the last command and
    // later messages still name the last one that worked.
    return false;
}
#undef VORNA_EXECUTE
#undef VORNA_COMMAND_INPUT

namespace
{
// Command ids run from kFirstCommand to kLastCommand (GfxCommands.h); the table holds a function for each id
// in that range, the unknown command's where an id has no command.
constexpr int32_t kFirstCommand = kGfxCmd_InvalidateState;
// Has to be the highest id. The size of the table and the range test in ExecuteCommand both follow
// from these two constants, so an id added beyond it must move this one, or it would count as
// unknown.
constexpr int32_t kLastCommand = kGfxCmd_UpdateExternalTextureFromNative;
using CommandTable = std::array<GfxDeviceWorker::CommandFunction, kLastCommand - kFirstCommand + 1>;

// Pairs an id with its function, so the list below may stand in any order and the ids may have
// gaps.
struct CommandEntry
{
    int32_t id;
    GfxDeviceWorker::CommandFunction function;
};
} // namespace

// The table is built inside a member function because the functions it lists are private. It is
// made on the first call; the language lets one thread build a local static while others wait.
const GfxDeviceWorker::CommandFunction* GfxDeviceWorker::CommandTableStart()
{
    static const CommandTable table = []
    {
        // A function listed for several ids must tell them apart by the command in its input. An
        // id in the range that is left out here is reported as unknown when it arrives.
        static const CommandEntry entries[] = {
            {kGfxCmd_InvalidateState, &GfxDeviceWorker::ExecuteInvalidateState},
            {kGfxCmd_SetDeviceHint, &GfxDeviceWorker::ExecuteSetDeviceHint},
            {kGfxCmd_Clear, &GfxDeviceWorker::ExecuteClear},
            {kGfxCmd_SetUserBackfaceMode, &GfxDeviceWorker::ExecuteSetFlag},
            {kGfxCmd_SetProjectionFlipped, &GfxDeviceWorker::ExecuteSetFlag},
            {kGfxCmd_SetSRGBWrite, &GfxDeviceWorker::ExecuteSetFlag},
            {kGfxCmd_SetWireframe, &GfxDeviceWorker::ExecuteSetFlag},
            {kGfxCmd_CreateBlendState, &GfxDeviceWorker::ExecuteCreateBlendState},
            {kGfxCmd_CreateDepthState, &GfxDeviceWorker::ExecuteCreateDepthState},
            {kGfxCmd_CreateStencilState, &GfxDeviceWorker::ExecuteCreateStencilState},
            {kGfxCmd_CreateRasterState, &GfxDeviceWorker::ExecuteCreateRasterState},
            {kGfxCmd_SetBlendState, &GfxDeviceWorker::ExecuteSetBlendState},
            {kGfxCmd_SetDepthState, &GfxDeviceWorker::ExecuteSetDepthState},
            {kGfxCmd_SetStencilState, &GfxDeviceWorker::ExecuteSetStencilState},
            {kGfxCmd_SetRasterState, &GfxDeviceWorker::ExecuteSetRasterState},
            {kGfxCmd_SetWorldMatrix, &GfxDeviceWorker::ExecuteSetMatrix},
            {kGfxCmd_SetViewMatrix, &GfxDeviceWorker::ExecuteSetMatrix},
            {kGfxCmd_SetProjectionMatrix, &GfxDeviceWorker::ExecuteSetMatrix},
            {kGfxCmd_SetBuiltinScale, &GfxDeviceWorker::ExecuteSetBuiltinScale},
            {kGfxCmd_SetWorldMatrixType, &GfxDeviceWorker::ExecuteSetWorldMatrixType},
            {kGfxCmd_SetFFLighting, &GfxDeviceWorker::ExecuteSetFFLighting},
            {kGfxCmd_SetMaterial, &GfxDeviceWorker::ExecuteSetMaterial},
            {kGfxCmd_SetColor, &GfxDeviceWorker::ExecuteSetColorValue},
            {kGfxCmd_SetAmbient, &GfxDeviceWorker::ExecuteSetColorValue},
            {kGfxCmd_ImmediateColor, &GfxDeviceWorker::ExecuteSetColorValue},
            {kGfxCmd_SetViewport, &GfxDeviceWorker::ExecuteSetRect},
            {kGfxCmd_SetScissorRect, &GfxDeviceWorker::ExecuteSetRect},
            {kGfxCmd_DisableScissor, &GfxDeviceWorker::ExecuteDisableScissor},
            {kGfxCmd_CreateTextureCombiners, &GfxDeviceWorker::ExecuteCreateTextureCombiners},
            {kGfxCmd_DeleteTextureCombiners, &GfxDeviceWorker::ExecuteDeleteTextureCombiners},
            {kGfxCmd_SetTextureCombiners, &GfxDeviceWorker::ExecuteSetTextureCombiners},
            {kGfxCmd_SetTexture, &GfxDeviceWorker::ExecuteSetTexture},
            {kGfxCmd_SetTextureParams, &GfxDeviceWorker::ExecuteSetTextureParams},
            {kGfxCmd_SetTextureTransform, &GfxDeviceWorker::ExecuteSetTextureTransform},
            {kGfxCmd_SetTextureName, &GfxDeviceWorker::ExecuteSetTextureName},
            {kGfxCmd_CreateGpuProgram, &GfxDeviceWorker::ExecuteCreateGpuProgram},
            {kGfxCmd_SetShadersThreadable, &GfxDeviceWorker::ExecuteSetShadersThreadable},
            {kGfxCmd_CreateShaderParameters, &GfxDeviceWorker::ExecuteCreateShaderParameters},
            {kGfxCmd_DestroySubProgram, &GfxDeviceWorker::ExecuteDestroySubProgram},
            {kGfxCmd_DisableLights, &GfxDeviceWorker::ExecuteDisableLights},
            {kGfxCmd_SetLight, &GfxDeviceWorker::ExecuteSetLight},
            {kGfxCmd_EnableFog, &GfxDeviceWorker::ExecuteEnableFog},
            {kGfxCmd_DisableFog, &GfxDeviceWorker::ExecuteDisableFog},
            {kGfxCmd_BeginSkinning, &GfxDeviceWorker::ExecuteBeginSkinning},
            {kGfxCmd_SkinMesh, &GfxDeviceWorker::ExecuteSkinMesh},
            {kGfxCmd_EndSkinning, &GfxDeviceWorker::ExecuteEndSkinning},
            {kGfxCmd_BeginStaticBatching, &GfxDeviceWorker::ExecuteBeginStaticBatching},
            {kGfxCmd_StaticBatchMesh, &GfxDeviceWorker::ExecuteStaticBatchMesh},
            {kGfxCmd_EndStaticBatching, &GfxDeviceWorker::ExecuteEndStaticBatching},
            {kGfxCmd_BeginDynamicBatching, &GfxDeviceWorker::ExecuteBeginDynamicBatching},
            {kGfxCmd_DynamicBatchMesh, &GfxDeviceWorker::ExecuteDynamicBatchMesh},
            {kGfxCmd_DynamicBatchSprite, &GfxDeviceWorker::ExecuteDynamicBatchSprite},
            {kGfxCmd_EndDynamicBatching, &GfxDeviceWorker::ExecuteEndDynamicBatching},
            {kGfxCmd_AddBatchingStats, &GfxDeviceWorker::ExecuteAddBatchingStats},
            {kGfxCmd_ReservedTextureQuery, &GfxDeviceWorker::ExecuteReservedTextureQuery},
            {kGfxCmd_ReservedTextureWrite, &GfxDeviceWorker::ExecuteReservedTextureWrite},
            {kGfxCmd_SetComputeBufferData, &GfxDeviceWorker::ExecuteSetComputeBufferData},
            {kGfxCmd_GetComputeBufferData, &GfxDeviceWorker::ExecuteGetComputeBufferData},
            {kGfxCmd_CopyComputeBufferCount, &GfxDeviceWorker::ExecuteCopyComputeBufferCount},
            {kGfxCmd_SetRandomWriteTargetTexture, &GfxDeviceWorker::ExecuteSetRandomWriteTargetTexture},
            {kGfxCmd_SetRandomWriteTargetBuffer, &GfxDeviceWorker::ExecuteSetRandomWriteTargetBuffer},
            {kGfxCmd_ClearRandomWriteTargets, &GfxDeviceWorker::ExecuteClearRandomWriteTargets},
            {kGfxCmd_CreateComputeProgram, &GfxDeviceWorker::ExecuteCreateComputeProgram},
            {kGfxCmd_DestroyComputeProgram, &GfxDeviceWorker::ExecuteDestroyComputeProgram},
            {kGfxCmd_CreateComputeConstantBuffers, &GfxDeviceWorker::ExecuteComputeConstantBuffers},
            {kGfxCmd_DestroyComputeConstantBuffers, &GfxDeviceWorker::ExecuteComputeConstantBuffers},
            {kGfxCmd_CreateComputeBuffer, &GfxDeviceWorker::ExecuteCreateComputeBuffer},
            {kGfxCmd_DestroyComputeBuffer, &GfxDeviceWorker::ExecuteDestroyComputeBuffer},
            {kGfxCmd_UpdateComputeConstantBuffers, &GfxDeviceWorker::ExecuteUpdateComputeConstantBuffers},
            {kGfxCmd_UpdateComputeResources, &GfxDeviceWorker::ExecuteUpdateComputeResources},
            {kGfxCmd_DispatchComputeProgram, &GfxDeviceWorker::ExecuteDispatchComputeProgram},
            {kGfxCmd_DrawNullGeometry, &GfxDeviceWorker::ExecuteDrawNullGeometry},
            {kGfxCmd_DrawNullGeometryIndirect, &GfxDeviceWorker::ExecuteDrawNullGeometryIndirect},
            {kGfxCmd_CreateRenderColorSurface, &GfxDeviceWorker::ExecuteCreateRenderColorSurface},
            {kGfxCmd_CreateRenderDepthSurface, &GfxDeviceWorker::ExecuteCreateRenderDepthSurface},
            {kGfxCmd_DestroyRenderSurface, &GfxDeviceWorker::ExecuteDestroyOrDiscardRenderSurface},
            {kGfxCmd_DiscardContents, &GfxDeviceWorker::ExecuteDestroyOrDiscardRenderSurface},
            {kGfxCmd_ResolveColorSurface, &GfxDeviceWorker::ExecuteResolveSurface},
            {kGfxCmd_ResolveDepthIntoTexture, &GfxDeviceWorker::ExecuteResolveSurface},
            {kGfxCmd_SetSurfaceFlags, &GfxDeviceWorker::ExecuteSetSurfaceFlags},
            {kGfxCmd_GrabIntoRenderTexture, &GfxDeviceWorker::ExecuteGrabIntoRenderTexture},
            {kGfxCmd_SetRenderTargets, &GfxDeviceWorker::ExecuteSetRenderTargetsAnyFlags},
            {kGfxCmd_SetRenderTargetsWithFlags, &GfxDeviceWorker::ExecuteSetRenderTargetsAnyFlags},
            {kGfxCmd_UploadTexture2D, &GfxDeviceWorker::ExecuteUploadTexture2D},
            {kGfxCmd_UploadTextureSubData2D, &GfxDeviceWorker::ExecuteUploadTextureSubData2D},
            {kGfxCmd_UploadTextureCube, &GfxDeviceWorker::ExecuteUploadTextureCube},
            {kGfxCmd_UploadTexture3D, &GfxDeviceWorker::ExecuteUploadTexture3D},
            {kGfxCmd_DeleteTexture, &GfxDeviceWorker::ExecuteDeleteTexture},
            {kGfxCmd_UpdateExternalTextureFromNative, &GfxDeviceWorker::ExecuteUpdateExternalTextureFromNative},
            {kGfxCmd_BeginFrame, &GfxDeviceWorker::ExecuteBeginFrame},
            {kGfxCmd_EndFrame, &GfxDeviceWorker::ExecuteEndFrame},
            {kGfxCmd_PresentFrame, &GfxDeviceWorker::ExecutePresentFrame},
            {kGfxCmd_HandleInvalidState, &GfxDeviceWorker::ExecuteHandleInvalidState},
            {kGfxCmd_FinishRendering, &GfxDeviceWorker::ExecuteFinishRendering},
            {kGfxCmd_InsertCPUFence, &GfxDeviceWorker::ExecuteInsertCPUFence},
            {kGfxCmd_ImmediateVertex, &GfxDeviceWorker::ExecuteImmediateVector},
            {kGfxCmd_ImmediateNormal, &GfxDeviceWorker::ExecuteImmediateVector},
            {kGfxCmd_ImmediateTexCoordAll, &GfxDeviceWorker::ExecuteImmediateVector},
            {kGfxCmd_ImmediateTexCoord, &GfxDeviceWorker::ExecuteImmediateVector},
            {kGfxCmd_ImmediateBegin, &GfxDeviceWorker::ExecuteImmediateBegin},
            {kGfxCmd_ImmediateEnd, &GfxDeviceWorker::ExecuteImmediateEnd},
            {kGfxCmd_CaptureScreenshot, &GfxDeviceWorker::ExecuteCaptureScreenshot},
            {kGfxCmd_ReadbackImage, &GfxDeviceWorker::ExecuteReadbackImage},
            {kGfxCmd_ResetFrameStats, &GfxDeviceWorker::ExecuteResetFrameStats},
            {kGfxCmd_BeginFrameStats, &GfxDeviceWorker::ExecuteBeginFrameStats},
            {kGfxCmd_EndFrameStats, &GfxDeviceWorker::ExecuteEndFrameStats},
            {kGfxCmd_SaveStats, &GfxDeviceWorker::ExecuteSaveStats},
            {kGfxCmd_RestoreStats, &GfxDeviceWorker::ExecuteRestoreStats},
            {kGfxCmd_SynchronizeStats, &GfxDeviceWorker::ExecuteSynchronizeStats},
            {kGfxCmd_QueryCaps, &GfxDeviceWorker::ExecuteQueryCaps},
            {kGfxCmd_Quit, &GfxDeviceWorker::ExecuteQuit},
            {kGfxCmd_VBO_UploadVertexData, &GfxDeviceWorker::ExecuteVBOUploadVertexData},
            {kGfxCmd_VBO_UploadIndexData, &GfxDeviceWorker::ExecuteVBOUploadIndexData},
            {kGfxCmd_VBO_DrawIndexRange, &GfxDeviceWorker::ExecuteVBODrawIndexRange},
            {kGfxCmd_VBO_DrawWithIndices, &GfxDeviceWorker::ExecuteVBODrawWithIndices},
            {kGfxCmd_DeleteGPUSkinningInfo, &GfxDeviceWorker::ExecuteDeleteGPUSkinningInfo},
            {kGfxCmd_SkinOnGPU, &GfxDeviceWorker::ExecuteSkinOnGPU},
            {kGfxCmd_UpdateSkinSourceData, &GfxDeviceWorker::ExecuteUpdateSkinSourceData},
            {kGfxCmd_UpdateSkinBonePoses, &GfxDeviceWorker::ExecuteUpdateSkinBonePoses},
            {kGfxCmd_VBO_RecreateBuffers, &GfxDeviceWorker::ExecuteVBORecord},
            {kGfxCmd_VBO_MarkAsSkinningTarget, &GfxDeviceWorker::ExecuteVBORecord},
            {kGfxCmd_VBO_Create, &GfxDeviceWorker::ExecuteVBORecord},
            {kGfxCmd_VBO_Delete, &GfxDeviceWorker::ExecuteVBORecord},
            {kGfxCmd_VBO_UnmapVertexStream, &GfxDeviceWorker::ExecuteVBOUnmapVertexStream},
            {kGfxCmd_VBO_SetStreamMode, &GfxDeviceWorker::ExecuteVBOSetStreamMode},
            {kGfxCmd_VBO_SetDynamicIndices, &GfxDeviceWorker::ExecuteVBOSetDynamicIndices},
            {kGfxCmd_DynVBO_ReleaseChunk, &GfxDeviceWorker::ExecuteDynVBOReleaseChunk},
            {kGfxCmd_DynVBO_DrawChunk, &GfxDeviceWorker::ExecuteDynVBODrawChunk},
            {kGfxCmd_DisplayList_Call, &GfxDeviceWorker::ExecuteDisplayListCall},
            {kGfxCmd_DisplayList_End, &GfxDeviceWorker::ExecuteDisplayListEnd},
            {kGfxCmd_ReleaseThreadOwnership, &GfxDeviceWorker::ExecuteReleaseThreadOwnership},
            {kGfxCmd_AcquireThreadOwnership, &GfxDeviceWorker::ExecuteAcquireThreadOwnership},
            {kGfxCmd_IssuePluginEvent, &GfxDeviceWorker::ExecuteSetIntValue},
            {kGfxCmd_SetStereoTarget, &GfxDeviceWorker::ExecuteSetIntValue},
            {kGfxCmd_SetCameraTargetIndex, &GfxDeviceWorker::ExecuteSetIntValue},
        };
        CommandTable made;
        // Done first, so gaps between the ids hold a real function and the dispatch needs no test
        // for null.
        made.fill(&GfxDeviceWorker::ExecuteUnknown);
        // The slot is the distance from the first id: with a first id of 10, id 14 would go to
        // slot 4. An id outside the range would write past the array, and of two entries with one
        // id the later would win.
        for (const CommandEntry& entry : entries)
            made[size_t(entry.id - kFirstCommand)] = entry.function;
        return made;
    }();
    // The table is static, so the pointer stays valid for the rest of the program.
    return table.data();
}

// Runs one command whose id RunCommand has already read. The result is true when the command was
// carried out, and only then does RunCommand record the id and release the bytes.
bool GfxDeviceWorker::ExecuteCommand(StreamQueue& stream, int32_t command)
{
    // Each command gets a new reader, so a failure in one does not make the next one fail.
    CommandReader in(stream);
    // The cast gives null for a device without the threadable face, and the bodies that use it
    // test for that.
    CommandInput input{*m_RealDevice, dynamic_cast<GfxThreadableDevice*>(m_RealDevice), in, stream, command};
    // The range is tested before the table is indexed, since the id comes from the stream and may
    // be any 32-bit number, including a negative one.
    const CommandFunction function = command >= kFirstCommand && command <= kLastCommand
                                         ? CommandTableStart()[command - kFirstCommand]
                                         : &GfxDeviceWorker::ExecuteUnknown;
    return (this->*function)(input);
}
