// The super-size screenshot's passes as the player draws them.
#include "Runtime/Player/ScreenshotPasses.h"

#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/IMGUI/GUIServices.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Serialize/PPtr.h"

namespace screenshot_passes
{
// The render manager's cameras, in its list order: the on-screen list, then the off-screen one.
std::vector<Camera*> Cameras()
{
    std::vector<Camera*> cameras;
    RenderManager& manager = GetRenderManager();
    for (const std::vector<int>* list : {&manager.GetOnscreenCameras(), &manager.GetOffscreenCameras()})
        for (int id : *list)
            if (Camera* camera = PPtr<Camera>(id).Get())
                cameras.push_back(camera);
    return cameras;
}
} // namespace screenshot_passes

void RenderScreenshotPass(int i, int j, int n)
{
    for (Camera* camera : screenshot_passes::Cameras())
    {
        camera->ResetProjectionMatrix();
        const Rectf viewport = camera->GetScreenViewportRect();
        Matrix4x4f projection = camera->GetProjectionMatrix();
        const float sx = (float(i) / float(n) - 0.5f) / (viewport.width / 2.0f);
        const float sy = (float(j) / float(n) - 0.5f) / (viewport.height / 2.0f);
        if (camera->GetOrthographic())
        {
            projection.Get(0, 3) -= sx;
            projection.Get(1, 3) -= sy;
        }
        else
        {
            projection.Get(0, 2) += sx;
            projection.Get(1, 2) += sy;
        }
        camera->SetProjectionMatrix(projection);
    }
    RenderOffscreenCameras();
    RenderCameras();
    GUIManagerRepaint();
    if (PlayerLoopHook overlays = GetPlayerLoopHooks().hooks[kHookCanvasRenderOverlays])
        overlays();
}

void FinishScreenshotPasses()
{
    for (Camera* camera : screenshot_passes::Cameras())
        camera->ResetProjectionMatrix();
}
