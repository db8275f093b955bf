// Line breaking, word wrap, tabs, alignment, kerning and rich-text formatting of one text.
//
// Rules kept: when a line wraps, the trailing whitespace stays with the finished line; a tab size of 0 leaves the
// pen where it is; a quad tag of height 0 takes no width; baseline offsets of a dynamic font with m_FontSize 0 are
// 0.
#include "Runtime/Text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Runtime/Log/Log.h"
#include "Runtime/Text/Font.h"

namespace
{
constexpr uint16_t kSpace = 0x20;
constexpr uint16_t kTab = 0x09;
constexpr uint16_t kLineFeed = 0x0A;
} // namespace

TextLayout::TextLayout(const UTF16String& text, Font& font, ColorRGBA32 color, int32_t fontSize, float width,
                       float height, bool richText, int32_t fontStyle, float sizeFactor, float lineSpacing,
                       float scale, int32_t alignment, int32_t tabSize, bool pixelCorrect, bool generateOutOfBounds,
                       std::vector<UIVertex>& output)
    : m_Text(text), m_Font(font), m_Color(color), m_FontSize(fontSize), m_Width(width), m_Height(height),
      m_RichText(richText), m_FontStyle(fontStyle), m_SizeFactor(sizeFactor), m_LineSpacing(lineSpacing),
      m_Scale(scale), m_Alignment(alignment), m_TabSize(tabSize), m_PixelCorrect(pixelCorrect),
      m_GenerateOutOfBounds(generateOutOfBounds), m_Output(output)
{
    // A size of 0 selects the font's own size. Rounding to the nearest pixel lets a best-fit ratio
    // come back to the size tried: 30 x (20/30) gives 20 even if the float product falls slightly
    // short.
    const int32_t size = m_FontSize != 0 ? m_FontSize : m_Font.m_FontSize;
    m_PixelFontSize = static_cast<int32_t>(std::floor(static_cast<float>(size) * m_Scale + 0.5f));
    RichTextFormat base;
    base.style = m_FontStyle;
    base.color = m_Color;
    base.size = m_PixelFontSize;
    // The bottom entry is never popped by a closing record, so there is always a current format.
    m_Formats.push_back(base);
}

float TextLayout::Snap(float v) const { return m_PixelCorrect ? std::floor(v + 0.5f) : v; }

