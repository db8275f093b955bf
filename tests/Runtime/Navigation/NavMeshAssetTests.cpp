// The NavMesh asset (transfer, runtime build and release, the height query) and NavMeshLayers.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/ClassRegistration/RegisterAllClasses.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshLayers.h"
#include "Runtime/Navigation/NavMeshManagerHooks.h"
#include "Runtime/Navigation/dtNavMesh.h"
#include "Runtime/Navigation/dtNavMeshQuery.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Navigation/TerrainHeightService.h"
#include "tests/support/NavTestWorld.h"
#include "tests/support/DestroyAllObjects.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

using namespace navtest;

namespace
{
// Terrain at a fixed height everywhere inside x 0..100, z 0..100 from the terrain's position.
class FlatTerrains : public TerrainManagerOperations
{
public:
    // The bounds include the border itself, and the terrain object is ignored, so the answer
    // depends only on the two positions and on level.
    bool TerrainHeightAt(Object*, const Vector3f& position, const Vector3f& world, float& height) override
    {
        // Counted before the bounds check, so a miss counts too. A test can then tell "asked and
        // found nothing" from "never asked".
        ++calls;
        if (world.x < position.x || world.z < position.z || world.x > position.x + 100 || world.z > position.z + 100)
            return false;
        height = position.y + level;
        return true;
    }
    float level = 0.0f;
    int calls = 0;
};

// A global because the hook is a plain function pointer and cannot carry a test's state. SetUp
// empties it so that no test sees another's entries.
std::vector<const dtNavMesh*> gRemoved;
void RecordRemoved(const dtNavMesh* navMesh) { gRemoved.push_back(navMesh); }
const NavMeshManagerHooks kRecordingHooks{RecordRemoved};

class NavMeshAssetTest : public ::testing::Test
{
protected:
    // The registries must exist before classes are registered, and the classes must be initialized
    // before objects or managers are used. TearDown undoes this in reverse.
    void SetUp() override
    {
        InitializeObjectRegistries();
        RegisterAllClasses();
        InitializeClasses();
        GetGlobalManagerTable().InitClassIDs();
        gRemoved.clear();
        SetNavMeshManagerHooks(&kRecordingHooks);
    }
    void TearDown() override
    {
        // Hooks and terrain manager are unset before the objects go, because deleting a NavMesh
        // calls the removal hook. The terrain manager a test installs is a local of that test and
        // no longer exists at this point.
        SetNavMeshManagerHooks(nullptr);
        SetITerrainManager(nullptr);
        ::DestroyAllObjects();
        CleanupClasses();
        CleanupObjectRegistries();
    }
    template <class T>
    T* Create()
    {
        // The cast relies on kClassID belonging to T. The objects are not freed by most tests;
        // DestroyAllObjects in TearDown collects them.
        return static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    }
};

void PutInt(std::vector<uint8_t>& out, int32_t v)
{
    // The old size is taken before the resize, and data() is asked for after it, since growing may
    // move the buffer. Nothing is aligned here; callers pad after strings and byte arrays.
    const size_t at = out.size();
    out.resize(at + 4);
    std::memcpy(out.data() + at, &v, 4);
}
void PutFloat(std::vector<uint8_t>& out, float v)
{
    // Copies the bit pattern instead of converting the value: 1.0f is stored as its float bits,
    // not as the integer 1.
    int32_t bits;
    std::memcpy(&bits, &v, 4);
    PutInt(out, bits);
}
} // namespace

