// The vertex effects on a plain graphic's 100 x 50 quad about its centre: the shadow's copies first and
// the quad last, the outline's four passes, the alpha product, the distance's clamp and what regenerates
// the mesh, and the positions copied into the second UVs.
#include "tests/scripts/ui/UIScriptFixture.h"

namespace ui_vertex_effect_tests
{
using namespace ui_test;
using GraphicRef = VornaEngine_UI_Graphic_t;
using ShadowRef = VornaEngine_UI_Shadow_t;
using RectRef = VornaEngine_RectTransform_t;

class VertexEffectTest : public UIScriptTest
{
protected:
    void SetUp() override
    {
        UIScriptTest::SetUp();
        canvasRect = &NewRect("canvas");
        AddNative<Canvas>(*canvasRect->GetGameObjectPtr());
        rect = &NewRect("element", canvasRect);
        VornaEngine_Vector2_t size{100, 50};
        Call_VornaEngine_RectTransform_INTERNAL_set_sizeDelta_VornaEngine_Vector2Ref(Wrap<RectRef>(rect), &size);
        renderer = &AddNative<CanvasRenderer>(*rect->GetGameObjectPtr());
        graphic = Wrap<GraphicRef>(AddScript(*rect->GetGameObjectPtr(), "PlainGraphic"));
    }
    ShadowRef* Effect(const char* name) { return Wrap<ShadowRef>(AddLibraryScript(*rect->GetGameObjectPtr(), name)); }
    const UIVertex& At(int i) { return renderer->GetVertices()[i]; }
    // The quad's corners in order: bottom-left, top-left, top-right, bottom-right.
    static constexpr float kQuad[4][2] = {{-50, -25}, {-50, 25}, {50, 25}, {50, -25}};
    void ExpectQuadAt(int first, float dx, float dy, uint8_t alpha, uint8_t grey)
    {
        for (int i = 0; i < 4; ++i)
        {
            const UIVertex& v = At(first + i);
            EXPECT_EQ(v.position.x, kQuad[i][0] + dx) << first + i;
            EXPECT_EQ(v.position.y, kQuad[i][1] + dy) << first + i;
            EXPECT_EQ(v.color.a, alpha) << first + i;
            EXPECT_EQ(v.color.r, grey) << first + i;
        }
    }

    RectTransform* canvasRect = nullptr;
    RectTransform* rect = nullptr;
    CanvasRenderer* renderer = nullptr;
    GraphicRef* graphic = nullptr;
};

// Default shadow: one right, one down, black at alpha 0.5 (127) times the white quad's 255 over 255.
TEST_F(VertexEffectTest, AShadowPutsItsOffsetCopyBeforeTheQuad)
{
    Effect("Shadow");
    WillRender();
    ASSERT_EQ(renderer->GetVertexCount(), 8);
    ExpectQuadAt(0, 1, -1, 127, 0);
    ExpectQuadAt(4, 0, 0, 255, 255);
}

// Distance (2, 3): passes at (2, 3), (2, -3), (-2, 3), (-2, -3), then the quad.
TEST_F(VertexEffectTest, AnOutlineCastsFourShadowsOneFromEachDiagonal)
{
    ShadowRef* outline = Effect("Outline");
    Call_VornaEngine_UI_Shadow_set_effectDistance_VornaEngine_Vector2(outline, VornaEngine_Vector2_t{2, 3});
    WillRender();
    ASSERT_EQ(renderer->GetVertexCount(), 20);
    ExpectQuadAt(0, 2, 3, 127, 0);
    ExpectQuadAt(4, 2, -3, 127, 0);
    ExpectQuadAt(8, -2, 3, 127, 0);
    ExpectQuadAt(12, -2, -3, 127, 0);
    ExpectQuadAt(16, 0, 0, 255, 255);
}

// A quad of alpha 0.503 (128): the shadow's alpha is 127 * 128 / 255 = 63; without the graphic's alpha 127.
TEST_F(VertexEffectTest, TheShadowsAlphaIsTheProductWithTheVertexAlpha)
{
    Call_VornaEngine_UI_Graphic_set_color_VornaEngine_Color(graphic, VornaEngine_Color_t{1, 1, 1, 0.503f});
    ShadowRef* shadow = Effect("Shadow");
    WillRender();
    EXPECT_EQ(At(4).color.a, 128);
    EXPECT_EQ(At(0).color.a, 63);
    Call_VornaEngine_UI_Shadow_set_useGraphicAlpha_Boolean(shadow, false);
    WillRender();
    EXPECT_EQ(At(0).color.a, 127);
}

TEST_F(VertexEffectTest, TheDistanceIsClampedAndAnUnchangedOneRegeneratesNothing)
{
    ShadowRef* shadow = Effect("Shadow");
    WillRender();
    Call_VornaEngine_UI_Shadow_set_effectDistance_VornaEngine_Vector2(shadow, VornaEngine_Vector2_t{700, -1000});
    const VornaEngine_Vector2_t d = Call_VornaEngine_UI_Shadow_get_effectDistance(shadow);
    EXPECT_EQ(d.x, 600);
    EXPECT_EQ(d.y, -600);
    EXPECT_TRUE(graphic->m_VerticesDirty);
    WillRender();
    Call_VornaEngine_UI_Shadow_set_effectDistance_VornaEngine_Vector2(shadow, VornaEngine_Vector2_t{600, -600});
    EXPECT_FALSE(graphic->m_VerticesDirty);
    // The colour is stored without comparing: the same colour regenerates.
    Call_VornaEngine_UI_Shadow_set_effectColor_VornaEngine_Color(shadow, Call_VornaEngine_UI_Shadow_get_effectColor(shadow));
    EXPECT_TRUE(graphic->m_VerticesDirty);
}

// Disabling the effect regenerates the mesh without it.
TEST_F(VertexEffectTest, ADisabledEffectLeavesTheVerticesAlone)
{
    ShadowRef* shadow = Effect("Shadow");
    WillRender();
    ASSERT_EQ(renderer->GetVertexCount(), 8);
    Call_VornaEngine_Behaviour_set_enabled_Boolean(shadow, false);
    EXPECT_TRUE(graphic->m_VerticesDirty);
    WillRender();
    ASSERT_EQ(renderer->GetVertexCount(), 4);
    ExpectQuadAt(0, 0, 0, 255, 255);
}

TEST_F(VertexEffectTest, PositionAsUV1CopiesEachPositionIntoTheSecondUVs)
{
    Effect("PositionAsUV1");
    WillRender();
    ASSERT_EQ(renderer->GetVertexCount(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(At(i).uv1.x, kQuad[i][0]) << i;
        EXPECT_EQ(At(i).uv1.y, kQuad[i][1]) << i;
    }
}
} // namespace ui_vertex_effect_tests
