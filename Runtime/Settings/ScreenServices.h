// What applying quality settings asks of the screen manager: the resolution request made again. The
// player's screen manager installs the table (InstallScreenServicesProvider, Runtime/Player/ScreenManager.h).
// Main thread only.
#pragma once

#include "Runtime/Core/ServiceTable.h"

struct ScreenServices
{
    static constexpr const char* kServiceName = "screen services";

    void (*RequestScreenResolutionAgain)();
};

inline void InstallScreenServices(const ScreenServices* table) { ServiceTable<ScreenServices>::Install(table); }
inline const ScreenServices& GetScreenServices() { return ServiceTable<ScreenServices>::Get(); }

inline void RequestScreenResolutionAgain() { GetScreenServices().RequestScreenResolutionAgain(); }
