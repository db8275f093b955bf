// Tags, layers and sorting layers: the built-in entries, a TagManager read from hand-written bytes and
// written again, duplicate registrations and their texts, bounds, and a damaged tag count.
#include <gtest/gtest.h>

#include "ManagerTestClasses.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Managers/TagManager.h"
#include "Runtime/Managers/TagRegistry.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/TypeTree.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
// Builds the stored bytes of a TagManager by hand, reads them into a real manager object and
// compares the tag, layer and sorting layer lookups with the values put in. A test describes its
// data as names and SortingLayerData, TagManagerBytes lays them out through ByteBuilder, and the
// fixture's Load feeds the result to the manager. Tags and layers are then queried through free
// functions whose registrations outlive the manager, so the fixture registers the defaults again
// after each test. Sorting layers are queried through the manager and its static functions.
struct SortingLayerData
{
    std::string name;
    uint32_t userID;
    uint32_t uniqueID;
};

class ByteBuilder
{
public:
    void Int(int32_t v) { Raw(&v, 4); }
    void UInt(uint32_t v) { Raw(&v, 4); }
    // Writes the byte count, the characters and then zeros up to the next multiple of four.
    // "Enemy" takes 4 + 5 = 9 bytes and is padded to 12; an empty name is just its zero count. The
    // padding is measured from the start of the buffer, which works because every earlier field
    // also ended on a multiple of four.
    void String(const std::string& s)
    {
        Int(static_cast<int32_t>(s.size()));
        Raw(s.data(), s.size());
        while (bytes.size() % 4)
            bytes.push_back(0);
    }
    // Appends the bytes as they lie in memory, so integers come out in the host's byte order.
    void Raw(const void* p, size_t n)
    {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    std::vector<uint8_t> bytes;
};

// The binary form of a TagManager: tags, 32 layer names, sorting layers.
std::vector<uint8_t> TagManagerBytes(const std::vector<std::string>& tags, const std::map<int, std::string>& layers,
                                     const std::vector<SortingLayerData>& sortingLayers)
{
    ByteBuilder b;
    b.Int(static_cast<int32_t>(tags.size()));
    for (const std::string& tag : tags)
        b.String(tag);
    // The 32 names have no count in front of them, so an unnamed layer must still be written as an
    // empty string or the fields after it would shift.
    for (int i = 0; i < 32; ++i)
        b.String(layers.count(i) ? layers.at(i) : std::string());
    b.Int(static_cast<int32_t>(sortingLayers.size()));
    for (const SortingLayerData& layer : sortingLayers)
    {
        b.String(layer.name);
        b.UInt(layer.userID);
        b.UInt(layer.uniqueID);
    }
    return b.bytes;
}

class TagManagerTest : public ::testing::Test
{
protected:
    // The static sorting layer functions take no manager argument, so the manager under test is
    // put in the global table before a test loads it.
    void SetUp() override
    {
        m_Manager = CreateTestObject<TagManager>();
        SetManagerInTable(kTagManager, m_Manager);
    }
    void TearDown() override
    {
        DeleteObject(m_Manager);
        // The registered names are not part of the deleted object; without this step a user tag
        // from one test would still be found in the next.
        RegisterDefaultTagsAndLayers();
    }
    void Load(const std::vector<uint8_t>& bytes) { ReadObjectFromVector(*m_Manager, bytes, 0); }
    TagManager* m_Manager = nullptr;
};

TEST_F(TagManagerTest, BuiltInTagsAndLayersExistAfterLoading)
{
    // The one empty tag takes number 20000, where user tags start, and leaves the built-in numbers
    // alone.
    Load(TagManagerBytes({""}, {}, {{"Default", 0, 0}}));
    EXPECT_EQ(StringToTag("Untagged"), 0);
    EXPECT_EQ(StringToTag("Respawn"), 1);
    EXPECT_EQ(StringToTag("Finish"), 2);
    EXPECT_EQ(StringToTag("EditorOnly"), 3);
    EXPECT_EQ(StringToTag("MainCamera"), 5);
    EXPECT_EQ(StringToTag("Player"), 6);
    EXPECT_EQ(StringToTag("GameController"), 7);
    // Number 4 lies among the built-in tags but has no name, so the lookup gives an empty string;
    // an unknown name gives -1 in the other direction.
    EXPECT_EQ(TagToString(4), "");
    EXPECT_EQ(StringToTag("Enemy"), -1);
    EXPECT_EQ(LayerToName(0), "Default");
    EXPECT_EQ(LayerToName(1), "TransparentFX");
    EXPECT_EQ(NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerToName(3), "");
    EXPECT_EQ(NameToLayer("Water"), 4);
    EXPECT_EQ(NameToLayer("UI"), 5);
    EXPECT_EQ(NameToLayer("Nothing"), -1);
}

// User tags are numbered from 20000 in stored order, so "Enemy" becomes 20000 and the empty tag
// 20001. The written bytes are compared as a whole, which also checks padding, counts and field
// order.
TEST_F(TagManagerTest, UserTagsRoundTripThroughTheWriter)
{
    const std::vector<uint8_t> bytes =
        TagManagerBytes({"Enemy", ""}, {{8, "Ground"}, {9, "Enemies"}}, {{"Default", 0, 0}, {"Front", 5, 77}});
    Load(bytes);
    EXPECT_EQ(StringToTag("Enemy"), 20000);
    EXPECT_EQ(StringToTag(""), 20001);
    EXPECT_EQ(TagToString(20001), "");
    EXPECT_EQ(NameToLayer("Ground"), 8);
    EXPECT_EQ(LayerToName(9), "Enemies");

    std::vector<uint8_t> written;
    WriteObjectToVector(*m_Manager, written, 0);
    // Built-in layer names are written as they stand (they are dropped again when read).
    const std::vector<uint8_t> expected = TagManagerBytes({"Enemy", ""},
                                                          {{0, "Default"},
                                                           {1, "TransparentFX"},
                                                           {2, "Ignore Raycast"},
                                                           {4, "Water"},
                                                           {5, "UI"},
                                                           {8, "Ground"},
                                                           {9, "Enemies"}},
                                                          {{"Default", 0, 0}, {"Front", 5, 77}});
    EXPECT_EQ(written, expected);

    RegisterDefaultTagsAndLayers();
    // With the defaults alone registered, the list for writing holds one empty name and is not an
    // empty list.
    EXPECT_EQ(GetUserTagNamesForWriting(), std::vector<std::string>{""});
}

// Name to number and number to name are separate lookups: "Player" still leads to 6, while 20000
// also answers "Player".
TEST_F(TagManagerTest, UserTagNamedLikeABuiltInOneKeepsTheBuiltInNumber)
{
    LogCapture capture;
    Load(TagManagerBytes({"Player", ""}, {}, {{"Default", 0, 0}}));
    EXPECT_EQ(capture.Count("Default GameObject Tag: Player already registered"), 1);
    EXPECT_EQ(StringToTag("Player"), 6);
    EXPECT_EQ(TagToString(20000), "Player");
}

TEST_F(TagManagerTest, BuiltInLayerNamesFromTheFileAreDropped)
{
    Load(TagManagerBytes({""}, {{3, "Secret"}, {0, "Renamed"}}, {{"Default", 0, 0}}));
    EXPECT_EQ(LayerToName(3), "");
    EXPECT_EQ(NameToLayer("Secret"), -1);
    EXPECT_EQ(LayerToName(0), "Default");
    // User layers 8-31 unnamed: the empty name belongs to layer 8.
    EXPECT_EQ(NameToLayer(""), 8);
}

TEST_F(TagManagerTest, DuplicateRegistrationsKeepTheFirstAndSaySo)
{
    LogCapture capture;
    // Two kinds of clash in one load: layer 8 repeats the built-in name of layer 4, and layer 10
    // repeats the name of layer 9. The lookup by name keeps the earlier layer, but layer 10 still
    // shows its own name.
    Load(TagManagerBytes({""}, {{8, "Water"}, {9, "Twice"}, {10, "Twice"}}, {{"Default", 0, 0}}));
    EXPECT_TRUE(capture.Contains("Default GameObject BitMask: Water already registered"));
    EXPECT_TRUE(capture.Contains("Default GameObject BitMask: Twice already registered"));
    EXPECT_EQ(NameToLayer("Water"), 4);
    EXPECT_EQ(NameToLayer("Twice"), 9);
    EXPECT_EQ(LayerToName(10), "Twice");

    capture.Clear();
    // This time the number is taken, not the name: 20000 already holds the empty tag from the
    // load, so "Other" is turned away with a different message.
    RegisterTag(20000, "Other");
    EXPECT_TRUE(capture.Contains("Default GameObject Tag for name: Other already registered"));
    EXPECT_EQ(TagToString(20000), "");
    RegisterLayer(10, "Again");
    EXPECT_TRUE(capture.Contains("Default GameObject BitMask for name: Again already registered"));
    EXPECT_EQ(LayerToName(10), "Twice");
    // Empty names never produce the name messages.
    capture.Clear();
    RegisterTag(20005, "");
    EXPECT_FALSE(capture.Contains("Default GameObject Tag: "));
}

// Valid layers are 0 to 31. Both values just outside give an empty name and add one message, hence
// the counts 1 and 2.
TEST_F(TagManagerTest, LayerIndexOutOfBounds)
{
    LogCapture capture;
    EXPECT_EQ(LayerToName(32), "");
    EXPECT_EQ(capture.Count("Layer index out of bounds"), 1);
    EXPECT_EQ(LayerToName(-1), "");
    EXPECT_EQ(capture.Count("Layer index out of bounds"), 2);
}

TEST_F(TagManagerTest, MissingDefaultSortingLayerIsInsertedFirst)
{
    Load(TagManagerBytes({""}, {}, {{"Back", 3, 11}, {"Front", 4, 12}}));
    const std::vector<SortingLayerEntry>& layers = m_Manager->GetSortingLayers();
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0].name, "Default");
    EXPECT_EQ(layers[0].userID, 0u);
    EXPECT_EQ(m_Manager->GetDefaultSortingLayerIndex(), 0);
    // The argument is the uniqueID, not the userID. Inserting "Default" in front moves "Back" to
    // index 1 and "Front" to 2; the unknown ID 999 gives 0, the same answer as the default layer.
    EXPECT_EQ(TagManager::SortingLayerIDToIndex(11), 1);
    EXPECT_EQ(TagManager::SortingLayerIDToIndex(12), 2);
    EXPECT_EQ(TagManager::SortingLayerIDToIndex(0), 0);
    EXPECT_EQ(TagManager::SortingLayerIDToIndex(999), 0);
    EXPECT_EQ(TagManager::GetSortingLayerUserIDFromIndex(2), 4u);
    EXPECT_EQ(TagManager::GetSortingLayerUserIDFromIndex(3), 0u);
    EXPECT_EQ(TagManager::GetSortingLayerUserIDFromIndex(-1), 0u);
}

