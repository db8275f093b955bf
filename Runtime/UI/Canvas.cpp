// The canvas: its settings and the questions its topmost canvas answers, screen and camera layout, parent
// discovery, the canvas manager's lists and dirty renderers, and the default canvas materials.
//
// Rules kept: the root canvases are sorted with a stable insertion sort (their comparison is not a strict weak
// order, which the standard sort requires); the default materials are made again when they were destroyed; the
// overlay's screen size is the render manager's window rectangle (the screen manager sits above this module).
#include "Runtime/UI/Canvas.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectSearches.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Managers/TagManager.h"
#include "Runtime/Materials/ShaderAssetServices.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/UI/CanvasBatching.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"

// Registers the canvas class, keeps canvases linked to one another and to the manager, and sizes
// and places the ones that follow the screen or a camera. A canvas below another one is held in
// that parent's child list, while a root, or a child that overrides sorting, is held in the
// manager's list; adding, removing, re-parenting and loading all keep to this split. Settings such
// as camera, render mode and scale factor are read from the root by following the parent pointers.
// Messages drive the links: a hierarchy message or a transform change makes an added canvas search
// for its parent again, and a transform change also flags its renderers and refreshes its
// world-to-local matrix. Layout starts at the manager's list and passes down through the child
// lists.
VORNA_IMPLEMENT_OBJECT_TRANSFERS(Canvas)
VORNA_REGISTER_CLASS(Canvas, Behaviour, kConcrete, .init = &Canvas::InitializeClass, .cleanup = &Canvas::CleanupClass)

namespace canvas_impl
{
CanvasManager* gCanvasManager = nullptr;

// The void pointer goes back to Object* before the downcast, so any offset between the base and
// Canvas is applied by the compiler; a direct cast from void* would skip it.
Canvas* AsCanvas(void* receiver) { return static_cast<Canvas*>(static_cast<Object*>(receiver)); }
void TransformChangedMessage(void* receiver, int, MessageData& data)
{
    AsCanvas(receiver)->OnTransformChanged(int(uint32_t(data.data)));
}
void HierarchyChangedMessage(void* receiver, int, MessageData&)
{
    Canvas* canvas = AsCanvas(receiver);
    // A canvas that is not added must not search: UpdateParentCanvas ends by putting the canvas on
    // a parent's or the manager's list.
    if (canvas->IsAddedToManager())
        canvas->UpdateParentCanvas();
}

void Broadcast(Component& component, const MessageIdentifier& message)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    if (transform == nullptr)
        return;
    MessageData data;
    transform->BroadcastNativeMessage(message, data);
}

Transform* TransformOf(Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
}

bool CompareRootCanvases(Canvas* a, Canvas* b)
{
    // Canvases in different modes compare false both ways, which the sort treats as a tie, so
    // neither moves past the other. Within camera mode the larger plane distance comes first (100
    // before 10); within overlay mode the smaller sorting order comes first (1 before 5). Any
    // other mode keeps its existing order.
    const int modeA = a->GetRenderMode(), modeB = b->GetRenderMode();
    if (modeA != modeB)
        return false;
    if (modeA == kRenderModeScreenSpaceCamera)
        return a->GetPlaneDistance() > b->GetPlaneDistance();
    if (modeA == kRenderModeScreenSpaceOverlay)
        return a->GetSortingOrder() < b->GetSortingOrder();
    return false;
}

Material* MakeDefaultMaterial(const char* shaderName, const char* materialName)
{
    // Returns null while the services or the shader cannot be found. The caller records that as id
    // 0, so a later call tries again.
    const ShaderAssetServices* services = FindShaderAssetServices();
    Shader* shader = services != nullptr ? services->findShader(shaderName) : nullptr;
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateMaterial(shader, 13);
    if (material != nullptr)
        material->SetName(materialName);
    return material;
}

