// The meshes module's batching service: batch vertex transforms and the CPU skinning job, over the math
// library's vertex kernels (a fast path for interleaved stream-0 layouts, a per-channel path for the rest).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/MeshServices.h"
#include "Runtime/Mesh/MeshSkinning.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/VertexKernels.h"
#include "Runtime/Memory/MemoryManager.h"

namespace
{
// Applies a column-major 4x4 matrix to a point: m[12..14] is the translation column, so it is
// added before the three rotated and scaled terms. The bottom row is ignored and there is no
// divide by w, so the matrix must be affine.
void Point(const float* m, const float p[3], float out[3])
{
    for (int r = 0; r < 3; ++r)
        out[r] = m[12 + r] + m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2];
}

// Same product as Point without the translation column, because moving an object must not change
// where its normals and tangents point.
void Direction(const float* m, const float v[3], float out[3])
{
    for (int r = 0; r < 3; ++r)
        out[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2];
}

// Reads up to `count` floats of a float channel; the rest stay as given.
void ReadFloats(const uint8_t* p, const ChannelInfo& ch, int count, float* out)
{
    // The smaller of the two counts wins, so a 2-float channel asked for 4 fills out[0] and out[1]
    // only. Any other format leaves the caller's defaults in place.
    if (ch.format == kChannelFormatFloat)
        std::memcpy(out, p, size_t(std::min<int>(ch.dimension, count)) * 4);
}

// Source address of a channel of a vertex, or null when the channel is absent or its bytes lie outside
// the data block.
const uint8_t* ChannelAddress(const VertexBufferData& data, int channel, uint32_t vertex)
{
    const ChannelInfo& ch = data.channels[channel];
    // The stream index is checked before it is used to index data.streams below.
    if (!ch.IsValid() || !data.buffer || ch.stream >= kMaxVertexStreams)
        return nullptr;
    const StreamInfo& stream = data.streams[ch.stream];
    // Bytes one element occupies. A colour is a single 4-byte value whatever its dimension says;
    // the other formats multiply the dimension by 2, 1 or 4.
    const size_t bytes = ch.format == kChannelFormatColor     ? 4
                         : ch.format == kChannelFormatFloat16 ? size_t(ch.dimension) * 2
                         : ch.format == kChannelFormatByte    ? ch.dimension
                                                              : size_t(ch.dimension) * 4;
    // The sum is done in size_t so that vertex times stride does not wrap at 32 bits on a 64-bit
    // build. With stream offset 0, stride 24, vertex 10 and channel offset 12 it is 252.
    const size_t offset = size_t(stream.offset) + size_t(vertex) * stream.stride + ch.offset;
    // The whole element must fit, not just its first byte: three floats at offset 252 need a
    // buffer of at least 264 bytes. A negative bufferSize is clamped to 0, since converting it to
    // size_t directly would give a huge limit.
    if (offset + bytes > size_t(std::max(data.bufferSize, 0)))
        return nullptr;
    return data.buffer + offset;
}

// Tells whether a channel is stored in exactly the form the kernels read: the 4-byte colour format
// for colour, full-dimension floats for the rest. A compressed or shortened channel fails and
// sends the mesh to the per-channel path.
bool IsPackedFloatChannel(const ChannelInfo& ch, int channel)
{
    if (channel == kShaderChannelColor)
        return ch.format == kChannelFormatColor;
    return ch.format == kChannelFormatFloat && ch.dimension == VertexChannelDimension(channel);
}

