// What the device takes from the meshes subsystem: vertex and index data of meshes and sprites, the
// batch vertex transforms and the CPU skinning job. The records are plain; the transforms and the job
// function go through one table that the meshes module installs when the Mesh class is registered
// (InstallMeshBatchingServices, Runtime/Mesh/MeshBatching.cpp). Transforms run on the main thread (or the
// render thread), skinning jobs on the job scheduler's workers.
#pragma once

#include <cstddef>

#include "Runtime/Core/ServiceTable.h"
#include "Runtime/GfxDevice/VertexData.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Memory/MemoryLabel.h"
#include "Runtime/Memory/MemoryManager.h"

class Matrix4x4f;


// A mesh's vertex data: channel and stream layout over one data block.
struct VertexBufferData
{
    ChannelInfo channels[kShaderChannelCount];
    StreamInfo streams[kMaxVertexStreams];
    uint8_t* buffer = nullptr;
    int32_t bufferSize = 0;
    int32_t vertexCount = 0;
};

struct IndexBufferData
{
    const void* indices = nullptr; // uint16_t indices
    int32_t count = 0;
    uint32_t hasTopologies = 0;
};

// A sprite's vertices: 20 bytes each (position, uv).
struct SpriteRenderData
{
    const void* vertices = nullptr;
    int32_t vertexCount = 0;
};

// One CPU skinning job as the renderer writes it (120 bytes); the device sets outVertices (byte 32)
// to the mapped vertex stream 0 of the destination buffer.
struct CpuSkinningJob
{
    const void* inVertices; // packed position, [normal], [tangent]
    const void* inSkin;     // BoneInfluence2/4 per vertex, or int32_t bone index for 1 bone
    const Matrix4x4f* bones;
    int32_t vertexCount;
    int32_t bonesPerVertex; // 1, 2 or 4
    void* outVertices;      // byte 32
    int32_t inStride;
    int32_t outStride;
    uint8_t hasNormals;
    uint8_t hasTangents;
    uint8_t padding[6];
    void* tempMemory;  // freed by ReleaseTemp (label Skinning); may be null
    int32_t boneCount; // bones readable at `bones`
    // The rest is read when fromRecord is 1: a skinned mesh renderer's record (MakeCpuSkinningJob), with
    // channel offsets of its own and blend shapes applied before the bones.
    int32_t normalOffset; // byte offsets inside a vertex
    int32_t tangentOffset;
    int32_t blendShapeCount;
    const float* blendWeights;
    const void* blendShapeData; // BlendShapeData
    uint8_t fromRecord;
    uint8_t boneIndicesInRange; // the record's flag of the same name
    uint8_t reserved[22];

    static void ReleaseTemp(CpuSkinningJob* job)
    {
        if (job != nullptr && job->tempMemory != nullptr)
        {
            FreeMemory(job->tempMemory, VORNA_MEMLABEL(Skinning));
            job->tempMemory = nullptr;
        }
    }
};
static_assert(sizeof(CpuSkinningJob) == 120, "CpuSkinningJob is 120 bytes");
static_assert(offsetof(CpuSkinningJob, outVertices) == 32, "destination vertices at byte 32");

struct MeshBatchingServices
{
    static constexpr const char* kServiceName = "mesh batching";

    uint32_t (*TransformBatchVertices)(void* destination, const float m[16], const VertexBufferData& data,
                                       uint32_t firstVertex, uint32_t vertexCount, uint32_t channelMask);
    void (*TransformBatchSprite)(void* destination, const float m[16], uint32_t byteSize,
                                 const SpriteRenderData* sprite, ColorRGBA32 color, bool hasNormals, bool hasTangents);
    void* (*RunCpuSkinningJob)(void* job);
};

inline void InstallMeshBatchingServicesTable(const MeshBatchingServices* table)
{
    ServiceTable<MeshBatchingServices>::Install(table);
}
inline const MeshBatchingServices& GetMeshBatchingServices() { return ServiceTable<MeshBatchingServices>::Get(); }
// Installs the meshes module's table (done when the Mesh class is registered; tests of the device alone
// call it themselves). Defined in VornaMesh.
void InstallMeshBatchingServices();

// Job function: skins one record into its destination vertices; returns null.
inline void* RunCpuSkinningJob(void* job) { return GetMeshBatchingServices().RunCpuSkinningJob(job); }

// Writes vertexCount vertices of the channels in channelMask (packed in channel order) transformed by m:
// positions as points, normals and tangents as directions, others copied; channels the source lacks
// are written as zeros. Returns vertexCount.
inline uint32_t TransformBatchVertices(void* destination, const float m[16], const VertexBufferData& data,
                                       uint32_t firstVertex, uint32_t vertexCount, uint32_t channelMask)
{
    return GetMeshBatchingServices().TransformBatchVertices(destination, m, data, firstVertex, vertexCount,
                                                            channelMask);
}
// Writes the sprite's vertices transformed by m with one colour (24, 36 or 52 bytes each).
inline void TransformBatchSprite(void* destination, const float m[16], uint32_t byteSize,
                                 const SpriteRenderData* sprite, ColorRGBA32 color, bool hasNormals, bool hasTangents)
{
    GetMeshBatchingServices().TransformBatchSprite(destination, m, byteSize, sprite, color, hasNormals, hasTangents);
}