// Indices are counted from the default layer's position, here 1: "Back" is 0 - 1 = -1 and "Front"
// is 2 - 1 = 1. The way back adds the position again, so index -1 finds "Back" with userID 3.
TEST_F(TagManagerTest, DefaultSortingLayerIndexIsItsPosition)
{
    Load(TagManagerBytes({""}, {}, {{"Back", 3, 11}, {"Default", 0, 0}, {"Front", 4, 12}}));
    EXPECT_EQ(m_Manager->GetDefaultSortingLayerIndex(), 1);
    EXPECT_EQ(TagManager::SortingLayerIDToIndex(11), -1);
    EXPECT_EQ(TagManager::SortingLayerIDToIndex(12), 1);
    EXPECT_EQ(TagManager::GetSortingLayerUserIDFromIndex(-1), 3u);
}

TEST_F(TagManagerTest, DamagedTagCountReadsNoTags)
{
    ExpectLoggedError("is corrupted! Remove it and launch vorna again!");
    std::vector<uint8_t> bytes = TagManagerBytes({"Enemy"}, {}, {{"Default", 0, 0}});
    const int32_t huge = 0x7FFFFFFF;
    // The tag count is the first field, so this replaces the count 1 with the largest 32-bit
    // integer and leaves the bytes after it unchanged.
    memcpy(bytes.data(), &huge, 4);
    LogCapture capture;
    Load(bytes);
    EXPECT_EQ(StringToTag("Enemy"), -1);
    EXPECT_EQ(StringToTag("Player"), 6);
}

