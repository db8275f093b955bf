// Layout of canvas UI texts in a box, with best fit.
//
// Rules kept: a best-fit start size of 0 is laid out once, without the search (its ratio would divide by zero);
// sizes from scripts no Int32 holds read as 0.
#include "Runtime/Text/TextGenerator.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Runtime/Text/Font.h"
#include "Runtime/Text/UTF16String.h"

namespace
{
// Given as a box side when text may overflow: no finite pen position lies beyond it, so the layout
// neither wraps nor stops on that axis.
constexpr float kUnlimited = 3.4028235e38f;

float Snap(float v) { return std::floor(v + 0.5f); }

// floor(v x s), at most the largest size; NaN and sizes below Int32 read as 0.
int32_t ScaledSize(int32_t size, float scale)
{
    const float v = std::floor(static_cast<float>(size) * scale);
    // Written as a negated comparison so that NaN, which fails every comparison, also lands here
    // instead of in the integer cast.
    if (!(v > -2147483648.0f))
        return 0;
    return static_cast<int32_t>(std::min(v, static_cast<float>(TextGenerator::kMaxFontSize)));
}
} // namespace

UIVertex TextGenerator::DefaultVertex()
{
    // The layout writes only position, uv0 and colour, so the normal and tangent set here reach
    // the final vertices unchanged.
    UIVertex v;
    v.normal.z = -1.0f;
    v.color = ColorRGBA32(255, 255, 255, 255);
    v.tangent.x = 1.0f;
    v.tangent.w = -1.0f;
    return v;
}

bool TextGenerator::Populate(const std::string& text, Font* font, ColorRGBA32 color, int32_t fontSize,
                             int32_t fontStyle, bool richText, bool bestFit, float scaleFactor, float lineSpacing,
                             int32_t minSize, int32_t maxSize, int32_t verticalOverflow, int32_t horizontalOverflow,
                             bool updateBounds, int32_t anchor, Vector2f extents, Vector2f pivot,
                             bool generateOutOfBounds)
{
    // Cleared first so that after a null font the count getters return 0, although the vectors
    // still hold the previous text.
    m_Populated = false;
    if (font == nullptr)
        return false;
    const float s = scaleFactor <= 0.0f ? 1.0f : scaleFactor;
    // The small margin lets a line exactly as wide as the box fit. It also keeps a zero-width box
    // positive, since the layout takes a width of 0 or less as no wrapping.
    const float boxWidth = extents.x * s + 0.0001f, boxHeight = extents.y * s + 0.0001f;
    const float layoutWidth = horizontalOverflow == kTextOverflow ? kUnlimited : boxWidth;
    const float layoutHeight = verticalOverflow == kTextOverflow ? kUnlimited : boxHeight;
    const int32_t startFontSize = ScaledSize(fontSize, s);
    const int32_t minimum = ScaledSize(minSize, s);
    const int32_t maximum = ScaledSize(std::max(minSize, maxSize), s);
    int32_t start = startFontSize;
    if (bestFit)
        start = std::max(std::min(startFontSize, maximum), minimum);
    // A start size of 0 (the font's own size) has no ratio to search with.
    const bool search = bestFit && start > 0;
    if (anchor < 0 || anchor > 8)
        anchor = 0;
    const int32_t alignment = anchor % 3;
    const UTF16String utf16(text);
    const size_t fill = text.size() * 4 + 4;

    // Binary search over whole sizes: low to high is the range left, good the last size that
    // fitted. With start 30 and range 10 to 30, a failure at 30 leaves 10 to 29, so 20 is tried
    // next at ratio 20/30.
    int32_t tried = start, good = start, low = minimum, high = maximum;
    float ratio = 1.0f;
    bool done = false;
    std::unique_ptr<TextLayout> layout;
    for (;;)
    {
        m_Vertices.assign(fill, DefaultVertex());
        // The font size stays at start and only the ratio varies, so sizes set by tags shrink
        // along with the base size. A layout accumulates lines and indices, so each pass needs a
        // new one.
        layout = std::make_unique<TextLayout>(utf16, *font, color, start, layoutWidth, layoutHeight, richText,
                                              fontStyle, s, lineSpacing, ratio, alignment, 4, true,
                                              generateOutOfBounds, m_Vertices);
        const bool ok = layout->Setup() && layout->Layout();
        if (!search || done)
            break;
        if (ok)
        {
            good = tried;
            low = tried;
        }
        else
            high = tried - 1;
        // Happens when the minimum itself was the first size tried and failed, leaving high one
        // below low.
        if (high < low)
            high = low = minimum;
        done = high == low;
        // Rounding up makes progress certain: with 22 fitting and high at 23, rounding down would
        // try 22 forever. Once done, one more pass lays out the chosen size.
        tried = done ? good : low + static_cast<int32_t>(std::ceil((high - low) / 2.0));
        ratio = static_cast<float>(tried) / static_cast<float>(start);
    }

    m_FontSizeUsedForBestFit = tried;
    // A line taller than the box moves to the top row and keeps its column, for example anchor 7
    // becomes 1.
    if (layout->GetCurrentLineHeight() > layoutHeight && anchor >= 3)
        anchor %= 3;
    const Rectf bounds = layout->GetBounds();
    m_ExtentsWidth = updateBounds && horizontalOverflow == kTextOverflow ? bounds.width : boxWidth;
    m_ExtentsHeight = updateBounds && verticalOverflow == kTextOverflow ? bounds.height : boxHeight;
    const int column = anchor % 3, row = anchor / 3;
    const float slack = m_ExtentsHeight - bounds.height;
    const float ox = (column == 0 ? 0.0f : column == 1 ? Snap(m_ExtentsWidth * 0.5f) : m_ExtentsWidth) -
                     pivot.x * m_ExtentsWidth;
    // Layout y grows downwards from the top of the box. With height 100, text 40, middle row and
    // pivot 0.5, this gives 30 - 50 = -20, and the negation below puts the text's top 20 above the
    // pivot.
    const float oy = (row == 0 ? 0.0f : row == 1 ? Snap(slack * 0.5f) : slack) - (1.0f - pivot.y) * m_ExtentsHeight;

    m_VertexCount = layout->GetVertexCount();
    m_Vertices.resize(size_t(m_VertexCount));
    for (UIVertex& v : m_Vertices)
    {
        v.position.x += ox;
        v.position.y = -(v.position.y + oy);
    }
    const std::vector<Vector2f>& cursors = layout->GetCursorPositions();
    const std::vector<float>& advances = layout->GetAdvances();
    // One entry more than the laid-out characters: the last belongs to the line feed that the
    // layout adds at the end.
    m_Characters.resize(cursors.size());
    for (size_t k = 0; k < cursors.size(); ++k)
    {
        m_Characters[k].cursorPos = Vector2f(cursors[k].x + ox, -(cursors[k].y + oy));
        m_Characters[k].charWidth = advances[k];
    }
    const std::vector<int32_t>& starts = layout->GetLineStarts();
    const std::vector<float>& heights = layout->GetLineHeights();
    m_Lines.resize(starts.size());
    for (size_t k = 0; k < starts.size(); ++k)
    {
        m_Lines[k].startCharIdx = starts[k];
        const float h = heights[k];
        // NaN and heights outside Int32 become 0, because casting them is undefined.
        m_Lines[k].height = h > -2147483648.0f && h < 2147483648.0f ? static_cast<int32_t>(h) : 0;
    }
    m_Populated = true;
    return true;
}