TEST_F(NavMeshAssetTest, ReadsItsStoredFormAndBuildsTheRuntime)
{
    const std::vector<uint8_t> set = PathWorldTileSet();
    // m_Name "nm", m_MeshData (count, bytes, aligned), m_Heightmaps with one element.
    std::vector<uint8_t> bytes;
    PutInt(bytes, 2);
    bytes.push_back('n');
    bytes.push_back('m');
    // The length takes 4 bytes and the name 2, so two zero bytes bring the next field to offset 8.
    bytes.resize(8, 0);
    PutInt(bytes, int32_t(set.size()));
    bytes.insert(bytes.end(), set.begin(), set.end());
    // The byte array may end at any offset, while the count that follows must start at a multiple
    // of 4.
    while (bytes.size() % 4)
        bytes.push_back(0);
    PutInt(bytes, 1);
    // One heightmap element is 20 bytes: three floats for the position, then two integers for the
    // terrainData reference, left at zero.
    PutFloat(bytes, 1);
    PutFloat(bytes, 2);
    PutFloat(bytes, 3);
    PutInt(bytes, 0);
    PutInt(bytes, 0);

    NavMesh* navMesh = Create<NavMesh>();
    ReadObjectFromVector(*navMesh, bytes, 0);
    EXPECT_STREQ(navMesh->GetName(), "nm");
    EXPECT_EQ(navMesh->GetMeshData(), set);
    ASSERT_EQ(navMesh->GetHeightmaps().size(), 1u);
    EXPECT_EQ(navMesh->GetHeightmaps()[0].position.z, 3.0f);
    // No BuildRuntime call is made here: AwakeAfterLoad alone must turn the bytes just read into
    // the mesh and its queries.
    navMesh->AwakeAfterLoad(0);
    ASSERT_NE(navMesh->GetNavMesh(), nullptr);
    EXPECT_EQ(navMesh->GetNavMesh()->liveTileCount(), 3);
    ASSERT_NE(navMesh->GetNavMeshQuery(), nullptr);
    // Heightmaps are listed, so a height query is installed with the climb of tile 0 x 1.05.
    ASSERT_NE(navMesh->GetHeightMeshQuery(), nullptr);
    EXPECT_EQ(navMesh->GetNavMeshQuery()->heightQuery(), navMesh->GetHeightMeshQuery());
    // The expected 0.525 is a climb of 0.5 times 1.05.
    EXPECT_FLOAT_EQ(navMesh->GetHeightMeshQuery()->GetVerticalOffset(), 0.525f);

    std::vector<uint8_t> written;
    WriteObjectToVector(*navMesh, written, 0);
    // The written form has to match byte for byte, padding included, so a field that is read but
    // written differently shows up here.
    EXPECT_EQ(written, bytes);

    TypeTree root;
    GenerateTypeTree(*navMesh, root);
    const TypeTree* data = TypeTree::FindChildByPath(root, "m_MeshData.Array.data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_Type, "UInt8");
    const TypeTree* position = TypeTree::FindChildByPath(root, "m_Heightmaps.Array.data.position");
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->m_Type, "Vector3f");
    // Only this one bit is checked, since the field may carry other flags as well.
    EXPECT_EQ(position->m_MetaFlag & 0x200000, 0x200000);
    const TypeTree* terrain = TypeTree::FindChildByPath(root, "m_Heightmaps.Array.data.terrainData");
    ASSERT_NE(terrain, nullptr);
    // The reference is typed as a plain Object, so something other than a TerrainData can be
    // stored there. HeightQueryPrefersTheNearerOfDetailAndTerrain covers that case.
    EXPECT_EQ(terrain->m_Type, "PPtr<Object>");
}

TEST_F(NavMeshAssetTest, NoHeightQueryWithoutHeightMeshOrTerrains)
{
    NavMesh* navMesh = Create<NavMesh>();
    navMesh->SetMeshData(PathWorldTileSet());
    // Neither source of heights is present, so no height query may be made and the mesh query must
    // keep a null hook.
    navMesh->BuildRuntime();
    ASSERT_NE(navMesh->GetNavMeshQuery(), nullptr);
    EXPECT_EQ(navMesh->GetHeightMeshQuery(), nullptr);
    EXPECT_EQ(navMesh->GetNavMeshQuery()->heightQuery(), nullptr);
}

TEST_F(NavMeshAssetTest, EmptyOrDamagedData)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Creating NavMesh failed");
    ExpectLoggedError("Navmesh tile data is damaged: its size differs from the size its header counts give.");
    LogCapture capture;
    NavMesh* navMesh = Create<NavMesh>();
    // No data at all and, below, a valid tile set with no tiles both mean "no NavMesh". Neither is
    // an error, so the log must still be empty after them.
    navMesh->BuildRuntime();
    EXPECT_EQ(navMesh->GetNavMesh(), nullptr);
    navMesh->SetMeshData(BuildTileSet(PathWorldParams(), {}));
    navMesh->BuildRuntime();
    EXPECT_EQ(navMesh->GetNavMesh(), nullptr);
    EXPECT_EQ(capture.Text(), "");

    std::vector<uint8_t> damaged = PathWorldTileSet();
    // The changed count makes the size worked out from the header disagree with the tile's real
    // size, which is how the damage is noticed.
    damaged[kTileSetHeaderSize + 8 + 24] = 0x7F; // tile 0's polygon count
    navMesh->SetMeshData(damaged);
    navMesh->BuildRuntime();
    EXPECT_EQ(navMesh->GetNavMesh(), nullptr);
    EXPECT_EQ(navMesh->GetNavMeshQuery(), nullptr);
    // The order matters: the precise cause comes first, from the tile check, then the general
    // message once creation has failed. The earlier steps logged nothing, so the text belongs to
    // this build alone.
    EXPECT_EQ(capture.Text(),
              LogCapture::FormatEntry(
                  "Navmesh tile data is damaged: its size differs from the size its header counts give.") +
                  LogCapture::FormatEntry("Creating NavMesh failed"));
}

