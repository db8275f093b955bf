// The unused-asset collector over fixture assets and components whose references the reference-visiting
// transfer reports (script components and managed references: tests/Runtime/Mono/Bridge).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "tests/support/GameObjectTestSupport.h"
#include "Runtime/AssetCollection/UnloadUnusedAssets.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Persistence/PathNamePersistentManager.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/SerializeWriter/SerializedFileWriter.h"
#include "Runtime/Transform/Transform.h"
#include "tests/support/LogCapture.h"

namespace
{
// Called from a reference visit (to simulate a load during marking).
std::function<void()> gOnVisit;

// An asset holding references to other objects.
template <int ID>
class TestAsset : public NamedObject
{
public:
    // New reads this constant to ask for the object by class number, so it has to match both
    // VirtualGetClassID and the number given to RegisterClass.
    static constexpr int kClassID = ID;
    TestAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int VirtualGetClassID() const override { return ID; }
    void VirtualRedirectTransfer(PPtrRemapTransfer& transfer) override
    {
        NamedObject::VirtualRedirectTransfer(transfer);
        // The hook runs inside the visit, before this asset's own references are reported, so
        // whatever it creates appears while marking is still under way.
        if (gOnVisit)
            gOnVisit();
        transfer.Transfer(refs, "m_Refs");
    }
    std::vector<PPtr<Object>> refs;
};

// Holds references just as TestAsset does, but derives from Component so that it can be attached
// to a GameObject and reached from the scene.
template <int ID>
class TestComponent : public Component
{
public:
    static constexpr int kClassID = ID;
    TestComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int VirtualGetClassID() const override { return ID; }
    void VirtualRedirectTransfer(PPtrRemapTransfer& transfer) override
    {
        Component::VirtualRedirectTransfer(transfer);
        transfer.Transfer(refs, "m_Refs");
    }
    std::vector<PPtr<Object>> refs;
};

using Material = TestAsset<21>;
using Texture2D = TestAsset<28>;
using AssetBundle = TestAsset<142>;
using MeshRenderer = TestComponent<23>;

// MeshRenderer names 25 as its parent, so Renderer is registered too; it has no produce function
// because no test creates one directly.
void RegisterAssetClasses()
{
    ::RegisterClass(21, 130, "Material", sizeof(Material), ProduceObject<Material>, false);
    ::RegisterClass(28, 130, "Texture2D", sizeof(Texture2D), ProduceObject<Texture2D>, false);
    ::RegisterClass(142, 130, "AssetBundle", sizeof(AssetBundle), ProduceObject<AssetBundle>, false);
    ::RegisterClass(25, 2, "Renderer", 64, nullptr, true);
    ::RegisterClass(23, 25, "MeshRenderer", sizeof(MeshRenderer), ProduceObject<MeshRenderer>, false);
}

class AssetCollectionEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ClassRegistryBuilder builder;
        builder.Engine(
            {RegisterClass_GameObject, RegisterClass_Component, RegisterClass_Transform, RegisterClass_NamedObject});
        FinishWithMessageTables(builder, {.extraRecords = RegisterAssetClasses});
    }
    void TearDown() override { ClassRegistryBuilder::Teardown(); }
};

// The comma expression makes a namespace-scope initializer register the environment, and yields
// true just to have a value to store. GoogleTest takes ownership of the environment, so nothing
// here deletes it.
const bool kEnvironment = (::testing::AddGlobalTestEnvironment(new AssetCollectionEnvironment), true);

