// The legacy GUI elements: their registry, screen rectangles, drawing, the GUI layer's draw and hit test,
// and the immediate drawing of a bordered texture.
//
// Rules kept: `GUILayer::HitTest` applies the registry's pending changes itself, so an element enabled before the
// frame's first draw is hit too; owned materials are deleted only while still alive; the GUI texture's UV scale is
// the texture's own (no padding factor); `GUIText.material` copies the default material when neither "Font.mat" nor
// its own is there.
#include "Runtime/Text/GUIElements.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ViewportUtils.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Resources/BuiltinResourceRegistry.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Materials/ShaderAssetServices.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// The process-wide registry: made on first use, freed at exit.
struct GUIElementRegistry
{
    // Ids, not pointers: an element destroyed while still listed is found to be gone at lookup and
    // skipped. The set's ascending order also decides the draw order of elements with equal z.
    std::set<int32_t> elements;
    std::vector<std::pair<bool, int32_t>> pending; // (add, id) in the order the changes were made
};

// Changes queued here take effect only at the next ApplyPendingGUIElementChanges, so an element
// that enables or disables others while being drawn or tested does not alter the set under a
// running loop.
GUIElementRegistry& Registry()
{
    static GUIElementRegistry registry;
    return registry;
}

Transform* TransformOf(Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
}

// The z is the local one, so moving a parent in depth does not reorder its children. An element
// without a transform counts as z 0.
float LocalZ(Component& component)
{
    const Transform* transform = TransformOf(component);
    return transform != nullptr ? transform->GetLocalPosition().z : 0.0f;
}

Camera* CameraOf(Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    Component* camera = gameObject != nullptr ? gameObject->QueryComponentByClassID(Camera::kClassID) : nullptr;
    return static_cast<Camera*>(camera);
}

// Layer 2 is the one whose elements are never hit.
constexpr uint32_t kIgnoreRaycastLayerBit = 1u << 2;
// Position, colour, uv0: 24-byte vertices.
constexpr uint32_t kGUIVertexChannels = 1 | 4 | 8;
constexpr int kGUIMaterialHideFlags = 13;

// Halves go up on both sides of zero: 2.5 gives 3 and -0.5 gives 0. Moving a rectangle by whole
// pixels therefore never changes its snapped size, which rounding away from zero would not
// guarantee.
float SnapToPixel(float v) { return std::floor(v + 0.5f); }

Material* gSharedGUITextureMaterial = nullptr; // made from the built-in shader, kept for the process
// While set, this wins over the built-in material; it is never deleted here, so its owner must
// clear it before destroying it.
Material* gGUITextureMaterialOverride = nullptr;

// Copied byte for byte into the vertex chunk, so the field order and types must stay in step with
// kGUIVertexChannels.
struct GUIVertex
{
    float x, y, z;
    ColorRGBA32 color;
    float u, v;
};
// 12 bytes of position, 4 of colour and 8 of uv. Padding or a new field would shift each vertex
// after the first in the copied chunk.
static_assert(sizeof(GUIVertex) == 24, "GUI vertices are 24 bytes");

// The 3 x 3 grid: 16 vertices row by row from (xs[0], ys[0]); cell (r, c) with b = 4r + c uses b, b + 4,
// b + 1, b + 1, b + 4, b + 5.
void BuildGrid(const float xs[4], const float ys[4], const float us[4], const float vs[4], ColorRGBA32 color,
               GUIVertex vertices[16], uint16_t indices[54])
{
    // A row shares its y and v, a column its x and u, so vertex 6 (r = 1, c = 2) sits at (xs[2],
    // ys[1]).
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            vertices[r * 4 + c] = GUIVertex{xs[c], ys[r], 0.0f, color, us[c], vs[r]};
    // Nine cells of six indices fill exactly 54. Cells of zero width or height are still written,
    // so the count is the same for any borders.
    int k = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            // For the middle cell of the right column, r = 1 and c = 2, b is 6 and the two
            // triangles are 6, 10, 7 and 7, 10, 11.
            const uint16_t b = uint16_t(4 * r + c);
            // The casts are needed because b + 4 is promoted to int, and a braced list in a
            // range-for must have a single element type.
            for (uint16_t index : {b, uint16_t(b + 4), uint16_t(b + 1), uint16_t(b + 1), uint16_t(b + 4),
                                   uint16_t(b + 5)})
                indices[k++] = index;
        }
}

