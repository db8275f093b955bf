// Game.BitmapGlyph, Game.BitmapFontData and Game.FontSymbol: a bitmap font's glyphs with their kerning
// pairs and trimming to a sprite's area, the lookup by character code, and symbols resolved to atlas
// sprites.
#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using Glyph = Game::BitmapGlyph;
using FontData = Game::BitmapFontData;
using Symbol = Game::FontSymbol;

namespace font_data
{
using IntList = System_Collections_Generic_List_1_Int32_t;
inline int32_t FontDataCount(IntList* l) { return Call_System_Collections_Generic_List_1_Int32_get_Count(l); }
inline int32_t IntAt(IntList* l, int32_t i)
{
    return Call_System_Collections_Generic_List_1_Int32_get_Item_Int32(l, i);
}

// A null list counts as 0. GlyphAt passes the list on without such a check, so its callers loop
// below this count and never reach it with a null list.
inline int32_t GlyphCount(FontData* d)
{
    return d->glyphs != nullptr ? Call_System_Collections_Generic_List_1_Game_BitmapGlyph_get_Count(d->glyphs) : 0;
}
inline Glyph* GlyphAt(FontData* d, int32_t i)
{
    return Call_System_Collections_Generic_List_1_Game_BitmapGlyph_get_Item_Int32(d->glyphs, i);
}
using GlyphIndex = System_Collections_Generic_Dictionary_2_Int32_Object_t;
inline GlyphIndex* NewIndex() { return New_System_Collections_Generic_Dictionary_2_Int32_Object(); }
inline int32_t FontDataIndexCount(GlyphIndex* d)
{
    return Call_System_Collections_Generic_Dictionary_2_Int32_Object_get_Count(d);
}
inline void IndexAdd(GlyphIndex* d, int32_t code, Glyph* g)
{
    Call_System_Collections_Generic_Dictionary_2_Int32_Object_Add_TKey_TValue(d, code, g);
}
// The result tells whether the code is a key, not whether a glyph is there: a key can hold null,
// so found may be null even when this returns true.
inline bool IndexFind(GlyphIndex* d, int32_t code, Glyph** found)
{
    // The dictionary stores plain objects, so the value is received in an object slot and cast
    // afterwards; on a miss the cast starts from null.
    zentu::vm::ManagedObject* value = nullptr;
    const bool ok =
        Call_System_Collections_Generic_Dictionary_2_Int32_Object_TryGetValue_TKey_TValueRef(d, code, &value);
    *found = game::Cast<Glyph>(value);
    return ok;
}
} // namespace font_data

void Game_BitmapGlyph_ctor(Glyph* self, const ZentuMethod*) { Call_System_Object_ctor(self); }

// Kerning is one flat list of pairs, the previous character at an even index and its amount right
// after it. With [65, -2, 86, -1] and previousChar 86, i = 0 misses, i = 2 matches and the result
// is -1. An unknown character gives 0.
int32_t Game_BitmapGlyph_GetKerning_Int32(Glyph* self, int32_t previousChar, const ZentuMethod*)
{
    using namespace font_data;
    // A previousChar of 0 gives no kerning, whatever the list holds.
    if (previousChar == 0 || self->kerning == nullptr)
        return 0;
    const int32_t n = FontDataCount(self->kerning);
    // The i + 1 < n test keeps a lone trailing value from being read as a pair.
    for (int32_t i = 0; i + 1 < n; i += 2)
        if (IntAt(self->kerning, i) == previousChar)
            return IntAt(self->kerning, i + 1);
    return 0;
}

// Replaces the amount of a pair already present, else appends one, so repeated calls for a
// character leave a single entry. The list is created on first use; until then GetKerning takes
// null as no pairs.
void Game_BitmapGlyph_SetKerning_Int32_Int32(Glyph* self, int32_t previousChar, int32_t amount, const ZentuMethod*)
{
    using namespace font_data;
    if (self->kerning == nullptr)
        self->kerning = New_System_Collections_Generic_List_1_Int32();
    const int32_t n = FontDataCount(self->kerning);
    // Steps by two so that an amount which happens to equal previousChar is not taken for a
    // character.
    for (int32_t i = 0; i + 1 < n; i += 2)
        if (IntAt(self->kerning, i) == previousChar)
        {
            Call_System_Collections_Generic_List_1_Int32_set_Item_Int32_T(self->kerning, i + 1, amount);
            return;
        }
    // The character must go in before its amount, as GetKerning reads them in that order.
    Call_System_Collections_Generic_List_1_Int32_Add_T(self->kerning, previousChar);
    Call_System_Collections_Generic_List_1_Int32_Add_T(self->kerning, amount);
}

