// The toolkit's placement and display helpers in scenes the tests build: the engine sprite widget's quad
// and frame animation, the atlas sprite animation at its frame rate, anchors and stretching at several
// screen sizes, the viewport camera, the text list scrolled by the wheel and by drags, the tooltip shown
// over a hovered object, floating HUD texts over a followed world object, and the typewriter effect
// stopped half-way. Expected values are worked out by hand in the comments.
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Sprites/Sprite.h"
#include "Runtime/Sprites/SpriteRenderer.h"
#include "Runtime/Textures/Texture2D.h"
#include "UIEventFixture.h"
#include "UITextFixture.h"
#include "scripts/game/tween/TweenSupport.h"

namespace ui_extras_tests
{
using namespace ui_test;
using namespace ui_event_test;
using RectV = VornaEngine_Rect_t;
using EngineSprite = VornaEngine_Sprite_t;

bool On(void* behaviour) { return Call_VornaEngine_Behaviour_get_enabled(reinterpret_cast<VornaEngine_Behaviour_t*>(behaviour)); }
V3 WorldOf(void* component) { return Call_VornaEngine_Transform_get_position(Call_VornaEngine_Component_get_transform(
    reinterpret_cast<VornaEngine_Component_t*>(component))); }
V3 LocalOf(void* component) { return Call_VornaEngine_Transform_get_localPosition(Call_VornaEngine_Component_get_transform(
    reinterpret_cast<VornaEngine_Component_t*>(component))); }
V3 ScaleOf(void* component) { return Call_VornaEngine_Transform_get_localScale(Call_VornaEngine_Component_get_transform(
    reinterpret_cast<VornaEngine_Component_t*>(component))); }
void ExpectV3(V3 got, V3 want, const std::string& what, float tolerance = 1e-3f)
{
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

class UIExtrasTest : public UIEventTest
{
protected:
    void RegisterExtraClasses() override
    {
        UIEventTest::RegisterExtraClasses();
        RegisterClass_Texture2D();
        RegisterClass_Sprite();
        RegisterClass_SpriteRenderer();
    }
    void SetUp() override
    {
        UIEventTest::SetUp();
        // The clock made outside a frame reports the fixture's 0.02 s from its first whole frame on.
        Call_Game_UnscaledClock_get_deltaTime();
        Frames(2);
    }
    void TearDown() override
    {
        Statics_Game_Tooltip()->instance = nullptr;
        UIEventTest::TearDown();
    }
    Texture2D* NewTexture(int w, int h)
    {
        auto* texture = static_cast<Texture2D*>(CreateObjectOfClass(Texture2D::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        texture->Reset();
        EXPECT_TRUE(texture->InitTexture(w, h, kTexFormatRGBA32, 0, 1, 0));
        m_Owned.push_back(texture);
        return texture;
    }
    // An engine sprite over the texture's rectangle (x, y from the bottom, pixels).
    EngineSprite* NewEngineSprite(Texture2D* texture, float x, float y, float w, float h)
    {
        auto* sprite = static_cast<Sprite*>(CreateObjectOfClass(Sprite::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        sprite->Reset();
        sprite->m_Rect = Rectf(x, y, w, h);
        sprite->m_RD.texture = PPtr<Texture2D>(texture);
        sprite->m_RD.textureRect = Rectf(x, y, w, h);
        sprite->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        m_Owned.push_back(sprite);
        return Wrap<EngineSprite>(sprite);
    }
    // An atlas on a 64 x 64 texture with records of the names, each 8 x 8 but "wide" ones 12 wide.
    Game_Atlas_t* NewAtlas(const std::vector<std::string>& names)
    {
        auto* atlas = Add<Game_Atlas_t>(Child(nullptr), "Atlas");
        Material* material = NewMaterial("Atlas");
        auto* texture = New_VornaEngine_Texture2D_Int32_Int32(64, 64);
        m_Owned.push_back(NativeOf<Object>(texture));
        Call_VornaEngine_Material_set_mainTexture_VornaEngine_Texture(Wrap<VornaEngine_Material_t>(material),
                                                                      reinterpret_cast<VornaEngine_Texture_t*>(texture));
        atlas->material = Wrap<VornaEngine_Material_t>(material);
        int x = 0;
        for (const std::string& name : names)
        {
            auto* r = New_Game_SpriteRecord();
            r->name = Str(name.c_str());
            const int w = name.find("wide") != std::string::npos ? 12 : 8;
            Call_Game_SpriteRecord_SetRect_Int32_Int32_Int32_Int32(r, x, 0, w, 8);
            Call_System_Collections_Generic_List_1_Game_SpriteRecord_Add_T(atlas->sprites, r);
            x += 12;
        }
        return atlas;
    }
    FontRef NewFont() { return FillTestFont(Add<Game_UIFont_t>(Child(nullptr), "UIFont")); }
    Game_UILabel_t* NewLabel(GameObject& object, FontRef font, int32_t w, int32_t h, int32_t fontSize)
    {
        auto* label = Add<Game_UILabel_t>(object, "UILabel");
        label->widthField = w;
        label->heightField = h;
        Call_Game_UILabel_set_bitmapFont_Game_UIFont(label, font);
        Call_Game_UILabel_set_fontSize_Int32(label, fontSize);
        return label;
    }
    Camera& EyeCamera() { return *static_cast<Camera*>(m_Eye->QueryComponentByClassID(Camera::kClassID)); }
    // A new screen size: the player's services, the window and the eye's one unit per pixel.
    void Resize(int w, int h)
    {
        UITestScreen::Width() = w;
        UITestScreen::Height() = h;
        GetRenderManager().SetWindowRect(Rectf(0, 0, float(w), float(h)));
        EyeCamera().SetOrthographicSize(float(h) / 2);
    }
    static std::string LabelText(Game_UILabel_t* l) { return Text(Call_Game_UILabel_get_text(l)); }
};

// The engine sprite widget: snapping to a 31 x 20 sprite, the quad one sprite pixel short on the odd
// side, texture coordinates of the sprite's rectangle, and the plain quad without sprite or material.
TEST_F(UIExtrasTest, EngineSpriteWidgetQuadSnappingAndTextureRectangle)
{
    GameObject& object = Child(nullptr);
    auto* w = Add<Game_Vorna2DSprite_t>(object, "Vorna2DSprite");
    w->effectiveAlpha = 1.0f;
    w->pivotField = 6; // bottom-left
    w->widthField = 50;
    w->heightField = 30;
    EXPECT_EQ(CallVirtual_Game_Widget_get_mainTexture(w), nullptr);
    RectV uv = Call_Game_Vorna2DSprite_get_uvRect(w);
    EXPECT_EQ(uv.m_XMin, 0.0f);
    EXPECT_EQ(uv.m_Width, 1.0f);
    auto* p = New_Game_ItemListVector3();
    auto* t = New_Game_ItemListVector2();
    auto* c = New_Game_ItemListColor32();
    CallVirtual_Game_Widget_FillGeometry_Game_ItemListVector3_Game_ItemListVector2_Game_ItemListColor32(w, p, t, c);
    ASSERT_EQ(p->size, 4) << "one quad without a sprite";
    ExpectV3(tween::At<V3>(p->buffer, 2), V3{50, 30, 0}, "the even 50 x 30 quad's top-right");

    Texture2D* texture = NewTexture(256, 256);
    EngineSprite* odd = NewEngineSprite(texture, 0, 0, 31, 20);
    Call_Game_Vorna2DSprite_set_sprite_VornaEngine_Sprite(w, odd);
    CallVirtual_Game_Widget_SnapToPixels(w);
    EXPECT_EQ(w->widthField, 32);
    EXPECT_EQ(w->heightField, 20);
    p = New_Game_ItemListVector3();
    t = New_Game_ItemListVector2();
    c = New_Game_ItemListColor32();
    CallVirtual_Game_Widget_FillGeometry_Game_ItemListVector3_Game_ItemListVector2_Game_ItemListColor32(w, p, t, c);
    ASSERT_EQ(p->size, 4);
    ExpectV3(tween::At<V3>(p->buffer, 2), V3{32 - 32.0f / 31.0f, 20, 0}, "32 / 31 short of the right edge");
    // 31 / 256 wide, 20 / 256 high from the corner.
    EXPECT_NEAR(tween::At<V2>(t->buffer, 2).x, 31.0f / 256, 1e-6f);
    EXPECT_NEAR(tween::At<V2>(t->buffer, 2).y, 20.0f / 256, 1e-6f);

    // (64, 128, 32, 32) of 256 x 256: (0.25, 0.5, 0.125, 0.125).
    Call_Game_Vorna2DSprite_set_sprite_VornaEngine_Sprite(w, NewEngineSprite(texture, 64, 128, 32, 32));
    uv = Call_Game_Vorna2DSprite_get_uvRect(w);
    EXPECT_FLOAT_EQ(uv.m_XMin, 0.25f);
    EXPECT_FLOAT_EQ(uv.m_YMin, 0.5f);
    EXPECT_FLOAT_EQ(uv.m_Width, 0.125f);
    EXPECT_FLOAT_EQ(uv.m_Height, 0.125f);

    // A pending frame is shown at the next tick; setting the sprite directly cancels it.
    w->nextSprite = odd;
    CallVirtual_Game_RectBase_Tick(w);
    EXPECT_EQ(w->spriteField, odd);
    EXPECT_EQ(w->nextSprite, nullptr);
    w->nextSprite = NewEngineSprite(texture, 0, 0, 8, 8);
    Call_Game_Vorna2DSprite_set_sprite_VornaEngine_Sprite(w, nullptr);
    EXPECT_EQ(w->nextSprite, nullptr);
    // No sprite, a material with a texture: that texture drawn whole.
    Material* material = NewMaterial("Whole");
    Call_VornaEngine_Material_set_mainTexture_VornaEngine_Texture(Wrap<VornaEngine_Material_t>(material), Wrap<VornaEngine_Texture_t>(texture));
    Call_Game_Vorna2DSprite_set_material_VornaEngine_Material(w, Wrap<VornaEngine_Material_t>(material));
    EXPECT_EQ(CallVirtual_Game_Widget_get_mainTexture(w), Wrap<VornaEngine_Texture_t>(texture));
    uv = Call_Game_Vorna2DSprite_get_uvRect(w);
    EXPECT_EQ(uv.m_XMin, 0.0f);
    EXPECT_EQ(uv.m_Height, 1.0f);
}

// The frame animation backwards at 10 frames a second over four frames: 3, 2, 1, 0, 3, the first change at
// the first update and then one every 0.1 s (five frames of 0.02 s); frames go to the renderer only when
// the object has both a renderer and a widget.
TEST_F(UIExtrasTest, EngineSpriteFramesBackwardsAtTheirRate)
{
    Texture2D* texture = NewTexture(64, 64);
    zentu::vm::ManagedArray* frames = tween::NewArray(zentu::gen::kType_VornaEngine_Sprite, 4);
    for (int i = 0; i < 4; ++i)
        tween::At<EngineSprite*>(frames, i) = NewEngineSprite(texture, float(i * 8), 0, 8, 8);

    GameObject& both = Child(nullptr);
    auto& renderer = AddNative<SpriteRenderer>(both);
    auto* widget = Add<Game_Vorna2DSprite_t>(both, "Vorna2DSprite");
    auto* anim = Add<Game_Vorna2DSpriteAnimation_t>(both, "Vorna2DSpriteAnimation");
    anim->framesPerSecond = -10;
    anim->frames = frames;
    GameObject& alone = Child(nullptr);
    auto* soloWidget = Add<Game_Vorna2DSprite_t>(alone, "Vorna2DSprite");
    auto* solo = Add<Game_Vorna2DSpriteAnimation_t>(alone, "Vorna2DSpriteAnimation");
    solo->framesPerSecond = 10;
    solo->frames = frames;

    std::vector<int> shown, changedAt, soloShown;
    int last = -1;
    for (int frame = 0; frame < 30; ++frame)
    {
        Frame();
        Sprite* current = renderer.GetSprite().Get();
        for (int i = 0; i < 4; ++i)
            if (current != nullptr && Wrap<EngineSprite>(current) == tween::At<EngineSprite*>(frames, i) && i != last)
            {
                shown.push_back(i);
                changedAt.push_back(frame);
                last = i;
            }
        // The widget's frame, pending or already shown at its tick.
        EngineSprite* seen = soloWidget->nextSprite != nullptr ? soloWidget->nextSprite : soloWidget->spriteField;
        for (int i = 0; i < 4; ++i)
            if (seen != nullptr && seen == tween::At<EngineSprite*>(frames, i) && (soloShown.empty() || soloShown.back() != i))
                soloShown.push_back(i);
    }
    ASSERT_GE(shown.size(), 5u);
    EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 5), (std::vector<int>{3, 2, 1, 0, 3}));
    EXPECT_EQ(changedAt[0], 0) << "no delay at start for a negative rate";
    for (size_t i = 1; i < changedAt.size(); ++i)
    {
        const int gap = changedAt[i] - changedAt[i - 1];
        EXPECT_TRUE(gap == 5 || gap == 6) << "0.1 s is five or six frames of 0.02 s, got " << gap;
    }
    EXPECT_EQ(widget->nextSprite, nullptr) << "the renderer takes the frames";
    // Forwards from 0 with the delay set at start: 1, 2, 3, 0 into the widget's pending sprite.
    ASSERT_GE(soloShown.size(), 4u);
    EXPECT_EQ(std::vector<int>(soloShown.begin(), soloShown.begin() + 4), (std::vector<int>{1, 2, 3, 0}));
}

// The atlas sprite animation: frames by prefix in string order, a frame when the accumulated unscaled
// time passes 1 / 30 s, the once-only run stopping on its last frame, and the restart.
TEST_F(UIExtrasTest, SpriteAnimationByPrefixAtItsRate)
{
    Game_Atlas_t* atlas = NewAtlas({"run2", "run10wide", "run1", "walk1"});
    GameObject& object = Child(nullptr);
    auto* sprite = Add<Game_AtlasSprite_t>(object, "AtlasSprite");
    Call_Game_AtlasSprite_set_atlas_Game_Atlas(sprite, atlas);
    Call_Game_AtlasSprite_set_spriteName_String(sprite, Str("run1"));
    auto* anim = Add<Game_SpriteAnimation_t>(object, "SpriteAnimation");
    Call_Game_SpriteAnimation_set_namePrefix_String(anim, Str("run"));
    ASSERT_EQ(Call_Game_SpriteAnimation_get_frames(anim), 3);
    const char* order[] = {"run1", "run10wide", "run2"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Text(Call_System_Collections_Generic_List_1_String_get_Item_Int32(anim->frameNames, i)), order[i]);

    // At 30 per second and 0.02 s a frame: 0.02 at the start's frame (no), then 0.04 (yes, 0.00667 left),
    // 0.02667 (no), 0.04667 (yes: the last frame); the next step ends the run on it.
    Call_Game_SpriteAnimation_set_loop_Boolean(anim, false);
    Frame(); // Start
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i)
    {
        Frame();
        names.push_back(Text(Call_Game_AtlasSprite_get_spriteName(sprite)));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"run10wide", "run10wide", "run2", "run2", "run2", "run2"}));
    EXPECT_EQ(sprite->widthField, 8) << "each frame snaps to its own size";
    EXPECT_FALSE(Call_Game_SpriteAnimation_get_isPlaying(anim)) << "stopped after the last frame";
    EXPECT_EQ(anim->frameIndex, 0);
    Call_Game_SpriteAnimation_Restart(anim);
    EXPECT_EQ(Text(Call_Game_AtlasSprite_get_spriteName(sprite)), "run1");
    EXPECT_TRUE(Call_Game_SpriteAnimation_get_isPlaying(anim));

    // One matching sprite never changes; a rate of 0 never advances.
    Call_Game_SpriteAnimation_set_namePrefix_String(anim, Str("walk"));
    Frames(4);
    EXPECT_EQ(Text(Call_Game_AtlasSprite_get_spriteName(sprite)), "run1");
    Call_Game_SpriteAnimation_set_namePrefix_String(anim, Str(""));
    EXPECT_EQ(Call_Game_SpriteAnimation_get_frames(anim), 4) << "an empty prefix takes every sprite";
    Call_Game_SpriteAnimation_set_framesPerSecond_Int32(anim, 0);
    Frames(4);
    EXPECT_EQ(Text(Call_Game_AtlasSprite_get_spriteName(sprite)), "run1");
}

// Anchors: a camera's top-right corner less 10 pixels at two screen sizes (the one-shot anchor, disabled
// after its start, follows the resize), a container widget's left side with a relative offset, a panel
// without clipping, and halves rounding to even.
TEST_F(UIExtrasTest, AnchorsAtSeveralScreenSizes)
{
    GameObject& corner = Place("corner", V3{0, 0, 0});
    auto* a = Add<Game_Anchor_t>(corner, "Anchor");
    a->side = 4; // top-right
    a->pixelOffset = V2{-10, -10};
    Frame();
    // Screen (1014, 758) on a 1024 x 768 screen centred on the origin: (502, 374), at the object's depth 0.
    ExpectV3(WorldOf(a), V3{502, 374, 0}, "1024 x 768");
    EXPECT_FALSE(On(a)) << "a one-shot anchor disables itself";
    Resize(800, 600);
    Frame();
    // Screen (790, 590) of 800 x 600: (390, 290).
    ExpectV3(WorldOf(a), V3{390, 290, 0}, "800 x 600, placed again while disabled");
    Resize(1024, 768);
    Frame();
    ExpectV3(WorldOf(a), V3{502, 374, 0}, "back to 1024 x 768");

    // A container widget of bounds (-50, -20)..(50, 20) in its parent's space; Left with 0.1 of the
    // width: (-50 + 10, 0).
    // Under a panel of its own, so that the widget makes no interface root above it.
    PanelRef holder = NewPanel(nullptr, 0);
    Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(TransformOf(ObjectOf(holder)), V3{100, 50, 0});
    GameObject& box = Child(&ObjectOf(holder), V3{0, 0, 0});
    auto* quad = Add<Game_FlatQuad_t>(box, "FlatQuad");
    quad->widthField = 100;
    quad->heightField = 40;
    GameObject& pinned = Place("pinned", V3{0, 0, 7});
    auto* b = Add<Game_Anchor_t>(pinned, "Anchor");
    b->container = G(box);
    b->side = 1;
    b->relativeOffset = V2{0.1f, 0};
    b->runOnlyOnce = false;
    Frame();
    ExpectV3(WorldOf(b), V3{100 - 40, 50, 7}, "left side, world through the container's parent, own depth kept");
    // 2.5 rounds to 2 and 3.5 to 4 before the parent's transform: x -50 + 52.5, y 0 + 3.5.
    b->relativeOffset = V2{0, 0};
    b->pixelOffset = V2{52.5f, 3.5f};
    Frame();
    ExpectV3(WorldOf(b), V3{100 + 2, 50 + 4, 7}, "halves to even");

    // A panel without clipping and no root: x from -512 to 512, y from -384 to 384; Top is (0, 384).
    PanelRef panel = NewPanel(nullptr, 0);
    Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(TransformOf(ObjectOf(panel)), V3{10, 20, 0});
    GameObject& top = Place("top", V3{0, 0, 0});
    auto* c = Add<Game_Anchor_t>(top, "Anchor");
    c->container = G(ObjectOf(panel));
    c->side = 3;
    Frame();
    ExpectV3(WorldOf(c), V3{10, 20 + 384, 0}, "panel top");
}

// Stretch: a plain transform to half the camera's width, the keep-aspect modes on a 1600 x 900 screen, an
// atlas sprite with an inset in atlas pixels, and a widget that follows a resize.
TEST_F(UIExtrasTest, StretchAtSeveralScreenSizes)
{
    GameObject& plain = Place("plain", V3{0, 0, 0});
    Call_VornaEngine_Transform_set_localScale_VornaEngine_Vector3(TransformOf(plain), V3{1, 1, 3});
    auto* s = Add<Game_Stretch_t>(plain, "Stretch");
    s->mode = 3;
    s->sizeFactor = V2{0.5f, 1};
    Frame();
    ExpectV3(ScaleOf(s), V3{512, 768, 3}, "both, half the width");

    Resize(1600, 900);
    struct Case
    {
        int32_t mode;
        V3 scale;
    };
    // Reference 4 x 3 on 1600 x 900: filling gives (1600, 1200), fitting (1200, 900).
    for (const Case& k : {Case{5, V3{1600, 1200, 1}}, Case{6, V3{1200, 900, 1}}, Case{4, V3{900, 900, 1}}})
    {
        GameObject& o = Place("aspect", V3{0, 0, 0});
        auto* st = Add<Game_Stretch_t>(o, "Stretch");
        st->mode = k.mode;
        st->referenceSize = V2{4, 3};
        Frame();
        ExpectV3(ScaleOf(st), k.scale, "mode " + std::to_string(k.mode));
    }

    // Horizontal on a sprite with inset (10, 10) and atlas pixel size 2: width round(1600 - 20), height kept.
    Game_Atlas_t* atlas = NewAtlas({"bar"});
    Call_Game_Atlas_set_pixelSize_Single(atlas, 2.0f);
    GameObject& bar = Place("bar", V3{0, 0, 0});
    auto* sprite = Add<Game_AtlasSprite_t>(bar, "AtlasSprite");
    Call_Game_AtlasSprite_set_atlas_Game_Atlas(sprite, atlas);
    sprite->widthField = 10;
    sprite->heightField = 30;
    auto* sb = Add<Game_Stretch_t>(bar, "Stretch");
    sb->mode = 1;
    sb->inset = V2{10, 10};
    Frame();
    EXPECT_EQ(sprite->widthField, 1580);
    EXPECT_EQ(sprite->heightField, 30);

    // A widget stretched vertically once follows the next screen size: 600 - 4 = 596.
    GameObject& side = Place("side", V3{0, 0, 0});
    auto* quad = Add<Game_FlatQuad_t>(side, "FlatQuad");
    quad->widthField = 20;
    quad->heightField = 20;
    auto* sv = Add<Game_Stretch_t>(side, "Stretch");
    sv->mode = 2;
    sv->inset = V2{0, 4};
    Frame();
    EXPECT_EQ(quad->heightField, 896);
    EXPECT_FALSE(On(sv));
    Resize(800, 600);
    Frame();
    EXPECT_EQ(quad->heightField, 596);
    EXPECT_EQ(quad->widthField, 20);
}

// The viewport camera between markers at screen points (100, 700) and (500, 300) of an 800 x 800 screen:
// viewport (0.125, 0.375, 0.5, 0.5), orthographic size 0.5.
TEST_F(UIExtrasTest, ViewportCameraBetweenTwoMarkers)
{
    Resize(800, 800);
    Frame();
    GameObject& tl = Place("tl", V3{100 - 400, 700 - 400, 0});
    GameObject& br = Place("br", V3{500 - 400, 300 - 400, 0});
    GameObject& view = Place("view", V3{0, 0, -10});
    Camera& own = AddNative<Camera>(view);
    own.SetOrthographic(true);
    auto* v = Add<Game_ViewportCamera_t>(view, "ViewportCamera");
    v->sourceCamera = Wrap<VornaEngine_Camera_t>(&EyeCamera());
    v->topLeft = TransformOf(tl);
    v->bottomRight = TransformOf(br);
    Frame();
    const Rectf r = own.GetNormalizedViewportRect();
    EXPECT_NEAR(r.x, 0.125f, 1e-5f);
    EXPECT_NEAR(r.y, 0.375f, 1e-5f);
    EXPECT_NEAR(r.width, 0.5f, 1e-5f);
    EXPECT_NEAR(r.height, 0.5f, 1e-5f);
    EXPECT_NEAR(own.GetOrthographicSize(), 0.5f, 1e-5f);
}

// The text list: a label 100 high at font size 18 with line spacing 2 (20 per line) shows five lines;
// twelve wrapped lines hide seven. Scrolled to the end, half-way (3.5 rounds to 4), by the wheel and by a
// drag; the history drops its oldest paragraph.
TEST_F(UIExtrasTest, TextListScrolledByWheelAndDrag)
{
    FontRef font = NewFont();
    GameObject& object = Place("chat", V3{0, 0, 0});
    auto* label = NewLabel(object, font, 60, 100, 18);
    Call_Game_UILabel_set_spacingY_Int32(label, 2);
    auto* list = Add<Game_TextList_t>(object, "TextList");
    Frame(); // Start: the label found, clipped, pivot top-left
    EXPECT_EQ(list->textLabel, label);
    EXPECT_EQ(label->pivotField, 0);
    EXPECT_FLOAT_EQ(Call_Game_TextList_get_lineHeight(list), 20.0f);
    // Ten one-line paragraphs, then one that wraps into two lines at 60 pixels ("aaaa" is 45 wide at 18).
    const char* lines[] = {"a", "b", "aa", "ab", "ba", "bb", "aaa", "aab", "aba", "abb"};
    for (const char* l : lines)
        Call_Game_TextList_Add_String(list, Str(l));
    Call_Game_TextList_Add_String(list, Str("aaaa bbbb"));
    EXPECT_EQ(list->totalLines, 12);
    EXPECT_EQ(Call_Game_TextList_get_scrollHeight(list), 7);
    EXPECT_EQ(LabelText(label), "a\nb\naa\nab\nba") << "the first five lines";
    Call_Game_TextList_set_scrollValue_Single(list, 1.0f);
    EXPECT_EQ(LabelText(label), "aab\naba\nabb\naaaa\nbbbb") << "skips seven: the last five, the wrapped paragraph last";
    Call_Game_TextList_set_scrollValue_Single(list, 0.5f);
    EXPECT_EQ(LabelText(label), "ba\nbb\naaa\naab\naba") << "skips four";
    // A wheel step of 1 moves by -20 / 7: clamped to 0. A drag of 40 up moves by 40 / 20 / 7.
    Call_Game_TextList_OnScroll_Single(list, 1.0f);
    EXPECT_EQ(Call_Game_TextList_get_scrollValue(list), 0.0f);
    Call_Game_TextList_OnDrag_VornaEngine_Vector2(list, V2{0, 40});
    EXPECT_NEAR(Call_Game_TextList_get_scrollValue(list), 2.0f / 7.0f, 1e-6f);
    EXPECT_EQ(LabelText(label), "aa\nab\nba\nbb\naaa") << "skips round(2) lines";

    // The history keeps the newest paragraphs only.
    list->paragraphHistory = 11;
    Call_Game_TextList_Add_String(list, Str("b"));
    ASSERT_EQ(Call_System_Collections_Generic_List_1_Game_TextList_Paragraph_get_Count(list->paragraphs), 11);
    EXPECT_EQ(Text(Call_System_Collections_Generic_List_1_Game_TextList_Paragraph_get_Item_Int32(list->paragraphs, 0)->text), "b");
    Call_Game_TextList_Clear(list);
    EXPECT_EQ(LabelText(label), "");

    // The chat style starts at the end with the label's pivot at the bottom-left; without a font the
    // list ignores scrolling.
    GameObject& chat = Place("chat2", V3{0, 0, 0});
    auto* chatLabel = NewLabel(chat, font, 60, 100, 18);
    auto* chatList = Add<Game_TextList_t>(chat, "TextList");
    chatList->style = 1;
    Frame();
    EXPECT_EQ(chatLabel->pivotField, 6);
    EXPECT_EQ(Call_Game_TextList_get_scrollValue(chatList), 1.0f);
    Call_Game_UILabel_set_bitmapFont_Game_UIFont(chatLabel, nullptr);
    Call_Game_TextList_set_scrollValue_Single(chatList, 0.25f);
    EXPECT_EQ(Call_Game_TextList_get_scrollValue(chatList), 1.0f);
}

// A text list bound to a scroll bar: the handle shows the visible share of the lines (5 of 12 shown:
// 1 - 7 / 12), the list's scroll value goes to the bar and the bar's value comes back as the position;
// an empty list gets a full handle.
TEST_F(UIExtrasTest, TextListBoundToAScrollBar)
{
    FontRef font = NewFont();
    GameObject& object = Place("log", V3{0, 0, 0});
    auto* label = NewLabel(object, font, 60, 100, 18);
    Call_Game_UILabel_set_spacingY_Int32(label, 2);
    GameObject& barObject = Place("log bar", V3{200, 0, 0});
    auto* bar = Add<Game_ScrollBar_t>(barObject, "ScrollBar");
    Call_Game_ProgressBar_set_fillWidget_Game_Widget(bar, NewQuad(barObject, NewMaterial("bar"), 2, V3{0, 0, 0}, 20, 100));
    auto* list = Add<Game_TextList_t>(object, "TextList");
    list->scrollBar = bar;
    Frame();
    EXPECT_EQ(Call_Game_ScrollBar_get_handleSize(bar), 1.0f) << "nothing added yet";
    const char* lines[] = {"a", "b", "aa", "ab", "ba", "bb", "aaa", "aab", "aba", "abb"};
    for (const char* l : lines)
        Call_Game_TextList_Add_String(list, Str(l));
    Call_Game_TextList_Add_String(list, Str("aaaa bbbb"));
    ASSERT_EQ(list->totalLines, 12);
    EXPECT_NEAR(Call_Game_ScrollBar_get_handleSize(bar), 5.0f / 12.0f, 1e-6f);
    // The list's own scroll value is the bar's.
    Call_Game_TextList_set_scrollValue_Single(list, 1.0f);
    EXPECT_EQ(Call_Game_ProgressBar_get_value(bar), 1.0f);
    EXPECT_EQ(list->scrollPosition, 1.0f);
    EXPECT_EQ(LabelText(label), "aab\naba\nabb\naaaa\nbbbb");
    // The user moves the bar: the list follows.
    Call_Game_ProgressBar_set_value_Single(bar, 0.5f);
    EXPECT_EQ(list->scrollPosition, 0.5f);
    EXPECT_EQ(LabelText(label), "ba\nbb\naaa\naab\naba") << "skips round(3.5) = 4";
    // A wheel step goes through the bar too: 0.5 - 20 / 7 clamps to 0.
    Call_Game_TextList_OnScroll_Single(list, 1.0f);
    EXPECT_EQ(Call_Game_ProgressBar_get_value(bar), 0.0f);
    EXPECT_EQ(LabelText(label), "a\nb\naa\nab\nba");
    // Shorter than the label: no hidden lines, a full handle.
    Call_Game_TextList_Clear(list);
    Call_Game_TextList_Add_String(list, Str("a"));
    EXPECT_EQ(Call_Game_ScrollBar_get_handleSize(bar), 1.0f);
}

// The typewriter effect: "ab.cd" at 20 per second reveals at 0, 0.05, 0.10, 0.30 (four times 0.05 after
// the full stop) and 0.35 s, then removes itself; stopped half-way it keeps what it revealed.
TEST_F(UIExtrasTest, TypewriterRevealsAndStops)
{
    FontRef font = NewFont();
    GameObject& object = Place("story", V3{0, 0, 0});
    auto* label = NewLabel(object, font, 200, 40, 16);
    Call_Game_UILabel_set_text_String(label, Str("ab.cd"));
    auto* effect = Add<Game_TypewriterEffect_t>(object, "TypewriterEffect");
    // Frames of 0.01 s: the fixture's 0.02 s less 0.01.
    std::vector<double> revealedAt;
    const double start = Now();
    int last = 0;
    for (int i = 0; i < 60 && Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(effect); ++i)
    {
        const double t = Now() - start;
        Frame();
        Now() -= 0.01;
        const int n = int(LabelText(label).size());
        if (n != last)
        {
            revealedAt.push_back(t);
            last = n;
        }
    }
    const double want[] = {0, 0.05, 0.10, 0.30, 0.35};
    ASSERT_EQ(revealedAt.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(revealedAt[size_t(i)], want[i], 0.0101) << "character " << i;
    EXPECT_FALSE(Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(effect)) << "removed once done";
    EXPECT_EQ(LabelText(label), "ab.cd");

    Call_Game_UILabel_set_text_String(label, Str("abab"));
    auto* second = Add<Game_TypewriterEffect_t>(object, "TypewriterEffect");
    second->charsPerSecond = 0;
    Frame();
    EXPECT_EQ(second->charsPerSecond, 1) << "0 is stored as 1";
    Frame();
    Now() += 1.0;
    Frame();
    EXPECT_EQ(LabelText(label), "ab");
    Call_Game_TypewriterEffect_Stop(second);
    Frame();
    EXPECT_FALSE(Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(second));
    Now() += 5.0;
    Frames(3);
    EXPECT_EQ(LabelText(label), "ab") << "no character after the stop";
}

// The tooltip: hidden by an empty text, sized around the label by the background's borders, kept on
// screen at the right edge, and faded in on the unscaled clock.
TEST_F(UIExtrasTest, TooltipSizeEdgeAndTransition)
{
    Call_Game_Tooltip_Show_String(Str("nobody")); // no tooltip in the scene: nothing happens
    FontRef font = NewFont();
    Game_Atlas_t* atlas = NewAtlas({"frame"});
    auto* record = Call_System_Collections_Generic_List_1_Game_SpriteRecord_get_Item_Int32(atlas->sprites, 0);
    Call_Game_SpriteRecord_SetBorder_Int32_Int32_Int32_Int32(record, 6, 6, 6, 6);

    GameObject& tip = Place("tip", V3{0, 0, 0});
    GameObject& back = Child(&tip);
    auto* bg = Add<Game_AtlasSprite_t>(back, "AtlasSprite");
    Call_Game_AtlasSprite_set_atlas_Game_Atlas(bg, atlas);
    Call_Game_AtlasSprite_set_spriteName_String(bg, Str("frame"));
    bg->kindField = 1;
    GameObject& text = Child(&tip, V3{10, -8, 0});
    auto* label = NewLabel(text, font, 10, 10, 16);
    Call_Game_UILabel_set_overflowMethod_Game_UILabel_Overflow(label, 2);
    auto* t = Add<Game_Tooltip_t>(tip, "Tooltip");
    t->label = label;
    t->background = bg;
    EXPECT_EQ(Statics_Game_Tooltip()->instance, t);
    Frame();

    // Ten 'a's: 100 x 16 measured. Background (100 + 12 + (10 - 6) x 2, 16 + 12 + (8 - 6) x 2) = (120, 32).
    Input({}, 1020, 400);
    Call_Game_Tooltip_Show_String(Str("aaaaaaaaaa"));
    EXPECT_TRUE(Call_Game_Tooltip_get_isVisible());
    const V2 m = Call_Game_UILabel_get_measuredSize(label);
    EXPECT_EQ(m.x, 100.0f);
    EXPECT_EQ(m.y, 16.0f);
    EXPECT_EQ(bg->widthField, 120);
    EXPECT_EQ(bg->heightField, 32);
    // At the right edge the left side moves so the right one stays on screen: x = 1024 - 120 = 904, in
    // world units -512 + 904 = 392; y 400 - 384 = 16.
    EXPECT_NEAR(t->anchorPosition.x, 392.0f, 0.5f);
    EXPECT_NEAR(t->anchorPosition.y, 16.0f, 0.5f);
    // One frame of 0.02 s at speed 10: alpha 0.2, widgets 0.04, scale 1.4.
    Frame();
    EXPECT_NEAR(t->currentAlpha, 0.2f, 1e-4f);
    EXPECT_NEAR(Call_Game_Widget_get_color(label).a, 0.04f, 1e-4f);
    EXPECT_NEAR(ScaleOf(t).x, 1.4f, 1e-4f);
    Frames(60);
    EXPECT_EQ(t->currentAlpha, 1.0f);
    ExpectV3(LocalOf(t), t->anchorPosition, "at rest on its anchor");
    Call_Game_Tooltip_Show_String(Str(""));
    EXPECT_FALSE(Call_Game_Tooltip_get_isVisible());
}

// A second tooltip destroyed while the first is the instance leaves the first one working.
TEST_F(UIExtrasTest, DestroyingAnotherTooltipKeepsTheInstance)
{
    GameObject& first = Place("first", V3{0, 0, 0});
    GameObject& second = Place("second", V3{0, 0, 0});
    auto* b = Add<Game_Tooltip_t>(second, "Tooltip");
    auto* a = Add<Game_Tooltip_t>(first, "Tooltip");
    EXPECT_EQ(Statics_Game_Tooltip()->instance, a) << "the last one awakened";
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(b));
    EXPECT_EQ(Statics_Game_Tooltip()->instance, a);
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(a));
    EXPECT_EQ(Statics_Game_Tooltip()->instance, nullptr);
}

