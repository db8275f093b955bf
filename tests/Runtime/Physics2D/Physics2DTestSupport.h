// GameObjects with a Transform and components added the way code adds them, for the 2D physics tests.
#pragma once

#include <string>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Transform/Transform.h"

inline GameObject* NewGameObject(const Vector3f& position, const Vector3f& scale = Vector3f(1, 1, 1))
{
    GameObject* go = static_cast<GameObject*>(
        CreateObjectOfClass(GameObject::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    go->Reset();
    go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    go->Activate();
    std::string error;
    AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &error);
    go->GetTransform().SetPosition(position);
    go->GetTransform().SetLocalScale(scale);
    return go;
}

template <class T>
T* AddCollider(GameObject& go)
{
    std::string error;
    return static_cast<T*>(AddComponentUnchecked(go, T::kClassID, nullptr, nullptr, &error));
}

// The 2D contact messages as every GameObject's Transform receives them, in delivery order.
#include <vector>

#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Physics2D/CollisionListener2D.h"

struct ContactMessage2D
{
    GameObject* receiver;
    std::string message;
    // The other side's collider: the trigger parameter, or the collision record's far side.
    const Collider2D* other;
    ContactRecord2D record; // collision messages only
};

inline std::vector<ContactMessage2D>& ContactMessages2D()
{
    static std::vector<ContactMessage2D> messages;
    return messages;
}

template <const MessageIdentifier* message>
void RecordContactMessage2D(void* receiver, int, MessageData& data)
{
    ContactMessage2D entry{static_cast<Component*>(receiver)->GetGameObjectPtr(), message->messageName, nullptr, {}};
    if (data.type == kMessageDataCollision2D)
    {
        entry.record = *static_cast<const ContactRecord2D*>(data.GetPointer());
        entry.other = entry.record.receiverSideA ? entry.record.colliderB : entry.record.colliderA;
    }
    else
        entry.other = static_cast<const Collider2D*>(data.GetPointer());
    ContactMessages2D().push_back(entry);
}

// Registered on Transform (ClassID 4), which every GameObject has, before the message tables are built.
inline void RegisterContactMessageRecorder2D()
{
    RegisterMessageHandler(4, kEnterContact2D, &RecordContactMessage2D<&kEnterContact2D>, kMessageDataCollision2D);
    RegisterMessageHandler(4, kStayContact2D, &RecordContactMessage2D<&kStayContact2D>, kMessageDataCollision2D);
    RegisterMessageHandler(4, kExitContact2D, &RecordContactMessage2D<&kExitContact2D>, kMessageDataCollision2D);
    RegisterMessageHandler(4, kTriggerEnter2D, &RecordContactMessage2D<&kTriggerEnter2D>, 53);
    RegisterMessageHandler(4, kTriggerStay2D, &RecordContactMessage2D<&kTriggerStay2D>, 53);
    RegisterMessageHandler(4, kTriggerExit2D, &RecordContactMessage2D<&kTriggerExit2D>, 53);
}
