// The render loop of one camera: the visible nodes of its cull become one record per drawn material, split
// into an opaque and a transparent list by render queue, and the loop of the camera's rendering path draws
// them in its sort order. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Interfaces/CameraServices.h"
#include "Runtime/Culling/CullingParameters.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Memory/GrowableArray.h"

class Camera;
class Material;
class RenderTexture;
class Shader;
class GfxDevice;
struct CullResults;
struct VisibleLights;
namespace Velquin
{
class RuntimeShader;
}

// Render queues up to this one are opaque.
constexpr int kLastOpaqueQueue = 2500;

// One drawn material of a visible renderer.
struct RenderObjectData
{
    Material* material = nullptr;
    int16_t queueIndex = 0;
    uint16_t subsetIndex = 0;
    int16_t subShaderIndex = -1; // -1: the loop picks from the shader's own subshaders
    uint16_t materialIndex = 0;
    uint16_t lightmapIndex = 0xff;
    uint16_t distanceSortingOrder = 0;
    int32_t staticBatchIndex = 0;
    float sortDistance = 0.0f; // larger is nearer the viewer
    float viewDepth = 0.0f;    // along the view axis, positive in front
    const VisibleNode* visibleNode = nullptr;
    Shader* shader = nullptr;
    int32_t layeringData = 0; // sorting order in the high half, sorting layer index in the low half
};

struct RenderLoop
{
    enum ObjectList
    {
        kOpaque = 0,
        kTransparent = 1,
        kListCount
    };

    Camera* camera = nullptr;
    CullResults* cullResults = nullptr;
    Matrix4x4f worldToCamera;
    Rectf cameraViewport;
    Vector3f cameraPosition;
    bool sortOrthographic = false;
    bool dontRenderRenderables = false;
    bool hasReplacementShader = false;
    int renderQueueStart = 0;
    int renderQueueEnd = 0;
    GrowableArray<RenderObjectData> objects[kListCount];
    // The nearest normalized device depth any draw can have written since the camera's depth clear (1, the
    // clear's own, before any), while depthWritesBounded holds: the forward loop sets it on clearing depth and
    // drops it for the rest of the render at any depth write it cannot bound (a draw without trusted bounds,
    // with a depth bias, a renderable, the sky, a filter). A pass testing LEqual without writing depth whose
    // draw lies wholly nearer than this cannot fail its test, so the loop draws it with the test off.
    bool depthWritesBounded = false;
    float nearestWrittenDepth = 1.0f;
    // Temporary textures borrowed for one render (the deferred loop's buffers), given back at its end.
    RenderTexture* tempBuffers[8] = {};
    int tempBufferCount = 0;

    void AddTempBuffer(RenderTexture* texture);
    // Gives every borrowed texture back to the temporary pool and empties the list.
    void ReleaseTempBuffers();
};

// The layers some light leaves out, and the stencil bits of the first four of them (3, 2, 1, 0 in ascending
// layer order; -1 for none).
struct LightingLayers
{
    uint32_t layerMask = 0;
    int32_t layerToStencilBit[32];
    int32_t count = 0;
};
LightingLayers BuildLightingLayers(uint32_t mask);

// The deferred lighting loop over the opaque list: base pass (normals and stencil marks), one lighting pass
// per visible light into the light buffer, final pass. Records without a deferred subshader come back in
// leftovers for the forward loop; the camera depth texture, the main light's shadow texture and whether the
// depth texture came from the base pass are handed out (the textures stay the loop's temporary buffers).
void DoPrePassRenderLoop(RenderLoop& loop, GrowableArray<RenderObjectData>& objects,
                         GrowableArray<RenderObjectData>& leftovers, RenderTexture*& depthTexture,
                         RenderTexture*& depthNormalsTexture, RenderTexture*& mainShadowTexture,
                         const VisibleLights& lights, bool linear, bool& depthSharesNormals);

