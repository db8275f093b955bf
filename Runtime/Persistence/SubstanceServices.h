// What the engine asks of the procedural system: whether it exists, its idleness, its update and its
// wait-until-idle. The system installs the table when it is created (the SubstanceArchive class's post-init
// callback) and removes it when destroyed; without a table there is no system, so callers get null and idle.
#pragma once

#include "Runtime/Core/ServiceTable.h"

class SubstanceSystem;

struct SubstanceServices
{
    static constexpr const char* kServiceName = "substance services";

    SubstanceSystem* (*GetSubstanceSystem)();
    bool (*IsSubstanceGenerationIdle)(SubstanceSystem* system);
    // The system's update (stopping: the loading thread shuts down).
    void (*WakeSubstanceSystem)(SubstanceSystem* system, bool stopping);
    // The player loop's per-frame update, before the time update.
    void (*SubstanceWakeWorkerIfIdle)();
    // Blocks until every queued link, generation and upload is done (level loading).
    void (*WaitForSubstanceIdle)();
};

inline void InstallSubstanceServices(const SubstanceServices* table)
{
    ServiceTable<SubstanceServices>::Install(table);
}

// Null when the procedural system does not exist.
inline SubstanceSystem* GetSubstanceSystem()
{
    const SubstanceServices* table = ServiceTable<SubstanceServices>::Find();
    return table != nullptr ? table->GetSubstanceSystem() : nullptr;
}
// False while the system has queued work.
inline bool IsSubstanceGenerationIdle(SubstanceSystem* system)
{
    const SubstanceServices* table = ServiceTable<SubstanceServices>::Find();
    return table == nullptr || table->IsSubstanceGenerationIdle(system);
}
inline void WakeSubstanceSystem(SubstanceSystem* system, bool stopping)
{
    if (const SubstanceServices* table = ServiceTable<SubstanceServices>::Find())
        table->WakeSubstanceSystem(system, stopping);
}
inline void SubstanceWakeWorkerIfIdle()
{
    if (const SubstanceServices* table = ServiceTable<SubstanceServices>::Find())
        table->SubstanceWakeWorkerIfIdle();
}
inline void WaitForSubstanceIdle()
{
    if (const SubstanceServices* table = ServiceTable<SubstanceServices>::Find())
        table->WaitForSubstanceIdle();
}
