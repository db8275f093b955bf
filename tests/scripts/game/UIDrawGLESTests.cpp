// The UI toolkit's draw calls drawn through the OpenGL ES device (llvmpipe where there is no GPU) and read
// back: widgets in a clipping panel are cut where the clip rectangle says, with a hard edge (alpha clip)
// or fading over the feather (soft clip). The panel is scaled so that one panel unit is one pixel of the
// 32 x 32 target, centred on it; every expected pixel is worked out here from the quads' rectangles, the
// clip rectangle and the feather, independently of the toolkit's code.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Persistence/PathNamePersistentManager.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Resources/BuiltinResourceRegistry.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontLookup.h"
#include "Runtime/Sprites/Sprite.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Transform/Transform.h"
#include "UITextFixture.h"
#include "UIToolkitFixture.h"
#include "scripts/game/tween/TweenSupport.h"
#include "tests/support/GlesDrawTest.h"
#include "scripts/game/tween/TweenSupport.h"
#include "tests/support/ShaderPropertiesEnvironment.h"
#include "tests/support/TestFolders.h"
#include "tools/vorna-content/ContentBuilder.h"
#include "tools/vorna-content/ContentDeclaration.h"

namespace
{
using namespace ui_test;
constexpr int kSize = 32;

struct Box
{
    float x0, y0, x1, y1;
    bool Contains(float x, float y) const { return x > x0 && x < x1 && y > y0 && y < y1; }
};

class UIDrawGLES : public UIToolkitTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        m_SavedCaps = gGraphicsCaps;
        std::string error;
        m_Context = GlesContext::Create(GetParam(), nullptr, &error);
        if (m_Context == nullptr)
            GTEST_SKIP() << "no OpenGL ES " << GetParam() << " context: " << error;
        ASSERT_TRUE(GlesContext::SetCurrent(m_Context.get()));
        ASSERT_TRUE(m_Target.CreateTarget(kSize));
        m_Device = m_Target.StartDevice(kSize, GetParam());
        ASSERT_NE(m_Device, nullptr);
        UIToolkitTest::SetUp();
        for (Object* object : DeviceObjects())
            m_ObjectsBefore.insert(object->GetInstanceID());
    }
    void TearDown() override
    {
        if (m_Context == nullptr)
            return;
        // Before the fixture's own clean-up, which ends with the class registry (past it the classes' objects
        // can no longer be found).
        DestroyDeviceObjectsOfTheTest();
        UIToolkitTest::TearDown();
        Shader::ResetProcessState();
        m_Target.Destroy();
        GlesContext::SetCurrent(nullptr);
        gGraphicsCaps = m_SavedCaps;
    }

    void RegisterExtraClasses() override
    {
        UIToolkitTest::RegisterExtraClasses();
        RegisterClass_Texture2D();
    }
    // The meshes and textures the test and its scripts made (the draw calls' meshes, the materials'
    // textures) hold the device's buffers and textures: gone before the device and its context, as the
    // player's clean-up destroys every object before its device. Left behind, they kept their buffer names
    // registered past the context, and the next context's first buffers met them there.
    static std::vector<Object*> DeviceObjects()
    {
        std::vector<Object*> found;
        for (int classID : {Mesh::kClassID, Texture::kClassID})
        {
            std::vector<Object*> ofClass;
            FindObjectsOfType(classID, &ofClass, false);
            found.insert(found.end(), ofClass.begin(), ofClass.end());
        }
        return found;
    }
    void DestroyDeviceObjectsOfTheTest()
    {
        std::vector<int32_t> made;
        for (Object* object : DeviceObjects())
            if (m_ObjectsBefore.count(object->GetInstanceID()) == 0)
                made.push_back(object->GetInstanceID());
        for (int32_t id : made)
            if (Object* object = FindObjectByInstanceID(id))
                DestroyObjectImmediate(object, true);
        m_ObjectsBefore.clear();
    }
    std::set<int32_t> m_ObjectsBefore;
    // A material on the toolkit's shader with a white 2 x 2 texture (the widgets' colour is their vertices').
    Material* WhiteMaterial()
    {
        Material* material = NewMaterial("Flat");
        auto* texture = New_VornaEngine_Texture2D_Int32_Int32(2, 2);
        const VornaEngine_Color_t white[4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
        zentu::vm::ManagedArray* pixels = tween::NewArray(zentu::gen::kType_VornaEngine_Color, 4);
        for (int32_t i = 0; i < 4; ++i)
            tween::At<VornaEngine_Color_t>(pixels, i) = white[i];
        Call_VornaEngine_Texture2D_SetPixels_VornaEngine_ColorArray(texture, pixels);
        Call_VornaEngine_Texture2D_Apply(texture);
        Call_VornaEngine_Material_set_mainTexture_VornaEngine_Texture(Wrap<VornaEngine_Material_t>(material),
                                                                      reinterpret_cast<VornaEngine_Texture_t*>(texture));
        return material;
    }
    // A panel of the clip mode whose units are pixels of the target, its origin at the target's centre.
    PanelRef PixelPanel(int32_t clipMode, V4 clipArea, V2 feather)
    {
        PanelRef panel = NewPanel(nullptr, clipMode, clipArea);
        panel->clipFeatherField = feather;
        Call_VornaEngine_Transform_set_localScale_VornaEngine_Vector3(TransformOf(ObjectOf(panel)),
                                                                      V3{2.0f / kSize, 2.0f / kSize, 1.0f});
        return panel;
    }
    // Every draw call of the panel as the renderer draws it: its clip parameters written first, then its
    // mesh with its material's pass at its transform.
    void DrawPanel(PanelRef panel)
    {
        const float black[4] = {0, 0, 0, 1};
        m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
        for (int32_t i = 0; i < DrawCallCount(panel); ++i)
        {
            DrawCallRef dc = DrawCallAt(panel, i);
            Call_Game_UIDrawCall_OnWillRenderObject(dc);
            Mesh* mesh = MeshOf(dc);
            Material* material = NativeOf<Material>(dc->instanceMaterialField);
            ASSERT_NE(mesh, nullptr);
            ASSERT_NE(material, nullptr);
            Transform& t = ObjectOf(dc).GetTransform();
            m_Device->SetWorldMatrix(t.GetLocalToWorldMatrix().GetPtr());
            const VertexChannelBindings* channels = material->SetPass(0);
            ASSERT_NE(channels, nullptr);
            VBO* vbo = mesh->GetSharedVBO(channels->sourceMask);
            ASSERT_NE(vbo, nullptr);
            const SubMesh& sub = mesh->GetSubMesh(0);
            vbo->DrawIndexRange(*channels, sub.firstByte, sub.indexCount, uint32_t(sub.topology), sub.firstVertex,
                                sub.vertexCount);
        }
    }
    std::vector<DrawnPixel> ReadTarget()
    {
        uint8_t unused[4];
        m_Device->CaptureScreenshot(0, 0, 1, 1, unused);
        return ReadBoundPixels(kSize, kSize);
    }
    // The pixel's centre in panel units.
    static float Centre(int p) { return float(p) + 0.5f - kSize / 2; }

    GraphicsCaps m_SavedCaps;
    std::unique_ptr<GlesContext> m_Context;
    GlesDrawTarget m_Target;
    GfxDeviceGLES20* m_Device = nullptr;

    // ---- for the UISpriteDrawGLES tests ----
    static DrawnPixel Texel(int x, int yFromTop)
    {
        if (x < 16)
        {
            const bool ring = x < 4 || x >= 12 || yFromTop < 4 || yFromTop >= 12;
            return ring ? DrawnPixel{255, 0, 0, 255} : DrawnPixel{0, 255, 0, 255};
        }
        if (x < 24 && yFromTop < 8 && x >= 20)
            return {0, 0, 255, 255};
        return {255, 255, 255, 255};
    }
    Game_Atlas_t* SpriteAtlas()
    {
        Material* material = NewMaterial("Sprites");
        auto* texture = New_VornaEngine_Texture2D_Int32_Int32(32, 16);
        zentu::vm::ManagedArray* pixels = tween::NewArray(zentu::gen::kType_VornaEngine_Color, 32 * 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x)
            {
                const DrawnPixel t = Texel(x, 15 - y); // rows from the bottom
                tween::At<VornaEngine_Color_t>(pixels, y * 32 + x) =
                    VornaEngine_Color_t{float(t[0]) / 255, float(t[1]) / 255, float(t[2]) / 255, 1};
            }
        Call_VornaEngine_Texture2D_SetPixels_VornaEngine_ColorArray(texture, pixels);
        Call_VornaEngine_Texture2D_Apply(texture);
        NativeOf<Texture2D>(texture)->SetFilterMode(kTexFilterNearest);
        NativeOf<Texture2D>(texture)->SetWrapMode(kTexWrapClamp);
        m_Owned.push_back(NativeOf<Texture2D>(texture)); // its GL texture goes with this test's device
        Call_VornaEngine_Material_set_mainTexture_VornaEngine_Texture(Wrap<VornaEngine_Material_t>(material),
                                                                      reinterpret_cast<VornaEngine_Texture_t*>(texture));
        GameObject& object = Child(nullptr);
        auto* atlas = Add<Game_Atlas_t>(object, "Atlas");
        atlas->material = Wrap<VornaEngine_Material_t>(material);
        struct R
        {
            const char* name;
            int x, y, w, h, border;
        };
        for (const R& r : {R{"Frame", 0, 0, 16, 16, 4}, R{"Tile", 16, 0, 8, 8, 0}, R{"Bar", 24, 0, 8, 8, 0}})
        {
            auto* record = New_Game_SpriteRecord();
            record->name = zentu::vm::ZentuStringNewFromCString(r.name);
            Call_Game_SpriteRecord_SetRect_Int32_Int32_Int32_Int32(record, r.x, r.y, r.w, r.h);
            Call_Game_SpriteRecord_SetBorder_Int32_Int32_Int32_Int32(record, r.border, r.border, r.border, r.border);
            Call_System_Collections_Generic_List_1_Game_SpriteRecord_Add_T(atlas->sprites, record);
        }
        return atlas;
    }
    Game_AtlasSprite_t* NewSprite(PanelRef panel, Game_Atlas_t* atlas, const char* name, int32_t kind, int32_t w, int32_t h,
                                  V3 position = V3{0, 0, 0})
    {
        GameObject& object = Child(&ObjectOf(panel), position);
        auto* sprite = Add<Game_AtlasSprite_t>(object, "AtlasSprite");
        sprite->widthField = w;
        sprite->heightField = h;
        sprite->depthField = 1;
        sprite->kindField = kind;
        Call_Game_AtlasSprite_set_spriteName_String(sprite, zentu::vm::ZentuStringNewFromCString(name));
        Call_Game_AtlasSprite_set_atlas_Game_Atlas(sprite, atlas);
        return sprite;
    }
    // The frame against a predicate of the pixel centre; pixels whose corners disagree with their centre
    // lie on an edge and are not compared. Answers how many pixels were compared.
    int ExpectRegion(const std::function<DrawnPixel(float x, float y)>& expected, const std::string& label)
    {
        const std::vector<DrawnPixel> got = ReadTarget();
        int compared = 0, mismatches = 0;
        for (int py = 0; py < kSize; ++py)
            for (int px = 0; px < kSize; ++px)
            {
                const float x = Centre(px), y = Centre(py);
                const DrawnPixel want = expected(x, y);
                bool edge = false;
                for (float dx : {-0.45f, 0.45f})
                    for (float dy : {-0.45f, 0.45f})
                        edge = edge || expected(x + dx, y + dy) != want;
                if (edge)
                    continue;
                ++compared;
                const DrawnPixel have = got[size_t(py) * kSize + size_t(px)];
                bool same = true;
                for (size_t c = 0; c < 3; ++c)
                    same = same && std::abs(have[c] - want[c]) <= 2;
                if (!same && mismatches++ < 4)
                    ADD_FAILURE() << label << ": pixel (" << px << ", " << py << ") centre (" << x << ", " << y << "): got "
                                  << ::testing::PrintToString(have) << " want " << ::testing::PrintToString(want);
            }
        EXPECT_EQ(mismatches, 0) << label;
        return compared;
    }
    void DrawAndExpect(PanelRef panel, const std::function<DrawnPixel(float x, float y)>& expected, const std::string& label)
    {
        Frames(1);
        ASSERT_EQ(DrawCallCount(panel), 1) << label;
        DrawPanel(panel);
        EXPECT_GT(ExpectRegion(expected, label), kSize * kSize / 2) << label << ": most pixels are away from edges";
    }
};

