// TerrainPatchRenderer: the height field of one terrain for one camera. One node per patch of every level;
// each frame a LOD pass picks the patches whose projected error stays under the pixel error, a neighbour
// pass keeps drawn patches (also across neighbouring terrains) at most one level apart, and the render pass
// hands every drawn patch to the camera as QuadTreeNodeRenderers with the splat or base-map materials. Vertex
// buffers of patches that disappear are kept for reuse. QuadTreeNodeRenderer fills a patch's buffer when the
// camera draws it. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Culling/IntermediateRenderer.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Vector3.h"

class Camera;
class Heightmap;
class Material;
class SplatMaterialSet;
class TerrainData;
class VBO;

enum PatchNodeState
{
    kPatchHidden = 0,
    kPatchSplit = 1,
    kPatchDrawn = 2,
};

enum PatchNodeFlags : uint8_t
{
    kPatchNear = 1,
    kPatchRefillVertices = 2,
    kPatchRefillIndices = 4,
};

struct PatchDrawRange
{
    int32_t firstIndexByte = 0, indexCount = 0, topology = 0, firstVertex = 0, vertexCount = 0;
    AABB localBounds;
};

struct TerrainPatchNode
{
    VBO* vertexBuffer = nullptr;
    PatchDrawRange range;
    int32_t edgeMask = -1;
    float maximumError = 1.0f;
    int32_t state = kPatchHidden;
    int32_t previousState = kPatchHidden;
    int32_t x = 0, z = 0, level = 0;
    AABB worldBounds;
    uint8_t flags = 0;
};

class TerrainPatchRenderer
{
public:
    enum Side
    {
        kTop = 0,
        kRight = 1,
        kBottom = 2,
        kLeft = 3,
    };

    TerrainPatchRenderer(int32_t terrainData, const Vector3f& position, int lightmapIndex);
    ~TerrainPatchRenderer();
    TerrainPatchRenderer(const TerrainPatchRenderer&) = delete;
    TerrainPatchRenderer& operator=(const TerrainPatchRenderer&) = delete;

    void SetNeighbors(TerrainPatchRenderer* left, TerrainPatchRenderer* top, TerrainPatchRenderer* right,
                      TerrainPatchRenderer* bottom);
    TerrainPatchRenderer* GetNeighbor(Side side) const { return m_Neighbors[side]; }

    // The LOD pass with an explicit eye (the camera's position, viewport height and field of view).
    void SelectLevels(const Vector3f& cameraPosition, float viewportHeight, float fieldOfView, int maximumLOD,
                      float pixelError, float baseMapDistance);
    void SelectLevels(const Camera& camera, int maximumLOD, float pixelError, float baseMapDistance);
    void EnforceNeighbourLevels();
    // Submits the drawn patches to the camera's intermediate renderers (the global list without one).
    void Render(Camera* camera, int layer, bool castShadows, Material* materialTemplate);

    VBO* AcquireVertexBuffer();
    void ReleaseVertexBuffer(TerrainPatchNode& node);
    void ReleaseAllBuffers();
    void Rebuild();
    void RecomputeErrors();
    void RecomputeBounds();

    TerrainPatchNode* FindNode(int x, int z, int level);
    TerrainPatchNode* FindNode(int x, int z, int level, TerrainPatchRenderer*& owner);
    // Bits (1 << direction) for the sides at full resolution (Part of the strips' mask order).
    int ComputeEdgeMask(const TerrainPatchNode& node);

    const Heightmap* ResolveHeightmap() const;
    TerrainData* ResolveTerrainData() const;
    std::vector<TerrainPatchNode>& GetNodes() { return m_Nodes; }
    int GetLevels() const { return m_Levels; }
    int GetLightmapIndex() const { return m_LightmapIndex; }
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }
    int32_t GetTerrainDataID() const { return m_TerrainData; }
    size_t GetFreeBufferCount() const { return m_FreeBuffers.size(); }
    SplatMaterialSet& GetSplatMaterials() { return *m_SplatMaterials; }
    // Submitted renderers so far (for the scene's statistics and the tests).
    int GetSubmittedCount() const { return m_Submitted; }

