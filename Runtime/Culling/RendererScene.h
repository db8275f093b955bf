// The renderer scene: one node per drawable renderer with its world box and visibility byte, in flat
// arrays that cameras cull; the dirty-bounds queue; removals deferred while scripts may run from culling or
// rendering; the per-frame visibility bookkeeping that becomes BecameVisible / BecameInvisible; and the
// scene-wide intermediate renderers. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Culling/CullingParameters.h"
#include "Runtime/Culling/IntermediateRenderer.h"
#include "Runtime/Memory/GrowableArray.h"

namespace occlusion
{
struct Data;
struct Query;
} // namespace occlusion

// What the scene's baked occlusion data is: the kit's loaded data, the renderer of each static object (by
// user index) and the portal of each gate (by gate user index minus the object list's size), as instance ids.
struct OcclusionLayoutSource
{
    const occlusion::Data* data = nullptr;
    const int32_t* objectIDs = nullptr;
    uint64_t objectCount = 0;
    const int32_t* portalIDs = nullptr;
    uint64_t portalCount = 0;
};

// How the scene reads what lies above it: the scene settings' data, a loaded renderer's scene handle (-1 when
// the id is no loaded renderer or it has no node), and a loaded portal, which takes its gate index and
// answers whether it is open (false when the id is no loaded portal). Installed by the scene settings' module.
struct OcclusionSceneHooks
{
    bool (*getSource)(OcclusionLayoutSource& out) = nullptr;
    SceneHandle (*rendererHandle)(int32_t instanceID) = nullptr;
    bool (*assignPortal)(int32_t instanceID, int32_t gateIndex, bool* open) = nullptr;
};
void SetOcclusionSceneHooks(const OcclusionSceneHooks* hooks);

class RendererScene
{
public:
    // Visibility byte bits.
    enum : uint8_t
    {
        kVisibleThisFrame = 1,
        kVisiblePreviousFrame = 2,
        kBecameVisibleSent = 4,
    };

    RendererScene() = default;
    RendererScene(const RendererScene&) = delete;
    RendererScene& operator=(const RendererScene&) = delete;
    ~RendererScene();

    static void Create();
    static void Destroy();

    // -1 while additions are held; else appends a node with the renderer's current world box and layer.
    SceneHandle AddRenderer(BaseRenderer& renderer);
    // Appends a node whatever the prevention counter says; returns its index.
    SceneHandle AddNode(BaseRenderer* renderer, uint32_t layer, const AABB& box);
    // Removes at once (a static node stays as a placeholder; another node moves into a dynamic slot and is
    // told its new handle), or defers while add/remove is held. Returns the node's renderer; null and an
    // error for a handle outside the nodes.
    BaseRenderer* RemoveRenderer(SceneHandle handle);
    // Queues the node's box for a refresh, once, until the refresh.
    void SetDirty(SceneHandle handle);
    void ApplyDirtyBounds();
    void ApplyPendingRemovals();
    void SetPreventAddRemoveRenderer(bool prevent) { m_PreventAddRemoveRenderer += prevent ? 1 : -1; }
    bool IsPreventingAddRemove() const { return m_PreventAddRemoveRenderer > 0; }

    // Marks what a camera (or a shadow caster pass) saw and sends BecameVisible to renderers seen now for
    // the first time since they were last unseen.
    void NotifyVisible(const CullingOutput outputs[kCullingInputCount]);
    // Once per frame before any camera: BecameInvisible for renderers not seen in the last frame; ages the
    // visibility bytes.
    void NotifyInvisible();
    void ClearIntermediateRenderers() { m_IntermediateRenderers.Clear(0); }

