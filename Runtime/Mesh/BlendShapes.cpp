// Applying a mesh's blend shapes to a copy of its skinned stream: the channels' weights resolved to frames,
// each frame's sparse deltas added at its weight.
//
// Rules kept: deltas naming no vertex of the record, shapes outside the deltas and channels whose frames lie outside
// the shapes or full weights are skipped; a weight past a channel's last full weight applies the last frame fully.
#include <algorithm>
#include <cstring>

#include "Runtime/Mesh/BlendShapeData.h"
#include "Runtime/Mesh/MeshSkinning.h"

namespace
{
void AddScaled(uint8_t* at, const Vector3f& delta, float weight)
{
    float v[3];
    std::memcpy(v, at, 12);
    v[0] += delta.x * weight;
    v[1] += delta.y * weight;
    v[2] += delta.z * weight;
    std::memcpy(at, v, 12);
}

// Members: 0 positions, 1 positions and normals, 2 positions, normals and tangents.
template <int Members>
void AddDeltas(const BlendShapeVertex* begin, const BlendShapeVertex* end, const SkinningRecord& record,
               uint8_t* output, float weight)
{
    for (const BlendShapeVertex* d = begin; d != end; ++d)
    {
        // A delta naming no vertex of the record is ignored.
        if (d->index >= uint32_t(record.vertexCount))
            continue;
        uint8_t* vertex = output + size_t(d->index) * size_t(record.inStride);
        AddScaled(vertex, d->vertex, weight);
        if (Members >= 1)
            AddScaled(vertex + record.normalOffset, d->normal, weight);
        if (Members >= 2)
            AddScaled(vertex + record.tangentOffset, d->tangent, weight);
    }
}
} // namespace

void ApplyBlendShape(const MeshBlendShape& shape, const BlendShapeData& data, const SkinningRecord& record,
                     void* output, float weight)
{
    if (!(weight > 0.0001f))
        return;
    weight = std::min(weight, 1.0f);
    if (uint64_t(shape.firstVertex) + shape.vertexCount > data.vertices.size())
        return;
    const BlendShapeVertex* begin = data.vertices.data() + shape.firstVertex;
    const BlendShapeVertex* end = begin + shape.vertexCount;
    uint8_t* out = static_cast<uint8_t*>(output);
    if (record.skinNormals && record.skinTangents && shape.hasNormals && shape.hasTangents)
        AddDeltas<2>(begin, end, record, out, weight);
    else if (record.skinNormals && shape.hasNormals)
        AddDeltas<1>(begin, end, record, out, weight);
    else
        AddDeltas<0>(begin, end, record, out, weight);
}

void ApplyBlendShapes(const SkinningRecord& record, void* output)
{
    if (record.vertexCount <= 0 || record.inStride <= 0)
        return;
    std::memcpy(output, record.inVertices, size_t(record.inStride) * size_t(record.vertexCount));
    const BlendShapeData* data = record.blendShapeData;
    if (data == nullptr || record.blendWeights == nullptr)
        return;
    const size_t channelCount = std::min(size_t(std::max(record.blendShapeCount, 0)), data->channels.size());
    for (size_t c = 0; c < channelCount; ++c)
    {
        float w = record.blendWeights[c];
        if (!(w > 0.0001f))
            continue;
        const MeshBlendShapeChannel& channel = data->channels[c];
        const int32_t first = channel.frameIndex, n = channel.frameCount;
        if (first < 0 || n <= 0 || uint64_t(first) + uint64_t(n) > data->shapes.size() ||
            uint64_t(first) + uint64_t(n) > data->fullWeights.size())
            continue;
        const float* full = data->fullWeights.data() + first;
        const MeshBlendShape* frames = data->shapes.data() + first;
        if (w < full[0] || n == 1)
        {
            ApplyBlendShape(frames[0], *data, record, output, w / full[0]);
            continue;
        }
        // Past the last frame's full weight the last frame applies fully.
        w = std::min(w, full[n - 1]);
        int j = 0;
        while (j + 2 < n && full[j + 1] < w)
            ++j;
        const float lo = full[j], hi = full[j + 1];
        const float t = hi > lo ? (w - lo) / (hi - lo) : 1.0f;
        ApplyBlendShape(frames[j], *data, record, output, 1.0f - t);
        ApplyBlendShape(frames[j + 1], *data, record, output, t);
    }
}
