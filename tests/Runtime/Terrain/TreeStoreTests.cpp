// The tree store: prototype records filled from prefabs (sizes, material copies and their billboard
// versions), the messages of unusable prefabs in their order, and the checks, additions and removals of
// trees with the heights they are given.
#include <cmath>

#include "Runtime/Terrain/TreeStore.h"
#include "tests/Runtime/Terrain/TreeTestWorld.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace terrain_test
{
namespace
{
using TreeStoreTest = TreeWorld;

TEST_F(TreeStoreTest, ARecordTakesTheMeshSizesAndCopiesOfTheMaterialsWithTheirBillboardVersions)
{
    TerrainData* data = FlatTerrain();
    Mesh* mesh = BoxMesh(Vector3f(0, 5, 0), Vector3f(2, 5, 3), 2);
    Material* leaves = TreeMaterial(m_Leaves, ColorRGBAf(0.5f, 0.25f, 1.0f, 1.0f), 0.3f);
    Material* plain = TreeMaterial(m_Plain, ColorRGBAf(0.2f, 0.4f, 0.6f, 0.8f));
    GameObject* prefab = Prefab("Fir", mesh, {leaves, plain});
    TreePrototype prototype;
    prototype.prefab.instanceID = prefab->GetInstanceID();
    prototype.bendFactor = 0.75f;
    data->GetTreeDatabase().GetTreePrototypes().push_back(prototype);
    LogCapture log;
    data->GetTreeDatabase().RebuildPrototypeRecords();

    ASSERT_EQ(data->GetTreeDatabase().GetPrototypeRecords().size(), 1u);
    const TreeStore::PrototypeRecord& r = data->GetTreeDatabase().GetPrototypeRecords()[0];
    EXPECT_EQ(r.prefab, prefab->GetInstanceID());
    EXPECT_EQ(r.mesh, mesh->GetInstanceID());
    // Centre (0, 5, 0), extents (2, 5, 3): height 10, top 10, width 1.9 x 3, aspect 5.7 / 10.
    EXPECT_FLOAT_EQ(r.treeHeight, 10.0f);
    EXPECT_FLOAT_EQ(r.treeVisibleHeight, 10.0f);
    EXPECT_FLOAT_EQ(r.treeWidth, 5.7f);
    EXPECT_FLOAT_EQ(r.treeAspectRatio, 0.57f);
    EXPECT_FLOAT_EQ(r.bendFactor, 0.75f);
    ASSERT_EQ(r.materials.size(), 2u);
    ASSERT_EQ(r.imposterMaterials.size(), 2u);
    // The first material has "_Cutoff" 0.3; the second has none.
    EXPECT_FLOAT_EQ(r.inverseAlphaCutoff[0], 0.5f / 0.3f);
    EXPECT_FLOAT_EQ(r.inverseAlphaCutoff[1], 1.0f);
    EXPECT_FLOAT_EQ(r.sourceMaterialColors[0].g, 0.25f);
    EXPECT_FLOAT_EQ(r.sourceMaterialColors[1].a, 0.8f);
    // Copies, not the prefab's own materials, hidden like everything the terrain makes.
    for (Material* copy : {r.materials[0], r.materials[1], r.imposterMaterials[0], r.imposterMaterials[1]})
    {
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, leaves);
        EXPECT_NE(copy, plain);
        EXPECT_EQ(copy->GetHideFlags(), 13);
    }
    EXPECT_EQ(r.materials[0]->GetShader(), m_Leaves);
    // The billboard version: the shader's "BillboardShader" dependency with the colour and 0.5 / cutoff.
    EXPECT_EQ(r.imposterMaterials[0]->GetShader(), m_Rendertex);
    EXPECT_FLOAT_EQ(r.imposterMaterials[0]->GetFloat(Name("_HalfOverCutoff")), 0.5f / 0.3f);
    EXPECT_FLOAT_EQ(r.imposterMaterials[0]->GetColor(Name("_Color")).r, 0.5f);
    // A shader without a billboard version keeps a plain copy, with the warning.
    EXPECT_EQ(r.imposterMaterials[1]->GetShader(), m_Plain);
    EXPECT_EQ(log.Count("The tree Fir must use the Nature/Soft Occlusion shader. Otherwise billboarding/lighting will "
                        "not work correctly."),
              1);
}

TEST_F(TreeStoreTest, UnusablePrefabsAreReportedInPrototypeOrderAndLeaveTheirRecordsWithoutMaterials)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("A tree couldn't be loaded because the prefab is missing.");
    TerrainData* data = FlatTerrain();
    data->SetName("Forest");
    Mesh* mesh = BoxMesh(Vector3f(0, 1, 0), Vector3f(1, 1, 1), 2);
    Material* leaves = TreeMaterial(m_Leaves, ColorRGBAf(1, 1, 1, 1));
    GameObject* bare = Prefab("Bare", nullptr, {leaves});
    GameObject* holey = Prefab("Holey", mesh, {leaves, nullptr});
    GameObject* good = Prefab("Good", mesh, {leaves, leaves});
    std::vector<TreePrototype>& prototypes = data->GetTreeDatabase().GetTreePrototypes();
    prototypes.resize(4);
    prototypes[0].prefab.instanceID = 0; // missing
    prototypes[1].prefab.instanceID = bare->GetInstanceID();
    prototypes[2].prefab.instanceID = holey->GetInstanceID();
    prototypes[3].prefab.instanceID = good->GetInstanceID();
    LogCapture log;
    data->GetTreeDatabase().RebuildPrototypeRecords();

    const std::vector<std::string> expected = {
        "A tree couldn't be loaded because the prefab is missing.\nPlease select any instance of the Forest asset in "
        "a scene and make it reference only tree prefabs that exist.",
        "The tree Bare couldn't be instanced because the prefab contains no valid mesh renderer",
        "The tree Holey couldn't be instanced because one of the materials is missing",
    };
    std::vector<std::string> seen;
    for (const CapturedLine& line : log.Lines())
        for (const std::string& text : expected)
            if (line.text.find(text) != std::string::npos)
                seen.push_back(text);
    EXPECT_EQ(seen, expected) << log.Text();
    const std::vector<TreeStore::PrototypeRecord>& records = data->GetTreeDatabase().GetPrototypeRecords();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_TRUE(records[0].materials.empty());
    EXPECT_EQ(records[1].prefab, bare->GetInstanceID());
    EXPECT_EQ(records[1].mesh, 0);
    // The second material is missing: the mesh is kept, no material is copied.
    EXPECT_EQ(records[2].mesh, mesh->GetInstanceID());
    EXPECT_TRUE(records[2].materials.empty());
    EXPECT_TRUE(records[2].imposterMaterials.empty());
    EXPECT_EQ(records[3].materials.size(), 2u);
}

