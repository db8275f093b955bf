// The camera services table, put together from the modules that provide its entries: the cameras, the
// render manager and the scene object cache (Runtime/Camera), the renderer scene's entries and the
// renderers' queued updates (Runtime/Mesh), a camera's scene cull and render loop (Runtime/RenderLoops).
#include "Runtime/CameraServices/CameraServicesProvider.h"

#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Mesh/RendererSceneServices.h"
#include "Runtime/RenderLoops/RenderLoop.h"

namespace
{
// The per-frame skinning of visible skinned renderers: none are drawn by this build's renderers yet.
void SkinVisibleRenderers() {}

CameraServices MakeCameraServices()
{
    CameraServices table{};
    FillCameraRenderingServices(table);
    FillRendererSceneServices(table);
    FillRenderLoopServices(table);
    table.SkinnedMeshRendererUpdateAll = &SkinVisibleRenderers;
    return table;
}
} // namespace

void InstallCameraServicesProvider()
{
    static const CameraServices table = MakeCameraServices();
    InstallCameraServices(&table);
}