// Must run once before Layout: it scales the tag records, requests the glyphs and sizes the arrays
// that Layout indexes without further checks. False means that not even one default line fits the
// height.
bool TextLayout::Setup()
{
    if (m_RichText && m_Text.length > 0)
        m_Changes = ParseRichTextChanges(m_Text.text, m_Text.length);
    m_MaterialCount = 1;
    int32_t smallestSize = m_PixelFontSize;
    for (RichTextChange& change : m_Changes)
    {
        if (change.flags & kRichTextSize)
        {
            // An explicit tag size comes straight from the markup, so the size factor and the
            // best-fit ratio are both applied here: 20 with factor 1.5 and ratio 0.5 becomes 15.
            // Fractions are cut off.
            change.value.size = change.value.size != 0
                                    ? static_cast<int32_t>(static_cast<float>(change.value.size) * m_SizeFactor * m_Scale)
                                    : static_cast<int32_t>(static_cast<float>(m_PixelFontSize) * m_SizeFactor);
            // The smallest size sets the default line height, so a line holding only small text
            // can stay low; larger glyphs raise their own line as they are placed.
            smallestSize = std::min(smallestSize, change.value.size);
        }
        if (change.flags & (kRichTextMaterial | kRichTextQuad))
        {
            // Negative slots from markup are refused like too large ones.
            if (change.value.material >= kMaxMaterials || change.value.material < 0)
            {
                WarningString(std::string("Only ") + std::to_string(kMaxMaterials) +
                              " materials are allowed per TextMesh.");
                change.value.material = 0;
            }
            // Counts up to the highest slot used, so slots 0 and 3 give 4.
            m_MaterialCount = std::max(m_MaterialCount, change.value.material + 1);
        }
    }

    // Has to follow the loop above, because it replays the records with their scaled sizes, and
    // precede the metric queries below.
    RequestGlyphs();

    const float spaceAdvance = m_Font.GetCharacterAdvance(kSpace, m_PixelFontSize, m_FontStyle);
    // The tab width is cut to whole pixels: an advance of 4.6 with a tab size of 4 gives 18. A
    // font that reports no space advance counts as 4 pixels per space.
    m_TabWidth = static_cast<int32_t>((spaceAdvance != 0.0f ? spaceAdvance : 4.0f) * static_cast<float>(m_TabSize));

    m_DefaultLineHeight = Snap(m_Font.GetLineSpacing(std::min(m_PixelFontSize, smallestSize)) * m_LineSpacing);
    m_LineHeight = m_DefaultLineHeight;

    m_CharacterCount = m_Text.length;
    // Indices are 16 bits wide and each character owns four vertices, with four more for the
    // closing line feed. 16382 characters need 65532 vertices and pass; from 16383 on, the count
    // is capped. The 64-bit product keeps huge lengths from overflowing.
    if (int64_t(m_Text.length) * 4 + 4 >= 65536)
        m_CharacterCount = kMaxCharacters;

    // The extra entry is for the line feed that Layout places after the last character.
    m_Cursors.assign(size_t(m_CharacterCount) + 1, Vector2f());
    m_Advances.assign(size_t(m_CharacterCount) + 1, 0.0f);
    // Slots keep what the caller filled them with until a character is placed in them.
    m_Output.resize(size_t(m_CharacterCount) * 4 + 4);
    m_CharacterLineHeights.reserve(size_t(m_CharacterCount) + 1);
    m_Fits = m_DefaultLineHeight <= m_Height;
    return m_Fits;
}

// The space at the base size, then every stretch of the text at the size and style its formatting gives.
void TextLayout::RequestGlyphs()
{
    const uint16_t space = kSpace;
    m_Font.RequestGlyphsForText(&space, 1, m_PixelFontSize, m_FontStyle);
    if (m_Changes.empty())
    {
        m_Font.RequestGlyphsForText(m_Text.text, m_Text.length, m_PixelFontSize, m_FontStyle);
        return;
    }
    // Replays the records on a private stack, so m_Formats is still in its base state when Layout
    // starts.
    std::vector<RichTextFormat> formats(1, m_Formats.front());
    int32_t position = 0;
    for (const RichTextChange& change : m_Changes)
    {
        const int32_t end = std::min(change.start, m_Text.length);
        if (end > position)
            m_Font.RequestGlyphsForText(m_Text.text + position, end - position, formats.back().size,
                                        formats.back().style);
        // Jumps over the tag's own characters, which are not drawn and need no glyphs. A tag at 1
        // of length 3 moves the position to 4, and the text from there is requested in the new
        // format.
        position = std::max(position, std::min(change.start + change.length, m_Text.length));
        ApplyRichTextChange(formats, change);
    }
    if (m_Text.length > position)
        m_Font.RequestGlyphsForText(m_Text.text + position, m_Text.length - position, formats.back().size,
                                    formats.back().style);
}

// Walks the text once, with a line feed added at the end so that the last line is finished like
// the others. Each handler places character i and moves the pen. Returns whether everything
// fitted; without m_GenerateOutOfBounds it stops at the first overflow.
bool TextLayout::Layout()
{
    for (int32_t i = 0; i <= m_CharacterCount; ++i)
    {
        // May move i past tags, so the character is read only afterwards. It also appends the line
        // height of character i, which the handlers look up.
        ApplyFormatChanges(i);
        const uint16_t c = i < m_CharacterCount ? m_Text.text[i] : kLineFeed;
        m_Cursors[i] = Vector2f(m_PenX, m_PenY);
        switch (c)
        {
        case kTab:
            if (!LayoutTab(i))
                return false;
            break;
        case kSpace:
            LayoutSpace(i);
            break;
        case kLineFeed:
            if (!LayoutLineFeed(i))
            {
                // After the closing line feed no further line follows, so a missing next line is
                // no overflow there; anywhere else it is.
                m_Fits = m_Fits && i == m_CharacterCount;
                if (!m_GenerateOutOfBounds)
                    return m_Fits;
            }
            break;
        default:
            if (!LayoutGlyph(i, c))
                return false;
            break;
        }
    }
    return m_Fits;
}

