// Game.MivuText, printing: the engine's parameters and the values computed from them, character requests,
// glyph lookup for bitmap and dynamic fonts, line alignment and the printer that turns a text into glyph
// quads; Game.GlyphRecord, the one glyph the lookup fills.
#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using MivuText = Game_MivuText_StaticFields;
using GlyphRecord = Game::GlyphRecord;
using Font = Game::UIFont;

namespace text_engine
{
// Turns a text into quads: Refresh derives sizes and spacing from the static parameters,
// FetchGlyph looks one character up in the bitmap or dynamic font, and EmitGlyphs walks the text,
// wraps it at the box and appends corners, texture coordinates and colours. The state is static
// and shared, so a caller sets the parameters, runs Refresh and then prints or measures, and each
// glyph lookup overwrites the record of the one before. The pen starts at 0, penY grows downwards,
// and a finished line is shifted as a whole by AlignLine.
constexpr int32_t kAlignLeft = 0;
constexpr int32_t kAlignRight = 2;
constexpr int32_t kSymbolsOff = 0;
constexpr int32_t kSymbolsTextColour = 2;

// Where a bold glyph is drawn four times over, as (x, y) pairs.
constexpr float kBoldOffsets[8] = {-0.25f, 0.0f, 0.25f, 0.0f, 0.0f, -0.25f, 0.0f, 0.25f};

inline Colour32 ToColour32(Colour c) { return Call_VornaEngine_Color32_op_Implicit_VornaEngine_Color(c); }
inline Colour ToColour(Colour32 c) { return Call_VornaEngine_Color32_op_Implicit_VornaEngine_Color32(c); }
inline Colour Times(Colour a, Colour b) { return Colour{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
inline Colour LerpColour(Colour a, Colour b, float t)
{
    // The clamp matters for gradients, where a glyph reaching above or below its line gives a t
    // outside 0 to 1.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline float RectXMax(const VornaEngine::Rect& r) { return r.m_XMin + r.m_Width; }
inline float RectYMax(const VornaEngine::Rect& r) { return r.m_YMin + r.m_Height; }

// The bitmap glyph of ch in the font's chain, null when the font has none.
Game::BitmapGlyph* BitmapGlyphOf(Font* font, char16_t ch)
{
    Game::BitmapFontData* data = font->bitmapData();
    return data != nullptr ? Call_Game_BitmapFontData_GetGlyph_Int32(data, int32_t(ch)) : nullptr;
}

// The result lands in the shared scratchCharInfo and holds only until the next lookup, so callers
// read it straight away.
bool DynamicInfo(MivuText* s, char16_t ch)
{
    return s->engineFont->GetCharacterInfo(ch, &s->scratchCharInfo, s->requestSize, s->fontStyle);
}

inline void AddPosition(Game::ItemListVector3* p, float x, float y) { p->Add(V3{x, y, 0.0f}); }
inline void AddUV(Game::ItemListVector2* t, float u, float v) { t->Add(V2{u, v}); }
inline void AddColour(Game::ItemListColor32* c, Colour32 colour) { c->Add(colour); }

// The printer's running state over one text.
struct Printer
{
    MivuText* s;
    Game::ItemListVector3* positions;
    Game::ItemListVector2* texCoords;
    Game::ItemListColor32* colors;
    int32_t lineStart = 0;
    float x = 0.0f;
    float penY = 0.0f;

    // Runs before x goes back to 0, because x is the line's width here. Moving lineStart on keeps
    // a finished line from being shifted a second time; callers reset x and lower the pen
    // themselves.
    void EndLine()
    {
        if (s->alignment != kAlignLeft)
            Game::MivuText::AlignLine(positions, lineStart, x - s->scaledCharSpacing);
        lineStart = positions->size;
    }
};
} // namespace text_engine

void Game_GlyphRecord_ctor(GlyphRecord* self, const ZentuMethod*) { Call_System_Object_ctor(self); }

void Game_MivuText_cctor(const ZentuMethod*)
{
    MivuText* s = Statics_Game_MivuText();
    s->bitmapFont = nullptr;
    s->engineFont = nullptr;
    s->scratchGlyph = New_Game_GlyphRecord();
    s->fontSize = 16;
    s->fontScale = 1.0f;
    s->pixelRatio = 1.0f;
    s->fontStyle = 0;
    s->alignment = text_engine::kAlignLeft;
    s->tint = Colour{1, 1, 1, 1};
    s->boxWidth = 1000000;
    s->boxHeight = 1000000;
    s->lineLimit = 0;
    s->useGradient = false;
    s->bottomColor = Colour{1, 1, 1, 1};
    s->topColor = Colour{1, 1, 1, 1};
    s->parseMarkup = false;
    s->charSpacing = 0.0f;
    s->lineSpacing = 0.0f;
    s->premultipliedAlpha = false;
    s->symbolTint = text_engine::kSymbolsOff;
    s->transparent = Colour{0.0f, 0.0f, 0.0f, 0.0f};
    s->colorStack = New_Game_ItemListColor();
    s->scratchWidths = New_Game_ItemListFloat();
    s->boldOffsets = NewArray(zentu::gen::kType_System_Single, 8);
    for (int32_t i = 0; i < 8; ++i)
        At<float>(s->boldOffsets, i) = text_engine::kBoldOffsets[i];
}

void Game_MivuText_Refresh(const ZentuMethod*) { Call_Game_MivuText_Refresh_Boolean(true); }

void Game_MivuText_Refresh_Boolean(bool withBaseline, const ZentuMethod*)
{
    using namespace text_engine;
    MivuText* s = Statics_Game_MivuText();
    // The dynamic font is asked for glyphs at this size and the results are multiplied by
    // pixelRatio again: size 20 with ratio 0.5 requests 40 and is laid out as 20.
    s->requestSize = RoundToInt(float(s->fontSize) / s->pixelRatio);
    s->scaledCharSpacing = s->charSpacing * s->fontScale;
    s->lineAdvance = (float(s->fontSize) + s->lineSpacing) * s->fontScale;
    // Symbols come from the bitmap font only, and count as markup, so turning off either markup or
    // the symbol mode turns them off.
    s->symbolsActive =
        Alive(s->bitmapFont) && s->bitmapFont->hasSymbolEntries() && s->parseMarkup && s->symbolTint != kSymbolsOff;
    if (!Alive(s->engineFont) || !withBaseline)
        return;
    s->engineFont->RequestCharactersInTexture(UI_TEXT(MivuText_BaselineProbe), s->requestSize, s->fontStyle);
    // The closing parenthesis measures the font; if it has none, the letter A is tried, and with
    // neither the offset is 0.
    if (!DynamicInfo(s, u')'))
    {
        s->engineFont->RequestCharactersInTexture(UI_TEXT(MivuText_BaselineProbeFallback), s->requestSize,
                                                  s->fontStyle);
        if (!DynamicInfo(s, u'A'))
        {
            s->baselineOffset = 0.0f;
            return;
        }
    }
    const VornaEngine::Rect& vert = s->scratchCharInfo.vert;
    const float yMin = vert.m_YMin, yMax = RectYMax(vert);
    // Centres the probe glyph in its line. With size 20 and a rectangle from 15 with height -18,
    // yMax is -3 and the offset is -3 + 38 * 0.5 = 16; FetchGlyph then puts that glyph at -19 to
    // -1, the middle of 0 to -20.
    s->baselineOffset = RoundEven(yMax + (float(s->requestSize) + yMin - yMax) * 0.5f);
}

void Game_MivuText_RequestCharacters_String(ManagedString* text, const ZentuMethod*)
{
    MivuText* s = Statics_Game_MivuText();
    // Lookups through DynamicInfo use the same size and style; a mismatch would ask about
    // characters that were never requested.
    if (Alive(s->engineFont))
        s->engineFont->RequestCharactersInTexture(text, s->requestSize, s->fontStyle);
}

Game::FontSymbol* Game_MivuText_FindSymbol_String_Int32_Int32(ManagedString* text, int32_t offset, int32_t textLength,
                                                              const ZentuMethod*)
{
    MivuText* s = Statics_Game_MivuText();
    return Alive(s->bitmapFont) ? s->bitmapFont->SymbolAt(text, offset, textLength) : nullptr;
}

float Game_MivuText_CharacterWidth_Char_Char(char16_t ch, char16_t previous, const ZentuMethod*)
{
    using namespace text_engine;
    MivuText* s = Statics_Game_MivuText();
    if (Alive(s->bitmapFont))
    {
        // A bitmap font never falls back to the dynamic one.
        Game::BitmapGlyph* g = BitmapGlyphOf(s->bitmapFont, ch);
        // Zero width tells the caret walks to skip the character, as the printer skips one without
        // a glyph.
        if (g == nullptr)
            return 0.0f;
        const int32_t kerning = previous != 0 ? g->GetKerning(int32_t(previous)) : 0;
        // The same sum FetchGlyph stores as the advance: 12 with a kerning of -1 at scale 0.5
        // gives 5.5 and isn't rounded, unlike the dynamic branch.
        return float(g->advance + kerning) * s->fontScale;
    }
    if (Alive(s->engineFont))
    {
        if (!DynamicInfo(s, ch))
            return 0.0f;
        return RoundEven(s->scratchCharInfo.width * s->fontScale * s->pixelRatio);
    }
    return 0.0f;
}

GlyphRecord* Game_MivuText_FetchGlyph_Char_Char(char16_t ch, char16_t previous, const ZentuMethod*)
{
    using namespace text_engine;
    MivuText* s = Statics_Game_MivuText();
    GlyphRecord* r = s->scratchGlyph;
    if (Alive(s->bitmapFont))
    {
        Game::BitmapGlyph* g = BitmapGlyphOf(s->bitmapFont, ch);
        if (g == nullptr)
            return nullptr;
        const float k = previous != 0 ? float(g->GetKerning(int32_t(previous))) : 0.0f;
        r->posMin.x = float(g->offsetX) + k;
        // The glyph's ints summed in 64 bits: a stored glyph near the ends of the int range must not wrap.
        r->posMax.y = float(-int64_t(g->offsetY));
        // Corners are relative to the pen with y upwards: offsetY 3 and height 10 give posMax.y -3
        // and posMin.y -13.
        r->posMax.x = r->posMin.x + float(g->width);
        r->posMin.y = r->posMax.y - float(g->height);
        // Still in texels, with rows counted from the top, so uvMin takes the glyph's bottom row.
        // The printer converts them, which is why the scaling below leaves them alone.
        r->uvMin = V2{float(g->x), float(int64_t(g->y) + g->height)};
        r->uvMax = V2{float(int64_t(g->x) + g->width), float(g->y)};
        r->advance = float(g->advance) + k;
        r->channel = g->channel;
        r->uvRotated = false;
        if (s->fontScale != 1.0f)
        {
            const float f = s->fontScale;
            r->posMin = V2{r->posMin.x * f, r->posMin.y * f};
            r->posMax = V2{r->posMax.x * f, r->posMax.y * f};
            r->advance *= f;
        }
        return r;
    }
    if (Alive(s->engineFont))
    {
        if (!DynamicInfo(s, ch))
            return nullptr;
        const VornaEngine::CharacterInfo& info = s->scratchCharInfo;
        r->posMin.x = info.vert.m_XMin;
        r->posMax.x = r->posMin.x + info.vert.m_Width;
        r->posMin.y = RectYMax(info.vert) - s->baselineOffset;
        r->posMax.y = r->posMin.y - info.vert.m_Height;
        r->uvMin = V2{info.uv.m_XMin, info.uv.m_YMin};
        r->uvMax = V2{RectXMax(info.uv), RectYMax(info.uv)};
        r->advance = info.width;
        r->channel = 0;
        r->uvRotated = info.flipped;
        const float f = s->fontScale * s->pixelRatio;
        if (f != 1.0f)
        {
            r->posMin = V2{r->posMin.x * f, r->posMin.y * f};
            r->posMax = V2{r->posMax.x * f, r->posMax.y * f};
            r->advance *= f;
        }
        // Rounded after scaling, as CharacterWidth does, so that measured and printed lines have
        // the same width.
        r->advance = RoundEven(r->advance);
        return r;
    }
    return nullptr;
}

void Game_MivuText_AlignLine_Game_ItemListVector3_Int32_Single(Game::ItemListVector3* positions, int32_t firstIndex,
                                                               float lineWidth, const ZentuMethod*)
{
    using namespace text_engine;
    MivuText* s = Statics_Game_MivuText();
    if (s->alignment == kAlignLeft)
        return;
    const float box = float(s->boxWidth);
    float shift;
    if (s->alignment == kAlignRight)
        shift = std::max(0.0f, box - lineWidth);
    else
    {
        // An overlong line gets no negative shift and stays at the left edge, here and for right
        // alignment. With a box of 100 and a line of 51 at scale 1, the free 49 gives 24.5; odd
        // against even adds 0.5, so the line moves by 25.
        shift = std::max(0.0f, (box - lineWidth) * 0.5f);
        // Centred glyphs stay on whole pixels when the free space and the box differ in parity.
        if (((RoundToInt(box - lineWidth) ^ RoundToInt(box)) & 1) != 0)
            shift += 0.5f / s->fontScale;
    }
    zentu::gen::NotNull(positions);
    for (int32_t i = firstIndex < 0 ? 0 : firstIndex; i < positions->size; ++i)
        At<V3>(positions->buffer, i).x += shift;
}

// One pass handles each character as a line break, control character, tag, symbol or glyph, in
// that order. Quads are appended as bottom-left, top-left, top-right, bottom-right, and the lists
// must grow in step; texCoords and colors may be null, positions may not. Nothing is added for a
// null or empty text.
void Game_MivuText_EmitGlyphs_String_Game_ItemListVector3_Game_ItemListVector2_Game_ItemListColor32(
    ManagedString* text, Game::ItemListVector3* positions, Game::ItemListVector2* texCoords,
    Game::ItemListColor32* colors, const ZentuMethod*)
{
    using namespace text_engine;
    if (text == nullptr || text->length == 0)
        return;
    MivuText* s = Statics_Game_MivuText();
    Printer p{s, zentu::gen::NotNull(positions), texCoords, colors};
    p.lineStart = positions->size;
    Game::MivuText::RequestCharacters(text);
    Game::ItemListColor* stack = s->colorStack;
    // White at the bottom of the stack makes tint times top equal to the tint while no colour tag
    // is open, and gives the stack a top to read after a tag.
    stack->Add(Colour{1, 1, 1, 1});

    Colour32 current = ToColour32(s->tint);
    Colour gradientBottom = Times(s->tint, s->bottomColor);
    Colour gradientTop = Times(s->tint, s->topColor);
    const bool bitmap = Alive(s->bitmapFont);
    VornaEngine::Rect R{0, 0, 1, 1};
    float invX = 1.0f, invY = 1.0f;
    if (bitmap)
    {
        // invX and invY turn texels into texture coordinates: a rectangle 0.5 wide over 256 texels
        // gives 1/512, so texel 32 lies 0.0625 from the rectangle's left edge.
        R = s->bitmapFont->glyphRect();
        invX = R.m_Width / float(s->bitmapFont->glyphTextureWidth());
        invY = R.m_Height / float(s->bitmapFont->glyphTextureHeight());
    }
    const float sizeRatio = float(s->requestSize) * s->pixelRatio;
    const float* bold4 = &At<float>(s->boldOffsets, 0);

    int32_t script = 0;
    bool bold = false, italic = false, underline = false, strike = false;
    char16_t previous = 0;
    const int32_t length = text->length;
    const bool symbols = s->symbolsActive;
    for (int32_t i = 0; i < length; ++i)
    {
        const char16_t ch = text->chars[i];
        if (ch == u'\n')
        {
            p.EndLine();
            p.x = 0.0f;
            p.penY += s->lineAdvance;
            previous = 0;
            continue;
        }
        if (ch < 32)
            continue;
        if (s->parseMarkup)
        {
            int32_t next = i;
            if (Call_Game_MivuText_ReadMarkupTag_String_Int32Ref_Game_ItemListColor_Boolean_Int32Ref_BooleanRef_BooleanRef_BooleanRef_BooleanRef(
                    text, &next, stack, s->premultipliedAlpha, &script, &bold, &italic, &underline, &strike))
            {
                // The reader may have changed the stack and the style flags; the colours derived
                // from the stack's top must follow.
                const Colour c = Times(s->tint, At<Colour>(stack->buffer, stack->size - 1));
                current = ToColour32(c);
                if (s->useGradient)
                {
                    gradientBottom = Times(s->bottomColor, c);
                    gradientTop = Times(s->topColor, c);
                }
                i = next - 1;
                continue;
            }
        }
        if (symbols)
        {
            if (Game::FontSymbol* symbol = Game::MivuText::FindSymbol(text, i, length))
            {
                const float f = s->fontScale;
                const float advance = float(symbol->advance()) * f;
                float left = p.x + float(symbol->offsetX()) * f;
                float right = left + float(symbol->width()) * f;
                float top = -(p.penY + float(symbol->offsetY()) * f);
                float bottom = top - float(symbol->height()) * f;
                // The corners were worked out at the old pen, so a wrap moves them back by x and
                // down a line: a left edge of 92 at pen 90 becomes 2. That has to happen before x
                // is cleared.
                if (RoundToInt(p.x + advance) > s->boxWidth)
                {
                    // Even an empty line can't hold it, so printing ends. A break, not a return,
                    // still reaches the final alignment and the emptying of the shared stack.
                    if (p.x == 0.0f)
                        break;
                    p.EndLine();
                    p.penY += s->lineAdvance;
                    left -= p.x;
                    right -= p.x;
                    top -= s->lineAdvance;
                    bottom -= s->lineAdvance;
                    p.x = 0.0f;
                }
                AddPosition(positions, left, bottom);
                AddPosition(positions, left, top);
                AddPosition(positions, right, top);
                AddPosition(positions, right, bottom);
                if (texCoords != nullptr)
                {
                    const VornaEngine::Rect uv = symbol->uvRect();
                    AddUV(texCoords, uv.m_XMin, uv.m_YMin);
                    AddUV(texCoords, uv.m_XMin, RectYMax(uv));
                    AddUV(texCoords, RectXMax(uv), RectYMax(uv));
                    AddUV(texCoords, RectXMax(uv), uv.m_YMin);
                }
                if (colors != nullptr)
                {
                    // Outside the text-colour mode a symbol keeps its own colours and takes only
                    // the text's alpha, so fades still reach it.
                    const Colour32 c =
                        s->symbolTint == kSymbolsTextColour ? current : Colour32{255, 255, 255, current.a};
                    for (int32_t k = 0; k < 4; ++k)
                        AddColour(colors, c);
                }
                p.x += s->scaledCharSpacing + advance;
                i += symbol->length() - 1;
                previous = 0;
                continue;
            }
        }
        GlyphRecord* g = Game::MivuText::FetchGlyph(ch, previous);
        if (g == nullptr)
            continue;
        // The record is shared with the underline's lookup below: take what this glyph needs now.
        V2 posMin = g->posMin, posMax = g->posMax, uvMin = g->uvMin, uvMax = g->uvMax;
        const float advance = g->advance;
        const int32_t channel = g->channel;
        const bool rotated = g->uvRotated;
        // Script glyphs are three quarters in size. At font size 20 and scale 1, a script of 1
        // lowers them by 8 and other non-zero values raise them by 1.
        if (script != 0)
        {
            posMin = V2{posMin.x * 0.75f, posMin.y * 0.75f};
            posMax = V2{posMax.x * 0.75f, posMax.y * 0.75f};
            const float shift =
                script == 1 ? -float(s->fontSize) * s->fontScale * 0.4f : float(s->fontSize) * s->fontScale * 0.05f;
            posMin.y += shift;
            posMax.y += shift;
        }
        // Positive spacing never pushes a glyph onto the next line; negative spacing is counted.
        const float w = advance + (s->scaledCharSpacing < 0.0f ? s->scaledCharSpacing : 0.0f);
        if (RoundToInt(p.x + w) > s->boxWidth)
        {
            if (p.x == 0.0f)
                break;
            p.EndLine();
            p.penY += s->lineAdvance;
            p.x = 0.0f;
        }
        const float left = p.x + posMin.x, right = p.x + posMax.x;
        const float bottom = posMin.y - p.penY, top = posMax.y - p.penY;
        // Kept from before the advance: underline and strike run from here to the new pen, spacing
        // included, so lines of neighbouring characters join.
        const float start = p.x;
        p.x += script != 0 ? (s->scaledCharSpacing + advance) * 0.75f : s->scaledCharSpacing + advance;
        // A plain space only moves the pen. With a line on, it goes through the quad path so the
        // line isn't broken at the gap.
        if (ch == u' ' && !underline && !strike)
        {
            previous = ch;
            continue;
        }
        // Texture coordinates, colours and positions below must all use this count, or the lists
        // go out of step for the rest of the text.
        const int32_t copies = bold ? 4 : 1;
        if (texCoords != nullptr)
        {
            if (bitmap)
            {
                // Texel rows count from the top and v from the bottom, hence the subtraction from
                // the rectangle's upper edge.
                uvMin = V2{R.m_XMin + invX * uvMin.x, RectYMax(R) - invY * uvMin.y};
                uvMax = V2{R.m_XMin + invX * uvMax.x, RectYMax(R) - invY * uvMax.y};
            }
            for (int32_t k = 0; k < copies; ++k)
            {
                AddUV(texCoords, uvMin.x, uvMin.y);
                // A turned glyph keeps its first and third corners and swaps the second and
                // fourth.
                if (rotated)
                {
                    AddUV(texCoords, uvMax.x, uvMin.y);
                    AddUV(texCoords, uvMax.x, uvMax.y);
                    AddUV(texCoords, uvMin.x, uvMax.y);
                }
                else
                {
                    AddUV(texCoords, uvMin.x, uvMax.y);
                    AddUV(texCoords, uvMax.x, uvMax.y);
                    AddUV(texCoords, uvMax.x, uvMin.y);
                }
            }
        }
        if (colors != nullptr)
        {
            if (channel != 0 && channel != 15)
            {
                const Colour c0 = ToColour(current);
                // The text colour is squeezed into 0 to 0.49 and the glyph's channel raised by
                // 0.51, so that component alone ends at 0.51 or more and none exceeds 1. White
                // with channel 1 gives blue 1 and the others 0.49.
                Colour col{c0.r * 0.49f, c0.g * 0.49f, c0.b * 0.49f, c0.a * 0.49f};
                switch (channel)
                {
                case 1:
                    col.b += 0.51f;
                    break;
                case 2:
                    col.g += 0.51f;
                    break;
                case 4:
                    col.r += 0.51f;
                    break;
                case 8:
                    col.a += 0.51f;
                    break;
                default:
                    break;
                }
                const Colour32 c = ToColour32(col);
                for (int32_t k = 0; k < copies * 4; ++k)
                    AddColour(colors, c);
            }
            else if (s->useGradient)
            {
                // 0 is the bottom of the line and 1 its top: with a size of 20 and scale 1, a
                // glyph from -15 to -5 gets 0.25 and 0.75, so a tall glyph shows more of the
                // gradient than a low one.
                const float t0 = (sizeRatio + posMin.y / s->fontScale) / sizeRatio;
                const float t1 = (sizeRatio + posMax.y / s->fontScale) / sizeRatio;
                s->gradientColorBottom = ToColour32(LerpColour(gradientBottom, gradientTop, t0));
                s->gradientColorTop = ToColour32(LerpColour(gradientBottom, gradientTop, t1));
                for (int32_t k = 0; k < copies; ++k)
                {
                    AddColour(colors, s->gradientColorBottom);
                    AddColour(colors, s->gradientColorTop);
                    AddColour(colors, s->gradientColorTop);
                    AddColour(colors, s->gradientColorBottom);
                }
            }
            else
                for (int32_t k = 0; k < copies * 4; ++k)
                    AddColour(colors, current);
        }
        const float slant = italic ? float(s->fontSize) * 0.2f : 0.0f;
        for (int32_t k = 0; k < copies; ++k)
        {
            const float dx = bold ? bold4[2 * k] : 0.0f, dy = bold ? bold4[2 * k + 1] : 0.0f;
            AddPosition(positions, left + dx, bottom + dy);
            AddPosition(positions, left + slant + dx, top + dy);
            AddPosition(positions, right + slant + dx, top + dy);
            AddPosition(positions, right + dx, bottom + dy);
        }
        if (underline || strike)
        {
            // Strike wins when both are on, so only one line is drawn.
            GlyphRecord* d = Game::MivuText::FetchGlyph(strike ? u'-' : u'_', ch);
            if (d != nullptr)
            {
                if (texCoords != nullptr)
                {
                    V2 a = d->uvMin, b = d->uvMax;
                    if (bitmap)
                    {
                        a = V2{R.m_XMin + invX * a.x, RectYMax(R) - invY * a.y};
                        b = V2{R.m_XMin + invX * b.x, RectYMax(R) - invY * b.y};
                    }
                    // All four corners sample the middle of the line glyph, so the quad can be
                    // stretched to any width without stretching the glyph's ends.
                    const V2 centre{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
                    for (int32_t k = 0; k < 4; ++k)
                        AddUV(texCoords, centre.x, centre.y);
                }
                const float lineBottom = d->posMin.y - p.penY, lineTop = d->posMax.y - p.penY;
                AddPosition(positions, start, lineBottom);
                AddPosition(positions, start, lineTop);
                AddPosition(positions, p.x, lineTop);
                AddPosition(positions, p.x, lineBottom);
                if (colors != nullptr)
                {
                    Colour32 low = current;
                    // The lower corners fade: alpha 200 becomes 150, and a strike also halves the
                    // colour there.
                    low.a = uint8_t(float(low.a) * 0.75f);
                    if (strike)
                    {
                        low.r = uint8_t(float(low.r) * 0.5f);
                        low.g = uint8_t(float(low.g) * 0.5f);
                        low.b = uint8_t(float(low.b) * 0.5f);
                    }
                    AddColour(colors, low);
                    AddColour(colors, current);
                    AddColour(colors, current);
                    AddColour(colors, low);
                }
            }
        }
        previous = ch;
    }
    // The last line has no break or wrap to end it. The size test leaves out a line that got no
    // quads.
    if (s->alignment != kAlignLeft && positions->size > p.lineStart)
        Game::MivuText::AlignLine(positions, p.lineStart, p.x - s->scaledCharSpacing);
    // The stack is static, so what this text left open must not lie under the next one's white.
    stack->size = 0;
}
