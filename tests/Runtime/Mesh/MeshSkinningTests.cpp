// Skin data of a mesh (influence forms, highest bone, per-bone boxes), blend shapes by weight tables, and
// the CPU skinning kernels (vectorised and strided scalar) against a per-vertex reference written here:
// each bone's transform of the vertex, then the weighted sum of the results.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mesh/BlendShapeData.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshSkinning.h"
#include "tests/Runtime/Mesh/MeshTestSupport.h"
#include "tests/support/LogCapture.h"

namespace
{
// A rigid-ish random matrix: rotation about a random axis, a scale and a translation.
Matrix4x4f RandomMatrix(std::mt19937& rng)
{
    // The last axis component lies in [1, 3), so the axis never has zero length and the division
    // that normalises it is always defined.
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    Vector3f axis(u(rng), u(rng), u(rng) + 2.0f);
    const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    axis = axis * (1.0f / length);
    const float angle = u(rng) * 3.0f, c = std::cos(angle), s = std::sin(angle), k = 1.0f - c;
    // u(rng) + 1 lies in [0, 2), which gives a uniform scale from 0.5 up to 1.5: no bone collapses
    // or mirrors the mesh.
    const float scale = 0.5f + 0.5f * (u(rng) + 1.0f);
    // Axis-angle rotation stored column by column: r[0] to r[2] is where the x axis goes, r[3] to
    // r[5] the y axis, r[6] to r[8] the z axis.
    const float r[9] = {c + axis.x * axis.x * k,          axis.y * axis.x * k + axis.z * s, axis.z * axis.x * k - axis.y * s,
                        axis.x * axis.y * k - axis.z * s, c + axis.y * axis.y * k,          axis.z * axis.y * k + axis.x * s,
                        axis.x * axis.z * k + axis.y * s, axis.y * axis.z * k - axis.x * s, c + axis.z * axis.z * k};
    Matrix4x4f m;
    m.SetIdentity();
    // m_Data is column-major with four floats per column, so r[col * 3 + row] lands at col * 4 +
    // row. The bottom row keeps the 0, 0, 0, 1 set by SetIdentity.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            m.m_Data[col * 4 + row] = r[col * 3 + row] * scale;
    m.m_Data[12] = u(rng) * 5.0f;
    m.m_Data[13] = u(rng) * 5.0f;
    m.m_Data[14] = u(rng) * 5.0f;
    return m;
}

// Multiplies by a column-major matrix with an implied w of 1. The bottom row is not read, so it
// holds for affine matrices only.
Vector3f ApplyPoint(const Matrix4x4f& m, const Vector3f& p)
{
    const float* e = m.m_Data;
    return Vector3f(e[0] * p.x + e[4] * p.y + e[8] * p.z + e[12], e[1] * p.x + e[5] * p.y + e[9] * p.z + e[13],
                    e[2] * p.x + e[6] * p.y + e[10] * p.z + e[14]);
}
// Taking the translation off again leaves the upper 3x3 part. Normals go through that same part,
// with no inverse transpose and no renormalising, and the kernels are held to this.
Vector3f ApplyDirection(const Matrix4x4f& m, const Vector3f& p)
{
    return ApplyPoint(m, p) - Vector3f(m.m_Data[12], m.m_Data[13], m.m_Data[14]);
}

// Returns a * b, which applies b first and a second. The order matters to the caller that builds
// world * bind pose.
Matrix4x4f Product(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
        {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m_Data[k * 4 + row] * b.m_Data[col * 4 + k];
            out.m_Data[col * 4 + row] = sum;
        }
    return out;
}

// Compares each component separately and without aborting, so one bad vertex reports each axis
// that is off.
void ExpectNear(const Vector3f& a, const Vector3f& b, float tolerance, const char* what, int vertex)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what << " x of vertex " << vertex;
    EXPECT_NEAR(a.y, b.y, tolerance) << what << " y of vertex " << vertex;
    EXPECT_NEAR(a.z, b.z, tolerance) << what << " z of vertex " << vertex;
}

struct SourceVertex
{
    // The fourth tangent float is no part of the direction: the reference transforms the first
    // three and expects the fourth back unchanged.
    Vector3f position, normal;
    float tangent[4];
};

// Influences in the record form for `bones` bones, and the same as (weight, index) pairs for the reference.
struct Influences
{
    // One bone per vertex is stored as a bare 32-bit index. Two or four bones are stored as all
    // the float weights, followed by all the 32-bit indices.
    std::vector<uint8_t> bytes;
    // One inner vector per vertex, in slot order. It must be filled from the same values as the
    // bytes, or the reference would check a different skin.
    std::vector<std::vector<std::pair<float, int>>> pairs;
};

