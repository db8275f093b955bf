// The legacy screen-space GUI: GUIElement (ClassID 133, abstract) and its two kinds, GUITexture (131), a
// texture drawn tinted by a colour with optional fixed-size borders, and GUIText (132), a text drawn with a
// material; and GUILayer (92), the camera component that draws the elements after its camera and answers
// which element lies under a screen point. Enabled elements join a process-wide registry of instance ids
// through a list of pending changes. Element positions are viewport fractions of the Transform; its z
// orders drawing and picking. DrawGUITexture draws a (bordered) texture rectangle at once. Main thread.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "Runtime/Camera/SceneRenderingTransfer.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture.h"

class Camera;
class CachedTextMesh;

class GUIElement : public Behaviour
{
public:
    static constexpr int kClassID = 133;

    GUIElement(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    // Queue (add, id) and (remove, id) for the registry; applied before the next render or hit test.
    void AddToManager() override;
    void RemoveFromManager() override;

    // Draws the element now for a camera rectangle.
    virtual void RenderGUIElement(const Rectf& cameraRect) = 0;
    // The element's rectangle in pixels (y up) for a camera rectangle.
    virtual Rectf GetScreenRect(const Rectf& cameraRect) = 0;
    // The point lies in GetScreenRect: x in [x, x + width), y in [y, y + height).
    bool HitTest(const Vector2f& screenPoint, const Rectf& cameraRect);

    static void RegisterClass();
};

class GUITexture : public GUIElement
{
public:
    static constexpr int kClassID = 131;

    GUITexture(MemoryLabel label, ObjectCreationMode mode) : GUIElement(label, mode) {}
    ~GUITexture() override;
    int VirtualGetClassID() const override { return kClassID; }
    void Reset() override;
    void AwakeAfterLoad(int awakeMode) override;
    VORNA_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The Transform's x and y scale as a size in fractions of the camera rectangle around its position,
    // moved and grown by the pixel inset; the camera rectangle's own x and y are not added.
    Rectf GetScreenRect(const Rectf& cameraRect) override;
    // The screen rectangle as a 3 x 3 grid of quads (borders fixed in pixels) under a pixel projection,
    // once per pass of the shared GUI texture material with this element's texture.
    void RenderGUIElement(const Rectf& cameraRect) override;

    Texture* GetTexture() const { return m_Texture.Get(); }
    // Stores the texture and rebuilds the element's material.
    void SetTexture(Texture* texture);
    // The tint; mid-grey at half opacity draws the texture as it is.
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    // In pixels.
    const Rectf& GetPixelInset() const { return m_PixelInset; }
    void SetPixelInset(const Rectf& inset) { m_PixelInset = inset; }
    // Fixed-size borders in pixels.
    int32_t m_LeftBorder = 0;
    int32_t m_RightBorder = 0;
    int32_t m_TopBorder = 0;
    int32_t m_BottomBorder = 0;

    static void RegisterClass();

private:
    void RefreshMaterial(bool force);
    void ReleaseMaterial();

    PPtr<Texture> m_Texture;
    ColorRGBAf m_Color{0.5f, 0.5f, 0.5f, 0.5f};
    Rectf m_PixelInset{0.0f, 0.0f, 0.0f, 0.0f};
    // The shared material's copy with this element's texture, and what it was built for.
    Material* m_Material = nullptr;
    int32_t m_MaterialID = 0;
    int32_t m_BuiltTextureID = 0;
    int m_BuiltWidth = -1;
    int m_BuiltHeight = -1;
};

class GUIText : public GUIElement
{
public:
    static constexpr int kClassID = 132;

