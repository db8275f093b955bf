// CullResults: what one camera's cull leaves for its render in one frame. The render manager makes a fresh
// record per camera before the cull and destroys it after the render. The camera fills the replacement and
// the valid mark; the scene culling (through the camera services) adds what it finds. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/ShadowCullData.h"
#include "Runtime/Culling/CullingParameters.h"
#include "Runtime/Memory/GrowableArray.h"

struct CullResults
{
    // Replacement shader (instance id, 0 for none) and its tag, in force for the render.
    int32_t replacementShader = 0;
    std::string replacementTag;
    bool hasReplacementTag = false;
    // The rendering path the cull was made for (0 vertex lit, 1 forward, 2 deferred lighting).
    int32_t renderingPath = 1;
    // Set when the cull completed; the render needs it.
    bool isValid = false;

    // What the scene culling found: the visible indices per culling input (over index arrays sized to the
    // inputs), one visible node per visible renderer in output order, the parameters culled with and the
    // LOD masks and fades they point at.
    CullingOutput outputs[kCullingInputCount];
    GrowableArray<int32_t> outputIndices[kCullingInputCount];
    GrowableArray<VisibleNode> visibleNodes;
    // The lights of this camera, and per visible node the indices of those that touch it: node k's list is
    // objectLightIndices[objectLightOffsets[k] .. objectLightOffsets[k + 1]) (no offsets: no per-object lists).
    VisibleLights visibleLights;
    std::vector<int32_t> objectLightIndices;
    std::vector<int32_t> objectLightOffsets;
    // The indices into visibleLights.lights of the lights that get a shadow map; each such light's shadowData
    // points at its entry (reserved before the first is added, so the pointers hold for the render).
    std::vector<int32_t> shadowedLights;
    SceneCullingParameters sceneCullingParameters;
    // The render nodes the registered cull contributors added to this cull, the terrains' tree mesh renderers
    // (the contributed culling input points at them).
    std::vector<SceneNode> contributedNodes;
    std::vector<AABB> contributedBounds;
    GrowableArray<uint8_t> lodMasks;
    GrowableArray<float> lodFades;
    // The camera's values for shadow maps; valid when hasShadowCullData is set.
    ShadowCullData shadowCullData;
    bool hasShadowCullData = false;
    // The occlusion query's visibility for this camera (its visible static objects and occlusion buffer),
    // made when the scene has occlusion data; light and shadow-caster culling read it.
    std::shared_ptr<occlusion::Visibility> occlusionVisibility;
};
