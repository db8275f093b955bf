// Bringing a canvas to pixels: the element list rebuilt from the hierarchy (masks, child-canvas placeholders),
// render order, the update before drawing, overlay drawing and the submission of camera and world canvases.
#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ViewportUtils.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectSearches.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Interfaces/ModuleSlots.h"
#include "Runtime/Managers/TagManager.h"
#include "Runtime/Mesh/DrawingHelpers.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshIntermediateRenderer.h"
#include "Runtime/Materials/ShaderAssetServices.h"
#include "Runtime/Culling/BaseRenderer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasBatching.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"

namespace canvas_drawing
{
// Turns the hierarchy below each canvas into ordered batches, then draws them directly or hands
// them to cameras as render nodes. A frame hook calls a CanvasManager method, which picks the root
// canvases of one render mode; DrawOverlay or SubmitToCameras then runs UpdateBatches, which
// rebuilds the element list when flagged and batches again when dirty. A child canvas holds a
// place in its parent's list through a placeholder element, and drawing recurses into a child on
// meeting such a batch. Numbering and drawing both rely on the order m_ChildCanvases was sorted
// into.
float gGUIZTestMode = 0.0f;

// The value is kept even when there is no global property sheet, so GetGUIZTestMode reports the
// last mode set either way. The property name is interned once, on the first call.
void SetGUIZTestMode(float value)
{
    gGUIZTestMode = value;
    static const int32_t name = InternShaderPropertyName("vorna_GUIZTestMode");
    if (Velquin::g_GlobalProperties != nullptr)
        Velquin::g_GlobalProperties->SetFloat(name, value);
}

Transform* TransformOf(Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
}

// a before b among the child canvases of one parent.
bool CompareChildCanvases(const Canvas* a, const Canvas* b)
{
    Canvas* ca = const_cast<Canvas*>(a);
    // The sorting layer counts only when a is not an overlay canvas. Sorting order comes next, and
    // the placeholder position decides what is still equal.
    if (ca->GetRenderMode() != kRenderModeScreenSpaceOverlay &&
        a->GetCachedSortingLayerValue() != b->GetCachedSortingLayerValue())
        return a->GetCachedSortingLayerValue() < b->GetCachedSortingLayerValue();
    if (a->GetSortingOrder() != b->GetSortingOrder())
        return a->GetSortingOrder() < b->GetSortingOrder();
    // -1 means the child has no placeholder, and such children go last: positions 2, -1 and 0 sort
    // as 0, 2, -1. Two children at -1 compare false both ways, as std::sort requires of equal
    // items.
    const float pa = a->GetPlaceholderPosition(), pb = b->GetPlaceholderPosition();
    return pa != -1.0f && (pa < pb || pb == -1.0f);
}

// The walk starts at the parent of t, so a transform is not its own ancestor, and a null t gives
// false.
bool IsAncestorOf(Transform* ancestor, Transform* t)
{
    for (Transform* p = t != nullptr ? t->GetParent() : nullptr; p != nullptr; p = p->GetParent())
        if (p == ancestor)
            return true;
    return false;
}
} // namespace canvas_drawing


float GetGUIZTestMode() { return canvas_drawing::gGUIZTestMode; }

// The placeholder has no vertices or material, only the child's rectangle in this canvas's space,
// so that overlaps can order the child against the elements around it.
void Canvas::FillPlaceholderElement(Canvas& child, CanvasElement& e)
{
    e = CanvasElement();
    e.childCanvasPlaceholder = true;
    Transform* childTransform = canvas_drawing::TransformOf(child);
    Matrix4x4f localToWorld;
    localToWorld.SetIdentity();
    if (childTransform != nullptr)
        localToWorld = childTransform->GetLocalToWorldMatrix();
    // Child to world, then world to this canvas: the matrix gets the same meaning as in a
    // renderer's element. It depends on worldToLocal being current.
    MultiplyAffineMatrices(m_RenderList.worldToLocal, localToWorld, e.matrix);
    Rectf r;
    if (RectTransform* rect = AsRectTransform(childTransform))
        r = rect->GetRect();
    // A rect may have a negative size, so the corners are ordered here: x = 10 with width = -4
    // gives 6 to 10.
    e.boundsMin = Vector3f(std::min(r.x, r.x + r.width), std::min(r.y, r.y + r.height), 0.0f);
    e.boundsMax = Vector3f(std::max(r.x, r.x + r.width), std::max(r.y, r.y + r.height), 0.0f);
    e.canvasRect = TransformBoundsToRect(e.boundsMin, e.boundsMax, e.matrix);
}