// The right and bottom edges are those before trimming, so a glyph wholly outside keeps a negative size.
void Game_BitmapGlyph_Trim_Int32_Int32_Int32_Int32(Glyph* self, int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax,
                                                   const ZentuMethod*)
{
    // In 64 bits: a stored rectangle near the ends of the int range must not wrap; the results saturate.
    const int64_t right = int64_t(self->x) + self->width, bottom = int64_t(self->y) + self->height;
    // Cutting the left side moves x and offsetX by the same distance, so the remaining pixels keep
    // their place. With x = -3, width = 10 and xMin = 0, d is 3: x becomes 0, width 7, and offsetX
    // grows by 3.
    if (self->x < xMin)
    {
        const int64_t d = int64_t(xMin) - self->x;
        self->x = xMin;
        self->width = SaturateToInt(int64_t(self->width) - d);
        self->offsetX = SaturateToInt(int64_t(self->offsetX) + d);
    }
    if (self->y < yMin)
    {
        const int64_t d = int64_t(yMin) - self->y;
        self->y = yMin;
        self->height = SaturateToInt(int64_t(self->height) - d);
        self->offsetY = SaturateToInt(int64_t(self->offsetY) + d);
    }
    // Only the size shrinks here, since the origin stays put. The left cut did not move the right
    // edge, so both cuts add up: x = -3, width = 20 has right = 17; trimmed to 0..12, width goes
    // to 17, then loses 5 and ends at 12.
    if (right > xMax)
        self->width = SaturateToInt(int64_t(self->width) - (right - xMax));
    if (bottom > yMax)
        self->height = SaturateToInt(int64_t(self->height) - (bottom - yMax));
}

void Game_BitmapFontData_ctor(FontData* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->glyphs = New_System_Collections_Generic_List_1_Game_BitmapGlyph();
    self->glyphIndex = font_data::NewIndex();
}
int32_t Game_BitmapFontData_get_nominalSize(FontData* self, const ZentuMethod*) { return self->nominalSizeField; }
void Game_BitmapFontData_set_nominalSize_Int32(FontData* self, int32_t v, const ZentuMethod*)
{
    self->nominalSizeField = v;
}
int32_t Game_BitmapFontData_get_lineBase(FontData* self, const ZentuMethod*) { return self->lineBaseField; }
void Game_BitmapFontData_set_lineBase_Int32(FontData* self, int32_t v, const ZentuMethod*) { self->lineBaseField = v; }
int32_t Game_BitmapFontData_get_textureWidth(FontData* self, const ZentuMethod*) { return self->textureWidthField; }
void Game_BitmapFontData_set_textureWidth_Int32(FontData* self, int32_t v, const ZentuMethod*)
{
    self->textureWidthField = v;
}
int32_t Game_BitmapFontData_get_textureHeight(FontData* self, const ZentuMethod*) { return self->textureHeightField; }
void Game_BitmapFontData_set_textureHeight_Int32(FontData* self, int32_t v, const ZentuMethod*)
{
    self->textureHeightField = v;
}
ManagedString* Game_BitmapFontData_get_spriteName(FontData* self, const ZentuMethod*) { return self->spriteNameField; }
void Game_BitmapFontData_set_spriteName_String(FontData* self, ManagedString* v, const ZentuMethod*)
{
    self->spriteNameField = v;
}
bool Game_BitmapFontData_get_isValid(FontData* self, const ZentuMethod*) { return font_data::GlyphCount(self) > 0; }
int32_t Game_BitmapFontData_get_glyphCount(FontData* self, const ZentuMethod*) { return font_data::GlyphCount(self); }

