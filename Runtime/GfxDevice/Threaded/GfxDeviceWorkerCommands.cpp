// What the worker does with each command: read the payload with the sizes and alignments the client
// wrote it with, then call the real device. Every read is bounded by the stream: a stream that ends
// inside a command (a damaged display list) is reported and the command is not executed.
//
// Rules kept: the command bodies read their payloads bounded by the stream (the damage reports of
// GfxDeviceWorker.cpp); a vertex-stream update larger than the mapped stream is refused ("Failed to map vertex
// stream!") and its bytes skipped; a dynamic chunk whose stride does not match its channel mask is skipped, and one
// released with more vertices or indices than it acquired is cut; `VBO_RecreateBuffers` recreates its buffer only
// (it used to run on into the skinning record's deletion that follows it).
#include <algorithm>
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
    explicit CommandReader(StreamQueue& stream) : m_Stream(stream) {}

    template <class T>
    T Get()
    {
        T value{};
        if (const void* source = Bytes(int32_t(sizeof(T)), GfxStreamAlignment<T>()))
            std::memcpy(&value, source, sizeof(T));
        return value;
    }
    const void* Bytes(int32_t size, int32_t alignment)
    {
        if (!m_Ok)
            return nullptr;
        const void* source = m_Stream.GetReadDataPointer(size, alignment);
        m_Ok = source != nullptr;
        return source;
    }
    const float* Floats(int32_t count) { return static_cast<const float*>(Bytes(4 * count, 4)); }
    bool Ok() const { return m_Ok; }
    void Fail() { m_Ok = false; }

private:
    StreamQueue& m_Stream;
    bool m_Ok = true;
};

RenderSurfaceHandle RealOr(const ClientRenderSurface* record, RenderSurfaceHandle fallback)
{
    return record != nullptr && record->real.IsValid() ? record->real : fallback;
}
} // namespace

