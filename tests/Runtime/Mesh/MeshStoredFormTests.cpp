// The mesh's stored form: written by the engine's write transfers into a serialized file and read back
// through the file's loader, plain and compressed at each level, exact in-memory copies, and damaged data
// refused with a clear error.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/TypeTree.h"
#include "tests/Runtime/Mesh/MeshTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ObjectBytes.h"
#include "tests/support/SerializedFileRoundTrip.h"
#include "tests/support/LoggedErrors.h"

namespace
{
// A mesh with every channel, two submeshes, bone weights, bind poses and a blend shape.
Mesh* FullMesh(int vertexCount)
{
    // The mesh belongs to the caller. The tests hand it to Keep, so TearDown destroys it.
    Mesh* mesh = NewTestObject<Mesh>(Mesh::kClassID);
    mesh->SetName("Rock");
    std::vector<Vector3f> positions, normals;
    std::vector<Vector4f> tangents;
    std::vector<ColorRGBA32> colors;
    std::vector<Vector2f> uv0, uv1;
    std::vector<BoneInfluence> skin;
    for (int i = 0; i < vertexCount; ++i)
    {
        // The positions wind round an ellipse with radii 3 and 5 while y climbs from -2 by 0.25 a
        // vertex, so the three coordinates follow different curves and a mix-up between them
        // shows.
        const float a = float(i) * 0.7f;
        positions.emplace_back(std::cos(a) * 3.0f, float(i) * 0.25f - 2.0f, std::sin(a) * 5.0f);
        // Each normal has unit length, since 0.6 squared plus 0.8 squared is 1. The y part flips
        // between -0.8 for even and 0.8 for odd vertices. The compressed test relies on the unit
        // length.
        const Vector3f n(std::cos(a) * 0.6f, 0.8f * (i % 2 ? 1.0f : -1.0f), std::sin(a) * 0.6f);
        normals.push_back(n);
        // w is -1 for vertices 0, 3, 6 and so on and 1 for the others, so both signs have to
        // survive storage.
        tangents.emplace_back(-std::sin(a), 0.0f, std::cos(a), i % 3 ? 1.0f : -1.0f);
        colors.emplace_back(uint8_t(i * 10), uint8_t(255 - i), uint8_t(i * 3), 200);
        uv0.emplace_back(float(i) / float(vertexCount), 1.0f - float(i) / float(vertexCount));
        // With 16 vertices x runs from 0 to 30 and y from 0 down to -15. The compressed test works
        // out its texture coordinate step from these limits, so change both together.
        uv1.emplace_back(float(i) * 2.0f, -float(i));
        BoneInfluence influence;
        influence.weight[0] = 0.5f;
        influence.weight[1] = 0.5f;
        // Even vertices name bones (0, 1) and odd ones (1, 0). The indices stay within the two
        // bind poses, and the order within a vertex can be checked.
        influence.boneIndex[0] = i % 2;
        influence.boneIndex[1] = 1 - i % 2;
        skin.push_back(influence);
    }
    // Positions come first because they set the vertex count, and the channel setters that follow
    // must be given the same count.
    mesh->SetVertices(positions);
    mesh->SetNormals(normals.data(), vertexCount);
    mesh->SetTangents(tangents.data(), vertexCount);
    mesh->SetColors(colors.data(), vertexCount);
    mesh->SetUv(0, uv0.data(), vertexCount);
    mesh->SetUv(1, uv1.data(), vertexCount);
    mesh->SetBoneWeights(skin.data(), vertexCount);
    Matrix4x4f poses[2];
    poses[0].SetIdentity();
    poses[1].SetIdentity();
    poses[1].Get(1, 3) = 2.0f;
    poses[1].Get(0, 1) = 0.5f; // not symmetric: row order must survive
    mesh->SetBindposes(poses, 2);
    mesh->SetSubMeshCount(2, false);
    std::vector<uint16_t> first, second;
    // Triangle (i, i+1, i+2) goes to the first submesh for even i and to the second for odd i.
    // Twelve vertices give ten triangles, five in each. A count below 3 gives none.
    for (int i = 0; i + 2 < vertexCount; ++i)
        (i % 2 ? second : first).insert((i % 2 ? second : first).end(), {uint16_t(i), uint16_t(i + 1), uint16_t(i + 2)});
    mesh->SetIndices(0, first, kMeshTopologyTriangles);
    mesh->SetIndices(1, second, kMeshTopologyTriangles);
    BlendShapeData& shapes = mesh->GetBlendShapeData();
    // The last number is the index of the vertex the shape affects, which the plain test reads
    // back as 2. The mesh therefore needs at least three vertices for it to name a real one.
    shapes.vertices.push_back({Vector3f(0, 1, 0), Vector3f(), Vector3f(), 2});
    shapes.shapes.push_back({0, 1, false, false});
    shapes.channels.push_back({"Smile", 12345u, 0, 1});
    shapes.fullWeights.push_back(100.0f);
    // Done after the positions and indices are in place, because ExpectSameGeometry compares the
    // mesh bounds and the box of each submesh.
    mesh->RecalculateBounds();
    return mesh;
}

// Holds the meshes of one test and the helper that takes them through a file. Whatever is passed
// to Keep, or returned by ThroughFile or FromBytes, is destroyed in TearDown, so a test must not
// destroy it as well.
class MeshStoredForm : public ::testing::Test
{
protected:
    void SetUp() override { m_Files = std::make_unique<SerializedFileRoundTrip>("vorna-meshes"); }
    void TearDown() override
    {
        // Objects loaded through m_Files are destroyed before m_Files itself is reset.
        for (Object* object : m_Objects)
            DestroyObjectImmediate(object, true);
        m_Files.reset();
    }
    Mesh* Keep(Mesh* mesh)
    {
        m_Objects.push_back(mesh);
        return mesh;
    }
    Mesh* ThroughFile(Mesh& source)
    {
        // The number grows with m_Objects, so meshes stored one after another in a test get
        // different ones. The three rounds of the compressed test, each keeping a source and a
        // loaded mesh, use 600001, 600003 and 600005.
        Object* object = m_Files->ThroughFile(source, Mesh::kClassID, 600000 + int32_t(m_Objects.size()),
                                              "sharedassets0.assets");
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // here and null is returned. Callers stop on it with their own ASSERT_NE.
        EXPECT_NE(object, nullptr);
        if (object == nullptr)
            return nullptr;
        m_Objects.push_back(object);
        return static_cast<Mesh*>(object);
    }
    // A fresh mesh read from bytes.
    Mesh* FromBytes(const std::vector<uint8_t>& bytes)
    {
        // The mesh is kept before it is read, and returned even when the bytes turn out to be
        // damaged. Callers have to look at WasDamagedWhenRead.
        Mesh* mesh = Keep(NewTestObject<Mesh>(Mesh::kClassID));
        ReadObjectBytes(*mesh, bytes);
        return mesh;
    }

