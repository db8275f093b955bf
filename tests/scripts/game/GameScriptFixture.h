// The fixture of the game's script tests: the runtime started once on the player's program, the engine's
// game objects, behaviours and managers on a virtual clock, and script components of the game's classes
// (namespace Game in "Game.dll"), stepped frame by frame in the player loop's order. The data tables'
// ground is in every test: text assets and the resource manager registered, a resource manager in its
// slot, the data-root object the tables hang under, the tables' class-wide state cleared, and helpers
// that put a text asset under a resource path and read the shipped tables of content/tables.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <system_error>
#include <unistd.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"
#include "Runtime/Mono/Bridge/ShellScriptServices.h"
#include "Classes/UserDefaultsPreferenceStore.h"
#include "Game.gen.h"
#include "Platform/Host/Alerts.h"
#include "Platform/Host/UserDefaults.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/ScriptRandom.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Mono/Bridge/TextAsset.h"
#include "Runtime/Resources/ResourceManager.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "tests/support/LiveObjects.h"
#include "tests/support/ManagedExceptions.h"
#include "tests/support/TestFolders.h"

// The device the shell's script services report in these tests: the language number a test sets
// (English, 10, unless a test changes it), no network, displays of no size and no buffers.
struct GameTestDevice
{
    static int& Language()
    {
        static int language = 10;
        return language;
    }
    static void NoExtents(void*, int32_t* width, int32_t* height) { *width = *height = 0; }
    static void NoBuffers(void*, void** color, void** depth) { *color = *depth = nullptr; }
    static void Ignore(void*) {}
    static void IgnoreSize(void*, int32_t, int32_t) {}
    static const ShellDeviceCalls& Calls()
    {
        static const ShellDeviceCalls calls = {[] { return Language(); }, [] { return 0; }, &NoExtents, &NoExtents,
                                               &NoBuffers, &Ignore, &IgnoreSize};
        return calls;
    }
};

// The game's ground under a test, held by its fixture (VORNA_GAME_SCRIPT_HELPERS): every game test runs with
// the shell's table of script services installed over the test device, as the player has it (the game reads
// the device language through it), on the fixture's script world. The scripts' random generator starts from
// one seed in every test, so that what a test draws does not depend on the tests before it.
class GameScriptWorld
{
public:
    explicit GameScriptWorld(ScriptComponentWorld& scripts) : m_World(scripts) {}
    GameScriptWorld(const GameScriptWorld&) = delete;
    GameScriptWorld& operator=(const GameScriptWorld&) = delete;

