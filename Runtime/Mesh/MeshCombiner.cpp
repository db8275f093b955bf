// Mesh combining: the checks over every instance, then the vertex channels written straight into the
// target's vertex block through each channel's stride, then the indices.
//
// Rules kept: a result of more than 65535 vertices is refused ("Cannot combine into mesh %s: the result would have
// %u vertices, more than 65535."), the target unchanged; the combined mesh has the float vertex formats (a
// compressed target is made uncompressed); when the first instance has no mesh, the first usable skinned source
// names the root bone.
#include "Runtime/Mesh/MeshCombiner.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Runtime/Log/Log.h"
#include "Runtime/Mesh/Mesh.h"

namespace MeshCombinerDetail
{
namespace
{
// A usable instance contributes vertices and triangles: it has a mesh with vertices and a valid submesh.
bool IsValidSubMesh(const CombineInstance& instance)
{
    // The null test must come first because the last test dereferences the mesh. The sign is
    // checked before the index is converted to unsigned.
    return instance.mesh != nullptr && instance.subMeshIndex >= 0 &&
           uint32_t(instance.subMeshIndex) < instance.mesh->GetSubMeshCount();
}
// Sum and the vertex pass share this test, so the number of vertices allocated equals the number
// written.
bool IsUsable(const CombineInstance& instance)
{
    return IsValidSubMesh(instance) && instance.mesh->GetVertexCount() != 0 &&
           instance.mesh->GetVertexData().GetData() != nullptr;
}
// x and y scale a texture coordinate, z and w offset it. The comparison is exact, so the smallest
// difference makes Sum add a second uv channel to the result.
bool IsIdentityTiling(const Vector4f& t) { return t.x == 1.0f && t.y == 1.0f && t.z == 0.0f && t.w == 0.0f; }

// The attribute lets the compiler check the arguments against the format string at each call.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    // Text beyond 1023 characters is cut off, and the result is still terminated.
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return text;
}

// One channel of a mesh: its first element and the bytes between elements; the format says how to read it.
struct ChannelAccess
{
    // Null stands for an absent channel, which callers test through the bool conversion. The
    // pointer refers directly into the mesh's vertex block, so it must not outlive a resize or
    // clear of that mesh.
    const uint8_t* data = nullptr;
    uint32_t stride = 0;
    uint8_t format = 0;
    uint8_t dimension = 0;
    explicit operator bool() const { return data != nullptr; }
};
ChannelAccess Channel(const Mesh& mesh, int channel)
{
    const VertexData& vertices = mesh.GetVertexData();
    const ChannelInfo& info = vertices.GetChannels()[channel];
    return {vertices.GetChannelPointer(channel), vertices.GetChannelStride(channel), info.format, info.dimension};
}

// Up to four components of element v as floats (the compact formats widened as a copy between layouts
// widens them); missing components stay as `out` had them.
void ReadFloats(const ChannelAccess& channel, uint32_t v, float* out, int components)
{
    // Elements are read with memcpy because a strided address need not be aligned for a float or a
    // 16-bit value.
    const uint8_t* element = channel.data + size_t(v) * channel.stride;
    const int n = std::min<int>(components, channel.dimension);
    for (int i = 0; i < n; ++i)
    {
        switch (channel.format)
        {
        case kChannelFormatFloat:
            std::memcpy(&out[i], element + 4 * i, 4);
            break;
        case kChannelFormatFloat16:
        {
            uint16_t half;
            std::memcpy(&half, element + 2 * i, 2);
            out[i] = HalfToFloat(half);
            break;
        }
        case kChannelFormatByte:
            // Maps the byte range to -1..1: 0 gives -1, 255 gives 1, and 128 gives about 0.004.
            out[i] = float(element[i]) / 255.0f * 2.0f - 1.0f;
            break;
        default:
            break;
        }
    }
}

// The target's channel, written as floats (the combined mesh has the float formats).
struct TargetChannel
{
    // Write checks neither a null pointer nor the vertex number. The channel must therefore
    // already exist in the target, and v must be below its vertex count.
    uint8_t* data = nullptr;
    uint32_t stride = 0;
    void Write(uint32_t v, const void* value, size_t bytes) const { std::memcpy(data + size_t(v) * stride, value, bytes); }
};
// Must be called after ResizeVertices has laid out the target, since the pointer and stride
// describe the storage as it is at that moment.
TargetChannel Target(Mesh& mesh, int channel)
{
    const VertexData& vertices = mesh.GetVertexData();
    return {vertices.GetChannelPointer(channel), vertices.GetChannelStride(channel)};
}

// The matrix for normals and tangents: the inverse transpose under a non-uniform scale (then the results
// need normalising), else the rotation alone. Column-major 3x3.
struct NormalMatrix
{
    float m[9];
    bool normalise = false;

