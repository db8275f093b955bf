// RenderManager: the one registry of what renders per frame at camera level: the enabled cameras, on-screen
// and off-screen, each list in ascending depth; the renderables drawn at a render queue; the script behaviours
// that want "OnRenderObject". It also holds the window rectangle screen cameras draw into, the integer
// viewport of the camera being set up and the current camera. Camera registration changes made while a pass
// walks a list are queued and applied when the pass ends. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Camera/ViewportUtils.h"
#include "Runtime/Math/Rect.h"

class Camera;
struct CameraServices;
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

// The list node of a script behaviour that wants "OnRenderObject" calls: the behaviour owns it, links it into
// the render manager and the node unlinks itself when it goes away.
class RenderObjectCallbackNode
{
public:
    using Call = void (*)(void* owner);
    RenderObjectCallbackNode(void* owner, Call call) : m_Owner(owner), m_Call(call) {}
    ~RenderObjectCallbackNode() { Unlink(); }
    RenderObjectCallbackNode(const RenderObjectCallbackNode&) = delete;
    RenderObjectCallbackNode& operator=(const RenderObjectCallbackNode&) = delete;

    bool IsLinked() const { return m_Next != nullptr; }
    void Unlink();

private:
    friend class RenderManager;
    RenderObjectCallbackNode() = default; // a list head
    void InsertBefore(RenderObjectCallbackNode& position);

    RenderObjectCallbackNode* m_Prev = nullptr;
    RenderObjectCallbackNode* m_Next = nullptr;
    void* m_Owner = nullptr;
    Call m_Call = nullptr;
};

class RenderManager
{
public:
    // Builds the single instance (empty lists, rectangles at their defaults); Destroy frees it. GetRenderManager
    // creates it on first use when Create has not run.
    static void Create();
    static void Destroy();
    // Called when graphics start: with a device, makes the built-in textures and hands the render settings theirs.
    static void OnGraphicsStarted();
    RenderManager();
    ~RenderManager();
    RenderManager(const RenderManager&) = delete;
    RenderManager& operator=(const RenderManager&) = delete;

    // Registration by the cameras themselves (enable, disable, load, target change). Ids resolve through
    // the object registry; ids of objects that no longer exist are skipped everywhere.
    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    // Removals first, then additions, each in the order queued.
    void ApplyPendingCameraChanges();

    // Instance ids, ascending depth; cameras of equal depth in registration order.
    const std::vector<int>& GetOnscreenCameras() const { return m_OnscreenCameras; }
    const std::vector<int>& GetOffscreenCameras() const { return m_OffscreenCameras; }

    // Camera.allCamerasCount.
    int GetAllCamerasCount() const { return int(m_OnscreenCameras.size() + m_OffscreenCameras.size()); }
    // Camera.GetAllCameras: the on-screen then the off-screen cameras into out (ids that do not resolve as
    // null), the rest of the array null; returns the count. The caller checks that the array holds them all.
    int GetAllCameras(Camera** out, int capacity) const;

    // The two passes, called by the player's render step in this order: each camera of the list in turn
    // becomes the current camera and, when it exists and is enabled, is culled with a fresh culling-results
    // record and, when still enabled, rendered. Registration changes during a pass wait for its end. The
    // off-screen pass keeps the current viewport; around each on-screen camera the renderer scene rebuilds
    // dirty occlusion data and then applies the removals deferred while the camera rendered.
    void RenderOffscreenCameras();
    void RenderOnscreenCameras();
    bool IsInsideRendering() const { return m_InsideRendering; }

    // Waits for the particle updates, then applies the renderers' queued scene-membership updates.
    void UpdatePendingRenderers();

    // "OnRenderObject" callbacks, oldest link first. A node unlinked during the pass is not called after;
    // nodes linked during the pass wait for the next.
    void AddRenderObjectCallback(RenderObjectCallbackNode& node);
    void InvokeOnRenderObjectCallbacks();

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
    void CullAndRenderCamera(int instanceID);

    int m_CurrentCamera = 0;
    std::vector<int> m_OnscreenCameras;
    std::vector<int> m_OffscreenCameras;
    std::vector<int> m_PendingAdds;
    std::vector<int> m_PendingRemovals;
    bool m_InsideRendering = false;
    Rectf m_WindowRect{0.0f, 0.0f, 128.0f, 128.0f};
    RectInt m_CurrentViewport{0, 0, 128, 128};
    RenderableMap m_Renderables;
    // Circular list head; empty when it points at itself.
    RenderObjectCallbackNode m_RenderObjectBehaviours;
};

RenderManager& GetRenderManager();

// Sets the entries of a camera services table that this module provides: the scene object cache, the
// temporary texture trim, the two camera passes and the renderer scene's occlusion rebuild.
void FillCameraRenderingServices(CameraServices& table);