// Two quads (red below, green on top) in a panel clipped to centre (2, -3), size 14 x 10: nothing is
// drawn outside x -5 .. 9, y -8 .. 2; inside, the topmost quad covering the pixel centre shows.
TEST_P(UIDrawGLES, AlphaClipCutsWidgetsAtTheClipRectangle)
{
    Material* material = WhiteMaterial();
    PanelRef panel = PixelPanel(2, V4{2, -3, 14, 10}, V2{0, 0});
    NewQuad(ObjectOf(panel), material, 1, V3{0, 0, 0}, 20, 12, Colour{1, 0, 0, 1});
    NewQuad(ObjectOf(panel), material, 2, V3{7, -5, 0}, 6, 8, Colour{0, 1, 0, 1});
    Frames(2);
    ASSERT_EQ(DrawCallCount(panel), 1);
    DrawPanel(panel);
    const Box clip{-5, -8, 9, 2}, red{-10, -6, 10, 6}, green{4, -9, 10, -1};
    ExpectDrawnPixels(ReadTarget(), kSize, kSize,
                      [&](int px, int py) -> DrawnPixel
                      {
                          const float x = Centre(px), y = Centre(py);
                          if (!clip.Contains(x, y))
                              return {0, 0, 0, 255};
                          if (green.Contains(x, y))
                              return {0, 255, 0, 255};
                          if (red.Contains(x, y))
                              return {255, 0, 0, 255};
                          return {0, 0, 0, 255};
                      },
                      1, 1, 3);

    // The clip offset scrolls the rectangle: 6 to the left it covers x -11 .. 3.
    Call_Game_Panel_set_clipOffset_VornaEngine_Vector2(panel, V2{-6, 0});
    Frames(1);
    DrawPanel(panel);
    const Box moved{-11, -8, 3, 2};
    ExpectDrawnPixels(ReadTarget(), kSize, kSize,
                      [&](int px, int py) -> DrawnPixel
                      {
                          const float x = Centre(px), y = Centre(py);
                          if (moved.Contains(x, y) && red.Contains(x, y))
                              return {255, 0, 0, 255};
                          return {0, 0, 0, 255};
                      },
                      1, 1, 3);
}