Influences RandomInfluences(std::mt19937& rng, int bones, int vertexCount, int boneCount)
{
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::uniform_int_distribution<int> pick(0, boneCount - 1);
    Influences out;
    // 4 bytes for one bone (no weight stored), 16 for two bones, 32 for four.
    const size_t size = bones == 1 ? 4 : size_t(bones) * 8;
    out.bytes.resize(size * vertexCount);
    for (int v = 0; v < vertexCount; ++v)
    {
        // With one bone the record holds no weight, so the reference pair takes this implied
        // weight of 1.
        float w[4] = {1, 0, 0, 0};
        // Four indices are drawn whatever the bone count, and two slots of a vertex may name the
        // same bone. Their contributions then simply add up.
        int32_t index[4] = {pick(rng), pick(rng), pick(rng), pick(rng)};
        if (bones > 1)
            for (int k = 0; k < bones; ++k)
                w[k] = u(rng); // deliberately not summing to 1: weights are used as stored
        std::vector<std::pair<float, int>> pair;
        for (int k = 0; k < bones; ++k)
            pair.emplace_back(w[k], index[k]);
        out.pairs.push_back(pair);
        uint8_t* at = &out.bytes[size * v];
        if (bones == 1)
            std::memcpy(at, index, 4);
        else
        {
            std::memcpy(at, w, size_t(bones) * 4);
            std::memcpy(at + bones * 4, index, size_t(bones) * 4);
        }
    }
    return out;
}

// A stream of `stride` bytes per vertex with the channels at the given offsets, unused bytes 0xCD.
std::vector<uint8_t> WriteStream(const std::vector<SourceVertex>& vertices, int stride, int normalOffset, int tangentOffset,
                                 bool normals, bool tangents)
{
    // The filler makes gap bytes recognisable. It differs from the 0xAB used for the output
    // buffer, so gap bytes copied from the input would show up there.
    std::vector<uint8_t> bytes(vertices.size() * stride, 0xCD);
    for (size_t v = 0; v < vertices.size(); ++v)
    {
        uint8_t* at = &bytes[v * stride];
        std::memcpy(at, &vertices[v].position, 12);
        if (normals)
            std::memcpy(at + normalOffset, &vertices[v].normal, 12);
        if (tangents)
            std::memcpy(at + tangentOffset, vertices[v].tangent, 16);
    }
    return bytes;
}

// Copies the 12 bytes out instead of casting, since the stream is a plain byte buffer with
// channels at arbitrary offsets.
Vector3f ReadVector(const uint8_t* at)
{
    Vector3f v;
    std::memcpy(&v, at, 12);
    return v;
}

struct KernelCase
{
    // 1, 2 or 4: the influence forms the kernels handle.
    int bones;
    bool normals, tangents;
    int stride, normalOffset, tangentOffset; // packed layouts take the vectorised kernels
};
} // namespace

TEST(MeshSkinData, InfluenceFormsAndHighestBone)
{
    Mesh* mesh = NewTestMesh(2);
    const Vector2f uvs[2] = {Vector2f(0, 0), Vector2f(1, 1)};
    mesh->SetUv(0, uvs, 2);
    // A lambda, so that each use asks the mesh again: the stream layout changes when a skin is set
    // or cleared.
    const auto secondStreamStride = [&] { return mesh->GetVertexData().GetStreams()[1].stride; };
    EXPECT_EQ(secondStreamStride(), 0u); // everything in stream 0 without a skin
    EXPECT_EQ(mesh->GetBoneInfluences(4), nullptr);
    EXPECT_EQ(mesh->GetBoneInfluences(2), nullptr);
    EXPECT_EQ(mesh->GetBoneInfluences(1), nullptr);
    EXPECT_EQ(mesh->GetMaxBoneIndex(), 0);

    BoneInfluence skin[2];
    // Three weights are non-zero here, so the two-bone form has to drop the third and rescale the
    // rest: 0.6 / 0.8 = 0.75 and 0.2 / 0.8 = 0.25.
    skin[0] = {{0.6f, 0.2f, 0.2f, 0.0f}, {3, 1, 2, 0}};
    // The whole weight sits in the third slot, on bone 1. The shorter forms look at the leading
    // slots only, whose weights sum to 0 and cannot be rescaled, so bone 2 from slot 0 gets weight
    // 1.
    skin[1] = {{0.0f, 0.0f, 1.0f, 0.0f}, {2, 0, 1, 0}};
    ASSERT_TRUE(mesh->SetBoneWeights(skin, 2));
    EXPECT_EQ(secondStreamStride(), 8u); // the uvs move to stream 1
    const auto* two = static_cast<const BoneInfluence2*>(mesh->GetBoneInfluences(2));
    ASSERT_NE(two, nullptr);
    EXPECT_FLOAT_EQ(two[0].weight[0], 0.75f);
    EXPECT_FLOAT_EQ(two[0].weight[1], 0.25f);
    EXPECT_EQ(two[0].boneIndex[0], 3);
    EXPECT_EQ(two[0].boneIndex[1], 1);
    // Two zero weights: the first bone takes the vertex.
    EXPECT_EQ(two[1].weight[0], 1.0f);
    EXPECT_EQ(two[1].weight[1], 0.0f);
    const auto* one = static_cast<const int32_t*>(mesh->GetBoneInfluences(1));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one[0], 3);
    EXPECT_EQ(one[1], 2);
    // Only the forms for 1, 2 and 4 bones exist; another count gives null even on a skinned mesh.
    EXPECT_EQ(mesh->GetBoneInfluences(3), nullptr);
    // The four-bone form is byte for byte what was passed to SetBoneWeights, with no rescaling or
    // sorting.
    EXPECT_EQ(std::memcmp(mesh->GetBoneInfluences(4), skin, sizeof(skin)), 0);
    EXPECT_EQ(mesh->GetMaxBoneIndex(), 3);

    // New weights rebuild the caches.
    skin[1].boneIndex[0] = 7;
    // Bone 7 sits in a slot of weight 0 and still raises the highest index: that value covers the
    // indices stored, not just those with influence.
    ASSERT_TRUE(mesh->SetBoneWeights(skin, 2));
    EXPECT_EQ(mesh->GetMaxBoneIndex(), 7);
    EXPECT_EQ(static_cast<const int32_t*>(mesh->GetBoneInfluences(1))[1], 7);

    {
        LogCapture log;
        // One influence for two vertices is refused, and the checks after this block show that the
        // earlier skin and its cached values stay in place.
        EXPECT_FALSE(mesh->SetBoneWeights(skin, 1));
        EXPECT_TRUE(log.Contains("Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as "
                                 "the Mesh.vertices array."));
    }
    EXPECT_EQ(mesh->GetBoneWeights().size(), 2u);
    EXPECT_EQ(mesh->GetMaxBoneIndex(), 7);

    // A null array with count 0 is the way to remove a skin, and it succeeds. The uvs return to
    // stream 0 and must keep their values through both moves.
    ASSERT_TRUE(mesh->SetBoneWeights(nullptr, 0));
    EXPECT_TRUE(mesh->GetBoneWeights().empty());
    EXPECT_EQ(mesh->GetBoneInfluences(4), nullptr);
    EXPECT_EQ(mesh->GetMaxBoneIndex(), 0);
    EXPECT_EQ(secondStreamStride(), 0u);
    EXPECT_EQ(mesh->GetUv(0)[1], Vector2f(1, 1));
    DestroyObjectImmediate(mesh, true);
}

