// The UI toolkit's atlases, atlas sprites and texture widgets: the atlas's replacement chain, name lookups
// and the conversion of older sprite data; the sprite's property rules; the vertices and texture
// coordinates every drawing kind appends, by table, against rectangles and angles worked out by hand;
// the texture widget's quad; the layout maths' texture-rectangle, text and distance helpers.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Textures/Texture2D.h"
#include "UIToolkitFixture.h"
#include "scripts/game/tween/TweenSupport.h"

namespace ui_sprite_tests
{
using namespace ui_test;
using AtlasRef = Game_Atlas_t*;
using SpriteRef = Game_AtlasSprite_t*;
using RecordRef = Game_SpriteRecord_t*;
using RectV = VornaEngine_Rect_t;

std::string Text(zentu::vm::ManagedString* s)
{
    std::string out;
    for (int32_t i = 0; s != nullptr && i < s->length; ++i)
        out.push_back(char(s->chars[i]));
    return out;
}
zentu::vm::ManagedString* Managed(const char* text) { return zentu::vm::ZentuStringNewFromCString(text); }

struct Vertex
{
    float x, y, u, v;
};

class UISpriteTest : public UIToolkitTest
{
protected:
    void RegisterExtraClasses() override
    {
        UIToolkitTest::RegisterExtraClasses();
        RegisterClass_Texture2D();
    }
    VornaEngine_Texture_t* NewTexture(int32_t w, int32_t h)
    {
        auto* texture = New_VornaEngine_Texture2D_Int32_Int32(w, h);
        m_Owned.push_back(NativeOf<Object>(texture));
        return reinterpret_cast<VornaEngine_Texture_t*>(texture);
    }
    // An atlas on a material whose main texture has the size (no texture for a zero size).
    AtlasRef NewAtlas(int32_t textureWidth, int32_t textureHeight)
    {
        GameObject& object = Child(nullptr);
        AtlasRef atlas = Add<Game_Atlas_t>(object, "Atlas");
        Material* material = NewMaterial("Atlas");
        if (textureWidth > 0)
            Call_VornaEngine_Material_set_mainTexture_VornaEngine_Texture(Wrap<VornaEngine_Material_t>(material),
                                                                          NewTexture(textureWidth, textureHeight));
        atlas->material = Wrap<VornaEngine_Material_t>(material);
        return atlas;
    }
    static RecordRef AddRecord(AtlasRef atlas, const char* name, int32_t x = 0, int32_t y = 0, int32_t w = 0, int32_t h = 0)
    {
        RecordRef r = New_Game_SpriteRecord();
        r->name = Managed(name);
        Call_Game_SpriteRecord_SetRect_Int32_Int32_Int32_Int32(r, x, y, w, h);
        Call_System_Collections_Generic_List_1_Game_SpriteRecord_Add_T(atlas->sprites, r);
        return r;
    }
    static std::vector<std::string> Names(Game_ItemListString_t* list)
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < list->size; ++i)
            out.push_back(Text(tween::At<zentu::vm::ManagedString*>(list->buffer, i)));
        return out;
    }
    // A sprite of the atlas's record on its own object, centred pivot, at full alpha.
    SpriteRef NewSprite(AtlasRef atlas, const char* name, int32_t kind, int32_t w, int32_t h)
    {
        GameObject& object = Child(nullptr);
        SpriteRef s = Add<Game_AtlasSprite_t>(object, "AtlasSprite");
        s->widthField = w;
        s->heightField = h;
        s->kindField = kind;
        Call_Game_AtlasSprite_set_spriteName_String(s, Managed(name));
        Call_Game_AtlasSprite_set_atlas_Game_Atlas(s, atlas);
        s->effectiveAlpha = 1.0f;
        return s;
    }
    static std::vector<Vertex> Fill(WidgetRef w)
    {
        auto* p = New_Game_ItemListVector3();
        auto* t = New_Game_ItemListVector2();
        auto* c = New_Game_ItemListColor32();
        CallVirtual_Game_Widget_FillGeometry_Game_ItemListVector3_Game_ItemListVector2_Game_ItemListColor32(w, p, t, c);
        EXPECT_EQ(p->size, t->size);
        EXPECT_EQ(p->size, c->size);
        std::vector<Vertex> out;
        for (int32_t i = 0; i < p->size; ++i)
        {
            const V3 pos = tween::At<V3>(p->buffer, i);
            const V2 uv = tween::At<V2>(t->buffer, i);
            EXPECT_EQ(pos.z, 0.0f);
            out.push_back(Vertex{pos.x, pos.y, uv.x, uv.y});
        }
        return out;
    }
};

