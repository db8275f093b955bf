// Game.UIFont: the toolkit's font asset (bitmap glyphs on an atlas sprite or a material of its own, a
// wrapped dynamic font, or a forwarder along the replacement chain), its symbols, and the rebuild of the
// labels that use it.
#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using Font = Game::UIFont;
using Atlas = Game::Atlas;
using FontData = Game::BitmapFontData;
using Symbol = Game::FontSymbol;
using Record = Game::SpriteRecord;
using RectF = VornaEngine::Rect;

namespace bitmap_font
{
// Chains longer than this are taken to loop back on themselves; the walk stops at the font it reached.
constexpr int32_t kLongestChain = 64;

// With no live link the walk ends at once and returns the font it was given, so callers may use
// the result without a null check as long as f itself is not null. For A forwarding to B and B to
// C, it returns C. Inside a loop the result depends on the start: in a loop of three, 64 hops end
// one font further on.
Font* BitmapFontLastOf(Font* f)
{
    for (int32_t hops = 0; hops < kLongestChain && Alive(f->forwardRef); ++hops)
        f = f->forwardRef;
    return f;
}

using SymbolList = System_Collections_Generic_List_1_Game_FontSymbol_t;
// A null list counts as zero, so loops bounded by this count never reach SymbolItem with a null
// list.
inline int32_t SymbolCount(SymbolList* l)
{
    return l != nullptr ? Call_System_Collections_Generic_List_1_Game_FontSymbol_get_Count(l) : 0;
}
inline Symbol* SymbolItem(SymbolList* l, int32_t i)
{
    return Call_System_Collections_Generic_List_1_Game_FontSymbol_get_Item_Int32(l, i);
}

bool BitmapFontSameText(ManagedString* a, ManagedString* b)
{
    return Call_System_String_op_Equality_String_String(a, b);
}
// The comparison is exact, with no tolerance. The glyphRect setter uses it to skip a label rebuild
// when the same area is written again.
bool SameRect(const RectF& a, const RectF& b)
{
    return a.m_XMin == b.m_XMin && a.m_YMin == b.m_YMin && a.m_Width == b.m_Width && a.m_Height == b.m_Height;
}

// The symbols are taken from the end of the chain, so calling this on a forwarder marks the shared
// list and not its own. The count is read once before the loop, and null entries are skipped.
void MarkSymbolsChanged(Font* f)
{
    SymbolList* list = BitmapFontLastOf(f)->symbolList;
    for (int32_t i = 0, n = SymbolCount(list); i < n; ++i)
        if (Symbol* s = SymbolItem(list, i))
            s->MarkAsChanged();
}

// A missing or destroyed material or shader gives false, which get_premultipliedShader then stores
// as a settled "no".
bool ShaderIsPremultiplied(Material* m)
{
    Shader* s = Alive(m) ? m->shader() : nullptr;
    return Alive(s) && reinterpret_cast<System::String*>(s->name())->Contains(UI_TEXT(UIShader_PremultipliedMarker));
}
Texture* MainTextureOf(Material* m) { return Alive(m) ? m->mainTexture() : nullptr; }
} // namespace bitmap_font

void Game_UIFont_ctor(Font* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->uvArea = RectF{0, 0, 1, 1};
    self->glyphData = New_Game_BitmapFontData();
    self->ownPixelScale = 1.0f;
    self->symbolList = New_System_Collections_Generic_List_1_Game_FontSymbol();
    self->wrappedFontSize = 16;
    // -1 means not yet worked out. get_premultipliedShader turns it into 0 or 1 on first need, and
    // the atlas and material setters put it back to -1.
    self->premultipliedState = -1;
}

Font* Game_UIFont_get_last(Font* self, const ZentuMethod*) { return bitmap_font::BitmapFontLastOf(self); }
FontData* Game_UIFont_get_bitmapData(Font* self, const ZentuMethod*)
{
    return bitmap_font::BitmapFontLastOf(self)->glyphData;
}