    static constexpr uint32_t kRandomSeed = 20240611u;
    // Managed texts, the managed wrapper of an engine object, script assets named after their class, and what
    // a managed call raised.
    static zentu::vm::ManagedString* Str(const char* text) { return zentu::vm::ZentuStringNewFromCString(text); }
    static zentu::vm::ManagedString* Str(const std::string& text) { return Str(text.c_str()); }
    static std::string Text(zentu::vm::ManagedString* s)
    {
        return s ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string("<null>");
    }
    template <typename T = VornaEngine_Object_t>
    static T* Wrap(Object* object)
    {
        return reinterpret_cast<T*>(GetOrCreateManagedWrapper(object));
    }
    // The script asset of a game class, named after it as its file is, so that it can be added by type.
    MonoScript* NamedScript(const char* className)
    {
        MonoScript* script = m_World.Script(className);
        script->SetName(className);
        return script;
    }
    // "<class>: <message>" of what the call raised; empty when it returned.
    template <typename F>
    static std::string Raised(F f)
    {
        return test_support::RaisedBy(f);
    }
    // The class name of what the call raised, or "" when it returned.
    template <class Call>
    static std::string RaisedClass(Call call)
    {
        const std::string raised = Raised(call);
        return raised.substr(0, raised.find(':'));
    }
    // The first game object of that name, inactive ones too (null when there is none).
    static GameObject* NamedObject(const char* name)
    {
        std::vector<Object*> objects;
        FindObjectsOfType(GameObject::kClassID, &objects, true);
        for (Object* object : objects)
            if (std::string(name) == object->GetName())
                return static_cast<GameObject*>(object);
        return nullptr;
    }
    // The camera class: the UI's widgets make their interface root with a camera the first time they look
    // for a panel, and without the class that fails again on every frame. The collider classes, with the
    // physics manager whose start-up makes the scene colliders live in: the buttons and the battle's
    // objects have box colliders, and without the scene each logged an error. The 2D collider class, which
    // the 2D trigger messages pass (without it the audio wrapper's trigger handlers were refused). The
    // resource manager and text assets, which the tables load from.
    // Registrations outlive the test: every game test registers these, so that a test alone and the same test
    // in a whole run meet the same classes.
    static void RegisterFixtureClasses()
    {
        RegisterClass_ResourceManager();
        RegisterClass_TextAsset();
        RegisterClass_Camera();
        RegisterClass_PhysicsManager();
        RegisterClass_PhysicMaterial();
        RegisterClass_Collider();
        RegisterClass_BoxCollider();
        RegisterClass_Collider2D();
    }
    // The test's start, with the records of its own engine classes (::RegisterClass under engine classes)
    // registered after the game's own.
    void Start(const std::function<void()>& registerExtraClasses)
    {
        ScriptRandomSetSeed(kRandomSeed);
        GameTestDevice::Language() = 10;
        InstallShellScriptServices(GameTestDevice::Calls());
        m_World.Start([&registerExtraClasses] {
            RegisterFixtureClasses();
            registerExtraClasses();
        });
        m_ObjectsBefore.clear();
        for (Object* object : SceneGameObjects())
            m_ObjectsBefore.insert(object->GetInstanceID());
        m_Resources = static_cast<ResourceManager*>(
            CreateObjectOfClass(ResourceManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        SetManagerInTable(kResourceManager, m_Resources);
        m_DataRoot = &m_World.NewGameObject();
        m_DataRoot->SetName("Game Data");
        ClearTables();
    }
    // The test's end: what it and its scripts made gone, and the script world stopped.
    void Stop()
    {
        ClearTables();
        SetManagerInTable(kResourceManager, nullptr);
        DeleteObject(m_Resources);
        for (Object* asset : m_Assets)
            if (IsLiveObject(asset))
                DeleteObject(asset);
        ForgetToolkitState();
        // The host's alerts a test brought up (message boxes) would take the next test's keys and controllers.
        HostRemoveAllAlerts();
        DestroyObjectsTheScriptsMade();
        m_World.Stop();
        InstallShellScriptServicesTable(nullptr);
    }

    // Every table unloaded and without an instance, as at the start of a run.
    static void ClearTables()
    {
        Statics_Game_ItemTable()->s_Records = nullptr;
        Statics_Game_ItemTable()->s_Instance = nullptr;
        Statics_Game_ItemOptionTable2()->s_Records = nullptr;
        Statics_Game_ItemOptionTable2()->s_Instance = nullptr;
        Statics_Game_ItemOptionTable3()->s_Records = nullptr;
        Statics_Game_ItemOptionTable3()->s_Instance = nullptr;
        Statics_Game_ItemOptionTable4()->s_Records = nullptr;
        Statics_Game_ItemOptionTable4()->s_Instance = nullptr;
        Statics_Game_EnemyTable()->s_Records = nullptr;
        Statics_Game_EnemyTable()->s_Instance = nullptr;
        Statics_Game_EnemyLevelTable()->s_Records = nullptr;
        Statics_Game_EnemyLevelTable()->s_Instance = nullptr;
        Statics_Game_LevelTable()->s_Records = nullptr;
        Statics_Game_LevelTable()->s_Instance = nullptr;
        Statics_Game_SkillTable()->s_Records = nullptr;
        Statics_Game_SkillTable()->s_Instance = nullptr;
        Statics_Game_RandomPickTable()->s_Records = nullptr;
        Statics_Game_RandomPickTable()->s_Instance = nullptr;
        Statics_Game_RewardPoolTable()->s_Records = nullptr;
        Statics_Game_RewardPoolTable()->s_Instance = nullptr;
        Statics_Game_ListLabelTable()->s_Records = nullptr;
        Statics_Game_ListLabelTable()->s_Instance = nullptr;
        Statics_Game_ItemOptionTable1()->s_Records = nullptr;
        Statics_Game_ItemOptionTable1()->s_Instance = nullptr;
        Statics_Game_StageTable()->s_Records = nullptr;
        Statics_Game_StageTable()->s_Instance = nullptr;
        Statics_Game_StageLevelTable()->s_Records = nullptr;
        Statics_Game_StageLevelTable()->s_Instance = nullptr;
        Statics_Game_StageInfoTable()->s_Records = nullptr;
        Statics_Game_StageInfoTable()->s_Instance = nullptr;
        Statics_Game_WaveTable()->s_Records = nullptr;
        Statics_Game_WaveTable()->s_Instance = nullptr;
        Statics_Game_EnemyPoolTable()->s_Records = nullptr;
        Statics_Game_EnemyPoolTable()->s_Instance = nullptr;
        Statics_Game_ChallengeTable()->s_Records = nullptr;
        Statics_Game_ChallengeTable()->s_Instance = nullptr;
        Statics_Game_TextSequenceTable()->s_Records = nullptr;
        Statics_Game_TextSequenceTable()->s_Instance = nullptr;
        Statics_Game_UpgradeStepTable()->s_Records = nullptr;
        Statics_Game_UpgradeStepTable()->s_Instance = nullptr;
        Statics_Game_ScaleFactorTable()->s_Records = nullptr;
        Statics_Game_ScaleFactorTable()->s_Instance = nullptr;
        Statics_Game_KeyedValuesTable()->s_Records = nullptr;
        Statics_Game_KeyedValuesTable()->s_Instance = nullptr;
        Statics_Game_StageDialogTable()->s_Records = nullptr;
        Statics_Game_StageDialogTable()->s_Instance = nullptr;
        Statics_Game_LocalizationManager()->s_Texts = nullptr;
        Statics_Game_LocalizationManager()->s_Instance = nullptr;
        Statics_Game_LocalizationManager()->s_TableName = Str("");
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(Str("Language"));
    }

    // A text asset holding `text`, found by Resources.Load under `path` (replacing what was there).
    void PutText(const std::string& path, const std::string& text)
    {
        auto* asset = static_cast<TextAsset*>(
            CreateObjectOfClass(TextAsset::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        asset->Reset();
        asset->SetName(path.c_str());
        asset->SetScriptTextDefault(text);
        asset->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        m_Assets.push_back(asset);
        m_Resources->m_Container.erase(path);
        m_Resources->m_Container.emplace(path, PPtr<Object>(asset));
    }
    // The shipped table content/tables/<name>.csv under "tables/<name>", as the game's data folder has it.
    void PutShippedTable(const std::string& name)
    {
        const std::string source = std::string(VORNA_GAME_CONTENT_DIR) + "/tables/" + name + ".csv";
        std::string text;
        ASSERT_TRUE(ReadTextFile(text, source)) << source;
        PutText("tables/" + name, text);
    }

    ResourceManager* m_Resources = nullptr;
    GameObject* m_DataRoot = nullptr;
    std::vector<Object*> m_Assets;

private:
    ScriptComponentWorld& m_World;
    static std::vector<Object*> SceneGameObjects()
    {
        std::vector<Object*> objects;
        FindObjectsOfType(GameObject::kClassID, &objects, true);
        return objects;
    }
    // What the test's scripts made (an interface root and its camera, say) and left in the scene: gone
    // with the test, so the next test meets none of it.
    void DestroyObjectsTheScriptsMade()
    {
        LogCapture quiet;
        std::vector<int32_t> made;
        for (Object* object : SceneGameObjects())
            if (!object->IsPersistent() && m_ObjectsBefore.count(object->GetInstanceID()) == 0)
                if (Transform* transform = static_cast<GameObject*>(object)->GetTransformPtr(); transform == nullptr || transform->GetParent() == nullptr)
                    made.push_back(object->GetInstanceID());
        for (int32_t id : made)
            if (auto* gameObject = static_cast<GameObject*>(FindObjectByInstanceID(id)))
                DestroyGameObjectHierarchy(*gameObject);
    }
    std::set<int32_t> m_ObjectsBefore;
    // The UI toolkit keeps its clock (a game object of its own that it makes on first use, in any test that
    // shows a widget), its panels and roots and the frame its pass last ran at in managed statics: all
    // forgotten with the test that made them, so the next test's toolkit starts at its own first frame and
    // meets no panel of another test.
    static void ForgetToolkitState()
    {
        if (auto* clock = Statics_Game_UnscaledClock()->clock; Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(clock))
            Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(Call_VornaEngine_Component_get_gameObject(clock));
        Statics_Game_UnscaledClock()->clock = nullptr;
        if (auto* panels = Statics_Game_Panel()->allPanels)
            Call_System_Collections_Generic_List_1_Game_Panel_Clear(panels);
        if (auto* roots = Statics_Game_Root()->allRoots)
            Call_System_Collections_Generic_List_1_Game_Root_Clear(roots);
        Statics_Game_Panel()->processedFrame = -1;
    }
};

// A game test fixture's helpers: the script world (the engine classes, managers and frames under the game's
// scripts) and the game's ground on it (`m_Game`), each helper and field of the ground under its own name. A
// fixture holding them starts the ground in its SetUp (`m_Game.Start`) and stops it in its TearDown.
#define VORNA_GAME_SCRIPT_HELPERS                                                                                      \
    VORNA_SCRIPT_WORLD_HELPERS                                                                                         \
    GameScriptWorld m_Game{m_ScriptWorld};                                                                             \
    static constexpr uint32_t kRandomSeed = GameScriptWorld::kRandomSeed;                                              \
    static zentu::vm::ManagedString* Str(const char* text) { return GameScriptWorld::Str(text); }                      \
    static zentu::vm::ManagedString* Str(const std::string& text) { return GameScriptWorld::Str(text); }               \
    static std::string Text(zentu::vm::ManagedString* s) { return GameScriptWorld::Text(s); }                          \
    template <typename T = VornaEngine_Object_t>                                                                       \
    static T* Wrap(Object* object)                                                                                     \
    {                                                                                                                  \
        return GameScriptWorld::Wrap<T>(object);                                                                       \
    }                                                                                                                  \
    template <typename F>                                                                                              \
    static std::string Raised(F f)                                                                                     \
    {                                                                                                                  \
        return GameScriptWorld::Raised(std::move(f));                                                                  \
    }                                                                                                                  \
    template <class Call>                                                                                              \
    static std::string RaisedClass(Call call)                                                                          \
    {                                                                                                                  \
        return GameScriptWorld::RaisedClass(std::move(call));                                                          \
    }                                                                                                                  \
    static GameObject* NamedObject(const char* name) { return GameScriptWorld::NamedObject(name); }                    \
    static void ClearTables() { GameScriptWorld::ClearTables(); }                                                      \
    MonoScript* NamedScript(const char* className) { return m_Game.NamedScript(className); }                           \
    void PutText(const std::string& path, const std::string& text) { m_Game.PutText(path, text); }                     \
    void PutShippedTable(const std::string& name) { m_Game.PutShippedTable(name); }                                    \
    ResourceManager*& m_Resources = m_Game.m_Resources;                                                                \
    GameObject*& m_DataRoot = m_Game.m_DataRoot;                                                                       \
    std::vector<Object*>& m_Assets = m_Game.m_Assets;

// The fixture of the game's script tests that need no more than the game's ground.
class GameScriptTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ScriptingRuntimeOnce::Start(); }
    // Records of the test's own engine classes (::RegisterClass under engine classes), registered after the
    // game's own.
    virtual void RegisterExtraClasses() {}
    void SetUp() override
    {
        m_Game.Start([this] { RegisterExtraClasses(); });
    }
    void TearDown() override { m_Game.Stop(); }

    VORNA_GAME_SCRIPT_HELPERS
};

namespace game_test
{

inline zentu::vm::ManagedString* S(const char* text) { return zentu::vm::ZentuApiStringNew(text); }
inline std::string Utf8(zentu::vm::ManagedString* s)
{
    return s ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string("<null>");
}

// The class name of what the call raised; empty when it returned.
template <typename F>
std::string RaisedClass(F f)
{
    return test_support::RaisedClassBy(f);
}

// Destroys the scene object of that name that scripts made (find-or-create singletons), if any.
inline void DestroyNamedObject(const char* name)
{
    while (VornaEngine_GameObject_t* found = Call_VornaEngine_GameObject_Find_String(S(name)))
        Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(found);
}

} // namespace game_test

// An empty save for game scripts: the engine's preferences are the shell's user-defaults store in a home
// folder of this process, emptied by `Use` (a fixture calls it before its script set-up) and removed when
// the process exits.
struct EmptySave
{
    // The engine's preferences on an emptied store in this process's home folder (made on first use).
    static void Use()
    {
        if (getenv("VORNA_HOME") == nullptr)
        {
            // In the build tree's own temporary folder (TEST_TMPDIR), not the system's.
            const std::filesystem::path home =
                std::filesystem::path(::testing::TempDir()) / ("vorna-game-save-" + std::to_string(getpid()));
            setenv("VORNA_HOME", home.c_str(), 1);
            HostUserDefaults::ResetStandard();
            std::atexit(&RemoveHome);
        }
        HostUserDefaults::Standard().RemoveAll();
        InstallUserDefaultsPreferenceStore();
    }
    // The store is dropped unsaved first, so that its own save at exit finds nothing to write back.
    static void RemoveHome()
    {
        HostUserDefaults::ResetStandard();
        if (const char* home = getenv("VORNA_HOME"))
        {
            std::error_code ignored;
            std::filesystem::remove_all(home, ignored);
        }
    }
};
