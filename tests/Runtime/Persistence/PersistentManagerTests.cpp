// The persistent manager's ids, streams, path remaps and the loads on the main thread.
#include <set>

#include "PersistenceTestSupport.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "tests/support/LogCapture.h"

namespace
{
using PersistentManagerTest = PersistenceFixture;

TEST_F(PersistentManagerTest, InstanceIDsStartAtTwoAndStepByTwo)
{
    EXPECT_EQ(Manager().GetInstanceIDFromPathAndFileID("mainData", 1), 2);
    EXPECT_EQ(Manager().GetInstanceIDFromPathAndFileID("mainData", 2), 4);
    EXPECT_EQ(Manager().GetInstanceIDFromPathAndFileID("MAINDATA", 1), 2);
    EXPECT_EQ(Manager().GetInstanceIDFromPathAndFileID("level1", 1), 6);
    ObjectIdentifier identifier;
    ASSERT_TRUE(Manager().InstanceIDToObjectIdentifier(6, identifier));
    EXPECT_EQ(identifier.serializedFileIndex, 1);
    EXPECT_EQ(identifier.pathID, 1);
}

TEST_F(PersistentManagerTest, ReserveLowInstanceIDs)
{
    struct Case
    {
        int highest;
        int next;
    };
    for (const Case& c : {Case{4, 10002}, Case{9999, 10002}, Case{12000, 12002}})
    {
        ReplaceManager();
        ResetRuntimeInstanceIDCounterForTests();
        Manager().GetRemapper().SetHighestID(c.highest);
        Manager().ReserveLowInstanceIDs();
        EXPECT_EQ(Manager().GetInstanceIDFromPathAndFileID("mainData", 1), c.next) << c.highest;
        EXPECT_EQ(GetNextRuntimeInstanceID(), -10002);
    }
}

TEST_F(PersistentManagerTest, PreallocatedRange)
{
    InstanceIDRemapper remapper;
    remapper.SetHighestID(100);
    remapper.PreallocateRange(3, 7);
    EXPECT_EQ(remapper.GetOrGenerateInstanceID(3, 1), 104);
    EXPECT_EQ(remapper.GetOrGenerateInstanceID(3, 3), 108);
    EXPECT_EQ(remapper.GetOrGenerateInstanceID(3, 7), 116);
    EXPECT_EQ(remapper.GetOrGenerateInstanceID(3, 0), 102); // path id 0 is the base itself
    EXPECT_EQ(remapper.GetHighestID(), 116);
    ObjectIdentifier identifier;
    ASSERT_TRUE(remapper.InstanceIDToIdentifier(108, identifier));
    EXPECT_EQ(identifier, (ObjectIdentifier{3, 3}));
    EXPECT_EQ(remapper.GetIdentifierCount(), 0u);
    // Another file meanwhile gets ordinary ids above the range.
    EXPECT_EQ(remapper.GetOrGenerateInstanceID(4, 1), 118);
    remapper.ClearPreallocatedRange();
    EXPECT_FALSE(remapper.InstanceIDToIdentifier(104, identifier));
    EXPECT_EQ(remapper.GetHighestID(), 118);
}

TEST_F(PersistentManagerTest, UnknownIdentifierIsMinusOneAndZero)
{
    InstanceIDRemapper remapper;
    ObjectIdentifier identifier{5, 5};
    EXPECT_FALSE(remapper.InstanceIDToIdentifier(42, identifier));
    EXPECT_EQ(identifier, (ObjectIdentifier{-1, 0}));
    EXPECT_EQ(remapper.GetOrGenerateInstanceID(-1, 3), 0);
}

TEST_F(PersistentManagerTest, RemoveStreamInstanceIDsDropsOnlyThatStream)
{
    const int a = Manager().GetInstanceIDFromPathAndFileID("a", 1);
    const int b1 = Manager().GetInstanceIDFromPathAndFileID("b", -5);
    Manager().GetInstanceIDFromPathAndFileID("b", 9);
    EXPECT_FALSE(Manager().RemoveStreamInstanceIDs("never seen"));
    EXPECT_TRUE(Manager().RemoveStreamInstanceIDs("B"));
    ObjectIdentifier identifier;
    EXPECT_TRUE(Manager().InstanceIDToObjectIdentifier(a, identifier));
    EXPECT_FALSE(Manager().InstanceIDToObjectIdentifier(b1, identifier));
    EXPECT_EQ(Manager().GetRemapper().GetIdentifierCount(), 1u);
    // A new id for the same identifier is handed out afresh.
    EXPECT_GT(Manager().GetInstanceIDFromPathAndFileID("b", -5), b1);
}

// A path table that refuses one path, to reach the index -1 answers.
class RefusingManager : public PersistentManager
{
public:
    RefusingManager() : PersistentManager(2) {}
    int InsertPathName(const char* path, bool create) override { return InsertPathName(std::string(path), create); }
    int InsertPathName(const std::string& path, bool create) override
    {
        if (path == "refused")
            return -1;
        for (size_t i = 0; i < m_Paths.size(); ++i)
            if (m_Paths[i] == path)
                return static_cast<int>(i);
        if (!create)
            return -1;
        m_Paths.push_back(path);
        AddStreamSlot();
        return static_cast<int>(m_Paths.size()) - 1;
    }
    std::string PathIDToPathName(int index) override { return m_Paths[index]; }
    std::vector<std::string> m_Paths;
};

TEST_F(PersistentManagerTest, PathWithIndexMinusOne)
{
    CleanupPersistentManager();
    new RefusingManager();
    PersistentManager& manager = *GetPersistentManager();
    EXPECT_EQ(manager.GetInstanceIDFromPathAndFileID("refused", 1), 0);
    EXPECT_EQ(manager.GetClassIDFromPathAndFileID("refused", 1), -1);
    EXPECT_EQ(manager.GetStreamAtPath("refused"), nullptr);
    EXPECT_EQ(manager.LoadFileCompletelyThreaded("refused", nullptr, nullptr, -1, false, nullptr), 1);
    EXPECT_FALSE(manager.LoadExternalStream("refused", FolderPath("x")));
    EXPECT_FALSE(manager.BeginFileWriting("refused"));
}

TEST_F(PersistentManagerTest, EmptyOrMissingFileKeepsTheSlotClosedSilentlyAndIsTriedAgain)
{
    LogCapture capture;
    CleanupPersistentManager();
    RefusingManager* manager = new RefusingManager();
    manager->InsertPathName("", true);
    Manager().SetPathRemap("later", FolderPath("later"));
    const int later = Manager().InsertPathName("later", true);
    Manager().Lock();
    EXPECT_EQ(Manager().GetStream(0), nullptr);
    EXPECT_EQ(Manager().GetStream(later), nullptr);
    Manager().Unlock();
    EXPECT_EQ(capture.Text(), "");
    EXPECT_FALSE(Manager().IsStreamOpen(later));

    WriteRawFile("later", {{1, TestAsset::kClassID}}, {TestAssetBytes(7, 0, 0)});
    Manager().Lock();
    EXPECT_NE(Manager().GetStream(later), nullptr);
    Manager().Unlock();
    EXPECT_TRUE(Manager().IsStreamLoaded("later"));
}

TEST_F(PersistentManagerTest, UnloadNonDirtyStreamsMessage)
{
    LogCapture capture;
    Manager().UnloadNonDirtyStreams();
    EXPECT_EQ(capture.Text(),
              "Unloading 0 Unused Serialized files (Serialized files now loaded: 0 / Dirty serialized files: 0)\n");

    RemapToFolder("disk");
    WriteRawFile("disk", {{1, TestAsset::kClassID}}, {TestAssetBytes(1, 0, 0)});
    WriteRawFile("mem", {{1, TestAsset::kClassID}}, {TestAssetBytes(2, 0, 0)});
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileBytesWhole(FolderPath("mem"), bytes));
    uint8_t* blocks[1] = {bytes.data()};
    ASSERT_TRUE(Manager().LoadStreamFromMemory("mem", blocks, 0, static_cast<int32_t>(bytes.size())));
    const int id = Manager().GetInstanceIDFromPathAndFileID("disk", 1);
    ASSERT_NE(PPtrBase::Dereference(id), nullptr);
    capture.Clear();
    Manager().UnloadNonDirtyStreams();
    EXPECT_EQ(capture.Text(),
              "Unloading 1 Unused Serialized files (Serialized files now loaded: 1 / Dirty serialized files: 0)\n");
    EXPECT_FALSE(Manager().IsStreamLoaded("disk"));
    EXPECT_TRUE(Manager().IsStreamLoaded("mem"));
    EXPECT_TRUE(Manager().IsStreamLoadedFromMemoryOrCache("mem"));
    EXPECT_FALSE(Manager().IsStreamLoadedFromMemoryOrCache("disk"));
    // The ids are kept: the object reads again on demand.
    DestroyAllObjects();
    EXPECT_NE(PPtrBase::Dereference(id), nullptr);
}