// A destroyed atlas is returned as a plain null, so a caller may compare the result with nullptr.
Atlas* Game_UIFont_get_atlas(Font* self, const ZentuMethod*)
{
    Atlas* a = bitmap_font::BitmapFontLastOf(self)->atlasRef;
    return Alive(a) ? a : nullptr;
}
void Game_UIFont_set_atlas_Game_Atlas(Font* self, Atlas* value, const ZentuMethod*)
{
    // Writes go to the font at the end of the chain. Setting the atlas through a forwarder
    // therefore changes it for each font that forwards there.
    Font* f = bitmap_font::BitmapFontLastOf(self);
    if (Same(f->atlasRef, value))
        return;
    // What the font inherits has to be copied before atlasRef is overwritten below, because the
    // material is read from the old atlas.
    if (!Alive(value))
    {
        // The font keeps drawing from the old atlas's material and area once it is taken away.
        if (Alive(f->atlasRef))
            f->ownMaterial = f->atlasRef->spriteMaterial();
        if (f->cachedSprite != nullptr)
            f->uvArea = f->glyphRect();
    }
    // The stored shader answer belonged to the earlier setup. Left in place, it would be returned
    // for whatever material the font uses after the change.
    f->premultipliedState = -1;
    f->atlasRef = value;
    f->RefreshLabels();
}

// The sources are tried in a fixed order: the atlas's material, then the font's own, then the
// wrapped font's, then null. A live atlas wins even when its own material is missing.
Material* Game_UIFont_get_material(Font* self, const ZentuMethod*)
{
    Font* f = bitmap_font::BitmapFontLastOf(self);
    if (Alive(f->atlasRef))
        return f->atlasRef->spriteMaterial();
    if (Alive(f->ownMaterial))
    {
        // With both an own material and a wrapped font, the own material supplies the look and the
        // wrapped font supplies the texture. The texture is copied over on each read, so this
        // getter modifies ownMaterial; it is skipped when both are the same object.
        if (Alive(f->ownWrappedFont))
        {
            Material* fontMaterial = f->ownWrappedFont->material();
            if (Alive(fontMaterial) && !Same(fontMaterial, f->ownMaterial))
                f->ownMaterial->set_mainTexture(bitmap_font::MainTextureOf(fontMaterial));
        }
        return f->ownMaterial;
    }
    if (Alive(f->ownWrappedFont))
    {
        Material* fontMaterial = f->ownWrappedFont->material();
        return Alive(fontMaterial) ? fontMaterial : nullptr;
    }
    return nullptr;
}
// While an atlas is set, the value is stored and the labels are refreshed, but get_material goes
// on returning the atlas's material.
void Game_UIFont_set_material_VornaEngine_Material(Font* self, Material* value, const ZentuMethod*)
{
    Font* f = bitmap_font::BitmapFontLastOf(self);
    if (Same(f->ownMaterial, value))
        return;
    f->premultipliedState = -1;
    f->ownMaterial = value;
    f->RefreshLabels();
}

bool Game_UIFont_get_premultipliedShader(Font* self, const ZentuMethod*)
{
    Font* f = bitmap_font::BitmapFontLastOf(self);
    // The atlas answers for itself and nothing is cached here, so premultipliedState only matters
    // for fonts without a live atlas.
    if (Alive(f->atlasRef))
        return f->atlasRef->premultipliedAlpha();
    if (f->premultipliedState == -1)
        f->premultipliedState = bitmap_font::ShaderIsPremultiplied(f->material()) ? 1 : 0;
    return f->premultipliedState == 1;
}

