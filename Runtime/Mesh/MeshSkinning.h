// CPU skinning of one vertex stream: blend shapes applied to a copy of the vertices, then linear blend
// skinning of positions, normals and tangents with 1, 2 or 4 bone influences per vertex. The skinning
// pipeline prepares one `SkinningRecord` per renderer; the device runs `SkinningJob` on the job scheduler's
// workers between its skinning calls. Also the per-vertex normals of a triangle list and the per-bone
// bind-pose boxes of a skinned mesh.
#pragma once

#include <cstdint>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mesh/VertexData.h"

struct BlendShapeData;
struct BoneInfluence;
struct CpuSkinningJob;

// One renderer's skinning work for one pass; plain, created zeroed (`ClearSkinningRecord`) and copied by
// value into the device's job queue.
struct SkinningRecord
{
    int32_t bonesPerVertex;       // 1, 2 or 4
    const void* boneInfluences;   // Mesh::GetBoneInfluences(bonesPerVertex), one record per vertex
    int32_t boneCount;            // skin matrices readable at skinMatrices
    const void* inVertices;       // stream 0 of the source mesh
    void* outVertices;            // the destination stream, same layout
    int32_t inStride;
    int32_t outStride;
    int32_t normalOffset;         // byte offsets inside a vertex
    int32_t tangentOffset;
    bool skinNormals;
    bool skinTangents;
    int32_t vertexCount;
    void* bufferBlock;            // one 64-byte aligned block: the matrices, then the blend weights
    Matrix4x4f* skinMatrices;
    float* blendWeights;
    int32_t blendShapeCount;      // channel weights at blendWeights
    const BlendShapeData* blendShapeData;
    bool useGPU;
    void* gpuInfo;                // the renderer's GPU skinning info when useGPU
    // Set by whoever made the record when every index of boneInfluences is known to lie in
    // [0, boneCount) (the mesh's cached lowest and highest index): the run then skips its own scan.
    bool boneIndicesInRange;
};

void ClearSkinningRecord(SkinningRecord& record);
// One block of boneCount × 64 + blendShapeCount × 4 bytes; nothing when that is 0.
void AllocateSkinningRecordBuffers(SkinningRecord& record);
void FreeSkinningRecordBuffers(SkinningRecord& record);

// Deforms the record's vertices: a byte copy when there are neither bones nor blend shapes; blend shapes
// into a temporary copy; then the vectorised kernel for packed float streams, the strided scalar kernel
// for the rest. A record naming a bone outside its matrices, or a bone count per vertex other than 1, 2
// or 4, writes nothing.
void RunSkinningRecord(const SkinningRecord& record);
// Job entry: `RunSkinningRecord` on the SkinningRecord at userData; returns null.
void* SkinningJob(void* userData);

// The device's job record for a skinning record (fromRecord set; the record's block travels as the job's
// temporary memory, which the device frees after the job), and back.
CpuSkinningJob MakeCpuSkinningJob(const SkinningRecord& record);
SkinningRecord SkinningRecordFromJob(const CpuSkinningJob& job);

// The scalar kernels alone (any offsets and strides); what the vectorised ones must agree with.
void RunScalarSkinningKernel(const SkinningRecord& record, const void* inVertices);

// True when every bone index of the influence records lies in [0, boneCount).
bool BoneInfluencesInRange(const void* influences, int bonesPerVertex, int vertexCount, int boneCount);

// Per-vertex normals of a triangle list: area-weighted face normals summed and normalised; a vertex of
// degenerate triangles only keeps (0, 0, 0). Indices at or above vertexCount are skipped.
void ComputeVertexNormals(StrideIterator positions, const uint32_t* triangles, uint32_t vertexCount,
                          uint32_t triangleCount, StrideIterator normalsOut);

// Grows boxes[bone] by the bind-pose-space position of every vertex the bone influences with a weight
// above 0 (with blend shapes: the vertex's corners over all its deltas). Bones at or above boneCount are
// skipped.
void ComputeBoneBindPoseBounds(const Matrix4x4f* bindPoses, int32_t boneCount, StrideIterator positions,
                               const BoneInfluence* skin, uint32_t vertexCount, const BlendShapeData& shapes,
                               MinMaxAABB* boxes);