    explicit NormalMatrix(const Matrix4x4f& transform)
    {
        // The scale type decides the matrix. For a stretch of (2, 1, 1) the inverse transpose has
        // diagonal (0.5, 1, 1), so a normal (0.707, 0.707, 0) becomes (0.354, 0.707, 0) and,
        // normalised, (0.447, 0.894, 0), still perpendicular to its surface.
        float scale = 1.0f;
        if (ComputeMatrixScaleType(transform, scale, 1e-5f) == kNonUniformScaleTransform)
        {
            Matrix4x4f inverse;
            Matrix4x4f::InvertAffine(transform, inverse);
            // Swapping row and column in Get performs the transpose while the result is stored by
            // columns.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    m[r + 3 * c] = inverse.Get(c, r);
            normalise = true;
        }
        else
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    m[r + 3 * c] = transform.Get(r, c) / scale;
    }
    // Transforms v in place. The result is built in a temporary because every row needs all three
    // original components, and only three floats are written back.
    void Apply(float* v) const
    {
        float out[3];
        for (int r = 0; r < 3; ++r)
            out[r] = m[r] * v[0] + m[r + 3] * v[1] + m[r + 6] * v[2];
        if (normalise)
        {
            const float length = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
            // A zero vector stays zero instead of being divided by its length.
            if (length > 0.0f)
                for (float& c : out)
                    c /= length;
        }
        std::memcpy(v, out, sizeof(out));
    }
};

// Determinant of the upper-left 3x3: below 0 for a mirroring matrix.
float Determinant3x3(const Matrix4x4f& m)
{
    // The triple product of the axes. Mirroring one axis, as in a scale of (-1, 1, 1), gives -1;
    // mirroring two gives +1, which is a rotation and needs no change of winding.
    return Dot(m.GetAxisZ(), Cross(m.GetAxisX(), m.GetAxisY()));
}

// What the usable instances bring: vertex and bind-pose totals and the channels of the result.
struct Totals
{
    uint64_t vertices = 0; // wide: a long array of large meshes must not wrap past the limit
    // Used only to reserve space; the real bone offsets come from the growing bind-pose array.
    uint32_t bindPoses = 0;
    uint32_t channels = kVertexChannelMaskVertex;
    bool skinned = false;
};
// Collects the union over the usable instances: a single source with normals gives the whole
// result normals, and sources without them are filled with defaults when written. A mesh listed
// twice is counted twice, because its vertices are also written twice.
Totals Sum(const std::vector<CombineInstance>& instances)
{
    Totals totals;
    for (const CombineInstance& instance : instances)
    {
        if (!IsUsable(instance))
            continue;
        const Mesh& mesh = *instance.mesh;
        totals.vertices += mesh.GetVertexCount();
        totals.bindPoses += uint32_t(mesh.GetBindposes().size());
        const uint32_t has = mesh.GetAvailableChannels();
        totals.channels |= has & (kVertexChannelMaskNormal | kVertexChannelMaskColor | kVertexChannelMaskTexCoord0 |
                                  kVertexChannelMaskTexCoord1 | kVertexChannelMaskTangent);
        // A tiling has to be stored in the second uv set, so that channel is added even when no
        // source has it.
        if (!IsIdentityTiling(instance.lightmapTilingOffset))
            totals.channels |= kVertexChannelMaskTexCoord1;
        // Weights without bind poses, or the reverse, do not make the result skinned.
        if (!mesh.GetBoneWeights().empty() && !mesh.GetBindposes().empty())
            totals.skinned = true;
    }
    return totals;
}

// One usable instance's vertices into the target at `first`.
void WriteInstanceVertices(const CombineInstance& instance, const NormalMatrix& normals, bool useMatrices,
                           uint32_t resultChannels, Mesh& target, uint32_t first)
{
    // Writes one channel at a time, going by the channels of the result and not those of the
    // source, so every element of the target range gets a value. The range first to first + count
    // must lie inside the resized target.
    const Mesh& source = *instance.mesh;
    const uint32_t count = source.GetVertexCount();

    const ChannelAccess positions = Channel(source, kShaderChannelVertex);
    const TargetChannel outPositions = Target(target, kShaderChannelVertex);
    for (uint32_t v = 0; v < count; ++v)
    {
        // A source without a position channel collapses to the origin, or to the transform's
        // translation when matrices are used.
        float p[3] = {0, 0, 0};
        if (positions)
            ReadFloats(positions, v, p, 3);
        Vector3f point(p[0], p[1], p[2]);
        if (useMatrices)
            point = instance.transform.MultiplyPoint3(point);
        outPositions.Write(first + v, &point, 12);
    }

    if (resultChannels & kVertexChannelMaskNormal)
    {
        const ChannelAccess in = Channel(source, kShaderChannelNormal);
        const TargetChannel out = Target(target, kShaderChannelNormal);
        for (uint32_t v = 0; v < count; ++v)
        {
            // The default normal is written as it is; the matrix is applied only to normals the
            // source really has.
            float n[3] = {0, 1, 0};
            if (in)
            {
                ReadFloats(in, v, n, 3);
                if (useMatrices)
                    normals.Apply(n);
            }
            out.Write(first + v, n, 12);
        }
    }
    if (resultChannels & kVertexChannelMaskTangent)
    {
        const ChannelAccess in = Channel(source, kShaderChannelTangent);
        const TargetChannel out = Target(target, kShaderChannelTangent);
        for (uint32_t v = 0; v < count; ++v)
        {
            float t[4] = {1, 0, 0, 1};
            if (in)
            {
                ReadFloats(in, v, t, 4);
                if (useMatrices)
                    normals.Apply(t); // xyz; w kept
            }
            out.Write(first + v, t, 16);
        }
    }
    if (resultChannels & kVertexChannelMaskTexCoord0)
    {
        const ChannelAccess in = Channel(source, kShaderChannelTexCoord0);
        const TargetChannel out = Target(target, kShaderChannelTexCoord0);
        for (uint32_t v = 0; v < count; ++v)
        {
            float uv[2] = {0, 0};
            if (in)
                ReadFloats(in, v, uv, 2);
            out.Write(first + v, uv, 8);
        }
    }
    if (resultChannels & kVertexChannelMaskTexCoord1)
    {
        // The second set, or the first when the source has no second one.
        ChannelAccess in = Channel(source, kShaderChannelTexCoord1);
        // Unwrapped meshes often have just one uv set, so the fallback lets tiling still place
        // them in the second.
        if (!in)
            in = Channel(source, kShaderChannelTexCoord0);
        const Vector4f& tiling = instance.lightmapTilingOffset;
        // Computed once before the loop, since the tiling is the same for all vertices of the
        // instance.
        const bool tile = !IsIdentityTiling(tiling);
        const TargetChannel out = Target(target, kShaderChannelTexCoord1);
        for (uint32_t v = 0; v < count; ++v)
        {
            float uv[2] = {0, 0};
            if (in)
                ReadFloats(in, v, uv, 2);
            if (tile)
            {
                // With a tiling of (0.25, 0.25, 0.5, 0), uv (0.5, 0.5) becomes (0.625, 0.125). A
                // source without any uv lands on the offset (0.5, 0).
                uv[0] = tiling.x * uv[0] + tiling.z;
                uv[1] = tiling.y * uv[1] + tiling.w;
            }
            out.Write(first + v, uv, 8);
        }
    }
    if (resultChannels & kVertexChannelMaskColor)
    {
        const ChannelAccess in = Channel(source, kShaderChannelColor);
        const TargetChannel out = Target(target, kShaderChannelColor);
        const uint8_t white[4] = {0xFF, 0xFF, 0xFF, 0xFF};
        // Colours are copied as raw 4-byte values. A source with no colours, or with colours in
        // another format, is written as white.
        for (uint32_t v = 0; v < count; ++v)
            out.Write(first + v, in && in.format == kChannelFormatColor ? in.data + size_t(v) * in.stride : white, 4);
    }
}
} // namespace
} // namespace MeshCombinerDetail