// Renderers below child canvases are found too. They register with their own canvas, and the first
// one met below a direct child creates that child's placeholder here. A child with no renderer
// below it gets no placeholder and keeps position -1.
void Canvas::RebuildRendererList()
{
    if (!m_RenderList.rebuild)
        return;
    std::vector<Object*> found;
    if (GameObject* gameObject = GetGameObjectPtr())
        CollectComponentsExactClassIDInHierarchy(*gameObject, CanvasRenderer::kClassID, found);
    m_RenderList.ResetForRebuild();
    // -1 also marks a child as not yet placed in this pass; a position left from the last rebuild
    // would keep the child from getting a new placeholder.
    for (Canvas* child : m_ChildCanvases)
        child->m_PlaceholderPosition = -1.0f;
    // Stack of masks whose subtree is being walked, innermost last. This works only if a parent is
    // found before its children and each subtree comes in one run.
    std::vector<CanvasRenderer*> masks;
    int placeholders = 0;
    for (Object* object : found)
    {
        auto* renderer = static_cast<CanvasRenderer*>(object);
        Transform* rendererTransform = canvas_drawing::TransformOf(*renderer);
        // Closes the masks whose subtree has been left. With mask A, its child B and then A's
        // sibling C, nothing is closed at B; at C, A is registered a second time with 2 (the value
        // of kCanvasElementMaskPop) before C itself is registered.
        while (!masks.empty())
        {
            CanvasRenderer* top = masks.back();
            if (top == renderer || canvas_drawing::IsAncestorOf(canvas_drawing::TransformOf(*top), rendererTransform))
                break;
            CanvasRenderer::RegisterWithCanvas(*top, *this, 2);
            masks.pop_back();
        }
        if (renderer->GetIsMask())
            masks.push_back(renderer);
        Canvas* own = CanvasRenderer::RegisterWithCanvas(*renderer, *this, 0);
        if (own == nullptr || own == this)
            continue;
        // Climbs from the renderer's canvas to the direct child of this one. If the renderer
        // belongs to canvas C inside canvas B inside this, the placeholder is made for B; B deals
        // with C in its own list.
        Canvas* child = own;
        while (child != nullptr && child->m_ParentCanvas != this)
            child = child->m_ParentCanvas;
        // One placeholder per child: later renderers of the same child stop here. A canvas missing
        // from m_ChildCanvases is left out too, because drawing reaches children only through that
        // list.
        if (child == nullptr || child->m_PlaceholderPosition != -1.0f ||
            std::find(m_ChildCanvases.begin(), m_ChildCanvases.end(), child) == m_ChildCanvases.end())
            continue;
        m_RenderList.elements.emplace_back();
        FillPlaceholderElement(*child, m_RenderList.elements.back());
        child->m_PlaceholderPosition = float(placeholders++);
    }
    // Masks still open at the end of the hierarchy are closed innermost first, as the stack order
    // demands.
    while (!masks.empty())
    {
        CanvasRenderer::RegisterWithCanvas(*masks.back(), *this, 2);
        masks.pop_back();
    }
    // The sort needs the positions given out above, and the numbering walks the children in sorted
    // order, so these steps cannot change places.
    std::sort(m_ChildCanvases.begin(), m_ChildCanvases.end(), &canvas_drawing::CompareChildCanvases);
    UpdateRenderOrder();
    m_RenderList.dirty = true;
    // Cleared last, because AddRenderer raises the rebuild flag for each renderer it adds;
    // clearing it earlier would cause another rebuild on the next update.
    m_RenderList.rebuild = false;
}