// Kept for the rest of the process by instance id, so a material destroyed meanwhile is made again.
Material* DefaultMaterial(int32_t& id, const char* shaderName, const char* materialName)
{
    Object* object = PPtrBase::Dereference(id);
    // The class is checked as well as the pointer, because the cast below is only valid for a
    // Material, whatever object the stored id names by now.
    if (object != nullptr && object->IsDerivedFrom(Material::kClassID))
        return static_cast<Material*>(object);
    Material* material = MakeDefaultMaterial(shaderName, materialName);
    id = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}
} // namespace canvas_impl


// ---- Class ----

void Canvas::InitializeClass()
{
    RegisterMessageHandler(kClassID, kTransformChanged, &canvas_impl::TransformChangedMessage, kMessageDataInt);
    RegisterMessageHandler(kClassID, kCanvasHierarchyChanged, &canvas_impl::HierarchyChangedMessage, 0);
    CreateCanvasManager();
}

// Leaves gCanvasManager null, which is why the canvas methods test it before each use: a canvas
// may still be deactivated or deleted afterwards.
void Canvas::CleanupClass() { DestroyCanvasManager(); }

Canvas::Canvas(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) { m_OverlayMatrix.SetIdentity(); }

Canvas::~Canvas()
{
    if (canvas_impl::gCanvasManager != nullptr)
    {
        // A canvas deleted while still listed (no deactivation first) leaves no pointer behind.
        canvas_impl::gCanvasManager->RemoveCanvas(this);
    }
    // Parent and child canvases hold plain pointers to each other, so both directions are undone
    // here. A child that already points to another parent is left alone.
    for (Canvas* child : m_ChildCanvases)
        if (child->m_ParentCanvas == this)
            child->m_ParentCanvas = nullptr;
    if (m_ParentCanvas != nullptr)
    {
        auto& siblings = m_ParentCanvas->m_ChildCanvases;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    ClearBatchedMeshes(m_RenderList.batchedMeshes);
    m_RenderList.Clear();
}

void Canvas::AwakeAfterLoad(int awakeMode)
{
    Behaviour::AwakeAfterLoad(awakeMode);
    m_RenderList.MarkDirtyAndRebuild();
    // The rectangle is laid out before the broadcast, so receivers in the subtree read the new
    // size. The message goes out even when the layout changed nothing.
    if (IsAddedToManager() && awakeMode == 0)
    {
        UpdateCanvasRectTransform(true);
        canvas_impl::Broadcast(*this, kRectTransformDimensionsChange);
    }
    // Any one of these bits refreshes the cached layer index: mode 5 does, modes 0 and 2 do not.
    if (awakeMode & (1 | 4 | 8))
        m_CachedSortingLayerValue = static_cast<int16_t>(TagManager::SortingLayerIDToIndex(m_SortingLayerID));
}

void Canvas::CheckConsistency()
{
    Behaviour::CheckConsistency();
    // Layout divides the window or viewport size by this factor, so a loaded 0 is raised to 0.001
    // before it can be used there.
    if (m_ScaleFactor < 0.001f)
        m_ScaleFactor = 0.001f;
    // Loading may have changed m_OverrideSorting without moving the canvas between lists. Being
    // listed by the parent must be the opposite of overriding; where the two disagree, the canvas
    // moves to the other list and the parent is flagged to rebuild, since it gains or loses a
    // child.
    if (m_ParentCanvas != nullptr)
    {
        auto& siblings = m_ParentCanvas->m_ChildCanvases;
        const bool listed = std::find(siblings.begin(), siblings.end(), this) != siblings.end();
        if (!listed && !m_OverrideSorting)
        {
            siblings.push_back(this);
            m_ParentCanvas->SetRebuildFlag();
            if (canvas_impl::gCanvasManager != nullptr)
                canvas_impl::gCanvasManager->RemoveCanvas(this);
        }
        else if (listed && m_OverrideSorting)
        {
            siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
            m_ParentCanvas->SetRebuildFlag();
            if (canvas_impl::gCanvasManager != nullptr)
                canvas_impl::gCanvasManager->AddCanvas(this);
        }
    }
    // The sorting order may have changed too, and an overlay canvas takes its place in the
    // manager's list from it.
    if (GetRenderMode() == kRenderModeScreenSpaceOverlay && canvas_impl::gCanvasManager != nullptr)
        canvas_impl::gCanvasManager->SortCanvases();
}

void Canvas::AddToManager()
{
    // The canvas enters as a root. The broadcast that follows starts at its own GameObject, so its
    // own handler can find a parent canvas and move it from the manager's list to that parent's.
    if (canvas_impl::gCanvasManager != nullptr)
        canvas_impl::gCanvasManager->AddCanvas(this);
    canvas_impl::Broadcast(*this, kCanvasHierarchyChanged);
    UpdateWorldToLocal();
    m_RenderList.MarkDirtyAndRebuild();
    if (m_ParentCanvas != nullptr)
        m_ParentCanvas->m_RenderList.MarkDirtyAndRebuild();
}

void Canvas::RemoveFromManager()
{
    // m_ParentCanvas and the override flag tell which list holds this canvas, so the parent
    // pointer is cleared only after the entry has been removed.
    if (m_ParentCanvas == nullptr || m_OverrideSorting)
    {
        if (canvas_impl::gCanvasManager != nullptr)
            canvas_impl::gCanvasManager->RemoveCanvas(this);
    }
    else
    {
        auto& siblings = m_ParentCanvas->m_ChildCanvases;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        m_ParentCanvas->SetRebuildFlag();
    }
    // Canvases further down receive this and look for a parent again; their search passes over
    // canvases that are not added to the manager.
    canvas_impl::Broadcast(*this, kCanvasHierarchyChanged);
    m_ParentCanvas = nullptr;
    ClearBatchedMeshes(m_RenderList.batchedMeshes);
    m_RenderList.Clear();
}

// ---- Questions ----

Canvas& Canvas::GetRootCanvas()
{
    // A canvas that overrides sorting still has a parent, so the walk continues through it to the
    // topmost one.
    Canvas* c = this;
    while (c->m_ParentCanvas != nullptr)
        c = c->m_ParentCanvas;
    return *c;
}

Camera* Canvas::GetCamera()
{
    // The id is resolved on each call, so a destroyed camera gives null rather than a stale
    // pointer. Only the root's camera counts: one set on a nested canvas is stored there but not
    // read while it has a parent.
    Object* object = PPtrBase::Dereference(GetRootCanvas().m_Camera.GetInstanceID());
    return object != nullptr && object->IsDerivedFrom(Camera::kClassID) ? static_cast<Camera*>(object) : nullptr;
}

void Canvas::SetCamera(Camera* camera) { m_Camera = PPtr<Camera>(camera); }

int Canvas::GetRenderMode()
{
    Canvas& root = GetRootCanvas();
    // Camera mode without a camera is reported as overlay. Code that sees camera mode from here
    // can therefore rely on GetCamera returning a camera.
    if (root.m_RenderMode == kRenderModeScreenSpaceCamera && GetCamera() == nullptr)
        return kRenderModeScreenSpaceOverlay;
    return root.m_RenderMode;
}

bool Canvas::GetPixelPerfect()
{
    Canvas* c = this;
    // Stops at the first canvas that overrides the setting, or at the root. With an overriding
    // parent set to false and a root set to true, a plain child gets false.
    while (c->m_ParentCanvas != nullptr && !c->m_OverridePixelPerfect)
        c = c->m_ParentCanvas;
    return c->m_PixelPerfect;
}

void Canvas::SetScaleFactor(float value)
{
    Canvas& root = GetRootCanvas();
    if (value < 1e-4f)
        value = 1e-4f;
    // NaN passes the clamp above, because every comparison with it is false, so it is rejected
    // here. An unchanged value also returns, which saves the layout and the broadcast.
    if (std::isnan(value) || value == root.m_ScaleFactor)
        return;
    root.m_ScaleFactor = value;
    root.UpdateCanvasRectTransform(true);
    canvas_impl::Broadcast(root, kRectTransformDimensionsChange);
}

void Canvas::SetReferencePixelsPerUnit(float value)
{
    Canvas& root = GetRootCanvas();
    if (value < 1e-4f)
        value = 1e-4f;
    if (value == root.m_ReferencePixelsPerUnit)
        return;
    // No layout is needed, since UpdateCanvasRectTransform does not read this value; the subtree
    // is told so that it can adapt.
    root.m_ReferencePixelsPerUnit = value;
    canvas_impl::Broadcast(root, kRectTransformDimensionsChange);
}

RectTransform* Canvas::GetRectTransform() { return AsRectTransform(canvas_impl::TransformOf(*this)); }

// ---- Layout ----

void Canvas::UpdateCanvasRectTransform(bool placeBeforeCamera)
{
    RectTransform* t = GetRectTransform();
    // Only a root in one of the two screen modes has its rectangle driven. A nested canvas or one
    // in another mode keeps its own values and just passes the call on to its children.
    if (m_ParentCanvas == nullptr && t != nullptr &&
        (m_RenderMode == kRenderModeScreenSpaceOverlay || m_RenderMode == kRenderModeScreenSpaceCamera))
    {
        // With both anchors on the same point, the size delta set below is the full size of the
        // rectangle, and the centred pivot makes its position the middle.
        t->SetAnchorMin(Vector2f(0, 0));
        t->SetAnchorMax(Vector2f(0, 0));
        t->SetPivot(Vector2f(0.5f, 0.5f));
        const int mode = GetRenderMode();
        float w = 0, h = 0, s = 1;
        if (mode == kRenderModeScreenSpaceOverlay)
        {
            // The render manager's window is the screen the player draws into.
            const Rectf& window = GetRenderManager().GetWindowRect();
            w = window.width;
            h = window.height;
            s = m_ScaleFactor;
        }
        else
        {
            // Not tested for null: this branch runs only in camera mode, which GetRenderMode
            // reports only when the camera exists.
            Camera* camera = GetCamera();
            const Rectf viewport = camera->GetScreenViewportRect();
            w = viewport.width;
            h = viewport.height;
            float worldPerPixel = 1.0f;
            // A viewport of zero or NaN height cannot be divided by; the scale then stays at one
            // world unit per pixel.
            if (h != 0.0f && !std::isnan(h))
            {
                // World height seen by the camera, divided by pixel height. Orthographic size is
                // half the height: size 5 over 1000 pixels gives 0.01. In perspective the height
                // at the plane is 2 * distance * tan(fov / 2), with the half angle turned from
                // degrees to radians: fov 60 at distance 100 sees about 115.5 units, which over
                // 1080 pixels is about 0.107.
                if (camera->GetOrthographic())
                    worldPerPixel = 2.0f * camera->GetOrthographicSize() / h;
                else
                    worldPerPixel = float(2.0 * m_PlaneDistance *
                                          std::tan(double(camera->GetFov() * 0.5f / 360.0f * 2.0f * 3.1415927f))) /
                                    h;
            }
            s = worldPerPixel * m_ScaleFactor;
        }
        // The scale factor shrinks the size and enlarges the scale by the same amount, so the area
        // covered stays the same. With 1000 pixels, 0.01 units per pixel and factor 2, the height
        // is 500 at scale 0.02, which is 10 units, as it is with factor 1.
        const Vector2f size(w / m_ScaleFactor, h / m_ScaleFactor);
        if (size.x != t->GetSizeDelta().x || size.y != t->GetSizeDelta().y)
            t->SetSizeDelta(size);
        // Collects the changes written without notification, so that a single NotifyChanged at the
        // end announces them together, and none is sent when nothing changed.
        int mask = 0;
        const Vector3f& scale = t->GetLocalScale();
        if (scale.x != s || scale.y != s || scale.z != s)
        {
            t->SetLocalScaleWithoutNotification(Vector3f(s, s, s));
            // The setter above stores only the vector; without this the transform would keep the
            // scale kind of its old scale.
            t->RecomputeScaleKind();
            mask |= kScaleChanged;
        }
        if (mode == kRenderModeScreenSpaceOverlay)
        {
            // Puts the lower left corner at the origin: a 1920 by 1080 window centres the canvas
            // at (960, 540), and one world unit is one pixel.
            t->SetAnchoredVector(Vector2f(w * 0.5f, h * 0.5f));
            const Quaternionf q = t->GetRotation();
            if (q.x != 0.0f || q.y != 0.0f || q.z != 0.0f || q.w != 1.0f)
            {
                t->SetRotationWithoutNotification(Quaternionf(0, 0, 0, 1));
                mask |= kRotationChanged;
            }
        }
        else if (placeBeforeCamera)
            PlaceInFrontOfCamera(mask);
        if (mask != 0)
            t->NotifyChanged(mask);
    }
    // A handler may change the list: index it afresh.
    for (size_t i = 0; i < m_ChildCanvases.size(); ++i)
        m_ChildCanvases[i]->UpdateCanvasRectTransform(true);
}

void Canvas::PlaceInFrontOfCamera(int& mask)
{
    if (GetRenderMode() != kRenderModeScreenSpaceCamera || m_ParentCanvas != nullptr)
        return;
    Camera* camera = GetCamera();
    Transform* canvasTransform = canvas_impl::TransformOf(*this);
    Transform* c = camera != nullptr ? canvas_impl::TransformOf(*camera) : nullptr;
    if (c == nullptr || canvasTransform == nullptr)
        return;
    // When the camera sits below this canvas, moving the canvas would move the camera with it and
    // the target would shift at every placement, so such a canvas stays where it is.
    for (Transform* p = c; p != nullptr; p = p->GetParent())
        if (p == canvasTransform)
            return;
    Vector3f p;
    Quaternionf q;
    c->GetPositionAndRotation(p, q);
    const float d = m_PlaneDistance;
    // The camera's z axis, that is (0, 0, 1) turned by q. For a quarter turn about y, q is about
    // (0, 0.707, 0, 0.707) and the result is (1, 0, 0).
    const Vector3f forward(2.0f * (q.x * q.z + q.y * q.w), 2.0f * (q.y * q.z - q.x * q.w),
                           1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    const Vector3f target = p + forward * d;
    const Vector3f position = canvasTransform->GetPosition();
    // Compared exactly and written only on a difference, so a camera at rest causes no change
    // notification. The bits are added to the caller's mask, leaving those already there.
    if (position.x != target.x || position.y != target.y || position.z != target.z)
    {
        canvasTransform->SetPosition(target);
        mask |= kPositionChanged;
    }
    const Quaternionf rotation = canvasTransform->GetRotation();
    if (rotation.x != q.x || rotation.y != q.y || rotation.z != q.z || rotation.w != q.w)
    {
        canvasTransform->SetRotation(q);
        mask |= kRotationChanged;
    }
}

void Canvas::UpdateCameraPlacement()
{
    // Follows the camera's pose only; size and scale are left to UpdateCanvasRectTransform.
    int mask = 0;
    PlaceInFrontOfCamera(mask);
    if (mask != 0)
        if (Transform* t = canvas_impl::TransformOf(*this))
            t->NotifyChanged(mask);
}

void Canvas::SetBoundsDirtyUpward()
{
    for (Canvas* c = this; c != nullptr; c = c->m_ParentCanvas)
        c->m_BoundsDirty = true;
}

void Canvas::UpdateParentCanvas()
{
    Transform* own = canvas_impl::TransformOf(*this);
    Canvas* found = nullptr;
    // The search starts at the parent transform, since starting at this GameObject could find this
    // canvas itself.
    for (Transform* t = own != nullptr ? own->GetParent() : nullptr; t != nullptr;)
    {
        GameObject* gameObject = t->GetGameObjectPtr();
        Canvas* candidate =
            gameObject != nullptr ? static_cast<Canvas*>(FindComponentExactClassIDInParents(*gameObject, kClassID)) : nullptr;
        if (candidate == nullptr)
            break;
        if (candidate->IsAddedToManager())
        {
            found = candidate;
            break;
        }
        // A canvas that is not added cannot be a parent, so the search resumes above it. With an
        // inactive canvas between this one and an active one, the active one is found.
        Transform* candidateTransform = canvas_impl::TransformOf(*candidate);
        t = candidateTransform != nullptr ? candidateTransform->GetParent() : nullptr;
    }
    if (found == m_ParentCanvas)
        return;
    Canvas* old = m_ParentCanvas;
    if (old != nullptr)
    {
        m_BoundsDirty = true;
        old->SetBoundsDirtyUpward();
    }
    if (found != nullptr)
        found->SetBoundsDirtyUpward();
    // m_ParentCanvas still holds the old parent here, which tells the list to leave. Moving from
    // canvas A to canvas B takes this one out of A's children and then adds it to B's; with an
    // override it leaves the manager's list and is inserted there again. A new canvas with no
    // parent yet also leaves the manager's list first.
    if (old == nullptr || m_OverrideSorting)
    {
        if (canvas_impl::gCanvasManager != nullptr)
            canvas_impl::gCanvasManager->RemoveCanvas(this);
    }
    else
    {
        auto& siblings = old->m_ChildCanvases;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        old->SetRebuildFlag();
    }
    if (found == nullptr || m_OverrideSorting)
    {
        if (canvas_impl::gCanvasManager != nullptr)
            canvas_impl::gCanvasManager->AddCanvas(this);
    }
    else
    {
        found->m_ChildCanvases.push_back(this);
        found->SetRebuildFlag();
    }
    m_ParentCanvas = found;
}

void Canvas::UpdateWorldToLocal()
{
    // This is a stored copy, so it has to be taken again whenever the canvas moves;
    // OnTransformChanged does that.
    if (Transform* t = canvas_impl::TransformOf(*this))
        m_RenderList.worldToLocal = t->GetWorldToLocalMatrix();
}

void Canvas::MarkRenderersForInheritedMove()
{
    Transform* root = canvas_impl::TransformOf(*this);
    if (root == nullptr)
        return;
    // An explicit stack replaces recursion, so a deep hierarchy does not use up the call stack.
    std::vector<Transform*> stack{root};
    while (!stack.empty())
    {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject* gameObject = t->GetGameObjectPtr();
        if (gameObject == nullptr)
            continue;
        if (t != root)
        {
            auto* other = static_cast<Canvas*>(gameObject->QueryComponentExactClassID(kClassID));
            // A nested canvas is skipped with everything below it: renderers there belong to that
            // canvas, not this one.
            if (other != nullptr && other != this)
                continue;
        }
        if (auto* renderer = static_cast<CanvasRenderer*>(gameObject->QueryComponentExactClassID(CanvasRenderer::kClassID)))
            renderer->MarkTransformOnlyMove();
        // Pushed last to first, so the first sibling is popped first. The parent test keeps child
        // lists that disagree with the parent links from leading the walk in a circle.
        for (int i = t->GetChildrenCount() - 1; i >= 0; --i)
            if (Transform* child = t->GetChild(i); child != nullptr && child->GetParent() == t)
                stack.push_back(child);
    }
}

void Canvas::OnTransformChanged(int mask)
{
    if (!IsAddedToManager())
        return;
    // Done before the sibling check, so that a change carrying both bits flags the new parent
    // rather than the old one.
    if (mask & kParentingChanged)
        UpdateParentCanvas();
    if ((mask & kSiblingOrderChanged) && m_ParentCanvas != nullptr)
        m_ParentCanvas->SetRebuildFlag();
    MarkRenderersForInheritedMove();
    UpdateWorldToLocal();
}

// ---- Manager ----

CanvasManager* GetCanvasManager() { return canvas_impl::gCanvasManager; }

void CreateCanvasManager()
{
    if (canvas_impl::gCanvasManager == nullptr)
        canvas_impl::gCanvasManager = new CanvasManager();
}

void DestroyCanvasManager()
{
    delete canvas_impl::gCanvasManager;
    canvas_impl::gCanvasManager = nullptr;
}

void CanvasManager::AddCanvas(Canvas* canvas)
{
    if (canvas->GetRenderMode() == kRenderModeScreenSpaceOverlay)
    {
        // Goes before the first canvas with a higher order, and so after those with an equal one:
        // adding order 1 to 0, 1, 3 gives 0, 1, 1, 3 with the new one third. Canvases in other
        // modes are appended.
        auto at = std::find_if(m_RootCanvases.begin(), m_RootCanvases.end(),
                               [&](Canvas* c) { return c->GetSortingOrder() > canvas->GetSortingOrder(); });
        m_RootCanvases.insert(at, canvas);
    }
    else
        m_RootCanvases.push_back(canvas);
}

void CanvasManager::RemoveCanvas(Canvas* canvas)
{
    auto at = std::find(m_RootCanvases.begin(), m_RootCanvases.end(), canvas);
    if (at != m_RootCanvases.end())
        m_RootCanvases.erase(at);
    // Runs even when the canvas was not listed. The map is keyed by pointer, so an entry left
    // behind would outlive a deleted canvas.
    m_DirtyRenderers.erase(canvas);
}

int CanvasManager::GetRenderOrder(const Canvas* canvas) const
{
    auto at = std::find(m_RootCanvases.begin(), m_RootCanvases.end(), canvas);
    // A canvas that is not listed gets the size of the list, one past the last valid index.
    return static_cast<int>(at - m_RootCanvases.begin());
}

void CanvasManager::SortCanvases()
{
    // The comparator is not a strict weak order across modes; a stable insertion sort keeps it well defined.
    for (size_t i = 1; i < m_RootCanvases.size(); ++i)
        for (size_t j = i; j > 0 && canvas_impl::CompareRootCanvases(m_RootCanvases[j], m_RootCanvases[j - 1]); --j)
            std::swap(m_RootCanvases[j], m_RootCanvases[j - 1]);
}

void CanvasManager::AddDirtyRenderer(Canvas* canvas, CanvasRenderer* renderer)
{
    if (canvas != nullptr)
        m_DirtyRenderers[canvas].insert(renderer);
}

void CanvasManager::RemoveDirtyRenderer(Canvas* canvas, CanvasRenderer* renderer)
{
    if (canvas == nullptr)
        return;
    auto found = m_DirtyRenderers.find(canvas);
    if (found != m_DirtyRenderers.end())
        found->second.erase(renderer);
}

bool CanvasManager::IsRendererDirty(Canvas* canvas, CanvasRenderer* renderer) const
{
    auto found = m_DirtyRenderers.find(canvas);
    return found != m_DirtyRenderers.end() && found->second.count(renderer) != 0;
}

void CanvasManager::SyncDirtyRenderers(Canvas* canvas)
{
    auto found = m_DirtyRenderers.find(canvas);
    if (found == m_DirtyRenderers.end())
        return;
    // Synchronising may not add to this set; take it whole first.
    std::set<CanvasRenderer*> renderers;
    // The swap leaves an empty set under the key. A renderer marked dirty while the loop runs
    // lands there and waits for the next call, without disturbing this iteration.
    renderers.swap(found->second);
    for (CanvasRenderer* renderer : renderers)
        renderer->SyncElements();
}

void CanvasManager::UpdateCanvasRectTransforms()
{
    // Passing false sets size and scale but leaves camera canvases where they are;
    // UpdateCameraCanvasPlacement moves them. The loop reads the size on each pass, because
    // notifications sent by the layout may change the list.
    for (size_t i = 0; i < m_RootCanvases.size(); ++i)
        m_RootCanvases[i]->UpdateCanvasRectTransform(false);
}

void CanvasManager::UpdateCameraCanvasPlacement()
{
    for (size_t i = 0; i < m_RootCanvases.size(); ++i)
        if (m_RootCanvases[i]->GetRenderMode() == kRenderModeScreenSpaceCamera)
            m_RootCanvases[i]->UpdateCameraPlacement();
}

void InvokeWillRenderCanvases()
{
    if (GetUIScriptCalls().willRenderCanvases != nullptr)
        GetUIScriptCalls().willRenderCanvases();
}

Material* GetDefaultCanvasMaterial()
{
    // Each default material has its own static id, so the two are made, kept and replaced
    // independently.
    static int32_t id = 0;
    return canvas_impl::DefaultMaterial(id, "UI/Default", "Default UI Material");
}

Material* GetDefaultCanvasTextMaterial()
{
    static int32_t id = 0;
    return canvas_impl::DefaultMaterial(id, "UI/Default Font", "Default Text Material");
}
