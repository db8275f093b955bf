// A script loads from the resource folders through VornaEngine.Resources: by path in any letter case, by
// type (a game object answering for its component), every entry under a folder path, the typed copy of
// the result, every loaded object of a type, and a finished resource request's asset.
#include "tests/Runtime/Mono/Bridge/AssetScriptFixture.h"

namespace
{

class ResourcesScriptTest : public AssetScriptTest
{
protected:
    void SetUp() override
    {
        AssetScriptTest::SetUp();
        // Map order (bytes): "PREFABS/loud", "data/table", "prefabs", "prefabs/hero" (the notes, then the
        // game object), "prefabs/heroic", "prefabsx".
        m_Table = &NewTextAsset("table");
        m_Notes = &NewTextAsset("heroNotes");
        m_Hero = &NamedGameObject("hero");
        m_Heroic = &NamedGameObject("heroic");
        m_Loud = &NamedGameObject("loud");
        m_Folder = &NamedGameObject("folder");
        m_Other = &NamedGameObject("prefabsx");
        AddResource("data/table", *m_Table);
        AddResource("prefabs/hero", *m_Notes);
        AddResource("prefabs/hero", *m_Hero);
        AddResource("prefabs/heroic", *m_Heroic);
        AddResource("PREFABS/loud", *m_Loud);
        AddResource("prefabs", *m_Folder);
        AddResource("prefabsx", *m_Other);
    }
    static VornaEngine_Object_t* Load(const char* path, System_Type_t* type)
    {
        return Call_Scripts_AssetLoader_Load_String_System_Type(Str(path), type);
    }
    static std::vector<std::string> Names(zentu::vm::ManagedArray* array)
    {
        std::vector<std::string> names;
        for (int i = 0; i < Length(array); ++i)
        {
            VornaEngine_Object_t* element = At(array, i);
            Object* object = element ? PPtrBase::Dereference(element->instanceId) : nullptr;
            names.push_back(object ? object->GetName() : "(null)");
        }
        return names;
    }

