// TreeDrawer: one terrain's trees for one camera. Each frame near trees are drawn as their meshes (bent by the
// wind, one persistent tree mesh renderer per submesh, culled with the scene), trees in the cross-fade band
// still as meshes squashed towards a plane facing the camera, far trees as billboards from the imposter atlas:
// single ones in a dynamic mesh, whole far groups in the partition's prebuilt meshes. It also publishes the
// first four lights and the billboard camera frame as shader properties. Owned by a terrain renderer set;
// main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Culling/CullingParameters.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mesh/MeshIntermediateRenderer.h"

class Camera;
class Light;
class Material;
class Mesh;
class TreeImposterAtlas;
class TreePartition;
class TreeStore;

// A mesh intermediate renderer whose memory belongs to a tree drawer's arena: destroying it only runs the
// destructor. Kept from frame to frame; only its properties change.
class TreeMeshIntermediateRenderer : public MeshIntermediateRenderer
{
public:
    void Destroy() override { this->~TreeMeshIntermediateRenderer(); }
    void SetLayer(int layer) { m_Layer = layer; }

protected:
    ~TreeMeshIntermediateRenderer() override = default;
};

class TreeDrawer
{
public:
    TreeDrawer(TreeStore* store, const Vector3f& terrainPosition, int lightmapIndex);
    ~TreeDrawer();
    TreeDrawer(const TreeDrawer&) = delete;
    TreeDrawer& operator=(const TreeDrawer&) = delete;

    // The frame's drawing for the camera (the render manager's current one); the full-LOD count is not used.
    void Draw(Camera& camera, const std::vector<Light*>& lights, int maximumFullLODCount, int layer,
              float billboardDistance, float treeDistance, float crossFadeLength);
    // The partition and every tree mesh renderer made again.
    void RebuildAll();
    void ForgetTrees(float x, float y, float radius, int prototypeIndex);
    // Takes the store's last tree.
    void TakeNewTree();
    // The render entries and world boxes of this frame's mesh trees, for the camera's scene cull.
    void AppendMeshTreeNodes(std::vector<SceneNode>& nodes, std::vector<AABB>& bounds) const;

    void SetLightmapIndex(int index) { m_LightmapIndex = index; }
    int GetLightmapIndex() const { return m_LightmapIndex; }

    // For the partition's walk and the billboard meshes.
    TreeStore* GetTreeStore() const { return m_Store; }
    const Vector3f& GetTerrainPosition() const { return m_TerrainPosition; }
    const Vector3f& GetTerrainSize() const { return m_TerrainSize; }
    float GetTreeDistanceSquared() const { return m_TreeDistanceSquared; }
    float GetMeshRangeSquared() const { return m_MeshRangeSquared; }
    float GetCrossFadeLength() const { return m_CrossFadeLength; }
    int GetColorSpace() const { return m_ColorSpace; }
    const TreeImposterAtlas* GetImposterAtlas() const { return m_Atlas.get(); }
    std::vector<int32_t>& GetMeshTreeList() { return m_MeshTreeList; }
    std::vector<TreePartition*>& GetGroupBillboardList() { return m_GroupBillboardList; }
    const TreePartition* GetPartition() const { return m_Partition.get(); }
    Material* GetBillboardMaterial() const { return m_BillboardMaterial; }
    Mesh* GetIndividualBillboardMesh() const { return m_IndividualBillboardMesh; }
    // Trees drawn as single billboards in the last frame (the individual mesh's quads).
    size_t GetIndividualBillboardCount() const { return m_IndividualBillboardCount; }
    const CustomPropertyBlock& GetBillboardProperties() const { return m_BillboardProperties; }
    // The tree mesh renderer of render entry i (for tests and the cull).
    TreeMeshIntermediateRenderer* GetTreeRenderer(size_t entry) const;
    size_t GetRenderEntryCount() const { return m_RenderEntries.size(); }
    struct TreeRange
    {
        int32_t first = -1;
        int32_t count = 0;
    };
    const std::vector<TreeRange>& GetTreeRanges() const { return m_TreeRanges; }

    class Arena;

private:

    void MakeTreeMeshRenderers(size_t instance);
    void DestroyTreeMeshRenderers();
    void DropBillboardMeshes();
    void FillBillboardProperties(Camera& camera);
    void DrawBillboardMesh(Camera& camera, Mesh& mesh, int layer);
    void AnimateMeshTrees(Camera& camera, int layer, float billboardDistance);
    void PublishLights(const std::vector<Light*>& lights);
    void SetBillboardTexture();

    TreeStore* m_Store = nullptr; // not owned; null when no prototype has materials
    Material* m_BillboardMaterial = nullptr; // owned
    int32_t m_BillboardMaterialID = 0;
    CustomPropertyBlock m_BillboardProperties;
    Vector3f m_TerrainSize{0, 0, 0};
    Vector3f m_TerrainPosition{0, 0, 0};
    std::unique_ptr<TreePartition> m_Partition;
    float m_TreeDistanceSquared = 0.0f;
    float m_CrossFadeLength = 0.0f;
    float m_MeshRangeSquared = 0.0f;
    int m_LightmapIndex = -1;
    Mesh* m_IndividualBillboardMesh = nullptr; // owned
    int32_t m_IndividualBillboardMeshID = 0;
    size_t m_IndividualBillboardCount = 0;
    std::vector<int32_t> m_MeshTreeList;
    std::vector<TreePartition*> m_GroupBillboardList;
    std::unique_ptr<TreeImposterAtlas> m_Atlas;
    int m_ColorSpace = 0;
    std::unique_ptr<Arena> m_Arena;
    std::vector<SceneNode> m_RenderEntries;
    std::vector<AABB> m_RendererBounds;
    std::vector<TreeRange> m_TreeRanges;
};
