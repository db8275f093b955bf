// CanvasRenderer (ClassID 222): what one drawable user-interface element hands its canvas: vertices, colour,
// material and texture, set by scripts. Changes are kept as dirty flags and copied into the canvas's element
// records right before the canvas batches (SyncElements). A mask renderer owns two stencil copies of its
// material, one that marks the stencil before its children and one that clears it after them. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/Component.h"
#include "Runtime/Math/Color.h"
#include "Runtime/UI/CanvasElements.h"

class Canvas;
class Material;
class Texture;

// Parts of the renderer to copy into its elements.
enum CanvasRendererDirty : uint16_t
{
    kDirtyRect = 0x001,
    kDirtyMatrix = 0x002,
    kDirtyBounds = 0x004,
    kDirtyMaterial = 0x008,
    kDirtyKind = 0x010,
    kDirtyVertices = 0x020,
    kDirtyColor = 0x040,
    kDirtyGroupAlpha = 0x080,
    kDirtyOrderKey = 0x100,
    kDirtySyncWhileInactive = 0x200,
    kDirtyRebatch = 0x400,
};

class CanvasRenderer : public Component
{
public:
    static constexpr int kClassID = 222;
    static constexpr int kMaxVertexCount = 65535;

    CanvasRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~CanvasRenderer() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Component::Transfer(transfer);
    }

    // ---- Script operations ----
    void SetColor(const ColorRGBAf& color);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetIsMask(bool value);
    bool GetIsMask() const { return m_IsMask; }
    void SetMaterial(Material* material, Texture* texture);
    // Copies count vertices; count 0 frees the array.
    void SetVertices(const UIVertex* vertices, int count);
    void Clear();
    // Slot 1's render order when registered, else -1.
    int GetAbsoluteDepth() const;

    int32_t GetMaterialID() const { return m_Material; }
    int32_t GetTextureID() const { return m_Texture; }
    int32_t GetMaskPushMaterialID() const { return m_MaskPushMaterial; }
    int32_t GetMaskPopMaterialID() const { return m_MaskPopMaterial; }
    int GetVertexCount() const { return m_VertexCount; }
    const UIVertex* GetVertices() const { return m_Vertices; }
    uint16_t GetDirtyFlags() const { return m_DirtyFlags; }
    // The nearest canvas above as last found; null once that canvas is gone.
    Canvas* GetCanvas() const;

    // ---- Canvas side ----
    void SyncElements();
    // Registers slot 2 (flags bit 2) or slot 1 with the canvas when the renderer's own canvas is that one;
    // returns the renderer's own canvas.
    static Canvas* RegisterWithCanvas(CanvasRenderer& renderer, Canvas& canvas, int flags);
    void MarkTransformOnlyMove() { m_InheritedMove = true; }
    const RendererSlot& GetSlot(int index) const { return index == 1 ? m_Slot1 : m_Slot2; }
    void OnTransformChanged(int mask);
    void OnCanvasGroupChanged();

    static void RegisterClass();
    static void InitializeClass();

private:
    void MarkDirty(uint16_t flags);
    void CreateMaskMaterials();
    void DestroyMaskMaterials();
    Canvas* FindCanvas();
    void SetCanvas(Canvas* canvas);
    void ApplyToElement(RendererSlot& slot, bool second, uint16_t flags);

    void FreeVertices();

    ColorRGBAf m_Color = ColorRGBAf(1, 1, 1, 1);
    UIVertex* m_Vertices = nullptr; // owned, 16-byte aligned, under the renderer's label
    int32_t m_VertexCount = 0;
    int32_t m_Material = 0;
    int32_t m_MaskPushMaterial = 0; // owned copies
    int32_t m_MaskPopMaterial = 0;
    int32_t m_Texture = 0;
    uint16_t m_DirtyFlags = 0;
    bool m_IsMask = false;
    // Kept by instance id: a canvas destroyed before its renderers leaves no dangling pointer here.
    int32_t m_CanvasID = 0;
    bool m_InheritedMove = false;
    RendererSlot m_Slot1;
    RendererSlot m_Slot2;
};

void RegisterClass_CanvasRenderer();

// Walks the parent canvases upward from `canvas` setting their rebuild flags, stopping after the first whose
// element list is not empty (the canvas itself included).
void MarkCanvasChainForRebuild(Canvas* canvas);
