// The camera services entries this module provides.
#include "Runtime/Mesh/RendererSceneServices.h"

#include "Runtime/Culling/RendererScene.h"
#include "Runtime/Mesh/LODGroup.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"

namespace
{
// These are thin adapters behind plain function pointers, through which the camera services table
// reaches the renderer scene, the renderers' update queue, skinning and the LOD manager.
// FillRendererSceneServices stores their addresses, and the adapters keep no state of their own.
void BeginFrame() { GetRendererScene().NotifyInvisible(); }

void EndFrame()
{
    // Goes through the pointer accessor, so the call does nothing when there is no scene.
    if (RendererScene* scene = GetRendererScenePtr())
        scene->ClearIntermediateRenderers();
}

void UpdateMembership() { Renderer::ProcessUpdateList(); }

void SkinVisible() { SkinVisibleRenderers(1, nullptr); }

bool AnySkinVisible() { return SkinnedMeshRenderer::AnyVisibleSkin(); }

void ApplyPendingRemovals()
{
    if (RendererScene* scene = GetRendererScenePtr())
        scene->ApplyPendingRemovals();
}

bool SetLODSettings(float lodBias, int maximumLODLevel)
{
    LODGroupManager* manager = GetLODGroupManagerPtr();
    // False tells the caller that neither the bias nor the maximum level was applied.
    if (manager == nullptr)
        return false;
    manager->SetLODBias(lodBias);
    manager->SetMaximumLOD(maximumLODLevel);
    return true;
}
} // namespace

void FillRendererSceneServices(CameraServices& table)
{
    table.RendererSceneBeginFrame = &BeginFrame;
    table.RendererSceneEndFrame = &EndFrame;
    table.UpdateRendererSceneMembership = &UpdateMembership;
    table.SkinnedMeshRendererUpdateAll = &SkinVisible;
    table.AnySkinnedMeshRendererVisible = &AnySkinVisible;
    table.ApplyPendingRendererRemovals = &ApplyPendingRemovals;
    table.SetLODGroupSettings = &SetLODSettings;
}