    // Occlusion layout: marking it dirty drops the current layout at once (node targets cleared, placeholders
    // removed, the query gone); the next camera that renders to the screen rebuilds it from the scene
    // settings' baked data: the data's static objects first, in its order (a placeholder where the renderer is
    // missing), a query over the data and one open/closed bit per portal.
    void SetOcclusionDirty();
    bool IsOcclusionDirty() const { return m_OcclusionDirty; }
    void RebuildOcclusionIfDirty();
    void RebuildOcclusion();
    // Sets a gate's bit while a query exists; an index beyond the gates logs "Invalid portal index".
    void SetPortalState(int32_t portalIndex, bool open);
    bool GetPortalState(int32_t portalIndex) const;
    // The query of the current layout, or null without occlusion data.
    occlusion::Query* GetOcclusionQuery() const { return m_OcclusionQuery; }
    const occlusion::Data* GetOcclusionData() const { return m_OcclusionData; }

    int GetStaticObjectCount() const { return m_StaticObjectCount; }
    int GetDynamicObjectCount() const { return static_cast<int>(m_RendererNodes.size()) - m_StaticObjectCount; }
    int GetNodeCount() const { return static_cast<int>(m_RendererNodes.size()); }
    SceneNode* GetStaticSceneNodes() { return m_RendererNodes.data(); }
    SceneNode* GetDynamicSceneNodes() { return m_RendererNodes.data() + m_StaticObjectCount; }
    const AABB* GetStaticBoundingBoxes() const { return m_BoundingBoxes.data(); }
    const AABB* GetDynamicBoundingBoxes() const { return m_BoundingBoxes.data() + m_StaticObjectCount; }
    SceneNode& GetNode(SceneHandle handle) { return m_RendererNodes[uint64_t(handle)]; }
    const AABB& GetBoundingBox(SceneHandle handle) const { return m_BoundingBoxes[uint64_t(handle)]; }
    void SetBoundingBox(SceneHandle handle, const AABB& box) { m_BoundingBoxes[uint64_t(handle)] = box; }
    uint8_t GetVisibilityByte(SceneHandle handle) const { return m_VisibilityBits[uint64_t(handle)]; }
    uint64_t GetDirtyCount() const { return m_DirtyRenderers.size(); }
    uint64_t GetPendingRemovalCount() const { return m_PendingRemoval.size(); }

    IntermediateRenderers& GetIntermediateRenderers() { return m_IntermediateRenderers; }

    // The first inputs of a camera's culling: the static and dynamic blocks and the scene-wide intermediate
    // renderers.
    void FillCullingInputs(CullingInput inputs[kCullingInputCount]) const;

private:
    IntermediateRenderers m_IntermediateRenderers;
    GrowableArray<int32_t> m_PendingRemoval{RendererSceneLabel()};
    GrowableArray<SceneNode> m_RendererNodes{RendererSceneLabel()};
    GrowableArray<AABB> m_BoundingBoxes{RendererSceneLabel()};
    GrowableArray<uint8_t> m_VisibilityBits{RendererSceneLabel()};
    GrowableArray<int32_t> m_DirtyRenderers{RendererSceneLabel()};
    int32_t m_PreventAddRemoveRenderer = 0;
    // Nodes of baked occlusion data at the front; 0 without occlusion data.
    int32_t m_StaticObjectCount = 0;
    bool m_OcclusionDirty = false;
    const occlusion::Data* m_OcclusionData = nullptr;
    std::unique_ptr<uint64_t[]> m_OcclusionQueryBuffer;
    occlusion::Query* m_OcclusionQuery = nullptr;
    std::vector<uint32_t> m_GateStates;
    uint32_t m_GateCount = 0;

    void CleanupOcclusion();
    void SwapNodes(SceneHandle a, SceneHandle b);
};

// The scene; made on first use when Create was not called.
RendererScene& GetRendererScene();
// Null when it does not exist.
RendererScene* GetRendererScenePtr();

// How the scene tells a renderer that its node moved to another slot (the component renderers keep their
// handle). Installed by the module of the component renderers.
using SceneHandleChangedCallback = void (*)(BaseRenderer& renderer, SceneHandle handle);
void SetSceneHandleChangedCallback(SceneHandleChangedCallback callback);
