// The light manager (every registered light, in registration order) and the per-camera and per-object
// light decisions: which lights reach a camera's view, which of those touch an object, and how the render
// loops' light blocks (main, per-pixel, per-vertex and spherical-harmonics lights) are chosen and loaded
// into the device. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"

#include "Runtime/Camera/Light.h"

class GfxDevice;
struct BuiltinShaderParamValues;

// An intrusive circular list; it never owns the lights.
class LightManager
{
public:
    LightManager();
    LightManager(const LightManager&) = delete;
    LightManager& operator=(const LightManager&) = delete;
    ~LightManager();

    // Appends at the end, unlinking first when linked.
    void AddLight(Light& light);
    void RemoveLight(Light& light);
    // Lights of the type whose culling mask has the layer's bit, in list order.
    std::vector<Light*> GetLights(LightType type, int layer) const;
    // Every registered light in list order.
    std::vector<Light*> GetAllLights() const;
    size_t GetLightCount() const;

private:
    LightListNode m_Head; // sentinel: prev is the last light, next the first
};

LightManager& GetLightManager();

struct VisibleLight
{
    Light* light = nullptr;
    const void* shadowData = nullptr; // the camera's shadow entry; null without a shadow map
    bool mayCastShadows = false;
    bool inLightPrepass = false;
    int32_t lightmappingMode = 0;
    uint32_t cullingMask = 0;
    bool intersectsNear = false;
    bool intersectsFar = false;
    AABB bounds;
    Rectf screenRect;
    int32_t hasCookie = 0;
    int32_t renderMode = 0;
    int32_t lightType = 0;
    int32_t isOffscreen = 0;
    float visibilityFade = 1.0f;
};

// Groups in this order: directional (the main light first when there is one), on-screen spot, on-screen
// point, off-screen spot, off-screen point.
struct VisibleLights
{
    std::vector<VisibleLight> lights;
    bool hasMainLight = false;
    uint64_t directionalCount = 0;
    uint64_t onscreenSpotCount = 0;
    uint64_t onscreenPointCount = 0;
    uint64_t offscreenSpotCount = 0;
    uint64_t offscreenPointCount = 0;

    uint64_t GetOnscreenCount() const { return directionalCount + onscreenSpotCount + onscreenPointCount; }
};

// What light culling reads of the camera, its culling parameters and its shadow cull data.
struct LightCullingInput
{
    Plane cullingPlanes[6]; // left, right, bottom, top, near, far
    uint32_t cullingMask = 0xFFFFFFFFu;
    float nearClip = 0.3f; // the camera's "near clip plane"
    float farClip = 1000.0f;
    Vector3f viewDirection{0.0f, 0.0f, 1.0f};
    Vector3f eyePosition{0.0f, 0.0f, 0.0f};
    float nearPlane = 0.3f; // the shadow cull data's near plane distance
    float shadowRange = 0.0f;
    bool useShadowCullSphere = false;
    Vector3f shadowCullSphereCenter{0.0f, 0.0f, 0.0f};
    float shadowCullSphereRadius = 0.0f;
    Matrix4x4f cameraWorldToClip;
    // The shadow maps' range test of a light's bounds; null counts as within range.
    bool (*isObjectWithinShadowRange)(const AABB& bounds, const void* user) = nullptr;
    const void* shadowUser = nullptr;
    // With occlusion data in use: keeps in the list of visible spot and point lights (indices into the
    // spheres: centre and radius each) those the occlusion data lets the camera see; returns the new count.
    int (*filterOccludedSpheres)(int32_t* indices, int count, const float (*spheres)[4], int sphereCount,
                                 const void* user) = nullptr;
    const void* occlusionUser = nullptr;
};

void CullVisibleLights(const LightCullingInput& input, VisibleLights& out);

// Appends to indices the VisibleLights indices of the lights that touch the object.
void CullLightsForObject(const VisibleLights& lights, const AABB& worldAABB, const AABB& localAABB,
                         const Matrix4x4f& worldMatrix, int rendererType, uint32_t layerMask, bool baked,
                         bool dualLightmaps, float invScale, std::vector<int32_t>& indices);

// What the light blocks read of one drawn object (the renderer scene's visible-node record and its renderer).
struct LightObjectData
{
    AABB worldAABB;
    AABB localAABB;
    float invScale = 1.0f;
    int rendererType = 1;
    uint32_t layerMask = 1;
    bool useLightProbes = false;
    bool hasProbeAnchor = false;
    Vector3f probeAnchorPosition{0.0f, 0.0f, 0.0f};
    int32_t* lastTetrahedron = nullptr; // the renderer's cached probe cell; may be null
};

struct ForwardLightsBlock
{
    float sh[27];
    const VisibleLight* mainLight;
    int32_t additiveCount;
    int32_t vertexCount;
    float lastAdditiveFade;
    float lastVertexFade;

    // additiveCount + vertexCount references follow the block: additive first.
    const VisibleLight* const* GetLights() const { return reinterpret_cast<const VisibleLight* const*>(this + 1); }
    size_t GetByteSize() const { return sizeof(*this) + sizeof(VisibleLight*) * (additiveCount + vertexCount); }
};

struct VertexLitLightsBlock
{
    int32_t count;
    int32_t padding;
    const VisibleLight* const* GetLights() const { return reinterpret_cast<const VisibleLight* const*>(this + 1); }
};

struct LightImportanceEntry
{
    int32_t index;
    float importance;
};

float LightImportance(const VisibleLight& light, const Vector3f& objectCenter);
// Entries for the indices, most important first.
void SortLightsByImportance(const int32_t* indices, int count, const VisibleLights& lights,
                            const Vector3f& objectCenter, std::vector<LightImportanceEntry>& out);

// The fixed-function light limit: min(device light count, 8); the device count is the capabilities'.
int GetVertexLightLimit();

// Appends one block; returns its offset in the buffer.
size_t BuildForwardLightsBlock(std::vector<uint8_t>& buffer, const int32_t* indices, int count,
                               const VisibleLights& lights, const LightObjectData& object, bool lightmapped,
                               bool dualLightmaps, bool vertexOnly, int pixelLightLimit, bool noAdditive,
                               const ColorRGBAf& ambient);
size_t BuildVertexLitLightsBlock(std::vector<uint8_t>& buffer, const int32_t* indices, int count,
                                 const VisibleLights& lights, const LightObjectData& object);

void AddLightToSH(const LightObjectData& object, const Light& light, float sh[27], float weight);
// The seven SH vectors "vorna_SHAr" .. "vorna_SHC" into the built-in values.
void SetSHShaderConstants(const float sh[27], BuiltinShaderParamValues& params);

void SetupForwardBaseLights(const ForwardLightsBlock& block);
void SetupForwardAddLight(const Light& light, float fade);
void SetupVertexLights(int count, const VisibleLight* const* lights);
// Scissor for one additive light; zeroOrigin leaves the viewport origin out.
void SetLightScissorRect(const Rectf& screenRect, const Rectf& viewport, bool zeroOrigin, GfxDevice& device);
void SetOrClearScissor(bool enabled, const int32_t rect[4], GfxDevice& device);
