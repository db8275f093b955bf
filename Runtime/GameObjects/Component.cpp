// Component: owner link, names through the GameObject, sending to the owner's components.
//
// Rules kept: a component's owner resolves only to a GameObject: one of another class is refused ("The game object
// of component %s can't be loaded", a text of this system's own; the component is then not attached); a component
// whose owner does not list it is cut loose ("The game object of component %s does not list it").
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

void Component::AwakeAfterLoad(int awakeMode)
{
    // An owner id that names an object of another class (a damaged file) is dropped: the component is
    // then not attached.
    GameObject* owner = GetGameObjectPtr();
    if (owner == nullptr && m_GameObject.IsTagged() && PPtrBase::Dereference(m_GameObject.GetInstanceID()) != nullptr)
    {
        ErrorString(std::string("The game object of component ") + GetClassName() + " can't be loaded",
                    GetInstanceID());
        m_GameObject = TaggedObjectPtr();
        return;
    }
    // Read from a file, an owner that does not list the component is dropped as well: destroying that game
    // object would leave this link naming freed memory.
    const int mode = awakeMode & ~kActivateAwakeFromLoad;
    if (owner != nullptr && mode >= kDidLoadFromDisk && mode <= kDidLoadThreaded && !owner->ListsComponent(*this))
    {
        ErrorString(std::string("The game object of component ") + GetClassName() + " does not list it",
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