// The vertices and indices as one dynamic chunk, drawn once per pass of the material.
void DrawChunkWithMaterial(Material& material, const GUIVertex* vertices, uint32_t vertexCount,
                           const uint16_t* indices, uint32_t indexCount)
{
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    // The chunk is acquired and filled again for each pass, since each draw uses up its own
    // acquire and release.
    for (int pass = 0; pass < material.GetPassCount(); ++pass)
    {
        // Null bindings mean this pass cannot be drawn; the later passes are still tried.
        const VertexChannelBindings* bindings = material.SetPass(pass);
        if (bindings == nullptr)
            continue;
        void* vertexMemory = nullptr;
        uint16_t* indexMemory = nullptr;
        // A failed acquire ends the whole draw, not just this pass. Nothing is released, because
        // no chunk was obtained.
        if (!vbo.AcquireChunk(kGUIVertexChannels, vertexCount, indexCount, 0, &vertexMemory, &indexMemory))
            return;
        std::memcpy(vertexMemory, vertices, vertexCount * sizeof(GUIVertex));
        std::memcpy(indexMemory, indices, indexCount * sizeof(uint16_t));
        vbo.ReleaseChunk(vertexCount, indexCount);
        vbo.DrawChunk(*bindings);
    }
}

// The texture on the material's "_MainTex" with its UV scale.
void SetUpMaterialTexture(Material& material, Texture* texture)
{
    // The name is interned once, on the first call, and the id is reused afterwards.
    static const int32_t mainTex = InternShaderPropertyName("_MainTex");
    material.SetTexture(mainTex, texture);
    // With a null texture the slot is emptied but the material keeps its previous scale.
    if (texture != nullptr)
        material.SetTextureScale(mainTex, texture->GetUVScaleX(), texture->GetUVScaleY());
}

ColorRGBA32 ToBytes(const ColorRGBAf& color) { return ColorRGBA32::FromColorRGBAf(color); }

// The callback GUILayer::InitializeClass installs. A camera with no game object, no GUI layer or a
// disabled one draws nothing.
void RenderCameraGUILayer(Camera& camera)
{
    GameObject* gameObject = camera.GetGameObjectPtr();
    Component* layer = gameObject != nullptr ? gameObject->QueryComponentByClassID(GUILayer::kClassID) : nullptr;
    if (layer != nullptr && static_cast<GUILayer*>(layer)->GetEnabled())
        static_cast<GUILayer*>(layer)->Render(GetCameraOrWindowPixelRect(&camera));
}
} // namespace

void ApplyPendingGUIElementChanges()
{
    // Replaying in order lets the last change win: add 7, remove 7, add 7 leaves 7 registered.
    // Adding an id twice or removing an absent one has no effect.
    GUIElementRegistry& registry = Registry();
    for (const auto& [add, id] : registry.pending)
    {
        if (add)
            registry.elements.insert(id);
        else
            registry.elements.erase(id);
    }
    registry.pending.clear();
}

// Holds only applied changes; a caller that needs the current state must run
// ApplyPendingGUIElementChanges first, as Render and HitTest do.
const std::set<int32_t>& GetRegisteredGUIElements() { return Registry().elements; }

void ClearGUIElementRegistry()
{
    // Both lists must go: an add left in the queue would register its element again at the next
    // apply.
    Registry().elements.clear();
    Registry().pending.clear();
}