TEST_F(PersistentManagerTest, PathRemaps)
{
    Manager().SetPathRemap("Name", "/first");
    Manager().SetPathRemap("NAME", "/second");
    EXPECT_EQ(Manager().RemapToAbsolutePath("name"), "/first");
    Manager().SetPathRemap("nAmE", "");
    EXPECT_EQ(Manager().RemapToAbsolutePath("name"), MakeAbsolutePath("name"));
    Manager().SetPathRemap("name", "/third");
    EXPECT_EQ(Manager().RemapToAbsolutePath("NAME"), "/third");
    Manager().SetPathRemap("other", ""); // removing what is not there changes nothing
    EXPECT_EQ(Manager().RemapToAbsolutePath("name"), "/third");
}

TEST_F(PersistentManagerTest, BuiltinResourcesNames)
{
    EXPECT_TRUE(IsBuiltinResourcesFile("Library/Vorna Default Resources"));
    EXPECT_TRUE(IsBuiltinResourcesFile("library/vorna_web_old"));
    EXPECT_TRUE(IsBuiltinResourcesFile("LIBRARY/VORNA EDITOR RESOURCES"));
    EXPECT_FALSE(IsBuiltinResourcesFile("library/vorna default resources2"));
    EXPECT_FALSE(IsBuiltinResourcesFile("mainData"));
}

