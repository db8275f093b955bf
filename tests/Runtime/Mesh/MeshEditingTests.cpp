// Editing meshes: vertex limits, growing and shrinking with the other channels kept, triangles of every
// topology and their refusals, submesh counts, clearing, bounds, normals, transformed copies, and the users
// told of each change.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mesh/Mesh.h"
#include "tests/Runtime/Mesh/MeshTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
// A mesh with one registered user, for counting the notices that edits send. The user is a
// component on an active game object, and its node is linked into the mesh's user list.
struct UsedMesh
{
    Mesh* mesh;
    GameObject* holder;
    MeshUser* user;
    explicit UsedMesh(int vertexCount) : mesh(NewTestMesh(vertexCount))
    {
        // The holder is awakened and activated before the component is added, so the user joins an
        // object that is already live.
        holder = NewTestObject<GameObject>(GameObject::kClassID);
        holder->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        holder->Activate();
        user = NewTestObject<MeshUser>(MeshUser::kClassID);
        holder->AddComponentInternal(user);
        // This link is what makes the mesh's notices reach the user; adding the component alone
        // does not tie it to the mesh.
        mesh->GetObjectUsers().AddNode(user->node);
    }
    ~UsedMesh()
    {
        // The mesh goes first, while its registered user still exists. The component is not
        // destroyed by itself but left to its holder.
        DestroyObjectImmediate(mesh, true);
        DestroyObjectImmediate(holder, true);
    }
};

// Sixteen-bit elements, so calls that pass this array must also pass kSetTrianglesUInt16: the
// setter takes an untyped pointer and learns the width from the flag.
const uint16_t kTriangle[] = {0, 1, 2};
} // namespace

// Tests both sides of the edge: 65536 positions are refused and leave the mesh empty, 65535 are
// stored in full. The last element is read back to show that the copy reaches the end.
TEST(MeshEditing, VertexCountLimit)
{
    Mesh* mesh = NewTestMesh(0);
    std::vector<Vector3f> many(65536, Vector3f(1, 2, 3));
    {
        // The inner scope ends the capture before the accepted call is made.
        LogCapture log;
        mesh->SetVertices(many.data(), 65536);
        EXPECT_TRUE(log.Contains("Mesh.vertices is too large. A mesh may not have more than 65000 vertices."));
    }
    EXPECT_EQ(mesh->GetVertexCount(), 0u);
    mesh->SetVertices(many.data(), 65535);
    EXPECT_EQ(mesh->GetVertexCount(), 65535u);
    EXPECT_EQ(mesh->GetVertices()[65534], Vector3f(1, 2, 3));
    DestroyObjectImmediate(mesh, true);
}

// The vertex count may not fall to or below an index in use. Here index 3 needs four vertices, so
// the triangles have to be replaced first and the vertices shrunk afterwards.
TEST(MeshEditing, ShrinkingBelowAnIndexInUseIsRefusedUntilTheTrianglesShrink)
{
    Mesh* mesh = NewTestMesh(4);
    ASSERT_TRUE(mesh->SetIndices(0, {1, 2, 3}, kMeshTopologyTriangles));
    const Vector3f three[3] = {Vector3f(9, 9, 9), Vector3f(8, 8, 8), Vector3f(7, 7, 7)};
    {
        LogCapture log;
        mesh->SetVertices(three, 3);
        EXPECT_TRUE(log.Contains("Mesh.vertices is too small. The supplied vertex array has less vertices than are "
                                 "referenced by the triangles array."));
    }
    EXPECT_EQ(mesh->GetVertexCount(), 4u);
    // The refusal is complete: the old position is still there, not the (9, 9, 9) that was
    // offered.
    EXPECT_EQ(mesh->GetVertices()[0], Vector3f(0, 0, 0));
    // The highest index is now 2, so three vertices are enough.
    ASSERT_TRUE(mesh->SetTriangles(kTriangle, 3, 0, kMeshTopologyTriangles, kSetTrianglesUInt16));
    mesh->SetVertices(three, 3);
    EXPECT_EQ(mesh->GetVertexCount(), 3u);
    EXPECT_EQ(mesh->GetVertices()[2], Vector3f(7, 7, 7));
    DestroyObjectImmediate(mesh, true);
}