    std::unique_ptr<SerializedFileRoundTrip> m_Files;
    std::vector<Object*> m_Objects;
};

// Compares what must match exactly at every compression level: counts, channels, indices, submesh
// placement and bounds. Vertex values are left to the tests, as packing may move them slightly.
void ExpectSameGeometry(const Mesh& a, const Mesh& b)
{
    EXPECT_EQ(a.GetVertexCount(), b.GetVertexCount());
    EXPECT_EQ(a.GetAvailableChannels(), b.GetAvailableChannels());
    EXPECT_EQ(a.GetSubMeshCount(), b.GetSubMeshCount());
    // The smaller count limits the loop, because a failed EXPECT_EQ above does not stop the
    // function and the longer mesh would lead past the end of the shorter one.
    for (uint32_t s = 0; s < std::min(a.GetSubMeshCount(), b.GetSubMeshCount()); ++s)
    {
        EXPECT_EQ(a.GetSubMeshIndices(s), b.GetSubMeshIndices(s));
        EXPECT_EQ(a.GetSubMesh(s).firstByte, b.GetSubMesh(s).firstByte);
        EXPECT_EQ(a.GetSubMesh(s).localAABB, b.GetSubMesh(s).localAABB);
    }
    EXPECT_EQ(a.GetBounds(), b.GetBounds());
}
} // namespace