TEST(MeshSkinData, PerBoneBoxes)
{
    // Vertices (i, 0, i % 2); every vertex on bone 0 only, bone 1 unused.
    Mesh* mesh = NewTestMesh(4);
    Matrix4x4f poses[2];
    poses[0].SetIdentity();
    poses[0].m_Data[12] = 10.0f; // bind pose moves by +10 in x
    poses[1].SetIdentity();
    mesh->SetBindposes(poses, 2);
    std::vector<BoneInfluence> skin(4);
    // Slot 1 names bone 1 with weight 0. That must not count as use of the bone, so its box has to
    // stay invalid.
    for (auto& s : skin)
        s = {{1, 0, 0, 0}, {0, 1, 0, 0}};
    skin[2].weight[1] = 0.0f; // zero weights never count
    ASSERT_TRUE(mesh->SetBoneWeights(skin.data(), 4));
    // Taken by value, so the first result does not depend on what the mesh does with its cache
    // when the vertices are set again below.
    const std::vector<MinMaxAABB> boxes = mesh->GetCachedBonesBounds();
    ASSERT_EQ(boxes.size(), 2u);
    // The boxes are in bone space, after the bind pose: x runs from 0 to 3 in the mesh and from 10
    // to 13 here, while z keeps its 0 to 1.
    EXPECT_EQ(boxes[0].m_Min, Vector3f(10, 0, 0));
    EXPECT_EQ(boxes[0].m_Max, Vector3f(13, 0, 1));
    EXPECT_FALSE(boxes[1].IsValid());

    // A blend-shape delta of +1 in x on the last vertex widens bone 0's box once the positions change.
    BlendShapeData& shapes = mesh->GetBlendShapeData();
    BlendShapeVertex delta;
    delta.vertex = Vector3f(1, 0, 0);
    delta.index = 3;
    shapes.vertices.push_back(delta);
    // First delta 0, one delta, and no normals or tangents in the shape.
    shapes.shapes.push_back({0, 1, false, false});
    shapes.fullWeights.push_back(100.0f);
    // The shape data was edited in place through a reference, so the same positions are set again
    // to have the boxes worked out anew.
    mesh->SetVertices(mesh->GetVertices());
    const std::vector<MinMaxAABB>& widened = mesh->GetCachedBonesBounds();
    // The last vertex has x = 3; the full delta takes it to 4 and the bind pose to 14. The minimum
    // stays, since the first vertex still sits at 10.
    EXPECT_EQ(widened[0].m_Max, Vector3f(14, 0, 1));
    EXPECT_EQ(widened[0].m_Min, Vector3f(10, 0, 0));
    DestroyObjectImmediate(mesh, true);
}

