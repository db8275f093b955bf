// SpriteRenderer (ClassID 212): draws one Sprite tinted by a colour. No mesh object is made: at draw time the
// sprite's own vertices, with the tint as vertex colour, go straight into the device's streaming buffer. The
// sprite's texture reaches the shader through the renderer's property overrides ("_MainTex" and
// "_MainTex_TexelSize"), so one material serves every sprite, and runs of sprite renderers drawn with one
// pass are merged into dynamic batches of at most 2048 indices. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Serialize/PPtr.h"

class Sprite;
class Texture;
struct BatchInstance;

namespace sprite_renderer_transfer
{
struct ColorField
{
    ColorRGBAf& color;
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(color.r, "r");
        transfer.Transfer(color.g, "g");
        transfer.Transfer(color.b, "b");
        transfer.Transfer(color.a, "a");
    }
};
} // namespace sprite_renderer_transfer

class SpriteRenderer : public Renderer
{
public:
    static constexpr int kClassID = 212;
    // Batches are cut so that no draw holds more indices than this.
    static constexpr uint32_t kMaxBatchIndices = 2048;

    SpriteRenderer(MemoryLabel label, ObjectCreationMode mode);
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Renderer::Transfer(transfer);
        transfer.Transfer(m_Sprite, "m_Sprite");
        sprite_renderer_transfer::ColorField color{m_Color};
        transfer.Transfer(color, "m_Color");
        transfer.Align();
    }

    void AwakeAfterLoad(int awakeMode) override;
    // One material slot holding the default sprite material (empty when it is not loaded).
    void ResetFromContext() override;
    // World matrix with bits 0 and 1 of the type replaced by the non-uniform bit, inverse scale 1, world box
    // from the eight corners of the local box: no scale split for sprites.
    void UpdateTransformInfo() override;
    // The sprite's bounds about its pivot (z extent 0.1); the zero box without a sprite.
    void UpdateLocalAABB() override;
    // The subset is ignored: the sprite's vertices with the identity matrix into a streaming chunk.
    void Render(int subsetIndex, const VertexChannelBindings& channels) override;

    PPtr<Sprite> GetSprite() const { return m_Sprite; }
    // Nothing when the sprite is the one set; else the bounds are marked and the texture overrides follow.
    void SetSprite(PPtr<Sprite> sprite);
    const ColorRGBAf& GetColor() const { return m_Color; }
    // Taken by the next draw; nothing else changes.
    void SetColor(const ColorRGBAf& color) { m_Color = color; }

    // Writes "_MainTex" and "_MainTex_TexelSize" of the sprite's texture into the override block (a missing
    // sprite changes nothing).
    void UpdateSpriteProperties();
    // The two texture overrides of `texture` (id 0 and a zero vector without one), replacing earlier ones.
    static void SetMainTextureProperties(CustomPropertyBlock& block, const Texture* texture);
    // (index count, vertex count): (0, 0) without a sprite or without indices.
    void GetGeometryCounts(uint32_t& indexCount, uint32_t& vertexCount) const;
    // The tint as written into every vertex: gamma to linear in a linear project, then to bytes.
    ColorRGBA32 GetVertexColor() const;

    // The batch routine of sprite renderers: groups of at most kMaxBatchIndices indices, one draw each.
    static void RenderMultiple(const BatchInstance* instances, size_t count, const VertexChannelBindings& channels);
    static void DrawBatchGroup(const BatchInstance* instances, size_t count, uint32_t totalIndices,
                               uint32_t totalVertices, const VertexChannelBindings& channels);

    // The built-in "Sprites-Default.mat" from the built-in resources, once; null while it is not there.
    static void LoadDefaultMaterial();
    static Material* GetDefaultMaterial();

    static void InitializeClass();
    static void CleanupClass();
    static void RegisterClass();

private:
    Sprite* ResolveSprite() const;

    PPtr<Sprite> m_Sprite;
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
};

void RegisterClass_SpriteRenderer();
