// Test classes, the registration of the test process's classes and messages, and helpers.
#include "GameObjectTestClasses.h"

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/NamedObject.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/LogCapture.h"

namespace
{
// Registers the test component classes once per process and supplies the objects and the event log
// that the tests work with. A static initializer adds a gtest environment, whose SetUp registers
// the classes, numbers the messages, lets the classes register their handlers and then builds the
// tables, keeping the log of those steps in this string. Afterwards the handlers and the
// RecorderComponent overrides append a line of text per call to the list behind TestEvents.
// Nothing here empties that list, so a test has to clear it before the step it wants to observe.
std::string gStartupLog;

// The label exists only on RecorderComponent, hence the dynamic_cast. With an empty label, or for
// another class, the component's own GetName is used.
std::string Who(Component* component)
{
    if (auto* r = dynamic_cast<RecorderComponent*>(component))
        if (!r->label.empty())
            return r->label;
    return component->GetName();
}

// The cast from void* is unchecked, so this handler may be registered only for classes derived
// from Component. It yields lines such as "message ra OnDidAddComponent".
void RecordMessage(void* receiver, int index, MessageData&)
{
    TestEvents().push_back(std::string("message ") + Who(static_cast<Component*>(receiver)) + " " +
                           GetNativeMessageTable().GetMessageName(index));
}

// Changes the component list from inside a message. Each call is recorded, but only the first one
// adds a component.
void AdderHandler(void* receiver, int index, MessageData& data)
{
    auto* adder = static_cast<AdderComponent*>(receiver);
    RecordMessage(receiver, index, data);
    if (adder->added)
        return;
    // Set before the add, which awakes the new component and sends messages itself; a nested call
    // would then stop at the check above.
    adder->added = true;
    RecorderComponent* added = NewComponent<RecorderComponent>("added");
    adder->GetGameObjectPtr()->AddComponentInternal(added);
}

// The prefix names the handler and the class name names the receiver. A mesh collider that
// inherits this handler gives "Collider MeshCollider OnLayersChanged".
void ColliderHandler(void* receiver, int index, MessageData&)
{
    TestEvents().push_back(std::string("Collider ") + static_cast<Object*>(receiver)->GetClassName() + " " +
                           GetNativeMessageTable().GetMessageName(index));
}

void MeshColliderHandler(void* receiver, int index, MessageData&)
{
    TestEvents().push_back(std::string("MeshCollider ") + static_cast<Object*>(receiver)->GetClassName() + " " +
                           GetNativeMessageTable().GetMessageName(index));
}

void ScriptHandler(void* receiver, int index, MessageData&)
{
    auto* script = static_cast<TestScriptBehaviour*>(receiver);
    const MessageIdentifier& message = GetNativeMessageTable().GetMessageIdentifier(index);
    // A disabled script still gets messages that lack this option.
    if (!script->enabled && (message.options & kDontSendToDisabled))
        return;
    if (script->methods.count(message.messageName))
        TestEvents().push_back(std::string("script ") + message.messageName);
}

// Looks only at the method set. A disabled script still answers true for a method it has, and
// ScriptHandler decides whether to drop the message.
bool ScriptCanHandle(void* receiver, int index, MessageData&)
{
    auto* script = static_cast<TestScriptBehaviour*>(receiver);
    return script->methods.count(GetNativeMessageTable().GetMessageName(index)) != 0;
}

class GameObjectsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ClassRegistryBuilder builder;
        // The engine classes go first because the test classes name Component or Transform as a
        // base.
        builder.Engine(
            {RegisterClass_GameObject, RegisterClass_Component, RegisterClass_Transform, RegisterClass_NamedObject});
        // Every test base has a lower ClassID than the classes derived from it, so it is registered first.
        builder.Add<RecorderComponent, Component>(
            "TestRecorder",
            []
            {
                RegisterMessageHandler(RecorderComponent::kClassID, kDidModifyMesh, RecordMessage, 0);
                RegisterMessageHandler(RecorderComponent::kClassID, kLayersChanged, RecordMessage, 0);
                // The last argument is the parameter type the handler expects: 0 for a message
                // without data, here the class id of Component.
                RegisterMessageHandler(RecorderComponent::kClassID, kDidAddComponent, RecordMessage,
                                       Component::kClassID);
            });
        builder.Add<AdderComponent, Component>(
            "TestAdder", [] { RegisterMessageHandler(AdderComponent::kClassID, kDidModifyMesh, AdderHandler, 0); });
        builder.Add<WrongParameterComponent, Component>(
            "TestWrongParameter",
            []
            {
                RegisterMessageHandler(WrongParameterComponent::kClassID, kTransformChanged, RecordMessage,
                                       kMessageDataFloat);
                // A registration with a matching parameter beside the mismatched one shows whether
                // the refusal is limited to that one message.
                RegisterMessageHandler(WrongParameterComponent::kClassID, kDidModifyMesh, RecordMessage, 0);
            });
        builder.Add<TestCollider, Component>(
            "Collider",
            []
            {
                RegisterMessageHandler(TestCollider::kClassID, kLayersChanged, ColliderHandler, 0);
                RegisterMessageHandler(TestCollider::kClassID, kForceRecreateCollider, ColliderHandler, 0);
                RegisterMessageHandler(TestCollider::kClassID, kTransformChanged, ColliderHandler, kMessageDataInt);
            });
        builder.Add<TestMeshCollider, TestCollider>(
            "MeshCollider",
            [] { RegisterMessageHandler(TestMeshCollider::kClassID, kDidDeleteMesh, MeshColliderHandler, 0); });
        builder.Add<TestScriptBehaviour, Component>(
            "MonoBehaviour",
            [] { RegisterAllMessagesHandler(TestScriptBehaviour::kClassID, ScriptHandler, ScriptCanHandle); });
        builder.Add<TestRectTransform, Transform>("RectTransform");
        // ColliderHandler casts its receiver only to Object, so it also serves this class, which
        // is not a collider.
        builder.Add<HighIDRecorderComponent, Component>(
            "TestHighIDRecorder",
            [] { RegisterMessageHandler(HighIDRecorderComponent::kClassID, kDidModifyMesh, ColliderHandler, 0); });
        // Without a callback the class registers no handler and depends on those of its bases.
        builder.Add<HighIDMeshCollider, TestMeshCollider>("TestHighIDMeshCollider");
        builder.InitializeClassesOnly();

