// The fixture of the script component's tests on the started runtime and the script world it holds (which
// the game's script fixture holds too): the engine classes of game objects, behaviours and scripts, time
// and delayed-call managers on a virtual clock, a mono manager over the fixture's assemblies and the
// bridge's own table; helpers to make scripts, game objects and frames.
// Scripts are classes of VORNA_SCRIPT_FIXTURE_ASSEMBLY in VORNA_SCRIPT_FIXTURE_NAMESPACE (the bridge's
// fixture assembly by default; the game's tests define both for the game's assembly).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Host/SystemInfo.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Mono/Bridge/MonoBehaviour.h"
#include "Runtime/Mono/Bridge/MonoManager.h"
#include "Runtime/Mono/Bridge/MonoScript.h"
#include "Runtime/Mono/Bridge/MonoScriptingBridge.h"
#include "Runtime/Mono/Bridge/ObjectQueries.h"
#include "Runtime/BaseClasses/ScriptingBridge.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"
#include "tests/Runtime/Mono/fixtures/ScriptCallRecord.h"
#include "tests/Runtime/Mono/runtime/StartedRuntime.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LiveObjects.h"

#ifndef VORNA_SCRIPT_FIXTURE_NAMESPACE
#define VORNA_SCRIPT_FIXTURE_NAMESPACE "Scripts"
#endif

// The virtual clock's reading in seconds.
inline double& Now()
{
    static double now = 100.0;
    return now;
}
inline double VirtualClock() { return Now(); }

using Calls = std::vector<std::string>;

