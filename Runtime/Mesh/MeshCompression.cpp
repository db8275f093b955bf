// Mesh compression: positions, texture coordinates, normals, tangents, colours, bone weights and indices
// packed into bit vectors at one of three precision levels, and unpacked again when read.
//
// Rules kept: decompressed vertices use the float formats whatever the stream compression says (no conversion from
// Float to the compact formats). A packed vector of bit size 0 stores no bytes, so its count is bounded by what it
// describes: at most four weights and bone indices a vertex, 65536 bind poses, no more triangle indices than the
// submeshes read (a 116-byte mesh asked for 2-17 GB).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Log/Log.h"
#include "Runtime/Mesh/Mesh.h"

namespace
{
struct BitSizes
{
    int positions, uvs, normals;
};
// Levels 1 (low), 2 (medium) and 3 (high); other values select no bits.
BitSizes BitSizesOf(int level)
{
    switch (level)
    {
    case 1:
        return {20, 16, 8};
    case 2:
        return {16, 10, 8};
    case 3:
        return {10, 8, 6};
    default:
        return {0, 0, 0};
    }
}

// Gathers x, y of a three- or four-component float channel, and the signs asked for (z > 0, and w > 0).
void GatherDirections(const VertexData& data, int channel, std::vector<float>& xy, std::vector<uint32_t>& signs,
                      bool withW)
{
    const uint8_t* base = data.GetChannelPointer(channel);
    const uint32_t stride = data.GetChannelStride(channel);
    const uint32_t n = data.GetVertexCount();
    xy.resize(size_t(n) * 2);
    signs.clear();
    for (uint32_t v = 0; v < n; ++v)
    {
        float value[4] = {0, 0, 0, 0};
        std::memcpy(value, base + size_t(v) * stride, withW ? 16 : 12);
        xy[2 * v] = value[0];
        xy[2 * v + 1] = value[1];
        signs.push_back(value[2] > 0.0f ? 1u : 0u);
        if (withW)
            signs.push_back(value[3] > 0.0f ? 1u : 0u);
    }
}

// Rebuilds z from a unit vector's x and y: sqrt(1 - x² - y²), or x and y rescaled to length 1 with z = 0.
void RebuildZ(float& x, float& y, float& z, bool positive)
{
    const float zz = 1.0f - x * x - y * y;
    if (zz >= 0.0f)
        z = std::sqrt(zz);
    else
    {
        const float length = std::sqrt(x * x + y * y);
        x /= length;
        y /= length;
        z = 0.0f;
    }
    if (!positive)
        z = -z;
}
} // namespace

