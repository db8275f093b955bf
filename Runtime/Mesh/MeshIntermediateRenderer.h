// Intermediate renderers that draw one submesh of a mesh (terrain details and trees, the UI canvas), from
// fixed-block pools, listed in a camera's list or the renderer scene's. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Culling/IntermediateRenderer.h"
#include "Runtime/Mesh/Mesh.h"

class MeshIntermediateRenderer : public IntermediateRenderer, public MeshUserListener
{
public:
    MeshIntermediateRenderer() : m_MeshNode(this) {}

    // Nothing without a mesh; the overrides go to the device, then the stored submesh is drawn.
    void Render(int subsetIndex, const VertexChannelBindings& channels) override;
    int GetSubsetIndex(int) const override { return m_SubMeshIndex; }
    void MeshDestroyed() override { m_Mesh = nullptr; }

    // Stores the mesh (joining its user list) and the submesh (0 when outside the mesh's submeshes),
    // then the common set-up.
    void Initialize(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localAABB, PPtr<Material> material, int layer,
                    bool castShadows, bool receiveShadows, int subMeshIndex);
    Mesh* GetMesh() const { return m_Mesh; }
    void Destroy() override;

protected:
    ~MeshIntermediateRenderer() override = default;

private:
    UserListNode m_MeshNode;
    Mesh* m_Mesh = nullptr; // null when none or destroyed
    int32_t m_SubMeshIndex = 0;
};

class MeshIntermediateRendererWithDistanceSortingOrder : public MeshIntermediateRenderer
{
public:
    explicit MeshIntermediateRendererWithDistanceSortingOrder(uint16_t order) : m_SortingOrder(order) {}
    uint16_t GetDistanceSortingOrder() const override { return m_SortingOrder; }
    void Destroy() override;

protected:
    ~MeshIntermediateRendererWithDistanceSortingOrder() override = default;

private:
    uint16_t m_SortingOrder;
};

// Creates, initialises and lists a renderer: in the camera's list when one is given, else in the renderer
// scene's. The local box is the mesh's bounds, or an empty box without a mesh.
MeshIntermediateRenderer* AddMeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Material> material,
                                                      int layer, bool castShadows, bool receiveShadows,
                                                      int subMeshIndex, IntermediateRenderers* cameraList);
MeshIntermediateRenderer* AddMeshIntermediateRendererWithDistanceSortingOrder(
    const Matrix4x4f& matrix, Mesh* mesh, uint16_t sortingOrder, const AABB& localAABB, PPtr<Material> material,
    int layer, bool castShadows, bool receiveShadows, int subMeshIndex, IntermediateRenderers* cameraList);

// The pools' blocks in use, and their release at engine clean-up (only when no block is in use).
int GetLiveIntermediateRendererCount();
void CleanupIntermediateRendererPools();
