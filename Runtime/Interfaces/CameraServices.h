// What the engine asks of the camera and renderer subsystem: the scene object cache, the renderer scene,
// temporary render textures, renderer updates, camera rendering and the level-of-detail group manager.
// The subsystem installs the table (InstallCameraServicesProvider, Runtime/CameraServices/CameraServicesProvider.h).
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/ServiceTable.h"

class Camera;
class Object;
struct CullResults;

struct CameraServices
{
    static constexpr const char* kServiceName = "camera services";

    // Scene object cache
    void (*CreateSceneObjectCache)();
    void (*DeleteSceneObjectCache)();
    bool (*HasSceneObjectCache)();
    void (*ClearSceneObjectCache)();
    void (*EvictSceneObjectCache)(int age);
    void (*ForgetCachedSceneObjectCacheEntry)();

    // Renderer scene and renderers
    void (*RendererSceneBeginFrame)();
    void (*RendererSceneEndFrame)();
    void (*RenderBufferManagerGarbageCollect)(int framesUnused);
    void (*UpdateRendererSceneMembership)();
    void (*SkinnedMeshRendererUpdateAll)();
    // Whether any skinned renderer is visible (so the skinning pass has work); null: assume so.
    bool (*AnySkinnedMeshRendererVisible)();

    // Cameras
    void (*RenderOffscreenCameras)();
    void (*RenderCameras)();

    // What a camera's cull and render ask of the renderer scene and the render loops
    void (*RebuildOcclusionIfDirty)();
    void (*ApplyPendingRendererRemovals)();
    void (*CullCameraScene)(Camera& camera, CullResults& results);
    void (*DoRenderLoop)(Camera& camera, CullResults& results);

    // Level-of-detail groups
    bool (*SetLODGroupSettings)(float lodBias, int maximumLODLevel);

    // An added level's lightmap settings merged into the scene's. The first answers -1 when `loaded` holds no
    // lightmaps; otherwise it warns of a lightmaps mode other than the scene's, shifts the lightmapped renderers
    // among `objectIDs` by the scene's lightmap count and answers that count. The second appends the loaded
    // lightmaps to the scene's.
    int (*PrepareLightmapMerge)(Object& loaded, const int32_t* objectIDs, size_t count);
    void (*AppendLoadedLightmaps)(Object& loaded);
};

inline void InstallCameraServices(const CameraServices* table) { ServiceTable<CameraServices>::Install(table); }
inline const CameraServices& GetCameraServices() { return ServiceTable<CameraServices>::Get(); }

// ---- Scene object cache ----
inline void CreateSceneObjectCache() { GetCameraServices().CreateSceneObjectCache(); }
inline void DeleteSceneObjectCache() { GetCameraServices().DeleteSceneObjectCache(); }
inline bool HasSceneObjectCache() { return GetCameraServices().HasSceneObjectCache(); }
inline void ClearSceneObjectCache() { GetCameraServices().ClearSceneObjectCache(); }
inline void EvictSceneObjectCache(int age) { GetCameraServices().EvictSceneObjectCache(age); }
inline void ForgetCachedSceneObjectCacheEntry() { GetCameraServices().ForgetCachedSceneObjectCacheEntry(); }

// ---- Renderer scene and renderers ----
inline void RendererSceneBeginFrame() { GetCameraServices().RendererSceneBeginFrame(); }
inline void RendererSceneEndFrame() { GetCameraServices().RendererSceneEndFrame(); }
// Releases temporary render textures unused for more than the given number of frames.
inline void RenderBufferManagerGarbageCollect(int framesUnused)
{
    GetCameraServices().RenderBufferManagerGarbageCollect(framesUnused);
}
inline void UpdateRendererSceneMembership() { GetCameraServices().UpdateRendererSceneMembership(); }
inline void SkinnedMeshRendererUpdateAll() { GetCameraServices().SkinnedMeshRendererUpdateAll(); }
inline bool AnySkinnedMeshRendererVisible()
{
    const CameraServices& table = GetCameraServices();
    return table.AnySkinnedMeshRendererVisible == nullptr || table.AnySkinnedMeshRendererVisible();
}

// ---- Cameras ----
inline void RenderOffscreenCameras() { GetCameraServices().RenderOffscreenCameras(); }
inline void RenderCameras() { GetCameraServices().RenderCameras(); }

// ---- A camera's cull and render ----
// Before each on-screen camera: the renderer scene rebuilds dirty occlusion data; after it, the scene applies
// the renderer removals deferred while the camera rendered.
inline void RebuildOcclusionIfDirty() { GetCameraServices().RebuildOcclusionIfDirty(); }
inline void ApplyPendingRendererRemovals() { GetCameraServices().ApplyPendingRendererRemovals(); }
// The scene culling of one camera into its results (visible renderers, lights, shadow casters).
inline void CullCameraScene(Camera& camera, CullResults& results)
{
    GetCameraServices().CullCameraScene(camera, results);
}
// The render loop of the camera's rendering path, with the target and viewport set up; it clears the camera
// and draws its skybox.
inline void DoRenderLoop(Camera& camera, CullResults& results) { GetCameraServices().DoRenderLoop(camera, results); }

// ---- Level-of-detail groups ----
// False when there is no level-of-detail group manager.
inline bool SetLODGroupSettings(float lodBias, int maximumLODLevel)
{
    return GetCameraServices().SetLODGroupSettings(lodBias, maximumLODLevel);
}