Material* GetGUITextureMaterial()
{
    if (gGUITextureMaterialOverride != nullptr)
        return gGUITextureMaterialOverride;
    // Made on first need. While the shader services or the built-in shader are not there yet, null
    // is returned and the next call tries again.
    if (gSharedGUITextureMaterial == nullptr)
    {
        const ShaderAssetServices* services = FindShaderAssetServices();
        Object* shader = GetBuiltinResourceRegistry().GetResource(48, "Internal-GUITexture.shader");
        if (services == nullptr || shader == nullptr)
            return nullptr;
        gSharedGUITextureMaterial = Material::CreateMaterial(services->asShader(shader), kGUIMaterialHideFlags);
    }
    return gSharedGUITextureMaterial;
}

// Passing null goes back to the built-in material. Elements that already hold a copy keep it until
// their next rebuild, since RefreshMaterial compares the texture, not the source material.
void SetGUITextureMaterial(Material* material) { gGUITextureMaterialOverride = material; }

// ---- GUIElement ----

void GUIElement::AddToManager() { Registry().pending.emplace_back(true, GetInstanceID()); }

// Queues the id only, so the removal can still be applied after the element itself is gone.
void GUIElement::RemoveFromManager() { Registry().pending.emplace_back(false, GetInstanceID()); }

// Goes through the virtual GetScreenRect, so a derived element becomes hittable by supplying its
// rectangle alone.
bool GUIElement::HitTest(const Vector2f& screenPoint, const Rectf& cameraRect)
{
    return GetScreenRect(cameraRect).Contains(screenPoint.x, screenPoint.y);
}

// ---- GUITexture ----

void GUITexture::ReleaseMaterial()
{
    // The material may have been destroyed already (an unload that deletes every object).
    if (m_Material != nullptr && FindObjectByInstanceID(m_MaterialID) == m_Material)
        DeleteObject(m_Material);
    // Clearing both makes a second call do nothing. The id is what allows the liveness check
    // above, as a pointer to a destroyed material must not be followed.
    m_Material = nullptr;
    m_MaterialID = 0;
}

GUITexture::~GUITexture() { ReleaseMaterial(); }

void GUITexture::Reset()
{
    GUIElement::Reset();
    m_Color = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
    // A zero inset leaves the rectangle entirely to the transform's position and scale.
    m_PixelInset = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    m_LeftBorder = m_RightBorder = m_TopBorder = m_BottomBorder = 0;
}

void GUITexture::AwakeAfterLoad(int awakeMode)
{
    GUIElement::AwakeAfterLoad(awakeMode);
    // Forced, so that freshly loaded values get a new material even when the texture id and size
    // equal those last built from.
    RefreshMaterial(true);
}

void GUITexture::SetTexture(Texture* texture)
{
    m_Texture = PPtr<Texture>(texture);
    RefreshMaterial(true);
}

// Keeps the element's own copy of the GUI material matched to its texture. The copy is rebuilt
// when forced, when it was destroyed elsewhere, or when the texture's id or size changed; with no
// texture there is no copy.
void GUITexture::RefreshMaterial(bool force)
{
    Texture* texture = m_Texture.Get();
    const int32_t id = texture != nullptr ? texture->GetInstanceID() : 0;
    // -1 stands for "no texture", a size no real texture reports.
    const int width = texture != nullptr ? texture->GetDataWidth() : -1;
    const int height = texture != nullptr ? texture->GetDataHeight() : -1;
    const bool alive = m_Material != nullptr && FindObjectByInstanceID(m_MaterialID) == m_Material;
    if (!force && alive && id == m_BuiltTextureID && width == m_BuiltWidth && height == m_BuiltHeight)
        return;
    ReleaseMaterial();
    // Recorded before the early returns below, so the values describe the last attempt; a missing
    // material still causes a retry because `alive` is then false.
    m_BuiltTextureID = id;
    m_BuiltWidth = width;
    m_BuiltHeight = height;
    Material* shared = GetGUITextureMaterial();
    if (shared == nullptr || texture == nullptr)
        return;
    // A private copy lets each element set its own "_MainTex" without changing what others draw
    // with.
    m_Material = Material::CreateMaterialCopy(*shared, kGUIMaterialHideFlags);
    if (m_Material == nullptr)
        return;
    m_MaterialID = m_Material->GetInstanceID();
    SetUpMaterialTexture(*m_Material, texture);
}

