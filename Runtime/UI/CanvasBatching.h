// Batching of one canvas's elements: depths from overlaps, the draw-order sort, runs of one material and
// texture as batches, written into meshes of at most 65535 vertices, one submesh per batch, with the vertices
// in canvas space and coloured. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/AABB.h"
#include "Runtime/UI/CanvasElements.h"

struct ElementSortKey
{
    int32_t depth; // -1: not drawn
    int32_t elementIndex;
    int32_t orderKey;
    int32_t material;
    int32_t texture;
};

struct CanvasBatch
{
    int32_t vertexCount = 0; // 0 for a placeholder
    const CanvasElement* firstElement = nullptr;
    int32_t elementCount = 0;
    uint8_t geometry = 1; // 0 = child-canvas placeholder
};

// One key per element, in list order.
void ComputeElementDepths(const CanvasElement* elements, int count, std::vector<ElementSortKey>& keys);
bool CompareSortKeys(const ElementSortKey& a, const ElementSortKey& b);
// The drawn elements in drawing order; returns their number.
int SortCanvasElements(const CanvasElement* elements, int count, std::vector<CanvasElement>& out);
void BuildBatches(const CanvasElement* sorted, int count, std::vector<CanvasBatch>& batches);

void BuildCanvasBatches(const CanvasElement* elements, int count, BatchedMeshMap& meshes, float canvasAlpha);
void ClearBatchedMeshes(BatchedMeshMap& meshes);
BatchedMeshEntry& GetBatchedMeshEntry(BatchedMeshMap& meshes, int32_t meshIndex);
void EnsureBatchedMesh(BatchedMeshEntry& entry);
// Zero box for no mesh.
AABB GetMeshLocalBounds(const Mesh* mesh);