// Changing the count rebuilds the vertex storage, so channels other than positions must be carried
// over for the first four vertices and filled for the last two.
TEST(MeshEditing, GrowingGivesNewVerticesDefaultChannelsAndKeepsTheOld)
{
    Mesh* mesh = NewTestMesh(4);
    const Vector3f normals[4] = {Vector3f(0, 1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, -1, 0)};
    const ColorRGBA32 colors[4] = {ColorRGBA32(1, 2, 3, 4), ColorRGBA32(5, 6, 7, 8), ColorRGBA32(9, 10, 11, 12),
                                   ColorRGBA32(13, 14, 15, 16)};
    mesh->SetNormals(normals, 4);
    mesh->SetColors(colors, 4);
    std::vector<Vector3f> six(6, Vector3f(2, 2, 2));
    mesh->SetVertices(six.data(), 6);
    const std::vector<Vector3f> n = mesh->GetNormals();
    const std::vector<ColorRGBA32> c = mesh->GetColors();
    ASSERT_EQ(n.size(), 6u);
    ASSERT_EQ(c.size(), 6u);
    for (int v = 0; v < 4; ++v)
    {
        EXPECT_EQ(n[v], normals[v]);
        EXPECT_EQ(c[v].AsUInt32(), colors[v].AsUInt32());
    }
    for (int v = 4; v < 6; ++v)
    {
        // New normals are zero, not a usable direction, while new colours are opaque white.
        // Callers that grow a mesh must supply or recalculate the normals.
        EXPECT_EQ(n[v], Vector3f(0, 0, 0));
        EXPECT_EQ(c[v].AsUInt32(), 0xFFFFFFFFu);
    }
    DestroyObjectImmediate(mesh, true);
}