TEST_F(MeshStoredForm, PlainMeshComesBackExactly)
{
    Mesh* source = Keep(FullMesh(12));
    Mesh* loaded = ThroughFile(*source);
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->WasDamagedWhenRead());
    EXPECT_STREQ(loaded->GetName(), "Rock");
    ExpectSameGeometry(*source, *loaded);
    // Bone weights split the streams: position, normal, tangent in stream 0.
    EXPECT_EQ(loaded->GetVertexData().GetStreams()[0].channelMask, 0x23u);
    // Floats are compared for equality on purpose: the plain form must not round anything.
    EXPECT_EQ(loaded->GetVertices(), source->GetVertices());
    EXPECT_EQ(loaded->GetNormals(), source->GetNormals());
    EXPECT_EQ(loaded->GetUv(1), source->GetUv(1));
    EXPECT_EQ(loaded->GetColors().size(), 12u);
    // Vertex 5 has the colour bytes 50, 250, 15 and 200, all different, so swapped bytes would be
    // noticed.
    EXPECT_EQ(loaded->GetColors()[5].AsUInt32(), source->GetColors()[5].AsUInt32());
    ASSERT_EQ(loaded->GetBindposes().size(), 2u);
    EXPECT_EQ(loaded->GetBindposes()[1].Get(0, 1), 0.5f);
    EXPECT_EQ(loaded->GetBindposes()[1].Get(1, 3), 2.0f);
    ASSERT_EQ(loaded->GetBoneWeights().size(), 12u);
    EXPECT_EQ(loaded->GetBoneWeights()[3].boneIndex[0], 1);
    ASSERT_EQ(loaded->GetBlendShapeData().channels.size(), 1u);
    EXPECT_EQ(loaded->GetBlendShapeData().channels[0].name, "Smile");
    EXPECT_EQ(loaded->GetBlendShapeData().vertices[0].index, 2u);
}

// A mesh read in over one whose skin caches were built (the influences for two and one bones, the lowest and
// highest index) answers from the skin it read: the skinning step trusts the cached index range.
TEST_F(MeshStoredForm, ASkinReadInOverAnotherReplacesItsCaches)
{
    Mesh* source = Keep(FullMesh(12));
    std::vector<BoneInfluence> skin = source->GetBoneWeights();
    // Both new indices lie outside the 0 to 1 range of the target's skin, one below and one above.
    // Vertex 4 had bone 1 in second place, and vertex 7 had bone 1 in first place.
    skin[4].boneIndex[1] = -3;
    skin[7].boneIndex[0] = 9;
    ASSERT_TRUE(source->SetBoneWeights(skin.data(), uint32_t(skin.size())));
    const std::vector<uint8_t> bytes = WriteObjectBytes(*source);

    Mesh* target = Keep(FullMesh(12)); // indices 0 and 1 only
    // These four calls fill the target's caches before the read. Without them there would be
    // nothing stale to replace and the test would prove little.
    EXPECT_EQ(target->GetMaxBoneIndex(), 1);
    EXPECT_EQ(target->GetMinBoneIndex(), 0);
    ASSERT_NE(target->GetBoneInfluences(2), nullptr);
    ASSERT_NE(target->GetBoneInfluences(1), nullptr);
    ReadObjectBytes(*target, bytes);
    EXPECT_FALSE(target->WasDamagedWhenRead());
    EXPECT_EQ(target->GetMaxBoneIndex(), 9);
    EXPECT_EQ(target->GetMinBoneIndex(), -3);
    // Vertex 4 keeps its bones in order in the two-bone form. The one-bone form is a bare array of
    // indices, where vertex 7, with two equal weights, answers with its first bone, 9.
    EXPECT_EQ(static_cast<const BoneInfluence2*>(target->GetBoneInfluences(2))[4].boneIndex[1], -3);
    EXPECT_EQ(static_cast<const int32_t*>(target->GetBoneInfluences(1))[7], 9);
}

