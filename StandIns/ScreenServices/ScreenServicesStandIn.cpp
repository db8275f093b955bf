// Stand-in for the screen manager's resolution request: only counted.
#include "StandIns/ScreenServices/ScreenServicesStandInControl.h"

// Returns the one shared record by reference. The count runs on for the whole process, so a caller
// can compare it with an earlier value or set it back itself.
ScreenServicesStandInRecord& GetScreenServicesStandInRecord()
{
    static ScreenServicesStandInRecord record;
    return record;
}

namespace ScreenServicesStandIn
{
namespace
{

void RequestScreenResolutionAgain() { ++GetScreenServicesStandInRecord().screenRequests; }

ScreenServices MakeTable()
{
    ScreenServices table{};
    table.RequestScreenResolutionAgain = RequestScreenResolutionAgain;
    return table;
}
} // namespace
} // namespace ScreenServicesStandIn

void InstallScreenServicesStandIn()
{
    // Static, so the address handed over stays valid after this returns.
    static const ScreenServices table = ScreenServicesStandIn::MakeTable();
    InstallScreenServices(&table);
}