// Numbering restarts at 0 from the nearest canvas that overrides sorting, or from the topmost one,
// because a change in this canvas shifts the numbers of whatever follows it there.
void Canvas::UpdateRenderOrder()
{
    Canvas* root = this;
    while (root->m_ParentCanvas != nullptr && !root->m_OverrideSorting)
        root = root->m_ParentCanvas;
    int counter = 0;
    root->NumberRenderers(counter);
}

// Numbers renderers depth first with one counter shared by the whole tree. Take the elements
// renderer, placeholder, renderer, where the child holds two renderers: the first gets 0, the
// child's get 1 and 2, and the last gets 3.
void Canvas::NumberRenderers(int& counter)
{
    size_t i = 0;
    int j = -1;
    for (RendererSlot* slot : m_RenderList.slots)
    {
        ++j;
        // An unlinked slot gets no number, but j has already counted it, since its element stays
        // in the list until the next rebuild.
        if (slot == nullptr)
            continue;
        // j is the element index expected if no placeholder came in between. In the example above
        // the second slot has j = 1 but elementIndex 2, so one child is numbered first and j moves
        // to 2.
        while (slot->elementIndex > j && i < m_ChildCanvases.size())
        {
            m_ChildCanvases[i++]->NumberRenderers(counter);
            ++j;
        }
        slot->renderOrder = counter++;
    }
    // Children whose placeholder follows the last renderer, or who have none, are numbered at the
    // end.
    for (; i < m_ChildCanvases.size(); ++i)
        m_ChildCanvases[i]->NumberRenderers(counter);
}

// Each canvas multiplies only the groups between itself and its parent canvas and takes the rest
// from the parent. A group of 0.5 here under an inherited 0.8 gives 0.4; if that group ignores its
// parents, the result stays 0.5.
float Canvas::GetInheritedAlpha()
{
    Transform* own = canvas_drawing::TransformOf(*this);
    if (m_ParentCanvas != nullptr)
        return ComputeGroupAlpha(own, canvas_drawing::TransformOf(*m_ParentCanvas), m_ParentCanvas->GetInheritedAlpha());
    return ComputeGroupAlpha(own, nullptr, 1.0f);
}

int Canvas::GetBatchCount() const
{
    size_t count = 0;
    for (const auto& [index, entry] : m_RenderList.batchedMeshes)
        count += entry.GetBatchCount();
    return static_cast<int>(count);
}

bool Canvas::UpdateBatches()
{
    const float alpha = GetInheritedAlpha();
    // Goes before the dirty test because a rebuild replaces the elements and sets dirty, so the
    // new list is batched in this same call.
    RebuildRendererList();
    if (CanvasManager* manager = GetCanvasManager())
        manager->SyncDirtyRenderers(this);
    if (m_RenderList.dirty)
    {
        // A fully faded canvas is batched as an empty list, so its elements cost no vertices.
        const int count = alpha > 0.0f ? static_cast<int>(m_RenderList.elements.size()) : 0;
        BuildCanvasBatches(m_RenderList.elements.data(), count, m_RenderList.batchedMeshes, alpha);
        m_RenderList.dirty = false;
        // The boxes of the canvases above include this one's, so they go stale together with it.
        SetBoundsDirtyUpward();
    }
    return GetBatchCount() > 0;
}

