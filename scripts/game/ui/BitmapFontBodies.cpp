// Game.UIFont: the toolkit's font asset (bitmap glyphs on an atlas sprite or a material of its own, a
// wrapped dynamic font, or a forwarder along the replacement chain), its symbols, and the rebuild of the
// labels that use it.
#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using Font = Game_UIFont_t;
using Atlas = Game_Atlas_t;
using FontData = Game_BitmapFontData_t;
using Symbol = Game_FontSymbol_t;
using Record = Game_SpriteRecord_t;
using RectF = VornaEngine_Rect_t;

namespace bitmap_font
{
// Chains longer than this are taken to loop back on themselves; the walk stops at the font it reached.
constexpr int32_t kLongestChain = 64;

Font* BitmapFontLastOf(Font* f)
{
    for (int32_t hops = 0; hops < kLongestChain && Alive(f->forwardRef); ++hops)
        f = f->forwardRef;
    return f;
}

using SymbolList = System_Collections_Generic_List_1_Game_FontSymbol_t;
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
bool SameRect(const RectF& a, const RectF& b)
{
    return a.m_XMin == b.m_XMin && a.m_YMin == b.m_YMin && a.m_Width == b.m_Width && a.m_Height == b.m_Height;
}

void MarkSymbolsChanged(Font* f)
{
    SymbolList* list = BitmapFontLastOf(f)->symbolList;
    for (int32_t i = 0, n = SymbolCount(list); i < n; ++i)
        if (Symbol* s = SymbolItem(list, i))
            Call_Game_FontSymbol_MarkAsChanged(s);
}

bool ShaderIsPremultiplied(Material* m)
{
    Shader* s = Alive(m) ? Call_VornaEngine_Material_get_shader(m) : nullptr;
    return Alive(s) &&
           Call_System_String_Contains_String(reinterpret_cast<System_String_t*>(Call_VornaEngine_Object_get_name(s)),
                                              UI_TEXT(UIShader_PremultipliedMarker));
}
Texture* MainTextureOf(Material* m) { return Alive(m) ? Call_VornaEngine_Material_get_mainTexture(m) : nullptr; }
} // namespace bitmap_font

void Game_UIFont_ctor(Font* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->uvArea = RectF{0, 0, 1, 1};
    self->glyphData = New_Game_BitmapFontData();
    self->ownPixelScale = 1.0f;
    self->symbolList = New_System_Collections_Generic_List_1_Game_FontSymbol();
    self->wrappedFontSize = 16;
    self->premultipliedState = -1;
}

Font* Game_UIFont_get_last(Font* self, const ZentuMethod*) { return bitmap_font::BitmapFontLastOf(self); }
FontData* Game_UIFont_get_bitmapData(Font* self, const ZentuMethod*)
{
    return bitmap_font::BitmapFontLastOf(self)->glyphData;
}

Atlas* Game_UIFont_get_atlas(Font* self, const ZentuMethod*)
{
    Atlas* a = bitmap_font::BitmapFontLastOf(self)->atlasRef;
    return Alive(a) ? a : nullptr;
}
void Game_UIFont_set_atlas_Game_Atlas(Font* self, Atlas* value, const ZentuMethod*)
{
    Font* f = bitmap_font::BitmapFontLastOf(self);
    if (Same(f->atlasRef, value))
        return;
    if (!Alive(value))
    {
        // The font keeps drawing from the old atlas's material and area once it is taken away.
        if (Alive(f->atlasRef))
            f->ownMaterial = Call_Game_Atlas_get_spriteMaterial(f->atlasRef);
        if (f->cachedSprite != nullptr)
            f->uvArea = Call_Game_UIFont_get_glyphRect(f);
    }
    f->premultipliedState = -1;
    f->atlasRef = value;
    Call_Game_UIFont_RefreshLabels(f);
}

