// The legacy screen-space GUI: GUIElement (ClassID 133, abstract) and its two kinds, GUITexture (131), a
// texture drawn tinted by a colour with optional fixed-size borders, and GUIText (132), a text drawn with a
// material; and GUILayer (92), the camera component that answers which element lies under a screen point.
// Enabled elements join a process-wide registry of instance ids through a list of pending changes. Element
// positions are viewport fractions of the Transform; its z orders picking. Drawing is not built, and text
// has no screen rectangle yet (no text meshes). Main thread.
#pragma once

#include <cstdint>
#include <set>

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Textures/Texture.h"

class GUIElement : public Behaviour
{
public:
    static constexpr int kClassID = 133;

    GUIElement(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    // Queue (add, id) and (remove, id) for the registry; applied before the next hit test.
    void AddToManager() override;
    void RemoveFromManager() override;

    // The element's rectangle in pixels for a camera rectangle.
    virtual Rectf GetScreenRect(const Rectf& cameraRect) const = 0;
    // The point lies in GetScreenRect: x in [x, x + width), y in [y, y + height).
    bool HitTest(const Vector2f& screenPoint, const Rectf& cameraRect) const;

    static void RegisterClass();
};

class GUITexture : public GUIElement
{
public:
    static constexpr int kClassID = 131;

    GUITexture(MemoryLabel label, ObjectCreationMode mode) : GUIElement(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }

    // The Transform's x and y scale as a size in fractions of the camera rectangle around its position,
    // moved and grown by the pixel inset; the camera rectangle's own x and y are not added.
    Rectf GetScreenRect(const Rectf& cameraRect) const override;

    Texture* GetTexture() const { return m_Texture.Get(); }
    void SetTexture(Texture* texture) { m_Texture = PPtr<Texture>(texture); }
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
    PPtr<Texture> m_Texture;
    ColorRGBAf m_Color{0.5f, 0.5f, 0.5f, 0.5f};
    Rectf m_PixelInset{0.0f, 0.0f, 0.0f, 0.0f};
};

class GUIText : public GUIElement
{
public:
    static constexpr int kClassID = 132;

    GUIText(MemoryLabel label, ObjectCreationMode mode) : GUIElement(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }

    // (0, 0, 0, 0): the rectangle comes from the text mesh, which is not built yet.
    Rectf GetScreenRect(const Rectf& cameraRect) const override;

    // The material the text is drawn with; null until one is assigned.
    Material* GetMaterial() const { return m_Material.Get(); }
    void SetMaterial(Material* material) { m_Material = PPtr<Material>(material); }

    static void RegisterClass();

private:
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

    // The registered element under a screen position for the camera of this layer's game object: one
    // whose layer the camera renders (layer 2 never counts) and whose rectangle holds the point; the
    // largest Transform z wins, the first found on ties. Null outside the camera's viewport, without a
    // camera, or when nothing is hit.
    GUIElement* HitTest(const Vector3f& screenPosition);

    static void RegisterClass();
};

// The element registry: applies the pending changes in order, and the registered instance ids ascending.
void ApplyPendingGUIElementChanges();
const std::set<int32_t>& GetRegisteredGUIElements();
// Empties the registry and its pending list.
void ClearGUIElementRegistry();

void RegisterClass_GUIElement();
void RegisterClass_GUITexture();
void RegisterClass_GUIText();
void RegisterClass_GUILayer();