// Position and scale are fractions of the camera rectangle, the inset is in pixels. With 800 x
// 600, position (0.5, 0.5), scale (0.25, 0.5) and inset (10, 20, 30, 40), x runs from 310 to 540
// and y from 170 to 510, giving (310, 170, 230, 340). The camera rectangle's own x and y are not
// added.
Rectf GUITexture::GetScreenRect(const Rectf& cameraRect)
{
    const Transform* transform = TransformOf(*this);
    if (transform == nullptr)
        return Rectf();
    const Vector3f p = transform->GetPosition();
    const Matrix3x3f rotationScale = transform->GetWorldRotationAndScale();
    const float sx = rotationScale.Get(0, 0);
    const float sy = rotationScale.Get(1, 1);
    const float w = cameraRect.width;
    const float h = cameraRect.height;
    const float x = w * (p.x - sx / 2.0f) + m_PixelInset.x;
    const float right = w * (p.x + sx / 2.0f) + m_PixelInset.x + m_PixelInset.width;
    const float y = h * (p.y - sy / 2.0f) + m_PixelInset.y;
    const float top = h * (p.y + sy / 2.0f) + m_PixelInset.y + m_PixelInset.height;
    return Rectf(x, y, right - x, top - y);
}

void GUITexture::RenderGUIElement(const Rectf& cameraRect)
{
    Texture* texture = m_Texture.Get();
    if (texture == nullptr || !IsGfxDevice())
        return;
    // Catches a texture resized or a material destroyed since the last draw; when nothing changed
    // it returns early.
    RefreshMaterial(false);
    if (m_Material == nullptr)
        return;
    // At least 1, since the border fractions below divide by these.
    const float tw = float(std::max(texture->GetDataWidth(), 1)), th = float(std::max(texture->GetDataHeight(), 1));
    const Rectf rect = GetScreenRect(cameraRect);
    float xs[4], ys[4];
    // Both edges are snapped, not the width, so two elements sharing an edge meet without a gap or
    // overlap.
    xs[0] = SnapToPixel(rect.x);
    xs[3] = SnapToPixel(rect.x + rect.width);
    xs[1] = xs[0] + float(m_LeftBorder);
    xs[2] = xs[3] - float(m_RightBorder);
    ys[0] = SnapToPixel(rect.y);
    ys[3] = SnapToPixel(rect.y + rect.height);
    ys[1] = std::trunc(ys[0] + float(m_BottomBorder));
    ys[2] = std::trunc(ys[3] - float(m_TopBorder));
    // Borders are texels here and pixels in xs, so corners keep their size while the middle
    // stretches. Borders of 16 on a 64-wide texture give u 0, 0.25, 0.75, 1; a rectangle from 310
    // to 540 gives x 310, 326, 524, 540.
    const float us[4] = {0.0f, float(m_LeftBorder) / tw, 1.0f - float(m_RightBorder) / tw, 1.0f};
    const float vs[4] = {0.0f, float(m_BottomBorder) / th, 1.0f - float(m_TopBorder) / th, 1.0f};
    GUIVertex vertices[16];
    uint16_t indices[54];
    BuildGrid(xs, ys, us, vs, ToBytes(m_Color), vertices, indices);

    GfxDevice& device = GetGfxDevice();
    DeviceMatrices saved(device);
    // The pixel space starts at (0, 0), matching GetScreenRect, which leaves out the camera
    // rectangle's offset.
    LoadPixelMatrix(Rectf(0.0f, 0.0f, cameraRect.width, cameraRect.height), device, true, false);
    DrawChunkWithMaterial(*m_Material, vertices, 16, indices, 54);
}

