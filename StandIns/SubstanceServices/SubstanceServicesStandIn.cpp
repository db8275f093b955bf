// Stand-in for the procedural-material system: there is none, so nothing is woken.
#include "StandIns/SubstanceServices/SubstanceServicesStandInControl.h"

namespace SubstanceServicesStandIn
{
namespace
{

// Fills the substance service table with functions that do no work, then registers it. The system
// lookup yields null and the idle query answers true for whatever it is given, so a caller that
// polls for idle gets its answer at once.
SubstanceSystem* GetSubstanceSystem() { return nullptr; }

bool IsSubstanceGenerationIdle(SubstanceSystem* system) { return true; }

void WakeSubstanceSystem(SubstanceSystem* system, bool force) {}

void SubstanceWakeWorkerIfIdle() {}

SubstanceServices MakeTable()
{
    SubstanceServices table{};
    table.GetSubstanceSystem = GetSubstanceSystem;
    table.IsSubstanceGenerationIdle = IsSubstanceGenerationIdle;
    table.WakeSubstanceSystem = WakeSubstanceSystem;
    table.SubstanceWakeWorkerIfIdle = SubstanceWakeWorkerIfIdle;
    return table;
}
} // namespace
} // namespace SubstanceServicesStandIn

void InstallSubstanceServicesStandIn()
{
    // Static because InstallSubstanceServices receives its address, which therefore stays valid
    // after this function returns.
    static const SubstanceServices table = SubstanceServicesStandIn::MakeTable();
    InstallSubstanceServices(&table);
}
