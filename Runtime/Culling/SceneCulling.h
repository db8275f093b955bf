// Camera culling of the renderer scene and the lists beside it: the plane test over the boxes, then the
// node test (layer mask, placeholders, deferred removals, LOD levels, layer cull distances) on the
// survivors; and the visible nodes the render loops receive. Main thread only.
#pragma once

#include "Runtime/Culling/CullingParameters.h"
#include "Runtime/Memory/GrowableArray.h"

// Writes the indices of the boxes inside every plane, in increasing order; returns their count. visible
// has room for count indices.
int CullBoxesAgainstPlanes(const AABB* boxes, uint64_t count, const Vector4f* planes, int planeCount, int32_t* visible);

// Culls the five inputs into the five outputs (each with room for its input's count): through the occlusion
// query when the camera uses occlusion culling and the scene has data, else by the planes; a camera outside
// the occlusion data has the occlusion switches turned off and is culled by the planes.
void CullSceneInputs(SceneCullingParameters& parameters, CullingOutput outputs[kCullingInputCount]);

// Keeps in each output the indices whose node passes the node tests (layer mask, placeholder, deferred
// removal, LOD level, layer distance), in order.
void ApplyNodeTests(const SceneCullingParameters& parameters, CullingOutput outputs[kCullingInputCount]);

// One visible node per output index, in output order, its transform record copied after a refresh when the
// renderer is marked changed; the renderers whose node wants "OnWillRenderObject" are gathered in order.
// The camera sends that message between the two steps (the copy reads the state the scripts left).
void CollectVisibleNodes(const SceneCullingParameters& parameters, const CullingOutput outputs[kCullingInputCount],
                         GrowableArray<VisibleNode>& visibleNodes, GrowableArray<BaseRenderer*>& willRenderObject);
void CopyVisibleNodeTransforms(GrowableArray<VisibleNode>& visibleNodes);
