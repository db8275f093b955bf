// Registration of the Transform tests' classes and message handlers, and the hierarchy helpers.
#include "TransformTestEnvironment.h"

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "tests/support/GameObjectTestSupport.h"
#include "tests/support/LogCapture.h"

namespace
{
// The table passes the receiver as a bare pointer, so this may be registered only for classes
// derived from Component. A change with mask 1 on P is recorded as "P OnTransformChanged 1".
void Record(void* receiver, int index, MessageData& data)
{
    auto* component = static_cast<Component*>(receiver);
    std::string line = std::string(component->GetName()) + " " + GetNativeMessageTable().GetMessageName(index);
    if (data.type == kMessageDataInt)
        line += " " + std::to_string(data.GetInt());
    Heard().push_back(line);
    // Runs after the line is stored, so messages sent from inside the hook are recorded after the
    // one that triggered them.
    if (OnHeard())
        OnHeard()(line);
}

void RegisterListenerHandlers()
{
    // Only this message is registered with an int payload, the change mask; lines for the other
    // three end at the message name.
    RegisterMessageHandler(ListenerComponent::kClassID, kTransformChanged, Record, kMessageDataInt);
    RegisterMessageHandler(ListenerComponent::kClassID, kBeforeTransformParentChanged, Record, 0);
    RegisterMessageHandler(ListenerComponent::kClassID, kTransformParentChanged, Record, 0);
    RegisterMessageHandler(ListenerComponent::kClassID, kTransformChildrenChanged, Record, 0);
}

class TransformEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ClassRegistryBuilder builder;
        builder.Engine({RegisterClass_GameObject, RegisterClass_Component, RegisterClass_Transform})
            .Add<ListenerComponent, Component>("Listener", RegisterListenerHandlers)
            .Add<TestRectTransform, Transform>("RectTransform");
        LogCapture quiet;
        FinishWithMessageTables(builder);
    }
    void TearDown() override { ClassRegistryBuilder::Teardown(); }
};
// Registered during static initialisation, before the tests run; the comma expression only
// supplies a value to initialise the constant. googletest owns and deletes the environment.
const bool kEnvironment = (::testing::AddGlobalTestEnvironment(new TransformEnvironment), true);

GameObject* NewEmpty(const std::string& name)
{
    GameObject* go = static_cast<GameObject*>(
        CreateObjectOfClass(GameObject::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    go->Reset();
    go->SetName(name.c_str());
    go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    go->Activate();
    return go;
}
}

std::vector<std::string>& Heard()
{
    static std::vector<std::string> heard;
    return heard;
}

std::function<void(const std::string&)>& OnHeard()
{
    // An empty function tests false, which is how Record skips it when no test has set a hook.
    static std::function<void(const std::string&)> hook;
    return hook;
}

// The listener is added before SetParent, so it also records the messages of its own parenting;
// tests clear Heard() after building a hierarchy.
GameObject* MakeObject(const std::string& name, Transform* parent, bool listen)
{
    GameObject* go = NewEmpty(name);
    std::string error;
    AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &error);
    if (listen)
        AddComponentUnchecked(*go, ListenerComponent::kClassID, nullptr, nullptr, &error);
    if (parent != nullptr)
        go->GetTransformPtr()->SetParent(parent, kLocalPositionStays);
    return go;
}

// The object is not entered in the fixture's roots, so the caller has to destroy it.
GameObject* MakeRectObject(const std::string& name)
{
    GameObject* go = NewEmpty(name);
    std::string error;
    AddComponentUnchecked(*go, TestRectTransform::kClassID, nullptr, nullptr, &error);
    return go;
}

// Takes the whole subtree with it, so pointers to its children dangle afterwards.
void Destroy(GameObject* go)
{
    if (go != nullptr)
        DestroyGameObjectHierarchy(*go);
}
