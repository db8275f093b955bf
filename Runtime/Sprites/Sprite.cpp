// The sprite asset: texture coordinates completed after loading, bounds, padding, UV rectangles and the
// outline entry point of the 2D polygon collider.
#include "Runtime/Sprites/Sprite.h"

#include <algorithm>
#include <limits>
#include <string>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Log/Log.h"

// Keeps a sprite's derived data usable after loading and answers geometry queries from the stored
// rectangles. AwakeAfterLoad first drops a damaged index list, then hands uvDirty to UpdateUVs,
// which clears the flag once no work is left. MarkAllUVsDirty only raises that flag again, so the
// new coordinates appear at the next AwakeAfterLoad. The bounds, padding and UV queries change
// nothing, and GenerateOutline passes the sprite's fields on to the shared outline tracer.
Sprite::~Sprite()
{
    // The vertex and index arrays are freed after this body ends, so the wait must come first or
    // the render thread could still be reading them.
    if (renderFencePending)
    {
        if (IsGfxDevice())
            GetGfxDevice().WaitOnCPUFence(renderFence);
        renderFencePending = false;
    }
    // Users are told while still linked; after UnlinkAll the event would reach nobody.
    users.SendEvent(0);
    users.UnlinkAll();
}

void Sprite::AwakeAfterLoad(int awakeMode)
{
    // Stored indices that name no vertex, or that end in a partial triangle, would have the renderer read
    // past the vertices: such a mesh is dropped (the sprite draws nothing).
    const size_t vertexCount = m_RD.vertices.size();
    // A list of 7 indices, for example, ends in a third triangle with one corner.
    bool damaged = m_RD.indices.size() % 3 != 0;
    // With 4 vertices the valid indices are 0 to 3, so an index equal to the count is already
    // damage.
    for (size_t i = 0; i < m_RD.indices.size() && !damaged; ++i)
        damaged = m_RD.indices[i] >= vertexCount;
    if (damaged)
    {
        ErrorString(("The sprite '" + std::string(GetName()) + "' has a damaged mesh; it draws nothing.").c_str(),
                    GetInstanceID());
        // Only the indices go; the vertices stay, and UpdateUVs below still fills their uv.
        m_RD.indices.clear();
    }
    m_RD.UpdateUVs(uvDirty);
}

void sprite_data::SpriteRenderData::UpdateUVs(bool& uvDirty)
{
    if (!uvDirty)
        return;
    // Without this bit uvTransform is not used, so the flag is cleared and the stored uv stays as
    // it is.
    if ((settingsRaw & kSpriteSettingUVsFromTransform) == 0)
    {
        uvDirty = false;
        return;
    }
    Texture2D* tex = texture.Get();
    // The flag stays set here, so a later AwakeAfterLoad tries again once the texture resolves.
    if (tex == nullptr)
        return;
    const int dataWidth = tex->GetDataWidth(), dataHeight = tex->GetDataHeight();
    // A power of two shares no bit with its predecessor: 64 & 63 is 0, while 100 & 99 is 96.
    const bool nonPowerOfTwo = (dataWidth & (dataWidth - 1)) != 0 || (dataHeight & (dataHeight - 1)) != 0;
    float w = static_cast<float>(dataWidth), h = static_cast<float>(dataHeight);
    if (tex->GetDimension() == 2 && nonPowerOfTwo && !tex->SupportsNonPowerOfTwoSize())
    {
        w = static_cast<float>(tex->GetGLWidth());
        h = static_cast<float>(tex->GetGLHeight());
    }
    for (SpriteVertex& v : vertices)
    {
        // The transform gives texture pixels and the division normalises them: position 0.32 with
        // scale 100 and offset 32 is pixel 64, which is 0.5 in a texture 128 wide.
        v.uv.x = (v.pos.x * uvTransform.x + uvTransform.y) / w;
        v.uv.y = (v.pos.y * uvTransform.z + uvTransform.w) / h;
    }
    uvDirty = false;
}