Material* Game_UIFont_get_material(Font* self, const ZentuMethod*)
{
    Font* f = bitmap_font::BitmapFontLastOf(self);
    if (Alive(f->atlasRef))
        return Call_Game_Atlas_get_spriteMaterial(f->atlasRef);
    if (Alive(f->ownMaterial))
    {
        if (Alive(f->ownWrappedFont))
        {
            Material* fontMaterial = Call_VornaEngine_Font_get_material(f->ownWrappedFont);
            if (Alive(fontMaterial) && !Same(fontMaterial, f->ownMaterial))
                Call_VornaEngine_Material_set_mainTexture_VornaEngine_Texture(f->ownMaterial,
                                                                              bitmap_font::MainTextureOf(fontMaterial));
        }
        return f->ownMaterial;
    }
    if (Alive(f->ownWrappedFont))
    {
        Material* fontMaterial = Call_VornaEngine_Font_get_material(f->ownWrappedFont);
        return Alive(fontMaterial) ? fontMaterial : nullptr;
    }
    return nullptr;
}
void Game_UIFont_set_material_VornaEngine_Material(Font* self, Material* value, const ZentuMethod*)
{
    Font* f = bitmap_font::BitmapFontLastOf(self);
    if (Same(f->ownMaterial, value))
        return;
    f->premultipliedState = -1;
    f->ownMaterial = value;
    Call_Game_UIFont_RefreshLabels(f);
}

bool Game_UIFont_get_premultipliedShader(Font* self, const ZentuMethod*)
{
    Font* f = bitmap_font::BitmapFontLastOf(self);
    if (Alive(f->atlasRef))
        return Call_Game_Atlas_get_premultipliedAlpha(f->atlasRef);
    if (f->premultipliedState == -1)
        f->premultipliedState = bitmap_font::ShaderIsPremultiplied(Call_Game_UIFont_get_material(f)) ? 1 : 0;
    return f->premultipliedState == 1;
}

VornaEngine_Texture2D_t* Game_UIFont_get_glyphTexture(Font* self, const ZentuMethod*)
{
    Texture* t = bitmap_font::MainTextureOf(Call_Game_UIFont_get_material(self));
    return Alive(t) ? As<VornaEngine_Texture2D_t>(t) : nullptr;
}
Texture* Game_UIFont_get_wrappedFontTexture(Font* self, const ZentuMethod*)
{
    Font* f = bitmap_font::BitmapFontLastOf(self);
    if (!Alive(f->ownWrappedFont))
        return nullptr;
    return bitmap_font::MainTextureOf(Call_VornaEngine_Font_get_material(f->ownWrappedFont));
}

RectF Game_UIFont_get_glyphRect(Font* self, const ZentuMethod*)
{
    static int32_t depth = 0; // follows the chain by recursion: a loop stops at the longest chain
    if (Alive(self->forwardRef) && depth < bitmap_font::kLongestChain)
    {
        ++depth;
        const RectF r = Call_Game_UIFont_get_glyphRect(self->forwardRef);
        --depth;
        return r;
    }
    if (Alive(self->atlasRef) && !self->spriteResolved)
    {
        Record* s = Call_Game_UIFont_get_spriteRecord(self);
        Texture* t = Call_Game_Atlas_get_texture(self->atlasRef);
        if (s != nullptr && Alive(t))
        {
            // In 64 bits: a stored record near the ends of the int range must not wrap.
            const RectF pixels{float(int64_t(s->x) - s->paddingLeft), float(int64_t(s->y) - s->paddingTop),
                               float(int64_t(s->width) + s->paddingLeft + s->paddingRight),
                               float(int64_t(s->height) + s->paddingTop + s->paddingBottom)};
            self->uvArea = Call_Game_LayoutMath_PixelsToUV_VornaEngine_Rect_Int32_Int32(
                pixels, CallVirtual_VornaEngine_Texture_get_width(t), CallVirtual_VornaEngine_Texture_get_height(t));
            if (Call_Game_SpriteRecord_get_hasPadding(s))
                Call_Game_UIFont_TrimToSprite(self);
        }
    }
    return self->uvArea;
}
void Game_UIFont_set_glyphRect_VornaEngine_Rect(Font* self, RectF value, const ZentuMethod*)
{
    Font* f = bitmap_font::BitmapFontLastOf(self);
    if (Call_Game_UIFont_get_spriteRecord(f) != nullptr) // the atlas sprite decides the area
        return;
    if (bitmap_font::SameRect(f->uvArea, value))
        return;
    f->uvArea = value;
    Call_Game_UIFont_RefreshLabels(f);
}

