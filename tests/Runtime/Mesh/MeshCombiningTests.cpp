// Combining meshes: every usable source's vertices placed by its matrix (worked out here by hand for each
// matrix, not through the matrix class), the chosen submesh's triangles offset by the vertices before them,
// merged or one submesh per instance, winding reversed under a mirror, channels a source lacks filled with
// their defaults, the second UV set tiled, skins joined, and the refusals that leave the target unchanged.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshCombiner.h"
#include "tests/Runtime/Mesh/MeshTestSupport.h"
#include "tests/support/LogCapture.h"

namespace
{
// A box of 24 vertices (four per face, each face its own normal) and 36 indices, centred at `centre`.
Mesh* NewCube(const char* name, const Vector3f& centre = Vector3f(0, 0, 0))
{
    // The corners of a face run round it, so the index pattern 0, 1, 2 / 0, 2, 3 splits it along
    // one diagonal. Vertices are not shared between faces because each corner must carry its own
    // face's normal.
    Mesh* mesh = NewTestObject<Mesh>(Mesh::kClassID);
    mesh->SetName(name);
    std::vector<Vector3f> positions, normals;
    std::vector<uint16_t> indices;
    const Vector3f axes[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    for (int face = 0; face < 6; ++face)
    {
        // face / 2 picks the axis and the parity picks the side: face 3 gives axes[1] times -1,
        // which is (0, -1, 0).
        const Vector3f n = axes[face / 2] * (face % 2 == 0 ? 1.0f : -1.0f);
        // The other two axes, taken in cyclic order, span the face: for face 4 the normal lies
        // along z, u is x and v is y.
        const Vector3f u = axes[(face / 2 + 1) % 3], v = axes[(face / 2 + 2) % 3];
        // Read before the four corners are pushed, so it is the index of this face's first corner:
        // 0, 4, 8 and so on.
        const uint16_t first = uint16_t(positions.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners)
        {
            positions.push_back(centre + n * 0.5f + u * (0.5f * c[0]) + v * (0.5f * c[1]));
            normals.push_back(n);
        }
        for (uint16_t k : {0, 1, 2, 0, 2, 3})
            indices.push_back(uint16_t(first + k));
    }
    // Positions go in first: the normals setter wants one normal per existing vertex, and indices
    // are checked against the vertex count.
    mesh->SetVertices(positions);
    mesh->SetNormals(normals.data(), uint32_t(normals.size()));
    // A non-fatal check, because the fatal ASSERT macros cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(mesh->SetIndices(0, indices, kMeshTopologyTriangles));
    return mesh;
}

// A mesh of the given positions and one submesh of the given indices and topology.
Mesh* NewMesh(const char* name, const std::vector<Vector3f>& positions, const std::vector<uint16_t>& indices,
              int topology = kMeshTopologyTriangles)
{
    Mesh* mesh = NewTestObject<Mesh>(Mesh::kClassID);
    mesh->SetName(name);
    mesh->SetVertices(positions);
    EXPECT_TRUE(mesh->SetIndices(0, indices, topology));
    return mesh;
}
Mesh* NewTriangle(const char* name, float x = 0)
{
    return NewMesh(name, {Vector3f(x, 0, 0), Vector3f(x + 1, 0, 0), Vector3f(x, 1, 0)}, {0, 1, 2});
}

// The offset sits in the fourth column, Get being addressed as (row, column). Writing the elements
// directly keeps the expected values independent of the matrix class's own builders.
Matrix4x4f Translation(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetIdentity();
    m.Get(0, 3) = x;
    m.Get(1, 3) = y;
    m.Get(2, 3) = z;
    return m;
}
// One negative factor makes the determinant negative, which is how the tests below build a mirror.
Matrix4x4f Scale(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetIdentity();
    m.Get(0, 0) = x;
    m.Get(1, 1) = y;
    m.Get(2, 2) = z;
    return m;
}

// Sets the three fields most tests need. The lightmap tiling and the stored vertex offset keep
// what CombineInstance starts with, and the tests about them set them afterwards.
CombineInstance Instance(Mesh* mesh, const Matrix4x4f& transform, int subMesh = 0)
{
    CombineInstance instance;
    instance.mesh = mesh;
    instance.subMeshIndex = subMesh;
    instance.transform = transform;
    return instance;
}

std::vector<uint16_t> Indices(const Mesh& mesh, uint32_t submesh) { return mesh.GetSubMeshIndices(submesh); }

// Used where square roots or rotations leave rounding behind. Values that floats hold exactly are
// compared with EXPECT_EQ instead.
void ExpectNear(const Vector3f& actual, const Vector3f& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// The fixture gives each test a target that already has contents, so a refused combine can be told
// from one that emptied or rebuilt it. Source meshes are registered through Keep and destroyed
// with the target after the test, even when a fatal assertion ends the body early.
class MeshCombining : public ::testing::Test
{
protected:
    void SetUp() override { target = NewMesh("Target", {Vector3f(7, 7, 7)}, {0, 0, 0}); }
    void TearDown() override
    {
        for (Mesh* mesh : made)
            DestroyObjectImmediate(mesh, true);
        DestroyObjectImmediate(target, true);
    }
    // Returns its argument so that a creation call can be wrapped in place. A mesh is to be
    // registered once, since TearDown destroys every entry, and the target stays out of the list
    // because it is destroyed separately.
    Mesh* Keep(Mesh* mesh)
    {
        made.push_back(mesh);
        return mesh;
    }
    // The target as it was made: one vertex, one degenerate triangle.
    void ExpectTargetUntouched()
    {
        // Fatal, so that the reads below do not index an empty array. It leaves this helper, not
        // the test that called it.
        ASSERT_EQ(target->GetVertexCount(), 1u);
        EXPECT_EQ(target->GetVertices()[0], Vector3f(7, 7, 7));
        EXPECT_EQ(Indices(*target, 0), (std::vector<uint16_t>{0, 0, 0}));
    }

    Mesh* target = nullptr;
    std::vector<Mesh*> made;
};
} // namespace

// The same mesh serves as both sources, so any difference between the two halves of the result
// comes from the instance's matrix and position in the list.
TEST_F(MeshCombining, TwoCubesMergeIntoOneSubmeshWithTheSecondsVerticesShiftedAndItsIndicesOffset)
{
    Mesh* cube = Keep(NewCube("Cube"));
    // Copies taken before the combine, so the expected values come from the cube as it was.
    const std::vector<Vector3f> source = cube->GetVertices();
    const std::vector<uint16_t> sourceIndices = Indices(*cube, 0);
    ASSERT_EQ(source.size(), 24u);
    ASSERT_EQ(sourceIndices.size(), 36u);

    // The first flag merges everything into one submesh, the second applies the matrices.
    CombineMeshes({Instance(cube, Translation(0, 0, 0)), Instance(cube, Translation(2, 0, 0))}, *target, true, true);

    ASSERT_EQ(target->GetVertexCount(), 48u);
    ASSERT_EQ(target->GetSubMeshCount(), 1u);
    EXPECT_EQ(target->GetName(), std::string("Target"));
    const std::vector<Vector3f> combined = target->GetVertices();
    const std::vector<uint16_t> indices = Indices(*target, 0);
    ASSERT_EQ(indices.size(), 72u);
    for (size_t v = 0; v < 24; ++v)
    {
        // Exact comparison works here because 0.5 and 2 and their sums are exact in floats.
        EXPECT_EQ(combined[v], source[v]);
        EXPECT_EQ(combined[24 + v], Vector3f(source[v].x + 2, source[v].y, source[v].z));
    }
    for (size_t k = 0; k < 36; ++k)
    {
        EXPECT_EQ(indices[k], sourceIndices[k]);
        // The first cube contributes 24 vertices, so the second's index 3 arrives as 27.
        EXPECT_EQ(indices[36 + k], sourceIndices[k] + 24);
    }
    // Bounds recomputed: x from -0.5 to 2.5.
    EXPECT_NEAR(target->GetBounds().GetCenter().x, 1.0f, 1e-6f);
    // The extent is half the size: (2.5 + 0.5) / 2 = 1.5 in x, while y keeps the single cube's
    // 0.5.
    EXPECT_NEAR(target->GetBounds().GetExtent().x, 1.5f, 1e-6f);
    EXPECT_NEAR(target->GetBounds().GetExtent().y, 0.5f, 1e-6f);
}

// With merging off the vertices still share one array. The second submesh's indices therefore
// count from the start of the whole mesh and begin at 24, not at 0.
TEST_F(MeshCombining, KeptSubmeshesGiveOneSubmeshPerInstance)
{
    Mesh* cube = Keep(NewCube("Cube"));
    const std::vector<uint16_t> sourceIndices = Indices(*cube, 0);
    CombineMeshes({Instance(cube, Translation(0, 0, 0)), Instance(cube, Translation(2, 0, 0))}, *target, false, true);
    ASSERT_EQ(target->GetVertexCount(), 48u);
    ASSERT_EQ(target->GetSubMeshCount(), 2u);
    // The sizes are settled fatally before the loop indexes both lists.
    ASSERT_EQ(Indices(*target, 0).size(), 36u);
    ASSERT_EQ(Indices(*target, 1).size(), 36u);
    for (size_t k = 0; k < 36; ++k)
    {
        EXPECT_EQ(Indices(*target, 0)[k], sourceIndices[k]);
        EXPECT_EQ(Indices(*target, 1)[k], sourceIndices[k] + 24);
    }
}

// The two matrices separate two rules. A rotation with uniform scale must leave directions at unit
// length, and a non-uniform scale must take normals through the inverse transpose.
TEST_F(MeshCombining, PositionsNormalsAndTangentsFollowEachMatrixAsWorkedOutByHand)
{
    // One vertex at (1, 2, 3) with normal (1, 1, 0)/sqrt 2 and tangent (0, 1, 1)/sqrt 2, w -1.
    const float r = 1.0f / std::sqrt(2.0f);
    // The degenerate triangle 0, 0, 0 is there so that the single vertex belongs to a valid
    // submesh.
    Mesh* point = Keep(NewMesh("Point", {Vector3f(1, 2, 3)}, {0, 0, 0}));
    const Vector3f normal(r, r, 0);
    const Vector4f tangent(0, r, r, -1);
    point->SetNormals(&normal, 1);
    point->SetTangents(&tangent, 1);

    // A: 90 degrees about z, scale 2, then (10, 0, 0): (x, y, z) -> (10 - 2y, 2x, 2z). Normals and tangents
    // are rotated only: (a, b, c) -> (-b, a, c), unit length without normalising.
    Matrix4x4f a;
    // The matrix is filled element by element: x' = -2y + 10, y' = 2x, z' = 2z, all other terms
    // being zero or left from the identity.
    a.SetIdentity();
    a.Get(0, 0) = 0;
    a.Get(0, 1) = -2;
    a.Get(1, 0) = 2;
    a.Get(1, 1) = 0;
    a.Get(2, 2) = 2;
    a.Get(0, 3) = 10;
    // B: scale (1, 2, 1): positions (x, 2y, z); normals by the inverse transpose diag(1, 1/2, 1), then
    // normalised: (1, 1/2, 0) / sqrt(5/4) = (2, 1, 0)/sqrt 5; the tangent's xyz likewise: (0, 1/2, 1) ->
    // (0, 1, 2)/sqrt 5.
    CombineMeshes({Instance(point, a), Instance(point, Scale(1, 2, 1))}, *target, true, true);

    ASSERT_EQ(target->GetVertexCount(), 2u);
    const std::vector<Vector3f> p = target->GetVertices(), n = target->GetNormals();
    const std::vector<Vector4f> t = target->GetTangents();
    ASSERT_EQ(n.size(), 2u);
    ASSERT_EQ(t.size(), 2u);
    // Traced for (1, 2, 3): 10 - 2 * 2 = 6, 2 * 1 = 2, 2 * 3 = 6.
    ExpectNear(p[0], Vector3f(10 - 4, 2, 6), "rotated, scaled, moved position");
    ExpectNear(n[0], Vector3f(-r, r, 0), "rotated normal");
    // (0, r, r) becomes (-r, 0, r): the y part turns onto -x and z stays, with no trace of the
    // scale or the translation.
    ExpectNear(Vector3f(t[0].x, t[0].y, t[0].z), Vector3f(-r, 0, r), "rotated tangent");
    EXPECT_EQ(t[0].w, -1.0f);
    const float s = 1.0f / std::sqrt(5.0f);
    ExpectNear(p[1], Vector3f(1, 4, 3), "stretched position");
    // The plain matrix would give (1, 2, 0)/sqrt 5, with the two components swapped, so this check
    // tells the inverse transpose from the matrix itself.
    ExpectNear(n[1], Vector3f(2 * s, s, 0), "normal under a non-uniform scale");
    ExpectNear(Vector3f(t[1].x, t[1].y, t[1].z), Vector3f(0, s, 2 * s), "tangent under a non-uniform scale");
    // The tangent's w is a sign, not a coordinate, so it passes through both matrices unchanged.
    EXPECT_EQ(t[1].w, -1.0f);
}

// The last flag turns the matrices off for vertex data, yet the sign of the determinant is still
// read for the winding. The two effects of a matrix are therefore independent.
TEST_F(MeshCombining, WithoutMatricesTheVerticesAreCopiedButAMirrorStillTurnsTheWinding)
{
    Mesh* triangle = Keep(NewTriangle("Tri"));
    CombineMeshes({Instance(triangle, Scale(-1, 1, 1)), Instance(triangle, Translation(5, 0, 0))}, *target, true, false);
    ASSERT_EQ(target->GetVertexCount(), 6u);
    const std::vector<Vector3f> p = target->GetVertices();
    // Vertex 1 of the source is (1, 0, 0); an applied mirror would have made it (-1, 0, 0), and
    // the second instance's copy would have moved to (6, 0, 0).
    EXPECT_EQ(p[1], Vector3f(1, 0, 0)) << "not mirrored";
    EXPECT_EQ(p[4], Vector3f(1, 0, 0)) << "not moved";
    // The mirrored triangle 0, 1, 2 reads backwards as 2, 1, 0. The translated one keeps its order
    // and starts at 3.
    EXPECT_EQ(Indices(*target, 0), (std::vector<uint16_t>{2, 1, 0, 3, 4, 5}));
}

// A mirror turns triangles to face the other way, so their index order has to be turned as well to
// keep the same side in front.
TEST_F(MeshCombining, AMirroringInstanceComesOutWithItsTrianglesReversed)
{
    Mesh* quad = Keep(NewMesh("Quad", {Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0), Vector3f(1, 0, 0)},
                              {0, 1, 2, 0, 2, 3}));
    CombineMeshes({Instance(quad, Translation(0, 0, 0)), Instance(quad, Scale(-1, 1, 1))}, *target, true, true);
    // The second quad's indices after the offset are 4, 5, 6, 4, 6, 7. The whole list is read from
    // its end, which reverses the order of the triangles as well as of their corners.
    EXPECT_EQ(Indices(*target, 0), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 7, 6, 4, 6, 5, 4}));
    EXPECT_EQ(target->GetVertices()[6], Vector3f(-1, 1, 0));
}

