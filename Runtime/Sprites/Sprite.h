// Sprite (ClassID 213): a rectangle of a Texture2D with a pivot, a nine-slice border, a pixels-to-units
// scale and the triangle mesh that covers its opaque part.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Mesh/BlendShapeData.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/GfxDevice/MeshServices.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Sprites/SpriteOutline.h"
#include "Runtime/Textures/Texture2D.h"

namespace sprite_transfer
{
// The stored shapes of the sprite's compound fields (the vertex position is the mesh's StoredVector3).
struct Vector2Field
{
    Vector2f& v;
    static const char* GetTypeString() { return "Vector2f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(v.x, "x");
        transfer.Transfer(v.y, "y");
    }
};
struct Vector4Field
{
    Vector4f& v;
    static const char* GetTypeString() { return "Vector4f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(v.x, "x");
        transfer.Transfer(v.y, "y");
        transfer.Transfer(v.z, "z");
        transfer.Transfer(v.w, "w");
    }
};
struct RectField
{
    Rectf& r;
    static const char* GetTypeString() { return "Rectf"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(r.x, "x");
        transfer.Transfer(r.y, "y");
        transfer.Transfer(r.width, "width");
        transfer.Transfer(r.height, "height");
    }
};
// A vertex as stored: the position only (uv is computed after loading).
struct StoredSpriteVertex
{
    SpriteVertex vertex{};
    static const char* GetTypeString() { return "SpriteVertex"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        StoredVector3 pos{vertex.pos};
        transfer.Transfer(pos, "pos", 0x200000);
    }
};
constexpr int kVectorFlag = 0x200000;
constexpr int kAlignFlag = 0x4000;
}

// Bits of SpriteRenderData::settingsRaw the engine reads; the others are kept as loaded.
enum
{
    kSpriteSettingPacked = 1 << 0,
    kSpriteSettingRectanglePacking = 1 << 1, // else tight packing
    kSpriteSettingUVsFromTransform = 1 << 7,
};

// The sprite's own render data. Its name is taken at global scope by the batching view the mesh module
// and the device pass around (Runtime/GfxDevice/MeshServices.h: vertex pointer and count), which GetBatchView
// fills from this one.
namespace sprite_data
{
struct SpriteRenderData
{
    PPtr<Texture2D> texture; // for a packed sprite, the atlas
    std::vector<SpriteVertex> vertices;
    std::vector<uint16_t> indices; // three per triangle, each below the vertex count
    Rectf textureRect;             // pixels of texture the sprite occupies
    Vector2f textureRectOffset;    // textureRect's lower-left corner from m_Rect's, pixels
    uint32_t settingsRaw = 0;
    Vector4f uvTransform{1.0f, 0.0f, 1.0f, 0.0f}; // x scale, x offset, y scale, y offset (to texture pixels)

    static const char* GetTypeString() { return "SpriteRenderData"; }
    // Completes the vertices' uv from uvTransform when settingsRaw asks for it; uvDirty stays set while
    // the texture is missing.
    void UpdateUVs(bool& uvDirty);

    ::SpriteRenderData GetBatchView() const
    {
        return ::SpriteRenderData{vertices.data(), static_cast<int32_t>(vertices.size())};
    }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
}

class Sprite : public NamedObject
{
public:
    static constexpr int kClassID = 213;
    Sprite(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    // Waits for the render thread's use of the arrays, tells the users (event 0) and unlinks them.
    ~Sprite() override;
    int VirtualGetClassID() const override { return kClassID; }
    void AwakeAfterLoad(int awakeMode) override;
    VORNA_DECLARE_OBJECT_TRANSFERS
    static void RegisterClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        using namespace sprite_transfer;
        NamedObject::Transfer(transfer);
        RectField rect{m_Rect};
        Vector2Field offset{m_Offset};
        Vector4Field border{m_Border};
        transfer.Transfer(rect, "m_Rect");
        transfer.Transfer(offset, "m_Offset", kVectorFlag);
        transfer.Transfer(border, "m_Border", kVectorFlag);
        transfer.Transfer(m_PixelsToUnits, "m_PixelsToUnits");
        transfer.Transfer(m_Extrude, "m_Extrude");
        transfer.Transfer(m_RD, "m_RD", kAlignFlag);
    }

