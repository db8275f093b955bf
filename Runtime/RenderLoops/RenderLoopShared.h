// What the forward and vertex-lit loops share: the per-object record, the keys of their sort orders, the
// renderables drawn between render queues, what a light block reads of a node and the node's light list.
// Internal to the module.
#pragma once

#include <cstdint>

#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/RenderLoops/RenderLoop.h"

class Object;
struct CullResults;

namespace renderloops
{
// One object of a loop's list: its scale and fade, the offset of its light block and its subshader.
struct ObjectInfo
{
    float invScale = 1.0f;
    float lodFade = 0.0f;
    uint64_t lightBlockOffset = 0;
    int32_t subShaderIndex = -1;
};

// Sorting layer and sorting order: the low and high halves of the layering value, signed.
inline int16_t SortingLayer(int32_t layering) { return int16_t(layering & 0xffff); }
inline int16_t SortingOrder(int32_t layering) { return int16_t(uint32_t(layering) >> 16); }

// -1, 0 or 1 for a before, equal, after on one key.
template <class T>
int Compare(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Instance ids compared only when the objects differ; a null object counts as id 0.
int CompareInstanceIDs(const Object* a, const Object* b);
// The shader as an object (for its instance id); null without one or without the shader asset services.
Object* ShaderObject(Shader* shader);

// The order of a loop's pass entries (the record index in the low 32 bits, the pass index in bits 0-7 of the
// high ones, the first-pass flag at `firstPassBit` of the high ones): sorting layer, sorting order, queue,
// (transparent: distance, farthest first), the first pass, lightmap, static batch (descending in the forward
// loop, ascending in the vertex-lit one), material index within no static batch, (forward: shader), material,
// pass, (opaque: distance, nearest first), record.
struct PassEntryOrder
{
    const GrowableArray<RenderObjectData>& objects;
    bool opaque;
    uint32_t firstPassBit;
    bool staticBatchDescending;
    bool shaderKey;

    // The whole order packed into words compared in turn, each key mapped to an unsigned value that sorts as
    // the key does (signed keys offset, descending ones inverted, floats by their ordered bits).
    struct Key
    {
        uint64_t words[5];
        uint32_t record;
        bool operator<(const Key& other) const;
    };
    Key KeyOf(uint64_t entry) const;
    bool operator()(uint64_t a, uint64_t b) const { return KeyOf(a) < KeyOf(b); }
};

// Sorts a loop's pass entries in that order; the keys are made once per entry before sorting, so the sort
// reads neither the records nor their shaders and materials.
void SortPassEntries(uint64_t* entries, size_t count, const PassEntryOrder& order);

// The render manager's renderables from the cursor on, whose queue lies from the loop's first queue up to
// the given one (with it when inclusive); the cursor moves past them. True when they drew anything (the
// device counted a draw).
bool DrawRenderablesUpTo(const RenderLoop& loop, RenderManager::RenderableMap::const_iterator& cursor,
                         const RenderManager::RenderableMap& renderables, int lastQueue, bool inclusive);

// What a light block reads of a visible node.
LightObjectData LightObjectOf(const VisibleNode& node);
// The node's renderer type: as the camera's cull copied it into the node, else the renderer's.
int NodeRendererType(const VisibleNode& node);

// The node's lights, in the order the cull listed them; none when the results hold no per-object lists.
void NodeLightIndices(const CullResults& results, const VisibleNode* node, const int32_t*& indices, int& count);

// The scene's lightmaps as the per-object set-up reads them; empty without lightmap settings.
LightmapSetView SceneLightmaps();
} // namespace renderloops