// The engine side of a script test, held by its fixture: the engine classes of game objects, behaviours and
// scripts registered, time and delayed-call managers on the virtual clock, a mono manager over the fixture's
// assemblies; helpers to make scripts, game objects and frames. The runtime is started once per process
// (ScriptingRuntimeOnce, StartedRuntime.h), by the fixture's suite set-up.
class ScriptComponentWorld
{
public:
    // `registerClasses` registers the fixture's own records over the engine records (a family's, then the
    // test's); the derivation bits are then rebuilt.
    void Start(const std::function<void()>& registerClasses)
    {
        ScriptingRuntimeOnce::LoadAssemblies();
        Thread::InitMainThreadID();
        InstallMonoScriptingBridge();
        HostSetMonotonicClockSource(&VirtualClock);
        ClassRegistryBuilder builder;
        builder.Engine({RegisterClass_GameObject, RegisterClass_Component, RegisterClass_Transform,
                        RegisterClass_GameManager, RegisterClass_GlobalGameManager, RegisterClass_TimeManager,
                        RegisterClass_Behaviour, RegisterClass_DelayedCallManager, RegisterClass_NamedObject,
                        RegisterClass_MonoScript, RegisterClass_MonoManager, RegisterClass_MonoBehaviour});
        builder.InitializeClassesOnly();
        registerClasses();
        builder.InitializeClassesOnly();
        GetGlobalManagerTable().InitClassIDs();
        LogCapture quiet;
        CreateMessageHandler();
        ClassRegistryBuilder::RunClassCallbacks();
        BuildMessageTables();
        m_Time = static_cast<TimeManager*>(
            CreateObjectOfClass(TimeManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Delayed = static_cast<DelayedCallManager*>(
            CreateObjectOfClass(DelayedCallManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        SetManagerInTable(kTimeManager, m_Time);
        SetManagerInTable(kDelayedCallManager, m_Delayed);
        m_Time->AdvanceFrame();
        m_Time->AdvanceFrame();
        m_Manager = static_cast<MonoManager*>(
            CreateObjectOfClass(MonoManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Manager->GetAssemblyNames() = {"VornaEngine.dll", VORNA_SCRIPT_FIXTURE_ASSEMBLY};
        m_Manager->AwakeAfterLoad(0);
        ScriptCallRecord().clear();
    }
    void Stop()
    {
        for (GameObject* gameObject : m_GameObjects)
            if (IsLiveObject(gameObject))
                DestroyGameObjectHierarchy(*gameObject);
        for (MonoScript* script : m_Scripts)
            DeleteObject(script);
        DeleteObject(m_Manager);
        DeleteObject(m_Delayed);
        DeleteObject(m_Time);
        ClassRegistryBuilder::Teardown();
        HostSetMonotonicClockSource(nullptr);
    }

    // A class of the fixture's scripts, as the bridge's opaque class, and the System.Type object of a class.
    static ScriptingClassPtr Class(const char* name)
    {
        return reinterpret_cast<ScriptingClassPtr>(ScriptingFindClass(VORNA_SCRIPT_FIXTURE_ASSEMBLY, VORNA_SCRIPT_FIXTURE_NAMESPACE, name));
    }
    static ScriptingObjectPtr TypeOf(ScriptingClassPtr klass)
    {
        return ScriptingSystemTypeOf(reinterpret_cast<ScriptingClassRecord>(klass));
    }

    MonoScript* Script(const char* className, int executionOrder = 0)
    {
        auto* script = static_cast<MonoScript*>(
            CreateObjectOfClass(MonoScript::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        script->Init("", className, VORNA_SCRIPT_FIXTURE_NAMESPACE, VORNA_SCRIPT_FIXTURE_ASSEMBLY, false);
        script->m_ExecutionOrder = executionOrder;
        script->AwakeAfterLoad(0);
        m_Scripts.push_back(script);
        return script;
    }
    GameObject& NewGameObject(bool active = true)
    {
        auto* gameObject = static_cast<GameObject*>(
            CreateObjectOfClass(GameObject::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        gameObject->Reset();
        gameObject->SetName("holder");
        gameObject->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        if (active)
            gameObject->Activate();
        std::string error;
        AddComponentUnchecked(*gameObject, Transform::kClassID, nullptr, nullptr, &error);
        m_GameObjects.push_back(gameObject);
        return *gameObject;
    }
    MonoBehaviour* AddScript(GameObject& gameObject, const char* className, int executionOrder = 0)
    {
        MonoScript* script = Script(className, executionOrder);
        std::string error;
        Component* component = AddComponentUnchecked(gameObject, MonoBehaviour::kClassID,
                                                     MonoScriptGetScriptClass(*script), script, &error);
        EXPECT_NE(component, nullptr) << error;
        return static_cast<MonoBehaviour*>(component);
    }
    // A script component bound to a new script of the class as loading makes it: attached to `holder` (when
    // given) without a wake-up.
    MonoBehaviour* LoadedScript(GameObject* holder, const char* className, int executionOrder, int32_t instanceID = 0)
    {
        MonoScript* script = Script(className, executionOrder);
        auto* behaviour = static_cast<MonoBehaviour*>(
            CreateObjectOfClass(MonoBehaviour::kClassID, instanceID, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        if (holder != nullptr)
            holder->AddComponentEntry(behaviour);
        behaviour->SetScript(script->GetInstanceID(), nullptr);
        return behaviour;
    }
    // One frame in the player loop's order, with one fixed step and the end-of-frame pass; returns the script
    // calls it made.
    Calls Frame()
    {
        ScriptCallRecord().clear();
        m_Delayed->Update(kRunStartupFrame);
        GetFixedBehaviourManager().Update();
        m_Delayed->Update(kRunFixedFrameRate);
        GetBehaviourManager().Update();
        m_Delayed->Update(kRunDynamicFrameRate);
        GetLateBehaviourManager().Update();
        m_Delayed->Update(kRunDynamicFrameRate);
        m_Delayed->Update(kEndOfFrame);
        Now() += 0.02;
        m_Time->AdvanceFrame();
        Calls calls = ScriptCallRecord();
        ScriptCallRecord().clear();
        return calls;
    }
    // The calls of each of the next frames.
    std::vector<Calls> Frames(int count)
    {
        std::vector<Calls> frames;
        for (int i = 0; i < count; ++i)
            frames.push_back(Frame());
        return frames;
    }
    static Calls TakeCalls()
    {
        Calls calls = ScriptCallRecord();
        ScriptCallRecord().clear();
        return calls;
    }

    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Delayed = nullptr;
    MonoManager* m_Manager = nullptr;
    std::vector<MonoScript*> m_Scripts;
    std::vector<GameObject*> m_GameObjects;
};

// The script world's helpers and managers under the names a fixture's tests use, for a fixture that holds
// the world as `m_ScriptWorld` (ScriptComponentTest, the game's script fixture).
#define VORNA_SCRIPT_WORLD_HELPERS                                                                                     \
    static ScriptingClassPtr Class(const char* name) { return ScriptComponentWorld::Class(name); }                     \
    static ScriptingObjectPtr TypeOf(ScriptingClassPtr klass) { return ScriptComponentWorld::TypeOf(klass); }          \
    MonoScript* Script(const char* className, int executionOrder = 0)                                                  \
    {                                                                                                                  \
        return m_ScriptWorld.Script(className, executionOrder);                                                        \
    }                                                                                                                  \
    GameObject& NewGameObject(bool active = true) { return m_ScriptWorld.NewGameObject(active); }                      \
    MonoBehaviour* AddScript(GameObject& gameObject, const char* className, int executionOrder = 0)                    \
    {                                                                                                                  \
        return m_ScriptWorld.AddScript(gameObject, className, executionOrder);                                         \
    }                                                                                                                  \
    MonoBehaviour* LoadedScript(GameObject* holder, const char* className, int executionOrder,                         \
                                int32_t instanceID = 0)                                                                \
    {                                                                                                                  \
        return m_ScriptWorld.LoadedScript(holder, className, executionOrder, instanceID);                              \
    }                                                                                                                  \
    Calls Frame() { return m_ScriptWorld.Frame(); }                                                                    \
    std::vector<Calls> Frames(int count) { return m_ScriptWorld.Frames(count); }                                       \
    static Calls TakeCalls() { return ScriptComponentWorld::TakeCalls(); }                                             \
    ScriptComponentWorld m_ScriptWorld;                                                                                \
    TimeManager*& m_Time = m_ScriptWorld.m_Time;                                                                       \
    DelayedCallManager*& m_Delayed = m_ScriptWorld.m_Delayed;                                                          \
    MonoManager*& m_Manager = m_ScriptWorld.m_Manager;                                                                 \
    std::vector<MonoScript*>& m_Scripts = m_ScriptWorld.m_Scripts;                                                     \
    std::vector<GameObject*>& m_GameObjects = m_ScriptWorld.m_GameObjects;

// The fixture of the bridge's script tests: a script world started and stopped around every test.
class ScriptComponentTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ScriptingRuntimeOnce::Start(); }
    void SetUp() override
    {
        m_ScriptWorld.Start([this] {
            RegisterFixtureClasses();
            RegisterExtraClasses();
        });
    }
    void TearDown() override { m_ScriptWorld.Stop(); }

    // Records of the test's own engine classes (::RegisterClass under engine classes), registered after them.
    virtual void RegisterExtraClasses() {}
    // Records every test of a fixture family needs, registered before the test's own. Registrations outlive
    // the test, so a class that only some tests register would make a test alone differ from the same test
    // in a whole run.
    virtual void RegisterFixtureClasses() {}

    VORNA_SCRIPT_WORLD_HELPERS
};
