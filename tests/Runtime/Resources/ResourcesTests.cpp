// The built-in resource registry over a resource file written by the content builder, the resource
// manager's container and dependency preload, and PreloadData's stored form.
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/ClassRegistration/RegisterAllClasses.h"
#include "Runtime/Persistence/PathNamePersistentManager.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Resources/BuiltinResourceRegistry.h"
#include "Runtime/Resources/PreloadData.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/TypeTree.h"
#include "tests/support/DestroyAllObjects.h"
#include "tests/support/LogCapture.h"
#include "tools/vorna-content/ContentBuilder.h"
#include "tools/vorna-content/ContentDeclaration.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/LoggedErrors.h"

namespace
{
// Load awakes per instance id.
std::map<int, int>& AwakeCounts()
{
    static std::map<int, int> counts;
    return counts;
}

// Asset classes of later subsystems, with only their names.
template <int ID>
class TestAsset : public NamedObject
{
public:
    static constexpr int kClassID = ID;
    TestAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    void AwakeAfterLoad(int) override { ++AwakeCounts()[GetInstanceID()]; }
};

void RegisterTestAssets()
{
    // Their base first, as an engine class's registration does: these records run in the Material slot,
    // before NamedObject's own, and a record takes its base's record when it is made (without it they would
    // derive from nothing, and a clean-up asking for every Object would miss them).
    if (GetClassRecord(NamedObject::kClassID) == nullptr)
        NamedObject::RegisterClass();
    RegisterClass(27, NamedObject::kClassID, "Texture", sizeof(TestAsset<27>), nullptr, true);
    RegisterClass(28, 27, "Texture2D", sizeof(TestAsset<28>), ProduceObject<TestAsset<28>>, false);
    RegisterClass(21, NamedObject::kClassID, "Material", sizeof(TestAsset<21>), ProduceObject<TestAsset<21>>, false);
    RegisterClass(48, NamedObject::kClassID, "Shader", sizeof(TestAsset<48>), ProduceObject<TestAsset<48>>, false);
    RegisterClass(128, NamedObject::kClassID, "Font", sizeof(TestAsset<128>), ProduceObject<TestAsset<128>>, false);
}

class ResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test's asset records take the Material slot, after the engine list (whose Material they replace):
        // the registry reports the replaced entry, which this fixture makes on purpose.
        ExpectLoggedError("ClassID: 21 is already registered. ClassID's have to be unique");
        ClassRegistryBuilder(ClassRegistryBuilder::kFromEngineList)
            .Engine({RegisterAllClasses})
            .Records(21, RegisterTestAssets)
            .InitializeClassesOnly();
        GetGlobalManagerTable().InitClassIDs();
        CreatePathNamePersistentManager(2);
        std::string patternText = ::testing::TempDir() + "vorna-resources-XXXXXX";
        char* pattern = patternText.data();
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
    }
    void TearDown() override
    {
        DestroyAll();
        DestroyBuiltinResourceRegistry();
        CleanupPersistentManager();
        ClassRegistryBuilder::Teardown();
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }
    static void DestroyAll()
    {
        ::DestroyAllObjects();
    }
    void Build(const std::string& text)
    {
        ContentDeclaration declaration;
        std::string error;
        ASSERT_TRUE(ParseContentDeclaration(text, declaration, error)) << error;
        ASSERT_TRUE(BuildContent(declaration, m_Folder, error)) << error;
    }
    template <class T>
    T* Make(int id = 0)
    {
        return static_cast<T*>(CreateObjectOfClass(T::kClassID, id, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    }
    std::string m_Folder;
};

TEST_F(ResourcesTest, BuiltinLookupByPathAndExactClass)
{
    Build("file Library/vorna default resources\n"
          " object 17 Material Wrong Class\n"
          " object 10001 Texture2D Soft\n"
          " object 10100 Material Arial Material\n"
          " object 10102 Font Arial\n"
          " object 10103 Texture2D Arial Texture\n");
    ASSERT_TRUE(FileExists(JoinPath(m_Folder, "vorna default resources")));
    GetPersistentManager()->SetPathRemap("library/vorna default resources",
                                         JoinPath(m_Folder, "vorna default resources"));
    InitializeBuiltinResources();
    BuiltinResourceRegistry& registry = GetBuiltinResourceRegistry();
    EXPECT_EQ(registry.GetResourceFilePath(), "Library/vorna default resources");

    LogCapture capture;
    Object* font = registry.GetResource(128, "Arial.ttf");
    Object* material = registry.GetResource(21, "Arial.ttf");
    Object* texture = registry.GetResource(28, "Arial.ttf");
    ASSERT_NE(font, nullptr);
    ASSERT_NE(material, nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(font->GetName(), "Arial");
    // The test's asset classes derive from NamedObject and Object, as the engine's do (the fixture's clean-up
    // deletes every Object).
    EXPECT_TRUE(font->IsDerivedFrom(NamedObject::kClassID));
    EXPECT_TRUE(texture->IsDerivedFrom(0));
    EXPECT_NE(font, material);
    EXPECT_NE(material, texture);
    EXPECT_EQ(registry.GetResource(28, "Arial.ttf"), texture);
    // The ClassID must equal the registered one; unknown pairs give null without a message.
    EXPECT_EQ(registry.GetResource(27, "Soft.psd"), nullptr);
    EXPECT_NE(registry.GetResource(28, "Soft.psd"), nullptr);
    EXPECT_EQ(registry.GetResource(21, "Font.mat"), nullptr);
    EXPECT_EQ(capture.Text(), "");

    // Registered but missing from the file, and registered as a shader but stored as a material:
    // the message once per lookup.
    EXPECT_EQ(registry.GetResource(48, "Shadow-ScreenBlur.shader"), nullptr);
    EXPECT_EQ(registry.GetResource(48, "Shadow-ScreenBlur.shader"), nullptr);
    EXPECT_EQ(capture.Count("The resource Shadow-ScreenBlur.shader could not be loaded from the resource file!"), 2);
    EXPECT_EQ(registry.GetResource(48, "Internal-ErrorShader.shader"), nullptr);
    EXPECT_EQ(capture.Count("The resource Internal-ErrorShader.shader could not be loaded from the resource file!"), 1);
}

// The engine cleaned up and started again in one process: the registry was filled under the first persistent
// manager, and the second gives the file's objects other instance IDs. The lookup still finds them.
TEST_F(ResourcesTest, BuiltinLookupFollowsAPersistentManagerMadeAgain)
{
    Build("file Library/vorna default resources\n"
          " object 10102 Font Arial\n");
    const std::string file = JoinPath(m_Folder, "vorna default resources");
    GetPersistentManager()->SetPathRemap("library/vorna default resources", file);
    InitializeBuiltinResources();
    BuiltinResourceRegistry& registry = GetBuiltinResourceRegistry();
    Object* first = registry.GetResource(128, "Arial.ttf");
    ASSERT_NE(first, nullptr);
    const int32_t firstID = first->GetInstanceID();

    // The first start's clean-up: its objects and its persistent manager go.
    LockObjectCreation();
    DeleteObjectUnlocked(first);
    UnlockObjectCreation();
    ASSERT_EQ(FindObjectByInstanceID(firstID), nullptr);
    CleanupPersistentManager();
    CreatePathNamePersistentManager(2);
    GetPersistentManager()->SetPathRemap("library/vorna default resources", file);
    // Other files' objects take the new manager's first IDs, so the font's differs from before.
    for (int32_t fileID = 1; fileID <= 3; ++fileID)
        GetPersistentManager()->GetInstanceIDFromPathAndFileID("other.assets", fileID);
    ASSERT_NE(GetPersistentManager()->GetInstanceIDFromPathAndFileID("Library/vorna default resources", 10102),
              firstID);
    Object* again = registry.GetResource(128, "Arial.ttf");
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again->GetName(), "Arial");
    EXPECT_EQ(registry.GetResource(128, "Arial.ttf"), again);
}

TEST_F(ResourcesTest, BuiltinTableIsSortedAndRestrictedBeforeInitialisation)
{
    BuiltinResourceRegistry& registry = GetBuiltinResourceRegistry();
    EXPECT_FALSE(registry.IsAccessAllowed());
    EXPECT_EQ(registry.GetResource(128, "Arial.ttf"), nullptr);
    InitializeBuiltinResources();
    const std::vector<BuiltinResourceEntry>& entries = registry.GetEntries();
    EXPECT_EQ(entries.size(), GetBuiltinResourceNames().size());
    EXPECT_EQ(entries.size(), 70u);
    for (size_t i = 1; i < entries.size(); ++i)
    {
        const int order = std::strcmp(entries[i - 1].path, entries[i].path);
        EXPECT_TRUE(order < 0 || (order == 0 && entries[i - 1].classID < entries[i].classID)) << entries[i].path;
    }
    // Registration gives ids without loading anything.
    for (const BuiltinResourceEntry& entry : entries)
    {
        EXPECT_GT(entry.instanceID, 0);
        EXPECT_EQ(FindObjectByInstanceID(entry.instanceID), nullptr);
    }
}

TEST_F(ResourcesTest, ContainerFindsMixedCasePathsUnderTheirLowerCase)
{
    ResourceManager* manager = Make<ResourceManager>();
    manager->m_Container.emplace("ui/atlas", PPtr<Object>(12));
    manager->m_Container.emplace("ui/atlas", PPtr<Object>(14));
    manager->m_Container.emplace("sounds/hit", PPtr<Object>(16));
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*manager, bytes);
    ResourceManager* copy = Make<ResourceManager>();
    ReadObjectFromVector(*copy, bytes);
    const ResourceManager::Range range = copy->FindResourcesByPath("UI/Atlas");
    std::vector<int32_t> ids;
    for (auto it = range.first; it != range.second; ++it)
        ids.push_back(it->second.GetInstanceID());
    EXPECT_EQ(ids, (std::vector<int32_t>{12, 14}));
    const ResourceManager::Range none = copy->FindResourcesByPath("ui/missing");
    EXPECT_EQ(none.first, none.second);
    EXPECT_EQ(std::distance(copy->GetContainerRange().first, copy->GetContainerRange().second), 3);

    TypeTree root;
    GenerateTypeTree(*copy, root);
    EXPECT_EQ(TypeTree::FindChildByPath(root, "m_Container")->m_Type, "map");
    EXPECT_EQ(TypeTree::FindChildByPath(root, "m_DependentAssets.Array.data")->m_Type, "ResourceManager_Dependency");
}