// ---- GUIText ----

void GUIText::Reset()
{
    GUIElement::Reset();
    m_PixelCorrect = true;
    m_Anchor = 0;
    m_Alignment = 0;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
    m_PixelOffset = Vector2f(0.0f, 0.0f);
}

void GUIText::CheckConsistency()
{
    GUIElement::CheckConsistency();
    // Loaded values may be out of range: an alignment of 5 becomes 2 and an anchor of -1 becomes
    // 0.
    m_Alignment = std::clamp<int16_t>(m_Alignment, 0, 2);
    m_Anchor = std::clamp<int16_t>(m_Anchor, 0, 8);
}

// The text's own material comes first, then its font's default, then the default font's. On false
// the outputs may be partly filled, so callers must not use them.
bool GUIText::GetFontAndMaterial(Font*& font, Material*& material)
{
    font = m_Font.Get();
    material = m_Material.Get();
    const auto defaultMaterialOf = [](const Font& f) -> Material*
    {
        // The font refers to its material as a plain Object, hence the class check before the
        // cast.
        Object* object = f.m_DefaultMaterial.Get();
        return object != nullptr && object->IsDerivedFrom(Material::kClassID) ? static_cast<Material*>(object) : nullptr;
    };
    if (material == nullptr && font != nullptr)
        material = defaultMaterialOf(*font);
    if (font != nullptr && material != nullptr)
        return true;
    Font* fallback = GetDefaultFont();
    if (fallback == nullptr)
    {
        LogMessage("Couldn't load default font!", 0, "", 0, LogModeInfo, GetInstanceID());
        return false;
    }
    Material* fallbackMaterial = defaultMaterialOf(*fallback);
    if (material == nullptr && fallbackMaterial == nullptr)
    {
        LogMessage("Couldn't load default font material!", 0, "", 0, LogModeInfo, GetInstanceID());
        return false;
    }
    // The fallback fills only what is missing: a font without a material keeps its own glyphs and
    // borrows the default font's material.
    if (font == nullptr)
        font = fallback;
    if (material == nullptr)
        material = fallbackMaterial;
    return true;
}

// GetScreenRect and RenderGUIElement both take their block and offset from here, so the hit area
// and the drawn text stay together. Null means there is nothing to show.
CachedTextMesh* GUIText::GetTextBlock(Font* font, Vector2f& offset)
{
    if (m_Text.empty() || font == nullptr)
        return nullptr;
    CachedTextMesh* entry = CachedTextMesh::Get(UTF16String(m_Text), font, m_Anchor, m_Alignment, m_RichText,
                                                m_PixelCorrect, m_Color, m_FontSize, 0.0f, m_TabSize, m_LineSpacing,
                                                m_FontStyle);
    if (entry == nullptr)
        return nullptr;
    const float w = entry->bounds.width, h = entry->bounds.height;
    offset = CachedTextMesh::GetRectOffset(*entry, Rectf(0.0f, 0.0f, -w, 2.0f * h));
    return entry;
}

