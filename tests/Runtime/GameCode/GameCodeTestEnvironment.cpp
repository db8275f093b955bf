// Registration of the test process's classes and messages, the virtual clock and helpers.
#include "GameCodeTestEnvironment.h"

#include <gtest/gtest.h>

#include "Platform/Host/SystemInfo.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Time/TimeManager.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/LogCapture.h"

namespace
{
// Sets up the process-wide engine state that the tests run on: a hand-moved clock, registered
// classes, message tables and one time and one delayed-call manager. The environment does this
// once before the first test and undoes it after the last, while ResetManagers can swap in new
// managers in between. The clock value and the recorded-call list are shared by all tests and are
// not reset here.
double gNow = 100.0;
double VirtualClock() { return gNow; }

TimeManager* gTime = nullptr;
DelayedCallManager* gDelayed = nullptr;

class GameCodeEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // The clock source goes in before the managers are created, so they do not start from the
        // real clock.
        HostSetMonotonicClockSource(&VirtualClock);
        ClassRegistryBuilder builder;
        builder
            .Engine({RegisterClass_GameObject, RegisterClass_Component, RegisterClass_Transform,
                     RegisterClass_GameManager, RegisterClass_GlobalGameManager, RegisterClass_TimeManager,
                     RegisterClass_Behaviour, RegisterClass_DelayedCallManager})
            .Add<RecordingBehaviour, Behaviour>("RecordingBehaviour")
            .Add<ReferencingComponent, Component>("ReferencingComponent")
            .Add<TestAsset, Object>("TestAsset")
            .Add<RecordingRectTransform, Transform>("RectTransform");
        builder.InitializeClassesOnly();
        GetGlobalManagerTable().InitClassIDs();
        LogCapture quiet;
        CreateMessageHandler();
        // Class callbacks run after the message handler exists and before the message tables are
        // built from what has been registered.
        ClassRegistryBuilder::RunClassCallbacks();
        BuildMessageTables();
        ResetManagers();
    }
    void TearDown() override
    {
        // Managers are deleted while their classes are still registered, and the real clock comes
        // back only after they are gone.
        DeleteObject(gDelayed);
        DeleteObject(gTime);
        ClassRegistryBuilder::Teardown();
        HostSetMonotonicClockSource(nullptr);
    }
};
// Runs during static initialisation, since googletest must know the environment before the tests
// start. It also takes ownership of the object, so nothing here deletes it. The comma expression
// merely gives the constant a value.
const bool kEnvironment = (::testing::AddGlobalTestEnvironment(new GameCodeEnvironment), true);
}

std::vector<std::string>& TestCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

// Returns a reference so that a test can move time with "VirtualNow() += 0.02".
double& VirtualNow() { return gNow; }

TimeManager& ResetManagers()
{
    // Both pointers are null on the first call, made from the environment's SetUp. On later calls
    // the old managers die here, so references obtained earlier must be fetched again.
    if (gDelayed != nullptr)
        DeleteObject(gDelayed);
    if (gTime != nullptr)
        DeleteObject(gTime);
    gTime = static_cast<TimeManager*>(
        CreateObjectOfClass(TimeManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    gDelayed = static_cast<DelayedCallManager*>(
        CreateObjectOfClass(DelayedCallManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    SetManagerInTable(kTimeManager, gTime);
    SetManagerInTable(kDelayedCallManager, gDelayed);
    return *gTime;
}

// The behaviour sits in three manager lists at once, so it needs one node per list, each pointing
// back to it.
RecordingBehaviour::RecordingBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), updateNode(this), lateNode(this), fixedNode(this)
{
}

void RecordingBehaviour::Update()
{
    // The call is logged before the hook runs, so anything the hook records comes after it. An
    // empty std::function would throw when called, hence the test.
    TestCalls().push_back("Update " + label);
    if (onUpdate)
        onUpdate(*this);
}

void RecordingBehaviour::LateUpdate() { TestCalls().push_back("LateUpdate " + label); }
void RecordingBehaviour::FixedUpdate() { TestCalls().push_back("FixedUpdate " + label); }

void RecordingBehaviour::AddToManager()
{
    // The execution order is read at this point, so it must be set before the behaviour is added.
    GetBehaviourManager().LinkBehaviour(updateNode, executionOrder);
    GetLateBehaviourManager().LinkBehaviour(lateNode, executionOrder);
    GetFixedBehaviourManager().LinkBehaviour(fixedNode, executionOrder);
}

void RecordingBehaviour::RemoveFromManager()
{
    GetBehaviourManager().UnlinkBehaviour(updateNode);
    GetLateBehaviourManager().UnlinkBehaviour(lateNode);
    GetFixedBehaviourManager().UnlinkBehaviour(fixedNode);
}

void RecordingBehaviour::AwakeAfterLoad(int awakeMode) { Behaviour::AwakeAfterLoad(awakeMode); }

void ReferencingComponent::AwakeAfterLoad(int awakeMode)
{
    Component::AwakeAfterLoad(awakeMode);
    ++awakeCount;
    Object* target = sibling.Get();
    // The class is checked before the cast because the reference may point to any Object. A
    // sibling holding 7 gives 7 here; an unresolved reference or another class gives -1.
    siblingValueAtAwake =
        target != nullptr && target->GetClassID() == kClassID ? static_cast<ReferencingComponent*>(target)->value : -1;
    TestCalls().push_back("awake " + std::to_string(awakeMode));
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(ReferencingComponent)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(TestAsset)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(RecordingRectTransform)

GameObject* NewGameObject(const std::string& name, bool active)
{
    GameObject* go = static_cast<GameObject*>(
        CreateObjectOfClass(GameObject::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    go->Reset();
    go->SetName(name.c_str());
    go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    if (active)
        go->Activate();
    std::string error;
    AddComponentUnchecked(*go, 4, nullptr, nullptr, &error);
    return go;
}

void DestroyHierarchy(GameObject* go)
{
    if (go != nullptr)
        DestroyGameObjectHierarchy(*go);
}
