// Stand-in for the parts of the camera and renderer subsystem not built yet: scene-cache calls are noted in
// the call trace; the occlusion rebuild does nothing. The camera passes are the render manager's
// own, the render-buffer trim the temporary texture pool's; the renderer scene's, the renderers' (skinning included) and the LOD
// groups' entries are the real ones (FillRendererSceneServices), and so are a camera's scene cull and render
// loop (FillRenderLoopServices).
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderBufferManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Mesh/RendererSceneServices.h"
#include "Runtime/RenderLoops/RenderLoop.h"
#include "StandIns/CallTrace/StandInCallTrace.h"
#include "StandIns/CameraServices/CameraServicesStandInControl.h"

namespace CameraServicesStandIn
{
namespace
{
bool gSceneObjectCache = false;

void CreateSceneObjectCache()
{
    gSceneObjectCache = true;
    NoteStandInCall("CreateSceneObjectCache");
}

void DeleteSceneObjectCache()
{
    gSceneObjectCache = false;
    NoteStandInCall("DeleteSceneObjectCache");
}

bool HasSceneObjectCache() { return gSceneObjectCache; }

void ClearSceneObjectCache() { NoteStandInCall("ClearSceneObjectCache"); }

void EvictSceneObjectCache(int age) { NoteStandInCall("EvictSceneObjectCache"); }

void ForgetCachedSceneObjectCacheEntry() { NoteStandInCall("ForgetCachedSceneObjectCacheEntry"); }

void RenderBufferManagerGarbageCollect(int framesUnused)
{
    if (RenderBufferManager* manager = GetRenderBufferManagerPtr())
        manager->GarbageCollect(framesUnused);
}

void RebuildOcclusionIfDirty() {}

CameraServices MakeTable()
{
    CameraServices table{};
    table.CreateSceneObjectCache = CreateSceneObjectCache;
    table.DeleteSceneObjectCache = DeleteSceneObjectCache;
    table.HasSceneObjectCache = HasSceneObjectCache;
    table.ClearSceneObjectCache = ClearSceneObjectCache;
    table.EvictSceneObjectCache = EvictSceneObjectCache;
    table.ForgetCachedSceneObjectCacheEntry = ForgetCachedSceneObjectCacheEntry;
    table.RenderBufferManagerGarbageCollect = RenderBufferManagerGarbageCollect;
    FillCameraRenderingServices(table);
    table.RebuildOcclusionIfDirty = RebuildOcclusionIfDirty;
    FillRenderLoopServices(table);
    FillRendererSceneServices(table);
    return table;
}
} // namespace
} // namespace CameraServicesStandIn

void InstallCameraServicesStandIn()
{
    static const CameraServices table = CameraServicesStandIn::MakeTable();
    InstallCameraServices(&table);
}