// The boxes moved by the current bone matrices hold every skinned vertex, for random seeded poses.
TEST(MeshSkinData, PerBoneBoxesEncloseEverySkinnedVertex)
{
    // A fixed seed repeats the same poses and weights on each run, so a failing pose and vertex
    // can be found again.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> u(-3.0f, 3.0f);
    const int vertexCount = 200, boneCount = 6;
    Mesh* mesh = NewTestObject<Mesh>(Mesh::kClassID);
    std::vector<Vector3f> positions;
    for (int v = 0; v < vertexCount; ++v)
        positions.emplace_back(u(rng), u(rng), u(rng));
    mesh->SetVertices(positions);
    std::vector<Matrix4x4f> bindPoses;
    for (int b = 0; b < boneCount; ++b)
        bindPoses.push_back(RandomMatrix(rng));
    mesh->SetBindposes(bindPoses.data(), boneCount);
    std::vector<BoneInfluence> skin(vertexCount);
    std::uniform_int_distribution<int> pick(0, boneCount - 1);
    std::uniform_real_distribution<float> w(0.0f, 1.0f);
    for (auto& s : skin)
    {
        float sum = 0;
        for (int k = 0; k < 4; ++k)
        {
            // The fourth slot keeps a random index under weight 0, so the boxes are also tried
            // with slots that name a bone without using it.
            s.weight[k] = k == 3 ? 0.0f : w(rng);
            s.boneIndex[k] = pick(rng);
            sum += s.weight[k];
        }
        // The weights must sum to 1 here. Only then is a skinned vertex a weighted average of
        // points that lie inside the moved boxes, which is what makes the enclosure hold.
        for (float& x : s.weight)
            x /= sum;
    }
    ASSERT_TRUE(mesh->SetBoneWeights(skin.data(), vertexCount));
    // Fetched once, before the poses: the boxes depend on vertices, weights and bind poses, and
    // the same set must serve each pose that follows.
    const std::vector<MinMaxAABB> boxes = mesh->GetCachedBonesBounds();

    for (int pose = 0; pose < 5; ++pose)
    {
        std::vector<Matrix4x4f> world(boneCount), skinMatrices(boneCount);
        for (int b = 0; b < boneCount; ++b)
        {
            world[b] = RandomMatrix(rng);
            // A skin matrix takes a vertex from mesh space to bone space and on to the world. The
            // boxes are already in bone space, so their corners below go through world[b] alone.
            skinMatrices[b] = Product(world[b], bindPoses[b]);
        }
        MinMaxAABB bounds;
        for (int b = 0; b < boneCount; ++b)
        {
            // A bone that moves no vertex has an invalid box, whose corners bound nothing and
            // would spoil the result.
            if (!boxes[b].IsValid())
                continue;
            // Bits 0, 1 and 2 of the corner number choose maximum or minimum for x, y and z;
            // corner 5 is maximum x, minimum y, maximum z. All eight are needed because a rotation
            // can make any of them the outermost.
            for (int corner = 0; corner < 8; ++corner)
            {
                const Vector3f c((corner & 1) ? boxes[b].m_Max.x : boxes[b].m_Min.x,
                                 (corner & 2) ? boxes[b].m_Max.y : boxes[b].m_Min.y,
                                 (corner & 4) ? boxes[b].m_Max.z : boxes[b].m_Min.z);
                bounds.Encapsulate(ApplyPoint(world[b], c));
            }
        }
        for (int v = 0; v < vertexCount; ++v)
        {
            Vector3f p(0, 0, 0);
            for (int k = 0; k < 4; ++k)
                p += ApplyPoint(skinMatrices[skin[v].boneIndex[k]], positions[v]) * skin[v].weight[k];
            // Allows for rounding: the vertex goes through the combined matrix, while the corners
            // take the bind pose and the world matrix in two steps.
            const float e = 1e-3f;
            EXPECT_TRUE(p.x >= bounds.m_Min.x - e && p.y >= bounds.m_Min.y - e && p.z >= bounds.m_Min.z - e &&
                        p.x <= bounds.m_Max.x + e && p.y <= bounds.m_Max.y + e && p.z <= bounds.m_Max.z + e)
                << "pose " << pose << " vertex " << v;
        }
    }
    DestroyObjectImmediate(mesh, true);
}

