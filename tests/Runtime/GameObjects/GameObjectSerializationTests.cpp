// GameObjects and their components written by the project's serialized-file writer and read back, a
// hand-written byte fixture of the binary layout, the clone option, and the type tree.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "GameObjectTestClasses.h"
#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/BaseClasses/PersistentManagerCalls.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/SerializeWriter/SerializedFileWriter.h"
#include "tests/support/LogCapture.h"

// The persistent manager's calls for the one file of these tests: instance id <-> (file id 0, path id);
// nothing is loaded from files.
namespace
{
// Sends GameObjects and their components through the project's writers and readers and compares
// bytes, fields, references and type trees with values spelled out by hand. References are the
// hard part. Written for a file, they pass through two callbacks that look ids up in these two
// maps; written with flag 0, they hold the instance id itself. A file test must therefore fill
// gInstanceToPath before the first write and gPathToInstance before the first read. The fixture
// installs the callbacks in SetUp, and in TearDown it empties the maps and removes the callbacks,
// so no id mapping survives into the next test.
std::map<int32_t, int32_t> gInstanceToPath;
std::map<int32_t, int32_t> gPathToInstance;

// An unknown path id and a foreign file id both give instance id 0, the value of an empty
// reference. The lookup uses find because operator[] would add an entry for each id asked about.
int32_t TestFileAndPathIDToInstanceID(int32_t fileID, int32_t pathID)
{
    if (fileID != 0)
        return 0;
    auto found = gPathToInstance.find(pathID);
    return found == gPathToInstance.end() ? 0 : found->second;
}

// An instance id that was never registered comes out as the pair (0, 0), just as an empty
// reference does.
void TestInstanceIDToFileAndPathID(int32_t instanceID, int32_t& fileID, int32_t& pathID)
{
    fileID = 0;
    auto found = gInstanceToPath.find(instanceID);
    pathID = found == gInstanceToPath.end() ? 0 : found->second;
}

// The entries are matched to the struct's members by position, so their order has to follow its
// declaration. The first four do no work; the last two carry the id translation. The table is
// handed out by address and so has static lifetime.
const PersistentManagerCalls kTestPersistentManagerCalls = {
    [](int) -> Object* { return nullptr; },
    [](int) -> Object* { return nullptr; },
    [](int) { return false; },
    [](int, int) {},
    TestFileAndPathIDToInstanceID,
    TestInstanceIDToFileAndPathID,
};
}

namespace
{
class GameObjectSerializationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer and the
        // pattern must end with them.
        std::string patternText = ::testing::TempDir() + "vorna-gameobjects-XXXXXX";
        char* pattern = patternText.data();
        const char* made = mkdtemp(pattern);
        // A fatal failure here leaves SetUp early, and gtest then skips the test body, so no test
        // writes without a folder.
        ASSERT_NE(made, nullptr);
        m_Folder = made;
        SetPersistentManagerCalls(&kTestPersistentManagerCalls);
    }
    void TearDown() override
    {
        std::error_code error;
        // The overload with an error code reports a failed removal through its argument instead of
        // throwing out of TearDown.
        std::filesystem::remove_all(m_Folder, error);
        gInstanceToPath.clear();
        gPathToInstance.clear();
        SetPersistentManagerCalls(nullptr);
    }
    // The name is fixed, so a second call within one test replaces the first file.
    std::string WriteFile(const std::vector<uint8_t>& bytes)
    {
        const std::string path = m_Folder + "/level0";
        FILE* file = fopen(path.c_str(), "wb");
        fwrite(bytes.data(), 1, bytes.size(), file);
        fclose(file);
        return path;
    }
    std::string m_Folder;
};

// Copies the value's memory as it stands, in the host's byte order. Callers spell out T because it
// sets the width: on a little-endian host Append<uint16_t>(bytes, 6) adds 06 00, while a plain 6
// would add four bytes.
template <class T>
void Append(std::vector<uint8_t>& bytes, T value)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
}

