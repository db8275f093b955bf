// Canvas batching over hand-made elements: depths from overlaps and material changes, the draw-order sort,
// batches, the split of meshes at the vertex limit, and the coloured canvas-space vertices of a mesh.
#include <cmath>
#include <vector>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/UI/CanvasBatching.h"
#include "tests/Runtime/UI/UITestWorld.h"
#include "tests/support/LogCapture.h"

using namespace ui_test;

namespace
{
struct ElementLayout
{
    float x, y, w, h;
    int32_t material;
    int32_t vertexCount = 4;
};

// Elements over one shared vertex array (enough for the largest count), identity matrices.
class Elements
{
public:
    // An element holds a raw pointer into m_Vertices, so the array gets its final size before the
    // first element is made; growing it later would leave those pointers dangling. The tests place
    // elements through canvasRect alone: the vertices are reset to default values and coloured
    // white, not laid out to fit the rectangle.
    explicit Elements(const std::vector<ElementLayout>& layouts)
    {
        int32_t largest = 4;
        for (const ElementLayout& s : layouts)
            largest = std::max(largest, s.vertexCount);
        m_Vertices.resize(size_t(largest));
        for (UIVertex& v : m_Vertices)
        {
            v = UIVertex{};
            v.color = ColorRGBA32(255, 255, 255, 255);
        }
        for (const ElementLayout& s : layouts)
        {
            CanvasElement e;
            e.matrix.SetIdentity();
            e.canvasRect = Rectf(s.x, s.y, s.w, s.h);
            e.material = s.material;
            e.vertices = m_Vertices.data();
            e.vertexCount = s.vertexCount;
            // The key is the element's place in the input, so it rises in the order the layouts
            // are written.
            e.orderKey = int32_t(m_Elements.size());
            m_Elements.push_back(e);
        }
    }
    std::vector<CanvasElement>& Get() { return m_Elements; }

private:
    // The elements point into this array, so a copied Elements would still refer to the vertices
    // of the one it was copied from.
    std::vector<UIVertex> m_Vertices;
    std::vector<CanvasElement> m_Elements;
};

// Gives one depth per input element, in input order; an element that is not drawn has depth -1.
std::vector<int> Depths(std::vector<CanvasElement>& elements)
{
    std::vector<ElementSortKey> keys;
    ComputeElementDepths(elements.data(), int(elements.size()), keys);
    std::vector<int> depths;
    for (const ElementSortKey& k : keys)
        depths.push_back(k.depth);
    return depths;
}

std::vector<int> BatchMaterials(std::vector<CanvasElement>& elements)
{
    std::vector<CanvasElement> sorted;
    // The sort fills a separate vector and returns how many elements are to be drawn; only that
    // many are passed on to BuildBatches.
    const int kept = SortCanvasElements(elements.data(), int(elements.size()), sorted);
    std::vector<CanvasBatch> batches;
    BuildBatches(sorted.data(), kept, batches);
    // A batch points at its first element inside the local sorted vector, so the material numbers
    // are copied out before that vector goes away.
    std::vector<int> materials;
    for (const CanvasBatch& b : batches)
        materials.push_back(b.firstElement->material);
    return materials;
}
} // namespace