TEST_F(MeshStoredForm, CompressedMeshesComeBackWithinTheirStep)
{
    // Position bits per level; texture coordinates 16/10/8 bits plus log2 of their range; normals 8/8/6 bits.
    struct Level
    {
        int level, positionBits, uvBits, normalBits;
    };
    // The bit counts serve only to work out the tolerances below. The level itself is all the mesh
    // is told.
    for (const Level& l : {Level{1, 20, 16, 8}, Level{2, 16, 10, 8}, Level{3, 10, 8, 6}})
    {
        Mesh* source = Keep(FullMesh(16));
        source->SetMeshCompression(uint8_t(l.level));
        // The written form has no index buffer, skin or vertex data of its own: only the packed vectors.
        const std::vector<uint8_t> plainBytes = [&]
        {
            // The same mesh is written uncompressed for comparison, then given its level back,
            // since the size check and ThroughFile below need it compressed.
            source->SetMeshCompression(0);
            std::vector<uint8_t> bytes = WriteObjectBytes(*source);
            source->SetMeshCompression(uint8_t(l.level));
            return bytes;
        }();
        EXPECT_LT(WriteObjectBytes(*source).size(), plainBytes.size()) << l.level;
        Mesh* loaded = ThroughFile(*source);
        ASSERT_NE(loaded, nullptr);
        ASSERT_FALSE(loaded->WasDamagedWhenRead()) << l.level;
        // Indices and bounds are compared exactly here too, so packing must lose nothing of them.
        // Bounds worked out again from the unpacked positions could differ slightly.
        ExpectSameGeometry(*source, *loaded);
        EXPECT_EQ(loaded->GetMeshCompression(), l.level);

        const std::vector<Vector3f> p = source->GetVertices(), q = loaded->GetVertices();
        // One range over every coordinate of every position.
        float low = p[0].x, high = p[0].x;
        for (const Vector3f& v : p)
            for (float c : {v.x, v.y, v.z})
                low = std::min(low, c), high = std::max(high, c);
        const float range = high - low;
        // At level 3 the coordinates span about 9.85, and 10 bits give 1023 steps, so one step is
        // near 0.0096. The check allows a full step, plus a little for float rounding.
        const float positionStep = range / float((1u << l.positionBits) - 1);
        for (size_t v = 0; v < p.size(); ++v)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR((&q[v].x)[k], (&p[v].x)[k], positionStep * 1.01f + 1e-6f) << l.level << " vertex " << v;

        const std::vector<Vector2f> uvSource = source->GetUv(1), uvLoaded = loaded->GetUv(1);
        ASSERT_EQ(uvLoaded.size(), uvSource.size());
        // uv0 and uv1 pack together: range from -15 (uv1 y) to 30 (uv1 x), 45 wide, so 6 more bits.
        const float uvStep = 45.0f / float((1u << (l.uvBits + 6)) - 1);
        for (size_t v = 0; v < uvSource.size(); ++v)
        {
            EXPECT_NEAR(uvLoaded[v].x, uvSource[v].x, uvStep * 1.01f) << l.level;
            EXPECT_NEAR(uvLoaded[v].y, uvSource[v].y, uvStep * 1.01f) << l.level;
        }
        const std::vector<Vector3f> n = source->GetNormals(), m = loaded->GetNormals();
        // A component runs from -1 to 1, so the width is 2: a step is about 0.0078 with 8 bits and
        // 0.032 with 6.
        const float normalStep = 2.0f / float((1u << l.normalBits) - 1);
        for (size_t v = 0; v < n.size(); ++v)
        {
            EXPECT_NEAR(m[v].x, n[v].x, normalStep * 1.5f) << l.level;
            EXPECT_EQ(m[v].z > 0.0f, n[v].z > 0.0f) << l.level;
            // This tolerance is far finer than a normal step, so components that were merely
            // rounded one by one would miss it. The loaded normal has to have unit length again.
            EXPECT_NEAR(std::sqrt(m[v].x * m[v].x + m[v].y * m[v].y + m[v].z * m[v].z), 1.0f, 1e-4f);
        }
        const std::vector<Vector4f> t = loaded->GetTangents(), s = source->GetTangents();
        // An empty t would skip this loop unnoticed, but ExpectSameGeometry has already compared
        // the available channels.
        for (size_t v = 0; v < t.size(); ++v)
            EXPECT_EQ(t[v].w, s[v].w);
        for (size_t v = 0; v < 16; ++v)
            EXPECT_EQ(loaded->GetColors()[v].AsUInt32(), source->GetColors()[v].AsUInt32());
        // Weights (0.5, 0.5): 15 and 15 thirty-firsts, the remainder going to the second.
        ASSERT_EQ(loaded->GetBoneWeights().size(), 16u);
        // 0.5 * 31 is 15.5, which is cut to 15. The second weight takes 31 - 15 = 16, so the sum
        // is still exactly 1 and nothing is left for a third.
        EXPECT_FLOAT_EQ(loaded->GetBoneWeights()[0].weight[0], 15.0f / 31.0f);
        EXPECT_FLOAT_EQ(loaded->GetBoneWeights()[0].weight[1], 16.0f / 31.0f);
        EXPECT_EQ(loaded->GetBoneWeights()[0].weight[2], 0.0f);
        EXPECT_EQ(loaded->GetBoneWeights()[1].boneIndex[0], 1);
        // Bind poses are not packed: they are stored plainly either way.
        EXPECT_EQ(loaded->GetBindposes()[1].Get(0, 1), 0.5f);
    }
}