    TextAsset* m_Table = nullptr;
    TextAsset* m_Notes = nullptr;
    GameObject* m_Hero = nullptr;
    GameObject* m_Heroic = nullptr;
    GameObject* m_Loud = nullptr;
    GameObject* m_Folder = nullptr;
    GameObject* m_Other = nullptr;
};

TEST_F(ResourcesScriptTest, LoadFindsThePathInAnyCaseAndTheFirstEntryOfTheType)
{
    // Without a type: the first entry of any engine class.
    EXPECT_EQ(IDOf(Call_Scripts_AssetLoader_Load_String(Str("Prefabs/HERO"))), m_Notes->GetInstanceID());
    EXPECT_EQ(IDOf(Load("prefabs/hero", EngineType("Object"))), m_Notes->GetInstanceID());
    // A type skips the entries of other classes.
    VornaEngine_Object_t* hero = Load("PREFABS/Hero", EngineType("GameObject"));
    EXPECT_EQ(IDOf(hero), m_Hero->GetInstanceID());
    EXPECT_EQ(ClassOf(hero), "GameObject");
    // A component type: the game object's component of it.
    VornaEngine_Object_t* transform = Load("prefabs/hero", EngineType("Transform"));
    EXPECT_EQ(IDOf(transform), m_Hero->GetTransformPtr()->GetInstanceID());
    EXPECT_EQ(ClassOf(transform), "Transform");
    // The only entry is of another class and no game object: null. So is a path nothing is stored under,
    // and a key stored with capitals (paths are looked up in lower case).
    EXPECT_EQ(Load("data/table", EngineType("GameObject")), nullptr);
    EXPECT_EQ(Load("data/table", EngineType("Transform")), nullptr);
    EXPECT_EQ(Load("prefabs/nobody", EngineType("Object")), nullptr);
    EXPECT_EQ(Load("PREFABS/loud", EngineType("Object")), nullptr);
    // A destroyed entry is passed over.
    DestroyGameObjectHierarchy(*m_Hero);
    EXPECT_EQ(Load("prefabs/hero", EngineType("GameObject")), nullptr);
}

TEST_F(ResourcesScriptTest, ANullTypeIsRefused)
{
    EXPECT_EQ(Raised([] { Load("prefabs/hero", nullptr); }), "NullReferenceException: (null)");
    EXPECT_EQ(Raised([] { Call_Scripts_AssetLoader_LoadAll_String_System_Type(Str("prefabs"), nullptr); }),
              "NullReferenceException: (null)");
    EXPECT_EQ(Raised([] { Call_Scripts_AssetLoader_FindAll_System_Type(nullptr); }), "NullReferenceException: (null)");
    EXPECT_EQ(Raised([] { Call_Scripts_AssetLoader_Builtin_System_Type_String(nullptr, Str("Arial.ttf")); }),
              "NullReferenceException: (null)");
}

TEST_F(ResourcesScriptTest, LoadAllTakesTheFolderAndItsEntriesButNoLongerNames)
{
    struct Case
    {
        const char* path;
        const char* type;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"prefabs", "GameObject", {"loud", "folder", "hero", "heroic"}},
        {"Prefabs", "GameObject", {"loud", "folder", "hero", "heroic"}},
        {"prefabs/", "GameObject", {"loud", "hero", "heroic"}},
        {"prefabs/hero", "Object", {"heroNotes", "hero"}},
        {"prefabs/her", "Object", {}},
        {"", "Object", {"loud", "table", "folder", "heroNotes", "hero", "heroic", "prefabsx"}},
        {"prefabs", "Transform", {"loud", "folder", "hero", "heroic"}},
        {"data", "GameObject", {}},
    };
    for (const Case& c : cases)
    {
        zentu::vm::ManagedArray* all =
            Call_Scripts_AssetLoader_LoadAll_String_System_Type(Str(c.path), EngineType(c.type));
        ASSERT_NE(all, nullptr) << c.path;
        EXPECT_EQ(Names(all), c.names) << c.path << " as " << c.type;
        // The result is an array of engine objects whatever the type.
        EXPECT_EQ(ClassOf(all), "Object[]") << c.path;
    }
    // Components are answered for their game objects.
    zentu::vm::ManagedArray* transforms =
        Call_Scripts_AssetLoader_LoadAll_String_System_Type(Str("prefabs/hero"), EngineType("Transform"));
    ASSERT_EQ(Length(transforms), 1);
    EXPECT_EQ(ClassOf(At(transforms, 0)), "Transform");
}

TEST_F(ResourcesScriptTest, TheGenericLoadAllAndCastKeepLengthOrderAndNulls)
{
    zentu::vm::ManagedArray* typed = Call_Scripts_AssetLoader_LoadAllGameObjects_String(Str("prefabs"));
    EXPECT_EQ(ClassOf(typed), "GameObject[]");
    EXPECT_EQ(Names(typed), (std::vector<std::string>{"loud", "folder", "hero", "heroic"}));

    // An object array with a hole and a transform copies into a Transform array as it is.
    zentu::vm::ManagedArray* mixed =
        zentu::vm::ZentuApiArrayNew(ScriptingFindClass("VornaEngine.dll", "VornaEngine", "Object"), 3);
    auto set = [&](zentu::vm::ManagedArray* array, int i, VornaEngine_Object_t* value)
    { *static_cast<VornaEngine_Object_t**>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof value, i)) = value; };
    set(mixed, 0, Wrap(m_Hero->GetTransformPtr()));
    set(mixed, 2, Wrap(m_Loud->GetTransformPtr()));
    zentu::vm::ManagedArray* transforms = Call_Scripts_AssetLoader_CastToTransforms_VornaEngine_ObjectArray(mixed);
    ASSERT_EQ(Length(transforms), 3);
    EXPECT_EQ(ClassOf(transforms), "Transform[]");
    EXPECT_EQ(IDOf(At(transforms, 0)), m_Hero->GetTransformPtr()->GetInstanceID());
    EXPECT_EQ(At(transforms, 1), nullptr);
    EXPECT_EQ(IDOf(At(transforms, 2)), m_Loud->GetTransformPtr()->GetInstanceID());
    // An element of another class is refused; no array gives none.
    set(mixed, 1, Wrap(m_Hero));
    EXPECT_EQ(Raised([&] { Call_Scripts_AssetLoader_CastToTransforms_VornaEngine_ObjectArray(mixed); })
                  .rfind("InvalidCastException", 0),
              0u);
    EXPECT_EQ(Call_Scripts_AssetLoader_CastToTransforms_VornaEngine_ObjectArray(nullptr), nullptr);
}