// A white quad over the whole target in a panel soft-clipped to centre (0, 0), size 24 x 16, feather
// (4, 2): the alpha is the distance to the nearer side over the feather on each axis (clamped to 0..1),
// the smaller of the two, blended over black.
TEST_P(UIDrawGLES, SoftClipFadesOverTheFeather)
{
    Material* material = WhiteMaterial();
    PanelRef panel = PixelPanel(3, V4{0, 0, 24, 16}, V2{4, 2});
    NewQuad(ObjectOf(panel), material, 1, V3{0, 0, 0}, 32, 32, Colour{1, 1, 1, 1});
    Frames(2);
    ASSERT_EQ(DrawCallCount(panel), 1);
    DrawPanel(panel);
    ExpectDrawnPixels(ReadTarget(), kSize, kSize,
                      [&](int px, int py) -> DrawnPixel
                      {
                          const float x = Centre(px), y = Centre(py);
                          const float fx = std::clamp((12.0f - std::fabs(x)) / 4.0f, 0.0f, 1.0f);
                          const float fy = std::clamp((8.0f - std::fabs(y)) / 2.0f, 0.0f, 1.0f);
                          const int v = int(std::lround(std::min(fx, fy) * 255.0f));
                          return {v, v, v, 255};
                      },
                      3, 1, 3);
}