TEST_F(NavMeshAssetTest, RebuildingTellsTheManagerOfTheOldNavMeshFirst)
{
    NavMesh* navMesh = Create<NavMesh>();
    navMesh->SetMeshData(PathWorldTileSet());
    navMesh->BuildRuntime();
    // Kept for comparison only. After the rebuild this pointer is stale and must not be
    // dereferenced.
    const dtNavMesh* first = navMesh->GetNavMesh();
    // The first build replaces nothing, so there is nothing to report.
    EXPECT_TRUE(gRemoved.empty());
    navMesh->BuildRuntime();
    ASSERT_EQ(gRemoved.size(), 1u);
    EXPECT_EQ(gRemoved[0], first);
    // The new address is not compared with the old one, since an allocator may hand out the same
    // address again.
    EXPECT_NE(navMesh->GetNavMesh(), nullptr);
    // Read before the deletion, because navMesh cannot be asked afterwards. Deleting the asset
    // must report its mesh just as a rebuild does.
    const dtNavMesh* second = navMesh->GetNavMesh();
    DeleteObject(navMesh);
    ASSERT_EQ(gRemoved.size(), 2u);
    EXPECT_EQ(gRemoved[1], second);
}

TEST_F(NavMeshAssetTest, HeightQueryPrefersTheNearerOfDetailAndTerrain)
{
    FlatTerrains terrains;
    SetITerrainManager(&terrains);
    Object* terrainData =
        CreateObjectOfClass(TerrainData::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    ASSERT_NE(terrainData, nullptr);
    TileLayout layout = PathWorldTile0();
    layout.heightMesh = true;
    NavMesh* navMesh = Create<NavMesh>();
    navMesh->SetMeshData(
        BuildTileSet(PathWorldParams(), {{FirstTileReference(PathWorldParams(), 0), BuildTileBytes(layout)}}));
    // The list is filled before BuildRuntime, which decides there whether a height query is
    // needed. The terrain sits at the origin, so its level is also its world height.
    navMesh->GetHeightmaps().push_back(HeightmapData{Vector3f(0, 0, 0), PPtr<Object>(terrainData)});
    navMesh->BuildRuntime();
    const HeightMeshQuery* heights = navMesh->GetHeightMeshQuery();
    ASSERT_NE(heights, nullptr);
    const dtMeshTile* tile;
    const dtPolygon* polygon;
    ASSERT_EQ(navMesh->GetNavMesh()->resolveReference(kT0, &tile, &polygon), kNavSuccess);

    // The probe is raised by 0.525: detail 0 and terrain 1.05 are equally far, and the terrain wins.
    terrains.level = 1.05f;
    float h = -1;
    const float point[3] = {5, 0, 3};
    EXPECT_EQ(heights->heightAt(tile, polygon, point, &h), kNavSuccess);
    EXPECT_FLOAT_EQ(h, 1.05f);
    // Seen from the probe at 0.525, the terrain at 2.0 is 1.475 away and the detail mesh at 0 only
    // 0.525, so the detail height wins.
    terrains.level = 2.0f;
    EXPECT_EQ(heights->heightAt(tile, polygon, point, &h), kNavSuccess);
    EXPECT_FLOAT_EQ(h, 0.0f);
    // Over no detail triangle and no terrain: failure and the point's own height.
    const float away[3] = {-50, 0.25f, 3};
    // x = -50 is outside the terrain's 0..100 and off the tile. The output is written even on
    // failure, so a caller gets 0.25 and not the height left from the call before.
    EXPECT_EQ(heights->heightAt(tile, polygon, away, &h), kNavFailure);
    EXPECT_FLOAT_EQ(h, 0.25f);
    // A reference that is not a TerrainData gives no terrain height.
    navMesh->GetHeightmaps()[0].terrainData = PPtr<Object>(navMesh);
    const int calls = terrains.calls;
    EXPECT_EQ(heights->heightAt(tile, polygon, point, &h), kNavSuccess);
    EXPECT_FLOAT_EQ(h, 0.0f);
    // The unchanged counter shows that the object's type is checked before the terrain manager is
    // asked at all.
    EXPECT_EQ(terrains.calls, calls);
    // The query asks the hook for polygon heights.
    float viaQuery = -1;
    // The value starts at -1, so the 0 must have come through the query, from the detail mesh.
    EXPECT_EQ(navMesh->GetNavMeshQuery()->polygonHeight(kT0, point, &viaQuery), kNavSuccess);
    EXPECT_FLOAT_EQ(viaQuery, 0.0f);
}

TEST_F(NavMeshAssetTest, LayersDefaultsAndCosts)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Index out of bounds");
    NavMeshLayers* layers = Create<NavMeshLayers>();
    layers->GetLayer(5).name = "Water";
    // Reset puts back the names of the built-in layers 0 to 2 and leaves a user layer's name, here
    // "Water", alone.
    layers->Reset();
    EXPECT_EQ(layers->GetLayer(0).name, "Default");
    EXPECT_EQ(layers->GetLayer(1).name, "Not Walkable");
    EXPECT_EQ(layers->GetLayer(2).name, "Jump");
    EXPECT_EQ(layers->GetLayer(5).name, "Water");
    EXPECT_EQ(layers->GetLayerCost(2), 2.0f);
    EXPECT_EQ(layers->GetLayerCost(31), 1.0f);
    EXPECT_EQ(layers->GetLayer(0).editType, 2);
    EXPECT_EQ(layers->GetLayer(1).editType, 0);
    EXPECT_EQ(layers->GetLayer(3).editType, 3);
    LogCapture capture;
    // There are 32 layers, so 32 is the first index out of range. It logs an error and gives cost
    // 0, a value none of the defaults checked above has.
    EXPECT_EQ(layers->GetLayerCost(32), 0.0f);
    EXPECT_EQ(capture.Text(), LogCapture::FormatEntry("Index out of bounds"));
    SetManagerInTable(kNavMeshLayers, layers);
    EXPECT_EQ(GetNavMeshLayers(), layers);
    // The entry is cleared because the table is global while the layers object is destroyed in
    // TearDown; a later test would otherwise find a dead pointer.
    SetManagerInTable(kNavMeshLayers, nullptr);
}

