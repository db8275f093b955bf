// CPU skinning: the record's buffers, the strided scalar kernels, the choice between them and the
// vectorised kernels of the math library, the vertex normals of a triangle list and the per-bone boxes.
//
// Rules kept: bone indices are checked against the record's matrices before a record runs ("Skinning record has a
// bone index outside its bone matrices", nothing written); per-bone boxes skip bones at or above the bind-pose
// count; a stream whose channel offsets do not fit its stride skins nothing; only packed float streams (12, 24 or 40
// bytes, channels in order) reach the vectorised kernels; only normals and tangents in stream 0 are skinned there. A
// two-bone influence whose weights are both 0 becomes (1, 0). A record reaches the device's job queue in its job
// record (`CpuSkinningJob`), whose temporary memory is the record's block.
#include "Runtime/Mesh/MeshSkinning.h"

#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <vector>

#include "Runtime/Log/Log.h"
#include "Runtime/Math/VertexKernels.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Mesh/BlendShapeData.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/GfxDevice/MeshServices.h"

// Turns vertices, bone matrices and blend weights into skinned vertices on the calling thread. A
// record is cleared first, then given its buffers, filled, and either run directly or carried
// through a job and rebuilt; clearing it later would lose the pointer to its block.
// RunSkinningRecord applies blend shapes before bones, because the bone kernels take the blended
// vertices as input. The checks stand in front of the kernels, which use strides, offsets and bone
// indices as given. Vertex normals and per-bone boxes are computed by separate functions that need
// no record.
void ClearSkinningRecord(SkinningRecord& record) { std::memset(&record, 0, sizeof(record)); }

// Makes one block serve both arrays, matrices first and weights right behind, so a single free
// releases them. With 64-byte matrices, 2 bones and 3 shapes take 128 + 12 = 140 bytes and the
// weights start at byte 128. Negative counts are treated as 0. The contents are left for the
// caller to fill, and a block the record already owns has to be freed before the call, as the
// pointers are overwritten.
void AllocateSkinningRecordBuffers(SkinningRecord& record)
{
    const size_t matrixBytes = size_t(record.boneCount > 0 ? record.boneCount : 0) * sizeof(Matrix4x4f);
    const size_t weightBytes = size_t(record.blendShapeCount > 0 ? record.blendShapeCount : 0) * sizeof(float);
    record.bufferBlock = nullptr;
    record.skinMatrices = nullptr;
    record.blendWeights = nullptr;
    // With neither bones nor shapes all three pointers stay null, which the free function accepts.
    if (matrixBytes + weightBytes == 0)
        return;
    uint8_t* block = static_cast<uint8_t*>(VORNA_MALLOC_ALIGNED(VORNA_MEMLABEL(Skinning), matrixBytes + weightBytes, 64));
    record.bufferBlock = block;
    if (matrixBytes != 0)
        record.skinMatrices = reinterpret_cast<Matrix4x4f*>(block);
    if (weightBytes != 0)
        record.blendWeights = reinterpret_cast<float*>(block + matrixBytes);
}

// Only bufferBlock is freed, since the other two pointers lie inside it. Setting them to null
// makes a second call do nothing.
void FreeSkinningRecordBuffers(SkinningRecord& record)
{
    if (record.bufferBlock != nullptr)
        FreeMemory(record.bufferBlock, VORNA_MEMLABEL(Skinning));
    record.bufferBlock = nullptr;
    record.skinMatrices = nullptr;
    record.blendWeights = nullptr;
}