TEST(CpuSkinning, KernelsMatchThePerVertexReference)
{
    // Fields are bones, normals, tangents, stride, normal offset, tangent offset; an offset of an
    // absent channel is 0. Channels may come in either order: with stride 56 and offsets 32 and
    // 12, the tangent fills bytes 12 to 27 and the normal bytes 32 to 43, leaving gaps at 28 to 31
    // and 44 to 55.
    const KernelCase cases[] = {
        // packed streams: the vectorised kernels
        {1, false, false, 12, 0, 0}, {2, false, false, 12, 0, 0}, {4, false, false, 12, 0, 0},
        {1, true, false, 24, 12, 0}, {2, true, false, 24, 12, 0}, {4, true, false, 24, 12, 0},
        {1, true, true, 40, 12, 24}, {2, true, true, 40, 12, 24}, {4, true, true, 40, 12, 24},
        // strided streams with gaps: the scalar kernels
        {1, false, false, 20, 0, 0}, {2, true, false, 36, 16, 0}, {4, true, true, 56, 32, 12},
        {2, true, true, 48, 16, 32}, {1, true, true, 52, 36, 16},
        // tangents without normals: positions only
        {4, false, true, 28, 0, 12}, {2, false, true, 28, 0, 12},
    };
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    // An odd vertex count leaves a remainder for kernels that take vertices in groups of two, four
    // or eight, so their tail handling is run too.
    const int vertexCount = 37, boneCount = 5;
    for (const KernelCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "bones " << c.bones << " normals " << c.normals << " tangents "
                                        << c.tangents << " stride " << c.stride);
        std::vector<SourceVertex> source(vertexCount);
        for (auto& v : source)
        {
            v.position = Vector3f(u(rng), u(rng), u(rng));
            // These normals are not unit length. Kernel and reference both leave the length alone,
            // so a kernel that normalised its output would fail.
            v.normal = Vector3f(u(rng), u(rng), u(rng));
            for (float& t : v.tangent)
                t = u(rng);
            // Replaces the random fourth component with a sign, which the kernels must pass
            // through unchanged.
            v.tangent[3] = u(rng) < 0 ? -1.0f : 1.0f;
        }
        std::vector<Matrix4x4f> matrices;
        for (int b = 0; b < boneCount; ++b)
            matrices.push_back(RandomMatrix(rng));
        const Influences influences = RandomInfluences(rng, c.bones, vertexCount, boneCount);
        const std::vector<uint8_t> in = WriteStream(source, c.stride, c.normalOffset, c.tangentOffset, c.normals, c.tangents);
        // The first pass goes through SkinningJob, which picks the kernel; the second calls the
        // scalar kernel directly. Packed layouts are therefore checked against the same reference
        // on both routes.
        for (int scalarOnly = 0; scalarOnly < 2; ++scalarOnly)
        {
            std::vector<uint8_t> out(in.size(), 0xAB);
            SkinningRecord record;
            // The record has to be cleared before its fields are set, and boneCount must be in
            // place before the buffers are allocated, because it sizes the matrix array filled
            // right after.
            ClearSkinningRecord(record);
            record.bonesPerVertex = c.bones;
            record.boneInfluences = influences.bytes.data();
            record.boneCount = boneCount;
            record.inVertices = in.data();
            record.outVertices = out.data();
            record.inStride = record.outStride = c.stride;
            record.normalOffset = c.normalOffset;
            record.tangentOffset = c.tangentOffset;
            record.skinNormals = c.normals;
            record.skinTangents = c.tangents;
            record.vertexCount = vertexCount;
            AllocateSkinningRecordBuffers(record);
            std::memcpy(record.skinMatrices, matrices.data(), matrices.size() * sizeof(Matrix4x4f));
            if (scalarOnly)
                RunScalarSkinningKernel(record, record.inVertices);
            else
                SkinningJob(&record);
            // Frees the matrix block only. The input and output streams belong to the vectors
            // here, so the results can still be read below.
            FreeSkinningRecordBuffers(record);

            for (int v = 0; v < vertexCount; ++v)
            {
                Vector3f p(0, 0, 0), n(0, 0, 0), t(0, 0, 0);
                // Transforms by each bone first and weights the results afterwards. Since the
                // weights need not sum to 1, the translation is scaled too: a bone that moves by 4
                // in x, with weights 0.5 and 0.25, takes the origin to 3.
                for (const auto& [weight, bone] : influences.pairs[v])
                {
                    p += ApplyPoint(matrices[bone], source[v].position) * weight;
                    n += ApplyDirection(matrices[bone], source[v].normal) * weight;
                    t += ApplyDirection(matrices[bone], Vector3f(source[v].tangent[0], source[v].tangent[1],
                                                                 source[v].tangent[2])) * weight;
                }
                const uint8_t* at = &out[size_t(v) * c.stride];
                ExpectNear(ReadVector(at), p, 1e-4f, "position", v);
                // One flag per byte of a vertex, marking what the kernel may write. Bytes left
                // unmarked must still hold the 0xAB filler.
                std::vector<bool> written(c.stride, false);
                std::fill(written.begin(), written.begin() + 12, true);
                if (c.normals)
                {
                    ExpectNear(ReadVector(at + c.normalOffset), n, 1e-4f, "normal", v);
                    std::fill(written.begin() + c.normalOffset, written.begin() + c.normalOffset + 12, true);
                }
                // Tangents are skinned only together with normals. In the cases with tangents
                // alone the tangent bytes stay unmarked, so writing them counts as an error.
                if (c.normals && c.tangents)
                {
                    ExpectNear(ReadVector(at + c.tangentOffset), t, 1e-4f, "tangent", v);
                    float w;
                    std::memcpy(&w, at + c.tangentOffset + 12, 4);
                    // Compared exactly, because this component is copied and not computed.
                    EXPECT_EQ(w, source[v].tangent[3]);
                    std::fill(written.begin() + c.tangentOffset, written.begin() + c.tangentOffset + 16, true);
                }
                for (int b = 0; b < c.stride; ++b)
                    if (!written[b]) {
                        // Stops the test at the first stray byte, as a kernel that overruns would
                        // otherwise report thousands of them.
                        ASSERT_EQ(at[b], 0xAB) << "byte " << b << " of vertex " << v << " was written";
                    }
            }
        }
    }
}