// Consumes the records that start at or before i, so adjacent tags are taken in one call, and
// leaves i on the first character after them. A tag at 4 of length 3 moves i to 7. Line heights
// are appended for 4, 5 and 6 here and for 7 at the end, which keeps m_CharacterLineHeights
// indexed by character.
bool TextLayout::ApplyFormatChanges(int32_t& i)
{
    while (m_NextChange < m_Changes.size() && m_Changes[m_NextChange].start <= i)
    {
        const RichTextChange& change = m_Changes[m_NextChange++];
        const int32_t tagStart = i;
        const int64_t end = int64_t(i) + change.length;
        // Every character of the tag keeps its four vertices at the pen and its line height, even when
        // the text ends inside the tag.
        for (int32_t k = tagStart; k < std::min<int64_t>(end, m_CharacterCount); ++k)
        {
            WriteDegenerateQuad(k);
            m_CharacterLineHeights.push_back(m_LineHeight);
        }
        // The character cap can cut a tag in two. Its format is then dropped and i goes to the
        // closing line feed, which still needs its own line height entry.
        if (end > m_CharacterCount)
        {
            i = m_CharacterCount;
            m_CharacterLineHeights.push_back(m_LineHeight);
            return false;
        }
        i = static_cast<int32_t>(end);
        ApplyRichTextChange(m_Formats, change);
        // An opening quad tag draws its picture in the vertex slot of the tag's last character, i
        // - 1, over the empty quad written above. The format was applied first so that size,
        // colour and material are the tag's own.
        if ((change.flags & kRichTextQuad) && !(change.flags & kRichTextClosing) && i >= 1)
        {
            const int32_t size = CurrentSize();
            float h = m_Font.m_Ascent;
            // The picture is as tall as the ascent at the current size: an ascent of 15 at font
            // size 16 gives 30 at size 32.
            if (m_Font.m_FontSize != 0)
                h = (static_cast<float>(size != 0 ? size : m_Font.m_FontSize) / static_cast<float>(m_Font.m_FontSize)) *
                    m_Font.m_Ascent;
            const Rectf& q = change.value.quadRect;
            // The width follows from the height and the aspect ratio of the texture rectangle.
            const float w = q.height != 0.0f ? h * (q.width / q.height) : 0.0f;
            const float bottom = m_PenY + m_Font.m_Ascent;
            const float top = bottom - h;
            MarkWritten(i - 1);
            UIVertex* v = &m_Output[size_t(i - 1) * 4];
            const float xs[4] = {m_PenX, m_PenX + w, m_PenX + w, m_PenX};
            const float ys[4] = {top, top, bottom, bottom};
            const float us[4] = {q.x, q.x + q.width, q.x + q.width, q.x};
            // Texture v grows upwards while layout y grows downwards, so the top corners take the
            // larger v.
            const float vs[4] = {q.y + q.height, q.y + q.height, q.y, q.y};
            for (int k = 0; k < 4; ++k)
            {
                v[k].position.x = xs[k];
                v[k].position.y = ys[k];
                v[k].position.z = m_PenZ;
                v[k].uv0.x = us[k];
                v[k].uv0.y = vs[k];
                v[k].color = Current().color;
            }
            m_PenX += Snap(w);
            m_LineWidth = m_PenX;
            m_LineHeight = std::max(m_LineHeight, w);
            // The picture belongs to character i - 1, so its vertices start at b - 4. For i = 5
            // they are 16 to 19 and the triangles 17, 18, 16 and 18, 19, 16, the same order as for
            // glyphs.
            const uint16_t b = static_cast<uint16_t>(4 * i);
            std::vector<uint16_t>& list = m_Indices[std::clamp(Current().material, 0, kMaxMaterials - 1)];
            list.insert(list.end(), {uint16_t(b - 3), uint16_t(b - 2), uint16_t(b - 4), uint16_t(b - 2),
                                     uint16_t(b - 1), uint16_t(b - 4)});
        }
    }
    m_CharacterLineHeights.push_back(Snap(m_Font.GetLineSpacing(CurrentSize()) * m_LineSpacing));
    return true;
}

