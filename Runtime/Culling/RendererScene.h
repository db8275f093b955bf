// The renderer scene: one node per drawable renderer with its world box and visibility byte, in flat
// arrays that cameras cull; the dirty-bounds queue; removals deferred while scripts may run from culling or
// rendering; the per-frame visibility bookkeeping that becomes BecameVisible / BecameInvisible; and the
// scene-wide intermediate renderers. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Culling/CullingParameters.h"
#include "Runtime/Culling/IntermediateRenderer.h"
#include "Runtime/Memory/GrowableArray.h"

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
    // removed); the next camera that renders to the screen rebuilds it. Baked occlusion data is not read by
    // this build, so a rebuild refreshes the queued boxes and leaves every node in the dynamic block.
    void SetOcclusionDirty();
    bool IsOcclusionDirty() const { return m_OcclusionDirty; }
    void RebuildOcclusionIfDirty();
    void RebuildOcclusion();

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

    void CleanupOcclusion();
};

// The scene; made on first use when Create was not called.
RendererScene& GetRendererScene();
// Null when it does not exist.
RendererScene* GetRendererScenePtr();

// How the scene tells a renderer that its node moved to another slot (the component renderers keep their
// handle). Installed by the module of the component renderers.
using SceneHandleChangedCallback = void (*)(BaseRenderer& renderer, SceneHandle handle);
void SetSceneHandleChangedCallback(SceneHandleChangedCallback callback);
