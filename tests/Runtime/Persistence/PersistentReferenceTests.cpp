// Persistent references: their file-relative form while a file is read or written, dereferencing across
// files, and the write session that gives a written file its externals.
#include <cstring>

#include "PersistenceTestSupport.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/PostLoadQueue.h"
#include "Runtime/Serialize/SerializedFile.h"

namespace
{
using PersistentReferenceTest = PersistenceFixture;

int32_t IntAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

TestAsset* Load(int id) { return static_cast<TestAsset*>(PPtrBase::Dereference(id)); }

TEST_F(PersistentReferenceTest, DereferencingLoadsAcrossFilesWithIdsInReadingOrder)
{
    TestAsset* a1 = CreatePersistent<TestAsset>("fileA", 1, 10);
    TestAsset* b1 = CreatePersistent<TestAsset>("fileB", 1, 20);
    TestAsset* b2 = CreatePersistent<TestAsset>("fileB", 2, 21);
    a1->m_Ref = PPtr<Object>(b2);
    b1->m_Ref = PPtr<Object>(a1);
    b2->m_Ref = PPtr<Object>(b1);
    WriteFile("fileA", {a1});
    WriteFile("fileB", {b1, b2});

    ReplaceManager();
    RemapToFolder("fileA");
    RemapToFolder("fileB");
    const int idA1 = Manager().GetInstanceIDFromPathAndFileID("fileA", 1);
    EXPECT_EQ(idA1, 2);
    TestAsset* a = Load(idA1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_Value, 10);
    EXPECT_EQ(Manager().InsertPathName("fileB", false), 1); // registered by fileA's external
    EXPECT_EQ(a->m_Ref.GetInstanceID(), 4);                 // (fileB, 2), handed out while reading
    EXPECT_EQ(Manager().GetLocalFileID(0, 1), 1);
    EXPECT_EQ(Manager().GetGlobalFileIndex(0, 0), 0);

    TestAsset* b = static_cast<TestAsset*>(a->m_Ref.Get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_Value, 21);
    EXPECT_EQ(b->m_Ref.GetInstanceID(), 6); // (fileB, 1)
    TestAsset* first = static_cast<TestAsset*>(b->m_Ref.Get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_Value, 20);
    EXPECT_EQ(first->m_Ref.Get(), a); // back into fileA through fileB's own external

    const std::vector<AwakeRecord> awake = AwakeRecords();
    ASSERT_EQ(awake.size(), 3u);
    EXPECT_EQ(awake[0].instanceID, 2);
    EXPECT_EQ(awake[1].instanceID, 4);
    EXPECT_EQ(awake[2].instanceID, 6);
    for (const AwakeRecord& record : awake)
        EXPECT_EQ(record.mode, 1);
}

TEST_F(PersistentReferenceTest, WritingAddsOneExternalPerFileAndReusesIt)
{
    TestAsset* b1 = CreatePersistent<TestAsset>("fileB", 1, 0);
    TestAsset* b2 = CreatePersistent<TestAsset>("fileB", 2, 0);
    TestAsset* c1 = CreatePersistent<TestAsset>("fileC", 4, 0);
    TestAsset* a1 = CreatePersistent<TestAsset>("fileA", 1, 0);
    TestAsset* a2 = CreatePersistent<TestAsset>("fileA", 2, 0);
    TestAsset* a3 = CreatePersistent<TestAsset>("fileA", 3, 0);
    TestAsset* a4 = CreatePersistent<TestAsset>("fileA", 4, 0);
    TestAsset* a5 = CreatePersistent<TestAsset>("fileA", 5, 0);
    TestAsset* runtime = static_cast<TestAsset*>(
        CreateObjectOfClass(TestAsset::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    a1->m_Ref = PPtr<Object>(b1);
    a2->m_Ref = PPtr<Object>(b2);
    a3->m_Ref = PPtr<Object>(c1);
    a4->m_Ref = PPtr<Object>(a5);
    a5->m_Ref = PPtr<Object>(runtime);

    ASSERT_TRUE(Manager().BeginFileWriting("fileA"));
    EXPECT_FALSE(Manager().BeginFileWriting("fileB")); // one session at a time
    std::vector<uint8_t> bytes;
    int32_t pathID = 0;
    EXPECT_FALSE(Manager().WriteObjectForFile(*b1, pathID, bytes)); // not an object of fileA
    struct Case
    {
        TestAsset* object;
        int32_t pathID, fileID, targetPathID;
    };
    for (const Case& c :
         {Case{a1, 1, 1, 1}, Case{a2, 2, 1, 2}, Case{a3, 3, 2, 4}, Case{a4, 4, 0, 5}, Case{a5, 5, 0, 0}})
    {
        ASSERT_TRUE(Manager().WriteObjectForFile(*c.object, pathID, bytes));
        EXPECT_EQ(pathID, c.pathID);
        ASSERT_EQ(bytes.size(), 12u);
        EXPECT_EQ(IntAt(bytes, 4), c.fileID) << c.pathID;
        EXPECT_EQ(IntAt(bytes, 8), c.targetPathID) << c.pathID;
    }
    std::vector<FileIdentifier> externals;
    Manager().EndFileWriting(&externals);
    ASSERT_EQ(externals.size(), 2u);
    EXPECT_EQ(externals[0].pathName, "fileB");
    EXPECT_EQ(externals[1].pathName, "fileC");
    EXPECT_FALSE(Manager().IsStreamLoaded("fileA"));
    EXPECT_FALSE(Manager().WriteObjectForFile(*a1, pathID, bytes)); // the session is over
}

TEST_F(PersistentReferenceTest, ReadingFileRelativeReferences)
{
    for (const char* path : {"p0", "p1", "p2"})
        Manager().InsertPathName(path, true);
    RemapToFolder("f3");
    WriteRawFile("f3", {{1, TestAsset::kClassID}, {2, TestAsset::kClassID}, {3, TestAsset::kClassID}},
                 {TestAssetBytes(1, 0, 5), TestAssetBytes(2, 2, 9), TestAssetBytes(3, 1, 0)}, {"p0"});
    ASSERT_EQ(Manager().InsertPathName("f3", true), 3);
    const int id1 = Manager().GetInstanceIDFromPathAndFileID("f3", 1);
    const int id2 = Manager().GetInstanceIDFromPathAndFileID("f3", 2);
    const int id3 = Manager().GetInstanceIDFromPathAndFileID("f3", 3);

    TestAsset* own = Load(id1);
    ASSERT_NE(own, nullptr);
    const int target = own->m_Ref.GetInstanceID();
    EXPECT_EQ(target, 8); // the next id: (3, 5) was unknown
    EXPECT_EQ(Manager().GetInstanceIDFromPathAndFileID("f3", 5), target);
    ASSERT_TRUE(Manager().ReloadFromDisk(own));
    EXPECT_EQ(own->m_Ref.GetInstanceID(), target);

    TestAsset* beyond = Load(id2); // (2, 9): the file has one external only
    ASSERT_NE(beyond, nullptr);
    EXPECT_EQ(beyond->m_Ref.GetInstanceID(), 0);

    const size_t identifiers = Manager().GetRemapper().GetIdentifierCount();
    TestAsset* null = Load(id3); // (1, 0)
    ASSERT_NE(null, nullptr);
    EXPECT_EQ(null->m_Ref.GetInstanceID(), 0);
    EXPECT_EQ(Manager().GetRemapper().GetIdentifierCount(), identifiers);
    EXPECT_EQ(null->m_Ref.Get(), nullptr);
}

TEST_F(PersistentReferenceTest, PreallocatedLevelLoadResolvesReferencesIntoItsRange)
{
    RemapToFolder("level1");
    WriteRawFile("level1", {{1, TestAsset::kClassID}, {7, TestAsset::kClassID}},
                 {TestAssetBytes(1, 0, 7), TestAssetBytes(7, 0, 1)});
    Manager().GetRemapper().SetHighestID(998);
    const int32_t pathIDs[2] = {1, 7};
    int32_t ids[2] = {};
    ASSERT_EQ(Manager().LoadFileCompletelyThreaded("level1", pathIDs, ids, 2, true, nullptr), 0);
    EXPECT_EQ(ids[0], 1002);
    EXPECT_EQ(ids[1], 1014);
    ASSERT_TRUE(Manager().HasPendingThreadedObjects());
    TestAsset* first = static_cast<TestAsset*>(Manager().FindPendingThreadedObject(1002));
    TestAsset* second = static_cast<TestAsset*>(Manager().FindPendingThreadedObject(1014));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->m_Ref.GetInstanceID(), 1014);
    EXPECT_EQ(second->m_Ref.GetInstanceID(), 1002);
    EXPECT_FALSE(first->IsPersistent());
    EXPECT_EQ(FindObjectByInstanceID(1002), nullptr); // not integrated yet

    PostLoadQueue queue(VORNA_MEMLABEL(TempAlloc));
    Manager().MoveThreadedObjectsToPostLoadQueue(queue);
    EXPECT_FALSE(Manager().HasPendingThreadedObjects());
    queue.RegisterAll();
    Manager().AwakePostLoadQueue(queue);
    EXPECT_EQ(FindObjectByInstanceID(1014), second);
    ObjectIdentifier identifier;
    EXPECT_FALSE(Manager().InstanceIDToObjectIdentifier(1002, identifier));
    EXPECT_EQ(Manager().GetRemapper().GetHighestID(), 1014);
    const std::vector<AwakeRecord> awake = AwakeRecords();
    ASSERT_EQ(awake.size(), 4u); // two on the loading side, two after
    EXPECT_EQ(awake[2].instanceID, 1002);
    EXPECT_EQ(awake[2].mode, 3);
}

TEST_F(PersistentReferenceTest, OutsideASerializedFileTheIdIsStoredAsItIs)
{
    TestAsset* object = static_cast<TestAsset*>(
        CreateObjectOfClass(TestAsset::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    object->m_Ref.SetInstanceID(-42);
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*object, bytes, 0);
    ASSERT_EQ(bytes.size(), 12u);
    EXPECT_EQ(IntAt(bytes, 4), -42);
    EXPECT_EQ(IntAt(bytes, 8), 0);
    object->m_Ref.SetInstanceID(0);
    ReadObjectFromVector(*object, bytes, 0);
    EXPECT_EQ(object->m_Ref.GetInstanceID(), -42);
}
}