// The soft-clip draw call's material gets the clip rectangle as the main texture's offset and scale,
// and the sharpness as half size over feather (1000 where the feather is 0).
TEST_P(UIDrawGLES, SoftClipParametersFollowTheClipArea)
{
    Material* material = WhiteMaterial();
    PanelRef panel = PixelPanel(3, V4{0, 0, 24, 16}, V2{4, 0});
    NewQuad(ObjectOf(panel), material, 1, V3{0, 0, 0}, 8, 8);
    Frames(2);
    ASSERT_EQ(DrawCallCount(panel), 1);
    DrawCallRef dc = DrawCallAt(panel, 0);
    dc->clipArea = V4{10, 20, 100, 50};
    dc->clipFeather = V2{4, 0};
    Call_Game_UIDrawCall_OnWillRenderObject(dc);
    Material* used = NativeOf<Material>(dc->instanceMaterialField);
    ASSERT_NE(used, nullptr);
    float offset[2], scale[2];
    used->GetTextureOffset(InternShaderPropertyName("_MainTex"), offset);
    used->GetTextureScale(InternShaderPropertyName("_MainTex"), scale);
    EXPECT_FLOAT_EQ(offset[0], -0.1f);
    EXPECT_FLOAT_EQ(offset[1], -0.4f);
    EXPECT_FLOAT_EQ(scale[0], 0.01f);
    EXPECT_FLOAT_EQ(scale[1], 0.02f);
    const ColorRGBAf sharp = used->GetColor(InternShaderPropertyName("_ClipSharpness"));
    EXPECT_FLOAT_EQ(sharp.r, 25.0f);
    EXPECT_FLOAT_EQ(sharp.g, 1000.0f);
}

// Widgets recoloured after their panel was built (the panel then refills only their colours) draw what widgets
// built in those colours draw: first in plain colours whose pixels are worked out here, then in shades over
// several frames against a second panel built in the last shades at the same place. Recoloured and moved, or
// recoloured and resized, in one frame, they draw at their new place and size.
TEST_P(UIDrawGLES, RecolouredWidgetsDrawAsWidgetsBuiltInTheirColours)
{
    Material* material = WhiteMaterial();
    PanelRef panel = PixelPanel(0, V4{0, 0, 0, 0}, V2{0, 0});
    QuadRef below = NewQuad(ObjectOf(panel), material, 1, V3{-2, 0, 0}, 20, 12, Colour{1, 0, 0, 1});
    QuadRef above = NewQuad(ObjectOf(panel), material, 2, V3{7, -5, 0}, 6, 8, Colour{0, 1, 0, 1});
    Frames(2);
    ASSERT_EQ(DrawCallCount(panel), 1);
    // The upper box over the lower one over black.
    const auto expectBoxes = [&](Box lower, DrawnPixel lowerColour, Box upper, DrawnPixel upperColour)
    {
        ExpectDrawnPixels(ReadTarget(), kSize, kSize,
                          [&](int px, int py) -> DrawnPixel
                          {
                              const float x = Centre(px), y = Centre(py);
                              if (upper.Contains(x, y))
                                  return upperColour;
                              if (lower.Contains(x, y))
                                  return lowerColour;
                              return {0, 0, 0, 255};
                          },
                          1, 1, 3);
    };
    const Box lower{-12, -6, 8, 6}, upper{4, -9, 10, -1};
    DrawPanel(panel);
    expectBoxes(lower, {255, 0, 0, 255}, upper, {0, 255, 0, 255});

    Call_Game_Widget_set_color_VornaEngine_Color(below, Colour{0, 0, 1, 1});
    Call_Game_Widget_set_color_VornaEngine_Color(above, Colour{1, 1, 0, 1});
    Frames(1);
    DrawPanel(panel);
    expectBoxes(lower, {0, 0, 255, 255}, upper, {255, 255, 0, 255});

    Colour lowerShade{}, upperShade{};
    for (int frame = 0; frame < 3; ++frame)
    {
        lowerShade = Colour{0.1f + 0.2f * float(frame), 0.6f, 0.3f, 1};
        upperShade = Colour{0.9f, 0.45f, 0.2f + 0.15f * float(frame), 1};
        Call_Game_Widget_set_color_VornaEngine_Color(below, lowerShade);
        Call_Game_Widget_set_color_VornaEngine_Color(above, upperShade);
        Frames(1);
    }
    DrawPanel(panel);
    const std::vector<DrawnPixel> recoloured = ReadTarget();
    PanelRef built = PixelPanel(0, V4{0, 0, 0, 0}, V2{0, 0});
    NewQuad(ObjectOf(built), material, 1, V3{-2, 0, 0}, 20, 12, lowerShade);
    NewQuad(ObjectOf(built), material, 2, V3{7, -5, 0}, 6, 8, upperShade);
    Frames(2);
    ASSERT_EQ(DrawCallCount(built), 1);
    DrawPanel(built);
    const std::vector<DrawnPixel> fresh = ReadTarget();
    EXPECT_EQ(recoloured, fresh);
    // And that is the last shade: (0.5, 0.6, 0.3) at (-4.5, 0.5), in the lower box only.
    const DrawnPixel shade = recoloured[size_t(16 * kSize + 11)];
    EXPECT_NEAR(shade[0], 127.5, 1);
    EXPECT_NEAR(shade[1], 153, 1);
    EXPECT_NEAR(shade[2], 76.5, 1);

    // A colour and a place, and a colour and a width, in one frame.
    Call_Game_Widget_set_color_VornaEngine_Color(below, Colour{1, 1, 1, 1});
    SetLocal(TransformOf(ObjectOf(below)), V3{-2, 4, 0});
    Call_Game_Widget_set_color_VornaEngine_Color(above, Colour{0, 1, 1, 1});
    Call_Game_Widget_set_width_Int32(above, 10);
    Frames(1);
    DrawPanel(panel);
    expectBoxes(Box{-12, -2, 8, 10}, {255, 255, 255, 255}, Box{2, -9, 12, -1}, {0, 255, 255, 255});
}

