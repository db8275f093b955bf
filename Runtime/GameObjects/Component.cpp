// Component: owner link, names through the GameObject, sending to the owner's components.
#include "Runtime/GameObjects/Component.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Log/Log.h"

Component::Component(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

GameObject* Component::GetGameObjectPtr()
{
    return static_cast<GameObject*>(m_GameObject.Resolve(GameObject::kClassID));
}

const GameObject* Component::GetGameObjectPtr() const
{
    return static_cast<GameObject*>(const_cast<TaggedObjectPtr&>(m_GameObject).Resolve(GameObject::kClassID));
}

bool Component::IsActive() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive();
}

void Component::AwakeAfterLoad(int)
{
    // An owner id that names an object of another class (a damaged file) is dropped: the component is
    // then not attached.
    if (GetGameObjectPtr() == nullptr && m_GameObject.IsTagged() &&
        PPtrBase::Dereference(m_GameObject.GetInstanceID()) != nullptr)
    {
        ErrorString(std::string("The game object of component ") + GetClassName() + " can't be loaded",
                    GetInstanceID());
        m_GameObject = TaggedObjectPtr();
    }
}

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
