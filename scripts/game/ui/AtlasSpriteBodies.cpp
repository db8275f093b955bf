// Game.AtlasSprite: one sprite of an atlas drawn as a stretched quad, a nine-slice, a tiling, a partial quad
// for bars and radial timers, or a nine-slice whose sides and centre are each hidden, stretched or tiled.
#include "scripts/game/ui/UISupport.h"
#include "scripts/ui/Graphics/FillCuts.h"

using namespace ui;
using zentu::vm::ZentuMethod;

namespace
{
using Sprite = Game::AtlasSprite;
using Record = Game::SpriteRecord;
using AtlasRef = Game::Atlas;
using RectV = VornaEngine::Rect;

// kindField holds one of these. FillGeometry sends a value outside the list to the plain quad, and
// kSimple takes that same default path.
constexpr int32_t kSimple = 0, kSliced = 1, kTiled = 2, kFilled = 3, kPerSide = 4;
constexpr int32_t kAtlasSpriteHorizontal = 0, kAtlasSpriteVertical = 1, kRadial90 = 2, kRadial180 = 3, kRadial360 = 4;
constexpr int32_t kHidden = 0, kStretched = 1, kTiledSide = 2;

// Null and empty count as the same text. Otherwise the lengths are compared first, then each
// UTF-16 unit, with no case folding or culture rules.
bool AtlasSpriteSameOrdinal(ManagedString* a, ManagedString* b)
{
    if (IsEmpty(a) || IsEmpty(b))
        return IsEmpty(a) && IsEmpty(b);
    if (a->length != b->length)
        return false;
    for (int32_t i = 0; i < a->length; ++i)
        if (a->chars[i] != b->chars[i])
            return false;
    return true;
}
// Scale from atlas pixels to widget units. Without a live atlas it is 1, so borders and tiles keep
// their pixel size.
float PixelSizeOf(Sprite* s) { return Alive(s->atlasField) ? s->atlasField->pixelSize() : 1.0f; }
float XMax(const RectV& r) { return r.m_XMin + r.m_Width; }
float YMax(const RectV& r) { return r.m_YMin + r.m_Height; }

// The one colour of every vertex of a call: the widget's colour at its effective alpha, premultiplied for
// an atlas whose shader expects it.
Colour32 VertexColour(Sprite* s)
{
    Colour c = s->colorField;
    // The effective alpha replaces the colour's own alpha rather than multiplying it.
    c.a = s->effectiveAlpha;
    // At alpha 1 the multiplication would change nothing, so it is skipped. At alpha 0.5 a red of
    // 0.8 becomes 0.4, while the alpha itself stays 0.5.
    if (Alive(s->atlasField) && s->atlasField->premultipliedAlpha() && c.a != 1.0f)
    {
        c.r *= c.a;
        c.g *= c.a;
        c.b *= c.a;
    }
    return Call_VornaEngine_Color32_op_Implicit_VornaEngine_Color(c);
}

// Where the fill functions write. Vertex adds one entry to each of the three lists, so an index
// means the same vertex in all of them. The lists are appended to and not cleared here.
struct Sink
{
    Game::ItemListVector3* positions;
    Game::ItemListVector2* texCoords;
    Game::ItemListColor32* colors;
    Colour32 colour;
    void Vertex(float x, float y, float u, float v)
    {
        positions->Add(V3{x, y, 0});
        texCoords->Add(V2{u, v});
        colors->Add(colour);
    }
    // Bottom-left, top-left, top-right, bottom-right.
    void Quad(float x0, float x1, float y0, float y1, float u0, float u1, float v0, float v1)
    {
        Vertex(x0, y0, u0, v0);
        Vertex(x0, y1, u0, v1);
        Vertex(x1, y1, u1, v1);
        Vertex(x1, y0, u1, v0);
    }
    // Takes corners already in the order of the other Quad, as PartOf lays them out. The radial
    // fills use it because a cut quad need not be a rectangle.
    void Quad(const V2* p, const V2* t)
    {
        for (int32_t i = 0; i < 4; ++i)
            Vertex(p[i].x, p[i].y, t[i].x, t[i].y);
    }
};

// Tiles of size (tw, th) over [x0, x1) x [y0, y1) from the bottom-left; the last column and the top row are
// cut and their texture coordinates shrink in proportion.
void Tiles(Sink& out, float x0, float x1, float y0, float y1, float tw, float th, float u0, float u1, float v0,
           float v1)
{
    // tw and th must be above zero, or the loops would not advance; TileSize and Side see to that
    // for their callers. An area with no width or height yields no quads.
    for (float y = y0; y < y1; y += th)
    {
        float top = y + th, vTop = v1;
        if (top > y1)
        {
            vTop = Lerp(v0, v1, (y1 - y) / th);
            top = y1;
        }
        for (float x = x0; x < x1; x += tw)
        {
            float right = x + tw, uRight = u1;
            if (right > x1)
            {
                // For x0 = 0, x1 = 25 and tw = 10 the columns end at 10, 20 and 25. The last
                // covers (25 - 20) / 10 = 0.5 of a tile, so uRight lies halfway between u0 and u1
                // and the image is cropped, not squeezed.
                uRight = Lerp(u0, u1, (x1 - x) / tw);
                right = x1;
            }
            out.Quad(x, right, y, top, u0, uRight, v0, vTop);
        }
    }
}

// The part of the quad (x0..x1, y0..y1) / (u0..u1, v0..v1) between the fractions fx0..fx1 and fy0..fy1.
void PartOf(V2* p, V2* t, const V4& v, const V4& uv, float fx0, float fx1, float fy0, float fy1)
{
    // v and uv are packed as left, bottom, right, top. With v.x = 10 and v.z = 30, fractions 0.5
    // to 1 give the positions 20 to 30, and the texture coordinates are taken at the same
    // fractions.
    const float px0 = Lerp(v.x, v.z, fx0), px1 = Lerp(v.x, v.z, fx1), py0 = Lerp(v.y, v.w, fy0),
                py1 = Lerp(v.y, v.w, fy1);
    const float u0 = Lerp(uv.x, uv.z, fx0), u1 = Lerp(uv.x, uv.z, fx1), v0 = Lerp(uv.y, uv.w, fy0),
                v1 = Lerp(uv.y, uv.w, fy1);
    p[0] = V2{px0, py0};
    p[1] = V2{px0, py1};
    p[2] = V2{px1, py1};
    p[3] = V2{px1, py0};
    t[0] = V2{u0, v0};
    t[1] = V2{u0, v1};
    t[2] = V2{u1, v1};
    t[3] = V2{u1, v0};
}

// Direct pointer to the first element. Callers index 0 to 3, so the array needs the four elements
// the static constructor gives it.
V2* Scratch(ManagedArray* a) { return &At<V2>(a, 0); }

// Reads outerUV, which FillGeometry must have set for the current record first. The sliced and
// per-side kinds also come here when the record has no border.
void FillSimple(Sprite* s, Sink& out)
{
    const V4 v = s->drawRect();
    const RectV& o = s->outerUV;
    out.Quad(v.x, v.z, v.y, v.w, o.m_XMin, XMax(o), o.m_YMin, YMax(o));
}

// The nine-slice's corner positions and texture coordinates into the shared scratch arrays.
void SliceCorners(Sprite* s, V2* p, V2* t)
{
    const V4 v = s->drawRect();
    const V4 b0 = s->borderInsets();
    const float k = PixelSizeOf(s);
    // Left, bottom, right and top border in widget units. Only positions are scaled by the pixel
    // size; the texture coordinates come straight from the two UV rectangles.
    const V4 b{b0.x * k, b0.y * k, b0.z * k, b0.w * k};
    p[0] = V2{v.x, v.y};
    p[3] = V2{v.z, v.w};
    // The entries are grid lines rather than corners of one quad: the x values give four vertical
    // lines, the y values four horizontal ones. A rectangle from 0 to 100 with a left border of 10
    // and a right border of 20 gives x lines at 0, 10, 80 and 100.
    p[1] = V2{p[0].x + b.x, p[0].y + b.y};
    p[2] = V2{p[3].x - b.z, p[3].y - b.w};
    t[0] = V2{s->outerUV.m_XMin, s->outerUV.m_YMin};
    t[1] = V2{s->innerUV.m_XMin, s->innerUV.m_YMin};
    t[2] = V2{XMax(s->innerUV), YMax(s->innerUV)};
    t[3] = V2{XMax(s->outerUV), YMax(s->outerUV)};
}

void FillSliced(Sprite* s, Record* r, Sink& out)
{
    if (!r->hasBorder())
    {
        FillSimple(s, out);
        return;
    }
    V2* p = Scratch(Statics_Game_AtlasSprite()->scratchPositions);
    V2* t = Scratch(Statics_Game_AtlasSprite()->scratchTexCoords);
    SliceCorners(s, p, t);
    for (int32_t x = 0; x < 3; ++x)
        for (int32_t y = 0; y < 3; ++y)
        {
            // Only a hidden centre matters to this kind. A tiled centre is stretched here, and the
            // four side types are not read.
            if (x == 1 && y == 1 && s->centerType == kHidden)
                continue;
            // Cell (x, y) lies between lines x and x + 1 and between lines y and y + 1, counted
            // from the bottom left.
            out.Quad(p[x].x, p[x + 1].x, p[y].y, p[y + 1].y, t[x].x, t[x + 1].x, t[y].y, t[y + 1].y);
        }
}

// Size of one tile in widget units, taken from the area inside the borders. It returns false
// without a live texture and then leaves tw and th unset, so callers must stop.
bool TileSize(Sprite* s, float& tw, float& th)
{
    Texture* tex = s->mainTexture();
    if (!Alive(tex))
        return false;
    const float k = PixelSizeOf(s);
    // innerUV is a fraction of the texture, so multiplying by its width gives pixels again: 0.25
    // of a 256 pixel texture is 64, or 32 at a pixel size of 0.5.
    tw = s->innerUV.m_Width * float(tex->width()) * k;
    th = s->innerUV.m_Height * float(tex->height()) * k;
    // Borders that meet leave an inner width of 0. The minimum of 1 keeps the step in Tiles moving
    // and its divisions valid.
    tw = tw < 1.0f ? 1.0f : tw;
    th = th < 1.0f ? 1.0f : th;
    return true;
}

// Repeats only the inner part of the sprite; its border pixels are not drawn by this kind.
void FillTiled(Sprite* s, Sink& out)
{
    float tw, th;
    if (!TileSize(s, tw, th))
        return;
    const V4 v = s->drawRect();
    const RectV& in = s->innerUV;
    Tiles(out, v.x, v.z, v.y, v.w, tw, th, in.m_XMin, XMax(in), in.m_YMin, YMax(in));
}

void FillFilled(Sprite* s, Sink& out)
{
    const float amount = s->fillAmountField;
    // An almost empty fill adds no vertices at all.
    if (amount < 0.001f)
        return;
    V4 v = s->drawRect();
    V4 uv{s->outerUV.m_XMin, s->outerUV.m_YMin, XMax(s->outerUV), YMax(s->outerUV)};
    const int32_t direction = s->fillDirectionField;
    const bool invert = s->invertField;
    // The straight fills cut positions and texture coordinates by the same amount before PartOf
    // reads them, so the cut rectangle can go through the final Quad as a whole.
    if (direction == kAtlasSpriteHorizontal)
        fill_cuts::CutAlongAxis(v.x, v.z, uv.x, uv.z, amount, invert);
    else if (direction == kAtlasSpriteVertical)
        fill_cuts::CutAlongAxis(v.y, v.w, uv.y, uv.w, amount, invert);
    V2* p = Scratch(Statics_Game_AtlasSprite()->scratchPositions);
    V2* t = Scratch(Statics_Game_AtlasSprite()->scratchTexCoords);
    PartOf(p, t, v, uv, 0.0f, 1.0f, 0.0f, 1.0f);
    // A full radial fill needs no cutting and falls through to the single quad at the end, as the
    // straight fills do at any amount.
    if (amount < 1.0f)
    {
        if (direction == kRadial90)
        {
            if (fill_cuts::CutRadial(p, t, amount, invert, 0))
                out.Quad(p, t);
            return;
        }
        if (direction == kRadial180)
        {
            // Left half, then right half. PartOf refills the scratch corners on each pass, so the
            // second half does not start from the first one's cut.
            for (int32_t side = 0; side < 2; ++side)
            {
                PartOf(p, t, v, uv, 0.5f * float(side), 0.5f * float(side) + 0.5f, 0.0f, 1.0f);
                // Each half covers half of the amount. At 0.75 without invert the left half gets
                // 1.5 clamped to 1 and the right half 0.5; with invert the two shares are swapped.
                const float part = Clamp01(2.0f * amount - float(invert ? 1 - side : side));
                if (fill_cuts::CutRadial(p, t, part, !invert, (side + 3) % 4))
                    out.Quad(p, t);
            }
            return;
        }
        if (direction == kRadial360)
        {
            for (int32_t q = 0; q < 4; ++q)
            {
                // q runs through the quarters bottom-left, top-left, top-right, bottom-right.
                const float fx0 = q < 2 ? 0.0f : 0.5f, fy0 = (q == 0 || q == 3) ? 0.0f : 0.5f;
                PartOf(p, t, v, uv, fx0, fx0 + 0.5f, fy0, fy0 + 0.5f);
                const int32_t c = (q + 2) % 4;
                // Each quarter covers a quarter of the amount. At 0.6 without invert, 4 * 0.6 =
                // 2.4 fills top-left and bottom-left fully, bottom-right by 0.4 and top-right not
                // at all. With invert the filling starts at top-right and goes on to bottom-right.
                const float part = Clamp01(4.0f * amount - float(invert ? c : 3 - c));
                if (fill_cuts::CutRadial(p, t, part, invert, c))
                    out.Quad(p, t);
            }
            return;
        }
    }
    out.Quad(p, t);
}

// One side of the per-side kind: stretched, tiled along its length, or hidden.
void Side(Sink& out, int32_t mode, bool alongY, float x0, float x1, float y0, float y1, float u0, float u1, float v0,
          float v1, float tw, float th)
{
    // A mode that is neither stretched nor tiled adds nothing, which is how a hidden side is left
    // out.
    if (mode == kStretched)
        out.Quad(x0, x1, y0, y1, u0, u1, v0, v1);
    else if (mode == kTiledSide)
    {
        // Across the side the tile is as wide as the side itself, so there is one column or row;
        // along it the tile has the centre's size. The fallback of 1 keeps the step positive when
        // the border has no thickness.
        if (alongY)
            Tiles(out, x0, x1, y0, y1, x1 - x0 > 0.0f ? x1 - x0 : 1.0f, th, u0, u1, v0, v1);
        else
            Tiles(out, x0, x1, y0, y1, tw, y1 - y0 > 0.0f ? y1 - y0 : 1.0f, u0, u1, v0, v1);
    }
}

void FillPerSide(Sprite* s, Record* r, Sink& out)
{
    if (!r->hasBorder())
    {
        FillSimple(s, out);
        return;
    }
    float tw, th;
    // The tile size is needed before any cell is looked at, so without a live texture even the
    // stretched sides are not drawn.
    if (!TileSize(s, tw, th))
        return;
    V2* p = Scratch(Statics_Game_AtlasSprite()->scratchPositions);
    V2* t = Scratch(Statics_Game_AtlasSprite()->scratchTexCoords);
    SliceCorners(s, p, t);
    for (int32_t x = 0; x < 3; ++x)
        for (int32_t y = 0; y < 3; ++y)
        {
            const float x0 = p[x].x, x1 = p[x + 1].x, y0 = p[y].y, y1 = p[y + 1].y;
            const float u0 = t[x].x, u1 = t[x + 1].x, v0 = t[y].y, v1 = t[y + 1].y;
            // Corners are drawn whatever the side types say. A hidden centre matches none of the
            // branches below and so adds nothing.
            if (x != 1 && y != 1)
                out.Quad(x0, x1, y0, y1, u0, u1, v0, v1);
            else if (y == 1 && x != 1)
                Side(out, x == 0 ? s->leftType : s->rightType, true, x0, x1, y0, y1, u0, u1, v0, v1, tw, th);
            else if (x == 1 && y != 1)
                Side(out, y == 0 ? s->bottomType : s->topType, false, x0, x1, y0, y1, u0, u1, v0, v1, tw, th);
            else if (s->centerType == kStretched)
                out.Quad(x0, x1, y0, y1, u0, u1, v0, v1);
            else if (s->centerType == kTiledSide)
                Tiles(out, x0, x1, y0, y1, tw, th, u0, u1, v0, v1);
        }
}

// Smallest size that holds both borders and the padding. Kinds without borders get the floor of 2.
int32_t MinimumAlong(Sprite* s, bool horizontal)
{
    const int32_t kind = s->kindField;
    if (kind != kSliced && kind != kPerSide)
        return 2;
    const V4 b = s->borderInsets();
    const float k = Alive(s->atlasField) ? s->atlasField->pixelSize() : 1.0f;
    // Borders are scaled by the pixel size, while the padding added next is not.
    int32_t m = RoundToInt(horizontal ? (b.x + b.z) * k : (b.y + b.w) * k);
    if (Record* r = s->GetAtlasSprite())
        m += horizontal ? r->paddingLeft + r->paddingRight : r->paddingTop + r->paddingBottom;
    // Odd results go up to the next even number: borders of 5 and 6 at pixel size 1 without
    // padding give 11, so 12.
    if ((m & 1) == 1)
        ++m;
    return m > 2 ? m : 2;
}

// A fill setting's setter: a new value is stored and marks the geometry changed; the same value does nothing.
template <class T>
void SetFillValue(Sprite* self, T& field, T value)
{
    if (value == field)
        return;
    field = value;
    self->changed = true;
}
} // namespace