// Measured against the window, not the camera rectangle passed in.
Rectf GUIText::GetScreenRect(const Rectf&)
{
    Font* font = nullptr;
    Material* material = nullptr;
    const Transform* transform = TransformOf(*this);
    if (m_Text.empty() || transform == nullptr || !GetFontAndMaterial(font, material))
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    Vector2f o;
    CachedTextMesh* entry = GetTextBlock(font, o);
    if (entry == nullptr)
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    const float w = entry->bounds.width, h = entry->bounds.height;
    const Rectf& window = GetRenderManager().GetWindowRect();
    const Vector3f p = transform->GetPosition();
    Rectf rect;
    // The block hangs down from its top edge, hence the negative height, which is turned round at
    // the end.
    if (m_PixelCorrect)
        rect = Rectf(SnapToPixel(window.width * p.x + m_PixelOffset.x) + o.x, SnapToPixel(window.height * p.y + m_PixelOffset.y) + o.y,
                     w, -h);
    else
    {
        const Matrix3x3f rotationScale = transform->GetWorldRotationAndScale();
        const Font* used = entry->GetFont();
        const float pixelScale = used != nullptr ? used->m_PixelScale : 1.0f;
        const float kx = rotationScale.Get(0, 0) * pixelScale * 0.05f;
        // Negative because the mesh's y runs down while the screen's runs up.
        const float ky = rotationScale.Get(1, 1) * pixelScale * -0.05f;
        rect = Rectf((p.x + o.x * kx) * window.width, (p.y - o.y * ky) * window.height, w * kx * window.width,
                     h * ky * window.height);
    }
    // Moves the origin to the lower edge: y 300 with height -20 becomes y 280 with height 20, the
    // same area with a positive height for Contains.
    if (rect.height < 0.0f)
    {
        rect.y += rect.height;
        rect.height = -rect.height;
    }
    return rect;
}

void GUIText::RenderGUIElement(const Rectf& cameraRect)
{
    Font* font = nullptr;
    Material* material = nullptr;
    const Transform* transform = TransformOf(*this);
    if (m_Text.empty() || transform == nullptr || !IsGfxDevice() || !GetFontAndMaterial(font, material))
        return;
    Vector2f o;
    CachedTextMesh* entry = GetTextBlock(font, o);
    if (entry == nullptr || entry->mesh == nullptr || entry->mesh->GetSubMeshCount() == 0)
        return;
    // Text that yields no triangles returns here, before any device matrix is touched.
    bool anyIndices = false;
    for (uint32_t s = 0; s < entry->mesh->GetSubMeshCount() && !anyIndices; ++s)
        anyIndices = !entry->mesh->GetSubMeshIndices(s).empty();
    if (!anyIndices)
        return;
    const float w = entry->bounds.width;
    // o.x is the block's left edge; centred text is shifted by half the width and right-aligned
    // text by all of it. In pixel-correct mode the half is snapped, so a width of 101 shifts by 51
    // and glyphs stay on whole pixels.
    float offsetX = o.x;
    if (entry->alignment == 1)
        offsetX += m_PixelCorrect ? SnapToPixel(w * 0.5f) : w * 0.5f;
    else if (entry->alignment == 2)
        offsetX += w;

    GfxDevice& device = GetGfxDevice();
    DeviceMatrices saved(device);
    const Vector3f p = transform->GetPosition();
    Matrix4x4f view;
    if (m_PixelCorrect)
    {
        LoadPixelMatrix(Rectf(0.0f, 0.0f, cameraRect.width, cameraRect.height), device, true, false);
        view.SetTranslate(Vector3f(SnapToPixel(cameraRect.width * p.x + m_PixelOffset.x),
                                   SnapToPixel(cameraRect.height * p.y + m_PixelOffset.y), 0.0f));
        view.Scale(Vector3f(1.0f, -1.0f, 1.0f));
        // Applied inside the flipped space, so -o.y here moves the text by +o.y on screen, in
        // agreement with GetScreenRect.
        view.Translate(Vector3f(offsetX, -o.y, 0.0f));
    }
    else
    {
        // A unit-sized space, so the transform's position is used directly as a fraction of the
        // view.
        LoadPixelMatrix(Rectf(0.0f, 0.0f, 1.0f, 1.0f), device, true, false);
        const Matrix3x3f rotationScale = transform->GetWorldRotationAndScale();
        const Font* used = entry->GetFont();
        const float pixelScale = used != nullptr ? used->m_PixelScale : 1.0f;
        const float kx = rotationScale.Get(0, 0) * pixelScale * 0.05f;
        const float ky = rotationScale.Get(1, 1) * pixelScale * -0.05f;
        // The translation comes before the scale, so the offset, which is in mesh units, is scaled
        // by hand.
        view.SetTranslate(Vector3f(p.x + offsetX * kx, p.y - o.y * ky, 0.0f));
        view.Scale(Vector3f(kx, ky, 1.0f));
    }
    device.SetViewMatrix(view.m_Data);
    for (int pass = 0; pass < material->GetPassCount(); ++pass)
        if (const VertexChannelBindings* bindings = material->SetPass(pass))
            CachedTextMesh::Render(*entry, *bindings);
}

