// Game.SpriteRecord, Game.Atlas (its replacement chain, name lookups, change notices to the sprites that
// use it, the conversion of older sprite data) and Game.ItemListString.
#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;

namespace
{
using Record = Game::SpriteRecord;
using Atlas = Game::Atlas;
using Legacy = Game_Atlas_LegacySprite_t;
UI_LIST_OPS(Record, Game::SpriteRecord, Game_SpriteRecord)
UI_LIST_OPS(Legacy, Game_Atlas_LegacySprite_t, Game_Atlas_LegacySprite)

// Chains longer than this are taken to loop back on themselves; the walk stops at the atlas it reached.
constexpr int32_t kLongestChain = 64;

// The atlas whose data is really used: the end of the replacement chain, or the argument itself
// when it has no replacement. The argument must not be null, as it is read before any test. In a
// loop of two atlases the 64 hops end on the one the walk began with.
Atlas* LastOf(Atlas* a)
{
    for (int32_t hops = 0; hops < kLongestChain && Alive(a->replacementField); ++hops)
        a = a->replacementField;
    return a;
}
// Compares character by character, so case counts. Two nulls are equal, and a null never equals a
// text, not even an empty one.
bool SameOrdinal(ManagedString* a, ManagedString* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    if (a->length != b->length)
        return false;
    for (int32_t i = 0; i < a->length; ++i)
        if (a->chars[i] != b->chars[i])
            return false;
    return true;
}
// Folds the letters a to z alone ('a', 97, becomes 'A', 65); accented letters still have to match
// exactly.
char16_t FoldCase(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }
// Neither argument may be null; the caller has tested both for emptiness first.
bool SameIgnoringCase(ManagedString* a, ManagedString* b)
{
    if (a->length != b->length)
        return false;
    for (int32_t i = 0; i < a->length; ++i)
        if (FoldCase(a->chars[i]) != FoldCase(b->chars[i]))
            return false;
    return true;
}
// Older sprite data is converted the first time a lookup finds the record list empty, so readers
// of the list call this first. It acts on the atlas it is given, which callers have already
// resolved with LastOf.
void EnsureRecords(Atlas* a)
{
    if (Count(a->sprites) == 0)
        a->Upgrade();
}
// The bitmap fonts (loaded, active or not) and the active labels drawn from a related atlas take it again.
void Notify(Atlas* subject)
{
    ManagedArray* fonts = VornaEngine::Resources::FindObjectsOfTypeAll(TypeObject(zentu::gen::kType_Game_UIFont));
    for (int32_t i = 0; i < Length(fonts); ++i)
    {
        auto* font = At<Game::UIFont*>(fonts, i);
        Atlas* a = Alive(font) ? font->atlas() : nullptr;
        if (a != nullptr && Game::Atlas::CheckIfRelated(a, subject))
        {
            // Passing through null makes the second assignment a real change of value and not the
            // same atlas set again.
            font->set_atlas(nullptr);
            font->set_atlas(a);
        }
    }
    ManagedArray* labels = VornaEngine::Object::FindObjectsOfType(TypeObject(zentu::gen::kType_Game_UILabel));
    for (int32_t i = 0; i < Length(labels); ++i)
    {
        auto* label = At<Game::UILabel*>(labels, i);
        Game::UIFont* font = Alive(label) ? label->bitmapFont() : nullptr;
        // CheckIfRelated answers false for a missing atlas, so a font without one needs no test of
        // its own.
        if (font != nullptr && Game::Atlas::CheckIfRelated(font->atlas(), subject))
        {
            label->set_bitmapFont(nullptr);
            label->set_bitmapFont(font);
        }
    }
}
} // namespace