// One world unit maps to one pixel, with the origin at a corner of the window and z from -1000 to
// 1000. The result is computed anew on each call into a member, so the returned reference changes
// with the next call.
const Matrix4x4f& Canvas::GetOverlayMatrix()
{
    const Rectf& window = GetRenderManager().GetWindowRect();
    Matrix4x4f ortho;
    ortho.SetOrtho(0.0f, window.width, 0.0f, window.height, -1000.0f, 1000.0f);
    Transform* t = canvas_drawing::TransformOf(*this);
    Matrix4x4f localToWorld;
    localToWorld.SetIdentity();
    if (t != nullptr)
        localToWorld = t->GetLocalToWorldMatrix();
    m_OverlayMatrix = ortho;
    m_OverlayMatrix *= localToWorld;
    return m_OverlayMatrix;
}

void Canvas::SetOverlayMatrices()
{
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f identity;
    identity.SetIdentity();
    // The canvas transform is already part of the projection, so view and world must be identity
    // or it would be applied on top of another one.
    device.SetProjectionMatrix(GetOverlayMatrix().GetPtr());
    device.SetViewMatrix(identity.GetPtr());
    device.SetWorldMatrix(identity.GetPtr());
}

// The batch index is also the index of its material, its property block and its submesh. A batch
// whose material, mesh or runtime shader cannot be found is skipped without drawing.
void Canvas::DrawBatch(BatchedMeshEntry& entry, int batch)
{
    Object* object = PPtrBase::Dereference(entry.materials[size_t(batch)]);
    if (object == nullptr || !object->IsDerivedFrom(Material::kClassID) || entry.GetMesh() == nullptr ||
        uint32_t(batch) >= entry.GetMesh()->GetSubMeshCount())
        return;
    auto* material = static_cast<Material*>(object);
    const ShaderAssetServices* services = FindShaderAssetServices();
    Shader* shader = material->GetShader();
    Velquin::RuntimeShader* runtime =
        services != nullptr && shader != nullptr ? services->getRuntimeShader(shader) : nullptr;
    if (runtime == nullptr || runtime->GetSubShaders().empty())
        return;
    const int subShader = runtime->GetActiveSubShaderIndex();
    const Velquin::SubShader& sub = runtime->GetActiveSubShader();
    for (int pass = 0; pass < sub.GetPassCount(); ++pass)
    {
        // The light mode sits in the upper 16 bits of the word. Only passes marked Always are
        // drawn, since no lighting loop runs for overlays.
        if ((sub.GetPass(pass)->GetLightModeWord() >> 16) != Velquin::kLightModeAlways)
            continue;
        const VertexChannelBindings* channels = material->SetPassWithShader(pass, shader, subShader);
        if (channels == nullptr)
            continue;
        // Applied after the pass is set, and again for each pass, so that the batch's own values,
        // such as its texture, come on top of the material's.
        if (const CustomPropertyBlock* block = entry.propertyBlocks[size_t(batch)].get())
            ApplyCustomPropertiesToDevice(*block, GetGfxDevice());
        DrawMeshSubmesh(*channels, *entry.GetMesh(), uint32_t(batch));
    }
}

void Canvas::DrawOverlay()
{
    const bool hasBatches = UpdateBatches();
    if (!hasBatches && m_ChildCanvases.empty())
        return;
    GfxDevice& device = GetGfxDevice();
    device.SetSRGBWrite(GetActiveColorSpace() == 1);
    // Without batches of its own there are no placeholder batches either, so the children are
    // drawn straight in list order.
    if (!hasBatches)
    {
        for (size_t i = 0; i < m_ChildCanvases.size(); ++i)
            m_ChildCanvases[i]->DrawOverlay();
    }
    else
    {
        size_t cursor = 0;
        for (auto& [index, entry] : m_RenderList.batchedMeshes)
            for (size_t b = 0; b < entry.GetBatchCount(); ++b)
            {
                // Placeholder batches and children are paired by count: the first placeholder
                // batch draws the first child of the sorted list, the second draws the second. The
                // sort therefore decides which child is drawn at which place.
                if (entry.childCanvasFlags[b] && cursor < m_ChildCanvases.size())
                    m_ChildCanvases[cursor++]->DrawOverlay();
                else
                {
                    // Set again for each batch, because a child drawn in between leaves its own
                    // matrices on the device.
                    SetOverlayMatrices();
                    DrawBatch(entry, int(b));
                }
            }
    }
    device.SetSRGBWrite(false);
}