AABB Sprite::GetBounds(float x, float y) const
{
    const float p = m_PixelsToUnits;
    // Subtracting m_Offset puts the pivot at the origin: a width of 200 at 100 pixels per unit
    // spans -1 to 1, and a pivot 100 pixels right of centre shifts that to -2 to 0.
    const float x0 = -0.5f * m_Rect.width / p - m_Offset.x / p + x;
    const float x1 = 0.5f * m_Rect.width / p - m_Offset.x / p + x;
    const float y0 = -0.5f * m_Rect.height / p - m_Offset.y / p + y;
    const float y1 = 0.5f * m_Rect.height / p - m_Offset.y / p + y;
    // Sorting the sides keeps the extents from going negative when the width or the scale is
    // negative.
    const float minX = std::min(x0, x1), maxX = std::max(x0, x1);
    const float minY = std::min(y0, y1), maxY = std::max(y0, y1);
    return AABB(Vector3f((minX + maxX) / 2.0f, (minY + maxY) / 2.0f, 0.0f),
                Vector3f((maxX - minX) / 2.0f, (maxY - minY) / 2.0f, 0.1f));
}

Vector4f Sprite::GetPadding() const
{
    const Rectf& tr = m_RD.textureRect;
    const Vector2f& o = m_RD.textureRectOffset;
    // With m_Rect 100 wide, an offset of 10 and a textureRect 80 wide, the left padding is 10 and
    // the right is 100 - 90 = 10.
    return Vector4f(o.x, o.y, m_Rect.width - (o.x + tr.width), m_Rect.height - (o.y + tr.height));
}

Vector4f Sprite::GetOuterUV() const
{
    Texture2D* tex = m_RD.texture.Get();
    if (tex == nullptr)
        return Vector4f(0.0f, 0.0f, 1.0f, 1.0f);
    const float iw = 1.0f / static_cast<float>(tex->GetGLWidth()), ih = 1.0f / static_cast<float>(tex->GetGLHeight());
    const Rectf& tr = m_RD.textureRect;
    return Vector4f(tr.x * iw, tr.y * ih, (tr.x + tr.width) * iw, (tr.y + tr.height) * ih);
}

Vector4f Sprite::GetInnerUV() const
{
    Texture2D* tex = m_RD.texture.Get();
    if (tex == nullptr)
        return Vector4f(0.0f, 0.0f, 1.0f, 1.0f);
    const float iw = 1.0f / static_cast<float>(tex->GetGLWidth()), ih = 1.0f / static_cast<float>(tex->GetGLHeight());
    const Rectf& tr = m_RD.textureRect;
    const Vector4f pad = GetPadding();
    // The border is measured from m_Rect but textureRect starts inside it, so the padding is taken
    // off first: a left border of 20 with padding 10 insets textureRect by 10.
    return Vector4f((tr.x + m_Border.x - pad.x) * iw, (tr.y + m_Border.y - pad.y) * ih,
                    (tr.x + tr.width - (m_Border.z - pad.z)) * iw, (tr.y + tr.height - (m_Border.w - pad.w)) * ih);
}

void Sprite::GenerateOutline(int32_t alphaTolerance, bool holeDetection, std::vector<std::vector<Vector2f>>& paths,
                             int32_t extrusion, float detail)
{
    // A requested 0 is passed on as 0, but the tracer raises it to 1.
    const uint32_t extrude = extrusion < 0 ? m_Extrude : static_cast<uint32_t>(extrusion);
    GenerateSpriteOutline(m_RD.texture.Get(), m_Rect, m_Offset, alphaTolerance, holeDetection ? 1u : 0u, extrude, 1,
                          &paths, m_PixelsToUnits, detail, nullptr, nullptr, nullptr, nullptr);
}

void Sprite::MarkAllUVsDirty()
{
    std::vector<int32_t> ids;
    FindInstanceIDsOfType(kClassID, &ids, false);
    for (int32_t id : ids)
        if (Sprite* sprite = PPtr<Sprite>(id).Get())
            sprite->uvDirty = true;
}

Rectf Sprite::GetTextureRectForScripts() const
{
    // The value 1 means packed with the rectangle bit clear; 3 is rectangle-packed, and 0 or 2 is
    // not packed, so none of those report.
    if ((m_RD.settingsRaw & 3u) == 1u)
        ErrorString("Sprite is not rectangle-packed. TextureRect is invalid.");
    return m_RD.textureRect;
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(Sprite)
VORNA_REGISTER_CLASS(Sprite, NamedObject, kConcrete)