// A high-water mark in vertices, not characters; the maximum keeps it from falling when an earlier
// slot is written again.
void TextLayout::MarkWritten(int32_t i) { m_VerticesWritten = std::max(m_VerticesWritten, (i + 1) * 4); }

// Gives a character without a picture four vertices at one point, so that vertex 4 x i belongs to
// character i throughout. No indices are added, so nothing is drawn for it.
void TextLayout::WriteDegenerateQuad(int32_t i)
{
    MarkWritten(i);
    UIVertex* v = &m_Output[size_t(i) * 4];
    for (int k = 0; k < 4; ++k)
    {
        v[k].position.x = m_PenX;
        v[k].position.y = m_PenY;
        v[k].position.z = m_PenZ;
        v[k].color = Current().color;
    }
}

// Shifts the vertices and cursors of first through last, both included, so carets stay with their
// glyphs. The range is clamped to the slots that exist, and an empty one does nothing.
void TextLayout::MoveCharacters(int32_t first, int32_t last, float dx, float dy)
{
    if (dx == 0.0f && dy == 0.0f)
        return;
    for (int32_t k = std::max(first, 0); k <= last && k <= m_CharacterCount; ++k)
    {
        for (int j = 0; j < 4; ++j)
        {
            m_Output[size_t(k) * 4 + j].position.x += dx;
            m_Output[size_t(k) * 4 + j].position.y += dy;
        }
        m_Cursors[k].x += dx;
        m_Cursors[k].y += dy;
    }
}

// How far a line's characters move down so that text of different sizes shares a baseline. For a
// dynamic font the line height is turned back into a font size: an ascent of 15 at font size 16
// and a line of size 32 give 15 x (2 - 1) = 15.
float TextLayout::BaselineOffset(float lineHeight) const
{
    if (!m_Font.IsDynamic())
        return lineHeight - m_DefaultLineHeight;
    if (m_Font.m_FontSize == 0)
        return 0.0f;
    // Line heights were stored multiplied by the line spacing, so that is undone before asking the
    // font; a spacing of 0 or less cannot be divided out.
    const float h = m_LineSpacing > 0.0f ? lineHeight / m_LineSpacing : lineHeight;
    const float s = m_Font.GetFontSizeForLineSpacing(h);
    return Snap(m_Font.m_Ascent * (s / static_cast<float>(m_Font.m_FontSize) - 1.0f));
}

// Lines are laid out from x = 0, so a centred line moves left by half its width and a
// right-aligned one by all of it. The result is relative to the anchor line, and the caller adds
// the position in the box.
void TextLayout::AlignCharacters(int32_t first, int32_t last, float width)
{
    if (m_Alignment == kTextAlignCenter)
        MoveCharacters(first, last, -Snap(width * 0.5f), 0.0f);
    else if (m_Alignment == kTextAlignRight)
        MoveCharacters(first, last, -width, 0.0f);
}

// Closes a line that ends at a tab or line feed. It reads m_LineHeight and the caller passes
// m_LineStart, so ResetLine has to come afterwards.
void TextLayout::FinishLine(int32_t first, int32_t last, float width)
{
    AlignCharacters(first, last, width);
    MoveCharacters(first, last, 0.0f, BaselineOffset(m_LineHeight));
    m_LineStarts.push_back(m_LineStart);
    m_LineHeights.push_back(m_LineHeight);
    m_MaxLineWidth = std::max(m_MaxLineWidth, width);
    m_PenY += m_LineHeight;
}

