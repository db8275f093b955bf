// The mono manager: its stored form (hand-written bytes), its wake-up on the fixture program (assemblies,
// the exception catcher, the class maps, the log hook), the script set's look-ups and the script assets
// made at run time.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Mono/Bridge/MonoManager.h"
#include "Runtime/Mono/Bridge/MonoScript.h"
#include "Runtime/Mono/Bridge/ScriptingInvocation.h"
#include "Runtime/Threads/Thread.h"
#include "ScriptFixtures.gen.h"
#include "VornaEngine.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/GeneratedCode.h"
#include "tests/Runtime/Mono/runtime/StartedRuntime.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ObjectBytes.h"
#include "tests/support/LoggedErrors.h"

namespace
{

// Each test gets a started runtime and one freshly created manager that has not been woken. A test
// that deletes the manager itself must set m_Manager to null, because TearDown deletes whatever
// the pointer still holds.
class MonoManagerTest : public StartedScriptingRuntime
{
protected:
    void SetUp() override
    {
        StartedScriptingRuntime::SetUp();
        Thread::InitMainThreadID();
        // The registry has to be built before CreateObjectOfClass, which is handed just a class id
        // and needs the registered class behind it.
        ClassRegistryBuilder()
            .Engine({RegisterClass_NamedObject, RegisterClass_MonoScript, RegisterClass_MonoManager})
            .Build();
        m_Manager = static_cast<MonoManager*>(
            CreateObjectOfClass(MonoManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    }
    void TearDown() override
    {
        // The manager goes before the registry is torn down, the reverse of the order in SetUp.
        if (m_Manager != nullptr)
            DeleteObject(m_Manager);
        ClassRegistryBuilder::Teardown();
    }
    // The position of a name in the list becomes its assembly index, so callers choose the indices
    // by the order they pass. What the wake-up logs is captured here and not checked.
    void WakeUp(std::vector<std::string> names)
    {
        m_Manager->GetAssemblyNames() = std::move(names);
        LogCapture quiet;
        m_Manager->AwakeAfterLoad(0);
    }
    // Init has to come before AwakeAfterLoad, so that the names are in place when the script
    // wakes. Waking also puts the script into the manager's set, without a separate call. The
    // caller owns the result and deletes it.
    static MonoScript* NewScript(const char* nameSpace, const char* name, const char* assembly)
    {
        auto* script = static_cast<MonoScript*>(
            CreateObjectOfClass(MonoScript::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        script->Init("", name, nameSpace, assembly, false);
        script->AwakeAfterLoad(0);
        return script;
    }
    static ScriptingClassRecord Fixture(const char* name) { return ScriptingFindClass("", "Scripts", name); }

    MonoManager* m_Manager = nullptr;
};

// Scripts {5, 7}; names "A.dll" and "".
const std::vector<uint8_t> kStoredManager = {2, 0, 0, 0, 5, 0, 0, 0, 0,   0,   0,   0,   7,   0, 0, 0, 0, 0, 0, 0,
                                             2, 0, 0, 0, 5, 0, 0, 0, 'A', '.', 'd', 'l', 'l', 0, 0, 0, 0, 0, 0, 0};

TEST_F(MonoManagerTest, IsTheManagerOfSlotFive)
{
    // WakeUp has not been called: creating the object is enough to fill the slot, and deleting it
    // empties the slot again.
    EXPECT_EQ(GetManagerFromTable(kMonoManager), m_Manager);
    EXPECT_EQ(GetMonoManagerPtr(), m_Manager);
    EXPECT_EQ(GetScriptingManagerPtr(), m_Manager);
    DeleteObject(m_Manager);
    m_Manager = nullptr;
    EXPECT_EQ(GetManagerFromTable(kMonoManager), nullptr);
}

TEST_F(MonoManagerTest, StoresTheScriptSetAndTheAssemblyNames)
{
    m_Manager->GetAssemblyNames() = {"A.dll", ""};
    // The bytes hold a count of 2, eight bytes for each script with the low byte first, then a
    // count of 2 names. "A.dll" is length 5, five characters and three zero bytes that fill up to
    // a multiple of four; the empty name is just a length of 0. The list already held the same two
    // names, so a read that appended would write back a count of 4.
    ReadObjectBytes(*m_Manager, kStoredManager);
    EXPECT_EQ(m_Manager->GetScripts(), (std::set<int32_t>{5, 7}));
    EXPECT_EQ(WriteObjectBytes(*m_Manager), kStoredManager);
}

TEST_F(MonoManagerTest, ReadingAScriptTwiceKeepsOneEntry)
{
    // Three scripts are stored, 7, 5 and 7 again, followed by one name of length 0. The second 7
    // falls together with the first, and the set hands them back in ascending order, not in stored
    // order.
    const std::vector<uint8_t> bytes = {3, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0,
                                        0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    ReadObjectBytes(*m_Manager, bytes);
    EXPECT_EQ(m_Manager->GetScripts(), (std::set<int32_t>{5, 7}));
    EXPECT_EQ(m_Manager->GetAssemblyNames(), std::vector<std::string>{""});
}

TEST_F(MonoManagerTest, WakingUpLoadsTheAssembliesAndSetsUpTheBridge)
{
    System_AppDomain_t* domain = Call_System_AppDomain_get_CurrentDomain();
    // The handler chain is emptied first, so that whatever hangs there after the wake-up was put
    // there by it.
    domain->UnhandledException = nullptr;
    // The empty name in the middle loads nothing but keeps its place: index 1 has no image, and
    // ScriptFixtures.dll stays at 2 instead of moving up.
    WakeUp({"VornaEngine.dll", "", "ScriptFixtures.dll"});
    EXPECT_NE(MonoManager::GetAssemblyImage(0), nullptr);
    EXPECT_EQ(MonoManager::GetAssemblyImage(1), nullptr);
    ASSERT_NE(MonoManager::GetAssemblyImage(2), nullptr);
    EXPECT_EQ(MonoManager::GetAssemblyIndex(MonoManager::GetAssemblyImage(2)), 2);
    // The catcher is now the domain's one unhandled-exception handler.
    ASSERT_NE(domain->UnhandledException, nullptr);
    EXPECT_EQ(
        reinterpret_cast<const zentu::vm::ZentuMethod*>(domain->UnhandledException->method_),
        zentu::vm::ZentuMethodFromToken(
            zentu::gen::
                kToken_VornaEngine_UnhandledExceptionHandler_HandleUnhandledException_Object_System_UnhandledExceptionEventArgs));
    // A null prev means that no second handler is chained behind the catcher.
    EXPECT_EQ(domain->UnhandledException->prev, nullptr);
    // The catcher is taken off the domain again before the script calls below.
    domain->UnhandledException = nullptr;
    const CommonScriptingClasses& classes = m_Manager->GetCommonClasses();
    ASSERT_NE(classes.monoBehaviour, nullptr);
    // The script asset has no managed class of its own: it maps to its base's, the text asset's.
    EXPECT_EQ(m_Manager->GetScriptingClassForClassID(MonoScript::kClassID),
              ScriptingFindClass("VornaEngine.dll", "VornaEngine", "TextAsset"));
    EXPECT_EQ(m_Manager->ClassIDForExactScriptingClass(classes.object), 0);

    // The log hook adds the running script's trace until the manager is gone.
    auto say = []
    {
        // Both calls log the same text through the same script method, so the two captures differ
        // just by whether the manager is alive.
        ScriptingInvocation invocation("", "Scripts", "Logger", "Say");
        invocation.arguments.AddString("traced");
        invocation.InvokeChecked();
    };
    {
        // The inner scope ends this capture before the manager is deleted and the second capture
        // begins.
        LogCapture log;
        say();
        EXPECT_TRUE(log.Contains("Scripts.Logger:Say (String)\n")) << log.Text();
    }
    // Only the manager goes here. The runtime keeps running, so the script can still be invoked
    // afterwards.
    DeleteObject(m_Manager);
    m_Manager = nullptr;
    LogCapture log;
    say();
    // The text is now followed directly by the file name part, with no trace line in between.
    EXPECT_TRUE(log.Contains("traced\n \n(Filename: ")) << log.Text();
    EXPECT_FALSE(log.Contains("Scripts.Logger")) << log.Text();
}

TEST_F(MonoManagerTest, ScriptLookUpsWalkTheSetAndDropScriptsThatAreGone)
{
    // Building the method cache for Mover logs these refusals, so they are announced before a
    // Mover script is made. The cache tests check the full texts.
    ExpectLoggedError("Mover): OnDisable");
    ExpectLoggedError("Mover): OnEnable");
    ExpectLoggedError("Mover): OnRenderImage");
    ExpectLoggedError("Mover): OnSerializeNetworkView");
    ExpectLoggedError("Script error: OnSpin");
    WakeUp({"VornaEngine.dll", "ScriptFixtures.dll"});
    LogCapture quiet; // the fixture's Mover has refused message methods
    // This script and the next share class name and namespace and differ just in the assembly
    // name, which lets the full-name look-ups below tell them apart.
    MonoScript* gone = NewScript("Scripts", "Mover", "ScriptFixtures.dll");
    MonoScript* mover = NewScript("Scripts", "Mover", "Other.dll");
    MonoScript* caller = NewScript("Scripts", "Caller", "ScriptFixtures.dll");
    EXPECT_EQ(m_Manager->GetScripts().size(), 3u);
    // Deleting a script leaves its id in the set until a look-up comes across it. As the oldest
    // script it sits last, so a look-up that hits Caller would stop before reaching it.
    DeleteObject(gone);

    // A miss walks the whole set, dropping the deleted script; runtime ids count down, so the newest
    // script comes first.
    EXPECT_EQ(m_Manager->FindScriptByClassName("Missing"), nullptr);
    EXPECT_EQ(m_Manager->GetScripts().size(), 2u);
    EXPECT_EQ(m_Manager->FindScriptByClassName("Caller"), caller);
    EXPECT_EQ(m_Manager->FindScriptByClassName("Mover"), mover);
    EXPECT_EQ(m_Manager->FindScriptByFullName("Mover", "Scripts", "Other.dll"), mover);
    // The class name, namespace and assembly name must each match. The script with this assembly
    // name was deleted, and in the next line the namespace differs.
    EXPECT_EQ(m_Manager->FindScriptByFullName("Mover", "Scripts", "ScriptFixtures.dll"), nullptr);
    EXPECT_EQ(m_Manager->FindScriptByFullName("Mover", "", "Other.dll"), nullptr);
    EXPECT_EQ(m_Manager->FindScriptForClass(Fixture("Caller")), caller);
    // Looking up by class is not held back by the stored assembly name: this script says
    // Other.dll, yet it is found for the class from ScriptFixtures.dll.
    EXPECT_EQ(m_Manager->FindScriptForClass(Fixture("Mover")), mover);
    // Plain is a real class without a script asset. It gives null, just as a null class does.
    EXPECT_EQ(m_Manager->FindScriptForClass(Fixture("Plain")), nullptr);
    EXPECT_EQ(m_Manager->FindScriptForClass(nullptr), nullptr);
    DeleteObject(mover);
    DeleteObject(caller);
}

TEST_F(MonoManagerTest, ScriptsMadeForAClassNameTheirImageAndRegister)
{
    WakeUp({"VornaEngine.dll", "ScriptFixtures.dll"});
    // The assembly name and the full class name checked below are taken from the class itself; the
    // caller passes no strings.
    MonoScript* script = CreateMonoScriptForClass(Fixture("Caller"));
    ASSERT_NE(script, nullptr);
    EXPECT_NE(script->GetInstanceID(), 0);
    EXPECT_EQ(script->m_AssemblyName, "ScriptFixtures.dll");
    EXPECT_EQ(script->GetFullClassName(), "Scripts.Caller");
    EXPECT_EQ(script->GetPropertiesHash(), 0u);
    EXPECT_FALSE(script->m_IsEditorScript);
    EXPECT_EQ(script->GetClass(), Fixture("Caller"));
    // Status 0 is that of an accepted script class, the same value the cache tests expect for
    // Mover.
    EXPECT_EQ(script->GetScriptStatus(), 0);
    // Creating the script was enough to put it into the manager's set, so the reverse look-up from
    // the class finds it.
    EXPECT_EQ(m_Manager->FindScriptForClass(Fixture("Caller")), script);
    DeleteObject(script);
}

} // namespace
