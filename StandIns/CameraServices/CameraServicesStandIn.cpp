// Stand-in for the parts of the camera and renderer subsystem not built yet: scene-cache calls are noted in
// the call trace; render-buffer trims, skinning and camera rendering do nothing. The renderer scene's, the
// renderers' and the LOD groups' entries are the real ones (FillRendererSceneServices).
#include "Runtime/Mesh/RendererSceneServices.h"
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

void RenderBufferManagerGarbageCollect(int framesUnused) {}

void SkinnedMeshRendererUpdateAll() {}

void RenderOffscreenCameras() {}

void RenderCameras() {}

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
    table.SkinnedMeshRendererUpdateAll = SkinnedMeshRendererUpdateAll;
    table.RenderOffscreenCameras = RenderOffscreenCameras;
    table.RenderCameras = RenderCameras;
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
