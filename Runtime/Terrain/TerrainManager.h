// TerrainManager: the terrain module's ITerrainManager. The list of enabled terrains and the active one,
// the per-camera cull and draw of all terrains (renderer sets, dirty flags, patch levels, neighbour
// constraints, patch and tree rendering, the tree renderers for the scene cull), height queries for the navmesh, and the terrain sizes for physics.
// One instance, installed by the TerrainData class initialisation. Main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Navigation/TerrainHeightService.h"

class AABB;
class Heightmap;
class NativeTerrain;
struct SceneNode;

class TerrainManager : public TerrainManagerOperations
{
public:
    TerrainManager() = default;
    ~TerrainManager() override = default;

    Vector3f GetTerrainSize(const Heightmap& heightmap) const;
    bool TerrainHeightAt(Object* terrainData, const Vector3f& terrainPosition, const Vector3f& worldPosition,
                         float& height) override;
    // For the camera being rendered (the render manager's current camera), before its scene is culled:
    // chooses the patches of every terrain on a layer of the mask and adds them to the camera's
    // intermediate renderers.
    void CullTerrainsForCamera(uint32_t cullingMask);
    // For the same camera, while its scene is culled: the tree mesh renderers the terrains draw this frame,
    // each node with its world box at the same index, culled with the scene's renderers.
    void AppendTreeRenderNodes(std::vector<AABB>& bounds, std::vector<SceneNode>& nodes);
    void SetLightmapIndexForAll(int index);
    void AddTerrain(NativeTerrain* terrain);
    void RemoveTerrain(NativeTerrain* terrain);
    NativeTerrain* GetActiveTerrain() const { return m_ActiveTerrain; }
    const std::vector<NativeTerrain*>& GetActiveTerrains() const { return m_ActiveTerrains; }
    const std::vector<NativeTerrain*>& GetVisibleTerrains() const { return m_VisibleTerrains; }
    void ReleaseGraphicsResources();
    void RestoreGraphicsResources() {}
    // A terrain being destroyed leaves every list (and every neighbour link that names it).
    void ForgetTerrain(NativeTerrain* terrain);

private:
    std::vector<NativeTerrain*> m_VisibleTerrains;
    std::vector<NativeTerrain*> m_ActiveTerrains;
    NativeTerrain* m_ActiveTerrain = nullptr;
};

// The installed manager, or null before the TerrainData class initialisation and after its clean-up.
TerrainManager* GetTerrainManager();
void InstallTerrainManager();
void UninstallTerrainManager();