TEST(CpuSkinning, RecordsThatSkinNothing)
{
    const float in[6] = {1, 2, 3, 4, 5, 6};
    Matrix4x4f bone;
    bone.SetIdentity();
    // A translation by 1 in x makes skinning visible: a vertex that went through this matrix could
    // not be mistaken for a copy.
    bone.m_Data[12] = 1.0f;
    int32_t indices[2] = {0, 0};
    SkinningRecord record;
    ClearSkinningRecord(record);
    record.inVertices = in;
    record.inStride = record.outStride = 12;
    record.vertexCount = 2;
    record.bonesPerVertex = 1;
    record.boneInfluences = indices;

    // Neither bones nor blend shapes: the bytes are copied.
    float out[6] = {};
    record.outVertices = out;
    // The record names influences and a bone count per vertex, but boneCount is still 0 after
    // clearing, and that alone decides that there is nothing to skin.
    RunSkinningRecord(record);
    EXPECT_EQ(std::memcmp(out, in, sizeof(in)), 0);

    // Zero vertices, a bone count per vertex the kernels lack, a bone index without a matrix: nothing
    // written (the last one logged).
    record.boneCount = 1;
    // Points at the local matrix and not into an allocated block, so this test makes no allocate
    // or free calls for the record.
    record.skinMatrices = &bone;
    struct Variant
    {
        const char* what;
        int vertexCount, bonesPerVertex, boneIndex;
        bool logs;
    } variants[] = {{"no vertices", 0, 1, 0, false}, {"three bones", 2, 3, 0, false}, {"bone 1 of 1", 2, 1, 1, true}};
    for (const Variant& v : variants)
    {
        SCOPED_TRACE(v.what);
        float untouched[6] = {-7, -7, -7, -7, -7, -7};
        record.outVertices = untouched;
        record.vertexCount = v.vertexCount;
        record.bonesPerVertex = v.bonesPerVertex;
        // Only the second vertex gets the bad index. The first must stay unwritten as well, so the
        // range check has to finish before any vertex is skinned.
        indices[1] = v.boneIndex;
        // A new capture for each variant keeps a message logged by one from counting for another.
        LogCapture log;
        RunSkinningRecord(record);
        if (!v.logs) // the scalar kernels alone trust their indices
            RunScalarSkinningKernel(record, in);
        EXPECT_EQ(log.Contains("bone index outside"), v.logs);
        for (float f : untouched)
            EXPECT_EQ(f, -7.0f);
    }
}

// Every index of every layout is checked: one bad index in any slot of any vertex (the first, the middle, the
// last) refuses the whole set; the largest index that has a matrix and index 0 pass.
TEST(CpuSkinning, BoneIndexRangeCheckSeesEverySlot)
{
    constexpr int kVertices = 37; // not a multiple of any unrolling
    constexpr int kBoneCount = 9;
    struct Case
    {
        // With 9 bones, 8 is the last valid index and 9 the first invalid one. The negative values
        // and both 32-bit extremes guard against a comparison that wraps or handles the sign
        // wrongly.
        int32_t index;
        bool inRange;
    } cases[] = {{0, true}, {kBoneCount - 1, true}, {kBoneCount, false}, {-1, false}, {INT32_MIN, false},
                 {INT32_MAX, false}};
    for (int bones : {1, 2, 4})
    {
        // A vertex: the weights (none for one bone), then the indices, as 32-bit words.
        const int words = bones == 1 ? 1 : 2 * bones;
        // Two bones make 4 words per vertex with the indices from word 2 on; four bones make 8
        // words with the indices from word 4 on.
        const int indexAt = bones == 1 ? 0 : bones;
        for (int vertex : {0, kVertices / 2, kVertices - 1})
            for (int slot = 0; slot < bones; ++slot)
                for (const Case& c : cases)
                {
                    SCOPED_TRACE(testing::Message() << bones << " bones, vertex " << vertex << ", slot " << slot
                                                    << ", index " << c.index);
                    // The weight words stay zero, which reads as 0.0f, so a bad index must be
                    // refused even where its weight is 0.
                    std::vector<int32_t> influences(size_t(kVertices * words), 0);
                    // Fills every slot with a valid index first, so that the one slot changed
                    // below decides the outcome.
                    for (int v = 0; v < kVertices; ++v)
                        for (int k = 0; k < bones; ++k)
                            influences[size_t(v * words + indexAt + k)] = (v + k) % kBoneCount;
                    // For four bones, vertex 18 and slot 2 this is word 18 * 8 + 4 + 2 = 150.
                    influences[size_t(vertex * words + indexAt + slot)] = c.index;
                    EXPECT_EQ(BoneInfluencesInRange(influences.data(), bones, kVertices, kBoneCount), c.inRange);
                    // The same set with one vertex fewer leaves the last one out.
                    if (vertex == kVertices - 1)
                        EXPECT_TRUE(BoneInfluencesInRange(influences.data(), bones, kVertices - 1, kBoneCount));
                }
    }
    // Eight zero words are exactly one vertex of the four-bone form, with all its indices 0.
    const int32_t one[8] = {};
    EXPECT_TRUE(BoneInfluencesInRange(one, 4, 0, 1));   // no vertices
    EXPECT_FALSE(BoneInfluencesInRange(one, 4, 1, 0));  // no matrices for index 0
    EXPECT_FALSE(BoneInfluencesInRange(one, 3, 1, 4));  // a count the kernels lack
}

TEST(CpuSkinning, RecordBuffers)
{
    SkinningRecord record;
    ClearSkinningRecord(record);
    // With no bones and no blend shapes there is nothing to hold, so no block is allocated and all
    // three pointers stay null.
    AllocateSkinningRecordBuffers(record);
    EXPECT_EQ(record.bufferBlock, nullptr);
    EXPECT_EQ(record.skinMatrices, nullptr);
    EXPECT_EQ(record.blendWeights, nullptr);

    record.boneCount = 3;
    record.blendShapeCount = 5;
    AllocateSkinningRecordBuffers(record);
    ASSERT_NE(record.bufferBlock, nullptr);
    // The block starts on a 64-byte boundary, and since a matrix takes 64 bytes each matrix does
    // too.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(record.bufferBlock) % 64, 0u);
    EXPECT_EQ(static_cast<void*>(record.skinMatrices), record.bufferBlock);
    // One block serves both arrays, matrices first: three matrices take 192 bytes and the five
    // weights follow at once.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(record.blendWeights), static_cast<uint8_t*>(record.bufferBlock) + 3 * 64);
    record.blendWeights[4] = 1.0f; // the last weight is inside the block
    FreeSkinningRecordBuffers(record);
    EXPECT_EQ(record.bufferBlock, nullptr);

    // blendShapeCount is still 5, so a block is allocated, but without matrices the weights move
    // to its start.
    record.boneCount = 0;
    AllocateSkinningRecordBuffers(record);
    EXPECT_EQ(record.skinMatrices, nullptr);
    EXPECT_EQ(static_cast<void*>(record.blendWeights), record.bufferBlock);
    FreeSkinningRecordBuffers(record);
}

