// The records a canvas keeps of what it draws: a canvas renderer's registration (RendererSlot), one
// drawable item (CanvasElement), the vertex handed over by scripts (UIVertex), and the batched meshes
// (BatchedMeshEntry). Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Mesh/UIVertex.h"

class CanvasRenderList;
struct CustomPropertyBlock;
class Mesh;

// A renderer's place in a canvas's render list; unregistered when list is null.
struct RendererSlot
{
    CanvasRenderList* list = nullptr;
    int32_t elementIndex = -1;
    int32_t slotIndex = -1;
    int32_t renderOrder = -1;

    bool IsRegistered() const { return list != nullptr; }
    void Reset()
    {
        list = nullptr;
        elementIndex = -1;
        slotIndex = -1;
        renderOrder = -1;
    }
};

enum CanvasElementKind
{
    kCanvasElementContent = 0,
    kCanvasElementMaskPush = 1,
    kCanvasElementMaskPop = 2,
};

struct CanvasElement
{
    int32_t material = 0; // instance id; 0 = none
    int32_t texture = 0;  // instance id put into "_MainTex"; 0 = none
    int32_t orderKey = 0;
    Matrix4x4f matrix; // renderer space to canvas space
    Vector3f boundsMin;
    Vector3f boundsMax;
    Rectf canvasRect;
    ColorRGBAf color = ColorRGBAf(1, 1, 1, 1);
    float groupAlpha = 1.0f;
    // The renderer's own array, not copied; valid until its next SetVertices (changes arrive as dirty flags).
    const UIVertex* vertices = nullptr;
    int32_t vertexCount = 0;
    int32_t kind = kCanvasElementContent;
    bool childCanvasPlaceholder = false;
};

struct BatchedMeshEntry
{
    std::vector<int32_t> materials;
    // One per batch; null when the batch has no texture. Owned.
    std::vector<std::unique_ptr<CustomPropertyBlock>> propertyBlocks;
    // "BatchedMesh", one submesh per batch, deleted by ClearBatchedMeshes; kept by instance id, so a mesh
    // deleted first (a scene torn down in any order) is not deleted twice.
    int32_t meshID = 0;
    std::vector<uint8_t> childCanvasFlags;

    BatchedMeshEntry();
    ~BatchedMeshEntry();
    BatchedMeshEntry(BatchedMeshEntry&&) noexcept;
    BatchedMeshEntry& operator=(BatchedMeshEntry&&) noexcept;
    size_t GetBatchCount() const { return materials.size(); }
    Mesh* GetMesh() const;
    void SetMesh(Mesh* mesh);
};
using BatchedMeshMap = std::map<int32_t, BatchedMeshEntry>;

// The elements of one canvas and the result of batching them.
class CanvasRenderList
{
public:
    Matrix4x4f worldToLocal;
    std::vector<RendererSlot*> slots; // null once unlinked
    std::vector<CanvasElement> elements;
    bool dirty = false;
    bool rebuild = false;
    BatchedMeshMap batchedMeshes;

    CanvasRenderList() { worldToLocal.SetIdentity(); }
    void MarkDirtyAndRebuild()
    {
        dirty = true;
        rebuild = true;
    }
    void AddRenderer(RendererSlot& slot);
    // Unlinks every slot still naming this list and empties slots and elements (storage kept).
    void ResetForRebuild();
    // The same unlinking, storage freed.
    void Clear();
};

// Unlinks the slot from its list (when registered); the list gets both flags in every case.
void UnlinkRendererSlot(RendererSlot& slot, CanvasRenderList* list);

// The box of min/max transformed by the matrix through its 8 corners, as x, y, width, height.
Rectf TransformBoundsToRect(const Vector3f& boundsMin, const Vector3f& boundsMax, const Matrix4x4f& matrix);