// The bare mesh comes first on purpose: a channel must appear in the result when a later source
// has it, and the vertices before that source must then be filled.
TEST_F(MeshCombining, ChannelsASourceLacksGetTheirDefaults)
{
    Mesh* bare = Keep(NewTriangle("Bare"));
    Mesh* full = Keep(NewTriangle("Full", 3));
    // These values differ from the defaults in each channel, so a filled vertex cannot be mistaken
    // for a copied one. Identity matrices keep them unchanged on the way.
    const Vector3f normals[3] = {Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1)};
    const Vector4f tangents[3] = {Vector4f(0, 1, 0, -1), Vector4f(0, 1, 0, -1), Vector4f(0, 1, 0, -1)};
    const ColorRGBA32 colours[3] = {ColorRGBA32(10, 20, 30, 40), ColorRGBA32(50, 60, 70, 80), ColorRGBA32(1, 2, 3, 4)};
    const Vector2f uv[3] = {Vector2f(0.25f, 0.5f), Vector2f(1, 0), Vector2f(0, 1)};
    full->SetNormals(normals, 3);
    full->SetTangents(tangents, 3);
    full->SetColors(colours, 3);
    full->SetUv(0, uv, 3);
    CombineMeshes({Instance(bare, Translation(0, 0, 0)), Instance(full, Translation(0, 0, 0))}, *target, true, true);

    ASSERT_EQ(target->GetVertexCount(), 6u);
    EXPECT_FALSE(target->IsAvailable(kShaderChannelTexCoord1)) << "no source has a second set, no tiling";
    const std::vector<Vector3f> n = target->GetNormals();
    const std::vector<Vector4f> t = target->GetTangents();
    const std::vector<ColorRGBA32> c = target->GetColors();
    const std::vector<Vector2f> u = target->GetUv(0);
    ASSERT_EQ(n.size(), 6u);
    ASSERT_EQ(t.size(), 6u);
    ASSERT_EQ(c.size(), 6u);
    ASSERT_EQ(u.size(), 6u);
    for (int v = 0; v < 3; ++v)
    {
        // The fill values are an up normal, a tangent along x with w 1, opaque white and zero
        // coordinates.
        EXPECT_EQ(n[v], Vector3f(0, 1, 0));
        EXPECT_EQ(t[v], Vector4f(1, 0, 0, 1));
        EXPECT_EQ(c[v].AsUInt32(), 0xFFFFFFFFu);
        EXPECT_EQ(u[v], Vector2f(0, 0));
        EXPECT_EQ(n[3 + v], normals[v]);
        EXPECT_EQ(t[3 + v], tangents[v]);
        EXPECT_EQ(c[3 + v].AsUInt32(), colours[v].AsUInt32());
        EXPECT_EQ(u[3 + v], uv[v]);
    }
}