ManagedString* Game_UIFont_get_spriteName(Font* self, const ZentuMethod*)
{
    FontData* d = bitmap_font::BitmapFontLastOf(self)->glyphData;
    return d != nullptr ? Call_Game_BitmapFontData_get_spriteName(d) : nullptr;
}
void Game_UIFont_set_spriteName_String(Font* self, ManagedString* value, const ZentuMethod*)
{
    Font* f = bitmap_font::BitmapFontLastOf(self);
    FontData* d = zentu::gen::NotNull(f->glyphData);
    if (bitmap_font::BitmapFontSameText(Call_Game_BitmapFontData_get_spriteName(d), value))
        return;
    Call_Game_BitmapFontData_set_spriteName_String(d, value);
    Call_Game_UIFont_RefreshLabels(f);
}

Record* Game_UIFont_get_spriteRecord(Font* self, const ZentuMethod*)
{
    using namespace bitmap_font;
    Font* f = BitmapFontLastOf(self);
    if (f->spriteResolved && f->cachedSprite != nullptr)
        return f->cachedSprite;
    if (!f->spriteResolved)
        f->cachedSprite = nullptr;
    FontData* d = f->glyphData;
    if (Alive(f->atlasRef) && d != nullptr && !IsEmpty(Call_Game_BitmapFontData_get_spriteName(d)))
    {
        f->cachedSprite = Call_Game_Atlas_GetSprite_String(f->atlasRef, Call_Game_BitmapFontData_get_spriteName(d));
        if (f->cachedSprite == nullptr)
        {
            f->cachedSprite = Call_Game_Atlas_GetSprite_String(f->atlasRef, Call_VornaEngine_Object_get_name(f));
            if (f->cachedSprite == nullptr)
                Call_Game_BitmapFontData_set_spriteName_String(d, nullptr);
        }
        f->spriteResolved = true;
    }
    MarkSymbolsChanged(f);
    return f->cachedSprite;
}

float Game_UIFont_get_pixelScale(Font* self, const ZentuMethod*)
{
    Font* f = bitmap_font::BitmapFontLastOf(self);
    return Alive(f->atlasRef) ? Call_Game_Atlas_get_pixelSize(f->atlasRef) : f->ownPixelScale;
}
void Game_UIFont_set_pixelScale_Single(Font* self, float value, const ZentuMethod*)
{
    Font* f = bitmap_font::BitmapFontLastOf(self);
    if (Alive(f->atlasRef))
    {
        Call_Game_Atlas_set_pixelSize_Single(f->atlasRef, value);
        return;
    }
    value = value < 0.25f ? 0.25f : (value > 4.0f ? 4.0f : value);
    if (value == f->ownPixelScale)
        return;
    f->ownPixelScale = value;
    Call_Game_UIFont_RefreshLabels(f);
}

int32_t Game_UIFont_get_defaultSize(Font* self, const ZentuMethod*)
{
    Font* f = bitmap_font::BitmapFontLastOf(self);
    if (Alive(f->ownWrappedFont))
        return f->wrappedFontSize;
    return f->glyphData != nullptr ? Call_Game_BitmapFontData_get_nominalSize(f->glyphData) : 0;
}
void Game_UIFont_set_defaultSize_Int32(Font* self, int32_t value, const ZentuMethod*)
{
    bitmap_font::BitmapFontLastOf(self)->wrappedFontSize = value;
}
int32_t Game_UIFont_get_nominalSize(Font* self, const ZentuMethod*) { return Call_Game_UIFont_get_defaultSize(self); }
void Game_UIFont_set_nominalSize_Int32(Font* self, int32_t value, const ZentuMethod*)
{
    Call_Game_UIFont_set_defaultSize_Int32(self, value);
}