// Runs in three stages: checks, vertices, indices. Each refusal returns before CombineMeshVertices
// clears the target, so a failed call leaves the old contents intact. Null meshes and invalid
// submeshes only warn and are skipped later, while an unreadable source stops the whole combine.
void CombineMeshes(const std::vector<CombineInstance>& instances, Mesh& target, bool mergeSubMeshes, bool useMatrices)
{
    using namespace MeshCombinerDetail;
    if (!target.IsReadable())
    {
        ErrorString(Format("Cannot combine into mesh that does not allow access: %s", target.GetName()),
                    target.GetInstanceID());
        return;
    }
    for (size_t i = 0; i < instances.size(); ++i)
    {
        const Mesh* mesh = instances[i].mesh;
        if (mesh == nullptr)
        {
            WarningString(Format("Combine mesh instance %zu is null.", i), target.GetInstanceID());
            continue;
        }
        // No continue here: a mesh with an invalid submesh contributes nothing, yet it must still
        // pass the access and self-reference checks below.
        if (!IsValidSubMesh(instances[i]))
            WarningString(Format("Submesh index %d is invalid for mesh %s.", instances[i].subMeshIndex, mesh->GetName()),
                          mesh->GetInstanceID());
        if (!mesh->IsReadable())
        {
            ErrorString(Format("Cannot combine mesh that does not allow access: %s", mesh->GetName()),
                        mesh->GetInstanceID());
            return;
        }
        // The target is cleared before the sources are read, so a source that is also the target
        // would lose its data first.
        if (mesh == &target)
        {
            ErrorString(Format("Cannot combine into a mesh that is also in the CombineInstances input: %s",
                               target.GetName()),
                        target.GetInstanceID());
            return;
        }
    }
    // 16-bit indices address at most 65535 vertices, which is also all a mesh may hold.
    const uint64_t vertexCount = Sum(instances).vertices;
    // The comparison is made on the 64-bit total, before anything narrows it to 32 bits.
    if (vertexCount > uint64_t(Mesh::kMaxVertexCount))
    {
        ErrorString(Format("Cannot combine into mesh %s: the result would have %llu vertices, more than %d.",
                           target.GetName(), static_cast<unsigned long long>(vertexCount), Mesh::kMaxVertexCount),
                    target.GetInstanceID());
        return;
    }

    // The name is copied before the target is cleared, and CombineMeshVertices sets it again
    // afterwards.
    const std::string name = target.GetName();
    CombineMeshVertices(instances, name, target, useMatrices);
    // Must follow the vertex pass, which clears the target. The final false makes the indices use
    // a running vertex base, in step with the order in which vertices were written.
    CombineMeshIndices(instances, target, mergeSubMeshes, false);
    target.RecalculateBounds();
    target.RefreshVertexLayout();
}