// The counter is passed by reference through the whole tree, so parent and child batches get
// rising numbers in drawing order.
void Canvas::SubmitToCameras(Camera* camera, uint16_t& counter, bool relayout, int force)
{
    // A camera that is not added to the manager gets nothing unless force is 1. A null camera
    // passes this test.
    if (camera != nullptr && force != 1 && !camera->IsAddedToManager())
        return;
    if (relayout)
        UpdateCanvasRectTransform(true);
    const bool hasBatches = UpdateBatches();
    if (!hasBatches && m_ChildCanvases.empty())
        return;
    if (!hasBatches)
    {
        for (size_t i = 0; i < m_ChildCanvases.size(); ++i)
            m_ChildCanvases[i]->SubmitToCameras(camera, counter, relayout, force);
        return;
    }
    GameObject* gameObject = GetGameObjectPtr();
    const int layer = gameObject != nullptr ? int(gameObject->GetLayer()) : 0;
    Transform* t = canvas_drawing::TransformOf(*this);
    Matrix4x4f localToWorld;
    localToWorld.SetIdentity();
    if (t != nullptr)
        localToWorld = t->GetLocalToWorldMatrix();
    size_t cursor = 0;
    for (auto& [index, entry] : m_RenderList.batchedMeshes)
        for (size_t b = 0; b < entry.GetBatchCount(); ++b)
        {
            if (entry.childCanvasFlags[b] && cursor < m_ChildCanvases.size())
                m_ChildCanvases[cursor++]->SubmitToCameras(camera, counter, relayout, force);
            else
            {
                // Raised before use, so the first batch gets 1 when the caller starts at 0. It is
                // 16 bits wide and goes from 65535 back to 0.
                counter = uint16_t(counter + 1);
                AddBatchRenderNode(entry, localToWorld, int(b), layer, camera, counter);
            }
        }
}

void Canvas::AddBatchRenderNode(BatchedMeshEntry& entry, const Matrix4x4f& matrix, int batch, int layer,
                                Camera* camera, uint16_t counter)
{
    if (entry.GetMesh() == nullptr)
        return;
    // Batches under one root all pass the same bounds, so a distance taken from them cannot
    // separate the batches and the counter keeps their order.
    const AABB bounds = GetRootCanvas().GetBounds();
    MeshIntermediateRenderer* renderer = AddMeshIntermediateRendererWithDistanceSortingOrder(
        matrix, entry.GetMesh(), counter, bounds, PPtr<Material>(entry.materials[size_t(batch)]), layer, false, false,
        batch, camera != nullptr ? &camera->GetIntermediateRenderers() : nullptr);
    if (renderer == nullptr)
        return;
    if (const CustomPropertyBlock* block = entry.propertyBlocks[size_t(batch)].get())
    {
        // The values are copied into the renderer's own block, so the node does not depend on the
        // batch entry's block, which belongs to the entry.
        CustomPropertyBlock& own = renderer->GetOwnPropertyBlock();
        for (uint64_t i = 0; i < block->entries.size(); ++i)
            own.entries.push_back(block->entries[i]);
        for (uint64_t i = 0; i < block->values.size(); ++i)
            own.values.push_back(block->values[i]);
        renderer->SetCustomPropertiesToOwnBlock();
    }
    // Nested canvases sort with the nearest canvas that overrides sorting, found by the same climb
    // as in UpdateRenderOrder.
    Canvas* sorting = this;
    while (sorting->m_ParentCanvas != nullptr && !sorting->m_OverrideSorting)
        sorting = sorting->m_ParentCanvas;
    const int layerIndex = TagManager::SortingLayerIDToIndex(sorting->m_SortingLayerID);
    // Sorting order in the upper 16 bits, layer index in the lower: order 2 and layer index 1 give
    // 0x00020001. The casts to uint16_t keep a negative order from spreading into other bits; -1
    // becomes 0xFFFF.
    renderer->SetLayeringData(int32_t((uint32_t(uint16_t(sorting->m_SortingOrder)) << 16) | uint32_t(uint16_t(layerIndex))));
}

