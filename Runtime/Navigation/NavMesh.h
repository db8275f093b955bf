// NavMesh (ClassID 194): the asset holding a level's baked navigation mesh as a tile set, and the
// terrains under it. Loading builds the runtime navmesh, one query object and, when needed, the
// height query. Main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/Navigation/HeightMeshQuery.h"

class dtNavMesh;
class dtNavMeshQuery;

class NavMesh : public NamedObject
{
public:
    static constexpr int kClassID = 194;
    // Search nodes of the asset's query object.
    static constexpr int kQueryNodeCount = 2048;

    NavMesh(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    ~NavMesh() override;
    int VirtualGetClassID() const override { return kClassID; }
    void AwakeAfterLoad(int awakeMode) override;
    VORNA_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // (Re)builds the runtime objects from the stored tile set; failures log "Creating NavMesh failed".
    void BuildRuntime();
    // Tells the navigation manager first, then frees the runtime navmesh, the query and the height query.
    void ReleaseRuntime();

    dtNavMesh* GetNavMesh() const { return m_NavMesh; }
    dtNavMeshQuery* GetNavMeshQuery() const { return m_NavMeshQuery; }
    const HeightMeshQuery* GetHeightMeshQuery() const { return m_HeightMeshQuery; }
    const std::vector<uint8_t>& GetMeshData() const { return m_MeshData; }
    void SetMeshData(const std::vector<uint8_t>& data) { m_MeshData = data; }
    std::vector<HeightmapData>& GetHeightmaps() { return m_Heightmaps; }

    static void RegisterClass();

private:
    std::vector<uint8_t> m_MeshData;
    std::vector<HeightmapData> m_Heightmaps;
    dtNavMesh* m_NavMesh = nullptr;               // owned
    dtNavMeshQuery* m_NavMeshQuery = nullptr;     // owned
    HeightMeshQuery* m_HeightMeshQuery = nullptr; // owned; the query's height hook points at it
};

void RegisterClass_NavMesh();
