// The legacy screen-space GUI elements: GUIElement (ClassID 133, abstract) and its two kinds, GUITexture
// (131), a texture drawn tinted by a colour, and GUIText (132), a text drawn with a material. So far only
// what scripts read and write: the texture and colour of a GUI texture and the material of a GUI text.
// Drawing them (the GUI layer) and their screen rectangles are not built yet. Main thread.
#pragma once

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Textures/Texture.h"

class GUIElement : public Behaviour
{
public:
    static constexpr int kClassID = 133;

    GUIElement(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    // No GUI layer yet: an enabled element joins nothing.
    void AddToManager() override {}
    void RemoveFromManager() override {}

    static void RegisterClass();
};

class GUITexture : public GUIElement
{
public:
    static constexpr int kClassID = 131;

    GUITexture(MemoryLabel label, ObjectCreationMode mode) : GUIElement(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }

    Texture* GetTexture() const { return m_Texture.Get(); }
    void SetTexture(Texture* texture) { m_Texture = PPtr<Texture>(texture); }
    // The tint; mid-grey at half opacity draws the texture as it is.
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }

    static void RegisterClass();

private:
    PPtr<Texture> m_Texture;
    ColorRGBAf m_Color{0.5f, 0.5f, 0.5f, 0.5f};
};

class GUIText : public GUIElement
{
public:
    static constexpr int kClassID = 132;

    GUIText(MemoryLabel label, ObjectCreationMode mode) : GUIElement(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }

    // The material the text is drawn with; null until one is assigned.
    Material* GetMaterial() const { return m_Material.Get(); }
    void SetMaterial(Material* material) { m_Material = PPtr<Material>(material); }

    static void RegisterClass();

private:
    PPtr<Material> m_Material;
};

void RegisterClass_GUIElement();
void RegisterClass_GUITexture();
void RegisterClass_GUIText();
