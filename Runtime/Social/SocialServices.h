// What the player loop asks of the social platform (Game Center). The social module installs the table;
// until it exists, executables link VornaSocialServicesStandIn. Main thread only.
#pragma once

#include "Runtime/Core/ServiceTable.h"

struct SocialServices
{
    static constexpr const char* kServiceName = "social services";

    void (*PumpGameCenterCallbacks)();
};

inline void InstallSocialServices(const SocialServices* table) { ServiceTable<SocialServices>::Install(table); }
inline const SocialServices& GetSocialServices() { return ServiceTable<SocialServices>::Get(); }

// Runs user code (the scripts' callbacks).
inline void PumpGameCenterCallbacks() { GetSocialServices().PumpGameCenterCallbacks(); }