void TextLayout::ResetLine(int32_t next)
{
    m_LineHeight = m_DefaultLineHeight;
    m_PenX = 0.0f;
    m_LineWidth = 0.0f;
    m_WhitespaceWidth = 0.0f;
    m_WhitespaceCount = 0;
    // A break position equal to the line start means that the line has no place to break yet;
    // LayoutGlyph tests for this.
    m_LineStart = m_BreakPosition = next;
}

// Meant to be called after FinishLine has moved the pen down. The height of character i, which
// ended the line, is used for the coming one.
bool TextLayout::NextLineFits(int32_t i) const { return m_PenY + m_CharacterLineHeights[i] <= m_Height; }

// A space never wraps. Its advance goes into m_WhitespaceWidth and reaches m_LineWidth only when a
// glyph follows, so trailing spaces do not affect alignment. After a word 30 wide and two spaces
// of 4, the run goes from 30 to 38 while the line width is still 30.
bool TextLayout::LayoutSpace(int32_t i)
{
    WriteDegenerateQuad(i);
    const float advance = m_Font.GetCharacterAdvance(kSpace, CurrentSize(), Current().style);
    m_Advances[i] = advance;
    if (m_WhitespaceCount == 0)
        m_WhitespaceStart = m_PenX;
    m_WhitespaceWidth += advance;
    m_WhitespaceCount += 1;
    m_BreakPosition = i + 1;
    m_WordWidth = 0.0f;
    m_PenX += advance;
    m_WhitespaceEnd = m_PenX;
    return true;
}

bool TextLayout::LayoutTab(int32_t i)
{
    if (m_WhitespaceCount == 0)
        m_WhitespaceStart = m_PenX;
    // The pending whitespace is dropped because the line width is set to the tab stop below, which
    // already covers it.
    m_WhitespaceWidth = 0.0f;
    m_WhitespaceCount = 0;
    // A tab width of 0 (tab size 0) leaves the pen where it is rather than dividing by zero.
    const float tabWidth = static_cast<float>(m_TabWidth);
    // The next stop lies strictly beyond the pen: with a tab width of 18, a pen at 18 or 20 goes
    // to 36.
    const float stop = tabWidth > 0.0f ? tabWidth * (std::floor(m_PenX / tabWidth) + 1.0f) : m_PenX;
    if (m_Width <= 0.0f || stop <= m_Width)
    {
        m_PenX = m_LineWidth = stop;
        WriteDegenerateQuad(i);
        m_BreakPosition = i + 1;
        m_WordWidth = 0.0f;
        m_WhitespaceEnd = m_PenX;
        return true;
    }
    // The stop is outside the box, so the tab ends the line like a line feed. It stays with the
    // old line, and the next character starts the new one at x = 0.
    WriteDegenerateQuad(i);
    m_Advances[i] = 0.0f;
    FinishLine(m_LineStart, i, m_LineWidth);
    ResetLine(i + 1);
    if (!NextLineFits(i))
    {
        m_Fits = false;
        if (!m_GenerateOutOfBounds)
            return false;
    }
    return true;
}

bool TextLayout::LayoutLineFeed(int32_t i)
{
    WriteDegenerateQuad(i);
    m_Advances[i] = 0.0f;
    // The line feed is included in the line it ends, so its cursor is aligned with that line.
    FinishLine(m_LineStart, i, m_LineWidth);
    const bool fits = NextLineFits(i);
    // Leaving before ResetLine keeps the state of the line just finished.
    if (!fits && !m_GenerateOutOfBounds)
        return false;
    ResetLine(i + 1);
    return fits;
}

// Linear search; the first matching pair wins, and 0 means no kerning.
float TextLayout::FindKerning(uint16_t first, uint16_t second) const
{
    for (const KerningValue& pair : m_Font.m_KerningValues)
        if (pair.first.first == first && pair.first.second == second)
            return pair.second;
    return 0.0f;
}

