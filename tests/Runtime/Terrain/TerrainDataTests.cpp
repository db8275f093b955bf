// TerrainData: the stored form read back field by field, its alignment, the check of stored counts and sizes
// (damaged data refused with its message) and its users.
#include <cstring>
#include <functional>

#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/TypeTree.h"
#include "tests/Runtime/Terrain/TerrainTestWorld.h"
#include "tests/support/LogCapture.h"

namespace terrain_test
{
namespace
{
using TerrainDataTest = TerrainWorld;

// Each step along x adds 7 and each step along z adds 1, so a read that swaps the axes shows up:
// Ramp(5, 9) is 44 while Ramp(9, 5) is 68.
int16_t Ramp(int x, int z) { return int16_t(x * 7 + z); }

// The round trip and damage tests feed this to ReadObjectFromVector; the alignment test looks at
// the raw bytes themselves.
std::vector<uint8_t> Bytes(TerrainData& data)
{
    std::vector<uint8_t> bytes;
    WriteObjectToVector(data, bytes);
    return bytes;
}

// The offset of the first 4-byte word equal to value at or after `from`, or bytes.size().
size_t FindWord(const std::vector<uint8_t>& bytes, uint32_t value, size_t from = 0)
{
    // The bound is written as i + 4 <= size() because size() - 4 would wrap round for a vector of
    // fewer than four bytes. The search moves one byte at a time, so it also finds a word that
    // lies off a 4-byte boundary.
    for (size_t i = from; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, &value, 4) == 0)
            return i;
    // Not found is one past the last byte, so a caller has to compare the result with size()
    // before it indexes with it.
    return bytes.size();
}

// Fills each database with values unlike one another, writes the object to bytes and reads them
// into a second object.
TEST_F(TerrainDataTest, TheStoredFormReadsBackEveryDatabase)
{
    // One level means 16 x 2 + 1 = 33 samples a side, the width expected below.
    TerrainData* data = MakeTerrain(1, Vector3f(2, 40, 3), Ramp, false);
    data->SetName("Ridge");
    SplatPrototype splat;
    splat.texture.instanceID = SolidTexture(4, 1, 2, 3)->GetInstanceID();
    splat.tileSize = TerrainVector2{10, 20};
    splat.tileOffset = TerrainVector2{1, 2};
    data->GetSplatDatabase().GetSplats().push_back(splat);
    data->GetSplatDatabase().SetBaseMapResolution(32);
    DetailDatabase& details = data->GetDetailDatabase();
    // Patch 0 below names prototype 1, and an index has to be less than the number of prototypes,
    // so two are needed; with one the loaded data would be refused as damaged.
    details.prototypes.resize(2);
    // patchCount counts patches along one side, so the vector must hold its square: 1 x 1 = 1
    // here.
    details.patchCount = 1;
    details.patchSamples = 2;
    details.patches.resize(1);
    details.patches[0].layerIndices = {1};
    // One layer of 2 x 2 samples takes four counts.
    details.patches[0].numberOfObjects = {1, 2, 3, 4};
    TreePrototype prototype;
    prototype.bendFactor = 0.25f;
    GameObject* pine = MakeGameObject(Vector3f(0, 0, 0)); // the prefab the loaded prototype looks for
    prototype.prefab.instanceID = pine->GetInstanceID();
    data->GetTreeDatabase().GetTreePrototypes().push_back(prototype);
    TreeInstance tree;
    tree.position = TerrainVector3{0.5f, 0.25f, 0.75f};
    tree.widthScale = 2;
    // Four different bytes, so that a channel lost or put in another order changes the value.
    tree.color.rgba = 0x11223344u;
    data->GetTreeDatabase().GetTreeInstances().push_back(tree);

    auto* again = Create<TerrainData>();
    ReadObjectFromVector(*again, Bytes(*data));
    // The stored counts are checked here and not while reading, so IsDamaged() says something
    // about the loaded data only after this call.
    again->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_FALSE(again->IsDamaged());
    EXPECT_STREQ(again->GetName(), "Ridge");
    const Heightmap& h = again->GetHeightmap();
    EXPECT_EQ(h.GetWidth(), 33);
    EXPECT_EQ(h.GetLevels(), 1);
    EXPECT_EQ(h.RawSample(5, 9), Ramp(5, 9));
    // Compared with the source object's error and not with a number, since the error is worked out
    // from the heights.
    EXPECT_FLOAT_EQ(h.StoredPatchError(0, 0, 1), data->GetHeightmap().StoredPatchError(0, 0, 1));
    EXPECT_FLOAT_EQ(h.GetScale().z, 3.0f);
    ASSERT_EQ(again->GetSplatDatabase().GetSplats().size(), 1u);
    EXPECT_EQ(again->GetSplatDatabase().GetSplats()[0].texture.instanceID, splat.texture.instanceID);
    EXPECT_FLOAT_EQ(again->GetSplatDatabase().GetSplats()[0].tileOffset.y, 2.0f);
    EXPECT_EQ(again->GetSplatDatabase().GetBaseMapResolution(), 32);
    EXPECT_EQ(again->GetDetailDatabase().patches[0].numberOfObjects, (std::vector<uint8_t>{1, 2, 3, 4}));
    // The trees stored inside the detail database end up in the tree database.
    ASSERT_EQ(again->GetTreeDatabase().GetTreeInstances().size(), 1u);
    EXPECT_EQ(again->GetTreeDatabase().GetTreeInstances()[0].color.rgba, 0x11223344u);
    EXPECT_FLOAT_EQ(again->GetTreeDatabase().GetTreePrototypes()[0].bendFactor, 0.25f);
    EXPECT_EQ(again->GetTreeDatabase().GetTreePrototypes()[0].prefab.instanceID, pine->GetInstanceID());
}

// Works on the raw bytes, as a reader and writer that both left out the padding would still agree
// with each other.
TEST_F(TerrainDataTest, AnOddNumberOfHeightsEndsOnAFourByteBoundary)
{
    // 17 x 17 = 289 samples, 578 bytes: two zero bytes, then the one patch error's count.
    TerrainData* data = MakeTerrain(0, Vector3f(1, 1, 1), [](int, int) { return int16_t(0x0101); });
    const std::vector<uint8_t> bytes = Bytes(*data);
    // Looks for the height count, 17 x 17 = 289, which is stored just ahead of the samples. The
    // samples are all 0x0101 and so cannot themselves form this word.
    const size_t count = FindWord(bytes, 289);
    ASSERT_LT(count, bytes.size());
    // The 4 bytes of the count and 578 of samples make 582, which is 2 past a multiple of 4; hence
    // two bytes of padding up to 584.
    const size_t end = count + 4 + 578;
    // The last sample byte is 0x01, so it cannot be taken for padding; if the end were worked out
    // one byte too far on, this check would fail.
    EXPECT_EQ(bytes[end - 1], 0x01);
    EXPECT_EQ(bytes[end], 0);
    EXPECT_EQ(bytes[end + 1], 0);
    uint32_t errors = 0;
    // Copied out because an address inside a byte vector need not be aligned for a uint32_t.
    std::memcpy(&errors, bytes.data() + end + 2, 4);
    EXPECT_EQ(errors, 1u);
}

TEST_F(TerrainDataTest, TheTypeTreeNamesTheStoredFields)
{
    TerrainData* data = MakeTerrain(0, Vector3f(1, 1, 1), Ramp);
    TypeTree tree;
    GenerateTypeTree(*data, tree);
    std::string text;
    // A std::function, because the lambda calls itself by name, which one declared with auto could
    // not do. It captures by reference, so text and walk must outlive the call.
    std::function<void(const TypeTree&)> walk = [&](const TypeTree& node)
    {
        // Type and name both go into the text, so one search serves field names and type names
        // such as PPtr<PhysicMaterial>.
        text += node.m_Type + " " + node.m_Name + "\n";
        for (const TypeTree& child : node.m_Children)
            walk(child);
    };
    walk(tree);
    // The match is on part of the text: a name also counts as found inside a longer one.
    for (const char* name : {"m_SplatDatabase", "m_AlphamapResolution", "WavingGrassTint", "m_TreeInstances",
                             "m_PreloadTextureAtlasData", "m_MinMaxPatchHeights", "m_DefaultPhysicMaterial",
                             "PPtr<PhysicMaterial>", "SplatPrototype", "DetailPrototype", "usePrototypeMesh"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
}

struct DamageCase
{
    // Only labels a failed expectation; the test does not compare it with anything.
    const char* what;
    // Applied to a sound terrain before it is written, so the bytes carry just this one kind of
    // damage.
    std::function<void(TerrainData&)> damage;
    // The reason alone: the test adds the sentence before it, with the data's name, and the full
    // stop after it.
    const char* message;
};

// For each case a fresh terrain is damaged, written and read into a new object, whose awake must
// refuse it with the message for that case.
TEST_F(TerrainDataTest, DamagedCountsAndSizesAreRefusedWithAMessage)
{
    const DamageCase cases[] = {
        {"heights", [](TerrainData& d)
         { d.GetHeightmap().SetSamples(17, 17, 0, Vector3f(1, 1, 1), std::vector<int16_t>(100)); },
         "100 heights for 17 x 17 samples"},
        {"levels", [](TerrainData& d)
         { d.GetHeightmap().SetSamples(17, 17, 1, Vector3f(1, 1, 1), std::vector<int16_t>(289)); },
         "heightmap of 17 x 17 samples with 1 levels (wants 33 x 33)"},
        {"too many levels", [](TerrainData& d)
         { d.GetHeightmap().SetSamples(17, 17, 40, Vector3f(1, 1, 1), std::vector<int16_t>(289)); },
         "heightmap levels 40 outside 0 to 8"},
        {"scale", [](TerrainData& d)
         { d.GetHeightmap().SetSamples(17, 17, 0, Vector3f(0, 1, 1), std::vector<int16_t>(289)); },
         "heightmap scale is not finite and positive"},
        {"alpha resolution", [](TerrainData& d) { d.GetSplatDatabase().SetAlphamapResolution(0); },
         "splat map resolution 0 outside 16 to 2048"},
        {"base map resolution", [](TerrainData& d) { d.GetSplatDatabase().SetBaseMapResolution(100000); },
         "splat map resolution 100000 outside 16 to 2048"},
        {"detail patches", [](TerrainData& d) { d.GetDetailDatabase().patchCount = 3; },
         "0 detail patches for 3 a side"},
        {"detail layer", [](TerrainData& d)
         {
             // One patch for one a side passes the patch count check, so that the layer check is
             // reached: index 0 is already out of range when there are no prototypes.
             d.GetDetailDatabase().patchCount = 1;
             d.GetDetailDatabase().patches.resize(1);
             d.GetDetailDatabase().patches[0].layerIndices = {0};
         },
         "detail patch 0 names detail prototype 0 of 0"},
    };
    for (const DamageCase& c : cases)
    {
        TerrainData* data = MakeTerrain(0, Vector3f(1, 1, 1), Ramp);
        data->SetName("Broken");
        c.damage(*data);
        auto* again = Create<TerrainData>();
        ReadObjectFromVector(*again, Bytes(*data));
        // Capturing starts after the read, so the message counted below has to come from
        // AwakeAfterLoad.
        LogCapture log;
        again->AwakeAfterLoad(kDidLoadFromDisk);
        EXPECT_TRUE(again->IsDamaged()) << c.what;
        // Exactly one: the message must appear, and must not be repeated during the load.
        EXPECT_EQ(log.Count(std::string("Terrain data \"Broken\" is damaged and is not used: ") + c.message + "."), 1)
            << c.what << ": " << log.Text();
        EXPECT_FALSE(again->GetHeightmap().IsUsable()) << c.what;
        // Nothing reads outside the emptied heightmap.
        EXPECT_EQ(again->GetHeightmap().HeightAtPoint(0.5f, 0.5f), 0.0f) << c.what;
    }
}

TEST_F(TerrainDataTest, UsersAreGameObjectIdsKeptOnce)
{
    TerrainData* data = MakeTerrain(0, Vector3f(1, 1, 1), Ramp);
    GameObject* a = MakeGameObject(Vector3f(0, 0, 0));
    data->AddUser(a);
    data->AddUser(a);
    // The second AddUser of the same object adds no entry.
    EXPECT_EQ(data->GetUsers().size(), 1u);
    EXPECT_TRUE(data->HasUser(a));
    EXPECT_FALSE(data->HasUser(nullptr)); // id 0 was never added
    data->AddUser(nullptr);
    EXPECT_TRUE(data->HasUser(nullptr));
    // One removal undoes both adds, since adds are not counted.
    data->RemoveUser(a);
    EXPECT_FALSE(data->HasUser(a));
}
} // namespace
} // namespace terrain_test
