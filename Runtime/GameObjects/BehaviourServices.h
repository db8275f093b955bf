// What modules below the behaviours ask of them: whether a component is enabled. The behaviours install
// the table when their class registers; without it every component counts as enabled.
#pragma once

#include "Runtime/Core/ServiceTable.h"

class Component;

struct BehaviourServices
{
    static constexpr const char* kServiceName = "behaviour services";

    // The enabled flag of a behaviour; components that are no behaviour count as enabled.
    bool (*isComponentEnabled)(Component& component);
};

inline void InstallBehaviourServices(const BehaviourServices* table)
{
    ServiceTable<BehaviourServices>::Install(table);
}

// True without the table.
inline bool IsComponentEnabledByBehaviours(Component& component)
{
    const BehaviourServices* services = ServiceTable<BehaviourServices>::Find();
    return services == nullptr || services->isComponentEnabled(component);
}