TEST(CanvasBatching, DepthsAndBatchesFromOverlaps)
{
    struct Case
    {
        const char* name;
        std::vector<ElementLayout> elements;
        std::vector<int> depths;
        std::vector<int> batchMaterials; // the first element's material of each batch, in drawing order
    };
    // Two arbitrary material numbers that differ; 0 is kept for "no material".
    const int A = 11, B = 12;
    // In the first case nothing overlaps, so all depths are 0 and the sort can bring both A
    // elements together: two batches instead of three. In the second, B (5 to 15) lies over the
    // first A (0 to 10) and gets depth 1, and the last A (8 to 18) lies over B and gets 2, so the
    // two A elements cannot be joined. An overlap within the same material does not raise the
    // depth.
    const Case cases[] = {
        {"three apart, A B A", {{0, 0, 10, 10, A}, {20, 0, 10, 10, B}, {40, 0, 10, 10, A}}, {0, 0, 0}, {A, B}},
        {"A under text B under A", {{0, 0, 10, 10, A}, {5, 5, 10, 10, B}, {8, 8, 10, 10, A}}, {0, 1, 2}, {A, B, A}},
        {"A over A", {{0, 0, 10, 10, A}, {5, 5, 10, 10, A}}, {0, 0}, {A}},
        {"edges that touch overlap", {{0, 0, 10, 10, A}, {10, 0, 10, 10, B}}, {0, 1}, {A, B}},
        {"no material or no vertices: not drawn", {{0, 0, 10, 10, 0}, {0, 0, 10, 10, A, 0}, {0, 0, 10, 10, B}},
         {-1, -1, 0}, {B}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Elements elements(c.elements);
        EXPECT_EQ(Depths(elements.Get()), c.depths);
        EXPECT_EQ(BatchMaterials(elements.Get()), c.batchMaterials);
    }
}

// More than 16 earlier elements: the overlap search goes through the group boxes.
TEST(CanvasBatching, DepthsAcrossGroupsOfSixteen)
{
    // Forty elements, 10 wide and 20 apart, at x 0 to 780: none touch, and in sixteens they make
    // two full groups and a rest of eight.
    std::vector<ElementLayout> layouts;
    for (int i = 0; i < 40; ++i)
        layouts.push_back({float(i * 20), 0, 10, 10, 11});
    // It covers x 395 to 405, between the end of element 19 at 390 and the start of element 21 at
    // 420. Element 20 belongs to the second group of sixteen, so searching just the first or the
    // last group would miss it.
    layouts.push_back({395, 0, 10, 10, 12}); // over element 20 (x 400 to 410) only
    Elements elements(layouts);
    const std::vector<int> depths = Depths(elements.Get());
    EXPECT_EQ(depths[40], 1);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(depths[size_t(i)], 0);
}

TEST(CanvasBatching, PlaceholdersAreBatchesOfTheirOwn)
{
    // The two middle elements have neither material nor vertices and would be dropped from
    // drawing; the placeholder flag set below is what keeps them, so all four are kept. They share
    // one rectangle and still must not be merged.
    Elements elements({{0, 0, 10, 10, 11}, {0, 0, 10, 10, 0, 0}, {0, 0, 10, 10, 0, 0}, {30, 0, 10, 10, 11}});
    elements.Get()[1].childCanvasPlaceholder = true;
    elements.Get()[2].childCanvasPlaceholder = true;
    std::vector<CanvasElement> sorted;
    const int kept = SortCanvasElements(elements.Get().data(), 4, sorted);
    ASSERT_EQ(kept, 4);
    std::vector<CanvasBatch> batches;
    BuildBatches(sorted.data(), kept, batches);
    int placeholders = 0;
    for (const CanvasBatch& b : batches)
        if (!b.geometry)
        {
            ++placeholders;
            EXPECT_EQ(b.vertexCount, 0);
            EXPECT_EQ(b.elementCount, 1);
        }
    EXPECT_EQ(placeholders, 2);
}

class CanvasMeshes : public UIWorldTest
{
protected:
    // The map member lives until the fixture is destroyed, which is after TearDown, so its meshes
    // are cleared here by hand, ahead of the base fixture's teardown.
    void TearDown() override
    {
        ClearBatchedMeshes(m_Meshes);
        UIWorldTest::TearDown();
    }
    // Keyed by mesh number from 0. The map is reused within a test, so every further build there
    // starts from the meshes the previous one left.
    BatchedMeshMap m_Meshes;
};

TEST_F(CanvasMeshes, MeshesSplitAtTheVertexLimit)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> batchVertices;
        std::vector<size_t> batchesPerMesh;
        bool error;
    };
    // 40000 + 30000 = 70000 needs two meshes, while 30000 + 30000 = 60000 fits one and the next
    // 10000 opens a second. A batch of 70000 is too large by itself: mesh 0 stays without batches,
    // and mesh 1 gets the batch but no vertices, along with the logged error.
    const Case cases[] = {
        {"40000 and 30000", {40000, 30000}, {1, 1}, false},
        {"30000, 30000 and 10000", {30000, 30000, 10000}, {2, 1}, false},
        {"70000 alone", {70000}, {0, 1}, true},
        // The running total splits when it reaches 65536, not only past it.
        {"30000 and 35536 reach 65536", {30000, 35536}, {1, 1}, false},
        {"30000 and 35535 stay below", {30000, 35535}, {2}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // One element per batch, each a material of its own and apart from the others.
        std::vector<ElementLayout> layouts;
        for (size_t i = 0; i < c.batchVertices.size(); ++i)
            layouts.push_back({float(i) * 100, 0, 10, 10, int32_t(11 + i), c.batchVertices[i]});
        Elements elements(layouts);
        LogCapture log;
        BuildCanvasBatches(elements.Get().data(), int(layouts.size()), m_Meshes, 1.0f);
        // Checks just the meshes a case lists; meshes with higher numbers may remain from an
        // earlier case.
        for (size_t m = 0; m < c.batchesPerMesh.size(); ++m)
            EXPECT_EQ(m_Meshes.at(int32_t(m)).GetBatchCount(), c.batchesPerMesh[m]) << "mesh " << m;
        EXPECT_EQ(log.Contains("Canvas element contains more than 65535 vertices. This is not supported"), c.error);
        // Without an error, mesh 0 holds the first batch, plus the second when both share it:
        // 40000 in the first case, 60000 in the second.
        if (c.error)
            EXPECT_EQ(m_Meshes.at(1).GetMesh()->GetVertexCount(), 0u);
        else
            EXPECT_EQ(m_Meshes.at(0).GetMesh()->GetVertexCount(), uint32_t(c.batchVertices[0] + (c.batchesPerMesh[0] > 1 ? c.batchVertices[1] : 0)));
    }
    // An empty build, null pointer and count 0, keeps the entry for mesh 0 but must empty it of
    // the previous case's batches and vertices.
    BuildCanvasBatches(nullptr, 0, m_Meshes, 1.0f);
    EXPECT_EQ(m_Meshes.at(0).GetBatchCount(), 0u);
    EXPECT_EQ(m_Meshes.at(0).GetMesh()->GetVertexCount(), 0u);
}

