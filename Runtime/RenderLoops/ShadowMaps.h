// Real-time shadow maps: the camera's shadow cull values, the per-light map (directional cascades, a spot
// light's perspective view, a point light's six cube faces) drawn from the light's shadow casters into a
// temporary render texture, the shadow keywords and the receivers' values (fade, splits), and the shadow
// casters themselves: their culling against the volume toward the light, their material parts, the cascade
// assignment and the sorted, batched drawing. Main thread only, between a camera's cull and the end of its
// render.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Camera/ShadowCullData.h"
#include "Runtime/Culling/CullingParameters.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"

class Camera;
class Light;
class Material;
class RenderTexture;
class Shader;
struct VisibleLight;

// Shadow types of a light.
enum LightShadowType
{
    kShadowsNone = 0,
    kShadowsHard = 1,
    kShadowsSoft = 2,
};

void SetupShadowCullData(const Camera& camera, const Vector3f& eyePosition, Shader* replacementShader,
                         int32_t replacementTag, bool replacementTagSet, const SceneCullingParameters& parameters,
                         ShadowCullData& out);
// Stable fit: the sphere the shadows cover (centre ahead of the camera); false (outputs untouched) in close fit.
bool CalculateShadowSphere(const Camera& camera, Vector3f& center, float& radius);
float GetShadowSphereOffset(const Camera& camera);
// The receivers' fade (x = 1 - strength, then the distance fade terms) and the fade centre and type.
bool CalculateShadowFade(const Camera& camera, Vector4f& fade, Vector4f& centerAndType, float strength);
void CalculateCascadeSplits(int count, float distances[5], float fractions[5], float nearDistance, float range);

// The light's map, or null (no texture taken, no keyword changed). matrices get world to map coordinates
// per cascade.
RenderTexture* RenderShadowMap(ShadowCullData& data, const VisibleLight& light, const MinMaxAABB& receivers,
                               Matrix4x4f matrices[4]);
// The map size before the memory budget (tests read it through RenderShadowMap's texture).
int CalculateShadowMapSize(const ShadowCullData& data, const VisibleLight& light);

// A spot light's shadow view (its local axes with z turned toward the camera's convention) and perspective
// projection of the cone (cotangent of the half angle) between the two planes.
Matrix4x4f SpotShadowView(const Light& light);
Matrix4x4f SpotShadowProjection(float cotangent, float nearPlane, float farPlane);

void SetShadowKeywords(int lightType, int shadowType, bool screenSpace, bool softAllowed);
void SetNoShadowsKeyword();
bool IsSoftShadowsEnabled();
bool IsShadowsSupported();
void SetCascadedShadowParams(const Matrix4x4f matrices[4], const float splitDistances[5],
                             const Vector4f splitSpheres[4]);
bool IsObjectWithinShadowRange(const ShadowCullData& data, const AABB& bounds);
// The soft blur of a screen-space shadow texture (1 = unshadowed) into a new camera-sized texture; the source
// goes back to the temporary pool. Without either blur shader the source comes back as it is.
RenderTexture* BlurScreenShadowMap(RenderTexture* source, float farClip, float softness, float softnessFade);
// The receivers' values of the light's map: "_World2Shadow", "_ShadowMapTexture", the fade and the offsets.
void SetupShadowReceiverParams(const Camera& camera, const VisibleLight& light, RenderTexture& map,
                               const Matrix4x4f& matrix, bool noFade);

// ---- Shadow casters ----
struct ShadowCasterData
{
    const SceneNode* node = nullptr;
    const AABB* worldBounds = nullptr;
    uint64_t firstPart = 0;
    uint64_t endPart = 0;
    uint32_t cascadeMask = 1;
};

struct ShadowCasterPart
{
    int32_t subsetIndex = 0;
    int32_t subShaderIndex = 0;
    Shader* shader = nullptr;
    Material* material = nullptr;
};

// One cascade being fitted.
struct ShadowCascadeInfo
{
    bool enabled = false;
    Matrix4x4f lightMatrix;
    Matrix4x4f worldToLight;
    Matrix4x4f projection;
    Matrix4x4f viewProjection;
    Matrix4x4f shadowMatrix;
    Vector3f splitSphereCenter{0.0f, 0.0f, 0.0f};
    float splitSphereRadius = 0.0f;
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    float projectionNear = 0.0f;
    float projectionFar = 0.0f;
};

// What IsShadowCaster reads besides the node.
struct ShadowCasterTest
{
    const ShadowCullData* data = nullptr;
    bool skipLightmapped = false;
    uint32_t layerMask = 0;
};

// The casters of the light into the five lists (each with room for its input's nodes).
void CullShadowCasters(const Light& light, const ShadowCullData& data, bool skipLightmapped,
                       CullingOutput outputs[kCullingInputCount]);
bool IsShadowCaster(const ShadowCasterTest& test, const SceneNode& node, const AABB& bounds);
// One part per material slot with a shadow-caster pass; casters seen by the camera (directional lights
// only) grow the caster bounds.
void CollectShadowCasterParts(const Light& light, const ShadowCullData& data,
                              const CullingOutput outputs[kCullingInputCount], MinMaxAABB& casterBounds,
                              std::vector<ShadowCasterData>& casters, std::vector<ShadowCasterPart>& parts);
void AssignCastersToCascades(std::vector<ShadowCasterData>& casters, const ShadowCascadeInfo cascades[4], int count,
                             const Quaternionf& lightRotation, const Vector3f& lightForward,
                             const ShadowCullData& data);
// Draws the casters whose mask has bit `cascade` with their shadow-caster passes; returns the parts drawn.
int RenderShadowCasters(int cascade, const std::vector<ShadowCasterData>& casters,
                        const std::vector<ShadowCasterPart>& parts, const ShadowCullData& data);