// Copies pointers, not data: the vertices, influences, matrices and weights have to stay alive
// until the job has run.
CpuSkinningJob MakeCpuSkinningJob(const SkinningRecord& record)
{
    CpuSkinningJob job;
    std::memset(&job, 0, sizeof(job));
    job.inVertices = record.inVertices;
    job.inSkin = record.boneInfluences;
    job.bones = record.skinMatrices;
    job.vertexCount = record.vertexCount;
    job.bonesPerVertex = record.bonesPerVertex;
    job.outVertices = record.outVertices;
    job.inStride = record.inStride;
    job.outStride = record.outStride;
    job.hasNormals = record.skinNormals ? 1 : 0;
    job.hasTangents = record.skinTangents ? 1 : 0;
    // The job carries the block's address along, so whoever finishes the job can release the
    // matrices and weights together.
    job.tempMemory = record.bufferBlock;
    job.boneCount = record.boneCount;
    job.normalOffset = record.normalOffset;
    job.tangentOffset = record.tangentOffset;
    job.blendShapeCount = record.blendShapeCount;
    job.blendWeights = record.blendWeights;
    job.blendShapeData = record.blendShapeData;
    job.fromRecord = 1;
    job.boneIndicesInRange = record.boneIndicesInRange ? 1 : 0;
    return job;
}

// Rebuilds a record for running only. Its bufferBlock stays null, so freeing the record's buffers
// releases nothing and the block remains with the job.
SkinningRecord SkinningRecordFromJob(const CpuSkinningJob& job)
{
    SkinningRecord record;
    ClearSkinningRecord(record);
    record.bonesPerVertex = job.bonesPerVertex;
    record.boneInfluences = job.inSkin;
    record.boneCount = job.boneCount;
    record.inVertices = job.inVertices;
    record.outVertices = job.outVertices;
    record.inStride = job.inStride;
    record.outStride = job.outStride;
    record.normalOffset = job.normalOffset;
    record.tangentOffset = job.tangentOffset;
    record.skinNormals = job.hasNormals != 0;
    record.skinTangents = job.hasTangents != 0;
    record.vertexCount = job.vertexCount;
    // The job holds these pointers as const while the record's fields are writable. The skinning
    // code in this file only reads through them.
    record.skinMatrices = const_cast<Matrix4x4f*>(job.bones);
    record.blendWeights = const_cast<float*>(job.blendWeights);
    record.blendShapeCount = job.blendShapeCount;
    record.blendShapeData = static_cast<const BlendShapeData*>(job.blendShapeData);
    record.boneIndicesInRange = job.boneIndicesInRange != 0;
    return record;
}

namespace
{
// Whether any bone index of the influences is at or past `boneCount` as unsigned (a negative one is huge),
// over whole vertices without a branch a value: the pass runs every frame over every vertex of a skinned
// mesh before the kernel reads the matrices the indices name.
template <int Bones>
bool AnyBoneIndexOutside(const uint8_t* bytes, int vertexCount, uint32_t boneCount)
{
    // One-bone influences are a bare 4-byte index. The others store all weights first and then all
    // indices: 16 bytes with indices at 8 for two bones, 32 bytes with indices at 16 for four.
    constexpr size_t stride = Bones == 1 ? 4 : size_t(Bones) * 8;
    constexpr size_t indexOffset = Bones == 1 ? 0 : size_t(Bones) * 4;
#if defined(__SSE2__)
    if (Bones == 4)
    {
        // Unsigned compares as signed ones with the top bit flipped on both sides.
        const __m128i flip = _mm_set1_epi32(int32_t(0x80000000u));
        // Needs a bone count of at least 1, as 0 would wrap to the largest value and let every
        // index pass. With 3 bones the last valid index is 2, and an index of -1 becomes the
        // largest signed number after the flip, so it is caught.
        const __m128i last = _mm_xor_si128(_mm_set1_epi32(int32_t(boneCount - 1)), flip);
        __m128i outside = _mm_setzero_si128();
        for (int v = 0; v < vertexCount; ++v)
        {
            const __m128i index =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + size_t(v) * stride + indexOffset));
            outside = _mm_or_si128(outside, _mm_cmpgt_epi32(_mm_xor_si128(index, flip), last));
        }
        // The comparison results are gathered over the whole mesh and tested once at the end, so
        // one bad lane in one vertex is enough to report true.
        return _mm_movemask_epi8(outside) != 0;
    }