private:
    void BuildNodes();
    TerrainPatchNode& Root() { return m_Nodes.back(); }
    int Slot(int x, int z, int level) const;
    void Select(TerrainPatchNode& node);
    void SetSubtree(TerrainPatchNode& node, int state);
    void ClearPreviousStates(TerrainPatchNode& node);
    void Enforce(TerrainPatchNode& node);
    void ForceDrawn(TerrainPatchNode& node);
    TerrainPatchNode* Child(const TerrainPatchNode& node, int index);
    TerrainPatchNode* Parent(const TerrainPatchNode& node);
    TerrainPatchNode* Neighbour(const TerrainPatchNode& node, int direction, TerrainPatchRenderer*& owner);
    bool IsNear(const TerrainPatchNode& node) const;
    void RenderNode(TerrainPatchNode& node);
    void Submit(TerrainPatchNode& node);

    TerrainPatchRenderer* m_Neighbors[4] = {};
    Vector3f m_Scale{1, 1, 1};
    std::vector<TerrainPatchNode> m_Nodes;
    int m_Levels = 0;
    std::unique_ptr<SplatMaterialSet> m_SplatMaterials;
    Vector3f m_Position;
    bool m_CastShadows = true;
    Vector3f m_CameraPosition;
    int m_FinestLevel = 0;
    float m_ErrorScaleSquared = 0.0f;
    float m_BaseMapDistanceSquared = 0.0f;
    int m_Layer = 0;
    Camera* m_Camera = nullptr;
    Material* m_BaseMapMaterial = nullptr;
    Material** m_SplatMaterialArray = nullptr;
    int m_SplatMaterialCount = 0;
    int32_t m_TerrainData;
    int m_LightmapIndex;
    std::vector<VBO*> m_FreeBuffers;
    int m_Submitted = 0;
};

// One drawn patch with one material, for one camera's render; from a fixed-block pool.
class QuadTreeNodeRenderer : public IntermediateRenderer
{
public:
    static QuadTreeNodeRenderer* Create(const Matrix4x4f& matrix, const AABB& localBounds, int32_t material, int layer,
                                        bool castShadows, bool receiveShadows, Camera* camera);
    void AttachPatch(TerrainPatchRenderer* renderer, TerrainPatchNode* node)
    {
        m_PatchRenderer = renderer;
        m_Node = node;
    }
    void Render(int subsetIndex, const VertexChannelBindings& channels) override;
    void MeshDestroyed() override {}
    void Destroy() override;

protected:
    ~QuadTreeNodeRenderer() override = default;

private:
    QuadTreeNodeRenderer() = default;
    TerrainPatchRenderer* m_PatchRenderer = nullptr;
    TerrainPatchNode* m_Node = nullptr;
};

// The patch vertices (Part of the mesh layout: position, normal, uv0 = uv1), their refill and the indices.
struct PatchVertexWriters
{
    uint8_t* position;
    int positionStride;
    uint8_t* normal;
    int normalStride;
    uint8_t* uv;
    int uvStride;
};
void WritePatchVertices(const Heightmap& heightmap, const PatchVertexWriters& writers, int px, int pz, int level,
                        const TerrainPatchRenderer* renderer);
void RefreshPatchVertices(const Heightmap& heightmap, VBO& buffer, PatchDrawRange& range, int px, int pz, int level,
                          const TerrainPatchRenderer* renderer);
void RefreshPatchIndices(VBO& buffer, PatchDrawRange& range, int edgeMask);
// Live pool blocks and the pool's release at clean-up (only when none is in use).
int GetLiveQuadTreeNodeRendererCount();
void CleanupQuadTreeNodeRendererPool();
