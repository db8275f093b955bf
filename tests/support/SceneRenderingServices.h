// The camera services of the scene drawing tests: the render manager's camera passes, the renderer scene's
// services and the render loops' cull and loop, with no occlusion data to rebuild. The executable links
// VornaCamera, VornaMesh and VornaRenderLoops.
#pragma once

#include "Runtime/Interfaces/CameraServices.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Mesh/RendererSceneServices.h"
#include "Runtime/RenderLoops/RenderLoop.h"

inline void InstallSceneRenderingServices()
{
    static CameraServices table = []
    {
        CameraServices t{};
        FillCameraRenderingServices(t);
        FillRendererSceneServices(t);
        FillRenderLoopServices(t);
        t.RebuildOcclusionIfDirty = [] {};
        return t;
    }();
    InstallCameraServices(&table);
}