#endif
    uint32_t outside = 0;
    for (int v = 0; v < vertexCount; ++v)
    {
        uint32_t index[Bones];
        // Copied out because the influence bytes come with no promise of alignment.
        std::memcpy(index, bytes + size_t(v) * stride + indexOffset, sizeof(index));
        for (int k = 0; k < Bones; ++k)
            outside |= index[k] >= boneCount ? 1u : 0u;
    }
    return outside != 0;
}
} // namespace

// Checks influences before a kernel uses them to index the matrices. The order of the tests
// settles the edge cases: an unsupported number of bones per vertex fails even without vertices,
// no vertices passes even without bones, and vertices without bones fail.
bool BoneInfluencesInRange(const void* influences, int bonesPerVertex, int vertexCount, int boneCount)
{
    if (bonesPerVertex != 1 && bonesPerVertex != 2 && bonesPerVertex != 4)
        return false;
    if (vertexCount <= 0)
        return true;
    if (boneCount <= 0)
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(influences);
    const uint32_t count = static_cast<uint32_t>(boneCount);
    const bool outside = bonesPerVertex == 1   ? AnyBoneIndexOutside<1>(bytes, vertexCount, count)
                         : bonesPerVertex == 2 ? AnyBoneIndexOutside<2>(bytes, vertexCount, count)
                                               : AnyBoneIndexOutside<4>(bytes, vertexCount, count);
    return !outside;
}

