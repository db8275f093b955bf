// TextMesh (ClassID 102): a string shown as 3D geometry. The laid-out text comes from the text mesh cache;
// the component copies the cached mesh into a mesh of its own, placed by the anchor, scaled by the
// character size and the font's pixel scale and flipped to y up, and hands that mesh to the mesh renderer
// of its game object. Regenerated on load and on every text change. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/GameObjects/Component.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Text/Font.h"

class Mesh;

class TextMesh : public Component
{
public:
    static constexpr int kClassID = 102;
    static constexpr int kMeshHideFlags = 13;

    TextMesh(MemoryLabel label, ObjectCreationMode mode);
    ~TextMesh() override;

    int VirtualGetClassID() const override { return kClassID; }
    void AwakeAfterLoad(int awakeMode) override;
    // Offset z 0, character size 1, anchor and alignment 0, line spacing 1, tab size 4.
    void Reset() override;
    // Alignment within 0 to 2, the anchor within 0 to 8.
    void CheckConsistency() override;
    VORNA_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The component's own mesh, made on first call (hide flags 13).
    Mesh* GetMesh();
    // m_Font, or the built-in default font when that resolves to nothing.
    Font* GetFont();
    const std::string& GetText() const { return m_Text; }
    // Stores and regenerates when the text differs; an equal text does nothing.
    void SetText(const std::string& text);
    // Hands the mesh to the game object's mesh renderer when the object is active and has one.
    void SetupMeshRenderer();
    void RebuildMesh();
    // How many times the mesh was regenerated (diagnostics and tests).
    int32_t GetRebuildCount() const { return m_RebuildCount; }

    static void RegisterClass();
    static void InitializeClass();

    std::string m_Text;
    PPtr<Font> m_Font;
    float m_OffsetZ = 0.0f;
    int16_t m_Alignment = 0;
    int16_t m_Anchor = 0;
    float m_CharacterSize = 1.0f;
    float m_LineSpacing = 1.0f;
    float m_TabSize = 4.0f;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    ColorRGBA32 m_Color{255, 255, 255, 255};
    bool m_RichText = true;

private:
    Mesh* m_Mesh = nullptr;
    int32_t m_MeshID = 0;
    int32_t m_RebuildCount = 0;
};

// Regenerates every live TextMesh (after a font texture rebuild).
void RefreshAllTextMeshes();

void RegisterClass_TextMesh();

template <class TransferFunction>
void TextMesh::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text");
    transfer.Align();
    transfer.Transfer(m_OffsetZ, "m_OffsetZ");
    transfer.Transfer(m_CharacterSize, "m_CharacterSize");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_RichText, "m_RichText");
    transfer.Align();
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Color, "m_Color");
}