// With the default id of 0, tests read the id actually given from GetInstanceID. The caller gets a
// plain pointer: the object lasts until it is destroyed explicitly or an unload collects it.
template <class T>
T* New(int instanceID = 0)
{
    T* object =
        static_cast<T*>(CreateObjectOfClass(T::kClassID, instanceID, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    object->Reset();
    return object;
}

template <class T>
T* NewPersistent(int instanceID)
{
    T* object = New<T>(instanceID);
    object->SetPersistent(true);
    return object;
}

// Builds a GameObject with its Transform. The persistent form marks both objects, since each has
// its own flag, and is left inactive; the scene form is activated once the Transform is attached.
GameObject* NewGameObject(bool persistent = false, int gameObjectID = 0, int transformID = 0)
{
    GameObject* gameObject = New<GameObject>(gameObjectID);
    gameObject->SetName("Scene");
    Transform* transform = New<Transform>(transformID);
    if (persistent)
    {
        gameObject->SetPersistent(true);
        transform->SetPersistent(true);
    }
    gameObject->AddComponentInternal(transform);
    if (!persistent)
        gameObject->Activate();
    return gameObject;
}

// Looks up by id and never touches the object, so it can be asked after an unload. Tests that
// expect an object to go save its id first, because the pointer dangles afterwards.
bool Alive(int32_t id) { return FindObjectByInstanceID(id) != nullptr; }
int Loaded() { return FindObjectsOfType(0, nullptr, false); }

// The loaded number is the count after the deletion: with 8 objects before and 3 unloaded, the
// line ends in 5.
std::string CountLine(int unloaded, int loaded)
{
    return "\nUnloading " + std::to_string(unloaded) +
           " unused Assets to reduce memory usage. Loaded Objects now: " + std::to_string(loaded) + ".\n";
}

class UnloadUnusedAssetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Whatever earlier tests left is collected first so each test counts only its own objects.
        LogCapture quiet;
        UnloadUnusedAssets(false);
    }
    void TearDown() override
    {
        // Cleared before the unload below, which would otherwise call a hook that may refer to
        // locals of the finished test.
        gOnVisit = nullptr;
        // Objects left in the manager table would count as roots and survive the final unload.
        for (int slot = 0; slot < kManagerCount; ++slot)
            SetManagerInTable(slot, nullptr);
        // An unload keeps scene GameObjects and what they reach, so they are destroyed first; the
        // unload at the end can then take the assets they were using.
        std::vector<Object*> gameObjects;
        FindObjectsOfType(GameObject::kClassID, &gameObjects, false);
        for (Object* gameObject : gameObjects)
            if (FindObjectByInstanceID(gameObject->GetInstanceID()) == gameObject)
            {
                Transform* transform = static_cast<GameObject*>(gameObject)->GetTransformPtr();
                if (transform == nullptr || transform->GetParent() == nullptr)
                    DestroyObjectImmediate(gameObject, true);
            }
        LogCapture quiet;
        UnloadUnusedAssets(false);
    }
};

TEST_F(UnloadUnusedAssetsTest, MaterialLivesWhileASceneRendererUsesIt)
{
    Material* material = New<Material>();
    const int32_t materialID = material->GetInstanceID();
    GameObject* scene = NewGameObject();
    MeshRenderer* renderer = New<MeshRenderer>();
    renderer->refs.push_back(PPtr<Object>(material));
    scene->AddComponentInternal(renderer);

    const int before = Loaded();
    LogCapture capture;
    UnloadUnusedAssets(false);
    EXPECT_TRUE(Alive(materialID));
    // No persistent manager exists in this test, so the count line is the first one logged.
    EXPECT_EQ(capture.Lines().at(0).text, CountLine(0, before));

    DestroyObjectImmediate(renderer, false);
    capture.Clear();
    UnloadUnusedAssets(false);
    EXPECT_FALSE(Alive(materialID));
    // Two objects fewer than before, but just one unloaded: the renderer was destroyed by hand and
    // only the material was left to the collector.
    EXPECT_EQ(capture.Lines().at(0).text, CountLine(1, before - 2));
}

TEST_F(UnloadUnusedAssetsTest, PrintsCountsAndPhaseTimesAndClosesStreams)
{
    CreatePathNamePersistentManager(4);
    ASSERT_NE(GetPersistentManager(), nullptr);
    LogCapture capture;
    UnloadUnusedAssets(false);
    CleanupPersistentManager();
    const std::vector<CapturedLine> lines = capture.Lines();
    // Fatal on a mismatch, since the checks below index all three lines.
    ASSERT_EQ(lines.size(), 3u);
    // The persistent manager closes its streams between the deletion and the counts.
    EXPECT_EQ(lines[0].text, "Unloading 0 Unused Serialized files (Serialized files now loaded: 0 / Dirty "
                             "serialized files: 0)\n");
    EXPECT_EQ(lines[1].text, CountLine(0, Loaded()));
    const std::string& times = lines[2].text;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(times.rfind("Total: ", 0), 0u) << times;
    EXPECT_NE(times.find(" ms (FindLiveObjects: "), std::string::npos) << times;
    EXPECT_NE(times.find(" ms CreateObjectMapping: "), std::string::npos) << times;
    EXPECT_NE(times.find(" ms MarkObjects: "), std::string::npos) << times;
    EXPECT_NE(times.find(" ms  DeleteObjects: "), std::string::npos) << times;
    // The expected ending is six characters long: a space, "ms", the bracket and two line breaks.
    EXPECT_EQ(times.substr(times.size() - 6), " ms)\n\n") << times;
}

