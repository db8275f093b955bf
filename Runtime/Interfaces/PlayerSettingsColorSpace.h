// What the module slots' colour-space query asks of the player settings (Runtime/Interfaces sits below
// Runtime/Settings): PlayerSettings installs the table when its class registers; without it the answer
// is -1, as before loading.
#pragma once

#include "Runtime/Core/ServiceTable.h"

struct PlayerSettingsColorSpaceService
{
    static constexpr const char* kServiceName = "player settings colour space";

    // False when no PlayerSettings is loaded in slot 0 of the manager table; otherwise true with the
    // settings' colour space where the rendering capability allows it (else 0).
    bool (*activeColorSpace)(int& colorSpace);
};

// Null removes the table.
inline void InstallPlayerSettingsColorSpaceService(const PlayerSettingsColorSpaceService* table)
{
    ServiceTable<PlayerSettingsColorSpaceService>::Install(table);
}
