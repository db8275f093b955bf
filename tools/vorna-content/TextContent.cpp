// Text objects of the declaration: text meshes in the scene, GUI texts and GUI textures.
#include "SceneContent.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/GUIElements.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Textures/Texture.h"

namespace
{
// Clamps each channel, then rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and 1.7 gives
// 255. The vector must hold four numbers.
ColorRGBA32 ToBytes(const std::vector<float>& n)
{
    auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return ColorRGBA32{byte(n[0]), byte(n[1]), byte(n[2]), byte(n[3])};
}

// The values a text mesh and a GUI text share, by a pointer to each field of the one being set.
struct TextFields
{
    // These point into the object being set, so the struct is built for one call and must not
    // outlive that object.
    std::string* text;
    int16_t* anchor;
    int16_t* alignment;
    int32_t* fontSize;
    int32_t* fontStyle;
    ColorRGBA32* color;
    float* lineSpacing;
};

// Text meshes and GUI texts both end here, after their own keys have been tried. A key unknown
// here too comes back as not handled.
SceneValueResult SetTextField(const TextFields& fields, const std::string& key, const std::string& value)
{
    std::vector<float> n;
    // The text is taken as it stands, without parsing, so an empty value clears it.
    if (key == "text")
    {
        *fields.text = value;
        return kSceneValueSet;
    }
    if (key == "color")
    {
        // Channels outside 0 to 1 are not refused; ToBytes clamps them.
        if (!ParseSceneNumbers(value, 4, n))
            return kSceneValueRefused;
        *fields.color = ToBytes(n);
        return kSceneValueSet;
    }
    if (key == "lineSpacing")
    {
        if (!ParseSceneNumbers(value, 1, n))
            return kSceneValueRefused;
        *fields.lineSpacing = n[0];
        return kSceneValueSet;
    }
    struct Whole
    {
        const char* key;
        float low, high;
    };
    // Both limits are inclusive. Those of anchor and alignment also keep the values within the
    // int16_t they are cast to.
    static const Whole kWholes[] = {{"anchor", 0, 8}, {"alignment", 0, 2}, {"fontSize", 0, 1000}, {"fontStyle", 0, 3}};
    for (const Whole& whole : kWholes)
    {
        if (key != whole.key)
            continue;
        // The parse must come first, as n is empty until then. The floor test refuses a fraction,
        // so a font size of 12.5 is refused rather than cut to 12.
        if (!ParseSceneNumbers(value, 1, n) || n[0] != std::floor(n[0]) || n[0] < whole.low || n[0] > whole.high)
            return kSceneValueRefused;
        // The last branch takes whatever key is left, so a new entry in kWholes needs its own
        // branch here or its value would land in the font style.
        if (key == "anchor")
            *fields.anchor = int16_t(n[0]);
        else if (key == "alignment")
            *fields.alignment = int16_t(n[0]);
        else if (key == "fontSize")
            *fields.fontSize = int32_t(n[0]);
        else
            *fields.fontStyle = int32_t(n[0]);
        return kSceneValueSet;
    }
    return kSceneValueNotHandled;
}

SceneValueResult SetTextMeshValue(TextMesh& mesh, const std::string& key, const std::string& value,
                                  const FindDeclaredObject& find)
{
    std::vector<float> n;
    if (key == "font")
    {
        Object* target = find(value);
        if (target == nullptr || !target->IsDerivedFrom(Font::kClassID))
            return kSceneValueRefused;
        // The mesh keeps the font by instance ID, where a GUI text is given the pointer through
        // SetFont.
        mesh.m_Font = PPtr<Font>(target->GetInstanceID());
        return kSceneValueSet;
    }
    // Two floats with the same handling and no range check, so a negative value is accepted.
    if (key == "characterSize" || key == "offsetZ")
    {
        if (!ParseSceneNumbers(value, 1, n))
            return kSceneValueRefused;
        (key == "characterSize" ? mesh.m_CharacterSize : mesh.m_OffsetZ) = n[0];
        return kSceneValueSet;
    }
    // The braces fill TextFields by position, so they must follow its order. Anchor and alignment
    // have the same pointer type, as do font size and font style, so swapping either pair would
    // still compile and set the wrong field.
    return SetTextField({&mesh.m_Text, &mesh.m_Anchor, &mesh.m_Alignment, &mesh.m_FontSize, &mesh.m_FontStyle,
                         &mesh.m_Color, &mesh.m_LineSpacing},
                        key, value);
}

SceneValueResult SetGUITextValue(GUIText& text, const std::string& key, const std::string& value,
                                 const FindDeclaredObject& find)
{
    std::vector<float> n;
    if (key == "font" || key == "material")
    {
        Object* target = find(value);
        // The class to test follows the key, so that the static_cast chosen below matches what was
        // checked.
        const int wanted = key == "font" ? Font::kClassID : Material::kClassID;
        if (target == nullptr || !target->IsDerivedFrom(wanted))
            return kSceneValueRefused;
        if (key == "font")
            text.SetFont(static_cast<Font*>(target));
        else
            text.SetMaterial(static_cast<Material*>(target));
        return kSceneValueSet;
    }
    if (key == "pixelOffset")
    {
        if (!ParseSceneNumbers(value, 2, n))
            return kSceneValueRefused;
        text.m_PixelOffset = Vector2f(n[0], n[1]);
        return kSceneValueSet;
    }
    // The same positional order as for the text mesh applies here.
    return SetTextField({&text.m_Text, &text.m_Anchor, &text.m_Alignment, &text.m_FontSize, &text.m_FontStyle,
                         &text.m_Color, &text.m_LineSpacing},
                        key, value);
}
// A GUI texture: "texture <local id> [file]" (a texture), "color r g b a" (mid-grey at half opacity draws
// the texture as it is), "pixelInset x y width height" in pixels, "border left right top bottom" in pixels.
SceneValueResult SetGUITextureValue(GUITexture& element, const std::string& key, const std::string& value,
                                    const FindDeclaredObject& find)
{
    std::vector<float> n;
    if (key == "texture")
    {
        Object* target = find(value);
        // Any class derived from Texture will do, not just Texture2D.
        if (target == nullptr || !target->IsDerivedFrom(Texture::kClassID))
            return kSceneValueRefused;
        element.SetTexture(static_cast<Texture*>(target));
        return kSceneValueSet;
    }
    if (key == "color")
    {
        if (!ParseSceneNumbers(value, 4, n))
            return kSceneValueRefused;
        // The colour stays in floats and is not clamped, unlike the text colours, which become
        // bytes.
        element.SetColor(ColorRGBAf(n[0], n[1], n[2], n[3]));
        return kSceneValueSet;
    }
    if (key == "pixelInset")
    {
        if (!ParseSceneNumbers(value, 4, n))
            return kSceneValueRefused;
        element.SetPixelInset(Rectf(n[0], n[1], n[2], n[3]));
        return kSceneValueSet;
    }
    if (key == "border")
    {
        // One negative side refuses the whole border, before any of the four fields is written.
        if (!ParseSceneNumbers(value, 4, n) || n[0] < 0.0f || n[1] < 0.0f || n[2] < 0.0f || n[3] < 0.0f)
            return kSceneValueRefused;
        // Fractions are accepted and cut off, so 2.7 becomes 2.
        element.m_LeftBorder = int32_t(n[0]);
        element.m_RightBorder = int32_t(n[1]);
        element.m_TopBorder = int32_t(n[2]);
        element.m_BottomBorder = int32_t(n[3]);
        return kSceneValueSet;
    }
    return kSceneValueNotHandled;
}
} // namespace

SceneValueResult SetTextSceneValue(Object& object, const std::string& key, const std::string& value,
                                   const FindDeclaredObject& find)
{
    // "gameObject" is the scene classes' key (SetSceneValue).
    const int classID = object.GetClassID();
    // The text mesh and GUI text setters have no branch for "gameObject", so it passes through
    // SetTextField and comes back as not handled.
    if (classID == TextMesh::kClassID)
        return SetTextMeshValue(static_cast<TextMesh&>(object), key, value, find);
    if (classID == GUIText::kClassID)
        return SetGUITextValue(static_cast<GUIText&>(object), key, value, find);
    if (classID == GUITexture::kClassID && key != "gameObject")
        return SetGUITextureValue(static_cast<GUITexture&>(object), key, value, find);
    return kSceneValueNotHandled;
}