TEST_F(UnloadUnusedAssetsTest, HideFlagFourKeepsAnObjectAndWhatItReaches)
{
    Material* kept = New<Material>();
    kept->SetHideFlags(4);
    Texture2D* texture = New<Texture2D>();
    // The texture has no flag of its own; this reference is all that keeps it, while the dropped
    // texture shows what happens without one.
    kept->refs.push_back(PPtr<Object>(texture));
    Texture2D* dropped = New<Texture2D>();
    const int32_t droppedID = dropped->GetInstanceID();
    LogCapture capture;
    UnloadUnusedAssets(false);
    EXPECT_TRUE(Alive(kept->GetInstanceID()));
    EXPECT_TRUE(Alive(texture->GetInstanceID()));
    EXPECT_FALSE(Alive(droppedID));
    // The flag would also keep this object through the unload in TearDown, so it is deleted by
    // hand; the texture then has no user and goes there.
    DeleteObject(kept);
}

TEST_F(UnloadUnusedAssetsTest, AssetBundlesAreRootsButLeaves)
{
    AssetBundle* bundle = New<AssetBundle>();
    Texture2D* preloaded = New<Texture2D>();
    const int32_t textureID = preloaded->GetInstanceID();
    // The bundle's reference is reported like any other asset's, yet it must not keep the texture
    // alive.
    bundle->refs.push_back(PPtr<Object>(preloaded));
    LogCapture capture;
    UnloadUnusedAssets(false);
    EXPECT_TRUE(Alive(bundle->GetInstanceID()));
    EXPECT_FALSE(Alive(textureID));
    DeleteObject(bundle);
}

TEST_F(UnloadUnusedAssetsTest, SceneGameObjectsStayAndFileGameObjectsGo)
{
    GameObject* scene = NewGameObject();
    // Fixed ids let the test ask for the GameObject and its Transform after both are gone.
    GameObject* fromFile = NewGameObject(true, 20, 22);
    LogCapture capture;
    UnloadUnusedAssets(false);
    EXPECT_TRUE(Alive(scene->GetInstanceID()));
    EXPECT_FALSE(Alive(20));
    EXPECT_FALSE(Alive(22));
    (void)fromFile;
}

TEST_F(UnloadUnusedAssetsTest, DirectTableAndHashMapGiveTheSameResult)
{
    // The same objects are built with either largest id, and the expectations are identical, so
    // the result may not depend on which kind of mapping is used.
    for (int largest : {63999, 64000})
    {
        GameObject* scene = NewGameObject();
        MeshRenderer* renderer = New<MeshRenderer>();
        scene->AddComponentInternal(renderer);
        // The chain that must survive runs from the scene's renderer to this material and on to
        // texture 30; in the first round its id is 63996.
        Material* used = NewPersistent<Material>(largest - 3);
        Texture2D* usedTexture = NewPersistent<Texture2D>(30);
        used->refs.push_back(PPtr<Object>(usedTexture));
        renderer->refs.push_back(PPtr<Object>(used));
        NewPersistent<Texture2D>(largest);
        // Referring to a live texture does not make the referrer live: material 40 has no user and
        // must go, while texture 30 stays for the other material.
        NewPersistent<Material>(40)->refs.push_back(PPtr<Object>(usedTexture));
        New<Texture2D>(); // a run-time texture nobody uses
        const int before = Loaded();
        LogCapture capture;
        UnloadUnusedAssets(false);
        EXPECT_TRUE(Alive(largest - 3)) << largest;
        EXPECT_TRUE(Alive(30)) << largest;
        EXPECT_FALSE(Alive(largest)) << largest;
        EXPECT_FALSE(Alive(40)) << largest;
        // The three are the texture with the largest id, material 40 and the run-time texture.
        EXPECT_EQ(capture.Lines().at(0).text, CountLine(3, before - 3)) << largest;
        // Without the scene the remaining chain has no user, so the next unload frees it and ids
        // such as 30 can be used again in the second round.
        DestroyObjectImmediate(scene, false);
        LogCapture quiet;
        UnloadUnusedAssets(false);
    }
}

