// RenderManager: the one registry of the enabled cameras, on-screen and off-screen, each list in ascending
// depth; the window rectangle screen cameras draw into; the integer viewport of the camera being set up;
// the current camera. Camera registration changes made while a pass walks a list are queued and applied
// when the pass ends. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Camera/ViewportUtils.h"
#include "Runtime/Math/Rect.h"

class Camera;
struct CullResults;

// What the render loops draw at a render queue position besides renderers (projectors, the halo manager);
// such a class derives from it as a second base and adds and removes itself.
class Renderable
{
public:
    virtual ~Renderable() = default;
    // Draws for the current camera with its culling results.
    virtual void Render(const CullResults& results) = 0;
};

class RenderManager
{
public:
    // Builds the single instance (empty lists, rectangles at their defaults); Destroy frees it. GetRenderManager
    // creates it on first use when Create has not run.
    static void Create();
    static void Destroy();

    // Registration by the cameras themselves (enable, disable, load, target change). Ids resolve through
    // the object registry; ids of objects that no longer exist are skipped everywhere.
    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    // Removals first, then additions, each in the order queued.
    void ApplyPendingCameraChanges();

    // Instance ids, ascending depth; cameras of equal depth in registration order.
    const std::vector<int>& GetOnscreenCameras() const { return m_OnscreenCameras; }
    const std::vector<int>& GetOffscreenCameras() const { return m_OffscreenCameras; }

    // The two passes: each camera of the list in turn becomes the current camera and, when it exists and
    // is enabled, goes through the camera step (culling and drawing are not built: the player renders
    // through the camera services, so the step is empty unless one is set). Registration changes during a
    // pass wait for its end. The off-screen pass keeps the current viewport.
    using CameraStep = void (*)(Camera& camera);
    void RenderOffscreenCameras();
    void RenderOnscreenCameras();
    void SetCameraStep(CameraStep step) { m_CameraStep = step; }
    bool IsInsideRendering() const { return m_InsideRendering; }

    // The window in pixels; on-screen cameras with an automatic aspect recompute it when it changes.
    const Rectf& GetWindowRect() const { return m_WindowRect; }
    void SetWindowRect(const Rectf& rect);

    // The camera being culled or rendered (0 for none); it keeps the last one after a pass.
    int GetCurrentCameraID() const { return m_CurrentCamera; }
    void SetCurrentCameraID(int instanceID) { m_CurrentCamera = instanceID; }
    // Null when the id does not resolve to a camera.
    Camera* GetCurrentCamera() const;

    // Renderables by render queue, ascending; one added at a queue goes after those already there. Not owned.
    using RenderableMap = std::multimap<int, Renderable*>;
    void AddRenderable(int queue, Renderable* renderable);
    // Every entry of the renderable, whatever its queue.
    void RemoveRenderable(Renderable* renderable);
    const RenderableMap& GetRenderables() const { return m_Renderables; }

    const RectInt& GetCurrentViewport() const { return m_CurrentViewport; }
    void SetCurrentViewport(const RectInt& viewport) { m_CurrentViewport = viewport; }

private:
    void RenderCameraList(const std::vector<int>& ids);

    int m_CurrentCamera = 0;
    std::vector<int> m_OnscreenCameras;
    std::vector<int> m_OffscreenCameras;
    std::vector<int> m_PendingAdds;
    std::vector<int> m_PendingRemovals;
    bool m_InsideRendering = false;
    Rectf m_WindowRect{0.0f, 0.0f, 128.0f, 128.0f};
    RectInt m_CurrentViewport{0, 0, 128, 128};
    RenderableMap m_Renderables;
    CameraStep m_CameraStep = nullptr;
};

RenderManager& GetRenderManager();