TEST_F(PersistentManagerTest, BuiltinResourcesObjectsAreHidden)
{
    ASSERT_TRUE(CreateDirectory(FolderPath("library")));
    RemapToFolder("library/vorna default resources");
    WriteRawFile("library/vorna default resources", {{1, TestAsset::kClassID}}, {TestAssetBytes(3, 0, 0)});
    Object* object =
        PPtrBase::Dereference(Manager().GetInstanceIDFromPathAndFileID("library/vorna default resources", 1));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetHideFlags(), 15);
}

TEST_F(PersistentManagerTest, ClassIDAndAvailability)
{
    RemapToFolder("f");
    WriteRawFile("f", {{1, TestAsset::kClassID}, {2, 2}, {3, 77}},
                 {TestAssetBytes(1, 0, 0), TestAssetBytes(2, 0, 0), TestAssetBytes(3, 0, 0)});
    EXPECT_EQ(Manager().GetClassIDFromPathAndFileID("f", 1), TestAsset::kClassID);
    EXPECT_EQ(Manager().GetClassIDFromPathAndFileID("f", 2), 2);
    EXPECT_EQ(Manager().GetClassIDFromPathAndFileID("f", 9), -1);
    EXPECT_TRUE(Manager().IsObjectAvailable(Manager().GetInstanceIDFromPathAndFileID("f", 1)));
    EXPECT_FALSE(Manager().IsObjectAvailable(Manager().GetInstanceIDFromPathAndFileID("f", 2))); // abstract
    EXPECT_FALSE(Manager().IsObjectAvailable(Manager().GetInstanceIDFromPathAndFileID("f", 3))); // unregistered
    EXPECT_FALSE(Manager().IsObjectAvailable(Manager().GetInstanceIDFromPathAndFileID("f", 9))); // absent
    EXPECT_FALSE(Manager().IsObjectAvailable(-40));
    EXPECT_TRUE(IsInstanceIDAvailable(Manager().GetInstanceIDFromPathAndFileID("f", 1)));

    LogCapture capture;
    EXPECT_EQ(PPtrBase::Dereference(Manager().GetInstanceIDFromPathAndFileID("f", 3)), nullptr);
    EXPECT_TRUE(capture.Contains("Could not produce class with ID 77"));
}