namespace
{
// Two vertices with position, normal and tangent (40 bytes each); channel 0's frames (one per full weight)
// move vertex 0 by (1, 0, 0), (0, 10, 0), (0, 0, 100) and its normal and tangent by (0, 0, 1), (0, 0, 10),
// (0, 0, 100).
struct BlendFixture
{
    BlendShapeData data;
    float in[20] = {};
    float out[20] = {};
    // Holds pointers to the fixture's own arrays and shape data, so a fixture has to stay where it
    // was built.
    SkinningRecord record;

    // Takes at most three full weights, the number of entries in moves and turns. normalsInShapes
    // sets only the flags of the shape: the deltas carry normals and tangents either way.
    BlendFixture(std::vector<float> fullWeights, bool normalsInShapes)
    {
        const Vector3f moves[3] = {Vector3f(1, 0, 0), Vector3f(0, 10, 0), Vector3f(0, 0, 100)};
        const Vector3f turns[3] = {Vector3f(0, 0, 1), Vector3f(0, 0, 10), Vector3f(0, 0, 100)};
        for (size_t f = 0; f < fullWeights.size(); ++f)
        {
            BlendShapeVertex d;
            d.vertex = moves[f];
            d.normal = turns[f];
            d.tangent = turns[f];
            d.index = 0;
            // The first-delta index is read before the delta is added, so it points at the one
            // pushed next.
            data.shapes.push_back({uint32_t(data.vertices.size()), 1, normalsInShapes, normalsInShapes});
            data.vertices.push_back(d);
            data.fullWeights.push_back(fullWeights[f]);
        }
        data.channels.push_back({"smile", 0x1234u, 0, int32_t(fullWeights.size())});
        // Each float equals its index: vertex 0 has position (0, 1, 2), normal (3, 4, 5) and
        // tangent (6, 7, 8) with w = 9, and vertex 1 holds 10 to 19.
        for (int i = 0; i < 20; ++i)
            in[i] = float(i);
        ClearSkinningRecord(record);
        record.inVertices = in;
        record.outVertices = out;
        record.inStride = record.outStride = 40;
        record.normalOffset = 12;
        record.tangentOffset = 24;
        record.skinNormals = record.skinTangents = true;
        record.vertexCount = 2;
        record.blendShapeCount = 1;
        record.blendShapeData = &data;
        // The counts must be set by now, as they decide the size of the block. boneCount is 0, so
        // a test that blends only needs no matrices.
        AllocateSkinningRecordBuffers(record);
    }
    ~BlendFixture() { FreeSkinningRecordBuffers(record); }
};
} // namespace