// HUD texts over a followed world object: numbers of one sign within a second merge, the other sign
// starts a label, texts never merge; labels grow in 0.25 s and retire 3 s after they start moving. The
// follow target keeps the HUD over the target and hides it behind a perspective game camera.
TEST_F(UIExtrasTest, HudTextFollowingAWorldObject)
{
    FontRef font = NewFont();
    GameObject& world = Place("world cam", V3{0, 0, -10}, 8);
    Camera& game = AddNative<Camera>(world);
    game.SetOrthographic(false);
    game.SetFov(90);
    game.SetNear(0.1f);
    game.SetFar(100);
    game.SetCullingMask(1u << 8);
    EyeCamera().SetCullingMask(1u);
    GameObject& hero = Place("hero", V3{5, 0, 0}, 8);

    GameObject& follower = Place("follow", V3{0, 0, 0});
    GameObject& hudObject = Child(&follower);
    auto* hud = Add<Game_HUDText_t>(hudObject, "HUDText");
    Call_Game_HUDText_set_font_VornaEngine_Object(hud, reinterpret_cast<VornaEngine_Object_t*>(font));
    auto* follow = Add<Game_FollowTarget_t>(follower, "FollowTarget");
    follow->target = TransformOf(hero);
    Frame();
    EXPECT_EQ(follow->gameCamera, Wrap<VornaEngine_Camera_t>(&game));
    EXPECT_TRUE(follow->isVisible);
    // The hero 10 in front, 5 to the right at a 90-degree view on a 1024 x 768 screen: viewport x
    // 0.5 + 0.5 x (5 / 10) / (1024 / 768) = 0.6875, y 0.5: UI world (0.6875 x 1024 - 512, 0) = (192, 0).
    ExpectV3(WorldOf(follow), V3{192, 0, 0}, "over the hero (whole pixels, rounded down)", 1.0f);

    Call_Game_HUDText_Add_Object_VornaEngine_Color_Single(hud, tween::Box<int32_t>(zentu::gen::kType_System_Int32, 5), Colour{1, 0, 0, 1}, 0.5f);
    Call_Game_HUDText_Add_Object_VornaEngine_Color_Single(hud, tween::BoxFloat(3.0f), Colour{1, 0, 0, 1}, 0.5f);
    ASSERT_EQ(Call_System_Collections_Generic_List_1_Game_HUDText_Entry_get_Count(hud->entries), 1);
    auto* first = Call_System_Collections_Generic_List_1_Game_HUDText_Entry_get_Item_Int32(hud->entries, 0);
    EXPECT_EQ(LabelText(first->label), "+8");
    Call_Game_HUDText_Add_Object_VornaEngine_Color_Single(hud, tween::Box<int32_t>(zentu::gen::kType_System_Int32, -5), Colour{1, 0, 0, 1}, 0.5f);
    Call_Game_HUDText_Add_Object_VornaEngine_Color_Single(hud, reinterpret_cast<zentu::vm::ManagedObject*>(Str("Hit")), Colour{1, 1, 1, 1}, 0.5f);
    Call_Game_HUDText_Add_Object_VornaEngine_Color_Single(hud, reinterpret_cast<zentu::vm::ManagedObject*>(Str("Hit")), Colour{1, 1, 1, 1}, 0.5f);
    ASSERT_EQ(Call_System_Collections_Generic_List_1_Game_HUDText_Entry_get_Count(hud->entries), 4);
    EXPECT_EQ(LabelText(Call_System_Collections_Generic_List_1_Game_HUDText_Entry_get_Item_Int32(hud->entries, 1)->label), "-5");
    EXPECT_TRUE(Call_Game_HUDText_get_isVisible(hud));
    // Growing: 0.001 at first, full size after 0.25 s (the clock reads 0.26 s on the 14th frame of
    // 0.02 s), alpha 1 while staying.
    EXPECT_NEAR(ScaleOf(first->label).x, 0.001f, 1e-6f);
    Frames(14);
    EXPECT_NEAR(ScaleOf(first->label).x, 1.0f, 1e-4f);
    EXPECT_NEAR(Call_Game_Widget_get_color(first->label).a, 1.0f, 1e-4f);
    // The entries stack upwards by their scaled font size (20 each).
    // The newest at the bottom, the first three lines of 20 above it.
    EXPECT_NEAR(LocalOf(Call_System_Collections_Generic_List_1_Game_HUDText_Entry_get_Item_Int32(hud->entries, 3)->label).y, 0.0f, 1e-4f);
    EXPECT_NEAR(LocalOf(first->label).y, 60.0f, 1e-4f);
    // Retired 3 s after the stay of 0.5 s: by 3.6 s all are spare and hidden.
    Now() += 3.4;
    Frames(2);
    EXPECT_FALSE(Call_Game_HUDText_get_isVisible(hud));
    EXPECT_EQ(Call_System_Collections_Generic_List_1_Game_HUDText_Entry_get_Count(hud->spare), 4);
    EXPECT_FALSE(ObjectOf(first->label).IsActive());

    // The hero moves behind the game camera: on screen by x and y, but hidden.
    Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(TransformOf(hero), V3{0, 0, -20});
    Frame();
    EXPECT_FALSE(follow->isVisible);
    EXPECT_FALSE(hudObject.IsActive());
    Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(TransformOf(hero), V3{0, 0, 0});
    Frame();
    EXPECT_TRUE(follow->isVisible);
    ExpectV3(WorldOf(follow), V3{0, 0, 0}, "centred", 1.0f);
}

} // namespace ui_extras_tests
