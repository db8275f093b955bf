// Stand-in for the renderer scene and the render loops: scene-cache calls are noted in the call trace; the
// renderer-scene steps do nothing; a camera's render loop only clears it (what a loop draws of a scene
// with no renderers); the LOD settings are recorded when a test made a LOD group manager exist. The camera
// passes are the render manager's own.
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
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

void RebuildOcclusionIfDirty() {}

void ApplyPendingRendererRemovals() {}

void CullCameraScene(Camera&, CullResults&) {}

void DoRenderLoop(Camera& camera, CullResults&) { camera.Clear(false); }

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
    FillCameraRenderingServices(table);
    table.RebuildOcclusionIfDirty = RebuildOcclusionIfDirty;
    table.ApplyPendingRendererRemovals = ApplyPendingRendererRemovals;
    table.CullCameraScene = CullCameraScene;
    table.DoRenderLoop = DoRenderLoop;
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