// ItemListString: the growable list of texts (the array is kept on clear, grown to max(2 x length, 32)).
void Game_ItemListString_ctor(Game::ItemListString* self, const ZentuMethod*) { Call_System_Object_ctor(self); }
void Game_ItemListString_Add_String(Game::ItemListString* self, ManagedString* item, const ZentuMethod*)
{
    const int32_t capacity = self->buffer != nullptr ? Length(self->buffer) : 0;
    if (self->size >= capacity)
    {
        // A missing buffer counts as capacity 0, so the sizes run 0, 32, 64, 128.
        const int32_t grown = capacity * 2 > 32 ? capacity * 2 : 32;
        ManagedArray* bigger = NewArray(zentu::gen::kType_System_String, grown);
        for (int32_t i = 0; i < self->size; ++i)
            At<ManagedString*>(bigger, i) = At<ManagedString*>(self->buffer, i);
        self->buffer = bigger;
    }
    At<ManagedString*>(self->buffer, self->size++) = item;
}
// Old entries stay in the buffer beyond size, so readers must go by size and not by the array's
// length.
void Game_ItemListString_Clear(Game::ItemListString* self, const ZentuMethod*) { self->size = 0; }
// Trims the buffer to the exact size and hands out that same array, not a copy, so a Clear
// followed by Add writes into what the caller holds. With 5 items in 32 slots the buffer becomes
// an array of 5, and the next Add grows it to 32 again. An empty list gives null and lets go of
// its buffer.
ManagedArray* Game_ItemListString_ToArray(Game::ItemListString* self, const ZentuMethod*)
{
    if (self->size == 0)
    {
        self->buffer = nullptr;
        return nullptr;
    }
    if (Length(self->buffer) > self->size)
    {
        ManagedArray* exact = NewArray(zentu::gen::kType_System_String, self->size);
        for (int32_t i = 0; i < self->size; ++i)
            At<ManagedString*>(exact, i) = At<ManagedString*>(self->buffer, i);
        self->buffer = exact;
    }
    return self->buffer;
}

// SpriteRecord.
void Game_SpriteRecord_ctor(Record* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->name = UI_TEXT(SpriteRecord_DefaultName);
}
bool Game_SpriteRecord_get_hasBorder(Record* self, const ZentuMethod*)
{
    // The combined bits are non-zero as soon as one side is, negative values included.
    return (self->borderLeft | self->borderRight | self->borderTop | self->borderBottom) != 0;
}
bool Game_SpriteRecord_get_hasPadding(Record* self, const ZentuMethod*)
{
    return (self->paddingLeft | self->paddingRight | self->paddingTop | self->paddingBottom) != 0;
}
void Game_SpriteRecord_SetRect_Int32_Int32_Int32_Int32(Record* self, int32_t x, int32_t y, int32_t w, int32_t h,
                                                       const ZentuMethod*)
{
    self->x = x;
    self->y = y;
    self->width = w;
    self->height = h;
}
// The argument order is left, bottom, right, top, as in SetBorder. All four are integers, so a
// swapped pair compiles without complaint.
void Game_SpriteRecord_SetPadding_Int32_Int32_Int32_Int32(Record* self, int32_t left, int32_t bottom, int32_t right,
                                                          int32_t top, const ZentuMethod*)
{
    self->paddingLeft = left;
    self->paddingBottom = bottom;
    self->paddingRight = right;
    self->paddingTop = top;
}
void Game_SpriteRecord_SetBorder_Int32_Int32_Int32_Int32(Record* self, int32_t left, int32_t bottom, int32_t right,
                                                         int32_t top, const ZentuMethod*)
{
    self->borderLeft = left;
    self->borderBottom = bottom;
    self->borderRight = right;
    self->borderTop = top;
}
void Game_SpriteRecord_CopyFrom_Game_SpriteRecord(Record* self, Record* other, const ZentuMethod*)
{
    self->name = other->name;
    self->SetRect(other->x, other->y, other->width, other->height);
    self->CopyBorderFrom(other);
    self->paddingLeft = other->paddingLeft;
    self->paddingRight = other->paddingRight;
    self->paddingTop = other->paddingTop;
    self->paddingBottom = other->paddingBottom;
}
void Game_SpriteRecord_CopyBorderFrom_Game_SpriteRecord(Record* self, Record* other, const ZentuMethod*)
{
    self->borderLeft = other->borderLeft;
    self->borderRight = other->borderRight;
    self->borderTop = other->borderTop;
    self->borderBottom = other->borderBottom;
}

// Atlas.LegacySprite.
void Game_Atlas_LegacySprite_ctor(Legacy* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->name = UI_TEXT(Atlas_LegacyDefaultName);
    // Both rectangles start as the unit square; as they are equal, Upgrade would derive zero
    // borders from them.
    self->outer = VornaEngine::Rect{0, 0, 1, 1};
    self->inner = VornaEngine::Rect{0, 0, 1, 1};
}
// These paddings are fractions of the sprite's size, unlike the whole pixels of SpriteRecord;
// Upgrade multiplies them out.
bool Game_Atlas_LegacySprite_get_hasPadding(Legacy* self, const ZentuMethod*)
{
    return self->paddingLeft != 0.0f || self->paddingRight != 0.0f || self->paddingTop != 0.0f ||
           self->paddingBottom != 0.0f;
}

