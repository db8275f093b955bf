// Renderer (ClassID 25), the component form of a drawable, and MeshRenderer (ClassID 23). A renderer owns
// its material list (with the instances it made of shared materials), lightmap and shadow settings, the
// sorting layer and order and its shader property overrides, and keeps its node in the renderer scene in
// step with its enabled state, its game object's activity, its transform and its bounds: enabling only
// queues it (the player loop adds queued renderers once per frame), disabling removes it at once, and
// transform or bounds changes mark it and queue its node once. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Culling/BaseRenderer.h"
#include "Runtime/Culling/CullingParameters.h"
#include "Runtime/GameObjects/Component.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/BackRefList.h"

class LODGroup;
class Transform;
class Renderer;

// Membership of a renderer in the renderers-to-update list; prev is null while unlinked.
struct RendererListNode
{
    RendererListNode* prev = nullptr;
    RendererListNode* next = nullptr;
    Renderer* owner = nullptr;
    bool IsLinked() const { return prev != nullptr; }
};

class Renderer : public Component, public BaseRenderer
{
public:
    static constexpr int kClassID = 25;

    Renderer(MemoryLabel label, ObjectCreationMode mode, RendererType type = kRendererUnknown);
    ~Renderer() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void SetWantedNotifications(int32_t mask) override;
    void Deactivate(DeactivateOperation operation) override;

    // ---- What culling and the loops read ----
    void UpdateTransformInfo() override;
    void RendererBecameVisible() override { BecameVisible(); }
    void RendererBecameInvisible() override { BecameInvisible(); }
    int GetLayer() const override;
    int GetMaterialCount() const override { return static_cast<int>(m_Materials.size()); }
    PPtr<Material> GetMaterial(int index) const override;
    int GetSubsetIndex(int index) const override;

    virtual void BecameVisible();
    virtual void BecameInvisible();
    // Writes the local bounds of what the renderer draws (the base draws nothing).
    virtual void UpdateLocalAABB() {}
    virtual void SetSubsetIndex(int index, int subset);
    virtual void UpdateSceneMembership();

    // ---- Scene membership ----
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool GetHasContent() const { return m_HasContent; }
    void SetHasContent(bool hasContent);
    // Enabled, with content, on a game object that is active.
    bool ShouldBeInScene() const;
    void RemoveFromScene();
    void SetInUpdateList(bool inList);
    bool IsInUpdateList() const { return m_UpdateListNode.IsLinked(); }
    // Lets every queued renderer update its scene membership (once per frame, from the player loop).
    static void ProcessUpdateList();
    SceneHandle GetSceneHandle() const { return m_SceneHandle; }
    void SetSceneHandle(SceneHandle handle) { m_SceneHandle = handle; }
    void BoundsChanged();
    void TransformChanged();
    void LayerChanged();
    void RefreshSceneNode();
    void RefreshLODInScene();
    bool IsVisibleInScene() const { return m_IsVisibleInScene; }
    // The transform that places the drawn geometry: a static batch's root (or the identity transform),
    // else the game object's. Null without either.
    Transform* GetTransform();

    // ---- Materials and subsets ----
    // Shorter lists drop the last slots, longer ones add empty slots; a subset list follows the count.
    void SetMaterialCount(int count);
    // The caller keeps the index below the count.
    void SetMaterial(PPtr<Material> material, int index);
    // The material in a slot as assigned (null for an empty slot or an index outside the list).
    Material* GetSharedMaterial(int index) const;
    // Assigns a slot, growing the list to reach it; the slot's own instance, if any, is no longer used.
    void SetSharedMaterial(int index, Material* material);
    // The renderer's own instance of the material in a slot: on the first request a copy of the shared
    // material (its properties, named "<name> (Instance)") is made and put in the slot, so the shared
    // material is never changed through it; later requests return the same copy. Null for an empty slot.
    Material* GetOwnMaterial(int index);
    // The same, growing the list to reach the index first.
    Material* GetInstantiatedMaterial(int index, bool noWarning);
    // True when the slot holds an instance this renderer made.
    bool IsOwnInstance(int index) const;
    const std::vector<uint32_t>& GetSubsetIndices() const { return m_SubsetIndices; }
    void SyncSubsetIndexCount();
    void ClearSubsetIndices();
    void SetStaticBatchRoot(PPtr<Transform> root) { m_StaticBatchRoot = root; }