bool GfxDeviceWorker::ExecuteCommand(StreamQueue& stream, int32_t command)
{
    GfxDevice& device = *m_RealDevice;
    auto* threadable = dynamic_cast<GfxThreadableDevice*>(m_RealDevice);
    CommandReader in(stream);
    // Reads the payload, then runs `body` only when every item was there.
#define VORNA_EXECUTE(...)                                                                                            \
    do                                                                                                               \
    {                                                                                                                \
        if (!in.Ok())                                                                                                \
        {                                                                                                            \
            FailStream(command);                                                                                     \
            return false;                                                                                            \
        }                                                                                                            \
        __VA_ARGS__;                                                                                                 \
    } while (0)

    switch (command)
    {
    case kGfxCmd_InvalidateState:
        device.InvalidateState();
        break;
    case kGfxCmd_SetDeviceHint:
    {
        const int32_t value = in.Get<int32_t>();
        VORNA_EXECUTE(device.SetDeviceHint(value));
        break;
    }
    case kGfxCmd_Clear:
    {
        const GfxCmdClear p = in.Get<GfxCmdClear>();
        VORNA_EXECUTE(device.Clear(p.clearFlags, p.color, p.depth, p.stencil));
        stream.ReleaseReads();
        break;
    }
    case kGfxCmd_SetUserBackfaceMode:
    case kGfxCmd_SetProjectionFlipped:
    case kGfxCmd_SetSRGBWrite:
    case kGfxCmd_SetWireframe:
    {
        const bool enable = in.Get<int32_t>() != 0;
        VORNA_EXECUTE();
        if (command == kGfxCmd_SetUserBackfaceMode)
            device.SetUserBackfaceMode(enable);
        else if (command == kGfxCmd_SetProjectionFlipped)
            device.SetProjectionFlipped(enable);
        else if (command == kGfxCmd_SetSRGBWrite)
            device.SetSRGBWrite(enable);
        else
            device.SetWireframe(enable);
        break;
    }
    case kGfxCmd_CreateBlendState:
    {
        auto* record = in.Get<ClientBlendState*>();
        VORNA_EXECUTE(record->real = device.CreateBlendState(record->description));
        break;
    }
    case kGfxCmd_CreateDepthState:
    {
        auto* record = in.Get<ClientDepthState*>();
        VORNA_EXECUTE(record->real = device.CreateDepthState(record->description));
        break;
    }
    case kGfxCmd_CreateStencilState:
    {
        auto* record = in.Get<ClientStencilState*>();
        VORNA_EXECUTE(record->real = device.CreateStencilState(record->description));
        break;
    }
    case kGfxCmd_CreateRasterState:
    {
        auto* record = in.Get<ClientRasterState*>();
        VORNA_EXECUTE(record->real = device.CreateRasterState(record->description));
        break;
    }
    case kGfxCmd_SetBlendState:
    {
        auto* record = in.Get<const ClientBlendState*>();
        const float alphaRef = in.Get<float>();
        VORNA_EXECUTE(device.SetBlendState(record != nullptr ? record->real : nullptr, alphaRef));
        break;
    }
    case kGfxCmd_SetDepthState:
    {
        auto* record = in.Get<const ClientDepthState*>();
        VORNA_EXECUTE(device.SetDepthState(record != nullptr ? record->real : nullptr));
        break;
    }
    case kGfxCmd_SetStencilState:
    {
        auto* record = in.Get<const ClientStencilState*>();
        const int32_t stencilRef = in.Get<int32_t>();
        VORNA_EXECUTE(device.SetStencilState(record != nullptr ? record->real : nullptr, stencilRef));
        break;
    }
    case kGfxCmd_SetRasterState:
    {
        auto* record = in.Get<const ClientRasterState*>();
        VORNA_EXECUTE(device.SetRasterState(record != nullptr ? record->real : nullptr));
        break;
    }
    case kGfxCmd_SetWorldMatrix:
    case kGfxCmd_SetViewMatrix:
    case kGfxCmd_SetProjectionMatrix:
    {
        const float* m = in.Floats(16);
        VORNA_EXECUTE();
        float matrix[16];
        std::memcpy(matrix, m, sizeof(matrix));
        if (command == kGfxCmd_SetWorldMatrix)
            device.SetWorldMatrix(matrix);
        else if (command == kGfxCmd_SetViewMatrix)
            device.SetViewMatrix(matrix);
        else
            device.SetProjectionMatrix(matrix);
        break;
    }
    case kGfxCmd_SetBuiltinScale:
    {
        const float s = in.Get<float>();
        VORNA_EXECUTE(device.SetBuiltinScale(s));
        break;
    }
    case kGfxCmd_SetWorldMatrixType:
    {
        const GfxCmdWorldMatrixType p = in.Get<GfxCmdWorldMatrixType>();
        VORNA_EXECUTE(device.SetWorldMatrixType(p.scaleKind, p.mirrored != 0));
        break;
    }
    case kGfxCmd_SetFFLighting:
    {
        const GfxCmdFFLighting p = in.Get<GfxCmdFFLighting>();
        VORNA_EXECUTE(device.SetFFLighting(p.lightingOn != 0, p.separateSpecular != 0, p.colorMaterial));
        break;
    }
    case kGfxCmd_SetMaterial:
    {
        const GfxCmdMaterial p = in.Get<GfxCmdMaterial>();
        VORNA_EXECUTE(device.SetMaterial(p.ambient, p.diffuse, p.specular, p.emissive, p.shininess));
        break;
    }
    case kGfxCmd_SetColor:
    case kGfxCmd_SetAmbient:
    case kGfxCmd_ImmediateColor:
    {
        const float* v = in.Floats(4);
        VORNA_EXECUTE();
        float value[4];
        std::memcpy(value, v, sizeof(value));
        if (command == kGfxCmd_SetColor)
            device.SetColor(value);
        else if (command == kGfxCmd_SetAmbient)
            device.SetAmbient(value);
        else
            device.ImmediateColor(value[0], value[1], value[2], value[3]);
        break;
    }
    case kGfxCmd_SetViewport:
    case kGfxCmd_SetScissorRect:
    {
        const GfxCmdRect r = in.Get<GfxCmdRect>();
        VORNA_EXECUTE();
        if (command == kGfxCmd_SetViewport)
            device.SetViewport(r.x, r.y, r.width, r.height);
        else
            device.SetScissorRect(r.x, r.y, r.width, r.height);
        break;
    }
    case kGfxCmd_DisableScissor:
        device.DisableScissor();
        break;
    case kGfxCmd_CreateTextureCombiners:
    {
        auto* record = in.Get<ClientTextureCombiners*>();
        const GfxCmdCreateTextureCombiners p = in.Get<GfxCmdCreateTextureCombiners>();
        VORNA_EXECUTE(record->real = device.CreateTextureCombiners(p.count, record->stages, nullptr,
                                                                   p.usesVertexColorOrLighting != 0,
                                                                   p.separateSpecular != 0));
        break;
    }
    case kGfxCmd_DeleteTextureCombiners:
    {
        auto* record = in.Get<ClientTextureCombiners*>();
        VORNA_EXECUTE();
        if (record->real.IsValid())
            device.DeleteTextureCombiners(record->real);
        delete[] record->stages;
        delete record;
        break;
    }
    case kGfxCmd_SetTextureCombiners:
    {
        auto* record = in.Get<ClientTextureCombiners*>();
        const int32_t count = in.Ok() ? record->count : 0;
        const void* bindings = in.Bytes(count * int32_t(sizeof(TextureBinding)), 8);
        const float* colors = in.Floats(4 * count);
        VORNA_EXECUTE();
        if (record->real.IsValid() && threadable != nullptr)
        {
            TextureBinding local[8];
            float localColors[32];
            const int32_t n = std::min(count, 8);
            std::memcpy(local, bindings, sizeof(TextureBinding) * size_t(n));
            std::memcpy(localColors, colors, sizeof(float) * 4 * size_t(n));
            threadable->SetTexturesThreadable(record->real, local, localColors);
        }
        stream.ReleaseReads();
        break;
    }
    case kGfxCmd_SetTexture:
    {
        const GfxCmdSetTexture p = in.Get<GfxCmdSetTexture>();
        VORNA_EXECUTE(device.SetTexture(p.shaderType, p.unit, p.samplerUnit, p.texture, p.dimension, p.mipBias));
        break;
    }
    case kGfxCmd_SetTextureParams:
    {
        const GfxCmdSetTextureParams p = in.Get<GfxCmdSetTextureParams>();
        VORNA_EXECUTE(device.SetTextureParams(p.texture, p.dimension, p.filterMode, p.wrapMode, p.anisoLevel,
                                              p.hasMipMaps != 0, p.colorSpace));
        stream.ReleaseReads();
        break;
    }
    case kGfxCmd_SetTextureTransform:
    {
        const GfxCmdSetTextureTransform p = in.Get<GfxCmdSetTextureTransform>();
        VORNA_EXECUTE(device.SetTextureTransform(p.unit, p.dimension, p.texGenMode, p.identity != 0, p.matrix));
        break;
    }
    case kGfxCmd_SetTextureName:
    {
        const GfxCmdSetTextureName p = in.Get<GfxCmdSetTextureName>();
        const char* name = in.Ok() && p.length >= 1 ? static_cast<const char*>(in.Bytes(p.length, 1)) : nullptr;
        // The name must carry its terminating zero inside the length the header gives.
        if (name == nullptr || name[p.length - 1] != '\0')
            in.Fail();
        VORNA_EXECUTE(device.SetTextureName(p.texture, name));
        break;
    }
    case kGfxCmd_CreateGpuProgram:
    {
        const GfxCmdCreateGpuProgram p = in.Get<GfxCmdCreateGpuProgram>();
        VORNA_EXECUTE();
        GpuProgram* program = device.CreateGpuProgram(std::string(p.source), *p.output);
        *p.result = program;
        std::atomic_thread_fence(std::memory_order_seq_cst);
        SignalCallDone();
        stream.ReleaseReads();
        break;
    }
    case kGfxCmd_SetShadersThreadable:
    {
        const GfxCmdSetShaders p = in.Get<GfxCmdSetShaders>();
        const uint8_t* buffers[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
        for (int stage = 0; stage < 6; ++stage)
            if (in.Ok() && p.sizes[stage] > 0)
                buffers[stage] = static_cast<const uint8_t*>(in.Bytes(p.sizes[stage], 8));
        VORNA_EXECUTE();
        GpuProgram* programs[6];
        const GpuProgramParameterSet* params[6];
        std::copy(p.programs, p.programs + 6, programs);
        std::copy(p.params, p.params + 6, params);
        if (threadable != nullptr)
            threadable->SetShadersThreadable(nullptr, programs, params, buffers);
        break;
    }
    case kGfxCmd_CreateShaderParameters:
    {
        const GfxCmdCreateShaderParameters p = in.Get<GfxCmdCreateShaderParameters>();
        VORNA_EXECUTE(if (threadable != nullptr) threadable->CreateShaderParameters(p.program, p.fogMode));
        SignalCallDone();
        break;
    }
    case kGfxCmd_DestroySubProgram:
    {
        auto* program = in.Get<Velquin::SubProgram*>();
        VORNA_EXECUTE(device.DestroySubProgram(program));
        break;
    }
    case kGfxCmd_DisableLights:
    {
        const int32_t first = in.Get<int32_t>();
        VORNA_EXECUTE(device.DisableLights(first));
        break;
    }
    case kGfxCmd_SetLight:
    {
        const int32_t index = in.Get<int32_t>();
        const GfxVertexLight light = in.Get<GfxVertexLight>();
        VORNA_EXECUTE(device.SetLight(index, light));
        break;
    }
    case kGfxCmd_EnableFog:
    {
        const GfxFogParams fog = in.Get<GfxFogParams>();
        VORNA_EXECUTE(device.EnableFog(fog));
        break;
    }
    case kGfxCmd_DisableFog:
        device.DisableFog();
        break;
    case kGfxCmd_BeginSkinning:
    {
        const int32_t count = in.Get<int32_t>();
        VORNA_EXECUTE();
        JobScheduler* scheduler = GetJobScheduler();
        // Without a scheduler (or a free group) the jobs run here as they arrive.
        m_SkinGroup = scheduler != nullptr ? scheduler->OpenGroup(std::max(count, 1)) : -1;
        m_SkinJobs.clear();
        m_SkinDestinations.clear();
        break;
    }
    case kGfxCmd_SkinMesh:
    {
        const CpuSkinningJob job = in.Get<CpuSkinningJob>();
        VBO** cell = in.Get<VBO**>();
        VORNA_EXECUTE();
        stream.ReleaseReads();
        m_SkinJobs.push_back(job);
        CpuSkinningJob& record = m_SkinJobs.back();
        VBO* destination = cell != nullptr ? *cell : nullptr;
        MappedVertexStream mapped;
        // A destination that cannot be mapped leaves the job unqueued (its temporary memory goes at the end).
        if (destination == nullptr || !destination->MapVertexStream(mapped, 0) || mapped.buffer == nullptr)
            break;
        record.outVertices = mapped.buffer;
        m_SkinDestinations.push_back(destination);
        JobScheduler* scheduler = GetJobScheduler();
        if (scheduler == nullptr || m_SkinGroup < 0 ||
            !scheduler->QueueJob(m_SkinGroup, RunCpuSkinningJob, &record, nullptr))
            RunCpuSkinningJob(&record);
        break;
    }
    case kGfxCmd_EndSkinning:
    {
        JobScheduler* scheduler = GetJobScheduler();
        if (scheduler != nullptr && m_SkinGroup >= 0)
            scheduler->AwaitGroup(m_SkinGroup);
        m_SkinGroup = -1;
        for (CpuSkinningJob& job : m_SkinJobs)
            CpuSkinningJob::ReleaseTemp(&job);
        m_SkinJobs.clear();
        for (VBO* destination : m_SkinDestinations)
            destination->UnmapVertexStream(0);
        m_SkinDestinations.clear();
        break;
    }
    case kGfxCmd_BeginStaticBatching:
    {
        const GfxCmdBeginStaticBatching p = in.Get<GfxCmdBeginStaticBatching>();
        VORNA_EXECUTE(device.BeginStaticBatching(p.bindings, p.primitiveType));
        break;
    }
    case kGfxCmd_StaticBatchMesh:
    {
        const GfxCmdStaticBatchMesh p = in.Get<GfxCmdStaticBatchMesh>();
        VORNA_EXECUTE(device.StaticBatchMesh(p.firstVertex, p.vertexCount, p.indices, p.firstIndexByte, p.indexCount));
        stream.ReleaseReads();
        break;
    }
    case kGfxCmd_EndStaticBatching:
    {
        const GfxCmdEndStaticBatching p = in.Get<GfxCmdEndStaticBatching>();
        VORNA_EXECUTE();
        if (p.cell != nullptr && *p.cell != nullptr)
            device.EndStaticBatching(**p.cell, p.matrix, p.transformType, p.sourceChannels);
        stream.ReleaseReads();
        break;
    }
    case kGfxCmd_BeginDynamicBatching:
    {
        const GfxCmdBeginDynamicBatching p = in.Get<GfxCmdBeginDynamicBatching>();
        VORNA_EXECUTE(device.BeginDynamicBatching(p.bindings, p.channelMask, uint32_t(p.maxVertices),
                                                  uint32_t(p.maxIndices), p.primitiveType));
        break;
    }
    case kGfxCmd_DynamicBatchMesh:
    {
        const GfxCmdDynamicBatchMesh p = in.Get<GfxCmdDynamicBatchMesh>();
        VORNA_EXECUTE(device.DynamicBatchMesh(p.matrix, p.vertices, p.firstVertex, p.vertexCount, p.indices,
                                              p.firstIndexByte, p.indexCount));
        stream.ReleaseReads();
        break;
    }
    case kGfxCmd_DynamicBatchSprite:
    {
        const GfxCmdDynamicBatchSprite p = in.Get<GfxCmdDynamicBatchSprite>();
        VORNA_EXECUTE();
        SpriteRenderData sprite;
        sprite.vertices = p.vertices;
        sprite.vertexCount = int32_t(std::min<uint32_t>(p.vertexCount, 0x7fffffff));
        const ColorRGBA32 color(uint8_t(p.color), uint8_t(p.color >> 8), uint8_t(p.color >> 16),
                                uint8_t(p.color >> 24));
        device.DynamicBatchSprite(p.matrix, &sprite, p.vertexCount, p.indices, p.indexCount, color);
        stream.ReleaseReads();
        break;
    }
    case kGfxCmd_EndDynamicBatching:
    {
        const int32_t transformType = in.Get<int32_t>();
        VORNA_EXECUTE(device.EndDynamicBatching(transformType));
        stream.ReleaseReads();
        break;
    }
    case kGfxCmd_AddBatchingStats:
    {
        const GfxCmdBatchingStats p = in.Get<GfxCmdBatchingStats>();
        VORNA_EXECUTE(device.AddBatchingStats(p.triangles, p.vertices, p.calls));
        stream.ReleaseReads();
        break;
    }
    case kGfxCmd_ReservedTextureQuery:
    {
        const GfxCmdReservedTextureQuery p = in.Get<GfxCmdReservedTextureQuery>();
        VORNA_EXECUTE();
        const GfxDevice::Int32Pair answer = device.ReservedTextureQuery(
            p.texture, p.arguments[0], p.arguments[1], p.arguments[2], p.arguments[3], p.arguments[4]);
        if (p.result != nullptr)
        {
            p.result[0] = answer.first;
            p.result[1] = answer.second;
        }
        stream.ReleaseReads();
        SignalCallDone();
        break;
    }
    case kGfxCmd_ReservedTextureWrite:
    {
        const GfxCmdReservedTextureWrite p = in.Get<GfxCmdReservedTextureWrite>();
        VORNA_EXECUTE();
        const uint8_t* data = nullptr;
        if (p.dataSize > 0)
        {
            data = ReadBulkData(stream, p.dataSize);
            if (data == nullptr)
                in.Fail();
        }
        else if (p.dataSize < 0)
            in.Fail();
        VORNA_EXECUTE(device.ReservedTextureWrite(p.texture, p.first, p.second, p.third, data, p.dataSize, p.last));
        stream.ReleaseReads();
        break;
    }
    case kGfxCmd_SetComputeBufferData:
    {
        const uint64_t buffer = in.Get<uint64_t>();
        const uint64_t size = in.Get<uint64_t>();
        if (size > uint64_t(INT32_MAX))
            in.Fail();
        VORNA_EXECUTE();
        m_Scratch.resize(size_t(size));
        if (!stream.ReadChunked(m_Scratch.data(), int32_t(size), 4, kGfxStreamChunkSize))
            in.Fail();
        VORNA_EXECUTE(device.SetComputeBufferData(uint32_t(buffer), m_Scratch.data(), int32_t(size)));
        break;
    }
    case kGfxCmd_GetComputeBufferData:
    {
        const uint64_t buffer = in.Get<uint64_t>();
        const uint64_t size = in.Get<uint64_t>();
        void* destination = in.Get<void*>();
        VORNA_EXECUTE(device.GetComputeBufferData(uint32_t(buffer), destination, int32_t(std::min<uint64_t>(size, INT32_MAX))));
        stream.ReleaseReads();
        SignalCallDone();
        break;
    }
    case kGfxCmd_CopyComputeBufferCount:
    {
        const uint64_t source = in.Get<uint64_t>();
        const uint64_t destination = in.Get<uint64_t>();
        const int32_t offset = in.Get<int32_t>();
        VORNA_EXECUTE(device.CopyComputeBufferCount(uint32_t(source), uint32_t(destination), offset));
        break;
    }
    case kGfxCmd_SetRandomWriteTargetTexture:
    {
        const int32_t index = in.Get<int32_t>();
        const TextureID texture = in.Get<TextureID>();
        VORNA_EXECUTE(device.SetRandomWriteTargetTexture(index, texture));
        break;
    }
    case kGfxCmd_SetRandomWriteTargetBuffer:
    {
        const int32_t index = in.Get<int32_t>();
        const uint64_t buffer = in.Get<uint64_t>();
        VORNA_EXECUTE(device.SetRandomWriteTargetBuffer(index, uint32_t(buffer)));
        break;
    }
    case kGfxCmd_ClearRandomWriteTargets:
        device.ClearRandomWriteTargets();
        break;
    case kGfxCmd_CreateComputeProgram:
    {
        auto* cell = in.Get<ClientComputeProgram*>();
        const uint64_t size = in.Get<uint64_t>();
        if (size > uint64_t(INT32_MAX))
            in.Fail();
        VORNA_EXECUTE();
        m_Scratch.resize(size_t(size));
        if (!stream.ReadChunked(m_Scratch.data(), int32_t(size), 4, kGfxStreamChunkSize))
            in.Fail();
        VORNA_EXECUTE(cell->real = device.CreateComputeProgram(m_Scratch.data(), int32_t(size)));
        break;
    }
    case kGfxCmd_DestroyComputeProgram:
    {
        auto* cell = in.Get<ClientComputeProgram*>();
        VORNA_EXECUTE();
        if (cell != nullptr)
        {
            device.DestroyComputeProgram(cell->real);
            delete cell;
        }
        break;
    }
    case kGfxCmd_CreateComputeConstantBuffers:
    case kGfxCmd_DestroyComputeConstantBuffers:
    {
        const int32_t count = in.Get<int32_t>();
        if (count < 0 || count > kMaxComputeListEntries)
            in.Fail();
        ClientConstantBuffer* records[kMaxComputeListEntries] = {};
        for (int32_t i = 0; in.Ok() && i < count; ++i)
            records[i] = in.Get<ClientConstantBuffer*>();
        VORNA_EXECUTE();
        ConstantBufferHandle handles[kMaxComputeListEntries] = {};
        if (command == kGfxCmd_CreateComputeConstantBuffers)
        {
            uint32_t sizes[kMaxComputeListEntries] = {};
            for (int32_t i = 0; i < count; ++i)
                sizes[i] = records[i] != nullptr ? uint32_t(records[i]->size) : 0u;
            device.CreateComputeConstantBuffers(count, sizes, handles);
            for (int32_t i = 0; i < count; ++i)
                if (records[i] != nullptr)
                    records[i]->real = handles[i];
        }
        else
        {
            for (int32_t i = 0; i < count; ++i)
                if (records[i] != nullptr)
                {
                    handles[i] = records[i]->real;
                    delete records[i];
                }
            device.DestroyComputeConstantBuffers(count, handles);
        }
        stream.ReleaseReads();
        break;
    }
    case kGfxCmd_CreateComputeBuffer:
    {
        const uint64_t buffer = in.Get<uint64_t>();
        const int64_t count = in.Get<int64_t>();
        const int64_t stride = in.Get<int64_t>();
        const uint32_t flags = in.Get<uint32_t>();
        VORNA_EXECUTE(device.CreateComputeBuffer(uint32_t(buffer), int32_t(count), int32_t(stride), flags));
        break;
    }
    case kGfxCmd_DestroyComputeBuffer:
    {
        const uint64_t buffer = in.Get<uint64_t>();
        VORNA_EXECUTE(device.DestroyComputeBuffer(uint32_t(buffer)));
        break;
    }
    case kGfxCmd_UpdateComputeConstantBuffers:
    {
        const int32_t count = in.Get<int32_t>();
        const uint32_t dirtyMask = in.Get<uint32_t>();
        if (count < 1 || count > kMaxComputeListEntries)
            in.Fail();
        ConstantBufferHandle handles[kMaxComputeListEntries] = {};
        uint32_t sizes[kMaxComputeListEntries] = {}, offsets[kMaxComputeListEntries] = {};
        int32_t bindPoints[kMaxComputeListEntries] = {};
        for (int32_t i = 0; in.Ok() && i < count; ++i)
        {
            auto* record = in.Get<ClientConstantBuffer*>();
            handles[i] = record != nullptr ? record->real : 0;
            sizes[i] = uint32_t(in.Get<int32_t>());
            offsets[i] = uint32_t(in.Get<int32_t>());
            bindPoints[i] = in.Get<int32_t>();
        }
        const uint64_t dataSize = in.Get<uint64_t>();
        if (dataSize > uint64_t(INT32_MAX))
            in.Fail();
        VORNA_EXECUTE();
        m_Scratch.resize(size_t(dataSize));
        if (!stream.ReadChunked(m_Scratch.data(), int32_t(dataSize), 4, kGfxStreamChunkSize))
            in.Fail();
        VORNA_EXECUTE(device.UpdateComputeConstantBuffers(count, handles, dirtyMask, int32_t(dataSize), m_Scratch.data(),
                                                          sizes, offsets, bindPoints));
        stream.ReleaseReads();
        break;
    }
    case kGfxCmd_UpdateComputeResources:
    {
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
            buffers[i] = uint32_t(in.Get<uint64_t>());
            bufferBindPoints[i] = in.Get<int32_t>();
        }
        // Random-write targets: two 64-bit values and a bind point each; the device interface takes none.
        const int32_t targetCount = in.Get<int32_t>();
        if (targetCount < 0 || targetCount > kMaxComputeListEntries)
            in.Fail();
        for (int32_t i = 0; in.Ok() && i < targetCount; ++i)
        {
            in.Get<uint64_t>();
            in.Get<uint64_t>();
            in.Get<int32_t>();
        }
        VORNA_EXECUTE(device.UpdateComputeResources(textureCount, textures, textureBindPoints, samplerCount, samplers,
                                                    bufferCount, buffers, bufferBindPoints));
        stream.ReleaseReads();
        break;
    }
    case kGfxCmd_DispatchComputeProgram:
    {
        auto* cell = in.Get<ClientComputeProgram*>();
        const int32_t x = in.Get<int32_t>();
        const int32_t y = in.Get<int32_t>();
        const int32_t z = in.Get<int32_t>();
        VORNA_EXECUTE(if (cell != nullptr) device.DispatchComputeProgram(cell->real, x, y, z));
        break;
    }
    case kGfxCmd_DrawNullGeometry:
    {
        const int32_t primitive = in.Get<int32_t>();
        const int32_t vertexCount = in.Get<int32_t>();
        const int32_t instanceCount = in.Get<int32_t>();
        VORNA_EXECUTE(device.DrawNullGeometry(primitive, vertexCount, instanceCount));
        break;
    }
    case kGfxCmd_DrawNullGeometryIndirect:
    {
        const int32_t primitive = in.Get<int32_t>();
        const uint64_t buffer = in.Get<uint64_t>();
        const int32_t offset = in.Get<int32_t>();
        VORNA_EXECUTE(device.DrawNullGeometryIndirect(primitive, uint32_t(buffer), offset));
        break;
    }
    case kGfxCmd_CreateRenderColorSurface:
    {
        auto* record = in.Get<ClientRenderSurface*>();
        const GfxCmdCreateColorSurface p = in.Get<GfxCmdCreateColorSurface>();
        VORNA_EXECUTE(record->real = device.CreateRenderColorSurface(p.texture, p.width, p.height, p.samples, p.depth,
                                                                     p.dimension, p.format, p.createFlags));
        break;
    }
    case kGfxCmd_CreateRenderDepthSurface:
    {
        auto* record = in.Get<ClientRenderSurface*>();
        const GfxCmdCreateDepthSurface p = in.Get<GfxCmdCreateDepthSurface>();
        VORNA_EXECUTE(record->real = device.CreateRenderDepthSurface(p.texture, p.width, p.height, p.samples,
                                                                     p.dimension, p.depthFormat, p.createFlags));
        break;
    }
    case kGfxCmd_DestroyRenderSurface:
    case kGfxCmd_DiscardContents:
    {
        auto* record = in.Get<ClientRenderSurface*>();
        VORNA_EXECUTE();
        RenderSurfaceHandle local = record->real;
        if (command == kGfxCmd_DiscardContents)
        {
            if (!local.IsValid())
                local = record->colorSurface ? device.GetBackBufferColorSurface() : device.GetBackBufferDepthSurface();
            device.DiscardContents(local);
            break;
        }
        if (local.IsValid())
            device.DestroyRenderSurface(local);
        delete record;
        break;
    }
    case kGfxCmd_ResolveColorSurface:
    case kGfxCmd_ResolveDepthIntoTexture:
    {
        // The resolve carries two pointers, the depth resolve one 16-byte block: the same bytes.
        const GfxCmdSurfacePair p = in.Get<GfxCmdSurfacePair>();
        if (command == kGfxCmd_ResolveColorSurface)
            VORNA_EXECUTE(device.ResolveColorSurface(RealOr(p.first, {}), RealOr(p.second, {})));
        else
            VORNA_EXECUTE(device.ResolveDepthIntoTexture(RealOr(p.first, {}), RealOr(p.second, {})));
        break;
    }
    case kGfxCmd_SetSurfaceFlags:
    {
        const GfxCmdSurfaceFlags p = in.Get<GfxCmdSurfaceFlags>();
        VORNA_EXECUTE(device.SetSurfaceFlags(RealOr(p.surface, {}), p.flags, p.keepMask));
        break;
    }
    case kGfxCmd_GrabIntoRenderTexture:
    {
        const GfxCmdGrabIntoRenderTexture p = in.Get<GfxCmdGrabIntoRenderTexture>();
        VORNA_EXECUTE(device.GrabIntoRenderTexture(RealOr(p.source, {}), RealOr(p.destination, {}), p.x, p.y,
                                                   p.width, p.height));
        break;
    }
    case kGfxCmd_SetRenderTargets:
    case kGfxCmd_SetRenderTargetsWithFlags:
    {
        const GfxCmdSetRenderTargets p = in.Get<GfxCmdSetRenderTargets>();
        const uint32_t flags = command == kGfxCmd_SetRenderTargetsWithFlags ? in.Get<uint32_t>() : 0u;
        VORNA_EXECUTE();
        const int32_t count = std::clamp(p.count, 0, 4);
        RenderSurfaceHandle colors[4];
        for (int32_t i = 0; i < count; ++i)
            colors[i] = RealOr(p.colors[i], device.GetBackBufferColorSurface());
        const RenderSurfaceHandle depth = RealOr(p.depth, device.GetBackBufferDepthSurface());
        if (command == kGfxCmd_SetRenderTargetsWithFlags)
            device.SetRenderTargetsWithFlags(count, colors, depth, p.mipLevel, p.cubemapFace, flags);
        else
            device.SetRenderTargets(count, colors, depth, p.mipLevel, p.cubemapFace);
        stream.ReleaseReads();
        break;
    }
    case kGfxCmd_UploadTexture2D:
    {
        const GfxCmdUploadTexture2D p = in.Get<GfxCmdUploadTexture2D>();
        VORNA_EXECUTE();
        const uint8_t* data = ReadBulkData(stream, p.dataSize);
        if (data == nullptr)
            in.Fail();
        VORNA_EXECUTE(device.UploadTexture2D(p.texture, p.dimension, data, p.dataSize, p.width, p.height, p.format,
                                             p.mipCount, p.uploadFlags, p.skipMipLevels, p.usageMode, p.colorSpace));
        stream.ReleaseReads();
        break;
    }
    case kGfxCmd_UploadTextureSubData2D:
    {
        const GfxCmdUploadTextureSubData2D p = in.Get<GfxCmdUploadTextureSubData2D>();
        VORNA_EXECUTE();
        const uint8_t* data = ReadBulkData(stream, p.dataSize);
        if (data == nullptr)
            in.Fail();
        VORNA_EXECUTE(device.UploadTextureSubData2D(p.texture, data, p.dataSize, p.mipLevel, p.x, p.y, p.width,
                                                    p.height, p.format, p.colorSpace));
        stream.ReleaseReads();
        break;
    }
    case kGfxCmd_UploadTextureCube:
    {
        const GfxCmdUploadTextureCube p = in.Get<GfxCmdUploadTextureCube>();
        VORNA_EXECUTE();
        const uint8_t* data = ReadBulkData(stream, p.dataSize);
        if (data == nullptr)
            in.Fail();
        VORNA_EXECUTE(device.UploadTextureCube(p.texture, data, p.dataSize, p.faceDataSize, p.size, p.format,
                                               p.mipCount, p.uploadFlags, p.colorSpace));
        stream.ReleaseReads();
        break;
    }
    case kGfxCmd_UploadTexture3D:
    {
        const GfxCmdUploadTexture3D p = in.Get<GfxCmdUploadTexture3D>();
        VORNA_EXECUTE();
        const uint8_t* data = ReadBulkData(stream, p.dataSize);
        if (data == nullptr)
            in.Fail();
        VORNA_EXECUTE(device.UploadTexture3D(p.texture, data, p.dataSize, p.width, p.height, p.depth, p.format,
                                             p.mipCount, p.uploadFlags));
        stream.ReleaseReads();
        break;
    }
    case kGfxCmd_DeleteTexture:
    {
        const TextureID texture = in.Get<TextureID>();
        VORNA_EXECUTE(device.DeleteTexture(texture));
        break;
    }
    case kGfxCmd_UpdateExternalTextureFromNative:
    {
        const TextureID texture = in.Get<TextureID>();
        const intptr_t nativeTexture = in.Get<intptr_t>();
        VORNA_EXECUTE(device.UpdateExternalTextureFromNative(texture, nativeTexture));
        break;
    }
    case kGfxCmd_BeginFrame:
        device.BeginFrame();
        break;
    case kGfxCmd_EndFrame:
        device.EndFrame();
        break;
    case kGfxCmd_PresentFrame:
    {
        const GfxCmdPresentFrame p = in.Get<GfxCmdPresentFrame>();
        VORNA_EXECUTE(device.PresentFrame());
        stream.ReleaseReads();
        if (p.newFrame != 0)
            SignalPresent(0);
        break;
    }
    case kGfxCmd_HandleInvalidState:
    {
        bool* result = in.Get<bool*>();
        VORNA_EXECUTE(*result = device.HandleInvalidState());
        SignalCallDone();
        break;
    }
    case kGfxCmd_FinishRendering:
        device.FinishRendering();
        stream.ReleaseReads();
        SignalCallDone();
        break;
    case kGfxCmd_InsertCPUFence:
        stream.ReleaseReads();
        m_CPUFenceCount.fetch_add(1);
        break;
    case kGfxCmd_ImmediateVertex:
    case kGfxCmd_ImmediateNormal:
    case kGfxCmd_ImmediateTexCoordAll:
    case kGfxCmd_ImmediateTexCoord:
    {
        const int32_t unit = command == kGfxCmd_ImmediateTexCoord ? in.Get<int32_t>() : 0;
        const float* v = in.Floats(3);
        VORNA_EXECUTE();
        const float x = v[0], y = v[1], z = v[2];
        if (command == kGfxCmd_ImmediateVertex)
            device.ImmediateVertex(x, y, z);
        else if (command == kGfxCmd_ImmediateNormal)
            device.ImmediateNormal(x, y, z);
        else if (command == kGfxCmd_ImmediateTexCoordAll)
            device.ImmediateTexCoordAll(x, y, z);
        else
            device.ImmediateTexCoord(unit, x, y, z);
        break;
    }
    case kGfxCmd_ImmediateBegin:
    {
        const int32_t primitive = in.Get<int32_t>();
        VORNA_EXECUTE(device.ImmediateBegin(primitive));
        break;
    }
    case kGfxCmd_ImmediateEnd:
        device.ImmediateEnd();
        stream.ReleaseReads();
        break;
    case kGfxCmd_CaptureScreenshot:
    {
        const GfxCmdCaptureScreenshot p = in.Get<GfxCmdCaptureScreenshot>();
        VORNA_EXECUTE(*p.result = device.CaptureScreenshot(p.left, p.bottom, p.width, p.height, p.destination));
        stream.ReleaseReads();
        SignalCallDone();
        break;
    }
    case kGfxCmd_ReadbackImage:
    {
        const GfxCmdReadbackImage p = in.Get<GfxCmdReadbackImage>();
        VORNA_EXECUTE(*p.result = device.ReadbackImage(*p.image, p.left, p.bottom, p.width, p.height, p.destX,
                                                       p.destY));
        SignalCallDone();
        break;
    }
    case kGfxCmd_ResetFrameStats:
        device.ResetFrameStats();
        break;
    case kGfxCmd_BeginFrameStats:
        device.BeginFrameStats();
        stream.ResetReaderWaitTime();
        break;
    case kGfxCmd_EndFrameStats:
        device.EndFrameStats();
        break;
    case kGfxCmd_SaveStats:
        device.SaveStats();
        break;
    case kGfxCmd_RestoreStats:
        device.RestoreStats();
        break;
    case kGfxCmd_SynchronizeStats:
    {
        Mutex::AutoLock lock(m_StatsLock);
        device.GetFrameStats().CopyFrameStatsTo(m_Stats);
        break;
    }
    case kGfxCmd_QueryCaps:
        WriteReplyInPlace(stream, reinterpret_cast<const uint8_t*>(&gGraphicsCaps) + GraphicsCapsBlockOffset(),
                          int32_t(GraphicsCapsBlockSize()));
        break;
    case kGfxCmd_Quit:
        // The worker thread gives the context up before it ends, so that the destroying thread can take
        // it: a context left current on an ended thread cannot be made current anywhere else.
        if (m_Thread != nullptr)
            device.ReleaseThreadOwnership();
        m_Quit = true;
        stream.ReleaseReads();
        SignalCallDone();
        break;
    case kGfxCmd_VBO_UploadVertexData:
    {
        VBO** cell = in.Get<VBO**>();
        VertexUploadData data = in.Get<VertexUploadData>();
        VORNA_EXECUTE();
        if (data.buffer != nullptr)
        {
            data.buffer = ReadBulkData(stream, data.bufferSize);
            if (data.buffer == nullptr)
                in.Fail();
        }
        VORNA_EXECUTE(if (*cell != nullptr)(*cell)->UploadVertexData(data));
        break;
    }
    case kGfxCmd_VBO_UploadIndexData:
    {
        VBO** cell = in.Get<VBO**>();
        IndexUploadData data;
        data.count = in.Get<int32_t>();
        data.reserved = in.Get<int32_t>();
        VORNA_EXECUTE();
        const uint8_t* indices = data.count >= 0 ? ReadBulkData(stream, data.count * 2) : nullptr;
        if (indices == nullptr)
            in.Fail();
        data.indices = data.count > 0 ? reinterpret_cast<const uint16_t*>(indices) : nullptr;
        VORNA_EXECUTE(if (*cell != nullptr)(*cell)->UploadIndexData(data));
        break;
    }
    case kGfxCmd_VBO_DrawIndexRange:
    {
        const GfxCmdDrawIndexRange p = in.Get<GfxCmdDrawIndexRange>();
        VORNA_EXECUTE(if (*p.cell != nullptr)(*p.cell)->DrawIndexRange(p.bindings, p.firstIndexByte, p.indexCount,
                                                                     p.topology, p.firstVertex, p.vertexCount));
        stream.ReleaseReads();
        break;
    }
    case kGfxCmd_VBO_DrawWithIndices:
    {
        const GfxCmdDrawWithIndices p = in.Get<GfxCmdDrawWithIndices>();
        VORNA_EXECUTE();
        m_Scratch.resize(size_t(p.indexCount) * 2);
        if (!stream.ReadChunked(m_Scratch.data(), int32_t(p.indexCount * 2), 4, kGfxStreamChunkSize))
            in.Fail();
        VORNA_EXECUTE(if (*p.cell != nullptr)(*p.cell)->DrawWithIndices(
            p.bindings, reinterpret_cast<const uint16_t*>(m_Scratch.data()), p.indexCount, p.topology,
            p.vertexRangeBegin, p.vertexRangeEnd, p.drawVertexCount));
        break;
    }
    case kGfxCmd_DeleteGPUSkinningInfo:
    {
        auto* info = in.Get<GPUSkinningInfo*>();
        VORNA_EXECUTE(device.DeleteGPUSkinningInfo(info));
        break;
    }
    case kGfxCmd_SkinOnGPU:
    {
        auto* info = in.Get<GPUSkinningInfo*>();
        VBO** cell = in.Get<VBO**>();
        const uint8_t last = in.Get<uint8_t>();
        VORNA_EXECUTE();
        if (info != nullptr)
        {
            info->SetDestination(cell != nullptr ? *cell : nullptr);
            device.SkinOnGPU(info, last != 0);
        }
        break;
    }
    case kGfxCmd_UpdateSkinSourceData:
    {
        auto* info = in.Get<GPUSkinningInfo*>();
        const void* vertices = in.Get<const void*>();
        const auto* skin = in.Get<const BoneInfluence*>();
        const uint8_t dirty = in.Get<uint8_t>();
        VORNA_EXECUTE(device.UpdateSkinSourceData(info, vertices, skin, dirty != 0));
        break;
    }
    case kGfxCmd_UpdateSkinBonePoses:
    {
        auto* info = in.Get<GPUSkinningInfo*>();
        const int32_t count = in.Get<int32_t>();
        if (count < 0 || count > (1 << 20))
            in.Fail();
        const float* poses = count > 0 && in.Ok() ? in.Floats(count * 16) : nullptr;
        VORNA_EXECUTE(device.UpdateSkinBonePoses(info, count, poses));
        break;
    }
    case kGfxCmd_VBO_RecreateBuffers:
    case kGfxCmd_VBO_MarkAsSkinningTarget:
    case kGfxCmd_VBO_Create:
    case kGfxCmd_VBO_Delete:
    {
        VBO** cell = in.Get<VBO**>();
        VORNA_EXECUTE();
        if (command == kGfxCmd_VBO_Create)
            __atomic_store_n(cell, device.CreateVBO(), __ATOMIC_RELEASE); // the proxy may read it meanwhile
        else if (command == kGfxCmd_VBO_Delete)
        {
            device.DeleteVBO(*cell);
            delete cell;
        }
        else if (*cell != nullptr && command == kGfxCmd_VBO_RecreateBuffers)
            (*cell)->RecreateBuffers();
        else if (*cell != nullptr)
            (*cell)->MarkAsSkinningTarget();
        break;
    }
    case kGfxCmd_VBO_UnmapVertexStream:
    {
        stream.ReleaseReads();
        const GfxCmdVertexStream p = in.Get<GfxCmdVertexStream>();
        VORNA_EXECUTE();
        MappedVertexStream mapped;
        VBO* vbo = *p.cell;
        bool ok = true;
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
            if (p.value <= room)
                ok = stream.ReadChunked(mapped.buffer, int32_t(p.value), 4, kGfxStreamChunkSize);
            else
            {
                ErrorString("Failed to map vertex stream!");
                ok = stream.ReadChunked(nullptr, int32_t(p.value), 4, kGfxStreamChunkSize);
            }
            vbo->UnmapVertexStream(p.stream);
        }
        if (!ok)
            in.Fail();
        VORNA_EXECUTE();
        break;
    }
    case kGfxCmd_VBO_SetStreamMode:
    {
        const GfxCmdVertexStream p = in.Get<GfxCmdVertexStream>();
        VORNA_EXECUTE(if (*p.cell != nullptr)(*p.cell)->SetStreamMode(p.stream, uint8_t(p.value)));
        break;
    }
    case kGfxCmd_VBO_SetDynamicIndices:
    {
        const GfxCmdDynamicIndices p = in.Get<GfxCmdDynamicIndices>();
        VORNA_EXECUTE(if (*p.cell != nullptr)(*p.cell)->SetDynamicIndices(p.dynamic != 0));
        break;
    }
    case kGfxCmd_DynVBO_ReleaseChunk:
    {
        const GfxCmdReleaseChunk p = in.Get<GfxCmdReleaseChunk>();
        VORNA_EXECUTE();
        DynamicVBO& chunks = device.GetDynamicVBO();
        void* vertices = nullptr;
        uint16_t* indices = nullptr;
        const bool acquired = chunks.AcquireChunk(p.channelMask, p.vertexCount, p.indexCount, p.renderMode, &vertices,
                                                  p.indexCount != 0 ? &indices : nullptr);
        // The real chunk is laid out by the same channel mask, so the stride must agree with it.
        const bool fits = acquired && vertices != nullptr && (p.indexCount == 0 || indices != nullptr) &&
                          uint32_t(VertexChannelMaskStride(p.channelMask)) == p.stride;
        bool ok = stream.ReadChunked(fits ? vertices : nullptr, int32_t(p.vertexCount * p.stride), 4,
                                     kGfxStreamChunkSize);
        if (p.indexCount != 0)
            ok = stream.ReadChunked(fits ? indices : nullptr, int32_t(p.indexCount * 2), 4, kGfxStreamChunkSize) && ok;
        if (acquired)
            chunks.ReleaseChunk(fits ? p.vertexCount : 0, fits ? p.indexCount : 0);
        if (!ok)
            in.Fail();
        VORNA_EXECUTE();
        break;
    }
    case kGfxCmd_DynVBO_DrawChunk:
    {
        const VertexChannelBindings bindings = in.Get<VertexChannelBindings>();
        VORNA_EXECUTE(device.GetDynamicVBO().DrawChunk(bindings));
        stream.ReleaseReads();
        break;
    }
    case kGfxCmd_DisplayList_Call:
    {
        auto* list = in.Get<ThreadedDisplayList*>();
        VORNA_EXECUTE();
        // The current values of the list's global properties follow the pointer.
        if (!list->ReadPatches(stream))
            in.Fail();
        VORNA_EXECUTE();
        // A call played from inside another list carries no reference of its own (see Call).
        if (m_DisplayListDepth > 0)
            list->AddRef();
        PushDisplayList(list);
        break;
    }
    case kGfxCmd_DisplayList_End:
        if (m_DisplayListDepth == 0)
        {
            FailStream(command);
            return false;
        }
        PopDisplayList();
        break;
    case kGfxCmd_ReleaseThreadOwnership:
        device.ReleaseThreadOwnership();
        SignalCallDone();
        break;
    case kGfxCmd_AcquireThreadOwnership:
        device.AcquireThreadOwnership();
        SetRenderThreadToCurrent();
        SignalCallDone();
        break;
    case kGfxCmd_IssuePluginEvent:
    case kGfxCmd_SetStereoTarget:
    case kGfxCmd_SetCameraTargetIndex:
    {
        const int32_t value = in.Get<int32_t>();
        VORNA_EXECUTE();
        if (command == kGfxCmd_IssuePluginEvent)
            device.IssuePluginEvent(value);
        else if (command == kGfxCmd_SetStereoTarget)
            device.SetStereoTarget(value);
        else
            device.SetCameraTargetIndex(value);
        break;
    }
    default:
    {
        char message[96];
        std::snprintf(message, sizeof(message), "Gfx command not handled: %d (Last command: %d)", command,
                      GetLastCommand());
        ErrorString(message);
        // Inside a display list the bytes after an unknown id cannot be trusted: the list is abandoned.
        if (m_DisplayListDepth > 0)
        {
            m_StreamFailed.store(true);
            PopDisplayList();
        }
        return false;
    }
    }
#undef VORNA_EXECUTE
    return true;
}