bool Game_UIFont_get_wrapsEngineFont(Font* self, const ZentuMethod*)
{
    return Alive(bitmap_font::BitmapFontLastOf(self)->ownWrappedFont);
}
VornaEngine_Font_t* Game_UIFont_get_wrappedFont(Font* self, const ZentuMethod*)
{
    VornaEngine_Font_t* font = bitmap_font::BitmapFontLastOf(self)->ownWrappedFont;
    return Alive(font) ? font : nullptr;
}
void Game_UIFont_set_wrappedFont_VornaEngine_Font(Font* self, VornaEngine_Font_t* value, const ZentuMethod*)
{
    Font* f = bitmap_font::BitmapFontLastOf(self);
    if (Same(f->ownWrappedFont, value))
        return;
    if (Alive(f->ownWrappedFont))
        Call_Game_UIFont_set_material_VornaEngine_Material(f, nullptr);
    f->ownWrappedFont = value;
    Call_Game_UIFont_RefreshLabels(f);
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
    Call_Game_UIFont_RefreshLabels(f);
}

Font* Game_UIFont_get_forwardTo(Font* self, const ZentuMethod*)
{
    return Alive(self->forwardRef) ? self->forwardRef : nullptr;
}
void Game_UIFont_set_forwardTo_Game_UIFont(Font* self, Font* value, const ZentuMethod*)
{
    if (Same(value, self))
        value = nullptr;
    if (Same(self->forwardRef, value))
        return;
    if (Alive(value) && Same(value->forwardRef, self))
        value->forwardRef = nullptr; // two fonts forwarding to each other: the older link goes
    if (Alive(value) && Call_Game_UIFont_LeadsTo_Game_UIFont(value, self))
    {
        // A longer loop would make every property walk it for ever: refused.
        LogWarning(UI_TEXT(UIFont_ForwardLoopRefused));
        return;
    }
    if (Alive(self->forwardRef))
        Call_Game_UIFont_RefreshLabels(self);
    self->forwardRef = value;
    Call_Game_UIFont_RefreshLabels(self);
}

bool Game_UIFont_get_hasGlyphs(Font* self, const ZentuMethod*)
{
    return Alive(self->ownWrappedFont) ||
           (self->glyphData != nullptr && Call_Game_BitmapFontData_get_isValid(self->glyphData));
}
bool Game_UIFont_get_hasSymbolEntries(Font* self, const ZentuMethod*)
{
    return bitmap_font::SymbolCount(bitmap_font::BitmapFontLastOf(self)->symbolList) > 0;
}
System_Collections_Generic_List_1_Game_FontSymbol_t* Game_UIFont_get_symbolEntries(Font* self, const ZentuMethod*)
{
    return bitmap_font::BitmapFontLastOf(self)->symbolList;
}
int32_t Game_UIFont_get_glyphTextureWidth(Font* self, const ZentuMethod*)
{
    FontData* d = bitmap_font::BitmapFontLastOf(self)->glyphData;
    return d != nullptr ? Call_Game_BitmapFontData_get_textureWidth(d) : 1;
}
int32_t Game_UIFont_get_glyphTextureHeight(Font* self, const ZentuMethod*)
{
    FontData* d = bitmap_font::BitmapFontLastOf(self)->glyphData;
    return d != nullptr ? Call_Game_BitmapFontData_get_textureHeight(d) : 1;
}

void Game_UIFont_RefreshLabels(Font* self, const ZentuMethod*)
{
    static int32_t depth = 0;
    if (depth > bitmap_font::kLongestChain)
        return;
    ++depth;
    if (Alive(self->forwardRef))
        Call_Game_UIFont_RefreshLabels(self->forwardRef);
    --depth;
    self->cachedSprite = nullptr;
    ManagedArray* labels =
        Call_VornaEngine_Object_FindObjectsOfType_System_Type(TypeObject(zentu::gen::kType_Game_UILabel));
    for (int32_t i = 0; i < Length(labels); ++i)
    {
        auto* label = At<Game_UILabel_t*>(labels, i);
        if (!Alive(label) || !Enabled(label) ||
            !Call_Game_MivuTools_GetActive_VornaEngine_Behaviour(reinterpret_cast<VornaEngine_Behaviour_t*>(label)))
            continue;
        Font* font = label->bitmapFontField;
        if (!Call_Game_UIFont_AreRelated_Game_UIFont_Game_UIFont(font, self))
            continue;
        Call_Game_UILabel_set_bitmapFont_Game_UIFont(label, nullptr);
        Call_Game_UILabel_set_bitmapFont_Game_UIFont(label, font);
    }
    bitmap_font::MarkSymbolsChanged(self);
}