// Replaces the target's contents with the vertices of all usable instances, laid end to end in
// instance order, and merges their skinning data. It writes no indices; CombineMeshIndices has to
// follow with the same instances in the same order.
void CombineMeshVertices(const std::vector<CombineInstance>& instances, const std::string& targetName, Mesh& target,
                         bool useMatrices)
{
    using namespace MeshCombinerDetail;
    const Totals totals = Sum(instances);
    if (totals.vertices > uint64_t(Mesh::kMaxVertexCount))
        return; // CombineMeshes refuses this with its message
    const uint32_t vertexCount = uint32_t(totals.vertices);
    // The order matters: clear, turn compression off, then resize. WriteInstanceVertices takes raw
    // pointers into the block that ResizeVertices sets up and writes plain floats to it.
    target.Clear(true);
    // The combined values are floats: a target stored with compact formats is made a float mesh.
    target.SetStreamCompression(0);
    target.ResizeVertices(vertexCount, totals.channels, target.GetStreamsLayout(), target.GetChannelsLayout());
    target.SetName(targetName.c_str());

    std::vector<BoneInfluence> skin;
    std::vector<Matrix4x4f> bindPoses;
    std::vector<uint32_t> boneHashes;
    if (totals.skinned)
    {
        // Every vertex starts with a default influence, which is what the vertices of unskinned
        // sources keep.
        skin.assign(vertexCount, BoneInfluence());
        bindPoses.reserve(totals.bindPoses);
        boneHashes.reserve(totals.bindPoses);
    }

    uint32_t vertexBase = 0;
    for (const CombineInstance& instance : instances)
    {
        if (!IsUsable(instance))
            continue;
        const Mesh& source = *instance.mesh;
        // Depends only on the transform, so it is built once per instance and shared by all of its
        // normals and tangents.
        const NormalMatrix normals(instance.transform);
        WriteInstanceVertices(instance, normals, useMatrices, totals.channels, target, vertexBase);
        if (totals.skinned)
        {
            // Taken before this source's poses are appended, so it equals the number of bones from
            // earlier sources. If those brought 20 bind poses, local bone 3 becomes bone 23.
            const int32_t boneBase = int32_t(bindPoses.size());
            const std::vector<BoneInfluence>& weights = source.GetBoneWeights();
            // Stops at the shorter of the two counts, so surplus weights cannot spill into the
            // next instance's vertices.
            for (uint32_t v = 0; v < weights.size() && v < source.GetVertexCount(); ++v)
            {
                BoneInfluence influence = weights[v];
                for (int32_t& bone : influence.boneIndex)
                    bone += boneBase;
                skin[vertexBase + v] = influence;
            }
            const std::vector<Matrix4x4f>& poses = source.GetBindposes();
            const std::vector<uint32_t>& hashes = source.GetBoneNameHashes();
            bindPoses.insert(bindPoses.end(), poses.begin(), poses.end());
            // Hashes and bind poses are parallel arrays, so each pose needs one hash. When a
            // source's counts differ, its hashes are dropped and zeros take their place: 4 poses
            // with no hashes add four zeros.
            if (hashes.size() == poses.size())
                boneHashes.insert(boneHashes.end(), hashes.begin(), hashes.end());
            else
                boneHashes.insert(boneHashes.end(), poses.size(), 0u);
        }
        // Advances by the same count that Sum added, so after the last instance vertexBase equals
        // vertexCount.
        vertexBase += source.GetVertexCount();
    }
    target.SetChannelsDirty(totals.channels, false);

    if (totals.skinned)
    {
        target.SetBindposes(bindPoses.data(), uint32_t(bindPoses.size()));
        target.SetBoneNameHashes(boneHashes);
        target.SetBoneWeights(skin.data(), uint32_t(skin.size()));
        // The first instance's mesh names the root bone; without one, the first skinned source does.
        const Mesh* root = !instances.empty() ? instances[0].mesh : nullptr;
        // The loop runs only while no root has been found, so a mesh in the first instance is kept
        // even if that instance is otherwise unusable.
        for (size_t i = 0; root == nullptr && i < instances.size(); ++i)
            if (IsUsable(instances[i]) && !instances[i].mesh->GetBoneWeights().empty())
                root = instances[i].mesh;
        target.SetRootBoneNameHash(root != nullptr ? root->GetRootBoneNameHash() : 0);
    }
}

