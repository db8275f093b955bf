// TextGenerator: the native side of the canvas UI's text generator. Lays a text out in a box with an anchor
// and a pivot, optionally searching for the largest font size that fits (best fit), and keeps vertices,
// characters and lines in y-up coordinates relative to the pivot. No cache: every populate lays out anew.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Text/TextLayout.h"

class Font;

struct UICharInfo
{
    Vector2f cursorPos;
    float charWidth = 0.0f;
};
static_assert(sizeof(UICharInfo) == 12, "UICharInfo is 12 bytes");

struct UILineInfo
{
    int32_t startCharIdx = 0;
    int32_t height = 0;
};
static_assert(sizeof(UILineInfo) == 8, "UILineInfo is 8 bytes");

// Overflow modes: 1 lets the text pass the box; anything else keeps it inside.
constexpr int32_t kTextOverflow = 1;

class TextGenerator
{
public:
    static constexpr int32_t kMaxFontSize = 1000;

    // Returns whether output was produced (false for a null font).
    bool Populate(const std::string& text, Font* font, ColorRGBA32 color, int32_t fontSize, int32_t fontStyle,
                  bool richText, bool bestFit, float scaleFactor, float lineSpacing, int32_t minSize, int32_t maxSize,
                  int32_t verticalOverflow, int32_t horizontalOverflow, bool updateBounds, int32_t anchor,
                  Vector2f extents, Vector2f pivot, bool generateOutOfBounds);

    bool IsPopulated() const { return m_Populated; }
    int32_t GetVertexCount() const { return m_Populated ? m_VertexCount : 0; }
    int32_t GetCharacterCount() const { return m_Populated ? static_cast<int32_t>(m_Characters.size()) : 0; }
    int32_t GetLineCount() const { return m_Populated ? static_cast<int32_t>(m_Lines.size()) : 0; }
    const std::vector<UIVertex>& GetVertices() const { return m_Vertices; }
    const std::vector<UICharInfo>& GetCharacters() const { return m_Characters; }
    const std::vector<UILineInfo>& GetLines() const { return m_Lines; }
    Rectf GetRectExtents() const { return Rectf(0.0f, 0.0f, m_ExtentsWidth, m_ExtentsHeight); }
    int32_t GetFontSizeUsedForBestFit() const { return m_FontSizeUsedForBestFit; }

    // The vertex that fills new slots.
    static UIVertex DefaultVertex();

private:
    std::vector<UIVertex> m_Vertices;
    std::vector<UICharInfo> m_Characters;
    std::vector<UILineInfo> m_Lines;
    bool m_Populated = false;
    float m_ExtentsWidth = 0.0f, m_ExtentsHeight = 0.0f;
    int32_t m_VertexCount = 0;
    int32_t m_FontSizeUsedForBestFit = 0;
};
