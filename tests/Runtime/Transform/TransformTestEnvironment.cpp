// Registration of the Transform tests' classes and message handlers, and the hierarchy helpers.
#include "TransformTestEnvironment.h"

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "tests/support/LogCapture.h"

namespace
{
void Record(void* receiver, int index, MessageData& data)
{
    auto* component = static_cast<Component*>(receiver);
    std::string line = std::string(component->GetName()) + " " + GetNativeMessageTable().GetMessageName(index);
    if (data.type == kMessageDataInt)
        line += " " + std::to_string(data.GetInt());
    Heard().push_back(line);
}

template <class T, class Base>
struct Thunk
{
    static inline const char* name = nullptr;
    static void Register() { ::RegisterClass(T::kClassID, Base::kClassID, name, sizeof(T), ProduceObject<T>, false); }
};

class TransformEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InitializeObjectRegistries();
        RegisterClass_Object();
        RegisterClass_EditorExtension();
        RegisterClass_GameObject();
        RegisterClass_Component();
        RegisterClass_Transform();
        Thunk<ListenerComponent, Component>::name = "Listener";
        RegisterClassCallbacks(ListenerComponent::kClassID, Thunk<ListenerComponent, Component>::Register, [] {
            RegisterMessageHandler(ListenerComponent::kClassID, kTransformChanged, Record, kMessageDataInt);
            RegisterMessageHandler(ListenerComponent::kClassID, kBeforeTransformParentChanged, Record, 0);
            RegisterMessageHandler(ListenerComponent::kClassID, kTransformParentChanged, Record, 0);
            RegisterMessageHandler(ListenerComponent::kClassID, kTransformChildrenChanged, Record, 0);
        }, nullptr, nullptr);
        Thunk<TestRectTransform, Transform>::name = "RectTransform";
        RegisterClassCallbacks(TestRectTransform::kClassID, Thunk<TestRectTransform, Transform>::Register, nullptr,
                               nullptr, nullptr);
        InitializeClasses();
        LogCapture quiet;
        CreateMessageHandler();
        CallClassInitCallbacks();
        CallClassPostInitCallbacks();
        BuildMessageTables();
    }
    void TearDown() override
    {
        CleanupClasses();
        CleanupObjectRegistries();
    }
};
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

GameObject* MakeRectObject(const std::string& name)
{
    GameObject* go = NewEmpty(name);
    std::string error;
    AddComponentUnchecked(*go, TestRectTransform::kClassID, nullptr, nullptr, &error);
    return go;
}

void Destroy(GameObject* go)
{
    if (go != nullptr)
        DestroyGameObjectHierarchy(*go);
}