void ExpectVertices(const std::vector<Vertex>& got, const std::vector<Vertex>& want, const std::string& label)
{
    ASSERT_EQ(got.size(), want.size()) << label;
    for (size_t i = 0; i < want.size(); ++i)
    {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-3f) << label << " vertex " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-3f) << label << " vertex " << i;
        EXPECT_NEAR(got[i].u, want[i].u, 1e-5f) << label << " vertex " << i;
        EXPECT_NEAR(got[i].v, want[i].v, 1e-5f) << label << " vertex " << i;
    }
}
// A quad's four vertices bottom-left, top-left, top-right, bottom-right.
void PushQuad(std::vector<Vertex>& out, float x0, float x1, float y0, float y1, float u0, float u1, float v0, float v1)
{
    out.push_back({x0, y0, u0, v0});
    out.push_back({x0, y1, u0, v1});
    out.push_back({x1, y1, u1, v1});
    out.push_back({x1, y0, u1, v0});
}

// Names are found exactly through the replacement chain; the chain's last atlas holds the pixel size; an
// atlas refuses itself and breaks a direct pair.
TEST_F(UISpriteTest, AtlasLookupsAndTheReplacementChain)
{
    AtlasRef a = NewAtlas(64, 64);
    AtlasRef b = NewAtlas(64, 64);
    AddRecord(a, "OnlyInA");
    RecordRef button = AddRecord(b, "Button");
    AddRecord(b, "BigRedButton");
    AddRecord(b, "big_red");
    AddRecord(b, "RedButton");
    AddRecord(b, "");

    EXPECT_EQ(Call_Game_Atlas_GetSprite_String(a, Managed("Button")), nullptr);
    Call_Game_Atlas_set_replacement_Game_Atlas(a, b);
    EXPECT_EQ(Call_Game_Atlas_GetSprite_String(a, Managed("Button")), button) << "A's lookups search B";
    EXPECT_EQ(Call_Game_Atlas_GetSprite_String(a, Managed("OnlyInA")), nullptr);
    EXPECT_EQ(Call_Game_Atlas_GetSprite_String(a, Managed("button")), nullptr) << "names are case-sensitive";
    EXPECT_EQ(Call_Game_Atlas_GetSprite_String(a, nullptr), nullptr);
    EXPECT_EQ(Call_Game_Atlas_GetSprite_String(a, Managed("")), nullptr);

    EXPECT_EQ(Names(Call_Game_Atlas_GetListOfSprites_String(a, Managed("button"))), std::vector<std::string>{"Button"});
    EXPECT_EQ(Names(Call_Game_Atlas_GetListOfSprites_String(a, Managed("red big"))),
              (std::vector<std::string>{"BigRedButton", "big_red"}));
    EXPECT_EQ(Names(Call_Game_Atlas_GetListOfSprites(a)),
              (std::vector<std::string>{"Button", "BigRedButton", "big_red", "RedButton"}))
        << "empty names are skipped";

    Call_Game_Atlas_set_pixelSize_Single(a, 10.0f);
    EXPECT_EQ(b->pixelSizeField, 4.0f) << "clamped, and stored on the chain's last atlas";
    EXPECT_EQ(a->pixelSizeField, 1.0f);
    Call_Game_Atlas_set_pixelSize_Single(a, 0.1f);
    EXPECT_EQ(b->pixelSizeField, 0.25f);

    EXPECT_TRUE(Call_Game_Atlas_References_Game_Atlas(a, b));
    EXPECT_FALSE(Call_Game_Atlas_References_Game_Atlas(b, a));
    EXPECT_TRUE(Call_Game_Atlas_CheckIfRelated_Game_Atlas_Game_Atlas(b, a));
    EXPECT_FALSE(Call_Game_Atlas_CheckIfRelated_Game_Atlas_Game_Atlas(a, nullptr));

    // B replaced by A while A is replaced by B: A's replacement is cleared first.
    Call_Game_Atlas_set_replacement_Game_Atlas(b, a);
    EXPECT_EQ(a->replacementField, nullptr);
    EXPECT_EQ(b->replacementField, a);
    Call_Game_Atlas_set_replacement_Game_Atlas(a, a);
    EXPECT_EQ(a->replacementField, nullptr) << "an atlas never replaces itself";

    // A loop of three is not refused by the setter; walks along it still end.
    AtlasRef c = NewAtlas(64, 64);
    Call_Game_Atlas_set_replacement_Game_Atlas(a, c);
    Call_Game_Atlas_set_replacement_Game_Atlas(c, b);
    EXPECT_EQ(Call_Game_Atlas_GetSprite_String(a, Managed("Nothing")), nullptr);
    Call_Game_Atlas_MarkAsChanged(a);
}

