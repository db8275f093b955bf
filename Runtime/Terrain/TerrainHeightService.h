// The terrain manager's operations that other modules call, on the engine's ITerrainManager slot
// (Runtime/Interfaces): the navmesh's height query, the camera's cull and its trees. The terrain module implements
// them (Runtime/Terrain/TerrainManager.h); while it is not registered the slot stays empty and callers get
// no terrain.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Interfaces/ITerrainManager.h"
#include "Runtime/Math/Vector3.h"

class AABB;
class Object;
struct SceneNode;

class TerrainManagerOperations : public ITerrainManager
{
public:
    // Height of a TerrainData placed with its origin corner at terrainPosition, under worldPosition;
    // false when the point lies outside the terrain.
    virtual bool TerrainHeightAt(Object* terrainData, const Vector3f& terrainPosition, const Vector3f& worldPosition,
                                 float& height) = 0;
    // For the camera being rendered (the render manager's current camera), before its scene is culled:
    // chooses the patches of every terrain on a layer of the mask and adds them to the camera's
    // intermediate renderers.
    virtual void CullTerrainsForCamera(uint32_t cullingMask) = 0;
    // For the same camera, while its scene is culled: the tree mesh renderers the terrains draw this frame,
    // each node with its world box at the same index, culled with the scene's renderers.
    virtual void AppendTreeRenderNodes(std::vector<AABB>& bounds, std::vector<SceneNode>& nodes) = 0;
};

// The registered terrain manager's operations, or null when no terrain module is registered.
inline TerrainManagerOperations* GetTerrainManagerOperations()
{
    return static_cast<TerrainManagerOperations*>(GetITerrainManager());
}