// Appends one submesh's indices, shifted to where its vertices sit in the combined mesh, and
// returns how many were added. The caller keeps runningVertexBase between calls, starting at 0.
uint32_t AppendInstanceTriangles(std::vector<uint16_t>& out, const CombineInstance& instance, bool useStoredVertexOffset,
                                 uint32_t& runningVertexBase)
{
    using namespace MeshCombinerDetail;
    // Returns without advancing the base, which matches the vertex pass: it writes no vertices for
    // such an instance either.
    if (!IsValidSubMesh(instance))
        return 0;
    const Mesh& mesh = *instance.mesh;
    const uint32_t base = useStoredVertexOffset ? uint32_t(instance.vertexOffset) : runningVertexBase;
    // Advances by the whole mesh's vertex count although only one submesh's triangles are taken,
    // because the vertex pass copies all vertices of the mesh. It also advances when stored
    // offsets are used.
    runningVertexBase += mesh.GetVertexCount();
    std::vector<uint32_t> triangles;
    mesh.GetTriangles(uint32_t(instance.subMeshIndex), triangles);
    const size_t count = triangles.size();
    // A mirroring transform turns triangles inside out, so their winding has to be reversed to
    // keep them facing the right way.
    const bool mirrored = Determinant3x3(instance.transform) < 0.0f;
    out.reserve(out.size() + count);
    // Reading the list backwards flips each triangle and also reverses the triangle order. With
    // base 100, the indices 0 1 2 3 4 5 become 105 104 103 102 101 100. The 16-bit cast loses
    // nothing as long as the combined mesh stays within the vertex limit that CombineMeshes
    // enforces.
    for (size_t k = 0; k < count; ++k)
        out.push_back(uint16_t(base + triangles[mirrored ? count - 1 - k : k]));
    return uint32_t(count);
}

