// The render list's registration of renderer slots and the batched-mesh entry's ownership.
//
// Rules kept: a batch keeps its mesh by instance id (`BatchedMeshEntry`), so a mesh deleted elsewhere is never
// deleted twice.
#include "Runtime/UI/CanvasElements.h"

#include <limits>

#include "Runtime/Math/AABB.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Culling/BaseRenderer.h"

// Keeps the links between renderers and the canvas list that draws them, and resolves the mesh of
// a batch entry. Slots and list point at each other: AddRenderer sets both directions, and
// unlinking or a reset must undo both. Changes only raise flags; the canvas rebuilds the list
// later.
BatchedMeshEntry::BatchedMeshEntry() = default;
// These members are defined here because the header only forward-declares CustomPropertyBlock, and
// destroying a unique_ptr to it needs the complete type.
BatchedMeshEntry::~BatchedMeshEntry() = default;
BatchedMeshEntry::BatchedMeshEntry(BatchedMeshEntry&&) noexcept = default;
BatchedMeshEntry& BatchedMeshEntry::operator=(BatchedMeshEntry&&) noexcept = default;

// Gives null once the mesh is gone or if the id names an object of another type, so callers test
// the result each time.
Mesh* BatchedMeshEntry::GetMesh() const
{
    Object* object = PPtrBase::Dereference(meshID);
    return object != nullptr && object->IsDerivedFrom(Mesh::kClassID) ? static_cast<Mesh*>(object) : nullptr;
}

void BatchedMeshEntry::SetMesh(Mesh* mesh) { meshID = mesh != nullptr ? mesh->GetInstanceID() : 0; }

// The two indices drift apart when placeholders take up elements: after one renderer and one
// placeholder, the next slot gets slotIndex 1 and elementIndex 2. The list stores the slot's
// address, so the slot must be unlinked before it goes away.
void CanvasRenderList::AddRenderer(RendererSlot& slot)
{
    slot.slotIndex = static_cast<int32_t>(slots.size());
    slot.elementIndex = static_cast<int32_t>(elements.size());
    slot.list = this;
    CanvasElement element;
    const float inf = std::numeric_limits<float>::infinity();
    element.boundsMin = Vector3f(inf, inf, inf);
    element.boundsMax = Vector3f(-inf, -inf, -inf);
    element.canvasRect = Rectf(0, 0, 0, 0);
    element.matrix.SetIdentity();
    elements.push_back(element);
    slots.push_back(&slot);
    MarkDirtyAndRebuild();
}

void UnlinkRendererSlot(RendererSlot& slot, CanvasRenderList* list)
{
    if (slot.IsRegistered())
    {
        CanvasRenderList* own = slot.list;
        // The place is set to null, not erased, so the slotIndex of the other slots stays right
        // until the rebuild.
        if (slot.slotIndex >= 0 && size_t(slot.slotIndex) < own->slots.size() && own->slots[size_t(slot.slotIndex)] == &slot)
            own->slots[size_t(slot.slotIndex)] = nullptr;
        own->MarkDirtyAndRebuild();
        slot.Reset();
    }
    if (list != nullptr)
        list->MarkDirtyAndRebuild();
}

void CanvasRenderList::ResetForRebuild()
{
    // A slot that has since joined another list keeps its registration there.
    for (RendererSlot* slot : slots)
        if (slot != nullptr && slot->list == this)
            slot->Reset();
    slots.clear();
    elements.clear();
}

void CanvasRenderList::Clear()
{
    ResetForRebuild();
    std::vector<RendererSlot*>().swap(slots);
    std::vector<CanvasElement>().swap(elements);
}

// A box from (0,0) to (4,2) turned 90 degrees about z gives x = -2, y = 0, width 2, height 4. The
// bounds must be finite: the infinite ones set by AddRenderer would yield NaN.
Rectf TransformBoundsToRect(const Vector3f& boundsMin, const Vector3f& boundsMax, const Matrix4x4f& matrix)
{
    const AABB box((boundsMin + boundsMax) * 0.5f, (boundsMax - boundsMin) * 0.5f);
    AABB out;
    TransformAABBByCorners(box, matrix, out);
    const Vector3f c = out.GetCenter(), e = out.GetExtent();
    const float x = c.x - e.x, y = c.y - e.y;
    return Rectf(x, y, (c.x + e.x) - x, (c.y + e.y) - y);
}