namespace
{
// The blended skin matrix of one vertex: 3×3 part by columns, then the translation (12 floats).
template <int Bones>
void BlendMatrix(const Matrix4x4f* matrices, const uint8_t* influence, float out[12])
{
    float weights[Bones];
    int32_t indices[Bones];
    if (Bones == 1)
    {
        // A one-bone influence stores no weight, so full weight is supplied here.
        weights[0] = 1.0f;
        std::memcpy(indices, influence, 4);
    }
    else
    {
        std::memcpy(weights, influence, sizeof(weights));
        std::memcpy(indices, influence + sizeof(weights), sizeof(indices));
    }
    // Positions in the column-major matrix, leaving out 3, 7, 11 and 15, the bottom row that an
    // affine transform does not need.
    static const int kElements[12] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
    for (int e = 0; e < 12; ++e)
    {
        float sum = 0.0f;
        for (int k = 0; k < Bones; ++k)
            sum += weights[k] * matrices[indices[k]].m_Data[kElements[e]];
        out[e] = sum;
    }
}

// Applies only the 3×3 part. Positions get the translation added by the caller, while normals and
// tangents must not move with it.
void Rotate(const float s[12], const float in[3], float out[3])
{
    for (int r = 0; r < 3; ++r)
        out[r] = s[r] * in[0] + s[3 + r] * in[1] + s[6 + r] * in[2];
}

// Channels: 0 positions, 1 positions and normals, 2 positions, normals and tangents.
template <int Bones, int Channels>
void ScalarSkin(const SkinningRecord& record, const uint8_t* in)
{
    uint8_t* out = static_cast<uint8_t*>(record.outVertices);
    const uint8_t* influences = static_cast<const uint8_t*>(record.boneInfluences);
    const size_t influenceSize = Bones == 1 ? 4 : size_t(Bones) * 8;
    for (int32_t i = 0; i < record.vertexCount; ++i)
    {
        const uint8_t* src = in + size_t(i) * record.inStride;
        uint8_t* dst = out + size_t(i) * record.outStride;
        float s[12];
        BlendMatrix<Bones>(record.skinMatrices, influences + size_t(i) * influenceSize, s);
        float p[3], q[3];
        std::memcpy(p, src, 12);
        Rotate(s, p, q);
        for (int r = 0; r < 3; ++r)
            q[r] += s[9 + r];
        std::memcpy(dst, q, 12);
        if (Channels >= 1)
        {
            std::memcpy(p, src + record.normalOffset, 12);
            // Uses the same blended matrix as the position, and the result is not brought back to
            // unit length here.
            Rotate(s, p, q);
            std::memcpy(dst + record.normalOffset, q, 12);
        }
        if (Channels >= 2)
        {
            float t[4];
            std::memcpy(t, src + record.tangentOffset, 16);
            Rotate(s, t, q);
            std::memcpy(dst + record.tangentOffset, q, 12);
            // The fourth tangent component is no direction, so it is copied through unrotated.
            std::memcpy(dst + record.tangentOffset + 12, &t[3], 4);
        }
    }
}

typedef void (*ScalarSkinKernel)(const SkinningRecord&, const uint8_t*);
// Rows follow BoneRow (1, 2 or 4 bones) and columns follow ChannelSet. A change to either mapping
// has to be made in this table as well.
const ScalarSkinKernel kScalarKernels[3][3] = {
    {ScalarSkin<1, 0>, ScalarSkin<1, 1>, ScalarSkin<1, 2>},
    {ScalarSkin<2, 0>, ScalarSkin<2, 1>, ScalarSkin<2, 2>},
    {ScalarSkin<4, 0>, ScalarSkin<4, 1>, ScalarSkin<4, 2>},
};

// Gives -1 for an unsupported number of bones; callers have to test for it before indexing the
// kernel table.
int BoneRow(int bonesPerVertex) { return bonesPerVertex == 1 ? 0 : bonesPerVertex == 2 ? 1 : bonesPerVertex == 4 ? 2 : -1; }
// Tangents count only together with normals. A record asking for tangents alone gets set 0,
// positions only.
int ChannelSet(const SkinningRecord& record) { return !record.skinNormals ? 0 : (record.skinTangents ? 2 : 1); }

// The vectorised kernels walk packed position, normal, tangent floats with no stride.
bool IsPackedStream(const SkinningRecord& record)
{
    // ChannelSet would call this case positions only, yet the kernel selection is given the raw
    // tangent flag. Refusing it here sends the record to the scalar kernels, which go by the
    // channel set.
    if (record.skinTangents && !record.skinNormals)
        return false;
    const int set = ChannelSet(record);
    // Position and normal take 3 floats each and the tangent takes 4: 12, 12 + 12 = 24, and 24 +
    // 16 = 40 bytes.
    const int packed = set == 0 ? 12 : (set == 1 ? 24 : 40);
    return record.inStride == packed && record.outStride == packed && (set < 1 || record.normalOffset == 12) &&
           (set < 2 || record.tangentOffset == 24);
}

// Stream offsets that keep every channel inside its vertex.
bool HasSoundLayout(const SkinningRecord& record)
{
    const int set = ChannelSet(record);
    // The end of the channel has to fit both strides, since the same offset is used for reading
    // and writing. With strides of 24 a normal at 12 ends at 24 and fits, while one at 16 would
    // end at 28 and is refused.
    const auto inside = [&](int offset, int bytes) {
        return offset >= 0 && offset + bytes <= record.inStride && offset + bytes <= record.outStride;
    };
    return inside(0, 12) && (set < 1 || inside(record.normalOffset, 12)) && (set < 2 || inside(record.tangentOffset, 16));
}
} // namespace

// Checks only the bone count and the vertex count. The caller answers for the pointers, the layout
// and the bone indices, as RunSkinningRecord does before it calls.
void RunScalarSkinningKernel(const SkinningRecord& record, const void* inVertices)
{
    const int row = BoneRow(record.bonesPerVertex);
    if (row < 0 || record.vertexCount <= 0)
        return;
    kScalarKernels[row][ChannelSet(record)](record, static_cast<const uint8_t*>(inVertices));
}