TEST_F(UnloadUnusedAssetsTest, ManagersAreRoots)
{
    Material* manager = New<Material>();
    Texture2D* held = New<Texture2D>();
    manager->refs.push_back(PPtr<Object>(held));
    // The slot alone makes the object a root: it is an ordinary material with no flag and no scene
    // user.
    SetManagerInTable(kTagManager, manager);
    LogCapture capture;
    UnloadUnusedAssets(false);
    EXPECT_TRUE(Alive(manager->GetInstanceID()));
    EXPECT_TRUE(Alive(held->GetInstanceID()));
    // Emptied before the deletion so that the table does not keep a pointer to a deleted object.
    SetManagerInTable(kTagManager, nullptr);
    DeleteObject(manager);
}

TEST_F(UnloadUnusedAssetsTest, LoadingDuringMarkingIsReportedOncePerCall)
{
    Material* root = New<Material>();
    // Keeps the root alive without a scene, so its references are visited, and the hook called, in
    // both rounds.
    root->SetHideFlags(4);
    std::vector<int32_t> loaded;
    gOnVisit = [&loaded] { loaded.push_back(New<Texture2D>()->GetInstanceID()); };
    const char* kMessage =
        "UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes.";
    for (int call = 0; call < 2; ++call)
    {
        LogCapture capture;
        UnloadUnusedAssets(false);
        EXPECT_EQ(capture.Count(kMessage), 1) << call;
        // The object made during marking has no entry and is not unloaded by this call.
        ASSERT_EQ(loaded.size(), static_cast<size_t>(call + 1));
        EXPECT_TRUE(Alive(loaded.back())) << call;
    }
    // The hook holds a reference to the local vector, so it must not outlive this test body.
    gOnVisit = nullptr;
    DeleteObject(root);
}
// A loaded asset that nothing uses any more is freed, and the next reference through its id reads it
// again from its file: the resource keeps its name and a second unload and load go the same way.
TEST_F(UnloadUnusedAssetsTest, AnUnloadedAssetIsReadAgainFromItsFile)
{
    CreatePathNamePersistentManager(2);
    ASSERT_NE(GetPersistentManager(), nullptr);
    // mkdtemp replaces the X characters in place and returns the same buffer, so the string must
    // be writable and must live as long as the folder pointer is used.
    std::string patternText = ::testing::TempDir() + "vorna-unload-reload-XXXXXX";
    const char* folder = mkdtemp(patternText.data());
    ASSERT_NE(folder, nullptr);
    const std::string path = std::string(folder) + "/pooled";
    // The file is known as "pooled" from here on, and the remap leads that name to the temporary
    // path.
    GetPersistentManager()->SetPathRemap("pooled", path);
    {
        Material source(VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
        source.SetName("Spark");
        SerializedFileWriterObject record;
        // The same number is used below to turn the path and the file's local id into an instance
        // id.
        record.localID = 3;
        record.classID = Material::kClassID;
        WriteObjectToVector(source, record.bytes, kReadWriteFromSerializedFile);
        ASSERT_TRUE(WriteSerializedFileToPath(path, WriteSerializedFile({record}, {})));
    }
    const int id = GetPersistentManager()->GetInstanceIDFromPathAndFileID("pooled", 3);
    ASSERT_NE(id, 0);
    for (int round = 0; round < 2; ++round)
    {
        // Nothing is loaded under this id at the start of either round, so Get has to read the
        // file; in the second round this follows the unload of the first.
        Material* loaded = PPtr<Material>(id).Get();
        ASSERT_NE(loaded, nullptr) << round;
        EXPECT_EQ(std::string(loaded->GetName()), "Spark") << round;
        EXPECT_TRUE(loaded->IsPersistent()) << round;
        LogCapture capture;
        UnloadUnusedAssets(false);
        EXPECT_FALSE(Alive(id)) << round;
        // Freeing the object must not forget the id, or the next round could not load it.
        EXPECT_TRUE(IsInstanceIDAvailable(id)) << round << ": still known in its file";
    }
    CleanupPersistentManager();
    std::error_code error;
    // The overload taking an error code does not throw when removal fails, so cleanup trouble does
    // not fail the test.
    std::filesystem::remove_all(folder, error);
}
}
