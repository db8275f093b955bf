// The renderer scene's node arrays, deferred removals, dirty bounds and visibility bookkeeping.
//
// Rules kept: `NotifyInvisible` holds additions and removals like `NotifyVisible`, so a script that disables
// renderers from "OnBecameInvisible" never makes the sweep read a removed entry (the deferred removals run right
// after it); a node whose deferred removal an immediate removal moves keeps it under the new handle; a handle
// removed twice while held is removed once; a data object whose user index lies past the renderer list gets a
// placeholder, so the static block always matches the data's object count; gate bits past the kit's gate count are
// refused ("Invalid portal index"); the kit's visible indices are checked against the static block before use.
#include "Runtime/Culling/RendererScene.h"

#include <algorithm>

#include "Platform/Occlusion/OcclusionKit.h"
#include "Runtime/Log/Log.h"

namespace
{
RendererScene* gRendererScene = nullptr;
SceneHandleChangedCallback gSceneHandleChanged = nullptr;
const OcclusionSceneHooks* gOcclusionHooks = nullptr;
} // namespace

void SetOcclusionSceneHooks(const OcclusionSceneHooks* hooks) { gOcclusionHooks = hooks; }

void SetSceneHandleChangedCallback(SceneHandleChangedCallback callback) { gSceneHandleChanged = callback; }

void RendererScene::Create()
{
    if (gRendererScene == nullptr)
        gRendererScene = new RendererScene;
}

void RendererScene::Destroy()
{
    delete gRendererScene;
    gRendererScene = nullptr;
}

RendererScene& GetRendererScene()
{
    RendererScene::Create();
    return *gRendererScene;
}

RendererScene* GetRendererScenePtr() { return gRendererScene; }

RendererScene::~RendererScene()
{
    occlusion::DestroyQuery(m_OcclusionQuery);
    ClearIntermediateRenderers();
}

SceneHandle RendererScene::AddRenderer(BaseRenderer& renderer)
{
    if (m_PreventAddRemoveRenderer > 0)
        return kInvalidSceneHandle;
    const AABB box = renderer.GetWorldAABB();
    return AddNode(&renderer, static_cast<uint32_t>(renderer.GetLayer()), box);
}

SceneHandle RendererScene::AddNode(BaseRenderer* renderer, uint32_t layer, const AABB& box)
{
    const SceneHandle handle = static_cast<SceneHandle>(m_RendererNodes.size());
    SceneNode node;
    node.renderer = renderer;
    node.layer = layer;
    m_RendererNodes.push_back(node);
    m_BoundingBoxes.push_back(box);
    m_VisibilityBits.push_back(0);
    return handle;
}

BaseRenderer* RendererScene::RemoveRenderer(SceneHandle handle)
{
    if (handle < 0 || handle >= GetNodeCount())
    {
        ErrorString("Invalid SceneHandle");
        return nullptr;
    }
    SceneNode& node = m_RendererNodes[uint64_t(handle)];
    BaseRenderer* renderer = node.renderer;
    if (m_PreventAddRemoveRenderer > 0)
    {
        m_PendingRemoval.push_back(handle);
        node.pendingRemoval = true;
        return renderer;
    }
    if (handle < m_StaticObjectCount)
    {
        // The static block keeps the occlusion data's order: the slot stays as a placeholder.
        m_VisibilityBits[uint64_t(handle)] = 0;
        node.renderer = nullptr;
        node.boundsDirty = false;
        return renderer;
    }
    const SceneHandle last = GetNodeCount() - 1;
    // The last dynamic node has no renderer only when its renderer was destroyed while its removal waited;
    // it moves like any other, so that slot h never keeps the removed node.
    if (handle != last)
    {
        const SceneNode moved = m_RendererNodes[uint64_t(last)];
        m_RendererNodes[uint64_t(handle)] = moved;
        m_BoundingBoxes[uint64_t(handle)] = m_BoundingBoxes[uint64_t(last)];
        m_VisibilityBits[uint64_t(handle)] = m_VisibilityBits[uint64_t(last)] != 0 ? 1 : 0;
        // Its old handle in the dirty queue now lies past the end and is skipped; queue the new one.
        if (moved.boundsDirty)
            m_DirtyRenderers.push_back(handle);
        // A moved node still waiting for its deferred removal keeps waiting under its new handle.
        if (moved.pendingRemoval)
            std::replace(m_PendingRemoval.begin(), m_PendingRemoval.end(), last, handle);
        if (gSceneHandleChanged != nullptr && moved.renderer != nullptr)
            gSceneHandleChanged(*moved.renderer, handle);
    }
    m_RendererNodes.resize_uninitialized(uint64_t(last));
    m_BoundingBoxes.resize_uninitialized(uint64_t(last));
    m_VisibilityBits.resize_uninitialized(uint64_t(last));
    return renderer;
}

void RendererScene::SetDirty(SceneHandle handle)
{
    if (handle < 0 || handle >= GetNodeCount())
        return;
    SceneNode& node = m_RendererNodes[uint64_t(handle)];
    if (node.boundsDirty)
        return;
    node.boundsDirty = true;
    m_DirtyRenderers.push_back(handle);
}

