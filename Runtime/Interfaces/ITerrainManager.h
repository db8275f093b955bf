// Slot interface of the terrain module (TerrainManager); the module registers its implementation when it starts.
#pragma once

class ITerrainManager
{
public:
    virtual ~ITerrainManager() {}
};

// The registered implementation, or null when the module is absent.
ITerrainManager* GetITerrainManager();
// Stores the implementation; null unregisters.
void SetITerrainManager(ITerrainManager* implementation);