TEST_F(TagManagerTest, TypeTreeNamesTheLayerFields)
{
    TypeTree root;
    GenerateTypeTree(*m_Manager, root);
    EXPECT_EQ(root.m_Type, "TagManager");
    // One entry for the tags, 32 for the layers and one for the sorting layers make 34, matching
    // the order in TagManagerBytes.
    ASSERT_EQ(root.m_Children.size(), 34u);
    const TypeTree& tags = root.m_Children.front();
    EXPECT_EQ(tags.m_Name, "tags");
    EXPECT_EQ(tags.m_Type, "vector");
    EXPECT_EQ(tags.m_MetaFlag & 2048, 2048);
    const TypeTree* element = TypeTree::FindChildByPath(root, "tags.Array.data");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_Type, "string");
    const TypeTree* builtin = TypeTree::FindChildByPath(root, "Builtin Layer 7");
    ASSERT_NE(builtin, nullptr);
    // Flag bit 16 tells the two kinds of layer field apart: it is set on a built-in layer, even
    // one without a name, and clear on a user layer.
    EXPECT_EQ(builtin->m_MetaFlag & 16, 16);
    const TypeTree* user = TypeTree::FindChildByPath(root, "User Layer 31");
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->m_MetaFlag & 16, 0);
    const TypeTree* sorting = TypeTree::FindChildByPath(root, "m_SortingLayers.Array.data");
    ASSERT_NE(sorting, nullptr);
    EXPECT_EQ(sorting->m_Type, "SortingLayerEntry");
    EXPECT_NE(TypeTree::FindChildByPath(root, "m_SortingLayers.Array.data.uniqueID"), nullptr);
}
}