// Runs a record in a fixed order: plain copy if there is nothing to do, then layout, then bones,
// then blending, then skinning. Every refusal comes before the temporary buffer is allocated and
// before output is written, so an early return leaks nothing and leaves the output as it was.
void RunSkinningRecord(const SkinningRecord& record)
{
    if (record.vertexCount <= 0 || record.inVertices == nullptr || record.outVertices == nullptr)
        return;
    const size_t bytes = size_t(record.inStride > 0 ? record.inStride : 0) * size_t(record.vertexCount);
    // Blending needs the count, the shape data and the weights together; if one is missing, the
    // record is treated as having no shapes.
    const bool blend = record.blendShapeCount > 0 && record.blendShapeData != nullptr && record.blendWeights != nullptr;
    const bool skin = record.boneCount > 0;
    if (!blend && !skin)
    {
        std::memcpy(record.outVertices, record.inVertices, bytes);
        return;
    }
    // Channels that do not fit inside a vertex would be read or written past the stream.
    if (!HasSoundLayout(record))
        return;
    if (skin)
    {
        // Bone indices come from mesh data; a record naming a bone it has no matrix for skins nothing.
        if (BoneRow(record.bonesPerVertex) < 0 || record.boneInfluences == nullptr || record.skinMatrices == nullptr)
            return;
        // A record whose influences were already checked carries the flag and skips the pass over
        // all its vertices.
        if (!record.boneIndicesInRange &&
            !BoneInfluencesInRange(record.boneInfluences, record.bonesPerVertex, record.vertexCount, record.boneCount))
        {
            ErrorString("Skinning record has a bone index outside its bone matrices");
            return;
        }
    }
    // Points at whatever the kernels should read: the source vertices, or the blended ones once
    // they exist.
    const void* in = record.inVertices;
    void* blended = nullptr;
    if (blend)
    {
        // The blended vertices have the input's size and stride, so the kernels can read them in
        // place of the source. The buffer must outlive the kernel call and is freed at the end.
        blended = VORNA_MALLOC_ALIGNED(VORNA_MEMLABEL(Skinning), bytes, 16);
        ApplyBlendShapes(record, blended);
        if (skin)
            in = blended;
        else
            std::memcpy(record.outVertices, blended, bytes);
    }
    if (skin)
    {
        SkinVerticesKernel vectorKernel = nullptr;
        if (IsPackedStream(record))
            vectorKernel = SelectSkinVerticesKernel(record.bonesPerVertex, record.skinNormals, record.skinTangents);
        // The vectorised kernel takes the end of the input instead of a vertex count. When the
        // stream is not packed, or no kernel is offered for this combination, the scalar kernel
        // does the work.
        if (vectorKernel != nullptr)
            vectorKernel(record.skinMatrices, in, static_cast<const uint8_t*>(in) + bytes, record.boneInfluences,
                         record.outVertices);
        else
            RunScalarSkinningKernel(record, in);
    }
    if (blended != nullptr)
        FreeMemory(blended, VORNA_MEMLABEL(Skinning));
}

// Entry point in the shape of a job function. The record is only read and stays with the caller,
// and a null argument does nothing.
void* SkinningJob(void* userData)
{
    if (userData != nullptr)
        RunSkinningRecord(*static_cast<const SkinningRecord*>(userData));
    return nullptr;
}