TEST_F(GameObjectSerializationTest, WrittenByTheWriterAndReadBackWithTheSameComponentOrder)
{
    GameObject* source = NewGameObject("Hero");
    source->AddComponentInternal(NewComponent<RecorderComponent>("r1"));
    source->AddComponentInternal(NewComponent<TestCollider>());
    source->AddComponentInternal(NewComponent<RecorderComponent>("r2"));
    source->SetLayer(9);
    // 20003 does not fit in one byte; a tag cut to 8 bits would come back as 35.
    source->SetTag(20003);

    // Local ids in the file: the GameObject 1, its components 2, 3, ... in list order.
    std::vector<Object*> objects = {source};
    // NewGameObject has already added the Transform as entry 0, so the local ids are Transform 2,
    // r1 3, collider 4 and r2 5.
    for (int i = 0; i < source->GetComponentCount(); ++i)
        objects.push_back(source->GetComponentPtrAtIndex(i));
    // Every id is registered before anything is written, because the references run both ways: the
    // GameObject lists its components and each component names its owner.
    for (size_t i = 0; i < objects.size(); ++i)
        gInstanceToPath[objects[i]->GetInstanceID()] = static_cast<int32_t>(i + 1);

    std::vector<SerializedFileWriterObject> records;
    for (size_t i = 0; i < objects.size(); ++i)
    {
        SerializedFileWriterObject record;
        record.localID = static_cast<int64_t>(i + 1);
        record.classID = objects[i]->GetClassID();
        // The flag selects the file form of references, which goes through the id callbacks.
        WriteObjectToVector(*objects[i], record.bytes, kReadWriteFromSerializedFile);
        records.push_back(record);
    }
    const std::string path = WriteFile(WriteSerializedFile(records, {}));
    const std::vector<int> classOrder = {Transform::kClassID, RecorderComponent::kClassID, TestCollider::kClassID,
                                         RecorderComponent::kClassID};
    // From here on the pointers in `objects` are dangling; only the vector's size is used below.
    DestroyAll({source});

    // Read into new instance ids 100002, 100004, ...
    for (size_t i = 0; i < objects.size(); ++i)
        gPathToInstance[static_cast<int32_t>(i + 1)] = 100000 + 2 * static_cast<int32_t>(i + 1);
    SerializedFile file;
    ASSERT_TRUE(file.InitializeRead(path, ResourceImageGroup(), 7168, 2, 0));
    // Opened before the first read and checked twice, after reading and after the consistency
    // checks, so a warning from either step fails the test.
    LogCapture capture;
    std::vector<Object*> read;
    for (size_t i = 0; i < objects.size(); ++i)
    {
        Object* object = nullptr;
        const int32_t local = static_cast<int32_t>(i + 1);
        // The GameObject is read first, while its components do not exist yet. Its entries can
        // refer to them only by id, for example 100004 for the Transform, and have to resolve once
        // the loop has created them all.
        file.ReadObject(local, gPathToInstance[local], kCreateObjectDefault, false, nullptr, nullptr, object);
        ASSERT_NE(object, nullptr);
        read.push_back(object);
    }
    EXPECT_EQ(capture.Text(), "");

    GameObject* go = static_cast<GameObject*>(read[0]);
    // The static_cast above checks nothing, so the class is asserted before the object is used as
    // a GameObject.
    ASSERT_EQ(go->GetClassID(), GameObject::kClassID);
    EXPECT_STREQ(go->GetName(), "Hero");
    EXPECT_EQ(go->GetLayer(), 9u);
    EXPECT_EQ(go->GetTag(), 20003);
    EXPECT_TRUE(go->IsSelfActive());
    ASSERT_EQ(go->GetComponentCount(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(go->GetComponentClassIDAtIndex(i), classOrder[i]);
        // read[0] is the GameObject, so component i sits at read[i + 1]. This check and the next
        // one cover the link in both directions.
        EXPECT_EQ(go->GetComponentPtrAtIndex(i), read[i + 1]);
        EXPECT_EQ(static_cast<Component*>(read[i + 1])->GetGameObjectPtr(), go);
    }
    go->CheckConsistency();
    for (size_t i = 1; i < read.size(); ++i)
        read[i]->CheckConsistency();
    EXPECT_EQ(capture.Text(), "");
    // The stored flag is the object's own one, checked above; activity in the hierarchy is checked
    // after this call.
    go->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_TRUE(go->IsActive());
    DestroyAll({go});
}

TEST_F(GameObjectSerializationTest, BinaryLayoutMatchesAHandWrittenFixture)
{
    GameObject* go = NewGameObject("Go");
    go->SetLayer(3);
    go->SetTag(6);
    Transform* transform = go->GetTransformPtr();

    std::vector<uint8_t> expected;
    // A count of 1, then one entry of 12 bytes: a number and the Transform reference as instance
    // id and 0.
    Append<int32_t>(expected, 1);
    Append<int32_t>(expected, 4);
    Append<int32_t>(expected, transform->GetInstanceID());
    Append<int32_t>(expected, 0);
    Append<uint32_t>(expected, 3);
    // A string is its length, its characters and zero bytes up to a multiple of four. The length
    // ends at offset 24 and "Go" at 26, so two zeros follow.
    Append<int32_t>(expected, 2);
    expected.push_back('G');
    expected.push_back('o');
    expected.push_back(0);
    expected.push_back(0);
    // The tag starts at offset 28 and the flag takes the byte at 30. Nothing is padded after it,
    // which makes 31 bytes in all.
    Append<uint16_t>(expected, 6);
    expected.push_back(1);

    std::vector<uint8_t> bytes;
    WriteObjectToVector(*go, bytes, 0);
    EXPECT_EQ(bytes, expected);

    // The component's owner reference: the GameObject's id and 0.
    std::vector<uint8_t> componentBytes;
    WriteObjectToVector(*transform, componentBytes, 0);
    std::vector<uint8_t> owner;
    Append<int32_t>(owner, go->GetInstanceID());
    Append<int32_t>(owner, 0);
    // Then the Transform's pose (rotation, position, scale), no children and no parent.
    for (float f : {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f})
        Append<float>(owner, f);
    // The first zero is the child count, the other two are the empty parent reference. With 8
    // bytes of owner and 40 of pose the total is 60.
    Append<int32_t>(owner, 0);
    Append<int32_t>(owner, 0);
    Append<int32_t>(owner, 0);
    EXPECT_EQ(componentBytes, owner);
    DestroyAll({go});
}

TEST_F(GameObjectSerializationTest, CloneOptionLeavesTheOwnershipReferencesOut)
{
    GameObject* go = NewGameObject("Clone");
    std::vector<uint8_t> all, without;
    WriteObjectToVector(*go, all, 0);
    WriteObjectToVector(*go, without, 0x4000);
    // The 4-byte count goes together with the 12-byte entry; an empty list would still have left a
    // count behind.
    EXPECT_EQ(all.size(), without.size() + 4 + 12);

    GameObject* target = NewGameObject("Target");
    Component* targetTransform = target->GetComponentPtrAtIndex(0);
    // The bytes do not say which flag they were written with, so the reader must pass the same
    // one. With 0 it would take the leading layer for the component count.
    ReadObjectFromVector(*target, without, 0x4000);
    EXPECT_STREQ(target->GetName(), "Clone");
    ASSERT_EQ(target->GetComponentCount(), 1);
    EXPECT_EQ(target->GetComponentPtrAtIndex(0), targetTransform);

    std::vector<uint8_t> componentBytes;
    // Ten floats of four bytes remain, 40 in place of the 60 written with flag 0.
    WriteObjectToVector(*targetTransform, componentBytes, 0x4000);
    // Only the Transform's pose: no owner, children or parent.
    EXPECT_EQ(componentBytes.size(), 40u);
    DestroyAll({go, target});
}

TEST_F(GameObjectSerializationTest, ReadingResizesTheComponentListToTheStoredCount)
{
    GameObject* source = NewGameObject("Two");
    source->AddComponentInternal(NewComponent<RecorderComponent>("x"));
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*source, bytes, 0);

    // Created directly, because NewGameObject would add a Transform and the list would not start
    // empty.
    GameObject* target = static_cast<GameObject*>(
        CreateObjectOfClass(GameObject::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    ReadObjectFromVector(*target, bytes, 0);
    ASSERT_EQ(target->GetComponentCount(), 2);
    EXPECT_EQ(target->GetComponentContainerInternal().capacity(), 2u);
    EXPECT_EQ(target->GetComponentPtrAtIndex(1), source->GetComponentPtrAtIndex(1));
    // The entries stay with `source`; the target only referred to them.
    target->GetComponentContainerInternal().clear();
    // With its list cleared the target has no Transform, so it is deleted directly instead of
    // through the hierarchy.
    DeleteObject(target);
    DestroyAll({source});
}

TEST_F(GameObjectSerializationTest, TypeTreeOfGameObjectAndNamedObject)
{
    GameObject* go = NewGameObject("Typed");
    TypeTree root;
    GenerateTypeTree(*go, root);
    EXPECT_EQ(root.m_Type, "GameObject");
    EXPECT_EQ(root.m_Name, "Base");
    EXPECT_EQ(root.m_Version, 4);
    std::vector<std::pair<std::string, std::string>> fields;
    // Comparing the flattened list as a whole also checks the order, which is that of the bytes in
    // the fixture test, and rejects extra fields.
    for (const TypeTree& child : root.m_Children)
        fields.emplace_back(child.m_Name, child.m_Type);
    const std::vector<std::pair<std::string, std::string>> expected = {{"m_Component", "vector"},
                                                                       {"m_Layer", "unsigned int"},
                                                                       {"m_Name", "string"},
                                                                       {"m_Tag", "UInt16"},
                                                                       {"m_IsActive", "bool"}};
    EXPECT_EQ(fields, expected);
    const TypeTree* components = TypeTree::FindChildByPath(root, "m_Component");
    ASSERT_NE(components, nullptr);
    // 65601 is 0x10041, three bits. Comparing the masked value with the mask requires all three
    // and allows others.
    EXPECT_EQ(components->m_MetaFlag & 65601, 65601);
    // The path goes through the array's element to the second half of the entry, the reference.
    const TypeTree* second = TypeTree::FindChildByPath(root, "m_Component.Array.data.second");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_Type, "PPtr<Component>");
    const TypeTree* name = TypeTree::FindChildByPath(root, "m_Name");
    // This flag goes with the zero bytes that follow the name in the binary layout.
    EXPECT_NE(name->m_MetaFlag & kAlignBytesFlag, 0);

    TypeTree componentRoot;
    GenerateTypeTree(*go->GetComponentPtrAtIndex(0), componentRoot);
    const TypeTree* owner = TypeTree::FindChildByPath(componentRoot, "m_GameObject");
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->m_Type, "PPtr<GameObject>");
    DestroyAll({go});
}

