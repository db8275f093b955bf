// What the scripting bridge asks of the shell's trusted clock (Classes/TrustedClock.h): load the saved
// baseline, save a new one, the offset in seconds by which the wall clock ran ahead of real time, and
// whether the last offset found no real time passed. The shell installs the table
// (InstallTrustedClockServices). Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/ServiceTable.h"

struct TrustedClockServices
{
    static constexpr const char* kServiceName = "trusted clock services";

    void (*Load)();
    void (*Save)();
    int64_t (*GetOffset)();
    uint8_t (*WasReset)();
};

inline void InstallTrustedClockServicesTable(const TrustedClockServices* table)
{
    ServiceTable<TrustedClockServices>::Install(table);
}
inline const TrustedClockServices& GetTrustedClockServices() { return ServiceTable<TrustedClockServices>::Get(); }