TEST_F(ResourcesScriptTest, FindObjectsOfTypeAllIncludesWhatTheSceneSearchSkips)
{
    GameObject& hidden = NamedGameObject("hidden", false);
    auto names = [](zentu::vm::ManagedArray* array)
    {
        std::vector<std::string> found;
        for (int i = 0; i < Length(array); ++i)
            found.push_back(PPtrBase::Dereference(At(array, i)->instanceId)->GetName());
        return found;
    };
    const std::vector<std::string> all = names(Call_Scripts_AssetLoader_FindAll_System_Type(EngineType("GameObject")));
    // Ascending instance ids: objects made at run time count down, so the newest comes first.
    EXPECT_EQ(all, (std::vector<std::string>{"hidden", "prefabsx", "folder", "loud", "heroic", "hero"}));
    const std::vector<std::string> scene =
        names(Call_VornaEngine_Object_FindObjectsOfType_System_Type(EngineType("GameObject")));
    EXPECT_EQ(scene, (std::vector<std::string>{"prefabsx", "folder", "loud", "heroic", "hero"}));
    // Assets of a class without a managed class of their own are found as engine objects.
    zentu::vm::ManagedArray* objects = Call_Scripts_AssetLoader_FindAll_System_Type(EngineType("Object"));
    bool sawTable = false;
    for (int i = 0; i < Length(objects); ++i)
        sawTable = sawTable || At(objects, i)->instanceId == m_Table->GetInstanceID();
    EXPECT_TRUE(sawTable);
    (void)hidden;
}

TEST_F(ResourcesScriptTest, AResourceRequestLoadsItsPathAsItsType)
{
    auto* request = New_VornaEngine_ResourceRequest();
    request->path = Str("Prefabs/Hero");
    request->type = EngineType("Transform");
    VornaEngine_Object_t* asset = Call_Scripts_AssetLoader_AssetOf_VornaEngine_ResourceRequest(request);
    EXPECT_EQ(IDOf(asset), IDOf(Load("prefabs/hero", EngineType("Transform"))));
    EXPECT_EQ(IDOf(asset), m_Hero->GetTransformPtr()->GetInstanceID());
    request->path = Str("prefabs/missing");
    EXPECT_EQ(Call_Scripts_AssetLoader_AssetOf_VornaEngine_ResourceRequest(request), nullptr);
    request->type = nullptr;
    EXPECT_EQ(Raised([&] { Call_Scripts_AssetLoader_AssetOf_VornaEngine_ResourceRequest(request); }),
              "NullReferenceException: (null)");
}

TEST_F(ResourcesScriptTest, WithoutAResourceManagerNothingLoads)
{
    SetManagerInTable(kResourceManager, nullptr);
    EXPECT_EQ(Load("prefabs/hero", EngineType("Object")), nullptr);
    EXPECT_EQ(Length(Call_Scripts_AssetLoader_LoadAll_String_System_Type(Str("prefabs"), EngineType("Object"))), 0);
    SetManagerInTable(kResourceManager, m_Resources);
}

} // namespace