VornaEngine::Texture2D* Game_UIFont_get_glyphTexture(Font* self, const ZentuMethod*)
{
    // The material getter already walks the chain, so self can be passed without resolving it
    // first.
    Texture* t = bitmap_font::MainTextureOf(self->material());
    return Alive(t) ? As<VornaEngine::Texture2D>(t) : nullptr;
}
Texture* Game_UIFont_get_wrappedFontTexture(Font* self, const ZentuMethod*)
{
    Font* f = bitmap_font::BitmapFontLastOf(self);
    if (!Alive(f->ownWrappedFont))
        return nullptr;
    return bitmap_font::MainTextureOf(f->ownWrappedFont->material());
}

RectF Game_UIFont_get_glyphRect(Font* self, const ZentuMethod*)
{
    // The counter is shared by all fonts and measures how deeply the calls are nested. It is
    // raised before the recursive call and lowered after it, so it returns to its former value
    // once the outermost call is done.
    static int32_t depth = 0; // follows the chain by recursion: a loop stops at the longest chain
    if (Alive(self->forwardRef) && depth < bitmap_font::kLongestChain)
    {
        ++depth;
        const RectF r = self->forwardRef->glyphRect();
        --depth;
        return r;
    }
    // The area is derived from the sprite only while spriteResolved is false. The spriteRecord
    // call below sets that flag when it has an atlas and a sprite name to look up, and later reads
    // then return the stored uvArea.
    if (Alive(self->atlasRef) && !self->spriteResolved)
    {
        Record* s = self->spriteRecord();
        Texture* t = self->atlasRef->texture();
        if (s != nullptr && Alive(t))
        {
            // In 64 bits: a stored record near the ends of the int range must not wrap.
            const RectF pixels{float(int64_t(s->x) - s->paddingLeft), float(int64_t(s->y) - s->paddingTop),
                               float(int64_t(s->width) + s->paddingLeft + s->paddingRight),
                               float(int64_t(s->height) + s->paddingTop + s->paddingBottom)};
            // The area covers the sprite with its padding. A sprite at 10, 20 sized 30 by 40, with
            // padding left 1, top 2, right 3 and bottom 4, gives a rectangle at 9, 18 sized 34 by
            // 46 before it is converted.
            self->uvArea = Game::LayoutMath::PixelsToUV(pixels, t->width(), t->height());
            // The trim reads both the uvArea just written and the cached sprite, so it has to come
            // after the two steps above.
            if (s->hasPadding())
                self->TrimToSprite();
        }
    }
    return self->uvArea;
}
void Game_UIFont_set_glyphRect_VornaEngine_Rect(Font* self, RectF value, const ZentuMethod*)
{
    Font* f = bitmap_font::BitmapFontLastOf(self);
    if (f->spriteRecord() != nullptr) // the atlas sprite decides the area
        return;
    if (bitmap_font::SameRect(f->uvArea, value))
        return;
    f->uvArea = value;
    f->RefreshLabels();
}

ManagedString* Game_UIFont_get_spriteName(Font* self, const ZentuMethod*)
{
    FontData* d = bitmap_font::BitmapFontLastOf(self)->glyphData;
    return d != nullptr ? d->spriteName() : nullptr;
}
void Game_UIFont_set_spriteName_String(Font* self, ManagedString* value, const ZentuMethod*)
{
    Font* f = bitmap_font::BitmapFontLastOf(self);
    // The font at the end of the chain must have glyph data here. The getter tolerates its
    // absence, the setter does not.
    FontData* d = zentu::gen::NotNull(f->glyphData);
    if (bitmap_font::BitmapFontSameText(d->spriteName(), value))
        return;
    // The name is stored before the refresh. RefreshLabels drops the cached record, so the next
    // spriteRecord read searches the atlas for the new name.
    d->set_spriteName(value);
    f->RefreshLabels();
}