// Adds each triangle's face vector to its three corners, then scales every sum to unit length.
// Positions and normals may have different strides, so both can lie inside interleaved vertices.
void ComputeVertexNormals(StrideIterator positions, const uint32_t* triangles, uint32_t vertexCount,
                          uint32_t triangleCount, StrideIterator normalsOut)
{
    const uint8_t* p = static_cast<const uint8_t*>(positions.data);
    uint8_t* n = static_cast<uint8_t*>(const_cast<void*>(normalsOut.data));
    const auto position = [&](uint32_t v) {
        Vector3f value;
        std::memcpy(&value, p + size_t(v) * positions.stride, 12);
        return value;
    };
    std::vector<Vector3f> sums(vertexCount, Vector3f(0, 0, 0));
    for (uint32_t t = 0; t < triangleCount; ++t)
    {
        const uint32_t a = triangles[t * 3], b = triangles[t * 3 + 1], c = triangles[t * 3 + 2];
        // A triangle naming a vertex past the end is left out whole, as its corners could be
        // neither read nor summed.
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount)
            continue;
        const Vector3f pa = position(a);
        // The cross product is left unnormalised on purpose of weighting: its length is twice the
        // triangle's area, so areas 1 and 3 pull on a shared corner with 2 and 6. Its direction
        // follows the order of the corners.
        const Vector3f face = Cross(position(b) - pa, position(c) - pa);
        sums[a] += face;
        sums[b] += face;
        sums[c] += face;
    }
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        Vector3f value = sums[v];
        const float lengthSquared = value.x * value.x + value.y * value.y + value.z * value.z;
        // Vertices that no triangle uses, or whose faces cancel out, keep a zero normal instead of
        // being divided by zero.
        if (lengthSquared != 0.0f)
            value = value * (1.0f / std::sqrt(lengthSquared));
        std::memcpy(n + size_t(v) * normalsOut.stride, &value, 12);
    }
}

// Grows each bone's box, in the space its bind pose maps to, by the vertices that the bone
// influences. Boxes are only extended, so the caller has to pass boneCount of them, already
// initialised. Missing input returns early and leaves them unchanged.
void ComputeBoneBindPoseBounds(const Matrix4x4f* bindPoses, int32_t boneCount, StrideIterator positions,
                               const BoneInfluence* skin, uint32_t vertexCount, const BlendShapeData& shapes,
                               MinMaxAABB* boxes)
{
    if (bindPoses == nullptr || boneCount <= 0 || skin == nullptr || positions.data == nullptr)
        return;
    const uint8_t* p = static_cast<const uint8_t*>(positions.data);
    const auto position = [&](uint32_t v) {
        Vector3f value;
        std::memcpy(&value, p + size_t(v) * positions.stride, 12);
        return value;
    };
    // Each vertex's corners over all the blend-shape deltas that move it (the vertex itself without any).
    std::vector<Vector3f> low, high;
    const bool blended = !shapes.vertices.empty();
    if (blended)
    {
        low.resize(vertexCount);
        // Both corners start at the undeformed position, so that it is covered even when every
        // delta points the same way.
        for (uint32_t v = 0; v < vertexCount; ++v)
            low[v] = position(v);
        high = low;
        for (const BlendShapeVertex& delta : shapes.vertices)
            if (delta.index < vertexCount)
            {
                // Each delta is added to the base position by itself at full strength. A vertex at
                // x = 1 with deltas 2 and -3 reaches 3 and -2, giving low -2 and high 3.
                const Vector3f q = position(delta.index) + delta.vertex;
                low[delta.index] = Min(low[delta.index], q);
                high[delta.index] = Max(high[delta.index], q);
            }
    }
    for (uint32_t v = 0; v < vertexCount; ++v)
        for (int k = 0; k < 4; ++k)
        {
            const int32_t bone = skin[v].boneIndex[k];
            // Written as a negated comparison so that a NaN weight is skipped along with zero and
            // negative ones. Bones outside the bind poses are skipped one influence at a time, and
            // the vertex still counts for its other bones.
            if (!(skin[v].weight[k] > 0.0f) || bone < 0 || bone >= boneCount)
                continue;
            if (blended)
            {
                boxes[bone].Encapsulate(bindPoses[bone].MultiplyPoint3(low[v]));
                boxes[bone].Encapsulate(bindPoses[bone].MultiplyPoint3(high[v]));
            }
            else
                boxes[bone].Encapsulate(bindPoses[bone].MultiplyPoint3(position(v)));
        }
}
