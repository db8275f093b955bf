// A script loads from an asset bundle through VornaEngine.AssetBundle and its requests: an asset by name
// (looked up in lower case) and type, a bundle request's asset, the bundle a create request's operation
// made; a bundle cannot be destroyed as an object, and a managed operation releases its native one.
#include "Runtime/AssetBundles/AssetBundleCreateOperation.h"
#include "tests/Runtime/Mono/Bridge/AssetScriptFixture.h"

namespace
{

// Runs managed loader scripts against a native bundle that SetUp fills by hand, so no bundle file
// is read. Calls go in through BundleWrapper, Load or Request, cross to the native object, and
// come back as managed wrappers that the tests match by instance id, or by pointer where one
// wrapper per object matters. The tests share m_Bundle, which is also the first entry of m_Assets.
// A test that deletes the bundle must therefore remove that front entry as well.
class AssetBundleScriptTest : public AssetScriptTest
{
protected:
    void SetUp() override
    {
        AssetScriptTest::SetUp();
        m_Bundle = static_cast<AssetBundle*>(
            CreateObjectOfClass(AssetBundle::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Bundle->Reset();
        m_Bundle->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        // Must come before NewTextAsset, which appends to the same list: the tests that delete the
        // bundle drop it with erase(begin()), and would otherwise drop the text asset.
        m_Assets.push_back(m_Bundle);
        m_Notes = &NewTextAsset("notes");
        m_Hero = &NamedGameObject("hero");
        // The order matters: the container entries below pair 0 with the notes and 1 with the
        // hero, matching the positions in this table.
        m_Bundle->m_PreloadTable = {PPtr<Object>(m_Notes), PPtr<Object>(m_Hero)};
        // Keys as a bundle stores them: lower case; "Textures/Upper" keeps its capitals and is never found.
        m_Bundle->m_Container.emplace("characters/hero", AssetInfo{0, 1, PPtr<Object>(m_Notes)});
        // The same key a second time, on purpose. The notes entry goes in first, so a request for
        // any Object gets the notes, while a request for GameObject has to pass over them to reach
        // the hero.
        m_Bundle->m_Container.emplace("characters/hero", AssetInfo{1, 1, PPtr<Object>(m_Hero)});
        m_Bundle->m_Container.emplace("Textures/Upper", AssetInfo{0, 1, PPtr<Object>(m_Notes)});
    }
    VornaEngine_AssetBundle_t* BundleWrapper() { return reinterpret_cast<VornaEngine_AssetBundle_t*>(Wrap(m_Bundle)); }
    VornaEngine_Object_t* Load(const char* name, System_Type_t* type)
    {
        return Call_Scripts_AssetLoader_LoadFromBundle_VornaEngine_AssetBundle_String_System_Type(BundleWrapper(),
                                                                                                  Str(name), type);
    }
    // A managed create request owning one reference of the operation.
    static VornaEngine_AssetBundleCreateRequest_t* Request(AssetBundleCreateOperation* operation)
    {
        auto* request = New_VornaEngine_AssetBundleCreateRequest();
        // No Retain here: the request takes over the reference that came with new, so an operation
        // handed to this helper belongs to one request only.
        request->handle = reinterpret_cast<intptr_t>(operation);
        return request;
    }

    AssetBundle* m_Bundle = nullptr;
    TextAsset* m_Notes = nullptr;
    GameObject* m_Hero = nullptr;
};

TEST_F(AssetBundleScriptTest, LoadFindsTheNameInLowerCaseAndTheFirstEntryOfTheType)
{
    EXPECT_EQ(ClassOf(BundleWrapper()), "AssetBundle");
    // The name is lowered to "characters/hero". Both entries under it are Objects, so the one
    // added first answers.
    EXPECT_EQ(IDOf(Load("Characters/HERO", EngineType("Object"))), m_Notes->GetInstanceID());
    EXPECT_EQ(IDOf(Load("characters/hero", EngineType("GameObject"))), m_Hero->GetInstanceID());
    VornaEngine_Object_t* transform = Load("characters/hero", EngineType("Transform"));
    // No entry holds a Transform; the request is met by the component of the game object stored
    // under the name.
    EXPECT_EQ(IDOf(transform), m_Hero->GetTransformPtr()->GetInstanceID());
    EXPECT_EQ(ClassOf(transform), "Transform");
    EXPECT_EQ(Load("characters/villain", EngineType("Object")), nullptr);
    EXPECT_EQ(Load("Textures/Upper", EngineType("Object")), nullptr);
    // The name exists, but nothing under it fits the type: the answer is null, not an exception.
    EXPECT_EQ(Load("characters/hero", EngineType("AssetBundle")), nullptr);
}

TEST_F(AssetBundleScriptTest, LoadRefusesANullTypeANullBundleAndAGoneBundle)
{
    EXPECT_EQ(Raised([&] { Load("characters/hero", nullptr); }), "NullReferenceException: (null)");
    // rfind with position 0 gives 0 only when the text starts with the class name, so the message
    // after it is left open here.
    EXPECT_EQ(Raised(
                  [&]
                  {
                      Call_Scripts_AssetLoader_LoadFromBundle_VornaEngine_AssetBundle_String_System_Type(
                          nullptr, Str("characters/hero"), EngineType("Object"));
                  })
                  .rfind("NullReferenceException", 0),
              0u);
    // A wrapper of another class's object is no bundle.
    auto* notBundle = reinterpret_cast<VornaEngine_AssetBundle_t*>(New_VornaEngine_Object());
    // The id belongs to a live object, so the refusal has to come from that object's class and not
    // from a failed lookup.
    reinterpret_cast<VornaEngine_Object_t*>(notBundle)->instanceId = m_Hero->GetInstanceID();
    EXPECT_EQ(Raised(
                  [&]
                  {
                      Call_Scripts_AssetLoader_LoadFromBundle_VornaEngine_AssetBundle_String_System_Type(
                          notBundle, Str("characters/hero"), EngineType("Object"));
                  }),
              "NullReferenceException: ");
    // Taken while the bundle is alive; calling BundleWrapper after the deletion would pass a dead
    // pointer to Wrap.
    VornaEngine_AssetBundle_t* wrapper = BundleWrapper();
    DeleteObject(m_Bundle);
    // Keeps TearDown from looking at the deleted bundle's pointer.
    m_Assets.erase(m_Assets.begin());
    EXPECT_EQ(Raised(
                  [&]
                  {
                      Call_Scripts_AssetLoader_LoadFromBundle_VornaEngine_AssetBundle_String_System_Type(
                          wrapper, Str("characters/hero"), EngineType("Object"));
                  }),
              "NullReferenceException: ");
}

TEST_F(AssetBundleScriptTest, ABundleRequestLoadsItsAssetFromItsBundle)
{
    auto* request = New_VornaEngine_AssetBundleRequest();
    request->bundle = BundleWrapper();
    request->path = Str("CHARACTERS/hero");
    request->type = EngineType("GameObject");
    VornaEngine_Object_t* asset = Call_Scripts_AssetLoader_AssetOf_VornaEngine_AssetBundleRequest(request);
    EXPECT_EQ(IDOf(asset), IDOf(Load("characters/hero", EngineType("GameObject"))));
    EXPECT_EQ(IDOf(asset), m_Hero->GetInstanceID());
    // The same request has just answered with the hero, so a raise now shows that the asset is
    // loaded from the bundle at each read and not kept in the request.
    request->bundle = nullptr;
    EXPECT_EQ(Raised([&] { Call_Scripts_AssetLoader_AssetOf_VornaEngine_AssetBundleRequest(request); })
                  .rfind("NullReferenceException", 0),
              0u);
}

TEST_F(AssetBundleScriptTest, ACreateRequestGivesTheBundleItsOperationMade)
{
    auto* operation = new AssetBundleCreateOperation();
    VornaEngine_AssetBundleCreateRequest_t* request = Request(operation);
    EXPECT_FALSE(operation->IsDone());
    // An unfinished operation gives null and does not raise.
    EXPECT_EQ(Call_Scripts_AssetLoader_BundleOf_VornaEngine_AssetBundleCreateRequest(request), nullptr);
    EXPECT_TRUE(operation->GetCheckCompatibility());
    Call_Scripts_AssetLoader_DisableChecks_VornaEngine_AssetBundleCreateRequest(request);
    EXPECT_FALSE(operation->GetCheckCompatibility());

    // The test finishes the operation itself, so done state, progress and bundle change at a known
    // point.
    operation->Finish(m_Bundle);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(operation->GetProgress(), 1.0f);
    VornaEngine_AssetBundle_t* bundle = Call_Scripts_AssetLoader_BundleOf_VornaEngine_AssetBundleCreateRequest(request);
    // Pointer equality: the request hands out the bundle's one wrapper, not a second one for the
    // same native object.
    EXPECT_EQ(bundle, BundleWrapper());
    // The bundle loads as any other.
    EXPECT_EQ(IDOf(Call_Scripts_AssetLoader_LoadFromBundle_VornaEngine_AssetBundle_String_System_Type(
                  bundle, Str("characters/hero"), EngineType("GameObject"))),
              m_Hero->GetInstanceID());
    // Once the bundle is gone the request has none.
    DeleteObject(m_Bundle);
    m_Assets.erase(m_Assets.begin());
    // The operation still counts as finished, yet it must not hand back the bundle it was given.
    EXPECT_EQ(Call_Scripts_AssetLoader_BundleOf_VornaEngine_AssetBundleCreateRequest(request), nullptr);
    // A failed make holds no bundle.
    operation->Finish(nullptr);
    EXPECT_EQ(Call_Scripts_AssetLoader_BundleOf_VornaEngine_AssetBundleCreateRequest(request), nullptr);

    // The managed request owns its reference: finalizing it releases the operation.
    Call_VornaEngine_AsyncOperation_Finalize(request);
    // The zeroed handle is what makes the later calls raise instead of reaching the released
    // operation. The native pointer must not be used from here on, as its only reference is gone.
    EXPECT_EQ(request->handle, 0);
    // A request without an operation is refused.
    EXPECT_EQ(Raised([&] { Call_Scripts_AssetLoader_BundleOf_VornaEngine_AssetBundleCreateRequest(request); }),
              "NullReferenceException: GetRef");
    EXPECT_EQ(Raised([&] { Call_Scripts_AssetLoader_DisableChecks_VornaEngine_AssetBundleCreateRequest(request); }),
              "NullReferenceException: GetRef");
}

TEST_F(AssetBundleScriptTest, FinalizingAnOperationDropsOneReferenceOnce)
{
    auto* operation = new AssetBundleCreateOperation();
    // Raises the count from 1 to 2, so the operation outlives the finalizer and its count can
    // still be read.
    operation->Retain(); // the engine's own reference
    auto* managed = reinterpret_cast<VornaEngine_AsyncOperation_t*>(New_VornaEngine_AsyncOperation());
    managed->handle = reinterpret_cast<intptr_t>(operation);
    Call_VornaEngine_AsyncOperation_Finalize(managed);
    EXPECT_EQ(operation->GetRetainCount(), 1);
    EXPECT_EQ(managed->handle, 0);
    // Again: nothing left to release; the finalizer passes the refusal on after its base finalization.
    EXPECT_EQ(Raised([&] { Call_VornaEngine_AsyncOperation_Finalize(managed); }), "NullReferenceException: GetRef");
    // The whole count: 1 from new, 2 after Retain, 1 after the first finalization, and still 1
    // after the second, which found a zero handle.
    EXPECT_EQ(operation->GetRetainCount(), 1);
    operation->Release();
}

TEST_F(AssetBundleScriptTest, DestroyingABundleAsAnObjectIsRefused)
{
    LogCapture log;
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(
        reinterpret_cast<VornaEngine_Object_t*>(BundleWrapper()));
    EXPECT_EQ(log.Count(kAssetBundleDestroyRefusal), 1) << log.Text();
    EXPECT_EQ(PPtrBase::Dereference(m_Bundle->GetInstanceID()), m_Bundle);
    Call_VornaEngine_Object_Destroy_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(BundleWrapper()));
    // Destroy may act later than the call, so a frame is run to let a delayed destruction show
    // before the checks.
    Frame();
    // The capture spans both calls: one refusal from DestroyImmediate and one from Destroy.
    EXPECT_EQ(log.Count(kAssetBundleDestroyRefusal), 2) << log.Text();
    EXPECT_EQ(PPtrBase::Dereference(m_Bundle->GetInstanceID()), m_Bundle);
    // The bundle is not merely alive: its contents still load.
    EXPECT_EQ(IDOf(Load("characters/hero", EngineType("GameObject"))), m_Hero->GetInstanceID());
}

} // namespace