Record* Game_UIFont_get_spriteRecord(Font* self, const ZentuMethod*)
{
    using namespace bitmap_font;
    Font* f = BitmapFontLastOf(self);
    // Only a record that was found is served from the cache. After a miss, or after RefreshLabels
    // has cleared the record, the lookup below runs again.
    if (f->spriteResolved && f->cachedSprite != nullptr)
        return f->cachedSprite;
    if (!f->spriteResolved)
        f->cachedSprite = nullptr;
    FontData* d = f->glyphData;
    if (Alive(f->atlasRef) && d != nullptr && !IsEmpty(d->spriteName()))
    {
        f->cachedSprite = f->atlasRef->GetSprite(d->spriteName());
        if (f->cachedSprite == nullptr)
        {
            // When the stored name is not in the atlas, the font's own object name is tried. If
            // that fails too, the stored name is cleared.
            f->cachedSprite = f->atlasRef->GetSprite(f->name());
            if (f->cachedSprite == nullptr)
                d->set_spriteName(nullptr);
        }
        f->spriteResolved = true;
    }
    // Symbols are marked whenever the cached path was not taken, even when no sprite was found.
    MarkSymbolsChanged(f);
    return f->cachedSprite;
}

float Game_UIFont_get_pixelScale(Font* self, const ZentuMethod*)
{
    Font* f = bitmap_font::BitmapFontLastOf(self);
    return Alive(f->atlasRef) ? f->atlasRef->pixelSize() : f->ownPixelScale;
}
void Game_UIFont_set_pixelScale_Single(Font* self, float value, const ZentuMethod*)
{
    Font* f = bitmap_font::BitmapFontLastOf(self);
    // With an atlas the scale belongs to the atlas: the value is passed on before the clamp below,
    // and no labels are refreshed from here.
    if (Alive(f->atlasRef))
    {
        f->atlasRef->set_pixelSize(value);
        return;
    }
    // The value is limited to 0.25 to 4 before it is compared, so 0.1 becomes 0.25, and setting 9
    // on a font already at 4 causes no refresh.
    value = value < 0.25f ? 0.25f : (value > 4.0f ? 4.0f : value);
    if (value == f->ownPixelScale)
        return;
    f->ownPixelScale = value;
    f->RefreshLabels();
}

int32_t Game_UIFont_get_defaultSize(Font* self, const ZentuMethod*)
{
    Font* f = bitmap_font::BitmapFontLastOf(self);
    if (Alive(f->ownWrappedFont))
        return f->wrappedFontSize;
    return f->glyphData != nullptr ? f->glyphData->nominalSize() : 0;
}
// The size is stored without refreshing the labels. The getter returns it only while a wrapped
// font is set and otherwise reads the glyph data's nominal size.
void Game_UIFont_set_defaultSize_Int32(Font* self, int32_t value, const ZentuMethod*)
{
    bitmap_font::BitmapFontLastOf(self)->wrappedFontSize = value;
}
int32_t Game_UIFont_get_nominalSize(Font* self, const ZentuMethod*) { return self->defaultSize(); }
void Game_UIFont_set_nominalSize_Int32(Font* self, int32_t value, const ZentuMethod*) { self->set_defaultSize(value); }

bool Game_UIFont_get_wrapsEngineFont(Font* self, const ZentuMethod*)
{
    return Alive(bitmap_font::BitmapFontLastOf(self)->ownWrappedFont);
}
VornaEngine::Font* Game_UIFont_get_wrappedFont(Font* self, const ZentuMethod*)
{
    VornaEngine::Font* font = bitmap_font::BitmapFontLastOf(self)->ownWrappedFont;
    return Alive(font) ? font : nullptr;
}
void Game_UIFont_set_wrappedFont_VornaEngine_Font(Font* self, VornaEngine::Font* value, const ZentuMethod*)
{
    Font* f = bitmap_font::BitmapFontLastOf(self);
    if (Same(f->ownWrappedFont, value))
        return;
    // The own material is dropped while the old wrapped font is still in place. If there was one,
    // set_material refreshes the labels itself, so they are rebuilt once here and once more after
    // the new font is stored.
    if (Alive(f->ownWrappedFont))
        f->set_material(nullptr);
    f->ownWrappedFont = value;
    f->RefreshLabels();
}
int32_t Game_UIFont_get_wrappedFontStyle(Font* self, const ZentuMethod*)
{
    return bitmap_font::BitmapFontLastOf(self)->ownWrappedFontStyle;
}
void Game_UIFont_set_wrappedFontStyle_VornaEngine_FontStyle(Font* self, int32_t value, const ZentuMethod*)
{
    Font* f = bitmap_font::BitmapFontLastOf(self);
    if (f->ownWrappedFontStyle == value)
        return;
    f->ownWrappedFontStyle = value;
    f->RefreshLabels();
}

