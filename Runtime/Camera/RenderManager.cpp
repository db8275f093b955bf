// The render manager's camera lists, their pending changes, the two passes over them, the renderables and
// the "OnRenderObject" callbacks.
//
// Rules kept: `GetRenderManager` makes the manager on first use, so the shell can hand it the window rectangle
// before classes start; until then the rectangle is 128 x 128. Camera ids that no longer resolve are skipped.
#include "Runtime/Camera/RenderManager.h"

#include <algorithm>
#include <memory>

#include "Runtime/BaseClasses/EngineCallbackLists.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Interfaces/CameraServices.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RenderBufferManager.h"
#include "Runtime/Camera/SceneObjectCache.h"
#include "Runtime/Culling/RendererScene.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Camera/ParticleServices.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Texture2D.h"

namespace
{
std::unique_ptr<RenderManager> gRenderManager;

void EraseAll(std::vector<int>& ids, int id) { ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end()); }

Camera* ResolveCamera(int instanceID)
{
    Object* object = instanceID != 0 ? FindObjectByInstanceID(instanceID) : nullptr;
    return object != nullptr && object->IsDerivedFrom(Camera::kClassID) ? static_cast<Camera*>(object) : nullptr;
}
}

void RenderObjectCallbackNode::Unlink()
{
    if (m_Next == nullptr)
        return;
    m_Prev->m_Next = m_Next;
    m_Next->m_Prev = m_Prev;
    m_Prev = m_Next = nullptr;
}

void RenderObjectCallbackNode::InsertBefore(RenderObjectCallbackNode& position)
{
    Unlink();
    m_Prev = position.m_Prev;
    m_Next = &position;
    m_Prev->m_Next = this;
    position.m_Prev = this;
}

RenderManager::RenderManager()
{
    m_RenderObjectBehaviours.m_Prev = m_RenderObjectBehaviours.m_Next = &m_RenderObjectBehaviours;
}

RenderManager::~RenderManager()
{
    // The behaviours own their nodes: leave them unlinked, not pointing into a freed head.
    while (m_RenderObjectBehaviours.m_Next != &m_RenderObjectBehaviours)
        m_RenderObjectBehaviours.m_Next->Unlink();
    m_RenderObjectBehaviours.m_Prev = m_RenderObjectBehaviours.m_Next = nullptr;
}

void RenderManager::Create() { gRenderManager = std::make_unique<RenderManager>(); }

void RenderManager::OnGraphicsStarted()
{
    // Without a device (engine start-ups that draw nothing) there is nothing to upload them to.
    if (!IsGfxDevice())
        return;
    InitBuiltinTextures();
    RenderSettingsBuiltinTextures textures;
    textures.attenuation = GetAttenuationTexture();
    textures.haloFalloff = GetHaloFalloffTexture();
    textures.black = GetBlackTexture();
    SetRenderSettingsBuiltinTextures(textures);
}

void RenderManager::Destroy() { gRenderManager.reset(); }

RenderManager& GetRenderManager()
{
    if (gRenderManager == nullptr)
        RenderManager::Create();
    return *gRenderManager;
}

Camera* RenderManager::GetCurrentCamera() const { return ResolveCamera(m_CurrentCamera); }

void RenderManager::AddCamera(Camera* camera)
{
    const int id = camera != nullptr ? camera->GetInstanceID() : 0;
    if (m_InsideRendering)
    {
        EraseAll(m_PendingRemovals, id);
        m_PendingAdds.push_back(id);
        return;
    }
    EraseAll(m_PendingAdds, id);
    EraseAll(m_PendingRemovals, id);
    EraseAll(m_OnscreenCameras, id);
    EraseAll(m_OffscreenCameras, id);
    if (camera == nullptr)
        return;

    std::vector<int>& list = camera->GetTargetTexture() != nullptr ? m_OffscreenCameras : m_OnscreenCameras;
    const float depth = camera->GetDepth();
    // Before the first camera that is strictly deeper: equal depths keep their registration order.
    auto position = std::find_if(list.begin(), list.end(),
                                 [depth](int other)
                                 {
                                     const Camera* existing = ResolveCamera(other);
                                     return existing != nullptr && existing->GetDepth() > depth;
                                 });
    list.insert(position, id);
}

void RenderManager::RemoveCamera(Camera* camera)
{
    const int id = camera != nullptr ? camera->GetInstanceID() : 0;
    EraseAll(m_PendingAdds, id);
    EraseAll(m_PendingRemovals, id);
    if (m_InsideRendering)
        m_PendingRemovals.push_back(id);
    else
    {
        EraseAll(m_OnscreenCameras, id);
        EraseAll(m_OffscreenCameras, id);
    }
    if (camera != nullptr && m_CurrentCamera == id)
        m_CurrentCamera = m_OnscreenCameras.empty() ? 0 : m_OnscreenCameras.front();
}

void RenderManager::ApplyPendingCameraChanges()
{
    // Moved out first: the calls below edit the pending lists.
    const std::vector<int> removals = std::move(m_PendingRemovals);
    m_PendingRemovals.clear();
    for (int id : removals)
        if (Camera* camera = ResolveCamera(id))
            RemoveCamera(camera);
    const std::vector<int> adds = std::move(m_PendingAdds);
    m_PendingAdds.clear();
    for (int id : adds)
        if (Camera* camera = ResolveCamera(id))
            AddCamera(camera);
}

int RenderManager::GetAllCameras(Camera** out, int capacity) const
{
    int count = 0;
    for (const std::vector<int>* list : {&m_OnscreenCameras, &m_OffscreenCameras})
        for (int id : *list)
        {
            if (count < capacity)
                out[count] = ResolveCamera(id);
            ++count;
        }
    for (int i = count; i < capacity; ++i)
        out[i] = nullptr;
    return count;
}

