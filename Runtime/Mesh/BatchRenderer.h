// The batch queue of the render loops: consecutive renderers of one kind drawn with the same pass are
// collected and handed together to that kind's batch routine (mesh renderers: MeshRenderer::RenderMultiple);
// whatever cannot be batched is drawn at once, after what was queued before it. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Culling/BaseRenderer.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Memory/GrowableArray.h"

class Renderer;

// One queued subset: the renderer's world matrix (copied), the renderer, its subset and its transform type.
struct BatchInstance
{
    Matrix4x4f xform;
    BaseRenderer* renderer;
    int32_t subsetIndex;
    uint32_t xformType;
};

// The batch routine of one renderer kind: draws `count` (two or more) instances queued with one pass.
using BatchRenderRoutine = void (*)(const BatchInstance* instances, size_t count, const VertexChannelBindings& pass);
// Whether a renderer of the kind may be queued at all (a particle renderer drawing meshes may not).
using BatchAdmission = bool (*)(const BaseRenderer& renderer);

// Installs the routine of a renderer kind (sprites and particle systems install theirs when built; kind 1
// is the mesh renderers' own). A kind without a routine is never queued.
void SetBatchRenderRoutine(uint8_t kind, BatchRenderRoutine routine, BatchAdmission admission = nullptr);

class BatchRenderer
{
public:
    explicit BatchRenderer(MemoryLabel label = VORNA_MEMLABEL(DynamicArray));
    BatchRenderer(const BatchRenderer&) = delete;
    BatchRenderer& operator=(const BatchRenderer&) = delete;

    // Queues the subset, flushing first when the pass or the renderer's kind differs from the queued ones;
    // a renderer that cannot be batched is drawn at once with its world matrix and transform type, after the
    // queued ones are flushed (draws keep the order they were added in).
    void Add(BaseRenderer* renderer, int subsetIndex, const VertexChannelBindings* pass, const Matrix4x4f& xform,
             uint32_t xformType);
    // Draws what is queued: one entry directly, more through the kind's batch routine; then empties.
    void Flush();

    size_t GetQueuedCount() const { return size_t(m_Entries.size()); }

private:
    GrowableArray<BatchInstance> m_Entries;
    const VertexChannelBindings* m_Pass = nullptr;
    uint8_t m_Kind = 0;
};

// ---- Copies into the shared buffers of dynamic batching ----

// Appends count source indices; with the strip flag two degenerate indices join onto what the destination
// already holds, and an odd count repeats its last index so every strip starts with the same winding.
// Returns the number of indices written.
uint32_t AppendStripIndices(uint16_t* destination, uint32_t destinationCount, const uint16_t* source, uint32_t count,
                            bool strip);
// Copies count indices from the source bytes at the offset, shifted by (destinationBase - sourceBase) in
// 16-bit arithmetic; with the strip flag and a non-zero destination base two degenerate indices come first
// (the destination's previous index, then the first shifted one), and an odd count repeats its last index.
// Returns the number of indices written.
uint32_t AppendIndicesWithOffset(uint16_t* destination, const void* source, uint32_t sourceByteOffset, uint32_t count,
                                 uint32_t sourceBaseVertex, uint32_t destinationBaseVertex, bool strip);