// Places the glyph at the pen on the current line first and checks the width afterwards. On
// overflow the word it belongs to, or the glyph alone if there is no break, is moved to a new
// line.
bool TextLayout::LayoutGlyph(int32_t i, uint16_t c)
{
    const int32_t size = CurrentSize();
    const int32_t style = Current().style;
    Rectf vert, uv;
    bool flipped = false;
    m_Font.GetGlyphQuad(c, size, style, vert, uv, flipped);
    const float advance = Snap(m_Font.GetCharacterAdvance(c, size, style));
    m_Advances[i] = advance;
    if (m_PixelCorrect)
        vert = Rectf(Snap(vert.x), Snap(vert.y), Snap(vert.width), Snap(vert.height));

    if (!m_Font.m_KerningValues.empty() && m_PreviousCharacter >= 0)
    {
        float k = FindKerning(static_cast<uint16_t>(m_PreviousCharacter), c);
        if (k != 0.0f)
        {
            // Kerning values are given at the font's own size: -2 at size 16 becomes -4 at 32
            // pixels.
            if (m_PixelFontSize != 0 && m_Font.m_FontSize != 0)
                k = Snap(k * static_cast<float>(m_PixelFontSize) / static_cast<float>(m_Font.m_FontSize));
            m_PenX += k;
        }
    }

    MarkWritten(i);
    UIVertex* v = &m_Output[size_t(i) * 4];
    const float x0 = m_PenX + vert.x, x1 = m_PenX + vert.x + vert.width;
    // The glyph rectangle is y-up and the layout y-down, hence the subtraction.
    const float y0 = m_PenY - vert.y, y1 = m_PenY - (vert.y + vert.height);
    const float xs[4] = {x0, x1, x1, x0};
    const float ys[4] = {y0, y0, y1, y1};
    float us[4] = {0, uv.x + uv.width, 0, uv.x};
    float vs[4] = {0, uv.y + uv.height, 0, uv.y};
    // Corners 1 and 3 are the same in both cases. For a flipped glyph, corners 0 and 2 trade
    // places, which swaps the texture axes for a glyph stored on its side.
    if (!flipped)
    {
        us[0] = uv.x, vs[0] = uv.y + uv.height;
        us[2] = uv.x + uv.width, vs[2] = uv.y;
    }
    else
    {
        us[0] = uv.x + uv.width, vs[0] = uv.y;
        us[2] = uv.x, vs[2] = uv.y + uv.height;
    }
    for (int k = 0; k < 4; ++k)
    {
        v[k].position.x = xs[k];
        v[k].position.y = ys[k];
        v[k].position.z = m_PenZ;
        v[k].uv0.x = us[k];
        v[k].uv0.y = vs[k];
        v[k].color = Current().color;
    }
    std::vector<uint16_t>& list = m_Indices[std::clamp(Current().material, 0, kMaxMaterials - 1)];
    const uint16_t b = static_cast<uint16_t>(4 * i);
    list.insert(list.end(), {uint16_t(b + 1), uint16_t(b + 2), b, uint16_t(b + 2), uint16_t(b + 3), b});

    // Glyphs raise the line to their own size here; spaces and tabs do not.
    m_LineHeight = std::max(m_LineHeight, m_CharacterLineHeights[i]);

    if (m_Width > 0.0f && m_PenX + advance > m_Width)
    {
        // A single word fills the line, so it is split in front of this glyph. Setting both
        // whitespace marks to the pen records that no whitespace precedes the break.
        if (m_BreakPosition == m_LineStart)
        {
            m_BreakPosition = i;
            m_WordWidth = 0.0f;
            m_WhitespaceStart = m_WhitespaceEnd = m_PenX;
        }
        // The heights of both lines are worked out again, since m_LineHeight also covers
        // characters that are about to leave the old line.
        float finished = m_CharacterLineHeights[m_LineStart];
        for (int32_t k = m_LineStart + 1; k < m_BreakPosition; ++k)
            finished = std::max(finished, m_CharacterLineHeights[k]);
        float next = m_DefaultLineHeight;
        for (int32_t k = m_BreakPosition; k <= i; ++k)
            next = std::max(next, m_CharacterLineHeights[k]);
        m_LineHeight = next;
        // Both lines have to fit: with the pen at 20, a finished line of 20 and a next one of 12,
        // a height of 50 is exceeded by 2.
        if (m_PenY + finished + next > m_Height)
        {
            m_Fits = false;
            if (!m_GenerateOutOfBounds)
            {
                // The word is not moved after all, so its characters up to i - 1 count towards
                // this line's height.
                for (int32_t k = m_BreakPosition; k < i; ++k)
                    finished = std::max(finished, m_CharacterLineHeights[k]);
                MoveCharacters(m_LineStart, i, 0.0f, BaselineOffset(m_LineHeight));
                m_LineStarts.push_back(m_LineStart);
                m_LineHeights.push_back(finished);
                // Takes the glyph back: its six indices are the last ones in this list, and its
                // vertices collapse to the pen so that the slot stays empty.
                list.resize(list.size() - 6);
                for (int k = 0; k < 4; ++k)
                {
                    v[k].position.x = m_PenX;
                    v[k].position.y = m_PenY;
                }
                // Leaves trailing spaces out: with two of them before i, the last character
                // aligned is i - 3.
                AlignCharacters(m_LineStart, i - m_WhitespaceCount - 1, m_PenX - m_WhitespaceWidth);
                m_MaxLineWidth = std::max(m_MaxLineWidth, m_PenX);
                m_PenY += finished;
                return false;
            }
        }
        MoveCharacters(m_LineStart, m_BreakPosition - 1, 0.0f, BaselineOffset(m_LineHeight));
        m_LineStarts.push_back(m_LineStart);
        m_LineHeights.push_back(finished);
        // Aligned by where the trailing whitespace starts, while the maximum width below counts up
        // to its end.
        AlignCharacters(m_LineStart, m_BreakPosition - 1, m_WhitespaceStart);
        m_MaxLineWidth = std::max(m_MaxLineWidth, m_WhitespaceEnd);
        m_PenY += finished;
        // m_WhitespaceEnd is the x at which the moved word began, so the word now starts at 0. If
        // it began at 38 and the pen is at 60, the pen goes to 22.
        MoveCharacters(m_BreakPosition, i, -m_WhitespaceEnd, finished);
        m_PenX -= m_WhitespaceEnd;
        // m_WordWidth does not hold this glyph's advance yet; the common code below adds it, after
        // a wrap and without one alike.
        m_LineWidth = m_WordWidth;
        m_LineStart = m_BreakPosition;
        m_WhitespaceEnd = 0.0f;
        // The old line's trailing whitespace stays with it: the new line's width starts at its first word.
        m_WhitespaceWidth = 0.0f;
        m_WhitespaceCount = 0;
    }

    m_WordWidth += advance;
    m_PenX += advance;
    // A visible glyph now follows the pending spaces, so they become part of the line's width.
    m_LineWidth += advance + m_WhitespaceWidth;
    m_WhitespaceWidth = 0.0f;
    m_WhitespaceCount = 0;
    m_PreviousCharacter = c;
    return true;
}

// The x offsets mirror AlignCharacters, so the rectangle covers the moved text: a centred width of
// 80 starts at -40. The height is the pen's y, the sum of the finished lines.
Rectf TextLayout::GetBounds() const
{
    const float w = Snap(m_MaxLineWidth);
    switch (m_Alignment)
    {
    case kTextAlignLeft:
        return Rectf(0.0f, 0.0f, w, m_PenY);
    case kTextAlignCenter:
        return Rectf(-Snap(w * 0.5f), 0.0f, w, m_PenY);
    case kTextAlignRight:
        return Rectf(-w, 0.0f, std::fabs(w), m_PenY);
    default:
        return Rectf(0.0f, 0.0f, 0.0f, m_PenY);
    }
}