// One quad moved by its element matrix, its colour times the element colour, group alpha and canvas alpha.
TEST_F(CanvasMeshes, VerticesInCanvasSpaceAndColoured)
{
    Elements elements({{0, 0, 10, 10, 11}});
    CanvasElement& e = elements.Get()[0];
    std::vector<UIVertex> quad(4);
    const Vector3f corners[4] = {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}};
    for (int i = 0; i < 4; ++i)
    {
        quad[size_t(i)] = UIVertex{};
        quad[size_t(i)].position = corners[i];
        quad[size_t(i)].color = ColorRGBA32(200, 100, 50, 255);
        quad[size_t(i)].tangent = Vector4f(1, 0, 0, -1);
    }
    // The element now reads this local array instead of the shared one, so the array has to stay
    // alive until the build is done.
    e.vertices = quad.data();
    e.matrix.SetTranslate(Vector3f(100, 20, 0));
    e.color = ColorRGBAf(0.5f, 1.0f, 1.0f, 1.0f);
    e.groupAlpha = 0.5f;
    BuildCanvasBatches(elements.Get().data(), 1, m_Meshes, 0.5f);
    Mesh* mesh = m_Meshes.at(0).GetMesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->GetVertexCount(), 4u);
    const std::vector<Vector3f> positions = mesh->GetVertices();
    // Corner 2 is (10, 10, 0), and the translation by (100, 20, 0) takes it to (110, 30, 0).
    ExpectVector(positions[2], Vector3f(110, 30, 0), "top-right corner");
    const std::vector<ColorRGBA32> colors = mesh->GetColors();
    // Red 200 x 0.5 = 100; canvas alpha a = 128 / 255; alpha 255 x 0.5 x a / 255 = 0.251, 64 as a byte.
    EXPECT_EQ(colors[0].r, 100);
    // Green and blue are multiplied by 1 and stay 100 and 50: group alpha and canvas alpha affect
    // the alpha byte alone.
    EXPECT_EQ(colors[0].g, 100);
    EXPECT_EQ(colors[0].b, 50);
    EXPECT_EQ(colors[0].a, 64);
    // Two triangles per quad: 0 1 2, 2 3 0.
    const std::vector<uint16_t> indices = mesh->GetSubMeshIndices(0);
    const std::vector<uint16_t> expected = {0, 1, 2, 2, 3, 0};
    EXPECT_EQ(indices, expected);
    // The bounds come from the moved vertices: x 100 to 110 and y 20 to 30.
    ExpectVector(mesh->GetBounds().GetCenter(), Vector3f(105, 25, 0), "bounds centre");
    EXPECT_EQ(m_Meshes.at(0).materials, std::vector<int32_t>{11});
    EXPECT_EQ(m_Meshes.at(0).propertyBlocks[0], nullptr) << "no texture";
}
