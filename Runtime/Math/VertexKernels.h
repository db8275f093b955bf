// Vertex kernels for dynamic batching, sprite batching and CPU skinning over one or more Matrix4x4f.
// Each table has a vector form (SSE on x86-64) and the scalar form in MathScalar with the same results.
#pragma once

#include <cstdint>

class Matrix4x4f;

// Transforms interleaved vertices (shared stride) into a packed layout: position, normal (rows 1-2),
// the copied colour/uv0/uv1 block, tangent (row 2). sourceEnd = sourceBegin + count * stride, count >= 1.
// Writes exactly the packed bytes; nothing past the last vertex.
typedef void (*TransformVerticesKernel)(const void* sourceBegin, const void* sourceEnd, const void* copySource,
                                        const Matrix4x4f& matrix, void* destination, int stride,
                                        const void* tangentSource);

// [row][column]: row 0 position, 1 position+normal, 2 position+normal+tangent; column is the copied
// block size in 4-byte units: (colour ? 1 : 0) + (uv0 ? 2 : 0) + (uv1 ? 2 : 0).
extern const TransformVerticesKernel TransformVerticesKernelTable[3][6];
// Packed destination vertex size of a table entry, in bytes.
int TransformVerticesDestinationStride(int row, int column);

// Expands 20-byte sprite vertices (position, uv) into batched vertices with one colour.
typedef void (*TransformSpriteVerticesKernel)(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f& matrix,
                                              void* destination, uint32_t color);
// 0 plain (24 bytes), 1 with normal (36), 2 with normal and tangent (52).
extern const TransformSpriteVerticesKernel TransformSpriteVerticesKernelTable[3];
// The member for a vertex channel mask (normal bit 2, tangent bit 32).
TransformSpriteVerticesKernel SelectTransformSpriteVerticesKernel(uint32_t channelMask);

struct BoneInfluence2
{
    float weight[2];
    int32_t boneIndex[2];
};
static_assert(sizeof(BoneInfluence2) == 16, "BoneInfluence2 is 16 bytes");

struct BoneInfluence4
{
    float weight[4];
    int32_t boneIndex[4];
};
static_assert(sizeof(BoneInfluence4) == 32, "BoneInfluence4 is 32 bytes");

// Blends bone matrices per vertex (weights as stored, not renormalised). Source and destination are packed
// position, [normal], [tangent]. The caller guarantees every bone index is inside the bones array.
typedef void (*SkinVerticesKernel)(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                                   const void* influences, void* destination);
// [bones 1, 2, 4 -> 0, 1, 2][0 position, 1 +normal, 2 +normal+tangent].
extern const SkinVerticesKernel SkinVerticesKernelTable[3][3];
// Null for an unsupported bone count or for tangents without normals.
SkinVerticesKernel SelectSkinVerticesKernel(int bonesPerVertex, bool hasNormals, bool hasTangents);

namespace MathScalar
{
extern const TransformVerticesKernel TransformVerticesKernelTable[3][6];
extern const TransformSpriteVerticesKernel TransformSpriteVerticesKernelTable[3];
extern const SkinVerticesKernel SkinVerticesKernelTable[3][3];
} // namespace MathScalar