    // ---- Overrides, lightmaps, probes and sorting ----
    CustomPropertyBlock& GetOrCreateCustomProperties();
    void ClearCustomProperties();
    Vector3f GetLightProbeSamplePosition(const Vector3f& point) const;
    bool GetUseLightProbes() const { return m_UseLightProbes; }
    // Asks the caches for the material slots' array (a block of its own) and the object's first line (its
    // class's table, which the slots' calls go through), and for the line of the light-probe flag; used by
    // loops over thousands of renderers a few renderers ahead.
    void PrefetchMaterialSlots() const
    {
        __builtin_prefetch(this);
        __builtin_prefetch(m_Materials.data());
    }
    void PrefetchLightProbeFlag() const { __builtin_prefetch(&m_UseLightProbes); }
    void SetUseLightProbes(bool v) { m_UseLightProbes = v; }
    void SetLightProbeAnchor(PPtr<Transform> anchor) { m_LightProbeAnchor = anchor; }
    int GetLastLightProbeCell() const { return m_LightProbeCell; }
    void SetLastLightProbeCell(int cell) { m_LightProbeCell = cell; }
    uint32_t GetSortingLayerID() const;
    int16_t GetSortingOrder() const { return m_SortingOrder; }
    int16_t GetSortingLayerIndex() const { return m_SortingLayer; }

    // The LOD group that claimed this renderer (set and cleared by the group).
    LODGroup* GetLODGroup() const { return m_LODGroup; }
    void SetLODGroup(LODGroup* group) { m_LODGroup = group; }

    // Class set-up: the message handlers and the scene's handle callback; clean-up forgets the identity
    // transform.
    static void InitializeClass();
    static void CleanupClass();
    static void RegisterClass();

protected:
    std::vector<PPtr<Material>> m_Materials;

private:
    static RendererListNode& UpdateListHead();
    void LinkAtFront();
    void Unlink();

    SceneHandle m_SceneHandle = kInvalidSceneHandle;
    RendererListNode m_UpdateListNode;
    std::vector<int32_t> m_OwnInstanceIDs; // the instances made by GetOwnMaterial
    std::vector<uint32_t> m_SubsetIndices;
    PPtr<Transform> m_StaticBatchRoot;
    LODGroup* m_LODGroup = nullptr;
    std::unique_ptr<CustomPropertyBlock> m_OwnedProperties; // the block the base's reference points at
    bool m_Enabled = true;
    bool m_HasContent = true;
    bool m_UseLightProbes = false;
    PPtr<Transform> m_LightProbeAnchor;
    int32_t m_LightProbeCell = -1;
    uint32_t m_SortingLayerID = 0;
    int16_t m_SortingOrder = 0;
    int16_t m_SortingLayer = 0; // index of m_SortingLayerID relative to the default layer
};

// Sends "OnWillRenderObject" to the game objects of the renderers, in order, with the scene's additions
// and removals held; the camera calls it between culling and the visible nodes' transform copy.
void SendWillRenderObject(BaseRenderer* const* renderers, uint64_t count);

// The bounds of what the game object's enabled renderer with content draws, in the game object's local
// space (what components fit their sizes to); false without such a renderer.
bool GetRendererLocalBounds(GameObject& gameObject, AABB& bounds);

class Mesh;
struct BatchInstance;
struct SubMesh;

// MeshRenderer (ClassID 23): draws the mesh its mesh filter names, one submesh per material. It follows the
// mesh through the mesh's change messages, keeps a private copy with a non-uniform scale baked in (the device
// then gets a position-and-rotation matrix), and draws runs of instances through static or dynamic batching.
class MeshRenderer : public Renderer
{
public:
    static constexpr int kClassID = 23;

    MeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~MeshRenderer() override;
    int VirtualGetClassID() const override { return kClassID; }

