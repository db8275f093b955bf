// What the engine asks of the procedural-material system: whether it exists, its load-generation work
// and its worker. The system installs the table; until it exists, executables link
// VornaSubstanceServicesStandIn. Main thread only.
#pragma once

#include "Runtime/Core/ServiceTable.h"

class SubstanceSystem;

struct SubstanceServices
{
    static constexpr const char* kServiceName = "substance services";

    SubstanceSystem* (*GetSubstanceSystem)();
    bool (*IsSubstanceGenerationIdle)(SubstanceSystem* system);
    void (*WakeSubstanceSystem)(SubstanceSystem* system, bool force);
    void (*SubstanceWakeWorkerIfIdle)();
};

inline void InstallSubstanceServices(const SubstanceServices* table)
{
    ServiceTable<SubstanceServices>::Install(table);
}
inline const SubstanceServices& GetSubstanceServices() { return ServiceTable<SubstanceServices>::Get(); }

// Null when the procedural-material system does not exist.
inline SubstanceSystem* GetSubstanceSystem() { return GetSubstanceServices().GetSubstanceSystem(); }
// False while the system has work tagged with the current load generation.
inline bool IsSubstanceGenerationIdle(SubstanceSystem* system)
{
    return GetSubstanceServices().IsSubstanceGenerationIdle(system);
}
inline void WakeSubstanceSystem(SubstanceSystem* system, bool force)
{
    GetSubstanceServices().WakeSubstanceSystem(system, force);
}
inline void SubstanceWakeWorkerIfIdle() { GetSubstanceServices().SubstanceWakeWorkerIfIdle(); }