TEST_F(ResourcesTest, DependencyCyclesLoadEachAssetOnce)
{
    // Two assets that need each other, in a file, plus one needed by both.
    Build("file assets\n object 1 Material A\n object 2 Material B\n object 3 Texture2D C\n");
    GetPersistentManager()->SetPathRemap("assets", JoinPath(m_Folder, "assets"));
    PersistentManager& persistent = *GetPersistentManager();
    const int a = persistent.GetInstanceIDFromPathAndFileID("assets", 1);
    const int b = persistent.GetInstanceIDFromPathAndFileID("assets", 2);
    const int c = persistent.GetInstanceIDFromPathAndFileID("assets", 3);
    ResourceManager* manager = Make<ResourceManager>();
    manager->m_DependentAssets = {
        {PPtr<Object>(b), {PPtr<Object>(a), PPtr<Object>(c)}},
        {PPtr<Object>(a), {PPtr<Object>(b)}},
    };
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*manager, bytes);
    ResourceManager* copy = Make<ResourceManager>();
    ReadObjectFromVector(*copy, bytes);
    ASSERT_EQ(copy->m_DependentAssets.size(), 2u);
    EXPECT_LT(copy->m_DependentAssets[0].m_Object.GetInstanceID(), copy->m_DependentAssets[1].m_Object.GetInstanceID());

    EXPECT_EQ(FindObjectByInstanceID(b), nullptr);
    AwakeCounts().clear();
    copy->PreloadDependencies(a);
    EXPECT_NE(FindObjectByInstanceID(b), nullptr);
    EXPECT_NE(FindObjectByInstanceID(c), nullptr);
    EXPECT_EQ(AwakeCounts(), (std::map<int, int>{{a, 1}, {b, 1}, {c, 1}}));
    // An asset without a list loads nothing more.
    copy->PreloadDependencies(c);
    EXPECT_EQ(AwakeCounts().size(), 3u);
}

