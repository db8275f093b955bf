// Behaviour: the enabled switch and the registration that follows it and the GameObject's activity.
#include "Runtime/GameCode/Behaviour.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/BehaviourServices.h"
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

void InstallComponentEnabledQuery()
{
    static const BehaviourServices kServices{IsComponentEnabled};
    InstallBehaviourServices(&kServices);
}
}

// Reached from IsGameObjectActive while the owner pointer is still tagged; an owner that cannot be
// found counts as inactive.
bool Behaviour::IsUnresolvedGameObjectActive() const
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
    // Registration needs both conditions: disabling a behaviour whose GameObject is inactive gives
    // false against a stored 0, so neither manager call is made.
    const bool wanted = active && m_Enabled != 0;
    if (wanted == (m_IsActiveAndEnabled != 0))
        return;
    // Set before the virtual call, so a nested update with the same outcome returns early instead
    // of registering twice.
    m_IsActiveAndEnabled = wanted ? 1 : 0;
    if (wanted)
        AddToManager();
    else
        RemoveFromManager();
}

void Behaviour::AwakeAfterLoad(int awakeMode)
{
    Component::AwakeAfterLoad(awakeMode);
    // Transfer writes m_Enabled directly, without SetEnabled, so the registration is brought into
    // line with the loaded value here.
    UpdateManagerState(IsGameObjectActive());
}

void Behaviour::Deactivate(DeactivateOperation operation)
{
    (void)operation;
    if (m_IsActiveAndEnabled == 0)
        return;
    // m_Enabled keeps its value, so a later UpdateManagerState(true) registers an enabled
    // behaviour again.
    m_IsActiveAndEnabled = 0;
    RemoveFromManager();
}

VORNA_REGISTER_CLASS(Behaviour, Component, kAbstract, .onRegister = InstallComponentEnabledQuery,
                     .init = Behaviour::CreateManagers, .cleanup = Behaviour::DestroyManagers)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(Behaviour)