// The kernel path: every masked channel in one stream, position and normal adjacent, the copied
// colour/uv block contiguous in channel order, tangents only with normals.
bool TryKernelTransform(uint8_t* dst, const float m[16], const VertexBufferData& data, uint32_t firstVertex,
                        uint32_t vertexCount, uint32_t channelMask)
{
    // Each refusal in this function comes before the kernel call, so a false result means nothing
    // has been written and the caller can start again at the same destination.
    if (!(channelMask & kVertexChannelMaskVertex))
        return false;
    const bool normal = channelMask & kVertexChannelMaskNormal;
    const bool tangent = channelMask & kVertexChannelMaskTangent;
    if (tangent && !normal)
        return false;
    int stream = -1;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if (!(channelMask & (1u << c)))
            continue;
        const ChannelInfo& ch = data.channels[c];
        if (!ch.IsValid() || !IsPackedFloatChannel(ch, c))
            return false;
        // Every channel in stream 0: a mesh with colours or texture coordinates in a stream of their own (the
        // skinned layout) takes the per-channel path.
        if (ch.stream != 0)
            return false;
        stream = 0;
    }
    const ChannelInfo* chans = data.channels;
    // The kernel gets no separate pointer for normals, so they must follow the 12 bytes of
    // position directly.
    if (normal && chans[kShaderChannelNormal].offset != chans[kShaderChannelVertex].offset + 12)
        return false;
    // column counts the 4-byte words copied unchanged after the transformed channels and picks the
    // kernel's table column. A 4-byte colour plus an 8-byte first uv gives 3; with nothing to copy
    // it stays 0.
    int column = 0, copyOffset = -1, expected = -1;
    for (int c = kShaderChannelColor; c <= kShaderChannelTexCoord1; ++c)
    {
        if (!(channelMask & (1u << c)))
            continue;
        if (copyOffset == -1)
            copyOffset = expected = chans[c].offset;
        // Each copied channel must begin where the previous one ended, because the kernel receives
        // one source pointer for the whole block.
        if (chans[c].offset != expected)
            return false;
        expected += VertexChannelByteSize(c);
        column += VertexChannelByteSize(c) / 4;
    }
    // Addresses grow with the vertex number, so if the first and last vertices lie inside the
    // buffer, so do those between. vertexCount is at least 1 here because the caller returns early
    // on 0; otherwise the subtraction would wrap.
    const uint8_t* first = ChannelAddress(data, kShaderChannelVertex, firstVertex);
    const uint8_t* last = ChannelAddress(data, kShaderChannelVertex, firstVertex + vertexCount - 1);
    if (!first || !last)
        return false;
    // Position was checked above. The other channels sit at different offsets in the vertex, so
    // the last element of each needs its own bounds test.
    for (int c = 1; c < kShaderChannelCount; ++c)
        if ((channelMask & (1u << c)) && !ChannelAddress(data, c, firstVertex + vertexCount - 1))
            return false;
    const int row = tangent ? 2 : (normal ? 1 : 0);
    const StreamInfo& info = data.streams[stream];
    const uint8_t* streamBase = data.buffer + info.offset + size_t(firstVertex) * info.stride;
    // Without copied channels or tangents, the matching pointer falls back to the position data,
    // so the kernel still receives an address inside the buffer.
    const uint8_t* copySource = copyOffset >= 0 ? streamBase + copyOffset : first;
    const uint8_t* tangentSource = tangent ? streamBase + chans[kShaderChannelTangent].offset : first;
    Matrix4x4f matrix(m);
    TransformVerticesKernelTable[row][column](first, first + size_t(vertexCount) * info.stride, copySource, matrix, dst,
                                              info.stride, tangentSource);
    return true;
}
// Writes the masked channels of vertexCount vertices tightly packed in channel order and returns
// the number of vertices written. The destination must have room for vertexCount times the summed
// size of the masked channels; no size is passed in to check against.
uint32_t TransformVertexStream(void* destination, const float m[16], const VertexBufferData& data,
                                uint32_t firstVertex, uint32_t vertexCount, uint32_t channelMask)
{
    if (vertexCount == 0)
        return 0;
    uint8_t* dst = static_cast<uint8_t*>(destination);
    if (TryKernelTransform(dst, m, data, firstVertex, vertexCount, channelMask))
        return vertexCount;
    // The per-channel path removes a uniform scale from normals and tangents: the length of the first
    // column's x, y, z.
    const float scale = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    // A matrix with uniform scale 2 has a first column of length 2, so unscale is 0.5 and a normal
    // (0, 1, 0) that became (0, 2, 0) returns to length 1. A near-zero scale uses 1 to avoid
    // dividing by almost nothing.
    const float unscale = scale > 1e-6f ? 1.0f / scale : 1.0f;
    for (uint32_t v = firstVertex; v < firstVertex + vertexCount; ++v)
    {
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            if (!(channelMask & (1u << c)))
                continue;
            const int size = VertexChannelByteSize(c);
            // The slot is cleared first and dst advances by its size even when the source is
            // missing, so an absent channel reads as zeros and later channels keep their offsets.
            std::memset(dst, 0, size_t(size));
            const uint8_t* src = ChannelAddress(data, c, v);
            const ChannelInfo& ch = data.channels[c];
            if (src)
            {
                // The defaults cover components the channel does not store: a 3-float tangent gets
                // w = 1.
                float in[4] = {0, 0, 0, 1}, out[3];
                switch (c)
                {
                case kShaderChannelVertex:
                    ReadFloats(src, ch, 3, in);
                    Point(m, in, out);
                    std::memcpy(dst, out, 12);
                    break;
                case kShaderChannelNormal:
                    ReadFloats(src, ch, 3, in);
                    Direction(m, in, out);
                    for (float& o : out)
                        o *= unscale;
                    std::memcpy(dst, out, 12);
                    break;
                case kShaderChannelTangent:
                    ReadFloats(src, ch, 4, in);
                    Direction(m, in, out);
                    for (float& o : out)
                        o *= unscale;
                    std::memcpy(dst, out, 12);
                    // w is carried over unchanged, since the matrix acts on the direction in xyz
                    // only.
                    std::memcpy(dst + 12, &in[3], 4);
                    break;
                case kShaderChannelColor:
                    if (ch.format == kChannelFormatColor)
                        std::memcpy(dst, src, 4);
                    else if (ch.format == kChannelFormatFloat)
                    {
                        // Missing components start at 1, so a 3-float colour becomes opaque.
                        float rgba[4] = {1, 1, 1, 1};
                        ReadFloats(src, ch, 4, rgba);
                        const ColorRGBA32 color =
                            ColorRGBA32::FromColorRGBAf(ColorRGBAf(rgba[0], rgba[1], rgba[2], rgba[3]));
                        std::memcpy(dst, &color, 4);
                    }
                    break;
                default:
                    ReadFloats(src, ch, 2, in);
                    std::memcpy(dst, in, 8);
                    break;
                }
            }
            dst += size;
        }
    }
    return vertexCount;
}

