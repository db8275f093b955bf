// ShadowCullData: what the shadow maps of one camera's render read of the camera, filled by the camera's
// scene cull and kept with its CullResults. The split fields describe the last light whose map was rendered.
// Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class Camera;
class Shader;
struct CullResults;
struct SceneCullingParameters;

struct ShadowCullData
{
    const Camera* camera = nullptr;
    Matrix4x4f shadowClipToWorld;
    Matrix4x4f shadowWorldToClip;
    Matrix4x4f cameraWorldToClip;
    Vector3f eyePosition{0.0f, 0.0f, 0.0f};
    Vector3f viewDirection{0.0f, 0.0f, 0.0f};
    float viewWidth = 0.0f;
    float viewHeight = 0.0f;
    float layerCullDistances[32] = {};
    bool layerCullSpherical = false;
    float farPlaneBase = 0.0f;
    Vector4f cameraCullPlanes[6];
    Vector4f shadowCullPlanes[6]; // left, right, bottom, top, near, far; far at shadowRange
    Vector3f shadowCullSphereCenter{0.0f, 0.0f, 0.0f};
    float shadowCullSphereRadius = 0.0f;
    float shadowCullSqrRadius = 0.0f;
    bool useShadowCullSphere = false;
    float shadowRange = 0.0f;
    float nearPlane = 0.0f;
    float farPlane = 0.0f;
    float shadowRangeFraction = 0.0f;
    const CullResults* cameraCullResults = nullptr;
    const SceneCullingParameters* sceneCullParameters = nullptr;
    Shader* replacementShader = nullptr;
    int32_t replacementTag = 0;
    bool replacementTagSet = false;
    int32_t splitCount = 1;
    float splitDistances[5] = {};
    float splitFractions[5] = {};
    Vector4f splitSpheres[4]; // centre and squared radius
    int32_t resolutionShift = 0;
};
