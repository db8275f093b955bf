// The renderer scene's, the renderers' and the LOD groups' entries of the camera services table.
#pragma once

#include "Runtime/Interfaces/CameraServices.h"

// Fills RendererSceneBeginFrame (the start-of-frame visibility sweep), RendererSceneEndFrame (the scene-wide
// intermediate renderers go), UpdateRendererSceneMembership (queued renderers join or leave the scene),
// ApplyPendingRendererRemovals (the removals deferred while a camera rendered) and SetLODGroupSettings (the
// quality level's LOD bias and maximum level); the other entries are left as given.
void FillRendererSceneServices(CameraServices& table);
