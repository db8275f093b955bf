// Stand-in for the camera and renderer subsystem: scene-cache calls are noted in the call trace; the
// per-frame steps do nothing; the LOD settings are recorded when a test made a LOD group manager exist.
#include "StandIns/CallTrace/StandInCallTrace.h"
#include "StandIns/CameraServices/CameraServicesStandInControl.h"

CameraStandInRecord& GetCameraStandInRecord()
{
    static CameraStandInRecord record;
    return record;
}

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

void RendererSceneBeginFrame() {}

void RendererSceneEndFrame() {}

void RenderBufferManagerGarbageCollect(int framesUnused) {}

void UpdateRendererSceneMembership() {}

void SkinnedMeshRendererUpdateAll() {}

void RenderOffscreenCameras() {}

void RenderCameras() {}

bool SetLODGroupSettings(float lodBias, int maximumLODLevel)
{
    CameraStandInRecord& record = GetCameraStandInRecord();
    if (!record.lodManagerExists)
        return false;
    record.lodBias = lodBias;
    record.maximumLODLevel = maximumLODLevel;
    return true;
}

CameraServices MakeTable()
{
    CameraServices table{};
    table.CreateSceneObjectCache = CreateSceneObjectCache;
    table.DeleteSceneObjectCache = DeleteSceneObjectCache;
    table.HasSceneObjectCache = HasSceneObjectCache;
    table.ClearSceneObjectCache = ClearSceneObjectCache;
    table.EvictSceneObjectCache = EvictSceneObjectCache;
    table.ForgetCachedSceneObjectCacheEntry = ForgetCachedSceneObjectCacheEntry;
    table.RendererSceneBeginFrame = RendererSceneBeginFrame;
    table.RendererSceneEndFrame = RendererSceneEndFrame;
    table.RenderBufferManagerGarbageCollect = RenderBufferManagerGarbageCollect;
    table.UpdateRendererSceneMembership = UpdateRendererSceneMembership;
    table.SkinnedMeshRendererUpdateAll = SkinnedMeshRendererUpdateAll;
    table.RenderOffscreenCameras = RenderOffscreenCameras;
    table.RenderCameras = RenderCameras;
    table.SetLODGroupSettings = SetLODGroupSettings;
    return table;
}
} // namespace
} // namespace CameraServicesStandIn

void InstallCameraServicesStandIn()
{
    static const CameraServices table = CameraServicesStandIn::MakeTable();
    InstallCameraServices(&table);
}
