// The camera services table, put together from the modules that provide its entries: the cameras, the
// render manager and the scene object cache (Runtime/Camera), the renderer scene's entries, the renderers'
// queued updates and the skinning of visible skinned renderers (Runtime/Mesh), a camera's scene cull and
// render loop (Runtime/RenderLoops), the merge of an added level's lightmaps (LightmapMerge.cpp).
#include "Runtime/CameraServices/CameraServicesProvider.h"

#include "Runtime/Interfaces/CameraServices.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/CameraServices/LightmapMerge.h"
#include "Runtime/Mesh/RendererSceneServices.h"
#include "Runtime/RenderLoops/RenderLoop.h"

namespace
{
CameraServices MakeCameraServices()
{
    CameraServices table{};
    FillCameraRenderingServices(table);
    FillRendererSceneServices(table);
    FillRenderLoopServices(table);
    FillLightmapMergeServices(table);
    return table;
}
} // namespace

void InstallCameraServicesProvider()
{
    static const CameraServices table = MakeCameraServices();
    InstallCameraServices(&table);
}