// ---- GUILayer ----

void GUILayer::Render(const Rectf& cameraRect)
{
    // Done before the list is built; changes queued by elements during this draw wait for the next
    // apply.
    ApplyPendingGUIElementChanges();
    const std::set<int32_t>& registered = GetRegisteredGUIElements();
    Camera* camera = CameraOf(*this);
    if (registered.empty() || camera == nullptr)
        return;
    std::vector<std::pair<float, int32_t>> order; // (z, id); stable for equal z
    for (int32_t id : registered)
    {
        Object* object = FindObjectByInstanceID(id);
        if (object != nullptr && object->IsDerivedFrom(GUIElement::kClassID))
            order.emplace_back(LocalZ(*static_cast<GUIElement*>(object)), id);
    }
    // Ascending z puts larger z later and thus on top. With equal z the stable sort keeps the
    // set's order, so the higher id is drawn last.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const uint32_t mask = camera->GetCullingMask();
    for (const auto& [z, id] : order)
    {
        // An element drawn earlier may destroy others: each is looked up again.
        Object* object = FindObjectByInstanceID(id);
        if (object == nullptr || !object->IsDerivedFrom(GUIElement::kClassID))
            continue;
        GUIElement* element = static_cast<GUIElement*>(object);
        const GameObject* owner = element->GetGameObjectPtr();
        // An element is drawn only when its game object's layer bit is in the camera's culling
        // mask; one without a game object is skipped.
        if (owner != nullptr && (owner->GetLayerMask() & mask) != 0)
            element->RenderGUIElement(cameraRect);
    }
}

GUIElement* GUILayer::HitTest(const Vector3f& screenPosition)
{
    Camera* camera = CameraOf(*this);
    if (camera == nullptr)
        return nullptr;
    const Vector3f viewport = camera->ScreenToViewportPoint(screenPosition);
    // Written as a negated range test so that NaN coordinates are rejected too. The upper bounds
    // are exclusive.
    if (!(viewport.x >= 0.0f && viewport.x < 1.0f && viewport.y >= 0.0f && viewport.y < 1.0f))
        return nullptr;
    const Rectf& window = GetRenderManager().GetWindowRect();
    // A viewport point of (0.5, 0.25) in an 800 x 600 window becomes (400, 150).
    const Vector2f point(window.width * viewport.x, window.height * viewport.y);
    const Rectf cameraRect = GetCameraOrWindowPixelRect(camera);
    // Clearing the bit affects hits only; Render uses the full mask, so layer 2 elements are still
    // drawn.
    const uint32_t mask = camera->GetCullingMask() & ~kIgnoreRaycastLayerBit;

    // The changes made since the last draw apply here too, so an element enabled before the first draw of
    // the frame is hit.
    ApplyPendingGUIElementChanges();
    GUIElement* best = nullptr;
    float bestZ = 0.0f;
    for (int32_t id : GetRegisteredGUIElements())
    {
        Object* object = FindObjectByInstanceID(id);
        if (object == nullptr || !object->IsDerivedFrom(GUIElement::kClassID))
            continue;
        GUIElement* element = static_cast<GUIElement*>(object);
        const GameObject* owner = element->GetGameObjectPtr();
        if (owner == nullptr || (owner->GetLayerMask() & mask) == 0 || !element->HitTest(point, cameraRect))
            continue;
        const float z = LocalZ(*element);
        // The greatest z wins, matching the draw order in which larger z ends up on top.
        if (best == nullptr || z > bestZ)
        {
            best = element;
            bestZ = z;
        }
    }
    return best;
}

