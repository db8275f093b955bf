// Component: owner link, names through the GameObject, sending to the owner's components.
#include "Runtime/GameObjects/Component.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"

Component::Component(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

GameObject* Component::GetGameObjectPtr() { return static_cast<GameObject*>(m_GameObject.Resolve()); }

const GameObject* Component::GetGameObjectPtr() const
{
    return static_cast<GameObject*>(const_cast<TaggedObjectPtr&>(m_GameObject).Resolve());
}

bool Component::IsActive() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive();
}

void Component::AwakeAfterLoad(int) { m_GameObject.Resolve(); }

const char* Component::GetName() const
{
    if (const GameObject* gameObject = GetGameObjectPtr())
        return gameObject->GetName();
    return GetClassName();
}

void Component::SetName(const char* name)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SetName(name);
}

void Component::SendNativeMessage(const MessageIdentifier& message, MessageData& data)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SendNativeMessage(message, data);
}

VORNA_REGISTER_CLASS(Component, EditorExtension, kConcrete)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(Component)