    GUIText(MemoryLabel label, ObjectCreationMode mode) : GUIElement(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    // Pixel correct, anchor and alignment 0, line spacing 1, tab size 4, pixel offset (0, 0).
    void Reset() override;
    // Alignment within 0 to 2, the anchor within 0 to 8.
    void CheckConsistency() override;
    VORNA_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The text block's rectangle in pixels; (0, 0, 0, 0) for an empty text or without a font.
    Rectf GetScreenRect(const Rectf& cameraRect) override;
    // The cached text mesh under a pixel projection (pixel correct) or over the unit square, once per pass
    // of the material.
    void RenderGUIElement(const Rectf& cameraRect) override;
    // The font and material used: m_Font and m_Material (or the font's default material), the missing ones
    // taken from the default font. False (and a message) when the default font or its material is missing.
    bool GetFontAndMaterial(Font*& font, Material*& material);

    // The material assigned; null until one is.
    Material* GetMaterial() const { return m_Material.Get(); }
    void SetMaterial(Material* material) { m_Material = PPtr<Material>(material); }
    Font* GetFont() const { return m_Font.Get(); }
    void SetFont(Font* font) { m_Font = PPtr<Font>(font); }

    static void RegisterClass();

    std::string m_Text;
    int16_t m_Anchor = 0;
    int16_t m_Alignment = 0;
    Vector2f m_PixelOffset{0.0f, 0.0f};
    float m_LineSpacing = 1.0f;
    float m_TabSize = 4.0f;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    ColorRGBA32 m_Color{255, 255, 255, 255};
    bool m_PixelCorrect = true;
    bool m_RichText = true;

private:
    // The cache entry of the text and its offset o in the rectangle (0, 0, -w, 2h); null without text or font.
    CachedTextMesh* GetTextBlock(Font* font, Vector2f& offset);

    PPtr<Font> m_Font;
    PPtr<Material> m_Material;
};

class GUILayer : public Behaviour
{
public:
    static constexpr int kClassID = 92;

    GUILayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    // The layer registers nowhere: the camera that renders it finds it on its game object.
    void AddToManager() override {}
    void RemoveFromManager() override {}

    // Draws the registered elements whose layer the camera of this layer's game object renders, lowest
    // Transform z first, for the camera rectangle.
    void Render(const Rectf& cameraRect);
    // The registered element under a screen position for the camera of this layer's game object: one
    // whose layer the camera renders (layer 2 never counts) and whose rectangle holds the point; the
    // largest Transform z wins, the first found on ties. Null outside the camera's viewport, without a
    // camera, or when nothing is hit.
    GUIElement* HitTest(const Vector3f& screenPosition);

    static void RegisterClass();
    // Installs the camera's call that draws its GUI layer.
    static void InitializeClass();
};

// Draws the texture over the screen rectangle (GUI coordinates, y down) at once: texture coordinates from
// the corners of `sourceRect`, borders fixed in pixels, vertices of `color`, once per pass of the material
// (null: the shared GUI texture material). A null texture logs an error and draws nothing.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int left, int right, int top,
                    int bottom, ColorRGBA32 color, Material* material);

// The shared GUI texture material: made once from the built-in "Internal-GUITexture.shader"; null when
// the shader is not there. A material set here (tests, tools) is used in its place; null returns to the
// built-in one.
Material* GetGUITextureMaterial();
void SetGUITextureMaterial(Material* material);

// The element registry: applies the pending changes in order, and the registered instance ids ascending.
void ApplyPendingGUIElementChanges();
const std::set<int32_t>& GetRegisteredGUIElements();
// Empties the registry and its pending list.
void ClearGUIElementRegistry();

void RegisterClass_GUIElement();
void RegisterClass_GUITexture();
void RegisterClass_GUIText();
void RegisterClass_GUILayer();

namespace gui_transfer
{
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
} // namespace gui_transfer

template <class TransferFunction>
void GUITexture::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_Texture, "m_Texture", camera_transfer::kEditorFieldFlag);
    camera_transfer::ColorField color{m_Color};
    transfer.Transfer(color, "m_Color", camera_transfer::kEditorFieldFlag);
    camera_transfer::RectField inset{m_PixelInset};
    transfer.Transfer(inset, "m_PixelInset");
    transfer.Transfer(m_LeftBorder, "m_LeftBorder");
    transfer.Transfer(m_RightBorder, "m_RightBorder");
    transfer.Transfer(m_TopBorder, "m_TopBorder");
    transfer.Transfer(m_BottomBorder, "m_BottomBorder");
}

template <class TransferFunction>
void GUIText::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text", camera_transfer::kEditorFieldFlag);
    transfer.Align();
    transfer.Transfer(m_Anchor, "m_Anchor", camera_transfer::kEditorFieldFlag);
    transfer.Transfer(m_Alignment, "m_Alignment", camera_transfer::kEditorFieldFlag);
    gui_transfer::Vector2Field offset{m_PixelOffset};
    transfer.Transfer(offset, "m_PixelOffset");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_PixelCorrect, "m_PixelCorrect");
    transfer.Transfer(m_RichText, "m_RichText");
}
