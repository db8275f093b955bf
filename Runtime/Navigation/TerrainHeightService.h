// The terrain manager's operation that a lower module calls, on the engine's ITerrainManager slot
// (Runtime/Interfaces): the navmesh's height query. The terrain module implements it
// (Runtime/Terrain/TerrainManager.h); while it is not registered the slot stays empty and callers get no
// terrain. The cameras' cull reaches the terrains through the cull contributors the manager registers
// (Runtime/Camera/CameraCullContributors.h), so the cameras and the render loops know no terrain.
#pragma once

#include "Runtime/Interfaces/ITerrainManager.h"
#include "Runtime/Math/Vector3.h"

class Object;

class TerrainManagerOperations : public ITerrainManager
{
public:
    // Height of a TerrainData placed with its origin corner at terrainPosition, under worldPosition;
    // false when the point lies outside the terrain.
    virtual bool TerrainHeightAt(Object* terrainData, const Vector3f& terrainPosition, const Vector3f& worldPosition,
                                 float& height) = 0;
};

// The registered terrain manager's operations, or null when no terrain module is registered.
inline TerrainManagerOperations* GetTerrainManagerOperations()
{
    return static_cast<TerrainManagerOperations*>(GetITerrainManager());
}