// Unlike most getters here, this one returns the next link of this very font and not the end of
// the chain.
Font* Game_UIFont_get_forwardTo(Font* self, const ZentuMethod*)
{
    return Alive(self->forwardRef) ? self->forwardRef : nullptr;
}
void Game_UIFont_set_forwardTo_Game_UIFont(Font* self, Font* value, const ZentuMethod*)
{
    // Forwarding to itself is taken as a request to remove the link.
    if (Same(value, self))
        value = nullptr;
    if (Same(self->forwardRef, value))
        return;
    if (Alive(value) && Same(value->forwardRef, self))
        value->forwardRef = nullptr; // two fonts forwarding to each other: the older link goes
    // If B forwards to C and C to A, setting A to B is caught here because B leads back to A. A
    // then keeps the link it had.
    if (Alive(value) && value->LeadsTo(self))
    {
        // A longer loop would make every property walk it for ever: refused.
        LogWarning(UI_TEXT(UIFont_ForwardLoopRefused));
        return;
    }
    // The refresh runs once before the link changes, while the old target can still be reached,
    // and once after it, so labels related to either chain are rebuilt.
    if (Alive(self->forwardRef))
        self->RefreshLabels();
    self->forwardRef = value;
    self->RefreshLabels();
}

// This looks at the font's own fields and does not follow the chain: a forwarder without data of
// its own answers false even if its target has glyphs.
bool Game_UIFont_get_hasGlyphs(Font* self, const ZentuMethod*)
{
    return Alive(self->ownWrappedFont) || (self->glyphData != nullptr && self->glyphData->isValid());
}
bool Game_UIFont_get_hasSymbolEntries(Font* self, const ZentuMethod*)
{
    return bitmap_font::SymbolCount(bitmap_font::BitmapFontLastOf(self)->symbolList) > 0;
}
System_Collections_Generic_List_1_Game_FontSymbol_t* Game_UIFont_get_symbolEntries(Font* self, const ZentuMethod*)
{
    return bitmap_font::BitmapFontLastOf(self)->symbolList;
}
// Without glyph data the size is reported as 1, not 0, and the height getter does the same.
int32_t Game_UIFont_get_glyphTextureWidth(Font* self, const ZentuMethod*)
{
    FontData* d = bitmap_font::BitmapFontLastOf(self)->glyphData;
    return d != nullptr ? d->textureWidth() : 1;
}
int32_t Game_UIFont_get_glyphTextureHeight(Font* self, const ZentuMethod*)
{
    FontData* d = bitmap_font::BitmapFontLastOf(self)->glyphData;
    return d != nullptr ? d->textureHeight() : 1;
}