TEST_F(TreeStoreTest, TheCheckClampsPositionsAndReportsEachBadIndexOnceInAscendingOrder)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Tree removed: invalid prototype index 7");
    ExpectLoggedError("Tree removed: invalid prototype index -1");
    TerrainData* data = FlatTerrain();
    TreeStore& store = data->GetTreeDatabase();
    store.GetTreePrototypes().resize(2);
    std::vector<TreeInstance>& trees = store.GetTreeInstances();
    trees = {PlacedTree(0.5f, 0.5f, 7), PlacedTree(0.1f, 0.1f, 1), PlacedTree(0.5f, 0.5f, 7), PlacedTree(0.5f, 0.5f, -1), PlacedTree(0.9f, 0.9f, 0)};
    trees[1].position = TerrainVector3{1.5f, -0.2f, 0.5f};
    LogCapture log;
    store.CheckTrees();

    std::vector<std::string> messages;
    for (const CapturedLine& line : log.Lines())
        if (line.text.find("Tree removed: invalid prototype index") != std::string::npos)
            messages.push_back(line.text.substr(0, line.text.find_first_of("\n")));
    ASSERT_EQ(messages.size(), 2u) << log.Text();
    EXPECT_EQ(messages[0], "Tree removed: invalid prototype index -1");
    EXPECT_EQ(messages[1], "Tree removed: invalid prototype index 7");
    // The good trees keep their order; the first is clamped into the terrain.
    ASSERT_EQ(trees.size(), 2u);
    EXPECT_EQ(trees[0].index, 1);
    EXPECT_EQ(trees[0].position.x, 1.0f);
    EXPECT_EQ(trees[0].position.y, 0.0f);
    EXPECT_EQ(trees[0].position.z, 0.5f);
    EXPECT_EQ(trees[1].index, 0);
}