void Game_AtlasSprite_ctor(Sprite* self, const ZentuMethod*)
{
    Call_Game_Widget_ctor(self);
    self->kindField = kSimple;
    self->fillDirectionField = kRadial360;
    self->fillAmountField = 1.0f;
    // Starts true so that Initialize leaves centerType alone unless this field has since been set
    // to false.
    self->fillCenterField = true;
    self->centerType = kStretched;
    self->leftType = kStretched;
    self->rightType = kStretched;
    self->bottomType = kStretched;
    self->topType = kStretched;
}
// Both arrays are shared by all sprites. A fill writes them and reads them back within the same
// call, so nothing may be kept in them between fills, and two fills must not overlap.
void Game_AtlasSprite_cctor(const ZentuMethod*)
{
    auto* s = Statics_Game_AtlasSprite();
    s->scratchPositions = NewArray(zentu::gen::kType_VornaEngine_Vector2, 4);
    s->scratchTexCoords = NewArray(zentu::gen::kType_VornaEngine_Vector2, 4);
}

// Properties.
Game::Atlas* Game_AtlasSprite_get_atlas(Sprite* self, const ZentuMethod*) { return self->atlasField; }
void Game_AtlasSprite_set_atlas_Game_Atlas(Sprite* self, AtlasRef* value, const ZentuMethod*)
{
    if (Same(self->atlasField, value))
        return;
    // Runs while atlasField still holds the old atlas; the new one is stored only afterwards.
    self->DetachFromPanel();
    self->atlasField = value;
    self->spriteSet = false;
    self->cachedSprite = nullptr;
    // A sprite without a name takes the first record of the new atlas, and SetAtlasSprite stores
    // that record's name.
    if (IsEmpty(self->spriteNameField) && Alive(value))
    {
        auto* list = value->spriteList();
        if (list != nullptr && Call_System_Collections_Generic_List_1_Game_SpriteRecord_get_Count(list) > 0)
            self->SetAtlasSprite(Call_System_Collections_Generic_List_1_Game_SpriteRecord_get_Item_Int32(list, 0));
    }
    if (!IsEmpty(self->spriteNameField))
    {
        ManagedString* name = self->spriteNameField;
        // Clearing the field first makes set_spriteName see a difference. With the same name still
        // stored it would return early, and the name would not be marked for a new lookup in the
        // new atlas.
        self->spriteNameField = nullptr;
        self->set_spriteName(name);
        self->FlagChanged();
    }
}
ManagedString* Game_AtlasSprite_get_spriteName(Sprite* self, const ZentuMethod*) { return self->spriteNameField; }
void Game_AtlasSprite_set_spriteName_String(Sprite* self, ManagedString* value, const ZentuMethod*)
{
    if (IsEmpty(value))
    {
        if (IsEmpty(self->spriteNameField))
            return;
        self->spriteNameField = tween::NewText("");
    }
    else
    {
        if (AtlasSpriteSameOrdinal(value, self->spriteNameField))
            return;
        self->spriteNameField = value;
    }
    // The record of the old name must go as well. With spriteSet false, the next GetAtlasSprite
    // looks the new name up.
    self->cachedSprite = nullptr;
    self->changed = true;
    self->spriteSet = false;
}
int32_t Game_AtlasSprite_get_kind(Sprite* self, const ZentuMethod*) { return self->kindField; }
void Game_AtlasSprite_set_kind_Game_AtlasSprite_SpriteKind(Sprite* self, int32_t value, const ZentuMethod*)
{
    if (value == self->kindField)
        return;
    self->kindField = value;
    self->FlagChanged();
}
int32_t Game_AtlasSprite_get_fillDirection(Sprite* self, const ZentuMethod*) { return self->fillDirectionField; }
void Game_AtlasSprite_set_fillDirection_Game_AtlasSprite_FillDirection(Sprite* self, int32_t value, const ZentuMethod*)
{
    SetFillValue(self, self->fillDirectionField, value);
}
float Game_AtlasSprite_get_fillAmount(Sprite* self, const ZentuMethod*) { return self->fillAmountField; }
void Game_AtlasSprite_set_fillAmount_Single(Sprite* self, float value, const ZentuMethod*)
{
    // Clamped before the comparison, so setting 1.5 on a sprite already at 1 does not mark the
    // geometry changed.
    SetFillValue(self, self->fillAmountField, Clamp01(value));
}
bool Game_AtlasSprite_get_invert(Sprite* self, const ZentuMethod*) { return self->invertField; }
void Game_AtlasSprite_set_invert_Boolean(Sprite* self, bool value, const ZentuMethod*)
{
    SetFillValue(self, self->invertField, value);
}
// Derived from centerType; fillCenterField is only read by Initialize.
bool Game_AtlasSprite_get_fillCenter(Sprite* self, const ZentuMethod*) { return self->centerType != kHidden; }
void Game_AtlasSprite_set_fillCenter_Boolean(Sprite* self, bool value, const ZentuMethod*)
{
    // A tiled centre already counts as filled, so setting true keeps it tiled instead of turning
    // it to stretched.
    if (value == (self->centerType != kHidden))
        return;
    self->centerType = value ? kStretched : kHidden;
    self->FlagChanged();
}
// Not a pure query: the lookup behind it may store a record and mark the sprite changed.
bool Game_AtlasSprite_get_isValid(Sprite* self, const ZentuMethod*) { return self->GetAtlasSprite() != nullptr; }
VornaEngine::Material* Game_AtlasSprite_get_material(Sprite* self, const ZentuMethod*)
{
    return Alive(self->atlasField) ? self->atlasField->spriteMaterial() : nullptr;
}
void Game_AtlasSprite_set_material_VornaEngine_Material(Sprite* self, Material* value, const ZentuMethod*)
{
    Call_Game_Widget_set_material_VornaEngine_Material(self, value); // not supported: the atlas's material is used
}

