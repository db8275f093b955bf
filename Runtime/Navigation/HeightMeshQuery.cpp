// Height hook of the navmesh query over detail triangles and terrains.
#include "Runtime/Navigation/HeightMeshQuery.h"

#include <cmath>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Navigation/NavMeshGeometry.h"
#include "Runtime/Terrain/TerrainHeightService.h"

namespace
{
constexpr int kTerrainDataClassID = 156;
}

void HeightMeshQuery::Init(const std::vector<HeightmapData>* heightmaps, float verticalOffset)
{
    m_Heightmaps = heightmaps;
    m_VerticalOffset = verticalOffset;
}

bool HeightMeshQuery::GetDetailHeight(const dtMeshTile* tile, const dtPolygon* polygon, const float* probe,
                                      float& height) const
{
    const ptrdiff_t ip = polygon - tile->polys;
    if (ip < 0 || ip >= tile->header->detailMeshCount)
        return false;
    const dtDetailSubMesh& mesh = tile->detailMeshes[ip];
    bool found = false;
    float bestDistance = INFINITY;
    height = probe[1];
    for (int j = 0; j < mesh.triCount; ++j)
    {
        const uint16_t* tri = &tile->detailTris[(mesh.triBase + j) * 4];
        const float* v[3];
        for (int k = 0; k < 3; ++k)
            v[k] = tri[k] < polygon->vertCount ? &tile->verts[polygon->verts[tri[k]] * 3]
                                               : &tile->detailVerts[(mesh.vertBase + (tri[k] - polygon->vertCount)) * 3];
        float h;
        if (!heightOnTriangle(probe, v[0], v[1], v[2], h))
            continue;
        const float distance = std::fabs(h - probe[1]);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            height = h;
            found = true;
        }
    }
    return found;
}

bool HeightMeshQuery::GetTerrainHeight(const float* probe, float& height) const
{
    if (!m_Heightmaps || m_Heightmaps->empty())
        return false;
    TerrainManagerOperations* terrains = GetTerrainManagerOperations();
    if (!terrains)
        return false;
    bool found = false;
    float bestDistance = INFINITY;
    const Vector3f world(probe[0], probe[1], probe[2]);
    for (const HeightmapData& heightmap : *m_Heightmaps)
    {
        Object* data = FindOrLoadObjectFromAnyThread(heightmap.terrainData.GetInstanceID());
        if (!data || !data->IsDerivedFrom(kTerrainDataClassID))
            continue;
        float h;
        if (!terrains->TerrainHeightAt(data, heightmap.position, world, h))
            continue;
        const float distance = std::fabs(h - probe[1]);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            height = h;
            found = true;
        }
    }
    return found;
}

NavStatus HeightMeshQuery::heightAt(const dtMeshTile* tile, const dtPolygon* polygon, const float* point,
                                    float* height) const
{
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
    return kNavFailure;
}
