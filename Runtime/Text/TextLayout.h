// TextLayout: one UTF-16 string set in one font, turned into quads (four vertices per character, six
// indices per visible glyph in up to eight material lists), cursor positions, advances and lines. Line
// breaking, word wrap, tab stops, alignment, kerning, baseline adjustment for mixed sizes, pixel snapping
// and rich-text formatting. One object serves one generation. Main thread only.
//
// The layout space is y-down with the origin at the top left of the first line.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Mesh/UIVertex.h"
#include "Runtime/Text/RichText.h"
#include "Runtime/Text/UTF16String.h"

class Font;

enum TextAlignment
{
    kTextAlignLeft = 0,
    kTextAlignCenter = 1,
    kTextAlignRight = 2,
};

class TextLayout
{
public:
    static constexpr int kMaxMaterials = 8;
    // Every vertex index of a text must fit 16 bits.
    static constexpr int32_t kMaxCharacters = 16382;

    // `font` must not be null. Width <= 0: no word wrap. `output` is the caller's and outlives the layout.
    TextLayout(const UTF16String& text, Font& font, ColorRGBA32 color, int32_t fontSize, float width, float height,
               bool richText, int32_t fontStyle, float sizeFactor, float lineSpacing, float scale, int32_t alignment,
               int32_t tabSize, bool pixelCorrect, bool generateOutOfBounds, std::vector<UIVertex>& output);

    // Parses markup, requests glyphs and sizes the arrays; false when the first line does not fit.
    bool Setup();
    // Places every character; false when a line did not fit the height.
    bool Layout();
    // The text block relative to the pen origin.
    Rectf GetBounds() const;

    const std::vector<uint16_t>& GetIndices(int material) const { return m_Indices[material]; }
    int32_t GetMaterialCount() const { return m_MaterialCount; }
    int32_t GetCharacterCount() const { return m_CharacterCount; }
    const std::vector<Vector2f>& GetCursorPositions() const { return m_Cursors; }
    const std::vector<float>& GetAdvances() const { return m_Advances; }
    const std::vector<int32_t>& GetLineStarts() const { return m_LineStarts; }
    const std::vector<float>& GetLineHeights() const { return m_LineHeights; }
    float GetCurrentLineHeight() const { return m_LineHeight; }
    float GetLargestLineWidth() const { return m_MaxLineWidth; }
    int32_t GetPixelFontSize() const { return m_PixelFontSize; }
    // The vertices written so far: four per character up to the last one placed.
    int32_t GetVertexCount() const { return m_VerticesWritten; }

    // Room for the index list of material slot 0 (the caller's scratch sizing).
    void ReserveIndices(int material, size_t count) { m_Indices[material].reserve(count); }

private:
    float Snap(float v) const;
    const RichTextFormat& Current() const { return m_Formats.back(); }
    int32_t CurrentSize() const { return Current().size; }
    void RequestGlyphs();

    // Returns false when the layout must stop (the text ended inside a tag).
    bool ApplyFormatChanges(int32_t& i);
    void MarkWritten(int32_t i);
    void WriteDegenerateQuad(int32_t i);
    void MoveCharacters(int32_t first, int32_t last, float dx, float dy);
    float BaselineOffset(float lineHeight) const;
    void AlignCharacters(int32_t first, int32_t last, float width);
    // Finishes the line of characters first to last with width `width`; the next line starts at next.
    void FinishLine(int32_t first, int32_t last, float width);
    void ResetLine(int32_t next);
    bool NextLineFits(int32_t i) const;

    bool LayoutSpace(int32_t i);
    bool LayoutTab(int32_t i);
    bool LayoutLineFeed(int32_t i);
    bool LayoutGlyph(int32_t i, uint16_t c);
    float FindKerning(uint16_t first, uint16_t second) const;

    // Settings.
    UTF16String m_Text;
    Font& m_Font;
    ColorRGBA32 m_Color;
    int32_t m_FontSize;
    float m_Width, m_Height;
    bool m_RichText;
    int32_t m_FontStyle;
    float m_SizeFactor, m_LineSpacing, m_Scale;
    int32_t m_Alignment, m_TabSize;
    bool m_PixelCorrect, m_GenerateOutOfBounds;
    std::vector<UIVertex>& m_Output;

    int32_t m_PixelFontSize = 0;
    std::vector<RichTextFormat> m_Formats;
    std::vector<RichTextChange> m_Changes;
    size_t m_NextChange = 0;
    std::vector<uint16_t> m_Indices[kMaxMaterials];
    int32_t m_MaterialCount = 1;
    int32_t m_CharacterCount = 0;
    int32_t m_PreviousCharacter = -1;
    int32_t m_TabWidth = 0;
    float m_PenX = 0.0f, m_PenY = 0.0f, m_PenZ = 0.0f;
    int32_t m_LineStart = 0, m_BreakPosition = 0;
    float m_LineWidth = 0.0f, m_WordWidth = 0.0f, m_WhitespaceWidth = 0.0f;
    int32_t m_WhitespaceCount = 0;
    float m_WhitespaceStart = 0.0f, m_WhitespaceEnd = 0.0f;
    float m_LineHeight = 0.0f, m_DefaultLineHeight = 0.0f, m_MaxLineWidth = 0.0f;
    std::vector<float> m_CharacterLineHeights;
    std::vector<Vector2f> m_Cursors;
    std::vector<float> m_Advances;
    std::vector<int32_t> m_LineStarts;
    std::vector<float> m_LineHeights;
    bool m_Fits = true;
    int32_t m_VerticesWritten = 0;
};