// The record.
Game::SpriteRecord* Game_AtlasSprite_GetAtlasSprite(Sprite* self, const ZentuMethod*)
{
    // The cached record counts only while spriteSet is true. Past this test cachedSprite is null
    // on either path, so a missing atlas gives null below.
    if (!self->spriteSet)
        self->cachedSprite = nullptr;
    else if (self->cachedSprite != nullptr)
        return self->cachedSprite;
    if (!Alive(self->atlasField))
        return self->cachedSprite;
    if (!IsEmpty(self->spriteNameField))
    {
        Record* r = self->atlasField->GetSprite(self->spriteNameField);
        // An unknown name does not fall back to the first record, and the failure is not
        // remembered, so the next call searches again.
        if (r == nullptr)
            return nullptr;
        self->SetAtlasSprite(r);
        return r;
    }
    auto* list = self->atlasField->spriteList();
    if (list != nullptr && Call_System_Collections_Generic_List_1_Game_SpriteRecord_get_Count(list) > 0)
    {
        Record* first = Call_System_Collections_Generic_List_1_Game_SpriteRecord_get_Item_Int32(list, 0);
        // Adopting the first record also stores its name, so later lookups go by that name even if
        // the list order changes.
        self->SetAtlasSprite(first);
        return first;
    }
    return nullptr;
}
void Game_AtlasSprite_SetAtlasSprite_Game_SpriteRecord(Sprite* self, Record* record, const ZentuMethod*)
{
    self->changed = true;
    self->spriteSet = true;
    if (record != nullptr)
    {
        self->cachedSprite = record;
        self->spriteNameField = record->name;
    }
    else
    {
        // A null record keeps the name of the record being dropped, so it has to be read before
        // cachedSprite is cleared. GetAtlasSprite can then find the record again by that name.
        self->spriteNameField = self->cachedSprite != nullptr ? self->cachedSprite->name : tween::NewText("");
        self->cachedSprite = nullptr;
    }
}