TEST(BlendShapes, WeightTables)
{
    // Below the first full weight the frame is scaled from zero: 25 of 50 gives 0.5. Between two
    // frames the amounts cross over: 70 lies halfway from 40 to 100, so both get 0.5. Past the
    // last full weight the last frame stays at 1.
    struct Case
    {
        std::vector<float> full;
        float weight;
        float amount[3]; // expected amount of each frame
    } cases[] = {
        {{100}, 50, {0.5f, 0, 0}},       {{100}, 150, {1, 0, 0}},          {{100}, 0.00005f, {0, 0, 0}},
        {{100}, 0, {0, 0, 0}},           {{50, 100}, 75, {0.5f, 0.5f, 0}}, {{50, 100}, 25, {0.5f, 0, 0}},
        {{50, 100}, 100, {0, 1, 0}},     {{50, 100}, 50, {1, 0, 0}},       {{50, 100}, 130, {0, 1, 0}},
        {{20, 40, 100}, 70, {0, 0.5f, 0.5f}}, {{20, 40, 100}, 30, {0.5f, 0.5f, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "frames " << c.full.size() << " weight " << c.weight);
        BlendFixture f(c.full, true);
        f.record.blendWeights[0] = c.weight;
        RunSkinningRecord(f.record);
        const float a = c.amount[0], b = c.amount[1], d = c.amount[2];
        const uint8_t* out = reinterpret_cast<uint8_t*>(f.out);
        // Each frame moves its own axis, so the position shows the three amounts apart. For weight
        // 70 of {20, 40, 100} it is (0, 6, 52), and the normal's z is 5 + 5 + 50 = 60.
        ExpectNear(ReadVector(out), Vector3f(0 + a, 1 + 10 * b, 2 + 100 * d), 1e-4f, "position", 0);
        ExpectNear(ReadVector(out + 12), Vector3f(3, 4, 5 + a + 10 * b + 100 * d), 1e-4f, "normal", 0);
        ExpectNear(ReadVector(out + 24), Vector3f(6, 7, 8 + a + 10 * b + 100 * d), 1e-4f, "tangent", 0);
        EXPECT_EQ(f.out[9], 9.0f); // tangent w
        for (int i = 10; i < 20; ++i)
            EXPECT_EQ(f.out[i], float(i)); // the untouched vertex
    }
}

TEST(BlendShapes, ChannelsAndShapesOfLimitedReach)
{
    // A shape without normals on a record that skins normals adds positions only.
    BlendFixture f({100}, false);
    f.record.blendWeights[0] = 100;
    RunSkinningRecord(f.record);
    // The delta still carries a normal of (0, 0, 1); the flag on the shape is what keeps it out,
    // so the normal comes through as it was.
    EXPECT_EQ(ReadVector(reinterpret_cast<uint8_t*>(f.out)), Vector3f(1, 1, 2));
    EXPECT_EQ(ReadVector(reinterpret_cast<uint8_t*>(f.out) + 12), Vector3f(3, 4, 5));

    // A record that skins no normals adds positions only even where the shape has normals.
    BlendFixture g({100}, true);
    g.record.blendWeights[0] = 100;
    g.record.skinNormals = false;
    RunSkinningRecord(g.record);
    // The output began as zeros, so these values show that a channel which is not skinned is still
    // copied from the input.
    EXPECT_EQ(ReadVector(reinterpret_cast<uint8_t*>(g.out) + 12), Vector3f(3, 4, 5));

    // A delta naming no vertex of the record is ignored.
    BlendFixture h({100}, true);
    // The record has two vertices of 40 bytes, so vertex 5 would start at byte 200 of an 80-byte
    // buffer. The edit takes effect because the record points at this data.
    h.data.vertices[0].index = 5;
    h.record.blendWeights[0] = 100;
    RunSkinningRecord(h.record);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(h.out[i], float(i));

    // A normal offset that does not fit inside the vertex: nothing read or written.
    BlendFixture k({100}, true);
    k.record.blendWeights[0] = 100;
    // A 12-byte normal at offset 30 would end at byte 42 of a 40-byte vertex.
    k.record.normalOffset = 30;
    RunSkinningRecord(k.record);
    // Not even the plain copy takes place: the output keeps its initial zeros.
    for (float x : k.out)
        EXPECT_EQ(x, 0.0f);

    // Lookups.
    EXPECT_EQ(f.data.GetChannelIndex("smile"), 0);
    EXPECT_EQ(f.data.GetChannelIndex("frown"), -1);
    EXPECT_EQ(f.data.GetChannelIndexByHash(0x1234u), 0);
    EXPECT_EQ(f.data.GetChannelIndexByHash(0x4321u), -1);
    EXPECT_EQ(f.data.GetChannelName(0), "smile");
    EXPECT_EQ(f.data.GetChannelName(-1), "");
    EXPECT_EQ(f.data.GetChannelName(1), "");
}

TEST(BlendShapes, BlendedThenSkinned)
{
    // Blend shapes go into a copy that the bones then move: a translation by (0, 0, 5) after the delta.
    BlendFixture f({100}, true);
    // The fixture's block has no room for a matrix, so it is released and allocated anew for one
    // bone. The weight is set after that, because blendWeights then points into the new block.
    FreeSkinningRecordBuffers(f.record);
    f.record.boneCount = 1;
    AllocateSkinningRecordBuffers(f.record);
    f.record.blendWeights[0] = 50;
    f.record.skinMatrices[0].SetIdentity();
    f.record.skinMatrices[0].m_Data[14] = 5.0f;
    int32_t bones[2] = {0, 0};
    f.record.bonesPerVertex = 1;
    f.record.boneInfluences = bones;
    RunSkinningRecord(f.record);
    // Half the delta gives (0.5, 1, 2) and the bone adds 5 in z. The normal gets half its delta, 5
    // + 0.5, but not the translation. These values are exact in binary, so no tolerance is needed.
    EXPECT_EQ(ReadVector(reinterpret_cast<uint8_t*>(f.out)), Vector3f(0.5f, 1, 7));
    EXPECT_EQ(ReadVector(reinterpret_cast<uint8_t*>(f.out) + 12), Vector3f(3, 4, 5.5f));
    EXPECT_EQ(f.in[0], 0.0f); // the source is never written
}

TEST(CpuSkinning, VertexNormals)
{
    // A unit square in the xy plane made of two triangles, a point used only by a degenerate triangle.
    const Vector3f positions[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {3, 3, 3}};
    // The first two triangles run counter-clockwise seen from +z, which makes their normals point
    // that way. The third names one point three times and has no area.
    const uint32_t triangles[9] = {0, 1, 2, 0, 2, 3, 4, 4, 4};
    Vector3f normals[5];
    // A starting value other than zero shows that the function sets the normals and does not add
    // to what was there.
    for (auto& n : normals)
        n = Vector3f(9, 9, 9);
    ComputeVertexNormals({positions, 12}, triangles, 5, 3, {normals, 12});
    for (int v = 0; v < 4; ++v)
        ExpectNear(normals[v], Vector3f(0, 0, 1), 1e-6f, "normal", v);
    // No triangle with an area touches this vertex, so its sum is zero and must stay the zero
    // vector instead of being divided by a zero length.
    EXPECT_EQ(normals[4], Vector3f(0, 0, 0));
}