// Maps every id it sees to id + 100000 and keeps the meta flags it was given.
class ShiftingFunctor : public GenerateIDFunctor
{
public:
    // Id 0 is shifted and recorded like any other, so empty references show up in `seen` too.
    int32_t GenerateInstanceID(int32_t instanceID, int32_t metaFlags) override
    {
        seen.emplace_back(instanceID, metaFlags);
        return instanceID + 100000;
    }
    std::vector<std::pair<int32_t, int32_t>> seen;
};

TEST_F(GameObjectSerializationTest, RemappingVisitsOwnershipReferencesWithTheirMetaFlags)
{
    GameObject* go = NewGameObject("Remapped");
    Component* transform = go->GetComponentPtrAtIndex(0);
    // Both ids are taken now because the transfer rewrites the references inside the live objects.
    const int32_t transformID = transform->GetInstanceID();
    const int32_t goID = go->GetInstanceID();

    ShiftingFunctor functor;
    PPtrRemapTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&functor);
    // The order of these two calls fixes the indices below: seen[0] is the GameObject's entry,
    // seen[1] the Transform's owner.
    go->VirtualRedirectTransfer(transfer);
    transform->VirtualRedirectTransfer(transfer);
    // The Transform's parent reference (none) comes last.
    ASSERT_EQ(functor.seen.size(), 3u);
    EXPECT_EQ(functor.seen[2].first, 0);
    EXPECT_EQ(functor.seen[0].first, transformID);
    EXPECT_EQ(functor.seen[0].second & 65601, 65601);
    EXPECT_EQ(functor.seen[1].first, goID);
    EXPECT_EQ(functor.seen[1].second & 65601, 65601);
    EXPECT_EQ(go->GetComponentContainerInternal()[0].component.GetInstanceID(), transformID + 100000);
    EXPECT_TRUE(go->GetComponentContainerInternal()[0].component.IsTagged());
    EXPECT_EQ(static_cast<Component*>(transform)->GetGameObjectInstanceID(), goID + 100000);

    // Put the links back so that the hierarchy can be destroyed.
    go->GetComponentContainerInternal()[0].component.Set(transform);
    // Both directions were shifted, so the owner is restored as well as the list entry.
    static_cast<Component*>(transform)->SetGameObjectInternal(go);
    DestroyAll({go});
}
}