void CombineMeshIndices(const std::vector<CombineInstance>& instances, Mesh& target, bool mergeSubMeshes,
                        bool useStoredVertexOffsets)
{
    using namespace MeshCombinerDetail;
    // Merging puts all indices in one buffer, so the counts are added; otherwise the buffer is
    // reused per instance and only the largest count matters. Submeshes of 300 and 120 indices
    // give 420 or 300. This is only a reservation, and the vector can still grow.
    size_t estimate = 0;
    for (const CombineInstance& instance : instances)
        if (IsValidSubMesh(instance))
        {
            const size_t stored = instance.mesh->GetSubMesh(uint32_t(instance.subMeshIndex)).indexCount;
            estimate = mergeSubMeshes ? estimate + stored : std::max(estimate, stored);
        }
    std::vector<uint16_t> indices;
    // The extra element gives the vector storage even when the estimate is 0.
    indices.reserve(estimate + 1);
    // Lives outside the loops because each instance's base depends on all the instances before it.
    uint32_t vertexBase = 0;
    if (mergeSubMeshes)
    {
        target.SetSubMeshCount(1, true);
        for (const CombineInstance& instance : instances)
            if (instance.mesh != nullptr)
                AppendInstanceTriangles(indices, instance, useStoredVertexOffsets, vertexBase);
        target.SetTriangles(indices.data(), uint32_t(indices.size()), 0, kMeshTopologyTriangles, kSetTrianglesUInt16);
        return;
    }
    // Creates one submesh per instance, null ones included, so that submesh j always belongs to
    // instances[j].
    target.SetSubMeshCount(uint32_t(instances.size()), true);
    for (size_t j = 0; j < instances.size(); ++j)
    {
        if (instances[j].mesh == nullptr)
            continue;
        // Empties the buffer but keeps its capacity for the next instance.
        indices.clear();
        // An instance with an invalid submesh returns 0, and its slot is then set with a count of
        // zero.
        const uint32_t count = AppendInstanceTriangles(indices, instances[j], useStoredVertexOffsets, vertexBase);
        target.SetTriangles(indices.data(), count, uint32_t(j), kMeshTopologyTriangles, kSetTrianglesUInt16);
    }
}