// Builds both object lists of the camera's visible nodes (the cull's replacement shader selecting the
// subshaders) and draws them: opaque, skybox, transparent.
void DoRenderLoop(RenderLoop& loop, int renderingPath, CullResults& results, bool dontRenderRenderables);

// The shader's runtime form; null without one (or without the shader asset).
const Velquin::RuntimeShader* GetRuntimeShaderOf(Shader* shader);

// Fills the two object lists from the visible nodes (also the entry point the tests of the sort use).
void BuildRenderObjectLists(RenderLoop& loop, const CullResults& results);

// Draws renderers through a replacement shader: each material's subshader of the replacement is the first
// whose tag (e.g. "RenderType") has the value the material's own shader gives it (any material takes
// subshader 0 when the tag is empty; materials without a match are left out). Sorted by sorting layer and
// order, subshader, nearest first; every pass of the subshader is drawn with the current camera's view, no
// lights. From the visible nodes (a camera's depth textures) or from an object list (the deferred loop).
void RenderSceneShaderReplacement(const GrowableArray<VisibleNode>& nodes, Shader* shader, const char* tagName);
void RenderSceneShaderReplacement(const GrowableArray<RenderObjectData>& objects, Shader* shader, const char* tagName);

// Adds a list's objects to the depth textures the deferred loop made: the depth texture (when the camera asks
// for one; not for the deferred loop's own leftovers, whose depth it drew already) and the depth-and-normals
// texture, through the camera's depth shaders; the camera's target is set up again after each. Nothing
// without a depth texture or objects.
void UpdateCameraDepthTextures(Camera& camera, RenderTexture* depthTexture, RenderTexture* depthNormalsTexture,
                               const GrowableArray<RenderObjectData>& objects, bool depthSharesNormals,
                               bool leftovers);

// The per-object shader scale (0, 0, fade, inverse scale) and the "ENABLE_LOD_FADE" keyword (on unless the
// fade is exactly 0.999).
void SetObjectScaleAndLODFade(GfxDevice& device, float fade, float invScale);

// The forward loop over one list: opaque lists nearest first, transparent ones farthest first. Each object
// is lit by the camera's visible lights its per-object list names (the results' lists): a main light, ambient
// and SH in its base pass, up to four vertex lights, one additive pass per further per-pixel light (the
// quality level's pixel light count). fromDeferred keeps every draw out of the batches; linear turns the
// ambient linear and writes sRGB; clearFirst clears the camera before the first pass.
void DoForwardShaderRenderLoop(RenderLoop& loop, GrowableArray<RenderObjectData>& objects, bool opaque,
                               bool fromDeferred, const VisibleLights& lights, bool linear, bool clearFirst);

// The vertex-lit loop over one list (the vertex-lit path's opaque and transparent lists): each object's
// vertex-lit subshader for lightmapped or unlightmapped objects, its accepted passes lit by up to eight
// fixed-function lights of its per-object list and its lightmap; no per-pixel lights or shadows.
void DoVertexLitRenderLoop(RenderLoop& loop, GrowableArray<RenderObjectData>& objects, bool opaque,
                           const VisibleLights& lights, bool linear, bool clearFirst);
// Whether the vertex-lit loop draws a pass: its required options are all on, and its type is "ALWAYS",
// "VERTEX" for an unlightmapped object, "VERTEXLM" (without RGBM) or "VERTEXLMRGBM" (with) for a lightmapped one.
bool IsVertexLitPassAccepted(uint32_t options, uint32_t required, int type, bool lightmapped, bool rgbm);

// A camera's scene cull into its results: the scene's frustum culling, the LOD masks, the visible nodes with
// "OnWillRenderObject" sent and their transform records copied.
void CullCameraSceneForCamera(Camera& camera, CullResults& results);

// The camera services entries this module provides: CullCameraScene and DoRenderLoop.
void FillRenderLoopServices(CameraServices& table);