TEST_F(TreeStoreTest, AddedTreesStandOnTheGroundWhateverHeightTheyAreGiven)
{
    // Flat ground at a quarter of the height range 100.
    TerrainData* data = MakeTerrain(0, Vector3f(1, 100, 1), [](int, int) { return int16_t(32766 / 4); }, false);
    TreeStore& store = data->GetTreeDatabase();
    store.GetTreePrototypes().resize(2);
    TreeInstance tree = PlacedTree(0.5f, 0.5f, 1);
    tree.position.y = 0.9f;
    EXPECT_TRUE(store.AppendTree(tree));
    ASSERT_EQ(store.GetTreeInstances().size(), 1u);
    EXPECT_NEAR(store.GetTreeInstances()[0].position.y, 0.25f, 1e-4f);
    LogCapture log;
    EXPECT_FALSE(store.AppendTree(PlacedTree(0.5f, 0.5f, 2)));
    EXPECT_FALSE(store.AppendTree(PlacedTree(0.5f, 0.5f, -1)));
    EXPECT_EQ(log.Count("Cannot add tree instance: invalid prototype index 2"), 1);
    EXPECT_EQ(log.Count("Cannot add tree instance: invalid prototype index -1"), 1);
    EXPECT_EQ(store.GetTreeInstances().size(), 1u);

    // On flat ground at height 0 a tree given 0.9 stands at 0; re-seating follows the ground.
    TerrainData* low = FlatTerrain();
    low->GetTreeDatabase().GetTreePrototypes().resize(1);
    tree = PlacedTree(0.25f, 0.75f, 0);
    tree.position.y = 0.9f;
    EXPECT_TRUE(low->GetTreeDatabase().AppendTree(tree));
    EXPECT_EQ(low->GetTreeDatabase().GetTreeInstances()[0].position.y, 0.0f);
    low->GetTreeDatabase().GetTreeInstances()[0].position.y = 0.6f;
    low->GetTreeDatabase().ReseatTrees();
    EXPECT_EQ(low->GetTreeDatabase().GetTreeInstances()[0].position.y, 0.0f);
}

TEST_F(TreeStoreTest, ErasingRemovesTheTreesWithinTheRadiusOfTheGivenPrototype)
{
    TerrainData* data = FlatTerrain();
    TreeStore& store = data->GetTreeDatabase();
    store.GetTreePrototypes().resize(2);
    // Distances from (0.5, 0.5): 0, 0.25 (exactly), 0.3, and 0.1 for the tree of prototype 1.
    store.GetTreeInstances() = {PlacedTree(0.5f, 0.5f, 0), PlacedTree(0.75f, 0.5f, 0), PlacedTree(0.5f, 0.8f, 0), PlacedTree(0.5f, 0.6f, 1)};
    // Radius 0 with any prototype: only the tree exactly at the point.
    EXPECT_EQ(store.EraseTrees(0.5f, 0.5f, 0.0f, -1), 1);
    EXPECT_EQ(store.GetTreeInstances().size(), 3u);
    // Prototype 0 within 0.25: the tree at exactly 0.25 goes, the one of prototype 1 stays.
    EXPECT_EQ(store.EraseTrees(0.5f, 0.5f, 0.25f, 0), 1);
    ASSERT_EQ(store.GetTreeInstances().size(), 2u);
    EXPECT_EQ(store.GetTreeInstances()[0].position.z, 0.8f);
    EXPECT_EQ(store.GetTreeInstances()[1].index, 1);
    // Nothing in reach: 0 removed.
    EXPECT_EQ(store.EraseTrees(0.0f, 0.0f, 0.1f, -1), 0);
    EXPECT_EQ(store.EraseTrees(0.5f, 0.5f, 0.5f, -1), 2);
    EXPECT_TRUE(store.GetTreeInstances().empty());
}
} // namespace
} // namespace terrain_test