TEST_F(NavMeshAssetTest, LayersStoredFormAndEditFlags)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 32; ++i)
    {
        const std::string name = i == 0 ? "Ground" : "";
        PutInt(bytes, int32_t(name.size()));
        bytes.insert(bytes.end(), name.begin(), name.end());
        while (bytes.size() % 4)
            bytes.push_back(0);
        // A record is the name, padded to 4 bytes, then the cost and the edit type. Layer 0 takes
        // 4 + 6 + 2 + 4 + 4 = 20 bytes. Costs rise by one per layer so that a shifted read is
        // noticed: layer 7 must give 8.
        PutFloat(bytes, 1.0f + float(i));
        PutInt(bytes, i == 0 ? 0 : 3);
    }
    NavMeshLayers* layers = Create<NavMeshLayers>();
    ReadObjectFromVector(*layers, bytes, 0);
    EXPECT_EQ(layers->GetLayer(0).name, "Ground");
    EXPECT_EQ(layers->GetLayerCost(7), 8.0f);
    std::vector<uint8_t> written;
    WriteObjectToVector(*layers, written, 0);
    EXPECT_EQ(written, bytes);

    TypeTree root;
    GenerateTypeTree(*layers, root);
    // Records are found by display name, and user layers count from 0 again after the three
    // built-in ones. User Layer 0 is therefore layer 3, User Layer 28 is layer 31, and there is no
    // User Layer 29.
    const TypeTree* record = TypeTree::FindChildByPath(root, "Built-in Layer 0");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_Type, "NavMeshLayerData");
    // Edit type 0: neither the name nor the cost may be edited.
    EXPECT_EQ(TypeTree::FindChildByPath(root, "Built-in Layer 0.name")->m_MetaFlag & 0x10, 0x10);
    EXPECT_EQ(TypeTree::FindChildByPath(root, "Built-in Layer 0.cost")->m_MetaFlag & 0x10, 0x10);
    // User Layer 0 was stored with edit type 3, so its name lacks the 0x10 bit that locks a field.
    // The flags follow the values in the object, not fixed defaults.
    EXPECT_EQ(TypeTree::FindChildByPath(root, "User Layer 0.name")->m_MetaFlag & 0x10, 0);
    // 17 is 0x11, which contains the same 0x10 bit: the edit type itself stays locked even in a
    // layer whose name may be edited.
    EXPECT_EQ(TypeTree::FindChildByPath(root, "User Layer 28.editType")->m_MetaFlag, 17);
    EXPECT_EQ(TypeTree::FindChildByPath(root, "User Layer 29"), nullptr);
}