// Colours and coordinates land on their own vertices and leave the other channels alone, in the layout of one
// stream and in the skinned one, where they share the second stream or have it to themselves (colours alone:
// a stream four bytes a vertex).
TEST(MeshEditing, ChannelSettersWriteEachVertexInEveryStreamLayout)
{
    struct Case
    {
        const char* name;
        bool skinned;
        bool withUv;
        bool coloursAlone; // the colours' stream holds nothing else
    };
    const Case cases[] = {
        {"one stream, colours and uv", false, true, false},
        {"one stream, colours", false, false, false},
        {"skinned, colours and uv", true, true, false},
        {"skinned, colours alone", true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Mesh* mesh = NewTestMesh(5);
        // Skin weights go in before colours and coordinates, so those channels are added to a mesh
        // that already has the skinned layout.
        if (c.skinned)
        {
            std::vector<BoneInfluence> weights(5);
            for (BoneInfluence& w : weights)
                w.weight[0] = 1.0f;
            ASSERT_TRUE(mesh->SetBoneWeights(weights.data(), 5));
        }
        std::vector<ColorRGBA32> colours;
        std::vector<Vector2f> uvs;
        for (int v = 0; v < 5; ++v)
        {
            // Every byte differs within the mesh, so a shifted or swapped write shows: vertex 3
            // gets 31, 32, 33, 34. The largest value is 44, which fits a byte.
            colours.emplace_back(uint8_t(10 * v + 1), uint8_t(10 * v + 2), uint8_t(10 * v + 3), uint8_t(10 * v + 4));
            // Steps of 1/4 and 1/8 are exact in floats, so the values can be compared for
            // equality.
            uvs.emplace_back(0.25f * float(v), 1.0f - 0.125f * float(v));
        }
        if (c.withUv)
            mesh->SetUv(0, uvs.data(), 5);
        mesh->SetColors(colours.data(), 5);
        // Confirms that the case really produced the intended layout: a stride of four bytes means
        // colours alone, a larger one means other channels share the stream.
        const uint32_t stride = mesh->GetVertexData().GetChannelStride(kShaderChannelColor);
        if (c.coloursAlone)
            EXPECT_EQ(stride, sizeof(ColorRGBA32));
        else
            EXPECT_GT(stride, sizeof(ColorRGBA32));
        const std::vector<ColorRGBA32> gotColours = mesh->GetColors();
        const std::vector<Vector3f> gotPositions = mesh->GetVertices();
        ASSERT_EQ(gotColours.size(), 5u);
        ASSERT_EQ(gotPositions.size(), 5u);
        for (int v = 0; v < 5; ++v)
        {
            EXPECT_EQ(gotColours[v].AsUInt32(), colours[v].AsUInt32()) << "vertex " << v;
            // These are the positions NewTestMesh gives, for instance (3, 0, 1) for vertex 3. They
            // must survive the colour and coordinate writes.
            EXPECT_EQ(gotPositions[v], Vector3f(float(v), 0.0f, float(v % 2))) << "vertex " << v;
        }
        if (c.withUv)
        {
            const std::vector<Vector2f> gotUv = mesh->GetUv(0);
            ASSERT_EQ(gotUv.size(), 5u);
            for (int v = 0; v < 5; ++v)
                EXPECT_EQ(gotUv[v], uvs[v]) << "vertex " << v;
        }
        DestroyObjectImmediate(mesh, true);
    }
}

// A per-vertex array must match the vertex count exactly. The message is built from the channel's
// name, so each setter is checked for its own, with uv2 standing for coordinate set 1.
TEST(MeshEditing, ChannelSettersNameTheirChannelWhenTheCountIsWrong)
{
    Mesh* mesh = NewTestMesh(9);
    // Default elements are enough, since the calls are refused on their count of 8 against 9
    // vertices.
    const std::vector<Vector3f> normals(8);
    const std::vector<Vector4f> tangents(8);
    const std::vector<ColorRGBA32> colors(8);
    const std::vector<Vector2f> uvs(8);
    struct Case
    {
        const char* name;
        // The setters have different signatures, so each call is wrapped to let one loop run them
        // all.
        std::function<void()> set;
    };
    const Case cases[] = {
        {"normals", [&] { mesh->SetNormals(normals.data(), 8); }},
        {"tangents", [&] { mesh->SetTangents(tangents.data(), 8); }},
        {"colors", [&] { mesh->SetColors(colors.data(), 8); }},
        {"uv", [&] { mesh->SetUv(0, uvs.data(), 8); }},
        {"uv2", [&] { mesh->SetUv(1, uvs.data(), 8); }},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        c.set();
        EXPECT_TRUE(log.Contains(std::string("Mesh.") + c.name +
                                 " is out of bounds. The supplied array needs to be the same size as the "
                                 "Mesh.vertices array."))
            << c.name;
        // A refused setter must not leave its channel behind: positions remain the one channel
        // present.
        EXPECT_EQ(mesh->GetAvailableChannels(), uint32_t(kVertexChannelMaskVertex)) << c.name;
    }
    DestroyObjectImmediate(mesh, true);
}

// Refusals are reported by a false result as well as by a log line. The cases run in order on one
// mesh, and the last is accepted so that its effect can be read afterwards.
TEST(MeshEditing, TriangleRefusals)
{
    // Announced at the start because the call that logs it, the negative index at the end, runs
    // outside any LogCapture.
    ExpectLoggedError("Failed setting triangles. Some indices are referencing out of bounds vertices");
    Mesh* mesh = NewTestMesh(4);
    // Seven is not a multiple of three, so it fails as triangles. The same array passes as lines,
    // although seven is odd.
    const uint16_t seven[7] = {0, 1, 2, 3, 2, 1, 0};
    struct Case
    {
        const void* indices;
        uint32_t count, submesh;
        int topology;
        const char* message; // null: accepted
    };
    const Case cases[] = {
        {nullptr, 3, 0, kMeshTopologyTriangles, "failed setting triangles. triangles is NULL"},
        {kTriangle, 3, 1, kMeshTopologyTriangles, "Failed setting triangles. Submesh index is out of bounds."},
        {seven, 7, 0, kMeshTopologyTriangles,
         "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3."},
        {seven, 7, 0, kMeshTopologyLines, nullptr},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        const bool accepted = mesh->SetTriangles(c.indices, c.count, c.submesh, c.topology, kSetTrianglesUInt16);
        EXPECT_EQ(accepted, c.message == nullptr);
        if (c.message != nullptr)
        {
            EXPECT_TRUE(log.Contains(c.message)) << c.message;
        }
    }
    // These are the seven line indices of the last case.
    EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 7u);
    // Int32 indices read as unsigned: a negative one names no vertex.
    const int32_t negative[3] = {0, -1, 2};
    // As an unsigned number -1 is 4294967295, far past the four vertices.
    EXPECT_FALSE(mesh->SetTrianglesInt32(negative, 3, 0, kMeshTopologyTriangles));
    DestroyObjectImmediate(mesh, true);
}