// A label of the test bitmap font (every glyph a solid quad on a white texture), top-left pivot at (-10, 10):
// 'a' covers x 1..9, y -14..-4 from the label's corner and 'b' (kerned 2 to the left) x 8..16, y -14..-2,
// drawn in the label's colour over black.
TEST_P(UIDrawGLES, LabelDrawsItsGlyphQuads)
{
    Material* material = WhiteMaterial();
    PanelRef panel = PixelPanel(0, V4{0, 0, 300, 200}, V2{0, 0});
    GameObject& object = Child(&ObjectOf(panel), V3{-10, 10, 0});
    FontRef font = FillTestFont(Add<Game_UIFont_t>(Child(nullptr), "UIFont"));
    font->ownMaterial = Wrap<VornaEngine_Material_t>(material);
    auto* label = Add<Game_UILabel_t>(object, "UILabel");
    label->widthField = 40;
    label->heightField = 20;
    label->pivotField = 0;
    label->overflowMethodField = 1;
    label->colorField = Colour{1, 0, 0, 1};
    Call_Game_UILabel_set_bitmapFont_Game_UIFont(label, font);
    Call_Game_UILabel_set_text_String(label, Str("ab"));
    Frames(2);
    ASSERT_EQ(DrawCallCount(panel), 1);
    DrawPanel(panel);
    const Box a{-9, -4, -1, 6}, b{-2, -4, 6, 8};
    ExpectDrawnPixels(ReadTarget(), kSize, kSize,
                      [&](int px, int py) -> DrawnPixel
                      {
                          const float x = Centre(px), y = Centre(py);
                          if (a.Contains(x, y) || b.Contains(x, y))
                              return {255, 0, 0, 255};
                          return {0, 0, 0, 255};
                      },
                      1, 1, 3);
}

// Atlas sprites drawn from a 32 x 16 atlas sampled nearest, one texel per pixel where the sprite is drawn
// at its own size. Texels (x, y from the top): x 0..15 the sprite "Frame" with a red ring 4 texels wide
// around a green centre (borders 4 on each side); x 16..23, y 0..7 the sprite "Tile", white on its left
// half and blue on its right; everything else white, x 24..31, y 0..7 being the sprite "Bar".
using UISpriteDrawGLES = UIDrawGLES;

constexpr DrawnPixel kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255},
    kBlue{0, 0, 255, 255};

// Sliced: the 28 x 20 sprite keeps its 4-pixel red border on every side and stretches the green centre;
// simple: the same sprite at 32 x 24 stretches everything, the ring 8 pixels wide and 6 high.
TEST_P(UISpriteDrawGLES, SlicedBordersKeepTheirWidthAndSimpleStretches)
{
    Game_Atlas_t* atlas = SpriteAtlas();
    PanelRef panel = PixelPanel(0, V4{0, 0, 0, 0}, V2{0, 0});
    Game_AtlasSprite_t* sprite = NewSprite(panel, atlas, "Frame", 1, 28, 20);
    Frames(1);
    DrawAndExpect(panel,
                  [](float x, float y)
                  {
                      if (std::fabs(x) > 14 || std::fabs(y) > 10)
                          return kBlack;
                      return std::fabs(x) < 10 && std::fabs(y) < 6 ? kGreen : kRed;
                  },
                  "sliced");
    // The hidden centre shows the black behind it.
    sprite->centerType = 0;
    CallVirtual_Game_Widget_FlagChanged(sprite);
    DrawAndExpect(panel,
                  [](float x, float y)
                  {
                      if (std::fabs(x) > 14 || std::fabs(y) > 10 || (std::fabs(x) < 10 && std::fabs(y) < 6))
                          return kBlack;
                      return kRed;
                  },
                  "sliced, hidden centre");
    Call_Game_AtlasSprite_set_kind_Game_AtlasSprite_SpriteKind(sprite, 0);
    Call_Game_Widget_set_width_Int32(sprite, 32);
    Call_Game_Widget_set_height_Int32(sprite, 24);
    DrawAndExpect(panel,
                  [](float x, float y)
                  {
                      if (std::fabs(x) > 16 || std::fabs(y) > 12)
                          return kBlack;
                      return std::fabs(x) < 8 && std::fabs(y) < 6 ? kGreen : kRed;
                  },
                  "simple");
}

// Tiled: a 20 x 8 sprite from x -10 repeats the 8-pixel tile (white left half, blue right half) and cuts
// the third tile to its white half.
TEST_P(UISpriteDrawGLES, TilesRepeatFromTheBottomLeft)
{
    Game_Atlas_t* atlas = SpriteAtlas();
    PanelRef panel = PixelPanel(0, V4{0, 0, 0, 0}, V2{0, 0});
    Game_AtlasSprite_t* sprite = NewSprite(panel, atlas, "Tile", 2, 20, 8, V3{-10, 0, 0});
    sprite->pivotField = 6;
    Frames(1);
    DrawAndExpect(panel,
                  [](float x, float y)
                  {
                      if (x < -10 || x > 10 || y < 0 || y > 8)
                          return kBlack;
                      const float along = std::fmod(x + 10, 8.0f);
                      return along < 4 ? kWhite : kBlue;
                  },
                  "tiled");
}

