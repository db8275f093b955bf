// Behaviour: the enabled switch and the registration that follows it and the GameObject's activity.
#include "Runtime/GameCode/Behaviour.h"

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectSearches.h"

namespace
{
// Answers the searches' enabled query (they live below behaviours); components that are no behaviour count
// as enabled.
bool IsComponentEnabled(Component& component)
{
    if (!component.IsDerivedFrom(Behaviour::kClassID))
        return true;
    return static_cast<Behaviour&>(component).GetEnabled();
}
}

bool Behaviour::IsGameObjectActive() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive();
}

void Behaviour::SetEnabled(bool enabled)
{
    if (enabled == (m_Enabled != 0))
        return;
    m_Enabled = enabled ? 1 : 0;
    UpdateManagerState(IsGameObjectActive());
}

void Behaviour::UpdateManagerState(bool active)
{
    const bool wanted = active && m_Enabled != 0;
    if (wanted == (m_IsActiveAndEnabled != 0))
        return;
    m_IsActiveAndEnabled = wanted ? 1 : 0;
    if (wanted)
        AddToManager();
    else
        RemoveFromManager();
}

void Behaviour::AwakeAfterLoad(int awakeMode)
{
    Component::AwakeAfterLoad(awakeMode);
    UpdateManagerState(IsGameObjectActive());
}

void Behaviour::Deactivate(DeactivateOperation operation)
{
    (void)operation;
    if (m_IsActiveAndEnabled == 0)
        return;
    m_IsActiveAndEnabled = 0;
    RemoveFromManager();
}

void Behaviour::RegisterClass()
{
    // Registration runs in ClassID order: the base record must exist first.
    if (GetClassRecord(Component::kClassID) == nullptr)
        Component::RegisterClass();
    ::RegisterClass(kClassID, Component::kClassID, "Behaviour", sizeof(Behaviour), nullptr, true);
    SetComponentEnabledQuery(IsComponentEnabled);
}

void RegisterClass_Behaviour()
{
    RegisterClassCallbacks(Behaviour::kClassID, Behaviour::RegisterClass, Behaviour::CreateManagers, nullptr,
                           Behaviour::DestroyManagers);
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(Behaviour)
