// The navmesh query's height hook: the ground height under a point of a polygon, from the tile's detail
// triangles and from the terrains listed under the mesh.
#pragma once

#include <vector>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Navigation/dtNavMeshQuery.h"
#include "Runtime/Serialize/PPtr.h"

// A terrain under the mesh: its origin corner and its TerrainData.
struct HeightmapData
{
    Vector3f position;
    PPtr<Object> terrainData;

    static std::string GetTypeString() { return "HeightmapData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class HeightMeshQuery : public dtHeightQuery
{
public:
    HeightMeshQuery() = default;
    ~HeightMeshQuery() override = default;
    // heightmaps: the owning NavMesh's list (not owned; may be null).
    void Init(const std::vector<HeightmapData>* heightmaps, float verticalOffset);
    NavStatus heightAt(const dtMeshTile* tile, const dtPolygon* polygon, const float* point,
                       float* height) const override;

    float GetVerticalOffset() const { return m_VerticalOffset; }

private:
    bool GetDetailHeight(const dtMeshTile* tile, const dtPolygon* polygon, const float* probe, float& height) const;
    bool GetTerrainHeight(const float* probe, float& height) const;

    const std::vector<HeightmapData>* m_Heightmaps = nullptr;
    float m_VerticalOffset = 0.0f;
};