// Filled in every direction: a 24 x 24 white sprite centred at the origin (x, y -12..12), by amount, with
// and without inverting; the visible region is worked out from the fill's own description.
TEST_P(UISpriteDrawGLES, FilledSpritesShowTheirAmountInEveryDirection)
{
    Game_Atlas_t* atlas = SpriteAtlas();
    PanelRef panel = PixelPanel(0, V4{0, 0, 0, 0}, V2{0, 0});
    Game_AtlasSprite_t* sprite = NewSprite(panel, atlas, "Bar", 3, 24, 24);
    Frames(1);
    struct Case
    {
        const char* label;
        int32_t direction;
        float amount;
        bool invert;
        std::function<bool(float x, float y)> shown; // inside the sprite's square
    };
    const float kPi = 3.14159265f;
    const std::vector<Case> cases = {
        {"horizontal 0.25", 0, 0.25f, false, [](float x, float) { return x < -6; }},
        {"horizontal 0.25 inverted", 0, 0.25f, true, [](float x, float) { return x > 6; }},
        {"vertical 0.75", 1, 0.75f, false, [](float, float y) { return y < 6; }},
        {"vertical 0.75 inverted", 1, 0.75f, true, [](float, float y) { return y > -6; }},
        // From the bottom edge up to the diagonal of the square at half.
        {"radial 90 at 0.5", 2, 0.5f, false, [](float x, float y) { return y < x; }},
        // From the left edge towards the bottom by 30 degrees at a third, inverted (measured from the left
        // edge at the bottom-left corner).
        {"radial 90 at 1/3 inverted", 2, 1.0f / 3.0f, true,
         [&](float x, float y) { return std::atan2(x + 12, y + 12) < kPi / 6; }},
        // Half of a half circle: the left half.
        {"radial 180 at 0.5", 3, 0.5f, false, [](float x, float) { return x < 0; }},
        // A quarter: from the left along the bottom edge up to the line from the bottom centre to the
        // top-left corner.
        {"radial 180 at 0.25", 3, 0.25f, false, [](float x, float y) { return x < 0 && x < -(y + 12) / 2; }},
        {"radial 180 at 0.5 inverted", 3, 0.5f, true, [](float x, float) { return x > 0; }},
        // Straight up from the centre, counter-clockwise: a quarter is the top-left quarter.
        {"radial 360 at 0.25", 4, 0.25f, false, [](float x, float y) { return x < 0 && y > 0; }},
        {"radial 360 at 0.25 inverted", 4, 0.25f, true, [](float x, float y) { return x > 0 && y > 0; }},
        // Three eighths: the top-left quarter and half of the bottom-left one (below the centre line down
        // to the diagonal towards the bottom-left corner).
        {"radial 360 at 0.375", 4, 0.375f, false, [](float x, float y) { return x < 0 && (y > 0 || y > x); }},
        {"radial 360 full", 4, 1.0f, false, [](float, float) { return true; }},
    };
    for (const Case& c : cases)
    {
        Call_Game_AtlasSprite_set_fillDirection_Game_AtlasSprite_FillDirection(sprite, c.direction);
        Call_Game_AtlasSprite_set_fillAmount_Single(sprite, c.amount);
        Call_Game_AtlasSprite_set_invert_Boolean(sprite, c.invert);
        DrawAndExpect(panel,
                      [&](float x, float y)
                      {
                          if (std::fabs(x) > 12 || std::fabs(y) > 12)
                              return kBlack;
                          return c.shown(x, y) ? kWhite : kBlack;
                      },
                      c.label);
    }
}

// The engine sprite widget: an engine sprite over texels x 8..24, y 4..12 (rows from the bottom) of the
// sprite atlas's texture, snapped to 16 x 8 and then drawn at 32 x 16, so every texel covers 2 x 2
// pixels of the quad; black outside it.
class UIEngineSpriteDrawGLES : public UISpriteDrawGLES
{
protected:
    void RegisterExtraClasses() override
    {
        UISpriteDrawGLES::RegisterExtraClasses();
        RegisterClass_Sprite();
    }
};