TEST_F(PersistentManagerTest, LoadObjectAwakesOnceAndUnknownGivesNull)
{
    RemapToFolder("f");
    WriteRawFile("f", {{1, TestAsset::kClassID}}, {TestAssetBytes(31, 0, 0)});
    const int id = Manager().GetInstanceIDFromPathAndFileID("f", 1);
    TestAsset* object = static_cast<TestAsset*>(PPtrBase::Dereference(id));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->m_Value, 31);
    EXPECT_TRUE(object->IsPersistent());
    EXPECT_EQ(FindObjectByInstanceID(id), object);
    EXPECT_EQ(PPtrBase::Dereference(id), object);
    ASSERT_EQ(AwakeRecords().size(), 1u);
    EXPECT_EQ(AwakeRecords()[0].mode, 1);

    EXPECT_EQ(Manager().LoadObject(Manager().GetInstanceIDFromPathAndFileID("f", 2)), nullptr); // no such object
    EXPECT_EQ(Manager().LoadObject(1000), nullptr);                                             // unknown id
    EXPECT_EQ(PPtrBase::Dereference(-6), nullptr);
}

TEST_F(PersistentManagerTest, ReloadFromDisk)
{
    LogCapture capture;
    RemapToFolder("f");
    WriteRawFile("f", {{1, TestAsset::kClassID}}, {TestAssetBytes(31, 0, 0)});
    TestAsset* object =
        static_cast<TestAsset*>(PPtrBase::Dereference(Manager().GetInstanceIDFromPathAndFileID("f", 1)));
    ASSERT_NE(object, nullptr);
    object->m_Value = 5;
    EXPECT_TRUE(Manager().ReloadFromDisk(object));
    EXPECT_EQ(object->m_Value, 31);

    TestAsset* runtime = static_cast<TestAsset*>(
        CreateObjectOfClass(TestAsset::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    EXPECT_FALSE(Manager().ReloadFromDisk(runtime));
    EXPECT_TRUE(capture.Contains("Trying to reload asset from disk that is not stored on disk"));
    const int missing = Manager().GetInstanceIDFromPathAndFileID("not on disk", 1);
    TestAsset* orphan = static_cast<TestAsset*>(
        CreateObjectOfClass(TestAsset::kClassID, missing, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    EXPECT_FALSE(Manager().ReloadFromDisk(orphan));
    EXPECT_TRUE(capture.Contains("Trying to reload asset but can't find object on disk"));
}

TEST_F(PersistentManagerTest, MakeObjectUnpersistent)
{
    RemapToFolder("f");
    WriteRawFile("f", {{1, TestAsset::kClassID}, {2, TestAsset::kClassID}},
                 {TestAssetBytes(1, 0, 0), TestAssetBytes(2, 0, 0)});
    const int first = Manager().GetInstanceIDFromPathAndFileID("f", 1);
    const int second = Manager().GetInstanceIDFromPathAndFileID("f", 2);
    Object* object = PPtrBase::Dereference(first);
    ASSERT_NE(object, nullptr);

    // A live object whose persistent flag is clear: nothing changes.
    object->SetPersistent(false);
    Manager().MakeObjectUnpersistent(first, 1);
    ObjectIdentifier identifier;
    EXPECT_TRUE(Manager().InstanceIDToObjectIdentifier(first, identifier));

    // Mode 0: the id is forgotten, the file keeps the object.
    object->SetPersistent(true);
    Manager().MakeObjectUnpersistent(first, 0);
    EXPECT_FALSE(object->IsPersistent());
    EXPECT_FALSE(Manager().InstanceIDToObjectIdentifier(first, identifier));
    EXPECT_NE(Manager().LoadObject(Manager().GetInstanceIDFromPathAndFileID("f", 1)), nullptr);

    // Deleting a persistent object (mode 1) marks it destroyed in its file.
    Object* other = PPtrBase::Dereference(second);
    ASSERT_NE(other, nullptr);
    DeleteObject(other);
    EXPECT_EQ(Manager().GetClassIDFromPathAndFileID("f", 2), -1);
    EXPECT_EQ(PPtrBase::Dereference(Manager().GetInstanceIDFromPathAndFileID("f", 2)), nullptr);
}

TEST_F(PersistentManagerTest, CollectLoadedInstanceIDs)
{
    RemapToFolder("f");
    WriteRawFile("f", {{1, TestAsset::kClassID}, {2, TestAsset::kClassID}},
                 {TestAssetBytes(1, 0, 0), TestAssetBytes(2, 0, 0)});
    const int first = Manager().GetInstanceIDFromPathAndFileID("f", 1);
    Manager().GetInstanceIDFromPathAndFileID("f", 2);
    ASSERT_NE(PPtrBase::Dereference(first), nullptr);
    std::set<int32_t> ids;
    Manager().CollectLoadedInstanceIDs("F", ids);
    EXPECT_EQ(ids, (std::set<int32_t>{first}));
    Manager().CollectLoadedInstanceIDs("unknown", ids);
    EXPECT_EQ(ids.size(), 1u);
}

TEST_F(PersistentManagerTest, MemoryStreamIntoAnOpenSlotReplacesTheOldStream)
{
    WriteRawFile("one", {{1, TestAsset::kClassID}}, {TestAssetBytes(1, 0, 0)});
    WriteRawFile("two", {{1, TestAsset::kClassID}}, {TestAssetBytes(2, 0, 0)});
    std::vector<uint8_t> one, two, damaged(40, 0);
    ASSERT_TRUE(ReadFileBytesWhole(FolderPath("one"), one));
    ASSERT_TRUE(ReadFileBytesWhole(FolderPath("two"), two));
    uint8_t* blocksOne[1] = {one.data()};
    uint8_t* blocksTwo[1] = {two.data()};
    uint8_t* blocksDamaged[1] = {damaged.data()};
    ASSERT_TRUE(Manager().LoadStreamFromMemory("bundle", blocksOne, 0, static_cast<int32_t>(one.size())));
    ASSERT_TRUE(Manager().LoadStreamFromMemory("bundle", blocksTwo, 0, static_cast<int32_t>(two.size())));
    // A failed open leaves the open stream in place.
    EXPECT_FALSE(Manager().LoadStreamFromMemory("bundle", blocksDamaged, 0, static_cast<int32_t>(damaged.size())));
    EXPECT_TRUE(Manager().IsStreamLoaded("bundle"));
    TestAsset* object =
        static_cast<TestAsset*>(PPtrBase::Dereference(Manager().GetInstanceIDFromPathAndFileID("bundle", 1)));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->m_Value, 2);
    EXPECT_TRUE(Manager().IsStreamLoadedFromMemoryOrCache("BUNDLE"));
    Manager().UnloadStream("Bundle");
    EXPECT_FALSE(Manager().IsStreamLoaded("bundle"));
    EXPECT_FALSE(Manager().IsStreamLoadedFromMemoryOrCache("bundle"));
}

TEST_F(PersistentManagerTest, ExternalStreamFromACacheFile)
{
    LogCapture capture;
    WriteRawFile("cached", {{1, TestAsset::kClassID}}, {TestAssetBytes(8, 0, 0)});
    EXPECT_FALSE(Manager().LoadExternalStream("bundle", FolderPath("missing")));
    ASSERT_TRUE(Manager().LoadExternalStream("bundle", FolderPath("cached")));
    EXPECT_TRUE(Manager().IsStreamLoadedFromMemoryOrCache("bundle"));
    // Names fold as the path table folds them: "Bundle" is the same stream.
    EXPECT_TRUE(Manager().IsStreamLoaded("Bundle"));
    EXPECT_TRUE(Manager().IsStreamLoadedFromMemoryOrCache("Bundle"));
    EXPECT_EQ(capture.Text(), "");
    ASSERT_TRUE(Manager().LoadExternalStream("bundle", FolderPath("cached")));
    EXPECT_TRUE(capture.Contains("Tryng to load a stream which is already loaded."));
    Manager().UnloadNonDirtyStreams(); // cache-loaded streams are kept
    EXPECT_TRUE(Manager().IsStreamLoaded("bundle"));
    TestAsset* object =
        static_cast<TestAsset*>(PPtrBase::Dereference(Manager().GetInstanceIDFromPathAndFileID("bundle", 1)));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->m_Value, 8);
}
}