void RendererScene::ApplyDirtyBounds()
{
    for (uint64_t i = 0; i < m_DirtyRenderers.size(); ++i)
    {
        const int32_t handle = m_DirtyRenderers[i];
        if (handle < 0 || handle >= GetNodeCount())
            continue;
        SceneNode& node = m_RendererNodes[uint64_t(handle)];
        if (!node.boundsDirty || node.renderer == nullptr)
            continue;
        m_BoundingBoxes[uint64_t(handle)] = node.renderer->GetWorldAABB();
        node.boundsDirty = false;
    }
    m_DirtyRenderers.clear();
}

void RendererScene::ApplyPendingRemovals()
{
    if (m_PendingRemoval.empty())
        return;
    // Highest first, so that a swap with the last node never moves a node still waiting.
    std::sort(m_PendingRemoval.begin(), m_PendingRemoval.end());
    GrowableArray<int32_t> pending(RendererSceneLabel());
    pending.swap(m_PendingRemoval);
    int32_t previous = -1;
    for (uint64_t i = pending.size(); i-- > 0;)
    {
        const int32_t handle = pending[i];
        // A handle asked for twice is removed once.
        if (handle == previous)
            continue;
        previous = handle;
        if (handle < GetNodeCount())
            m_RendererNodes[uint64_t(handle)].pendingRemoval = false;
        RemoveRenderer(handle);
    }
    m_PendingRemoval.clear_dealloc();
}

void RendererScene::NotifyVisible(const CullingOutput outputs[kCullingInputCount])
{
    const CullingOutput& staticOut = outputs[kStaticRenderers];
    for (int32_t k = 0; k < staticOut.count; ++k)
        m_VisibilityBits[uint64_t(staticOut.visible[k])] |= kVisibleThisFrame;
    const CullingOutput& dynamicOut = outputs[kDynamicRenderers];
    for (int32_t k = 0; k < dynamicOut.count; ++k)
        m_VisibilityBits[uint64_t(m_StaticObjectCount + dynamicOut.visible[k])] |= kVisibleThisFrame;

    SetPreventAddRemoveRenderer(true);
    const uint64_t count = m_RendererNodes.size();
    for (uint64_t i = 0; i < count; ++i)
    {
        if (m_VisibilityBits[i] != kVisibleThisFrame)
            continue;
        if (BaseRenderer* renderer = m_RendererNodes[i].renderer)
            renderer->RendererBecameVisible();
        m_VisibilityBits[i] |= kBecameVisibleSent;
    }
    SetPreventAddRemoveRenderer(false);
}

void RendererScene::NotifyInvisible()
{
    // Held like NotifyVisible: a script that disables renderers from OnBecameInvisible defers the removal,
    // so the sweep never reads an entry that was removed under it.
    SetPreventAddRemoveRenderer(true);
    const uint64_t count = m_RendererNodes.size();
    for (uint64_t i = 0; i < count; ++i)
    {
        if (m_VisibilityBits[i] == kVisiblePreviousFrame)
            if (BaseRenderer* renderer = m_RendererNodes[i].renderer)
                renderer->RendererBecameInvisible();
        m_VisibilityBits[i] = static_cast<uint8_t>((m_VisibilityBits[i] & kVisibleThisFrame) << 1);
    }
    SetPreventAddRemoveRenderer(false);
    if (m_PreventAddRemoveRenderer == 0)
        ApplyPendingRemovals();
}

void RendererScene::SetOcclusionDirty()
{
    CleanupOcclusion();
    m_OcclusionDirty = true;
}

void RendererScene::RebuildOcclusionIfDirty()
{
    if (!m_OcclusionDirty)
        return;
    m_OcclusionDirty = false;
    RebuildOcclusion();
}