// The box is recomputed only after SetBoundsDirtyUpward or another change has raised the flag;
// otherwise the cached one is returned.
AABB Canvas::GetBounds()
{
    if (m_BoundsDirty)
    {
        MinMaxAABB box;
        for (auto& [index, entry] : m_RenderList.batchedMeshes)
        {
            const AABB local = GetMeshLocalBounds(entry.GetMesh());
            box.Encapsulate(MinMaxAABB(local));
        }
        for (Canvas* child : m_ChildCanvases)
            box.Encapsulate(MinMaxAABB(child->GetBounds()));
        m_CachedBounds = box;
        m_BoundsDirty = false;
    }
    return AABB(m_CachedBounds);
}

// ---- Frame hooks ----

void CanvasManager::RenderOverlays()
{
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    RectInt viewport = RoundRectToInt(GetRenderManager().GetWindowRect());
    FlipViewportForDevice(device, viewport);
    device.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    // The mode is a global shader property, so it must be set before the first overlay is drawn;
    // the submit methods below set the other mode.
    canvas_drawing::SetGUIZTestMode(kGUIZTestOverlay);
    for (size_t i = 0; i < m_RootCanvases.size(); ++i)
        if (m_RootCanvases[i]->GetRenderMode() == kRenderModeScreenSpaceOverlay)
            m_RootCanvases[i]->DrawOverlay();
}

void CanvasManager::SubmitWorldCanvases()
{
    canvas_drawing::SetGUIZTestMode(kGUIZTestWorld);
    // One counter runs through all world canvases, so batches of different roots get different
    // numbers until it wraps.
    uint16_t counter = 0;
    for (size_t i = 0; i < m_RootCanvases.size(); ++i)
        if (m_RootCanvases[i]->GetRenderMode() == kRenderModeWorldSpace)
            m_RootCanvases[i]->SubmitToCameras(nullptr, counter, false, 0);
}

void CanvasManager::SubmitCameraCanvases()
{
    canvas_drawing::SetGUIZTestMode(kGUIZTestWorld);
    uint16_t counter = 0;
    for (size_t i = 0; i < m_RootCanvases.size(); ++i)
        if (m_RootCanvases[i]->GetRenderMode() == kRenderModeScreenSpaceCamera)
            m_RootCanvases[i]->SubmitToCameras(m_RootCanvases[i]->GetCamera(), counter, false, 0);
}

// The lambdas look up the manager when called, not when the hooks are made, so the hooks may be
// fetched before a manager exists and do nothing while there is none.
CanvasFrameHooks GetCanvasFrameHooks()
{
    CanvasFrameHooks hooks;
    hooks.updateLayout = [] {
        if (CanvasManager* m = GetCanvasManager())
            m->UpdateCanvasRectTransforms();
    };
    hooks.placeCameraCanvases = [] {
        if (CanvasManager* m = GetCanvasManager())
            m->UpdateCameraCanvasPlacement();
    };
    hooks.willRender = &InvokeWillRenderCanvases;
    hooks.submitWorldCanvases = [] {
        if (CanvasManager* m = GetCanvasManager())
            m->SubmitWorldCanvases();
    };
    hooks.submitCameraCanvases = [] {
        if (CanvasManager* m = GetCanvasManager())
            m->SubmitCameraCanvases();
    };
    hooks.renderOverlays = [] {
        if (CanvasManager* m = GetCanvasManager())
            m->RenderOverlays();
    };
    return hooks;
}
