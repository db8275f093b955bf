// Level loading as the scripting bridge's natives reach it: the bridge sits below level loading, so the
// level loader installs this table (InitializeEngineNoGraphics does, through InstallLevelLoadingServices).
#pragma once

#include <string>

#include "Runtime/Core/ServiceTable.h"

class AsyncOperation;

struct LevelLoadingServices
{
    static constexpr const char* kServiceName = "Level loading services";
    // The level by name (index -1) or index, loaded in the background; null when it cannot be resolved
    // (logged). The caller owns one reference of the operation.
    AsyncOperation* (*loadLevelAsync)(const std::string& levelName, int levelIndex, bool additive,
                                      bool mustCompleteNextFrame);
};

inline void InstallLevelLoadingServicesTable(const LevelLoadingServices* table)
{
    ServiceTable<LevelLoadingServices>::Install(table);
}
inline const LevelLoadingServices& GetLevelLoadingServices() { return ServiceTable<LevelLoadingServices>::Get(); }

// The level loader's own table (defined in VornaLevelLoading).
void InstallLevelLoadingServices();