TEST_F(ResourcesTest, PreloadDataStoresItsAssetList)
{
    ExpectLoggedError("is corrupted! Remove it and launch vorna again!");
    PreloadData* data = Make<PreloadData>();
    data->SetName("Level");
    data->m_Assets = {PPtr<Object>(20), PPtr<Object>(22)};
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*data, bytes);
    const std::vector<uint8_t> expected = {5,  0, 0, 0, 'L', 'e', 'v', 'e', 'l', 0, 0, 0, 2, 0, 0, 0,
                                           20, 0, 0, 0, 0,   0,   0,   0,   22,  0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(bytes, expected);
    PreloadData* copy = Make<PreloadData>();
    ReadObjectFromVector(*copy, bytes);
    ASSERT_EQ(copy->m_Assets.size(), 2u);
    EXPECT_EQ(copy->m_Assets[1].GetInstanceID(), 22);
    TypeTree root;
    GenerateTypeTree(*copy, root);
    const TypeTree* element = TypeTree::FindChildByPath(root, "m_Assets.Array.data");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_Type, "PPtr<Object>");
    // A damaged count is not believed.
    std::vector<uint8_t> damaged = bytes;
    damaged[12] = 0xFF;
    damaged[13] = 0xFF;
    damaged[14] = 0xFF;
    damaged[15] = 0x0F;
    LogCapture capture;
    ReadObjectFromVector(*copy, damaged);
    EXPECT_TRUE(copy->m_Assets.empty());
}
}