// A tiling on one instance is enough to create the second set for the whole result, so the untiled
// instance needs values there too and takes its first set.
TEST_F(MeshCombining, ALightmapTilingMakesASecondUvSetFromTheFirst)
{
    Mesh* triangle = Keep(NewTriangle("Tri"));
    const Vector2f uv[3] = {Vector2f(0, 0), Vector2f(1, 0.5f), Vector2f(0.5f, 1)};
    triangle->SetUv(0, uv, 3);
    CombineInstance tiled = Instance(triangle, Translation(0, 0, 0));
    // x and y scale, z and w shift: (1, 0.5) becomes (1 * 0.5 + 0.25, 0.5 * 0.5 + 0) = (0.75,
    // 0.25).
    tiled.lightmapTilingOffset = Vector4f(0.5f, 0.5f, 0.25f, 0);
    CombineMeshes({tiled, Instance(triangle, Translation(0, 0, 0))}, *target, true, true);
    const std::vector<Vector2f> second = target->GetUv(1);
    ASSERT_EQ(second.size(), 6u);
    EXPECT_EQ(second[0], Vector2f(0.25f, 0));
    EXPECT_EQ(second[1], Vector2f(0.75f, 0.25f));
    EXPECT_EQ(second[2], Vector2f(0.5f, 0.5f));
    for (int v = 0; v < 3; ++v)
        EXPECT_EQ(second[3 + v], uv[v]) << "untiled: the first set as it is";
}