void Mesh::CompressMesh(CompressedMesh& out, int level) const
{
    out = CompressedMesh();
    const BitSizes bits = BitSizesOf(level);
    const uint32_t n = GetVertexCount();
    const VertexData& data = m_VertexData;
    // Packing reads floats: a channel in a compact format is not packed (it arrives compact only from files).
    auto floats = [&](int channel, int dimension)
    {
        const ChannelInfo& info = data.GetChannels()[channel];
        return info.format == kChannelFormatFloat && info.dimension >= dimension ? data.GetChannelPointer(channel)
                                                                                 : nullptr;
    };
    // Positions straight from the stream.
    if (const uint8_t* positions = floats(kShaderChannelVertex, 3))
        out.m_Vertices.PackFloats(reinterpret_cast<const float*>(positions), 3,
                                  data.GetChannelStride(kShaderChannelVertex), n, bits.positions, false);
    // Every index of every submesh.
    std::vector<uint16_t> indices(m_IndexBuffer.size() / 2);
    if (!indices.empty())
        std::memcpy(indices.data(), m_IndexBuffer.data(), indices.size() * 2);
    out.m_Triangles.PackInts16(indices.data(), static_cast<uint32_t>(indices.size()));
    // Texture coordinates: uv0 of every vertex, then uv1 of every vertex.
    const uint8_t* uv0 = floats(kShaderChannelTexCoord0, 2);
    const uint8_t* uv1 = floats(kShaderChannelTexCoord1, 2);
    if (uv0 != nullptr && uv1 != nullptr)
    {
        std::vector<float> pairs(size_t(n) * 4);
        for (uint32_t v = 0; v < n; ++v)
        {
            std::memcpy(&pairs[2 * v], uv0 + size_t(v) * data.GetChannelStride(kShaderChannelTexCoord0), 8);
            std::memcpy(&pairs[2 * (size_t(n) + v)], uv1 + size_t(v) * data.GetChannelStride(kShaderChannelTexCoord1),
                        8);
        }
        out.m_UV.PackFloats(pairs.data(), 2, 8, n * 2, bits.uvs, true);
    }
    else if (uv0 != nullptr)
        out.m_UV.PackFloats(reinterpret_cast<const float*>(uv0), 2, data.GetChannelStride(kShaderChannelTexCoord0), n,
                            bits.uvs, true);
    else if (uv1 != nullptr)
        ErrorString("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel. UVs "
                    "will be dropped.");
    std::vector<float> xy;
    std::vector<uint32_t> signs;
    if (floats(kShaderChannelNormal, 3) != nullptr)
    {
        GatherDirections(data, kShaderChannelNormal, xy, signs, false);
        out.m_Normals.PackFloats(xy.data(), 2, 8, n, bits.normals, false);
        out.m_NormalSigns.PackInts(signs.data(), static_cast<uint32_t>(signs.size()));
    }
    if (floats(kShaderChannelTangent, 4) != nullptr)
    {
        GatherDirections(data, kShaderChannelTangent, xy, signs, true);
        out.m_Tangents.PackFloats(xy.data(), 2, 8, n, bits.normals, false);
        out.m_TangentSigns.PackInts(signs.data(), static_cast<uint32_t>(signs.size()));
    }
    if (const uint8_t* colors = data.GetChannels()[kShaderChannelColor].format == kChannelFormatColor
                                    ? data.GetChannelPointer(kShaderChannelColor)
                                    : nullptr)
    {
        std::vector<uint32_t> values(n);
        for (uint32_t v = 0; v < n; ++v)
            std::memcpy(&values[v], colors + size_t(v) * data.GetChannelStride(kShaderChannelColor), 4);
        out.m_Colors.PackInts(values.data(), n);
    }
    if (!m_Skin.empty())
    {
        std::vector<uint32_t> weights, bones;
        for (const BoneInfluence& influence : m_Skin)
        {
            int last = 0;
            for (int j = 3; j >= 1; --j)
                if (influence.weight[j] != 0.0f)
                {
                    last = j;
                    break;
                }
            uint32_t sum = 0;
            for (int j = 0; j <= 2 && j <= last && sum <= 30; ++j)
            {
                const float product = influence.weight[j] * 31.0f;
                const uint32_t q = product > 0.0f ? std::min<uint32_t>(uint32_t(product), 31) : 0;
                weights.push_back(q);
                bones.push_back(uint32_t(influence.boneIndex[j]));
                sum += q;
            }
            if (last <= 2 && sum <= 30)
                weights.back() += 31 - sum;
            else if (last == 3 && sum <= 30)
                bones.push_back(uint32_t(influence.boneIndex[3]));
        }
        out.m_Weights.PackInts(weights.data(), static_cast<uint32_t>(weights.size()));
        out.m_BoneIndices.PackInts(bones.data(), static_cast<uint32_t>(bones.size()));
    }
}

