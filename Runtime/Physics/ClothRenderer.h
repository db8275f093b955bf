// ClothRenderer (ClassID 161, a Renderer of kind 3): draws the InteractiveCloth of its GameObject. A new
// simulation result is consumed into the cloth's render buffers and written straight into the renderer's
// own vertex buffer (interleaved, in channel order); the renderer's bounds follow the cloth, whose vertices
// are already in world space. While no camera sees it the cloth is paused, unless that is switched off.
// Main thread only.
#pragma once

#include "Runtime/Math/AABB.h"
#include "Runtime/Mesh/Renderer.h"

class InteractiveCloth;
class VBO;

class ClothRenderer : public Renderer
{
public:
    static constexpr int kClassID = 161;
    ClothRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(label, mode, kRendererCloth) {}
    ~ClothRenderer() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;

    void Render(int subsetIndex, const VertexChannelBindings& channels) override;
    void UpdateTransformInfo() override;
    void BecameVisible() override;
    void BecameInvisible() override;

    uint32_t GetUploadedChannels() const { return m_UploadedChannels; }
    uint32_t GetMissingChannels() const { return m_MissingChannels; }
    const AABB& GetClothBounds() const { return m_ClothBounds; }
    bool IsPausedByInvisibility() const { return m_PausedByInvisibility; }
    VBO* GetVertexBuffer() const { return m_VBO; }

    bool m_PauseWhenNotVisible = true;

    static void RegisterClass();

private:
    InteractiveCloth* FindCloth();
    void ProcessClothData(InteractiveCloth& cloth);
    void UpdateClothBounds(InteractiveCloth& cloth);
    void UploadVertexData(InteractiveCloth& cloth, uint32_t wanted);

    VBO* m_VBO = nullptr;
    uint32_t m_UploadedChannels = 0;
    uint32_t m_MissingChannels = 0;
    uint32_t m_UploadedIndices = 0;
    AABB m_ClothBounds{Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
    bool m_PausedByInvisibility = false;
    bool m_ClothBoundsDirty = true;
};

void RegisterClass_ClothRenderer();