TEST_F(MeshStoredForm, CompressionEdgeCases)
{
    // Normals all (0, 0, 1) come back exactly; four equal weights keep three and an implied fourth.
    Mesh* source = Keep(NewTestMesh(3));
    const std::vector<Vector3f> up(3, Vector3f(0, 0, 1));
    source->SetNormals(up.data(), 3);
    BoneInfluence quarter;
    // The bones are 1 to 4, so the index that goes with the implied fourth weight can be told from
    // the others.
    for (int k = 0; k < 4; ++k)
        quarter.weight[k] = 0.25f, quarter.boneIndex[k] = k + 1;
    const std::vector<BoneInfluence> skin(3, quarter);
    source->SetBoneWeights(skin.data(), 3);
    source->SetMeshCompression(2);
    Mesh* loaded = FromBytes(WriteObjectBytes(*source));
    ASSERT_FALSE(loaded->WasDamagedWhenRead());
    EXPECT_EQ(loaded->GetNormals(), up);
    const BoneInfluence& b = loaded->GetBoneWeights()[2];
    // 0.25 * 31 is 7.75, cut to 7. Three such weights use 21 of the 31 parts, and the fourth gets
    // the remaining 10.
    EXPECT_FLOAT_EQ(b.weight[0], 7.0f / 31.0f);
    EXPECT_FLOAT_EQ(b.weight[2], 7.0f / 31.0f);
    EXPECT_FLOAT_EQ(b.weight[3], 10.0f / 31.0f);
    EXPECT_EQ(b.boneIndex[3], 4);

    // Only the second texture coordinates: dropped with a message.
    Mesh* uv1Only = Keep(NewTestMesh(3));
    const std::vector<Vector2f> uvs(3, Vector2f(0.5f, 0.5f));
    uv1Only->SetUv(1, uvs.data(), 3);
    uv1Only->SetMeshCompression(1);
    // Opened before the write, because the message comes from packing the mesh and not from
    // reading it back.
    LogCapture log;
    const std::vector<uint8_t> bytes = WriteObjectBytes(*uv1Only);
    EXPECT_TRUE(log.Contains("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 "
                             "channel. UVs will be dropped."));
    Mesh* back = FromBytes(bytes);
    EXPECT_EQ(back->GetAvailableChannels(), uint32_t(kVertexChannelMaskVertex));
}

TEST_F(MeshStoredForm, InMemoryCopyOfACompressedMeshIsExact)
{
    Mesh* source = Keep(FullMesh(10));
    source->SetMeshCompression(3);
    Mesh* copy = Keep(NewTestObject<Mesh>(Mesh::kClassID));
    CopySerialized(*source, *copy);
    ExpectSameGeometry(*source, *copy);
    EXPECT_EQ(copy->GetVertices(), source->GetVertices());
    EXPECT_EQ(copy->GetNormals(), source->GetNormals());
    // Had the copy gone through the packed form, this weight would be 16/31, about 0.516, instead
    // of 0.5.
    EXPECT_EQ(copy->GetBoneWeights()[4].weight[1], 0.5f);
}