void Game_UIFont_TrimToSprite(Font* self, const ZentuMethod*)
{
    Texture* t = Alive(self->atlasRef) ? Call_Game_Atlas_get_texture(self->atlasRef) : nullptr;
    Record* s = self->cachedSprite;
    if (!Alive(t) || s == nullptr || self->glyphData == nullptr)
        return;
    const RectF p = Call_Game_LayoutMath_UVToPixels_VornaEngine_Rect_Int32_Int32_Boolean(
        self->uvArea, CallVirtual_VornaEngine_Texture_get_width(t), CallVirtual_VornaEngine_Texture_get_height(t),
        true);
    const float xMin = float(s->x), yMin = float(s->y), xMax = float(int64_t(s->x) + s->width),
                yMax = float(int64_t(s->y) + s->height);
    Call_Game_BitmapFontData_Trim_Int32_Int32_Int32_Int32(self->glyphData, RoundToInt(xMin - p.m_XMin),
                                                          RoundToInt(yMin - p.m_YMin), RoundToInt(xMax - p.m_XMin),
                                                          RoundToInt(yMax - p.m_YMin));
}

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
    if (Call_Game_UIFont_get_wrapsEngineFont(a) && Call_Game_UIFont_get_wrapsEngineFont(b))
    {
        ManagedArray* na = Call_VornaEngine_Font_get_fontNames(Call_Game_UIFont_get_wrappedFont(a));
        ManagedArray* nb = Call_VornaEngine_Font_get_fontNames(Call_Game_UIFont_get_wrappedFont(b));
        if (Length(na) > 0 && Length(nb) > 0 &&
            bitmap_font::BitmapFontSameText(At<ManagedString*>(na, 0), At<ManagedString*>(nb, 0)))
            return true;
    }
    return Same(a, b) || Call_Game_UIFont_LeadsTo_Game_UIFont(a, b) || Call_Game_UIFont_LeadsTo_Game_UIFont(b, a);
}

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
    Symbol* s = Call_Game_UIFont_SymbolFor_String_Boolean(self, sequence, true);
    s->spriteName = spriteName;
    Call_Game_UIFont_RefreshLabels(self);
}
void Game_UIFont_DropSymbol_String(Font* self, ManagedString* sequence, const ZentuMethod*)
{
    Symbol* s = Call_Game_UIFont_SymbolFor_String_Boolean(self, sequence, false);
    bitmap_font::SymbolList* list = bitmap_font::BitmapFontLastOf(self)->symbolList;
    if (s != nullptr && list != nullptr)
        Call_System_Collections_Generic_List_1_Game_FontSymbol_Remove_T(list, s);
    Call_Game_UIFont_RefreshLabels(self);
}
void Game_UIFont_ChangeSymbolSequence_String_String(Font* self, ManagedString* before, ManagedString* after,
                                                    const ZentuMethod*)
{
    if (Symbol* s = Call_Game_UIFont_SymbolFor_String_Boolean(self, before, false))
    {
        s->sequence = after;
        s->cachedLength = 0; // measured again from the new sequence
    }
    Call_Game_UIFont_RefreshLabels(self);
}
bool Game_UIFont_ReferencesSprite_String(Font* self, ManagedString* name, const ZentuMethod*)
{
    using namespace bitmap_font;
    if (IsEmpty(name))
        return false;
    if (BitmapFontSameText(name, Call_Game_UIFont_get_spriteName(self)))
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
    Atlas* atlas = Call_Game_UIFont_get_atlas(self);
    for (int32_t i = 0; i < n; ++i)
    {
        Symbol* s = SymbolItem(list, i);
        if (s == nullptr)
            continue;
        const int32_t length = Call_Game_FontSymbol_get_length(s);
        if (length == 0 || length > textLength - offset || s->sequence == nullptr || s->sequence->length < length)
            continue;
        bool match = true;
        for (int32_t k = 0; k < length && match; ++k)
            match = s->sequence->chars[k] == text->chars[offset + k];
        if (match && Call_Game_FontSymbol_Validate_Game_Atlas(s, atlas))
            return s;
    }
    return nullptr;
}
