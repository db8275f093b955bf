// The render manager's camera lists, their pending changes and the two passes over them.
#include "Runtime/Camera/RenderManager.h"

#include <algorithm>
#include <memory>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Camera/Camera.h"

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

void RenderManager::Create() { gRenderManager = std::make_unique<RenderManager>(); }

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

void RenderManager::RenderCameraList(const std::vector<int>& ids)
{
    // The list does not change while m_InsideRendering is set, so walking it by index is safe.
    for (size_t i = 0; i < ids.size(); ++i)
    {
        Camera* camera = ResolveCamera(ids[i]);
        m_CurrentCamera = camera != nullptr ? ids[i] : 0;
        if (camera != nullptr && camera->GetEnabled() && m_CameraStep != nullptr)
            m_CameraStep(*camera);
    }
}

void RenderManager::RenderOffscreenCameras()
{
    m_InsideRendering = true;
    const RectInt savedViewport = m_CurrentViewport;
    RenderCameraList(m_OffscreenCameras);
    m_CurrentViewport = savedViewport;
    m_InsideRendering = false;
    ApplyPendingCameraChanges();
}

void RenderManager::RenderOnscreenCameras()
{
    m_InsideRendering = true;
    RenderCameraList(m_OnscreenCameras);
    m_InsideRendering = false;
    ApplyPendingCameraChanges();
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
