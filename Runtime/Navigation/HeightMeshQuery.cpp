// Height hook of the navmesh query over detail triangles and terrains.
//
// Rules kept: `heightOnTriangle` refuses a degenerate triangle instead of dividing by zero; the off-mesh height of a
// point on both coincident ends is their height.
#include "Runtime/Navigation/HeightMeshQuery.h"

#include <cmath>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Navigation/NavMeshGeometry.h"
#include "Runtime/Navigation/dtNavMesh.h"
#include "Runtime/Navigation/TerrainHeightService.h"

namespace
{
// Answers "how high is the ground here" by collecting candidate heights from two sources and
// keeping the one closest to a probe point. heightAt lifts the query point by the vertical offset
// and hands the same probe to the detail triangles and to the terrains. Each source runs its hits
// through NearestHeight, so under overlapping floors the closest surface wins, not the highest.
// Init must supply the terrain list before terrains can contribute, and that list has to outlive
// its use here because only its address is kept.
constexpr int kTerrainDataClassID = 156;

// The hit whose height is nearest the probe's; a later hit replaces it only when strictly nearer.
struct NearestHeight
{
    float probeY;
    bool found = false;
    float distance = INFINITY;
    float height = 0.0f;

    void offer(float h)
    {
        // With probeY 2.0, offers of 5.0, 1.5 and 2.5 lie 3.0, 0.5 and 0.5 away, so 1.5 is kept. A
        // NaN height fails the comparison and is ignored.
        const float d = std::fabs(h - probeY);
        if (d < distance)
        {
            distance = d;
            height = h;
            found = true;
        }
    }
};
} // namespace

void HeightMeshQuery::Init(const std::vector<HeightmapData>* heightmaps, float verticalOffset)
{
    m_Heightmaps = heightmaps;
    m_VerticalOffset = verticalOffset;
}

bool HeightMeshQuery::GetDetailHeight(const dtMeshTile* tile, const dtPolygon* polygon, const float* probe,
                                      float& height) const
{
    // The index comes from pointer distance, so the polygon must belong to this tile. Polygons
    // past detailMeshCount have no detail triangles and are refused without touching height.
    const ptrdiff_t ip = polygon - tile->polys;
    if (ip < 0 || ip >= tile->header->detailMeshCount)
        return false;
    const dtDetailSubMesh& mesh = tile->detailMeshes[ip];
    NearestHeight nearest{probe[1]};
    for (int j = 0; j < mesh.triCount; ++j)
    {
        const float* v[3];
        detailTriangleVertices(tile, polygon, mesh, j, v);
        float h;
        if (heightOnTriangle(probe, v[0], v[1], v[2], h))
            nearest.offer(h);
    }
    height = nearest.found ? nearest.height : probe[1];
    return nearest.found;
}

bool HeightMeshQuery::GetTerrainHeight(const float* probe, float& height) const
{
    if (!m_Heightmaps || m_Heightmaps->empty())
        return false;
    TerrainManagerOperations* terrains = GetTerrainManagerOperations();
    if (!terrains)
        return false;
    NearestHeight nearest{probe[1]};
    const Vector3f world(probe[0], probe[1], probe[2]);
    for (const HeightmapData& heightmap : *m_Heightmaps)
    {
        Object* data = FindOrLoadObjectFromAnyThread(heightmap.terrainData.GetInstanceID());
        // A reference that resolves to nothing, or to an object of another class, is skipped so
        // that it never reaches the terrain interface.
        if (!data || !data->IsDerivedFrom(kTerrainDataClassID))
            continue;
        float h;
        if (terrains->TerrainHeightAt(data, heightmap.position, world, h))
            nearest.offer(h);
    }
    if (nearest.found)
        height = nearest.height;
    return nearest.found;
}

NavStatus HeightMeshQuery::heightAt(const dtMeshTile* tile, const dtPolygon* polygon, const float* point,
                                    float* height) const
{
    // Point height 1.0 with offset 0.5 probes at 1.5. Detail at 1.2 and terrain at 1.9 are then
    // 0.3 and 0.4 away, so 1.2 is returned; the offset affects the choice, not the result.
    const float probe[3] = {point[0], point[1] + m_VerticalOffset, point[2]};
    float detail = 0.0f, terrain = 0.0f;
    const bool hasDetail = GetDetailHeight(tile, polygon, probe, detail);
    const bool hasTerrain = GetTerrainHeight(probe, terrain);
    if (hasDetail && hasTerrain)
    {
        // On a tie the terrain wins.
        *height = std::fabs(detail - probe[1]) < std::fabs(terrain - probe[1]) ? detail : terrain;
        return kNavSuccess;
    }
    if (hasDetail || hasTerrain)
    {
        *height = hasDetail ? detail : terrain;
        return kNavSuccess;
    }
    *height = point[1];
    // The output still holds the point's own unlifted height, so a caller must look at the status
    // to tell this from a hit.
    return kNavFailure;
}
