// The mesh renderer's bounds and identities (whole mesh, static-batch subsets, a destroyed mesh), the
// dynamic-batching test of mesh size and the index copies that join batched objects: strips joined by
// degenerate indices and padded to an even length, shifted indices (pairs copied as words must not carry
// from one index into the other), worked out by hand.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Mesh/BatchRenderer.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Mesh/Renderer.h"
#include "tests/Runtime/Mesh/MeshTestSupport.h"

namespace
{
Mesh* MeshWithVertices(uint32_t vertices, bool withIndices)
{
    Mesh* mesh = NewTestMesh(int(vertices));
    if (withIndices) {
        EXPECT_TRUE(mesh->SetIndices(0, {0, 1, 2}, kMeshTopologyTriangles));
    }
    return mesh;
}

bool SameBox(const AABB& box, const Vector3f& centre, const Vector3f& extent)
{
    const Vector3f& c = box.GetCenter();
    const Vector3f& e = box.GetExtent();
    return std::fabs(c.x - centre.x) < 1e-5f && std::fabs(c.y - centre.y) < 1e-5f && std::fabs(c.z - centre.z) < 1e-5f &&
           std::fabs(e.x - extent.x) < 1e-5f && std::fabs(e.y - extent.y) < 1e-5f && std::fabs(e.z - extent.z) < 1e-5f;
}

TEST(MeshRendererBounds, TheMeshOrTheSubmeshesAStaticBatchDrawsAndNothingOnceTheMeshIsGone)
{
    // Vertices (i, 0, i % 2): submesh 0 over vertices 0-2 spans (0, 0, 0)-(2, 0, 1), submesh 1 over 1-3
    // spans (1, 0, 0)-(3, 0, 1); the whole mesh (0, 0, 0)-(3, 0, 1).
    Mesh* mesh = NewTestMesh(4);
    ASSERT_TRUE(mesh->SetIndices(0, {0, 1, 2}, kMeshTopologyTriangles));
    ASSERT_TRUE(mesh->SetIndices(1, {1, 2, 3}, kMeshTopologyTriangles));
    auto* go = NewTestObject<GameObject>(GameObject::kClassID);
    go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    go->Activate();
    std::string error;
    AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &error);
    auto* filter = static_cast<MeshFilter*>(AddComponentUnchecked(*go, MeshFilter::kClassID, nullptr, nullptr, &error));
    filter->SetSharedMesh(PPtr<Mesh>(mesh));
    auto* renderer = static_cast<MeshRenderer*>(AddComponentUnchecked(*go, MeshRenderer::kClassID, nullptr, nullptr, &error));
    ASSERT_EQ(renderer->GetCachedMesh(), mesh) << "the renderer added after the filter took its mesh";
    renderer->SetMaterialCount(2);
    auto localBox = [&]() {
        renderer->RefreshTransformInfoIfDirty();
        return renderer->GetTransformInfo().localAABB;
    };
    EXPECT_TRUE(SameBox(localBox(), Vector3f(1.5f, 0, 0.5f), Vector3f(1.5f, 0, 0.5f)));
    EXPECT_EQ(renderer->GetStaticBatchIndex(), 0) << "no subsets: not part of a static batch";
    EXPECT_EQ(renderer->GetMeshKey(), mesh->GetInternalMeshID());

    struct Row
    {
        int materials, subset0, subset1;
        Vector3f centre, extent;
    };
    const Row rows[] = {
        {2, 1, 1, {2, 0, 0.5f}, {1, 0, 0.5f}},      // both slots draw submesh 1
        {2, 0, 1, {1.5f, 0, 0.5f}, {1.5f, 0, 0.5f}}, // the union of both
        {1, 0, 0, {1, 0, 0.5f}, {1, 0, 0.5f}},       // one material: its submesh alone
        {1, 5, 5, {2, 0, 0.5f}, {1, 0, 0.5f}},       // past the end: the last submesh
    };
    for (const Row& row : rows)
    {
        renderer->SetMaterialCount(row.materials);
        renderer->SetSubsetIndex(0, row.subset0);
        if (row.materials > 1)
            renderer->SetSubsetIndex(1, row.subset1);
        renderer->BoundsChanged();
        EXPECT_TRUE(SameBox(localBox(), row.centre, row.extent)) << row.materials << ": " << row.subset0 << ", " << row.subset1;
        EXPECT_EQ(renderer->GetStaticBatchIndex(), mesh->GetInstanceID());
    }

    DestroyObjectImmediate(mesh, true);
    EXPECT_EQ(renderer->GetCachedMesh(), nullptr);
    EXPECT_EQ(renderer->GetMeshForRendering(), nullptr);
    EXPECT_TRUE(SameBox(localBox(), Vector3f(0, 0, 0), Vector3f(0, 0, 0)));
    EXPECT_EQ(renderer->GetStaticBatchIndex(), 0);
    // A batch part with no root is placed by the process's identity transform, made for it; gone with the test.
    Transform* identity = renderer->GetTransform();
    DestroyObjectImmediate(go, true);
    if (identity != nullptr)
        DestroyObjectImmediate(identity->GetGameObjectPtr(), true);
}

