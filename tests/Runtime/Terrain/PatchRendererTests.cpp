// The patch renderer: level choice, the neighbour constraint inside one terrain and across two, edge masks
// that match the neighbours actually drawn, and the patch vertices and indices on the device.
#include <cmath>
#include <cstring>

#include "Runtime/Culling/RendererScene.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/PatchIndexStrips.h"
#include "Runtime/Terrain/TerrainPatchRenderer.h"
#include "tests/Runtime/Terrain/TerrainTestWorld.h"
#include "tests/support/LogCapture.h"

namespace terrain_test
{
namespace
{
using PatchRendererTest = TerrainShaderWorld;

// Rough ground: a deterministic hash of the sample, 0..4000 of 32766.
int16_t Rough(int x, int z)
{
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(z) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return int16_t((h >> 8) % 4000);
}

struct DrawnPatch
{
    const TerrainPatchRenderer* renderer;
    const TerrainPatchNode* node;
    Vector3f origin; // the renderer's terrain position
};

std::vector<DrawnPatch> Drawn(TerrainPatchRenderer& renderer, const Vector3f& origin)
{
    std::vector<DrawnPatch> out;
    for (const TerrainPatchNode& node : renderer.GetNodes())
        if (node.state == kPatchDrawn)
            out.push_back({&renderer, &node, origin});
    return out;
}

// The drawn patch whose area (in sample units of level 0, world x and z / step) holds the point, or null.
const DrawnPatch* CoveringPatch(const std::vector<DrawnPatch>& drawn, float wx, float wz)
{
    for (const DrawnPatch& patch : drawn)
    {
        const float side = float(16 << patch.node->level);
        const float x0 = patch.origin.x + float(patch.node->x) * side, z0 = patch.origin.z + float(patch.node->z) * side;
        if (wx > x0 && wx < x0 + side && wz > z0 && wz < z0 + side)
            return &patch;
    }
    return nullptr;
}

// Every drawn patch: the patch drawn just outside each of its sides is at most one level coarser or finer,
// and the side's mask bit is clear exactly when that patch is coarser. Returns the number of sides checked.
int ExpectCrackFree(std::vector<TerrainPatchRenderer*> renderers, const std::vector<Vector3f>& origins)
{
    std::vector<DrawnPatch> all;
    for (size_t i = 0; i < renderers.size(); ++i)
    {
        const std::vector<DrawnPatch> some = Drawn(*renderers[i], origins[i]);
        all.insert(all.end(), some.begin(), some.end());
    }
    int sides = 0;
    for (const DrawnPatch& patch : all)
    {
        const TerrainPatchNode& node = *patch.node;
        const float side = float(16 << node.level);
        const float x0 = patch.origin.x + float(node.x) * side, z0 = patch.origin.z + float(node.z) * side;
        // Directions 0..3: towards -x, +x, +z, -z; probe every quarter of the side just outside it.
        for (int direction = 0; direction < 4; ++direction)
            for (float t : {0.125f, 0.375f, 0.625f, 0.875f})
            {
                float px = x0 + t * side, pz = z0 + t * side;
                if (direction == 0)
                    px = x0 - 0.5f;
                if (direction == 1)
                    px = x0 + side + 0.5f;
                if (direction == 2)
                    pz = z0 + side + 0.5f;
                if (direction == 3)
                    pz = z0 - 0.5f;
                if (direction < 2)
                    pz = z0 + t * side;
                else
                    px = x0 + t * side;
                const DrawnPatch* other = CoveringPatch(all, px, pz);
                if (other == nullptr)
                {
                    // The edge of the world: kept at full resolution.
                    EXPECT_NE(node.edgeMask & (1 << direction), 0);
                    continue;
                }
                ++sides;
                const int difference = other->node->level - node.level;
                EXPECT_LE(std::abs(difference), 1) << "patch " << node.x << "," << node.z << " level " << node.level;
                EXPECT_EQ((node.edgeMask & (1 << direction)) == 0, difference > 0)
                    << "patch " << node.x << "," << node.z << " level " << node.level << " direction " << direction;
            }
    }
    return sides;
}

TEST_F(PatchRendererTest, TheMaximumLODBoundsTheLevels)
{
    TerrainData* data = MakeTerrain(3, Vector3f(1, 200, 1), Rough);
    TerrainPatchRenderer renderer(data->GetInstanceID(), Vector3f(0, 0, 0), -1);
    // Far beyond the terrain every patch is below the pixel error: only the root is drawn.
    renderer.SelectLevels(Vector3f(0, 1e6f, 0), 600, 60, 0, 5, 1000);
    EXPECT_EQ(renderer.GetNodes().back().state, kPatchDrawn);
    // A maximum LOD above the levels allows only the root, wherever the camera is.
    renderer.SelectLevels(Vector3f(5, 1, 5), 600, 60, 10, 5, 1000);
    EXPECT_EQ(renderer.GetNodes().back().state, kPatchDrawn);
    // A camera inside the patches' boxes splits them down to the finest level allowed.
    TerrainData* flat = MakeTerrain(3, Vector3f(1, 200, 1), [](int, int) { return int16_t(0); });
    TerrainPatchRenderer flatRenderer(flat->GetInstanceID(), Vector3f(0, 0, 0), -1);
    flatRenderer.SelectLevels(Vector3f(8, 0, 8), 600, 60, 1, 5, 1000);
    TerrainPatchNode* under = flatRenderer.FindNode(0, 0, 1);
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->state, kPatchDrawn);
    EXPECT_EQ(flatRenderer.FindNode(0, 0, 0)->state, kPatchHidden);
    // Elsewhere the error 0 is never seen: the first patch that does not hold the camera is drawn.
    EXPECT_EQ(flatRenderer.FindNode(1, 1, 2)->state, kPatchDrawn);
    EXPECT_EQ(flatRenderer.FindNode(3, 3, 1)->state, kPatchHidden);
}

TEST_F(PatchRendererTest, NeighbouringPatchesStayWithinOneLevelAndStitchToCoarserOnes)
{
    LogCapture quiet; // no terrain shaders here: the materials fall back with a message
    TerrainData* data = MakeTerrain(4, Vector3f(1, 300, 1), Rough);
    TerrainPatchRenderer renderer(data->GetInstanceID(), Vector3f(0, 0, 0), -1);
    for (const Vector3f& eye : {Vector3f(1, 2, 1), Vector3f(200, 5, 30), Vector3f(128, 40, 250)})
    {
        renderer.SelectLevels(eye, 800, 60, 0, 2, 1000);
        renderer.EnforceNeighbourLevels();
        renderer.Render(nullptr, 0, false, nullptr);
        EXPECT_GT(ExpectCrackFree({&renderer}, {Vector3f(0, 0, 0)}), 0);
        GetRendererScene().GetIntermediateRenderers().Clear(0);
    }
}

TEST_F(PatchRendererTest, TwoTerrainsSetAsNeighboursMeetWithoutCracks)
{
    LogCapture quiet; // no terrain shaders here: the materials fall back with a message
    TerrainData* a = MakeTerrain(3, Vector3f(1, 300, 1), Rough);
    TerrainData* b = MakeTerrain(3, Vector3f(1, 300, 1), [](int x, int z) { return Rough(x + 128, z); });
    TerrainPatchRenderer left(a->GetInstanceID(), Vector3f(0, 0, 0), -1);
    TerrainPatchRenderer right(b->GetInstanceID(), Vector3f(128, 0, 0), -1);
    left.SetNeighbors(nullptr, nullptr, &right, nullptr);
    right.SetNeighbors(&left, nullptr, nullptr, nullptr);
    // The eye close to the left terrain's right border: the left side is fine there, the right coarse.
    const Vector3f eye(126, 3, 64);
    left.SelectLevels(eye, 800, 60, 0, 2, 1000);
    right.SelectLevels(Vector3f(1e5f, 1e5f, 1e5f), 800, 60, 0, 2, 1000); // the right one alone would be the root
    left.EnforceNeighbourLevels();
    right.EnforceNeighbourLevels();
    left.Render(nullptr, 0, false, nullptr);
    right.Render(nullptr, 0, false, nullptr);
    EXPECT_EQ(right.GetNodes().back().state, kPatchSplit); // forced to split next to the fine patches
    EXPECT_GT(ExpectCrackFree({&left, &right}, {Vector3f(0, 0, 0), Vector3f(128, 0, 0)}), 0);
    GetRendererScene().GetIntermediateRenderers().Clear(0);
}

TEST_F(PatchRendererTest, PatchVerticesLieOnTheHeightmapWithTerrainCoordinates)
{
    TerrainData* data = MakeTerrain(1, Vector3f(2, 32766, 3), [](int x, int z) { return int16_t(x * 10 + z); });
    RecordingVBO buffer(m_Device);
    PatchDrawRange range;
    // The last patch of level 0: samples 16..32 on both axes.
    RefreshPatchVertices(data->GetHeightmap(), buffer, range, 1, 1, 0, nullptr);
    EXPECT_EQ(range.vertexCount, 289);
    ASSERT_GE(buffer.GetVertexData().size(), size_t(289 * 32));
    float vertex[8];
    std::memcpy(vertex, buffer.GetVertexData().data() + 288 * 32, sizeof(vertex));
    EXPECT_FLOAT_EQ(vertex[0], 64.0f);        // x = 32 samples of 2
    EXPECT_FLOAT_EQ(vertex[1], 32 * 10 + 32); // the sample (32, 32)
    EXPECT_FLOAT_EQ(vertex[2], 96.0f);
    EXPECT_FLOAT_EQ(vertex[6], 1.0f); // texture coordinate (1, 1)
    EXPECT_FLOAT_EQ(vertex[7], 1.0f);
    // The plane rises 10 a sample along x, 1 along z; at the corner the samples beyond clamp, so each
    // difference spans one step instead of two: (-(4 * 10) / 2, 8, -(4 * 1) / 3).
    const Vector3f n = Normalize(Vector3f(-20.0f, 8.0f, -4.0f / 3.0f));
    EXPECT_NEAR(vertex[3], n.x, 1e-5f);
    EXPECT_NEAR(vertex[4], n.y, 1e-5f);
    // Vertex (i, j) = (2, 3) of the first patch at level 1: sample (4, 6).
    RefreshPatchVertices(data->GetHeightmap(), buffer, range, 0, 0, 1, nullptr);
    std::memcpy(vertex, buffer.GetVertexData().data() + (2 * 17 + 3) * 32, sizeof(vertex));
    EXPECT_FLOAT_EQ(vertex[0], 8.0f);
    EXPECT_FLOAT_EQ(vertex[1], 46.0f);
    EXPECT_FLOAT_EQ(vertex[2], 18.0f);
    EXPECT_FLOAT_EQ(vertex[6], 4.0f / 32.0f);
    EXPECT_FLOAT_EQ(vertex[7], 6.0f / 32.0f);

    RefreshPatchIndices(buffer, range, 0);
    int count = 0;
    const uint16_t* strip = GetPatchIndexStrip(0, count);
    EXPECT_EQ(range.indexCount, count);
    EXPECT_EQ(range.topology, 1);
    ASSERT_EQ(buffer.GetIndexData().size(), size_t(count));
    EXPECT_TRUE(std::equal(buffer.GetIndexData().begin(), buffer.GetIndexData().end(), strip));
}

TEST_F(PatchRendererTest, DrawnPatchesRefillOnlyWhatChanged)
{
    LogCapture quiet; // no terrain shaders here: the materials fall back with a message
    TerrainData* data = MakeTerrain(2, Vector3f(1, 300, 1), Rough);
    TerrainPatchRenderer renderer(data->GetInstanceID(), Vector3f(0, 0, 0), -1);
    renderer.SelectLevels(Vector3f(1e5f, 1e5f, 1e5f), 800, 60, 0, 5, 1000);
    renderer.EnforceNeighbourLevels();
    renderer.Render(nullptr, 0, false, nullptr);
    TerrainPatchNode& root = renderer.GetNodes().back();
    ASSERT_EQ(root.state, kPatchDrawn);
    EXPECT_EQ(root.flags & (kPatchRefillVertices | kPatchRefillIndices), kPatchRefillVertices | kPatchRefillIndices);
    // The far root is drawn with the base map only: one renderer.
    EXPECT_EQ(renderer.GetSubmittedCount(), 1);
    IntermediateRenderers& list = GetRendererScene().GetIntermediateRenderers();
    ASSERT_EQ(list.GetRendererCount(), 1u);
    VertexChannelBindings channels;
    list.GetSceneNodes()[0].renderer->Render(0, channels);
    EXPECT_EQ(root.flags & (kPatchRefillVertices | kPatchRefillIndices), 0);
    ASSERT_NE(root.vertexBuffer, nullptr);
    list.Clear(0);
    // Drawn again unchanged: nothing to refill.
    renderer.SelectLevels(Vector3f(1e5f, 1e5f, 1e5f), 800, 60, 0, 5, 1000);
    renderer.Render(nullptr, 0, false, nullptr);
    EXPECT_EQ(root.flags & (kPatchRefillVertices | kPatchRefillIndices), 0);
    list.Clear(0);
    // Close by the root splits: its buffer goes back to the free list for the children to take.
    renderer.SelectLevels(Vector3f(2, 1, 2), 800, 60, 0, 1, 1000);
    renderer.EnforceNeighbourLevels();
    renderer.Render(nullptr, 0, false, nullptr);
    EXPECT_EQ(root.vertexBuffer, nullptr);
    EXPECT_EQ(renderer.GetFreeBufferCount(), 1u);
    list.Clear(0);
}
} // namespace
} // namespace terrain_test
