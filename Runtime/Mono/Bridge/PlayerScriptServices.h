// What the script API's natives ask of the player: the index of the loaded level and the screen manager's
// size, density and sleep time-out. The bridge sits below the player, so the player installs this table
// (InstallPlayerEngineFunctions, through InstallPlayerScriptServices). Main thread only.
#pragma once

#include "Runtime/Core/ServiceTable.h"

struct PlayerScriptServices
{
    static constexpr const char* kServiceName = "player script services";

    // -1 before the first level is loaded.
    int (*loadedLevelIndex)();
    // In pixels; 0 without a screen manager.
    int (*screenWidth)();
    int (*screenHeight)();
    float (*screenDPI)();
    // Seconds; -1 keeps the screen from sleeping. Nothing without a screen manager.
    void (*setSleepTimeout)(int seconds);
};

inline void InstallPlayerScriptServicesTable(const PlayerScriptServices* table)
{
    ServiceTable<PlayerScriptServices>::Install(table);
}
inline const PlayerScriptServices& GetPlayerScriptServices() { return ServiceTable<PlayerScriptServices>::Get(); }

// The player's own table (defined in VornaPlayerRuntime).
void InstallPlayerScriptServices();