// Older sprite data in texture coordinates of a 256 x 128 texture become pixel records (y from the top)
// with borders and paddings in pixels; the conversion runs once.
TEST_F(UISpriteTest, LegacySpritesConvertOnceToPixelRecords)
{
    AtlasRef atlas = NewAtlas(256, 128);
    atlas->coordinates = 1;
    auto* legacy = New_Game_Atlas_LegacySprite();
    legacy->name = Managed("Old");
    legacy->outer = RectV{0, 0.5f, 0.25f, 0.5f};
    legacy->inner = RectV{4.0f / 256, 0.5f + 8.0f / 128, 0.25f - 10.0f / 256, 0.5f - 12.0f / 128};
    legacy->paddingLeft = 0.25f;
    legacy->paddingTop = 0.125f;
    Call_System_Collections_Generic_List_1_Game_Atlas_LegacySprite_Add_T(atlas->legacySprites, legacy);

    RecordRef r = Call_Game_Atlas_GetSprite_String(atlas, Managed("Old"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->x, 0);
    EXPECT_EQ(r->y, 0);
    EXPECT_EQ(r->width, 64);
    EXPECT_EQ(r->height, 64);
    // Inner x from 4 to 58 of 0..64; inner v 0.5625..0.96875 is y 4..56 from the top of 0..64.
    EXPECT_EQ(r->borderLeft, 4);
    EXPECT_EQ(r->borderRight, 6);
    EXPECT_EQ(r->borderTop, 4);
    EXPECT_EQ(r->borderBottom, 8);
    EXPECT_EQ(r->paddingLeft, 16);
    EXPECT_EQ(r->paddingTop, 8);
    EXPECT_EQ(Call_System_Collections_Generic_List_1_Game_Atlas_LegacySprite_get_Count(atlas->legacySprites), 0);
    EXPECT_FALSE(Call_Game_Atlas_Upgrade(atlas));
}

// Damaged legacy data in pixels: a NaN rectangle converts to zeros, one past the int range to its ends,
// instead of undefined conversions.
TEST_F(UISpriteTest, LegacySpritesOutsideTheIntRangeConvertSaturated)
{
    AtlasRef atlas = NewAtlas(256, 128);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto* damaged = New_Game_Atlas_LegacySprite();
    damaged->name = Managed("NaN");
    damaged->outer = RectV{nan, nan, nan, nan};
    damaged->inner = RectV{nan, nan, nan, nan};
    auto* huge = New_Game_Atlas_LegacySprite();
    huge->name = Managed("Huge");
    huge->outer = RectV{-1e20f, 3e9f, 1e20f, 8.0f};
    huge->inner = RectV{-1e20f, 3e9f, 1e20f, 8.0f};
    Call_System_Collections_Generic_List_1_Game_Atlas_LegacySprite_Add_T(atlas->legacySprites, damaged);
    Call_System_Collections_Generic_List_1_Game_Atlas_LegacySprite_Add_T(atlas->legacySprites, huge);

    RecordRef r = Call_Game_Atlas_GetSprite_String(atlas, Managed("NaN"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->x, 0);
    EXPECT_EQ(r->y, 0);
    EXPECT_EQ(r->width, 0);
    EXPECT_EQ(r->height, 0);
    EXPECT_EQ(r->borderLeft, 0);
    RecordRef h = Call_Game_Atlas_GetSprite_String(atlas, Managed("Huge"));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->x, INT32_MIN);
    EXPECT_EQ(h->y, INT32_MAX);
    EXPECT_EQ(h->width, INT32_MAX);
    EXPECT_EQ(h->height, 8);
}

// The sprite's setters: clamping, no change flag for an equal value, the first record adopted by an
// empty name, minimum sizes of sliced sprites, snapping and the legacy centre flag.
TEST_F(UISpriteTest, SpritePropertyRules)
{
    AtlasRef atlas = NewAtlas(64, 64);
    RecordRef first = AddRecord(atlas, "First", 0, 0, 31, 20);
    RecordRef framed = AddRecord(atlas, "Framed", 32, 0, 24, 24);
    Call_Game_SpriteRecord_SetBorder_Int32_Int32_Int32_Int32(framed, 5, 3, 6, 4);

    GameObject& object = Child(&ObjectOf(NewPanel()));
    SpriteRef s = Add<Game_AtlasSprite_t>(object, "AtlasSprite");
    Call_Game_AtlasSprite_set_atlas_Game_Atlas(s, atlas);
    EXPECT_EQ(Text(s->spriteNameField), "First") << "an empty name takes the atlas's first record";
    EXPECT_EQ(Call_Game_AtlasSprite_GetAtlasSprite(s), first);

    s->changed = false;
    Call_Game_AtlasSprite_set_fillAmount_Single(s, 1.5f);
    EXPECT_EQ(s->fillAmountField, 1.0f);
    EXPECT_FALSE(s->changed) << "1.5 clamps to the value it already has";
    Call_Game_AtlasSprite_set_fillAmount_Single(s, -1.0f);
    EXPECT_EQ(s->fillAmountField, 0.0f);
    EXPECT_TRUE(s->changed);

    s->changed = false;
    Call_Game_AtlasSprite_set_spriteName_String(s, Managed("First"));
    EXPECT_FALSE(s->changed);
    Call_Game_AtlasSprite_set_spriteName_String(s, Managed(""));
    EXPECT_EQ(Text(s->spriteNameField), "");
    EXPECT_EQ(s->cachedSprite, nullptr);
    EXPECT_TRUE(s->changed);
    EXPECT_FALSE(s->spriteSet);

    // Sliced: borders 5 + 6 across and 3 + 4 up, rounded up to even.
    Call_Game_AtlasSprite_set_spriteName_String(s, Managed("Framed"));
    Call_Game_AtlasSprite_set_kind_Game_AtlasSprite_SpriteKind(s, 1);
    EXPECT_EQ(Call_Game_Widget_get_minimumWidth(s), 2) << "the widget's own answer";
    EXPECT_EQ(CallVirtual_Game_Widget_get_minimumWidth(s), 12);
    EXPECT_EQ(CallVirtual_Game_Widget_get_minimumHeight(s), 8);
    Call_Game_Widget_set_width_Int32(s, 4);
    EXPECT_EQ(s->widthField, 12) << "a sliced sprite is never narrower than its borders";
    Call_Game_AtlasSprite_set_kind_Game_AtlasSprite_SpriteKind(s, 0);
    EXPECT_EQ(CallVirtual_Game_Widget_get_minimumWidth(s), 2);

    // Snapping a simple sprite of 31 x 20 pixels: the size becomes 32 x 20, the position whole pixels.
    Call_Game_AtlasSprite_set_spriteName_String(s, Managed("First"));
    SetLocal(TransformOf(object), V3{3.5f, 2.25f, 0});
    CallVirtual_Game_Widget_SnapToPixels(s);
    EXPECT_EQ(s->widthField, 32);
    EXPECT_EQ(s->heightField, 20);
    EXPECT_EQ(Local(TransformOf(object)).x, 4.0f);
    EXPECT_EQ(Local(TransformOf(object)).y, 2.0f);
    // Sliced: the position only.
    Call_Game_AtlasSprite_set_spriteName_String(s, Managed("Framed"));
    Call_Game_AtlasSprite_set_kind_Game_AtlasSprite_SpriteKind(s, 1);
    Call_Game_Widget_set_width_Int32(s, 50);
    CallVirtual_Game_Widget_SnapToPixels(s);
    EXPECT_EQ(s->widthField, 50);
    // An unknown name: not valid, nothing snaps, nothing is drawn.
    Call_Game_AtlasSprite_set_spriteName_String(s, Managed("Missing"));
    EXPECT_FALSE(Call_Game_AtlasSprite_get_isValid(s));
    SetLocal(TransformOf(object), V3{0.5f, 0, 0});
    CallVirtual_Game_Widget_SnapToPixels(s);
    EXPECT_EQ(Local(TransformOf(object)).x, 0.5f);
    EXPECT_TRUE(Fill(s).empty());

    // The obsolete centre flag forwards to the centre type.
    EXPECT_TRUE(Call_Game_AtlasSprite_get_fillCenter(s));
    Call_Game_AtlasSprite_set_fillCenter_Boolean(s, false);
    EXPECT_EQ(s->centerType, 0);

    // Saved data with the legacy flag off: the first frame's set-up hides the centre and sets it back.
    GameObject& old = Child(&ObjectOf(NewPanel()));
    SpriteRef legacy = Add<Game_AtlasSprite_t>(old, "AtlasSprite");
    legacy->fillCenterField = false;
    Frames(1);
    EXPECT_EQ(legacy->centerType, 0);
    EXPECT_TRUE(legacy->fillCenterField);
}

// Every kind's vertices and texture coordinates. The atlas texture is 128 x 64; the record sits at
// x 16, y 8 (from the top), 32 x 16 pixels, so its texture coordinates run u 0.125..0.375 and
// v 1 - 24/64 = 0.625 .. 1 - 8/64 = 0.875. The widget is 100 x 60 around a centred pivot: x -50..50,
// y -30..30.
TEST_F(UISpriteTest, EveryKindAppendsTheQuadsItsGeometrySays)
{
    AtlasRef atlas = NewAtlas(128, 64);
    RecordRef r = AddRecord(atlas, "Bar", 16, 8, 32, 16);
    const float u0 = 0.125f, u1 = 0.375f, v0 = 0.625f, v1 = 0.875f;

    struct Case
    {
        const char* label;
        int32_t kind, direction;
        float amount;
        bool invert;
        std::vector<Vertex> want;
    };
    std::vector<Case> cases;
    {
        std::vector<Vertex> q;
        PushQuad(q, -50, 50, -30, 30, u0, u1, v0, v1);
        cases.push_back({"simple", 0, 4, 1.0f, false, q});
        cases.push_back({"filled, full amount", 3, 4, 1.0f, false, q});
        cases.push_back({"sliced without borders", 1, 4, 1.0f, false, q});
    }
    {
        // Horizontal 0.25 of 100 pixels: 25 pixels and a quarter of the width in u.
        std::vector<Vertex> q;
        PushQuad(q, -50, -25, -30, 30, u0, u0 + 0.0625f, v0, v1);
        cases.push_back({"horizontal 0.25", 3, 0, 0.25f, false, q});
        std::vector<Vertex> inv;
        PushQuad(inv, 25, 50, -30, 30, u1 - 0.0625f, u1, v0, v1);
        cases.push_back({"horizontal 0.25 inverted", 3, 0, 0.25f, true, inv});
        std::vector<Vertex> up;
        PushQuad(up, -50, 50, -30, -30 + 30, u0, u1, v0, v0 + 0.125f);
        cases.push_back({"vertical 0.5", 3, 1, 0.5f, false, up});
        std::vector<Vertex> down;
        PushQuad(down, -50, 50, 0, 30, u0, u1, v1 - 0.125f, v1);
        cases.push_back({"vertical 0.5 inverted", 3, 1, 0.5f, true, down});
    }
    {
        // Radial 90 at half: the triangle bottom-left, top-right, top-right, bottom-right.
        cases.push_back({"radial 90 at 0.5", 3, 2, 0.5f, false,
                         {{-50, -30, u0, v0}, {50, 30, u1, v1}, {50, 30, u1, v1}, {50, -30, u1, v0}}});
        // Radial 90 at a third without invert: the wedge under the line from the bottom-left corner at
        // 30 degrees in the unit square, reaching the right edge at tan(30) of the height.
        const float t30 = std::tan(3.14159265f / 6.0f);
        cases.push_back({"radial 90 at 1/3", 3, 2, 1.0f / 3.0f, false,
                         {{-50, -30, u0, v0},
                          {50, -30 + 60 * t30, u1, v0 + 0.25f * t30},
                          {50, -30 + 60 * t30, u1, v0 + 0.25f * t30},
                          {50, -30, u1, v0}}});
    }
    {
        // Radial 360 at 0.3, quarters in the order bottom-left, top-left: the bottom-left quarter a wedge of 0.2 x 90 = 18
        // degrees next to the left direction, about the centre; the top-left quarter whole; the right
        // quarters not drawn.
        std::vector<Vertex> q;
        const float t18 = std::tan(18.0f * 3.14159265f / 180.0f);
        // The wedge: from the centre (0, 0) along the left side's line y = 0 to the left edge, and down
        // by tan(18) of the quarter's height at the left edge (in the unit square of the quarter).
        q.push_back({-50, -30 * t18, u0, 0.75f - 0.125f * t18});
        q.push_back({-50, 0, u0, 0.75f});
        q.push_back({0, 0, 0.25f, 0.75f});
        q.push_back({-50, -30 * t18, u0, 0.75f - 0.125f * t18});
        PushQuad(q, -50, 0, 0, 30, u0, 0.25f, 0.75f, v1);
        cases.push_back({"radial 360 at 0.3", 3, 4, 0.3f, false, q});
        cases.push_back({"below the smallest amount", 3, 4, 0.0005f, false, {}});
    }

    for (const Case& c : cases)
    {
        SpriteRef s = NewSprite(atlas, "Bar", c.kind, 100, 60);
        s->fillDirectionField = c.direction;
        s->fillAmountField = c.amount;
        s->invertField = c.invert;
        ExpectVertices(Fill(s), c.want, c.label);
    }
    (void)r;
}

// Sliced: nine cells column by column, each bottom to top, the borders in pixels at pixel size 1 and
// doubled at 2; hidden centre: eight; draw area (0, 0, 0.5, 1): the right edge halfway between
// x0 + borders and x1, the right border cell keeping its width.
TEST_F(UISpriteTest, SlicedCellsFollowTheBordersAndTheDrawArea)
{
    AtlasRef atlas = NewAtlas(128, 64);
    RecordRef r = AddRecord(atlas, "Frame", 16, 8, 32, 16);
    Call_Game_SpriteRecord_SetBorder_Int32_Int32_Int32_Int32(r, 4, 2, 6, 3); // left, bottom, right, top
    const float xs[4] = {-50, -46, 44, 50}, ys[4] = {-30, -28, 27, 30};
    // u: 16, 20, 42, 48 of 128; v: 1 - y / 64 for y (from the top) 24, 22, 11, 8.
    const float us[4] = {16.0f / 128, 20.0f / 128, 42.0f / 128, 48.0f / 128};
    const float vs[4] = {1 - 24.0f / 64, 1 - 22.0f / 64, 1 - 11.0f / 64, 1 - 8.0f / 64};
    std::vector<Vertex> nine, eight;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
        {
            PushQuad(nine, xs[x], xs[x + 1], ys[y], ys[y + 1], us[x], us[x + 1], vs[y], vs[y + 1]);
            if (!(x == 1 && y == 1))
                PushQuad(eight, xs[x], xs[x + 1], ys[y], ys[y + 1], us[x], us[x + 1], vs[y], vs[y + 1]);
        }
    SpriteRef s = NewSprite(atlas, "Frame", 1, 100, 60);
    ExpectVertices(Fill(s), nine, "nine cells");
    s->centerType = 0;
    ExpectVertices(Fill(s), eight, "hidden centre");

    // Draw area (0, 0, 0.5, 1): right edge at lerp(-50 + 10, 50, 0.5) = 5; the right cell keeps 6 pixels.
    s->centerType = 1;
    Call_Game_Widget_set_drawArea_VornaEngine_Vector4(s, V4{0, 0, 0.5f, 1});
    const std::vector<Vertex> cut = Fill(s);
    ASSERT_EQ(cut.size(), 36u);
    EXPECT_FLOAT_EQ(cut[35].x, 5.0f) << "the last cell's right edge";
    EXPECT_FLOAT_EQ(cut[24].x, -1.0f) << "the right column starts 6 pixels before it";
    Call_Game_Widget_set_drawArea_VornaEngine_Vector4(s, V4{0, 0, 1, 1});

    // Pixel size 2 doubles the border cells.
    atlas->pixelSizeField = 2.0f;
    const std::vector<Vertex> doubled = Fill(s);
    ASSERT_EQ(doubled.size(), 36u);
    EXPECT_FLOAT_EQ(doubled[12].x, -42.0f) << "the middle column starts 8 pixels in";
    EXPECT_FLOAT_EQ(doubled[1].y, -26.0f) << "the bottom row is 4 pixels high";
}

// Tiled: a widget 2.5 tiles wide and one tile high gives three tiles, the third half as wide with its
// right coordinate halfway across the inner rectangle. Per-side with tiled sides: the side cells repeat
// along their length and are cut at the end.
TEST_F(UISpriteTest, TilesStartAtTheBottomLeftAndTheLastOnesAreCut)
{
    AtlasRef atlas = NewAtlas(128, 64);
    AddRecord(atlas, "Tile", 16, 8, 32, 16);
    SpriteRef s = NewSprite(atlas, "Tile", 2, 80, 16);
    s->pivotField = 6; // bottom-left: x 0..80, y 0..16
    const float u0 = 0.125f, u1 = 0.375f, v0 = 0.625f, v1 = 0.875f;
    std::vector<Vertex> want;
    PushQuad(want, 0, 32, 0, 16, u0, u1, v0, v1);
    PushQuad(want, 32, 64, 0, 16, u0, u1, v0, v1);
    PushQuad(want, 64, 80, 0, 16, u0, (u0 + u1) / 2, v0, v1);
    ExpectVertices(Fill(s), want, "two and a half tiles");

    // Two rows: 40 pixels high is one whole row of 16, one of 16 and a top row cut to 8.
    Call_Game_Widget_set_height_Int32(s, 40);
    const std::vector<Vertex> rows = Fill(s);
    ASSERT_EQ(rows.size(), 36u);
    EXPECT_FLOAT_EQ(rows[24 + 1].y, 40.0f);
    EXPECT_NEAR(rows[24 + 1].v, (v0 + v1) / 2, 1e-6f);

    // Per-side: borders 4 on every side, the inner image 24 x 8 texels; tiled left side and centre.
    AtlasRef framed = NewAtlas(128, 64);
    RecordRef r = AddRecord(framed, "Frame", 16, 8, 32, 16);
    Call_Game_SpriteRecord_SetBorder_Int32_Int32_Int32_Int32(r, 4, 4, 4, 4);
    SpriteRef p = NewSprite(framed, "Frame", 4, 60, 28);
    p->pivotField = 6; // x 0..60, y 0..28: inner x 4..56 (52), y 4..24 (20)
    p->leftType = 2;
    p->centerType = 2;
    p->topType = 0;
    const std::vector<Vertex> got = Fill(p);
    // Cells: column 0: bottom corner, left side tiled (20 high in tiles of 8: 8, 8, 4), top corner = 5
    // quads; column 1: bottom side stretched, centre tiled (52 / 24 -> 3 columns x 3 rows = 9), top
    // hidden = 10; column 2: three stretched or corner cells. 18 quads.
    ASSERT_EQ(got.size(), 18u * 4);
    // The left side's last tile: y 20..24, its top coordinate halfway up the inner rectangle.
    const float iv0 = 1 - 20.0f / 64, iv1 = 1 - 12.0f / 64;
    EXPECT_FLOAT_EQ(got[3 * 4 + 1].y, 24.0f);
    EXPECT_NEAR(got[3 * 4 + 1].v, (iv0 + iv1) / 2, 1e-6f);
    // The centre's last column of the first row: x 52..56, cut to 4 of 24 texels.
    const float iu0 = 20.0f / 128, iu1 = 44.0f / 128;
    const Vertex& corner = got[(5 + 1 + 2) * 4 + 2];
    EXPECT_FLOAT_EQ(corner.x, 56.0f);
    EXPECT_NEAR(corner.u, iu0 + (iu1 - iu0) * 4.0f / 24.0f, 1e-6f);
}

// The texture widget: snapping to an odd texture, the quad one texel short on odd sides, the rectangle
// of the texture drawn, and no change for the texture it already has.
TEST_F(UISpriteTest, TextureWidgetQuadAndSnapping)
{
    GameObject& object = Child(nullptr);
    auto* w = Add<Game_TextureWidget_t>(object, "TextureWidget");
    w->effectiveAlpha = 1.0f;
    w->pivotField = 6;
    // Without a texture, an odd width of 101 draws one pixel short.
    w->widthField = 101;
    w->heightField = 40;
    std::vector<Vertex> plain;
    PushQuad(plain, 0, 100, 0, 40, 0, 1, 0, 1);
    ExpectVertices(Fill(w), plain, "no texture");

    VornaEngine_Texture_t* texture = NewTexture(31, 20);
    Call_Game_TextureWidget_set_mainTexture_VornaEngine_Texture(w, texture);
    CallVirtual_Game_Widget_SnapToPixels(w);
    EXPECT_EQ(w->widthField, 32);
    EXPECT_EQ(w->heightField, 20);
    Call_Game_TextureWidget_set_uvRect_VornaEngine_Rect(w, RectV{0, 0, 0.5f, 1});
    std::vector<Vertex> half;
    PushQuad(half, 0, 32 - 32.0f / 31.0f, 0, 20, 0, 0.5f, 0, 1);
    ExpectVertices(Fill(w), half, "left half, odd width");

    w->changed = false;
    Call_Game_TextureWidget_set_mainTexture_VornaEngine_Texture(w, texture);
    EXPECT_FALSE(w->changed) << "the same texture changes nothing";
    EXPECT_FALSE(Call_Game_TextureWidget_get_premultipliedAlpha(w));
    LoadToolkitShaders();
    VornaEngine_Shader_t* toolkit = Call_VornaEngine_Shader_Find_String(Managed("Mivu/Transparent Colored"));
    ASSERT_NE(toolkit, nullptr);
    EXPECT_EQ(Call_Game_TextureWidget_get_shader(w), toolkit)
        << "the toolkit's shader is found by name when there is no material";
}

// The layout maths' texture rectangles, hex and bit texts and screen distances.
TEST_F(UISpriteTest, TextureRectanglesTextsAndDistances)
{
    // Pixels (y from the top) 16..48 x 8..24 of a 128 x 64 texture: u 0.125..0.375, v 0.625..0.875.
    const RectV uv = Call_Game_LayoutMath_PixelsToUV_VornaEngine_Rect_Int32_Int32(RectV{16, 8, 32, 16}, 128, 64);
    EXPECT_FLOAT_EQ(uv.m_XMin, 0.125f);
    EXPECT_FLOAT_EQ(uv.m_XMin + uv.m_Width, 0.375f);
    EXPECT_FLOAT_EQ(uv.m_YMin, 0.625f);
    EXPECT_FLOAT_EQ(uv.m_YMin + uv.m_Height, 0.875f);
    const RectV same = Call_Game_LayoutMath_PixelsToUV_VornaEngine_Rect_Int32_Int32(RectV{16, 8, 32, 16}, 0, 64);
    EXPECT_EQ(same.m_XMin, 16.0f) << "a zero size leaves pixels";
    const RectV back = Call_Game_LayoutMath_UVToPixels_VornaEngine_Rect_Int32_Int32_Boolean(uv, 128, 64, true);
    EXPECT_EQ(back.m_XMin, 16.0f);
    EXPECT_EQ(back.m_YMin, 8.0f);
    EXPECT_EQ(back.m_Width, 32.0f);
    EXPECT_EQ(back.m_Height, 16.0f);
    // 2.5 and 3.5 round to even: 2 and 4; the far edges 10.5 -> 10 and 7.5 -> 8.
    const RectV rounded = Call_Game_LayoutMath_RoundRect_VornaEngine_Rect(RectV{2.5f, 3.5f, 8.0f, 4.0f});
    EXPECT_EQ(rounded.m_XMin, 2.0f);
    EXPECT_EQ(rounded.m_YMin, 4.0f);
    EXPECT_EQ(rounded.m_XMin + rounded.m_Width, 10.0f);
    EXPECT_EQ(rounded.m_YMin + rounded.m_Height, 8.0f);
    // A texture-coordinate rectangle snapped to whole texels of a 10 x 10 texture.
    const RectV snapped = Call_Game_LayoutMath_RoundUVRect_VornaEngine_Rect_Int32_Int32(RectV{0.12f, 0.0f, 0.5f, 0.5f}, 10, 10);
    EXPECT_FLOAT_EQ(snapped.m_XMin, 0.1f);
    EXPECT_FLOAT_EQ(snapped.m_XMin + snapped.m_Width, 0.6f);

    EXPECT_EQ(Text(Call_Game_LayoutMath_HexRgb_Int32(0x12ABCDEF)), "ABCDEF");
    EXPECT_EQ(Text(Call_Game_LayoutMath_HexRgb_Int32(0x0000FF)), "0000FF");
    EXPECT_EQ(Text(Call_Game_LayoutMath_BinaryText_Int32_Int32(0x81, 10)), "00 10000001");
    EXPECT_EQ(Text(Call_Game_LayoutMath_BinaryText_Int32_Int32(5, 3)), "101");

    EXPECT_FLOAT_EQ(Call_Game_LayoutMath_DistanceToSegment_VornaEngine_Vector2_VornaEngine_Vector2_VornaEngine_Vector2(
                        V2{5, 3}, V2{0, 0}, V2{10, 0}),
                    3.0f);
    EXPECT_FLOAT_EQ(Call_Game_LayoutMath_DistanceToSegment_VornaEngine_Vector2_VornaEngine_Vector2_VornaEngine_Vector2(
                        V2{13, 4}, V2{0, 0}, V2{10, 0}),
                    5.0f);
    auto* quad = tween::NewArray(zentu::gen::kType_VornaEngine_Vector2, 4);
    const V2 corners[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    for (int32_t i = 0; i < 4; ++i)
        tween::At<V2>(quad, i) = corners[i];
    EXPECT_EQ(Call_Game_LayoutMath_ScreenDistanceToQuad_VornaEngine_Vector2Array_VornaEngine_Vector2(quad, V2{5, 5}), 0.0f);
    EXPECT_FLOAT_EQ(Call_Game_LayoutMath_ScreenDistanceToQuad_VornaEngine_Vector2Array_VornaEngine_Vector2(quad, V2{13, 5}), 3.0f);
    EXPECT_FLOAT_EQ(Call_Game_LayoutMath_ScreenDistanceToQuad_VornaEngine_Vector2Array_VornaEngine_Vector2(quad, V2{13, 14}), 5.0f);

    // Bounds of only disabled widgets: a zero box at the transform's position.
    GameObject& holder = Child(nullptr, V3{7, 8, 0});
    Material* m = NewMaterial("M");
    QuadRef q = NewQuad(holder, m, 1, V3{0, 0, 0});
    Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(q), false);
    const VornaEngine_Bounds_t b = Call_Game_LayoutMath_WidgetBoundsWorld_VornaEngine_Transform(TransformOf(holder));
    EXPECT_EQ(b.m_Center.x, 7.0f);
    EXPECT_EQ(b.m_Center.y, 8.0f);
    EXPECT_EQ(b.m_Extents.x, 0.0f);
}

// A sprite follows its atlas's replacement: setting the replacement re-applies every related sprite's
// atlas, so the next lookup finds the record of the new chain. The tools add a sliced sprite for a
// record with borders and a simple one otherwise.
TEST_F(UISpriteTest, ReplacementReachesTheSpritesAndTheToolsPickTheKind)
{
    AtlasRef a = NewAtlas(64, 64);
    AtlasRef b = NewAtlas(64, 64);
    RecordRef inA = AddRecord(a, "Icon", 0, 0, 8, 8);
    RecordRef inB = AddRecord(b, "Icon", 8, 8, 8, 8);
    Call_Game_SpriteRecord_SetBorder_Int32_Int32_Int32_Int32(inB, 1, 1, 1, 1);
    PanelRef panel = NewPanel();
    GameObject& object = Child(&ObjectOf(panel));
    SpriteRef s = Add<Game_AtlasSprite_t>(object, "AtlasSprite");
    Call_Game_AtlasSprite_set_spriteName_String(s, Managed("Icon"));
    Call_Game_AtlasSprite_set_atlas_Game_Atlas(s, a);
    Frames(1);
    EXPECT_EQ(Call_Game_AtlasSprite_GetAtlasSprite(s), inA);
    Call_Game_Atlas_set_replacement_Game_Atlas(a, b);
    EXPECT_EQ(Call_Game_AtlasSprite_GetAtlasSprite(s), inB) << "the sprite's cached record was dropped";
    EXPECT_EQ(s->atlasField, a) << "the sprite keeps its own atlas";

    auto* sliced = Call_Game_MivuTools_AddAtlasSprite_VornaEngine_GameObject_Game_Atlas_String(
        Wrap<VornaEngine_GameObject_t>(&ObjectOf(panel)), b, Managed("Icon"));
    EXPECT_EQ(sliced->kindField, 1);
    EXPECT_EQ(Text(sliced->spriteNameField), "Icon");
    EXPECT_EQ(sliced->widthField, 100);
    auto* simple = Call_Game_MivuTools_AddAtlasSprite_VornaEngine_GameObject_Game_Atlas_String(
        Wrap<VornaEngine_GameObject_t>(&ObjectOf(panel)), a, Managed("Missing"));
    EXPECT_EQ(simple->kindField, 0);
    EXPECT_GT(simple->depthField, sliced->depthField) << "the next free depth";
}

} // namespace ui_sprite_tests
