// What the engine's player asks of the hardware statistics report: send it once during the graphics
// start-up, release its download at clean-up. The shell installs the table (InstallHardwareStatsServices,
// Classes/HardwareStats/HardwareStats.h); without it nothing is sent. Main thread only.
#pragma once

#include "Runtime/Core/ServiceTable.h"

struct HardwareStatsServices
{
    static constexpr const char* kServiceName = "hardware statistics services";

    void (*SendHardwareStats)();
    void (*ReleaseHardwareStatsRequest)();
};

inline void InstallHardwareStatsServicesTable(const HardwareStatsServices* table)
{
    ServiceTable<HardwareStatsServices>::Install(table);
}
// The report is fire-and-forget: an absent provider sends nothing.
inline void SendHardwareStats()
{
    if (const HardwareStatsServices* table = ServiceTable<HardwareStatsServices>::Find())
        table->SendHardwareStats();
}
inline void ReleaseHardwareStatsRequest()
{
    if (const HardwareStatsServices* table = ServiceTable<HardwareStatsServices>::Find())
        table->ReleaseHardwareStatsRequest();
}