        // Two later definitions that disagree with the engine's: the first definitions stay.
        new MessageIdentifier("OnLayersChanged", kSendToScripts, 0);
        new MessageIdentifier("OnJointBreak", kSendToScripts, kMessageDataInt);

        // Capturing starts before the messages are numbered and ends after the tables are built,
        // so complaints from each step in between reach gStartupLog.
        LogCapture capture;
        // The order matters: handlers are registered by message, so the messages must be numbered
        // first, and the tables can be built only when the class callbacks have registered all
        // handlers.
        CreateMessageHandler();
        ClassRegistryBuilder::RunClassCallbacks();
        BuildMessageTables();
        gStartupLog = capture.Text();
    }
    void TearDown() override { ClassRegistryBuilder::Teardown(); }
};

// The initializer runs before main, so the environment is known before the tests start. gtest
// takes ownership of it, and the comma expression only supplies a value for the constant.
const bool kEnvironment = (::testing::AddGlobalTestEnvironment(new GameObjectsEnvironment), true);
}

// A function-local static is created on first use, whatever the order in which source files are
// initialized.
std::vector<std::string>& TestEvents()
{
    static std::vector<std::string> events;
    return events;
}

const std::string& StartupLogText() { return gStartupLog; }

void RecorderComponent::AwakeAfterLoad(int mode)
{
    Component::AwakeAfterLoad(mode);
    TestEvents().push_back("awake " + Who(this) + " " + std::to_string(mode));
}

void RecorderComponent::Deactivate(DeactivateOperation operation)
{
    // Recorded before the re-entry, so the event is there whatever the nested walk does.
    TestEvents().push_back("deactivate " + Who(this) + " " + std::to_string(operation));
    if (reenterOnDeactivate)
        GetGameObjectPtr()->ActivateAwakeRecursively(kNormalDeactivate);
}

void RecorderComponent::WillDestroyComponent() { TestEvents().push_back("willdestroy " + Who(this)); }

// Records the combined mask it is told; `wanted`, the component's own wish, stays as it was.
void RecorderComponent::SetWantedNotifications(int32_t mask)
{
    TestEvents().push_back("wanted " + Who(this) + " " + std::to_string(mask));
}

// The name is set before the object awakes, and the Transform is added last, to an object that is
// already active if `active` is set.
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
    AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &error);
    return go;
}

// Pass roots only: a child listed beside its parent would already be gone when its turn came. Null
// entries are skipped.
void DestroyAll(std::initializer_list<GameObject*> roots)
{
    for (GameObject* go : roots)
        if (go != nullptr)
            DestroyGameObjectHierarchy(*go);
}