// Unusable instances are skipped with a warning instead of refusing the combine. Their submeshes
// remain in place, so submesh numbers keep matching instance numbers.
TEST_F(MeshCombining, AMissingMeshOrSubmeshWarnsAndLeavesItsSubmeshEmpty)
{
    Mesh* a = Keep(NewTriangle("A"));
    Mesh* b = Keep(NewTriangle("B", 2));
    LogCapture log;
    CombineMeshes({Instance(a, Translation(0, 0, 0)), Instance(nullptr, Translation(0, 0, 0)),
                   Instance(b, Translation(0, 0, 0), 5), Instance(b, Translation(0, 0, 0))},
                  *target, false, true);
    EXPECT_TRUE(log.Contains("Combine mesh instance 1 is null."));
    EXPECT_TRUE(log.Contains("Submesh index 5 is invalid for mesh B."));
    // One line for each of the two bad instances, so the good ones must log nothing.
    EXPECT_EQ(log.Lines().size(), 2u) << log.Text();
    ASSERT_EQ(target->GetSubMeshCount(), 4u);
    EXPECT_EQ(target->GetVertexCount(), 6u) << "the instance with the invalid submesh adds no vertices";
    EXPECT_EQ(Indices(*target, 0), (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_TRUE(Indices(*target, 1).empty());
    EXPECT_TRUE(Indices(*target, 2).empty());
    // The last instance starts at 3, right after A's vertices: neither skipped instance moved the
    // base.
    EXPECT_EQ(Indices(*target, 3), (std::vector<uint16_t>{3, 4, 5}));
    EXPECT_EQ(target->GetVertices()[3], Vector3f(2, 0, 0));
}

// The line mesh sits between the other two, so its four vertices show up as a gap in the indices
// even though it contributes no triangles.
TEST_F(MeshCombining, StripsAndQuadsArriveAsTrianglesAndLinesAddOnlyVertices)
{
    // The points zigzag, which suits the strip in plain order. The quad has to go round the
    // outline and so lists them as 0, 1, 3, 2.
    const std::vector<Vector3f> four = {Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0)};
    Mesh* strip = Keep(NewMesh("Strip", four, {0, 1, 2, 3}, kMeshTopologyTriangleStrip));
    Mesh* quads = Keep(NewMesh("Quads", four, {0, 1, 3, 2}, kMeshTopologyQuads));
    Mesh* lines = Keep(NewMesh("Lines", four, {0, 1, 2, 3}, kMeshTopologyLines));
    LogCapture log;
    CombineMeshes({Instance(strip, Translation(0, 0, 0)), Instance(lines, Translation(0, 0, 0)),
                   Instance(quads, Translation(0, 0, 0))},
                  *target, true, true);
    EXPECT_TRUE(log.Contains("Failed getting triangles. Submesh topology is lines or points."));
    // The quad's indices after the offset of 8 are 8, 9, 11, 10, which the split turns into 8, 9,
    // 11 and 8, 11, 10.
    EXPECT_EQ(target->GetVertexCount(), 12u);
    // The strip's second triangle turned back (2, 1, 3); the quad split a,b,c / a,c,d, after 8 vertices.
    EXPECT_EQ(Indices(*target, 0), (std::vector<uint16_t>{0, 1, 2, 2, 1, 3, 8, 9, 11, 8, 11, 10}));
}

// Bind poses are appended mesh after mesh, so a bone index stays valid when it is raised by the
// number of poses already there. Bone name hashes must stay parallel to the poses.
TEST_F(MeshCombining, SkinsJoinWithTheLaterBoneIndicesRaisedByTheBindPosesBefore)
{
    Mesh* two = Keep(NewTriangle("Two"));
    Mesh* three = Keep(NewTriangle("Three"));
    Matrix4x4f poses[3];
    // Each pose carries its own number in x (1, 2, 3), so its origin can be recognised in the
    // joined list.
    for (int i = 0; i < 3; ++i)
        poses[i] = Translation(float(i + 1), 0, 0);
    BoneInfluence weights[3];
    for (int v = 0; v < 3; ++v)
    {
        weights[v].weight[0] = 0.75f;
        weights[v].weight[1] = 0.25f;
        weights[v].boneIndex[0] = v % 2;
        weights[v].boneIndex[1] = 1;
    }
    two->SetBindposes(poses, 2);
    ASSERT_TRUE(two->SetBoneWeights(weights, 3));
    two->SetBoneNameHashes({11, 12});
    two->SetRootBoneNameHash(99);
    three->SetBindposes(poses, 3);
    ASSERT_TRUE(three->SetBoneWeights(weights, 3));
    three->SetBoneNameHashes({21}); // not one per bind pose: zeros
    three->SetRootBoneNameHash(77);

    CombineMeshes({Instance(two, Translation(0, 0, 0)), Instance(three, Translation(0, 0, 0))}, *target, true, true);

    ASSERT_EQ(target->GetBindposes().size(), 5u);
    EXPECT_EQ(target->GetBindposes()[2].Get(0, 3), 1.0f) << "the second mesh's first pose";
    EXPECT_EQ(target->GetBoneNameHashes(), (std::vector<uint32_t>{11, 12, 0, 0, 0}));
    // The root bone's hash comes from the first mesh; the second's 77 is dropped.
    EXPECT_EQ(target->GetRootBoneNameHash(), 99u);
    const std::vector<BoneInfluence>& skin = target->GetBoneWeights();
    ASSERT_EQ(skin.size(), 6u);
    for (int v = 0; v < 3; ++v)
    {
        EXPECT_EQ(skin[v].boneIndex[0], v % 2);
        EXPECT_EQ(skin[v].boneIndex[1], 1);
        // Two poses precede the second mesh, so its indices 0 and 1 become 2 and 3, while the
        // weights stay as they were.
        EXPECT_EQ(skin[3 + v].boneIndex[0], v % 2 + 2);
        EXPECT_EQ(skin[3 + v].boneIndex[1], 3);
        EXPECT_EQ(skin[3 + v].weight[0], 0.75f);
    }
}

// Each refusal is decided before the target is written. That lets all the cases run against the
// same target, one after another.
TEST_F(MeshCombining, RefusedCombinesLeaveTheTargetAsItWas)
{
    Mesh* fine = Keep(NewTriangle("Fine"));
    Mesh* sealed = Keep(NewTriangle("Sealed"));
    sealed->SetReadable(false);
    // 40000 vertices fit in one mesh, but two such instances make 80000.
    std::vector<Vector3f> many(40000, Vector3f(0, 0, 0));
    Mesh* big = Keep(NewMesh("Big", many, {0, 1, 2}));
    std::vector<Vector3f> most(Mesh::kMaxVertexCount, Vector3f(0, 0, 0));
    Mesh* full = Keep(NewMesh("Full", most, {0, 1, 2}));
    // Each case gives its instances, whether the target is made unreadable first, and the one
    // message expected.
    struct Case
    {
        const char* name;
        std::vector<CombineInstance> instances;
        bool sealTarget;
        std::string message;
    };
    const Matrix4x4f id = Translation(0, 0, 0);
    const std::vector<Case> cases = {
        {"target among the sources", {Instance(fine, id), Instance(target, id)}, false,
         "Cannot combine into a mesh that is also in the CombineInstances input: Target"},
        {"a source scripts may not access", {Instance(fine, id), Instance(sealed, id)}, false,
         "Cannot combine mesh that does not allow access: Sealed"},
        {"a target scripts may not access", {Instance(fine, id)}, true,
         "Cannot combine into mesh that does not allow access: Target"},
        {"more vertices than 16-bit indices reach", {Instance(big, id), Instance(big, id)}, false,
         "Cannot combine into mesh Target: the result would have 80000 vertices, more than 65535."},
        // 65538 x 65535 = 2^32 + 65534: counted in 32 bits it would wrap to an allowed 65534.
        {"a count past 32 bits", std::vector<CombineInstance>(65538, Instance(full, id)), false,
         "Cannot combine into mesh Target: the result would have 4295032830 vertices, more than 65535."},
    };
    for (const Case& c : cases)
    {
        // Set again on each pass, so the case that seals the target does not affect those after
        // it.
        target->SetReadable(!c.sealTarget);
        LogCapture log;
        CombineMeshes(c.instances, *target, true, true);
        EXPECT_TRUE(log.Contains(c.message)) << c.name << ": " << log.Text();
        // A single line shows that the combine stops at its first refusal.
        EXPECT_EQ(log.Lines().size(), 1u) << c.name << ": " << log.Text();
        ExpectTargetUntouched();
    }
}

// Calls the triangle step directly. The flag chooses which offset is added to the indices, but the
// running base advances by the mesh's vertices in either case.
TEST_F(MeshCombining, StoredVertexOffsetsReplaceTheRunningBaseWhenAsked)
{
    Mesh* triangle = Keep(NewTriangle("Tri"));
    CombineInstance first = Instance(triangle, Translation(0, 0, 0));
    CombineInstance second = first;
    first.vertexOffset = 10;
    second.vertexOffset = 20;
    std::vector<uint16_t> out;
    uint32_t base = 0;
    // Stored offset 10 gives 10, 11, 12 while base goes from 0 to 3. The next call ignores its
    // stored 20, uses base and gives 3, 4, 5.
    EXPECT_EQ(AppendInstanceTriangles(out, first, true, base), 3u);
    EXPECT_EQ(AppendInstanceTriangles(out, second, false, base), 3u);
    EXPECT_EQ(out, (std::vector<uint16_t>{10, 11, 12, 3, 4, 5}));
    EXPECT_EQ(base, 6u);
    // A negative submesh index counts as invalid: nothing is appended and base stays at 6.
    CombineInstance invalid = Instance(triangle, Translation(0, 0, 0), -1);
    EXPECT_EQ(AppendInstanceTriangles(out, invalid, false, base), 0u);
    EXPECT_EQ(base, 6u);
}