void RenderManager::CullAndRenderCamera(int instanceID)
{
    Camera* camera = ResolveCamera(instanceID);
    m_CurrentCamera = camera != nullptr ? instanceID : 0;
    CullResults results;
    // Scripts run inside both steps and may switch the camera off.
    if (camera != nullptr && camera->GetEnabled())
    {
        camera->Cull(results);
        if (camera->GetEnabled())
            camera->Render(results, Camera::kRenderFlagSetRenderTarget);
    }
}

namespace
{
// Sets m_InsideRendering for a pass and, however the pass ends, clears it and applies the queued changes.
class RenderPass
{
public:
    RenderPass(bool& insideRendering, RenderManager& manager) : m_Inside(insideRendering), m_Manager(manager)
    {
        m_Inside = true;
    }
    ~RenderPass()
    {
        m_Inside = false;
        m_Manager.ApplyPendingCameraChanges();
    }

private:
    bool& m_Inside;
    RenderManager& m_Manager;
};
}

void RenderManager::RenderOffscreenCameras()
{
    const RectInt savedViewport = m_CurrentViewport;
    {
        RenderPass pass(m_InsideRendering, *this);
        // The list does not change while m_InsideRendering is set, so walking it by index is safe.
        for (size_t i = 0; i < m_OffscreenCameras.size(); ++i)
            CullAndRenderCamera(m_OffscreenCameras[i]);
        m_CurrentViewport = savedViewport;
        // The queued changes are applied after the flag is cleared, as the pass guard ends.
    }
}

void RenderManager::RenderOnscreenCameras()
{
    RenderPass pass(m_InsideRendering, *this);
    for (size_t i = 0; i < m_OnscreenCameras.size(); ++i)
    {
        RebuildOcclusionIfDirty();
        CullAndRenderCamera(m_OnscreenCameras[i]);
        ApplyPendingRendererRemovals();
    }
}

void RenderManager::UpdatePendingRenderers()
{
    ParticleSystemFinishUpdateAll();
    UpdateRendererSceneMembership();
}

void RenderManager::AddRenderObjectCallback(RenderObjectCallbackNode& node) { node.InsertBefore(m_RenderObjectBehaviours); }

void RenderManager::InvokeOnRenderObjectCallbacks()
{
    RenderObjectCallbackNode& head = m_RenderObjectBehaviours;
    if (head.m_Next == &head)
        return;
    // Move the whole list to a temporary head; each node goes back to the end of the main list just before
    // its call, so callbacks may unlink any node, and nodes linked now land after the moved ones.
    RenderObjectCallbackNode pending;
    pending.m_Next = head.m_Next;
    pending.m_Prev = head.m_Prev;
    pending.m_Next->m_Prev = &pending;
    pending.m_Prev->m_Next = &pending;
    head.m_Next = head.m_Prev = &head;

    struct PutBack
    {
        RenderObjectCallbackNode& pending;
        RenderObjectCallbackNode& head;
        // A callback that throws leaves the uncalled nodes after the called ones.
        ~PutBack()
        {
            while (pending.m_Next != &pending)
                pending.m_Next->InsertBefore(head);
            pending.m_Prev = pending.m_Next = nullptr;
        }
    } putBack{pending, head};

    while (pending.m_Next != &pending)
    {
        RenderObjectCallbackNode* node = pending.m_Next;
        node->InsertBefore(head);
        if (node->m_Call != nullptr)
            node->m_Call(node->m_Owner);
    }
}

void FillCameraRenderingServices(CameraServices& table)
{
    table.CreateSceneObjectCache = &CreateSceneObjectCacheInstance;
    table.DeleteSceneObjectCache = &DeleteSceneObjectCacheInstance;
    table.HasSceneObjectCache = [] { return GetSceneObjectCachePtr() != nullptr; };
    table.ClearSceneObjectCache = []
    {
        if (SceneObjectCache* cache = GetSceneObjectCachePtr())
            cache->Clear();
    };
    table.EvictSceneObjectCache = [](int age)
    {
        if (SceneObjectCache* cache = GetSceneObjectCachePtr())
            cache->Evict(age);
    };
    table.ForgetCachedSceneObjectCacheEntry = []
    {
        if (SceneObjectCache* cache = GetSceneObjectCachePtr())
            cache->ForgetCachedEntry();
    };
    table.RenderBufferManagerGarbageCollect = [](int framesUnused)
    {
        if (RenderBufferManager* manager = GetRenderBufferManagerPtr())
            manager->GarbageCollect(framesUnused);
    };
    table.RenderOffscreenCameras = [] { GetRenderManager().RenderOffscreenCameras(); };
    table.RenderCameras = [] { GetRenderManager().RenderOnscreenCameras(); };
    table.RebuildOcclusionIfDirty = [] { GetRendererScene().RebuildOcclusionIfDirty(); };
}

void RenderManager::SetWindowRect(const Rectf& rect)
{
    m_WindowRect = rect;
    // By index: a camera's aspect reset does not change the lists.
    for (size_t i = 0; i < m_OnscreenCameras.size(); ++i)
        if (Camera* camera = ResolveCamera(m_OnscreenCameras[i]))
            camera->OnWindowSizeChanged();
}

void RenderManager::AddRenderable(int queue, Renderable* renderable)
{
    if (renderable != nullptr)
        m_Renderables.emplace(queue, renderable); // after the entries of the same queue
}

void RenderManager::RemoveRenderable(Renderable* renderable)
{
    for (auto it = m_Renderables.begin(); it != m_Renderables.end();)
        it = it->second == renderable ? m_Renderables.erase(it) : std::next(it);
}