void Game_UIFont_RefreshLabels(Font* self, const ZentuMethod*)
{
    // The counter limits the walk along forwardRef in case the links form a loop. It is lowered
    // again before the label search, so a refresh started from inside a label setter does not
    // count as another hop.
    static int32_t depth = 0;
    if (depth > bitmap_font::kLongestChain)
        return;
    ++depth;
    if (Alive(self->forwardRef))
        self->forwardRef->RefreshLabels();
    --depth;
    self->cachedSprite = nullptr;
    // The object search runs once for each font visited, so refreshing a font with two links ahead
    // of it searches three times.
    ManagedArray* labels = VornaEngine::Object::FindObjectsOfType(TypeObject(zentu::gen::kType_Game_UILabel));
    for (int32_t i = 0; i < Length(labels); ++i)
    {
        auto* label = At<Game::UILabel*>(labels, i);
        if (!Alive(label) || !Enabled(label) ||
            !Call_Game_MivuTools_GetActive_VornaEngine_Behaviour(zentu::gen::Upcast<VornaEngine::Behaviour>(label)))
            continue;
        Font* font = label->bitmapFontField;
        if (!Game::UIFont::AreRelated(font, self))
            continue;
        // The font is taken away and given back so that the second assignment is a real change of
        // value for the label.
        label->set_bitmapFont(nullptr);
        label->set_bitmapFont(font);
    }
    bitmap_font::MarkSymbolsChanged(self);
}

void Game_UIFont_TrimToSprite(Font* self, const ZentuMethod*)
{
    Texture* t = Alive(self->atlasRef) ? self->atlasRef->texture() : nullptr;
    Record* s = self->cachedSprite;
    if (!Alive(t) || s == nullptr || self->glyphData == nullptr)
        return;
    const RectF p = Game::LayoutMath::UVToPixels(self->uvArea, t->width(), t->height(), true);
    const float xMin = float(s->x), yMin = float(s->y), xMax = float(int64_t(s->x) + s->width),
                yMax = float(int64_t(s->y) + s->height);
    // The bounds are given relative to the padded area's corner. A sprite at x 10 with width 30
    // and left padding 1 has its area starting at 9, so the horizontal bounds passed on are 1 and
    // 31.
    self->glyphData->Trim(RoundToInt(xMin - p.m_XMin), RoundToInt(yMin - p.m_YMin), RoundToInt(xMax - p.m_XMin),
                          RoundToInt(yMax - p.m_YMin));
}

// The search starts with the font itself, so a live font leads to itself. It examines at most 65
// fonts, the same reach as BitmapFontLastOf, and so ends even in a loop.
bool Game_UIFont_LeadsTo_Game_UIFont(Font* self, Font* font, const ZentuMethod*)
{
    if (!Alive(font))
        return false;
    Font* f = self;
    for (int32_t hops = 0; hops <= bitmap_font::kLongestChain && Alive(f); ++hops)
    {
        if (Same(f, font))
            return true;
        f = f->forwardRef;
    }
    return false;
}

bool Game_UIFont_AreRelated_Game_UIFont_Game_UIFont(Font* a, Font* b, const ZentuMethod*)
{
    if (!Alive(a) || !Alive(b))
        return false;
    // Two fonts that wrap engine fonts count as related when the first font names agree, even with
    // no link between them. Empty name lists prove nothing and fall through to the link test.
    if (a->wrapsEngineFont() && b->wrapsEngineFont())
    {
        ManagedArray* na = a->wrappedFont()->fontNames();
        ManagedArray* nb = b->wrappedFont()->fontNames();
        if (Length(na) > 0 && Length(nb) > 0 &&
            bitmap_font::BitmapFontSameText(At<ManagedString*>(na, 0), At<ManagedString*>(nb, 0)))
            return true;
    }
    // The links are followed in both directions, but two fonts that merely forward to the same
    // third font are not related by this test.
    return Same(a, b) || a->LeadsTo(b) || b->LeadsTo(a);
}