bool Mesh::DecompressMesh(const CompressedMesh& compressed)
{
    // Every vector must hold exactly the bytes its count and bit size need, and the vectors must agree.
    const PackedFloatVector* floats[] = {&compressed.m_Vertices, &compressed.m_UV, &compressed.m_BindPoses,
                                         &compressed.m_Normals, &compressed.m_Tangents};
    const PackedIntVector* ints[] = {&compressed.m_Weights,     &compressed.m_NormalSigns, &compressed.m_TangentSigns,
                                     &compressed.m_BoneIndices, &compressed.m_Triangles,   &compressed.m_Colors};
    for (const PackedFloatVector* v : floats)
        if (!PackedBitVectorSizeMatches(v->m_NumItems, v->m_BitSize, v->m_Data.size()))
            return false;
    for (const PackedIntVector* v : ints)
        if (!PackedBitVectorSizeMatches(v->m_NumItems, v->m_BitSize, v->m_Data.size()))
            return false;
    const uint64_t n = compressed.m_Vertices.m_NumItems / 3;
    auto sized = [&](uint32_t items, uint64_t expected) { return items == 0 || items == expected; };
    if (compressed.m_Vertices.m_NumItems % 3 != 0 || n > uint64_t(kMaxVertexCount) ||
        (compressed.m_Triangles.m_BitSize > 16) || !sized(compressed.m_Normals.m_NumItems, 2 * n) ||
        compressed.m_NormalSigns.m_NumItems != (compressed.m_Normals.m_NumItems != 0 ? n : 0) ||
        !sized(compressed.m_Tangents.m_NumItems, 2 * n) ||
        compressed.m_TangentSigns.m_NumItems != (compressed.m_Tangents.m_NumItems != 0 ? 2 * n : 0) ||
        !sized(compressed.m_Colors.m_NumItems, n) || compressed.m_BindPoses.m_NumItems % 16 != 0 ||
        (compressed.m_UV.m_NumItems != 0 && compressed.m_UV.m_NumItems != 2 * n && compressed.m_UV.m_NumItems != 4 * n))
        return false;
    // A vector of bit size 0 stores no bytes, so its bytes bound nothing: the counts are bounded by what they
    // describe: at most four influences per vertex and 65536 bind poses of 16 floats (far beyond any skinned
    // mesh's bones). Zero-bit triangle indices all name vertex 0, so every triangle is degenerate: at most one
    // such triangle per vertex is taken (the stored form also bounds them by its submeshes, Mesh::Transfer).
    if (compressed.m_Weights.m_NumItems > 4 * n || compressed.m_BoneIndices.m_NumItems > 4 * n ||
        compressed.m_BindPoses.m_NumItems > 16u * 65536u ||
        (compressed.m_Triangles.m_BitSize == 0 && compressed.m_Triangles.m_NumItems > 3 * std::max<uint64_t>(n, 1)))
        return false;

    m_IndexBuffer.assign(size_t(compressed.m_Triangles.m_NumItems) * 2, 0);
    std::vector<uint16_t> indices(compressed.m_Triangles.m_NumItems);
    compressed.m_Triangles.UnpackInts16(indices.data());
    if (!indices.empty())
        std::memcpy(m_IndexBuffer.data(), indices.data(), indices.size() * 2);

    const uint32_t count = static_cast<uint32_t>(n);
    uint32_t mask = 0;
    if (compressed.m_Vertices.m_NumItems != 0)
        mask |= kVertexChannelMaskVertex;
    if (compressed.m_Normals.m_NumItems != 0)
        mask |= kVertexChannelMaskNormal;
    if (compressed.m_UV.m_NumItems != 0)
        mask |= kVertexChannelMaskTexCoord0;
    if (compressed.m_UV.m_NumItems == 4 * n && n != 0)
        mask |= kVertexChannelMaskTexCoord1;
    if (compressed.m_Tangents.m_NumItems != 0)
        mask |= kVertexChannelMaskTangent;
    if (compressed.m_Colors.m_NumItems != 0)
        mask |= kVertexChannelMaskColor;

    // Skin first: bone weights decide the stream layout.
    m_Skin.clear();
    if (compressed.m_Weights.m_NumItems != 0)
    {
        std::vector<uint32_t> weights(compressed.m_Weights.m_NumItems), bones(compressed.m_BoneIndices.m_NumItems);
        compressed.m_Weights.UnpackInts(weights.data());
        compressed.m_BoneIndices.UnpackInts(bones.data());
        m_Skin.resize(count);
        size_t bone = 0;
        uint32_t v = 0, j = 0, sum = 0;
        for (size_t w = 0; w < weights.size(); ++w)
        {
            // More weights or fewer bone indices than the vertices take: damaged.
            if (v >= count || bone >= bones.size())
                return false;
            BoneInfluence& influence = m_Skin[v];
            influence.weight[j] = static_cast<float>(weights[w] / 31.0);
            influence.boneIndex[j] = static_cast<int32_t>(bones[bone++]);
            sum += weights[w];
            if (sum >= 31)
            {
                for (uint32_t k = j + 1; k < 4; ++k)
                    influence.weight[k] = 0.0f, influence.boneIndex[k] = 0;
                ++v, j = 0, sum = 0;
            }
            else if (j + 1 == 3)
            {
                if (bone >= bones.size())
                    return false;
                influence.weight[3] = static_cast<float>((31 - sum) / 31.0);
                influence.boneIndex[3] = static_cast<int32_t>(bones[bone++]);
                ++v, j = 0, sum = 0;
            }
            else
                ++j;
        }
        if (v != count)
            return false;
    }

    VertexData empty;
    m_VertexData.Swap(empty);
    // Unpacked values are floats: the default formats hold them whatever the stream compression says.
    ResizeVertices(count, mask, GetStreamsLayout(), GetDefaultChannelFormats());
    if (count == 0)
        return true;
    if (uint8_t* positions = m_VertexData.GetChannelPointer(kShaderChannelVertex))
        compressed.m_Vertices.UnpackFloats(reinterpret_cast<float*>(positions), 3,
                                           m_VertexData.GetChannelStride(kShaderChannelVertex), 0, count);
    if (uint8_t* uv0 = m_VertexData.GetChannelPointer(kShaderChannelTexCoord0))
        compressed.m_UV.UnpackFloats(reinterpret_cast<float*>(uv0), 2,
                                     m_VertexData.GetChannelStride(kShaderChannelTexCoord0), 0, count);
    if (uint8_t* uv1 = m_VertexData.GetChannelPointer(kShaderChannelTexCoord1))
        compressed.m_UV.UnpackFloats(reinterpret_cast<float*>(uv1), 2,
                                     m_VertexData.GetChannelStride(kShaderChannelTexCoord1), 2 * count, count);
    m_BindPose.clear();
    if (compressed.m_BindPoses.m_NumItems != 0)
    {
        std::vector<float> poses(compressed.m_BindPoses.m_NumItems);
        compressed.m_BindPoses.UnpackFloats(poses.data(), 1, 4, 0, -1);
        m_BindPose.resize(poses.size() / 16);
        for (size_t p = 0; p < m_BindPose.size(); ++p)
            std::memcpy(m_BindPose[p].m_Data, &poses[16 * p], 64);
    }
    auto unpackDirections = [&](const PackedFloatVector& packed, const PackedIntVector& packedSigns, int channel,
                                bool withW)
    {
        uint8_t* out = m_VertexData.GetChannelPointer(channel);
        if (out == nullptr)
            return;
        const uint32_t stride = m_VertexData.GetChannelStride(channel);
        std::vector<float> xy(packed.m_NumItems);
        std::vector<uint32_t> signs(packedSigns.m_NumItems);
        packed.UnpackFloats(xy.data(), 2, 8, 0, -1);
        packedSigns.UnpackInts(signs.data());
        for (uint32_t v = 0; v < count; ++v)
        {
            float value[4] = {xy[2 * v], xy[2 * v + 1], 0.0f, 0.0f};
            const uint32_t perVertex = withW ? 2 : 1;
            RebuildZ(value[0], value[1], value[2], signs[perVertex * v] != 0);
            if (withW)
                value[3] = signs[2 * v + 1] != 0 ? 1.0f : -1.0f;
            std::memcpy(out + size_t(v) * stride, value, withW ? 16 : 12);
        }
    };
    unpackDirections(compressed.m_Normals, compressed.m_NormalSigns, kShaderChannelNormal, false);
    unpackDirections(compressed.m_Tangents, compressed.m_TangentSigns, kShaderChannelTangent, true);
    if (uint8_t* colors = m_VertexData.GetChannelPointer(kShaderChannelColor))
    {
        std::vector<uint32_t> values(count);
        compressed.m_Colors.UnpackInts(values.data());
        for (uint32_t v = 0; v < count; ++v)
            std::memcpy(colors + size_t(v) * m_VertexData.GetChannelStride(kShaderChannelColor), &values[v], 4);
    }
    return true;
}