void RendererScene::RebuildOcclusion()
{
    ApplyDirtyBounds();
    CleanupOcclusion();
    OcclusionLayoutSource source;
    if (gOcclusionHooks == nullptr || gOcclusionHooks->getSource == nullptr || !gOcclusionHooks->getSource(source) ||
        source.data == nullptr || occlusion::CheckData(source.data) != 0)
        return;
    // Every static object gets a node at its index: its renderer's, or a placeholder when the renderer is
    // missing, not in the scene, or its user index lies outside the object list (so that no other node is
    // ever taken for a static object).
    const uint32_t objectCount = occlusion::GetObjectCount(source.data);
    for (uint32_t i = 0; i < objectCount; ++i)
    {
        const uint32_t user = occlusion::GetObjectUserIndex(source.data, i);
        SceneHandle handle = kInvalidSceneHandle;
        if (user < source.objectCount && gOcclusionHooks->rendererHandle != nullptr)
            handle = gOcclusionHooks->rendererHandle(source.objectIDs[user]);
        if (handle < 0 || handle >= GetNodeCount() || m_RendererNodes[uint64_t(handle)].occlusionIndex != -1)
            handle = AddNode(nullptr, 0, AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)));
        m_RendererNodes[uint64_t(handle)].occlusionIndex = int32_t(i);
    }
    for (SceneHandle i = 0; i < GetNodeCount(); ++i)
        while (true)
        {
            const int32_t target = m_RendererNodes[uint64_t(i)].occlusionIndex;
            if (target == -1 || target == i)
                break;
            SwapNodes(i, target);
        }
    m_StaticObjectCount = int32_t(objectCount);
    m_OcclusionData = source.data;
    m_OcclusionQueryBuffer.reset(new uint64_t[occlusion::kQueryBufferSize / sizeof(uint64_t)]);
    m_OcclusionQuery =
        occlusion::CreateQuery(m_OcclusionQueryBuffer.get(), occlusion::kQueryBufferSize, source.data);
    m_GateCount = occlusion::GetGateCount(source.data);
    if (m_OcclusionQuery == nullptr || m_GateCount == 0 || source.portalCount == 0)
        return;
    m_GateStates.assign(occlusion::GetGateBitBufferSize(source.data) / 4, 0u);
    occlusion::AttachGateBits(m_OcclusionQuery, m_GateStates.data());
    for (uint32_t i = 0; i < m_GateCount; ++i)
    {
        const uint32_t g = occlusion::GetGateUserIndex(source.data, i) - uint32_t(source.objectCount);
        bool open = false;
        if (g < source.portalCount && gOcclusionHooks->assignPortal != nullptr &&
            gOcclusionHooks->assignPortal(source.portalIDs[g], int32_t(i), &open) && open)
            m_GateStates[i / 32] |= 1u << (i % 32);
    }
}

void RendererScene::SwapNodes(SceneHandle a, SceneHandle b)
{
    std::swap(m_RendererNodes[uint64_t(a)], m_RendererNodes[uint64_t(b)]);
    std::swap(m_BoundingBoxes[uint64_t(a)], m_BoundingBoxes[uint64_t(b)]);
    std::swap(m_VisibilityBits[uint64_t(a)], m_VisibilityBits[uint64_t(b)]);
    // Removals still waiting follow their nodes.
    for (int32_t& pending : m_PendingRemoval)
        pending = pending == a ? b : (pending == b ? a : pending);
    if (gSceneHandleChanged != nullptr)
    {
        if (BaseRenderer* renderer = m_RendererNodes[uint64_t(a)].renderer)
            gSceneHandleChanged(*renderer, a);
        if (BaseRenderer* renderer = m_RendererNodes[uint64_t(b)].renderer)
            gSceneHandleChanged(*renderer, b);
    }
}

void RendererScene::SetPortalState(int32_t portalIndex, bool open)
{
    if (m_OcclusionQuery == nullptr)
        return;
    if (uint32_t(portalIndex) >= m_GateCount || m_GateStates.empty())
    {
        ErrorString("Invalid portal index");
        return;
    }
    const uint32_t bit = 1u << (uint32_t(portalIndex) % 32);
    uint32_t& word = m_GateStates[uint32_t(portalIndex) / 32];
    word = open ? (word | bit) : (word & ~bit);
}

bool RendererScene::GetPortalState(int32_t portalIndex) const
{
    if (uint32_t(portalIndex) >= m_GateCount || m_GateStates.empty())
        return false;
    return (m_GateStates[uint32_t(portalIndex) / 32] & (1u << (uint32_t(portalIndex) % 32))) != 0;
}

void RendererScene::CleanupOcclusion()
{
    m_OcclusionData = nullptr;
    occlusion::DestroyQuery(m_OcclusionQuery);
    m_OcclusionQuery = nullptr;
    m_OcclusionQueryBuffer.reset();
    m_GateStates.clear();
    m_GateStates.shrink_to_fit();
    m_GateCount = 0;
    for (SceneNode& node : m_RendererNodes)
        node.occlusionIndex = -1;
    // Without a layout there is no static block; its placeholders go (the last node moves into the slot,
    // so the same index is looked at again).
    m_StaticObjectCount = 0;
    for (SceneHandle i = 0; i < GetNodeCount();)
    {
        // While add/remove is held a removal only waits, so the walk moves on.
        if (m_RendererNodes[uint64_t(i)].renderer == nullptr && m_PreventAddRemoveRenderer == 0)
            RemoveRenderer(i);
        else
            ++i;
    }
}

void RendererScene::FillCullingInputs(CullingInput inputs[kCullingInputCount]) const
{
    inputs[kStaticRenderers] = CullingInput{m_BoundingBoxes.data(), m_RendererNodes.data(), uint64_t(m_StaticObjectCount)};
    inputs[kDynamicRenderers] = CullingInput{m_BoundingBoxes.data() + m_StaticObjectCount,
                                             m_RendererNodes.data() + m_StaticObjectCount,
                                             m_RendererNodes.size() - uint64_t(m_StaticObjectCount)};
    inputs[kSceneIntermediateRenderers] = m_IntermediateRenderers.GetCullingInput();
}