TEST_P(UIEngineSpriteDrawGLES, EngineSpriteDrawsItsTextureRectangle)
{
    Game_Atlas_t* atlas = SpriteAtlas();
    auto* texture = NativeOf<Texture2D>(Call_VornaEngine_Material_get_mainTexture(atlas->material));
    ASSERT_NE(texture, nullptr);
    auto* sprite = static_cast<Sprite*>(CreateObjectOfClass(Sprite::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    sprite->Reset();
    sprite->m_Rect = Rectf(8, 4, 16, 8);
    sprite->m_RD.texture = PPtr<Texture2D>(texture);
    sprite->m_RD.textureRect = Rectf(8, 4, 16, 8);
    sprite->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    m_Owned.push_back(sprite);
    PanelRef panel = PixelPanel(0, V4{0, 0, 0, 0}, V2{0, 0});
    GameObject& object = Child(&ObjectOf(panel));
    auto* w = Add<Game_Vorna2DSprite_t>(object, "Vorna2DSprite");
    w->depthField = 1;
    Call_Game_Vorna2DSprite_set_sprite_VornaEngine_Sprite(w, Wrap<VornaEngine_Sprite_t>(sprite));
    CallVirtual_Game_Widget_SnapToPixels(w);
    ASSERT_EQ(w->widthField, 16);
    ASSERT_EQ(w->heightField, 8);
    Call_Game_Widget_set_width_Int32(w, 32);
    Call_Game_Widget_set_height_Int32(w, 16);
    // Panel x -16..16 is texel column 8 + (x + 16) / 2, y -8..8 texel row 4 + (y + 8) / 2.
    DrawAndExpect(panel,
                  [](float x, float y)
                  {
                      if (std::fabs(x) > 16 || std::fabs(y) > 8)
                          return kBlack;
                      const int column = int(std::floor(8 + (x + 16) / 2)), row = int(std::floor(4 + (y + 8) / 2));
                      return Texel(column, 15 - row);
                  },
                  "engine sprite");
}

// A label on the default dynamic font "Arial.ttf" of the built-in resources (Liberation Sans, as the
// content builder makes it from the curated font folder) at its own size 16. Every rectangle is worked
// out here with FreeType from the font file, unhinted as the font renders: a glyph's quad runs from
// bitmap_left to bitmap_left + width after the pen, its top bitmap_top - ascent - baseline below the
// label's top, where ascent is the face's ascender at 16 pixels and the baseline offset comes from ")"
// as the text engine takes it: round(bottom + (16 + top - bottom) / 2) with top = bitmap_top - ascent and
// bottom = top - rows. The label's top sits at 10 + the ascent's fraction, so that every glyph row falls on
// a whole pixel and each pixel shows one texel of the glyph's coverage over black.
class UIDynamicFontDrawGLES : public UIDrawGLES
{
protected:
    static constexpr int kDynamicSize = 16;
    struct FreeTypeGlyph
    {
        int left = 0, top = 0, width = 0, rows = 0, advance = 0;
        std::vector<uint8_t> coverage; // rows top down
    };
    static std::string FontFile() { return std::string(VORNA_TEST_SYSTEM_FONT_FOLDER) + "/liberation2/LiberationSans-Regular.ttf"; }
    static FreeTypeGlyph Rendered(FT_Face face, char16_t code)
    {
        FreeTypeGlyph g;
        EXPECT_EQ(FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_NO_HINTING), 0);
        EXPECT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL), 0);
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        g.left = face->glyph->bitmap_left;
        g.top = face->glyph->bitmap_top;
        g.width = int(bitmap.width);
        g.rows = int(bitmap.rows);
        g.advance = int(std::floor(double(face->glyph->metrics.horiAdvance) / 64.0 + 0.5));
        for (int y = 0; y < g.rows; ++y)
            for (int x = 0; x < g.width; ++x)
                g.coverage.push_back(bitmap.buffer[y * bitmap.pitch + x]);
        return g;
    }

    void RegisterExtraClasses() override
    {
        UIDrawGLES::RegisterExtraClasses();
        RegisterClass_Font();
    }
    void SetUp() override
    {
        UIDrawGLES::SetUp();
        if (m_Context == nullptr || HasFatalFailure())
            return;
        m_SavedFolders = GetPlatformFontFolders();
        SetPlatformFontFolders({VORNA_TEST_SYSTEM_FONT_FOLDER});
        if (GetPersistentManager() == nullptr)
        {
            CreatePathNamePersistentManager(2);
            m_OwnManager = true;
        }
        m_Folder = (std::filesystem::path(::testing::TempDir()) / ("vorna-ui-font-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(m_Folder);
        // The default font and its material and texture, declared as the sample data declares them, with
        // the error shader that materials fall back to.
        ContentDeclaration declaration;
        std::string error;
        ASSERT_TRUE(ParseContentDeclaration("file Library/vorna default resources\n"
                                            " object 17 Shader Internal-ErrorShader\n"
                                            "  textFile shaders/Internal-ErrorShader.shader\n"
                                            " object 10101 Shader Font\n"
                                            "  textFile shaders/Font.shader\n"
                                            " object 10103 Texture2D Font Texture\n"
                                            "  pattern stripes 4 1 0 0 0 0 0 0 0 0\n"
                                            " object 10100 Material Font Material\n"
                                            "  shader 10101\n"
                                            "  texture _MainTex 10103\n"
                                            " object 10102 Font Arial\n"
                                            "  dynamic 1\n"
                                            "  fontSize 16\n"
                                            "  fontName Arial\n"
                                            "  fontFile liberation2/LiberationSans-Regular.ttf\n"
                                            "  material 10100\n"
                                            "  texture 10103\n",
                                            declaration, error))
            << error;
        declaration.sourceFolder = VORNA_GAME_CONTENT_DIR;
        ASSERT_TRUE(BuildContent(declaration, m_Folder, error)) << error;
        GetPersistentManager()->SetPathRemap("library/vorna default resources", m_Folder + "/vorna default resources");
        InitializeBuiltinResources();
        GetBuiltinResourceRegistry().AllowAccess();
    }
    void TearDown() override
    {
        if (m_Context != nullptr && !m_Folder.empty())
        {
            Shader::ResetProcessState(); // it holds the error shader about to go
            for (int32_t id : {10102, 10100, 10103, 10101, 17})
                if (Object* o = PPtrBase::Dereference(
                        GetPersistentManager()->GetInstanceIDFromPathAndFileID("library/vorna default resources", id)))
                    DestroyObjectImmediate(o, true);
            GetPersistentManager()->UnloadStream("library/vorna default resources");
            DestroyBuiltinResourceRegistry();
            if (m_OwnManager)
                CleanupPersistentManager();
            SetPlatformFontFolders(m_SavedFolders);
        }
        UIDrawGLES::TearDown();
        if (!m_Folder.empty())
        {
            std::error_code ignored;
            std::filesystem::remove_all(m_Folder, ignored);
        }
    }
    std::string m_Folder;
    std::vector<std::string> m_SavedFolders;
    bool m_OwnManager = false;
};

TEST_P(UIDynamicFontDrawGLES, GlyphQuadsFollowTheFontMetrics)
{
    auto* found = Call_VornaEngine_Resources_GetBuiltinResource_System_Type_String(
        tween::TypeObject(zentu::gen::kType_VornaEngine_Font), zentu::vm::ZentuStringNewFromCString("Arial.ttf"));
    ASSERT_NE(found, nullptr);
    auto* font = reinterpret_cast<VornaEngine_Font_t*>(found);
    // The font's shader found by name, as the player's shader list finds the built-in ones.
    auto* textShader = static_cast<Shader*>(PPtrBase::Dereference(
        GetPersistentManager()->GetInstanceIDFromPathAndFileID("library/vorna default resources", 10101)));
    ASSERT_NE(textShader, nullptr);
    m_Mapper->GetShaders().Add(textShader->GetInstanceID(), textShader->GetName());

    // The reference: the face's ascender at 16 pixels, ")" for the baseline, the glyphs of "HT".
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Face(library, FontFile().c_str(), 0, &face), 0);
    ASSERT_EQ(FT_Set_Char_Size(face, 0, kDynamicSize * 64, 72, 72), 0);
    const double ascent = double(face->ascender) * kDynamicSize / double(face->units_per_EM);
    const FreeTypeGlyph paren = Rendered(face, u')');
    const double parenTop = paren.top - ascent, parenBottom = parenTop - paren.rows;
    const double baseline = std::nearbyint(parenBottom + (kDynamicSize + parenTop - parenBottom) * 0.5);
    const char16_t text[] = {u'H', u'T'};
    FreeTypeGlyph glyphs[2];
    for (int i = 0; i < 2; ++i)
        glyphs[i] = Rendered(face, text[i]);
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    PanelRef panel = PixelPanel(0, V4{0, 0, 300, 200}, V2{0, 0});
    const double fraction = ascent - std::floor(ascent);
    const float labelX = -13, labelY = float(10 + fraction);
    GameObject& object = Child(&ObjectOf(panel), V3{labelX, labelY, 0});
    auto* label = Add<Game_UILabel_t>(object, "UILabel");
    label->widthField = 30;
    label->heightField = 24;
    label->pivotField = 0;
    label->overflowMethodField = 1;
    label->colorField = Colour{1, 1, 1, 1};
    Call_Game_UILabel_set_engineFont_VornaEngine_Font(label, font);
    Call_Game_UILabel_set_fontSize_Int32(label, kDynamicSize);
    Call_Game_UILabel_set_text_String(label, zentu::vm::ZentuStringNewFromCString("HT"));
    Frames(2);
    ASSERT_EQ(DrawCallCount(panel), 1);

    // The quads in panel units: left, bottom, right, top of each glyph.
    struct Quad
    {
        double left, bottom, right, top;
    };
    Quad quads[2];
    int pen = 0;
    for (int i = 0; i < 2; ++i)
    {
        const FreeTypeGlyph& g = glyphs[i];
        const double top = labelY + (g.top - ascent - baseline);
        quads[i] = Quad{labelX + pen + g.left, top - g.rows, labelX + pen + g.left + g.width, top};
        pen += g.advance;
    }
    Mesh* mesh = MeshOf(DrawCallAt(panel, 0));
    ASSERT_NE(mesh, nullptr);
    // The vertex lists keep their grown arrays (32 entries at least): the two quads come first.
    ASSERT_GE(mesh->GetVertexCount(), 8);
    ASSERT_EQ(mesh->GetSubMesh(0).indexCount, 12u) << "two quads drawn";
    std::vector<Vector3f> vertices(size_t(mesh->GetVertexCount()));
    mesh->GetVertices(vertices.data());
    for (int i = 0; i < 2; ++i)
    {
        const Quad& q = quads[i];
        const Vector3f* v = &vertices[size_t(i) * 4];
        const std::string what = std::string("glyph ") + char(text[i]);
        // Corners bottom-left, top-left, top-right, bottom-right.
        EXPECT_NEAR(v[0].x, q.left, 1e-4) << what;
        EXPECT_NEAR(v[0].y, q.bottom, 1e-4) << what;
        EXPECT_NEAR(v[1].y, q.top, 1e-4) << what;
        EXPECT_NEAR(v[2].x, q.right, 1e-4) << what;
        EXPECT_NEAR(v[2].y, q.top, 1e-4) << what;
        EXPECT_NEAR(v[3].x, q.right, 1e-4) << what;
    }

    DrawPanel(panel);
    const std::vector<DrawnPixel> got = ReadTarget();
    int inked = 0;
    ExpectDrawnPixels(got, kSize, kSize,
                      [&](int px, int py) -> DrawnPixel
                      {
                          const double x = Centre(px), y = Centre(py);
                          for (int i = 0; i < 2; ++i)
                          {
                              const Quad& q = quads[i];
                              if (x < q.left || x > q.right || y < q.bottom || y > q.top)
                                  continue;
                              const int column = int(std::floor(x - q.left)), row = int(std::floor(q.top - y));
                              const int c = glyphs[i].coverage[size_t(row) * size_t(glyphs[i].width) + size_t(column)];
                              inked += c > 0;
                              return {c, c, c, 255};
                          }
                          return {0, 0, 0, 255};
                      },
                      3, 1, 3);
    EXPECT_GT(inked, 40) << "both glyphs cover pixels";
}

INSTANTIATE_TEST_SUITE_P(Gles, UIDynamicFontDrawGLES, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });

INSTANTIATE_TEST_SUITE_P(Gles, UISpriteDrawGLES, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });

INSTANTIATE_TEST_SUITE_P(Gles, UIEngineSpriteDrawGLES, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });

INSTANTIATE_TEST_SUITE_P(Gles, UIDrawGLES, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });

} // namespace