// Without this hook the camera code has no function to call for its GUI layer.
void GUILayer::InitializeClass() { SetCameraGUILayerRenderCall(&RenderCameraGUILayer); }

// ---- DrawGUITexture ----

void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int left, int right, int top,
                    int bottom, ColorRGBA32 color, Material* material)
{
    if (texture == nullptr)
    {
        ErrorString("DrawGUITexture: texture is null");
        return;
    }
    if (material == nullptr)
        material = GetGUITextureMaterial();
    if (material == nullptr || !IsGfxDevice())
        return;
    // The texture stays on the material after the call, a caller's own material included.
    // GUITexture copies are unaffected, as each sets its own texture when built.
    SetUpMaterialTexture(*material, texture);
    // Here y runs downward: yt is the top edge at screenRect.y and yb the bottom one, which gets
    // the source's lower v.
    const float xl = SnapToPixel(screenRect.x), xr = SnapToPixel(screenRect.x + screenRect.width);
    const float yt = SnapToPixel(screenRect.y), yb = SnapToPixel(screenRect.y + screenRect.height);
    const float uL = sourceRect.x, uR = sourceRect.x + sourceRect.width;
    const float vB = sourceRect.y, vT = sourceRect.y + sourceRect.height;
    // Without borders one quad gives the same picture as the grid with 4 vertices instead of 16.
    if (left == 0 && right == 0 && top == 0 && bottom == 0)
    {
        const GUIVertex vertices[4] = {{xl, yb, 0.0f, color, uL, vB},
                                       {xr, yb, 0.0f, color, uR, vB},
                                       {xl, yt, 0.0f, color, uL, vT},
                                       {xr, yt, 0.0f, color, uR, vT}};
        // Bottom left, top left, bottom right, then the other half: the same winding as the cells
        // of BuildGrid.
        const uint16_t indices[6] = {0, 2, 1, 1, 2, 3};
        DrawChunkWithMaterial(*material, vertices, 4, indices, 6);
        return;
    }
    const float tw = float(std::max(texture->GetDataWidth(), 1)), th = float(std::max(texture->GetDataHeight(), 1));
    // Rows from the bottom edge (y + height, vB) up to the top edge (y, vT).
    const float xs[4] = {xl, xl + float(left), xr - float(right), xr};
    // Borders are subtracted from the bottom and added to the top because y runs down: y 100,
    // height 50, bottom 10 and top 5 give 150, 140, 105, 100.
    const float ys[4] = {yb, yb - float(bottom), yt + float(top), yt};
    // Border fractions are of the whole texture, not of the source rectangle: a source from 0.5 to
    // 1 with borders of 8 on a 64-wide texture gives 0.5, 0.625, 0.875, 1.
    const float us[4] = {uL, uL + float(left) / tw, uR - float(right) / tw, uR};
    const float vs[4] = {vB, vB + float(bottom) / th, vT - float(top) / th, vT};
    GUIVertex vertices[16];
    uint16_t indices[54];
    BuildGrid(xs, ys, us, vs, color, vertices, indices);
    DrawChunkWithMaterial(*material, vertices, 16, indices, 54);
}

VORNA_REGISTER_CLASS(GUIElement, Behaviour, kAbstract)
VORNA_REGISTER_CLASS(GUITexture, GUIElement, kConcrete)
VORNA_REGISTER_CLASS(GUIText, GUIElement, kConcrete)
VORNA_REGISTER_CLASS(GUILayer, Behaviour, kConcrete, .init = &GUILayer::InitializeClass)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(GUITexture)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(GUIText)