TEST(MeshRendererDynamicBatch, SmallMeshesWithFewChannelsOnly)
{
    struct Row
    {
        uint32_t vertices;
        uint32_t channelMask;
        bool expected;
    };
    const Row rows[] = {
        {300, 0x7, true},   // 300 x 3 = 900
        {301, 0x1, false},  // more than 300 vertices
        {226, 0xF, false},  // 904
        {225, 0xF, true},   // 900
        {3, 0x3F, true},
        {150, 0x3F, true},  // 900
        {151, 0x3F, false}, // 906
    };
    Mesh* mesh = MeshWithVertices(4, true);
    for (const Row& row : rows)
        EXPECT_EQ(MeshRenderer::CanDynamicBatch(*mesh, row.channelMask, row.vertices), row.expected)
            << row.vertices << " vertices, mask " << row.channelMask;
    Mesh* unindexed = MeshWithVertices(4, false);
    EXPECT_FALSE(MeshRenderer::CanDynamicBatch(*unindexed, 0x1, 4)) << "a mesh without indices";
    mesh->SetStreamCompression(1);
    EXPECT_FALSE(MeshRenderer::CanDynamicBatch(*mesh, 0x1, 4)) << "a compact-stream mesh";
    DestroyObjectImmediate(mesh, true);
    DestroyObjectImmediate(unindexed, true);
}

TEST(MeshRendererDynamicBatch, SubMeshPickClampsToTheLastSubmesh)
{
    Mesh* mesh = MeshWithVertices(4, true);
    ASSERT_TRUE(mesh->SetIndices(1, {1, 2, 3, 3, 2, 1}, kMeshTopologyTriangles));
    EXPECT_EQ(MeshRenderer::GetSubMesh(*mesh, 0).indexCount, 3u);
    EXPECT_EQ(MeshRenderer::GetSubMesh(*mesh, 1).indexCount, 6u);
    EXPECT_EQ(MeshRenderer::GetSubMesh(*mesh, 7).indexCount, 6u) << "past the end: the last submesh";
    EXPECT_EQ(MeshRenderer::GetSubMesh(*mesh, -1).indexCount, 6u) << "-1 read unsigned: the last submesh";
    DestroyObjectImmediate(mesh, true);
}

TEST(BatchIndexCopies, StripsJoinWithDegeneratesAndPadOddLengths)
{
    std::vector<uint16_t> out(32, 0xEEEE);
    const uint16_t first[] = {0, 1, 2};
    const uint16_t second[] = {3, 4, 5, 6};
    uint32_t n = AppendStripIndices(out.data(), 0, first, 3, true);
    EXPECT_EQ(n, 4u) << "3 indices and the odd padding";
    n += AppendStripIndices(out.data(), n, second, 4, true);
    EXPECT_EQ(n, 10u);
    const std::vector<uint16_t> expected = {0, 1, 2, 2, 2, 3, 3, 4, 5, 6};
    EXPECT_EQ(std::vector<uint16_t>(out.begin(), out.begin() + n), expected);

    // Lists are copied as they are.
    std::vector<uint16_t> list(8, 0xEEEE);
    uint32_t m = AppendStripIndices(list.data(), 0, first, 3, false);
    m += AppendStripIndices(list.data(), m, first, 3, false);
    EXPECT_EQ(std::vector<uint16_t>(list.begin(), list.begin() + m), (std::vector<uint16_t>{0, 1, 2, 0, 1, 2}));
}

TEST(BatchIndexCopies, ShiftedIndicesAddTheBaseDifferenceToEachIndexAlone)
{
    // Source: indices starting at byte 2 (the first is skipped); source vertices start at 10.
    const uint16_t source[] = {99, 10, 11, 12, 0xFFFF, 13};
    struct Row
    {
        uint32_t count;
        uint32_t destinationBase;
        bool strip;
        std::vector<uint16_t> expected;
    };
    const std::vector<Row> rows = {
        // Base 100: each index + 90; 0xFFFF + 90 wraps to 89 without touching its neighbour.
        {5, 100, false, {100, 101, 102, 89, 103}},
        {4, 100, false, {100, 101, 102, 89}},
        // Base below the source's: the difference wraps in 16 bits (-10 + 10 = 0).
        {3, 0, false, {0, 1, 2}},
        // A strip after earlier indices: the previous index, the first shifted one, then an odd pad.
        {3, 100, true, {7, 100, 100, 101, 102, 102}},
    };
    for (const Row& row : rows)
    {
        std::vector<uint16_t> out(16, 0xEEEE);
        out[0] = 7; // what the destination held before
        const uint32_t written =
            AppendIndicesWithOffset(out.data() + 1, source, 2, row.count, 10, row.destinationBase, row.strip);
        ASSERT_EQ(written, uint32_t(row.expected.size()));
        EXPECT_EQ(std::vector<uint16_t>(out.begin() + 1, out.begin() + 1 + written), row.expected) << row.count << " indices to base " << row.destinationBase;
    }
}
} // namespace