// Geometry.
VornaEngine::Vector4 Game_AtlasSprite_get_drawRect(Sprite* self, const ZentuMethod*)
{
    // The rectangle is relative to the pivot: a fraction of 0.5 and a width of 100 give -50 to 50.
    const V2 f = Game::LayoutMath::PivotFraction(self->pivotField);
    const float width = float(self->widthField), height = float(self->heightField);
    float x0 = -f.x * width, x1 = width - f.x * width, y0 = -f.y * height, y1 = height - f.y * height;
    if (Record* r = self->GetAtlasSprite())
    {
        const int32_t w = r->paddingLeft + r->paddingRight + r->width;
        const int32_t h = r->paddingTop + r->paddingBottom + r->height;
        const int32_t kind = self->kindField;
        if (w >= 1 && h >= 1 && (kind == kSimple || kind == kFilled))
        {
            // For the simple and filled kinds the padding stretches with the widget. A record 45
            // wide with padding 3 and 2 has a full width of 50; in a widget 100 wide each pixel
            // counts 2, so the left edge moves in by 6 and the right by 4.
            const float px = (1.0f / float(w)) * width, py = (1.0f / float(h)) * height;
            x0 += float(r->paddingLeft) * px;
            // An odd full size takes one extra pixel off the right, and likewise off the top
            // below. SnapToPixels also adds one to odd sizes.
            x1 -= float(r->paddingRight + ((w & 1) == 1 ? 1 : 0)) * px;
            y0 += float(r->paddingBottom) * py;
            y1 -= float(r->paddingTop + ((h & 1) == 1 ? 1 : 0)) * py;
        }
        else
        {
            // The other kinds, and records with an empty full size, take the padding as it is,
            // without scaling.
            x0 += float(r->paddingLeft);
            x1 -= float(r->paddingRight);
            y0 += float(r->paddingBottom);
            y1 -= float(r->paddingTop);
        }
    }
    const V4 b = self->borderInsets();
    const float k = PixelSizeOf(self);
    const float bx = (b.x + b.z) * k, by = (b.y + b.w) * k;
    const V4 d = self->drawAreaField;
    // The draw area moves each edge only as far as leaves room for both borders. With edges 0 and
    // 100, borders totalling 30 and both fractions at 0.5, the left edge is at 35 and the right at
    // 65, exactly the 30 the borders need. Fractions 0 and 1 give the whole rectangle.
    return V4{Lerp(x0, x1 - bx, d.x), Lerp(y0, y1 - by, d.y), Lerp(x0 + bx, x1, d.z), Lerp(y0 + by, y1, d.w)};
}
VornaEngine::Vector4 Game_AtlasSprite_get_borderInsets(Sprite* self, const ZentuMethod*)
{
    // Order is left, bottom, right, top, in atlas pixels. Kinds other than sliced and per-side get
    // zeros even when the record has a border, so drawRect reserves no room for one.
    const int32_t kind = self->kindField;
    if (kind == kSliced || kind == kPerSide)
        if (Record* r = self->GetAtlasSprite())
            return V4{float(r->borderLeft), float(r->borderBottom), float(r->borderRight), float(r->borderTop)};
    return V4{0, 0, 0, 0};
}
int32_t Game_AtlasSprite_get_minimumWidth(Sprite* self, const ZentuMethod*) { return MinimumAlong(self, true); }
int32_t Game_AtlasSprite_get_minimumHeight(Sprite* self, const ZentuMethod*) { return MinimumAlong(self, false); }
void Game_AtlasSprite_SnapToPixels(Sprite* self, const ZentuMethod*)
{
    Record* r = self->GetAtlasSprite();
    if (r == nullptr)
        return;
    Call_Game_Widget_SnapToPixels(self);
    const int32_t kind = self->kindField;
    // Only these kinds take the record's own size; the others keep the size the base call leaves.
    if ((kind != kSimple && kind != kFilled) || !Alive(self->mainTexture()))
        return;
    const float k = PixelSizeOf(self);
    // The sum is made in 64 bits so that large widths and paddings cannot overflow before the
    // conversion to float.
    int32_t w = RoundToInt(k * float(int64_t(r->width) + r->paddingLeft + r->paddingRight));
    int32_t h = RoundToInt(k * float(int64_t(r->height) + r->paddingTop + r->paddingBottom));
    // Makes the size even, 51 becoming 52, and stops at the integer limit instead of wrapping
    // round.
    w = AddSaturated(w, w & 1);
    h = AddSaturated(h, h & 1);
    self->set_width(w);
    self->set_height(h);
}
void Game_AtlasSprite_FillGeometry_Game_ItemListVector3_Game_ItemListVector2_Game_ItemListColor32(
    Sprite* self, Game::ItemListVector3* positions, Game::ItemListVector2* texCoords, Game::ItemListColor32* colors,
    const ZentuMethod*)
{
    Texture* tex = self->mainTexture();
    if (!Alive(tex) || !Alive(self->atlasField))
        return;
    // Tick may have dropped the record. It is looked up here by name without SetAtlasSprite, so
    // drawing does not mark the sprite changed through this step; an unknown name draws nothing.
    if (self->cachedSprite == nullptr)
    {
        self->cachedSprite = self->atlasField->GetSprite(self->spriteNameField);
        if (self->cachedSprite == nullptr)
            return;
    }
    Record* r = self->cachedSprite;
    const int32_t W = tex->width(), H = tex->height();
    const RectV outer{float(r->x), float(r->y), float(r->width), float(r->height)};
    // Pixel rows count down from the top, so the inner rectangle starts borderTop after the outer
    // y. With x = 10, width 40 and borders of 5 on both sides, it starts at 15 and is 30 wide.
    const RectV inner{float(int64_t(r->x) + r->borderLeft), float(int64_t(r->y) + r->borderTop),
                      float(int64_t(r->width) - r->borderLeft - r->borderRight),
                      float(int64_t(r->height) - r->borderTop - r->borderBottom)};
    // Both rectangles must be stored before the switch, since the fill functions read them from
    // the sprite rather than as arguments.
    self->outerUV = Game::LayoutMath::PixelsToUV(outer, W, H);
    self->innerUV = Game::LayoutMath::PixelsToUV(inner, W, H);
    Sink out{positions, texCoords, colors, VertexColour(self)};
    switch (self->kindField)
    {
    case kSliced:
        FillSliced(self, r, out);
        break;
    case kTiled:
        FillTiled(self, out);
        break;
    case kFilled:
        FillFilled(self, out);
        break;
    case kPerSide:
        FillPerSide(self, r, out);
        break;
    default:
        FillSimple(self, out);
        break;
    }
}

// Life cycle.
void Game_AtlasSprite_Initialize(Sprite* self, const ZentuMethod*)
{
    // A false flag is turned into a hidden centre once. Setting it back to true keeps a later
    // Initialize from overwriting a centerType chosen since.
    if (!self->fillCenterField)
    {
        self->fillCenterField = true;
        self->centerType = kHidden;
    }
    Call_Game_Widget_Initialize(self);
}
void Game_AtlasSprite_Tick(Sprite* self, const ZentuMethod*)
{
    Call_Game_Widget_Tick(self);
    // Drops the record after a change so that the next use finds it again by name. spriteSet
    // becomes true with no record cached, a state in which GetAtlasSprite still does its lookup.
    if (self->changed || !self->spriteSet)
    {
        self->spriteSet = true;
        self->cachedSprite = nullptr;
        self->changed = true;
    }
}