// Submeshes lie one after another in a single index buffer. Resizing one must shift the data
// behind it and correct the later submeshes' byte offsets.
TEST(MeshEditing, GrowingOneSubMeshMovesTheNextAndKeepsItsIndices)
{
    Mesh* mesh = NewTestMesh(6);
    // The second submesh has to exist before it is filled, since setting triangles past the
    // submesh count is refused.
    mesh->SetSubMeshCount(2, false);
    ASSERT_TRUE(mesh->SetTriangles(kTriangle, 3, 0, kMeshTopologyTriangles, kSetTrianglesUInt16));
    const uint16_t other[3] = {3, 4, 5};
    ASSERT_TRUE(mesh->SetTriangles(other, 3, 1, kMeshTopologyTriangles, kSetTrianglesUInt16));
    // Three indices of two bytes each come before it: 3 * 2 = 6. Once submesh 0 holds six indices
    // the offset is 12.
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 6u);
    const uint16_t six[6] = {0, 1, 2, 2, 1, 3};
    ASSERT_TRUE(mesh->SetTriangles(six, 6, 0, kMeshTopologyTriangles, kSetTrianglesUInt16));
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 12u);
    EXPECT_EQ(mesh->GetSubMeshIndices(1), (std::vector<uint16_t>{3, 4, 5}));
    // Vertex ranges: smallest index and the span to the largest.
    EXPECT_EQ(mesh->GetSubMesh(0).firstVertex, 0u);
    // The indices run from 0 to 3, so the range covers 3 - 0 + 1 = 4 vertices, although six
    // indices are stored.
    EXPECT_EQ(mesh->GetSubMesh(0).vertexCount, 4u);
    EXPECT_EQ(mesh->GetSubMesh(1).firstVertex, 3u);
    EXPECT_EQ(mesh->GetSubMesh(1).vertexCount, 3u);
    EXPECT_EQ(mesh->GetTotalIndexCount(), 9u);
    DestroyObjectImmediate(mesh, true);
}