// Atlas.
void Game_Atlas_ctor(Atlas* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->sprites = New_System_Collections_Generic_List_1_Game_SpriteRecord();
    self->pixelSizeField = 1.0f;
    self->legacySprites = New_System_Collections_Generic_List_1_Game_Atlas_LegacySprite();
    // -1 means not yet known: the shader is examined when premultipliedAlpha is first read.
    self->premultipliedState = -1;
}
Game::Atlas* Game_Atlas_get_last(Atlas* self, const ZentuMethod*) { return LastOf(self); }
// As with the texture, pixel size and sprite list, the value comes from the end of the replacement
// chain, so this atlas's own material is passed over while it has a replacement.
VornaEngine::Material* Game_Atlas_get_spriteMaterial(Atlas* self, const ZentuMethod*) { return LastOf(self)->material; }
void Game_Atlas_set_spriteMaterial_VornaEngine_Material(Atlas* self, Material* m, const ZentuMethod*)
{
    Atlas* a = LastOf(self);
    // A first material is stored without a change notice; the notices below are for replacing one
    // that is already in use.
    if (!Alive(a->material))
    {
        a->premultipliedState = 0;
        a->material = m;
        return;
    }
    // Announced once with the old material still in place and again with the new one. In between,
    // the cached shader answer is dropped, because it belonged to the old material.
    a->MarkAsChanged();
    a->premultipliedState = -1;
    a->material = m;
    a->MarkAsChanged();
}
// Decided by whether the shader's name contains the marker text, then cached as 1 or 0 until the
// material setter resets it. No material or no shader counts as not premultiplied.
bool Game_Atlas_get_premultipliedAlpha(Atlas* self, const ZentuMethod*)
{
    Atlas* a = LastOf(self);
    if (a->premultipliedState == -1)
    {
        Material* m = a->material;
        Shader* s = Alive(m) ? m->shader() : nullptr;
        a->premultipliedState =
            Alive(s) && reinterpret_cast<System::String*>(s->name())->Contains(UI_TEXT(UIShader_PremultipliedMarker))
                ? 1
                : 0;
    }
    return a->premultipliedState == 1;
}
System_Collections_Generic_List_1_Game_SpriteRecord_t* Game_Atlas_get_spriteList(Atlas* self, const ZentuMethod*)
{
    Atlas* a = LastOf(self);
    EnsureRecords(a);
    // This is the atlas's own list, not a copy, so changes made by the caller change the atlas.
    return a->sprites;
}
void Game_Atlas_set_spriteList_System_Collections_Generic_List_1_Game_SpriteRecord(
    Atlas* self, System_Collections_Generic_List_1_Game_SpriteRecord_t* list, const ZentuMethod*)
{
    // Stores the reference as it is; no copy is taken and no change notice goes out.
    LastOf(self)->sprites = list;
}
VornaEngine::Texture* Game_Atlas_get_texture(Atlas* self, const ZentuMethod*)
{
    Material* m = LastOf(self)->material;
    return Alive(m) ? m->mainTexture() : nullptr;
}
float Game_Atlas_get_pixelSize(Atlas* self, const ZentuMethod*) { return LastOf(self)->pixelSizeField; }
void Game_Atlas_set_pixelSize_Single(Atlas* self, float v, const ZentuMethod*)
{
    Atlas* a = LastOf(self);
    // Clamped before the comparison, so asking for 10 when the value is already 4 changes nothing
    // and sends no notice.
    v = v < 0.25f ? 0.25f : (v > 4.0f ? 4.0f : v);
    if (v != a->pixelSizeField)
    {
        a->pixelSizeField = v;
        a->MarkAsChanged();
    }
}
// Returns the direct link of this atlas, not the end of the chain that the other getters use.
Game::Atlas* Game_Atlas_get_replacement(Atlas* self, const ZentuMethod*) { return self->replacementField; }
void Game_Atlas_set_replacement_Game_Atlas(Atlas* self, Atlas* a, const ZentuMethod*)
{
    // An atlas cannot replace itself; asking for that clears the replacement.
    if (Same(a, self))
        a = nullptr;
    if (Same(a, self->replacementField))
        return;
    // If the new replacement points straight back here, that link is cut first, so two atlases do
    // not end up replacing each other. Longer loops are left to the hop limits in the chain walks.
    if (Alive(a) && Same(a->replacementField, self))
        a->set_replacement(nullptr);
    // The first notice goes out while the old link still stands, because sprites related only
    // through it could not be found afterwards; the second reaches those related through the new
    // link.
    if (Alive(self->replacementField))
        self->MarkAsChanged();
    self->replacementField = a;
    self->MarkAsChanged();
}
// A case-sensitive scan of the atlas at the end of the chain. With duplicate names the first
// record wins; an empty name or no match gives null.
Game::SpriteRecord* Game_Atlas_GetSprite_String(Atlas* self, ManagedString* name, const ZentuMethod*)
{
    if (IsEmpty(name))
        return nullptr;
    Atlas* a = LastOf(self);
    EnsureRecords(a);
    const int32_t n = Count(a->sprites);
    for (int32_t i = 0; i < n; ++i)
    {
        Record* r = Item(a->sprites, i);
        if (!IsEmpty(r->name) && SameOrdinal(r->name, name))
            return r;
    }
    return nullptr;
}
Game::ItemListString* Game_Atlas_GetListOfSprites(Atlas* self, const ZentuMethod*)
{
    Atlas* a = LastOf(self);
    EnsureRecords(a);
    auto* out = New_Game_ItemListString();
    const int32_t n = Count(a->sprites);
    for (int32_t i = 0; i < n; ++i)
    {
        Record* r = Item(a->sprites, i);
        if (!IsEmpty(r->name))
            out->Add(r->name);
    }
    return out;
}
// Search by text. A full match, ignoring case, is returned alone; otherwise a name is listed when
// it contains all the words, in any order, so "btn red" finds "Red_Btn_Large".
Game::ItemListString* Game_Atlas_GetListOfSprites_String(Atlas* self, ManagedString* match, const ZentuMethod*)
{
    if (IsEmpty(match))
        return Call_Game_Atlas_GetListOfSprites(self);
    Atlas* a = LastOf(self);
    EnsureRecords(a);
    auto* out = New_Game_ItemListString();
    const int32_t n = Count(a->sprites);
    for (int32_t i = 0; i < n; ++i)
    {
        Record* r = Item(a->sprites, i);
        // Ends the search at once, so "icon" gives just that sprite and not "icon_big" as well.
        if (!IsEmpty(r->name) && SameIgnoringCase(r->name, match))
        {
            out->Add(r->name);
            return out;
        }
    }
    ManagedArray* separator = NewArray(zentu::gen::kType_System_Char, 1);
    At<char16_t>(separator, 0) = u' ';
    ManagedArray* parts = Call_System_String_Split_CharArray(reinterpret_cast<System::String*>(match), separator);
    auto* words = New_Game_ItemListString();
    for (int32_t i = 0; i < Length(parts); ++i)
    {
        ManagedString* w = At<ManagedString*>(parts, i);
        // Repeated spaces produce empty pieces, which are dropped. If nothing but spaces was typed
        // the word list is empty and all the named sprites are listed.
        if (!IsEmpty(w))
            words->Add(tween::Lower(w));
    }
    for (int32_t i = 0; i < n; ++i)
    {
        Record* r = Item(a->sprites, i);
        if (IsEmpty(r->name))
            continue;
        ManagedString* lower = tween::Lower(r->name);
        bool all = true;
        // Bounded by size, not by the buffer, which has at least 32 slots and is null when no word
        // was added.
        for (int32_t k = 0; k < words->size && all; ++k)
            all = reinterpret_cast<System::String*>(lower)->Contains(At<ManagedString*>(words->buffer, k));
        if (all)
            out->Add(r->name);
    }
    return out;
}
// Works in place on this atlas's own list; unlike the lookups it neither follows the replacement
// chain nor converts older data.
void Game_Atlas_SortAlphabetically(Atlas* self, const ZentuMethod*)
{
    // Insertion sort by the base library's culture-aware comparison of the names.
    const int32_t n = Count(self->sprites);
    for (int32_t i = 1; i < n; ++i)
    {
        Record* r = Item(self->sprites, i);
        int32_t j = i - 1;
        while (j >= 0)
        {
            Record* prev = Item(self->sprites, j);
            // Null names sort first: a null before a name gives -1, and two nulls count as equal.
            const int32_t order = prev->name == nullptr
                                      ? (r->name == nullptr ? 0 : -1)
                                      : reinterpret_cast<System::String*>(prev->name)->CompareTo(r->name);
            // Stopping at equality keeps records of the same name in their existing order.
            if (order <= 0)
                break;
            SetItem(self->sprites, j + 1, prev);
            --j;
        }
        SetItem(self->sprites, j + 1, r);
    }
}
// The walk starts at the atlas itself, so an atlas references itself. It looks at the start plus
// up to 64 links, the same reach as LastOf.
bool Game_Atlas_References_Game_Atlas(Atlas* self, Atlas* a, const ZentuMethod*)
{
    if (!Alive(a))
        return false;
    Atlas* at = self;
    for (int32_t hops = 0; hops <= kLongestChain && Alive(at); ++hops, at = at->replacementField)
        if (Same(at, a))
            return true;
    return false;
}
// Related means that one lies on the other's replacement chain, in either direction. Two atlases
// that merely share a replacement are not related.
bool Game_Atlas_CheckIfRelated_Game_Atlas_Game_Atlas(Atlas* a, Atlas* b, const ZentuMethod*)
{
    if (!Alive(a) || !Alive(b))
        return false;
    return Same(a, b) || a->References(b) || b->References(a);
}
void Game_Atlas_MarkAsChanged(Atlas* self, const ZentuMethod*)
{
    // The counter is shared by all atlases and counts nested calls, so an early return added after
    // the increment would have to lower it again.
    static int32_t depth = 0; // a replacement loop must not recurse for ever
    if (depth > kLongestChain)
        return;
    ++depth;
    // The replacement is told first, and its own replacement through it, before the sprites
    // related to this atlas are refreshed.
    if (Alive(self->replacementField))
        self->replacementField->MarkAsChanged();
    ManagedArray* found = VornaEngine::Object::FindObjectsOfType(TypeObject(zentu::gen::kType_Game_AtlasSprite));
    for (int32_t i = 0; i < Length(found); ++i)
    {
        auto* sprite = At<Game::AtlasSprite*>(found, i);
        if (Game::Atlas::CheckIfRelated(sprite->atlasField, self))
        {
            // Remembered before the field goes through null, so the same atlas can be put back.
            Atlas* a = sprite->atlasField;
            sprite->set_atlas(nullptr);
            sprite->set_atlas(a);
        }
    }
    Notify(self);
    --depth;
}
// Converts older sprite entries into records, and returns true only when it did so. Records that
// already exist are never overwritten.
bool Game_Atlas_Upgrade(Atlas* self, const ZentuMethod*)
{
    if (Count(self->sprites) != 0)
        return false;
    // Without a material nothing is converted and the older entries stay, so a later lookup tries
    // again.
    if (Count(self->legacySprites) == 0 || !Alive(self->material))
        return false;
    Texture* tex = self->material->mainTexture();
    // The 512 fallback matters only for entries stored as texture fractions; the others do not use
    // the texture size.
    const int32_t tw = Alive(tex) ? tex->width() : 512;
    const int32_t th = Alive(tex) ? tex->height() : 512;
    const int32_t n = Count(self->legacySprites);
    for (int32_t i = 0; i < n; ++i)
    {
        Legacy* l = Item(self->legacySprites, i);
        VornaEngine::Rect outer = l->outer, inner = l->inner;
        if (self->coordinates == 1)
        {
            outer = Game::LayoutMath::UVToPixels(outer, tw, th, true);
            inner = Game::LayoutMath::UVToPixels(inner, tw, th, true);
        }
        const float oxMin = outer.m_XMin, oyMin = outer.m_YMin, ow = outer.m_Width, oh = outer.m_Height;
        const float oxMax = oxMin + ow, oyMax = oyMin + oh;
        const float ixMin = inner.m_XMin, iyMin = inner.m_YMin, ixMax = ixMin + inner.m_Width,
                    iyMax = iyMin + inner.m_Height;
        Record* r = New_Game_SpriteRecord();
        r->name = l->name;
        r->x = RoundToInt(oxMin);
        r->y = RoundToInt(oyMin);
        r->width = RoundToInt(ow);
        r->height = RoundToInt(oh);
        // Fractions become pixels: a left padding of 0.1 on a width of 64 is 6.4, stored as 6.
        r->paddingLeft = RoundToInt(l->paddingLeft * ow);
        r->paddingRight = RoundToInt(l->paddingRight * ow);
        r->paddingTop = RoundToInt(l->paddingTop * oh);
        r->paddingBottom = RoundToInt(l->paddingBottom * oh);
        // Borders are the gaps between the two rectangles. Outer x 10 with width 100 and inner x
        // 18 with width 80 give left 8 and right 110 - 98 = 12. The top is measured at the smaller
        // y, so y grows downwards here.
        r->borderLeft = RoundToInt(ixMin - oxMin);
        r->borderRight = RoundToInt(oxMax - ixMax);
        r->borderTop = RoundToInt(iyMin - oyMin);
        r->borderBottom = RoundToInt(oyMax - iyMax);
        Append(self->sprites, r);
    }
    // Emptied so the conversion happens once; otherwise clearing the records later would bring the
    // older entries back.
    ClearList(self->legacySprites);
    return true;
}