TEST_F(MeshStoredForm, DamagedMeshesAreRefusedWithAClearError)
{
    ExpectLoggedError("is corrupted! Remove it and launch vorna again!");
    Mesh* source = Keep(NewTestMesh(4));
    // Six 16-bit indices take 12 bytes, which is the count searched for below. The highest index,
    // 3, is still valid for four vertices.
    ASSERT_TRUE(source->SetIndices(0, {0, 1, 2, 1, 2, 3}, kMeshTopologyTriangles));
    const std::vector<uint8_t> good = WriteObjectBytes(*source);
    // Find the stored index buffer: its count (12 bytes) followed by the indices 0, 1, 2.
    const uint8_t pattern[] = {12, 0, 0, 0, 0, 0, 1, 0, 2, 0};
    const auto at = std::search(good.begin(), good.end(), std::begin(pattern), std::end(pattern)) - good.begin();
    // std::search returns the end when nothing matches, which makes at equal to the size. Stopping
    // here keeps the edits below inside the buffer.
    ASSERT_LT(size_t(at), good.size());

    std::vector<uint8_t> badIndex = good;
    // 4 skips the count and 2 skips the first index, so the low byte of the second index changes
    // from 1 to 9.
    badIndex[at + 4 + 2] = 9; // index 9 of a 4-vertex mesh
    std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() - 30);
    std::vector<uint8_t> oddIndexBytes = good;
    // Eleven bytes cannot hold a whole number of 16-bit indices.
    oddIndexBytes[at] = 11;
    for (const auto* bytes : {&badIndex, &truncated, &oddIndexBytes})
    {
        // A new capture for each pass, so a message from an earlier one cannot satisfy the check.
        LogCapture log;
        Mesh* mesh = FromBytes(*bytes);
        EXPECT_TRUE(mesh->WasDamagedWhenRead());
        EXPECT_TRUE(log.Contains("is damaged")) << log.Text();
        // A refused mesh ends up empty, not half read: no vertices and no indices, but still one
        // submesh. This holds even for the bad index, where the vertex data itself was left
        // untouched.
        EXPECT_EQ(mesh->GetVertexCount(), 0u);
        EXPECT_EQ(mesh->GetTotalIndexCount(), 0u);
        EXPECT_EQ(mesh->GetSubMeshCount(), 1u);
    }

    // Packed vectors that disagree: more triangles bits than 16, or sign counts that do not match.
    source->SetMeshCompression(1);
    const std::vector<Vector3f> normals(4, Vector3f(0, 1, 0));
    source->SetNormals(normals.data(), 4);
    CompressedMesh packed;
    // Packing straight into a CompressedMesh lets single fields be damaged without searching
    // through bytes.
    source->CompressMesh(packed, 1);
    Mesh* target = Keep(NewTestObject<Mesh>(Mesh::kClassID));
    // The undamaged vectors must unpack first. Otherwise the refusals below could have some other
    // cause than the change made.
    EXPECT_TRUE(target->DecompressMesh(packed));
    EXPECT_EQ(target->GetVertexCount(), 4u);
    CompressedMesh fewerSigns = packed;
    fewerSigns.m_NormalSigns.m_NumItems = 3;
    // The data is resized to fit three signs, so the vector agrees with itself and only its count
    // conflicts with the four normals.
    fewerSigns.m_NormalSigns.m_Data.resize(PackedBitVectorByteCount(3, fewerSigns.m_NormalSigns.m_BitSize));
    EXPECT_FALSE(target->DecompressMesh(fewerSigns));
    CompressedMesh shortData = packed;
    // The item count stays as it was, so the data is now one byte too short for it.
    shortData.m_Vertices.m_Data.pop_back();
    EXPECT_FALSE(target->DecompressMesh(shortData));
}

TEST_F(MeshStoredForm, TypeTreeDeclaresTheFieldsInOrder)
{
    Mesh* mesh = Keep(FullMesh(4));
    TypeTree root;
    GenerateTypeTree(*mesh, root);
    EXPECT_EQ(root.m_Type, "Mesh");
    EXPECT_EQ(root.m_Version, 8);
    std::vector<std::string> names;
    for (const TypeTree& child : root.m_Children)
        names.push_back(child.m_Name);
    // The whole list is compared, so an added, missing or moved field fails. m_CompressedMesh is
    // declared although this mesh is not compressed: the layout does not depend on the level.
    EXPECT_EQ(names, (std::vector<std::string>{"m_Name", "m_SubMeshes", "m_Shapes", "m_BindPose", "m_BoneNameHashes",
                                               "m_RootBoneNameHash", "m_MeshCompression", "m_StreamCompression",
                                               "m_IsReadable", "m_KeepVertices", "m_KeepIndices", "m_IndexBuffer",
                                               "m_Skin", "m_VertexData", "m_CompressedMesh", "m_LocalAABB",
                                               "m_MeshUsageFlags"}));
    const TypeTree* subMesh = TypeTree::FindChildByPath(root, "m_SubMeshes.Array.data");
    ASSERT_NE(subMesh, nullptr);
    EXPECT_EQ(subMesh->m_Version, 2);
    const TypeTree* bits = TypeTree::FindChildByPath(root, "m_CompressedMesh.m_Vertices.m_BitSize");
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits->m_Type, "UInt8");
    const TypeTree* dataSize = TypeTree::FindChildByPath(root, "m_VertexData.m_DataSize");
    ASSERT_NE(dataSize, nullptr);
    EXPECT_EQ(TypeTree::FindChildByPath(root, "m_BindPose.Array.data.e01")->m_Type, "float");
}