// Reading triangles converts quads on the way out: 4, 5, 6, 7 is split from its first corner into
// 4, 5, 6 and 4, 6, 7. The stored submesh keeps its own topology.
TEST(MeshEditing, QuadsAfterTrianglesAndPrimitiveCounts)
{
    Mesh* mesh = NewTestMesh(8);
    mesh->SetSubMeshCount(2, false);
    ASSERT_TRUE(mesh->SetTriangles(kTriangle, 3, 0, kMeshTopologyTriangles, kSetTrianglesUInt16));
    const uint16_t quad[4] = {4, 5, 6, 7};
    ASSERT_TRUE(mesh->SetTriangles(quad, 4, 1, kMeshTopologyQuads, kSetTrianglesUInt16));
    EXPECT_EQ(AllTriangles(*mesh), (std::vector<uint32_t>{0, 1, 2, 4, 5, 6, 4, 6, 7}));
    std::vector<uint32_t> second;
    mesh->GetTriangles(1, second);
    EXPECT_EQ(second, (std::vector<uint32_t>{4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(mesh->GetPrimitiveCount(), 3u); // one triangle and a quad's two
    LogCapture log;
    // The output still holds the previous result at this point. A failed read must empty it, so a
    // caller cannot take old triangles for new ones.
    mesh->GetTriangles(2, second);
    EXPECT_TRUE(log.Contains("Failed getting triangles. Submesh index is out of bounds."));
    EXPECT_TRUE(second.empty());
    DestroyObjectImmediate(mesh, true);
}

// Lowering the count drops the indices of the removed submeshes; raising it appends empty ones
// without touching what is there.
TEST(MeshEditing, SubMeshCountTruncatesAndAppends)
{
    Mesh* mesh = NewTestMesh(3);
    mesh->SetSubMeshCount(3, false);
    for (uint32_t s = 0; s < 3; ++s)
        ASSERT_TRUE(mesh->SetTriangles(kTriangle, 3, s, kMeshTopologyTriangles, kSetTrianglesUInt16));
    mesh->SetSubMeshCount(1, true);
    EXPECT_EQ(mesh->GetSubMeshCount(), 1u);
    EXPECT_EQ(mesh->GetTotalIndexCount(), 3u);
    mesh->SetSubMeshCount(3, true);
    EXPECT_EQ(mesh->GetSubMeshCount(), 3u);
    // One submesh of three indices is left, so the buffer ends at byte 6. Both new submeshes start
    // there, because an empty one takes no room.
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 6u);
    EXPECT_EQ(mesh->GetSubMesh(2).firstByte, 6u);
    EXPECT_EQ(mesh->GetSubMesh(2).indexCount, 0u);
    mesh->SetSubMeshCount(0, true);
    EXPECT_EQ(mesh->GetSubMeshCount(), 0u);
    EXPECT_EQ(mesh->GetTotalIndexCount(), 0u);
    DestroyObjectImmediate(mesh, true);
}

// Clearing with true removes the data but keeps the channel layout, one empty submesh and the old
// bounds. Clearing with false drops the channels too.
TEST(MeshEditing, ClearKeepingTheLayout)
{
    Mesh* mesh = NewTestMesh(3);
    const std::vector<Vector3f> normals(3, Vector3f(0, 0, 1));
    mesh->SetNormals(normals.data(), 3);
    ASSERT_TRUE(mesh->SetIndices(0, {0, 1, 2}, kMeshTopologyTriangles));
    // Gives the mesh bounds of its real positions, so the comparison after clearing has something
    // to preserve.
    mesh->RecalculateBounds();
    const AABB before = mesh->GetBounds();
    mesh->Clear(true);
    EXPECT_EQ(mesh->GetVertexCount(), 0u);
    EXPECT_EQ(mesh->GetAvailableChannels(), uint32_t(kVertexChannelMaskVertex | kVertexChannelMaskNormal));
    EXPECT_EQ(mesh->GetSubMeshCount(), 1u);
    EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 0u);
    EXPECT_EQ(mesh->GetBounds(), before);
    mesh->Clear(false);
    EXPECT_EQ(mesh->GetAvailableChannels(), 0u);
    DestroyObjectImmediate(mesh, true);
}

// Mesh bounds cover all vertices, submesh bounds those its indices name. The fourth vertex lies
// far away and is left out of the triangle so that the two boxes differ.
TEST(MeshEditing, BoundsOfTheMeshAndItsSubMeshes)
{
    Mesh* mesh = NewTestMesh(0);
    const Vector3f positions[4] = {Vector3f(-1, 0, 2), Vector3f(3, 4, 2), Vector3f(1, -2, 6), Vector3f(100, 100, 100)};
    mesh->SetVertices(positions, 4);
    // A new count recomputes the bounds: x -1..100, y -2..100, z 2..100.
    EXPECT_EQ(mesh->GetBounds().GetMin(), Vector3f(-1, -2, 2));
    EXPECT_EQ(mesh->GetBounds().GetMax(), Vector3f(100, 100, 100));
    ASSERT_TRUE(mesh->SetIndices(0, {0, 1, 2}, kMeshTopologyTriangles));
    // From the three indexed points: x -1..3, y -2..4, z 2..6, which gives the centre (1, 1, 4)
    // and half sizes (2, 3, 2).
    EXPECT_EQ(mesh->GetSubMesh(0).localAABB.GetCenter(), Vector3f(1, 1, 4));
    EXPECT_EQ(mesh->GetSubMesh(0).localAABB.GetExtent(), Vector3f(2, 3, 2));
    // The same count keeps the bounds until they are recalculated.
    const Vector3f moved[4] = {Vector3f(0, 0, 0), Vector3f(1, 1, 1), Vector3f(0, 1, 0), Vector3f(1, 0, 1)};
    mesh->SetVertices(moved, 4);
    EXPECT_EQ(mesh->GetBounds().GetMax(), Vector3f(100, 100, 100));
    mesh->RecalculateBounds();
    EXPECT_EQ(mesh->GetBounds().GetMax(), Vector3f(1, 1, 1));
    EXPECT_EQ(mesh->GetBounds().GetMin(), Vector3f(0, 0, 0));
    DestroyObjectImmediate(mesh, true);
}

// Face normals are summed with their cross product's length, which is twice the area, and
// normalised at the end. Large triangles therefore dominate at shared vertices.
TEST(MeshEditing, RecalculatedNormalsAreUnitAndWeightedByArea)
{
    Mesh* mesh = NewTestMesh(0);
    // Two triangles sharing vertex 0: a large one in the xy plane (normal +z) and a small one in the xz
    // plane (normal -y, area 1/100 of the other's).
    const Vector3f positions[5] = {Vector3f(0, 0, 0), Vector3f(10, 0, 0), Vector3f(0, 10, 0), Vector3f(0, 0, 1),
                                   Vector3f(1, 0, 0)};
    mesh->SetVertices(positions, 5);
    // The cross products are (10, 0, 0) x (0, 10, 0) = (0, 0, 100) for the first triangle and (0,
    // 0, 1) x (1, 0, 0) = (0, 1, 0) for the second.
    ASSERT_TRUE(mesh->SetIndices(0, {0, 1, 2, 0, 3, 4}, kMeshTopologyTriangles));
    mesh->RecalculateNormals();
    const std::vector<Vector3f> n = mesh->GetNormals();
    ASSERT_EQ(n.size(), 5u);
    // Vertex 0: (0, 0, 100) + (0, 1, 0) normalised.
    const float length = std::sqrt(100.0f * 100.0f + 1.0f);
    EXPECT_NEAR(n[0].y, 1.0f / length, 1e-6f);
    EXPECT_NEAR(n[0].z, 100.0f / length, 1e-6f);
    // A vertex used by a single triangle gets that triangle's unit normal, whatever its area.
    EXPECT_EQ(n[1], Vector3f(0, 0, 1));
    EXPECT_EQ(n[3], Vector3f(0, 1, 0));
    DestroyObjectImmediate(mesh, true);
}

// Positions take the whole matrix, normals stay at unit length, and the bounds are copied instead
// of being worked out from the moved vertices.
TEST(MeshEditing, TransformedCopyKeepsUnitNormalsAndTheSourceBounds)
{
    Mesh* source = NewTestMesh(3);
    const std::vector<Vector3f> normals = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    source->SetNormals(normals.data(), 3);
    ASSERT_TRUE(source->SetIndices(0, {0, 1, 2}, kMeshTopologyTriangles));
    Matrix4x4f scale;
    scale.SetIdentity();
    scale.Get(0, 0) = scale.Get(1, 1) = scale.Get(2, 2) = 2.0f;
    scale.Get(0, 3) = 5.0f; // translation x
    // Starts without vertices, so the vertices and indices checked below come from the copy.
    Mesh* copy = NewTestMesh(0);
    copy->CopyTransformed(*source, scale);
    ASSERT_EQ(copy->GetVertexCount(), 3u);
    EXPECT_EQ(copy->GetVertices()[1], Vector3f(7, 0, 2)); // (1, 0, 1) scaled by 2, moved by 5 in x
    // Scaling alone would have made these normals two units long.
    for (int v = 0; v < 3; ++v)
        EXPECT_EQ(copy->GetNormals()[v], normals[v]);
    // The moved vertex at x = 7 does not affect this box; a caller that needs bounds for the new
    // positions has to recalculate them.
    EXPECT_EQ(copy->GetBounds(), source->GetBounds());
    EXPECT_EQ(copy->GetSubMeshIndices(0), (std::vector<uint16_t>{0, 1, 2}));
    DestroyObjectImmediate(copy, true);
    DestroyObjectImmediate(source, true);
}

// Edits send two separate notices, one for changed data and one for changed bounds. Each step
// states how many of each a single edit sends, so a doubled notice fails as well as a lost one.
TEST(MeshEditing, UsersAreToldOfChangesAndBounds)
{
    ExpectLoggedError("Mesh.normals is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array");
    UsedMesh used(3);
    Mesh& mesh = *used.mesh;
    MeshUser& user = *used.user;
    struct Step
    {
        const char* what;
        std::function<void()> edit;
        int changes, boundsChanges;
    };
    const std::vector<Vector3f> three(3, Vector3f(1, 1, 1)), four(4, Vector3f(1, 1, 1));
    // The steps build on each other: the second raises the count to four, which is why four
    // normals are accepted later and three are refused at the end.
    const Step steps[] = {
        {"same count of positions", [&] { mesh.SetVertices(three.data(), 3); }, 1, 0},
        {"new count of positions", [&] { mesh.SetVertices(four.data(), 4); }, 1, 1},
        {"normals", [&] { mesh.SetNormals(four.data(), 4); }, 1, 0},
        {"triangles", [&] { mesh.SetIndices(0, {0, 1, 2}, kMeshTopologyTriangles); }, 1, 1},
        {"triangles keeping bounds",
         [&] { mesh.SetTriangles(kTriangle, 3, 0, kMeshTopologyTriangles, kSetTrianglesUInt16 | kSetTrianglesKeepBounds); },
         1, 0},
        {"recalculated normals", [&] { mesh.RecalculateNormals(); }, 1, 0},
        {"recalculated bounds", [&] { mesh.RecalculateBounds(); }, 0, 1},
        {"refused normals", [&] { mesh.SetNormals(three.data(), 3); }, 0, 0},
    };
    for (const Step& step : steps)
    {
        LogCapture log; // the refused step logs
        // Reset before each edit, so the counts belong to that step alone.
        user.changes = user.boundsChanges = 0;
        step.edit();
        EXPECT_EQ(user.changes, step.changes) << step.what;
        EXPECT_EQ(user.boundsChanges, step.boundsChanges) << step.what;
    }
}

// Listeners in the intermediate list are told of bounds changes and of the mesh's destruction
// through an interface, without being components.
TEST(MeshEditing, IntermediateUsersHearOfBoundsAndTheEnd)
{
    struct Listener : MeshUserListener
    {
        int destroyed = 0, bounds = 0;
        void MeshDestroyed() override { ++destroyed; }
        void MeshBoundsChanged() override { ++bounds; }
    } listener;
    // The node and its listener are locals declared ahead of the mesh's destruction, so both are
    // still alive when the last notice is sent.
    UserListNode node(&listener);
    Mesh* mesh = NewTestMesh(3);
    // Linked after the mesh is built, so nothing sent during its construction is counted and
    // exactly one bounds notice is expected.
    mesh->GetIntermediateUsers().AddUser(node);
    mesh->RecalculateBounds();
    EXPECT_EQ(listener.bounds, 1);
    DestroyObjectImmediate(mesh, true);
    EXPECT_EQ(listener.destroyed, 1);
    // The mesh unlinks its listeners as it is destroyed, so the node does not point into a list
    // that is gone.
    EXPECT_FALSE(node.IsLinked());
}