void TransformSpriteVertices(void* destination, const float m[16], uint32_t byteSize, const SpriteRenderData* sprite,
                          ColorRGBA32 color, bool hasNormals, bool hasTangents)
{
    // Vertices are handled as 20-byte records, so fewer than 20 bytes hold no complete one.
    if (!sprite || !sprite->vertices || byteSize < 20)
        return;
    // Drops a trailing partial record so that the end pointer falls on a record boundary: 50 bytes
    // become 40.
    byteSize -= byteSize % 20;
    // Tangents take precedence: hasTangents selects entry 2 whatever hasNormals says.
    const int member = hasTangents ? 2 : (hasNormals ? 1 : 0);
    uint32_t packed;
    // Copies the colour's bytes as they lie in memory, which keeps their order independent of the
    // machine's endianness.
    std::memcpy(&packed, &color, 4);
    const uint8_t* begin = static_cast<const uint8_t*>(sprite->vertices);
    Matrix4x4f matrix(m);
    TransformSpriteVerticesKernelTable[member](begin, begin + byteSize, matrix, destination, packed);
}

// Job entry point. The result is null on every path, so a caller cannot tell from it whether
// vertices were skinned.
void* RunSkinningJob(void* userData)
{
    CpuSkinningJob* job = static_cast<CpuSkinningJob*>(userData);
    // A job that refers to a record is handed over whole, before the direct fields are validated.
    if (job != nullptr && job->fromRecord != 0)
    {
        RunSkinningRecord(SkinningRecordFromJob(*job));
        return nullptr;
    }
    if (!job || job->vertexCount <= 0 || !job->inVertices || !job->outVertices || !job->inSkin || !job->bones)
        return nullptr;
    SkinVerticesKernel kernel =
        SelectSkinVerticesKernel(job->bonesPerVertex, job->hasNormals != 0, job->hasTangents != 0);
    if (!kernel)
        return nullptr;
    // Bone indices come from mesh data: a record naming a bone outside the array skins nothing.
    if (job->boneCount > 0 &&
        !BoneInfluencesInRange(job->inSkin, job->bonesPerVertex, job->vertexCount, job->boneCount))
    {
        ErrorString("Skinning job has a bone index outside its bone array");
        return nullptr;
    }
    // Bytes per packed vertex: 12 for position, 12 more for a normal and 16 more for a tangent,
    // giving 12, 24 or 40. A stride of 0 or less in the job means packed.
    const int packed = job->hasTangents ? 40 : (job->hasNormals ? 24 : 12);
    const int inStride = job->inStride > 0 ? job->inStride : packed;
    const int outStride = job->outStride > 0 ? job->outStride : packed;
    const uint8_t* in = static_cast<const uint8_t*>(job->inVertices);
    uint8_t* out = static_cast<uint8_t*>(job->outVertices);
    if (inStride == packed && outStride == packed)
    {
        kernel(job->bones, in, in + size_t(job->vertexCount) * packed, job->inSkin, out);
        return nullptr;
    }
    // Strided source or destination: gather, skin packed, scatter.
    std::vector<uint8_t> source(size_t(job->vertexCount) * packed), skinned(source.size());
    // With stride 32 and a packed size of 24, 100 vertices gather into 2400 bytes. The skin data
    // is passed on as it is, because vertex order does not change.
    for (int v = 0; v < job->vertexCount; ++v)
        std::memcpy(&source[size_t(v) * packed], in + size_t(v) * inStride, size_t(packed));
    kernel(job->bones, source.data(), source.data() + source.size(), job->inSkin, skinned.data());
    // Only the packed bytes of each vertex are written back, so anything else interleaved in the
    // destination stride is preserved.
    for (int v = 0; v < job->vertexCount; ++v)
        std::memcpy(out + size_t(v) * outStride, &skinned[size_t(v) * packed], size_t(packed));
    return nullptr;
}

// The initialiser is positional, so the functions must stay in the order of the struct's members.
const MeshBatchingServices kMeshBatchingServices = {TransformVertexStream, TransformSpriteVertices, RunSkinningJob};
} // namespace

// Hands over the table's address, not a copy; the table has static storage, so the pointer stays
// valid after this returns.
void InstallMeshBatchingServices() { InstallMeshBatchingServicesTable(&kMeshBatchingServices); }