// The index is filled from the list (in list order, with the dictionary's add, so a code stored twice
// raises its duplicate-key error) whenever it is empty.
Glyph* Game_BitmapFontData_GetGlyph_Int32_Boolean(FontData* self, int32_t code, bool createIfMissing,
                                                  const ZentuMethod*)
{
    using namespace font_data;
    // Both fields may be null here. A freshly made index is empty, which makes the next step fill
    // it from the list.
    if (self->glyphs == nullptr)
        self->glyphs = New_System_Collections_Generic_List_1_Game_BitmapGlyph();
    if (self->glyphIndex == nullptr)
        self->glyphIndex = font_data::NewIndex();
    // An index with at least one entry is taken as complete, so a glyph put straight into the list
    // later is not found until the index is emptied.
    if (FontDataIndexCount(self->glyphIndex) == 0)
    {
        const int32_t n = GlyphCount(self);
        for (int32_t i = 0; i < n; ++i)
        {
            Glyph* g = GlyphAt(self, i);
            // A null list entry takes code 0 with a null value.
            IndexAdd(self->glyphIndex, g != nullptr ? g->index : 0, g);
        }
    }
    Glyph* found = nullptr;
    // Presence of the key decides, not a non-null glyph: adding a code that is already a key would
    // raise the duplicate-key error.
    if (IndexFind(self->glyphIndex, code, &found) || !createIfMissing)
        return found;
    Glyph* made = New_Game_BitmapGlyph();
    made->index = code;
    // The new glyph goes into both list and index; the list is what later rebuilds, counts and
    // Trim read.
    Call_System_Collections_Generic_List_1_Game_BitmapGlyph_Add_T(self->glyphs, made);
    IndexAdd(self->glyphIndex, code, made);
    return made;
}
// Never adds a glyph, so an unknown code gives null, but the call may still build the index.
Glyph* Game_BitmapFontData_GetGlyph_Int32(FontData* self, int32_t code, const ZentuMethod*)
{
    return Call_Game_BitmapFontData_GetGlyph_Int32_Boolean(self, code, false);
}
// Both must be emptied together: a filled index would go on returning the old glyphs, and a filled
// list would refill the index at the next lookup.
void Game_BitmapFontData_Clear(FontData* self, const ZentuMethod*)
{
    if (self->glyphIndex != nullptr)
        Call_System_Collections_Generic_Dictionary_2_Int32_Object_Clear(self->glyphIndex);
    if (self->glyphs != nullptr)
        Call_System_Collections_Generic_List_1_Game_BitmapGlyph_Clear(self->glyphs);
}
// Walks the list, so it works before the index is built. Glyphs are changed in place and keep
// their codes, which leaves the index valid.
void Game_BitmapFontData_Trim_Int32_Int32_Int32_Int32(FontData* self, int32_t xMin, int32_t yMin, int32_t xMax,
                                                      int32_t yMax, const ZentuMethod*)
{
    using namespace font_data;
    const int32_t n = GlyphCount(self);
    for (int32_t i = 0; i < n; ++i)
        if (Glyph* g = GlyphAt(self, i))
            g->Trim(xMin, yMin, xMax, yMax);
}

void Game_FontSymbol_ctor(Symbol* self, const ZentuMethod*) { Call_System_Object_ctor(self); }
// A cached 0 means not yet known, so a null or empty sequence is looked at again on each call,
// while a non-zero length is kept.
int32_t Game_FontSymbol_get_length(Symbol* self, const ZentuMethod*)
{
    if (self->cachedLength == 0)
        self->cachedLength = self->sequence != nullptr ? self->sequence->length : 0;
    return self->cachedLength;
}
// This and the getters below return stored values without validating, so Validate has to succeed
// first.
int32_t Game_FontSymbol_get_offsetX(Symbol* self, const ZentuMethod*) { return self->offsetXField; }
int32_t Game_FontSymbol_get_offsetY(Symbol* self, const ZentuMethod*) { return self->offsetYField; }
int32_t Game_FontSymbol_get_width(Symbol* self, const ZentuMethod*) { return self->widthField; }
int32_t Game_FontSymbol_get_height(Symbol* self, const ZentuMethod*) { return self->heightField; }
int32_t Game_FontSymbol_get_advance(Symbol* self, const ZentuMethod*) { return self->advanceField; }
VornaEngine::Rect Game_FontSymbol_get_uvRect(Symbol* self, const ZentuMethod*) { return self->uvRectField; }
// Only the flag is cleared; the sprite and metrics stay as they are until Validate resolves them
// again.
void Game_FontSymbol_MarkAsChanged(Symbol* self, const ZentuMethod*) { self->validated = false; }

// Returns true once the sprite is found and the metrics are filled from it. A failure leaves the
// symbol unvalidated, so the next call tries again. After success the atlas is not compared, so
// switching atlases needs MarkAsChanged first.
bool Game_FontSymbol_Validate_Game_Atlas(Symbol* self, Game::Atlas* atlas, const ZentuMethod*)
{
    // Tested before the cached result, so even a validated symbol gives false without a live
    // atlas.
    if (!Alive(atlas))
        return false;
    if (self->validated)
        return self->sprite != nullptr;
    if (self->spriteName == nullptr || self->spriteName->length == 0)
        return false;
    self->sprite = atlas->GetSprite(self->spriteName);
    if (self->sprite == nullptr)
        return false;
    Texture* texture = atlas->texture();
    // The UV rectangle needs the texture's size. Without a texture the sprite is dropped again, so
    // no sprite is held without metrics to match.
    if (!Alive(texture))
    {
        self->sprite = nullptr;
        return false;
    }
    Game::SpriteRecord* s = self->sprite;
    const VornaEngine::Rect pixels{float(s->x), float(s->y), float(s->width), float(s->height)};
    self->uvRectField = Game::LayoutMath::PixelsToUV(pixels, texture->width(), texture->height());
    self->offsetXField = s->paddingLeft;
    self->offsetYField = s->paddingTop;
    self->widthField = s->width;
    self->heightField = s->height;
    // Padding on both sides counts towards the advance: 2 + 20 + 3 gives 25. The first operand is
    // 64-bit, so the whole sum is, and it is clamped only at the end.
    self->advanceField = SaturateToInt(int64_t(s->paddingLeft) + s->width + s->paddingRight);
    // Set last, once each field is filled, because later calls return early on it.
    self->validated = true;
    return true;
}
