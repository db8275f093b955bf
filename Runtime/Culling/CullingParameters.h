// The records of camera culling: scene nodes, the five culling inputs and outputs, the parameters a
// camera fills, and the visible nodes handed to the render loops. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Culling/BaseRenderer.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

// One drawable in the renderer scene, an intermediate list or a terrain's culling list.
struct SceneNode
{
    BaseRenderer* renderer = nullptr; // null for a placeholder of the static block
    uint32_t layer = 0;               // GameObject layer 0-31
    int32_t occlusionIndex = -1;      // target slot while occlusion is rebuilt; -1 otherwise
    int32_t lodGroupIndex = 0;        // entry of the LOD group manager; 0 = none
    uint32_t lodIndexMask = 0;        // bit i: belongs to LOD level i; 0 = not LOD-controlled
    bool needsWillRenderObject = false;
    bool boundsDirty = false;    // queued in the scene's dirty list; the box is stale
    bool pendingRemoval = false; // removal deferred; culling skips the node
};

// An index into a node array of the renderer scene; -1 = not in the scene.
using SceneHandle = int32_t;
constexpr SceneHandle kInvalidSceneHandle = -1;

struct CullingInput
{
    const AABB* boxes = nullptr;
    const SceneNode* nodes = nullptr;
    uint64_t count = 0;
};

struct CullingOutput
{
    int32_t* visible = nullptr; // room for the matching input's count
    int32_t count = 0;
};

enum CullingInputKind
{
    kStaticRenderers = 0,
    kDynamicRenderers,
    kSceneIntermediateRenderers,
    kCameraIntermediateRenderers,
    kContributedRenderers, // the render nodes the cameras' cull contributors add (the terrains' tree meshes)
    kCullingInputCount
};

enum LayerCullMode
{
    kLayerCullNone = 0,
    kLayerCullPlanar = 1,
    kLayerCullSpherical = 2,
};

// What the LOD selection reads of a camera.
struct LODParameters
{
    Vector3f cameraPosition;
    float fieldOfView = 60.0f; // degrees
    float orthoSize = 5.0f;
    int cameraPixelHeight = 0;
    bool isOrthographic = false;
};

constexpr int kMaxCullingPlanes = 10;

namespace occlusion
{
struct Query;
struct Visibility;
} // namespace occlusion

struct SceneCullingParameters
{
    Vector4f cullingPlanes[kMaxCullingPlanes]; // left, right, bottom, top, near, far for a camera
    int cullingPlaneCount = 0;
    uint32_t cullingMask = 0xffffffffu;
    // Planar mode: the far-plane distance per layer; spherical mode: the raw distances (0 = no limit).
    float layerCullDistances[32] = {};
    int layerCull = kLayerCullNone;
    Vector3f position;
    Matrix4x4f worldToClipMatrix;
    LODParameters lodParameters;
    CullingInput inputs[kCullingInputCount];
    const uint8_t* lodMasks = nullptr; // one byte per LOD group entry
    uint64_t lodGroupCount = 0;
    bool useOcclusionCulling = false;
    bool occlusionDataPresent = false;
    // The renderer scene's occlusion query while it has baked data.
    occlusion::Query* occlusionQuery = nullptr;
    // Where the occlusion query leaves the camera's visibility (the culling results' own); null: scratch
    // storage of the culling thread, read by nothing after the cull.
    occlusion::Visibility* occlusionVisibility = nullptr;
    bool cullLights = false;
};

// One visible renderer for the render loops.
struct VisibleNode
{
    TransformInfo transform;
    BaseRenderer* renderer = nullptr;
    int32_t extra = 0;
    // The renderer's layer as its scene node holds it (kept equal to the game object's), so the loops need
    // not reach the game object.
    uint32_t layer = 0;
    // The renderer's type and whether it takes light probes, as a camera's cull read them from the renderer
    // this frame (its per-object light cull), so the render loops' light blocks need not reach thousands of
    // scattered renderers again; rendererType -1: not read, the loops ask the renderer.
    int8_t rendererType = -1;
    bool useLightProbes = false;
};