    void AwakeAfterLoad(int awakeMode) override;
    void Deactivate(DeactivateOperation operation) override;
    // The mesh's bounds, or the union of the bounds of the submeshes a static batch draws; zero without a mesh.
    void UpdateLocalAABB() override;
    void SetSubsetIndex(int index, int subset) override;
    void Render(int subsetIndex, const VertexChannelBindings& channels) override;
    // The cached mesh's instance id when the renderer draws part of a combined mesh, else 0.
    int GetStaticBatchIndex() const override;
    uint32_t GetMeshKey() const override;

    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMesh() const { return m_MeshReference; }
    void UpdateCachedMesh();
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    // The mesh to draw: the scaled copy under a non-uniform scale, else the cached mesh; null without one.
    Mesh* GetMeshForRendering();
    void DropScaledMesh();
    bool HasScaledMesh() const { return m_ScaledMesh != nullptr; }
    Mesh* GetScaledMesh() const;

    // Handlers of the mesh's messages and of transform changes (change mask).
    void OnTransformChanged(int changeMask);
    void OnMeshBoundsChanged();
    void OnMeshDeleted();
    void OnMeshModified();

    // Draws the instances (all mesh renderers of one pass) in runs of static or dynamic batches.
    static void RenderMultiple(const BatchInstance* instances, size_t count, const VertexChannelBindings& channels);
    static bool CanDynamicBatch(const Mesh& mesh, uint32_t channelMask, uint32_t vertexCount);
    // The build settings' dynamic batching switch (on until the layer that owns the settings says otherwise):
    // off, every run that is not a static batch is drawn one by one.
    static void SetDynamicBatching(bool enabled);
    static bool IsDynamicBatching();
    static const SubMesh& GetSubMesh(const Mesh& mesh, int index);
    // Asks the caches for the lines the batching reads of this renderer (its subset list and its mesh
    // fields), so a run of thousands of renderers scattered in memory is not waited on one at a time.
    void PrefetchForBatching() const
    {
        __builtin_prefetch(&GetSubsetIndices());
        __builtin_prefetch(&m_CachedMesh);
        __builtin_prefetch(&m_ScaledMeshDirty);
    }

    static void InitializeClass();
    static void RegisterClass();

private:
    struct ScaledMesh
    {
        Matrix4x4f scale;
        PPtr<Mesh> copy; // resolved on use: a clean-up of all objects may destroy it first

    };

    BackRefNode m_MeshUserNode;
    Mesh* m_CachedMesh = nullptr;
    PPtr<Mesh> m_MeshReference;
    std::unique_ptr<ScaledMesh> m_ScaledMesh;
    bool m_ScaledMeshDirty = true;
    bool m_MeshChanged = false;
};

void RegisterClass_Renderer();
void RegisterClass_MeshRenderer();

namespace renderer_transfer
{
struct Vector4Field
{
    Vector4f& v;
    static const char* GetTypeString() { return "Vector4f"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(v.x, "x");
        transfer.Transfer(v.y, "y");
        transfer.Transfer(v.z, "z");
        transfer.Transfer(v.w, "w");
    }
};
void AfterSortingLayerRead(uint32_t id, int16_t& index);
} // namespace renderer_transfer

template <class TransferFunction>
void Renderer::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", 1);
    transfer.Transfer(m_CastShadows, "m_CastShadows");
    transfer.Transfer(m_ReceiveShadows, "m_ReceiveShadows");
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex", 0x800001);
    renderer_transfer::Vector4Field tilingOffset{m_LightmapTilingOffset};
    transfer.Transfer(tilingOffset, "m_LightmapTilingOffset", 0x800001 | 0x200000);
    transfer.Transfer(m_Materials, "m_Materials");
    transfer.Transfer(m_SubsetIndices, "m_SubsetIndices", 1);
    transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot", 1);
    transfer.Transfer(m_UseLightProbes, "m_UseLightProbes");
    transfer.Align();
    transfer.Transfer(m_LightProbeAnchor, "m_LightProbeAnchor");
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", 1);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", 1);
    transfer.Align();
    if (transfer.IsReading())
        renderer_transfer::AfterSortingLayerRead(m_SortingLayerID, m_SortingLayer);
}
