// CarvingState: cuts the boxes of carving obstacles out of the baked navmesh at run time. One entry per
// carving obstacle keeps the box it was last cut with; removed and moved boxes leave dirty regions. Once a
// frame the obstacles that moved enough are collected, every affected tile is restored from the level's
// stored tile set and cut again with all carving obstacles over it. Main thread only.
#pragma once

#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Navigation/CarvedTileMesh.h"

class NavMeshManager;
class NavMeshObstacle;
class dtNavMesh;
struct dtMeshTile;

struct CarveEntry
{
    Matrix4x4f localToWorld;
    Vector3f halfExtents;
    Vector3f boundsMin;
    Vector3f boundsMax;
    NavMeshObstacle* obstacle = nullptr;
};

class CarvingState
{
public:
    void AddObstacle(NavMeshObstacle* obstacle, int& position);
    void RemoveObstacle(int& position);
    // True when at least one tile was restored. The tile set comes from the current NavMeshSettings.
    bool Update(NavMeshManager& manager);
    // The same on a given navmesh and its stored tile set.
    bool UpdateTiles(dtNavMesh& navMesh, const uint8_t* tileSet, size_t tileSetSize);

    const std::vector<CarveEntry>& entries() const { return m_Entries; }
    int dirtyRegionCount() const { return int(m_Dirty.size()); }

    // The hull of one box grown by the agent's radius sideways and its height downwards, in tile-centred
    // coordinates (centre c); false (no hull) for a box with an axis of no length.
    static bool BuildHull(const CarveEntry& entry, const Vector3f& c, float radius, float height, CarveHull& hull);
    // Cuts the tile in slot `slot` with the entries in order; true when it was swapped for a cut one.
    static bool CarveTile(dtNavMesh& navMesh, int slot, const std::vector<const CarveEntry*>& obstacles);

private:
    struct Region
    {
        Vector3f min, max;
    };
    std::vector<CarveEntry> m_Entries;
    std::vector<Region> m_Dirty;
};
