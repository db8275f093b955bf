// A mesh's blend shapes as stored: sparse vertex deltas grouped into shapes (frames), named channels that
// each own one or more frames, and the channel weight at which each frame applies fully.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Math/Vector3.h"

struct StoredVector3
{
    Vector3f& v;
    static const char* GetTypeString() { return "Vector3f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(v.x, "x");
        transfer.Transfer(v.y, "y");
        transfer.Transfer(v.z, "z");
    }
};

struct BlendShapeVertex
{
    Vector3f vertex;
    Vector3f normal;
    Vector3f tangent;
    uint32_t index = 0;

    static const char* GetTypeString() { return "BlendShapeVertex"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        StoredVector3 v{vertex}, n{normal}, t{tangent};
        transfer.Transfer(v, "vertex", 0x200000);
        transfer.Transfer(n, "normal", 0x200000);
        transfer.Transfer(t, "tangent", 0x200000);
        transfer.Transfer(index, "index");
    }
};

struct MeshBlendShape
{
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    bool hasNormals = false;
    bool hasTangents = false;

    static const char* GetTypeString() { return "MeshBlendShape"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(hasNormals, "hasNormals");
        transfer.Transfer(hasTangents, "hasTangents");
        transfer.Align();
    }
};

struct MeshBlendShapeChannel
{
    std::string name;
    uint32_t nameHash = 0;
    int32_t frameIndex = 0;
    int32_t frameCount = 0;

    static const char* GetTypeString() { return "MeshBlendShapeChannel"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Align();
        transfer.Transfer(nameHash, "nameHash");
        transfer.Transfer(frameIndex, "frameIndex");
        transfer.Transfer(frameCount, "frameCount");
    }
};

struct BlendShapeData
{
    std::vector<BlendShapeVertex> vertices;
    std::vector<MeshBlendShape> shapes;
    std::vector<MeshBlendShapeChannel> channels;
    std::vector<float> fullWeights;

    void Clear()
    {
        vertices.clear();
        shapes.clear();
        channels.clear();
        fullWeights.clear();
    }
    // Every shape's entries inside `vertices`, every index below the vertex count, every channel's frames
    // inside `shapes` and `fullWeights`: what a reader checks before the data is used.
    bool IsValid(uint32_t vertexCount) const
    {
        for (const BlendShapeVertex& v : vertices)
            if (v.index >= vertexCount)
                return false;
        for (const MeshBlendShape& s : shapes)
            if (uint64_t(s.firstVertex) + s.vertexCount > vertices.size())
                return false;
        if (fullWeights.size() != shapes.size())
            return false;
        for (const MeshBlendShapeChannel& c : channels)
            if (c.frameIndex < 0 || c.frameCount < 0 || uint64_t(c.frameIndex) + uint64_t(c.frameCount) > shapes.size())
                return false;
        return true;
    }

    // The channel's name; "" for an index outside the channels.
    const std::string& GetChannelName(int index) const
    {
        static const std::string kNone;
        return index < 0 || size_t(index) >= channels.size() ? kNone : channels[size_t(index)].name;
    }
    // First channel with exactly this name, or -1.
    int GetChannelIndex(const std::string& name) const
    {
        for (size_t i = 0; i < channels.size(); ++i)
            if (channels[i].name == name)
                return int(i);
        return -1;
    }
    // First channel whose stored name hash equals it, or -1.
    int GetChannelIndexByHash(uint32_t hash) const
    {
        for (size_t i = 0; i < channels.size(); ++i)
            if (channels[i].nameHash == hash)
                return int(i);
        return -1;
    }

    static const char* GetTypeString() { return "BlendShapeData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(vertices, "vertices");
        transfer.Transfer(shapes, "shapes");
        transfer.Transfer(channels, "channels");
        transfer.Transfer(fullWeights, "fullWeights");
    }
};

struct SkinningRecord;

// output = the record's input vertices (stride × vertex count bytes) plus the weighted deltas of every
// channel whose weight (the record's blend weights) is above 0.0001; a weight between two frames' full
// weights splits between them, a weight past the last frame's full weight applies that frame fully.
void ApplyBlendShapes(const SkinningRecord& record, void* output);
// Adds one shape's deltas at weight (at most 1; nothing at 0.0001 or less): positions, plus normals when
// the record skins normals and the shape has them, plus tangents when both do.
void ApplyBlendShape(const MeshBlendShape& shape, const BlendShapeData& data, const SkinningRecord& record,
                     void* output, float weight);