// Symbols are matched by their character sequence, and the first match in list order is returned.
// With create set, a missing symbol is appended with its sequence only; filling in the sprite and
// refreshing the labels is left to the caller.
Symbol* Game_UIFont_SymbolFor_String_Boolean(Font* self, ManagedString* sequence, bool create, const ZentuMethod*)
{
    using namespace bitmap_font;
    SymbolList* list = self->symbolList;
    for (int32_t i = 0, n = SymbolCount(list); i < n; ++i)
    {
        Symbol* s = SymbolItem(list, i);
        if (s != nullptr && BitmapFontSameText(s->sequence, sequence))
            return s;
    }
    if (!create)
        return nullptr;
    if (list == nullptr)
        self->symbolList = list = New_System_Collections_Generic_List_1_Game_FontSymbol();
    Symbol* s = New_Game_FontSymbol();
    s->sequence = sequence;
    Call_System_Collections_Generic_List_1_Game_FontSymbol_Add_T(list, s);
    return s;
}
void Game_UIFont_DefineSymbol_String_String(Font* self, ManagedString* sequence, ManagedString* spriteName,
                                            const ZentuMethod*)
{
    // A sequence that is already defined gets its sprite name replaced and no second entry is
    // added.
    Symbol* s = self->SymbolFor(sequence, true);
    s->spriteName = spriteName;
    self->RefreshLabels();
}
void Game_UIFont_DropSymbol_String(Font* self, ManagedString* sequence, const ZentuMethod*)
{
    Symbol* s = self->SymbolFor(sequence, false);
    bitmap_font::SymbolList* list = bitmap_font::BitmapFontLastOf(self)->symbolList;
    if (s != nullptr && list != nullptr)
        Call_System_Collections_Generic_List_1_Game_FontSymbol_Remove_T(list, s);
    self->RefreshLabels();
}
void Game_UIFont_ChangeSymbolSequence_String_String(Font* self, ManagedString* before, ManagedString* after,
                                                    const ZentuMethod*)
{
    if (Symbol* s = self->SymbolFor(before, false))
    {
        s->sequence = after;
        s->cachedLength = 0; // measured again from the new sequence
    }
    self->RefreshLabels();
}
// A sprite counts as used when it is the font's own sprite or that of one of the symbols on the
// chain's last font. An empty name matches nothing.
bool Game_UIFont_ReferencesSprite_String(Font* self, ManagedString* name, const ZentuMethod*)
{
    using namespace bitmap_font;
    if (IsEmpty(name))
        return false;
    if (BitmapFontSameText(name, self->spriteName()))
        return true;
    SymbolList* list = BitmapFontLastOf(self)->symbolList;
    for (int32_t i = 0, n = SymbolCount(list); i < n; ++i)
    {
        Symbol* s = SymbolItem(list, i);
        if (s != nullptr && BitmapFontSameText(name, s->spriteName))
            return true;
    }
    return false;
}

// The list order decides between overlapping symbols, not the length. If ":)" stands before ":))",
// the text ":))" yields ":)" as long as that entry validates.
Symbol* Game_UIFont_SymbolAt_String_Int32_Int32(Font* self, ManagedString* text, int32_t offset, int32_t textLength,
                                                const ZentuMethod*)
{
    using namespace bitmap_font;
    SymbolList* list = self->symbolList;
    const int32_t n = SymbolCount(list);
    if (n == 0 || text == nullptr || offset < 0)
        return nullptr;
    // The caller's length is trusted only as far as the text really reaches.
    if (textLength > text->length)
        textLength = text->length;
    Atlas* atlas = self->atlas();
    for (int32_t i = 0; i < n; ++i)
    {
        Symbol* s = SymbolItem(list, i);
        if (s == nullptr)
            continue;
        const int32_t length = s->length();
        // The length is compared with the room left, so a two-character symbol at offset 4 of a
        // five-character text is skipped. Together with the check on the sequence's own length,
        // this keeps the loop below inside both strings.
        if (length == 0 || length > textLength - offset || s->sequence == nullptr || s->sequence->length < length)
            continue;
        bool match = true;
        for (int32_t k = 0; k < length && match; ++k)
            match = s->sequence->chars[k] == text->chars[offset + k];
        // Validation against the atlas is left until the characters agree. A match that fails it
        // does not end the search, so a later entry may still be returned.
        if (match && s->Validate(atlas))
            return s;
    }
    return nullptr;
}