    PPtr<Texture2D>* GetTextureReference() { return &m_RD.texture; }
    // The local box about the pivot, offset by (x, y): z from -0.1 to 0.1.
    AABB GetBounds(float x = 0.0f, float y = 0.0f) const;
    // Left, bottom, right, top transparent padding between m_Rect and textureRect, pixels.
    Vector4f GetPadding() const;
    // (uMin, vMin, uMax, vMax) of textureRect, and of it inset by the border; (0, 0, 1, 1) without texture.
    Vector4f GetOuterUV() const;
    Vector4f GetInnerUV() const;
    // The outline of the opaque pixels in local units; an extrusion below 0 means m_Extrude.
    void GenerateOutline(int32_t alphaTolerance, bool holeDetection, std::vector<std::vector<Vector2f>>& paths,
                         int32_t extrusion, float detail);
    // The vertex channels the sprite renderer streams for a pass needing `needed`.
    static uint32_t GetVertexChannels(uint32_t needed) { return (needed & 0x22u) | 0x0du; }
    // Every loaded sprite recomputes its uv on its next AwakeAfterLoad (textures were reloaded).
    static void MarkAllUVsDirty();
    // Reading textureRect from scripts: reports when the sprite is tight-packed, still returns the rectangle.
    Rectf GetTextureRectForScripts() const;
    // (m_Border.x + m_Border.z, m_Border.y + m_Border.w).
    Vector2f GetMinSize() const { return Vector2f(m_Border.x + m_Border.z, m_Border.y + m_Border.w); }

    // The sprite renderer records the fence of the batch that handed this sprite's arrays to the render thread.
    void SetRenderFence(uint32_t fence)
    {
        renderFence = fence;
        renderFencePending = true;
    }
    UserList& GetUsers() { return users; }

    Rectf m_Rect;
    Vector2f m_Offset;  // pivot from m_Rect's centre, pixels
    Vector4f m_Border;  // left, bottom, right, top, pixels
    sprite_data::SpriteRenderData m_RD;
    bool uvDirty = true; // not stored
    float m_PixelsToUnits = 100.0f;
    uint32_t m_Extrude = 0;
    uint32_t renderFence = 0;
    bool renderFencePending = false;
    UserList users;
};

void RegisterClass_Sprite();

template <class TransferFunction>
void sprite_data::SpriteRenderData::Transfer(TransferFunction& transfer)
{
    using namespace sprite_transfer;
    transfer.Transfer(texture, "texture");
    // Stored positions only: read into the stored shape and copied, with uv value-initialised to (0, 0).
    std::vector<StoredSpriteVertex> stored;
    if (transfer.IsWriting())
        for (const SpriteVertex& v : vertices)
            stored.push_back(StoredSpriteVertex{v});
    transfer.Transfer(stored, "vertices");
    if (transfer.IsReading())
    {
        vertices.resize(stored.size());
        for (size_t i = 0; i < stored.size(); ++i)
            vertices[i] = SpriteVertex{stored[i].vertex.pos, Vector2f(0.0f, 0.0f)};
    }
    transfer.Transfer(indices, "indices", kAlignFlag);
    RectField rect{textureRect};
    Vector2Field offset{textureRectOffset};
    Vector4Field uv{uvTransform};
    transfer.Transfer(rect, "textureRect");
    transfer.Transfer(offset, "textureRectOffset", kVectorFlag);
    transfer.Transfer(settingsRaw, "settingsRaw");
    transfer.Transfer(uv, "uvTransform", kVectorFlag);
}
